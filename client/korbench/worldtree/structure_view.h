// KcStructureView: the world frame's structure page (0xE900), a canvas view
// that shows the world's navigation chart (KcNavTree). The tree is made
// with the view's canvas and built on the first update; the project's
// hints keep it in step (3 and 42 lay it out again, 8 scenes, 9 and 10
// shapes, 13 to 15 parameters, 32 a scene's name).
#pragma once

#include <string>

#include "winext/views/canvas_view.h"

class KcNavTree;
class KcProjectDoc;

class KcStructureView : public KcCanvasView {
  DECLARE_DYNCREATE(KcStructureView)
 public:
  KcStructureView();

  KcNavTree* GetNavTree() const { return m_tree; }
  KcProjectDoc* GetProjectDoc() const;
  // The chart listing in the view's client pixels (nav_chart_listing.h).
  std::string ListChart() const;

  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, LPARAM hint, CObject* object) override;
  bool PopulateCanvas() override;

 protected:
  ~KcStructureView() override;
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void ReleaseTree();
  // Scrolls so that the chart's top left corner stands a quarter inch in
  // from the client area's.
  void ShowChartFromTopLeft();

  KcNavTree* m_tree = nullptr;
};
