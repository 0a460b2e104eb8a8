// The format bar's size box: the size rule in twips and how a size shows,
// and, driven by korbench --script on the sample world, the sizes it
// refuses with a message (the last valid size coming back), the half
// points it rounds to, and a font name completed from its first letters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/korbench/shell/format_bar.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/window_dcs.h"
#include "platform/gdi/tests/bitmap_test_font.h"
#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_script_test.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::Sections;

TEST(FormatBarSizes, TextsReadInTwipsAndShowInHalfPoints) {
  struct Case {
    const char* text;
    int twips;
    const char* shown;  // TwipsToPointString of the twips
  };
  const Case cases[] = {
      {"10.5", 210, "10.5"}, {"10.4", 208, "10.5"}, {"11", 220, "11"},     {"12+", 240, "12"},
      {" 12 + x", 240, "12"}, {"12 pt", -2, ""},      {"pt", -2, ""},       {"", -1, ""},
      {"  \t", -1, ""},       {"-3", 0, "0"},         {"0.5", 10, "0.5"},     {"1639", 32780, "1639"},
      {"1638", 32760, "1638"}, {"8.25", 165, "8.5"},  {"8.2", 164, "8"},    {"8.3", 166, "8.5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KcSizeComboBoxEx::ParseTwips(c.text), c.twips) << c.text;
    EXPECT_EQ(std::string(KcSizeComboBoxEx::TwipsToPointString(c.twips).GetString()), c.shown) << c.text;
  }
  EXPECT_EQ(KcFormatBar::ParsePointSize("10.5"), 10);
  EXPECT_EQ(KcFormatBar::ParsePointSize("12 pt"), -2);
}

// Known to fontconfig before any font is looked up.
const bool kBitmapFontsAdded = gdi_test::AddBitmapTestFont();
using gdi_test::kBitmapFamily;

class FontBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kBitmapFontsAdded);
    ASSERT_TRUE(m_frame->Create(nullptr, "boxes", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
    ASSERT_TRUE(m_names.Create(style | CBS_SORT | CBS_HASSTRINGS | CBS_OWNERDRAWFIXED, CRect(0, 0, 200, 200), m_frame,
                               32771));
    ASSERT_TRUE(m_sizes.Create(style, CRect(0, 0, 80, 200), m_frame, 32772));
    m_names.FillFontList();
  }
  void TearDown() override { m_frame->DestroyWindow(); }

  CFrameWnd* m_frame = new CFrameWnd;
  KcFontComboBoxEx m_names;
  KcSizeComboBoxEx m_sizes;
};

TEST_F(FontBoxes, ScalableFamiliesAreTrueTypeAndBitmapOnesListTheirOwnSizes) {
  const KcFontDescription* sans = m_names.FindDescription("DejaVu Sans");
  ASSERT_NE(sans, nullptr);
  EXPECT_EQ(sans->typeFlags, KcFontComboBoxEx::kTrueTypeFlag);
  EXPECT_EQ(std::string(sans->faceName.GetString()), "DejaVu Sans");
  const KcFontDescription* bitmap = m_names.FindDescription(kBitmapFamily);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->typeFlags, 0u);
  EXPECT_EQ(m_names.FindDescription("DejaVu"), nullptr) << "only a whole name";

  struct Case {
    const char* face;
    std::vector<std::string> texts;
    std::vector<int> twips;
  };
  const Case cases[] = {
      // 10 and 13 pixels at 96 per inch: 150 and 195 twips.
      {kBitmapFamily, {"7.5", "10"}, {150, 195}},
      {"DejaVu Sans",
       {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"},
       {160, 180, 200, 220, 240, 280, 320, 360, 400, 440, 480, 520, 560, 720, 960, 1440}},
      {"", {}, {}},
  };
  for (const Case& c : cases) {
    m_sizes.SetWindowText("12+");
    m_sizes.FillSizes(c.face);
    std::vector<std::string> texts;
    std::vector<int> twips;
    for (int i = 0; i < m_sizes.GetCount(); ++i) {
      CString text;
      m_sizes.GetLBText(i, text);
      texts.emplace_back(text.GetString());
      twips.push_back(static_cast<int>(m_sizes.GetItemData(i)));
    }
    EXPECT_EQ(texts, c.texts) << c.face;
    EXPECT_EQ(twips, c.twips) << c.face;
    EXPECT_EQ(std::string(m_sizes.GetTheText().GetString()), "12+") << "the text shown stays";
  }
}

