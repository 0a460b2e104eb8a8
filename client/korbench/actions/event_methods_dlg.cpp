/*
 * Keeps a current pair of object and event, loads the built-in method that belongs to it into the
 * two tab pages and writes the pages back through the document. The combos carry raw pointers as
 * item data, so the objects and events behind them must live as long as the items. A new choice is
 * posted to OnPostAction, which settles unsaved edits before it moves the pair, refills the lists
 * and calls LoadMethod. Apply collects both pages before it changes the document. The pages also
 * parse and resolve formula names through this dialog, against the argument, parameter and column
 * lists it refreshes.
 */
#include "client/korbench/actions/event_methods_dlg.h"

#include <memory>

#include "client/korbench/actions/action.h"
#include "client/korbench/actions/event_action_page.h"
#include "client/korbench/actions/event_settings_page.h"
#include "client/korbench/formula/formula_name_resolver.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/method_source.h"
#include "client/korbench/props/property_bag.h"
#include "client/korbench/props/property_interface.h"
#include "client/korbench/query/column.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/event.h"
#include "gpk/props/variable.h"
#include "platform/afx/module_state.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/range_controls.h"
#include "resources/korbenchres/resource.h"

#ifndef WM_POSTACTION
#define WM_POSTACTION 0x1400
#endif

namespace {

// The values are tab positions: they must match the order of the titles that OnInitDialog inserts.
enum { kSettingsTab = 0, kActionTab = 1 };

CString ComboText(HWND combo) {
  const int length = ::GetWindowTextLengthA(combo);
  CString text;
  ::GetWindowTextA(combo, text.GetBuffer(length + 1), length + 1);
  text.ReleaseBuffer();
  return text;
}

// Reads an item by index, selected or not; ComboText gives the text the combo shows now. An index
// the combo does not have, such as -1, gives an empty string.
CString ComboTextOfItem(HWND combo, int index) {
  const LRESULT length = ::SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return CString();
  CString text;
  ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.GetBuffer(static_cast<int>(length) + 1)));
  text.ReleaseBuffer();
  return text;
}

int FindItemData(HWND combo, const void* data) {
  const LRESULT count = ::SendMessageA(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT index = 0; index < count; ++index)
    if (reinterpret_cast<const void*>(::SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0)) == data)
      return static_cast<int>(index);
  return -1;
}

