// Frames of the multiple-document interface and the mini frame.
//
// CMDIFrameWnd is the main frame whose client area (the MDI client, the
// pane AFX_IDW_PANE_FIRST) holds one CMDIChildWnd per document window. The
// frame keeps the active child: commands go to it (and through it to its
// view and document) before the frame's own map, its document is the
// frame's active document, and its title follows the frame's; its caption
// shows active. Cascade and tile arrange the children; a child that closes
// passes the activation on.
//
// Maximised, the active child fills the client (its style holds
// WS_MAXIMIZE, its normal place is kept) and the others wait hidden; the
// activation moves the maximised state to the child activated, and a
// restore puts every child back in its normal place. A child's caption
// button and a double click on its caption maximise and restore it.
//
// The window list: the frame's Window menu (the popup that holds the
// window commands, ID_WINDOW_NEW to ID_WINDOW_SPLIT) ends, each time it
// opens, with a separator and one item per child in the order they were
// made, "&1 caption" and on ("&" and the number up to nine), the active
// one checked; the item's command 0xFF00 + its place activates that child.
//
// CMiniFrameWnd is a small-captioned pop-up frame (tool window) that floats
// above its owner, as the frames of floating control bars do.
#pragma once

#include "platform/afx/frames/frame_wnd.h"

class CMDIChildWnd;

// The arrangements of MDICascade and MDITile.
#define MDITILE_VERTICAL 0x0000
#define MDITILE_HORIZONTAL 0x0001

class CMDIFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIFrameWnd)
 public:
  CMDIFrameWnd();
  ~CMDIFrameWnd() override;

  // The MDI client, made by OnCreateClient.
  HWND m_hWndMDIClient = nullptr;
  virtual BOOL CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu);

  CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
  void MDIActivate(CWnd* pWndActivate);
  void MDINext();
  void MDIPrev();
  void MDIMaximize(CWnd* pWnd);
  void MDIRestore(CWnd* pWnd);
  void MDICascade();
  void MDITile(int nType = MDITILE_HORIZONTAL);
  // The children in the order of their creation.
  int GetChildCount() const { return static_cast<int>(m_children.GetCount()); }

  CFrameWnd* GetActiveFrame() override;
  CDocument* GetActiveDocument() override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnUpdateFrameTitle(BOOL bAddToTitle) override;
  void RecalcLayout(BOOL bNotify = TRUE) override;

  // The commands of the window list.
  static constexpr UINT kFirstWindowListCommand = 0xFF00;
  static constexpr UINT kLastWindowListCommand = 0xFFFF;

 protected:
  BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
  afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
  afx_msg void OnWindowNew();
  afx_msg BOOL OnMDIWindowCmd(UINT nID);
  afx_msg void OnUpdateMDIWindowCmd(CCmdUI* pCmdUI);

  friend class CMDIChildWnd;
  // Called by the children as they come and go.
  void AddChild(CMDIChildWnd* pChild);
  void RemoveChild(CMDIChildWnd* pChild);
  // The child fills the client, its normal place kept; and back.
  void ZoomChild(CMDIChildWnd* pChild);
  static void UnzoomChild(CMDIChildWnd* pChild);
  // The window list at the end of the Window menu, as it stands now.
  void UpdateWindowList(CMenu* pPopupMenu);

  CPtrList m_children;
  CMDIChildWnd* m_pActiveChild = nullptr;
  BOOL m_bMaximized = FALSE;

  DECLARE_MESSAGE_MAP()
};

class CMDIChildWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIChildWnd)
 public:
  CMDIChildWnd();
  ~CMDIChildWnd() override;

  // A child of the MDI frame (pParentWnd, else the main window) in its client.
  BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
              DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
              const RECT& rect = rectDefault, CMDIFrameWnd* pParentWnd = nullptr,
              CCreateContext* pContext = nullptr);
  BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;

  CMDIFrameWnd* GetMDIFrame() const { return m_pMDIFrame; }
  void MDIActivate();
  void MDIDestroy();
  void MDIMaximize();
  void MDIRestore();
  // Told when it becomes (bActivate) or stops being the active child.
  virtual void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);

  void ActivateFrame(int nCmdShow = -1) override;
  void OnUpdateFrameTitle(BOOL bAddToTitle) override;
  // The menu and accelerators the frame shows while this child is active.
  HMENU m_hMenuShared = nullptr;
  HACCEL m_hAccelShared = nullptr;

 protected:
  afx_msg void OnDestroy();
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg void OnChildActivate();
  // Maximise and restore go through the frame; the next and previous
  // window commands too.
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);

  CMDIFrameWnd* m_pMDIFrame = nullptr;

  DECLARE_MESSAGE_MAP()
};

class CMiniFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMiniFrameWnd)
 public:
  CMiniFrameWnd();
  ~CMiniFrameWnd() override;

  // A pop-up frame with a small caption, owned by pParentWnd.
  BOOL Create(LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, const RECT& rect,
              CWnd* pParentWnd = nullptr, UINT nID = 0);
  BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle,
                const RECT& rect, CWnd* pParentWnd = nullptr, UINT nID = 0);

 protected:
  // With MFS_SYNCACTIVE the caption shows the owner's activation: active
  // while the owner or one of its floating windows is the active window; a
  // change of the mini frame's own activation tells the owner, which shows
  // the result on itself and on all its floating windows.
  afx_msg BOOL OnNcActivate(BOOL bActive);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);

 private:
  BOOL IsOwnerActive() const;

  DECLARE_MESSAGE_MAP()
};

// The mini frame's styles: the caption's thickness and the system menu.
#define MFS_SYNCACTIVE 0x00000100L
#define MFS_4THICKFRAME 0x00000200L
#define MFS_THICKFRAME 0x00000400L
#define MFS_MOVEFRAME 0x00000800L
#define MFS_BLOCKSYSMENU 0x00001000L
