// KcMainFrame: korscope's main window: its menu, a rebar (id 59396) holding
// korscope's standard tool bar (id 0xE800, tool bar 128, captioned
// "Standard") and the navigation tool bar (id 32771, its buttons from the
// shared resource library), and the status bar, whose message pane shows
// the control's status texts and whose three last panes show the pointer's
// position in inches and the zoom (the view's read-out). Command 32771
// shows and hides the navigation bar; its drop-down buttons (back: the
// history; restore zoom: the viewpoints) ask the view for their menus. It
// opens where it was last closed (the application's saved placement), saves
// its placement when it closes, and ends the splash screen when it is first
// shown.
//
// Help: the class library's command help asks the application's help for
// the tracked menu item's id + 0x10000, else the last status message's id
// + 0x20000 (command 10); Help, Contents (47186) asks for topic 9999
// (command 1); Shift+F1 (57669) enters help mode: the help cursor and the
// help-mode prompt, until a click picks a tool bar button (its command's
// id + 0x10000), a window (the id its help hit test answers, the nearest
// window up that answers one) or nothing (-1: the default help, 57671), a
// menu item or key picks a command, or Escape leaves.
#pragma once

#include "platform/afx/bars/bars.h"
#include "platform/afx/controls/calendar_rebar.h"
#include "platform/afx/frames/frame_wnd.h"
#include "winext/bars/navigation_tool_bar.h"

class KcMainFrame : public CFrameWnd {
  DECLARE_DYNCREATE(KcMainFrame)

 public:
  // The help command the frame's help requests use.
  static constexpr UINT kHelpCommand = 10;
  // Help, Contents asks for this topic with the command 1.
  static constexpr DWORD kContentsTopic = 9999;

  KcMainFrame();
  ~KcMainFrame() override;

  CStatusBar& GetStatusBar() { return m_statusBar; }
  CToolBar& GetToolBar() { return m_toolBar; }
  KcNavigationToolBar& GetNavigationBar() { return m_navigationBar; }
  CReBar& GetReBar() { return m_reBar; }
  bool IsInHelpMode() const { return m_bHelpMode != FALSE; }
  // The help id of what the user is at: the tracked menu item's id +
  // 0x10000, else the last status message's + 0x20000; 0 for none.
  DWORD GetCommandHelpId() const;
  // The help id at a point of the frame's client area while in help mode:
  // a tool bar button's command + 0x10000, else the nearest window's help
  // hit test; -1 when nothing there answers.
  DWORD HelpIdAt(CPoint point) const;

  // The navigation bar's drop-down requests go to the view.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  // The saved placement's rectangle, else 1024 x 768; right-to-left
  // reading when the user interface reads right to left.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // In help mode a menu item or key's command asks for its help instead.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // In help mode Escape leaves it.
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  // When visible: the normal rectangle and the maximised state saved, and
  // the bars' state under "MainFrameBars"; then the frame closes.
  afx_msg void OnClose();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
  afx_msg void OnHelpContents();
  afx_msg void OnContextHelp();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  // Leaves help mode: the capture and the idle prompt back.
  void EndHelpMode();
  // Asks the application's help for the id (-1: the default help).
  void AskHelp(DWORD dwHelpId);

  CStatusBar m_statusBar;
  CToolBar m_toolBar;
  KcNavigationToolBar m_navigationBar;
  CReBar m_reBar;
  bool m_bFirstShowDone = false;
};
