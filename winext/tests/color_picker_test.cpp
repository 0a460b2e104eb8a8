// The colour picker: its grid from the colour table, the cell of a colour,
// the arrow keys' wrapping, picking and cancelling with the mouse, and the
// colour read back (the initial colour for the default button, nothing for a
// cancelled custom-colour dialog).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "winext/controls/color_picker.h"
#include "winext/tests/controls_test_support.h"
#include "winext/tests/winext_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

using winext_test::At;
using winext_test::Pump;
namespace synthetic = korvane::synthetic;

// A picker over a made-up table of `count` shades.
class TablePicker : public KcColorPickerDropDown {
 public:
  explicit TablePicker(int count) : m_count(count) {}

 protected:
  void LoadColorTable(std::vector<KcColorPickerCell>& cells) const override {
    // Each shade differs in red and green, so a colour identifies its cell: cell 5 is RGB(5, 250,
    // 7).
    for (int i = 0; i < m_count; ++i)
      cells.push_back({CString("Shade ") + CString(std::to_string(i).c_str()), RGB(i, 255 - i, 7)});
  }
  int m_count;
};

class Recorder : public KiColorPickerObserver {
 public:
  // The notifications in the order they came, which lets a test ask for the last one.
  std::vector<std::string> events;
  void OnColorPickerChange(KcColorPickerDropDown*) override { events.push_back("change"); }
  void OnColorPickerAccept(KcColorPickerDropDown*) override { events.push_back("accept"); }
  void OnColorPickerCancel(KcColorPickerDropDown*) override { events.push_back("cancel"); }
  void OnColorPickerKillFocus(KcColorPickerDropDown*, CWnd*) override { events.push_back("killfocus"); }
};

class ColorPickers : public winext_test::ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(m_host.Make(420, 420));
  }
  winext_test::HostWnd m_host;
  winext_test::FunctionResponder m_responder;
  // Declared after m_responder and so destroyed first: the responder is taken out of use while it
  // still exists.
  korvane::ScopedModalResponder m_scope{m_responder};
};

TEST_F(ColorPickers, TheColourTableGivesTheGrid) {
  KcColorPickerDropDown picker;
  ASSERT_TRUE(picker.Create(&m_host, RGB(255, 0, 0), nullptr, "More Colors..."));
  EXPECT_EQ(picker.GetCellCount(), 40);
  EXPECT_EQ(picker.GetRowCount(), 5);
  EXPECT_EQ(picker.GetColumnCount(), 8);
  // The initial colour's cell is selected.
  int nSelected = -1;
  // The index comes back through the argument; the overload that takes a COLORREF reads the colour
  // instead.
  picker.GetCurrentSelection(nSelected);
  ASSERT_GE(nSelected, 0);
  EXPECT_EQ(picker.GetColor(nSelected), RGB(255, 0, 0));
  EXPECT_FALSE(winext_test::SavePicture(picker.GetSafeHwnd(), "color_picker").empty());

  TablePicker large(130);
  ASSERT_TRUE(large.Create(&m_host, 0, nullptr, nullptr));
  // Of the 130 shades only the first 100 are kept. In rows of 8 they fill 12 rows and put 4 cells
  // in a thirteenth.
  EXPECT_EQ(large.GetCellCount(), 100);
  EXPECT_EQ(large.GetRowCount(), 13);
  // 12 * 8 + 3 = 99 is the last cell. Column 4 of the same row would be index 100, past the end,
  // and gives -1.
  EXPECT_EQ(large.GetIndex(12, 3), 99);
  EXPECT_EQ(large.GetIndex(12, 4), -1);
  EXPECT_EQ(large.GetRow(99), 12);
  EXPECT_EQ(large.GetColumn(99), 3);
  // Index 100 is the first one outside the grid, and a missing cell has a null name, not an empty
  // one.
  EXPECT_EQ(large.GetColorName(100), nullptr);
  EXPECT_STREQ(large.GetColorName(99), "Shade 99");
}

