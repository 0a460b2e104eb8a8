// The 3D chart objects on a canvas window: the column chart filling the 3D
// kit's control from a binding's rows (checked against a golden transcript
// of the control calls), a failing control call in the middle of a fill,
// the chart's mouse events, the properties with their clipping and the
// event table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "axl/charts3d/column3d_obj.h"
#include "axl/components/binary_string.h"
#include "axl/controls/control_factory.h"
#include "axl/tests/chart3d_fixture.h"
#include "axl/tests/test_context.h"
#include "axl/tests/test_host.h"
#include "axl/world/data_bind_obj.h"
#include "axl/world/scene_obj.h"
#include "datapak/row.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/props/event_data.h"
#include "gpk/props/event_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_info.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "kit3d/label_format.h"
#include "kit3d/test_hooks.h"
#include "platform/afx/dc.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/gdi_objects.h"
#include "platform/afx/ole/dlg_init.h"
#include "platform/afx/ole/occ_manager.h"
#include "platform/kernel/resources.h"
#include "platform/ole/com.h"
#include "platform/user/message_queue.h"
#include "platform/user/painting.h"

namespace KORVANE_FILE_NAMESPACE {

using axl_test::NullDisplayMgr;
using axl_test::TestContext;
using korvane::kit3d::TestHooks;
using korvane::ole::ComPtr;

using EventScene = axl_test::ChartEventScene;

// Event and property ids are written as the numbers worlds and scripts use:
// -1 Initialization, -2 AfterQuery, 50 BackgroundMouse, 52 DataMouse, 105
// DataMouseClick; 7 Value, 12 AxesLabels.Back, 15 ScriptMode, 16
// DefaultFormatting, 20 Font, 22 Rotation, 23 Elevation, 24 Zoom, 26
// MouseMode, 35 AxesLabels, 99 AboutData, 100 DispatchData.

class Chart3D : public axl_test::Chart3DFixture<EventScene> {
 protected:
  // A column chart on the canvas, its window made.
  KcColumn3DObj* Start() { return Place(new KcColumn3DObj("Chart", m_canvas)); }
};

// The whole file as bytes, with line ends kept as they are. A missing file gives an empty text, so
// a comparison with it fails instead of stopping the test.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Region, quarter and amount. The regions become series 0 to 2 and the quarters categories 0 and
// 1, so West in Q2 is DataPoint(1,0,1). The six points outnumber the three rows, and a pair
// without a row is sent as 0.
const std::vector<std::vector<const char*>> kThreeRows = {
    {"East", "Q1", "10"}, {"West", "Q2", "20"}, {"North", "Q1", "5"}};

// Start makes the window at once, so everything that happens at creation, the Initialization event
// included, is already over when the checks begin.
TEST_F(Chart3D, TheHostMakesTheKitsControlFromItsTemplateAndFiresInitialization) {
  KcColumn3DObj* chart = Start();
  KcChart3DHost* host = chart->GetChart3DHost();
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(host->IsLive());
  ASSERT_NE(host->GetControlWnd(), nullptr);
  // The control is found by its id among the host's children, which ties the wrapped window to the
  // one that the dialog template made.
  EXPECT_EQ(host->GetControlWnd()->GetSafeHwnd(), ::GetDlgItem(host->GetSafeHwnd(), KcChart3DHost::kControlId));
  IDualChart* dispatch = host->GetDispatch();
  ASSERT_NE(dispatch, nullptr);
  EXPECT_EQ(dispatch->GetView3D()->GetRotation(), 270.0f) << "a fresh chart from the template's state";
  // What GetDispatch hands out goes back through ReleaseDispatch on the same host.
  host->ReleaseDispatch(dispatch);
  EXPECT_EQ(host->GetChart3DObj(), chart);
  // Exactly one event, so creation neither skips Initialization nor fires it twice.
  EXPECT_EQ(m_scene->Ids(), std::vector<LONG>{-1});
  EXPECT_EQ(chart->GetExWindowStyle(), 0x1u) << "the tabbed border's style without the client edge";

  // Axl registered the kit's chart class when it loaded.
  EXPECT_TRUE(IsNevron3DChartInstalled());

  // The factory makes the column chart for its type.
  KcBuiltInCtrlFactory factory(Column3DObj);
  // No canvas and no context are given, so this object never gets a window and a plain Release
  // ends it.
  KcControlObj* made = factory.CreateControl("Made", nullptr);
  ASSERT_NE(dynamic_cast<KcColumn3DObj*>(made), nullptr);
  EXPECT_EQ(static_cast<KcColumn3DObj*>(made)->GetDefaultChartStyle(), KcChart3DObj::ColumnStyle);
  made->Release();
}

TEST_F(Chart3D, TheTemplateHoldsAFreshChartsState) {
  Start();  // the shared resources are linked by now
  // The lookup names the resource type as well as the id, because the module searched must be the
  // one that holds the control's initial data and not just some resource of that number.
  HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(KcChart3DHost::kTemplateId), RT_DLGINIT);
  HRSRC resource = ::FindResourceA(module, MAKEINTRESOURCE(KcChart3DHost::kTemplateId), RT_DLGINIT);
  ASSERT_NE(resource, nullptr);
  // The pointer stays valid as long as the module is loaded, so there is nothing to unlock or free
  // here.
  const auto* data = static_cast<const BYTE*>(::LockResource(::LoadResource(module, resource)));
  std::vector<korvane::afx::DlgInitRecord> records;
  // The size goes along with the pointer, so the parser knows where the resource ends.
  ASSERT_TRUE(korvane::afx::ReadDlgInit({data, ::SizeofResource(module, resource)}, records, nullptr));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].controlId, KcChart3DHost::kControlId);
  EXPECT_EQ(records[0].message, WM_OCC_LOADFROMSTREAM);
  // The block is compared whole, so a change to the stored form of a fresh chart shows up here
  // even if the control can still read it.
  EXPECT_EQ(records[0].data, (std::vector<BYTE>{0x4B, 0x33, 0x44, 0x53, 1, 0, 1, 0, 0, 0, 0, 0}));
}

