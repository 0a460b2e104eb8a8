/*
 * Models a chart with its data series and points as scene nodes known by an element type. Each
 * node hands its type and a check function to a KcChartElementClass, whose class object publishes
 * the node's properties; default names follow from the same type. Reading a record replaces the
 * type first and then derives the name. The chart has no fixed property ids for its place and size
 * but asks the class object for them, and its Compile wraps the statements of its axes and data
 * sets in its own glyph context.
 */
#include "client/korbench/nodes/graphs/chart_node.h"

#include "axl/functions/owned_list.h"
#include "axl/stmts/chart_stmts.h"
#include "axl/stmts/context_stmts.h"
#include "axl/stmts/creation_stmts.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/drawing_node_class.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/scene/scene_format_error.h"
#include "gpk/objects/dimension.h"
#include "plotsrv/elements/element_cls.h"
#include "resources/korbenchres/resource.h"

namespace {

constexpr DWORD kChartClass = 1002;
constexpr DWORD kChartSeriesClass = 44;
constexpr DWORD kChartPointClass = 45;

// These checks decide which class object a node keeps; one that fails is dropped, and the node
// then has no published properties.
bool IsChartClass(KcElementCls* cls) { return dynamic_cast<KcChartCls*>(cls) != nullptr; }
bool IsSeriesClass(KcElementCls* cls) { return dynamic_cast<KcSeriesCls*>(cls) != nullptr; }
bool IsPointClass(KcElementCls* cls) { return dynamic_cast<KcPointCls*>(cls) != nullptr; }

// Types missing from the table answer 0: the constructor then uses the name id it was given, and
// SetDefaultNameId changes nothing.
UINT ChartNameId(UINT elementType) {
  switch (elementType) {
    case 4: return IDS_PIE_CHART_NODE_NAME;
    case 104: return IDS_PIE_CHART_3D_NODE_NAME;
    default: return 0;
  }
}

UINT SeriesNameId(UINT elementType) {
  switch (elementType) {
    case 401: return IDS_PIE_SERIES_NODE_NAME;
    case 402: return IDS_PIE_SERIES_3D_NODE_NAME;
    case 403: return IDS_COLUMN_SERIES_NODE_NAME;
    default: return 0;
  }
}

UINT PointNameId(UINT elementType) {
  switch (elementType) {
    case 501: return IDS_PIE_POINT_NODE_NAME;
    case 502: return IDS_PIE_POINT_3D_NODE_NAME;
    case 503: return IDS_COLUMN_POINT_NODE_NAME;
    default: return 0;
  }
}

}  // namespace

// ------------------------------------------------------------------ the chart

KcChartNode::KcChartNode(int elementType, UINT defaultNameId)
    : KcGraphNode(ChartNameId(static_cast<UINT>(elementType)) != 0 ? ChartNameId(static_cast<UINT>(elementType))
                                                                   : defaultNameId),
      m_class(elementType, &IsChartClass) {}

KcChartNode& KcChartNode::operator=(const KcChartNode& other) {
  if (this == &other) return *this;
  AssignElementNode(*this, other, m_class, other.m_class);
  // The name lists are not part of what AssignElementNode copies, so they are taken over
  // separately.
  CopyNameLists(other);
  return *this;
}

void KcChartNode::SetDefaultNameId(UINT elementType, bool rename) {
  if (const UINT id = ChartNameId(elementType)) KcGraphNode::SetDefaultNameId(id, rename);
}

void KcChartNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = kChartClass; }

// The type is read after the graph's own record, and the name can be derived only then; false
// keeps the node's current name.
void KcChartNode::Serialize(CArchive& ar) {
  KcGraphNode::Serialize(ar);
  SerializeElementType(ar, *this, m_class);
  if (ar.IsStoring()) return;
  SetDefaultNameId(static_cast<UINT>(GetElementType()), false);
}

bool KcChartNode::FillPropertyInfos(KcPropertyInfoDLP* infos) { return m_class.FillPropertyInfos(infos); }

