/*
 * Draws, measures and places the cells and rows of a table grid. Completing the properties
 * converts a cell's minimum size to world units and counts a row's columns. GetCellSizes then has
 * to run on every row, as it widens column widths that the rows share, before PositionCells hands
 * each cell its rectangle through SetCellRect. From then on a flag in the row and in the cell
 * protects that rectangle from box updates, until OnPropertiesBegin clears it. Drawing a cell uses
 * the placed box.
 */
#include "gpk/links/table_cell_obj.h"

#include <algorithm>
#include <typeinfo>

#include "gpk/axes/layout_support.h"
#include "gpk/canvas/canvas_objects.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/links/link_obj_list.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "resources/sharedres/resource.h"

namespace {

constexpr KeLineType kNoLine = static_cast<KeLineType>(5);

using korvane::layout::BadType;

namespace table_cell {
bool Unknown(KcPropertyContext* context, const CString& identifier, LONG dispId) {
  return korvane::layout::UnknownProperty(context, identifier, dispId);
}

// Releases a canvas pen or brush when it goes out of scope.
template <class T>
struct Held {
  explicit Held(T* object) : p(object) {}
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() {
    if (p != nullptr) p->Release();
  }
  T* p;
};
}  // namespace table_cell

}  // namespace

// ------------------------------------------------------------------- border

void DrawGridBorder(KcDrawContext* context, KcGraphicCanvas* canvas, const KcSBox& area,
                    const KcGridBorder& border, const KcBrushObj& fill) {
  const LONG left = area.left();
  const LONG top = area.top();
  const LONG right = area.right();
  const LONG bottom = area.bottom();
  // Fills without an outline. An unfilled brush or a missing canvas leaves the area untouched, so
  // a bevel without a canvas consists of its four strips alone.
  auto fillRect = [&](LONG l, LONG t, LONG r, LONG b) {
    if (!fill.Filled() || canvas == nullptr) return;
    table_cell::Held<KcCanvasBrush> brush(canvas->GetBrush(fill.GetFillType(), fill.GetForegroundColor()));
    table_cell::Held<KcCanvasPen> pen(canvas->GetPen(kNoLine, 0.0, 0));
    if (brush.p != nullptr && pen.p != nullptr) context->Rectangle(KcSBox(l, t, r + 1, b + 1), brush.p, pen.p);
  };
  switch (border.type) {
    case KcTableCellObj::BorderSimple: {
      if (canvas == nullptr) break;
      table_cell::Held<KcCanvasPen> pen(canvas->GetPen(static_cast<KeLineType>(0), border.width, border.line));
      // Fetched without asking Filled(), because one Rectangle call draws both outline and fill
      // and an unfilled box still needs its line. If the pen or the brush is missing, nothing is
      // drawn.
      table_cell::Held<KcCanvasBrush> brush(canvas->GetBrush(fill.GetFillType(), fill.GetForegroundColor()));
      if (pen.p != nullptr && brush.p != nullptr)
        context->Rectangle(KcSBox(left, top, right + 1, bottom + 1), brush.p, pen.p,
                           fill.GetTransparency() != 0.0, fill.GetBackgroundColor());
      break;
    }
    case KcTableCellObj::BorderBevel: {
      const int a = canvas != nullptr ? canvas->PointsToLP(border.width * canvas->get_y_transform()) : 1;
      // The highlight strips stop short of the shadow strips, which own the top right and bottom
      // left corners. A box from (0, 0) to (100, 40) with a = 2 gets highlights of 2 by 38 and 98
      // by 2, then shadows of 2 by 40 and 100 by 2.
      context->FillSolidRect(left, top, a, bottom - a - top, border.highlight);
      context->FillSolidRect(left, top, right - a - left, a, border.highlight);
      context->FillSolidRect(right - a, top, a, bottom - top, border.shadow);
      context->FillSolidRect(left, bottom - a, right - left, a, border.shadow);
      fillRect(left + a, top + a, right - a, bottom - a);
      break;
    }
    default: fillRect(left, top, right, bottom); break;
  }
}

// --------------------------------------------------------------------- cell

KcTableCellObj::KcTableCellObj(KcGraphicCanvas* canvas) : KcCompositeObj(canvas, nullptr) {
  SetFlag(FlagSelectable, true);
  m_brush.SetForegroundColor(0xFFFFFF);
  // The three enums share the range 0 to 2. The setters below check the same limits by hand, so a
  // new value has to be added in both places.
  for (KcSFEnum* field : {&m_horzAlign, &m_vertAlign, &m_borderType})
    for (int value = 0; value <= 2; ++value) field->AddLegalValue(new KcEnumValue(value));
}

