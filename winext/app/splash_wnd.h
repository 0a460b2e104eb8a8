// KcSplashWnd: the window of the splash screen and of the about box. It draws
// a background bitmap, whose size it takes, and over it, in a banner
// rectangle, a column of labelled lines (a notice, a blank line, the product
// version) that can scroll upwards one pixel per step.
//
// Timers: 1640 waits the scroll pause; after it the banner is drawn once
// (scroll interval 0) or starts scrolling, one step per tick of timer 1639 at
// the scroll interval. The banner is drawn with every paint at its current
// offset, so it is shown from the start.
#pragma once

#include "platform/afx/arrays.h"
#include "platform/afx/cstring.h"
#include "platform/afx/gdi_objects.h"
#include "platform/afx/message_map.h"
#include "platform/afx/wnd.h"

class KcRegistrySettings;

class KcSplashWnd : public CWnd {
 public:
  static constexpr UINT_PTR SCROLL_TIMER = 1639;
  static constexpr UINT_PTR PAUSE_TIMER = 1640;

  KcSplashWnd();
  ~KcSplashWnd() override;

  // Creates the window with the class of the splash windows (no class cursor:
  // the window sets the arrow itself) at (0, 0), 100 x 100; it sizes itself
  // to its background bitmap as it is created.
  BOOL CreateSplash(DWORD dwExStyle, DWORD dwStyle, CWnd* pParentWnd);

  void SetVersion(const CString& strVersion) { m_strVersion = strVersion; }
  void SetVersionLabel(const CString& strLabel) { m_strVersionLabel = strLabel; }
  void SetNotice(const CString& strNotice) { m_strNotice = strNotice; }
  void SetScrollPause(UINT nPause) { m_nScrollPause = nPause; }
  void SetScrollInterval(UINT nInterval) { m_nScrollInterval = nInterval; }
  // The bitmap resource, from the module of the resource chain that holds it.
  BOOL SetBackgroundBitmap(UINT nIDBitmap);
  // A bitmap that the window takes over.
  BOOL SetBackgroundBitmap(HBITMAP hBitmap);
  CString GetVersion() const { return m_strVersion; }
  HBITMAP GetBackgroundBitmap() const { return static_cast<HBITMAP>(m_bmpBackground.GetSafeHandle()); }
  // The version becomes the settings' extended version.
  void InitFromRegistry(KcRegistrySettings* pSettings);

  // The banner's lines: the notice (when there is one) with an empty label,
  // a blank line, and the version label with the version (when there is one).
  void CreateInfoStringArrays(CStringArray& labels, CStringArray& values) const;

  // Sizes, places and shows the window and starts the pause; nothing while
  // the banner is scrolling.
  void StartSplashing();
  // Stops the timers and leaves the scrolling state.
  void StopSplashing();
  // Nothing: a stopped banner starts again only through StartSplashing.
  void ResumeSplashing() {}


  virtual CRect SetBannerRect(const CRect& rect);
  // The banner rectangle; an empty one stands for (5, 253) - (474, 309).
  virtual CRect GetBannerRect();
  // Further lines after the banner's own; none here.
  virtual void AddCopyrightNotice(CStringArray& labels, CStringArray& values);
  // One scroll step: the banner moves up one pixel while any of it is left.
  virtual void OnSplashWndDrawTimer();

  int GetScrollOffset() const { return m_nScrollOffset; }
  bool IsScrolling() const { return m_bScrolling; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  // Whether the mouse cursor is over the link line of the bitmap, the
  // client rectangle (67, 360) - (235, 370); a derived window that shows a
  // link there shows the hand cursor over it.
  bool hitTestURL() const;
  HCURSOR GetHandCursor() const { return m_hHandCursor; }

 private:
  void CreateBannerBitmap();
  int GetMaxStringWidth(CDC& dc, const CStringArray& strings) const;
  void WriteStringsToDC(CDC& dc, const CStringArray& strings, int x, int lineHeight, int width) const;
  void DrawBanner(CDC& dc);

  CString m_strVersion;
  CString m_strVersionLabel;
  CString m_strNotice;
  HCURSOR m_hArrowCursor;
  HCURSOR m_hHandCursor;
  UINT m_nScrollPause = 0;
  UINT m_nScrollInterval = 60;
  CBitmap m_bmpBackground;
  CBitmap m_bmpBanner;
  CRect m_rectBanner;
  int m_nScrollOffset = 0;
  bool m_bScrolling = false;

  DECLARE_MESSAGE_MAP()
};

// What the splash screen and the about box share: a splash window of their
// own and the setters that reach it.
class KcSplashWndHost {
 public:
  void SetVersion(const CString& strVersion) { m_wndSplash.SetVersion(strVersion); }
  void SetNotice(const CString& strNotice) { m_wndSplash.SetNotice(strNotice); }
  void SetScrollPause(UINT nPause) { m_wndSplash.SetScrollPause(nPause); }
  void SetScrollInterval(UINT nInterval) { m_wndSplash.SetScrollInterval(nInterval); }
  BOOL SetBackgroundBitmap(UINT nIDBitmap) { return m_wndSplash.SetBackgroundBitmap(nIDBitmap); }
  BOOL SetBackgroundBitmap(HBITMAP hBitmap) { return m_wndSplash.SetBackgroundBitmap(hBitmap); }
  void InitFromRegistry(KcRegistrySettings* pSettings) { m_wndSplash.InitFromRegistry(pSettings); }
  KcSplashWnd* GetSplashWnd() { return &m_wndSplash; }

 protected:
  KcSplashWndHost() = default;
  ~KcSplashWndHost() = default;

  KcSplashWnd m_wndSplash;
};
