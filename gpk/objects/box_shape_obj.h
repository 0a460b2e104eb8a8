// The common part of the box shapes (rectangle, rounded rectangle, ellipse):
// a location (the centre), a width and a height in inches in the property
// context's coordinates, a shadow colour, and the inner box in world units
// that they become at the end of a property batch. The bounding box is the
// inner box, extended right and down by the shadow when the shape is
// shadowed; the reference point is its centre.
//
// Properties shared by every box shape: 1 location, 2 width, 3 height,
// 12 shadowed, 13 shadow colour, 14 visible, the tool-tip id (15 unless a
// subclass moves it), 20 the line group "LineStyle", 21 the fill group
// "FillStyle". The fill and line flags are the attribute objects' own.
#pragma once

#include <span>

#include "gpk/objects/graphic_obj.h"
#include "gpk/objects/shape_common_props.h"
#include "gpk/props/color_field.h"
#include "gpk/props/float_field.h"
#include "gpk/props/point_field.h"

class KcDimension;

class KcBoxShapeObj : public KcGraphicObj {
 public:
  enum : LONG {
    LocationDispId = 1,
    WidthDispId = 2,
    HeightDispId = 3,
    ShadowedDispId = 12,
    ShadowColorDispId = 13,
    VisibleDispId = 14,
    ToolTipDispId = 15,
    LineStyleDispId = 20,
    FillStyleDispId = 21,
  };
  // The distance of a shadow from its shape, in inches.
  static constexpr double kShadowInches = 0.041666666666666664;

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  // Completes the pen and fill, then places the shape when it has a location.
  void OnPropertiesComplete(KcPropertyContext* context) override;
  // The placement of OnPropertiesComplete alone: the pen and the fill do
  // not depend on the transforms. A subclass whose batch's end does more
  // answers for itself.
  bool FollowTransforms(KcPropertyContext* context) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;
  // The fill object's filled flag.
  void SetFilled(bool filled) override { m_brush.SetFilled(filled); }
  bool Filled() const override { return m_brush.Filled(); }
  // The inner box, the bounding box and the reference point; not the location.
  void Move(const KcWPoint* offset) override;

  // Stored in inches; the world geometry follows at the next batch's end.
  bool SetLocation(const KcWPoint* location);
  bool SetWidth(const KcDimension& width);
  bool SetHeight(const KcDimension& height);
  // Null while the location is unset.
  const KcWPoint* GetLocation() const { return m_locationSet ? m_location.GetValue() : nullptr; }
  double GetWidth() const { return m_width.GetValue(); }
  double GetHeight() const { return m_height.GetValue(); }
  COLORREF GetShadowColor() const { return m_shadowColor.GetValue(); }
  void SetShadowColor(COLORREF color) { m_shadowColor.SetValue(color); }
  const KcWBox& GetInnerBox() const { return m_innerBox; }
  // World vector to the shadow as (right, up) lengths.
  const KcWPoint& GetShadowOffset() const { return m_shadowOffset; }

 protected:
  // Filled with the fill's defaults; a solid black outline of width 0.
  // With keepShadowOffset, the shadow offset is measured at every placement
  // (the rectangle's rule), otherwise only for a shadowed shape.
  KcBoxShapeObj(KcGraphicCanvas* canvas, bool keepShadowOffset);
  ~KcBoxShapeObj() override = default;

  LONG m_toolTipDispId = ToolTipDispId;
  KcShapeCommonIds CommonIds() const;
  // The inner box becomes the box; the bounding box and reference point
  // follow from it and the shadow offset.
  void PlaceInnerBox(const KcWBox& box);
  // Maps the location's box (and the shadow's offset) through the
  // context's transforms into world units and places the inner box there;
  // nothing without a location or when a mapping fails.
  void PlaceOnTransforms(KcPropertyContext* context);
  // The inner box moved by the shadow, as a device box; false without a canvas.
  bool GetShadowSBox(KcSBox& box) const;
  // The canvas's pen of the line type and width and its brush of the fill
  // type, both in the shadow colour; the caller releases them.
  KcCanvasPen* GetShadowPen() const;
  KcCanvasBrush* GetShadowBrush() const;
  // The rows of the rectangle's and the ellipse's tables (the rounded
  // rectangle has its own).
  static std::span<const tagPROPINITDATA> GetBoxShapeRows();
  // The rows with the values of the new shape as defaults (location, width,
  // height, the radius when given, shadowed, shadow colour, tool tip,
  // visible), then the fill and line groups. Releases the shape.
  static void LoadBoxShapeProperties(std::span<const tagPROPINITDATA> rows, KcBoxShapeObj* shape,
                                     KcSFFloat* radius, KcPropertyInfoDLP* list);

  KcSFVec2 m_location;
  bool m_locationSet = false;
  KcSFFloat m_width;
  KcSFFloat m_height;
  KcSFColor m_shadowColor{RGB(127, 127, 127)};
  KcWBox m_innerBox;
  KcWPoint m_shadowOffset{3.0, 3.0};

 private:
  bool m_keepShadowOffset;
};