bool KcTableCellObj::SetHorzAlignment(int value) {
  if (value < 0 || value > 2) return false;
  return m_horzAlign.SetValue(value), true;
}

bool KcTableCellObj::SetVertAlignment(int value) {
  if (value < 0 || value > 2) return false;
  return m_vertAlign.SetValue(value), true;
}

bool KcTableCellObj::SetBorderType(int value) {
  if (value < 0 || value > 2) return false;
  return m_borderType.SetValue(value), true;
}

void KcTableCellObj::OnPropertiesBegin(KcPropertyContext* context) {
  KcCompositeObj::OnPropertiesBegin(context);
  // While the flag is set, UpdateBoundingBox does nothing, so the box could not follow the changed
  // content when the properties are completed.
  m_cellRectSet = false;
}

// Answers true for a refused zero too, since the property was recognised and dealt with. A value
// of -3 is clipped to 0 and then raised to 1; 40000 becomes 32767.
bool KcTableCellObj::SetSpan(KcPropertyContext* context, const CString& identifier, LONG dispId,
                             KcFieldVariant& value, KcSFInt& span) {
  int number = 0;
  if (!value.GetInt(number)) return BadType(this, context, identifier, dispId, value, SFInt);
  double clipped = number;
  // A refused zero keeps the span; a negative span becomes 1, so that the
  // cell still covers its own column.
  if (!GetClippedDouble(context, identifier, dispId, clipped,
                        ClipRefuseZero | ClipNegativeToZero | ClipToShort, &clipped))
    return true;
  span.SetValue(std::max(1, static_cast<int>(clipped)));
  return true;
}

bool KcTableCellObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                   LONG dispId, KcFieldVariant& value) {
  double number = 0;
  int integer = 0;
  switch (dispId) {
    case MinWidthDispId:
    case MinHeightDispId:
      if (!value.GetFloat(number)) return BadType(this, context, identifier, dispId, value, SFFloat);
      GetClippedDouble(context, identifier, dispId, number, ClipNegativeToZero | ClipToShort, &number);
      (dispId == MinWidthDispId ? m_minWidth : m_minHeight).SetValue(number);
      return true;
    case HorzAlignDispId:
    case VertAlignDispId:
    case BorderTypeDispId: {
      // A value that is no integer and an integer outside 0 to 2 end in the same bad type report,
      // and in both cases the old setting stays.
      bool stored = value.GetInt(integer);
      if (stored) {
        stored = dispId == HorzAlignDispId   ? SetHorzAlignment(integer)
                 : dispId == VertAlignDispId ? SetVertAlignment(integer)
                                             : SetBorderType(integer);
      }
      return stored || BadType(this, context, identifier, dispId, value, SFEnum);
    }
    case ColumnSpanDispId: return SetSpan(context, identifier, dispId, value, m_columnSpan);
    case RowSpanDispId: return SetSpan(context, identifier, dispId, value, m_rowSpan);
    case BorderColorDispId:
    case BevelUpperColorDispId:
    case BevelLowerColorDispId: {
      COLORREF color = 0;
      if (!value.GetColor(color)) return BadType(this, context, identifier, dispId, value, SFColor);
      (dispId == BorderColorDispId       ? m_borderColor
       : dispId == BevelUpperColorDispId ? m_bevelUpperColor
                                         : m_bevelLowerColor)
          .SetValue(color);
      return true;
    }
    case CellToolTipDispId: {
      CString text;
      if (!value.GetString(text)) return BadType(this, context, identifier, dispId, value, SFString);
      SetToolTipText(text);
      return true;
    }
    case CellFillDispId: return BadType(this, context, identifier, dispId, value, CFInterface);
    default: return table_cell::Unknown(context, identifier, dispId);
  }
}

bool KcTableCellObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case MinWidthDispId: value.SetFloat(m_minWidth.GetValue()); return true;
    case MinHeightDispId: value.SetFloat(m_minHeight.GetValue()); return true;
    case HorzAlignDispId: value.SetInt(m_horzAlign.GetValue()); return true;
    case VertAlignDispId: value.SetInt(m_vertAlign.GetValue()); return true;
    case ColumnSpanDispId: value.SetInt(GetColumnSpan()); return true;
    case RowSpanDispId: value.SetInt(GetRowSpan()); return true;
    case BorderTypeDispId: value.SetInt(m_borderType.GetValue()); return true;
    case BorderColorDispId: value.SetColor(m_borderColor.GetValue()); return true;
    case BevelUpperColorDispId: value.SetColor(m_bevelUpperColor.GetValue()); return true;
    case BevelLowerColorDispId: value.SetColor(m_bevelLowerColor.GetValue()); return true;
    case CellFillDispId: value.SetPropertyTarget(GetBrushObj()); return true;
    case CellToolTipDispId: value.SetString(GetToolTipText()); return true;
    default: return false;
  }
}

