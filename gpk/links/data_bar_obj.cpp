/*
 * Turns data values into the world boxes of bars and event bands, and publishes those values as
 * typed properties. A property write enters through SetPropertyEx and only stores the value; the
 * box is recomputed later, when OnPropertiesComplete maps two opposite corners through the context
 * and hands the result to PlaceDataBox. Setters called after that leave the old box in place until
 * properties complete again. The property tables are filled from a temporary object built without
 * a canvas, so the member initializers double as the published defaults.
 */
#include "gpk/links/data_bar_obj.h"

#include "gpk/axes/axis_locator.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/canvas/transform_stack.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/class_info.h"
#include "gpk/props/date_time_field.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "resources/sharedres/resource.h"

namespace {

// Both slot rows carry the same id and differ in caption and type, which lets LoadBarProperties
// take either one as its first row.
constexpr tagPROPINITDATA kValueSlotRow = {IDS_PROP_LOCATION, KcDataBarObj::SlotDispId, SFFloat,
                                           VT_R8};
constexpr tagPROPINITDATA kLabelSlotRow = {IDS_PROP_LABEL, KcDataBarObj::SlotDispId, SFString,
                                           VT_LPSTR};

}  // namespace

// ----------------------------------------------------------- data rectangle

void KcDataRectObj::PlaceDataBox(const KcWBox& box) {
  m_innerBox = box;
  ChangeWorldBox() = box;
  m_corner = box.center();
}

// Two results come back: `handled` says whether the id belongs here, the return value whether the
// write succeeded. A wrong type gives handled = true with false, so callers must test `handled`
// first, or a type error would also be reported as an unknown property.
bool KcDataRectObj::SetRectProperty(KcPropertyContext* context, const CString& identifier,
                                    LONG dispId, KcFieldVariant& value, LONG visibleId,
                                    LONG toolTipId, bool* handled) {
  auto badType = [&](KeFieldType type) {
    if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, type);
    return false;
  };
  *handled = true;
  // The ids are parameters because bars use 13 and 14 for these settings while bands use 11 and
  // 12.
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
  // The style groups cannot be assigned as a whole: any value is refused, whatever its type.
  // GetRectProperty hands out the pen and brush objects as targets instead.
  if (dispId == LineStyleDispId || dispId == FillStyleDispId) return badType(CFInterface);
  *handled = false;
  return false;
}

// The return value equals `handled`, and `value` stays untouched for an id that is not one of the
// four.
bool KcDataRectObj::GetRectProperty(LONG dispId, KcFieldVariant& value, LONG visibleId,
                                    LONG toolTipId, bool* handled) {
  *handled = true;
  if (dispId == visibleId) value.SetBoolean(Visible());
  else if (dispId == toolTipId) value.SetString(GetToolTipText());
  else if (dispId == LineStyleDispId) value.SetPropertyTarget(GetPenObj());
  else if (dispId == FillStyleDispId) value.SetPropertyTarget(GetBrushObj());
  else *handled = false;
  return *handled;
}

// -------------------------------------------------------------------- bars

KcDataBarObj::KcDataBarObj(KcGraphicCanvas* canvas, bool vertical)
    : KcDataRectObj(canvas), m_vertical(vertical) {}

void KcDataBarObj::OnPropertiesBegin(KcPropertyContext*) {}

// Vertical example: slot 3, width 1, reference 2 and bar value 5 give left 2.5, lower 2, right
// 3.5, upper 7; a horizontal bar swaps the axes to 2, 2.5, 7, 3.5. With a negative bar value the
// cumulative end lies below the reference and is still passed as the upper or right side.
KcWBox KcDataBarObj::GetDataBox() const {
  const double half = GetSlotWidth() * 0.5;
  if (m_vertical)
    return KcWBox(m_slotPosition - half, GetRefValue(), m_slotPosition + half, GetCumeValue());
  return KcWBox(GetRefValue(), m_slotPosition - half, GetCumeValue(), m_slotPosition + half);
}

