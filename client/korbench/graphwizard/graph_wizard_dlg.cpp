/*
 * Runs the graph wizard's dialog: one page picks a factory by category, the next a query, and the
 * later pages come from the records the chosen factory creates. The two fixed pages report their
 * choices through SetFactory and SetQuery, and the wizard then adds or removes the pages behind
 * them. The page list, the sheet and m_options describe the same steps and have to change
 * together. List controls send change notices for selections made by code too, so m_filling and
 * m_selecting mark the stretches in which a notice is not a user's choice.
 */
#include "client/korbench/graphwizard/graph_wizard_dlg.h"

#include <algorithm>
#include <new>
#include <vector>

#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/factories/graph_factory.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/query.h"
#include "client/korbench/query/query_cmds.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/module_state.h"
#include "platform/user/bitmap_resources.h"
#include "platform/user/list_controls.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"

namespace {
namespace graph_wizard_dlg {

// The message by which step 1 lists a category's layouts after the
// category list changed.
constexpr UINT kFillCategory = 0x1400;

// Whether the query step shows large icons; kept from one wizard to the
// next.
bool g_largeIcons = true;

// The step-1 categories in their order: text and number.
struct KsCategory {
  UINT text;
  int category;
};
// The number travels as the item data of its row, so later code reads the category from the row
// and not from its position.
constexpr KsCategory kCategories[] = {
    {IDS_GRWIZ_CATEGORY_CHART, 0},   {IDS_GRWIZ_CATEGORY_MAP, 1},  {IDS_GRWIZ_CATEGORY_PATTERN, 2},
    {IDS_GRWIZ_CATEGORY_HIERARCHY, 3}, {IDS_GRWIZ_CATEGORY_FORM, 4}, {IDS_GRWIZ_CATEGORY_CONTROL, 5},
};

// The view buttons' pictures by the names their window texts give.
struct KsViewButtonPictures {
  const char* name;
  UINT up;
  UINT down;
};
constexpr KsViewButtonPictures kViewButtonPictures[] = {
    {"IDB_LISTVIEW", IDB_LISTVIEWU, IDB_LISTVIEWD},
    {"IDB_ICONVIEW", IDB_ICONVIEWU, IDB_ICONVIEWD},
};

// Empty text does not count as digits: "2024" gives true, "20a" and "" give false.
bool IsAllDigits(const CString& text) {
  if (text.IsEmpty()) return false;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

// Joins the page to the wizard's list and sheet (the page takes its side
// picture when its window is made).
void JoinPage(KcDynWizardDlg* wizard, TPtrList<KcDynWizardPpg>* pages, KcDynWizardPpg* page) {
  // List and sheet get the page in the same order, so removing from the list's tail takes the last
  // step away.
  pages->AddTail(page);
  wizard->AddPage(page);
}

}  // namespace graph_wizard_dlg
}  // namespace

// ------------------------------------------------------------ the wizard

IMPLEMENT_DYNAMIC(KcGraphWizard, KcDynWizardDlg)

KcGraphWizard::KcGraphWizard(CWnd* parent, KcProjectDoc* document, UINT firstPage)
    : KcDynWizardDlg(IDS_GRWIZ_TITLE, parent, firstPage),
      m_document(document),
      m_kindPage(new KcGraphWizard1),
      m_queryPage(new KcGraphWizard2) {
  // These two stay the first entries for the wizard's whole life; the code that removes pages
  // stops at a count of 2 and relies on it.
  graph_wizard_dlg::JoinPage(this, m_pPages, m_kindPage);
  graph_wizard_dlg::JoinPage(this, m_pPages, m_queryPage);
  // Back stays barred until PrepareNextPage sees the kind page being left, so a wizard opened at
  // the query step cannot go back to the choice of kind.
  m_queryPage->SetMayGoBack(false);
  SetWizardMode();
}

KcGraphWizard::~KcGraphWizard() {
  // The sheet and every page go first (the base deletes the listed pages).
  if (m_hWnd != nullptr) DestroyWindow();
  m_options.ReleaseAll();
  // Null gives back the reference that SetQuery took on the chosen query.
  SetQuery(nullptr);
}

// Before the window exists the factory is just remembered, and OnInitDialog passes it in again.
// Afterwards a different factory drops the old kind's pages and records and brings its own. The
// same factory again changes nothing, so values already entered survive. Null leaves the two fixed
// steps.
void KcGraphWizard::SetFactory(KcShapeNodeFactory* factory) {
  if (m_hWnd == nullptr) {
    m_pendingFactory = factory;
    return;
  }
  m_pendingFactory = nullptr;
  if (factory == m_factory) return;
  m_factory = factory;
  RemoveKindPages();
  if (factory != nullptr) {
    KcGrWizOptionDLP records;
    if (factory->CreateOptions(&records)) {
      // The pages are built from the local list first; m_options then takes the records over,
      // because the pages stay bound to them.
      AddKindPages(records, 0);
      m_options.TakeAll(records);
    }
  }
  UpdateActiveStepButtons();
}

// Works from the tail, so the two fixed pages are never reached: of 5 pages, 3 go. The records are
// released after the pages bound to them.
void KcGraphWizard::RemoveKindPages() {
  while (m_pPages->GetCount() > 2) {
    KcDynWizardPpg* page = m_pPages->RemoveTail();
    // A negative index means the sheet does not hold the page, which is then deleted without being
    // removed there.
    if (GetPageIndex(page) >= 0) RemovePage(page);
    delete page;
  }
  m_options.ReleaseAll();
}

// Makes pages for the records from firstIndex on and numbers them after the pages already joined.
// With just the two fixed pages the first caption is step 3. A record whose CreatePage gives null
// uses up no number, so the captions run without gaps.
void KcGraphWizard::AddKindPages(const KcGrWizOptionDLP& records, int firstIndex) {
  CString format;
  format.LoadString(IDS_GRWIZ_STEP_N);
  int step = static_cast<int>(m_pPages->GetCount()) + 1;
  int index = 0;
  for (POSITION position = records.GetHeadPosition(); position != nullptr; ++index) {
    KcGrWizOption* record = records.GetNext(position);
    if (index < firstIndex) continue;
    KcGraphWizardPpg* page = record->CreatePage();
    if (page == nullptr) continue;
    CString caption;
    caption.Format(format, step++);
    page->SetCaption(caption);
    graph_wizard_dlg::JoinPage(this, m_pPages, page);
  }
}

BOOL KcGraphWizard::OnInitDialog() {
  KcDynWizardDlg::OnInitDialog();
  if (m_pendingFactory != nullptr) SetFactory(m_pendingFactory);
  return TRUE;
}

// Brings the steps in line with the records the factory gives now and rebuilds as little as it
// can. Records are compared by address. If A, B and C are shown and the factory now gives A and D,
// index becomes 1: the page of A stays with its controls, those of B and C go, and D gets a new
// one.
void KcGraphWizard::RefreshOptionPages() {
  if (m_hWnd == nullptr) return;
  if (m_factory == nullptr) {
    RemoveKindPages();
    UpdateActiveStepButtons();
    return;
  }
  KcGrWizOptionDLP fresh;
  // On failure the shown steps stay as they are.
  if (!m_factory->CreateOptions(&fresh)) return;
  // The first record that differs from the shown ones.
  int index = 0;
  POSITION a = fresh.GetHeadPosition();
  POSITION b = m_options.GetHeadPosition();
  while (a != nullptr && b != nullptr && fresh.GetAt(a) == m_options.GetAt(b)) {
    fresh.GetNext(a);
    m_options.GetNext(b);
    ++index;
  }
  // Both lists ended together, so nothing changed. If one ended earlier, the steps behind the
  // common part still have to be added or removed.
  if (a == nullptr && b == nullptr) return;
  // The pages of the records before it stay; a record without a page has
  // none to count.
  std::vector<KcGrWizOption*> kept;
  int position = 0;
  for (POSITION at = m_options.GetHeadPosition(); at != nullptr && position < index; ++position)
    kept.push_back(m_options.GetNext(at));
  int keptPages = 0;
  for (int step = 2; step < static_cast<int>(m_pPages->GetCount()); ++step) {
    auto* page = dynamic_cast<KcGraphWizardPpg*>(GetPage(step));
    KcGrWizOption* record = page != nullptr ? page->GetBoundRecord() : nullptr;
    bool isKept = false;
    for (KcGrWizOption* option : kept) isKept = isKept || option == record;
    // Pages stand in the order of their records, so the first page bound to a record outside the
    // kept ones ends the run.
    if (!isKept) break;
    ++keptPages;
  }
  while (static_cast<int>(m_pPages->GetCount()) > 2 + keptPages) {
    KcDynWizardPpg* page = m_pPages->RemoveTail();
    if (GetPageIndex(page) >= 0) RemovePage(page);
    delete page;
  }
  // This has to follow the removal, as AddKindPages numbers from the pages still joined: 2 fixed
  // and 1 kept make the next caption step 4.
  AddKindPages(fresh, index);
  m_options.TakeAll(fresh);
  UpdateActiveStepButtons();
}

// Whether a step offers Next or Finish depends on how many steps follow, so the active page must
// set its buttons again whenever pages come or go.
void KcGraphWizard::UpdateActiveStepButtons() {
  if (m_hWnd == nullptr) return;
  if (auto* page = dynamic_cast<KcGraphWizardPpg*>(GetActivePage())) page->UpdateStepButtons(false);
}

// The wizard holds one reference on its query. The early return keeps a repeated choice from
// changing the count.
void KcGraphWizard::SetQuery(KcQuery* query) {
  if (query == m_query) return;
  if (query != nullptr) query->AddRef();
  if (m_query != nullptr) m_query->Release();
  m_query = query;
}

bool KcGraphWizard::GetQueryName(CString& name) const {
  if (m_query == nullptr) return false;
  name = m_query->GetName();
  return true;
}

// Answers whether the query has at least one named column, and appends the names when list is not
// null. PrepareNextPage passes null to ask the question alone. No query, or columns that cannot be
// read, gives false with the list untouched.
bool KcGraphWizard::GetColumnNames(KcStringDLP* list) const {
  if (m_query == nullptr) return false;
  KcColumnDLP columns;
  // A query whose columns cannot be named has none.
  if (!m_query->GetColumnNames(&columns, false)) return false;
  int count = 0;
  for (POSITION position = columns.GetHeadPosition(); position != nullptr;) {
    KcColumn* column = columns.GetNext(position);
    if (column == nullptr || !column->HasName()) continue;
    ++count;
    if (list == nullptr) continue;
    // An empty name falls back on the column's own text.
    CString name = column->GetName().IsEmpty() ? column->GetColumn() : column->GetName();
    if (graph_wizard_dlg::IsAllDigits(name)) KcUtils::quoteLowerCaseLetters(name);
    list->AddTail(new CString(name));
  }
  return count > 0;
}

bool KcGraphWizard::MakeColumns(const KcStringDLP& names, KcColumnDLP& columns) {
  bool made = false;
  for (POSITION position = names.GetHeadPosition(); position != nullptr;) {
    const CString* name = names.GetNext(position);
    if (name == nullptr) continue;
    auto* column = new KcColumn(*name, *name);
    columns.AddTail(column);
    // The list keeps the column alive from here, so the reference that came with new is given
    // back.
    column->Release();
    made = true;
  }
  return made;
}

KcQueryLinkNode* KcGraphWizard::CreateQueryLinkNode() {
  if (m_query == nullptr) return nullptr;
  // A failed allocation gives null, just as a missing query does, so callers have one failure to
  // test for.
  auto* link = new (std::nothrow) KcQueryLinkNode;
  if (link == nullptr) return nullptr;
  link->SetQuery(m_query);
  link->SetDocument(m_document);
  // A query still held as a diagram keeps its generated SQL from now on.
  CString sql;
  m_query->GetSql(sql);
  return link;
}

// Decides whether the given page may be left; false holds the user there. Leaving the kind page
// opens the way back to it and has the query list filled again. Leaving the query page may ask a
// question first, and other pages pass unchecked.
bool KcGraphWizard::PrepareNextPage(KcDynWizardPpg* pPage) {
  if (pPage == m_kindPage) {
    m_queryPage->SetMayGoBack(true);
    m_queryPage->SetNeedsRefill(true);
    return true;
  }
  if (pPage != m_queryPage || m_query == nullptr) return true;
  CString name;
  if (!GetQueryName(name)) return false;
  // A query accepted without columns is not asked about twice in a row. After Yes for Q, a second
  // Next passes; once another query R has been validated in between, Q brings the question up
  // again. No leaves m_lastValidatedQuery alone, so the next try asks anew.
  if (!GetColumnNames(nullptr) && name != m_lastValidatedQuery) {
    CString format;
    format.LoadString(IDS_GRWIZ_NO_VALID_COLUMNS);
    CString text;
    text.Format(format, static_cast<LPCSTR>(name));
    if (KcUtils::KorMessageBox(text, AfxGetAppName(), MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
  }
  m_lastValidatedQuery = name;
  return true;
}

KiGraphWizard* KcStudioGraphWizardMaker::MakeGraphWizard(CWnd* parent, KcProjectDoc* document, int a, int, int) {
  // Every value of a but 0 opens the wizard at the query step.
  return new KcGraphWizard(parent, document, a == 0 ? 0 : 1);
}

// ----------------------------------------------------------- the layouts

void KcGraphLayoutSelCtrl::SetSelectedFactory(KcGraphWizard* wizard, KcShapeNodeFactory* factory) {
  // Stored before the rows change: each SetItemState below can send a notice to OnLayoutChanged,
  // which stops when the row's factory is already this one.
  m_factory = factory;
  for (int i = 0; i < GetItemCount(); ++i) {
    const bool chosen = factory != nullptr && reinterpret_cast<KcShapeNodeFactory*>(GetItemData(i)) == factory;
    SetItemState(i, chosen ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (chosen) EnsureVisible(i, FALSE);
  }
  // A null wizard changes the display alone, which lets FillLayouts empty the list without
  // dropping the current kind's steps.
  if (wizard != nullptr) wizard->SetFactory(factory);
}

// ---------------------------------------------------------------- step 1

BEGIN_MESSAGE_MAP(KcGraphWizard1, KcGraphWizardPpg)
ON_LBN_SELCHANGE(IDC_GRWIZ_CATEGORIES, OnCategoryChanged)
ON_MESSAGE(graph_wizard_dlg::kFillCategory, OnFillCategory)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_GRWIZ_LAYOUTS, OnLayoutChanged)
ON_NOTIFY(NM_DBLCLK, IDC_GRWIZ_LAYOUTS, OnLayoutDoubleClick)
END_MESSAGE_MAP()

KcGraphWizard1::KcGraphWizard1() : KcGraphWizardPpg(IDD_GRWIZ_STEP1, IDS_GRWIZ_STEP1) {}

void KcGraphWizard1::DoDataExchange(CDataExchange* pDX) {
  KcGraphWizardPpg::DoDataExchange(pDX);
  // The exchange can run many times in a page's life, so a control that already has its window is
  // not attached again.
  if (m_categories.GetSafeHwnd() == nullptr) DDX_Control(pDX, IDC_GRWIZ_CATEGORIES, m_categories);
  if (m_layouts.GetSafeHwnd() == nullptr) DDX_Control(pDX, IDC_GRWIZ_LAYOUTS, m_layouts);
}

// Maps a factory to the numbers of kCategories. A graph factory's answer outside 1 to 4 counts as
// a chart, so 7 becomes 0. Other factories give 5 if they are control factories and 0 if not, and
// null gives 0 too.
int KcGraphWizard1::GetCategory(KcShapeNodeFactory* factory) {
  if (auto* graph = dynamic_cast<KcGraphFactory*>(factory)) {
    const int category = graph->GetCategory();
    return category >= 1 && category <= 4 ? category : 0;
  }
  return factory != nullptr && factory->IsControlFactory() ? 5 : 0;
}

BOOL KcGraphWizard1::OnInitDialog() {
  KcGraphWizardPpg::OnInitDialog();
  SetUIFont(IDC_GRWIZ_CATEGORIES);
  SetUIFont(IDC_GRWIZ_LAYOUTS);
  KcGraphWizard* wizard = GetGraphWizard();
  // The wizard's present kind decides both the category row and the layouts listed; without a kind
  // both start at the charts.
  const int current = GetCategory(wizard != nullptr ? wizard->GetFactory() : nullptr);
  int selected = 0;
  for (const auto& entry : graph_wizard_dlg::kCategories) {
    CString text;
    text.LoadString(entry.text);
    const int index = m_categories.AddString(text);
    m_categories.SetItemData(index, static_cast<DWORD_PTR>(entry.category));
    if (entry.category == current) selected = index;
  }
  m_categories.SetCurSel(selected);
  m_layouts.SetBkColor(::GetSysColor(COLOR_WINDOW));
  m_layouts.SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
  m_layouts.SetTextBkColor(0xFFFFFF);
  m_images.Create(48, 32, ILC_COLOR8 | ILC_MASK, 8, 8);
  m_layouts.SetImageList(&m_images, LVSIL_NORMAL);
  if (KcUtils::IsAppBiDiEnabled()) m_layouts.ModifyStyleEx(0, WS_EX_LAYOUTRTL | WS_EX_RTLREADING | WS_EX_RIGHT);
  FillLayouts(current);
  return TRUE;
}

// Lists the category's wizard kinds and leaves one chosen: the wizard's present kind if it belongs
// here, otherwise the first one listed. A category without kinds ends with no factory, and
// CanNextStep then refuses.
void KcGraphWizard1::FillLayouts(int category) {
  KcGraphWizard* wizard = GetGraphWizard();
  KcDrawingModel* model = GetDrawingModel();
  KcShapeNodeFactoryDLP* group =
      category == 5 ? model->GetFormControlFactories() : model->GetGraphFactories();
  KcShapeNodeFactory* current = wizard != nullptr ? wizard->GetFactory() : nullptr;
  KcShapeNodeFactory* toSelect = current != nullptr && GetCategory(current) == category ? current : nullptr;
  // Deleting and inserting rows can send change notices, which OnLayoutChanged must not take for a
  // user's choice.
  m_filling = true;
  m_layouts.DeleteAllItems();
  // The kind is cleared unless it stays the one selected (its steps then
  // stay as they are).
  m_layouts.SetSelectedFactory(toSelect != nullptr && toSelect == current ? nullptr : wizard, nullptr);
  // The last category's pictures go, so the image indexes start at 0 again for the rows inserted
  // below.
  m_images.DeleteImageList();
  m_images.Create(48, 32, ILC_COLOR8 | ILC_MASK, 8, 8);
  m_layouts.SetImageList(&m_images, LVSIL_NORMAL);
  int widest = 0;
  for (POSITION position = group->GetHeadPosition(); position != nullptr;) {
    KcShapeNodeFactory* factory = group->GetNext(position);
    if (!factory->IsWizardKind() || GetCategory(factory) != category) continue;
    if (toSelect == nullptr) toSelect = factory;
    // A kind without a picture shows none (-1 would ask the page for one,
    // and an unanswered question shows the first picture).
    int image = I_IMAGENONE;
    // Magenta is the mask colour: bitmap pixels of exactly that colour are drawn transparent.
    if (CBitmap* bitmap = factory->GetBitmap()) image = m_images.Add(bitmap, RGB(255, 0, 255));
    const int index = m_layouts.InsertItem(m_layouts.GetItemCount(), factory->GetName(), image);
    // The row carries a bare pointer, so the factory has to live as long as the row does.
    if (index >= 0) m_layouts.SetItemData(index, reinterpret_cast<DWORD_PTR>(factory));
    widest = std::max(widest, m_layouts.GetStringWidth(factory->GetName()));
  }
  FitIconSpacingToLabel(m_layouts, widest);
  // The guard is lifted before the final selection. The notice this sends finds its factory
  // already stored and goes no further.
  m_filling = false;
  m_layouts.SetSelectedFactory(wizard, toSelect);
  m_layouts.Invalidate();
}

bool KcGraphWizard1::CanNextStep() { return m_layouts.GetSelectedFactory() != nullptr; }

// Posting lets the list box finish its own notification before the layouts and the wizard's pages
// are rebuilt.
void KcGraphWizard1::OnCategoryChanged() { PostMessage(graph_wizard_dlg::kFillCategory, IDC_GRWIZ_CATEGORIES, 0); }

LRESULT KcGraphWizard1::OnFillCategory(WPARAM, LPARAM) {
  const int selected = m_categories.GetCurSel();
  // With no row selected the charts are listed.
  FillLayouts(selected >= 0 ? static_cast<int>(m_categories.GetItemData(selected)) : 0);
  UpdateStepButtons(true);
  return 0;
}

void KcGraphWizard1::OnLayoutChanged(NMHDR* pNotify, LRESULT* pResult) {
  *pResult = 0;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNotify);
  // Acts just when a row goes from unselected to selected; changes of focus and the old row's
  // deselection pass by.
  if (m_filling || (change->uNewState & LVIS_SELECTED) == 0 || (change->uOldState & LVIS_SELECTED) != 0) return;
  const int selected = m_layouts.GetNextItem(-1, LVNI_SELECTED);
  auto* factory = selected >= 0 ? reinterpret_cast<KcShapeNodeFactory*>(m_layouts.GetItemData(selected)) : nullptr;
  if (factory == nullptr || factory == m_layouts.GetSelectedFactory()) return;
  // SetSelectedFactory sets the state of every row again, so its notices are muted here.
  m_filling = true;
  m_layouts.SetSelectedFactory(GetGraphWizard(), factory);
  m_filling = false;
  UpdateStepButtons(true);
}

void KcGraphWizard1::OnLayoutDoubleClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  // The sheet handles this like a click on Next, so its checks for leaving a page still apply, and
  // posting lets the double-click end first.
  if (CWnd* sheet = GetParent()) sheet->PostMessage(PSM_PRESSBUTTON, PSBTN_NEXT, 0);
}

// ---------------------------------------------------------------- step 2

BEGIN_MESSAGE_MAP(KcGraphWizard2, KcGraphWizardPpg)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_DATA_LINK_QUERIES, OnQueryChanged)
ON_NOTIFY(NM_DBLCLK, IDC_DATA_LINK_QUERIES, OnQueryDoubleClick)
ON_BN_CLICKED(IDC_DATA_LINK_LIST_VIEW, OnListView)
ON_BN_CLICKED(IDC_DATA_LINK_ICON_VIEW, OnIconView)
ON_BN_CLICKED(IDC_DATA_LINK_NEW, OnNewQuery)
END_MESSAGE_MAP()