KcPropertyTarget* KcTableCellObj::GetPropertyInterface(LONG dispId) {
  return dispId == CellFillDispId ? GetBrushObj() : nullptr;
}

bool KcTableCellObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  return true;
}

KiClassInfo* KcTableCellObj::GetClassInfo() { return GetClassInfoStatic(); }
KiClassInfo* KcTableCellObj::GetClassInfoStatic() { return TClassInfoCache<KcTableCellObj>::Instance(); }
KiClassInfo* KcCrosstabCellObj::GetClassInfoStatic() {
  return TClassInfoCache<KcCrosstabCellObj>::Instance();
}

// Takes the defaults from a temporary cell, so they are the values its members are initialised
// with. The fields passed to SetFields must keep the order and the number of the rows in kRows;
// the fill has no row there and is appended separately.
void KcTableCellObj::GetPropertySet(KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_MIN_CELL_WIDTH, MinWidthDispId, SFFloat, VT_R8},
      {IDS_PROP_MIN_CELL_HEIGHT, MinHeightDispId, SFFloat, VT_R8},
      {IDS_PROP_HORZ_ALIGNMENT, HorzAlignDispId, SFEnum, VT_I2},
      {IDS_PROP_VERT_ALIGNMENT, VertAlignDispId, SFEnum, VT_I2},
      {IDS_PROP_COLUMN_SPAN, ColumnSpanDispId, SFInt, VT_I4},
      {IDS_PROP_ROW_SPAN, RowSpanDispId, SFInt, VT_I4},
      {IDS_PROP_BORDER_TYPE, BorderTypeDispId, SFEnum, VT_I2},
      {IDS_PROP_BORDER_COLOR, BorderColorDispId, SFColor, VT_I4},
      {IDS_PROP_BEVEL_UPPER_COLOR, BevelUpperColorDispId, SFColor, VT_I4},
      {IDS_PROP_BEVEL_LOWER_COLOR, BevelLowerColorDispId, SFColor, VT_I4},
      {IDS_PROP_TOOLTIP_TEXT, CellToolTipDispId, SFString, VT_LPSTR},
  };
  auto* cell = new KcTableCellObj(nullptr);
  KcSFEnum horizontal(cell->m_horzAlign.GetValue());
  horizontal.Populate(IDS_HORZ_ALIGNMENT_NAMES);
  KcSFEnum vertical(cell->m_vertAlign.GetValue());
  vertical.Populate(IDS_VERT_ALIGNMENT_NAMES);
  KcSFEnum border(cell->m_borderType.GetValue());
  border.Populate(IDS_BORDER_TYPE_NAMES);
  KcFieldVector defaults;
  defaults.SetFields(11, &cell->m_minWidth, &cell->m_minHeight, &horizontal, &vertical,
                     &cell->m_columnSpan, &cell->m_rowSpan, &border, &cell->m_borderColor,
                     &cell->m_bevelUpperColor, &cell->m_bevelLowerColor, &cell->m_toolTipText);
  LoadPropertyData(kRows, defaults, list);
  GetBrushPropertySet(list, cell->GetBrushObj(), CellFillDispId, "FillStyle");
  // Released last, because defaults was given pointers to the cell's members and the brush also
  // belongs to the cell.
  cell->Release();
}

void KcTableCellObj::OnPropertiesComplete(KcPropertyContext* context) {
  KcGraphicObj::OnPropertiesComplete(context);
  // The world sizes are kept apart from the properties, so completing twice does not convert a
  // size twice. Without a context they equal the property values.
  m_minWidthWorld = m_minWidth.GetValue();
  m_minHeightWorld = m_minHeight.GetValue();
  if (context != nullptr) {
    context->TransformToWorld(m_canvas, m_minWidthWorld, &m_minWidthWorld);
    context->TransformToWorld(m_canvas, m_minHeightWorld, &m_minHeightWorld);
  }
  UpdateBoundingBox(m_canvas, 0);
}

