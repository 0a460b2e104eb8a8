/*
 * Runs the small dialogs that help build a query expression: choosing a column, a function or
 * aggregate, or an operator, and editing the whole expression. Each one starts from a text member,
 * fills its controls in OnInitDialog, and leaves the result in that member when it closes with OK.
 * Combo changes in the column and function choosers are posted back as KC_QW_NOTIFY, and the
 * handler then updates the data type or the signature list from the combo's text. When a list
 * can't be filled, the user gets the out of memory message, and during start-up the dialog is
 * cancelled as well.
 */
#include "querywiz/query_choosers.h"

#include "datapak/query_utilities.h"
#include "datapak/ui_utilities.h"
#include "platform/user/controls.h"
#include "querywiz/query_wizard.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/winext_services.h"
#include "workbook/workbook.h"
#include "workbook/workbook_datatype.h"
#include "workbook/workbook_routines.h"
#include "workbook/workbook_table.h"

namespace {
namespace query_choosers {

// A message with the studio's title over the dialog; its answer.
int Say(CWnd* owner, const CString& text, UINT style = MB_OK | MB_ICONEXCLAMATION) {
  return KcUtils::KorMessageBox(owner, text, AfxGetAppName(), static_cast<int>(style));
}

// Only reports; the caller decides whether to end the dialog or to go on with a shorter list.
void OutOfMemory(CWnd* owner) {
  CString text;
  text.LoadString(IDS_INSUFFICIENT_MEMORY_CLOSE);
  Say(owner, text);
}

// "Please supply a value", then the focus to the control.
void AskForValue(CWnd* owner, CWnd* control) {
  Say(owner, KcQWLoadString(IDS_SUPPLY_A_VALUE));
  if (control != nullptr) control->SetFocus();
}

// Notices of edits and selection changes are acted on once the combo has
// settled: the dialog posts itself the private notification.
bool IsComboChange(int code) { return code == CBN_EDITCHANGE || code == CBN_SELCHANGE; }

}  // namespace query_choosers
}  // namespace


// ========================================================== column chooser

BEGIN_MESSAGE_MAP(KcChooseColumnDlg, CDialog)
ON_MESSAGE(KC_QW_NOTIFY, OnNotify)
END_MESSAGE_MAP()

KcChooseColumnDlg::KcChooseColumnDlg(KcQueryExprCatalogInfo* catalog, CWnd* parent,
                                     TPtrList<KcQueryModelTable>* tables, const KcQueryParamDLP* params)
    : CDialog(IDD_QW_CHOOSE_COLUMN, parent), m_catalog(catalog), m_params(new KcQueryParamDLP), m_tables(tables) {
  // Without parameters the dialog's own list just stays empty, so the other methods can use
  // m_params without a null check.
  if (params != nullptr) m_params->CopyParams(params);
}

KcChooseColumnDlg::~KcChooseColumnDlg() {
  while (!m_params->IsEmpty()) delete m_params->RemoveHead();
  // The list and its entries belong to the dialog. The catalogue and the table list do not and are
  // left alone.
  delete m_params;
}

// Replaces the earlier parameters instead of adding to them; null leaves none. The combo is filled
// in OnInitDialog, so a call after that does not change its entries.
bool KcChooseColumnDlg::SetQueryParams(const KcQueryParamDLP* params) {
  while (!m_params->IsEmpty()) delete m_params->RemoveHead();
  if (params != nullptr) m_params->CopyParams(params);
  return true;
}

void KcChooseColumnDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // The controls are bound before the text exchange, and the base class's OnInitDialog triggers
  // this through UpdateData. That is why the combo may be used right after that call.
  KcQWBindControl(this, m_dataTypeLabel, IDC_QW_DATA_TYPE);
  KcQWBindControl(this, m_columnCombo, IDC_QW_AVAILABLE_FIELDS);
  DDX_Text(pDX, IDC_QW_AVAILABLE_FIELDS, m_strText);
}

