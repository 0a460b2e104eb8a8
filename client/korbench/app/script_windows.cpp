/*
 * Turns a textual window path into a window handle, and reads class names and texts from windows.
 * ResolveWindow takes the first step as a starting point (main frame, active view, dialog, pop-up
 * or bar) and narrows it step by step, by control number or by class and text. Searches run
 * breadth first, so a shallow match wins over a deeper one. Nothing is cached: each call looks at
 * the windows as they stand. Calls belong on the user-interface thread, because both the top-level
 * enumeration and the class library's handle map are per thread.
 */
#include "client/korbench/app/script_windows.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <string_view>

#include "client/korbench/app/script_words.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "platform/afx/bars/control_bar.h"
#include "platform/afx/dialogs/property_sheet.h"
#include "platform/afx/docview/view.h"
#include "platform/afx/wnd.h"
#include "platform/user/range_controls.h"
#include "platform/user/tool_tips.h"
#include "platform/user/window.h"

namespace korvane::studio::script {
namespace {

// The sizes are compared first because std::equal takes its length from a alone and would read
// past a shorter b. The casts keep negative char values out of tolower, where they are undefined.
bool SameNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The windows come in the system's enumeration order, topmost first, and TopmostDialog and
// TopmostPopup rely on that by taking the first match.
std::vector<HWND> ThreadTopLevelWindows() {
  std::vector<HWND> windows;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND window, LPARAM list) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  return windows;
}

// The nearest window below the start (breadth first) that the test takes.
template <typename Test>
HWND FindBelow(HWND start, Test test) {
  // The start itself is not tested; a caller that wants it included, as FindBar does, must test it
  // separately.
  for (const Descendant& descendant : DescendantsBreadthFirst(start))
    if (test(descendant.window)) return descendant.window;
  return nullptr;
}

// The main frame is searched before the thread's other top-level windows, so its bar wins when a
// floating one has the same title. A bar may itself be top-level, hence the test of each root.
// Titles match without regard to case.
HWND FindBar(const std::string& title) {
  std::vector<HWND> roots;
  if (KcMainFrame* main = GetStudioMainFrame()) roots.push_back(main->GetSafeHwnd());
  for (HWND window : ThreadTopLevelWindows())
    if (std::find(roots.begin(), roots.end(), window) == roots.end()) roots.push_back(window);
  for (HWND root : roots) {
    const auto isBar = [&](HWND window) {
      return dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(window)) != nullptr &&
             SameNoCase(WindowTextOf(window), title);
    };
    if (isBar(root)) return root;
    if (HWND found = FindBelow(root, isBar)) return found;
  }
  return nullptr;
}

HWND StartOf(const std::string& head) {
  KcMainFrame* main = GetStudioMainFrame();
  if (head == "frame") return main != nullptr ? main->GetSafeHwnd() : nullptr;
  if (head == "view") {
    if (main == nullptr) return nullptr;
    CFrameWnd* frame = main->GetActiveFrame();
    CView* view = frame != nullptr ? frame->GetActiveView() : nullptr;
    return view != nullptr ? view->GetSafeHwnd() : nullptr;
  }
  if (head == "dialog") return TopmostDialog();
  if (head == "popup") return TopmostPopup();
  // On a head shorter than four characters compare uses what there is and reports a difference, so
  // short heads fall through to null.
  if (head.compare(0, 4, "bar:") == 0) return FindBar(head.substr(4));
  return nullptr;
}

}  // namespace

// Depth counts from the given window, which is not in the result: its children have depth 1, their
// children 2. All windows of one depth precede those of the next.
std::vector<Descendant> DescendantsBreadthFirst(HWND window) {
  std::vector<Descendant> found;
  std::deque<Descendant> waiting{{window, 0}};
  while (!waiting.empty()) {
    const Descendant parent = waiting.front();
    waiting.pop_front();
    // The children in the order they were made: bottom of the Z order first.
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(parent.window, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
      children.push_back(child);
    std::reverse(children.begin(), children.end());
    for (HWND child : children) {
      found.push_back({child, parent.depth + 1});
      waiting.push_back({child, parent.depth + 1});
    }
  }
  return found;
}

std::string WindowClassOf(HWND window) {
  if (CWnd* object = CWnd::FromHandlePermanent(window)) {
    // A window with a permanent object goes by its run-time class. Plain CWnd tells nothing about
    // the window, so the system's class name is used then.
    const std::string name = object->GetRuntimeClass()->m_lpszClassName;
    if (name != "CWnd") return name;
  }
  char name[128] = {};
  ::GetClassNameA(window, name, sizeof name);
  // The class library's made-up class names hold handle values that change
  // from run to run.
  if (std::string_view(name).starts_with("Afx:")) {
    auto* frame = dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(window)));
    return frame != nullptr && frame->m_hWndMDIClient == window ? "MDIClient" : "Afx";
  }
  return name;
}

