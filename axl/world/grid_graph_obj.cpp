/*
 * Arranges rows of cells and other glyphs as a table with a border, spacing and padding. A
 * property block stores plain field values. Its completion turns them into world or pixel-snapped
 * sizes and then lays the table out, so layout reads only the derived values. Layout gathers the
 * rows from the children and the data sets, measures them all, and only then places them and sets
 * the table's box. While m_laidOut is true that box stands, and the base class's box computation
 * is passed over. Processed data repeats the layout with the sizes already derived.
 */
#include "axl/world/grid_graph_obj.h"

#include <algorithm>
#include <cmath>

#include "axl/world/crosstab_obj.h"
#include "axl/world/display_mgr.h"
#include "gpk/axes/layout_support.h"
#include "gpk/canvas/display_list.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/links/link_obj_list.h"
#include "gpk/links/table_cell_obj.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "resources/sharedres/resource.h"

using korvane::layout::BadType;

// Marks a child that is not shown but holds the place of a data set's rows among the children.
// GetRowSet puts the rows where that child stands.
const char* const KcGridGraphObj::m_placeholderPrefix = "__DATA__";

CString KcGridGraphObj::MakePlaceholderName(const CString& dataSetName) {
  return CString(m_placeholderPrefix) + dataSetName;
}

// Compares the prefix without regard to case, and writes dataSetName (which may be null) only on a
// match. "__data__Sales" gives "Sales"; the bare prefix also matches and gives an empty name.
bool KcGridGraphObj::IsPlaceholderName(const CString& name, CString* dataSetName) {
  const CString prefix(m_placeholderPrefix);
  if (name.GetLength() < prefix.GetLength() ||
      name.Left(prefix.GetLength()).CompareNoCase(prefix) != 0)
    return false;
  if (dataSetName != nullptr) *dataSetName = name.Mid(prefix.GetLength());
  return true;
}

KcGridGraphObj::KcGridGraphObj(KcGraphicCanvas* canvas)
    : KcGraphObj(canvas, nullptr, nullptr, nullptr) {
  SetFlag(FlagSelectable, true);
  m_brush.SetForegroundColor(0xFFFFFF);
  for (KcSFEnum* field : {&m_horzAlign, &m_borderType})
    for (int value = 0; value <= 2; ++value) field->AddLegalValue(new KcEnumValue(value));
}

// Copies the derived sizes and the laid-out flag along with the fields, so the copy has them
// without a property block of its own. When the flag is true, the copy's box stays as it is until
// the next block or layout.
void KcGridGraphObj::CopyGridSettings(const KcGridGraphObj& other) {
  CopyGraphicSettings(other);
  m_location = other.m_location;
  m_horzAlign = other.m_horzAlign;
  m_minWidth = other.m_minWidth;
  m_minHeight = other.m_minHeight;
  m_borderWidth = other.m_borderWidth;
  m_cellSpacing = other.m_cellSpacing;
  m_cellPadding = other.m_cellPadding;
  m_borderType = other.m_borderType;
  m_borderColor = other.m_borderColor;
  m_shadowColor = other.m_shadowColor;
  m_highlightColor = other.m_highlightColor;
  m_worldLocation = other.m_worldLocation;
  m_minWidthWorld = other.m_minWidthWorld;
  m_minHeightWorld = other.m_minHeightWorld;
  m_borderWidthSnapped = other.m_borderWidthSnapped;
  m_spacingWorld = other.m_spacingWorld;
  m_paddingWorld = other.m_paddingWorld;
  m_laidOut = other.m_laidOut;
}

// A value out of range is refused and the old one stays; SetPropertyEx turns the false into a type
// report.
bool KcGridGraphObj::SetHorzAlignment(int value) {
  if (value < AlignLeft || value > AlignCenter) return false;
  return m_horzAlign.SetValue(value), true;
}

bool KcGridGraphObj::SetBorderType(int value) {
  if (value < BorderNone || value > BorderBevel) return false;
  return m_borderType.SetValue(value), true;
}

