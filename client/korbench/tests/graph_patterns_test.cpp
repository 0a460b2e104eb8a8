// The table, crosstab, matrix, spiral and horizon kinds of the graph
// wizard built over a query with their records set as the pages would set
// them, and the table's and crosstab's plain path through the fill
// question and the insert dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/korbench/graphwizard/cluster_graph.h"
#include "client/korbench/graphwizard/crosstab_graph.h"
#include "client/korbench/graphwizard/graph_wizard.h"
#include "client/korbench/graphwizard/horizon_pattern.h"
#include "client/korbench/graphwizard/matrix_pattern.h"
#include "client/korbench/graphwizard/spiral_pattern.h"
#include "client/korbench/graphwizard/table_graph.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/graphs/locator_graph_node.h"
#include "client/korbench/nodes/groups/crosstab_nodes.h"
#include "client/korbench/nodes/groups/table_nodes.h"
#include "client/korbench/nodes/shapes/geometric_nodes.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/factories/factory_parser.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/property.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/tests/graph_build_support.h"
#include "gpk/objects/bounded_text_obj.h"
#include "gpk/props/disp_id_array.h"
#include "platform/user/controls.h"
#include "platform/user/modal_responder.h"
#include "resources/korbenchres/resource.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::DialogControlValue;
using namespace korbench_test;

// Answers boxes by a list (else their default) and records their types;
// the insert dialog is answered with rows and columns, its proposed rows
// read first.
class Answers : public korvane::ModalResponder {
 public:
  // The type is recorded before the list is looked at, so types.back() is the latest box even when
  // that box gets its default. Buttons are used up from the front, one per box; a leftover button
  // would answer the next box.
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    types.push_back(box.type);
    if (buttons.empty()) return std::nullopt;
    const int button = buttons.front();
    buttons.erase(buttons.begin());
    return button;
  }
  // Each round adds an entry to proposedRows, read before any answer is filled in, so the entry is
  // what the dialog itself showed. A second round means the dialog did not close on OK; it is then
  // cancelled, which keeps a refused answer from repeating forever.
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& dialog) override {
    // Zeroed, so a field that yields no text is recorded as an empty string and not as stray
    // bytes.
    char text[16] = {};
    ::GetDlgItemTextA(dialog.window, IDC_TABLE_ROWS, text, sizeof text);
    proposedRows.emplace_back(text);
    if (dialog.round > 0) return korvane::DialogAnswer{{}, IDCANCEL};
    return korvane::DialogAnswer{{DialogControlValue::Text(IDC_TABLE_ROWS, rows),
                                  DialogControlValue::Text(IDC_TABLE_COLUMNS, columns)},
                                 IDOK};
  }
  std::vector<int> buttons;
  std::vector<UINT> types;
  std::vector<std::string> proposedRows;
  // Kept as text because it is typed into the dialog's controls. A test that changes it changes
  // the answers of all later dialogs in that test.
  std::string rows = "3";
  std::string columns = "4";
};

// Fixture over one query with the columns Amount, Customer and OrderId; the tests pick their
// column names from these, or go outside them to get a mismatch.
class PatternBuild : public QueryProject<Answers> {
 protected:
  PatternBuild() : QueryProject("SELECT Amount, Customer, OrderId FROM Orders") {}

  // Runs the factory over a fresh link to the query. The caller owns the returned root and must
  // release it; a factory that refuses to build returns null, and then there is nothing to
  // release.
  KcDrawingNode* Build(KcGraphFactory& factory) {
    KcQueryLinkNode* link = LinkToQ();
    KcDrawingNode* root = factory.BuildFromWizard(&document, link, nullptr);
    // Gives up only this helper's reference; it is dropped whether or not a root was built.
    link->Release();
    return root;
  }
  // Returns a record of the factory for the test to change in place. The pointer is used after the
  // local list is gone, so it relies on the factory keeping the record, and it is valid only as
  // long as the factory. The caller does not release it.
  template <class Record>
  static Record* RecordOf(KcGraphFactory& factory) {
    KcGrWizOptionDLP options;
    factory.CreateOptions(&options);
    return options.Find<Record>();
  }
  // A null name becomes a null entry, the wizard's placeholder for a column without a field. The
  // strings belong to this helper and are deleted once the record has been set; deleting a null
  // entry does nothing.
  static void SetColumns(KcTableOption1* record, std::vector<const char*> names) {
    KcStringDLP list;
    for (const char* name : names) list.AddTail(name != nullptr ? new CString(name) : nullptr);
    record->SetValueColumns(list);
    while (!list.IsEmpty()) delete list.RemoveHead();
  }
};

