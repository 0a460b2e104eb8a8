// Axis locators: locators that place the items of a data-driven graph by
// their data values, through the scales of the graph's axes. An axis
// locator is also a transform: the run-time world pushes it on the property
// context's transform stack while an item's properties are set, so every
// point the item converts to world units passes through the scales, which
// record the data range for autoscaling.
//
// The transform part carries the one reference count of the object.
#pragma once

#include "gpk/axes/axis_scale.h"
#include "gpk/axes/locator.h"
#include "gpk/canvas/transforms.h"
#include "gpk/objects/dimension.h"

class KcAxisLocator : public KcLocator, public KcTransform {
 public:
  ULONG AddRef() override { return KcTransform::AddRef(); }
  ULONG Release() override { return KcTransform::Release(); }
  bool IsAxisLocator() const override { return true; }
  // Nothing more than the locator's fields.
  void StoreXML(KcXMLArchive& archive) const override;
  // The locator record, then version 0x100 (read: only 0x100, else the user
  // exception).
  void Serialize(CArchive& ar) override;

  // MapPoint projects the point, UnMapPoint undoes the projection.
  bool MapPoint(KcPropertyContext* context, const KcWPoint* in, KcWPoint* out,
                bool autoscale) override;
  bool UnMapPoint(const KcWPoint* in, KcWPoint* out) override;

  // Data values to inches from the plot area's centre, and back.
  virtual bool ProjectPoint(KcPropertyContext* context, const KcWPoint* in, KcWPoint* out,
                            bool autoscale) = 0;
  virtual bool UnProjectPoint(const KcWPoint* in, KcWPoint* out) = 0;

  using KcLocator::operator==;

 protected:
  KcAxisLocator() = default;
  KcAxisLocator(const KcAxisLocator& other) : KcLocator(other), KcTransform() {}
  // The locator's fields; the reference count stays this object's own.
  KcAxisLocator& operator=(const KcAxisLocator& other) {
    KcLocator::operator=(other);
    return *this;
  }
};

// The locator with an X and a Y scale, each taken from the graph's axis of
// the given name. A direction without a scale passes its values through
// its scaling and translation.
class KcCartesianAxisLocator : public KcAxisLocator {
 public:
  KcCartesianAxisLocator() = default;
  KcCartesianAxisLocator(const CString& xAxisName, const CString& yAxisName);
  // The copy has clones of both scales of its own and shares the axes.
  KcCartesianAxisLocator(const KcCartesianAxisLocator& other);
  // The same as a copy: clones of the scales, references of its own to the
  // axes; the reference count is not assigned.
  KcCartesianAxisLocator& operator=(const KcCartesianAxisLocator& other);
  ~KcCartesianAxisLocator() override;

  // The locator's fields, then the two axis names.
  void StoreXML(KcXMLArchive& archive) const override;
  // Resets the data range of both scales.
  void OnClearChildItems() override;
  // Binds each named direction to the first axis of that name (ignoring
  // case) that has a scale; false when a named direction finds none (it
  // keeps its binding) or for a null list.
  bool SetAxisScales(const TRefPtrList<KcAxisObj>* axes) override;
  // Axis names equal to the old name (exactly) take the new one.
  void OnRenameAxisScale(const CString& newName, const CString& oldName) override;
  // The X axis name followed by the Y axis name.
  CString GetTokenName() override { return m_xAxisName + m_yAxisName; }
  KcPropertyTarget* GetPropertyTarget() override { return nullptr; }
  KcTransform* GetTransform() override { return this; }
  KcLocator* CloneLocator() const override;
  KeLocatorType GetType() override { return CARTESIAN_AXIS_LOCATOR; }
  // The axis-locator record, version 0x100 and the two axis names; the
  // scales are bound again from the names.
  void Serialize(CArchive& ar) override;
  bool ProjectPoint(KcPropertyContext* context, const KcWPoint* in, KcWPoint* out,
                    bool autoscale) override;
  bool UnProjectPoint(const KcWPoint* in, KcWPoint* out) override;

  KcCoordinateType GetCoordinateType() const override { return CartesianCoordinates; }
  // The smaller of the two directions' scalings.
  double GetOmniScaleFactor() const override;

  // Binds a direction to the scale (none for null), with the direction's
  // translation and scaling.
  virtual void SetXScale(KcAxisScale* scale, const KcDimension& translation, double scaling);
  virtual void SetYScale(KcAxisScale* scale, const KcDimension& translation, double scaling);
  // The plot width, or the plot height.
  virtual void SetXScaleLength(KcDimension length);
  virtual void SetYScaleLength(KcDimension length);

  KcAxisScale* GetXScale() const { return m_xScale; }
  KcAxisScale* GetYScale() const { return m_yScale; }
  KcAxisObj* GetXAxis() const { return m_xAxis; }
  KcAxisObj* GetYAxis() const { return m_yAxis; }
  const CString& GetXAxisName() const { return m_xAxisName; }
  const CString& GetYAxisName() const { return m_yAxisName; }
  // Each coordinate clamped to its scale's limits; one without a scale is
  // copied.
  void ClipDataPoint(const KcWPoint* in, KcWPoint* out) const;

 private:
  static void Hold(KcAxisScale*& held, KcAxisScale* scale);
  static void Hold(KcAxisObj*& held, KcAxisObj* axis);
  // Holds a clone of the scale, or none for null.
  static void HoldClone(KcAxisScale*& held, const KcAxisScale* scale);
  // Binds one direction from the list; false when its name finds no axis
  // with a scale.
  bool BindDirection(const TRefPtrList<KcAxisObj>& axes, const CString& name, KcAxisObj*& axis,
                     bool x);

  CString m_xAxisName;
  CString m_yAxisName;
  KcAxisScale* m_xScale = nullptr;
  KcAxisScale* m_yScale = nullptr;
  KcAxisObj* m_xAxis = nullptr;
  KcAxisObj* m_yAxis = nullptr;
};