BOOL KcChooseColumnDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_columnCombo.SetFont(KcUtils::GetDefaultUIFont());
  // On failure AddColumns has already shown the message and ended the dialog.
  if (!AddColumns()) return TRUE;
  for (POSITION position = m_params->GetHeadPosition(); position != nullptr;) {
    const int index = m_columnCombo.AddStringEx(m_params->GetNext(position)->GetName());
    if (index < 0) {
      query_choosers::OutOfMemory(this);
      EndDialog(IDCANCEL);
      return TRUE;
    }
    // Item data 0 marks a parameter; column entries carry a pointer to their column.
    // UpdateDataType tells them apart by this.
    m_columnCombo.SetItemData(index, 0);
  }
  // Set once the list is complete; UpdateDataType then reads this text back from the combo.
  m_columnCombo.SetWindowText(m_strText);
  UpdateDataType();
  return TRUE;
}

bool KcChooseColumnDlg::AddColumns() {
  auto* wizard = dynamic_cast<KcQueryWizardDlg*>(m_catalog);
  auto* workbook = wizard != nullptr ? dynamic_cast<KcWorkbookCatalog*>(wizard->GetWorkbook()) : nullptr;
  // Without tables, or with a catalogue that isn't the wizard over a workbook, no columns are
  // listed. That counts as success, and the parameters are still offered.
  if (m_tables == nullptr || workbook == nullptr) return true;
  for (POSITION position = m_tables->GetHeadPosition(); position != nullptr;) {
    KcQueryModelTable* table = m_tables->GetNext(position);
    KcWorkbookTable* found = workbook->GetTables()->FindTable(table->GetOwner(), table->GetName());
    // A table of the query that the workbook doesn't know is skipped, and the rest are still
    // listed.
    if (found == nullptr) continue;
    // Entries begin with the table's alias in the query, not with its name, so two uses of one
    // table stay distinct.
    CString prefix = table->GetAlias();
    wizard->DelimitName(prefix);
    if (!AddColumns(found->GetColumns(), prefix)) return false;
  }
  return true;
}

// Adds the columns and, right after each, the columns nested in it, with the entry so far as their
// prefix. If names need no delimiters, alias "o" with column "items" and its nested column "price"
// gives "o.items" and "o.items.price".
bool KcChooseColumnDlg::AddColumns(KcWorkbookColumnList* columns, const CString& prefix) {
  if (columns == nullptr) return true;
  for (POSITION position = columns->GetHeadPosition(); position != nullptr;) {
    KcWorkbookColumn* column = columns->GetNext(position);
    CString name = column->GetName();
    if (auto* wizard = dynamic_cast<KcQueryWizardDlg*>(m_catalog)) wizard->DelimitName(name);
    const CString entry = prefix + "." + name;
    const int index = m_columnCombo.AddStringEx(entry);
    // False travels up through all levels of the recursion, so the message appears once and
    // nothing more is added.
    if (index < 0) {
      query_choosers::OutOfMemory(this);
      EndDialog(IDCANCEL);
      return false;
    }
    // The combo holds a bare pointer, so the workbook's columns have to outlive the dialog.
    m_columnCombo.SetItemData(index, reinterpret_cast<DWORD_PTR>(column));
    if (!AddColumns(column->GetListColumns(), entry)) return false;
  }
  return true;
}

// Matches the whole text without regard to case and returns the first hit, or -1.
int KcChooseColumnDlg::FindEntry(const CString& text) const {
  for (int i = 0; i < m_columnCombo.GetCount(); ++i) {
    CString entry;
    m_columnCombo.GetLBText(i, entry);
    if (entry.CompareNoCase(text) == 0) return i;
  }
  return -1;
}

void KcChooseColumnDlg::UpdateDataType() {
  // Emptied first, so a name that matches nothing clears the label instead of keeping the last
  // type.
  m_strDataType.Empty();
  if (m_catalog != nullptr) {
    CString text;
    m_columnCombo.GetWindowText(text);
    // Looks up the text instead of the selection, so a name typed by hand shows its type too.
    const int index = FindEntry(text);
    if (index >= 0) {
      if (auto* column = reinterpret_cast<KcWorkbookColumn*>(m_columnCombo.GetItemData(index))) {
        if (KcWorkbookDatatype* type = column->GetDataType()) type->GetDisplayName(m_strDataType);
      } else if (KcQueryParam* param = m_params->GetParameter(text)) {
        m_strDataType = param->GetType();
      }
    }
  }
  m_dataTypeLabel.SetWindowText(m_strDataType);
}

