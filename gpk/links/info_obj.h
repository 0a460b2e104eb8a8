// Info objects: named, reference-counted property targets that carry the
// data of one item to a locator when the item is not a graphic object. For a
// pie, each row yields a pie-slice info object with the slice's value, its
// explode distance, its label distance and its visibility; the pie-slice
// locator turns it into a wedge.
#pragma once

#include <atomic>

#include "datapak/ptr_list.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/float_field.h"
#include "gpk/props/percentage_field.h"
#include "gpk/props/property_target.h"

class KcGraphicCanvas;
class KiClassInfo;

class KcInfoObj : public KcPropertyTarget {
 public:
  ULONG AddRef() { return ++m_refCount; }
  // At 0: OnFinalRelease, then the object is deleted.
  ULONG Release();

  const CString& GetName() const { return m_name; }
  void SetName(const CString& name) { m_name = name; }
  KcGraphicCanvas* GetCanvas() const { return m_canvas; }

 protected:
  // The canvas is not referenced.
  explicit KcInfoObj(KcGraphicCanvas* canvas) : m_canvas(canvas) {}
  // The name and the canvas; the copy has its own count.
  KcInfoObj(const KcInfoObj& other)
      : KcPropertyTarget(other), m_canvas(other.m_canvas), m_name(other.m_name) {}
  KcInfoObj& operator=(const KcInfoObj& other);
  ~KcInfoObj() override = default;
  // Nothing here.
  virtual void OnFinalRelease() {}

 private:
  std::atomic<ULONG> m_refCount{1};
  KcGraphicCanvas* m_canvas;
  CString m_name;
};

// Info objects holding one reference each.
class KcInfoObjDLP : public TRefPtrList<KcInfoObj> {};
using KcInfoObjDLPiter = TRefPtrListIterator<KcInfoObj>;

class KcPieSliceInfoObj : public KcInfoObj {
 public:
  enum : LONG { ValueDispId = 1, VisibleDispId = 3, SeparationDispId = 4, LabelDistanceDispId = 5 };

  explicit KcPieSliceInfoObj(KcGraphicCanvas* canvas) : KcInfoObj(canvas) {}
  KcPieSliceInfoObj(const KcPieSliceInfoObj& other) = default;
  KcPieSliceInfoObj& operator=(const KcPieSliceInfoObj& other) = default;

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  // The label distance in world units, through the context's scale.
  void OnPropertiesComplete(KcPropertyContext* context) override;
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KiClassInfo* GetClassInfo() override;
  // Stores the flag; the second argument is not used. True.
  virtual bool SetVisible(bool visible, bool recursive);
  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

  double GetSliceValue() const { return m_value.GetValue(); }
  bool SetSliceValue(double value) { return m_value.SetValue(value), true; }
  double GetSliceSeparation() const { return m_separation.GetValue(); }
  // False, and no change, for a negative separation.
  bool SetSliceSeparation(double separation);
  double GetLabelDistance() const { return m_labelDistance.GetValue(); }
  double GetLabelDistanceWorld() const { return m_labelDistanceWorld; }
  bool IsVisible() const { return m_visible; }

 protected:
  ~KcPieSliceInfoObj() override = default;

 private:
  KcSFFloat m_value{0.0};
  KcSFPercentage m_separation{0.0};
  KcSFFloat m_labelDistance{0.0};
  bool m_visible = true;
  double m_labelDistanceWorld = 0.0;
};
