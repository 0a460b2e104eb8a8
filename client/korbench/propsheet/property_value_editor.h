// KcPropertyValueEditor: the window that edits one property value of a
// design object with the control of the property's field type, and the
// site of the formula parser that reads what was typed. A text whose first
// non-blank character is "=" is a formula, anything else a constant of the
// field type; a value is stored only through KcProjectDoc::EditProperty (an
// undoable command per node) and announced with hint 46.
//
// KcPropertyValueEditorCtrl is the base every editing control mixes in
// beside its window class: it loads a value's text, applies (parses and
// stores) it and reverts it. KiPropertyValueEditorObserver is what the
// editor tells its host (the property sheet) of focus, changes and stores.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "client/korbench/formula/formula_parser.h"
#include "client/korbench/props/property_interface.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/wnd.h"

class KcColumnDLP;
class KcDrawingLevel;
class KcProjectDoc;
class KcPropertyBag;
class KcPropertyEditCtrl;
class KcPropertyEnumCtrl;
class KcPropertyInfo;
class KcPropertyValue;
class KcPropertyValueEditor;
class KcVariableDLP;

class KiPropertyValueEditorObserver {
 public:
  virtual ~KiPropertyValueEditorObserver() = default;
  virtual void OnEditorSetFocus(KcPropertyValueEditor* editor) = 0;
  virtual void OnEditorKillFocus(KcPropertyValueEditor* editor) = 0;
  virtual void OnEditorChange(KcPropertyValueEditor* editor) = 0;
  virtual void OnEditorApply(KcPropertyValueEditor* editor) = 0;
};

// The editor's observers, in the order they were added (not owned).
using KcPropertyValueEditorObserverDLP = std::vector<KiPropertyValueEditorObserver*>;

class KcPropertyValueEditorCtrl {
 public:
  explicit KcPropertyValueEditorCtrl(KcPropertyValueEditor* editor) : m_editor(editor) {}
  KcPropertyValueEditorCtrl(const KcPropertyValueEditorCtrl&) = delete;
  KcPropertyValueEditorCtrl& operator=(const KcPropertyValueEditorCtrl&) = delete;
  // Releases the object and the description.
  virtual ~KcPropertyValueEditorCtrl();

  // The value's text as the sheet shows it, caret at the front.
  virtual bool Load(KcPropertyBag* object, KcPropertyInfo* info);
  // Parses the window text and stores it.
  virtual bool Apply();
  // The loaded text back; hint 46 with it.
  virtual bool Revert();
  virtual CEdit* GetEditWindow() = 0;
  virtual bool IsModified();
  // The previous flag.
  virtual bool SetNotify(bool notify);
  virtual bool SaveSelection();
  virtual bool RestoreSelection();
  virtual bool ReplaceSelection(const CString& text);
  // The control's own window.
  virtual CWnd* GetControlWnd() = 0;

  // Parses the text for another description of the loaded object and
  // stores it.
  bool SetValueFromText(KcPropertyInfo* info, const CString& text);
  // What follows from a new text of the edited property (nothing outside
  // the animated picture's file).
  bool ApplyDependentEdits(const CString& text);

  void OnControlSetFocus();
  void OnControlKillFocus();
  void OnControlChange();

  KcPropertyValueEditor* GetEditor() const { return m_editor; }
  KcPropertyBag* GetObject() const { return m_object; }
  KcPropertyInfo* GetInfo() const { return m_info; }
  const CString& GetLoadedText() const { return m_loadedText; }
  CString GetText();
  // Whether an Apply or SetValueFromText runs (its stores' hints reach the
  // editor's host while it does).
  bool IsApplying() const { return m_applying > 0; }

  // The text the sheet shows for the property of the object: its value's
  // source text, else the default's; "=ERR" for an invalid value when
  // `errorMark`.
  static CString GetPropertyText(KcPropertyBag* object, KcPropertyInfo* info, bool errorMark);

 protected:
  // Stores the value into the node that holds the description, with the
  // notifications off; hint 46 after a store.
  bool StoreValue(KcPropertyBag* object, KcPropertyInfo* info, const KcPropertyValue* value, const CString& text);
  // A failed store: the control keeps the focus with all its text
  // selected, or reverts when it had no focus.
  void OnStoreFailed();
  void SetLoadedText(const CString& text) { m_loadedText = text; }

  KcPropertyValueEditor* m_editor;
  KcPropertyBag* m_object = nullptr;
  KcPropertyInfo* m_info = nullptr;
  CString m_loadedText;
  bool m_notify = true;
  int m_applying = 0;
  int m_selectionStart = 0;
  int m_selectionEnd = -1;
};

