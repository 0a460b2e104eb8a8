/*
 * Places list items along a receding horizon, in a grid or on a spiral. For each layout
 * OnCompleteInit walks the items in inches and writes translations, and for horizon and spiral
 * also scales, into them. Once the items' objects exist, the horizon and the matrix shift them in
 * OnDataProcessed to meet the plot area in world units. The spiral instead moves its items again
 * when the plot area changes its radius. Horizon and spiral share a zoom range and a cached,
 * counted start item for drawing, which has to be dropped whenever layout or properties change.
 */
#include "gpk/axes/geometric_locators.h"

#include <algorithm>
#include <cmath>

#include "gpk/axes/layout_support.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/links/link_obj_list.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "resources/sharedres/resource.h"

using korvane::layout::BadType;
using korvane::layout::TwoPi;

namespace {

bool Unknown(KcPropertyContext* context, const CString& identifier, LONG dispId) {
  return korvane::layout::UnknownProperty(context, identifier, dispId);
}

}  // namespace

// -------------------------------------------------------- zoomed list base

KcZoomedListLocator::~KcZoomedListLocator() { DropDrawStartItem(); }

// The member is cleared before the release, so nothing reached from the item's destruction can
// find the old pointer. Calling it with no cached item is harmless.
void KcZoomedListLocator::DropDrawStartItem() {
  if (m_drawStart == nullptr) return;
  KcItem* item = m_drawStart;
  m_drawStart = nullptr;
  item->Release();
}

// Both zoom bounds are inclusive. Items that are hidden or of another kind fail before the zoom is
// looked at, and the base list has the last word.
bool KcZoomedListLocator::IsItemVisible(KcPropertyContext* context, KcItem* item, double zoom) {
  auto* standard = dynamic_cast<KcStdListItem*>(item);
  if (standard == nullptr || standard->IsHidden()) return false;
  if (zoom < GetMinVisibleZoom() || zoom > GetMaxVisibleZoom()) return false;
  return KcListLocator::IsItemVisible(context, item, zoom);
}

// The cached start goes too, since the last item may be a different one after a layout; the next
// draw looks it up again.
void KcZoomedListLocator::UpdateLayout(KcPropertyContext* context) {
  UpdateConnections(context);
  DropDrawStartItem();
}

void KcZoomedListLocator::UpdateConnections(KcPropertyContext* context) {
  CreateSiblingLinks(context, true);
}

KcItem* KcZoomedListLocator::CreateItem() { return new KcStdListItem(this); }

void KcZoomedListLocator::OnPropertiesComplete(KcPropertyContext* context) {
  KcListLocator::OnPropertiesComplete(context);
  DropDrawStartItem();
}

// Links are painted first and so lie beneath the items. The walk runs from the last item back to
// the first, which puts earlier items on top of later ones. The start is cached with its own
// reference between draws. The world box takes in just the objects for which DrawItemObj answers
// true, and the hit area follows that box.
void KcZoomedListLocator::PerformDraw(KcDrawContext* context) {
  if (m_links != nullptr) m_links->Draw(context);
  if (m_drawStart == nullptr) {
    m_drawStart = FindLast();
    if (m_drawStart != nullptr) m_drawStart->AddRef();
  }
  auto* start = static_cast<KcLLItem*>(m_drawStart);
  bool started = false;
  for (KcLLItem* item = start; item != nullptr; item = FindPrev(item)) {
    KcGraphicObj* object = item->GetItemObj();
    if (object == nullptr || !DrawItemObj(context, object)) continue;
    Accumulate(ChangeWorldBox(), started, object->get_bbox());
  }
  m_corner = WorldBox().center();
  korvane::layout::SetHitArea(this, WorldBox());
}

// Shared by both ends of the zoom range of horizon and spiral. A value of the wrong type leaves
// the bound as it was; otherwise the number is stored as clipped.
bool KcZoomedListLocator::SetZoomBound(KcPropertyContext* context, const CString& identifier,
                                       LONG dispId, KcFieldVariant& value,
                                       KcSFPercentage& bound) {
  double number = 0;
  if (!value.GetPercentage(number)) return BadType(this, context, identifier, dispId, value, SFPercentage);
  GetClippedDouble(context, identifier, dispId, number, ClipNegativeToZero, &number);
  bound.SetValue(number);
  DropDrawStartItem();
  return true;
}

