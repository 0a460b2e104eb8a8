/*
 * Draws a view's printed pages into a child window by running the view's own printing calls
 * against a pair of contexts. StartPrintPreview creates a CPreviewView, whose Start takes over the
 * printer context, begins printing and swaps the panes; from then on OnPaint renders the current
 * page afresh through a short-lived CPreviewDC. The printer context and the CPrintInfo last from
 * Start to OnClose, so the page commands need only change the page number and invalidate.
 */
#include "platform/afx/docview/print_preview.h"

#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/window_dcs.h"

// ------------------------------------------------------------- CPreviewDC

CPreviewDC::~CPreviewDC() {
  // Both handles belong to others: the printer's to the preview, the
  // output's to the paint.
  ReleaseOutputDC();
  ReleaseAttribDC();
}

void CPreviewDC::SetScaleRatio(int nNumerator, int nDenominator) {
  m_nScaleNum = nNumerator;
  // A zero or negative denominator becomes 1, so the divisions in MirrorMapping and
  // PrinterToOutput cannot divide by zero.
  m_nScaleDen = nDenominator > 0 ? nDenominator : 1;
  MirrorMapping();
}

void CPreviewDC::SetTopLeftOffset(CSize sizeTopLeft) {
  m_sizeTopLeft = sizeTopLeft;
  MirrorMapping();
}

void CPreviewDC::SetAttribDC(HDC hDC) {
  CDC::SetAttribDC(hDC);
  MirrorMapping();
}

void CPreviewDC::SetOutputDC(HDC hDC) {
  CDC::SetOutputDC(hDC);
  MirrorMapping();
}

// Rebuilds the output side from the printer side's current state instead of adjusting it, so
// repeated calls do not pile up scaling and the setters may come in any order. The output uses
// MM_ANISOTROPIC because the fixed modes ignore calls that set extents.
void CPreviewDC::MirrorMapping() {
  // Until both handles are set there is nothing to mirror. With one handle on both sides, the
  // scaled result would be the next call's source and be scaled again.
  if (m_hDC == nullptr || m_hAttribDC == nullptr || m_hDC == m_hAttribDC) return;
  POINT windowOrg{};
  SIZE windowExt{};
  POINT viewportOrg{};
  SIZE viewportExt{};
  ::GetWindowOrgEx(m_hAttribDC, &windowOrg);
  ::GetWindowExtEx(m_hAttribDC, &windowExt);
  ::GetViewportOrgEx(m_hAttribDC, &viewportOrg);
  ::GetViewportExtEx(m_hAttribDC, &viewportExt);
  ::SetMapMode(m_hDC, MM_ANISOTROPIC);
  ::SetWindowOrgEx(m_hDC, windowOrg.x, windowOrg.y, nullptr);
  ::SetWindowExtEx(m_hDC, windowExt.cx, windowExt.cy, nullptr);
  // The product is formed in 64 bits because two pixel counts multiplied can exceed an int. With a
  // ratio of 600/4800 and an offset of 8, a printer viewport origin of 400 lands at 50 + 8 = 58. A
  // negative y extent, as the metric modes have, stays negative, which keeps the axis direction.
  const auto scale = [this](int value) {
    return static_cast<int>(static_cast<long long>(value) * m_nScaleNum / m_nScaleDen);
  };
  ::SetViewportExtEx(m_hDC, scale(viewportExt.cx), scale(viewportExt.cy), nullptr);
  ::SetViewportOrgEx(m_hDC, scale(viewportOrg.x) + m_sizeTopLeft.cx,
                     scale(viewportOrg.y) + m_sizeTopLeft.cy, nullptr);
}

// Takes device pixels, not the view's logical units: the arithmetic is that of the mirrored
// viewport origin, and the current mapping mode plays no part.
CRect CPreviewDC::PrinterToOutput(const CRect& rect) const {
  const auto scale = [this](int value) {
    return static_cast<int>(static_cast<long long>(value) * m_nScaleNum / m_nScaleDen);
  };
  return CRect(scale(rect.left) + m_sizeTopLeft.cx, scale(rect.top) + m_sizeTopLeft.cy,
               scale(rect.right) + m_sizeTopLeft.cx, scale(rect.bottom) + m_sizeTopLeft.cy);
}

// Like the overrides below, this changes the printer's context and returns the printer's old
// value. Without the MirrorMapping call, drawing would keep the old mapping while measuring used
// the new one.
int CPreviewDC::SetMapMode(int nMapMode) {
  const int nOld = ::SetMapMode(m_hAttribDC, nMapMode);
  MirrorMapping();
  return nOld;
}

