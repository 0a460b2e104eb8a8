/*
 * Keeps what an axis needs whatever its kind of scale: the counted scale, the plot area in inches
 * and in world units, the tick and label settings, and the rectangles for hit testing. Setters
 * that affect the geometry only mark the layout as stale; LayoutIsStale reports that, and
 * LayoutDone clears it once the layout has been made. World limits, visible limits and the
 * crossover are computed on demand from the stored plot area. SetCommonProperty and
 * GetCommonProperty reach the same settings by dispatch id, with the ids supplied by the caller.
 */
#include "gpk/axes/axis_obj.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "gpk/canvas/gpk_module.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/objects/font.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/multi_string.h"
#include "gpk/props/property_context.h"
#include "resources/sharedres/resource.h"

const char* szGetKeAxisAlignment(KeAxisAlignment alignment) {
  switch (alignment) {
    case X_AXIS: return "X_AXIS";
    case Y_AXIS: return "Y_AXIS";
    case Z_AXIS: return "Z_AXIS";
    case OTHER_ALIGNMENT: return "OTHER_ALIGNMENT";
  }
  // Reached only by a number that is none of the enumerators; the caller gets printable text
  // rather than null.
  return "!!! error !!! Invalid KeAxisAlignment value";
}

const char* szGetKeAxisLocation(KeAxisLocation location) {
  switch (location) {
    case DEFAULT_LOCATION: return "DEFAULT_LOCATION";
    case CROSSOVER_AT: return "CROSSOVER_AT";
  }
  return "!!! error !!! Invalid KeAxisLocation value";
}

KcAxisObj::KcAxisObj(KcGraphicCanvas* canvas, KeAxisAlignment alignment)
    : KcGraphicObj(canvas), m_alignment(alignment) {
  SetFlag(FlagMovable, false);
}

KcAxisObj::KcAxisObj(const KcAxisObj& other)
    : KcGraphicObj(other.m_canvas), m_alignment(other.m_alignment) {
  CopySettings(other);
  // The scale is shared through another reference, not cloned, so a limit changed through one axis
  // shows in the other.
  if (other.m_scale != nullptr) KcAxisObj::SetScale(other.m_scale);
}

KcAxisObj& KcAxisObj::operator=(const KcAxisObj& other) {
  if (this == &other) return *this;
  CopySettings(other);
  m_alignment = other.m_alignment;
  if (other.m_scale != nullptr) {
    KcAxisObj::SetScale(other.m_scale);
  } else if (m_scale != nullptr) {
    // SetScale refuses null, so a source without a scale has to be matched by releasing this one
    // directly.
    m_scale->Release();
    m_scale = nullptr;
  }
  // The rectangles describe the layout from before the assignment, so they go and a new layout is
  // asked for.
  ClearHitRects();
  m_needsLayout = true;
  return *this;
}

// Alignment, scale, hit rectangles and layout state are left out: the copy constructor and the
// assignment each deal with those. A new setting has to be added here, or copies silently lose it.
void KcAxisObj::CopySettings(const KcAxisObj& other) {
  CopyGraphicSettings(other);
  m_name = other.m_name;
  m_clipToPlotArea = other.m_clipToPlotArea;
  m_ticksInside = other.m_ticksInside;
  m_ticksOutside = other.m_ticksOutside;
  m_labelsInside = other.m_labelsInside;
  m_labelSpacing = other.m_labelSpacing;
  m_lengthFraction = other.m_lengthFraction;
  m_majorTickLength = other.m_majorTickLength;
  m_minorTickLength = other.m_minorTickLength;
  m_showLabels = other.m_showLabels;
  m_location = other.m_location;
  m_oppositeSide = other.m_oppositeSide;
  m_staggerSide = other.m_staggerSide;
  m_plotCenter = other.m_plotCenter;
  m_plotWidth = other.m_plotWidth;
  m_plotHeight = other.m_plotHeight;
  m_lengthShift = other.m_lengthShift;
  m_worldCenter = other.m_worldCenter;
  m_worldWidth = other.m_worldWidth;
  m_worldHeight = other.m_worldHeight;
  m_crossOver = other.m_crossOver;
}

KcAxisObj::~KcAxisObj() {
  if (m_scale != nullptr) m_scale->Release();
}

