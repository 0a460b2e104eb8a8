// The query wizard: a dynamic wizard that builds a query model over one
// workbook's tables, page by page. The simple wizard asks for one table and
// its fields, whether to summarise the records (the summary page is
// inserted on yes) and the output names; the advanced wizard asks besides
// whether more tables follow and whether the rows are filtered. Going back
// and answering otherwise removes only the pages of the abandoned branch,
// so later pages keep what the user entered on them.
//
// The wizard is also the catalogue its pages and editors ask: the lists it
// copied from the caller's catalogue when it was built, the other questions
// forwarded. Finish on the output page builds the model
// (ConstructQueryModel); the caller takes it with GetReleaseModel.
#pragma once

#include "datapak/ptr_list.h"
#include "datapak/string_list.h"
#include "sqlmodel/query_model.h"
#include "winext/controls/dyn_wizard.h"

class KcQueryWizardDlg;
class KcQueryWizardStep9Ppg;

// An output column of the wizard: the field or calculation text, its output
// name, its sort type ("ascending", "descending" or "(not sorted)") and its
// place among the sort columns (-1 when not sorted).
class KcQWColumnInfo {
 public:
  KcQWColumnInfo(const CString& fieldExpr, const CString& alias, const CString& sortType, int sortKey)
      : m_fieldExpr(fieldExpr), m_alias(alias), m_sortType(sortType), m_sortKey(sortKey) {}

  const CString& GetFieldExpr() const { return m_fieldExpr; }
  const CString& GetAlias() const { return m_alias; }
  const CString& GetSortType() const { return m_sortType; }
  int GetSortKey() const { return m_sortKey; }
  void SetAlias(const CString& alias) { m_alias = alias; }
  void SetSortType(const CString& sortType) { m_sortType = sortType; }
  void SetSortKey(int sortKey) { m_sortKey = sortKey; }

  static const char* const kNotSorted;

 private:
  CString m_fieldExpr;
  CString m_alias;
  CString m_sortType;
  int m_sortKey;
};

using KcQWColumnInfoList = TPtrList<KcQWColumnInfo>;

// A text of the studio's resource library, which the library loads when it
// is loaded.
CString KcQWLoadString(UINT id);

// Deletes the strings of the list and empties it.
void KcQWDeleteStrings(KcStringDLP& list);
// A name refused: the studio string formatted with the name into *error
// when given; false.
bool KcQWRefuseName(UINT id, const CString& name, CString* error);

// A control of a page or dialog, made from its template, bound once.
template <class Control>
void KcQWBindControl(CWnd* parent, Control& control, int id) {
  if (control.GetSafeHwnd() == nullptr) control.SubclassDlgItem(id, parent);
}

// The base of every page: its step type (0 to 8, the table in
// query_wizard.cpp) and the check that lets the wizard move on.
class KcQueryWizardPpg : public KcDynWizardPpg {
 public:
  enum KeStep : int {
    TablesAndColumns = 0,
    MoreTables = 1,
    NextTable = 2,
    Relationship = 3,
    FilterQuestion = 4,
    Filter = 5,
    SummaryQuestion = 6,
    Summary = 7,
    Output = 8
  };

  explicit KcQueryWizardPpg(UINT templateId) : KcDynWizardPpg(templateId, 0) {}

  // Reads the page's controls, keeps what the user entered and answers
  // whether the wizard may go on.
  virtual bool ValidateStep() = 0;
  virtual int GetStepType() const = 0;
  // The wizard whose page list holds the page (set when it joins the list).
  KcQueryWizardDlg* GetQueryWizardDlg() const { return m_wizard; }
  void SetQueryWizardDlg(KcQueryWizardDlg* wizard) { m_wizard = wizard; }

  // Next and Finish go on only when the step is valid.
  bool CanNextStep() override { return ValidateStep(); }
  BOOL OnSetActive() override;

 protected:
  CString GetItemText(int id) const;
  // Shows a message with the studio's title; its answer.
  int Say(const CString& text, UINT style = MB_OK | MB_ICONEXCLAMATION) const;
  // A selection change is handled once the control has settled: the page
  // posts itself the notification (WM_USER + 0x1000) with the control's id
  // and hears it in OnSettledChange.
  void PostSettledChange(int id);
  virtual void OnSettledChange(int /*id*/) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  KcQueryWizardDlg* m_wizard = nullptr;
};

class KcQueryWizardDlg : public KcDynWizardDlg, public KcQueryExprCatalogInfo {
 public:
  // Builds the fixed pages of the variant and copies the catalogue's five
  // lists. An empty caption gives the wizard's title (20001).
  KcQueryWizardDlg(KcQueryExprCatalogInfo* catalog, KcQueryContainer* container, const CString& queryName,
                   bool advanced, bool keywordSensitive, const char* caption, CWnd* parent, UINT firstPage = 0);
  ~KcQueryWizardDlg() override;

  // IDCANCEL at once when construction failed or there is no workbook to
  // build over; else ID_WIZFINISH after Finish, IDCANCEL after Cancel.
  INT_PTR DoModal() override;
  KcQueryModel* GetModel() const { return m_model; }
  // The model, which the caller owns from now on.
  KcQueryModel* GetReleaseModel();

  bool IsAdvancedWizard() const { return m_advanced; }
  bool IsKeywordSensitiveDbms() const { return m_keywordSensitive; }
  void SetOwnerShown(bool shown) { m_ownerShown = shown; }
  bool IsOwnerShown() const { return m_ownerShown; }
  KcWorkbookBase* GetWorkbook() const { return m_workbook; }
  void SetWorkbookPtr(KcWorkbookBase* workbook) { m_workbook = workbook; }
  bool IsSelectedTableChanged() const { return m_selectedTableChanged; }
  void SetSelectedTableChanged(bool changed) { m_selectedTableChanged = changed; }
  CString GetInitialQueryName() const { return m_initialQueryName; }
  void SetQueryName(const CString& name);
  bool GetQueryName(CString& name) const;
  const CString& GetCaptionText() const { return m_caption; }

