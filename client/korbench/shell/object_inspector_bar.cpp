/*
 * Shows the properties and events of one object of a drawing level and passes edits of its values
 * to the project. A combo box lists the objects by name, and a tray below it holds a property
 * sheet, an event sheet and a tab strip that switches between them. A choice in the list, a caller
 * or a project hint leads to MakeCurrent or ShowObject, which hand the object to the tray; the
 * tray fills both sheets and can announce the change to the project. The list items carry raw
 * pointers into m_interfaces or to m_selection, so the list has to be emptied before either of
 * those is deleted. SetLevel supplies the level and the project that the rest works on, and later
 * hints rebuild the list through RefreshObjects.
 */
#include "client/korbench/shell/object_inspector_bar.h"

#include <algorithm>

#include "client/korbench/design/design_view.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/formula/formula_name_resolver.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/node_visitors.h"
#include "client/korbench/nodes/selection_node.h"
#include "client/korbench/nodes/shapes/control_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/propsheet/property_sheet.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/query/column.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/event_sheet.h"
#include "client/korbench/shell/graphics_frame.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/property_info.h"
#include "gpk/props/variable.h"
#include "platform/kernel/codepage.h"
#include "platform/user/clipboard.h"
#include "resources/korbenchres/resource.h"
#include "winext/app/application.h"
#include "winext/views/view_tabs.h"

IMPLEMENT_DYNAMIC(KcObjectListComboBox, CComboBox)
IMPLEMENT_DYNAMIC(KcObjectSheetTray, CWnd)
IMPLEMENT_DYNAMIC(KcObjectInspectorBar, KcSplitterDialogBar)

bool KcObjectInspectorBar::s_refreshing = false;
// Height of the closed combo box, shared by the bars of this class. Zero means not measured yet;
// RepositionChildren measures it once.
int KcObjectInspectorBar::s_listHeight = 0;

namespace {

// The margin around the bar's children and the tab strip's height.
constexpr int kMargin = 3;
constexpr int kTabHeight = 16;
// The posted message of a choice in the object list.
constexpr UINT kObjectChosen = IDC_OBJECT_LIST;

}  // namespace

// ------------------------------------------------------------ the list

BOOL KcObjectListComboBox::PreCreateWindow(CREATESTRUCT& cs) {
  // CBS_SORT makes the order of the list differ from that of m_interfaces, so an entry is tied to
  // its item by item data and not by position.
  cs.style |= WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT | CBS_AUTOHSCROLL;
  cs.dwExStyle |= WS_EX_CLIENTEDGE;
  return CComboBox::PreCreateWindow(cs);
}

BOOL KcObjectListComboBox::PreTranslateMessage(MSG* pMsg) {
  // With the list dropped down, Escape and Tab are left to the combo box itself, which needs them
  // to close the list.
  if (pMsg->message == WM_KEYDOWN && !GetDroppedState()) {
    if (pMsg->wParam == VK_ESCAPE) {
      m_bar->FocusTray();
      return TRUE;
    }
    if (pMsg->wParam == VK_TAB) {
      m_bar->FocusFromList((::GetKeyState(VK_SHIFT) & 0x8000) == 0);
      return TRUE;
    }
  }
  return CComboBox::PreTranslateMessage(pMsg);
}

// ------------------------------------------------------------ the tray

BEGIN_MESSAGE_MAP(KcObjectSheetTray, CWnd)
ON_WM_SIZE()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

KcObjectSheetTray::KcObjectSheetTray(KcObjectInspectorBar* bar)
    : m_bar(bar),
      m_propertySheet(std::make_unique<KcPropertySheet>()),
      m_eventSheet(std::make_unique<KcEventSheet>()),
      m_tabs(std::make_unique<KcViewTabs>()) {}

KcObjectSheetTray::~KcObjectSheetTray() = default;

// Creates the tray window first, since it is the parent of the sheets and the tab strip. Stops
// with false at the first window that fails.
bool KcObjectSheetTray::CreateTray(CWnd* parent) {
  if (!CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 10, 10),
                    parent, AFX_IDW_PANE_FIRST))
    return false;
  ModifyStyleEx(0, WS_EX_CLIENTEDGE);
  // An empty rectangle: the first real width sets the Name column's.
  if (!m_propertySheet->Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this,
                               IDC_PROPERTY_SHEET) ||
      !m_propertySheet->Initialize(m_bar))
    return false;
  // The event sheet starts without WS_VISIBLE; Layout shows it when the mode asks for it.
  if (!m_eventSheet->CreateSheet(this, IDC_EVENT_SHEET, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN)) return false;
  m_eventSheet->InitSheet(m_bar);
  if (!m_tabs->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | VTABS_BOTTOM,
                      CRect(0, 0, 10, kTabHeight), this, AFX_IDW_PANE_FIRST + 1))
    return false;
  // Each tab carries its mode as item data, which OnNotify reads back. SetMode uses the mode as a
  // tab index as well, so the order of these two calls has to match the mode values.
  m_tabs->AddTab(IDS_CMD_PROPERTIES, nullptr, PropertiesMode);
  m_tabs->AddTab(IDS_EVENTS_TAB, nullptr, EventsMode);
  // Comes last because it selects a tab and lays out all three children, which have to exist by
  // then.
  SetMode(m_mode);
  return true;
}