bool KcAxisObj::SetScale(int type) {
  // Asking for the type already in place keeps the scale object, and with it its limits and
  // everyone who shares it.
  if (m_scale != nullptr && m_scale->GetScaleType() == type) return true;
  double lower = m_scale != nullptr ? m_scale->GetLowerLimit() : 0.0;
  double upper = m_scale != nullptr ? m_scale->GetUpperLimit() : 0.0;
  KcAxisScale* made = nullptr;
  switch (type) {
    case LINEAR: made = new (std::nothrow) KcLinearScale(lower, upper); break;
    case MODULAR: made = new (std::nothrow) KcModularScale(lower, upper); break;
    case LOGARITHMIC:
      // A logarithmic scale needs 0 < lower < upper, so unsuitable limits are replaced: 0 to 50
      // becomes 1 to 50, and -5 to 0 becomes 1 to 10. The negated tests also catch NaN.
      if (!(lower > 0)) lower = 1.0;
      if (!(upper > lower)) upper = lower * 10;
      made = new (std::nothrow) KcLogScale(lower, upper);
      break;
    case DATETIME: made = new (std::nothrow) KcDateTimeScale; break;
    default: return false;
  }
  // The old scale is still installed at this point, so a failed allocation changes nothing.
  if (made == nullptr) return false;
  // SetScale takes a reference of its own, so the one from creation is dropped afterwards; the
  // axis is then the only holder.
  const bool installed = SetScale(made);
  made->Release();
  return installed;
}

bool KcAxisObj::SetScale(KcAxisScale* scale) {
  if (scale == nullptr) return false;
  // Referenced before the old scale is released, so that installing the scale already held does
  // not destroy it.
  scale->AddRef();
  if (m_scale != nullptr) m_scale->Release();
  m_scale = scale;
  m_needsLayout = true;
  return true;
}

// This and the four setters below hand the value to the scale, where everything sharing that scale
// sees it. Without a scale they still return true, but the value is not kept anywhere.
bool KcAxisObj::SetReverseScale(bool on) {
  if (m_scale != nullptr) m_scale->SetReverseScale(on);
  return true;
}

bool KcAxisObj::SetAutoscaleLowerLimit(bool on) {
  if (m_scale != nullptr) m_scale->SetAutoscaleLowerLimit(on);
  return true;
}

bool KcAxisObj::SetAutoscaleUpperLimit(bool on) {
  if (m_scale != nullptr) m_scale->SetAutoscaleUpperLimit(on);
  return true;
}

bool KcAxisObj::SetLowerLimit(double value, bool force) {
  if (m_scale != nullptr) m_scale->SetLowerLimit(value, force);
  return true;
}

bool KcAxisObj::SetUpperLimit(double value, bool force) {
  if (m_scale != nullptr) m_scale->SetUpperLimit(value, force);
  return true;
}

bool KcAxisObj::SetLocation(KeAxisLocation location) {
  m_location = location;
  m_needsLayout = true;
  return true;
}

bool KcAxisObj::SetOppositeSide(bool on) {
  m_oppositeSide = on;
  m_needsLayout = true;
  return true;
}

bool KcAxisObj::SetStaggerSide(bool on) {
  m_staggerSide = on;
  m_needsLayout = true;
  return true;
}

bool KcAxisObj::SetClipToPlotArea(bool on) {
  m_clipToPlotArea = on;
  m_needsLayout = true;
  return true;
}

bool KcAxisObj::SetPlotAreaCenter(KcPropertyContext* context, KcWPoint* center) {
  if (center == nullptr) return false;
  m_plotCenter = *center;
  // The inch centre above is kept as given, but the world centre, which the limits and the
  // crossover are computed from, needs a context to transform it.
  if (context == nullptr || !context->TransformToWorld(m_canvas, center, &m_worldCenter, true))
    return false;
  m_needsLayout = true;
  return true;
}

bool KcAxisObj::SetPlotAreaDimensions(KcPropertyContext* context, KcDimension width,
                                      KcDimension height) {
  m_plotWidth = width;
  m_plotHeight = height;
  // The size in world units is the distance between two transformed points, which cancels any
  // offset in the transform: if (0, 0) maps to (100, 100) and the corner (8, 6) to (900, 700), the
  // area is 800 by 600. Without a context the inches themselves serve as world units.
  KcWPoint origin(0, 0);
  KcWPoint corner(width.Inches(), height.Inches());
  if (context != nullptr) {
    context->TransformToWorld(m_canvas, &origin, &origin, false);
    context->TransformToWorld(m_canvas, &corner, &corner, false);
  }
  // The absolute value keeps the size positive when the transform flips a direction.
  m_worldWidth = std::fabs(corner.x - origin.x);
  m_worldHeight = std::fabs(corner.y - origin.y);
  m_needsLayout = true;
  return true;
}

