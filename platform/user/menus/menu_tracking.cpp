/*
 * Runs the modal loop of an open menu and reports the chosen command. Track and TrackMenuBar each
 * put a MenuTracker on the stack, make it the thread's current one, and call Begin, an opening
 * step, usually Run, and then End. Run takes messages from the queue; keys and presses outside the
 * popups go through Filter, while mouse input on a popup reaches the same tracker through
 * MenuWindowProc. Every way out sets done_ and chosen_ through Finish, and the public functions
 * post or return the command after End. Item data is copied out under the menu lock, because
 * messages to the owner may change the menu.
 */
#include "platform/user/menus/menu_tracking.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/errors.h"
#include "platform/user/user_errors.h"
#include "platform/user/frame_layout.h"
#include "platform/user/input.h"
#include "platform/user/menus/menu_layout.h"
#include "platform/user/menus/menu_object.h"
#include "platform/user/message_queue.h"
#include "platform/user/modal_loop.h"
#include "platform/user/modal_responder.h"
#include "platform/user/painting.h"
#include "platform/user/queue_dry_pass.h"
#include "platform/user/rect.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_object.h"

namespace korvane::user {
namespace {

constexpr char kMenuClass[] = "#32768";
// An answer that leaves the menu open is asked again at most this often.
constexpr int kMostRounds = 20;

// A popup of `size` at `at` moved clear of the rectangle, when it meets it:
// beside it (or, with TPM_VERTICAL, below or above it), on the side where
// the screen has room.
POINT Beside(const RECT& exclude, POINT at, SIZE size, UINT flags, int screenWidth, int screenHeight) {
  // A popup that only touches the rectangle does not intersect it and stays where it is.
  const RECT popup{at.x, at.y, at.x + size.cx, at.y + size.cy};
  RECT overlap;
  if (!IntersectRect(&overlap, &popup, &exclude)) return at;
  if (flags & TPM_VERTICAL) {
    at.y = exclude.bottom + size.cy <= screenHeight ? exclude.bottom : std::max<LONG>(0, exclude.top - size.cy);
  } else {
    // The right side is tried first. On a screen 640 wide, with a rectangle from 560 to 600 and a
    // popup 80 wide, 600 + 80 does not fit, so the popup goes to 560 - 80 = 480. If the left side
    // is too narrow as well, it starts at 0.
    at.x = exclude.right + size.cx <= screenWidth ? exclude.right : std::max<LONG>(0, exclude.left - size.cx);
  }
  return at;
}

// A snapshot of one item. It can be used after the menu lock is released and while the owner
// handles messages, which a MenuItem pointer could not.
struct ItemFacts {
  bool valid = false;
  UINT id = 0;
  HMENU subMenu = nullptr;
  bool separator = false;
  bool disabled = false;
  UINT flags = 0;  // for WM_MENUSELECT
  RECT rect{};
};

// A negative index, such as "nothing selected", or one that is not in the menu gives facts with
// valid false, so callers test that and not the index.
ItemFacts FactsOfItem(HMENU menu, int index) {
  ItemFacts facts;
  MenuGuard guard(MenuLock());
  MenuItem* item = index < 0 ? nullptr : FindMenuItem(menu, static_cast<UINT>(index), true);
  if (item == nullptr) return facts;
  facts.valid = true;
  facts.id = item->id;
  facts.subMenu = item->subMenu;
  facts.separator = item->IsSeparator();
  facts.disabled = item->IsDisabled();
  facts.flags = (item->type & ~MFT_RADIOCHECK) | (item->state & (MF_CHECKED | MF_DEFAULT)) | MF_HILITE |
                (item->IsDisabled() ? MF_GRAYED : 0) | (item->subMenu ? MF_POPUP : 0);
  facts.rect = item->rect;
  return facts;
}

int ItemCount(HMENU menu) { return std::max(0, GetMenuItemCount(menu)); }

// One open popup. `selected` is the index of its highlighted item, or -1 for none.
struct Level {
  HMENU menu = nullptr;
  HWND window = nullptr;
  int selected = -1;
};

// The state of one menu while it is open. levels_ holds the open popups from the first to the
// deepest; the menu bar is not a level but is followed by barItem_. With TPM_NONOTIFY the owner
// gets no init, select, idle or character messages, but still hears the loop start and end.
class MenuTracker {
 public:
  MenuTracker(HWND owner, UINT flags, bool fromBar, HMENU barMenu)
      : owner_(owner), flags_(flags), fromBar_(fromBar), barMenu_(barMenu), notify_(!(flags & TPM_NONOTIFY)) {}

