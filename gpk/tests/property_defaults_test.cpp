// Every class of the graphics library that publishes a property table: a
// fresh object on a canvas whose world unit is not the inch reads back each
// default its table publishes (groups through their sub-objects), and every
// published name leads to its number and back to the same name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "gpk/axes/axes_labels_obj.h"
#include "gpk/axes/cluster_locator.h"
#include "gpk/axes/geometric_locators.h"
#include "gpk/axes/inheritance_locator.h"
#include "gpk/axes/org_locator.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/links/connection_point_obj.h"
#include "gpk/links/data_bar_obj.h"
#include "gpk/links/info_obj.h"
#include "gpk/links/interval_obj.h"
#include "gpk/links/pie_slice_locator.h"
#include "gpk/links/pie_slice_obj.h"
#include "gpk/links/right_angle_link_obj.h"
#include "gpk/links/spline_link_obj.h"
#include "gpk/links/table_cell_obj.h"
#include "gpk/links/table_locator.h"
#include "gpk/objects/arrowhead_obj.h"
#include "gpk/objects/bounded_text_obj.h"
#include "gpk/objects/brush_obj.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/objects/ellipse_obj.h"
#include "gpk/objects/font_obj.h"
#include "gpk/objects/line_obj.h"
#include "gpk/objects/marker_obj.h"
#include "gpk/objects/multi_poly_obj.h"
#include "gpk/objects/panel_obj.h"
#include "gpk/objects/pen_obj.h"
#include "gpk/objects/picture_obj.h"
#include "gpk/objects/polygon_obj.h"
#include "gpk/objects/rectangle_obj.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/int_field.h"
#include "gpk/props/property_info.h"

