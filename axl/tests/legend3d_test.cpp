// The 3D legend object on a canvas window, filled from a binding's cellset
// or rows: its grid, its colours (random from seed 1, or a colour
// sequence), a ValueField that names no column, a failing kit call, its
// mouse events, its picture on the screen and on a printed page, and the
// studio's hidden legend.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "axl/charts3d/chart_data.h"
#include "axl/charts3d/hidden_hosts.h"
#include "axl/charts3d/legend3d_obj.h"
#include "axl/controls/control_factory.h"
#include "axl/tests/chart3d_fixture.h"
#include "axl/tests/widgets3d_fixture.h"
#include "axl/tests/test_host.h"
#include "datapak/cellset.h"
#include "kit3d/chart_parts.h"
#include "kit3d/test_hooks.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_objects.h"
#include "platform/gdi/surface_dc.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "platform/user/painting.h"

namespace KORVANE_FILE_NAMESPACE {

using axl_test::ChartEventScene;
using axl_test::SequenceContext;
using korvane::kit3d::TestHooks;
using korvane::ole::ComPtr;

// Drives a live legend control on a canvas window and checks what it shows after a value arrives.
// Every test of this fixture except the factory one follows the same path: Start places the
// legend, a glyph goes into the context (as a rule a binding made by BindRows or BindCellset), and
// SetValue makes the legend read that glyph and fill its grid during the call. Results are then
// read back from the control's interface, from the events the scene recorded, or from pixels. The
// binding must therefore be held before SetValue. The hidden legend has a small fixture of its
// own, without a canvas.
class Legend3D : public axl_test::Widget3DFixture {
 protected:
  // A legend of 3.6 by 2.6 inches on the canvas, its window made.
  KcLegend3DObj* Start(const char* valueField = "item") {
    auto* legend = new KcLegend3DObj("Legend", m_canvas);
    legend->SetValueField(KcSFString(valueField));
    m_legend = Place(legend);
    return m_legend;
  }
  // A binding of rows (item, amount) as the context's most recent glyph.
  void BindRows(int count) {
    // The count may not exceed six, the length of kNames, because item i takes its caption from
    // entry i.
    std::vector<std::vector<const char*>> values;
    for (int i = 0; i < count; ++i) values.push_back({kNames[i], "1"});
    KcRowDLP* rows = axl_test::MakeRows({"item", "amount"}, values);
    auto* binding = new KcDataBindObj("Sales");
    // Row processing is switched on before the rows are delivered. The cellset variant below goes
    // without it.
    binding->EnableRowProcessing(true);
    binding->OnDataReceived(rows, false, true);
    // The rows still belong to the helper after delivery, so it frees them here.
    delete rows;
    Hold(binding);
  }
  // A binding of a cellset whose last axis has `count` positions.
  void BindCellset(int count) {
    std::vector<std::vector<const char*>> values;
    // Each row carries the same "r", so the first axis has a single position, while the differing
    // names give the last axis one position for each row.
    for (int i = 0; i < count; ++i) values.push_back({"r", kNames[i], "1"});
    KcRowDLP* rows = axl_test::MakeRows({"r", "c", "v"}, values);
    KcCellset* cellset =
        korvane::charts3d::ConvertRowsetToCellset(rows, korvane::charts3d::ChartFields{"r", "c", "v", false}, nullptr);
    delete rows;
    // A failed ASSERT leaves only this helper. The calling test would go on without a binding and
    // fail again at its own checks.
    ASSERT_NE(cellset, nullptr);
    auto* binding = new KcDataBindObj("Sales");
    binding->OnDataReceived(cellset, true, true);
    // Cellsets are reference counted. This drops the helper's own reference once the binding has
    // been given the cellset.
    cellset->Release();
    Hold(binding);
  }
  ComPtr<IDualLegend> Control() const { return m_legend->GetLegendControl(); }
  LONG ColourAt(LONG row, LONG column) const { return Control()->GetDataAt(row, column)->GetFillEffect()->GetColor(); }