// Any nonzero mode means the Events page. The tab index is capped at the last tab, so that with
// the Events tab removed the strip is still given a valid index, 0.
void KcObjectSheetTray::SetMode(int mode) {
  m_mode = mode != 0 ? EventsMode : PropertiesMode;
  if (m_tabs->GetSafeHwnd() != nullptr) m_tabs->SetCurSel(std::min(m_mode, m_tabs->GetTabCount() - 1));
  Layout();
}

void KcObjectSheetTray::Layout() {
  if (GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  // A tray not given its size yet lays nothing out: the sheet's first
  // width sets its Name column's.
  if (client.Height() <= kTabHeight) return;
  // Both sheets get the same rectangle above the tab strip and just one of them is visible. In a
  // client area 200 high the sheets take the upper 184 and the strip the lower 16.
  CRect sheet = client;
  sheet.bottom = std::max(sheet.top, sheet.bottom - kTabHeight);
  m_propertySheet->MoveWindow(sheet);
  m_propertySheet->ShowWindow(m_mode == PropertiesMode ? SW_SHOW : SW_HIDE);
  m_eventSheet->MoveWindow(sheet);
  m_eventSheet->ShowWindow(m_mode == EventsMode ? SW_SHOW : SW_HIDE);
  m_tabs->MoveWindow(client.left, sheet.bottom, client.Width(), client.bottom - sheet.bottom);
}

void KcObjectSheetTray::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  Layout();
}

// The tray keeps no focus for itself but hands it to the sheet on display. FocusTray relies on
// this.
void KcObjectSheetTray::OnSetFocus(CWnd*) {
  if (m_mode == PropertiesMode)
    m_propertySheet->SetFocus();
  else
    m_eventSheet->SetFocus();
}

BOOL KcObjectSheetTray::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // TCN_SELCHANGE is a negative number while the header's code is unsigned, hence the cast.
  if (header != nullptr && header->hwndFrom == m_tabs->GetSafeHwnd() && header->code == static_cast<UINT>(TCN_SELCHANGE)) {
    tagTabItem item;
    const int selected = m_tabs->GetCurSel();
    if (selected >= 0 && m_tabs->GetItem(selected, item)) {
      // The mode comes from the tab's data. The strip has already moved its own selection, so a
      // new layout is enough and SetMode is not needed.
      m_mode = item.data != 0 ? EventsMode : PropertiesMode;
      Layout();
    }
    *pResult = 0;
    return TRUE;
  }
  return CWnd::OnNotify(wParam, lParam, pResult);
}

