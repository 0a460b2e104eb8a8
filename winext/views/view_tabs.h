// KcViewTabs: a tab strip drawn from small bitmaps. Slanted tabs overlap, the
// selected one in front and in bold; scroll buttons (first, previous, next,
// last) page through the tabs that do not fit. The strip may lie along any
// edge of the window it serves (the VTABS_* styles). Selecting a tab tells
// the parent with WM_NOTIFY TCN_SELCHANGE (wParam: the control id in the low
// word, 0xFDD9 in the high word); a right button release is passed to the
// parent as the private message 0x1400 with wParam WM_RBUTTONUP.
//
// The entry array holds the scroll buttons first (made with the window),
// then the tabs in order; callers index tabs by their ordinal among tabs.
#pragma once

#include "platform/afx/array.h"
#include "platform/afx/cstring.h"
#include "platform/afx/gdi_objects.h"
#include "platform/afx/message_map.h"
#include "platform/afx/wnd.h"

// Styles (the low byte of the window style).
#define VTABS_TOP 0x01
#define VTABS_BOTTOM 0x02
#define VTABS_LEFT 0x04
#define VTABS_RIGHT 0x08
#define VTABS_SCROLLBUTTONS 0x10
#define VTABS_AUTOSCROLL 0x20
#define VTABS_BUTTONSATEND 0x40
#define VTABS_FIRSTLAST 0x80

// The library's private message for posted actions and user notifications.
#define WM_POSTACTION 0x1400
// The high word of a tab strip's WM_NOTIFY wParam: TCN_SELCHANGE's low bits.
#define VTABS_SELCHANGE_HIWORD 0xFDD9

// The scroll buttons' commands.
#define ID_VIEWTAB_FIRST 30003
#define ID_VIEWTAB_LAST 30004
#define ID_VIEWTAB_PREVIOUS 30005
#define ID_VIEWTAB_NEXT 30006

// One tab as callers see it. Read back, `text` points into the strip's own
// copy, valid until the tab changes.
struct tagTabItem {
  UINT id = 0;
  LPCTSTR text = nullptr;
  LONG data = 0;
};

// One entry of the strip: a scroll button (kind 0) or a tab (kind 1).
struct KcViewTabCtrl {
  enum : WORD { Selected = 0x1, Enabled = 0x2, Visible = 0x4 };
  int kind = 1;
  UINT id = 0;
  CString text;
  LONG data = 0;  // a tab's caller data, a button's image (0 to 3)
  RECT rect = {0, 0, 0, 0};
  WORD flags = Enabled | Visible;

  bool IsTab() const { return kind == 1; }
  bool Has(WORD flag) const { return (flags & flag) != 0; }
};

class KcViewTabs : public CWnd {
  DECLARE_DYNCREATE(KcViewTabs)
 public:
  // Length of the joint between two tabs and of each tab-edge piece.
  static constexpr int kJoint = 11;
  // Room a tab takes beyond its text.
  static constexpr int kTabPadding = 12;
  // Width across the strip of tabs and buttons.
  static constexpr int kStripWidth = 16;

  KcViewTabs();
  ~KcViewTabs() override;

  // ------------------------------------------------------------------ tabs
  // A null text loads string `id` (0 when there is none).
  int AddTab(UINT id, LPCTSTR text, LONG data);
  int InsertItem(int index, const tagTabItem& item);
  int SetItem(int index, const tagTabItem& item);
  int GetItem(int index, tagTabItem& item) const;
  int DeleteItem(int index);
  int DeleteAllItems();
  int GetItemCount() const;
  int GetTabCount() const;
  int GetButtonCount() const;
  int GetVisibleTabCount() const;
  // Index of the first tab in the entry array.
  int GetFirstTabOffset() const;
  int GetCurSel() const { return m_nCurSel; }
  // Selects the tab (no notification) and answers the previous selection.
  int SetCurSel(int index);
  int GetFirstVisibleTab() const { return m_nFirstVisibleTab; }
  int SetFirstVisibleTab(int index);
  BOOL ScrollIntoView(int index);
  void RecalcLayout(DWORD style);

  // Hit test over the visible entries (buttons included); -1 for none.
  int PointToCtrl(CPoint point) const;
  int CtrlToRect(int entry, RECT* rect) const;
  // The entry itself (button or tab), for those that draw or test the strip.
  const KcViewTabCtrl* GetEntry(int entry) const;

  // The tab lengths along the strip and their total with the joints.
  int CalcTabLengths(CArray<int, int>& lengths) const;
  static int CalcFirstVisibleTab(int room, const CArray<int, int>& lengths);

 protected:
  int GetCtrlFromID(UINT id) const;
  // A new tab at `position` of the entry array; 0 when memory runs out.
  int InsertTab(int position, UINT id, const CString& text, LONG data);
  void CreateScrollButtons(DWORD style);
  void AppendButton(UINT id, int image, bool visible);
  BOOL UpdateTabRects(DWORD style, CRect rect, BOOL adjust);
  void UpdateButtonRects(DWORD style, CRect& rect);
  void SetButtonsVisible(bool visible);
  void RedrawNow();
  void InvalidateIfVisible();
  // Selects the tab of the entry and notifies the parent; nothing for a
  // disabled or selected tab.
  void SelectAndNotify(int entry);
  void EndTracking();
  void Page(int newFirst);
  bool IsHorizontal() const;

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnKillFocus(CWnd* newWnd);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  afx_msg void OnRButtonUp(UINT flags, CPoint point);
  afx_msg void OnFirstViewTab();
  afx_msg void OnPreviousViewTab();
  afx_msg void OnNextViewTab();
  afx_msg void OnLastViewTab();

  CFont m_fontBold;
  CFont m_fontNormal;
  CBitmap m_bmpButtons;
  CBitmap m_bmpTabs;
  int m_nCurSel = -1;
  int m_nFirstVisibleTab = 0;
  bool m_bTracking = false;
  int m_nPressed = -1;
  CArray<KcViewTabCtrl*, KcViewTabCtrl*>* m_pEntries;

  DECLARE_MESSAGE_MAP()
};
