/*
 * Draws a date axis and picks its increments from calendar units. WalkIncrements sends a visitor
 * through one of the Enum methods, chosen from the fixed settings or from the span of dates on
 * view, and each Enum method builds a Walk that drops dates out of view and maps the rest to world
 * positions. The same walk serves measuring and drawing, so a draw visitor plans its labels first
 * and then receives the same increments again to draw them. Dates are handled as OLE day numbers,
 * whole days with the time as the fraction, and the property methods at the end expose the
 * settings.
 */
#include "gpk/axes/date_time_axis_obj.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/canvas/platform_utils.h"
#include "gpk/props/date_time_field.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/multi_string.h"
#include "gpk/props/property_context.h"
#include "gpk/props/property_info.h"
#include "platform/afx/window_dcs.h"
#include "platform/afx/wnd.h"
#include "platform/kernel/crt_format.h"
#include "resources/sharedres/resource.h"

namespace {
namespace date_time_axis {

// Ids that tie together the rows below, the common ids, and the cases in SetPropertyEx,
// GetProperty and GetPropertyInterface. The two fonts and two grid pens have ids but no rows,
// because GetPropertySet adds them as nested property sets.
enum : LONG {
  LowerLimitId = 1,
  UpperLimitId = 2,
  VisibleId = 3,
  LabelSpacingId = 14,
  MajorTickLengthId = 15,
  MinorTickLengthId = 16,
  TicksInsideId = 17,
  TicksOutsideId = 18,
  AutoscaleLowerId = 20,
  AutoscaleUpperId = 21,
  ReverseId = 22,
  LengthFractionId = 23,
  MajorFontId = 24,
  MinorFontId = 25,
  IntervalSettingId = 26,
  MajorIntervalId = 27,
  MinorIntervalId = 28,
  ToolTipId = 29,
  OppositeSideId = 30,
  ShowLabelsId = 31,
  MajorGridId = 32,
  MinorGridId = 33,
};

// The order of the rows matters: GetPropertySet passes its default values by position, so a row
// added, moved or removed here needs the same change in the SetFields call and in its count.
constexpr tagPROPINITDATA kDateTimeAxisRows[] = {
    {IDS_PROP_VISIBLE, VisibleId, SFBool, VT_BOOL},
    {IDS_PROP_LOWER_LIMIT, LowerLimitId, SFTime, VT_R8},
    {IDS_PROP_UPPER_LIMIT, UpperLimitId, SFTime, VT_R8},
    {IDS_PROP_AUTOSCALE_LOWER, AutoscaleLowerId, SFBool, VT_BOOL},
    {IDS_PROP_AUTOSCALE_UPPER, AutoscaleUpperId, SFBool, VT_BOOL},
    {IDS_PROP_INTERVAL_SETTING, IntervalSettingId, SFEnum, VT_I4},
    {IDS_PROP_SHOW_LABELS, ShowLabelsId, SFBool, VT_BOOL},
    {IDS_PROP_MAJOR_INTERVAL, MajorIntervalId, SFEnum, VT_I4},
    {IDS_PROP_MINOR_INTERVAL, MinorIntervalId, SFEnum, VT_I4},
    {IDS_PROP_REVERSE_SCALE, ReverseId, SFBool, VT_BOOL},
    {IDS_PROP_LABEL_SPACING, LabelSpacingId, SFFloat, VT_R8},
    {IDS_PROP_MAJOR_TICK_LENGTH, MajorTickLengthId, SFFloat, VT_R8},
    {IDS_PROP_MINOR_TICK_LENGTH, MinorTickLengthId, SFFloat, VT_R8},
    {IDS_PROP_TICKS_INSIDE, TicksInsideId, SFBool, VT_BOOL},
    {IDS_PROP_TICKS_OUTSIDE, TicksOutsideId, SFBool, VT_BOOL},
    {IDS_PROP_LENGTH_FRACTION, LengthFractionId, SFPercentage, VT_R8},
    {IDS_PROP_TOOLTIP_TEXT, ToolTipId, SFString, VT_LPSTR},
    {IDS_PROP_OPPOSITE_SIDE, OppositeSideId, SFBool, VT_BOOL},
};

// Accepts a month beyond 12 and carries it into the following years: year 2024 with month 14 gives
// 1 February 2025. The result is the day number of that date at midnight.
double FirstOfMonth(int year, int month) {
  while (month > 12) {
    month -= 12;
    ++year;
  }
  return COleDateTime(year, month, 1, 0, 0, 0);
}

// The names are loaded from the resource on the first call and kept. A month outside the loaded
// list gives an empty string, not an index error.
CString MonthName(int month) {
  static const KcMultiString names(IDS_AXIS_MONTH_NAMES);
  return month >= 1 && month <= names.GetSize() ? names[month - 1] : CString();
}

CString MonthDay(const COleDateTime& date) {
  return korvane::CrtFormat("%s %d", static_cast<LPCTSTR>(MonthName(date.GetMonth())),
                            date.GetDay()).c_str();
}

CString YearText(int year) { return korvane::CrtFormat("%d", year).c_str(); }

// Filled by position, so the order must follow the members of CommonPropertyIds. The values share
// one type, so two swapped ids would still compile and send a property to the wrong setting.
constexpr KcAxisObj::CommonPropertyIds kCommonIds = {VisibleId, LabelSpacingId, MajorTickLengthId, MinorTickLengthId, TicksInsideId,
                                   TicksOutsideId, AutoscaleLowerId, AutoscaleUpperId, ReverseId,
                                   LengthFractionId, ToolTipId, OppositeSideId, ShowLabelsId};

}  // namespace date_time_axis
}  // namespace

