// Control factories and the control object base: the kinds' table, the
// factory records, one counted data binding, starting a control in a
// context and raising its host window, and an execution object destroying
// the controls below it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "axl/controls/control_factory.h"
#include "axl/controls/control_host_wnd.h"
#include "axl/tests/refused_read.h"
#include "axl/controls/control_obj.h"
#include "axl/tests/test_context.h"
#include "axl/tests/test_controls.h"
#include "axl/world/data_bind_obj.h"
#include "axl/world/scene_obj.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/tests/archive_bytes.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "platform/user/input.h"

namespace KORVANE_FILE_NAMESPACE {

using axl_test::NullDisplayMgr;
using axl_test::TestContext;
using gpk_test::Bytes;
using gpk_test::Load;
using gpk_test::Store;

TEST(ControlFactories, TheKindsTableAnswersPerType) {
  struct Case {
    int type;
    const char* name;
    const char* token;
    // Dispatch ids of the kind's properties. A -1 means that there is no id, so callers must test
    // for it before they use the value.
    LONG location, width, height, font, align;
  };
  const Case cases[] = {
      {TextBoxObj, "TextBoxObj", "TextBox", 1, 2, 3, 12, 6},
      {ListBoxObj, "ListBoxObj", "List", 0, 1, 2, 10, -1},
      {HorzSliderObj, "HorzSliderObj", "HorzSlider", 10, 11, 12, -1, -1},
      {AnimatedGIFObj, "AnimatedGIFObj", "AnimatedGIF", 3, 6, 7, -1, -1},
      {Radar3DObj, "Radar3DObj", "Radar", 1, 2, 3, -1, -1},
  };
  for (const Case& c : cases) {
    // Here the factory is a local and is never released. The record test makes one with new and
    // must give up its reference with Release.
    KcBuiltInCtrlFactory factory(static_cast<KeControlType>(c.type));
    EXPECT_EQ(factory.szGetControlType(), c.name);
    CString token;
    ASSERT_TRUE(factory.GetDefaultToken(token));
    EXPECT_EQ(token, c.token);
    EXPECT_EQ(factory.GetLocationPropId(), c.location);
    EXPECT_EQ(factory.GetWidthPropId(), c.width);
    EXPECT_EQ(factory.GetHeightPropId(), c.height);
    EXPECT_EQ(factory.GetFontPropId(), c.font);
    EXPECT_EQ(factory.GetAlignPropId(), c.align);
  }
  // A number outside the table still makes a factory, and each question then fails in its own way:
  // an error text for the name, -1 for an id, false for the token and the events, null for the
  // control.
  KcBuiltInCtrlFactory unknown(static_cast<KeControlType>(35));
  EXPECT_EQ(unknown.szGetControlType(), "!!! error !!! invalid KeControlType value");
  EXPECT_EQ(unknown.GetLocationPropId(), -1);
  CString token;
  EXPECT_FALSE(unknown.GetDefaultToken(token));
  EXPECT_EQ(unknown.CreateControl("x", nullptr), nullptr);
  CDWordArray events;
  EXPECT_FALSE(unknown.GetEventDispIds(events));

  CString description, file;
  EXPECT_TRUE(KcBuiltInCtrlFactory(Torus3DObj).GetComponentInfo(description, file));
  EXPECT_EQ(file, "3DChartM.ocx");
  // A kind without a component file answers false, so the strings mean something only after a
  // true.
  EXPECT_FALSE(KcBuiltInCtrlFactory(ButtonObj).GetComponentInfo(description, file));
}

TEST(ControlFactoryRecords, BytesAndDamage) {
  auto* button = new KcBuiltInCtrlFactory(ButtonObj);
  // The cast picks the operator for the base class pointer, the same type that the reading side
  // uses.
  EXPECT_EQ(Store([&](CArchive& ar) { ar << static_cast<const KcControlFactory*>(button); }),
            (Bytes{0x01, 0x00, 0x00, 0x01, 0x06, 0x00, 0x00, 0x00}));
  // Null has a short record of its own, two bytes FF FF, so a missing factory can be stored and
  // comes back as a null pointer.
  EXPECT_EQ(Store([&](CArchive& ar) { ar << static_cast<const KcControlFactory*>(nullptr); }),
            (Bytes{0xFF, 0xFF}));
  button->Release();

  KcControlFactory* read = nullptr;
  Load(Bytes{0x01, 0x00, 0x00, 0x01, 0x06, 0x00, 0x00, 0x00}, [&](CArchive& ar) { ar >> read; });
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetControlType(), ButtonObj);
  // The clone carries a reference of its own and is released separately from the factory it came
  // from.
  KcControlFactory* copy = read->Clone();
  EXPECT_EQ(copy->GetControlType(), ButtonObj);
  copy->Release();
  read->Release();
  // The pointer still holds the released factory at this point, so the null that follows shows
  // that the read overwrites it.
  Load(Bytes{0xFF, 0xFF}, [&](CArchive& ar) { ar >> read; });
  EXPECT_EQ(read, nullptr);

