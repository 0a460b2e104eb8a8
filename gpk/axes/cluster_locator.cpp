#include "gpk/axes/cluster_locator.h"

#include <cmath>
#include <new>

#include "gpk/axes/layout_support.h"
#include "gpk/axes/org_locator.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/links/link_obj.h"
#include "gpk/links/link_obj_list.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/float_field.h"
#include "gpk/props/string_field.h"
#include "resources/sharedres/resource.h"

using korvane::layout::TwoPi;

KcItem* KcClusterLocator::CreateItem() { return new (std::nothrow) KcClusterItem(this); }

void KcClusterLocator::InitializeItems(double elevation) {
  // Pass 1: levels, scales and places in the family.
  for (TTreeItemIter<KcTLItem> it(GetRoot()); !it.IsDone(); it.Next()) {
    auto* item = static_cast<KcClusterItem*>(it.CurrentItem());
    auto* parent = static_cast<KcClusterItem*>(item->GetParent());
    if (parent != nullptr || item->IsLinked()) {
      item->m_level = parent != nullptr ? parent->m_level + 1 : 1;
      item->m_scale = GetChildScale() * (parent != nullptr ? parent->m_scale : 1.0);
      item->GetSTTransform()->SetXScale(item->m_scale);
      item->GetSTTransform()->SetYScale(item->m_scale);
    }
    if (auto* previous = static_cast<KcClusterItem*>(item->GetPrevSib()))
      item->m_siblingIndex = previous->m_siblingIndex + 1;
    if (item->GetNextSib() == nullptr) {
      item->m_siblingCount = item->m_siblingIndex + 1;
      for (auto* previous = static_cast<KcClusterItem*>(item->GetPrevSib()); previous != nullptr;
           previous = static_cast<KcClusterItem*>(previous->GetPrevSib()))
        previous->m_siblingCount = item->m_siblingCount;
    }
  }
  // Pass 2: each family's angles and positions; parents come first.
  for (TTreeItemIter<KcTLItem> it(GetRoot()); !it.IsDone(); it.Next()) {
    auto* first = static_cast<KcClusterItem*>(it.CurrentItem());
    if (first->GetPrevSib() != nullptr || first->m_level < 1) continue;
    const double step = TwoPi() / first->m_siblingCount;
    auto* parent = static_cast<KcClusterItem*>(first->GetParent());
    double px = 0;
    double py = 0;
    double parentScale = 1.0;
    double angle = 0;
    if (parent != nullptr) {
      px = parent->GetSTTransform()->GetXTranslation();
      py = parent->GetSTTransform()->GetYTranslation();
      parentScale = parent->m_scale;
      angle = parent->m_angle + (first->m_level > 1 ? (step - TwoPi()) / 2 : 0.0);
    }
    const double r = m_radius.Inches() * parentScale;
    for (auto* item = first; item != nullptr; item = static_cast<KcClusterItem*>(item->GetNextSib())) {
      item->m_angle = angle;
      item->GetSTTransform()->SetXTranslation(px + r * std::sin(angle));
      item->GetSTTransform()->SetYTranslation(py + r * std::cos(angle));
      angle += step;
    }
  }
  UpdateZoom(elevation);
}

void KcClusterLocator::UpdateZoom(double elevation) {
  for (TTreeItemIter<KcTLItem> it(GetRoot()); !it.IsDone(); it.Next()) {
    KcTLItem* item = it.CurrentItem();
    const double zoom = korvane::layout::ItemZoom(item, elevation);
    item->SetVisibleState(GetMinZoom() <= zoom && zoom <= GetMaxZoom());
    if (item->GetParent() != nullptr && item->GetPrevSib() == nullptr)
      korvane::layout::SetOpenIfChanged(item->GetParent(), zoom >= GetMinZoom());
  }
}

bool KcClusterLocator::IsItemVisible(KcPropertyContext*, KcItem* item, double zoom) {
  if (zoom < GetMinZoom() || zoom > GetMaxZoom()) return false;
  auto* cluster = dynamic_cast<KcClusterItem*>(item);
  if (cluster == nullptr || cluster->IsHidden()) return false;
  return cluster->GetParent() == nullptr || cluster->GetParent()->IsOpen();
}

