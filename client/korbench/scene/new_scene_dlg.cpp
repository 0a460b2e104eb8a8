#include "client/korbench/scene/new_scene_dlg.h"

#include "resources/korbenchres/resource.h"

KcNewSceneDlg::KcNewSceneDlg(KcProjectDoc* document, CWnd* parent)
    : CDialog(IDD_NEW_SCENE, parent), m_document(document) {}

void KcNewSceneDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_ITEM_NAME, m_name);
}
