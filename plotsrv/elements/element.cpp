/*
 * Supplies what the element kinds share: the tie to their class object, the length and point
 * conversions, and the property setters with their refusals. Init provides the canvas and the
 * class object that the rest relies on; without them the type is -1, lengths convert to 0 and
 * points are left as they were. A setter reads the value into a local variable first and passes a
 * failure to the Refuse helpers, whose false goes straight back to the caller.
 */
#include "plotsrv/elements/element.h"

#include "gpk/canvas/graphic_canvas.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_context.h"
#include "plotsrv/draw/path.h"
#include "plotsrv/elements/element_cls.h"

KcElement::~KcElement() {
  if (m_class != nullptr) m_class->Release();
}

void KcElement::Init(const CString& name, KcGraphicCanvas* canvas, KcElementCls* cls) {
  m_name = name;
  m_canvas = canvas;
  // The new reference is taken before the old one is dropped, so passing the class object already
  // held cannot destroy it in between.
  if (cls != nullptr) cls->AddRef();
  if (m_class != nullptr) m_class->Release();
  m_class = cls;
}

KcElementCls* KcElement::GetClassObject() const {
  if (m_class != nullptr) m_class->AddRef();
  return m_class;
}

int KcElement::GetType() const { return m_class != nullptr ? m_class->GetElementType() : -1; }

// Unlike GetClassObject this adds no reference, so the pointer may be used only while something
// else, such as this element, keeps the class object alive.
KiClassInfo* KcElement::GetClassInfo() { return m_class; }

bool KcElement::GetPropertyInfo(KcPropertyInfoDLP* list) {
  return m_class != nullptr && m_class->GetPropertySet(list);
}

int KcElement::WorldDimToTwips(const KcPath* path, double length) const {
  if (m_canvas == nullptr || path == nullptr) return 0;
  // The canvas maps world x to device x through its zoom factor and its
  // inch scale factor.
  double inchScaleX = 1.0;
  m_canvas->GetInchScaleFactors(&inchScaleX, nullptr);
  // With a length of 2, a transform of 48 and an inch scale of 2 this is 192 device units; at 96
  // pixels per inch the result is 192 * 1440 / 96 = 2880 twips.
  const double device = length * m_canvas->get_x_transform() * inchScaleX;
  return static_cast<int>(device * 1440.0 / path->GetPixelsPerInchX());
}

int KcElement::WorldLengthToDevice(double length) const {
  if (m_canvas == nullptr) return 0;
  const KcWPoint origin(0.0, 0.0);
  const KcWPoint vector(length, length);
  KcSPoint device;
  m_canvas->Convert(vector, device, &origin);
  return device.x;
}

void KcElement::DPtoTWIPS(const KcSPoint& device, KcWPoint& twips) const {
  if (m_canvas == nullptr) return;
  KcWPoint world;
  m_canvas->Convert(device, world);
  KcWPoint inches;
  m_canvas->WorldPointToInches(&world, &inches, false);
  twips.Set(inches.x * 1440.0, inches.y * 1440.0);
}

void KcElement::TWIPStoDP(const KcWPoint& twips, KcSPoint& device) const {
  if (m_canvas == nullptr) return;
  const KcWPoint inches(twips.x / 1440.0, twips.y / 1440.0);
  KcWPoint world;
  m_canvas->InchesToWorldPoint(&inches, &world, false);
  m_canvas->Convert(world, device);
}

bool KcElement::SetVisibleProperty(KcPropertyContext* context, const CString& name, LONG dispId,
                                   KcFieldVariant& value) {
  bool visible = false;
  // A refused value leaves the field as it was, since the field is set only after the conversion
  // succeeds.
  if (!value.GetBoolean(visible)) return RefuseBadType(context, name, dispId, value, SFBool);
  m_visible.SetValue(visible);
  return true;
}

bool KcElement::SetCaptionProperty(KcPropertyContext* context, const CString& name, LONG dispId,
                                   KcFieldVariant& value) {
  CString text;
  if (!value.GetString(text)) return RefuseBadType(context, name, dispId, value, SFString);
  m_text.SetValue(text, nullptr);
  return true;
}

bool KcElement::RefuseBadType(KcPropertyContext* context, const CString& name, LONG dispId,
                              const KcFieldVariant& value, KeFieldType expected) {
  // A null context only drops the report; the refusal itself stands.
  if (context != nullptr) context->ReportCannotSetValueBadType(this, name, dispId, value, expected);
  return false;
}

bool KcElement::RefuseGroup(KcPropertyContext* context, const CString& name, LONG dispId,
                            const KcFieldVariant& value) {
  return RefuseBadType(context, name, dispId, value, static_cast<KeFieldType>(32));
}

bool KcElement::RefuseUnknown(KcPropertyContext* context, const CString& name, LONG dispId) {
  if (context != nullptr) context->ReportUnknownProperty(name, dispId);
  return false;
}