TEST_F(FontBoxes, OnlyATrueTypeEntryIsDrawnAfterItsMark) {
  CClientDC screen(nullptr);
  for (const char* face : {"DejaVu Sans", kBitmapFamily}) {
    const int index = m_names.FindStringExact(-1, face);
    ASSERT_GE(index, 0) << face;
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap picture;
    ASSERT_TRUE(picture.CreateCompatibleBitmap(&screen, 200, 16));
    CBitmap* old = dc.SelectObject(&picture);
    dc.FillSolidRect(0, 0, 200, 16, RGB(255, 255, 255));
    dc.SetBkColor(RGB(255, 255, 255));
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_COMBOBOX;
    draw.CtlID = 32771;
    draw.itemID = static_cast<UINT>(index);
    draw.itemAction = ODA_DRAWENTIRE;
    draw.hwndItem = m_names.GetSafeHwnd();
    draw.hDC = dc.GetSafeHdc();
    draw.rcItem = CRect(0, 0, 200, 16);
    draw.itemData = m_names.GetItemData(index);
    m_names.DrawItem(&draw);
    // The mark's black T has its bar at row 6, from x 6 to 10; the name
    // begins right of the marks.
    const bool trueType = std::string(face) == "DejaVu Sans";
    EXPECT_EQ(dc.GetPixel(8, 6), trueType ? RGB(0, 0, 0) : RGB(255, 255, 255)) << face;
    EXPECT_EQ(dc.GetPixel(8, 12), trueType ? RGB(0, 0, 0) : RGB(255, 255, 255)) << face;
    int inked = 0;
    for (int x = KcFontComboBoxEx::kTextIndent; x < 200; ++x)
      for (int y = 0; y < 16; ++y) inked += dc.GetPixel(x, y) != RGB(255, 255, 255) ? 1 : 0;
    EXPECT_GT(inked, 0) << face;
    dc.SelectObject(old);
  }
}

class FormatBarScript : public korvane::test::StudioScriptTest {
 protected:
  // Runs the lines on the sample world with its text Text selected; the
  // lines' own sections.
  std::vector<std::string> RunOnText(const std::vector<std::string>& lines) {
    std::string text =
        "select bar:World/#17133 demo.kpx>Scenes>Scene1>Level1>Text\nkey bar:World/#17133 Return\nwait-idle\n";
    for (const std::string& line : lines) text += line + "\n";
    const korvane::test::StudioRun run = RunStudio(text, "\"" + Sample() + "\"");
    std::vector<std::string> sections = Sections(run.output);
    EXPECT_GE(sections.size(), lines.size()) << run.output;
    if (sections.size() < lines.size()) return std::vector<std::string>(lines.size());
    return std::vector<std::string>(sections.end() - static_cast<std::ptrdiff_t>(lines.size()), sections.end());
  }
};

TEST_F(FormatBarScript, BadSizesAreRefusedAndTheLastValidSizeComesBack) {
  const std::string project = Sample();
  const std::string size = "frame/#36889/#32772";
  const std::vector<std::string> script = {
      "select bar:World/#17133 demo.kpx>Scenes>Scene1>Level1>Text",  // 0
      "key bar:World/#17133 Return",                                // 1
      "wait-idle",                                                  // 2
      "type " + size + " 0.5",                                      // 3 10 twips
      "key " + size + " Tab",                                       // 4
      "dump windows frame/#36889",                                  // 5
      "type " + size + " 1639",                                     // 6 32780 twips
      "key " + size + " Tab",                                       // 7
      "type " + size + " 12 p",                                     // 8 not a number alone
      "key " + size + " Tab",                                       // 9
      "type " + size + " 1638",                                     // 10 the largest
      "key " + size + " Tab",                                       // 11
      "dump windows frame/#36889",                                  // 12
      "type " + size + " 10.4",                                     // 13
      "key " + size + " Tab",                                       // 14
      "dump windows frame/#36889",                                  // 15
      "type frame/#36889/#32771 dejavu s",                          // 16
      "key frame/#36889/#32771 Tab",                                // 17
      "dump windows frame/#36889",                                  // 18
  };
  std::string text;
  for (const std::string& line : script) text += line + "\n";
  const korvane::test::StudioRun run = RunStudio(text, "\"" + project + "\"");
  const std::vector<std::string> sections = Sections(run.output);
  const size_t first = sections.size() - script.size();
  ASSERT_GE(sections.size(), script.size()) << run.output;
  EXPECT_NE(sections[first + 4].find("message Invalid font size.\n"), std::string::npos) << sections[first + 4];
  // The text's own size (10 points) is back.
  EXPECT_NE(sections[first + 5].find("CComboBox #32772 \"10\""), std::string::npos) << sections[first + 5];
  EXPECT_NE(sections[first + 7].find("message Invalid font size.\n"), std::string::npos) << sections[first + 7];
  EXPECT_NE(sections[first + 9].find("message Invalid number.\n"), std::string::npos) << sections[first + 9];
  EXPECT_EQ(sections[first + 11], "ok\n");
  EXPECT_NE(sections[first + 12].find("CComboBox #32772 \"1638\""), std::string::npos) << sections[first + 12];
  EXPECT_NE(sections[first + 15].find("CComboBox #32772 \"10.5\""), std::string::npos) << sections[first + 15];
  // The first font beginning with the letters, in the list's spelling.
  EXPECT_NE(sections[first + 18].find("CComboBox #32771 \"DejaVu Sans\""), std::string::npos) << sections[first + 18];
}

