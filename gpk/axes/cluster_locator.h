// Clusters: each family is spread evenly on a circle around its parent,
// each level smaller than the one above, and the zoom decides how deep the
// tree shows: deeper levels appear as the view comes closer, and families
// open and close with them. Items are placed once, through their
// transforms, when the forest is initialised; each item draws the link up
// to its parent just before its own object.
#pragma once

#include "gpk/axes/tree_locator.h"
#include "gpk/objects/dimension.h"
#include "gpk/props/percentage_field.h"

class KiClassInfo;

class KcClusterItem : public KcStdTreeItem {
 public:
  explicit KcClusterItem(KcTreeObj* tree) : KcStdTreeItem(tree) {}

  int m_level = 0;
  int m_siblingIndex = 0;
  int m_siblingCount = 1;
  double m_scale = 1.0;
  // From the family's centre to the item: 0 along +y, growing towards +x.
  double m_angle = 0.0;
};

class KcClusterLocator : public KcTreeLocator {
 public:
  enum : LONG { ChildScaleDispId = 3, RadiusDispId = 4, MinZoomDispId = 5, MaxZoomDispId = 6 };

  explicit KcClusterLocator(KcGraphicCanvas* canvas) : KcTreeLocator(canvas) {}

  // The zoom update for the elevation.
  void OnBeginChildUpdate(KcPropertyContext*, double elevation) override { UpdateZoom(elevation); }
  KeLocatorType GetType() override { return CLUSTER_LOCATOR; }
  bool LayoutDependsOnViewpoint() const override { return true; }
  bool IsItemVisible(KcPropertyContext* context, KcItem* item, double zoom) override;
  UINT GetGraphSizeFlags() override { return 1; }
  void UpdateLayout(KcPropertyContext* context) override { UpdateConnections(context); }
  void UpdateConnections(KcPropertyContext* context) override { CreateParentChildLinks(context, true); }
  KcItem* CreateItem() override;
  // Levels, scales and places in the family; angles and positions; then
  // the zoom update.
  void InitializeItems(double elevation) override;
  // Each item's link to its parent, then its object; the overlay links.
  void PerformDraw(KcDrawContext* context) override;

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  KiClassInfo* GetClassInfo() override;
  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

  double GetChildScale() const { return m_childScale.GetValue(); }
  double GetMinZoom() const { return m_minZoom.GetValue(); }
  double GetMaxZoom() const { return m_maxZoom.GetValue(); }
  const KcDimension& GetRadius() const { return m_radius; }

 private:
  void UpdateZoom(double elevation);

  KcSFPercentage m_childScale{0.5};
  KcSFPercentage m_minZoom{0.125};
  KcSFPercentage m_maxZoom{256.0};
  KcDimension m_radius{1.0};
};
