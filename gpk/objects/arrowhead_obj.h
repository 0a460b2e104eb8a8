// The arrowhead at one end of a line: a property target (never a glyph of
// its own) that the line owns, keeps in step with its points and colours,
// draws and hit-tests. The shape is laid out in a local frame whose origin
// is the tip, from a size S of 10 points per point of width (10 points for a
// width of 0) at the display's resolution, and then moved onto the tip's
// device position. With an owner line width of 0 one local unit is one
// device unit (the arrowhead keeps its size at every zoom); otherwise the
// canvas's world mapping applies and the arrowhead follows the zoom.
#pragma once

#include "gpk/canvas/point_arrays.h"
#include "gpk/canvas/screen_geometry.h"
#include "gpk/canvas/world_geometry.h"
#include "gpk/canvas/world_vector.h"
#include "gpk/objects/brush_obj.h"
#include "gpk/props/color_field.h"
#include "gpk/props/float_field.h"
#include "gpk/props/named_enum_fields.h"
#include "gpk/props/property_target.h"

class CRgn;
class KcCanvasBrush;
class KcCanvasPen;
class KcDrawContext;
class KcGraphicCanvas;

class KcArrowheadObj : public KcPropertyTarget {
 public:
  enum : LONG {
    ShadowedDispId = 101,
    ShadowColorDispId = 102,
    StyleDispId = 103,
    VisibleDispId = 104,
    WidthDispId = 105,
    FillDispId = 120,
  };
  static constexpr double kMaxWidth = 8192.0;

  explicit KcArrowheadObj(KcGraphicCanvas* canvas = nullptr);
  KcArrowheadObj(const KcArrowheadObj& other);
  KcArrowheadObj& operator=(const KcArrowheadObj& other);
  ~KcArrowheadObj() override = default;

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  void OnPropertiesComplete(KcPropertyContext*) override {}
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;
  KiClassInfo* GetClassInfo() override;

  // ----------------------------------------------------- points and state
  // A null point leaves the stored one as it is.
  virtual void SetFromPt(const KcWPoint* point);
  virtual void SetToPt(const KcWPoint* point);
  const KcWPoint& GetFromPt() const { return m_fromPt; }
  const KcWPoint& GetToPt() const { return m_toPt; }
  // Offsets both points; a null offset is ignored.
  virtual void Move(const KcWPoint* offset);
  KcWPtVector GetLineVector() const { return KcWPtVector(&m_fromPt, &m_toPt); }
  virtual bool Visible() const { return m_visible; }
  // The second flag is not used.
  virtual void SetVisible(bool visible, bool redraw);
  bool Shadowed() const { return m_shadowed; }
  virtual void SetShadowed(bool shadowed) { m_shadowed = shadowed; }
  // A negative width is ignored.
  void SetWidth(double width);
  double GetWidth() const { return m_width.GetValue(); }
  void SetOwnerLineWidth(double width) { m_ownerLineWidth = width; }
  double GetOwnerLineWidth() const { return m_ownerLineWidth; }
  // False, and no change, for a value other than 0 to 3.
  bool SetArrowheadSyle(int style);
  KeArrowheadStyle GetArrowheadStyle() const { return m_style.GetEnumValue(); }

  void SetForegroundColor(COLORREF color) { m_fill.SetForegroundColor(color); }
  void SetBackgroundColor(COLORREF color) { m_fill.SetBackgroundColor(color); }
  void SetTransparency(bool transparent) { m_fill.SetTransparency(transparent); }
  bool SetFillType(int type) { return m_fill.SetFillType(type); }
  COLORREF GetForegroundColor() const { return m_fill.GetForegroundColor(); }
  COLORREF GetBackgroundColor() const { return m_fill.GetBackgroundColor(); }
  KeFillPattern GetFillType() const { return m_fill.GetFillType(); }
  double GetTransparency() const { return m_fill.GetTransparency(); }
  int GetLineType() const { return 0; }
  COLORREF GetShadowColor() const { return m_shadowColor.GetValue(); }
  void SetShadowColor(COLORREF color) { m_shadowColor.SetValue(color); }
  KcBrushObj* GetBrushObj() { return &m_fill; }

