// Printing the world's navigation chart: the project's page setup of
// diagrams, the print dialog with the selection offered when boxes are
// selected, and the chart laid out over as many pages as its extent needs
// (the boxes are never moved to keep them whole on a page).
#include "axl/world/print_area.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/worldtree/structure_view.h"
#include "datapak/ui_utilities.h"
#include "gpk/canvas/page_setup.h"
#include "gpk/canvas/page_setup_dialogs.h"
#include "gpk/canvas/std_canvas.h"
#include "platform/afx/app/app_services.h"
#include "platform/afx/dc.h"
#include "platform/afx/print_dialogs.h"
#include "platform/afx/print_info.h"
#include "resources/korbenchres/resource.h"
#include "winext/views/canvas_print_info.h"

namespace {
namespace structure_view_print {

// The print dialog's flags: return the printer context, our template, the
// device mode's copies and collation.
constexpr DWORD kPrintDialogFlags = 0x44100;

// The default printer's settings, freed with the holder.
class DefaultPrinter {
 public:
  DefaultPrinter() : m_dialog(FALSE) { m_valid = m_dialog.GetDefaults() != FALSE; }
  ~DefaultPrinter() {
    if (m_dialog.m_pd.hDC != nullptr) ::DeleteDC(m_dialog.m_pd.hDC);
    ::GlobalFree(m_dialog.m_pd.hDevMode);
    ::GlobalFree(m_dialog.m_pd.hDevNames);
  }
  DefaultPrinter(const DefaultPrinter&) = delete;
  DefaultPrinter& operator=(const DefaultPrinter&) = delete;
  bool IsValid() const { return m_valid; }
  CPrintDialog* GetDialog() { return &m_dialog; }

 private:
  CPrintDialog m_dialog;
  bool m_valid = false;
};

}  // namespace structure_view_print
}  // namespace

BOOL KcStructureView::OnPreparePrinting(CPrintInfo* pInfo) {
  using namespace structure_view_print;
  KcProjectDoc* document = GetProjectDoc();
  KcPageSetup* setup = document != nullptr ? document->GetPageSetup(KcPageSetup::DIAGRAM) : nullptr;
  if (setup == nullptr) {
    KcUtils::KorMessageBox(LoadStudioString(IDS_PRINTER_NOT_READY), AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  if (m_pCanvas == nullptr) return FALSE;
  delete pInfo->m_pPD;
  pInfo->m_pPD = new KcPrintDlg(setup, FALSE, kPrintDialogFlags, nullptr);
  PRINTDLGA& settings = pInfo->m_pPD->m_pd;
  const TRefPtrList<KcGlyph>* selection = m_pCanvas->GetSelectionList();
  if (selection != nullptr && !selection->IsEmpty()) {
    settings.Flags &= ~PD_NOSELECTION;
    settings.Flags |= PD_SELECTION;
  } else {
    settings.Flags |= PD_NOSELECTION;
  }
  if (!m_pCanvas->SetPrinterPaperSize(pInfo, setup->GetPaperSize()) ||
      !m_pCanvas->SetPrinterPageOrientation(pInfo, setup->IsLandscape()))
    return FALSE;
  if (!DoPreparePrinting(pInfo)) return FALSE;
  // Another printer may have been chosen in the dialog.
  m_pCanvas->SetPrinterPaperSize(pInfo, setup->GetPaperSize());
  m_pCanvas->SetPrinterPageOrientation(pInfo, setup->IsLandscape());
  m_pCanvas->SetPageSetupInfo(setup);

  CWaitCursor wait;
  KcPrintArea area(m_pCanvas, setup);
  DefaultPrinter printer;
  if (!printer.IsValid() || !area.Initialize(printer.GetDialog(), (settings.Flags & PD_SELECTION) != 0)) return FALSE;
  const int pages = area.GetNumPagesWide() * area.GetNumPagesHigh();
  if (pages <= 0) return FALSE;
  pInfo->m_lpUserData = new KcCanvasPrintInfo(
      area.GetPrintAreaWorldDim(), area.GetPrintAreaInchDim(), area.GetPageWidthWorld(), area.GetPageHeightWorld(),
      area.GetPageWidthInches(), area.GetPageHeightInches(), area.GetPageWidthScreen(), area.GetPageHeightScreen(),
      area.GetNumPagesWide(), area.GetNumPagesHigh(), setup->GetMarginRect(KcDimension::twips), CString(),
      m_pCanvas->get_x_transform(), m_pCanvas->get_y_transform());
  pInfo->SetMinPage(1);
  pInfo->SetMaxPage(static_cast<UINT>(pages));
  settings.nFromPage = 1;
  settings.nToPage = static_cast<WORD>(pages);
  if (pInfo->m_bPreview)
    if (KcMainFrame* frame = GetStudioMainFrame()) frame->ShowBar(ID_EDITOR_TASK_BAR, false);
  return TRUE;
}

void KcStructureView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {
  delete static_cast<KcCanvasPrintInfo*>(pInfo->m_lpUserData);
  pInfo->m_lpUserData = nullptr;
  KcCanvasView::OnEndPrinting(pDC, pInfo);
}

void KcStructureView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CView* pView) {
  if (KcMainFrame* frame = GetStudioMainFrame()) frame->ShowBar(ID_EDITOR_TASK_BAR, true);
  KcCanvasView::OnEndPrintPreview(pDC, pInfo, point, pView);
}

void KcStructureView::OnPageSetup() {
  if (KcProjectDoc* document = GetProjectDoc()) document->EditPageSetup(KcPageSetup::DIAGRAM);
}
