// The combo box with a drop-down window and its calendar, colour, list and
// tree variants, driven with synthetic keys and clicks: opening, accepting
// and cancelling with the notifications a parent hears, the focus rules, and
// the texts written back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datapak/ui_utilities.h"
#include "gpk/objects/color.h"
#include "gpk/props/color_field.h"
#include "platform/user/input.h"
#include "platform/user/painting.h"
#include "winext/controls/combo_box_variants.h"
#include "winext/tests/controls_test_support.h"
#include "winext/tests/winext_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

using winext_test::At;
using winext_test::Pump;
namespace synthetic = korvane::synthetic;

// Every combo a test drives is created with this id, and SelectionCodes filters on it, so a combo
// under another id would leave no selection codes.
constexpr UINT kComboId = 200;

class Combos : public winext_test::ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // Make puts the Cancel button and the edit 60 pixels above the given height, here at y 360,
    // clear of the combo that Place puts at y 20 to 42.
    ASSERT_TRUE(m_host.Make(420, 420));
  }
  // Sizes and focuses the combo, so that synthetic keys reach it. The commands are cleared only
  // after the pump: what set-up itself sent is dropped, and a test sees just the codes its own
  // actions cause.
  void Place(KcComboBox& combo) {
    combo.MoveWindow(20, 20, 200, 22);
    combo.ShowWindow(SW_SHOW);
    combo.SetFocus();
    Pump();
    m_host.commands.clear();
  }
  // The selection codes the parent heard, in order.
  std::vector<UINT> SelectionCodes() const {
    std::vector<UINT> codes;
    for (const auto& c : m_host.commands) {
      // Other codes are left out, CBN_EDITCHANGE among them, so that tests can compare the whole
      // sequence exactly.
      if (c.id == kComboId && (c.code == CBN_SELCHANGE || c.code == CBN_SELENDOK || c.code == CBN_SELENDCANCEL))
        codes.push_back(c.code);
    }
    return codes;
  }
  std::string Text(CWnd& window) {
    CString strText;
    window.GetWindowText(strText);
    return strText.GetString();
  }
  void SaveScreen(const char* name) {
    const std::string path = std::string(KORVANE_BINARY_DIR) + "/winext-pictures/" + name + ".png";
    EXPECT_TRUE(korvane::SaveScreenOverWindowAsPng(m_host.GetSafeHwnd(), path.c_str()));
  }

  winext_test::HostWnd m_host;
  winext_test::FunctionResponder m_responder;
  // Declared after m_responder, which it is built from: members are destroyed in reverse order, so
  // the scope ends while the responder still exists.
  korvane::ScopedModalResponder m_scope{m_responder};
};

class ListCombos : public Combos {
 protected:
  void SetUp() override {
    Combos::SetUp();
    ASSERT_TRUE(m_combo.Create(&m_host, kComboId, WS_VISIBLE | WS_TABSTOP));
    // The tests rely on this order: Alpha is 0, Beta 1, Gamma 2 and Delta 3.
    for (const char* item : {"Alpha", "Beta", "Gamma", "Delta"}) m_combo.GetDropDownList()->AddString(item);
    m_combo.SetWindowText("Beta");
    Place(m_combo);
  }
  // The key goes to the window with the focus, so the combo must hold it, as Place and an accepted
  // or cancelled close leave it.
  void OpenWithDown() {
    synthetic::TapKey(VK_DOWN);
    Pump();
    ASSERT_TRUE(m_combo.IsDropDownOpen());
  }
  KcComboBoxList m_combo;
};

TEST_F(ListCombos, UpOrDownOpensAndTheListStartsOnTheText) {
  for (UINT key : {VK_DOWN, VK_UP}) {
    synthetic::TapKey(key);
    Pump();
    EXPECT_TRUE(m_combo.IsDropDownOpen()) << key;
    EXPECT_EQ(m_combo.GetDropDownList()->GetCurSel(), 1);
    EXPECT_EQ(::GetFocus(), m_combo.GetDropDownList()->GetSafeHwnd());
    // Closing without accepting leaves "Beta" as the text, so the second key starts from the same
    // state as the first. Left open, the list would hold the focus and take the key itself.
    m_combo.Close(false);
    Pump();
  }
}

