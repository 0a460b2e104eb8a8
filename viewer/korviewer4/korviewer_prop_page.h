// KcKorViewerPropPage: the viewer control's one property page ("General",
// dialog 200): the navigation tool bar, the scene tabs, how errors are
// reported and the world's file name, with a button that picks a ".kor"
// file.
#pragma once

#include "platform/afx/ole/ole_object_factory.h"
#include "platform/afx/ole/property_page.h"

class KcKorViewerPropPage : public COlePropertyPage {
  DECLARE_DYNCREATE(KcKorViewerPropPage)
 public:
  // The page's factory registers the page class (type name string 2).
  class KcKorViewerPropPageFactory : public COleObjectFactory {
   public:
    KcKorViewerPropPageFactory(REFCLSID clsid, CRuntimeClass* pRuntimeClass, BOOL bMultiInstance,
                               LPCTSTR lpszProgID)
        : COleObjectFactory(clsid, pRuntimeClass, bMultiInstance, lpszProgID) {}
    BOOL UpdateRegistry(BOOL bRegister) override;
  };
  static KcKorViewerPropPageFactory factory;

  KcKorViewerPropPage();

  int m_nShowToolBar = BST_CHECKED;
  int m_nShowSceneTabs = BST_CHECKED;
  int m_nReportErrors = BST_CHECKED;
  CString m_strWorldName;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnBrowse();

  DECLARE_MESSAGE_MAP()
};
