/*
 * Lets a wizard add one more table to a query, join it to the tables chosen before it, and edit
 * the query's filter. The table page offers workbook tables and passes its choice as a model to
 * the relationship page one step later, which turns foreign keys into proposed joins and shows
 * them in a grid. The grid hands clicks and keys to that page, whose current row and column tell
 * which cell the text in the shared expression editor belongs to. That text must go back to the
 * grid before the current cell changes. The wizard's selected-table-changed flag makes later pages
 * rebuild, and the relationship page clears it. Table lists obtained from the wizard are freed
 * here by their callers.
 */
#include "querywiz/advanced_pages.h"

#include <algorithm>
#include <set>

#include "datapak/query_utilities.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/multi_string.h"
#include "platform/afx/window_dcs.h"
#include "platform/gdi/gdi.h"
#include "platform/user/painting.h"
#include "querywiz/query_params_dlg.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook.h"
#include "workbook/workbook_table.h"

namespace {
namespace advanced_pages {

// The list holds plain pointers, so each model is deleted as it leaves the list. The list is empty
// afterwards and can be filled again.
void DeleteTables(TPtrList<KcQueryModelTable>& tables) {
  while (!tables.IsEmpty()) delete tables.RemoveHead();
}

// The table among the chosen ones whose owner and name are those of the
// workbook table (with case), or null.
const KcQueryModelTable* FindChosen(const TPtrList<KcQueryModelTable>& chosen, const KcWorkbookTable* table) {
  // Callers pass a key column's parent table straight in, so a null one just matches nothing.
  if (table == nullptr) return nullptr;
  for (POSITION position = chosen.GetHeadPosition(); position != nullptr;) {
    const KcQueryModelTable* candidate = chosen.GetNext(position);
    if (candidate->GetName() == table->GetName() && candidate->GetOwner() == table->GetOwnerDirect())
      return candidate;
  }
  return nullptr;
}

// Compares owner and name rather than pointers, because the model describes a table and is not the
// workbook object itself. The alias plays no part, so the same table chosen twice under two
// aliases matches both times.
bool IsTable(const KcWorkbookTable* table, const KcQueryModelTable& model) {
  return table != nullptr && table->GetName() == model.GetName() && table->GetOwnerDirect() == model.GetOwner();
}

// A column's path below its table: each row-type parent's name delimited
// and ".", then its own name (delimited too when it has parents).
CString ColumnPath(const KcQueryWizardDlg& wizard, const KcWorkbookColumn* column) {
  CString path = column->GetName();
  const KcWorkbookColumn* parent = column->GetRowTypeParentColumn();
  // A column without parents keeps its plain name here. Qualified passes on the same condition, so
  // the concatenation learns whether the path was already delimited.
  if (parent != nullptr) wizard.DelimitName(path);
  // Walks outward and puts each parent in front. For column zip inside addr inside person the path
  // grows from zip to addr.zip to person.addr.zip, with each part delimited on its own before the
  // dot joins it.
  for (; parent != nullptr; parent = parent->GetRowTypeParentColumn()) {
    CString name = parent->GetName();
    wizard.DelimitName(name);
    path = name + "." + path;
  }
  return path;
}

CString Qualified(const KcQueryWizardDlg& wizard, const CString& alias, const KcWorkbookColumn* column) {
  return wizard.ConcatenateColumnAndTableAlias(alias, ColumnPath(wizard, column),
                                               column->GetRowTypeParentColumn() != nullptr);
}

}  // namespace advanced_pages
}  // namespace

// ============================================================ next table

KcQueryWizardStep3Ppg::KcQueryWizardStep3Ppg() : KcQueryWizardStep1Ppg(IDD_QW_STEP3) {}

void KcQueryWizardStep3Ppg::DoDataExchange(CDataExchange* pDX) {
  KcQueryWizardStep1Ppg::DoDataExchange(pDX);
  KcQWBindControl(this, m_relatedCheck, IDC_QW_RELATED_ONLY);
  DDX_Check(pDX, IDC_QW_RELATED_ONLY, m_relatedOnly);
}

// Returns workbook tables that share a foreign key column pair with a chosen table, in workbook
// order. A table appears once however many keys link it, because the search through its keys stops
// at the first match. The pointers still belong to the workbook and must not be deleted.
std::vector<KcWorkbookTable*> KcQWRelatedTables(KcWorkbookCatalog& workbook,
                                                const TPtrList<KcQueryModelTable>& chosen) {
  std::vector<KcWorkbookTable*> related;
  KcWorkbookTableList* tables = workbook.GetTables();
  for (POSITION position = tables->GetHeadPosition(); position != nullptr;) {
    KcWorkbookTable* table = tables->GetNext(position);
    bool found = false;
    KcWorkbookForeignKeyList* keys = table->GetForeignKeyList();
    for (POSITION at = keys->GetHeadPosition(); !found && at != nullptr;) {
      const KcWorkbookForeignKey* key = keys->GetNext(at);
      KcWorkbookKeyList* keyColumns = key->GetKeyList();
      KcWorkbookKeyList* foreignColumns = key->GetForeignKeyList();
      if (keyColumns == nullptr || foreignColumns == nullptr) continue;
      POSITION k = keyColumns->GetHeadPosition();
      POSITION f = foreignColumns->GetHeadPosition();
      // Key and foreign columns are paired by position, and the walk ends with the shorter list.
      // With three key columns and two foreign columns, two pairs are looked at.
      while (!found && k != nullptr && f != nullptr) {
        const KcWorkbookTable* keyTable = keyColumns->GetNext(k)->GetParentTable();
        const KcWorkbookTable* foreignTable = foreignColumns->GetNext(f)->GetParentTable();
        // The pair's other side is chosen (a table related to itself
        // counts once it is chosen).
        found = (keyTable == table && advanced_pages::FindChosen(chosen, foreignTable) != nullptr) ||
                (foreignTable == table && advanced_pages::FindChosen(chosen, keyTable) != nullptr);
      }
    }
    if (found) related.push_back(table);
  }
  return related;
}

