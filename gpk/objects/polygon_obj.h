// The polygon and the polyline: vertices set in inches through one property
// and kept in world units, with a cache of device points that follows
// scrolling by shifting. The polygon is closed implicitly and filled by the
// winding rule; the polyline is the same list drawn open, never filled,
// and is hit within its pen's width (at least 2 device units).
//
// Properties: 1 vertices (inches), 10 shadowed, 11 shadow colour,
// 12 visible, 13 the line group "LineStyle", 14 the fill group "FillStyle"
// (the polygon's table only), 15 tool tip. The shadow lies 3 world units
// right and down.
#pragma once

#include "gpk/objects/graphic_obj.h"
#include "gpk/props/color_field.h"
#include "gpk/props/point_list_field.h"

class KcPolygonObj : public KcGraphicObj {
 public:
  enum : LONG {
    VerticesDispId = 1,
    ShadowedDispId = 10,
    ShadowColorDispId = 11,
    VisibleDispId = 12,
    LineStyleDispId = 13,
    FillStyleDispId = 14,
    ToolTipDispId = 15,
  };
  // World units between a shape and its shadow.
  static constexpr double kShadowWorld = 3.0;

  explicit KcPolygonObj(KcGraphicCanvas* canvas);
  KcPolygonObj(const KcPolygonObj&) = delete;
  KcPolygonObj& operator=(const KcPolygonObj&) = delete;

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  void OnPropertiesComplete(KcPropertyContext* context) override;
  // The polygon's table, also for a polyline.
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;
  KiClassInfo* GetClassInfo() override;
  void SetFilled(bool filled) override { m_brush.SetFilled(filled); }
  bool Filled() const override { return m_brush.Filled(); }
  CRgn* CreateRgn() override;
  KcShapeOutline* CreateShapeOutline() const override;
  // The world vertices, the box and the reference point; not the inches.
  void Move(const KcWPoint* offset) override;
  void PerformDraw(KcDrawContext* context) override;
  KcSPoint GetShadowOffsetPt(double length) const override;

  // The vertices in inches, turned into world units at once through the
  // context's current transform. The pointer form adopts the array and
  // ignores null.
  void SetVertices(KcPropertyContext* context, const KcWPointArray& vertices);
  void SetVertices(KcPropertyContext* context, KcWPointArray* vertices);
  const KcWPointArray* GetVertices() const { return m_inches.GetValue(); }
  const KcWPointArray* GetWorldVertices() const { return m_world.GetValue(); }
  // The box of the world vertices (widened by the shadow) and its centre.
  void UpdateLocation();
  // The world vertices on the screen; 0 without a canvas.
  int GetClientPoints(KcCPointArray& points) const;
  // Null until drawn.
  const KcCPointArray* GetPointsArray() const;
  COLORREF GetShadowColor() const { return m_shadowColor.GetValue(); }
  void SetShadowColor(COLORREF color) { m_shadowColor.SetValue(color); }

  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

 protected:
  ~KcPolygonObj() override;

  // Brings the device points up to date: shifted while the canvas's
  // transform stands, converted anew otherwise.
  void UpdateCache();
  // The device image of the bounding box, widened by the hit margin.
  void UpdateHitTestArea();
  // Device units around the box that still count as near the shape: none
  // for the polygon.
  virtual int GetHitMargin() const { return 0; }
  // The cached points moved by the shadow offset; false without a cache.
  bool GetShadowPoints(KcCPointArray& points) const;
  virtual void DrawShadow(KcDrawContext* context);
  // The rows with the values of a new object as defaults.
  static void LoadPolygonProperties(KcPolygonObj* shape, KcPropertyInfoDLP* list);
  void DeleteCache();

  KcMFVec2 m_world;
  KcMFVec2 m_inches;
  KcSFColor m_shadowColor{RGB(127, 127, 127)};
};

class KcPolylineObj : public KcPolygonObj {
 public:
  explicit KcPolylineObj(KcGraphicCanvas* canvas);

  KiClassInfo* GetClassInfo() override;
  // The band of the pen's width (at least 2 device units) along the line.
  CRgn* CreateRgn() override;
  KcShapeOutline* CreateShapeOutline() const override;
  void PerformDraw(KcDrawContext* context) override;

  // The half width of a line's hit band in device units: the pen's width in
  // points on the canvas, at least 2.
  static int GetPolylineHitMargin(const KcGraphicCanvas* canvas, double lineWidth);

  // The polygon's rows with the line group only.
  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

 protected:
  ~KcPolylineObj() override = default;
  void DrawShadow(KcDrawContext* context) override;
  // The pen's half width, at least 2: a level or upright line is hit beside
  // its box as anywhere else along it.
  int GetHitMargin() const override;
};
