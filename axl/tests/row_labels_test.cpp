// The texts that a graph's rows place, such as the value labels over a
// column chart's bars: from SQLite rows through an axis locator, each row's
// text stands over its slot at its value. Few and many labels, short and
// long ones, on narrow and wide charts: no two texts drawn intersect, each
// one's box holds its whole text as its font measures it, none reaches out
// of the plot area the graph clips its rows to, and a text is left out only
// where it would overlap one kept before it or be cut.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "axl/functions/point_functions.h"
#include "axl/stmts/context_stmts.h"
#include "axl/tests/data_methods.h"
#include "axl/tests/test_host.h"
#include "axl/world/data_set_obj.h"
#include "axl/world/query_obj.h"
#include "axl/world/shown_rows.h"
#include "axl/world/viewer_state.h"
#include "gpk/canvas/glyph_visitor.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/objects/bounded_text_obj.h"
#include "gpk/objects/font_obj.h"
#include "gpk/objects/panel_obj.h"
#include "gpk/objects/rectangle_obj.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "platform/afx/win_app.h"
#include "platform/afx/window_dcs.h"
#include "platform/kernel/tests/scoped_test_folder.h"

namespace KORVANE_FILE_NAMESPACE {

using axl_test::HostDisplayMgr;
using axl_test::SqliteFile;
using axl_test::SqliteRequestMgr;

constexpr int kWidth = 1000;
constexpr int kHeight = 400;

// "Label": a text at (slot, v) through the axis locator, its lower centre
// there, its box fitted to its text (the column chart's value labels).
// With `inPanel`, as the studio's column charts build it: the text at the
// origin of a panel that stands at (slot, v).
KcCGMethod* LabelMethod(bool inPanel = false) {
  auto* statements = new KcAxlStmtDLP;
  auto* axes = new KcStringDLP;
  axes->AddTail(new CString("X"));
  axes->AddTail(new CString("Y"));
  statements->AddTail(new KcStmtSetActiveLocator(axes));
  const auto slotAndValue = [] { return new KcPftnPoint(new KcNftnLookup("slot"), new KcNftnLookup("v")); };
  if (inPanel) {
    statements->AddTail(new KcStmtCreateGraphic("Panel", StdPanelObj));
    statements->AddTail(new KcStmtBeginProperties("Panel"));
    statements->AddTail(new KcStmtSetPointProperty("Panel", new KcPropertyPath(KcStdPanelObj::LocationDispId),
                                                   kAnyFieldType, slotAndValue()));
    statements->AddTail(new KcStmtPanelClearTransforms("Panel"));
  }
  statements->AddTail(new KcStmtCreateGraphic("Label", BoundedTextObj));
  statements->AddTail(new KcStmtBeginProperties("Label"));
  statements->AddTail(new KcStmtSetStringProperty("Label", new KcPropertyPath(KcBoundedTextObj::TextDispId),
                                                  kAnyFieldType, new KcSftnLookup("name")));
  statements->AddTail(new KcStmtSetPointProperty(
      "Label", new KcPropertyPath(KcBoundedTextObj::LocationDispId), kAnyFieldType,
      inPanel ? new KcPftnPoint(new KcNftnConstant(0), new KcNftnConstant(0)) : slotAndValue()));
  statements->AddTail(axl_test::SetNumber("Label", 0, KcBoundedTextObj::AnchorDispId, new KcNftnConstant(1)));
  // The font group is dispatch id 0, which SetNumber takes for no group.
  auto* size = new KcPropertyPath(KcBoundedTextObj::FontDispId);
  size->Append(new KcPropertyPath(KcTextFontObj::TextSizeDispId));
  statements->AddTail(new KcStmtSetNumericProperty("Label", size, kAnyFieldType, new KcNftnConstant(8)));
  for (const LONG id : {KcBoundedTextObj::FitWidthDispId, KcBoundedTextObj::FitHeightDispId})
    statements->AddTail(
        new KcStmtSetBooleanProperty("Label", new KcPropertyPath(id), kAnyFieldType, new KcBftnConstant(true)));
  for (const LONG id : {KcBoundedTextObj::LeftMarginDispId, KcBoundedTextObj::RightMarginDispId})
    statements->AddTail(axl_test::SetNumber("Label", 0, id, new KcNftnConstant(0.02)));
  for (const LONG id : {KcBoundedTextObj::TopMarginDispId, KcBoundedTextObj::BottomMarginDispId})
    statements->AddTail(axl_test::SetNumber("Label", 0, id, new KcNftnConstant(0.01)));
  statements->AddTail(new KcStmtEndProperties("Label"));
  if (inPanel) {
    auto* children = new KcStringDLP;
    children->AddTail(new CString("Label"));
    statements->AddTail(new KcStmtPanelSetChildren("Panel", children));
    statements->AddTail(new KcStmtPanelRestoreTransforms("Panel"));
    statements->AddTail(new KcStmtEndProperties("Panel"));
  }
  statements->AddTail(new KcStmtEndActiveLocator);
  return new KcSimpleCGM("labels", statements, inPanel ? "Panel" : "Label");
}

struct LabelCase {
  const char* name;
  int rows;
  const char* prefix;  // row n's text: the prefix and n, or without one its value
  double inches;       // the plot area's width
  bool allShown;
};

// The texts under the object.
std::vector<KcBoundedTextObj*> TextsOf(KcGraphicObj* object) {
  std::vector<KcBoundedTextObj*> texts;
  KcGlyphCallbackVisitor visitor(
      [](KcGlyph* glyph, void* data) {
        if (auto* text = dynamic_cast<KcBoundedTextObj*>(glyph))
          static_cast<std::vector<KcBoundedTextObj*>*>(data)->push_back(text);
        return true;
      },
      &texts);
  object->Traverse(&visitor);
  return texts;
}

bool Intersect(const KcWBox& a, const KcWBox& b) {
  return a.left() < b.right() && b.left() < a.right() && a.lower() < b.upper() && b.lower() < a.upper();
}

class RowLabels : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = new KcStdCanvas(window.wnd(), 0);
    window.Show(canvas);
    canvas->Release();
    const KcWRange horizontal(-kWidth / 2.0, kWidth / 2.0), vertical(-kHeight / 2.0, kHeight / 2.0);
    canvas->reset(&horizontal, &vertical);
  }

  // The graph over the plot area, its boundary that plot area: X from 0 to
  // rows + 1 over the inches, Y from 0 to 250,000 over 2 inches.
  KcRectGraphObj* Graph(const KcWBox& plot, int rows, double inches) {
    auto* boundary = new KcRectangleObj(canvas);
    boundary->SetInnerBoxWorld(plot);
    auto* children = new KcGraphicObjDLP;
    children->AddTail(boundary);
    auto* locator = new KcCartesianAxisLocator("X", "Y");
    auto* x = new KcLinearScale(0, rows + 1);
    auto* y = new KcLinearScale(0, 250000);
    locator->SetXScale(x, 0.0, 1.0);
    locator->SetYScale(y, 0.0, 1.0);
    x->Release();
    y->Release();
    locator->SetXScaleLength(inches);
    locator->SetYScaleLength(2);
    KcLocatorDLP locators;
    locators.AddTail(locator);
    locator->Release();
    auto* graph = new KcRectGraphObj(canvas, children, boundary, nullptr, &locators);
    boundary->Release();
    return graph;
  }
  // The data set of the label method over the table sums.
  KcDataSetObj* DataSet(HostDisplayMgr& host, bool inPanel) {
    auto* query = new KcQueryObj("Sums", "conn", nullptr, "select slot, v, name from sums order by slot", nullptr,
                                 nullptr, nullptr, "", "");
    KcCGMethod* method = LabelMethod(inPanel);
    auto* dataSet = new KcDataSetObj("Labels", canvas, query, nullptr, method, nullptr);
    method->Release();
    query->Release();
    std::unique_ptr<axl_test::TestContext> ctx(host.NewContext(canvas));
    EXPECT_TRUE(dataSet->InitContext(ctx.get()));
    return dataSet;
  }

  // Hands the graph the data set and waits until its rows are placed.
  static void PlaceRows(KcRectGraphObj* graph, KcDataSetObj* dataSet, SqliteRequestMgr& requests,
                        HostDisplayMgr& host) {
    KcDataObjDLP list;
    list.AddTail(dataSet);
    graph->SetDataSets(&list);
    graph->CompleteGraph();
    requests.WaitForFetches();
    host.Drain();
  }

  CWinApp app{"RowLabels"};
  gpk_test::CanvasHostWindow window{kWidth, kHeight};
  KcStdCanvas* canvas = nullptr;
  korvane::test::ScopedTestFolder folder;
};

