/*
 * Keeps lists of palette factories by group and fills each on first request from three sources:
 * the built-in table, the checks for installed 3D controls, and the process-wide registrations.
 * The Find methods go through GetGroup, so a search may itself build groups. Apart from the lists,
 * the model holds a counted reference to the object being edited and tells a listener when it
 * changes, at once or at the end of the last ListenerHold. It also derives the grid's spacing from
 * the display's resolution, the scale and the user's measure.
 */
#include "client/korbench/factories/drawing_model.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "axl/components/binary_string.h"
#include "client/korbench/factories/chart_factories.h"
#include "client/korbench/factories/connection_point_factories.h"
#include "client/korbench/factories/control_3d_factories.h"
#include "client/korbench/factories/control_node_factories.h"
#include "client/korbench/factories/data_symbol_factories.h"
#include "client/korbench/factories/legend_factory.h"
#include "client/korbench/factories/shape_palette_factories.h"
#include "client/korbench/graphwizard/cluster_graph.h"
#include "client/korbench/graphwizard/form_graph.h"
#include "client/korbench/graphwizard/horizon_pattern.h"
#include "client/korbench/graphwizard/inheritance_tree_graph.h"
#include "client/korbench/graphwizard/linear_map_graph.h"
#include "client/korbench/graphwizard/matrix_pattern.h"
#include "client/korbench/graphwizard/multivariate_chart.h"
#include "client/korbench/graphwizard/org_tree_graph.h"
#include "client/korbench/graphwizard/pie_chart.h"
#include "client/korbench/graphwizard/scatter_chart.h"
#include "client/korbench/graphwizard/spiral_pattern.h"
#include "client/korbench/graphwizard/stock_chart.h"
#include "client/korbench/graphwizard/table_graph.h"
#include "client/korbench/graphwizard/timeline_chart.h"
#include "client/korbench/nodes/groups/wormhole_node.h"
#include "client/korbench/props/property_bag.h"
#include "gpk/objects/dimension.h"
#include "platform/gdi/gdi.h"

