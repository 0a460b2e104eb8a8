// KcDesignView: the scene editor's view, as far as the studio's frames need
// it now: it shows one level of detail of a scene, compiled in design mode
// (KcDrawing::CreateDesignSceneObj for the level and its current axis pair)
// on its canvas, keeps the selection of nodes, and keeps the canvas in step
// with the project through the update hints: 3 (an object of the level
// changed), 10 (shapes inserted or deleted: the inserted ones become the
// selection) and 12 (child order). The design view is its scene's display
// manager for the compile: it fetches no data, launches nothing and shows a
// wormhole's destination as nothing.
//
// Selecting, moving and creating with tools, grids, guides, in-place text,
// clipboard and drag and drop come with the scene editor's own work.
#pragma once

#include "axl/world/null_display_mgr.h"
#include "client/korbench/nodes/drawing_node.h"
#include "winext/views/canvas_view.h"

class KcDrawing;
class KcDrawingLevel;
class KcProjectDoc;
class KcSceneObj;

class KcDesignView : public KcCanvasView, public KcNullDisplayMgr {
  DECLARE_DYNCREATE(KcDesignView)
 public:
  static constexpr UINT kSceneHelpId = 18300;
  static constexpr UINT kTemplateHelpId = 18307;

  KcDesignView();
  ~KcDesignView() override;

  // Shows the level (null: nothing). Another scene's level resets the
  // canvas's ranges to the visible area (widened by the scene's stored
  // ranges), keeps the previous scene's ranges and chooses the axes again.
  void SetLevel(KcDrawingLevel* level);
  KcDrawingLevel* GetLevel() const { return m_level; }
  // The scene of the level shown, or null.
  KcDrawing* GetDrawing() const;
  KcProjectDoc* GetProjectDoc() const;
  KcDrawingNode* GetXAxis() const { return m_xAxis; }
  KcDrawingNode* GetYAxis() const { return m_yAxis; }
  void SetXAxis(KcDrawingNode* axis);
  void SetYAxis(KcDrawingNode* axis);
  // Lets go of axes the scene's graph no longer has and picks the pair of
  // the level's first axis entry (or the first X and Y axes) when none is
  // set.
  void RevalidateAxes();
  // Copies the canvas's scroll ranges into every level of the scene.
  void StoreScrollRanges();

  // The selected nodes, in selection order (each with a reference).
  const KcDrawingNodeDLP& GetSelection() const { return m_selection; }
  void SetSelection(const KcDrawingNodeDLP& nodes);
  int GetSelectionCounter() const { return m_selectionCounter; }
  // The design-mode scene object the canvas shows, or null.
  KcSceneObj* GetSceneObject() const { return m_sceneObject; }

  // --------------------------------------------------- the canvas view
  bool PopulateCanvas() override;
  void RefreshContent() override;
  void InvalidateContent() override;
  void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
  void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
  void OnInitialUpdate() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // True while the frame is not in design mode.
  bool IsInactive() const;

  // ----------------------------------------------------- display manager
  KcAxlContext* CreateAxlContext(KcGraphicCanvas* canvas) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  DECLARE_MESSAGE_MAP()

 private:
  // InvalidateContent, then (unless inactive) the whole window again.
  void Refresh();
  void ReleaseSceneObject();
  void EmptySelection();
  void SetAxis(KcDrawingNode*& slot, KcDrawingNode* axis);

  KcDrawingLevel* m_level = nullptr;
  KcDrawingNode* m_xAxis = nullptr;
  KcDrawingNode* m_yAxis = nullptr;
  KcDrawingNodeDLP m_selection;
  int m_selectionCounter = 0;
  bool m_active = false;
  KcSceneObj* m_sceneObject = nullptr;
};