// One walk over the visible dates: hands out the increments that lie in the
// visible range and map, counts the majors, and remembers why it ended.
class KcDateTimeAxisObj::Walk {
 public:
  // The order of the tests matters: the scale is checked before the limits are read, and world
  // limits are asked for only once the dates are known. If a test fails the remaining values mean
  // nothing, so callers check Ready before they use the walk.
  Walk(KcDateTimeAxisObj* axis, KcAxisIncrVisitor* visitor) : m_axis(axis), m_visitor(visitor) {
    COleDateTime lower;
    COleDateTime upper;
    double end = 0;
    m_ready = visitor != nullptr && axis->m_scale != nullptr &&
              axis->GetVisibleDateLimits(lower, upper) && axis->GetWorldLimits(m_start, end);
    m_lower = lower;
    m_upper = upper;
    m_length = end - m_start;
  }

  bool Ready() const { return m_ready; }
  bool Going() const { return m_going; }
  bool Result() const { return m_result; }
  COleDateTime Lower() const { return COleDateTime(m_lower); }
  COleDateTime Upper() const { return COleDateTime(m_upper); }
  double LowerDay() const { return m_lower; }
  double UpperDay() const { return m_upper; }

  // A major increment; with a coarse text it goes to OnIncrement. False
  // when the date was not shown.
  bool Major(double date, const CString& text, const CString* coarse = nullptr) {
    // A date out of view is refused before it is counted, so only majors that can be placed use up
    // the allowance.
    double position = 0;
    if (!m_going || !Position(date, &position)) return false;
    // Passing the limit ends the walk but leaves the result true: a range with too many majors is
    // cut short and is not reported as a failure. A refusal by the visitor goes through Stop
    // instead and makes the result false.
    if (++m_majors > kMaxMajors) {
      m_going = false;
      return false;
    }
    const bool go = coarse != nullptr ? m_visitor->OnIncrement(position, *coarse, text)
                                      : m_visitor->OnMajorIncrement(position, text);
    if (!go) Stop();
    // True means that the date was handed out, even if the visitor then asked to stop. Callers use
    // it to remember which year or day already has its label.
    return true;
  }
  // Minors are not counted against the limit. One that lies out of view is skipped without ending
  // the walk, so callers may offer dates beyond either end.
  void Minor(double date) {
    double position = 0;
    if (m_going && Position(date, &position) && !m_visitor->OnMinorIncrement(position, ""))
      Stop();
  }
  // Both ends are included, so an increment exactly on a visible limit is shown.
  bool Shown(double date) const { return date >= m_lower && date <= m_upper; }

 private:
  // The scale turns the date into a fraction of the whole axis, not of the visible part, and the
  // fraction is then laid on the world length. With a start of 2, a length of 8 and a fraction of
  // 0.25 the position is 4.
  bool Position(double date, double* position) const {
    if (!Shown(date)) return false;
    double fraction = 0;
    if (m_axis->m_scale->MapValue(nullptr, date, &fraction, false) != KcAxisScale::MAP_SUCCESS)
      return false;
    *position = m_start + fraction * m_length;
    return true;
  }
  void Stop() {
    m_going = false;
    m_result = false;
  }

  KcDateTimeAxisObj* m_axis;
  KcAxisIncrVisitor* m_visitor;
  bool m_ready = false;
  bool m_going = true;
  bool m_result = true;
  double m_lower = 0;
  double m_upper = 0;
  double m_start = 0;
  double m_length = 0;
  int m_majors = 0;
};

// Both fonts start with a fixed size, and both grid pens start with the null line type, so the two
// grids share the same defaults until properties change them.
KcDateTimeAxisObj::KcDateTimeAxisObj(KcGraphicCanvas* canvas, KeAxisAlignment alignment)
    : KcAxisObj(canvas, alignment) {
  m_ticksInside = false;
  m_ticksOutside = true;
  m_majorTickLength = 17.0 / 72;
  m_majorFont.SetSize(12);
  m_majorFont.SetFixedSize(true);
  m_minorFont.SetSize(10);
  m_minorFont.SetFixedSize(true);
  for (KcPenObj* grid : {&m_majorGridPen, &m_minorGridPen}) {
    grid->SetLineColor(RGB(0xC0, 0xC0, 0xC0));
    grid->SetLineType(LineNull);
    grid->SetLineWidth(0);
  }
}

// Both overloads refuse any other kind of scale before the base class sees it, so the rest of the
// class can read scale values as day numbers.
bool KcDateTimeAxisObj::SetScale(int type) {
  return type == DATETIME && KcAxisObj::SetScale(type);
}

bool KcDateTimeAxisObj::SetScale(KcAxisScale* scale) {
  return scale != nullptr && scale->GetScaleType() == DATETIME && KcAxisObj::SetScale(scale);
}

// The range test relies on Fixed being the first and AutoSetByZoom the last setting. A refused
// value leaves the old one in place, and SetPropertyEx turns the false into a type error.
bool KcDateTimeAxisObj::SetIntervalSettings(int setting) {
  if (setting < Fixed || setting > AutoSetByZoom) return false;
  m_intervalSetting = setting;
  return true;
}

// The kinds run from coarse to fine, Year first and Fraction last. The range test here and the
// comparison in OnPropertiesComplete both depend on that order.
bool KcDateTimeAxisObj::SetMajorTickInterval(int kind) {
  if (kind < Year || kind > Fraction) return false;
  m_majorInterval = kind;
  return true;
}

bool KcDateTimeAxisObj::SetMinorTickInterval(int kind) {
  if (kind < Year || kind > Fraction) return false;
  m_minorInterval = kind;
  return true;
}

