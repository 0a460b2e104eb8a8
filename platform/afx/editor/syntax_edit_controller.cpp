/*
 * Turns the viewport's window messages into caret moves and edits of the text model. Editing keys
 * are sent back to the viewport as WM_COMMAND, reach the handlers of the message map, and run
 * there as kit edits inside Undoable, which records a step only when the edit answers true. Typed
 * bytes are gathered into whole characters first, while mouse presses either start a selection or
 * a drag of the selected text. The drag state is shared between StartDrag and DropText, so that a
 * move within the same view takes the source text out just once.
 */
#include "platform/afx/editor/syntax_edit_controller.h"

#include <cstring>

#include "platform/afx/editor/syntax_edit_view.h"
#include "platform/afx/frames/menu.h"
#include "platform/afx/ole/data_source.h"
#include "platform/afx/ole/drop_target.h"
#include "platform/kernel/memory.h"
#include "platform/user/accelerators.h"
#include "platform/user/clipboard.h"
#include "platform/user/input.h"
#include "platform/user/window_messages.h"

IMPLEMENT_DYNAMIC(CSyntaxEditController, MvcController)

BEGIN_MESSAGE_MAP(CSyntaxEditController, CCmdTarget)
ON_COMMAND(ID_EDIT_CUT, OnEditCut)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
ON_COMMAND(ID_EDIT_CLEAR, OnEditClear)
ON_COMMAND(ID_SYNTAX_EDIT_DELETE, OnEditClear)
ON_COMMAND(ID_SYNTAX_EDIT_BACKSPACE, OnEditBackspace)
ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
ON_COMMAND(ID_EDIT_REPLACE, OnEditReplace)
ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateNeedsSelection)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateNeedsSelection)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
END_MESSAGE_MAP()

namespace {

// Reads up to the first NUL but never past the block's size, since a global block may be larger
// than its text or may lack the terminator. A null or unlockable handle gives an empty string,
// which the callers treat as nothing to insert.
CString ControllerTextOfGlobal(HGLOBAL global) {
  CString text;
  if (global == nullptr) return text;
  if (const auto* bytes = static_cast<const char*>(::GlobalLock(global))) {
    const SIZE_T size = ::GlobalSize(global);
    text = CString(bytes, static_cast<int>(strnlen(bytes, size)));
    ::GlobalUnlock(global);
  }
  return text;
}

// The extra byte carries the terminating NUL that CF_TEXT requires, and the clipboard requires a
// movable block. The caller owns the result until it hands it on.
HGLOBAL ControllerGlobalOfText(const CString& text) {
  HGLOBAL global = ::GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(text.GetLength()) + 1);
  if (global == nullptr) return nullptr;
  auto* bytes = static_cast<char*>(::GlobalLock(global));
  std::memcpy(bytes, text.GetString(), static_cast<size_t>(text.GetLength()) + 1);
  ::GlobalUnlock(global);
  return global;
}

