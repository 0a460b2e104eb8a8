#include "gpk/props/point_field.h"

#include <cctype>
#include <strings.h>

#include "datapak/data_locale.h"
#include "gpk/canvas/gpk_module.h"
#include "gpk/canvas/wkb_reader.h"
#include "gpk/props/exact_number_text.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/float_field.h"
#include "gpk/props/packed_geometry.h"
#include "resources/sharedres/resource.h"
#include "platform/kernel/ascii.h"

namespace {


void SkipPointBlanks(const char*& at) {
  while (korvane::IsAsciiSpace(*at)) ++at;
}

// A coordinate right at the position, in the English data locale. The
// locale's reader would step over a separator or a ')' to a number beyond it.
bool ReadCoordinate(const char*& at, double& value) {
  if (*at == ',' || *at == ')') return false;
  return KcDataLocale::GetEnglishDataLocale()->ParseDouble(at, &at, &value);
}

}  // namespace

KcSFVec2::KcSFVec2(const KcWPoint* point) { SetValue(point); }

bool KcSFVec2::SetValue(const KcWPoint* point) {
  if (point == nullptr) return false;
  m_value.Set(point->x, point->y);
  return true;
}

bool KcSFVec2::Equals(const KcField* other) const {
  return other != nullptr && other->GetFieldType() == GetFieldType() &&
         m_value.Equals(&static_cast<const KcSFVec2*>(other)->m_value);
}

void KcSFVec2::Serialize(CArchive& ar) { m_value.Serialize(ar); }

CString KcSFVec2::GetTypeName() const { return LoadGpkString(IDS_TYPE_POINT); }

bool KcSFVec2::SetValue(const CString& text, const KcDataLocale*) {
  return StringToPoint(text, &m_value);
}

bool KcSFVec2::GetValue(CString& text) const {
  PointToString(&m_value, text);
  return true;
}

void KcSFVec2::StoreXML(KcXMLArchive& archive) const {
  KcField::StoreXML(archive);
  archive.Store("point", m_value);
}

bool KcSFVec2::GetSubFieldNames(CStringArray& names) const {
  names.Add("X");
  names.Add("Y");
  return true;
}

KcField* KcSFVec2::CreateSubField(const CString& name) const {
  if (name.CompareNoCase("X") == 0) return new KcSFFloat(m_value.x);
  if (name.CompareNoCase("Y") == 0) return new KcSFFloat(m_value.y);
  return nullptr;
}

bool KcSFVec2::GetSubFieldType(const CString& name, KeFieldType& type) const {
  if (name.CompareNoCase("X") != 0 && name.CompareNoCase("Y") != 0) return false;
  type = SFFloat;
  return true;
}

bool KcSFVec2::SetSubFieldValue(const CString& name, const KcFieldVariant& value) {
  const bool isX = name.CompareNoCase("X") == 0;
  if (!isX && name.CompareNoCase("Y") != 0) return false;
  double coordinate = 0.0;
  if (!value.GetFloat(coordinate)) return false;
  (isX ? m_value.x : m_value.y) = coordinate;
  return true;
}

bool KcSFVec2::ParsePoint(const char* position, const char** end, KcWPoint* point) {
  const char* at = position;
  SkipPointBlanks(at);
  const bool keyword = strncasecmp(at, "POINT", 5) == 0;
  if (keyword) {
    at += 5;
    SkipPointBlanks(at);
  }
  if (*at++ != '(') return false;
  SkipPointBlanks(at);
  double x = 0.0;
  if (!ReadCoordinate(at, x)) return false;
  SkipPointBlanks(at);
  if (!keyword) {
    if (*at++ != ',') return false;
    SkipPointBlanks(at);
  }
  double y = 0.0;
  if (!ReadCoordinate(at, y)) return false;
  SkipPointBlanks(at);
  if (*at++ != ')') return false;
  if (end != nullptr) *end = at;
  if (point != nullptr) point->Set(x, y);
  return true;
}

bool KcSFVec2::StringToPoint(const CString& text, KcWPoint* point) {
  const char* end = nullptr;
  KcWPoint read;
  if (!ParsePoint(text.GetString(), &end, &read)) return false;
  SkipPointBlanks(end);
  if (*end != '\0') return false;
  if (point != nullptr) *point = read;
  return true;
}

void KcSFVec2::PointToString(const KcWPoint* point, CString& text) {
  if (point == nullptr) {
    text.Empty();
    return;
  }
  text = "(" + FormatExactDouble(point->x) + "," + FormatExactDouble(point->y) + ")";
}

bool KcSFVec2::BinaryToPoint(const BYTE* bytes, UINT count, KcWPoint* point) {
  if (bytes == nullptr) return false;
  KcWPoint read;
  const bool done = KcPackedGeometry::GetKind(bytes, count) == KcPackedGeometry::OnePoint
                        ? KcPackedGeometry::ReadPoint(bytes, count, read)
                        : ReadWkbPoint(bytes, count, read);
  if (done && point != nullptr) *point = read;
  return done;
}