  // The order matters to the tests: in two columns entry 4, "Centre", falls at row 2, column 0,
  // and entry 1, "South", at row 0, column 1.
  static constexpr const char* kNames[] = {"North", "South", "East", "West", "Centre", "Far"};

  // Start sets this and Control reads it, so Control and ColourAt may be called only after Start.
  KcLegend3DObj* m_legend = nullptr;
};

// Five items in two columns need three rows, the last one half full. Both kinds of data must give
// the same grid and the same single event.
TEST_F(Legend3D, FivePositionsMakeThreeRowsOfTwoAndAfterQueryFollows) {
  for (const bool cellset : {true, false}) {
    SCOPED_TRACE(cellset ? "cellset" : "rows");
    KcLegend3DObj* legend = Start();
    cellset ? BindCellset(5) : BindRows(5);
    // Events from placing and binding are thrown away, so the later comparison sees only those
    // that SetValue causes.
    m_scene->events.clear();
    ASSERT_TRUE(legend->SetValue(&m_ctx, KcSFString("q")));
    EXPECT_EQ(legend->GetValue().GetValue(), CString("q"));
    ComPtr<IDualLegend> control = Control();
    EXPECT_EQ(control->GetRowCount(), 3);
    EXPECT_EQ(control->GetColCount(), 2);
    EXPECT_EQ(control->GetDataAt(2, 0)->GetText(), "Centre");
    EXPECT_EQ(control->GetDataAt(0, 1)->GetText(), "South");
    EXPECT_EQ(control->GetDataAt(2, 1)->GetText(), "") << "row 2, column 1 stays empty";
    EXPECT_EQ(m_scene->Ids(), std::vector<LONG>{KcLegend3DObj::AfterQuery});
    // The second round calls Start again, so this round's objects are dropped first.
    Drop();
  }
}

// The first item shows the arithmetic: 41 stays 41, 18467 modulo 256 is 35 and 6334 modulo 256 is
// 190, giving RGB(41, 35, 190). The next item begins with the fourth draw, 26500, which gives 132.
TEST_F(Legend3D, ColoursAreDrawsFromSeedOneEachFillAndEveryDrawIsMadeModulo256) {
  KcLegend3DObj* legend = Start();
  BindRows(5);
  ASSERT_TRUE(legend->SetValue(&m_ctx, KcSFString("a")));
  std::vector<LONG> first;
  // Items run along the rows, two to a row: item 3 is at row 3 / 2 = 1, column 3 % 2 = 1.
  for (int i = 0; i < 5; ++i) first.push_back(ColourAt(i / 2, i % 2));
  // The C run time's draws from seed 1 (41, 18467, 6334, 26500, ...), each
  // modulo 256, three to an item: red, green, blue.
  const COLORREF expected[] = {RGB(41, 35, 190), RGB(132, 225, 108), RGB(214, 174, 82), RGB(144, 73, 241),
                               RGB(241, 187, 233)};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(first[static_cast<size_t>(i)], static_cast<LONG>(expected[i])) << i;
  // A second fill has to begin at the seed again. If it went on drawing where the first one
  // stopped, item 0 would start from the sixteenth draw and the colours would change with each
  // value.
  ASSERT_TRUE(legend->SetValue(&m_ctx, KcSFString("b")));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ColourAt(i / 2, i % 2), first[static_cast<size_t>(i)]) << "the same again";
}

