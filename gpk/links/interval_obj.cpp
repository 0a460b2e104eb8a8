/*
 * Places, draws and outlines the price bars of a chart: a stock bar with open and close ticks, and
 * a candle with a filled body and wicks. Properties arrive by dispatch id, the shared ones through
 * SetIntervalProperty and the rest in each bar class. OnPropertiesComplete must then run, since it
 * turns the slot and the prices into the world box and the cached world positions. Drawing and
 * region building read those cached positions through DevicePoints and not the raw prices. Both
 * draw methods end in the base PerformDraw, which records the hit-test area.
 */
#include "gpk/links/interval_obj.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "gpk/canvas/canvas_objects.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/class_info.h"
#include "gpk/props/date_time_field.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "gpk/props/string_field.h"
#include "platform/afx/gdi_objects.h"
#include "resources/sharedres/resource.h"

namespace {

// WidthId to CloseId must stay consecutive, because SetIntervalProperty recognises the float
// properties by testing that range.
enum : LONG { SlotId = 1, WidthId = 2, OpenId = 3, HighId = 4, LowId = 5, CloseId = 6 };

// Device coordinates past this are not drawn.
constexpr LONG kDrawLimit = 16383;

// Limits a coordinate to the range from -16383 to 16383, so 20000 becomes 16383 and -50 is
// unchanged.
LONG Held(LONG value) { return std::clamp<LONG>(value, -kDrawLimit, kDrawLimit); }

// Unites the polyline's region into the region; false when the polyline
// gives none or the union fails or comes out empty.
bool Unite(CRgn& region, const KcSPoint& from, const KcSPoint& to, int halfWidth) {
  KcCPointArray points;
  points.Add(CPoint(from.x, from.y));
  points.Add(CPoint(to.x, to.y));
  // The unique_ptr frees the partial region on every path; CombineRgn copies its shape and does
  // not take it over.
  std::unique_ptr<CRgn> part(KcGraphicCanvas::CreatePolylineRgn(points, halfWidth));
  if (part == nullptr) return false;
  // The target may also be a source in CombineRgn, so the region grows in place.
  const int result = region.CombineRgn(&region, part.get(), RGN_OR);
  return result != ERROR && result != NULLREGION;
}

int HalfWidth(const KcGraphicCanvas* canvas, const KcPenObj& pen) {
  return static_cast<int>(canvas->PointsToDP(pen.GetLineWidth()));
}

}  // namespace

// ---------------------------------------------------------------- interval

void KcIntervalObj::OnPropertiesComplete(KcPropertyContext* context) {
  // The extremes are taken over all four prices, so the box encloses the bar even when the high is
  // not the largest value. With open 10, high 12, low 9, close 11, slot 5 and width 2, the corners
  // are (4, 9) and (6, 12).
  const double lo = std::min({m_open, m_high, m_low, m_close});
  const double hi = std::max({m_open, m_high, m_low, m_close});
  KcWPoint first(m_slot - m_slotWidth * 0.5, lo);
  KcWPoint second(m_slot + m_slotWidth * 0.5, hi);
  KcWPoint prices[4] = {{m_slot, m_open}, {m_slot, m_high}, {m_slot, m_low}, {m_slot, m_close}};
  // With no context the slot and price numbers serve as world coordinates unchanged.
  if (context != nullptr) {
    context->TransformToWorld(m_canvas, &first, &first, true);
    context->TransformToWorld(m_canvas, &second, &second, true);
    // Each price is transformed at the slot's own position, but only the resulting y is kept.
    for (KcWPoint& price : prices) context->TransformToWorld(m_canvas, &price, &price, false);
  }
  ChangeWorldBox() = KcWBox(&first, &second);
  m_corner = WorldBox().center();
  // The centre is the midpoint of the transformed corners, which keeps the vertical line halfway
  // between the two sides of the box in world space.
  m_centerX = (first.x + second.x) * 0.5;
  m_openY = prices[0].y;
  m_highY = prices[1].y;
  m_lowY = prices[2].y;
  m_closeY = prices[3].y;
}

void KcIntervalObj::Move(const KcWPoint* offset) {
  if (offset == nullptr) return;
  // The raw slot and prices are left alone, so a later OnPropertiesComplete computes the position
  // from them again and the move is lost.
  ChangeWorldBox().Offset(offset);
  m_corner.Offset(offset);
  // The cached positions move too, so the bar draws and hits where it is.
  m_centerX += offset->x;
  m_openY += offset->y;
  m_highY += offset->y;
  m_lowY += offset->y;
  m_closeY += offset->y;
}

