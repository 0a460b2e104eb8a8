/*
 * Holds a named, typed property that owns its path, its current value and its default, and copies,
 * edits, visits and archives it. Setting a constant or a text changes the current value and then
 * gives the default an equal value built separately, while the setters named for the default leave
 * the current value alone. SetValue touches only the current value. Lists store each property
 * behind a tag through WritePropertyRecord and ReadPropertyRecord.
 */
#include "client/korbench/props/property.h"

#include <memory>

#include "client/korbench/formula/world_function_visitor.h"
#include "client/korbench/props/property_value.h"
#include "datapak/archive_bounds.h"
#include "gpk/props/property_path.h"

namespace {

constexpr WORD kPropertyRecordVersion = 0x0101;
constexpr WORD kPropertyListVersion = 0x0100;
constexpr SHORT kPropertyFollows = 0;
constexpr SHORT kNoProperty = -1;

// The names older records gave the two colours of a shape.
CString CurrentColorName(const CString& name) {
  if (name == "ForegroundColor") return "FillColor";
  if (name == "BackgroundColor") return "ContrastColor";
  return name;
}

// Null can mean no source value or a failed clone, so callers compare the result with the source
// to tell the two apart.
KcPropertyValue* CloneOrNull(const KcPropertyValue* value) {
  return value != nullptr ? value->Clone() : nullptr;
}

}  // namespace

KcProperty::KcProperty() = default;

// Adopts all three pointers. The destructor deletes each of them, so the value and the default
// must be separate objects.
KcProperty::KcProperty(const CString& name, KcPropertyPath* path, KePropertyType type, KcPropertyValue* value,
                       KcPropertyValue* defaultValue)
    : m_name(name), m_path(path), m_type(type), m_value(value), m_defaultValue(defaultValue) {}

KcProperty::~KcProperty() {
  delete m_path;
  delete m_value;
  delete m_defaultValue;
}

LONG KcProperty::GetDispId() const { return m_path != nullptr ? m_path->GetDispId() : -1; }

KcProperty* KcProperty::Clone() const {
  // The smart pointers hold the partial copies, so giving up when one clone fails frees the
  // others.
  std::unique_ptr<KcPropertyPath> path(m_path != nullptr ? m_path->Clone() : nullptr);
  std::unique_ptr<KcPropertyValue> value(CloneOrNull(m_value));
  std::unique_ptr<KcPropertyValue> defaultValue(CloneOrNull(m_defaultValue));
  if ((m_path != nullptr && path == nullptr) || (m_value != nullptr && value == nullptr) ||
      (m_defaultValue != nullptr && defaultValue == nullptr))
    return nullptr;
  return new KcProperty(m_name, path.release(), m_type, value.release(), defaultValue.release());
}

// The slot is a reference to the member itself, so one helper serves both the value and the
// default. Handing in the pointer already held leaves it alive.
void KcProperty::ReplaceValue(KcPropertyValue*& slot, KcPropertyValue* value) {
  if (slot != value) delete slot;
  slot = value;
}

void KcProperty::SetValue(KcPropertyValue* value) { ReplaceValue(m_value, value); }

bool KcProperty::SetDefaultValue(KcPropertyValue* value) {
  // Null is accepted and clears the default. On false nothing has been adopted, so the caller
  // still owns the value.
  if (value != nullptr && value->GetType() != m_type) return false;
  ReplaceValue(m_defaultValue, value);
  return true;
}

bool KcProperty::SetValueText(const CString& text) {
  KcPropertyValue* value = CreatePropertyValueFromText(text, m_type);
  if (value == nullptr) return false;
  SetValue(value);
  // The text is parsed a second time because each slot deletes its own object and the two cannot
  // share one. If this step fails, the new current value stays.
  return SetDefaultValueText(text);
}

bool KcProperty::SetDefaultValueText(const CString& text) {
  KcPropertyValue* value = CreatePropertyValueFromText(text, m_type);
  if (value == nullptr) return false;
  ReplaceValue(m_defaultValue, value);
  return true;
}