  // Compared with the good record: two wrong values in the first byte, a third byte of 1 where 0
  // belongs, and a record that ends after five of its eight bytes. Each must be refused.
  for (const Bytes& damaged : {Bytes{0x00, 0x00}, Bytes{0x02, 0x00}, Bytes{0x01, 0x00, 0x01, 0x01, 0, 0, 0, 0},
                               Bytes{0x01, 0x00, 0x00, 0x01, 0x06}}) {
    EXPECT_TRUE(axl_test::IsRefused(damaged, [&](CArchive& ar) { ar >> read; }));
  }
}

// A display manager that makes the window of a control at once.
class WindowingDisplayMgr : public NullDisplayMgr {
 public:
  // The request is counted before the window is made, so one whose window fails counts as well.
  bool RequestCreateWindow(KcCanvasCtrl* control) override {
    ++requests;
    return control->CreateCanvasControl();
  }
  void CancelCreateWindow(KcCanvasCtrl*) override { ++cancels; }
  int requests = 0;
  int cancels = 0;
};

class PlainControl : public axl_test::TestControl {
 public:
  // The box is set at construction, so the control has its place before InitContext asks for the
  // window.
  PlainControl(const CString& name, KcGraphicCanvas* canvas, const KcWBox& box) : TestControl(name, canvas) {
    PlaceAt(box);
  }
};

TEST(ControlObjects, StartInAContextAndRaiseTheirWindow) {
  gpk_test::CanvasHostWindow host(300, 200);
  auto* canvas = new KcStdCanvas(host.wnd(), 0);
  host.Show(canvas);
  canvas->Release();
  const KcWRange horizontal(0, 300), vertical(-200, 0);
  canvas->reset(&horizontal, &vertical);

  WindowingDisplayMgr display;
  TestContext ctx(canvas);
  // Must run before SetDisplayMgr below: without a display manager nobody can make the window, and
  // the start fails.
  EXPECT_FALSE(PlainControl("none", canvas, KcWBox(0, -50, 50, 0)).InitContext(&ctx));  // no display manager
  ctx.SetDisplayMgr(&display);

  // The boxes overlap on purpose, in the pixels 50 to 110 across and 40 to 60 down, so the order
  // of the windows matters.
  auto* first = new PlainControl("First", canvas, KcWBox(10, -60, 110, -10));
  auto* second = new PlainControl("Second", canvas, KcWBox(50, -90, 150, -40));
  ASSERT_TRUE(first->InitContext(&ctx));
  ASSERT_TRUE(second->InitContext(&ctx));
  ASSERT_TRUE(first->GetControlHostWnd()->IsLive());
  EXPECT_EQ(display.requests, 2);
  EXPECT_TRUE(first->UpdateContext(&ctx));  // the window lives: no new request
  EXPECT_EQ(display.requests, 2);
  CRect placed;
  first->GetControlHostWnd()->GetWindowRect(&placed);
  host.wnd()->ScreenToClient(&placed);
  // World top -10 becomes pixel row 10 and world bottom -60 becomes row 60; the x values stay as
  // they are.
  EXPECT_EQ(placed, CRect(10, 10, 110, 60));

  // Raising the topmost child changes nothing; raising the other puts it
  // directly behind the topmost one.
  const HWND top = host.wnd()->GetTopWindow()->GetSafeHwnd();
  // The test asks which window is on top and does not assume an order from the creation.
  PlainControl* upper = top == first->GetControlHostWnd()->GetSafeHwnd() ? first : second;
  PlainControl* lower = upper == first ? second : first;
  EXPECT_TRUE(upper->BringToTop());
  EXPECT_TRUE(lower->BringToTop());
  EXPECT_EQ(host.wnd()->GetTopWindow()->GetSafeHwnd(), top);
  // The raised control stops right behind the topmost one, so BringToTop answers true even where
  // it does not reach the very top.
  EXPECT_EQ(::GetWindow(top, GW_HWNDNEXT), lower->GetControlHostWnd()->GetSafeHwnd());

  // One counted binding.
  auto* binding = new KcDataBindObj("Price");
  KcDataBindObj* got = nullptr;
  EXPECT_FALSE(first->GetDataBinding(&got));
  EXPECT_TRUE(first->BindToData(binding));
  // The control took its own reference in BindToData, so the test gives up its own here and the
  // binding stays alive.
  binding->Release();
  ASSERT_TRUE(first->GetDataBinding(&got));
  EXPECT_EQ(got->GetName(), "Price");
  // A successful GetDataBinding hands out a reference that the caller must release. After a false
  // there is nothing to release.
  got->Release();
  EXPECT_TRUE(first->BindToData(nullptr));
  EXPECT_FALSE(first->GetDataBinding(&got));

  // The window goes with the site, but the control and its host object remain and can still be
  // asked.
  first->DestroyControlSite();
  EXPECT_FALSE(first->GetControlHostWnd()->IsLive());
  first->Release();
  second->Release();
}