BOOL KcObjectSheetTray::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // Commands go to the sheet the user sees before the tray, so that a command both sheets could
  // handle reaches the visible one.
  CWnd* sheet = m_mode == PropertiesMode ? static_cast<CWnd*>(m_propertySheet.get()) : m_eventSheet.get();
  if (sheet->GetSafeHwnd() != nullptr && sheet->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

bool KcObjectSheetTray::Show(KcDrawingLevel* level, KcPropertyBag* object, const KcPropertyInfoDLP* infos,
                             bool notify) {
  // Both sheets are set before either result is looked at, so a failure in the first does not
  // leave the second on the previous object. A null object is passed on to both.
  const bool properties = m_propertySheet->SetObject(level, object, infos);
  const bool events = m_eventSheet->ShowObject(object);
  if (notify && object != nullptr)
    if (KcProjectDoc* document = object->GetDocument()) {
      // The hint goes out after the sheets have changed, so a receiver that asks the bar for its
      // contents finds the new object's.
      KcHintObjectSelChange hint(object);
      document->UpdateAllViewsAndFrames(reinterpret_cast<CView*>(m_bar), HintInspectorObjectChanged, &hint);
    }
  return properties && events;
}

void KcObjectSheetTray::Clear() {
  m_propertySheet->Clear();
  m_eventSheet->Clear();
}

void KcObjectSheetTray::RestoreEventsTab() {
  // Does nothing unless the Events tab is gone. It puts the tray on the Properties page, so a
  // caller that wants another page calls SetMode afterwards.
  if (m_tabs->GetTabCount() != 1) return;
  m_tabs->AddTab(IDS_EVENTS_TAB, nullptr, EventsMode);
  m_mode = PropertiesMode;
  m_tabs->SetCurSel(0);
  Layout();
}

void KcObjectSheetTray::RemoveEventsTab() {
  if (m_tabs->GetTabCount() != 2) return;
  // Index 1 is the Events tab, as CreateTray and RestoreEventsTab add it second. The mode goes
  // back to Properties because the event sheet must not stay on display without a tab.
  m_tabs->DeleteItem(1);
  m_mode = PropertiesMode;
  m_tabs->SetCurSel(0);
  Layout();
}

// ------------------------------------------------------------- the bar

BEGIN_MESSAGE_MAP(KcObjectInspectorBar, KcSplitterDialogBar)
ON_WM_PARENTNOTIFY()
ON_MESSAGE(WM_POSTACTION, OnPostAction)
END_MESSAGE_MAP()

KcObjectInspectorBar::KcObjectInspectorBar()
    : m_parser(std::make_unique<KcFunctionParser>()),
      m_variables(std::make_unique<KcVariableDLP>()),
      m_columns(std::make_unique<KcColumnDLP>()),
      m_objectList(std::make_unique<KcObjectListComboBox>(this)),
      m_tray(std::make_unique<KcObjectSheetTray>(this)) {
  m_parser->SetSite(this);
}

KcObjectInspectorBar::~KcObjectInspectorBar() {
  // The queries hold this bar as an observer, so it has to be taken off them before it goes. The
  // object and the level are released last, after the entries that refer to them.
  StopWatchingQueries();
  m_interfaces.DeleteAll();
  m_selection.reset();
  if (m_shownObject != nullptr) m_shownObject->Release();
  if (m_level != nullptr) m_level->Release();
}

UINT KcObjectInspectorBar::GetTitleStringID() { return IDS_OBJECT_INSPECTOR_TITLE; }

BOOL KcObjectInspectorBar::Create(CWnd* pParentWnd, UINT nStyle, UINT nID) {
  // The children are made once the bar's own creation is over.
  if (!KcSplitterDialogBar::Create(pParentWnd, nStyle, nID)) return FALSE;
  if (!m_objectList->Create(WS_VSCROLL, CRect(0, 0, 100, 200), this, IDC_OBJECT_LIST)) return FALSE;
  // Without a font of its own the bar falls back to the default UI font for the list.
  if (CFont* font = GetFont() != nullptr ? GetFont() : KcUtils::GetDefaultUIFont()) m_objectList->SetFont(font);
  if (!m_tray->CreateTray(this)) return FALSE;
  // Needs both children: RepositionChildren returns at once while either window is missing.
  RepositionChildren();
  SetWindowContextHelpId(GetHelpId());
  return TRUE;
}

void KcObjectInspectorBar::RepositionChildren() {
  if (m_objectList->GetSafeHwnd() == nullptr || m_tray->GetSafeHwnd() == nullptr) return;
  CRect area;
  GetClientRect(&area);
  area.DeflateRect(kMargin, kMargin);
  // The window rectangle of a closed drop-down list covers just its closed part, whatever height
  // it was created with. The result is taken as at least 20.
  if (s_listHeight == 0) {
    CRect closed;
    m_objectList->GetWindowRect(&closed);
    s_listHeight = std::max(closed.Height(), 20);
  }
  // A bar too low for even the closed list hides both children; a later call with enough room
  // shows them again.
  if (area.Height() < s_listHeight) {
    m_objectList->ShowWindow(SW_HIDE);
    m_tray->ShowWindow(SW_HIDE);
    return;
  }
  const int itemHeight = std::max(m_objectList->GetItemHeight(0), 1);
  // The height given to a combo box includes its dropped list. With a closed height of 24 and
  // items 16 high it is 24 + 9 * 16 = 168, room for about nine rows. The lower bound of 1 on the
  // item height covers the negative value returned on error.
  m_objectList->MoveWindow(area.left, area.top, area.Width(), s_listHeight + 9 * itemHeight);
  m_objectList->ShowWindow(SW_SHOW);
  const int trayTop = area.top + s_listHeight + kMargin;
  // The tray needs more than 16 pixels, the height at which its Layout still places nothing. With
  // an inner height of 50 and a list of 24, 50 - 24 - 3 = 23 remain and the tray is shown; with an
  // inner height of 43, 16 remain and it is hidden.
  if (area.bottom - trayTop > 16) {
    m_tray->MoveWindow(area.left, trayTop, area.Width(), area.bottom - trayTop);
    m_tray->ShowWindow(SW_SHOW);
  } else {
    m_tray->ShowWindow(SW_HIDE);
  }
}

KcPropertySheet* KcObjectInspectorBar::GetPropertySheet() const { return m_tray->GetPropertySheet(); }

KcEventSheet* KcObjectInspectorBar::GetEventSheet() const { return m_tray->GetEventSheet(); }

KcPropertyBag* KcObjectInspectorBar::GetCurrentObject() const {
  // m_current points into m_interfaces or at m_selection and is owned by them. ClearObjects sets
  // it to null before it deletes the entries.
  return m_current != nullptr ? m_current->GetObject() : nullptr;
}

CString KcObjectInspectorBar::GetShownName() const {
  return m_current != nullptr && m_current->GetObject() != nullptr ? m_current->GetObject()->GetName() : CString();
}

int KcObjectInspectorBar::GetPage() const { return m_tray->GetMode(); }

std::vector<KcObjectInspectorBar::Row> KcObjectInspectorBar::GetRows() const {
  std::vector<Row> rows;
  // Reads the property sheet even while the Events page is on display; the result is empty before
  // the sheet has a window.
  KcPropertySheet* sheet = GetPropertySheet();
  if (sheet->GetSafeHwnd() == nullptr) return rows;
  for (int row = 0; row < sheet->GetRowCount(); ++row) rows.push_back({sheet->GetRowName(row), sheet->GetRowText(row)});
  return rows;
}

UINT KcObjectInspectorBar::GetHelpId() const {
  if (m_current != nullptr && m_objectList->GetSafeHwnd() != nullptr) {
    CString text;
    m_objectList->GetWindowText(text);
    // The entry is looked up by the text in the list, not through m_current. A text without an
    // entry in m_interfaces, or an object whose default name id is 0, gets the general help id.
    const KcPropertyInterface* entry = m_interfaces.Find(text);
    if (entry != nullptr && entry->GetObject() != nullptr && entry->GetObject()->GetDefaultNameId() != 0)
      return entry->GetObject()->GetDefaultNameId();
  }
  return IDS_OBJECT_INSPECTOR_HELP;
}

// ------------------------------------------------------------ the list

void KcObjectInspectorBar::WatchQuery(KcQuery* query) {
  // Each query is held and observed once, however many link nodes share it, so one RemoveObserver
  // and one Release undo it. A null query is ignored.
  if (query == nullptr || std::find(m_queries.begin(), m_queries.end(), query) != m_queries.end()) return;
  query->AddRef();
  m_queries.push_back(query);
  query->AddObserver(this);
}

void KcObjectInspectorBar::StopWatchingQueries() {
  for (KcQuery* query : m_queries) {
    // The observer goes before the reference, since the release may destroy the query.
    query->RemoveObserver(this);
    query->Release();
  }
  m_queries.clear();
}

// Empties the list and the sheets before deleting the entries their contents come from.
// m_shownObject keeps its reference, which lets RefreshObjects find the same object again after a
// refill.
void KcObjectInspectorBar::ClearObjects() {
  StopWatchingQueries();
  if (m_objectList->GetSafeHwnd() != nullptr) m_objectList->ResetContent();
  m_tray->Clear();
  m_current = nullptr;
  m_interfaces.DeleteAll();
  m_selection.reset();
}

// Rebuilds the entries from nothing: the scene's own first, then those of each child of the level.
// When a node fails to supply its entries the result is false, with the list empty and
// m_interfaces partly filled.
bool KcObjectInspectorBar::FillObjectList() {
  ClearObjects();
  if (m_level == nullptr) return true;
  KcDrawing* scene = m_level->GetDrawing();
  if (scene != nullptr && !scene->GetPropertyInterfaces(CString(), &m_interfaces)) return false;
  for (POSITION position = m_level->GetChildren().GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = m_level->GetChildren().GetNext(position);
    if (!node->GetPropertyInterfaces(CString(), &m_interfaces)) return false;
  }
  // Without a list window the entries are still collected, so FindByOwner and Find work.
  if (m_objectList->GetSafeHwnd() == nullptr) return true;
  m_objectList->SetRedraw(FALSE);
  for (POSITION position = m_interfaces.GetHeadPosition(); position != nullptr;) {
    KcPropertyInterface* entry = m_interfaces.GetNext(position);
    // The returned index is the item's sorted position, valid until the next insertion, so the
    // item data is set straight away. A negative index means the insertion failed and ends the
    // filling.
    const int index = m_objectList->AddString(entry->GetName());
    if (index < 0) break;
    m_objectList->SetItemData(index, reinterpret_cast<DWORD_PTR>(entry));
    // The bar observes the queries of the listed link nodes, so that OnQueryModified can rebuild
    // the list when one changes.
    if (auto* link = dynamic_cast<KcQueryLinkNode*>(entry->GetObject())) WatchQuery(link->GetQuery());
  }
  m_objectList->SetRedraw(TRUE);
  return true;
}

void KcObjectInspectorBar::SelectListName(const CString& name) {
  if (m_objectList->GetSafeHwnd() == nullptr) return;
  // A name that is not found gives -1, and SetCurSel(-1) leaves the list with no selection.
  // SetCurSel sends no notification to the parent, so this does not start the handling of a user's
  // choice.
  const int index = m_objectList->FindStringExact(-1, name);
  m_objectList->SetCurSel(index);
}

void KcObjectInspectorBar::RemoveSelectionEntries() {
  if (m_objectList->GetSafeHwnd() == nullptr) return;
  // Searches from the top again after each deletion, because the remaining items have moved up.
  for (int index = m_objectList->FindStringExact(-1, kSelectionName); index >= 0;
       index = m_objectList->FindStringExact(-1, kSelectionName))
    m_objectList->DeleteString(static_cast<UINT>(index));
}

void KcObjectInspectorBar::MakeCurrent(KcPropertyInterface* entry, bool notify) {
  m_current = entry;
  KcPropertyBag* object = entry != nullptr ? entry->GetObject() : nullptr;
  // The hint is sent only when the object really changes, so a receiver that answers by showing
  // the same object again does not set off another one. The sheets are filled in either case,
  // since after a refill the entry is new even if its object is not.
  const bool changed = object != m_shownObject;
  // The new reference is taken before the old one is dropped: both may be the same object, which
  // could otherwise be destroyed in between.
  if (object != nullptr) object->AddRef();
  if (m_shownObject != nullptr) m_shownObject->Release();
  m_shownObject = object;
  m_tray->Show(m_level, object, entry != nullptr ? &entry->GetPropertyInfos() : nullptr, notify && changed);
}

// Switches the bar to another level; a null level empties it. The level is reference counted here
// but the project is a plain pointer, which the HintProjectClosing case drops in time.
void KcObjectInspectorBar::SetLevel(KcProjectDoc* project, KcDrawingLevel* level) {
  if (level == m_level) return;
  if (m_level != nullptr) m_level->Release();
  m_project = project;
  m_level = level;
  if (m_level == nullptr) {
    ClearObjects();
    // ClearObjects leaves this reference alone, so it is dropped here to let go of the old level's
    // object.
    if (m_shownObject != nullptr) m_shownObject->Release();
    m_shownObject = nullptr;
    return;
  }
  m_level->AddRef();
  FillObjectList();
  if (m_objectList->GetSafeHwnd() == nullptr || m_objectList->GetCount() == 0) return;
  // Item 0 is the first name in sorted order, not necessarily the first entry collected.
  m_objectList->SetCurSel(0);
  CString name;
  m_objectList->GetLBText(0, name);
  if (KcPropertyInterface* entry = m_interfaces.Find(name)) MakeCurrent(entry, true);
}

void KcObjectInspectorBar::RefreshObjects(KcDrawingLevel* level) {
  // Hints about other levels are ignored. The flag is static and so covers all bars: showing an
  // object sends a hint, and a refresh started from there would delete the entries this one is
  // still using.
  if (level == nullptr || level != m_level || s_refreshing) return;
  s_refreshing = true;
  CString text;
  if (m_objectList->GetSafeHwnd() != nullptr) m_objectList->GetWindowText(text);
  KcPropertyBag* remembered = m_shownObject;
  if (remembered != nullptr) remembered->AddRef();
  // FillObjectList resets m_selection through ClearObjects, so the entry is moved out first and
  // can be put back afterwards.
  std::unique_ptr<KcPropertyInterface> selection = std::move(m_selection);
  FillObjectList();
  if (text == kSelectionName && selection != nullptr) {
    m_selection = std::move(selection);
    // The refill has emptied the list, so the selection's item has to be added again with its
    // pointer. The tray is then refilled without a hint, as the object is the same.
    const int index = m_objectList->AddString(kSelectionName);
    m_objectList->SetItemData(index, reinterpret_cast<DWORD_PTR>(m_selection.get()));
    m_objectList->SetCurSel(index);
    m_current = m_selection.get();
    KcPropertyBag* object = m_current->GetObject();
    m_tray->Show(m_level, object, object != nullptr ? object->GetPropertyInfos() : nullptr, false);
  } else {
    // Tries the same object first, which finds it even under a new name, then the old name, which
    // finds another object that has taken it, and finally the first entry collected.
    KcPropertyInterface* entry = m_interfaces.FindByOwner(remembered);
    if (entry == nullptr) entry = m_interfaces.Find(text);
    if (entry == nullptr && !m_interfaces.IsEmpty()) entry = m_interfaces.GetHead();
    if (entry != nullptr) {
      SelectListName(entry->GetName());
      MakeCurrent(entry, true);
    }
  }
  if (remembered != nullptr) remembered->Release();
  s_refreshing = false;
}

bool KcObjectInspectorBar::ShowObject(KcPropertyBag* object, int mode) {
  // Runs before m_selection is replaced below, because the old selection's list items point to it.
  // It takes effect even when the object is null.
  RemoveSelectionEntries();
  if (object == nullptr) return false;
  if (auto* selection = dynamic_cast<KcSelectionNode*>(object); selection != nullptr || object->GetName() == kSelectionName) {
    // A selection is not among the level's own entries, so the bar builds one for it and keeps it
    // in m_selection. The object is recognized by its class or by its name.
    m_selection = std::make_unique<KcPropertyInterface>(object->GetName(), object);
    if (KcPropertyInfoDLP* infos = object->GetPropertyInfos()) m_selection->AddPropertyInfos(*infos);
    m_current = m_selection.get();
    if (m_objectList->GetSafeHwnd() != nullptr) {
      const int index = m_objectList->AddString(object->GetName());
      m_objectList->SetItemData(index, reinterpret_cast<DWORD_PTR>(m_selection.get()));
      m_objectList->SetCurSel(index);
    }
    if (object != m_shownObject) {
      object->AddRef();
      if (m_shownObject != nullptr) m_shownObject->Release();
      m_shownObject = object;
    }
    m_tray->Show(m_level, object, &m_selection->GetPropertyInfos(), true);
    m_tray->SetMode(mode);
    m_tray->RemoveEventsTab();
    return true;
  }
  // The Events tab has to be back before SetMode runs below, which could not select it otherwise.
  m_tray->RestoreEventsTab();
  KcPropertyInterface* entry = m_interfaces.FindByOwner(object);
  // No refill during a refresh, since it would delete the entries RefreshObjects is working with.
  if (entry == nullptr && m_level != nullptr && !s_refreshing) {
    // A node just inserted is shown before the insertion's hint reaches
    // the bar: the list is brought up to date first.
    FillObjectList();
    entry = m_interfaces.FindByOwner(object);
  }
  // The object has no entry on this level. Callers use the false result to leave the sheets alone.
  if (entry == nullptr) return false;
  SelectListName(entry->GetName());
  MakeCurrent(entry, true);
  m_tray->SetMode(mode);
  return true;
}

LRESULT KcObjectInspectorBar::OnPostAction(WPARAM wParam, LPARAM) {
  if (wParam == kObjectChosen) OnObjectChosen();
  return 0;
}

void KcObjectInspectorBar::OnObjectChosen() {
  const int index = m_objectList->GetCurSel();
  if (index < 0) return;
  auto* entry = reinterpret_cast<KcPropertyInterface*>(m_objectList->GetItemData(index));
  bool listed = false;
  // The choice arrives by a posted message, and the list may have been rebuilt since. The pointer
  // is therefore only compared with the existing entries and not followed until it is found among
  // them.
  for (POSITION position = m_interfaces.GetHeadPosition(); position != nullptr && !listed;)
    listed = m_interfaces.GetNext(position) == entry;
  if (!listed) {
    CString text;
    m_objectList->GetLBText(index, text);
    // The selection's item has no entry in m_interfaces and ends here: choosing it changes
    // nothing.
    if (entry == nullptr || text == kSelectionName) return;
    entry = m_interfaces.Find(text);
    if (entry == nullptr) return;
  }
  // The scene editor of the level's scene selects the node the interface
  // stands for, which shows it here in turn.
  KcDesignView* view = nullptr;
  if (KcMainFrame* main = GetStudioMainFrame())
    if (auto* frame = dynamic_cast<KcGraphicsFrame*>(main->MDIGetActive())) view = frame->GetEditedView();
  // A view of another drawing does not count, and the choice is then shown in the bar alone.
  if (view != nullptr && (view->GetLevel() == nullptr || m_level == nullptr ||
                          view->GetLevel()->GetDrawing() != m_level->GetDrawing()))
    view = nullptr;
  auto* node = dynamic_cast<KcDrawingNode*>(entry->GetObject());
  // The view may be on another level of the same drawing. The node is then replaced by the one the
  // view finds by its name.
  if (node != nullptr && view != nullptr && view->GetLevel() != nullptr &&
      !view->GetLevel()->HasChild(node))
    node = view->FindNodeByName(node);
  m_current = entry;
  if (view != nullptr && node != nullptr) {
    KcDrawingNodeDLP nodes;
    nodes.AddTail(node);
    view->SetSelection(&nodes, true);
    return;
  }
  // The entry stands for something that cannot be selected in the view, such as the scene itself,
  // so the view's selection is cleared and the object is shown directly.
  if (view != nullptr) view->SetSelection(nullptr, false);
  MakeCurrent(entry, true);
}

BOOL KcObjectInspectorBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_OBJECT_LIST) {
    if (HIWORD(wParam) == CBN_SELENDOK) {
      // The choice is posted rather than handled here, so the combo box can finish its own
      // processing before the list is possibly rebuilt.
      FocusTray();
      PostMessage(WM_POSTACTION, kObjectChosen, 0);
    }
    // Other notifications of the list end here as well and do not reach the base class.
    return TRUE;
  }
  return KcSplitterDialogBar::OnCommand(wParam, lParam);
}

