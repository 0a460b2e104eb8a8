/*
 * Lays out, labels and draws an axis with a linear or logarithmic number scale, and exposes its
 * settings as properties. A walk first turns the visible part of the axis into a range of scale
 * values, then steps through the major and minor increments in it and reports each position to a
 * visitor. The draw visitors turn these positions into ticks, grid lines and labels, with separate
 * label placement for X and Y axes. The X visitor walks the majors once beforehand to plan its
 * labels, so planning must come before drawing or measuring. Property changes store the format as
 * text, and the parsed formats and the bounding box are renewed when the batch of changes
 * completes.
 */
#include "gpk/axes/numeric_axis_obj.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/props/class_info.h"
#include "gpk/props/enum_field.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/int_field.h"
#include "gpk/props/multi_string.h"
#include "gpk/props/num_fmt.h"
#include "gpk/props/property_context.h"
#include "gpk/props/property_info.h"
#include "platform/afx/window_dcs.h"
#include "platform/afx/wnd.h"
#include "platform/kernel/crt_format.h"
#include "resources/sharedres/resource.h"

namespace {
namespace numeric_axis {

// The font and the two grid ids have no row in the table below: they stand for whole objects,
// which GetPropertySet appends with their own property lists.
enum : LONG {
  ScaleTypeId = 1,
  LowerLimitId = 2,
  UpperLimitId = 3,
  VisibleId = 4,
  LabelSpacingId = 10,
  MajorTickLengthId = 11,
  MinorTickLengthId = 12,
  TicksInsideId = 13,
  TicksOutsideId = 14,
  AutoscaleLowerId = 16,
  AutoscaleUpperId = 17,
  ReverseId = 18,
  LengthFractionId = 19,
  NumberFormatId = 20,
  FontId = 21,
  IntervalSettingId = 22,
  MajorIncrementId = 23,
  MinorTickCountId = 24,
  ToolTipId = 25,
  OppositeSideId = 26,
  ShowLabelsId = 27,
  MajorGridId = 28,
  MinorGridId = 29,
};

// The order of the rows is the order in which GetPropertySet passes its default fields. A row
// added, removed or moved here needs the same change there, including the field count.
constexpr tagPROPINITDATA kNumericAxisRows[] = {
    {IDS_PROP_NUMBER_FORMAT, NumberFormatId, SFString, VT_LPSTR},
    {IDS_PROP_VISIBLE, VisibleId, SFBool, VT_BOOL},
    {IDS_PROP_SCALE_TYPE, ScaleTypeId, SFEnum, VT_I2},
    {IDS_PROP_LOWER_LIMIT, LowerLimitId, SFFloat, VT_R8},
    {IDS_PROP_UPPER_LIMIT, UpperLimitId, SFFloat, VT_R8},
    {IDS_PROP_AUTOSCALE_LOWER, AutoscaleLowerId, SFBool, VT_BOOL},
    {IDS_PROP_AUTOSCALE_UPPER, AutoscaleUpperId, SFBool, VT_BOOL},
    {IDS_PROP_INTERVAL_SETTING, IntervalSettingId, SFEnum, VT_I4},
    {IDS_PROP_SHOW_LABELS, ShowLabelsId, SFBool, VT_BOOL},
    {IDS_PROP_MAJOR_INTERVAL, MajorIncrementId, SFFloat, VT_R8},
    {IDS_PROP_MINOR_TICK_COUNT, MinorTickCountId, SFInt, VT_I4},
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

// Filled by position, so the order must follow the members of CommonPropertyIds. The ids named
// here are handled by the base class before the switches in SetPropertyEx and GetProperty are
// reached.
constexpr KcAxisObj::CommonPropertyIds kCommonIds = {VisibleId, LabelSpacingId, MajorTickLengthId, MinorTickLengthId, TicksInsideId,
                                   TicksOutsideId, AutoscaleLowerId, AutoscaleUpperId, ReverseId,
                                   LengthFractionId, ToolTipId, OppositeSideId, ShowLabelsId};

}  // namespace numeric_axis
}  // namespace

// Sets the format texts but parses nothing; that happens in OnPropertiesComplete. As long as there
// is no parsed format, MajorLabel writes numbers with "%lg".
KcNumericAxisObj::KcNumericAxisObj(KcGraphicCanvas* canvas, KeAxisAlignment alignment)
    : KcAxisObj(canvas, alignment), m_majorFormatText(LoadGpkString(IDS_NUMFMT_GENERAL)),
      m_minorFormatText(LoadGpkString(IDS_NUMFMT_GENERAL)) {
  m_majorFont.SetSize(10);
  m_majorFont.SetFixedSize(true);
  m_minorFont.SetSize(0);
  m_minorFont.SetFixedSize(true);
  for (KcPenObj* grid : {&m_majorGridPen, &m_minorGridPen}) {
    grid->SetLineColor(RGB(0xC0, 0xC0, 0xC0));
    grid->SetLineType(LineNull);
    grid->SetLineWidth(0);
  }
}

KcNumericAxisObj::KcNumericAxisObj(const KcNumericAxisObj& other) : KcAxisObj(other) {
  // CopySettings deletes the formats it replaces, so both format pointers must already be null or
  // valid at this point.
  CopySettings(other);
}

KcNumericAxisObj& KcNumericAxisObj::operator=(const KcNumericAxisObj& other) {
  // Needed for more than speed: on self-assignment CopySettings would delete a format and then
  // copy from the deleted object.
  if (this == &other) return *this;
  KcAxisObj::operator=(other);
  CopySettings(other);
  return *this;
}

void KcNumericAxisObj::CopySettings(const KcNumericAxisObj& other) {
  m_intervalSetting = other.m_intervalSetting;
  m_majorIncrement = other.m_majorIncrement;
  m_majorFont = other.m_majorFont;
  m_majorFormatText = other.m_majorFormatText;
  m_majorGridPen = other.m_majorGridPen;
  m_minorTickCount = other.m_minorTickCount;
  m_minorFont = other.m_minorFont;
  m_minorFormatText = other.m_minorFormatText;
  m_minorGridPen = other.m_minorGridPen;
  // Each axis owns its parsed formats and deletes them in its destructor, so they are duplicated
  // and not shared. Each pair holds the address of this axis's pointer and the value of the
  // other's.
  for (auto [mine, theirs] : {std::pair{&m_majorFormat, other.m_majorFormat},
                              std::pair{&m_minorFormat, other.m_minorFormat}}) {
    delete *mine;
    *mine = theirs != nullptr ? new KcNumFmt(*theirs) : nullptr;
  }
}

KcNumericAxisObj::~KcNumericAxisObj() {
  delete m_majorFormat;
  delete m_minorFormat;
}

bool KcNumericAxisObj::SetScale(int type) {
  // Other scale types are turned away before the base class sees them, because EnumAutoIncrements
  // can walk only these two.
  if (type != LINEAR && type != LOGARITHMIC) return false;
  return KcAxisObj::SetScale(type);
}

bool KcNumericAxisObj::SetScale(KcAxisScale* scale) {
  if (scale == nullptr) return false;
  const KeScaleType type = scale->GetScaleType();
  if (type != LINEAR && type != LOGARITHMIC) return false;
  return KcAxisObj::SetScale(scale);
}

bool KcNumericAxisObj::SetIntervalSettings(int setting) {
  // A range test, so it depends on the settings being numbered without gaps from Fixed to
  // AutoSetByZoom.
  if (setting < Fixed || setting > AutoSetByZoom) return false;
  m_intervalSetting = setting;
  return true;
}

bool KcNumericAxisObj::SetLabelInterval(double increment) {
  // Written as a negated comparison so that NaN is refused along with zero and negative numbers.
  if (!(increment > 0)) return false;
  m_majorIncrement = increment;
  return true;
}

bool KcNumericAxisObj::SetMinorTickCount(int count) {
  // A negative count is refused and changes nothing, while a count that is too large is accepted
  // as 100.
  if (count < 0) return false;
  m_minorTickCount = std::min(count, 100);
  return true;
}

// ------------------------------------------------------------- increments

bool KcNumericAxisObj::BeginWalk(KcAxisIncrVisitor* visitor, Walk& walk) {
  double visibleStart = 0;
  double visibleEnd = 0;
  if (visitor == nullptr || m_scale == nullptr || !GetVisibleWorldLimits(visibleStart, visibleEnd))
    return false;
  double end = 0;
  if (!GetWorldLimits(walk.start, end)) return false;
  walk.length = end - walk.start;
  // Also catches NaN, and protects the two divisions below.
  if (!(walk.length > 0)) return false;
  double first = (visibleStart - walk.start) / walk.length;
  double second = (visibleEnd - walk.start) / walk.length;
  // On a reversed scale the visible start carries the higher value, so the ends change places to
  // keep lo below hi.
  if (m_scale->GetReverseScale()) std::swap(first, second);
  // An end that cannot be mapped back falls back to the scale's own limit, so the walk covers more
  // instead of failing.
  if (m_scale->UnMapValue(first, &walk.lo) != KcAxisScale::MAP_SUCCESS)
    walk.lo = m_scale->GetLowerLimit();
  if (m_scale->UnMapValue(second, &walk.hi) != KcAxisScale::MAP_SUCCESS)
    walk.hi = m_scale->GetUpperLimit();
  return true;
}

// The way back from a scale value to a world position. A value the scale cannot map gives false
// and leaves position alone, and the walks then skip that increment.
bool KcNumericAxisObj::Position(const Walk& walk, double value, double* position) const {
  double fraction = 0;
  if (m_scale->MapValue(nullptr, value, &fraction, false) != KcAxisScale::MAP_SUCCESS) return false;
  *position = fraction * walk.length + walk.start;
  return true;
}

CString KcNumericAxisObj::MajorLabel(double value) const {
  if (m_scale->IsLabelScale()) {
    CString label;
    // Labels are counted from 0 but sit at the whole numbers from 1: value 1 gives floor(0.5) = 0,
    // the first label, and value 2 gives 1. The half keeps a value slightly off a whole number on
    // the right label.
    m_scale->GetLabel(static_cast<int>(std::floor(value - 0.5)), label);
    return label;
  }
  if (m_majorFormat == nullptr) return korvane::CrtFormat("%lg", value).c_str();
  CString text;
  if (!m_majorFormat->FormatNumber(text, value)) return "ERR";
  return text;
}

// False means either that the scale cannot be walked or that the visitor stopped the walk;
// reaching the end gives true.
bool KcNumericAxisObj::EnumAutoIncrements(KcAxisIncrVisitor* visitor, bool major, bool minor) {
  if (m_scale == nullptr) return false;
  if (m_scale->GetScaleType() == LINEAR) return EnumLinear(visitor, major, minor);
  if (m_scale->GetScaleType() == LOGARITHMIC) return EnumLog(visitor, major, minor);
  return false;
}

// Chooses the major increment and the number of parts each one is cut into. Parts is one more than
// the minor ticks between two majors, so 4 parts give 3 ticks, and 0 or 1 gives none. A label
// scale takes one major per label and no minors. Parts never leaves here above 100.
void KcNumericAxisObj::ChooseLinearIncrement(const Walk& walk, double* increment, int* parts) {
  if (m_scale->IsLabelScale()) {
    *increment = 1;
    *parts = 0;
    return;
  }
  const double lower = m_scale->GetLowerLimit();
  const double upper = m_scale->GetUpperLimit();
  // An increment of zero or less cannot be used as it stands, so it leads here whatever the
  // interval setting is.
  if (m_intervalSetting == AutoSetByZoom || m_majorIncrement <= 0) {
    if (walk.hi > walk.lo) {
      double inches = 0;
      double visibleStart = 0;
      double visibleEnd = 0;
      GetVisibleWorldLimits(visibleStart, visibleEnd);
      if (m_canvas != nullptr)
        m_canvas->WorldDimToInches(visibleEnd - visibleStart, &inches, false);
      const double transform = m_canvas != nullptr ? m_canvas->get_x_transform() : 1.0;
      // One major increment for every 0.6 inch of drawn axis.
      const double t = std::max(1.0, inches * transform * 5 / 3);
      // The base is the power of ten at or below the visible range divided by t, and the increment
      // is the largest of 1, 2, 2.5 and 5 times the base that still gives at least t intervals.
      // With 6 inches drawn, t is 10; a visible range of 300 gives base 10 and r = 30, which is at
      // least 25, so majors come every 25 and minors every 5.
      const double base = std::pow(10.0, std::floor(std::log10((walk.hi - walk.lo) / t)));
      const double r = (walk.hi - walk.lo) / base;
      *parts = 2;
      if (r >= 5 * t) {
        *increment = 5 * base;
      } else if (r >= 2.5 * t) {
        *increment = 2.5 * base;
        *parts = 5;
      } else if (r >= 2 * t) {
        *increment = 2 * base;
      } else {
        *increment = base;
      }
    } else {
      *increment = m_majorIncrement != 0 ? m_majorIncrement : 1;
      *parts = m_minorTickCount + 1;
    }
  } else if (m_intervalSetting == AutoSet && upper > lower) {
    // Works from the full limits, not the visible part, so zooming does not change the increment.
    // Limits 0 to 150 give base 100 and r = 1.5: majors every 20, minors every 5. A range of 30
    // gives base 10 and r = 3: majors every 5, minors every 1.
    const double base = std::pow(10.0, std::floor(std::log10(upper - lower)));
    const double r = (upper - lower) / base;
    if (r <= 2) {
      *increment = 0.2 * base;
      *parts = 4;
    } else if (r <= 2.5) {
      *increment = 0.25 * base;
      *parts = 5;
    } else if (r < 4) {
      *increment = 0.5 * base;
      *parts = 5;
    } else {
      *increment = base;
      *parts = 2;
    }
  } else {
    *increment = m_majorIncrement;
    *parts = m_minorTickCount + 1;
  }
  *parts = std::min(*parts, 100);
}

bool KcNumericAxisObj::EnumLinear(KcAxisIncrVisitor* visitor, bool major, bool minor) {
  Walk walk;
  if (!BeginWalk(visitor, walk)) return false;
  double increment = 0;
  int parts = 0;
  ChooseLinearIncrement(walk, &increment, &parts);
  // A walk must advance: a negative, zero or vanishing increment walks nothing.
  if (!(increment > 0) || !std::isfinite(walk.lo) || !std::isfinite(walk.hi)) return true;
  // Starts at the multiple of the increment at or below lo, so that minor ticks before the first
  // visible major are found too. With lo 23, increment 10 and 5 parts it starts at 20; 20 and 22
  // are skipped, and 24, 26 and 28 are reported.
  const double first = increment * std::floor(walk.lo / increment);
  int majors = 0;
  double previous = -HUGE_VAL;
  for (long k = 0;; ++k) {
    // Multiplied out from the start on every turn, so rounding errors do not add up along the
    // axis.
    const double value = first + k * increment;
    // The second test ends the walk when the increment is too small to change a value of this
    // size; without it the loop would never pass hi.
    if (value > walk.hi || !(value > previous)) break;
    previous = value;
    double position = 0;
    if (value >= walk.lo && Position(walk, value, &position)) {
      // Too many majors end the walk quietly, and the caller still sees success.
      if (++majors > kMaxMajors) return true;
      bool go = true;
      // When only minors are wanted, a major position is reported as a minor one, so the row of
      // ticks has no holes.
      if (major)
        go = visitor->OnMajorIncrement(position, MajorLabel(value));
      else if (minor)
        go = visitor->OnMinorIncrement(position, "");
      if (!go) return false;
    }
    // A major that was skipped for lying below lo still gets here, since some of its minors may be
    // visible.
    if (!minor) continue;
    for (int j = 1; j < parts; ++j) {
      const double tick = value + j * increment / parts;
      if (tick > walk.hi) break;
      if (tick >= walk.lo && Position(walk, tick, &position) &&
          !visitor->OnMinorIncrement(position, ""))
        return false;
    }
  }
  return true;
}

bool KcNumericAxisObj::EnumLog(KcAxisIncrVisitor* visitor, bool major, bool minor) {
  Walk walk;
  if (!BeginWalk(visitor, walk)) return false;
  // A logarithmic walk needs positive values at both ends, as log10 has no result for the others.
  if (walk.lo <= 0 || walk.hi <= 0) return false;
  // Less than a decade may hold no power of ten at all, as from 20 to 80, and would be left
  // without a major. Such a range is walked in even steps; positions still come from the
  // logarithmic scale through Position.
  if (walk.hi / walk.lo < 10 && walk.lo < walk.hi) return EnumLinear(visitor, major, minor);
  const bool labels = m_scale->IsLabelScale();
  // Decades by their powers of ten, from the decade of the smallest normal
  // double at the lowest (the decades below it hold no tenth) to the last
  // finite one. Over more decades than an axis has majors, the majors are
  // the powers whose exponents are multiples of a stride, and the decades
  // between are the minors.
  constexpr double kLowest = std::numeric_limits<double>::min();
  constexpr double kHighest = std::numeric_limits<double>::max();
  const int firstPower = static_cast<int>(std::floor(std::log10(std::max(walk.lo, kLowest))));
  const int lastPower = static_cast<int>(std::floor(std::log10(std::min(walk.hi, kHighest))));
  // The number of decades divided by kMaxMajors, rounded up: exactly kMaxMajors decades give a
  // stride of 1, and one more gives 2.
  const int stride = std::max(1, (lastPower - firstPower + kMaxMajors) / kMaxMajors);
  int majors = 0;
  for (int exponent = firstPower; exponent <= lastPower; ++exponent) {
    const double power = std::pow(10.0, exponent);
    if (power > walk.hi) break;
    // Tied to the exponent and not to the first visible decade, so with the same stride the same
    // powers stay major when the view moves. The test also holds for negative exponents.
    const bool isMajor = exponent % stride == 0;
    double position = 0;
    if (power >= walk.lo && Position(walk, power, &position)) {
      if (isMajor && ++majors > kMaxMajors) return true;
      bool go = true;
      // A power that is not a major, or any power when majors are not wanted, is reported as a
      // minor if minors are wanted. Minors carry a text only on a label scale.
      if (major && isMajor)
        go = visitor->OnMajorIncrement(position, MajorLabel(power));
      else if (minor)
        go = visitor->OnMinorIncrement(position, labels ? MajorLabel(power) : CString());
      if (!go) return false;
    }
    // With a stride above 1 the powers between the majors already serve as minors, so the
    // multiples are left out.
    if (!minor || stride > 1) continue;
    // Stops at 9 because 10 times the power is the next decade's own power. A first power below lo
    // still has its multiples tested: with lo 30, 10 and 20 are skipped and 30 to 90 are reported,
    // as far as hi allows.
    for (int multiple = 2; multiple <= 9; ++multiple) {
      const double tick = multiple * power;
      if (tick > walk.hi) break;
      if (tick >= walk.lo && Position(walk, tick, &position) &&
          !visitor->OnMinorIncrement(position, labels ? MajorLabel(tick) : CString()))
        return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------- drawing

namespace {

// Used both for measuring and for drawing, so that the bounding box is worked out by the same
// visitor classes that later draw.
std::unique_ptr<KcNumericAxisDrawVisitor> MakeVisitor(KcNumericAxisObj* axis, CDC* dc) {
  return MakeAxisDrawVisitor<KcNumericAxisDrawVisitor, KcXAxisDrawVisitor, KcYAxisDrawVisitor>(
      axis, dc);
}

}  // namespace

void KcNumericAxisObj::UpdateBoundingBox(KcGraphicCanvas* canvas, int) {
  UpdateLayout(canvas, [this](CDC* dc) { return MakeVisitor(this, dc); });
}

void KcNumericAxisObj::PerformDraw(KcDrawContext* context) {
  DrawWith(context, [this](CDC* dc) { return MakeVisitor(this, dc); },
           [this](KcNumericAxisDrawVisitor* visitor) {
             // Planning has to come first: an X axis label is placed according to what the
             // planning walk noted about all of them.
             visitor->PlanLabels();
             EnumAutoIncrements(visitor, true, true);
           });
}

// ------------------------------------------------------------- properties

void KcNumericAxisObj::OnPropertiesBegin(KcPropertyContext* context) {
  BeginAttributeSettings(context, m_majorGridPen, m_minorGridPen);
}

namespace {

// Parses the format text into the owned format; a text that does not parse
// is reported and leaves none.
void ParseInto(KcPropertyContext* context, const CString& text, KcNumFmt*& format) {
  // The old format goes even when the new text is empty, so clearing the text brings the plain
  // "%lg" labels back.
  delete format;
  format = nullptr;
  if (text.IsEmpty()) return;
  CString error;
  format = KcNumFmt::ParseFormat(text, &error);
  if (format == nullptr && context != nullptr && !error.IsEmpty()) context->ReportError(error);
}

}  // namespace

// The last step of a batch of property changes, matching OnPropertiesBegin with the same two pens.
// The formats are parsed before the bounding box is updated, because planning the labels measures
// formatted text.
void KcNumericAxisObj::OnPropertiesComplete(KcPropertyContext* context) {
  CompleteAttributeSettings(context, m_majorGridPen, m_minorGridPen);
  ParseInto(context, m_majorFormatText.GetValue(), m_majorFormat);
  ParseInto(context, m_minorFormatText.GetValue(), m_minorFormat);
  ReportReversedLimits(context, [](double value) -> CString {
    return korvane::CrtFormat("%lg", value).c_str();
  });
  UpdateBoundingBox(m_canvas, 0);
}

bool KcNumericAxisObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                     LONG dispId, KcFieldVariant& value) {
  auto badType = [&](KeFieldType type) {
    if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, type);
    return false;
  };
  double number = 0;
  int integer = 0;
  CString text;
  bool handled = false;
  // The handled flag separates an id the base class does not know from one it knows but whose
  // value it refused; a refusal is returned at once and does not reach the switch.
  const bool common = SetCommonProperty(context, identifier, dispId, value, numeric_axis::kCommonIds, &handled);
  if (handled) return common;
  switch (dispId) {
    case numeric_axis::ScaleTypeId:
      if (!value.GetInt(integer) || !SetScale(integer)) return badType(SFEnum);
      return true;
    case numeric_axis::LowerLimitId:
    case numeric_axis::UpperLimitId:
      if (!value.GetFloat(number)) return badType(SFFloat);
      return dispId == numeric_axis::LowerLimitId ? SetLowerLimit(number, false) : SetUpperLimit(number, false);
    case numeric_axis::NumberFormatId:
      if (!value.GetString(text)) return badType(SFString);
      // Stores the text alone; labels change once OnPropertiesComplete has parsed it.
      m_majorFormatText = text;
      return true;
    case numeric_axis::IntervalSettingId:
      if (!value.GetInt(integer) || !SetIntervalSettings(integer)) return badType(SFEnum);
      return true;
    case numeric_axis::MajorIncrementId:
      if (!value.GetFloat(number)) return badType(SFFloat);
      if (!GetClippedDouble(context, identifier, dispId, number, ClipRefuseZero, &number))
        return false;
      if (number < 0) {
        // The result is ignored and no output is taken, so a negative number leaves the old
        // increment in place.
        GetClippedDouble(context, identifier, dispId, number, ClipNegativeToZero, nullptr);
        return false;
      }
      return SetLabelInterval(number);
    case numeric_axis::MinorTickCountId:
      if (!value.GetFloat(number)) return badType(SFInt);
      // Brought into 0 to 100 before the cast, so that the number fits an int. The cast drops any
      // fraction: 2.7 becomes 2.
      GetClippedDouble(context, identifier, dispId, number, 0, 100, &number);
      return SetMinorTickCount(static_cast<int>(number));
    // These are objects with properties of their own. They are reached through
    // GetPropertyInterface and cannot be replaced by a value.
    case numeric_axis::FontId:
    case numeric_axis::MajorGridId:
    case numeric_axis::MinorGridId: return badType(CFInterface);
    default:
      if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
      return false;
  }
}

bool KcNumericAxisObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  bool handled = false;
  // A common property counts as answered even if the base class returned false for it, so such an
  // id does not fall through to the switch.
  if (GetCommonProperty(dispId, value, numeric_axis::kCommonIds, &handled) || handled) return true;
  switch (dispId) {
    case numeric_axis::ScaleTypeId: value.SetEnum(m_scale != nullptr ? m_scale->GetScaleType() : 0); return true;
    case numeric_axis::LowerLimitId: value.SetFloat(m_scale != nullptr ? m_scale->GetLowerLimit() : 0); return true;
    case numeric_axis::UpperLimitId: value.SetFloat(m_scale != nullptr ? m_scale->GetUpperLimit() : 0); return true;
    case numeric_axis::NumberFormatId: value.SetString(m_majorFormatText.GetValue()); return true;
    // The target is the axis's own member, so it is valid only while the axis lives.
    case numeric_axis::FontId: value.SetPropertyTarget(&m_majorFont); return true;
    case numeric_axis::MajorGridId: value.SetPropertyTarget(&m_majorGridPen); return true;
    case numeric_axis::MinorGridId: value.SetPropertyTarget(&m_minorGridPen); return true;
    case numeric_axis::IntervalSettingId: value.SetInt(m_intervalSetting); return true;
    case numeric_axis::MajorIncrementId: value.SetFloat(m_majorIncrement); return true;
    case numeric_axis::MinorTickCountId: value.SetInt(m_minorTickCount); return true;
    default: return false;
  }
}

KcPropertyTarget* KcNumericAxisObj::GetPropertyInterface(LONG dispId) {
  if (dispId == numeric_axis::FontId) return &m_majorFont;
  if (dispId == numeric_axis::MajorGridId) return &m_majorGridPen;
  if (dispId == numeric_axis::MinorGridId) return &m_minorGridPen;
  return nullptr;
}

bool KcNumericAxisObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  // Lists the defaults for this alignment, not the current values of this axis.
  GetPropertySet(list, m_alignment);
  return true;
}

