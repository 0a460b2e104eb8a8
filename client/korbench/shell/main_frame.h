// The studio's main frame, as far as the studio's data needs it: a window of
// the user-interface thread that takes the output lines (to the output
// sink) and the work that worker threads post: the end of a catalogue load
// (code 1 loaded, 2 failed, 7 cancelled, with the database), the
// disconnect of a dying connection, and calls made on that thread. It holds
// the world tree where the world manager bar will (the bar's first page).
// Bars, documents and menus join with the studio shell.
#pragma once

#include <functional>
#include <memory>

#include "platform/afx/wnd.h"

class KcDbms;
class KcWorldTree;

// A line posted to the output from another thread; the frame deletes it.
struct KcPostedOutput {
  CString text;
  int kind;
};

// Posted-work messages.
inline constexpr UINT WM_KORBENCH_FRAME_ACTION = 0x1400;
inline constexpr UINT WM_KORBENCH_OUTPUT = 0x1401;
inline constexpr UINT WM_KORBENCH_DISCONNECT = 0x1402;
inline constexpr UINT WM_KORBENCH_CALL = 0x1403;

class KcMainFrame : public CWnd {
 public:
  KcMainFrame();
  ~KcMainFrame() override;
  // Makes the hidden window and the world tree in it.
  bool Create();
  // The world tree (no window before Create).
  KcWorldTree* GetWorldTree() const { return m_worldTree.get(); }

  // Appends a line to the output (ignored while the frame has no window).
  void AddOutputMessage(const CString& strText, int nKind);
  // The posted work of message 0x1400: codes 1, 2 and 7 end a catalogue
  // load of a database still listed by the database manager; then the
  // listener (a dialog that waits for a catalogue) hears the code.
  void PostFrameAction(WPARAM wCode, LPARAM lObject);
  void SetFrameActionListener(std::function<void(WPARAM, LPARAM)> listener) { m_listener = std::move(listener); }

 protected:
  afx_msg LRESULT OnFrameAction(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPostedOutput(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDisconnect(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPostedCall(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  std::function<void(WPARAM, LPARAM)> m_listener;
  std::unique_ptr<KcWorldTree> m_worldTree;
};
