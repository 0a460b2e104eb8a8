// Axis scales: a scale turns a data value into a fraction of an axis length
// and back. Four kinds exist: linear, logarithmic, date-time and modular. A
// scale tracks the smallest and largest data value it has seen so that an
// autoscale pass can choose the limits after the data and round them outwards
// by rules of its kind. A scale is also a label scale once texts (categories)
// are placed on it: each distinct text gets the position 1, 2, 3 ... in the
// order the texts arrive.
#pragma once

#include <atomic>
#include <mutex>

#include "datapak/xml_archive.h"
#include "gpk/props/property_context.h"
#include "platform/afx/afx.h"

// What a property context keeps for one scale (keyed by the scale): which
// label the values that follow belong to.
class KcAxisScaleContext : public KcPropertyContextData {
 public:
  ULONG AddRef() override { return ++m_refCount; }
  ULONG Release() override;

  bool IsActive() const { return m_active; }
  int GetLabelIndex() const { return m_labelIndex; }
  void SetActiveLabel(int index) {
    m_labelIndex = index;
    m_active = true;
  }

 private:
  ULONG m_refCount = 1;
  bool m_active = false;
  int m_labelIndex = -1;
};

enum KeScaleType { OTHER_SCALE = -1, LINEAR = 0, LOGARITHMIC = 1, DATETIME = 2, MODULAR = 3 };
const char* szGetKeScaleType(KeScaleType type);

class KcAxisScale : public KcXMLizer {
 public:
  enum KeMapError {
    MAP_SUCCESS = 0,
    MAP_DATE_OUT_OF_RANGE = 3,
    MAP_INVALID_SCALE = 4,
    MAP_NOT_POSITIVE = 5,
  };

  KcAxisScale(const KcAxisScale&) = delete;
  KcAxisScale& operator=(const KcAxisScale&) = delete;

  // The count is atomic: the axis and the locator that share a scale may
  // place data and autoscale on different threads.
  ULONG AddRef() { return ++m_refCount; }
  // Deletes the scale when the count reaches 0.
  ULONG Release();
  // Identity.
  bool operator==(const KcAxisScale& other) const { return this == &other; }

  // Writes the kind's name, the limits and the three flags.
  void StoreXML(KcXMLArchive& archive) const override;
  virtual void SetAutoscaleLowerLimit(bool on) { m_autoscaleLower = on; }
  virtual void SetAutoscaleUpperLimit(bool on) { m_autoscaleUpper = on; }
  virtual void SetReverseScale(bool on) { m_reverse = on; }
  // Widens the data range by the value (to whole numbers on a label scale).
  virtual void UpdateMinMaxValues(double value);
  // Copies the data range into the pointers that are not null; false when no
  // data has been seen.
  virtual bool GetMinMaxDataValues(double* minimum, double* maximum);
  // Sets the autoscaled limits from the data range and rounds them; false
  // without data. After it, plain limit changes wait for ResetAutoScale.
  virtual bool PerformAutoscale(bool* changed);
  virtual void ResetAutoScale();

  // Registers the text as a label (an exact match finds an existing one; a
  // new text is appended) and, with a context, makes it the context's active
  // label of this scale. Writes 0 through the pointer when it is not null.
  // False, with the labels unchanged, when memory runs out.
  virtual bool SetActiveLabel(KcPropertyContext* context, const CString& label, double* value);

  virtual KcAxisScale* Clone() const = 0;
  virtual KeScaleType GetScaleType() const = 0;
  virtual double GetDefaultLowerLimit() const = 0;
  virtual double GetDefaultUpperLimit(double lower) const = 0;
  // Ignored after an autoscale pass unless forced.
  virtual void SetLowerLimit(double value, bool force);
  virtual void SetUpperLimit(double value, bool force);
  virtual void RoundLimits() = 0;
  // Whether a value can be a limit of the kind; false with the reason in
  // the message where the kind has one.
  virtual bool IsValidLowerLimit(double value, CString& message) const = 0;
  virtual bool IsValidUpperLimit(double lower, double upper, CString& message) const = 0;
  virtual KeMapError MapValue(KcPropertyContext* context, double value, double* fraction,
                              bool update) = 0;
  virtual KeMapError UnMapValue(double fraction, double* value) = 0;
  // The base record: version 0x102, limits, autoscale flags, reverse.
  virtual void Serialize(CArchive& ar);

  double GetLowerLimit() const { return m_lower; }
  double GetUpperLimit() const { return m_upper; }
  double GetRange() const { return m_range; }
  bool IsValid() const { return m_valid; }
  bool GetReverseScale() const { return m_reverse; }
  bool GetAutoscaleLowerLimit() const { return m_autoscaleLower; }
  bool GetAutoscaleUpperLimit() const { return m_autoscaleUpper; }
  int GetLabelCount() const { return m_labelCount; }
  bool IsLabelScale() const { return m_labelCount > 0; }
  // False for an index outside 0 .. count - 1.
  bool GetLabel(int index, CString& label) const;
  double ClipValue(double value) const;

  // Writes the kind (16 bits), then the scale's record.
  friend CArchive& operator<<(CArchive& ar, const KcAxisScale& scale);
  // Reads the kind and the record into a new scale; an unknown kind or
  // version reports the unknown format and raises the user exception.
  friend CArchive& operator>>(CArchive& ar, KcAxisScale*& scale);

