/*
 * Shows the project's pseudocode in a read-only rich edit control, as plain or rich text, and
 * prints it. Generation is deferred: OnUpdate only marks the text stale, and the idle handler
 * calls Regenerate once the view can be seen. Regenerate streams the new text in and then puts the
 * selection and the scroll position back as far as the text allows. The scroll bars belong to the
 * parent window, so the view sets their range itself and turns their messages into line scrolling.
 * The choice between plain and rich text is static and thus shared by the views.
 */
#include "client/korbench/shell/code_view.h"

#include <algorithm>
#include <cstring>

#include "client/korbench/design/update_hints.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/shell/text_print_setup.h"
#include "client/korbench/worldtree/pseudocode_writer.h"
#include "client/korbench/worldtree/world_frame.h"
#include "datapak/ui_utilities.h"
#include "gpk/canvas/page_setup.h"
#include "gpk/objects/font.h"
#include "platform/afx/app/app_services.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/print_dialogs.h"
#include "platform/afx/print_info.h"
#include "platform/afx/scroll_bar.h"
#include "platform/kernel/memory.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/rich_edit.h"
#include "resources/korbenchres/resource.h"
#include "winext/app/rtf_clipboard.h"
#include "winext/views/splitter_scroll_wnd.h"

IMPLEMENT_DYNCREATE(KcCodeView, CRichEditView)

bool KcCodeView::s_richText = true;

// Cut, clear and paste share a handler that keeps them disabled, while the two display commands
// share one that tells them apart by command id.
BEGIN_MESSAGE_MAP(KcCodeView, CRichEditView)
ON_WM_CREATE()
ON_WM_RBUTTONUP()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_COMMAND(ID_CODE_SHOW_AS_TEXT, OnShowAsText)
ON_COMMAND(ID_CODE_SHOW_AS_RICH_TEXT, OnShowAsRichText)
ON_UPDATE_COMMAND_UI(ID_CODE_SHOW_AS_TEXT, OnUpdateShowAs)
ON_UPDATE_COMMAND_UI(ID_CODE_SHOW_AS_RICH_TEXT, OnUpdateShowAs)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateNeverEnabled)
ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateNeverEnabled)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateNeverEnabled)
ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
ON_COMMAND(ID_CODE_FIND_NEXT, OnEditRepeat)
ON_UPDATE_COMMAND_UI(ID_CODE_FIND_NEXT, OnUpdateNeedFind)
ON_WM_CONTEXTMENU()
ON_WM_SIZE()
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_NOTIFY_REFLECT(EN_SELCHANGE, OnSelectionChange)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_PANE1, OnUpdateLineColumn)
ON_COMMAND(ID_FILE_PAGE_SETUP, OnFilePageSetup)
ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

namespace {

// Added to the window's help id to form the topic number: 18306 (0x4782) becomes 0x54782, or
// 345986.
constexpr LPARAM kControlHelpBase = 0x50000;

// Hands the text out in pieces of at most the size the control asks for.
struct KcStreamCursor {
  // Borrowed, so the string must stay alive and unchanged until StreamIn returns.
  const CString* text;
  int offset;
};

// Called repeatedly by the control until it reports zero bytes written. With a 4096-byte buffer, a
// text of 10000 bytes goes out as 4096, 4096, 1808 and then 0.
DWORD CALLBACK StreamText(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* written) {
  auto* cursor = reinterpret_cast<KcStreamCursor*>(cookie);
  const LONG left = cursor->text->GetLength() - cursor->offset;
  const LONG count = std::max<LONG>(0, std::min(size, left));
  if (count > 0) std::memcpy(buffer, cursor->text->GetString() + cursor->offset, static_cast<size_t>(count));
  cursor->offset += count;
  *written = count;
  // Zero means success; another value would make the control stop streaming.
  return 0;
}

}  // namespace

KcCodeView::KcCodeView() {
  // The setting is static, so opening a new view also returns views already open to rich text at
  // their next Regenerate.
  s_richText = true;
  // In twips, 1440 to the inch, so half an inch on each side until a page setup supplies its
  // margins.
  m_rectMargin.SetRect(720, 720, 720, 720);
}

// Null when there is no document or it is of another kind; callers have to allow for that.
KcProjectDoc* KcCodeView::GetProjectDocument() { return dynamic_cast<KcProjectDoc*>(GetDocument()); }