// Drops the flag for the length of the block, so that box updates go to the base class until
// OnPropertiesComplete has laid the table out with the new values.
void KcGridGraphObj::OnPropertiesBegin(KcPropertyContext* context) {
  KcGraphObj::OnPropertiesBegin(context);
  m_laidOut = false;
}

// Stores the values only. The sizes that layout uses are derived in OnPropertiesComplete, so a
// change takes effect on the table when the block ends.
bool KcGridGraphObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                   LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case LocationDispId: {
      KcWPoint point;
      if (!value.GetPoint(point)) return BadType(this, context, identifier, dispId, value, SFVec2);
      m_location.SetValue(&point);
      return true;
    }
    case HorzAlignDispId:
    case BorderTypeDispId: {
      int integer = 0;
      // The setter runs only when the value converts to an integer. A wrong type and an integer
      // out of range therefore both end in the same BadType report.
      const bool stored = value.GetInt(integer) && (dispId == HorzAlignDispId
                                                        ? SetHorzAlignment(integer)
                                                        : SetBorderType(integer));
      return stored || BadType(this, context, identifier, dispId, value, SFEnum);
    }
    case MinWidthDispId:
    case MinHeightDispId:
    case BorderWidthDispId:
    case CellSpacingDispId:
    case CellPaddingDispId: {
      double number = 0.0;
      if (!value.GetFloat(number)) return BadType(this, context, identifier, dispId, value, SFFloat);
      GetClippedDouble(context, identifier, dispId, number, ClipNegativeToZero | ClipToShort, &number);
      // Indexed by the distance from MinWidthDispId, so the five ids must stay consecutive and in
      // this order: minimum width 0, minimum height 1, border width 2, spacing 3, padding 4. An id
      // put between them would send values to the wrong field.
      KcSFFloat* fields[] = {&m_minWidth, &m_minHeight, &m_borderWidth, &m_cellSpacing, &m_cellPadding};
      fields[dispId - MinWidthDispId]->SetValue(number);
      return true;
    }
    case VisibleDispId: {
      bool visible = false;
      if (!value.GetBoolean(visible)) return BadType(this, context, identifier, dispId, value, SFBool);
      SetVisible(visible, false);
      return true;
    }
    case BorderColorDispId:
    case BevelShadowColorDispId:
    case BevelHighlightColorDispId: {
      COLORREF color = 0;
      if (!value.GetColor(color)) return BadType(this, context, identifier, dispId, value, SFColor);
      (dispId == BorderColorDispId        ? m_borderColor
       : dispId == BevelShadowColorDispId ? m_shadowColor
                                          : m_highlightColor)
          .SetValue(color);
      return true;
    }
    // The fill style cannot be replaced by a value. Its settings are reached through the brush
    // that GetPropertyInterface hands out.
    case FillStyleDispId: return BadType(this, context, identifier, dispId, value, CFInterface);
    case ToolTipDispId: {
      CString text;
      if (!value.GetString(text)) return BadType(this, context, identifier, dispId, value, SFString);
      SetToolTipText(text);
      return true;
    }
    default: return korvane::layout::UnknownProperty(context, identifier, dispId);
  }
}

