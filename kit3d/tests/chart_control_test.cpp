// The chart control: its events under the mouse, the transcript and the
// failure hooks, its members by name, and its state through its stream.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kit3d/label_format.h"
#include "kit3d/state_format.h"
#include "kit3d/test_hooks.h"
#include "kit3d/tests/kit3d_test_support.h"
#include "platform/kernel/memory.h"
#include "platform/ole/control.h"
#include "platform/ole/storage.h"
#include "platform/ole/stream.h"
#include "platform/user/message_queue.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::kit3d::TestHooks;
using korvane::ole::ComPtr;
using kit3d_test::ChartWindow;
using kit3d_test::EventSink;
using kit3d_test::FillColumns;

constexpr COLORREF kTarget = RGB(220, 20, 160);

// A chart of 2 rows by 2 categories in a window, point (1,0,1) in its own
// colour, events fired for every mouse action.
struct EventChart {
  ChartWindow window{400, 300};
  EventSink sink;
  POINT target{};

  EventChart() {
    IDualChart* chart = window.Chart();
    // The values are 1 and 2 in row 0, 3 and 4 in row 1, so point (1,0,1) is the tallest. Lighting
    // is off so that its face is drawn in exactly kTarget, which Find matches without tolerance.
    FillColumns(chart, 2, 2, [](int x, int z) { return 1.0 + x + 2 * z; }, false);
    chart->GetDataPoint(1, 0, 1)->GetFillEffect()->SetSolidColor(kTarget);
    ComPtr<IDualEventManager> events = chart->GetEventManager();
    events->PutMouseMode(4);
    events->PutLMouseButtonClick(2);
    events->PutRMouseButtonClick(2);
    // Pending messages are handled before the capture, so that the picture shows the fill set
    // above.
    window.Pump();
    window.Capture();
    // A constructor cannot use the fatal ASSERT form. If no pixel has the colour, the test goes on
    // with target at (0,0) and its clicks miss the point.
    EXPECT_TRUE(window.Find(kTarget, &target));
    // Connected last, so heard holds nothing from the set-up.
    EXPECT_TRUE(sink.Advise(chart));
  }
  // The connection is cut while both ends still live: sink is declared after window and is
  // therefore destroyed before it, and the chart must not be left with a pointer to a dead sink.
  ~EventChart() { sink.Unadvise(); }
  void Click(UINT message, POINT at) {
    // SendMessageA returns once the window has handled the message, so the tests can read heard
    // right after a click. The position travels with x in the low word and y in the high word.
    SendMessageA(window.Control(), message, 0, MAKELPARAM(at.x, at.y));
  }
};

TEST(Kit3DControl, EventModeFiresTheEventOfThePartUnderTheMouse) {
  EventChart chart;
  chart.Click(WM_RBUTTONDOWN, chart.target);
  chart.Click(WM_LBUTTONDOWN, chart.target);
  // This point, close to the window's corner, stands for the background: no column is expected
  // there.
  chart.Click(WM_LBUTTONDOWN, POINT{3, 3});
  ASSERT_EQ(chart.sink.heard.size(), 3u);
  const auto& right = chart.sink.heard[0];
  EXPECT_EQ(right.id, kEventDataMouse);
  // The sink collects the integer arguments in their declared order; here they are the indices
  // (1,0,1) of the coloured point.
  EXPECT_EQ(right.numbers, (std::vector<LONG>{1, 0, 1}));
  // Asserted before indexing, because the list stays empty when no mouse state arrives. The 13
  // numbers are the action, x, y, the window handle and nine key states.
  ASSERT_EQ(right.mouse.size(), 13u);
  EXPECT_EQ(right.mouse[0], 2) << "right click";
  EXPECT_EQ(right.mouse[1], chart.target.x);
  EXPECT_EQ(right.mouse[2], chart.target.y);
  EXPECT_EQ(chart.sink.heard[1].mouse[0], 0) << "left click";
  EXPECT_EQ(chart.sink.heard[2].id, kEventBackgroundMouse);
}