void KcChooseColumnDlg::OnOK() {
  m_columnCombo.GetWindowText(m_strText);
  if (m_strText.IsEmpty()) {
    query_choosers::AskForValue(this, &m_columnCombo);
    return;
  }
  // An unknown name is not an error: the user is asked, and Yes accepts it as typed. No returns to
  // the combo with the dialog still open.
  if (FindEntry(m_strText) < 0 && m_params->GetParameter(m_strText) == nullptr) {
    CString question;
    question.Format(KcQWLoadString(IDS_QW_UNKNOWN_COLUMN), m_strText.GetString());
    if (query_choosers::Say(this, question, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
      m_columnCombo.SetFocus();
      return;
    }
  }
  EndDialog(IDOK);
}

BOOL KcChooseColumnDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_QW_AVAILABLE_FIELDS) {
    // Posted, not called, because at CBN_SELCHANGE the combo's edit part still holds the old text.
    if (query_choosers::IsComboChange(HIWORD(wParam))) PostMessage(KC_QW_NOTIFY, IDC_QW_AVAILABLE_FIELDS, 0);
    if (HIWORD(wParam) == CBN_DBLCLK) OnOK();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

LRESULT KcChooseColumnDlg::OnNotify(WPARAM wParam, LPARAM /*lParam*/) {
  if (wParam == IDC_QW_AVAILABLE_FIELDS) UpdateDataType();
  return 0;
}

// ======================================================== function chooser

BEGIN_MESSAGE_MAP(KcChooseQueryFunctionDlg, CDialog)
ON_MESSAGE(KC_QW_NOTIFY, OnNotify)
END_MESSAGE_MAP()

KcChooseQueryFunctionDlg::KcChooseQueryFunctionDlg(KcQueryExprCatalogInfo* catalog, CWnd* parent)
    : CDialog(IDD_QW_CHOOSE_FUNCTION, parent), m_catalog(catalog), m_aggregateMode(false) {}

// In this mode the name combo lists the aggregates' display texts, the two radio buttons are
// disabled and the signature list stays unused.
KcChooseQueryFunctionDlg::KcChooseQueryFunctionDlg(KcWorkbookAggregateList* aggregates, CWnd* parent)
    : CDialog(IDD_QW_CHOOSE_FUNCTION, parent), m_aggregates(aggregates), m_aggregateMode(true) {}

KcChooseQueryFunctionDlg::~KcChooseQueryFunctionDlg() = default;

// Splits a signature into its name and argument types; either output may be null. "Substring(text,
// integer)" gives the name "Substring" and the types "text" and "integer".
void KcChooseQueryFunctionDlg::ParseSignature(const CString& signature, CString* name, KcStringDLP* argumentTypes) {
  const int open = signature.Find('(');
  if (name != nullptr) {
    int end = signature.GetLength();
    // The name ends at the first bracket or space; with neither, the whole text is the name.
    for (int i = 0; i < signature.GetLength(); ++i)
      if (signature[i] == '(' || signature[i] == ' ') {
        end = i;
        break;
      }
    *name = signature.Left(end);
    name->TrimRight();
  }
  if (argumentTypes == nullptr || open < 0) return;
  const int close = signature.Find(')');
  // Covers empty brackets as well as a missing closing one. In "Now()" the brackets are at 3 and
  // 4, and 4 < 5, so no types are added.
  if (close < open + 2) return;
  CString inside = signature.Mid(open + 1, close - open - 1);
  inside.Trim();
  int start = 0;
  for (int comma = inside.Find(',', start); comma >= 0; comma = inside.Find(',', start)) {
    CString piece = inside.Mid(start, comma - start);
    piece.Trim();
    // The strings are allocated here and left to the owner of the list.
    argumentTypes->AddTail(new CString(piece));
    start = comma + 1;
  }
  CString last = inside.Mid(start);
  last.Trim();
  // Only an empty last piece is dropped; an empty one between two commas is kept, so later
  // arguments hold their position.
  if (!last.IsEmpty()) argumentTypes->AddTail(new CString(last));
}

const KcStringDLP* KcChooseQueryFunctionDlg::CurrentSignatures() {
  if (m_catalog == nullptr) return nullptr;
  // The general radio button picks the set; the other set holds the boolean functions, meant for
  // filters.
  return m_showGeneral ? m_catalog->GetFunctionSignatures() : m_catalog->GetBooleanFunctionSignatures();
}

BOOL KcChooseQueryFunctionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  KcQWBindControl(this, m_nameCombo, IDC_QW_FUNCTION_NAME);
  KcQWBindControl(this, m_signatureList, IDC_QW_SIGNATURES);
  KcQWBindControl(this, m_generalRadio, IDC_QW_GENERAL_FUNCTIONS);
  KcQWBindControl(this, m_filterRadio, IDC_QW_FILTER_FUNCTIONS);
  m_nameCombo.SetFont(KcUtils::GetDefaultUIFont());
  m_signatureList.SetFont(KcUtils::GetDefaultUIFont());
  if (m_aggregateMode) {
    m_generalRadio.EnableWindow(FALSE);
    m_filterRadio.EnableWindow(FALSE);
  } else {
    m_generalRadio.SetCheck(m_showGeneral ? BST_CHECKED : BST_UNCHECKED);
    m_filterRadio.SetCheck(m_showGeneral ? BST_UNCHECKED : BST_CHECKED);
  }
  CString name;
  // The text handed in may be a full signature, so its name is cut out for the combo and the whole
  // is used below to find the list entry.
  ParseSignature(m_strText, &name, nullptr);
  if (!UpdateFunctionTypes()) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  m_nameCombo.SetWindowText(name);
  UpdateSignatureList();
  // Replaces the first entry that UpdateSignatureList selects. If the text isn't in the list, the
  // index is -1, which clears the selection, so the user has to pick one.
  m_signatureList.SetCurSel(m_signatureList.FindStringExact(-1, m_strText));
  return TRUE;
}