// Gives back the values as they were set, not the world or pixel-snapped ones derived from them.
bool KcGridGraphObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case LocationDispId: value.SetPoint(*m_location.GetValue()); return true;
    case HorzAlignDispId: value.SetInt(m_horzAlign.GetValue()); return true;
    case MinWidthDispId: value.SetFloat(m_minWidth.GetValue()); return true;
    case MinHeightDispId: value.SetFloat(m_minHeight.GetValue()); return true;
    case BorderWidthDispId: value.SetFloat(m_borderWidth.GetValue()); return true;
    case CellSpacingDispId: value.SetFloat(m_cellSpacing.GetValue()); return true;
    case CellPaddingDispId: value.SetFloat(m_cellPadding.GetValue()); return true;
    case VisibleDispId: value.SetBoolean(Visible()); return true;
    case BorderTypeDispId: value.SetInt(m_borderType.GetValue()); return true;
    case BorderColorDispId: value.SetColor(m_borderColor.GetValue()); return true;
    case BevelShadowColorDispId: value.SetColor(m_shadowColor.GetValue()); return true;
    case BevelHighlightColorDispId: value.SetColor(m_highlightColor.GetValue()); return true;
    case FillStyleDispId: value.SetPropertyTarget(GetBrushObj()); return true;
    case ToolTipDispId: value.SetString(GetToolTipText()); return true;
    default: return false;
  }
}

KcPropertyTarget* KcGridGraphObj::GetPropertyInterface(LONG dispId) {
  return dispId == FillStyleDispId ? GetBrushObj() : nullptr;
}

// Uses up one reference to the prototype, released at the end; a caller that needs it afterwards
// must hold another.
void KcGridGraphObj::LoadGridPropertySet(KcGridGraphObj* prototype, KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_LOCATION, LocationDispId, SFVec2, 0x1005},
      {IDS_PROP_HORZ_ALIGNMENT, HorzAlignDispId, SFEnum, VT_I2},
      {IDS_PROP_MIN_CELL_WIDTH, MinWidthDispId, SFFloat, VT_R8},
      {IDS_PROP_MIN_CELL_HEIGHT, MinHeightDispId, SFFloat, VT_R8},
      {IDS_PROP_BORDER_WIDTH, BorderWidthDispId, SFFloat, VT_R8},
      {IDS_PROP_CELL_SPACING, CellSpacingDispId, SFFloat, VT_R8},
      {IDS_PROP_CELL_PADDING, CellPaddingDispId, SFFloat, VT_R8},
      {IDS_PROP_BORDER_TYPE, BorderTypeDispId, SFEnum, VT_I2},
      {IDS_PROP_BORDER_COLOR, BorderColorDispId, SFColor, VT_I4},
      {IDS_PROP_BEVEL_UPPER_COLOR, BevelShadowColorDispId, SFColor, VT_I4},
      {IDS_PROP_BEVEL_LOWER_COLOR, BevelHighlightColorDispId, SFColor, VT_I4},
      {IDS_PROP_TOOLTIP_TEXT, ToolTipDispId, SFString, VT_LPSTR},
      {IDS_PROP_VISIBLE, VisibleDispId, SFBool, VT_BOOL},
  };
  // The choice names are loaded into local copies, which leaves the prototype's own fields as they
  // are.
  KcSFEnum alignment(prototype->m_horzAlign.GetValue());
  alignment.Populate(IDS_HORZ_ALIGNMENT_NAMES);
  KcSFEnum border(prototype->m_borderType.GetValue());
  border.Populate(IDS_BORDER_TYPE_NAMES);
  KcSFBool visible(prototype->Visible());
  KcFieldVector defaults;
  // The 13 defaults stand in the order of kRows. A property added to one must be added to the
  // other at the same place, and the count raised.
  defaults.SetFields(13, &prototype->m_location, &alignment, &prototype->m_minWidth,
                     &prototype->m_minHeight, &prototype->m_borderWidth, &prototype->m_cellSpacing,
                     &prototype->m_cellPadding, &border, &prototype->m_borderColor,
                     &prototype->m_shadowColor, &prototype->m_highlightColor,
                     &prototype->m_toolTipText, &visible);
  LoadPropertyData(kRows, defaults, list);
  GetBrushPropertySet(list, prototype->GetBrushObj(), FillStyleDispId, "FillStyle");
  prototype->Release();
}

