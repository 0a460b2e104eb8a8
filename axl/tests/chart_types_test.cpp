// The cellset chart types beside the column chart: bar, oblique, area,
// ribbon, surface, point, polar and radar. Each family's types fill the 3D
// kit's control from the same 2 x 3 cellset with the axes swapped or not and
// the default look on or off, checked against the family's golden
// transcript; then the rules each type has of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "axl/charts3d/area_charts.h"
#include "axl/charts3d/bar_charts.h"
#include "axl/charts3d/column3d_obj.h"
#include "axl/charts3d/point_charts.h"
#include "axl/charts3d/stacked_charts.h"
#include "axl/controls/control_factory.h"
#include "axl/functions/exec_res.h"
#include "axl/tests/chart3d_fixture.h"
#include "axl/tests/test_context.h"
#include "axl/tests/test_host.h"
#include "axl/world/data_bind_obj.h"
#include "axl/world/scene_obj.h"
#include "datapak/cellset.h"
#include "datapak/row.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/props/event_info.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "kit3d/test_hooks.h"
#include "platform/afx/ole/occ_manager.h"
#include "platform/gdi/gdi.h"
#include "platform/ole/com.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "platform/user/painting.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::kit3d::TestHooks;

// A scene that keeps the ids of the events that reach it.
class IdScene : public KcSceneObj {
 public:
  explicit IdScene(KcGraphicCanvas* canvas) : KcSceneObj("Scene", canvas) {}
  // The base class is not called, so an event is only recorded here. Returning true is the same
  // answer for each event.
  bool OnEvent(KcGlyph*, TRefPtrList<KcGlyph>*, KcEventInfo* info) override {
    ids.push_back(info->m_dispId);
    return true;
  }
  std::vector<LONG> ids;
};

using axl_test::SequenceContext;

class ChartTypes : public axl_test::Chart3DFixture<IdScene, SequenceContext> {
 protected:
  // A chart of the control type on the canvas, its window made.
  KcChart3DObj* Start(KeControlType type) {
    KcBuiltInCtrlFactory factory(type);
    auto* chart = dynamic_cast<KcChart3DObj*>(factory.CreateControl("Chart", m_canvas));
    EXPECT_NE(chart, nullptr) << type;
    return chart != nullptr ? Place(chart) : nullptr;
  }
  // The control calls of one fill, and the events it fired.
  std::string Fill(KcChart3DObj* chart) {
    m_scene->ids.clear();
    TestHooks::StartTranscript();
    EXPECT_TRUE(chart->SetValue(&m_ctx, KcSFString("field")));
    return TestHooks::StopTranscript();
  }
  // Every type of the family over the same cellset with SwapAxes off and
  // on and the default look on and off, one section each with the events
  // the fill fired, against the family's golden transcript.
  void CheckFamily(const std::vector<KeControlType>& types, const std::string& golden) {
    Bind(kSixCells);
    std::string all;
    for (const KeControlType type : types) {
      KcChart3DObj* chart = Start(type);
      ASSERT_NE(chart, nullptr);
      // One chart is refilled for all four settings, in the order off/on, off/off, on/on, on/off
      // for swap and default look. Each fill after the first thus starts from what the one before
      // left in the control, and the transcript shows whether it is cleared properly.
      for (const bool swap : {false, true})
        for (const bool formatting : {true, false}) {
          chart->SetSwapAxes(KcSFBool(swap));
          chart->SetDefaultFormatting(KcSFBool(formatting));
          all += "## " + std::string(KcBuiltInCtrlFactory::szGetControlType(type)) + " swap " +
                 (swap ? "on" : "off") + ", default look " + (formatting ? "on" : "off") + "\n";
          all += Fill(chart);
          all += "events:";
          for (const LONG id : m_scene->ids) all += " " + std::to_string(id);
          all += "\n";
        }
    }
    // Binary mode keeps the line ends as they are stored, so the comparison is byte for byte. A
    // golden file that cannot be opened reads as empty text and fails, because the transcript has
    // at least its section headings.
    std::ifstream in(std::string(KORVANE_SOURCE_DIR) + "/axl/tests/data/" + golden, std::ios::binary);
    std::stringstream expected;
    expected << in.rdbuf();
    // A difference leaves the fills' transcript beside the test program.
    const std::string written = std::string(KORVANE_OUTPUT_DIR) + "/" + golden;
    // EXPECT_TRUE on the comparison, rather than EXPECT_EQ, keeps two long transcripts out of the
    // failure message; the message names the written file instead.
    EXPECT_TRUE(all == expected.str()) << "the fills differ from " << golden << "; see " << written;
    if (all != expected.str()) std::ofstream(written) << all;
    EXPECT_TRUE(m_ctx.errors.empty());
  }

