// Printing the running scene through the class library's print loop of the
// view: the world's page setup, the print dialog, waiting for data, the
// pagination at zoom factor 1 and what is put back afterwards.
//
// The job is decided before the printer's document starts: the print
// dialog, the wormholes' scenes loaded for the printer, the wait for data
// (until the view is no longer busy, the user cancels or 120 s of the clock
// pass) and the layout all happen while the job is prepared, so that a job
// that cannot go on ends with nothing printed.
#include "axl/world/print_area.h"
#include "axl/world/table_obj.h"
#include "axl/world/viewer_state.h"
#include "axl/world/world_app.h"
#include "axl/world/world_res.h"
#include "gpk/canvas/page_setup.h"
#include "gpk/canvas/page_setup_dialogs.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/objects/graphic_obj.h"
#include "platform/afx/dc.h"
#include "platform/afx/print_info.h"
#include "resources/sharedres/viewer.h"
#include "viewer/korviewer4/activex_doc_control.h"
#include "viewer/korviewer4/kor_scene_doc.h"
#include "viewer/korviewer4/korviewer_app.h"
#include "viewer/korviewer4/nav_view.h"
#include "winext/views/canvas_print_info.h"

namespace {

// The print dialog's flags: return the printer context, our template, the
// device mode's copies and collation.
constexpr DWORD kPrintDialogFlags = 0x44100;
constexpr const char kPrintViewpointName[] = "PrintPreview_15xb7";
// The error code of a print job given up for want of data.
constexpr int kRequestErrorCode = 5;

// The class library's modal state of the control around a dialog.
class KcControlModalScope {
 public:
  explicit KcControlModalScope(KcActiveXDocControl* pControl) : m_pControl(pControl) {
    if (m_pControl != nullptr) m_pControl->PreModalDialog();
  }
  ~KcControlModalScope() {
    if (m_pControl != nullptr) m_pControl->PostModalDialog();
  }
  KcControlModalScope(const KcControlModalScope&) = delete;
  KcControlModalScope& operator=(const KcControlModalScope&) = delete;

 private:
  KcActiveXDocControl* m_pControl;
};

}  // namespace

KcPageSetup* KcNavView::GetWorldPageSetup() {
  KcKorSceneDoc* pWorld = GetSceneDocument();
  KcGlobalRes* pGlobals = pWorld != nullptr ? pWorld->GetGlobalRes() : nullptr;
  if (pGlobals == nullptr) return nullptr;
  if (pGlobals->GetPrintProperties() == nullptr) pGlobals->SetPrintProperties(new KcPageSetup(KcPageSetup::DEFAULT));
  return pGlobals->GetPrintProperties();
}

void KcNavView::OnPageSetup() {
  KcPageSetup* pPageSetup = GetWorldPageSetup();
  if (pPageSetup == nullptr) return;
  KcViewerResourceScope resources;
  KcControlModalScope modal(GetControl());
  KcPageSetupDlg dialog(pPageSetup, nullptr);
  dialog.DoModal();
}

BOOL KcNavView::OnPreparePrinting(CPrintInfo* pInfo) {
  KcPageSetup* pPageSetup = GetWorldPageSetup();
  if (pPageSetup == nullptr || m_pCanvas == nullptr) return FALSE;
  delete pInfo->m_pPD;
  pInfo->m_pPD = nullptr;
  {
    KcViewerResourceScope resources;
    pInfo->m_pPD = new KcPrintDlg(pPageSetup, FALSE, kPrintDialogFlags, nullptr);
  }
  auto& settings = pInfo->m_pPD->m_pd;
  if (HasSelection()) {
    settings.Flags &= ~PD_NOSELECTION;
    settings.Flags |= PD_SELECTION;
  } else {
    settings.Flags |= PD_NOSELECTION;
  }
  const bool hadPrinter = settings.hDevMode != nullptr;
  if (!m_pCanvas->SetPrinterPaperSize(pInfo, pPageSetup->GetPaperSize()) ||
      !m_pCanvas->SetPrinterPageOrientation(pInfo, pPageSetup->IsLandscape())) {
    if (!hadPrinter) ControlMessageBoxId(nullptr, IDS_NO_PRINTER_INSTALLED, MB_ICONEXCLAMATION);
    return FALSE;
  }
  {
    KcViewerResourceScope resources;
    KcControlModalScope modal(GetControl());
    if (!DoPreparePrinting(pInfo)) return FALSE;
  }
  m_pCanvas->SetPrinterPaperSize(pInfo, pPageSetup->GetPaperSize());
  m_pCanvas->SetPrinterPageOrientation(pInfo, pPageSetup->IsLandscape());
  m_pCanvas->SetPageSetupInfo(pPageSetup);
  m_pCanvas->SetPrinterBkColor(GetCanvasBkColor());

  // The wormholes print their own scenes, loaded for the printer.
  CDC printer;
  if (settings.hDC != nullptr && printer.Attach(settings.hDC)) {
    KcPrintArea::LoadWormholes(m_pCanvas, &printer);
    printer.Detach();
  }
  if (!WaitUntilNotBusy()) {
    CancelAllRequests();
    ReportError(kRequestErrorCode, LoadViewerString(IDS_PRINT_DATA_MISSING));
    return FALSE;
  }
  if (!PreparePrintLayout(pInfo, pPageSetup, (settings.Flags & PD_SELECTION) != 0)) {
    ControlMessageBoxId(nullptr, IDS_NO_PRINTER_SETTINGS, MB_ICONEXCLAMATION);
    RestoreAfterPrinting(nullptr, pInfo);
    return FALSE;
  }
  return TRUE;
}