// Works back from the visible world range to dates. An axis without a scale or with no length
// fails before the outputs are touched; a failure of the final date check comes after they have
// been written, so callers must look at the result first.
bool KcDateTimeAxisObj::GetVisibleDateLimits(COleDateTime& lower, COleDateTime& upper) {
  double visibleStart = 0;
  double visibleEnd = 0;
  double start = 0;
  double end = 0;
  if (m_scale == nullptr || !GetVisibleWorldLimits(visibleStart, visibleEnd) ||
      !GetWorldLimits(start, end) || !(end - start > 0))
    return false;
  // The visible ends as fractions of the whole axis: an axis from 2 to 10 with 4 to 6 in view
  // gives 0.25 and 0.5.
  double first = (visibleStart - start) / (end - start);
  double second = (visibleEnd - start) / (end - start);
  // On a reversed scale the early dates lie at the far end, so the fractions change places to keep
  // the lower date first.
  if (m_scale->GetReverseScale()) std::swap(first, second);
  double low = 0;
  double high = 0;
  // If a fraction can't be turned back into a date, the limit of the scale on that side stands in
  // for it.
  if (m_scale->UnMapValue(first, &low) != KcAxisScale::MAP_SUCCESS) low = m_scale->GetLowerLimit();
  if (m_scale->UnMapValue(second, &high) != KcAxisScale::MAP_SUCCESS) high = m_scale->GetUpperLimit();
  lower = low;
  upper = high;
  return KcDateTimeScale::IsValidDate(low) && KcDateTimeScale::IsValidDate(high);
}

// ------------------------------------------------------------------ walks

bool KcDateTimeAxisObj::EnumAutoIncrements(KcAxisIncrVisitor* visitor) {
  // Picks the units from a span in days. With AutoSetByZoom the span follows the view, so units
  // get finer as the user zooms in; otherwise it is the full range of the scale and zooming
  // doesn't change the units.
  if (visitor == nullptr || m_scale == nullptr) return false;
  double span = 0;
  if (m_intervalSetting == AutoSetByZoom) {
    COleDateTime lower;
    COleDateTime upper;
    double start = 0;
    double end = 0;
    if (!GetVisibleDateLimits(lower, upper) || !GetVisibleWorldLimits(start, end)) return false;
    const double visible = double(upper) - double(lower);
    if (!(visible > 0) || m_canvas == nullptr) return false;
    double inches = 0;
    m_canvas->WorldDimToInches(end - start, &inches, false);
    inches *= m_canvas->get_x_transform();
    if (inches == 0) return false;
    // What six inches of the drawn axis show.
    span = visible * 6 / inches;
  } else {
    span = m_scale->GetUpperLimit() - m_scale->GetLowerLimit();
    if (!(span > 0)) return false;
  }
  // The limits are in days and must be tested from large to small, since the first match wins.
  // 9125, 5475 and 1825 are 25, 15 and 5 years of 365 days, and 547.5 is a year and a half.
  if (span >= 9125) return EnumYears(visitor, -1);
  if (span >= 5475) return EnumYears(visitor, Quarter);
  if (span >= 1825) return EnumYears(visitor, Month);
  if (span >= 547.5) return EnumQuarters(visitor, Month);
  if (span >= 90) return EnumMonths(visitor, Week);
  if (span >= 14) return EnumWeeks(visitor, Day);
  if (span >= 2) return EnumDays(visitor, 1);
  // From here the steps are parts of a day: 0.25 with 6 divisions gives a major at six-hour steps
  // and a minor at each hour, and 1.0 / 96 with 3 gives quarter hours split into five minutes.
  if (span >= 0.5) return EnumFractions(visitor, 0.25, 6);
  if (span >= 1.0 / 12) return EnumFractions(visitor, 1.0 / 24, 4);
  if (span > 1.0 / 48) return EnumFractions(visitor, 1.0 / 96, 3);
  if (span > 1.0 / 720) return EnumFractions(visitor, 1.0 / 1440, 4);
  if (span > 1.0 / 2880) return EnumFractions(visitor, 1.0 / 5760, 3);
  if (span >= 1.0 / 43200) return EnumFractions(visitor, 1.0 / 86400, 5);
  // Below two seconds the step is a power of ten, one place below the leading digit of the span. A
  // span of 0.00002 days gives a step of 0.000001, so about 20 majors.
  return EnumFractions(visitor, std::pow(10.0, std::floor(std::log10(span)) - 1), 5);
}

// The fixed setting: the major kind selects the method and the minor kind is passed on or turned
// into a number of divisions. A minor kind that has no case of its own for hours, minutes or
// seconds gives a single division.
bool KcDateTimeAxisObj::EnumIncrements(KcAxisIncrVisitor* visitor) {
  const int minor = m_minorInterval;
  switch (m_majorInterval) {
    case Year: return EnumYears(visitor, minor);
    case Quarter: return EnumQuarters(visitor, minor);
    case Month: return EnumMonths(visitor, minor);
    case Week: return EnumWeeks(visitor, minor);
    case Day: return EnumDays(visitor, minor == Hour ? 24 : minor == Fraction ? 4 : 1);
    case Hour: return EnumFractions(visitor, 1.0 / 24, minor == Minute ? 60 : minor == Fraction ? 4 : 1);
    case Minute: return EnumFractions(visitor, 1.0 / 1440, minor == Fraction ? 4 : 1);
    case Second: return EnumFractions(visitor, 1.0 / 86400, minor == Fraction ? 5 : 1);
    case Fraction: {
      if (m_scale == nullptr) return false;
      // Uses the full range of the scale, not the visible part, so the step stays the same while
      // zooming. A range of 30 days gives a step of one day with five divisions.
      const double range = m_scale->GetUpperLimit() - m_scale->GetLowerLimit();
      if (!(range > 0)) return false;
      return EnumFractions(visitor, std::pow(10.0, std::floor(std::log10(range)) - 1), 5);
    }
    default: return false;
  }
}

