// KcChildFrame: the base of every editor window of the studio, an MDI child
// of the main frame. It gives each frame its button on the editor task bar,
// a window undo manager of its own (after the class library's routing of
// commands), its part in the main frame's active-bar bookkeeping (a click
// into it makes it the last active bar; its activation loads the bar layout
// of its class) and the interface through which its state is kept in the
// project's workspace (KiPersistentStateImpl: the states it takes are the
// child-frame states of persistent_state.h).
//
// The frames: KcGraphicsFrame (a scene), KcDataFrame (a query), KcWorldFrame
// (the world's structure) and KcDummyFrame, the empty frame of documents
// without an editor of their own (component documents, workbooks).
//
// A frame that closes leaves its world open, the last one too: the world
// stays in the world manager until Close World or the exit asks about its
// changes.
//
// A frame's caption is 17858 ("%1 : %2") of its label (17859 "Scene",
// 17857 "Query") and its item's title (GetItemTitle), with ":n" when the
// document shows the item in more than one frame. A new frame cascades in
// steps of a caption and a border.
#pragma once

#include <initializer_list>

#include "client/korbench/design/undo_mgr.h"
#include "client/korbench/shell/persistent_state.h"
#include "platform/afx/frames/mdi_frames.h"

class KcChildFrameStateEx;
class KcModeButtons;
class KcMainFrame;
class KcProjectDoc;

// The message a child frame receives with a saved state to apply (lParam,
// one reference that the frame releases).
inline constexpr UINT WM_APPLY_FRAME_STATE = 0x0A91;

// Gives a frame's switcher its mode buttons: the string resource's texts,
// joined by "|", each with the command and image of the same place.
void AddModeButtons(KcModeButtons* pButtons, UINT textsId, UINT bitmapId, COLORREF mask,
                    std::initializer_list<UINT> commands);

class KcChildFrame : public CMDIChildWnd, public KiPersistentStateImpl {
  DECLARE_DYNAMIC(KcChildFrame)
 public:
  KcChildFrame();
  ~KcChildFrame() override;

  // The image of the frame's task-bar button; -1 for none.
  virtual int GetTaskBarImage() const = 0;
  // Builds the frame's caption.
  void OnUpdateFrameTitle(BOOL bAddToTitle) override = 0;
  // Gives the main frame the menu and keys of the frame's kind and mode
  // (when the frame is the active one).
  virtual void OnUpdateFrameMenu(bool bActivate);

  // KiPersistentStateImpl: a child frame takes child-frame states only.
  bool SaveState(KcPersistentStateEx* state) override;
  bool RestoreState(KcPersistentStateEx* state) override;

  KcWndUndoMgr* GetUndoMgr() { return &m_undoMgr; }

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd) override;

 protected:
  // Removes the client edge and makes no view: each frame class makes its
  // switcher.
  BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
  // The caption of a scene or query frame from its label string and the
  // item's name; nothing when the document is not a project.
  void UpdateItemTitle(UINT labelId, const CString& itemName, CDocument* document);
  // Puts the menu (and keys) in place of the frame's shared menu; the main
  // frame shows it while the frame is active.
  void SetFrameMenu(HMENU menu, HACCEL keys);

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  // The last window of a world closes without closing the world.
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnNcRButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnParentNotify(UINT message, LPARAM lParam);
  afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnApplyState(WPARAM wParam, LPARAM lParam);
  afx_msg void OnUpdateWindowList(CCmdUI* pCmdUI);
  afx_msg void OnUpdateCloseWindow(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  void BecomeActiveBar();

  KcWndUndoMgr m_undoMgr;
};

// The frame of a document without an editor: no view, no title, no
// task-bar button, no saved state.
class KcDummyFrame : public KcChildFrame {
  DECLARE_DYNCREATE(KcDummyFrame)
 public:
  int GetTaskBarImage() const override { return -1; }
  void OnUpdateFrameTitle(BOOL) override {}
  KcPersistentStateEx* CreatePersistentState(CDocument*) override { return nullptr; }
};

class KcDummyView : public CView {
  DECLARE_DYNCREATE(KcDummyView)
 public:
  void OnDraw(CDC*) override {}
};
