#include "platform/afx/ole/data_source.h"

#include <cstring>
#include <mutex>

#include "platform/afx/exceptions.h"
#include "platform/kernel/memory.h"

IMPLEMENT_DYNAMIC(COleDataSource, CCmdTarget)

namespace {

COleDataSource* g_clipboardOwner = nullptr;
std::mutex g_ownerMutex;

FORMATETC FormatOf(CLIPFORMAT cfFormat, LPFORMATETC given, DWORD tymed) {
  if (given != nullptr) {
    FORMATETC format = *given;
    format.cfFormat = cfFormat;
    return format;
  }
  return FORMATETC{cfFormat, nullptr, DVASPECT_CONTENT, -1, tymed};
}

}  // namespace

// The IDataObject of a data source; its references are the source's.
class DataSourceObject final : public IDataObject {
 public:
  explicit DataSourceObject(COleDataSource* owner) : m_owner(owner) {}

  HRESULT QueryInterface(REFIID riid, void** ppv) override { return m_owner->ExternalQueryInterface(&riid, ppv); }
  ULONG AddRef() override { return m_owner->ExternalAddRef(); }
  ULONG Release() override { return m_owner->ExternalRelease(); }

  HRESULT GetData(FORMATETC* wanted, STGMEDIUM* medium) override {
    if (wanted == nullptr || medium == nullptr) return E_INVALIDARG;
    std::memset(medium, 0, sizeof *medium);
    const COleDataSource::Entry* entry = m_owner->Find(*wanted);
    if (entry == nullptr) return DV_E_FORMATETC;
    if (entry->medium.tymed != TYMED_NULL) return korvane::ole::CopyStgMedium(entry->medium, *medium);
    FORMATETC format = entry->format;
    format.tymed &= wanted->tymed;
    return m_owner->OnRenderData(&format, medium) ? S_OK : DV_E_FORMATETC;
  }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC* wanted) override {
    if (wanted == nullptr) return E_INVALIDARG;
    return m_owner->Find(*wanted) != nullptr ? S_OK : DV_E_FORMATETC;
  }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    if (out != nullptr) out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
  }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** ppenum) override {
    if (ppenum == nullptr) return E_POINTER;
    *ppenum = nullptr;
    if (direction != DATADIR_GET) return E_NOTIMPL;
    std::vector<FORMATETC> formats;
    for (const COleDataSource::Entry& entry : m_owner->m_entries) formats.push_back(entry.format);
    *ppenum = korvane::ole::NewFormatEnumerator(formats.data(), formats.size());
    return S_OK;
  }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  COleDataSource* m_owner;
};

COleDataSource::COleDataSource() : m_pDataObject(new DataSourceObject(this)) {}

COleDataSource::~COleDataSource() {
  {
    std::lock_guard<std::mutex> lock(g_ownerMutex);
    if (g_clipboardOwner == this) g_clipboardOwner = nullptr;
  }
  Empty();
  delete static_cast<DataSourceObject*>(m_pDataObject);
}

LPUNKNOWN COleDataSource::GetInterfaceHook(const void* iid) {
  const IID& riid = *static_cast<const IID*>(iid);
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDataObject)) return m_pDataObject;
  return nullptr;
}

LPDATAOBJECT COleDataSource::GetIDataObject(BOOL bAddRef) {
  if (bAddRef) ExternalAddRef();
  return m_pDataObject;
}

const COleDataSource::Entry* COleDataSource::Find(const FORMATETC& wanted) const {
  for (const Entry& entry : m_entries) {
    if (entry.format.cfFormat == wanted.cfFormat && (entry.format.tymed & wanted.tymed) != 0 &&
        (entry.format.dwAspect & wanted.dwAspect) != 0)
      return &entry;
  }
  return nullptr;
}

void COleDataSource::Add(const FORMATETC& format, const STGMEDIUM& medium) {
  // A format cached again replaces what it held.
  for (Entry& entry : m_entries) {
    if (entry.format.cfFormat == format.cfFormat && entry.format.tymed == format.tymed) {
      ReleaseStgMedium(&entry.medium);
      entry = Entry{format, medium};
      return;
    }
  }
  m_entries.push_back(Entry{format, medium});
}

void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc) {
  STGMEDIUM medium{};
  medium.tymed = TYMED_HGLOBAL;
  medium.hGlobal = hGlobal;
  FORMATETC format = FormatOf(cfFormat, lpFormatEtc, TYMED_HGLOBAL);
  format.tymed = TYMED_HGLOBAL;
  Add(format, medium);
}

void COleDataSource::CacheData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc) {
  if (lpStgMedium == nullptr) AfxThrowNotSupportedException();
  FORMATETC format = FormatOf(cfFormat, lpFormatEtc, lpStgMedium->tymed);
  format.tymed = lpStgMedium->tymed;
  Add(format, *lpStgMedium);
}