bool KcDateTimeAxisObj::EnumYears(KcAxisIncrVisitor* visitor, int minor) {
  Walk walk(this, visitor);
  if (!walk.Ready()) return false;
  // Starts at 1 January of the first visible year, which may lie before the view. The walk then
  // drops that major but still tests the minors one by one: with a view from mid March, January is
  // skipped and April is marked.
  for (int year = walk.Lower().GetYear(); year <= walk.Upper().GetYear() && walk.Going(); ++year) {
    walk.Major(date_time_axis::FirstOfMonth(year, 1), korvane::CrtFormat("%ld", static_cast<long>(year)).c_str());
    if (minor == Quarter) {
      for (int month : {4, 7, 10}) walk.Minor(date_time_axis::FirstOfMonth(year, month));
    } else if (minor == Month) {
      for (int month = 2; month <= 12; ++month) walk.Minor(date_time_axis::FirstOfMonth(year, month));
    }
  }
  return walk.Result();
}

bool KcDateTimeAxisObj::EnumQuarters(KcAxisIncrVisitor* visitor, int minor) {
  Walk walk(this, visitor);
  if (!walk.Ready()) return false;
  static const KcMultiString names(IDS_AXIS_QUARTER_NAMES);
  const COleDateTime lower = walk.Lower();
  const COleDateTime upper = walk.Upper();
  // Numbers the quarters in one running count so that the loop crosses years without special
  // cases. May 2024 gives 2024 * 4 + 1 = 8097, and the division and remainder by 4 turn it back
  // into 2024 and the quarter that starts in April.
  const int first = lower.GetYear() * 4 + (lower.GetMonth() - 1) / 3;
  const int last = upper.GetYear() * 4 + (upper.GetMonth() - 1) / 3;
  for (int quarter = first; quarter <= last && walk.Going(); ++quarter) {
    const int year = quarter / 4;
    const int month = quarter % 4 * 3 + 1;
    const double start = date_time_axis::FirstOfMonth(year, month);
    const CString name = quarter % 4 < names.GetSize() ? names[quarter % 4] : CString();
    const CString coarse = date_time_axis::YearText(year);
    // Only the first quarter of a year carries the year as its coarse label.
    walk.Major(start, name, quarter % 4 == 0 ? &coarse : nullptr);
    if (minor == Month) {
      walk.Minor(date_time_axis::FirstOfMonth(year, month + 1));
      walk.Minor(date_time_axis::FirstOfMonth(year, month + 2));
    } else if (minor == Week) {
      // Day 1 of the OLE count was a Sunday, so 7 * w + 1 is a Sunday for any w. Fourteen weeks
      // cover the longest quarter, and the test on year and month drops Sundays that belong to its
      // neighbours.
      const int week = DoubleToShort(start / 7);
      for (int w = week; w < week + 14; ++w) {
        const COleDateTime sunday(7.0 * w + 1);
        if (sunday.GetYear() == year && sunday.GetMonth() >= month && sunday.GetMonth() < month + 3)
          walk.Minor(7.0 * w + 1);
      }
    } else if (minor == Day) {
      // The quarter's first day has the major, so 91 more days reach the end of the longest
      // quarter, which has 92. In a shorter one the last marks fall on the first days of the next
      // quarter.
      for (int day = 1; day <= 91; ++day) walk.Minor(start + day);
    }
  }
  return walk.Result();
}

bool KcDateTimeAxisObj::EnumMonths(KcAxisIncrVisitor* visitor, int minor) {
  Walk walk(this, visitor);
  if (!walk.Ready()) return false;
  const COleDateTime lower = walk.Lower();
  const COleDateTime upper = walk.Upper();
  // The same running count as for quarters, with months from zero: March 2024 is 2024 * 12 + 2 =
  // 24290, and 24290 % 12 + 1 gives month 3 again.
  const int first = lower.GetYear() * 12 + lower.GetMonth() - 1;
  const int last = upper.GetYear() * 12 + upper.GetMonth() - 1;
  for (int index = first; index <= last && walk.Going(); ++index) {
    const int year = index / 12;
    const int month = index % 12 + 1;
    const double start = date_time_axis::FirstOfMonth(year, month);
    const CString coarse = date_time_axis::YearText(year);
    // The year goes with January, and also with the first month of the walk when the start of that
    // month is itself in view.
    walk.Major(start, date_time_axis::MonthName(month), month == 1 || index == first ? &coarse : nullptr);
    if (minor == Week) {
      const int week = DoubleToShort(start / 7);
      for (int w = week; w < week + 5; ++w) {
        const double sunday = 7.0 * w + 1;
        const COleDateTime date(sunday);
        // A Sunday on the first of the month is left out because the major already stands there.
        // In March 2024, which starts at day 45352, the first minor is day 45354, the 3rd.
        if (sunday > start && date.GetMonth() == month && date.GetYear() == year) walk.Minor(sunday);
      }
    } else if (minor == Day) {
      for (int day = 1; day <= 30; ++day) walk.Minor(start + day);
    }
  }
  return walk.Result();
}

bool KcDateTimeAxisObj::EnumWeeks(KcAxisIncrVisitor* visitor, int) {
  Walk walk(this, visitor);
  if (!walk.Ready()) return false;
  // Years are written only when the view spans more than one; within a single year the labels show
  // month and day alone.
  const bool years = walk.Lower().GetYear() != walk.Upper().GetYear();
  int labelledYear = -1;
  // Labels a date, with the year at the first labelled date of each year.
  auto label = [&](double day) {
    const COleDateTime date(day);
    const CString coarse = date_time_axis::YearText(date.GetYear());
    const bool newYear = years && date.GetYear() != labelledYear;
    if (walk.Major(day, date_time_axis::MonthDay(date), newYear ? &coarse : nullptr)) {
      // Remembered only after the date was really handed out. If a hidden date could set it, the
      // first visible label of a new year would lose its year.
      labelledYear = date.GetYear();
      return true;
    }
    return false;
  };
  // The Sunday of week n is 7 * n - 6, which lies before the lower date whether the quotient is
  // truncated or rounded. Together with the extra week at the end, this covers the partly visible
  // weeks on both sides.
  const int first = DoubleToShort(walk.LowerDay() / 7);
  const int last = DoubleToShort(walk.UpperDay() / 7);
  for (int week = first; week <= last + 1 && walk.Going(); ++week) {
    const double sunday = 7.0 * week - 6;
    bool labelled = label(sunday);
    for (int day = 1; day <= 6; ++day) {
      // When the Sunday is out of view, the first visible day of that week takes the label
      // instead. With a view from Wednesday 10 January 2024, Sunday the 7th is hidden, so the 10th
      // is labelled and the later days get minors.
      if (!labelled && walk.Shown(sunday + day)) {
        labelled = label(sunday + day);
        // The labelled day already has a major tick, so it must not get a minor one too.
        if (labelled) continue;
      }
      walk.Minor(sunday + day);
    }
  }
  return walk.Result();
}