// ------------------------------------------------------------------ horizon

KcHorizonLocator::KcHorizonLocator(KcGraphicCanvas* canvas)
    : KcZoomedListLocator(canvas, 0.056, 17.8) {}

// Each step upward shrinks with the item's scale, while the starting half spacing does not. With a
// spacing of 1 and a factor of 0.5 the items get scales 1, 0.5, 0.25 and heights 0.5, 1.5, 2.0.
// The scale is multiplied after use, so the first item keeps its full size.
void KcHorizonLocator::OnCompleteInit(KcPropertyContext*) {
  const double half = m_spacing.Inches() * 0.5;
  double scale = 1.0;
  double offset = 0.0;
  for (KcLLItem* item = GetFirstItem(); item != nullptr; item = item->GetNextSib()) {
    auto* standard = static_cast<KcStdListItem*>(item);
    standard->SetXScale(scale);
    standard->SetYScale(scale);
    standard->SetXTranslation(0.0);
    standard->SetYTranslation(half + offset);
    offset += m_spacing.Inches() * scale;
    scale *= GetScaleFactor();
  }
}

// The first item's object is the anchor: its centre goes to the middle of the plot area and its
// bottom to the plot's bottom. The whole locator moves by that offset, which keeps the spacing
// between items. Without such an object nothing moves.
void KcHorizonLocator::OnDataProcessed() {
  KcLLItem* first = FindFirst();
  KcGraphicObj* object = first != nullptr ? first->GetItemObj() : nullptr;
  if (object == nullptr) return;
  KcWBox plot;
  GetPlotAreaWorld(&plot);
  const KcWBox& box = object->get_bbox();
  KcWPoint offset(plot.center().x - box.center().x, plot.bottom() - box.bottom());
  if (offset.x != 0.0 || offset.y != 0.0) Move(&offset);
}

bool KcHorizonLocator::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                     LONG dispId, KcFieldVariant& value) {
  double number = 0;
  switch (dispId) {
    case ScaleFactorDispId:
      if (!value.GetPercentage(number)) return BadType(this, context, identifier, dispId, value, SFPercentage);
      // A negative factor keeps the old one, and the call still answers true.
      if (number >= 0.0) m_scaleFactor.SetValue(number);
      DropDrawStartItem();
      return true;
    case SpacingDispId:
      if (!value.GetFloat(number)) return BadType(this, context, identifier, dispId, value, SFFloat);
      GetClippedDouble(context, identifier, dispId, number, ClipToShort, &number);
      m_spacing = number;
      DropDrawStartItem();
      return true;
    case MinZoomDispId: return SetZoomBound(context, identifier, dispId, value, m_minZoom);
    case MaxZoomDispId: return SetZoomBound(context, identifier, dispId, value, m_maxZoom);
    default: return Unknown(context, identifier, dispId);
  }
}

bool KcHorizonLocator::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case ScaleFactorDispId: value.SetPercentage(GetScaleFactor()); return true;
    case SpacingDispId: value.SetFloat(m_spacing.Inches()); return true;
    case MinZoomDispId: value.SetPercentage(GetMinVisibleZoom()); return true;
    case MaxZoomDispId: value.SetPercentage(GetMaxVisibleZoom()); return true;
    default: return false;
  }
}

bool KcHorizonLocator::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

KiClassInfo* KcHorizonLocator::GetClassInfo() { return GetClassInfoStatic(); }
KiClassInfo* KcHorizonLocator::GetClassInfoStatic() {
  return TClassInfoCache<KcHorizonLocator>::Instance();
}

