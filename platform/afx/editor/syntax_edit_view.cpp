/*
 * Shows a syntax-coloured text model in a scrolling window and prints it. Painting, hit testing
 * and caret placement share one geometry: client position equals text position plus left margin
 * minus m_origin, with widths measured on the line as drawn. Model notifications and focus changes
 * only invalidate the window, and OnPaint then redraws it through DrawLines. Input messages reach
 * the controller before the view's own message map, while commands reach it last. Printing repeats
 * the layout with a font scaled to the printer, and OnBeginPrinting must run first to build that
 * font and set the page count.
 */
#include "platform/afx/editor/syntax_edit_view.h"

#include <algorithm>

#include "platform/afx/window_dcs.h"
#include "platform/kernel/crt.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_messages.h"

IMPLEMENT_DYNAMIC(CSyntaxEditView, CView)

BEGIN_MESSAGE_MAP(CSyntaxEditView, CView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

namespace {

// A line as it is drawn: a tab shows as a blank, byte for byte.
CString ViewDisplayLine(const CString& line) {
  CString shown = line;
  // One byte replaces one byte, so a model column is still a valid index into the drawn text;
  // HitTest, PointOf and the span offsets depend on that.
  shown.Replace('\t', ' ');
  return shown;
}

// True for the second and later bytes of a UTF-8 character: of 0xC3 0xA9 only 0xA9 matches the
// 10xxxxxx pattern.
bool IsViewContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

CSyntaxEditView::CSyntaxEditView() = default;

CSyntaxEditView::~CSyntaxEditView() {
  // The model holds a pointer to this view as its observer, so it is withdrawn here. The view does
  // not own the model, which therefore has to live until the view is gone or has been given
  // another one.
  if (m_pModel != nullptr) m_pModel->RemoveObserver(this);
}

// Drawing and measuring go through this virtual call, but SetEditModel registers the observer on
// m_pModel alone. An override that returns another model gets no change notices through that
// registration.
CSyntaxEdit* CSyntaxEditView::GetEditModel() { return m_pModel; }

void CSyntaxEditView::SetEditModel(CSyntaxEdit* pModel) {
  // Setting the same model again keeps the scroll position and avoids a second registration.
  if (m_pModel == pModel) return;
  if (m_pModel != nullptr) m_pModel->RemoveObserver(this);
  m_pModel = pModel;
  if (m_pModel != nullptr) m_pModel->AddObserver(this);
  m_origin = CPoint(0, 0);
  if (GetSafeHwnd() != nullptr) {
    OnViewportChanged();
    RedrawAll();
  }
}

CSyntaxEditController* CSyntaxEditView::CreateController() { return new CSyntaxEditController; }

void CSyntaxEditView::SetEditFont(CFont* pFont) {
  m_pFont = pFont;
  if (GetSafeHwnd() != nullptr) RedrawAll();
}

CFont* CSyntaxEditView::GetEditFont() {
  if (m_pFont != nullptr) return m_pFont;
  if (m_defaultFont.GetSafeHandle() == nullptr) {
    CSyntaxEdit* model = GetEditModel();
    const CString face = model != nullptr && !model->GetFontFace().IsEmpty() ? model->GetFontFace() : CString("Sans");
    // The size is in tenths of a point, so 100 is 10 points. The font is built on the first
    // request and then kept, as the handle test above skips this step afterwards.
    m_defaultFont.CreatePointFont(100, face);
  }
  return &m_defaultFont;
}

int CSyntaxEditView::GetLineHeight() {
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetEditFont());
  TEXTMETRIC metrics{};
  dc.GetTextMetrics(&metrics);
  dc.SelectObject(old);
  // The floor of 1 matters because callers divide by this value.
  return std::max<int>(1, metrics.tmHeight + metrics.tmExternalLeading);
}

int CSyntaxEditView::GetCharWidth() {
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetEditFont());
  TEXTMETRIC metrics{};
  dc.GetTextMetrics(&metrics);
  dc.SelectObject(old);
  return std::max<int>(1, metrics.tmAveCharWidth);
}

CSize CSyntaxEditView::GetViewportSize() const {
  CRect client(0, 0, 0, 0);
  if (GetSafeHwnd() != nullptr) GetClientRect(&client);
  return client.Size();
}

// Compares m_origin before and after the base call rather than looking at the argument, so a call
// that leaves the origin where it was causes no repaint.
void CSyntaxEditView::SetViewportOrigin(CPoint origin) {
  const CPoint before = m_origin;
  MvcViewport::SetViewportOrigin(origin);
  if (m_origin != before) RedrawAll();
}