// With four entries, item 4 takes entry 4 % 4 = 0 and repeats the first colour. With one entry the
// index is 0 for each item.
TEST_F(Legend3D, AColourSequenceColoursItemIWithEntryIModN) {
  const struct {
    std::vector<COLORREF> sequence;
    std::vector<COLORREF> expected;
  } kCases[] = {
      {{0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF}, {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0x0000FF}},
      {{0x123456}, {0x123456, 0x123456, 0x123456, 0x123456, 0x123456}},
  };
  int n = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(n);
    // The context lives through both rounds, so each case registers its colours under a name of
    // its own, Seq0 and Seq1.
    const std::string name = "Seq" + std::to_string(n++);
    m_ctx.AddSequence(name, c.sequence);
    KcLegend3DObj* legend = Start();
    legend->SetColorSeq(KcSFString(name.c_str()));
    BindRows(5);
    ASSERT_TRUE(legend->SetValue(&m_ctx, KcSFString("a")));
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(ColourAt(i / 2, i % 2), static_cast<LONG>(c.expected[static_cast<size_t>(i)])) << i;
    Drop();
  }
}

// The rows have the columns "item" and "amount", so "price" matches neither. SetValue still
// returns true, which means that a true result does not prove that the legend was filled.
TEST_F(Legend3D, AValueFieldNamingNoColumnCaptionsNothingAndFiresNothing) {
  KcLegend3DObj* legend = Start("price");
  BindRows(4);
  m_scene->events.clear();
  ASSERT_TRUE(legend->SetValue(&m_ctx, KcSFString("a")));
  ComPtr<IDualLegend> control = Control();
  // The size comes from the number of rows, not from the captions: four rows in two columns make
  // two grid rows.
  EXPECT_EQ(control->GetRowCount(), 2) << "the grid takes its size";
  EXPECT_EQ(control->GetDataAt(0, 0)->GetText(), "");
  EXPECT_EQ(ColourAt(0, 0), static_cast<LONG>(0xC0C0C0)) << "no colour";
  // Leaving the fill early must not leave the control with its redraw switched off.
  EXPECT_EQ(control->GetRedraw(), VARIANT_TRUE);
  EXPECT_TRUE(m_scene->events.empty());
}

TEST_F(Legend3D, OnlyADataBindingIsDataAndACellsetWithoutAxesIsAnEmptyLegend) {
  KcLegend3DObj* legend = Start();
  // The scene takes the place of a binding here, so the legend finds a glyph that is not a data
  // binding.
  m_ctx.PutGlyph("Scene", m_scene);
  m_scene->events.clear();
  ASSERT_TRUE(legend->SetValue(&m_ctx, KcSFString("a")));
  EXPECT_TRUE(m_scene->events.empty()) << "a scene is no data";
  auto* binding = new KcDataBindObj("Sales");
  // A new cellset has no axes. It still counts as data, so the grid shrinks to zero rows and
  // AfterQuery fires, unlike the case of the scene above.
  auto* cellset = new KcCellset;
  binding->OnDataReceived(cellset, true, true);
  cellset->Release();
  Hold(binding);
  ASSERT_TRUE(legend->SetValue(&m_ctx, KcSFString("b")));
  EXPECT_EQ(Control()->GetRowCount(), 0);
  EXPECT_EQ(m_scene->Ids(), std::vector<LONG>{KcLegend3DObj::AfterQuery});
}

TEST_F(Legend3D, AFailingKitCallIsReportedOnceAndTheNextValueWorks) {
  KcLegend3DObj* legend = Start();
  BindRows(5);
  korvane::MessageBoxRecorder boxes;
  // The failure is armed before SetValue so that it strikes in the middle of colouring the items.
  TestHooks::FailCall("SetAmbientDiffuseColor", 2);
  // The failure does not show in the return value. It reaches the host's error list instead, with
  // the legend's name in the text.
  ASSERT_TRUE(legend->SetValue(&m_ctx, KcSFString("a")));
  ASSERT_EQ(m_host.errors.size(), 1u) << "reported once";
  EXPECT_NE(m_host.errors[0].find("Legend"), std::string::npos);
  // A busy flag left set, or redraw left off, would outlive the failed fill, so both are checked
  // before the next value is sent.
  EXPECT_FALSE(legend->IsBusy());
  EXPECT_EQ(Control()->GetRedraw(), VARIANT_TRUE) << "redraw is back on";
  // The armed failure is cleared first; the second fill has to succeed on the same legend object.
  TestHooks::Reset();
  m_scene->events.clear();
  ASSERT_TRUE(legend->SetValue(&m_ctx, KcSFString("b")));
  EXPECT_EQ(Control()->GetDataAt(2, 0)->GetText(), "Centre");
  EXPECT_EQ(m_scene->Ids(), std::vector<LONG>{KcLegend3DObj::AfterQuery});
}