namespace {

// A factory not yet made: its group, its sort place there and the function that creates it. The
// order is compared only among entries of one group when a list is built.
struct KsRegisteredFactory {
  KcDrawingModel::KeGroup group;
  int order;
  KcDrawingModel::FactoryMaker maker;
};

// The static inside the function is created on first use, so registration works even from another
// source file's static initialisers, whatever order they run in. All models share this one list.
std::vector<KsRegisteredFactory>& Registered() {
  static std::vector<KsRegisteredFactory> registered;
  return registered;
}

// Gives each class a plain function of the FactoryMaker type. Nothing is constructed until the
// function is called, and each call makes a new factory.
template <class Factory>
KcShapeNodeFactory* Make() {
  return new Factory;
}

// The kinds are template arguments because a plain function pointer cannot carry values:
// MakeAxis<1, 2> makes a factory with axis kind 1 and scale kind 2.
template <int AxisKind, int ScaleKind>
KcShapeNodeFactory* MakeAxis() {
  return new KcCartesianAxisFactory(AxisKind, ScaleKind);
}

// The built-in factories of each group, in the group's order.
const std::vector<KcDrawingModel::FactoryMaker>& BuiltIn(KcDrawingModel::KeGroup group) {
  // The rows are indexed by KeGroup and must follow the enum's order. The empty third row is
  // GraphGroup, whose factories come from GraphKinds. Order within a row matters too, since
  // commands pick factories by position.
  static const std::vector<KcDrawingModel::FactoryMaker> kGroups[KcDrawingModel::GroupCount] = {
      {Make<KcBoundedTextNodeFactory>, Make<KcLineNodeFactory>, Make<KcArrowNodeFactory>,
       Make<KcDoubleArrowNodeFactory>, Make<KcPolylineNodeFactory>, Make<KcMultiPolylineNodeFactory>,
       Make<KcPolygonNodeFactory>, Make<KcMultiPolygonNodeFactory>, Make<KcRectangleNodeFactory>,
       Make<KcRoundRectNodeFactory>, Make<KcEllipseNodeFactory>, Make<KcImageNodeFactory>},
      {Make<KcRectWormholeFactory>},
      {},
      {Make<KcMarkerNodeFactory>, Make<KcVertValueBarFactory>, Make<KcVertLabelBarFactory>,
       Make<KcHorzValueBarFactory>, Make<KcHorzLabelBarFactory>, Make<KcStockSymbolFactory>,
       Make<KcCandleStickFactory>, Make<KcEventBandFactory>, Make<KcThresholdBandFactory>},
      {Make<KcTextBoxNodeFactory>, Make<KcButtonNodeFactory>, Make<KcCheckBoxNodeFactory>,
       Make<KcOptionButtonNodeFactory>, Make<KcHorzSliderNodeFactory>, Make<KcVertSliderNodeFactory>,
       Make<KcComboBoxNodeFactory>, Make<KcListBoxNodeFactory>, Make<KcAnimatedGIFNodeFactory>},
      {Make<KcWebBrowserNodeFactory>, Make<KcRichTextNodeFactory>, Make<KcActiveMovieNodeFactory>},
      {Make<KcStraightConnPtFactory>, Make<KcRightAnglePtFactory>, Make<KcSplineConnPtFactory>,
       Make<KcSimpleConnPtFactory>},
      {Make<KcStdPanelNodeFactory>},
      {MakeAxis<0, 0>, MakeAxis<0, 1>, MakeAxis<0, 2>, MakeAxis<1, 0>, MakeAxis<1, 1>, MakeAxis<1, 2>},
      {Make<KcLegendFactory>},
  };
  return kGroups[group];
}

// The graph group's kinds with their places in the group: table 0, pie 1,
// column 2, bar 3, scatter 4, XY 5, stock 6, candlestick 7, timeline 8,
// event band 9, cluster graph 10, multivariate 11, linear map 12, form 13,
// matrix 14, spiral 15, horizon 16, organisation tree 17, inheritance tree
// 18. The wizard's step 1 lists them in this order. A kind adds its line at
// the end of the list; the place sorts it.
std::vector<KsRegisteredFactory> GraphKinds() {
  return {
      {KcDrawingModel::GraphGroup, 0, Make<KcTableFactory>},
      {KcDrawingModel::GraphGroup, 1, Make<KcPieChartFactory>},
      {KcDrawingModel::GraphGroup, 2, Make<KcColumnChartFactory>},
      {KcDrawingModel::GraphGroup, 3, Make<KcBarChartFactory>},
      {KcDrawingModel::GraphGroup, 4, Make<KcScatterChartFactory>},
      {KcDrawingModel::GraphGroup, 5, Make<KcXYChartFactory>},
      {KcDrawingModel::GraphGroup, 6, Make<KcStockChartFactory>},
      {KcDrawingModel::GraphGroup, 7, Make<KcCandleStickChartFactory>},
      {KcDrawingModel::GraphGroup, 8, Make<KcTimelineChartFactory>},
      {KcDrawingModel::GraphGroup, 9, Make<KcEventBandChartFactory>},
      {KcDrawingModel::GraphGroup, 10, Make<KcClusterGraphFactory>},
      {KcDrawingModel::GraphGroup, 11, Make<KcMultiVariateChartFactory>},
      {KcDrawingModel::GraphGroup, 12, Make<KcLinearMapFactory>},
      {KcDrawingModel::GraphGroup, 13, Make<KcFormFactory>},
      {KcDrawingModel::GraphGroup, 14, Make<KcMatrixPatternFactory>},
      {KcDrawingModel::GraphGroup, 15, Make<KcSpiralPatternFactory>},
      {KcDrawingModel::GraphGroup, 16, Make<KcHorizonPatternFactory>},
      {KcDrawingModel::GraphGroup, 17, Make<KcOrgTreeFactory>},
      {KcDrawingModel::GraphGroup, 18, Make<KcInheritanceTreeFactory>},
  };
}

// The 3D controls, offered when the kit's controls are registered.
void Add3DControls(KcShapeNodeFactoryDLP& list) {
  // These checks run when the ActiveX group is built, and that list is then kept. The additions go
  // after the three built-in factories, whose positions therefore stay the same whichever controls
  // are present.
  if (IsNevron3DChartInstalled()) {
    static const KcDrawingModel::FactoryMaker kCharts[] = {
        Make<KcPie3DNodeFactory>,        Make<KcPie3DSmoothNodeFactory>,   Make<KcTorus3DNodeFactory>,
        Make<KcBar3DNodeFactory>,        Make<KcColumn3DNodeFactory>,      Make<KcOblique3DNodeFactory>,
        Make<KcArea3DNodeFactory>,       Make<KcRibbon3DNodeFactory>,      Make<KcSurface3DNodeFactory>,
        Make<KcPoint3DNodeFactory>,      Make<KcBubble3DNodeFactory>,      Make<KcStackBar3DNodeFactory>,
        Make<KcStackColumn3DNodeFactory>, Make<KcStackLine3DNodeFactory>,  Make<KcStackArea3DNodeFactory>,
        Make<KcStock3DNodeFactory>,      Make<KcFloatBar3DNodeFactory>,    Make<KcRadar3DNodeFactory>,
        Make<KcPolar3DNodeFactory>,      Make<KcShmoo3DNodeFactory>};
    for (KcDrawingModel::FactoryMaker make : kCharts) list.AddTail(make());
  }
  if (IsNevron3DTextInstalled()) list.AddTail(new KcText3DNodeFactory);
  if (IsNevron3DClockInstalled()) list.AddTail(new KcClock3DNodeFactory);
  if (IsNevron3DLegendInstalled()) list.AddTail(new KcLegend3DNodeFactory);
}

}  // namespace

