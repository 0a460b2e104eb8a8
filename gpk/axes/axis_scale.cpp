/*
 * Converts values to fractions of an axis length and back for linear, logarithmic, date-time and
 * modular scales, and derives the limits from the data. MapValue with update set gathers the data
 * range; PerformAutoscale then turns that range into limits through the virtual setters and
 * RoundLimits, and later mappings use the result. From then on unforced limit changes are ignored
 * until ResetAutoScale. For label scales, SetActiveLabel leaves the label's index in the property
 * context, where MapValue picks it up through WithLabelOffset. An archived scale is its kind, then
 * the base record, then a version for each derived level.
 */
#include "gpk/axes/axis_scale.h"

#include <cmath>
#include <limits>
#include <new>

#include "datapak/archive_bounds.h"
#include "gpk/canvas/format_error.h"
#include "gpk/canvas/gpk_module.h"
#include "resources/sharedres/gpk_axes.h"

namespace {

// Raise this together with the version tests in KcAxisScale::Serialize: 0x101 gave the autoscale
// bytes their meaning, 0x102 added the reverse byte.
constexpr WORD kBaseVersion = 0x102;
constexpr WORD kKindVersion = 0x100;

double FirstOfYear(int year) { return COleDateTime(year, 1, 1, 0, 0, 0); }

// Accepts months up to 24, so callers can add to a month without caring about the year's end:
// month 13 of 2024 gives 1 January 2025.
double ScaleFirstOfMonth(int year, int month) {
  if (month > 12) {
    month -= 12;
    ++year;
  }
  return COleDateTime(year, month, 1, 0, 0, 0);
}

// Built from the calendar parts because floor fails on negative dates: -1.25 is 6:00 on day -1,
// but its floor is -2.
double DayStart(const COleDateTime& date) {
  return COleDateTime(date.GetYear(), date.GetMonth(), date.GetDay(), 0, 0, 0);
}

}  // namespace

// StoreXML writes these names, so changing one changes the XML that is produced.
const char* szGetKeScaleType(KeScaleType type) {
  switch (type) {
    case LINEAR: return "LINEAR";
    case LOGARITHMIC: return "LOGARITHMIC";
    case DATETIME: return "DATETIME";
    case MODULAR: return "MODULAR";
    case OTHER_SCALE: return "OTHER_SCALE";
  }
  return "!!! error !!! Invalid KeScaleType value";
}

ULONG KcAxisScaleContext::Release() {
  // The count is kept in a local because no member may be read after the delete.
  const ULONG count = --m_refCount;
  if (count == 0) delete this;
  return count;
}

// Virtual overrides can't act during base construction, so only the order of the limits is tested
// here; the logarithmic and date-time constructors apply their stricter tests afterwards. Equal
// limits make the scale invalid.
KcAxisScale::KcAxisScale(double lower, double upper)
    : m_lower(lower), m_upper(upper), m_range(upper - lower), m_valid(upper - lower > 0) {}

// Copies the limits and flags only. Labels, gathered data range, autoscaled state and reference
// count are left at their initial values, so the copy has to gather its own data.
KcAxisScale::KcAxisScale(const KcAxisScale& other, bool)
    : m_lower(other.m_lower),
      m_upper(other.m_upper),
      m_range(other.m_range),
      m_valid(other.m_valid),
      m_reverse(other.m_reverse),
      m_autoscaleLower(other.m_autoscaleLower),
      m_autoscaleUpper(other.m_autoscaleUpper) {}

ULONG KcAxisScale::Release() {
  const ULONG count = --m_refCount;
  if (count == 0) OnFinalRelease();
  return count;
}

bool KcAxisScale::GetLabel(int index, CString& label) const {
  // Tested against m_labelCount, not the array size, because the array is grown ahead and also
  // keeps old strings after ResetAutoScale.
  if (index < 0 || index >= m_labelCount) return false;
  label = m_labels[index];
  return true;
}

double KcAxisScale::ClipValue(double value) const {
  if (value < m_lower) return m_lower;
  if (value > m_upper) return m_upper;
  return value;
}

void KcAxisScale::SetLowerLimit(double value, bool force) {
  // Once PerformAutoscale has set the limits, only forced calls get through; it forces its own
  // calls for that reason.
  if (m_autoscaled && !force) return;
  m_lower = value;
  m_range = m_upper - m_lower;
  m_valid = m_range > 0;
}