void KcIntervalObj::PerformDraw(KcDrawContext*) {
  if (m_canvas == nullptr) return;
  KcSBox box;
  // The hit area is the whole world box in device units, including the empty space beside the
  // ticks or wicks.
  m_canvas->Convert(WorldBox(), box);
  SetHitTestArea(box);
}

void KcIntervalObj::DevicePoints(KcSPoint& low, KcSPoint& high, KcSPoint& open,
                                 KcSPoint& close) const {
  // Low and high lie on the centre line, the open on the left edge of the box and the close on the
  // right edge. The caller must have checked m_canvas, which is used here without a test.
  m_canvas->Convert(KcWPoint(m_centerX, m_lowY), low);
  m_canvas->Convert(KcWPoint(m_centerX, m_highY), high);
  m_canvas->Convert(KcWPoint(WorldBox().left(), m_openY), open);
  m_canvas->Convert(KcWPoint(WorldBox().right(), m_closeY), close);
}

// The return value is false both for a value of the wrong type and for an id that is not shared,
// so *handled tells the two apart. When it is true the caller must return the result as it is;
// when it is false the caller goes on to its own ids. The visible and tooltip ids are passed in by
// the bar class.
bool KcIntervalObj::SetIntervalProperty(KcPropertyContext* context, const CString& identifier,
                                        LONG dispId, KcFieldVariant& value, LONG visibleId,
                                        LONG toolTipId, bool* handled) {
  auto badType = [&](KeFieldType type) {
    if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, type);
    return false;
  };
  *handled = true;
  double number = 0;
  if (dispId == SlotId) {
    COleDateTime date;
    if (!value.GetDateTime(date)) return badType(SFTime);
    SetSlotValue(date);
    return true;
  }
  if (dispId >= WidthId && dispId <= CloseId) {
    if (!value.GetFloat(number)) return badType(SFFloat);
    switch (dispId) {
      case WidthId:
        // The width is clipped in place before it is stored, because OnPropertiesComplete takes
        // half of it to each side of the slot.
        GetClippedDouble(context, identifier, dispId, number, ClipNegativeToZero | ClipToShort,
                         &number);
        SetSlotWidth(number);
        break;
      case OpenId: SetOpenValue(number); break;
      case HighId: SetHighValue(number); break;
      case LowId: SetLowValue(number); break;
      // The range test above leaves CloseId as the one id that can get here.
      default: SetCloseValue(number); break;
    }
    return true;
  }
  if (dispId == visibleId) {
    bool flag = false;
    if (!value.GetBoolean(flag)) return badType(SFBool);
    SetVisible(flag, false);
    return true;
  }
  if (dispId == toolTipId) {
    CString text;
    if (!value.GetString(text)) return badType(SFString);
    SetToolTipText(text);
    return true;
  }
  *handled = false;
  return false;
}

// Follows the same contract as SetIntervalProperty: *handled false means that the id is not shared
// and value was not touched.
bool KcIntervalObj::GetIntervalProperty(LONG dispId, KcFieldVariant& value, LONG visibleId,
                                        LONG toolTipId, bool* handled) {
  *handled = true;
  switch (dispId) {
    // The slot is held as a plain number and wrapped as a date on the way out, matching the date
    // type the setter demands.
    case SlotId: value.SetDateTime(COleDateTime(m_slot)); return true;
    case WidthId: value.SetFloat(m_slotWidth); return true;
    case OpenId: value.SetFloat(m_open); return true;
    case HighId: value.SetFloat(m_high); return true;
    case LowId: value.SetFloat(m_low); return true;
    case CloseId: value.SetFloat(m_close); return true;
    default: break;
  }
  if (dispId == visibleId) {
    value.SetBoolean(Visible());
    return true;
  }
  if (dispId == toolTipId) {
    value.SetString(GetToolTipText());
    return true;
  }
  *handled = false;
  return false;
}

