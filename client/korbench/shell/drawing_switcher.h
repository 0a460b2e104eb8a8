// The drawing switcher: the client of a scene frame, a switcher window whose
// strip holds the two mode buttons (47036 design mode, 47037 run mode,
// texts of 17953, images of bitmap 17121) and whose pages are the scene
// design window (0xE900: the design view over its level tabs, and the
// data-template row) and the run-time view (59649). The frame handles the
// two commands.
#pragma once

#include "client/korbench/design/scene_design_wnd.h"
#include "winext/views/splitter_scroll_bar.h"
#include "winext/views/splitter_scroll_wnd.h"

class KcDesignView;
class KcDesignViewContainer;
class KcRuntimeView;

class KcDrawingSwitcherScrollBar : public KcSwitcherScrollBar {
  DECLARE_DYNCREATE(KcDrawingSwitcherScrollBar)
 protected:
  bool OnInitializeModeButtons(KcModeButtons* pButtons) override;
};

class KcDrawingSwitcherWnd : public KcSwitcherScrollWnd {
  DECLARE_DYNAMIC(KcDrawingSwitcherWnd)
 public:
  static constexpr UINT kRuntimePageId = 59649;

  KcDrawingSwitcherWnd();

  // The window (child, visible, clip children, both scroll bars) and its
  // two pages; false when a page cannot be made.
  bool Create(CWnd* pParent, UINT nID, CCreateContext* pContext);
  CRuntimeClass* GetSplitterScrollBarClass() override;

  // The horizontal bar only, the scene design window as the page.
  void ShowDesignMode();
  // Both bars, the run-time view as the page.
  void ShowRunMode();
  KcDesignView* GetDesignView() const { return m_sceneDesign.GetDesignView(); }
  KcDesignViewContainer* GetDesignViewContainer() const { return m_sceneDesign.GetSceneEditor(); }
  // The data-template window's view (null before it is made).
  KcDesignView* GetTemplateView() const { return m_sceneDesign.GetDataTemplateView(); }
  KcSceneDesignWnd& GetSceneDesignWnd() { return m_sceneDesign; }
  KcRuntimeView* GetRuntimeView() const { return m_runtimeView; }

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

 private:
  KcSceneDesignWnd m_sceneDesign;
  KcRuntimeView* m_runtimeView = nullptr;
};