void KcAxisScale::SetUpperLimit(double value, bool force) {
  if (m_autoscaled && !force) return;
  m_upper = value;
  m_range = m_upper - m_lower;
  m_valid = m_range > 0;
}

// Label scales widen to whole positions, so a value of 1.3 seen first gives the range 1 to 2. The
// first value sets both ends, which is why the later tests can exclude each other.
void KcAxisScale::UpdateMinMaxValues(double value) {
  std::lock_guard<std::mutex> guard(m_lock);
  const bool labels = IsLabelScale();
  if (!m_dataSeen) {
    m_dataMin = labels ? std::floor(value) : value;
    m_dataMax = labels ? std::ceil(value) : value;
    m_dataSeen = true;
  } else if (value < m_dataMin) {
    m_dataMin = labels ? std::floor(value) : value;
  } else if (value > m_dataMax) {
    m_dataMax = labels ? std::ceil(value) : value;
  }
}

// Either pointer may be null. The outputs are written even when the answer is false, so check the
// result before using them.
bool KcAxisScale::GetMinMaxDataValues(double* minimum, double* maximum) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (minimum != nullptr) *minimum = m_dataMin;
  if (maximum != nullptr) *maximum = m_dataMax;
  return m_dataSeen;
}

// Answers false only when no data has been seen; a true answer does not mean that a limit moved,
// which `changed` tells. The lock is held throughout and is not recursive, so the setters,
// GetDefaultUpperLimit and RoundLimits called from here must not call UpdateMinMaxValues or
// GetMinMaxDataValues.
bool KcAxisScale::PerformAutoscale(bool* changed) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (!m_dataSeen) return false;
  // With both limits fixed, m_autoscaled is not set here, so this call does not block later
  // unforced setters.
  if (!m_autoscaleLower && !m_autoscaleUpper) {
    if (changed != nullptr) *changed = false;
    return true;
  }
  const double oldLower = m_lower;
  const double oldUpper = m_upper;
  if (m_autoscaleLower && m_autoscaleUpper) {
    // The lower limit goes first because the upper is compared with it. If all data equal 5, a
    // linear scale gets 5 as lower and the default 10 as upper instead of an empty range.
    SetLowerLimit(m_dataMin, true);
    SetUpperLimit(m_dataMax > m_lower ? m_dataMax : GetDefaultUpperLimit(m_lower), true);
    if (!IsLabelScale()) RoundLimits();
  } else if (m_autoscaleLower) {
    // Data lying wholly beyond the fixed limit would reverse the scale, so the old limits are kept
    // then, here and in the branch for the upper limit.
    if (m_dataMin < m_upper) {
      SetLowerLimit(m_dataMin, true);
      if (!IsLabelScale()) RoundLimits();
    }
  } else if (m_dataMax > m_lower) {
    SetUpperLimit(m_dataMax, true);
    if (!IsLabelScale()) RoundLimits();
  }
  m_autoscaled = true;
  if (changed != nullptr) *changed = m_lower != oldLower || m_upper != oldUpper;
  return true;
}

// The limits stay as they are until the next autoscale or setter call. Dropping the label count is
// enough to forget the labels; their strings are overwritten as new ones arrive.
void KcAxisScale::ResetAutoScale() {
  m_dataSeen = false;
  m_autoscaled = false;
  m_labelCount = 0;
}