TEST_F(Chart3D, ASavedStateIsRestoredAtCreationUnlessScriptsOwnTheLook) {
  KcColumn3DObj* source = Start();
  ComPtr<IDualChart> control = source->GetChartControl();
  ASSERT_TRUE(control);
  // One change to the look and one to the labels, so the restored chart can be checked for both
  // kinds of state. Neither value is what a fresh chart has.
  control->GetView3D()->PutRotation(300);
  control->GetCategoryLabels()->Add("Saved", -1);
  CString state;
  ASSERT_TRUE(DispatchToData(control.Get(), state));

  // The same saved state is given both times, so the script mode alone decides whether it is used.
  for (const bool scriptMode : {false, true}) {
    auto* chart = new KcColumn3DObj("Restored", m_canvas);
    // The state and the mode must be in place before InitContext, which makes the window and
    // restores the state. That is why Place, which calls InitContext itself, is not used here.
    chart->SetDispatchData(nullptr, KcSFString(state));
    chart->SetScriptMode(KcSFBool(scriptMode));
    // Drops the Initialization of the chart before this one, so the list below holds the events of
    // this chart alone.
    m_scene->events.clear();
    ASSERT_TRUE(chart->InitContext(&m_ctx));
    // TearDown destroys the site and releases what is in this list, so a chart made by hand has to
    // be added to it.
    m_charts.push_back(chart);
    ComPtr<IDualChart> restored = chart->GetChartControl();
    ASSERT_TRUE(restored);
    // With scripts in charge the chart keeps the fresh rotation of 270 and has no labels, as if no
    // state had been saved.
    EXPECT_EQ(restored->GetView3D()->GetRotation(), scriptMode ? 270.0f : 300.0f) << scriptMode;
    EXPECT_EQ(restored->GetCategoryLabels()->GetCount(), scriptMode ? 0 : 1) << scriptMode;
    EXPECT_EQ(m_scene->Ids(), std::vector<LONG>{-1}) << scriptMode;
  }
}

