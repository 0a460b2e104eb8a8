/*
 * Keeps the wizard's pages in step with the answers given and turns what they hold into a query
 * model. The constructor sets up the basic sequence, and PrepareNextPage inserts or deletes pages
 * after the one it is given. The page list and the property sheet hold the same pages in the same
 * order, so pages are added and removed through the helpers that update both. The other pages ask
 * what was chosen so far through walks of that list, which can stop at a given page.
 * ConstructQueryModel makes the last walk and fills the model, which GetReleaseModel hands over.
 */
#include "querywiz/query_wizard.h"

#include <new>

#include "datapak/query_utilities.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/multi_string.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/module_state.h"
#include "platform/gdi/gdi.h"
#include "platform/user/bitmap_resources.h"
#include "platform/user/message_box.h"
#include "querywiz/advanced_pages.h"
#include "querywiz/query_wizard_pages.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/winext_services.h"
#include "workbook/workbook.h"
#include "workbook/workbook_table.h"

// Serves as the sort type of a column without sorting; ConstructQueryModel makes no sort for a
// column that carries it.
const char* const KcQWColumnInfo::kNotSorted = "(not sorted)";

// ------------------------------------------------------------------ page

BOOL KcQueryWizardPpg::OnSetActive() {
  // The title bar names the wizard and the step.
  if (KcDynWizardDlg* wizard = GetWizardDlg(); wizard != nullptr && wizard->GetSafeHwnd() != nullptr)
    wizard->SetWindowText(m_strCaption);
  return KcDynWizardPpg::OnSetActive();
}

// A control that does not exist gives an empty string. The buffer has one character more than the
// text for the terminating null.
CString KcQueryWizardPpg::GetItemText(int id) const {
  CString text;
  if (HWND control = ::GetDlgItem(m_hWnd, id)) {
    const int length = ::GetWindowTextLength(control);
    ::GetWindowText(control, text.GetBuffer(length + 1), length + 1);
    text.ReleaseBuffer(length);
  }
  return text;
}

int KcQueryWizardPpg::Say(const CString& text, UINT style) const {
  // Owned by the wizard, which the box disables while it is up.
  KcQueryWizardDlg* wizard = GetQueryWizardDlg();
  return KcUtils::KorMessageBox(wizard != nullptr && wizard->GetSafeHwnd() != nullptr ? wizard : nullptr, text,
                                AfxGetAppName(), static_cast<int>(style));
}

// The notification the page posted itself (lParam 0; the expression
// editor's accept and cancel questions carry 1 or 2).
constexpr UINT kSettledChange = WM_USER + 0x1000;

// Posting lets the control finish its own change before OnSettledChange reads it. Nothing is
// posted while the page has no window.
void KcQueryWizardPpg::PostSettledChange(int id) {
  if (GetSafeHwnd() != nullptr) PostMessage(kSettledChange, static_cast<WPARAM>(id), 0);
}

LRESULT KcQueryWizardPpg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kSettledChange && lParam == 0) {
    OnSettledChange(static_cast<int>(wParam));
    return 0;
  }
  // The same message number with another lParam goes on to the base class, so the expression
  // editor's questions still reach their handler.
  return KcDynWizardPpg::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------- wizard