// Rounds a length in points to whole pixels and returns it in the units of PointsToDP. With a
// transform of 96, a length of 0.03 becomes 2.88 pixels, rounds to 3 and returns as 0.03125.
// Without a canvas the points come back unchanged.
double KcGridGraphObj::SnapToPixels(double points) const {
  if (m_canvas == nullptr) return points;
  const double scale = m_canvas->get_y_transform();
  return std::floor(m_canvas->PointsToDP(points) * scale + 0.5) / scale;
}

void KcGridGraphObj::OnPropertiesComplete(KcPropertyContext* context) {
  KcGraphObj::OnPropertiesComplete(context);
  // Starting values, which stand as they are when there is no context to convert them.
  m_worldLocation = *m_location.GetValue();
  m_minWidthWorld = m_minWidth.GetValue();
  m_minHeightWorld = m_minHeight.GetValue();
  if (context != nullptr) {
    context->TransformToWorld(m_canvas, m_location.GetValue(), &m_worldLocation, true);
    context->TransformToWorld(m_canvas, m_minWidthWorld, &m_minWidthWorld);
    context->TransformToWorld(m_canvas, m_minHeightWorld, &m_minHeightWorld);
  }
  m_borderWidthSnapped = m_borderWidth.GetValue();
  if (m_canvas != nullptr) {
    const double scale = m_canvas->get_y_transform();
    // Rounded to whole pixels like the spacing, but converted back, so the border width stays in
    // points while spacing and padding do not.
    m_borderWidthSnapped =
        m_canvas->DPtoPoints(std::floor(m_canvas->PointsToDP(m_borderWidthSnapped * scale) + 0.5)) /
        scale;
  }
  m_spacingWorld = SnapToPixels(m_cellSpacing.GetValue());
  m_paddingWorld = SnapToPixels(m_cellPadding.GetValue());
  // Has to follow all the conversions above, since layout reads the derived members and not the
  // fields.
  m_laidOut = LayoutTable(true, nullptr, nullptr);
  // Does nothing after a successful layout. When the layout failed, the base class makes the box
  // instead.
  UpdateBoundingBox(m_canvas, 0);
}

// A laid-out table keeps the box LayoutGrid gave it. Made anew from the children and the data
// sets, the box would lose the margin of one spacing around the rows.
int KcGridGraphObj::UpdateCompositeBox() {
  if (!m_laidOut) return KcGraphObj::UpdateCompositeBox();
  return 1;
}

void KcGridGraphObj::UpdateBoundingBox(KcGraphicCanvas* canvas, int full) {
  if (!m_laidOut) KcGraphObj::UpdateBoundingBox(canvas, full);
}

// Calls KcGlyph's version directly, so an override in the classes between is bypassed.
KcShapeOutline* KcGridGraphObj::CreateShapeOutline() const { return KcGlyph::CreateShapeOutline(); }

// Lists the rows from top to bottom: each shown child as it stands, each placeholder replaced by
// its data set's rows, then the data sets no placeholder named. Children Header, "__DATA__A" (not
// shown) and Footer with data sets A and B give Header, A's rows, Footer, B's rows. Without a
// child list there are no rows.
int KcGridGraphObj::GetRowSet(std::vector<KcGraphicObj*>& rows) const {
  rows.clear();
  if (m_children == nullptr) return 0;
  const KcDataObjDLP& dataSets = GetDataSets();
  // The data sets a placeholder named, placed or not.
  std::vector<CString> named;
  int count = 0;
  for (POSITION position = m_children->GetHeadPosition(); position != nullptr;) {
    KcGraphicObj* child = m_children->GetNext(position);
    if (child == nullptr) continue;
    // Tested before the name, so a child that is shown is a row of its own even if its name has
    // the placeholder prefix.
    if (child->Visible() && !child->Ignore()) {
      rows.push_back(child);
      ++count;
      continue;
    }
    CString name;
    if (!IsPlaceholderName(child->GetGlyphName(), &name)) continue;
    named.push_back(name);
    for (POSITION at = dataSets.GetHeadPosition(); at != nullptr;) {
      KcDataObj* dataSet = dataSets.GetNext(at);
      if (dataSet != nullptr && dataSet->GetName().CompareNoCase(name) == 0) {
        GetDataRows(dataSet, rows, count);
        break;
      }
    }
  }
  for (POSITION position = dataSets.GetHeadPosition(); position != nullptr;) {
    KcDataObj* dataSet = dataSets.GetNext(position);
    if (dataSet == nullptr) continue;
    const bool placed = std::any_of(named.begin(), named.end(), [dataSet](const CString& name) {
      return dataSet->GetName().CompareNoCase(name) == 0;
    });
    if (!placed) GetDataRows(dataSet, rows, count);
  }
  return static_cast<int>(rows.size());
}

