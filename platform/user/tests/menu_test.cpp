// Menus: items and their states, menus and keys from resources, the menu bar
// of a frame, popup menus answered by the responder or by synthetic input,
// and accelerator tables.
#include <functional>
#include <string>

#include "platform/kernel/module.h"
#include "platform/user/tests/data/menus.h"
#include "platform/user/tests/user_test_support.h"

namespace korvane::user::test {
namespace KORVANE_FILE_NAMESPACE {

// Exercises menus from building and loading them to choosing from them, and the accelerator tables
// that stand in for them. The fixture keeps a resource module loaded for each test, makes frames
// that carry its menu, and reads the WM_COMMAND messages back from the message log. Popups are
// driven in two ways through a responder: it either answers with a command ID, or queues synthetic
// input on the first round and returns no answer, which leaves the choice to that input. Tests
// that read the log clear it just before the action, so that messages from setting up the window
// don't count.
class MenuTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    resources = LoadLibraryA("usertestres.dll");
    ASSERT_NE(resources, nullptr);
  }
  void TearDown() override {
    // The module stays loaded until the base fixture has finished its own teardown.
    UserTest::TearDown();
    FreeLibrary(resources);
  }

  // A framed window with the test menu as its bar.
  HWND Frame() {
    HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {40, 40, 440, 300}, nullptr, 0, "Frame");
    // Once set, the menu belongs to the frame and is destroyed with it, so callers don't destroy
    // it.
    SetMenu(frame, LoadMenuA(resources, MAKEINTRESOURCE(IDR_FRAME_MENU)));
    Pump();
    return frame;
  }

  // Returns whole wParam values, in log order. A choice from a menu has a high word of 0 and so
  // equals the bare ID, while an accelerator sets it to 1, which the expected lists must spell out
  // with MAKEWPARAM.
  std::vector<WPARAM> Commands(HWND window) {
    std::vector<WPARAM> out;
    for (const LoggedMessage& m : Logged())
      if (m.hwnd == window && m.message == WM_COMMAND) out.push_back(m.wParam);
    return out;
  }

  HMODULE resources = nullptr;
};

// The flags decide whether item is a position or a command ID. Text longer than 63 characters is
// cut to fit the buffer.
std::string Text(HMENU menu, UINT item, UINT flags) {
  char buffer[64];
  GetMenuStringA(menu, item, buffer, sizeof buffer, flags);
  return buffer;
}

// Answers popup menus with a function of the query.
class MenuResponder : public ModalResponder {
 public:
  explicit MenuResponder(std::function<std::optional<UINT>(const PopupMenuQuery&)> answer) : answer_(std::move(answer)) {}
  std::optional<UINT> AnswerPopupMenu(const PopupMenuQuery& query) override {
    // The query is stored before the answer is worked out, so declined rounds are counted as well.
    queries.push_back(query);
    return answer_(query);
  }
  std::vector<PopupMenuQuery> queries;

 private:
  std::function<std::optional<UINT>(const PopupMenuQuery&)> answer_;
};

