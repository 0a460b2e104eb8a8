#include "platform/afx/docview/view.h"

#include "platform/afx/docview/document.h"
#include "platform/afx/docview/print_preview.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/frames/splitter_wnd.h"
#include "platform/afx/win_app.h"
#include "platform/afx/window_dcs.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_MOUSEACTIVATE()
ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrintDirect)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

CView::CView() = default;

CView::~CView() {
  if (m_pDocument != nullptr) m_pDocument->RemoveView(this);
}

CFrameWnd* CView::GetParentFrame() const { return AfxGetParentFrame(this); }

CScrollBar* CView::GetScrollBarCtrl(int nBar) const {
  CSplitterWnd* pSplitter = AfxGetParentSplitter(this);
  return pSplitter != nullptr ? pSplitter->GetPaneScrollBar(this, nBar) : nullptr;
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
  if (cs.lpszClass == nullptr)
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                       reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  cs.style |= WS_CLIPSIBLINGS;
  return CWnd::PreCreateWindow(cs);
}

int CView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  auto* pContext = static_cast<CCreateContext*>(lpcs->lpCreateParams);
  if (pContext != nullptr && pContext->m_pCurrentDoc != nullptr)
    pContext->m_pCurrentDoc->AddView(this);
  return 0;
}

void CView::OnDestroy() {
  CFrameWnd* pFrame = GetParentFrame();
  if (pFrame != nullptr && pFrame->GetActiveView() == this) pFrame->SetActiveView(nullptr, FALSE);
  CWnd::OnDestroy();
}

void CView::PostNcDestroy() {
  // Views belong to their windows: the view goes with its window, and leaves
  // its document on the way.
  delete this;
}

void CView::OnPaint() {
  CPaintDC dc(this);
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  const int nResult = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
  if (nResult == MA_NOACTIVATE || nResult == MA_NOACTIVATEANDEAT) return nResult;
  CFrameWnd* pFrame = GetParentFrame();
  if (pFrame != nullptr && pFrame->GetActiveView() != this) pFrame->SetActiveView(this);
  return nResult;
}

LRESULT CView::OnInitialUpdateMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  OnInitialUpdate();
  return 0;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView* /*pSender*/, LPARAM /*lHint*/, CObject* /*pHint*/) { Invalidate(TRUE); }

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* /*pDeactiveView*/) {
  if (bActivate && pActivateView == this && ::GetFocus() != m_hWnd) SetFocus();
}

void CView::OnActivateFrame(UINT /*nState*/, CFrameWnd* /*pFrameWnd*/) {}

void CView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
  // A document of unknown length prints one page.
  if (pInfo != nullptr && pDC->IsPrinting() && pInfo->GetMaxPage() == 0xFFFF)
    pInfo->m_bContinuePrinting = pInfo->m_nCurPage == 1;
}

BOOL CView::IsSelected(const CObject* /*pDocItem*/) const { return FALSE; }

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return m_pDocument != nullptr && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// --------------------------------------------------------------- printing

BOOL CView::OnPreparePrinting(CPrintInfo* /*pInfo*/) { return FALSE; }

void CView::OnBeginPrinting(CDC* /*pDC*/, CPrintInfo* /*pInfo*/) {}

void CView::OnPrint(CDC* pDC, CPrintInfo* /*pInfo*/) { OnDraw(pDC); }

void CView::OnEndPrinting(CDC* /*pDC*/, CPrintInfo* /*pInfo*/) {}

void CView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT /*point*/, CView* /*pView*/) {
  OnEndPrinting(pDC, pInfo);
}

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
  CPrintDialog* pDialog = pInfo->m_pPD;
  CWinApp* pApp = AfxGetApp();
  if (pInfo->m_bPreview || pInfo->m_bDirect) {
    // The application's printer, without asking.
    if (pApp == nullptr || !pApp->GetPrinterDeviceDefaults(&pDialog->m_pd)) return FALSE;
    pDialog->m_pd.nFromPage = static_cast<WORD>(pInfo->GetMinPage());
    pDialog->m_pd.nToPage = static_cast<WORD>(pInfo->GetMaxPage());
    return pDialog->CreatePrinterDC() != nullptr;
  }
  if (pApp != nullptr) pApp->GetPrinterDeviceDefaults(&pDialog->m_pd);
  pDialog->m_pd.nFromPage = static_cast<WORD>(pInfo->GetMinPage());
  pDialog->m_pd.nToPage = static_cast<WORD>(pInfo->GetMaxPage());
  pDialog->m_pd.Flags |= PD_RETURNDC;
  if (pDialog->DoModal() != IDOK) return FALSE;
  if (pApp != nullptr) {
    // The printer chosen stays the application's.
    pApp->m_hDevMode = pDialog->m_pd.hDevMode;
    pApp->m_hDevNames = pDialog->m_pd.hDevNames;
  }
  return pDialog->m_pd.hDC != nullptr || pDialog->CreatePrinterDC() != nullptr;
}

BOOL CView::PrintDocument(CPrintInfo* pInfo, CDC* pDC) {
  pDC->m_bPrinting = TRUE;
  OnBeginPrinting(pDC, pInfo);

  CString title;
  if (m_pDocument != nullptr) title = m_pDocument->GetTitle();
  DOCINFO docInfo{};
  docInfo.cbSize = sizeof docInfo;
  docInfo.lpszDocName = title;
  if (pDC->StartDoc(&docInfo) <= 0) {
    OnEndPrinting(pDC, pInfo);
    return FALSE;
  }
  BOOL bOk = TRUE;
  const UINT nLast = pInfo->GetToPage();
  for (pInfo->m_nCurPage = pInfo->GetFromPage(); pInfo->m_nCurPage <= nLast; ++pInfo->m_nCurPage) {
    OnPrepareDC(pDC, pInfo);
    if (!pInfo->m_bContinuePrinting) break;
    if (pDC->StartPage() <= 0) {
      bOk = FALSE;
      break;
    }
    // Starting a page resets the context: it is prepared again.
    OnPrepareDC(pDC, pInfo);
    pInfo->m_rectDraw.SetRect(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
    pDC->DPtoLP(&pInfo->m_rectDraw);
    OnPrint(pDC, pInfo);
    if (pDC->EndPage() <= 0) {
      bOk = FALSE;
      break;
    }
  }
  if (bOk) {
    pDC->EndDoc();
  } else {
    pDC->AbortDoc();
  }
  OnEndPrinting(pDC, pInfo);
  return bOk;
}

void CView::OnFilePrint() { RunPrintJob(FALSE); }

void CView::OnFilePrintDirect() { RunPrintJob(TRUE); }

void CView::RunPrintJob(BOOL bDirect) {
  CPrintInfo printInfo;
  printInfo.m_bDirect = bDirect;
  if (!OnPreparePrinting(&printInfo)) return;
  CDC dcPrint;
  dcPrint.Attach(printInfo.m_pPD->m_pd.hDC);
  printInfo.m_pPD->m_pd.hDC = nullptr;
  PrintDocument(&printInfo, &dcPrint);
  dcPrint.DeleteDC();
}

void CView::OnFilePrintPreview() {
  CFrameWnd* pFrame = GetParentFrame();
  if (pFrame != nullptr) korvane::afx::StartPrintPreview(pFrame, this);
}
