/*
 * Edits the text of a drawing node in a rich edit control laid over the design view, with one
 * character format for the whole text. SetNode and StartEditing set up the node and the text to
 * compare with; typing, the format commands and the font dialog then push a snapshot before they
 * act, and Undo and Redo swap such snapshots between two lists. After a format change the font is
 * measured again first, because the automatic width and the caret scrolling use those measures.
 * Escape, Tab and loss of focus do not end the editing directly: they post a KcFinishEdit to the
 * parent, whose Run ends it and may open the neighbouring table cell.
 */
#include "client/korbench/design/in_place_text_edit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

#include "client/korbench/design/design_view.h"
#include "client/korbench/design/selection_tool.h"
#include "client/korbench/nodes/groups/table_nodes.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "gpk/canvas/canvas_objects.h"
#include "gpk/canvas/glyph.h"
#include "gpk/canvas/std_canvas.h"
#include "platform/afx/dialogs/choose_dialogs.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/frames/menu.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/edit_format_rect.h"
#include "platform/user/input.h"
#include "resources/korbenchres/resource.h"

IMPLEMENT_DYNAMIC(KcInPlaceTextEdit, CRichEditCtrl)

BEGIN_MESSAGE_MAP(KcInPlaceTextEdit, CRichEditCtrlEx)
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_KILLFOCUS()
ON_WM_SIZE()
ON_COMMAND(ID_TEXT_BOLD, OnBold)
ON_COMMAND(ID_TEXT_ITALIC, OnItalic)
ON_COMMAND(ID_TEXT_UNDERLINE, OnUnderline)
ON_UPDATE_COMMAND_UI(ID_TEXT_BOLD, OnUpdateBold)
ON_UPDATE_COMMAND_UI(ID_TEXT_ITALIC, OnUpdateItalic)
ON_UPDATE_COMMAND_UI(ID_TEXT_UNDERLINE, OnUpdateUnderline)
ON_COMMAND(ID_EDIT_SELECT_ALL, OnSelectAll)
ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateAlways)
ON_COMMAND(ID_EDIT_CLEAR, OnClear)
ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateAlways)
ON_COMMAND(ID_EDIT_COPY, OnCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateAlways)
ON_COMMAND(ID_EDIT_CUT, OnCut)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateAlways)
ON_COMMAND(ID_EDIT_PASTE, OnPaste)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateAlways)
ON_COMMAND(ID_FONT_GROW, OnGrowFont)
ON_UPDATE_COMMAND_UI(ID_FONT_GROW, OnUpdateAlways)
ON_COMMAND(ID_FONT_SHRINK, OnShrinkFont)
ON_UPDATE_COMMAND_UI(ID_FONT_SHRINK, OnUpdateAlways)
ON_COMMAND(ID_FORMAT_FONT, OnFontDialog)
ON_WM_CONTEXTMENU()
ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
END_MESSAGE_MAP()

