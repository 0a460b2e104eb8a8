/*
 * Runs the pages of the query wizard: picking a table and its fields, the yes/no questions, the
 * summary calculations and the output columns. On the first activation of a table page the combo
 * is filled, and a choice there fills the available fields, from which entries move to the chosen
 * list. The summary and output pages ask the wizard at each activation for the fields chosen on
 * the pages before them, then merge these with what they already hold. List rows carry pointers to
 * workbook tables, workbook columns or calculations as item data, so a row and the object behind
 * it must be added and removed together. Moving on runs ValidateStep, which stores the page's
 * state, and on the output page also builds the model.
 */
#include "querywiz/query_wizard_pages.h"

#include <cstring>
#include <vector>

#include "datapak/query_utilities.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/controls/list_controls.h"
#include "platform/user/controls.h"
#include "querywiz/query_choosers.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook.h"
#include "workbook/workbook_table.h"

namespace {

// The indexes of the selected entries of a list with extended selection.
std::vector<int> SelectedItems(const CListBox& list) {
  // GetSelCount answers a negative value for a list without multiple selection, so the count is
  // tested before it sizes the vector. Callers that delete rows walk the result from the back, so
  // the indexes still to come stay valid.
  const int count = list.GetSelCount();
  std::vector<int> items(count > 0 ? count : 0);
  if (count > 0) list.GetSelItems(count, items.data());
  return items;
}

// The entry whose text equals the text ignoring case, or -1.
int FindExact(const CListBox& list, const CString& text) {
  // The scan compares whole entries, so "City" does not match "CityCode". With several equal
  // entries the first one wins.
  for (int i = 0; i < list.GetCount(); ++i) {
    CString entry;
    list.GetText(i, entry);
    if (entry.CompareNoCase(text) == 0) return i;
  }
  return -1;
}

}  // namespace

// The limit counts UTF-8 characters while CString counts bytes, so a cut never splits a character.
// Cutting "Größe" to 3 takes G and r with one byte each and ö with two, which gives Left(4),
// "Grö". A text shorter than the limit comes back whole, and a limit of 0 gives an empty text.
CString KcQWCutCharacters(const CString& text, int characters) {
  int bytes = 0;
  for (int count = 0; bytes < text.GetLength() && count < characters; ++count) {
    ++bytes;
    // Continuation bytes of a UTF-8 sequence belong to the character.
    while (bytes < text.GetLength() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) ++bytes;
  }
  return text.Left(bytes);
}