std::string CellText(KcDrawingNode* cell) {
  std::vector<KcDrawingNode*> texts = Children(cell);
  return texts.empty() ? std::string("<none>") : Text(texts[0], 3);
}

TEST_F(PatternBuild, ATableHasATitleAHeaderAndADataRowPerQueryRow) {
  KcTableFactory factory;
  SetColumns(RecordOf<KcTableOption1>(factory), {"Amount", "Customer", "OrderId"});
  KcDrawingNode* root = Build(factory);
  auto* table = dynamic_cast<KcTableNode*>(root);
  ASSERT_NE(table, nullptr);
  // The table is centred on the origin: with a width of 4 its left edge lies at -4 / 2 = -2.
  EXPECT_EQ(Text(table, 1), "(-2, 0)");
  EXPECT_EQ(Text(table, 3), "4");
  const std::vector<KcDrawingNode*> rows = Children(table);
  // Title, header and data set. The data set counts as one child however many rows it repeats; the
  // repeated rows are reached through ItemsOf.
  ASSERT_EQ(rows.size(), 3u);
  // Title: one cell spanning the three columns, centred and bold.
  const std::vector<KcDrawingNode*> title = Children(rows[0]);
  ASSERT_EQ(title.size(), 1u);
  EXPECT_EQ(Text(title[0], 5), "3");
  EXPECT_EQ(Text(title[0], 3), "2");
  EXPECT_EQ(CellText(title[0]), "Table Title");
  KcDrawingNode* titleText = Children(title[0])[0];
  EXPECT_EQ(PathText(titleText, {0, 6}), "True");
  EXPECT_EQ(Text(titleText, 10), "2");
  EXPECT_EQ(Text(titleText, 6), "4");
  // Header: the names in bold over cells a third of the width.
  const std::vector<KcDrawingNode*> header = Children(rows[1]);
  ASSERT_EQ(header.size(), 3u);
  EXPECT_EQ(CellText(header[1]), "Customer");
  // Three equal cells share the width of 4. The comparison has a tolerance because 4/3 has no
  // exact binary value.
  EXPECT_NEAR(static_cast<KcTableCellNode*>(header[1])->GetCellWidth(), 4.0 / 3, 1e-9);
  EXPECT_EQ(PathText(Children(header[1])[0], {0, 6}), "True");
  // The data set repeats its row with the columns' values in normal weight.
  ASSERT_NE(dynamic_cast<KcDataSetNode*>(rows[2]), nullptr);
  const std::vector<KcDrawingNode*> items = ItemsOf(table);
  ASSERT_EQ(items.size(), 1u);
  const std::vector<KcDrawingNode*> data = Children(items[0]);
  ASSERT_EQ(data.size(), 3u);
  // The cell holds a formula naming the column, not the column's value.
  EXPECT_EQ(CellText(data[2]), "=OrderId");
  EXPECT_NE(PathText(Children(data[2])[0], {0, 6}), "True");
  EXPECT_EQ(document.GraphCreationMode, 0);
  root->Release();
}