TEST_F(MenuTest, ItemsAreAddedChangedAndTakenOut) {
  HMENU menu = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  ASSERT_TRUE(AppendMenuA(menu, MF_STRING, 10, "&One"));
  ASSERT_TRUE(AppendMenuA(menu, MF_SEPARATOR, 0, nullptr));
  ASSERT_TRUE(AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&Sub"));
  ASSERT_TRUE(AppendMenuA(sub, MF_STRING | MF_GRAYED, 20, "Deep"));
  ASSERT_TRUE(InsertMenuA(menu, 0, MF_BYPOSITION | MF_CHECKED, 5, "Zero"));
  // Here 10 is a command ID, not a position. The order so far is Zero, One, separator, Sub, and
  // the new item goes in front of One, at position 1.
  ASSERT_TRUE(InsertMenuA(menu, 10, MF_BYCOMMAND, 7, "Before one"));

  EXPECT_EQ(GetMenuItemCount(menu), 5);
  // A popup item has no command, so its ID reads as -1, and its state carries the number of items
  // in the submenu in the high byte: sub holds one item, hence 1 << 8.
  const struct {
    UINT position;
    UINT id;
    std::string text;
    UINT state;
  } expected[] = {
      {0, 5, "Zero", MF_CHECKED},
      {1, 7, "Before one", 0},
      {2, 10, "&One", 0},
      {3, 0, "", MF_SEPARATOR},
      {4, static_cast<UINT>(-1), "&Sub", MF_POPUP | (1u << 8)},
  };
  for (const auto& item : expected) {
    EXPECT_EQ(GetMenuItemID(menu, static_cast<int>(item.position)), item.id) << item.position;
    EXPECT_EQ(Text(menu, item.position, MF_BYPOSITION), item.text) << item.position;
    EXPECT_EQ(GetMenuState(menu, item.position, MF_BYPOSITION), item.state) << item.position;
  }
  EXPECT_EQ(GetSubMenu(menu, 4), sub);
  // By command, items of submenus are found too.
  EXPECT_EQ(GetMenuState(menu, 20, MF_BYCOMMAND), MF_GRAYED);
  // The return value is the state before the call, which is why enabling yields MF_GRAYED and only
  // the next query yields 0. An ID that isn't found gives -1.
  EXPECT_EQ(EnableMenuItem(menu, 20, MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
  EXPECT_EQ(GetMenuState(menu, 20, MF_BYCOMMAND), 0u);
  EXPECT_EQ(EnableMenuItem(menu, 99, MF_GRAYED), -1);
  EXPECT_EQ(CheckMenuItem(menu, 5, MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
  EXPECT_EQ(GetMenuState(menu, 99, MF_BYCOMMAND), static_cast<UINT>(-1));

  // The item keeps its position, 2, but its ID changes from 10 to 11, so later lookups by command
  // have to use 11.
  ASSERT_TRUE(ModifyMenuA(menu, 10, MF_BYCOMMAND | MF_STRING, 11, "&Eleven"));
  EXPECT_EQ(GetMenuItemID(menu, 2), 11u);
  EXPECT_EQ(Text(menu, 11, MF_BYCOMMAND), "&Eleven");

  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  char buffer[32];
  info.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE | MIIM_SUBMENU;
  info.dwTypeData = buffer;
  // On the way in cch is the size of the buffer; on the way out it is the length of the text
  // without its terminator, 4 for "&Sub". It must be set again before the structure is used for
  // another string.
  info.cch = sizeof buffer;
  ASSERT_TRUE(GetMenuItemInfoA(menu, 4, TRUE, &info));
  EXPECT_EQ(info.hSubMenu, sub);
  EXPECT_STREQ(buffer, "&Sub");
  EXPECT_EQ(info.cch, 4u);

  // RemoveMenu leaves the popup alive; DeleteMenu destroys it.
  ASSERT_TRUE(RemoveMenu(menu, 4, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(sub));
  // The popup is attached a second time so that DeleteMenu has a live one to destroy. Four items
  // were left, so it lands at position 4 again.
  ASSERT_TRUE(AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Again"));
  ASSERT_TRUE(DeleteMenu(menu, 4, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(sub));
  EXPECT_FALSE(DeleteMenu(menu, 99, MF_BYCOMMAND));
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_FALSE(IsMenu(menu));
  // A destroyed handle is refused.
  EXPECT_FALSE(AppendMenuA(menu, MF_STRING, 1, "x"));
}

TEST_F(MenuTest, RadioItemsCheckOneOfARange) {
  HMENU menu = CreatePopupMenu();
  // Item 1 starts out checked, so the test can tell whether choosing item 2 clears the rest of the
  // range.
  for (UINT id = 1; id <= 4; ++id) AppendMenuA(menu, MF_STRING | (id == 1 ? MF_CHECKED : 0), id, "x");
  // The range is 1 to 3 and the chosen item 2. Item 4 lies outside and must keep its state.
  ASSERT_TRUE(CheckMenuRadioItem(menu, 1, 3, 2, MF_BYCOMMAND));
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE | MIIM_STATE;
  const struct {
    UINT id;
    bool checked;
    bool radio;
  } cases[] = {{1, false, false}, {2, true, true}, {3, false, false}, {4, false, false}};
  for (const auto& c : cases) {
    GetMenuItemInfoA(menu, c.id, FALSE, &info);
    EXPECT_EQ((info.fState & MFS_CHECKED) != 0, c.checked) << c.id;
    EXPECT_EQ((info.fType & MFT_RADIOCHECK) != 0, c.radio) << c.id;
  }
  // 9 is neither in the range nor in the menu, so the call fails.
  EXPECT_FALSE(CheckMenuRadioItem(menu, 1, 3, 9, MF_BYCOMMAND));
  DestroyMenu(menu);
}

TEST_F(MenuTest, MenusAndKeysLoadFromResources) {
  HMENU bar = LoadMenuA(resources, MAKEINTRESOURCE(IDR_FRAME_MENU));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(GetMenuItemCount(bar), 3);
  HMENU file = GetSubMenu(bar, 0);
  EXPECT_EQ(GetMenuItemCount(file), 5);
  // The tab and the key name after it are part of the item's text.
  EXPECT_EQ(Text(file, ID_FILE_OPEN, MF_BYCOMMAND), "&Open...\tCtrl+O");
  EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), MF_SEPARATOR);
  // The lookup starts at the bar and descends into its popups, so no submenu handle is needed.
  EXPECT_EQ(GetMenuState(bar, ID_VIEW_SMALL, MF_BYCOMMAND), MF_CHECKED);
  EXPECT_EQ(GetMenuState(bar, ID_EDIT_PASTE, MF_BYCOMMAND), MF_GRAYED);
  // The third entry of the bar is a plain command, not a popup, which is why it has a real ID.
  EXPECT_EQ(GetMenuItemID(bar, 2), static_cast<UINT>(ID_HELP_ABOUT));
  DestroyMenu(bar);

  HMENU extended = LoadMenuA(resources, MAKEINTRESOURCE(IDR_EX_MENU));
  ASSERT_NE(extended, nullptr);
  HMENU tools = GetSubMenu(extended, 0);
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE | MIIM_STATE;
  GetMenuItemInfoA(tools, ID_VIEW_SMALL, FALSE, &info);
  // Compared whole, so the item must have no type bit other than the radio mark.
  EXPECT_EQ(info.fType, static_cast<UINT>(MFT_RADIOCHECK));
  EXPECT_EQ(info.fState, static_cast<UINT>(MFS_CHECKED));
  EXPECT_EQ(GetMenuState(tools, 1, MF_BYPOSITION), MF_SEPARATOR);
  EXPECT_EQ(GetMenuState(tools, ID_VIEW_LARGE, MF_BYCOMMAND), MF_GRAYED);
  DestroyMenu(extended);

  EXPECT_EQ(LoadMenuA(resources, MAKEINTRESOURCE(999)), nullptr);
  // A template in memory ends at its last item; an unknown form is refused.
  const BYTE inMemory[] = {0, 0, 0, 0, 0x80, 0, 9, 0, 'Q', 0, 0, 0};
  HMENU small = LoadMenuIndirectA(inMemory);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(GetMenuItemID(small, 0), 9u);
  DestroyMenu(small);
  const BYTE unknownForm[] = {7, 0, 0, 0};
  EXPECT_EQ(LoadMenuIndirectA(unknownForm), nullptr);

  HACCEL keys = LoadAcceleratorsA(resources, MAKEINTRESOURCE(IDR_FRAME_KEYS));
  ASSERT_NE(keys, nullptr);
  ACCEL entries[8];
  // With no destination the call only reports how many entries there are; the second call copies
  // them, at most 8, the size of the array.
  ASSERT_EQ(CopyAcceleratorTableA(keys, nullptr, 0), 5);
  ASSERT_EQ(CopyAcceleratorTableA(keys, entries, 8), 5);
  EXPECT_EQ(entries[0].fVirt, FVIRTKEY | FCONTROL);
  EXPECT_EQ(entries[0].key, 'N');
  EXPECT_EQ(entries[3].key, VK_F1);
  // This entry has no FVIRTKEY, so its key is a character code: 3 is what Ctrl+C produces as a
  // character. It can match only a WM_CHAR, which needs TranslateMessage in the loop.
  EXPECT_EQ(entries[4].fVirt, 0);
  EXPECT_EQ(entries[4].key, 3);
  EXPECT_TRUE(DestroyAcceleratorTable(keys));
  // The first call has ended the handle, so a second one fails.
  EXPECT_FALSE(DestroyAcceleratorTable(keys));
}

TEST_F(MenuTest, TheMenuBarTakesRoomAndAnswersHitTests) {
  HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {40, 40, 440, 300}, nullptr, 0, "Frame");
  RECT before;
  GetClientRect(frame, &before);
  HMENU bar = LoadMenuA(resources, MAKEINTRESOURCE(IDR_FRAME_MENU));
  ASSERT_TRUE(SetMenu(frame, bar));
  EXPECT_EQ(GetMenu(frame), bar);
  RECT after;
  GetClientRect(frame, &after);
  // The three entries fit in one row, so the bar costs the client area exactly one menu height.
  EXPECT_EQ(before.bottom - after.bottom, GetSystemMetrics(SM_CYMENU));

  RECT file;
  ASSERT_TRUE(GetMenuItemRect(frame, bar, 0, &file));
  POINT inBar{(file.left + file.right) / 2, (file.top + file.bottom) / 2};
  // GetMenuItemRect gives screen coordinates, which are also what WM_NCHITTEST expects, so the
  // point needs no conversion.
  EXPECT_EQ(SendMessageA(frame, WM_NCHITTEST, 0, MAKELPARAM(inBar.x, inBar.y)), HTMENU);
  RECT about;
  ASSERT_TRUE(GetMenuItemRect(frame, bar, 2, &about));
  // A rectangle's right edge is exclusive, so neighbours may touch: with file.right at 80, an
  // about.left of 80 passes and 79 fails.
  EXPECT_GT(about.left, file.right - 1);
  Pump();
  SaveWindowAsPng(frame, PicturePath("menu_bar.png").c_str());
  // Destroying the window destroys its menu bar.
  DestroyWindow(frame);
  EXPECT_FALSE(IsMenu(bar));
}

TEST_F(MenuTest, AClickOnTheBarOpensAPopupAndTheResponderChooses) {
  HWND frame = Frame();
  HMENU bar = GetMenu(frame);
  // The answer is a command ID that may sit anywhere below the menu in the query. For a click on
  // the bar that menu is the whole bar, so an item outside the clicked popup can be chosen.
  MenuResponder responder([](const PopupMenuQuery&) { return std::optional<UINT>(ID_VIEW_LARGE); });
  ScopedModalResponder scope(responder);
  RECT file;
  GetMenuItemRect(frame, bar, 0, &file);
  ClearLog();
  // The item rectangle is in screen coordinates, like the point to click, and 5 pixels in from its
  // corner is inside the item.
  synthetic::Click({file.left + 5, file.top + 5});
  Pump();
  ASSERT_EQ(responder.queries.size(), 1u);
  EXPECT_TRUE(responder.queries[0].fromMenuBar);
  EXPECT_EQ(responder.queries[0].menu, bar);
  // The bar's popup and the submenu on the way heard WM_INITMENUPOPUP.
  std::vector<UINT> sequence = MessagesOf(frame, {WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_EXITMENULOOP});
  EXPECT_EQ(sequence, (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_INITMENUPOPUP, WM_EXITMENULOOP}));
  EXPECT_EQ(Commands(frame), (std::vector<WPARAM>{ID_VIEW_LARGE}));
}

TEST_F(MenuTest, PopupMenusReturnTheirCommand) {
  HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {40, 40, 440, 300});
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 31, "&Cut");
  AppendMenuA(menu, MF_STRING | MF_GRAYED, 32, "&Paste");
  // With TPM_RETURNCMD the call returns the chosen ID and no WM_COMMAND follows; a grayed item, an
  // unknown ID, 0 and no answer all come back as 0. Without the flag the call returns TRUE and the
  // command goes to the owner as a message.
  const struct {
    const char* what;
    std::optional<UINT> answer;
    UINT flags;
    BOOL expected;
  } cases[] = {
      {"chosen", 31, TPM_RETURNCMD, 31},
      {"disabled", 32, TPM_RETURNCMD, 0},
      {"missing", 99, TPM_RETURNCMD, 0},
      {"dismissed", 0, TPM_RETURNCMD, 0},
      {"no answer", std::nullopt, TPM_RETURNCMD, 0},
      {"posted", 31, 0, TRUE},
  };
  for (const auto& c : cases) {
    MenuResponder responder([&](const PopupMenuQuery&) { return c.answer; });
    ScopedModalResponder scope(responder);
    ClearLog();
    EXPECT_EQ(TrackPopupMenu(menu, c.flags, 100, 100, 0, owner, nullptr), c.expected) << c.what;
    // The command of the "posted" case is still in the queue when the call returns, so it has to
    // be pumped before the log is read.
    Pump();
    std::vector<WPARAM> expected;
    if (c.flags == 0) expected.push_back(31);
    EXPECT_EQ(Commands(owner), expected) << c.what;
    ASSERT_EQ(responder.queries.size(), c.answer ? 1u : 1u) << c.what;
    EXPECT_FALSE(responder.queries[0].fromMenuBar);
  }
  DestroyMenu(menu);
}

TEST_F(MenuTest, PopupMenusFollowSyntheticClicksAndKeys) {
  HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {40, 40, 440, 300});
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 41, "&First");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, 42, "&Second");
  {
    // A click on the second item.
    MenuResponder responder([&](const PopupMenuQuery& query) -> std::optional<UINT> {
      RECT item;
      // Input is queued on round 0 only; doing it on each round would leave surplus clicks behind
      // for later tests of the same menu. Position 2 is the second command, as the separator takes
      // position 1.
      if (query.round == 0 && GetMenuItemRect(owner, query.menu, 2, &item)) synthetic::Click({item.left + 4, item.top + 4});
      return std::nullopt;
    });
    ScopedModalResponder scope(responder);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 60, 60, 0, owner, nullptr), 42);
  }
  {
    // Down twice skips the separator and wraps back; enter chooses.
    MenuResponder responder([&](const PopupMenuQuery& query) -> std::optional<UINT> {
      if (query.round == 0) {
        // Keyboard input goes to the foreground window, so the owner has to be brought forward
        // before any key is tapped.
        SetForegroundWindow(owner);
        // Nothing is selected when this popup opens. The three presses therefore land on 41, on 42
        // past the separator, and on 41 again, which Return then chooses.
        for (UINT key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}) synthetic::TapKey(key);
      }
      return std::nullopt;
    });
    ScopedModalResponder scope(responder);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 60, 60, 0, owner, nullptr), 41);
  }
  {
    // A mnemonic chooses at once; a click outside dismisses.
    MenuResponder responder([&](const PopupMenuQuery& query) -> std::optional<UINT> {
      if (query.round == 0) {
        SetForegroundWindow(owner);
        // The letter matches the mnemonic of "&Second" whatever its case, and no Return is needed.
        synthetic::TypeText("s");
      }
      return std::nullopt;
    });
    ScopedModalResponder scope(responder);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 60, 60, 0, owner, nullptr), 42);
  }
  {
    MenuResponder responder([&](const PopupMenuQuery& query) -> std::optional<UINT> {
      // The point is well away from the popup opened at 60,60, so no item is hit and the result is
      // 0.
      if (query.round == 0) synthetic::Click(synthetic::ScreenPoint(owner, 300, 200));
      return std::nullopt;
    });
    ScopedModalResponder scope(responder);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 60, 60, 0, owner, nullptr), 0);
  }
  DestroyMenu(menu);
}

