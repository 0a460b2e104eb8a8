// The scene editor's text formatting of the selected nodes beyond bold,
// italic and underline: font name and size from the format bar, larger and
// smaller sizes, text colour, horizontal and vertical text alignment (one
// undoable "Properties" each) and the number format of texts and numeric
// axes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "client/korbench/design/design_view_edit_selection.h"
#include "client/korbench/design/design_view.h"
#include "client/korbench/design/design_view_edit_selection.h"
#include "client/korbench/design/number_format_dlg.h"
#include "client/korbench/design/scene_edit_cmds.h"
#include "client/korbench/nodes/graphs/axis_node.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/design/app_clipboard.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/shell/studio_bars.h"
#include "gpk/props/field_variant.h"
#include "resources/korbenchres/resource.h"

namespace {

// The numeric axes' label format.
constexpr LONG kAxisLabelFormat = 20;

// Null while the studio has no main frame, so callers test the result before they touch the bar.
KcFormatBar* FormatBar() {
  KcMainFrame* main = GetStudioMainFrame();
  return main != nullptr ? main->GetFormatBar() : nullptr;
}

// Folds one answer of a node (0 none, 1 the value, 2 not a constant) into
// the running state.
template <class Value>
void Fold(int answer, const Value& value, int& state, Value& first) {
  // State 2 is final, and an answer of 0 leaves the state alone, so nodes without the property
  // neither count nor spoil agreement. Alignments 0, 0 and 2 go through states 1, 1 and 2, with
  // `first` still 0 at the end: it keeps the first value found even when later ones differ.
  if (answer == 0 || state == 2) return;
  if (answer == 2) {
    state = 2;
  } else if (state == 0) {
    state = 1;
    first = value;
  } else if (!(value == first)) {
    state = 2;
  }
}

// Null for a date axis as well as for a node that is no axis, so the number format passes both by.
KcCartesianAxisNode* NumericAxis(KcDrawingNode* node) {
  auto* axis = dynamic_cast<KcCartesianAxisNode*>(node);
  return axis != nullptr && !axis->IsDateTime() ? axis : nullptr;
}

}  // namespace

// Returns 0 when the selection is empty or no node has a font name, 1 when all that have one
// agree, 2 when they differ or one is not a constant. The other state getters built on Fold answer
// in the same way.
int KcDesignView::GetFontNameState(CString* name) const {
  int state = 0;
  CString first;
  for (POSITION position = m_selection.GetHeadPosition(); position != nullptr;) {
    CString value;
    const int answer = m_selection.GetNext(position)->GetFontName(&value);
    Fold(answer, value, state, first);
  }
  // A mixed selection gives an empty name, which blanks the box in SyncFormatBar instead of
  // showing one node's font as if it were everyone's.
  if (name != nullptr) *name = state == 1 ? first : CString();
  return state;
}

int KcDesignView::GetTextColorState(COLORREF* colour) const {
  int state = 0;
  COLORREF first = 0;
  for (POSITION position = m_selection.GetHeadPosition(); position != nullptr;) {
    COLORREF value = 0;
    const int answer = m_selection.GetNext(position)->GetTextColor(&value);
    Fold(answer, value, state, first);
  }
  // Unlike the font name, the colour goes out in a mixed selection too: it is the first constant
  // one found, or 0 if there was none. A caller that needs agreement must test for state 1.
  if (colour != nullptr) *colour = first;
  return state;
}

int KcDesignView::GetHorzAlignState(int* value) const {
  int state = 0;
  int first = 0;
  for (POSITION position = m_selection.GetHeadPosition(); position != nullptr;) {
    int alignment = 0;
    const int answer = m_selection.GetNext(position)->GetHorzAlignment(&alignment);
    Fold(answer, alignment, state, first);
  }
  // Means something only with state 1; OnUpdateTextAlign tests the state before it compares the
  // value.
  if (value != nullptr) *value = first;
  return state;
}

int KcDesignView::GetVertAlignState(int* value) const {
  int state = 0;
  int first = 0;
  for (POSITION position = m_selection.GetHeadPosition(); position != nullptr;) {
    int alignment = 0;
    const int answer = m_selection.GetNext(position)->GetVertAlignment(&alignment);
    Fold(answer, alignment, state, first);
  }
  if (value != nullptr) *value = first;
  return state;
}