TEST_F(Chart3D, ThreeRowsFillTheColumnChartAsTheGoldenTranscriptSays) {
  KcColumn3DObj* chart = Start();
  Bind(kThreeRows);
  // The Initialization from Start is dropped, which leaves AfterQuery as the one event expected
  // from the fill.
  m_scene->events.clear();
  // Recording starts after the window is made and stops right after SetValue, so the transcript
  // holds the calls of the fill and none from creation.
  TestHooks::StartTranscript();
  ASSERT_TRUE(chart->SetValue(&m_ctx, KcSFString("field")));
  const std::string transcript = TestHooks::StopTranscript();
  const std::string golden = ReadFile(std::string(KORVANE_SOURCE_DIR) + "/axl/tests/data/column3d_transcript.txt");
  EXPECT_EQ(transcript, golden);
  // On a mismatch the actual calls are written to the output folder, where they can be compared
  // with the golden file. The golden file itself is left alone.
  if (transcript != golden) std::ofstream(std::string(KORVANE_OUTPUT_DIR) + "/column3d_transcript.txt") << transcript;
  EXPECT_EQ(std::string(chart->GetValue().GetValue()), "field");
  EXPECT_EQ(m_scene->Ids(), std::vector<LONG>{-2});
  EXPECT_TRUE(m_ctx.errors.empty());
  // The chart as a person sees it.
  korvane::DispatchPendingMessages();
  EXPECT_TRUE(korvane::SaveWindowAsPng(chart->GetChart3DHost()->GetControlWnd()->GetSafeHwnd(),
                                       (std::string(KORVANE_OUTPUT_DIR) + "/axl-column3d-three-rows.png").c_str()));
  EXPECT_EQ(axl_test::TextAtTheEdges(chart->GetChart3DHost()->GetControlWnd()->GetSafeHwnd()), 0)
      << "whole labels inside the control";

  // The labels of the point's axes, as the data events read them.
  CString text;
  // The column field, quarter, supplies the x labels and the row field, region, the y labels, each
  // counted from 0 in the order of the rows.
  EXPECT_TRUE(chart->GetXData(1, text));
  EXPECT_EQ(std::string(text), "Q2");
  EXPECT_TRUE(chart->GetYData(2, text));
  EXPECT_EQ(std::string(text), "North");
  EXPECT_FALSE(chart->GetXData(2, text)) << "an index equal to the label count";
  EXPECT_FALSE(chart->GetYData(-1, text));
}

// Where a colour shows on the window: the rectangle around its pixels and
// their middle; false where it does not show.
bool FindColour(HWND window, COLORREF colour, POINT* where, RECT* bounds = nullptr) {
  RECT client;
  ::GetClientRect(window, &client);
  const int width = client.right, height = client.bottom;
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  // The bitmap is made to match the screen, because one made to match a new memory context would
  // be monochrome and lose the colours.
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::PrintWindow(window, memory, 0);
  long sumX = 0, sumY = 0, count = 0;
  // The rectangle starts inside out, so the first matching pixel sets all four sides without a
  // special case.
  RECT around{width, height, -1, -1};
  // The comparison is exact, so a caller must turn the lighting off and give the point a solid
  // colour of its own, or shading changes the colour and nothing is found.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (::GetPixel(memory, x, y) == colour) {
        sumX += x;
        sumY += y;
        ++count;
        // Right and bottom lie one past the last pixel, so a colour at x 10 to 12 gives left 10
        // and right 13, a width of 3.
        around = RECT{std::min<LONG>(around.left, x), std::min<LONG>(around.top, y),
                      std::max<LONG>(around.right, x + 1), std::max<LONG>(around.bottom, y + 1)};
      }
  const bool found = count > 0;
  // The middle is the average of the pixels found, so for a shape in several pieces it can fall on
  // another colour.
  if (found && where != nullptr) *where = POINT{static_cast<LONG>(sumX / count), static_cast<LONG>(sumY / count)};
  if (found && bounds != nullptr) *bounds = around;
  ::SelectObject(memory, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  return found;
}