void COleDataSource::DelayRenderData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
  STGMEDIUM none{};
  none.tymed = TYMED_NULL;
  Add(FormatOf(cfFormat, lpFormatEtc, TYMED_HGLOBAL), none);
}

void COleDataSource::Empty() {
  for (Entry& entry : m_entries) ReleaseStgMedium(&entry.medium);
  m_entries.clear();
}

BOOL COleDataSource::OnRenderData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium) {
  if ((lpFormatEtc->tymed & TYMED_HGLOBAL) == 0) return FALSE;
  HGLOBAL block = nullptr;
  if (!OnRenderGlobalData(lpFormatEtc, &block) || block == nullptr) return FALSE;
  lpStgMedium->tymed = TYMED_HGLOBAL;
  lpStgMedium->hGlobal = block;
  lpStgMedium->pUnkForRelease = nullptr;
  return TRUE;
}

BOOL COleDataSource::OnRenderGlobalData(LPFORMATETC, HGLOBAL*) { return FALSE; }

void COleDataSource::SetClipboard() {
  const HRESULT hr = OleSetClipboard(m_pDataObject);
  {
    std::lock_guard<std::mutex> lock(g_ownerMutex);
    g_clipboardOwner = SUCCEEDED(hr) ? this : nullptr;
  }
  // The clipboard holds its own reference now; the creator's goes.
  InternalRelease();
}

void COleDataSource::FlushClipboard() { OleFlushClipboard(); }

COleDataSource* COleDataSource::GetClipboardOwner() {
  std::lock_guard<std::mutex> lock(g_ownerMutex);
  return g_clipboardOwner;
}

void COleDataObject::Attach(LPDATAOBJECT lpDataObject, BOOL bAutoRelease) {
  Release();
  m_lpDataObject = lpDataObject;
  m_bAutoRelease = bAutoRelease;
}

LPDATAOBJECT COleDataObject::Detach() {
  if (m_lpEnumerator != nullptr) {
    m_lpEnumerator->Release();
    m_lpEnumerator = nullptr;
  }
  LPDATAOBJECT object = m_lpDataObject;
  m_lpDataObject = nullptr;
  return object;
}

void COleDataObject::Release() {
  LPDATAOBJECT object = Detach();
  if (object != nullptr && m_bAutoRelease) object->Release();
}

BOOL COleDataObject::AttachClipboard() {
  LPDATAOBJECT object = nullptr;
  if (FAILED(OleGetClipboard(&object))) return FALSE;
  Attach(object, TRUE);
  return TRUE;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
  if (m_lpDataObject == nullptr) return FALSE;
  FORMATETC format = FormatOf(cfFormat, lpFormatEtc, TYMED_HGLOBAL | TYMED_GDI | TYMED_ENHMF);
  return m_lpDataObject->QueryGetData(&format) == S_OK ? TRUE : FALSE;
}

BOOL COleDataObject::GetData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc) {
  if (m_lpDataObject == nullptr || lpStgMedium == nullptr) return FALSE;
  FORMATETC format = FormatOf(cfFormat, lpFormatEtc, TYMED_HGLOBAL | TYMED_GDI | TYMED_ENHMF);
  return SUCCEEDED(m_lpDataObject->GetData(&format, lpStgMedium)) ? TRUE : FALSE;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
  if (m_lpDataObject == nullptr) return nullptr;
  FORMATETC format = FormatOf(cfFormat, lpFormatEtc, TYMED_HGLOBAL);
  format.tymed = TYMED_HGLOBAL;
  STGMEDIUM medium{};
  if (FAILED(m_lpDataObject->GetData(&format, &medium))) return nullptr;
  if (medium.tymed != TYMED_HGLOBAL) {
    ReleaseStgMedium(&medium);
    return nullptr;
  }
  if (medium.pUnkForRelease == nullptr) return medium.hGlobal;
  STGMEDIUM owned{};
  korvane::ole::CopyStgMedium(medium, owned);
  ReleaseStgMedium(&medium);
  return owned.hGlobal;
}

void COleDataObject::BeginEnumFormats() {
  if (m_lpEnumerator != nullptr) {
    m_lpEnumerator->Release();
    m_lpEnumerator = nullptr;
  }
  if (m_lpDataObject != nullptr) m_lpDataObject->EnumFormatEtc(DATADIR_GET, &m_lpEnumerator);
}

BOOL COleDataObject::GetNextFormat(LPFORMATETC lpFormatEtc) {
  if (m_lpEnumerator == nullptr || lpFormatEtc == nullptr) return FALSE;
  return m_lpEnumerator->Next(1, lpFormatEtc, nullptr) == S_OK ? TRUE : FALSE;
}
