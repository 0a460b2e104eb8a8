/*
 * Edits and stores one data symbol whose meaning hangs on its kind, a glyph type from 32 to 41.
 * The kind table gives each kind its default name, its placing properties and the properties that
 * take width and height, while switches on the kind choose the property set and spread a move over
 * the right properties. Grips and box resizing first ask what can be stretched; a resize then
 * writes the extents and hands the remaining shift to the move. Loading reads the kind before
 * anything that depends on it.
 */
#include "client/korbench/nodes/graphs/data_symbol_node.h"

#include <cmath>

#include "axl/functions/owned_list.h"
#include "client/korbench/nodes/drawing_node_class.h"
#include "client/korbench/nodes/grip.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/node_geometry.h"
#include "client/korbench/scene/scene_format_error.h"
#include "client/korbench/shell/output_sink.h"
#include "gpk/canvas/glyph.h"
#include "gpk/links/data_bar_obj.h"
#include "gpk/links/interval_obj.h"
#include "gpk/links/pie_slice_obj.h"
#include "gpk/objects/graphic_obj.h"
#include "gpk/objects/marker_obj.h"
#include "gpk/props/field_variant.h"
#include "resources/korbenchres/resource.h"

namespace {

constexpr DWORD kDataSymbolClass = 41;
constexpr WORD kSymbolVersion = 0x0101;
constexpr WORD kSymbolFlatVersion = 0x0100;
constexpr UINT kMarker = 40;
constexpr UINT kPieSlice = 41;
constexpr LONG kNoOldProperty = 0x7fffffff;

// The row of kind k is kKinds[k - 32], so the rows must stay in kind order. Kind 36, for example,
// is the fifth row: two placing properties, a width written as property 1 plus the extent, and no
// height.
struct KindRow {
  UINT nameId;
  int locationCount;
  // The properties that take the width and the height; 0 refused. A
  // negative id is written as property 1 plus the extent.
  LONG width;
  LONG height;
};

// Kinds 32 to 41.
constexpr KindRow kKinds[] = {
    {IDS_VERT_VALUE_BAR_NODE_NAME, 4, 2, 4},  {IDS_HORZ_VALUE_BAR_NODE_NAME, 4, 4, 2},
    {IDS_VERT_LABEL_BAR_NODE_NAME, 4, 2, 4},  {IDS_HORZ_LABEL_BAR_NODE_NAME, 4, 4, 2},
    {IDS_VERT_EVENT_BAND_NODE_NAME, 2, -2, 0}, {IDS_HORZ_EVENT_BAND_NODE_NAME, 2, 0, -2},
    {IDS_STOCK_BAR_NODE_NAME, 6, 2, 0},       {IDS_CANDLE_BAR_NODE_NAME, 6, 2, 0},
    {IDS_MARKER_NODE_NAME, 1, 0, 0},          {IDS_PIE_SLICE_NODE_NAME, 0, 0, 0},
};

// Null for a kind outside the table, which each caller here tests before it uses the row.
const KindRow* Row(UINT kind) { return kind >= 32 && kind <= 41 ? &kKinds[kind - 32] : nullptr; }

}  // namespace

// The base is built with 0; the kind's own name comes from the call, which takes a kind and not a
// string id as the base's method of the same name does.
KcDataSymbolNode::KcDataSymbolNode(UINT kind) : KcGraphicNode(0u), m_kind(kind) { SetDefaultNameId(kind, true); }

void KcDataSymbolNode::SetDefaultNameId(UINT kind, bool rename) {
  if (const KindRow* row = Row(kind)) KcGraphicNode::SetDefaultNameId(row->nameId, rename);
}

void KcDataSymbolNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = kDataSymbolClass; }

CString KcDataSymbolNode::GetClassName() const {
  return KcGlyph::getGlyphTypeName(static_cast<KeGlyphType>(m_kind));
}

