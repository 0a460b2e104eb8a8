#include "client/korbench/tools/korproj/sample_world.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "axl/functions/value_map_res.h"
#include "axl/world/viewpoint.h"
#include "client/korbench/actions/action_kinds.h"
#include "client/korbench/design/property_cmds.h"
#include "client/korbench/factories/chart_factories.h"
#include "client/korbench/factories/control_3d_factories.h"
#include "client/korbench/factories/data_set_factory.h"
#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/factories/factory_parser.h"
#include "client/korbench/factories/shape_palette_factories.h"
#include "client/korbench/graphwizard/graph_wizard.h"
#include "client/korbench/graphwizard/grwiz_options.h"
#include "client/korbench/graphwizard/scatter_chart.h"
#include "client/korbench/graphwizard/table_graph.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/groups/panel_node.h"
#include "client/korbench/nodes/groups/table_nodes.h"
#include "client/korbench/nodes/groups/wormhole_node.h"
#include "client/korbench/nodes/shapes/geometric_nodes.h"
#include "client/korbench/nodes/shape_node.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/publish_profile.h"
#include "client/korbench/project/workspace_doc.h"
#include "client/korbench/props/method_source.h"
#include "client/korbench/props/param_setting.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/output_sink.h"
#include "client/korbench/tools/common/tool_support.h"
#include "datapak/data_locale.h"
#include "gpk/props/disp_id_array.h"
#include "gpk/props/field.h"
#include "gpk/props/property_info.h"
#include "gpk/props/property_type.h"
#include "gpk/props/variable.h"
#include "platform/user/modal_responder.h"
#include "resources/korbenchres/resource.h"

namespace korvane::sample {

namespace {

// The joins from an order to its region.
#define KORVANE_ORDER_REGION                                                                    \
  "FROM orders o JOIN customers c ON c.customer_id = o.customer_id JOIN cities ci ON ci.city_id = " \
  "c.city_id JOIN regions r ON r.region_id = ci.region_id "

const std::vector<KsSampleQuery> kQueries = {
    {"RegionRevenue",
     "SELECT r.region_id AS region_id, r.name AS region, ROUND(SUM(o.amount)) AS revenue " KORVANE_ORDER_REGION
     "GROUP BY r.region_id, r.name ORDER BY r.region_id"},
    {"MonthlyRevenue",
     "SELECT o.month_no AS month_no, o.month AS month, ROUND(SUM(o.amount)) AS revenue FROM orders o GROUP BY o.month_no, o.month "
     "ORDER BY o.month_no"},
    {"CategoryRevenue",
     "SELECT p.category AS category, ROUND(SUM(o.amount)) AS revenue FROM orders o JOIN products p ON p.product_id = "
     "o.product_id GROUP BY p.category ORDER BY p.category"},
    {"TopCustomers",
     "SELECT c.name AS customer, ci.name AS city, COUNT(*) AS order_count, ROUND(SUM(o.amount), 2) AS revenue "
     "FROM orders o JOIN customers c ON c.customer_id = o.customer_id JOIN cities ci ON ci.city_id = c.city_id "
     "GROUP BY c.customer_id, c.name, ci.name ORDER BY revenue DESC, c.name LIMIT 10"},
    {"RegionMonths",
     "SELECT o.month_no AS month_no, o.month AS month, ROUND(SUM(o.amount)) AS revenue " KORVANE_ORDER_REGION
     "WHERE r.name = :region GROUP BY o.month_no, o.month ORDER BY o.month_no"},
    {"RegionProducts",
     "SELECT p.name AS product, SUM(o.quantity) AS units, ROUND(SUM(o.amount), 2) AS revenue " KORVANE_ORDER_REGION
     "JOIN products p ON p.product_id = o.product_id WHERE r.name = :region GROUP BY p.name "
     "ORDER BY revenue DESC, p.name LIMIT 5"},
    {"Cities",
     "SELECT ci.city_id AS city_id, ci.name AS city, r.name AS region, ci.x AS x, ci.y AS y, COUNT(*) AS order_count, "
     "ROUND(SUM(o.amount)) AS revenue " KORVANE_ORDER_REGION
     "GROUP BY ci.city_id, ci.name, r.name, ci.x, ci.y ORDER BY ci.city_id"},
    {"CityOrders",
     "SELECT city, x, y, order_id, order_date, customer, amount, latest FROM (SELECT ci.name AS city, ci.x, ci.y, "
     "o.order_id, o.order_date, c.name AS customer, o.amount, ROW_NUMBER() OVER (PARTITION BY ci.city_id ORDER BY "
     "o.order_id DESC) AS latest FROM orders o JOIN customers c ON c.customer_id = o.customer_id JOIN cities ci ON "
     "ci.city_id = c.city_id) t WHERE latest <= 4 ORDER BY city, latest"},
};

#undef KORVANE_ORDER_REGION

// Each scene is laid out in inches from its lower left corner and placed
// with its middle, where its viewpoint Default looks, at the world's
// origin: where the studio's design view opens.
struct KsCentre {
  double x, y;
};
constexpr KsCentre kOverviewCentre{6.5, 4.15};
constexpr KsCentre kRegionCentre{6.3, 4.35};
constexpr KsCentre kCitiesCentre{5.1, 4.5};

// The text node's text, as a property.
constexpr LONG kTextValueId = 3;

constexpr COLORREF kTitleColour = RGB(24, 38, 74);
constexpr COLORREF kNoteColour = RGB(90, 98, 120);
constexpr COLORREF kLinkColour = RGB(20, 90, 190);

// Answers what the factories ask as the designer of the sample does: a 3D
// chart shows a query's data, a table is filled from its query; every
// other box takes its default and is kept as an error.
class KcSampleAnswers : public korvane::ModalResponder {
 public:
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    for (UINT question : {IDS_CHART_QUERY_QUESTION, IDS_TABLE_FILL_QUESTION}) {
      CString text;
      text.LoadString(question);
      if (box.text == korvane::studio::Str(text)) return IDYES;
    }
    if (m_error.empty()) m_error = box.text;
    return std::nullopt;
  }
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& dialog) override {
    return korvane::DialogAnswer{{}, dialog.round == 0 ? IDOK : IDCANCEL};
  }
  const std::string& Error() const { return m_error; }