BOOL KcCodeView::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CRichEditView::PreCreateWindow(cs)) return FALSE;
  cs.style |= ES_READONLY;
  // Done after the base call, so that styles the base class sets are removed too. The view scrolls
  // through bars of its parent and needs none of its own.
  cs.style &= ~(WS_HSCROLL | WS_VSCROLL | WS_BORDER);
  return TRUE;
}

int KcCodeView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CRichEditView::OnCreate(lpcs) == -1) return -1;
  ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
  CRichEditCtrl& edit = GetRichEditCtrl();
  // Without this flag the control sends no EN_SELCHANGE and OnSelectionChange would not run.
  // SetEventMask replaces the whole mask, so the bits already set are carried over.
  edit.SetEventMask(edit.GetEventMask() | ENM_SELCHANGE);
  return 0;
}

// Lends the parent's bars to the view, so that UpdateScrollBar and OnVScroll work on the same
// control. Under another kind of parent the base class decides, and the result may be null.
CScrollBar* KcCodeView::GetScrollBarCtrl(int nBar) const {
  if (auto* switcher = dynamic_cast<KcSwitcherScrollWnd*>(GetParent())) {
    if (nBar == SB_VERT) return switcher->GetVertScroll();
    if (nBar == SB_HORZ) return switcher->GetHorzScroll();
    return nullptr;
  }
  return CRichEditView::GetScrollBarCtrl(nBar);
}

// The view's own window handling, without the edit control's accelerators.
BOOL KcCodeView::PreTranslateMessage(MSG*) { return FALSE; }

// Without a project or a text page setup the present margins stay.
void KcCodeView::TakePageSetupMargins() {
  KcProjectDoc* project = GetProjectDocument();
  if (KcPageSetup* setup = project != nullptr ? project->GetPageSetup(KcPageSetup::TEXT) : nullptr)
    m_rectMargin = setup->GetMarginRect(KcDimension::twips);
}

void KcCodeView::OnInitialUpdate() {
  CRichEditView::OnInitialUpdate();
  TakePageSetupMargins();
  // Zeroed first, so a face name copied up to LF_FACESIZE - 1 characters still ends in a
  // terminator.
  LOGFONT logFont{};
  if (const KcFont* font = KcFont::GetDefaultSansSerifFont())
    font->GetLogFont(&logFont);
  else
    std::strncpy(logFont.lfFaceName, KcFont::GetDefaultSansSerifFaceName().GetString(), LF_FACESIZE - 1);
  // CreatePointFontIndirect reads the height in tenths of a point, so 100 gives 10 points; width 0
  // lets the system choose the matching width.
  logFont.lfHeight = 100;
  logFont.lfWidth = 0;
  // The font is created only once, even if the initial update runs again.
  if (m_font.GetSafeHandle() == nullptr) {
    CClientDC dc(this);
    if (m_font.CreatePointFontIndirect(&logFont, &dc)) {
      SetFont(&m_font);
      // Text metrics describe the font selected in the context, so the new one is selected for the
      // measurement and taken out again before the context goes away. The height is kept in pixels
      // for GetLinesPerPage.
      CFont* previous = dc.SelectObject(&m_font);
      TEXTMETRIC metrics{};
      dc.GetTextMetrics(&metrics);
      dc.SelectObject(previous);
      if (metrics.tmHeight != 0) m_lineHeight = metrics.tmHeight;
    }
  }
  SetWindowContextHelpId(IDH_CODE_VIEW);
}

// Only the flag is set on a released world, so several releases in a row cost one regeneration at
// most, at the next idle time when the view is shown.
void KcCodeView::OnUpdate(CView*, LPARAM lHint, CObject*) {
  if (lHint == HintWorldReleased) m_upToDate = false;
  if (lHint == HintPageSetupChanged) TakePageSetupMargins();
}

// Counts as hidden also when the frame is not a KcWorldFrame or is in another mode, even if the
// window itself is visible.
bool KcCodeView::IsHidden() {
  auto* frame = dynamic_cast<KcWorldFrame*>(GetParentFrame());
  return frame == nullptr || frame->GetMode() != KcWorldFrame::PseudoCodeMode || !IsWindowVisible();
}

// Whole lines only: 400 pixels at 16 per line give 25. The result is 0 while the line height is
// unknown, and callers must expect that.
int KcCodeView::GetLinesPerPage() {
  CRect client;
  GetClientRect(&client);
  return m_lineHeight > 0 ? client.Height() / m_lineHeight : 0;
}

