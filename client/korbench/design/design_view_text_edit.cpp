// Editing a text node in place on the scene editor's canvas: the rich-edit
// window laid over the text, its end turned into one undoable edit of the
// node, and the texts left empty deleted at idle time.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "client/korbench/design/design_view.h"
#include "client/korbench/design/in_place_text_edit.h"
#include "client/korbench/design/scene_edit_cmds.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/shell/component_doc.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/scene/drawing_level.h"
#include "datapak/ui_utilities.h"
#include "gpk/canvas/glyph.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/objects/graphic_obj.h"
#include "gpk/props/field_variant.h"
#include "platform/afx/app/app_services.h"
#include "platform/afx/window_dcs.h"
#include "resources/korbenchres/resource.h"

namespace {

// Set while an ending asks its question, so that the focus moving to the
// message box ends nothing a second time (shared by every design view).
bool g_endingAsks = false;

// The text property's constant as text, or "" when it has none.
CString ReadNodeText(KcTextNode* node) {
  KcFieldVariant value;
  CString text;
  if (node->GetPropertyField(3, &value) && value.GetString(text)) return text;
  return CString();
}

// The font's attributes as the editor's default character format.
CHARFORMATA FormatOfFont(CFont* font, COLORREF colour) {
  CHARFORMATA format{};
  format.cbSize = sizeof format;
  LOGFONT description{};
  font->GetLogFont(&description);
  // Only the fields named in the mask count, so an attribute missing here would be ignored by the
  // editor.
  format.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_CHARSET;
  // A character format knows bold only as on or off, so every weight above the normal 400 becomes
  // bold.
  if (description.lfWeight > 400) format.dwEffects |= CFE_BOLD;
  if (description.lfItalic) format.dwEffects |= CFE_ITALIC;
  if (description.lfUnderline) format.dwEffects |= CFE_UNDERLINE;
  if (description.lfStrikeOut) format.dwEffects |= CFE_STRIKEOUT;
  CWindowDC screen(nullptr);
  const int pixelsPerInch = screen.GetDeviceCaps(LOGPIXELSY);
  // The format wants twips, 1440 to the inch, and the font gives pixels, negative when the
  // character height is meant. At 96 pixels per inch a height of -16 becomes 16 * 1440 / 96 = 240
  // twips, or 12 points.
  format.yHeight = std::abs(description.lfHeight) * 1440 / (pixelsPerInch > 0 ? pixelsPerInch : 96);
  format.crTextColor = colour;
  format.bCharSet = description.lfCharSet;
  format.bPitchAndFamily = description.lfPitchAndFamily;
  // Guards the copy below, which reads as many bytes as the target holds. The last byte is then
  // set to zero so that the name is always terminated.
  static_assert(sizeof format.szFaceName <= sizeof description.lfFaceName);
  std::memcpy(format.szFaceName, description.lfFaceName, sizeof format.szFaceName);
  format.szFaceName[sizeof format.szFaceName - 1] = '\0';
  return format;
}

}  // namespace

bool KcDesignView::IsEditingInPlace() const {
  // The editor object is kept between edits, so the pointer alone proves nothing: an edit runs
  // only while there is also a window and a node.
  return m_textEdit != nullptr && m_textEdit->GetSafeHwnd() != nullptr && m_textEdit->GetNode() != nullptr;
}