  // Must be matched by End. The wParam of the loop messages is TRUE for a popup menu and FALSE for
  // the menu bar.
  void Begin(HMENU initMenu) {
    SendMessageA(owner_, WM_ENTERMENULOOP, fromBar_ ? FALSE : TRUE, 0);
    if (notify_) SendMessageA(owner_, WM_INITMENU, reinterpret_cast<WPARAM>(initMenu), 0);
  }

  // Opens a popup with its top-left corner (as aligned) at a screen point.
  void Open(HMENU menu, POINT at, UINT align, int index) {
    // The order matters: the owner may change the items on this message, owner-drawn items are
    // measured next, and the layout needs both results.
    if (notify_) SendMessageA(owner_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(index, 0));
    MeasureOwnerDrawn(menu);
    SIZE size = LayoutPopupMenu(menu);
    // With a popup 80 wide and x 300, centering gives 260 and right alignment 220.
    if (align & TPM_CENTERALIGN) at.x -= size.cx / 2;
    else if (align & TPM_RIGHTALIGN) at.x -= size.cx;
    if (align & TPM_VCENTERALIGN) at.y -= size.cy / 2;
    else if (align & TPM_BOTTOMALIGN) at.y -= size.cy;
    int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // Keeps the popup on the screen: 100 wide at x 600 on a screen of 640 moves to 540. A popup
    // larger than the screen starts at 0, so its beginning stays visible.
    at.x = std::max<LONG>(0, std::min<LONG>(at.x, screenWidth - size.cx));
    at.y = std::max<LONG>(0, std::min<LONG>(at.y, screenHeight - size.cy));
    // Only the first popup keeps clear of the excluded rectangle; submenus open beside their
    // parent item.
    if (levels_.empty() && exclude_) at = Beside(*exclude_, at, size, align, screenWidth, screenHeight);
    HWND window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kMenuClass, "", WS_POPUP,
                                  at.x, at.y, size.cx, size.cy, owner_, nullptr, nullptr, nullptr);
    // No level is added on failure, which Track recognizes by an empty levels().
    if (window == nullptr) return;
    {
      MenuGuard guard(MenuLock());
      if (MenuObject* object = LookupMenu(menu)) object->window = window;
    }
    // The level must be listed before the window is shown, because the window procedure finds its
    // menu through it when UpdateWindow paints.
    levels_.push_back({menu, window, -1});
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(window);
  }

  // Closes the popups from the deepest up until `level` of them are left; 0 closes them all.
  void CloseFrom(size_t level) {
    while (levels_.size() > level) {
      Level last = levels_.back();
      // The level is removed first, so messages sent while the window is destroyed no longer find
      // it.
      levels_.pop_back();
      {
        MenuGuard guard(MenuLock());
        if (MenuObject* object = LookupMenu(last.menu)) object->window = nullptr;
      }
      DestroyWindow(last.window);
    }
  }

  int LevelOf(HWND window) const {
    for (size_t i = 0; i < levels_.size(); ++i)
      if (levels_[i].window == window) return static_cast<int>(i);
    return -1;
  }

