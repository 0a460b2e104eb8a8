/*
 * Creates graph node trees over a query, either by cloning a template or by running the modal
 * wizard, and supplies the building steps that derived kinds share. Control passes from CreateNode
 * through the wizard to BuildFromWizard and on to the kind's BuildGraph; OnNodeShown later opens
 * the data set scenes. KcGraphBuild frames one build: its constructor consumes the document's
 * creation mode and checks the option records, and its last step gives the root its document.
 * References follow one pattern: the maker's reference is released once a parent holds the object,
 * and a returned new node carries one for the caller.
 */
#include "client/korbench/factories/graph_factory.h"

#include <memory>

#include "client/korbench/factories/chart_factories.h"
#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/graphwizard/graph_wizard.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/graphs/locator_graph_node.h"
#include "client/korbench/nodes/graphs/rect_graph_node.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/property.h"
#include "client/korbench/propsheet/property_value_editor.h"
#include "client/korbench/query/column.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/main_frame.h"
#include "gpk/axes/locator.h"
#include "gpk/axes/locator_factory.h"
#include "resources/korbenchres/resource.h"

KcGraphFactory::~KcGraphFactory() { delete m_editor; }

KcPropertyValueEditor* KcGraphFactory::GetPropertyValueEditor() {
  // Made on demand, so a factory that never reads formula texts carries no editor. Later calls get
  // the same one, along with whatever level or columns are still set on it.
  if (m_editor == nullptr) m_editor = new KcPropertyValueEditor(nullptr);
  return m_editor;
}

// Prepares the shared editor, parses, then clears the editor again before looking at the result,
// so the failure paths after the parse leave no level or columns behind. As with the factory
// parser, a text that does not parse is still stored as an invalid value and reported as false.
bool KcGraphFactory::SetStringFormulaOverColumns(KcPropertyBag* node, LONG id, const CString& text,
                                                 KcDrawingLevel* level, const KcStringDLP& columns) {
  KcProperty* property = node != nullptr ? node->GetOrCreateProperty(id) : nullptr;
  if (property == nullptr) return false;
  KcPropertyValueEditor* editor = GetPropertyValueEditor();
  // The level and the columns must both be in place before the parse, since names in the text are
  // looked up among them.
  editor->SetLevel(level, true);
  auto* parsed = new KcColumnDLP;
  for (POSITION position = columns.GetHeadPosition(); position != nullptr;) {
    const CString* name = columns.GetNext(position);
    if (name == nullptr) continue;
    auto* column = new KcColumn(*name, *name);
    parsed->AddTail(column);
    // The list keeps the column; only the reference from new is given up.
    column->Release();
  }
  KcFunctionParser* parser = editor->GetFunctionParserForColumns(parsed);
  // The empty check guards the read of the first character. Sales becomes =Sales, =Sales stays as
  // it is, and an empty text is parsed as a lone equals sign.
  const CString source = !text.IsEmpty() && text[0] == '=' ? text : "=" + text;
  KcPropertyValue* value = parser->ParsePropertyValue("Value", source, SFString, true, false);
  // Must come after the parse, which still needs the columns and the level.
  editor->SetColumns(nullptr);
  editor->SetLevel(nullptr, true);
  if (value == nullptr) return false;
  const bool valid = value->GetType() != PropertyInvalid;
  property->SetValue(value);
  return valid;
}

KcDrawingNode* KcGraphFactory::CreateNode(KcProjectDoc* document, KcDrawingLevel* level) {
  // A factory with a template never shows the wizard; the base class handles the template.
  if (GetTemplateNode() != nullptr) return KcShapeNodeFactory::CreateNode(document, level);
  // Opened at step 2: Back is not offered there, so the kind stays this one.
  std::unique_ptr<KiGraphWizard> wizard(KiGraphWizard::Create(nullptr, document, 1, 1, 1));
  if (wizard == nullptr) return nullptr;
  wizard->SetFactory(this);
  // Any outcome but Finish gives no node, and nothing has been built yet that would need
  // releasing.
  if (wizard->DoModal() != KiGraphWizard::kFinish) return nullptr;
  KcQueryLinkNode* link = wizard->CreateQueryLinkNode();
  if (link == nullptr) return nullptr;
  // The wizard may hold another factory than the one it was opened with, so the build goes to the
  // wizard's choice and falls back to this one.
  KcShapeNodeFactory* factory = wizard->GetFactory() != nullptr ? wizard->GetFactory() : this;
  // Done before the build, so that the kind's BuildGraph receives a link already bound to the
  // scene's parameters.
  BindToSceneParameters(link, level);
  KcDrawingNode* node = factory->BuildFromWizard(document, link, level);
  // Drops this method's reference whether or not a node was built; a graph that uses the link has
  // to hold its own.
  link->Release();
  return node;
}

