// The pie, smooth pie and torus: one slice per bound row in the kit's pie
// series, the pie's own properties and Value text, its SetValue's answers,
// the slice events, and the pictures of the pies and the stacked charts.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "axl/charts3d/chart_data.h"
#include "axl/charts3d/pie_chart.h"
#include "axl/charts3d/stacked_charts.h"
#include "axl/controls/control_factory.h"
#include "axl/functions/exec_res.h"
#include "axl/tests/chart3d_fixture.h"
#include "axl/tests/test_context.h"
#include "axl/world/scene_obj.h"
#include "gpk/props/class_info.h"
#include "gpk/props/event_data.h"
#include "gpk/props/event_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_info.h"
#include "kit3d/test_hooks.h"
#include "platform/gdi/gdi.h"
#include "platform/user/message_queue.h"
#include "platform/user/painting.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::kit3d::TestHooks;
using korvane::ole::ComPtr;

using PieScene = axl_test::ChartEventScene;
using PieContext = axl_test::SequenceContext;

// Fills pies from bound rows and checks the calls that reach the chart control, which the kit
// records as text for Has and CountOf to search. Start makes a chart through the control factory
// and places it, StartPie adds the wedge value column, and Fill records one SetValue call. Other
// tests use the properties of a pie without a canvas, send mouse messages to the drawn slices, or
// save pictures. The scene's events and the context's errors pile up within a test until cleared,
// and a refusal or failure set in TestHooks stays until Reset.
bool Has(const std::string& transcript, const std::string& line) { return transcript.find(line) != std::string::npos; }

// The search goes on one character after each match's start, so overlapping matches count too:
// "aa" is found twice in "aaa". Whole lines ending in a newline do not overlap.
int CountOf(const std::string& transcript, const std::string& line) {
  int count = 0;
  for (size_t at = transcript.find(line); at != std::string::npos; at = transcript.find(line, at + 1)) ++count;
  return count;
}

class PieChart : public axl_test::Chart3DFixture<PieScene, PieContext> {
 protected:
  // A chart of the control type on the canvas, its window made.
  KcChart3DObj* Start(KeControlType type) {
    KcBuiltInCtrlFactory factory(type);
    auto* chart = dynamic_cast<KcChart3DObj*>(factory.CreateControl("Chart", m_canvas));
    EXPECT_NE(chart, nullptr) << type;
    // The check above is not fatal, so a type the factory cannot make comes back as null to the
    // caller.
    return chart != nullptr ? Place(chart) : nullptr;
  }
  KcPie3DObj* StartPie(KeControlType type = Pie3DObj) {
    auto* pie = dynamic_cast<KcPie3DObj*>(Start(type));
    // Setting the column also builds the Value text: with no query set yet it becomes field("",
    // "amount"), which SetValueAnswersWhatHappened relies on.
    if (pie != nullptr) pie->SetWedgeValue(nullptr, KcSFString("amount"));
    return pie;
  }
  // Clears the events first, so those found afterwards belong to this fill. The answer is the
  // result SetValue is expected to give; the check is not fatal, so the transcript is stopped even
  // when it fails.
  std::string Fill(KcPie3DObj* pie, bool answer = true) {
    m_scene->events.clear();
    TestHooks::StartTranscript();
    EXPECT_EQ(pie->SetValue(&m_ctx, KcSFString("field")), answer);
    return TestHooks::StopTranscript();
  }
  HWND ControlWindow(KcChart3DObj* chart) { return chart->GetControlHostWnd()->GetControlWnd()->GetSafeHwnd(); }

  // The tests read the first column as "region" and the third as "amount".
  const std::vector<std::vector<const char*>> kThreeRows = {
      {"North", "Q1", "10"}, {"South", "Q1", "20"}, {"West", "Q1", "30"}};
};