namespace {

// Counts the bytes that start a character, the same measure KcQWCutCharacters uses: "Größe" has 7
// bytes but counts as 5. The name limits below depend on both functions agreeing.
int CharacterCount(const CString& text) {
  int count = 0;
  for (int i = 0; i < text.GetLength(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++count;
  return count;
}

// A chain of names joined by periods, each plain or double-quoted: no
// white space, operator, bracket or literal outside the quotes.
bool IsPlainFieldName(const CString& text) {
  // The parser's check comes first, then the scan turns away anything that looks like an
  // expression. A doubled quote inside a quoted name flips the flag twice and so changes nothing.
  // The space in "Unit Price" passes when the name is quoted, while Price*2 fails at the asterisk.
  if (!KcQueryUtilities::CanParseField(text)) return false;
  bool quoted = false;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char ch = text[i];
    if (ch == '"') quoted = !quoted;
    if (!quoted && (KcQueryUtilities::IsWhiteChar(ch) || std::strchr("+-*/%<>=(),'|!&:;", ch) != nullptr))
      return false;
  }
  return true;
}

}  // namespace

// ======================================================== tables and columns

bool KcQWFillTableCombo(CComboBox& combo, const KcQueryWizardDlg& wizard) {
  // Without a workbook catalogue the combo stays empty and the answer is still true: false is kept
  // for an entry that could not be added, which the caller reports as out of memory.
  auto* workbook = dynamic_cast<KcWorkbookCatalog*>(wizard.GetWorkbook());
  if (workbook == nullptr) return true;
  // A failed AddString ends the loop through the flag instead of returning, so that redrawing is
  // switched on again on every path after this line.
  combo.SetRedraw(FALSE);
  bool filled = true;
  KcWorkbookTableList* tables = workbook->GetTables();
  for (POSITION position = tables->GetHeadPosition(); filled && position != nullptr;) {
    KcWorkbookTable* table = tables->GetNext(position);
    CString text = table->GetDisplayName();
    if (wizard.IsOwnerShown() && !table->GetOwnerDirect().IsEmpty())
      text = wizard.ConcatenateTableAliasAndOwner(table->GetOwnerDirect(), text);
    const int index = combo.AddString(text);
    filled = index >= 0;
    // The row keeps a borrowed pointer to the table, which CurrentTable reads back. The shown text
    // may carry the owner, so it must not be used to look the table up.
    if (filled) combo.SetItemData(index, reinterpret_cast<DWORD_PTR>(table));
  }
  combo.SetRedraw(TRUE);
  return filled;
}


KcQueryWizardStep1Ppg::KcQueryWizardStep1Ppg() : KcQueryWizardStep1Ppg(IDD_QW_STEP1) {}

KcQueryWizardStep1Ppg::KcQueryWizardStep1Ppg(UINT templateId) : KcQueryWizardPpg(templateId) {
  // This text is both the entry the user sees and the mark by which the code knows the
  // placeholder: rows are compared with it, not with a flag. It has to stay the same for the life
  // of the page.
  m_expressionText = KcQWLoadString(IDS_QW_EXPRESSION);
}

void KcQueryWizardStep1Ppg::SetDefaultFonts() {
  for (CWnd* control : {static_cast<CWnd*>(&m_tableCombo), static_cast<CWnd*>(&m_chosenList),
                        static_cast<CWnd*>(&m_availableList), static_cast<CWnd*>(&m_aliasEdit)})
    control->SetFont(KcUtils::GetDefaultUIFont());
}

CString KcQueryWizardStep1Ppg::MakeAlias(const KcWorkbookTable& table) const {
  // The alias is written as the database must read it, so that the
  // column texts qualified by it and the FROM clause name one table.
  CString alias = table.GetDisplayName();
  // A page that has not joined a wizard yet has no naming rule to ask for, so the display name is
  // then used as it is.
  if (KcQueryWizardDlg* wizard = GetQueryWizardDlg()) wizard->DelimitName(alias);
  return alias;
}

// m_chosenFields owns its strings; the columns and tables behind the list rows belong to the
// workbook and are left alone.
KcQueryWizardStep1Ppg::~KcQueryWizardStep1Ppg() { KcQWDeleteStrings(m_chosenFields); }

// Every UpdateData call comes through here, in both directions, so binding must be repeatable.
// KcQWBindControl skips a control that already has a window, as subclassing it twice would fail.
void KcQueryWizardStep1Ppg::DoDataExchange(CDataExchange* pDX) {
  KcQueryWizardPpg::DoDataExchange(pDX);
  KcQWBindControl(this, m_chosenList, IDC_QW_CHOSEN_FIELDS);
  KcQWBindControl(this, m_availableList, IDC_QW_AVAILABLE_FIELDS);
  KcQWBindControl(this, m_tableCombo, IDC_QW_TABLE);
  KcQWBindControl(this, m_editButton, IDC_QW_EDIT_FIELD);
  KcQWBindControl(this, m_aliasEdit, IDC_QW_ALIAS);
}

// The setup runs at the first activation only, so coming back to the page keeps the table, the
// alias and the chosen fields. UpdateData(FALSE) must stay ahead of the other steps, because it
// binds the controls that they use.
BOOL KcQueryWizardStep1Ppg::OnSetActive() {
  KcQueryWizardDlg* wizard = GetQueryWizardDlg();
  if (!m_activated && wizard != nullptr) {
    m_activated = true;
    UpdateData(FALSE);
    SetDefaultFonts();
    m_editButton.EnableWindow(FALSE);
    // The simple wizard only hides the alias; OnTableChange still makes one, and the chosen texts
    // are qualified by it.
    if (!wizard->IsAdvancedWizard()) {
      m_aliasEdit.ShowWindow(SW_HIDE);
      if (HWND label = ::GetDlgItem(m_hWnd, IDC_QW_ALIAS_LABEL)) ::ShowWindow(label, SW_HIDE);
    }
    if (!KcQWFillTableCombo(m_tableCombo, *wizard)) {
      wizard->OutOfMemory();
      return FALSE;
    }
    if (m_tableCombo.GetCount() > 0) {
      // SetCurSel sends no CBN_SELCHANGE, so the change has to be handled by a direct call.
      // Without it the field list would stay empty until the user picked a table.
      m_tableCombo.SetCurSel(0);
      OnTableChange();
    }
  }
  UpdateEditButton();
  return KcQueryWizardPpg::OnSetActive();
}

// Answers null when no entry is selected; OnTableChange and FillAvailableFields take that as "no
// table" and clear what they show.
KcWorkbookTable* KcQueryWizardStep1Ppg::CurrentTable() const {
  const int index = m_tableCombo.GetCurSel();
  return index < 0 ? nullptr : reinterpret_cast<KcWorkbookTable*>(m_tableCombo.GetItemData(index));
}

// A different table gets a fresh alias, no table clears it, and choosing the same table again
// keeps the alias, which the user may have edited. In all three cases the available fields are
// refilled and the chosen ones dropped, since those belong to the former choice.
void KcQueryWizardStep1Ppg::OnTableChange() {
  KcWorkbookTable* table = CurrentTable();
  if (table != nullptr && (table->GetOwnerDirect().CompareNoCase(m_table.GetOwner()) != 0 ||
                           table->GetName().CompareNoCase(m_table.GetName()) != 0)) {
    const CString alias = MakeAlias(*table);
    m_aliasEdit.SetWindowText(alias);
    m_table.SetElements(table->GetOwnerDirect(), table->GetName(), alias);
  } else if (table == nullptr) {
    m_aliasEdit.SetWindowText("");
    m_table.SetElements(CString(), CString(), CString());
  }
  // Notes for the rest of the wizard that the table was chosen anew; this page sets the flag and
  // does not clear it.
  if (KcQueryWizardDlg* wizard = GetQueryWizardDlg()) wizard->SetSelectedTableChanged(true);
  FillAvailableFields(table);
  m_chosenList.ResetContent();
  m_editButton.EnableWindow(FALSE);
}

void KcQueryWizardStep1Ppg::FillAvailableFields(KcWorkbookTable* table) {
  m_availableList.ResetContent();
  if (table == nullptr) return;
  AddColumns(table->GetColumns(), CString());
  // Calculated fields are written in the expression dialog: the
  // placeholder stays, so that any number of them can be added.
  m_availableList.SetItemData(m_availableList.AddString(m_expressionText), 0);
}

// Lists each column and, right after it, the columns nested in it, by calling itself with a longer
// prefix. A column Address with a child City gives "Address" and then, with the prefix "Address.",
// the entry "Address.City". A top-level name is shown as it is; it is delimited only where it
// becomes part of a prefix. The row data is the column itself, also for nested ones.
void KcQueryWizardStep1Ppg::AddColumns(KcWorkbookColumnList* columns, const CString& prefix) {
  KcQueryWizardDlg* wizard = GetQueryWizardDlg();
  const bool keywords = wizard != nullptr && wizard->IsKeywordSensitiveDbms();
  for (POSITION position = columns->GetHeadPosition(); position != nullptr;) {
    KcWorkbookColumn* column = columns->GetNext(position);
    CString text = column->GetName();
    if (!prefix.IsEmpty()) KcQueryUtilities::GetDelimitedDbmsIdentifier(text, keywords);
    const int index = m_availableList.AddString(prefix + text);
    if (index < 0) {
      if (wizard != nullptr) wizard->OutOfMemory();
      return;
    }
    m_availableList.SetItemData(index, reinterpret_cast<DWORD_PTR>(column));
    if (KcWorkbookColumnList* children = column->GetListColumns()) {
      CString parent = column->GetName();
      if (prefix.IsEmpty()) KcQueryUtilities::GetDelimitedDbmsIdentifier(parent, keywords);
      AddColumns(children, prefix + parent + ".");
    }
  }
}

// Moves the selected rows to the chosen list, qualified by the table alias. The walk goes from the
// last row to the first because DeleteString shifts the rows behind the deleted one.
void KcQueryWizardStep1Ppg::AddSelectedFields() {
  KcQueryWizardDlg* wizard = GetQueryWizardDlg();
  if (wizard == nullptr) return;
  std::vector<int> selected = SelectedItems(m_availableList);
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    CString text;
    m_availableList.GetText(*it, text);
    auto* column = reinterpret_cast<KcWorkbookColumn*>(m_availableList.GetItemData(*it));
    // The placeholder stays among the available fields and only its copy is edited. Its row data
    // is 0, so the chosen entry starts without a column.
    const bool placeholder = text == m_expressionText;
    if (!placeholder) {
      m_availableList.DeleteString(*it);
      text = wizard->ConcatenateColumnAndTableAlias(m_table.GetAlias(), text,
                                                    column != nullptr && column->GetRowTypeParentColumn() != nullptr);
    }
    const int index = m_chosenList.AddString(text);
    m_chosenList.SetItemData(index, reinterpret_cast<DWORD_PTR>(column));
    // The placeholder is edited at once, as the one selected entry.
    if (placeholder) m_chosenList.SetSel(-1, FALSE);
    m_chosenList.SetSel(index, TRUE);
    m_editButton.EnableWindow(FALSE);
    // EditChosenField works on exactly one selected row, which is why the other selections were
    // cleared above. It also takes the copied placeholder out again when the user cancels or
    // enters nothing.
    if (placeholder) EditChosenField();
  }
}

// Nothing is deleted while the loop runs, so it can go forward; the available list is emptied in
// one step afterwards and gets its placeholder back. The placeholder is not copied, as each copy
// would need editing.
void KcQueryWizardStep1Ppg::AddAllFields() {
  KcQueryWizardDlg* wizard = GetQueryWizardDlg();
  if (wizard == nullptr) return;
  for (int i = 0; i < m_availableList.GetCount(); ++i) {
    CString text;
    m_availableList.GetText(i, text);
    if (text == m_expressionText) continue;
    auto* column = reinterpret_cast<KcWorkbookColumn*>(m_availableList.GetItemData(i));
    const int index = m_chosenList.AddString(wizard->ConcatenateColumnAndTableAlias(
        m_table.GetAlias(), text, column != nullptr && column->GetRowTypeParentColumn() != nullptr));
    m_chosenList.SetItemData(index, reinterpret_cast<DWORD_PTR>(column));
  }
  m_availableList.ResetContent();
  m_availableList.SetItemData(m_availableList.AddString(m_expressionText), 0);
}

