// The colour combo box: the named colours with the more-colours entry, a
// colour outside the list shown as the custom colour, and the colour dialog
// that the more-colours entry opens.
#include <gtest/gtest.h>

#include "dockui/color_combo_box.h"
#include "dockui/dockui_module.h"
#include "dockui/tests/dockui_test_support.h"
#include "gpk/objects/color.h"
#include "platform/user/common_dialog_ids.h"
#include "resources/sharedres/dockui.h"

namespace KORVANE_FILE_NAMESPACE {

class ColorComboBox : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "Colours", WS_POPUP | WS_VISIBLE,
                                  CRect(10, 10, 310, 210), nullptr, 0));
    ASSERT_TRUE(m_combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                               CRect(10, 10, 200, 200), &m_parent, 100));
  }
  void TearDown() override { m_parent.DestroyWindow(); }

  CWnd m_parent;
  KcColorComboBox m_combo;
};

TEST_F(ColorComboBox, ListsTheNamedColoursAndTheMoreColoursEntry) {
  EXPECT_EQ(LoadDockuiString(IDS_DOCKUI_MORE_COLORS), CString("More Colors..."));
  const COLORREF red = RGB(255, 0, 0);
  ASSERT_TRUE(m_combo.LoadColors(red, true));
  const int named = static_cast<int>(KcColor::GetColorList()->GetCount());
  ASSERT_EQ(m_combo.GetCount(), named + 1);
  EXPECT_EQ(m_combo.GetItemData(named), KcColorComboBox::kMoreColorsData);
  COLORREF shown = 0;
  ASSERT_TRUE(m_combo.GetColor(shown));
  EXPECT_EQ(shown, red);
  // The more-colours entry is no colour.
  m_combo.SetCurSel(named);
  EXPECT_FALSE(m_combo.GetColor(shown));
  // Without custom colours the list is the named colours alone.
  ASSERT_TRUE(m_combo.LoadColors(red, false));
  EXPECT_EQ(m_combo.GetCount(), named);
}

TEST_F(ColorComboBox, AColourOutsideTheListIsTheCustomColour) {
  const COLORREF odd = RGB(1, 2, 3);
  ASSERT_TRUE(m_combo.LoadColors(odd, true));
  EXPECT_EQ(m_combo.GetCurSel(), -1);
  COLORREF shown = 0;
  ASSERT_TRUE(m_combo.GetColor(shown));
  EXPECT_EQ(shown, odd);
  EXPECT_EQ(KcColorComboBox::FormatCustomColor(odd), CString("h030201"));
  EXPECT_EQ(KcColorComboBox::FormatCustomColor(RGB(255, 0, 0)), CString("h0000ff"));
  // Without custom colours the closed box shows nothing and has no colour.
  ASSERT_TRUE(m_combo.LoadColors(odd, false));
  EXPECT_EQ(m_combo.GetCurSel(), -1);
  EXPECT_FALSE(m_combo.GetColor(shown));
  EXPECT_TRUE(m_combo.SetColor(RGB(255, 255, 255)));
  EXPECT_GE(m_combo.GetCurSel(), 0);
}

TEST_F(ColorComboBox, TheColourDialogSetsTheColourOrCancelGoesBack) {
  ASSERT_TRUE(m_combo.LoadColors(RGB(0, 0, 0), true));
  const int more = m_combo.GetCount() - 1;
  dockui_test::CallbackResponder responder;
  korvane::ScopedModalResponder scope(responder);
  // Cancel: the colour of the moment the list dropped comes back.
  responder.dialog = [](const korvane::DialogQuery&) { return korvane::DialogAnswer{{}, IDCANCEL}; };
  m_parent.SendMessage(WM_COMMAND, MAKEWPARAM(100, CBN_DROPDOWN), reinterpret_cast<LPARAM>(m_combo.m_hWnd));
  m_combo.SetCurSel(more);
  m_parent.SendMessage(WM_COMMAND, MAKEWPARAM(100, CBN_CLOSEUP), reinterpret_cast<LPARAM>(m_combo.m_hWnd));
  COLORREF shown = 1;
  ASSERT_TRUE(m_combo.GetColor(shown));
  EXPECT_EQ(shown, RGB(0, 0, 0));
  // OK with a colour chosen: that colour, custom when it is not named.
  responder.dialog = [](const korvane::DialogQuery&) {
    return korvane::DialogAnswer{{korvane::DialogControlValue::Text(IDC_COLOR_RED, "7"),
                                  korvane::DialogControlValue::Text(IDC_COLOR_GREEN, "8"),
                                  korvane::DialogControlValue::Text(IDC_COLOR_BLUE, "9")},
                                 IDOK};
  };
  m_combo.SetCurSel(more);
  m_parent.SendMessage(WM_COMMAND, MAKEWPARAM(100, CBN_CLOSEUP), reinterpret_cast<LPARAM>(m_combo.m_hWnd));
  ASSERT_TRUE(m_combo.GetColor(shown));
  EXPECT_EQ(shown, RGB(7, 8, 9));
  EXPECT_EQ(m_combo.GetCurSel(), -1);
}

}  // namespace