bool KcChooseQueryFunctionDlg::UpdateFunctionTypes() {
  m_nameCombo.SetRedraw(FALSE);
  m_nameCombo.ResetContent();
  bool added = true;
  if (m_aggregateMode) {
    if (m_aggregates != nullptr)
      for (POSITION position = m_aggregates->GetHeadPosition(); added && position != nullptr;)
        added = m_nameCombo.AddString(m_aggregates->GetNext(position)->GetDisplayText()) >= 0;
  } else if (const KcStringDLP* signatures = CurrentSignatures()) {
    // Remembers the last name so that a run of overloads skips the search through the combo.
    CString previous;
    for (POSITION position = signatures->GetHeadPosition(); added && position != nullptr;) {
      CString name;
      ParseSignature(*signatures->GetNext(position), &name, nullptr);
      // Each name once, compared with case.
      bool present = !previous.IsEmpty() && name == previous;
      for (int i = 0; i < m_nameCombo.GetCount() && !present; ++i) {
        CString entry;
        m_nameCombo.GetLBText(i, entry);
        present = entry == name;
      }
      previous = name;
      if (!present) added = m_nameCombo.AddString(name) >= 0;
    }
  }
  // Reached after a failed insertion too, so the combo never stays frozen.
  m_nameCombo.SetRedraw(TRUE);
  if (!added) query_choosers::OutOfMemory(this);
  return added;
}

