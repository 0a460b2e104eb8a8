// The dry pass: the hook a thread's modal loops and popup menus call when
// their queue runs dry, what its answers make the loop do, the observer of
// message boxes, and the virtual keys of X key names.
#include "platform/user/queue_dry_pass.h"

#include <string>
#include <vector>

#include "platform/user/message_box.h"
#include "platform/user/modal_responder.h"
#include "platform/user/synthetic_input.h"
#include "platform/user/tests/user_test_support.h"

namespace korvane::user::test {
namespace KORVANE_FILE_NAMESPACE {

// Installs a hook for the test's span and puts the one before back.
class ScopedHook {
 public:
  explicit ScopedHook(DryPassHook hook) : previous_(SetDryPassHook(std::move(hook))) {}
  ~ScopedHook() { SetDryPassHook(std::move(previous_)); }
  ScopedHook(const ScopedHook&) = delete;
  ScopedHook& operator=(const ScopedHook&) = delete;

 private:
  DryPassHook previous_;
};

class DryPassTest : public UserTest {};

TEST_F(DryPassTest, WithoutAHookNothingAndAHookInsideItselfIsNotCalledAgain) {
  EXPECT_EQ(RunDryPass({}), DryPassAnswer::Nothing);
  int calls = 0;
  DryPassAnswer inner = DryPassAnswer::Acted;
  ScopedHook hook([&](const DryPass&) {
    ++calls;
    inner = RunDryPass({});
    return DryPassAnswer::Waiting;
  });
  EXPECT_EQ(RunDryPass({}), DryPassAnswer::Waiting);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(inner, DryPassAnswer::Nothing);
  // Installing answers the hook before.
  DryPassHook mine = SetDryPassHook({});
  EXPECT_TRUE(static_cast<bool>(mine));
  EXPECT_EQ(RunDryPass({}), DryPassAnswer::Nothing);
  SetDryPassHook(std::move(mine));
}

TEST_F(DryPassTest, AMessageBoxWaitsForTheHookAndTheObserverSeesItFirst) {
  std::vector<std::string> seen;
  MessageBoxObserver before = SetMessageBoxObserver([&](const MessageBoxQuery& box) { seen.push_back(box.text); });
  int passes = 0;
  ScopedHook hook([&](const DryPass& pass) {
    if (pass.loop != DryLoop::Modal) return DryPassAnswer::Nothing;
    // Three rounds of waiting: headless, the loop would otherwise answer
    // with the default button at once.
    if (++passes <= 3) return DryPassAnswer::Waiting;
    EXPECT_EQ(seen, std::vector<std::string>{"Go on?"});
    PostMessageA(pass.window, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
    return DryPassAnswer::Acted;
  });
  EXPECT_EQ(MessageBoxA(nullptr, "Go on?", "caption", MB_YESNO), IDNO);
  EXPECT_GE(passes, 4);
  SetMessageBoxObserver(std::move(before));
  // Without a hook the default answers, and the observer has gone.
  SetDryPassHook({});
  EXPECT_EQ(MessageBoxA(nullptr, "Again?", "caption", MB_YESNO), IDYES);
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(DryPassTest, APopupMenuTakesTheCommandTheHookChooses) {
  HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {40, 40, 440, 300});
  HMENU menu = CreatePopupMenu();
  HMENU more = CreatePopupMenu();
  AppendMenuA(more, MF_STRING, 53, "&Deep");
  AppendMenuA(menu, MF_STRING, 51, "&First");
  AppendMenuA(menu, MF_STRING | MF_GRAYED, 52, "&Grey");
  AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(more), "&More");
  const struct {
    const char* what;
    UINT chosen;
    UINT expected;
  } cases[] = {
      {"an item", 51, 51}, {"in a submenu", 53, 53}, {"disabled", 52, 0}, {"missing", 99, 0}, {"dismissed", 0, 0},
  };
  for (const auto& c : cases) {
    std::vector<DryPass> passes;
    ScopedHook hook([&](const DryPass& pass) {
      passes.push_back(pass);
      if (pass.loop != DryLoop::Menu) return DryPassAnswer::Nothing;
      pass.chooseMenuCommand(c.chosen);
      return DryPassAnswer::Acted;
    });
    EXPECT_EQ(static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD, 60, 60, 0, owner, nullptr)), c.expected) << c.what;
    ASSERT_FALSE(passes.empty()) << c.what;
    EXPECT_EQ(passes[0].loop, DryLoop::Menu) << c.what;
    EXPECT_EQ(passes[0].window, owner) << c.what;
    EXPECT_EQ(passes[0].menu, menu) << c.what;
  }
  DestroyMenu(menu);
}

TEST_F(DryPassTest, XKeyNamesGiveTheirVirtualKeys) {
  const struct {
    const char* name;
    UINT key;
  } cases[] = {
      {"Return", VK_RETURN}, {"Escape", VK_ESCAPE}, {"BackSpace", VK_BACK}, {"Tab", VK_TAB},
      {"Page_Down", VK_NEXT}, {"Page_Up", VK_PRIOR}, {"Home", VK_HOME},   {"Left", VK_LEFT},
      {"F5", VK_F5},          {"Delete", VK_DELETE}, {"a", 'A'},          {"Z", 'Z'},
      {"5", '5'},             {"space", VK_SPACE},   {"comma", VK_OEM_COMMA}, {"nonsense", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(synthetic::VirtualKeyOfName(c.name), c.key) << c.name;
}

}  // namespace KORVANE_FILE_NAMESPACE
}  // namespace korvane::user::test