// Sums that overflow or are no number reach the kit as they are, which
// draws them as 0 and labels them "Inf" and "NaN"; never as 1, the number
// at the start of the C run time's "1.#INF".
TEST_F(Chart3D, SumsThatAreNoFiniteNumberReachTheKitAsTheyAre) {
  KcColumn3DObj* chart = Start();
  // A literal 0 in front, then an overflow, infinity then 5, NaN then 5,
  // and a 7 at the back.
  Bind({{"A", "Q1", "0"}, {"B", "Q1", "1e308"}, {"B", "Q1", "1e308"}, {"C", "Q1", "inf"}, {"C", "Q1", "5"},
        {"D", "Q1", "nan"}, {"D", "Q1", "5"}, {"E", "Q1", "7"}});
  // The rows of one region and quarter are added up: B gives 1e308 + 1e308, which is beyond the
  // largest double and becomes infinity. Adding 5 to infinity or to NaN changes neither.
  ASSERT_TRUE(chart->SetValue(&m_ctx, KcSFString("field")));
  ComPtr<IDualChart> control = chart->GetChartControl();
  ASSERT_TRUE(control);
  const double inf = std::numeric_limits<double>::infinity();
  // There is one quarter, so the category is 0 throughout and the regions A to E are series 0 to
  // 4.
  EXPECT_EQ(control->GetDataPoint(0, 0, 0)->GetValue(), 0.0);
  EXPECT_EQ(control->GetDataPoint(0, 0, 1)->GetValue(), inf);
  EXPECT_EQ(control->GetDataPoint(0, 0, 2)->GetValue(), inf);
  // NaN is not equal to itself, so this point needs isnan where the others can be compared.
  EXPECT_TRUE(std::isnan(control->GetDataPoint(0, 0, 3)->GetValue()));
  EXPECT_EQ(control->GetDataPoint(0, 0, 4)->GetValue(), 7.0);
  // The labels are formatted from the values read back from the control, so the check covers what
  // the chart would print and not a number made up for the test.
  korvane::kit3d::DataPoint point;
  point.values[0] = control->GetDataPoint(0, 0, 1)->GetValue();
  EXPECT_EQ(korvane::kit3d::FormatPointLabel("%1", point, 1), "Inf");
  point.values[0] = control->GetDataPoint(0, 0, 3)->GetValue();
  EXPECT_EQ(korvane::kit3d::FormatPointLabel("%1", point, 1), "NaN");
  EXPECT_TRUE(m_ctx.errors.empty());
  // Drawn: the three columns are flat as the literal 0's in front of them
  // (only their faces at 0 show, no taller for being further back), the 7
  // far above them.
  control->GetLightModel()->PutEnableLighting(VARIANT_FALSE);
  const COLORREF colours[] = {RGB(90, 0, 200), RGB(220, 20, 160), RGB(20, 160, 220), RGB(160, 220, 20),
                              RGB(240, 120, 0)};
  for (int series = 0; series < 5; ++series)
    control->GetDataPoint(0, 0, series)->GetFillEffect()->SetSolidColor(static_cast<LONG>(colours[series]));
  // The new colours reach the window when its pending paint runs, so this has to come before the
  // pixels are read.
  korvane::DispatchPendingMessages();
  const HWND window = chart->GetChart3DHost()->GetControlWnd()->GetSafeHwnd();
  EXPECT_TRUE(korvane::SaveWindowAsPng(window, (std::string(KORVANE_OUTPUT_DIR) + "/axl-column3d-non-finite.png").c_str()));
  LONG heights[5] = {};
  for (int series = 0; series < 5; ++series) {
    RECT drawn{};
    // Every column must show at least some pixels, as a height left at 0 by a missing column would
    // pass the comparison below.
    ASSERT_TRUE(FindColour(window, colours[series], nullptr, &drawn)) << series;
    heights[series] = drawn.bottom - drawn.top;
  }
  for (int series = 1; series < 4; ++series) EXPECT_LE(heights[series], heights[0]) << "series " << series << " drawn as 0";
  // The margin of 60 pixels keeps a small difference in perspective from passing for a real
  // height.
  EXPECT_GT(heights[4], heights[0] + 60) << "the 7";
}

TEST_F(Chart3D, SwappedAxesAndTheDefaultLookChangeWhatTheControlIsTold) {
  // The lines in present must occur in the transcript and the texts in absent must not. The
  // present lines end in a line break, so "Value = 20" cannot match a 200, while the absent texts
  // are fragments that catch any call containing them.
  struct Case {
    const char* what;
    bool swap, formatting, script, hide;
    std::vector<std::string> present, absent;
  };
  // Swapped, the regions are categories and the quarters series, yet West in Q2 stays at (1,0,1)
  // because both its indices are 1. In the third case the default look is on but script mode
  // overrules it: the values are still sent, the colours and the view are not.
  const Case cases[] = {
      {"swapped", true, true, false, false,
       {"CategoryLabels.Add(\"East\", -1)\n", "SeriesLabels.Add(\"Q2\", -1)\n",
        "Series(0).Appearances.Add(\"column1\")\n", "DataPoint(1,0,1).Value = 20\n"},
       {"column2"}},
      {"no default look", false, false, false, false,
       {"Legend.Items.RemoveAll()\n", "ValueLabels.Add(\"dummy\", 0)\n", "DataPoint(1,0,1).Value = 20\n"},
       {"SetSolidColor", "Appearances.Add", "Legend.Style", "View3D", "EventManager"}},
      {"scripts own the look", false, true, true, false, {"DataPoint(0,0,2).Value = 5\n"}, {"SetSolidColor", "View3D"}},
      {"labels hidden", false, true, false, true, {"Series(0).DataLabelFormat = \"\"\n"}, {}},
  };
  // One chart serves all the cases, so each case sets all four switches and none carries over from
  // the case before.
  KcColumn3DObj* chart = Start();
  Bind(kThreeRows);
  for (const Case& c : cases) {
    chart->SetSwapAxes(KcSFBool(c.swap));
    chart->SetDefaultFormatting(KcSFBool(c.formatting));
    chart->SetScriptMode(KcSFBool(c.script));
    chart->SetHideLabels(KcSFBool(c.hide));
    m_scene->events.clear();
    // A new transcript for each case, so a line from an earlier fill cannot satisfy a later one.
    TestHooks::StartTranscript();
    ASSERT_TRUE(chart->SetValue(&m_ctx, KcSFString("field"))) << c.what;
    const std::string transcript = TestHooks::StopTranscript();
    for (const std::string& line : c.present) EXPECT_NE(transcript.find(line), std::string::npos) << c.what << ": " << line;
    for (const std::string& text : c.absent) EXPECT_EQ(transcript.find(text), std::string::npos) << c.what << ": " << text;
    // The event comes once per fill whichever look is chosen, so handlers can rely on it in script
    // mode too.
    EXPECT_EQ(m_scene->Ids(), std::vector<LONG>{-2}) << c.what;
  }
}

