/*
 * Shows the studio's messages as coloured lines in an editable rich edit control inside a docking
 * bar, and keeps the text from growing without bound. AddMessage appends a text, has the edit trim
 * its oldest part, colours the new message by its kind and scrolls to it. Typing, Delete, cut and
 * paste first store a snapshot in the undo list, and undo and redo pass snapshots between two
 * lists. Strings here are handled as UTF-8 bytes while the control counts UTF-16 units, so
 * positions must go through the length helpers first.
 */
#include "client/korbench/shell/output_bar.h"

#include <algorithm>
#include <memory>

#include "client/korbench/shell/main_frame.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/app/app_services.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/frames/menu.h"
#include "platform/afx/win_app.h"
#include "platform/user/clipboard.h"
#include "platform/user/controls.h"
#include "platform/user/rich_edit.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/dockui.h"
#include "winext/app/rtf_clipboard.h"

IMPLEMENT_DYNAMIC(KcOutputBarEdit, CRichEditCtrl)
IMPLEMENT_DYNAMIC(KcOutputBar, KcSplitterDialogBar)

namespace {

// The clipboard forms the bar's cut, copy and paste take: rich text and text.
constexpr int kClipboardFormats = 3;
constexpr UINT kEditClear = 57633;

// The main frame of the studio when it has a window.
KcMainFrame* StudioFrame() {
  // Null when the main window is missing, is of another class or has no window handle, so callers
  // have to test the result.
  auto* frame = dynamic_cast<KcMainFrame*>(AfxGetMainWnd());
  return frame != nullptr && frame->GetSafeHwnd() != nullptr ? frame : nullptr;
}

// True for every byte that begins a character, plain ASCII included; only continuation bytes, of
// the bit form 10xxxxxx, fail. In C3 A9, the two bytes of one accented letter, C3 passes and A9
// does not.
bool IsLeadUnit(unsigned char byte) { return (byte & 0xC0) != 0x80; }

// The UTF-16 units of the character whose UTF-8 lead byte this is.
long UnitsOf(unsigned char lead) { return lead >= 0xF0 ? 2 : 1; }

}  // namespace

namespace korvane::studio {

// Counts at lead bytes only. A one-byte letter, a two-byte letter and a four-byte symbol are 7
// bytes but give 1 + 1 + 2 = 4 units.
long Utf16Length(const CString& text) {
  long units = 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.GetString());
  for (int i = 0; i < text.GetLength(); ++i)
    if (IsLeadUnit(bytes[i])) units += UnitsOf(bytes[i]);
  return units;
}

// Gives the longest ending of the text that fits in the given units. For a letter, a four-byte
// symbol and another letter with room for 2 units, the last letter takes 1, the symbol would make
// 3, and only the last letter is returned. A text that fits comes back whole.
CString TailOfText(const CString& text, long units) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.GetString());
  int start = text.GetLength();
  long taken = 0;
  // Walks back character by character; a character that does not fit whole
  // stays out.
  for (int i = text.GetLength() - 1; i >= 0; --i) {
    if (!IsLeadUnit(bytes[i])) continue;
    if (taken + UnitsOf(bytes[i]) > units) break;
    taken += UnitsOf(bytes[i]);
    start = i;
  }
  return text.Mid(start);
}

}  // namespace korvane::studio

// ------------------------------------------------------------ the edit

BEGIN_MESSAGE_MAP(KcOutputBarEdit, CRichEditCtrlEx)
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_RBUTTONDOWN()
ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
END_MESSAGE_MAP()

BOOL KcOutputBarEdit::PreTranslateMessage(MSG* pMsg) {
  // Delete is dispatched to the edit here and reported as handled, so that neither the base class
  // nor an accelerator of a parent window can take the key first.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_DELETE && pMsg->hwnd == m_hWnd) {
    ::TranslateMessage(pMsg);
    ::DispatchMessage(pMsg);
    return TRUE;
  }
  return CRichEditCtrlEx::PreTranslateMessage(pMsg);
}

// Delete produces no WM_CHAR, so its snapshot is taken here; typed characters and Backspace get
// theirs in OnChar. In both, the snapshot must precede the base call, which changes the text.
void KcOutputBarEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_DELETE) m_bar->TakeSnapshot(true);
  CRichEditCtrlEx::OnKeyDown(nChar, nRepCnt, nFlags);
}

void KcOutputBarEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  m_bar->TakeSnapshot(true);
  CRichEditCtrlEx::OnChar(nChar, nRepCnt, nFlags);
}

// The bar is made the owner of the menu, so the chosen command arrives at the message map of
// KcOutputBar, which holds the edit handlers. The menu is looked up by resource because it may sit
// in another module than the program itself.
void KcOutputBarEdit::OnRButtonDown(UINT nFlags, CPoint point) {
  CMenu menu;
  const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(IDR_OUTPUT_BAR_MENU), RT_MENU);
  if (menu.Attach(::LoadMenuA(module, MAKEINTRESOURCE(IDR_OUTPUT_BAR_MENU)))) {
    if (CMenu* popup = menu.GetSubMenu(0)) {
      CPoint screen = point;
      ClientToScreen(&screen);
      popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, m_bar);
    }
    menu.DestroyMenu();
  }
  CRichEditCtrlEx::OnRButtonDown(nFlags, point);
}

// Reached only because OnCreate adds ENM_CHANGE to the event mask; it applies the length limit to
// typed and pasted text too.
void KcOutputBarEdit::OnChange() { TrimText(); }

// Code page 1200 asks for UTF-16 units, the same units SetSel uses, so the result also serves as
// the position of the end of the text. A line break counts as one.
long KcOutputBarEdit::GetCharacterCount() {
  GETTEXTLENGTHEX how{};
  how.flags = GTL_NUMCHARS | GTL_PRECISE;
  how.codepage = 1200;
  return static_cast<long>(SendMessage(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&how), 0));
}

// Does nothing until the text exceeds kMostCharacters, then cuts it down to at most
// kCharactersKept units, dropping the oldest text.
void KcOutputBarEdit::TrimText() {
  // The text set below tells of its change again.
  if (m_trimming || GetCharacterCount() <= kMostCharacters) return;
  m_trimming = true;
  long start = 0;
  long end = 0;
  GetSel(start, end);
  CString text;
  GetWindowText(text);
  // The control counts "\r\n" as one position, its text gives both.
  text.Replace("\r\n", "\r");
  const long length = korvane::studio::Utf16Length(text);
  const CString kept = korvane::studio::TailOfText(text, kCharactersKept);
  const long dropped = length - korvane::studio::Utf16Length(kept);
  // The head goes out as a selection, so the lines kept keep their colours.
  SetSel(0, dropped);
  ReplaceSel("");
  // Moves the earlier selection along with its text. With 400 units dropped, 450 to 460 becomes 50
  // to 60, and a selection wholly inside the dropped part collapses to 0.
  SetSel(std::max(0L, start - dropped), std::max(0L, end - dropped));
  m_trimming = false;
}

// ------------------------------------------------------------- the bar

BEGIN_MESSAGE_MAP(KcOutputBar, KcSplitterDialogBar)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PARENTNOTIFY()
ON_MESSAGE(WM_INITDIALOG, OnInitDialogMessage)
ON_MESSAGE(WM_POSTACTION, OnIgnore)
ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
ON_COMMAND(ID_EDIT_CUT, OnEditCut)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
ON_COMMAND(kEditClear, OnEditClear)
ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateNeedSelection)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateNeedSelection)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
ON_UPDATE_COMMAND_UI(kEditClear, OnUpdateEditClear)
END_MESSAGE_MAP()

KcOutputBar::KcOutputBar() : m_edit(this) {}

// The lists hold plain pointers and own the snapshots, so each has to be deleted here. GetNext
// moves the position on before the snapshot it returned is deleted.
KcOutputBar::~KcOutputBar() {
  for (POSITION position = m_undo.GetHeadPosition(); position != nullptr;) delete m_undo.GetNext(position);
  for (POSITION position = m_redo.GetHeadPosition(); position != nullptr;) delete m_redo.GetNext(position);
}

BOOL KcOutputBar::Create(CWnd* pParentWnd, UINT nStyle, UINT nID) {
  return KcSplitterDialogBar::Create(pParentWnd, kTemplate, nStyle, nID);
}

UINT KcOutputBar::GetTitleStringID() { return IDS_OUTPUT_BAR_TITLE; }

