// Fixtures of the view tests: a top-level host window that records the
// notifications, private messages and commands its children send it, a
// tabbed canvas view whose hooks are counted, and a scroll window holding
// one.
#pragma once

#include <functional>
#include <vector>

#include "gpk/canvas/std_canvas.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/message_map.h"
#include "platform/afx/wnd.h"
#include "platform/user/message_queue.h"
#include "platform/user/range_controls.h"
#include "winext/views/splitter_scroll_wnd.h"
#include "winext/views/tabbed_view.h"

namespace winext_test {

// A message a child sent the host.
struct HostMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  UINT notifyCode;  // WM_NOTIFY: the header's code
};

// A top-level frame, 640 x 480, that records WM_NOTIFY, WM_POSTACTION and
// WM_RBUTTONUP from its children, and commands routed to it.
class RecordingHost : public CFrameWnd {
 public:
  RecordingHost() {
    Create(nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 640, 480));
  }
  ~RecordingHost() override {
    if (m_hWnd != nullptr) DestroyWindow();
  }
  void PostNcDestroy() override {}

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      messages.push_back({message, wParam, lParam, header->code});
    } else if (message == 0x1400 || message == WM_RBUTTONUP) {
      messages.push_back({message, wParam, lParam, 0});
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
  }
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pInfo) override {
    if (nCode == CN_COMMAND && nID >= 1000 && nID < 2000) {
      commands.push_back(nID);
      return TRUE;
    }
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pInfo);
  }
  int Count(UINT message) const {
    int n = 0;
    for (const HostMessage& m : messages) n += m.message == message ? 1 : 0;
    return n;
  }

  std::vector<HostMessage> messages;
  std::vector<UINT> commands;
};

// A tabbed canvas view that counts its drawings, records the tabs it is
// told of and answers the launch question as set.
class TestCanvasView : public KcTabbedView {
  DECLARE_DYNCREATE(TestCanvasView)
 public:
  TestCanvasView() = default;

  void PreCanvasDraw(CDC* pDC) override {
    ++draws;
    KcTabbedView::PreCanvasDraw(pDC);
  }
  void OnSetTabItem(int index, tagTabItem& item) override {
    selectedTabs.push_back(index);
    selectedIds.push_back(item.id);
  }
  bool PopulateCanvas() override {
    ++populations;
    if (populate) populate(GetCanvas());
    return true;
  }
  bool ConfirmAction(const CString& question) override {
    if (askUser) return KcTabbedView::ConfirmAction(question);
    questions.push_back(question);
    return confirm;
  }
  int GetContextMenuId(const CPoint&) const override { return contextMenu; }
  void UpdateViewerState(bool) override { ++viewerStates; }
  using KcCanvasView::OnBufferedDraw;

  int draws = 0;
  int populations = 0;
  int viewerStates = 0;
  std::vector<int> selectedTabs;
  std::vector<UINT> selectedIds;
  std::function<void(KcStdCanvas*)> populate;
  bool askUser = false;
  bool confirm = true;
  std::vector<CString> questions;
  int contextMenu = 0;
};

// A tabbed scroll window with both bars filling the host, holding a test
// view as its page.
struct TabbedViewWindow {
  explicit TabbedViewWindow(CWnd* host, CRect rect = CRect(0, 0, 600, 400)) {
    scroll.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, rect, host,
                  1);
    view = static_cast<TestCanvasView*>(scroll.CreatePage(
        RUNTIME_CLASS(TestCanvasView), nullptr, KC_PAGE_ID, 0, TRUE));
    CRect client;
    scroll.GetClientRect(&client);
    scroll.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    korvane::DispatchPendingMessages();
  }
  KcTabbedScrollWnd scroll;
  TestCanvasView* view = nullptr;
};

}  // namespace winext_test