// Builds the same corners as GetDataBox, but as points, because each is mapped separately. The
// slot coordinate goes on X for a vertical bar and on Y for a horizontal one.
void KcDataBarObj::OnPropertiesComplete(KcPropertyContext* context) {
  const double half = GetSlotWidth() * 0.5;
  KcWPoint first = m_vertical ? KcWPoint(m_slotPosition - half, GetRefValue())
                              : KcWPoint(GetRefValue(), m_slotPosition - half);
  KcWPoint second = m_vertical ? KcWPoint(m_slotPosition + half, GetCumeValue())
                               : KcWPoint(GetCumeValue(), m_slotPosition + half);
  // Without a context the corners stay in data units and the box is placed from those numbers. The
  // mapping writes each result back into its own source point.
  if (context != nullptr) {
    context->TransformToWorld(m_canvas, &first, &first, true);
    context->TransformToWorld(m_canvas, &second, &second, true);
  }
  PlaceDataBox(KcWBox(&first, &second));
}

// Both overloads refuse by default, and each bar family overrides just one. Through a KcDataBarObj
// pointer, a value bar therefore rejects a label and a label bar rejects a plain number.
bool KcDataBarObj::SetSlotDataValue(double) { return false; }
bool KcDataBarObj::SetSlotDataValue(KcPropertyContext*, const CString&) { return false; }

// Moves the bar without changing what the slot property reads back; that number or label lives in
// the subclass's own field.
bool KcDataBarObj::SetSlotValue(double value) {
  m_slotPosition = value;
  return true;
}

// The comma expression discards whatever the field's SetValue yields, so these three setters
// report success for any number. No range is checked here.
bool KcDataBarObj::SetSlotWidth(double value) { return m_slotWidth.SetValue(value), true; }
bool KcDataBarObj::SetRefValue(double value) { return m_refValue.SetValue(value), true; }
bool KcDataBarObj::SetBarValue(double value) { return m_barValue.SetValue(value), true; }

// Subclasses take SlotDispId out before calling this, since its type differs between them; an id
// that matches nothing below is reported as unknown.
bool KcDataBarObj::SetCommonProperty(KcPropertyContext* context, const CString& identifier,
                                     LONG dispId, KcFieldVariant& value) {
  auto badType = [&](KeFieldType type) {
    if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, type);
    return false;
  };
  bool handled = false;
  const bool rect =
      SetRectProperty(context, identifier, dispId, value, BarVisibleDispId, BarToolTipDispId, &handled);
  if (handled) return rect;
  double number = 0;
  switch (dispId) {
    case SlotWidthDispId:
      if (!value.GetFloat(number)) return badType(SFFloat);
      // Clipping applies only to widths arriving as properties. `number` is both input and output,
      // so the stored width is the clipped one.
      GetClippedDouble(context, identifier, dispId, number, ClipNegativeToZero | ClipToShort,
                       &number);
      return SetSlotWidth(number);
    case RefValueDispId:
      if (!value.GetFloat(number)) return badType(SFFloat);
      return SetRefValue(number);
    case BarValueDispId:
      if (!value.GetFloat(number)) return badType(SFFloat);
      return SetBarValue(number);
    default:
      if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
      return false;
  }
}

// Unknown ids return false without a report, unlike on the write side. The slot id also ends in
// the default case, because subclasses answer it before delegating.
bool KcDataBarObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  bool handled = false;
  if (GetRectProperty(dispId, value, BarVisibleDispId, BarToolTipDispId, &handled)) return true;
  switch (dispId) {
    case SlotWidthDispId: value.SetFloat(GetSlotWidth()); return true;
    case RefValueDispId: value.SetFloat(GetRefValue()); return true;
    case BarValueDispId: value.SetFloat(GetBarValue()); return true;
    default: return false;
  }
}

