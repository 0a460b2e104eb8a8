// Small helpers that the list layouts, their items' objects and the table
// cells share: the full turn, the reports of a refused property setting,
// and a glyph's hit-test area taken from a world box.
#pragma once

#include <cmath>

#include "gpk/axes/item.h"
#include "gpk/canvas/glyph.h"
#include "gpk/canvas/transforms.h"
#include "gpk/props/field_types.h"
#include "gpk/objects/graphic_obj.h"
#include "gpk/props/property_context.h"

namespace korvane::layout {

// 2π, computed once as 8 × arctan(1).
inline double TwoPi() {
  static const double value = 8.0 * std::atan(1.0);
  return value;
}

// Reports a value of the wrong type for the property (through a context,
// when there is one); false, the answer of the refused setting.
inline bool BadType(KcPropertyTarget* target, KcPropertyContext* context,
                    const CString& identifier, LONG dispId, const KcFieldVariant& value,
                    KeFieldType type) {
  if (context != nullptr) context->ReportCannotSetValueBadType(target, identifier, dispId, value, type);
  return false;
}

// Reports a dispatch id the class does not publish; false.
inline bool UnknownProperty(KcPropertyContext* context, const CString& identifier, LONG dispId) {
  if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
  return false;
}

// The glyph's hit-test area becomes the world box on its canvas's screen.
inline void SetHitArea(KcGlyph* glyph, const KcWBox& box) {
  if (glyph->GetCanvas() == nullptr) return;
  KcSBox area;
  glyph->GetCanvas()->Convert(box, area);
  glyph->SetHitTestArea(area);
}

// The elevation of an item drawn at x scale `scale` seen from the view
// elevation: the view elevation over the scale, or the view elevation when
// either is 0.
inline double ScaledItemElevation(double scale, double elevation) {
  if (scale == 0.0 || elevation == 0.0) return elevation;
  return 100.0 / (scale * (100.0 / elevation));
}

// Sets the item's scale-and-translate transform to (x, y) inches and moves
// its object by the world displacement between the old and the new place.
inline void MoveItemTransform(KcItem* item, KcSTTransform* transform,
                              KcPropertyContext* context, double x, double y) {
  KcWPoint before(transform->GetXTranslation(), transform->GetYTranslation());
  transform->SetXTranslation(x);
  transform->SetYTranslation(y);
  KcGraphicObj* object = item->GetItemObj();
  if (object == nullptr || context == nullptr) return;
  KcWPoint after(x, y);
  context->TransformToWorld(object->GetCanvas(), &before, &before, false);
  context->TransformToWorld(object->GetCanvas(), &after, &after, false);
  after -= before;
  object->Move(&after);
}

}  // namespace korvane::layout