int KcDesignView::GetNumberFormatState(CString* format) const {
  int state = 0;
  CString first;
  for (POSITION position = m_selection.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = m_selection.GetNext(position);
    CString value;
    int answer = 0;
    // A text answers for itself. A numeric axis keeps its format in a property field, so its
    // answer is made here: 1 for a non-empty string, otherwise 0.
    if (dynamic_cast<KcTextNode*>(node) != nullptr) {
      answer = node->GetNumberFormat(&value);
    } else if (KcCartesianAxisNode* axis = NumericAxis(node)) {
      KcFieldVariant field;
      if (axis->GetPropertyField(kAxisLabelFormat, &field) && field.GetString(value) && !value.IsEmpty()) answer = 1;
    }
    Fold(answer, value, state, first);
  }
  if (format != nullptr) *format = state == 1 ? first : CString();
  return state;
}

// Does without Fold because differing sizes are no conflict here: the state stays 1 and the text
// shows the smallest size with a plus. Sizes 12, 10 and 14 give "12", then "10+", then "10+"
// again; 10 and 10 give plain "10".
int KcDesignView::GetFontSizeState(CString* text, double* smallest) const {
  int state = 0;
  double least = 0.0;
  CString shown;
  for (POSITION position = m_selection.GetHeadPosition(); position != nullptr;) {
    double size = 0.0;
    const int answer = m_selection.GetNext(position)->GetFontSize(&size);
    if (answer == 0) continue;
    // One size that is not a constant settles the answer, so the rest is not read. The text comes
    // out blank, and `smallest` covers only the nodes before this one.
    if (answer == 2) {
      state = 2;
      break;
    }
    if (state == 0) {
      state = 1;
      least = size;
      shown.Format("%lg", size);
    } else if (size != least) {
      least = std::min(least, size);
      shown.Format("%lg+", least);
    }
  }
  if (text != nullptr) *text = state == 1 ? shown : CString();
  if (smallest != nullptr) *smallest = least;
  return state;
}

// Must stay in ascending order: GrowFontSize and ShrinkFontSize search it with std::lower_bound
// and take its two ends as the limits of the standard range.
const std::vector<double>& KcDesignView::GetStandardFontSizes() {
  static const std::vector<double> sizes{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
  return sizes;
}

// Below the list the answer is its first size, so 7 becomes 8; within it the next entry, so 48
// becomes 72. From 72 up there is no next entry and the size goes to the next multiple of 36: 72
// and 80 both give (2 + 1) * 36 = 108, and 108 gives 144.
double KcDesignView::GrowFontSize(double size) {
  const std::vector<double>& sizes = GetStandardFontSizes();
  if (size < sizes.front()) return sizes.front();
  auto at = std::lower_bound(sizes.begin(), sizes.end(), size);
  if (at == sizes.end()) at = sizes.end() - 1;
  if (at + 1 != sizes.end()) return *(at + 1);
  return (std::floor(size / 36.0) + 1.0) * 36.0;
}

// From 8 down the step is one point, or the fraction is dropped: 8 gives 7 and 7.5 gives 7. Below
// 2 the size is halved, 1 to 0.5, so that a positive size does not reach zero.
double KcDesignView::ShrinkFontSize(double size) {
  const std::vector<double>& sizes = GetStandardFontSizes();
  if (size <= sizes.front()) {
    if (size < 2.0) return size / 2.0;
    return size == std::floor(size) ? size - 1.0 : std::floor(size);
  }
  // The size is above the first entry here, so lower_bound cannot return begin() and `at - 1` is
  // valid. 13 finds 14 and gives 12; 100 finds the end and gives 72.
  auto at = std::lower_bound(sizes.begin(), sizes.end(), size);
  return *(at - 1);
}

// ------------------------------------------------------------ commands

void KcDesignView::OnFontName() {
  KcFormatBar* bar = FormatBar();
  if (bar == nullptr) return;
  const CString name = bar->GetFontNameText();
  if (name.IsEmpty()) return;
  // EditSelection does not look at what the change returns, so nodes that refuse the name do not
  // stop the others.
  EditSelection(IDS_CMD_PROPERTIES, [&](KcDrawingNode* node) { return node->SetFontName(name); });
  SetFocus();
}

void KcDesignView::OnFormatBarReturn(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  KcFormatBar* bar = FormatBar();
  if (bar == nullptr) return;
  // Both boxes send the same notification; the one with the focus decides which command runs, and
  // Enter anywhere else in the bar does nothing.
  const UINT box = bar->GetFocusedBox();
  if (box == ID_FONT_NAME_BOX)
    OnFontName();
  else if (box == ID_FONT_SIZE_BOX)
    OnFontSize();
}

// While this is set, SyncFormatBar leaves the name and size boxes alone, so that an idle pass does
// not overwrite what is being typed.
void KcDesignView::OnFormatBarSetFocus() { m_formatBarHasFocus = true; }

int KcDesignView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  KcFormatBar* bar = FormatBar();
  const HWND focus = ::GetFocus();
  // IsChild also holds for deeper descendants, so an edit control inside a combo box of the bar
  // counts too.
  if (bar != nullptr && bar->GetSafeHwnd() != nullptr && focus != nullptr && ::IsChild(bar->GetSafeHwnd(), focus)) {
    // The box loses the focus as it would to any window: what was typed
    // there without Enter gives way to the selection's format.
    SetFocus();
    // The click that leaves the box is swallowed: it activates the view but does not reach it as a
    // mouse press, which could change the selection.
    return MA_ACTIVATEANDEAT;
  }
  return KcDrawingView::OnMouseActivate(pDesktopWnd, nHitTest, message);
}