void KcObjectInspectorBar::OnParentNotify(UINT message, LPARAM lParam) {
  KcSplitterDialogBar::OnParentNotify(message, lParam);
  // A child window swallows the click, so the bar learns of it through the parent notification and
  // becomes the active bar.
  if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN)
    if (KcMainFrame* main = GetStudioMainFrame()) main->SetActiveBar(this);
}

void KcObjectInspectorBar::FocusTray() {
  if (m_tray->GetSafeHwnd() != nullptr) m_tray->SetFocus();
}

void KcObjectInspectorBar::FocusFromList(bool) {
  if (m_tray->GetMode() == KcObjectSheetTray::PropertiesMode)
    GetPropertySheet()->SetFocus();
  else
    GetEventSheet()->SetFocus();
}

BOOL KcObjectInspectorBar::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The tray passes the command to the visible sheet first; the bar's own handlers come after it.
  if (m_tray->GetSafeHwnd() != nullptr && m_tray->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return KcSplitterDialogBar::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

bool KcObjectInspectorBar::CopyListText() {
  CString text;
  m_objectList->GetWindowText(text);
  // The text is read as UTF-8. Its length is passed explicitly, so the count leaves out the
  // terminator: "Grid" gives 4, and 5 wide characters are allocated, the last set to zero below.
  // An empty text gives 0 and a block with just the terminator.
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, text, text.GetLength(), nullptr, 0);
  if (length < 0 || !KcApplication::OpenClipboard()) return false;
  bool copied = false;
  if (HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, (static_cast<size_t>(length) + 1) * sizeof(WCHAR))) {
    auto* wide = static_cast<WCHAR*>(::GlobalLock(block));
    ::MultiByteToWideChar(CP_UTF8, 0, text, text.GetLength(), wide, length);
    wide[length] = 0;
    ::GlobalUnlock(block);
    ::EmptyClipboard();
    // After a successful call the system owns the block and it must not be freed here; after a
    // failure it still belongs to this method.
    copied = ::SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    if (!copied) ::GlobalFree(block);
  }
  KcApplication::CloseClipboard();
  return copied;
}