// Finds the label or appends it, then marks its index as active in the context data kept for this
// scale. Without a context, or when the data there is of another type, the label is still stored
// but not made active. The reference to the context data is dropped on every path out.
bool KcAxisScale::SetActiveLabel(KcPropertyContext* context, const CString& label, double* value) {
  KcAxisScaleContext* scaleContext = nullptr;
  if (context != nullptr) {
    KcPropertyContextData* data = nullptr;
    if (context->GetContextData(this, &data)) {
      scaleContext = dynamic_cast<KcAxisScaleContext*>(data);
      if (scaleContext == nullptr) data->Release();
    } else {
      scaleContext = new KcAxisScaleContext;
      context->SetContextData(this, scaleContext);
    }
  }
  int index = 0;
  while (index < m_labelCount && m_labels[index] != label) ++index;
  if (index == m_labelCount) {
    try {
      // Grows in steps and keeps a spare entry: with 9 labels in an array of 10, the next one
      // enlarges it to 19.
      if (m_labelCount + 1 >= m_labels.GetSize()) m_labels.SetSize(m_labelCount + 10);
      m_labels[m_labelCount] = label;
    } catch (CMemoryException* e) {
      e->Delete();
      if (scaleContext != nullptr) scaleContext->Release();
      return false;
    } catch (const std::bad_alloc&) {
      if (scaleContext != nullptr) scaleContext->Release();
      return false;
    }
    // Counted only after the string is stored, so a failed allocation leaves the label list as it
    // was.
    ++m_labelCount;
  }
  // Zero because the position is added later: WithLabelOffset turns it into the index plus one
  // when the value is mapped.
  if (value != nullptr) *value = 0.0;
  if (scaleContext != nullptr) {
    scaleContext->SetActiveLabel(index);
    scaleContext->Release();
  }
  return true;
}

// Moves a value to the position of the active label. Positions start at 1, so the first label
// (index 0) with value 0 lands on 1. Without an active label the value comes back unchanged.
double KcAxisScale::WithLabelOffset(KcPropertyContext* context, double value) {
  if (!IsLabelScale() || context == nullptr) return value;
  KcPropertyContextData* data = nullptr;
  if (!context->GetContextData(this, &data)) return value;
  const auto* scaleContext = dynamic_cast<KcAxisScaleContext*>(data);
  if (scaleContext != nullptr && scaleContext->IsActive())
    value += scaleContext->GetLabelIndex() + 1;
  data->Release();
  return value;
}

void KcAxisScale::StoreXML(KcXMLArchive& archive) const {
  archive.Store("axesStyle", szGetKeScaleType(GetScaleType()));
  archive.Store("m_lowerLimit", m_lower);
  archive.Store("m_upperLimit", m_upper);
  archive.Store("m_autoscaleLowerLimit", m_autoscaleLower);
  archive.Store("m_autoscaleUpperLimit", m_autoscaleUpper);
  archive.Store("m_reverseScale", m_reverse);
}

void KcAxisScale::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kBaseVersion << m_lower << m_upper;
    ar << static_cast<BYTE>(m_autoscaleLower) << static_cast<BYTE>(m_autoscaleUpper)
       << static_cast<BYTE>(m_reverse);
    return;
  }
  WORD version = 0;
  ar >> version;
  if (version < 0x100 || version > kBaseVersion) ReportUnknownFileFormat();
  BYTE autoLower = 0;
  BYTE autoUpper = 0;
  BYTE reverse = 0;
  // Version 0x100 records hold the two autoscale bytes as well, so they must be read to keep the
  // archive position, though their values are ignored below.
  ar >> m_lower >> m_upper >> autoLower >> autoUpper;
  if (version >= 0x102) ar >> reverse;
  m_autoscaleLower = version >= 0x101 && autoLower != 0;
  m_autoscaleUpper = version >= 0x101 && autoUpper != 0;
  m_reverse = reverse != 0;
  m_valid = true;
  m_range = m_upper - m_lower;
}

// Lets each derived level check its own part of the record after the base part. Unlike the base
// version, only the exact current value is accepted.
void KcAxisScale::SerializeKindVersion(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kKindVersion;
    return;
  }
  WORD version = 0;
  ar >> version;
  if (version != kKindVersion) ReportUnknownFileFormat();
}

// Gives null for OTHER_SCALE, which has no class here. The caller gives up the scale through
// Release.
KcAxisScale* KcAxisScale::CreateScale(KeScaleType type) {
  switch (type) {
    case LINEAR: return new KcLinearScale;
    case LOGARITHMIC: return new KcLogScale;
    case DATETIME: return new KcDateTimeScale;
    case MODULAR: return new KcModularScale;
    case OTHER_SCALE: break;
  }
  return nullptr;
}

CArchive& operator<<(CArchive& ar, const KcAxisScale& scale) {
  // Passing through short keeps a negative kind intact: -1 is stored as 0xFFFF and reads back as
  // -1.
  ar << static_cast<WORD>(static_cast<short>(scale.GetScaleType()));
  // Serialize is not const because it also loads; while storing it only reads the members.
  const_cast<KcAxisScale&>(scale).Serialize(ar);
  return ar;
}

