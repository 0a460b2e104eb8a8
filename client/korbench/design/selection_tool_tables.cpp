// The selection tool's table borders: the hit test of a table's edge strips
// and inner gaps, and the drags of a column's width and a row's height.
#include <algorithm>
#include <cstdlib>

#include "axl/world/table_obj.h"
#include "client/korbench/design/design_view.h"
#include "client/korbench/design/selection_tool.h"
#include "client/korbench/nodes/groups/table_nodes.h"
#include "client/korbench/shell/korbench_app.h"
#include "datapak/ref_lock.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/links/table_cell_obj.h"
#include "gpk/objects/dimension.h"
#include "platform/afx/window_dcs.h"
#include "resources/korbenchres/resource.h"

namespace {
namespace selection_tool_tables {

// The strip a coordinate falls in along one axis of the grid: gap i (the
// spacing before position i; the last gap is the far edge) or position i
// (its gap included); -1 for neither. `start` is the near edge, `step` +1
// rightwards or -1 downwards.
struct KcGridStrip {
  int gap = -1;
  int position = -1;
};

// Walks the grid from the near edge, testing a gap before the position behind it, so at most one
// field of the result is set. With start 10, step 1, spacing 2 and sizes 5 and 5, the value 11
// gives gap 0, 18 gives gap 1, 20 gives position 1 and 25 gives gap 2, the far edge. With a
// spacing of zero no gap can be hit.
KcGridStrip FindStrip(double value, double start, int step, double spacing, const CArray<double, double>& sizes) {
  KcGridStrip strip;
  double at = start;
  const INT_PTR count = sizes.GetSize();
  for (INT_PTR i = 0; i <= count; ++i) {
    const double offset = (value - at) * step;
    if (offset >= 0 && offset < spacing) {
      strip.gap = static_cast<int>(i);
      return strip;
    }
    // The last round exists for the far gap alone; there is no size at this index to read.
    if (i == count) break;
    if (offset >= 0 && offset < spacing + sizes[i]) {
      strip.position = static_cast<int>(i);
      return strip;
    }
    at += step * (spacing + sizes[i]);
  }
  return strip;
}

// Either axis is enough: a move by (1, 1) does not count, one by (0, 2) does.
bool MovedAtLeastTwoPixels(const CPoint& from, const CPoint& to) {
  return std::abs(to.x - from.x) >= 2 || std::abs(to.y - from.y) >= 2;
}

// The middle of grid position i.
double Middle(int index, double start, int step, double spacing, const CArray<double, double>& sizes) {
  // With start 10, step 1, spacing 2 and sizes 5 and 5, index 1 begins at 17 and its middle is 17
  // + 2 + 2.5 = 21.5. The index must be a valid one of `sizes`.
  double at = start;
  for (int i = 0; i < index; ++i) at += step * (spacing + sizes[i]);
  return at + step * (spacing + sizes[index] / 2);
}

}  // namespace selection_tool_tables
}  // namespace