  void Select(size_t level, int index, bool byMouse) {
    if (level >= levels_.size()) return;
    Level& current = levels_[level];
    // Moving to another item closes the submenus below this level. Selecting the same item again
    // leaves its submenu open and only repeats WM_MENUSELECT.
    if (current.selected != index) {
      CloseFrom(level + 1);
      current.selected = index;
      InvalidateRect(current.window, nullptr, TRUE);
      UpdateWindow(current.window);
    }
    ItemFacts item = FactsOfItem(current.menu, index);
    if (item.valid && notify_) {
      UINT flags = item.flags | (byMouse ? MF_MOUSESELECT : 0);
      // WM_MENUSELECT names an item with a submenu by its index and any other by its id; MF_POPUP
      // in the flags tells the owner which it is.
      WPARAM which = item.subMenu ? static_cast<UINT>(index) : item.id;
      SendMessageA(owner_, WM_MENUSELECT, MAKEWPARAM(which, flags), reinterpret_cast<LPARAM>(current.menu));
    }
  }

  // A press or enter on an item: a popup opens, a command ends the menu;
  // a disabled item ends the menu without a command.
  void Choose(size_t level, int index, bool byKeyboard) {
    if (level >= levels_.size()) return;
    ItemFacts item = FactsOfItem(levels_[level].menu, index);
    // An empty spot or a separator does nothing, and the menu stays open.
    if (!item.valid || item.separator) return;
    if (item.disabled) {
      Cancel();
      return;
    }
    Select(level, index, !byKeyboard);
    if (item.subMenu) {
      // Select has closed the submenus of other items, so a deeper level that is still here
      // belongs to this item. This is why releasing the button after a press that opened a submenu
      // does not open it twice.
      if (levels_.size() > level + 1) return;
      OpenSubMenu(level, index, byKeyboard);
      return;
    }
    Finish(item.id);
  }

  void OpenSubMenu(size_t level, int index, bool selectFirst) {
    ItemFacts item = FactsOfItem(levels_[level].menu, index);
    RECT frame;
    GetWindowRect(levels_[level].window, &frame);
    // The submenu's corner goes to the top right of its item: a parent at (100, 50) and an item
    // with right 163 and top 25 give (263, 75).
    Open(item.subMenu, {frame.left + item.rect.right, frame.top + item.rect.top}, 0, index);
    if (selectFirst) MoveSelection(1);
  }

  // Only records the result. Run stops when it next checks done_, and End closes the popups.
  // Command 0 means that nothing was chosen.
  void Finish(UINT command) {
    done_ = true;
    chosen_ = command;
  }
  void Cancel() { Finish(0); }

  // Moves the deepest level's selection to the next (or previous) item that
  // can be chosen.
  void MoveSelection(int step) {
    if (levels_.empty()) return;
    Level& level = levels_.back();
    int count = ItemCount(level.menu);
    int index = level.selected;
    // At most one full turn, so a menu made up of separators ends the search with nothing
    // selected.
    for (int tries = 0; tries < count; ++tries) {
      // Adding count keeps the remainder from going negative: with 4 items, 0 and step -1 give 3,
      // while 3 and step 1 give 0. With nothing selected the search starts at the first or last
      // item. Only separators are skipped; a disabled item can be highlighted.
      index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
      ItemFacts item = FactsOfItem(level.menu, index);
      if (item.valid && !item.separator) {
        Select(levels_.size() - 1, index, false);
        return;
      }
    }
  }

  // The menu bar: its item `index` pressed, its popup open.
  void ShowBarItem(int index, bool selectFirst) {
    // The popup of the previous bar item goes first, so popups of two bar items are never open
    // together.
    CloseFrom(0);
    SetBarHilite(index);
    ItemFacts item = FactsOfItem(barMenu_, index);
    if (!item.valid) return;
    if (notify_)
      SendMessageA(owner_, WM_MENUSELECT, MAKEWPARAM(item.subMenu ? static_cast<UINT>(index) : item.id, item.flags),
                   reinterpret_cast<LPARAM>(barMenu_));
    // An item without a popup stays highlighted with no level open. Enter or its mnemonic then
    // chooses it through ChooseBarItem.
    if (!item.subMenu) return;
    POINT origin{0, 0};
    RECT frame;
    GetWindowRect(owner_, &frame);
    // The item's rectangle is relative to the window's corner, so the popup opens flush below the
    // item.
    origin = {frame.left + item.rect.left, frame.top + item.rect.bottom};
    Open(item.subMenu, origin, 0, index);
    if (selectFirst) MoveSelection(1);
  }

