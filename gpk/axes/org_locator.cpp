/*
 * Lays out organisation charts and keeps their states, buttons and links in step with the layout.
 * KcLayeredLayout::Run copies the tree's visible items into records, works on those alone, and
 * moves the real items in its last step. KcOrgLocator and KcOrgTree both call it from
 * UpdateLayout, then place the child buttons and rebuild the links, which depend on the new
 * positions. Visibility and open flags are set apart from the layout, in InitializeItems and
 * UpdateStates, either from the item's level or from its zoom. In both classes m_inLayout turns a
 * nested UpdateLayout call into a no-op.
 */
#include "gpk/axes/org_locator.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <unordered_map>
#include <vector>

#include "gpk/axes/layout_support.h"
#include "gpk/links/connection_point_obj.h"
#include "gpk/links/link_obj_list.h"
#include "gpk/links/right_angle_link_obj.h"
#include "gpk/objects/bounded_obj.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/float_field.h"
#include "gpk/props/int_field.h"
#include "gpk/props/string_field.h"
#include "resources/sharedres/resource.h"

namespace {

// Movement below this many inches counts as none, so that centring ends.
constexpr double kMoveTolerance = 1e-9;

// Working copy of one item during Run. The parent and child members are indexes into the records
// vector, with -1 for none, so they stay valid when the vector grows. x is the middle of the
// position box, while Left and Right give the edges of the bounding box. With a position box from
// 0 to 2 and a box from 0 to 3, offset is 1 - 1.5 = -0.5, and at x 1 the edges come out as 0 and
// 3.
struct Record {
  KcTLItem* item;
  int level;
  double boxWidth;
  double offset;  // middle of the position box minus middle of the box
  double x = 0;
  int parent = -1;
  int firstChild = -1;
  int lastChild = -1;
  // Siblings are records with the same parent record. An item whose parent has no record counts as
  // a sibling of the other top records.
  bool hasPrevSib = false;
  bool hasNextSib = false;
  double Left() const { return x - offset - boxWidth / 2; }
  double Right() const { return x - offset + boxWidth / 2; }
  bool OpenWithChildren() const { return item->IsOpen() && firstChild >= 0; }
};

// One row of the chart. running is the right end of what the first placement has put in the row so
// far; tallest decides how far down the next row starts.
struct Level {
  std::vector<int> records;  // in the visible order
  double tallest = 0;
  double y = 0;
  double running = 0;
};

}  // namespace

// ------------------------------------------------------------ layered layout

