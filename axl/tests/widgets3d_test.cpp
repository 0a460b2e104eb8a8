// The 3D text and clock objects on a canvas window: the text's Value before
// and after creation, with and without its look, its mouse events and its
// font; the clock's defaults against its overrides and its static time;
// their pictures on the screen and the studio's hidden text and clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "axl/charts3d/clock3d_obj.h"
#include "axl/charts3d/hidden_hosts.h"
#include "axl/charts3d/text3d_obj.h"
#include "axl/controls/control_factory.h"
#include "axl/tests/widgets3d_fixture.h"
#include "gpk/props/field_variant.h"
#include "platform/ole/font.h"
#include "platform/user/message_queue.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::kit3d::TestHooks;
using korvane::ole::ComPtr;

// The fixture's Place takes over the reference that new gives and releases the widget in Drop, so
// tests that place a widget never release it themselves. Tests that don't place one must.
class Widgets3D : public axl_test::Widget3DFixture {
 protected:
  // Valid only after Place, which makes the host and its control. The interface pointer is stored
  // through the smart pointer's address rather than by plain assignment; the factory test pairs
  // the same GetDispatch call with ReleaseDispatch, a duty left to ComPtr here.
  ComPtr<IDual3dText> TextControl(KcText3DObj* text) {
    ComPtr<IDual3dText> control;
    *&control = text->GetText3DHost()->GetDispatch();
    return control;
  }
  ComPtr<IDualClock> ClockControl(KcClock3DObj* clock) {
    ComPtr<IDualClock> control;
    *&control = clock->GetClock3DHost()->GetDispatch();
    return control;
  }
  // Folder for the pictures: the value of KORVANE_BINARY_DIR, or the current folder when the
  // variable is not set.
  static std::string Dir() {
    const char* binary = std::getenv("KORVANE_BINARY_DIR");
    return binary != nullptr ? binary : ".";
  }
};

TEST_F(Widgets3D, ATextValueSetBeforeCreationShowsAndTheLookEndsAtZoom150) {
  auto* text = new KcText3DObj("Text", m_canvas);
  // No control exists yet, so the object has to keep the value and hand it on when Place makes the
  // window.
  ASSERT_TRUE(text->SetValue(nullptr, KcSFString("Korvane")));
  Place(text);
  ComPtr<IDual3dText> control = TextControl(text);
  ASSERT_TRUE(control);
  EXPECT_EQ(control->GetText(), "Korvane");
  EXPECT_EQ(control->Get3DView()->GetZoom(), 150.0f) << "the second pass of the look";
  EXPECT_EQ(control->GetTextExtrusion(), 0.4f);
  // Exactly one event: setting the value and applying the look have sent the scene nothing else.
  EXPECT_EQ(m_scene->Ids(), std::vector<LONG>{KcText3DObj::Initialization});
  // Painting is driven by messages, so they are handled before the window is saved as a picture.
  korvane::DispatchPendingMessages();
  EXPECT_TRUE(korvane::SaveWindowAsPng(m_window.wnd()->GetSafeHwnd(), (Dir() + "/axl_text3d.png").c_str()));
}

TEST_F(Widgets3D, WithoutDefaultFormattingAndOverridesOnlyTheTextChanges) {
  auto* text = new KcText3DObj("Text", m_canvas);
  // Switched off before Place, so that creating the control does not apply the default look
  // either.
  text->SetDefaultFormatting(KcSFBool(false));
  Place(text);
  // Started after Place, so what creation writes to the control stays out of the transcript.
  TestHooks::StartTranscript();
  ASSERT_TRUE(text->SetValue(nullptr, KcSFString("Two")));
  // The whole transcript is compared: a single look property written along with the text would add
  // a line. Redraw goes off first and comes back on last, -1 being VARIANT_TRUE.
  EXPECT_EQ(TestHooks::StopTranscript(), "Redraw = 0\nText = \"Two\"\nRedraw = -1\n");
}

