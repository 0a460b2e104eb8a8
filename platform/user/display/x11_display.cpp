/*
 * Shows the window system's top-level windows on an X server and feeds the server's events back as
 * input. Window threads call Damage and Present: Present composes changed areas into a picture per
 * window while the window tree is locked, then brings the X windows, stacking, focus and pointer
 * grab into line. One detached thread runs RunEvents, repaints exposed areas from those pictures
 * and passes work that belongs to a window to that window's own thread. Both sides share shown_
 * and its companion maps under mutex_. The placed and focused_ values keep a change reported by
 * the server from being sent back to it.
 */
#include "platform/user/display/x11_display.h"

#include <cairo-xcb.h>
#include <cairo.h>
#include <xcb/xcb.h>
#include <xcb/xcb_cursor.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/kernel/sync.h"
#include "platform/user/clipboard.h"
#include "platform/user/display/x11_clipboard.h"
#include "platform/user/display/x11_cursors.h"
#include "platform/user/display/x11_drag_drop.h"
#include "platform/user/display/x11_keyboard.h"
#include "platform/user/input.h"
#include "platform/user/input_entry.h"
#include "platform/user/input_state.h"
#include "platform/user/message_queue.h"
#include "platform/user/mouse_tracking.h"
#include "platform/user/rect.h"
#include "platform/user/thread_queue.h"
#include "platform/user/window.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_object.h"
#include "platform/user/window_surface.h"

// The C library's name for the running program, without its directory; it becomes the instance
// part of WM_CLASS.
extern char* program_invocation_short_name;

