// Indented outlines (class hierarchies, folder trees): every item of the
// visible order has a row of its own, one row spacing below the one before,
// indented by a width that grows with its level. Each item links up to the
// item above it in its family, or, as a first child, to the bus point just
// below its parent, so that each family hangs from a line under its parent.
#pragma once

#include "gpk/axes/tree_locator.h"
#include "gpk/objects/dimension.h"
#include "gpk/props/percentage_field.h"

class KiClassInfo;
class KcSimpleConnPtObj;

class KcInheritanceItem : public KcStdTreeItem {
 public:
  explicit KcInheritanceItem(KcTreeObj* tree) : KcStdTreeItem(tree) {}

  // The box without the child button and the bus connection point.
  void UpdateBoundingBox(KcPropertyContext* context) override;
  // The link point.
  bool GetChildButtonPos(KcWPoint& point) const override;
  // Places the item, its link point and its bus point.
  void MoveItemTo(KcPropertyContext* context, double x, double y) override;
  // The item above in the family, else the visible parent's bus point.
  KcConnectionPointObj* GetParentConnectionObj(const KcConnectionPointObj* own) const override;
  virtual bool GetBusPointPos(KcWPoint& point) const;
  KcConnectionPointObj* GetBusConnectionPoint() const;
  const KcWPoint& GetLinkPoint() const { return m_linkPoint; }

  double m_scale = 1.0;

 protected:
  // The button, then the bus connection point.
  bool CreateChildButton() override;
  ~KcInheritanceItem() override;

 private:
  bool CreateBusConnectionPoint();

  KcWPoint m_linkPoint;
  KcWPoint m_busPoint;
  KcSimpleConnPtObj* m_busConnection = nullptr;
};

class KcInheritanceLocator : public KcTreeLocator {
 public:
  enum : LONG { RowSpacingDispId = 3, IndentationDispId = 4, LevelScaleDispId = 5, OpenLevelsDispId = 6 };

  explicit KcInheritanceLocator(KcGraphicCanvas* canvas) : KcTreeLocator(canvas) {}

  void OnBeginChildUpdate(KcPropertyContext*, double) override { UpdateStates(); }
  KeLocatorType GetType() override { return INHERITANCE_LOCATOR; }
  bool LayoutDependsOnViewpoint() const override { return false; }
  bool IsItemVisible(KcPropertyContext* context, KcItem* item, double zoom) override;
  UINT GetGraphSizeFlags() override { return 1; }
  // One row per item of the visible order.
  void UpdateLayout(KcPropertyContext* context) override;
  // The parent links, then the first item's own points.
  void UpdateConnections(KcPropertyContext* context) override;
  KcItem* CreateItem() override;
  // Hangs the outline from the plot area's top-left corner.
  void OnDataProcessed() override;
  void InitializeItems(double elevation) override;

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  KiClassInfo* GetClassInfo() override;
  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

  // The indentation of a level: the sum of indentation × f^i for i < level.
  double GetLevelOffset(int level) const;
  double GetLevelScale() const { return m_levelScale.GetValue(); }
  const KcDimension& GetRowSpacing() const { return m_rowSpacing; }
  const KcDimension& GetIndentation() const { return m_indentation; }
  int GetOpenLevels() const { return m_openLevels; }

 private:
  void UpdateStates();

  bool m_inLayout = false;
  KcDimension m_rowSpacing{0.2};
  KcDimension m_indentation{0.2};
  KcSFPercentage m_levelScale{1.0};
  int m_openLevels = 1;
};