// Builds a temporary axis without a canvas and reads the default values from it, so they cannot
// drift from what the constructors set.
void KcNumericAxisObj::GetPropertySet(KcPropertyInfoDLP* list, KeAxisAlignment alignment) {
  auto* axis = new KcNumericAxisObj(nullptr, alignment);
  // The scale must exist before the lines below read its limits and flags through m_scale.
  axis->SetScale(LINEAR);
  KcSFBool visible(axis->Visible());
  KcSFEnum scaleType = NamedEnumField(LINEAR, IDS_NUMERIC_SCALE_NAMES);
  KcSFFloat lower(axis->m_scale->GetLowerLimit());
  KcSFFloat upper(axis->m_scale->GetUpperLimit());
  KcSFBool autoLower(axis->m_scale->GetAutoscaleLowerLimit());
  KcSFBool autoUpper(axis->m_scale->GetAutoscaleUpperLimit());
  KcSFEnum interval = NamedEnumField(axis->m_intervalSetting, IDS_INTERVAL_SETTING_NAMES);
  KcSFFloat increment(axis->m_majorIncrement);
  KcSFInt minorCount(axis->m_minorTickCount);
  KcSFBool reverse(axis->m_scale->GetReverseScale());
  KcSFFloat majorLength(axis->m_majorTickLength.Inches());
  KcSFFloat minorLength(axis->m_minorTickLength.Inches());
  KcSFBool oppositeSide(axis->IsOppositeSide());
  KcFieldVector defaults;
  // The count must equal the number of pointers that follow, and their order must match
  // kNumericAxisRows. Some point to locals and some into the temporary axis, so they must be used
  // before it is released.
  defaults.SetFields(20, &axis->m_majorFormatText, &visible, &scaleType, &lower, &upper, &autoLower,
                     &autoUpper, &interval, &axis->m_showLabels, &increment, &minorCount, &reverse,
                     &axis->m_labelSpacing, &majorLength, &minorLength, &axis->m_ticksInside,
                     &axis->m_ticksOutside, &axis->m_lengthFraction, &axis->m_toolTipText,
                     &oppositeSide);
  LoadPropertyData(numeric_axis::kNumericAxisRows, defaults, list);
  GetFontPropertySet(list, &axis->m_majorFont, numeric_axis::FontId, "Font");
  GetPenPropertySet(list, &axis->m_majorGridPen, numeric_axis::MajorGridId, "MajorGridLines");
  GetPenPropertySet(list, &axis->m_minorGridPen, numeric_axis::MinorGridId, "MinorGridLines");
  // The axis is reference counted, so its creation reference is released instead of deleting it.
  axis->Release();
}

