/*
 * Keeps a plotting frame, its axes and its data sets together as one design node and turns them
 * into creation statements. The frame is a child known only by its stored name, so inserting,
 * removing and renaming children must keep that name in step, and compiling and property listing
 * look the frame up through it. Location and sizes are written in inches through property
 * descriptions found by id. When compiling, NeedsLocator is asked about each combination of axes,
 * and its answers decide which locators the graph is created with.
 */
#include "client/korbench/nodes/graphs/rect_graph_node.h"

#include "axl/stmts/creation_stmts.h"
#include "axl/world/graph_obj.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/drawing_node_class.h"
#include "client/korbench/nodes/graphs/graph_axis.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/props/property_interface.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/scene/scene_format_error.h"
#include "datapak/archive_bounds.h"
#include "datapak/string_list.h"
#include "gpk/axes/axis_locator.h"

namespace {

constexpr DWORD kRectangleGraphClass = 1000;
constexpr WORD kRectangleGraphVersion = 0x0100;
// These ids select the graph's own descriptions and are also compared with those of the boundary
// rectangle in GetPropertyInterfaces, so they have to fit both objects.
constexpr LONG kRectGraphLocationId = 1;
constexpr LONG kRectGraphWidthId = 2;
constexpr LONG kRectGraphHeightId = 3;

bool IsRectangle(const KcDrawingNode* node) { return dynamic_cast<const KcRectangleNode*>(node) != nullptr; }

// A locator for the pair, from the axes' object names ("" for none).
void AppendLocator(KcLocatorDLP* locators, KcDrawingNode* xAxis, KcDrawingNode* yAxis) {
  auto* locator = new KcCartesianAxisLocator(xAxis != nullptr ? xAxis->GetObjectName() : CString(),
                                             yAxis != nullptr ? yAxis->GetObjectName() : CString());
  locators->AddTail(locator);
  // Gives up the reference that came with new; the locator is not to be used here after this.
  locator->Release();
}

}  // namespace

void KcRectangleGraphNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = kRectangleGraphClass; }

void KcRectangleGraphNode::Serialize(CArchive& ar) {
  KcGraphNode::Serialize(ar);
  // The base record comes first, then the version, then the name. Reading and writing share this
  // order, so a new field has to go in at the same place in both branches.
  SerializeSceneVersion(ar, kRectangleGraphVersion);
  if (ar.IsStoring())
    ar << m_boundaryName;
  else
    korvane::ReadArchiveString(ar, m_boundaryName);
}

bool KcRectangleGraphNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr) return false;
  KcRectGraphObj::GetPropertySet(infos);
  return true;
}

bool KcRectangleGraphNode::GetPropertyInterfaces(const CString& prefix, KcPropertyInterfaceDLP* interfaces) {
  if (!KcGraphNode::GetPropertyInterfaces(prefix, interfaces)) return false;
  KcPropertyBag* boundary = FindChild(m_boundaryName);
  KcPropertyInterface* entry = boundary != nullptr ? interfaces->FindByOwner(boundary) : nullptr;
  // A graph without a boundary, or one whose boundary has no entry, keeps the base class's result
  // and still succeeds.
  if (entry == nullptr) return true;
  for (POSITION position = entry->GetPropertyInfos().GetHeadPosition(); position != nullptr;) {
    KcPropertyInfo* info = entry->GetPropertyInfos().GetNext(position);
    const LONG id = info->GetDispId();
    if (id == kRectGraphLocationId || id == kRectGraphWidthId || id == kRectGraphHeightId) info->SetPublic(false);
  }
  return true;
}

// A null node gives null as well, so callers need to test only the result.
KcGraphAxis* KcRectangleGraphNode::AsGraphAxis(KcDrawingNode* node) { return dynamic_cast<KcGraphAxis*>(node); }

bool KcRectangleGraphNode::CanAddChild(KcDrawingNode* node) const {
  if (node == nullptr) return false;
  return KcGraphNode::CanAddChild(node) || IsRectangle(node);
}

bool KcRectangleGraphNode::InsertChild(KcDrawingNode* node, KcDrawingNode* before) {
  if (node == nullptr) return false;
  if (dynamic_cast<KcDataSetNode*>(node) != nullptr || AsGraphAxis(node) != nullptr)
    return KcGraphNode::InsertChild(node, before);
  if (!IsRectangle(node)) return false;
  SetBoundary(node);
  // Moving comes second because the rectangle must already be a child to be placed before another
  // one.
  if (before != nullptr) MoveChild(node, before);
  return true;
}

