// KcWorldFrame: the editor window of a whole world: its client is a switcher
// of two pages behind two mode buttons (47038 the world's navigation
// structure, 47039 its pseudo code; texts of 17963, images of bitmap
// 17330), and its caption is "World : " and the world's title. Its mode: 1
// structure, 2 pseudo code.
//
// The pages: the structure view 0xE900, which charts the world's
// navigation structure, and the code view 0xE901, which shows the world's
// pseudo code.
#pragma once

#include "client/korbench/shell/child_frame.h"
#include "winext/views/splitter_scroll_bar.h"
#include "winext/views/splitter_scroll_wnd.h"

class KcWorldSwitcherScrollBar : public KcSwitcherScrollBar {
  DECLARE_DYNCREATE(KcWorldSwitcherScrollBar)
 protected:
  bool OnInitializeModeButtons(KcModeButtons* pButtons) override;
};

class KcWorldSwitcherWnd : public KcSwitcherScrollWnd {
  DECLARE_DYNAMIC(KcWorldSwitcherWnd)
 public:
  CRuntimeClass* GetSplitterScrollBarClass() override;
};

class KcWorldFrame : public KcChildFrame {
  DECLARE_DYNCREATE(KcWorldFrame)
 public:
  enum KeMode : int { StructureMode = 1, PseudoCodeMode = 2 };

  int GetTaskBarImage() const override { return 2; }
  void OnUpdateFrameTitle(BOOL bAddToTitle) override;
  void OnUpdateFrameMenu(bool bActivate) override;
  KcPersistentStateEx* CreatePersistentState(CDocument* document) override;
  // The frame's document: the one it was made for.
  CDocument* GetActiveDocument() override;
  // The mode's page shown; true.
  bool SetMode(int mode);
  int GetMode() const { return m_mode; }
  // The code view page (null before the frame's client exists).
  CView* GetCodePage() const { return m_codePage; }
  // The structure view page (null before the frame's client exists).
  CView* GetStructurePage() const { return m_structurePage; }
  // The state's view number is the mode.
  bool SetViewMode(int mode) { return SetMode(mode); }

 protected:
  BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
  afx_msg void OnDestroy();
  afx_msg BOOL OnChooseMode(UINT nID);
  afx_msg void OnUpdateChooseMode(CCmdUI* pCmdUI);
  afx_msg void OnToggleMode();
  afx_msg void OnNewWindow();
  DECLARE_MESSAGE_MAP()

 private:
  // The page of the mode (structure 0xE900, pseudo code 0xE901), or null.
  CView* GetModePage(int mode);
  KcWorldSwitcherWnd m_switcher;
  CView* m_structurePage = nullptr;
  CView* m_codePage = nullptr;
  CDocument* m_document = nullptr;
  int m_mode = StructureMode;
};
