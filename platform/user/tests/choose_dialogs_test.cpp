// The colour and font dialogs, answered by the scripted responder.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/common_dialogs.h"
#include "platform/user/tests/user_test_support.h"

namespace korvane::user::test {
namespace KORVANE_FILE_NAMESPACE {

// Replaces the user at modal dialogs: each dialog's title and each message box's text is recorded,
// and the test's function decides what is entered and pressed.
class ChooseResponder : public ModalResponder {
 public:
  std::function<std::optional<DialogAnswer>(const DialogQuery&)> answer;
  std::vector<std::string> titles;
  std::vector<std::string> boxes;
  std::optional<DialogAnswer> AnswerDialog(const DialogQuery& query) override {
    titles.push_back(query.title);
    // Calling an empty std::function throws, so with no function set the responder returns no
    // answer instead.
    return answer ? answer(query) : std::nullopt;
  }
  std::optional<int> AnswerMessageBox(const MessageBoxQuery& box) override {
    boxes.push_back(box.text);
    return IDOK;
  }
};

class ChooseDialogs : public UserTest {
 protected:
  // Declared before the scoped installer, which takes a reference to it. Members are destroyed in
  // reverse order, so the installer goes first and never outlives what it refers to.
  ChooseResponder responder;
  ScopedModalResponder installed{responder};
  // ChooseColor expects the caller to provide sixteen entries here. They start as zero, which is
  // black.
  COLORREF custom[16] = {};
};

TEST_F(ChooseDialogs, TheColourDialogTakesABasicColourOrTheParts) {
  // Each case starts from RGB(10, 64, 90), so parts that are not entered keep their value: red 12
  // and blue 200 give RGB(12, 64, 200). A cancelled dialog leaves the starting colour alone, even
  // after red was typed.
  const struct {
    std::vector<DialogControlValue> values;
    int button;
    BOOL result;
    COLORREF colour;
  } cases[] = {
      {{DialogControlValue::Text(IDC_COLOR_BASIC, "Teal")}, IDOK, TRUE, RGB(0, 128, 128)},
      {{DialogControlValue::Text(IDC_COLOR_RED, "12"), DialogControlValue::Text(IDC_COLOR_BLUE, "200")}, IDOK, TRUE,
       RGB(12, 64, 200)},
      {{DialogControlValue::Text(IDC_COLOR_RED, "255")}, IDCANCEL, FALSE, RGB(10, 64, 90)},
  };
  for (const auto& c : cases) {
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof cc;
    cc.lpCustColors = custom;
    cc.rgbResult = RGB(10, 64, 90);
    cc.Flags = CC_RGBINIT;
    responder.answer = [&](const DialogQuery&) { return DialogAnswer{c.values, c.button}; };
    EXPECT_EQ(ChooseColorA(&cc), c.result);
    EXPECT_EQ(cc.rgbResult, c.colour);
    // Zero also after the cancelled case: this is how a caller tells a cancel from a failure, as
    // both return FALSE.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
  }
  // A part out of range is refused with a warning; the dialog stays open.
  CHOOSECOLORA cc{};
  // Without CC_RGBINIT and with a zeroed structure the parts begin at 0, so entering green 30
  // alone ends as RGB(0, 30, 0).
  cc.lStructSize = sizeof cc;
  cc.lpCustColors = custom;
  responder.boxes.clear();
  // The second round adds the colour to the custom ones; the third presses OK.
  int round = 0;
  // The counter is captured by reference because it has to advance from one question to the next
  // within a single ChooseColorA call.
  responder.answer = [&round](const DialogQuery&) -> std::optional<DialogAnswer> {
    switch (round++) {
      case 0: return DialogAnswer{{DialogControlValue::Text(IDC_COLOR_GREEN, "300")}, IDOK};
      case 1: return DialogAnswer{{DialogControlValue::Text(IDC_COLOR_GREEN, "30")}, IDC_COLOR_ADDCUSTOM};
      default: return DialogAnswer{{}, IDOK};
    }
  };
  EXPECT_TRUE(ChooseColorA(&cc));
  EXPECT_EQ(cc.rgbResult, RGB(0, 30, 0));
  EXPECT_EQ(custom[0], RGB(0, 30, 0));
  ASSERT_EQ(responder.boxes.size(), 1u);
  // Misuses fail with their reason.
  CHOOSECOLORA bad{};
  bad.lStructSize = 3;
  // The size is put right before the next misuse is tried, so that each call has one reason to
  // fail.
  EXPECT_FALSE(ChooseColorA(&bad));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
  bad.lStructSize = sizeof bad;
  bad.Flags = CC_ENABLEHOOK;
  bad.lpCustColors = custom;
  EXPECT_FALSE(ChooseColorA(&bad));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_NOHOOK));
}