// Returning -1 makes the creation of the bar fail. The edit starts at a nominal 10 by 10;
// RepositionChildren gives it its real size later.
int KcOutputBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (KcUtils::IsAppBiDiEnabled()) ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  if (KcSplitterDialogBar::OnCreate(lpCreateStruct) == -1) return -1;
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_HSCROLL | WS_VSCROLL | WS_CLIPSIBLINGS | WS_CLIPCHILDREN |
                      ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN;
  if (!m_edit.Create(style, CRect(0, 0, 10, 10), this, KcOutputBarEdit::kControlId)) return -1;
  CHARFORMATW format{};
  format.cbSize = sizeof format;
  m_edit.GetDefaultCharFormat(format);
  const CString face = KcUtils::GetDefaultUIFontFace();
  // Leaves room for the terminating zero in the fixed array of LF_FACESIZE characters; a longer
  // face name is cut.
  const int length = std::min<int>(face.GetLength(), LF_FACESIZE - 1);
  for (int i = 0; i < length; ++i) format.szFaceName[i] = static_cast<unsigned char>(face[i]);
  format.szFaceName[length] = 0;
  // The control applies only the members whose mask bit is set, so the fields changed here need
  // their bits.
  format.dwMask |= CFM_FACE | CFM_CHARSET | CFM_SIZE | CFM_BOLD;
  format.bCharSet = DEFAULT_CHARSET;
  // The height is in twips, twentieths of a point, so 160 is 8 points.
  format.yHeight = 160;
  format.dwEffects ^= CFE_BOLD;
  m_edit.SetDefaultCharFormat(format);
  m_edit.LimitText(kTextLimit);
  // A rich edit control sends EN_CHANGE only when asked to; without this bit OnChange would not
  // run and typed text would not be trimmed.
  m_edit.SetEventMask(m_edit.GetEventMask() | ENM_CHANGE);
  return 0;
}

// The frame must not go on pointing to a bar whose window is going away.
void KcOutputBar::OnDestroy() {
  if (KcMainFrame* frame = StudioFrame(); frame != nullptr && frame->GetActiveBar() == this)
    frame->SetActiveBar(nullptr);
  KcSplitterDialogBar::OnDestroy();
}

LRESULT KcOutputBar::OnInitDialogMessage(WPARAM, LPARAM) {
  RepositionChildren();
  return TRUE;
}

// Having an entry in the message map ends the search there, so the base class does not see
// WM_POSTACTION.
LRESULT KcOutputBar::OnIgnore(WPARAM, LPARAM) { return 0; }

// A click in the edit goes to the edit, not to the bar, but Windows reports it to the parent by
// this message; that is how clicking into the text makes the bar the active one.
void KcOutputBar::OnParentNotify(UINT message, LPARAM lParam) {
  const UINT event = LOWORD(message);
  if (event == WM_LBUTTONDOWN || event == WM_RBUTTONDOWN || event == WM_MBUTTONDOWN)
    if (KcMainFrame* frame = StudioFrame()) frame->SetActiveBar(this);
  KcSplitterDialogBar::OnParentNotify(message, lParam);
}

// A zero parameter means no topic was given, so the bar's own is used, formed the same way as in
// OnHelpHitTest. Returning TRUE marks the help request as handled.
LRESULT KcOutputBar::OnCommandHelp(WPARAM, LPARAM lParam) {
  if (lParam == 0) lParam = static_cast<LPARAM>(GetWindowContextHelpId()) + HID_BASE_RESOURCE;
  if (CWinApp* app = AfxGetApp()) app->WinHelp(static_cast<DWORD_PTR>(lParam), HELP_CONTEXT);
  return TRUE;
}

LRESULT KcOutputBar::OnHelpHitTest(WPARAM, LPARAM) {
  return static_cast<LRESULT>(GetWindowContextHelpId()) + HID_BASE_RESOURCE;
}

