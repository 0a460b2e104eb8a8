/*
 * Supplies what is specific to a crosstab, while the grid layout itself comes from the inherited
 * LayoutGrid, with AsGridRow deciding which objects count as rows. Positions covered by
 * row-spanning cells sit in two parallel arrays, where index i in both describes one position, so
 * each query scans the whole list.
 */
#include "axl/world/crosstab_obj.h"

#include <algorithm>
#include <vector>

#include "gpk/axes/layout_support.h"
#include "gpk/links/table_cell_obj.h"
#include "gpk/props/class_info.h"

// ------------------------------------------------------------ virtual cells

void KcVirtualCellVec::Add(int row, int column) {
  m_rows.Add(row);
  m_columns.Add(column);
}

void KcVirtualCellVec::GetColumns(int row, CUIntArray& columns) const {
  columns.RemoveAll();
  for (INT_PTR i = 0; i < m_rows.GetSize(); ++i)
    if (m_rows[i] == row) columns.Add(static_cast<UINT>(m_columns[i]));
  UINT* data = columns.GetData();
  if (data != nullptr) std::stable_sort(data, data + columns.GetSize());
}

// A position added twice counts twice. With (2,1), (2,3) and (3,0) stored, row 2 and column 2 give
// 1, because only (2,1) matches.
int KcVirtualCellVec::CountAtOrBefore(int row, int column) const {
  int count = 0;
  for (INT_PTR i = 0; i < m_rows.GetSize(); ++i)
    if (m_rows[i] == row && m_columns[i] <= column) ++count;
  return count;
}

// ----------------------------------------------------------------- crosstab

KcCrosstabObj::KcCrosstabObj(KcGraphicCanvas* canvas) : KcGridGraphObj(canvas) {}

KiClassInfo* KcCrosstabObj::GetClassInfo() { return GetClassInfoStatic(); }
KiClassInfo* KcCrosstabObj::GetClassInfoStatic() { return TClassInfoCache<KcCrosstabObj>::Instance(); }

bool KcCrosstabObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  return true;
}

void KcCrosstabObj::GetPropertySet(KcPropertyInfoDLP* list) {
  LoadGridPropertySet(new KcCrosstabObj(nullptr), list);
}

bool KcCrosstabObj::LayoutTable(bool place, CArray<double, double>* columnWidths,
                                CArray<double, double>* rowHeights) {
  return LayoutGrid(place, columnWidths, rowHeights, nullptr);
}

// The cast yields null for an object that is not a crosstab row.
KcTableRowObj* KcCrosstabObj::AsGridRow(KcGraphicObj* object) const { return dynamic_cast<KcCrosstabRowObj*>(object); }
