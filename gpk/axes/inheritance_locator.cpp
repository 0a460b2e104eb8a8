/*
 * Lays a parent/child tree out as indented rows, one per visible item, and links each item to its
 * family. InitializeItems sets the scales, child buttons and open states, and UpdateStates derives
 * each item's visible state from its parent's open state. UpdateLayout then walks the visible
 * order, and MoveItemTo gives each item its link point and its bus point. Only after that are the
 * links made, because first children attach to the bus point of their parent. OnDataProcessed
 * finally shifts the finished outline to the plot area.
 */
#include "gpk/axes/inheritance_locator.h"

#include <new>

#include "gpk/axes/layout_support.h"
#include "gpk/axes/org_locator.h"
#include "gpk/links/connection_point_obj.h"
#include "gpk/links/link_obj_list.h"
#include "gpk/objects/bounded_obj.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/float_field.h"
#include "gpk/props/int_field.h"
#include "gpk/props/string_field.h"
#include "resources/sharedres/resource.h"

// ------------------------------------------------------------------ the item

KcInheritanceItem::~KcInheritanceItem() {
  if (m_busConnection != nullptr) m_busConnection->Release();
}

bool KcInheritanceItem::GetChildButtonPos(KcWPoint& point) const {
  point = m_linkPoint;
  return true;
}

KcConnectionPointObj* KcInheritanceItem::GetBusConnectionPoint() const { return m_busConnection; }

bool KcInheritanceItem::GetBusPointPos(KcWPoint& point) const {
  point = m_busPoint;
  return true;
}

void KcInheritanceItem::UpdateBoundingBox(KcPropertyContext* context) {
  // Without a bus point the composite holds nothing extra, so the base class can measure it as it
  // is.
  if (m_busConnection == nullptr) {
    KcTLItem::UpdateBoundingBox(context);
    return;
  }
  // The bus point is a child of the composite and would widen the measured box, so it is taken out
  // while the base class measures. The extra reference spans that time. It is put back only if it
  // really was detached, so a point that was not in the composite is not added by measuring.
  m_busConnection->AddRef();
  const bool detached = DetachFromComposite(m_busConnection);
  KcTLItem::UpdateBoundingBox(context);
  if (detached) AttachToComposite(m_busConnection);
  m_busConnection->Release();
}

void KcInheritanceItem::MoveItemTo(KcPropertyContext* context, double x, double y) {
  KcStdTreeItem::MoveItemTo(context, x, y);
  auto* locator = dynamic_cast<KcInheritanceLocator*>(GetTree());
  if (locator == nullptr) return;
  // The scale is a divisor below, so a level scale of 0 counts as 1 here.
  const double f = locator->GetLevelScale() != 0.0 ? locator->GetLevelScale() : 1.0;
  const double indentation = locator->GetIndentation().Inches();
  KcGraphicCanvas* canvas = GetCanvas();
  auto toWorld = [&](double px, double py) {
    KcWPoint point(px, py);
    // Without a context there is no transform to apply, and the points keep the coordinates they
    // were given.
    if (context != nullptr) context->TransformToWorld(canvas, &point, &point, false);
    return point;
  };
  // Passing the item as its own counterpart yields its first plain target point. Failing that, the
  // link point lies to the left of the item by half the indentation step that led to its level.
  if (KcConnectionPointObj* target = GetConnectionObj(this, nullptr))
    m_linkPoint = target->GetCorner();
  else
    m_linkPoint = toWorld(x - (m_scale / f) * indentation * 0.5, y);
  const KcWPoint p0 = toWorld(x, y);
  const KcWPoint p1 = toWorld(x + indentation * m_scale, y);
  const double width = p1.x - p0.x;
  // The bus point must stand above the children's link points, whose distance from their items is
  // this item's distance times the level scale. With indentation 0.2, level scale 0.5 and m_scale
  // 0.5, an item at x 0.2 has its link point at 0.1 and its bus point at 0.2 + 0.1 - 0.1 × 0.5 =
  // 0.25. A child at 0.3 with m_scale 0.25 gets its link point at 0.3 - 0.05 = 0.25, straight
  // below.
  m_busPoint = KcWPoint(p0.x + width - (p0.x - m_linkPoint.x) * f, p0.y);
  if (!CreateBusConnectionPoint()) return;
  m_busConnection->SetWorldLocation(&m_busPoint);
}

// Can be called repeatedly: an existing point is kept and reported as success. The reference from
// new belongs to m_busConnection and is released in the destructor. Items whose object is not a
// composite get no bus point.
bool KcInheritanceItem::CreateBusConnectionPoint() {
  if (m_busConnection != nullptr) return true;
  if (GetCanvas() == nullptr || dynamic_cast<KcCompositeObj*>(GetItemObj()) == nullptr) return false;
  m_busConnection = new (std::nothrow) KcSimpleConnPtObj(GetCanvas());
  if (m_busConnection == nullptr) return false;
  AttachToComposite(m_busConnection);
  return true;
}