TEST_F(PatternBuild, ThePlaceholderGivesColumnsWithoutTextsAndWordWrapOffSizesTheTexts) {
  KcTableFactory factory;
  // Only the middle column names a field; the null ones must still take up a column in the header,
  // data and footer rows.
  SetColumns(RecordOf<KcTableOption1>(factory), {nullptr, "Amount", nullptr});
  auto* options = RecordOf<KcTableOption2>(factory);
  options->m_wordWrap = false;
  options->m_titleRow = false;
  options->m_footerRow = true;
  KcDrawingNode* root = Build(factory);
  ASSERT_NE(root, nullptr);
  const std::vector<KcDrawingNode*> rows = Children(root);
  ASSERT_EQ(rows.size(), 3u);  // header, data set, footer
  const std::vector<KcDrawingNode*> header = Children(rows[0]);
  ASSERT_EQ(header.size(), 3u);
  EXPECT_EQ(CellText(header[0]), "<none>");
  EXPECT_EQ(CellText(header[1]), "Amount");
  EXPECT_EQ(CellText(header[2]), "<none>");
  // Without word wrap the cell has no fixed width, and the text is set to fit its own width
  // instead.
  EXPECT_EQ(static_cast<KcTableCellNode*>(header[1])->GetCellWidth(), 0.0);
  EXPECT_TRUE(static_cast<KcTextNode*>(Children(header[1])[0])->GetFitWidth());
  const std::vector<KcDrawingNode*> data = Children(ItemsOf(root)[0]);
  EXPECT_EQ(CellText(data[0]), "<none>");
  EXPECT_EQ(CellText(data[1]), "=Amount");
  for (KcDrawingNode* footer : Children(rows[2])) EXPECT_EQ(CellText(footer), "<none>");
  root->Release();
}

TEST_F(PatternBuild, TheColumnListIsKeptOnlyWhileTheQueryHoldsItsNames) {
  // Made on the heap and given up with Release, since records are reference counted.
  auto* held = new KcTableOption1;
  KcTableOption1& record = *held;
  SetColumns(&record, {"Amount", nullptr, "Gone"});
  KcStringDLP query;
  query.AddTail(new CString("Amount"));
  query.AddTail(new CString("Customer"));
  // Names after the first empty entry are not looked at.
  record.SetColumns(query);
  // Amount is found, the null entry ends the check, and so Gone is never compared: all three
  // entries stay.
  EXPECT_EQ(record.m_valueColumns.GetCount(), 3);
  // Customer is in the query but "amount" differs from "Amount" in case. One failed name empties
  // the whole list, including the names that did match.
  SetColumns(&record, {"Customer", "amount"});
  record.SetColumns(query);
  EXPECT_TRUE(record.m_valueColumns.IsEmpty());
  while (!query.IsEmpty()) delete query.RemoveHead();
  held->Release();
}

TEST_F(PatternBuild, ACrosstabOverAQueryHasNoRowsWhateverItsFlags) {
  KcCrosstabFactory factory;
  SetColumns(RecordOf<KcCrosstabOption1>(factory), {"OrderId"});
  auto* options = RecordOf<KcCrosstabOption2>(factory);
  // With the title flag on, a title row would show up as a second child below.
  options->m_titleRow = true;
  options->m_wordWrap = false;
  KcDrawingNode* root = Build(factory);
  ASSERT_NE(dynamic_cast<KcCrosstabNode*>(root), nullptr);
  const std::vector<KcDrawingNode*> children = Children(root);
  ASSERT_EQ(children.size(), 1u);
  EXPECT_NE(dynamic_cast<KcDataSetNode*>(children[0]), nullptr);
  EXPECT_TRUE(ItemsOf(root).empty());
  root->Release();
  // No columns: no crosstab.
  SetColumns(RecordOf<KcCrosstabOption1>(factory), {});
  EXPECT_EQ(Build(factory), nullptr);
}

