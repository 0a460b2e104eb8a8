/*
 * Stacks list items downward from the origin as table rows, in one of two ways. With a fixed row
 * height, OnCompleteInit computes the positions from the item count alone and records the extent
 * of the rows; otherwise UpdateLayout measures each item and stacks them by their heights.
 * Positions are worked out in inches, while the extent is kept in world units and joins the
 * locator's box when boxes are gathered or drawn.
 */
#include "gpk/links/table_locator.h"

#include "gpk/axes/layout_support.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "resources/sharedres/resource.h"

KcItem* KcTableLocator::CreateItem() { return new KcStdListItem(this); }

void KcTableLocator::OnCompleteInit(KcPropertyContext* context) {
  m_initialised = 1;
  if (!IsFixedRowHeight()) return;
  const double h = m_rowHeight.Inches();
  const double s = m_rowSpacing.Inches();
  int count = 0;
  for (KcLLItem* item = GetFirstItem(); item != nullptr; item = item->GetNextSib(), ++count) {
    // The cast relies on CreateItem, which makes items of this type.
    auto* standard = static_cast<KcStdListItem*>(item);
    standard->SetXTranslation(0.0);
    // Translations address the middle of a row. With a height of 0.5 and a spacing of 0.1 the
    // first three items go to -0.25, -0.85 and -1.45, and the total below is 1.7.
    standard->SetYTranslation(-count * (h + s) - h / 2);
  }
  // An empty list still takes the height of one row.
  const double total = count < 2 ? h : h + (h + s) * (count - 1);
  KcWBox extent(0.0, 0.0, 0.0, -total);
  if (context != nullptr) context->TransformToWorld(m_canvas, &extent, &extent, false);
  m_extent = extent;
}

void KcTableLocator::UpdateLayout(KcPropertyContext* context) {
  if (!IsFixedRowHeight()) {
    double y = 0.0;
    for (KcLLItem* item = FindFirst(); item != nullptr; item = FindNext(item)) {
      KcWBox box;
      item->GetBoundingBoxInches(box);
      const double t = box.height();
      // Items of height 1 and 2 with a spacing of 0.5 are centred at -0.5 and -2.5; y holds the
      // top of the next item.
      static_cast<KcStdListItem*>(item)->MoveItemTo(context, 0.0, y - t / 2);
      y -= m_rowSpacing.Inches() + t;
    }
  }
  UpdateConnections(context);
}

void KcTableLocator::UpdateConnections(KcPropertyContext* context) {
  CreateSiblingLinks(context, true);
}

bool KcTableLocator::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                   LONG dispId, KcFieldVariant& value) {
  auto badType = [&](KeFieldType type) {
    return korvane::layout::BadType(this, context, identifier, dispId, value, type);
  };
  double number = 0;
  switch (dispId) {
    case FixedRowHeightDispId: {
      bool flag = false;
      if (!value.GetBoolean(flag)) return badType(SFBool);
      m_fixedRowHeight.SetValue(flag);
      return true;
    }
    case RowHeightDispId:
    case RowSpacingDispId:
      if (!value.GetFloat(number)) return badType(SFFloat);
      // A negative height or spacing becomes 0, so rows cannot be stacked upward.
      GetClippedDouble(context, identifier, dispId, number, ClipNegativeToZero | ClipToShort, &number);
      (dispId == RowHeightDispId ? m_rowHeight : m_rowSpacing) = number;
      return true;
    default: return korvane::layout::UnknownProperty(context, identifier, dispId);
  }
}

void KcTableLocator::OnPropertiesComplete(KcPropertyContext* context) {
  KcListLocator::OnPropertiesComplete(context);
  m_rowHeightWorld = m_rowHeight.Inches();
  m_rowSpacingWorld = m_rowSpacing.Inches();
  if (context != nullptr) {
    context->TransformToWorld(m_canvas, m_rowHeightWorld, &m_rowHeightWorld);
    context->TransformToWorld(m_canvas, m_rowSpacingWorld, &m_rowSpacingWorld);
  }
  // Drops the extent of the former settings; it stays empty until OnCompleteInit computes it for
  // fixed rows.
  m_extent = KcWBox();
}

bool KcTableLocator::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case FixedRowHeightDispId: value.SetBoolean(IsFixedRowHeight()); return true;
    case RowHeightDispId: value.SetFloat(m_rowHeight.Inches()); return true;
    case RowSpacingDispId: value.SetFloat(m_rowSpacing.Inches()); return true;
    default: return false;
  }
}

bool KcTableLocator::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

KiClassInfo* KcTableLocator::GetClassInfo() { return GetClassInfoStatic(); }
KiClassInfo* KcTableLocator::GetClassInfoStatic() { return TClassInfoCache<KcTableLocator>::Instance(); }

void KcTableLocator::GetPropertySet(KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_FIXED_ROW_HEIGHT, FixedRowHeightDispId, SFBool, VT_BOOL},
      {IDS_PROP_ITEM_HEIGHT, RowHeightDispId, SFFloat, VT_R8},
      {IDS_PROP_SPACING, RowSpacingDispId, SFFloat, VT_R8},
  };
  auto* locator = new KcTableLocator(nullptr);
  // Height and spacing are wrapped in float fields holding inches, the unit GetProperty also
  // returns. The order must match kRows.
  KcSFFloat height(locator->m_rowHeight.Inches());
  KcSFFloat spacing(locator->m_rowSpacing.Inches());
  KcFieldVector defaults;
  defaults.SetFields(3, &locator->m_fixedRowHeight, &height, &spacing);
  LoadPropertyData(kRows, defaults, list);
  locator->Release();
}

void KcTableLocator::Move(const KcWPoint* offset) {
  if (offset == nullptr) return;
  // The extent is in world units and not tied to the items, so it has to be moved along with them.
  m_extent.Offset(offset);
  KcListLocator::Move(offset);
}

int KcTableLocator::UpdateCompositeBox() {
  if (!Visible() || Ignore()) return 0;
  const int answer = KcListLocator::UpdateCompositeBox();
  if (!ExtentCounts()) return answer;
  // Without a box from the items the old world box means nothing, so the extent replaces it
  // instead of being joined to it.
  if (answer != 0)
    ChangeWorldBox().include(&m_extent);
  else
    ChangeWorldBox() = m_extent;
  m_corner = WorldBox().center();
  return 1;
}

void KcTableLocator::PerformDraw(KcDrawContext* context) {
  KcListLocator::PerformDraw(context);
  if (!ExtentCounts()) return;
  // Widens the box again after the base class has drawn, so that the hit area covers the whole
  // extent and not just the items.
  ChangeWorldBox().include(&m_extent);
  m_corner = WorldBox().center();
  korvane::layout::SetHitArea(this, WorldBox());
}