 private:
  std::string m_error;
};

// The studio's output while the sample is built: its notes (a 3D control
// inserted, say) are dropped, its first error or warning kept.
class KcSampleOutput : public korvane::studio::KcScopedOutputListener {
 public:
  void OnOutputMessage(const CString& text, int kind) override {
    if ((kind == OutputError || kind == OutputWarning) && m_error.empty()) m_error = korvane::studio::Str(text);
  }
  const std::string& Error() const { return m_error; }

 private:
  std::string m_error;
};

// The node of that name in the tree under the node: a group's children,
// a data set's template levels.
KcDrawingNode* FindNode(KcDrawingNode* node, const CString& name) {
  if (node == nullptr) return nullptr;
  if (node->GetName().CompareNoCase(name) == 0) return node;
  if (auto* group = dynamic_cast<KcGroupNode*>(node))
    for (POSITION at = group->GetChildren().GetHeadPosition(); at != nullptr;)
      if (KcDrawingNode* found = FindNode(group->GetChildren().GetNext(at), name)) return found;
  if (auto* data = dynamic_cast<KcDataNode*>(node); data != nullptr && data->GetTemplate() != nullptr)
    for (int index = 0; index < data->GetTemplate()->GetLevelCount(); ++index) {
      KcDrawingLevel* level = data->GetTemplate()->GetLevelAt(index);
      for (POSITION at = level->GetChildren().GetHeadPosition(); at != nullptr;)
        if (KcDrawingNode* found = FindNode(level->GetChildren().GetNext(at), name)) return found;
    }
  return nullptr;
}

// The first data set under the node.
KcDataNode* FindDataSet(KcDrawingNode* node) {
  if (auto* data = dynamic_cast<KcDataNode*>(node)) return data;
  if (auto* group = dynamic_cast<KcGroupNode*>(node))
    for (POSITION at = group->GetChildren().GetHeadPosition(); at != nullptr;)
      if (KcDataNode* found = FindDataSet(group->GetChildren().GetNext(at))) return found;
  return nullptr;
}

struct KsColumnStyle {
  const char* heading;
  double width;
  // The data cell's text over the row's columns; null for the column's
  // value as it comes.
  const char* formula;
};

// The drill-down wizard's answers for a jump into an existing scene.
class KcDrilldownAnswers : public KiDrilldownAnswers {
 public:
  explicit KcDrilldownAnswers(KcDrawing* target) : m_target(target) {}
  ~KcDrilldownAnswers() override { settings.DeleteAll(); }
  CString GetTargetSceneName() const override { return m_target->GetName(); }
  KcDrawing* GetExistingTarget() const override { return m_target; }
  KcActionJump* GetJumpAction() const override { return &jump; }
  const KcParamSettingDLP* GetNewParameterSettings() const override { return &settings; }

  mutable KcActionJump jump;
  KcParamSettingDLP settings;

 private:
  KcDrawing* m_target;
};

KcDispIDArray FillColourPath() {
  // The value bar's fill, its colour.
  KcDispIDArray ids;
  ids.Add(21);
  ids.Add(1001);
  return ids;
}

class KcSampleBuilder {
 public:
  explicit KcSampleBuilder(KcProjectDoc* document) : m_document(document) {}