// Describes the shared properties together with the flags of one bar class. flagRows must hold
// five rows for either class, because all five are copied into the table before the class is
// considered. The first and second fields are the defaults for flagRows[0] and flagRows[1].
void KcIntervalObj::LoadIntervalRows(KcIntervalObj* bar, KcField* first, KcField* second,
                                     const tagPROPINITDATA* flagRows, KcPropertyInfoDLP* list) {
  // The id in the third flag row tells the two classes apart, so a candle table must not carry the
  // stock bar's HighLowDispId there.
  const bool stock = flagRows[2].dispId == KcStockBarObj::HighLowDispId;
  const tagPROPINITDATA rows[] = {
      {IDS_PROP_PERIOD, SlotId, SFTime, VT_R8},   {IDS_PROP_WIDTH, WidthId, SFFloat, VT_R8},
      {IDS_PROP_OPEN, OpenId, SFFloat, VT_R8},    {IDS_PROP_HIGH, HighId, SFFloat, VT_R8},
      {IDS_PROP_LOW, LowId, SFFloat, VT_R8},      {IDS_PROP_CLOSE, CloseId, SFFloat, VT_R8},
      flagRows[0],                                flagRows[1],
      flagRows[2],                                flagRows[3],
      flagRows[4],
  };
  KcSFDateTime slot{COleDateTime(bar->m_slot)};
  KcSFFloat width(bar->m_slotWidth);
  KcSFFloat open(bar->m_open);
  KcSFFloat high(bar->m_high);
  KcSFFloat low(bar->m_low);
  KcSFFloat close(bar->m_close);
  KcSFBool shown(true);
  KcSFBool visible(bar->Visible());
  KcFieldVector defaults;
  if (stock) {
    // Fields and rows pair by position: six shared values, the open and close tick flags, the
    // high-low flag, the tooltip and the visibility make 11. The high-low default is the constant
    // true from shown and is not read from the bar.
    defaults.SetFields(11, &slot, &width, &open, &high, &low, &close, first, second, &shown,
                       &bar->m_toolTipText, &visible);
    LoadPropertyData(std::span(rows, 11), defaults, list);
  } else {
    defaults.SetFields(10, &slot, &width, &open, &high, &low, &close, first, second,
                       &bar->m_toolTipText, &visible);
    // A candle has no third flag of its own, so its table is the first eight rows plus the tooltip
    // and visibility rows, 10 in all. The fifth flag row is left out.
    const tagPROPINITDATA candleRows[] = {rows[0], rows[1], rows[2],     rows[3],     rows[4],
                                          rows[5], rows[6], rows[7],     flagRows[2], flagRows[3]};
    LoadPropertyData(candleRows, defaults, list);
  }
}

// --------------------------------------------------------------- stock bar

void KcStockBarObj::OnPropertiesComplete(KcPropertyContext* context) {
  // Packs the three flags into one number: 4 for the open tick, 2 for the close tick, 1 for the
  // high-low line. Prices of hidden parts are then replaced by values within the visible ones, so
  // they cannot stretch the world box. The replacement overwrites the stored prices, and
  // GetProperty returns the new values afterwards.
  const int shown = (m_showOpen ? 4 : 0) | (m_showClose ? 2 : 0) | (m_showHighLow ? 1 : 0);
  switch (shown) {
    // With nothing to show the bar is hidden, and the return skips the base step, so the box and
    // cached positions keep their former values.
    case 0: SetVisible(false, false); return;
    // Only the line is shown, so open and close move to its middle: low 9 and high 13 give 11 for
    // both.
    case 1: m_open = m_close = (m_low + m_high) * 0.5; break;
    // A lone tick pulls the other three prices to its own, which leaves a box with no height
    // before the transform.
    case 4: m_close = m_high = m_low = m_open; break;
    case 2: m_open = m_high = m_low = m_close; break;
    case 5: m_close = m_open; break;
    case 3: m_open = m_close; break;
    // Both ticks without the line: open 10 and close 12 put high and low at 11, and the box spans
    // 10 to 12.
    case 6: m_high = m_low = (m_open + m_close) * 0.5; break;
    default: break;
  }
  KcIntervalObj::OnPropertiesComplete(context);
}

bool KcStockBarObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                  LONG dispId, KcFieldVariant& value) {
  bool handled = false;
  const bool result = SetIntervalProperty(context, identifier, dispId, value, VisibleDispId,
                                          ToolTipDispId, &handled);
  // The result stands even when it is false, since the shared code has already reported a wrong
  // type. Going on would report the same property a second time.
  if (handled) return result;
  if (dispId == OpenTickDispId || dispId == CloseTickDispId || dispId == HighLowDispId) {
    bool flag = false;
    if (!value.GetBoolean(flag)) {
      if (context != nullptr)
        context->ReportCannotSetValueBadType(this, identifier, dispId, value, SFBool);
      return false;
    }
    (dispId == OpenTickDispId ? m_showOpen : dispId == CloseTickDispId ? m_showClose
                                                                        : m_showHighLow) = flag;
    return true;
  }
  // The pen cannot be replaced as a whole through a variant; its parts are reached through the
  // object that GetPropertyInterface returns.
  if (dispId == LineStyleDispId) {
    if (context != nullptr)
      context->ReportCannotSetValueBadType(this, identifier, dispId, value, CFInterface);
    return false;
  }
  if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
  return false;
}

