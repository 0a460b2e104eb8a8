// Which axes of a three-dimensional chart show their labels: the left,
// right, back and front walls and the series and category axes. A property
// group that the chart objects publish and pass to the chart control; it
// draws nothing.
#pragma once

#include "gpk/props/property_target.h"

class KcAxesLabelsObj : public KcPropertyTarget {
 public:
  enum : LONG {
    LeftDispId = 10,
    RightDispId = 11,
    BackDispId = 12,
    FrontDispId = 13,
    SeriesDispId = 14,
    CategoriesDispId = 15,
  };

  KcAxesLabelsObj() = default;
  KcAxesLabelsObj(const KcAxesLabelsObj&) = default;
  KcAxesLabelsObj& operator=(const KcAxesLabelsObj&) = default;

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  // The table with this group's own values as defaults.
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KiClassInfo* GetClassInfo() override { return GetClassInfoStatic(); }

  bool GetLeft() const { return m_left; }
  bool GetRight() const { return m_right; }
  bool GetBack() const { return m_back; }
  bool GetFront() const { return m_front; }
  bool GetSeries() const { return m_series; }
  bool GetCategories() const { return m_categories; }
  void SetLeft(bool on) { m_left = on; }
  void SetRight(bool on) { m_right = on; }
  void SetBack(bool on) { m_back = on; }
  void SetFront(bool on) { m_front = on; }
  void SetSeries(bool on) { m_series = on; }
  void SetCategories(bool on) { m_categories = on; }

  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

 private:
  // The flag of the dispatch id, or null.
  bool* Flag(LONG dispId);

  bool m_left = true;
  bool m_right = true;
  bool m_back = true;
  bool m_front = true;
  bool m_series = true;
  bool m_categories = true;
};
