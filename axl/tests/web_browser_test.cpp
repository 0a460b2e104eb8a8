// The web browser object, its host and Axl's browser component: the
// object's properties and events, a page from a loopback server shown on a
// canvas (events once per navigation, the title in the picture), the world
// path gate before every navigation, and "Open in browser" asking the user.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "axl/components/web_browser_component.h"
#include "axl/components/web_page.h"
#include "axl/controls/control_factory.h"
#include "axl/controls/web_browser_obj.h"
#include "axl/tests/raised_events.h"
#include "axl/tests/test_context.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/props/event_data.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/variable.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "axl/controls/control_container.h"
#include "axl/world/wormhole_obj.h"
#include "axl/world/wormhole_wnd.h"
#include "gpk/canvas/wormhole_canvas.h"
#include "platform/inet/tests/support/loopback_http_server.h"
#include "platform/kernel/shell_opener.h"
#include "platform/user/message_queue.h"
#include "platform/user/modal_responder.h"
#include "platform/user/painting.h"
#include "platform/user/synthetic_input.h"
#include "platform/user/window.h"

namespace KORVANE_FILE_NAMESPACE {

using axl_test::NullDisplayMgr;
using axl_test::TestContext;
using axl_test::Count;
using axl_test::PumpUntil;
using axl_test::RaisedEvent;
using korvane::testing::HttpResponse;
using korvane::testing::LoopbackHttpServer;

using RecordingHost = axl_test::RecordingHost<KcWebBrowserHost, KcWebBrowserObj>;

// Replaces just the host window, so the object under test runs its own code while the host notes
// the events raised. The event list is borrowed and has to outlive the browser.
class RecordingBrowser : public KcWebBrowserObj {
 public:
  RecordingBrowser(KcGraphicCanvas* canvas, std::vector<RaisedEvent>* events)
      : KcWebBrowserObj("Browser", canvas), m_events(events) {}
  KcControlHostWnd* CreateHostWnd() override { return new RecordingHost(this, m_events); }

 private:
  std::vector<RaisedEvent>* m_events;
};

// Keeps the errors of the contexts it makes; makes control windows at once.
class BrowserDisplayMgr : public NullDisplayMgr {
 public:
  // Passes errors on to the display manager's list. Contexts created during a navigation are out
  // of the test's reach, so their reports have to be gathered in a place that outlasts them.
  class Context : public TestContext {
   public:
    Context(KcGraphicCanvas* canvas, std::vector<std::string>* errors) : TestContext(canvas), m_errors(errors) {}
    void ReportError(const CString& message) override { m_errors->emplace_back(message); }

   private:
    std::vector<std::string>* m_errors;
  };

  // Creating the window within the request means that InitContext returns with a live host, which
  // Start asserts.
  bool RequestCreateWindow(KcCanvasCtrl* control) override { return control->CreateCanvasControl(); }
  KcAxlContext* CreateAxlContext(KcGraphicCanvas* canvas) override { return new Context(canvas, &errors); }
  KeWorldOrigin GetWorldOrigin() override { return origin; }
  void ShowStatusText(const CString& text) override { statusTexts.emplace_back(text); }

  // Tests change this between two addresses to move the same browser from a web world to a local
  // one.
  KeWorldOrigin origin = WebWorld;
  std::vector<std::string> errors;
  std::vector<std::string> statusTexts;
};

// Answers every message box with one button and counts the questions.
class Answer : public korvane::ModalResponder {
 public:
  explicit Answer(int button) : button(button) {}
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    texts.push_back(box.text);
    // The same button is returned however often the question comes, so a test has to check the
    // size of texts to notice a repeated question.
    return button;
  }
  int button;
  std::vector<std::string> texts;
};

class RecordingOpener : public korvane::ShellOpener {
 public:
  bool Open(const std::string& target, const std::string&) override {
    // The target is noted and success reported without starting a program, which lets a test prove
    // both that a launch was asked for and that none was.
    opened.push_back(target);
    return true;
  }
  std::vector<std::string> opened;
};



// Searches from the newest event back and gives null when the id was not raised. The result points
// into the vector, so it must be used before another event is appended, since growth may move the
// elements.
const RaisedEvent* Last(const std::vector<RaisedEvent>& events, LONG id) {
  for (auto it = events.rbegin(); it != events.rend(); ++it)
    if (it->id == id) return &*it;
  return nullptr;
}

