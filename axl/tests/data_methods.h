// Create methods and graphs that place query rows, shared by the data
// pictures and the data benchmark. Rows have the columns "slot" (the bar's
// place on the X axis), "v" (its height), "color" (a COLORREF) and "name".
//
// The bar method makes a vertical value bar per row and sets ten of its
// properties by formulas (three read the row); with an axis locator it
// frames them with SetActiveLocator("X", "Y") so that the locator maps the
// values. The slice method makes a chart point per row and gives it the
// row's value, label and colour.
#pragma once

#include "axl/functions/boolean_functions.h"
#include "axl/functions/number_functions.h"
#include "axl/functions/string_functions.h"
#include "axl/stmts/chart_stmts.h"
#include "axl/stmts/context_stmts.h"
#include "axl/stmts/create_method.h"
#include "axl/stmts/creation_stmts.h"
#include "axl/stmts/property_stmts.h"
#include "axl/world/graph_obj.h"
#include "gpk/axes/axis_locator.h"
#include "gpk/axes/axis_scale.h"
#include "gpk/links/data_bar_obj.h"
#include "gpk/objects/brush_obj.h"
#include "gpk/objects/pen_obj.h"

namespace axl_test {

inline KcPropertyPath* PropertyPath(LONG group, LONG dispId) {
  if (group == 0) return new KcPropertyPath(dispId);
  auto* head = new KcPropertyPath(group);
  head->Append(new KcPropertyPath(dispId));
  return head;
}

inline KcStmtSetNumericProperty* SetNumber(const char* object, LONG group, LONG dispId, KcNftn* formula) {
  return new KcStmtSetNumericProperty(object, PropertyPath(group, dispId), kAnyFieldType, formula);
}

// "Bar": a vertical value bar from the row, ten property statements.
inline KcCGMethod* BarMethod(bool throughAxisLocator) {
  auto* statements = new KcAxlStmtDLP;
  if (throughAxisLocator) {
    auto* axes = new KcStringDLP;
    axes->AddTail(new CString("X"));
    axes->AddTail(new CString("Y"));
    statements->AddTail(new KcStmtSetActiveLocator(axes));
  }
  statements->AddTail(new KcStmtCreateGraphic("Bar", VertValueBarObj));
  statements->AddTail(new KcStmtBeginProperties("Bar"));
  statements->AddTail(SetNumber("Bar", 0, KcDataBarObj::SlotDispId, new KcNftnLookup("slot")));
  statements->AddTail(SetNumber("Bar", 0, KcDataBarObj::SlotWidthDispId, new KcNftnConstant(0.6)));
  statements->AddTail(SetNumber("Bar", 0, KcDataBarObj::RefValueDispId, new KcNftnConstant(0)));
  statements->AddTail(SetNumber("Bar", 0, KcDataBarObj::BarValueDispId, new KcNftnLookup("v")));
  statements->AddTail(SetNumber("Bar", KcBoxShapeObj::FillStyleDispId, KcBrushObj::FillTypeDispId, new KcNftnConstant(1)));
  statements->AddTail(
      SetNumber("Bar", KcBoxShapeObj::FillStyleDispId, KcBrushObj::ForegroundColorDispId, new KcNftnLookup("color")));
  statements->AddTail(SetNumber("Bar", KcBoxShapeObj::FillStyleDispId, KcBrushObj::BackgroundColorDispId,
                                new KcNftnConstant(double(RGB(255, 255, 255)))));
  statements->AddTail(SetNumber("Bar", KcBoxShapeObj::LineStyleDispId, KcPenObj::LineColorDispId,
                                new KcNftnConstant(double(RGB(40, 40, 40)))));
  statements->AddTail(SetNumber("Bar", KcBoxShapeObj::LineStyleDispId, KcPenObj::LineWidthDispId, new KcNftnConstant(1)));
  statements->AddTail(new KcStmtSetBooleanProperty("Bar", new KcPropertyPath(KcDataBarObj::BarVisibleDispId),
                                                   kAnyFieldType, new KcBftnConstant(true)));
  statements->AddTail(new KcStmtEndProperties("Bar"));
  if (throughAxisLocator) statements->AddTail(new KcStmtEndActiveLocator);
  return new KcSimpleCGM("bars", statements, "Bar");
}

// A rectangle graph with one Cartesian axis locator "XY": X from 0 to
// `slots`, Y from 0 to `top`, over a plot area `width` by `height` inches
// around the origin.
inline KcGraphObj* AxisGraph(KcGraphicCanvas* canvas, double slots, double top, double width, double height) {
  auto* locator = new KcCartesianAxisLocator("X", "Y");
  auto* x = new KcLinearScale(0, slots);
  auto* y = new KcLinearScale(0, top);
  locator->SetXScale(x, 0.0, 1.0);
  locator->SetYScale(y, 0.0, 1.0);
  x->Release();
  y->Release();
  locator->SetXScaleLength(width);
  locator->SetYScaleLength(height);
  KcLocatorDLP locators;
  locators.AddTail(locator);
  locator->Release();
  return new KcRectGraphObj(canvas, new KcGraphicObjDLP, nullptr, nullptr, &locators);
}

inline KcCGMethod* MethodOf(KcAxlStmt* statement, const char* returned) {
  auto* statements = new KcAxlStmtDLP;
  statements->AddTail(statement);
  return new KcSimpleCGM("m", statements, returned);
}

// "Slice": a chart point with the row's value, label and fill colour (the
// ids of a two-dimensional pie's points).
inline KcCGMethod* SliceMethod() {
  constexpr LONG kValue = 1, kLabel = 2, kFill = 6, kLine = 7;
  auto* statements = new KcAxlStmtDLP;
  statements->AddTail(new KcStmtCreateChartDataPoint("Slice"));
  statements->AddTail(new KcStmtBeginProperties("Slice"));
  statements->AddTail(SetNumber("Slice", 0, kValue, new KcNftnLookup("v")));
  statements->AddTail(
      new KcStmtSetStringProperty("Slice", new KcPropertyPath(kLabel), kAnyFieldType, new KcSftnLookup("name")));
  statements->AddTail(SetNumber("Slice", kFill, KcBrushObj::FillTypeDispId, new KcNftnConstant(1)));
  statements->AddTail(SetNumber("Slice", kFill, KcBrushObj::ForegroundColorDispId, new KcNftnLookup("color")));
  statements->AddTail(SetNumber("Slice", kLine, KcPenObj::LineColorDispId, new KcNftnConstant(double(RGB(40, 40, 40)))));
  statements->AddTail(new KcStmtEndProperties("Slice"));
  return new KcSimpleCGM("slices", statements, "Slice");
}

}  // namespace axl_test
