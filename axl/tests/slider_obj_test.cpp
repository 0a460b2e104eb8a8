// The sliders on a canvas window: new ones, the repairs of a batch, the
// events of a drag, and a formula that keeps its value while the user
// moves the thumb.
#include <gtest/gtest.h>

#include "axl/controls/control_factory.h"
#include "axl/controls/form_control.h"
#include "axl/controls/slider_obj.h"
#include "axl/tests/form_controls_test.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/common_controls.h"

namespace KORVANE_FILE_NAMESPACE {

using axl_test::FormEvent;

// Helpers that make a slider on the test canvas, read its value as a property, and send the host
// window the messages a trackbar would send. The tests can therefore play a drag step by step
// without a mouse.
class Slider : public axl_test::FormControlTest {
 protected:
  template <class Kind>
  Kind* Make() {
    return Place<Kind>(20, -20, 200, 40, KcSliderObj::LocationDispId, KcSliderObj::WidthDispId,
                       KcSliderObj::HeightDispId);
  }
  static KcSliderHost* Host(KcSliderObj* slider) { return static_cast<KcSliderHost*>(slider->GetControlHostWnd()); }
  static int Value(KcSliderObj* slider) {
    KcFieldVariant value;
    // A failed read returns -1, which no test here expects, so the caller's comparison fails as
    // well as the expectation below.
    int number = -1;
    EXPECT_TRUE(slider->GetProperty(KcSliderObj::ValueDispId, value) && value.GetInt(number));
    return number;
  }
  // The thumb at the position, told to the host as the trackbar tells it.
  static void Track(KcSliderObj* slider, int position, UINT code) {
    // Setting a trackbar's position from code sends its parent no scroll message, so the thumb is
    // moved first and the message is then sent by hand. The host finds the new position already in
    // place when it handles the message.
    KcSlider* trackbar = slider->GetSlider(true);
    trackbar->SetPos(position);
    // The low word carries the scroll code, the high word the position, and lParam the trackbar's
    // handle. SendMessage returns only after the host has handled it.
    Host(slider)->SendMessage(WM_HSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(trackbar->GetSafeHwnd()));
  }
  static void Release(KcSliderObj* slider) {
    KcSlider* trackbar = slider->GetSlider(true);
    // The header can live on the stack because SendMessage below is done with it before this
    // function returns.
    NMHDR header{trackbar->GetSafeHwnd(), KcSliderHost::kSliderId, static_cast<UINT>(NM_RELEASEDCAPTURE)};
    Host(slider)->SendMessage(WM_NOTIFY, KcSliderHost::kSliderId, reinterpret_cast<LPARAM>(&header));
  }
};

TEST_F(Slider, NewSlidersRunFromZeroToTenWithTicksAboveOrRight) {
  KcHorzSliderObj* horizontal = Make<KcHorzSliderObj>();
  KcVertSliderObj* vertical = Make<KcVertSliderObj>();
  for (KcSliderObj* slider : {static_cast<KcSliderObj*>(horizontal), static_cast<KcSliderObj*>(vertical)}) {
    KcSlider* trackbar = slider->GetSlider(true);
    ASSERT_NE(trackbar, nullptr);
    EXPECT_EQ(trackbar->GetRangeMin(), 0);
    EXPECT_EQ(trackbar->GetRangeMax(), 10);
    EXPECT_EQ(trackbar->GetPos(), 0);
  }
  const DWORD horizontalStyle = horizontal->GetSlider(true)->GetStyle();
  // The mask also names the styles that must be absent: TBS_VERT and TBS_BOTH have to come out as
  // zero.
  EXPECT_EQ(horizontalStyle & (TBS_VERT | TBS_TOP | TBS_BOTH | TBS_AUTOTICKS | TBS_TOOLTIPS),
            TBS_TOP | TBS_AUTOTICKS | TBS_TOOLTIPS) << "ticks above";
  const DWORD verticalStyle = vertical->GetSlider(true)->GetStyle();
  // Ticks on the right have no bit of their own in a vertical trackbar. They show only as TBS_LEFT
  // and TBS_BOTH both missing, which leaves TBS_VERT alone under this mask.
  EXPECT_EQ(verticalStyle & (TBS_VERT | TBS_LEFT | TBS_BOTH), static_cast<DWORD>(TBS_VERT)) << "ticks right";
  EXPECT_EQ(vertical->GetTickSide(), 1);
}

TEST_F(Slider, ABatchRepairsItsNumbersAndSaysWhy) {
  KcHorzSliderObj* slider = Make<KcHorzSliderObj>();
  struct Case {
    std::vector<std::pair<LONG, int>> settings;
    // What SetProperty returned for each setting inside the batch. A number that is repaired later
    // still counts as accepted, as RangeMax 3 does in the first case.
    std::vector<bool> accepted;
    std::string message;  // a part of each report, in order, "|" between
    int rangeMin, rangeMax, value, lineSize;
  };
  // All cases run on the same slider, so each starts from the numbers the one before left. First
  // case: with RangeMin 5, RangeMax 3 is raised to 5, then the old value 0 is raised to 5. Second:
  // 20 is cut to RangeMax 10. A line size of 0 is refused at once, while -3 is accepted, clipped
  // to 0 and then refused; both leave the line size at 1.
  const Case cases[] = {
      {{{KcSliderObj::RangeMinDispId, 5}, {KcSliderObj::RangeMaxDispId, 3}},
       {true, true},
       "Control.RangeMax to 3.  Value must be greater than or equal to Control.RangeMin|Control.Value to 0.  Value "
       "must be greater than or equal to Control.RangeMin",
       5, 5, 5, 1},
      {{{KcSliderObj::RangeMinDispId, 0}, {KcSliderObj::RangeMaxDispId, 10}, {KcSliderObj::ValueDispId, 20}},
       {true, true, true},
       "Control.Value to 20.  Value must be less than or equal to Control.RangeMax",
       0, 10, 10, 1},
      {{{KcSliderObj::LineSizeDispId, 0}}, {false}, "Cannot set Control.LineSize to 0", 0, 10, 10, 1},
      {{{KcSliderObj::LineSizeDispId, -3}},
       {true},
       "Clipping negative value for property 'Control.LineSize' to 0|Cannot set Control.LineSize to 0.  Value must "
       "be greater than 0.",
       0, 10, 10, 1},
  };
  for (const Case& c : cases) {
    // Only the reports of this case may be searched below.
    m_ctx.errors.clear();
    Batch(slider, [&] {
      for (size_t i = 0; i < c.settings.size(); ++i)
        EXPECT_EQ(SetProperty(slider, c.settings[i].first, Integer(c.settings[i].second)), c.accepted[i]);
    });
    std::string joined;
    for (const std::string& error : m_ctx.errors) joined += (joined.empty() ? "" : "|") + error;
    // The search position carries over from part to part, so a report that comes before its
    // predecessor is not found. Once a part is missing, the parts after it fail too.
    size_t at = 0;
    // Cuts the expected text at each bar. The last part has no bar after it, and the loop ends
    // there through the break.
    for (size_t from = 0; from <= c.message.size();) {
      const size_t bar = c.message.find('|', from);
      const std::string part = c.message.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
      at = joined.find(part, at);
      EXPECT_NE(at, std::string::npos) << part << " in " << joined;
      if (bar == std::string::npos) break;
      from = bar + 1;
    }
    EXPECT_EQ(slider->GetRangeMin(), c.rangeMin) << c.message;
    EXPECT_EQ(slider->GetRangeMax(), c.rangeMax) << c.message;
    EXPECT_EQ(Value(slider), c.value) << c.message;
    EXPECT_EQ(slider->GetLineSize(), c.lineSize) << c.message;
  }
}

TEST_F(Slider, ADragRaisesChangePerMoveThenChangeAndEndChange) {
  KcHorzSliderObj* slider = Make<KcHorzSliderObj>();
  // Starts at 2 so that the first tracked position, 3, is already a move.
  Batch(slider, [&] { SetProperty(slider, KcSliderObj::ValueDispId, Integer(2)); });
  // Four moves, to 3, 4, 5 and 6, give the four events counted below.
  for (int position = 3; position <= 6; ++position) Track(slider, position, TB_THUMBTRACK);
  Turn();
  EXPECT_EQ(m_scene->Only({KcSliderObj::ChangeDispId, KcSliderObj::EndChangeDispId}).size(), 4u);
  // Cleared so that the next check sees only what the release raises.
  m_scene->events.clear();
  Release(slider);
  Turn();
  // The whole list is compared, so the order counts: Change comes first, then EndChange.
  EXPECT_EQ(m_scene->Only({KcSliderObj::ChangeDispId, KcSliderObj::EndChangeDispId}),
            (std::vector<FormEvent>{{KcSliderObj::ChangeDispId, ""}, {KcSliderObj::EndChangeDispId, ""}}));
  EXPECT_EQ(slider->GetValue(), 6);
  // A notification at the same place raises Change and no EndChange.
  m_scene->events.clear();
  Track(slider, 6, TB_ENDTRACK);
  Turn();
  EXPECT_EQ(m_scene->Only({KcSliderObj::ChangeDispId, KcSliderObj::EndChangeDispId}),
            (std::vector<FormEvent>{{KcSliderObj::ChangeDispId, ""}}));
}

TEST_F(Slider, AFormulaHoldingItsValueDoesNotPullTheThumbBack) {
  KcHorzSliderObj* slider = Make<KcHorzSliderObj>();
  Batch(slider, [&] { SetProperty(slider, KcSliderObj::ValueDispId, Integer(3)); });
  EXPECT_EQ(Value(slider), 3);
  // The user's move: the slider now stands at 7, while the last value set through the property is
  // still 3.
  Track(slider, 7, TB_THUMBPOSITION);
  // The new value is compared with the last one set, not with the thumb. 3 equals 3 and is
  // ignored; compared with the thumb's 7 it would count as a change and pull the thumb back.
  Batch(slider, [&] { SetProperty(slider, KcSliderObj::ValueDispId, Integer(3)); });
  EXPECT_EQ(Value(slider), 7) << "the same value again";
  Batch(slider, [&] { SetProperty(slider, KcSliderObj::ValueDispId, Integer(4)); });
  EXPECT_EQ(Value(slider), 4) << "another value is applied";
}

TEST(SliderFactory, TheBuiltInFactoryMakesBothSliders) {
  for (KeControlType type : {HorzSliderObj, VertSliderObj}) {
    KcBuiltInCtrlFactory factory(type);
    KcControlObj* control = factory.CreateControl("S", nullptr);
    auto* slider = dynamic_cast<KcSliderObj*>(control);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->IsVertical(), type == VertSliderObj);
    // The test holds the reference CreateControl returned and gives it back here; slider points to
    // the same object and must not be used after this.
    control->Release();
    KcPropertyInfoDLP properties;
    ASSERT_TRUE(factory.GetPropertySet(&properties));
    EXPECT_EQ(properties.GetCount(), 16);
    CString name;
    EXPECT_TRUE(factory.GetEventName(4, name));
    EXPECT_EQ(name, "EndChange");
    // A number that belongs to none of the control's events is answered with false.
    EXPECT_FALSE(factory.GetEventName(-600, name));
  }
}

}  // namespace
