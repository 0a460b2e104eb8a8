// KcStructureView: the world frame's structure page (0xE900), a canvas view
// that shows the world's navigation chart (KcNavTree). The tree is made
// with the view's canvas and built on the first update; the project's
// hints keep it in step (3 and 42 lay it out again, 8 scenes, 9 and 10
// shapes, 13 to 15 parameters, 32 a scene's name).
#pragma once

#include <string>

#include "gpk/canvas/canvas_tool.h"
#include "winext/views/canvas_view.h"

class KcNavTree;
class KcProjectDoc;

// The structure view's tool: presses, drags and keys go to the canvas (the
// expand buttons, selecting and moving boxes); the arrow keys nudge the
// selected boxes as one undoable "Move".
class KcNavTool : public KcCanvasTool {
 public:
  KcNavTool(KcStdCanvas* canvas, KcNavTree* tree) : KcCanvasTool(canvas), m_tree(tree) {}

  HCURSOR GetCursor() override;
  bool EnablesGlyphEvents() override { return true; }
  // Moves the top selected items and their subtrees by the vector
  // (inches); false when nothing is selected.
  bool NudgeSelection(const KcWPoint& offset) override;

 private:
  KcNavTree* m_tree;
};

class KcStructureView : public KcCanvasView {
  DECLARE_DYNCREATE(KcStructureView)
 public:
  KcStructureView();

  KcNavTree* GetNavTree() const { return m_tree; }
  KcCanvasTool* GetCurrentTool() const { return m_tool; }
  KcProjectDoc* GetProjectDoc() const;
  // The chart listing in the view's client pixels (nav_chart_listing.h).
  std::string ListChart() const;

  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, LPARAM hint, CObject* object) override;
  bool PopulateCanvas() override;

 protected:
  ~KcStructureView() override;
  afx_msg void OnDestroy();
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  afx_msg void OnRButtonUp(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
  afx_msg void OnCancelMode();
  DECLARE_MESSAGE_MAP()

 private:
  void ReleaseTree();
  // The tool, made for the tree when there is none; null without a tree.
  KcCanvasTool* Tool();
  // Scrolls so that the chart's top left corner stands a quarter inch in
  // from the client area's.
  void ShowChartFromTopLeft();

  KcNavTree* m_tree = nullptr;
  KcCanvasTool* m_tool = nullptr;
};
