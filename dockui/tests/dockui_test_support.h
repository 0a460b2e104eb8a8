// Helpers of Dockui's tests: pumping a thread's messages as an application's
// loop would, pictures of windows for a person to look at, and a responder
// that answers dialogs through a callback.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/afx/win_app.h"
#include "platform/user/message_queue.h"
#include "platform/user/modal_responder.h"
#include "platform/user/painting.h"

namespace dockui_test {

// Runs what is queued through the application's pump, then its idle time.
inline void Pump(CWinApp& app) {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT) app.PumpMessage();
  app.OnIdle(0);
  app.OnIdle(1);
}

// Saves the window as the screen shows it (floating bars over it) in
// <build>/dockui-pictures/<name>.png; the path, or "" when not written.
inline std::string SavePicture(HWND window, const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(KORVANE_BINARY_DIR) / "dockui-pictures";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / (name + ".png")).string();
  return korvane::SaveScreenOverWindowAsPng(window, path.c_str()) ? path : std::string();
}

// Answers every dialog with what the callback gives; popup menus with the
// command set (declined when 0).
class CallbackResponder : public korvane::ModalResponder {
 public:
  std::function<std::optional<korvane::DialogAnswer>(const korvane::DialogQuery&)> dialog;
  UINT menuCommand = 0;
  int menusShown = 0;

  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& query) override {
    if (!dialog) return std::nullopt;
    return dialog(query);
  }
  std::optional<UINT> AnswerPopupMenu(const korvane::PopupMenuQuery&) override {
    ++menusShown;
    return menuCommand;
  }
};

}  // namespace dockui_test