// The pointer passed in is overwritten without a Release, so it must not hold the last reference
// to a scale.
CArchive& operator>>(CArchive& ar, KcAxisScale*& scale) {
  WORD kind = 0;
  ar >> kind;
  const short value = static_cast<short>(kind);
  // The range is tested before the cast to the enumeration. OTHER_SCALE passes this test but has
  // no class, hence the null test that follows.
  if (!korvane::InEnumRange(value, OTHER_SCALE, MODULAR)) ReportUnknownFileFormat();
  scale = KcAxisScale::CreateScale(static_cast<KeScaleType>(value));
  if (scale == nullptr) ReportUnknownFileFormat();
  try {
    scale->Serialize(ar);
  } catch (...) {
    // A damaged record leaves no half-read scale behind.
    scale->Release();
    scale = nullptr;
    throw;
  }
  return ar;
}

// Linear.

KcLinearScale::KcLinearScale(double lower, double upper) : KcAxisScale(lower, upper) {}

// Lies above the lower limit so that a single data value still gives a range: -5 gives 0, 0 gives
// 1 and 5 gives 10.
double KcLinearScale::GetDefaultUpperLimit(double lower) const {
  if (lower < 0) return 0.0;
  if (lower == 0) return 1.0;
  return 2 * lower;
}

// Widens the autoscaled limits to multiples of a step taken from the range's power of ten. For 3
// to 47 the range is 44, the base 10 and the ratio 4.4, so the step is 5 and the limits become 0
// and 50. Rounding goes outward, so m_valid needs no new test.
void KcLinearScale::RoundLimits() {
  if (!m_valid || !(m_range > 0) || (!m_autoscaleLower && !m_autoscaleUpper)) return;
  const double base = std::pow(10.0, std::floor(std::log10(std::fabs(m_range))));
  const double ratio = m_range / base;
  const double step = ratio < 2 ? 0.2 * base : ratio < 5 ? 0.5 * base : base;
  if (m_autoscaleLower) m_lower = step * std::floor(m_lower / step);
  if (m_autoscaleUpper) m_upper = step * std::ceil(m_upper / step);
  m_range = m_upper - m_lower;
}

bool KcLinearScale::IsValidLowerLimit(double, CString&) const { return true; }

bool KcLinearScale::IsValidUpperLimit(double lower, double upper, CString& message) const {
  if (upper > lower) return true;
  message = LoadGpkString(IDS_ERR_UPPER_LIMIT_NOT_ABOVE);
  return false;
}

KcAxisScale::KeMapError KcLinearScale::MapValue(KcPropertyContext* context, double value,
                                                double* fraction, bool update) {
  value = WithLabelOffset(context, value);
  // Recorded before the validity test, so that data met on an invalid scale can still give it
  // usable limits at the next autoscale.
  if (update) UpdateMinMaxValues(value);
  // The fraction is left unset on this answer. On success it is not clipped: 15 on a scale from 0
  // to 10 gives 1.5.
  if (!m_valid) return MAP_INVALID_SCALE;
  *fraction = Reversed((value - m_lower) / m_range);
  return MAP_SUCCESS;
}

// Inverts MapValue, which holds only as long as Reversed is its own inverse, since both directions
// apply it.
KcAxisScale::KeMapError KcLinearScale::UnMapValue(double fraction, double* value) {
  if (!m_valid) return MAP_INVALID_SCALE;
  *value = m_lower + m_range * Reversed(fraction);
  return MAP_SUCCESS;
}

void KcLinearScale::Serialize(CArchive& ar) {
  KcAxisScale::Serialize(ar);
  SerializeKindVersion(ar);
}

// Logarithmic.

KcLogScale::KcLogScale(double lower, double upper) : KcAxisScale(lower, upper) {
  // The base accepts any rising limits; a logarithm also needs a positive lower one, which makes
  // the upper positive too.
  m_valid = lower > 0 && m_range > 0;
}

KcLogScale::KcLogScale(const KcLogScale& other)
    : KcAxisScale(other, true),
      m_logRange(other.m_logRange),
      m_logRangeCurrent(other.m_logRangeCurrent) {}