KcDrawingModel::KcDrawingModel() = default;

// Gives back the reference SetCurrentContext took on the last object.
KcDrawingModel::~KcDrawingModel() {
  if (m_object != nullptr) m_object->Release();
}

void KcDrawingModel::RegisterFactory(KeGroup group, int order, FactoryMaker maker) {
  auto& registered = Registered();
  registered.push_back({group, order, maker});
  // Sorts the entries of all groups together, which is harmless because BuildGroup picks out one
  // group at a time. The stable sort keeps equal orders in the sequence they were registered.
  std::stable_sort(registered.begin(), registered.end(),
                   [](const KsRegisteredFactory& a, const KsRegisteredFactory& b) { return a.order < b.order; });
}

void KcDrawingModel::BuildGroup(KeGroup group, KcShapeNodeFactoryDLP& list) {
  for (FactoryMaker make : BuiltIn(group)) list.AddTail(make());
  if (group == ActiveXGroup) Add3DControls(list);
  // The graph group's kinds take their places among the registered graph
  // factories.
  std::vector<KsRegisteredFactory> entries;
  // The graph kinds are put in before the registered entries, so on equal orders the stable sort
  // leaves them first: a factory registered with order 5 lands after the XY chart and before the
  // stock chart at 6.
  if (group == GraphGroup) entries = GraphKinds();
  for (const KsRegisteredFactory& entry : Registered())
    if (entry.group == group) entries.push_back(entry);
  std::stable_sort(entries.begin(), entries.end(),
                   [](const KsRegisteredFactory& a, const KsRegisteredFactory& b) { return a.order < b.order; });
  for (const KsRegisteredFactory& entry : entries) list.AddTail(entry.maker());
}

KcShapeNodeFactoryDLP* KcDrawingModel::GetGroup(KeGroup group) {
  // GroupCount is only the number of groups, so it gets null like any value out of range.
  if (group < 0 || group >= GroupCount) return nullptr;
  // Each list is filled once, and later calls return the same pointer. A factory registered after
  // that does not appear in this model's list.
  if (!m_built[group]) {
    BuildGroup(group, m_groups[group]);
    m_built[group] = true;
  }
  return &m_groups[group];
}

KcShapeNodeFactory* KcDrawingModel::FindKind(KeGroup group, int kind) {
  KcShapeNodeFactoryDLP* list = GetGroup(group);
  for (POSITION position = list->GetHeadPosition(); position != nullptr;) {
    // Entries that are not graphic factories have no graphic kind; the cast gives null for them
    // and the search moves on.
    auto* factory = dynamic_cast<KcGraphicNodeFactory*>(list->GetNext(position));
    if (factory != nullptr && factory->GetGraphicKind() == kind) return factory;
  }
  return nullptr;
}

KcShapeNodeFactory* KcDrawingModel::FindGraphicFactory(int kind) { return FindKind(GraphicGroup, kind); }
KcShapeNodeFactory* KcDrawingModel::FindPanelFactory(int kind) { return FindKind(PanelGroup, kind); }