// Fills the combo with the related tables or with the full list, then selects the first entry.
// False means that the full list could not be filled; the wizard has then been told, and the
// selection is not updated.
bool KcQueryWizardStep3Ppg::FillTables() {
  KcQueryWizardDlg* wizard = GetQueryWizardDlg();
  m_tableCombo.ResetContent();
  if (m_relatedOnly != 0) {
    // A workbook of another type fails the cast and gives no related tables, which leads to the
    // full list below.
    auto* workbook = dynamic_cast<KcWorkbookCatalog*>(wizard->GetWorkbook());
    TPtrList<KcQueryModelTable> earlier;
    wizard->GetSelectedTableList(&earlier, this, false);
    if (workbook != nullptr) {
      for (KcWorkbookTable* table : KcQWRelatedTables(*workbook, earlier)) {
        CString text = table->GetDisplayName();
        if (wizard->IsOwnerShown() && !table->GetOwnerDirect().IsEmpty())
          text = wizard->ConcatenateTableAliasAndOwner(table->GetOwnerDirect(), text);
        // The item data is the workbook's own table pointer, so an entry is valid as long as the
        // workbook keeps that table.
        m_tableCombo.SetItemData(m_tableCombo.AddString(text), reinterpret_cast<DWORD_PTR>(table));
      }
    }
    advanced_pages::DeleteTables(earlier);
    // With nothing related to show, the restriction is dropped in both the member and the check
    // box. The test that follows then sees 0 and loads the full list, so the two steps must stay
    // in this order.
    if (m_tableCombo.GetCount() == 0) {
      m_relatedOnly = 0;
      m_relatedCheck.SetCheck(BST_UNCHECKED);
    }
  }
  if (m_relatedOnly == 0 && !KcQWFillTableCombo(m_tableCombo, *wizard)) {
    wizard->OutOfMemory();
    return false;
  }
  // Setting the selection from code sends no change notification, so OnTableChange is called by
  // hand. An empty combo gets -1, meaning no selection.
  m_tableCombo.SetCurSel(m_tableCombo.GetCount() > 0 ? 0 : -1);
  OnTableChange();
  return true;
}

// The first visit fills the combo; a later visit keeps it unless an earlier table changed. The
// marks and the edit button are refreshed in both cases.
BOOL KcQueryWizardStep3Ppg::OnSetActive() {
  KcQueryWizardDlg* wizard = GetQueryWizardDlg();
  if (wizard == nullptr) return KcQueryWizardPpg::OnSetActive();
  if (!m_activated) {
    m_activated = true;
    UpdateData(FALSE);
    SetDefaultFonts();
    m_editButton.EnableWindow(FALSE);
    if (!FillTables()) return FALSE;
  } else if (wizard->IsSelectedTableChanged()) {
    // An earlier table changed: the list follows it.
    m_relatedOnly = 1;
    // The member is set without a data exchange, so the box is checked separately. The changed
    // flag is left standing, because the relationship page after this one still has to see it
    // before clearing it.
    m_relatedCheck.SetCheck(BST_CHECKED);
    if (!FillTables()) return FALSE;
  }
  MarkEarlierTables();
  UpdateEditButton();
  return KcQueryWizardPpg::OnSetActive();
}

// The combo marks entries by their text, so each earlier table is turned into the string its entry
// would show, with the owner added under the same condition as in FillTables.
void KcQueryWizardStep3Ppg::MarkEarlierTables() {
  KcQueryWizardDlg* wizard = GetQueryWizardDlg();
  TPtrList<KcQueryModelTable> earlier;
  wizard->GetSelectedTableList(&earlier, this, false);
  KcStringDLP names;
  for (POSITION position = earlier.GetHeadPosition(); position != nullptr;) {
    const KcQueryModelTable* table = earlier.GetNext(position);
    // Written as the combo writes its items.
    CString name = table->GetName();
    if (wizard->IsOwnerShown() && !table->GetOwner().IsEmpty())
      name = wizard->ConcatenateTableAliasAndOwner(table->GetOwner(), name);
    names.AddTail(new CString(name));
  }
  // The strings were allocated in this method and are freed together with the table models once
  // the combo has been given them.
  m_tableCombo.SetMarkedNames(names);
  KcQWDeleteStrings(names);
  advanced_pages::DeleteTables(earlier);
}

bool KcQueryWizardStep3Ppg::IsEarlierAlias(const CString& alias) const {
  KcQueryWizardDlg* wizard = GetQueryWizardDlg();
  if (wizard == nullptr) return false;
  TPtrList<KcQueryModelTable> earlier;
  wizard->GetSelectedTableList(&earlier, this, false);
  bool taken = false;
  for (POSITION position = earlier.GetHeadPosition(); position != nullptr;)
    taken = taken || earlier.GetNext(position)->GetAlias().CompareNoCase(alias) == 0;
  advanced_pages::DeleteTables(earlier);
  return taken;
}

// Keeps the base page's alias if no earlier table uses it; otherwise tries the display name with
// 1, 2 and so on. If the one earlier table already has the alias EMP, a second EMP gets EMP1. The
// number is added before delimiting, so it falls inside any delimiters.
CString KcQueryWizardStep3Ppg::MakeAlias(const KcWorkbookTable& table) const {
  CString alias = KcQueryWizardStep1Ppg::MakeAlias(table);
  for (unsigned number = 1; IsEarlierAlias(alias); ++number) {
    alias.Format("%s%u", table.GetDisplayName().GetString(), number);
    if (KcQueryWizardDlg* wizard = GetQueryWizardDlg()) wizard->DelimitName(alias);
  }
  return alias;
}