KcShapeOutline* KcTableCellObj::CreateShapeOutline() const { return KcGlyph::CreateShapeOutline(); }

void KcTableCellObj::UpdateBoundingBox(KcGraphicCanvas* canvas, int full) {
  if (!m_cellRectSet) KcCompositeObj::UpdateBoundingBox(canvas, full);
}

int KcTableCellObj::UpdateCompositeBox() {
  if (!m_cellRectSet) return KcCompositeObj::UpdateCompositeBox();
  return Visible() && !Ignore() ? 1 : 0;
}

bool KcTableCellObj::GetContentRect(KcWBox& box, bool withMinimum) const {
  const bool any = m_children != nullptr && m_children->ComputeBoundingBox(box);
  if (!withMinimum) return any;
  if (!any) {
    box = KcWBox(0, 0, m_minWidthWorld, m_minHeightWorld);
    return false;
  }
  if (box.width() < m_minWidthWorld || box.height() < m_minHeightWorld) {
    const double width = std::max(box.width(), m_minWidthWorld);
    const double height = std::max(box.height(), m_minHeightWorld);
    // World y grows upward, so added height goes below the top. Content 30 by 10 with left 5 and
    // top 20 and a minimum of 50 by 8 gives a box from 5 to 55 with its bottom at 10.
    box = KcWBox(box.left(), box.top(), box.left() + width, box.top() - height);
  }
  return true;
}

void KcTableCellObj::SetCellRect(const KcWBox& box, double inset) {
  // A box 4 wide reduces an inset of 5 to 2; otherwise left-aligned content would start beyond the
  // middle of the cell.
  inset = std::min(inset, box.width() / 2);
  inset = std::min(inset, box.height() / 2);
  KcWBox content;
  // Aligns the real content without the minimum size, which only reserves room during measuring. A
  // true answer also guarantees that m_children is not null in the loop below.
  if (GetContentRect(content, false)) {
    KcWPoint offset;
    // The offset starts from where the content is now, so placing a cell again realigns it instead
    // of adding up moves. With a box from 0 to 100, an inset of 5 and content from 20 to 50, left
    // gives -15, right 45 and centre 15.
    switch (m_horzAlign.GetValue()) {
      case AlignLeft: offset.x = box.left() + inset - content.left(); break;
      case AlignRight: offset.x = box.right() - inset - content.right(); break;
      default: offset.x = box.center().x - content.center().x; break;
    }
    switch (m_vertAlign.GetValue()) {
      case AlignTop: offset.y = box.top() - inset - content.top(); break;
      case AlignBottom: offset.y = box.bottom() + inset - content.bottom(); break;
      // The middle is value 1 here, while the horizontal centre is value 2, so the two enums
      // cannot be interchanged.
      default: offset.y = box.center().y - content.center().y; break;
    }
    for (POSITION position = m_children->GetHeadPosition(); position != nullptr;)
      if (KcGraphicObj* child = m_children->GetNext(position)) child->Move(&offset);
  }
  ChangeWorldBox() = box;
  m_corner = box.center();
  m_inset = inset;
  m_cellRectSet = true;
  korvane::layout::SetHitArea(this, WorldBox());
}

void KcTableCellObj::PerformDraw(KcDrawContext* context) {
  KcSBox area;
  if (m_canvas != nullptr) m_canvas->Convert(WorldBox(), area);
  SetHitTestArea(area);
  // Comes before the links and children so that the fill does not cover them. The line width is
  // set through SetBorderWidth and is not a property.
  DrawGridBorder(context, m_canvas, area,
                 {m_borderType.GetValue(), m_borderWidth, m_borderColor.GetValue(),
                  m_bevelUpperColor.GetValue(), m_bevelLowerColor.GetValue()},
                 *GetBrushObj());
  if (m_links != nullptr) m_links->Draw(context);
  if (m_children != nullptr) m_children->Draw(context);
}

// ---------------------------------------------------------------------- row

KcTableRowObj::KcTableRowObj(KcGraphicCanvas* canvas) : KcCompositeObj(canvas, nullptr) {
  SetFlag(FlagSelectable, true);
  SetBackgroundSelectable(false);
}

KcTableCellObj* KcTableRowObj::AsCell(KcGraphicObj* child) const {
  // Compares exact types because a crosstab cell derives from a table cell, and a dynamic_cast
  // would accept it in a table row.
  return child != nullptr && typeid(*child) == typeid(KcTableCellObj)
             ? static_cast<KcTableCellObj*>(child)
             : nullptr;
}