  void SetBarHilite(int index) {
    barItem_ = index;
    {
      MenuGuard guard(MenuLock());
      if (MenuObject* bar = LookupMenu(barMenu_)) bar->hilited = index;
    }
    // The bar belongs to the window's frame, which is redrawn at once to show the change. Index -1
    // removes the highlight.
    RedrawWindow(owner_, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  }

  // Messages meant for the menu while it is open; true when taken.
  bool Filter(const MSG& msg) {
    switch (msg.message) {
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
      case WM_NCLBUTTONDOWN:
      case WM_NCRBUTTONDOWN:
        // A press on an open popup is left to its window procedure.
        if (LevelOf(msg.hwnd) >= 0) return false;
        if (fromBar_ && msg.hwnd == owner_ && msg.message == WM_NCLBUTTONDOWN && msg.wParam == HTMENU) {
          int index = MenuBarItemAt(owner_, {GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)});
          // A press on another bar item switches to it. A press on the item that is already open
          // falls through to Cancel, so a second click closes the menu.
          if (index >= 0 && index != barItem_) {
            ShowBarItem(index, false);
            return true;
          }
        }
        Cancel();
        // The press that closes the menu is used up and does not reach the window beneath it.
        return true;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        TranslateMessage(&msg);  // letters come back as WM_CHAR, for mnemonics
        Key(static_cast<UINT>(msg.wParam));
        return true;
      case WM_CHAR:
      case WM_SYSCHAR:
        Mnemonic(static_cast<char>(msg.wParam));
        return true;
      case WM_KEYUP:
      case WM_SYSKEYUP:
        // Taken so that the window with the focus does not see the release of a key whose press it
        // never got.
        return true;
      default:
        return false;
    }
  }

  void Key(UINT key) {
    switch (key) {
      case VK_ESCAPE:
        // Escape goes back one submenu at a time and ends the menu only from the first popup or
        // from the bar.
        if (levels_.size() > 1) {
          CloseFrom(levels_.size() - 1);
        } else {
          Cancel();
        }
        return;
      case VK_MENU:
      case VK_F10:
        Cancel();
        return;
      case VK_UP: MoveSelection(-1); return;
      case VK_DOWN:
        if (levels_.empty() && fromBar_) {
          ShowBarItem(barItem_, true);
        } else {
          MoveSelection(1);
        }
        return;
      case VK_RETURN:
        if (levels_.empty()) {
          if (fromBar_) ChooseBarItem();
          return;
        }
        // With nothing selected the index is -1, which Choose ignores.
        Choose(levels_.size() - 1, levels_.back().selected, true);
        return;
      case VK_RIGHT: {
        if (!levels_.empty()) {
          // Right opens the submenu of the selected item if there is one. Otherwise, in a menu
          // bar, it moves on to the next bar item from any depth.
          ItemFacts item = FactsOfItem(levels_.back().menu, levels_.back().selected);
          if (item.valid && item.subMenu && !item.disabled) {
            OpenSubMenu(levels_.size() - 1, levels_.back().selected, true);
            return;
          }
        }
        // Wraps around: with 3 items, 2 is followed by 0. The max avoids a division by zero when
        // the bar has become empty.
        if (fromBar_) ShowBarItem((barItem_ + 1) % std::max(1, ItemCount(barMenu_)), true);
        return;
      }
      case VK_LEFT:
        // Left first closes a submenu and moves along the bar only from the first popup. In a
        // popup menu without a bar, the first level ignores it.
        if (levels_.size() > 1) {
          CloseFrom(levels_.size() - 1);
        } else if (fromBar_) {
          int count = std::max(1, ItemCount(barMenu_));
          ShowBarItem((barItem_ - 1 + count) % count, true);
        }
        return;
      default: return;
    }
  }

