/*
 * Brings the controls' states up to date on each turn of the modal loop, before the base class
 * answers.
 */
#include "winext/controls/dialog_base.h"

IMPLEMENT_DYNAMIC(KcDialog, CDialog)

KcDialog::KcDialog(int nIDTemplate, CWnd* pParentWnd)
    : CDialog(static_cast<UINT>(nIDTemplate), pParentWnd) {}

KcDialog::~KcDialog() = default;

void KcDialog::DoDataExchange(CDataExchange* /*pDX*/) {}

BOOL KcDialog::ContinueModal() {
  UpdateDialogControls(this, m_bDisableIfNoHandler);
  return CDialog::ContinueModal();
}
