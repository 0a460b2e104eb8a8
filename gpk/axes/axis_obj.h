// The axis glyph base: a line along one direction of a plot area with tick
// marks, labels and grid lines, whose values come from an axis scale. It
// knows where the plot area lies (centre and size in inches, converted to
// world units through the property context), its direction, the side it
// sits on, how long it is (a fraction of the plot area's side, shifted by a
// length), and which screen rectangles its last draw painted, so that a
// click is tested against exactly what was drawn. The numeric and the
// date-time axis derive from it; axis locators read its scale and length.
#pragma once

#include <memory>
#include <vector>

#include "gpk/axes/axis_scale.h"
#include "gpk/canvas/screen_geometry.h"
#include "gpk/objects/dimension.h"
#include "gpk/objects/font_obj.h"
#include "gpk/objects/graphic_obj.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/enum_field.h"
#include "gpk/props/float_field.h"
#include "gpk/props/percentage_field.h"

enum KeAxisAlignment { OTHER_ALIGNMENT = -1, X_AXIS = 0, Y_AXIS = 1, Z_AXIS = 2 };
const char* szGetKeAxisAlignment(KeAxisAlignment alignment);

enum KeAxisLocation { DEFAULT_LOCATION = 0, CROSSOVER_AT = 1 };
const char* szGetKeAxisLocation(KeAxisLocation location);

// A screen rectangle that a draw of an axis painted, and what it painted.
class KcAxisHitRect : public KcSBox {
 public:
  enum : int {
    AxisLine = 0,
    Label = 1,
    MajorTick = 2,
    MinorTick = 3,
    MajorGridLine = 4,
    MinorGridLine = 5,
  };

  KcAxisHitRect(const KcSBox& box, int kind, double value = 0.0)
      : KcSBox(box), m_kind(kind), m_value(value) {}
  virtual ~KcAxisHitRect() = default;

  int GetKind() const { return m_kind; }
  double GetValue() const { return m_value; }

 private:
  int m_kind;
  double m_value;
};

class KcAxisHitLabelRect : public KcAxisHitRect {
 public:
  KcAxisHitLabelRect(const KcSBox& box, const CString& text)
      : KcAxisHitRect(box, Label), m_text(text) {}

  const CString& GetText() const { return m_text; }

 private:
  CString m_text;
};

class KcAxisObj : public KcGraphicObj {
 public:
  // The dispatch ids under which a concrete axis publishes the settings
  // that every axis has.
  struct CommonPropertyIds {
    LONG visible;
    LONG labelSpacing;
    LONG majorTickLength;
    LONG minorTickLength;
    LONG ticksInside;
    LONG ticksOutside;
    LONG autoscaleLower;
    LONG autoscaleUpper;
    LONG reverse;
    LONG lengthFraction;
    LONG toolTip;
    LONG oppositeSide;
    LONG showLabels;
  };

  // Fine rectangles (ticks, minor grid lines) are accepted up to this count.
  static constexpr int kMaxFineHitRects = 128;
  // Rectangles around drawn lines reach this many device units each side.
  static constexpr int kHitMargin = 3;

  // Replaces the scale by a new one of the kind (see the source for how the
  // limits carry over); true at once when the scale already is of the kind.
  virtual bool SetScale(int type);
  // Takes a reference to the scale and drops the old one; false for null.
  virtual bool SetScale(KcAxisScale* scale);
  // Forwarded to the scale when there is one; always true.
  virtual bool SetReverseScale(bool on);
  virtual bool SetAutoscaleLowerLimit(bool on);
  virtual bool SetAutoscaleUpperLimit(bool on);
  virtual bool SetLowerLimit(double value, bool force);
  virtual bool SetUpperLimit(double value, bool force);
  virtual bool SetLocation(KeAxisLocation location);
  virtual bool SetOppositeSide(bool on);
  virtual bool SetStaggerSide(bool on);
  virtual bool SetClipToPlotArea(bool on);
  // Stores the point and converts it into the world centre through the
  // context (recording it in an enclosing axis locator's scales); false for
  // null or a failed conversion.
  virtual bool SetPlotAreaCenter(KcPropertyContext* context, KcWPoint* center);
  virtual bool SetPlotAreaDimensions(KcPropertyContext* context, KcDimension width,
                                     KcDimension height);
  virtual bool SetLengthShift(KcDimension shift);
  virtual void SetTicksInside(bool on);
  virtual void SetTicksOutside(bool on);
  virtual void SetLabelsInside(bool on);
  virtual void SetLabelSpacing(KcDimension spacing);
  // False unless 0 < fraction <= 1.
  virtual bool SetLengthFraction(double fraction);
  // Where the axis starts and ends in world units; false for a Z axis.
  virtual bool GetWorldLimits(double& start, double& end);
  // The part of the axis the canvas shows (widened by a tenth each side);
  // false when there is none.
  virtual bool GetVisibleWorldLimits(double& start, double& end);
  virtual KcDimension GetVisibleLength();
  virtual KcDimension GetLength();
  virtual KcDimension GetLengthShift() { return m_lengthShift; }
  // The world coordinate of the axis line across its own direction.
  virtual double GetCrossOverPoint() const;