// A temporary locator without a canvas supplies the defaults, so the constructor stays their
// single source. The fields must be listed in the order of the rows, and their count must match.
// The spacing is a dimension and needs a local field to stand for it.
void KcHorizonLocator::GetPropertySet(KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_SCALE_FACTOR, ScaleFactorDispId, SFPercentage, VT_R8},
      {IDS_PROP_SPACING, SpacingDispId, SFFloat, VT_R8},
      {IDS_PROP_MIN_VISIBLE_ZOOM, MinZoomDispId, SFPercentage, VT_R8},
      {IDS_PROP_MAX_VISIBLE_ZOOM, MaxZoomDispId, SFPercentage, VT_R8},
  };
  auto* locator = new KcHorizonLocator(nullptr);
  KcSFFloat spacing(locator->m_spacing.Inches());
  KcFieldVector defaults;
  defaults.SetFields(4, &locator->m_scaleFactor, &spacing, &locator->m_minZoom, &locator->m_maxZoom);
  LoadPropertyData(kRows, defaults, list);
  // The vector was given pointers into the locator, so it may go only after the defaults are
  // loaded.
  locator->Release();
}

// ------------------------------------------------------------------- matrix

KcItem* KcMatrixLocator::CreateItem() { return new KcStdListItem(this); }

// The result is kept because a failed layout hides every item through IsItemVisible and keeps the
// extent out of the composite box.
void KcMatrixLocator::OnCompleteInit(KcPropertyContext* context) {
  m_layoutValid = LayoutGrid(context);
}

bool KcMatrixLocator::IsItemVisible(KcPropertyContext* context, KcItem* item, double zoom) {
  return m_layoutValid && KcListLocator::IsItemVisible(context, item, zoom);
}

// Works in inches with x = 0 at the middle of the plot area and y = 0 at its top, so rows go down
// into negative y. Fails, leaving items and extent untouched, when the plot is narrower than one
// cell. On success the box of the grid is left in m_extent.
bool KcMatrixLocator::LayoutGrid(KcPropertyContext* context) {
  const double plotWidth = GetPlotWidth().Inches();
  const double cellWidth = m_cellWidth.Inches();
  const double cellHeight = m_cellHeight.Inches();
  if (plotWidth < cellWidth) return false;
  const double columnPitch = std::max(0.0, cellWidth + m_horzGap.Inches());
  const double rowPitch = std::max(0.0, cellHeight + m_vertGap.Inches());
  // The last column needs no gap after it, so one gap is added to the width before dividing. A
  // plot width of 10 with cells of 3 and gaps of 0.5 gives 10.5 / 3.5 = 3 columns. A pitch of zero
  // would divide by zero and stays at one column.
  int columns = 1;
  if (columnPitch > 0.0)
    columns = std::max(1, static_cast<int>((plotWidth + m_horzGap.Inches()) / columnPitch));
  int count = 0;
  for (KcLLItem* item = GetFirstItem(); item != nullptr; item = item->GetNextSib()) ++count;
  const bool byRows = m_fillByRows.GetValue();
  // Filling by columns needs the row count in advance, rounded up: 7 items in 3 columns make 3
  // rows, filled 3, 3 and 1. Filling by rows counts a row when its first cell is placed.
  int rows = byRows ? 0 : (count + columns - 1) / columns;

  const double left = -0.5 * plotWidth;
  int column = 0;
  int row = 0;
  for (KcLLItem* item = GetFirstItem(); item != nullptr; item = item->GetNextSib()) {
    auto* standard = static_cast<KcStdListItem*>(item);
    standard->SetXTranslation(left + cellWidth / 2 + column * columnPitch);
    standard->SetYTranslation(-(cellHeight / 2 + row * rowPitch));
    if (byRows) {
      if (column == 0) ++rows;
      if (++column == columns) {
        column = 0;
        ++row;
      }
    } else if (++row >= rows) {
      ++column;
      row = 0;
    }
  }
  // The extent spans all the columns that fit, even if the items fill fewer, and is at least one
  // cell in size. The gap after the last column or row is not part of it.
  const double width = cellWidth + (columns > 1 ? (columns - 1) * columnPitch : 0.0);
  const double height = cellHeight + (rows > 1 ? (rows - 1) * rowPitch : 0.0);
  KcWBox extent(left, 0.0, left + width, -height);
  if (context != nullptr) context->TransformToWorld(m_canvas, &extent, &extent, false);
  m_extent = extent;
  return true;
}