TEST_F(Chart3D, AFailingControlCallEndsTheFillWithOneReport) {
  KcColumn3DObj* chart = Start();
  Bind(kThreeRows);
  m_scene->events.clear();
  // The points go out series by series within a category: (0,0,0), (0,0,1), (0,0,2), (1,0,0). The
  // fifth, (1,0,1), is the one that fails.
  TestHooks::FailCall("DataPoint", 5);
  TestHooks::StartTranscript();
  EXPECT_FALSE(chart->SetValue(&m_ctx, KcSFString("first")));
  const std::string transcript = TestHooks::StopTranscript();
  ASSERT_EQ(m_ctx.errors.size(), 1u);
  // 0x80004005 is E_FAIL, so the report passes on the control's own result code.
  EXPECT_NE(m_ctx.errors[0].find("0x80004005"), std::string::npos) << m_ctx.errors[0];
  EXPECT_NE(transcript.find("DataPoint(1,0,0).Value = 0\n"), std::string::npos) << "the fourth point was sent";
  EXPECT_EQ(transcript.find("DataPoint(1,0,1)"), std::string::npos) << "nothing after the failure";
  // Redraw is turned back on even when the fill fails, as its last call. A control left with
  // redraw off would no longer show its changes.
  const std::string lastLine = "EnableRedraw = -1\n";
  // The sizes are unsigned, so without this check a transcript that is too short would make the
  // subtraction below wrap round.
  ASSERT_GE(transcript.size(), lastLine.size());
  EXPECT_EQ(transcript.substr(transcript.size() - lastLine.size()), lastLine);
  EXPECT_TRUE(m_scene->events.empty()) << "no AfterQuery";
  EXPECT_EQ(std::string(chart->GetValue().GetValue()), "") << "the value is not stored";
  // A busy mark left behind would make the chart refuse each later value, which the second fill
  // below would show as well.
  EXPECT_FALSE(chart->IsBusy());

  // The forced failure is lifted, and the same chart must then fill as usual. The error count
  // stays at 1, so the second fill reports nothing new.
  TestHooks::Reset();
  EXPECT_TRUE(chart->SetValue(&m_ctx, KcSFString("second")));
  EXPECT_EQ(m_scene->Ids(), std::vector<LONG>{-2});
  EXPECT_EQ(m_ctx.errors.size(), 1u);
}

TEST_F(Chart3D, ASetValueFromAnEventHandlerDuringAFillAnswersFalse) {
  KcColumn3DObj* chart = Start();
  Bind(kThreeRows);
  std::vector<bool> inner;
  // The handler runs on the AfterQuery of the outer fill. The inner call is turned away without a
  // fill and so fires no event of its own, which keeps this from recursing.
  m_scene->onEvent = [&] { inner.push_back(chart->SetValue(&m_ctx, KcSFString("inner"))); };
  EXPECT_TRUE(chart->SetValue(&m_ctx, KcSFString("outer")));
  // The handler refers to locals of this test, while the scene lives on until TearDown, so it must
  // not stay set.
  m_scene->onEvent = nullptr;
  EXPECT_EQ(inner, std::vector<bool>{false}) << "AfterQuery runs inside the fill";
  // The refused inner value leaves no trace: the outer one is stored once its fill is done.
  EXPECT_EQ(std::string(chart->GetValue().GetValue()), "outer");
}

