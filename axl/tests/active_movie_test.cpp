// The media player object, its host and Axl's media component: the
// object's properties and events, and a two-second Ogg movie encoded at test
// time played on a canvas (opened once, its first frame in the picture, the
// play range and repeat count handed over, automatic start only when shown,
// errors instead of the success status, the world path gate first).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "axl/components/media/media_player.h"
#include "axl/controls/active_movie_obj.h"
#include "axl/controls/control_container.h"
#include "axl/controls/control_factory.h"
#include "axl/tests/raised_events.h"
#include "axl/tests/test_context.h"
#include "axl/tests/test_movie.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/props/event_data.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/variable.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "platform/afx/dc.h"
#include "platform/inet/tests/support/loopback_http_server.h"
#include "platform/user/message_queue.h"
#include "platform/user/painting.h"
#include "platform/user/window.h"

namespace KORVANE_FILE_NAMESPACE {

using axl_test::NullDisplayMgr;
using axl_test::TestContext;
using axl_test::Count;
using axl_test::PumpUntil;
using axl_test::RaisedEvent;

using RecordingHost = axl_test::RecordingHost<KcActiveMovieHost, KcActiveMovieObj>;

// A movie object whose host window writes the events it raises to the caller's vector. The vector
// is only pointed to, so it must live until the host window is gone.
class RecordingMovie : public KcActiveMovieObj {
 public:
  RecordingMovie(KcGraphicCanvas* canvas, std::vector<RaisedEvent>* events)
      : KcActiveMovieObj("Movie", canvas), m_events(events) {}
  KcControlHostWnd* CreateHostWnd() override { return new RecordingHost(this, m_events); }

 private:
  std::vector<RaisedEvent>* m_events;
};

// Keeps the errors and status texts; makes control windows at once.
class MovieDisplayMgr : public NullDisplayMgr {
 public:
  class Context : public TestContext {
   public:
    // The error list belongs to the display manager; the context only points to it and must go
    // first.
    Context(KcGraphicCanvas* canvas, std::vector<std::string>* errors) : TestContext(canvas), m_errors(errors) {}
    void ReportError(const CString& message) override { m_errors->emplace_back(message); }

   private:
    std::vector<std::string>* m_errors;
  };

  // The window is made within the request rather than later, which lets Start check right after
  // InitContext that the host window is live.
  bool RequestCreateWindow(KcCanvasCtrl* control) override { return control->CreateCanvasControl(); }
  // Contexts made through the manager write to the same list as the one the fixture makes, so a
  // test finds the errors of both in one place.
  KcAxlContext* CreateAxlContext(KcGraphicCanvas* canvas) override { return new Context(canvas, &errors); }
  KeWorldOrigin GetWorldOrigin() override { return origin; }
  void ShowStatusText(const CString& text) override { statusTexts.emplace_back(text); }