TEST_F(MenuTest, AltAndAMnemonicOpenTheBarItem) {
  HWND frame = Frame();
  SetForegroundWindow(frame);
  Pump();
  MenuResponder responder([&](const PopupMenuQuery& query) -> std::optional<UINT> {
    // Opened by keyboard, the first item is selected: down once, then enter.
    if (query.round == 0) {
      // A single press is enough here to reach the second entry, Open, because the popup opened
      // with its first one selected; a popup from TrackPopupMenu would need two.
      synthetic::TapKey(VK_DOWN);
      synthetic::TapKey(VK_RETURN);
    }
    return std::nullopt;
  });
  ScopedModalResponder scope(responder);
  ClearLog();
  // F is tapped while Alt is held, which opens the bar entry with that mnemonic; the popup then
  // asks the responder, which queues the remaining keys.
  synthetic::TapKey('F', {VK_MENU});
  Pump();
  EXPECT_EQ(Commands(frame), (std::vector<WPARAM>{ID_FILE_OPEN}));
  // The menu is drawn where its popup opened: one WM_MENUSELECT names it.
  bool selectedOpen = false;
  // Other items are selected on the way, so the log is searched for one matching entry instead of
  // being compared whole. For a command item the low word of wParam is its ID.
  for (const LoggedMessage& m : Logged())
    if (m.message == WM_MENUSELECT && LOWORD(m.wParam) == ID_FILE_OPEN) selectedOpen = true;
  EXPECT_TRUE(selectedOpen);
}