  bool Build() {
    m_document->AddConnInfo(new KcDbConnInfoODBC(kConnection, kDataSource, "", "", ""));
    for (const KsSampleQuery& sample : kQueries)
      if (!AddQuery(sample)) return false;
    if (!AddColourMap()) return false;
    // The new world's scene becomes the Overview.
    KcDrawing* overview = m_document->FindDrawing("Scene1", false);
    if (overview == nullptr || !m_document->RenameDrawing(overview, "Overview"))
      return Fail("the Overview cannot be made");
    KcDrawing* region = AddScene("Region");
    KcDrawing* cities = AddScene("Cities");
    if (region == nullptr || cities == nullptr) return false;
    if (!BuildRegion(region) || !BuildCities(cities) || !BuildOverview(overview, region, cities)) return false;
    m_document->GetWorkspace()->SetStartScene("Overview");
    // Every row of every query, and no log-in: the shop's database knows
    // no users.
    m_document->SetDatasheetRowLimitOn(false);
    auto* profile = new KcPublishProfile;
    profile->name = KcPublishProfile::GetDefaultProfileName();
    profile->threeTier = true;
    profile->requireLogin = false;
    profile->limitRows = false;
    profile->createPages = false;
    profile->testAction = 0;
    profile->startScene = "Overview";
    m_document->GetPublishProfiles()->AddTail(profile);
    if (!m_answers.Error().empty()) return Fail(m_answers.Error());
    return m_output.Error().empty() || Fail(m_output.Error());
  }

  const std::string& Error() const { return m_error; }

 private:
  bool Fail(const std::string& error) {
    if (m_error.empty()) m_error = error;
    return false;
  }

  bool AddQuery(const KsSampleQuery& sample) {
    auto* query = new KcQuery(sample.name);
    query->SetConnectionName(kConnection);
    query->SetSql(sample.sql);
    query->SetSqlMode(true);
    // Typed SQL is not what the (empty) diagram describes.
    query->GetDiagram()->SetValid(false);
    const bool added = m_document->AddQuery(query);
    query->Release();
    return added || Fail(std::string("the query ") + sample.name + " cannot join the world");
  }

  // RevenueShades: a region's bar from pale to deep blue by its revenue.
  bool AddColourMap() {
    auto* map = new KcResColorValueMap("RevenueShades");
    map->SetContinuous(true);
    map->SetBottomDefaultColor(RGB(170, 196, 232));
    map->InsertBreakPoint(20000, RGB(170, 196, 232));
    map->InsertBreakPoint(45000, RGB(26, 72, 150));
    map->SetTopDefaultColor(RGB(26, 72, 150));
    const bool added = m_document->AddExecRes(map);
    map->Release();
    return added || Fail("the colour map RevenueShades cannot join the world");
  }

  KcDrawing* AddScene(const char* name) {
    KcDrawing* scene = m_document->CreateDrawing(name);
    const bool added = scene != nullptr && scene->GetName() == name && m_document->AddDrawing(scene);
    if (scene != nullptr) scene->Release();
    if (!added) {
      Fail(std::string("the scene ") + name + " cannot be made");
      return nullptr;
    }
    return scene;
  }

  // A text at the point (its top left), of the size and colour.
  KcTextNode* AddText(KcDrawingLevel* level, const char* name, double x, double y, const CString& text, double size,
                      COLORREF colour, bool bold = false) {
    KcTextNode* node =
        KcBoundedTextNodeFactory::CreateTextNode(GetDrawingModel()->GetBoundedTextFactory(), X(x), Y(y), text);
    node->SetName(name);
    node->SetFontSize(size);
    node->SetTextColor(colour);
    if (bold) node->SetBold(true);
    // The point is the text's top left; the box grows with the text and is
    // neither filled nor framed.
    node->SetAnchor(6);
    node->SetFitWidth(true);
    node->SetFitHeight(true);
    node->SetBorderFillFlag(false);
    node->SetBorderPenStyle(5);
    const bool added = level->AddNode(node);
    node->Release();
    if (!added) {
      Fail(std::string("the text ") + name + " cannot be placed");
      return nullptr;
    }
    return node;
  }

  // What the graph wizard builds with the factory over the query, its
  // records filled by the choices, placed in the level at the box.
  KcDrawingNode* AddGraph(KcShapeNodeFactory& factory, KcDrawingLevel* level, const char* name, const char* query,
                          const korvane::studio::KsRecordChoices& choices, double x, double y, double width,
                          double height) {
    KcScriptedGraphWizardMaker wizard(query, [&choices](KcShapeNodeFactory*, KcGrWizOptionDLP& records) {
      korvane::studio::FillWizardRecords(choices, records);
    });
    KcDrawingNode* node = factory.CreateNode(m_document, level);
    if (node == nullptr) {
      Fail(std::string("the graph over ") + query + " cannot be built");
      return nullptr;
    }
    node->SetName(name);
    if (auto* shape = dynamic_cast<KcShapeNode*>(node)) {
      shape->SetLocation(KcDimension(X(x)), KcDimension(Y(y)));
      shape->SetWidth(KcDimension(width));
      shape->SetHeight(KcDimension(height));
    }
    const bool added = level->AddNode(node);
    if (added) factory.OnNodeInserted(m_document, node);
    node->Release();
    if (!added) {
      Fail(std::string("the graph over ") + query + " cannot be placed");
      return nullptr;
    }
    return node;
  }

