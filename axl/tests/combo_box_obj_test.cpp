// The combo box on a canvas window: selecting by value and by option text,
// reading the live choice, sorting, a new window for a new style, Enter and
// the user's changes.
#include <gtest/gtest.h>

#include "axl/controls/button_obj.h"
#include "axl/controls/combo_box_obj.h"
#include "axl/controls/control_factory.h"
#include "axl/controls/form_control.h"
#include "axl/tests/form_controls_test.h"

namespace KORVANE_FILE_NAMESPACE {

using axl_test::FormEvent;

class ComboBox : public axl_test::FormControlTest {
 protected:
  KcComboBoxObj* Make(const char* options, const char* values, double y = -20) {
    auto* combo = Place<KcComboBoxObj>(20, y, 150, 30, KcComboBoxObj::LocationDispId, KcComboBoxObj::WidthDispId,
                                       KcComboBoxObj::HeightDispId);
    Batch(combo, [&] {
      SetProperty(combo, KcComboBoxObj::OptionListDispId, Text(options));
      SetProperty(combo, KcComboBoxObj::ValueListDispId, Text(values));
    });
    return combo;
  }
  static KcComboBoxCtrl* Combo(KcComboBoxObj* combo) {
    return static_cast<KcComboBoxHost*>(combo->GetControlHostWnd())->GetCombo();
  }
  static std::string Chosen(KcComboBoxObj* combo) {
    const int item = Combo(combo)->GetCurSel();
    if (item < 0) return "";
    CString text;
    Combo(combo)->GetLBText(item, text);
    return static_cast<LPCTSTR>(text);
  }
  static std::string Read(KcComboBoxObj* combo, LONG dispId = KcComboBoxObj::ValueDispId) {
    KcFieldVariant value;
    CString text;
    EXPECT_TRUE(combo->GetProperty(dispId, value) && value.GetString(text));
    return static_cast<LPCTSTR>(text);
  }
  void SetValue(KcComboBoxObj* combo, const char* text, LONG dispId = KcComboBoxObj::ValueDispId) {
    Batch(combo, [&] { SetProperty(combo, dispId, Text(text)); });
  }
};

TEST_F(ComboBox, AValueSelectsByItsEntryAndReadsTheLiveChoice) {
  KcComboBoxObj* combo = Make("Red\nGreen\nBlue", "1\n2\n3");
  SetValue(combo, " 2 ");
  EXPECT_EQ(Chosen(combo), "Green");
  EXPECT_EQ(Read(combo), "2");
  Combo(combo)->SetCurSel(2);  // the user picks Blue
  EXPECT_EQ(Read(combo), "3");
  CString stored;
  combo->GetValue(stored);
  EXPECT_EQ(stored, "2") << "the stored value is trimmed and does not follow the user";

  // Value1 never selects; it reads its own list's entry for the choice.
  Batch(combo, [&] { SetProperty(combo, 12, Text("r\ng")); });
  SetValue(combo, "1", KcComboBoxObj::Value1DispId);
  EXPECT_EQ(Chosen(combo), "Blue");
  EXPECT_EQ(Read(combo, KcComboBoxObj::Value1DispId), "Blue") << "a list too short reports the option";
}

TEST_F(ComboBox, WithoutAValueListTheTextSelectsWithCaseIgnored) {
  KcComboBoxObj* combo = Make("Red\nGreen\nBlue", "");
  struct Case {
    const char* value;
    const char* chosen;
  };
  for (const Case& c : {Case{"green", "Green"}, Case{"BLUE", "Blue"}, Case{"purple", ""}}) {
    SetValue(combo, c.value);
    EXPECT_EQ(Chosen(combo), c.chosen) << c.value;
    EXPECT_EQ(Read(combo), c.chosen) << c.value;
  }
}

TEST_F(ComboBox, SortedItemsKeepTheirOptionsValues) {
  KcComboBoxObj* combo = Make("b\na", "vb\nva");
  Batch(combo, [&] { SetProperty(combo, KcComboBoxObj::SortDispId, Flag(true)); });
  CString first;
  Combo(combo)->GetLBText(0, first);
  EXPECT_EQ(first, "a");
  SetValue(combo, "vb");
  EXPECT_EQ(Combo(combo)->GetCurSel(), 1);
  EXPECT_EQ(Read(combo), "vb");
}

TEST_F(ComboBox, ANewStyleMakesANewWindowFilledFromTheSameOptions) {
  KcComboBoxObj* combo = Make("Red\nGreen\nBlue", "1\n2\n3");
  SetValue(combo, "3");
  auto* host = static_cast<KcComboBoxHost*>(combo->GetControlHostWnd());
  EXPECT_EQ(host->GetAppliedStyle(), 0x56300443u);
  const HWND before = Combo(combo)->GetSafeHwnd();
  Batch(combo, [&] { EXPECT_TRUE(SetProperty(combo, KcComboBoxObj::StyleDispId, Integer(2))); });
  EXPECT_EQ(host->GetAppliedStyle(), 0x56300442u);
  EXPECT_NE(Combo(combo)->GetSafeHwnd(), before);
  EXPECT_EQ(Combo(combo)->GetCount(), 3);
  EXPECT_EQ(Chosen(combo), "Blue");
  // A style outside 1 to 3 is refused.
  EXPECT_FALSE(SetProperty(combo, KcComboBoxObj::StyleDispId, Integer(4)));
  EXPECT_EQ(combo->GetStyle(), KcComboBoxObj::DropDown);
}

TEST_F(ComboBox, EnterClicksTheDefaultButtonAndOnlyTheUsersChoiceRaisesChange) {
  auto* button = Place<KcButtonObj>(20, -100, 100, 30, KcButtonObj::LocationDispId, KcButtonObj::WidthDispId,
                                    KcButtonObj::HeightDispId);
  Batch(button, [&] { SetProperty(button, KcButtonObj::DefaultButtonDispId, Flag(true)); });
  KcComboBoxObj* combo = Make("Red\nGreen\nBlue", "");
  Combo(combo)->SetFocus();
  Turn();
  m_scene->events.clear();
  SetValue(combo, "Green");
  Combo(combo)->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
  Turn();
  EXPECT_EQ(m_scene->Only({KcFormControl::ClickDispId, KcComboBoxObj::ChangeDispId}),
            (std::vector<FormEvent>{{-600, "0"}}));
  m_scene->events.clear();
  Combo(combo)->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
  Turn();
  EXPECT_EQ(Chosen(combo), "Blue");
  EXPECT_EQ(m_scene->Only({KcComboBoxObj::ChangeDispId}).size(), 1u);
}

TEST(ComboBoxFactory, TypeNineMakesAComboBoxWithoutABorder) {
  KcBuiltInCtrlFactory factory(ComboBoxObj);
  KcControlObj* control = factory.CreateControl("C", nullptr);
  ASSERT_NE(dynamic_cast<KcComboBoxObj*>(control), nullptr);
  EXPECT_EQ(control->GetBorderType(), KcControlObj::NoBorder);
  EXPECT_EQ(static_cast<KcComboBoxObj*>(control)->GetComboHeight(), 23) << "before a window, at zoom 1";
  control->Release();
  KcPropertyInfoDLP properties;
  ASSERT_TRUE(factory.GetPropertySet(&properties));
  EXPECT_EQ(properties.GetCount(), 22);
}

}  // namespace KORVANE_FILE_NAMESPACE