bool KcAxisObj::SetLengthShift(KcDimension shift) {
  m_lengthShift = shift;
  m_needsLayout = true;
  return true;
}

void KcAxisObj::SetTicksInside(bool on) {
  m_ticksInside = on;
  m_needsLayout = true;
}

void KcAxisObj::SetTicksOutside(bool on) {
  m_ticksOutside = on;
  m_needsLayout = true;
}

void KcAxisObj::SetLabelsInside(bool on) {
  m_labelsInside = on;
  m_needsLayout = true;
}

void KcAxisObj::SetLabelSpacing(KcDimension spacing) {
  m_labelSpacing.SetValue(spacing.Inches());
  m_needsLayout = true;
}

bool KcAxisObj::SetLengthFraction(double fraction) {
  // Accepts values above 0 up to and including 1; written as a negation so that NaN is refused
  // too. A refused value leaves the current fraction in place.
  if (!(fraction > 0 && fraction <= 1)) return false;
  m_lengthFraction.SetValue(fraction);
  m_needsLayout = true;
  return true;
}

// The stretch of the plot side the axis covers, in world units. With a world width of 800, a plot
// width of 8 inches, centre 500, a shift of 2 inches and fraction 0.5, the shift is 2 * 800 / 8 =
// 200, so the axis runs from 500 - 400 + 200 = 300 to 300 + 400 = 700. For alignments other than X
// and Y the outputs stay untouched.
bool KcAxisObj::GetWorldLimits(double& start, double& end) {
  double length = 0;
  double plotSide = 0;
  double centre = 0;
  if (m_alignment == X_AXIS) {
    length = m_worldWidth;
    plotSide = m_plotWidth.Inches();
    centre = m_worldCenter.x;
  } else if (m_alignment == Y_AXIS) {
    length = m_worldHeight;
    plotSide = m_plotHeight.Inches();
    centre = m_worldCenter.y;
  } else {
    return false;
  }
  // The ratio of world length to plot side converts the shift from inches; a plot side of zero
  // would divide by zero, so the shift then counts as none.
  const double shift = plotSide != 0 ? m_lengthShift.Inches() * length / plotSide : 0.0;
  start = centre - length / 2 + shift;
  end = start + GetLengthFraction() * length;
  return true;
}

bool KcAxisObj::GetVisibleWorldLimits(double& start, double& end) {
  if (m_canvas == nullptr || (m_alignment != X_AXIS && m_alignment != Y_AXIS)) return false;
  const KcWBox view = m_canvas->GetKorscopeArea();
  const bool x = m_alignment == X_AXIS;
  // The canvas area is widened by a tenth of its size at each end: a view from 0 to 1000 counts as
  // -100 to 1100.
  const double margin = 0.1 * (x ? view.width() : view.height());
  const double areaStart = (x ? view.left() : view.lower()) - margin;
  const double areaEnd = (x ? view.right() : view.upper()) + margin;
  // An axis that is not clipped to the plot area takes the whole widened area, whatever its own
  // limits are.
  if (!m_clipToPlotArea) {
    start = areaStart;
    end = areaEnd;
    return true;
  }
  double axisStart = 0;
  double axisEnd = 0;
  GetWorldLimits(axisStart, axisEnd);
  // Past this test the two ranges at least touch, so the intersection below cannot come out with
  // its start after its end.
  if (axisEnd < areaStart || axisStart > areaEnd) return false;
  start = std::max(axisStart, areaStart);
  end = std::min(axisEnd, areaEnd);
  return true;
}

KcDimension KcAxisObj::GetVisibleLength() {
  double start = 0;
  double end = 0;
  if (m_canvas == nullptr || !GetVisibleWorldLimits(start, end)) return 0.0;
  const bool x = m_alignment == X_AXIS;
  // The limits lie along one direction only; the other coordinate is set to 0 in both points and
  // does not enter the result.
  KcWPoint from(x ? start : 0, x ? 0 : start);
  KcWPoint to(x ? end : 0, x ? 0 : end);
  m_canvas->WorldPointToInches(&from, &from, true);
  m_canvas->WorldPointToInches(&to, &to, true);
  return std::fabs(x ? to.x - from.x : to.y - from.y);
}