  void Move(const KcWPoint* offset) override;
  bool Contains(const KcWPoint* point) const override;
  bool Overlaps(const KcWBox* box) const override;

  void SetName(const CString& name) { m_name = name; }
  const CString& GetName() const { return m_name; }
  KcAxisScale* GetScale() const { return m_scale; }
  // The pen of the axis line and its ticks.
  const KcPenObj& GetAxisPen() const { return m_pen; }
  KeAxisLocation GetLocation() const { return m_location; }
  KeAxisAlignment GetAlignment() const { return m_alignment; }
  // The opposite-side and the stagger flag differ.
  bool IsOppositeSide() const { return m_oppositeSide != m_staggerSide; }
  // On the opposite side ticks inside and outside trade meanings, and the
  // labels change sides.
  bool GetTicksInside() const { return IsOppositeSide() ? m_ticksOutside : m_ticksInside; }
  bool GetTicksOutside() const { return IsOppositeSide() ? m_ticksInside : m_ticksOutside; }
  bool GetLabelsInside() const { return IsOppositeSide() ? !m_labelsInside : m_labelsInside; }
  KcDimension GetLabelSpacing() const { return m_labelSpacing.GetValue(); }
  KcDimension GetMajorTickLength() const { return m_majorTickLength; }
  KcDimension GetMinorTickLength() const { return m_minorTickLength; }
  // Both need layout.
  void SetMajorTickLength(KcDimension length);
  void SetMinorTickLength(KcDimension length);
  // The fonts of the major and the minor labels.
  virtual KcFontObj* GetMajorFontObj() = 0;
  virtual KcFontObj* GetMinorFontObj() = 0;
  // Set the face name; true when a font of that name is installed.
  bool SetMajorFont(const CString& face);
  bool SetMinorFont(const CString& face);
  // Set the size in points; the axis needs layout.
  void SetMajorFontSize(double points);
  void SetMinorFontSize(double points);
  void SetMajorFontBold(bool on) { GetMajorFontObj()->SetBold(on); }
  void SetMajorFontItalic(bool on) { GetMajorFontObj()->SetItalic(on); }
  void SetMajorFontColor(COLORREF color) { GetMajorFontObj()->SetColor(color); }
  void SetMinorFontBold(bool on) { GetMinorFontObj()->SetBold(on); }
  void SetMinorFontItalic(bool on) { GetMinorFontObj()->SetItalic(on); }
  void SetMinorFontColor(COLORREF color) { GetMinorFontObj()->SetColor(color); }
  bool GetShowLabels() const { return m_showLabels; }
  void SetShowLabels(bool on) { m_showLabels = on; }
  double GetLengthFraction() const { return m_lengthFraction.GetValue(); }
  // The plot area in world units.
  KcWBox GetPlotAreaWorld() const;
  // Ownership passes to the axis when it answers true; a refused rectangle
  // stays the caller's.
  bool AddHitRect(KcAxisHitRect* rect);
  void ClearHitRects();
  int GetHitRectCount() const { return m_hitRectCount; }
  const std::vector<std::unique_ptr<KcAxisHitRect>>& GetHitRects() const { return m_hitRects; }