namespace {
namespace in_place_text_edit {

// Sizes in points. They must stay in ascending order, since GrowSize and ShrinkSize search them by
// halves. ShrinkSize also writes out the last two steps, 48 and 72, and GrowSize goes on from 72
// in steps of 36, so a change at the end of the table must be made there too.
constexpr double kSizeSteps[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

}  // namespace in_place_text_edit
}  // namespace

using namespace in_place_text_edit;

// Gives the next step strictly above the size: 11.5 becomes 12, and 12 becomes 14. Below the table
// the answer is 8. From 72 up it is the next multiple of 36, so that 72 and 80 both become 108,
// and 108 becomes 144.
double KcInPlaceTextEdit::GrowSize(double points) {
  if (points < kSizeSteps[0]) return kSizeSteps[0];
  const double* next = std::upper_bound(std::begin(kSizeSteps), std::end(kSizeSteps), points);
  if (next != std::end(kSizeSteps)) return *next;
  return (std::floor(points / 36.0) + 1.0) * 36.0;
}

// Not the exact inverse of GrowSize: anything above 72 drops straight to 72, so 144 does not pass
// through 108. At 8 and below it goes down to the next whole point, 7.5 to 7 and 7 to 6, and under
// 2 points it halves, which keeps the size above zero.
double KcInPlaceTextEdit::ShrinkSize(double points) {
  if (points <= kSizeSteps[0]) {
    if (points < 2.0) return points / 2.0;
    return points == std::floor(points) ? points - 1.0 : std::floor(points);
  }
  if (points >= 72.0) return points == 72.0 ? 48.0 : 72.0;
  // The first step not below the size, so the one before it is strictly smaller: 13 finds 14 and
  // gives 12, while 12 finds itself and gives 11. Sizes up to 8 have returned already, so there is
  // a step before it.
  const double* at = std::lower_bound(std::begin(kSizeSteps), std::end(kSizeSteps), points);
  return *(at - 1);
}

bool KcInPlaceTextEdit::GrowFont(bool grow) {
  if (GetSafeHwnd() == nullptr) return false;
  CHARFORMATA format{};
  format.cbSize = sizeof format;
  GetDefaultCharFormat(format);
  // The control keeps heights in twips, 20 to a point. A height of 240 is 12 points, grows to 14
  // and is written back as 280.
  const double current = format.yHeight * 0.05;
  const long twips = std::lround((grow ? GrowSize(current) : ShrinkSize(current)) * 20.0);
  // Rounding to whole twips can give the old height again, as when 1 twip is halved and rounded
  // back to 1. Leaving here keeps a step without effect out of the undo list.
  if (twips == format.yHeight) return false;
  PushSnapshot(m_undo);
  format.dwMask = CFM_SIZE;
  format.yHeight = twips;
  SetDefaultCharFormat(format);
  m_changedAttributes |= CFM_SIZE;
  UpdateFont();
  AutoSize();
  Invalidate();
  return true;
}

// Records the state as it is now, so callers must call it before they change anything. It serves
// both lists, and each is held to kUndoLimit entries.
void KcInPlaceTextEdit::PushSnapshot(std::deque<Snapshot>& list) {
  if (GetSafeHwnd() == nullptr) return;
  Snapshot snapshot;
  // A full list drops its oldest step, whose text storage the new one
  // takes over: typing pushes a step per character.
  if (list.size() >= kUndoLimit) {
    snapshot = std::move(list.front());
    list.pop_front();
  }
  // The text has to be copied: ReadText returns a view into m_textBuffer, which the next call
  // overwrites.
  snapshot.text.assign(ReadText());
  GetSel(snapshot.start, snapshot.end);
  snapshot.firstLine = GetFirstVisibleLine();
  snapshot.changed = m_changedAttributes;
  snapshot.format = CHARFORMATA{};
  snapshot.format.cbSize = sizeof snapshot.format;
  GetDefaultCharFormat(snapshot.format);
  list.push_back(std::move(snapshot));
}

// The returned view points into m_textBuffer and holds until the next call. The buffer starts at
// 256 units and doubles until the text fits with room to spare; it keeps its size for later calls.
std::u16string_view KcInPlaceTextEdit::ReadText() {
  if (m_textBuffer.size() < 256) m_textBuffer.resize(256);
  for (;;) {
    // The size is given in bytes, the result is counted in UTF-16 units. With 256 units the call
    // passes 512 bytes and accepts up to 253 units; 254 leads to another try with 512 units.
    GETTEXTEX how{static_cast<DWORD>(m_textBuffer.size() * sizeof(char16_t)), GT_DEFAULT, CP_RICHEDIT_UTF16, nullptr,
                  nullptr};
    const auto units = static_cast<size_t>(
        SendMessage(EM_GETTEXTEX, reinterpret_cast<WPARAM>(&how), reinterpret_cast<LPARAM>(m_textBuffer.data())));
    // Two units to spare: the text was not cut to fit (a cut may leave
    // out a character's two units, besides the terminating zero).
    if (units + 2 < m_textBuffer.size()) return {m_textBuffer.data(), units};
    m_textBuffer.resize(m_textBuffer.size() * 2);
  }
}

// The order matters: the text goes in first, because the selection and the line numbers refer to
// it, and the format follows, because replacing the text this way drops formatting. Setting the
// state pushes no snapshot, which is left to Undo and Redo.
void KcInPlaceTextEdit::RestoreSnapshot(const Snapshot& snapshot) {
  SETTEXTEX how{ST_DEFAULT, CP_RICHEDIT_UTF16};
  SendMessage(EM_SETTEXTEX, reinterpret_cast<WPARAM>(&how), reinterpret_cast<LPARAM>(snapshot.text.c_str()));
  SetSel(snapshot.start, snapshot.end);
  const int lines = snapshot.firstLine - GetFirstVisibleLine();
  if (lines != 0) LineScroll(lines);
  m_changedAttributes = snapshot.changed;
  CHARFORMATA format = snapshot.format;
  // The mask names what the control is to take from the snapshot, whatever mask came back when the
  // format was read.
  format.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SIZE | CFM_COLOR | CFM_FACE;
  SetDefaultCharFormat(format);
  UpdateFont();
  Invalidate();
}

// The present state goes to the redo list before the old one is put back, otherwise Redo would
// have nothing to return to. The snapshot is moved out before pop_back destroys its place in the
// list. Redo is the same with the lists exchanged.
bool KcInPlaceTextEdit::Undo() {
  if (m_undo.empty()) return false;
  PushSnapshot(m_redo);
  const Snapshot snapshot = std::move(m_undo.back());
  m_undo.pop_back();
  RestoreSnapshot(snapshot);
  return true;
}

bool KcInPlaceTextEdit::Redo() {
  if (m_redo.empty()) return false;
  PushSnapshot(m_undo);
  const Snapshot snapshot = std::move(m_redo.back());
  m_redo.pop_back();
  RestoreSnapshot(snapshot);
  return true;
}

// Gives back the reference held on the node.
KcInPlaceTextEdit::~KcInPlaceTextEdit() { SetNode(nullptr); }

void KcInPlaceTextEdit::SetNode(KcTextNode* node) {
  // The new node is referenced before the old one is released, so that setting the same node again
  // cannot destroy it in between. The undo and redo lists are emptied because their snapshots
  // belong to the former node's text.
  if (node != nullptr) node->AddRef();
  if (m_node != nullptr) m_node->Release();
  m_node = node;
  m_changedAttributes = 0;
  m_undo.clear();
  m_redo.clear();
  if (node == nullptr) return;
  m_autoWidth = node->GetFitWidth();
  m_autoHeight = node->GetFitHeight();
  m_anchor = node->GetAnchor();
}

void KcInPlaceTextEdit::StartEditing(const CString& text) {
  m_startText = text;
  m_discarded = false;
  m_changedAttributes = 0;
}

// Compares with the text given to StartEditing, so typing that was undone again counts as no
// change. Format changes are not seen here; m_changedAttributes records them.
bool KcInPlaceTextEdit::IsTextModified() const {
  if (m_discarded || GetSafeHwnd() == nullptr) return false;
  CString text;
  GetWindowText(text);
  return text != m_startText;
}

// Leaves the control's text alone and only marks the editing, so that IsTextModified answers false
// until the next StartEditing.
void KcInPlaceTextEdit::DiscardChanges() {
  m_discarded = true;
  m_changedAttributes = 0;
}

bool KcInPlaceTextEdit::HasEffect(DWORD mask) const {
  if (GetSafeHwnd() == nullptr) return false;
  CHARFORMATA format{};
  format.cbSize = sizeof format;
  GetDefaultCharFormat(format);
  return (format.dwEffects & mask) != 0;
}

// The mask is used both as a CFM_ and as a CFE_ value, which is right for bold, italic and
// underline because the two sets share their bits. Toggling twice leaves the bit in
// m_changedAttributes: it says that the attribute was touched, not that it differs.
void KcInPlaceTextEdit::ToggleEffect(DWORD mask) {
  if (GetSafeHwnd() == nullptr) return;
  CHARFORMATA format{};
  format.cbSize = sizeof format;
  GetDefaultCharFormat(format);
  const bool on = (format.dwEffects & mask) == 0;
  PushSnapshot(m_undo);
  format.dwMask = mask;
  // Overwriting all the effects is harmless, as dwMask limits the change to this one: turning bold
  // on leaves italic as it was.
  format.dwEffects = on ? mask : 0;
  SetDefaultCharFormat(format);
  m_changedAttributes |= mask;
  UpdateFont();
  AutoSize();
  if (mask == CFM_BOLD || mask == CFM_ITALIC) EnsureCaretVisible();
  Invalidate();
}

// Mode 0 just ends the editing, 1 goes on to the next table cell and 2 to the previous one. The
// action is posted, so the key or focus handler that asked for it returns first. Once posted it
// belongs to the message; if posting fails it is deleted here.
void KcInPlaceTextEdit::FinishEdit(int mode) {
  if (m_node == nullptr) return;
  CWnd* parent = GetParent();
  if (parent == nullptr || parent->GetSafeHwnd() == nullptr) return;
  auto* action = new KcFinishEdit(mode, m_node);
  if (!parent->PostMessage(WM_POSTACTION, 0, reinterpret_cast<LPARAM>(action))) delete action;
}

void KcInPlaceTextEdit::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  switch (key) {
    case VK_ESCAPE:
      FinishEdit(0);
      return;
    case VK_TAB:
      FinishEdit(::GetKeyState(VK_SHIFT) < 0 ? 2 : 1);
      return;
    default:
      CRichEditCtrlEx::OnKeyDown(key, repeat, flags);
  }
}