// ---------------------------------------------------------- draw visitors

KcNumericAxisDrawVisitor::KcNumericAxisDrawVisitor(KcNumericAxisObj* axis, CDC* dc)
    : m_axis(axis),
      m_drawing(axis, dc, *axis->GetMajorGridPen(), *axis->GetMinorGridPen(),
                axis->GetMajorTickLength().Inches(), axis->GetMinorTickLength().Inches()),
      m_showLabels(axis->GetShowLabels()) {}

bool KcNumericAxisDrawVisitor::OnIncrement(double position, const CString&,
                                           const CString& second) {
  // Of the two labels, an axis of this kind shows the second.
  return OnMajorIncrement(position, second);
}

bool KcNumericAxisDrawVisitor::OnMajorIncrement(double position, const CString& label) {
  // Without a usable drawing the false return stops the walk at its first increment.
  if (!m_drawing.IsReady()) return false;
  const KcSPoint point = m_drawing.ToScreen(position);
  // A measuring pass goes on to the label but puts no lines on the device.
  if (!m_drawing.IsMeasuring()) {
    DrawMajorGridLine(point);
    DrawMajorTick(point);
  }
  if (!m_showLabels) return true;
  const int height =
      m_drawing.SelectFont(0, *m_axis->GetMajorFontObj(), m_axis->GetMajorFontSize());
  CString text = label;
  // Blanks at the ends would count in the measured width and push the label off its tick.
  text.Trim();
  WriteLabel(point, text, height);
  return true;
}