KcTableCellObj* KcCrosstabRowObj::AsCell(KcGraphicObj* child) const {
  return child != nullptr && typeid(*child) == typeid(KcCrosstabCellObj)
             ? static_cast<KcTableCellObj*>(child)
             : nullptr;
}

void KcTableRowObj::OnPropertiesBegin(KcPropertyContext* context) {
  KcCompositeObj::OnPropertiesBegin(context);
  m_positioned = false;
}

bool KcTableRowObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                  LONG dispId, KcFieldVariant& value) {
  if (dispId != RowToolTipDispId) return table_cell::Unknown(context, identifier, dispId);
  CString text;
  if (!value.GetString(text)) return BadType(this, context, identifier, dispId, value, SFString);
  SetToolTipText(text);
  return true;
}

bool KcTableRowObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  if (dispId != RowToolTipDispId) return false;
  value.SetString(GetToolTipText());
  return true;
}

bool KcTableRowObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  return true;
}

KiClassInfo* KcTableRowObj::GetClassInfo() { return GetClassInfoStatic(); }
KiClassInfo* KcTableRowObj::GetClassInfoStatic() { return TClassInfoCache<KcTableRowObj>::Instance(); }
KiClassInfo* KcCrosstabRowObj::GetClassInfoStatic() {
  return TClassInfoCache<KcCrosstabRowObj>::Instance();
}

void KcTableRowObj::GetPropertySet(KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_TOOLTIP_TEXT, RowToolTipDispId, SFString, VT_LPSTR},
  };
  auto* row = new KcTableRowObj(nullptr);
  KcFieldVector defaults;
  defaults.SetFields(1, &row->m_toolTipText);
  LoadPropertyData(kRows, defaults, list);
  row->Release();
}

void KcTableRowObj::OnPropertiesComplete(KcPropertyContext* context) {
  KcGraphicObj::OnPropertiesComplete(context);
  // Restarts at 0 so that completing again does not add to the old count. Cells with spans 2 and 1
  // and one other child give 4, which GetCellSizes uses for its first sizing of the widths.
  m_columnCount = 0;
  if (m_children != nullptr) {
    for (POSITION position = m_children->GetHeadPosition(); position != nullptr;) {
      KcTableCellObj* cell = AsCell(m_children->GetNext(position));
      m_columnCount += cell != nullptr ? cell->GetColumnSpan() : 1;
    }
  }
  UpdateBoundingBox(m_canvas, 0);
}

void KcTableRowObj::UpdateBoundingBox(KcGraphicCanvas* canvas, int full) {
  if (!m_positioned) KcCompositeObj::UpdateBoundingBox(canvas, full);
}

int KcTableRowObj::UpdateCompositeBox() {
  if (!m_positioned) return KcCompositeObj::UpdateCompositeBox();
  return Visible() && !Ignore() ? 1 : 0;
}

// Walks the children with j as the first column of the current child and s as its last. Widths
// only grow, so a column ends up wide enough for all the rows measured into it. The occupied
// columns must be in ascending order, because one pass compares them with j: {0, 1} moves j from 0
// to 2, while {1, 0} would stop at 1. A row without children answers 0 with a height of 0; when
// the first growth fails, the height is left unset.
int KcTableRowObj::GetCellSizes(double margin, const CUIntArray* occupied,
                                CArray<double, double>& widths, double& height) const {
  const INT_PTR taken = occupied != nullptr ? occupied->GetSize() : 0;
  // Grows the widths to `size` columns, the new ones 0.
  auto grow = [&widths](INT_PTR size) {
    const INT_PTR old = widths.GetSize();
    if (old >= size) return true;
    try {
      widths.SetSize(size);
    } catch (CMemoryException* e) {
      e->Delete();
      return false;
    }
    // New columns must start at 0, since the widths are summed below to find how much is missing.
    for (INT_PTR i = old; i < size; ++i) widths[i] = 0.0;
    return true;
  };
  if (!grow(m_columnCount + taken)) return 0;
  height = 0.0;
  int j = 0;
  int s = j;
  KcTableCellObj* lastCell = nullptr;
  bool any = false;
  for (POSITION position = m_children != nullptr ? m_children->GetHeadPosition() : nullptr;
       position != nullptr;) {
    KcGraphicObj* child = m_children->GetNext(position);
    if (child == nullptr) continue;
    any = true;
    if (taken > 0) {
      for (INT_PTR o = 0; o < taken; ++o)
        if (static_cast<int>(occupied->GetAt(o)) == j) ++j;
      s = j;
    }
    KcTableCellObj* cell = AsCell(child);
    KcWBox box = child->get_bbox();
    // A placed cell's own box is its grid rectangle, so its content is measured instead, raised to
    // the minimum size.
    if (cell != nullptr) cell->GetContentRect(box, true);
    // A cell that spans several rows still counts with its full height in this one.
    height = std::max(height, box.height());
    const double needed = box.width() + 2 * margin;
    const int span = cell != nullptr ? std::max(1, cell->GetColumnSpan()) : 1;
    if (span > 1) s += span - 1;
    // Every column the child covers exists, whatever the counted spans said.
    if (!grow(j + span)) return 0;
    double have = 0.0;
    for (int c = j; c < j + span; ++c) have += widths[c];
    // A spanning child spreads only the missing width, in equal parts. With a margin of 5, content
    // 90 wide needs 100; over columns of 30 and 40 the missing 30 makes them 45 and 55. Gaps
    // inside the span are not counted as available width.
    if (needed > have) {
      if (s == j)
        widths[j] += needed - have;
      else
        for (int c = j; c < j + span; ++c) widths[c] += (needed - have) / span;
    }
    j = s + 1;
    s = j;
    lastCell = cell;
  }
  if (any) height += 2 * margin;
  // A last cell counts as one column whatever its span: spans of 1 and 3 leave j at 4 and give 2,
  // although the widths hold all 4 columns.
  return j - (lastCell != nullptr ? lastCell->GetColumnSpan() - 1 : 0);
}