// Null is accepted, otherwise only an axis that answers 1 to IsChartAxis; a Cartesian axis answers
// 0 and is refused.
bool KcChartNode::CanAddAxis(KcDrawingNode* axis) const {
  if (axis == nullptr) return true;
  const auto* questions = dynamic_cast<const KcGraphAxis*>(axis);
  return questions != nullptr && questions->IsChartAxis() == 1;
}

// Works like CanAddAxis: null passes, a plain data set or a node of another class does not.
bool KcChartNode::CanAddDataSet(KcDrawingNode* dataSet) const {
  if (dataSet == nullptr) return true;
  const auto* data = dynamic_cast<const KcDataSetNode*>(dataSet);
  return data != nullptr && !data->IsPlainDataSet();
}

// Selects by number: 1 is the centre, 2 the width, anything else the height. The id comes from the
// class object, so it can differ between chart types; null means no class object, no published id
// or no description.
KcPropertyInfo* KcChartNode::ChartPropertyInfo(int which) {
  // The static cast holds because Get returns only objects that passed IsChartClass.
  auto* chart = static_cast<KcChartCls*>(m_class.Get());
  LONG id = 0;
  if (chart == nullptr) return nullptr;
  const bool published = which == 1   ? chart->GetCenterDispId(&id)
                         : which == 2 ? chart->GetWidthDispId(&id)
                                      : chart->GetHeightDispId(&id);
  return published ? FindPropertyInfo(id) : nullptr;
}

// Returns how many descriptions make up the location: one, since the centre is a single point
// property, or 0 when it is not published. A null list just asks for the count.
int KcChartNode::GetLocationInfos(KcPropertyInfoDLP* infos) {
  KcPropertyInfo* info = ChartPropertyInfo(1);
  if (info == nullptr) return 0;
  if (infos != nullptr) infos->AddTail(info);
  return 1;
}

// Both coordinates go into one point value, in inches; false when the chart publishes no centre.
bool KcChartNode::SetLocation(const KcDimension& x, const KcDimension& y) {
  const KcPropertyInfo* info = ChartPropertyInfo(1);
  return info != nullptr && SetPointPropertyByInfo(info, KcWPoint(x.Inches(), y.Inches())) != nullptr;
}

bool KcChartNode::SetWidth(const KcDimension& width) {
  const KcPropertyInfo* info = ChartPropertyInfo(2);
  return info != nullptr && SetNumberPropertyByInfo(info, width.Inches()) != nullptr;
}

bool KcChartNode::SetHeight(const KcDimension& height) {
  const KcPropertyInfo* info = ChartPropertyInfo(3);
  return info != nullptr && SetNumberPropertyByInfo(info, height.Inches()) != nullptr;
}

// The chart opens itself as the glyph context around its properties, axes
// and data sets; statements already appended stay when a part fails.
bool KcChartNode::Compile(KcCompileSceneContext* context) {
  // The scope object lives until the function returns, so the early returns end it as well.
  const KcGraphNodeScope inGraph(context, this);
  const CString name = GetObjectName();
  // The order matters and && stops at the first failure: the chart is created, then pushed as
  // context, then given its properties, and only then initialised as a graph.
  if (!context->AddStatement(new KcStmtCreateChart(name, GetElementType())) ||
      !context->AddStatement(new KcStmtPushGlyphContext(name)) || !CompileProperties(context) ||
      !context->AddStatement(new KcStmtInitGraph(name)))
    return false;
  KcDrawingNodeDLP axes;
  GetAxisNodes(&axes);
  // Axes are compiled before the data sets, all of them inside the chart's context. GetNext moves
  // the position on before the node compiles.
  for (POSITION position = axes.GetHeadPosition(); position != nullptr;)
    if (!axes.GetNext(position)->Compile(context)) return false;
  KcDrawingNodeDLP dataSets;
  GetDataSetNodes(&dataSets);
  for (POSITION position = dataSets.GetHeadPosition(); position != nullptr;)
    if (!dataSets.GetNext(position)->Compile(context)) return false;
  // The pop names the same object as the push above; it is reached only when every axis and data
  // set compiled.
  return context->AddStatement(new KcStmtCompleteGraph()) && context->AddStatement(new KcStmtPopGlyphContext(name));
}