TEST_F(Chart3D, ValuesWithoutAControlOrDataAreOnlyStored) {
  // Before the window exists.
  auto* early = new KcColumn3DObj("Early", m_canvas);
  Bind(kThreeRows);
  // InitContext was not called, so there is no control to fill. The value is accepted all the
  // same, though a usable binding is at hand.
  EXPECT_TRUE(early->SetValue(&m_ctx, KcSFString("v")));
  EXPECT_EQ(std::string(early->GetValue().GetValue()), "v");
  // This chart was not added to the list that TearDown releases, so the test gives up its own
  // reference.
  early->Release();

  // A most recent glyph that is no binding, and fields missing from the rows.
  KcColumn3DObj* chart = Start();
  m_scene->events.clear();
  // The scene takes the binding's place as the most recent glyph, so the chart finds a glyph there
  // but one without rows.
  m_ctx.PutGlyph("Scene", m_scene);
  EXPECT_TRUE(chart->SetValue(&m_ctx, KcSFString("a")));
  // The binding is put back first, so the second attempt fails to fill because of the value field
  // and not for want of data.
  Bind(kThreeRows);
  chart->SetValueField(nullptr, KcSFString(""));
  EXPECT_TRUE(chart->SetValue(&m_ctx, KcSFString("b")));
  EXPECT_EQ(std::string(chart->GetValue().GetValue()), "b");
  EXPECT_TRUE(m_scene->events.empty()) << "no fill, no AfterQuery";
}

TEST_F(Chart3D, ClicksOnADataPointReachTheSceneAfterTheLoopTurns) {
  KcColumn3DObj* chart = Start();
  // The four amounts are all different, so the value in the event tells which point was hit.
  // Category 1, series 1 is region B in Y, which is 3.
  Bind({{"A", "X", "1"}, {"A", "Y", "2"}, {"B", "X", "4"}, {"B", "Y", "3"}});
  ASSERT_TRUE(chart->SetValue(&m_ctx, KcSFString("field")));
  constexpr COLORREF kTarget = RGB(220, 20, 160);
  ComPtr<IDualChart> control = chart->GetChartControl();
  ASSERT_TRUE(control);
  // The click needs a position on one certain column, so the lighting goes off and that column
  // gets a colour found nowhere else.
  control->GetLightModel()->PutEnableLighting(VARIANT_FALSE);
  control->GetDataPoint(1, 0, 1)->GetFillEffect()->SetSolidColor(kTarget);
  KcFieldVariant mode;
  mode.SetEnum(4);
  ASSERT_TRUE(chart->SetPropertyEx(&m_ctx, "Chart", 26, mode));
  chart->ApplyOverrides();
  // The recoloured chart has to be painted before its pixels are searched.
  korvane::DispatchPendingMessages();
  HWND window = chart->GetChart3DHost()->GetControlWnd()->GetSafeHwnd();
  POINT at{};
  ASSERT_TRUE(FindColour(window, kTarget, &at));
  m_scene->events.clear();

  ::SendMessageA(window, WM_RBUTTONDOWN, 0, MAKELPARAM(at.x, at.y));
  // The control's event is queued and handed on when messages are dispatched, so a script's
  // handler does not run while the control is still inside its own mouse handling.
  EXPECT_TRUE(m_scene->events.empty()) << "not inside the control's own event";
  korvane::DispatchPendingMessages();
  ASSERT_EQ(m_scene->Ids(), std::vector<LONG>{52});
  const std::vector<std::string>& params = m_scene->events[0].params;
  ASSERT_EQ(params.size(), 19u);
  // The point is named by its indices in the order of GetDataPoint, except that YIndex is 0 here
  // although the column belongs to series 1.
  EXPECT_EQ(params[0], "XIndex=1");
  EXPECT_EQ(params[1], "YIndex=0");
  EXPECT_EQ(params[2], "ZIndex=1");
  EXPECT_EQ(params[3], "MouseAction=2");
  // The mouse position is in pixels of the control's own window, the same numbers that were sent
  // with the message.
  EXPECT_EQ(params[4], "MouseX=" + std::to_string(at.x));
  EXPECT_EQ(params[16], "XData=Y");
  // Series label 0 is A, although the column that was hit is B's. Scripts that need the series
  // have to use ZIndex.
  EXPECT_EQ(params[17], "YData=A") << "the y index (the value label, 0) read in the series labels";
  // The value comes as text with six decimals, so a whole number such as 3 carries them too.
  EXPECT_EQ(params[18], "PointValue=3.000000");

  m_scene->events.clear();
  ::SendMessageA(window, WM_LBUTTONDOWN, 0, MAKELPARAM(at.x, at.y));
  korvane::DispatchPendingMessages();
  // The right button gave 52 on the same pixel, so the button decides which of the two events is
  // sent.
  EXPECT_EQ(m_scene->Ids(), std::vector<LONG>{105}) << "a left click is its own event";
  m_scene->events.clear();
  ::SendMessageA(window, WM_LBUTTONDOWN, 0, MAKELPARAM(2, 2));
  korvane::DispatchPendingMessages();
  // The corner at (2, 2) lies off the chart's parts, so the same left button now gives the
  // background event.
  EXPECT_EQ(m_scene->Ids(), std::vector<LONG>{50});
}