// Appends the shown objects of a visible data set, adds their number to count and returns it. A
// composite that is not a table row is opened one level and its shown children become rows; a
// composite inside it stays whole.
int KcGridGraphObj::GetDataRows(KcDataObj* dataSet, std::vector<KcGraphicObj*>& rows, int& count) {
  if (dataSet == nullptr || !dataSet->IsVisible()) return 0;
  const size_t before = rows.size();
  auto shown = [](const KcGraphicObj* object) { return object != nullptr && object->Visible() && !object->Ignore(); };
  const KcGraphicObjDLP& objects = dataSet->GetDisplayList()->get_objects();
  for (POSITION position = objects.GetHeadPosition(); position != nullptr;) {
    KcGraphicObj* object = objects.GetNext(position);
    if (!shown(object)) continue;
    auto* composite = dynamic_cast<KcCompositeObj*>(object);
    // The table row needs its own test because it holds its cells as a composite does; opened like
    // a group, it would fall apart into one row per cell.
    if (composite == nullptr || dynamic_cast<KcTableRowObj*>(object) != nullptr) {
      rows.push_back(object);
      continue;
    }
    if (KcGraphicObjDLP* children = composite->GetObjects())
      for (POSITION at = children->GetHeadPosition(); at != nullptr;) {
        KcGraphicObj* child = children->GetNext(at);
        if (shown(child)) rows.push_back(child);
      }
  }
  const int appended = static_cast<int>(rows.size() - before);
  count += appended;
  return appended;
}

// Needed after placement: rows inside a group are moved one by one, which does not go through the
// group, so its box has to be made again.
void KcGridGraphObj::UpdateDataSetBoxes() const {
  const KcDataObjDLP& dataSets = GetDataSets();
  for (POSITION position = dataSets.GetHeadPosition(); position != nullptr;) {
    KcDataObj* dataSet = dataSets.GetNext(position);
    if (dataSet == nullptr) continue;
    const KcGraphicObjDLP& objects = dataSet->GetDisplayList()->get_objects();
    for (POSITION at = objects.GetHeadPosition(); at != nullptr;)
      if (KcGraphicObj* object = objects.GetNext(at)) object->UpdateBoundingBox(nullptr, 0);
  }
}

void KcGridGraphObj::OnDataProcessed(KcDataObj*) {
  // The whole table is laid out again, whichever data set reports, because column widths are
  // shared by all rows and new rows push later ones down.
  m_laidOut = LayoutTable(true, nullptr, nullptr);
  if (GetParent() != nullptr && GetDisplayMgr() != nullptr)
    GetDisplayMgr()->RefreshCanvas(m_canvas, false);
}

void KcGridGraphObj::DrawTableBorder(KcDrawContext* context, const KcSBox& area) {
  DrawGridBorder(context, m_canvas, area,
                 {m_borderType.GetValue(), m_borderWidthSnapped, m_borderColor.GetValue(),
                  m_highlightColor.GetValue(), m_shadowColor.GetValue()},
                 *GetBrushObj());
}