bool KcInheritanceItem::CreateChildButton() {
  if (!KcTLItem::CreateChildButton()) return false;
  CreateBusConnectionPoint();
  return true;
}

KcConnectionPointObj* KcInheritanceItem::GetParentConnectionObj(const KcConnectionPointObj* own) const {
  if (!IsVisible()) return nullptr;
  // The sibling is tried first, so a family forms a chain and only its first child reaches the
  // parent. The result can still be null when the parent has no bus point.
  if (KcConnectionPointObj* above = GetPrevSibConnectionObj(own)) return above;
  auto* parent = dynamic_cast<KcInheritanceItem*>(GetParent());
  if (parent == nullptr || !parent->IsVisible()) return nullptr;
  return parent->m_busConnection;
}

// --------------------------------------------------------------- the locator

KcItem* KcInheritanceLocator::CreateItem() { return new (std::nothrow) KcInheritanceItem(this); }

// Each step is the previous one times the level scale. With indentation 0.2 and scale 0.5, level 3
// lies at 0.2 + 0.1 + 0.05 = 0.35, and level 0 lies at 0.
double KcInheritanceLocator::GetLevelOffset(int level) const {
  double offset = 0;
  double step = m_indentation.Inches();
  for (int i = 0; i < level; ++i) {
    offset += step;
    step *= GetLevelScale();
  }
  return offset;
}

void KcInheritanceLocator::InitializeItems(double) {
  ApplyLevelScale<KcInheritanceItem>(GetLevelScale());
  for (TTreeItemIter<KcTLItem> it(GetRoot()); !it.IsDone(); it.Next()) {
    KcTLItem* item = it.CurrentItem();
    if (item->HasChildren())
      item->AddChildButton();
    else
      item->RemoveChildButton();
    // With the default of 1 open level, items of level 0 start open and those of level 1 start
    // closed.
    item->SetOpenState(item->GetLevel() < m_openLevels);
  }
  // Visibility reads the parents' open states, so it is worked out once the loop has set them.
  UpdateStates();
}

// Looks at the direct parent alone; an item without a parent is visible.
void KcInheritanceLocator::UpdateStates() {
  for (TTreeItemIter<KcTLItem> it(GetRoot()); !it.IsDone(); it.Next()) {
    KcTLItem* parent = it.CurrentItem()->GetParent();
    it.CurrentItem()->SetVisibleState(parent == nullptr || parent->IsOpen());
  }
}

bool KcInheritanceLocator::IsItemVisible(KcPropertyContext* context, KcItem* item, double zoom) {
  auto* tree = dynamic_cast<KcInheritanceItem*>(item);
  if (tree == nullptr || tree->IsHidden()) return false;
  // The open state is read from the parent directly, so a closed parent rules its children out
  // before the base class considers the zoom.
  if (tree->GetParent() != nullptr && !tree->GetParent()->IsOpen()) return false;
  return KcTreeLocator::IsItemVisible(context, item, zoom);
}

void KcInheritanceLocator::UpdateLayout(KcPropertyContext* context) {
  // A call that arrives while a layout is running returns at once, so moving items or making links
  // cannot restart the walk.
  if (m_inLayout) return;
  m_inLayout = true;
  // The first row sits half a spacing below 0 and y falls from there: with spacing 0.2 the rows
  // lie at -0.1, -0.3 and -0.5.
  double y = -0.5 * m_rowSpacing.Inches();
  for (KcTLItem* item = FindFirst(); item != nullptr; item = FindNext(item)) {
    item->MoveItemTo(context, GetLevelOffset(item->GetLevel()), y);
    item->UpdateChildButton();
    y -= m_rowSpacing.Inches();
  }
  UpdateConnections(context);
  m_inLayout = false;
}

void KcInheritanceLocator::UpdateConnections(KcPropertyContext* context) {
  if (!CreateParentChildLinks(context, true)) return;
  KcTLItem* first = FindFirst();
  if (first == nullptr || !first->IsVisible() || first->GetBoundedObj() == nullptr) return;
  const KcConnectionPointObjDLP* points = first->GetBoundedObj()->GetConnectionPointList();
  if (points == nullptr || points->IsEmpty()) return;
  const bool pushed = context != nullptr && first->GetTransform() != nullptr;
  // The links of the first item are created under its own transform. Nothing between here and the
  // pop may return early, or the context would keep the transform.
  if (pushed) context->PushTransform(first->GetTransform());
  for (POSITION position = points->GetHeadPosition(); position != nullptr;) {
    KcConnectionPointObj* point = points->GetNext(position);
    if (point == nullptr || !point->CanCreateLink()) continue;
    // The first item has no item above it to link to, so its link-creating points look for a
    // target within the same item.
    KcConnectionPointObj* target = first->GetConnectionObj(first, point);
    KcLinkObj* link = target != nullptr ? point->CreateLink(context, target) : nullptr;
    if (link == nullptr) continue;
    m_links->AddTail(link);
    link->Release();
  }
  if (pushed) context->PopTransform();
}