bool KcRectangleGraphNode::SetBoundary(KcDrawingNode* rectangle) {
  return AdoptNamedChild(rectangle, m_boundaryName);
}

bool KcRectangleGraphNode::RemoveChild(KcDrawingNode* child) {
  // The name is copied before the removal, since the child may no longer exist afterwards. A null
  // child gives an empty name, which can match only an empty boundary name and so changes nothing.
  const CString name = child != nullptr ? child->GetName() : CString();
  if (!KcGraphNode::RemoveChild(child)) return false;
  if (name == m_boundaryName) m_boundaryName.Empty();
  return true;
}

bool KcRectangleGraphNode::RemoveAllChildren() {
  KcGraphNode::RemoveAllChildren();
  m_boundaryName.Empty();
  return true;
}

void KcRectangleGraphNode::OnChildNameChanged(KcDrawingNode* child, const CString& oldName) {
  // The child already carries its new name here, so the old one is the only link to the boundary:
  // with "Frame" stored, a rename from "Frame" to "Border" stores "Border", while one from "Axis"
  // leaves it alone.
  if (oldName == m_boundaryName) m_boundaryName = child->GetName();
  KcGraphNode::OnChildNameChanged(child, oldName);
}

bool KcRectangleGraphNode::CanAddAxis(KcDrawingNode* axis) const {
  // Null asks whether the graph takes axes in general.
  if (axis == nullptr) return true;
  const KcGraphAxis* questions = AsGraphAxis(axis);
  return questions != nullptr && questions->IsChartAxis() == 0;
}

bool KcRectangleGraphNode::CanAddDataSet(KcDrawingNode* dataSet) const {
  const auto* data = dynamic_cast<const KcDataSetNode*>(dataSet);
  return data == nullptr || data->IsPlainDataSet();
}

bool KcRectangleGraphNode::HasFixedCartesianAxes() const {
  KcDrawingNodeDLP axes;
  if (GetAxisNodes(&axes) != 2) return false;
  int yAxes = 0;
  for (POSITION position = axes.GetHeadPosition(); position != nullptr;) {
    KcGraphAxis* axis = AsGraphAxis(axes.GetNext(position));
    // Both start as 1, automatic, so a limit counts as constant only when the axis explicitly
    // reports 0.
    int lower = 1;
    int upper = 1;
    if (axis == nullptr || axis->IsChartAxis() != 0 || !axis->GetAutoLowerLimitState(&lower) ||
        !axis->GetAutoUpperLimitState(&upper) || lower != 0 || upper != 0)
      return false;
    yAxes += axis->IsYAxis() != 0 ? 1 : 0;
  }
  // With exactly two axes, one Y axis means the other is an X axis; two X axes give 0 and two Y
  // axes give 2, and both fail.
  return yAxes == 1;
}

int KcRectangleGraphNode::GetLocationInfos(KcPropertyInfoDLP* infos) {
  // The list is optional: a caller passing null still gets the count.
  if (infos != nullptr) infos->AddTail(FindPropertyInfo(kRectGraphLocationId));
  return 1;
}

bool KcRectangleGraphNode::SetLocation(const KcDimension& x, const KcDimension& y) {
  KcPropertyInfo* info = FindPropertyInfo(kRectGraphLocationId);
  return info != nullptr && SetPointPropertyByInfo(info, KcWPoint(x.Inches(), y.Inches())) != nullptr;
}

bool KcRectangleGraphNode::SetWidth(const KcDimension& width) {
  KcPropertyInfo* info = FindPropertyInfo(kRectGraphWidthId);
  return info != nullptr && SetNumberPropertyByInfo(info, width.Inches()) != nullptr;
}

bool KcRectangleGraphNode::SetHeight(const KcDimension& height) {
  KcPropertyInfo* info = FindPropertyInfo(kRectGraphHeightId);
  return info != nullptr && SetNumberPropertyByInfo(info, height.Inches()) != nullptr;
}

bool KcRectangleGraphNode::SetWidthFormula(KcNftn* function) {
  KcPropertyInfo* info = FindPropertyInfo(kRectGraphWidthId);
  return info != nullptr && SetNumberFormula(info, function) != nullptr;
}

bool KcRectangleGraphNode::SetHeightFormula(KcNftn* function) {
  KcPropertyInfo* info = FindPropertyInfo(kRectGraphHeightId);
  return info != nullptr && SetNumberFormula(info, function) != nullptr;
}

