// The element-action dialog (template 17027): the designer picks an object
// of the edited level and one of its events, sets parameters on the
// set-values tab and chooses the one action on the perform-action tab.
// Apply writes the object's built-in event method named after the event
// through the project's undoable commands: one command per apply, so one
// Edit>Undo takes the whole change back.
//
// The dialog is also the formula site of its pages: a formula may name an
// event argument, a scene parameter, an object and its property, or a
// query column.
#pragma once

#include "client/korbench/formula/formula_parser.h"
#include "gpk/props/field_types.h"
#include "winext/controls/dialog_base.h"

class KcBuiltInMethod;
class KcColumnDLP;
class KcDrawing;
class KcDrawingLevel;
class KcEvent;
class KcEventActionPpg;
class KcEventDLP;
class KcEventSettingsPpg;
class KcEmbeddedDialogWnd;
class KcProjectDoc;
class KcPropertyBag;
class KcPropertyInterfaceDLP;
class KcPropertyValue;
class KcVariableDLP;

class KcEventMethodsDlg : public KcDialog, public KcFunctionParserSite {
 public:
  // The initial object and event name may be null.
  KcEventMethodsDlg(CWnd* parent, KcProjectDoc* document, KcDrawingLevel* level, KcPropertyBag* initialObject,
                    const CString* initialEvent);
  ~KcEventMethodsDlg() override;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  KcProjectDoc* GetDocument() const { return m_document; }
  KcDrawingLevel* GetLevel() const { return m_level; }
  // The edited level's scene.
  KcDrawing* GetScene() const;
  // The edited scene when it is one of the project's, else the scene that
  // holds the data set whose template it is; null when none.
  KcDrawing* GetCurrentScene() const;
  KcPropertyBag* GetSelectedObject(CString* text = nullptr) const;
  KcEvent* GetSelectedEvent() const;
  KcPropertyBag* GetCurrentObject() const { return m_currentObject; }
  KcEvent* GetCurrentEvent() const { return m_currentEvent; }
  int FindObjectIndex(const KcPropertyBag* object) const;
  int FindEventIndex(const KcEvent* event) const;
  bool SelectObject(const KcPropertyBag* object);
  bool SelectEvent(const KcEvent* event);
  // The typed text as a value for the field type, owned by the caller.
  KcPropertyValue* ParseValue(const CString& text, KeFieldType fieldType);
  // The current object's built-in method of the current event, or null.
  KcBuiltInMethod* GetCurrentMethod() const;
  // Writes the pages into the method; false, showing the page with the
  // problem, when a page refuses.
  bool Apply();
  bool RefreshVariables();
  bool FillEvents(KcPropertyBag* object, const CString& eventName);
  void LoadMethod();
  void ShowPage(KcEmbeddedDialogWnd* page);
  // Whether a page holds changes not applied.
  bool IsModified() const;
  const CString& GetLastError() const { return m_lastError; }
  // The edited scene's visible parameters and query columns, and the
  // current event's arguments: the names the grids offer in formulas.
  KcVariableDLP* GetParameters() const { return m_parameters; }
  KcVariableDLP* GetArguments() const { return m_arguments; }
  KcColumnDLP* GetColumns() const { return m_columns; }
  KcEventSettingsPpg* GetSettingsPage() const { return m_settingsPage; }
  KcEventActionPpg* GetActionPage() const { return m_actionPage; }

  // The formula site.
  bool GetParseOptions(DWORD& options) override;
  bool ResolveName(const CString& name, KcResolvedObject& object, KeNameKind& kind) override;
  void ReportError(const CString& text) override;
  void BeginParse() override;
  void EndParse() override;

 protected:
  void OnOK() override;
  afx_msg void OnObjectChange();
  afx_msg void OnEventChange();
  afx_msg LRESULT OnPostAction(WPARAM wParam, LPARAM lParam);
  afx_msg void OnTabChange(NMHDR* header, LRESULT* result);
  afx_msg void OnApply();
  afx_msg void OnUpdateApply(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  void CollectObjects();
  // Selects the tab and shows its page.
  void ShowTab(int tab);

  KcProjectDoc* m_document;
  KcDrawingLevel* m_level;
  KcPropertyBag* m_initialObject;
  CString m_initialEvent;
  CString m_lastError;
  KcEventDLP* m_events;
  KcFunctionParser* m_parser;
  KcPropertyBag* m_currentObject = nullptr;
  KcEvent* m_currentEvent = nullptr;
  KcVariableDLP* m_parameters;
  KcVariableDLP* m_arguments;
  KcColumnDLP* m_columns;
  KcPropertyInterfaceDLP* m_objects;
  KcEventSettingsPpg* m_settingsPage;
  KcEventActionPpg* m_actionPage;
  KcEmbeddedDialogWnd* m_shownPage = nullptr;
};