bool KcDataSymbolNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr) return false;
  switch (m_kind) {
    case 32:
    case 33:
      KcValueBarObj::GetPropertySet(infos);
      return true;
    case 34:
    case 35:
      KcLabelBarObj::GetPropertySet(infos);
      return true;
    case 36:
      KcVertEventBandObj::GetPropertySet(infos);
      return true;
    case 37:
      KcHorzEventBandObj::GetPropertySet(infos);
      return true;
    case 38:
      KcStockBarObj::GetPropertySet(infos);
      return true;
    case 39:
      KcCandleBarObj::GetPropertySet(infos);
      return true;
    case kMarker:
      KcMarkerObj::GetPropertySet(infos);
      return true;
    case kPieSlice:
      KcPieSliceObj::GetPropertySet(infos);
      return true;
    default:
      return false;
  }
}

void KcDataSymbolNode::Serialize(CArchive& ar) {
  KcGraphicNode::Serialize(ar);
  if (ar.IsStoring()) {
    ar << kSymbolVersion << static_cast<uint32_t>(m_kind);
    return;
  }
  const WORD version = korvane::ReadArchiveWord(ar);
  if (version != kSymbolVersion && version != kSymbolFlatVersion) ThrowSceneFormatError();
  uint32_t kind = 0;
  ar >> kind;
  m_kind = kind;
  SetDefaultNameId(m_kind, false);
  // A current record ends here. The moves below use property numbers that differ by kind, so they
  // have to wait until the kind is read.
  if (version != kSymbolFlatVersion) return;
  // The older record kept the pen and fill settings flat.
  switch (m_kind) {
    case 32:
    case 33:
    case 34:
    case 35:
      MoveIntoLineStyleGroup(10, 12, 11, 20);
      MoveIntoFillStyleGroup(8, 6, 7, 9, 5, 21);
      break;
    case 36:
    case 37:
      MoveIntoLineStyleGroup(8, 10, 9, 20);
      MoveIntoFillStyleGroup(6, 4, 5, 7, 3, 21);
      break;
    case 38:
      MoveIntoLineStyleGroup(10, 12, 11, 20);
      break;
    case 39:
      MoveIntoLineStyleGroup(17, 19, 18, 50);
      // These groups had no flag property: the id moves nothing.
      MoveIntoFillStyleGroup(11, 9, 10, 12, kNoOldProperty, 30);
      MoveIntoFillStyleGroup(15, 13, 14, 16, kNoOldProperty, 40);
      break;
    case kPieSlice:
      MoveIntoLineStyleGroup(7, 9, 8, 10);
      MoveIntoFillStyleGroup(3, 5, 6, 4, 2, 11);
      break;
    default:
      break;
  }
}

int KcDataSymbolNode::GetLocationIds(CDWordArray& ids) const {
  const KindRow* row = Row(m_kind);
  if (row == nullptr) return 0;
  // The marker's point is property 2, so its row's count of 1 can't serve as a range that starts
  // at id 1.
  if (m_kind == kMarker) {
    ids.Add(2);
    return 1;
  }
  for (int id = 1; id <= row->locationCount; ++id) ids.Add(static_cast<DWORD>(id));
  return row->locationCount;
}

// Returns the count, 0 for a kind without placing properties (the pie slice), or -1 when the list
// is null or an id has no info.
int KcDataSymbolNode::GetLocationInfos(KcPropertyInfoDLP* infos) {
  CDWordArray ids;
  const int count = GetLocationIds(ids);
  if (count == 0) return 0;
  if (GetPropertyInfos() == nullptr || infos == nullptr) return -1;
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
    KcPropertyInfo* info = FindPropertyInfo(static_cast<LONG>(ids[i]));
    if (info == nullptr) return -1;
    infos->AddTail(info);
  }
  return count;
}

bool KcDataSymbolNode::SetLocation(const KcDimension& x, const KcDimension& y) {
  return m_kind == kMarker && SetPointProperty(2, KcWPoint(x.Inches(), y.Inches())) != nullptr;
}

void KcDataSymbolNode::Warn(UINT id) const {
  CString text;
  AfxFormatString1(text, id, GetName());
  korvane::studio::AddOutputMessage(text, OutputWarning);
}

