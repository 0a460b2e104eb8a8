/*
 * Copies viewpoints and moves them, singly or in lists, to and from binary archives and out to
 * XML. A list writes its count and then passes each entry to the stream operators, which put a
 * marker before the record so that null entries survive the trip. Reading takes the same path back
 * and appends what it finds to the list.
 */
#include "axl/world/viewpoint.h"

#include <cfloat>
#include <memory>

#include "axl/functions/owned_list.h"
#include "datapak/archive_bounds.h"

namespace {

constexpr WORD kViewpointVersion = 0x0100;
constexpr WORD kViewpointListVersion = 0x0100;
constexpr WORD kNoViewpoint = 0xFFFF;

// Lets a unique_ptr give up a reference instead of deleting a counted object directly.
struct ReleaseViewpoint {
  void operator()(KcViewpoint* viewpoint) const { viewpoint->Release(); }
};

}  // namespace

KcViewpoint::KcViewpoint(const KcViewpoint& other)
    : KcXMLizer(other),
      TAxlRefCounted(other),
      m_builtIn(other.m_builtIn),
      m_name(other.m_name),
      m_description(other.m_description),
      m_x(other.m_x),
      m_y(other.m_y),
      m_elevation(other.m_elevation) {}

// The reference count is not copied, so those already holding this viewpoint keep valid
// references.
bool KcViewpoint::Copy(const KcViewpoint& other) {
  if (this == &other) return false;
  m_name = other.m_name;
  m_description = other.m_description;
  m_x = other.m_x;
  m_y = other.m_y;
  m_elevation = other.m_elevation;
  m_builtIn = other.m_builtIn;
  return true;
}

void KcViewpoint::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kViewpointVersion);
    // The location is written in inches, which is also how the plain doubles are taken when read
    // back.
    ar << m_name << m_description << static_cast<BYTE>(m_builtIn ? 1 : 0) << m_x.Inches() << m_y.Inches()
       << m_elevation;
    return;
  }
  korvane::ExpectArchiveVersion(ar, kViewpointVersion);
  korvane::ReadArchiveString(ar, m_name);
  korvane::ReadArchiveString(ar, m_description);
  BYTE builtIn = 0;
  double x = 0, y = 0;
  ar >> builtIn >> x >> y >> m_elevation;
  m_builtIn = builtIn != 0;
  m_x = x;
  m_y = y;
}

void KcViewpoint::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_name", m_name);
  archive.Store("m_description", m_description);
  archive.Store("m_builtIn", m_builtIn);
  archive.Store("x", m_x.Inches());
  archive.Store("y", m_y.Inches());
  // The XML carries the zoom factor, not the elevation: 50 is stored as 2 and 200 as 0.5.
  archive.Store("zoom", m_elevation != 0 ? 100.0 / m_elevation : DBL_MAX);
}

CArchive& operator<<(CArchive& ar, const KcViewpoint* viewpoint) {
  if (viewpoint == nullptr) {
    korvane::WriteArchiveWord(ar, kNoViewpoint);
    return ar;
  }
  korvane::WriteArchiveWord(ar, 0);
  // Serialize is not const because it also reads; when storing it changes no member.
  const_cast<KcViewpoint*>(viewpoint)->Serialize(ar);
  return ar;
}

CArchive& operator>>(CArchive& ar, KcViewpoint*& viewpoint) {
  viewpoint = nullptr;
  if (korvane::ReadArchiveWord(ar) == kNoViewpoint) return ar;
  // If the record throws part way, the half-read viewpoint is released and the caller's pointer
  // stays null.
  std::unique_ptr<KcViewpoint, ReleaseViewpoint> read(new KcViewpoint);
  read->Serialize(ar);
  viewpoint = read.release();
  return ar;
}

KcViewpoint* KcViewpointDLP::GetViewpoint(const CString& name) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcViewpoint* viewpoint = GetNext(position);
    if (viewpoint != nullptr && viewpoint->GetName().CompareNoCase(name) == 0) return viewpoint;
  }
  return nullptr;
}

KcViewpointDLP* KcViewpointDLP::Clone() const {
  std::unique_ptr<KcViewpointDLP> clone(new (std::nothrow) KcViewpointDLP);
  if (clone == nullptr) return nullptr;
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    const KcViewpoint* viewpoint = GetNext(position);
    // Null entries are dropped, so the clone can be shorter than this list.
    if (viewpoint == nullptr) continue;
    KcViewpoint* copy = new (std::nothrow) KcViewpoint(*viewpoint);
    if (copy == nullptr) return nullptr;
    clone->AddTail(copy);
    // The copy starts with one reference and the list adds its own; giving up the first leaves the
    // list as sole owner.
    copy->Release();
  }
  return clone.release();
}

void KcViewpointDLP::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kViewpointListVersion);
    // The count includes null entries, since each of them is written as a marker too.
    ar << static_cast<int32_t>(GetCount());
    for (POSITION position = GetHeadPosition(); position != nullptr;) ar << GetNext(position);
    return;
  }
  korvane::ExpectArchiveVersion(ar, kViewpointListVersion);
  int32_t count = 0;
  ar >> count;
  // Each reference takes at least its 2-byte marker, so a count of 1000 needs 2000 bytes. Widening
  // before the multiplication keeps a count near the 32-bit limit from overflowing. A zero or
  // negative count reads nothing.
  if (count > 0) korvane::RequireArchiveBytes(ar, static_cast<ULONGLONG>(count) * 2);
  for (int32_t i = 0; i < count; ++i) {
    KcViewpoint* viewpoint = nullptr;
    ar >> viewpoint;
    if (viewpoint == nullptr) continue;
    AddTail(viewpoint);
    viewpoint->Release();
  }
}

void KcViewpointDLP::StoreXML(KcXMLArchive& archive) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    const KcViewpoint* viewpoint = GetNext(position);
    if (viewpoint != nullptr) archive.Store("viewpoint", *viewpoint);
  }
}