  // Two regions by three quarters; West Q3 is missing and reads 0.
  const std::vector<std::vector<const char*>> kSixCells = {{"East", "Q1", "1"}, {"East", "Q2", "3"},
                                                           {"East", "Q3", "9"}, {"West", "Q1", "12"},
                                                           {"West", "Q2", "6.5"}};

};

// This is a plain substring search, so a line may match with anything in front of it. The newline
// that callers put at the end matters: without it "Value = 1" would also be found in "Value = 10".
bool Has(const std::string& transcript, const std::string& line) {
  return transcript.find(line) != std::string::npos;
}

TEST_F(ChartTypes, TheBarFamilyFillsAsItsGoldenTranscriptSays) {
  CheckFamily({Bar3DObj, Oblique3DObj}, "bar_charts_transcript.txt");
}

TEST_F(ChartTypes, TheAreaFamilyFillsAsItsGoldenTranscriptSays) {
  CheckFamily({Area3DObj, Ribbon3DObj, Surface3DObj}, "area_charts_transcript.txt");
}

TEST_F(ChartTypes, ThePointFamilyFillsAsItsGoldenTranscriptSays) {
  CheckFamily({Point3DObj, Polar3DObj, Radar3DObj}, "point_charts_transcript.txt");
}

// Four types with four settings each make 16 sections in this golden file.
TEST_F(ChartTypes, TheStackedFamilyFillsAsItsGoldenTranscriptSays) {
  CheckFamily({StackColumn3DObj, StackBar3DObj, StackArea3DObj, StackLine3DObj}, "stacked_charts_transcript.txt");
}

// The charts are neither bound nor filled, so the answers come from the type alone and not from
// data.
TEST_F(ChartTypes, StylesAndAxisDataAreEachTypesOwn) {
  struct Case {
    KeControlType type;
    int style;
    std::vector<int> axisData;  // axes 0, 1, 2 and -1
  };
  const Case cases[] = {
      {Bar3DObj, 0, {1, 3, 0, 0}},     {Column3DObj, 1, {1, 3, 0, 0}},  {Oblique3DObj, 2, {2, 1, 0, 0}},
      {Area3DObj, 3, {1, 2, 0, 0}},    {Ribbon3DObj, 4, {1, 2, 0, 0}},  {Surface3DObj, 5, {0, 0, 0, 0}},
      {Point3DObj, 6, {1, 2, 0, 0}},   {Radar3DObj, 13, {1, 2, 0, 0}},  {Polar3DObj, 14, {1, 2, 0, 0}},
      {StackColumn3DObj, 16, {0, 0, 0, 0}}, {StackBar3DObj, 8, {0, 0, 0, 0}},
      {StackArea3DObj, 10, {1, 3, 0, 0}},   {StackLine3DObj, 9, {0, 0, 0, 0}},
  };
  // These charts have no canvas and are not placed by the fixture, so the loop itself releases
  // each one.
  for (const Case& c : cases) {
    KcBuiltInCtrlFactory factory(c.type);
    auto* chart = dynamic_cast<KcChart3DObj*>(factory.CreateControl("", nullptr));
    ASSERT_NE(chart, nullptr) << c.type;
    EXPECT_EQ(chart->GetDefaultChartStyle(), c.style) << c.type;
    // Axis -1 is out of range and has to answer 0 for each type, as the last number of each case
    // says.
    const std::vector<int> data = {chart->GetAxisDataType(0), chart->GetAxisDataType(1), chart->GetAxisDataType(2),
                                   chart->GetAxisDataType(-1)};
    EXPECT_EQ(data, c.axisData) << c.type;
    chart->Release();
  }
}