namespace korvane::user {
namespace {

bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// An empty rectangle adds nothing. Without these tests, joining {0,0,0,0} with {50,50,60,60} would
// give {0,0,60,60} and redraw far more than changed.
RECT UnionOf(const RECT& a, const RECT& b) {
  if (IsEmptyRect(a)) return b;
  if (IsEmptyRect(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// What lies outside comes back as all zeros, not as an inverted rectangle: {120,0,150,10} clipped
// to a width of 100 would otherwise be {120,0,100,10}.
RECT ClipTo(const RECT& r, int width, int height) {
  RECT c{std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0), std::min<LONG>(r.right, width),
         std::min<LONG>(r.bottom, height)};
  return IsEmptyRect(c) ? RECT{} : c;
}

// How a top-level window is on the screen.
enum class WindowKind { Normal, Dialog, Menu, DropDown, ToolTip };

// These kinds bypass the window manager, so they get no title, icon or close protocol and are not
// given the X focus.
bool IsOverrideRedirect(WindowKind kind) {
  return kind == WindowKind::Menu || kind == WindowKind::DropDown || kind == WindowKind::ToolTip;
}

// The class names are tested before the styles, because a menu or tooltip may also be a tool popup
// and would then be taken for a drop-down. WS_CAPTION consists of two bits, hence the comparison
// with the whole value: a popup with a plain border still counts as having no caption.
WindowKind KindOf(const Window& window) {
  const std::string& name = window.windowClass->name;
  bool toolPopup = (window.style & WS_POPUP) && (window.style & WS_CAPTION) != WS_CAPTION &&
                   (window.exStyle & WS_EX_TOOLWINDOW);
  if (name == "#32768") return WindowKind::Menu;
  if (name == "tooltips_class32") return WindowKind::ToolTip;
  if (toolPopup) return WindowKind::DropDown;
  return window.owner ? WindowKind::Dialog : WindowKind::Normal;
}

// The window tree's view of one top-level window, taken under its lock.
struct Snapshot {
  HWND hwnd = nullptr;
  RECT rect{};
  bool visible = false;
  std::string title;
  WindowKind kind = WindowKind::Normal;
  HWND owner = nullptr;
  HICON icon = nullptr;
};

enum Atom {
  kWmProtocols, kWmDeleteWindow, kWmTakeFocus, kNetWmPing, kNetWmName, kUtf8String, kNetWmWindowType,
  kTypeNormal, kTypeDialog, kTypeDropDownMenu, kTypePopupMenu, kTypeTooltip, kTypeCombo, kNetWmIcon,
  kNetWmPid, kMotifWmHints, kNetWorkArea, kResourceManager, kNetWmState, kStateMaximizedVert,
  kStateMaximizedHorz, kStateHidden, kWmState, kAtomCount
};

// The names stand in the order of the Atom enumeration, which indexes atoms_; a new atom must go
// into the same place in both lists.
constexpr const char* kAtomNames[kAtomCount] = {
    "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING", "_NET_WM_NAME", "UTF8_STRING",
    "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_DIALOG",
    "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", "_NET_WM_WINDOW_TYPE_POPUP_MENU", "_NET_WM_WINDOW_TYPE_TOOLTIP",
    "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_ICON", "_NET_WM_PID", "_MOTIF_WM_HINTS", "_NET_WORKAREA",
    "RESOURCE_MANAGER", "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ",
    "_NET_WM_STATE_HIDDEN", "WM_STATE"};

// Xft.dpi from the server's resource database text, or 0.
int DpiOfResources(const std::string& resources) {
  size_t at = resources.find("Xft.dpi:");
  if (at == std::string::npos) return 0;
  // The 8 skips "Xft.dpi:", and strtod passes over the blanks that follow. It gives 0 when no
  // number is there, which the range test below rejects.
  double dpi = std::strtod(resources.c_str() + at + 8, nullptr);
  // Rounded to the nearest whole number: 143.6 gives 144. A value outside 24 to 960 counts as not
  // set, and ReadScreen then takes 96.
  return dpi >= 24 && dpi <= 960 ? static_cast<int>(dpi + 0.5) : 0;
}

// One top-level window on the screen.
struct ShownWindow {
  HWND hwnd = nullptr;
  DWORD threadId = 0;
  xcb_window_t xid = 0;
  WindowKind kind = WindowKind::Normal;
  cairo_surface_t* target = nullptr;   // the X window
  cairo_surface_t* picture = nullptr;  // the last composition of the window
  // The size of the picture, which may differ for a while from the X window's size in `placed`: a
  // resize reported by the server changes `placed` first, and the next Present changes this.
  int width = 0;
  int height = 0;
  RECT placed{};  // where the X window is: last configured or reported
  bool mapped = false;
  std::string title;
  HCURSOR cursor = nullptr;
  RECT damage{};   // what changed since the last composition (window coordinates)
  RECT toDraw{};   // composed, waiting to be drawn on the X window

  ~ShownWindow() {
    if (target) cairo_surface_destroy(target);
    if (picture) cairo_surface_destroy(picture);
  }
};

// The caret last shown by a thread, in its top-level window's coordinates.
struct ShownCaret {
  // Null while the thread shows no caret; no shown window has that handle, so such a caret damages
  // nothing.
  HWND top = nullptr;
  RECT rect{};
};

class X11Display final : public DisplayBackend {
 public:
  X11Display(xcb_connection_t* connection, xcb_screen_t* screen, xcb_visualtype_t* visual)
      : connection_(connection), screen_(screen), visual_(visual) {
    // The order matters: ReadScreen needs the atoms, and the drag object keeps using the clipboard
    // made before it. The event thread starts last because it uses all of them at once. It is
    // detached and works on this object, which therefore has to live as long as the connection is
    // read.
    InternAtoms();
    ReadScreen();
    keyboard_.Load(connection_);
    cursors_ = std::make_unique<X11Cursors>(connection_, screen_);
    clipboard_ = std::make_unique<X11Clipboard>(connection_, screen_);
    drags_ = std::make_unique<X11DragDrop>(
        connection_, screen_, *clipboard_,
        [this](xcb_window_t xid) -> HWND {
          // This takes mutex_, which is not recursive, so the drag object must not call back while
          // its caller holds that lock.
          std::lock_guard lock(mutex_);
          ShownWindow* shown = ShownByXid(xid);
          return shown ? shown->hwnd : nullptr;
        },
        [this](xcb_window_t xid, std::function<void(HWND)> task) { RunOnWindowThread(xid, std::move(task)); });
    xcb_flush(connection_);
    std::thread([this] { RunEvents(); }).detach();
  }

  bool IsHeadless() const override { return false; }
  // The metrics are written in the constructor alone, before the event thread starts, so they are
  // read without a lock.
  DisplayMetrics Screen() const override { return metrics_; }

  // Damage grows as one bounding rectangle, so two small changes in opposite corners recompose the
  // whole window. A window not yet in shown_ needs no record: its first Present composes it
  // completely.
  void Damage(Window& window, const RECT& area) override {
    std::lock_guard lock(mutex_);
    auto found = shown_.find(window.handle);
    if (found != shown_.end()) found->second->damage = UnionOf(found->second->damage, area);
  }

  void Present(MessageQueue& queue) override;
  // Gives 0 for a window that Present has not yet put on the screen.
  uint32_t NativeWindowOf(HWND topLevel) override {
    std::lock_guard lock(mutex_);
    auto found = shown_.find(topLevel);
    return found == shown_.end() ? 0 : found->second->xid;
  }

  void ClipboardChanged(const ClipboardContents& contents) override {
    if (!lost_) clipboard_->Own(contents);
  }
  std::optional<ClipboardContents> ForeignClipboard(DWORD storeSequence) override {
    if (lost_) return std::nullopt;
    return clipboard_->ReadForeign(storeSequence);
  }
  ForeignDrags* Drags() override { return lost_ ? nullptr : drags_.get(); }

 private:
  void InternAtoms() {
    // The requests go out together before the first reply is awaited, so the names cost about one
    // round trip and not one each. An atom that fails becomes XCB_ATOM_NONE.
    xcb_intern_atom_cookie_t cookies[kAtomCount];
    for (int i = 0; i < kAtomCount; ++i) {
      cookies[i] = xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(kAtomNames[i])), kAtomNames[i]);
    }
    for (int i = 0; i < kAtomCount; ++i) {
      xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection_, cookies[i], nullptr);
      atoms_[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
      free(reply);
    }
  }

  // The length counts units of four bytes: 4 reads 16 bytes, and 1 << 16 reads up to 256 KiB. A
  // property that is missing or has another type gives an empty string.
  std::string RootProperty(xcb_atom_t property, xcb_atom_t type, uint32_t longs) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, screen_->root, property, type, 0, longs), nullptr);
    std::string value;
    if (reply) {
      value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                   static_cast<size_t>(xcb_get_property_value_length(reply)));
      free(reply);
    }
    return value;
  }

  // The screen's size, the work area the desktop leaves and the resolution.
  void ReadScreen() {
    metrics_.width = screen_->width_in_pixels;
    metrics_.height = screen_->height_in_pixels;
    metrics_.workArea = {0, 0, metrics_.width, metrics_.height};
    std::string area = RootProperty(atoms_[kNetWorkArea], XCB_ATOM_CARDINAL, 4);
    if (area.size() >= 16) {
      uint32_t value[4];
      std::memcpy(value, area.data(), sizeof value);
      // The property holds x, y, width and height, first for the first desktop, while RECT wants
      // edges: 0, 30, 1920, 1050 becomes {0, 30, 1920, 1080}. An area that does not meet the
      // screen is ignored and the whole screen stays the work area.
      RECT work{static_cast<LONG>(value[0]), static_cast<LONG>(value[1]), static_cast<LONG>(value[0] + value[2]),
                static_cast<LONG>(value[1] + value[3])};
      if (!IsEmptyRect(ClipTo(work, metrics_.width, metrics_.height))) {
        metrics_.workArea = ClipTo(work, metrics_.width, metrics_.height);
      }
    }
    int dpi = DpiOfResources(RootProperty(atoms_[kResourceManager], XCB_ATOM_STRING, 1 << 16));
    metrics_.dpi = dpi ? dpi : 96;
  }

  void SetProperty(xcb_window_t xid, xcb_atom_t property, xcb_atom_t type, uint8_t format, uint32_t count,
                   const void* data) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, xid, property, type, format, count, data);
  }

  xcb_atom_t TypeAtom(WindowKind kind) const {
    switch (kind) {
      case WindowKind::Dialog: return atoms_[kTypeDialog];
      case WindowKind::Menu: return atoms_[kTypePopupMenu];
      case WindowKind::DropDown: return atoms_[kTypeDropDownMenu];
      case WindowKind::ToolTip: return atoms_[kTypeTooltip];
      default: return atoms_[kTypeNormal];
    }
  }

  void CreateXWindow(ShownWindow& shown, const Snapshot& snap);
  void Raise(xcb_window_t xid) {
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(connection_, xid, XCB_CONFIG_WINDOW_STACK_MODE, &above);
  }
  void SetIcon(xcb_window_t xid, HICON icon);
  void DrawPending(ShownWindow& shown);
  void DrawFromPicture(ShownWindow& shown, const RECT& area);
  void ForgetWindow(HWND hwnd);
  // The caller holds mutex_, and the pointer is good just as long as it does: Present may erase
  // the window afterwards.
  ShownWindow* ShownByXid(xcb_window_t xid) {
    auto found = byXid_.find(xid);
    if (found == byXid_.end()) return nullptr;
    auto shown = shown_.find(found->second);
    return shown == shown_.end() ? nullptr : shown->second.get();
  }

  // Runs a task on the thread of the top-level window that owns an X window.
  void RunOnWindowThread(xcb_window_t xid, std::function<void(HWND)> task) {
    HWND hwnd;
    {
      // The lock covers the lookup alone. Finding the window object may need the window system's
      // lock, which must never be taken after mutex_. Callers must not hold mutex_ either. The
      // window can be gone by the time the task runs, so the task gets a handle and no pointer.
      std::lock_guard lock(mutex_);
      ShownWindow* shown = ShownByXid(xid);
      if (!shown) return;
      hwnd = shown->hwnd;
    }
    std::shared_ptr<Window> window = FindWindowObject(hwnd);
    if (window && window->queue) RunOnThread(*window->queue, [task, hwnd] { task(hwnd); });
  }

  void RunEvents();
  void HandleEvent(xcb_generic_event_t* event);
  void HandleConfigure(const xcb_configure_notify_event_t& event);
  void HandleClientMessage(const xcb_client_message_event_t& event);
  void HandleWindowState(xcb_window_t window);
  std::vector<uint32_t> WindowProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type);
  void ConnectionLost();

  xcb_connection_t* connection_;
  xcb_screen_t* screen_;
  xcb_visualtype_t* visual_;
  xcb_atom_t atoms_[kAtomCount]{};
  DisplayMetrics metrics_;
  X11Keyboard keyboard_;  // the display thread's alone
  std::unique_ptr<X11Cursors> cursors_;
  std::unique_ptr<X11Clipboard> clipboard_;
  std::unique_ptr<X11DragDrop> drags_;
  // Set by the event thread when the connection ends and read by window threads without a lock,
  // hence atomic.
  std::atomic<bool> lost_{false};

  // Guards what follows; taken after the window system's lock, never before.
  std::mutex mutex_;
  std::map<HWND, std::unique_ptr<ShownWindow>> shown_;
  // The way back from an X window to its handle; CreateXWindow adds an entry and ForgetWindow
  // removes it together with the one in shown_.
  std::map<xcb_window_t, HWND> byXid_;
  std::map<DWORD, ShownCaret> carets_;
  std::map<DWORD, xcb_window_t> grabs_;  // the X window each thread grabbed the pointer for
  HWND focused_ = nullptr;               // the window the X focus was last given to or came to
};

