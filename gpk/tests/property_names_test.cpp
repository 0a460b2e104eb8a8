// The one table of property names: within every class that publishes a
// property table, no two properties (groups included) share a name in any
// letter case, and every name has its text in the shared resources.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gpk/axes/cluster_locator.h"
#include "gpk/axes/geometric_locators.h"
#include "gpk/axes/inheritance_locator.h"
#include "gpk/axes/org_locator.h"
#include "gpk/links/connection_point_obj.h"
#include "gpk/links/info_obj.h"
#include "gpk/links/pie_slice_locator.h"
#include "gpk/links/pie_slice_obj.h"
#include "gpk/links/table_cell_obj.h"
#include "gpk/links/table_locator.h"
#include "gpk/links/right_angle_link_obj.h"
#include "gpk/links/spline_link_obj.h"
#include "gpk/objects/arrowhead_obj.h"
#include "gpk/axes/axes_labels_obj.h"
#include "gpk/links/data_bar_obj.h"
#include "gpk/links/interval_obj.h"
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
#include "gpk/props/property_info.h"

namespace KORVANE_FILE_NAMESPACE {

// The loop gathers each class's published names into a set keyed by their upper-case form, and a
// name that is already there fails the test. Lookup by name ignores letter case, so two such names
// in one class could not be told apart. The checks are EXPECTs, so one bad class does not hide
// problems in the classes after it.
TEST(PropertyNames, NoClassHasTwoNamesAlikeInAnyLetterCase) {
  const struct {
    // Used only to name the class in failure messages.
    const char* name;
    // Comes from GetClassInfoStatic, and the test does not release it.
    KiClassInfo* info;
  } classes[] = {
      {"KcFontObj", KcFontObj::GetClassInfoStatic()},
      {"KcTextFontObj", KcTextFontObj::GetClassInfoStatic()},
      {"KcBrushObj", KcBrushObj::GetClassInfoStatic()},
      {"KcPenObj", KcPenObj::GetClassInfoStatic()},
      {"KcCompositeObj", KcCompositeObj::GetClassInfoStatic()},
      {"KcStdPanelObj", KcStdPanelObj::GetClassInfoStatic()},
      {"KcRectangleObj", KcRectangleObj::GetClassInfoStatic()},
      {"KcRoundRectObj", KcRoundRectObj::GetClassInfoStatic()},
      {"KcEllipseObj", KcEllipseObj::GetClassInfoStatic()},
      {"KcPolygonObj", KcPolygonObj::GetClassInfoStatic()},
      {"KcPolylineObj", KcPolylineObj::GetClassInfoStatic()},
      {"KcMultiPolygonObj", KcMultiPolygonObj::GetClassInfoStatic()},
      {"KcMultiPolylineObj", KcMultiPolylineObj::GetClassInfoStatic()},
      {"KcMarkerObj", KcMarkerObj::GetClassInfoStatic()},
      {"KcBoundedTextObj", KcBoundedTextObj::GetClassInfoStatic()},
      {"KcPictureObj", KcPictureObj::GetClassInfoStatic()},
      {"KcArrowheadObj", KcArrowheadObj::GetClassInfoStatic()},
      {"KcLineObj", KcLineObj::GetClassInfoStatic()},
      {"KcRightAngleLinkObj", KcRightAngleLinkObj::GetClassInfoStatic()},
      {"KcSplineLinkObj", KcSplineLinkObj::GetClassInfoStatic()},
      {"KcSimpleConnPtObj", KcSimpleConnPtObj::GetClassInfoStatic()},
      {"KcStraightCPObj", KcStraightCPObj::GetClassInfoStatic()},
      {"KcRightAngleCPObj", KcRightAngleCPObj::GetClassInfoStatic()},
      {"KcSplineCPObj", KcSplineCPObj::GetClassInfoStatic()},
      {"KcVertValueBarObj", KcVertValueBarObj::GetClassInfoStatic()},
      {"KcHorzLabelBarObj", KcHorzLabelBarObj::GetClassInfoStatic()},
      {"KcVertEventBandObj", KcVertEventBandObj::GetClassInfoStatic()},
      {"KcHorzEventBandObj", KcHorzEventBandObj::GetClassInfoStatic()},
      {"KcStockBarObj", KcStockBarObj::GetClassInfoStatic()},
      {"KcCandleBarObj", KcCandleBarObj::GetClassInfoStatic()},
      {"KcAxesLabelsObj", KcAxesLabelsObj::GetClassInfoStatic()},
      {"KcHorizonLocator", KcHorizonLocator::GetClassInfoStatic()},
      {"KcOrgLocator", KcOrgLocator::GetClassInfoStatic()},
      {"KcInheritanceLocator", KcInheritanceLocator::GetClassInfoStatic()},
      {"KcClusterLocator", KcClusterLocator::GetClassInfoStatic()},
      {"KcMatrixLocator", KcMatrixLocator::GetClassInfoStatic()},
      {"KcSpiralLocator", KcSpiralLocator::GetClassInfoStatic()},
      {"KcPieSliceObj", KcPieSliceObj::GetClassInfoStatic()},
      {"KcPieSliceInfoObj", KcPieSliceInfoObj::GetClassInfoStatic()},
      {"KcPieSliceLocator", KcPieSliceLocator::GetClassInfoStatic()},
      {"KcTableCellObj", KcTableCellObj::GetClassInfoStatic()},
      {"KcCrosstabCellObj", KcCrosstabCellObj::GetClassInfoStatic()},
      {"KcTableRowObj", KcTableRowObj::GetClassInfoStatic()},
      {"KcCrosstabRowObj", KcCrosstabRowObj::GetClassInfoStatic()},
      {"KcTableLocator", KcTableLocator::GetClassInfoStatic()},
  };
  // The list and the set are new for each class, so the same name in two different classes, such
  // as a width in both, is not a clash.
  for (const auto& c : classes) {
    KcPropertyInfoDLP list;
    c.info->GetPropertySet(&list);
    // The list starts empty, so a class that publishes nothing is caught here. Without this check
    // the loop below would have no names to test and the class would pass.
    EXPECT_FALSE(list.IsEmpty()) << c.name;
    std::set<std::string> seen;
    // GetNext returns the current entry and moves the position on, which is why the loop header
    // has no step. The position becomes null after the last entry.
    for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
      // The name is held in a local string, so changing its case below leaves the property
      // description as it was.
      CString name = list.GetNext(position)->GetName();
      // A name whose text cannot be found would show up as an empty string.
      EXPECT_FALSE(name.IsEmpty()) << c.name;
      // Folding the case first makes "LineStyle" and "LINESTYLE" the same key.
      name.MakeUpper();
      // The second member of insert's result is false when the key was already in the set. Only
      // the entries of the list itself are compared: a group counts by its own name and its
      // children are not visited, so a member may share a name with a property outside its group.
      EXPECT_TRUE(seen.insert(std::string(name)).second) << c.name << " has two " << name;
    }
  }
}

}  // namespace