int CSyntaxEditView::GetTextHeight() {
  CSyntaxEdit* model = GetEditModel();
  return model != nullptr ? model->GetLineCount() * GetLineHeight() : 0;
}

int CSyntaxEditView::GetTextWidth() {
  CSyntaxEdit* model = GetEditModel();
  return model != nullptr ? model->GetMaxLineLength() * GetCharWidth() : 0;
}

CTextPos CSyntaxEditView::HitTest(CPoint point) {
  CSyntaxEdit* model = GetEditModel();
  if (model == nullptr) return {};
  // Points above the first line or below the last are clamped to those lines, so a drag outside
  // the text still gives a usable position.
  const int line = std::clamp(static_cast<int>((point.y + m_origin.y) / GetLineHeight()), 0, model->GetLineCount() - 1);
  const CString text = ViewDisplayLine(model->GetLine(line));
  const int x = point.x + m_origin.x - m_leftMargin;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetEditFont());
  // The character boundary nearest the point.
  int best = 0;
  int bestDistance = std::abs(x);
  // Measures the prefix up to each character boundary and keeps the closest, skipping columns
  // inside a UTF-8 character. With 8-pixel characters and the text "ab", x = 13 gives distances
  // 13, 5 and 3, so column 2 wins. At x = 12 columns 1 and 2 tie at 4, and the strict comparison
  // keeps column 1.
  for (int col = 1; col <= text.GetLength(); ++col) {
    if (col < text.GetLength() && IsViewContinuation(text[col])) continue;
    const int distance = std::abs(static_cast<int>(dc.GetTextExtent(text, col).cx) - x);
    if (distance < bestDistance) {
      best = col;
      bestDistance = distance;
    }
  }
  dc.SelectObject(old);
  return {line, best};
}

// The result is in client coordinates and may be negative or beyond the client area when the
// position is scrolled out of view; EnsureCaretVisible works from exactly that overshoot. The
// position is clamped first, so one left over from a longer text is accepted.
CPoint CSyntaxEditView::PointOf(CTextPos pos) {
  CSyntaxEdit* model = GetEditModel();
  if (model == nullptr) return CPoint(m_leftMargin, 0);
  pos = model->Clamp(pos);
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetEditFont());
  const int x = pos.col > 0 ? static_cast<int>(dc.GetTextExtent(ViewDisplayLine(model->GetLine(pos.line)), pos.col).cx) : 0;
  dc.SelectObject(old);
  return CPoint(m_leftMargin + x - m_origin.x, pos.line * GetLineHeight() - m_origin.y);
}

void CSyntaxEditView::EnsureCaretVisible() {
  CSyntaxEdit* model = GetEditModel();
  if (model == nullptr || GetSafeHwnd() == nullptr) return;
  const int height = GetLineHeight();
  const int width = GetCharWidth();
  const CSize size = GetViewportSize();
  const CPoint at = PointOf(model->GetCaret());
  CPoint origin = m_origin;
  if (at.y < 0) origin.y += at.y;
  // Rounds the overshoot up to whole lines so the origin stays on a line boundary. With 16-pixel
  // lines, a 100-pixel window and the caret at y = 96, the overshoot is 12 and the origin moves by
  // 16. A window shorter than one line is left alone, since no scroll could fit the caret.
  if (at.y + height > size.cy && size.cy >= height) origin.y += ((at.y + height - size.cy + height - 1) / height) * height;
  // Steps left in whole character widths, rounded away from zero, and stops at 0. With margin 4,
  // width 8 and the caret at x = -10, the step is -21 / 8 = -2 widths, which brings the caret to x
  // = 6.
  if (at.x < m_leftMargin) origin.x = std::max(0, static_cast<int>(origin.x) + ((at.x - m_leftMargin - width + 1) / width) * width);
  if (at.x + width > size.cx && size.cx > m_leftMargin + width)
    origin.x += ((at.x + width - size.cx + width - 1) / width) * width;
  SetViewportOrigin(origin);
}