// The full length in inches, independent of the canvas view, unlike GetVisibleLength.
KcDimension KcAxisObj::GetLength() {
  if (m_alignment == X_AXIS) return m_plotWidth.Inches() * GetLengthFraction();
  if (m_alignment == Y_AXIS) return m_plotHeight.Inches() * GetLengthFraction();
  return 0.0;
}

// The position across the axis: a world y for an X axis, a world x for a Y axis. An explicit
// crossover wins over the side flags.
double KcAxisObj::GetCrossOverPoint() const {
  if (m_location == CROSSOVER_AT) return m_crossOver;
  // The two flags cancel each other: with neither or both set the axis lies on the lower or left
  // edge, with just one on the opposite edge. For an X axis with centre y 300 and height 600 that
  // means 0 or 600.
  const bool nearSide = m_oppositeSide == m_staggerSide;
  if (m_alignment == X_AXIS)
    return nearSide ? m_worldCenter.y - m_worldHeight / 2 : m_worldCenter.y + m_worldHeight / 2;
  if (m_alignment == Y_AXIS)
    return nearSide ? m_worldCenter.x - m_worldWidth / 2 : m_worldCenter.x + m_worldWidth / 2;
  return 0.0;
}

KcWBox KcAxisObj::GetPlotAreaWorld() const {
  return KcWBox(m_worldCenter.x - m_worldWidth / 2, m_worldCenter.y - m_worldHeight / 2,
                m_worldCenter.x + m_worldWidth / 2, m_worldCenter.y + m_worldHeight / 2);
}

namespace {

// The kinds that may be given up when there are too many rectangles; anything else, such as a
// major grid line, is kept.
bool IsFine(const KcAxisHitRect& rect) {
  const int kind = rect.GetKind();
  return kind == KcAxisHitRect::MajorTick || kind == KcAxisHitRect::MinorTick ||
         kind == KcAxisHitRect::MinorGridLine;
}

}  // namespace

void KcAxisObj::RemoveFineHitRects() {
  const auto fine = std::remove_if(m_hitRects.begin(), m_hitRects.end(),
                                   [](const auto& rect) { return IsFine(*rect); });
  // Counted before the erase, which invalidates `fine`.
  m_hitRectCount -= static_cast<int>(m_hitRects.end() - fine);
  m_hitRects.erase(fine, m_hitRects.end());
}

// Takes ownership when it returns true; on false the rectangle has not been deleted and stays with
// the caller. Once the limit is reached, further fine rectangles are refused, and the first coarse
// one to arrive drops all the fine ones stored so far. From then on only coarse ones are added,
// without a limit, until ClearHitRects.
bool KcAxisObj::AddHitRect(KcAxisHitRect* rect) {
  if (rect == nullptr) return false;
  if (!m_fineHitRects || m_hitRectCount >= kMaxFineHitRects) {
    if (IsFine(*rect)) return false;
    if (m_fineHitRects) {
      RemoveFineHitRects();
      m_fineHitRects = false;
    }
  }
  try {
    m_hitRects.emplace_back(rect);
  } catch (const std::bad_alloc&) {
    return false;
  }
  ++m_hitRectCount;
  return true;
}

void KcAxisObj::ClearHitRects() {
  m_hitRects.clear();
  m_hitRectCount = 0;
  // Lets the next layout collect fine rectangles again, even if the last one had to drop them.
  m_fineHitRects = true;
}

// Besides a changed setting, a changed canvas transform makes the layout stale, recognised by its
// id differing from the one noted in LayoutDone. Without a canvas the layout always counts as
// stale.
bool KcAxisObj::LayoutIsStale() const {
  return m_needsLayout || m_canvas == nullptr ||
         m_canvas->GetTransformId() != m_layoutTransformId;
}

void KcAxisObj::LayoutDone() {
  m_needsLayout = false;
  if (m_canvas != nullptr) m_layoutTransformId = m_canvas->GetTransformId();
  // Takes the centre of the world box, so the box has to be final before LayoutDone is called.
  m_corner = WorldBox().center();
}

void KcAxisObj::Move(const KcWPoint* offset) {
  if (offset == nullptr) return;
  ChangeWorldBox().Offset(offset);
  m_corner.Offset(offset);
  // The limits and the plot area box are computed from this centre, so it moves along with the
  // world box.
  m_worldCenter.Offset(offset);
}