void KcInPlaceTextEdit::OnChar(UINT character, UINT repeat, UINT flags) {
  // Tab and Escape end the editing (OnKeyDown); they are not typed.
  if (character == '\t' || character == 0x1B) return;
  // Taken before the base class inserts the character, so one Undo removes one typed character.
  PushSnapshot(m_undo);
  CRichEditCtrlEx::OnChar(character, repeat, flags);
}

void KcInPlaceTextEdit::UpdateFont() {
  if (GetSafeHwnd() == nullptr) return;
  CHARFORMATA format{};
  format.cbSize = sizeof format;
  GetDefaultCharFormat(format);
  // The comparison covers the whole structure byte by byte, which is why the format is zeroed
  // before it is filled. An unchanged format saves creating and measuring a font.
  if (m_measured && std::memcmp(&format, &m_measuredFormat, sizeof format) == 0) return;
  m_measuredFormat = format;
  m_measured = true;
  CWindowDC screen(nullptr);
  LOGFONTA description{};
  // A negative height asks for the character height without internal leading. At 96 dots per inch,
  // 240 twips give 240 * 96 / 1440 = 16, passed as -16.
  description.lfHeight = -static_cast<LONG>(format.yHeight * screen.GetDeviceCaps(LOGPIXELSY) / 1440);
  description.lfWeight = (format.dwEffects & CFE_BOLD) != 0 ? FW_BOLD : FW_NORMAL;
  description.lfItalic = (format.dwEffects & CFE_ITALIC) != 0;
  description.lfUnderline = (format.dwEffects & CFE_UNDERLINE) != 0;
  description.lfCharSet = format.bCharSet;
  description.lfPitchAndFamily = format.bPitchAndFamily;
  std::strncpy(description.lfFaceName, format.szFaceName, LF_FACESIZE - 1);
  CFont font;
  if (!font.CreateFontIndirect(&description)) return;
  CFont* old = screen.SelectObject(&font);
  TEXTMETRICA metrics{};
  screen.GetTextMetrics(&metrics);
  // The old font must be selected again before the new one is destroyed at the end of the method,
  // since GDI does not delete a font still selected in a device context.
  screen.SelectObject(old);
  m_fontHeight = metrics.tmHeight;
  m_averageCharWidth = metrics.tmAveCharWidth;
  m_italic = description.lfItalic != 0;
}