// Runs with mutex_ held. The window is created unmapped; Present maps it afterwards, when its
// title is set.
void X11Display::CreateXWindow(ShownWindow& shown, const Snapshot& snap) {
  shown.xid = xcb_generate_id(connection_);
  shown.kind = snap.kind;
  bool overrideRedirect = IsOverrideRedirect(snap.kind);
  // HandleEvent depends on this mask: structure events bring moves and resizes, and property
  // changes bring the window manager's maximised and minimised states.
  uint32_t events = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_KEY_PRESS |
                    XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                    XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_FOCUS_CHANGE |
                    XCB_EVENT_MASK_PROPERTY_CHANGE;
  // The values must follow the order of the mask bits, from the lowest up: override-redirect comes
  // before the event mask.
  uint32_t values[] = {overrideRedirect ? 1u : 0u, events};
  // X refuses a window without width or height, so an empty rectangle becomes one pixel. Present
  // sizes the picture by the same rule.
  int width = std::max<int>(snap.rect.right - snap.rect.left, 1);
  int height = std::max<int>(snap.rect.bottom - snap.rect.top, 1);
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, shown.xid, screen_->root, static_cast<int16_t>(snap.rect.left),
                    static_cast<int16_t>(snap.rect.top), static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual,
                    XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
  // Recorded here so that Present does not configure the new window again at once.
  shown.placed = snap.rect;
  shown.target = cairo_xcb_surface_create(connection_, shown.xid, visual_, width, height);
  byXid_[shown.xid] = shown.hwnd;
  if (!overrideRedirect) {
    // Without WM_DELETE_WINDOW a window manager closes a window by cutting off the client, which
    // would take down every window of this connection. The ping lets it see that the program still
    // answers.
    xcb_atom_t protocols[] = {atoms_[kWmDeleteWindow], atoms_[kNetWmPing]};
    SetProperty(shown.xid, atoms_[kWmProtocols], XCB_ATOM_ATOM, 32, 2, protocols);
    std::string instance = program_invocation_short_name ? program_invocation_short_name : "korvane";
    // WM_CLASS is two strings, instance and class, each with its own ending null. The nulls are
    // added as characters because a literal joined to a string stops at its first null.
    std::string wmClass = instance + '\0' + "Korvane" + '\0';
    SetProperty(shown.xid, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, static_cast<uint32_t>(wmClass.size()), wmClass.data());
    // Our own caption and borders: none from the window manager.
    uint32_t motif[5] = {2, 0, 0, 0, 0};
    SetProperty(shown.xid, atoms_[kMotifWmHints], atoms_[kMotifWmHints], 32, 5, motif);
    // Placed where the window system says (WM_NORMAL_HINTS: USPosition, USSize).
    uint32_t hints[18] = {1 | 2};
    SetProperty(shown.xid, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
    uint32_t pid = static_cast<uint32_t>(getpid());
    SetProperty(shown.xid, atoms_[kNetWmPid], XCB_ATOM_CARDINAL, 32, 1, &pid);
    if (snap.icon) SetIcon(shown.xid, snap.icon);
    // mutex_ is held here, so MarkAware must not use the callbacks given to the drag object, which
    // lock it again.
    drags_->MarkAware(shown.xid);
  }
  xcb_atom_t type = TypeAtom(snap.kind);
  SetProperty(shown.xid, atoms_[kNetWmWindowType], XCB_ATOM_ATOM, 32, 1, &type);
  // The hint names the owner's X window, so it is left out while the owner has none.
  if (snap.owner) {
    auto owner = shown_.find(snap.owner);
    if (owner != shown_.end() && owner->second->xid) {
      SetProperty(shown.xid, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &owner->second->xid);
    }
  }
}

// _NET_WM_ICON: the icon as rows of ARGB words, width and height first.
void X11Display::SetIcon(xcb_window_t xid, HICON icon) {
  std::vector<uint32_t> argb = IconArgb(icon, 32);
  // Two words would be the width and height without pixels; a handle that is not an icon gives
  // none. A 32 by 32 icon gives 2 + 1024 = 1026 words.
  if (argb.size() > 2) SetProperty(xid, atoms_[kNetWmIcon], XCB_ATOM_CARDINAL, 32, static_cast<uint32_t>(argb.size()), argb.data());
}

// Copies from the last composition without asking the window to paint, so the event thread can
// answer an expose while the window's thread is busy. The caller holds mutex_ and flushes the
// connection; the flush here just moves cairo's pending drawing into it.
void X11Display::DrawFromPicture(ShownWindow& shown, const RECT& area) {
  RECT r = ClipTo(area, shown.width, shown.height);
  if (IsEmptyRect(r) || !shown.picture || !shown.target) return;
  cairo_t* cr = cairo_create(shown.target);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, shown.picture, 0, 0);
  cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(shown.target);
}