LRESULT KcCodeView::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  if (!m_upToDate && !IsHidden()) {
    // Set before the work starts, so that a HintWorldReleased arriving during Regenerate marks the
    // text stale again and is not overwritten.
    m_upToDate = true;
    Regenerate();
  }
  return 0;
}

CString KcCodeView::MakeDisplayText(KcProjectDoc* project, const CString& faceName, bool rich) {
  CString report;
  if (project == nullptr) return report;
  const KcPseudocodeStyle style = GetRtfPseudocodeStyle();
  project->GetPseudocode(report, rich ? &style : nullptr);
  // Only the part before the end marker is shown. A report without the marker yields no text, so a
  // partial one is not displayed; in rich mode the header and the closing part still form an empty
  // document.
  const int end = report.Find(kPseudocodeEndMarker);
  report = end >= 0 ? report.Left(end) : CString();
  if (!rich) return report;
  return MakeRtfPseudocodeHeader(faceName, KcUtils::IsAppBiDiEnabled()) + report + kRtfPseudocodeEnd;
}

void KcCodeView::Regenerate() {
  CWaitCursor wait;
  LOGFONT logFont{};
  if (m_font.GetSafeHandle() != nullptr) m_font.GetLogFont(&logFont);
  const CString text = MakeDisplayText(GetProjectDocument(), logFont.lfFaceName, s_richText);
  CRichEditCtrl& edit = GetRichEditCtrl();
  // Position and selection are read before StreamIn, which replaces the whole content and with it
  // both values.
  const int firstLine = edit.GetFirstVisibleLine();
  CHARRANGE selection{};
  edit.GetSel(selection);
  SetRedraw(FALSE);
  KcStreamCursor cursor{&text, 0};
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&cursor), 0, StreamText};
  // The format flag has to agree with the text made above; both follow s_richText.
  edit.StreamIn(s_richText ? SF_RTF : SF_TEXT, stream);
  const long length = edit.GetTextLength();
  // Cut to the new length: a selection from 500 to 600 in a text now 550 long becomes 500 to 550.
  selection.cpMin = std::min<long>(selection.cpMin, length);
  selection.cpMax = std::min<long>(selection.cpMax, length);
  edit.SetSel(selection);
  const int page = GetLinesPerPage();
  // The highest first line leaves half a page blank below the text. With 100 lines and a page of
  // 20 it is 100 + 10 - 20 = 90; a short text gives 0.
  const int lastFirst = std::max(0, edit.GetLineCount() + page / 2 - page);
  const int wanted = std::min(firstLine, lastFirst);
  // Read again, because streaming and SetSel may have scrolled the control, and LineScroll takes a
  // difference, not a target.
  const int now = edit.GetFirstVisibleLine();
  if (wanted != now) edit.LineScroll(wanted - now);
  SetRedraw(TRUE);
  // Switching redraw back on does not repaint what was suppressed, so the view is invalidated and
  // drawn at once.
  Invalidate();
  UpdateWindow();
  UpdateScrollBar();
  SetStudioStatusText(CString());  // the idle prompt
}

void KcCodeView::UpdateScrollBar() {
  const int page = GetLinesPerPage();
  // Half a page more than the text, matching the limit in Regenerate.
  const int maximum = GetRichEditCtrl().GetLineCount() + page / 2;
  if (CScrollBar* horizontal = GetScrollBarCtrl(SB_HORZ)) horizontal->EnableScrollBar(ESB_DISABLE_BOTH);
  CScrollBar* vertical = GetScrollBarCtrl(SB_VERT);
  if (vertical == nullptr) return;
  // With a page of 20, ten lines give a maximum of 20 and the bar is disabled; eleven give 21 and
  // it is enabled.
  if (page > 0 && page < maximum) {
    vertical->SetScrollRange(0, 0, FALSE);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = maximum;
    info.nPage = static_cast<UINT>(page);
    info.nPos = GetRichEditCtrl().GetFirstVisibleLine();
    if (!vertical->SetScrollInfo(&info, FALSE)) {
      // Without SetScrollInfo the bar knows no page size, so the range itself is shortened by one
      // page.
      vertical->SetScrollRange(0, maximum - page, FALSE);
      vertical->SetScrollPos(info.nPos, FALSE);
    }
    vertical->EnableScrollBar(ESB_ENABLE_BOTH);
    vertical->Invalidate();
  } else {
    // Nothing to scroll: the bar stays, disabled.
    vertical->EnableScrollBar(ESB_DISABLE_BOTH);
  }
}

