/*
 * Checks dialog templates and the dialogs made from them. The template tests run bytes, written by
 * hand or by a builder or writer, through ReadDialogTemplate and compare the fields; the window
 * tests hand such bytes to DialogBoxIndirectParamA or CreateDialogIndirectParamA. Those dialogs
 * share one procedure, ScriptedDialog, which receives a DialogScript through the creation
 * parameter, stores it in the window and records button presses in it. A modal call returns only
 * when its dialog has ended, so those tests act from callbacks; the modeless tests pump messages
 * themselves and destroy the dialog at the end.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/dialog_template_writer.h"
#include "platform/user/tests/user_test_support.h"

namespace korvane::user::test {
namespace KORVANE_FILE_NAMESPACE {

class Dialogs : public UserTest {};

// Ordinals that stand in for a class name in a template; in the bytes a 0xFFFF word comes before
// the ordinal to tell it from a string.
constexpr WORD kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kListBox = 0x83, kComboBox = 0x85;

// The plain form of a template, little-endian: an 18-byte header, the menu and class words, the
// caption and the font make 42 bytes. An item must start on a 4-byte boundary, so two zero bytes
// move it to offset 44, and the whole comes to 74 bytes.
TEST(DialogTemplates, ReadTheResourceBytes) {
  const std::vector<BYTE> bytes{
      0x40, 0x00, 0xC0, 0x80,  // WS_POPUP | WS_CAPTION | DS_SETFONT
      0x00, 0x00, 0x00, 0x00, 0x01, 0x00,  // no extended style, one item
      0x00, 0x00, 0x00, 0x00, 0x64, 0x00, 0x32, 0x00,  // at 0, 0; 100 x 50
      0x00, 0x00, 0x00, 0x00,                          // no menu, the dialog class
      0x48, 0x00, 0x69, 0x00, 0x00, 0x00,              // "Hi"
      0x08, 0x00, 0x41, 0x00, 0x72, 0x00, 0x69, 0x00, 0x61, 0x00, 0x6C, 0x00, 0x00, 0x00,  // 8, "Arial"
      0x00, 0x00,                                      // to a 4-byte boundary
      0x01, 0x00, 0x00, 0x50, 0x00, 0x00, 0x00, 0x00,  // WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON
      0x0A, 0x00, 0x14, 0x00, 0x28, 0x00, 0x0E, 0x00, 0x01, 0x00,  // 10, 20, 40 x 14, id 1
      0xFF, 0xFF, 0x80, 0x00,                          // a button
      0x4F, 0x00, 0x4B, 0x00, 0x00, 0x00,              // "OK"
      0x00, 0x00};                                     // no creation data
  std::optional<DialogTemplate> dialog = ReadDialogTemplate(bytes.data(), bytes.size());
  ASSERT_TRUE(dialog);
  EXPECT_FALSE(dialog->extended);
  EXPECT_EQ(dialog->style, WS_POPUP | WS_CAPTION | DS_SETFONT);
  EXPECT_EQ(dialog->cx, 100);
  EXPECT_EQ(dialog->title, "Hi");
  EXPECT_EQ(dialog->pointSize, 8);
  EXPECT_EQ(dialog->faceName, "Arial");
  ASSERT_EQ(dialog->items.size(), 1u);
  EXPECT_EQ(dialog->items[0].id, 1u);
  EXPECT_EQ(dialog->items[0].y, 20);
  EXPECT_EQ(StandardControlClass(dialog->items[0].className.ordinal), "Button");
  EXPECT_EQ(dialog->items[0].title.text, "OK");
  // The builder has to produce the same bytes as the table, which lets the other tests rely on it.
  // It is not given DS_SETFONT here although the table has that bit, so Font must set it.
  EXPECT_EQ(TemplateBuilder(WS_POPUP | WS_CAPTION, "Hi", 100, 50)
                .Font(8, "Arial")
                .Item(kButton, "OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 1, 10, 20, 40, 14)
                .Bytes(),
            bytes);
  // Each proper prefix, from 0 to 73 bytes, has to be refused. Even losing the last byte, half of
  // the creation data word, must fail rather than give a partial template.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    EXPECT_FALSE(ReadDialogTemplate(bytes.data(), cut)) << cut;
  }
}

// A template written in memory: the header's bytes (style, count, size,
// no menu or class, caption, font), each item DWORD-aligned, and the reader
// gives back every field, an ordinal class and a named one alike.
TEST(DialogTemplates, WrittenInMemoryTheyReadBackAsWritten) {
  // The font here depends on DS_SETFONT being passed in the style.
  DialogTemplateWriter writer(DS_SETFONT | WS_POPUP, 120, 80, u"Ü", 8, u"Sans");
  writer.Item(WS_TABSTOP, 4, 6, 50, 14, 1, 0x80, u"OK");
  writer.Item(0, 1, 2, 30, 40, 7, u"SysTabControl32", u"");
  const std::vector<DWORD> data = writer.Finish();
  const auto* bytes = reinterpret_cast<const BYTE*>(data.data());
  // 30 bytes reach just past the first letter of the face name: 18 of header, 4 for menu and
  // class, 4 for the one-letter caption with its terminator, 2 for the point size and 2 for the
  // "S".
  const std::vector<BYTE> header(bytes, bytes + 30);
  EXPECT_EQ(header, (std::vector<BYTE>{0x40, 0, 0, 0x80, 0, 0, 0, 0,  // style, extended style
                                       2, 0,                          // two items
                                       0, 0, 0, 0, 120, 0, 80, 0,     // x, y, cx, cy
                                       0, 0, 0, 0,                    // no menu, the dialog class
                                       0xDC, 0, 0, 0,                 // "Ü"
                                       8, 0, 'S', 0}));               // 8 points, "S"...
  // Finish gives whole DWORDs while the reader counts bytes, hence the multiplication.
  const std::optional<DialogTemplate> read = ReadDialogTemplate(data.data(), data.size() * sizeof(DWORD));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->title, "Ü");
  EXPECT_TRUE(read->hasFont);
  EXPECT_EQ(read->pointSize, 8);
  EXPECT_EQ(read->faceName, "Sans");
  ASSERT_EQ(read->items.size(), 2u);
  const DialogItem& button = read->items[0];
  // Only WS_TABSTOP was passed for this item; the writer adds WS_CHILD and WS_VISIBLE itself.
  EXPECT_EQ(button.style, WS_TABSTOP | WS_CHILD | WS_VISIBLE);
  EXPECT_EQ(std::vector<int>({button.x, button.y, button.cx, button.cy}), std::vector<int>({4, 6, 50, 14}));
  EXPECT_EQ(button.id, 1u);
  EXPECT_TRUE(button.className.isOrdinal);
  EXPECT_EQ(button.className.ordinal, 0x80);
  EXPECT_EQ(button.title.text, "OK");
  const DialogItem& tabs = read->items[1];
  EXPECT_EQ(tabs.id, 7u);
  EXPECT_FALSE(tabs.className.isOrdinal);
  EXPECT_EQ(tabs.className.text, "SysTabControl32");
  EXPECT_TRUE(tabs.title.Empty());
}

TEST(DialogTemplates, ReadTheExtendedFormAndSurviveGarbage) {
  // The last constructor argument selects the extended form. The caption has letters outside
  // ASCII, so the conversion from UTF-8 to UTF-16 and back is covered as well.
  std::vector<BYTE> bytes = TemplateBuilder(WS_POPUP | WS_CAPTION, "Größe", 120, 60, true)
                                .Font(9, "Tahoma")
                                .Item(kEdit, "text", WS_CHILD | WS_BORDER, 0x12345, 5, 5, 50, 12)
                                .Item(kStatic, "label", WS_CHILD, 7, 5, 20, 50, 8)
                                .Bytes();
  std::optional<DialogTemplate> dialog = ReadDialogTemplate(bytes.data(), bytes.size());
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(dialog->extended);
  EXPECT_EQ(dialog->title, "Größe");
  EXPECT_EQ(dialog->weight, FW_NORMAL);
  ASSERT_EQ(dialog->items.size(), 2u);
  EXPECT_EQ(dialog->items[0].id, 0x12345u);  // extended ids are 32 bits
  EXPECT_EQ(dialog->items[1].title.text, "label");
  for (size_t cut = 0; cut < bytes.size(); ++cut) EXPECT_FALSE(ReadDialogTemplate(bytes.data(), cut)) << cut;
  // An item count far beyond the bytes does not allocate ahead of them.
  std::vector<BYTE> huge = bytes;
  // In the extended header the 16-bit item count is at offset 16, after version, signature, help
  // id and the two styles. Both bytes set to 0xFF claim 65535 items where two are present, so the
  // reader must run out of bytes and fail.
  huge[16] = 0xFF;
  huge[17] = 0xFF;
  EXPECT_FALSE(ReadDialogTemplate(huge.data(), huge.size()));
  unsigned seed = 7;
  // Lengths run from 1 to 90 bytes and start over, and the fixed seed gives the same bytes on each
  // run, so a failure can be repeated. The unsigned arithmetic wraps by definition. The result is
  // ignored because the point is only that reading returns.
  for (int round = 0; round < 200; ++round) {
    std::vector<BYTE> garbage(1 + round % 90);
    for (BYTE& b : garbage) b = static_cast<BYTE>((seed = seed * 1103515245 + 12345) >> 16);
    ReadDialogTemplate(garbage.data(), garbage.size());
  }
}

// What a test's dialog procedure saw and does.
struct DialogScript {
  std::function<void(HWND)> init;
  std::function<bool(HWND, int)> command;  // true: handled
  std::vector<int> commands;
};

INT_PTR CALLBACK ScriptedDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // DWLP_USER is still zero for messages that arrive before WM_INITDIALOG, so script can be null
  // here and the WM_COMMAND branch tests for it.
  auto* script = reinterpret_cast<DialogScript*>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    script = reinterpret_cast<DialogScript*>(lParam);
    if (script->init) script->init(dialog);
    // TRUE lets the dialog manager give the focus to the first tab stop, which the keyboard test
    // depends on.
    return TRUE;
  }
  // BN_CLICKED is 0, so this drops the notifications of edits, list boxes and combo boxes, which
  // carry other codes. Return and Escape arrive as IDOK and IDCANCEL with the same zero and are
  // recorded like clicks.
  if (message == WM_COMMAND && script && HIWORD(wParam) == BN_CLICKED) {
    script->commands.push_back(LOWORD(wParam));
    if (script->command && script->command(dialog, LOWORD(wParam))) return TRUE;
    // Reached when command is empty or returned false. EndDialog suits a modal dialog, so a
    // modeless test whose OK or Cancel is pressed sets a command that returns true.
    if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
      EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    }
  }
  return FALSE;
}

// Stands in for the user of a modal dialog. The query is recorded before answer runs, so asked
// also counts those left unanswered; with no function set the reply is nullopt.
class Responder : public ModalResponder {
 public:
  std::function<std::optional<DialogAnswer>(const DialogQuery&)> answer;
  std::vector<DialogQuery> asked;
  std::optional<DialogAnswer> AnswerDialog(const DialogQuery& query) override {
    asked.push_back(query);
    return answer ? answer(query) : std::nullopt;
  }
};

// The controls the tests address are 101, the edit, 102, the check box, and 103, the list box. The
// dialog has no WS_VISIBLE, so whoever runs it has to show it. The windows are made from the
// returned bytes, so callers keep the vector in a variable across the call.
std::vector<BYTE> OptionsDialog() {
  return TemplateBuilder(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, "Options", 200, 110)
      .Font(8, "MS Shell Dlg")
      .Item(kStatic, "&Name:", WS_CHILD | WS_VISIBLE, -1, 7, 9, 30, 8)
      .Item(kEdit, "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 101, 40, 7, 100, 12)
      .Item(kButton, "&Bold", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 102, 40, 24, 60, 10)
      .Item(kListBox, "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY, 103, 40, 38, 100, 40)
      .Item(kButton, "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, 146, 7, 50, 14)
      .Item(kButton, "Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP, IDCANCEL, 146, 24, 50, 14)
      .Bytes();
}

// The order is WM_INITDIALOG and init, then the loop asks the responder, puts its values into the
// controls and presses IDOK, whereupon command reads the controls and ends the dialog. Only then
// does the DialogBoxIndirectParamA call return.
TEST_F(Dialogs, AModalDialogRunsItsLoopUntilTheResponderAnswersIt) {
  HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300});
  std::vector<BYTE> bytes = OptionsDialog();
  struct Result {
    std::string name;
    UINT bold = 0;
    int selected = -1;
    bool ownerDisabled = false;
  } result;
  DialogScript script;
  script.init = [](HWND dialog) {
    SetDlgItemTextA(dialog, 101, "old");
    // The list box has no LBS_SORT, so the items keep this order and "Blue" is at index 2; sorted,
    // it would be at 0.
    for (const char* s : {"Red", "Green", "Blue"}) SendDlgItemMessageA(dialog, 103, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  };
  script.command = [&](HWND dialog, int id) {
    // Other ids return false and fall through to the default handling in ScriptedDialog.
    if (id != IDOK) return false;
    char name[64];
    // The controls and the disabled state of the owner have to be read here: by the time the modal
    // call returns, the dialog is destroyed and the owner is enabled again.
    GetDlgItemTextA(dialog, 101, name, sizeof(name));
    result.name = name;
    result.bold = IsDlgButtonChecked(dialog, 102);
    result.selected = static_cast<int>(SendDlgItemMessageA(dialog, 103, LB_GETCURSEL, 0, 0));
    result.ownerDisabled = !IsWindowEnabled(GetWindow(dialog, GW_OWNER));
    EndDialog(dialog, IDOK);
    return true;
  };
  Responder responder;
  responder.answer = [](const DialogQuery& query) -> std::optional<DialogAnswer> {
    // The template is not visible by itself, so this shows that the modal call has shown the
    // window before asking.
    EXPECT_TRUE(IsWindowVisible(query.window));
    korvane::SaveWindowAsPng(query.window, PicturePath("options_dialog.png").c_str());
    return DialogAnswer{{DialogControlValue::Text(101, "new name"), DialogControlValue::Check(102, BST_CHECKED),
                         DialogControlValue::Text(103, "blue")},
                        IDOK};
  };
  // Declared after responder, so it is destroyed first and does not outlast the object it refers
  // to.
  ScopedModalResponder installed(responder);
  // Drops what making the owner logged, so the WM_ENTERIDLE found at the end comes from the
  // dialog's loop.
  ClearLog();
  INT_PTR answer = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), owner,
                                           ScriptedDialog, reinterpret_cast<LPARAM>(&script));
  EXPECT_EQ(answer, IDOK);
  EXPECT_EQ(result.name, "new name");
  EXPECT_EQ(result.bold, static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(result.selected, 2);  // "Blue", found by its text without regard to case
  EXPECT_TRUE(result.ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(owner));
  ASSERT_EQ(responder.asked.size(), 1u);
  EXPECT_EQ(responder.asked[0].title, "Options");
  EXPECT_EQ(responder.asked[0].round, 0);
  EXPECT_FALSE(IsWindow(responder.asked[0].window));  // destroyed when its loop ended
  EXPECT_FALSE(MessagesOf(owner, {WM_ENTERIDLE}).empty());
}

// No responder is installed here, so the loop has to find its own way out. OK is reported as
// handled but does not end the dialog; for Cancel command returns false, ScriptedDialog calls
// EndDialog, and the call returns IDCANCEL.
TEST_F(Dialogs, AnUnansweredDialogPressesItsDefaultButtonThenCancel) {
  std::vector<BYTE> bytes = OptionsDialog();
  DialogScript script;
  int okPresses = 0;
  script.command = [&](HWND, int id) {
    if (id == IDOK) ++okPresses;
    return id == IDOK;  // OK refuses to close, as a dialog with an invalid field does
  };
  ::testing::internal::CaptureStderr();
  INT_PTR answer = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr,
                                           ScriptedDialog, reinterpret_cast<LPARAM>(&script));
  std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(answer, IDCANCEL);
  EXPECT_EQ(okPresses, 1);
  EXPECT_EQ(script.commands, (std::vector<int>{IDOK, IDCANCEL}));
  // Both automatic presses are reported on stderr with the dialog's title; button 1 is IDOK.
  EXPECT_EQ(log,
            "dialog \"Options\": button 1 (default button)\n"
            "dialog \"Options\": Cancel (the default did not close it)\n");
}

TEST_F(Dialogs, TheKeyboardMovesTheFocusAndPressesButtons) {
  std::vector<BYTE> bytes = TemplateBuilder(WS_POPUP | WS_CAPTION | WS_VISIBLE, "Keys", 200, 80)
                                .Font(8, "MS Shell Dlg")
                                .Item(kEdit, "first", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 201, 7, 7, 100, 12)
                                .Item(kEdit, "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 202, 7, 24, 100, 12)
                                .Item(kButton, "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, 120, 7, 50, 14)
                                .Item(kButton, "Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP, IDCANCEL, 120, 24, 50, 14)
                                .Bytes();
  DialogScript script;
  // Returning true also keeps ScriptedDialog from calling EndDialog, so the presses can be counted
  // while the window stays.
  script.command = [](HWND, int) { return true; };  // keep the modeless dialog open
  HWND dialog = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr,
                                           ScriptedDialog, reinterpret_cast<LPARAM>(&script));
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(IsWindowVisible(dialog));
  HWND first = GetDlgItem(dialog, 201), second = GetDlgItem(dialog, 202);
  EXPECT_EQ(GetFocus(), first);
  DWORD start = 0, end = 0;
  SendMessageA(first, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(end - start, 5u);  // the text is selected, ready to be typed over
  // Empties the queue as an application's message loop would. A message that IsDialogMessageA has
  // processed must not be translated or dispatched again, or a key would act twice.
  auto run = [&] {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!IsDialogMessageA(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    }
  };
  synthetic::TypeText("typed");
  synthetic::TapKey(VK_TAB);
  run();
  EXPECT_EQ(GetFocus(), second);
  char text[32];
  GetDlgItemTextA(dialog, 201, text, sizeof(text));
  // "typed" and not "firsttyped": the first key replaced the selected text.
  EXPECT_STREQ(text, "typed");
  synthetic::TapKey(VK_TAB, {VK_SHIFT});
  run();
  EXPECT_EQ(GetFocus(), first);
  // With the focus in an edit, Return presses the default button and Escape presses Cancel. The
  // three tabs then go from 201 to 202, to OK and to Cancel, where Return presses Cancel instead
  // of the default: ids 1, 2, 2.
  synthetic::TapKey(VK_RETURN);
  synthetic::TapKey(VK_ESCAPE);
  synthetic::TapKey(VK_TAB);
  synthetic::TapKey(VK_TAB);
  synthetic::TapKey(VK_TAB);  // to Cancel
  synthetic::TapKey(VK_RETURN);  // a focused push button is the one pressed
  run();
  EXPECT_EQ(script.commands, (std::vector<int>{IDOK, IDCANCEL, IDCANCEL}));
  DestroyWindow(dialog);
}

// Return and Escape in a combo box whose list is open pick or drop the
// list's item and close the list; the dialog's buttons are left alone.
TEST_F(Dialogs, ReturnAndEscapeInAnOpenComboBoxListStayWithTheList) {
  std::vector<BYTE> bytes =
      TemplateBuilder(WS_POPUP | WS_CAPTION | WS_VISIBLE, "Combo", 200, 80)
          .Font(8, "MS Shell Dlg")
          .Item(kComboBox, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 301, 7, 7, 100, 60)
          .Item(kButton, "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, 120, 7, 50, 14)
          .Item(kButton, "Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP, IDCANCEL, 120, 24, 50, 14)
          .Bytes();
  DialogScript script;
  // Notifications of the combo box itself have nonzero codes and are not recorded, so commands
  // would fill only through a button press.
  script.command = [](HWND, int) { return true; };
  HWND dialog = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr,
                                           ScriptedDialog, reinterpret_cast<LPARAM>(&script));
  ASSERT_NE(dialog, nullptr);
  HWND combo = GetDlgItem(dialog, 301);
  for (const char* item : {"name", "region_id", "total"}) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  SetFocus(combo);
  auto run = [&] {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!IsDialogMessageA(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    }
  };
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  // Nothing is selected yet, so Down moves to index 0 and Return has to keep it while closing the
  // list.
  synthetic::TapKey(VK_DOWN);
  synthetic::TapKey(VK_RETURN);
  run();
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);
  EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  synthetic::TapKey(VK_ESCAPE);
  run();
  EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  // The streamed part is evaluated only if the check fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(script.commands.empty()) << script.commands.front();
  // With the list closed, the keys are the dialog's again.
  synthetic::TapKey(VK_RETURN);
  synthetic::TapKey(VK_ESCAPE);
  run();
  EXPECT_EQ(script.commands, (std::vector<int>{IDOK, IDCANCEL}));
  DestroyWindow(dialog);
}

// A dialog given another font (as a page is given the studio's) keeps the
// font it made from its template for the controls that draw with it.
TEST_F(Dialogs, AFontGivenLaterLeavesTheTemplateFontToTheControls) {
  std::vector<BYTE> bytes = OptionsDialog();
  DialogScript script;
  HWND dialog = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr,
                                           ScriptedDialog, reinterpret_cast<LPARAM>(&script));
  ASSERT_NE(dialog, nullptr);
  // Taken from the check box and not from the dialog, whose own font is about to be replaced.
  const auto templateFont = reinterpret_cast<HFONT>(SendDlgItemMessageA(dialog, 102, WM_GETFONT, 0, 0));
  ASSERT_NE(templateFont, nullptr);
  LOGFONTA before{};
  ASSERT_NE(GetObjectA(templateFont, sizeof before, &before), 0);
  LOGFONTA other = before;
  other.lfHeight = -20;
  HFONT given = CreateFontIndirectA(&other);
  SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(given), FALSE);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)), given);
  LOGFONTA after{};
  // GetObjectA returns 0 for a deleted font, so a nonzero result shows that the handle the
  // controls hold is still alive.
  EXPECT_NE(GetObjectA(templateFont, sizeof after, &after), 0);
  EXPECT_EQ(after.lfHeight, before.lfHeight);
  // WM_SETFONT does not hand over ownership, so the test deletes its font itself, and only after
  // the dialog using it is gone.
  DestroyWindow(dialog);
  DeleteObject(given);
}

// This template has no font, which the mapping check at the end needs. Its ids 1 and 2 equal IDOK
// and IDCANCEL, so a click on radio button "A" would reach EndDialog in ScriptedDialog; the test
// clicks "C".
TEST_F(Dialogs, ItemHelpersReadNumbersAndChecks) {
  std::vector<BYTE> bytes = TemplateBuilder(WS_POPUP, "Items", 200, 80)
                                .Item(kEdit, "", WS_CHILD, 1, 0, 0, 50, 12)
                                .Item(kButton, "A", WS_CHILD | WS_GROUP | BS_AUTORADIOBUTTON, 2, 0, 20, 50, 10)
                                .Item(kButton, "B", WS_CHILD | BS_AUTORADIOBUTTON, 3, 0, 30, 50, 10)
                                .Item(kButton, "C", WS_CHILD | BS_AUTORADIOBUTTON, 4, 0, 40, 50, 10)
                                .Bytes();
  DialogScript script;
  HWND dialog = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr,
                                           ScriptedDialog, reinterpret_cast<LPARAM>(&script));
  // Spaces around a number are accepted, trailing letters and an empty text are not. The limits
  // depend on isSigned: 4294967295 fits unsigned and one more fails, while 2147483648 is already
  // one too many for signed. A failure gives 0.
  const struct {
    const char* text;
    BOOL isSigned;
    BOOL ok;
    UINT value;
  } cases[] = {{"  42 ", FALSE, TRUE, 42},      {"-5", TRUE, TRUE, static_cast<UINT>(-5)},
               {"-5", FALSE, FALSE, 0},         {"12a", FALSE, FALSE, 0},
               {"", FALSE, FALSE, 0},           {"4294967295", FALSE, TRUE, 4294967295u},
               {"4294967296", FALSE, FALSE, 0}, {"2147483648", TRUE, FALSE, 0}};
  for (const auto& c : cases) {
    SetDlgItemTextA(dialog, 1, c.text);
    // Starts as the opposite of the expected flag, so a call that leaves it untouched fails the
    // check.
    BOOL ok = !c.ok;
    EXPECT_EQ(GetDlgItemInt(dialog, 1, &ok, c.isSigned), c.value) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
  }
  SetDlgItemInt(dialog, 1, static_cast<UINT>(-12), TRUE);
  char text[16];
  GetDlgItemTextA(dialog, 1, text, sizeof(text));
  EXPECT_STREQ(text, "-12");

  // Checks 3 and clears the others in the range 2 to 4. It sends no click, as the commands check
  // below confirms.
  CheckRadioButton(dialog, 2, 4, 3);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 3), static_cast<UINT>(BST_CHECKED));
  SendDlgItemMessageA(dialog, 4, BM_CLICK, 0, 0);  // an auto radio button clears its group
  EXPECT_EQ(IsDlgButtonChecked(dialog, 3), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 4), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(script.commands, std::vector<int>{4});
  // Horizontal units are quarters and vertical ones eighths of the base units, so 4 and 8 map to
  // exactly one base unit each; a base of 8 by 16 would give right 8 and bottom 16.
  RECT units{0, 0, 4, 8};
  MapDialogRect(dialog, &units);
  LONG system = GetDialogBaseUnits();
  EXPECT_EQ(units.right, LOWORD(system));  // no font: the system font's units
  EXPECT_EQ(units.bottom, HIWORD(system));
  DestroyWindow(dialog);
}

}  // namespace
}  // namespace korvane::user::test
