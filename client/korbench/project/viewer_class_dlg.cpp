/*
 * Runs the dialog that names one viewer class. The constructor copies the class's name into
 * m_name, and the data exchange moves it to and from the edit box. On OK the exchange also runs
 * the project's name check, and the class is renamed only once that passes. The dialog holds
 * references on both classes from construction to destruction.
 */
#include "client/korbench/project/viewer_class_dlg.h"

#include "axl/world/viewer_class.h"
#include "client/korbench/project/project_doc.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/dialog.h"
#include "platform/gdi/gdi.h"
#include "resources/korbenchres/resource.h"

BEGIN_MESSAGE_MAP(KcViewerClassDlg, KcDialog)
ON_UPDATE_COMMAND_UI(IDOK, OnUpdateOK)
END_MESSAGE_MAP()

KcViewerClassDlg::KcViewerClassDlg(CWnd* parent, KcProjectDoc* document, KcViewerClass* viewerClass,
                                   KcViewerClass* parentClass, bool insert)
    : KcDialog(IDD_VIEWER_CLASS, parent),
      m_name(viewerClass->GetName()),
      m_document(document),
      m_class(viewerClass),
      m_parentClass(parentClass),
      m_insert(insert) {
  m_class->AddRef();
  if (m_parentClass != nullptr) m_parentClass->AddRef();
  if (insert) m_insertCaption.LoadString(IDS_CMD_INSERT_VIEWER_CLASS);
}

KcViewerClassDlg::~KcViewerClassDlg() {
  m_class->Release();
  if (m_parentClass != nullptr) m_parentClass->Release();
}

BOOL KcViewerClassDlg::OnInitDialog() {
  KcDialog::OnInitDialog();
  if (KcUtils::IsAppBiDiEnabled()) ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  CWnd* edit = GetDlgItem(IDC_VIEWER_CLASS_NAME);
  if (edit != nullptr) {
    CFont* font = KcUtils::GetDefaultUIFont();
    edit->SetFont(font != nullptr ? font : CFont::FromHandle(static_cast<HFONT>(::GetStockObject(SYSTEM_FONT))));
    if (m_class->IsBuiltIn()) edit->EnableWindow(FALSE);
  }
  if (!m_insertCaption.IsEmpty()) SetWindowText(m_insertCaption);
  // FALSE tells the dialog manager not to set the default focus itself.
  return FALSE;
}

void KcViewerClassDlg::OnUpdateOK(CCmdUI* pCmdUI) {
  CString text;
  if (CWnd* edit = GetDlgItem(IDC_VIEWER_CLASS_NAME)) edit->GetWindowText(text);
  // Only this local copy is trimmed; m_name later receives the text as typed.
  text.TrimRight();
  pCmdUI->Enable(!text.IsEmpty());
}

void KcViewerClassDlg::DoDataExchange(CDataExchange* pDX) {
  KcDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_VIEWER_CLASS_NAME, m_name);
  // Validate reads m_name, so it must follow DDX_Text. Fail throws, which makes UpdateData in OnOK
  // return FALSE.
  if (pDX->m_bSaveAndValidate && !Validate()) pDX->Fail();
}

bool KcViewerClassDlg::Validate() {
  if (m_document->CheckViewerClassName(m_class, m_name, m_parentClass, true)) return true;
  if (CWnd* edit = GetDlgItem(IDC_VIEWER_CLASS_NAME)) {
    edit->SendMessage(EM_SETSEL, 0, -1);
    edit->SendMessage(EM_SCROLLCARET, 0, 0);
    edit->SetFocus();
  }
  return false;
}

void KcViewerClassDlg::OnOK() {
  // Nothing has touched the class yet, so a refused name leaves it unchanged and the dialog open.
  if (!UpdateData(TRUE)) return;
  m_class->SetName(m_name);
  EndDialog(IDOK);
}