double KcLogScale::GetDefaultUpperLimit(double lower) const {
  // Takes the next power of ten strictly above: 5 gives 10, and 10 gives 100.
  if (lower > 0) return std::pow(10.0, std::floor(std::log10(lower)) + 1);
  return 1.0;
}

// Must run after the base setter, which judges by the range alone and would accept -1 to 10. It
// only ever clears m_valid.
void KcLogScale::AfterLimitChange() {
  m_logRangeCurrent = false;
  if (!(m_lower > 0 && m_upper > 0)) m_valid = false;
}

void KcLogScale::SetLowerLimit(double value, bool force) {
  // The base repeats this test, but without it here an ignored call would still discard the cached
  // logarithmic range.
  if (m_autoscaled && !force) return;
  KcAxisScale::SetLowerLimit(value, force);
  AfterLimitChange();
}

void KcLogScale::SetUpperLimit(double value, bool force) {
  if (m_autoscaled && !force) return;
  KcAxisScale::SetUpperLimit(value, force);
  AfterLimitChange();
}

void KcLogScale::RoundLimits() {
  if (!m_valid || !(m_range > 0) || (!m_autoscaleLower && !m_autoscaleUpper)) return;
  // A lower limit below the smallest normal double takes that double's
  // decade: the decade of the smallest double is zero.
  if (m_autoscaleLower)
    m_lower = std::pow(10.0, std::floor(std::log10(std::max(m_lower, std::numeric_limits<double>::min()))));
  // An upper limit that is already a power of ten moves up a whole decade, so 300 and 100 both
  // become 1000.
  if (m_autoscaleUpper) m_upper = std::pow(10.0, std::floor(std::log10(m_upper)) + 1);
  m_logRangeCurrent = false;
  m_range = m_upper - m_lower;
}

bool KcLogScale::IsValidLowerLimit(double value, CString&) const { return value > 0; }

bool KcLogScale::IsValidUpperLimit(double lower, double upper, CString& message) const {
  if (lower > 0 && upper > lower) return true;
  message = LoadGpkString(IDS_ERR_UPPER_LIMIT_NOT_ABOVE);
  return false;
}

// Decades between the limits, 3 for 1 to 1000. Call it only on a valid scale, and clear
// m_logRangeCurrent wherever a limit is changed.
double KcLogScale::LogRange() {
  if (!m_logRangeCurrent) {
    // Differences of logarithms: the quotient of limits more than about 308
    // decades apart would overflow.
    m_logRange = std::log10(m_upper) - std::log10(m_lower);
    m_logRangeCurrent = true;
  }
  return m_logRange;
}

KcAxisScale::KeMapError KcLogScale::MapValue(KcPropertyContext* context, double value,
                                             double* fraction, bool update) {
  value = WithLabelOffset(context, value);
  // Has no logarithm, so the fraction is set to the lower limit's end and the value is kept out of
  // the data range. On a valid scale from 1 to 100, by contrast, 10 maps to 0.5.
  if (value <= 0) {
    *fraction = m_reverse ? 1.0 : 0.0;
    return MAP_NOT_POSITIVE;
  }
  if (update) {
    UpdateMinMaxValues(value);
    if (IsLabelScale()) {
      // Rounding a label position below 1 down gives 0, which could not serve as a logarithmic
      // limit.
      if (m_dataMin < 1) m_dataMin = 1;
      if (m_dataMax < 1) m_dataMax = 1;
    }
  }
  if (!m_valid) return MAP_INVALID_SCALE;
  *fraction = Reversed((std::log10(value) - std::log10(m_lower)) / LogRange());
  return MAP_SUCCESS;
}

KcAxisScale::KeMapError KcLogScale::UnMapValue(double fraction, double* value) {
  if (!m_valid) return MAP_INVALID_SCALE;
  *value = m_lower * std::pow(10.0, LogRange() * Reversed(fraction));
  // Over more than about 308 decades the power alone overflows (or vanishes).
  if (!std::isfinite(*value) || *value == 0)
    *value = std::pow(10.0, std::log10(m_lower) + LogRange() * Reversed(fraction));
  return MAP_SUCCESS;
}

void KcLogScale::Serialize(CArchive& ar) {
  KcAxisScale::Serialize(ar);
  SerializeKindVersion(ar);
  // The base reads the limits directly, past the setters that would have discarded the cached
  // range.
  if (!ar.IsStoring()) m_logRangeCurrent = false;
}