// Refuses an alias already held by an earlier table, and puts the focus back in the alias field so
// that it can be corrected.
bool KcQueryWizardStep3Ppg::AcceptAlias(const CString& alias) {
  if (!IsEarlierAlias(alias)) return true;
  CString message;
  message.Format(KcQWLoadString(IDS_QW_ALIAS_EXISTS), alias.GetString());
  Say(message, MB_OK);
  m_aliasEdit.SetFocus();
  return false;
}

bool KcQueryWizardStep3Ppg::ValidateStep() {
  // Control contents reach the members first, since the check after it reads m_table. An empty
  // name there counts as no table chosen and keeps the user on the page.
  if (!UpdateData(TRUE)) return false;
  if (m_table.GetName().IsEmpty()) {
    Say(KcQWLoadString(IDS_QW_NO_TABLE), MB_OK);
    return false;
  }
  RebuildChosenTexts();
  return true;
}

BOOL KcQueryWizardStep3Ppg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_QW_RELATED_ONLY && HIWORD(wParam) == BN_CLICKED) {
    // The box is read before FillTables, which decides by this member and may reset it to 0 when
    // no related table exists. Refilling also moves the selection to the first entry.
    m_relatedOnly = m_relatedCheck.GetCheck() == BST_CHECKED ? 1 : 0;
    FillTables();
    return TRUE;
  }
  return KcQueryWizardStep1Ppg::OnCommand(wParam, lParam);
}

// ========================================================= join proposals

std::vector<KcQWJoinRow> KcQWProposeJoins(const KcQueryWizardDlg& wizard, const KcQueryModelTable& newTable,
                                          const TPtrList<KcQueryModelTable>& earlier) {
  std::vector<KcQWJoinRow> rows;
  auto* workbook = dynamic_cast<KcWorkbookCatalog*>(wizard.GetWorkbook());
  // The foreign keys hang on the workbook's table, so the model's owner and name are looked up
  // there. If the workbook has no such table, no join is proposed.
  KcWorkbookTable* table =
      workbook != nullptr ? workbook->GetTables()->FindTable(newTable.GetOwner(), newTable.GetName()) : nullptr;
  if (table == nullptr) return rows;
  // Builds one row with the new table's column on the left and the earlier table's on the right. A
  // row equal to one already held is dropped, so two keys over the same columns give one proposal.
  const auto propose = [&](const KcWorkbookColumn* ours, const KcQueryModelTable& other,
                           const KcWorkbookColumn* theirs) {
    // If new table EMP has alias E, earlier table DEPT has alias D, and a key links their DEPTNO
    // columns, the row is DEPTNO qualified by E, then "=", then DEPTNO qualified by D.
    KcQWJoinRow row{advanced_pages::Qualified(wizard, newTable.GetAlias(), ours), "=",
                    advanced_pages::Qualified(wizard, other.GetAlias(), theirs)};
    // A self-reference is proposed once, not again reversed.
    if (advanced_pages::IsTable(theirs->GetParentTable(), newTable)) {
      for (const KcQWJoinRow& held : rows)
        if (held[0] == row[2] && held[2] == row[0]) return;
    }
    for (const KcQWJoinRow& held : rows)
      if (held == row) return;
    rows.push_back(row);
  };
  KcWorkbookForeignKeyList* keys = table->GetForeignKeyList();
  for (POSITION position = keys->GetHeadPosition(); position != nullptr;) {
    const KcWorkbookForeignKey* key = keys->GetNext(position);
    KcWorkbookKeyList* keyColumns = key->GetKeyList();
    KcWorkbookKeyList* foreignColumns = key->GetForeignKeyList();
    if (keyColumns == nullptr || foreignColumns == nullptr) continue;
    POSITION k = keyColumns->GetHeadPosition();
    POSITION f = foreignColumns->GetHeadPosition();
    // Each column pair is proposed separately, so a key over two columns yields two rows.
    while (k != nullptr && f != nullptr) {
      const KcWorkbookColumn* keyColumn = keyColumns->GetNext(k);
      const KcWorkbookColumn* foreignColumn = foreignColumns->GetNext(f);
      // In a key that refers to its own table both tests hold, and the foreign side wins by being
      // asked first. With MGR referring to EMPNO and the table also chosen earlier, the new table
      // supplies MGR and the earlier one EMPNO.
      if (advanced_pages::IsTable(foreignColumn->GetParentTable(), newTable)) {
        if (const KcQueryModelTable* other = advanced_pages::FindChosen(earlier, keyColumn->GetParentTable()))
          propose(foreignColumn, *other, keyColumn);
      } else if (advanced_pages::IsTable(keyColumn->GetParentTable(), newTable)) {
        if (const KcQueryModelTable* other = advanced_pages::FindChosen(earlier, foreignColumn->GetParentTable()))
          propose(keyColumn, *other, foreignColumn);
      }
    }
  }
  return rows;
}

// Keeps the complete rows with both expressions trimmed, and skips blank ones. The rows (a, =, b)
// and (empty, =, empty) give one join, while (a, =, empty) makes the whole call fail with joins
// left empty.
bool KcQWCollectJoins(const std::vector<KcQWJoinRow>& rows, std::vector<KcQWJoinRow>& joins) {
  joins.clear();
  // Each row is a copy, so trimming does not alter the caller's rows.
  for (KcQWJoinRow row : rows) {
    row[0].Trim();
    row[2].Trim();
    // The operator is ignored in this test because a new row starts out with "=" and still counts
    // as blank.
    if (row[0].IsEmpty() && row[2].IsEmpty()) continue;
    if (row[0].IsEmpty() || row[1].IsEmpty() || row[2].IsEmpty()) {
      joins.clear();
      return false;
    }
    joins.push_back(row);
  }
  return true;
}

// ============================================================= join grid

KcQWJoinGrid::~KcQWJoinGrid() = default;

