/*
 * Copies, creates and archives axis factories and builds axis objects from their settings. A
 * stored reference is a scale type followed by a record: operator>> reads the type, Create picks
 * the class, and that class's Serialize goes through SerializeKind, which handles the base record
 * first and the kind's version word after it. Writing and reading share these methods, so a change
 * of order must be made in both branches. A factory holds one reference to its scale and releases
 * it in the destructor and before replacing it.
 */
#include "axl/world/axis_factory.h"

#include <memory>
#include <new>

#include "axl/functions/owned_list.h"
#include "datapak/archive_bounds.h"
#include "gpk/axes/date_time_axis_obj.h"
#include "gpk/axes/numeric_axis_obj.h"
#include "gpk/canvas/format_error.h"

namespace {

constexpr WORD kBaseVersion = 0x0103;
constexpr WORD kNumericVersion = 0x0102;
constexpr WORD kOldNumericVersion = 0x0101;
constexpr WORD kDateTimeVersion = 0x0101;

const char* LocationName(KeAxisLocation location) {
  return location == CROSSOVER_AT ? "CROSSOVER_AT" : "DEFAULT_LOCATION";
}

}  // namespace

KcAxisFactory::KcAxisFactory(const KcAxisFactory& other) : KcGraphicFactory(other) { Copy(other); }

KcAxisFactory::~KcAxisFactory() {
  if (m_scale != nullptr) m_scale->Release();
}

void KcAxisFactory::Copy(const KcAxisFactory& other) {
  // Copying onto itself would release the scale and then clone it through the released pointer.
  if (this == &other) return;
  m_name = other.m_name;
  m_alignment = other.m_alignment;
  m_location = other.m_location;
  m_crossover = other.m_crossover;
  m_visible = other.m_visible;
  if (m_scale != nullptr) m_scale->Release();
  m_scale = other.m_scale != nullptr ? other.m_scale->Clone() : nullptr;
}

KcAxisFactory* KcAxisFactory::Create(int scaleType) {
  switch (scaleType) {
    case LINEAR: return new KcNumericAxisFactory;
    case DATETIME: return new KcDateTimeAxisFactory;
    default: return nullptr;
  }
}

int KcAxisFactory::SetAlignment(KeAxisAlignment alignment) {
  m_alignment = alignment;
  return alignment == X_AXIS || alignment == Y_AXIS ? 1 : 0;
}

KeAxisAlignment KcAxisFactory::Orientation() const {
  // Any other direction is the orientation byte 255, OTHER_ALIGNMENT.
  if (m_alignment == X_AXIS || m_alignment == Y_AXIS) return m_alignment;
  return OTHER_ALIGNMENT;
}

void KcAxisFactory::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kBaseVersion);
    ar << m_name << static_cast<short>(m_alignment) << static_cast<BYTE>(m_location) << m_crossover;
    if (m_scale != nullptr) {
      ar << *m_scale;
    } else {
      ar << static_cast<short>(OTHER_SCALE);
    }
    ar << static_cast<BYTE>(m_visible ? 1 : 0);
    return;
  }
  if (korvane::ReadArchiveWord(ar) != kBaseVersion) ReportUnknownFileFormat();
  korvane::ReadArchiveString(ar, m_name);
  short alignment = 0;
  BYTE location = 0;
  ar >> alignment >> location >> m_crossover;
  // Both values are checked before the casts, so no enum member takes a value outside its range.
  // The name and the crossover have already been overwritten by then.
  if (!korvane::InEnumRange(alignment, OTHER_ALIGNMENT, Z_AXIS) ||
      !korvane::InEnumRange(location, DEFAULT_LOCATION, CROSSOVER_AT))
    ReportUnknownFileFormat();
  m_alignment = static_cast<KeAxisAlignment>(alignment);
  m_location = static_cast<KeAxisLocation>(location);
  // The pointer is cleared before the read, so an exception in it leaves nothing for the
  // destructor to release a second time.
  if (m_scale != nullptr) {
    m_scale->Release();
    m_scale = nullptr;
  }
  ar >> m_scale;
  BYTE visible = 0;
  ar >> visible;
  m_visible = visible != 0;
}