namespace KORVANE_FILE_NAMESPACE {

// A fresh object of one class and how it goes.
struct Made {
  // The object that release ends; it must not be used once release has run.
  KcPropertyTarget* target;
  std::function<void()> release;
};

// For objects with a reference count: Release gives back the one reference that came with new. The
// lambda keeps the typed pointer, since target is only the base class.
template <class T>
Made Counted(T* object) {
  return {object, [object] { object->Release(); }};
}

// For objects that a single owner deletes. The delete goes through T, the class the object was
// created as, so it does not depend on the destructor of the base class.
template <class T>
Made Owned(T* object) {
  return {object, [object] { delete object; }};
}

// One class under test. Its class information is available without an object, so the name test
// never calls make, while the default test calls it once per row. The name opens the path shown in
// failure messages, and CheckDefaults also picks out its one exception by that path, so a changed
// name has to be changed there too.
struct ClassRow {
  const char* name;
  KiClassInfo* info;
  std::function<Made(KcGraphicCanvas*)> make;
};

// A link needs two ends; they go with it.
template <class Link>
Made MakeLink(KcGraphicCanvas* canvas) {
  auto* from = new KcRectangleObj(canvas);
  auto* to = new KcRectangleObj(canvas);
  auto* link = new Link(from, to);
  // Captures the three pointers by value, because the locals are gone when release runs. The link
  // goes before its two ends, so the rectangles it was made with still exist while it is being
  // destroyed.
  return {link, [=] {
            link->Release();
            from->Release();
            to->Release();
          }};
}

// The list is built anew on each call, and no graphic object is created until a row's make runs. A
// new row must pick the helper that fits the class: Owned deletes the object, Counted releases it,
// and links go through MakeLink for their ends. Rows whose lambda leaves its parameter unnamed
// belong to classes built without a canvas.
std::vector<ClassRow> Classes() {
  return {
      {"KcFontObj", KcFontObj::GetClassInfoStatic(), [](auto*) { return Owned(new KcFontObj); }},
      {"KcTextFontObj", KcTextFontObj::GetClassInfoStatic(),
       [](auto*) { return Owned(new KcTextFontObj); }},
      {"KcBrushObj", KcBrushObj::GetClassInfoStatic(), [](auto*) { return Owned(new KcBrushObj); }},
      {"KcPenObj", KcPenObj::GetClassInfoStatic(), [](auto*) { return Owned(new KcPenObj); }},
      {"KcCompositeObj", KcCompositeObj::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcCompositeObj(c, nullptr)); }},
      {"KcStdPanelObj", KcStdPanelObj::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcStdPanelObj(c)); }},
      {"KcRectangleObj", KcRectangleObj::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcRectangleObj(c)); }},
      {"KcRoundRectObj", KcRoundRectObj::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcRoundRectObj(c)); }},
      {"KcEllipseObj", KcEllipseObj::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcEllipseObj(c)); }},
      {"KcPolygonObj", KcPolygonObj::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcPolygonObj(c)); }},
      {"KcPolylineObj", KcPolylineObj::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcPolylineObj(c)); }},
      {"KcMultiPolygonObj", KcMultiPolygonObj::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcMultiPolygonObj(c)); }},
      {"KcMultiPolylineObj", KcMultiPolylineObj::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcMultiPolylineObj(c)); }},
      {"KcMarkerObj", KcMarkerObj::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcMarkerObj(c)); }},
      {"KcBoundedTextObj", KcBoundedTextObj::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcBoundedTextObj(c)); }},
      {"KcPictureObj", KcPictureObj::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcPictureObj(c)); }},
      {"KcArrowheadObj", KcArrowheadObj::GetClassInfoStatic(),
       [](auto* c) { return Owned(new KcArrowheadObj(c)); }},
      {"KcLineObj", KcLineObj::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcLineObj(c)); }},
      {"KcRightAngleLinkObj", KcRightAngleLinkObj::GetClassInfoStatic(),
       MakeLink<KcRightAngleLinkObj>},
      {"KcSplineLinkObj", KcSplineLinkObj::GetClassInfoStatic(), MakeLink<KcSplineLinkObj>},
      {"KcSimpleConnPtObj", KcSimpleConnPtObj::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcSimpleConnPtObj(c)); }},
      {"KcStraightCPObj", KcStraightCPObj::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcStraightCPObj(c)); }},
      {"KcRightAngleCPObj", KcRightAngleCPObj::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcRightAngleCPObj(c)); }},
      {"KcSplineCPObj", KcSplineCPObj::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcSplineCPObj(c)); }},
      {"KcVertValueBarObj", KcVertValueBarObj::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcVertValueBarObj(c)); }},
      {"KcHorzLabelBarObj", KcHorzLabelBarObj::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcHorzLabelBarObj(c)); }},
      {"KcVertEventBandObj", KcVertEventBandObj::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcVertEventBandObj(c)); }},
      {"KcHorzEventBandObj", KcHorzEventBandObj::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcHorzEventBandObj(c)); }},
      {"KcStockBarObj", KcStockBarObj::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcStockBarObj(c)); }},
      {"KcCandleBarObj", KcCandleBarObj::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcCandleBarObj(c)); }},
      {"KcAxesLabelsObj", KcAxesLabelsObj::GetClassInfoStatic(),
       [](auto*) { return Owned(new KcAxesLabelsObj); }},
      {"KcHorizonLocator", KcHorizonLocator::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcHorizonLocator(c)); }},
      {"KcOrgLocator", KcOrgLocator::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcOrgLocator(c)); }},
      {"KcInheritanceLocator", KcInheritanceLocator::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcInheritanceLocator(c)); }},
      {"KcClusterLocator", KcClusterLocator::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcClusterLocator(c)); }},
      {"KcMatrixLocator", KcMatrixLocator::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcMatrixLocator(c)); }},
      {"KcSpiralLocator", KcSpiralLocator::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcSpiralLocator(c)); }},
      {"KcPieSliceObj", KcPieSliceObj::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcPieSliceObj(c)); }},
      {"KcPieSliceInfoObj", KcPieSliceInfoObj::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcPieSliceInfoObj(c)); }},
      {"KcPieSliceLocator", KcPieSliceLocator::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcPieSliceLocator(c)); }},
      {"KcTableCellObj", KcTableCellObj::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcTableCellObj(c)); }},
      {"KcCrosstabCellObj", KcCrosstabCellObj::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcCrosstabCellObj(c)); }},
      {"KcTableRowObj", KcTableRowObj::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcTableRowObj(c)); }},
      {"KcCrosstabRowObj", KcCrosstabRowObj::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcCrosstabRowObj(c)); }},
      {"KcTableLocator", KcTableLocator::GetClassInfoStatic(),
       [](auto* c) { return Counted(new KcTableLocator(c)); }},
  };
}

// Serves failure messages alone, so a missing field or one that gives no text becomes a
// placeholder instead of another failure.
std::string Text(const KcField* field) {
  CString text;
  if (field == nullptr || !field->GetValue(text)) return "(none)";
  return std::string(text);
}

