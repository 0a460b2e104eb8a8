#include "gpk/objects/stock_data.h"

#include <memory>

#include "datapak/archive_bounds.h"
#include "gpk/objects/stock_image.h"
#include "gpk/props/file_format_exception.h"

namespace {

constexpr WORD kRecordVersion = 0x0100;
constexpr short kNoDatum = -1;

void CheckVersion(CArchive& ar) {
  WORD version = 0;
  ar >> version;
  if (version != kRecordVersion) AfxThrowUserException();
}

// Releases a datum that is still being read when reading fails.
struct ReleaseDatum {
  void operator()(KcStockData* data) const { data->Release(); }
};
using HeldDatum = std::unique_ptr<KcStockData, ReleaseDatum>;

}  // namespace

void KcStockData::StoreXML(KcXMLArchive& archive) const { archive.Store("m_name", m_name); }

bool KcStockData::SetName(const CString& name) {
  m_name = name;
  return true;
}

void KcStockData::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kRecordVersion << m_name;
    return;
  }
  CheckVersion(ar);
  korvane::ReadArchiveString(ar, m_name);
}

ULONG KcStockData::AddRef() {
  return static_cast<ULONG>(m_refCount.fetch_add(1, std::memory_order_relaxed) + 1);
}

ULONG KcStockData::Release() {
  const LONG count = m_refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (count == 0) {
    OnFinalRelease();
    delete this;
  }
  return static_cast<ULONG>(count);
}

bool KcStockData::Copy(const KcStockData& other) {
  m_name = other.m_name;
  return true;
}

KcStockData* KcStockData::CreateObject(KeType type) {
  return type == image ? new KcStockImage : nullptr;
}

CArchive& operator<<(CArchive& ar, const KcStockData* data) {
  if (data == nullptr) return ar << kNoDatum;
  ar << static_cast<short>(data->GetType());
  const_cast<KcStockData*>(data)->Serialize(ar);
  return ar;
}

CArchive& operator>>(CArchive& ar, KcStockData*& data) {
  data = nullptr;
  short type = 0;
  ar >> type;
  if (type == kNoDatum) return ar;
  HeldDatum read(KcStockData::CreateObject(static_cast<KcStockData::KeType>(type)));
  if (read == nullptr) KcFileFormatException::Throw(KcFileFormatException::unknownFormat);
  read->Serialize(ar);
  // An image whose record holds no picture is read as no datum.
  if (read->GetType() == KcStockData::image &&
      static_cast<const KcStockImage*>(read.get())->GetImage() == nullptr)
    return ar;
  data = read.release();
  return ar;
}

KcStockData* KcStockDataDLP::GetStockData(const CString& name) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcStockData* data = GetNext(position);
    if (data->GetName().CompareNoCase(name) == 0) return data;
  }
  return nullptr;
}

void KcStockDataDLP::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kRecordVersion << static_cast<DWORD>(GetCount());
    for (POSITION position = GetHeadPosition(); position != nullptr;) ar << GetNext(position);
    return;
  }
  CheckVersion(ar);
  DWORD count = 0;
  ar >> count;
  for (DWORD i = 0; i < count; ++i) {
    KcStockData* data = nullptr;
    ar >> data;
    if (data == nullptr) continue;
    AddTail(data);
    data->Release();
  }
}

void KcStockDataDLP::StoreXML(KcXMLArchive& archive) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;)
    archive.Store("stockData", GetNext(position));
}

namespace {

KcStockDataDLP* CloneStockDataList(const KcStockDataDLP& list, bool sharing) {
  auto clone = std::make_unique<KcStockDataDLP>();
  for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
    const KcStockData* datum = list.GetNext(position);
    KcStockData* copy = sharing ? datum->CloneSharing() : datum->Clone();
    if (copy == nullptr) AfxThrowMemoryException();
    clone->AddTail(copy);
    copy->Release();
  }
  return clone.release();
}

}  // namespace

KcStockDataDLP* KcStockDataDLP::Clone() const { return CloneStockDataList(*this, false); }

KcStockDataDLP* KcStockDataDLP::CloneSharing() const { return CloneStockDataList(*this, true); }