void KcDesignView::OnFormatBarKillFocus(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  // Unless the other box takes the focus, the next idle pass shows the
  // selection again: a text left without Enter is not applied.
  m_formatBarHasFocus = false;
}

void KcDesignView::OnUpdateFontName(CCmdUI* pCmdUI) { pCmdUI->Enable(GetFontNameState(nullptr) != 0); }

void KcDesignView::SyncFormatBar() {
  KcFormatBar* bar = FormatBar();
  if (!m_active || bar == nullptr || bar->GetSafeHwnd() == nullptr) return;
  COLORREF colour = 0;
  // The picker is set only when the selection's colour differs from the one last shown, so
  // repeated passes do not undo a colour the user has just picked. With no coloured node selected
  // the bar keeps its last colour.
  if (GetTextColorState(&colour) != 0 && colour != m_cachedTextColour) {
    bar->SetPickedColour(colour);
    bar->SetColorButtonImage(colour);
    m_cachedTextColour = colour;
  }
  // Typing in a box is left alone.
  if (m_formatBarHasFocus) return;
  CString name;
  const int nameState = GetFontNameState(&name);
  bar->SetFontNameText(name);
  // State 2 leaves the box blank but enabled: a mixed selection can still be given one font.
  bar->GetFontNameBox().EnableWindow(nameState != 0);
  CString size;
  const int sizeState = GetFontSizeState(&size, nullptr);
  bar->SetSizeText(size);
  bar->GetFontSizeBox().EnableWindow(sizeState != 0);
}

void KcDesignView::OnFontSize() {
  KcFormatBar* bar = FormatBar();
  if (bar == nullptr) return;
  // A blank box, one without a number or a size the box refuses applies
  // nothing (Enter comes before the box checks its text).
  const int points = bar->GetPointSize();
  const int twips = bar->GetSizeBox().GetTwipSize();
  if (points <= 0 || twips < KcFormatBar::kMinTwips || twips > KcFormatBar::kMaxTwips) return;
  EditSelection(IDS_CMD_PROPERTIES, [&](KcDrawingNode* node) { return node->SetFontSize(points); });
  SetFocus();
}

void KcDesignView::OnUpdateFontSize(CCmdUI* pCmdUI) { pCmdUI->Enable(GetFontSizeState(nullptr, nullptr) != 0); }

// Keeps its own copy of the EditSelection steps because it must know whether a node changed before
// it records. Each node steps from its own size, so 10 and 20 grow to 11 and 22 and the selection
// keeps its differences.
void KcDesignView::OnGrowShrinkFont(UINT id) {
  KcProjectDoc* document = GetProjectDoc();
  if (document == nullptr || m_level == nullptr || m_selection.IsEmpty()) return;
  auto* command = new KcEditDrawingNodeCmd(document, m_level->GetDrawing(), m_level, m_selection, IDS_CMD_PROPERTIES);
  // Undo is switched on before the first node changes, so that the command keeps the old sizes and
  // not the new ones.
  if (!command->EnableUndo()) {
    command->Release();
    return;
  }
  bool changed = false;
  for (POSITION position = m_selection.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = m_selection.GetNext(position);
    double size = 0.0;
    // Nodes without a font size, and those whose size is not a constant, stay as they are.
    if (node->GetFontSize(&size) != 1) continue;
    const double next = id == ID_FONT_GROW ? GrowFontSize(size) : ShrinkFontSize(size);
    if (node->SetFontSize(next)) changed = true;
  }
  // Recorded only when a node took its new size.
  if (changed && command->DoEdit(this)) document->RecordCommand(command);
  // Drops this method's own reference whether or not the command was recorded.
  command->Release();
}

void KcDesignView::OnUpdateGrowShrinkFont(CCmdUI* pCmdUI) { pCmdUI->Enable(GetFontSizeState(nullptr, nullptr) != 0); }