  // Tests that need another origin set it before Start, since the path gate is applied while the
  // document is being loaded.
  KeWorldOrigin origin = LocalFileWorld;
  std::vector<std::string> errors;
  std::vector<std::string> statusTexts;
};



// True when a state change to the given state was raised. The whole second parameter is compared,
// so "2" matches "NewState=2" and not "NewState=20".
bool HasState(const std::vector<RaisedEvent>& events, const std::string& newState) {
  for (const RaisedEvent& event : events)
    if (event.id == korvane::media::kEventStateChange && event.params.size() == 2 &&
        event.params[1] == "NewState=" + newState)
      return true;
  return false;
}

bool Contains(const std::vector<std::string>& texts, const std::string& part) {
  for (const std::string& text : texts)
    if (text.find(part) != std::string::npos) return true;
  return false;
}

// The movie, encoded once per test program.
const std::string& TestMovie() {
  // The static is set on the first call, so later tests reuse the file. A failed encoding is
  // charged to the test that asked first; the path is returned all the same, and tests that need
  // the movie then fail when it does not open.
  static const std::string path = [] {
    const std::string file = std::string(KORVANE_BINARY_DIR) + "/axl_test_movie.ogg";
    std::string reason;
    if (!axl_test::WriteTestMovie(file, &reason)) ADD_FAILURE() << "no test movie: " << reason;
    return file;
  }();
  return path;
}

TEST(ActiveMovieObject, PropertiesEventsAndTheFactory) {
  // The object is reference counted and made without a canvas, which is enough for its properties;
  // the Release at the end of the test gives it up.
  auto* movie = new KcActiveMovieObj("Movie", nullptr);
  EXPECT_FALSE(movie->GetAutoPlay());
  EXPECT_TRUE(movie->GetAutoSizeWnd());
  EXPECT_TRUE(movie->GetShowVCRControls());
  EXPECT_FALSE(movie->GetContinuousPlay());
  EXPECT_EQ(movie->GetStopPosition(), -1.0) << "the end of the movie until one is open";
  EXPECT_TRUE(movie->IsFixedSize());
  EXPECT_EQ(movie->GetExWindowStyle(), 0x1u);

  TestContext ctx;
  KcFieldVariant value;
  // The same -1 is given to both ends of the range: as a stop it is kept without a message, as a
  // start it becomes 0 with one error, and the call succeeds in both cases.
  value.SetFloat(-1.0);
  EXPECT_TRUE(movie->SetPropertyEx(&ctx, "StopPosition", KcActiveMovieObj::StopPositionDispId, value));
  EXPECT_EQ(movie->GetStopPosition(), -1.0) << "a negative stop passes";
  EXPECT_TRUE(movie->SetPropertyEx(&ctx, "StartPosition", KcActiveMovieObj::StartPositionDispId, value));
  EXPECT_EQ(movie->GetStartPosition(), 0.0) << "a negative start is clipped";
  ASSERT_EQ(ctx.errors.size(), 1u);
  EXPECT_NE(ctx.errors[0].find("Clipping negative value"), std::string::npos);
  EXPECT_FALSE(movie->SetPropertyEx(&ctx, "Font", KcActiveMovieObj::FontDispId, value));
  value.SetString("abc");
  EXPECT_FALSE(movie->SetPropertyEx(&ctx, "StartPosition", KcActiveMovieObj::StartPositionDispId, value));
  EXPECT_FALSE(movie->SetPropertyEx(&ctx, "Colour", 9, value));
  // Four errors in all: one for the clipped start and one for each of the three refusals, Font,
  // the text "abc" and the unknown property.
  EXPECT_EQ(ctx.errors.size(), 4u);

  CDWordArray ids;
  ASSERT_TRUE(KcActiveMovieObj::ClassObjectGetEventDispIds(ids));
  // The order counts as well as the ids. The array holds unsigned values, so -600 is stored as
  // 4294966696 and the cast to LONG below brings it back.
  const std::vector<LONG> expected = {-600, -601, -602, -603, -604, -605, -606, -607, -609, 1, 2, 3, 50, 51, 52, 999};
  ASSERT_EQ(static_cast<size_t>(ids.GetSize()), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(static_cast<LONG>(ids[static_cast<INT_PTR>(i)]), expected[i]);
  CString name;
  ASSERT_TRUE(KcActiveMovieObj::ClassObjectGetEventName(50, name));
  EXPECT_EQ(name, "OpenComplete");
  ASSERT_TRUE(KcActiveMovieObj::ClassObjectGetEventName(999, name));
  EXPECT_EQ(name, "Error");
  // An id between the known 3 and 50 that is not in the list has no name.
  EXPECT_FALSE(KcActiveMovieObj::ClassObjectGetEventName(4, name));
  KcVariableDLP params;
  ASSERT_TRUE(KcActiveMovieObj::ClassObjectGetEventParams(999, &params));
  ASSERT_EQ(params.GetCount(), 3);
  EXPECT_EQ(params.GetTail()->GetName(), "Source");

  KcPropertyInfoDLP rows;
  KcBuiltInCtrlFactory factory(ActiveMovieObj);
  EXPECT_TRUE(factory.GetPropertySet(&rows));
  EXPECT_EQ(rows.GetCount(), 15) << "fourteen rows and the font group";
  KcControlObj* made = factory.CreateControl("Made", nullptr);
  EXPECT_NE(dynamic_cast<KcActiveMovieObj*>(made), nullptr);
  // The EXPECT above does not end the test, so a null result has to be passed over here.
  if (made != nullptr) made->Release();
  movie->Release();
}

// Gives each test a window with a canvas, a context that keeps its errors and, through Start, one
// movie at a time. Everything the movie raises or reports ends up in m_events and m_display.
class MovieOnCanvas : public ::testing::Test {
 protected:
  MovieOnCanvas() : m_window(420, 300) {
    ::setenv("KORVANE_AUDIO_SINK", "fakesink", 1);
    CoInitialize(nullptr);
    // The control container has to be in place before a control is made and is taken away only
    // after the movie's site is destroyed.
    AfxEnableControlContainer(&m_manager);
    m_canvas = new KcStdCanvas(m_window.wnd(), 0);
    m_window.Show(m_canvas);
    // The constructor gives up its own reference once the window shows the canvas; from here
    // m_canvas is a plain pointer that is good as long as m_window is.
    m_canvas->Release();
    // The canvas measures as the window does, 420 by 300, with y running from 0 at the top down to
    // -300.
    const KcWRange horizontal(0, 420), vertical(-300, 0);
    m_canvas->reset(&horizontal, &vertical);
    m_ctx = std::make_unique<MovieDisplayMgr::Context>(m_canvas, &m_display.errors);
    m_ctx->SetDisplayMgr(&m_display);
  }
  ~MovieOnCanvas() override {
    // Reached with a movie when a test leaves one running or an ASSERT ends it early. The site
    // goes before the reference, because destroying it needs the object.
    if (m_movie != nullptr) {
      m_movie->DestroyControlSite();
      m_movie->Release();
    }
    // The context points into m_display and uses the canvas, so it is dropped before COM and the
    // container are shut down.
    m_ctx.reset();
    AfxEnableControlContainer(nullptr);
    CoUninitialize();
  }

  // The movie object at the window's centre with the document and the
  // settings the function gives, its windows made.
  void Start(const CString& document, const std::function<void(KcActiveMovieObj*)>& settings = nullptr) {
    // The pointer is overwritten without a release, so a test that starts several movies must
    // destroy, release and clear the last one first.
    m_movie = new RecordingMovie(m_canvas, &m_events);
    m_movie->OnPropertiesBegin(m_ctx.get());
    KcFieldVariant value;
    value.SetString(document);
    m_movie->SetPropertyEx(m_ctx.get(), "Document", KcActiveMovieObj::DocumentDispId, value);
    // Places and lengths are window pixels divided by 96: (210, -150) is the middle of the 420 by
    // 300 window, and the width of 300 is given as 3.125.
    value.SetPoint(KcWPoint(210.0 / 96, -150.0 / 96));
    m_movie->SetPropertyEx(m_ctx.get(), "Location", KcActiveMovieObj::LocationDispId, value);
    value.SetFloat(300.0 / 96);
    m_movie->SetPropertyEx(m_ctx.get(), "Width", KcActiveMovieObj::WidthDispId, value);
    value.SetFloat(220.0 / 96);
    m_movie->SetPropertyEx(m_ctx.get(), "Height", KcActiveMovieObj::HeightDispId, value);
    // The settings run after the common properties and before OnPropertiesComplete, so they are in
    // force by the time the movie opens.
    if (settings) settings(m_movie);
    m_movie->OnPropertiesComplete(m_ctx.get());
    // A failing ASSERT here leaves Start only, not the test that called it; m_movie stays set and
    // the fixture's destructor cleans up.
    ASSERT_TRUE(m_movie->InitContext(m_ctx.get()));
    ASSERT_TRUE(m_movie->GetControlHostWnd()->IsLive());
  }
  bool WaitForOpen() {
    // The open event comes in while messages are pumped, so tests have to wait here before they
    // ask for the movie's size or range.
    return PumpUntil([&] { return Count(m_events, korvane::media::kEventOpenComplete) > 0; });
  }
  KcActiveMovie* Movie() const { return m_movie->GetActiveMovie(); }

  gpk_test::CanvasHostWindow m_window;
  KcOccManager m_manager;
  KcStdCanvas* m_canvas = nullptr;
  MovieDisplayMgr m_display;
  std::unique_ptr<MovieDisplayMgr::Context> m_ctx;
  RecordingMovie* m_movie = nullptr;
  std::vector<RaisedEvent> m_events;
};

TEST_F(MovieOnCanvas, TheMovieOpensOnceAtItsNaturalSizeAndShowsItsFirstFrame) {
  const CString path = TestMovie().c_str();
  Start(path);
  ASSERT_TRUE(WaitForOpen());
  // A condition that never holds makes the pump run out its time, which gives a second open event
  // the chance to show up before the count.
  PumpUntil([] { return false; }, 200);
  EXPECT_EQ(Count(m_events, korvane::media::kEventOpenComplete), 1);
  EXPECT_EQ(Count(m_events, korvane::media::kEventError), 0);
  ASSERT_FALSE(m_display.statusTexts.empty());
  EXPECT_EQ(m_display.statusTexts.back(), "Movie \"" + std::string(path) + "\" loaded successfully.");
  EXPECT_TRUE(Contains(m_display.statusTexts, "Loading movie"));
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(m_display.errors.empty()) << m_display.errors.front();
  EXPECT_TRUE(m_movie->IsMovieLoaded());
  EXPECT_EQ(m_movie->GetMovieWidth(), axl_test::kTestMovieWidth);
  // The reported height takes in the play bar below the picture, the reported width is the
  // picture's alone.
  EXPECT_EQ(m_movie->GetMovieHeight(), axl_test::kTestMovieHeight + korvane::media::kPlayBarHeight);
  EXPECT_NEAR(m_movie->GetStopPosition(), axl_test::kTestMovieSeconds, 0.1) << "the end of the movie";
  EXPECT_EQ(Movie()->GetPlayCount(), 1);
  EXPECT_FALSE(HasState(m_events, "2")) << "no automatic start by default";

  // The colour bars in the host's picture: the first bar is light grey, the
  // second yellow.
  const HWND component = Movie()->GetSafeHwnd();
  ::RedrawWindow(component, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  // RDW_UPDATENOW has the window painted before the call returns, so the pixels can be read
  // without pumping messages.
  HDC dc = ::GetDC(component);
  const COLORREF grey = ::GetPixel(dc, 5, 40), yellow = ::GetPixel(dc, 30, 40);
  ::ReleaseDC(component, dc);
  // The bounds are loose to leave room for colour shifts in encoding. Both bars are bright in red;
  // blue tells them apart, above 150 for grey and below 60 for yellow.
  EXPECT_GT(GetRValue(grey), 150);
  EXPECT_GT(GetBValue(grey), 150);
  EXPECT_GT(GetRValue(yellow), 150);
  EXPECT_LT(GetBValue(yellow), 60);
  const std::string picture = std::string(KORVANE_BINARY_DIR) + "/axl_media_player.png";
  EXPECT_TRUE(korvane::SaveWindowAsPng(m_window.wnd()->GetSafeHwnd(), picture.c_str()));
}

TEST_F(MovieOnCanvas, PlayRangesAndRepeatsReachTheComponent) {
  struct Case {
    double start, stop;
    bool continuous;
    bool positionError;
    double expectedStart, expectedStop;
    long plays;
  };
  const Case cases[] = {
      // A start beyond the duration: reported, clamped to the duration.
      {5, -1, false, true, 2, 2, 1},
      // A stop before the start reads as the duration: no message.
      {1, 0.5, false, false, 1, 2, 1},
      // A stop beyond the duration is reported and passed unchanged.
      {0, 15, true, true, 0, 15, 9999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "start " << c.start << " stop " << c.stop);
    // The errors and events outlive the movie, so without clearing them the open event of the last
    // case would end the wait of this one at once.
    m_display.errors.clear();
    m_events.clear();
    Start(TestMovie().c_str(), [&](KcActiveMovieObj* movie) {
      movie->SetStartPosition(c.start);
      movie->SetStopPosition(c.stop);
      movie->SetContinuousPlay(c.continuous);
    });
    ASSERT_TRUE(WaitForOpen());
    EXPECT_EQ(Contains(m_display.errors, "Movie position occurs after stop position or duration"), c.positionError);
    EXPECT_NEAR(Movie()->GetSelectionStart(), c.expectedStart, 0.1);
    EXPECT_NEAR(Movie()->GetSelectionEnd(), c.expectedStop, 0.1);
    // The object gives the range as resolved against the movie and not as set: the stop of 0.5 in
    // the second case reads as 2.
    EXPECT_NEAR(m_movie->GetStopPosition(), c.expectedStop, 0.1);
    EXPECT_EQ(Movie()->GetPlayCount(), c.plays);
    // Clearing the pointer keeps the fixture's destructor from releasing the movie a second time.
    m_movie->DestroyControlSite();
    m_movie->Release();
    m_movie = nullptr;
  }
}

TEST_F(MovieOnCanvas, AutoPlayStartsOnlyAShownMovie) {
  for (const bool visible : {false, true}) {
    SCOPED_TRACE(visible ? "shown" : "hidden");
    m_events.clear();
    Start(TestMovie().c_str(), [&](KcActiveMovieObj* movie) { movie->SetAutoPlay(true); });
    // Hidden before the movie is open.
    if (!visible) m_movie->SetVisibility(false);
    ASSERT_TRUE(WaitForOpen());
    // The expected result is the loop variable itself. A shown movie gets up to 10000 to start,
    // while the hidden one has to run out its 500 without starting, so that case takes the full
    // wait each time.
    EXPECT_EQ(PumpUntil([&] { return HasState(m_events, "2"); }, visible ? 10000 : 500), visible);
    m_movie->DestroyControlSite();
    m_movie->Release();
    m_movie = nullptr;
  }
}

// A flash video of one codec, Sorenson Spark, that no package of the build
// decodes: five tags of a key frame each.
std::string SorensonFlashVideo() {
  // The length is given because the literal holds zero bytes, at the first of which the string
  // would otherwise end.
  std::string bytes("FLV\x01\x01\x00\x00\x00\x09\x00\x00\x00\x00", 13);
  for (int i = 0; i < 5; ++i) {
    const std::string data = std::string(1, '\x12') + std::string(40, '\0');
    // Only the lowest byte of the size is filled in, so the data must stay below 256 bytes; here
    // it is 1 + 40 = 41.
    std::string tag = {'\x09', '\0', '\0', static_cast<char>(data.size())};
    // The times are 0, 40, 80, 120 and 160, which still fit in the one byte written.
    tag += {'\0', '\0', static_cast<char>(i * 40), '\0', '\0', '\0', '\0'};
    tag += data;
    bytes += tag;
    // Each tag is followed by its own size, highest byte first: 11 bytes before the data and 41 of
    // data make 52, written as 00 00 00 34.
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((tag.size() >> shift) & 0xFF);
  }
  return bytes;
}

// Every movie that cannot play raises one Error event, whose description
// names the file and says what is wrong, reported with it as a failed load;
// none opens or says it loaded.
TEST_F(MovieOnCanvas, AMovieThatCannotPlayRaisesOneErrorNamingTheFile) {
  std::string random(5000, '\0');
  uint32_t seed = 12345;
  // The fixed seed gives the same bytes on every run. The unsigned product wraps by definition,
  // and the top byte is taken because the low bits of such a generator repeat quickly.
  for (char& c : random) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
  const struct {
    const char* file;
    bool written;
    std::string bytes;
    const char* problem;
  } cases[] = {
      {"axl_missing_movie.ogg", false, "", "is missing"},
      {"axl_text_movie.ogg", true, "this is a text, no movie\n", "is not a media file"},
      {"axl_empty_movie.ogg", true, "", "is not a media file"},
      {"axl_random_movie.ogg", true, random, "is not a media file"},
      {"axl_broken_movie.ogg", true, "OggS this is no movie at all", "is not a media file"},
      {"axl_no_decoder_movie.flv", true, SorensonFlashVideo(), "has no decoder here (Sorenson Spark Video decoder)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = std::string(KORVANE_BINARY_DIR) + "/" + c.file;
    // A file left by an earlier run would spoil the missing case, so it is removed whether or not
    // a new one is written.
    std::remove(path.c_str());
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // movie is started. Empty bytes still create an empty file.
    if (c.written) std::ofstream(path, std::ios::binary) << c.bytes;
    m_events.clear();
    m_display.errors.clear();
    m_display.statusTexts.clear();
    Start(path.c_str());
    ASSERT_TRUE(PumpUntil([&] { return Count(m_events, korvane::media::kEventError) > 0; }));
    // Room for a second error of the same failure.
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(Count(m_events, korvane::media::kEventError), 1);
    EXPECT_EQ(Count(m_events, korvane::media::kEventOpenComplete), 0);
    const std::string description = "\"" + path + "\" " + c.problem;
    for (const RaisedEvent& event : m_events) {
      if (event.id == korvane::media::kEventError) {
        EXPECT_EQ(event.params, (std::vector<std::string>{"Code=1", "Description=" + description, "Source=ActiveMovie"}));
      }
    }
    // The failure is reported twice, in this order: the event's description alone, then the failed
    // load with the same description after the dash.
    EXPECT_EQ(m_display.errors,
              (std::vector<std::string>{description, "Error: Failed to load \"" + path + "\" - " + description}));
    EXPECT_FALSE(Contains(m_display.statusTexts, "loaded successfully"));
    m_movie->DestroyControlSite();
    m_movie->Release();
    m_movie = nullptr;
  }
}

TEST_F(MovieOnCanvas, AMovieFromAWebServerPlaysFromItsBytes) {
  korvane::testing::LoopbackHttpServer server;
  korvane::testing::HttpResponse movie;
  movie.contentType = "video/ogg";
  std::ifstream in(TestMovie(), std::ios::binary);
  movie.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Guards the test itself: a movie file that could not be read would leave the body empty and be
  // served as such.
  ASSERT_GT(movie.body.size(), 1000u);
  server.Serve("/movie.ogg", movie);
  m_display.origin = WebWorld;
  Start(server.Url("/movie.ogg").c_str());
  ASSERT_TRUE(WaitForOpen());
  // One request covers both opening and playing; the movie is not fetched again.
  EXPECT_EQ(server.RequestCount("/movie.ogg"), 1);
  EXPECT_EQ(m_movie->GetMovieWidth(), axl_test::kTestMovieWidth);
  EXPECT_NEAR(m_movie->GetStopPosition(), axl_test::kTestMovieSeconds, 0.1);
  EXPECT_EQ(Count(m_events, korvane::media::kEventError), 0);
}

TEST_F(MovieOnCanvas, AWorldFromTheWebPlaysNoLocalFile) {
  m_display.origin = WebWorld;
  Start(TestMovie().c_str());
  // The gate refuses the path before a player could raise anything, so neither an open nor an
  // error event may arrive in this time.
  EXPECT_FALSE(PumpUntil([&] { return !m_events.empty(); }, 300));
  ASSERT_EQ(m_display.errors.size(), 1u);
  // Unlike a movie that cannot play, a refused path is reported without a reason after the name.
  EXPECT_EQ(m_display.errors[0], "Error: Failed to load \"" + TestMovie() + "\"");
  EXPECT_FALSE(Contains(m_display.statusTexts, "Loading movie"));
}

}  // namespace KORVANE_FILE_NAMESPACE
