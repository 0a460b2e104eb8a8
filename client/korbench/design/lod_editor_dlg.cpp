/*
 * Lets a designer edit, as percentages in a two-column grid, the bounds at which a drawing passes
 * from one level to the next. The dialog's constructor clones the drawing's bounds, Fill writes
 * them as text, and OnOK parses the edited rows back into the clones before handing them to the
 * drawing. Row 0 stands for the first bound and row n for entry n - 1 of the transitions list, a
 * mapping that Fill and ReplaceBound must share. The texts Fill wrote are kept by row, so that
 * CollectTransitions can tell edited rows from the rest.
 */
#include "client/korbench/design/lod_editor_dlg.h"

#include <cctype>

#include "axl/functions/number_functions.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing.h"
#include "datapak/data_locale.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/module_state.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"

namespace {

// A bound of 1e300 or more never ends its level; the editor shows it as 0%.
constexpr double kEndlessBound = 1e300;

// A null bound is a legal value and stays null in the copy; otherwise the caller owns the clone.
KcNftn* CloneOrNull(const KcNftn* function) { return function != nullptr ? function->Clone() : nullptr; }

}  // namespace

// ------------------------------------------------------ KcTransitionGridCtrl

bool KcTransitionGridCtrl::AcceptCellValue(int, int, CString&) { return true; }

// One edit control, m_gridEdit, serves all the cells of the bound column; other cells get no
// editor.
KcGridCellCtrl* KcTransitionGridCtrl::GetCellEditor(int nRow, int nCol) {
  return CanActivateCell(nRow, nCol) ? &m_gridEdit : nullptr;
}

// Turns a bound v into 10000 / v percent, so 200 shows as "50%" and 10000 as "1%". A missing bound
// shows as "0%", the same text as an endless one.
CString KcTransitionGridCtrl::FormatBound(const KcNftn* bound) {
  CString text;
  if (bound == nullptr) return "0%";
  const auto* constant = dynamic_cast<const KcNftnConstant*>(bound);
  // A bound that is not a plain constant has no single number to show, so its row reads "100%" as
  // a placeholder.
  if (constant == nullptr || bound->GetType() != KcNftn::Constant) {
    text.Format("%lg%%", 100.0);
  } else if (constant->GetValue() == 0) {
    // Zero is tested before the division below, which could not handle it.
    text = "(Max)%";
  } else if (constant->GetValue() >= kEndlessBound) {
    text.Format("%lg%%", 0.0);
  } else {
    // The format keeps six significant digits: a bound of 30 shows as "333.333%", which would
    // parse back to slightly more than 30. Comparing texts in CollectTransitions spares untouched
    // rows this rounding.
    text.Format("%lg%%", 10000 / constant->GetValue());
  }
  return text;
}

bool KcTransitionGridCtrl::Fill(KcLodEditorDlg* dialog, KcDrawing*) {
  if (m_bInitialized) return true;
  if (!Initialize()) return false;
  SetRedraw(FALSE);
  CString headers;
  headers.LoadString(IDS_LOD_GRID_HEADERS);
  // The header resource holds both column titles with a bar between them; text after a second bar
  // is dropped, and without a bar the second title is empty.
  const int split = headers.Find('|');
  const CString first = split >= 0 ? headers.Left(split) : headers;
  CString second = split >= 0 ? headers.Mid(split + 1) : CString();
  if (const int end = second.Find('|'); end >= 0) second = second.Left(end);
  CRect client;
  GetClientRect(&client);
  InsertColumn(0, first, LVCFMT_LEFT, client.Width() / 2);
  // The second column takes what the halving leaves over: a width of 301 gives 150 and 151.
  InsertColumn(1, second, LVCFMT_LEFT, client.Width() - client.Width() / 2);
  DeleteAllItems();
  CString labelFormat;
  labelFormat.LoadString(IDS_LEVEL_NAME_FORMAT);
  const KcNftnDLP* transitions = dialog->GetTransitionsCopy();
  CStringArray& filled = dialog->GetFilledTexts();
  filled.RemoveAll();
  // One row more than there are transitions, because the first bound is stored outside the list.
  const int rows = static_cast<int>(transitions->GetCount()) + 1;
  for (int row = 0; row < rows; ++row) {
    CString label;
    label.Format(labelFormat, row + 1);
    const KcNftn* bound =
        row == 0 ? dialog->GetFirstBoundCopy() : transitions->GetAt(transitions->FindIndex(row - 1));
    const CString text = FormatBound(bound);
    if (InsertItem(row, label) != row || !SetItemText(row, 1, text)) {
      // Redrawing is switched on again before the failure is reported, as SetRedraw(FALSE) would
      // otherwise leave the grid unpainted.
      SetRedraw(TRUE);
      return false;
    }
    // Added in step with the rows, so that the index of a text is its row number.
    filled.Add(text);
  }
  SetRedraw(TRUE);
  if (IsWindowVisible()) Invalidate();
  return true;
}

// ------------------------------------------------------------ KcLodEditorDlg

KcLodEditorDlg::KcLodEditorDlg(KcDrawing* drawing, int firstRow, CWnd* parent)
    : KcDialog(IDD_LOD_EDITOR, parent), m_drawing(drawing), m_firstRow(firstRow), m_grid(this, drawing) {
  m_bDisableIfNoHandler = FALSE;
  m_selector = CloneOrNull(drawing->GetDownToBound());
  m_firstBound = CloneOrNull(drawing->GetTopBound());
  m_transitions = drawing->GetTransitions().Clone();
  if (m_transitions == nullptr) AfxThrowMemoryException();
}

