// The object inspector: the main frame's docking bar that lists the objects
// of the level of detail being edited (the scene's own interfaces, then each
// node's) in a drop-down list, and shows one of them in a tray of two tabs,
// its properties and its events. Several nodes selected in the scene
// editor show as the "(Selection)" pseudo-object, which has no events tab.
// Choosing an object in the list selects it in the scene editor; selecting
// in the editor shows the object here (update hint 44). The bar is the
// formula parser's site for values typed into the property sheet, and
// watches the queries of its listed query-link nodes.
#pragma once

#include <memory>
#include <vector>

#include "client/korbench/formula/formula_parser.h"
#include "client/korbench/props/property_interface.h"
#include "client/korbench/query/query_observer.h"
#include "dockui/splitter_dialog_bar.h"
#include "platform/afx/controls/standard_controls.h"

class CView;
class KcColumnDLP;
class KcDrawingLevel;
class KcEventSheet;
class KcObjectInspectorBar;
class KcProjectDoc;
class KcPropertyBag;
class KcPropertySheet;
class KcQuery;
class KcVariableDLP;
class KcViewTabs;

// The list of the level's objects, sorted by name.
class KcObjectListComboBox : public CComboBox {
  DECLARE_DYNAMIC(KcObjectListComboBox)
 public:
  explicit KcObjectListComboBox(KcObjectInspectorBar* bar) : m_bar(bar) {}
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // Escape gives the focus back to the tray; Tab and Shift+Tab move it to
  // the sheet of the tray's mode.
  BOOL PreTranslateMessage(MSG* pMsg) override;

 private:
  KcObjectInspectorBar* m_bar;
};

// The tray under the list: the property and event sheets and the tab strip
// that switches between them.
class KcObjectSheetTray : public CWnd {
  DECLARE_DYNAMIC(KcObjectSheetTray)
 public:
  enum KeMode { PropertiesMode = 0, EventsMode = 1 };

  explicit KcObjectSheetTray(KcObjectInspectorBar* bar);
  ~KcObjectSheetTray() override;

  bool CreateTray(CWnd* parent);
  void SetMode(int mode);
  int GetMode() const { return m_mode; }
  // Both sheets take the object; with notify, hint 44 is broadcast from the
  // bar through the object's document. True when both took it.
  bool Show(KcDrawingLevel* level, KcPropertyBag* object, const KcPropertyInfoDLP* infos, bool notify);
  void Clear();
  void Layout();

  KcPropertySheet* GetPropertySheet() const { return m_propertySheet.get(); }
  KcEventSheet* GetEventSheet() const { return m_eventSheet.get(); }
  KcViewTabs* GetTabs() const { return m_tabs.get(); }
  // The events tab, when it is missing, back after the properties tab.
  void RestoreEventsTab();
  // The events tab removed (a multiple selection has no events).
  void RemoveEventsTab();

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  DECLARE_MESSAGE_MAP()

 private:
  KcObjectInspectorBar* m_bar;
  int m_mode = PropertiesMode;
  std::unique_ptr<KcPropertySheet> m_propertySheet;
  std::unique_ptr<KcEventSheet> m_eventSheet;
  std::unique_ptr<KcViewTabs> m_tabs;
};

class KcObjectInspectorBar : public KcSplitterDialogBar, public KcFunctionParserSite, public KcQueryObserver {
  DECLARE_DYNAMIC(KcObjectInspectorBar)
 public:
  // The text of the pseudo-object of a multiple selection.
  static constexpr LPCTSTR kSelectionName = "(Selection)";

  KcObjectInspectorBar();
  ~KcObjectInspectorBar() override;

  using KcSplitterDialogBar::Create;
  // The bar, then its list and tray.
  BOOL Create(CWnd* pParentWnd, UINT nStyle, UINT nID) override;
  UINT GetTitleStringID() override;
  void RepositionChildren() override;

