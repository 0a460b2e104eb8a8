// The text box on a canvas window: the events of typing, of setting Text
// with and without the focus, and of a double click; tabs without lines;
// Enter on a single-line box; refused enumerations.
#include <gtest/gtest.h>

#include "axl/controls/button_obj.h"
#include "axl/controls/control_factory.h"
#include "axl/controls/form_control.h"
#include "axl/controls/text_box_obj.h"
#include "axl/tests/form_controls_test.h"
#include "platform/user/synthetic_input.h"

namespace KORVANE_FILE_NAMESPACE {

using axl_test::FormEvent;

class TextBox : public axl_test::FormControlTest {
 protected:
  // Boxes are 30 high, so controls placed at -20, -60 and -100 keep a gap of 10 and do not
  // overlap.
  KcTextBoxObj* Make(double y = -20) {
    auto* box = Place<KcTextBoxObj>(20, y, 200, 30, KcTextBoxObj::LocationDispId, KcTextBoxObj::WidthDispId,
                                    KcTextBoxObj::HeightDispId);
    return box;
  }
  // Fetch the edit window again after a property change instead of keeping the pointer: switching
  // MultiLine makes a new window.
  static KcTextBox* Edit(KcTextBoxObj* box) { return static_cast<KcTextBoxHost*>(box->GetControlHostWnd())->GetEdit(); }
  // Reads the Text property, which follows what the user typed, while GetText gives the stored
  // field: after typing "a" this returns "a" and GetText is still empty.
  static std::string Shown(KcTextBoxObj* box) {
    KcFieldVariant value;
    CString text;
    EXPECT_TRUE(box->GetProperty(KcTextBoxObj::TextDispId, value) && value.GetString(text));
    return static_cast<LPCTSTR>(text);
  }
  // The ids of the events that reached the scene, less the mouse moves.
  std::vector<LONG> Ids() const {
    std::vector<LONG> ids;
    for (const FormEvent& event : m_scene->events)
      if (event.dispId != KcFormControl::MouseMoveDispId) ids.push_back(event.dispId);
    return ids;
  }
};

TEST_F(TextBox, ATypedCharacterFiresKeyDownKeyPressChangeKeyUp) {
  KcTextBoxObj* box = Make();
  Edit(box)->SetFocus();
  Turn();
  // Drops whatever placing and focusing the box sent, since the comparison below is with the exact
  // list of events.
  m_scene->events.clear();
  korvane::synthetic::TypeText("a");
  Turn();
  EXPECT_EQ(Ids(), (std::vector<LONG>{-602, -603, KcTextBoxObj::ChangeDispId, -604}));
  EXPECT_EQ(Shown(box), "a");
  EXPECT_EQ(box->GetText(), "") << "typing leaves the text field";
}

TEST_F(TextBox, TextSetWithTheFocusAlsoFiresChange) {
  KcTextBoxObj* box = Make();
  m_window.wnd()->SetFocus();
  Turn();
  m_scene->events.clear();
  Batch(box, [&] { SetProperty(box, KcTextBoxObj::TextDispId, Text("one")); });
  Turn();
  // Without the focus the new text is announced by TextSet alone; with it, further down, Change
  // comes first and TextSet second.
  EXPECT_EQ(Ids(), (std::vector<LONG>{KcTextBoxObj::TextSetDispId}));
  EXPECT_EQ(Shown(box), "one");

  Edit(box)->SetFocus();
  Turn();
  m_scene->events.clear();
  Batch(box, [&] { SetProperty(box, KcTextBoxObj::TextDispId, Text("two")); });
  Turn();
  EXPECT_EQ(Ids(), (std::vector<LONG>{KcTextBoxObj::ChangeDispId, KcTextBoxObj::TextSetDispId}));

  // The user's text stays when the same Text is set again.
  Edit(box)->SetWindowText("typed");
  m_scene->events.clear();
  Batch(box, [&] { SetProperty(box, KcTextBoxObj::TextDispId, Text("two")); });
  Turn();
  EXPECT_EQ(Shown(box), "typed");
  // The stored Text is still "two" although the window shows "typed", so setting "two" again
  // counts as no change: the window is not rewritten and no TextSet is sent. Other events would
  // not fail this check.
  EXPECT_TRUE(m_scene->Only({KcTextBoxObj::TextSetDispId}).empty());
}

TEST_F(TextBox, ADoubleClickFiresOneClickAndOneDblClick) {
  KcTextBoxObj* box = Make();
  Edit(box)->SetFocus();
  Turn();
  m_scene->events.clear();
  CRect rect;
  // The rectangle is in screen coordinates, which the synthetic pointer input takes.
  Edit(box)->GetWindowRect(&rect);
  korvane::synthetic::DoubleClick(rect.CenterPoint());
  Turn();
  // The click (-600) and the double click (-601) come once each, while the button release (-607)
  // comes twice, once for each press.
  EXPECT_EQ(Ids(), (std::vector<LONG>{-605, -607, -600, -601, -607}));
}

TEST_F(TextBox, EnterInASingleLineBoxClicksTheFirstDefaultButton) {
  auto* button = Place<KcButtonObj>(20, -100, 100, 30, KcButtonObj::LocationDispId, KcButtonObj::WidthDispId,
                                    KcButtonObj::HeightDispId);
  Batch(button, [&] { SetProperty(button, KcButtonObj::DefaultButtonDispId, Flag(true)); });
  KcTextBoxObj* single = Make();
  KcTextBoxObj* multi = Make(-60);
  Batch(multi, [&] { SetProperty(multi, KcTextBoxObj::MultiLineDispId, Flag(true)); });
  // The multi-line box goes first and must leave the button unclicked, so the single click found
  // at the end can only come from the single-line box.
  Edit(multi)->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
  Turn();
  EXPECT_TRUE(m_scene->Only({KcFormControl::ClickDispId}).empty()) << "a new line instead";
  EXPECT_EQ(Shown(multi), "\r\n");
  Edit(single)->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
  Turn();
  EXPECT_EQ(m_scene->Only({KcFormControl::ClickDispId}), (std::vector<FormEvent>{{-600, "0"}}));
}

TEST_F(TextBox, TabsWithoutLinesWarnAndEnumerationsOutOfRangeAreRefused) {
  KcTextBoxObj* box = Make();
  Batch(box, [&] { SetProperty(box, KcTextBoxObj::AllowTabsDispId, Flag(true)); });
  // Allowing tabs on a single-line box only warns: the property is still taken, and the Tab key
  // below does enter a tab.
  ASSERT_EQ(m_ctx.warnings.size(), 1u);
  EXPECT_NE(m_ctx.warnings[0].find("Warning: Control 'Control' supports the entry of tabs"), std::string::npos);
  Edit(box)->SendMessage(WM_KEYDOWN, VK_TAB, 1);
  // SendMessage returns after the window has handled the key, so the text can be read without a
  // Turn.
  EXPECT_EQ(Shown(box), "\t");

  struct Case {
    LONG dispId;
    int value;
    bool accepted;
  };
  // Each property gets a refused value and then an accepted one, so the getters after the loop
  // must read the accepted 2 and 3.
  const Case cases[] = {
      {KcTextBoxObj::AlignmentDispId, 5, false},      {KcTextBoxObj::AlignmentDispId, 2, true},
      {KcTextBoxObj::BorderTypeDispId, 4, false},     {KcTextBoxObj::BorderTypeDispId, 3, true},
      {KcTextBoxObj::ShowScrollbarsDispId, -1, false}, {KcTextBoxObj::ShowScrollbarsDispId, 3, true},
  };
  for (const Case& c : cases) EXPECT_EQ(SetProperty(box, c.dispId, Integer(c.value)), c.accepted) << c.dispId;
  EXPECT_EQ(box->GetAlignment(), 2);
  EXPECT_EQ(box->GetBorderType(), 3);
  // Scroll bars only on a multi-line box.
  Batch(box, [] {});
  auto* host = static_cast<KcTextBoxHost*>(box->GetControlHostWnd());
  // ShowScrollbars already holds the accepted 3 here, yet the single-line window has neither bar;
  // the same setting gives both bars once MultiLine is on.
  EXPECT_EQ(host->GetCreatedStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
  Batch(box, [&] { SetProperty(box, KcTextBoxObj::MultiLineDispId, Flag(true)); });
  EXPECT_EQ(host->GetCreatedStyle() & (WS_HSCROLL | WS_VSCROLL), static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL));
  // The tab was typed and never set through the Text property, so the new window has to be given
  // the old window's text and not the stored field.
  EXPECT_EQ(Shown(box), "\t") << "the text survives the new window";
}

// Runs without the fixture's canvas: the factory makes the control with no context, and the border
// it starts with has not passed through SetProperty, where the test above sees 4 refused.
TEST(TextBoxFactory, ANewTextBoxKeepsItsTabWhileThePropertyRefusesIt) {
  KcBuiltInCtrlFactory factory(TextBoxObj);
  KcControlObj* control = factory.CreateControl("T", nullptr);
  ASSERT_NE(dynamic_cast<KcTextBoxObj*>(control), nullptr);
  EXPECT_EQ(control->GetBorderType(), KcControlObj::TabbedBorder);
  // CreateControl hands its reference to the caller, who has to release it.
  control->Release();
  KcPropertyInfoDLP properties;
  ASSERT_TRUE(factory.GetPropertySet(&properties));
  // Adding a property to the text box's set, or removing one, changes this count.
  EXPECT_EQ(properties.GetCount(), 14);
}

}  // namespace