// Five rows against three categories tell the two ways of colouring apart: by category there are
// appearances 0 to 2, by row there would be 0 to 4.
TEST_F(ChartTypes, ObliqueColoursItsCategoriesAndAddsTheirAppearances) {
  // 5 rows (regions) by 3 categories (quarters).
  Bind({{"A", "Q1", "1"}, {"B", "Q2", "2"}, {"C", "Q3", "3"}, {"D", "Q1", "4"}, {"E", "Q2", "5"}});
  KcChart3DObj* chart = Start(Oblique3DObj);
  const std::string transcript = Fill(chart);
  const std::vector<COLORREF> colors = korvane::charts3d::DefaultColors(3);
  for (int d = 0; d < 3; ++d)
    EXPECT_TRUE(Has(transcript, "Series(0).Appearances(" + std::to_string(d) + ").FillEffect.SetSolidColor(" +
                                    std::to_string(colors[static_cast<size_t>(d)]) + ")\n"))
        << d;
  // Index 3 would be a fourth appearance, which only a colouring by rows could need.
  EXPECT_FALSE(Has(transcript, "Appearances(3)"));
  // Each added appearance must be set up directly after its Add call, so both lines are searched
  // as one piece of text. Index 0 is used without such an Add.
  EXPECT_TRUE(Has(transcript, "Series(0).Appearances.Add(\"oblique1\")\nSeries(0).Appearances(1)."));
  EXPECT_TRUE(Has(transcript, "Series(0).Appearances.Add(\"oblique2\")\nSeries(0).Appearances(2)."));
  EXPECT_TRUE(Has(transcript, "SeriesLabels.Add(\"dummy\", 0)\n"));
  // When the first and the last place found are the same, the text occurs once. The check above
  // has already ruled out that both searches found nothing.
  EXPECT_EQ(transcript.find("SeriesLabels.Add("), transcript.rfind("SeriesLabels.Add(")) << "one series label";
}

TEST_F(ChartTypes, SurfaceLevelsTakeFourSequenceColoursElseTheirOwn) {
  // The sequence named four holds five colours, to show that the fifth is left out. The one named
  // three is a colour short, so none of its colours is used.
  m_ctx.AddSequence("four", {0x010101, 0x020202, 0x030303, 0x040404, 0x050505});
  m_ctx.AddSequence("three", {0x010101, 0x020202, 0x030303});
  m_ctx.AddSequence("one", {0x0A0B0C});
  struct Case {
    const char* sequence;
    std::vector<LONG> colors;
  };
  // As COLORREF values the surface's own colours are red (255), yellow (65535), green (65280) and
  // blue (16711680), from the lowest level to the highest.
  const Case cases[] = {
      {"four", {0x010101, 0x020202, 0x030303, 0x040404}},
      {"three", {255, 65535, 65280, 16711680}},
      {"", {255, 65535, 65280, 16711680}},
  };
  Bind(kSixCells);
  KcChart3DObj* chart = Start(Surface3DObj);
  // One chart takes all the cases in turn, so a later fill also shows that the colours of the case
  // before do not linger.
  for (const Case& c : cases) {
    chart->SetColorSeq(nullptr, KcSFString(c.sequence));
    const std::string transcript = Fill(chart);
    std::string levels;
    const double values[] = {0, 3, 6, 10};
    // The cast to int makes the levels read 0, 3, 6 and 10; std::to_string on a double would write
    // 3.000000 and match nothing.
    for (int n = 0; n < 4; ++n)
      levels += "Series(0).AddColorLevel(" + std::to_string(static_cast<int>(values[n])) + ", " +
                std::to_string(c.colors[static_cast<size_t>(n)]) + ")\n";
    // The four levels are searched together with the removal before them, so they must follow it
    // at once and in this order. Without the removal, levels would pile up with each refill.
    EXPECT_TRUE(Has(transcript, "Series(0).RemoveAllColorLevels()\n" + levels)) << c.sequence << "\n" << transcript;
  }
}

