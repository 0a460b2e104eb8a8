// KcStructureView: the world frame's structure page (0xE900), a canvas view
// that shows the world's navigation chart (KcNavTree). The tree is made
// with the view's canvas and built on the first update; the project's
// hints keep it in step (3 and 42 lay it out again, 8 scenes, 9 and 10
// shapes, 13 to 15 parameters, 32 a scene's name). The view's window input
// reaches the chart's tool (KcNavTool) first, through a KcCanvasToolHook.
#pragma once

#include <string>

#include "client/korbench/worldtree/canvas_tool_hook.h"
#include "gpk/canvas/canvas_tool.h"
#include "winext/views/canvas_view.h"

class KcNavItem;
class KcPropertyBag;
class KcNavTool;
class KcNavTree;
class KcProjectDoc;

class KcStructureView : public KcCanvasView {
  DECLARE_DYNCREATE(KcStructureView)
 public:
  KcStructureView();

  KcNavTree* GetNavTree() const { return m_tree; }
  KcNavTool* GetCurrentTool() const { return m_tool; }
  KcProjectDoc* GetProjectDoc() const;
  // The chart listing in the view's client pixels (nav_chart_listing.h).
  std::string ListChart() const;

  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, LPARAM hint, CObject* object) override;
  bool PopulateCanvas() override;

  // Printing with the project's page setup of diagrams: the chart (or the
  // selected boxes) over as many pages as its extent needs; 51970 without
  // a page setup.
  BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
  void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
  void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CView* pView) override;
  // The tool's tip first; the canvas's when the tool has none.
  int OnToolHitTest(CPoint point, TOOLINFO* info) const override;

 protected:
  ~KcStructureView() override;
  // The tool hook takes the view's window.
  afx_msg int OnCreate(LPCREATESTRUCT createStruct);
  afx_msg void OnDestroy();
  // After the tool: the focus on a press, the context menu on a release.
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  afx_msg void OnRButtonUp(UINT flags, CPoint point);
  // The context menu of the item under the point (screen), selecting it
  // first when it is not selected; several selected items share one menu.
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void OnOpen();
  afx_msg void OnUpdateOpen(CCmdUI* cmdUI);
  afx_msg void OnOpenDestination();
  afx_msg void OnUpdateOpenDestination(CCmdUI* cmdUI);
  afx_msg void OnOpenQuery();
  afx_msg void OnUpdateOpenQuery(CCmdUI* cmdUI);
  afx_msg void OnOpenMainElement();
  afx_msg void OnUpdateOpenMainElement(CCmdUI* cmdUI);
  // The selected items go back to the layout's places, one undoable "Move".
  afx_msg void OnPositionAutomatically();
  afx_msg void OnUpdatePositionAutomatically(CCmdUI* cmdUI);
  // Insert parameter (47067): a global parameter from the general level,
  // a scene parameter from a scene or a wormhole's destination.
  afx_msg void OnInsertParameter();
  afx_msg void OnUpdateInsertParameter(CCmdUI* cmdUI);
  // Delete (57632): a scene, or the wormhole or data set of a box, as the
  // project's undoable deletion; never the general level.
  afx_msg void OnDelete();
  afx_msg void OnUpdateDelete(CCmdUI* cmdUI);
  afx_msg void OnChangeDestination();
  afx_msg void OnUpdateChangeDestination(CCmdUI* cmdUI);
  afx_msg void OnCopy();
  afx_msg void OnCut();
  afx_msg void OnUpdateCopy(CCmdUI* cmdUI);
  afx_msg void OnPaste();
  // The page setup of diagrams (57605).
  afx_msg void OnPageSetup();
  afx_msg void OnUpdatePaste(CCmdUI* cmdUI);
  // The hover marks and the rubber link over a fresh picture.
  void PostCanvasDraw(CDC* dc) override;
  DECLARE_MESSAGE_MAP()

 private:
  void ReleaseTree();
  // Every item showing the object lets go of it (and leaves the chart).
  void RemoveItemsOf(KcPropertyBag* object);
  // The one selected item, or null.
  KcNavItem* GetSingleSelectedItem() const;
  // Copies the selected scenes, or the selected wormholes and data sets of
  // one scene, to the clipboard (a beep for any other selection); with
  // `cut` they are deleted once copied.
  bool CopySelection(bool cut);
  // Makes the tool for the tree and hands it to the hook.
  void MakeTool();
  // Scrolls so that the chart's top left corner stands a quarter inch in
  // from the client area's.
  void ShowChartFromTopLeft();

  KcCanvasToolHook m_toolHook;
  KcNavTree* m_tree = nullptr;
  KcNavTool* m_tool = nullptr;
};
