// The row charts (bubble, floating bar, stock) and the shmoo chart filling
// the 3D kit's control: what each row or cell becomes, the rows left out
// with their one report, the pass test, the two-event list, the property
// tables under their own dispatch ids, and pictures at two views.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "axl/charts3d/bubble_chart.h"
#include "axl/charts3d/float_bar_chart.h"
#include "axl/charts3d/shmoo_chart.h"
#include "axl/charts3d/stock_chart.h"
#include "axl/controls/control_factory.h"
#include "axl/functions/exec_res.h"
#include "axl/tests/chart3d_fixture.h"
#include "axl/tests/test_context.h"
#include "axl/tests/test_host.h"
#include "axl/world/data_bind_obj.h"
#include "axl/world/scene_obj.h"
#include "datapak/cellset.h"
#include "datapak/row.h"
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

// A scene that keeps the ids of the events that reach it and can act on
// them.
class RowScene : public KcSceneObj {
 public:
  explicit RowScene(KcGraphicCanvas* canvas) : KcSceneObj("Scene", canvas) {}
  bool OnEvent(KcGlyph*, TRefPtrList<KcGlyph>*, KcEventInfo* info) override {
    // The id is stored before the hook runs, so a hook that starts another fill finds this event
    // already in the list. An empty hook is skipped.
    ids.push_back(info->m_dispId);
    if (onEvent) onEvent();
    return true;
  }
  std::vector<LONG> ids;
  std::function<void()> onEvent;
};

// A context that answers colour sequences by name.
class ColorContext : public axl_test::TestContext {
 public:
  // The lookup is exact, including case, and an unknown name gives null. The sequence returned
  // still belongs to this context, which releases it when destroyed.
  KcExecRes* GetResource(const CString& name) override {
    auto found = sequences.find(std::string(name));
    return found != sequences.end() ? found->second : nullptr;
  }
  ~ColorContext() override {
    for (auto& [name, sequence] : sequences) sequence->Release();
  }
  void AddSequence(const std::string& name, const std::vector<COLORREF>& colors) {
    auto* sequence = new KcResColorSequence(name.c_str());
    for (const COLORREF color : colors) sequence->GetVector().Add(color);
    sequences[name] = sequence;
  }
  std::map<std::string, KcResColorSequence*> sequences;
};

// Three clearly different colours, so a point's colour tells which entry of the sequence it was
// given.
constexpr COLORREF kRed = RGB(200, 0, 0), kGreen = RGB(0, 150, 0), kBlue = RGB(0, 0, 220);

// The tests follow one order: bind the data, start a chart, name its columns, then fill. A fill
// reads the context's most recent glyph, so the binding must be the last one put there when Fill
// is called.
class RowCharts : public axl_test::Chart3DFixture<RowScene, ColorContext> {
 protected:
  template <class Chart>
  Chart* Start(KeControlType type) {
    // The chart comes from the factory, as in a real world, and the cast checks that the type
    // number yields the expected class. On a mismatch the test fails here and the caller gets
    // null.
    KcBuiltInCtrlFactory factory(type);
    auto* chart = dynamic_cast<Chart*>(factory.CreateControl("Chart", m_canvas));
    EXPECT_NE(chart, nullptr) << type;
    return chart != nullptr ? Place(chart) : nullptr;
  }
  // A binding of rows of the columns as the context's most recent glyph.
  void BindRows(const std::vector<std::string>& columns, const std::vector<std::vector<const char*>>& values) {
    // The list of rows stays this method's own: it is handed to the binding, which has row
    // processing switched on by then, and deleted straight afterwards.
    KcRowDLP* rows = axl_test::MakeRows(columns, values);
    auto* binding = new KcDataBindObj("Rows");
    binding->EnableRowProcessing(true);
    binding->OnDataReceived(rows, false, true);
    delete rows;
    Hold(binding);
  }
  // The control calls of one fill.
  std::string Fill(KcChart3DObj* chart, bool expected = true) {
    // Events of earlier fills are dropped and the transcript covers nothing but SetValue, so what
    // a test sees belongs to this one fill. Making the chart or setting its columns leaves no
    // trace in it.
    m_scene->ids.clear();
    TestHooks::StartTranscript();
    EXPECT_EQ(chart->SetValue(&m_ctx, KcSFString("field")), expected);
    return TestHooks::StopTranscript();
  }
  // The indexes are handed on as they come. In the bubble, floating bar and stock charts x is the
  // row; the shmoo uses them as (y, x, z).
  static ComPtr<IDualDataPoint> Point(KcChart3DObj* chart, int x, int y = 0, int z = 0) {
    return chart->GetChartControl()->GetDataPoint(x, y, z);
  }
  static std::vector<std::string> Labels(IDualChartLabelCollection* labels) {
    std::vector<std::string> texts;
    for (LONG i = 0; i < labels->GetCount(); ++i) texts.push_back(labels->GetItem(i)->GetText());
    return texts;
  }
  static bool SetBool(KcChart3DObj* chart, LONG dispId, bool flag) {
    KcFieldVariant value;
    value.SetBoolean(flag);
    return chart->SetPropertyEx(nullptr, "p", dispId, value);
  }
};