TEST_F(PatternBuild, NoBuildsAPlainTableOfTheDialogsSizeAndADraggedBoxProposesItsRows) {
  KcTableFactory table;
  KcCrosstabFactory crosstab;
  KcDrawingLevel* level = nullptr;
  // No to the table: 3 rows of 4 empty cells.
  answers.buttons = {IDNO};
  // No leads on to the insert dialog, which is answered with the default 3 rows and 4 columns.
  KcDrawingNode* plain = table.CreateNode(&document, level);
  ASSERT_NE(dynamic_cast<KcTableNode*>(plain), nullptr);
  const std::vector<KcDrawingNode*> rows = Children(plain);
  ASSERT_EQ(rows.size(), 3u);
  for (KcDrawingNode* row : rows) {
    ASSERT_EQ(Children(row).size(), 4u);
    for (KcDrawingNode* cell : Children(row)) EXPECT_EQ(CellText(cell), "<none>");
  }
  plain->Release();
  // MB_DEFMASK leaves just the default-button bits of the type. The second button, No, is the
  // default at first.
  EXPECT_EQ(answers.types.back() & MB_DEFMASK, MB_DEFBUTTON2);
  // A box an inch high proposes 4 rows; one of no height 1.
  struct Case {
    double height;
    const char* proposed;
  };
  // The proposals fit a quarter inch per row with a minimum of one: 1.0 / 0.25 = 4, while 0.1 /
  // 0.25 is below one and gives 1.
  for (const Case& c : {Case{1.0, "4"}, Case{0.1, "1"}, Case{0.0, "1"}}) {
    // Refilled on each pass because the previous box used up its button.
    answers.buttons = {IDNO};
    // Differs from the first proposal of 4, so the two children counted below come from the answer
    // and not from the proposal.
    answers.rows = "2";
    answers.columns = "3";
    // Must come before CreateNode, as the box's height decides the rows that the dialog proposes.
    crosstab.OnCreateInBox(KcWBox(0, 0, 2.0, c.height));
    KcDrawingNode* node = crosstab.CreateNode(&document, level);
    ASSERT_NE(dynamic_cast<KcCrosstabNode*>(node), nullptr);
    EXPECT_EQ(answers.proposedRows.back(), c.proposed) << c.height;
    ASSERT_EQ(Children(node).size(), 2u);
    EXPECT_NE(dynamic_cast<KcCrosstabRowNode*>(Children(node)[0]), nullptr);
    EXPECT_EQ(Children(Children(node)[1]).size(), 3u);
    node->Release();
  }
  EXPECT_EQ(KcTableFactory::ProposedRowCount(-1.0), 1u);
  EXPECT_EQ(KcTableFactory::ProposedRowCount(0.5), 2u);
  // Yes to the table (no wizard runs here) makes Yes its next default; the
  // crosstab keeps No.
  answers.buttons = {IDYES};
  EXPECT_EQ(table.CreateNode(&document, level), nullptr);
  // One Cancel for each of the next two boxes. Cancelling creates nothing, but the box's type is
  // still recorded, which is how the remembered default is read.
  answers.buttons = {IDCANCEL, IDCANCEL};
  EXPECT_EQ(table.CreateNode(&document, level), nullptr);
  EXPECT_EQ(answers.types.back() & MB_DEFMASK, MB_DEFBUTTON1);
  EXPECT_EQ(crosstab.CreateNode(&document, level), nullptr);
  EXPECT_EQ(answers.types.back() & MB_DEFMASK, MB_DEFBUTTON2);
}

TEST_F(PatternBuild, TheMatrixIsExactlyItsColumnsWideAndCentred) {
  KcMatrixPatternFactory factory;
  KcDrawingNode* root = Build(factory);
  auto* graph = dynamic_cast<KcLocatorGraphNode*>(root);
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->GetLocatorType(), 22);
  double width = 0;
  ASSERT_TRUE(graph->GetWidthValue(&width));
  // Fits four columns one inch wide with three gaps of 0.125 between them: 4 + 0.375 = 4.375. No
  // gap is counted after the last column.
  EXPECT_DOUBLE_EQ(width, 4.375);
  // Half the width to the left of the origin: -4.375 / 2 = -2.1875.
  EXPECT_EQ(Text(graph, 1), "(-2.1875, 0)");
  KcLocatorNode* locator = graph->GetLocatorNode();
  EXPECT_EQ(Text(locator, 1), "True");
  EXPECT_EQ(Text(locator, 4), "0.125");
  const std::vector<KcDrawingNode*> items = ItemsOf(graph);
  ASSERT_EQ(items.size(), 1u);
  ASSERT_NE(dynamic_cast<KcRectangleNode*>(items[0]), nullptr);
  EXPECT_EQ(PathText(items[0], {21, 1001}), "1.67772e+007");
  root->Release();

  auto* record = RecordOf<KcMatrixOption1>(factory);
  record->m_showCellBorders = false;
  // A count of 0 builds like a count of 1: one column, no gap, width 1.
  for (UINT columns : {1u, 0u}) {
    record->m_columnCount = columns;
    root = Build(factory);
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(static_cast<KcLocatorGraphNode*>(root)->GetWidthValue(&width));
    EXPECT_DOUBLE_EQ(width, 1.0) << columns;
    // With the cell borders off, the rectangle found in the first build is left out.
    EXPECT_TRUE(ItemsOf(root).empty());
    root->Release();
  }
}