void KcCodeView::OnSize(UINT nType, int cx, int cy) {
  CRichEditView::OnSize(nType, cx, cy);
  // A minimized window reports zero sizes, and a hidden view must leave the parent's bars alone.
  if (cx != 0 && cy != 0 && !IsHidden()) UpdateScrollBar();
}

void KcCodeView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  CScrollBar* vertical = GetScrollBarCtrl(SB_VERT);
  if (vertical == nullptr || pScrollBar != vertical) return;
  const int current = vertical->GetScrollPos();
  int minimum = 0, maximum = 0;
  vertical->GetScrollRange(&minimum, &maximum);
  const int page = GetLinesPerPage();
  int wanted = current;
  switch (nSBCode) {
    case SB_LINEUP: wanted = current - 1; break;
    case SB_LINEDOWN: wanted = current + 1; break;
    case SB_PAGEUP: wanted = current - page; break;
    case SB_PAGEDOWN: wanted = current + page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: wanted = static_cast<int>(nPos); break;
    case SB_BOTTOM: wanted = maximum; break;
    case SB_TOP: wanted = minimum > maximum - page ? maximum - page + 1 : minimum; break;
    default: break;
  }
  if (nSBCode != SB_TOP) {
    if (wanted < minimum) wanted = minimum;
    // A bar with a page size can go no further than maximum - page + 1. For a maximum of 110 and a
    // page of 20 that is 91, so a request for 300 becomes 91.
    if (wanted > maximum - page) wanted = maximum - page + 1;
  }
  vertical->SetScrollPos(wanted);
  // Moves the control by the distance the bar moved, which is right only while both start from the
  // same line; OnSelectionChange and UpdateScrollBar keep them together.
  GetRichEditCtrl().LineScroll(wanted - current);
}

// Nothing to do, as UpdateScrollBar keeps the horizontal bar disabled.
void KcCodeView::OnHScroll(UINT, UINT, CScrollBar*) {}

void KcCodeView::OnSelectionChange(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  CScrollBar* vertical = GetScrollBarCtrl(SB_VERT);
  // Moving the caret with the keyboard can scroll the control without a message from the bar, so
  // the bar is brought into line here.
  if (vertical != nullptr && GetRichEditCtrl().GetFirstVisibleLine() != vertical->GetScrollPos()) UpdateScrollBar();
}

void KcCodeView::OnUpdateLineColumn(CCmdUI* pCmdUI) {
  CRichEditCtrl& edit = GetRichEditCtrl();
  CHARRANGE selection{};
  edit.GetSel(selection);
  const long line = edit.LineFromChar(selection.cpMax);
  // The character position less that of the line's start. Both counts start at 0 and are shown
  // from 1: position 57 in a line starting at 50 is shown as column 8.
  const long column = selection.cpMax - edit.LineIndex(static_cast<int>(line));
  CString text;
  text.Format(LoadStudioString(IDS_CODE_LINE_COLUMN), static_cast<int>(line + 1), static_cast<int>(column + 1));
  pCmdUI->Enable(TRUE);
  pCmdUI->SetText(text);
}

void KcCodeView::OnFilePageSetup() {
  if (KcProjectDoc* project = GetProjectDocument()) project->EditPageSetup(KcPageSetup::TEXT);
}