 protected:
  KcAxisScale(double lower, double upper);
  // Copies the limits and flags; no data, labels or autoscaled state.
  KcAxisScale(const KcAxisScale& other, bool);
  virtual ~KcAxisScale() = default;
  virtual void OnFinalRelease() { delete this; }

  static KcAxisScale* CreateScale(KeScaleType type);
  // Adds the label offset of the context's active label on a label scale.
  double WithLabelOffset(KcPropertyContext* context, double value);
  double Reversed(double fraction) const { return m_reverse ? 1.0 - fraction : fraction; }
  // Reads and checks a kind's own 16-bit version 0x100, or writes it.
  static void SerializeKindVersion(CArchive& ar);

  double m_lower;
  double m_upper;
  double m_range;
  bool m_valid = true;
  bool m_reverse = false;
  bool m_autoscaleLower = true;
  bool m_autoscaleUpper = true;
  bool m_dataSeen = false;
  double m_dataMin = 0.0;
  double m_dataMax = 0.0;
  bool m_autoscaled = false;

 private:
  std::atomic<ULONG> m_refCount{1};
  // The labels in use are the first m_labelCount entries; the array grows in
  // steps of ten.
  int m_labelCount = 0;
  CStringArray m_labels;
  // Guards the data range and the autoscale pass.
  std::mutex m_lock;
};

class KcLinearScale : public KcAxisScale {
 public:
  KcLinearScale() : KcLinearScale(0.0, 1.0) {}
  KcLinearScale(double lower, double upper);
  KcLinearScale(const KcLinearScale& other) : KcAxisScale(other, true) {}

  KcAxisScale* Clone() const override { return new KcLinearScale(*this); }
  KeScaleType GetScaleType() const override { return LINEAR; }
  double GetDefaultLowerLimit() const override { return 0.0; }
  double GetDefaultUpperLimit(double lower) const override;
  void RoundLimits() override;
  bool IsValidLowerLimit(double value, CString& message) const override;
  bool IsValidUpperLimit(double lower, double upper, CString& message) const override;
  KeMapError MapValue(KcPropertyContext* context, double value, double* fraction,
                      bool update) override;
  KeMapError UnMapValue(double fraction, double* value) override;
  void Serialize(CArchive& ar) override;
};

class KcLogScale : public KcAxisScale {
 public:
  KcLogScale() : KcLogScale(1.0, 10.0) {}
  KcLogScale(double lower, double upper);
  KcLogScale(const KcLogScale& other);

  KcAxisScale* Clone() const override { return new KcLogScale(*this); }
  KeScaleType GetScaleType() const override { return LOGARITHMIC; }
  double GetDefaultLowerLimit() const override { return 1.0; }
  double GetDefaultUpperLimit(double lower) const override;
  void SetLowerLimit(double value, bool force) override;
  void SetUpperLimit(double value, bool force) override;
  void RoundLimits() override;
  bool IsValidLowerLimit(double value, CString& message) const override;
  bool IsValidUpperLimit(double lower, double upper, CString& message) const override;
  KeMapError MapValue(KcPropertyContext* context, double value, double* fraction,
                      bool update) override;
  KeMapError UnMapValue(double fraction, double* value) override;
  void Serialize(CArchive& ar) override;

 private:
  void AfterLimitChange();
  double LogRange();

  double m_logRange = 1.0;
  bool m_logRangeCurrent = false;
};

// Values are automation date numbers: days since 30 December 1899.
class KcDateTimeScale : public KcAxisScale {
 public:
  KcDateTimeScale();
  KcDateTimeScale(const COleDateTime& lower, const COleDateTime& upper);
  KcDateTimeScale(const KcDateTimeScale& other) : KcAxisScale(other, true) {}

  static bool IsValidDate(double value) { return value >= 0 && value * (1.0 / 365) <= 8099; }

  KcAxisScale* Clone() const override { return new KcDateTimeScale(*this); }
  KeScaleType GetScaleType() const override { return DATETIME; }
  double GetDefaultLowerLimit() const override;
  double GetDefaultUpperLimit(double lower) const override;
  void SetLowerLimit(double value, bool force) override;
  void SetUpperLimit(double value, bool force) override;
  void RoundLimits() override;
  bool IsValidLowerLimit(double value, CString& message) const override;
  bool IsValidUpperLimit(double lower, double upper, CString& message) const override;
  KeMapError MapValue(KcPropertyContext* context, double value, double* fraction,
                      bool update) override;
  KeMapError UnMapValue(double fraction, double* value) override;
  void Serialize(CArchive& ar) override;

 private:
  void UpdateValidity();
};

// A linear scale whose values wrap around: a value outside the limits maps
// through its remainder over the range.
class KcModularScale : public KcLinearScale {
 public:
  KcModularScale() = default;
  KcModularScale(double lower, double upper) : KcLinearScale(lower, upper) {}
  KcModularScale(const KcModularScale& other) : KcLinearScale(other) {}

  KcAxisScale* Clone() const override { return new KcModularScale(*this); }
  KeScaleType GetScaleType() const override { return MODULAR; }
  KeMapError MapValue(KcPropertyContext* context, double value, double* fraction,
                      bool update) override;
  KeMapError UnMapValue(double fraction, double* value) override;
  void Serialize(CArchive& ar) override;
};