void X11Display::DrawPending(ShownWindow& shown) {
  // An unmapped window keeps its area waiting; mapping it replaces that area with the whole
  // window.
  if (!shown.mapped || IsEmptyRect(shown.toDraw)) return;
  DrawFromPicture(shown, shown.toDraw);
  shown.toDraw = {};
}

// Called with mutex_ held. Cairo has to finish with the window before the server destroys it,
// since the surface may still send requests for it. The erase at the end frees the ShownWindow, so
// nothing may use the reference after it.
void X11Display::ForgetWindow(HWND hwnd) {
  auto found = shown_.find(hwnd);
  if (found == shown_.end()) return;
  ShownWindow& shown = *found->second;
  if (shown.xid) {
    if (shown.target) cairo_surface_finish(shown.target);
    xcb_destroy_window(connection_, shown.xid);
    byXid_.erase(shown.xid);
    // The grab entry is cleared along with the window. Otherwise Present would compare against an
    // id that no longer exists and could ungrab a second time.
    for (auto& [thread, grab] : grabs_) {
      if (grab == shown.xid) {
        xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
        grab = 0;
      }
    }
  }
  // Cleared so that a later window with the same handle value is still given the focus.
  if (focused_ == hwnd) focused_ = nullptr;
  shown_.erase(found);
}