// Measures all objects before moving any, because the offset depends on their common box. The one
// offset is then applied to each object, which preserves the grid.
void KcMatrixLocator::OnDataProcessed() {
  KcWBox plot;
  GetPlotAreaWorld(&plot);
  bool started = false;
  KcWBox objects;
  for (KcLLItem* item = FindFirst(); item != nullptr; item = FindNext(item))
    if (KcGraphicObj* object = item->GetItemObj()) Accumulate(objects, started, object->get_bbox());
  if (started) {
    // The objects stand on the grid: their box's left meets the plot
    // area's left, as the extent box's does, and their top its top.
    KcWPoint offset(plot.left() - objects.left(), plot.top() - objects.top());
    for (KcLLItem* item = FindFirst(); item != nullptr; item = FindNext(item))
      if (KcGraphicObj* object = item->GetItemObj()) object->Move(&offset);
    objects.Offset(&offset);
  }
  KcWPoint extentOffset(plot.left() - m_extent.left(), plot.top() - m_extent.top());
  m_extent.Offset(&extentOffset);
  // Both boxes now share the plot area's top left corner, so the larger width and the larger
  // height give their union. Without objects the extent alone decides.
  const double width = std::max(started ? objects.width() : 0.0, m_extent.width());
  const double height = std::max(started ? objects.height() : 0.0, m_extent.height());
  ChangeWorldBox() = KcWBox(plot.left(), plot.top(), plot.left() + width, plot.top() - height);
  m_corner = WorldBox().center();
}

// The extent belongs to the previous layout and is empty until LayoutGrid succeeds again.
void KcMatrixLocator::OnPropertiesComplete(KcPropertyContext* context) {
  KcListLocator::OnPropertiesComplete(context);
  m_extent = KcWBox();
}

void KcMatrixLocator::PerformDraw(KcDrawContext* context) {
  KcListLocator::PerformDraw(context);
  korvane::layout::SetHitArea(this, WorldBox());
}

// With a valid layout the grid's extent counts as content, so the answer is 1 even when the base
// finds nothing to enclose. A matrix without visible objects therefore still has a box.
int KcMatrixLocator::UpdateCompositeBox() {
  if (!Visible() || Ignore()) return 0;
  const int answer = KcListLocator::UpdateCompositeBox();
  if (!m_layoutValid) return answer;
  if (answer != 0)
    ChangeWorldBox().include(&m_extent);
  else
    ChangeWorldBox() = m_extent;
  m_corner = WorldBox().center();
  return 1;
}

// The extent is kept apart from the items' objects and has to travel with them, or the next
// UpdateCompositeBox would stretch the box back to the old place.
void KcMatrixLocator::Move(const KcWPoint* offset) {
  if (offset == nullptr) return;
  m_extent.Offset(offset);
  KcListLocator::Move(offset);
}

bool KcMatrixLocator::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                    LONG dispId, KcFieldVariant& value) {
  // The four lengths differ just in their target, so the switch picks the member and the code
  // below it reads, clips and stores the number once. The flag returns from its own case.
  KcDimension* length = nullptr;
  switch (dispId) {
    case FillByRowsDispId: {
      bool flag = false;
      if (!value.GetBoolean(flag)) return BadType(this, context, identifier, dispId, value, SFBool);
      m_fillByRows.SetValue(flag);
      return true;
    }
    case CellWidthDispId: length = &m_cellWidth; break;
    case CellHeightDispId: length = &m_cellHeight; break;
    case HorzGapDispId: length = &m_horzGap; break;
    case VertGapDispId: length = &m_vertGap; break;
    default: return Unknown(context, identifier, dispId);
  }
  double number = 0;
  if (!value.GetFloat(number)) return BadType(this, context, identifier, dispId, value, SFFloat);
  GetClippedDouble(context, identifier, dispId, number, ClipNegativeToZero | ClipToShort, &number);
  *length = number;
  return true;
}

bool KcMatrixLocator::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case FillByRowsDispId: value.SetBoolean(m_fillByRows.GetValue()); return true;
    case CellWidthDispId: value.SetFloat(m_cellWidth.Inches()); return true;
    case CellHeightDispId: value.SetFloat(m_cellHeight.Inches()); return true;
    case HorzGapDispId: value.SetFloat(m_horzGap.Inches()); return true;
    case VertGapDispId: value.SetFloat(m_vertGap.Inches()); return true;
    default: return false;
  }
}