TEST_F(Chart3D, APrintingContextGetsTheControlsPictureAtTheControlsPlace) {
  KcColumn3DObj* chart = Start();
  Bind(kThreeRows);
  ASSERT_TRUE(chart->SetValue(&m_ctx, KcSFString("field")));
  constexpr COLORREF kTarget = RGB(20, 200, 60);
  ComPtr<IDualChart> control = chart->GetChartControl();
  control->GetLightModel()->PutEnableLighting(VARIANT_FALSE);
  // The colour marks one column, so its pixels can be told from the rest of the picture and
  // counted by place.
  control->GetDataPoint(1, 0, 1)->GetFillEffect()->SetSolidColor(kTarget);
  CDC screen;
  screen.CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&screen, 400, 300);
  HGDIOBJ old = dc.SelectObject(bitmap.m_hObject);
  // The bitmap's first contents are undefined, so it is cleared before anything is drawn or
  // counted.
  dc.PatBlt(0, 0, 400, 300, WHITENESS);
  KcChart3DHost* host = chart->GetChart3DHost();
  const HWND window = host->GetControlWnd()->GetSafeHwnd();

  // The context is an ordinary memory bitmap, and this flag alone makes it count as a printing
  // one.
  dc.m_bPrinting = TRUE;
  host->PaintChildWindows(window, &dc, CPoint(0, 0));
  EXPECT_EQ(dc.GetWindowOrg(), CPoint(0, 0)) << "the origin is put back";
  CRect client;
  chart->GetClientRect(client);
  int found = 0, outside = 0;
  // Each pixel of the marked colour counts as inside or outside the control's rectangle. A picture
  // drawn at the corner of the page, or at the wrong size, would leave some outside.
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x)
      if (dc.GetPixel(x, y) == kTarget) (client.PtInRect(CPoint(x, y)) ? found : outside)++;
  EXPECT_GT(found, 20) << "the chart's column in the control's rectangle";
  EXPECT_EQ(outside, 0);
  // The bitmap goes out of scope before the context and cannot be deleted while selected, so the
  // old one is put back first.
  dc.SelectObject(old);
}

