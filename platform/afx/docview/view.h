// CView, a window that shows a document inside a frame, and the printing
// framework that views share.
//
// A view is made by its frame from the creation context that the document
// template fills (CCreateContext): the view's class and its document. It
// joins the document when its window is created and leaves it when the window
// goes. Commands reach the view first, then its document (and the document's
// template).
//
// Painting calls OnPrepareDC and then OnDraw. Printing (ID_FILE_PRINT,
// ID_FILE_PRINT_DIRECT) runs the print loop: OnPreparePrinting (which shows
// the print dialog through DoPreparePrinting), OnBeginPrinting, then for each
// page OnPrepareDC and OnPrint (which calls OnDraw), and OnEndPrinting. Print
// preview (ID_FILE_PRINT_PREVIEW) runs the same stages into a CPreviewDC,
// whose attribute context is the printer's while its output goes to a
// picture of each page (platform/afx/docview/print_preview.h).
#pragma once

#include "platform/afx/docview/command_ids.h"
#include "platform/afx/print_info.h"
#include "platform/afx/wnd.h"

// Sent to the views of a new frame: their OnInitialUpdate.
#define WM_INITIALUPDATE 0x0364

class CDocTemplate;
class CDocument;
class COleDataObject;
class CFrameWnd;
class CView;

// What a frame is made from: the view's class, the document, and the template
// and frame they come from.
struct CCreateContext {
  CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
  CView* m_pLastView = nullptr;
  CFrameWnd* m_pCurrentFrame = nullptr;
};

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)
 public:
  ~CView() override;

  CDocument* GetDocument() const { return m_pDocument; }
  // The frame the view sits in.
  CFrameWnd* GetParentFrame() const;

  // Called by the frame after the view is made: OnUpdate(null, 0, null).
  virtual void OnInitialUpdate();
  // The document changed: the whole view is invalidated.
  virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
  // The view is activated or deactivated in its frame.
  virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
  virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd);
  virtual void OnDraw(CDC* pDC) = 0;
  // Sets the context up before drawing: when printing, pInfo's page.
  virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
  virtual BOOL IsSelected(const CObject* pDocItem) const;

  // ------------------------------------------------------------- scrolling
  // A scroll by a code (MAKEWORD of the horizontal and the vertical bar's
  // SB_ code, 0xFF for none) at a thumb position, and a scroll by an amount
  // in device units; with bDoScroll FALSE only whether it would scroll. The
  // base has nothing to scroll: FALSE.
  virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
  virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);

  // ----------------------------------------------------------- drag and drop
  // What a COleDropTarget registered for the view passes on (points in
  // client coordinates). The base takes no drop: no effect, FALSE, and -1
  // from OnDropEx (OnDrop decides).
  virtual DWORD OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual DWORD OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual void OnDragLeave();
  virtual BOOL OnDrop(COleDataObject* pDataObject, DWORD dropEffect, CPoint point);
  virtual DWORD OnDropEx(COleDataObject* pDataObject, DWORD dropDefault, DWORD dropList, CPoint point);
  // In the scroll inset of a view that can scroll: the scroll effect with
  // the copy (Ctrl held) or move effect; elsewhere none.
  virtual DWORD OnDragScroll(DWORD dwKeyState, CPoint point);

  // -------------------------------------------------------------- printing
  // Asks the printer and pages (FALSE stops the job); the base shows nothing
  // and answers FALSE, so a view that prints calls DoPreparePrinting.
  virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
  virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
  // Draws one page: OnDraw.
  virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
  virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
  virtual void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CView* pView);
  // The print dialog (or, with m_bDirect or in preview, the default printer)
  // and the printer's device context in pInfo's dialog; FALSE when cancelled
  // or there is no printer.
  BOOL DoPreparePrinting(CPrintInfo* pInfo);
  // The print loop over the pages of pInfo into the printer context. FALSE
  // when the job could not start or a page failed.
  BOOL PrintDocument(CPrintInfo* pInfo, CDC* pPrinterDC);

  // Views first, then the document.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  void PostNcDestroy() override;
  // In a splitter, the shared scroll bar of the pane's row or column.
  CScrollBar* GetScrollBarCtrl(int nBar) const override;

 protected:
  CView();

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg LRESULT OnInitialUpdateMessage(WPARAM wParam, LPARAM lParam);
  afx_msg void OnFilePrint();
  afx_msg void OnFilePrintDirect();
  afx_msg void OnFilePrintPreview();

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // The print loop with the print dialog (or the default printer when bDirect).
  void RunPrintJob(BOOL bDirect);

  CDocument* m_pDocument = nullptr;
  friend class CDocument;

  DECLARE_MESSAGE_MAP()
};