  void GetQueryParamList(KcQueryParamDLP* params) const;
  void SetQueryParamList(const KcQueryParamDLP* params);

  bool IsValidQueryName(const CString& name, CString* error) const;
  bool IsValidToken(const CString& name, CString* error) const;
  bool IsValidParamName(const CString& name, CString* error) const;
  bool IsValidFieldAlias(const CString& name, CString* error) const;
  bool IsReferencedTableName(const CString& name) const;
  bool IsReferencedFieldName(const CString& name) const;
  void OutOfMemory() const;

  // The tables of the table pages, up to the limit page (before it, or with
  // it when inclusive); the caller deletes the appended tables.
  void GetSelectedTableList(TPtrList<KcQueryModelTable>* tables, const KcDynWizardPpg* limit, bool inclusive) const;
  // The chosen field texts of the table pages; on a summarising branch every
  // field a calculation uses gives way to the calculation texts, which come
  // last. The caller deletes the appended strings.
  void GetSelectedFields(KcStringDLP* fields, const KcDynWizardPpg* limit, bool inclusive) const;
  void ReplaceReferencedFields(KcStringDLP* fields, const TPtrList<KcQueryModelAggregate>& aggregates) const;
  CString ConcatenateColumnAndTableAlias(const CString& alias, const CString& column, bool rowTypeChild) const;
  CString ConcatenateTableAliasAndOwner(const CString& owner, const CString& table) const;
  // The names the workbook's database misreads unless delimited
  // (KcQueryUtilities::KeNameRule), and a name delimited by that rule and
  // the keyword flag.
  int GetNameRule() const;
  void DelimitName(CString& name) const;

  // Builds the model from the pages (Finish on the output page); false
  // for a sorted column without a key, or two sorted columns with one key.
  bool ConstructQueryModel();
  virtual KcQueryModelAggregate* GetCorrespondingAggregateModel(const CString& text) const;
  virtual KcQueryModelColumnInfo* GetCorrespondingColumnInfoModel(const KcQWColumnInfo* column) const;
  // The calculation of a summary page on the summarising branch whose text
  // equals the text, or null.
  virtual KcQueryModelAggregate* GetAggregateCalculation(const CString& text) const;

  bool PrepareNextPage(KcDynWizardPpg* page) override;

  // ---- the catalogue ----
  bool GetTableNames(KcStringDLP* list) override;
  const KcStringDLP* GetTableNames() override { return &m_tableNames; }
  bool GetDataTypes(KcStringDLP* list) override { return CopyList(m_dataTypes, list); }
  const KcStringDLP* GetDataTypes() override { return &m_dataTypes; }
  bool GetFunctionSignatures(KcStringDLP* list) override { return CopyList(m_functionSignatures, list); }
  const KcStringDLP* GetFunctionSignatures() override { return &m_functionSignatures; }
  bool GetBooleanFunctionSignatures(KcStringDLP* list) override { return CopyList(m_booleanSignatures, list); }
  const KcStringDLP* GetBooleanFunctionSignatures() override { return &m_booleanSignatures; }
  bool GetAggregateNames(KcStringDLP* list) override { return CopyList(m_aggregateNames, list); }
  const KcStringDLP* GetAggregateNames() override { return &m_aggregateNames; }
  bool GetColumnNames(const CString& table, KcStringDLP* list) override;
  bool GetColumnNamesEx(const CString& table, KcStringDLP* list) override;
  bool GetTableType(const CString& table, CString& type) override;
  bool GetFunctionType(const CString& function, CString& type) override;
  bool GetColumnDataType(const CString& table, const CString& column, CString& type, bool* found) override;
  bool GetBooleanOperators(KcStringDLP* list) override;
  void GetDefaultTextDataType(CString& type) override;

 protected:
  void AddWizardPage(KcQueryWizardPpg* page);
  void InsertWizardPage(KcQueryWizardPpg* page, KcQueryWizardPpg* before);
  void RemoveWizardPage(KcQueryWizardPpg* page);
  void SetBitmapAndCaption(KcQueryWizardPpg* page);
  // Makes the page after the given one of the wanted type: pages up to the
  // first of that type go; without one, a new page is appended.
  void SetNextWizardPage(KcQueryWizardPpg* page, int stepType);

 private:
  static KcQueryWizardPpg* CreatePage(int stepType);
  static bool CopyList(const KcStringDLP& from, KcStringDLP* to);
  KcQueryWizardPpg* NextPageOf(const KcDynWizardPpg* page) const;
  // Construction ran out of memory: no pages, and DoModal answers IDCANCEL.
  void OnConstructionOutOfMemory();

  CString m_caption;
  CString m_initialQueryName;
  bool m_advanced;
  bool m_keywordSensitive;
  bool m_outOfMemory = false;
  bool m_ownerShown = false;
  KcQueryExprCatalogInfo* m_catalog;
  KcQueryContainer* m_container;
  KcQueryParamDLP* m_params = nullptr;
  KcQueryModel* m_model = nullptr;
  KcStringDLP m_tableNames;
  KcStringDLP m_dataTypes;
  KcStringDLP m_functionSignatures;
  KcStringDLP m_booleanSignatures;
  KcStringDLP m_aggregateNames;
  KcWorkbookBase* m_workbook = nullptr;
  bool m_selectedTableChanged = false;
};