bool KcRectangleGraphNode::NeedsLocator(const KcDrawingNodeDLP* dataSets, KcDrawingNode* xAxis,
                                        KcDrawingNode* yAxis) const {
  // Declared outside the branch because dataSets may point to it for the whole loop below.
  KcDrawingNodeDLP own;
  if (dataSets == nullptr) {
    GetDataSetNodes(&own);
    dataSets = &own;
  }
  for (POSITION position = dataSets->GetHeadPosition(); position != nullptr;) {
    const auto* data = dynamic_cast<const KcDataNode*>(dataSets->GetNext(position));
    KcDrawing* rows = data != nullptr ? data->GetTemplate() : nullptr;
    if (rows == nullptr) continue;
    for (int index = 0; index < rows->GetLevelCount(); ++index) {
      const KcAxisLocatorMap* entry = rows->GetLevelAt(index)->GetAxisMap().Find(xAxis, yAxis, false);
      // An entry for the pair is not enough: one whose node list is empty places nothing and asks
      // for no locator. The first level that does place nodes settles the answer.
      if (entry != nullptr && !entry->m_nodes.IsEmpty()) return true;
    }
  }
  return false;
}

// The boundary, the axes, the graph with the locators its data sets need,
// its properties, then its data sets between init and complete.
bool KcRectangleGraphNode::Compile(KcCompileSceneContext* context) {
  // Must stay a named local: its scope covers the compiling of the boundary, axes and data sets,
  // and ends on every return path.
  const KcGraphNodeScope inGraph(context, this);
  const CString name = GetObjectName();
  CString boundaryId;
  // The boundary is compiled ahead of the graph, whose statement refers to it by object name;
  // without one that name stays empty.
  if (auto* boundary = static_cast<KcDrawingNode*>(FindChild(m_boundaryName))) {
    boundaryId = boundary->GetObjectName();
    if (!boundary->Compile(context)) return false;
  }
  KcDrawingNodeDLP dataSets;
  GetDataSetNodes(&dataSets);
  KcDrawingNodeDLP axes;
  GetAxisNodes(&axes);
  auto* locators = new KcLocatorDLP;
  auto* axisIds = new KcStringDLP;
  // The statement receives both lists while they are empty, and the loop below fills them through
  // the same pointers, so it must not be added to the context before the loop ends.
  auto* statement = new KcStmtCreateRectGraph(name, boundaryId, axisIds, locators);
  if (NeedsLocator(&dataSets, nullptr, nullptr)) AppendLocator(locators, nullptr, nullptr);
  for (POSITION position = axes.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* axis = axes.GetNext(position);
    if (!axis->Compile(context)) {
      // The context has not been given the statement yet, so it is deleted here.
      delete statement;
      return false;
    }
    axisIds->AddTail(new CString(axis->GetObjectName()));
    const KcGraphAxis* questions = AsGraphAxis(axis);
    // Pairs are formed from the X side only, so none is listed twice. With axes X1, Y1 and Y2, six
    // questions are asked: no axis, X1, X1 with Y1, X1 with Y2, Y1, Y2. If rows are placed by X1
    // with Y1 and by Y2 alone, two locators result, in that order.
    if (questions != nullptr && questions->IsYAxis() == 0) {
      if (NeedsLocator(&dataSets, axis, nullptr)) AppendLocator(locators, axis, nullptr);
      for (POSITION other = axes.GetHeadPosition(); other != nullptr;) {
        KcDrawingNode* yAxis = axes.GetNext(other);
        const KcGraphAxis* yQuestions = AsGraphAxis(yAxis);
        if (yQuestions != nullptr && yQuestions->IsYAxis() != 0 && NeedsLocator(&dataSets, axis, yAxis))
          AppendLocator(locators, axis, yAxis);
      }
    } else if (NeedsLocator(&dataSets, nullptr, axis)) {
      AppendLocator(locators, nullptr, axis);
    }
  }
  // The chain stops at the first failure and fixes the order: the graph is created, then its
  // properties are set, then it is initialised before any data set is compiled.
  if (!context->AddStatement(statement) || !CompileProperties(context) ||
      !context->AddStatement(new KcStmtInitGraph(name)))
    return false;
  for (POSITION position = dataSets.GetHeadPosition(); position != nullptr;)
    if (!dataSets.GetNext(position)->Compile(context)) return false;
  // Carries no name, unlike the init statement, so it has to follow this graph's own data sets
  // directly.
  return context->AddStatement(new KcStmtCompleteGraph());
}
