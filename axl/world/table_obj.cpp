#include "axl/world/table_obj.h"

#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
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

KcTableRowObj* KcTableObj::AsGridRow(KcGraphicObj* object) const { return dynamic_cast<KcTableRowObj*>(object); }

bool KcTableObj::LayoutTable(bool place, CArray<double, double>* columnWidths, CArray<double, double>* rowHeights,
                             KcDrawContext* context) {
  return LayoutGrid(place, columnWidths, rowHeights, context);
}

void KcTableObj::PerformDraw(KcDrawContext* context) {
  // Printing: the context's own flag, or the canvas printing its pages.
  const bool printing =
      context != nullptr && (context->IsPrinting() || (GetCanvas() != nullptr && GetCanvas()->IsPrinting()));
  const KcPageSetup* pageSetup = printing ? context->GetPageSetupInfo() : nullptr;
  if (pageSetup == nullptr || !pageSetup->GetTableBreak()) {
    KcGridGraphObj::PerformDraw(context);
    return;
  }
  LayoutTable(false, nullptr, nullptr, context);
  KcGraphicCanvas* canvas = GetCanvas();
  KcSBox area;
  if (canvas != nullptr) canvas->Convert(WorldBox(), area);
  SetHitTestArea(area);
  // Split across pages, the border goes round each page's piece.
  KcWBoxPtrArray* pieces = nullptr;
  if (canvas != nullptr && canvas->GetTableBordersMap()->Lookup(this, pieces) && pieces->GetSize() > 0) {
    for (INT_PTR i = 0; i < pieces->GetSize(); ++i) {
      KcSBox piece;
      canvas->Convert(*pieces->GetAt(i), piece);
      DrawTableBorder(context, piece);
    }
  } else {
    DrawTableBorder(context, area);
  }
  DrawContents(context);
}
