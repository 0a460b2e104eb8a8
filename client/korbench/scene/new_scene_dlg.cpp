/*
 * Asks for a scene name and accepts it only when the trimmed text is not empty and the document,
 * if there is one, finds no scene by that name; a refusal shows a message and keeps the dialog
 * open.
 */
#include "client/korbench/scene/new_scene_dlg.h"

#include "client/korbench/project/project_doc.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/app/app_services.h"
#include "platform/afx/controls/standard_controls.h"
#include "resources/korbenchres/resource.h"

KcNewSceneDlg::KcNewSceneDlg(KcProjectDoc* document, CWnd* parent)
    : CDialog(IDD_NEW_SCENE, parent), m_document(document) {}

BOOL KcNewSceneDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CWnd* edit = GetDlgItem(kNameEdit)) {
    edit->SetFont(KcUtils::GetDefaultUIFont());
    edit->SetWindowText(m_name);
  }
  return TRUE;
}

void KcNewSceneDlg::Refuse(const CString& message) {
  KcUtils::KorMessageBox(this, message, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
  if (auto* edit = static_cast<CEdit*>(GetDlgItem(kNameEdit))) {
    edit->SetFont(KcUtils::GetDefaultUIFont());
    edit->SetFocus();
    // Selects the whole text, so typing replaces the refused name.
    edit->SetSel(0, -1);
  }
}

void KcNewSceneDlg::OnOK() {
  CString name;
  if (CWnd* edit = GetDlgItem(kNameEdit)) edit->GetWindowText(name);
  name.Trim();
  if (name.IsEmpty()) {
    CString text;
    text.LoadString(IDS_SUPPLY_A_VALUE);
    Refuse(text);
    return;
  }
  // Without a document the name is not checked for duplicates.
  if (m_document != nullptr && m_document->FindDrawing(name, false) != nullptr) {
    CString kind;
    kind.LoadString(IDS_SCENE_KIND);
    CString text;
    AfxFormatString2(text, IDS_ELEMENT_NAME_EXISTS, kind, name);
    Refuse(text);
    return;
  }
  // Stored only after both checks, so a refused entry leaves m_name as it was.
  m_name = name;
  EndDialog(IDOK);
}
