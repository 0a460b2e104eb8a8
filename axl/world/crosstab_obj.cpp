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

namespace {

// Spreads a sum over the first `count` widths and cuts the rest.
void FoldExtraColumns(CArray<double, double>& widths, int count) {
  if (widths.GetSize() <= count) return;
  double extra = 0.0;
  for (INT_PTR i = count; i < widths.GetSize(); ++i) extra += widths[i];
  for (int i = 0; i < count; ++i) widths[i] += extra / count;
  widths.SetSize(count);
}

// Stretches sizes so that, with the gaps between them, they span `wanted`.
void Stretch(CArray<double, double>& sizes, double total, double wanted, double spacing) {
  const double gaps = static_cast<double>(sizes.GetSize() - 1) * spacing;
  if (total <= gaps) return;
  const double factor = (wanted - gaps) / (total - gaps);
  for (INT_PTR i = 0; i < sizes.GetSize(); ++i) sizes[i] *= factor;
}

}  // namespace

bool KcCrosstabObj::LayoutTable(bool place, CArray<double, double>* columnWidths,
                                CArray<double, double>* rowHeights) {
  try {
    std::vector<KcGraphicObj*> rows;
    if (GetRowSet(rows) == 0) return false;
    const double spacing = m_spacingWorld;
    const double padding = m_paddingWorld;
    CArray<double, double> widths;
    CArray<double, double> heights;
    heights.SetSize(static_cast<INT_PTR>(rows.size()));
    KcVirtualCellVec virtualCells;
    double total = 0.0;
    double widest = m_minWidthWorld;
    int maxColumns = 0;
    bool fullWidthRow = false;
    CUIntArray occupied;
    for (size_t i = 0; i < rows.size(); ++i) {
      const int index = static_cast<int>(i);
      double height = 0.0;
      if (auto* row = dynamic_cast<KcCrosstabRowObj*>(rows[i])) {
        int column = 0;
        KcGraphicObjDLP* cells = row->GetObjects();
        for (POSITION position = cells != nullptr ? cells->GetHeadPosition() : nullptr;
             position != nullptr;) {
          auto* cell = dynamic_cast<KcCrosstabCellObj*>(cells->GetNext(position));
          if (cell == nullptr) {
            ++column;
            continue;
          }
          cell->SetBorderWidth(m_borderWidthSnapped);
          const int columnSpan = std::max(1, cell->GetColumnSpan());
          if (cell->GetRowSpan() > 1) {
            const int real = column + virtualCells.CountAtOrBefore(index, column);
            for (int down = 1; down < cell->GetRowSpan(); ++down)
              for (int across = 0; across < columnSpan; ++across)
                virtualCells.Add(index + down, real + across);
          }
          column += columnSpan;
        }
        virtualCells.GetColumns(index, occupied);
        const int count = row->GetCellSizes(padding, &occupied, widths, height);
        if (count < 1)
          height = 0.0;
        else
          maxColumns = std::max(maxColumns, count);
      } else {
        const KcWBox& box = rows[i]->get_bbox();
        height = box.height() + 2 * padding;
        widest = std::max(widest, box.width() + 2 * padding);
        fullWidthRow = true;
      }
      heights[index] = height;
      total += height + spacing;
    }
    if (fullWidthRow && widths.GetSize() == 0) {
      widths.Add(widest);
      maxColumns = 1;
    }
    FoldExtraColumns(widths, maxColumns);

    double width = -spacing;
    for (INT_PTR c = 0; c < widths.GetSize(); ++c) width += widths[c] + spacing;
    double height = total - spacing;
    if (width < widest) {
      Stretch(widths, width, widest, spacing);
      width = widest;
    }
    if (height < m_minHeightWorld) {
      Stretch(heights, height, m_minHeightWorld, spacing);
      height = m_minHeightWorld;
    }

    double left = m_worldLocation.x + spacing;
    if (m_horzAlign.GetValue() == AlignRight)
      left = m_worldLocation.x - (width + spacing);
    else if (m_horzAlign.GetValue() == AlignCenter)
      left = m_worldLocation.x - width / 2;
    const double top = m_worldLocation.y - spacing;

    if (place) {
      ChangeWorldBox() = KcWBox(left - spacing, top - height - spacing, left + width + spacing, top + spacing);
      m_corner = WorldBox().center();
      double y = top;
      for (size_t i = 0; i < rows.size(); ++i) {
        const int index = static_cast<int>(i);
        if (auto* row = dynamic_cast<KcCrosstabRowObj*>(rows[i])) {
          virtualCells.GetColumns(index, occupied);
          row->PositionCells(left, y, index, widths, heights, &occupied, spacing, padding);
        } else {
          const KcWBox& box = rows[i]->get_bbox();
          const KcWPoint offset(left + padding - box.left(), y - padding - box.top());
          rows[i]->Move(&offset);
        }
        y -= heights[index] + spacing;
      }
      UpdateDataSetBoxes();
    }
    if (columnWidths != nullptr) columnWidths->Copy(widths);
    if (rowHeights != nullptr) rowHeights->Copy(heights);
    return true;
  } catch (CMemoryException* e) {
    e->Delete();
    return false;
  }
}