// The first part of the resource string is a format that takes the table name, so this header has
// to be rewritten whenever m_table changes, as SetTable does.
CString KcQWJoinGrid::ColumnZeroHeader() const {
  const KcMultiString headers(KcQWLoadString(IDS_QW_JOIN_COLUMNS));
  CString header;
  header.Format(headers.GetAt(0), m_table.GetName().GetString());
  return header;
}

bool KcQWJoinGrid::InitializeGrid(KcQueryWizardDlg* wizard) {
  m_wizard = wizard;
  if (!Initialize()) return false;
  const KcMultiString headers(KcQWLoadString(IDS_QW_JOIN_COLUMNS));
  int operatorWidth = 10;
  {
    // A fresh device context has the system font selected, so the grid's font, or its parent's if
    // it has none, is selected for measuring. The previous font goes back in before the context is
    // released at the end of the block.
    CClientDC dc(this);
    CFont* font = GetFont();
    if (font == nullptr && GetParent() != nullptr) font = GetParent()->GetFont();
    CFont* old = font != nullptr ? dc.SelectObject(font) : nullptr;
    operatorWidth = dc.GetTextExtent(headers.GetAt(1)).cx + 16;
    if (old != nullptr) dc.SelectObject(old);
  }
  CRect client;
  GetClientRect(&client);
  // The operator column takes what its header needs and the outer columns share the rest, the last
  // one getting an odd pixel. A client width of 400 and an operator width of 61 leave 339, which
  // gives 169, 61 and 170. The lower bound of 0 prevents negative widths in a narrow grid.
  const int rest = std::max(0, client.Width() - operatorWidth);
  InsertColumn(0, ColumnZeroHeader(), LVCFMT_LEFT, rest / 2);
  InsertColumn(1, headers.GetAt(1), LVCFMT_LEFT, operatorWidth);
  InsertColumn(2, headers.GetAt(2), LVCFMT_LEFT, rest - rest / 2);
  // Set once the columns exist, because SetTable rewrites the header of column 0 and must not try
  // that earlier.
  m_gridReady = true;
  return true;
}

void KcQWJoinGrid::SetTable(const KcQueryModelTable& table) {
  m_table = table;
  // Before the columns exist the table is just remembered, and ColumnZeroHeader picks it up when
  // they are made.
  if (!m_gridReady) return;
  LVCOLUMN column{};
  column.mask = LVCF_TEXT;
  CString header = ColumnZeroHeader();
  column.pszText = header.GetBuffer();
  SetColumn(0, &column);
  header.ReleaseBuffer();
  DeleteAllItems();
  // This empty item is the new-row line. Join rows are inserted in front of it so that it stays
  // last: DrawItem frames the last item, and activating it creates a join row.
  InsertItem(0, "");
}

void KcQWJoinGrid::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  CDC* dc = CDC::FromHandle(drawItem->hDC);
  const int row = static_cast<int>(drawItem->itemID);
  const bool selected = (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  int currentRow = -1;
  int currentCol = -1;
  if (m_page != nullptr) m_page->GetCurrentCell(currentRow, currentCol);
  // A change of selection is noticed while painting. Remembering the row keeps repeated paints of
  // the same row from reporting it again.
  if (selected && row != m_nLastSelRow) {
    m_nLastSelRow = row;
    OnSelRowChange(row);
  }
  const CRect rowRect(drawItem->rcItem);
  const bool newRowLine = row == GetItemCount() - 1;
  int left = ColumnLeft(0);
  for (int i = 0; i < m_nColumns; ++i) {
    const int width = GetColumnWidth(i);
    const CRect cell(left, rowRect.top, left + width - 1, rowRect.bottom - 1);
    // The highlight covers a single cell, not the row, and follows the page's current cell. The
    // page therefore has to redraw the old and the new row whenever that cell moves.
    const bool highlight = selected && i == currentCol && row == currentRow;
    dc->SetTextColor(highlight ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : RGB(0, 0, 0));
    dc->SetBkColor(highlight ? ::GetSysColor(COLOR_HIGHLIGHT) : RGB(255, 255, 255));
    // The opaque option fills the whole cell with the background colour, so nothing else has to
    // erase it, and clipping keeps long expressions out of the next column.
    dc->ExtTextOut(cell.left + 1, cell.top + 1, ETO_CLIPPED | ETO_OPAQUE, &cell, GetItemText(row, i), nullptr);
    if (newRowLine) {
      // DrawFocusRect inverts pixels, so drawing it twice in one place would remove it. The cell
      // was filled just before, which gives the frame a fresh ground on each paint.
      CRect focus = cell;
      focus.DeflateRect(2, 2);
      ::DrawFocusRect(drawItem->hDC, &focus);
    }
    left += width;
  }
}

void KcQWJoinGrid::OnClickItem(int row, int col, CPoint /*point*/) {
  if (m_page != nullptr) m_page->ClickCell(row, col, false);
}

namespace {
namespace advanced_pages {
// While a button is held the grid asks again on this timer: a message
// posted at once would come before the release waiting in the queue.
constexpr UINT_PTR kHeldButtonTimer = 0x5157;
constexpr UINT kHeldButtonMilliseconds = 50;
}  // namespace advanced_pages
}  // namespace

// GetKeyState reflects the input messages taken from the queue so far, so a button whose release
// is still waiting looks pressed. Peeking for that release settles it, and PM_NOREMOVE leaves the
// message to be handled normally.
bool KcQWJoinGrid::IsButtonHeld(UINT press) {
  const int key = press == WM_RBUTTONDOWN ? VK_RBUTTON : VK_LBUTTON;
  const UINT release = press == WM_RBUTTONDOWN ? WM_RBUTTONUP : WM_LBUTTONUP;
  MSG waiting{};
  return ::GetKeyState(key) < 0 && !::PeekMessageA(&waiting, nullptr, release, release, PM_NOREMOVE);
}