void KcDataBarObj::LoadBarProperties(const tagPROPINITDATA& slotRow, KcField* slotDefault,
                                     KcDataBarObj* bar, KcPropertyInfoDLP* list) {
  // Rows and defaults pair by position, and the bar value comes before the reference value in
  // both. A new row needs its field at the same place in SetFields and a higher count.
  const tagPROPINITDATA rows[] = {
      slotRow,
      {IDS_PROP_SLOT_WIDTH, SlotWidthDispId, SFFloat, VT_R8},
      {IDS_PROP_TEXT, BarValueDispId, SFFloat, VT_R8},
      {IDS_PROP_REFERENCE_VALUE, RefValueDispId, SFFloat, VT_R8},
      {IDS_PROP_TOOLTIP_TEXT, BarToolTipDispId, SFString, VT_LPSTR},
      {IDS_PROP_VISIBLE, BarVisibleDispId, SFBool, VT_BOOL},
  };
  // Visibility is read through a getter, so it is wrapped in a local field to give the defaults an
  // address like the others. The local outlives the LoadPropertyData call that uses it.
  KcSFBool visible(bar->Visible());
  KcFieldVector defaults;
  defaults.SetFields(6, slotDefault, &bar->m_slotWidth, &bar->m_barValue, &bar->m_refValue,
                     &bar->m_toolTipText, &visible);
  LoadPropertyData(rows, defaults, list);
  GetBrushPropertySet(list, bar->GetBrushObj(), FillStyleDispId, "FillStyle");
  GetPenPropertySet(list, bar->GetPenObj(), LineStyleDispId, "LineStyle");
}

// Keeps two copies: m_slotData answers property reads, while the slot position drives the
// geometry.
bool KcValueBarObj::SetSlotDataValue(double value) {
  m_slotData.SetValue(value);
  return SetSlotValue(value);
}

bool KcValueBarObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                  LONG dispId, KcFieldVariant& value) {
  if (dispId != SlotDispId) return SetCommonProperty(context, identifier, dispId, value);
  double number = 0;
  if (!value.GetFloat(number)) {
    if (context != nullptr)
      context->ReportCannotSetValueBadType(this, identifier, dispId, value, SFFloat);
    return false;
  }
  return SetSlotDataValue(number);
}

bool KcValueBarObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  if (dispId != SlotDispId) return KcDataBarObj::GetProperty(dispId, value);
  value.SetFloat(m_slotData.GetValue());
  return true;
}

bool KcValueBarObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  return true;
}

void KcValueBarObj::GetPropertySet(KcPropertyInfoDLP* list) {
  // The vertical class serves both orientations, as no default depends on the direction.
  auto* bar = new KcVertValueBarObj(nullptr);
  LoadBarProperties(kValueSlotRow, &bar->m_slotData, bar, list);
  // The destructors are protected, so the temporary is given up through Release instead of delete.
  bar->Release();
}

// The label is stored before the mapping is tried, so it reads back even when this returns false.
// The axis argument is 0 for a vertical bar and 1 for a horizontal one.
bool KcLabelBarObj::SetSlotDataValue(KcPropertyContext* context, const CString& label) {
  m_slotLabel.SetValue(label);
  double value = 0;
  if (context == nullptr || !context->MapStringToValue(label, m_vertical ? 0 : 1, &value))
    return false;
  return SetSlotValue(value);
}

bool KcLabelBarObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                  LONG dispId, KcFieldVariant& value) {
  if (dispId != SlotDispId) return SetCommonProperty(context, identifier, dispId, value);
  CString label;
  if (!value.GetString(label)) {
    if (context != nullptr)
      context->ReportCannotSetValueBadType(this, identifier, dispId, value, SFString);
    return false;
  }
  // The mapping result is dropped on purpose of the contract here: storing the label counts as
  // success, so an unmapped label still returns true and the bar keeps its earlier slot, 0 on a
  // new object.
  SetSlotDataValue(context, label);
  return true;
}