KcGraphWizard2::KcGraphWizard2() : KcGraphWizardPpg(IDD_GRWIZ_STEP2, IDS_GRWIZ_STEP2) {}

void KcGraphWizard2::DoDataExchange(CDataExchange* pDX) {
  KcGraphWizardPpg::DoDataExchange(pDX);
  if (m_queries.GetSafeHwnd() == nullptr) DDX_Control(pDX, IDC_DATA_LINK_QUERIES, m_queries);
}

BOOL KcGraphWizard2::OnInitDialog() {
  KcGraphWizardPpg::OnInitDialog();
  SetUIFont(IDC_DATA_LINK_QUERIES);
  LoadViewButton(m_listButton, IDC_DATA_LINK_LIST_VIEW);
  LoadViewButton(m_iconButton, IDC_DATA_LINK_ICON_VIEW);
  if (m_toolTips.Create(this)) {
    m_toolTips.AddTool(&m_listButton, IDS_LIST_ICONS);
    m_toolTips.AddTool(&m_iconButton, IDS_LARGE_ICONS);
  }
  m_queries.UseQueryIcons();
  if (KcUtils::IsAppBiDiEnabled()) m_queries.ModifyStyleEx(0, WS_EX_LAYOUTRTL | WS_EX_RTLREADING | WS_EX_RIGHT);
  FillQueryList();
  // PrepareNextPage may have asked for a refill before this page had a window; the list is fresh
  // now, so OnSetActive need not fill it again.
  m_needsRefill = false;
  SelectCurrentQuery();
  ApplyViewMode();
  return TRUE;
}