// Each description of the list against the target's value; groups through
// the target's sub-object of their id.
void CheckDefaults(const std::string& where, KcPropertyTarget* target, const KcPropertyInfoDLP& list,
                   double canvasPipePoints) {
  // GetNext advances the position before the body runs, so the continue statements below cannot
  // repeat an entry. A fatal check returns from this call only: after a failure inside a group,
  // the caller goes on with the entry that follows the group.
  for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
    const KcPropertyInfo* info = list.GetNext(position);
    const std::string name = where + "." + std::string(info->GetName());
    // A group has no value of its own to compare. Its members must be read from the sub-object,
    // not from the outer target, which is why the recursion passes group on as the new target.
    if (info->GetFieldType() == CFInterface) {
      KcPropertyTarget* group = target->GetPropertyInterface(info->GetDispId());
      ASSERT_NE(group, nullptr) << name;
      if (info->GetChildren() != nullptr)
        CheckDefaults(name, group, *info->GetChildren(), canvasPipePoints);
      continue;
    }
    const KcField* published = info->GetDefaultValue();
    // Without a published default there is nothing the object has to match.
    if (published == nullptr) continue;
    KcFieldVariant value;
    ASSERT_TRUE(target->GetProperty(info->GetDispId(), value)) << name;
    KcFieldVariant expected;
    // When the variant refuses the field, a field derived from KcSFInt can still be compared by
    // its number; other kinds fail the test rather than being skipped.
    if (!expected.SetField(published)) {
      // An enumeration of named values: the number it holds.
      const auto* numbered = dynamic_cast<const KcSFInt*>(published);
      ASSERT_NE(numbered, nullptr) << name << ": a default the variant cannot hold";
      expected.SetInt(numbered->GetValue());
    }
    // Numbers within rounding (inches go to world units and back); other
    // values as texts of the type the object answers in (an enumeration
    // answers its number).
    double number = 0;
    double expectedNumber = 0;
    // The type the object answers in decides how the two are compared, not the published type.
    if (value.GetType() == SFFloat || value.GetType() == SFPercentage) {
      ASSERT_TRUE(value.GetFloat(number)) << name;
      ASSERT_TRUE(expected.GetFloat(expectedNumber)) << name;
      // The one default in device units: a right-angle link's pen is 6 device
      // units wide on its canvas (6 points without one, as published).
      if (name == "KcRightAngleLinkObj.LineStyle.Width") expectedNumber = canvasPipePoints;
      // The tolerance is relative for large numbers and absolute for small ones: 1e-9 for an
      // expected 0.5, but 2e-7 for an expected 200. The maximum with 1 keeps it from shrinking to
      // zero when the default is 0.
      EXPECT_NEAR(number, expectedNumber, 1e-9 * std::max(1.0, std::fabs(expectedNumber))) << name;
      continue;
    }
    CString readText;
    CString expectedText;
    const KeFieldType readType = value.GetType();
    // Converts the published value in place to the type that was read, so that both texts are
    // written by the same rules. Otherwise equal values of different types might still differ as
    // texts.
    ASSERT_TRUE(expected.ConvertTo(readType)) << name << ": published " << Text(published)
                                              << " in read type " << readType;
    value.GetString(readText);
    expected.GetString(expectedText);
    EXPECT_EQ(readText, expectedText) << name << " (type " << readType << ")";
  }
}

TEST(PropertyDefaults, AFreshObjectReadsBackEveryPublishedDefault) {
  KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
  double world = 0;
  canvas->InchesToWorldDim(1, &world, false);
  // If a world unit were one inch, a length returned in world units by mistake would equal its
  // default in inches, and the test could not tell.
  ASSERT_NE(world, 1) << "the canvas's world unit must not be the inch";
  for (const ClassRow& row : Classes()) {
    KcPropertyInfoDLP list;
    row.info->GetPropertySet(&list);
    // An empty list would let the class pass without a single comparison.
    ASSERT_FALSE(list.IsEmpty()) << row.name;
    const Made made = row.make(canvas);
    // The width of the link's pen is worked out here because it depends on the canvas's
    // resolution: at 96 device units to the inch, 6 of them would be 6 * 72 / 96 = 4.5 points, not
    // the published 6.
    CheckDefaults(row.name, made.target, list, canvas->DPtoPoints(KcRightAngleLinkObj::kMinPipeWidth));
    // Runs even after a fatal failure in CheckDefaults, which ends only that function, so the
    // object is still given back and the next class still gets its turn.
    made.release();
  }
  canvas->Release();
}

// Covers the top level of each list; members of groups are not looked up. No object or canvas is
// needed, because names and numbers come from the class information.
TEST(PropertyDefaults, EveryPublishedNameRoundTripsThroughItsNumber) {
  for (const ClassRow& row : Classes()) {
    KcPropertyInfoDLP list;
    row.info->GetPropertySet(&list);
    for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
      const KcPropertyInfo* info = list.GetNext(position);
      // Starts at -1 so that a lookup that succeeds without writing a number shows up in the
      // comparison below.
      LONG dispId = -1;
      ASSERT_TRUE(row.info->GetPropertyDispId(info->GetName(), &dispId)) << row.name;
      EXPECT_EQ(dispId, info->GetDispId()) << row.name << "." << info->GetName();
      CString name;
      // Uses the number found by the lookup, so the name makes the full round. Two names sharing
      // one number would fail here, since the number can lead back to only one of them.
      ASSERT_TRUE(row.info->GetPropertyName(dispId, name)) << row.name;
      EXPECT_EQ(name, info->GetName()) << row.name;
    }
  }
}

}  // namespace
