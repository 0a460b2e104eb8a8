// Three list locators that arrange the rows' items in fixed patterns by
// setting each standard item's translation (and scale) in inches:
//
// - the horizon locator stacks the items upwards, each smaller than the one
//   below, as objects receding towards a horizon;
// - the matrix locator places them in a grid of equal cells filling the
//   plot-area width, row by row or column by column;
// - the spiral locator places them on an inward spiral, a fixed number per
//   turn, each smaller than the one before.
//
// The horizon and the spiral hide the items whose apparent size at the
// current zoom falls outside a range, and draw from the smallest item to the
// largest so that the first lies on top.
#pragma once

#include "gpk/axes/list_locator.h"
#include "gpk/objects/dimension.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/percentage_field.h"

class KiClassInfo;

// What the horizon and the spiral share: the zoom range and drawing from
// the draw start item backwards.
class KcZoomedListLocator : public KcListLocator {
 public:
  // A standard item, not hidden, whose zoom lies within the range (bounds
  // included).
  bool IsItemVisible(KcPropertyContext* context, KcItem* item, double zoom) override;
  bool LayoutDependsOnViewpoint() const override { return true; }
  // UpdateConnections, then the draw start item is dropped.
  void UpdateLayout(KcPropertyContext* context) override;
  // Links between consecutive visible items, made anew.
  void UpdateConnections(KcPropertyContext* context) override;
  KcItem* CreateItem() override;
  // Drops the draw start item.
  void OnPropertiesComplete(KcPropertyContext* context) override;
  // The links, then the items from the draw start item (the last visible
  // one) backwards.
  void PerformDraw(KcDrawContext* context) override;

  double GetMinVisibleZoom() const { return m_minZoom.GetValue(); }
  double GetMaxVisibleZoom() const { return m_maxZoom.GetValue(); }

 protected:
  KcZoomedListLocator(KcGraphicCanvas* canvas, double minZoom, double maxZoom)
      : KcListLocator(canvas), m_minZoom(minZoom), m_maxZoom(maxZoom) {}
  ~KcZoomedListLocator() override;
  void DropDrawStartItem();
  // A zoom bound: a negative value becomes 0 after a warning.
  bool SetZoomBound(KcPropertyContext* context, const CString& identifier, LONG dispId,
                    KcFieldVariant& value, KcSFPercentage& bound);

  KcSFPercentage m_minZoom;
  KcSFPercentage m_maxZoom;

 private:
  KcItem* m_drawStart = nullptr;
};

class KcHorizonLocator : public KcZoomedListLocator {
 public:
  enum : LONG { ScaleFactorDispId = 1, SpacingDispId = 2, MinZoomDispId = 3, MaxZoomDispId = 4 };

  explicit KcHorizonLocator(KcGraphicCanvas* canvas);

  KeLocatorType GetType() override { return HORIZON_LOCATOR; }
  // The stack: heights spacing / 2, then + spacing × scale per item.
  void OnCompleteInit(KcPropertyContext* context) override;
  UINT GetGraphSizeFlags() override { return 1; }
  // Stands the stack centred on the bottom edge of the plot area.
  void OnDataProcessed() override;

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  KiClassInfo* GetClassInfo() override;
  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

  double GetScaleFactor() const { return m_scaleFactor.GetValue(); }
  const KcDimension& GetSpacing() const { return m_spacing; }

 private:
  KcSFPercentage m_scaleFactor{0.75};
  KcDimension m_spacing{1.0 / 6.0};
};

class KcMatrixLocator : public KcListLocator {
 public:
  // Its graph publishes the location and width.
  int GetPlotAreaFlags() const override { return PlotAreaLocation | PlotAreaWidth; }
  enum : LONG {
    FillByRowsDispId = 1,
    CellWidthDispId = 2,
    CellHeightDispId = 3,
    HorzGapDispId = 4,
    VertGapDispId = 5,
  };

  explicit KcMatrixLocator(KcGraphicCanvas* canvas) : KcListLocator(canvas) {}

  KeLocatorType GetType() override { return MATRIX_LOCATOR; }
  // The grid; its success decides whether any item is visible.
  void OnCompleteInit(KcPropertyContext* context) override;
  bool LayoutDependsOnViewpoint() const override { return true; }
  bool IsItemVisible(KcPropertyContext* context, KcItem* item, double zoom) override;
  UINT GetGraphSizeFlags() override { return 3; }
  void UpdateLayout(KcPropertyContext* context) override { UpdateConnections(context); }
  void UpdateConnections(KcPropertyContext*) override {}
  KcItem* CreateItem() override;
  // Puts the grid and its objects at the plot area's top-left corner.
  void OnDataProcessed() override;

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  KiClassInfo* GetClassInfo() override;
  // Clears the extent box.
  void OnPropertiesComplete(KcPropertyContext* context) override;
  void PerformDraw(KcDrawContext* context) override;
  // With a valid layout the extent box counts too.
  int UpdateCompositeBox() override;
  void Move(const KcWPoint* offset) override;
  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

  // Lays the grid out; false when a cell is wider than the plot area.
  bool LayoutGrid(KcPropertyContext* context);
  bool IsLayoutValid() const { return m_layoutValid; }
  const KcWBox& GetExtentBox() const { return m_extent; }

 private:
  KcSFBool m_fillByRows{true};
  KcDimension m_cellWidth{1.0};
  KcDimension m_cellHeight{1.0};
  KcDimension m_horzGap;
  KcDimension m_vertGap;
  bool m_layoutValid = false;
  KcWBox m_extent;
};

class KcSpiralLocator : public KcZoomedListLocator {
 public:
  // Its graph publishes the location and radius.
  int GetPlotAreaFlags() const override { return PlotAreaLocation | PlotAreaRadius; }
  enum : LONG {
    ScaleFactorDispId = 1,
    RadiusFactorDispId = 2,
    ItemsPerTurnDispId = 3,
    MinZoomDispId = 4,
    MaxZoomDispId = 5,
  };

  explicit KcSpiralLocator(KcGraphicCanvas* canvas);

  KeLocatorType GetType() override { return SPIRAL_LOCATOR; }
  void OnCompleteInit(KcPropertyContext* context) override;
  // The radius becomes half the smaller side; laid-out items follow it.
  void SetPlotAreaDimensions(KcPropertyContext* context, const KcDimension& width,
                             const KcDimension& height) override;
  UINT GetGraphSizeFlags() override { return 9; }

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  KiClassInfo* GetClassInfo() override;
  // With the plot area's world box.
  int UpdateCompositeBox() override;
  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

  double GetItemsPerTurn() const { return m_itemsPerTurn.GetValue(); }
  double GetScaleFactor() const { return m_scaleFactor.GetValue(); }
  double GetRadiusFactor() const { return m_radiusFactor.GetValue(); }
  const KcDimension& GetRadius() const { return m_radius; }

 private:
  // Sets each item's translation on the spiral (and its scale, or moves
  // its object to the new place).
  void PlaceItems(KcPropertyContext* context, bool move);

  KcSFPercentage m_scaleFactor{0.9};
  KcSFPercentage m_radiusFactor{0.75};
  KcSFFloat m_itemsPerTurn{8.0};
  KcDimension m_radius;
  bool m_laidOut = false;
};