TEST_F(Widgets3D, ATenPointTextFontReachesTheKitAsTenThousandthsOfAPoint) {
  auto* text = new KcText3DObj("Text", m_canvas);
  text->SetOverrides(KcSFBool(true));
  Place(text);
  ASSERT_TRUE(text->SetValue(nullptr, KcSFString("Big")));
  ComPtr<IFont> font;
  ASSERT_EQ(font.QueryFrom(TextControl(text)->GetTextFont().Get(), IID_IFont), S_OK);
  CY size{};
  font->get_Size(&size);
  // A CY counts ten-thousandths, so 10 points are 10 * 10000 = 100000. The test sets no size; the
  // ten points are the object's own.
  EXPECT_EQ(size.int64, 100000);
}

TEST_F(Widgets3D, ALeftClickOnTheTextIsTextMouseClickAndOtherActionsTextMouse) {
  auto* text = new KcText3DObj("Text", m_canvas);
  text->SetOverrides(KcSFBool(true));
  text->SetMouseMode(KcSFEnum(4));
  text->SetElevation(KcSFFloat(20));
  Place(text);
  ASSERT_TRUE(text->SetValue(nullptr, KcSFString("MMMM")));
  const HWND window = text->GetText3DHost()->GetControlWnd()->GetSafeHwnd();
  korvane::DispatchPendingMessages();
  // The control's background is white, so the first other pixel belongs to a letter. Only the
  // middle half of the window is searched, and the mouse messages below need a point that hits the
  // text.
  const POINT at = FirstPixelNot(window, RGB(255, 255, 255));
  // Stops here when no letter was found, since the messages would otherwise go to (-1, -1).
  ASSERT_GE(at.x, 0) << "the letters show";
  const struct {
    UINT message;
    LONG id;
    const char* action;
  } kCases[] = {{WM_LBUTTONDOWN, KcText3DObj::TextMouseClick, "MouseAction=0"},
                {WM_RBUTTONDOWN, KcText3DObj::TextMouse, "MouseAction=2"},
                {WM_MOUSEMOVE, KcText3DObj::TextMouse, "MouseAction=4"}};
  for (const auto& c : kCases) {
    // Drops the events of creation and of the case before, so the list compared below holds what
    // this one message caused.
    m_scene->events.clear();
    ::SendMessageA(window, c.message, 0, MAKELPARAM(at.x, at.y));
    korvane::DispatchPendingMessages();
    // Both this check and the next must stop the test on failure, because events[0] and params[0]
    // are read after them.
    ASSERT_EQ(m_scene->Ids(), std::vector<LONG>{c.id}) << c.action;
    ASSERT_EQ(m_scene->events[0].params.size(), 13u);
    EXPECT_EQ(m_scene->events[0].params[0], c.action);
  }
}

TEST_F(Widgets3D, AClockWithoutOverridesIsAnalogWithFifteenPointNumeralsThoughItReadsDigital) {
  auto* clock = new KcClock3DObj("Clock", m_canvas);
  Place(clock);
  ComPtr<IDualClock> control = ClockControl(clock);
  ASSERT_TRUE(control);
  // The object still reads 0 while the control has 1: without Overrides the object's own mode is
  // kept but not passed on.
  EXPECT_EQ(clock->GetClockMode().GetValue(), 0) << "Digital";
  EXPECT_EQ(control->GetClockMode(), 1) << "analog";
  ComPtr<IFont> font;
  ASSERT_EQ(font.QueryFrom(control->GetAnalogClock()->GetHoursTextEx()->GetFont().Get(), IID_IFont), S_OK);
  CY size{};
  font->get_Size(&size);
  HDC screen = ::GetDC(nullptr);
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  // 720000 is 72 points per inch in ten-thousandths. Divided by the dots per inch and multiplied
  // by 20, it gives the point size of 20 pixels: at 96 dpi 7500 * 20 = 150000, which is 15 points;
  // at 120 dpi it would be 12.
  EXPECT_EQ(size.int64, static_cast<LONGLONG>(720000.0f / static_cast<float>(dpi) * 20));
  // The literal holds for a 96 dpi screen only; on others the formula above is the whole check.
  if (dpi == 96) {
    EXPECT_EQ(size.int64, 150000);
  }
  // Setting the mode while Overrides is off re-applies the defaults only.
  clock->SetClockMode(KcSFEnum(0));
  EXPECT_EQ(control->GetClockMode(), 1);
  korvane::DispatchPendingMessages();
  EXPECT_TRUE(korvane::SaveWindowAsPng(m_window.wnd()->GetSafeHwnd(), (Dir() + "/axl_clock3d.png").c_str()));
}