// Measures each line from the position of its first character to that of its end and takes the
// widest. Italic text gets half an average character more for its slant, and one pixel is added:
// 100 pixels of italic with an average of 7 need 100 + 3 + 1 = 104. An empty upright text needs 1.
int KcInPlaceTextEdit::GetNeededWidth() const {
  int widest = 0;
  const int lines = GetLineCount();
  for (int line = 0; line < lines; ++line) {
    // The first line starts the text.
    const int start = line == 0 ? 0 : LineIndex(line);
    if (start < 0) break;
    const int length = LineLength(start);
    POINTL first{};
    POINTL last{};
    const_cast<KcInPlaceTextEdit*>(this)->SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&first), start);
    const_cast<KcInPlaceTextEdit*>(this)->SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&last), start + length);
    // The line's end lies on its own row.
    if (last.y == first.y) widest = std::max(widest, static_cast<int>(last.x - first.x));
  }
  return widest + (m_italic ? m_averageCharWidth / 2 : 0) + 1;
}

void KcInPlaceTextEdit::AutoSize() {
  if (!m_autoWidth || m_node == nullptr || GetSafeHwnd() == nullptr || !IsWindowVisible()) return;
  auto* view = dynamic_cast<KcDesignView*>(GetParent());
  if (view == nullptr) return;
  CRect area;
  SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(static_cast<RECT*>(&area)));
  const int needed = GetNeededWidth();
  if (needed == area.Width()) return;
  CRect window;
  GetWindowRect(&window);
  // Only the difference is applied, so the space between the window's edge and the text area is
  // kept: a window of 110 with an area of 100 and a need of 120 becomes 130.
  const int width = std::max(1, window.Width() + needed - area.Width());
  // A text that stands for its table cell keeps at least the cell's width.
  if (const auto* cell = dynamic_cast<const KcTableCellNode*>(m_node->GetParent());
      width < window.Width() && cell != nullptr && cell->GetKind() == 1)
    return;
  view->ResizeInPlaceEdit(width, window.Height());
}

