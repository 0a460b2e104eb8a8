/*
 * Supplies what is particular to a table on top of KcGridGraphObj, which does the layout and
 * drawing. Both LayoutTable overloads end in LayoutGrid, and PerformDraw may run a layout before
 * it hands over to the grid's drawing.
 */
#include "axl/world/table_obj.h"

#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/page_setup.h"
#include "gpk/links/table_cell_obj.h"
#include "gpk/props/class_info.h"

KcTableObj::KcTableObj(KcGraphicCanvas* canvas) : KcGridGraphObj(canvas) {}

KcTableObj::KcTableObj(const KcTableObj& other) : KcGridGraphObj(other.GetCanvas()) { CopyGridSettings(other); }

KcTableObj& KcTableObj::operator=(const KcTableObj& other) {
  if (this != &other) CopyGridSettings(other);
  return *this;
}

KiClassInfo* KcTableObj::GetClassInfo() { return GetClassInfoStatic(); }
KiClassInfo* KcTableObj::GetClassInfoStatic() { return TClassInfoCache<KcTableObj>::Instance(); }

bool KcTableObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  return true;
}

void KcTableObj::GetPropertySet(KcPropertyInfoDLP* list) { LoadGridPropertySet(new KcTableObj(nullptr), list); }

// The cast gives null for an object that is not a table row, which is how a caller can tell the
// two kinds apart.
KcTableRowObj* KcTableObj::AsGridRow(KcGraphicObj* object) const { return dynamic_cast<KcTableRowObj*>(object); }

bool KcTableObj::LayoutTable(bool place, CArray<double, double>* columnWidths, CArray<double, double>* rowHeights,
                             KcDrawContext* context) {
  return LayoutGrid(place, columnWidths, rowHeights, context);
}

void KcTableObj::PerformDraw(KcDrawContext* context) {
  if (context != nullptr && context->IsPrinting()) {
    const KcPageSetup* pageSetup = context->GetPageSetupInfo();
    // This layout must come before the grid draws, since the drawing uses its result. Drawing to
    // the screen skips it.
    if (pageSetup != nullptr && pageSetup->GetTableBreak()) LayoutTable(false, nullptr, nullptr, context);
  }
  KcGridGraphObj::PerformDraw(context);
}
