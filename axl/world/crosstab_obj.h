// The crosstab: a grid of crosstab rows and cells. Some rows are its own
// children (headers, titles), the others come from its data sets. It
// measures every cell, sizes columns and rows with spacing and padding,
// honours cells spanning rows and columns, stretches the grid to its
// minimum size and hangs it under its anchor by the alignment.
#pragma once

#include "axl/world/grid_graph_obj.h"
#include "platform/afx/arrays.h"

class KiClassInfo;

// The grid positions (row, column) that a cell from an earlier row covers
// because it spans rows; lives during one layout.
class KcVirtualCellVec {
 public:
  void Add(int row, int column);
  // The columns of the row's positions in ascending order (equal ones in
  // the order they were added).
  void GetColumns(int row, CUIntArray& columns) const;
  // How many positions of the row lie at or left of the column.
  int CountAtOrBefore(int row, int column) const;

 private:
  CArray<int, int> m_rows;
  CArray<int, int> m_columns;
};

class KcCrosstabObj : public KcGridGraphObj {
 public:
  explicit KcCrosstabObj(KcGraphicCanvas* canvas);

  KiClassInfo* GetClassInfo() override;
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

  bool LayoutTable(bool place, CArray<double, double>* columnWidths,
                   CArray<double, double>* rowHeights) override;

 protected:
  KcTableRowObj* AsGridRow(KcGraphicObj* object) const override;
  ~KcCrosstabObj() override = default;
};