TEST(ControlObjects, AnExecutionObjectDestroysTheControlsBelowIt) {
  gpk_test::CanvasHostWindow host(300, 200);
  auto* canvas = new KcStdCanvas(host.wnd(), 0);
  host.Show(canvas);
  canvas->Release();
  WindowingDisplayMgr display;
  TestContext ctx(canvas);
  // No world ranges are set in this test, since only whether the windows live is checked and not
  // where they stand.
  ctx.SetDisplayMgr(&display);
  auto* scene = new KcSceneObj("Scene", canvas);
  auto* below = new PlainControl("Below", canvas, KcWBox(10, -60, 110, -10));
  auto* other = new PlainControl("Other", canvas, KcWBox(50, -90, 150, -40));
  ASSERT_TRUE(below->InitContext(&ctx));
  ASSERT_TRUE(other->InitContext(&ctx));
  // The parent link alone decides what lies below the scene. The other control shares canvas and
  // context but has no parent, so its window must survive.
  below->SetParent(scene);
  scene->DestroyDescendentControls();
  EXPECT_FALSE(below->GetControlHostWnd()->IsLive());
  EXPECT_TRUE(other->GetControlHostWnd()->IsLive());
  // The scene does not reach this control, so its site has to be destroyed by hand.
  other->DestroyControlSite();
  // The link is cut before the control and the scene are released, so neither is left pointing at
  // the other.
  below->SetParent(nullptr);
  below->Release();
  other->Release();
  scene->Release();
}

// Host windows on a canvas window, each holding one control window; Tab
// moves the focus from control to control in the order the hosts were made,
// passing over hidden and disabled ones, and past the last (or on Escape)
// back to the canvas window.
TEST(ControlHostWnd, TabAndEscapeMoveTheFocusBetweenControls) {
  gpk_test::CanvasHostWindow canvasWindow(300, 200);
  static const ATOM registered = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &::DefWindowProcA;
    windowClass.lpszClassName = "KorvaneHostTestControl";
    return ::RegisterClassA(&windowClass);
  }();
  (void)registered;
  // Members go in reverse order, so the control window object is gone before the host that is its
  // parent.
  struct Host {
    axl_test::TestHostWnd host{nullptr};
    CWnd control;
  };
  std::vector<std::unique_ptr<Host>> hosts;
  for (int i = 0; i < 4; ++i) {
    auto host = std::make_unique<Host>();
    // Hosts stand 60 pixels apart, from 10 to 60, 70 to 120, 130 to 180 and 190 to 240, and do not
    // overlap.
    ASSERT_TRUE(host->host.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10 + 60 * i, 10, 60 + 60 * i, 40),
                                    canvasWindow.wnd(), 0));
    ASSERT_TRUE(host->control.CreateEx(0, "KorvaneHostTestControl", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 30),
                                       &host->host, 0));
    hosts.push_back(std::move(host));
  }
  // A stop drops out either because its host is hidden or because the control inside a visible
  // host is disabled.
  hosts[1]->host.ShowWindow(SW_HIDE);
  hosts[2]->control.EnableWindow(FALSE);

  TPtrList<KcControlHostWnd> stops;
  // Collects the hosts that Tab may stop at. Of the four only 0 and 3 remain, in the order they
  // were made, and the list names the hosts and not the controls inside.
  KcControlHostWnd::GetTabStopWindowList(canvasWindow.wnd(), &stops);
  ASSERT_EQ(stops.GetCount(), 2);
  EXPECT_EQ(stops.GetHead(), &hosts[0]->host);
  EXPECT_EQ(stops.GetTail(), &hosts[3]->host);

  auto focus = [] { return CWnd::GetFocus() != nullptr ? CWnd::GetFocus()->GetSafeHwnd() : nullptr; };
  EXPECT_TRUE(hosts[0]->host.FilterNavigationMessage(WM_KEYDOWN, VK_TAB, 0));
  // The focus goes to the control window inside the next host, not to the host itself.
  EXPECT_EQ(focus(), hosts[3]->control.GetSafeHwnd());
  EXPECT_TRUE(hosts[3]->host.FilterNavigationMessage(WM_KEYDOWN, VK_TAB, 0));
  EXPECT_EQ(focus(), canvasWindow.hwnd()) << "past the last";
  // The last Tab left the focus on the canvas window. It is put back into a control first, or the
  // check after Escape would hold without Escape doing anything.
  hosts[0]->control.SetFocus();
  EXPECT_TRUE(hosts[0]->host.FilterNavigationMessage(WM_KEYDOWN, VK_ESCAPE, 0));
  EXPECT_EQ(focus(), canvasWindow.hwnd());
  // False leaves the message to others. Ordinary keys are not taken, and neither is the release of
  // Tab, so one stroke moves the focus once.
  EXPECT_FALSE(hosts[0]->host.FilterNavigationMessage(WM_KEYDOWN, 'A', 0));
  EXPECT_FALSE(hosts[0]->host.FilterNavigationMessage(WM_KEYUP, VK_TAB, 0));
  // Destroying a host window takes its child window with it, so the controls need no call of their
  // own.
  for (auto& host : hosts) host->host.DestroyWindow();
}

}  // namespace