KcQueryWizardDlg::KcQueryWizardDlg(KcQueryExprCatalogInfo* catalog, KcQueryContainer* container,
                                   const CString& queryName, bool advanced, bool keywordSensitive,
                                   const char* caption, CWnd* parent, UINT firstPage)
    : KcDynWizardDlg(IDS_QW_TITLE, parent, firstPage),
      m_initialQueryName(queryName),
      m_advanced(advanced),
      m_keywordSensitive(keywordSensitive),
      m_catalog(catalog),
      m_container(container) {
  // Without a catalogue the workbook stays null, and DoModal then returns IDCANCEL.
  if (catalog != nullptr) m_workbook = catalog->GetWorkbook();
  m_model = new KcQueryModel;
  m_model->SetQueryName(queryName);
  try {
    m_caption = caption != nullptr && *caption != '\0' ? CString(caption) : KcQWLoadString(IDS_QW_TITLE);
    // The simple wizard starts with three pages: tables, summary question and output. The advanced
    // one has five, with the questions for more tables and for a filter after the first. The
    // remaining page types appear only when PrepareNextPage meets a yes.
    AddWizardPage(new KcQueryWizardStep1Ppg);
    if (advanced) {
      AddWizardPage(new KcQueryWizardStep2Ppg);
      AddWizardPage(new KcQueryWizardStep5Ppg);
    }
    AddWizardPage(new KcQueryWizardStep7Ppg);
    AddWizardPage(new KcQueryWizardStep9Ppg);
    // Allocated last, so it stays null when a page could not be made; this is why the other
    // methods test it.
    m_params = new KcQueryParamDLP;
  } catch (CMemoryException* exception) {
    exception->Delete();
    OnConstructionOutOfMemory();
  } catch (const std::bad_alloc&) {
    OnConstructionOutOfMemory();
  }
  SetWizardMode();
  if (catalog != nullptr) {
    // These lists are read once here and kept for the life of the wizard; the destructor deletes
    // their strings.
    catalog->GetTableNames(&m_tableNames);
    catalog->GetDataTypes(&m_dataTypes);
    catalog->GetFunctionSignatures(&m_functionSignatures);
    catalog->GetBooleanFunctionSignatures(&m_booleanSignatures);
    catalog->GetAggregateNames(&m_aggregateNames);
  }
}

// A wizard without its pages: DoModal refuses to run it.
void KcQueryWizardDlg::OnConstructionOutOfMemory() {
  while (!m_pPages->IsEmpty()) {
    KcDynWizardPpg* page = m_pPages->RemoveHead();
    // AddWizardPage puts a page in the list before it puts it in the sheet, so a page may be known
    // to the list alone. The sheet lets go of its pages before they are deleted.
    if (GetPageIndex(page) >= 0) RemovePage(page);
    delete page;
  }
  m_outOfMemory = true;
  OutOfMemory();
}

KcQueryWizardDlg::~KcQueryWizardDlg() {
  // The base sheet deletes the pages of the list.
  if (m_params != nullptr) {
    while (!m_params->IsEmpty()) delete m_params->RemoveHead();
    delete m_params;
  }
  // Null once GetReleaseModel has handed the model over, and then this does nothing.
  delete m_model;
  KcQWDeleteStrings(m_tableNames);
  KcQWDeleteStrings(m_dataTypes);
  KcQWDeleteStrings(m_functionSignatures);
  KcQWDeleteStrings(m_booleanSignatures);
  KcQWDeleteStrings(m_aggregateNames);
}

INT_PTR KcQueryWizardDlg::DoModal() {
  // The table pages read the workbook's tables: no workbook, no wizard.
  if (m_outOfMemory || m_workbook == nullptr || GetStepCount() == 0) return IDCANCEL;
  return KcDynWizardDlg::DoModal();
}

// The caller owns the returned model and must delete it. A second call returns null until
// SetQueryName or ConstructQueryModel has made a new model.
KcQueryModel* KcQueryWizardDlg::GetReleaseModel() {
  KcQueryModel* model = m_model;
  m_model = nullptr;
  return model;
}

void KcQueryWizardDlg::SetQueryName(const CString& name) {
  if (m_model == nullptr) m_model = new KcQueryModel;
  m_model->SetQueryName(name);
}

bool KcQueryWizardDlg::GetQueryName(CString& name) const {
  if (m_model == nullptr) return false;
  name = m_model->GetQueryName();
  return true;
}

void KcQueryWizardDlg::GetQueryParamList(KcQueryParamDLP* params) const {
  if (params != nullptr && m_params != nullptr) params->CopyParams(m_params);
}

void KcQueryWizardDlg::SetQueryParamList(const KcQueryParamDLP* params) {
  if (m_params == nullptr) return;
  while (!m_params->IsEmpty()) delete m_params->RemoveHead();
  m_params->CopyParams(params);
}

// ------------------------------------------------------------ name checks

bool KcQueryWizardDlg::IsValidQueryName(const CString& name, CString* error) const {
  if (m_container == nullptr) return true;
  return m_container->IsValidQueryName(name, error) && m_container->IsUniqueQueryName(name, error);
}