TEST_F(PieChart, ThreeRowsGiveThreeSlicesOfTheirValuesAndLabels) {
  Bind(kThreeRows);
  KcPie3DObj* pie = StartPie();
  std::string transcript = Fill(pie);
  EXPECT_EQ(CountOf(transcript, "ValueLabels.Add(\"\", -1)\n"), 1);
  EXPECT_EQ(CountOf(transcript, "CategoryLabels.Add(\"\", -1)\n"), 3);
  EXPECT_EQ(CountOf(transcript, "SeriesCollection.Add(11)\n"), 1);
  const char* values[] = {"10", "20", "30"};
  for (int i = 0; i < 3; ++i) {
    const std::string point = "DataPoint(" + std::to_string(i) + ",0,0).";
    EXPECT_TRUE(Has(transcript, point + "Value = " + values[i] + "\n")) << i;
    EXPECT_TRUE(Has(transcript, point + "Label = \"" + values[i] + "\"\n")) << "the value column labels " << i;
  }
  EXPECT_TRUE(Has(transcript, "Series(0).DataLabelFormat = \"%1(2,TRUE,1)\"\n"));
  EXPECT_EQ(m_scene->Ids(), std::vector<LONG>{KcChart3DObj::AfterQuery});
  EXPECT_EQ(std::string(pie->GetValue().GetValue()), "field");

  // A label column of its own adds the labels to the format.
  pie->SetWedgeLabel(nullptr, KcSFString("region"));
  transcript = Fill(pie);
  EXPECT_TRUE(Has(transcript, "DataPoint(1,0,0).Label = \"South\"\n"));
  EXPECT_TRUE(Has(transcript, "Series(0).DataLabelFormat = \"%1(2,TRUE,1) %L\"\n"));
  // The label column is still set, so the empty format comes from HideLabels alone.
  pie->SetHideLabels(KcSFBool(true));
  EXPECT_TRUE(Has(Fill(pie), "Series(0).DataLabelFormat = \"\"\n"));
  EXPECT_TRUE(m_ctx.errors.empty());
}

// A statement holds the chart as the chart base: its SetValue fills the
// pie as the pie's own does.
TEST_F(PieChart, SetValueThroughTheChartBaseFillsThePie) {
  Bind(kThreeRows);
  KcChart3DObj* chart = StartPie();
  ASSERT_NE(chart, nullptr);
  // Fill takes a KcPie3DObj and would call the method through the pie's type, so the transcript is
  // run by hand to keep the call on the base pointer.
  TestHooks::StartTranscript();
  EXPECT_TRUE(chart->SetValue(&m_ctx, KcSFString("field")));
  const std::string transcript = TestHooks::StopTranscript();
  EXPECT_EQ(CountOf(transcript, "SeriesCollection.Add(11)\n"), 1);
  EXPECT_TRUE(Has(transcript, "DataPoint(2,0,0).Value = 30\n")) << transcript;
  EXPECT_EQ(std::string(chart->GetValue().GetValue()), "field");
}

TEST_F(PieChart, EachPieTypeGivesItsStyleAndTheLookFollowsItsSwitches) {
  Bind(kThreeRows);
  const struct {
    KeControlType type;
    int style;
  } kTypes[] = {{Pie3DObj, 0}, {Torus3DObj, 1}, {Pie3DSmoothObj, 2}};
  for (const auto& t : kTypes) {
    KcPie3DObj* pie = StartPie(t.type);
    ASSERT_NE(pie, nullptr);
    EXPECT_EQ(pie->GetDefaultPieStyle(), t.style);
    EXPECT_TRUE(Has(Fill(pie), "Series(0).PieStyle = " + std::to_string(t.style) + "\n")) << t.type;
  }
  struct Case {
    bool scriptMode, defaultFormatting;
    bool look, colours;
  };
  // The look, which is the pie parameter and the label format, follows defaultFormatting; the
  // slice colours follow scriptMode and are left out when it is on. Each of the last two cases
  // flips one switch against the first, so the two effects can be told apart.
  const Case cases[] = {{false, true, true, true}, {true, true, true, false}, {false, false, false, true}};
  KcPie3DObj* pie = StartPie();
  for (const Case& c : cases) {
    pie->SetScriptMode(KcSFBool(c.scriptMode));
    pie->SetDefaultFormatting(KcSFBool(c.defaultFormatting));
    const std::string transcript = Fill(pie);
    EXPECT_EQ(Has(transcript, "Series(0).PieParameterA = 0.5\n"), c.look) << c.scriptMode << c.defaultFormatting;
    EXPECT_EQ(Has(transcript, "Series(0).DataLabelFormat"), c.look);
    EXPECT_EQ(Has(transcript, "DataPoint(2,0,0).FillEffect.SetSolidColor("), c.colours);
    EXPECT_EQ(Has(transcript, "DataPoint(2,0,0).Material.SetAmbientDiffuseColor("), c.colours);
  }
}