  void ChooseBarItem() {
    ItemFacts item = FactsOfItem(barMenu_, barItem_);
    if (item.valid && !item.subMenu && !item.disabled) Finish(item.id);
  }

  void Mnemonic(char character) {
    // Letters apply to the deepest open popup, or to the bar when no popup is open.
    HMENU menu = levels_.empty() ? barMenu_ : levels_.back().menu;
    char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    int count = ItemCount(menu);
    for (int i = 0; i < count; ++i) {
      std::string text;
      {
        MenuGuard guard(MenuLock());
        MenuItem* item = FindMenuItem(menu, static_cast<UINT>(i), true);
        // The lock covers just this comparison, since choosing the item below sends messages to
        // the owner. The first match wins.
        if (item == nullptr || MenuMnemonic(item->text) != wanted) continue;
      }
      if (levels_.empty()) {
        ShowBarItem(i, true);
        // No popup opened, so the letter chooses the bar item itself.
        if (levels_.empty()) ChooseBarItem();
      } else {
        Choose(levels_.size() - 1, i, true);
      }
      return;
    }
    if (!notify_) return;
    LRESULT answer = SendMessageA(owner_, WM_MENUCHAR, MAKEWPARAM(static_cast<BYTE>(character), MF_POPUP),
                                  reinterpret_cast<LPARAM>(menu));
    // The high word of the owner's answer says what to do; for MNC_EXECUTE the low word is the
    // index of the item in the popup.
    if (HIWORD(answer) == MNC_CLOSE) Cancel();
    if (HIWORD(answer) == MNC_EXECUTE && !levels_.empty()) Choose(levels_.size() - 1, LOWORD(answer), true);
  }

  // The responder's command: found under the menu, each submenu on the way
  // hearing WM_INITMENUPOPUP, then chosen unless it is disabled.
  void ChooseCommand(UINT command) {
    HMENU root = fromBar_ ? barMenu_ : levels_.empty() ? nullptr : levels_.front().menu;
    std::vector<std::pair<HMENU, int>> path;
    if (root == nullptr || !PathTo(root, command, path)) {
      Log("command " + std::to_string(command) + " is not in the menu: dismissed");
      Cancel();
      return;
    }
    // Covers the items that lead to the command, but not the command itself. For a path of (bar,
    // 0), (first popup, 3), (second popup, 1), the two popups are announced with indexes 0 and 3.
    // One that is already open heard the message in Open and is skipped.
    for (size_t step = 0; step + 1 < path.size(); ++step) {
      ItemFacts item = FactsOfItem(path[step].first, path[step].second);
      bool open = false;
      for (const Level& level : levels_) open |= level.menu == item.subMenu;
      if (!open && notify_)
        SendMessageA(owner_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(item.subMenu), MAKELPARAM(path[step].second, 0));
    }
    // Read only after the popups were announced, so that items the owner enabled or greyed in
    // answer count.
    ItemFacts item = FactsOfItem(path.back().first, path.back().second);
    if (!item.valid || item.disabled) {
      Log("command " + std::to_string(command) + " is disabled: dismissed");
      Cancel();
      return;
    }
    if (notify_)
      SendMessageA(owner_, WM_MENUSELECT, MAKEWPARAM(item.id, item.flags), reinterpret_cast<LPARAM>(path.back().first));
    Finish(item.id);
  }

