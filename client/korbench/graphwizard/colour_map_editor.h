// The colour map editor: KcColorMapDlg (dialog 17037) edits a copy of one
// colour map of the project (break values, their colours, the first and
// the last colour, separate or blended intervals) and writes the copy and
// its name back only when OK passes the name check. KcColorMapCtrl is the
// strip that shows the copy and selects break points with the mouse and
// the keys; KcColorMapAutoSetDlg (dialog 19003) places a chosen number of
// break points evenly over a range and colours them from a scheme.
//
// Colour positions: -1 the first colour (bottom default), 0 .. N-1 the
// break points in ascending order, N the last colour (top default).
#pragma once

#include <vector>

#include "dockui/color_combo_box.h"
#include "platform/afx/controls/standard_controls.h"
#include "winext/controls/dialog_base.h"

class KcExecRes;
class KcProjectDoc;
class KcResColorValueMap;
class KcColorMapDlg;
struct NMHDR;

// A colour (red in the low byte) from hue in degrees (outside [0, 360)
// counts as 0), saturation and value from 0 to 1; channels truncated.
COLORREF HsvToRgb(double hue, double saturation, double value);

// The strip of a colour map.
class KcColorMapCtrl : public CStatic {
 public:
  struct KcHitRect {
    CRect rect;
    int position;    // the colour position it shows, -1 .. N
    int breakIndex;  // the break point it selects, -1 for the first and last colour
  };

  explicit KcColorMapCtrl(KcColorMapDlg* owner) : m_owner(owner) {}

  // The rectangles over the inner rectangle, left to right, and the edges
  // e(-1) .. e(N) of the N + 1 segments (N + 2 numbers).
  static void LayoutHitRects(const KcResColorValueMap& map, const CRect& inner, std::vector<KcHitRect>& rects,
                             std::vector<int>& edges);
  // The map drawn over the rectangles: in blend mode with two or more
  // break points, gradients between the break points in slices of two
  // pixels; otherwise one flat fill per rectangle.
  static void PaintMap(CDC& dc, const KcResColorValueMap& map, const std::vector<KcHitRect>& rects,
                       const std::vector<int>& edges);

  // Builds the rectangles from the client rectangle less 5 pixels a side
  // when not laid out; false after a memory failure (message 12001).
  bool BuildHitRects();
  // The next paint (or BuildHitRects) lays the strip out again.
  void ClearLayout() { m_laidOut = false; }
  bool IsLaidOut() const { return m_laidOut; }
  const std::vector<KcHitRect>& GetHitRects() const { return m_rects; }
  // The first rectangle holding the point (client coordinates), or none.
  const KcHitRect* HitTest(CPoint point) const;
  const KcHitRect* GetSelection() const { return m_selected >= 0 ? &m_rects[m_selected] : nullptr; }
  // Moves the selection frame; a rectangle selects its break point in the
  // editor's list (none clears the list's selection) and shows its colours.
  void SetSelection(const KcHitRect* rect);
  // Esc, Home, End, Left and Right; the keys that select are consumed.
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg UINT OnGetDlgCode();
  DECLARE_MESSAGE_MAP()

 private:
  // The halftone frame just outside the rectangle, in PATINVERT: drawn
  // twice it is gone.
  void InvertFrame(const KcHitRect* rect);
  bool FrameShown() const;

  KcColorMapDlg* m_owner;
  std::vector<KcHitRect> m_rects;
  std::vector<int> m_edges;
  int m_selected = -1;
  bool m_laidOut = false;
};

class KcColorMapAutoSetDlg : public KcDialog {
 public:
  enum KeScheme { SchemeBlack = 0, SchemeGrey = 1, SchemeRainbow = 2 };

  explicit KcColorMapAutoSetDlg(CWnd* parent = nullptr);

  // These three take effect only while the dialog has no window.
  void SetMinimumCount(int count);
  void SetCount(int count);
  void SetColorScheme(int scheme);
  void SetRange(double minimum, double maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
  }
  int GetChosenCount() const { return m_chosenCount; }
  int GetColorScheme() const { return m_scheme; }
  double GetMinimum() const { return m_minimum; }
  double GetMaximum() const { return m_maximum; }

  // The range proposed when minimum and maximum are equal: 0 gives 1, a
  // positive minimum the next power of ten above it, a negative one 0.
  static double ProposeMaximum(double minimum);

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnCountDeltaPos(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnCountKillFocus();
  DECLARE_MESSAGE_MAP()

 private:
  // The count in 7222 read unsigned; false when it is no number.
  bool ReadCount(unsigned long& count) const;

  int m_minimumCount = 0;
  int m_count = 0;
  int m_chosenCount = 0;
  int m_scheme = SchemeRainbow;
  double m_minimum = 0;
  double m_maximum = 0;
};

class KcColorMapDlg : public KcDialog {
 public:
  // Holds a reference to the resource and works on a copy of it; the title
  // is "Insert Colour Map" for an insertion.
  KcColorMapDlg(KcProjectDoc* document, KcExecRes* resource, bool inserting, CWnd* parent = nullptr);
  ~KcColorMapDlg() override;

  KcResColorValueMap* GetWorkingCopy() const { return m_copy; }

  // The working copy given K break points from minimum to maximum (K > N:
  // new black points in even steps; K <= N: the highest removed and the
  // rest spread) and coloured by the scheme; false when a break point
  // cannot be inserted (no colours are then assigned).
  static bool DistributeMap(KcResColorValueMap& map, int count, double minimum, double maximum, int scheme);
  // Colours the map's break points and defaults from the scheme.
  static void ApplyColorScheme(KcResColorValueMap& map, int scheme);

  // The list entry of 7312 changed, or a colour combo box: posted to
  // itself as message 0x1400 and handled here.
  virtual void OnControlChanged(UINT id, CWnd* control);
  // Shows the colours of the list's selected entry (and the defaults).
  void UpdateColorCombos();

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

  afx_msg void OnSet();
  afx_msg void OnClear();
  afx_msg void OnClearAll();
  afx_msg void OnDistribute();
  afx_msg void OnModeChanged();
  afx_msg void OnBreakSelChange();
  afx_msg void OnAtBreakSelChange();
  afx_msg void OnFirstSelChange();
  afx_msg void OnLastSelChange();
  afx_msg LRESULT OnPostedChange(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // The trimmed text of 7312 read in the English data locale.
  bool ReadBreakText(double& value);
  void FillBreakList();
  void UpdateModeButtons();
  void RefreshStrip();

  KcProjectDoc* m_document;
  KcExecRes* m_resource;
  KcResColorValueMap* m_copy;
  CString m_name;
  CString m_title;
  CComboBox m_breakList;
  KcColorComboBox m_atBreakColor;
  KcColorComboBox m_firstColor;
  KcColorComboBox m_lastColor;
  KcColorMapCtrl m_strip;
};