// Date-time.

KcDateTimeScale::KcDateTimeScale() : KcAxisScale(0.0, 0.0) {
  m_lower = GetDefaultLowerLimit();
  m_upper = GetDefaultUpperLimit(m_lower);
  UpdateValidity();
}

KcDateTimeScale::KcDateTimeScale(const COleDateTime& lower, const COleDateTime& upper)
    : KcAxisScale(lower, upper) {
  UpdateValidity();
}

// Recomputes the range as well, so the setters here need nothing from the base ones. Both limits
// must be real dates, not just rising numbers.
void KcDateTimeScale::UpdateValidity() {
  m_range = m_upper - m_lower;
  m_valid = IsValidDate(m_lower) && IsValidDate(m_upper) && m_upper > m_lower;
}

double KcDateTimeScale::GetDefaultLowerLimit() const {
  return FirstOfYear(COleDateTime::GetCurrentTime().GetYear());
}

double KcDateTimeScale::GetDefaultUpperLimit(double lower) const {
  if (!IsValidDate(lower)) return FirstOfYear(COleDateTime::GetCurrentTime().GetYear() + 1);
  const COleDateTime date(lower);
  int day = date.GetDay();
  // 29 February has no same day a year later: take 28 February.
  if (date.GetMonth() == 2 && day == 29) day = 28;
  return COleDateTime(date.GetYear() + 1, date.GetMonth(), day, date.GetHour(),
                      date.GetMinute(), date.GetSecond());
}

void KcDateTimeScale::SetLowerLimit(double value, bool force) {
  if (m_autoscaled && !force) return;
  m_lower = value;
  UpdateValidity();
}

void KcDateTimeScale::SetUpperLimit(double value, bool force) {
  if (m_autoscaled && !force) return;
  m_upper = value;
  UpdateValidity();
}

// Picks the calendar unit from the whole days in the span and moves the limits outward to its
// boundaries: decades, years, quarters, months, weeks, days, hours or minutes. A span under a
// minute stays as it is.
void KcDateTimeScale::RoundLimits() {
  if (!m_valid || !(m_range > 0) || (!m_autoscaleLower && !m_autoscaleUpper)) return;
  const COleDateTime lower(m_lower);
  const COleDateTime upper(m_upper);
  const COleDateTimeSpan span = upper - lower;
  if (span.GetStatus() != COleDateTimeSpan::valid) return;
  const LONG days = span.GetDays();
  double newLower = m_lower;
  double newUpper = m_upper;
  if (days >= 7300) {
    newLower = FirstOfYear(lower.GetYear() / 10 * 10);
    newUpper = FirstOfYear(upper.GetYear() / 10 * 10 + 10);
  } else if (days >= 182) {
    newLower = FirstOfYear(lower.GetYear());
    newUpper = FirstOfYear(upper.GetYear() + 1);
  } else if (days >= 45) {
    // Integer division finds the quarter: 14 February to 20 April 2023 becomes 1 January to 1
    // July. An upper limit in November gives month 13, which ScaleFirstOfMonth carries into the
    // next year.
    newLower = ScaleFirstOfMonth(lower.GetYear(), (lower.GetMonth() - 1) / 3 * 3 + 1);
    newUpper = ScaleFirstOfMonth(upper.GetYear(), (upper.GetMonth() - 1) / 3 * 3 + 4);
  } else if (days >= 15) {
    newLower = ScaleFirstOfMonth(lower.GetYear(), lower.GetMonth());
    newUpper = ScaleFirstOfMonth(upper.GetYear(), upper.GetMonth() + 1);
  } else if (days >= 3) {
    // Days of the week count from 1 for Sunday, so a Wednesday (4) goes back 3 days as lower limit
    // and forward 4 as upper, both to a Sunday.
    newLower = DayStart(lower) - (lower.GetDayOfWeek() - 1);
    newUpper = DayStart(upper) + (8 - upper.GetDayOfWeek());
  } else if (days >= 1) {
    newLower = DayStart(lower);
    newUpper = DayStart(upper) + 1;
  } else if (span.GetTotalHours() >= 1) {
    newLower = DayStart(lower) + lower.GetHour() / 24.0;
    newUpper = DayStart(upper) + (upper.GetHour() + 1) / 24.0;
  } else if (span.GetTotalMinutes() >= 1) {
    newLower = DayStart(lower) + (lower.GetHour() * 60 + lower.GetMinute()) / 1440.0;
    newUpper = DayStart(upper) + (upper.GetHour() * 60 + upper.GetMinute() + 1) / 1440.0;
  }
  // A fixed limit still counts in choosing the unit but is never moved. m_valid is left alone, so
  // a lower limit rounded to before the first valid date does not disable the scale.
  if (m_autoscaleLower) m_lower = newLower;
  if (m_autoscaleUpper) m_upper = newUpper;
  m_range = m_upper - m_lower;
}