bool KcDateTimeAxisObj::EnumDays(KcAxisIncrVisitor* visitor, int) {
  Walk walk(this, visitor);
  if (!walk.Ready()) return false;
  const bool years = walk.Lower().GetYear() != walk.Upper().GetYear();
  int labelledYear = -1;
  // The walk begins at the midnight before the view and ends at the one after it. The first
  // midnight may be hidden while its marks at 6, 12 or 18 hours are visible, so the day can't be
  // skipped.
  const double last = std::floor(walk.UpperDay()) + 1;
  for (double day = std::floor(walk.LowerDay()); day <= last && walk.Going(); ++day) {
    const COleDateTime date(day);
    const CString coarse = date_time_axis::YearText(date.GetYear());
    const bool newYear = years && date.GetYear() != labelledYear;
    if (walk.Major(day, date_time_axis::MonthDay(date), newYear ? &coarse : nullptr)) labelledYear = date.GetYear();
    for (double hours : {6.0, 12.0, 18.0}) walk.Minor(day + hours / 24);
  }
  return walk.Result();
}

bool KcDateTimeAxisObj::EnumFractions(KcAxisIncrVisitor* visitor, double step, int divisions) {
  if (!(step > 0)) return false;
  Walk walk(this, visitor);
  if (!walk.Ready()) return false;
  const double lower = walk.LowerDay();
  const double upper = walk.UpperDay();
  // The date is added to the time only if the view crosses a midnight, and then at the first major
  // shown on each day.
  const bool days = std::floor(upper) > std::floor(lower);
  double labelledDay = -1;
  // Counts the steps from midnight of the first day, so majors fall on round times: with a
  // quarter-day step and a view from 07:30 the base is 06:00, which the walk drops, and 12:00 is
  // the first major.
  const double base = std::floor(lower) + step * std::floor((lower - std::floor(lower)) / step);
  for (long k = 0; walk.Going(); ++k) {
    // Computed from the base each time rather than by repeated addition, so rounding errors don't
    // build up along the axis.
    const double major = base + k * step;
    // The second test ends the loop when the step is too small to change a double of this size;
    // without it the date would stand still and never pass the upper limit.
    if (major > upper || !(major + step > major)) break;
    const double hoursDay = (major - std::floor(major)) * 24;
    // The small additions here and below are half a second in hours, minutes and days. A major
    // stored a hair below 10:00 then reads 10:00:00, not 09:59:60, and one just below midnight
    // gets the date of the new day.
    const int hours = static_cast<int>(std::floor(hoursDay + 1.0 / 7200));
    const double minutesHour = (hoursDay - hours) * 60;
    const int minutes = static_cast<int>(std::floor(minutesHour + 1.0 / 120));
    const int seconds = static_cast<int>(std::lround((minutesHour - minutes) * 60));
    const CString time = korvane::CrtFormat("%.2d:%.2d:%.2d", hours, minutes, seconds).c_str();
    const double day = std::floor(major + 1.0 / 172800);
    const CString date = COleDateTime(day).Format(VAR_DATEVALUEONLY);
    const bool newDay = days && day != labelledDay;
    if (walk.Major(major, time, newDay ? &date : nullptr)) labelledDay = day;
    // The last division falls on the next major, so a minor is offered there as well.
    for (int i = 1; i <= divisions; ++i) walk.Minor(major + step * i / divisions);
  }
  return walk.Result();
}

// ---------------------------------------------------------------- drawing

namespace {

std::unique_ptr<KcDateTimeAxisDrawVisitor> MakeVisitor(KcDateTimeAxisObj* axis, CDC* dc) {
  return MakeAxisDrawVisitor<KcDateTimeAxisDrawVisitor, KcXDateTimeAxisDrawVisitor,
                             KcYDateTimeAxisDrawVisitor>(axis, dc);
}

}  // namespace

// Uses the same visitor factory as PerformDraw, so the layout is worked out by the visitor type
// that later draws the axis.
void KcDateTimeAxisObj::UpdateBoundingBox(KcGraphicCanvas* canvas, int) {
  UpdateLayout(canvas, [this](CDC* dc) { return MakeVisitor(this, dc); });
}

void KcDateTimeAxisObj::PerformDraw(KcDrawContext* context) {
  auto make = [this](CDC* dc) { return MakeVisitor(this, dc); };
  DrawWith(context, make, [this](KcDateTimeAxisDrawVisitor* visitor) {
    // Planning must come first: the walk after it draws, and places its labels by what the plan
    // has collected.
    visitor->PlanLabels();
    WalkIncrements(visitor);
  });
}

// The one place that chooses between fixed and automatic increments. The planning and drawing
// passes both come through here, which keeps their increments the same.
bool KcDateTimeAxisObj::WalkIncrements(KcAxisIncrVisitor* visitor) {
  return m_intervalSetting == Fixed ? EnumIncrements(visitor) : EnumAutoIncrements(visitor);
}