  void Run() {
    int round = 0;
    bool idleSent = false;
    while (!done_) {
      MSG msg;
      if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
          // The quit message is put back for the program's own message loop, which also has to
          // end.
          PostQuitMessage(static_cast<int>(msg.wParam));
          Cancel();
          break;
        }
        if (!Filter(msg)) {
          TranslateMessage(&msg);
          DispatchMessageA(&msg);
        }
        // WM_ENTERIDLE is sent once for each time the queue runs empty; a new message makes the
        // next idle spell count again.
        idleSent = false;
        continue;
      }
      if (!idleSent) {
        idleSent = true;
        if (notify_)
          SendMessageA(owner_, WM_ENTERIDLE, MSGF_MENU,
                       reinterpret_cast<LPARAM>(levels_.empty() ? nullptr : levels_.back().window));
        // Looks at the queue again, because the owner may have posted something while it handled
        // the idle message.
        continue;
      }
      // A program that drives itself takes its next step first.
      const DryPassAnswer step = RunDryPass(
          {DryLoop::Menu, owner_, fromBar_ ? barMenu_ : levels_.empty() ? nullptr : levels_.front().menu,
           [this](UINT command) {
             if (command == 0)
               Cancel();
             else
               ChooseCommand(command);
           }});
      if (step == DryPassAnswer::Acted) continue;
      if (step == DryPassAnswer::Waiting) {
        Sleep(kDryPassWaitMilliseconds);
        continue;
      }
      // On a screen the person answers, unless a test's responder does.
      if (!IsHeadless() && (CurrentModalResponder() == nullptr || round >= kMostRounds)) {
        WaitMessage();
        continue;
      }
      // Only calls to Answer count as rounds; messages and dry pass steps do not use them up.
      Answer(round++);
    }
  }

  void Answer(int round) {
    ModalResponder* responder = CurrentModalResponder();
    std::optional<UINT> answer;
    HMENU shown = fromBar_ ? barMenu_ : levels_.empty() ? nullptr : levels_.front().menu;
    if (responder != nullptr && round < kMostRounds) answer = responder->AnswerPopupMenu({shown, owner_, fromBar_, round});
    if (answer) {
      if (*answer == 0) {
        Cancel();
      } else {
        ChooseCommand(*answer);
      }
      return;
    }
    MSG pending;
    // The responder had no answer, but messages are waiting. They stay in the queue for Run to
    // handle, and the responder is asked again in the next round.
    if (responder != nullptr && round < kMostRounds && PeekMessageA(&pending, nullptr, 0, 0, PM_NOREMOVE)) return;
    if (!IsHeadless()) return;
    Log("dismissed (no answer)");
    // Without a screen nobody could close the menu, so it is dismissed to keep Run from looping
    // forever.
    Cancel();
  }

  void End() {
    CloseFrom(0);
    if (fromBar_) SetBarHilite(-1);
    // Flags 0xFFFF with a null menu are the standard sign that the menu was closed.
    if (notify_) SendMessageA(owner_, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    SendMessageA(owner_, WM_EXITMENULOOP, fromBar_ ? FALSE : TRUE, 0);
  }

  // The rectangle the first popup keeps clear of (TPMPARAMS).
  void Exclude(const RECT& rect) { exclude_ = rect; }

  HWND owner() const { return owner_; }
  UINT chosen() const { return chosen_; }
  const std::vector<Level>& levels() const { return levels_; }
  // The pointer goes into levels_ and is valid only until a popup is opened or closed.
  Level* LevelFor(HWND window) {
    int index = LevelOf(window);
    return index < 0 ? nullptr : &levels_[static_cast<size_t>(index)];
  }

 private:
  void MeasureOwnerDrawn(HMENU menu) {
    int count = ItemCount(menu);
    for (int i = 0; i < count; ++i) {
      MEASUREITEMSTRUCT measure{};
      {
        MenuGuard guard(MenuLock());
        MenuItem* item = FindMenuItem(menu, static_cast<UINT>(i), true);
        if (item == nullptr || !(item->type & MFT_OWNERDRAW)) continue;
        measure.CtlType = ODT_MENU;
        measure.itemID = item->id;
        measure.itemData = item->data;
      }
      // Sent after the lock is released. The owner fills in the width and height, which start at
      // 0.
      SendMessageA(owner_, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
      SetMeasuredItemSize(menu, i, {static_cast<LONG>(measure.itemWidth), static_cast<LONG>(measure.itemHeight)});
    }
  }

  // Depth-first search that leaves in `path` the items from `menu` down to the command. An item is
  // removed again when its branch fails, so `path` is unchanged when the answer is false.
  bool PathTo(HMENU menu, UINT command, std::vector<std::pair<HMENU, int>>& path) {
    int count = ItemCount(menu);
    for (int i = 0; i < count; ++i) {
      ItemFacts item = FactsOfItem(menu, i);
      if (!item.valid || item.separator) continue;
      path.emplace_back(menu, i);
      if (!item.subMenu && item.id == command) return true;
      if (item.subMenu && PathTo(item.subMenu, command, path)) return true;
      path.pop_back();
    }
    return false;
  }

  void Log(const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", fromBar_ ? "menu bar" : "popup menu", what.c_str());
  }

  HWND owner_;
  UINT flags_;
  bool fromBar_;
  HMENU barMenu_;
  bool notify_;
  int barItem_ = -1;
  std::vector<Level> levels_;
  bool done_ = false;
  UINT chosen_ = 0;
  std::optional<RECT> exclude_;
};

// How MenuWindowProc and EndMenu reach the running tracker. It is kept per thread, and null means
// that no menu is open on this one.
thread_local MenuTracker* tTracker = nullptr;

// Restores the previous tracker on the way out, which lets a menu opened with TPM_RECURSE run
// inside another.
class TrackerScope {
 public:
  explicit TrackerScope(MenuTracker& tracker) : previous_(tTracker) { tTracker = &tracker; }
  ~TrackerScope() { tTracker = previous_; }

 private:
  MenuTracker* previous_;
};

LRESULT CALLBACK MenuWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MenuTracker* tracker = tTracker;
  // Null while the window is being created or destroyed, since it is listed in levels_ only in
  // between. The cases below check for that.
  Level* level = tracker ? tracker->LevelFor(hwnd) : nullptr;
  switch (message) {
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case MN_GETHMENU: return level ? reinterpret_cast<LRESULT>(level->menu) : 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC hdc = BeginPaint(hwnd, &paint);
      RECT frame;
      GetClientRect(hwnd, &frame);
      FillRect(hdc, &frame, GetSysColorBrush(COLOR_MENU));
      DrawEdge(hdc, &frame, EDGE_RAISED, BF_RECT);
      if (level) PaintPopupMenu(hdc, level->menu, level->selected, tracker->owner());
      EndPaint(hwnd, &paint);
      return 0;
    }
    // WM_PAINT fills the whole client area, so erasing first would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEMOVE:
      if (level) {
        int index = MenuItemFromPoint(level->menu, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        // Moves within the same item, or over the border, send nothing and keep the selection.
        if (index >= 0 && index != level->selected) tracker->Select(static_cast<size_t>(tracker->LevelOf(hwnd)), index, true);
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      if (level) {
        int index = MenuItemFromPoint(level->menu, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        size_t which = static_cast<size_t>(tracker->LevelOf(hwnd));
        ItemFacts item = FactsOfItem(level->menu, index);
        // A press opens a submenu; a command is chosen when the button is let go.
        if (item.valid && (message == WM_LBUTTONUP || item.subMenu)) tracker->Choose(which, index, false);
      }
      return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

UINT Track(HMENU menu, UINT flags, int x, int y, HWND owner, const RECT* exclude) {
  MenuTracker tracker(owner, flags, false, nullptr);
  TrackerScope scope(tracker);
  if (exclude != nullptr) tracker.Exclude(*exclude);
  tracker.Begin(menu);
  tracker.Open(menu, {x, y}, flags, 0);
  // Without a popup there would be nothing to close the loop from, so Run is skipped; End still
  // follows, to match Begin.
  if (!tracker.levels().empty()) {
    tracker.Run();
  }
  tracker.End();
  return tracker.chosen();
}

}  // namespace

// Has to run before the first popup opens, because Open creates windows of this class.
void RegisterMenuClass() {
  WNDCLASSEXA description{};
  description.cbSize = sizeof(description);
  description.style = CS_SAVEBITS | CS_DBLCLKS;
  description.lpfnWndProc = MenuWindowProc;
  description.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  description.lpszClassName = kMenuClass;
  RegisterSystemClass(description);
}

int MenuBarItemAt(HWND window, POINT screen) {
  HMENU menu = nullptr;
  RECT bar{};
  POINT origin{};
  {
    UserGuard guard(UserLock());
    Window* object = LookupWindow(window);
    if (object == nullptr || object->IsChild() || object->menu == nullptr) return -1;
    // Copied out so that the user lock is released before the layout takes the menu lock.
    menu = object->menu;
    bar = LayoutFrame(*object).menuBar;
    origin = WindowOrigin(*object);
  }
  // The item rectangles are brought up to date for the current frame before the point is tested.
  // With the window at (100, 80), screen point (130, 105) becomes (30, 25).
  LayoutMenuBar(menu, bar);
  return MenuItemFromPoint(menu, {screen.x - origin.x, screen.y - origin.y});
}

int MenuBarItemForMnemonic(HWND window, char character) {
  HMENU menu = GetMenu(window);
  char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
  MenuGuard guard(MenuLock());
  MenuObject* object = LookupMenu(menu);
  if (object == nullptr) return -1;
  for (size_t i = 0; i < object->items.size(); ++i)
    if (MenuMnemonic(object->items[i].text) == wanted) return static_cast<int>(i);
  return -1;
}

void TrackMenuBar(HWND window, int item, bool byKeyboard) {
  HMENU bar = GetMenu(window);
  // A menu bar does not open while another menu is being followed on this thread.
  if (bar == nullptr || item < 0 || tTracker != nullptr) return;
  MenuTracker tracker(window, 0, true, bar);
  TrackerScope scope(tracker);
  tracker.Begin(bar);
  tracker.ShowBarItem(item, byKeyboard);
  ItemFacts facts = FactsOfItem(bar, item);
  // A click on a bar item without a popup is complete at once and needs no loop. From the keyboard
  // such an item is only highlighted, and Run waits for Enter or another key.
  if (facts.valid && !facts.subMenu && !byKeyboard) {
    if (!facts.disabled) tracker.Finish(facts.id);
  } else {
    tracker.Run();
  }
  tracker.End();
  // Posted after End, so the owner has heard that the menu closed before it gets the command. The
  // high word 0 marks a menu choice.
  if (tracker.chosen() != 0) PostMessageA(window, WM_COMMAND, tracker.chosen(), 0);
}

}  // namespace korvane::user

using namespace korvane::user;

BOOL TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hwnd, LPTPMPARAMS lptpm) {
  if (!IsMenu(hMenu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A second menu on the same thread is allowed only with TPM_RECURSE.
  if (tTracker != nullptr && !(uFlags & TPM_RECURSE)) return FALSE;
  // A structure whose cbSize is too small is ignored, and the menu opens without an excluded
  // rectangle.
  const RECT* exclude = lptpm != nullptr && lptpm->cbSize >= sizeof(TPMPARAMS) ? &lptpm->rcExclude : nullptr;
  UINT chosen = Track(hMenu, uFlags, x, y, hwnd, exclude);
  // The command is the return value and is not posted. A dismissed menu gives 0 here, whereas
  // without TPM_RETURNCMD it gives TRUE.
  if (uFlags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen != 0) PostMessageA(hwnd, WM_COMMAND, chosen, 0);
  return TRUE;
}

BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int, HWND hWnd, const RECT*) {
  return TrackPopupMenuEx(hMenu, uFlags, x, y, hWnd, nullptr);
}

BOOL EndMenu() {
  if (tTracker == nullptr) return FALSE;
  // Ends the innermost menu of this thread. The popups are still open on return and close once its
  // loop gets control back.
  tTracker->Cancel();
  return TRUE;
}
