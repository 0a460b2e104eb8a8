#include "gpk/props/image_field.h"

#include <vector>

#include "datapak/archive_bounds.h"
#include "gpk/canvas/gpk_module.h"
#include "platform/gdi/gdi.h"
#include "resources/sharedres/resource.h"

namespace {

namespace image_field {
HENHMETAFILE Duplicate(HENHMETAFILE metafile) {
  return metafile != nullptr ? CopyEnhMetaFileA(metafile, nullptr) : nullptr;
}
}  // namespace image_field

}  // namespace

KcSFImage::KcSFImage(const KcSFImage& other) : KcSField(other), m_value(image_field::Duplicate(other.m_value)) {}

KcSFImage& KcSFImage::operator=(const KcSFImage& other) {
  if (this != &other) SetValue(image_field::Duplicate(other.m_value));
  return *this;
}

KcSFImage::~KcSFImage() {
  if (m_value != nullptr) DeleteEnhMetaFile(m_value);
}

bool KcSFImage::SetValue(HENHMETAFILE value) {
  if (value != m_value && m_value != nullptr) DeleteEnhMetaFile(m_value);
  m_value = value;
  return true;
}

bool KcSFImage::Equals(const KcField* other) const {
  return other != nullptr && other->GetFieldType() == GetFieldType() &&
         static_cast<const KcSFImage*>(other)->m_value == m_value;
}

void KcSFImage::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    std::vector<BYTE> bits;
    if (m_value != nullptr) {
      bits.resize(GetEnhMetaFileBits(m_value, 0, nullptr));
      if (bits.empty() ||
          GetEnhMetaFileBits(m_value, static_cast<UINT>(bits.size()), bits.data()) == 0)
        AfxThrowUserException();
    }
    ar << static_cast<DWORD>(bits.size());
    if (!bits.empty()) ar.Write(bits.data(), static_cast<UINT>(bits.size()));
    return;
  }
  DWORD count = 0;
  ar >> count;
  if (count == 0) {
    SetValue(static_cast<HENHMETAFILE>(nullptr));
    return;
  }
  // A cut record ends at the end of the archive before anything is made.
  korvane::RequireArchiveBytes(ar, count);
  std::vector<BYTE> bits(count);
  ar.EnsureRead(bits.data(), count);
  HENHMETAFILE metafile = SetEnhMetaFileBits(count, bits.data());
  if (metafile == nullptr) AfxThrowUserException();
  SetValue(metafile);
}

CString KcSFImage::GetTypeName() const { return LoadGpkString(IDS_TYPE_IMAGE); }

bool KcSFImage::SetValue(const CString&, const KcDataLocale*) { return false; }

bool KcSFImage::GetValue(CString&) const { return false; }

void KcSFImage::StoreXML(KcXMLArchive& archive) const {
  KcField::StoreXML(archive);
  archive.Store("W32EnhancedMetafileFormat", "to do!!!");
}