void KcInPlaceTextEdit::EnsureCaretVisible() {
  if (m_noScroll || GetSafeHwnd() == nullptr || !IsWindowVisible()) return;
  auto* view = dynamic_cast<KcDesignView*>(GetParent());
  if (view == nullptr) return;
  long start = 0;
  long end = 0;
  GetSel(start, end);
  POINTL caret{};
  SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&caret), end);
  CPoint point(static_cast<int>(caret.x), static_cast<int>(caret.y));
  // The caret's place is relative to the editor, but it is the view that scrolls, so the point is
  // taken into the view's coordinates.
  MapWindowPoints(view, &point, 1);
  CRect client;
  view->GetClientRect(&client);
  const int height = m_fontHeight > 0 ? m_fontHeight : 1;
  // Scrolling down is limited by the caret's distance from the top edge, so that a line taller
  // than the view keeps its top visible. In a view 15 high, a caret at 5 with a font of 20
  // overshoots by 10 but scrolls by 5.
  int dy = 0;
  if (point.y + height > client.bottom)
    dy = std::max(0, std::min(point.y + height - client.bottom, point.y - client.top));
  else if (point.y < client.top)
    dy = point.y - client.top;
  const int slant = m_italic ? m_averageCharWidth / 2 : 0;
  int dx = 0;
  if (point.x < client.left)
    dx = point.x - client.left;
  else if (point.x + slant > client.right)
    dx = point.x + slant - client.right;
  if (dx != 0 || dy != 0) view->ScrollForInPlaceEdit(dx, dy);
}