TEST_F(ChooseDialogs, TheFontDialogFillsTheLogFont) {
  LOGFONTA font{};
  std::strcpy(font.lfFaceName, "DejaVu Sans");
  font.lfHeight = -16;  // 12 points at 96 pixels an inch
  char style[64] = {};
  CHOOSEFONTA cf{};
  cf.lStructSize = sizeof cf;
  cf.lpLogFont = &font;
  cf.lpszStyle = style;
  // CF_INITTOLOGFONTSTRUCT makes the dialog start from the caller's font, CF_EFFECTS brings the
  // underline and colour controls, and CF_USESTYLE has the style name written back to the caller's
  // buffer.
  cf.Flags = CF_INITTOLOGFONTSTRUCT | CF_EFFECTS | CF_USESTYLE | CF_LIMITSIZE;
  cf.nSizeMin = 6;
  cf.nSizeMax = 48;
  std::string shownSize;
  int round = 0;
  responder.answer = [&](const DialogQuery& query) -> std::optional<DialogAnswer> {
    char size[16] = {};
    GetDlgItemTextA(query.window, IDC_FONT_SIZE, size, sizeof size);
    // Kept from the first round only, since later rounds follow sizes the script has typed.
    if (round == 0) shownSize = size;
    switch (round++) {
      case 0: return DialogAnswer{{DialogControlValue::Text(IDC_FONT_SIZE, "96")}, IDOK};  // beyond the limit
      case 1: return DialogAnswer{{DialogControlValue::Text(IDC_FONT_SIZE, "big")}, IDOK};
      default:
        return DialogAnswer{{DialogControlValue::Text(IDC_FONT_STYLE, "Bold Italic"),
                             DialogControlValue::Text(IDC_FONT_SIZE, "18"),
                             DialogControlValue::Check(IDC_FONT_UNDERLINE, BST_CHECKED),
                             DialogControlValue::Text(IDC_FONT_COLOR, "Maroon")},
                            IDOK};
    }
  };
  ASSERT_TRUE(ChooseFontA(&cf));
  EXPECT_EQ(shownSize, "12") << "started from the caller's font";
  EXPECT_EQ(responder.boxes.size(), 2u) << "a size beyond the limit, then no number";
  EXPECT_STREQ(font.lfFaceName, "DejaVu Sans");
  // 18 points at 96 pixels an inch are 18 * 96 / 72 = 24 pixels, negative because the height is
  // that of the characters and not of the cell.
  EXPECT_EQ(font.lfHeight, -24);
  EXPECT_EQ(font.lfWeight, FW_BOLD);
  EXPECT_TRUE(font.lfItalic);
  EXPECT_TRUE(font.lfUnderline);
  EXPECT_FALSE(font.lfStrikeOut);
  // The size is given in tenths of a point, so 18 points are 180.
  EXPECT_EQ(cf.iPointSize, 180);
  EXPECT_EQ(cf.rgbColors, RGB(128, 0, 0));
  EXPECT_EQ(cf.nFontType & (BOLD_FONTTYPE | ITALIC_FONTTYPE), BOLD_FONTTYPE | ITALIC_FONTTYPE);
  EXPECT_STREQ(style, "Bold Italic");

  // Assigning the flags anew drops the earlier ones, leaving the contradictory limits, 20 to 10,
  // as the subject of the call.
  cf.Flags = CF_LIMITSIZE;
  cf.nSizeMin = 20;
  cf.nSizeMax = 10;
  EXPECT_FALSE(ChooseFontA(&cf));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CFERR_MAXLESSTHANMIN));
}

}  // namespace
}  // namespace korvane::user::test