CPoint CPreviewDC::SetViewportOrg(int x, int y) {
  CPoint old;
  ::SetViewportOrgEx(m_hAttribDC, x, y, &old);
  MirrorMapping();
  return old;
}

CPoint CPreviewDC::OffsetViewportOrg(int nWidth, int nHeight) {
  CPoint old;
  ::OffsetViewportOrgEx(m_hAttribDC, nWidth, nHeight, &old);
  MirrorMapping();
  return old;
}

CSize CPreviewDC::SetViewportExt(int cx, int cy) {
  CSize old;
  ::SetViewportExtEx(m_hAttribDC, cx, cy, &old);
  MirrorMapping();
  return old;
}

CPoint CPreviewDC::SetWindowOrg(int x, int y) {
  CPoint old;
  ::SetWindowOrgEx(m_hAttribDC, x, y, &old);
  MirrorMapping();
  return old;
}

CPoint CPreviewDC::OffsetWindowOrg(int nWidth, int nHeight) {
  CPoint old;
  ::OffsetWindowOrgEx(m_hAttribDC, nWidth, nHeight, &old);
  MirrorMapping();
  return old;
}

CSize CPreviewDC::SetWindowExt(int cx, int cy) {
  CSize old;
  ::SetWindowExtEx(m_hAttribDC, cx, cy, &old);
  MirrorMapping();
  return old;
}

// ------------------------------------------------------- the preview window

namespace {

// The window that takes the view's place in the frame while the preview
// shows: one page at a time, scaled to fit, on a grey ground.
class CPreviewView : public CWnd {
 public:
  CPreviewView(CFrameWnd* pFrame, CView* pView) : m_pFrame(pFrame), m_pPrintView(pView) {}

  bool Start() {
    m_info.m_bPreview = TRUE;
    // The view may refuse, or leave no printer context; both are tested before its pane id or
    // visibility is touched.
    if (!m_pPrintView->OnPreparePrinting(&m_info)) return false;
    if (m_info.m_pPD->m_pd.hDC == nullptr) return false;
    // The handle moves into m_printerDC, and clearing the field leaves it held in one place only.
    m_printerDC.Attach(m_info.m_pPD->m_pd.hDC);
    m_info.m_pPD->m_pd.hDC = nullptr;
    m_printerDC.m_bPrinting = TRUE;
    m_nPage = m_info.GetFromPage();

    CRect rect;
    m_pPrintView->GetWindowRect(&rect);
    m_pFrame->ScreenToClient(&rect);
    if (!Create(nullptr, "Print Preview", WS_CHILD | WS_VISIBLE, rect, m_pFrame,
                AFX_IDW_PANE_FIRST))
      return false;
    // The view may set the last page here; OnNext asks m_info for it at each command, so a count
    // made now still takes effect.
    m_pPrintView->OnBeginPrinting(&m_printerDC, &m_info);
    // The preview was created with the id AFX_IDW_PANE_FIRST, so the view has to give that id up
    // before RecalcLayout arranges the panes.
    m_pPrintView->SetDlgCtrlID(AFX_IDW_PANE_SAVE);
    m_pPrintView->ShowWindow(SW_HIDE);
    m_pFrame->RecalcLayout();
    return true;
  }

 protected:
  // Runs as the window's last step, so the object must come from new and must not be used after
  // DestroyWindow.
  void PostNcDestroy() override { delete this; }