TEST(Kit3DControl, NoEventForAnActionLeftToTheControlOrWhileFrozen) {
  EventChart chart;
  // The right click alone is changed; the left one keeps the value 2 from the fixture, which the
  // last click of this test needs in order to be heard.
  chart.window.Chart()->GetEventManager()->PutRMouseButtonClick(1);
  chart.Click(WM_RBUTTONDOWN, chart.target);
  ComPtr<IOleControl> control;
  ASSERT_EQ(chart.window.Chart()->QueryInterface(IID_IOleControl, reinterpret_cast<void**>(&control)), S_OK);
  control->FreezeEvents(TRUE);
  chart.Click(WM_LBUTTONDOWN, chart.target);
  control->FreezeEvents(FALSE);
  // Checked after the thaw, so it covers two things: the right click fired nothing, and the left
  // click made while frozen was dropped rather than held back and delivered later.
  EXPECT_TRUE(chart.sink.heard.empty());
  chart.Click(WM_LBUTTONDOWN, chart.target);
  EXPECT_EQ(chart.sink.heard.size(), 1u);
}

TEST(Kit3DControl, TrackBallDragTurnsTheView) {
  ChartWindow window(300, 200);
  IDualChart* chart = window.Chart();
  chart->GetEventManager()->PutMouseMode(1);
  SendMessageA(window.Control(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
  // The drag covers 10 pixels to the right and 5 up. The angles expected below are absolute, so
  // they depend on a fresh chart's starting view as well as on the turn per pixel.
  SendMessageA(window.Control(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(110, 95));
  SendMessageA(window.Control(), WM_LBUTTONUP, 0, MAKELPARAM(110, 95));
  ComPtr<IDual3DView> view = chart->GetView3D();
  EXPECT_EQ(view->GetRotation(), 280.0f);
  EXPECT_EQ(view->GetElevation(), 15.0f);
}

TEST(Kit3DControl, TheTranscriptWritesPutsAndCallsByPath) {
  ComPtr<IDualChart> chart = kit3d_test::NewChart();
  TestHooks::StartTranscript();
  ComPtr<IDualTextEx> text = chart->GetAxis(4)->GetLabelText();
  text->PutRotateAroundXAxis(100);
  text->PutUse2DText(VARIANT_TRUE);
  chart->GetCategoryLabels()->Add("Jan", -1);
  chart->GetDataPoint(0, 0, 2)->PutValue(0.1);
  // A read placed between two puts, to show that it leaves no line in the expected text.
  chart->GetView3D()->GetRotation();
  ComPtr<IFontDisp> font = text->GetFont();
  ComPtr<IFont> standard;
  ASSERT_EQ(font->QueryInterface(IID_IFont, reinterpret_cast<void**>(&standard)), S_OK);
  CY size{};
  size.int64 = 75000;
  // This change goes through the standard IFont and not through a kit property, yet it must be
  // logged too. CY counts in ten-thousandths, so 75000 is a size of 7.5, and the transcript shows
  // the raw integer.
  standard->put_Size(size);
  EXPECT_EQ(TestHooks::StopTranscript(),
            "Axis(4).LabelText.RotateAroundXAxis = 100\n"
            "Axis(4).LabelText.Use2DText = -1\n"
            "CategoryLabels.Add(\"Jan\", -1)\n"
            "DataPoint(0,0,2).Value = 0.1\n"
            "Axis(4).LabelText.Font.Size = 75000\n");
  // The size put through the standard font is the label text's, as a new
  // view of it reads it.
  ComPtr<IFont> again;
  // The whole path from the chart down to the font is walked again, so the size cannot come from
  // an object that the test already holds.
  ASSERT_EQ(chart->GetAxis(4)->GetLabelText()->GetFont()->QueryInterface(IID_IFont, reinterpret_cast<void**>(&again)),
            S_OK);
  CY read{};
  ASSERT_EQ(again->get_Size(&read), S_OK);
  EXPECT_EQ(read.int64, 75000);
  // Without a transcript started, nothing is written.
  text->PutUse2DText(VARIANT_FALSE);
  // The empty answer also shows that the first StopTranscript took its lines away with it.
  EXPECT_EQ(TestHooks::StopTranscript(), "");
  // The hooks outlive the test, so anything left on would reach the tests that run later in the
  // same process.
  TestHooks::Reset();
}

TEST(Kit3DControl, HooksFailTheNthCallAndRefuseAnInterface) {
  ComPtr<IDualChart> chart = kit3d_test::NewChart();
  // The name carries no object path, so a call of Value on any kit object would count towards the
  // two.
  TestHooks::FailCall("Value", 2);
  ComPtr<IDualDataPoint> point = chart->GetDataPoint(0, 0, 0);
  // The put_ form is used because the test needs the HRESULT of the call.
  EXPECT_EQ(point->put_Value(1), S_OK);
  // The first call took the count from 2 to 1; this one takes it to 0, answers E_FAIL and removes
  // the entry, which is why the third put succeeds.
  EXPECT_EQ(point->put_Value(2), E_FAIL);
  EXPECT_EQ(point->put_Value(3), S_OK);
  EXPECT_EQ(point->GetValue(), 3);
  TestHooks::RefuseInterface(IID_IOleObject);
  IUnknown* object = nullptr;
  EXPECT_EQ(chart->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object)), E_NOINTERFACE);
  TestHooks::Reset();
  // The same query on the same chart now succeeds, so the refusal was not stored in the object
  // itself.
  ASSERT_EQ(chart->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object)), S_OK);
  // The raw pointer owns the reference that the successful query added.
  object->Release();
}