TEST_F(ChartTypes, EveryTypeTakesTheFirstColourOfAOneColourSequence) {
  m_ctx.AddSequence("one", {0x0A0B0C});
  Bind(kSixCells);
  // The transcript writes colours in decimal, so 0x0A0B0C is looked for as 658188.
  const std::string color = std::to_string(0x0A0B0C);
  for (const KeControlType type : {Bar3DObj, Oblique3DObj, Area3DObj, Ribbon3DObj, Point3DObj, Radar3DObj}) {
    KcChart3DObj* chart = Start(type);
    chart->SetColorSeq(nullptr, KcSFString("one"));
    const std::string transcript = Fill(chart);
    EXPECT_TRUE(Has(transcript, "Appearances(0).FillEffect.SetSolidColor(" + color + ")\n")) << type;
    // Index 1 lies past the end of the sequence, and it must take the same single colour again.
    EXPECT_TRUE(Has(transcript, "Appearances(1).FillEffect.SetSolidColor(" + color + ")\n")) << type;
  }
}

// The columns are read in pairs, a value and then its angle in degrees. Three columns leave a
// value without its angle, so the fill is refused; four columns give two pairs.
TEST_F(ChartTypes, PolarPairsTheColumnsAndRefusesAnOddCount) {
  KcChart3DObj* chart = Start(Polar3DObj);
  {
    // Three columns (regions on axis 0).
    Bind({{"V1", "r1", "1"}, {"A1", "r1", "2"}, {"V2", "r1", "3"}});
    // The recorder has to exist before the fill, so that the message box raised during it is
    // caught.
    korvane::MessageBoxRecorder boxes;
    const std::string transcript = Fill(chart);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              "The polar chart requires an even number of columns. These should come in value/degree pairs.");
    EXPECT_FALSE(Has(transcript, "SeriesCollection.Add"));
    // The labels are removed even when the fill is refused, so the chart ends up cleared and does
    // not keep an earlier picture.
    EXPECT_TRUE(Has(transcript, "ValueLabels.RemoveAll()\n"));
    EXPECT_TRUE(m_scene->ids.empty()) << "no AfterQuery";
  }
  {
    // The same chart recovers after the refusal. The columns V1, A1, V2, A2 become pairs 0 and 1,
    // and r1 and r2 become rows 0 and 1.
    Bind({{"V1", "r1", "10"}, {"A1", "r1", "45"}, {"V2", "r1", "20"}, {"A2", "r1", "90"},
          {"V1", "r2", "11"}, {"A1", "r2", "46"}, {"V2", "r2", "21"}, {"A2", "r2", "91"}});
    const std::string transcript = Fill(chart);
    // The point's first index is the row and its second the pair: DataPoint(1,1,0).SecondValue is
    // A2 in r2, which is 91. Only the value columns give labels.
    for (const char* line : {"DataPoint(0,0,0).Value = 10\n", "DataPoint(0,0,0).SecondValue = 45\n",
                             "DataPoint(0,1,0).Value = 20\n", "DataPoint(0,1,0).SecondValue = 90\n",
                             "DataPoint(1,1,0).SecondValue = 91\n", "ValueLabels.Add(\"V1\", -1)\n",
                             "ValueLabels.Add(\"V2\", -1)\n", "Series(0).Appearances.Add(\"line1\")\n",
                             "Series(0).Appearances.Add(\"point1\")\n", "Series(0).Appearances(2).Line.Width = 3\n"})
      EXPECT_TRUE(Has(transcript, line)) << line;
    EXPECT_FALSE(Has(transcript, "ValueLabels.Add(\"A1\""));
    // A completed fill fires AfterQuery exactly once, and nothing else.
    EXPECT_EQ(m_scene->ids, std::vector<LONG>{KcChart3DObj::AfterQuery});
  }
  {
    // The radar chart takes three columns.
    KcChart3DObj* radar = Start(Radar3DObj);
    // These are the same three columns that polar refuses; radar does not pair them, so the odd
    // count brings no message.
    Bind({{"V1", "r1", "1"}, {"A1", "r1", "2"}, {"V2", "r1", "3"}});
    korvane::MessageBoxRecorder boxes;
    const std::string transcript = Fill(radar);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(Has(transcript, "Series(0).Appearances.Add(\"line2\")\n"));
    EXPECT_EQ(m_scene->ids, std::vector<LONG>{KcChart3DObj::AfterQuery});
  }
}