bool KcAxisObj::Contains(const KcWPoint* point) const {
  // The box is tested first, which spares the conversion and the search for points well away from
  // the axis.
  if (point == nullptr || !WorldBox().Contains(point)) return false;
  // With no rectangles to consult, or no canvas to convert with, being inside the box is enough.
  if (m_hitRects.empty() || m_canvas == nullptr) return true;
  KcSPoint screen;
  // The hit rectangles are in screen coordinates, while the point comes in world units.
  m_canvas->Convert(*point, screen);
  return std::any_of(m_hitRects.begin(), m_hitRects.end(),
                     [&](const auto& rect) { return rect->Contains(&screen) != FALSE; });
}

bool KcAxisObj::Overlaps(const KcWBox* box) const {
  return box != nullptr && WorldBox().Overlaps(box) != FALSE;
}

KcSFEnum KcAxisObj::NamedEnumField(int value, UINT namesId) {
  KcSFEnum field(value);
  const KcMultiString names(namesId);
  // Each name gets its index as its value, so the strings in the resource must stand in the order
  // of the enumerators, counted from 0.
  for (int index = 0; index < names.GetSize(); ++index)
    field.AddLegalValue(new KcEnumValue(names[index], index));
  return field;
}

bool KcAxisObj::SetMajorFont(const CString& face) {
  GetMajorFontObj()->SetFaceName(face);
  // The face name is set in either case; the result only tells whether such a font was found.
  return KcFont::FindFont(face) != nullptr;
}

bool KcAxisObj::SetMinorFont(const CString& face) {
  GetMinorFontObj()->SetFaceName(face);
  return KcFont::FindFont(face) != nullptr;
}

void KcAxisObj::SetMajorFontSize(double points) {
  GetMajorFontObj()->SetSize(points);
  m_needsLayout = true;
}

void KcAxisObj::SetMinorFontSize(double points) {
  GetMinorFontObj()->SetSize(points);
  m_needsLayout = true;
}

void KcAxisObj::SetMajorTickLength(KcDimension length) {
  m_majorTickLength = length;
  m_needsLayout = true;
}

void KcAxisObj::SetMinorTickLength(KcDimension length) {
  m_minorTickLength = length;
  m_needsLayout = true;
}

// `handled` tells whether the id is one of the common ones, and the return value whether the value
// was accepted. A value of the wrong type gives handled true and result false, so a caller should
// go on to its own ids only when handled is false.
bool KcAxisObj::SetCommonProperty(KcPropertyContext* context, const CString& identifier,
                                  LONG dispId, KcFieldVariant& value, const CommonPropertyIds& ids,
                                  bool* handled) {
  auto badType = [&](KeFieldType type) {
    if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, type);
    return false;
  };
  *handled = true;
  bool flag = false;
  double number = 0;
  if (dispId == ids.labelSpacing || dispId == ids.majorTickLength ||
      dispId == ids.minorTickLength) {
    if (!value.GetFloat(number)) return badType(SFFloat);
    // Clipped in place, so the setters below receive the adjusted number.
    GetClippedDouble(context, identifier, dispId, number, ClipToShort, &number);
    if (dispId == ids.labelSpacing) SetLabelSpacing(number);
    if (dispId == ids.majorTickLength) SetMajorTickLength(number);
    if (dispId == ids.minorTickLength) SetMinorTickLength(number);
    return true;
  }
  if (dispId == ids.lengthFraction) {
    if (!value.GetPercentage(number)) return badType(SFPercentage);
    GetClippedDouble(context, identifier, dispId, number, ClipNegativeToZero, &number);
    SetLengthFraction(number);
    return true;
  }
  if (dispId == ids.toolTip) {
    CString text;
    if (!value.GetString(text)) return badType(SFString);
    SetToolTipText(text);
    return true;
  }
  // Must list the same ids as the assignments below: an id missing here is reported as not handled
  // and never reaches its setter, while one listed without a setter would be accepted with no
  // effect.
  const LONG flags[] = {ids.visible,        ids.ticksInside, ids.ticksOutside, ids.autoscaleLower,
                        ids.autoscaleUpper, ids.reverse,     ids.oppositeSide, ids.showLabels};
  if (std::find(std::begin(flags), std::end(flags), dispId) == std::end(flags)) {
    *handled = false;
    return false;
  }
  if (!value.GetBoolean(flag)) return badType(SFBool);
  if (dispId == ids.visible) SetVisible(flag, false);
  if (dispId == ids.ticksInside) SetTicksInside(flag);
  if (dispId == ids.ticksOutside) SetTicksOutside(flag);
  if (dispId == ids.autoscaleLower) SetAutoscaleLowerLimit(flag);
  if (dispId == ids.autoscaleUpper) SetAutoscaleUpperLimit(flag);
  if (dispId == ids.reverse) SetReverseScale(flag);
  if (dispId == ids.oppositeSide) SetOppositeSide(flag);
  if (dispId == ids.showLabels) m_showLabels = flag;
  return true;
}