// A plain search for a part of the text. Callers end the line with a newline so that the match
// cannot stop in the middle of a longer one, while a bare name is enough to show that something is
// absent.
bool Has(const std::string& transcript, const std::string& line) {
  return transcript.find(line) != std::string::npos;
}

// ----------------------------------------------------------------- bubble

TEST_F(RowCharts, BubblesTakeTheirThreeColumnsPerRowNumberedFromZero) {
  // The third column tries the number reading: "4" is whole, "12abc" has a number in front and the
  // last is empty.
  BindRows({"x", "y", "s"}, {{"1", "10", "4"}, {"2", "20", "12abc"}, {"3", "30", ""}});
  auto* chart = Start<KcBubble3DObj>(Bubble3DObj);
  chart->SetXValue(nullptr, KcSFString("x"));
  chart->SetYValue(nullptr, KcSFString("Y"));  // names match without regard to case
  chart->SetSizeValue(nullptr, KcSFString("s"));
  const std::string transcript = Fill(chart);
  // Series type 8 is what the control is asked for when a bubble chart fills.
  EXPECT_TRUE(Has(transcript, "SeriesCollection.Add(8)\n"));
  ComPtr<IDualChart> control = chart->GetChartControl();
  EXPECT_EQ(Labels(control->GetCategoryLabels().Get()), (std::vector<std::string>{"0", "1", "2"}));
  const double expected[3][3] = {{1, 10, 4}, {2, 20, 12}, {3, 30, 0}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Point(chart, i)->GetValue(), expected[i][0]);
    EXPECT_EQ(Point(chart, i)->GetSecondValue(), expected[i][1]);
    EXPECT_EQ(Point(chart, i)->GetThirdValue(), expected[i][2]) << "12abc reads 12, nothing 0";
  }
  EXPECT_EQ(m_scene->ids, std::vector<LONG>{KcChart3DObj::AfterQuery});
  CString text;
  // The text for x comes from the row's number and not from the x column, where row 1 holds 2. A
  // bubble has no text for y at all.
  ASSERT_TRUE(chart->GetXData(1, text));
  EXPECT_EQ(std::string(text), "1") << "the x text of a bubble is its row's number";
  EXPECT_FALSE(chart->GetYData(1, text));

  // Swapping takes effect at the next fill: the last row, 3 and 30, then has 30 as its first value
  // and 3 as its second. The size is not part of the swap.
  chart->SetSwapAxes(KcSFBool(true));
  Fill(chart);
  EXPECT_EQ(Point(chart, 2)->GetValue(), 30);
  EXPECT_EQ(Point(chart, 2)->GetSecondValue(), 3);
}

TEST_F(RowCharts, ThreeColoursGiveTheRowsEntriesZeroOneZeroOne) {
  m_ctx.AddSequence("three", {kRed, kGreen, kBlue});
  m_ctx.AddSequence("one", {kBlue});
  BindRows({"x", "y", "s"}, {{"1", "1", "1"}, {"2", "2", "2"}, {"3", "3", "3"}, {"4", "4", "4"}});
  auto* chart = Start<KcBubble3DObj>(Bubble3DObj);
  chart->SetColorSeq(nullptr, KcSFString("three"));
  Fill(chart);
  // Of three colours the rows use entries 0 and 1 in turn, so blue is never seen: row 2 goes back
  // to red and row 3 to green.
  const COLORREF expected[] = {kRed, kGreen, kRed, kGreen};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(static_cast<COLORREF>(Point(chart, i)->GetFillEffect()->GetColor()), expected[i]);
  chart->SetColorSeq(nullptr, KcSFString("one"));
  Fill(chart);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(static_cast<COLORREF>(Point(chart, i)->GetFillEffect()->GetColor()), kBlue) << "entry 0 of one colour";
}

