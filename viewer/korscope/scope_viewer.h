// KcScopeViewer: what korscope does with a world. It opens the world from a
// path or from the world web server (its file, then the initial scene when
// the file does not hold it), shows the initial scene in a top-level window
// titled with the world's name, lets the scene's queries fetch their rows
// and processes them on the user-interface thread, and saves the window as
// a PNG picture.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/win_types.h"

class KcScopeDisplayMgr;
class KcScopeRequestHost;
class KcWebRequestMgr;
class KcSceneObj;
class KcStdCanvas;
class KcViewerState;
class KcViewpoint;
class KcWorldApp;
class KcWorldWebClient;

class KcScopeViewer {
 public:
  // Scratch files (what the server sends, read back) go into the folder.
  explicit KcScopeViewer(std::string scratchFolder);
  ~KcScopeViewer();
  KcScopeViewer(const KcScopeViewer&) = delete;
  KcScopeViewer& operator=(const KcScopeViewer&) = delete;

  // Opens the world: false, with "Error: Failed to load '<world file>'" and
  // the reason among the errors, when it cannot be read.
  bool Open(const std::string& target);
  // Makes the window (its outer size), titled with the world's name, and
  // starts the initial scene in it; false when the world has no scene.
  bool Show(int width, int height);
  // Processes arriving rows until the scene's queries have all ended and
  // their rows are drawn; false when the time ran out first.
  bool WaitUntilShown(std::chrono::milliseconds timeout);
  bool SaveAsPng(const std::string& path);
  // The window's message loop, until the window is closed (on a screen).
  int Run();

  HWND GetWindow() const { return m_window; }
  const std::string& GetWorldName() const { return m_worldName; }
  // The errors of the opening and of the scene so far, oldest first.
  std::vector<std::string> TakeErrors();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool ReadWorldFile(const std::string& path, const std::string& shownPath);
  bool AddSceneFile(const std::string& path);
  void Fail(const std::string& text) { m_errors.push_back(text); }
  void CloseScene();
  // Centres the view on the scene's viewpoint.
  void ShowViewpoint(const KcViewpoint* viewpoint);
  // The finished requests and the rows that arrived; true when something
  // is to be drawn again.
  bool ProcessArrivals();

  std::string m_scratchFolder;
  std::string m_worldName;
  std::unique_ptr<KcWorldWebClient> m_client;
  KcScopeRequestHost* m_requestHost = nullptr;  // owned by the manager
  std::unique_ptr<KcWebRequestMgr> m_requests;
  std::unique_ptr<KcScopeDisplayMgr> m_display;
  std::unique_ptr<KcViewerState> m_viewerState;
  KcWorldApp* m_world = nullptr;
  KcSceneObj* m_sceneObject = nullptr;
  KcStdCanvas* m_canvas = nullptr;
  HWND m_window = nullptr;
  std::vector<std::string> m_errors;
};