void KcInheritanceLocator::OnDataProcessed() {
  KcWBox box;
  // Without a box for the first item there is nothing to align, and the outline stays where it is.
  if (!korvane::layout::FirstItemBox(this, box)) return;
  KcWBox plot;
  GetPlotAreaWorld(&plot);
  KcWPoint offset(plot.left() - box.left(), plot.top() - box.top());
  if (offset.x != 0.0 || offset.y != 0.0) Move(&offset);
}

bool KcInheritanceLocator::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                         LONG dispId, KcFieldVariant& value) {
  double number = 0;
  bool answer = false;
  switch (dispId) {
    case RowSpacingDispId:
    case IndentationDispId: {
      KcDimension& target = dispId == RowSpacingDispId ? m_rowSpacing : m_indentation;
      // The current value is loaded first because number is written back whether or not the
      // conversion succeeds.
      number = target.Inches();
      answer = SetClippedNumber(context, identifier, dispId, value, false,
                                ClipNegativeToZero | ClipToShort, number);
      target = number;
      return answer;
    }
    case LevelScaleDispId:
      number = GetLevelScale();
      answer = SetClippedNumber(context, identifier, dispId, value, true, 7, number);
      m_levelScale.SetValue(number);
      return answer;
    case OpenLevelsDispId: {
      int levels = 0;
      if (!value.GetInt(levels))
        return korvane::layout::BadType(this, context, identifier, dispId, value, SFInt);
      number = levels;
      // A negative count becomes 0, which makes InitializeItems start every item closed. Items
      // already initialized keep their open states here.
      GetClippedDouble(context, identifier, dispId, number, ClipNegativeToZero, &number);
      m_openLevels = static_cast<int>(number);
      return true;
    }
    default: return SetOtherProperty(context, identifier, dispId, value);
  }
}

bool KcInheritanceLocator::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case RowSpacingDispId: value.SetFloat(m_rowSpacing.Inches()); return true;
    case IndentationDispId: value.SetFloat(m_indentation.Inches()); return true;
    case LevelScaleDispId: value.SetPercentage(GetLevelScale()); return true;
    case OpenLevelsDispId: value.SetInt(m_openLevels); return true;
    default: return GetColumnProperty(dispId, value);
  }
}

bool KcInheritanceLocator::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  return true;
}

KiClassInfo* KcInheritanceLocator::GetClassInfo() { return GetClassInfoStatic(); }
KiClassInfo* KcInheritanceLocator::GetClassInfoStatic() {
  return TClassInfoCache<KcInheritanceLocator>::Instance();
}

void KcInheritanceLocator::GetPropertySet(KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_PARENT_COLUMN, ParentColumnDispId, SFString, VT_LPSTR},
      {IDS_PROP_CHILD_COLUMN, ChildColumnDispId, SFString, VT_LPSTR},
      {IDS_PROP_SPACING, RowSpacingDispId, SFFloat, VT_R8},
      {IDS_PROP_INDENTATION, IndentationDispId, SFFloat, VT_R8},
      {IDS_PROP_LEVEL_SCALE, LevelScaleDispId, SFPercentage, VT_R8},
      {IDS_PROP_OPEN_LEVELS, OpenLevelsDispId, SFInt, VT_I2},
  };
  // A temporary locator without a canvas supplies the defaults, so they follow the member
  // initializers in the class.
  auto* locator = new KcInheritanceLocator(nullptr);
  KcInheritanceLocator& defaults = *locator;
  KcSFString parent;
  KcSFString child;
  KcSFFloat rowSpacing(defaults.m_rowSpacing.Inches());
  KcSFFloat indentation(defaults.m_indentation.Inches());
  KcSFInt openLevels(defaults.m_openLevels);
  KcFieldVector fields;
  // The fields must stand in the same order and number as the rows of kRows. One of them lies
  // inside the temporary locator, which is therefore released only after the data is loaded.
  fields.SetFields(6, &parent, &child, &rowSpacing, &indentation, &defaults.m_levelScale, &openLevels);
  LoadPropertyData(kRows, fields, list);
  locator->Release();
}