// After OK the selector and first bound are null here and deleting them does nothing; after a
// cancel the unused clones are freed.
KcLodEditorDlg::~KcLodEditorDlg() {
  delete m_selector;
  delete m_firstBound;
  if (m_transitions != nullptr) {
    m_transitions->DeleteAll();
    delete m_transitions;
  }
}

void KcLodEditorDlg::DoDataExchange(CDataExchange* pDX) {
  KcDialog::DoDataExchange(pDX);
  // Ties m_grid to the dialog's control; OnInitDialog uses the grid right after its base call and
  // depends on this having run.
  DDX_Control(pDX, IDC_LOD_GRID, m_grid);
}

BOOL KcLodEditorDlg::OnInitDialog() {
  KcDialog::OnInitDialog();
  if (KcUtils::IsAppBiDiEnabled()) ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  m_grid.SetFont(KcUtils::GetDefaultUIFont());
  if (!m_grid.Fill(this, m_drawing)) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  // A starting row outside the grid, such as -1, opens no cell and just focuses the grid. Both
  // paths return FALSE, which tells the dialog manager to leave the focus where it was put.
  if (m_firstRow >= 0 && m_firstRow < m_grid.GetItemCount()) {
    m_grid.SetItemState(m_firstRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_grid.ActivateCell(m_firstRow, 1, true);
    return FALSE;
  }
  m_grid.SetFocus();
  return FALSE;
}

KcNftn* KcLodEditorDlg::ParseTransition(const CString& typed) {
  CString text = typed;
  text.Trim();
  // Just one percent sign is removed, along with the blanks before it: "50 %" becomes "50", while
  // "%" alone becomes empty and is refused.
  if (!text.IsEmpty() && text[text.GetLength() - 1] == '%') {
    text = text.Left(text.GetLength() - 1);
    text.TrimRight();
  }
  if (text.IsEmpty()) return nullptr;
  if (text.CompareNoCase("(Max)") == 0 || text.CompareNoCase("Max") == 0) return new KcNftnConstant(0.0);
  const char* end = nullptr;
  double percent = 0;
  // The English locale is used whatever the user's settings, matching the decimal point that
  // FormatBound normally writes.
  if (!KcDataLocale::GetEnglishDataLocale()->ParseDouble(text.GetString(), &end, &percent)) return nullptr;
  // The parser must have stopped exactly at the end of the text, so "50x" is refused even though
  // it starts with a number.
  if (percent < 0 || end != text.GetString() + text.GetLength()) return nullptr;
  // Zero percent is mapped to the endless bound instead of being divided by; "50" gives 200.
  return new KcNftnConstant(percent == 0 ? kEndlessBound : 10000 / percent);
}

// Takes ownership of the new bound and frees the one it replaces. A row with no matching list
// entry frees the new bound instead.
void KcLodEditorDlg::ReplaceBound(int row, KcNftn* bound) {
  if (row == 0) {
    delete m_firstBound;
    m_firstBound = bound;
    return;
  }
  const POSITION position = m_transitions->FindIndex(row - 1);
  if (position == nullptr) {
    delete bound;
    return;
  }
  KcNftn* old = m_transitions->GetAt(position);
  // The new bound goes in before the old entry is removed, since the old position is the anchor
  // that keeps the order of levels.
  m_transitions->InsertBefore(position, bound);
  m_transitions->RemoveAt(position);
  delete old;
}

// Stops at the first row that cannot be parsed. Rows before it have already been replaced in the
// copies, but the drawing is untouched because OnOK returns at once.
bool KcLodEditorDlg::CollectTransitions() {
  for (int row = 0; row < m_grid.GetItemCount(); ++row) {
    const CString text = m_grid.GetItemText(row, 1);
    // A row the designer left alone keeps its bound (a formula stays one).
    if (row < m_filledTexts.GetSize() && text == m_filledTexts[row]) continue;
    KcNftn* bound = ParseTransition(text);
    if (bound == nullptr) {
      CString format;
      format.LoadString(IDS_INVALID_TRANSITION_LEVEL);
      CString message;
      message.Format(format, LPCTSTR(m_grid.GetItemText(row, 0)));
      KcUtils::KorMessageBox(message, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
      m_grid.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      m_grid.ActivateCell(row, 1, true);
      KcGridCellCtrl* editor = m_grid.GetCurrentCellCtrl();
      if (editor != nullptr && editor->GetWnd()->IsWindowVisible())
        editor->GetWnd()->SetFocus();
      else
        m_grid.SetFocus();
      return false;
    }
    ReplaceBound(row, bound);
  }
  return true;
}

void KcLodEditorDlg::OnOK() {
  // Text still in an open cell editor must reach the grid first, or CollectTransitions would read
  // the old cell text.
  if (!m_grid.SaveCurrentCellValue()) return;
  if (!CollectTransitions()) return;
  m_drawing->SetDownToBound(m_selector);
  m_drawing->SetTopBound(m_firstBound);
  m_drawing->SetTransitions(m_transitions);
  // The drawing now holds these two objects; clearing the pointers keeps the destructor from
  // deleting them.
  m_selector = nullptr;
  m_firstBound = nullptr;
  m_drawing->ReleaseCompiledMethod();
  // The hint lives on the stack, so it is valid for the views only while the update call runs.
  KcHintLodChange hint(m_drawing->GetDocument(), m_drawing);
  if (KcProjectDoc* project = m_drawing->GetDocument())
    project->UpdateAllViewsAndFrames(nullptr, HintLodTransitionsChanged, &hint);
  EndDialog(IDOK);
}