bool KcNumericAxisDrawVisitor::OnMinorIncrement(double position, const CString&) {
  if (!m_drawing.IsReady()) return false;
  // A minor tick length of zero switches off the minor grid lines too, but the walk goes on for
  // the majors. Measuring is not tested here because the planning walk asks for no minors.
  if (m_axis->GetMinorTickLength().Inches() == 0) return true;
  const KcSPoint point = m_drawing.ToScreen(position);
  DrawMinorGridLine(point);
  DrawMinorTick(point);
  return true;
}

// The Y visitor keeps this empty version, so its labels are written without planning.
void KcNumericAxisDrawVisitor::PlanLabels() {}

// Walks the majors alone between the start and end of the plan. In that time WriteLabel notes each
// label's box and writes nothing.
void KcXAxisDrawVisitor::PlanLabels() {
  if (!m_drawing.IsReady() || !m_showLabels) return;
  m_drawing.BeginLabelPlan();
  m_axis->EnumAutoIncrements(this, true, false);
  m_drawing.EndLabelPlan(true);
}

// Centres the label on its tick, beyond the tick and the spacing. With the point at y 200, spacing
// 4, a tick of 6 and height 12, the top is 178 above the axis or 210 below it.
void KcXAxisDrawVisitor::WriteLabel(const KcSPoint& point, const CString& text, int height) {
  const CSize size = m_drawing.Measure(text);
  const bool above = m_axis->GetLabelsInside();
  const int spacing = m_drawing.GetLabelSpacing();
  const LONG top = above ? point.y - spacing - m_drawing.TickReach(true, true) - height
                         : point.y + spacing + m_drawing.TickReach(false, true);
  // The right edge is the left edge plus the full width, so an odd width loses no pixel to the
  // halving: 41 wide at x 100 runs from 80 to 121.
  KcSBox box(point.x - size.cx / 2, top, point.x - size.cx / 2 + size.cx, top + size.cy);
  if (m_drawing.IsMeasuring()) {
    if (!text.IsEmpty()) m_drawing.NoteLabel(box);
    return;
  }
  // A label that gets no place is left out, while its tick and grid line stay.
  if (!text.IsEmpty() && !m_drawing.PlaceLabel(box, height, above)) return;
  KcSBox written;
  // What was really written is remembered, so that labels placed later can take it into account.
  if (m_drawing.WriteText(box.left(), box.top(), text, &written)) m_drawing.RememberLabel(written);
}

