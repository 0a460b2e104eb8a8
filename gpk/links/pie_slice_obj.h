// The pie slice: one wedge of a pie, between two radii and the arc joining
// them. It has no geometry of its own: when its properties complete it maps
// a fixed unit wedge through the context's transforms (inside a pie-slice
// locator, the item's pie-slice transform gives it its angles, radius and
// explode offset) and keeps the mapped centre, arc ends and arc middle in
// world units, from which the locator places the slice's labels.
#pragma once

#include "gpk/canvas/point_arrays.h"
#include "gpk/objects/graphic_obj.h"

class KiClassInfo;

class KcPieSliceObj : public KcGraphicObj {
 public:
  enum : LONG { VisibleDispId = 1, LineStyleDispId = 10, FillStyleDispId = 11, ToolTipDispId = 12 };

  explicit KcPieSliceObj(KcGraphicCanvas* canvas) : KcGraphicObj(canvas) {}
  KcPieSliceObj(const KcPieSliceObj&) = delete;
  KcPieSliceObj& operator=(const KcPieSliceObj&) = delete;

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  // The groups complete, then UpdateCacheValues.
  void OnPropertiesComplete(KcPropertyContext* context) override;
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  // 10 the line group, 11 the fill group.
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;
  KiClassInfo* GetClassInfo() override;
  // The wedge's outline as a winding polygon; null without a canvas.
  CRgn* CreateRgn() override;
  // The box, the corner point and the four points.
  void Move(const KcWPoint* offset) override;
  void PerformDraw(KcDrawContext* context) override;
  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

  // Maps the unit wedge through the context: the points, radii, angles,
  // box and corner point.
  void UpdateCacheValues(KcPropertyContext* context);
  // The outline in device units: the centre, the arc start, twenty points
  // per radian of sweep, the arc end. The number of points, or -1 when
  // memory runs out. With `computeBox` the box and hit-test area follow.
  int GetPolygonPoints(KcCPointArray& points, bool computeBox);

  const KcWPoint& GetCenter() const { return m_center; }
  const KcWPoint& GetArcStart() const { return m_arcStart; }
  const KcWPoint& GetArcEnd() const { return m_arcEnd; }
  const KcWPoint& GetArcCenter() const { return m_arcCenter; }
  double GetRadiusStart() const { return m_radiusStart; }
  double GetRadiusEnd() const { return m_radiusEnd; }
  double GetAngleStart() const { return m_angleStart; }
  double GetAngleEnd() const { return m_angleEnd; }
  bool IsSingleSlice() const { return m_singleSlice; }
  // The only slice of its pie draws as the full circle.
  void SetSingleSlice(bool single) { m_singleSlice = single; }

 protected:
  ~KcPieSliceObj() override = default;

 private:
  KcWPoint m_center;
  KcWPoint m_arcStart;
  KcWPoint m_arcEnd;
  KcWPoint m_arcCenter;
  double m_radiusStart = 1.0;
  double m_radiusEnd = 1.0;
  double m_angleStart = -0.35;
  double m_angleEnd = 0.35;
  bool m_singleSlice = true;
};