// The border and its brush come first, so that links, children and data sets are painted over
// them. The hit-test area is the whole table box, gaps and margin included.
void KcGridGraphObj::PerformDraw(KcDrawContext* context) {
  KcSBox area;
  if (m_canvas != nullptr) m_canvas->Convert(WorldBox(), area);
  SetHitTestArea(area);
  DrawTableBorder(context, area);
  if (m_links != nullptr) m_links->Draw(context);
  if (m_children != nullptr) m_children->Draw(context);
  const KcDataObjDLP& dataSets = GetDataSets();
  for (POSITION position = dataSets.GetHeadPosition(); position != nullptr;)
    if (KcDataObj* dataSet = dataSets.GetNext(position)) dataSet->PerformDraw(context);
}

namespace {

// Spreads a sum over the first `count` widths and cuts the rest.
void FoldExtraColumns(CArray<double, double>& widths, int count) {
  // Widths 10, 20, 6, 4 with a count of 2 have 10 to spare, so each kept column gets 5 and the
  // result is 15, 25. With a count of 0 neither loop below divides, and all widths go.
  if (widths.GetSize() <= count) return;
  double extra = 0.0;
  for (INT_PTR i = count; i < widths.GetSize(); ++i) extra += widths[i];
  for (int i = 0; i < count; ++i) widths[i] += extra / count;
  widths.SetSize(count);
}

// Stretches sizes so that, with the gaps between them, they span `wanted`.
void Stretch(CArray<double, double>& sizes, double total, double wanted, double spacing) {
  // The total includes the gaps, which keep their size while the rest is scaled. Sizes 20 and 30
  // with spacing 10 total 60; to span 110 the factor is (110 - 10) / (60 - 10) = 2, giving 40 and
  // 60.
  const double gaps = static_cast<double>(sizes.GetSize() - 1) * spacing;
  // Nothing but gaps means there is no size to scale, and the division below would be by zero. An
  // empty array ends here too.
  if (total <= gaps) return;
  const double factor = (wanted - gaps) / (total - gaps);
  for (INT_PTR i = 0; i < sizes.GetSize(); ++i) sizes[i] *= factor;
}

}  // namespace