// Works in two stages: the table's layout says which strip the point is in, then the cells drawn
// along that row or column confirm the hit. `cells` may be null when the kind alone is wanted;
// otherwise the cells found are appended to what it already holds.
KcSelectionTool::KeTableHit KcSelectionTool::HitTableBorder(KcGlyph* glyph, const CPoint& point,
                                                            KcDrawingNodeDLP* cells) const {
  auto* table = dynamic_cast<KcTableObj*>(glyph);
  // A row glyph stands for the table it belongs to.
  if (table == nullptr && dynamic_cast<KcTableRowObj*>(glyph) != nullptr)
    table = dynamic_cast<KcTableObj*>(glyph->GetParent());
  KcStdCanvas* canvas = GetCanvas();
  if (table == nullptr || canvas == nullptr) return NoTableHit;
  CArray<double, double> widths;
  CArray<double, double> heights;
  if (!table->LayoutTable(false, &widths, &heights) || widths.GetSize() == 0 || heights.GetSize() == 0)
    return NoTableHit;
  const KcWBox& box = table->get_bbox();
  KcWPoint world;
  canvas->Convert(KcSPoint(point), world);
  if (!box.Contains(&world)) return NoTableHit;
  const double spacing = table->GetCellSpacingWorld();
  using selection_tool_tables::KcGridStrip;
  using selection_tool_tables::Middle;
  const KcGridStrip column = selection_tool_tables::FindStrip(world.x, box.left(), 1, spacing, widths);
  // Rows are counted down from the top while world y grows upwards, hence the step of -1.
  const KcGridStrip row = selection_tool_tables::FindStrip(world.y, box.top(), -1, spacing, heights);

  // Column gaps first: the left edge selects a row, an inner gap grabs the
  // border right of the column before it; then the top edge selects a
  // column and an inner row gap grabs the border below the row above it.
  KeTableHit kind = NoTableHit;
  // Where the left edge crosses a row gap no branch applies and there is no hit. Where an inner
  // column gap crosses a row gap, the column border wins. Column gap 2 gives index 1, the column
  // whose width the drag changes.
  int index = -1;
  if (column.gap == 0 && row.position >= 0) {
    kind = SelectRowHit;
    index = row.position;
  } else if (column.gap >= 1) {
    kind = ColumnBorderHit;
    index = column.gap - 1;
  } else if (column.gap < 0 && row.gap == 0 && column.position >= 0) {
    kind = SelectColumnHit;
    index = column.position;
  } else if (column.gap < 0 && row.gap >= 1) {
    kind = RowBorderHit;
    index = row.gap - 1;
  }
  if (kind == NoTableHit) return NoTableHit;

  // The cells drawn at the middles of the row's or the column's positions.
  const bool alongRow = kind == SelectRowHit || kind == RowBorderHit;
  // A row hit probes one point per column at the fixed row index, a column hit one point per row
  // at the fixed column index.
  const INT_PTR count = alongRow ? widths.GetSize() : heights.GetSize();
  bool found = false;
  for (int i = 0; i < count; ++i) {
    const KcWPoint middle(Middle(alongRow ? i : index, box.left(), 1, spacing, widths),
                          Middle(alongRow ? index : i, box.top(), -1, spacing, heights));
    KcSPoint screen;
    canvas->Convert(middle, screen);
    TRefPtrList<KcGlyph> glyphs;
    GetGlyphs(screen, glyphs);
    KcTableCellNode* cell = nullptr;
    // The glyph under the probe may be something inside a cell, so the search climbs from its node
    // through the parents to the nearest cell.
    for (POSITION position = glyphs.GetHeadPosition(); position != nullptr && cell == nullptr;)
      for (KcDrawingNode* node = NodeOfGlyph(glyphs.GetNext(position)); node != nullptr && cell == nullptr;
           node = node->GetParent())
        cell = dynamic_cast<KcTableCellNode*>(node);
    if (cell == nullptr) continue;
    found = true;
    // Without a list to fill, one cell is enough to confirm the hit.
    if (cells == nullptr) break;
    // A cell that turns up at several probe points is listed once.
    if (cells->Find(cell) == nullptr) cells->AddTail(cell);
  }
  return found ? kind : NoTableHit;
}

// ---------------------------------------------------------------- drags

bool KcSelectionTool::BeginColumnDrag(const CPoint& point, const KcDrawingNodeDLP& cells) {
  return BeginBorderDrag(point, cells, true);
}

bool KcSelectionTool::BeginRowDrag(const CPoint& point, const KcDrawingNodeDLP& cells) {
  return BeginBorderDrag(point, cells, false);
}

void KcSelectionTool::DragColumnBorder(const CPoint& point) {
  if (m_state == DraggingColumnBorder) DragBorder(point);
}

void KcSelectionTool::DragRowBorder(const CPoint& point) {
  if (m_state == DraggingRowBorder) DragBorder(point);
}

bool KcSelectionTool::EndColumnDrag(const CPoint& point, bool commit) {
  return EndBorderDrag(point, commit, DraggingColumnBorder);
}

bool KcSelectionTool::EndRowDrag(const CPoint& point, bool commit) {
  return EndBorderDrag(point, commit, DraggingRowBorder);
}

// Starts either drag. The limit becomes the smallest near edge of the cells on screen: left edges
// at 40 and 55 give 40. Nothing is captured and the state stays as it was when this returns false.
bool KcSelectionTool::BeginBorderDrag(const CPoint& point, const KcDrawingNodeDLP& cells, bool column) {
  KcStdCanvas* canvas = GetCanvas();
  if (canvas == nullptr || cells.IsEmpty()) return false;
  m_border.cells.RemoveAll();
  m_border.column = column;
  bool any = false;
  for (POSITION position = cells.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* cell = cells.GetNext(position);
    // A cell without a glyph has no say in the limit but is still resized with the others at the
    // end.
    m_border.cells.AddTail(cell);
    KcGlyph* glyph = m_designView->FindNodeGlyph(cell);
    if (glyph == nullptr) continue;
    KcSBox screen;
    canvas->Convert(glyph->get_bbox(), screen);
    const int edge = column ? std::min(screen.left(), screen.right()) : std::min(screen.top(), screen.bottom());
    m_border.limit = any ? std::min(m_border.limit, edge) : edge;
    any = true;
  }
  if (!any) {
    m_border.cells.RemoveAll();
    return false;
  }
  m_border.point = point;
  m_border.drawn = false;
  // Before the limit no line is drawn, and `drawn` records that, because erasing a line that is
  // not there would paint one.
  if ((column ? point.x : point.y) >= m_border.limit) {
    DrawBorderLine(point);
    m_border.drawn = true;
  }
  m_state = column ? DraggingColumnBorder : DraggingRowBorder;
  SetToolCursor(GetToolCursor(column ? WestEastCursor : NorthSouthCursor));
  // With the capture the view goes on receiving mouse moves when the pointer leaves it.
  if (m_designView->GetSafeHwnd() != nullptr) m_designView->SetCapture();
  SetPositionPanesFollow(false);
  ShowBorderExtent(point);
  return true;
}