KcBoundedTextNodeFactory* KcDrawingModel::GetBoundedTextFactory() {
  return dynamic_cast<KcBoundedTextNodeFactory*>(FindGraphicFactory(1));
}

// Matches the number passed to the factory's constructor: 38 finds the stock symbol, 40 the
// marker.
KcDiscreteSymbolFactory* KcDrawingModel::FindDataSymbolFactory(int kind) {
  KcShapeNodeFactoryDLP* list = GetDataSymbolFactories();
  for (POSITION position = list->GetHeadPosition(); position != nullptr;) {
    auto* factory = dynamic_cast<KcDiscreteSymbolFactory*>(list->GetNext(position));
    if (factory != nullptr && factory->GetSymbolKind() == kind) return factory;
  }
  return nullptr;
}

KcAxisNodeFactory* KcDrawingModel::FindAxisFactory(int axisKind, int scaleKind) {
  KcShapeNodeFactoryDLP* list = GetAxisFactories();
  for (POSITION position = list->GetHeadPosition(); position != nullptr;) {
    auto* factory = dynamic_cast<KcAxisNodeFactory*>(list->GetNext(position));
    // Both kinds must match, as the group holds three scale kinds for each axis kind: (1, 0)
    // passes over the first three entries and finds the fourth.
    if (factory != nullptr && factory->GetAxisKind() == axisKind && factory->GetScaleKind() == scaleKind)
      return factory;
  }
  return nullptr;
}

KcLegendFactory* KcDrawingModel::GetLegendFactory() {
  KcShapeNodeFactoryDLP* list = GetLegendFactories();
  // The empty test comes first so that GetHead is asked only of a list that has one.
  return list->IsEmpty() ? nullptr : dynamic_cast<KcLegendFactory*>(list->GetHead());
}

KcShapeNodeFactory* KcDrawingModel::FindFactory(UINT resourceId, KcShapeNodeFactoryDLP* list) {
  auto search = [resourceId](KcShapeNodeFactoryDLP* factories) -> KcShapeNodeFactory* {
    for (POSITION position = factories->GetHeadPosition(); position != nullptr;) {
      KcShapeNodeFactory* factory = factories->GetNext(position);
      if (factory->GetResourceId() == resourceId) return factory;
    }
    return nullptr;
  };
  // A given list is searched alone; a miss there does not fall back to the groups.
  if (list != nullptr) return search(list);
  static constexpr KeGroup kSearched[] = {GraphicGroup,     WormholeGroup, DataSymbolGroup,
                                          FormControlGroup, ActiveXGroup,  ConnectionPointGroup,
                                          PanelGroup,       AxisGroup};
  // The first match in the order of kSearched wins. Groups are built as the search reaches them,
  // so those after the match stay unbuilt.
  for (KeGroup group : kSearched)
    if (KcShapeNodeFactory* factory = search(GetGroup(group))) return factory;
  return nullptr;
}

void KcDrawingModel::SetCurrentContext(KcProjectDoc* document, KcPropertyBag* object) {
  m_document = document;
  // The document is stored even when the object is the same, but the listener hears nothing of it.
  if (object == m_object) return;
  // The new object is referenced before the old one is released, in case the old one held the last
  // other reference to it.
  if (object != nullptr) object->AddRef();
  if (m_object != nullptr) m_object->Release();
  m_object = object;
  // The object is already replaced here; a hold delays only the call to the listener.
  if (m_listenerHolds > 0) {
    m_heldChange = true;
    return;
  }
  if (m_listener) m_listener(document, object);
}

KcDrawingModel::ListenerHold::ListenerHold(KcDrawingModel* model) : m_model(model) {
  if (m_model != nullptr) ++m_model->m_listenerHolds;
}

KcDrawingModel::ListenerHold::~ListenerHold() {
  // The count drops for every hold with a model, before the other tests can return. With two
  // nested holds the inner end leaves 1 and returns; the outer reaches 0 and goes on if a change
  // is waiting.
  if (m_model == nullptr || --m_model->m_listenerHolds > 0 || !m_model->m_heldChange) return;
  // Cleared before the call, so a hold that begins and ends inside the listener does not report
  // the same change again.
  m_model->m_heldChange = false;
  if (!m_model->m_listener) return;
  try {
    m_model->m_listener(m_model->m_document, m_model->m_object);
  } catch (...) {
    // An inspector that could not follow keeps what it showed; the end of
    // a hold throws nothing.
  }
}