TEST_F(RowCharts, ARowChartKeepsTheBusyFlagAndReadsOnlyABinding) {
  BindRows({"x", "y", "s"}, {{"1", "1", "1"}});
  auto* chart = Start<KcBubble3DObj>(Bubble3DObj);
  std::vector<bool> inner;
  // The hook calls SetValue again on the same chart while the outer fill is still running. The
  // inner call must be refused and must not store its text, so the value afterwards is "outer".
  m_scene->onEvent = [&] { inner.push_back(chart->SetValue(&m_ctx, KcSFString("inner"))); };
  EXPECT_TRUE(chart->SetValue(&m_ctx, KcSFString("outer")));
  // The hook is removed before the next fill, or that one would call SetValue from inside as well.
  m_scene->onEvent = nullptr;
  EXPECT_EQ(inner, std::vector<bool>{false}) << "AfterQuery runs inside the fill";
  EXPECT_EQ(std::string(chart->GetValue().GetValue()), "outer");

  // A most recent glyph that is no binding: the value is stored and the
  // control left alone.
  auto* other = new KcSceneObj("Other", m_canvas);
  // Putting the scene object into the context makes it the most recent glyph in place of the
  // binding. The fill still returns true and keeps its value, but makes no call on the control.
  m_ctx.PutGlyph("Other", other);
  const std::string transcript = Fill(chart);
  other->Release();
  EXPECT_EQ(transcript, "");
  EXPECT_EQ(std::string(chart->GetValue().GetValue()), "field");
}

// ----------------------------------------------------------- floating bar

TEST_F(RowCharts, FloatingBarsLeaveOutRowsWithoutDatesWithOneReport) {
  // The second row has no readable end and the third no readable start, while both have one good
  // date. One bad date is enough to leave the row out.
  BindRows({"start", "end", "label"}, {{"1/1/2000", "1/11/2000", "first"},
                                       {"1/5/2000", "soon", "bad end"},
                                       {"later", "2/1/2000", "bad start"},
                                       {"1/2/2000", "2/1/2000", "second"}});
  auto* chart = Start<KcFloatBar3DObj>(FloatBar3DObj);
  chart->SetStartDate(nullptr, KcSFString("start"));
  chart->SetEndDate(nullptr, KcSFString("end"));
  chart->SetLabel(nullptr, KcSFString("label"));
  const std::string transcript = Fill(chart);
  EXPECT_TRUE(Has(transcript, "SeriesCollection.Add(10)\n"));
  ComPtr<IDualChart> control = chart->GetChartControl();
  // Points are numbered after the bad rows are gone: the fourth row becomes point 1, and no gap is
  // left between the bars.
  EXPECT_EQ(Labels(control->GetCategoryLabels().Get()), (std::vector<std::string>{"0", "1"}));
  // Dates are handed over as day numbers, with 1 January 2000 as 36526. The end ten days later is
  // 36536, and the second bar's start on 2 January is 36527.
  EXPECT_EQ(Point(chart, 0)->GetValue(), 36526) << "1 January 2000";
  EXPECT_EQ(Point(chart, 0)->GetSecondValue(), 36536);
  EXPECT_EQ(Point(chart, 0)->GetCaption(), "first");
  EXPECT_EQ(Point(chart, 1)->GetValue(), 36527);
  EXPECT_EQ(Point(chart, 1)->GetCaption(), "second");
  // Two rows were left out, but the one report names "soon", the first bad value met, and "later"
  // is not mentioned.
  ASSERT_EQ(m_ctx.errors.size(), 1u) << "one report per fill";
  EXPECT_NE(m_ctx.errors[0].find("'soon'"), std::string::npos) << m_ctx.errors[0];
  EXPECT_EQ(m_scene->ids, std::vector<LONG>{KcChart3DObj::AfterQuery});
}