KcDateTimeAxisDrawVisitor::KcDateTimeAxisDrawVisitor(KcDateTimeAxisObj* axis, CDC* dc)
    : m_axis(axis),
      m_drawing(axis, dc, *axis->GetMajorGridPen(), *axis->GetMinorGridPen(),
                axis->GetMajorTickLength().Inches(), axis->GetMinorTickLength().Inches()) {}

// False makes the walk stop, so it is returned only when the drawing isn't ready. While measuring,
// minors are accepted and ignored, since they have no labels.
bool KcDateTimeAxisDrawVisitor::OnMinorIncrement(double position, const CString&) {
  if (!m_drawing.IsReady()) return false;
  if (m_drawing.IsMeasuring()) return true;
  const KcSPoint point = m_drawing.ToScreen(position);
  m_drawing.DrawGridLine(point, false);
  m_drawing.DrawTick(point, false);
  return true;
}

// Draws the grid line before the tick, so the tick lies on top, and returns the screen point from
// which the labels are placed.
KcSPoint KcDateTimeAxisDrawVisitor::DrawMajorParts(double position) {
  const KcSPoint point = m_drawing.ToScreen(position);
  m_drawing.DrawGridLine(point, true);
  m_drawing.DrawTick(point, true);
  return point;
}

// Gives an empty text when labels are switched off. Callers skip empty texts but have drawn the
// tick and grid line by then, so those stay.
CString KcDateTimeAxisDrawVisitor::LabelText(const CString& text) const {
  if (!m_axis->GetShowLabels()) return CString();
  CString trimmed = text;
  trimmed.Trim();
  return trimmed;
}

// Runs the whole walk once between the begin and end of the plan, while WriteLabels only notes
// boxes. The flag must be cleared first because that walk sets it when a coarse label turns up.
void KcXDateTimeAxisDrawVisitor::PlanLabels() {
  if (!m_drawing.IsReady() || !m_axis->GetShowLabels()) return;
  m_coarseSeen = false;
  m_drawing.BeginLabelPlan();
  m_axis->WalkIncrements(this);
  m_drawing.EndLabelPlan(!m_coarseSeen);
}

// Serves both passes. Measuring records the box of the date's own label and whether a coarse text
// exists; drawing adds the grid line, the tick and both texts. The own label takes the row next to
// the axis and the coarse one the row beyond it.
bool KcXDateTimeAxisDrawVisitor::WriteLabels(double position, const CString& own,
                                             const CString& coarse) {
  if (!m_drawing.IsReady()) return false;
  const bool measuring = m_drawing.IsMeasuring();
  const KcSPoint point = measuring ? m_drawing.ToScreen(position) : DrawMajorParts(position);
  const CString ownText = LabelText(own);
  const CString coarseText = LabelText(coarse);
  if (measuring && !coarseText.IsEmpty()) m_coarseSeen = true;
  const bool above = m_axis->GetLabelsInside();
  const int spacing = m_drawing.GetLabelSpacing();
  const int tick = m_drawing.TickReach(above, false);
  const LONG left = point.x + spacing;
  double visibleStart = 0;
  double visibleEnd = 0;
  m_axis->GetVisibleWorldLimits(visibleStart, visibleEnd);
  const LONG end = m_drawing.ToScreen(visibleEnd).x;
  int ownHeight = 0;
  if (!ownText.IsEmpty()) {
    // Selects the font as well as returning its height, so it must come before the text is
    // measured or written.
    ownHeight = MinorFont();
    // Skips a label that would start too close to the visible end, taking the text height as the
    // least useful width. With the end at 500, a left of 494 and a height of 12, nothing is
    // written.
    if (left + ownHeight <= end) {
      const CSize size = m_drawing.Measure(ownText);
      const LONG top = above ? point.y - spacing - tick - ownHeight : point.y + spacing + tick;
      // The position is read from the box again after PlaceLabel, and only a label that was
      // written is remembered for those that follow.
      KcSBox box(left, top, left + size.cx, top + size.cy);
      KcSBox written;
      if (measuring)
        m_drawing.NoteLabel(box);
      else if (m_drawing.PlaceLabel(box, ownHeight, above) &&
               m_drawing.WriteText(box.left(), box.top(), ownText, &written))
        m_drawing.RememberLabel(written);
    }
  }
  // Coarse texts are not noted in the plan, so the measuring pass ends here.
  if (measuring) return true;
  if (!coarseText.IsEmpty()) {
    const int height = MajorFont();
    if (left + height <= end) {
      // Places the coarse row one spacing beyond the own label. Below an axis at y 100, with
      // spacing 4, tick 10 and an own height of 12, the own label starts at 114 and the coarse one
      // at 130.
      const int row = ownHeight + spacing;
      const LONG top = above ? point.y - spacing - tick - row - height : point.y + spacing + tick + row;
      m_drawing.WriteText(left, top, coarseText, nullptr);
    }
  }
  return true;
}

// The walk sends the coarse text first and the own text second, while WriteLabels takes them the
// other way round.
bool KcXDateTimeAxisDrawVisitor::OnIncrement(double position, const CString& first,
                                             const CString& second) {
  return WriteLabels(position, second, first);
}

bool KcXDateTimeAxisDrawVisitor::OnMajorIncrement(double position, const CString& label) {
  return WriteLabels(position, label, CString());
}

bool KcYDateTimeAxisDrawVisitor::OnMajorIncrement(double position, const CString& label) {
  if (!m_drawing.IsReady()) return false;
  const KcSPoint point = DrawMajorParts(position);
  const CString text = LabelText(label);
  if (text.IsEmpty()) return true;
  const int height = MinorFont();
  const CSize size = m_drawing.Measure(text);
  const int spacing = m_drawing.GetLabelSpacing();
  const bool inside = m_axis->GetLabelsInside();
  // Inside labels start next to the axis. Outside labels have their width subtracted, so their
  // right edges line up however long the texts are.
  const LONG left = inside ? point.x + spacing + m_drawing.TickReach(true, true)
                           : point.x - spacing - m_drawing.TickReach(false, true) - size.cx;
  m_drawing.WriteText(left, point.y - height / 2, text, nullptr);
  return true;
}