TEST_F(FormatBarScript, EnterInABoxAndAChoiceFromItsListApplyToTheSelection) {
  const std::string project = Sample();
  const std::string name = "frame/#36889/#32771";
  const std::string size = "frame/#36889/#32772";
  const std::vector<std::string> script = {
      "select bar:World/#17133 demo.kpx>Scenes>Scene1>Level1>Text",  // 0
      "key bar:World/#17133 Return",                                // 1
      "wait-idle",                                                  // 2
      "select " + size + " 14",                                     // 3 a choice from the list
      "wait-idle",                                                  // 4
      "dump selection",                                             // 5
      "type " + name + " dejavu sans",                              // 6
      "key " + name + " Return",                                    // 7 Enter in the name box
      "wait-idle",                                                  // 8
      "dump selection",                                             // 9
      "type " + size + " 1639",                                     // 10 too large: not applied
      "key " + size + " Return",                                    // 11
      "wait-idle",                                                  // 12
      "dump selection",                                             // 13
      "dump undo",                                                  // 14
  };
  std::string text;
  for (const std::string& line : script) text += line + "\n";
  const korvane::test::StudioRun run = RunStudio(text, "\"" + project + "\"");
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_GE(sections.size(), script.size()) << run.output;
  const size_t first = sections.size() - script.size();
  EXPECT_NE(korvane::test::LineWith(sections[first + 5], {"Font.Size", "14"}), "") << sections[first + 5];
  EXPECT_NE(korvane::test::LineWith(sections[first + 9], {"DejaVu Sans"}), "") << sections[first + 9];
  EXPECT_NE(korvane::test::LineWith(sections[first + 13], {"Font.Size", "14"}), "") << sections[first + 13];
  EXPECT_EQ(korvane::test::LineWith(sections[first + 13], {"1639"}), "") << sections[first + 13];
}


// The colour button's arrow drops the picker down under the button (the
// boxes sit over the bar's first buttons, so the button stands after them
// at 547 of the bar): Return there only closes it; a colour chosen in it
// is applied to the selection as one step.
TEST_F(FormatBarScript, TheColourArrowDropsAPickerWhoseChoiceColoursTheSelection) {
  // Presses apart, so that the second is no double click.
  const std::vector<std::string> sections = RunOnText({
      "click frame/#36889 577 20",  // 0 the arrow
      "dump windows popup",         // 1
      "key popup Return",           // 2
      "dump windows popup",         // 3
      "dump undo",                  // 4
      "click frame/#36889 577 8",   // 5
      "click popup 11 47",          // 6 red, the third row's first cell
      "dump windows popup",         // 7
      "dump undo",                  // 8
      "dump nodes",                 // 9
  });
  // Under the button's lower left corner (the bar stands at 14,73).
  EXPECT_EQ(sections[1].rfind("KORCBDROPDOWN #0 \"\" 561,97,", 0), 0u) << sections[1];
  EXPECT_NE(korvane::test::LineWith(sections[1], {"KcColorPickerDropDown", "focus"}), "") << sections[1];
  EXPECT_EQ(sections[3], "failed: no window popup\n");
  EXPECT_EQ(sections[4], "ok\n");
  EXPECT_EQ(sections[7], "failed: no window popup\n");
  EXPECT_EQ(sections[8].rfind("undo Properties\n", 0), 0u) << sections[8];
  EXPECT_NE(sections[9].find("prop 0.8 255 | 255\tFont.Color"), std::string::npos) << sections[9];
}

// A size typed and left by Tab stays in the box while the focus is in the
// bar; once the focus leaves the bar (its notice reaches the scene
// editor) the box shows the selection's size again, nothing applied.
TEST_F(FormatBarScript, ASizeLeftWithoutEnterGivesWayToTheSelectionsOnceTheFocusLeavesTheBar) {
  const std::string size = "frame/#36889/#32772";
  const std::vector<std::string> sections = RunOnText({
      "type " + size + " 14",          // 0
      "key " + size + " Tab",          // 1 to the name box
      "wait-idle",                     // 2
      "dump windows frame/#36889",     // 3
      "key view Shift_L",              // 4 the focus to the view
      "wait-idle",                     // 5
      "dump windows frame/#36889",     // 6
      "dump undo",                     // 7
  });
  EXPECT_NE(sections[3].find("CComboBox #32772 \"14\""), std::string::npos) << sections[3];
  EXPECT_NE(sections[6].find("CComboBox #32772 \"10\""), std::string::npos) << sections[6];
  EXPECT_EQ(sections[7], "ok\n");
}

// A click into the scene editor while a box of the bar holds the focus
// only brings the focus back to the editor: the selection stays. The next
// click selects as ever (here nothing, below the text).
TEST_F(FormatBarScript, AClickIntoTheEditorWhileABoxHasTheFocusOnlyTakesTheFocusBack) {
  const std::vector<std::string> sections = RunOnText({
      "type frame/#36889/#32772 20",  // 0
      "click view 5 5",               // 1
      "dump selection",               // 2
      "dump windows frame",           // 3
      "click view 5 5",               // 4
      "dump selection",               // 5
  });
  EXPECT_NE(sections[2].find("node 40 text Text "), std::string::npos) << sections[2];
  EXPECT_NE(korvane::test::LineWith(sections[3], {"KcDesignView #", "focus"}), "") << sections[3];
  EXPECT_EQ(sections[5], "ok\n");
}

}  // namespace KORVANE_FILE_NAMESPACE