// The base record comes first, then the version. alsoRead names one older version, or 0 for none.
// For the numeric kind 0x0102 ends the read, 0x0101 skips 12 more bytes and anything else is an
// unknown format.
void KcAxisFactory::SerializeKind(CArchive& ar, WORD written, WORD alsoRead, int droppedBytes) {
  KcAxisFactory::Serialize(ar);
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, written);
    return;
  }
  const WORD version = korvane::ReadArchiveWord(ar);
  if (version == written) return;
  // The second test keeps a stored version 0 from matching an alsoRead of 0.
  if (version != alsoRead || alsoRead == 0) ReportUnknownFileFormat();
  korvane::RequireArchiveBytes(ar, droppedBytes);
  // droppedBytes must not exceed these 16 bytes; the one caller that drops any passes 12.
  BYTE dropped[16];
  ar.Read(dropped, droppedBytes);
}

void KcAxisFactory::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_name", m_name);
  archive.Store("axisAlignment", CString(szGetKeAxisAlignment(m_alignment)));
  archive.Store("axisLocation", CString(LocationName(m_location)));
  archive.Store("m_crossover", m_crossover);
  archive.Store("m_scale", static_cast<const KcXMLizer*>(m_scale));
  archive.Store("m_visible", m_visible);
}

// -------------------------------------------------------------- numeric

KcNumericAxisFactory::KcNumericAxisFactory() : KcAxisFactory(new KcLinearScale) {}

KcAxisObj* KcNumericAxisFactory::CreateAxis(KcGraphicCanvas* canvas) {
  auto* axis = new KcNumericAxisObj(canvas, Orientation());
  if (GetScale() != nullptr) {
    KcAxisScale* clone = GetScale()->Clone();
    if (clone == nullptr) {
      // The axis has not been handed to anyone yet, so it is released before the exception leaves.
      axis->Release();
      AfxThrowMemoryException();
    }
    axis->SetScale(clone);
    // The axis keeps the scale, so the reference that came with the clone is given up.
    clone->Release();
  }
  axis->SetLocation(GetLocation());
  return axis;
}

void KcNumericAxisFactory::GetPropertySet(KcPropertyInfoDLP* list) {
  KcNumericAxisObj::GetPropertySet(list, GetAlignment());
}

void KcNumericAxisFactory::Serialize(CArchive& ar) { SerializeKind(ar, kNumericVersion, kOldNumericVersion, 12); }

// ------------------------------------------------------------ date-time

KcDateTimeAxisFactory::KcDateTimeAxisFactory() : KcAxisFactory(new KcDateTimeScale) {}

KcAxisObj* KcDateTimeAxisFactory::CreateAxis(KcGraphicCanvas* canvas) {
  // The nothrow form turns a failed allocation into null, where the numeric kind lets an exception
  // out.
  auto* axis = new (std::nothrow) KcDateTimeAxisObj(canvas, Orientation());
  if (axis == nullptr) return nullptr;
  if (GetScale() != nullptr) axis->SetScale(GetScale());
  axis->SetLocation(GetLocation());
  return axis;
}

void KcDateTimeAxisFactory::GetPropertySet(KcPropertyInfoDLP* list) {
  KcDateTimeAxisObj::GetPropertySet(list, GetAlignment());
}

void KcDateTimeAxisFactory::Serialize(CArchive& ar) { SerializeKind(ar, kDateTimeVersion, 0, 0); }

// ------------------------------------------------------------ references

CArchive& operator<<(CArchive& ar, const KcAxisFactory* factory) {
  // Thrown before the first byte is written, so the archive holds no half reference.
  if (factory == nullptr) AfxThrowUserException();
  ar << static_cast<short>(factory->GetScaleType());
  const_cast<KcAxisFactory*>(factory)->Serialize(ar);
  return ar;
}

CArchive& operator>>(CArchive& ar, KcAxisFactory*& factory) {
  factory = nullptr;
  short type = 0;
  ar >> type;
  // The guard releases a partly read factory when Serialize throws; factory stays null until the
  // whole record has been read.
  std::unique_ptr<KcAxisFactory, void (*)(KcAxisFactory*)> read(KcAxisFactory::Create(type),
                                                                [](KcAxisFactory* f) {
                                                                  if (f != nullptr) f->Release();
                                                                });
  if (read == nullptr) ReportUnknownFileFormat();
  read->Serialize(ar);
  factory = read.release();
  return ar;
}
