/*
 * Keeps a wizard's steps in a list of its own and works out a page's step number and buttons from
 * its place there. A page reaches the wizard through its parent window. When the user leaves a
 * page, the page's own CanNextStep or CanBackStep is asked first, then the wizard's hook, and the
 * base class last; a refusal at either stage keeps the page.
 */
#include "winext/controls/dyn_wizard.h"

#include "platform/gdi/gdi.h"

IMPLEMENT_DYNAMIC(KcDynWizardDlg, CPropertySheet)
IMPLEMENT_DYNAMIC(KcDynWizardPpg, CPropertyPage)

// ---------------------------------------------------------------- wizard

KcDynWizardDlg::KcDynWizardDlg(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage), m_pPages(new TPtrList<KcDynWizardPpg>(10)) {}

KcDynWizardDlg::~KcDynWizardDlg() {
  // A sheet still open goes first, with the pages' windows, so that taking
  // a page out never makes the sheet show another (perhaps deleted) page.
  if (m_hWnd != nullptr) DestroyWindow();
  for (POSITION pos = m_pPages->GetHeadPosition(); pos != nullptr;) {
    KcDynWizardPpg* pPage = m_pPages->GetNext(pos);
    if (pPage == nullptr) continue;
    // The list may hold a page that is not in the sheet; its index is negative and it is only
    // deleted.
    if (GetPageIndex(pPage) >= 0) RemovePage(pPage);
    delete pPage;
  }
  m_pPages->RemoveAll();
  delete m_pPages;
}

KcDynWizardPpg* KcDynWizardDlg::GetPage(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetStepCount()) return nullptr;
  return m_pPages->GetAt(m_pPages->FindIndex(nIndex));
}

int KcDynWizardDlg::GetStepNumber(const KcDynWizardPpg* pPage) const {
  if (pPage == nullptr) return -1;
  // Pages are matched by identity: pages without a window yet all share a
  // null handle and must not stand for one another.
  int nIndex = 0;
  for (POSITION pos = m_pPages->GetHeadPosition(); pos != nullptr; ++nIndex) {
    if (m_pPages->GetNext(pos) == pPage) return nIndex;
  }
  return -1;
}

int KcDynWizardDlg::GetStepCount() const { return static_cast<int>(m_pPages->GetCount()); }

bool KcDynWizardDlg::PrepareNextPage(KcDynWizardPpg* /*pPage*/) { return true; }

bool KcDynWizardDlg::PreparePreviousPage(KcDynWizardPpg* /*pPage*/) { return true; }

// ------------------------------------------------------------------ page

KcDynWizardPpg::KcDynWizardPpg(UINT nIDTemplate, UINT nIDCaption) : CPropertyPage(nIDTemplate, nIDCaption) {}

KcDynWizardPpg::~KcDynWizardPpg() {
  // Still set when the picture was never handed to the control, so the page has to free it.
  if (m_hBitmap != nullptr) ::DeleteObject(m_hBitmap);
}

void KcDynWizardPpg::DoDataExchange(CDataExchange* /*pDX*/) {}

void KcDynWizardPpg::SetCaption(const CString& strCaption) {
  m_strCaption = strCaption;
  // The sheet's structure holds a bare pointer, so the text is kept in m_strCaption for as long as
  // the page lives.
  m_psp.pszTitle = m_strCaption;
  m_psp.dwFlags |= PSP_USETITLE;
}

void KcDynWizardPpg::SetBitmap(HBITMAP hBitmap) {
  // Giving the same bitmap again must not delete it.
  if (m_hBitmap != nullptr && m_hBitmap != hBitmap) ::DeleteObject(m_hBitmap);
  m_hBitmap = hBitmap;
}

KcDynWizardDlg* KcDynWizardPpg::GetWizardDlg() const {
  return DYNAMIC_DOWNCAST(KcDynWizardDlg, GetParent());
}

BOOL KcDynWizardPpg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (HWND hControl = ::GetDlgItem(m_hWnd, IDC_WIZARD_BITMAP)) {
    m_bitmapCtrl.SubclassWindow(hControl);
    // A shared picture wins over the page's own bitmap, which then stays with the page until its
    // destructor.
    if (m_sharedPicture != nullptr) {
      m_bitmapCtrl.ShowImageList(m_sharedPicture);
    } else if (m_hBitmap != nullptr) {
      m_bitmapCtrl.SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_hBitmap));
      m_hBitmap = nullptr;  // the control deleted it after taking its picture
    }
  }
  return TRUE;
}

BOOL KcDynWizardPpg::OnSetActive() {
  // The buttons are shown without asking CanNextStep; OnWizardNext and OnWizardFinish still ask it
  // when pressed.
  UpdateStepButtons(false);
  return CPropertyPage::OnSetActive();
}

void KcDynWizardPpg::UpdateStepButtons(bool bCheckPage) {
  KcDynWizardDlg* pWizard = GetWizardDlg();
  if (pWizard == nullptr) return;
  const int nStep = pWizard->GetStepNumber(this);
  const int nCount = pWizard->GetStepCount();
  const bool bComplete = !bCheckPage || CanNextStep();
  // With three pages, step 0 gets Next alone, step 1 Back and Next, step 2 Back and Finish. An
  // incomplete last step shows Finish disabled.
  DWORD dwFlags = nStep != 0 ? PSWIZB_BACK : 0;
  if (nStep + 1 < nCount)
    dwFlags |= bComplete ? PSWIZB_NEXT : 0;
  else
    dwFlags |= bComplete ? PSWIZB_FINISH : PSWIZB_DISABLEDFINISH;
  // Posted, so that it takes effect after the page change now in progress.
  pWizard->PostMessage(PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(dwFlags));
}

bool KcDynWizardPpg::CanBackStep() { return true; }

LRESULT KcDynWizardPpg::OnWizardNext() {
  KcDynWizardDlg* pWizard = GetWizardDlg();
  // The hook may insert or remove pages, so it runs only once the page itself is complete.
  if (!CanNextStep() || pWizard == nullptr || !pWizard->PrepareNextPage(this)) return -1;
  return CPropertyPage::OnWizardNext();
}

BOOL KcDynWizardPpg::OnWizardFinish() {
  KcDynWizardDlg* pWizard = GetWizardDlg();
  if (!CanNextStep() || pWizard == nullptr || !pWizard->PrepareNextPage(this)) return FALSE;
  return CPropertyPage::OnWizardFinish();
}

LRESULT KcDynWizardPpg::OnWizardBack() {
  KcDynWizardDlg* pWizard = GetWizardDlg();
  if (!CanBackStep() || pWizard == nullptr || !pWizard->PreparePreviousPage(this)) return -1;
  return CPropertyPage::OnWizardBack();
}