// Opens the expression editor on the one selected entry and puts the result in its place.
// ValidateStep runs first so that m_chosenFields matches the list before the dialog asks the
// wizard about it. Each way out that brings no new text removes a copied placeholder, while an
// ordinary entry stays as it was.
void KcQueryWizardStep1Ppg::EditChosenField() {
  KcQueryWizardDlg* wizard = GetQueryWizardDlg();
  std::vector<int> selected = SelectedItems(m_chosenList);
  if (wizard == nullptr || selected.size() != 1 || !ValidateStep()) return;
  const int index = selected[0];
  CString entry;
  m_chosenList.GetText(index, entry);
  const bool placeholder = entry == m_expressionText;
  KcQueryExprEditorDlg dialog(wizard, this);
  dialog.AddReferenceableTable(m_table);
  // The placeholder's text is a label and not an expression, so the editor starts empty for it.
  dialog.SetText(placeholder ? CString() : entry);
  if (dialog.DoModal() != IDOK) {
    if (placeholder) m_chosenList.DeleteString(index);
    UpdateEditButton();
    return;
  }
  CString text;
  dialog.GetText(text);
  text.Trim();
  if (text.IsEmpty()) {
    if (placeholder) m_chosenList.DeleteString(index);
  } else if (FindExact(m_chosenList, text) >= 0) {
    CString message;
    message.Format(KcQWLoadString(IDS_QW_EXPRESSION_ADDED), text.GetString());
    Say(message);
    if (placeholder) m_chosenList.DeleteString(index);
  } else {
    // The column the entry held goes back to the available fields; a
    // column the new text names leaves them for the entry.
    auto* column = reinterpret_cast<KcWorkbookColumn*>(m_chosenList.GetItemData(index));
    if (column != nullptr && FindExact(m_availableList, column->GetName()) < 0)
      m_availableList.SetItemData(m_availableList.AddString(column->GetName()), reinterpret_cast<DWORD_PTR>(column));
    m_chosenList.DeleteString(index);
    // InsertString puts the new text at the old position, so editing does not change the order of
    // the entries. The row data starts at 0, which marks an entry without a column, and is
    // replaced below if the text turns out to name one.
    const int at = m_chosenList.InsertString(index, text);
    m_chosenList.SetItemData(at, 0);
    // The part behind the first period is looked up among the available fields: "Orders.City" is
    // searched as "City" and "Orders.Address.City" as "Address.City". On a match the column
    // pointer moves to the chosen entry and the available row goes, so the field is not offered
    // twice.
    const int period = text.Find('.');
    const int found = FindExact(m_availableList, period < 0 ? text : text.Mid(period + 1));
    if (found >= 0) {
      m_chosenList.SetItemData(at, m_availableList.GetItemData(found));
      m_chosenList.SetSel(at, TRUE);
      m_availableList.DeleteString(found);
    }
  }
  // The stored texts were last built before the dialog opened, so they are built again from the
  // edited list.
  RebuildChosenTexts();
  UpdateEditButton();
}

// Deletes from the last selected row to the first so the remaining indexes hold. An entry with a
// column gives it back to the available fields unless it is already listed there; an entry with
// row data 0 just disappears. The returned rows are selected, so they can be added again at once.
void KcQueryWizardStep1Ppg::RemoveSelectedFields() {
  std::vector<int> selected = SelectedItems(m_chosenList);
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    auto* column = reinterpret_cast<KcWorkbookColumn*>(m_chosenList.GetItemData(*it));
    if (column != nullptr && FindExact(m_availableList, column->GetName()) < 0) {
      const int index = m_availableList.AddString(column->GetName());
      m_availableList.SetItemData(index, reinterpret_cast<DWORD_PTR>(column));
      m_availableList.SetSel(index, TRUE);
    }
    m_chosenList.DeleteString(*it);
  }
  // After a single removal the selection moves to the entry that took its place, or to the new
  // last one. Removing index 2 of three entries leaves a count of 2, so index 1 is selected.
  if (selected.size() == 1 && m_chosenList.GetCount() > 0)
    m_chosenList.SetSel(selected[0] < m_chosenList.GetCount() ? selected[0] : m_chosenList.GetCount() - 1, TRUE);
  UpdateEditButton();
}

// Refilling from the table replaces returning the columns one by one; it also restores the
// placeholder. Written expressions are lost, as they exist only in the chosen list.
void KcQueryWizardStep1Ppg::RemoveAllFields() {
  if (m_availableList.GetCount() == 0 && m_chosenList.GetCount() == 0) return;
  m_chosenList.ResetContent();
  m_editButton.EnableWindow(FALSE);
  FillAvailableFields(CurrentTable());
}

// Runs when the alias field loses the focus and rewrites the prefix in all chosen entries,
// expressions included. With plain names, a change from Orders to O turns "Orders.Total *
// Orders.Rate" into "O.Total * O.Rate". If AcceptAlias refuses the text, the entries and m_table
// stay as they are.
void KcQueryWizardStep1Ppg::OnAliasChange() {
  CString alias;
  m_aliasEdit.GetWindowText(alias);
  if (!AcceptAlias(alias)) return;
  if (alias != m_table.GetAlias()) {
    // Both aliases are delimited the same way before the replacement, because the entries hold the
    // delimited form.
    CString oldPrefix = m_table.GetAlias();
    CString newPrefix = alias;
    if (KcQueryWizardDlg* wizard = GetQueryWizardDlg()) {
      wizard->DelimitName(oldPrefix);
      wizard->DelimitName(newPrefix);
    }
    // A list box cannot change a row's text in place, so text and row data are collected before
    // ResetContent discards both, then added again in the same order.
    std::vector<std::pair<CString, DWORD_PTR>> entries;
    for (int i = 0; i < m_chosenList.GetCount(); ++i) {
      CString text;
      m_chosenList.GetText(i, text);
      text.Trim();
      text.Replace(oldPrefix + ".", newPrefix + ".");
      if (!text.IsEmpty()) entries.emplace_back(text, m_chosenList.GetItemData(i));
    }
    m_chosenList.ResetContent();
    for (const auto& [text, data] : entries) m_chosenList.SetItemData(m_chosenList.AddString(text), data);
    RebuildChosenTexts();
  }
  // The alias is stored last, since the code above still needs the old one to find the texts to
  // replace.
  m_table.SetAlias(alias);
}

// Editing works on a single entry, so the button is off for none and for several. Setting a
// selection from code sends no LBN_SELCHANGE, so the methods that do so must call this themselves.
void KcQueryWizardStep1Ppg::UpdateEditButton() {
  if (m_editButton.GetSafeHwnd() != nullptr) m_editButton.EnableWindow(m_chosenList.GetSelCount() == 1);
}