TEST_F(PieChart, SliceColoursTakeTheSequencesEntriesAsTheOtherTypesDo) {
  m_ctx.AddSequence("three", {0x010101, 0x020202, 0x030303});
  m_ctx.AddSequence("one", {0x0A0B0C});
  Bind({{"a", "", "1"}, {"b", "", "2"}, {"c", "", "3"}, {"d", "", "4"}});
  KcPie3DObj* pie = StartPie();
  // With three entries the colours start again after the second: slice 2 takes 0x010101 and
  // 0x030303 is used by no slice. A single entry colours all four slices. The transcript writes
  // colours in decimal, so 0x010101 is looked up as 65793.
  const struct {
    const char* sequence;
    std::vector<COLORREF> colors;
  } cases[] = {
      {"three", {0x010101, 0x020202, 0x010101, 0x020202}},
      {"one", {0x0A0B0C, 0x0A0B0C, 0x0A0B0C, 0x0A0B0C}},
      {"", korvane::charts3d::DefaultColors(4)},
  };
  for (const auto& c : cases) {
    pie->SetColorSeq(nullptr, KcSFString(c.sequence));
    const std::string transcript = Fill(pie);
    for (int i = 0; i < 4; ++i)
      EXPECT_TRUE(Has(transcript, "DataPoint(" + std::to_string(i) + ",0,0).FillEffect.SetSolidColor(" +
                                      std::to_string(c.colors[static_cast<size_t>(i)]) + ")\n"))
          << c.sequence << " " << i;
  }
}

TEST_F(PieChart, TheValueTextQuotesEachNameWithAQuoteItDoesNotHold) {
  // A name goes in double quotes unless it holds one, and then in single quotes. A name with both
  // kinds is cut into pieces joined by a plus: a"b'c becomes 'a"b' and "'c", each in the quote its
  // piece lacks.
  const struct {
    const char* query;
    const char* column;
    const char* text;
  } cases[] = {
      {"Q", "V", "field(\"Q\", \"V\")"},
      {"say \"hi\"", "V", "field('say \"hi\"', \"V\")"},
      {"it's", "a\"b'c", "field(\"it's\", 'a\"b' + \"'c\")"},
      {"", "", "field(\"\", \"\")"},
  };
  for (const auto& c : cases) EXPECT_EQ(std::string(KcPie3DObj::ValueText(c.query, c.column)), c.text) << c.query;

  // Query then WedgeValue by their ids build it; Value by id 7 replaces it
  // and setting Query again builds it anew.
  auto* pie = new KcPie3DObj("Pie", nullptr);
  KcFieldVariant text;
  text.SetString("Q");
  EXPECT_TRUE(pie->SetPropertyEx(&m_ctx, "Pie.Query", KcPie3DObj::PieQueryDispId, text));
  text.SetString("V");
  EXPECT_TRUE(pie->SetPropertyEx(&m_ctx, "Pie.WedgeValue", KcPie3DObj::WedgeValueDispId, text));
  EXPECT_EQ(std::string(pie->GetValue().GetValue()), "field(\"Q\", \"V\")");
  text.SetString("given");
  EXPECT_TRUE(pie->SetPropertyEx(&m_ctx, "Pie.Value", KcPie3DObj::PieValueDispId, text)) << "no window: stored";
  EXPECT_EQ(std::string(pie->GetValue().GetValue()), "given");
  // The given text replaced the value but not the parts it was built from: the column is still
  // "V", so the new query gives field("R", "V").
  text.SetString("R");
  pie->SetPropertyEx(&m_ctx, "Pie.Query", KcPie3DObj::PieQueryDispId, text);
  EXPECT_EQ(std::string(pie->GetValue().GetValue()), "field(\"R\", \"V\")");
  pie->Release();
}