// Three items would give a grid of two rows by two columns. With the overrides on, the legend's
// own counts replace it by one row of four.
TEST_F(Legend3D, OverridesReplaceTheGridAndTheLook) {
  KcLegend3DObj* legend = Start();
  legend->SetOverrides(KcSFBool(true));
  legend->SetRowCount(KcSFInt(1));
  legend->SetColCount(KcSFInt(4));
  legend->SetMarkShape(KcSFEnum(1));
  legend->SetMouseMode(KcSFEnum(4));
  BindRows(3);
  ASSERT_TRUE(legend->SetValue(&m_ctx, KcSFString("a")));
  ComPtr<IDualLegend> control = Control();
  EXPECT_EQ(control->GetRowCount(), 1);
  EXPECT_EQ(control->GetColCount(), 4);
  // "South" belongs at row 0, column 1 in either grid, so this check holds whichever layout placed
  // it. It says nothing about where "East" ends up.
  EXPECT_EQ(control->GetDataAt(0, 1)->GetText(), "South") << "items inside the new grid stay";
  EXPECT_EQ(control->GetMarkShape(), 1);
  EXPECT_EQ(control->GetEventManager()->GetMouseMode(), 4);
  EXPECT_EQ(control->GetEventManager()->GetLMouseButtonClick(), 2);
  EXPECT_EQ(control->Get3DView()->GetElevation(), 0.0f) << "the object's elevation, not the look's 45";
}