// Dark pixels of the window's picture within the rectangle.
int DarkPixels(HWND window, const RECT& area) {
  HDC dc = ::GetDC(window);
  int dark = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      const COLORREF colour = ::GetPixel(dc, x, y);
      // The three channels are summed, with 765 for white. A grey of 66 gives 198 and counts as
      // dark, while 67 gives 201 and does not, so the soft edges of smoothed letters count only
      // where they are nearly black. The right and bottom edges of the area are excluded.
      if (GetRValue(colour) + GetGValue(colour) + GetBValue(colour) < 200) ++dark;
    }
  ::ReleaseDC(window, dc);
  return dark;
}

TEST(WebBrowserObject, PropertiesEventsAndTheFactory) {
  auto* browser = new KcWebBrowserObj("Browser", nullptr);
  CString address;
  browser->GetAddress(address);
  EXPECT_EQ(address, "about:blank");
  EXPECT_EQ(browser->GetBorderType(), KcControlObj::TabbedBorder);
  EXPECT_EQ(browser->GetExWindowStyle(), 0x1u) << "the tabbed border without the client edge";

  TestContext ctx;
  KcFieldVariant value;
  value.SetString("NULL");
  // The text goes through the same call a world's property value takes. The exact text "NULL"
  // clears the address, and the lower case spelling below is kept as an ordinary address.
  EXPECT_TRUE(browser->SetPropertyEx(&ctx, "Address", KcWebBrowserObj::AddressDispId, value));
  browser->GetAddress(address);
  EXPECT_EQ(address, "");
  value.SetString("null");
  EXPECT_TRUE(browser->SetPropertyEx(&ctx, "Address", KcWebBrowserObj::AddressDispId, value));
  browser->GetAddress(address);
  EXPECT_EQ(address, "null") << "only the exact text empties the address";
  EXPECT_FALSE(browser->SetPropertyEx(&ctx, "Font", KcWebBrowserObj::FontDispId, value));
  value.SetString("7");
  EXPECT_FALSE(browser->SetPropertyEx(&ctx, "BorderType", KcWebBrowserObj::BorderTypeDispId, value));
  EXPECT_FALSE(browser->SetPropertyEx(&ctx, "Colour", 9, value));
  // The unsupported Font, the border type "7" and the unknown property Colour report one error
  // each, and the two address settings before them add none.
  EXPECT_EQ(ctx.errors.size(), 3u);

  CDWordArray ids;
  ASSERT_TRUE(KcWebBrowserObj::ClassObjectGetEventDispIds(ids));
  const std::vector<DWORD> expected = {106, 104, 102, 250, 105, 259, 252, 251, 258,
                                       256, 253, 257, 260, 255, 254, 108, 112, 113};
  // This has to be an ASSERT, because the loop below indexes ids by the expected count. The loop
  // also fixes the order of the ids, not just their presence.
  ASSERT_EQ(static_cast<size_t>(ids.GetSize()), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(ids[static_cast<INT_PTR>(i)], expected[i]);
  CString name;
  ASSERT_TRUE(KcWebBrowserObj::ClassObjectGetEventName(105, name));
  EXPECT_EQ(name, "CommandStateChange");
  EXPECT_FALSE(KcWebBrowserObj::ClassObjectGetEventName(999, name));
  KcVariableDLP params;
  ASSERT_TRUE(KcWebBrowserObj::ClassObjectGetEventParams(108, &params));
  ASSERT_EQ(params.GetCount(), 2);
  EXPECT_EQ(params.GetTail()->GetName(), "ProgressMax");

  KcPropertyInfoDLP rows;
  KcBuiltInCtrlFactory factory(WebBrowserObj);
  EXPECT_TRUE(factory.GetPropertySet(&rows));
  EXPECT_EQ(rows.GetCount(), 8) << "seven rows and the font group";
  KcControlObj* made = factory.CreateControl("Made", nullptr);
  EXPECT_NE(dynamic_cast<KcWebBrowserObj*>(made), nullptr);
  // The factory's result carries a reference the test must drop. The null check keeps a failed
  // creation a plain test failure instead of a crash.
  if (made != nullptr) made->Release();
  browser->Release();
}

TEST(WebPage, TitleTextAndLinksAreReadLeniently) {
  using korvane::browser::ReadWebPage;
  // The input mixes quoted, single-quoted and bare attributes, an entity in the title, a link
  // inside a script and a last anchor that is not closed. The link in the script must yield
  // neither text nor an entry in links.
  const korvane::browser::WebPage page = ReadWebPage(
      "<html><head><title> Orders &amp; Stock </title><script>var x = '<a href=x>';</script></head>"
      "<body><p>Two&nbsp;lines</p><a href=\"/next.html\" target=_blank>Next</a>"
      "<br><a href='javascript:alert(1)'>bad</a><a href=rel/page.html>",
      "http://127.0.0.1:8080/dir/index.html?q=1");
  EXPECT_EQ(page.title, "Orders & Stock");
  // The words of the refused javascript link stay in the text although its address is dropped. The
  // title is kept apart, and the paragraph, anchor and break leave single blanks between the
  // words.
  EXPECT_EQ(page.text, "Two lines Next bad");
  ASSERT_EQ(page.links.size(), 2u) << "a javascript: link is not kept";
  // An address with a leading slash replaces the whole path of the page. The relative one below
  // replaces only what follows the last slash, so /dir/index.html?q=1 with rel/page.html gives
  // /dir/rel/page.html and the query is gone.
  EXPECT_EQ(page.links[0].address, "http://127.0.0.1:8080/next.html");
  EXPECT_TRUE(page.links[0].newWindow);
  EXPECT_EQ(page.links[1].address, "http://127.0.0.1:8080/dir/rel/page.html");
  // Cut and garbage input.
  for (const char* damaged : {"<title>cut", "<html><a href=", "<", "<html><", "\x01\x02\x03<html>"})
    EXPECT_NO_FATAL_FAILURE(ReadWebPage(damaged, "http://h/"));
  // The length is passed explicitly because the first byte is zero; built from the pointer alone,
  // the string would be empty and the test would check nothing.
  EXPECT_EQ(ReadWebPage(std::string("\x00\x01\x02", 3), "http://h/").text, "") << "binary bytes show nothing";
}

class WebBrowserOnCanvas : public ::testing::Test {
 protected:
  WebBrowserOnCanvas() : m_window(420, 300) {
    // COM and the control container are set up before a canvas or control exists, and the
    // destructor undoes them in reverse once the browser and the context are gone.
    CoInitialize(nullptr);
    AfxEnableControlContainer(&m_manager);
    m_canvas = new KcStdCanvas(m_window.wnd(), 0);
    m_window.Show(m_canvas);
    // The window holds the canvas from here on, so m_canvas is a borrowed pointer that stays good
    // while m_window shows it.
    m_canvas->Release();
    // The ranges match the 420 by 300 pixel window one to one. The vertical one runs from -300 to
    // 0, which is why places further down the window have negative y values.
    const KcWRange horizontal(0, 420), vertical(-300, 0);
    m_canvas->reset(&horizontal, &vertical);
    m_ctx = std::make_unique<TestContext>(m_canvas);
    m_ctx->SetDisplayMgr(&m_display);
    HttpResponse page;
    page.contentType = "text/html";
    page.body =
        "<html><title>Quarterly Orders</title><body>Orders by region.<a href=\"/other.html\">Other page</a>"
        "</body></html>";
    m_server.Serve("/page.html", page);
    page.body = "<html><title>Other</title></html>";
    m_server.Serve("/other.html", page);
  }
  ~WebBrowserOnCanvas() override {
    // A test stopped early by an ASSERT still arrives here with a live browser, so it is destroyed
    // before the context and the container it uses.
    if (m_browser != nullptr) DestroyBrowser();
    m_ctx.reset();
    AfxEnableControlContainer(nullptr);
    CoUninitialize();
  }

  // The browser at (10, 10)..(410, 290) pixels of the canvas (by default the
  // window's own), showing the address.
  void Start(const CString& address, KcGraphicCanvas* canvas = nullptr, KcAxlContext* ctx = nullptr) {
    // The browser has to exist before SetAddress, which works on m_browser, and the address has to
    // be set before InitContext so that the first page loaded is the wanted one.
    m_browser = new RecordingBrowser(canvas != nullptr ? canvas : m_canvas, &m_events);
    SetAddress(address, ctx);
    // An ASSERT in this helper leaves only the helper. The calling test runs on, and its next wait
    // for a document is what then fails.
    ASSERT_TRUE(m_browser->InitContext(ctx != nullptr ? ctx : m_ctx.get()));
    ASSERT_TRUE(m_browser->GetControlHostWnd()->IsLive());
  }
  void SetAddress(const CString& address, KcAxlContext* ctx = nullptr) {
    if (ctx == nullptr) ctx = m_ctx.get();
    // The settings are made as one batch, and OnPropertiesComplete closes it. Results of
    // SetPropertyEx are ignored on purpose, since some tests pass addresses that are to be refused
    // and look at the reported errors instead.
    m_browser->OnPropertiesBegin(ctx);
    KcFieldVariant value;
    value.SetString(address);
    m_browser->SetPropertyEx(ctx, "Address", KcWebBrowserObj::AddressDispId, value);
    value.SetPoint(m_location);
    m_browser->SetPropertyEx(ctx, "Location", KcWebBrowserObj::LocationDispId, value);
    // Sizes are in inches at 96 pixels each. With the centre at 210 pixels, a width of 400 spans
    // 210 - 200 = 10 to 210 + 200 = 410, and a height of 280 around 150 spans 10 to 290.
    value.SetFloat(400.0 / 96);
    m_browser->SetPropertyEx(ctx, "Width", KcWebBrowserObj::WidthDispId, value);
    value.SetFloat(280.0 / 96);
    m_browser->SetPropertyEx(ctx, "Height", KcWebBrowserObj::HeightDispId, value);
    m_browser->OnPropertiesComplete(ctx);
  }
  void DestroyBrowser() {
    // The window side is taken down while the object is still referenced. Clearing the pointer
    // afterwards keeps the fixture's destructor from doing this a second time.
    m_browser->DestroyControlSite();
    m_browser->Release();
    m_browser = nullptr;
  }
  HWND ComponentWindow() const { return m_browser->GetControlWnd()->GetSafeHwnd(); }
  // The cast relies on CreateHostWnd of RecordingBrowser, which makes a RecordingHost built on
  // KcWebBrowserHost.
  KcWebBrowserHost* Host() const { return static_cast<KcWebBrowserHost*>(m_browser->GetControlHostWnd()); }
  bool WaitForDocument(int count) {
    // The count is the total since the test began, because m_events is not cleared between
    // navigations. A caller waiting for a second page passes 2, not 1.
    return PumpUntil([&] { return Count(m_events, korvane::browser::kEventDocumentComplete) >= count; });
  }

  gpk_test::CanvasHostWindow m_window;
  KcOccManager m_manager;
  KcStdCanvas* m_canvas = nullptr;
  BrowserDisplayMgr m_display;
  std::unique_ptr<TestContext> m_ctx;
  LoopbackHttpServer m_server;
  RecordingBrowser* m_browser = nullptr;
  // The browser's centre, in inches.
  KcWPoint m_location{210.0 / 96, -150.0 / 96};
  std::vector<RaisedEvent> m_events;
};

TEST_F(WebBrowserOnCanvas, APageFromTheServerShowsItsTitleAndRaisesEachEventOnce) {
  using namespace korvane::browser;
  const CString url = m_server.Url("/page.html").c_str();
  Start(url);
  ASSERT_TRUE(WaitForDocument(1));
  // One request and one event of each kind show that setting the address and then creating the
  // window did not start two navigations.
  EXPECT_EQ(m_server.RequestCount("/page.html"), 1);
  EXPECT_EQ(Count(m_events, kEventBeforeNavigate2), 1);
  EXPECT_EQ(Count(m_events, kEventDownloadBegin), 1);
  EXPECT_EQ(Count(m_events, kEventDownloadComplete), 1);
  ASSERT_NE(Last(m_events, kEventTitleChange), nullptr);
  EXPECT_EQ(Last(m_events, kEventTitleChange)->params, std::vector<std::string>{"Text=Quarterly Orders"});
  EXPECT_EQ(Last(m_events, kEventDocumentComplete)->params, std::vector<std::string>{"URL=" + std::string(url)});
  EXPECT_EQ(Last(m_events, kEventStatusTextChange)->params, std::vector<std::string>{"Text=Done"});
  EXPECT_EQ(Host()->GetBrowser()->GetLocationURL(), url);

  // The card: the title in bold under the address bar, the status at the
  // bottom.
  const HWND component = ComponentWindow();
  ::RedrawWindow(component, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  // The rectangle holds 194 by 20 pixels, 3880 in all, so more than 40 dark ones call for real
  // lettering but leave room for differences between fonts.
  EXPECT_GT(DarkPixels(component, RECT{6, 30, 200, 50}), 40) << "the title";
  const std::string picture = std::string(KORVANE_BINARY_DIR) + "/axl_web_browser.png";
  EXPECT_TRUE(korvane::SaveWindowAsPng(m_window.wnd()->GetSafeHwnd(), picture.c_str()));

  // The same address again navigates nothing; the same status text raises
  // nothing; an empty one raises the event but is not shown.
  const size_t before = m_events.size();
  SetAddress(url);
  PumpUntil([] { return true; });
  EXPECT_EQ(m_events.size(), before);
  EXPECT_EQ(m_server.RequestCount("/page.html"), 1);
  Host()->OnStatusTextChange("Done");
  EXPECT_EQ(m_events.size(), before);
  // The number of texts shown is taken separately from the number of events, because an empty
  // status text must raise the second and leave the first as it was.
  const size_t shown = m_display.statusTexts.size();
  Host()->OnStatusTextChange("");
  EXPECT_EQ(m_events.size(), before + 1);
  EXPECT_EQ(m_display.statusTexts.size(), shown);

  // A click on the page's link navigates there.
  RECT client{};
  ::GetClientRect(component, &client);
  // The link is found from the bottom edge, 34 pixels up, so the point follows the height of the
  // client area. In a client 280 pixels high, y would be 246.
  const int linkY = client.bottom - 20 - 6 - 8;
  ::SendMessageA(component, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, linkY));
  ASSERT_TRUE(WaitForDocument(2));
  EXPECT_EQ(m_server.RequestCount("/other.html"), 1);
  EXPECT_EQ(Last(m_events, kEventTitleChange)->params, std::vector<std::string>{"Text=Other"});
}

TEST_F(WebBrowserOnCanvas, OpenInBrowserAsksOnceAndNoLaunchesNothing) {
  Start(m_server.Url("/page.html").c_str());
  ASSERT_TRUE(WaitForDocument(1));
  RecordingOpener opener;
  korvane::ShellOpener* previous = korvane::SetShellOpener(&opener);
  RECT client{};
  ::GetClientRect(ComponentWindow(), &client);
  // The button is found from the right edge, 30 pixels in and 12 down, so the point follows the
  // width of the client area.
  const LPARAM button = MAKELPARAM(client.right - 30, 12);
  {
    Answer no(IDNO);
    korvane::ScopedModalResponder scope(no);
    ::SendMessageA(ComponentWindow(), WM_LBUTTONDOWN, MK_LBUTTON, button);
    ASSERT_EQ(no.texts.size(), 1u);
    // The question has to name the page, so that the user can tell what is about to be opened.
    EXPECT_NE(no.texts[0].find("/page.html"), std::string::npos);
  }
  EXPECT_TRUE(opener.opened.empty());
  {
    Answer yes(IDYES);
    korvane::ScopedModalResponder scope(yes);
    ::SendMessageA(ComponentWindow(), WM_LBUTTONDOWN, MK_LBUTTON, button);
    // A second press asks again, so the earlier No was not remembered. The responder is new, which
    // is why the count is 1 and not 2.
    EXPECT_EQ(yes.texts.size(), 1u);
  }
  EXPECT_EQ(opener.opened, std::vector<std::string>{m_server.Url("/page.html")});
  // The opener is a local of this test, so the former one must be back in place before it goes out
  // of scope.
  korvane::SetShellOpener(previous);
}

TEST_F(WebBrowserOnCanvas, AddressesPassTheWorldPathGate) {
  using namespace korvane::browser;
  // This must be a writable array, since mkdtemp puts the folder's real name over the X
  // characters. The file names below can therefore be built only after that call.
  char folder[] = "/tmp/korvane-browser-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string page = std::string(folder) + "/page.html", empty = std::string(folder) + "/empty.html";
  FILE* file = std::fopen(page.c_str(), "w");
  std::fputs("<html><title>Local page</title></html>", file);
  std::fclose(file);
  // Opening for writing and closing at once leaves a file of zero length, the case the warning
  // further down needs.
  std::fclose(std::fopen(empty.c_str(), "w"));

  // A world from the web opens no file: refused with 12030, nothing read.
  Start(("file://localhost" + page).c_str());
  PumpUntil([] { return true; });
  // The gate comes ahead of the event, so a refused address does not even announce a navigation.
  EXPECT_EQ(Count(m_events, kEventBeforeNavigate2), 0);
  ASSERT_EQ(m_display.errors.size(), 1u) << ::testing::PrintToString(m_display.errors);
  EXPECT_NE(m_display.errors[0].find("Failed to load"), std::string::npos);
  for (const char* refused : {"/dev/zero", "file://localhost/etc/passwd", "ftp://127.0.0.1/x"}) {
    SetAddress(refused);
    PumpUntil([] { return true; });
  }
  EXPECT_EQ(Count(m_events, kEventBeforeNavigate2), 0);
  // One error from Start and one for each of the three addresses in the loop make four: a device,
  // a file given by address and an ftp address are refused alike.
  EXPECT_EQ(m_display.errors.size(), 4u);
  EXPECT_TRUE(m_ctx->warnings.empty()) << "the empty-file check is a local world's";

  // A local world opens a regular file; an empty one warns and shows the
  // start page.
  m_display.origin = LocalFileWorld;
  SetAddress(page.c_str());
  ASSERT_TRUE(WaitForDocument(1));
  EXPECT_EQ(Last(m_events, kEventTitleChange)->params, std::vector<std::string>{"Text=Local page"});
  SetAddress(empty.c_str());
  // The warning is expected without waiting, so the check for an empty file has to run while the
  // properties are being set. It lands in m_ctx, the context handed to SetAddress, and not in the
  // display manager's list.
  ASSERT_EQ(m_ctx->warnings.size(), 1u);
  EXPECT_NE(m_ctx->warnings[0].find("is empty"), std::string::npos);
  CString address;
  m_browser->GetAddress(address);
  EXPECT_EQ(address, "about:blank");
  // Document counts run through the whole test: the local page was 1, the start page shown in
  // place of the empty file is 2, and the served page below will be 3.
  ASSERT_TRUE(WaitForDocument(2));

  // With its navigation flag cleared (a wormhole took the click), a click on
  // a link starts nothing.
  m_display.origin = WebWorld;
  SetAddress(m_server.Url("/page.html").c_str());
  ASSERT_TRUE(WaitForDocument(3));
  // The flag is good for a single click. The click below uses it up without a request for
  // /other.html, and the flag then reads true again.
  Host()->SetNavigationAllowed(false);
  RECT client{};
  ::GetClientRect(ComponentWindow(), &client);
  ::SendMessageA(ComponentWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, client.bottom - 20 - 6 - 8));
  PumpUntil([] { return true; });
  EXPECT_EQ(m_server.RequestCount("/other.html"), 0);
  EXPECT_TRUE(Host()->IsNavigationAllowed()) << "one click only";

  // The files go first, because rmdir removes only an empty folder.
  std::remove(page.c_str());
  std::remove(empty.c_str());
  ::rmdir(folder);
}