// The new count is the old count minus delta, so a negative delta steps up: 4 - (-1) = 5. The
// range applies to the result and not to the start, which is why 0 may step up to 1.
TEST_F(PatternBuild, TheMatrixSpinStaysWithinOneTo4096) {
  struct Case {
    long count;
    int delta;
    bool stepped;
    long result;
  };
  for (const Case& c : {Case{4, -1, true, 5}, Case{4, 1, true, 3}, Case{1, 1, false, 0}, Case{4096, -1, false, 4097},
                        Case{4096, 1, true, 4095}, Case{0, -1, true, 1}}) {
    long stepped = 0;
    EXPECT_EQ(KcMatrixPpg1::StepColumns(c.count, c.delta, stepped), c.stepped) << c.count << " " << c.delta;
    // The result is written even when the step is refused: 4096 with delta -1 returns false and
    // still gives 4097. Callers must look at the return value before using it.
    EXPECT_EQ(stepped, c.result);
  }
}

TEST_F(PatternBuild, SpiralAndHorizonHaveNoStepsAndOneWhiteItemEach) {
  KcSpiralPatternFactory spiral;
  KcHorizonPatternFactory horizon;
  for (KcGraphFactory* factory : {static_cast<KcGraphFactory*>(&spiral), static_cast<KcGraphFactory*>(&horizon)}) {
    KcGrWizOptionDLP options;
    // Success with an empty list: these two kinds have no wizard pages, which is not a failure.
    EXPECT_TRUE(factory->CreateOptions(&options));
    EXPECT_TRUE(options.IsEmpty());
  }
  // A value other than 0, so that the check after the build shows the mode being reset.
  document.GraphCreationMode = 3;
  KcDrawingNode* root = Build(spiral);
  auto* graph = dynamic_cast<KcLocatorGraphNode*>(root);
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(document.GraphCreationMode, 0);
  double radius = 0;
  ASSERT_TRUE(graph->GetRadiusValue(&radius));
  EXPECT_DOUBLE_EQ(radius, 2.0);
  EXPECT_EQ(Text(graph->GetLocatorNode(), 3), "12.5");
  std::vector<KcDrawingNode*> items = ItemsOf(graph);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_NE(dynamic_cast<KcEllipseNode*>(items[0]), nullptr);
  root->Release();

  root = Build(horizon);
  graph = dynamic_cast<KcLocatorGraphNode*>(root);
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->GetLocatorType(), 23);
  EXPECT_EQ(Text(graph->GetLocatorNode(), 2), "0.4");
  items = ItemsOf(graph);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(Text(items[0], 2), "4");
  EXPECT_EQ(Text(items[0], 3), "0.5");
  root->Release();
}