TEST_F(RowCharts, FloatBarStockAndShmooPublishTwoEventsAndTheirOwnIds) {
  KcChart3DObj* charts[] = {Start<KcFloatBar3DObj>(FloatBar3DObj), Start<KcStock3DObj>(Stock3DObj),
                            Start<KcShmoo3DObj>(Shmoo3DObj)};
  for (KcChart3DObj* chart : charts) {
    CDWordArray ids;
    EXPECT_TRUE(chart->GetEventDispIds(ids));
    ASSERT_EQ(ids.GetSize(), 2);
    // CDWordArray holds unsigned values, so an id is turned back into a LONG before it is
    // compared; event ids can be negative, as the -1 and -2 below show.
    EXPECT_EQ(static_cast<LONG>(ids[0]), KcChart3DObj::Initialization);
    EXPECT_EQ(static_cast<LONG>(ids[1]), KcChart3DObj::AfterQuery);
    CString name;
    EXPECT_TRUE(chart->GetEventName(-2, name));
    EXPECT_FALSE(chart->GetEventName(50, name));
    // A known event without parameters succeeds and leaves the list empty, while an unknown id
    // fails. Callers can tell the two apart by the result and not by the list.
    KcVariableDLP params;
    EXPECT_TRUE(chart->GetEventParams(-1, &params));
    EXPECT_TRUE(params.IsEmpty());
    EXPECT_FALSE(chart->GetEventParams(50, &params));
  }
  // The floating bar: 24 Overrides, 33 HideLabels, 99 and 100 kept apart.
  KcChart3DObj* bar = charts[0];
  // The flags are switched on one after the other, with HideLabels read in between. If both ids
  // led to the same flag, or 24 to the wrong one, the middle check would fail.
  EXPECT_TRUE(SetBool(bar, 24, true));
  EXPECT_TRUE(bar->GetOverrides().GetValue());
  EXPECT_FALSE(bar->GetHideLabels().GetValue());
  EXPECT_TRUE(SetBool(bar, 33, true));
  EXPECT_TRUE(bar->GetHideLabels().GetValue());
  KcFieldVariant text;
  text.SetString("kept");
  // A text written under 100 must not turn up when 99 is read, which would happen if the two ids
  // shared one field.
  EXPECT_TRUE(bar->SetPropertyEx(nullptr, "DispatchData", 100, text));
  KcFieldVariant read;
  EXPECT_TRUE(bar->GetProperty(99, read));
  CString about;
  read.GetString(about);
  EXPECT_EQ(std::string(about), "");
  // The stock chart's 31 is ProjectionType; the shmoo's 37 ColumnField.
  KcFieldVariant number;
  number.SetInt(1);
  EXPECT_TRUE(charts[1]->SetPropertyEx(nullptr, "ProjectionType", 31, number));
  EXPECT_EQ(charts[1]->GetProjectionType().GetValue(), 1);
  // A bad value is reported under the class's name of the property: the
  // bubble's 29 is ProjectionType (the base's 25, the bubble's Overrides).
  KcFieldVariant word;
  word.SetString("tilted");
  // The call names the object "Bubble", and the property's name in the report comes from the
  // class's own table. Looking 29 up in another table would give another name. The count of one
  // below also needs everything before it in this test to have passed without a report.
  EXPECT_FALSE(Start<KcBubble3DObj>(Bubble3DObj)->SetPropertyEx(&m_ctx, "Bubble", 29, word));
  ASSERT_EQ(m_ctx.errors.size(), 1u);
  EXPECT_NE(m_ctx.errors[0].find("'Bubble.ProjectionType'"), std::string::npos) << m_ctx.errors[0];
  KcFieldVariant column;
  // Nothing has set this field, so "quarter" is the value a new shmoo chart starts with.
  ASSERT_TRUE(charts[2]->GetProperty(37, column));
  CString field;
  column.GetString(field);
  EXPECT_EQ(std::string(field), "quarter");
  EXPECT_FALSE(charts[2]->GetProperty(35, column)) << "the base's AxesLabels id is no shmoo property";
}

TEST_F(RowCharts, TheHostsOfTwoEventChartsDropTheControlsMouseEvents) {
  // The rows are bound although no chart is filled here; the events under test come from the mouse
  // alone.
  BindRows({"x", "y", "s"}, {{"1", "1", "1"}});
  const struct {
    KcChart3DObj* chart;
    LONG mouseModeId;
    std::vector<LONG> heard;
  } kCases[] = {
      {Start<KcBubble3DObj>(Bubble3DObj), 30, {KcChart3DObj::BackgroundMouse}},
      {Start<KcFloatBar3DObj>(FloatBar3DObj), 29, {}},
      {Start<KcStock3DObj>(Stock3DObj), 32, {}},
      {Start<KcShmoo3DObj>(Shmoo3DObj), 31, {}},
  };
  for (const auto& c : kCases) {
    KcFieldVariant mode;
    mode.SetEnum(4);
    // The mouse mode has a different id in every one of the four charts, so each case brings its
    // own. The same mode 4 is used throughout, which leaves the chart's class as the one
    // difference.
    ASSERT_TRUE(c.chart->SetPropertyEx(&m_ctx, "MouseMode", c.mouseModeId, mode));
    EXPECT_EQ(c.chart->GetMouseMode().GetValue(), 4);
    c.chart->ApplyOverrides();
    korvane::DispatchPendingMessages();
    // Messages still waiting from the setup are dispatched first and their events dropped, so the
    // list holds what the click causes.
    m_scene->ids.clear();
    ::SendMessageA(c.chart->GetChart3DHost()->GetControlWnd()->GetSafeHwnd(), WM_LBUTTONDOWN, 0, MAKELPARAM(2, 2));
    // The click is sent directly, but an event may be posted, so the queue is emptied before the
    // list is read. The point (2, 2) is in the control's corner, where the bubble chart reports
    // its background; the other three stay silent.
    korvane::DispatchPendingMessages();
    EXPECT_EQ(m_scene->ids, c.heard) << c.mouseModeId;
  }
}