// Works in two stages. Under the window system's lock it takes snapshots of this thread's
// top-level windows and composes their damage; then, with mutex_ alone, it sends the X requests
// from those snapshots. Other threads are thus not kept from the window tree while X is dealt
// with.
void X11Display::Present(MessageQueue& queue) {
  if (lost_) return;
  DWORD thread = queue.threadId;
  std::vector<Snapshot> tops;
  HCURSOR shape;
  HWND foreground;
  HWND grabFor = nullptr;
  {
    UserGuard guard(UserLock());
    shape = Input().showCount >= 0 ? Input().shape : nullptr;
    foreground = Input().foreground;
    // The grab needs an X window, and child windows have none, so the capture is traced up to its
    // top-level window.
    if (Window* capture = LookupWindow(queue.capture)) grabFor = TopLevelOf(capture)->handle;
    for (Window* top : Desktop()->children) {
      // Windows of other threads are left to the Present of their own queue.
      if (top->queue.get() != &queue || !top->IsAlive()) continue;
      Snapshot snap{top->handle, top->windowRect, (top->style & WS_VISIBLE) != 0, top->text, KindOf(*top),
                    top->owner ? top->owner->handle : nullptr,
                    top->bigIcon ? top->bigIcon : top->windowClass->icon};
      // A capture comes before a menu, and among several open menus the first one in the desktop's
      // list is taken.
      if (snap.visible && snap.kind == WindowKind::Menu && !grabFor) grabFor = top->handle;
      tops.push_back(std::move(snap));
    }
    // Second in the lock order: UserLock is already held here.
    std::lock_guard lock(mutex_);
    // The caret: what it covered and covers now changed.
    ShownCaret caret;
    const CaretState& state = queue.caret;
    if (Window* window = LookupWindow(state.window); window && state.hideCount <= 0) {
      Window* top = TopLevelOf(window);
      POINT origin = ClientOrigin(*window);
      POINT topOrigin = WindowOrigin(*top);
      // Client coordinates become window coordinates: with the client area at (110,140) on the
      // screen, the top-level window at (100,100) and the caret at (5,0), the caret lies at
      // (15,40).
      LONG x = origin.x - topOrigin.x + state.position.x;
      LONG y = origin.y - topOrigin.y + state.position.y;
      // At least one pixel each way, since a rectangle without width would count as empty and
      // damage nothing.
      caret = {top->handle, {x, y, x + std::max(state.width, 1), y + std::max(state.height, 1)}};
    }
    ShownCaret& before = carets_[thread];
    if (before.top != caret.top || !EqualRect(&before.rect, &caret.rect)) {
      // Both places are damaged: the old one to remove the caret from it, the new one to draw it.
      // Doing this before the composition below brings both into the same picture.
      for (const ShownCaret* each : {&before, &caret}) {
        auto shown = shown_.find(each->top);
        if (shown != shown_.end()) shown->second->damage = UnionOf(shown->second->damage, each->rect);
      }
      before = caret;
    }
    // Compose what changed, while the tree holds still.
    for (const Snapshot& snap : tops) {
      if (!snap.visible) continue;
      // Entries are made for visible windows alone, so a window that has never been shown has none
      // and is skipped in the second stage.
      auto& entry = shown_[snap.hwnd];
      if (!entry) {
        entry = std::make_unique<ShownWindow>();
        entry->hwnd = snap.hwnd;
        entry->threadId = thread;
      }
      ShownWindow& shown = *entry;
      int width = std::max<int>(snap.rect.right - snap.rect.left, 1);
      int height = std::max<int>(snap.rect.bottom - snap.rect.top, 1);
      // A new size needs a new picture, and its contents start out blank, so the damage becomes
      // the whole window whatever was recorded before.
      if (!shown.picture || shown.width != width || shown.height != height) {
        if (shown.picture) cairo_surface_destroy(shown.picture);
        shown.picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        shown.width = width;
        shown.height = height;
        shown.damage = {0, 0, width, height};
      }
      RECT area = ClipTo(shown.damage, width, height);
      shown.damage = {};
      if (IsEmptyRect(area)) continue;
      if (Window* window = LookupWindow(snap.hwnd)) ComposeWindowInto(*window, shown.picture, area);
      // Joined with what is already waiting, because an unmapped window may not have been drawn
      // since an earlier composition.
      shown.toDraw = UnionOf(shown.toDraw, area);
    }
  }

  std::lock_guard lock(mutex_);
  // Windows of the thread that are gone.
  std::vector<HWND> gone;
  // A hidden window still has a snapshot and keeps its X window; one without a snapshot has left
  // the desktop's list or is no longer alive. The handles are collected first because ForgetWindow
  // erases from the map being walked.
  for (const auto& entry : shown_) {
    const HWND hwnd = entry.first;
    if (entry.second->threadId != thread) continue;
    bool alive = std::any_of(tops.begin(), tops.end(), [&](const Snapshot& s) { return s.hwnd == hwnd; });
    if (!alive) gone.push_back(hwnd);
  }
  for (HWND hwnd : gone) ForgetWindow(hwnd);

  for (const Snapshot& snap : tops) {
    auto found = shown_.find(snap.hwnd);
    if (found == shown_.end()) continue;  // never shown yet
    ShownWindow& shown = *found->second;
    if (!shown.xid) CreateXWindow(shown, snap);
    // When the user moves a window, HandleConfigure has already stored the reported rectangle in
    // `placed`, so the two agree here and nothing is sent back. A hidden window is not moved until
    // it is visible again.
    if (!EqualRect(&shown.placed, &snap.rect) && snap.visible) {
      uint32_t geometry[] = {static_cast<uint32_t>(snap.rect.left), static_cast<uint32_t>(snap.rect.top),
                             static_cast<uint32_t>(shown.width), static_cast<uint32_t>(shown.height)};
      xcb_configure_window(connection_, shown.xid,
                           XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                               XCB_CONFIG_WINDOW_HEIGHT,
                           geometry);
      // Cairo does not learn of the resize by itself and would go on clipping to the old size.
      cairo_xcb_surface_set_size(shown.target, shown.width, shown.height);
      shown.placed = snap.rect;
    }
    if (shown.title != snap.title && !IsOverrideRedirect(shown.kind)) {
      shown.title = snap.title;
      SetProperty(shown.xid, atoms_[kNetWmName], atoms_[kUtf8String], 8, static_cast<uint32_t>(snap.title.size()),
                  snap.title.data());
      // WM_NAME repeats the title for window managers that do not read _NET_WM_NAME.
      SetProperty(shown.xid, XCB_ATOM_WM_NAME, atoms_[kUtf8String], 8, static_cast<uint32_t>(snap.title.size()),
                  snap.title.data());
    }
    if (snap.visible && !shown.mapped) {
      // A window shown goes above the others, as its first show put it.
      Raise(shown.xid);
      xcb_map_window(connection_, shown.xid);
      shown.mapped = true;
      // The server need not keep the contents of an unmapped window, so the whole picture is drawn
      // again, even if nothing was damaged.
      shown.toDraw = {0, 0, shown.width, shown.height};
    } else if (!snap.visible && shown.mapped) {
      xcb_unmap_window(connection_, shown.xid);
      shown.mapped = false;
    }
    // The cursor starts as null, which matches a new X window that has none set, so a null shape
    // causes no request at first.
    if (shown.mapped && shown.cursor != shape) {
      shown.cursor = shape;
      uint32_t cursor = cursors_->CursorOf(shape);
      xcb_change_window_attributes(connection_, shown.xid, XCB_CW_CURSOR, &cursor);
    }
    DrawPending(shown);
  }

  // The keyboard goes where the window system's foreground window is; that
  // window comes to the top with the windows it owns above it (without a
  // window manager nobody else stacks them).
  auto focus = shown_.find(foreground);
  // The thread that owns the foreground window does this, so other threads' Present calls leave it
  // alone. The window must be mapped, as X refuses the focus to one that is not viewable. Once
  // focused_ matches, later calls do not raise the window or take the focus again.
  if (focus != shown_.end() && focus->second->threadId == thread && focus->second->mapped &&
      !IsOverrideRedirect(focus->second->kind) && focused_ != foreground) {
    Raise(focus->second->xid);
    // Raised after their owner, so that they end up above it.
    for (const Snapshot& snap : tops) {
      auto owned = shown_.find(snap.hwnd);
      if (snap.owner == foreground && owned != shown_.end() && owned->second->mapped) Raise(owned->second->xid);
    }
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, focus->second->xid, XCB_CURRENT_TIME);
    focused_ = foreground;
  }
  // The capture and open menus hold the pointer (a window made just now,
  // such as a drag's, included).
  xcb_window_t wantGrab = 0;
  if (auto shown = shown_.find(grabFor); grabFor && shown != shown_.end()) wantGrab = shown->second->xid;
  xcb_window_t& grab = grabs_[thread];
  // The server is asked when the wanted window changes, not at each Present. A thread's first
  // entry is 0, meaning no grab.
  if (grab != wantGrab) {
    if (grab) xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
    if (wantGrab) {
      uint16_t mask = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;
      // The 1 asks for owner events: over this program's own windows events still arrive for the
      // window under the pointer, elsewhere for the grabbing one. Dropping the reply saves a round
      // trip, so whether the grab was granted is not known here.
      xcb_discard_reply(connection_, xcb_grab_pointer(connection_, 1, wantGrab, mask, XCB_GRAB_MODE_ASYNC,
                                                      XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME)
                                         .sequence);
    }
    grab = wantGrab;
  }
  // Requests wait in xcb's buffer until this flush; without it the changes could stay off the
  // screen.
  xcb_flush(connection_);
}