template <class Make>
bool KcProperty::SetConstant(KePropertyType type, KcPropertyValue*& slot, Make make) {
  // The type is tested before the maker runs, so a mismatch allocates nothing. The new value is
  // also built before the old one is deleted, so an exception while building leaves the slot
  // unchanged.
  if (m_type != type) return false;
  ReplaceValue(slot, make());
  return true;
}

bool KcProperty::SetNumber(double number) {
  // The default follows only when the value was accepted: 2.5 on a numeric property sets both, and
  // on a boolean property it changes neither and gives false.
  return SetConstant(PropertyNumber, m_value, [&] { return new KcNumericPropValue(number); }) &&
         SetDefaultNumber(number);
}

bool KcProperty::SetInt(int number) {
  // Whole numbers share the numeric type and are held as doubles, so 7 is stored as 7.0.
  return SetConstant(PropertyNumber, m_value, [&] { return new KcNumericPropValue(double(number)); }) &&
         SetDefaultInt(number);
}

bool KcProperty::SetBoolean(bool flag) {
  return SetConstant(PropertyBoolean, m_value, [&] { return new KcBooleanPropValue(flag); }) &&
         SetDefaultBoolean(flag);
}

bool KcProperty::SetPoint(const KcWPoint& point) {
  return SetConstant(PropertyPoint, m_value, [&] { return new KcPointPropValue(point); }) &&
         SetDefaultPoint(point);
}

bool KcProperty::SetVertices(const KcWPointArray& points) {
  return SetConstant(PropertyPointList, m_value, [&] { return new KcVerticesPropValue(&points); }) &&
         SetDefaultVertices(points);
}

bool KcProperty::SetMultiPoly(const KcWPointArrayDLP& pointSets) {
  return SetConstant(PropertyPointSets, m_value, [&] { return new KcMultiPolyPropValue(&pointSets); }) &&
         SetDefaultMultiPoly(pointSets);
}

bool KcProperty::SetDefaultNumber(double number) {
  return SetConstant(PropertyNumber, m_defaultValue, [&] { return new KcNumericPropValue(number); });
}

bool KcProperty::SetDefaultInt(int number) {
  return SetConstant(PropertyNumber, m_defaultValue, [&] { return new KcNumericPropValue(double(number)); });
}

bool KcProperty::SetDefaultBoolean(bool flag) {
  return SetConstant(PropertyBoolean, m_defaultValue, [&] { return new KcBooleanPropValue(flag); });
}

bool KcProperty::SetDefaultPoint(const KcWPoint& point) {
  return SetConstant(PropertyPoint, m_defaultValue, [&] { return new KcPointPropValue(point); });
}

bool KcProperty::SetDefaultVertices(const KcWPointArray& points) {
  return SetConstant(PropertyPointList, m_defaultValue, [&] { return new KcVerticesPropValue(&points); });
}

bool KcProperty::SetDefaultMultiPoly(const KcWPointArrayDLP& pointSets) {
  return SetConstant(PropertyPointSets, m_defaultValue, [&] { return new KcMultiPolyPropValue(&pointSets); });
}

bool KcProperty::CopyValuesFrom(const KcProperty* other) {
  // The types must match exactly. The name and path of this property are kept, and only the two
  // values are taken over.
  if (other == nullptr || other->m_type != m_type) return false;
  // Both clones exist before either slot is replaced, so running out of memory leaves this
  // property as it was, and copying from itself works. A value the other lacks is cleared here
  // too.
  std::unique_ptr<KcPropertyValue> value(CloneOrNull(other->m_value));
  std::unique_ptr<KcPropertyValue> defaultValue(CloneOrNull(other->m_defaultValue));
  if ((other->m_value != nullptr && value == nullptr) ||
      (other->m_defaultValue != nullptr && defaultValue == nullptr))
    AfxThrowMemoryException();
  ReplaceValue(m_value, value.release());
  ReplaceValue(m_defaultValue, defaultValue.release());
  return true;
}

bool KcProperty::IsConstant() const {
  // A missing value, or one without a function tree, counts as constant; the default is not
  // consulted.
  const KcFunction* function = m_value != nullptr ? m_value->GetFunction() : nullptr;
  return function == nullptr || function->IsConstant();
}