// Presses (and double clicks) seen by each canvas.
std::map<KcGraphicCanvas*, int> g_presses;

int CountPress(KeMouseEvent event, KeMouseButton, const KcSPoint&, KcGraphicCanvas* canvas) {
  // Double clicks are counted too, because cases that follow one another quickly at nearly the
  // same point may have their press delivered as one. The count is kept per canvas and starts at
  // zero on first use.
  if (event == MouseDown || event == MouseDblClick) ++g_presses[canvas];
  return 0;
}

TEST_F(WebBrowserOnCanvas, InsideAWormholeALinkNavigatesOnlyWhenTheInnerSceneTakesTheClick) {
  // The last three fields are what one click should produce: presses seen by the outer canvas,
  // presses seen by the inner one, and requests for the linked page.
  struct Case {
    const char* what;
    bool passThrough;
    bool innerGlyphEvents;
    int outerPresses;
    int innerPresses;
    int requests;
  };
  // In each row exactly one of the three numbers is 1, so a click has one taker. In the last row
  // neither canvas sees a press, and the request to the server is the proof that the browser got
  // it.
  for (const Case& c : {Case{"pass-through off: the wormhole's hook takes the click", false, true, 1, 0, 0},
                        Case{"pass-through on, the inner scene taking no events: the wormhole takes it", true,
                             false, 0, 1, 0},
                        Case{"pass-through on to an inner scene taking events: the browser's", true, true, 0, 0,
                             1}}) {
    SCOPED_TRACE(c.what);
    auto* wormhole = new KcWormholeObj("Hole", m_canvas, "Inner", nullptr);
    wormhole->OnPropertiesBegin(m_ctx.get());
    // Centred at 210 by -150 pixels and 420 by 300 in size, the wormhole covers the whole window,
    // so the browser inside it is reached only through the wormhole.
    wormhole->SetLocation(KcWPoint(210.0 / 96, -150.0 / 96));
    wormhole->SetWidth(420.0 / 96);
    wormhole->SetHeight(300.0 / 96);
    KcFieldVariant passThrough;
    passThrough.SetBoolean(c.passThrough);
    ASSERT_TRUE(wormhole->SetPropertyEx(m_ctx.get(), "Hole", KcWormholeObj::PassThroughEventsDispId, passThrough));
    wormhole->OnPropertiesComplete(m_ctx.get());
    ASSERT_TRUE(wormhole->InitContext(m_ctx.get()));
    KcWormholeWnd* window = wormhole->GetWormholeWnd();
    // The inner canvas is taken from this window, so the window must be live before the lines
    // below use it.
    ASSERT_TRUE(window->IsLive());
    window->GetCanvas()->SetEnableGlyphEvents(c.innerGlyphEvents);
    TestContext inner(window->GetCanvas());
    // The browser is started with this second context, so it needs the same display manager to get
    // its window made at once and its origin answered.
    inner.SetDisplayMgr(&m_display);
    m_location = KcWPoint(0, 0);  // the middle of the inner scene, the wormhole's centre
    // Events pile up over the three rows, so the wait is for one more document than were complete
    // before this row. The request count below is taken as a base for the same reason.
    const size_t documents = static_cast<size_t>(Count(m_events, korvane::browser::kEventDocumentComplete));
    Start(m_server.Url("/page.html").c_str(), window->GetCanvas(), &inner);
    ASSERT_TRUE(WaitForDocument(static_cast<int>(documents) + 1));
    const int requests = m_server.RequestCount("/other.html");
    // The map is global and keyed by canvas address. Clearing it drops the counts of the row
    // before, along with the entry for an inner canvas that has since been released.
    g_presses.clear();
    m_canvas->SetMouseEventCB(CountPress);
    window->GetCanvas()->SetMouseEventCB(CountPress);

    RECT client{};
    ::GetClientRect(ComponentWindow(), &client);
    // The click is given in screen coordinates, so the point is converted from the component's
    // client area before use.
    POINT link{20, client.bottom - 20 - 6 - 8};
    ::ClientToScreen(ComponentWindow(), &link);
    CRect hole;
    window->GetWindowRect(&hole);
    ASSERT_TRUE(hole.PtInRect(link)) << "the link shows inside the wormhole";
    // Other tests send the button message straight to the component. Here the click is made at a
    // screen point, because which window ends up with it is the very thing being tested.
    korvane::synthetic::Click(link);
    if (c.requests > 0) {
      ASSERT_TRUE(WaitForDocument(static_cast<int>(documents) + 2));
    } else {
      PumpUntil([] { return true; });
      // Where no request is expected there is no event to wait for, so the waiting messages are
      // dispatched to give an unwanted navigation the chance to show before the counts are
      // compared.
      korvane::DispatchPendingMessages();
    }
    EXPECT_EQ(m_server.RequestCount("/other.html") - requests, c.requests);
    EXPECT_EQ(g_presses[m_canvas], c.outerPresses);
    EXPECT_EQ(g_presses[window->GetCanvas()], c.innerPresses);
    EXPECT_TRUE(Host()->IsNavigationAllowed()) << "a refused click leaves the next one free";
    m_canvas->SetMouseEventCB(nullptr);
    // The browser sits on the wormhole's canvas, so it has to go before the wormhole does.
    // DestroyBrowser also clears m_browser, which lets the next row call Start again.
    DestroyBrowser();
    wormhole->DestroyControlSite();
    wormhole->Release();
  }
}

}  // namespace KORVANE_FILE_NAMESPACE