void KcDrawingModel::UpdateCurrentContext(CView* view, KcPropertyBag* object) {
  // The view is stored first, so a listener called from SetCurrentContext already finds it through
  // GetCurrentView.
  m_view = view;
  SetCurrentContext(object != nullptr ? object->GetDocument() : nullptr, object);
}

double RoundUpGridSpacing(double value) {
  // Zero has no logarithm, and infinities and NaN have no usable power of ten, so these come back
  // unchanged.
  if (value == 0 || !std::isfinite(value)) return value;
  // The power of ten at or below the value: 0.052 gives 0.01 and a mantissa of 5.2, which exceeds
  // 5 and so rounds up to 10, for a result of 0.1.
  const double power = std::pow(10.0, std::floor(std::log10(std::fabs(value))));
  const double mantissa = value / power;
  double rounded = 10;
  if (mantissa <= 1)
    rounded = 1;
  else if (mantissa <= 2)
    rounded = 2;
  else if (mantissa <= 5)
    rounded = 5;
  return power * rounded;
}

void KcDrawingModel::GetGridSpacing(double& horizontal, double& vertical, double scale) {
  // The display is asked once and the result kept for later calls. If no context can be had, or it
  // reports nothing positive, 72 pixels to the inch are assumed.
  if (!m_resolutionKnown) {
    double pixelsX = 72;
    double pixelsY = 72;
    if (HDC context = CreateIC("DISPLAY", nullptr, nullptr, nullptr)) {
      pixelsX = GetDeviceCaps(context, LOGPIXELSX);
      pixelsY = GetDeviceCaps(context, LOGPIXELSY);
      DeleteDC(context);
    }
    m_inchesPerPixelX = 1.0 / (pixelsX > 0 ? pixelsX : 72);
    m_inchesPerPixelY = 1.0 / (pixelsY > 0 ? pixelsY : 72);
    m_resolutionKnown = true;
  }
  ComputeGridSpacing(m_inchesPerPixelX, m_inchesPerPixelY, m_snap, scale, KcDimension::IsMetricDefault() != 0,
                     horizontal, vertical);
}

void KcDrawingModel::ComputeGridSpacing(double inchesPerPixelX, double inchesPerPixelY, bool coarse, double scale,
                                        bool metric, double& horizontal, double& vertical) {
  // A scale of 0 or less (or not a number) would give no grid at all.
  if (!(scale > 0)) scale = 1;
  const double pixels = coarse ? 5 : 1;
  // Dividing by the scale makes the grid finer in inches as the view is enlarged. At 96 pixels to
  // the inch, 5 pixels are 0.052 inches at scale 1, rounded to 0.1, and 0.026 at scale 2, rounded
  // to 0.05.
  double x = pixels * inchesPerPixelX / scale;
  double y = pixels * inchesPerPixelY / scale;
  // Rounding must happen in the user's unit to give round centimetres: 0.052 inches are 0.132 cm,
  // which becomes 0.2 cm and goes back as about 0.079 inches.
  if (metric) {
    x *= 2.54;
    y *= 2.54;
  }
  const bool same = x == y;
  x = RoundUpGridSpacing(x);
  y = same ? x : RoundUpGridSpacing(y);
  if (metric) {
    x *= 0.39370078740157477;
    y *= 0.39370078740157477;
  }
  horizontal = x;
  vertical = y;
}

namespace {

KcDrawingModel* g_applicationModel = nullptr;

}  // namespace

// Only the pointer is kept, with no ownership: the model must outlive its installation, and null
// has to be set before it is destroyed.
void KcDrawingModel::SetApplicationModel(KcDrawingModel* model) { g_applicationModel = model; }

KcDrawingModel* GetDrawingModel() {
  if (g_applicationModel != nullptr) return g_applicationModel;
  // Created on the first call made while no model is installed. Its lists and current object are
  // separate from an installed model's, so a pointer taken earlier does not follow a later
  // installation.
  static KcDrawingModel model;
  return &model;
}
