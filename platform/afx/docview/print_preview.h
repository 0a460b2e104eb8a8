// Print preview: the pages of a view drawn on screen as the printer would
// print them.
//
// CPreviewDC is a device context with two sides: its attribute context is
// the printer's (so the view measures text, page sizes and resolution as
// when printing), while its output goes to the screen, scaled from printer
// pixels down to the preview's. Every change of the mapping is made on the
// printer side and mirrored, scaled, on the output side.
//
// StartPrintPreview puts a preview window in the frame's pane in place of
// the view (which is hidden, not destroyed); the preview's Next, Previous
// and Close commands page through the document and give the view back.
#pragma once

#include "platform/afx/dc.h"
#include "platform/afx/docview/view.h"

// The commands of the preview window.
#define AFX_ID_PREVIEW_CLOSE 0xE300
#define AFX_ID_PREVIEW_NUMPAGE 0xE301
#define AFX_ID_PREVIEW_NEXT 0xE302
#define AFX_ID_PREVIEW_PREV 0xE303
#define AFX_ID_PREVIEW_PRINT 0xE304

class CPreviewDC : public CDC {
 public:
  CPreviewDC() = default;
  ~CPreviewDC() override;

  // Output pixels per printer pixel: nNumerator / nDenominator.
  void SetScaleRatio(int nNumerator, int nDenominator);
  // Where the page's top-left corner lies on the output, in output pixels.
  void SetTopLeftOffset(CSize sizeTopLeft);
  // Both sides follow the printer's mapping (once both handles are set).
  void SetAttribDC(HDC hDC) override;
  void SetOutputDC(HDC hDC) override;

  int SetMapMode(int nMapMode) override;
  CPoint SetViewportOrg(int x, int y) override;
  CPoint OffsetViewportOrg(int nWidth, int nHeight) override;
  CSize SetViewportExt(int cx, int cy) override;
  CPoint SetWindowOrg(int x, int y) override;
  CPoint OffsetWindowOrg(int nWidth, int nHeight) override;
  CSize SetWindowExt(int cx, int cy) override;

  // A printer-pixel rectangle in output pixels.
  CRect PrinterToOutput(const CRect& rect) const;

 private:
  // The output side: the printer's window, a viewport scaled and offset.
  void MirrorMapping();

  int m_nScaleNum = 1;
  int m_nScaleDen = 1;
  CSize m_sizeTopLeft;
};

namespace korvane::afx {

// Shows the view's print preview in its frame; false when the view does not
// print or there is no printer (the view stays as it was).
bool StartPrintPreview(CFrameWnd* pFrame, CView* pView);

}  // namespace korvane::afx
