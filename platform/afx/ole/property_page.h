// COlePropertyPage: a page that edits the properties of the controls it is
// given, shown by a property frame (OleCreatePropertyFrame) as a child
// window of the frame. Its template is a child dialog; its DoDataExchange
// pairs each control of the page with a property of the objects:
//
//   void CThingPropPage::DoDataExchange(CDataExchange* pDX) {
//     DDP_Check(pDX, IDC_SHOW_FRAME, m_bShowFrame, "ShowFrame");
//     DDX_Check(pDX, IDC_SHOW_FRAME, m_bShowFrame);
//     DDP_Text(pDX, IDC_CAPTION, m_strCaption, "Caption");
//     DDX_Text(pDX, IDC_CAPTION, m_strCaption);
//     DDP_PostProcessing(pDX);
//   }
//
// When the page starts, each DDP_ call reads the property of the first
// object into the member (then DDX_ shows it); when the frame applies the
// page, DDX_ reads the controls and DDP_PostProcessing writes each property
// to every object, through the objects' IDispatch (by name).
#pragma once

#include <vector>

#include "platform/afx/dialog.h"
#include "platform/afx/ole/interface_maps.h"
#include "platform/ole/property_frame.h"

class COlePropertyPage : public CDialog {
  DECLARE_DYNAMIC(COlePropertyPage)
 public:
  // The page of dialog template idDlg, titled with string idCaption.
  COlePropertyPage(UINT idDlg, UINT idCaption);
  ~COlePropertyPage() override;

  // The objects the page edits (their IDispatch, without references).
  LPDISPATCH* GetObjectArray(ULONG* pnObjects);
  void SetModifiedFlag(BOOL bModified = TRUE);
  BOOL IsModified() const { return m_bDirty; }
  const CString& GetPageName() const { return m_strPageName; }

  // For DDP_ and DDP_PostProcessing.
  void RecordProperty(LPCTSTR pszPropName, VARTYPE vt, void* pvMember);
  void WriteRecordedProperties();
  BOOL ReadProperty(LPCTSTR pszPropName, VARTYPE vt, void* pvMember);

 protected:
  BOOL OnInitDialog() override;
  // A control of the page changed: the page is dirty.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnFinalRelease() override;
  void PostNcDestroy() override;

  CString m_strPageName;

  DECLARE_INTERFACE_MAP()

  BEGIN_INTERFACE_PART(PropertyPage, IPropertyPage)
    HRESULT SetPageSite(IPropertyPageSite* pPageSite) override;
    HRESULT Activate(HWND hWndParent, LPCRECT pRect, BOOL bModal) override;
    HRESULT Deactivate() override;
    HRESULT GetPageInfo(PROPPAGEINFO* pPageInfo) override;
    HRESULT SetObjects(ULONG cObjects, IUnknown** ppUnk) override;
    HRESULT Show(UINT nCmdShow) override;
    HRESULT Move(LPCRECT pRect) override;
    HRESULT IsPageDirty() override;
    HRESULT Apply() override;
    HRESULT Help(LPCOLESTR pszHelpDir) override;
    HRESULT TranslateAccelerator(MSG* pMsg) override;
  END_INTERFACE_PART(PropertyPage)

 private:
  struct RecordedProperty {
    CString name;
    VARTYPE vt;
    void* member;
  };
  void ReleaseObjects();

  UINT m_idDlg;
  IPropertyPageSite* m_pPageSite = nullptr;
  std::vector<LPDISPATCH> m_objects;
  std::vector<RecordedProperty> m_recorded;
  BOOL m_bDirty = FALSE;
  BOOL m_bInitializing = FALSE;
};

// A check box and a BOOL property; a text box and a text property.
void DDP_Check(CDataExchange* pDX, int nIDC, int& member, LPCTSTR pszPropName);
void DDP_Text(CDataExchange* pDX, int nIDC, CString& member, LPCTSTR pszPropName);
// Writes the properties the DDP_ calls recorded (saving only).
void DDP_PostProcessing(CDataExchange* pDX);