  // The table's title, its columns' headings, widths (inches) and texts,
  // over what the graph wizard
  // built: the title row, the header row, then the data set's row.
  bool StyleTable(KcDrawingNode* node, const char* title, const std::vector<KsColumnStyle>& columns) {
    auto* table = dynamic_cast<KcTableNode*>(node);
    if (table == nullptr) return Fail("no table to style");
    std::vector<KcTableRowNode*> rows;
    for (POSITION at = table->GetChildren().GetHeadPosition(); at != nullptr;) {
      KcDrawingNode* child = table->GetChildren().GetNext(at);
      if (auto* row = dynamic_cast<KcTableRowNode*>(child)) rows.push_back(row);
      if (auto* data = dynamic_cast<KcDataNode*>(child); data != nullptr && data->GetTemplate() != nullptr)
        for (POSITION inner = data->GetTemplate()->GetLevelAt(0)->GetChildren().GetHeadPosition(); inner != nullptr;)
          if (auto* row = dynamic_cast<KcTableRowNode*>(data->GetTemplate()->GetLevelAt(0)->GetChildren().GetNext(inner)))
            rows.push_back(row);
    }
    if (rows.size() != 3) return Fail("the table has no title, header and data rows");
    double width = 0, narrowest = columns.empty() ? 0 : columns[0].width;
    for (const KsColumnStyle& column : columns) {
      width += column.width;
      narrowest = std::min(narrowest, column.width);
    }
    // The table shares the title's width out among the columns it spans
    // before it reads theirs: no wider than the narrowest column's share, it
    // widens none of them.
    const double titleWidth = narrowest * static_cast<double>(columns.size());
    for (size_t r = 0; r < rows.size(); ++r) {
      size_t c = 0;
      for (POSITION at = rows[r]->GetChildren().GetHeadPosition(); at != nullptr; ++c) {
        auto* cell = dynamic_cast<KcTableCellNode*>(rows[r]->GetChildren().GetNext(at));
        auto* text = cell != nullptr && !cell->GetChildren().IsEmpty()
                         ? dynamic_cast<KcTextNode*>(cell->GetChildren().GetHead())
                         : nullptr;
        if (text == nullptr || (r > 0 && c >= columns.size())) return Fail("a table cell holds no text");
        const double cellWidth = r == 0 ? titleWidth : columns[c].width;
        cell->SetWidth(KcDimension(cellWidth));
        text->SetWidth(KcDimension(cellWidth));
        text->SetFontSize(r == 0 ? 11 : 10);
        if (r == 0) text->SetTextValue(title);
        if (r == 1) text->SetTextValue(columns[c].heading);
        if (r == 2 && columns[c].formula != nullptr &&
            !SetFormulaOn(text, FindDataSet(table), kTextValueId, columns[c].formula))
          return false;
      }
    }
    table->SetWidth(KcDimension(width));
    return true;
  }

  // The formula as the node's property (by its dispatch id, or the path of
  // ids into its groups), read over the query of the data set that holds
  // the node (and the scene's parameters).
  bool SetFormula(KcDrawingNode* root, const CString& nodeName, LONG id, const CString& formula,
                  KcDrawing* scene = nullptr) {
    KcDispIDArray path;
    path.Add(id);
    return SetFormula(root, nodeName, path, formula, scene);
  }
  bool SetFormula(KcDrawingNode* root, const CString& nodeName, const KcDispIDArray& path, const CString& formula,
                  KcDrawing* scene = nullptr) {
    KcDrawingNode* node = FindNode(root, nodeName);
    return node != nullptr ? SetFormulaOn(node, FindDataSet(root), path, formula, scene)
                           : Fail("no node " + korvane::studio::Str(nodeName));
  }
  bool SetFormulaOn(KcDrawingNode* node, KcDataNode* data, LONG id, const CString& formula) {
    KcDispIDArray path;
    path.Add(id);
    return SetFormulaOn(node, data, path, formula);
  }
  bool SetFormulaOn(KcDrawingNode* node, KcDataNode* data, const KcDispIDArray& path, const CString& formula,
                    KcDrawing* scene = nullptr) {
    KcFactoryParser parser(m_document, data != nullptr ? data->GetDataLink() : nullptr);
    if (scene != nullptr) parser.AddVariables(*scene->GetParameters());
    KcProperty* property = node->GetOrCreatePropertyByPath(path);
    if (property == nullptr || !parser.SetPropertyFormula(node, property, formula))
      return Fail("the formula " + korvane::studio::Str(formula) + " of " + korvane::studio::Str(node->GetName()) +
                  " is refused");
    return true;
  }