TEST_F(Legend3D, ALeftClickOnAnItemIsLegendDataMouseClickWithItsCaption) {
  KcLegend3DObj* legend = Start();
  legend->SetOverrides(KcSFBool(true));
  // Three rows by two columns is the size five items would get anyway, so "Centre" keeps its place
  // at row 2, column 0.
  legend->SetRowCount(KcSFInt(3));
  legend->SetColCount(KcSFInt(2));
  legend->SetMouseMode(KcSFEnum(4));
  legend->SetElevation(KcSFFloat(0));
  BindRows(5);
  ASSERT_TRUE(legend->SetValue(&m_ctx, KcSFString("a")));
  ComPtr<IDualLegend> control = Control();
  // Lighting would shade the mark, and the pixel search below needs the exact colour that is set
  // here.
  control->GetLightModel()->PutEnableLighting(VARIANT_FALSE);
  // None of the five colours drawn from seed 1 equals this one, so a match in the picture can only
  // be the recoloured item.
  constexpr COLORREF kTarget = RGB(10, 200, 90);
  control->GetDataAt(2, 0)->GetFillEffect()->SetSolidColor(static_cast<LONG>(kTarget));
  const HWND window = legend->GetLegend3DHost()->GetControlWnd()->GetSafeHwnd();
  korvane::DispatchPendingMessages();
  CWindowDC screen(nullptr);
  RECT client{};
  ::GetClientRect(window, &client);
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  CBitmap bitmap;
  // The bitmap is made from the screen context. A new memory context holds a monochrome bitmap,
  // and one made compatible with it could not show the colour being sought.
  bitmap.CreateCompatibleBitmap(&screen, client.right, client.bottom);
  HGDIOBJ old = dc.SelectObject(bitmap.m_hObject);
  ::PrintWindow(window, dc.GetSafeHdc(), 0);
  // A negative x means not found yet. Both loops of the search test it, so the first match ends
  // them together.
  POINT at{-1, -1};
  // The scan goes row by row and so meets the mark at its top edge. Two pixels are added each way
  // to move the click inside it: a match at (40, 120) gives a click at (42, 122).
  for (int y = 0; y < client.bottom && at.x < 0; ++y)
    for (int x = 0; x < client.right && at.x < 0; ++x)
      if (dc.GetPixel(x, y) == kTarget) at = POINT{x + 2, y + 2};
  dc.SelectObject(old);
  ASSERT_GE(at.x, 0) << "the item's mark shows";

  // The same point is pressed with each button. The left one raises the click event and the right
  // one the general mouse event, with the same sixteen parameters.
  const struct {
    UINT message;
    LONG id;
  } kCases[] = {{WM_LBUTTONDOWN, KcLegend3DObj::LegendDataMouseClick},
                {WM_RBUTTONDOWN, KcLegend3DObj::LegendDataMouse}};
  for (const auto& c : kCases) {
    m_scene->events.clear();
    ::SendMessageA(window, c.message, 0, MAKELPARAM(at.x, at.y));
    korvane::DispatchPendingMessages();
    ASSERT_EQ(m_scene->Ids(), std::vector<LONG>{c.id});
    const std::vector<std::string>& params = m_scene->events[0].params;
    // This is an ASSERT because the lines below index up to params[15].
    ASSERT_EQ(params.size(), 16u);
    EXPECT_EQ(params[0], "Row=2");
    EXPECT_EQ(params[1], "Column=0");
    EXPECT_EQ(params[2], c.message == WM_LBUTTONDOWN ? "MouseAction=0" : "MouseAction=2");
    EXPECT_EQ(params[15], "DataValue=Centre");
  }
  // A press close to the window's corner misses the marks and is reported as a background event,
  // with no item involved.
  m_scene->events.clear();
  ::SendMessageA(window, WM_LBUTTONDOWN, 0, MAKELPARAM(1, 1));
  korvane::DispatchPendingMessages();
  EXPECT_EQ(m_scene->Ids(), std::vector<LONG>{KcLegend3DObj::BackgroundMouse});
}

TEST_F(Legend3D, TheLegendShowsOnTheCanvasAndItsPictureOnAPrintedPage) {
  KcLegend3DObj* legend = Start();
  BindRows(6);
  ASSERT_TRUE(legend->SetValue(&m_ctx, KcSFString("a")));
  korvane::DispatchPendingMessages();
  const char* binary = std::getenv("KORVANE_BINARY_DIR");
  // Without the environment variable the pictures are written to the current directory.
  const std::string dir = binary != nullptr ? binary : ".";
  EXPECT_TRUE(korvane::SaveWindowAsPng(m_window.wnd()->GetSafeHwnd(), (dir + "/axl_legend3d.png").c_str()));

  // A printer context: the control's picture at the control's place.
  CDC screen;
  screen.CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&screen, 400, 300);
  HGDIOBJ old = dc.SelectObject(bitmap.m_hObject);
  // The page starts out white, so any other colour found later was put there by the paint call.
  dc.PatBlt(0, 0, 400, 300, WHITENESS);
  // This flag is what makes an ordinary memory context count as a printer's.
  dc.m_bPrinting = TRUE;
  KcLegend3DHost* host = legend->GetLegend3DHost();
  host->PaintChildWindows(host->GetControlWnd()->GetSafeHwnd(), &dc, CPoint(0, 0));
  EXPECT_EQ(dc.GetWindowOrg(), CPoint(0, 0)) << "the origin is put back";
  CRect client;
  legend->GetClientRect(client);
  // Pixels that are not white are counted by whether they lie in the legend's client rectangle.
  // White parts of the picture count on neither side, so the first total is compared with a lower
  // bound and not an area.
  int plate = 0, outside = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) {
      const COLORREF pixel = dc.GetPixel(x, y);
      // The conditional yields one of the two counters itself, and the increment then applies to
      // that counter.
      if (pixel != RGB(255, 255, 255)) (client.PtInRect(CPoint(x, y)) ? plate : outside)++;
    }
  dc.SelectObject(old);
  EXPECT_TRUE(korvane::SaveBitmapAsPng(static_cast<HBITMAP>(bitmap.m_hObject), (dir + "/axl_legend3d_printed.png").c_str()));
  EXPECT_GT(plate, 1000) << "the legend's picture in the control's rectangle";
  EXPECT_EQ(outside, 0);
}