BOOL KcObjectInspectorBar::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN) {
    // Insert and Delete stay in the bar: the frame's accelerators would
    // insert or delete shapes of the scene.
    if (pMsg->wParam == VK_INSERT || pMsg->wParam == VK_DELETE) {
      ::TranslateMessage(pMsg);
      ::DispatchMessage(pMsg);
      return TRUE;
    }
    // Ctrl+C copies the object's name when the list or a child of it has the key. If copying fails
    // the key goes on to the base class.
    if (pMsg->wParam == 'C' && (::GetKeyState(VK_CONTROL) & 0x8000) != 0 &&
        (pMsg->hwnd == m_objectList->GetSafeHwnd() || ::IsChild(m_objectList->GetSafeHwnd(), pMsg->hwnd)) &&
        CopyListText())
      return TRUE;
  }
  return KcSplitterDialogBar::PreTranslateMessage(pMsg);
}

void KcObjectInspectorBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  if (KcMainFrame* main = GetStudioMainFrame()) {
    const bool sceneFrame = dynamic_cast<KcGraphicsFrame*>(main->MDIGetActive()) != nullptr;
    // Reads the style bit instead of asking whether the window is visible, which would also be
    // false when just a parent is hidden.
    const bool visible = (GetStyle() & WS_VISIBLE) != 0;
    // The bar appears with a graphics frame if the user's preference allows it, and goes when a
    // frame of another kind is active. With no active frame at all it stays as it is.
    if (sceneFrame && !visible && GetVisibilityPreference())
      main->ShowBar(ID_OBJECT_INSPECTOR_BAR, true);
    else if (!sceneFrame && visible && main->MDIGetActive() != nullptr)
      main->ShowBar(ID_OBJECT_INSPECTOR_BAR, false);
  }
  KcSplitterDialogBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
}