// ------------------------------------------------------------------ stock

TEST_F(RowCharts, AStockOfHiLowAndDatetimeOnlyUsesNoOpenCloseOrVolume) {
  m_ctx.AddSequence("two", {kRed, kGreen});
  // The second row has a high that is no number and the third a date that cannot be read. The two
  // faults are treated differently: a bad number keeps the row, a bad date leaves it out.
  BindRows({"hi", "lo", "day"}, {{"12.5", "9", "1/3/2000"}, {"x", "8", "1/4/2000"}, {"11", "7", "never"}});
  auto* chart = Start<KcStock3DObj>(Stock3DObj);
  chart->SetHi(nullptr, KcSFString("hi"));
  chart->SetLow(nullptr, KcSFString("lo"));
  chart->SetDatetime(nullptr, KcSFString("day"));
  chart->SetColorSeq(nullptr, KcSFString("two"));
  chart->SetScriptMode(KcSFBool(true));  // the stock chart formats whatever ScriptMode says
  const std::string transcript = Fill(chart);
  ComPtr<IDualChart> control = chart->GetChartControl();
  ComPtr<IDualStockSeries> stock;
  // The open, close and volume switches are on the stock interface, so the series is asked for it.
  // Without column names for these three, all the switches must be off.
  ASSERT_EQ(stock.QueryFrom(control->GetSeriesCollection()->GetItem(0).Get(), IID_IDualStockSeries), S_OK);
  EXPECT_EQ(stock->GetUseOpen(), VARIANT_FALSE);
  EXPECT_EQ(stock->GetUseClose(), VARIANT_FALSE);
  EXPECT_EQ(stock->GetUseVolume(), VARIANT_FALSE);
  EXPECT_FALSE(Has(transcript, "Traded Volume"));
  // The axis title is the full "Open Hi Low Close" even though this chart has no open or close
  // column.
  EXPECT_TRUE(Has(transcript, "Axis(0).Title = \"Open Hi Low Close\"\n"));
  EXPECT_EQ(Labels(control->GetCategoryLabels().Get()), (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(Point(chart, 0)->GetSecondValue(), 12.5);
  EXPECT_EQ(Point(chart, 1)->GetSecondValue(), 0) << "a high that is no number reads 0";
  EXPECT_EQ(Point(chart, 0)->GetThirdValue(), 9);
  // 3 January 2000 is two days after 36526.
  EXPECT_EQ(Point(chart, 0)->GetDateValue(), 36528);
  for (int i = 0; i < 2; ++i) {
    // The first, fourth and fifth values have no column in this chart and stay 0; the high and the
    // low are the second and third.
    EXPECT_EQ(Point(chart, i)->GetValue(), 0);
    EXPECT_EQ(Point(chart, i)->GetFourthValue(), 0);
    EXPECT_EQ(Point(chart, i)->GetFifthValue(), 0);
  }
  ASSERT_EQ(m_ctx.errors.size(), 1u);
  EXPECT_NE(m_ctx.errors[0].find("'never'"), std::string::npos);
  ComPtr<IDualSeries> series = control->GetSeriesCollection()->GetItem(0);
  for (LONG look = 0; look < 3; ++look)
    EXPECT_EQ(static_cast<COLORREF>(series->GetAppearances()->GetItem(look)->GetFillEffect()->GetColor()), kRed)
        << "two colours: entry 0 for all three appearances";
  EXPECT_EQ(m_scene->ids, std::vector<LONG>{KcChart3DObj::AfterQuery});
}

// ------------------------------------------------------------------ shmoo

// A cellset of the axes' sizes, cell i holding the text of values[i].
KcCellset* MakeCellset(const std::vector<int>& sizes, const std::vector<const char*>& values) {
  // Positions are named by axis letter and number, so sizes {3, 2} give A0 to A2 and B0 to B1. The
  // first axis runs fastest: the cell at x, y has ordinal x + 3 * y. The caller gets the cellset
  // with the reference made here and must release it.
  auto* cellset = new KcCellset;
  for (size_t a = 0; a < sizes.size(); ++a) {
    auto* axis = new KcAxis;
    for (int p = 0; p < sizes[a]; ++p) {
      auto* position = new KcPosition;
      auto* member = new KcMember;
      member->SetCaption((std::string(1, static_cast<char>('A' + a)) + std::to_string(p)).c_str());
      position->GetMembers()->AddTail(member);
      axis->GetPositions()->AddTail(position);
    }
    cellset->GetAxes()->AddTail(axis);
  }
  // The cell count follows from the axes, so the bounds are worked out after the last axis is
  // added and before the loop below asks for the count.
  cellset->CalcBounds();
  // Values beyond the cell count are ignored, and with too few values the remaining cells are left
  // unset. An empty list therefore makes a cellset of axes alone.
  for (size_t i = 0; i < values.size() && static_cast<int>(i) < cellset->GetCellCount(); ++i) {
    auto* cell = new KcCell;
    cell->SetValue(values[i]);
    cellset->SetCellByOrdinal(cell, static_cast<int>(i));
  }
  return cellset;
}

TEST(ShmooPass, TheOperatorsCompareInDoublePrecision) {
  // Operator 0 passes cells above the pass value, 1 those below and 2 equal ones; 3 passes
  // nothing. Equality at 0 and 1 fails, so both are strict. The case of 0.1 would fail if one side
  // were cut to single precision, as that is about 0.1000000015.
  const struct {
    int op;
    double pass, cell;
    bool passes;
  } kCases[] = {
      {0, 5, 5, false},   {0, 5, 5.5, true},   {1, 5, 5, false},   {1, 5, 4.5, true},
      {2, 0.5, 0.5, true}, {2, 0.1, 0.1, true}, {2, 0, 0, true},     {3, 5, 6, false},
      {3, 5, 4, false},   {0, 0, 0, false},    {1, 0, 0, false},   {0, -2, -1, true},
  };
  auto* shmoo = new KcShmoo3DObj("Shmoo", nullptr);
  for (const auto& c : kCases) {
    // The operator starts as a copy of the chart's own field, and the number is written through
    // its KcSFInt part because the table holds plain integers.
    KcSFEnum op(shmoo->GetPassOperator());
    static_cast<KcSFInt&>(op).SetValue(c.op);
    shmoo->SetPassOperator(op);
    shmoo->SetPassValue(KcSFFloat(c.pass));
    EXPECT_EQ(shmoo->DoesValuePass(c.cell), c.passes) << c.op << " " << c.pass << " " << c.cell;
  }
  // A negative pass value is taken; operator 3 is stored as it comes.
  KcFieldVariant value;
  value.SetFloat(-2);
  EXPECT_TRUE(shmoo->SetPropertyEx(nullptr, "PassValue", KcShmoo3DObj::PassValueDispId, value));
  EXPECT_EQ(shmoo->GetPassValue().GetValue(), -2);
  value.SetInt(3);
  EXPECT_TRUE(shmoo->SetPropertyEx(nullptr, "PassOperator", KcShmoo3DObj::PassOperatorDispId, value));
  EXPECT_EQ(shmoo->GetPassOperator().GetValue(), 3);
  shmoo->Release();
}

TEST_F(RowCharts, AShmooOfThreeByTwoCellsPutsXOnTheValueLabels) {
  auto* chart = Start<KcShmoo3DObj>(Shmoo3DObj);
  chart->SetPassValue(KcSFFloat(2));  // GreaterThan 2
  auto* binding = new KcDataBindObj("Cells");
  // The first three cells are the row y = 0 and the last three y = 1. Against "greater than 2"
  // they give 0, 1, 1 and 0, 0, 1: the cell equal to 2 fails, and so does the "x", which is no
  // number.
  KcCellset* cells = MakeCellset({3, 2}, {"1", "3", "5", "2", "x", "9"});
  binding->OnDataReceived(cells, true, true);
  // The test gives up its own reference as soon as the binding has the cellset; the fill further
  // down still reads the cells through the binding.
  cells->Release();
  Hold(binding);
  std::string transcript = Fill(chart);
  ComPtr<IDualChart> control = chart->GetChartControl();
  EXPECT_EQ(Labels(control->GetValueLabels().Get()), (std::vector<std::string>{"A0", "A1", "A2"}));
  EXPECT_EQ(Labels(control->GetCategoryLabels().Get()), (std::vector<std::string>{"B0", "B1"}));
  // Without a third axis there is still one series label, for the single layer of cells.
  EXPECT_EQ(Labels(control->GetSeriesLabels().Get()), (std::vector<std::string>{""}));
  // Points (y, x, 0): a pass 1, a fail 0.
  const double expected[2][3] = {{0, 1, 1}, {0, 0, 1}};
  // The control is addressed as (y, x): categories come from the second axis and the values along
  // them from the first. With the indexes exchanged, Point(2, 0) would be asked for, but there are
  // two categories.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Point(chart, y, x)->GetValue(), expected[y][x]) << x << "," << y;
  EXPECT_TRUE(Has(transcript, "Series(0).Appearances(2).Name = \"First Fail\"\n"));
  EXPECT_TRUE(Has(transcript, "FirstFailType = 0\n"));
  EXPECT_EQ(m_scene->ids, std::vector<LONG>{KcChart3DObj::AfterQuery});

  // FirstFailType 5 is not handed over.
  KcFieldVariant five;
  // An out-of-range type is accepted and stored as a property, and held back when the chart is
  // filled. The search is for the bare name, so any number after it would be found.
  five.SetInt(5);
  EXPECT_TRUE(chart->SetPropertyEx(nullptr, "FirstFailType", KcShmoo3DObj::FirstFailTypeDispId, five));
  transcript = Fill(chart);
  EXPECT_FALSE(Has(transcript, "FirstFailType")) << transcript;
}

TEST_F(RowCharts, AThreeAxisShmooHasASeriesLabelPerZAndOtherCellsetsClearTheChart) {
  auto* chart = Start<KcShmoo3DObj>(Shmoo3DObj);
  auto* binding = new KcDataBindObj("Cells");
  // Twelve cells in three layers of four: all 1, all 0, then 1 and 0 in turn. Point (1, 1, 0) is
  // ordinal 1 + 2 * 1 = 3, (0, 0, 1) is ordinal 4 and (0, 0, 2) is ordinal 8, which gives 1, 0 and
  // 1.
  KcCellset* cells = MakeCellset({2, 2, 3}, {"1", "1", "1", "1", "0", "0", "0", "0", "1", "0", "1", "0"});
  binding->OnDataReceived(cells, true, true);
  cells->Release();
  Hold(binding);
  Fill(chart);
  ComPtr<IDualChart> control = chart->GetChartControl();
  EXPECT_EQ(Labels(control->GetSeriesLabels().Get()), (std::vector<std::string>{"C0", "C1", "C2"}));
  EXPECT_EQ(Point(chart, 1, 1, 0)->GetValue(), 1);
  EXPECT_EQ(Point(chart, 0, 0, 1)->GetValue(), 0);
  EXPECT_EQ(Point(chart, 0, 0, 2)->GetValue(), 1);

  // One axis is too few and four are too many. The chart was filled just before, so these cases
  // also show that the old picture does not stay.
  for (const std::vector<int>& sizes : {std::vector<int>{4}, std::vector<int>{2, 2, 2, 2}}) {
    auto* other = new KcDataBindObj("Cells");
    KcCellset* odd = MakeCellset(sizes, {});
    other->OnDataReceived(odd, true, true);
    odd->Release();
    Hold(other);
    const std::string transcript = Fill(chart);
    // Redrawing is switched on again directly after the last labels are removed, so nothing is
    // added in between. The fill still counts as a success and still raises AfterQuery, so a scene
    // waiting for that event is not left hanging.
    EXPECT_TRUE(Has(transcript, "ValueLabels.RemoveAll()\nEnableRedraw = -1\n")) << transcript;
    EXPECT_FALSE(Has(transcript, "SeriesCollection.Add"));
    EXPECT_EQ(m_scene->ids, std::vector<LONG>{KcChart3DObj::AfterQuery});
  }
}

// --------------------------------------------------------------- pictures


TEST_F(RowCharts, EveryRowChartAndTheShmooArePicturesAtTwoViews) {
  std::vector<KcChart3DObj*> charts;
  // Every chart is filled before the next data is bound, because a new binding takes the place of
  // the former one as the most recent glyph. Filling all the charts at the end would give them all
  // the last data.
  BindRows({"x", "y", "s"}, {{"1", "3", "1"}, {"2", "6", "4"}, {"3", "4", "9"}});
  auto* bubble = Start<KcBubble3DObj>(Bubble3DObj);
  bubble->SetXValue(nullptr, KcSFString("x"));
  bubble->SetYValue(nullptr, KcSFString("y"));
  bubble->SetSizeValue(nullptr, KcSFString("s"));
  Fill(bubble);
  BindRows({"start", "end", "task"}, {{"1/1/2000", "1/11/2000", "plan"}, {"1/8/2000", "2/7/2000", "build"}});
  auto* bars = Start<KcFloatBar3DObj>(FloatBar3DObj);
  bars->SetStartDate(nullptr, KcSFString("start"));
  bars->SetEndDate(nullptr, KcSFString("end"));
  bars->SetLabel(nullptr, KcSFString("task"));
  Fill(bars);
  BindRows({"o", "h", "l", "c", "v", "d"}, {{"10", "14", "8", "13", "100", "1/3/2000"},
                                           {"13", "15", "11", "12", "300", "1/4/2000"},
                                           {"12", "16", "9", "15", "200", "1/5/2000"}});
  auto* stock = Start<KcStock3DObj>(Stock3DObj);
  stock->SetOpen(nullptr, KcSFString("o"));
  stock->SetHi(nullptr, KcSFString("h"));
  stock->SetLow(nullptr, KcSFString("l"));
  stock->SetClose(nullptr, KcSFString("c"));
  stock->SetVolume(nullptr, KcSFString("v"));
  stock->SetDatetime(nullptr, KcSFString("d"));
  Fill(stock);
  auto* shmoo = Start<KcShmoo3DObj>(Shmoo3DObj);
  shmoo->SetPassValue(KcSFFloat(2));
  auto* binding = new KcDataBindObj("Cells");
  // Twelve cells for sizes 4 and 3, mixed around the pass value of 2 so that the picture shows
  // both passes and fails.
  KcCellset* cells = MakeCellset({4, 3}, {"1", "3", "5", "2", "4", "9", "0", "3", "1", "5", "5", "5"});
  binding->OnDataReceived(cells, true, true);
  cells->Release();
  Hold(binding);
  Fill(shmoo);
  const struct {
    float rotation, elevation;
  } kViews[] = {{300, 20}, {240, 40}};
  const std::pair<const char*, KcChart3DObj*> kCharts[] = {
      {"bubble", bubble}, {"floatbar", bars}, {"stock", stock}, {"shmoo", shmoo}};
  for (const auto& [kind, chart] : kCharts)
    for (const auto& view : kViews) {
      // Kind and view make up the file's name, as in "axl-bubble-300-20.png", so the eight
      // pictures do not overwrite one another.
      const std::string name = std::string("axl-") + kind + "-" + std::to_string(static_cast<int>(view.rotation)) +
                               "-" + std::to_string(static_cast<int>(view.elevation)) + ".png";
      SCOPED_TRACE(name);
      ComPtr<IDualChart> control = chart->GetChartControl();
      ASSERT_TRUE(control);
      control->GetView3D()->PutRotation(view.rotation);
      control->GetView3D()->PutElevation(view.elevation);
      // The new view has to be painted before the picture is taken; without this the window could
      // still show the previous one.
      korvane::DispatchPendingMessages();
      HWND window = chart->GetChart3DHost()->GetControlWnd()->GetSafeHwnd();
      EXPECT_TRUE(korvane::SaveWindowAsPng(window, (std::string(KORVANE_OUTPUT_DIR) + "/" + name).c_str()));
      int width = 0, height = 0;
      const std::vector<uint32_t> pixels = axl_test::WindowPixels(window, &width, &height);
      ASSERT_FALSE(pixels.empty());
      // The pixel at (8, 8) stands for the background, since row 8 starts at width * 8. This holds
      // as long as nothing is drawn that near to the corner.
      const uint32_t background = pixels[static_cast<size_t>(width) * 8 + 8];
      const auto drawn = std::count_if(pixels.begin(), pixels.end(), [&](uint32_t p) { return p != background; });
      // In a window of 400 by 300 pixels more than 6000 of the 120000 must differ from the
      // background, which an empty control would not reach.
      EXPECT_GT(drawn, static_cast<long>(pixels.size() / 20)) << "over 5 % of the picture is chart";
      EXPECT_EQ(axl_test::TextAtTheEdges(window), 0) << "whole labels inside the control";
    }
}

}  // namespace KORVANE_FILE_NAMESPACE