void* SelectedItemData(HWND combo) {
  const LRESULT index = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
  if (index < 0) return nullptr;
  return reinterpret_cast<void*>(::SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

// GetNext steps the position on before the event is deleted, so the walk stays valid. RemoveAll
// then drops the dangling pointers and leaves an empty list that can be filled again.
void DeleteEvents(KcEventDLP* events) {
  for (POSITION position = events->GetHeadPosition(); position != nullptr;) delete events->GetNext(position);
  events->RemoveAll();
}

}  // namespace

BEGIN_MESSAGE_MAP(KcEventMethodsDlg, KcDialog)
ON_CBN_SELCHANGE(IDC_EVENT_OBJECT, OnObjectChange)
ON_CBN_SELCHANGE(IDC_EVENT_NAME, OnEventChange)
ON_MESSAGE(WM_POSTACTION, OnPostAction)
ON_NOTIFY(TCN_SELCHANGE, IDC_EVENT_TABS, OnTabChange)
ON_BN_CLICKED(IDC_EVENT_APPLY, OnApply)
ON_UPDATE_COMMAND_UI(IDC_EVENT_APPLY, OnUpdateApply)
END_MESSAGE_MAP()

KcEventMethodsDlg::KcEventMethodsDlg(CWnd* parent, KcProjectDoc* document, KcDrawingLevel* level,
                                     KcPropertyBag* initialObject, const CString* initialEvent)
    : KcDialog(IDD_EVENT_METHODS, parent),
      m_document(document),
      m_level(level),
      m_initialObject(initialObject),
      m_initialEvent(initialEvent != nullptr ? *initialEvent : CString()),
      m_events(new KcEventDLP),
      m_parser(new KcFunctionParser),
      m_parameters(new KcVariableDLP),
      m_arguments(new KcVariableDLP),
      m_columns(new KcColumnDLP),
      m_objects(new KcPropertyInterfaceDLP),
      m_settingsPage(nullptr),
      m_actionPage(nullptr) {
  if (KcDrawing* scene = GetScene()) scene->GetVisibleParameters(m_parameters, m_columns);
  CollectObjects();
  m_parser->SetSite(this);
  m_parser->AddStandardConstants();
  m_parser->AddColorConstants();
  // Needs CollectObjects to have run: the names given to the parser are those of the objects just
  // collected.
  for (POSITION position = m_objects->GetHeadPosition(); position != nullptr;)
    m_parser->AddVariableName(m_objects->GetNext(position)->GetName());
  m_settingsPage = new KcEventSettingsPpg(this);
  m_actionPage = new KcEventActionPpg(this);
}

KcEventMethodsDlg::~KcEventMethodsDlg() {
  // The pages go before the lists, because the settings grid reads the parameters, arguments and
  // columns through this dialog.
  if (m_settingsPage->GetSafeHwnd() != nullptr) m_settingsPage->DestroyWindow();
  if (m_actionPage->GetSafeHwnd() != nullptr) m_actionPage->DestroyWindow();
  delete m_settingsPage;
  delete m_actionPage;
  DeleteEvents(m_events);
  delete m_events;
  delete m_parser;
  delete m_parameters;
  delete m_arguments;
  delete m_columns;
  m_objects->DeleteAll();
  delete m_objects;
}

void KcEventMethodsDlg::CollectObjects() {
  if (m_level != nullptr) m_level->CollectPropertyInterfaces(m_objects, true);
}

KcDrawing* KcEventMethodsDlg::GetScene() const { return m_level != nullptr ? m_level->GetDrawing() : nullptr; }

KcDrawing* KcEventMethodsDlg::GetCurrentScene() const {
  KcDrawing* scene = GetScene();
  // Without a document there is no scene list to compare with, so the answer is null even when the
  // level has a scene.
  if (scene == nullptr || m_document == nullptr) return nullptr;
  const KcDrawingDLP& drawings = m_document->GetDrawings();
  for (POSITION position = drawings.GetHeadPosition(); position != nullptr;)
    if (drawings.GetNext(position) == scene) return scene;
  // The scene of a data set's template: the scene that holds the data set.
  KcDataNode* dataSet = scene->GetParentDataSet();
  return dataSet != nullptr ? dataSet->GetDrawing() : nullptr;
}

// Reads the combo, which already shows a new choice while m_currentObject still names the object
// whose method is loaded. The two differ from the user's click until OnPostAction has run.
KcPropertyBag* KcEventMethodsDlg::GetSelectedObject(CString* text) const {
  const HWND combo = ::GetDlgItem(GetSafeHwnd(), IDC_EVENT_OBJECT);
  if (text != nullptr) *text = ComboText(combo);
  return static_cast<KcPropertyBag*>(SelectedItemData(combo));
}

KcEvent* KcEventMethodsDlg::GetSelectedEvent() const {
  return static_cast<KcEvent*>(SelectedItemData(::GetDlgItem(GetSafeHwnd(), IDC_EVENT_NAME)));
}

int KcEventMethodsDlg::FindObjectIndex(const KcPropertyBag* object) const {
  return FindItemData(::GetDlgItem(GetSafeHwnd(), IDC_EVENT_OBJECT), object);
}

int KcEventMethodsDlg::FindEventIndex(const KcEvent* event) const {
  return FindItemData(::GetDlgItem(GetSafeHwnd(), IDC_EVENT_NAME), event);
}

bool KcEventMethodsDlg::SelectObject(const KcPropertyBag* object) {
  // An object that is not listed gives -1, which clears the combo's selection.
  const int index = FindObjectIndex(object);
  ::SendDlgItemMessageA(GetSafeHwnd(), IDC_EVENT_OBJECT, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  return index >= 0;
}

bool KcEventMethodsDlg::SelectEvent(const KcEvent* event) {
  const int index = FindEventIndex(event);
  ::SendDlgItemMessageA(GetSafeHwnd(), IDC_EVENT_NAME, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  return index >= 0;
}

KcPropertyValue* KcEventMethodsDlg::ParseValue(const CString& text, KeFieldType fieldType) {
  return m_parser->ParsePropertyValue(CString(), text, fieldType, true, false);
}

// Looked up by the event's name at each call and not cached, so the next call sees a method that
// Apply has inserted or deleted. A method of another class counts as none because of the cast.
KcBuiltInMethod* KcEventMethodsDlg::GetCurrentMethod() const {
  if (m_currentObject == nullptr || m_currentEvent == nullptr) return nullptr;
  return dynamic_cast<KcBuiltInMethod*>(m_currentObject->FindBuiltInMethod(m_currentEvent->GetName()));
}

BOOL KcEventMethodsDlg::OnInitDialog() {
  KcDialog::OnInitDialog();
  const HWND dialog = GetSafeHwnd();
  const HWND objects = ::GetDlgItem(dialog, IDC_EVENT_OBJECT);
  for (POSITION position = m_objects->GetHeadPosition(); position != nullptr;) {
    const KcPropertyInterface* entry = m_objects->GetNext(position);
    const LRESULT index = ::SendMessageA(objects, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry->GetName().GetString()));
    if (index < 0) AfxThrowMemoryException();
    ::SendMessageA(objects, CB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(entry->GetObject()));
  }
  // A given object that is not in the list leaves nothing selected, with no fallback. Without one,
  // the scene is tried and then the first item. The steps after this depend on their order:
  // object, its events, the selected event, then that event's variables.
  if (m_initialObject != nullptr)
    SelectObject(m_initialObject);
  else if (!SelectObject(GetScene()) && ::SendMessageA(objects, CB_GETCOUNT, 0, 0) > 0)
    ::SendMessageA(objects, CB_SETCURSEL, 0, 0);
  m_currentObject = GetSelectedObject();
  FillEvents(m_currentObject, m_initialEvent);
  m_currentEvent = GetSelectedEvent();
  RefreshVariables();

  const HWND tabs = ::GetDlgItem(dialog, IDC_EVENT_TABS);
  const UINT titles[] = {IDS_TAB_SET_VALUES, IDS_TAB_PERFORM_ACTION};
  for (int tab = 0; tab < 2; ++tab) {
    CString title;
    title.LoadString(titles[tab]);
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = title.GetBuffer();
    ::SendMessageA(tabs, TCM_INSERTITEMA, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(&item));
    title.ReleaseBuffer();
  }
  if (!m_settingsPage->Create(this) || !m_actionPage->Create(this)) AfxThrowMemoryException();
  // Both are hidden by hand because ShowPage hides just the page in m_shownPage, which is still
  // null at this point.
  m_settingsPage->ShowWindow(SW_HIDE);
  m_actionPage->ShowWindow(SW_HIDE);
  ShowTab(kActionTab);
  LoadMethod();
  return TRUE;
}

bool KcEventMethodsDlg::FillEvents(KcPropertyBag* object, const CString& eventName) {
  DeleteEvents(m_events);
  if (object != nullptr) object->GetEvents(m_events);
  const HWND combo = ::GetDlgItem(GetSafeHwnd(), IDC_EVENT_NAME);
  ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  for (POSITION position = m_events->GetHeadPosition(); position != nullptr;) {
    KcEvent* event = m_events->GetNext(position);
    const LRESULT index = ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(event->GetName().GetString()));
    if (index < 0) break;
    ::SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(event));
  }
  // For example, "onclick" finds the item "OnClick", the exact comparison then rejects it, and the
  // first event is chosen instead. An empty name skips the search and also ends at the first
  // event. With no events the value stays -1 and nothing is selected.
  LRESULT chosen = -1;
  if (!eventName.IsEmpty())
    chosen = ::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(eventName.GetString()));
  // The search ignores letter case; the event keeps only its exact name.
  if (chosen >= 0 && ComboTextOfItem(combo, static_cast<int>(chosen)) != eventName) chosen = -1;
  if (chosen < 0 && ::SendMessageA(combo, CB_GETCOUNT, 0, 0) > 0) chosen = 0;
  ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
  return true;
}