TEST_F(RowLabels, TextsOverRowsNeverOverlapAndAreNeverCut) {
  constexpr LabelCase kCases[] = {
      {"five sums on a chart of 3 inches", 5, nullptr, 3, true},
      {"twelve sums on a chart of 8 inches", 12, nullptr, 8, true},
      {"twelve sums on a chart of 3 inches", 12, nullptr, 3, false},
      {"forty sums on a chart of 3 inches", 40, nullptr, 3, false},
      {"five long names on a chart of 1.5 inches", 5, "Region number ", 1.5, false},
      {"three short names on a chart of 1.5 inches", 3, "R", 1.5, true},
  };
  for (const LabelCase& test : kCases) {
    SCOPED_TRACE(test.name);
    // Values between 170,000 and 200,000, neighbours of unlike heights.
    std::vector<std::string> statements = {"create table sums(slot real, v real, name text)"};
    for (int n = 1; n <= test.rows; ++n) {
      const double value = 170000 + (n * 7919) % 30000;
      const std::string text = test.prefix != nullptr ? test.prefix + std::to_string(n)
                                                      : std::to_string(static_cast<int>(value));
      statements.push_back("insert into sums values(" + std::to_string(n) + ", " + std::to_string(value) + ", '" +
                           text + "')");
    }
    SqliteFile file(folder.Path() + "/sums" + std::to_string(test.rows) + ".db", statements);
    SqliteRequestMgr requests(file.GetPath());
    HostDisplayMgr host(&requests);
    // Gone before the host, whose data cache its observers hold.
    KcViewerState viewerState;
    host.viewerState = &viewerState;

    // The graph over a plot area of the width by 2 inches around the origin,
    // its boundary that plot area: X from 0 to rows + 1, Y from 0 to 250,000.
    double inch = 0;
    canvas->InchesToWorldDim(1, &inch, false);
    const KcWBox plot(-test.inches / 2 * inch, -inch, test.inches / 2 * inch, inch);
    auto* graph = Graph(plot, test.rows, test.inches);

    KcDataSetObj* dataSet = DataSet(host, false);
    PlaceRows(graph, dataSet, requests, host);
    ASSERT_EQ(dataSet->GetCompletedRows().GetCount(), test.rows);
    EXPECT_TRUE(host.errors.empty()) << host.errors.front();

    std::vector<KcBoundedTextObj*> shown;
    std::vector<KcBoundedTextObj*> hidden;
    for (POSITION position = dataSet->GetDisplayList()->get_objects().GetHeadPosition(); position != nullptr;)
      for (KcBoundedTextObj* text : TextsOf(dataSet->GetDisplayList()->get_objects().GetNext(position)))
        (text->Visible() ? shown : hidden).push_back(text);
    ASSERT_EQ(shown.size() + hidden.size(), static_cast<size_t>(test.rows));
    if (test.allShown) {
      EXPECT_TRUE(hidden.empty()) << hidden.size();
    } else {
      EXPECT_FALSE(hidden.empty());
      EXPECT_GE(shown.size(), 1u);
    }
    CClientDC dc(window.wnd());
    for (size_t a = 0; a < shown.size(); ++a) {
      KcWBox box;
      shown[a]->GetTextBoxBorder(box);
      EXPECT_TRUE(plot.Contains(&box)) << shown[a]->GetText().GetString();
      for (size_t b = a + 1; b < shown.size(); ++b) {
        KcWBox other;
        shown[b]->GetTextBoxBorder(other);
        EXPECT_FALSE(Intersect(box, other)) << shown[a]->GetText().GetString() << " and "
                                            << shown[b]->GetText().GetString();
      }
      // The whole text fits the box, as the text's own font measures it.
      KcCanvasFont* font = shown[a]->GetCreateFont();
      ASSERT_NE(font, nullptr);
      CFont* before = dc.SelectObject(font);
      const CSize extent = dc.GetTextExtent(shown[a]->GetText());
      dc.SelectObject(before);
      font->Release();
      KcSBox device;
      canvas->Convert(box, device);
      EXPECT_GE(device.right() - device.left(), extent.cx) << shown[a]->GetText().GetString();
      EXPECT_GE(device.bottom() - device.top(), extent.cy) << shown[a]->GetText().GetString();
    }
    // Each text left out would have covered one shown or been cut.
    for (KcBoundedTextObj* text : hidden) {
      KcWBox box;
      text->GetTextBoxBorder(box);
      bool covers = !plot.Contains(&box);
      for (KcBoundedTextObj* kept : shown) {
        KcWBox other;
        kept->GetTextBoxBorder(other);
        covers = covers || Intersect(box, other);
      }
      EXPECT_TRUE(covers) << text->GetText().GetString();
    }
    // The rows as a person sees them list the texts shown, none left out.
    canvas->GetDisplayList()->AddObj(graph);
    size_t listed = 0;
    for (const KsShownRow& row : ListShownRows(canvas)) listed += row.Glyph("Label") != nullptr;
    EXPECT_EQ(listed, shown.size());
    canvas->GetDisplayList()->RemoveObj(graph);
    requests.WaitForFetches();
    host.Drain();
    dataSet->DetachFromGraph();
    dataSet->Release();
    graph->Release();
  }
}

