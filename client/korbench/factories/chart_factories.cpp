/*
 * Builds axes and complete column or bar charts as node trees from the chosen option records.
 * BuildGraph makes the graph, its axes and its data set, then a label bar and one value bar for
 * each named column, and puts the graph into a panel with a legend when there is a colour sequence
 * and a legend factory. Bar charts take the same path, with IsBarChart choosing other symbol
 * factories and swapping coordinates. The formula helpers only produce text, which the factory
 * parser then sets on properties. A new node's first reference is released once a parent has taken
 * the node, or is passed to the caller.
 */
#include "client/korbench/factories/chart_factories.h"

#include "client/korbench/factories/data_symbol_factories.h"
#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/factories/factory_parser.h"
#include "client/korbench/factories/legend_factory.h"
#include "client/korbench/factories/shape_palette_factories.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/graphs/axis_node.h"
#include "client/korbench/nodes/graphs/rect_graph_node.h"
#include "client/korbench/nodes/groups/panel_node.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/props/property.h"
#include "client/korbench/scene/drawing_level.h"
#include "gpk/props/disp_id_array.h"
#include "resources/korbenchres/resource.h"

namespace {

// Addresses a property nested in a group, so the group's id must come before the member's.
KcDispIDArray Path(LONG group, LONG member) {
  KcDispIDArray ids;
  ids.Add(group);
  ids.Add(member);
  return ids;
}

}  // namespace

// Null and empty entries are not counted, so they add no stray separator. Columns A and B give
// "A+B" when stacked and "1.2 * max(A,B)" otherwise; A alone gives "1.2 * A" in both cases. The
// factor takes the label bar 20% past the largest value.
CString LabelBarFormula(const KcStringDLP& columns, bool stacked) {
  CString joined;
  int count = 0;
  for (POSITION position = columns.GetHeadPosition(); position != nullptr;) {
    const CString* column = columns.GetNext(position);
    if (column == nullptr || column->IsEmpty()) continue;
    if (count++ > 0) joined += stacked ? "+" : ",";
    joined += *column;
  }
  if (!stacked && count > 1) joined = "max(" + joined + ")";
  if (!(stacked && count > 1)) {
    CString factor;
    factor.Format("%.1f * ", 1.2);
    joined = factor + joined;
  }
  return joined;
}

// The column is inserted three times just as it stands, so it must already be spelled the way a
// formula expects. A value of 1500 takes "#,##0" and reads 1,500, while 12.5 takes "General".
CString ValueLabelFormula(const CString& column) {
  CString formula;
  formula.Format("formatnum(if(%s >= 1000 | %s <= -1000, \"#,##0\", \"General\"), %s)", static_cast<LPCSTR>(column),
                 static_cast<LPCSTR>(column), static_cast<LPCSTR>(column));
  return formula;
}

namespace {

// Kind 2 and unknown kinds get a name here although BuildAxis refuses them, so a factory for them
// can still be constructed and named.
UINT AxisResourceId(int axisKind) {
  switch (axisKind) {
    case 0:
      return IDS_X_AXIS_NODE_NAME;
    case 1:
      return IDS_Y_AXIS_NODE_NAME;
    case 2:
      return IDS_Z_AXIS_NODE_NAME;
    default:
      return IDS_AXIS_NODE_NAME;
  }
}

}  // namespace

KcCartesianAxisFactory::KcCartesianAxisFactory(int axisKind, int scaleKind)
    : KcAxisNodeFactory(AxisResourceId(axisKind)), m_axisKind(axisKind), m_scaleKind(scaleKind) {}

KcDrawingNode* KcCartesianAxisFactory::BuildAxis(KcProjectDoc* document, KcGraphNode* graph) {
  if (graph == nullptr || (m_axisKind != 0 && m_axisKind != 1)) return nullptr;
  auto* axis = new KcCartesianAxisNode(m_axisKind, m_scaleKind, GetResourceId());
  // The default name loses its digits before a number is added, so a name such as "Axis1" is
  // numbered from "Axis" and does not become "Axis11".
  const CString stem = KcPropertyBag::StripTrailingDigits(axis->GetName());
  CString name;
  if (KcDrawingLevel* level = graph->GetLevel())
    level->MakeNumberedName(name, stem, nullptr);
  else
    graph->MakeUniqueChildName(name, stem);
  axis->SetName(name);
  if (!graph->AddAxis(axis, nullptr)) {
    // The graph did not take the axis, so the reference from its creation is dropped here. On
    // success that same reference goes to the caller.
    axis->Release();
    return nullptr;
  }
  axis->SetDocument(document);
  return axis;
}

KcColumnChartFactory::KcColumnChartFactory() : KcGraphFactory(IDS_COLUMN_CHART_FACTORY) {}
KcBarChartFactory::KcBarChartFactory() : KcColumnChartFactory(IDS_BAR_CHART_FACTORY) {}

