// KcNavView: the viewer control's one view, the page of the frame's tabbed
// scroll window, and the run-time world's display manager inside the
// control.
//
// What is built here is what the control, its document and its frame call:
// the view's creation with its request manager (KcWebRequestMgr, handed to
// the world as the data-request manager), closing the scene, the navigation
// history's bookkeeping (count, names, dropping entries), the current
// navigation tool's number, the no-pop-up switch, the busy test and the
// cancelling of requests. Showing scenes (the initial update with the
// world's initial scene, tabs, idle processing), the canvas tools, the
// dialogs, printing and copying come with the viewer window's own work; until
// then the view has no scene, and the display-manager operations answer as
// a view without one (KcNullDisplayMgr).
#pragma once

#include "axl/world/null_display_mgr.h"
#include "platform/afx/lists.h"
#include "winext/views/canvas_view.h"

class KcSceneObj;
class KcViewerState;
class KcWebRequestMgr;

class KcNavView : public KcCanvasView, public KcNullDisplayMgr {
  DECLARE_DYNCREATE(KcNavView)
 public:
  // Tool numbers, which are the control's navigation modes.
  enum KeTool { toolInteraction = 0, toolSetCenter, toolZoomIn, toolZoomOut, toolEnterWormhole, toolGrabCanvas,
                toolPan, toolWorking };

  KcNavView();
  ~KcNavView() override;

  KcWebRequestMgr* GetWebRequestMgr() const { return m_pRequestMgr; }
  KcDataRequestMgr* GetDataRequestMgr() override;

  // The scene shown (none yet) and its viewer state.
  KcSceneObj* GetSceneObj() const { return m_pSceneObj; }
  KcViewerState* GetViewerState() const { return m_pViewerState; }
  // Lets the scene go and cancels the requests made for it.
  void CloseScene();

  // The navigation history, most recent last.
  int GetHistoryCount() const { return static_cast<int>(m_history.GetCount()); }
  bool GetHistoryEntryName(int nEntry, CString& name) const;
  void ClearHistory() { m_history.RemoveAll(); }
  // Drops the steps most recent entries (the last of them is the place to
  // go back to); false when the history holds fewer.
  bool GoBack(int steps);
  // Goes to a scene and location; false while the view shows no scene.
  bool Navigate(const CString& sceneName, double x, double y, double zoom);

  int GetNavigationMode() const { return m_nTool; }
  // Makes the tool of that number current (0 to 6).
  void SetNavigationMode(int nMode);
  bool IsNoPopups() const { return m_bNoPopups; }
  void SetNoPopups(bool bNoPopups) { m_bNoPopups = bNoPopups; }

  // Whether the canvas has a selection, brought up to date.
  bool HasSelection();
  bool HasWormholeWindow() const;
  // Work in progress: requests under way in the request manager.
  bool IsBusy() const;
  void CancelAllRequests();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();

  KcWebRequestMgr* m_pRequestMgr = nullptr;
  KcSceneObj* m_pSceneObj = nullptr;
  KcViewerState* m_pViewerState = nullptr;
  CStringList m_history;
  int m_nTool = toolInteraction;
  bool m_bNoPopups = false;

  DECLARE_MESSAGE_MAP()
};