// Takes margins in inches and returns four separate widths in a CRect, not a rectangle. The left
// one is rounded and the others are cut down: 0.03 inch at scale 1 is 2.88 pixels, giving 3 on the
// left and 2 elsewhere.
CRect KcInPlaceTextEdit::MarginsInPixels(double left, double top, double right, double bottom, double scaleX,
                                         double scaleY) {
  constexpr double kPixelsPerInch = 96.0;
  return CRect(static_cast<int>(std::lround(left * kPixelsPerInch * scaleX)),
               static_cast<int>(std::floor(top * kPixelsPerInch * scaleY)),
               static_cast<int>(std::floor(right * kPixelsPerInch * scaleX)),
               static_cast<int>(std::floor(bottom * kPixelsPerInch * scaleY)));
}

void KcInPlaceTextEdit::UpdateFormattingRect() {
  if (GetSafeHwnd() == nullptr || m_node == nullptr) return;
  auto* view = dynamic_cast<KcDesignView*>(GetParent());
  KcStdCanvas* canvas = view != nullptr ? view->GetCanvas() : nullptr;
  double left = 0, right = 0, top = 0, bottom = 0;
  // GetMargins fills left, right, top, bottom, while MarginsInPixels takes left, top, right,
  // bottom; keep the two orders apart.
  if (canvas == nullptr || !m_node->GetMargins(&left, &right, &top, &bottom)) return;
  const CRect margins =
      MarginsInPixels(left, top, right, bottom, canvas->get_x_transform(), canvas->get_y_transform());
  CRect area;
  GetClientRect(&area);
  area.left += margins.left;
  area.top += margins.top;
  area.right -= margins.right;
  area.bottom -= margins.bottom;
  // The area reaches one pixel further right and down than the margins alone give: a client area
  // of 200 by 50 with margins of 2 ends at 199 and 49.
  area.right += 1;
  area.bottom += 1;
  SendMessage(EM_SETRECT, 0, reinterpret_cast<LPARAM>(static_cast<RECT*>(&area)));
}

void KcInPlaceTextEdit::OnSize(UINT type, int cx, int cy) {
  CRichEditCtrlEx::OnSize(type, cx, cy);
  if (cx > 0 && cy > 0) UpdateFormattingRect();
}

void KcInPlaceTextEdit::OnKillFocus(CWnd* newFocus) {
  CRichEditCtrlEx::OnKillFocus(newFocus);
  // The font dialog takes the focus too, and without this flag opening it would end the editing. A
  // second request after Escape or Tab does no harm, as KcFinishEdit::Run ignores an editor that
  // no longer holds its node.
  if (!m_fontDialogOpen) FinishEdit(0);
}

// Returns CFM_ bits for what differs, ready to be added to m_changedAttributes: from 12 to 14
// points in the same face gives CFM_SIZE alone.
DWORD KcInPlaceTextEdit::ChangedMask(const CHARFORMATA& before, const CHARFORMATA& after) {
  DWORD changed = 0;
  if (std::strcmp(before.szFaceName, after.szFaceName) != 0) changed |= CFM_FACE;
  for (DWORD effect : {CFM_BOLD, CFM_ITALIC, CFM_UNDERLINE, CFM_STRIKEOUT})
    if ((before.dwEffects & effect) != (after.dwEffects & effect)) changed |= effect;
  if (before.crTextColor != after.crTextColor) changed |= CFM_COLOR;
  if (before.yHeight != after.yHeight) changed |= CFM_SIZE;
  return changed;
}