bool KcEventMethodsDlg::RefreshVariables() {
  m_arguments->RemoveAll();
  // With no event the arguments stay empty. If the event cannot give its arguments, the method
  // stops here and the parameters and columns keep their former contents.
  if (m_currentEvent != nullptr && !m_currentEvent->GetArgumentVars(m_arguments, nullptr)) return false;
  m_parameters->RemoveAll();
  m_columns->RemoveAll();
  if (KcDrawing* scene = GetScene()) scene->GetVisibleParameters(m_parameters, m_columns);
  return true;
}

// A null method empties both pages. Loading also clears their modified flags, so IsModified is
// false afterwards and edits not yet applied are gone.
void KcEventMethodsDlg::LoadMethod() {
  KcBuiltInMethod* method = GetCurrentMethod();
  m_settingsPage->LoadSettings(method != nullptr ? &method->GetSettings() : nullptr);
  m_actionPage->SetAction(method != nullptr ? method->GetAction() : nullptr);
}

void KcEventMethodsDlg::ShowPage(KcEmbeddedDialogWnd* page) {
  if (page == m_shownPage) return;
  if (m_shownPage != nullptr && m_shownPage->GetSafeHwnd() != nullptr) m_shownPage->ShowWindow(SW_HIDE);
  const HWND tabs = ::GetDlgItem(GetSafeHwnd(), IDC_EVENT_TABS);
  RECT area{};
  ::GetClientRect(tabs, &area);
  ::MapWindowPoints(tabs, GetSafeHwnd(), reinterpret_cast<POINT*>(&area), 2);
  RECT item{};
  ::SendMessageA(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
  // The page is fitted below the tab titles. A tab control mapped to (10, 10)-(410, 310) with
  // titles 20 high gives left 22, right 398, top 10 + 12 + 20 + 10 = 52 and bottom 310 - 17 = 293,
  // so the page is 375 wide and 241 high.
  area.left += 12;
  area.right -= 12;
  area.top += 12 + (item.bottom - item.top) + 10;
  area.bottom -= 12 + 5;
  ::SetWindowPos(page->GetSafeHwnd(), nullptr, area.left, area.top, area.right - area.left - 1, area.bottom - area.top,
                 SWP_NOZORDER | SWP_SHOWWINDOW);
  // Above the tab control, which clips itself around it: the page shows
  // and takes the mouse over the tab's body.
  ::SetWindowPos(page->GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  m_shownPage = page;
}

// TCM_SETCURSEL sends no TCN_SELCHANGE, so OnTabChange does not run and the page has to be shown
// here.
void KcEventMethodsDlg::ShowTab(int tab) {
  ::SendDlgItemMessageA(GetSafeHwnd(), IDC_EVENT_TABS, TCM_SETCURSEL, static_cast<WPARAM>(tab), 0);
  if (tab == kSettingsTab)
    ShowPage(m_settingsPage);
  else
    ShowPage(m_actionPage);
}

bool KcEventMethodsDlg::IsModified() const { return m_settingsPage->IsModified() || m_actionPage->IsModified(); }

bool KcEventMethodsDlg::Apply() {
  // Nothing to write counts as success, so that OnOK can close the dialog.
  if (!IsModified() || m_currentObject == nullptr || m_currentEvent == nullptr) return true;
  const int tab = static_cast<int>(::SendDlgItemMessageA(GetSafeHwnd(), IDC_EVENT_TABS, TCM_GETCURSEL, 0, 0));
  // Both pages are read before the document is touched: if either refuses, its tab comes to the
  // front and the method stays as it was.
  KcAction* made = nullptr;
  if (!m_actionPage->GetAction(made)) {
    if (tab != kActionTab) ShowTab(kActionTab);
    return false;
  }
  std::unique_ptr<KcAction> action(made);
  auto settings = std::make_unique<KcParamSettingDLP>();
  if (!m_settingsPage->GetSettings(settings.get())) {
    settings->DeleteAll();
    if (tab != kSettingsTab) ShowTab(kSettingsTab);
    return false;
  }
  KcBuiltInMethod* method = GetCurrentMethod();
  bool applied = true;
  // Four cases follow. With an action or settings, an existing method is edited and a missing one
  // is created and inserted. With neither, an existing method is deleted, and where there is none
  // no command runs and applied stays true.
  if (action != nullptr || !settings->IsEmpty()) {
    if (method != nullptr) {
      // The action is lent here, and its unique_ptr still frees it on return. The branch that
      // creates a method gives it away with release() instead.
      applied = m_document->EditMethodSourceProperties(m_currentObject, m_level, method, settings.get(), action.get());
      settings->DeleteAll();
    } else {
      std::unique_ptr<KcMethodSource> created(m_document->CreateBuiltInMethod(m_currentEvent->GetName(), true));
      // The cast gives null both when nothing was created and when the method is of another class;
      // both end in the same message.
      auto* builtIn = dynamic_cast<KcBuiltInMethod*>(created.get());
      if (builtIn == nullptr) {
        settings->DeleteAll();
        ShowOutOfMemoryMessage();
        return false;
      }
      m_document->SetBuiltInMethodActions(builtIn, settings.get(), action.release());
      applied = m_document->InsertMethodSource(m_currentObject, m_level, builtIn);
    }
  } else if (method != nullptr) {
    applied = m_document->DeleteMethodSource(m_currentObject, m_level, method);
  }
  // The modified flags stay set after a failed command, so the edits still count as unsaved and
  // can be applied again.
  if (!applied) return false;
  m_settingsPage->SetModified(false);
  m_actionPage->SetModified(false);
  return true;
}

void KcEventMethodsDlg::OnOK() {
  if (!Apply()) return;
  EndDialog(IDOK);
}

void KcEventMethodsDlg::OnApply() { Apply(); }

void KcEventMethodsDlg::OnUpdateApply(CCmdUI* pCmdUI) { pCmdUI->Enable(IsModified()); }

// The choice is handled after the combo's notification has returned; the control id tells
// OnPostAction which combo changed.
void KcEventMethodsDlg::OnObjectChange() { PostMessage(WM_POSTACTION, IDC_EVENT_OBJECT, 0); }

void KcEventMethodsDlg::OnEventChange() { PostMessage(WM_POSTACTION, IDC_EVENT_NAME, 0); }

LRESULT KcEventMethodsDlg::OnPostAction(WPARAM wParam, LPARAM) {
  if (wParam != IDC_EVENT_OBJECT && wParam != IDC_EVENT_NAME) return 0;
  KcPropertyBag* object = GetSelectedObject();
  KcEvent* event = GetSelectedEvent();
  // Choosing the same pair again neither asks nor reloads, so edits in the pages survive it.
  if (object == m_currentObject && event == m_currentEvent) return 0;
  if (IsModified()) {
    // The question must name the object being left, but the combo already shows the new one, so
    // the old name is fetched by its index.
    const int index = FindObjectIndex(m_currentObject);
    const CString name = index >= 0 ? ComboTextOfItem(::GetDlgItem(GetSafeHwnd(), IDC_EVENT_OBJECT), index) : CString();
    CString question;
    AfxFormatString1(question, IDS_ASK_SAVE_ELEMENT_ACTION, name);
    const int answer = KcUtils::KorMessageBox(this, question, AfxGetAppName(), MB_YESNOCANCEL);
    // Yes saves through Apply, which still works on the old pair because the members have not
    // moved yet. Cancel, or a Yes whose Apply fails, does not go on to the new choice. After No,
    // the edits are dropped when LoadMethod reloads the pages.
    if (answer == IDCANCEL || (answer == IDYES && !Apply())) {
      SelectObject(m_currentObject);
      if (wParam == IDC_EVENT_OBJECT) FillEvents(m_currentObject, m_currentEvent != nullptr ? m_currentEvent->GetName() : CString());
      SelectEvent(m_currentEvent);
      return 0;
    }
  }
  m_currentObject = object;
  m_currentEvent = event;
  if (wParam == IDC_EVENT_OBJECT) {
    // Read before FillEvents empties the combo: if the new object has an event with exactly this
    // name, it is selected again.
    const CString eventName = ComboText(::GetDlgItem(GetSafeHwnd(), IDC_EVENT_NAME));
    FillEvents(object, eventName);
    // FillEvents has deleted the old events and made new ones, so the pointer must be taken again
    // from the combo.
    m_currentEvent = GetSelectedEvent();
  }
  RefreshVariables();
  LoadMethod();
  return 0;
}

// Changing tabs does not validate the page being left; both pages are checked together in Apply.
void KcEventMethodsDlg::OnTabChange(NMHDR*, LRESULT* result) {
  const int tab = static_cast<int>(::SendDlgItemMessageA(GetSafeHwnd(), IDC_EVENT_TABS, TCM_GETCURSEL, 0, 0));
  if (tab == kSettingsTab)
    ShowPage(m_settingsPage);
  else
    ShowPage(m_actionPage);
  *result = 0;
}

BOOL KcEventMethodsDlg::PreTranslateMessage(MSG* pMsg) {
  // The high bit of GetKeyState means the key is down. Returning TRUE below keeps the key from
  // reaching the normal dialog handling, which would move the focus.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB && (::GetKeyState(VK_CONTROL) & 0x8000) != 0) {
    const int tab = static_cast<int>(::SendDlgItemMessageA(GetSafeHwnd(), IDC_EVENT_TABS, TCM_GETCURSEL, 0, 0));
    // With two tabs, forward and backward come to the same, so Shift is not tested. The focus goes
    // to the tab control because the control that had it may lie on the page just hidden.
    ShowTab(tab == kActionTab ? kSettingsTab : kActionTab);
    ::SetFocus(::GetDlgItem(GetSafeHwnd(), IDC_EVENT_TABS));
    return TRUE;
  }
  return KcDialog::PreTranslateMessage(pMsg);
}

bool KcEventMethodsDlg::GetParseOptions(DWORD& options) {
  options = 1024;
  return true;
}

bool KcEventMethodsDlg::ResolveName(const CString& name, KcResolvedObject& object, KeNameKind& kind) {
  KcVariableDLP variables;
  for (POSITION position = m_arguments->GetHeadPosition(); position != nullptr;)
    variables.AddTail(m_arguments->GetNext(position));
  // The parameters and columns are fetched again for each name, while the arguments are those of
  // the last RefreshVariables. A POSITION into either refilled list does not survive this call, so
  // do not resolve names while walking them.
  m_parameters->RemoveAll();
  m_columns->RemoveAll();
  if (KcDrawing* scene = GetScene()) scene->GetVisibleParameters(m_parameters, m_columns);
  for (POSITION position = m_parameters->GetHeadPosition(); position != nullptr;)
    variables.AddTail(m_parameters->GetNext(position));
  KcFormulaNameResolver resolver(this, m_document, m_objects, m_columns, &variables);
  return resolver.Resolve(name, object, kind);
}

void KcEventMethodsDlg::ReportError(const CString& text) {
  // Kept as well as shown, since the settings grid reads it through GetLastError after a name
  // fails to resolve. An empty text is stored without a message box.
  m_lastError = text;
  if (!text.IsEmpty()) KcUtils::KorMessageBox(this, text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
}

void KcEventMethodsDlg::BeginParse() { m_lastError.Empty(); }

void KcEventMethodsDlg::EndParse() {}