TEST_F(ListCombos, EnterAcceptsAndEscapeCancelsEachEndingWithSelectionChange) {
  struct Case {
    UINT key;
    UINT endCode;
  };
  for (const Case& c : {Case{VK_RETURN, CBN_SELENDOK}, Case{VK_ESCAPE, CBN_SELENDCANCEL}}) {
    OpenWithDown();
    m_host.commands.clear();
    synthetic::TapKey(c.key);
    Pump();
    EXPECT_FALSE(m_combo.IsDropDownOpen());
    // The ending code comes first and CBN_SELCHANGE follows on a cancel too, so a parent can't
    // take CBN_SELCHANGE alone for an accepted choice.
    EXPECT_EQ(SelectionCodes(), (std::vector<UINT>{c.endCode, CBN_SELCHANGE}));
    EXPECT_EQ(::GetFocus(), m_combo.GetSafeHwnd());
    // "Beta" in both cases: Enter accepts the item the list started on, so here only the codes
    // tell accepting from cancelling.
    EXPECT_EQ(Text(m_combo), "Beta");
  }
}

TEST_F(ListCombos, DownInAnOpenListMovesAndClosesAccepting) {
  OpenWithDown();
  SaveScreen("combo_list_open");
  m_host.commands.clear();
  // One key press does both: it moves the selection from Beta, index 1, to Gamma, index 2, and
  // closes the list.
  synthetic::TapKey(VK_DOWN);
  Pump();
  EXPECT_FALSE(m_combo.IsDropDownOpen());
  EXPECT_EQ(Text(m_combo), "Gamma");
  const std::vector<UINT> codes = SelectionCodes();
  // At least two codes are needed before end() - 2 may be formed. Only the last two are compared,
  // so codes sent earlier by the move itself are allowed.
  ASSERT_GE(codes.size(), 2u);
  EXPECT_EQ(std::vector<UINT>(codes.end() - 2, codes.end()), (std::vector<UINT>{CBN_SELENDOK, CBN_SELCHANGE}));
}

TEST_F(ListCombos, ClickingTheComboWhileOpenAccepts) {
  OpenWithDown();
  // The selection is moved from code because a Down key would already close the list, and the
  // click would then have nothing to accept.
  m_combo.GetDropDownList()->SetCurSel(3);
  m_host.commands.clear();
  synthetic::Click(At(m_combo, 50, 10));
  Pump();
  EXPECT_FALSE(m_combo.IsDropDownOpen());
  EXPECT_EQ(Text(m_combo), "Delta");
  EXPECT_EQ(SelectionCodes(), (std::vector<UINT>{CBN_SELENDOK, CBN_SELCHANGE}));
}

TEST_F(ListCombos, FocusLostToAnotherWindowClosesWithoutAccepting) {
  OpenWithDown();
  // Delta differs from the text, so an accept by mistake would show: the text would change from
  // "Beta" to "Delta".
  m_combo.GetDropDownList()->SetCurSel(3);
  m_host.commands.clear();
  m_host.m_other.SetFocus();
  Pump();
  EXPECT_FALSE(m_combo.IsDropDownOpen());
  EXPECT_EQ(Text(m_combo), "Beta");
  EXPECT_EQ(SelectionCodes(), (std::vector<UINT>{CBN_SELENDCANCEL, CBN_SELCHANGE}));
  // The focus stays with the window that took it, whereas closing by Enter or Escape gives it back
  // to the combo.
  EXPECT_EQ(::GetFocus(), m_host.m_other.GetSafeHwnd());
}

TEST_F(ListCombos, ANonEditableComboShowsItsTextHighlightedWhileFocused) {
  const COLORREF crHighlight = ::GetSysColor(COLOR_HIGHLIGHT);
  // Counts highlight-coloured pixels along y 10, about the middle of the 22-pixel combo, from x 2
  // to 149. The window is captured anew on each call, so the second count sees the painting after
  // the focus has gone.
  const auto highlighted = [&] {
    winext_test::WindowPixels pixels(m_combo);
    int count = 0;
    for (int x = 2; x < 150; ++x) count += pixels.At(x, 10) == crHighlight;
    return count;
  };
  // A lower bound and not an exact count, since the letters crossing that row cover part of the
  // highlight.
  EXPECT_GT(highlighted(), 10);
  EXPECT_FALSE(winext_test::SavePicture(m_host.GetSafeHwnd(), "combo_focused").empty());
  m_host.m_other.SetFocus();
  Pump();
  EXPECT_EQ(highlighted(), 0);
}