bool KcInPlaceTextEdit::ChooseFont() {
  if (GetSafeHwnd() == nullptr) return false;
  CHARFORMATA before{};
  before.cbSize = sizeof before;
  GetDefaultCharFormat(before);
  LOGFONTA font{};
  CWindowDC screen(nullptr);
  font.lfHeight = -static_cast<LONG>(std::lround(before.yHeight * screen.GetDeviceCaps(LOGPIXELSY) / 1440.0));
  font.lfWeight = (before.dwEffects & CFE_BOLD) != 0 ? FW_BOLD : FW_NORMAL;
  font.lfItalic = (before.dwEffects & CFE_ITALIC) != 0;
  font.lfUnderline = (before.dwEffects & CFE_UNDERLINE) != 0;
  font.lfStrikeOut = (before.dwEffects & CFE_STRIKEOUT) != 0;
  font.lfCharSet = before.bCharSet;
  font.lfPitchAndFamily = before.bPitchAndFamily;
  std::strncpy(font.lfFaceName, before.szFaceName, LF_FACESIZE - 1);
  CFontDialog dialog(&font, CF_EFFECTS | CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT, nullptr, this);
  dialog.m_cf.rgbColors = before.crTextColor;
  // Must be set before the dialog opens and cleared after it closes, because OnKillFocus reads it
  // in between.
  m_fontDialogOpen = true;
  const INT_PTR answer = dialog.DoModal();
  m_fontDialogOpen = false;
  if (GetSafeHwnd() != nullptr && ::GetFocus() != GetSafeHwnd()) SetFocus();
  if (answer != IDOK) return false;
  // Starting from the old format keeps what the dialog does not return here, such as the character
  // set and pitch.
  CHARFORMATA after = before;
  after.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SIZE | CFM_COLOR | CFM_FACE;
  // Effects other than these four are cleared, among them the automatic colour, which would make
  // the control ignore the chosen colour.
  after.dwEffects = (dialog.IsBold() ? CFE_BOLD : 0) | (dialog.IsItalic() ? CFE_ITALIC : 0) |
                    (dialog.IsUnderline() ? CFE_UNDERLINE : 0) | (dialog.IsStrikeOut() ? CFE_STRIKEOUT : 0);
  after.yHeight = dialog.GetSize() * 2;  // tenths of a point to twips
  after.crTextColor = dialog.GetColor();
  // Clearing the name first leaves nothing of a longer old name and guarantees the terminating
  // zero, which strncpy does not write for a name that fills its limit.
  std::memset(after.szFaceName, 0, sizeof after.szFaceName);
  std::strncpy(after.szFaceName, dialog.GetFaceName(), LF_FACESIZE - 1);
  // Reached only after OK, so a cancelled dialog leaves no undo step.
  PushSnapshot(m_undo);
  m_changedAttributes |= ChangedMask(before, after);
  SetDefaultCharFormat(after);
  UpdateFont();
  AutoSize();
  Invalidate();
  return true;
}

void KcInPlaceTextEdit::OnContextMenu(CWnd*, CPoint point) {
  CMenu menu;
  const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(IDR_IN_PLACE_EDITOR_MENU), RT_MENU);
  if (!menu.Attach(::LoadMenuA(module, MAKEINTRESOURCE(IDR_IN_PLACE_EDITOR_MENU)))) return;
  if (CMenu* popup = menu.GetSubMenu(0)) {
    // Both coordinates are -1 when the menu was asked for from the keyboard; it then opens at the
    // editor's top left corner.
    if (point.x == -1 && point.y == -1) {
      point = CPoint(0, 0);
      ClientToScreen(&point);
    }
    // The editor takes the chosen command itself.
    const UINT chosen =
        static_cast<UINT>(popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, this));
    if (chosen != 0) SendMessage(WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
  }
  menu.DestroyMenu();
}

void KcInPlaceTextEdit::OnUpdateBold(CCmdUI* pCmdUI) {
  // The check mark follows the control's default format, so it is right after an undo as well as
  // after a toggle.
  pCmdUI->Enable(TRUE);
  pCmdUI->SetCheck(HasEffect(CFE_BOLD) ? 1 : 0);
}