bool KcYDateTimeAxisDrawVisitor::OnIncrement(double position, const CString& first,
                                             const CString& second) {
  const CString coarse = LabelText(first);
  // Falls back before anything is drawn; otherwise the tick and grid line would be drawn twice.
  if (coarse.IsEmpty()) return OnMajorIncrement(position, second);
  if (!m_drawing.IsReady()) return false;
  const KcSPoint point = DrawMajorParts(position);
  const CString own = LabelText(second);
  const int coarseHeight = MajorFont();
  const CSize coarseSize = m_drawing.Measure(coarse);
  const int ownHeight = MinorFont();
  const CSize ownSize = m_drawing.Measure(own);
  const int spacing = m_drawing.GetLabelSpacing();
  const bool inside = m_axis->GetLabelsInside();
  // Centres the two lines as one block on the tick. At y 200 with heights 16 and 12 the coarse
  // text starts at 186 and the own text at 202.
  const LONG top = point.y - (coarseHeight + ownHeight) / 2;
  auto leftOf = [&](const CSize& size) {
    return inside ? point.x + spacing + m_drawing.TickReach(true, true)
                  : point.x - spacing - m_drawing.TickReach(false, true) - size.cx;
  };
  // Measuring left the minor font selected, so the major one has to be selected again before the
  // coarse text is written.
  MajorFont();
  m_drawing.WriteText(leftOf(coarseSize), top, coarse, nullptr);
  if (!own.IsEmpty()) {
    MinorFont();
    m_drawing.WriteText(leftOf(ownSize), top + coarseHeight, own, nullptr);
  }
  return true;
}

// Measures a sample text instead of walking the increments. Both label rows are counted whatever
// the walk would show: a tick of 10, rows of 12 and 15 and two spacings of 4 need 45, which
// matches the layout in WriteLabels.
bool KcXDateTimeAxisDrawVisitor::ComputeBoundingBox(KcWBox* box) {
  if (!m_drawing.IsReady() || box == nullptr) return false;
  const CString probe = "Dec 31, 1999";
  MinorFont();
  const int minorRow = m_drawing.Measure(probe).cy;
  MajorFont();
  const int majorRow = m_drawing.Measure(probe).cy;
  const bool above = m_axis->GetLabelsInside();
  const int spacing = m_drawing.GetLabelSpacing();
  const int labels = m_drawing.TickReach(above, false) + minorRow + majorRow + 2 * spacing;
  // The labels take room on one side only, but ticks may reach out on both, so the tick reach is
  // the least depth on either side.
  const int inside = std::max(m_drawing.TickReach(true, true), above ? labels : 0);
  const int outside = std::max(m_drawing.TickReach(false, true), above ? 0 : labels);
  *box = m_drawing.CrossBox(inside, outside);
  return true;
}

bool KcYDateTimeAxisDrawVisitor::ComputeBoundingBox(KcWBox* box) {
  if (!m_drawing.IsReady() || box == nullptr) return false;
  const CString probe = "Dec 31, 1999";
  MinorFont();
  const int minorWidth = m_drawing.Measure(probe).cx;
  MajorFont();
  const int majorWidth = m_drawing.Measure(probe).cx;
  const int inside = std::max(m_drawing.TickReach(true, true), m_drawing.TickReach(true, false));
  // The two texts of a vertical axis are stacked, so they share a column as wide as the wider font
  // needs, not the sum of both.
  const int outside = m_drawing.GetLabelSpacing() + std::max(minorWidth, majorWidth) +
                      m_drawing.TickReach(false, true);
  *box = m_drawing.CrossBox(inside, outside);
  return true;
}

// ------------------------------------------------------------- properties

bool KcDateTimeAxisObj::TestAndReportLimitsError(KcPropertyContext* context) {
  return ReportReversedLimits(context, [](double value) {
    return COleDateTime(value).Format(VAR_DATEVALUEONLY);
  });
}

void KcDateTimeAxisObj::OnPropertiesBegin(KcPropertyContext* context) {
  BeginAttributeSettings(context, m_majorGridPen, m_minorGridPen);
}

void KcDateTimeAxisObj::OnPropertiesComplete(KcPropertyContext* context) {
  CompleteAttributeSettings(context, m_majorGridPen, m_minorGridPen);
  TestAndReportLimitsError(context);
  // Kinds are numbered from coarse to fine, so a smaller minor value means minors coarser than the
  // majors, such as Month under Week. The automatic settings choose their own pairs and need no
  // warning. The settings are kept either way.
  if (m_intervalSetting == Fixed && m_minorInterval < m_majorInterval && context != nullptr) {
    CString message;
    message.Format(LoadGpkString(IDS_WARN_MINOR_ABOVE_MAJOR), static_cast<LPCTSTR>(m_name));
    context->ReportWarning(message);
  }
  // Comes last so that the box is computed from the new lengths, fonts and limits.
  UpdateBoundingBox(m_canvas, 0);
}