// The control's window text picks the pictures: "IDB_LISTVIEW" takes the first table entry. It is
// read through the id because the button object is attached to the control by AutoLoad at the end.
// A missing control leaves the name empty, which matches no entry.
void KcGraphWizard2::LoadViewButton(CBitmapButton& button, UINT id) {
  CString name;
  if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->GetWindowText(name);
  for (const auto& pictures : graph_wizard_dlg::kViewButtonPictures) {
    if (name != pictures.name) continue;
    button.LoadBitmaps(pictures.up, pictures.down);
    break;
  }
  button.AutoLoad(id, this);
}

BOOL KcGraphWizard2::PreTranslateMessage(MSG* pMsg) {
  // A tool tip control learns of the mouse through relayed messages, so without this no tip would
  // appear.
  if (m_toolTips.GetSafeHwnd() != nullptr && pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST)
    m_toolTips.RelayEvent(pMsg);
  return KcGraphWizardPpg::PreTranslateMessage(pMsg);
}

// Rebuilds the rows from the document's queries, with OnQueryChanged muted so that the wizard's
// chosen query stays as it was. Without a document the list ends empty.
void KcGraphWizard2::FillQueryList() {
  m_selecting = true;
  m_queries.DeleteAllItems();
  KcGraphWizard* wizard = GetGraphWizard();
  KcProjectDoc* document = wizard != nullptr ? wizard->GetDocument() : nullptr;
  if (document != nullptr) {
    KcQueryDLP* queries = document->GetQueries();
    for (POSITION position = queries->GetHeadPosition(); position != nullptr;)
      m_queries.InsertQueryItem(m_queries.GetItemCount(), queries->GetNext(position));
  }
  m_selecting = false;
}