void CSyntaxEditView::RedrawAll() {
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

void CSyntaxEditView::UpdateScrollBars() {
  if (GetSafeHwnd() == nullptr || GetEditModel() == nullptr) return;
  const CSize size = GetViewportSize();
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  // SIF_DISABLENOSCROLL greys out a bar that is not needed instead of hiding it, so the client
  // area does not change size as the text grows and shrinks.
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  const int height = GetLineHeight();
  // The vertical bar counts lines, not pixels, and its maximum is inclusive: 100 lines give 0 to
  // 99. Code that reads the thumb position has to multiply by the line height to get an origin.
  info.nMax = std::max(0, GetTextHeight() / height - 1);
  info.nPage = static_cast<UINT>(std::max(1, static_cast<int>(size.cy) / height));
  info.nPos = m_origin.y / height;
  SetScrollInfo(SB_VERT, &info, TRUE);
  const int width = GetCharWidth();
  // No 1 is subtracted here, unlike the vertical range, which leaves a column for the caret after
  // the last character of the longest line.
  info.nMax = std::max(0, GetTextWidth() / width);
  info.nPage = static_cast<UINT>(std::max(1, static_cast<int>(size.cx - m_leftMargin) / width));
  info.nPos = m_origin.x / width;
  SetScrollInfo(SB_HORZ, &info, TRUE);
}

void CSyntaxEditView::OnViewportChanged() {
  if (KeepsScrollBars()) UpdateScrollBars();
}

void CSyntaxEditView::AdjustPrintPage(CDC*, CPrintInfo*, CRect&) {}

void CSyntaxEditView::DrawPageHeader(CDC*, CPrintInfo*, const CRect&) {}

void CSyntaxEditView::OnModelChanged(MvcModel*, bool bTextChanged) {
  if (GetSafeHwnd() == nullptr) return;
  // Caret and selection changes need a repaint too, so this runs for every notice; the scroll
  // ranges depend on the text and are refreshed only when it changed.
  RedrawAll();
  if (bTextChanged) OnViewportChanged();
}

// The caller must already have selected the edit font into pDC, because this method measures and
// draws with whatever font is there. Line height comes from the screen font, which is why OnPrint
// lays out its lines itself.
void CSyntaxEditView::DrawLines(CDC* pDC, int first, int last, int x, int y, bool bSelection) {
  CSyntaxEdit* model = GetEditModel();
  if (model == nullptr) return;
  const CSyntaxLanguage* language = model->FindLanguage();
  const std::vector<CSyntaxSpan>& spans = model->GetSpans();
  const COLORREF textColor = ::GetSysColor(COLOR_WINDOWTEXT);
  int selFrom = 0, selTo = 0;
  if (bSelection && model->HasSelection()) {
    CTextPos from, to;
    model->GetSelection(from, to);
    selFrom = model->OffsetOf(from);
    selTo = model->OffsetOf(to);
  }
  const int height = GetLineHeight();
  pDC->SetBkMode(TRANSPARENT);
  // Finds the first span ending after the start of the first line, which may be a block comment
  // opened far above. This needs the spans sorted and free of overlaps, as CSyntaxLanguage::Colour
  // produces them. From here the iterator only moves forward, across lines as well.
  auto span = std::lower_bound(spans.begin(), spans.end(), model->OffsetOf({first, 0}),
                               [](const CSyntaxSpan& s, int offset) { return s.end <= offset; });
  for (int line = std::max(first, 0); line <= last && line < model->GetLineCount(); ++line, y += height) {
    const CString text = ViewDisplayLine(model->GetLine(line));
    const int start = model->OffsetOf({line, 0});
    const int end = start + text.GetLength();
    // The runs of one colour and one selection state.
    int at = start;
    // Each pass draws up to the nearest change of colour or selection. For "int x" at offset 0
    // with a keyword span 0 to 3 and a selection 2 to 5, the runs are 0-2, 2-3 and 3-5. Every
    // limit applied to next lies beyond at, so the loop always advances.
    while (at < end) {
      while (span != spans.end() && span->end <= at) ++span;
      KeSyntaxKind kind = KeSyntaxKind::Text;
      int next = end;
      if (span != spans.end() && span->start <= at) {
        kind = span->kind;
        next = std::min(next, span->end);
      } else if (span != spans.end()) {
        next = std::min(next, span->start);
      }
      const bool selected = at >= selFrom && at < selTo;
      if (selFrom < selTo) next = selected ? std::min(next, selTo) : (selFrom > at ? std::min(next, selFrom) : next);
      // Measured from the start of the line instead of adding up run widths, so that runs line up
      // with the positions PointOf and HitTest compute.
      const int left = x + (at > start ? static_cast<int>(pDC->GetTextExtent(text, at - start).cx) : 0);
      const int right = x + static_cast<int>(pDC->GetTextExtent(text, next - start).cx);
      COLORREF color = language != nullptr ? language->GetColor(kind) : CSyntaxLanguage::kDefaultColor;
      if (color == CSyntaxLanguage::kDefaultColor) color = textColor;
      if (selected) {
        pDC->FillSolidRect(left, y, right - left, height, ::GetSysColor(COLOR_HIGHLIGHT));
        color = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
      }
      pDC->SetTextColor(color);
      pDC->TextOut(left, y, text.GetString() + (at - start), next - at);
      at = next;
    }
    // A selected line end shows as a blank's width.
    if (end < selTo && end >= selFrom && line + 1 < model->GetLineCount()) {
      const int left = x + static_cast<int>(pDC->GetTextExtent(text).cx);
      pDC->FillSolidRect(left, y, std::max(2, GetCharWidth() / 2), height, ::GetSysColor(COLOR_HIGHLIGHT));
    }
  }
}

// Empty because OnPaint does the screen drawing and OnPrint the printing.
void CSyntaxEditView::OnDraw(CDC*) {}

void CSyntaxEditView::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
  CSyntaxEdit* model = GetEditModel();
  if (model == nullptr) return;
  CFont* old = dc.SelectObject(GetEditFont());
  const int height = GetLineHeight();
  const int first = m_origin.y / height;
  const int last = (m_origin.y + client.Height()) / height;
  CRgn clip;
  // Without this clip, text scrolled to the left would run into the margin.
  clip.CreateRectRgn(m_leftMargin, 0, client.right, client.bottom);
  dc.SelectClipRgn(&clip);
  DrawLines(&dc, first, last, m_leftMargin - m_origin.x, first * height - m_origin.y, true);
  if (m_focused) {
    const CPoint caret = PointOf(model->GetCaret());
    dc.FillSolidRect(caret.x, caret.y, 1, height, ::GetSysColor(COLOR_WINDOWTEXT));
  }
  dc.SelectClipRgn(nullptr);
  dc.SelectObject(old);
}