void X11Display::RunEvents() {
  // The wait returns null when the connection fails, which ends the loop. Events are allocated by
  // xcb and freed here, so a handler must copy what it passes on to another thread. Errors of
  // unchecked requests arrive here too, with type 0, and end in the default case.
  while (xcb_generic_event_t* event = xcb_wait_for_event(connection_)) {
    HandleEvent(event);
    free(event);
  }
  ConnectionLost();
}

POINT RootPoint(int16_t x, int16_t y) { return {x, y}; }

// X numbers the buttons left, middle, right. HandleEvent passes 1 to 3, so the default stands for
// button 1.
int ButtonKey(xcb_button_t button) {
  switch (button) {
    case 2: return VK_MBUTTON;
    case 3: return VK_RBUTTON;
    default: return VK_LBUTTON;
  }
}

void X11Display::HandleEvent(xcb_generic_event_t* event) {
  if (keyboard_.IsKeymapEvent(event)) {
    keyboard_.Load(connection_);
    return;
  }
  if (clipboard_->HandleEvent(event)) return;
  // The top bit marks an event sent by another client; masking it off treats such events like the
  // server's own.
  switch (event->response_type & 0x7F) {
    case XCB_EXPOSE: {
      auto& expose = *reinterpret_cast<xcb_expose_event_t*>(event);
      std::lock_guard lock(mutex_);
      if (ShownWindow* shown = ShownByXid(expose.window)) {
        DrawFromPicture(*shown, {expose.x, expose.y, expose.x + expose.width, expose.y + expose.height});
        // The count tells how many expose events of the same series follow, so one flush after the
        // last sends the whole repaint.
        if (expose.count == 0) xcb_flush(connection_);
      }
      return;
    }
    case XCB_CONFIGURE_NOTIFY:
      HandleConfigure(*reinterpret_cast<xcb_configure_notify_event_t*>(event));
      return;
    case XCB_CLIENT_MESSAGE:
      HandleClientMessage(*reinterpret_cast<xcb_client_message_event_t*>(event));
      return;
    case XCB_MAPPING_NOTIFY:
      keyboard_.Load(connection_);
      return;
    case XCB_PROPERTY_NOTIFY: {
      auto& property = *reinterpret_cast<xcb_property_notify_event_t*>(event);
      if (property.atom == atoms_[kNetWmState] || property.atom == atoms_[kWmState]) HandleWindowState(property.window);
      return;
    }
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
      auto& key = *reinterpret_cast<xcb_key_press_event_t*>(event);
      bool press = (event->response_type & 0x7F) == XCB_KEY_PRESS;
      TranslatedKey translated = keyboard_.Translate(key.detail, key.state, press);
      // A packet key stands for text, so a press without text has nothing to enter. Its release
      // still goes through.
      if (translated.virtualKey == VK_PACKET && press && translated.text.empty()) return;
      EnterKey({translated.virtualKey, translated.stateKey, translated.scanCode, translated.extended, translated.text},
               press);
      return;
    }
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: {
      auto& button = *reinterpret_cast<xcb_button_press_event_t*>(event);
      bool press = (event->response_type & 0x7F) == XCB_BUTTON_PRESS;
      POINT at = RootPoint(button.root_x, button.root_y);
      // X reports a wheel step as a press and a release of a button; taking the press alone gives
      // one step per notch. Button 5 enters -WHEEL_DELTA vertically, button 7 enters +WHEEL_DELTA
      // horizontally.
      if (button.detail >= 4 && button.detail <= 7) {
        // The wheel: 4 and 5 away from and towards the user, 6 and 7 left and right.
        if (press) EnterWheel(button.detail == 4 || button.detail == 7 ? WHEEL_DELTA : -WHEEL_DELTA, button.detail >= 6, at);
        return;
      }
      // Buttons from 8 up are dropped; ButtonKey would turn them into the left button.
      if (button.detail <= 3) EnterButton(ButtonKey(button.detail), press, at);
      return;
    }
    case XCB_MOTION_NOTIFY: {
      auto& motion = *reinterpret_cast<xcb_motion_notify_event_t*>(event);
      EnterMouseMove(RootPoint(motion.root_x, motion.root_y));
      return;
    }
    case XCB_LEAVE_NOTIFY: {
      auto& leave = *reinterpret_cast<xcb_leave_notify_event_t*>(event);
      // A grab starting or ending also produces leave events, as does a move into a child X
      // window; in neither case has the pointer left the window.
      if (leave.mode != XCB_NOTIFY_MODE_NORMAL || leave.detail == XCB_NOTIFY_DETAIL_INFERIOR) return;
      POINT at = RootPoint(leave.root_x, leave.root_y);
      // CurrentQueue belongs to the calling thread, so this has to run on the window's thread and
      // not on this one.
      RunOnWindowThread(leave.event, [at](HWND) { NoteMouseForWatch(CurrentQueue(), nullptr, HTNOWHERE, at); });
      return;
    }
    case XCB_FOCUS_IN: {
      auto& focus = *reinterpret_cast<xcb_focus_in_event_t*>(event);
      // Focus changes around a keyboard grab are temporary, and the pointer detail means the focus
      // merely follows the pointer. Neither should activate a window.
      if (focus.mode == XCB_NOTIFY_MODE_GRAB || focus.mode == XCB_NOTIFY_MODE_UNGRAB ||
          focus.detail == XCB_NOTIFY_DETAIL_POINTER) {
        return;
      }
      {
        // The inner block releases the lock before RunOnWindowThread, which takes it again.
        // Setting focused_ now keeps Present from requesting a focus that has already arrived.
        std::lock_guard lock(mutex_);
        ShownWindow* shown = ShownByXid(focus.event);
        if (!shown) return;
        focused_ = shown->hwnd;
      }
      RunOnWindowThread(focus.event, [](HWND hwnd) {
        // A window disabled by a modal window it owns hands the activation
        // on to that window, which stays above it.
        if (IsWindow(hwnd) && !IsWindowEnabled(hwnd))
          if (HWND popup = GetWindow(hwnd, GW_ENABLEDPOPUP)) hwnd = popup;
        // A focus event caused by Present's own request ends here, because that window is already
        // in the foreground.
        if (IsWindow(hwnd) && GetForegroundWindow() != hwnd) SetForegroundWindow(hwnd);
      });
      return;
    }
    case XCB_FOCUS_OUT: {
      auto& focus = *reinterpret_cast<xcb_focus_out_event_t*>(event);
      if (focus.mode == XCB_NOTIFY_MODE_NORMAL && focus.detail != XCB_NOTIFY_DETAIL_INFERIOR &&
          focus.detail != XCB_NOTIFY_DETAIL_POINTER) {
        // Keys released while another program has the keyboard are never seen.
        ReleaseAllKeys();
      }
      return;
    }
    default:
      return;
  }
}