// The value labels in panels stay where their rows put them however often
// the placed rows run again, also the ones left out for crowding (twelve on
// 3 inches): each pass places the panel's text anew before the panel moves
// it to the panel's location, and the box a text is drawn and found by is
// its text's box, shown or hidden.
TEST_F(RowLabels, PanelledLabelsStayOverTheirRowsWhenTheRowsRunAgain) {
  constexpr int kRows = 12;
  std::vector<std::string> statements = {"create table sums(slot real, v real, name text)"};
  for (int n = 1; n <= kRows; ++n)
    statements.push_back("insert into sums values(" + std::to_string(n) + ", " + std::to_string(170000 + n * 5000) +
                         ", 'R" + std::to_string(n) + "')");
  SqliteFile file(folder.Path() + "/panelled.db", statements);
  SqliteRequestMgr requests(file.GetPath());
  HostDisplayMgr host(&requests);
  KcViewerState viewerState;
  host.viewerState = &viewerState;

  double inch = 0;
  canvas->InchesToWorldDim(1, &inch, false);
  const KcWBox plot(-1.5 * inch, -inch, 1.5 * inch, inch);
  auto* graph = Graph(plot, kRows, 3);
  KcDataSetObj* dataSet = DataSet(host, true);
  PlaceRows(graph, dataSet, requests, host);
  ASSERT_EQ(dataSet->GetCompletedRows().GetCount(), kRows);

  // Row n's text box: its lower centre at slot n of the plot's thirteen, a
  // value's height up.
  const auto boxes = [&] {
    std::vector<KcWBox> found;
    for (POSITION position = dataSet->GetDisplayList()->get_objects().GetHeadPosition(); position != nullptr;)
      for (KcBoundedTextObj* text : TextsOf(dataSet->GetDisplayList()->get_objects().GetNext(position))) {
        found.emplace_back();
        text->GetTextBoxBorder(found.back());
        const KcWBox& world = text->get_bbox();
        EXPECT_TRUE(world == found.back()) << text->GetText().GetString() << (text->Visible() ? " shown" : " hidden")
                                           << " at " << world.left() << "," << world.lower() << " for "
                                           << found.back().left() << "," << found.back().lower();
      }
    return found;
  };
  const std::vector<KcWBox> placed = boxes();
  ASSERT_EQ(placed.size(), static_cast<size_t>(kRows));
  for (int n = 1; n <= kRows; ++n) {
    const KcWBox& box = placed[n - 1];
    EXPECT_NEAR((box.left() + box.right()) / 2, plot.left() + n * plot.width() / (kRows + 1), inch / 10) << n;
    EXPECT_NEAR(box.lower(), plot.lower() + (170000 + n * 5000) / 125000.0 * inch, inch / 10) << n;
  }
  for (int pass = 1; pass <= 3; ++pass) {
    SCOPED_TRACE(pass);
    dataSet->UpdateObjectProperties();
    requests.WaitForFetches();
    host.Drain();
    const std::vector<KcWBox> again = boxes();
    ASSERT_EQ(again.size(), placed.size());
    for (size_t n = 0; n < placed.size(); ++n) {
      EXPECT_NEAR(again[n].left(), placed[n].left(), 1e-6 * inch) << n;
      EXPECT_NEAR(again[n].lower(), placed[n].lower(), 1e-6 * inch) << n;
    }
  }
  requests.WaitForFetches();
  host.Drain();
  dataSet->DetachFromGraph();
  dataSet->Release();
  graph->Release();
}

}  // namespace KORVANE_FILE_NAMESPACE