// Measures every row first, since a late row can still widen a column, and then places them. With
// place false and no context it moves nothing and only reports the sizes. False when there are no
// rows or memory runs out.
bool KcGridGraphObj::LayoutGrid(bool place, CArray<double, double>* columnWidths,
                                CArray<double, double>* rowHeights, KcDrawContext* context) {
  try {
    std::vector<KcGraphicObj*> rows;
    if (GetRowSet(rows) == 0) return false;
    const double spacing = m_spacingWorld;
    const double padding = m_paddingWorld;
    CArray<double, double> widths;
    CArray<double, double> heights;
    heights.SetSize(static_cast<INT_PTR>(rows.size()));
    // Grid positions covered by cells that reach down from rows above.
    KcVirtualCellVec virtualCells;
    double total = 0.0;
    double widest = m_minWidthWorld;
    int maxColumns = 0;
    bool fullWidthRow = false;
    CUIntArray occupied;
    for (size_t i = 0; i < rows.size(); ++i) {
      const int index = static_cast<int>(i);
      double height = 0.0;
      if (KcTableRowObj* row = AsGridRow(rows[i])) {
        int column = 0;
        KcGraphicObjDLP* cells = row->GetObjects();
        for (POSITION position = cells != nullptr ? cells->GetHeadPosition() : nullptr;
             position != nullptr;) {
          auto* cell = dynamic_cast<KcTableCellObj*>(cells->GetNext(position));
          if (cell == nullptr) {
            // A member that is not a table cell still takes up a column.
            ++column;
            continue;
          }
          cell->SetBorderWidth(m_borderWidthSnapped);
          const int columnSpan = std::max(1, cell->GetColumnSpan());
          if (cell->GetRowSpan() > 1) {
            // The column counts only this row's own cells; positions covered from above shift it
            // to the right. If column 0 is covered, the row's first cell really stands in column
            // 1. Spanning two rows and two columns, it then covers columns 1 and 2 of the next
            // row.
            const int real = column + virtualCells.CountAtOrBefore(index, column);
            for (int down = 1; down < cell->GetRowSpan(); ++down)
              for (int across = 0; across < columnSpan; ++across)
                virtualCells.Add(index + down, real + across);
          }
          column += columnSpan;
        }
        // Complete at this point, because a span only adds positions to later rows; the rows must
        // be taken from the top down.
        virtualCells.GetColumns(index, occupied);
        // The same widths array goes to every row, so the columns are common to the whole table.
        const int count = row->GetCellSizes(padding, &occupied, widths, height);
        if (count < 1)
          height = 0.0;
        else
          maxColumns = std::max(maxColumns, count);
      } else {
        const KcWBox& box = rows[i]->get_bbox();
        // An object that is not a table row takes the full width. Its box plus padding on both
        // sides sets the row height and a lower limit for the table width.
        height = box.height() + 2 * padding;
        widest = std::max(widest, box.width() + 2 * padding);
        fullWidthRow = true;
      }
      heights[index] = height;
      total += height + spacing;
    }
    // With no cells to define columns, the table gets a single one as wide as the widest object or
    // the minimum width.
    if (fullWidthRow && widths.GetSize() == 0) {
      widths.Add(widest);
      maxColumns = 1;
    }
    FoldExtraColumns(widths, maxColumns);

    // Starts one gap below zero because each column adds one and n columns have n - 1 between
    // them: widths 10 and 20 with spacing 2 give -2 + 12 + 22 = 32. The height drops its last gap
    // likewise.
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

    // The left edge of the first column; the table's box begins one spacing further out. At x = 10
    // with width 6 and spacing 1, the box runs from 10 to 18 aligned left, 2 to 10 aligned right
    // and 6 to 14 centred.
    double left = m_worldLocation.x + spacing;
    if (m_horzAlign.GetValue() == AlignRight)
      left = m_worldLocation.x - (width + spacing);
    else if (m_horzAlign.GetValue() == AlignCenter)
      left = m_worldLocation.x - width / 2;
    double top = m_worldLocation.y - spacing;
    // On a printer the grid stays where the table's box is.
    if (context != nullptr && context->IsPrinting()) {
      // Takes the margin off the present box, so that the box set below gets the same top left
      // corner. It must be read before ChangeWorldBox overwrites it.
      left = WorldBox().left() + spacing;
      top = WorldBox().top() - spacing;
    }

    if (place || context != nullptr) {
      ChangeWorldBox() = KcWBox(left - spacing, top - height - spacing, left + width + spacing, top + spacing);
      // Holds the centre of the box, despite its name.
      m_corner = WorldBox().center();
      double y = top;
      for (size_t i = 0; i < rows.size(); ++i) {
        const int index = static_cast<int>(i);
        if (KcTableRowObj* row = AsGridRow(rows[i])) {
          // Asked for again in this pass, since the array still holds the columns of the last row
          // measured.
          virtualCells.GetColumns(index, occupied);
          row->PositionCells(left, y, index, widths, heights, &occupied, spacing, padding);
        } else {
          const KcWBox& box = rows[i]->get_bbox();
          // Brings the object's top left corner to one padding inside the row. The offset is taken
          // from where the object is now, so a repeated layout does not make it drift.
          const KcWPoint offset(left + padding - box.left(), y - padding - box.top());
          rows[i]->Move(&offset);
        }
        // World y grows upwards, so each row starts lower by the height, stretched where needed,
        // and one gap.
        y -= heights[index] + spacing;
      }
      UpdateDataSetBoxes();
    }
    // The sizes go out after folding and stretching, padding included and gaps left out.
    if (columnWidths != nullptr) columnWidths->Copy(widths);
    if (rowHeights != nullptr) rowHeights->Copy(heights);
    return true;
  } catch (CMemoryException* e) {
    // MFC throws this exception by pointer, and the handler that ends it has to delete it.
    e->Delete();
    return false;
  }
}