void X11Display::HandleConfigure(const xcb_configure_notify_event_t& event) {
  // A window manager may have put the window into a frame of its own: the
  // place on the root window is asked for.
  int16_t x = event.x;
  int16_t y = event.y;
  // A configure event sent by a window manager carries root coordinates, while one from the server
  // is relative to the parent, which may be the frame. In a frame, the latter could say (4,24) for
  // a window at (304,224). The question waits for a reply, so it is asked before mutex_ is taken.
  if (!(event.response_type & 0x80)) {
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, event.window, screen_->root, 0, 0), nullptr);
    if (reply) {
      x = reply->dst_x;
      y = reply->dst_y;
      free(reply);
    }
  }
  RECT rect{x, y, x + event.width, y + event.height};
  {
    std::lock_guard lock(mutex_);
    ShownWindow* shown = ShownByXid(event.window);
    // The server's answer to Present's own configure request matches `placed` and stops here, so
    // no SetWindowPos follows from it.
    if (!shown || EqualRect(&shown->placed, &rect)) return;
    shown->placed = rect;
    // The surface follows the X window at once. The picture keeps its old size until the window's
    // thread has handled SetWindowPos and presents again; until then drawing is clipped to the old
    // picture.
    if (shown->width != event.width || shown->height != event.height) {
      cairo_xcb_surface_set_size(shown->target, event.width, event.height);
    }
  }
  RunOnWindowThread(event.window, [rect](HWND hwnd) {
    SetWindowPos(hwnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  });
}