namespace {

// Works from the top row down, so a parent has its place for this pass before its children are
// centred under it. Families move only to the right; one that stands too far right is left for
// CentreParents, which brings the parent over instead. Returns whether anything moved.
bool CentreChildren(const KcLayeredLayout& layout, std::vector<Record>& records,
                    std::vector<Level>& levels) {
  bool moved = false;
  for (size_t level = 0; level < levels.size(); ++level) {
    const std::vector<int>& row = levels[level].records;
    const double gap = layout.HorizontalGap(static_cast<int>(level));
    for (size_t i = 0; i < row.size(); ++i) {
      Record& r = records[row[i]];
      if (r.parent < 0 || r.hasPrevSib) continue;
      const Record& parent = records[r.parent];
      // The first child's x that puts the midpoint of first and last child under the parent. With
      // the parent at 5 and the outer children at 1 and 3, the target is 5 - (3 - 1) / 2 = 4; the
      // family shifts by 3 to 4 and 6, whose middle is 5.
      const double target = parent.x - (records[parent.lastChild].x - r.x) / 2;
      if (target - r.x <= kMoveTolerance) continue;
      double shift = target - r.x;
      r.x += shift;
      moved = true;
      for (size_t j = i + 1; j < row.size(); ++j) {
        Record& follower = records[row[j]];
        // Siblings take the full shift, which keeps the spacing inside a family. At the start of
        // another family the shift is cut to what restores the gap, and that family then moves as
        // a whole by the smaller amount. If a family moved by 3 and the next one stood 1 away, the
        // space is now -2, so with a gap of 0.25 the next one moves by 2.25. The walk ends at the
        // first family with enough room.
        if (!follower.hasPrevSib) {
          const double space = follower.Left() - records[row[j - 1]].Right();
          if (space >= gap - kMoveTolerance) break;
          shift = gap - space;
        }
        follower.x += shift;
      }
    }
  }
  return moved;
}

// The counterpart of CentreChildren, from the bottom row up, so that children are in place before
// their parent is centred over them. It too moves items only to the right: a parent at 5 with
// outer children at 4 and 8 goes to 6. A parent already right of that centre stays, and the next
// CentreChildren pass brings its children over.
bool CentreParents(const KcLayeredLayout& layout, std::vector<Record>& records,
                   std::vector<Level>& levels) {
  bool moved = false;
  for (size_t level = levels.size(); level-- > 0;) {
    const std::vector<int>& row = levels[level].records;
    const double gap = layout.HorizontalGap(static_cast<int>(level));
    for (size_t i = row.size(); i-- > 0;) {
      Record& r = records[row[i]];
      if (!r.OpenWithChildren()) continue;
      const double centre = (records[r.firstChild].x + records[r.lastChild].x) / 2;
      if (centre - r.x <= kMoveTolerance) continue;
      r.x = centre;
      moved = true;
      // Each neighbour to the right is pushed just far enough to restore the gap, siblings
      // included. This can carry a parent past the centre of its children, which is why Run
      // repeats both passes.
      for (size_t j = i + 1; j < row.size(); ++j) {
        Record& follower = records[row[j]];
        const double space = follower.Left() - records[row[j - 1]].Right();
        if (space >= gap - kMoveTolerance) break;
        follower.x += gap - space;
      }
    }
  }
  return moved;
}

// Spreads the slack that centring left between siblings. The first and last of a family and open
// items with children stay put, so the centring of parents over children still holds afterwards.
// Only the runs of other siblings between those fixed items move, and they may move left as well
// as right.
void SpaceEvenly(const KcLayeredLayout& layout, std::vector<Record>& records,
                 std::vector<Level>& levels) {
  for (size_t level = 0; level < levels.size(); ++level) {
    const std::vector<int>& row = levels[level].records;
    const double gap = layout.HorizontalGap(static_cast<int>(level));
    for (size_t i = 1; i < row.size(); ++i) {
      Record& start = records[row[i]];
      if (!start.hasPrevSib || !start.hasNextSib || start.OpenWithChildren()) continue;
      const Record& before = records[row[i - 1]];
      // free adds up the spaces on both sides of each item in the run, and needed is the least
      // those spaces may total. The loop stops at the anchor, the fixed item that closes the run.
      double free = start.Left() - before.Right();
      double needed = gap;
      size_t anchor = i + 1;
      for (; anchor < row.size(); ++anchor) {
        const Record& next = records[row[anchor]];
        free += next.Left() - records[row[anchor - 1]].Right();
        needed += gap;
        if (!next.hasNextSib || next.OpenWithChildren()) break;
      }
      if (anchor >= row.size()) break;
      const size_t count = anchor - i;
      if (free > needed) {
        // A run of count items has count + 1 spaces. One item with 0.25 on its left and 1.25 on
        // its right has 1.5 free against 0.5 needed at a gap of 0.25, so both spaces become 0.75.
        const double even = free / static_cast<double>(count + 1);
        double edge = before.Right();
        for (size_t j = i; j < anchor; ++j) {
          Record& moving = records[row[j]];
          // Solves Left() for x, so that the left edge of the box, not of the position box, lands
          // at edge + even.
          moving.x = edge + even + moving.offset + moving.boxWidth / 2;
          edge = moving.Right();
        }
      }
      // The anchor is fixed, so the search goes on behind it, where it serves as the left
      // neighbour of the next run.
      i = anchor;
    }
  }
}

}  // namespace