TEST(Kit3DControl, MembersAnswerByNameAndTheirOwnIds) {
  ComPtr<IDualChart> chart = kit3d_test::NewChart();
  ComPtr<IDualEventManager> events = chart->GetEventManager();
  const struct {
    IDispatch* object;
    const char16_t* name;
    DISPID id;
  } kCases[] = {
      {chart.Get(), u"Picture", 32},
      {events.Get(), u"MouseMode", 5},
      {events.Get(), u"LMouseButtonClick", 0},
      {events.Get(), u"MouseMove", 4},
  };
  for (const auto& c : kCases) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(c.name)};
    // Starts at -1 because 0 is a real answer here, that of LMouseButtonClick; an output left
    // untouched would then fail the comparison.
    DISPID id = -1;
    EXPECT_EQ(c.object->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_EQ(id, c.id);
  }
  // A put and a get of the view's rotation through IDispatch alone.
  ComPtr<IDual3DView> view = chart->GetView3D();
  LPOLESTR name[] = {const_cast<LPOLESTR>(u"Rotation")};
  DISPID rotation = 0;
  ASSERT_EQ(view->GetIDsOfNames(IID_NULL, name, 1, 0, &rotation), S_OK);
  VARIANT value{};
  value.vt = VT_R4;
  value.fltVal = 300;
  // Automation passes the new value of a property put as a named argument with this id, hence one
  // argument of which one is named.
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS put{&value, &named, 1, 1};
  ASSERT_EQ(view->Invoke(rotation, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(view->GetRotation(), 300.0f);
  // Index 6 is refused in its own right two lines below, so E_POINTER here shows that the missing
  // output is reported ahead of the bad index.
  EXPECT_EQ(chart->get_Axis(6, nullptr), E_POINTER);
  IDualAxis* axis = nullptr;
  EXPECT_EQ(chart->get_Axis(6, &axis), E_INVALIDARG);
  IDualChartWall* wall = nullptr;
  EXPECT_EQ(chart->get_Wall(-1, &wall), E_INVALIDARG);
}

// ----------------------------------------------------------------- state

std::vector<uint8_t> SaveThrough(IDualChart* chart) {
  ComPtr<IPersistStreamInit> persist;
  EXPECT_EQ(chart->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist)), S_OK);
  ComPtr<IStream> stream;
  EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  EXPECT_EQ(persist->Save(stream.Get(), TRUE), S_OK);
  LARGE_INTEGER start{};
  ULARGE_INTEGER end{};
  // Seeking by zero from the end reports the length in end; the position must then go back to the
  // start, or the read would find nothing.
  stream->Seek(start, STREAM_SEEK_END, &end);
  std::vector<uint8_t> bytes(static_cast<size_t>(end.QuadPart));
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  ULONG read = 0;
  stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
  return bytes;
}

// Hands back Load's own result, so that a test can expect a refusal as well as a success.
HRESULT LoadThrough(IDualChart* chart, const std::vector<uint8_t>& bytes) {
  ComPtr<IPersistStreamInit> persist;
  chart->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist));
  ComPtr<IStream> stream;
  CreateStreamOnHGlobal(nullptr, TRUE, &stream);
  ULONG written = 0;
  if (!bytes.empty()) stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
  LARGE_INTEGER start{};
  // Writing leaves the position behind the last byte; without the rewind Load would see an empty
  // stream whatever the bytes were.
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  return persist->Load(stream.Get());
}