void KcDesignView::OnTextColor() {
  KcFormatBar* bar = FormatBar();
  if (bar == nullptr) return;
  COLORREF colour = 0;
  if (!bar->GetPickedColour(&colour)) {
    // The cell without a colour: the picker goes back to the bar's colour.
    bar->SetPickedColour(bar->GetCurrentColour());
    return;
  }
  EditSelection(IDS_CMD_PROPERTIES, [&](KcDrawingNode* node) { return node->SetTextColor(colour); });
}

void KcDesignView::OnUpdateTextColor(CCmdUI* pCmdUI) { pCmdUI->Enable(GetTextColorState(nullptr) != 0); }

namespace {

// The alignment value of a command: left 0, right 1, centre 2; top 0,
// middle 1, bottom 2.
int AlignmentOf(UINT id) {
  // The two directions share their numbers, so a value says nothing without IsVertical: 1 is right
  // for one and middle for the other.
  switch (id) {
    case ID_TEXT_LEFT: case ID_TEXT_TOP: return 0;
    case ID_TEXT_RIGHT: case ID_TEXT_MIDDLE: return 1;
    default: return 2;
  }
}

// Relies on the resource ids: top, middle and bottom must form one run with no horizontal command
// inside it.
bool IsVertical(UINT id) { return id >= ID_TEXT_TOP && id <= ID_TEXT_BOTTOM; }

}  // namespace

void KcDesignView::OnTextAlign(UINT id) {
  const int value = AlignmentOf(id);
  if (IsVertical(id))
    EditSelection(IDS_CMD_PROPERTIES, [&](KcDrawingNode* node) { return node->SetVertAlignment(value); });
  else
    EditSelection(IDS_CMD_PROPERTIES, [&](KcDrawingNode* node) { return node->SetHorzAlignment(value); });
}

void KcDesignView::OnUpdateTextAlign(CCmdUI* pCmdUI) {
  int value = 0;
  const int state = IsVertical(pCmdUI->m_nID) ? GetVertAlignState(&value) : GetHorzAlignState(&value);
  pCmdUI->Enable(state != 0);
  // 2 is the indeterminate check mark. With all the selected texts centred the state is 1 and the
  // value 2, so the centre command is checked and left and right are not.
  pCmdUI->SetCheck(state == 2 ? 2 : (state == 1 && value == AlignmentOf(pCmdUI->m_nID) ? 1 : 0));
}

bool KcDesignView::ApplyNumberFormat(const CString& format) {
  // One undoable step, so that undoing an earlier edit (which restores the
  // nodes it kept) cannot take the format away unannounced.
  return EditSelection(IDS_CMD_PROPERTIES, [&](KcDrawingNode* node) {
    if (dynamic_cast<KcTextNode*>(node) != nullptr) return node->SetNumberFormat(format);
    // The results for the single nodes go unused in EditSelection; what ApplyNumberFormat returns
    // tells whether the edit as a whole was done and recorded.
    if (KcCartesianAxisNode* axis = NumericAxis(node)) return axis->SetTextProperty(kAxisLabelFormat, format) != nullptr;
    return false;
  });
}

void KcDesignView::OnNumberFormat() {
  KcProjectDoc* document = GetProjectDoc();
  if (document == nullptr || m_level == nullptr) return;
  CString format;
  const int state = GetNumberFormatState(&format);
  KcNumberFormatDlg dialog(this);
  dialog.SetTemplate(state == 2 ? CString("indeterminate") : format);
  dialog.SetNoItems(state == 0);
  if (dialog.DoModal() != IDOK) return;
  const CString chosen = dialog.GetTemplate();
  if (chosen.IsEmpty()) return;
  if (state == 0) {
    // Nothing takes a format: the formula goes to the clipboard instead.
    CString formula;
    // The cast is needed because Format takes variable arguments and %s expects a character
    // pointer. The format #,##0 gives =FormatNum("#,##0", number).
    formula.Format("=FormatNum(\"%s\", number)", static_cast<LPCTSTR>(chosen));
    PutUnicodeTextOnClipboard(formula);
    return;
  }
  if (!ApplyNumberFormat(chosen)) return;
  // The head exists here: ApplyNumberFormat succeeds only with a selection that is not empty. The
  // inspector is shown the node afresh, so that it picks up the new format.
  if (KcMainFrame* main = GetStudioMainFrame())
    if (main->GetObjectInspectorBar() != nullptr) main->GetObjectInspectorBar()->ShowObject(m_selection.GetHead(), 0);
}