TEST_F(ColorPickers, AColourOutsideTheTableSelectsTheCustomButton) {
  // A colour in the table gives its cell and kDefaultColor gives the default button. Any other
  // colour here falls to the custom button, or to kNone if the picker has no such button.
  struct Case {
    const char* defaultText;
    const char* customText;
    COLORREF color;
    int cell;
  };
  const Case cases[] = {
      {nullptr, "More...", RGB(1, 2, 3), KcColorPickerDropDown::kCustomButton},
      {nullptr, nullptr, RGB(1, 2, 3), KcColorPickerDropDown::kNone},
      {"Automatic", "More...", KcColorPickerDropDown::kDefaultColor, KcColorPickerDropDown::kDefaultButton},
      {nullptr, "More...", RGB(5, 250, 7), 5},
  };
  for (const Case& c : cases) {
    TablePicker picker(20);
    ASSERT_TRUE(picker.Create(&m_host, c.color, c.defaultText, c.customText));
    // Starts at a value that no case expects, so an argument left untouched makes the test fail.
    int nSelected = 99;
    picker.GetCurrentSelection(nSelected);
    EXPECT_EQ(nSelected, c.cell) << c.color;
    EXPECT_EQ(picker.FindCellFromColor(c.color), c.cell);
  }
}

TEST_F(ColorPickers, ArrowKeysWrapThroughTheGridAndTheButtons) {
  constexpr int kCustom = KcColorPickerDropDown::kCustomButton;
  constexpr int kDefault = KcColorPickerDropDown::kDefaultButton;
  // The keys go round a ring: the cells, then the custom button, then the default button, then
  // cell 0, skipping buttons that are absent. Down from 95 would be 103, past the last cell 99, so
  // it moves on to the buttons; Up from 3 would be -5 and goes the other way round.
  struct Case {
    bool withDefault, withCustom;
    int from;
    UINT key;
    int to;
  };
  // 100 cells: the last row holds 96 .. 99.
  const Case cases[] = {
      {false, false, 7, VK_RIGHT, 8},      {false, true, 99, VK_RIGHT, kCustom},
      {true, false, 99, VK_RIGHT, kDefault}, {false, false, 99, VK_RIGHT, 0},
      {true, true, 8, VK_LEFT, 7},         {true, true, 0, VK_LEFT, kDefault},
      {false, true, 0, VK_LEFT, kCustom},  {false, false, 0, VK_LEFT, 99},
      {true, true, 95, VK_DOWN, kCustom},  {true, false, 95, VK_DOWN, kDefault},
      {false, false, 95, VK_DOWN, 0},      {true, true, 3, VK_UP, kDefault},
      {false, true, 3, VK_UP, kCustom},    {false, false, 3, VK_UP, 99},
      {true, true, kDefault, VK_DOWN, 0},  {true, true, kCustom, VK_DOWN, kDefault},
      {false, true, kCustom, VK_DOWN, 0},  {true, true, kDefault, VK_UP, kCustom},
      {true, false, kDefault, VK_UP, 99},  {true, true, kCustom, VK_UP, 99},
      {true, true, kCustom, VK_RIGHT, kDefault}, {true, true, kDefault, VK_LEFT, kCustom},
      {false, false, -1, VK_RIGHT, 1},     // no highlight counts as cell 0
  };
  for (const Case& c : cases) {
    // A new picker for each case, because the two texts decide at creation which buttons exist.
    TablePicker picker(130);
    ASSERT_TRUE(picker.Create(&m_host, 0, c.withDefault ? "Automatic" : nullptr, c.withCustom ? "More..." : nullptr));
    picker.SetCurrentHighlight(c.from);
    // Sent straight to the window, so the case depends neither on the focus nor on the message
    // queue.
    picker.SendMessage(WM_KEYDOWN, c.key, 0);
    int nHighlight = 0;
    picker.GetCurrentHighlight(nHighlight);
    EXPECT_EQ(nHighlight, c.to) << "from " << c.from << " key " << c.key << " default " << c.withDefault
                                << " custom " << c.withCustom;
  }
}