void KcChooseQueryFunctionDlg::UpdateSignatureList() {
  if (m_aggregateMode) return;
  CString name;
  m_nameCombo.GetWindowText(name);
  // The same name with a filled list leaves everything alone, which keeps the user's selection
  // when a notice changes nothing.
  if (name == m_lastName && m_signatureList.GetCount() > 0) return;
  m_lastName = name;
  m_signatureList.SetRedraw(FALSE);
  m_signatureList.ResetContent();
  bool matched = false;
  if (!name.IsEmpty()) {
    if (const KcStringDLP* signatures = CurrentSignatures()) {
      for (POSITION position = signatures->GetHeadPosition(); position != nullptr;) {
        const CString& signature = *signatures->GetNext(position);
        CString signatureName;
        ParseSignature(signature, &signatureName, nullptr);
        // Names match without case here, although the combo lists spellings that differ in case
        // separately.
        if (signatureName.CompareNoCase(name) != 0) {
          // The catalogue lists the signatures of one name together.
          if (matched) break;
          continue;
        }
        matched = true;
        // A signature that the catalogue repeats is listed once.
        bool present = false;
        for (int i = 0; i < m_signatureList.GetCount() && !present; ++i) {
          CString entry;
          m_signatureList.GetText(i, entry);
          present = entry == signature;
        }
        if (present) continue;
        if (m_signatureList.AddString(signature) < 0) {
          query_choosers::OutOfMemory(this);
          // Half a list would hide overloads without a sign, so it is emptied and nothing is
          // selected.
          m_signatureList.ResetContent();
          matched = false;
          break;
        }
      }
    }
  }
  m_signatureList.SetRedraw(TRUE);
  m_signatureList.SetCurSel(matched ? 0 : -1);
}

void KcChooseQueryFunctionDlg::OnFunctionTypeChange() {
  const bool general = m_generalRadio.GetCheck() == BST_CHECKED;
  // A click on the button that is already checked changes nothing and must not reset the lists.
  if (general == m_showGeneral) return;
  m_showGeneral = general;
  // A failed fill is reported by the call itself; the dialog stays open with the names added so
  // far.
  UpdateFunctionTypes();
  if (m_nameCombo.GetCount() > 0) m_nameCombo.SetCurSel(0);
  // The first name of the new set may equal the last one shown but have other signatures.
  // Forgetting the name and emptying the list keeps UpdateSignatureList from returning early.
  m_lastName.Empty();
  m_signatureList.ResetContent();
  UpdateSignatureList();
  const int index = m_signatureList.FindStringExact(-1, m_strText);
  // Returns to the signature the dialog holds if this set has it; otherwise the first entry stays
  // selected, unlike at start-up.
  if (index >= 0) m_signatureList.SetCurSel(index);
}

void KcChooseQueryFunctionDlg::OnGeneralRadio() { OnFunctionTypeChange(); }
void KcChooseQueryFunctionDlg::OnFilterRadio() { OnFunctionTypeChange(); }

void KcChooseQueryFunctionDlg::OnOK() {
  if (m_aggregateMode) {
    // An aggregate is taken just as the combo shows it, without a check against the list.
    m_nameCombo.GetWindowText(m_strText);
    EndDialog(IDOK);
    return;
  }
  const int index = m_signatureList.GetCurSel();
  if (index < 0) {
    // The focus goes where the user can go on: to the list if it has entries, else to the name
    // that would fill it.
    query_choosers::AskForValue(this, m_signatureList.GetCount() > 0 ? static_cast<CWnd*>(&m_signatureList)
                                                     : static_cast<CWnd*>(&m_nameCombo));
    return;
  }
  m_signatureList.GetText(index, m_strText);
  EndDialog(IDOK);
}

BOOL KcChooseQueryFunctionDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int code = HIWORD(wParam);
  switch (LOWORD(wParam)) {
    case IDC_QW_FUNCTION_NAME:
      if (query_choosers::IsComboChange(code)) PostMessage(KC_QW_NOTIFY, IDC_QW_FUNCTION_NAME, 0);
      return TRUE;
    case IDC_QW_SIGNATURES:
      // A double click on a signature counts as OK, since the first click has already selected it.
      if (code == LBN_DBLCLK) OnOK();
      return TRUE;
    case IDC_QW_GENERAL_FUNCTIONS:
      if (code == BN_CLICKED) OnGeneralRadio();
      return TRUE;
    case IDC_QW_FILTER_FUNCTIONS:
      if (code == BN_CLICKED) OnFilterRadio();
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

LRESULT KcChooseQueryFunctionDlg::OnNotify(WPARAM wParam, LPARAM /*lParam*/) {
  if (wParam == IDC_QW_FUNCTION_NAME) UpdateSignatureList();
  return 0;
}

// ======================================================== operator chooser

KcChooseQueryOperatorDlg::KcChooseQueryOperatorDlg(KcQueryExprCatalogInfo* catalog, CWnd* parent)
    : CDialog(IDD_QW_CHOOSE_OPERATOR, parent), m_catalog(catalog) {}

KcChooseQueryOperatorDlg::~KcChooseQueryOperatorDlg() = default;

void KcChooseQueryOperatorDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Bound ahead of the text exchange; both OnInitDialog and OnOK reach the combo through this.
  KcQWBindControl(this, m_operatorCombo, IDC_QW_OPERATOR);
  DDX_Text(pDX, IDC_QW_OPERATOR, m_strOperator);
}

