/*
 * Shows four of the viewer control's properties on a page and carries them to and from the control
 * by name. DoDataExchange moves the values both ways through the page's members, and the browse
 * button only fills in the world name field, so a picked file reaches the control with the next
 * exchange.
 */
#include "viewer/korviewer4/korviewer_prop_page.h"

#include "platform/afx/dialogs/file_dialog.h"
#include "platform/afx/ole/ole_control.h"
#include "resources/sharedres/viewer.h"
#include "viewer/korviewer4/korviewer_app.h"
#include "viewer/korviewer4/korviewer_ids.h"

IMPLEMENT_DYNCREATE(KcKorViewerPropPage, COlePropertyPage)

KcKorViewerPropPage::KcKorViewerPropPageFactory KcKorViewerPropPage::factory(
    CLSID_KorViewerPropPage, RUNTIME_CLASS(KcKorViewerPropPage), FALSE, KORVIEWER_PROPPAGE_PROGID);

BEGIN_MESSAGE_MAP(KcKorViewerPropPage, COlePropertyPage)
  ON_BN_CLICKED(IDC_PPG_BROWSE, OnBrowse)
END_MESSAGE_MAP()

BOOL KcKorViewerPropPage::KcKorViewerPropPageFactory::UpdateRegistry(BOOL bRegister) {
  if (!bRegister) return AfxOleUnregisterClass(m_clsid, nullptr);
  const KcViewerResourceScope resources;
  return AfxOleRegisterPropertyPageClass(KcKorViewerApp::GetViewerApp()->m_hInstance, m_clsid, IDS_KORVIEWER_PPG,
                                         afxRegApartmentThreading);
}

KcKorViewerPropPage::KcKorViewerPropPage() : COlePropertyPage(IDD_PROPPAGE_KORVIEWER, IDS_KORVIEWER_PPG_CAPTION) {
  m_strPageName = LoadViewerString(IDS_KORVIEWER_PPG_CAPTION);
}

// Each DDP call must stand before its DDX partner: on loading, it fetches the property into the
// member that DDX then shows. On saving, DDP_PostProcessing writes the properties after the
// controls have been read, so it must stay last.
void KcKorViewerPropPage::DoDataExchange(CDataExchange* pDX) {
  DDP_Check(pDX, IDC_PPG_SHOW_TOOLBAR, m_nShowToolBar, "ShowToolBar");
  DDX_Check(pDX, IDC_PPG_SHOW_TOOLBAR, m_nShowToolBar);
  DDP_Check(pDX, IDC_PPG_SHOW_SCENE_TABS, m_nShowSceneTabs, "ShowSceneTabs");
  DDX_Check(pDX, IDC_PPG_SHOW_SCENE_TABS, m_nShowSceneTabs);
  DDP_Check(pDX, IDC_PPG_REPORT_ERRORS, m_nReportErrors, "ReportErrors");
  DDX_Check(pDX, IDC_PPG_REPORT_ERRORS, m_nReportErrors);
  DDP_Text(pDX, IDC_PPG_WORLD_NAME, m_strWorldName, "WorldName");
  DDX_Text(pDX, IDC_PPG_WORLD_NAME, m_strWorldName);
  DDP_PostProcessing(pDX);
}

void KcKorViewerPropPage::OnBrowse() {
  CString current;
  GetDlgItem(IDC_PPG_WORLD_NAME)->GetWindowText(current);
  CFileDialog dialog(TRUE, KORVIEWER_FILE_EXTENSION, current, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     LoadViewerString(IDS_KORVIEWER_FILE_FILTER), this);
  // Cancelling leaves the field and the modified state unchanged.
  if (dialog.DoModal() != IDOK) return;
  GetDlgItem(IDC_PPG_WORLD_NAME)->SetWindowText(dialog.GetPathName());
  // Marks the page as changed so that the picked path can be applied.
  SetModifiedFlag(TRUE);
}