void KcSelectionTool::DragBorder(const CPoint& pointer) {
  CPoint point = pointer;
  // The border never passes the cells' near edge.
  if (m_border.column)
    point.x = std::max<int>(point.x, m_border.limit);
  else
    point.y = std::max<int>(point.y, m_border.limit);
  const CPoint snapped = m_designView->SnapScreenPoint(point);
  const CPoint last = m_designView->SnapScreenPoint(m_border.point);
  // Positions that snap to the same line need no redraw; the remembered point still erases that
  // line later.
  if (m_border.drawn && (m_border.column ? snapped.x == last.x : snapped.y == last.y)) return;
  // Erasing needs the old point, so it comes before m_border.point is replaced.
  if (m_border.drawn) DrawBorderLine(m_border.point);
  DrawBorderLine(point);
  m_border.point = point;
  m_border.drawn = true;
  ShowBorderExtent(point);
}

// Ends a drag only if it is the kind the caller names. True means the drag was ended, even if no
// size changed.
bool KcSelectionTool::EndBorderDrag(const CPoint& point, bool commit, KeState state) {
  if (m_state != state) return false;
  TRefLock<KcCanvasTool> hold(this);
  if (m_border.drawn) DrawBorderLine(m_border.point);
  m_border.drawn = false;
  ReleaseViewCapture();
  SetToolCursor(GetToolCursor(ArrowCursor));
  m_state = Idle;
  KcDrawingNodeDLP cells;
  for (POSITION position = m_border.cells.GetHeadPosition(); position != nullptr;)
    cells.AddTail(m_border.cells.GetNext(position));
  m_border.cells.RemoveAll();
  // A press and release in place changes nothing.
  if (!commit || !selection_tool_tables::MovedAtLeastTwoPixels(m_pressed, point)) return true;
  // The border's direction and limit are still those of the drag here; only its cells and its line
  // have been cleared.
  const double extent = BorderExtent(point);
  PrepareEdit(cells, IDS_CMD_RESIZE);
  if (MayApplyEdit()) {
    for (POSITION position = cells.GetHeadPosition(); position != nullptr;) {
      // The cast is unchecked, so the list given at the start of the drag must hold table cell
      // nodes, as HitTableBorder collects them.
      auto* cell = static_cast<KcTableCellNode*>(cells.GetNext(position));
      if (m_border.column)
        cell->SetWidth(KcDimension(extent));
      else
        cell->SetHeight(KcDimension(extent));
    }
    FinishEdit();
  }
  ReleasePending();
  return true;
}

// Draws in XOR mode, so a second call with the same point restores the pixels. Each line drawn
// must therefore be matched by one more call before the border moves on.
void KcSelectionTool::DrawBorderLine(const CPoint& point) const {
  if (m_designView->GetSafeHwnd() == nullptr) return;
  const CPoint snapped = m_designView->SnapScreenPoint(point);
  CRect client;
  m_designView->GetClientRect(&client);
  CClientDC dc(m_designView);
  CPen pen(PS_DOT, 0, RGB(255, 255, 255));
  CPen* oldPen = dc.SelectObject(&pen);
  const int oldMode = dc.SetROP2(R2_XORPEN);
  const int oldBackground = dc.SetBkMode(TRANSPARENT);
  if (m_border.column) {
    dc.MoveTo(snapped.x, client.top);
    dc.LineTo(snapped.x, client.bottom + 1);
  } else {
    dc.MoveTo(client.left, snapped.y);
    dc.LineTo(client.right + 1, snapped.y);
  }
  dc.SetBkMode(oldBackground);
  dc.SetROP2(oldMode);
  // The pen is destroyed before the device context, so it must be deselected by then.
  dc.SelectObject(oldPen);
}

// The new width or height in world units, measured from the limit; zero at or before it. A row
// grows as world y falls: a limit at 8.0 and a pointer at 7.25 give 0.75.
double KcSelectionTool::BorderExtent(const CPoint& point) const {
  if (m_border.column ? point.x <= m_border.limit : point.y <= m_border.limit) return 0.0;
  const KcWPoint pointer = m_designView->SnapScreenPointToGrid(point);
  const KcWPoint limit = m_designView->SnapScreenPointToGrid(
      m_border.column ? CPoint(m_border.limit, point.y) : CPoint(point.x, m_border.limit));
  return std::max(0.0, m_border.column ? pointer.x - limit.x : limit.y - pointer.y);
}

void KcSelectionTool::ShowBorderExtent(const CPoint& point) const {
  const CString text = KcDimension(BorderExtent(point)).Format(KcDimension::GetDefaultUnits());
  if (m_border.column)
    SetStatusPanes(text, CString(), CString());
  else
    SetStatusPanes(CString(), text, CString());
}
