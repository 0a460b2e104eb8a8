// Printing a canvas: the visible area of the world, scaled as a whole onto
// one page inside the margins and centred along the axis with room to spare;
// and the printer settings of the print dialog's printer.
#include <cstdint>

#include "gpk/canvas/graphic_canvas.h"
#include "platform/afx/print_info.h"
#include "platform/kernel/memory.h"

namespace {

// a * b / c in integer arithmetic, the product taken without overflow.
LONG MultiplyDivide(LONG a, LONG b, LONG c) {
  return static_cast<LONG>(static_cast<int64_t>(a) * b / c);
}

// The device mode of the print dialog's printer, locked while it lives.
class LockedDevMode {
 public:
  explicit LockedDevMode(CPrintInfo* info)
      : m_dialog(info != nullptr ? info->m_pPD : nullptr),
        m_mode(m_dialog != nullptr ? m_dialog->GetDevMode() : nullptr) {}
  ~LockedDevMode() {
    if (m_mode != nullptr) ::GlobalUnlock(m_dialog->m_pd.hDevMode);
  }
  LockedDevMode(const LockedDevMode&) = delete;
  LockedDevMode& operator=(const LockedDevMode&) = delete;

  DEVMODEA* operator->() const { return m_mode; }
  explicit operator bool() const { return m_mode != nullptr; }

  // The dialog's printer DC, when it has one, takes the changed settings.
  void ResetPrinterDC() const {
    if (m_dialog->m_pd.hDC != nullptr) ::ResetDC(m_dialog->m_pd.hDC, m_mode);
  }

 private:
  CPrintDialog* m_dialog;
  DEVMODEA* m_mode;
};

}  // namespace

// ------------------------------------------------------- printer settings

bool KcGraphicCanvas::SetPrinterPageOrientation(CPrintInfo* info, bool landscape) {
  LockedDevMode mode(info);
  if (!mode) return false;
  mode->dmFields |= DM_ORIENTATION;
  mode->dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  mode.ResetPrinterDC();
  return true;
}

bool KcGraphicCanvas::GetPrinterPageOrientation(CPrintInfo* info) {
  LockedDevMode mode(info);
  return mode && mode->dmOrientation == DMORIENT_LANDSCAPE;
}

bool KcGraphicCanvas::SetPrinterPaperSize(CPrintInfo* info, short paper) {
  LockedDevMode mode(info);
  if (!mode) return false;
  mode->dmFields |= DM_PAPERSIZE;
  mode->dmPaperSize = paper;
  mode.ResetPrinterDC();
  return true;
}

short KcGraphicCanvas::GetPrinterPaperSize(CPrintInfo* info) {
  LockedDevMode mode(info);
  return mode ? mode->dmPaperSize : static_cast<short>(DMPAPER_LETTER);
}

// ------------------------------------------------------ printing sequence

void KcGraphicCanvas::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
  m_printDC = dc;
  m_printPreview = info != nullptr && info->m_bPreview;
}

void KcGraphicCanvas::PrepareDC(CDC* dc, CPrintInfo* info, const RECT* margins) {
  if (dc == nullptr || info == nullptr) return;
  const LONG pageWidth = dc->GetDeviceCaps(PHYSICALWIDTH);
  const LONG pageHeight = dc->GetDeviceCaps(PHYSICALHEIGHT);
  const LONG dpiX = dc->GetDeviceCaps(LOGPIXELSX);
  const LONG dpiY = dc->GetDeviceCaps(LOGPIXELSY);
  const CPoint offset(dc->GetDeviceCaps(PHYSICALOFFSETX), dc->GetDeviceCaps(PHYSICALOFFSETY));

  CRect margin(0, 0, 0, 0);
  if (margins != nullptr) {
    margin.SetRect(MultiplyDivide(margins->left, dpiX, 1440), MultiplyDivide(margins->top, dpiY, 1440),
                   MultiplyDivide(margins->right, dpiX, 1440), MultiplyDivide(margins->bottom, dpiY, 1440));
  }
  const LONG availableWidth = pageWidth - margin.left - margin.right;
  const LONG availableHeight = pageHeight - margin.top - margin.bottom;
  // A view without size has nothing to fit (and would divide by zero).
  const LONG viewWidth = m_viewWidth;
  const LONG viewHeight = m_viewHeight;
  if (availableWidth <= 0 || availableHeight <= 0 || viewWidth <= 0 || viewHeight <= 0) return;

  // Fit the view keeping its proportions; centre it along the other axis.
  CPoint centring(0, 0);
  LONG windowExtent;
  LONG viewportExtent;
  if (static_cast<int64_t>(availableHeight) * viewWidth < static_cast<int64_t>(availableWidth) * viewHeight) {
    windowExtent = viewHeight;
    viewportExtent = availableHeight;
    centring.x = (availableWidth - MultiplyDivide(availableHeight, viewWidth, viewHeight)) / 2;
  } else {
    windowExtent = viewWidth;
    viewportExtent = availableWidth;
    centring.y = (availableHeight - MultiplyDivide(availableWidth, viewHeight, viewWidth)) / 2;
  }
  dc->SetMapMode(MM_ANISOTROPIC);
  dc->SetWindowExt(windowExtent, windowExtent);
  dc->SetViewportExt(viewportExtent, viewportExtent);
  const CPoint printableOrigin(margin.left - offset.x, margin.top - offset.y);
  dc->SetViewportOrg(printableOrigin.x + centring.x, printableOrigin.y + centring.y);

  ShowPrintPreviewBorder(dc, CRect(0, 0, viewWidth, viewHeight));

  CRect printable(printableOrigin, CSize(availableWidth, availableHeight));
  dc->DPtoLP(&printable);
  m_printRect = printable;
  dc->IntersectClipRect(&m_printRect);
}

void KcGraphicCanvas::ShowPrintPreviewBorder(CDC* dc, const CRect& rect) {
  if (dc == nullptr) return;
  CBrush background;
  CBrush* oldBrush = nullptr;
  if (m_printerBkColor != CLR_INVALID && background.CreateSolidBrush(m_printerBkColor)) {
    oldBrush = dc->SelectObject(&background);
  }
  CPen frame;
  CPen* oldPen = nullptr;
  HGDIOBJ oldStockPen = nullptr;
  if (dc->m_hDC == dc->m_hAttribDC) {
    oldStockPen = dc->SelectObject(::GetStockObject(NULL_PEN));
  } else if (frame.CreatePen(PS_DASH, 0, RGB(125, 0, 0))) {
    oldPen = dc->SelectObject(&frame);
  }
  CRect border(rect);
  border.InflateRect(2, 2);
  dc->Rectangle(&border);
  if (oldStockPen != nullptr) dc->SelectObject(oldStockPen);
  if (oldPen != nullptr) dc->SelectObject(oldPen);
  if (oldBrush != nullptr) dc->SelectObject(oldBrush);
}

void KcGraphicCanvas::OnEndPrinting(CDC*, CPrintInfo*) {
  m_printPreview = false;
  m_printDC = nullptr;
  // The screen picture comes back at the screen's resolution.
  if (m_host != nullptr && m_host->GetSafeHwnd() != nullptr && m_host->IsWindowVisible()) {
    m_host->Invalidate(TRUE);
  }
}

void KcGraphicCanvas::GetPrintScaleFactor(int& logical, int& device) const {
  logical = m_logPixelsY;
  device = m_devicePixelsY;
}