TEST_F(Legend3D, TheFactoryMakesTheLegendAndItsTableNamesTheRows) {
  KcBuiltInCtrlFactory factory(Legend3DObj);
  KcControlObj* made = factory.CreateControl("L", nullptr);
  ASSERT_NE(dynamic_cast<KcLegend3DObj*>(made), nullptr);
  // The caller owns the control that the factory returns and releases it.
  made->Release();
  KcPropertyInfoDLP list;
  KcLegend3DObj::GetPropertySet(&list);
  const struct {
    LONG id;
    const char* name;
  } kRows[] = {{7, "Text"}, {28, "ValueField"}, {34, "ColCount"}, {36, "MarkShape"}, {38, "RowCount"}, {19, "Title"}};
  for (const auto& row : kRows) {
    const KcPropertyInfo* info = list.FindInfo(row.id);
    ASSERT_NE(info, nullptr) << row.id;
    EXPECT_EQ(std::string(info->GetName()), row.name);
  }
  // Property 7, "Text", can be found in the table but is not offered as public.
  EXPECT_FALSE(list.FindInfo(7)->IsPublic());
  CString name;
  ASSERT_TRUE(KcLegend3DObj::ClassObjectGetEventName(KcLegend3DObj::LegendDataMouseClick, name));
  EXPECT_EQ(name, CString("LegendDataMouseClick"));
  KcVariableDLP params;
  ASSERT_TRUE(KcLegend3DObj::ClassObjectGetEventParams(KcLegend3DObj::LegendDataMouse, &params));
  // The declared count and last name have to agree with what is fired: the mouse test finds
  // sixteen parameters, the last one starting with "DataValue=".
  EXPECT_EQ(params.GetCount(), 16);
  EXPECT_EQ(std::string(params.GetTail()->GetName()), "DataValue");
}

// There is no canvas fixture here, so COM and the control container are started by this class
// before a legend is made.
class HiddenLegend : public ::testing::Test {
 protected:
  void SetUp() override {
    CoInitialize(nullptr);
    AfxEnableControlContainer();
  }
  // This balances CoInitialize, so a test must have released its control before it returns.
  void TearDown() override { CoUninitialize(); }
};

TEST_F(HiddenLegend, TheStudioReachesALiveLegendThroughAHiddenHost) {
  KcLegend3DHost* host = nullptr;
  ASSERT_TRUE(CreateDynamicLegend3D("l", &host));
  ASSERT_NE(host, nullptr);
  EXPECT_FALSE(::IsWindowVisible(host->GetSafeHwnd()));
  ASSERT_NE(host->GetLegend3DObj(), nullptr);
  EXPECT_EQ(std::string(host->GetLegend3DObj()->GetName()), "l");
  // The interface pointer is borrowed from the host and goes back through ReleaseDispatch before
  // the host itself is released.
  IDualLegend* legend = host->GetDispatch();
  ASSERT_NE(legend, nullptr);
  legend->PutRowCount(2);
  EXPECT_EQ(legend->GetRowCount(), 2);
  host->ReleaseDispatch(legend);
  EXPECT_TRUE(ReleaseDynamicLegend3D(host));
  // A null host, or a null place for the result, is answered with false and not with a crash.
  EXPECT_FALSE(ReleaseDynamicLegend3D(nullptr));
  EXPECT_FALSE(CreateDynamicLegend3D("l", nullptr));
}

}  // namespace KORVANE_FILE_NAMESPACE