// The length of the UTF-8 sequence a lead byte starts (1 for a stray byte).
size_t Utf8SequenceLength(unsigned char lead) {
  // The order of the tests matters: 0xE2 fails this one and gives 3 on the next line, while 0xF9,
  // which no sequence starts with, fails both ranges and gives 1.
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

CSyntaxEditController::CSyntaxEditController() = default;

CSyntaxEditController::~CSyntaxEditController() = default;

CSyntaxEditView* CSyntaxEditController::GetViewport() const { return static_cast<CSyntaxEditView*>(m_pViewport); }

// Null when there is no viewport, so each public edit tests the result before using it.
CSyntaxEdit* CSyntaxEditController::GetModel() const {
  CSyntaxEditView* view = GetViewport();
  return view != nullptr ? view->GetEditModel() : nullptr;
}

bool CSyntaxEditController::HasSelection() const {
  CSyntaxEdit* model = GetModel();
  return model != nullptr && model->HasSelection();
}

// SendMessage returns only after the command has been handled, so a caller may set a selection and
// rely on the command acting on it. Without a window the command is dropped.
void CSyntaxEditController::SendCommand(UINT nID) {
  if (GetViewport() != nullptr && GetViewport()->GetSafeHwnd() != nullptr) GetViewport()->SendMessage(WM_COMMAND, nID, 0);
}

void CSyntaxEditController::AfterEdit() {
  if (GetViewport() != nullptr && GetViewport()->GetSafeHwnd() != nullptr) GetViewport()->EnsureCaretVisible();
}

// ------------------------------------------------------------------ edits

bool CSyntaxEditController::Copy() {
  CSyntaxEdit* model = GetModel();
  if (model == nullptr || !model->HasSelection()) return false;
  if (!::OpenClipboard(GetViewport() != nullptr ? GetViewport()->GetSafeHwnd() : nullptr)) return false;
  ::EmptyClipboard();
  // Once SetClipboardData succeeds the system owns the block; only on failure does it remain ours
  // to free.
  if (HGLOBAL global = ControllerGlobalOfText(model->GetSelectedText()))
    if (::SetClipboardData(CF_TEXT, global) == nullptr) ::GlobalFree(global);
  ::CloseClipboard();
  return false;  // the text stays as it was
}

bool CSyntaxEditController::Cut() {
  CSyntaxEdit* model = GetModel();
  if (model == nullptr || !model->HasSelection()) return false;
  if (!::OpenClipboard(GetViewport() != nullptr ? GetViewport()->GetSafeHwnd() : nullptr)) return false;
  ::EmptyClipboard();
  HGLOBAL global = ControllerGlobalOfText(model->GetSelectedText());
  // The text is removed only if the clipboard took it, so a failed cut loses nothing from the
  // model and records no undo step.
  const bool put = global != nullptr && ::SetClipboardData(CF_TEXT, global) != nullptr;
  if (!put && global != nullptr) ::GlobalFree(global);
  ::CloseClipboard();
  if (!put) return false;
  model->ReplaceSelection(CString());
  AfterEdit();
  return true;
}

bool CSyntaxEditController::Paste() {
  CSyntaxEdit* model = GetModel();
  if (model == nullptr || !::OpenClipboard(GetViewport() != nullptr ? GetViewport()->GetSafeHwnd() : nullptr)) return false;
  CString text;
  if (::IsClipboardFormatAvailable(CF_UNICODETEXT)) text = ControllerTextOfGlobal(static_cast<HGLOBAL>(::GetClipboardData(CF_TEXT)));
  ::CloseClipboard();
  // Nothing usable on the clipboard leaves the selection in place; going on would replace it with
  // an empty string.
  if (text.IsEmpty()) return false;
  model->ReplaceSelection(text);
  AfterEdit();
  return true;
}

bool CSyntaxEditController::DeleteForward() {
  CSyntaxEdit* model = GetModel();
  if (model == nullptr) return false;
  if (!model->HasSelection()) {
    const CTextPos caret = model->GetCaret();
    const CTextPos next = model->NextCharPos(caret);
    // An unmoved position means the caret is at the end of the text, and false keeps an empty step
    // out of the undo history.
    if (next == caret) return false;
    // Selecting the character lets one ReplaceSelection serve both cases. Undoable took its
    // snapshot before this, so an undo brings back the plain caret and not this temporary
    // selection.
    model->SetSelection(caret, next);
  }
  model->ReplaceSelection(CString());
  AfterEdit();
  return true;
}

bool CSyntaxEditController::DeleteBackward() {
  CSyntaxEdit* model = GetModel();
  if (model == nullptr) return false;
  if (!model->HasSelection()) {
    const CTextPos caret = model->GetCaret();
    const CTextPos previous = model->PrevCharPos(caret);
    // The same test as in DeleteForward, here for a caret at the start of the text.
    if (previous == caret) return false;
    model->SetSelection(previous, caret);
  }
  model->ReplaceSelection(CString());
  AfterEdit();
  return true;
}

bool CSyntaxEditController::InsertTypedText(const CString& text) {
  CSyntaxEdit* model = GetModel();
  if (model == nullptr || !model->ReplaceSelection(text)) return false;
  AfterEdit();
  return true;
}

bool CSyntaxEditController::Replace(const CString& what, const CString& with, bool bMatchCase) {
  CSyntaxEdit* model = GetModel();
  if (model == nullptr || what.IsEmpty()) return false;
  // The texts are compared instead of counting matches: replacing "a" with "a" finds matches but
  // changes nothing, and must not become an undo step.
  CString before;
  model->GetText(before);
  model->ReplaceAll(what, with, bMatchCase);
  CString after;
  model->GetText(after);
  AfterEdit();
  return after != before;
}

bool CSyntaxEditController::DropText(COleDataObject* pDataObject, DWORD dropEffect, CPoint point) {
  CSyntaxEdit* model = GetModel();
  if (model == nullptr || GetViewport() == nullptr || pDataObject == nullptr) return false;
  const CString text = ControllerTextOfGlobal(pDataObject->GetGlobalData(CF_TEXT));
  if (text.IsEmpty()) return false;
  CTextPos at = GetViewport()->HitTest(point);
  if (m_dragging) {
    // Onto the dragged text itself: nothing moves.
    if (m_dragFrom < at && at < m_dragTo) return false;
    // With a copy the source stays, so the drop point needs no correction and m_dragging stays set
    // until StartDrag clears it.
    if ((dropEffect & DROPEFFECT_MOVE) != 0) {
      // The source goes first; the drop point shifts when it lay after it.
      const int offset = model->OffsetOf(at);
      // All three offsets must be taken before DeleteText, because the line and column positions
      // refer to the text as it is now.
      const int first = model->OffsetOf(m_dragFrom);
      const int last = model->OffsetOf(m_dragTo);
      model->DeleteText(m_dragFrom, m_dragTo);
      // With the source at bytes 2 to 5 and the drop at 9, three bytes disappear before the drop
      // point, so it becomes 6. A drop at 5 becomes 2, and one at 2 or earlier keeps its offset.
      at = model->PosOf(offset >= last ? offset - (last - first) : offset);
      // StartDrag reads this flag after the drag returns; left set, it would delete the source
      // range a second time.
      m_dragging = false;  // the move is done here
    }
  }
  const CTextPos end = model->InsertText(at, text);
  // The dropped text ends up selected with the caret after it, ready to be dragged again.
  model->SetSelection(at, end);
  AfterEdit();
  return true;
}

// ------------------------------------------------------------------ hooks

void CSyntaxEditController::OnInsertTypedText(const CString& text) {
  Undoable([&] { return InsertTypedText(text); });
}

BOOL CSyntaxEditController::OnDropText(COleDataObject* pDataObject, DWORD dropEffect, CPoint point) {
  bool dropped = false;
  // The lambda's assignment serves twice: its value tells Undoable whether to record a step, and
  // the variable keeps the answer for the caller. Without a model the edit doesn't run and the
  // answer is FALSE.
  Undoable([&] { return dropped = DropText(pDataObject, dropEffect, point); });
  return dropped;
}

DWORD CSyntaxEditController::OnDragOverText(COleDataObject* pDataObject, DWORD dwKeyState, CPoint) {
  if (pDataObject == nullptr || !pDataObject->IsDataAvailable(CF_TEXT)) return DROPEFFECT_NONE;
  return (dwKeyState & MK_CONTROL) != 0 ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

BOOL CSyntaxEditController::OnBuildContextMenu(CMenu* pMenu) {
  // The states are fixed when the menu is built, from the same conditions the update handlers use
  // for these commands.
  const UINT paste = ::IsClipboardFormatAvailable(CF_UNICODETEXT) ? MF_ENABLED : MF_GRAYED;
  const UINT selected = HasSelection() ? MF_ENABLED : MF_GRAYED;
  pMenu->AppendMenu(MF_STRING | (CanUndo() ? MF_ENABLED : MF_GRAYED), ID_EDIT_UNDO, "&Undo");
  pMenu->AppendMenu(MF_STRING | (CanRedo() ? MF_ENABLED : MF_GRAYED), ID_EDIT_REDO, "&Redo");
  pMenu->AppendMenu(MF_SEPARATOR);
  pMenu->AppendMenu(MF_STRING | selected, ID_EDIT_CUT, "Cu&t");
  pMenu->AppendMenu(MF_STRING | selected, ID_EDIT_COPY, "&Copy");
  pMenu->AppendMenu(MF_STRING | paste, ID_EDIT_PASTE, "&Paste");
  pMenu->AppendMenu(MF_SEPARATOR);
  pMenu->AppendMenu(MF_STRING, ID_EDIT_SELECT_ALL, "Select &All");
  return TRUE;
}

void CSyntaxEditController::SetReplaceTexts(const CString& what, const CString& with, bool bMatchCase) {
  m_replaceWhat = what;
  m_replaceWith = with;
  m_replaceMatchCase = bMatchCase;
}

bool CSyntaxEditController::AskReplaceTexts(CString& what, CString& with, bool& bMatchCase) {
  what = m_replaceWhat;
  with = m_replaceWith;
  bMatchCase = m_replaceMatchCase;
  // An empty search text counts as a cancel, so OnEditReplace stops before any edit.
  return !what.IsEmpty();
}

// ------------------------------------------------------------------ undo


// --------------------------------------------------------------- commands

void CSyntaxEditController::OnEditCut() { Undoable([this] { return Cut(); }); }

// Not wrapped in Undoable, as copying leaves the text unchanged.
void CSyntaxEditController::OnEditCopy() { Copy(); }

void CSyntaxEditController::OnEditPaste() { Undoable([this] { return Paste(); }); }

// Serves both ID_EDIT_CLEAR and ID_SYNTAX_EDIT_DELETE, so without a selection either command
// deletes the character after the caret.
void CSyntaxEditController::OnEditClear() { Undoable([this] { return DeleteForward(); }); }

void CSyntaxEditController::OnEditBackspace() { Undoable([this] { return DeleteBackward(); }); }

void CSyntaxEditController::OnEditSelectAll() {
  if (CSyntaxEdit* model = GetModel()) model->SelectAll();
}

void CSyntaxEditController::OnEditReplace() {
  CString what, with;
  bool matchCase = false;
  if (!AskReplaceTexts(what, with, matchCase)) return;
  Undoable([&] { return Replace(what, with, matchCase); });
}

void CSyntaxEditController::OnEditUndo() {
  CSyntaxEdit* model = GetModel();
  // Undo and redo move through the recorded history themselves, so they must not be wrapped in
  // Undoable, which would record them as new edits.
  if (model != nullptr && model->UndoTransaction()) AfterEdit();
}

void CSyntaxEditController::OnEditRedo() {
  CSyntaxEdit* model = GetModel();
  if (model != nullptr && model->RedoTransaction()) AfterEdit();
}

void CSyntaxEditController::OnUpdateNeedsSelection(CCmdUI* pCmdUI) { pCmdUI->Enable(HasSelection()); }

void CSyntaxEditController::OnUpdateEditPaste(CCmdUI* pCmdUI) {
  pCmdUI->Enable(::IsClipboardFormatAvailable(CF_UNICODETEXT));
}

void CSyntaxEditController::OnUpdateEditUndo(CCmdUI* pCmdUI) { pCmdUI->Enable(CanUndo()); }

void CSyntaxEditController::OnUpdateEditRedo(CCmdUI* pCmdUI) { pCmdUI->Enable(CanRedo()); }

// -------------------------------------------------------- window messages

BOOL CSyntaxEditController::OnViewMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // The private handlers below use the viewport and the model without testing them and depend on
  // this check.
  if (GetViewport() == nullptr || GetModel() == nullptr) return FALSE;
  // The casts to short keep the sign: while the mouse is captured, a point left of or above the
  // window is negative, so a word of 0xFFFB must read as -5 and not 65531.
  const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  switch (message) {
    case WM_KEYDOWN:
      // FALSE reports the key as unhandled, leaving it to the caller.
      if (!OnKeyDown(static_cast<UINT>(wParam))) return FALSE;
      break;
    case WM_CHAR:
      OnChar(static_cast<unsigned char>(wParam));
      break;
    case WM_LBUTTONDOWN:
      OnMouseDown(point, (wParam & MK_SHIFT) != 0, false);
      break;
    case WM_LBUTTONDBLCLK:
      OnMouseDown(point, false, true);
      break;
    case WM_MOUSEMOVE:
      if (!m_selecting) return FALSE;
      OnMouseMove(point);
      break;
    case WM_LBUTTONUP:
      if (!m_selecting) return FALSE;
      OnMouseUp();
      break;
    case WM_CONTEXTMENU: {
      CPoint screen = point;
      // A context menu opened from the keyboard has -1 instead of a point, so the menu goes to the
      // caret. PointOf answers in client coordinates, while the menu needs screen ones.
      if (lParam == -1) {
        screen = GetViewport()->PointOf(GetModel()->GetCaret());
        GetViewport()->ClientToScreen(&screen);
      }
      ShowContextMenu(screen);
      break;
    }
    default:
      return FALSE;
  }
  if (pResult != nullptr) *pResult = 0;
  return TRUE;
}

bool CSyntaxEditController::OnKeyDown(UINT key) {
  CSyntaxEdit* model = GetModel();
  const bool shift = ::IsKeyDown(VK_SHIFT);
  const bool control = ::IsKeyDown(VK_CONTROL);
  // Control keys not listed here fall through, which is how Ctrl+Home and Ctrl+End reach the caret
  // moves below. Ctrl+Insert is taken here as copy, ahead of the Shift+Insert test for paste.
  if (control) {
    switch (key) {
      case 'A': SendCommand(ID_EDIT_SELECT_ALL); return true;
      case 'C': case VK_INSERT: SendCommand(ID_EDIT_COPY); return true;
      case 'X': SendCommand(ID_EDIT_CUT); return true;
      case 'V': SendCommand(ID_EDIT_PASTE); return true;
      case 'Z': SendCommand(shift ? ID_EDIT_REDO : ID_EDIT_UNDO); return true;
      case 'Y': SendCommand(ID_EDIT_REDO); return true;
      case 'H': SendCommand(ID_EDIT_REPLACE); return true;
      default: break;
    }
  }
  if (key == VK_DELETE) {
    SendCommand(shift ? ID_EDIT_CUT : ID_SYNTAX_EDIT_DELETE);
    return true;
  }
  if (key == VK_BACK) {
    SendCommand(ID_SYNTAX_EDIT_BACKSPACE);
    return true;
  }
  if (key == VK_INSERT && shift) {
    SendCommand(ID_EDIT_PASTE);
    return true;
  }
  CTextPos caret = model->GetCaret();
  // A page is the number of whole lines that fit: a height of 300 with lines of 16 gives 18. The
  // inner max prevents a division by zero, and the outer one makes a page move at least one line
  // in a very low window.
  const int lines = std::max(1, GetViewport()->GetViewportSize().cy / std::max(1, GetViewport()->GetLineHeight()));
  switch (key) {
    case VK_LEFT: caret = model->PrevCharPos(caret); break;
    case VK_RIGHT: caret = model->NextCharPos(caret); break;
    // On the first line this asks for line -1 and relies on Clamp to bring it back into the text.
    // The column is the caret's current one; no earlier, wider column is remembered.
    case VK_UP: caret = model->Clamp({caret.line - 1, caret.col}); break;
    case VK_DOWN: caret = model->Clamp({caret.line + 1, caret.col}); break;
    case VK_HOME: caret = control ? CTextPos{0, 0} : CTextPos{caret.line, 0}; break;
    case VK_END: caret = control ? model->GetEndPos() : CTextPos{caret.line, model->GetLineLength(caret.line)}; break;
    case VK_PRIOR: caret = model->Clamp({caret.line - lines, caret.col}); break;
    case VK_NEXT: caret = model->Clamp({caret.line + lines, caret.col}); break;
    default: return false;
  }
  model->SetCaret(caret, shift);
  AfterEdit();
  return true;
}

void CSyntaxEditController::OnChar(unsigned char byte) {
  // Control characters come as commands or keys, except the line break and
  // the tab.
  if (byte < 0x20 && byte != '\r' && byte != '\t') {
    // An unfinished sequence is dropped here, so that its bytes can't join with those of a later
    // character.
    m_pendingBytes.clear();
    return;
  }
  if (byte == '\r') {
    m_pendingBytes.clear();
    // The break follows the text's own style, so Enter in a "\r\n" text doesn't mix line ends.
    OnInsertTypedText(CString(GetModel()->GetLineBreak()));
    return;
  }
  // A multi-byte character arrives a byte at a time.
  if ((byte & 0xC0) == 0x80) {
    // A continuation byte with no lead byte before it can't form a character and is ignored.
    if (m_pendingBytes.empty()) return;
    m_pendingBytes.push_back(static_cast<char>(byte));
  } else {
    // An ASCII or lead byte starts afresh and discards whatever was still incomplete.
    m_pendingBytes.assign(1, static_cast<char>(byte));
  }
  // For the bytes 0xC3 0xA9 the first asks for a length of 2 and waits; the second completes the
  // pair, so the hook receives one whole character and makes one undo step.
  if (m_pendingBytes.size() < Utf8SequenceLength(static_cast<unsigned char>(m_pendingBytes[0]))) return;
  const CString text(m_pendingBytes);
  // Cleared before the hook runs, as an override may do anything, and the next byte must find the
  // buffer empty.
  m_pendingBytes.clear();
  OnInsertTypedText(text);
}

void CSyntaxEditController::OnMouseDown(CPoint point, bool bShift, bool bDouble) {
  CSyntaxEdit* model = GetModel();
  GetViewport()->SetFocus();
  const CTextPos at = GetViewport()->HitTest(point);
  if (bDouble) {
    CTextPos from, to;
    model->GetWordAt(at, from, to);
    model->SetSelection(from, to);
    return;
  }
  if (!bShift && model->HasSelection()) {
    CTextPos from, to;
    model->GetSelection(from, to);
    // Both ends are excluded: with columns 2 to 5 selected, a press at 3 starts a drag, while one
    // at 2 or 5 places the caret.
    if (from < at && at < to) {
      StartDrag();
      return;
    }
  }
  model->SetCaret(at, bShift);
  m_selecting = true;
  // Capture keeps the moves and the button's release coming when the mouse leaves the window;
  // without it the selection could stay in progress after the release.
  GetViewport()->SetCapture();
}

void CSyntaxEditController::OnMouseMove(CPoint point) {
  // Extending leaves the anchor where the press put it, and AfterEdit then scrolls the view to
  // follow the caret.
  GetModel()->SetCaret(GetViewport()->HitTest(point), true);
  AfterEdit();
}

void CSyntaxEditController::OnMouseUp() {
  m_selecting = false;
  ::ReleaseCapture();
}

void CSyntaxEditController::StartDrag() {
  CSyntaxEdit* model = GetModel();
  COleDataSource source;
  if (HGLOBAL global = ControllerGlobalOfText(model->GetSelectedText())) source.CacheGlobalData(CF_TEXT, global);
  // The range and the flag must be set before DoDragDrop, which returns only when the drag has
  // ended; DropText needs them if the drop lands in this view.
  model->GetSelection(m_dragFrom, m_dragTo);
  m_dragging = true;
  const DWORD effect = source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
  // A move into another window takes the text out here, as a delete.
  const bool movedAway = m_dragging && effect == DROPEFFECT_MOVE;
  m_dragging = false;
  // The model is fetched again because other code can run during the drag.
  if (movedAway && GetModel() != nullptr) {
    GetModel()->SetSelection(m_dragFrom, m_dragTo);
    // Sent as a command so that a derived message map sees the removal like any other delete, and
    // so that it becomes an undo step.
    SendCommand(ID_EDIT_CLEAR);
  }
}

void CSyntaxEditController::ShowContextMenu(CPoint screen) {
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  // The viewport owns the menu, so a chosen item arrives there as WM_COMMAND, the same path the
  // keys take. If the hook answers FALSE or adds no items, no menu appears.
  if (OnBuildContextMenu(&menu) && menu.GetMenuItemCount() > 0)
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, GetViewport());
}
