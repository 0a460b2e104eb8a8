#include "gpk/props/point_list_field.h"

#include <memory>
#include <new>

#include "datapak/archive_bounds.h"
#include "datapak/data_locale.h"
#include "gpk/canvas/gpk_module.h"
#include "gpk/objects/multi_poly_converter.h"
#include "gpk/props/exact_number_text.h"
#include "gpk/props/owned_lists.h"
#include "gpk/props/point_set_field.h"
#include "platform/afx/exceptions.h"
#include "resources/sharedres/resource.h"

namespace {

// A point's record: its version word and two doubles.
constexpr ULONGLONG kPointRecordSize = 2 + 8 + 8;

bool IsPointListBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

const char* SkipListBlanks(const char* at) {
  while (IsPointListBlank(*at)) ++at;
  return at;
}

// The points of the pair form "(x,y),(x,y)" or "(x,y,x,y)", appended to the
// list; false when the text is not in that form.
bool ReadPairs(const char* text, KcWPointDLP& points) {
  const KcDataLocale& english = *KcDataLocale::GetEnglishDataLocale();
  const char* at = SkipListBlanks(text);
  if (*at != '(') return false;
  ++at;
  for (;;) {
    double x = 0.0;
    double y = 0.0;
    if (!english.ParseDouble(at, &at, &x)) return false;
    at = SkipListBlanks(at);
    if (*at != ',') return false;
    if (!english.ParseDouble(at + 1, &at, &y)) return false;
    points.AddTail(new KcWPoint(x, y));
    at = SkipListBlanks(at);
    const bool closed = *at == ')';
    if (closed) at = SkipListBlanks(at + 1);
    if (*at == '\0') return closed;
    if (*at != ',') return false;
    at = SkipListBlanks(at + 1);
    if (closed) {
      if (*at != '(') return false;
      ++at;
    }
  }
}

// The points of the first part of a well-known text, appended to the list.
bool ReadFirstPart(const CString& text, KcWPointDLP& points) {
  KcWPointArrayDLP* parts = nullptr;
  if (!KcMultiPolyConverter::StringToMultiPoly(text, parts, nullptr)) return false;
  const KcOwnedPointArrayDLP owned(parts);
  const KcWPointArray* first = parts->GetHead();
  for (INT_PTR index = 0; first != nullptr && index < first->GetCount(); ++index)
    points.AddTail(new KcWPoint(first->GetAt(index)));
  return first != nullptr;
}

void WritePoint(const KcWPoint& point, CString& text) {
  text += '(';
  text += FormatExactDouble(point.x);
  text += ',';
  text += FormatExactDouble(point.y);
  text += ')';
}

}  // namespace

KcMFVec2::KcMFVec2(KcWPointArray* points)
    : m_value(points != nullptr ? points : new KcWPointArray) {}

KcMFVec2::KcMFVec2(const KcWPointArray& points) : m_value(new KcWPointArray(&points)) {}

KcMFVec2::KcMFVec2(const KcMFVec2& other)
    : KcMField(other), m_value(new KcWPointArray(other.m_value)) {}

KcMFVec2& KcMFVec2::operator=(const KcMFVec2& other) {
  if (this != &other) SetValue(*other.m_value);
  return *this;
}

KcMFVec2::~KcMFVec2() { delete m_value; }

bool KcMFVec2::SetValue(KcWPointArray* points) {
  if (points == nullptr) return false;
  if (points != m_value) {
    delete m_value;
    m_value = points;
  }
  return true;
}

bool KcMFVec2::SetValue(const KcWPointArray& points) {
  if (&points == m_value) return true;
  if (!m_value->Copy(&points)) AfxThrowMemoryException();
  return true;
}

bool KcMFVec2::Equals(const KcField* other) const {
  return other != nullptr && other->GetFieldType() == GetFieldType() &&
         m_value->Equals(static_cast<const KcMFVec2*>(other)->m_value);
}

KcField* KcMFVec2::Clone() const { return new KcMFVec2(*this); }

void KcMFVec2::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(m_value->GetCount());
    SerializeElements(ar, m_value->GetData(), m_value->GetCount());
    return;
  }
  int32_t count = 0;
  ar >> count;
  if (count < 0) AfxThrowArchiveException(CArchiveException::genericException);
  korvane::RequireArchiveBytes(ar, static_cast<ULONGLONG>(count) * kPointRecordSize);
  // Read aside, so that a damaged record leaves the points as they were.
  auto read = std::make_unique<KcWPointArray>(static_cast<unsigned>(count));
  SerializeElements(ar, read->GetData(), count);
  SetValue(read.release());
}

void KcMFVec2::StoreXML(KcXMLArchive& archive) const {
  KcMField::StoreXML(archive);
  archive.Store("points", *m_value);
}

CString KcMFVec2::GetTypeName() const { return LoadGpkString(IDS_TYPE_POINT_SET); }

bool KcMFVec2::SetValue(const CString& text, const KcDataLocale*) {
  return StringToPoints(text, *m_value);
}

bool KcMFVec2::GetValue(CString& text) const { return PointsToString(m_value, text); }

int KcMFVec2::GetCount() const { return static_cast<int>(m_value->GetCount()); }

bool KcMFVec2::StringToPoints(const CString& text, KcWPointArray& points) {
  KcWPointDLP* read = nullptr;
  if (!StringToPoints(text, read)) return false;
  const bool copied = points.Copy(read);
  read->DeleteAll();
  delete read;
  return copied;
}

bool KcMFVec2::StringToPoints(const CString& text, KcWPointDLP*& points) {
  points = nullptr;
  auto read = std::make_unique<KcWPointDLP>();
  const char* start = text.GetString();
  bool ok = false;
  try {
    ok = KcMultiPolyConverter::StartsWithSetKeyword(start) ? ReadFirstPart(text, *read)
                                                           : ReadPairs(start, *read);
  } catch (CMemoryException* e) {
    e->Delete();
  } catch (const std::bad_alloc&) {
  }
  if (!ok) {
    read->DeleteAll();
    return false;
  }
  points = read.release();
  return true;
}

bool KcMFVec2::PointsToString(const KcWPointArray* points, CString& text) {
  CString written;
  for (INT_PTR index = 0; points != nullptr && index < points->GetCount(); ++index) {
    if (index > 0) written += ',';
    WritePoint(points->GetAt(index), written);
  }
  text = written;
  return true;
}

bool KcMFVec2::PointsToString(const KcWPointDLP* points, CString& text) {
  CString written;
  if (points != nullptr) {
    KcWPointDLPiter walk(points);
    for (const KcWPoint* point = walk(); point != nullptr; point = walk()) {
      if (!written.IsEmpty()) written += ',';
      WritePoint(*point, written);
    }
  }
  text = written;
  return true;
}

bool KcMFVec2::BinaryToPoints(const BYTE* data, UINT length, KcWPointArray& points) {
  KcWPointArrayDLP parts;
  const bool read = KcMFMultiPoly::BinaryToMultiPoly(data, length, parts, 1) && !parts.IsEmpty();
  const bool copied = read && points.Copy(parts.GetHead());
  parts.DeleteAll();
  return copied;
}