void X11Display::HandleClientMessage(const xcb_client_message_event_t& event) {
  // The drag object sees the message first; what it does not claim may be a window manager
  // protocol.
  if (drags_->HandleClientMessage(event)) return;
  if (event.type != atoms_[kWmProtocols] || event.format != 32) return;
  xcb_atom_t protocol = event.data.data32[0];
  if (protocol == atoms_[kNetWmPing]) {
    // The answer is the same message sent back to the root window, with its other data unchanged
    // so that the window manager can match it to its question.
    xcb_client_message_event_t answer = event;
    answer.window = screen_->root;
    xcb_send_event(connection_, 0, screen_->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&answer));
    xcb_flush(connection_);
  } else if (protocol == atoms_[kWmDeleteWindow]) {
    // Posted as the system menu's Close command, so the window's procedure handles it in its
    // message loop and may ask or refuse.
    RunOnWindowThread(event.window, [](HWND hwnd) { PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); });
  }
}

std::vector<uint32_t> X11Display::WindowProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, window, property, type, 0, 64), nullptr);
  std::vector<uint32_t> values;
  // A missing property has format 0 and gives an empty list. The length is in bytes, hence the
  // division by 4; up to 64 values are read.
  if (reply && reply->format == 32) {
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    values.assign(data, data + xcb_get_property_value_length(reply) / 4);
  }
  free(reply);
  return values;
}

// The window manager maximised, minimised or restored a window: its style
// and WM_SIZE follow (a resize that comes with it gives its own WM_SIZE).
void X11Display::HandleWindowState(xcb_window_t window) {
  std::vector<uint32_t> state = WindowProperty(window, atoms_[kNetWmState], XCB_ATOM_ATOM);
  auto has = [&](Atom atom) { return std::find(state.begin(), state.end(), atoms_[atom]) != state.end(); };
  std::vector<uint32_t> icccm = WindowProperty(window, atoms_[kWmState], atoms_[kWmState]);
  bool minimized = has(kStateHidden) || (!icccm.empty() && icccm[0] == 3);  // IconicState
  // Both directions are required: a window stretched just vertically does not count as maximised.
  bool maximized = has(kStateMaximizedVert) && has(kStateMaximizedHorz);
  RunOnWindowThread(window, [minimized, maximized](HWND hwnd) {
    auto style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    // Minimised wins. A maximised window that is hidden gets WS_MINIMIZE alone, and WS_MAXIMIZE
    // comes back once the hidden state is gone.
    DWORD wanted = (style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | (minimized ? WS_MINIMIZE : 0) |
                   (maximized && !minimized ? WS_MAXIMIZE : 0);
    // The state property also changes for reasons that do not touch these two styles; then no
    // WM_SIZE is sent.
    if (wanted == style) return;
    // The style is set before WM_SIZE goes out, so a handler that asks whether the window is
    // minimised or maximised gets the new answer.
    SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(wanted));
    RECT client;
    GetClientRect(hwnd, &client);
    WPARAM kind = minimized ? SIZE_MINIMIZED : maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
    SendMessageA(hwnd, WM_SIZE, kind, minimized ? 0 : MAKELPARAM(client.right, client.bottom));
  });
}

// The server is gone: every thread with windows ends its loops.
void X11Display::ConnectionLost() {
  // Set before anything else, so that later Present and clipboard calls turn back and do not use
  // the dead connection.
  lost_ = true;
  std::fprintf(stderr, "display: the connection to the X server was lost; the message loops end\n");
  std::vector<std::shared_ptr<MessageQueue>> queues;
  {
    UserGuard guard(UserLock());
    for (Window* top : Desktop()->children) {
      // A thread with several windows has one queue, which is listed once so that it gets a single
      // quit. The shared pointers keep the queues alive after the lock is released, and the tasks
      // are handed over without it.
      if (top->queue && std::find(queues.begin(), queues.end(), top->queue) == queues.end()) queues.push_back(top->queue);
    }
  }
  for (const auto& queue : queues) RunOnThread(*queue, [] { PostQuitMessage(0); });
}

// Finds the description of the root window's visual, which cairo needs to draw; null when the
// screen does not list it.
xcb_visualtype_t* VisualOf(xcb_screen_t* screen) {
  for (xcb_depth_iterator_t depth = xcb_screen_allowed_depths_iterator(screen); depth.rem; xcb_depth_next(&depth)) {
    for (xcb_visualtype_iterator_t visual = xcb_depth_visuals_iterator(depth.data); visual.rem;
         xcb_visualtype_next(&visual)) {
      if (visual.data->visual_id == screen->root_visual) return visual.data;
    }
  }
  return nullptr;
}

}  // namespace

// On failure returns null and writes the reason to `error`, so both `error` and `name` must be
// given. On success the connection passes to the display object.
std::unique_ptr<DisplayBackend> ConnectX11Display(const char* name, std::string* error) {
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(name, &screenNumber);
  // xcb_connect returns an object even when it fails, so the error has to be asked for and the
  // object still released.
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    *error = std::string("the X server \"") + name + "\" does not answer";
    return nullptr;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  // The number comes from the display name: ":0.1" selects screen 1, reached after one step. If
  // the list runs out first, `rem` is 0 and the check below fails.
  for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
  xcb_visualtype_t* visual = screens.rem ? VisualOf(screens.data) : nullptr;
  // The windows use the root visual and the pictures have 8 bits for each colour, so a palette or
  // a shallower screen is turned down.
  if (!visual || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR || screens.data->root_depth < 24) {
    xcb_disconnect(connection);
    *error = std::string("the X server \"") + name + "\" has no true-colour screen";
    return nullptr;
  }
  return std::make_unique<X11Display>(connection, screens.data, visual);
}

}  // namespace korvane::user