// Gives the chart settings in many of its parts, so that a part lost on loading makes the next
// save differ. The tests look for point (2,0,1) by its label "peak".
void Fill(IDualChart* chart) {
  // Three rows and four categories, with values from 0 at (0,0) to 3 * 1.5 + 2 = 6.5 at (3,2).
  FillColumns(chart, 3, 4, [](int x, int z) { return x * 1.5 + z; });
  chart->GetDataPoint(2, 0, 1)->GetFillEffect()->SetGradient(2, RGB(1, 2, 3), RGB(200, 100, 50));
  chart->GetDataPoint(2, 0, 1)->PutLabel("peak");
  chart->GetAxis(0)->PutLabelFormat("%V(2, TRUE, 1000)");
  chart->GetView3D()->PutRotation(300);
  chart->GetWall(4)->PutVisible(VARIANT_FALSE);
  chart->GetLegend()->GetItems()->Add()->PutText("manual");
  // Fields of the third version.
  chart->GetAxis(4)->PutReverse(VARIANT_TRUE);
  chart->GetDataPoint(2, 0, 1)->GetMaterial()->SetAmbientDiffuseColor(RGB(9, 8, 7));
  chart->GetSeriesCollection()->GetItem(0)->PutLabelSpacing(0.25f);
}

TEST(Kit3DState, AFreshChartSavesTheHeaderThenItsRecords) {
  ComPtr<IDualChart> chart = kit3d_test::NewChart();
  const std::vector<uint8_t> saved = SaveThrough(chart.Get());
  // The four letters that VersionOneState also writes, then two 16-bit numbers with the low byte
  // first: version 3 and kind 1. The record count in bytes 8 to 11 is left out of the comparison.
  const std::vector<uint8_t> head = {0x4B, 0x33, 0x44, 0x53, 0x03, 0x00, 0x01, 0x00};
  ASSERT_GT(saved.size(), 12u);
  EXPECT_EQ(std::vector<uint8_t>(saved.begin(), saved.begin() + 8), head);
  // The empty state carries version 1 and not 3, with a record count of 0, and so ends after 12
  // bytes.
  EXPECT_EQ(korvane::kit3d::EmptyState(korvane::kit3d::StateChart),
            (std::vector<uint8_t>{0x4B, 0x33, 0x44, 0x53, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

TEST(Kit3DState, AFilledChartRoundTripsByteForByte) {
  ComPtr<IDualChart> chart = kit3d_test::NewChart();
  Fill(chart.Get());
  const std::vector<uint8_t> saved = SaveThrough(chart.Get());
  ComPtr<IDualChart> copy = kit3d_test::NewChart();
  ASSERT_EQ(LoadThrough(copy.Get(), saved), S_OK);
  // Comparing a second save covers all saved fields at once. The two reads below are needed
  // besides, since a value missing from both saves would not show here.
  EXPECT_EQ(SaveThrough(copy.Get()), saved);
  EXPECT_EQ(copy->GetDataPoint(2, 0, 1)->GetLabel(), "peak");
  EXPECT_EQ(copy->GetCategoryLabels()->GetCount(), 4);
}

TEST(Kit3DState, AStorageHoldsTheStateInItsContentsStream) {
  ComPtr<IDualChart> chart = kit3d_test::NewChart();
  Fill(chart.Get());
  ComPtr<IPersistStorage> persist;
  ASSERT_EQ(chart->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&persist)), S_OK);
  ComPtr<ILockBytes> bytes;
  ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
  ComPtr<IStorage> storage;
  ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage),
            S_OK);
  ASSERT_EQ(persist->Save(storage.Get(), FALSE), S_OK);

  // The stream holds the very bytes the stream persistence writes.
  ComPtr<IStream> contents;
  ASSERT_EQ(storage->OpenStream(u"Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &contents), S_OK);
  const std::vector<uint8_t> saved = SaveThrough(chart.Get());
  // One byte of room more than expected: a longer stream then gives a longer vector and fails,
  // instead of being cut to an equal length.
  std::vector<uint8_t> stored(saved.size() + 1);
  ULONG read = 0;
  contents->Read(stored.data(), static_cast<ULONG>(stored.size()), &read);
  stored.resize(read);
  EXPECT_EQ(stored, saved);
  // The stream was opened for exclusive use, so it must be let go before Load below can open the
  // same stream in this storage.
  contents.Release();

  ComPtr<IDualChart> copy = kit3d_test::NewChart();
  ComPtr<IPersistStorage> copyPersist;
  ASSERT_EQ(copy->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&copyPersist)), S_OK);
  ASSERT_EQ(copyPersist->Load(storage.Get()), S_OK);
  EXPECT_EQ(SaveThrough(copy.Get()), saved);

  // A storage without the stream loads nothing.
  ComPtr<ILockBytes> emptyBytes;
  CreateILockBytesOnHGlobal(nullptr, TRUE, &emptyBytes);
  ComPtr<IStorage> empty;
  StgCreateDocfileOnILockBytes(emptyBytes.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &empty);
  EXPECT_NE(copyPersist->Load(empty.Get()), S_OK);
  // The copy still holds what the first load gave it, so the failed load changed nothing.
  EXPECT_EQ(SaveThrough(copy.Get()), saved);
}

