// The class library's bars: the tool bar (a row of image buttons, some of
// them check boxes, groups or drop-downs, with separators between them), the
// status bar (the message pane and indicator panes) and the dialog bar (a
// bar whose content comes from a dialog template).
//
// Each bar updates its items from the frame's handlers in idle time: tool bar
// buttons and indicator panes are disabled when nothing handles their
// command, checked and labelled by the update handlers. Buttons and dialog
// bar controls command the frame that owns the bar; a drop-down button's
// arrow sends the owner TBN_DROPDOWN (an NMTOOLBAR).
//
// A tool bar also answers the tool bar control's messages (TB_...), so that
// GetToolBarCtrl gives a CToolBarCtrl over the bar itself: buttons inserted
// or deleted, their states, styles and data, the normal, hot and disabled
// image lists, the indent, the extended style and the tool tip control.
// Its images are an image list: the bitmap of SetBitmap and LoadToolBar
// becomes one (the bar's own), or the caller's list is drawn. With
// CBRS_TOOLTIPS each button is a tool whose tip is the part after "\n" of
// its command's string resource (the bar's owner may answer TTN_NEEDTEXT
// instead).
#pragma once

#include <memory>
#include <vector>

#include "platform/afx/bars/control_bar.h"
#include "platform/user/common_controls.h"

class CToolBarCtrl;

#define ID_SEPARATOR 0
#define ID_INDICATOR_EXT 0xE700
#define ID_INDICATOR_CAPS 0xE701
#define ID_INDICATOR_NUM 0xE702
#define ID_INDICATOR_SCRL 0xE703
#define ID_INDICATOR_OVR 0xE704
#define ID_INDICATOR_REC 0xE705

// Tool bar button styles and states, as GetButtonStyle gives them.
#define TBBS_BUTTON 0x0000
#define TBBS_SEPARATOR 0x0001
#define TBBS_CHECKBOX 0x0002
#define TBBS_GROUP 0x0004
#define TBBS_CHECKGROUP (TBBS_GROUP | TBBS_CHECKBOX)
#define TBBS_DROPDOWN 0x0008
#define TBBS_CHECKED 0x0100
#define TBBS_PRESSED 0x0200
#define TBBS_DISABLED 0x0400
#define TBBS_INDETERMINATE 0x0800
#define TBBS_HIDDEN 0x1000


// The status bar's pane styles.
#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS 0x0100
#define SBPS_POPOUT 0x0200
#define SBPS_OWNERDRAW 0x1000
#define SBPS_DISABLED 0x04000000
#define SBPS_STRETCH 0x08000000