// Makes m_chosenFields a copy of the list box as it stands: the old strings are deleted, each
// entry is trimmed and blank ones are left out. Any pointer taken earlier into m_chosenFields is
// invalid afterwards.
void KcQueryWizardStep1Ppg::RebuildChosenTexts() {
  KcQWDeleteStrings(m_chosenFields);
  for (int i = 0; i < m_chosenList.GetCount(); ++i) {
    CString text;
    m_chosenList.GetText(i, text);
    text.Trim();
    if (!text.IsEmpty()) m_chosenFields.AddTail(new CString(text));
  }
}

// The texts are stored before the count is tested, so m_chosenFields follows the list even when
// the step is refused. The wizard moves on only with at least one chosen entry.
bool KcQueryWizardStep1Ppg::ValidateStep() {
  if (!UpdateData(TRUE)) return false;
  RebuildChosenTexts();
  if (m_chosenList.GetCount() > 0) return true;
  Say(KcQWLoadString(IDS_QW_NO_SELECTION));
  return false;
}

void KcQueryWizardStep1Ppg::OnSettledChange(int id) {
  if (id == IDC_QW_TABLE) OnTableChange();
}

// A known control id answers TRUE for every notification code, also for those nothing is done
// about. The table change alone is posted instead of handled here, so OnTableChange runs after the
// combo has finished its own update.
BOOL KcQueryWizardStep1Ppg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  switch (id) {
    case IDC_QW_ADD:
      if (code == BN_CLICKED) AddSelectedFields();
      return TRUE;
    case IDC_QW_ADD_ALL:
      if (code == BN_CLICKED) AddAllFields();
      return TRUE;
    case IDC_QW_REMOVE:
      if (code == BN_CLICKED) RemoveSelectedFields();
      return TRUE;
    case IDC_QW_REMOVE_ALL:
      if (code == BN_CLICKED) RemoveAllFields();
      return TRUE;
    case IDC_QW_AVAILABLE_FIELDS:
      if (code == LBN_DBLCLK) AddSelectedFields();
      return TRUE;
    case IDC_QW_CHOSEN_FIELDS:
      if (code == LBN_SELCHANGE) UpdateEditButton();
      if (code == LBN_DBLCLK) EditChosenField();
      return TRUE;
    case IDC_QW_EDIT_FIELD:
      if (code == BN_CLICKED) EditChosenField();
      return TRUE;
    case IDC_QW_TABLE:
      if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE) PostSettledChange(IDC_QW_TABLE);
      return TRUE;
    case IDC_QW_ALIAS:
      if (code == EN_KILLFOCUS) OnAliasChange();
      return TRUE;
    default:
      return KcQueryWizardPpg::OnCommand(wParam, lParam);
  }
}

// ============================================================== questions

KcQueryWizardStep2Ppg::KcQueryWizardStep2Ppg()
    : KcQueryWizardQuestionPpg(IDD_QW_STEP2, IDC_QW_ANSWER_NO, IDC_QW_ANSWER_YES) {}
KcQueryWizardStep5Ppg::KcQueryWizardStep5Ppg()
    : KcQueryWizardQuestionPpg(IDD_QW_STEP5, IDC_QW_ANSWER_NO, IDC_QW_ANSWER_YES) {}
// The first button id stands for no and the second for yes, so picking IDC_QW_SUMMARISE makes the
// answer true.
KcQueryWizardStep7Ppg::KcQueryWizardStep7Ppg()
    : KcQueryWizardQuestionPpg(IDD_QW_STEP7, IDC_QW_INDIVIDUAL, IDC_QW_SUMMARISE) {}

// Only the yes button is read, so an unanswered question counts as no. The step is never refused;
// the answer is just stored.
bool KcQueryWizardQuestionPpg::ValidateStep() {
  m_answer = ::IsDlgButtonChecked(m_hWnd, m_yesId) == BST_CHECKED;
  return true;
}

// Shows the stored answer again when the user returns. Both buttons are set, because
// CheckDlgButton changes one button and does not clear the other of the pair.
BOOL KcQueryWizardQuestionPpg::OnSetActive() {
  ::CheckDlgButton(m_hWnd, m_noId, m_answer ? BST_UNCHECKED : BST_CHECKED);
  ::CheckDlgButton(m_hWnd, m_yesId, m_answer ? BST_CHECKED : BST_UNCHECKED);
  return KcQueryWizardPpg::OnSetActive();
}

// Either answer is valid, so Back and Next are both enabled without looking at the page. The
// message is posted, not sent, so it takes effect after the current notification has been handled.
void KcQueryWizardQuestionPpg::UpdateStepButtons(bool /*checkPage*/) {
  if (KcDynWizardDlg* wizard = GetWizardDlg())
    wizard->PostMessage(PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(PSWIZB_BACK | PSWIZB_NEXT));
}

BOOL KcQueryWizardQuestionPpg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if ((id == m_noId || id == m_yesId) && HIWORD(wParam) == BN_CLICKED) UpdateStepButtons(false);
  return KcQueryWizardPpg::OnCommand(wParam, lParam);
}

// ================================================================ summary

// ------------------------------------------------------------ table combo

// The mark drawn beside a marked entry (bitmap 21101), with its size.
static HBITMAP LoadMarkBitmap(int& width, int& height) {
  // AfxFindResourceHandle finds the module that holds the bitmap, which need not be the program
  // itself. If loading fails, width and height are left as they were and the null handle tells the
  // drawing code to leave the mark out. The caller owns the bitmap and must delete it.
  HBITMAP mark = ::LoadBitmapA(AfxFindResourceHandle(MAKEINTRESOURCE(IDB_QW_AGGREGATE_MARK), RT_BITMAP),
                               MAKEINTRESOURCE(IDB_QW_AGGREGATE_MARK));
  if (mark != nullptr) {
    BITMAP info{};
    ::GetObjectA(mark, sizeof(info), &info);
    width = info.bmWidth;
    height = info.bmHeight;
  }
  return mark;
}


KcQWTableComboBox::KcQWTableComboBox() {
  m_mark = LoadMarkBitmap(m_markWidth, m_markHeight);
}

KcQWTableComboBox::~KcQWTableComboBox() {
  KcQWDeleteStrings(m_markedNames);
  if (m_mark != nullptr) ::DeleteObject(m_mark);
}

void KcQWTableComboBox::SetMarkedNames(const KcStringDLP& names) {
  KcQWDeleteStrings(m_markedNames);
  m_markedNames.Append(&names);
}

bool KcQWTableComboBox::IsMarked(const CString& text) const {
  for (POSITION position = m_markedNames.GetHeadPosition(); position != nullptr;)
    if (m_markedNames.GetNext(position)->CompareNoCase(text) == 0) return true;
  return false;
}