// ------------------------------------------------------------- editing

bool KcObjectInspectorBar::EditValue(KcPropertyInfo* info, const CString& text) {
  // Parses the text into a value for the current object and has the project apply it. Without a
  // property, an object or a project, or when the text does not parse, it returns false and
  // changes nothing.
  KcPropertyBag* owner = GetCurrentObject();
  if (info == nullptr || owner == nullptr || m_project == nullptr) return false;
  // A fresh parser: the names it knows are this level's objects and what
  // the scene sees.
  m_parser = std::make_unique<KcFunctionParser>();
  m_parser->SetSite(this);
  m_parser->AddStandardConstants();
  m_parser->AddColorConstants();
  for (POSITION position = m_interfaces.GetHeadPosition(); position != nullptr;)
    m_parser->AddVariableName(m_interfaces.GetNext(position)->GetName());
  // ResolveName hands these two lists to its resolver, so they are filled again from the drawings
  // visible to the scene before the text is parsed. Without a scene they stay empty.
  m_variables->RemoveAll();
  m_columns->RemoveAll();
  if (KcDrawing* scene = m_level != nullptr ? m_level->GetDrawing() : nullptr) {
    KcGetVisibleDrawingInfo visible(scene, m_variables.get(), m_columns.get(), nullptr);
    m_project->ForEachDrawing(&visible);
  }
  // The enum constants belong to this one property, so they are added for the parse and removed
  // right after it.
  m_parser->AddEnumConstants(info);
  std::unique_ptr<KcPropertyValue> value(m_parser->ParsePropertyValue(
      info->GetPathName(), text, info->GetFieldType(), true, dynamic_cast<KcControlNode*>(owner) != nullptr));
  m_parser->RemoveEnumConstants();
  if (value == nullptr) return false;
  // The owner stays alive through the hints the edit sends.
  owner->AddRef();
  const CString pathName = info->GetPathName();
  const bool edited = m_project->EditProperty(m_level, owner, info, value.get(), 0);
  // The hint goes out whether or not the edit succeeded and carries the text as typed together
  // with the value the object now has.
  KcHintPropertyValueEdit hint(owner, pathName, text, owner->GetPropertyValue(info));
  m_project->UpdateAllViewsAndFrames(reinterpret_cast<CView*>(this), HintPropertyEditing, &hint);
  // The bar handles the hint itself too, which puts the text into the matching row of the sheet.
  OnProjectUpdate(nullptr, HintPropertyEditing, &hint);
  owner->Release();
  return edited;
}