BOOL KcGraphWizard2::OnSetActive() {
  if (m_needsRefill) {
    FillQueryList();
    m_needsRefill = false;
  }
  KcGraphWizard* wizard = GetGraphWizard();
  KcQuery* query = wizard != nullptr ? wizard->GetQuery() : nullptr;
  m_selecting = true;
  for (int i = 0; i < m_queries.GetItemCount(); ++i) {
    const bool chosen = query != nullptr && reinterpret_cast<KcQuery*>(m_queries.GetItemData(i)) == query;
    m_queries.SetItemState(i, chosen ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED | LVIS_FOCUSED);
  }
  m_selecting = false;
  // With no query chosen, or one whose row is gone, no row is selected at this point, and
  // SelectCurrentQuery falls back on the first. An empty list sets the wizard's query to null.
  if (query == nullptr || m_queries.GetNextItem(-1, LVNI_SELECTED) < 0) SelectCurrentQuery();
  m_queries.SetFocus();
  return KcGraphWizardPpg::OnSetActive();
}

// Picks the buttons from the page's place, counted from 0. At step 1 of 2 steps, 1 + 1 reaches the
// count and Finish is offered; at step 1 of 4 it is Next. An empty query list offers neither. With
// bCheckPage false the page counts as complete without asking CanNextStep.
void KcGraphWizard2::UpdateStepButtons(bool bCheckPage) {
  KcGraphWizard* wizard = GetGraphWizard();
  if (wizard == nullptr) return;
  const int step = wizard->GetStepNumber(this);
  DWORD flags = step != 0 && m_mayGoBack ? PSWIZB_BACK : 0;
  if (m_queries.GetSafeHwnd() != nullptr && m_queries.GetItemCount() > 0) {
    const bool complete = !bCheckPage || CanNextStep();
    if (step + 1 >= wizard->GetStepCount())
      flags |= complete ? PSWIZB_FINISH : PSWIZB_DISABLEDFINISH;
    else if (complete)
      flags |= PSWIZB_NEXT;
  }
  // Posted, so the buttons are set after a page change still under way has ended.
  wizard->PostMessage(PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(flags));
}