bool KcStockBarObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  bool handled = false;
  const bool result = GetIntervalProperty(dispId, value, VisibleDispId, ToolTipDispId, &handled);
  if (handled) return result;
  switch (dispId) {
    case OpenTickDispId: value.SetBoolean(m_showOpen); return true;
    case CloseTickDispId: value.SetBoolean(m_showClose); return true;
    case HighLowDispId: value.SetBoolean(m_showHighLow); return true;
    // This is the address of the bar's own member, so it is valid no longer than the bar.
    case LineStyleDispId: value.SetPropertyTarget(&m_pen); return true;
    default: return false;
  }
}

KcPropertyTarget* KcStockBarObj::GetPropertyInterface(LONG dispId) {
  return dispId == LineStyleDispId ? &m_pen : nullptr;
}

bool KcStockBarObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  return true;
}

void KcStockBarObj::GetPropertySet(KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kFlags[] = {
      {IDS_PROP_OPEN_TICK, OpenTickDispId, SFBool, VT_BOOL},
      {IDS_PROP_CLOSE_TICK, CloseTickDispId, SFBool, VT_BOOL},
      {IDS_PROP_HIGH_LOW_LINE, HighLowDispId, SFBool, VT_BOOL},
      {IDS_PROP_TOOLTIP_TEXT, ToolTipDispId, SFString, VT_LPSTR},
      {IDS_PROP_VISIBLE, VisibleDispId, SFBool, VT_BOOL},
  };
  // A temporary bar without a canvas supplies the defaults. It starts with one reference, and the
  // Release at the end gives that up once the field and pen pointers into it are no longer needed.
  auto* bar = new KcStockBarObj(nullptr);
  KcSFBool open(bar->m_showOpen);
  KcSFBool close(bar->m_showClose);
  LoadIntervalRows(bar, &open, &close, kFlags, list);
  GetPenPropertySet(list, &bar->m_pen, LineStyleDispId, "LineStyle");
  bar->Release();
}

KiClassInfo* KcStockBarObj::GetClassInfoStatic() {
  return TClassInfoCache<KcStockBarObj>::Instance();
}

// Builds the outline from the centre line and widens it by each tick shown. The caller owns the
// returned region; null means there is no canvas or the centre line gave no region.
CRgn* KcStockBarObj::CreateRgn() {
  if (m_canvas == nullptr) return nullptr;
  KcSPoint low, high, open, close;
  DevicePoints(low, high, open, close);
  const int half = HalfWidth(m_canvas, m_pen);
  KcCPointArray line;
  // The line is added whatever m_showHighLow says. When that flag is off, OnPropertiesComplete has
  // made low and high equal, so the line shrinks to a point.
  line.Add(CPoint(low.x, low.y));
  line.Add(CPoint(high.x, high.y));
  CRgn* region = KcGraphicCanvas::CreatePolylineRgn(line, half);
  if (region == nullptr) return nullptr;
  // If the open tick cannot be united, the region is handed back at once and the close tick is not
  // tried.
  if (m_showOpen && !Unite(*region, KcSPoint(open.x, open.y), KcSPoint(low.x, open.y), half))
    return region;
  if (m_showClose) Unite(*region, KcSPoint(low.x, close.y), KcSPoint(close.x, close.y), half);
  return region;
}

void KcStockBarObj::PerformDraw(KcDrawContext* context) {
  if (m_canvas == nullptr || context == nullptr) return;
  KcSPoint low, high, open, close;
  DevicePoints(low, high, open, close);
  TCanvasObjectRef<KcCanvasPen> pen(m_canvas->GetPen(m_pen));
  // Without a pen the bar is still drawn, with whatever pen the context has selected.
  CPen* oldPen = pen.get() != nullptr ? context->SelectObject(pen.get()) : nullptr;
  // A tick is horizontal, so it is skipped when its y is out of range, while its x ends are merely
  // limited. An end at x 40000 is drawn to 16383, and the line keeps its direction.
  if (m_showOpen && std::abs(open.y) < kDrawLimit) {
    context->MoveTo(Held(open.x), open.y);
    context->LineTo(Held(low.x), open.y);
  }
  // The line is vertical, so the roles swap: x decides whether it is drawn and the y ends are
  // limited.
  if (m_showHighLow && std::abs(low.x) < kDrawLimit) {
    context->MoveTo(low.x, Held(low.y));
    context->LineTo(high.x, Held(high.y));
  }
  if (m_showClose && std::abs(close.y) < kDrawLimit) {
    context->MoveTo(Held(low.x), close.y);
    context->LineTo(Held(close.x), close.y);
  }
  // The former pen goes back before the reference to the bar's pen ends, as a pen should not be
  // given up while it is selected.
  if (oldPen != nullptr) context->SelectObject(oldPen);
  KcIntervalObj::PerformDraw(context);
}