// A closed combo draws in its dialog's font, else the default user-interface
// font, as its list does.
TEST_F(Combos, TheClosedComboDrawsInItsDialogsFontElseTheInterfaceFont) {
  // Declared before the window that uses it: WM_SETFONT hands over a handle and not a copy, so the
  // font must outlive the window.
  CFont dialogFont;
  ASSERT_TRUE(dialogFont.CreatePointFont(100, "Courier New"));
  // A parent that answers WM_GETFONT, as a dialog does.
  CStatic withFont;
  ASSERT_TRUE(withFont.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 200), &m_host, 7));
  withFont.SetFont(&dialogFont, FALSE);
  CFont* interfaceFont = KcUtils::GetDefaultUIFont();
  ASSERT_NE(interfaceFont, nullptr);
  // The host sets no font, so it stands for the parent without one and the interface font is
  // expected. Under the static, the combos must report Courier New.
  for (CWnd* parent : {static_cast<CWnd*>(&m_host), static_cast<CWnd*>(&withFont)}) {
    const HGDIOBJ expected = parent == &m_host ? interfaceFont->GetSafeHandle() : dialogFont.GetSafeHandle();
    KcComboBoxList list;
    ASSERT_TRUE(list.Create(parent, kComboId, WS_VISIBLE));
    EXPECT_EQ(list.SendMessage(WM_GETFONT), reinterpret_cast<LRESULT>(expected));
    EXPECT_EQ(list.GetDropDownList()->SendMessage(WM_GETFONT), reinterpret_cast<LRESULT>(expected));
    KcComboBoxCalendar calendar;
    ASSERT_TRUE(calendar.Create(parent, kComboId + 1, WS_VISIBLE));
    EXPECT_EQ(calendar.SendMessage(WM_GETFONT), reinterpret_cast<LRESULT>(expected));
  }
}

// A plain combo over a list control, editable.
class EditableListCombo : public KcComboBoxList {};

TEST_F(Combos, AnEditableComboSelectsTextSetFromOutside) {
  EditableListCombo combo;
  ASSERT_TRUE(combo.Create(&m_host, kComboId, WS_VISIBLE | CBS_DROPDOWN));
  Place(combo);
  ASSERT_NE(combo.GetEditCtrl(), nullptr);
  combo.SetWindowText("Revenue");
  int nStart = -1, nEnd = -1;
  combo.GetEditCtrl()->GetSel(nStart, nEnd);
  // The selection is a start and an end past the last character: 0 to 7 spans the seven letters of
  // "Revenue". That is why the "x" typed below replaces the whole text.
  EXPECT_EQ(std::make_pair(nStart, nEnd), std::make_pair(0, 7));
  EXPECT_EQ(Text(combo), "Revenue");
  combo.GetEditCtrl()->SetFocus();
  // Cleared after the text was set from code, so a CBN_EDITCHANGE found below comes from the
  // typing.
  m_host.commands.clear();
  synthetic::TypeText("x");
  Pump();
  bool bEditChange = false;
  for (const auto& c : m_host.commands) bEditChange |= c.code == CBN_EDITCHANGE;
  EXPECT_TRUE(bEditChange);
  EXPECT_EQ(Text(combo), "x");
}

TEST_F(Combos, EscapeInAnOpenCalendarTakesTheDateShownAndTellsCancel) {
  KcComboBoxCalendar combo;
  ASSERT_TRUE(combo.Create(&m_host, kComboId, WS_VISIBLE));
  combo.SetWindowText("2024-03-05");
  Place(combo);
  synthetic::TapKey(VK_DOWN);
  Pump();
  ASSERT_TRUE(combo.IsDropDownOpen());
  SYSTEMTIME st{};
  ASSERT_TRUE(combo.GetCalendarCtrl()->GetCurSel(&st));
  EXPECT_EQ(std::make_tuple(st.wYear, st.wMonth, st.wDay), std::make_tuple(WORD{2024}, WORD{3}, WORD{5}));
  SaveScreen("combo_calendar_open");
  // Only the day changes, from 5 to 9, and the rest of the structure stays as GetCurSel filled it.
  // The text can then tell the date shown at closing from the one the calendar opened with.
  st.wDay = 9;
  combo.GetCalendarCtrl()->SetCurSel(&st);
  m_host.commands.clear();
  synthetic::TapKey(VK_ESCAPE);
  Pump();
  EXPECT_FALSE(combo.IsDropDownOpen());
  // The expected text is the date at midnight in the locale's own date and time forms, so no fixed
  // pattern is written here.
  EXPECT_EQ(Text(combo), std::string(COleDateTime(2024, 3, 9, 0, 0, 0).Format("%x %X").GetString()));
  // The parent hears a cancel although the text has changed, so it can't conclude from
  // CBN_SELENDCANCEL that the old value still stands.
  EXPECT_EQ(SelectionCodes(), (std::vector<UINT>{CBN_SELENDCANCEL, CBN_SELCHANGE}));
}

