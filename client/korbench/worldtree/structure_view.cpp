#include "client/korbench/worldtree/structure_view.h"

#include <cmath>

#include "client/korbench/design/update_hints.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/worldtree/nav_chart_listing.h"
#include "client/korbench/worldtree/nav_items.h"
#include "client/korbench/worldtree/nav_tree.h"
#include "gpk/canvas/std_canvas.h"

IMPLEMENT_DYNCREATE(KcStructureView, KcCanvasView)

BEGIN_MESSAGE_MAP(KcStructureView, KcCanvasView)
ON_WM_DESTROY()
END_MESSAGE_MAP()

KcStructureView::KcStructureView() = default;

KcStructureView::~KcStructureView() { ReleaseTree(); }

KcProjectDoc* KcStructureView::GetProjectDoc() const { return dynamic_cast<KcProjectDoc*>(m_pDocument); }

void KcStructureView::ReleaseTree() {
  if (m_tree == nullptr) return;
  if (m_pCanvas != nullptr) m_pCanvas->RemoveObj(m_tree);
  m_tree->UnadviseAll();
  m_tree->Release();
  m_tree = nullptr;
}

void KcStructureView::OnDestroy() {
  ReleaseTree();
  KcCanvasView::OnDestroy();
}

bool KcStructureView::PopulateCanvas() {
  ReleaseTree();
  if (m_pCanvas == nullptr) return false;
  m_tree = new KcNavTree(m_pCanvas, GetProjectDoc());
  m_pCanvas->AddObj(m_tree);
  m_tree->AdviseCanvas(m_pCanvas);
  const bool built = m_tree->Build(GetProjectDoc());
  m_pCanvas->AccommodateObj(m_tree);
  return built;
}

void KcStructureView::OnInitialUpdate() {
  KcCanvasView::OnInitialUpdate();
  if (m_tree == nullptr) {
    PopulateCanvas();
    SetValidContent(true);
  }
  ShowChartFromTopLeft();
}

void KcStructureView::ShowChartFromTopLeft() {
  if (m_tree == nullptr || m_pCanvas == nullptr) return;
  CRect client;
  GetClientRect(&client);
  // World units of the client area and of a quarter-inch margin.
  KcWPoint corner;
  KcWPoint opposite;
  m_pCanvas->Convert(KcSPoint(0, 0), corner);
  m_pCanvas->Convert(KcSPoint(client.Width(), client.Height()), opposite);
  KcWPoint margin(0.25, 0.25);
  KcWPoint origin(0, 0);
  m_pCanvas->InchesToWorldPoint(&margin, &margin, false);
  m_pCanvas->InchesToWorldPoint(&origin, &origin, false);
  const KcWBox& chart = m_tree->get_bbox();
  const KcWPoint centre(chart.left() - std::fabs(margin.x - origin.x) + std::fabs(opposite.x - corner.x) / 2,
                        chart.top() + std::fabs(margin.y - origin.y) - std::fabs(opposite.y - corner.y) / 2);
  SetCenter(centre);
}

void KcStructureView::OnUpdate(CView*, LPARAM hint, CObject*) {
  if (m_tree == nullptr) return;
  switch (hint) {
    case HintCodeChanged:
    case HintNavItemMoved:
      m_tree->Relayout();
      break;
    case HintParametersInserted:
    case HintParametersDeleted:
    case HintParameterEdited:
      for (TTreeItemIter<KcNavItem> it(m_tree->GetRootItem()); !it.IsDone(); it.Next())
        it.CurrentItem()->RefreshParameters();
      m_tree->Relayout();
      break;
    case HintDrawingsInsertedDeleted:
    case HintLevelsInsertedDeleted:
    case HintShapesInsertedDeleted:
    case HintDrawingRenamed:
      // The chart is built again from the world as it now is.
      PopulateCanvas();
      break;
    default:
      return;
  }
  if (GetSafeHwnd() != nullptr) Invalidate(TRUE);
}

std::string KcStructureView::ListChart() const {
  KcStdCanvas* canvas = m_pCanvas;
  return korvane::nav::ListChart(m_tree, [canvas](const KcWPoint& inches) {
    KcWPoint world;
    canvas->InchesToWorldPoint(&inches, &world, false);
    KcSPoint screen;
    canvas->Convert(world, screen);
    return std::to_string(screen.x) + "," + std::to_string(screen.y);
  });
}