bool KcNavView::WaitUntilNotBusy() {
  const DWORD start = ::GetTickCount();
  MSG message;
  while (IsBusy()) {
    if (m_bStopping.load() || m_hWnd == nullptr) return false;
    if (::GetTickCount() - start >= kPrintWaitLimit) return false;
    while (::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessage(&message);
    }
    RunIdlePass();
    if (IsBusy()) ::Sleep(10);
  }
  return true;
}

bool KcNavView::PreparePrintLayout(CPrintInfo* pInfo, KcPageSetup* pPageSetup, bool bSelectionOnly) {
  KcPrintArea::ClearCanvasMaps(m_pCanvas);
  KcPrintArea area(m_pCanvas, pPageSetup);
  CString viewpointName;
  if (100.0 / m_elevation != 1.0) {
    SetPrintElevation(m_elevation);
    auto* pViewpoint = new KcViewpoint(kPrintViewpointName, false);
    double x = 0, y = 0;
    GetCenterInches(x, y);
    pViewpoint->SetLocation(x, y);
    pViewpoint->SetElevation(m_elevation);
    m_viewpoints.AddTail(pViewpoint);
    pViewpoint->Release();
    viewpointName = kPrintViewpointName;
    ZoomAtPoint(CPoint(1, 1), m_elevation / 100.0);
  }
  // The layout is made for the default printer's paper, whatever printer
  // the job goes to.
  CPrintDialog defaults(FALSE);
  if (!defaults.GetDefaults()) return false;
  struct Release {
    CPrintDialog& dialog;
    ~Release() {
      if (dialog.m_pd.hDC != nullptr) ::DeleteDC(dialog.m_pd.hDC);
      ::GlobalFree(dialog.m_pd.hDevMode);
      ::GlobalFree(dialog.m_pd.hDevNames);
    }
  } release{defaults};
  if (!area.Initialize(&defaults, bSelectionOnly)) return false;
  area.SetInsertObjectBreaks(pPageSetup->GetObjectRelocation() ? KcPrintArea::AxisBoth : KcPrintArea::AxisNone,
                             pPageSetup->GetTableBreak());
  if (!area.Paginate()) return false;
  const int pages = area.GetNumPagesWide() * area.GetNumPagesHigh();
  if (pages <= 0) return false;
  auto* pRecord = new KcCanvasPrintInfo(
      area.GetPrintAreaWorldDim(), area.GetPrintAreaInchDim(), area.GetPageWidthWorld(), area.GetPageHeightWorld(),
      area.GetPageWidthInches(), area.GetPageHeightInches(), area.GetPageWidthScreen(), area.GetPageHeightScreen(),
      area.GetNumPagesWide(), area.GetNumPagesHigh(), pPageSetup->GetMarginRect(KcDimension::twips), viewpointName,
      m_pCanvas->get_x_transform(), m_pCanvas->get_y_transform());
  pInfo->SetMinPage(1);
  pInfo->SetMaxPage(static_cast<UINT>(pages));
  pInfo->m_pPD->m_pd.nFromPage = 1;
  pInfo->m_pPD->m_pd.nToPage = static_cast<WORD>(pages);
  pInfo->m_lpUserData = pRecord;
  return true;
}

void KcNavView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) { KcTabbedView::OnBeginPrinting(pDC, pInfo); }

void KcNavView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {
  RestoreAfterPrinting(pDC, pInfo);
  KcTabbedView::OnEndPrinting(pDC, pInfo);
}

void KcNavView::RestoreAfterPrinting(CDC*, CPrintInfo* pInfo) {
  SetPrintElevation(0);
  if (m_pCanvas != nullptr) {
    KcOffsetsMap* pMoved = m_pCanvas->GetOffsetsMap();
    for (POSITION pos = pMoved->GetStartPosition(); pos != nullptr;) {
      KcGraphicObj* pObject = nullptr;
      KcWPoint* pOffset = nullptr;
      pMoved->GetNextAssoc(pos, pObject, pOffset);
      if (pObject == nullptr || pOffset == nullptr) continue;
      if (auto* pTable = dynamic_cast<KcTableObj*>(pObject)) {
        const KcWPoint back(-pOffset->x, 0);
        pTable->Move(&back);
        pTable->LayoutTable(true, nullptr, nullptr);
      } else {
        const KcWPoint back(-pOffset->x, -pOffset->y);
        pObject->Move(&back);
      }
    }
    KcPrintArea::ClearCanvasMaps(m_pCanvas);
  }
  auto* pRecord = pInfo != nullptr ? static_cast<KcCanvasPrintInfo*>(pInfo->m_lpUserData) : nullptr;
  CString name = pRecord != nullptr ? pRecord->GetViewPointName() : CString();
  if (pRecord == nullptr && pInfo != nullptr) name = kPrintViewpointName;
  if (!name.IsEmpty()) {
    for (POSITION pos = m_viewpoints.GetHeadPosition(); pos != nullptr;) {
      const POSITION at = pos;
      KcViewpoint* pViewpoint = m_viewpoints.GetNext(pos);
      if (pViewpoint->GetName().CompareNoCase(name) != 0) continue;
      ApplyViewpoint(*pViewpoint);
      m_viewpoints.RemoveAt(at);
      pViewpoint->Release();
      Invalidate();
      break;
    }
  }
  if (pInfo != nullptr) {
    delete pRecord;
    pInfo->m_lpUserData = nullptr;
  }
}