TEST_F(PieChart, PropertiesGoByThePiesOwnIdsAndTable) {
  auto* pie = new KcPie3DObj("Pie", nullptr);
  KcFieldVariant text;
  text.SetString("warm");
  EXPECT_TRUE(pie->SetPropertyEx(&m_ctx, "Pie.ColorSeq", 17, text));
  EXPECT_EQ(std::string(pie->GetColorSeq().GetValue()), "warm");
  KcFieldVariant flag;
  flag.SetBoolean(true);
  EXPECT_TRUE(pie->SetPropertyEx(&m_ctx, "Pie.Overrides", 20, flag));
  EXPECT_TRUE(pie->GetOverrides().GetValue());
  EXPECT_TRUE(m_ctx.errors.empty());
  // Each unknown id gets a context of its own, so exactly one error can be counted for it and
  // m_ctx stays out of it.
  for (const LONG id : {4, 8, 9, 10, 11, 30, 98}) {
    axl_test::TestContext ctx;
    EXPECT_FALSE(pie->SetPropertyEx(&ctx, "Pie.X", id, flag)) << id;
    EXPECT_EQ(ctx.errors.size(), 1u) << "unknown " << id;
  }
  {
    axl_test::TestContext ctx;
    EXPECT_FALSE(pie->SetPropertyEx(&ctx, "Pie.Font", KcPie3DObj::PieFontDispId, flag));
    EXPECT_EQ(ctx.errors.size(), 1u) << "the font as a whole is a bad type";
  }
  // Ids 15 and 16 can be read here although the property list checked below leaves them out.
  for (const LONG id : {15, 16, 99, 100, 29, 19}) {
    KcFieldVariant read;
    EXPECT_TRUE(pie->GetProperty(id, read)) << id;
  }
  EXPECT_EQ(pie->GetPropertyInterface(19), pie->GetFontObj());
  pie->Release();

  KcPropertyInfoDLP list;
  KcPie3DObj::GetPropertySet(&list);
  std::vector<LONG> ids;
  for (POSITION at = list.GetHeadPosition(); at != nullptr;) ids.push_back(list.GetNext(at)->GetDispId());
  EXPECT_EQ(ids, (std::vector<LONG>{1, 2, 3, 5, 6, 7, 12, 13, 14, 17, 29, 20, 21, 22, 23, 24, 25, 26, 27, 28, 18, 19,
                                    100, 99}));
  // Value is in the list, but not as a public property.
  EXPECT_FALSE(list.FindInfo(7)->IsPublic());
  ASSERT_NE(list.FindInfo(19)->GetChildren(), nullptr);
  EXPECT_STREQ(list.FindInfo(13)->GetName(), "WedgeValue");
  LONG id = 0;
  EXPECT_TRUE(KcPie3DObj::GetClassInfoStatic()->GetPropertyDispId("wedgelabel", &id));
  EXPECT_EQ(id, KcPie3DObj::WedgeLabelDispId);
}

TEST_F(PieChart, SetValueAnswersWhatHappened) {
  Bind(kThreeRows);
  KcPie3DObj* pie = StartPie();

  // A control without IDualChart: the box, and false through id 7.
  TestHooks::RefuseInterface(IID_IDualChart);
  KcFieldVariant text;
  text.SetString("refused");
  EXPECT_FALSE(pie->SetPropertyEx(&m_ctx, "Pie.Value", KcPie3DObj::PieValueDispId, text));
  // The value is still the text that StartPie built, since a refused fill stores nothing.
  EXPECT_EQ(std::string(pie->GetValue().GetValue()), "field(\"\", \"amount\")") << "not stored";
  TestHooks::Reset();

  // Set again by an AfterQuery method during the fill: false, no recursion.
  std::vector<bool> inner;
  // The event comes while the outer SetValue is still running, so the nested call must answer
  // false. One entry in inner also shows that the event came once, and the outer call still
  // succeeds, as Fill expects true.
  m_scene->onEvent = [&] { inner.push_back(pie->SetValue(&m_ctx, KcSFString("inner"))); };
  Fill(pie);
  // The lambda refers to locals of this test, so it must not stay behind in the scene.
  m_scene->onEvent = nullptr;
  EXPECT_EQ(inner, std::vector<bool>{false});
  EXPECT_FALSE(pie->IsBusy());

  // A failing control call: one report, redraw back on, nothing stored.
  TestHooks::FailCall("Label", 2);
  // The first label call goes through and the second fails, so slice 0 has its label in the
  // transcript and slice 1 has none.
  const std::string failed = Fill(pie, false);
  // The errors are not cleared between the steps, so a count of one also means that the refused
  // control and the nested call added none to m_ctx.
  EXPECT_EQ(m_ctx.errors.size(), 1u);
  EXPECT_TRUE(Has(failed, "DataPoint(0,0,0).Label"));
  EXPECT_FALSE(Has(failed, "DataPoint(1,0,0).Label"));
  EXPECT_TRUE(m_scene->events.empty()) << "no AfterQuery";
  TestHooks::Reset();

  // No binding: the value is stored and the control untouched.
  m_ctx.PutGlyph("Scene", m_scene);
  // Fill expects true here: having nothing to query is no failure. The empty transcript shows that
  // no recorded call was made on the control.
  EXPECT_EQ(Fill(pie), "");
  EXPECT_EQ(std::string(pie->GetValue().GetValue()), "field");
}