void KcQWTableComboBox::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  if (drawItem == nullptr) return;
  CDC* dc = CDC::FromHandle(drawItem->hDC);
  CRect item(drawItem->rcItem);
  if (GetCount() <= 0) {
    dc->FillSolidRect(&item, RGB(255, 255, 255));
    return;
  }
  CString text;
  // The id is unsigned and arrives as -1 when no entry is meant, hence the cast before the test.
  // The text then stays empty, but the background is still painted below.
  if (static_cast<int>(drawItem->itemID) >= 0) GetLBText(static_cast<int>(drawItem->itemID), text);
  const bool highlighted = (drawItem->itemState & (ODS_SELECTED | ODS_FOCUS)) != 0;
  dc->SetTextColor(highlighted ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : RGB(0, 0, 0));
  dc->SetBkColor(highlighted ? ::GetSysColor(COLOR_HIGHLIGHT) : RGB(255, 255, 255));
  const bool marked = m_mark != nullptr && IsMarked(text);
  // A marked text starts behind the mark with two pixels of space on either side: with a mark 12
  // wide and item.left at 0 the text begins at 16, otherwise at 2.
  const int textLeft = marked ? item.left + 2 + m_markWidth + 2 : item.left + 2;
  item.bottom -= 1;
  // ETO_OPAQUE fills the whole rectangle with the background colour while writing the text. The
  // mark must therefore be drawn afterwards, or it would be painted over.
  dc->ExtTextOut(textLeft, item.top + 1, ETO_CLIPPED | ETO_OPAQUE, &item, text, nullptr);
  if (!marked) return;
  CDC memory;
  if (!memory.CreateCompatibleDC(dc)) return;
  // The former bitmap is remembered and selected back after the copy, so that m_mark is not still
  // held by the memory context when the destructor deletes it.
  const HGDIOBJ before = ::SelectObject(memory.GetSafeHdc(), m_mark);
  dc->BitBlt(item.left + 2, item.top + (item.Height() - m_markHeight) / 2, m_markWidth, m_markHeight, &memory, 0, 0,
             SRCCOPY);
  ::SelectObject(memory.GetSafeHdc(), before);
}

// A screen context carries the system's default font, so the height comes from that one and does
// not follow the font set on the control.
void KcQWTableComboBox::MeasureItem(LPMEASUREITEMSTRUCT measureItem) {
  TEXTMETRIC metrics{};
  const HDC screen = ::GetDC(nullptr);
  ::GetTextMetricsA(screen, &metrics);
  ::ReleaseDC(nullptr, screen);
  measureItem->itemHeight = static_cast<UINT>(metrics.tmInternalLeading + metrics.tmAscent);
}

// ------------------------------------------------------- aggregate list

KcQWAggregateListBox::KcQWAggregateListBox() {
  m_mark = LoadMarkBitmap(m_markWidth, m_markHeight);
}

KcQWAggregateListBox::~KcQWAggregateListBox() {
  if (m_mark != nullptr) ::DeleteObject(m_mark);
}

// Answers null when the list sits on something other than a summary page; rows are then drawn
// without marks.
KcQueryWizardStep8Ppg* KcQWAggregateListBox::GetPage() const {
  return dynamic_cast<KcQueryWizardStep8Ppg*>(GetParent());
}

// The mark shows that the summary page already has a calculation of this aggregate for its
// selected field. It is worked out at each drawing, so the page must invalidate the list whenever
// the field or the calculations change.
void KcQWAggregateListBox::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  if (drawItem == nullptr || static_cast<int>(drawItem->itemID) < 0) return;
  CDC* dc = CDC::FromHandle(drawItem->hDC);
  CString text;
  GetText(static_cast<int>(drawItem->itemID), text);
  // The highlight is drawn only while the list has the focus, although the row stays selected
  // without it.
  const bool highlighted = (drawItem->itemState & ODS_SELECTED) != 0 && ::GetFocus() == m_hWnd;
  dc->SetTextColor(::GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  dc->SetBkColor(::GetSysColor(highlighted ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  const CRect item(drawItem->rcItem);
  KcQueryWizardStep8Ppg* page = GetPage();
  const bool marked = m_mark != nullptr && page != nullptr && page->GetFieldCalculation(text) != nullptr;
  // The text starts at the same place in every row, marked or not, so the names line up.
  dc->ExtTextOut(item.left + m_markWidth + 4, item.top, ETO_CLIPPED | ETO_OPAQUE, &item, text, nullptr);
  if (marked) {
    CDC memory;
    if (memory.CreateCompatibleDC(dc)) {
      const HGDIOBJ before = ::SelectObject(memory.GetSafeHdc(), m_mark);
      dc->BitBlt(item.left + 2, item.top + (item.Height() - m_markHeight) / 2, m_markWidth, m_markHeight, &memory, 0,
                 0, SRCCOPY);
      ::SelectObject(memory.GetSafeHdc(), before);
    }
  }
}

void KcQWAggregateListBox::MeasureItem(LPMEASUREITEMSTRUCT measureItem) {
  TEXTMETRIC metrics{};
  const HDC screen = ::GetDC(nullptr);
  ::GetTextMetricsA(screen, &metrics);
  ::ReleaseDC(nullptr, screen);
  measureItem->itemHeight = static_cast<UINT>(metrics.tmInternalLeading + metrics.tmAscent);
}

KcQWCalculationListBox::~KcQWCalculationListBox() = default;

// The key is caught before normal dispatching and only when it is meant for this list. The page's
// OnDelete does the work, so the calculation and its row go together.
BOOL KcQWCalculationListBox::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd && pMsg->wParam == VK_DELETE) {
    // Without a selection the key is swallowed.
    if (GetCurSel() >= 0)
      if (auto* page = dynamic_cast<KcQueryWizardStep8Ppg*>(GetParent())) page->OnDelete();
    return TRUE;
  }
  return CListBox::PreTranslateMessage(pMsg);
}

KcQueryWizardStep8Ppg::KcQueryWizardStep8Ppg() : KcQueryWizardPpg(IDD_QW_STEP8) {}

// m_calculations owns the calculations; the rows of the calculation list only borrow the pointers.
KcQueryWizardStep8Ppg::~KcQueryWizardStep8Ppg() {
  while (!m_calculations.IsEmpty()) delete m_calculations.RemoveHead();
}

// The lists are refilled at each activation, since the fields may have changed on an earlier page,
// while the calculations are kept. The selections are remembered as texts because an index may
// mean another entry after refilling; a text that is gone falls back to the first row.
BOOL KcQueryWizardStep8Ppg::OnSetActive() {
  KcQWBindControl(this, m_fieldList, IDC_QW_SUMMARY_FIELDS);
  KcQWBindControl(this, m_aggregateList, IDC_QW_AGGREGATES);
  KcQWBindControl(this, m_calculationList, IDC_QW_CALCULATIONS);
  KcQueryWizardDlg* wizard = GetQueryWizardDlg();
  if (wizard == nullptr) return FALSE;
  CString field;
  CString aggregate;
  if (m_fieldList.GetCurSel() >= 0) m_fieldList.GetText(m_fieldList.GetCurSel(), field);
  if (m_aggregateList.GetCurSel() >= 0) m_aggregateList.GetText(m_aggregateList.GetCurSel(), aggregate);
  for (CListBox* list :
       {&m_fieldList, static_cast<CListBox*>(&m_aggregateList), static_cast<CListBox*>(&m_calculationList)}) {
    list->SetFont(KcUtils::GetDefaultUIFont());
    list->ResetContent();
  }
  KcStringDLP fields;
  // The wizard appends new strings for the fields chosen before this page. The list box takes
  // their text, so they are deleted right after filling it.
  wizard->GetSelectedFields(&fields, this, false);
  for (POSITION position = fields.GetHeadPosition(); position != nullptr;) m_fieldList.AddString(*fields.GetNext(position));
  KcQWDeleteStrings(fields);
  if (m_fieldList.SelectString(-1, field) < 0) m_fieldList.SetCurSel(0);
  const KcStringDLP* aggregates = wizard->GetAggregateNames();
  for (POSITION position = aggregates->GetHeadPosition(); position != nullptr;)
    m_aggregateList.AddString(*aggregates->GetNext(position));
  if (m_aggregateList.SelectString(-1, aggregate) < 0) m_aggregateList.SetCurSel(0);
  FillCalculations();
  ::CheckDlgButton(m_hWnd, IDC_QW_COUNT_RECORDS, FindCountStar() != nullptr ? BST_CHECKED : BST_UNCHECKED);
  UpdateButtons();
  return KcQueryWizardPpg::OnSetActive();
}

