// Printing a canvas view over tiled pages: each page is the part of the
// diagram box one page wide and high, counted along the rows from the top
// left; the canvas is moved there, maps its view (now one page) into the
// printable area inside the margins and draws. A preview page is drawn into
// a bitmap first and copied one pixel inside the preview frame.
#include "gpk/canvas/display_list.h"
#include "gpk/canvas/glyph.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/objects/graphic_obj_list.h"
#include "platform/afx/dc.h"
#include "platform/afx/win_app.h"
#include "platform/user/common_dialog_ids.h"
#include "winext/views/canvas_print_info.h"
#include "winext/views/canvas_view.h"

namespace {

// A print job with a usable record: the record, else null (nothing is
// printed without one, nor with no pages across).
KcCanvasPrintInfo* PrintRecordOf(const CPrintInfo* pInfo) {
  if (pInfo == nullptr) return nullptr;
  auto* record = static_cast<KcCanvasPrintInfo*>(pInfo->m_lpUserData);
  if (record == nullptr || record->GetPagesWide() <= 0) return nullptr;
  return record;
}

bool IsPreviewContext(const CDC* pDC) {
  return pDC->m_hAttribDC != nullptr && pDC->m_hAttribDC != pDC->m_hDC;
}

}  // namespace

void KcCanvasView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
  if (const auto* record = pInfo != nullptr ? static_cast<KcCanvasPrintInfo*>(pInfo->m_lpUserData)
                                            : nullptr;
      record != nullptr)
    pInfo->m_nNumPreviewPages = record->GetPagesWide() * record->GetPagesHigh() < 2 ? 1 : 2;
  if (m_pCanvas != nullptr) m_pCanvas->OnBeginPrinting(pDC, pInfo);
}

void KcCanvasView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
  KcSplitterScrollView::OnPrepareDC(pDC, pInfo);
}

void KcCanvasView::PrepareDC(CDC* pDC, CPrintInfo* pInfo, CRect* margins) {
  if (m_pCanvas != nullptr) m_pCanvas->PrepareDC(pDC, pInfo, margins);
}

void KcCanvasView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
  KcCanvasPrintInfo* record = PrintRecordOf(pInfo);
  if (record == nullptr || m_pCanvas == nullptr) {
    // Nothing sound to print: the page stays empty and the job ends cleanly.
    if (pInfo != nullptr) pInfo->m_bContinuePrinting = FALSE;
    return;
  }
  CWinApp* app = AfxGetApp();
  if (app != nullptr) app->BeginWaitCursor();

  const LONG savedWidth = m_pCanvas->GetViewWidth();
  const LONG savedHeight = m_pCanvas->GetViewHeight();
  m_pCanvas->SetViewWidth(record->GetPageWidthScreenPix());
  m_pCanvas->SetViewHeight(record->GetPageHeightScreenPix());

  const int page = static_cast<int>(pInfo->m_nCurPage) - 1;
  const int column = page % record->GetPagesWide();
  const int row = page / record->GetPagesWide();
  const KcWBox diagram = record->GetDiagramBoxWorld();
  const KcWPoint origin(diagram.left() + column * record->GetPageWidthWorld(),
                        diagram.top() - row * record->GetPageHeightWorld());
  const KcWPoint savedViewpoint = m_pCanvas->GetKorscopepoint();
  m_pCanvas->SetKorscopepoint(&origin);

  CRect margins = record->GetMargins();
  m_pCanvas->PrepareDC(pDC, pInfo, &margins);

  TRefPtrList<KcGlyph> controls;
  if (KcDisplayList* list = m_pCanvas->GetDisplayList(); list != nullptr) {
    KcGraphicObjDLP objects;
    list->GetControlObjects(&objects);
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;)
      controls.AddTail(objects.GetNext(pos));
  }
  const bool selectionOnly = (pInfo->m_pPD->m_pd.Flags & PD_SELECTION) != 0;
  auto drawPage = [&](CDC* target) {
    if (selectionOnly) {
      m_pCanvas->DrawSelection(target, m_pCanvas->GetSelectionList(), true);
    } else {
      m_pCanvas->Draw(target);
      m_pCanvas->DrawSelection(target, &controls, true);
    }
  };

  if (IsPreviewContext(pDC)) {
    const int width = record->GetPageWidthScreenPix();
    const int height = record->GetPageHeightScreenPix();
    // The page bitmap is made for, and copied onto, the preview's output.
    CDC memory;
    CBitmap picture;
    if (memory.CreateCompatibleDC(pDC) &&
        picture.CreateCompatibleBitmap(pDC, width, height)) {
      CBitmap* old = memory.SelectObject(&picture);
      m_pCanvas->ShowPrintPreviewBorder(&memory, CRect(0, 0, width, height));
      m_pCanvas->SetBufferedDraw(true);
      drawPage(&memory);
      pDC->BitBlt(1, 1, width - 2, height - 2, &memory, 0, 0, SRCCOPY);
      memory.SelectObject(old);
      picture.DeleteObject();
      m_pCanvas->SetBufferedDraw(false);
    }
  } else {
    drawPage(pDC);
  }

  m_pCanvas->SetKorscopepoint(&savedViewpoint);
  m_pCanvas->SetViewWidth(savedWidth);
  m_pCanvas->SetViewHeight(savedHeight);
  if (app != nullptr) app->EndWaitCursor();
}

void KcCanvasView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {
  if (m_pCanvas != nullptr) m_pCanvas->OnEndPrinting(pDC, pInfo);
  KcSplitterScrollView::OnEndPrinting(pDC, pInfo);
  RefreshCanvas();
}
