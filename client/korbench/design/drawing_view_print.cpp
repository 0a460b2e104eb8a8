// Printing and previewing the scene a drawing view shows, through the
// class library's print loop: the project's page setup of scenes, the print
// dialog with its Page Setup button, the pagination of the scene at zoom 1
// by the run-time library's print area, and what is put back at the end
// (objects moved for the pages, the view's zoom and place).
//
// A zoomed view keeps its place in a viewpoint added to the scene for the
// length of the job only; the designer never sees it in the world.
#include "axl/world/print_area.h"
#include "axl/world/table_obj.h"
#include "axl/world/viewpoint.h"
#include "client/korbench/design/drawing_view.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "datapak/ui_utilities.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/page_setup.h"
#include "gpk/canvas/page_setup_dialogs.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/links/table_cell_obj.h"
#include "gpk/objects/graphic_obj.h"
#include "platform/afx/app/app_services.h"
#include "platform/afx/dc.h"
#include "platform/afx/print_dialogs.h"
#include "platform/afx/print_info.h"
#include "resources/korbenchres/resource.h"
#include "winext/views/canvas_print_info.h"

namespace {

// The print dialog's flags: return the printer context, our template, the
// device mode's copies and collation.
constexpr DWORD kPrintDialogFlags = 0x44100;
// The base of the name of the viewpoint that keeps the view's place.
constexpr const char kPrintViewpointBase[] = "PrintPreview_15xb7";

void ShowPrintWarning(UINT textId) {
  KcUtils::KorMessageBox(LoadStudioString(textId), AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
}

// The application's default printer settings, freed with the holder.
class KcDefaultPrinter {
 public:
  KcDefaultPrinter() : m_dialog(FALSE) { m_valid = m_dialog.GetDefaults() != FALSE; }
  ~KcDefaultPrinter() {
    if (m_dialog.m_pd.hDC != nullptr) ::DeleteDC(m_dialog.m_pd.hDC);
    ::GlobalFree(m_dialog.m_pd.hDevMode);
    ::GlobalFree(m_dialog.m_pd.hDevNames);
  }
  KcDefaultPrinter(const KcDefaultPrinter&) = delete;
  KcDefaultPrinter& operator=(const KcDefaultPrinter&) = delete;
  bool IsValid() const { return m_valid; }
  CPrintDialog* GetDialog() { return &m_dialog; }

 private:
  CPrintDialog m_dialog;
  bool m_valid = false;
};

}  // namespace

bool KcDrawingView::HasSelectedObjects() const {
  const TRefPtrList<KcGlyph>* selection = m_pCanvas != nullptr ? m_pCanvas->GetSelectionList() : nullptr;
  return selection != nullptr && !selection->IsEmpty();
}

BOOL KcDrawingView::OnPreparePrinting(CPrintInfo* pInfo) {
  KcProjectDoc* document = GetProjectDoc();
  KcPageSetup* setup = document != nullptr ? document->GetPageSetup(KcPageSetup::GRAPHICS) : nullptr;
  if (setup == nullptr) {
    ShowPrintWarning(IDS_PRINTER_NOT_READY);
    return FALSE;
  }
  if (m_pCanvas == nullptr || GetDrawing() == nullptr) return FALSE;
  delete pInfo->m_pPD;
  pInfo->m_pPD = new KcPrintDlg(setup, FALSE, kPrintDialogFlags, nullptr);
  PRINTDLGA& settings = pInfo->m_pPD->m_pd;
  if (HasSelectedObjects()) {
    settings.Flags &= ~PD_NOSELECTION;
    settings.Flags |= PD_SELECTION;
  } else {
    settings.Flags |= PD_NOSELECTION;
  }
  const bool hadPrinter = settings.hDevMode != nullptr && settings.hDevNames != nullptr;
  if (!m_pCanvas->SetPrinterPaperSize(pInfo, setup->GetPaperSize()) ||
      !m_pCanvas->SetPrinterPageOrientation(pInfo, setup->IsLandscape())) {
    if (!hadPrinter) ShowPrintWarning(IDS_INSTALL_PRINTER_FIRST);
    return FALSE;
  }
  if (!DoPreparePrinting(pInfo)) return FALSE;
  // Another printer may have been chosen in the dialog.
  m_pCanvas->SetPrinterPaperSize(pInfo, setup->GetPaperSize());
  m_pCanvas->SetPrinterPageOrientation(pInfo, setup->IsLandscape());

  CWaitCursor wait;
  m_pCanvas->SetPageSetupInfo(setup);
  if (!PreparePrintLayout(pInfo, setup, (settings.Flags & PD_SELECTION) != 0)) {
    // Whatever the layout moved goes back, and so does the view.
    FinishPrintJob(nullptr, pInfo);
    return FALSE;
  }
  m_pCanvas->SetPrinterBkColor(GetCanvasBkColor());
  if (pInfo->m_bPreview)
    if (KcMainFrame* frame = GetStudioMainFrame()) frame->ShowBar(ID_EDITOR_TASK_BAR, false);
  return TRUE;
}

bool KcDrawingView::PreparePrintLayout(CPrintInfo* pInfo, KcPageSetup* pageSetup, bool selectionOnly) {
  if (m_pCanvas == nullptr || pageSetup == nullptr) return false;
  KcPrintArea::ClearCanvasMaps(m_pCanvas);
  KcPrintArea area(m_pCanvas, pageSetup);
  CString viewpointName;
  const double zoom = m_pCanvas->get_xy_transform();
  KcDrawing* drawing = GetDrawing();
  if (zoom != 1.0 && drawing != nullptr) {
    // The scene prints at zoom 1; the place looked at comes back after.
    SetPrintElevation(GetCurrentElevation());
    KcProjectDoc* document = GetProjectDoc();
    KcViewpoint* viewpoint = document != nullptr ? document->NewViewpoint(drawing, kPrintViewpointBase)
                                                 : drawing->CreateViewpoint(kPrintViewpointBase);
    if (viewpoint == nullptr) return false;
    SaveLocationToViewpoint(viewpoint);
    const bool added = drawing->AddViewpoint(viewpoint);
    if (added) viewpointName = viewpoint->GetName();
    viewpoint->Release();
    if (!added) return false;
    ZoomAtPoint(CPoint(1, 1), GetCurrentElevation() / 100.0);
    // Texts and other zoom-sized objects are laid out again at zoom 1.
    RefreshContent();
  }
  // The record names the viewpoint from the start, so that a failure
  // below still finds it and puts the view back.
  auto* record = new KcCanvasPrintInfo();
  record->SetViewPointName(viewpointName);
  pInfo->m_lpUserData = record;

  // The layout is made for the default printer's paper, whatever printer
  // the job goes to.
  KcDefaultPrinter printer;
  if (!printer.IsValid() || !area.Initialize(printer.GetDialog(), selectionOnly)) return false;
  area.SetInsertObjectBreaks(pageSetup->GetObjectRelocation() ? KcPrintArea::AxisBoth : KcPrintArea::AxisNone,
                             pageSetup->GetTableBreak());
  if (!area.Paginate()) return false;
  const int pages = area.GetNumPagesWide() * area.GetNumPagesHigh();
  if (pages <= 0) return false;
  *record = KcCanvasPrintInfo(area.GetPrintAreaWorldDim(), area.GetPrintAreaInchDim(), area.GetPageWidthWorld(),
                              area.GetPageHeightWorld(), area.GetPageWidthInches(), area.GetPageHeightInches(),
                              area.GetPageWidthScreen(), area.GetPageHeightScreen(), area.GetNumPagesWide(),
                              area.GetNumPagesHigh(), pageSetup->GetMarginRect(KcDimension::twips), viewpointName,
                              m_pCanvas->get_x_transform(), m_pCanvas->get_y_transform());
  pInfo->SetMinPage(1);
  pInfo->SetMaxPage(static_cast<UINT>(pages));
  pInfo->m_pPD->m_pd.nFromPage = 1;
  pInfo->m_pPD->m_pd.nToPage = static_cast<WORD>(pages);
  return true;
}

void KcDrawingView::RestoreAfterPrinting(CDC* pDC) {
  if (m_pCanvas == nullptr) return;
  KcOffsetsMap* moved = m_pCanvas->GetOffsetsMap();
  for (POSITION position = moved->GetStartPosition(); position != nullptr;) {
    KcGraphicObj* object = nullptr;
    KcWPoint* offset = nullptr;
    moved->GetNextAssoc(position, object, offset);
    if (object == nullptr || offset == nullptr || dynamic_cast<KcTableRowObj*>(object) != nullptr) continue;
    if (auto* table = dynamic_cast<KcTableObj*>(object)) {
      // A table goes back across only; its rows are placed again.
      const KcWPoint back(-offset->x, 0);
      table->Move(&back);
      if (pDC != nullptr) {
        KcDrawContext context(m_pCanvas, pDC);
        table->LayoutTable(true, nullptr, nullptr, &context);
      } else {
        table->LayoutTable(true, nullptr, nullptr);
      }
    } else {
      const KcWPoint back(-offset->x, -offset->y);
      object->Move(&back);
    }
  }
  KcPrintArea::ClearCanvasMaps(m_pCanvas);
}

void KcDrawingView::FinishPrintJob(CDC* pDC, CPrintInfo* pInfo) {
  SetPrintElevation(0);
  RestoreAfterPrinting(pDC);
  auto* record = pInfo != nullptr ? static_cast<KcCanvasPrintInfo*>(pInfo->m_lpUserData) : nullptr;
  KcDrawing* drawing = GetDrawing();
  if (record != nullptr && !record->GetViewPointName().IsEmpty() && drawing != nullptr) {
    if (KcViewpoint* viewpoint = drawing->GetViewpoint(record->GetViewPointName())) {
      viewpoint->AddRef();
      GoToViewpoint(viewpoint);
      drawing->RemoveViewpoint(viewpoint);
      viewpoint->Release();
      if (m_hWnd != nullptr) Invalidate(TRUE);
    }
  }
  delete record;
  if (pInfo != nullptr) pInfo->m_lpUserData = nullptr;
}

void KcDrawingView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {
  FinishPrintJob(pDC, pInfo);
  KcCanvasView::OnEndPrinting(pDC, pInfo);
}

void KcDrawingView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CView* pView) {
  if (KcMainFrame* frame = GetStudioMainFrame()) frame->ShowBar(ID_EDITOR_TASK_BAR, true);
  KcCanvasView::OnEndPrintPreview(pDC, pInfo, point, pView);
}
