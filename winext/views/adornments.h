// Adornments: thin child windows along an edge or in a corner of a view.
// CAdornment paints a 3-D border chosen by style bits and offers a white
// tray; KcRulerAdornment shows a numeric or date-time axis with ticks and
// labels over the extent of a target window and can mark one position with
// an inverted dashed line; KcCornerAdornment fills the corner where two
// rulers meet.
//
// The ruler's ticks come from AxisEnumerator, which maps axis values to
// pixels along the tray and calls an AxisEnumVisitor for every tick (all
// major and minor positions) and every label (major positions only).
#pragma once

#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/cstring.h"
#include "platform/afx/gdi_objects.h"
#include "platform/afx/message_map.h"
#include "platform/afx/wnd.h"
#include "platform/user/controls.h"

// Border style bits.
#define ADORN_LEFT 0x01
#define ADORN_TOP 0x02
#define ADORN_RIGHT 0x04
#define ADORN_BOTTOM 0x08
#define ADORN_NOTCH 0x10

class CAdornment : public CWnd {
  DECLARE_DYNAMIC(CAdornment)
 public:
  enum Alignment { AlignCorner = 0, AlignHorizontal = 1, AlignVertical = 2 };

  CAdornment() = default;
  ~CAdornment() override;

  Alignment GetAlignment() const { return m_alignment; }
  // Corner 27 x 27, rulers 27 thick and as long as allowed.
  virtual CSize GetSuggestedSize();
  virtual void OnDraw(CDC* pDC);
  virtual int Create(CWnd* pParent, UINT nID, Alignment alignment, UINT borderStyle);
  void DrawTray(CDC* pDC, CRect rect);

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();

  UINT m_borderStyle = 0;
  Alignment m_alignment = AlignCorner;

  DECLARE_MESSAGE_MAP()
};

class KcCornerAdornment : public CAdornment {
  DECLARE_DYNAMIC(KcCornerAdornment)
 public:
  void OnDraw(CDC* pDC) override;

 protected:
  DECLARE_MESSAGE_MAP()
};

// What the enumeration calls for each tick and label; false stops it.
class AxisEnumVisitor {
 public:
  virtual ~AxisEnumVisitor() = default;
  virtual bool Tick(double value, int pixel) = 0;
  virtual bool Label(double value, int pixel) = 0;
};

class KcRulerAdornment : public CAdornment {
  DECLARE_DYNAMIC(KcRulerAdornment)
 public:
  enum AxisType { AxisLinear = 0, AxisLogarithmic = 1, AxisDateTime = 2 };

  virtual void SetTargetWindow(CWnd* pTarget);
  virtual void SetAxisType(AxisType type) { m_axisType = type; }
  virtual void SetAxisExtent(double low, double high);
  virtual void SetVisibleExtent(double low, double high);
  virtual void SetMarkPoint(double value);
  virtual void UnMarkPoint();
  virtual void OnTargetRectChanged();
  void OnDraw(CDC* pDC) override;

  AxisType GetAxisType() const { return m_axisType; }
  int GetAxisExtent(double& low, double& high) const;
  int GetVisibleExtent(double& low, double& high) const;
  int GetMarkPoint(double& value) const;
  // The tray's rectangle in client coordinates.
  CRect GetTrayRect() const;

 protected:
  bool CreateLabelFont(CDC* pDC);
  void DrawRuler(CDC* pDC);
  // Draws the mark at the value (again to remove it).
  void XorMarkPoint(CDC* pDC, double value);

  CWnd* m_pTarget = nullptr;
  CRect m_rectTarget{0, 0, 0, 0};
  CFont m_font;
  bool m_bFontMade = false;
  AxisType m_axisType = AxisLinear;
  double m_axisLow = 0, m_axisHigh = 0;
  double m_visibleLow = 0, m_visibleHigh = 0;
  double m_markPoint = 0;
  bool m_bMarked = false;

  DECLARE_MESSAGE_MAP()
};

// Draws ticks and labels over the tray of a ruler.
class AxisDrawVisitor : public AxisEnumVisitor {
 public:
  AxisDrawVisitor(CDC* pDC, const CRect& tray, bool vertical, bool dateTime);
  bool Tick(double value, int pixel) override;
  bool Label(double value, int pixel) override;
  // A label's text: a date-time in the user's locale, else "%lg".
  static CString LabelText(double value, bool dateTime);

 private:
  CDC* m_pDC;
  CRect m_tray;
  int m_centreX;
  int m_centreY;
  bool m_bVertical;
  bool m_bDateTime;
};

// Walks the ticks of a ruler's axis over a run of pixels, made for one
// drawing.
class AxisEnumerator {
 public:
  // `first` to `last` along the axis; vertical rulers run reversed (values
  // grow upwards).
  AxisEnumerator(const KcRulerAdornment* ruler, AxisEnumVisitor* visitor, int first, int last);

  bool IsValid() const { return m_valid; }
  // The pixel of the value; false outside the visible extent.
  bool ValueToPixel(double value, int& pixel) const;
  // The ticks pass, then (when still valid) the labels pass.
  void Enumerate();
  // The linear step chosen for the resolution (pixels per inch): major
  // step and subdivisions; false when there is no room or resolution.
  bool LinearStep(int resolution, double& step, int& subdivisions) const;

 private:
  bool EnumeratePass(bool labels);
  bool Visit(double value, bool label);
  bool EnumerateStep(double step, int subdivisions, bool labels);
  bool EnumerateDates(double daysPerInch, bool labels);
  int Resolution() const;

  const KcRulerAdornment* m_pRuler;
  AxisEnumVisitor* m_pVisitor;
  int m_first;
  int m_last;
  bool m_valid = false;
  KcRulerAdornment::AxisType m_type = KcRulerAdornment::AxisLinear;
  double m_axisLow = 0, m_axisHigh = 0;
  double m_low = 0, m_high = 0;
  bool m_reversed = false;
};

// A static control showing its bitmap with one colour (magenta unless set)
// made transparent over the button face.
class KcTransparentBitmap : public CStatic {
  DECLARE_DYNAMIC(KcTransparentBitmap)
 public:
  KcTransparentBitmap() = default;
  ~KcTransparentBitmap() override;

  void SetBackgroundColor(COLORREF color) { m_transparent = color; }
  // Shows the first picture of a list made by MakeMaskedList that the
  // caller keeps for as long as the control shows it (pictures shown by many
  // controls are made once).
  void ShowImageList(HIMAGELIST list);
  HIMAGELIST GetImageList() const { return m_hImageList; }
  // A list of one picture, the bitmap with the colour made transparent; the
  // caller destroys it.
  static HIMAGELIST MakeMaskedList(HBITMAP bitmap, COLORREF transparent);

 protected:
  afx_msg void OnPaint();
  afx_msg LRESULT OnSetImage(WPARAM wParam, LPARAM lParam);
  void TakeBitmap(HBITMAP bitmap);
  void DropImageList();

  COLORREF m_transparent = RGB(255, 0, 255);
  HIMAGELIST m_hImageList = nullptr;
  bool m_ownsImageList = false;

  DECLARE_MESSAGE_MAP()
};