bool KcProperty::GetConstantField(KcFieldVariant* variant) const {
  // The default is a fallback: when the current value is missing or cannot be evaluated as a
  // constant, a constant default of 10 gives 10 and true.
  if (m_value != nullptr && m_value->EvaluateConstant(variant)) return true;
  return m_defaultValue != nullptr && m_defaultValue->EvaluateConstant(variant);
}

bool KcProperty::GetValueText(KcAxlContext* context, CString& text) const {
  // Unlike GetConstantField, this does not fall back to the default.
  return m_value != nullptr && m_value->GetValueText(context, text);
}

bool KcProperty::TraverseFunctions(KcWorldFunctionVisitor* visitor) {
  // The property comes first, then its value, then its default; the first false ends the walk.
  if (!visitor->VisitProperty(this)) return false;
  if (m_value != nullptr && !m_value->TraverseFunctions(visitor)) return false;
  return m_defaultValue == nullptr || m_defaultValue->TraverseFunctions(visitor);
}

void KcProperty::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kPropertyRecordVersion);
    ar << m_name;
    ar << static_cast<const KcPropertyPath*>(m_path);
    korvane::WriteArchiveWord(ar, static_cast<WORD>(m_type));
    WritePropertyValue(ar, m_value);
    WritePropertyValue(ar, m_defaultValue);
    return;
  }
  const WORD version = korvane::ReadArchiveWord(ar);
  if (version != 0x0100 && version != kPropertyRecordVersion) AfxThrowUserException();
  korvane::ReadArchiveString(ar, m_name);
  // Only records of version 0x0100 have their colour names translated; a 0x0101 record named
  // ForegroundColor keeps that name.
  if (version == 0x0100) m_name = CurrentColorName(m_name);
  // Read into a local first, so if reading throws, m_path still points to the old path and the
  // destructor deletes it once.
  KcPropertyPath* path = nullptr;
  ar >> path;
  delete m_path;
  m_path = path;
  m_type = static_cast<KePropertyType>(korvane::ReadArchiveWord(ar));
  ReadPropertyValue(ar, m_value);
  ReadPropertyValue(ar, m_defaultValue);
}

// ---------------------------------------------------------------- entries

void WritePropertyRecord(CArchive& ar, const KcProperty* property) {
  // A null property becomes the lone tag 0xFFFF, which reads back as null.
  if (property == nullptr) {
    korvane::WriteArchiveWord(ar, static_cast<WORD>(kNoProperty));
    return;
  }
  korvane::WriteArchiveWord(ar, static_cast<WORD>(kPropertyFollows));
  // Storing changes nothing; Serialize serves both directions.
  const_cast<KcProperty*>(property)->Serialize(ar);
}

KcProperty* ReadPropertyRecord(CArchive& ar) {
  const SHORT tag = static_cast<SHORT>(korvane::ReadArchiveWord(ar));
  if (tag == kNoProperty) return nullptr;
  if (tag != kPropertyFollows) AfxThrowUserException();
  // If the record turns out to be damaged, the smart pointer frees the half-read property as the
  // exception passes.
  auto property = std::make_unique<KcProperty>();
  property->Serialize(ar);
  return property.release();
}

// ------------------------------------------------------------------- list

void KcPropertyDLP::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kPropertyListVersion);
    // A list of more than 65535 properties raises here, after the version word but before any
    // entry.
    korvane::studio::WriteShortCount(ar, GetCount());
    for (POSITION position = GetHeadPosition(); position != nullptr;) WritePropertyRecord(ar, GetNext(position));
    return;
  }
  korvane::ExpectArchiveVersion(ar, kPropertyListVersion);
  // An entry tagged -1 adds no element, so a count of 3 with one such entry appends two
  // properties.
  korvane::studio::AppendReadEntries(ar, korvane::ReadArchiveWord(ar), *this, ReadPropertyRecord);
}

KcPropertyDLP* KcPropertyDLP::Clone() const { return CopyOf(*this); }

// A null list succeeds and appends nothing. On false, the clones appended before the failure
// remain in this list.
bool KcPropertyDLP::AppendClones(const KcPropertyDLP* other) { return other == nullptr || AppendCopies(*other); }