  // A text that jumps to the scene's viewpoint Default when clicked.
  bool AddJumpText(KcDrawingLevel* level, const char* name, double x, double y, const char* text, const char* scene) {
    KcTextNode* node = AddText(level, name, x, y, text, 11, kLinkColour);
    if (node == nullptr) return false;
    KcFactoryParser parser(m_document, nullptr);
    KcActionJump jump;
    jump.SetScene(parser.ParseText(scene, SFString, false));
    jump.SetViewpoint(parser.ParseText("Default", SFString, false));
    auto* click = new KcBuiltInMethod("Click");
    click->SetAction(jump.Clone());
    return node->AddMethodSource(click) || Fail(std::string("the jump of ") + name + " is refused");
  }

  // The scene's viewpoint of that name at the point, seen from the
  // elevation (100: the scene at its size).
  bool SetViewpoint(KcDrawing* scene, const char* name, double x, double y, double elevation) {
    KcViewpoint* viewpoint = scene->GetViewpoint(name);
    if (viewpoint == nullptr) viewpoint = m_document->InsertViewpoint(scene, name, false);
    if (viewpoint == nullptr) return Fail(std::string("the viewpoint ") + name + " cannot be made");
    viewpoint->SetLocation(KcDimension(X(x)), KcDimension(Y(y)));
    viewpoint->SetElevation(elevation);
    return true;
  }

  // The Overview, about 13 by 8 inches (graphs and wormholes stand at
  // their centres, texts and tables at their top left corners).
  bool BuildOverview(KcDrawing* scene, KcDrawing* region, KcDrawing* cities) {
    m_centre = kOverviewCentre;
    KcDrawingLevel* level = scene->GetLevelAt(0);
    if (AddText(level, "Title", 0.3, 8.0, "Korvane Shop: sales in 2023 and 2024", 20, kTitleColour, true) == nullptr ||
        AddText(level, "Hint", 0.3, 7.55,
                "Click a region's bar to see its months; zoom into the map to see each city's latest orders", 10,
                kNoteColour) == nullptr)
      return false;

    AddText(level, "RegionHeading", 0.3, 7.15, "Revenue by region", 12, kTitleColour, true);
    KcColumnChartFactory columns;
    korvane::studio::KsRecordChoices byRegion;
    byRegion.records.values = {"revenue"};
    byRegion.records.named["category"] = "region";
    KcDrawingNode* chart = AddGraph(columns, level, "RegionChart", "RegionRevenue", byRegion, 2.45, 5.45, 3.6, 2.3);
    if (chart == nullptr) return false;
    // The bar's colour follows its revenue through the colour map; its
    // label shows the revenue in whole units.
    if (!SetFormula(chart, "Column1", FillColourPath(), "RevenueShades(revenue)") ||
        !SetFormula(chart, "Text1", kTextValueId, "formatnum(\"#,##0\", revenue)"))
      return false;
    // The label stands over its bar, as wide as its text, unframed.
    if (auto* label = dynamic_cast<KcTextNode*>(FindNode(chart, "Text1"))) {
      label->SetFitWidth(true);
      label->SetFontSize(9);
      label->SetBold(true);
      label->SetTextColor(kTitleColour);
      label->SetBorderFillFlag(false);
      label->SetBorderPenStyle(5);
    }
    // The drill-down: a click on a region's bar shows Region for it.
    if (!AddDrilldown(chart, region)) return false;

    AddText(level, "CategoryHeading", 4.6, 7.15, "Revenue by category", 12, kTitleColour, true);
    KcPie3DNodeFactory pie;
    korvane::studio::KsRecordChoices byCategory;
    byCategory.records.values = {"revenue"};
    byCategory.records.named["category"] = "category";
    if (AddGraph(pie, level, "CategoryPie", "CategoryRevenue", byCategory, 6.5, 5.35, 3.9, 2.9) == nullptr)
      return false;

    KcTableFactory table;
    korvane::studio::KsRecordChoices best;
    best.records.values = {"customer", "city", "order_count", "revenue"};
    KcDrawingNode* customers = AddGraph(table, level, "BestCustomers", "TopCustomers", best, 8.65, 7.15, 3.85, 2.6);
    if (customers == nullptr ||
        !StyleTable(customers, "The ten best customers",
                    {{"Customer", 1.25, nullptr}, {"City", 1.05, nullptr}, {"Orders", 0.65, nullptr},
                     {"Revenue", 0.9, "formatnum(\"#,##0.00\", revenue)"}}))
      return false;

    AddText(level, "MonthHeading", 0.3, 3.75, "Revenue by month (January 2023 is month 1)", 12, kTitleColour, true);
    KcXYChartFactory line;
    korvane::studio::KsRecordChoices byMonth;
    byMonth.records.values = {"month_no", "revenue"};
    KcDrawingNode* months = AddGraph(line, level, "MonthChart", "MonthlyRevenue", byMonth, 3.4, 1.95, 5.4, 2.2);
    if (months == nullptr) return false;
    // The months' axis in whole quarters: 0, 3, ... 24.
    auto* monthAxis = dynamic_cast<KcDrawingNode*>(FindAxis(months, "XAxis"));
    if (monthAxis == nullptr || !SetNamed(monthAxis, "AutoscaleLowerLimit", false) ||
        !SetNamed(monthAxis, "AutoscaleUpperLimit", false) || !SetNamed(monthAxis, "LowerLimit", 0.0) ||
        !SetNamed(monthAxis, "UpperLimit", 25.0) || !SetNamed(monthAxis, "IntervalSetting", 0.0) ||
        !SetNamed(monthAxis, "MajorInterval", 3.0))
      return Fail("the months' axis cannot be set");

    // The wormhole shows the whole map of Cities inside the Overview; a
    // person zooms into it, or enters it.
    auto* wormhole = new KcWormholeNode(cities);
    wormhole->SetName("CityMap");
    wormhole->SetLocation(KcDimension(X(9.6)), KcDimension(Y(1.85)));
    wormhole->SetWidth(KcDimension(5.4));
    wormhole->SetHeight(KcDimension(3.0));
    wormhole->SetDocument(m_document);
    const bool placed = level->AddNode(wormhole);
    wormhole->Release();
    if (!placed) return Fail("the wormhole into Cities cannot be placed");
    if (!SetNamed(wormhole, "Title", "The shop's cities: zoom in, or enter the map") ||
        !SetNamed(wormhole, "DrawingCenter", KcWPoint(5.0 - kCitiesCentre.x, 4.2 - kCitiesCentre.y)) || !SetNamed(wormhole, "ZoomFactor", 0.32))
      return false;

    return SetViewpoint(scene, "Default", kOverviewCentre.x, kOverviewCentre.y, 100) && m_error.empty();
  }