bool KcLabelBarObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  if (dispId != SlotDispId) return KcDataBarObj::GetProperty(dispId, value);
  value.SetString(m_slotLabel.GetValue());
  return true;
}

bool KcLabelBarObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  return true;
}

void KcLabelBarObj::GetPropertySet(KcPropertyInfoDLP* list) {
  auto* bar = new KcVertLabelBarObj(nullptr);
  LoadBarProperties(kLabelSlotRow, &bar->m_slotLabel, bar, list);
  bar->Release();
}

// Each concrete class has its own cache instance, so the class info also tells the orientation,
// which is fixed at construction and is not a property.
KiClassInfo* KcVertValueBarObj::GetClassInfoStatic() {
  return TClassInfoCache<KcVertValueBarObj>::Instance();
}
KiClassInfo* KcHorzValueBarObj::GetClassInfoStatic() {
  return TClassInfoCache<KcHorzValueBarObj>::Instance();
}
KiClassInfo* KcVertLabelBarObj::GetClassInfoStatic() {
  return TClassInfoCache<KcVertLabelBarObj>::Instance();
}
KiClassInfo* KcHorzLabelBarObj::GetClassInfoStatic() {
  return TClassInfoCache<KcHorzLabelBarObj>::Instance();
}

// ------------------------------------------------------------- event bands

KcEventBandObj::KcEventBandObj(KcGraphicCanvas* canvas, bool vertical)
    : KcDataRectObj(canvas), m_vertical(vertical) {}

// Overrides the rectangle's own begin step with nothing; the interval keeps its previous ends
// until they are set again.
void KcEventBandObj::OnPropertiesBegin(KcPropertyContext*) {}

// Neither setter compares the two ends, so begin may be larger than end.
bool KcEventBandObj::SetBandBegin(double value) {
  m_begin = value;
  return true;
}

bool KcEventBandObj::SetBandEnd(double value) {
  m_end = value;
  return true;
}

void KcEventBandObj::OnPropertiesComplete(KcPropertyContext* context) {
  // Only the tail of the transform stack is examined. An empty stack, or a tail that is not a
  // Cartesian axis locator, leaves this null and selects the canvas area below.
  KcLocator* locator = nullptr;
  if (context != nullptr && context->GetTransformStack() != nullptr &&
      !context->GetTransformStack()->IsEmpty())
    locator = dynamic_cast<KcCartesianAxisLocator*>(context->GetTransformStack()->GetTail());
  // The 1.0 only fills the coordinate across the band, and its mapped result is discarded. A
  // horizontal band from 10 to 20 maps (1, 10) and (1, 20), then uses just the two y values.
  KcWPoint first = m_vertical ? KcWPoint(m_begin, 1.0) : KcWPoint(1.0, m_begin);
  KcWPoint second = m_vertical ? KcWPoint(m_end, 1.0) : KcWPoint(1.0, m_end);
  if (context != nullptr) {
    context->TransformToWorld(m_canvas, &first, &first, true);
    context->TransformToWorld(m_canvas, &second, &second, true);
  }
  KcWBox across;
  // With neither a plot area nor a canvas, `across` keeps its default-constructed value and the
  // band is still placed.
  if (locator == nullptr || !locator->GetPlotAreaWorld(&across)) {
    if (m_canvas != nullptr) across = m_canvas->GetKorscopeArea();
  }
  PlaceDataBox(m_vertical ? KcWBox(first.x, across.lower(), second.x, across.upper())
                          : KcWBox(across.left(), first.y, across.right(), second.y));
}

