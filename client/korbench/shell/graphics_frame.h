// KcGraphicsFrame: the editor window of one scene. Its client is the drawing
// switcher (design view and run-time view behind two mode buttons), with
// the variables bar docked at its top. It observes its scene (and closes
// when the scene leaves its world), shows one level of it, switches between
// design mode (0) and run mode (1) with the main frame's bar layout of each
// mode ("MainFrameBars", "MainFrameBarsRT"), and its caption is "Scene : "
// and the scene's title. A new frame starts in design mode.
#pragma once

#include "client/korbench/scene/drawing.h"
#include "client/korbench/shell/child_frame.h"
#include "client/korbench/shell/drawing_switcher.h"

class KcDesignView;
class KcDesignViewContainer;
class KcDrawingLevel;
class KcDrawingNode;
class KcParameterBar;
class KcPropertyBag;
class KcRuntimeView;

class KcGraphicsFrame : public KcChildFrame, public KcDrawingObserver {
  DECLARE_DYNCREATE(KcGraphicsFrame)
 public:
  enum KeMode : int { NoMode = -1, DesignMode = 0, RunMode = 1 };

  KcGraphicsFrame();
  ~KcGraphicsFrame() override;

  int GetTaskBarImage() const override { return 0; }
  void OnUpdateFrameTitle(BOOL bAddToTitle) override;
  void OnUpdateFrameMenu(bool bActivate) override;
  KcPersistentStateEx* CreatePersistentState(CDocument* document) override;

  // Shows the node of the item (a scene, or the template of a data node):
  // its scene and level (the item's first level without a node).
  void ShowNode(KcPropertyBag* item, KcPropertyBag* node);
  // The top-level scene and the level that hold `node` (a level, or a node
  // at any depth); false when the world does not hold it. A level of a
  // top-level scene is placed without a walk of the world.
  static bool FindSceneAndLevel(KcPropertyBag* node, KcDrawing** drawing, KcDrawingLevel** level);
  // Design or run mode; false when the mode cannot be shown.
  bool SetMode(int mode);
  int GetMode() const { return m_mode; }
  KcDrawing* GetDrawing() const { return m_drawing; }
  KcDrawingLevel* GetLevel() const { return m_level; }
  KcDesignView* GetDesignView() const;
  // The data-template view of the scene design window (none while the
  // template row is an empty pane).
  KcDesignView* GetDataTemplateView();
  // The data-template view joins with the scene design window: the design
  // view is the view edited.
  KcDesignView* GetEditedView() const { return GetDesignView(); }
  KcRuntimeView* GetRuntimeView() const;
  KcParameterBar* GetParameterBar() const { return m_parameterBar; }
  KcDrawingSwitcherWnd& GetSwitcher() { return m_switcher; }
  // A change broadcast of the project document, to the variables bar.
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);

  // KcDrawingObserver
  void OnDrawingRemoved(KcDrawing* drawing, KcProjectDoc* oldDocument) override;
  void OnDrawingDestroyed(KcDrawing*) override {}
  void OnDrawingRenamed(KcDrawing* drawing, const CString& oldName) override;
  void OnLevelsAdded(KcDrawing* drawing, KcDrawingLevelDLP* levels) override;
  void OnLevelsRemoved(KcDrawing* drawing, KcDrawingLevelDLP* levels) override;
  void OnLevelsReordered(KcDrawing*) override {}

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  void ActivateFrame(int nCmdShow = -1) override;
  void RecalcLayout(BOOL bNotify = TRUE) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd) override;

 protected:
  BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
  afx_msg void OnDestroy();
  afx_msg void OnDesignMode();
  afx_msg void OnRunMode();
  afx_msg void OnUpdateDesignMode(CCmdUI* pCmdUI);
  afx_msg void OnUpdateRunMode(CCmdUI* pCmdUI);
  afx_msg void OnToggleVariablesBar();
  afx_msg void OnUpdateToggleVariablesBar(CCmdUI* pCmdUI);
  afx_msg void OnRenameScene();
  // A new viewpoint of the scene, named in its dialog.
  afx_msg void OnInsertViewpoint();
  afx_msg void OnDeleteScene();
  afx_msg void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
  afx_msg BOOL OnChooseAxis(UINT nID);
  afx_msg void OnIgnoredView();
  afx_msg void OnNewWindow();
  DECLARE_MESSAGE_MAP()

 private:
  // The main frame's layout of the mode: the other mode's saved first when
  // this frame applied it last.
  void ApplyModeLayout(int mode);
  void SetDrawing(KcDrawing* drawing);
  void SetLevel(KcDrawingLevel* level);
  // The scene design window shows the level's scene and the level.
  void ShowLevelInEditor(KcDrawingLevel* level);
  // A level tab chosen in the scene editor becomes the frame's level.
  static bool OnEditorTabSelected(KcDesignViewContainer* container, KcDrawingLevel* level, CWnd* owner);
  void LeaveDocument();
  static void CancelRuntimeRequest(class KcNavigationToolBar* bar, void* frame);

  KcDrawingSwitcherWnd m_switcher;
  KcDrawing* m_drawing = nullptr;
  KcDrawingLevel* m_level = nullptr;
  int m_mode = NoMode;
  int m_appliedLayoutMode = NoMode;
  KcParameterBar* m_parameterBar;
  long m_cancelCallback = -1;
  bool m_inRecalcLayout = false;
};