void KcYAxisDrawVisitor::WriteLabel(const KcSPoint& point, const CString& text, int height) {
  const CSize size = m_drawing.Measure(text);
  const int spacing = m_drawing.GetLabelSpacing();
  // Inside labels start beyond the tick; outside labels end before it and so line up on the right.
  // With x 100, spacing 4, a tick of 6 and a width of 30, an outside label starts at 60 and ends
  // at 90.
  const LONG left = m_axis->GetLabelsInside()
                        ? point.x + spacing + m_drawing.TickReach(true, true)
                        : point.x - spacing - m_drawing.TickReach(false, true) - size.cx;
  m_drawing.WriteText(left, point.y - height / 2, text, nullptr);
}

namespace {

// How far the axis reaches each side of its line, in device units: ticks
// on their sides, the labels (with spacing and the major tick) on theirs.
void Reach(const KcAxisDrawing& drawing, bool labelsInside, int labelSize, int* inside,
           int* outside) {
  *inside = std::max(drawing.TickReach(true, true), drawing.TickReach(true, false));
  *outside = std::max(drawing.TickReach(false, true), drawing.TickReach(false, false));
  // The label side must hold whichever reaches further, the ticks or the label with its spacing
  // and major tick. A tick of 6, spacing 4 and a label of 12 reach 22 on that side.
  int* labelSide = labelsInside ? inside : outside;
  *labelSide = std::max(*labelSide, labelSize + drawing.GetLabelSpacing() +
                                        drawing.TickReach(labelsInside, true));
}

}  // namespace