  // The drill-down command as the wizard gives it: the region's name
  // passed to the scene parameter region of Region.
  bool AddDrilldown(KcDrawingNode* chart, KcDrawing* target) {
    KcDataNode* data = FindDataSet(chart);
    KcDrawingNode* bar = FindNode(chart, "Column1");
    KcDrawingLevel* level = bar != nullptr ? bar->GetLevel() : nullptr;
    if (data == nullptr || level == nullptr) return Fail("the chart of the regions has no bar");
    KcFactoryParser parser(m_document, data->GetDataLink());
    KcDrilldownAnswers answers(target);
    answers.jump.SetScene(parser.ParseText(target->GetName(), SFString, false));
    answers.jump.SetViewpoint(parser.ParseText("Default", SFString, false));
    answers.settings.AddTail(
        new KcParamSetting("region", FieldTypeToPropertyType(SFString), parser.ParseText("=region", SFString, false)));
    return m_document->InsertDrilldown(&answers, bar, level) || Fail("the drill-down to Region is refused");
  }

  bool BuildRegion(KcDrawing* scene) {
    m_centre = kRegionCentre;
    // The region the scene shows when it is opened by its tab.
    auto* parameter = new KcVariable("region", false, SFString);
    KcField* east = KcField::CreateField(SFString);
    if (east == nullptr || !east->SetValue("East", KcDataLocale::GetEnglishDataLocale()) ||
        !parameter->SetDefaultValue(east))
      delete east;
    const bool inserted = m_document->InsertParameter(scene, parameter, false);
    parameter->Release();
    if (!inserted) return Fail("the parameter region cannot be made");

    KcDrawingLevel* level = scene->GetLevelAt(0);
    KcTextNode* title = AddText(level, "Title", 0.3, 6.6, "Revenue in the region", 20, kTitleColour, true);
    if (title == nullptr || !SetFormula(title, "Title", kTextValueId, "\"Revenue in \" + region", scene))
      return false;
    if (!AddJumpText(level, "Back", 9.6, 6.5, "Back to the overview", "Overview")) return false;

    AddText(level, "MonthHeading", 0.3, 5.8, "Revenue by month (January 2023 is month 1)", 12, kTitleColour, true);
    KcColumnChartFactory columns;
    korvane::studio::KsRecordChoices byMonth;
    byMonth.records.values = {"revenue"};
    byMonth.records.named["category"] = "month_no";
    byMonth.records.flags = {"no-labels"};
    KcDrawingNode* months = AddGraph(columns, level, "MonthChart", "RegionMonths", byMonth, 4.2, 3.6, 7.0, 2.8);
    KcDrawingNode* bar = months != nullptr ? FindNode(months, "Column1") : nullptr;
    if (bar == nullptr) return Fail("the chart of the months has no bar");
    bar->SetNumberPropertyByPath(FillColourPath(), static_cast<double>(RGB(26, 72, 150)));

    KcTableFactory table;
    korvane::studio::KsRecordChoices best;
    best.records.values = {"product", "units", "revenue"};
    KcDrawingNode* products = AddGraph(table, level, "BestProducts", "RegionProducts", best, 8.4, 5.8, 3.4, 1.6);
    if (products == nullptr ||
        !StyleTable(products, "The region's best products",
                    {{"Product", 1.4, nullptr}, {"Units", 0.9, nullptr},
                     {"Revenue", 1.0, "formatnum(\"#,##0.00\", revenue)"}}))
      return false;
    return SetViewpoint(scene, "Default", kRegionCentre.x, kRegionCentre.y, 100) && m_error.empty();
  }