BOOL KcCodeView::OnPreparePrinting(CPrintInfo* pInfo) {
  pInfo->m_pPD->m_pd.Flags |= PD_NOSELECTION;
  KcProjectDoc* project = GetProjectDocument();
  KcPageSetup* setup = project != nullptr ? project->GetPageSetup(KcPageSetup::TEXT) : nullptr;
  CWinApp* app = AfxGetApp();
  PRINTDLGA defaults{};
  defaults.lStructSize = sizeof defaults;
  // Returning FALSE below stops the print job before any dialog appears.
  if (setup == nullptr || app == nullptr || !app->GetPrinterDeviceDefaults(&defaults)) {
    KcUtils::KorMessageBox(LoadStudioString(IDS_PRINTER_NOT_READY), AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  // The settings go into the device mode first, because the counting context below is created from
  // it and the page count depends on them.
  ApplyTextPageSetup(*setup, defaults.hDevMode, pInfo->m_pPD->m_pd.hDC);
  m_rectMargin = setup->GetMarginRect(KcDimension::twips);
  if (pInfo->m_bPreview)
    if (KcMainFrame* frame = GetStudioMainFrame()) frame->ShowBar(ID_EDITOR_TASK_BAR, false);
  // The pages are counted on a printer context of those settings.
  CPrintDialog counting(FALSE);
  // The handles are only lent to this dialog object, which is never shown; they are taken out
  // again below before it is destroyed.
  counting.m_pd.hDevMode = defaults.hDevMode;
  counting.m_pd.hDevNames = defaults.hDevNames;
  if (HDC printer = counting.CreatePrinterDC()) {
    // Takes over the printer context. DeleteDC destroys it, which is why the handle in the dialog
    // object is cleared afterwards.
    CDC dc;
    dc.Attach(printer);
    GetRichEditCtrl().SetTargetDevice(printer, 0);
    pInfo->SetMaxPage(CountPages(&dc));
    dc.DeleteDC();
    counting.m_pd.hDC = nullptr;
  }
  counting.m_pd.hDevMode = nullptr;
  counting.m_pd.hDevNames = nullptr;
  return DoPreparePrinting(pInfo);
}

// Brings back the task bar that OnPreparePrinting hid for the preview.
void KcCodeView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CView* pView) {
  if (KcMainFrame* frame = GetStudioMainFrame()) frame->ShowBar(ID_EDITOR_TASK_BAR, true);
  CRichEditView::OnEndPrintPreview(pDC, pInfo, point, pView);
}

// Null means no menu, so OnContextMenu shows nothing; a menu returned by an override would be
// destroyed there after use.
HMENU KcCodeView::GetContextMenu(WORD, CHARRANGE*) { return nullptr; }

// Refuses whatever is offered, which also keeps OnEditPaste from reaching the control.
HRESULT KcCodeView::QueryAcceptData(UINT, DWORD, BOOL) { return E_FAIL; }

HRESULT KcCodeView::GetClipboardData(CHARRANGE*, DWORD nOperation) {
  switch (nOperation) {
    case OpPaste:
    case OpDrop:
    case OpCut:
    case OpDrag: return E_ACCESSDENIED;
    default: return E_NOTIMPL;  // the control copies itself
  }
}

void KcCodeView::OnContextMenu(CWnd*, CPoint point) {
  CHARRANGE selection{};
  GetRichEditCtrl().GetSel(selection);
  if (HMENU menu = GetContextMenu(GetRichEditCtrl().GetSelectionType(), &selection)) {
    ::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, 0, m_hWnd, nullptr);
    ::DestroyMenu(menu);
  }
}

void KcCodeView::OnEditPaste() {
  // The text is read-only and takes nothing in.
  if (QueryAcceptData(0, 0, TRUE) == S_OK) GetRichEditCtrl().Paste();
}

void KcCodeView::OnShowAsText() {
  // Takes effect at once in this view; another open view follows when it next regenerates.
  s_richText = false;
  Regenerate();
}

void KcCodeView::OnShowAsRichText() {
  s_richText = true;
  Regenerate();
}

void KcCodeView::OnUpdateShowAs(CCmdUI* pCmdUI) {
  // Compares two truth values, so exactly one of the two commands is checked: the text command
  // matches when both sides are false.
  pCmdUI->SetCheck((pCmdUI->m_nID == ID_CODE_SHOW_AS_RICH_TEXT) == s_richText);
}

void KcCodeView::OnEditCopy() {
  KcRtfClipboard::CopySelection(&GetRichEditCtrl(), KcRtfClipboard::FORMAT_BOTH);
}

void KcCodeView::OnUpdateEditCopy(CCmdUI* pCmdUI) {
  pCmdUI->Enable(KcRtfClipboard::CanCopySelection(&GetRichEditCtrl()));
}

void KcCodeView::OnUpdateNeverEnabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

// The message is not passed on, so releasing the right button does nothing in the control.
void KcCodeView::OnRButtonUp(UINT, CPoint) {}

// The view's topic: its context help id (18306) among the control topics.
LRESULT KcCodeView::OnHelpHitTest(WPARAM, LPARAM) {
  return static_cast<LRESULT>(GetWindowContextHelpId()) + kControlHelpBase;
}

LRESULT KcCodeView::OnCommandHelp(WPARAM, LPARAM) {
  if (CWinApp* app = AfxGetApp())
    app->WinHelp(static_cast<DWORD_PTR>(GetWindowContextHelpId()) + kControlHelpBase, HELP_CONTEXT);
  // Nonzero reports the request as handled, so the framework does not look for another help
  // handler.
  return 1;
}