// The order matters: BuildGraph reads the value columns from position 0 and the category options
// from position 1.
bool KcColumnChartFactory::CreateOptions(KcGrWizOptionDLP* list) {
  return MakeOptionsOnce(list, [](KcGrWizOptionDLP& made) {
    made.AddNew(new KcColumnChartOption1);
    made.AddNew(new KcColumnChartOption2);
  });
}

// The inherited BuildGraph reads these as the column chart's record types, so they must keep the
// same positions and remain usable as those types.
bool KcBarChartFactory::CreateOptions(KcGrWizOptionDLP* list) {
  return MakeOptionsOnce(list, [](KcGrWizOptionDLP& made) {
    made.AddNew(new KcBarChartOption1);
    made.AddNew(new KcBarChartOption2);
  });
}

// Gives null when an option record is missing, no value column is listed, or the axes, data set or
// a bar cannot be made. A missing legend is not a failure.
KcDrawingNode* KcColumnChartFactory::BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel*) {
  KcGraphBuild build(this, document);
  const bool layout = build.IsHostChart();
  auto* values = build.Record<KcColumnChartOption1>(0);
  auto* categories = build.Record<KcColumnChartOption2>(1);
  if (values == nullptr || categories == nullptr) return nullptr;
  const KcStringDLP& columns = values->m_valueColumns;
  const int n = static_cast<int>(columns.GetCount());
  if (n == 0) return nullptr;
  const bool bar = IsBarChart();
  const bool stacked = categories->m_stacked;
  const bool stackedMulti = stacked && n > 1;

  KcDrawingModel* model = GetDrawingModel();
  KcFactoryParser parser(document, link);
  // The holder keeps the graph through the early returns below, none of which releases it by hand.
  TNodeRef<KcRectangleGraphNode> graph(CreateRectangleGraph(0, 0, build.Width(3.0), build.Height(2.0)));
  graph->SetName(NumberedName(graph->GetName(), 1));

  // The axes; the graph holds them.
  KcDrawingNode* axes[2] = {nullptr, nullptr};
  if (!AddXYAxes(document, graph.Get(), axes)) return nullptr;
  if (bar) axes[1]->SetBooleanProperty(18, true);

  KcDrawingLevel* level = nullptr;
  // The data set is returned while its level comes back through the last argument; every bar and
  // label below is added to that level, so both are required.
  TNodeRef<KcDataSetNode> dataSet(AddDataSet(graph.Get(), link, &level));
  if (!dataSet || level == nullptr) return nullptr;
  KcDiscreteSymbolFactory* labelFactory = model->FindDataSymbolFactory(bar ? 35 : 34);
  KcDiscreteSymbolFactory* valueFactory = model->FindDataSymbolFactory(bar ? 33 : 32);
  KcShapeNodeFactory* textFactory = model->GetBoundedTextFactory();
  // With a single column the sequence stays empty, which later leaves out both the bar colours and
  // the legend panel.
  const CString sequence = n > 1 ? FindOrCreateColorSequence(document) : CString();
  // Side by side, the bars share a width of 0.75, so three columns get 0.25 each. Stacked bars lie
  // over one another and each takes the full 0.75.
  const double width = stacked ? 0.75 : 0.75 / n;

  KcDrawingNode* labelBar = labelFactory != nullptr ? labelFactory->CreateNode(document, level) : nullptr;
  if (labelBar == nullptr) return nullptr;
  level->AddNode(labelBar, axes[0], axes[1], false);
  // The level holds its own reference from AddNode, which is what keeps labelBar usable in the
  // lines after this release.
  labelBar->Release();
  labelBar->SetBooleanPropertyByPath(Path(21, 104), false);
  labelBar->SetNumberPropertyByPath(Path(20, 102), 5);
  labelBar->SetNumberProperty(3, 0);
  labelBar->GetOrCreateProperty(4)->SetDefaultNumber(1.0);
  parser.SetPropertyFormulaById(labelBar, 4, LabelBarFormula(columns, stacked));
  if (!categories->m_categoryColumn.IsEmpty())
    parser.SetPropertyFormulaById(labelBar, 1, categories->m_categoryColumn);

  CString sum;
  int i = 0;
  for (POSITION position = columns.GetHeadPosition(); position != nullptr;) {
    const CString* name = columns.GetNext(position);
    // LabelBarFormula passes over the same entries, so the label bar and the value bars cover the
    // same columns.
    if (name == nullptr || name->IsEmpty()) continue;
    const CString& column = *name;
    // Centres each bar in its share of the range from -0.375 to 0.375. Three columns get -0.25, 0
    // and 0.25; a bar chart runs the other way, 0.25, 0 and -0.25.
    const double offset = stacked ? 0.0 : bar ? 0.375 - (i + 0.5) * width : (i + 0.5) * width - 0.375;
    KcDrawingNode* valueBar = valueFactory != nullptr ? valueFactory->CreateNode(document, level) : nullptr;
    if (valueBar == nullptr) return nullptr;
    valueBar->SetName(NumberedName(valueBar->GetName(), i + 1));
    // The sum grows just below, but the label position further down needs the total without this
    // column.
    const CString previous = sum;
    // Each stacked bar starts where the ones before it end. For A, B and C the third starts at
    // "A+B" with length "C", and its defaults count each column as 1: start 2, length 1. The first
    // bar has no sum yet and starts at 0.
    if (stacked && !sum.IsEmpty()) {
      valueBar->GetOrCreateProperty(3)->SetDefaultNumber(i);
      parser.SetPropertyFormulaById(valueBar, 3, sum);
      sum += "+" + column;
    } else {
      valueBar->SetNumberProperty(3, 0);
      sum = column;
    }
    valueBar->GetOrCreateProperty(4)->SetDefaultNumber(1.0);
    parser.SetPropertyFormulaById(valueBar, 4, column);
    if (layout) parser.SetPropertyFormulaById(valueBar, 14, column);
    valueBar->SetNumberProperty(1, offset);
    valueBar->SetNumberProperty(2, width);
    // The index counts from 0, so the first bar takes entry 0 of the sequence. The legend is built
    // from the same sequence and columns.
    if (!sequence.IsEmpty()) {
      CString colour;
      colour.Format("%s(%d)", static_cast<LPCSTR>(sequence), i);
      parser.SetPropertyFormula(valueBar, valueBar->GetOrCreatePropertyByPath(Path(21, 1001)), colour);
    }
    level->AddNode(valueBar, axes[0], axes[1], false);
    valueBar->Release();

    if (categories->m_valueLabels) {
      auto* panel = new KcPanelNode(10);
      panel->SetName(NumberedName(panel->GetName(), i + 1));
      level->AddNode(panel, axes[0], axes[1], false);
      panel->Release();
      CString location;
      KcWPoint point;
      CString offsetText;
      offsetText.Format("%g", offset);
      // In a stack the label sits in the middle of its own piece: for C after A and B that is "A+B
      // + C/2", with a default of 2.5. Otherwise it sits at the bar's end, for instance "pt(-0.25,
      // A)" in a column chart and "pt(A, 0.25)" in a bar chart, where the coordinates trade
      // places.
      if (stackedMulti) {
        const CString along = previous.IsEmpty() ? column + "/2" : previous + " + " + column + "/2";
        location.Format(bar ? "pt(%s, 0)" : "pt(0, %s)", static_cast<LPCSTR>(along));
        point = bar ? KcWPoint(i + 0.5, offset) : KcWPoint(offset, i + 0.5);
      } else if (bar) {
        location.Format("pt(%s, %s)", static_cast<LPCSTR>(column), static_cast<LPCSTR>(offsetText));
        point = KcWPoint(1.0, offset);
      } else {
        location.Format("pt(%s, %s)", static_cast<LPCSTR>(offsetText), static_cast<LPCSTR>(column));
        point = KcWPoint(offset, 1.0);
      }
      panel->GetOrCreateProperty(1)->SetDefaultPoint(point);
      parser.SetPropertyFormulaById(panel, 1, location);
      KcTextNode* text = KcBoundedTextNodeFactory::CreateTextNode(textFactory, 0, 0, column);
      text->SetName(NumberedName(text->GetName(), i + 1));
      parser.SetPropertyFormulaById(text, 3, ValueLabelFormula(column));
      text->SetFontSize(bar ? 10 : 8);
      text->SetAnchor(stackedMulti ? 4 : bar ? 3 : 1);
      // The label's box fits its text, without a frame or a fill of its own.
      text->SetFitWidth(true);
      text->SetFitHeight(true);
      text->SetMargins(0.02, 0.02, 0.01, 0.01);
      text->SetBorderFillFlag(false);
      text->SetBorderPenStyle(5);
      panel->AddChild(text);
      text->Release();
    }
    ++i;
  }

  KcLegendFactory* legendFactory = model->GetLegendFactory();
  // Without a colour sequence or a legend factory the graph itself is the result, with no panel
  // around it.
  if (sequence.IsEmpty() || legendFactory == nullptr) return build.Finish(graph);
  TNodeRef<KcPanelNode> panel(new KcPanelNode(10));
  panel->SetName(NumberedName(panel->GetName(), 1));
  KcDrawingNode* legend = legendFactory->BuildLegend(document, sequence, columns, 1.7, -1.0, 0, stacked && !bar);
  panel->AddChild(graph.Get());
  // If no legend could be built, the panel is still returned with the graph alone.
  if (legend != nullptr) {
    panel->AddChild(legend);
    legend->Release();
  }
  return build.Finish(panel);
}