  // The node's property of that name (a group's member by its path, as
  // "FillStyle.ForegroundColor") set to the number or flag.
  bool SetNamed(KcDrawingNode* node, const char* name, double number) {
    KcPropertyInfoDLP infos;
    const KcPropertyInfo* info = node->FillPropertyInfos(&infos) ? infos.FindInfoFromPath(name) : nullptr;
    return (info != nullptr && node->SetNumberPropertyByInfo(info, number) != nullptr) ||
           Fail(std::string("no property ") + name + " of " + korvane::studio::Str(node->GetName()));
  }
  bool SetNamed(KcDrawingNode* node, const char* name, const KcWPoint& point) {
    KcPropertyInfoDLP infos;
    const KcPropertyInfo* info = node->FillPropertyInfos(&infos) ? infos.FindInfoFromPath(name) : nullptr;
    return (info != nullptr && node->SetPointPropertyByInfo(info, point) != nullptr) ||
           Fail(std::string("no property ") + name + " of " + korvane::studio::Str(node->GetName()));
  }
  bool SetNamed(KcDrawingNode* node, const char* name, const char* text) {
    KcPropertyInfoDLP infos;
    const KcPropertyInfo* info = node->FillPropertyInfos(&infos) ? infos.FindInfoFromPath(name) : nullptr;
    return (info != nullptr && node->SetTextPropertyByInfo(info, text) != nullptr) ||
           Fail(std::string("no property ") + name + " of " + korvane::studio::Str(node->GetName()));
  }
  bool SetNamed(KcDrawingNode* node, const char* name, bool flag) {
    KcPropertyInfoDLP infos;
    const KcPropertyInfo* info = node->FillPropertyInfos(&infos) ? infos.FindInfoFromPath(name) : nullptr;
    return (info != nullptr && node->SetBooleanPropertyByInfo(info, flag) != nullptr) ||
           Fail(std::string("no property ") + name + " of " + korvane::studio::Str(node->GetName()));
  }

  // A text of a row: its formula over the row's columns, at the point in
  // its panel (the point its top centre).
  KcTextNode* RowText(const char* name, double x, double y, double size, COLORREF colour, bool bold = false) {
    KcTextNode* node =
        KcBoundedTextNodeFactory::CreateTextNode(GetDrawingModel()->GetBoundedTextFactory(), x, y, CString());
    node->SetName(name);
    node->SetFontSize(size);
    node->SetTextColor(colour);
    if (bold) node->SetBold(true);
    node->SetAnchor(7);
    node->SetFitWidth(true);
    node->SetFitHeight(true);
    node->SetBorderFillFlag(false);
    node->SetBorderPenStyle(5);
    return node;
  }