BOOL KcChooseQueryOperatorDlg::OnInitDialog() {
  const CString chosen = m_strOperator;
  CDialog::OnInitDialog();
  KcStringDLP operators;
  if (m_catalog == nullptr || !m_catalog->GetBooleanOperators(&operators)) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  bool added = true;
  for (POSITION position = operators.GetHeadPosition(); position != nullptr;) {
    CString* text = operators.GetNext(position);
    // After a failed insertion nothing more is added, but the loop runs on so that the remaining
    // strings are deleted too.
    if (added) added = m_operatorCombo.AddString(*text) >= 0;
    delete text;
  }
  if (!added) {
    query_choosers::OutOfMemory(this);
    EndDialog(IDCANCEL);
    return TRUE;
  }
  // The starting text goes in after the operators and needn't be one of them.
  m_operatorCombo.SetWindowText(chosen);
  return TRUE;
}

void KcChooseQueryOperatorDlg::OnOK() {
  // Fetches the combo's text into m_strOperator. It is trimmed before the test, so blanks alone
  // count as no value; any other text is accepted, listed or not.
  if (!UpdateData(TRUE)) return;
  m_strOperator.Trim();
  if (m_strOperator.IsEmpty()) {
    query_choosers::AskForValue(this, &m_operatorCombo);
    return;
  }
  EndDialog(IDOK);
}

// ======================================================= expression dialog

BEGIN_MESSAGE_MAP(KcQueryExprEditorDlg, CDialog)
ON_MESSAGE(KC_QW_NOTIFY, OnEditorNotify)
END_MESSAGE_MAP()

KcQueryExprEditorDlg::KcQueryExprEditorDlg(KcQueryExprCatalogInfo* catalog, CWnd* parent)
    : CDialog(IDD_QW_EXPRESSION, parent), m_editor(catalog) {}

KcQueryExprEditorDlg::~KcQueryExprEditorDlg() = default;

BOOL KcQueryExprEditorDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The template's control only marks the place for the editor; without the editor the dialog is
  // of no use and closes as cancelled.
  if (!m_editor.ReplaceExistingControl(this, IDC_QW_EXPRESSION_EDITOR,
                                       WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP)) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  m_editor.SetFont(KcUtils::GetDefaultUIFont());
  m_editor.SetWindowTextA(m_strText);
  m_editor.SetSel(0, -1);
  m_editor.GetEdit().SetFocus();
  // FALSE tells the dialog manager that the focus is already set; TRUE would move it to the first
  // control.
  return FALSE;
}

LRESULT KcQueryExprEditorDlg::OnEditorNotify(WPARAM wParam, LPARAM lParam) {
  // The editor's codes 1 and 2 become clicks on OK and Cancel. They are posted, so the editor's
  // own call returns before the dialog closes.
  if (wParam == IDC_QW_EXPRESSION_EDITOR && (lParam == 1 || lParam == 2))
    PostMessage(WM_COMMAND, MAKEWPARAM(lParam == 1 ? IDOK : IDCANCEL, BN_CLICKED), 0);
  return 0;
}

void KcQueryExprEditorDlg::OnOK() {
  // The text is taken as it stands; an empty expression is accepted too.
  m_editor.GetWindowTextA(m_strText);
  EndDialog(IDOK);
}