class ColorCombos : public Combos {
 protected:
  void SetUp() override {
    Combos::SetUp();
    // No text is set here, so the first colour test sees the one the combo gives itself.
    ASSERT_TRUE(m_combo.Create(&m_host, kComboId, WS_VISIBLE));
    Place(m_combo);
  }
  void Open() {
    synthetic::TapKey(VK_DOWN);
    Pump();
    ASSERT_TRUE(m_combo.IsDropDownOpen());
  }
  KcComboBoxColor m_combo;
};

TEST_F(ColorCombos, StartsBlackAndWritesThePickedColour) {
  const KcColor* pBlack = KcColor::FindColor(static_cast<COLORREF>(0));
  ASSERT_NE(pBlack, nullptr);
  EXPECT_EQ(Text(m_combo), std::string(pBlack->GetColorName().GetString()));
  Open();
  SaveScreen("combo_color_open");
  int nHighlight = -1;
  m_combo.GetColorPickerDropDown()->GetCurrentHighlight(nHighlight);
  EXPECT_EQ(m_combo.GetColorPickerDropDown()->GetColor(nHighlight), COLORREF{0});
  // Right moves the highlight one cell on, so the colour picked is the one at nHighlight + 1.
  synthetic::TapKey(VK_RIGHT);
  synthetic::TapKey(VK_RETURN);
  Pump();
  EXPECT_FALSE(m_combo.IsDropDownOpen());
  CString strExpected;
  // The picker is asked after the drop-down has closed, so its colours must stay readable then.
  // KcSFColor writes the expected text, which keeps colour values out of the test.
  KcSFColor(m_combo.GetColorPickerDropDown()->GetColor(nHighlight + 1)).GetValue(strExpected);
  EXPECT_EQ(Text(m_combo), std::string(strExpected.GetString()));
  EXPECT_EQ(SelectionCodes(), (std::vector<UINT>{CBN_SELENDOK, CBN_SELCHANGE}));
}

TEST_F(ColorCombos, ACancelledDropDownOrCustomDialogSendsNothing) {
  const std::string before = Text(m_combo);
  Open();
  // The highlight moves off the current colour first, so a cancel that accepted by mistake would
  // change the text.
  synthetic::TapKey(VK_RIGHT);
  synthetic::TapKey(VK_ESCAPE);
  Pump();
  EXPECT_FALSE(m_combo.IsDropDownOpen());
  // Unlike the list and the calendar, a cancelled colour drop-down sends no ending code and no
  // CBN_SELCHANGE either.
  EXPECT_TRUE(SelectionCodes().empty());

  int dialogs = 0;
  // Answers the custom colour dialog with Cancel and counts the calls, which shows that the dialog
  // was really asked for. The function refers to a local but stays in m_responder, so it must not
  // be called once the test body has returned.
  m_responder.answer = [&](const korvane::DialogQuery&) {
    ++dialogs;
    return korvane::DialogAnswer{{}, IDCANCEL};
  };
  Open();
  m_combo.GetColorPickerDropDown()->SetCurrentHighlight(KcColorPickerDropDown::kCustomButton);
  synthetic::TapKey(VK_RETURN);
  Pump();
  EXPECT_EQ(dialogs, 1);
  EXPECT_FALSE(m_combo.IsDropDownOpen());
  EXPECT_TRUE(SelectionCodes().empty());
  EXPECT_EQ(Text(m_combo), before);
}

