// Small helpers that the list layouts, their items' objects and the table
// cells share: the full turn, the reports of a refused property setting,
// and a glyph's hit-test area taken from a world box.
#pragma once

#include <cmath>

#include "gpk/canvas/glyph.h"
#include "gpk/props/field_types.h"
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

}  // namespace korvane::layout