std::string WindowTextOf(HWND window) {
  const int length = ::GetWindowTextLengthA(window);
  // The extra character holds the terminator that GetWindowTextA writes; the resize to the count
  // copied drops it again, and gives an empty string when nothing was copied.
  std::string text(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
  const int copied = ::GetWindowTextA(window, text.data(), length + 1);
  text.resize(static_cast<size_t>(std::max(copied, 0)));
  return text;
}

std::string TabTextOf(HWND tabs, int index) {
  char buffer[512] = {};
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = buffer;
  item.cchTextMax = sizeof buffer;
  ::SendMessageA(tabs, TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  return buffer;
}

bool IsDialogWindow(HWND window) {
  char name[32] = {};
  ::GetClassNameA(window, name, sizeof name);
  // A property sheet or wizard is a dialog to the user, though its window
  // class is the class library's own.
  return std::string(name) == "#32770" || dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(window)) != nullptr;
}

HWND TopmostDialog() {
  for (HWND window : ThreadTopLevelWindows())
    if (::IsWindowVisible(window) && IsDialogWindow(window)) return window;
  return nullptr;
}

HWND TopmostPopup() {
  for (HWND window : ThreadTopLevelWindows()) {
    if (!::IsWindowVisible(window) || (::GetWindowLongA(window, GWL_STYLE) & WS_POPUP) == 0) continue;
    if (IsDialogWindow(window) || WindowClassOf(window) == TOOLTIPS_CLASSA) continue;
    CWnd* object = CWnd::FromHandlePermanent(window);
    // Frames (the main one, floating bars') and bars are no pop-up lists.
    if (dynamic_cast<CFrameWnd*>(object) != nullptr || dynamic_cast<CControlBar*>(object) != nullptr) continue;
    return window;
  }
  return nullptr;
}

namespace {

// A shown pop-up of that number whose owner is the window's top-level
// window (a control's drop-down list), or null.
HWND FindOwnedPopup(HWND window, long id) {
  // A pop-up's owner is a top-level window, so the control's root is compared, not the control
  // itself.
  const HWND root = ::GetAncestor(window, GA_ROOT);
  for (HWND popup : ThreadTopLevelWindows())
    if (::IsWindowVisible(popup) && ::GetDlgCtrlID(popup) == id && ::GetWindow(popup, GW_OWNER) == root) return popup;
  return nullptr;
}

}  // namespace

// Returns null and sets error if any step finds nothing; on success error is left as it was. With
// "dialog/#5/Edit", the topmost dialog is the start, then its descendant numbered 5, then the
// first Edit below that one.
HWND ResolveWindow(const std::string& path, std::string& error) {
  const std::vector<std::string> steps = SplitPath(path, '/');
  HWND window = StartOf(steps.front());
  for (size_t index = 1; window != nullptr && index < steps.size(); ++index) {
    const std::string& step = steps[index];
    if (!step.empty() && step[0] == '#') {
      char* end = nullptr;
      const long id = std::strtol(step.c_str() + 1, &end, 10);
      // Refuses "#" without digits and trailing characters, as in "#12x".
      if (end == step.c_str() + 1 || *end != '\0') {
        window = nullptr;
        break;
      }
      // A control on the page shown comes before one of that number on a
      // page that waits hidden (a wizard's pages share numbers).
      const HWND start = window;
      window = FindBelow(start, [&](HWND child) { return ::GetDlgCtrlID(child) == id && ::IsWindowVisible(child); });
      if (window == nullptr) window = FindBelow(start, [&](HWND child) { return ::GetDlgCtrlID(child) == id; });
      // A control's drop-down list is a pop-up of the control's window.
      if (window == nullptr) window = FindOwnedPopup(start, id);
      continue;
    }
    // Only the first colon separates, so "Button:A:B" means class Button with text "A:B". "Button"
    // accepts any text, while "Button:" accepts only an empty one.
    const size_t colon = step.find(':');
    const std::string className = step.substr(0, colon);
    const bool withText = colon != std::string::npos;
    const std::string text = withText ? step.substr(colon + 1) : std::string();
    window = FindBelow(window, [&](HWND child) {
      char name[128] = {};
      ::GetClassNameA(child, name, sizeof name);
      // Either name will do, the class library's or the system's. Unlike bar titles, class and
      // text must match exactly, case included.
      const bool classMatches = WindowClassOf(child) == className || std::string(name) == className;
      return classMatches && (!withText || WindowTextOf(child) == text);
    });
  }
  if (window == nullptr) error = "no window " + path;
  return window;
}

}  // namespace korvane::studio::script
