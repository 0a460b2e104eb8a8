// The rectangle and the rounded rectangle: box shapes (box_shape_obj.h)
// drawn through the drawing context with their fill and line attributes,
// with a shadow offset right and down by 1/24 inch. The rectangle is also
// the border of wrapped text and the base of the data bars, which place it
// directly in world units (SetInnerBoxWorld).
//
// The rectangle has no region: its hit-test area alone decides a hit. The
// rounded rectangle's corner radius is kept in world units and read back in
// inches, as every geometry property is; its properties move the radius to
// 15 and the tool tip to 16.
#pragma once

#include "gpk/objects/box_shape_obj.h"

class KcRectangleObj : public KcBoxShapeObj {
 public:
  explicit KcRectangleObj(KcGraphicCanvas* canvas) : KcBoxShapeObj(canvas, true) {}

  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  KiClassInfo* GetClassInfo() override;
  void PerformDraw(KcDrawContext* context) override;

  bool SetDimensions(const KcDimension& width, const KcDimension& height);
  // The world geometry directly: the bounding box follows from the box and
  // the stored shadow offset. True.
  virtual bool SetInnerBoxWorld(const KcWBox& box);

  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

 protected:
  ~KcRectangleObj() override = default;
  virtual void DrawShadow(KcDrawContext* context);
};

class KcRoundRectObj : public KcRectangleObj {
 public:
  enum : LONG { RadiusDispId = 15, RoundRectToolTipDispId = 16 };
  static constexpr double kDefaultRadiusInches = 0.1;

  // A corner radius of 0.1 inch on the canvas.
  explicit KcRoundRectObj(KcGraphicCanvas* canvas);

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  KiClassInfo* GetClassInfo() override;
  CRgn* CreateRgn() override;
  KcShapeOutline* CreateShapeOutline() const override;
  void PerformDraw(KcDrawContext* context) override;

  // Converts the radius from inches through the context into world units
  // (kept as inches times the canvas's resolution without a context). True.
  bool SetRadius(KcPropertyContext* context, const KcDimension& radius);
  double GetRadiusWorld() const { return m_radius.GetValue(); }
  // The radius in inches on the canvas; the world value without a canvas.
  double GetRadiusInches() const;
  // The device box and the corner ellipse's size: the radius doubled, at
  // most the inner box's width and height. False without a canvas.
  bool GetControlPoints(KcSBox& box, int& width, int& height) const;

  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

 protected:
  ~KcRoundRectObj() override = default;
  void DrawShadow(KcDrawContext* context) override;

 private:
  KcSFFloat m_radius{kDefaultRadiusInches};
};
