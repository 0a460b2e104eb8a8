// KcDynWizardDlg and KcDynWizardPpg: a wizard whose pages a derived wizard
// inserts and removes while it runs, and the page of such a wizard.
//
// The wizard keeps its own page list, whose order is the order of the steps;
// a page's buttons come from its place in that list. Before the sheet leaves
// a page, the wizard's PrepareNextPage or PreparePreviousPage hook runs: that
// is where a derived wizard inserts or removes the pages that follow,
// keeping the sheet's page order the same as the list's. The wizard owns the
// pages of its list and deletes them (shown or not) when it goes.
#pragma once

#include "datapak/ptr_list.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/dialogs/property_sheet.h"
#include "winext/views/adornments.h"

class KcDynWizardPpg;

// The side picture's control on a page's template.
constexpr int IDC_WIZARD_BITMAP = 2043;

class KcDynWizardDlg : public CPropertySheet {
  DECLARE_DYNAMIC(KcDynWizardDlg)
 public:
  // The sheet does not become a wizard here: a derived wizard's constructor
  // calls SetWizardMode itself.
  KcDynWizardDlg(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  ~KcDynWizardDlg() override;

  // The page at that step, or null outside 0 .. GetStepCount() - 1.
  KcDynWizardPpg* GetPage(int nIndex) const;
  // The step of the page (the first entry of the list that is that page),
  // -1 for null or a page not in the list.
  int GetStepNumber(const KcDynWizardPpg* pPage) const;
  int GetStepCount() const;

  // The page being left asks before Next (and Finish) and before Back; a
  // derived wizard adjusts the pages that follow here. False keeps the page.
  virtual bool PrepareNextPage(KcDynWizardPpg* pPage);
  virtual bool PreparePreviousPage(KcDynWizardPpg* pPage);

 protected:
  TPtrList<KcDynWizardPpg>* m_pPages;
};

class KcDynWizardPpg : public CPropertyPage {
  DECLARE_DYNAMIC(KcDynWizardPpg)
 public:
  // nIDCaption 0 keeps the template's caption.
  explicit KcDynWizardPpg(UINT nIDTemplate, UINT nIDCaption = 0);
  ~KcDynWizardPpg() override;

  // The text replaces the template's caption; call before the page joins
  // the sheet.
  void SetCaption(const CString& strCaption);
  // The page's side picture; the page owns the bitmap from now on. Call
  // before the page's window is made.
  void SetBitmap(HBITMAP hBitmap);
  // The page's side picture as a masked list (KcTransparentBitmap::
  // MakeMaskedList) that the caller keeps for as long as the page lives, so
  // that pages sharing a picture do not each decode and mask it. Call before
  // the page's window is made.
  void SetSharedPicture(HIMAGELIST picture) { m_sharedPicture = picture; }
  // The list the side picture's control shows, or null.
  HIMAGELIST GetPictureList() const { return m_bitmapCtrl.GetImageList(); }
  KcDynWizardDlg* GetWizardDlg() const;

  // Posts the wizard's buttons for this page's place in the list; with
  // bCheckPage, Next or Finish is off while CanNextStep says no.
  virtual void UpdateStepButtons(bool bCheckPage);
  virtual bool CanNextStep() = 0;
  virtual bool CanBackStep();

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;
  BOOL OnWizardFinish() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

  CString m_strCaption;
  HBITMAP m_hBitmap = nullptr;
  HIMAGELIST m_sharedPicture = nullptr;
  // The picture's control, with magenta shown as the dialog's face. It takes
  // the bitmap over when given it, so the page then no longer holds it.
  KcTransparentBitmap m_bitmapCtrl;
};