TEST_F(ChartTypes, ACellsetWithoutTwoAxesLeavesEveryTypeClearedAndFiresAfterQuery) {
  for (const KeControlType type : {Bar3DObj, Column3DObj, Oblique3DObj, Area3DObj, Ribbon3DObj, Surface3DObj,
                                   Point3DObj, Radar3DObj, Polar3DObj}) {
    // The cellset is delivered with nothing in it, so it has no axes. It is released right after
    // the delivery, and the fill reads it later through the binding, which must therefore keep its
    // own reference.
    auto* binding = new KcDataBindObj("Sales");
    auto* cellset = new KcCellset;
    binding->OnDataReceived(cellset, true, true);
    cellset->Release();
    Hold(binding);
    KcChart3DObj* chart = Start(type);
    const std::string transcript = Fill(chart);
    // The search text spans two lines, so redraw must be switched on directly after the labels are
    // removed, with no data or series written between. The -1 is the COM value for true.
    EXPECT_TRUE(Has(transcript, "ValueLabels.RemoveAll()\nEnableRedraw = -1\n")) << type << "\n" << transcript;
    EXPECT_FALSE(Has(transcript, "SeriesCollection.Add")) << type;
    // Polar is in the list too: it refuses an odd column count without an event, but here it fires
    // AfterQuery like the others.
    EXPECT_EQ(m_scene->ids, std::vector<LONG>{KcChart3DObj::AfterQuery}) << type;
  }
}


TEST_F(ChartTypes, EveryTypeIsAPictureAtTwoViews) {
  const struct {
    float rotation, elevation;
  } kViews[] = {{300, 20}, {240, 40}};
  Bind(kSixCells);
  for (const KeControlType type : {Bar3DObj, Oblique3DObj, Area3DObj, Ribbon3DObj, Surface3DObj, Point3DObj,
                                   Polar3DObj, Radar3DObj}) {
    KcChart3DObj* chart = Start(type);
    Fill(chart);
    // Both views are taken from one fill; only the camera angles change between the pictures.
    for (const auto& view : kViews) {
      const std::string name = "axl-" + std::string(KcBuiltInCtrlFactory::szGetControlType(type)) + "-" +
                               std::to_string(static_cast<int>(view.rotation)) + "-" +
                               std::to_string(static_cast<int>(view.elevation)) + ".png";
      SCOPED_TRACE(name);
      korvane::ole::ComPtr<IDualChart> control = chart->GetChartControl();
      ASSERT_TRUE(control);
      control->GetView3D()->PutRotation(view.rotation);
      control->GetView3D()->PutElevation(view.elevation);
      // The new angles show only after the control has repainted, so waiting messages are handled
      // before the window is saved and its pixels are read.
      korvane::DispatchPendingMessages();
      HWND window = chart->GetChart3DHost()->GetControlWnd()->GetSafeHwnd();
      EXPECT_TRUE(korvane::SaveWindowAsPng(window, (std::string(KORVANE_OUTPUT_DIR) + "/" + name).c_str()));
      int width = 0, height = 0;
      const std::vector<uint32_t> pixels = axl_test::WindowPixels(window, &width, &height);
      ASSERT_FALSE(pixels.empty());
      // The pixels are stored row by row, so width * 8 + 8 is the pixel at x = 8, y = 8. It stands
      // for the background, which means the chart must leave that corner free.
      const uint32_t background = pixels[static_cast<size_t>(width) * 8 + 8];
      const auto chartPixels = std::count_if(pixels.begin(), pixels.end(), [&](uint32_t p) { return p != background; });
      // The count is signed and the size unsigned, hence the cast. Pixels of text count as chart
      // here too, since only the background colour is left out.
      EXPECT_GT(chartPixels, static_cast<long>(pixels.size() / 20)) << "over 5 % of the picture is chart";
      EXPECT_EQ(axl_test::TextAtTheEdges(window), 0) << "whole labels inside the control";
    }
  }
}

// Both indexes count from 0: category 2 of Q1, Q2, Q3 is Q3, and row 1 of East, West is West. The
// chart is filled first, because the labels come from the bound cellset.
TEST_F(ChartTypes, APointChartsXDataIsTheCategoryLabel) {
  Bind(kSixCells);
  KcChart3DObj* chart = Start(Point3DObj);
  Fill(chart);
  CString text;
  ASSERT_TRUE(chart->GetXData(2, text));
  EXPECT_EQ(std::string(text), "Q3");
  ASSERT_TRUE(chart->GetYData(1, text));
  EXPECT_EQ(std::string(text), "West");
}

}  // namespace KORVANE_FILE_NAMESPACE