class TreeCombos : public Combos {
 protected:
  void SetUp() override {
    Combos::SetUp();
    ASSERT_TRUE(m_combo.Create(&m_host, kComboId, WS_VISIBLE));
    CTreeCtrl* pTree = m_combo.GetTreeCtrl();
    // Two roots, Sales and the name with a tab. Below Sales are North Region, which holds Q1, and
    // v1.2, which holds the quoted name. A blank, a dot, quotes and a tab each test one reason for
    // quoting.
    m_sales = pTree->InsertItem("Sales");
    m_north = pTree->InsertItem("North Region", m_sales);
    m_q1 = pTree->InsertItem("Q1", m_north);
    m_version = pTree->InsertItem("v1.2", m_sales);
    m_quoted = pTree->InsertItem("say \"hi\"", m_version);
    m_tabbed = pTree->InsertItem("a\tb", TVI_ROOT);
    Place(m_combo);
  }
  KcComboBoxTree m_combo;
  HTREEITEM m_sales = nullptr, m_north = nullptr, m_q1 = nullptr, m_version = nullptr, m_quoted = nullptr,
            m_tabbed = nullptr;
};

TEST_F(TreeCombos, PathsWithBlanksDotsAndQuotesFindTheirItemsAgain) {
  struct Case {
    HTREEITEM* item;
    const char* path;
  };
  // Dots join the parts of a path. A part holding a blank, dot, quote or tab is put in quotes, and
  // a quote inside it is doubled: say "hi" becomes "say ""hi""". Plain names stay bare.
  const Case cases[] = {
      {&m_sales, "Sales"},
      {&m_north, "Sales.\"North Region\""},
      {&m_q1, "Sales.\"North Region\".Q1"},
      {&m_version, "Sales.\"v1.2\""},
      {&m_quoted, "Sales.\"v1.2\".\"say \"\"hi\"\"\""},
      {&m_tabbed, "\"a\tb\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(m_combo.GetPathText(*c.item).GetString()), c.path);
    EXPECT_EQ(m_combo.FindMultiPartString(nullptr, c.path, true), *c.item) << c.path;
  }
  // The last argument asks for matching case: the lower-case path finds its item with false and
  // nothing with true.
  EXPECT_EQ(m_combo.FindMultiPartString(nullptr, "sales.\"north region\"", false), m_north);
  EXPECT_EQ(m_combo.FindMultiPartString(nullptr, "sales.\"north region\"", true), nullptr);
  // Given a start item, the path begins among that item's children and leaves out its own name.
  EXPECT_EQ(m_combo.FindMultiPartString(m_sales, "\"North Region\".Q1", true), m_q1);
  EXPECT_EQ(m_combo.FindMultiPartString(nullptr, "Sales.Missing", true), nullptr);
  // FindStringExact takes an item's own text and not a path, and finds Q1 two levels down. Started
  // from Q1 itself, it doesn't return the start item.
  EXPECT_EQ(m_combo.FindStringExact(nullptr, "q1", false), m_q1);
  EXPECT_EQ(m_combo.FindStringExact(m_q1, "Q1", true), nullptr);
}

TEST_F(TreeCombos, SelectingAnItemWritesItsPathAndResetClearsAll) {
  EXPECT_TRUE(m_combo.SetCurSel(m_q1));
  EXPECT_EQ(Text(m_combo), "Sales.\"North Region\".Q1");
  EXPECT_EQ(m_combo.GetCurSel(), m_q1);
  EXPECT_EQ(m_combo.SetCurSel(0), m_sales);
  // Index 99 lies past the six items and gives null, but Sales stays selected: the accepting close
  // below writes "Sales".
  EXPECT_EQ(m_combo.SetCurSel(99), nullptr);
  synthetic::TapKey(VK_DOWN);
  Pump();
  ASSERT_TRUE(m_combo.IsDropDownOpen());
  SaveScreen("combo_tree_open");
  m_combo.Close(true);
  Pump();
  EXPECT_EQ(Text(m_combo), "Sales");
  // The items are gone after this, so the handles kept in the fixture must not be used any more.
  m_combo.ResetContent();
  EXPECT_EQ(Text(m_combo), "");
  EXPECT_EQ(m_combo.GetTreeCtrl()->GetCount(), 0u);
}

}  // namespace