TEST_F(PieChart, TheSliceEventsNameTheirSliceAndTheMouse) {
  for (const LONG id : {KcChart3DObj::DataMouse, KcChart3DObj::DataMouseClick}) {
    KcVariableDLP params;
    ASSERT_TRUE(KcPie3DObj::ClassObjectGetEventParams(id, &params));
    std::vector<std::string> names;
    for (POSITION at = params.GetHeadPosition(); at != nullptr;) names.emplace_back(params.GetNext(at)->GetName());
    ASSERT_EQ(names.size(), 18u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 6),
              (std::vector<std::string>{"XIndex", "YIndex", "ZIndex", "SliceValue", "SliceLabel", "MouseAction"}));
  }
  // The background has no slice to name, and its list is five parameters shorter than the 18 of a
  // slice event.
  KcVariableDLP background;
  ASSERT_TRUE(KcPie3DObj::ClassObjectGetEventParams(KcChart3DObj::BackgroundMouse, &background));
  EXPECT_EQ(background.GetCount(), 13);
}

// The middle of the pixels of the colour in the window; false without any.
bool FindPixels(HWND window, COLORREF colour, POINT* where, int* count = nullptr) {
  RECT client;
  ::GetClientRect(window, &client);
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  // Made from the screen's context, because a new memory context holds a monochrome bitmap and one
  // compatible with it would lose the colours. It must be selected out again before it is deleted.
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::PrintWindow(window, memory, 0);
  long sumX = 0, sumY = 0, found = 0;
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x)
      if (::GetPixel(memory, x, y) == colour) {
        sumX += x;
        sumY += y;
        ++found;
      }
  if (found > 0 && where != nullptr) *where = POINT{static_cast<LONG>(sumX / found), static_cast<LONG>(sumY / found)};
  if (count != nullptr) *count = static_cast<int>(found);
  ::SelectObject(memory, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  return found > 0;
}

TEST_F(PieChart, ClicksOnASliceReportItsValueAndLabel) {
  Bind({{"A", "", "10"}, {"B", "", "20"}, {"C", "", "30"}, {"D", "", "40"}, {"E", "", "50"}});
  KcPie3DObj* pie = StartPie();
  pie->SetWedgeLabel(nullptr, KcSFString("region"));
  KcFieldVariant number;
  number.SetEnum(4);
  ASSERT_TRUE(pie->SetPropertyEx(&m_ctx, "Pie.MouseMode", KcPie3DObj::PieMouseModeDispId, number));
  number.SetFloat(60);
  ASSERT_TRUE(pie->SetPropertyEx(&m_ctx, "Pie.Elevation", KcPie3DObj::PieElevationDispId, number));
  pie->SetOverrides(KcSFBool(true));
  Fill(pie);
  constexpr COLORREF kTarget = RGB(220, 20, 160);
  ComPtr<IDualChart> control = pie->GetChartControl();
  ASSERT_TRUE(control);
  // Shading would change the painted colour, and FindPixels accepts only the exact one.
  control->GetLightModel()->PutEnableLighting(VARIANT_FALSE);
  control->GetDataPoint(1, 0, 0)->GetFillEffect()->SetSolidColor(kTarget);
  // Lets the pending repaint run, so the new colour is in the window before it is searched for.
  korvane::DispatchPendingMessages();
  HWND window = ControlWindow(pie);
  POINT at{};
  ASSERT_TRUE(FindPixels(window, kTarget, &at));

  m_scene->events.clear();
  ::SendMessageA(window, WM_RBUTTONDOWN, 0, MAKELPARAM(at.x, at.y));
  korvane::DispatchPendingMessages();
  ASSERT_EQ(m_scene->Ids(), std::vector<LONG>{KcChart3DObj::DataMouse});
  const std::vector<std::string>& params = m_scene->events[0].params;
  ASSERT_EQ(params.size(), 18u);
  EXPECT_EQ(params[0], "XIndex=1");
  EXPECT_EQ(params[3], "MouseAction=2");
  // The event carries the slice's value and label at the end, at 16 and 17, whereas the declared
  // parameter list has them fourth and fifth.
  EXPECT_EQ(params[16], "SliceValue=20.000000") << "the point reported, not the next one";
  EXPECT_EQ(params[17], "SliceLabel=B");

  m_scene->events.clear();
  ::SendMessageA(window, WM_LBUTTONDOWN, 0, MAKELPARAM(at.x, at.y));
  korvane::DispatchPendingMessages();
  EXPECT_EQ(m_scene->Ids(), std::vector<LONG>{KcChart3DObj::DataMouseClick}) << "one event for a left click";

  // The value is changed in the control alone, not in the bound rows, so an event with 12.5 shows
  // that it is read from the data point at the time of the click. The slices change size with it,
  // so the place to click is looked up again.
  control->GetDataPoint(1, 0, 0)->PutValue(12.5);
  korvane::DispatchPendingMessages();
  ASSERT_TRUE(FindPixels(window, kTarget, &at));
  m_scene->events.clear();
  ::SendMessageA(window, WM_RBUTTONDOWN, 0, MAKELPARAM(at.x, at.y));
  korvane::DispatchPendingMessages();
  ASSERT_EQ(m_scene->events.size(), 1u);
  EXPECT_EQ(m_scene->events[0].params[16], "SliceValue=12.500000");
}

