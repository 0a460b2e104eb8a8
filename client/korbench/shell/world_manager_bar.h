// The world manager bar (control id 36882): a tabbed docking bar with two
// pages, the world tree of the open worlds (page 0, "Worlds") and the
// catalogue tree of the open workbooks (page 1, "Workbooks"). Project
// broadcasts reach both pages through OnUpdate; the bar takes part in the
// main frame's active-bar bookkeeping, and Tab moves the focus between the
// tab strip and the page shown.
//
// The workbook page is the studio's workbook tree, which the application
// owns; the bar makes its window.
#pragma once

#include <memory>

#include "dockui/tabbed_dialog_bar.h"
#include "platform/afx/controls/list_controls.h"
#include "platform/afx/image_list.h"

class CView;
class KcWorldTree;

class KcWorldManagerBar : public KcTabbedDialogBar {
  DECLARE_DYNAMIC(KcWorldManagerBar)
 public:
  static constexpr UINT kWorkbookPageId = 17132;
  static constexpr UINT kContextHelpId = 17104;

  KcWorldManagerBar();
  ~KcWorldManagerBar() override;

  UINT GetTitleStringID() override;
  // Makes both trees as pages (children of the tab control), their images
  // 105 and 17129, shows the world page.
  bool OnInitPages() override;

  void ShowWorldPage();
  void ShowWorkbookPage();
  bool IsWorkbookPageShown();
  // The world tree's selected world when the world page shows, else null.
  CDocument* GetActiveDocument();
  // A project document's change hint, to both pages.
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);

  KcWorldTree* GetWorldTree() const { return m_worldTree.get(); }
  CTreeCtrl* GetWorkbookTree() const;

  // With the workbook page shown, commands go to the workbook tree first.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  BOOL PreTranslateMessage(MSG* pMsg) override;
  int OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

 protected:
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnDestroy();
  afx_msg void OnParentNotify(UINT message, LPARAM lParam);
  afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  std::unique_ptr<KcWorldTree> m_worldTree;
  CImageList m_images;
};