bool KcXAxisDrawVisitor::ComputeBoundingBox(KcWBox* box) {
  if (!m_drawing.IsReady() || box == nullptr) return false;
  const int height =
      m_drawing.SelectFont(0, *m_axis->GetMajorFontObj(), m_axis->GetMajorFontSize());
  // Staggered labels take a second row.
  PlanLabels();
  // Known only after PlanLabels has run, as the plan decides whether the labels are staggered.
  const int rows = m_drawing.StaggersLabels() ? 2 : 1;
  const int labelSize = std::max<int>(height, m_drawing.Measure("01234567").cy) * rows;
  int inside = 0;
  int outside = 0;
  Reach(m_drawing, m_axis->GetLabelsInside(), labelSize, &inside, &outside);
  *box = m_drawing.CrossBox(inside, outside);
  return true;
}

bool KcYAxisDrawVisitor::ComputeBoundingBox(KcWBox* box) {
  // Eight digits are the least width reserved. A longer label of the scale takes their place,
  // judged by its number of characters and not by its measured width, and a space is added as
  // margin.
  CString widest = "01234567";
  if (KcAxisScale* scale = m_axis->GetScale()) {
    CString label;
    // The loop has no other bound: it ends at the first index for which the scale has no label.
    for (int index = 0; scale->GetLabel(index, label); ++index)
      if (label.GetLength() > widest.GetLength()) widest = label;
  }
  return ComputeBoundingBox(box, widest + " ");
}

// Does the measuring for a given sample text. The font is selected first, because Measure depends
// on it, and the box is left alone when the drawing is not ready.
bool KcYAxisDrawVisitor::ComputeBoundingBox(KcWBox* box, const CString& widest) {
  if (!m_drawing.IsReady() || box == nullptr) return false;
  m_drawing.SelectFont(0, *m_axis->GetMajorFontObj(), m_axis->GetMajorFontSize());
  int inside = 0;
  int outside = 0;
  Reach(m_drawing, m_axis->GetLabelsInside(), m_drawing.Measure(widest).cx, &inside, &outside);
  *box = m_drawing.CrossBox(inside, outside);
  return true;
}
