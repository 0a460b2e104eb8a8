// CScrollView: a view of a document larger than its window, scrolled by the
// view's scroll bars (or the shared bars of a splitter pane).
//
// SetScrollSizes gives the document's size, and the page and line steps, in
// logical units of a mapping mode; the view keeps them in device units of
// the screen. In the metric and English modes y grows upwards, so the
// document lies at negative y: a position (x, -y) in logical units is the
// device position (x, y). The scroll bars are shown only along an axis the
// window cannot show whole; their positions are device units.
//
// OnPrepareDC sets the mapping mode and puts the viewport origin at minus
// the scroll position, so OnDraw always draws the whole document and the
// window shows its part. A view set to scale to fit (SetScaleToFitSize)
// shows the whole document in the window instead, without scroll bars.
//
// Printing goes through the view too: OnBeginPrinting counts the pages the
// document covers on the printer's page at the mapping mode's scale, left to
// right and then down (unless the view already set a page count), and
// OnPrepareDC shows each page's part of the document, so that OnDraw prints
// the whole document across the pages.
#pragma once

#include "platform/afx/docview/view.h"

class CBrush;

// SetScrollSizes's mode that scales the document to the window.
#define MM_SCALETOFIT (-1)

class CScrollView : public CView {
  DECLARE_DYNAMIC(CScrollView)
 public:
  // The page and line steps when none are given: a tenth of the document,
  // and a tenth of that.
  static const SIZE sizeDefault;

  // The document's size, the page and the line step in logical units of the
  // mapping mode (MM_TEXT, MM_LOMETRIC, MM_HIMETRIC, MM_LOENGLISH,
  // MM_HIENGLISH, MM_TWIPS; not the isotropic modes).
  void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                      const SIZE& sizeLine = sizeDefault);
  // Shows the whole document (logical units of MM_TEXT) in the window.
  void SetScaleToFitSize(SIZE sizeTotal);

  // The scroll position in logical units (y negative in the modes where y
  // grows upwards), and in device units.
  CPoint GetScrollPosition() const;
  CPoint GetDeviceScrollPosition() const;
  // The document's size in logical units.
  CSize GetTotalSize() const { return m_totalLog; }
  void GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const;
  // Scrolls so that the logical point is at the window's top left, as far
  // as the document reaches.
  void ScrollToPosition(POINT pt);
  // Scrolls so that the logical point is in the middle of the window.
  void CenterOnPoint(CPoint ptCenter);
  // Fills the part of the client area beyond the document with the brush
  // (for OnEraseBkgnd: the document's own area is left alone).
  void FillOutsideRect(CDC* pDC, CBrush* pBrush);
  // Sizes the parent frame so that the view shows the whole document; with
  // bShrinkOnly, only when that makes it smaller.
  void ResizeParentToFit(BOOL bShrinkOnly = TRUE);

  void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
  void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
  BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE) override;
  BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE) override;

 protected:
  CScrollView();
  ~CScrollView() override;

  // Shows, hides and sets the scroll bars for the window's size, and keeps
  // the position inside the document.
  void UpdateBars();

  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);

  int m_nMapMode = 0;  // 0 until SetScrollSizes
  CSize m_totalLog{0, 0};
  CSize m_totalDev{0, 0};
  CSize m_pageDev{0, 0};
  CSize m_lineDev{0, 0};
  BOOL m_bInsideUpdate = FALSE;
  // Printing across pages: the pages along x, and the page's size in the
  // printer's device units, counted by OnBeginPrinting.
  UINT m_nPagesAcross = 1;
  CSize m_sizePrintPage{0, 0};

  DECLARE_MESSAGE_MAP()

 private:
  // The thumb position of a scroll message: the bar's 32-bit tracking
  // position while its thumb is dragged, else the message's.
  int TrackPosition(int nBar, UINT nPos) const;
  // The document's size in device units of a context in the view's mode.
  CSize TotalOn(CDC* pDC) const;
};
