// The properties that the shadowed shapes (box shapes, polygons, point sets)
// share under dispatch ids of their own: the tool tip, the shadow and its
// colour, visibility and the line and fill groups, which cannot be set as
// values. One class's ids are given as a KcShapeCommonIds; an id a class
// does not have is kNoDispId.
#pragma once

#include <optional>

#include "gpk/objects/graphic_obj.h"
#include "gpk/props/color_field.h"

struct KcShapeCommonIds {
  static constexpr LONG kNoDispId = -1;
  LONG toolTip, shadowed, shadowColor, visible, lineStyle, fillStyle;
};

// Sets the property when the id is one of the shared ones: true when set,
// false (reported as a bad type) when the value does not fit; nothing for
// any other id.
std::optional<bool> SetShapeCommonProperty(KcGraphicObj& shape, KcSFColor& shadowColor,
                                           const KcShapeCommonIds& ids,
                                           KcPropertyContext* context, const CString& identifier,
                                           LONG dispId, KcFieldVariant& value);
// Reads the property when the id is one of the shared ones (the groups as
// the shape's attribute objects); false for any other id.
bool GetShapeCommonProperty(KcGraphicObj& shape, const KcSFColor& shadowColor,
                            const KcShapeCommonIds& ids, LONG dispId, KcFieldVariant& value);
