/*
 * Matches an incoming dispatch id against the ids a shape's class supplies, so one setter and one
 * getter serve classes that number these properties differently. The setter converts the value,
 * then changes the shape or the caller's colour field. An id it does not know comes back as an
 * empty result, which leaves it to the caller; the getter says the same with false.
 */
#include "gpk/objects/shape_common_props.h"

#include "gpk/props/field_variant.h"
#include "gpk/props/property_context.h"

std::optional<bool> SetShapeCommonProperty(KcGraphicObj& shape, KcSFColor& shadowColor,
                                           const KcShapeCommonIds& ids,
                                           KcPropertyContext* context, const CString& identifier,
                                           LONG dispId, KcFieldVariant& value) {
  // Comes before the comparisons because a property the class lacks is also stored as -1, so an
  // incoming -1 would match that slot.
  if (dispId == KcShapeCommonIds::kNoDispId) return std::nullopt;
  auto badType = [&](KeFieldType type) {
    if (context != nullptr)
      context->ReportCannotSetValueBadType(&shape, identifier, dispId, value, type);
    return false;
  };
  if (dispId == ids.toolTip) {
    CString text;
    // The value is converted into a local first, so one that does not fit leaves the shape
    // unchanged.
    if (!value.GetString(text)) return badType(SFString);
    shape.SetToolTipText(text);
    return true;
  }
  if (dispId == ids.shadowed || dispId == ids.visible) {
    bool flag = false;
    if (!value.GetBoolean(flag)) return badType(SFBool);
    if (dispId == ids.shadowed)
      shape.SetShadowed(flag);
    else
      shape.SetVisible(flag, false);
    return true;
  }
  if (dispId == ids.shadowColor) {
    COLORREF color = 0;
    if (!value.GetColor(color)) return badType(SFColor);
    shadowColor.SetValue(color);
    return true;
  }
  // Refused whatever the value holds; the context still gets a report.
  if (dispId == ids.lineStyle || dispId == ids.fillStyle) return badType(CFInterface);
  return std::nullopt;
}

bool GetShapeCommonProperty(KcGraphicObj& shape, const KcSFColor& shadowColor,
                            const KcShapeCommonIds& ids, LONG dispId, KcFieldVariant& value) {
  if (dispId == KcShapeCommonIds::kNoDispId) return false;
  if (dispId == ids.toolTip) {
    value.SetString(shape.GetToolTipText());
  } else if (dispId == ids.shadowed) {
    value.SetBoolean(shape.Shadowed());
  } else if (dispId == ids.shadowColor) {
    value.SetColor(shadowColor.GetValue());
  } else if (dispId == ids.visible) {
    value.SetBoolean(shape.Visible());
  } else if (dispId == ids.lineStyle || dispId == ids.fillStyle) {
    value.SetPropertyTarget(shape.GetPropertyInterface(dispId));
  } else {
    return false;
  }
  return true;
}