void KcDataSymbolNode::AddTo(LONG id, double delta) {
  // A zero shift returns before the write, so a coordinate that does not move keeps the form in
  // which it is stored.
  if (delta == 0) return;
  KcFieldVariant value;
  double number = 0;
  if (!GetPropertyField(id, &value) || !value.GetFloat(number)) return;
  SetNumberProperty(id, number + delta);
}

bool KcDataSymbolNode::MoveBy(const KcWPoint& delta) {
  KcGroupNode* parent = GetParent();
  // A parent that places this child is moved in its stead; the symbol's own properties stay as
  // they are.
  if (parent != nullptr && parent->PlacesChild(this)) return parent->MoveBy(delta);
  const double dx = delta.x;
  const double dy = delta.y;
  // Each kind maps the two directions onto its own properties: the vertical value bar takes dx in
  // 1 and dy in 3, the horizontal one the other way round. The bars' extents, 2 and 4, are not
  // shifted. Where one direction is fixed, a shift in it only warns; the other direction is still
  // applied, and the result is false when that one is zero.
  switch (m_kind) {
    case 32:
      AddTo(1, dx);
      AddTo(3, dy);
      return true;
    case 33:
      AddTo(3, dx);
      AddTo(1, dy);
      return true;
    case 34:
      if (dx != 0) Warn(IDS_LABEL_BAR_X_FIXED);
      if (dy == 0) return false;
      AddTo(3, dy);
      return true;
    case 35:
      if (dy != 0) Warn(IDS_LABEL_BAR_Y_FIXED);
      if (dx == 0) return false;
      AddTo(3, dx);
      return true;
    case 36:
      if (dy != 0) Warn(IDS_EVENT_BAND_Y_FIXED);
      if (dx == 0) return false;
      AddTo(1, dx);
      // Both edges shift alike, which keeps the band's width: with dx 1, edges at 2 and 5 go to 3
      // and 6.
      AddTo(2, dx);
      return true;
    case 37:
      if (dx != 0) Warn(IDS_EVENT_BAND_X_FIXED);
      if (dy == 0) return false;
      AddTo(1, dy);
      AddTo(2, dy);
      return true;
    case 38:
    case 39:
      AddTo(1, dx);
      // The four vertical values shift together, so the distances between them stay. Property 2 is
      // the width and is left out.
      for (LONG id = 3; id <= 6; ++id) AddTo(id, dy);
      return true;
    case kMarker: {
      KcFieldVariant value;
      KcWPoint point;
      // Only a point the marker holds moves.
      if ((dx == 0 && dy == 0) || FindPropertyById(2) == nullptr || !GetPropertyField(2, &value) ||
          !value.GetPoint(point))
        return true;
      return SetPointProperty(2, KcWPoint(point.x + dx, point.y + dy)) != nullptr;
    }
    default:
      return false;
  }
}

LONG KcDataSymbolNode::ExtentProperty(bool width, bool* fromStart) const {
  const KindRow* row = Row(m_kind);
  // The sign in the table carries the flag: -2 for the vertical event band gives id 2 with
  // fromStart set, 4 gives id 4 with it clear, and 0 means that the kind refuses this extent.
  const LONG id = row == nullptr ? 0 : width ? row->width : row->height;
  *fromStart = id < 0;
  return id < 0 ? -id : id;
}

bool KcDataSymbolNode::CanSetWidth() const {
  bool fromStart = false;
  return ExtentProperty(true, &fromStart) != 0;
}

bool KcDataSymbolNode::CanSetHeight() const {
  // The horizontal band's height is set directly only: the editor asks
  // first and leaves it.
  bool fromStart = false;
  return m_kind != 37 && ExtentProperty(false, &fromStart) != 0;
}

bool KcDataSymbolNode::SetExtent(bool width, double extent) {
  bool fromStart = false;
  const LONG id = ExtentProperty(width, &fromStart);
  if (id == 0) return false;
  if (!fromStart) return SetNumberProperty(id, extent) != nullptr;
  KcFieldVariant value;
  double start = 0;
  // The end is derived from property 1, so a start that can't be read as a number leaves the end
  // unwritten. A start of 3 and an extent of 1.5 put 4.5 into the property.
  if (!GetPropertyField(1, &value) || !value.GetFloat(start)) return false;
  return SetNumberProperty(id, start + extent) != nullptr;
}