// -------------------------------------------------------------- candle bar

KcCandleBarObj::KcCandleBarObj(KcGraphicCanvas* canvas) : KcIntervalObj(canvas) {
  // A new candle gets a solid white fill for gains and a solid red one for losses, both opaque
  // with a black background colour.
  m_gainFill.SetFillType(FillSolid);
  m_gainFill.SetForegroundColor(RGB(255, 255, 255));
  m_gainFill.SetBackgroundColor(RGB(0, 0, 0));
  m_gainFill.SetTransparency(false);
  m_lossFill.SetFillType(FillSolid);
  m_lossFill.SetForegroundColor(RGB(255, 0, 0));
  m_lossFill.SetBackgroundColor(RGB(0, 0, 0));
  m_lossFill.SetTransparency(false);
}

void KcCandleBarObj::OnPropertiesComplete(KcPropertyContext* context) {
  // A hidden wick is cut back to the body before the base step computes the box. With open 10,
  // close 12 and high 15 the high becomes 12, so the box ends at the body. The stored price itself
  // is changed.
  if (!m_showUpperWick) m_high = std::max(m_close, m_open);
  if (!m_showLowerWick) m_low = std::min(m_close, m_open);
  KcIntervalObj::OnPropertiesComplete(context);
}

bool KcCandleBarObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                   LONG dispId, KcFieldVariant& value) {
  bool handled = false;
  const bool result = SetIntervalProperty(context, identifier, dispId, value, VisibleDispId,
                                          ToolTipDispId, &handled);
  if (handled) return result;
  if (dispId == UpperWickDispId || dispId == LowerWickDispId) {
    bool flag = false;
    if (!value.GetBoolean(flag)) {
      if (context != nullptr)
        context->ReportCannotSetValueBadType(this, identifier, dispId, value, SFBool);
      return false;
    }
    (dispId == UpperWickDispId ? m_showUpperWick : m_showLowerWick) = flag;
    return true;
  }
  // The pen and the two fills are objects, so assigning them as values is refused; they are
  // changed through GetPropertyInterface.
  if (dispId == LineStyleDispId || dispId == GainFillDispId || dispId == LossFillDispId) {
    if (context != nullptr)
      context->ReportCannotSetValueBadType(this, identifier, dispId, value, CFInterface);
    return false;
  }
  if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
  return false;
}

bool KcCandleBarObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  bool handled = false;
  const bool result = GetIntervalProperty(dispId, value, VisibleDispId, ToolTipDispId, &handled);
  if (handled) return result;
  switch (dispId) {
    case UpperWickDispId: value.SetBoolean(m_showUpperWick); return true;
    case LowerWickDispId: value.SetBoolean(m_showLowerWick); return true;
    case LineStyleDispId: value.SetPropertyTarget(&m_pen); return true;
    case GainFillDispId: value.SetPropertyTarget(&m_gainFill); return true;
    case LossFillDispId: value.SetPropertyTarget(&m_lossFill); return true;
    default: return false;
  }
}

KcPropertyTarget* KcCandleBarObj::GetPropertyInterface(LONG dispId) {
  if (dispId == GainFillDispId) return &m_gainFill;
  if (dispId == LossFillDispId) return &m_lossFill;
  if (dispId == LineStyleDispId) return &m_pen;
  return nullptr;
}

bool KcCandleBarObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  return true;
}

void KcCandleBarObj::GetGainBrushPropertySet(KcPropertyInfoDLP* list, KcBrushObj* fill) {
  GetBrushPropertySet(list, fill, GainFillDispId, "GainFillStyle");
}

void KcCandleBarObj::GetLossBrushPropertySet(KcPropertyInfoDLP* list, KcBrushObj* fill) {
  GetBrushPropertySet(list, fill, LossFillDispId, "LossFillStyle");
}