void KcInPlaceTextEdit::OnUpdateItalic(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  pCmdUI->SetCheck(HasEffect(CFE_ITALIC) ? 1 : 0);
}

void KcInPlaceTextEdit::OnUpdateUnderline(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  pCmdUI->SetCheck(HasEffect(CFE_UNDERLINE) ? 1 : 0);
}

void KcInPlaceTextEdit::OnUpdateAlways(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

// ------------------------------------------------------------ finishing

namespace {
namespace in_place_text_edit {

// Tab and Shift+Tab in a table: the next (previous) cell in reading order
// is typed into, its text when the text stands for it (kind 1), else the
// cell itself, which the selection tool edits only when it is a text. It
// stops quietly without a cell, a next one, its graphic object or the
// selection tool.
void EditAdjacentCell(KcDesignView* view, KcTextNode* edited, bool backwards) {
  KcTableCellNode* cell = nullptr;
  // The text may lie several levels below its cell; the nearest enclosing cell is taken.
  for (KcDrawingNode* node = edited->GetParent(); node != nullptr && cell == nullptr; node = node->GetParent())
    cell = dynamic_cast<KcTableCellNode*>(node);
  KcTableCellNode* next = cell != nullptr ? cell->GetAdjacentCell(backwards) : nullptr;
  if (next == nullptr) return;
  KcDrawingNode* target = next->GetKind() == 1 ? next->GetChildren().GetHead() : next;
  KcGlyph* glyph = view->FindNodeGlyph(target);
  auto* tool = dynamic_cast<KcSelectionTool*>(view->GetCurrentTool());
  if (glyph == nullptr || tool == nullptr || view->GetCanvas() == nullptr) return;
  KcSBox screen;
  view->GetCanvas()->Convert(glyph->get_bbox(), screen);
  // The tool is given the middle of the cell's box in screen units as the point where editing
  // begins.
  const CPoint centre((screen.left() + screen.right()) / 2, (screen.top() + screen.bottom()) / 2);
  tool->BeginTextEdit(target, glyph, 0, centre);
  KcInPlaceTextEdit* editor = view->GetInPlaceEdit();
  // BeginTextEdit may not have started an editing, or not for this target, so both are checked
  // before the editor is touched.
  if (!view->IsEditingInPlace() || editor->GetNode() != target) return;
  view->UpdateWindow();
  // Selects the whole text, so that typing replaces it.
  editor->SetSel(0, -1);
  editor->SetFocus();
}

}  // namespace in_place_text_edit
}  // namespace

// The reference keeps the node alive while the action waits in the message queue, so the pointer
// compared in Run cannot belong to a newer node at the same address.
KcFinishEdit::KcFinishEdit(int mode, KcTextNode* node) : m_mode(mode), m_node(node) {
  if (m_node != nullptr) m_node->AddRef();
}

KcFinishEdit::~KcFinishEdit() {
  if (m_node != nullptr) m_node->Release();
}

void KcFinishEdit::Run(KcDrawingView* view) {
  auto* designView = dynamic_cast<KcDesignView*>(view);
  if (designView == nullptr) return;
  // An editing of another node (or none) is not this action's to end.
  KcInPlaceTextEdit* editor = designView->GetInPlaceEdit();
  if (editor == nullptr || editor->GetNode() != m_node) return;
  const bool onLevel = m_node->GetLevel() != nullptr && m_node->GetLevel() == designView->GetLevel();
  // If the view has moved to another level, or the node has left its own, the changes are dropped
  // but the editing still ends. This must come before EndInPlaceEdit, and no neighbouring cell is
  // opened then.
  if (!onLevel) editor->DiscardChanges();
  designView->EndInPlaceEdit();
  if (onLevel && (m_mode == 1 || m_mode == 2)) EditAdjacentCell(designView, m_node, m_mode == 2);
}