LRESULT KcQWJoinGrid::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
      // The base class handles the press first, so its cell callbacks run before the focus is
      // dealt with. The window may be gone afterwards, hence the check of its handle.
      const LRESULT result = KcGridCtrl::WindowProc(message, wParam, lParam);
      if (m_hWnd == nullptr) return result;
      int row = -1;
      int col = -1;
      // The casts to short keep the sign, since mouse coordinates can be negative.
      const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      // A press outside the cells leaves no current cell: the page stores the open text and
      // disables the editor.
      if (m_page != nullptr && !GetCellFromPoint(point, &row, &col)) m_page->ActivateCell(-1, -1, CString());
      // Posted rather than done at once, so that the press is fully handled before the focus
      // moves. The message carries the button, which tells IsButtonHeld what release to look for.
      PostMessage(KC_QW_NOTIFY, message, 0);
      return result;
    }
    case KC_QW_NOTIFY:
      // The same message number also carries a control id on the pages, so other values go on to
      // the base class.
      if (wParam != WM_LBUTTONDOWN && wParam != WM_RBUTTONDOWN) break;
      if (IsButtonHeld(static_cast<UINT>(wParam))) {
        // The button is remembered for WM_TIMER, which posts the same notice again. The round
        // repeats about every 50 milliseconds until the release, and then the editor gets the
        // focus.
        m_heldPress = static_cast<UINT>(wParam);
        SetTimer(advanced_pages::kHeldButtonTimer, advanced_pages::kHeldButtonMilliseconds, nullptr);
      } else if (m_page != nullptr) {
        m_page->FocusEditor();
      }
      return 0;
    case WM_TIMER:
      if (wParam != advanced_pages::kHeldButtonTimer) break;
      // A window timer repeats until killed. Stopping it here makes each wait a single shot, and a
      // button still held starts it again.
      KillTimer(advanced_pages::kHeldButtonTimer);
      PostMessage(KC_QW_NOTIFY, m_heldPress, 0);
      return 0;
    default: break;
  }
  return KcGridCtrl::WindowProc(message, wParam, lParam);
}

// The grid's own cell control is not used; the cell and its text go to the page, whose expression
// editor does the editing.
void KcQWJoinGrid::OnActivateCellControl(int row, int col, const CRect& /*cell*/, const CString& text,
                                         KcGridCellCtrl* /*control*/) {
  if (m_page != nullptr) m_page->ActivateCell(row, col, text);
}

// Moves right along the row, then to the start of the next one: (0, 2) leads to (1, 0). With two
// join rows, (1, 2) gives false, so the new-row line is not reached this way. The outputs are
// written even then, so callers must check the result.
bool KcQWJoinGrid::GetNextEditCell(int row, int col, int* nextRow, int* nextCol) const {
  if (col < 2) {
    *nextRow = row;
    *nextCol = col + 1;
  } else {
    *nextRow = row + 1;
    *nextCol = 0;
  }
  return *nextRow < GetJoinRowCount();
}

// The mirror of GetNextEditCell: (1, 0) leads back to (0, 2), and (0, 0) gives false with row -1
// in the output.
bool KcQWJoinGrid::GetPrevEditCell(int row, int col, int* prevRow, int* prevCol) const {
  if (col > 0) {
    *prevRow = row;
    *prevCol = col - 1;
  } else {
    *prevRow = row - 1;
    *prevCol = 2;
  }
  return *prevRow >= 0;
}

// Handles the navigation keys before the list control sees them. They are consumed even when there
// is nowhere to go, so Tab in the last cell does not leave the grid.
BOOL KcQWJoinGrid::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message != WM_KEYDOWN || m_page == nullptr) return KcGridCtrl::PreTranslateMessage(pMsg);
  int row = -1;
  int col = -1;
  m_page->GetCurrentCell(row, col);
  int toRow = row;
  int toCol = col;
  bool move = false;
  switch (pMsg->wParam) {
    case VK_TAB:
      move = ::GetKeyState(VK_SHIFT) < 0 ? GetPrevEditCell(row, col, &toRow, &toCol)
                                         : GetNextEditCell(row, col, &toRow, &toCol);
      break;
    case VK_RIGHT: move = GetNextEditCell(row, col, &toRow, &toCol); break;
    case VK_LEFT: move = GetPrevEditCell(row, col, &toRow, &toCol); break;
    case VK_UP:
      toRow = row - 1;
      move = row > 0;
      break;
    case VK_DOWN:
      // The limit here is the item count, which includes the new-row line. With two join rows,
      // Down from row 1 goes to item 2, and activating that creates a third join row.
      toRow = row + 1;
      move = row >= 0 && toRow < GetItemCount();
      break;
    case VK_INSERT: m_page->OnNewJoin(); return TRUE;
    case VK_DELETE: m_page->OnRemoveJoin(); return TRUE;
    default: return KcGridCtrl::PreTranslateMessage(pMsg);
  }
  if (move && toCol >= 0) m_page->ClickCell(toRow, toCol, true);
  return TRUE;
}

// ====================================================== relationship page

KcQueryWizardStep4Ppg::KcQueryWizardStep4Ppg() : KcQueryWizardPpg(IDD_QW_STEP4) { m_grid.SetPage(this); }

KcQueryWizardStep4Ppg::~KcQueryWizardStep4Ppg() = default;

void KcQueryWizardStep4Ppg::DoDataExchange(CDataExchange* pDX) {
  KcQueryWizardPpg::DoDataExchange(pDX);
  KcQWBindControl(this, m_grid, IDC_QW_JOIN_GRID);
  KcQWBindControl(this, m_removeButton, IDC_QW_REMOVE_JOIN);
}