// Items are moved in the last step alone, so both early returns of false leave the tree as it was.
bool KcLayeredLayout::Run(KcTreeObj* tree, KcPropertyContext* context) const {
  std::vector<Record> records;
  std::vector<Level> levels;
  try {
    // 1. Records in the visible order; children, siblings and parents are
    // those that take part.
    std::unordered_map<const KcTLItem*, int> index;
    std::unordered_map<int, int> lastOfFamily;  // parent record (-1 top) -> last record
    for (KcTLItem* item = tree->FindFirst(); item != nullptr; item = tree->FindNext(item)) {
      KcWBox box;
      KcWBox position;
      item->GetBoundingBoxInches(box);
      item->GetPositionBoxInches(position);
      const int level = item->GetLevel();
      Record record{item, level, box.width(), position.center().x - box.center().x};
      const int self = static_cast<int>(records.size());
      // The lookup finds a parent only if it came earlier in the visible order; otherwise the
      // record joins the top family under key -1.
      auto parent = item->GetParent() != nullptr ? index.find(item->GetParent()) : index.end();
      record.parent = parent != index.end() ? parent->second : -1;
      auto last = lastOfFamily.find(record.parent);
      if (last != lastOfFamily.end()) {
        record.hasPrevSib = true;
        records[last->second].hasNextSib = true;
      }
      lastOfFamily[record.parent] = self;
      if (record.parent >= 0) {
        // This reference must not be used after the push_back below, which can move the records in
        // memory.
        Record& up = records[record.parent];
        if (up.firstChild < 0) up.firstChild = self;
        up.lastChild = self;
      }
      index.emplace(item, self);
      // Grown before the reference to the row is taken, since resize can move the levels.
      if (static_cast<int>(levels.size()) <= level) levels.resize(level + 1);
      // 2. First placement.
      Level& row = levels[level];
      // The first item of a row gets no gap before it. After that, running takes in the gap, any
      // part of the box that sticks out left of the position box, the position width, and any part
      // that sticks out on the right. Two plain items 2 wide with a gap of 0.25 get x 1 and x
      // 3.25.
      if (!row.records.empty()) {
        row.running += Gap(m_h, level);
        if (position.left() > box.left()) row.running += position.left() - box.left();
      }
      row.tallest = std::max(row.tallest, box.height());
      record.x = row.running + position.width() / 2;
      row.running += position.width();
      if (box.right() > position.right()) row.running += box.right() - position.right();
      row.records.push_back(self);
      records.push_back(record);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (records.empty()) return false;

  // 3./4. Centring, level by level, until nothing moves.
  for (bool firstRound = true;; firstRound = false) {
    // The first round goes on to CentreParents even when no family moved, because a parent may
    // still stand left of its children's centre. In later rounds, a pass without movement means
    // the other pass would find nothing new.
    if (!CentreChildren(*this, records, levels) && !firstRound) break;
    if (!CentreParents(*this, records, levels)) break;
  }
  // 5. Even spacing within families.
  SpaceEvenly(*this, records, levels);
  // 6. Rows.
  for (size_t level = 1; level < levels.size(); ++level)
    levels[level].y = levels[level - 1].y - (levels[level - 1].tallest + Gap(m_v, static_cast<int>(level - 1)));
  // 7. Placement.
  const double x0 = records.front().x;
  for (const Record& record : records)
    record.item->MoveItemTo(context, record.x - x0, levels[record.level].y);
  return true;
}

double KcLayeredLayout::Gap(double gap, int level) const {
  // Level 0 keeps the full gap. With 0.25 and a factor of 0.75, level 1 gets 0.1875 and level 2
  // gets 0.140625.
  return m_scaled ? gap * std::pow(m_f, level) : gap;
}

// ---------------------------------------------------------------- shared help

double korvane::layout::ItemZoom(const KcItem* item, double elevation) {
  const double itemElevation = item->GetItemElevation(elevation);
  // The huge value stands for an item at no distance. In UpdateStates it passes the lower zoom
  // limit and so opens the parent, but it lies beyond a maximum such as the default 100.
  return itemElevation == 0.0 ? 1e300 : 100.0 / itemElevation;
}

void korvane::layout::SetOpenIfChanged(KcTLItem* item, bool open) {
  if (item != nullptr && item->IsOpen() != open) item->SetOpenState(open);
}

bool korvane::layout::FirstItemBox(const KcTreeObj* tree, KcWBox& box) {
  KcTLItem* first = tree->FindFirst();
  KcGraphicObj* object = first != nullptr ? first->GetItemObj() : nullptr;
  if (object == nullptr) return false;
  box = object->get_bbox();
  if (KcGraphicObj* button = first->GetChildButton()) box.include(&button->get_bbox());
  return true;
}

// ------------------------------------------------------------------ the item

bool KcOrgItem::GetChildButtonPos(KcWPoint& point) const {
  // Without a bounded object the answer is false, even if the item has another object whose box
  // could be used.
  KcBoundedObj* bounded = GetBoundedObj();
  if (bounded == nullptr) return false;
  const KcConnectionPointObjDLP* points = bounded->GetConnectionPointList();
  if (points != nullptr && !points->IsEmpty()) {
    KcConnectionPointObj* chosen = nullptr;
    for (POSITION position = points->GetHeadPosition(); position != nullptr;) {
      KcConnectionPointObj* candidate = points->GetNext(position);
      if (candidate != nullptr && !candidate->CanCreateLink()) {
        chosen = candidate;
        break;
      }
    }
    // Every point can start links, so the first one in the list serves.
    if (chosen == nullptr) chosen = points->GetHead();
    if (chosen != nullptr) {
      point = chosen->GetCorner();
      return true;
    }
  }
  KcGraphicObj* object = GetItemObj();
  if (object == nullptr) return false;
  const KcWBox& box = object->get_bbox();
  point = KcWPoint(box.center().x, box.bottom());
  return true;
}

// --------------------------------------------------------------- the locator

KcItem* KcOrgLocator::CreateItem() { return new (std::nothrow) KcOrgItem(this); }

// Open states must be set before UpdateStates, which derives visibility from the parent's flag
// when the zoom range is off. In that mode items above level m_openLevels start open: with 1,
// level 0 is open and level 1 shows, closed. With the zoom range on, the view decides what is
// open, so the child buttons are removed.
void KcOrgLocator::InitializeItems(double elevation) {
  ApplyLevelScale<KcOrgItem>(GetLevelScale());
  for (TTreeItemIter<KcTLItem> it(GetRoot()); !it.IsDone(); it.Next()) {
    KcTLItem* item = it.CurrentItem();
    if (GetUseZoomRange() || !item->HasChildren())
      item->RemoveChildButton();
    else
      item->AddChildButton();
    if (!GetUseZoomRange()) item->SetOpenState(item->GetLevel() < m_openLevels);
  }
  UpdateStates(elevation);
}

void KcOrgLocator::OnBeginChildUpdate(KcPropertyContext*, double elevation) { UpdateStates(elevation); }

void KcOrgLocator::UpdateStates(double elevation) {
  for (TTreeItemIter<KcTLItem> it(GetRoot()); !it.IsDone(); it.Next()) {
    KcTLItem* item = it.CurrentItem();
    KcTLItem* parent = item->GetParent();
    if (GetUseZoomRange()) {
      // Each item is judged by its own zoom. At the default minimum of 0.75, an item elevation of
      // 100 gives zoom 1 and shows the item; 200 gives 0.5 and hides it.
      const double zoom = korvane::layout::ItemZoom(item, elevation);
      item->SetVisibleState(GetMinZoom() <= zoom && zoom <= GetMaxZoom());
      // The first child decides for its whole family. Only the lower limit counts here, so a
      // parent stays open when the view comes so close that its children pass the maximum zoom and
      // hide.
      if (parent != nullptr && item->GetPrevSib() == nullptr)
        korvane::layout::SetOpenIfChanged(parent, zoom >= GetMinZoom());
    } else {
      item->SetVisibleState(parent == nullptr || parent->IsOpen());
    }
  }
}

// Tests the zoom passed in rather than one worked out from the item's elevation, and also asks for
// an open parent when the zoom range is on.
bool KcOrgLocator::IsItemVisible(KcPropertyContext*, KcItem* item, double zoom) {
  auto* org = dynamic_cast<KcOrgItem*>(item);
  if (org == nullptr || org->IsHidden()) return false;
  if (GetUseZoomRange() && (zoom < GetMinZoom() || zoom > GetMaxZoom())) return false;
  return org->GetParent() == nullptr || org->GetParent()->IsOpen();
}

void KcOrgLocator::UpdateLayout(KcPropertyContext* context) {
  // A call that comes back here while the layout is running returns at once; the outer call
  // finishes the work.
  if (m_inLayout) return;
  m_inLayout = true;
  KcLayeredLayout(m_siblingSpacing.Inches(), m_levelSpacing.Inches(), GetLevelScale(), true)
      .Run(this, context);
  // InitializeItems gives out child buttons only when the zoom range is off. The buttons follow
  // the items, so they are placed after Run.
  if (!GetUseZoomRange())
    for (KcTLItem* item = FindFirst(); item != nullptr; item = FindNext(item)) item->UpdateChildButton();
  UpdateConnections(context);
  m_inLayout = false;
}

void KcOrgLocator::OnDataProcessed() {
  KcWBox box;
  if (!korvane::layout::FirstItemBox(this, box)) return;
  KcWBox plot;
  GetPlotAreaWorld(&plot);
  // The chart is aligned by its first item, not by its full extent: that item's box, button
  // included, is centred in the plot area with its top at the plot's top.
  KcWPoint offset(plot.center().x - box.center().x, plot.top() - box.top());
  if (offset.x != 0.0 || offset.y != 0.0) Move(&offset);
}

bool KcOrgLocator::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                 KcFieldVariant& value) {
  double number = 0;
  bool answer = false;
  switch (dispId) {
    case LevelSpacingDispId:
    case SiblingSpacingDispId: {
      KcDimension& target = dispId == LevelSpacingDispId ? m_levelSpacing : m_siblingSpacing;
      // number starts as the current value and is stored whatever the answer is, so a call that
      // leaves it untouched keeps the old setting. The level scale and zoom cases work the same
      // way.
      number = target.Inches();
      answer = SetClippedNumber(context, identifier, dispId, value, false, 7, number);
      target = number;
      return answer;
    }
    case LevelScaleDispId:
      number = GetLevelScale();
      answer = SetClippedNumber(context, identifier, dispId, value, true, 7, number);
      m_levelScale.SetValue(number);
      return answer;
    case MinZoomDispId:
    case MaxZoomDispId: {
      KcSFPercentage& target = dispId == MinZoomDispId ? m_minZoom : m_maxZoom;
      number = target.GetValue();
      answer = SetClippedNumber(context, identifier, dispId, value, true, ClipNegativeToZero, number);
      target.SetValue(number);
      return answer;
    }
    case UseZoomRangeDispId: {
      bool flag = false;
      if (!value.GetBoolean(flag))
        return korvane::layout::BadType(this, context, identifier, dispId, value, SFBool);
      m_useZoomRange.SetValue(flag);
      return true;
    }
    default: return SetOtherProperty(context, identifier, dispId, value);
  }
}

bool KcOrgLocator::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case LevelSpacingDispId: value.SetFloat(m_levelSpacing.Inches()); return true;
    case SiblingSpacingDispId: value.SetFloat(m_siblingSpacing.Inches()); return true;
    case LevelScaleDispId: value.SetPercentage(GetLevelScale()); return true;
    case MinZoomDispId: value.SetPercentage(GetMinZoom()); return true;
    case MaxZoomDispId: value.SetPercentage(GetMaxZoom()); return true;
    case UseZoomRangeDispId: value.SetBoolean(GetUseZoomRange()); return true;
    default: return GetColumnProperty(dispId, value);
  }
}