class CToolBar : public CControlBar {
  DECLARE_DYNAMIC(CToolBar)
 public:
  CToolBar();
  ~CToolBar() override;

  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
              UINT nID = AFX_IDW_TOOLBAR);
  BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = 0,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                CRect rcBorders = CRect(0, 0, 0, 0), UINT nID = AFX_IDW_TOOLBAR);
  // The buttons' and images' sizes (23 x 22 and 16 x 15 by default).
  void SetSizes(SIZE sizeButton, SIZE sizeImage);
  // The images: one strip, each image sizeImage wide. The bar owns it.
  BOOL SetBitmap(HBITMAP hbmImageWell);
  BOOL LoadBitmap(UINT nIDResource);
  // A TOOLBAR resource (sizes and button ids) and its bitmap of the same id.
  BOOL LoadToolBar(UINT nIDResource);
  // The buttons: ID_SEPARATOR gives a separator; the images go in order.
  BOOL SetButtons(const UINT* lpIDArray, int nIDCount);

  int GetCount() const { return static_cast<int>(m_buttons.size()); }
  int CommandToIndex(UINT nIDFind) const;
  UINT GetItemID(int nIndex) const;
  void GetItemRect(int nIndex, LPRECT lpRect) const;
  UINT GetButtonStyle(int nIndex) const;
  void SetButtonStyle(int nIndex, UINT nStyle);
  void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
  void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
  // The button (index) under a client point, -1 for none.
  int HitTest(CPoint point) const;

  // A CToolBarCtrl over this bar's window (the bar keeps it; it never owns
  // the window).
  CToolBarCtrl& GetToolBarCtrl() const;
  // Each button is a tool: its rectangle, its command id, its tip asked for.
  int OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  // A floating bar with CBRS_SIZE_DYNAMIC asked for a width (LM_HORZ): its
  // buttons in rows that fit it, and with LM_COMMIT the rows it keeps.
  CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  void DoPaint(CDC* pDC) override;

 protected:
  // A separator's width unless it is given one.
  static constexpr int kSeparatorWidth = 8;

  struct Button {
    UINT nID;
    UINT nStyle;
    int iImage;
    DWORD_PTR dwData = 0;
  };
  // The tool bar control's messages, and the tips' TTN_NEEDTEXT.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // One TB_ message; false for a message that is not one.
  bool OnToolBarMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // The image list a button draws from: hot while the mouse is over it,
  // the disabled list while disabled, else the normal one.
  HIMAGELIST ImagesFor(size_t nIndex) const;
  // The buttons' rectangles at the current orientation; a floating bar's
  // rows wrap at the width it was sized to.
  std::vector<CRect> Layout(BOOL bHorz) const;
  // The rectangles in rows at most nWrapWidth wide inside the borders (0:
  // one row).
  std::vector<CRect> Layout(BOOL bHorz, int nWrapWidth) const;
  // The bar's size around the rectangles.
  CSize SizeAround(const std::vector<CRect>& rects, BOOL bHorz) const;

  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnCancelMode();

  std::vector<Button> m_buttons;
  CSize m_sizeButton{23, 22};
  CSize m_sizeImage{16, 15};
  // The images drawn (the bar's own list or the caller's), and the bar's
  // own list, made from its bitmaps, which lives as long as the bar.
  HIMAGELIST m_hImageList = nullptr;
  HIMAGELIST m_hOwnImageList = nullptr;
  HIMAGELIST m_hImageListHot = nullptr;
  HIMAGELIST m_hImageListDisabled = nullptr;
  DWORD m_dwExStyle = 0;   // TBSTYLE_EX_
  int m_nIndent = 0;       // room before the first button
  HWND m_hWndTips = nullptr;  // TB_SETTOOLTIPS; else the thread's tool tip control
  int m_iHot = -1;         // the button under the mouse
  int m_iButtonCapture = -1;
  int m_nWrapWidth = 0;  // floating: the width its rows wrap at, 0 for one row
  // Lent by GetToolBarCtrl.
  std::unique_ptr<CToolBarCtrl> m_pToolBarCtrl;

  DECLARE_MESSAGE_MAP()
};

class CStatusBar : public CControlBar {
  DECLARE_DYNAMIC(CStatusBar)
 public:
  CStatusBar();
  ~CStatusBar() override;

  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
              UINT nID = AFX_IDW_STATUS_BAR);
  // One pane per id; ID_SEPARATOR is the stretching message pane. The
  // panes' widths come from their strings.
  BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
  int CommandToIndex(UINT nIDFind) const;
  UINT GetItemID(int nIndex) const;
  void GetItemRect(int nIndex, LPRECT lpRect) const;
  void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
  void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
  UINT GetPaneStyle(int nIndex) const;
  void SetPaneStyle(int nIndex, UINT nStyle);
  CString GetPaneText(int nIndex) const;
  BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
  int GetCount() const { return static_cast<int>(m_panes.size()); }

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  void DoPaint(CDC* pDC) override;

 protected:
  struct Pane {
    UINT nID;
    UINT nStyle;
    int cxText;
    CString strText;
  };
  std::vector<CRect> Layout() const;

  // The window's text is the first pane's.
  afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);

  std::vector<Pane> m_panes;

  DECLARE_MESSAGE_MAP()
};

class CDialogBar : public CControlBar {
  DECLARE_DYNAMIC(CDialogBar)
 public:
  CDialogBar();
  ~CDialogBar() override;

  // The bar from the dialog template (its size is the bar's); nStyle holds
  // the CBRS_ alignment.
  virtual BOOL Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID);
  virtual BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

  CSize m_sizeDefault;
};
