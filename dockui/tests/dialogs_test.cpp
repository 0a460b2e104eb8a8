// The option list and save-files dialogs, run modally and answered by the
// responder.
#include <gtest/gtest.h>

#include "dockui/option_list_dlg.h"
#include "dockui/save_files_dlg.h"
#include "dockui/tests/dockui_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

// The edit's text is accepted unchanged, so the third column is what the dialog makes of the text
// it showed. In the second case the carriage return already there is not doubled, and the two line
// feeds at the end are shown but do not come back.
TEST(OptionListDlg, LineFeedsRoundTripThroughTheEdit) {
  const struct {
    const char* options;
    const char* shown;
    const char* back;
  } cases[] = {
      {"alpha\nbeta", "alpha\r\nbeta", "alpha\nbeta"},
      {"alpha\r\nbeta\n\n", "alpha\r\nbeta\r\n\r\n", "alpha\nbeta"},
      {"one\rtwo", "one\r\ntwo", "one\ntwo"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    KcOptionListDlg dialog;
    dialog.m_options = c.options;
    CString shown;
    dockui_test::CallbackResponder responder;
    // The text has to be read inside the callback, because the edit exists only while DoModal
    // runs.
    responder.dialog = [&](const korvane::DialogQuery& query) {
      char text[256] = {};
      ::GetDlgItemTextA(query.window, KcOptionListDlg::kOptionsEditId, text, sizeof text);
      shown = text;
      return korvane::DialogAnswer{{}, IDOK};
    };
    korvane::ScopedModalResponder scope(responder);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shown, CString(c.shown)) << c.options;
    EXPECT_EQ(dialog.m_options, CString(c.back)) << c.options;
  }
}

TEST(OptionListDlg, InsertCharMovesTheRestOn) {
  // InsertChar works in place, so the buffer needs spare room: two letters, two insertions and the
  // terminator take 5 of the 8 bytes.
  char text[8] = "ab";
  KcOptionListDlg::InsertChar(text + 1, '\r');
  EXPECT_STREQ(text, "a\rb");
  // Offset 3 is the terminator itself; inserting there appends and moves the terminator on.
  KcOptionListDlg::InsertChar(text + 3, '!');
  EXPECT_STREQ(text, "a\rb!");
}

TEST(SaveFilesDlg, YesWithoutASelectionKeepsTheDialogOpen) {
  KcSaveFilesDlg dialog;
  dialog.m_filesToOffer.Append(new CString("World1.kwp"));
  dialog.m_filesToOffer.Append(new CString("Queries.kwb"));
  dialog.m_filesToOffer.Append(new CString("Scene2.ksc"));
  int rounds = 0;
  int selectedAtStart = 0;
  dockui_test::CallbackResponder responder;
  responder.dialog = [&](const korvane::DialogQuery& query) {
    ++rounds;
    HWND list = ::GetDlgItem(query.window, KcSaveFilesDlg::kFileListId);
    // The first round clears the whole list, as the index -1 addresses all items. The second
    // selects item 2 before item 0, so a result kept in order of selection would fail the checks
    // below.
    if (query.round == 0) {
      selectedAtStart = static_cast<int>(::SendMessageA(list, LB_GETSELCOUNT, 0, 0));
      ::SendMessageA(list, LB_SETSEL, FALSE, -1);
    } else {
      ::SendMessageA(list, LB_SETSEL, TRUE, 2);
      ::SendMessageA(list, LB_SETSEL, TRUE, 0);
    }
    // Both rounds answer Yes; only the selection differs between them.
    return korvane::DialogAnswer{{}, IDYES};
  };
  korvane::ScopedModalResponder scope(responder);
  ASSERT_EQ(dialog.DoModal(), IDYES);
  EXPECT_EQ(selectedAtStart, 3) << "every file starts selected";
  EXPECT_EQ(rounds, 2) << "the first Yes, with nothing selected, left it open";
  ASSERT_EQ(dialog.m_filesChosen.GetCount(), 2);
  EXPECT_EQ(*dialog.m_filesChosen.GetHead(), CString("World1.kwp")) << "in list order";
  EXPECT_EQ(*dialog.m_filesChosen.GetTail(), CString("Scene2.ksc"));
}

TEST(SaveFilesDlg, NoAndCancelChooseNothing) {
  for (const int button : {IDNO, IDCANCEL}) {
    KcSaveFilesDlg dialog;
    // A file starts out selected, as the test above shows, so the empty result here comes from the
    // button and not from an empty selection.
    dialog.m_filesToOffer.Append(new CString("World1.kwp"));
    dockui_test::CallbackResponder responder;
    responder.dialog = [&](const korvane::DialogQuery&) { return korvane::DialogAnswer{{}, button}; };
    korvane::ScopedModalResponder scope(responder);
    EXPECT_EQ(dialog.DoModal(), button);
    EXPECT_TRUE(dialog.m_filesChosen.IsEmpty());
  }
}

}  // namespace