// Rebuilds the rows from m_calculations, which is the list that counts. The pointer kept in each
// row lets OnDelete and OnAggregateSelected find the calculation without parsing its text.
void KcQueryWizardStep8Ppg::FillCalculations() {
  m_calculationList.ResetContent();
  for (POSITION position = m_calculations.GetHeadPosition(); position != nullptr;) {
    KcQueryModelAggregate* calculation = m_calculations.GetNext(position);
    const int index = m_calculationList.AddString(calculation->GetAggregateWithArgument());
    m_calculationList.SetItemData(index, reinterpret_cast<DWORD_PTR>(calculation));
  }
}

// The record count has no state of its own: the check box is ticked exactly when this finds a
// calculation.
KcQueryModelAggregate* KcQueryWizardStep8Ppg::FindCountStar() const {
  for (POSITION position = m_calculations.GetHeadPosition(); position != nullptr;) {
    KcQueryModelAggregate* calculation = m_calculations.GetNext(position);
    if (calculation->IsCountStar()) return calculation;
  }
  return nullptr;
}

// One aggregate may be used once per field: an equal pair is refused with a message, and nothing
// changes. On a page without a window the calculation is only stored, and FillCalculations shows
// it later. The aggregate list is redrawn because the new calculation may bring a mark.
bool KcQueryWizardStep8Ppg::AddCalculation(const CString& aggregate, const CString& field) {
  for (POSITION position = m_calculations.GetHeadPosition(); position != nullptr;) {
    const KcQueryModelAggregate* calculation = m_calculations.GetNext(position);
    if (calculation->GetDisplayName() == aggregate && calculation->GetArgExpr() == field) {
      Say(KcQWLoadString(IDS_QW_AGGREGATE_EXISTS), MB_OK);
      return false;
    }
  }
  auto* calculation = new KcQueryModelAggregate(aggregate, field);
  m_calculations.AddTail(calculation);
  if (m_calculationList.GetSafeHwnd() != nullptr) {
    const int index = m_calculationList.AddString(calculation->GetAggregateWithArgument());
    m_calculationList.SetItemData(index, reinterpret_cast<DWORD_PTR>(calculation));
    m_calculationList.SetCurSel(index);
    UpdateButtons();
    m_aggregateList.Invalidate();
  }
  return true;
}

// Brings the calculations in line with the check box and does nothing if they already agree. The
// aggregate list needs no redrawing after a removal, as GetFieldCalculation ignores the record
// count.
void KcQueryWizardStep8Ppg::SetCountRecords(bool count) {
  KcQueryModelAggregate* countStar = FindCountStar();
  if (count && countStar == nullptr) {
    AddCalculation("COUNT", "*");
  } else if (!count && countStar != nullptr) {
    m_calculations.Remove(countStar);
    // The row is found by the calculation's text, so this has to happen before the object is
    // deleted.
    const int index = m_calculationList.FindStringExact(-1, countStar->GetAggregateWithArgument());
    if (index >= 0) {
      m_calculationList.DeleteString(index);
      // Selects the row that moved up, or else the one before it. Deleting row 2 of three selects
      // row 1; deleting the only row gives -1, which clears the selection.
      m_calculationList.SetCurSel(index < m_calculationList.GetCount() ? index : index - 1);
    }
    delete countStar;
    UpdateButtons();
  }
}

// Shared by the button and a double click on an aggregate; the double click can come without a
// selected field, so both selections are checked again.
void KcQueryWizardStep8Ppg::OnAdd() {
  const int field = m_fieldList.GetCurSel();
  const int aggregate = m_aggregateList.GetCurSel();
  if (field < 0 || aggregate < 0) return;
  CString fieldText;
  CString aggregateText;
  m_fieldList.GetText(field, fieldText);
  m_aggregateList.GetText(aggregate, aggregateText);
  AddCalculation(aggregateText, fieldText);
}

// The calculation leaves m_calculations and is asked about the record count while it still exists;
// only then are the object and its row removed. Unticking the box through CheckDlgButton sends no
// click, so SetCountRecords is not entered from here.
void KcQueryWizardStep8Ppg::OnDelete() {
  const int index = m_calculationList.GetCurSel();
  if (index < 0) return;
  auto* calculation = reinterpret_cast<KcQueryModelAggregate*>(m_calculationList.GetItemData(index));
  m_calculations.Remove(calculation);
  if (calculation != nullptr && calculation->IsCountStar())
    ::CheckDlgButton(m_hWnd, IDC_QW_COUNT_RECORDS, BST_UNCHECKED);
  delete calculation;
  m_calculationList.DeleteString(index);
  m_calculationList.SetCurSel(index < m_calculationList.GetCount() ? index : index - 1);
  UpdateButtons();
  m_aggregateList.Invalidate();
}

// Looks for a calculation of the aggregate over the currently selected field; without a selection
// or a bound list the answer is null. The record count belongs to no field and is skipped. The
// aggregate list calls this for the rows it draws, so it must not change anything.
KcQueryModelAggregate* KcQueryWizardStep8Ppg::GetFieldCalculation(const CString& aggregate) const {
  const int selected = m_fieldList.GetSafeHwnd() != nullptr ? m_fieldList.GetCurSel() : -1;
  if (selected < 0) return nullptr;
  CString field;
  m_fieldList.GetText(selected, field);
  for (POSITION position = m_calculations.GetHeadPosition(); position != nullptr;) {
    KcQueryModelAggregate* calculation = m_calculations.GetNext(position);
    if (!calculation->IsCountStar() && calculation->GetArgExpr() == field &&
        calculation->GetDisplayName().CompareNoCase(aggregate) == 0)
      return calculation;
  }
  return nullptr;
}

// This runs from a posted message, so the focus may have moved on by then; the calculation's row
// is selected only while the user is still in the aggregate list.
void KcQueryWizardStep8Ppg::OnAggregateSelected() {
  const int aggregate = m_aggregateList.GetCurSel();
  if (aggregate < 0 || m_fieldList.GetCurSel() < 0 || ::GetFocus() != m_aggregateList.GetSafeHwnd()) return;
  CString text;
  m_aggregateList.GetText(aggregate, text);
  KcQueryModelAggregate* calculation = GetFieldCalculation(text);
  for (int i = 0; calculation != nullptr && i < m_calculationList.GetCount(); ++i)
    if (reinterpret_cast<KcQueryModelAggregate*>(m_calculationList.GetItemData(i)) == calculation) {
      m_calculationList.SetCurSel(i);
      UpdateButtons();
      break;
    }
}

