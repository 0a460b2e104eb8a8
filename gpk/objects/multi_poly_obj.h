// Point sets on a canvas: the multi-polygon (filled parts, a map region of
// several islands; inner rings of opposite direction are holes by the
// winding rule) and the multi-polyline (open parts, a route of several
// strokes). The parts are set in inches through one property and kept in
// world units; every update converts all their points to device points
// anew into one array.
//
// Multi-polygon properties: 1 parts, 2 tool tip, 10 shadowed, 11 shadow
// colour, 12 visible, 13 "LineStyle", 14 "FillStyle". Multi-polyline: 1, 2,
// then 5, 6, 7 and 8 "LineStyle". A multi-polyline is hit within its pen's
// width of a part, never between parts.
#pragma once

#include <memory>
#include <span>

#include "gpk/objects/graphic_obj.h"
#include "gpk/objects/shape_common_props.h"
#include "gpk/props/color_field.h"
#include "gpk/props/point_set_field.h"

class CRgn;
class KcMultiPolygonData;

class KcMultiPolyCommon : public KcGraphicObj {
 public:
  // World units between a shape and its shadow.
  static constexpr double kShadowWorld = 3.0;

  KcMultiPolyCommon(const KcMultiPolyCommon&) = delete;
  KcMultiPolyCommon& operator=(const KcMultiPolyCommon&) = delete;

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  void OnPropertiesComplete(KcPropertyContext* context) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;
  void SetFilled(bool filled) override { m_brush.SetFilled(filled); }
  bool Filled() const override { return m_brush.Filled(); }
  // The world parts, the box and the reference point; not the inches.
  void Move(const KcWPoint* offset) override;

  // The parts in inches, turned into world units at once through the
  // context's current transform. The pointer form adopts the list and
  // ignores null.
  void SetMultiPoly(KcPropertyContext* context, const KcWPointArrayDLP& parts);
  void SetMultiPoly(KcPropertyContext* context, KcWPointArrayDLP* parts);
  const KcWPointArrayDLP* GetMultiPoly() const { return m_inches.GetValue(); }
  const KcWPointArrayDLP* GetWorldMultiPoly() const { return m_world.GetValue(); }
  // Null until drawn.
  const KcCPointArray* GetPointsArray() const;
  COLORREF GetShadowColor() const { return m_shadowColor.GetValue(); }

  virtual void UpdateLocation();
  virtual void UpdateCache();
  virtual void UpdateHitTestArea();

 protected:
  // The dispatch ids of one class's shared properties; the multi-polyline
  // has no fill group.
  using DispIds = KcShapeCommonIds;
  // What the cached device points were converted from: the world set's
  // version and the canvas's viewpoint and scales. Equal keys mean equal
  // points, so what is built from the points can be kept.
  struct PointsKey {
    unsigned world = 0;
    double viewX = 0, viewY = 0, zoomX = 0, zoomY = 0, inchX = 0, inchY = 0;
    bool operator==(const PointsKey&) const = default;
  };

  KcMultiPolyCommon(KcGraphicCanvas* canvas, bool filled, const DispIds& ids);
  ~KcMultiPolyCommon() override;

  // The cached points moved by the shadow offset; false without a cache.
  bool GetShadowPoints(KcCPointArray& points) const;
  // The world parts back in inches, or null without a canvas.
  KcWPointArrayDLP* PartsInInches() const;
  // The key of the cached device points; a default key before any update.
  const PointsKey& GetPointsKey() const { return m_pointsKey; }
  // The rows with the values of a new object as defaults.
  static void LoadMultiPolyProperties(std::span<const tagPROPINITDATA> rows,
                                      KcMultiPolyCommon* shape, KcPropertyInfoDLP* list);

  KcMFMultiPoly m_world;
  KcMFMultiPoly m_inches;
  KcSFColor m_shadowColor{RGB(127, 127, 127)};

 private:
  static constexpr LONG kPartsDispId = 1;
  const DispIds m_ids;
  unsigned m_worldVersion = 0;  // moved on at every change of the world set
  PointsKey m_pointsKey;
};

class KcMultiPolygonObj : public KcMultiPolyCommon {
 public:
  enum : LONG {
    PartsDispId = 1,
    ToolTipDispId = 2,
    ShadowedDispId = 10,
    ShadowColorDispId = 11,
    VisibleDispId = 12,
    LineStyleDispId = 13,
    FillStyleDispId = 14,
  };

  explicit KcMultiPolygonObj(KcGraphicCanvas* canvas);

  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  KiClassInfo* GetClassInfo() override;
  // -1 (and the hit-test area made) without one; else by the parts' region,
  // which is built once for the cached device points and kept until they
  // change (another set, a move, a new viewpoint or scale).
  int HitTest(const KcSPoint& point, int tolerance) override;
  CRgn* CreateRgn() override;
  KcShapeOutline* CreateShapeOutline() const override;
  void PerformDraw(KcDrawContext* context) override;
  // Binds the data to the device points (the cached ones when none are
  // given) and the world set's part sizes; false without either.
  bool GetMultiPolyData(KcMultiPolygonData* data, const KcCPointArray* points = nullptr) const;

  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

 protected:
  ~KcMultiPolygonObj() override;
  virtual void DrawShadow(KcDrawContext* context);

 private:
  std::unique_ptr<CRgn> m_hitRegion;
  PointsKey m_hitRegionKey;
};

class KcMultiPolylineObj : public KcMultiPolyCommon {
 public:
  enum : LONG {
    PartsDispId = 1,
    ToolTipDispId = 2,
    ShadowedDispId = 5,
    ShadowColorDispId = 6,
    VisibleDispId = 7,
    LineStyleDispId = 8,
  };

  explicit KcMultiPolylineObj(KcGraphicCanvas* canvas);

  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  KiClassInfo* GetClassInfo() override;
  // -1 (and the hit-test area made) without one; else within the pen's
  // width of a part.
  int HitTest(const KcSPoint& point, int tolerance) override;
  KcShapeOutline* CreateShapeOutline() const override;
  void PerformDraw(KcDrawContext* context) override;
  // The device image of the bounding box widened by the pen's hit band.
  void UpdateHitTestArea() override;

  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

 protected:
  ~KcMultiPolylineObj() override = default;
  virtual void DrawShadow(KcDrawContext* context);
};
