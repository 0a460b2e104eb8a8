// The window table, the class registry, the atom table and the tree helpers.
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <type_traits>

#include "platform/kernel/errors.h"
#include "platform/kernel/module.h"
#include "platform/user/system_classes.h"
#include "platform/user/system_metrics.h"
#include "platform/user/thread_queue.h"
#include "platform/user/user_errors.h"
#include "platform/user/window_object.h"

namespace korvane::user {

Window::~Window() {
  if (surface) cairo_surface_destroy(surface);
}

namespace {

// A handle: the slot index + 1 in the low 16 bits and a reuse count above it,
// so that a handle kept after its window died does not reach the next window
// in that slot. Values stay below 2^31.
constexpr unsigned kIndexBits = 16;
constexpr uintptr_t kIndexMask = (uintptr_t{1} << kIndexBits) - 1;
constexpr uint32_t kGenerationMask = 0x7FFF;

struct Slot {
  std::shared_ptr<Window> window;
  uint32_t generation = 0;
};

struct ClassKey {
  std::string foldedName;
  HINSTANCE instance;
  bool operator<(const ClassKey& other) const {
    return foldedName != other.foldedName ? foldedName < other.foldedName : instance < other.instance;
  }
};

std::string Fold(const std::string& text) {
  std::string folded = text;
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

class WindowSystem {
 public:
  static WindowSystem& Instance() {
    // Never destroyed: windows may die while other libraries' statics end.
    static WindowSystem* system = new WindowSystem;
    return *system;
  }

  std::recursive_mutex lock;
  std::vector<Slot> slots;
  std::vector<size_t> freeSlots;
  std::map<ClassKey, std::shared_ptr<WindowClass>> localClasses;
  std::map<std::string, std::shared_ptr<WindowClass>> globalClasses;
  std::map<std::string, std::shared_ptr<WindowClass>> systemClasses;
  std::map<std::string, ATOM> atoms;
  ATOM nextAtom = 0xC000;
  Window* desktop = nullptr;
  Window* messageRoot = nullptr;

 private:
  WindowSystem() {
    desktop = MakeRoot("#32769", 0x8001, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                       {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
    messageRoot = MakeRoot("Message", 0, WS_POPUP, {0, 0, 0, 0});
  }

  Window* MakeRoot(const char* className, ATOM atom, DWORD style, RECT rect) {
    auto windowClass = std::make_shared<WindowClass>();
    windowClass->name = className;
    windowClass->atom = atom != 0 ? atom : NewAtom(className);
    windowClass->proc = DefWindowProcA;
    windowClass->system = true;
    auto window = std::make_shared<Window>();
    window->windowClass = windowClass;
    window->proc = DefWindowProcA;
    window->style = style;
    window->windowRect = rect;
    window->clientRect = rect;
    window->life = WindowLife::Alive;
    window->text = "";
    Window* raw = window.get();
    Enter(std::move(window));
    return raw;
  }

 public:
  ATOM NewAtom(const std::string& name) {
    std::string folded = Fold(name);
    auto found = atoms.find(folded);
    if (found != atoms.end()) return found->second;
    ATOM atom = nextAtom++;
    atoms.emplace(folded, atom);
    return atom;
  }

  HWND Enter(std::shared_ptr<Window> window) {
    size_t index;
    if (!freeSlots.empty()) {
      index = freeSlots.back();
      freeSlots.pop_back();
    } else {
      if (slots.size() >= kIndexMask - 1) return nullptr;
      index = slots.size();
      slots.emplace_back();
    }
    Slot& slot = slots[index];
    slot.generation = (slot.generation % kGenerationMask) + 1;
    HWND handle = reinterpret_cast<HWND>((uintptr_t{slot.generation} << kIndexBits) | (index + 1));
    window->handle = handle;
    slot.window = std::move(window);
    return handle;
  }

  Slot* SlotOf(HWND handle) {
    uintptr_t value = reinterpret_cast<uintptr_t>(handle);
    uintptr_t index = value & kIndexMask;
    if (index == 0 || index > slots.size() || (value >> 31) != 0) return nullptr;
    Slot& slot = slots[index - 1];
    if (!slot.window || slot.window->handle != handle) return nullptr;
    return &slot;
  }
};

WindowSystem& System() { return WindowSystem::Instance(); }

}  // namespace

std::recursive_mutex& UserLock() { return System().lock; }

HWND AddWindow(std::shared_ptr<Window> window) {
  UserGuard guard(UserLock());
  return System().Enter(std::move(window));
}

Window* LookupWindow(HWND handle) {
  if (handle == HWND_MESSAGE) return System().messageRoot;
  Slot* slot = System().SlotOf(handle);
  return slot ? slot->window.get() : nullptr;
}

std::shared_ptr<Window> FindWindowObject(HWND handle) {
  UserGuard guard(UserLock());
  return HeldWindowObject(handle);
}

std::shared_ptr<Window> HeldWindowObject(HWND handle) {
  Slot* slot = System().SlotOf(handle);
  return slot ? slot->window : nullptr;
}

void RemoveWindow(HWND handle) {
  UserGuard guard(UserLock());
  Slot* slot = System().SlotOf(handle);
  if (!slot) return;
  size_t index = static_cast<size_t>(slot - System().slots.data());
  slot->window.reset();
  System().freeSlots.push_back(index);
}

std::vector<Window*> AllWindows() {
  std::vector<Window*> windows;
  for (Slot& slot : System().slots) {
    if (slot.window) windows.push_back(slot.window.get());
  }
  return windows;
}

Window* Desktop() { return System().desktop; }
Window* MessageRoot() { return System().messageRoot; }

// ----------------------------------------------------------------- classes

bool EqualNoCase(const std::string& a, const std::string& b) { return Fold(a) == Fold(b); }

HINSTANCE ModuleOrMain(HINSTANCE instance) {
  return instance != nullptr ? instance : GetModuleHandleA(nullptr);
}

ATOM AddAtom(const std::string& name) {
  UserGuard guard(UserLock());
  return System().NewAtom(name);
}

namespace {

bool Matches(const WindowClass& windowClass, LPCSTR name) {
  if (IS_INTRESOURCE(name)) return windowClass.atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
  return EqualNoCase(windowClass.name, name);
}

template <class Map>
std::shared_ptr<WindowClass> FindIn(const Map& classes, LPCSTR name) {
  for (const auto& [key, windowClass] : classes) {
    if (Matches(*windowClass, name)) return windowClass;
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<WindowClass> FindClass(LPCSTR name, HINSTANCE instance) {
  if (name == nullptr) return nullptr;
  EnsureSystemClasses();
  UserGuard guard(UserLock());
  HINSTANCE module = ModuleOrMain(instance);
  WindowSystem& system = System();
  if (!IS_INTRESOURCE(name)) {
    auto local = system.localClasses.find({Fold(name), module});
    if (local != system.localClasses.end()) return local->second;
  } else {
    for (const auto& [key, windowClass] : system.localClasses) {
      if (key.instance == module && Matches(*windowClass, name)) return windowClass;
    }
  }
  if (auto global = FindIn(system.globalClasses, name)) return global;
  return FindIn(system.systemClasses, name);
}

void RegisterSystemClass(const WNDCLASSEXA& description, ATOM fixedAtom) {
  UserGuard guard(UserLock());
  auto windowClass = std::make_shared<WindowClass>();
  windowClass->name = description.lpszClassName;
  windowClass->atom = fixedAtom != 0 ? fixedAtom : System().NewAtom(windowClass->name);
  windowClass->style = description.style;
  windowClass->proc = description.lpfnWndProc;
  windowClass->windowExtraBytes = description.cbWndExtra;
  windowClass->cursor = description.hCursor;
  windowClass->background = description.hbrBackground;
  windowClass->system = true;
  System().systemClasses[Fold(windowClass->name)] = windowClass;
}

// ------------------------------------------------------------- the tree

POINT ClientOrigin(const Window& window) {
  POINT origin{window.clientRect.left, window.clientRect.top};
  for (const Window* up = window.parent; up && up->parent; up = up->parent) {
    origin.x += up->clientRect.left;
    origin.y += up->clientRect.top;
  }
  return origin;
}

POINT WindowOrigin(const Window& window) {
  POINT origin{window.windowRect.left, window.windowRect.top};
  for (const Window* up = window.parent; up && up->parent; up = up->parent) {
    origin.x += up->clientRect.left;
    origin.y += up->clientRect.top;
  }
  return origin;
}

bool IsVisibleOnScreen(const Window& window) {
  for (const Window* w = &window; w && w != Desktop(); w = w->parent) {
    if (!(w->style & WS_VISIBLE) || w == MessageRoot()) return false;
    if (!w->IsChild()) return w->parent == Desktop();
  }
  return true;
}

bool IsDescendant(const Window& window, const Window& ancestor) {
  for (const Window* w = &window; w && w->IsChild(); w = w->parent) {
    if (w->parent == &ancestor) return true;
  }
  return false;
}

Window* TopLevelOf(Window* window) {
  while (window && window->IsChild() && window->parent) window = window->parent;
  return window;
}

void Unlink(Window& window) {
  if (!window.parent) return;
  std::erase(window.parent->children, &window);
}

void LinkAtTop(Window& window, Window& parent) {
  window.parent = &parent;
  auto& list = parent.children;
  auto position = list.begin();
  // Topmost top-level windows stay above the others.
  if (&parent == Desktop() && !(window.exStyle & WS_EX_TOPMOST)) {
    position = std::find_if(list.begin(), list.end(),
                            [](Window* w) { return !(w->exStyle & WS_EX_TOPMOST); });
  }
  list.insert(position, &window);
}

void LinkAtBottom(Window& window, Window& parent) {
  window.parent = &parent;
  auto& list = parent.children;
  if (&parent == Desktop() && (window.exStyle & WS_EX_TOPMOST)) {
    auto position = std::find_if(list.begin(), list.end(),
                                 [](Window* w) { return !(w->exStyle & WS_EX_TOPMOST); });
    list.insert(position, &window);
    return;
  }
  list.push_back(&window);
}

void LinkBelow(Window& window, Window& sibling) {
  window.parent = sibling.parent;
  auto& list = sibling.parent->children;
  auto position = std::find(list.begin(), list.end(), &sibling);
  list.insert(position == list.end() ? list.end() : position + 1, &window);
}

}  // namespace korvane::user

// ----------------------------------------------------------- the class API

using namespace korvane::user;

namespace {

ATOM Register(const WNDCLASSEXA& description) {
  if (description.lpszClassName == nullptr || description.lpfnWndProc == nullptr ||
      description.cbClsExtra < 0 || description.cbWndExtra < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  korvane::user::EnsureSystemClasses();
  UserGuard guard(UserLock());
  WindowSystem& system = System();
  auto windowClass = std::make_shared<WindowClass>();
  windowClass->name = IS_INTRESOURCE(description.lpszClassName) ? std::string{}
                                                                 : std::string(description.lpszClassName);
  windowClass->style = description.style;
  windowClass->proc = description.lpfnWndProc;
  windowClass->classExtraBytes = description.cbClsExtra;
  windowClass->windowExtraBytes = description.cbWndExtra;
  windowClass->instance = ModuleOrMain(description.hInstance);
  windowClass->icon = description.hIcon;
  windowClass->smallIcon = description.hIconSm;
  windowClass->cursor = description.hCursor;
  windowClass->background = description.hbrBackground;
  if (description.lpszMenuName && !IS_INTRESOURCE(description.lpszMenuName)) {
    windowClass->menuName = description.lpszMenuName;
  } else if (description.lpszMenuName) {
    windowClass->menuId = static_cast<WORD>(reinterpret_cast<uintptr_t>(description.lpszMenuName));
  }
  windowClass->extraBytes.assign(static_cast<size_t>(description.cbClsExtra), 0);
  if (windowClass->name.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string folded = Fold(windowClass->name);
  bool global = (description.style & CS_GLOBALCLASS) != 0;
  if ((global && system.globalClasses.count(folded)) ||
      (!global && system.localClasses.count({folded, windowClass->instance}))) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  windowClass->atom = system.NewAtom(windowClass->name);
  if (global) {
    system.globalClasses[folded] = windowClass;
  } else {
    system.localClasses[{folded, windowClass->instance}] = windowClass;
  }
  return windowClass->atom;
}

void Describe(const WindowClass& windowClass, WNDCLASSEXA* out) {
  out->style = windowClass.style;
  out->lpfnWndProc = windowClass.proc;
  out->cbClsExtra = windowClass.classExtraBytes;
  out->cbWndExtra = windowClass.windowExtraBytes;
  out->hInstance = windowClass.instance;
  out->hIcon = windowClass.icon;
  out->hCursor = windowClass.cursor;
  out->hbrBackground = windowClass.background;
  out->lpszMenuName = windowClass.menuId != 0        ? MAKEINTRESOURCE(windowClass.menuId)
                      : windowClass.menuName.empty() ? nullptr
                                                     : windowClass.menuName.c_str();
  out->lpszClassName = windowClass.name.c_str();
  out->hIconSm = windowClass.smallIcon;
}

}  // namespace

ATOM RegisterClassA(const WNDCLASSA* lpWndClass) {
  if (!lpWndClass) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WNDCLASSEXA extended{sizeof(WNDCLASSEXA), lpWndClass->style, lpWndClass->lpfnWndProc,
                       lpWndClass->cbClsExtra, lpWndClass->cbWndExtra, lpWndClass->hInstance,
                       lpWndClass->hIcon, lpWndClass->hCursor, lpWndClass->hbrBackground,
                       lpWndClass->lpszMenuName, lpWndClass->lpszClassName, nullptr};
  return Register(extended);
}

ATOM RegisterClassExA(const WNDCLASSEXA* lpWndClass) {
  if (!lpWndClass || lpWndClass->cbSize != sizeof(WNDCLASSEXA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return Register(*lpWndClass);
}

BOOL UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance) {
  if (!lpClassName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  UserGuard guard(UserLock());
  WindowSystem& system = System();
  HINSTANCE module = ModuleOrMain(hInstance);
  auto unregister = [&](auto& map, auto iterator) {
    if (iterator->second->windowCount > 0) {
      SetLastError(ERROR_CLASS_HAS_WINDOWS);
      return FALSE;
    }
    map.erase(iterator);
    return TRUE;
  };
  for (auto it = system.localClasses.begin(); it != system.localClasses.end(); ++it) {
    if (it->first.instance == module && Matches(*it->second, lpClassName)) {
      return unregister(system.localClasses, it);
    }
  }
  for (auto it = system.globalClasses.begin(); it != system.globalClasses.end(); ++it) {
    if (it->second->instance == module && Matches(*it->second, lpClassName)) {
      return unregister(system.globalClasses, it);
    }
  }
  SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
  return FALSE;
}

BOOL GetClassInfoExA(HINSTANCE hInstance, LPCSTR lpszClass, LPWNDCLASSEXA lpwcx) {
  if (!lpwcx) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto windowClass = FindClass(lpszClass, hInstance);
  if (!windowClass) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  UserGuard guard(UserLock());
  Describe(*windowClass, lpwcx);
  return windowClass->atom;
}

BOOL GetClassInfoA(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASSA lpWndClass) {
  if (!lpWndClass) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  WNDCLASSEXA extended{};
  extended.cbSize = sizeof(extended);
  BOOL found = GetClassInfoExA(hInstance, lpClassName, &extended);
  if (!found) return FALSE;
  *lpWndClass = {extended.style, extended.lpfnWndProc, extended.cbClsExtra, extended.cbWndExtra,
                 extended.hInstance, extended.hIcon, extended.hCursor, extended.hbrBackground,
                 extended.lpszMenuName, extended.lpszClassName};
  return found;
}

int GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount) {
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hWnd);
  if (!window || !lpClassName || nMaxCount <= 0) {
    SetLastError(window ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  const std::string& name = window->windowClass->name;
  size_t count = std::min(name.size(), static_cast<size_t>(nMaxCount - 1));
  name.copy(lpClassName, count);
  lpClassName[count] = '\0';
  return static_cast<int>(count);
}

namespace {

bool ExtraBytesAt(std::vector<BYTE>& bytes, int offset, size_t size) {
  return offset >= 0 && static_cast<size_t>(offset) + size <= bytes.size();
}

}  // namespace

ULONG_PTR GetClassLongPtrA(HWND hWnd, int nIndex) {
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hWnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  WindowClass& c = *window->windowClass;
  switch (nIndex) {
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c.background);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(c.cursor);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(c.icon);
    case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(c.smallIcon);
    case GCLP_HMODULE: return reinterpret_cast<ULONG_PTR>(c.instance);
    case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(c.windowExtraBytes);
    case GCL_CBCLSEXTRA: return static_cast<ULONG_PTR>(c.classExtraBytes);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(c.proc);
    case GCL_STYLE: return c.style;
    case GCW_ATOM: return c.atom;
    default:
      if (ExtraBytesAt(c.extraBytes, nIndex, sizeof(ULONG_PTR))) {
        ULONG_PTR value;
        std::memcpy(&value, c.extraBytes.data() + nIndex, sizeof(value));
        return value;
      }
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
}

ULONG_PTR SetClassLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hWnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  WindowClass& c = *window->windowClass;
  auto exchange = [&](auto& field) {
    ULONG_PTR old = (ULONG_PTR)(field);
    field = (std::remove_reference_t<decltype(field)>)(dwNewLong);
    return old;
  };
  switch (nIndex) {
    case GCLP_HBRBACKGROUND: return exchange(c.background);
    case GCLP_HCURSOR: return exchange(c.cursor);
    case GCLP_HICON: return exchange(c.icon);
    case GCLP_HICONSM: return exchange(c.smallIcon);
    case GCLP_WNDPROC: return exchange(c.proc);
    case GCL_STYLE: return exchange(c.style);
    default:
      if (ExtraBytesAt(c.extraBytes, nIndex, sizeof(ULONG_PTR))) {
        ULONG_PTR old;
        std::memcpy(&old, c.extraBytes.data() + nIndex, sizeof(old));
        std::memcpy(c.extraBytes.data() + nIndex, &dwNewLong, sizeof(dwNewLong));
        return old;
      }
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
}