// Claims the background as erased, since OnPaint fills the whole client area; a separate erase
// would flicker.
BOOL CSyntaxEditView::OnEraseBkgnd(CDC*) { return TRUE; }

int CSyntaxEditView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CView::OnCreate(lpCreateStruct) == -1) return -1;
  // CreateController is virtual, so it is called here rather than in the constructor, where an
  // override would not be reached. Messages that arrive earlier find m_controller null, hence the
  // null checks in the handlers below.
  m_controller.reset(CreateController());
  if (m_controller != nullptr) m_controller->SetViewport(this);
  RegisterDropTarget();
  return 0;
}

void CSyntaxEditView::RegisterDropTarget() { m_dropTarget.Register(this); }

void CSyntaxEditView::OnDestroy() {
  // The drop target is revoked while the window handle still exists.
  m_dropTarget.Revoke();
  CView::OnDestroy();
}

void CSyntaxEditView::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  OnViewportChanged();
}

void CSyntaxEditView::OnSetFocus(CWnd* pOldWnd) {
  CView::OnSetFocus(pOldWnd);
  m_focused = true;
  RedrawAll();
}

void CSyntaxEditView::OnKillFocus(CWnd* pNewWnd) {
  CView::OnKillFocus(pNewWnd);
  m_focused = false;
  RedrawAll();
}

BOOL CSyntaxEditView::PreTranslateMessage(MSG* pMsg) {
  if (m_controller != nullptr && m_controller->PreTranslateMessage(pMsg)) return TRUE;
  return CView::PreTranslateMessage(pMsg);
}

BOOL CSyntaxEditView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // A message the controller handles never reaches the view's message map, and that includes
  // painting and sizing.
  if (m_controller != nullptr && m_controller->OnViewMessage(message, wParam, lParam, pResult)) return TRUE;
  return CView::OnWndMsg(message, wParam, lParam, pResult);
}

BOOL CSyntaxEditView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The reverse of OnWndMsg: the normal command routing gets the first chance, and the controller
  // sees only what it leaves unhandled.
  if (CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return m_controller != nullptr && m_controller->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

DWORD CSyntaxEditView::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  return OnDragOver(pDataObject, dwKeyState, point);
}