TEST_F(Widgets3D, OverridesWithDigitalEndDigitalAndABadStaticTimeIsReportedOnce) {
  auto* clock = new KcClock3DObj("Clock", m_canvas);
  clock->SetOverrides(KcSFBool(true));
  clock->SetShowStaticTime(KcSFBool(true));
  clock->SetStaticTime(KcSFString("not a time"));
  // Overrides and the bad time are set before the control exists, so they are applied while Place
  // creates it, and the report goes through the context that m_host made.
  Place(clock);
  ComPtr<IDualClock> control = ClockControl(clock);
  ASSERT_TRUE(control);
  EXPECT_EQ(control->GetClockMode(), 0) << "the defaults set analog, the overrides digital";
  EXPECT_EQ(control->GetShowStaticTime(), VARIANT_FALSE) << "the current time";
  // Stops on failure because errors[0] is read next.
  ASSERT_EQ(m_host.errors.size(), 1u);
  EXPECT_NE(m_host.errors[0].find("not a time"), std::string::npos);

  // Emptied so that the last line of the test counts only what the valid time reports.
  m_host.errors.clear();
  clock->SetStaticTime(KcSFString("10:08:30"));
  // With Overrides on, the mode does reach the control, unlike in the test before.
  clock->SetClockMode(KcSFEnum(1));
  EXPECT_EQ(control->GetClockMode(), 1);
  EXPECT_EQ(control->GetShowStaticTime(), VARIANT_TRUE);
  const double time = control->GetStaticTime();
  // The whole part of an automation date is the day and the fraction the time of day. 10:08:30 is
  // 36000 + 480 + 30 = 36510 seconds; one second of tolerance covers the rounding of the fraction.
  EXPECT_NEAR((time - static_cast<long long>(time)) * 86400.0, 10 * 3600 + 8 * 60 + 30, 1.0);
  EXPECT_TRUE(m_host.errors.empty());
}

TEST_F(Widgets3D, ARotationOfMinusThirtyIsStoredAsZeroWithAWarning) {
  // Never placed and without a canvas: properties can be set on a bare object, with the context
  // passed in by hand.
  auto* clock = new KcClock3DObj("Clock", nullptr);
  axl_test::TestContext ctx;
  KcFieldVariant value;
  value.SetFloat(-30);
  // Clipping still counts as success; only the message tells that the value was changed.
  EXPECT_TRUE(clock->SetPropertyEx(&ctx, "Clock", KcClock3DObj::RotationDispId, value));
  EXPECT_EQ(clock->GetRotation().GetValue(), 0.0);
  // The warning arrives through the error list, with its prefix; ctx.warnings stays empty, as
  // checked below.
  EXPECT_EQ(ctx.errors, std::vector<std::string>{"Warning: Clipping negative value for property 'Clock.Rotation' to 0"});
  for (const LONG hidden : {15L, 16L, 99L, 100L}) {
    KcFieldVariant flag;
    if (hidden == 15 || hidden == 16) flag.SetBoolean(true);
    else flag.SetString("x");
    EXPECT_TRUE(clock->SetPropertyEx(&ctx, "Clock", hidden, flag)) << hidden;
  }
  EXPECT_EQ(ctx.errors.size(), 1u) << "the hidden rows take their values silently";
  EXPECT_TRUE(ctx.warnings.empty());
  clock->Release();
}