// Derives both buttons from the current selections. SetCurSel sends no notification, so code that
// changes a selection has to call this afterwards.
void KcQueryWizardStep8Ppg::UpdateButtons() {
  if (HWND add = ::GetDlgItem(m_hWnd, IDC_QW_ADD_CALCULATION))
    ::EnableWindow(add, m_fieldList.GetCurSel() >= 0 && m_aggregateList.GetCurSel() >= 0);
  if (HWND remove = ::GetDlgItem(m_hWnd, IDC_QW_DELETE_CALCULATION))
    ::EnableWindow(remove, m_calculationList.GetCurSel() >= 0);
}

BOOL KcQueryWizardStep8Ppg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == IDC_QW_ADD_CALCULATION && code == BN_CLICKED) {
    OnAdd();
    return TRUE;
  }
  if (id == IDC_QW_AGGREGATES && code == LBN_DBLCLK) {
    OnAdd();
    return TRUE;
  }
  if (id == IDC_QW_DELETE_CALCULATION && code == BN_CLICKED) {
    OnDelete();
    return TRUE;
  }
  if (id == IDC_QW_COUNT_RECORDS && code == BN_CLICKED) {
    SetCountRecords(::IsDlgButtonChecked(m_hWnd, IDC_QW_COUNT_RECORDS) == BST_CHECKED);
    return TRUE;
  }
  if ((id == IDC_QW_SUMMARY_FIELDS || id == IDC_QW_AGGREGATES || id == IDC_QW_CALCULATIONS) && code == LBN_SELCHANGE) {
    PostSettledChange(id);
    return TRUE;
  }
  return KcQueryWizardPpg::OnCommand(wParam, lParam);
}

void KcQueryWizardStep8Ppg::OnSettledChange(int id) {
  UpdateButtons();
  // The marks follow the field; an aggregate chosen shows its calculation.
  if (id == IDC_QW_SUMMARY_FIELDS) m_aggregateList.Invalidate();
  if (id == IDC_QW_AGGREGATES) OnAggregateSelected();
}

// ================================================================= output

KcQueryWizardStep9Ppg::KcQueryWizardStep9Ppg() : KcQueryWizardPpg(IDD_QW_STEP9), m_grid(this) {}

// The page owns its columns; m_sortOrder refers to them by field text and holds no pointers.
KcQueryWizardStep9Ppg::~KcQueryWizardStep9Ppg() {
  while (!m_columns.IsEmpty()) delete m_columns.RemoveHead();
}

void KcQueryWizardStep9Ppg::DoDataExchange(CDataExchange* pDX) {
  KcQueryWizardPpg::DoDataExchange(pDX);
  KcQWBindControl(this, m_grid, IDC_QW_OUTPUT_GRID);
  DDX_Text(pDX, IDC_QW_QUERY_NAME, m_queryName);
}

// Merges the wizard's fields into the columns so that surviving ones keep their alias, sort type
// and place. With columns A, B, C and fields A, C, D, B goes and D is added at the end. A field
// text gets one column at most, which the sort order relies on, as it finds columns by text.
void KcQueryWizardStep9Ppg::SyncColumns(const KcStringDLP& fields) {
  for (POSITION position = m_columns.GetHeadPosition(); position != nullptr;) {
    // GetNext moves position on before the removal, so the position of the current column is kept
    // separately. The sort entry is removed before the delete because its text is read from the
    // column.
    const POSITION at = position;
    KcQWColumnInfo* column = m_columns.GetNext(position);
    if (!fields.Contains(column->GetFieldExpr(), true)) {
      m_columns.RemoveAt(at);
      if (POSITION sorted = m_sortOrder.Find(column->GetFieldExpr())) m_sortOrder.RemoveAt(sorted);
      delete column;
    }
  }
  for (POSITION position = fields.GetHeadPosition(); position != nullptr;) {
    const CString& field = *fields.GetNext(position);
    bool present = false;
    for (POSITION at = m_columns.GetHeadPosition(); at != nullptr && !present;)
      present = m_columns.GetNext(at)->GetFieldExpr() == field;
    // Columns join one at a time, so MakeDefaultName sees the names given just before. The sort
    // key 0 is provisional: SyncSortOrder sets it to -1.
    if (!present) m_columns.AddTail(new KcQWColumnInfo(field, MakeDefaultName(field), KcQWColumnInfo::kNotSorted, 0));
  }
  SyncSortOrder();
}

// The first pass leaves exactly the sorted columns in m_sortOrder, with newly sorted ones at the
// end; the second turns positions into keys from 0. With the order A, C, if B becomes sorted and C
// unsorted, the order becomes A, B and the keys are A 0, B 1, C -1. So keys have no gaps or
// repeats, as ConstructQueryModel requires.
void KcQueryWizardStep9Ppg::SyncSortOrder() {
  for (POSITION position = m_columns.GetHeadPosition(); position != nullptr;) {
    const KcQWColumnInfo* column = m_columns.GetNext(position);
    const bool sorted = column->GetSortType() != KcQWColumnInfo::kNotSorted;
    POSITION at = m_sortOrder.Find(column->GetFieldExpr());
    if (sorted && at == nullptr) m_sortOrder.AddTail(column->GetFieldExpr());
    if (!sorted && at != nullptr) m_sortOrder.RemoveAt(at);
  }
  for (POSITION position = m_columns.GetHeadPosition(); position != nullptr;) {
    KcQWColumnInfo* column = m_columns.GetNext(position);
    int key = -1;
    if (column->GetSortType() != KcQWColumnInfo::kNotSorted) {
      int index = 0;
      for (POSITION at = m_sortOrder.GetHeadPosition(); at != nullptr; ++index)
        if (m_sortOrder.GetNext(at) == column->GetFieldExpr()) {
          key = index;
          break;
        }
    }
    column->SetSortKey(key);
  }
}

// Compares with the columns already in the list, so a new column must be named before it is added.
bool KcQueryWizardStep9Ppg::IsAliasTaken(const CString& alias) const {
  for (POSITION position = m_columns.GetHeadPosition(); position != nullptr;)
    if (m_columns.GetNext(position)->GetAlias().CompareNoCase(alias) == 0) return true;
  return false;
}

// Without a prefix the names start at "Expr1" and go on with "Expr2". With the prefix Sum the
// first is "SumExpr" without a number, then "SumExpr1". A base of 18 characters that is taken is
// cut to 17, which leaves room for a digit.
CString KcQueryWizardStep9Ppg::NameExpression(const CString& prefix) const {
  CString base = KcQWCutCharacters(prefix + "Expr", 18);
  CString candidate;
  if (prefix.IsEmpty()) {
    if (CharacterCount(base) + 1 > 18) base = KcQWCutCharacters(base, 17);
    candidate = base + "1";
  } else {
    candidate = base;
    if (IsAliasTaken(candidate) && CharacterCount(candidate) >= 18) candidate = base = KcQWCutCharacters(base, 17);
  }
  for (int number = 1; IsAliasTaken(candidate); ++number) candidate.Format("%s%d", LPCTSTR(base), number);
  return candidate;
}