namespace {
namespace graph_factory {

void ShowDataSetTemplates(KcMainFrame* main, KcProjectDoc* document, KcGraphNode* graph) {
  KcDrawingNodeDLP dataSets;
  // The list may hold nodes that are not data nodes, or data nodes without a template; both are
  // passed over.
  graph->GetDataSetNodes(&dataSets);
  for (POSITION position = dataSets.GetHeadPosition(); position != nullptr;) {
    auto* dataSet = dynamic_cast<KcDataNode*>(dataSets.GetNext(position));
    if (dataSet != nullptr && dataSet->GetTemplate() != nullptr)
      main->ShowScene(document, dataSet->GetTemplate(), nullptr, 1);
  }
}

}  // namespace graph_factory
}  // namespace

void KcGraphFactory::OnNodeShown(KcCanvasView* view, KcDrawingLevel* level, KcShapeNode* node, KcCanvasTool* tool) {
  // The base call comes first because it reports the insertion to the factory, and that must
  // happen even when there is no main frame to open scenes in.
  KcShapeNodeFactory::OnNodeShown(view, level, node, tool);
  KcMainFrame* main = GetStudioMainFrame();
  if (main == nullptr || node == nullptr) return;
  KcProjectDoc* document = node->GetDocument();
  if (auto* graph = dynamic_cast<KcGraphNode*>(node)) {
    graph_factory::ShowDataSetTemplates(main, document, graph);
    return;
  }
  // A kind may return a group instead of a single graph. Only its direct children are searched, so
  // a graph inside a nested group opens no scene.
  auto* group = dynamic_cast<KcGroupNode*>(node);
  if (group == nullptr) return;
  const KcDrawingNodeDLP& children = group->GetChildren();
  for (POSITION position = children.GetHeadPosition(); position != nullptr;)
    if (auto* graph = dynamic_cast<KcGraphNode*>(children.GetNext(position)))
      graph_factory::ShowDataSetTemplates(main, document, graph);
}

KcDrawingNode* KcGraphFactory::BuildFromWizard(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* level) {
  return BuildGraph(document, link, level);
}

KcRectangleGraphNode* KcGraphFactory::CreateRectangleGraph(double x, double y, double width, double height) {
  auto* graph = new KcRectangleGraphNode;
  // An unnamed factory leaves the graph with the name it was constructed with.
  if (!GetName().IsEmpty()) graph->SetName(GetName());
  auto* frame = new KcRectangleNode;
  CString name;
  name.LoadString(IDS_GRAPH_BACKGROUND_NAME);
  frame->SetName(name);
  frame->SetBrushFlag(true);
  frame->SetBrushColor(0xFFFFFF);
  graph->SetBoundary(frame);
  // The graph holds the frame as its boundary now, so the maker's reference goes.
  frame->Release();
  graph->SetLocation(KcDimension(x), KcDimension(y));
  graph->SetWidth(KcDimension(width));
  graph->SetHeight(KcDimension(height));
  return graph;
}

KcLocatorGraphNode* KcGraphFactory::CreateLocatorGraph(int locatorType, KcLocatorNode** locator) {
  // Cleared before anything can fail, so the caller never reads a stale pointer after a null
  // result.
  if (locator != nullptr) *locator = nullptr;
  // The holder releases the half-made graph on the early return below; Detach at the end hands its
  // reference to the caller instead.
  TNodeRef<KcLocatorGraphNode> graph(new KcLocatorGraphNode);
  if (!GetName().IsEmpty()) graph->SetName(GetName());
  auto* factory = new KcBuiltInDLFactory(static_cast<KeLocatorType>(locatorType));
  auto* node = new KcLocatorNode(factory);
  factory->Release();
  const bool set = graph->SetLocator(node);
  // Released before the result is tested, so a refused locator node is not left over.
  node->Release();
  if (!set) return nullptr;
  graph->SetLocation(KcDimension(0.0), KcDimension(0.0));
  // Handed out without a reference of its own: it is valid only as long as the graph holds the
  // node.
  if (locator != nullptr) *locator = graph->GetLocatorNode();
  return graph.Detach();
}

