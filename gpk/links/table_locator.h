// The table locator lays the data rows out as the rows of a table: one item
// per row, stacked downwards from the locator's origin and joined by links
// between consecutive items' connection points. With fixed row height (the
// default) it places the rows while they are initialised, at a pitch of row
// height plus spacing, and counts the whole column of rows in its extent;
// otherwise it stacks the rows once their objects exist, each as high as
// its own box. The cells inside a row are laid out by the rows themselves.
#pragma once

#include "gpk/axes/list_locator.h"
#include "gpk/objects/dimension.h"
#include "gpk/props/bool_field.h"

class KiClassInfo;

class KcTableLocator : public KcListLocator {
 public:
  enum : LONG { FixedRowHeightDispId = 1, RowHeightDispId = 2, RowSpacingDispId = 3 };

  explicit KcTableLocator(KcGraphicCanvas* canvas) : KcListLocator(canvas) {}

  KeLocatorType GetType() override { return TABLE_LOCATOR; }
  // In fixed mode, places every item and measures the extent.
  void OnCompleteInit(KcPropertyContext* context) override;
  bool LayoutDependsOnViewpoint() const override { return false; }
  UINT GetGraphSizeFlags() override { return 1; }
  // In free mode stacks the visible items by their heights; then the links.
  void UpdateLayout(KcPropertyContext* context) override;
  void UpdateConnections(KcPropertyContext* context) override;
  KcItem* CreateItem() override;

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  // The height and spacing in world units; the extent is emptied.
  void OnPropertiesComplete(KcPropertyContext* context) override;
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KiClassInfo* GetClassInfo() override;
  void Move(const KcWPoint* offset) override;
  int UpdateCompositeBox() override;
  void PerformDraw(KcDrawContext* context) override;
  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

  bool IsFixedRowHeight() const { return m_fixedRowHeight.GetValue(); }
  const KcDimension& GetRowHeight() const { return m_rowHeight; }
  const KcDimension& GetRowSpacing() const { return m_rowSpacing; }
  const KcWBox& GetExtent() const { return m_extent; }

 private:
  // Whether the extent counts towards the box.
  bool ExtentCounts() const { return m_initialised != 0 && IsFixedRowHeight(); }

  KcSFBool m_fixedRowHeight{true};
  KcDimension m_rowHeight{10.0 / 72.0};
  KcDimension m_rowSpacing{2.0 / 72.0};
  double m_rowHeightWorld = 0.0;
  double m_rowSpacingWorld = 0.0;
  int m_initialised = 0;
  KcWBox m_extent;
};