TEST_F(ColorPickers, ReleasingOutsideCancelsAndInsideAccepts) {
  KcColorPickerDropDown picker;
  Recorder recorder;
  ASSERT_TRUE(picker.Create(&m_host, RGB(255, 0, 0), nullptr, "More Colors..."));
  picker.AddObserver(&recorder);
  int nBefore = -1;
  picker.GetCurrentSelection(nBefore);
  CRect rcCell;
  // In rows of 8, cell 9 is the second cell of the second row.
  picker.GetCellRect(9, rcCell);
  const CPoint centre = rcCell.CenterPoint();
  synthetic::MoveMouse(At(picker, centre.x, centre.y));
  Pump();
  int nHighlight = -1;
  picker.GetCurrentHighlight(nHighlight);
  EXPECT_EQ(nHighlight, 9);
  // Press and release are sent apart, with a move between them, because the place of the release
  // decides between accepting and cancelling.
  synthetic::PressButton(synthetic::MouseButton::Left);
  Pump();
  synthetic::MoveMouse(At(picker, 400, 300));
  Pump();
  synthetic::ReleaseButton(synthetic::MouseButton::Left);
  Pump();
  int nAfter = -1;
  picker.GetCurrentSelection(nAfter);
  // Cancelling leaves the cell that was selected at creation.
  EXPECT_EQ(nAfter, nBefore);
  ASSERT_FALSE(recorder.events.empty());
  // Only the last event is checked, since moving the mouse and pressing may have reported others
  // before it.
  EXPECT_EQ(recorder.events.back(), "cancel");

  synthetic::MoveMouse(At(picker, centre.x, centre.y));
  Pump();
  synthetic::Click(At(picker, centre.x, centre.y));
  Pump();
  picker.GetCurrentSelection(nAfter);
  EXPECT_EQ(nAfter, 9);
  EXPECT_EQ(recorder.events.back(), "accept");
  COLORREF crColor = 0;
  // The colour is both returned and written to the argument.
  EXPECT_EQ(picker.GetCurrentSelection(crColor), picker.GetColor(9));
  // The recorder is declared after the picker and so destroyed before it; it must be unregistered
  // while it still exists.
  picker.RemoveObserver(&recorder);
}

TEST_F(ColorPickers, TheDefaultButtonGivesTheInitialColour) {
  KcColorPickerDropDown picker;
  ASSERT_TRUE(picker.Create(&m_host, RGB(12, 34, 56), "Automatic", "More Colors..."));
  picker.SetCurrentHighlight(KcColorPickerDropDown::kDefaultButton);
  // Accepts whatever is highlighted, here the default button, so the colour read next is the one
  // given to Create.
  picker.CloseParent(true);
  COLORREF crColor = 0;
  EXPECT_EQ(picker.GetCurrentSelection(crColor), RGB(12, 34, 56));
  EXPECT_EQ(crColor, RGB(12, 34, 56));
  EXPECT_FALSE(winext_test::SavePicture(picker.GetSafeHwnd(), "color_picker_buttons").empty());
}

TEST_F(ColorPickers, ACancelledCustomDialogGivesNoColour) {
  KcColorPickerDropDown picker;
  ASSERT_TRUE(picker.Create(&m_host, RGB(12, 34, 56), nullptr, "More Colors..."));
  picker.SetCurrentHighlight(KcColorPickerDropDown::kCustomButton);
  picker.CloseParent(true);
  // Set after CloseParent and still in time: the colour dialog opens when the colour is read, not
  // when the picker closes.
  m_responder.answer = [](const korvane::DialogQuery&) { return korvane::DialogAnswer{{}, IDCANCEL}; };
  COLORREF crColor = 0;
  // A cancelled dialog gives kNoColor both ways, as the result and in the argument, and not the
  // initial colour.
  EXPECT_EQ(picker.GetCurrentSelection(crColor), KcColorPickerDropDown::kNoColor);
  EXPECT_EQ(crColor, KcColorPickerDropDown::kNoColor);
  // Confirmed, the dialog's colour (it starts from the initial one) is chosen.
  m_responder.answer = [](const korvane::DialogQuery&) { return korvane::DialogAnswer{{}, IDOK}; };
  // Reading again opens the dialog again, so the new answer counts although the picker was closed
  // only once.
  EXPECT_EQ(picker.GetCurrentSelection(crColor), RGB(12, 34, 56));
}

}  // namespace