void KcClusterLocator::PerformDraw(KcDrawContext* context) {
  for (KcTLItem* item = FindFirst(); item != nullptr; item = FindNext(item)) {
    if (!Drawable(item)) continue;
    KcGraphicObj* object = item->GetItemObj();
    if (m_links != nullptr) {
      for (POSITION position = m_links->GetHeadPosition(); position != nullptr;) {
        KcLinkObj* link = m_links->GetNext(position);
        if (link == nullptr) continue;
        // The link belongs to the item whose object holds its start.
        KcGlyph* start = link->GetFromObj();
        while (start != nullptr && start != object) start = start->GetParent();
        if (start == nullptr) continue;
        if (link->Visible() && context->OverlapsInvalidArea(link->get_bbox()))
          link->Draw(context);
        else
          link->ResetHitTestArea();
      }
    }
    if (context->OverlapsInvalidArea(&object->get_bbox()))
      object->PerformDraw(context);
    else
      object->ResetHitTestArea();
  }
  if (m_overlayLinks != nullptr) m_overlayLinks->Draw(context);
  korvane::layout::SetHitArea(this, WorldBox());
}

bool KcClusterLocator::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                     LONG dispId, KcFieldVariant& value) {
  double number = 0;
  bool answer = false;
  switch (dispId) {
    case ChildScaleDispId:
      number = GetChildScale();
      answer = SetClippedNumber(context, identifier, dispId, value, true, 7, number);
      m_childScale.SetValue(number);
      return answer;
    case RadiusDispId:
      number = m_radius.Inches();
      answer = SetClippedNumber(context, identifier, dispId, value, false,
                                ClipNegativeToZero | ClipToShort, number);
      m_radius = number;
      return answer;
    case MinZoomDispId:
    case MaxZoomDispId: {
      KcSFPercentage& target = dispId == MinZoomDispId ? m_minZoom : m_maxZoom;
      number = target.GetValue();
      answer = SetClippedNumber(context, identifier, dispId, value, true, ClipNegativeToZero, number);
      target.SetValue(number);
      return answer;
    }
    default: return SetOtherProperty(context, identifier, dispId, value);
  }
}

bool KcClusterLocator::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case ChildScaleDispId: value.SetPercentage(GetChildScale()); return true;
    case RadiusDispId: value.SetFloat(m_radius.Inches()); return true;
    case MinZoomDispId: value.SetPercentage(GetMinZoom()); return true;
    case MaxZoomDispId: value.SetPercentage(GetMaxZoom()); return true;
    default: return GetColumnProperty(dispId, value);
  }
}

bool KcClusterLocator::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  return true;
}

KiClassInfo* KcClusterLocator::GetClassInfo() { return GetClassInfoStatic(); }
KiClassInfo* KcClusterLocator::GetClassInfoStatic() {
  return TClassInfoCache<KcClusterLocator>::Instance();
}

void KcClusterLocator::GetPropertySet(KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_PARENT_COLUMN, ParentColumnDispId, SFString, VT_LPSTR},
      {IDS_PROP_CHILD_COLUMN, ChildColumnDispId, SFString, VT_LPSTR},
      {IDS_PROP_LEVEL_SCALE, ChildScaleDispId, SFPercentage, VT_R8},
      {IDS_PROP_CLUSTER_RADIUS, RadiusDispId, SFFloat, VT_R8},
      {IDS_PROP_MIN_ZOOM, MinZoomDispId, SFPercentage, VT_R8},
      {IDS_PROP_MAX_ZOOM, MaxZoomDispId, SFPercentage, VT_R8},
  };
  auto* locator = new KcClusterLocator(nullptr);
  KcSFString parent;
  KcSFString child;
  KcSFFloat radius(locator->m_radius.Inches());
  KcFieldVector fields;
  fields.SetFields(6, &parent, &child, &locator->m_childScale, &radius, &locator->m_minZoom,
                   &locator->m_maxZoom);
  LoadPropertyData(kRows, fields, list);
  locator->Release();
}