bool KcGraphWizard2::CanNextStep() {
  return m_queries.GetSafeHwnd() != nullptr && m_queries.GetNextItem(-1, LVNI_SELECTED) >= 0;
}

// Makes the selected row the wizard's query, taking row 0 when none is selected. It answers false
// when there is no wizard or the list is empty; the latter also clears the wizard's query.
bool KcGraphWizard2::SelectCurrentQuery() {
  KcGraphWizard* wizard = GetGraphWizard();
  if (wizard == nullptr) return false;
  int selected = m_queries.GetNextItem(-1, LVNI_SELECTED);
  if (selected < 0) {
    if (m_queries.GetItemCount() == 0) {
      wizard->SetQuery(nullptr);
      return false;
    }
    selected = 0;
  }
  wizard->SetQuery(reinterpret_cast<KcQuery*>(m_queries.GetItemData(selected)));
  // Selecting a row sends a notice, and without the flag OnQueryChanged would call straight back
  // into this method.
  m_selecting = true;
  m_queries.SetItemState(selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_selecting = false;
  UpdateStepButtons(false);
  return true;
}

void KcGraphWizard2::OnQueryChanged(NMHDR* pNotify, LRESULT* pResult) {
  *pResult = 0;
  // Only an item that became selected chooses (the old one's deselection
  // comes first).
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNotify);
  if (m_selecting || (change->uNewState & LVIS_SELECTED) == 0 || (change->uOldState & LVIS_SELECTED) != 0) return;
  SelectCurrentQuery();
}