// A calculation is named from its prefix and its argument, any other field from itself.
// "Orders.City" gives "City", and "City1" if that is taken; with the prefix Sum, "Orders.Total"
// gives "SumTotal"; "Orders.Price * 2" is no plain name and goes to NameExpression.
CString KcQueryWizardStep9Ppg::MakeDefaultName(const CString& fieldExpr) const {
  CString prefix;
  CString part = fieldExpr;
  if (KcQueryWizardDlg* wizard = GetQueryWizardDlg()) {
    if (const KcQueryModelAggregate* calculation = wizard->GetAggregateCalculation(fieldExpr)) {
      prefix = calculation->GetPrefixNameForField();
      part = calculation->GetArgExpr();
    }
  }
  CString name;
  if (part == "*") {
    name = prefix + "Star";
  } else {
    // Only a plain, possibly qualified, field name gives its last part.
    CString last;
    if (!IsPlainFieldName(part) || !KcQueryUtilities::GetLastPartOfText(part, last))
      return NameExpression(prefix);
    last.Trim();
    // The delimiters go before the check, so a name that is valid only when quoted also ends in
    // NameExpression.
    KcQueryUtilities::RemoveDelimiters(last);
    if (!KcQueryUtilities::IsValidIdentifier(last)) return NameExpression(prefix);
    name = prefix + last;
  }
  name = KcQWCutCharacters(name, 18);
  if (!IsAliasTaken(name)) return name;
  // A taken name of full length loses one character for the digit, and the shorter name is tried
  // by itself before numbers are added. The loop below ends because there are only so many columns
  // to collide with.
  if (CharacterCount(name) >= 18) name = KcQWCutCharacters(name, 17);
  if (!IsAliasTaken(name)) return name;
  CString numbered;
  for (int number = 1;; ++number) {
    numbered.Format("%s%d", LPCTSTR(name), number);
    if (!IsAliasTaken(numbered)) return numbered;
  }
}

// Moves the column by one place; at either end, or with a negative index for no active column,
// nothing happens and the answer is false.
bool KcQueryWizardStep9Ppg::MoveColumn(int index, bool left) {
  const int target = left ? index - 1 : index + 1;
  if (index < 0 || target < 0 || target >= m_columns.GetCount()) return false;
  POSITION at = m_columns.FindIndex(index);
  KcQWColumnInfo* column = m_columns.GetAt(at);
  m_columns.RemoveAt(at);
  // The target index is looked up after the removal. In A, B, C, moving A right leaves B, C, and
  // index 1 is C, so A goes before it: B, A, C. Moving B right leaves A, C, where index 2 does not
  // exist, so B goes to the tail.
  if (POSITION before = m_columns.FindIndex(target))
    m_columns.InsertBefore(before, column);
  else
    m_columns.AddTail(column);
  // The grid swaps the two columns' widths and texts; the sort order stays.
  if (m_grid.GetSafeHwnd() != nullptr) m_grid.SwapColumns(index, target);
  return true;
}

void KcQueryWizardStep9Ppg::FillGrid() {
  if (m_grid.GetSafeHwnd() != nullptr) m_grid.Rebuild();
}

// The columns are matched to the present fields at each activation. The wizard's query name is
// taken only the first time or when the field is empty, so a typed name survives going back.
BOOL KcQueryWizardStep9Ppg::OnSetActive() {
  KcQueryWizardDlg* wizard = GetQueryWizardDlg();
  if (wizard == nullptr) return FALSE;
  KcStringDLP fields;
  wizard->GetSelectedFields(&fields, this, false);
  SyncColumns(fields);
  KcQWDeleteStrings(fields);
  if (!m_initialised || m_queryName.IsEmpty()) wizard->GetQueryName(m_queryName);
  if (!m_initialised) {
    m_initialised = true;
    if (HWND edit = ::GetDlgItem(m_hWnd, IDC_QW_QUERY_NAME))
      ::SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(KcUtils::GetDefaultUIFont()->GetSafeHandle()), TRUE);
  }
  // This shows m_queryName and binds the grid if that has not happened yet, so it must come before
  // FillGrid, which skips an unbound grid.
  UpdateData(FALSE);
  FillGrid();
  return KcQueryWizardPpg::OnSetActive();
}

// Checks the query name, then the columns and their aliases, and stops at the first problem with a
// message.
bool KcQueryWizardStep9Ppg::ValidateStep() {
  KcQueryWizardDlg* wizard = GetQueryWizardDlg();
  if (wizard == nullptr || !UpdateData(TRUE)) return false;
  // A cell still being edited has not reached its column yet; without this the checks and the
  // model would use the old value.
  if (m_grid.GetSafeHwnd() != nullptr) m_grid.SaveCurrentCellValue();
  m_queryName.Trim();
  if (m_queryName.IsEmpty()) {
    Say(KcQWLoadString(IDS_SUPPLY_A_VALUE));
    if (HWND edit = ::GetDlgItem(m_hWnd, IDC_QW_QUERY_NAME)) ::SetFocus(edit);
    return false;
  }
  CString error;
  // The name the query came with is accepted without further checks, whatever its case; only a
  // changed name goes through IsValidQueryName.
  if (m_queryName.CompareNoCase(wizard->GetInitialQueryName()) != 0 && !wizard->IsValidQueryName(m_queryName, &error)) {
    Say(error);
    return false;
  }
  if (m_columns.IsEmpty()) {
    Say(KcQWLoadString(IDS_SUPPLY_A_VALUE));
    return false;
  }
  for (POSITION position = m_columns.GetHeadPosition(); position != nullptr;) {
    const POSITION at = position;
    const KcQWColumnInfo* column = m_columns.GetNext(position);
    if (!wizard->IsValidFieldAlias(column->GetAlias(), &error)) {
      Say(error);
      return false;
    }
    // Each alias is compared with the earlier columns only, so every pair is checked once and a
    // column is never compared with itself. Case is ignored: "City" followed by "CITY" is refused
    // at the second.
    for (POSITION earlier = m_columns.GetHeadPosition(); earlier != at;) {
      if (m_columns.GetNext(earlier)->GetAlias().CompareNoCase(column->GetAlias()) == 0) {
        CString text;
        text.Format(KcQWLoadString(IDS_QW_ALIAS_REPEATED), LPCTSTR(column->GetAlias()));
        Say(text);
        return false;
      }
    }
  }
  // The model is built last, from checked values. A false answer from it keeps the wizard on this
  // page like any other failed check.
  return wizard->ConstructQueryModel();
}

BOOL KcQueryWizardStep9Ppg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if ((id == IDC_QW_MOVE_LEFT || id == IDC_QW_MOVE_RIGHT) && HIWORD(wParam) == BN_CLICKED) {
    // The edited value is stored before the move, while the active cell still belongs to the
    // column it was typed for.
    m_grid.SaveCurrentCellValue();
    MoveColumn(m_grid.GetActiveColumn(), id == IDC_QW_MOVE_LEFT);
    return TRUE;
  }
  return KcQueryWizardPpg::OnCommand(wParam, lParam);
}
