// Option buttons in an option group on a canvas window: the group's value
// clipped, a click counting every member, the property that does not undo
// a click by setting its old value, Tab reaching the checked button only,
// and the object factory's record of a group.
#include <gtest/gtest.h>

#include "axl/controls/form_control.h"
#include "axl/controls/option_button_obj.h"
#include "axl/controls/option_group_obj.h"
#include "axl/tests/form_controls_test.h"
#include "axl/world/glyph_factory.h"
#include "gpk/objects/graphic_obj_list.h"
#include "gpk/objects/rectangle_obj.h"
#include "gpk/tests/archive_bytes.h"

namespace KORVANE_FILE_NAMESPACE {

using axl_test::FormEvent;

// Puts a rectangle label and two option buttons into one group and checks how the group's value
// and the checked button follow each other. The two directions count differently: SetGroupValue
// takes the number among the buttons, 1 or 2, while the value read after a click or an arrow key
// is the place among all members, 2 or 3, because the label comes first. Clicked sends the
// button's notification, the tests then call Turn, and Selected reads the button windows rather
// than the group. Window, and so Clicked and Selected, need the buttons' host windows to exist.
class OptionGroup : public axl_test::FormControlTest {
 protected:
  void SetUp() override {
    FormControlTest::SetUp();
    m_group = new KcOptionGroupObj(m_canvas);
    KcGraphicObjDLP members;
    auto* label = new KcRectangleObj(m_canvas);
    members.AddTail(label);
    label->Release();
    for (int i = 0; i < 2; ++i) {
      auto* button = Place<KcOptionButtonObj>(20, -20 - 40 * i, 120, 30, KcOptionButtonObj::LocationDispId,
                                              KcOptionButtonObj::WidthDispId, KcOptionButtonObj::HeightDispId);
      members.AddTail(button);
      m_buttons.push_back(button);
    }
    // A fatal failure here skips the test body, but TearDown still runs.
    ASSERT_TRUE(m_group->SetChildObjects(&members));
  }
  void TearDown() override {
    FormControlTest::TearDown();
    m_group->Release();
  }
  bool SetGroupValue(int value) {
    KcFieldVariant variant = Integer(value);
    return m_group->SetPropertyEx(&m_ctx, "Group", KcOptionGroupObj::ValueDispId, variant);
  }
  static KcOptionButton* Window(KcOptionButtonObj* button) {
    return static_cast<KcOptionButtonHost*>(button->GetControlHostWnd())->GetButton();
  }
  static void Clicked(KcOptionButtonObj* button) {
    KcOptionButton* window = Window(button);
    // The focus moves to the button first, which gives the arrow key test its starting point.
    window->SetFocus();
    window->GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(KcOptionButtonHost::kButtonId, BN_CLICKED),
                                     reinterpret_cast<LPARAM>(window->GetSafeHwnd()));
  }
  std::vector<bool> Selected() const {
    std::vector<bool> selected;
    for (KcOptionButtonObj* button : m_buttons) selected.push_back(Window(button)->IsSelected());
    return selected;
  }

  KcOptionGroupObj* m_group = nullptr;
  std::vector<KcOptionButtonObj*> m_buttons;
};

TEST_F(OptionGroup, TheValueIsClippedToOneTo999WithAWarning) {
  struct Case {
    int set, stored;
  };
  // Clipping still counts as success: 0 is stored as 1 and 1000 as 999, and the setter answers
  // true. The upper bound does not follow the number of buttons, which is two here.
  for (const Case& c : {Case{0, 1}, Case{1000, 999}, Case{2, 2}}) {
    m_ctx.errors.clear();
    m_ctx.warnings.clear();
    EXPECT_TRUE(SetGroupValue(c.set));
    EXPECT_EQ(m_group->GetValue(), c.stored) << c.set;
    EXPECT_EQ(m_ctx.errors.size() + m_ctx.warnings.size(), c.set == c.stored ? 0u : 1u) << c.set;
  }
}