// The column i and the left edge x advance together, a width and a gap at a time. With left 0, a
// gap of 2, widths 10, 20 and 30 and column 0 occupied, the first cell starts at 12 and, spanning
// two columns, ends at 64. The occupied list must be ascending here too.
void KcTableRowObj::PositionCells(double left, double top, int row,
                                  const CArray<double, double>& widths,
                                  const CArray<double, double>& heights, const CUIntArray* occupied,
                                  double gap, double inset) {
  if (inset < 0.0) inset = 0.0;
  const INT_PTR columns = widths.GetSize();
  const INT_PTR rows = heights.GetSize();
  // A row index outside the heights gives the row no height of its own.
  const double b0 = row >= 0 && row < rows ? top - heights[row] : top;
  double lowest = b0;
  double x = left;
  double x2 = left;
  INT_PTR i = 0;
  const INT_PTR taken = occupied != nullptr ? occupied->GetSize() : 0;
  for (POSITION position = m_children != nullptr ? m_children->GetHeadPosition() : nullptr;
       position != nullptr;) {
    KcGraphicObj* child = m_children->GetNext(position);
    if (child == nullptr) continue;
    for (INT_PTR o = 0; o < taken && i < columns; ++o) {
      if (static_cast<INT_PTR>(occupied->GetAt(o)) != i) continue;
      x += widths[i] + gap;
      ++i;
    }
    // Once the columns run out, the remaining children stay where they are and do not count in the
    // row's box.
    if (i >= columns) break;
    x2 = x + widths[i];
    ++i;
    if (KcTableCellObj* cell = AsCell(child)) {
      for (int covered = 1; covered < cell->GetColumnSpan() && i < columns; ++covered, ++i)
        x2 += gap + widths[i];
      double y2 = b0;
      // Each further row adds its height and the gap above it. With heights 10 and 15 and a gap of
      // 2, a cell spanning both ends 27 below the top.
      for (int down = 1; down < cell->GetRowSpan() && row + down < rows; ++down)
        y2 -= gap + heights[row + down];
      lowest = std::min(lowest, y2);
      cell->SetCellRect(KcWBox(x, top, x2, y2), inset);
    } else {
      const KcWBox& box = child->get_bbox();
      // A child that is not a cell is only moved, its top left corner going to the inset point. It
      // is neither aligned nor resized, so a tall one can reach below the row.
      KcWPoint offset(x + inset - box.left(), top - inset - box.top());
      child->Move(&offset);
      lowest = std::min(lowest, child->get_bbox().bottom());
    }
    x = x2 + gap;
  }
  // Reaches down to the lowest child, so that cells spanning several rows lie inside the row's
  // box. The right edge is that of the last placed child; without children the box has no width.
  ChangeWorldBox() = KcWBox(left, top, x2, lowest);
  m_corner = WorldBox().center();
  m_positioned = true;
  korvane::layout::SetHitArea(this, WorldBox());
}
