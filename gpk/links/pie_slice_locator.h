// The pie-slice locator lays out a pie: one item per visible pie-slice info
// object, in row order. When the rows are in it divides the circle among
// the items in proportion to the magnitudes of their values, from twelve
// o'clock (or a given angle from it), clockwise or counter-clockwise, and
// gives each item a pie-slice transform that maps a slice's normalised polar
// coordinates to its wedge, pushed out along the bisector by the item's
// separation. After the rows' objects exist it attaches each slice's labels
// outside its arc, and it draws every slice before every label.
#pragma once

#include "gpk/axes/list_locator.h"
#include "gpk/canvas/transforms.h"
#include "gpk/objects/dimension.h"
#include "gpk/objects/graphic_obj_list.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/float_field.h"

class KcInfoObj;
class KiClassInfo;

// (radius factor r, relative angle t) to the wedge: t = -1 its start, 1 its
// end, 0 its bisector; r = 1 the arc.
class KcPieSliceTransform : public KcTransform {
 public:
  KcCoordinateType GetCoordinateType() const override { return NormalizedPolarCoordinates; }
  bool MapPoint(KcPropertyContext* context, const KcWPoint* in, KcWPoint* out,
                bool autoscale) override;
  // False, with the offset as the answer, for a radius of 0.
  bool UnMapPoint(const KcWPoint* in, KcWPoint* out) override;
  double GetOmniScaleFactor() const override { return m_radius; }

  double m_radius = 1.0;      // inches per unit of r
  double m_startAngle = 0.0;  // radians, counter-clockwise from +x
  double m_sweep = 0.0;       // radians
  double m_offsetX = 0.0;     // the explode offset, inches
  double m_offsetY = 0.0;
};

class KcPieSliceLocator;

class KcPieSliceItem : public KcLLItem {
 public:
  // References the info object (may be null) and copies its value and
  // separation; the transform's radius is the locator's.
  KcPieSliceItem(KcPieSliceLocator* locator, KcInfoObj* info, double radius);

  KcInfoObj* GetInfoObj() const { return m_info; }
  KcPieSliceTransform* GetPieSliceTransform() const;
  int GetIndex() const { return m_index; }
  int GetCount() const { return m_count; }
  double GetSliceValue() const { return m_value; }
  double GetSliceSeparation() const { return m_separation; }
  double GetCumulativeSum() const { return m_cumulativeSum; }
  double GetFraction() const { return m_fraction; }

 protected:
  ~KcPieSliceItem() override;

 private:
  friend class KcPieSliceLocator;
  KcInfoObj* m_info = nullptr;
  int m_index = 0;
  int m_count = 1;
  double m_value = 0.0;
  double m_separation = 0.0;
  double m_cumulativeSum = 0.0;
  double m_fraction = 1.0;
};

class KcPieSliceLocator : public KcListLocator {
 public:
  // Its graph publishes the location and radius.
  int GetPlotAreaFlags() const override { return PlotAreaLocation | PlotAreaRadius; }
  enum : LONG { ClockwiseDispId = 1, StartAngleDispId = 2, ExtraValueDispId = 3 };

  explicit KcPieSliceLocator(KcGraphicCanvas* canvas) : KcListLocator(canvas) {}

  // ---------------------------------------------------------- locator side
  KeLocatorType GetType() override { return PIE_SLICE_LOCATOR; }
  // An item for a visible pie-slice info object.
  void OnNewInfoObj(KcInfoObj* info, KcPropertyContext* context) override;
  // The wedges.
  void OnCompleteInit(KcPropertyContext* context) override;
  // The radius becomes half the smaller side; laid-out items follow it.
  void SetPlotAreaDimensions(KcPropertyContext* context, const KcDimension& width,
                             const KcDimension& height) override;
  bool LayoutDependsOnViewpoint() const override { return false; }
  UINT GetGraphSizeFlags() override { return 9; }
  void UpdateLayout(KcPropertyContext*) override {}
  void UpdateConnections(KcPropertyContext*) override {}
  KcItem* CreateItem() override;
  // Series 0 after a layout: the total of the magnitudes.
  bool GetSeriesSum(int series, double* sum) override;
  // Attaches the labels and marks a lone slice as the whole pie.
  void OnDataProcessed() override;

  // ------------------------------------------------------ graphic object
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  void OnPropertiesComplete(KcPropertyContext*) override {}
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KiClassInfo* GetClassInfo() override;
  using KcListLocator::Traverse;
  // The links, the slices, then the labels (reversed for a backward visitor).
  bool Traverse(KcGlyphVisitor* visitor) override;
  // Every slice, then every label.
  void PerformDraw(KcDrawContext* context) override;
  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

  bool IsClockwise() const { return m_clockwise.GetValue(); }
  double GetStartAngle() const { return m_startAngle.GetValue(); }
  double GetExtraValue() const { return m_extraValue.GetValue(); }
  const KcDimension& GetRadius() const { return m_radius; }

 private:
  // The visible items' objects split into slices and the rest.
  void SortObjects(KcGraphicObjDLP& slices, KcGraphicObjDLP& others) const;

  bool m_laidOut = false;
  KcDimension m_radius{1.0};
  KcSFBool m_clockwise{true};
  KcSFFloat m_startAngle{0.0};
  KcSFFloat m_extraValue{5.0};
};