KcDataSetNode* KcGraphFactory::AddDataSet(KcGraphNode* graph, KcQueryLinkNode* link, KcDrawingLevel** level) {
  if (level != nullptr) *level = nullptr;
  if (graph == nullptr || link == nullptr) return nullptr;
  TNodeRef<KcDataSetNode> dataSet(new KcDataSetNode(0, link));
  KcDrawing* scene = dataSet->GetTemplate();
  // A template scene without levels gets one here, so that level 0 exists when it is handed out
  // below.
  if (scene->GetLevelCount() == 0) {
    auto* first = new KcDrawingLevel(scene);
    scene->AppendLevel(first, false);
    first->Release();
  }
  // On refusal the holder releases the data set, and the level stays null because it is only set
  // after this point.
  if (!graph->AddDataSet(dataSet.Get(), nullptr)) return nullptr;
  if (level != nullptr) *level = scene->GetLevelAt(0);
  return dataSet.Detach();
}

// Kind 0 is built first, then kind 1, and the first failure ends the loop. Read the array only
// when the result is true; an axis made before the failure stays in the graph and goes with it.
bool KcGraphFactory::AddXYAxes(KcProjectDoc* document, KcGraphNode* graph, KcDrawingNode* axes[2]) {
  KcDrawingModel* model = GetDrawingModel();
  for (int kind = 0; kind < 2; ++kind) {
    axes[kind] = nullptr;
    KcAxisNodeFactory* factory = model->FindAxisFactory(kind, 0);
    KcDrawingNode* axis = factory != nullptr ? factory->BuildAxis(document, graph) : nullptr;
    if (axis == nullptr) return false;
    axes[kind] = axis;
    // The graph already holds the axis, so the stored pointer remains usable after this release.
    axis->Release();
  }
  return true;
}

KcGraphBuild::KcGraphBuild(KcGraphFactory* factory, KcProjectDoc* document) : m_factory(factory), m_document(document) {
  // The records must exist before the dimension record is looked for below.
  if (factory->GetOptions().IsEmpty()) factory->CreateOptions(nullptr);
  if (document != nullptr) {
    m_hostChart = document->GraphCreationMode == KcGraphFactory::kHostChartMode;
    // The mode serves one build only. Resetting it at once, before any check can fail, keeps it
    // from leaking into the next graph.
    document->GraphCreationMode = 0;
  }
  if (m_hostChart) {
    const KcGrWizOptionDLP& options = factory->GetOptions();
    // Without a record, or with another type at the head, the cast result is null and the build is
    // marked invalid; Record then answers null for every index.
    m_dimension = options.IsEmpty() ? nullptr : dynamic_cast<KcChartDimensionOption*>(options.GetHead());
    m_valid = m_dimension != nullptr;
  }
}

KcGrWizOption* KcGraphBuild::RecordAt(int index) const {
  if (!m_valid || index < 0) return nullptr;
  const KcGrWizOptionDLP& options = m_factory->GetOptions();
  // In host chart mode the dimension record takes position 0, so the kind's index 0 is read from
  // position 1; otherwise index 0 is position 0. An index past the end gives null.
  POSITION position = options.FindIndex(index + (m_hostChart ? 1 : 0));
  return position != nullptr ? options.GetAt(position) : nullptr;
}

// The dimension record is set only in host chart mode, so testing the pointer is enough to choose
// between its size and the fallback.
double KcGraphBuild::Width(double fallback) const { return m_dimension != nullptr ? m_dimension->m_width : fallback; }

double KcGraphBuild::Height(double fallback) const {
  return m_dimension != nullptr ? m_dimension->m_height : fallback;
}

void KcGraphBuild::SetDocument(KcDrawingNode* root) const {
  if (root != nullptr) root->SetDocument(m_document);
}