  // ------------------------------------------ the canvas's drawing objects
  // Each with a reference the caller releases; null without a canvas.
  KcCanvasBrush* GetBrush() const;
  KcCanvasPen* GetPen() const;
  KcCanvasBrush* GetShadowBrush() const;
  KcCanvasPen* GetShadowPen() const;

  // ------------------------------------------------------------- geometry
  // The size S in device units at the display's resolution, read once.
  virtual double GetArrowheadScaleFactor() const;
  // The unit vector from the tip back towards the from point, turned by the
  // angle (counter-clockwise, y up) and scaled to S. False for null.
  virtual bool GetArrowVector(KcWPtVector* vector, double degrees) const;
  // The unit vector from the tip back towards the from point, placed at the
  // end point of the given vector (the zero vector there when the points
  // coincide).
  KcWPtVector GetTranslatedUnitVector(const KcWPtVector& vector) const;
  // Appends the shape's device points; false for null, without a canvas or
  // for an unknown style.
  bool GetClientPoints(KcCPointArray* points) const;
  // The box around the client points; empty when there are none.
  KcSBox GetBoundingRect() const;
  // The shape's device region into an empty region; false when none can be
  // made.
  virtual bool GetArrowheadRgn(CRgn* region) const;
  // 1 inside, 0 outside, -1 when no region could be made.
  virtual int HitTest(const KcSPoint& point, int tolerance) const;
  // The device point where a line drawn to this arrowhead stops: a swept
  // pointer's notch, a solid diamond's centre, else where the line from the
  // from point first meets the shape. A swept pointer without points is
  // taken as a diamond.
  KcSPoint GetLineToPoint() const;
  CPoint GetShadowOffsetPt() const;
  bool GetShadowPoints(const KcCPointArray* source, KcCPointArray& shadow) const;

  virtual void PerformDraw(KcDrawContext* context);
  virtual void DrawShadow(KcDrawContext* context);

  // The stock up and down symbols on the context's canvas at the world
  // point: two triangle halves (the right one darker) that follow the zoom,
  // over a flat base triangle in inches; green for up, red for down.
  static void DrawStockUpSymbol(KcDrawContext* context, const KcWPoint& point);
  static void DrawStockDownSymbol(KcDrawContext* context, const KcWPoint& point);

  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

 protected:
  virtual bool GetCircleClientPoints(KcCPointArray* points) const;
  virtual bool GetTriangleClientPoints(KcCPointArray* points) const;
  virtual bool GetDiamondClientPoints(KcCPointArray* points) const;
  virtual bool GetQuadrangleClientPoints(KcCPointArray* points) const;

 private:
  // Local points to device points: the canvas's mapping for a line with a
  // pen width, else one device unit per local unit about the viewpoint.
  CPoint Convert(const KcWPoint& local) const;
  // Moves the mapped local origin onto the tip's device position.
  CPoint GetArrowheadOffset() const;
  // The local points mapped and placed.
  void AppendPlaced(const KcWPoint* local, int count, KcCPointArray* points) const;
  // Tip and the arrow vectors at the angles and scales given.
  bool AppendPolygon(const double (*angleAndScale)[2], int count, KcCPointArray* points) const;
  // One stock symbol: `direction` is 1 for up, -1 for down.
  static void DrawStockSymbol(KcDrawContext* context, const KcWPoint& point, int direction,
                              COLORREF right, COLORREF left, COLORREF base);

  KcGraphicCanvas* m_canvas = nullptr;
  bool m_visible = true;
  bool m_shadowed = false;
  double m_ownerLineWidth = 0.0;
  KcSFFloat m_width{0.0};
  KcBrushObj m_fill;
  KcSFColor m_shadowColor{RGB(127, 127, 127)};
  KcWPoint m_fromPt;
  KcWPoint m_toPt;
  KcSFArrowheadStyleEnum m_style{ArrowheadSweptPointer};
};