bool KcDataSymbolNode::SetWidth(const KcDimension& width) { return SetExtent(true, width.Inches()); }

bool KcDataSymbolNode::SetHeight(const KcDimension& height) { return SetExtent(false, height.Inches()); }

bool KcDataSymbolNode::Resize(const KcWBox& oldBox, const KcWBox& newBox, bool width, bool height) {
  double left = newBox.left(), right = newBox.right(), lower = newBox.lower(), upper = newBox.upper();
  // A refused direction falls back to the old edges, so its shift comes out as zero below and
  // MoveBy does not warn a second time.
  if (width && !CanSetWidth()) {
    Warn(IDS_SYMBOL_WIDTH_FIXED);
    left = oldBox.left();
    right = oldBox.right();
    width = false;
  }
  if (height && !CanSetHeight()) {
    Warn(IDS_SYMBOL_HEIGHT_FIXED);
    lower = oldBox.lower();
    upper = oldBox.upper();
    height = false;
  }
  if ((!width && !height) || m_kind < 32 || m_kind > 39) return false;
  double dx = 0;
  double dy = 0;
  // The shift follows the point by which the kind is placed. A vertical value bar is placed by its
  // middle and its lower edge: stretched from x 0..2 to 0..3, it needs a dx of 0.5. A vertical
  // event band is placed by its left edge, so pulling its right edge gives a dx of 0.
  switch (m_kind) {
    case 33:
    case 35:
    case 36:
      dx = left - oldBox.left();
      dy = (lower + upper - oldBox.lower() - oldBox.upper()) / 2;
      break;
    case 38:
    case 39:
      dx = (left + right - oldBox.left() - oldBox.right()) / 2;
      dy = (lower + upper - oldBox.lower() - oldBox.upper()) / 2;
      break;
    default:
      dx = (left + right - oldBox.left() - oldBox.right()) / 2;
      dy = lower - oldBox.lower();
      break;
  }
  // For an event band from 2 to 5 pulled to 1 to 5, the new width 4 first puts property 2 at 6;
  // the move by -1 then brings the edges to 1 and 5.
  if (width) SetWidth(KcDimension(right - left));
  if (height) SetHeight(KcDimension(upper - lower));
  // MoveBy compares the shifts with exact zero, so rounding residue has to go first or it would
  // raise warnings about a fixed direction.
  MoveBy(KcWPoint(SnapNearZero(dx), SnapNearZero(dy)));
  return true;
}

void KcDataSymbolNode::CreateGrips(KcGripView* view, KcGripDLP* grips, KcGlyph* glyph) {
  auto* graphic = dynamic_cast<KcGraphicObj*>(glyph);
  if (!HasGrips() || graphic == nullptr || grips == nullptr) return;
  KcWBox box;
  graphic->GetFullBoundingBox(&box, false);
  const bool width = CanSetWidth();
  const bool height = CanSetHeight();
  const KcWPoint centre = box.center();
  auto add = [&](UINT kind, double x, double y) {
    auto* grip = new KcGrip(view, this, kind, KcWPoint(x, y));
    grips->AddTail(grip);
    grip->Release();
  };
  // A corner stretches what the symbol can stretch: both ways, only the
  // height, or (neither or only the width) horizontally.
  auto corner = [&](UINT both, UINT vertical, UINT horizontal) {
    // The grip kinds run from 0 at the upper left to 7 at the lower right, row by row. A stock
    // bar, which changes its width alone, gets kind 3 at its three left positions and kind 4 at
    // its three right ones.
    return height ? (width ? both : vertical) : horizontal;
  };
  add(corner(0, 1, 3), box.left(), box.upper());
  if (height) add(1, centre.x, box.upper());
  add(corner(2, 1, 4), box.right(), box.upper());
  if (width) {
    add(3, box.left(), centre.y);
    add(4, box.right(), centre.y);
  }
  add(corner(5, 6, 3), box.left(), box.lower());
  if (height) add(6, centre.x, box.lower());
  add(corner(7, 6, 4), box.right(), box.lower());
}