TEST_F(Chart3D, PropertiesAreClippedTypedAndPublished) {
  KcColumn3DObj* chart = Start();
  struct Case {
    LONG dispId;
    double value;
    double stored;
    size_t reports;
  };
  // Rotation -10 is raised to 0 and zoom 40000 lowered to 32767, each with one report. Elevation
  // 35 is in range and goes through without one.
  const Case cases[] = {
      {22, -10, 0, 1},
      {24, 40000, 32767, 1},
      {23, 35, 35, 0},
  };
  for (const Case& c : cases) {
    // A fresh context for each case, so the number of reports starts from zero.
    TestContext ctx;
    KcFieldVariant value;
    value.SetFloat(c.value);
    // Clipping still answers true, so a caller learns of it from the reports and not from the
    // result.
    EXPECT_TRUE(chart->SetPropertyEx(&ctx, "Chart", c.dispId, value));
    KcFieldVariant read;
    ASSERT_TRUE(chart->GetProperty(c.dispId, read));
    // -1 is none of the expected results, so a read that leaves the variable untouched cannot
    // pass.
    double stored = -1;
    ASSERT_TRUE(read.GetFloat(stored));
    EXPECT_EQ(stored, c.stored) << c.dispId;
    EXPECT_EQ(ctx.errors.size(), c.reports) << c.dispId;
  }
  {
    TestContext ctx;
    KcFieldVariant value;
    // Both clippings go into one context here to check the texts and their order. The name in the
    // warning is the prefix passed in joined to the property's own name.
    value.SetFloat(-10);
    chart->SetPropertyEx(&ctx, "Chart", 22, value);
    value.SetFloat(40000);
    chart->SetPropertyEx(&ctx, "Chart", 24, value);
    ASSERT_EQ(ctx.errors.size(), 2u);
    EXPECT_NE(ctx.errors[0].find("Warning: Clipping negative value for property 'Chart.Rotation' to 0"),
              std::string::npos)
        << ctx.errors[0];
    EXPECT_NE(ctx.errors[1].find("Value must be less than or equal to 32767"), std::string::npos) << ctx.errors[1];
  }

  // The groups are set through their members; unknown ids are reported.
  TestContext ctx;
  KcFieldVariant flag;
  flag.SetBoolean(false);
  // 35 and 20 are groups and take no value themselves, and 77 is no property at all. All three are
  // refused with one report each.
  EXPECT_FALSE(chart->SetPropertyEx(&ctx, "Chart", 35, flag));
  EXPECT_FALSE(chart->SetPropertyEx(&ctx, "Chart", 20, flag));
  EXPECT_FALSE(chart->SetPropertyEx(&ctx, "Chart", 77, flag));
  EXPECT_EQ(ctx.errors.size(), 3u);
  EXPECT_EQ(chart->GetPropertyInterface(35), chart->GetAxesLabels());
  // The member is reached through the group's interface, with the group's own prefix and the
  // member's own id.
  EXPECT_TRUE(chart->GetPropertyInterface(35)
                  ->SetPropertyEx(&ctx, "Chart.AxesLabels", 12, flag));
  EXPECT_FALSE(chart->GetAxesLabels()->GetBack());

  // The ids outside the published set answer too.
  for (LONG id : {15, 16, 99,
                  100}) {
    KcFieldVariant read;
    EXPECT_TRUE(chart->GetProperty(id, read)) << id;
  }
  KcPropertyInfoDLP list;
  KcChart3DObj::GetPropertySet(&list);
  // The count and the places of the entries are part of what is published, so a new property has
  // to be entered here as well.
  EXPECT_EQ(list.GetCount(), 27);
  // The control's state and its About box close the list.
  ASSERT_NE(list.FindInfo(100), nullptr);
  EXPECT_TRUE(list.FindInfo(100)->IsDispatchData());
  EXPECT_EQ(std::string(list.FindInfo(100)->GetName()), "ControlData");
  ASSERT_NE(list.FindInfo(99), nullptr);
  EXPECT_TRUE(list.FindInfo(99)->IsAboutData());
  EXPECT_EQ(list.GetTail(), list.FindInfo(99));
  ASSERT_NE(list.FindInfo(7), nullptr);
  // The value is listed but not public, whereas the script mode, 15, is missing from the list and
  // can still be read by its id.
  EXPECT_FALSE(list.FindInfo(7)->IsPublic());
  EXPECT_EQ(list.FindInfo(15), nullptr);
  ASSERT_NE(list.FindInfo(35), nullptr);
  ASSERT_NE(list.FindInfo(35)->GetChildren(), nullptr);
  EXPECT_EQ(list.FindInfo(35)->GetChildren()->GetCount(), 6);
  LONG id = 0;
  EXPECT_TRUE(KcChart3DObj::GetClassInfoStatic() != nullptr);
  // The name is given in lower case although the property is MouseMode, so the lookup ignores
  // case.
  EXPECT_TRUE(chart->GetPropertyDispId("mousemode", &id));
  EXPECT_EQ(id, 26);
}

// The table belongs to the class, so no chart, canvas or window is needed to ask for it.
TEST(Chart3DEvents, TheTableNamesAndDescribesTheEvents) {
  CDWordArray ids;
  ASSERT_TRUE(KcChart3DObj::ClassObjectGetEventDispIds(ids));
  std::vector<LONG> listed;
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) listed.push_back(static_cast<LONG>(ids[i]));
  // The order is compared too: the click, 105, comes right after the data event 52 and not at the
  // end by its number.
  EXPECT_EQ(listed, (std::vector<LONG>{-1, -2, 50, 51, 52, 105, 53, 54, 55, 56}));
  const struct {
    LONG id;
    const char* name;
    size_t params;
    const char* first;
  } cases[] = {
      {-1, "Initialization", 0, nullptr},       {-2, "AfterQuery", 0, nullptr},
      {55, "LegendMouse", 13, "MouseAction"},   {52, "DataMouse", 19, "XIndex"},
      {105, "DataMouseClick", 19, "XIndex"},   {54, "LegendDataMouse", 15, "Row"},
  };
  for (const auto& c : cases) {
    CString name;
    ASSERT_TRUE(KcChart3DObj::ClassObjectGetEventName(c.id, name)) << c.id;
    EXPECT_EQ(std::string(name), c.name);
    KcVariableDLP params;
    ASSERT_TRUE(KcChart3DObj::ClassObjectGetEventParams(c.id, &params));
    EXPECT_EQ(static_cast<size_t>(params.GetCount()), c.params) << c.id;
    // Events without parameters have an empty list, whose head must not be read.
    if (c.first != nullptr) {
      EXPECT_EQ(std::string(params.GetHead()->GetName()), c.first);
    }
  }
  KcVariableDLP none;
  // 57 is one past the highest listed id, so both lookups have to refuse it.
  EXPECT_FALSE(KcChart3DObj::ClassObjectGetEventParams(57, &none));
  CString name;
  EXPECT_FALSE(KcChart3DObj::ClassObjectGetEventName(57, name));
}

}  // namespace KORVANE_FILE_NAMESPACE