// Takes the model from the table page one step before and reports whether owner, name or alias
// differ from the last reading. The model is stored even when those agree. Without such a page,
// m_newTable stays as it was.
bool KcQueryWizardStep4Ppg::ReadNewTable() {
  KcQueryWizardDlg* wizard = GetQueryWizardDlg();
  const int step = wizard->GetStepNumber(this);
  auto* tablePage = dynamic_cast<KcQueryWizardStep1Ppg*>(step > 0 ? wizard->GetPage(step - 1) : nullptr);
  if (tablePage == nullptr) return false;
  KcQueryModelTable table;
  tablePage->GetTableModel(table);
  const bool changed = table.GetOwner() != m_newTable.GetOwner() || table.GetName() != m_newTable.GetName() ||
                       table.GetAlias() != m_newTable.GetAlias();
  m_newTable = table;
  return changed;
}

void KcQueryWizardStep4Ppg::SetHeading() {
  CString heading;
  heading.Format(KcQWLoadString(IDS_QW_JOIN_HEADING), m_newTable.GetName().GetString());
  if (HWND control = ::GetDlgItem(m_hWnd, IDC_QW_JOIN_HEADING)) {
    ::SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(KcUtils::GetDefaultUIFont()->GetSafeHandle()), 0);
    ::SetWindowTextA(control, heading);
  }
}

// Passing the join row count as the position puts the row just before the new-row line and keeps
// that line last. The texts use the index InsertItem returns.
int KcQueryWizardStep4Ppg::InsertJoinRow(int at, const KcQWJoinRow& row) {
  const int index = m_grid.InsertItem(at, row[0]);
  m_grid.SetItemText(index, 1, row[1]);
  m_grid.SetItemText(index, 2, row[2]);
  return index;
}

// Expects a grid just reset by SetTable, holding nothing but the new-row line, with no current
// cell.
void KcQueryWizardStep4Ppg::ProposeJoins() {
  KcQueryWizardDlg* wizard = GetQueryWizardDlg();
  TPtrList<KcQueryModelTable> earlier;
  wizard->GetSelectedTableList(&earlier, this, false);
  // The last of them is the new table itself.
  if (!earlier.IsEmpty()) delete earlier.RemoveTail();
  // Had the new table stayed in the list, a key referring to its own table could have matched it
  // with itself.
  const std::vector<KcQWJoinRow> rows = KcQWProposeJoins(*wizard, m_newTable, earlier);
  advanced_pages::DeleteTables(earlier);
  // Each row is clicked as it is added, so the last proposal ends up current with its first
  // expression in the editor. With no proposals, row 0 is the new-row line, and clicking it
  // creates the empty row.
  for (const KcQWJoinRow& row : rows) ClickCell(InsertJoinRow(m_grid.GetJoinRowCount(), row), 0, true);
  // Nothing proposed: an empty row whose first expression is edited.
  if (rows.empty()) ClickCell(0, 0, true);
}

BOOL KcQueryWizardStep4Ppg::OnSetActive() {
  KcQueryWizardDlg* wizard = GetQueryWizardDlg();
  if (wizard == nullptr) return KcQueryWizardPpg::OnSetActive();
  if (!m_activated) {
    m_activated = true;
    UpdateData(FALSE);
    m_grid.SetFont(KcUtils::GetDefaultUIFont());
    // The heading, the grid's first column and the proposals use m_newTable, so it has to be read
    // before them.
    ReadNewTable();
    SetHeading();
    m_editor.SetCatalogInfo(wizard);
    if (!m_editor.ReplaceExistingControl(this, IDC_QW_EXPRESSION_EDITOR,
                                         WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS))
      return FALSE;
    // The editor has to exist before ProposeJoins, whose clicks write into it. It starts disabled
    // because no cell is current yet.
    m_editor.Enable(false);
    if (!m_grid.InitializeGrid(wizard)) return FALSE;
    m_grid.SetTable(m_newTable);
    ProposeJoins();
  } else {
    if (ReadNewTable()) SetHeading();
    if (wizard->IsSelectedTableChanged()) {
      // Forgets the current cell before the rows are replaced. Otherwise the next ActivateCell
      // would store the editor's text in a row of the new table.
      m_row = m_col = -1;
      m_grid.SetTable(m_newTable);
      m_editor.SetWindowTextA("");
      m_editor.Enable(false);
      ProposeJoins();
    }
  }
  // Cleared once the grid matches the chosen tables, so going back and forth without changing a
  // table keeps the edited joins.
  wizard->SetSelectedTableChanged(false);
  m_removeButton.EnableWindow(m_grid.GetSelectedCount() > 0);
  // ValidateStep fills this again from the grid, so GetJoinConstraints yields nothing between
  // showing the page and validating it.
  m_joins.clear();
  return KcQueryWizardPpg::OnSetActive();
}

void KcQueryWizardStep4Ppg::StoreEditorText() {
  // With no current cell there is nowhere to store the text. The row limit also keeps it out of
  // the new-row line. Code that deletes or replaces rows must first set m_row to -1, or the text
  // would land in whatever row has that index by then.
  if (m_row < 0 || m_row >= m_grid.GetJoinRowCount() || m_col < 0 || m_col > 2) return;
  CString text;
  m_editor.GetWindowTextA(text);
  m_grid.SetItemText(m_row, m_col, text);
  m_grid.RedrawItems(m_row, m_row);
}