bool KcQueryWizardDlg::IsValidToken(const CString& name, CString* error) const {
  return m_container == nullptr || m_container->IsValidToken(name, error);
}

// Parameters must not share a name with a chosen table or one of its columns. IsValidFieldAlias
// keeps the opposite side, refusing an alias that is already a parameter.
bool KcQueryWizardDlg::IsValidParamName(const CString& name, CString* error) const {
  if (IsReferencedTableName(name)) return KcQWRefuseName(IDS_QW_PARAM_IS_TABLE, name, error);
  if (IsReferencedFieldName(name)) return KcQWRefuseName(IDS_QW_PARAM_IS_FIELD, name, error);
  return true;
}

bool KcQueryWizardDlg::IsValidFieldAlias(const CString& name, CString* error) const {
  if (m_params != nullptr && m_params->GetParameter(name) != nullptr) return KcQWRefuseName(IDS_QW_ALIAS_IS_PARAM, name, error);
  return true;
}

bool KcQueryWizardDlg::IsReferencedTableName(const CString& name) const {
  TPtrList<KcQueryModelTable> tables;
  GetSelectedTableList(&tables, nullptr, false);
  bool found = false;
  // The list holds copies made for this call, so the loop runs to its end even after a match in
  // order to delete each of them.
  while (!tables.IsEmpty()) {
    KcQueryModelTable* table = tables.RemoveHead();
    found = found || table->GetName().CompareNoCase(name) == 0 || table->GetAlias().CompareNoCase(name) == 0;
    delete table;
  }
  return found;
}

// Looks at all columns the workbook lists for the chosen tables, not only those picked for the
// query. If the workbook offers no catalogue, no name counts as a field.
bool KcQueryWizardDlg::IsReferencedFieldName(const CString& name) const {
  auto* catalog = dynamic_cast<KcWorkbookCatalog*>(m_workbook);
  if (catalog == nullptr) return false;
  TPtrList<KcQueryModelTable> tables;
  GetSelectedTableList(&tables, nullptr, false);
  bool found = false;
  while (!tables.IsEmpty()) {
    KcQueryModelTable* table = tables.RemoveHead();
    if (KcWorkbookTable* workbookTable = catalog->GetTables()->FindTable(table->GetOwner(), table->GetName()))
      found = found || workbookTable->FindColumn(name) != nullptr;
    delete table;
  }
  return found;
}