bool KcOrgLocator::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  return true;
}

KiClassInfo* KcOrgLocator::GetClassInfo() { return GetClassInfoStatic(); }
KiClassInfo* KcOrgLocator::GetClassInfoStatic() { return TClassInfoCache<KcOrgLocator>::Instance(); }

void KcOrgLocator::GetPropertySet(KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_PARENT_COLUMN, ParentColumnDispId, SFString, VT_LPSTR},
      {IDS_PROP_CHILD_COLUMN, ChildColumnDispId, SFString, VT_LPSTR},
      {IDS_PROP_LEVEL_SPACING, LevelSpacingDispId, SFFloat, VT_R8},
      {IDS_PROP_SIBLING_SPACING, SiblingSpacingDispId, SFFloat, VT_R8},
      {IDS_PROP_LEVEL_SCALE, LevelScaleDispId, SFPercentage, VT_R8},
      {IDS_PROP_USE_ZOOM_RANGE, UseZoomRangeDispId, SFBool, VT_BOOL},
      {IDS_PROP_MIN_ZOOM, MinZoomDispId, SFPercentage, VT_R8},
      {IDS_PROP_MAX_ZOOM, MaxZoomDispId, SFPercentage, VT_R8},
  };
  // A temporary locator without a canvas supplies the default values, so the property list follows
  // the member initialisers in the class.
  auto* locator = new KcOrgLocator(nullptr);
  KcOrgLocator& defaults = *locator;
  KcSFString parent;
  KcSFString child;
  KcSFFloat levelSpacing(defaults.m_levelSpacing.Inches());
  KcSFFloat siblingSpacing(defaults.m_siblingSpacing.Inches());
  KcFieldVector fields;
  // The fields stand in the order of kRows, one for each of the 8 rows; a new property needs an
  // entry in both and a new count.
  fields.SetFields(8, &parent, &child, &levelSpacing, &siblingSpacing, &defaults.m_levelScale,
                   &defaults.m_useZoomRange, &defaults.m_minZoom, &defaults.m_maxZoom);
  LoadPropertyData(kRows, fields, list);
  // Released after LoadPropertyData, because four of the fields passed to it are members of this
  // locator.
  locator->Release();
}