  // The level whose objects are listed (none for null); its first object is
  // shown.
  void SetLevel(KcProjectDoc* project, KcDrawingLevel* level);
  KcDrawingLevel* GetLevel() const { return m_level; }
  // Shows a listed object, or the "(Selection)" pseudo-object, in the
  // sheets with the mode (0 properties, 1 events); false when the object
  // has no interface here.
  bool ShowObject(KcPropertyBag* object, int mode);
  // Rebuilds the list when the level is the current one, keeping the
  // object shown.
  void RefreshObjects(KcDrawingLevel* level);
  KcPropertyBag* GetCurrentObject() const;
  // Parses the text typed for the description of the current object and
  // stores it as an undoable edit; hint 46 tells the views what was typed.
  bool EditValue(KcPropertyInfo* info, const CString& text);
  // A change broadcast of the project document.
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) { OnProjectUpdate(sender, hint, hintObject); }
  void OnProjectUpdate(CView* sender, LPARAM hint, CObject* hintObject);
  // From the list: the focus into the sheet of the tray's mode.
  void FocusFromList(bool forward);
  void FocusTray();

  KcPropertySheet* GetPropertySheet() const;
  KcEventSheet* GetEventSheet() const;
  KcObjectListComboBox* GetObjectList() const { return m_objectList.get(); }
  KcObjectSheetTray* GetTray() const { return m_tray.get(); }

  // The rows shown: a name and the text of its value.
  struct Row {
    CString name;
    CString text;
  };
  std::vector<Row> GetRows() const;
  // The name of the object shown (empty for none).
  CString GetShownName() const;
  int GetPage() const;

  // ------------------------------------------------- parser site
  bool GetParseOptions(DWORD& options) override;
  bool ResolveName(const CString& name, KcResolvedObject& object, KeNameKind& kind) override;
  void ReportError(const CString& text) override;
  void BeginParse() override {}
  void EndParse() override {}

  // ----------------------------------------------- query observer
  void OnRemoveQueryFromDocument(KcQuery* query, KcProjectDoc* document) override;
  void OnQueryDeleted(KcQuery*) override {}
  void OnQueryRenamed(KcQuery*, const CString&) override {}
  void OnQueryModified(KcQuery* query, bool changed) override;

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  int OnToolHitTest(CPoint, TOOLINFO*) const override { return -1; }
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  // The current object's help id, else the inspector's own.
  UINT GetHelpId() const;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg LRESULT OnPostAction(WPARAM wParam, LPARAM lParam);
  afx_msg void OnParentNotify(UINT message, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // Stops watching the queries, empties the list and the sheets and
  // deletes the interfaces.
  void ClearObjects();
  bool FillObjectList();
  // Makes the interface current and shows its object; hint 44 when notify.
  void MakeCurrent(KcPropertyInterface* entry, bool notify);
  void SelectListName(const CString& name);
  void RemoveSelectionEntries();
  // The object chosen in the list goes to the scene editor.
  void OnObjectChosen();
  void WatchQuery(KcQuery* query);
  void StopWatchingQueries();
  // Copies the list's text to the clipboard as Unicode text.
  bool CopyListText();

  KcProjectDoc* m_project = nullptr;
  std::unique_ptr<KcFunctionParser> m_parser;
  KcDrawingLevel* m_level = nullptr;
  KcPropertyInterface* m_current = nullptr;
  KcPropertyInterfaceDLP m_interfaces;
  // The interface of the last "(Selection)" shown; owned apart from the
  // list.
  std::unique_ptr<KcPropertyInterface> m_selection;
  std::vector<KcQuery*> m_queries;
  std::unique_ptr<KcVariableDLP> m_variables;
  std::unique_ptr<KcColumnDLP> m_columns;
  std::unique_ptr<KcObjectListComboBox> m_objectList;
  std::unique_ptr<KcObjectSheetTray> m_tray;
  KcPropertyBag* m_shownObject = nullptr;

  // RefreshObjects does not run inside itself.
  static bool s_refreshing;
  // The closed list's height, measured at the first layout.
  static int s_listHeight;
};
