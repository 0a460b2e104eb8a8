/*
 * Plays the layout host inside the studio's own process, one script line at a time through
 * RunHostLine. A single static HostState joins the parts: RunHostLine fills it in, and HostProc,
 * the procedure of both kinds of window made here, reads it to decide which messages count and
 * where a reply goes. "send" fails with "no window" until "start" has made the host window.
 * Sending is synchronous, so the studio's answer is known before the line ends.
 */
#include "client/korbench/app/script_host.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "client/korbench/shell/host_exchange.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"
#include "platform/user/window_messages.h"

namespace korvane::studio::script {

namespace {
namespace script_host {

constexpr const char* kClassName = "KorvaneScriptHost";

// What the host window has heard.
struct HostState {
  // Null while no host runs: "start" refuses to run unless it is null, and "stop" sets it back to
  // null.
  HWND window = nullptr;
  // Made by the first "send-stranger" and kept for the later ones; "stop" leaves it alone.
  HWND stranger = nullptr;
  HWND announcedBy = nullptr;
  std::string replyPath;
};

HostState& State() {
  static HostState state;
  return state;
}

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  HostState& state = State();
  // The stranger window shares this procedure, so the handle is compared: its messages fall
  // through to DefWindowProcA and can neither announce nor reply.
  if (window == state.window && message == GetHostRequestMessage()) {
    state.announcedBy = reinterpret_cast<HWND>(lParam);
    return 0;
  }
  if (window == state.window && message == WM_COPYDATA) {
    const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    // The sender's data is valid only during this message, so it is written here. Opening
    // truncates the file, and the temporary stream closes at the end of the statement, before the
    // sender gets its TRUE.
    if (copy != nullptr && !state.replyPath.empty())
      std::ofstream(state.replyPath, std::ios::binary)
          .write(static_cast<const char*>(copy->lpData), static_cast<std::streamsize>(copy->cbData));
    return TRUE;
  }
  return ::DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeWindow() {
  static const bool registered = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = HostProc;
    windowClass.lpszClassName = kClassName;
    return ::RegisterClassA(&windowClass) != 0;
  }();
  if (!registered) return nullptr;
  return ::CreateWindowExA(0, kClassName, "Host", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

HWND StudioWindow() {
  KcKorbenchApp* app = GetStudioApp();
  return app != nullptr && app->GetMainFrame() != nullptr ? app->GetMainFrame()->GetSafeHwnd() : nullptr;
}

// Any answer makes the line succeed, zero included; only an unreadable file or a missing window
// fails it.
bool Send(HWND from, const std::string& path, std::ostream& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  HWND studio = StudioWindow();
  if (from == nullptr || studio == nullptr) {
    error = "no window";
    return false;
  }
  COPYDATASTRUCT copy{1, static_cast<DWORD>(bytes.size()), bytes.data()};
  const LRESULT answer =
      ::SendMessageA(studio, WM_COPYDATA, reinterpret_cast<WPARAM>(from), reinterpret_cast<LPARAM>(&copy));
  out << "answer " << answer << "\n";
  return true;
}

}  // namespace script_host
}  // namespace

bool RunHostLine(const std::vector<std::string>& words, std::ostream& out, std::string& error) {
  script_host::HostState& state = script_host::State();
  const std::string verb = words.size() > 1 ? words[1] : std::string();
  if (verb == "start" && words.size() == 3) {
    KcKorbenchApp* app = GetStudioApp();
    if (app == nullptr || state.window != nullptr) {
      error = app == nullptr ? "no studio" : "host running";
      return false;
    }
    // Both fields are set before StartHostExchange: HostProc ignores announcements until
    // state.window is known, and the check below expects the announcement to have arrived during
    // that call.
    state.window = script_host::MakeWindow();
    state.replyPath = words[2];
    char number[32];
    // The handle goes out as bare hex digits, so 0x1A2B becomes "1A2B".
    std::snprintf(number, sizeof number, "%lX", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(state.window)));
    app->StartHostExchange(CString("korbench JovEditLayout ") + number);
    if (state.window == nullptr || state.announcedBy == nullptr || state.announcedBy != script_host::StudioWindow()) {
      error = "not announced";
      return false;
    }
    out << "host announced\n";
    return true;
  }
  if (verb == "send" && words.size() == 3) return script_host::Send(state.window, words[2], out, error);
  if (verb == "send-stranger" && words.size() == 3) {
    if (state.stranger == nullptr) state.stranger = script_host::MakeWindow();
    return script_host::Send(state.stranger, words[2], out, error);
  }
  if (verb == "stop" && words.size() == 2) {
    if (state.window != nullptr) ::DestroyWindow(state.window);
    state.window = nullptr;
    return true;
  }
  error = "usage: host start REPLY | send FILE | send-stranger FILE | stop";
  return false;
}

}  // namespace korvane::studio::script