void KcGraphWizard2::OnQueryDoubleClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  KcGraphWizard* wizard = GetGraphWizard();
  if (wizard == nullptr) return;
  // While a step follows, a double-click acts as Next; on the last step it finishes the wizard.
  if (wizard->GetStepNumber(this) + 1 < wizard->GetStepCount()) {
    wizard->PostMessage(PSM_PRESSBUTTON, PSBTN_NEXT, 0);
    return;
  }
  // The dialog is ended directly here, so the page's own finish check has to run first. A refusal
  // keeps the dialog open and sets the query from the selected row again.
  if (OnWizardFinish())
    wizard->EndDialog(ID_WIZFINISH);
  else
    SelectCurrentQuery();
}

void KcGraphWizard2::ApplyViewMode() { m_queries.ShowIcons(graph_wizard_dlg::g_largeIcons); }

void KcGraphWizard2::OnListView() {
  graph_wizard_dlg::g_largeIcons = false;
  ApplyViewMode();
}

void KcGraphWizard2::OnIconView() {
  graph_wizard_dlg::g_largeIcons = true;
  ApplyViewMode();
}

void KcGraphWizard2::OnNewQuery() {
  KcGraphWizard* wizard = GetGraphWizard();
  KcProjectDoc* document = wizard != nullptr ? wizard->GetDocument() : nullptr;
  if (document == nullptr) return;
  KcQuery* query = document->InsertQuery(CString(), nullptr, KcInsertQueryCmd::AskMethod, false);
  // Without a new query the former choice and the list stay untouched.
  if (query == nullptr) return;
  wizard->SetQuery(query);
  m_selecting = true;
  // SelectCurrentQuery takes the first selected row, so the others are deselected before the new
  // query goes in at row 0 with the selection.
  for (int i = 0; i < m_queries.GetItemCount(); ++i) m_queries.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
  const int index = m_queries.InsertQueryItem(0, query);
  if (index >= 0) m_queries.SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_selecting = false;
  // Also refreshes the buttons: the first query in an empty list is what makes Next or Finish
  // available.
  SelectCurrentQuery();
}