bool KcDateTimeAxisObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                      LONG dispId, KcFieldVariant& value) {
  // Returns false so that a case can report the error and leave in one statement. Without a
  // context the value is still refused, only silently.
  auto badType = [&](KeFieldType type) {
    if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, type);
    return false;
  };
  int integer = 0;
  CString text;
  bool handled = false;
  const bool common = SetCommonProperty(context, identifier, dispId, value, date_time_axis::kCommonIds, &handled);
  // A common property that was recognised but refused must return here too; going on to the switch
  // would report it as unknown.
  if (handled) return common;
  switch (dispId) {
    case date_time_axis::LowerLimitId:
    case date_time_axis::UpperLimitId: {
      COleDateTime date;
      if (!value.GetDateTime(date)) return badType(SFTime);
      return dispId == date_time_axis::LowerLimitId ? SetLowerLimit(date, false) : SetUpperLimit(date, false);
    }
    case date_time_axis::IntervalSettingId:
      if (!value.GetInt(integer) || !SetIntervalSettings(integer)) return badType(SFEnum);
      return true;
    case date_time_axis::MajorIntervalId:
    case date_time_axis::MinorIntervalId:
      if (!value.GetInt(integer)) return badType(SFEnum);
      if (!(dispId == date_time_axis::MajorIntervalId ? SetMajorTickInterval(integer) : SetMinorTickInterval(integer)))
        return badType(SFEnum);
      return true;
    // Fonts and grid pens are nested objects that can't be replaced by a value. Their own
    // properties are reached through GetPropertyInterface.
    case date_time_axis::MajorFontId:
    case date_time_axis::MinorFontId:
    case date_time_axis::MajorGridId:
    case date_time_axis::MinorGridId: return badType(CFInterface);
    default:
      if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
      return false;
  }
}

bool KcDateTimeAxisObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  bool handled = false;
  if (GetCommonProperty(dispId, value, date_time_axis::kCommonIds, &handled) || handled) return true;
  switch (dispId) {
    case date_time_axis::LowerLimitId:
      // Without a scale the limit reads as day 0, which is 30 December 1899 in OLE dates.
      value.SetDateTime(COleDateTime(m_scale != nullptr ? m_scale->GetLowerLimit() : 0));
      return true;
    case date_time_axis::UpperLimitId:
      value.SetDateTime(COleDateTime(m_scale != nullptr ? m_scale->GetUpperLimit() : 0));
      return true;
    case date_time_axis::MajorFontId: value.SetPropertyTarget(&m_majorFont); return true;
    case date_time_axis::MinorFontId: value.SetPropertyTarget(&m_minorFont); return true;
    case date_time_axis::MajorGridId: value.SetPropertyTarget(&m_majorGridPen); return true;
    case date_time_axis::MinorGridId: value.SetPropertyTarget(&m_minorGridPen); return true;
    case date_time_axis::IntervalSettingId: value.SetInt(m_intervalSetting); return true;
    case date_time_axis::MajorIntervalId: value.SetInt(m_majorInterval); return true;
    case date_time_axis::MinorIntervalId: value.SetInt(m_minorInterval); return true;
    default: return false;
  }
}

// Returns pointers to members, so the axis keeps ownership and they are valid only as long as it
// lives.
KcPropertyTarget* KcDateTimeAxisObj::GetPropertyInterface(LONG dispId) {
  switch (dispId) {
    case date_time_axis::MajorFontId: return &m_majorFont;
    case date_time_axis::MinorFontId: return &m_minorFont;
    case date_time_axis::MajorGridId: return &m_majorGridPen;
    case date_time_axis::MinorGridId: return &m_minorGridPen;
    default: return nullptr;
  }
}

bool KcDateTimeAxisObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list, m_alignment);
  return true;
}

void KcDateTimeAxisObj::GetPropertySet(KcPropertyInfoDLP* list, KeAxisAlignment alignment) {
  // Builds a temporary axis without a canvas just to read the defaults from it, so the listed
  // values can't drift from those the constructor sets.
  auto* axis = new KcDateTimeAxisObj(nullptr, alignment);
  // Needed before the limits are read: the lines below use the scale without testing it for null.
  axis->SetScale(DATETIME);
  GetFontPropertySet(list, &axis->m_majorFont, date_time_axis::MajorFontId, "MajorFont");
  GetFontPropertySet(list, &axis->m_minorFont, date_time_axis::MinorFontId, "MinorFont");
  KcSFBool visible(axis->Visible());
  KcSFDateTime lower{COleDateTime(axis->m_scale->GetLowerLimit())};
  KcSFDateTime upper{COleDateTime(axis->m_scale->GetUpperLimit())};
  KcSFBool autoLower(axis->m_scale->GetAutoscaleLowerLimit());
  KcSFBool autoUpper(axis->m_scale->GetAutoscaleUpperLimit());
  KcSFEnum interval = NamedEnumField(axis->m_intervalSetting, IDS_INTERVAL_SETTING_NAMES);
  KcSFEnum major = NamedEnumField(axis->m_majorInterval, IDS_DATE_INCREMENT_NAMES);
  KcSFEnum minor = NamedEnumField(axis->m_minorInterval, IDS_DATE_INCREMENT_NAMES);
  KcSFBool reverse(axis->m_scale->GetReverseScale());
  KcSFFloat majorLength(axis->m_majorTickLength.Inches());
  KcSFFloat minorLength(axis->m_minorTickLength.Inches());
  KcSFBool oppositeSide(axis->IsOppositeSide());
  KcFieldVector defaults;
  // The 18 fields stand in the order of kDateTimeAxisRows. They are passed by address, so the
  // local copies and the temporary axis must live until LoadPropertyData has used them.
  defaults.SetFields(18, &visible, &lower, &upper, &autoLower, &autoUpper, &interval,
                     &axis->m_showLabels, &major, &minor, &reverse, &axis->m_labelSpacing,
                     &majorLength, &minorLength, &axis->m_ticksInside, &axis->m_ticksOutside,
                     &axis->m_lengthFraction, &axis->m_toolTipText, &oppositeSide);
  LoadPropertyData(date_time_axis::kDateTimeAxisRows, defaults, list);
  GetPenPropertySet(list, &axis->m_majorGridPen, date_time_axis::MajorGridId, "MajorGridLines");
  GetPenPropertySet(list, &axis->m_minorGridPen, date_time_axis::MinorGridId, "MinorGridLines");
  // Must stay last, since the pens and several of the default fields belong to this axis.
  axis->Release();
}