TEST(Kit3DState, DamagedStatesAreRefusedAndLeaveTheChartAsItWas) {
  ComPtr<IDualChart> chart = kit3d_test::NewChart();
  Fill(chart.Get());
  const std::vector<uint8_t> good = SaveThrough(chart.Get());
  // Overwrites bytes in place and keeps the length, so a case differs from the good state in that
  // one field.
  auto with = [&](size_t at, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> state = good;
    std::copy(bytes.begin(), bytes.end(), state.begin() + static_cast<std::ptrdiff_t>(at));
    return state;
  };
  // The offsets follow the layout that VersionOneState builds: version at 4, kind at 6, record
  // count at 8, then the first record's tag at 12 and its length at 14. With the low byte first,
  // FF FF 00 00 claims a body of 65535 bytes and 00 00 00 02 one of 32 MiB. A cut at 10 falls
  // inside the record count.
  const struct {
    const char* what;
    std::vector<uint8_t> state;
  } kCases[] = {
      {"empty", {}},
      {"garbage", {'n', 'o', 't', ' ', 'a', ' ', 's', 't', 'a', 't', 'e', '!', 0, 0}},
      {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
      {"record cut", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
      {"last byte cut", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"newer version", with(4, {0x04, 0x00})},
      {"version 0", with(4, {0x00, 0x00})},
      {"another kind", with(6, {0x02, 0x00})},
      {"record past the end", with(14, {0xFF, 0xFF, 0x00, 0x00})},
      {"record over 16 MiB", with(14, {0x00, 0x00, 0x00, 0x02})},
  };
  const std::vector<uint8_t> before = SaveThrough(chart.Get());
  // All cases load into the same filled chart, so a partial load would be seen at once against the
  // bytes saved before the loop.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LoadThrough(chart.Get(), c.state), STG_E_READFAULT);
    EXPECT_EQ(SaveThrough(chart.Get()), before);
  }
}

// A state as the first version of the kit wrote it: a view record and one
// series with one appearance, without the fields added since.
std::vector<uint8_t> VersionOneState() {
  std::vector<uint8_t> b;
  // Writes the low count bytes of v, lowest first: put(0x0000FF, 4) gives FF 00 00 00.
  auto put = [&](uint64_t v, int count) {
    for (int i = 0; i < count; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto f32 = [&](float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    put(bits, 4);
  };
  // Texts carry their length in four bytes and have no terminator, so "a" takes five bytes.
  auto text = [&](const std::string& t) {
    put(t.size(), 4);
    b.insert(b.end(), t.begin(), t.end());
  };
  auto fill = [&](uint32_t colour) { put(0, 4), put(colour, 4), put(0, 4), put(0, 4); };
  auto material = [&] { put(0, 4), put(0, 4), put(0, 4), put(0, 4), f32(10); };
  // The body's length is not known in advance: four zero bytes hold its place and are overwritten
  // afterwards. The view record's six 4-byte fields give 24, stored as 18 00 00 00. The place is
  // kept as an index because the vector may move its data as it grows.
  auto record = [&](uint16_t tag, auto body) {
    put(tag, 2);
    const size_t at = b.size();
    put(0, 4);
    body();
    const auto length = static_cast<uint32_t>(b.size() - at - 4);
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(length >> (8 * i));
  };
  b = {'K', '3', 'D', 'S'};
  // Version 1, kind 1 and a count of 2, which must match the number of record calls below.
  put(1, 2), put(1, 2), put(2, 4);
  record(1, [&] { f32(300), f32(10), f32(90), put(1, 4), f32(0), f32(0); });
  record(10, [&] {
    put(0, 4), put(0, 3);
    // One appearance follows, with its name and fill; the test reads both back as "a" and
    // 0x102030.
    put(1, 4), text("a"), fill(0x102030), material();
    text("%V");
    // the data labels' text style
    put(0, 1), f32(0), fill(0), material(), text("Arial"), put(100000, 8), put(0, 4), put(0, 2);
    put(0, 1), f32(0), f32(0), f32(0), f32(0);
    put(0, 1), put(0, 1), put(0x0000FF, 4), f32(50), put(0, 4);
  });
  return b;
}

TEST(Kit3DState, AVersionOneStateReadsWithTheFieldsAddedSinceAtTheirDefaults) {
  const std::vector<uint8_t> old = VersionOneState();
  // The model is loaded directly, without a control, so that its fields can be compared one by
  // one.
  korvane::kit3d::ChartModel model;
  ASSERT_EQ(korvane::kit3d::LoadChartState(old.data(), old.size(), model), S_OK);
  EXPECT_EQ(model.view.rotation, 300);
  EXPECT_EQ(model.view.predefined, 0);
  ASSERT_EQ(model.series.size(), 1u);
  const korvane::kit3d::Series& series = model.series[0];
  ASSERT_EQ(series.appearances.size(), 1u);
  EXPECT_EQ(series.appearances[0].name, "a");
  EXPECT_EQ(series.appearances[0].fill.color, 0x102030u);
  EXPECT_FALSE(series.lines.enableLines);
  EXPECT_EQ(series.lines.lineColor, 0x0000FFu);
  // Compared with a newly made Series rather than with a number, so the test follows the default
  // if it changes.
  EXPECT_EQ(series.lines.lineWidth, korvane::kit3d::Series{}.lines.lineWidth);
  EXPECT_EQ(series.barDepth, korvane::kit3d::Series{}.barDepth);
  // Written again, it is the current version and reads back the same.
  const std::vector<uint8_t> now = korvane::kit3d::SaveChartState(model);
  // Byte 4 is the low byte of the 16-bit version, which is the whole number while the version
  // stays below 256.
  EXPECT_EQ(now[4], korvane::kit3d::kStateVersion);
  korvane::kit3d::ChartModel again;
  ASSERT_EQ(korvane::kit3d::LoadChartState(now.data(), now.size(), again), S_OK);
  EXPECT_EQ(korvane::kit3d::SaveChartState(again), now);
}

TEST(Kit3DState, UnknownRecordsAreSkipped) {
  ComPtr<IDualChart> chart = kit3d_test::NewChart();
  Fill(chart.Get());
  std::vector<uint8_t> state = SaveThrough(chart.Get());
  // One more record, of tag 999 and three bytes.
  state[8] += 1;
  const uint8_t extra[] = {0xE7, 0x03, 0x03, 0x00, 0x00, 0x00, 'a', 'b', 'c'};
  state.insert(state.end(), std::begin(extra), std::end(extra));
  ComPtr<IDualChart> copy = kit3d_test::NewChart();
  ASSERT_EQ(LoadThrough(copy.Get(), state), S_OK);
  EXPECT_EQ(copy->GetDataPoint(2, 0, 1)->GetLabel(), "peak");
}

// ---------------------------------------------------------- label formats

TEST(Kit3DLabels, FormatsFillTheirPlaceholders) {
  korvane::kit3d::DataPoint point;
  // All five values are set in each case; the count passed along tells the formatter how many of
  // them belong to the point.
  point.values = {1234.5, 2, 3, 4, 5};
  point.label = "Bonn";
  // The arguments in brackets are decimals, thousands separators and a divisor: 1234.5 gives
  // 1,234.50 with (2, TRUE, 1), and 1 with (0, FALSE, 1000). A number beyond the count falls back
  // to the first value, as %3 does with two values. %D2 reads the second value as a date, where
  // day 2 is 1 January 1900.
  const struct {
    const char* format;
    int valueCount;
    const char* text;
  } kCases[] = {
      {"%1", 1, "1234.5"},
      {"%1(2, TRUE, 1)", 1, "1,234.50"},
      {"%1(0, FALSE, 1000)", 1, "1"},
      {"%2 of %5", 5, "2 of 5"},
      {"%3", 2, "1234.5"},
      {"%L: %1(1,0,0)", 1, "Bonn: 1234.5"},
      {"100%%", 1, "100%"},
      {"%D2(%d/%m/%Y)", 2, "01/01/1900"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(korvane::kit3d::FormatPointLabel(c.format, point, c.valueCount), c.text);
  }
  // One decimal rounds 12345.67 up to 12,345.7.
  EXPECT_EQ(korvane::kit3d::FormatAxisValue("%V(1, TRUE, 1)", 12345.67), "12,345.7");
  EXPECT_EQ(korvane::kit3d::FormatAxisValue("%V", 2.5), "2.5");
}

}  // namespace KORVANE_FILE_NAMESPACE