  // Cities: the map of the shop's cities, a scatter chart over the rows'
  // map points whose hidden axes run one unit an inch. Level 1 shows each
  // city as a circle sized by its revenue with its name; closer in than
  // elevation 50, level 2 adds each city's latest orders under it.
  bool BuildCities(KcDrawing* scene) {
    m_centre = kCitiesCentre;
    KcDrawingLevel* map = scene->GetLevelAt(0);
    if (AddText(map, "Title", 0.3, 8.8, "The shop's cities", 20, kTitleColour, true) == nullptr ||
        AddText(map, "Hint", 0.3, 8.35, "Zoom in for each city's latest orders", 10, kNoteColour) == nullptr ||
        !AddJumpText(map, "Back", 8.4, 8.7, "Back to the overview", "Overview"))
      return false;
    KcScatterChartFactory scatter;
    korvane::studio::KsRecordChoices points;
    points.records.values = {"x", "y"};
    KcDrawingNode* graph = AddGraph(scatter, map, "CityMap", "Cities", points, 5.0, 4.0, 10.0, 8.0);
    if (graph == nullptr) return false;
    for (const char* axis : {"XAxis", "YAxis"}) {
      auto* node = dynamic_cast<KcDrawingNode*>(FindAxis(graph, axis));
      if (node == nullptr) return Fail(std::string("the map has no ") + axis);
      const double upper = axis[0] == 'X' ? 10.0 : 8.0;
      if (!SetNamed(node, "Visible", false) || !SetNamed(node, "AutoscaleLowerLimit", false) ||
          !SetNamed(node, "AutoscaleUpperLimit", false) || !SetNamed(node, "LowerLimit", 0.0) ||
          !SetNamed(node, "UpperLimit", upper))
        return false;
    }
    if (KcDrawingNode* background = FindNode(graph, "Background"))
      background->SetNumberPropertyByPath(FillColourPath(), static_cast<double>(RGB(238, 243, 250)));
    auto* city = dynamic_cast<KcPanelNode*>(FindNode(graph, "AlignPanel1"));
    KcDataNode* data = FindDataSet(graph);
    if (city == nullptr || data == nullptr) return Fail("the map has no row panel");
    while (!city->GetChildren().IsEmpty()) city->RemoveChild(city->GetChildren().GetHead());
    KcEllipseNode* mark = KcEllipseNodeFactory::CreateEllipseNode(nullptr, 0, 0, 0.3, 0.3, RGB(26, 72, 150));
    mark->SetName("Mark");
    KcTextNode* name = RowText("CityName", 0, -0.2, 9, kTitleColour, true);
    KcTextNode* revenue = RowText("CityRevenue", 0, -0.36, 7, kNoteColour);
    for (KcDrawingNode* node : std::initializer_list<KcDrawingNode*>{mark, name, revenue}) {
      city->AddChildShape(node);
      node->Release();
    }
    if (!SetFormulaOn(mark, data, 2, "0.1 + revenue / 60000") || !SetFormulaOn(mark, data, 3, "0.1 + revenue / 60000") ||
        !SetFormulaOn(name, data, kTextValueId, "city") ||
        !SetFormulaOn(revenue, data, kTextValueId,
                      "formatnum(\"#,##0\", revenue) + \" in \" + formatnum(\"0\", order_count) + \" orders\""))
      return false;

    // Closer in, the same map and each city's latest orders under it.
    KcDrawingLevel* near = m_document->NewLevel(scene, true);
    auto* nearMap = near != nullptr ? dynamic_cast<KcGraphNode*>(near->FindChild("CityMap")) : nullptr;
    if (nearMap == nullptr) return Fail("the level of the orders cannot be made");
    if (auto* hint = dynamic_cast<KcTextNode*>(near->FindChild("Hint")))
      hint->SetTextValue("Each city with its four latest orders");
    auto* link = new KcQueryLinkNode;
    link->SetDocument(m_document);
    link->SetQueryByName("CityOrders");
    // A data set of its own name beside the map's cities.
    auto* orders = new KcDataSetNode(0, link);
    link->Release();
    orders->SetName("OrderLines");
    if (orders->GetTemplate()->GetLevelCount() == 0) {
      auto* first = new KcDrawingLevel(orders->GetTemplate());
      orders->GetTemplate()->AppendLevel(first, false);
      first->Release();
    }
    KcDrawingLevel* rows = orders->GetTemplate()->GetLevelAt(0);
    const bool joined = nearMap->AddDataSet(orders, nullptr);
    orders->Release();
    if (!joined) return Fail("the data set of the orders cannot be made");
    orders->SetDocument(m_document);
    auto* panel = new KcPanelNode(10);
    panel->SetName("Order");
    panel->SetPointProperty(1, KcWPoint(0, 0));
    KcTextNode* line = RowText("OrderLine", 0, 0, 5, RGB(40, 44, 60));
    panel->AddChildShape(line);
    line->Release();
    const bool placed = rows->AddNode(panel, FindAxis(nearMap, "XAxis"), FindAxis(nearMap, "YAxis"), false);
    panel->Release();
    if (!placed || !SetFormulaOn(panel, orders, 1, "pt(x, y - 0.42 - 0.09 * latest)") ||
        !SetFormulaOn(line, orders, kTextValueId,
                      "order_date + \"  \" + customer + \"  \" + formatnum(\"#,##0.00\", amount)"))
      return Fail("the orders cannot be placed");

    // The whole map, and each region from closer in.
    return SetViewpoint(scene, "Default", kCitiesCentre.x, kCitiesCentre.y, 122) && SetViewpoint(scene, "North", 4.7, 6.6, 48) &&
           SetViewpoint(scene, "East", 7.4, 3.9, 48) && SetViewpoint(scene, "South", 5.4, 1.4, 48) &&
           SetViewpoint(scene, "West", 1.8, 4.0, 48) && m_error.empty();
  }

  // The graph's first axis whose name begins so.
  static KcDrawingNode* FindAxis(KcDrawingNode* graph, const char* prefix) {
    auto* group = dynamic_cast<KcGroupNode*>(graph);
    if (group == nullptr) return nullptr;
    for (POSITION at = group->GetChildren().GetHeadPosition(); at != nullptr;) {
      KcDrawingNode* child = group->GetChildren().GetNext(at);
      if (child->GetName().Find(prefix) == 0) return child;
    }
    return nullptr;
  }

  // The point of the scene being built, in inches from its lower left corner,
  // that is the world's origin.
  double X(double x) const { return x - m_centre.x; }
  double Y(double y) const { return y - m_centre.y; }

  KcProjectDoc* m_document;
  KsCentre m_centre{0, 0};
  KcSampleAnswers m_answers;
  KcSampleOutput m_output;
  korvane::ScopedModalResponder m_scope{m_answers};
  std::string m_error;
};

}  // namespace

const std::vector<KsSampleQuery>& SampleQueries() { return kQueries; }

bool BuildSampleWorld(KcProjectDoc* document, std::string& error) {
  KcSampleBuilder builder(document);
  const bool built = builder.Build();
  if (!built) error = builder.Error();
  return built;
}

}  // namespace korvane::sample