bool KcObjectInspectorBar::GetParseOptions(DWORD& options) {
  options = 1024;
  return true;
}

bool KcObjectInspectorBar::ResolveName(const CString& name, KcResolvedObject& object, KeNameKind& kind) {
  // Resolves against the level's entries and the variables and columns that EditValue collected,
  // so the answer is as current as those lists.
  KcFormulaNameResolver resolver(this, m_project, &m_interfaces, m_columns.get(), m_variables.get());
  return resolver.Resolve(name, object, kind);
}

void KcObjectInspectorBar::ReportError(const CString& text) {
  if (text.IsEmpty()) return;
  if (KcMainFrame* main = GetStudioMainFrame()) main->AddOutputMessage(text, 1);
}

void KcObjectInspectorBar::OnRemoveQueryFromDocument(KcQuery* query, KcProjectDoc*) {
  auto found = std::find(m_queries.begin(), m_queries.end(), query);
  if (found == m_queries.end()) return;
  // The query leaves the list before it is released, so StopWatchingQueries cannot release it a
  // second time.
  m_queries.erase(found);
  query->RemoveObserver(this);
  query->Release();
}

void KcObjectInspectorBar::OnQueryModified(KcQuery*, bool) { RefreshObjects(m_level); }

// --------------------------------------------------------------- hints