// A chart of the host's layout (mode 8): the spiral and horizon need the
// dimension record first and the host-extras record second, the cluster
// its own record between them; the items get the host's label only when
// the record asks for one: the word "Label" without a label text, else the
// text with "=" put in front, parsed over the host's columns (Region is
// none of the query's, Amount none of the host's), as a text above the
// middle.
TEST_F(PatternBuild, AHostChartsSpiralHorizonAndClusterItemsTakeTheHostsLabel) {
  struct Kind {
    const char* name;
    const char* location;  // the label's place and size
    const char* width;
    const char* height;
  };
  // In each row the location's second number is half the label's height: 0.1 for 0.2 and 0.125 for
  // 0.25.
  const Kind kinds[] = {{"spiral", "(0, 0.1)", "1", "0.2"}, {"horizon", "(0, 0.125)", "3.8", "0.25"}, {"cluster", "(0, 0.1)", "1", "0.2"}};
  struct Label {
    bool shown;
    const char* text;
    const char* expected;  // the label's text, or null for no label
    bool parsed;           // a value with a function (a constant or a formula)
  };
  // An equals sign is added only where it is lacking, so Region and =Region end up the same.
  // Amount is not a host column, so its text stays =Amount but no function comes of it.
  const Label labels[] = {{false, "Region", nullptr, false},
                          {true, "", "Label", true},
                          {true, "Region", "=Region", true},
                          {true, "=Region", "=Region", true},
                          {true, "Amount", "=Amount", false}};
  for (const Kind& kind : kinds) {
    for (const Label& label : labels) {
      SCOPED_TRACE(std::string(kind.name) + " " + label.text + (label.shown ? " shown" : ""));
      // New factories for each combination, so no records are carried over from the previous one.
      KcSpiralPatternFactory spiral;
      KcHorizonPatternFactory horizon;
      KcClusterGraphFactory cluster;
      KcGraphFactory* factory = kind.name[0] == 's'   ? static_cast<KcGraphFactory*>(&spiral)
                                : kind.name[0] == 'h' ? static_cast<KcGraphFactory*>(&horizon)
                                                      : static_cast<KcGraphFactory*>(&cluster);
      KcGrWizOptionDLP records;
      auto* dimension = new KcChartDimensionOption;
      // The list holds its own reference, so the local one is released at once. The order of the
      // AddHeld calls is the order in which the factory finds the records.
      records.AddHeld(dimension);
      dimension->Release();
      if (factory == &cluster) {
        auto* own = new KcClusterGraphOption1;
        own->m_parentField = "Customer";
        own->m_childField = "OrderId";
        records.AddHeld(own);
        own->Release();
      }
      auto* extras = new KcJovExtrasGraphOption;
      extras->m_showLabel = label.shown;
      extras->m_labelText = label.text;
      extras->m_jovColumnNames.AddTail(new CString("Region"));
      // Called after the names are added, since the columns are made from them; the label's
      // formula is parsed over these columns.
      extras->MakeColumns();
      records.AddHeld(extras);
      extras->Release();
      factory->SetOptions(records);
      // Has to be set again before every build, because a build leaves the mode at 0.
      document.GraphCreationMode = KcGraphFactory::kHostChartMode;
      KcDrawingNode* root = Build(*factory);
      ASSERT_NE(root, nullptr);
      EXPECT_EQ(document.GraphCreationMode, 0);
      std::vector<KcDrawingNode*> items = ItemsOf(root);
      // The cluster makes two shapes and the others one. A label adds one more item, placed last,
      // which is why items.back() is taken as the text.
      const size_t shapes = factory == &cluster ? 2 : 1;
      ASSERT_EQ(items.size(), shapes + (label.expected != nullptr ? 1 : 0));
      if (label.expected != nullptr) {
        auto* text = dynamic_cast<KcTextNode*>(items.back());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(Text(text, 3), label.expected);
        KcProperty* property = text->FindPropertyById(3);
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(property->GetValue()->GetFunction() != nullptr, label.parsed);
        EXPECT_EQ(Text(text, KcBoundedTextObj::LocationDispId), kind.location);
        EXPECT_EQ(Text(text, KcBoundedTextObj::WidthDispId), kind.width);
        EXPECT_EQ(Text(text, KcBoundedTextObj::HeightDispId), kind.height);
      }
      root->Release();

      // Without the host-extras record: no graph.
      KcGrWizOptionDLP withoutExtras;
      auto* onlyDimension = new KcChartDimensionOption;
      withoutExtras.AddHeld(onlyDimension);
      onlyDimension->Release();
      if (factory == &cluster) {
        auto* own = new KcClusterGraphOption1;
        withoutExtras.AddHeld(own);
        own->Release();
      }
      // Replaces the full set of records from the build above, so only the missing host-extras
      // record can make this build fail.
      factory->SetOptions(withoutExtras);
      document.GraphCreationMode = KcGraphFactory::kHostChartMode;
      EXPECT_EQ(Build(*factory), nullptr);
      // The mode is reset on the failing path as well, so a refused build does not leave the
      // document in host-chart mode.
      EXPECT_EQ(document.GraphCreationMode, 0);
    }
  }
}

}  // namespace KORVANE_FILE_NAMESPACE