class KcPropertyValueEditor : public CWnd, public KcFunctionParserSite {
  DECLARE_DYNAMIC(KcPropertyValueEditor)
 public:
  // Style bits of the low word.
  static constexpr DWORD kApplyOnEnd = 0x0001;
  static constexpr DWORD kHideOnEnd = 0x0002;
  // Child ids of the controls.
  enum : UINT {
    kDateId = 256,
    kColorId = 257,
    kPathId = 258,
    kMultiStringId = 259,
    kCustomId = 260,
    kEditId = 514,
    kEnumId = 515,
  };

  explicit KcPropertyValueEditor(CWnd* owner);
  ~KcPropertyValueEditor() override;

  bool Create(CWnd* parent, UINT id, DWORD style, DWORD exStyle);
  // The level whose objects formulas may name; with refresh the property
  // interfaces are built again from it.
  void SetLevel(KcDrawingLevel* level, bool refresh);
  KcDrawingLevel* GetLevel() const { return m_level; }
  bool Edit(KcPropertyBag* object, KcPropertyInfo* info);
  // The parser with the level's object names, the variables and columns
  // the level's scene may use.
  KcFunctionParser* GetFunctionParser();
  // The parser with the level's object names and the columns given (the
  // editor takes them over) instead of the scene's; no variables.
  KcFunctionParser* GetFunctionParserForColumns(KcColumnDLP* columns);
  void RefreshVariables();
  // Drops the variables and columns and takes over `columns` (none: an
  // empty list).
  void SetColumns(KcColumnDLP* columns);
  const KcVariableDLP& GetVariables() const { return *m_variables; }
  const KcColumnDLP& GetColumns() const { return *m_columns; }
  void AddObserver(KiPropertyValueEditorObserver* observer);
  void RemoveObserver(KiPropertyValueEditorObserver* observer);
  KcProjectDoc* GetDocument() const;
  CWnd* GetOwner() const { return m_owner; }
  const KcPropertyInterfaceDLP& GetPropertyInterfaces() const { return m_interfaces; }

  bool Apply();
  bool RevertIfModified();
  // The formula bar's insert commands: a variable or a function call from
  // its dialog into the current control's text.
  bool InsertVariable();
  bool InsertFunction();
  // A template from the number format drop list (its last entry: from the
  // number format dialog), in double quotes, in place of the selection and
  // selected; false when nothing was chosen.
  bool InsertNumberFormat();
  // The text with the format in double quotes in place of [start, end)
  // (multi-line formats joined with NewLine when the quotes around the
  // selection balance), and where the inserted part ends.
  static CString InsertFormatText(const CString& text, int start, int end, const CString& format, int& insertedEnd);
  // Where an inserted name goes in the text: behind the first "=" of a
  // formula (the selection moved there when it lay before it); the whole
  // text "=" + name otherwise. The new text and the selection of the name.
  static void InsertIntoFormula(const CString& text, int start, int end, const CString& name, CString& result,
                                int& selectionStart, int& selectionEnd);

  KcPropertyValueEditorCtrl* GetControlForInfo(KcPropertyInfo* info);
  KcPropertyValueEditorCtrl* GetCurrentControl() const { return m_current; }
  virtual CEdit* GetControlWindow(KcPropertyInfo* info);
  virtual CEdit* GetEditWindow();
  virtual bool GetSel(int& start, int& end);
  virtual bool SetSel(int start, int end);
  virtual bool HasSelection();

  void NotifySetFocus(UINT code);
  void NotifyKillFocus(UINT code);
  void NotifyChange();

  // ------------------------------------------------- parser site
  bool GetParseOptions(DWORD& options) override;
  bool ResolveName(const CString& name, KcResolvedObject& object, KeNameKind& kind) override;
  void ReportError(const CString& text) override;
  void BeginParse() override {}
  void EndParse() override {}

  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // The parser knows the name of every property interface, and only those.
  void AddObjectNames();
  void SetCurrentControl(KcPropertyValueEditorCtrl* control);
  // The focus to the current control, unless it holds it already.
  void FocusControl();
  // The focus to the active view of the active scene frame, else the frame.
  void FocusActiveView();
  KcPropertyValueEditorCtrl* ControlOfWindow(HWND window) const;
  // Runs the dialog with the control's notifications off and inserts the
  // name it gives.
  bool InsertFromDialog(bool variable);

  CWnd* m_owner;
  std::map<int, KcPropertyValueEditorCtrl*> m_controlMap;
  std::vector<std::unique_ptr<KcPropertyValueEditorCtrl>> m_controls;
  KcPropertyEditCtrl* m_edit = nullptr;
  KcPropertyEnumCtrl* m_enum = nullptr;
  KcPropertyValueEditorCtrl* m_current = nullptr;
  std::unique_ptr<KcFunctionParser> m_parser;
  std::unique_ptr<KcVariableDLP> m_variables;
  std::unique_ptr<KcColumnDLP> m_columns;
  KcDrawingLevel* m_level = nullptr;
  KcPropertyInterfaceDLP m_interfaces;
  KcPropertyValueEditorObserverDLP m_observers;
};