void KcQueryWizardStep4Ppg::ActivateCell(int row, int col, const CString& text) {
  // This has to come first, while m_row and m_col still name the cell that the editor's text
  // belongs to.
  StoreEditorText();
  if (row >= 0 && row == m_grid.GetJoinRowCount()) {
    // The new-row line: a join row takes its place.
    InsertJoinRow(row, {CString(), "=", CString()});
    // Cleared so that the coming call stores nothing. ClickCell leads back into this method, but
    // the row is now a real join row, so the second pass takes the normal branch and the recursion
    // ends there.
    m_row = m_col = -1;
    ClickCell(row, col, true);
    return;
  }
  if (row < 0 || row >= m_grid.GetJoinRowCount() || col < 0 || col > 2) {
    m_editor.Enable(false);
    m_editor.SetWindowTextA("");
    m_removeButton.EnableWindow(FALSE);
  } else {
    m_editor.Enable(true);
    m_editor.SetWindowTextA(text);
    // What may be referred to depends on the column: the new table in column 0, the earlier tables
    // in column 2. The old set is dropped first, and the operator column adds none.
    m_editor.ClearReferenceableTables();
    m_removeButton.EnableWindow(TRUE);
    if (col == 1) {
      m_editor.SetMode(KcExpressionEditor::ChooseOperator);
    } else {
      m_editor.SetMode(KcExpressionEditor::InsertColumnsAndFunctions);
      if (col == 0) {
        m_editor.AddReferenceableTable(m_newTable);
      } else {
        TPtrList<KcQueryModelTable> earlier;
        GetQueryWizardDlg()->GetSelectedTableList(&earlier, this, true);
        // The new table is last in this list and is removed, since the right-hand expression
        // refers to earlier tables.
        if (!earlier.IsEmpty()) delete earlier.RemoveTail();
        m_editor.AddReferenceableTables(earlier);
        advanced_pages::DeleteTables(earlier);
      }
    }
    // Selecting the whole text lets typing replace it.
    m_editor.SetSel(0, -1);
  }
  m_row = row;
  m_col = col;
}

void KcQueryWizardStep4Ppg::ClickCell(int row, int col, bool scroll) {
  if (row >= 0 && (m_grid.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) == 0)
    m_grid.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // Kept because ActivateCell changes m_row, and the row that loses the highlight needs redrawing
  // too. The bounds check further down covers a grid whose rows have changed in the meantime.
  const int previous = m_row;
  if (row >= 0 && scroll) m_grid.EnsureVisible(row, FALSE);
  ActivateCell(row, col, row >= 0 && col >= 0 ? m_grid.GetItemText(row, col) : CString());
  if (previous >= 0 && previous < m_grid.GetItemCount()) m_grid.RedrawItems(previous, previous);
  if (m_row >= 0) m_grid.RedrawItems(m_row, m_row);
}

void KcQueryWizardStep4Ppg::FocusEditor() {
  // After a press outside the cells there is no current row, so the grid's posted request leaves
  // the focus alone.
  if (m_row >= 0 && m_row < m_grid.GetJoinRowCount() && m_editor.GetSafeHwnd() != nullptr)
    m_editor.GetEdit().SetFocus();
}

void KcQueryWizardStep4Ppg::OnNewJoin() {
  // Stored here by hand, because resetting the current cell turns the store inside ActivateCell
  // into a no-op.
  StoreEditorText();
  m_row = m_col = -1;
  const int row = InsertJoinRow(m_grid.GetJoinRowCount(), {CString(), "=", CString()});
  ClickCell(row, 0, true);
  FocusEditor();
  m_editor.DoColumn();
}

void KcQueryWizardStep4Ppg::OnRemoveJoin() {
  const int row = m_row;
  const int col = m_col < 0 ? 0 : m_col;
  if (row < 0 || row >= m_grid.GetJoinRowCount()) return;
  // Reset before the deletion, or the removed row's text would be stored in the row that moves up
  // into its place.
  m_row = m_col = -1;
  m_grid.DeleteItem(row);
  if (m_grid.GetJoinRowCount() == 0) {
    m_editor.Enable(false);
    m_editor.SetWindowTextA("");
    m_removeButton.EnableWindow(FALSE);
    return;
  }
  // The row above becomes current, in the same column. Removing row 1 of three leads to row 0;
  // removing row 0 stays at 0, which is then the former row 1.
  ClickCell(row > 0 ? row - 1 : 0, col, true);
}

std::vector<KcQWJoinRow> KcQueryWizardStep4Ppg::GetGridRows() const {
  std::vector<KcQWJoinRow> rows;
  for (int i = 0; i < m_grid.GetJoinRowCount(); ++i)
    rows.push_back({m_grid.GetItemText(i, 0), m_grid.GetItemText(i, 1), m_grid.GetItemText(i, 2)});
  return rows;
}

bool KcQueryWizardStep4Ppg::ValidateStep() {
  if (m_editor.GetSafeHwnd() != nullptr) {
    // The open cell may hold text the grid has not received yet, so it is accepted and stored
    // before the rows are read.
    m_editor.DoAccept();
    StoreEditorText();
  }
  if (!KcQWCollectJoins(GetGridRows(), m_joins)) {
    Say(KcQWLoadString(IDS_QW_JOIN_INCOMPLETE), MB_OK);
    return false;
  }
  // A query without joins is allowed after a question, and Yes moves on with m_joins empty. An
  // incomplete row has already stopped the step above.
  if (!m_joins.empty()) return true;
  return Say(KcQWLoadString(IDS_QW_NO_JOIN), MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

bool KcQueryWizardStep4Ppg::GetJoinConstraints(TPtrList<KcQueryModelJoinConstraint>* joins) const {
  // Hands out new objects built from the last validated rows; they belong to the receiving list,
  // not to this page.
  for (const KcQWJoinRow& row : m_joins) joins->AddTail(new KcQueryModelJoinConstraint(row[0], row[1], row[2]));
  return true;
}

BOOL KcQueryWizardStep4Ppg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    if (LOWORD(wParam) == IDC_QW_NEW_JOIN) {
      OnNewJoin();
      return TRUE;
    }
    if (LOWORD(wParam) == IDC_QW_REMOVE_JOIN) {
      OnRemoveJoin();
      return TRUE;
    }
  }
  return KcQueryWizardPpg::OnCommand(wParam, lParam);
}