void KcObjectInspectorBar::OnProjectUpdate(CView*, LPARAM hint, CObject* hintObject) {
  // Each case casts the hint object to the class it expects, so a null or different object is
  // mostly ignored.
  switch (hint) {
    case HintCodeChanged: {
      auto* change = dynamic_cast<KcHintCodeChange*>(hintObject);
      auto* level = change != nullptr ? dynamic_cast<KcDrawingLevel*>(change->GetContainer()) : nullptr;
      KcPropertySheet* sheet = GetPropertySheet();
      // Remembers the last visible row, because the refresh fills the sheet anew and may scroll
      // it. With the top row at 5 and 10 rows per page this is row 14, brought back into view
      // below if the sheet still has that many rows.
      const int last = sheet->GetSafeHwnd() != nullptr ? sheet->GetTopIndex() + sheet->GetCountPerPage() - 1 : -1;
      RefreshObjects(level != nullptr ? level : m_level);
      if (last >= 0 && last < sheet->GetRowCount()) sheet->EnsureVisible(last, FALSE);
      break;
    }
    case HintMethodsChanged:
      // A null container or object in the hint matches whatever is shown. The event sheet is just
      // repainted, not refilled.
      if (auto* change = dynamic_cast<KcHintCodeChange*>(hintObject);
          change != nullptr && (change->GetContainer() == nullptr || change->GetContainer() == m_level) &&
          (change->GetObject() == nullptr || change->GetObject() == GetCurrentObject()) &&
          GetEventSheet()->GetSafeHwnd() != nullptr)
        GetEventSheet()->Invalidate();
      break;
    case HintDrawingsInsertedDeleted:
    case HintLevelsInsertedDeleted:
      // Dropping the level also releases its objects, so the bar does not keep a deleted level
      // alive.
      if (HintDeletesLevel(hint, hintObject, m_level)) SetLevel(nullptr, nullptr);
      break;
    case HintShapesInsertedDeleted:
      if (auto* shapes = dynamic_cast<KcHintInsAxlShape*>(hintObject)) RefreshObjects(shapes->GetLevel());
      break;
    case HintShapesRenamed:
      if (auto* renamed = dynamic_cast<KcHintRenameShape*>(hintObject)) RefreshObjects(renamed->GetLevel());
      break;
    case HintParametersInserted:
    case HintParametersDeleted:
      // Parameters of any drawing in this project cause a refresh, while a hint without a drawing
      // does not.
      if (auto* parameters = dynamic_cast<KcHintInsAxlParameter*>(hintObject);
          parameters != nullptr && parameters->GetDocument() == m_project && parameters->GetDrawing() != nullptr)
        RefreshObjects(m_level);
      break;
    case HintParameterEdited:
      if (auto* parameter = dynamic_cast<KcHintEditParameter*>(hintObject);
          parameter != nullptr && parameter->GetDocument() == m_project && parameter->GetDrawing() != nullptr)
        RefreshObjects(m_level);
      break;
    case HintProjectClosing:
      if (hintObject != nullptr && hintObject == static_cast<CObject*>(m_project)) SetLevel(nullptr, nullptr);
      break;
    case HintDrawingRenamed:
      // The scene supplies entries of its own to the list, so a new name for it has to appear
      // there.
      if (auto* renamed = dynamic_cast<KcHintRenameDrawing*>(hintObject);
          renamed != nullptr && m_level != nullptr && renamed->m_drawing == m_level->GetDrawing())
        RefreshObjects(m_level);
      break;
    case HintInspectorObjectChanged:
      // The current page is kept, so following another view's object does not switch between
      // properties and events.
      if (auto* selection = dynamic_cast<KcHintObjectSelChange*>(hintObject))
        ShowObject(selection->GetObject(), m_tray->GetMode());
      break;
    case HintPropertySelected:
      // ShowObject runs only if the object is not the current one already. If it cannot be shown,
      // no rows are selected.
      if (auto* selected = dynamic_cast<KcHintPropertyValueSel*>(hintObject);
          selected != nullptr && (selected->GetObject() == GetCurrentObject() ||
                                  ShowObject(selected->GetObject(), m_tray->GetMode())))
        GetPropertySheet()->SelectRowsOfPath(selected->GetPathName());
      break;
    case HintPropertyEditing:
      if (auto* edit = dynamic_cast<KcHintPropertyValueEdit*>(hintObject);
          edit != nullptr && edit->GetNode() == GetCurrentObject()) {
        KcPropertySheet* sheet = GetPropertySheet();
        for (int row = 0; row < sheet->GetRowCount(); ++row) {
          KcPropertyInfo* info = sheet->GetRowInfo(row);
          // Rows are matched to the edited path without regard to case, and the first match is
          // used. Rows with dispatch data are passed over even when their names agree.
          if (info->IsDispatchData() || sheet->GetRowName(row).CompareNoCase(edit->GetPathName()) != 0) continue;
          CString text = edit->GetText();
          // The typed text is replaced by an error text when the object reports an invalid value.
          // A hint without a value keeps the text.
          if (edit->GetValue() != nullptr && edit->GetValue()->GetType() == PropertyInvalid)
            text.LoadString(IDS_PROPERTY_VALUE_ERROR);
          sheet->SetRowText(row, text);
          break;
        }
      }
      break;
    default:
      break;
  }
}