// The class answers the events without an instance, as the instances do.
TEST_F(Widgets3D, TextAndClockNameTheirEventsAsClasses) {
  // One row for each class: its three static answers, a maker for an instance to compare with, and
  // the name of its mouse event, from which the click event's name is built.
  const struct {
    bool (*ids)(CDWordArray&);
    bool (*name)(LONG, CString&);
    bool (*params)(LONG, KcVariableDLP*);
    KcWidget3DObj* (*make)();
    const char* own;
  } kClasses[] = {
      {KcText3DObj::ClassObjectGetEventDispIds, KcText3DObj::ClassObjectGetEventName,
       KcText3DObj::ClassObjectGetEventParams, []() -> KcWidget3DObj* { return new KcText3DObj("t", nullptr); },
       "TextMouse"},
      {KcClock3DObj::ClassObjectGetEventDispIds, KcClock3DObj::ClassObjectGetEventName,
       KcClock3DObj::ClassObjectGetEventParams, []() -> KcWidget3DObj* { return new KcClock3DObj("c", nullptr); },
       "ClockMouse"},
  };
  for (const auto& c : kClasses) {
    SCOPED_TRACE(c.own);
    CDWordArray ids;
    ASSERT_TRUE(c.ids(ids));
    ASSERT_EQ(ids.GetSize(), 5);
    const LONG kIds[] = {-1, 50, 51, 52, 105};
    // The array holds unsigned values, so -1 comes back as 4294967295 until it is cast to LONG.
    for (int n = 0; n < 5; ++n) EXPECT_EQ(static_cast<LONG>(ids[n]), kIds[n]);
    CString name;
    ASSERT_TRUE(c.name(52, name));
    EXPECT_EQ(std::string(name), c.own);
    ASSERT_TRUE(c.name(105, name));
    EXPECT_EQ(std::string(name), std::string(c.own) + "Click");
    // Ids outside the list are refused rather than given an empty name; 53 below likewise has no
    // parameters.
    EXPECT_FALSE(c.name(-2, name));
    KcVariableDLP params;
    ASSERT_TRUE(c.params(51, &params));
    EXPECT_EQ(params.GetCount(), 14);
    EXPECT_EQ(std::string(params.GetHead()->GetName()), "ItemIndex");
    EXPECT_FALSE(c.params(53, &params));

    KcWidget3DObj* made = c.make();
    CDWordArray instanceIds;
    ASSERT_TRUE(made->GetEventDispIds(instanceIds));
    ASSERT_EQ(instanceIds.GetSize(), ids.GetSize());
    // The order counts as well as the contents: the instance must list the same ids in the same
    // places.
    for (int n = 0; n < ids.GetSize(); ++n) EXPECT_EQ(instanceIds[n], ids[n]);
    made->Release();
  }
}

TEST_F(Widgets3D, TheFactoryMakesTextAndClockAndTheStudioReachesThemHidden) {
  for (const KeControlType type : {Text3DObj, Clock3DObj}) {
    KcBuiltInCtrlFactory factory(type);
    KcControlObj* made = factory.CreateControl("W", nullptr);
    // Both types must come out as the common widget base, even with no canvas to live on.
    ASSERT_NE(dynamic_cast<KcWidget3DObj*>(made), nullptr) << type;
    made->Release();
    KcPropertyInfoDLP rows;
    EXPECT_TRUE(factory.GetPropertySet(&rows)) << type;
  }
  KcText3DHost* textHost = nullptr;
  ASSERT_TRUE(CreateDynamicText3D("t", &textHost));
  IDual3dText* text = textHost->GetDispatch();
  ASSERT_NE(text, nullptr);
  text->PutText("hidden");
  EXPECT_EQ(text->GetText(), "hidden");
  // The interface goes back to the host before the host itself is released.
  textHost->ReleaseDispatch(text);
  EXPECT_TRUE(ReleaseDynamicText3D(textHost));
  KcClock3DHost* clockHost = nullptr;
  ASSERT_TRUE(CreateDynamicClock3D("c", &clockHost));
  IDualClock* clock = clockHost->GetDispatch();
  ASSERT_NE(clock, nullptr);
  clock->PutClockMode(0);
  EXPECT_EQ(clock->GetClockMode(), 0);
  clockHost->ReleaseDispatch(clock);
  EXPECT_TRUE(ReleaseDynamicClock3D(clockHost));
  // A null host, or no place to put the new one, gives false instead of a crash.
  EXPECT_FALSE(ReleaseDynamicText3D(nullptr));
  EXPECT_FALSE(CreateDynamicClock3D("c", nullptr));
}

}  // namespace KORVANE_FILE_NAMESPACE
