/*
 * Carries the resource name between the edit box and the caller's string; when saving, a refused
 * name throws out of the exchange, so what the caller does after this call needs no check of its
 * own.
 */
#include "client/korbench/graphwizard/colour_resource_name.h"

#include "client/korbench/project/project_doc.h"
#include "resources/korbenchres/resource.h"

void DDX_ColorResourceName(CDataExchange* pDX, CWnd* dialog, KcProjectDoc* document, KcExecRes* resource,
                            CString& name) {
  DDX_Text(pDX, IDC_COLOR_RES_NAME, name);
  if (!pDX->m_bSaveAndValidate) return;
  if (document == nullptr || !document->CheckExecResName(resource, name, true)) {
    ::SendDlgItemMessage(dialog->GetSafeHwnd(), IDC_COLOR_RES_NAME, EM_SETSEL, 0, -1);
    pDX->Fail();
  }
}