bool KcEventBandObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                   LONG dispId, KcFieldVariant& value) {
  auto badType = [&](KeFieldType type) {
    if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, type);
    return false;
  };
  bool handled = false;
  const bool rect = SetRectProperty(context, identifier, dispId, value, BandVisibleDispId,
                                    BandToolTipDispId, &handled);
  if (handled) return rect;
  switch (dispId) {
    case BeginDispId:
    case EndDispId: {
      double number = 0;
      // A vertical band accepts dates and stores them as OLE date numbers, where whole units are
      // days and the fraction is the time of day: six hours add 0.25. A horizontal band takes
      // plain numbers.
      if (m_vertical) {
        COleDateTime date;
        if (!value.GetDateTime(date)) return badType(SFTime);
        number = date;
      } else if (!value.GetFloat(number)) {
        return badType(SFFloat);
      }
      return dispId == BeginDispId ? SetBandBegin(number) : SetBandEnd(number);
    }
    default:
      if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
      return false;
  }
}

bool KcEventBandObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  bool handled = false;
  if (GetRectProperty(dispId, value, BandVisibleDispId, BandToolTipDispId, &handled)) return true;
  switch (dispId) {
    case BeginDispId:
    case EndDispId: {
      // Reverses the conversion done on writing, so a vertical band gives back a date and a
      // horizontal one the stored number.
      const double number = dispId == BeginDispId ? m_begin : m_end;
      if (m_vertical)
        value.SetDateTime(COleDateTime(number));
      else
        value.SetFloat(number);
      return true;
    }
    default: return false;
  }
}

bool KcEventBandObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  if (m_vertical)
    KcVertEventBandObj::GetPropertySet(list);
  else
    KcHorzEventBandObj::GetPropertySet(list);
  return true;
}

// The band holds its ends as plain doubles, so callers wrap them in fields matching `type`. The
// four rows and four defaults pair by position, and both ends use VT_R8 even when the field type
// is a date.
void KcEventBandObj::LoadBandProperties(KcEventBandObj* band, KcField* begin, KcField* end,
                                        KeFieldType type, KcPropertyInfoDLP* list) {
  const tagPROPINITDATA rows[] = {
      {IDS_PROP_BAND_BEGIN, BeginDispId, type, VT_R8},
      {IDS_PROP_BAND_END, EndDispId, type, VT_R8},
      {IDS_PROP_TOOLTIP_TEXT, BandToolTipDispId, SFString, VT_LPSTR},
      {IDS_PROP_VISIBLE, BandVisibleDispId, SFBool, VT_BOOL},
  };
  KcSFBool visible(band->Visible());
  KcFieldVector defaults;
  defaults.SetFields(4, begin, end, &band->m_toolTipText, &visible);
  LoadPropertyData(rows, defaults, list);
  GetBrushPropertySet(list, band->GetBrushObj(), FillStyleDispId, "FillStyle");
  GetPenPropertySet(list, band->GetPenObj(), LineStyleDispId, "LineStyle");
}

// The default ends 0.0 and 1.0 are published as dates exactly one day apart.
void KcVertEventBandObj::GetPropertySet(KcPropertyInfoDLP* list) {
  auto* band = new KcVertEventBandObj(nullptr);
  KcSFDateTime begin{COleDateTime(band->GetBandBegin())};
  KcSFDateTime end{COleDateTime(band->GetBandEnd())};
  LoadBandProperties(band, &begin, &end, SFTime, list);
  band->Release();
}

// Publishes the same defaults as plain numbers; the two orientations need separate tables because
// their end types differ.
void KcHorzEventBandObj::GetPropertySet(KcPropertyInfoDLP* list) {
  auto* band = new KcHorzEventBandObj(nullptr);
  KcSFFloat begin(band->GetBandBegin());
  KcSFFloat end(band->GetBandEnd());
  LoadBandProperties(band, &begin, &end, SFFloat, list);
  band->Release();
}

KiClassInfo* KcVertEventBandObj::GetClassInfoStatic() {
  return TClassInfoCache<KcVertEventBandObj>::Instance();
}
KiClassInfo* KcHorzEventBandObj::GetClassInfoStatic() {
  return TClassInfoCache<KcHorzEventBandObj>::Instance();
}