bool KcAxisObj::GetCommonProperty(LONG dispId, KcFieldVariant& value, const CommonPropertyIds& ids,
                                  bool* handled) {
  *handled = true;
  // The flags kept in the scale read as false when there is no scale. An id that matches nothing
  // leaves the value untouched.
  if (dispId == ids.visible) value.SetBoolean(Visible());
  else if (dispId == ids.labelSpacing) value.SetFloat(GetLabelSpacing().Inches());
  else if (dispId == ids.majorTickLength) value.SetFloat(m_majorTickLength.Inches());
  else if (dispId == ids.minorTickLength) value.SetFloat(m_minorTickLength.Inches());
  else if (dispId == ids.ticksInside) value.SetBoolean(GetTicksInside());
  else if (dispId == ids.ticksOutside) value.SetBoolean(GetTicksOutside());
  else if (dispId == ids.autoscaleLower) value.SetBoolean(m_scale != nullptr && m_scale->GetAutoscaleLowerLimit());
  else if (dispId == ids.autoscaleUpper) value.SetBoolean(m_scale != nullptr && m_scale->GetAutoscaleUpperLimit());
  else if (dispId == ids.reverse) value.SetBoolean(m_scale != nullptr && m_scale->GetReverseScale());
  else if (dispId == ids.lengthFraction) value.SetPercentage(GetLengthFraction());
  else if (dispId == ids.toolTip) value.SetString(GetToolTipText());
  else if (dispId == ids.oppositeSide) value.SetBoolean(IsOppositeSide());
  else if (dispId == ids.showLabels) value.SetBoolean(m_showLabels);
  else *handled = false;
  return *handled;
}

// ------------------------------------------------------ settings passes

void KcAxisObj::BeginAttributeSettings(KcPropertyContext* context, KcPenObj& majorGrid,
                                       KcPenObj& minorGrid) {
  // Opens the pass on both fonts and on the grid pens, which the caller supplies;
  // CompleteAttributeSettings must follow with the same pens to close it.
  GetMajorFontObj()->OnPropertiesBegin(context);
  GetMinorFontObj()->OnPropertiesBegin(context);
  majorGrid.OnPropertiesBegin(context);
  minorGrid.OnPropertiesBegin(context);
}

void KcAxisObj::CompleteAttributeSettings(KcPropertyContext* context, KcPenObj& majorGrid,
                                          KcPenObj& minorGrid) {
  // The pens are completed before the fonts, the opposite of the order in which the two groups
  // were begun.
  majorGrid.OnPropertiesComplete(context);
  minorGrid.OnPropertiesComplete(context);
  GetMajorFontObj()->OnPropertiesComplete(context);
  GetMinorFontObj()->OnPropertiesComplete(context);
}

bool KcAxisObj::ReportReversedLimits(KcPropertyContext* context,
                                     CString (*text)(double value)) const {
  // Only two fixed limits can contradict each other; if either is autoscaled there is nothing to
  // report. Fixed limits of 10 and 5 are reversed, 5 and 5 are not.
  if (m_scale == nullptr || m_scale->GetAutoscaleLowerLimit() ||
      m_scale->GetAutoscaleUpperLimit() || !(m_scale->GetLowerLimit() > m_scale->GetUpperLimit()))
    return false;
  // Without a context the reversal is still returned, just not reported.
  if (context != nullptr) {
    CString message;
    // The format string must take the axis name, the upper limit and the lower limit in this
    // order. `text` turns a limit into the form the axis shows, and its temporary strings last
    // until Format returns.
    message.Format(LoadGpkString(IDS_ERR_AXIS_LIMITS_REVERSED), static_cast<LPCTSTR>(m_name),
                   static_cast<LPCTSTR>(text(m_scale->GetUpperLimit())),
                   static_cast<LPCTSTR>(text(m_scale->GetLowerLimit())));
    context->ReportError(message);
  }
  return true;
}