TEST_F(MenuTest, AcceleratorsSendCommandsUnlessTheirItemIsDisabled) {
  HWND frame = Frame();
  SetForegroundWindow(frame);
  SetFocus(frame);
  HACCEL keys = LoadAcceleratorsA(resources, MAKEINTRESOURCE(IDR_FRAME_KEYS));
  ASSERT_NE(keys, nullptr);
  // Each message must be offered to the accelerator table before it is translated or dispatched.
  // One that is taken must go no further, or the key would act a second time. TranslateMessage is
  // what turns Ctrl+C into the character that the last case relies on.
  auto run = [&] {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (TranslateAcceleratorA(frame, keys, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  };
  // The 1 in the high word marks a command as coming from an accelerator. An empty list means that
  // the key gives no command, either because nothing matches it or because its menu item is
  // grayed.
  const struct {
    const char* what;
    std::function<void()> keys;
    std::vector<WPARAM> commands;
  } cases[] = {
      {"ctrl+o", [] { synthetic::TapKey('O', {VK_CONTROL}); }, {MAKEWPARAM(ID_FILE_OPEN, 1)}},
      {"o alone", [] { synthetic::TapKey('O'); }, {}},
      {"f1", [] { synthetic::TapKey(VK_F1); }, {MAKEWPARAM(ID_HELP_ABOUT, 1)}},
      {"ctrl+v: paste is grayed", [] { synthetic::TapKey('V', {VK_CONTROL}); }, {}},
      {"ctrl+c as a character", [] { synthetic::TapKey('C', {VK_CONTROL}); }, {MAKEWPARAM(ID_EDIT_COPY, 1)}},
  };
  for (const auto& c : cases) {
    ClearLog();
    c.keys();
    run();
    EXPECT_EQ(Commands(frame), c.commands) << c.what;
  }
  // The paste item's popup heard WM_INITMENUPOPUP before the key was refused.
  ClearLog();
  synthetic::TapKey('V', {VK_CONTROL});
  run();
  // Both messages are sent although no command follows: they give the frame its chance to enable
  // the item before its state is tested.
  EXPECT_EQ(MessagesOf(frame, {WM_INITMENU, WM_INITMENUPOPUP}), (std::vector<UINT>{WM_INITMENU, WM_INITMENUPOPUP}));
  DestroyAcceleratorTable(keys);
}

}  // namespace
}  // namespace korvane::user::test
