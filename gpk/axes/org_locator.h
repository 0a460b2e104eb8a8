// Organisation charts: the items of one level stand side by side in a row,
// each row below the one above, each family centred under its parent and
// each parent over its children, the rows packed as tightly as the gaps
// allow (KcLayeredLayout).
//
// KcOrgLocator is the data-driven organisation locator (type 11): its gaps
// shrink level by level, and with its zoom range on, levels show and
// families open as the view comes closer. KcOrgTree is the canvas tree of
// the studio's navigation view: fixed gaps, and right-angle links from each
// parent down to its children.
#pragma once

#include "gpk/axes/canvas_tree.h"
#include "gpk/axes/tree_locator.h"
#include "gpk/objects/dimension.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/percentage_field.h"

class KiClassInfo;

// The layered layout over a tree's visible order: horizontal gap H and
// vertical gap V, each times f^level when `scaled`. Items are placed with
// their MoveItemTo, in inches; the first item of the visible order stands
// at x 0 and level 0 at y 0.
class KcLayeredLayout {
 public:
  KcLayeredLayout(double horizontalGap, double verticalGap, double levelScale, bool scaled)
      : m_h(horizontalGap), m_v(verticalGap), m_f(levelScale), m_scaled(scaled) {}
  // False when nothing was placed (no items, or no memory for the records).
  bool Run(KcTreeObj* tree, KcPropertyContext* context) const;
  // A gap at a level.
  double Gap(double gap, int level) const;
  double HorizontalGap(int level) const { return Gap(m_h, level); }

 private:
  double m_h;
  double m_v;
  double m_f;
  bool m_scaled;
};

class KcOrgItem : public KcStdTreeItem {
 public:
  explicit KcOrgItem(KcTreeObj* tree) : KcStdTreeItem(tree) {}
  // Where the links to the children leave: the first connection point that
  // cannot start links (else the first point), or the bottom centre of the
  // object.
  bool GetChildButtonPos(KcWPoint& point) const override;

  double m_scale = 1.0;
};

class KcOrgLocator : public KcTreeLocator {
 public:
  enum : LONG {
    LevelSpacingDispId = 3,
    SiblingSpacingDispId = 4,
    LevelScaleDispId = 5,
    MinZoomDispId = 6,
    MaxZoomDispId = 7,
    UseZoomRangeDispId = 8,
  };

  explicit KcOrgLocator(KcGraphicCanvas* canvas) : KcTreeLocator(canvas) {}

  // The state update for the elevation.
  void OnBeginChildUpdate(KcPropertyContext* context, double elevation) override;
  KeLocatorType GetType() override { return ORG_LOCATOR; }
  bool LayoutDependsOnViewpoint() const override { return false; }
  bool IsItemVisible(KcPropertyContext* context, KcItem* item, double zoom) override;
  UINT GetGraphSizeFlags() override { return 1; }
  // The layered layout, the child buttons, the links.
  void UpdateLayout(KcPropertyContext* context) override;
  void UpdateConnections(KcPropertyContext* context) override { CreateParentChildLinks(context, true); }
  KcItem* CreateItem() override;
  // Centres the chart at the top of the plot area.
  void OnDataProcessed() override;
  // Scales, child buttons and open states, then the state update.
  void InitializeItems(double elevation) override;

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  KiClassInfo* GetClassInfo() override;
  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

  double GetLevelScale() const { return m_levelScale.GetValue(); }
  double GetMinZoom() const { return m_minZoom.GetValue(); }
  double GetMaxZoom() const { return m_maxZoom.GetValue(); }
  const KcDimension& GetLevelSpacing() const { return m_levelSpacing; }
  const KcDimension& GetSiblingSpacing() const { return m_siblingSpacing; }
  bool GetUseZoomRange() const { return m_useZoomRange.GetValue(); }

 private:
  void UpdateStates(double elevation);

  bool m_inLayout = false;
  KcSFPercentage m_levelScale{0.75};
  KcSFPercentage m_minZoom{0.75};
  KcSFPercentage m_maxZoom{100.0};
  KcDimension m_levelSpacing{0.25};
  KcDimension m_siblingSpacing{0.25};
  KcSFBool m_useZoomRange{false};
  int m_openLevels = 1;
};

class KcOrgTree : public KcCanvasTree {
 public:
  // The gaps between rows and between neighbours, in inches.
  static constexpr double kGap = 0.25;

  explicit KcOrgTree(KcGraphicCanvas* canvas) : KcCanvasTree(canvas) {}

  KeLocatorType GetType() override { return ORG_LOCATOR; }
  bool LayoutDependsOnViewpoint() const override { return false; }
  UINT GetGraphSizeFlags() override { return 1; }
  // Makes missing item objects, lays out, places buttons and links.
  void UpdateLayout(KcPropertyContext* context) override;
  // Black right-angle links, 2.0 wide, from the bottom of each parent to
  // the top of each child.
  void UpdateConnections(KcPropertyContext* context) override;
  // The program makes the items.
  KcItem* CreateItem() override { return nullptr; }
  // The tree publishes no properties.
  bool GetProperty(LONG, KcFieldVariant&) override { return false; }

 protected:
  ~KcOrgTree() override = default;

 private:
  bool m_inLayout = false;
};

namespace korvane::layout {

// The zoom of an item at the view elevation: 100 over its elevation, or
// 1e300 for an elevation of 0.
double ItemZoom(const KcItem* item, double elevation);
// A parent opens or closes (only when its flag differs).
void SetOpenIfChanged(KcTLItem* item, bool open);
// The first item of the tree's visible order's object box, with its child
// button's box; false without such an object.
bool FirstItemBox(const KcTreeObj* tree, KcWBox& box);
}  // namespace korvane::layout
