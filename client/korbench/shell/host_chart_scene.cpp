// The chart scene of a chart the host query product laid out: the graph is
// built into the design view of the project's scene Scene1 by the chart
// kind's factory in graph creation mode 8, over a query-link node of the
// host's query JOV_QUERY, and a title text goes above it; the insertion
// ends as a palette insertion does (the graph selected, the views told).
#include "client/korbench/design/design_view.h"
#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/factories/graph_factory.h"
#include "client/korbench/factories/shape_palette_factories.h"
#include "client/korbench/graphwizard/grwiz_options.h"
#include "client/korbench/graphwizard/pie_chart.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/groups/panel_node.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/component_doc.h"
#include "client/korbench/shell/graphics_frame.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "datapak/ref_lock.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/exceptions.h"
#include "platform/kernel/debug_output.h"
#include "resources/korbenchres/resource.h"

namespace {
namespace host_chart_scene {

// The query the host's rows arrive under; the world carries it only while
// it is published for the host.
KcQuery* MakeHostQuery() {
  auto* query = new KcQuery("JOV_QUERY");
  query->SetConnectionName("JOV");
  query->SetSql("JOV_QUERY");
  query->SetSqlMode(true);
  return query;
}

}  // namespace host_chart_scene
}  // namespace

bool KcComponentDoc::BuildChartScene(KcGraphFactory* factory, KcChartDimensionOption* dimension) {
  KcProjectDoc* project = m_project;
  KcKorbenchApp* app = GetStudioApp();
  KcMainFrame* frame = app != nullptr ? app->GetMainFrame() : nullptr;
  if (project == nullptr || factory == nullptr || dimension == nullptr || frame == nullptr ||
      frame->GetSafeHwnd() == nullptr)
    return false;
  KcDrawing* scene = project->FindDrawing("Scene1", true);
  KcGraphicsFrame* sceneFrame = scene != nullptr ? frame->ShowScene(project, scene, nullptr, 1) : nullptr;
  if (sceneFrame == nullptr) return false;
  KcDesignView* view = sceneFrame->GetDesignView();
  if (view == nullptr || view->GetLevel() == nullptr) return false;
  sceneFrame->SetActiveView(view);
  KcDrawingLevel* level = view->GetLevel();

  project->GraphCreationMode = KcGraphFactory::kHostChartMode;
  auto* link = new KcQueryLinkNode;
  link->SetDocument(project);
  KcQuery* query = host_chart_scene::MakeHostQuery();
  link->SetQuery(query);
  link->SetName("JOV_QUERY");
  KcDrawingNode* built = factory->BuildFromWizard(project, link, level);
  link->Release();
  query->Release();
  // A kind that failed before its end leaves the mode set.
  project->GraphCreationMode = 0;
  if (built == nullptr) return false;
  TRefLock<KcDrawingNode> holdBuilt(built);
  built->Release();

  KcPanelNode* panel = view->GetCurrentPanel();
  KcDrawingNodeDLP nodes;
  nodes.AddTail(built);
  KcDrawingNodeDLP prepared;
  if (!level->PasteNodes(nodes, panel, prepared) || prepared.IsEmpty()) {
    CString text;
    text.LoadString(IDS_MAKING_ELEMENT_FAILED);
    KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  KcDrawingNode* graph = prepared.GetHead();
  TRefLock<KcDrawingNode> holdGraph(graph);
  if (!project->InsertShape(level, graph, panel, nullptr, view->GetXAxis(), view->GetYAxis()))
    graph->SetDocument(nullptr);

  // The title above the graph: above the pie's radius, else above half the
  // chart's height.
  KcDrawingModel* model = GetDrawingModel();
  KcBoundedTextNodeFactory* texts = model != nullptr ? model->GetBoundedTextFactory() : nullptr;
  const bool pie = dynamic_cast<KcPieChartFactory*>(factory) != nullptr;
  const double above = pie ? dimension->m_radius + 1.0 : dimension->m_height / 2.0 + 1.0;
  KcTextNode* title = texts != nullptr ? KcBoundedTextNodeFactory::CreateTextNode(texts, 0, 0, CString()) : nullptr;
  if (title == nullptr) AfxThrowMemoryException();
  title->SetLocation(KcDimension(0.0), KcDimension(above));
  title->SetWidth(KcDimension(10.0));
  title->SetHeight(KcDimension(1.0));
  title->SetTextValue(dimension->m_title);
  title->SetTextProperty06(true);
  title->SetTextProperty05(16);
  title->SetTextProperty09(false);
  title->SetHorzAlignment(2);
  if (!project->InsertShape(level, title, nullptr, nullptr, view->GetXAxis(), view->GetYAxis()))
    OutputDebugString("Error creating title for chart");
  title->Release();

  if (graph->IsShape()) view->CompleteFactoryInsert(factory, static_cast<KcShapeNode*>(graph), nullptr);
  return true;
}
