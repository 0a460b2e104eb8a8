// The table: a graph that arranges rows in a grid. Its rows are table rows
// holding table cells, or any other graphic object, which then fills a whole
// row; some are children the scene's design put into the table, the others
// come from its data sets (a hidden child named "__DATA__<data set>" puts
// that data set's rows where it stands). It lays itself out whenever a
// property block completes and whenever a data set has placed rows.
#pragma once

#include "axl/world/grid_graph_obj.h"

class KiClassInfo;

class KcTableObj : public KcGridGraphObj {
 public:
  explicit KcTableObj(KcGraphicCanvas* canvas);
  // A table on the same canvas with every setting of the other (see
  // CopyGridSettings), without its rows and data sets; the copy has its
  // own reference count.
  KcTableObj(const KcTableObj& other);
  KcTableObj& operator=(const KcTableObj& other);

  KiClassInfo* GetClassInfo() override;
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

  bool LayoutTable(bool place, CArray<double, double>* columnWidths, CArray<double, double>* rowHeights) override {
    return LayoutTable(place, columnWidths, rowHeights, nullptr);
  }
  // With a draw context the rows are placed for it: on a printer the grid
  // stays where the table's box is.
  bool LayoutTable(bool place, CArray<double, double>* columnWidths, CArray<double, double>* rowHeights,
                   KcDrawContext* context);
  // A printer whose page setup breaks tables lays the table out for the
  // pages first; then the grid's drawing.
  void PerformDraw(KcDrawContext* context) override;

 protected:
  ~KcTableObj() override = default;
  KcTableRowObj* AsGridRow(KcGraphicObj* object) const override;
};