 protected:
  KcAxisObj(KcGraphicCanvas* canvas, KeAxisAlignment alignment);
  // A copy has every setting of the other axis and a reference of its own to
  // the same scale; it starts without hit rectangles (each axis deletes its
  // own) and lays itself out before it draws.
  KcAxisObj(const KcAxisObj& other);
  KcAxisObj& operator=(const KcAxisObj& other);
  ~KcAxisObj() override;

  // Sets or reads one of those settings; `handled` tells whether the id was
  // one of them.
  bool SetCommonProperty(KcPropertyContext* context, const CString& identifier, LONG dispId,
                         KcFieldVariant& value, const CommonPropertyIds& ids, bool* handled);
  bool GetCommonProperty(LONG dispId, KcFieldVariant& value, const CommonPropertyIds& ids,
                         bool* handled);
  // An enumeration field of the value whose legal values are named by the
  // multi-string (0, 1, 2 ... in order).
  static KcSFEnum NamedEnumField(int value, UINT namesId);
  // The stored side flags, unadjusted.
  bool GetStoredTicksInside() const { return m_ticksInside; }
  bool GetStoredTicksOutside() const { return m_ticksOutside; }
  bool GetStoredOppositeSide() const { return m_oppositeSide; }
  // The layout and draw steps every axis takes over the draw visitor of
  // its direction, which `make` gives for a device context (null for a Z
  // axis). LayoutWith measures the bounding box (false when it cannot);
  // UpdateLayout lays the axis out on its canvas's window when the axis is
  // shown, has a scale and its box is stale; DrawWith clears the hit
  // rectangles and, when the axis is shown, laid out and in view, draws the
  // axis line and hands the visitor to `walk`. Defined in axis_drawing.h.
  template <class Make>
  bool LayoutWith(CDC* dc, Make make);
  template <class Make>
  void UpdateLayout(KcGraphicCanvas* canvas, Make make);
  template <class Make, class Walk>
  void DrawWith(KcDrawContext* context, Make make, Walk walk);
  // Begin or complete the settings of the label fonts and the grid pens.
  void BeginAttributeSettings(KcPropertyContext* context, KcPenObj& majorGrid, KcPenObj& minorGrid);
  void CompleteAttributeSettings(KcPropertyContext* context, KcPenObj& majorGrid,
                                 KcPenObj& minorGrid);
  // Reports fixed limits whose lower lies above the upper, each limit
  // written by `text`; true for such limits.
  bool ReportReversedLimits(KcPropertyContext* context, CString (*text)(double value)) const;
  // Whether the bounding box must be computed again before a draw.
  bool LayoutIsStale() const;
  // Remembers that the box fits the canvas's current transform.
  void LayoutDone();
  void NeedLayout() { m_needsLayout = true; }
  const KcWPoint& GetWorldCenter() const { return m_worldCenter; }
  double GetWorldWidth() const { return m_worldWidth; }
  double GetWorldHeight() const { return m_worldHeight; }

  CString m_name;
  KcSFBool m_clipToPlotArea{false};
  KcSFBool m_ticksInside{true};
  KcSFBool m_ticksOutside{false};
  KcSFBool m_labelsInside{false};
  KcSFFloat m_labelSpacing{1.0 / 36};
  KcSFPercentage m_lengthFraction{1.0};
  KcDimension m_majorTickLength{1.0 / 12};
  KcDimension m_minorTickLength{1.0 / 24};
  KcSFBool m_showLabels{true};
  KcAxisScale* m_scale = nullptr;
  KeAxisLocation m_location = DEFAULT_LOCATION;
  KeAxisAlignment m_alignment;
  bool m_oppositeSide = false;
  bool m_staggerSide = false;
  KcWPoint m_plotCenter;
  KcDimension m_plotWidth;
  KcDimension m_plotHeight;
  KcDimension m_lengthShift;
  KcWPoint m_worldCenter;
  double m_worldWidth = 0.0;
  double m_worldHeight = 0.0;
  // CROSSOVER_AT places the axis line here; no setter changes it.
  double m_crossOver = 0.0;

 private:
  void RemoveFineHitRects();
  // Every setting but the scale, the layout state and the hit rectangles.
  void CopySettings(const KcAxisObj& other);

  bool m_needsLayout = true;
  LONG m_layoutTransformId = 0;
  std::vector<std::unique_ptr<KcAxisHitRect>> m_hitRects;
  int m_hitRectCount = 0;
  bool m_fineHitRects = true;
};