bool KcDesignView::BeginInPlaceEdit(KcTextNode* node, const CRect& rectangle, CFont* font, COLORREF colour) {
  // An edit already running is finished first, even if the new one then cannot start.
  EndInPlaceEdit();
  if (node == nullptr || GetSafeHwnd() == nullptr) return false;
  if (m_textEdit == nullptr) m_textEdit = std::make_unique<KcInPlaceTextEdit>();
  const CString text = ReadNodeText(node);
  m_textEdit->SetNode(node);
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | ES_MULTILINE | ES_SAVESEL | ES_NOHIDESEL;
  if (m_textEdit->GetAutoWidth()) style |= ES_AUTOHSCROLL;
  if (m_textEdit->GetAutoHeight()) style |= ES_AUTOVSCROLL;
  // Created empty and hidden, and shown only by the SetWindowPos below once font and text are in
  // place. Until then OnSetFocus and OnCmdMsg, which test for a visible window, pass it by.
  if (!m_textEdit->Create(style, CRect(0, 0, 0, 0), this, KcInPlaceTextEdit::kControlId)) {
    m_textEdit->SetNode(nullptr);
    return false;
  }
  m_textEdit->SetOptions(ECOOP_OR, ECO_AUTOWORDSELECTION);
  // A rich-edit control sends these notifications only when asked. Without them the handlers for
  // change, selection and requested size would not be called.
  m_textEdit->SetEventMask(m_textEdit->GetEventMask() | ENM_CHANGE | ENM_UPDATE | ENM_SCROLL | ENM_MOUSEEVENTS |
                           ENM_REQUESTRESIZE | ENM_SELCHANGE);
  if (font != nullptr) {
    CHARFORMATA format = FormatOfFont(font, colour);
    m_textEdit->SetDefaultCharFormat(format);
  }
  m_textEdit->UpdateFont();
  // The editor covers the text while it runs.
  if (auto* graphic = dynamic_cast<KcGraphicObj*>(FindNodeGlyph(node))) graphic->SetVisible(false, false);
  m_textEdit->SetWindowText(text);
  m_textEdit->SetWindowPos(nullptr, rectangle.left, rectangle.top, rectangle.Width(), rectangle.Height(),
                           SWP_NOZORDER | SWP_SHOWWINDOW);
  UpdateWindow();
  m_textEdit->SetFocus();
  m_textEdit->StartEditing(text);
  Invalidate(FALSE);
  return true;
}

void KcDesignView::OnRequestResize(NMHDR* notify, LRESULT* result) {
  *result = 0;
  if (!IsEditingInPlace()) return;
  // The notification header is the first member of REQRESIZE, which is what makes this cast valid.
  const auto* request = reinterpret_cast<const REQRESIZE*>(notify);
  CRect now;
  m_textEdit->GetWindowRect(&now);
  // The editor grows in height only, never shrinks while typing.
  ResizeInPlaceEdit(now.Width(), std::max(now.Height(), static_cast<int>(request->rc.bottom - request->rc.top)));
}

void KcDesignView::OnInPlaceTextChange() {
  if (IsEditingInPlace()) m_textEdit->AutoSize();
}

void KcDesignView::OnInPlaceSelChange(NMHDR*, LRESULT* result) {
  *result = 0;
  if (IsEditingInPlace()) m_textEdit->EnsureCaretVisible();
}