bool KcMatrixLocator::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

KiClassInfo* KcMatrixLocator::GetClassInfo() { return GetClassInfoStatic(); }
KiClassInfo* KcMatrixLocator::GetClassInfoStatic() {
  return TClassInfoCache<KcMatrixLocator>::Instance();
}

void KcMatrixLocator::GetPropertySet(KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_FILL_BY_ROWS, FillByRowsDispId, SFBool, VT_BOOL},
      {IDS_PROP_ITEM_WIDTH, CellWidthDispId, SFFloat, VT_R8},
      {IDS_PROP_ITEM_HEIGHT, CellHeightDispId, SFFloat, VT_R8},
      {IDS_PROP_HORZ_GAP, HorzGapDispId, SFFloat, VT_R8},
      {IDS_PROP_VERT_GAP, VertGapDispId, SFFloat, VT_R8},
  };
  // The lengths are dimensions, so each is copied into a local field. The locals and the locator
  // must both outlive the loading, and the five fields follow the order of the rows.
  auto* locator = new KcMatrixLocator(nullptr);
  KcSFFloat width(locator->m_cellWidth.Inches());
  KcSFFloat height(locator->m_cellHeight.Inches());
  KcSFFloat horizontal(locator->m_horzGap.Inches());
  KcSFFloat vertical(locator->m_vertGap.Inches());
  KcFieldVector defaults;
  defaults.SetFields(5, &locator->m_fillByRows, &width, &height, &horizontal, &vertical);
  LoadPropertyData(kRows, defaults, list);
  locator->Release();
}

// ------------------------------------------------------------------- spiral

KcSpiralLocator::KcSpiralLocator(KcGraphicCanvas* canvas)
    : KcZoomedListLocator(canvas, 0.05, 20.0) {
  TwoPi();
}

// The first item stands straight above the centre and the others follow clockwise, since x takes
// the sine and y the cosine. The radius factor applies to a whole turn and is spread over its
// items by the root. With 8 items per turn, a factor of 0.5 and a radius of 4, the third item lies
// at 90 degrees, about 3.36 to the right, and the ninth is above the centre again at 2. Items per
// turn must not be zero, as it is a divisor.
void KcSpiralLocator::PlaceItems(KcPropertyContext* context, bool move) {
  const double perTurn = GetItemsPerTurn();
  const double step = TwoPi() / perTurn;
  const double radiusStep = std::pow(GetRadiusFactor(), 1.0 / perTurn);
  double angle = 0.0;
  double r = m_radius.Inches();
  double scale = 1.0;
  for (KcLLItem* item = GetFirstItem(); item != nullptr; item = item->GetNextSib()) {
    auto* standard = static_cast<KcStdListItem*>(item);
    const double x = r * std::sin(angle);
    const double y = r * std::cos(angle);
    // A move changes positions alone; the scales written by the first layout stay. The scale
    // factor compounds from item to item, not from turn to turn.
    if (move) {
      standard->MoveItemTo(context, x, y);
    } else {
      standard->SetXScale(scale);
      standard->SetYScale(scale);
      standard->SetXTranslation(x);
      standard->SetYTranslation(y);
    }
    angle += step;
    r *= radiusStep;
    scale *= GetScaleFactor();
  }
}

void KcSpiralLocator::OnCompleteInit(KcPropertyContext* context) {
  PlaceItems(context, false);
  // From here on a changed plot area moves the items; before this it just sets the radius that the
  // first layout will use.
  m_laidOut = true;
}

// The radius is half the shorter side, so a plot of 6 by 4 inches gives 2. An unchanged radius
// leaves the items alone, because the plot size enters their positions through the radius only.
void KcSpiralLocator::SetPlotAreaDimensions(KcPropertyContext* context, const KcDimension& width,
                                            const KcDimension& height) {
  KcZoomedListLocator::SetPlotAreaDimensions(context, width, height);
  const double radius = 0.5 * std::min(width.Inches(), height.Inches());
  const bool changed = radius != m_radius.Inches();
  m_radius = radius;
  if (m_laidOut && changed) PlaceItems(context, true);
}