// The property counts the option buttons; a click counts every member.
TEST_F(OptionGroup, AClickCountsEveryMemberAndTheOldPropertyValueDoesNotUndoIt) {
  EXPECT_TRUE(SetGroupValue(1));
  EXPECT_EQ(Selected(), (std::vector<bool>{true, false}));
  Clicked(m_buttons[1]);
  Turn();
  EXPECT_EQ(m_group->GetValue(), 3) << "the label counts";
  EXPECT_EQ(Selected(), (std::vector<bool>{false, true}));
  EXPECT_EQ(m_scene->Only({KcFormControl::ClickDispId}).size(), 1u);

  // The click left the property's own value at 1, so 1 is no change although GetValue gave 3.
  // Setting 2 is a change that lands on the button already checked, and only after it does 1 check
  // the first button again.
  EXPECT_TRUE(SetGroupValue(1));
  EXPECT_EQ(Selected(), (std::vector<bool>{false, true})) << "the same property value changes nothing";
  EXPECT_TRUE(SetGroupValue(2));
  EXPECT_EQ(Selected(), (std::vector<bool>{false, true}));
  EXPECT_TRUE(SetGroupValue(1));
  EXPECT_EQ(Selected(), (std::vector<bool>{true, false})) << "another value checks its button";
}

TEST_F(OptionGroup, TabReachesOnlyTheCheckedButton) {
  EXPECT_TRUE(SetGroupValue(2));
  TPtrList<KcControlHostWnd> stops;
  KcControlHostWnd::GetTabStopWindowList(m_window.wnd(), &stops);
  // GetHead needs a list that is not empty, so a wrong count ends the test here.
  ASSERT_EQ(stops.GetCount(), 1);
  EXPECT_EQ(stops.GetHead(), m_buttons[1]->GetControlHostWnd());
}

TEST_F(OptionGroup, ArrowKeysMoveTheSelectionAlongTheWindowsWithoutClick) {
  Clicked(m_buttons[1]);
  Turn();
  // Drops the click's own event, so the later check for Click and KeyDown sees just what the arrow
  // keys raised.
  m_scene->events.clear();
  // Left on the last-made button goes to the one made before it.
  Window(m_buttons[1])->SendMessage(WM_KEYDOWN, VK_LEFT, 1);
  Turn();
  EXPECT_EQ(Selected(), (std::vector<bool>{true, false}));
  EXPECT_EQ(m_group->GetValue(), 2) << "every member counted";
  EXPECT_EQ(::GetFocus(), Window(m_buttons[0])->GetSafeHwnd());
  Window(m_buttons[0])->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
  Turn();
  EXPECT_EQ(Selected(), (std::vector<bool>{false, true}));
  EXPECT_EQ(m_group->GetValue(), 3);
  EXPECT_TRUE(m_scene->Only({KcFormControl::ClickDispId, KcFormControl::KeyDownDispId}).empty());
  // Past the ends nothing moves.
  Window(m_buttons[1])->SendMessage(WM_KEYDOWN, VK_RIGHT, 1);
  EXPECT_EQ(Selected(), (std::vector<bool>{false, true}));
}

TEST(OptionGroupFactory, TheRecordOfTypeTwelveMakesAnOptionGroup) {
  KcGlyphFactory* read = nullptr;
  gpk_test::Load(gpk_test::Bytes{0x00, 0x00, 0x00, 0x01, 0x0C, 0x00, 0x00, 0x00}, [&](CArchive& ar) { ar >> read; });
  ASSERT_NE(read, nullptr);
  KcGlyph* group = read->CreateGlyph(nullptr);
  EXPECT_NE(dynamic_cast<KcOptionGroupObj*>(group), nullptr);
  // The check above does not end the test, so null can get here. The group and the factory that
  // made it are released separately.
  if (group != nullptr) group->Release();
  read->Release();
}

}  // namespace