// ------------------------------------------------------------------ the tree

void KcOrgTree::UpdateLayout(KcPropertyContext* context) {
  if (m_inLayout) return;
  m_inLayout = true;
  // Objects come first, then their boxes, then the layout that reads those boxes, then the buttons
  // and links that depend on the positions.
  for (KcTLItem* item = FindFirst(); item != nullptr; item = FindNext(item)) {
    if (item->GetItemObj() != nullptr) continue;
    // The returned reference is not needed here and is given back at once.
    if (KcGraphicObj* made = static_cast<KcCanvasTreeItem*>(item)->CreateItemObj()) made->Release();
  }
  // The program's items get their boxes here: no data pass measures them.
  for (KcTLItem* item = FindFirst(); item != nullptr; item = FindNext(item)) item->UpdateBoundingBox(context);
  KcLayeredLayout(kGap, kGap, 1.0, false).Run(this, context);
  for (KcTLItem* item = FindFirst(); item != nullptr; item = FindNext(item)) item->UpdateChildButton();
  UpdateConnections(context);
  m_inLayout = false;
}

// Rebuilds all links from nothing, so repeated calls do not pile up duplicates. Old links are
// taken out of the tree's own lists and out of each item object's list before any new one is made.
void KcOrgTree::UpdateConnections(KcPropertyContext* context) {
  EmptyLinks(m_links);
  EmptyLinks(m_overlayLinks);
  for (KcTLItem* item = FindFirst(); item != nullptr; item = FindNext(item)) {
    KcGraphicObj* object = item->GetItemObj();
    if (object == nullptr) continue;
    object->RemoveAllLinks();
    // Takes out one by one whatever links are still in the object's list after RemoveAllLinks.
    while (object->get_links() != nullptr && !object->get_links()->IsEmpty())
      object->RemoveLink(object->get_links()->GetHead());
  }
  // Without a link list the old links are gone and no new ones are made.
  if (m_links == nullptr) return;
  for (KcTLItem* item = FindFirst(); item != nullptr; item = FindNext(item)) {
    auto* child = static_cast<KcCanvasTreeItem*>(item);
    KcCanvasTreeItem* parent = child->GetParent();
    if (child->GetItemObj() == nullptr || parent == nullptr) continue;
    // An object named by the item as link start or link end goes before the item's own object. A
    // pair that still lacks either end gets no link.
    KcGraphicObj* from = parent->GetLinkStartObj();
    if (from == nullptr) from = parent->GetItemObj();
    KcGraphicObj* to = child->GetLinkEndObj();
    if (to == nullptr) to = child->GetItemObj();
    if (from == nullptr || to == nullptr) continue;
    auto* link = new (std::nothrow) KcRightAngleLinkObj(from, to);
    // Out of memory: the links made so far stay, and the remaining children go without.
    if (link == nullptr) return;
    CString name = to->GetGlyphName();
    // The context may be null. The begin and complete calls are then left out, but the properties
    // are still set.
    if (context != nullptr) link->OnPropertiesBegin(context);
    KcFieldVariant value;
    value.SetInt(7);
    link->SetPropertyEx(context, name, KcRightAngleLinkObj::FromAttachDispId, value);
    value.SetInt(1);
    link->SetPropertyEx(context, name, KcRightAngleLinkObj::ToAttachDispId, value);
    if (KcPropertyTarget* line = link->GetPropertyInterface(KcRightAngleLinkObj::LineStyleDispId)) {
      value.SetColor(0);
      line->SetPropertyEx(context, name, 100, value);
      value.SetFloat(2.0);
      line->SetPropertyEx(context, name, 101, value);
    }
    value.SetBoolean(false);
    link->SetPropertyEx(context, name, KcRightAngleLinkObj::PipeStyleDispId, value);
    if (context != nullptr) link->OnPropertiesComplete(context);
    // The link joined both objects' link lists when it was made.
    m_links->AddTail(link);
    // Gives up the reference from creation, after the list has taken the link.
    link->Release();
  }
}