LRESULT KcQueryWizardStep4Ppg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == KC_QW_NOTIFY && wParam == IDC_QW_EXPRESSION_EDITOR && lParam != 0) {
    // Notice 1 from the editor accepts its text and stores it in the current cell, answering 1.
    // Other nonzero notices are answered with 0 and go no further.
    if (lParam != 1) return 0;
    m_editor.DoAccept();
    StoreEditorText();
    return 1;
  }
  // The controls go with the window, so a page that is created again has to run its first-time
  // setup again.
  if (message == WM_DESTROY) m_activated = false;
  return KcQueryWizardPpg::WindowProc(message, wParam, lParam);
}

// ============================================================ filter page

KcQWFilterEditor::~KcQWFilterEditor() = default;

DWORD KcQWFilterEditor::GetEditCreateStyle() const {
  // ES_WANTRETURN makes Enter start a new line instead of pressing the dialog's default button.
  // Without automatic horizontal scrolling, long lines wrap.
  return WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
}

void KcQWFilterEditor::LayoutControls() {
  // The base layout runs first, and its result is then raised to the place height if it is lower;
  // a taller edit keeps its size. The window rectangle is in screen coordinates and is converted
  // because MoveWindow expects the parent's.
  KcExpressionEditor::LayoutControls();
  KcExprEdit& edit = GetEdit();
  if (m_hWnd == nullptr || edit.GetSafeHwnd() == nullptr) return;
  CRect rect;
  edit.GetWindowRect(&rect);
  ScreenToClient(&rect);
  if (rect.Height() < m_placeHeight) edit.MoveWindow(rect.left, rect.top, rect.Width(), m_placeHeight);
}

KcQueryWizardStep6Ppg::KcQueryWizardStep6Ppg() : KcQueryWizardPpg(IDD_QW_STEP6) {}

KcQueryWizardStep6Ppg::~KcQueryWizardStep6Ppg() = default;

BOOL KcQueryWizardStep6Ppg::OnSetActive() {
  KcQueryWizardDlg* wizard = GetQueryWizardDlg();
  if (wizard == nullptr) return KcQueryWizardPpg::OnSetActive();
  if (!m_activated) {
    m_activated = true;
    // The height has to be measured before ReplaceExistingControl puts the editor in this
    // control's place.
    if (CWnd* place = GetDlgItem(IDC_QW_EXPRESSION_EDITOR)) {
      CRect rect;
      place->GetWindowRect(&rect);
      m_placeHeight = rect.Height();
    }
    m_editor.SetPlaceHeight(m_placeHeight);
    m_editor.SetCatalogInfo(wizard);
    if (!m_editor.ReplaceExistingControl(this, IDC_QW_EXPRESSION_EDITOR,
                                         WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS))
      return FALSE;
    m_editor.SetMode(KcExpressionEditor::InsertColumnsAndFunctions);
  }
  // Tables and parameters may have changed on other pages since the last visit, so they are loaded
  // afresh on each activation. Unlike on the relationship page, the last table stays in the list.
  m_editor.ClearReferenceableTables();
  TPtrList<KcQueryModelTable> tables;
  wizard->GetSelectedTableList(&tables, this, true);
  m_editor.AddReferenceableTables(tables);
  advanced_pages::DeleteTables(tables);
  KcQueryParamDLP params;
  wizard->GetQueryParamList(&params);
  m_editor.SetQueryParamList(&params);
  while (!params.IsEmpty()) delete params.RemoveHead();
  m_editor.SetWindowTextA(m_filter);
  m_editor.SetSel(0, -1);
  return KcQueryWizardPpg::OnSetActive();
}

bool KcQueryWizardStep6Ppg::ValidateStep() {
  // The editor accepts its pending input before the text is read. An empty filter passes as well.
  if (m_editor.GetSafeHwnd() != nullptr) {
    m_editor.DoAccept();
    m_editor.GetWindowTextA(m_filter);
  }
  return true;
}

namespace {
namespace advanced_pages {
// Adapts a plain function pointer to a member call, with the wizard travelling as the untyped
// argument. OnDefineParameter must register that argument as exactly a KcQueryWizardDlg pointer,
// because the cast back is unchecked.
bool IsValidParamName(const CString& name, CString* error, void* wizard) {
  return static_cast<const KcQueryWizardDlg*>(wizard)->IsValidParamName(name, error);
}
}  // namespace advanced_pages
}  // namespace

void KcQueryWizardStep6Ppg::OnDefineParameter() {
  KcQueryWizardDlg* wizard = GetQueryWizardDlg();
  if (wizard == nullptr) return;
  KcQueryParamDLP params;
  wizard->GetQueryParamList(&params);
  KcQueryWizardParamsDlg dialog(wizard, this);
  dialog.SetQueryParams(&params);
  while (!params.IsEmpty()) delete params.RemoveHead();
  dialog.SetValidateCallback(advanced_pages::IsValidParamName, wizard);
  // Cancelling leaves the parameters of the wizard and the editor as they were. The list was
  // emptied above, so after OK it holds the dialog's result alone.
  if (dialog.DoModal() != IDOK || !dialog.GetQueryParams(&params)) return;
  wizard->SetQueryParamList(&params);
  // The editor got its list when the page was activated, so it needs the new one too, not just the
  // wizard.
  m_editor.SetQueryParamList(&params);
  while (!params.IsEmpty()) delete params.RemoveHead();
}

BOOL KcQueryWizardStep6Ppg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_QW_DEFINE_PARAMETER && HIWORD(wParam) == BN_CLICKED) {
    OnDefineParameter();
    return TRUE;
  }
  return KcQueryWizardPpg::OnCommand(wParam, lParam);
}

LRESULT KcQueryWizardStep6Ppg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The editor accepts and restores its text by itself.
  if (message == KC_QW_NOTIFY && wParam == IDC_QW_EXPRESSION_EDITOR && lParam != 0) return 0;
  // A recreated page then measures the place and builds its editor again.
  if (message == WM_DESTROY) m_activated = false;
  return KcQueryWizardPpg::WindowProc(message, wParam, lParam);
}
