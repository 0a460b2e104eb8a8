// The class library's classes over the month calendar and the rebar: the
// CMonthCalCtrl and CReBarCtrl controls, and CReBar, the control bar that
// carries other bars (tool bars, dialog bars) in its bands.
#pragma once

#include "platform/afx/bars/bars.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/datetime.h"
#include "platform/user/common_controls.h"

// Wraps the month calendar and rebar common controls as window classes and puts a rebar inside a
// frame's control bar. CMonthCalCtrl and CReBarCtrl are thin: a caller creates the window, then
// reads or changes it through calls that carry system structures. CReBar works one level up, as a
// CControlBar that owns a CReBarCtrl, fills its bands through AddBar and takes part in frame
// layout through CalcFixedLayout. Band calls not covered by AddBar go through GetReBarCtrl.
class CMonthCalCtrl : public CWnd {
  DECLARE_DYNAMIC(CMonthCalCtrl)
 public:
  CMonthCalCtrl() = default;
  ~CMonthCalCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // Meant for a calendar that selects a single day; one with MCS_MULTISELECT uses GetSelRange
  // instead.
  BOOL GetCurSel(LPSYSTEMTIME pDateTime) const;
  BOOL SetCurSel(const SYSTEMTIME* pDateTime);
  BOOL GetSelRange(LPSYSTEMTIME pMinRange, LPSYSTEMTIME pMaxRange) const;
  BOOL SetSelRange(const SYSTEMTIME* pMinRange, const SYSTEMTIME* pMaxRange);
  int GetMaxSelCount() const;
  BOOL SetMaxSelCount(int nMax);
  BOOL GetToday(LPSYSTEMTIME pDateTime) const;
  void SetToday(const SYSTEMTIME* pDateTime);
  // The result is a set of GDTR_ flags telling which of the two limits is set; a limit without its
  // flag holds no usable date.
  DWORD GetRange(LPSYSTEMTIME pMinRange, LPSYSTEMTIME pMaxRange) const;
  BOOL SetRange(const SYSTEMTIME* pMinRange, const SYSTEMTIME* pMaxRange);
  // Returns the number of months covered; dwFlags chooses whether partly shown months count.
  int GetMonthRange(LPSYSTEMTIME pMinRange, LPSYSTEMTIME pMaxRange, DWORD dwFlags) const;
  BOOL GetMinReqRect(RECT* pRect) const;
  // The control shrunk (or grown) to the smallest size that shows a month.
  BOOL SizeMinReq(BOOL bRepaint = TRUE);
  DWORD HitTest(PMCHITTESTINFO pMCHitTest);
  COLORREF SetColor(int nRegion, COLORREF ref);
  COLORREF GetColor(int nRegion) const;
  BOOL SetFirstDayOfWeek(int iDay, int* lpnOld = nullptr);
  // Days are numbered from 0 for Monday to 6 for Sunday.
  int GetFirstDayOfWeek(BOOL* pbLocal = nullptr) const;
  int GetMonthDelta() const;
  int SetMonthDelta(int iDelta);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CReBarCtrl : public CWnd {
  DECLARE_DYNAMIC(CReBarCtrl)
 public:
  CReBarCtrl() = default;
  ~CReBarCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  UINT GetBandCount() const;
  // The rebar's own settings (its image list).
  BOOL GetBarInfo(REBARINFO* prbi) const;
  BOOL SetBarInfo(REBARINFO* prbi);
  BOOL InsertBand(UINT uIndex, REBARBANDINFO* prbbi);
  BOOL DeleteBand(UINT uBand);
  // The fMask the caller puts in the structure selects the fields that are filled in.
  BOOL GetBandInfo(UINT uBand, REBARBANDINFO* prbbi) const;
  BOOL SetBandInfo(UINT uBand, REBARBANDINFO* prbbi);
  BOOL GetRect(UINT uBand, LPRECT prc) const;
  UINT GetRowCount() const;
  UINT GetRowHeight(UINT uRow) const;
  UINT GetBarHeight() const;
  // Indices shift when bands are inserted, deleted or moved, while IDs stay, so look the index up
  // right before using it.
  int IDToIndex(UINT uBandID) const;
  int HitTest(RBHITTESTINFO* prbht);
  BOOL ShowBand(UINT uBand, BOOL fShow = TRUE);
  BOOL MoveBand(UINT uFrom, UINT uTo);
  void MinimizeBand(UINT uBand);
  void MaximizeBand(UINT uBand);
  COLORREF SetBkColor(COLORREF clr);
  CWnd* SetOwner(CWnd* pWnd);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CReBar : public CControlBar {
  DECLARE_DYNAMIC(CReBar)
 public:
  CReBar();
  ~CReBar() override;
  // dwCtrlStyle takes the rebar's own RBS_ flags; dwStyle takes the window styles and the CBRS_
  // side of the frame.
  BOOL Create(CWnd* pParentWnd, DWORD dwCtrlStyle = RBS_BANDBORDERS,
              DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP,
              UINT nID = AFX_IDW_REBAR);
  // A band holding pBar (a tool bar, dialog bar or any window), sized to it.
  BOOL AddBar(CWnd* pBar, LPCTSTR pszText = nullptr, CBitmap* pbmp = nullptr,
              DWORD dwStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);
  CReBarCtrl& GetReBarCtrl() const;

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnHeightChange(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  // Mutable so that the const GetReBarCtrl can hand out a reference through which callers change
  // the control.
  mutable CReBarCtrl m_ctrl;
};