// Leaves 4 pixels at each side and 6 above and below, so a client area of 200 by 100 gives an edit
// of 192 by 88. A bar too small for the margins would give a negative size, which is brought to
// zero.
void KcOutputBar::RepositionChildren() {
  if (m_edit.GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  client.DeflateRect(4, 6);
  if (client.Width() < 0) client.right = client.left;
  if (client.Height() < 0) client.bottom = client.top;
  m_edit.MoveWindow(&client);
}

// GetLines finds the kind of a line by comparing colours with these, so every kind needs a colour
// of its own. An unlisted kind is drawn in black and reads back as 0.
COLORREF KcOutputBar::KindColour(int kind) {
  switch (kind) {
    case 1:
      return RGB(255, 0, 0);
    case 2:
      return RGB(128, 0, 0);
    case 3:
      return RGB(0, 128, 0);
    case 4:
      return RGB(0, 0, 192);
    default:
      return RGB(0, 0, 0);
  }
}

// Line ends are made uniform first: trailing white space goes, then every carriage return, then
// each newline becomes a pair, and one pair closes the message. Removing the returns first
// prevents doubled ones. An empty message adds a blank line. Without a window the message is
// dropped.
void KcOutputBar::AddMessage(const CString& message, int kind) {
  if (m_edit.GetSafeHwnd() == nullptr) return;
  CString text = message;
  text.TrimRight();
  text.Remove('\r');
  text.Replace("\n", "\r\n");
  text += "\r\n";
  // A message longer than the control keeps is cut to its tail, whole
  // characters only, before it goes in.
  if (korvane::studio::Utf16Length(text) > KcOutputBarEdit::kCharactersKept) {
    // The message alone fills all that may be kept, so the earlier text would be trimmed away in
    // any case.
    m_edit.SetWindowText("");
    text = korvane::studio::TailOfText(text, KcOutputBarEdit::kCharactersKept);
  }
  const long startOfMessage = m_edit.GetCharacterCount();
  m_edit.SetSel(startOfMessage, startOfMessage);
  m_edit.ReplaceSel(text);
  m_edit.TrimText();
  // The inserted message, the text's tail, takes the kind's colour. Its
  // length locates it: the trim (here or on the change the insert told)
  // moved its start, and lines wrap. The control counts "\r\n" as one.
  CString positions = text;
  positions.Replace("\r\n", "\r");
  // For a message of two letters, the text with its line break has 4 units but takes 3 positions;
  // with 50 in the control, 47 to 50 is coloured.
  const long end = m_edit.GetCharacterCount();
  m_edit.SetSel(std::max(0L, end - korvane::studio::Utf16Length(positions)), end);
  CHARFORMATW format{};
  format.cbSize = sizeof format;
  // Only the colour bit is set, so the face, size and weight of the message stay as they are.
  format.dwMask = CFM_COLOR;
  format.crTextColor = KindColour(kind);
  m_edit.SetSelectionCharFormat(format);
  CWaitCursor wait;
  // Noted before the caret goes to the end, since moving it can scroll the view; the else branch
  // below uses it to undo such a scroll.
  const int firstVisible = m_edit.GetFirstVisibleLine();
  m_edit.SetSel(end, end);
  CRect client;
  m_edit.GetClientRect(&client);
  // Asks the control where the end of the text lies in its client area; a top edge at or past the
  // bottom means that it is hidden.
  const auto endBelow = [&] {
    POINTL bottom{0, 0};
    m_edit.SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&bottom), end);
    return bottom.y >= client.bottom;
  };
  if (endBelow()) {
    m_edit.LineScroll(std::max(1, m_edit.GetLineCount() - firstVisible - 10));
    // A bar that shows fewer than ten lines scrolls on until the end of the
    // text, the new message, shows.
    for (int left = m_edit.GetLineCount(); left > 0 && endBelow(); --left) m_edit.LineScroll(1);
  } else {
    m_edit.LineScroll(firstVisible - m_edit.GetFirstVisibleLine());
  }
  // Paints at once, so a message appears even while the caller is busy and no messages are being
  // processed.
  m_edit.UpdateWindow();
}

// Drops the snapshots along with the text, so clearing cannot be undone. The lists are emptied
// even when the edit has no window.
void KcOutputBar::Clear() {
  if (m_edit.GetSafeHwnd() != nullptr) {
    m_edit.SetWindowText("");
    m_edit.UpdateWindow();
  }
  for (POSITION position = m_undo.GetHeadPosition(); position != nullptr;) delete m_undo.GetNext(position);
  for (POSITION position = m_redo.GetHeadPosition(); position != nullptr;) delete m_redo.GetNext(position);
  m_undo.RemoveAll();
  m_redo.RemoveAll();
}