bool KcDateTimeScale::IsValidLowerLimit(double value, CString& message) const {
  if (IsValidDate(value)) return true;
  message = LoadGpkString(IDS_ERR_DATE_OUT_OF_RANGE);
  return false;
}

bool KcDateTimeScale::IsValidUpperLimit(double lower, double upper, CString& message) const {
  if (!IsValidDate(upper)) {
    message = LoadGpkString(IDS_ERR_DATE_OUT_OF_RANGE);
    return false;
  }
  if (upper <= lower) {
    message = LoadGpkString(IDS_ERR_UPPER_LIMIT_NOT_ABOVE);
    return false;
  }
  return true;
}

KcAxisScale::KeMapError KcDateTimeScale::MapValue(KcPropertyContext* context, double value,
                                                  double* fraction, bool update) {
  value = WithLabelOffset(context, value);
  if (!m_valid) {
    // Only real dates are gathered, yet even an invalid scale gathers them, so that autoscaling
    // can give it valid limits.
    if (update && IsValidDate(value)) UpdateMinMaxValues(value);
    return MAP_INVALID_SCALE;
  }
  if ((value < m_lower || value > m_upper) && !IsValidDate(value)) return MAP_DATE_OUT_OF_RANGE;
  // Rounding can take the lower limit before the first valid date (the
  // first of the month of a date in the first days), so a value inside the
  // limits need not be a date. Such a value is mapped but never enters the
  // data range: as the next autoscale's lower limit it would make the scale
  // invalid for good, and nothing on the axis would be drawn again.
  if (update && IsValidDate(value)) UpdateMinMaxValues(value);
  *fraction = Reversed((value - m_lower) / m_range);
  return MAP_SUCCESS;
}

KcAxisScale::KeMapError KcDateTimeScale::UnMapValue(double fraction, double* value) {
  if (!m_valid) return MAP_INVALID_SCALE;
  *value = m_lower + m_range * Reversed(fraction);
  // Accepts values within the limits even if they are not dates, matching MapValue. Otherwise the
  // value is still written, but the answer reports it as out of range.
  if ((*value >= m_lower && *value <= m_upper) || IsValidDate(*value)) return MAP_SUCCESS;
  return MAP_DATE_OUT_OF_RANGE;
}

void KcDateTimeScale::Serialize(CArchive& ar) {
  KcAxisScale::Serialize(ar);
  SerializeKindVersion(ar);
}

// Modular.

KcAxisScale::KeMapError KcModularScale::MapValue(KcPropertyContext* context, double value,
                                                 double* fraction, bool update) {
  value = WithLabelOffset(context, value);
  if (update) UpdateMinMaxValues(value);
  if (!m_valid) return MAP_INVALID_SCALE;
  if (value < m_lower || value > m_upper) value = std::fmod(value, m_range);
  *fraction = Reversed((value - m_lower) / m_range);
  return MAP_SUCCESS;
}

KcAxisScale::KeMapError KcModularScale::UnMapValue(double fraction, double* value) {
  if (!m_valid) return MAP_INVALID_SCALE;
  // Wraps to the part within one cycle: 1.25 gives 0.25 and -0.25 gives 0.75. Exactly 1 is kept,
  // so the upper limit can still be reached.
  if (fraction < 0 || fraction > 1) fraction -= std::floor(fraction);
  *value = m_lower + m_range * Reversed(fraction);
  return MAP_SUCCESS;
}

// The linear level writes its own kind version too, so a modular record holds two in a row; both
// must be read back in this order.
void KcModularScale::Serialize(CArchive& ar) {
  KcLinearScale::Serialize(ar);
  SerializeKindVersion(ar);
}