TEST_F(PieChart, TheStackedChartsAndPiesArePicturesAtTheirViews) {
  struct View {
    float rotation, elevation;
  };
  const std::vector<View> views = {{300, 20}, {240, 40}};
  const std::vector<View> pieViews = {{300, 20}, {240, 40}, {270, 90}};
  Bind({{"East", "Q1", "1"}, {"East", "Q2", "3"}, {"East", "Q3", "9"}, {"West", "Q1", "12"}, {"West", "Q2", "6.5"},
        {"West", "Q3", "4"}});
  for (const KeControlType type :
       {StackColumn3DObj, StackBar3DObj, StackArea3DObj, StackLine3DObj, Pie3DObj, Torus3DObj, Pie3DSmoothObj}) {
    KcChart3DObj* chart = Start(type);
    ASSERT_NE(chart, nullptr);
    // Pies need their value and label columns named before the fill; the stacked charts are filled
    // from the binding as it is.
    const bool pie = dynamic_cast<KcPie3DObj*>(chart) != nullptr;
    if (pie) {
      static_cast<KcPie3DObj*>(chart)->SetWedgeValue(nullptr, KcSFString("amount"));
      static_cast<KcPie3DObj*>(chart)->SetWedgeLabel(nullptr, KcSFString("quarter"));
      EXPECT_TRUE(static_cast<KcPie3DObj*>(chart)->SetValue(&m_ctx, KcSFString("field")));
    } else {
      EXPECT_TRUE(chart->SetValue(&m_ctx, KcSFString("field")));
    }
    for (const View& view : pie ? pieViews : views) {
      const std::string name = "axl-" + std::string(KcBuiltInCtrlFactory::szGetControlType(type)) + "-" +
                               std::to_string(static_cast<int>(view.rotation)) + "-" +
                               std::to_string(static_cast<int>(view.elevation)) + ".png";
      // Puts the picture's name into each failure message, as the same checks run for many charts
      // and views.
      SCOPED_TRACE(name);
      ComPtr<IDualChart> control = chart->GetChartControl();
      ASSERT_TRUE(control);
      control->GetView3D()->PutRotation(view.rotation);
      control->GetView3D()->PutElevation(view.elevation);
      korvane::DispatchPendingMessages();
      HWND window = ControlWindow(chart);
      EXPECT_TRUE(korvane::SaveWindowAsPng(window, (std::string(KORVANE_OUTPUT_DIR) + "/" + name).c_str()));
      int white = 0;
      FindPixels(window, RGB(255, 255, 255), nullptr, &white);
      RECT client;
      ::GetClientRect(window, &client);
      // White is taken as background: in a window of 400 by 300, fewer than 114000 of the 120000
      // pixels may be white, so an empty chart fails.
      EXPECT_LT(white, client.right * client.bottom * 19 / 20) << "over 5 % of the picture is chart";
      EXPECT_EQ(axl_test::TextAtTheEdges(window), 0) << "whole labels inside the control";
    }
  }
  EXPECT_TRUE(m_ctx.errors.empty());
}

}  // namespace KORVANE_FILE_NAMESPACE