DWORD CSyntaxEditView::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  return m_controller != nullptr ? m_controller->OnDragOverText(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

void CSyntaxEditView::OnDragLeave() {}

BOOL CSyntaxEditView::OnDrop(COleDataObject* pDataObject, DWORD dropEffect, CPoint point) {
  return m_controller != nullptr && m_controller->OnDropText(pDataObject, dropEffect, point);
}

// -------------------------------------------------------------- printing

int CSyntaxEditView::LinesPerPage(CDC* pDC, CPrintInfo* pInfo, CRect& body) {
  // The caller must have selected the print font, as the line height is read from pDC. On return
  // body is the area for text, below the header lines. A page 6000 units high with two header
  // lines of 100 leaves 5800, or 58 lines.
  body = CRect(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
  AdjustPrintPage(pDC, pInfo, body);
  TEXTMETRIC metrics{};
  pDC->GetTextMetrics(&metrics);
  const int height = std::max<int>(1, metrics.tmHeight + metrics.tmExternalLeading);
  body.top += GetPageHeaderLines() * height;
  return std::max(1, static_cast<int>(body.Height()) / height);
}

void CSyntaxEditView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
  CView::OnBeginPrinting(pDC, pInfo);
  CSyntaxEdit* model = GetEditModel();
  // Rebuilt for each job, because the scaling depends on the printer's resolution.
  if (m_printFont.GetSafeHandle() != nullptr) m_printFont.DeleteObject();
  LOGFONT font{};
  GetEditFont()->GetLogFont(&font);
  // The screen font's points at the printer's resolution.
  CClientDC screen(this);
  // A height of -13 at 96 dots per inch becomes -81 at 600. The sign is kept, since a negative
  // LOGFONT height means character height rather than cell height.
  font.lfHeight = ::MulDiv(font.lfHeight, pDC->GetDeviceCaps(LOGPIXELSY), std::max(1, screen.GetDeviceCaps(LOGPIXELSY)));
  m_printFont.CreateFontIndirect(&font);
  CFont* old = pDC->SelectObject(&m_printFont);
  CRect body;
  const int perPage = LinesPerPage(pDC, pInfo, body);
  pDC->SelectObject(old);
  const int lines = model != nullptr ? model->GetLineCount() : 1;
  // Rounds up: 120 lines at 58 per page give 3 pages. An empty or absent text still gives one
  // page.
  pInfo->SetMaxPage(static_cast<UINT>(std::max(1, (lines + perPage - 1) / perPage)));
}

void CSyntaxEditView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
  CFont* old = pDC->SelectObject(m_printFont.GetSafeHandle() != nullptr ? &m_printFont : GetEditFont());
  CRect body;
  const int perPage = LinesPerPage(pDC, pInfo, body);
  CRect page = body;
  TEXTMETRIC metrics{};
  pDC->GetTextMetrics(&metrics);
  // Takes back the header lines that LinesPerPage removed, so the hook receives the full rectangle
  // with its header space at the top.
  page.top -= GetPageHeaderLines() * std::max<int>(1, metrics.tmHeight + metrics.tmExternalLeading);
  DrawPageHeader(pDC, pInfo, page);
  // Pages count from 1, so at 58 lines per page the second starts at line index 58. The count must
  // agree with the one in OnBeginPrinting, or lines would be repeated or lost between pages.
  const int first = static_cast<int>(pInfo->m_nCurPage - 1) * perPage;
  // The lines are drawn at the printer's own metrics.
  const int height = std::max<int>(1, metrics.tmHeight + metrics.tmExternalLeading);
  pDC->SetBkMode(TRANSPARENT);
  CSyntaxEdit* model = GetEditModel();
  const COLORREF textColor = ::GetSysColor(COLOR_WINDOWTEXT);
  const CSyntaxLanguage* language = model != nullptr ? model->FindLanguage() : nullptr;
  for (int line = first; model != nullptr && line < first + perPage && line < model->GetLineCount(); ++line) {
    const CString text = ViewDisplayLine(model->GetLine(line));
    const int y = body.top + (line - first) * height;
    const int start = model->OffsetOf({line, 0});
    int at = 0;
    // Visits the spans touching this line, cuts them to its bounds and fills the gaps with plain
    // text. For a line at offset 20 with 10 bytes and a span 25 to 40, columns 0 to 5 print as
    // text and 5 to 10 in the span's colour.
    for (const CSyntaxSpan& span : model->GetSpans()) {
      if (span.end <= start || span.start >= start + text.GetLength()) continue;
      const int from = std::max(span.start - start, 0);
      const int to = std::min(span.end - start, text.GetLength());
      if (from > at) {
        pDC->SetTextColor(textColor);
        pDC->TextOut(body.left + static_cast<int>(pDC->GetTextExtent(text, at).cx), y, text.GetString() + at, from - at);
      }
      COLORREF color = language != nullptr ? language->GetColor(span.kind) : CSyntaxLanguage::kDefaultColor;
      pDC->SetTextColor(color == CSyntaxLanguage::kDefaultColor ? textColor : color);
      pDC->TextOut(body.left + static_cast<int>(from > 0 ? pDC->GetTextExtent(text, from).cx : 0), y,
                   text.GetString() + from, to - from);
      at = to;
    }
    if (at < text.GetLength()) {
      pDC->SetTextColor(textColor);
      pDC->TextOut(body.left + static_cast<int>(at > 0 ? pDC->GetTextExtent(text, at).cx : 0), y, text.GetString() + at,
                   text.GetLength() - at);
    }
  }
  pDC->SelectObject(old);
}