  afx_msg void OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_APPWORKSPACE));

    const int nPageWidth = m_printerDC.GetDeviceCaps(HORZRES);
    const int nPageHeight = m_printerDC.GetDeviceCaps(VERTRES);
    const int nRoomX = client.Width() - 2 * kMargin;
    const int nRoomY = client.Height() - 2 * kMargin;
    if (nPageWidth <= 0 || nPageHeight <= 0 || nRoomX <= 0 || nRoomY <= 0) return;
    // The page fits the room on its tighter axis.
    int nNum = nRoomX, nDen = nPageWidth;
    // Compares the two ratios by cross-multiplying, without rounding. For a room of 600 x 800 and
    // a page of 4800 x 6000, 800 * 4800 is not below 600 * 6000, so the width decides: the ratio
    // is 600/4800 and the page shows as 600 x 750.
    if (static_cast<long long>(nRoomY) * nPageWidth < static_cast<long long>(nRoomX) * nPageHeight) {
      nNum = nRoomY;
      nDen = nPageHeight;
    }
    const int nWidth = static_cast<int>(static_cast<long long>(nPageWidth) * nNum / nDen);
    const int nHeight = static_cast<int>(static_cast<long long>(nPageHeight) * nNum / nDen);
    const CRect page(CPoint((client.Width() - nWidth) / 2, (client.Height() - nHeight) / 2),
                     CSize(nWidth, nHeight));
    dc.FillSolidRect(&page, RGB(255, 255, 255));
    dc.Draw3dRect(page.left - 1, page.top - 1, page.Width() + 2, page.Height() + 2, 0, 0);

    const int nSaved = dc.SaveDC();
    // The clip is set while the context still maps client pixels one to one; once previewDC
    // mirrors the printer's mapping, the same numbers would mean another area.
    dc.IntersectClipRect(&page);
    CPreviewDC previewDC;
    previewDC.SetAttribDC(m_printerDC.m_hDC);
    previewDC.SetOutputDC(dc.m_hDC);
    previewDC.SetScaleRatio(nNum, nDen);
    previewDC.SetTopLeftOffset(CSize(page.left, page.top));
    // Set before OnPrepareDC, so that a view such as CScrollView places the page's part of the
    // document instead of its scroll position.
    previewDC.m_bPrinting = TRUE;
    m_info.m_nCurPage = m_nPage;
    m_info.m_bContinuePrinting = TRUE;
    m_pPrintView->OnPrepareDC(&previewDC, &m_info);
    // The page starts as device pixels and is converted with the mapping OnPrepareDC has just
    // chosen, so this must follow that call.
    m_info.m_rectDraw.SetRect(0, 0, nPageWidth, nPageHeight);
    ::DPtoLP(m_printerDC.m_hDC, reinterpret_cast<LPPOINT>(&m_info.m_rectDraw), 2);
    // The printer context outlives this paint, so its mapping mode and origins are reset
    // afterwards; the next page then does not start from this one's.
    m_pPrintView->OnPrint(&previewDC, &m_info);
    ::SetMapMode(m_printerDC.m_hDC, MM_TEXT);
    ::SetWindowOrgEx(m_printerDC.m_hDC, 0, 0, nullptr);
    ::SetViewportOrgEx(m_printerDC.m_hDC, 0, 0, nullptr);
    dc.RestoreDC(nSaved);
  }

  afx_msg void OnNext() {
    if (m_nPage < m_info.GetToPage()) {
      ++m_nPage;
      Invalidate();
    }
  }
  afx_msg void OnPrev() {
    if (m_nPage > m_info.GetFromPage()) {
      --m_nPage;
      Invalidate();
    }
  }
  afx_msg void OnClose() {
    m_pPrintView->OnEndPrintPreview(&m_printerDC, &m_info, CPoint(), m_pPrintView);
    m_pPrintView->SetDlgCtrlID(AFX_IDW_PANE_FIRST);
    m_pPrintView->ShowWindow(SW_SHOW);
    // DestroyWindow ends in PostNcDestroy, which deletes this object, so the two pointers needed
    // afterwards are copied to locals first.
    CFrameWnd* pFrame = m_pFrame;
    CView* pView = m_pPrintView;
    DestroyWindow();  // deletes this object
    pFrame->RecalcLayout();
    pFrame->SetActiveView(pView);
  }
  // The frame routes commands to its active view, which the preview hides:
  // the preview's own commands come here first.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  }

 private:
  static constexpr int kMargin = 8;
  CFrameWnd* m_pFrame;
  CView* m_pPrintView;
  CPrintInfo m_info;
  CDC m_printerDC;
  UINT m_nPage = 1;

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPreviewView, CWnd)
ON_WM_PAINT()
ON_COMMAND(AFX_ID_PREVIEW_NEXT, OnNext)
ON_COMMAND(AFX_ID_PREVIEW_PREV, OnPrev)
ON_COMMAND(AFX_ID_PREVIEW_CLOSE, OnClose)
END_MESSAGE_MAP()

}  // namespace

namespace korvane::afx {

// On success the pointer is not kept: the window now owns the object and frees it when it closes.
bool StartPrintPreview(CFrameWnd* pFrame, CView* pView) {
  auto* pPreview = new CPreviewView(pFrame, pView);
  if (!pPreview->Start()) {
    if (pPreview->m_hWnd != nullptr) {
      pPreview->DestroyWindow();
    } else {
      delete pPreview;
    }
    return false;
  }
  return true;
}

}  // namespace korvane::afx