// The control stores no kind, so it is worked out from the colour of each line. Reading a colour
// requires selecting the text, which is why the user's selection is saved at the start and put
// back at the end.
std::vector<KcOutputBar::Line> KcOutputBar::GetLines() {
  std::vector<Line> lines;
  if (m_edit.GetSafeHwnd() == nullptr) return lines;
  long start = 0;
  long end = 0;
  m_edit.GetSel(start, end);
  const int count = m_edit.GetLineCount();
  for (int line = 0; line < count; ++line) {
    const long first = m_edit.LineIndex(line);
    const int length = m_edit.LineLength(first);
    // The line break that closes the last message leaves an empty final line, which is not
    // reported; empty lines further up are.
    if (length == 0 && line == count - 1) break;
    CString text;
    m_edit.GetTextRange(first, first + length, text);
    text.TrimRight("\r\n");
    // An empty line still selects one position, its line break, so that there is a character whose
    // colour can be read.
    m_edit.SetSel(first, first + std::max(1, length));
    CHARFORMATW format{};
    format.cbSize = sizeof format;
    m_edit.GetSelectionCharFormat(format);
    int kind = 0;
    for (int candidate = 0; candidate <= 4; ++candidate)
      if (KindColour(candidate) == format.crTextColor) kind = candidate;
    lines.push_back({kind, text});
  }
  m_edit.SetSel(start, end);
  return lines;
}

// Appends the present text, selection and scroll position to the undo list, or to the redo list
// for false. The newest entry is at the tail; beyond kSnapshotCapacity the oldest, at the head, is
// deleted.
void KcOutputBar::TakeSnapshot(bool undoList) {
  if (m_edit.GetSafeHwnd() == nullptr) return;
  TPtrList<Snapshot>& list = undoList ? m_undo : m_redo;
  auto snapshot = std::make_unique<Snapshot>();
  m_edit.GetWindowText(snapshot->text);
  m_edit.GetSel(snapshot->selectionStart, snapshot->selectionEnd);
  snapshot->firstVisibleLine = m_edit.GetFirstVisibleLine();
  list.AddTail(snapshot.release());
  if (list.GetCount() > kSnapshotCapacity) delete list.RemoveHead();
}

// The text goes in first because the selection refers to positions in it. LineScroll takes a
// distance, hence the difference from the line now at the top.
void KcOutputBar::Restore(Snapshot* snapshot) {
  m_edit.SetWindowText(snapshot->text);
  m_edit.SetSel(snapshot->selectionStart, snapshot->selectionEnd);
  m_edit.LineScroll(snapshot->firstVisibleLine - m_edit.GetFirstVisibleLine());
}

// Both arguments must be the bar's own lists, since the address of the second picks the list that
// TakeSnapshot fills. The present state is saved before the other replaces it. With A and B in the
// undo list and C shown, undo puts C in the redo list and shows B, leaving A; redo then stores B
// and shows C again.
void KcOutputBar::Step(TPtrList<Snapshot>& from, TPtrList<Snapshot>& to) {
  if (from.IsEmpty()) return;
  TakeSnapshot(&to == &m_undo);
  std::unique_ptr<Snapshot> snapshot(from.RemoveTail());
  Restore(snapshot.get());
}

void KcOutputBar::OnEditUndo() { Step(m_undo, m_redo); }

void KcOutputBar::OnEditRedo() { Step(m_redo, m_undo); }

void KcOutputBar::OnEditCut() {
  TakeSnapshot(true);
  KcRtfClipboard::CutSelection(&m_edit, kClipboardFormats);
}

// Takes no snapshot, unlike cut and paste, because copying leaves the text unchanged.
void KcOutputBar::OnEditCopy() { KcRtfClipboard::CopySelection(&m_edit, kClipboardFormats); }

void KcOutputBar::OnEditPaste() {
  TakeSnapshot(true);
  KcRtfClipboard::PasteClipboard(&m_edit, kClipboardFormats);
}

void KcOutputBar::OnEditClear() { Clear(); }

void KcOutputBar::OnUpdateEditUndo(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_undo.IsEmpty()); }

void KcOutputBar::OnUpdateEditRedo(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_redo.IsEmpty()); }

// Without a window both ends stay 0, which disables the command just as an empty selection does.
void KcOutputBar::OnUpdateNeedSelection(CCmdUI* pCmdUI) {
  long start = 0;
  long end = 0;
  if (m_edit.GetSafeHwnd() != nullptr) m_edit.GetSel(start, end);
  pCmdUI->Enable(end > start);
}

// Windows converts between its text formats on request, so plain ANSI text on the clipboard
// enables the command as well.
void KcOutputBar::OnUpdateEditPaste(CCmdUI* pCmdUI) { pCmdUI->Enable(::IsClipboardFormatAvailable(CF_UNICODETEXT)); }

void KcOutputBar::OnUpdateEditClear(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