void KcQueryWizardDlg::OutOfMemory() const {
  CString text;
  text.LoadString(IDS_INSUFFICIENT_MEMORY_CLOSE);
  KcUtils::KorMessageBox(GetSafeHwnd() != nullptr ? const_cast<KcQueryWizardDlg*>(this) : nullptr, text,
                         AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
}

// ------------------------------------------------- what the pages hold

void KcQueryWizardDlg::GetSelectedTableList(TPtrList<KcQueryModelTable>* tables, const KcDynWizardPpg* limit,
                                            bool inclusive) const {
  // Tables are appended in page order as new objects that the caller must delete. A null limit
  // matches no page, so the whole list is walked. With pages A, B, C and limit B, the walk covers
  // A, or A and B when inclusive.
  for (POSITION position = m_pPages->GetHeadPosition(); position != nullptr;) {
    KcDynWizardPpg* page = m_pPages->GetNext(position);
    if (page == limit && !inclusive) break;
    // The cast also accepts pages of classes derived from the first step, so such pages give their
    // table too.
    if (auto* first = dynamic_cast<KcQueryWizardStep1Ppg*>(page)) {
      auto* table = new KcQueryModelTable;
      first->GetTableModel(*table);
      tables->AddTail(table);
    }
    if (page == limit) break;
  }
}

void KcQueryWizardDlg::GetSelectedFields(KcStringDLP* fields, const KcDynWizardPpg* limit, bool inclusive) const {
  // The walk ends at a summary question answered no. A summary page may still follow it from an
  // earlier yes, until PrepareNextPage removes it, and its calculations must not count.
  for (POSITION position = m_pPages->GetHeadPosition(); position != nullptr;) {
    KcDynWizardPpg* page = m_pPages->GetNext(position);
    if (auto* question = dynamic_cast<KcQueryWizardStep7Ppg*>(page); question != nullptr && !question->GetAnswer())
      break;
    if (page == limit && !inclusive) break;
    if (auto* first = dynamic_cast<KcQueryWizardStep1Ppg*>(page)) fields->Append(&first->GetChosenFields());
    if (auto* summary = dynamic_cast<KcQueryWizardStep8Ppg*>(page))
      ReplaceReferencedFields(fields, summary->GetAggregateList());
    if (page == limit) break;
  }
}

void KcQueryWizardDlg::ReplaceReferencedFields(KcStringDLP* fields,
                                               const TPtrList<KcQueryModelAggregate>& aggregates) const {
  // Each field used as an argument gives way to its calculation, added at the end. Region, Amount
  // with SUM(Amount) becomes Region, SUM(Amount). The calculations wait in their own list so that
  // a later aggregate cannot mistake one for a field, and two calculations on Amount are both kept
  // although the first already removed the field.
  KcStringDLP calculations;
  for (POSITION position = aggregates.GetHeadPosition(); position != nullptr;) {
    const KcQueryModelAggregate* aggregate = aggregates.GetNext(position);
    calculations.AddTail(new CString(aggregate->GetAggregateWithArgument()));
    for (POSITION field = fields->GetHeadPosition(); field != nullptr;) {
      // GetNext moves the position on, so the current one is saved for RemoveAt.
      const POSITION at = field;
      CString* text = fields->GetNext(field);
      if (*text == aggregate->GetArgExpr()) {
        fields->RemoveAt(at);
        delete text;
      }
    }
  }
  while (!calculations.IsEmpty()) fields->AddTail(calculations.RemoveHead());
}

CString KcQueryWizardDlg::ConcatenateColumnAndTableAlias(const CString& alias, const CString& column,
                                                         bool rowTypeChild) const {
  return KcQueryUtilities::ConcatenateColumnAndTableAlias(alias, column, rowTypeChild, m_keywordSensitive,
                                                         GetNameRule());
}

CString KcQueryWizardDlg::ConcatenateTableAliasAndOwner(const CString& owner, const CString& table) const {
  return KcQueryUtilities::ConcatenateTableAliasAndOwner(owner, table, m_keywordSensitive, GetNameRule());
}

// A workbook that is not a KcWorkbook, or none at all, gets the naming rule of the generic
// database type.
int KcQueryWizardDlg::GetNameRule() const {
  auto* workbook = dynamic_cast<KcWorkbook*>(m_workbook);
  return GetDefaultNameRule(workbook != nullptr ? workbook->GetDBMSType() : GENERIC);
}

void KcQueryWizardDlg::DelimitName(CString& name) const {
  KcQueryUtilities::GetDelimitedDbmsIdentifier(name, m_keywordSensitive, GetNameRule());
}

// -------------------------------------------------------- model construction

bool KcQueryWizardDlg::ConstructQueryModel() {
  // The output page asks, and it is the last page.
  auto* output = dynamic_cast<KcQueryWizardStep9Ppg*>(m_pPages->GetTail());
  if (output == nullptr) return false;
  if (m_model != nullptr)
    m_model->Clear();
  else
    m_model = new KcQueryModel;
  m_model->SetQueryName(output->GetQueryName());
  for (POSITION position = m_params != nullptr ? m_params->GetHeadPosition() : nullptr; position != nullptr;)
    m_model->AddParameter(m_params->GetNext(position));
  for (POSITION position = m_pPages->GetHeadPosition(); position != nullptr;) {
    KcDynWizardPpg* page = m_pPages->GetNext(position);
    // Past a no, the aggregates of a remaining summary page are left out, as in GetSelectedFields.
    if (auto* question = dynamic_cast<KcQueryWizardStep7Ppg*>(page); question != nullptr && !question->GetAnswer())
      break;
    if (auto* summary = dynamic_cast<KcQueryWizardStep8Ppg*>(page)) {
      const TPtrList<KcQueryModelAggregate>& aggregates = summary->GetAggregateList();
      for (POSITION at = aggregates.GetHeadPosition(); at != nullptr;) m_model->AddAggregate(aggregates.GetNext(at));
    }
  }
  KcQWColumnInfoList& columns = output->GetColumns();
  for (POSITION position = columns.GetHeadPosition(); position != nullptr;) {
    const KcQWColumnInfo* column = columns.GetNext(position);
    // Matched by text: a column whose expression is "SUM(Amount)" gets the aggregate that reads
    // the same, while a plain column gets null and is not marked as an aggregate.
    KcQueryModelAggregate* aggregate = GetCorrespondingAggregateModel(column->GetFieldExpr());
    auto* entry = new KcQueryModelColumnInfo(column->GetFieldExpr(), column->GetAlias(), aggregate, nullptr, true);
    entry->SetAggregate(aggregate != nullptr);
    m_model->AppendColumn(entry);
  }
  TPtrList<KcQueryModelTable> tables;
  // The output page is the limit and is excluded. The tables are temporary objects, deleted here
  // once each has been passed to the model.
  GetSelectedTableList(&tables, output, false);
  while (!tables.IsEmpty()) {
    KcQueryModelTable* table = tables.RemoveHead();
    m_model->AddTable(table);
    delete table;
  }
  for (POSITION position = m_pPages->GetHeadPosition(); position != nullptr;) {
    KcDynWizardPpg* page = m_pPages->GetNext(position);
    if (auto* relationship = dynamic_cast<KcQueryWizardStep4Ppg*>(page)) {
      TPtrList<KcQueryModelJoinConstraint> joins;
      const bool copied = relationship->GetJoinConstraints(&joins);
      // The joins are deleted even when GetJoinConstraints failed, so the failure is reported only
      // after this loop.
      while (!joins.IsEmpty()) {
        KcQueryModelJoinConstraint* join = joins.RemoveHead();
        if (copied) m_model->AddJoinConstraint(join);
        delete join;
      }
      if (!copied) return false;
    }
    // Relationship pages stand before the filter question, so stopping at a no loses no join; it
    // only skips the text of a filter page from an earlier yes.
    if (auto* question = dynamic_cast<KcQueryWizardStep5Ppg*>(page); question != nullptr && !question->GetAnswer())
      break;
    if (auto* filter = dynamic_cast<KcQueryWizardStep6Ppg*>(page)) {
      CString text;
      filter->GetFilterText(text);
      m_model->SetRowFilterConstraint(text);
    }
  }
  // The query groups as soon as it has at least one aggregate.
  m_model->SetGroupingFlag(!m_model->GetAggregateList().IsEmpty());
  for (POSITION position = columns.GetHeadPosition(); position != nullptr;) {
    const KcQWColumnInfo* column = columns.GetNext(position);
    if (column->GetSortType() == KcQWColumnInfo::kNotSorted) continue;
    // A sorted column needs a key; a negative one means none was given, and the construction
    // fails.
    if (column->GetSortKey() < 0) return false;
    KcQueryModelColumnInfo* entry = GetCorrespondingColumnInfoModel(column);
    // The page counts sort keys from 0 and the model from 1, so key 0 becomes 1.
    auto* sort = new KcQueryModelSort(entry, column->GetSortType(), column->GetSortKey() + 1);
    // A sort the model refuses (two columns with one key) is not left
    // pointed at by its column: the construction fails and nothing leaks.
    if (!m_model->AppendSortModel(sort)) {
      delete sort;
      return false;
    }
    if (entry != nullptr) entry->SetSortModel(sort);
  }
  return true;
}

// Searches the model, so it finds aggregates only after ConstructQueryModel has added them. The
// text must agree exactly, case included.
KcQueryModelAggregate* KcQueryWizardDlg::GetCorrespondingAggregateModel(const CString& text) const {
  if (m_model == nullptr) return nullptr;
  const KcQueryModelAggregateList& aggregates = m_model->GetAggregateList();
  for (POSITION position = aggregates.GetHeadPosition(); position != nullptr;) {
    KcQueryModelAggregate* aggregate = aggregates.GetNext(position);
    if (aggregate->GetAggregateWithArgument() == text) return aggregate;
  }
  return nullptr;
}

// Expression and alias must both agree. A column chosen twice under two aliases thus gets each
// sort on its own entry.
KcQueryModelColumnInfo* KcQueryWizardDlg::GetCorrespondingColumnInfoModel(const KcQWColumnInfo* column) const {
  if (m_model == nullptr || column == nullptr) return nullptr;
  const KcQueryModelColumnList& entries = m_model->GetColumnList();
  for (POSITION position = entries.GetHeadPosition(); position != nullptr;) {
    KcQueryModelColumnInfo* entry = entries.GetNext(position);
    if (entry->GetFieldExpr() == column->GetFieldExpr() && entry->GetAlias() == column->GetAlias()) return entry;
  }
  return nullptr;
}

// Searches the summary pages rather than the model, so it answers while the wizard is still being
// filled in. The result is the page's own aggregate, which the caller must not delete. A summary
// question answered no gives null even if a summary page still follows.
KcQueryModelAggregate* KcQueryWizardDlg::GetAggregateCalculation(const CString& text) const {
  for (POSITION position = m_pPages->GetHeadPosition(); position != nullptr;) {
    KcDynWizardPpg* page = m_pPages->GetNext(position);
    if (auto* question = dynamic_cast<KcQueryWizardStep7Ppg*>(page); question != nullptr && !question->GetAnswer())
      return nullptr;
    if (auto* summary = dynamic_cast<KcQueryWizardStep8Ppg*>(page)) {
      const TPtrList<KcQueryModelAggregate>& aggregates = summary->GetAggregateList();
      for (POSITION at = aggregates.GetHeadPosition(); at != nullptr;) {
        KcQueryModelAggregate* aggregate = aggregates.GetNext(at);
        if (aggregate->GetAggregateWithArgument() == text) return aggregate;
      }
    }
  }
  return nullptr;
}

// ------------------------------------------------------------ page order

KcQueryWizardPpg* KcQueryWizardDlg::CreatePage(int stepType) {
  switch (stepType) {
    case KcQueryWizardPpg::TablesAndColumns: return new KcQueryWizardStep1Ppg;
    case KcQueryWizardPpg::MoreTables: return new KcQueryWizardStep2Ppg;
    case KcQueryWizardPpg::NextTable: return new KcQueryWizardStep3Ppg;
    case KcQueryWizardPpg::Relationship: return new KcQueryWizardStep4Ppg;
    case KcQueryWizardPpg::FilterQuestion: return new KcQueryWizardStep5Ppg;
    case KcQueryWizardPpg::Filter: return new KcQueryWizardStep6Ppg;
    case KcQueryWizardPpg::SummaryQuestion: return new KcQueryWizardStep7Ppg;
    case KcQueryWizardPpg::Summary: return new KcQueryWizardStep8Ppg;
    case KcQueryWizardPpg::Output: return new KcQueryWizardStep9Ppg;
    default: return nullptr;
  }
}

// Null means that no query page follows; PrepareNextPage and SetNextWizardPage take it as the end
// of the sequence.
KcQueryWizardPpg* KcQueryWizardDlg::NextPageOf(const KcDynWizardPpg* page) const {
  return dynamic_cast<KcQueryWizardPpg*>(GetPage(GetStepNumber(page) + 1));
}

void KcQueryWizardDlg::SetBitmapAndCaption(KcQueryWizardPpg* page) {
  page->SetQueryWizardDlg(this);
  LPCTSTR resource = MAKEINTRESOURCE(m_advanced ? IDB_QW_ADVANCED : IDB_QW_SIMPLE);
  HBITMAP bitmap = ::LoadBitmap(AfxFindResourceHandle(resource, RT_BITMAP), resource);
  if (bitmap != nullptr) page->SetBitmap(bitmap);
  const KcMultiString captions(KcQWLoadString(IDS_QW_STEP_CAPTIONS));
  // The step type is the index into the caption strings, so their order must follow the step
  // types. A type beyond the last string gets only the wizard's caption and the dash.
  const int step = page->GetStepType();
  page->SetCaption(m_caption + " - " + (step < captions.GetSize() ? captions.GetAt(step) : CString()));
}

void KcQueryWizardDlg::AddWizardPage(KcQueryWizardPpg* page) {
  if (page == nullptr) AfxThrowMemoryException();
  SetBitmapAndCaption(page);
  m_pPages->AddTail(page);
  AddPage(page);
}

// A null or unlisted `before` makes this an append. The list is changed first, then the sheet is
// brought into the same order.
void KcQueryWizardDlg::InsertWizardPage(KcQueryWizardPpg* page, KcQueryWizardPpg* before) {
  if (before == nullptr) return AddWizardPage(page);
  if (page == nullptr) AfxThrowMemoryException();
  SetBitmapAndCaption(page);
  POSITION at = m_pPages->Find(before);
  if (at == nullptr) {
    m_pPages->AddTail(page);
    AddPage(page);
    return;
  }
  m_pPages->InsertBefore(at, page);
  // The sheet follows the list: the pages from `before` on go and come back
  // after the new one.
  TPtrList<KcDynWizardPpg> moved;
  // Example: the sheet holds A, C, D and B goes before C. C and D leave the sheet, then B, C and D
  // are added, giving A, B, C, D. The pages themselves live on and keep their entries.
  for (POSITION position = m_pPages->Find(before); position != nullptr;) {
    KcDynWizardPpg* later = m_pPages->GetNext(position);
    if (GetPageIndex(later) >= 0) RemovePage(later);
    moved.AddTail(later);
  }
  AddPage(page);
  while (!moved.IsEmpty()) AddPage(moved.RemoveHead());
}

// Deletes the page, so no pointer to it may be used afterwards. A page that is not in the list is
// left alone.
void KcQueryWizardDlg::RemoveWizardPage(KcQueryWizardPpg* page) {
  POSITION at = m_pPages->Find(page);
  if (at == nullptr) return;
  m_pPages->RemoveAt(at);
  if (GetPageIndex(page) >= 0) RemovePage(page);
  delete page;
}

// Deletes the pages after this one until the wanted type comes next. With filter question, filter,
// summary question, output and a no to the filter, only the filter page goes; the later pages keep
// their entries. If the type does not occur at all, everything after this page is deleted and a
// new page is appended.
void KcQueryWizardDlg::SetNextWizardPage(KcQueryWizardPpg* page, int stepType) {
  KcQueryWizardPpg* next = NextPageOf(page);
  if (next != nullptr && next->GetStepType() == stepType) return;
  while ((next = NextPageOf(page)) != nullptr) {
    if (next->GetStepType() == stepType) return;
    RemoveWizardPage(next);
  }
  AddWizardPage(CreatePage(stepType));
}

// Makes the pages after the given one fit its answer. Pages that already fit are kept, so going
// back and forward without changing an answer loses no entries.
bool KcQueryWizardDlg::PrepareNextPage(KcDynWizardPpg* dynPage) {
  auto* page = dynamic_cast<KcQueryWizardPpg*>(dynPage);
  if (page == nullptr) return true;
  try {
    KcQueryWizardPpg* next = NextPageOf(page);
    const auto* question = dynamic_cast<KcQueryWizardQuestionPpg*>(page);
    const bool yes = question != nullptr && question->GetAnswer();
    switch (page->GetStepType()) {
      case KcQueryWizardPpg::TablesAndColumns:
        SetNextWizardPage(page, m_advanced ? KcQueryWizardPpg::MoreTables : KcQueryWizardPpg::SummaryQuestion);
        break;
      case KcQueryWizardPpg::MoreTables:
        // Each yes adds a next table, its relationship and the question
        // again.
        if (!yes) {
          // After an earlier yes this deletes the added table, relationship and question pages,
          // together with what was entered there.
          SetNextWizardPage(page, KcQueryWizardPpg::FilterQuestion);
        } else if (next == nullptr || next->GetStepType() != KcQueryWizardPpg::NextTable) {
          // Each page goes in before the same `next`, so they end up in the order of these calls.
          // Steps 1, 2, 5, 7, 9 become 1, 2, 3, 4, 2, 5, 7, 9, and the second step 2 can ask
          // again.
          InsertWizardPage(new KcQueryWizardStep3Ppg, next);
          InsertWizardPage(new KcQueryWizardStep4Ppg, next);
          InsertWizardPage(new KcQueryWizardStep2Ppg, next);
        }
        break;
      case KcQueryWizardPpg::NextTable:
        SetNextWizardPage(page, KcQueryWizardPpg::Relationship);
        break;
      case KcQueryWizardPpg::Relationship:
        SetNextWizardPage(page, KcQueryWizardPpg::MoreTables);
        break;
      case KcQueryWizardPpg::FilterQuestion:
        if (!yes) {
          SetNextWizardPage(page, KcQueryWizardPpg::SummaryQuestion);
        } else if (next == nullptr || next->GetStepType() != KcQueryWizardPpg::Filter) {
          auto* filter = new KcQueryWizardStep6Ppg;
          InsertWizardPage(filter, next);
          // Called on the new filter page, not on the question, so that it checks what follows the
          // filter and leaves the filter in place.
          SetNextWizardPage(filter, KcQueryWizardPpg::SummaryQuestion);
        }
        break;
      case KcQueryWizardPpg::Filter:
        SetNextWizardPage(page, KcQueryWizardPpg::SummaryQuestion);
        break;
      case KcQueryWizardPpg::SummaryQuestion:
        if (yes) {
          // An existing summary page is kept with its calculations; only a missing one is
          // inserted, ahead of the output page.
          if (next == nullptr || next->GetStepType() != KcQueryWizardPpg::Summary) {
            auto* summary = new KcQueryWizardStep8Ppg;
            InsertWizardPage(summary, next);
            SetNextWizardPage(summary, KcQueryWizardPpg::Output);
          }
        } else {
          SetNextWizardPage(page, KcQueryWizardPpg::Output);
        }
        break;
      case KcQueryWizardPpg::Summary:
        SetNextWizardPage(page, KcQueryWizardPpg::Output);
        break;
      default:
        break;
    }
  } catch (CMemoryException* exception) {
    exception->Delete();
    OutOfMemory();
    // False tells the caller that the next page could not be prepared; the user has already seen
    // the message.
    return false;
  }
  return true;
}

// ------------------------------------------------------------- catalogue

bool KcQueryWizardDlg::CopyList(const KcStringDLP& from, KcStringDLP* to) {
  if (to != nullptr) to->Append(&from);
  return true;
}

// This and the queries below ask the catalogue on each call instead of using the lists read by the
// constructor. Without a catalogue they return false and leave their output arguments untouched.
bool KcQueryWizardDlg::GetTableNames(KcStringDLP* list) {
  return m_catalog != nullptr && m_catalog->GetTableNames(list);
}
bool KcQueryWizardDlg::GetColumnNames(const CString& table, KcStringDLP* list) {
  return m_catalog != nullptr && m_catalog->GetColumnNames(table, list);
}
bool KcQueryWizardDlg::GetColumnNamesEx(const CString& table, KcStringDLP* list) {
  return m_catalog != nullptr && m_catalog->GetColumnNamesEx(table, list);
}
bool KcQueryWizardDlg::GetTableType(const CString& table, CString& type) {
  return m_catalog != nullptr && m_catalog->GetTableType(table, type);
}
bool KcQueryWizardDlg::GetFunctionType(const CString& function, CString& type) {
  return m_catalog != nullptr && m_catalog->GetFunctionType(function, type);
}
bool KcQueryWizardDlg::GetColumnDataType(const CString& table, const CString& column, CString& type, bool* found) {
  return m_catalog != nullptr && m_catalog->GetColumnDataType(table, column, type, found);
}
bool KcQueryWizardDlg::GetBooleanOperators(KcStringDLP* list) {
  return m_catalog != nullptr && m_catalog->GetBooleanOperators(list);
}
// Has no result to report a missing catalogue with, so it empties the type instead of leaving an
// old value in it.
void KcQueryWizardDlg::GetDefaultTextDataType(CString& type) {
  if (m_catalog != nullptr)
    m_catalog->GetDefaultTextDataType(type);
  else
    type.Empty();
}

// For lists that own their strings. The list is empty afterwards and can be filled again.
void KcQWDeleteStrings(KcStringDLP& list) {
  while (!list.IsEmpty()) delete list.RemoveHead();
}

// Returns false so that a name check can refuse in a single return statement. The error text is
// optional; the string resource must take the name as its one argument.
bool KcQWRefuseName(UINT id, const CString& name, CString* error) {
  if (error != nullptr) error->Format(KcQWLoadString(id), LPCTSTR(name));
  return false;
}