void KcCandleBarObj::GetPropertySet(KcPropertyInfoDLP* list) {
  // The fifth row repeats the visibility row because LoadIntervalRows copies five rows for either
  // class. The candle table does not use it.
  static constexpr tagPROPINITDATA kFlags[] = {
      {IDS_PROP_UPPER_WICK, UpperWickDispId, SFBool, VT_BOOL},
      {IDS_PROP_LOWER_WICK, LowerWickDispId, SFBool, VT_BOOL},
      {IDS_PROP_TOOLTIP_TEXT, ToolTipDispId, SFString, VT_LPSTR},
      {IDS_PROP_VISIBLE, VisibleDispId, SFBool, VT_BOOL},
      {IDS_PROP_VISIBLE, VisibleDispId, SFBool, VT_BOOL},
  };
  auto* bar = new KcCandleBarObj(nullptr);
  KcSFBool upper(bar->m_showUpperWick);
  KcSFBool lower(bar->m_showLowerWick);
  // The two wick flags take the places that the open and close tick flags have for a stock bar, so
  // their order must match the first two rows of kFlags.
  LoadIntervalRows(bar, &upper, &lower, kFlags, list);
  GetPenPropertySet(list, &bar->m_pen, LineStyleDispId, "LineStyle");
  GetGainBrushPropertySet(list, &bar->m_gainFill);
  GetLossBrushPropertySet(list, &bar->m_lossFill);
  bar->Release();
}

KiClassInfo* KcCandleBarObj::GetClassInfoStatic() {
  return TClassInfoCache<KcCandleBarObj>::Instance();
}

// The body runs from the open on the left edge to the close on the right edge, in device units. It
// uses m_canvas without a test, so CreateRgn and PerformDraw check for null before they get here.
KcSBox KcCandleBarObj::BodyBox() const {
  KcSPoint open;
  KcSPoint close;
  m_canvas->Convert(KcWPoint(WorldBox().left(), m_openY), open);
  m_canvas->Convert(KcWPoint(WorldBox().right(), m_closeY), close);
  return KcSBox(&open, &close);
}

CRgn* KcCandleBarObj::CreateRgn() {
  if (m_canvas == nullptr) return nullptr;
  KcSPoint low, high, open, close;
  DevicePoints(low, high, open, close);
  const KcSBox body = BodyBox();
  // The unique_ptr frees the region if the rectangle cannot be created; release then passes
  // ownership to the caller.
  auto region = std::make_unique<CRgn>();
  if (!region->CreateRectRgn(body.left(), body.top(), body.right(), body.bottom())) return nullptr;
  const int half = HalfWidth(m_canvas, m_pen);
  // The wick is joined from the top of the body to the high. If that fails, the region is returned
  // at once and the lower wick is not tried.
  if (m_showUpperWick && !Unite(*region, KcSPoint(high.x, body.top()), high, half))
    return region.release();
  if (m_showLowerWick) Unite(*region, KcSPoint(low.x, body.bottom()), low, half);
  return region.release();
}

void KcCandleBarObj::DrawCandleBody(KcDrawContext* context, const KcBrushObj& fill) {
  KcSPoint low, high, open, close;
  DevicePoints(low, high, open, close);
  const KcSBox body = BodyBox();
  TCanvasObjectRef<KcCanvasPen> pen(m_canvas->GetPen(m_pen));
  // The fill type and foreground colour select the brush, while the background colour and
  // transparency go to Rectangle with the box.
  TCanvasObjectRef<KcCanvasBrush> brush(
      m_canvas->GetBrush(fill.GetFillType(), fill.GetForegroundColor()));
  // Unlike the stock bar, a candle draws nothing at all when its pen or brush is missing, not even
  // the wicks.
  if (pen.get() == nullptr || brush.get() == nullptr) return;
  // The transparency is passed on as a yes or no: 0.0 gives false, and another value such as 0.5
  // gives true.
  context->Rectangle(body, brush, pen, fill.GetTransparency() != 0.0, fill.GetBackgroundColor());
  if (m_showUpperWick) context->Line(KcSPoint(high.x, body.top()), high, pen);
  if (m_showLowerWick) context->Line(KcSPoint(low.x, body.bottom()), low, pen);
}

void KcCandleBarObj::PerformDraw(KcDrawContext* context) {
  if (m_canvas == nullptr || context == nullptr) return;
  DrawCandleBody(context, GetBodyFill());
  // Runs even when the body could not be drawn, so the hit area still follows the world box.
  KcIntervalObj::PerformDraw(context);
}