// The plot area is always part of the box of a shown spiral, so the box does not collapse when
// there are no objects to enclose.
int KcSpiralLocator::UpdateCompositeBox() {
  if (!Visible() || Ignore()) return 0;
  KcWBox plot;
  GetPlotAreaWorld(&plot);
  if (KcListLocator::UpdateCompositeBox() != 0)
    ChangeWorldBox().include(&plot);
  else
    ChangeWorldBox() = plot;
  m_corner = WorldBox().center();
  return 1;
}

bool KcSpiralLocator::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                    LONG dispId, KcFieldVariant& value) {
  // The cases choose a field and the type to read it as; the same type goes into the error report.
  // The zoom bounds leave early because they accept zero.
  KcSFFloat* field = nullptr;
  KeFieldType type = SFPercentage;
  switch (dispId) {
    case ScaleFactorDispId: field = &m_scaleFactor; break;
    case RadiusFactorDispId: field = &m_radiusFactor; break;
    case ItemsPerTurnDispId:
      field = &m_itemsPerTurn;
      type = SFFloat;
      break;
    case MinZoomDispId: return SetZoomBound(context, identifier, dispId, value, m_minZoom);
    case MaxZoomDispId: return SetZoomBound(context, identifier, dispId, value, m_maxZoom);
    default: return Unknown(context, identifier, dispId);
  }
  double number = 0;
  const bool read = type == SFFloat ? value.GetFloat(number) : value.GetPercentage(number);
  if (!read) return BadType(this, context, identifier, dispId, value, type);
  // A refused zero was reported and keeps the old value.
  if (!GetClippedDouble(context, identifier, dispId, number,
                        ClipRefuseZero | ClipNegativeToZero | ClipToShort, &number))
    return true;
  // A negative number clipped to zero must not be stored either: zero items per turn would break
  // the divisions in PlaceItems, and a zero radius factor would put each item after the first at
  // the centre.
  if (number > 0.0) field->SetValue(number);
  DropDrawStartItem();
  return true;
}

bool KcSpiralLocator::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case ScaleFactorDispId: value.SetPercentage(GetScaleFactor()); return true;
    case RadiusFactorDispId: value.SetPercentage(GetRadiusFactor()); return true;
    case ItemsPerTurnDispId: value.SetFloat(GetItemsPerTurn()); return true;
    case MinZoomDispId: value.SetPercentage(GetMinVisibleZoom()); return true;
    case MaxZoomDispId: value.SetPercentage(GetMaxVisibleZoom()); return true;
    default: return false;
  }
}

bool KcSpiralLocator::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

KiClassInfo* KcSpiralLocator::GetClassInfo() { return GetClassInfoStatic(); }
KiClassInfo* KcSpiralLocator::GetClassInfoStatic() {
  return TClassInfoCache<KcSpiralLocator>::Instance();
}

void KcSpiralLocator::GetPropertySet(KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_SCALE_FACTOR, ScaleFactorDispId, SFPercentage, VT_R8},
      {IDS_PROP_RADIUS_FACTOR, RadiusFactorDispId, SFPercentage, VT_R8},
      {IDS_PROP_ITEMS_PER_TURN, ItemsPerTurnDispId, SFFloat, VT_R8},
      {IDS_PROP_MIN_VISIBLE_ZOOM, MinZoomDispId, SFPercentage, VT_R8},
      {IDS_PROP_MAX_VISIBLE_ZOOM, MaxZoomDispId, SFPercentage, VT_R8},
  };
  // These members are fields already, so the vector points straight into the locator, which must
  // not be released before the defaults are loaded.
  auto* locator = new KcSpiralLocator(nullptr);
  KcFieldVector defaults;
  defaults.SetFields(5, &locator->m_scaleFactor, &locator->m_radiusFactor,
                     &locator->m_itemsPerTurn, &locator->m_minZoom, &locator->m_maxZoom);
  LoadPropertyData(kRows, defaults, list);
  locator->Release();
}
