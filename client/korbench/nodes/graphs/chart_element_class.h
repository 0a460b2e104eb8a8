// KcChartElementClass: the chart server's class object of one element type,
// as the chart, chart axis, series, point and chart data-set nodes hold it.
// It is fetched on first use and kept only when it is of the class the
// holder expects (an axis, chart, series, point or data class); a failed
// fetch is released at once and tried again on the next use. Copies share
// the object (its reference count is raised); the holder releases it.
#pragma once

#include "platform/afx/afx.h"

class CArchive;
class KcElementCls;
class KcPropertyBag;
class KcPropertyInfoDLP;

class KcChartElementClass {
 public:
  // Whether the class object is of the expected class.
  using Check = bool (*)(KcElementCls*);

  KcChartElementClass(int elementType, Check check) : m_elementType(elementType), m_check(check) {}
  KcChartElementClass(const KcChartElementClass& other);
  KcChartElementClass& operator=(const KcChartElementClass& other);
  ~KcChartElementClass();

  int GetElementType() const { return m_elementType; }
  // A new type: the object held goes.
  void SetElementType(int elementType);
  // The class object (no reference for the caller), or null.
  KcElementCls* Get() const;
  // The class object's property set; false without one.
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) const;

 private:
  void Drop();

  int m_elementType;
  Check m_check;
  mutable KcElementCls* m_class = nullptr;
};

// Copy-assignment of a node known by its element type: the node's
// properties become copies of the other's and the class object is shared.
void AssignElementNode(KcPropertyBag& node, const KcPropertyBag& other, KcChartElementClass& own,
                       const KcChartElementClass& others);
// The element part of a chart node's record: u16 0x0100, u32 element type
// (any other version is the scene-format error). A type read replaces the
// class object and drops the node's cached descriptions.
void SerializeElementType(CArchive& ar, KcPropertyBag& node, KcChartElementClass& elementClass);
