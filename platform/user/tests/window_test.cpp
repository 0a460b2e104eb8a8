/*
 * Tests the window functions of the user API by making real windows and comparing the messages
 * they receive, the handles and values returned, and the last error. Most windows come from the
 * fixture's recording class, so a test makes its windows, clears the log, does one thing, and then
 * compares the log with an exact list. Handlers given to the fixture step in where a test must
 * refuse, alter or observe a message. A few tests register classes of their own and must destroy
 * their windows before they unregister them. The subclassing test shares two globals with its hook
 * procedure.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/kernel/errors.h"
#include "platform/user/tests/user_test_support.h"

namespace korvane::user::test {
namespace KORVANE_FILE_NAMESPACE {

class Windows : public UserTest {};

// Filters without sorting or removing duplicates, so comparing the result checks both the order
// and the number of the wanted messages. The order within `wanted` does not matter.
std::vector<UINT> Only(const std::vector<UINT>& messages, const std::vector<UINT>& wanted) {
  std::vector<UINT> out;
  for (UINT m : messages) {
    if (std::find(wanted.begin(), wanted.end(), m) != wanted.end()) out.push_back(m);
  }
  return out;
}

TEST_F(Windows, CreationSendsItsMessagesInOrder) {
  HWND frame = Make(WS_OVERLAPPEDWINDOW, {10, 10, 310, 210});
  // Compared with the whole unfiltered log, so one extra message fails the test. The frame is made
  // without WS_VISIBLE, which keeps the messages of showing out of the list.
  std::vector<UINT> expected{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE};
  EXPECT_EQ(MessagesOf(frame), expected);

  ClearLog();
  HWND child = Make(WS_CHILD | WS_VISIBLE, {5, 5, 50, 50}, frame, 0, "", 7);
  std::vector<UINT> childExpected{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE};
  // This child is visible, so its log may also hold messages of showing; only the creation
  // messages are compared.
  EXPECT_EQ(Only(MessagesOf(child), {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}), childExpected);
  ASSERT_EQ(MessagesOf(frame), std::vector<UINT>{WM_PARENTNOTIFY});
  // Only a starting value: the loop replaces it with the frame's own message, which the assertion
  // above has shown to exist.
  LoggedMessage notify = Logged().back().hwnd == frame ? Logged().back() : Logged()[0];
  for (const LoggedMessage& m : Logged()) {
    if (m.hwnd == frame) notify = m;
  }
  // WM_PARENTNOTIFY packs the event into the low word of wParam and the child's id into the high
  // word; 7 is the id given to Make above.
  EXPECT_EQ(LOWORD(notify.wParam), WM_CREATE);
  EXPECT_EQ(HIWORD(notify.wParam), 7);
  EXPECT_EQ(reinterpret_cast<HWND>(notify.lParam), child);
}

TEST_F(Windows, AVisibleWindowIsShownAfterItsCreation) {
  HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {10, 10, 310, 210});
  std::vector<UINT> messages = MessagesOf(frame);
  auto created = std::find(messages.begin(), messages.end(), WM_CREATE);
  auto shown = std::find(messages.begin(), messages.end(), WM_SHOWWINDOW);
  ASSERT_NE(shown, messages.end());
  // If WM_CREATE were missing, `created` would be the end iterator, which lies after `shown`, so
  // this check fails in that case too.
  EXPECT_LT(created, shown);
  EXPECT_TRUE(IsWindowVisible(frame));
  EXPECT_EQ(GetActiveWindow(), frame);
  EXPECT_EQ(GetFocus(), frame);
}

TEST_F(Windows, RefusedCreationLeavesNoWindow) {
  // The handler has to be set before the window exists, because WM_NCCREATE arrives before Make
  // returns a handle.
  HandleNext([](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_NCCREATE) return FALSE;
    return std::nullopt;
  });
  EXPECT_EQ(Make(WS_POPUP, {0, 0, 10, 10}), nullptr);
  // Refused at WM_NCCREATE, the window never saw WM_CREATE, so it gets WM_NCDESTROY without a
  // WM_DESTROY before it.
  std::vector<UINT> expected{WM_NCCREATE, WM_NCDESTROY};
  ASSERT_FALSE(Logged().empty());
  // Make returned null, so the log is the only place to learn which handle the refused window had.
  EXPECT_EQ(MessagesOf(Logged()[0].hwnd), expected);
  EXPECT_FALSE(IsWindow(Logged()[0].hwnd));

  ClearLog();
  HandleNext([](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // A refusal at this later step uses -1, not FALSE, and the window then goes through both
    // WM_DESTROY and WM_NCDESTROY.
    if (m == WM_CREATE) return -1;
    return std::nullopt;
  });
  EXPECT_EQ(Make(WS_POPUP, {0, 0, 10, 10}), nullptr);
  HWND refused = Logged()[0].hwnd;
  EXPECT_EQ(Only(MessagesOf(refused), {WM_CREATE, WM_DESTROY, WM_NCDESTROY}),
            (std::vector<UINT>{WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
  EXPECT_FALSE(IsWindow(refused));

  // Cleared first so that the error read below must come from this call.
  SetLastError(0);
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
  // A child style without a parent is refused, with an error of its own.
  EXPECT_EQ(Make(WS_CHILD, {0, 0, 1, 1}), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TLW_WITH_WSCHILD));
}

TEST_F(Windows, HandlesAreSmall32BitNumbersThatDieWithTheirWindows) {
  HWND first = Make(WS_POPUP, {0, 0, 10, 10});
  auto value = reinterpret_cast<uintptr_t>(first);
  EXPECT_NE(value, 0u);
  // Below 2^31 the handle is positive even as a signed 32-bit number, so it survives being cut to
  // 32 bits and widened again.
  EXPECT_LT(value, uintptr_t{1} << 31);
  DestroyWindow(first);
  EXPECT_FALSE(IsWindow(first));
  HWND second = Make(WS_POPUP, {0, 0, 10, 10});
  EXPECT_NE(second, first);  // the slot is reused under a new handle
  // A style of 0 could be a real answer; the last error is what shows that the handle is dead.
  EXPECT_EQ(GetWindowLongPtrA(first, GWL_STYLE), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(Windows, DestroyingOrdersDestroyBeforeChildrenAndNcDestroyAfterThem) {
  HWND parent = Make(WS_OVERLAPPEDWINDOW, {0, 0, 200, 200});
  HWND a = Make(WS_CHILD, {0, 0, 10, 10}, parent);
  HWND grandchild = Make(WS_CHILD, {0, 0, 5, 5}, a);
  HWND b = Make(WS_CHILD, {20, 0, 30, 10}, parent);
  HWND owned = Make(WS_POPUP, {0, 0, 10, 10}, parent);
  bool childAliveDuringParentsDestroy = false;
  // The lambda holds references to locals of this test, which is sound because the parent is
  // destroyed before the test returns.
  Handle(parent, [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_DESTROY) childAliveDuringParentsDestroy = IsWindow(a) && IsWindow(grandchild);
    return std::nullopt;
  });
  ClearLog();
  ASSERT_TRUE(DestroyWindow(parent));

  std::vector<std::pair<HWND, UINT>> order;
  for (const LoggedMessage& m : Logged()) {
    if (m.message == WM_DESTROY || m.message == WM_NCDESTROY) order.push_back({m.hwnd, m.message});
  }
  // The owned popup goes completely first. Then WM_DESTROY travels from parent to child and
  // WM_NCDESTROY comes back from child to parent, one subtree at a time: `a` and its grandchild
  // are finished before `b` gets its first message.
  std::vector<std::pair<HWND, UINT>> expected{
      {owned, WM_DESTROY},     {owned, WM_NCDESTROY},       {parent, WM_DESTROY}, {a, WM_DESTROY},
      {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY}, {a, WM_NCDESTROY},    {b, WM_DESTROY},
      {b, WM_NCDESTROY},       {parent, WM_NCDESTROY}};
  EXPECT_EQ(order, expected);
  EXPECT_TRUE(childAliveDuringParentsDestroy);
  for (HWND w : {parent, a, grandchild, b, owned}) EXPECT_FALSE(IsWindow(w));
}

TEST_F(Windows, OnlyTheOwningThreadDestroysAWindow) {
  HWND window = Make(WS_POPUP, {0, 0, 10, 10});
  // Starts as TRUE so that the check below passes only if the call really returned FALSE.
  BOOL destroyed = TRUE;
  DWORD error = 0;
  std::thread([&] {
    destroyed = DestroyWindow(window);
    // The last error is kept per thread, so it must be read on the thread that made the failing
    // call.
    error = GetLastError();
  }).join();
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(IsWindow(window));
}

// A window procedure has no parameter for context, so the procedure that Hook passes messages on
// to is kept here. It must be set before Hook handles a message it forwards.
WNDPROC g_previous = nullptr;
std::vector<UINT> g_hooked;

LRESULT CALLBACK Hook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  g_hooked.push_back(message);
  if (message == WM_USER + 1) return 42;  // consumed by the hook
  return CallWindowProcA(g_previous, hwnd, message, wParam, lParam);
}

TEST_F(Windows, SubclassingPutsTheNewProcedureFirst) {
  HWND window = Make(WS_POPUP, {0, 0, 10, 10});
  g_hooked.clear();
  g_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Hook)));
  ASSERT_NE(g_previous, nullptr);
  EXPECT_EQ(GetWindowLongPtrA(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(Hook));
  ClearLog();
  EXPECT_EQ(SendMessageA(window, WM_USER + 1, 0, 0), 42);
  SendMessageA(window, WM_USER + 2, 0, 0);
  EXPECT_EQ(g_hooked, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
  // WM_USER + 1 is absent because Hook answered it without calling the old procedure.
  EXPECT_EQ(MessagesOf(window), std::vector<UINT>{WM_USER + 2});  // the old procedure saw what the hook passed on
  // Puts the recording procedure back, so that messages of the later cleanup no longer pass
  // through Hook.
  SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previous));
}

TEST_F(Windows, WindowDataAndProperties) {
  WNDCLASSA description{};
  description.lpfnWndProc = DefWindowProcA;
  // Room for two 8-byte values. Offset 8 covers bytes 8 to 15 and is the last that fits one;
  // offset 12 would need bytes 12 to 19.
  description.cbWndExtra = 16;
  description.lpszClassName = "KorvaneExtraBytes";
  // A class still registered under this name in this process is accepted as well.
  ASSERT_TRUE(RegisterClassA(&description) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS);
  HWND window = CreateWindowExA(0, "korvaneextrabytes", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  // The setters return the previous value; 0 here shows that the extra bytes start out zeroed.
  EXPECT_EQ(SetWindowLongPtrA(window, 8, 0x1234), 0);
  EXPECT_EQ(GetWindowLongPtrA(window, 8), 0x1234);
  EXPECT_EQ(SetWindowLongA(window, 0, -5), 0);
  EXPECT_EQ(GetWindowLongA(window, 0), -5);
  SetLastError(0);
  EXPECT_EQ(GetWindowLongPtrA(window, 12), 0);  // reaches past the 16 bytes
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
  SetWindowLongPtrA(window, GWLP_USERDATA, 77);
  EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), 77);

  int a = 1, b = 2;
  EXPECT_TRUE(SetPropA(window, "Owner", &a));
  // This property is named by an atom, a number carried in the pointer, and lives beside the one
  // named by a string.
  EXPECT_TRUE(SetPropA(window, MAKEINTATOM(0xC123), &b));
  EXPECT_EQ(GetPropA(window, "OWNER"), &a);
  EXPECT_EQ(GetPropA(window, MAKEINTATOM(0xC123)), &b);
  EXPECT_EQ(RemovePropA(window, "owner"), &a);
  EXPECT_EQ(GetPropA(window, "Owner"), nullptr);

  EXPECT_EQ(GetWindowContextHelpId(window), 0u);
  EXPECT_TRUE(SetWindowContextHelpId(window, 17167));
  EXPECT_EQ(GetWindowContextHelpId(window), 17167u);
  DestroyWindow(window);
  EXPECT_FALSE(SetWindowContextHelpId(window, 1));
  // A dead window answers 0, just as a live one without a help id does; only the setter's FALSE
  // tells them apart.
  EXPECT_EQ(GetWindowContextHelpId(window), 0u);
  EXPECT_TRUE(UnregisterClassA("KorvaneExtraBytes", nullptr));
}

TEST_F(Windows, ClassesAreKeptPerModuleAndNamedWithoutRegardToCase) {
  WNDCLASSA description{};
  description.lpfnWndProc = DefWindowProcA;
  description.lpszClassName = "KorvaneOnce";
  ASSERT_NE(RegisterClassA(&description), 0);
  SetLastError(0);
  description.lpszClassName = "KORVANEONCE";
  // Names that differ only in case count as the same class, so this second registration is a
  // duplicate.
  EXPECT_EQ(RegisterClassA(&description), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  WNDCLASSA found{};
  EXPECT_TRUE(GetClassInfoA(nullptr, "korvaneonce", &found));
  EXPECT_EQ(found.lpfnWndProc, DefWindowProcA);
  HWND window = CreateWindowExA(0, "KorvaneOnce", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  // A class cannot go while a window of it exists; the same call succeeds once the window is
  // destroyed.
  EXPECT_FALSE(UnregisterClassA("KorvaneOnce", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
  DestroyWindow(window);
  EXPECT_TRUE(UnregisterClassA("KorvaneOnce", nullptr));
  char name[64];
  HWND button = CreateWindowExA(0, "BUTTON", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  GetClassNameA(button, name, sizeof(name));
  // The name comes back as the class was registered, not as "BUTTON" was spelled at creation.
  EXPECT_STREQ(name, "Button");
  DestroyWindow(button);
}

TEST_F(Windows, StyleChangesAreAnnouncedAndMayBeAltered) {
  HWND window = Make(WS_POPUP, {0, 0, 10, 10});
  Handle(window, [](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    // lParam points to the STYLESTRUCT whose styleNew is about to be applied, so clearing a bit
    // here changes the outcome: popup, border and tab stop are asked for, and popup and tab stop
    // are stored.
    if (m == WM_STYLECHANGING) reinterpret_cast<STYLESTRUCT*>(l)->styleNew &= ~WS_BORDER;
    return std::nullopt;
  });
  ClearLog();
  SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_BORDER | WS_TABSTOP));
  EXPECT_EQ(MessagesOf(window), (std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED}));
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), WS_POPUP | WS_TABSTOP);
}

TEST_F(Windows, RelationsFollowTheTree) {
  HWND frame = Make(WS_OVERLAPPEDWINDOW, {0, 0, 300, 300});
  HWND first = Make(WS_CHILD, {0, 0, 10, 10}, frame, 0, "", 1);
  HWND inner = Make(WS_CHILD, {0, 0, 5, 5}, first, 0, "", 3);
  HWND second = Make(WS_CHILD, {20, 0, 30, 10}, frame, 0, "", 2);
  HWND popup = Make(WS_POPUP, {0, 0, 10, 10}, second);
  HWND owned = Make(WS_OVERLAPPED, {0, 0, 100, 100}, frame);

  EXPECT_EQ(GetWindow(frame, GW_CHILD), first);  // the first child made is first in Z order
  EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
  EXPECT_EQ(GetWindow(second, GW_HWNDPREV), first);
  EXPECT_EQ(GetParent(inner), first);
  EXPECT_EQ(GetParent(popup), frame);   // a popup's owner is the top-level window of its parent
  EXPECT_EQ(GetParent(owned), nullptr); // an overlapped window has no parent, only an owner
  EXPECT_EQ(GetWindow(owned, GW_OWNER), frame);
  EXPECT_TRUE(IsChild(frame, inner));
  EXPECT_FALSE(IsChild(frame, popup));
  EXPECT_EQ(GetAncestor(inner, GA_ROOT), frame);
  EXPECT_EQ(GetAncestor(frame, GA_PARENT), GetDesktopWindow());
  EXPECT_EQ(GetDlgItem(frame, 2), second);
  EXPECT_EQ(GetDlgCtrlID(inner), 3);

  std::vector<HWND> walked;
  // A lambda used as a callback can capture nothing, so the vector travels through lParam.
  // Returning TRUE continues the walk.
  EnumChildWindows(frame, [](HWND w, LPARAM l) {
    reinterpret_cast<std::vector<HWND>*>(l)->push_back(w);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&walked));
  // Depth first: `inner` comes right after its parent `first`. The popup and the owned window are
  // not children and do not appear.
  EXPECT_EQ(walked, (std::vector<HWND>{first, inner, second}));

  // SetParent returns the former parent, and null when it refuses.
  EXPECT_EQ(SetParent(inner, second), first);
  EXPECT_EQ(GetParent(inner), second);
  EXPECT_FALSE(SetParent(frame, inner));  // a window cannot go under its own descendant
}

// A window brought to the top (activated after a message box it owned, or
// by the screen's focus) keeps the windows it owns above it, so that a
// modal window is never covered by the window it disabled.
TEST_F(Windows, OwnedWindowsStayAboveTheirOwnerWhenItIsRaised) {
  HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300});
  HWND modal = Make(WS_POPUP | WS_VISIBLE, {50, 50, 250, 200}, frame);
  HWND box = Make(WS_POPUP | WS_VISIBLE, {60, 60, 160, 120}, modal);
  // Shares only the strip from x 300 to 400 and y 0 to 100 with the frame, and nothing with the
  // modal window or the box. The point (350, 50) therefore tells which of the two is on top.
  HWND other = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {300, 0, 500, 100});
  // The flags leave position, size and activation alone, so only the Z order changes.
  SetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(WindowFromPoint({100, 150}), modal);
  EXPECT_EQ(WindowFromPoint({70, 70}), box);
  EXPECT_EQ(WindowFromPoint({20, 20}), frame);
  // GW_HWNDNEXT steps downwards, so the order from the top is box, modal, frame.
  EXPECT_EQ(GetWindow(box, GW_HWNDNEXT), modal);
  EXPECT_EQ(GetWindow(modal, GW_HWNDNEXT), frame);
  // The window that is not owned goes below them all.
  EXPECT_EQ(WindowFromPoint({350, 50}), frame);
  SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(WindowFromPoint({350, 50}), other);
  EXPECT_EQ(WindowFromPoint({100, 150}), modal);
}

TEST_F(Windows, TextGoesThroughMessagesAndIsCutAtACharacter) {
  HWND window = Make(WS_POPUP, {0, 0, 10, 10});
  ClearLog();
  EXPECT_TRUE(SetWindowTextA(window, "Größe"));
  EXPECT_EQ(MessagesOf(window), std::vector<UINT>{WM_SETTEXT});
  // The length counts bytes, not characters: in UTF-8 the ö and the ß take two each, so 1 + 1 + 2
  // + 2 + 1 = 7.
  EXPECT_EQ(GetWindowTextLengthA(window), 7);
  char buffer[6];  // room for five bytes: the fifth would split the ß
  EXPECT_EQ(GetWindowTextA(window, buffer, sizeof(buffer)), 4);
  EXPECT_STREQ(buffer, "Grö");
}

TEST_F(Windows, DisablingCancelsModesThenAnnouncesIt) {
  HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 200});
  HWND child = Make(WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, frame);
  // The focus is put on the child to show that disabling the frame also takes it from a window
  // inside.
  SetFocus(child);
  ClearLog();
  // EnableWindow returns whether the window was disabled before the call, hence FALSE here and
  // TRUE when it is enabled again.
  EXPECT_FALSE(EnableWindow(frame, FALSE));
  EXPECT_EQ(Only(MessagesOf(frame), {WM_CANCELMODE, WM_ENABLE}), (std::vector<UINT>{WM_CANCELMODE, WM_ENABLE}));
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_FALSE(IsWindowEnabled(frame));
  EXPECT_TRUE(EnableWindow(frame, TRUE));
  EXPECT_TRUE(IsWindowEnabled(frame));
}

}  // namespace
}  // namespace korvane::user::test