// Moves the view by (dx, dy) pixels under a running edit and shifts the editor by the opposite
// amount, so that it stays over its text: with dx = 20 the centre goes 20 to the right and the
// editor 20 to the left.
void KcDesignView::ScrollForInPlaceEdit(int dx, int dy) {
  if (!IsEditingInPlace() || m_pCanvas == nullptr || (dx == 0 && dy == 0)) return;
  CRect client;
  GetClientRect(&client);
  const KcSPoint moved(client.CenterPoint().x + dx, client.CenterPoint().y + dy);
  KcWPoint centre;
  m_pCanvas->Convert(moved, centre);
  // While this is set OnCanvasScrolled does not end the edit. It must enclose SetCenter, or this
  // scroll would close the editor it serves.
  m_scrollingForEditor = true;
  SetCenter(centre);
  m_scrollingForEditor = false;
  CRect editor;
  m_textEdit->GetWindowRect(&editor);
  ScreenToClient(&editor);
  editor.OffsetRect(-dx, -dy);
  m_textEdit->SetWindowPos(nullptr, editor.left, editor.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RefreshCanvas();
  Invalidate(FALSE);
}

// The anchor says which edges stay put. Its remainder by 3 is the column: 0 keeps the left edge, 2
// the right, otherwise both move. Its quotient is the row: 0 keeps the bottom edge, 1 moves both,
// otherwise the top stays. Anchor 5 thus keeps the right edge and grows both up and down.
void KcDesignView::ResizeInPlaceEdit(int width, int height) {
  if (!IsEditingInPlace()) return;
  CRect old;
  m_textEdit->GetWindowRect(&old);
  ScreenToClient(&old);
  // The usual case for repeated size requests: nothing changed, so nothing is moved or repainted.
  if (old.Width() == width && old.Height() == height) return;
  CRect sized = old;
  const int anchor = m_textEdit->GetAnchor();
  const int growX = width - old.Width();
  switch (anchor % 3) {
    case 0:
      sized.right += growX;
      break;
    case 2:
      sized.left = sized.right - width;
      break;
    default:
      // The second half is taken as the remainder so that odd amounts are not lost: growing by 5
      // moves the left edge by 2 and the right by 3.
      sized.left -= growX / 2;
      sized.right += growX - growX / 2;
      break;
  }
  const int growY = height - old.Height();
  switch (anchor / 3) {
    case 0:
      sized.top = sized.bottom - height;
      break;
    case 1:
      sized.top -= growY / 2;
      sized.bottom += growY - growY / 2;
      break;
    default:
      sized.bottom += growY;
      break;
  }
  m_textEdit->SetWindowPos(nullptr, sized.left, sized.top, sized.Width(), sized.Height(),
                           SWP_NOACTIVATE | SWP_NOZORDER);
  m_textEdit->UpdateWindow();
  // Both rectangles are repainted, with a margin, because a shrinking editor uncovers canvas that
  // only the old one includes.
  CRect before = old;
  before.InflateRect(14, 14);
  CRect after = sized;
  after.InflateRect(14, 14);
  InvalidateRect(&before, TRUE);
  InvalidateRect(&after, TRUE);
  UpdateWindow();
}

// Does nothing when no edit runs, so other commands can call it first without asking. The order
// inside matters: settle the question about a computed text, read everything from the window,
// destroy it, and only then change the node.
void KcDesignView::EndInPlaceEdit() {
  if (g_endingAsks || !IsEditingInPlace()) return;
  KcTextNode* node = m_textEdit->GetNode();
  // Keeps the node alive once the editor lets go of it. Every way out from here on needs the
  // matching Release.
  node->AddRef();
  // Property 3 is the text. If it is not a constant, typed text would replace the formula, so the
  // designer is asked, and any answer but yes discards the changes.
  if (m_textEdit->IsTextModified() && !node->IsPropertyConstant(3)) {
    g_endingAsks = true;
    const int answer = KcUtils::KorMessageBox(LoadStudioString(IDS_REPLACE_COMPUTED_TEXT), AfxGetAppName(),
                                              MB_YESNO | MB_ICONQUESTION);
    g_endingAsks = false;
    if (answer != IDYES) m_textEdit->DiscardChanges();
  }
  CString text;
  m_textEdit->GetWindowText(text);
  // Read after the question, so that discarded changes are seen as such.
  const bool textModified = m_textEdit->IsTextModified();
  if (m_textEdit->IsChanged()) {
    CHARFORMATA format{};
    format.cbSize = sizeof format;
    m_textEdit->GetDefaultCharFormat(format);
    const DWORD mask = m_textEdit->GetChangedAttributes();
    // The node is cleared before the window goes, so IsEditingInPlace is already false when
    // destroying it moves the focus. A nested EndInPlaceEdit returns at once, and so it does
    // during the second question below, which therefore needs no flag.
    m_textEdit->SetNode(nullptr);
    m_textEdit->DestroyWindow();
    KcProjectDoc* document = GetProjectDoc();
    KcDrawingLevel* level = m_level;
    if (document == nullptr || level == nullptr) {
      node->Release();
      return;
    }
    auto* command = new KcEditDrawingNodeCmd(document, level->GetDrawing(), level, node, IDS_CMD_EDIT_TEXT);
    // Comes before the setters below, since the command needs the node as it was.
    bool undoable = command->EnableUndo();
    if (!undoable) {
      // Without the state before, the edit goes on only when the designer
      // agrees, and then no earlier change can be undone.
      command->Release();
      command = nullptr;
      if (KcUtils::KorMessageBox(LoadStudioString(IDS_UNDO_NOT_KEPT_GO_ON), AfxGetAppName(),
                                 MB_YESNO | MB_ICONQUESTION) != IDYES) {
        node->Release();
        return;
      }
    }
    if (textModified) node->SetTextValue(text);
    // Only attributes changed in the editor are written, so the node's other properties are left
    // as they are.
    if ((mask & CFM_BOLD) != 0) node->SetBold((format.dwEffects & CFE_BOLD) != 0);
    if ((mask & CFM_ITALIC) != 0) node->SetItalic((format.dwEffects & CFE_ITALIC) != 0);
    if ((mask & CFM_UNDERLINE) != 0) node->SetUnderline((format.dwEffects & CFE_UNDERLINE) != 0);
    if ((mask & CFM_STRIKEOUT) != 0) node->SetStrikeOut((format.dwEffects & CFE_STRIKEOUT) != 0);
    if ((mask & CFM_FACE) != 0) node->SetFontName(format.szFaceName);
    if ((mask & CFM_COLOR) != 0) node->SetTextColor(format.crTextColor);
    // Back from twips to points, 20 to the point: 240 * 0.05 = 12.
    if ((mask & CFM_SIZE) != 0) node->SetFontSize(format.yHeight * 0.05);
    if (command != nullptr) {
      if (command->DoEdit(nullptr)) document->RecordCommand(command);
      command->Release();
    } else {
      // Without a command the bookkeeping is done by hand. The modified mark goes to the
      // component's document if the drawing has one, otherwise to the project.
      if (KcDrawing* drawing = level->GetDrawing(); drawing != nullptr && drawing->GetComponentDoc() != nullptr)
        drawing->GetComponentDoc()->SetModifiedFlag(TRUE);
      else
        document->SetModifiedFlag(TRUE);
      level->MarkAffectedDrawings();
      // The earlier undo steps do not know of this edit, so they cannot be kept.
      document->ClearUndoHistory();
    }
  } else {
    m_textEdit->SetNode(nullptr);
    m_textEdit->DestroyWindow();
  }
  // The node is only noted here, once, even if the edit changed nothing. DeleteEmptyTexts decides
  // at idle time and checks the text again.
  if (text.IsEmpty() && m_emptyTexts.Find(node) == nullptr) m_emptyTexts.AddTail(node);
  node->Release();
  RefreshContent();
}

void KcDesignView::DeleteEmptyTexts() {
  if (m_emptyTexts.IsEmpty() || IsInactive()) return;
  KcProjectDoc* document = GetProjectDoc();
  for (POSITION position = m_emptyTexts.GetHeadPosition(); position != nullptr;) {
    // GetNext moves position on before the entry is removed, so the loop continues from a valid
    // place.
    const POSITION at = position;
    KcDrawingNode* node = m_emptyTexts.GetNext(position);
    // A selected text may still be in use, so it stays listed and is looked at again at the next
    // idle time.
    if (m_selection.Find(node) != nullptr) continue;
    // The list's reference comes with the node.
    m_emptyTexts.RemoveAt(at);
    auto* text = dynamic_cast<KcTextNode*>(node);
    // A node that left the level (deleted, undone) is not deleted again.
    if (text != nullptr && text->IsTextEmpty() && document != nullptr && m_level != nullptr &&
        text->GetLevel() == m_level)
      document->DeleteShape(m_level, text);
    // Gives up the reference taken over from the list. It comes last because the deletion above
    // still uses the node.
    node->Release();
  }
}

LRESULT KcDesignView::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  DeleteEmptyTexts();
  SyncFormatBar();
  if (HasPendingControls()) {
    UpdateControlPositions();
    Invalidate();
  }
  return 0;
}

void KcDesignView::OnSetFocus(CWnd* oldFocus) {
  KcDrawingView::OnSetFocus(oldFocus);
  // Focus reaching the view goes on to the visible editor, except when it comes from the editor
  // itself; otherwise the editor could not give the focus to the view.
  if (m_textEdit != nullptr && m_textEdit->GetSafeHwnd() != nullptr && m_textEdit->IsWindowVisible() &&
      oldFocus != m_textEdit.get())
    m_textEdit->SetFocus();
}

BOOL KcDesignView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The visible editor gets each command first, and what it handles does not reach the view's own
  // handlers for the selected nodes.
  if (m_textEdit != nullptr && m_textEdit->GetSafeHwnd() != nullptr && m_textEdit->IsWindowVisible() &&
      m_textEdit->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
    return TRUE;
  return KcDrawingView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void KcDesignView::OnCanvasScrolled() {
  // The editor is a window at a fixed place in the view, so any other scroll would leave it off
  // its text. ScrollForInPlaceEdit is the exception because it moves the editor along.
  if (!m_scrollingForEditor) EndInPlaceEdit();
  KcDrawingView::OnCanvasScrolled();
}