// ------------------------------------------------------------------ the series

KcChartSeriesNode::KcChartSeriesNode(int elementType) : KcGroupNode(0u), m_class(elementType, &IsSeriesClass) {
  // The base starts with name id 0, and the type's name is set here with renaming on. Called from
  // a constructor, this runs this class's own version, which maps 401 to the pie series name; an
  // unlisted type changes nothing.
  SetDefaultNameId(static_cast<UINT>(elementType), true);
}

KcChartSeriesNode& KcChartSeriesNode::operator=(const KcChartSeriesNode& other) {
  if (this == &other) return *this;
  AssignElementNode(*this, other, m_class, other.m_class);
  return *this;
}

void KcChartSeriesNode::SetDefaultNameId(UINT elementType, bool rename) {
  if (const UINT id = SeriesNameId(elementType)) KcGroupNode::SetDefaultNameId(id, rename);
}

void KcChartSeriesNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = kChartSeriesClass; }

// Same sequence as the chart: base record, element type, then the default name without renaming.
void KcChartSeriesNode::Serialize(CArchive& ar) {
  KcGroupNode::Serialize(ar);
  SerializeElementType(ar, *this, m_class);
  if (ar.IsStoring()) return;
  SetDefaultNameId(static_cast<UINT>(GetElementType()), false);
}

bool KcChartSeriesNode::FillPropertyInfos(KcPropertyInfoDLP* infos) { return m_class.FillPropertyInfos(infos); }

// Unlike the chart's create statement, this one carries only the name, not the element type.
bool KcChartSeriesNode::CreateStatement(KcCompileSceneContext* context) {
  return context->AddStatement(new KcStmtCreateChartDataSeries(GetObjectName()));
}

// Looks at the first child alone: null for an empty series, and also when that child is not a
// point, even if one follows it.
KcChartPointNode* KcChartSeriesNode::GetPointNode() const {
  const KcDrawingNodeDLP& children = GetChildren();
  return children.IsEmpty() ? nullptr : dynamic_cast<KcChartPointNode*>(children.GetHead());
}

// ------------------------------------------------------------------ the point

KcChartPointNode::KcChartPointNode(int elementType) : KcGraphicNode(0u), m_class(elementType, &IsPointClass) {
  // As with the series, the name follows from the type, here from the 501 to 503 table.
  SetDefaultNameId(static_cast<UINT>(elementType), true);
}

KcChartPointNode& KcChartPointNode::operator=(const KcChartPointNode& other) {
  if (this == &other) return *this;
  AssignElementNode(*this, other, m_class, other.m_class);
  return *this;
}

void KcChartPointNode::SetDefaultNameId(UINT elementType, bool rename) {
  if (const UINT id = PointNameId(elementType)) KcGraphicNode::SetDefaultNameId(id, rename);
}

void KcChartPointNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = kChartPointClass; }

// The type must be known before the name is derived, so a point read as 503 gets the column
// point's name id.
void KcChartPointNode::Serialize(CArchive& ar) {
  KcGraphicNode::Serialize(ar);
  SerializeElementType(ar, *this, m_class);
  if (ar.IsStoring()) return;
  SetDefaultNameId(static_cast<UINT>(GetElementType()), false);
}

bool KcChartPointNode::FillPropertyInfos(KcPropertyInfoDLP* infos) { return m_class.FillPropertyInfos(infos); }

bool KcChartPointNode::CreateStatement(KcCompileSceneContext* context) {
  return context->AddStatement(new KcStmtCreateChartDataPoint(GetObjectName()));
}
