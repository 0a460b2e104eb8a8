#include "gpk/links/info_obj_factory.h"

#include "datapak/archive_bounds.h"
#include "gpk/canvas/gpk_module.h"
#include "platform/ole/com.h"
#include "resources/sharedres/resource.h"

namespace {

constexpr WORD kFactoryVersion = 0x0100;

void ReadVersion(CArchive& ar) {
  WORD version = 0;
  ar >> version;
  if (version != kFactoryVersion) AfxThrowUserException();
}

}  // namespace

ULONG KcInfoObjFactory::Release() {
  const ULONG count = --m_refCount;
  if (count == 0) OnFinalRelease();
  return count;
}

KcInfoObjFactory* KcInfoObjFactory::CreateFactory(int type) {
  switch (type) {
    case BuiltIn: return new KcBuiltInInfoObjFactory;
    case AddIn: return new KcAddInInfoObjFactory;
    default: return nullptr;
  }
}

CArchive& operator<<(CArchive& ar, KcInfoObjFactory* factory) {
  const short type = factory != nullptr ? static_cast<short>(factory->GetFactoryType()) : -1;
  ar << type;
  if (factory != nullptr) factory->Serialize(ar);
  return ar;
}

CArchive& operator>>(CArchive& ar, KcInfoObjFactory*& factory) {
  factory = nullptr;
  short type = 0;
  ar >> type;
  if (type == -1) return ar;
  KcInfoObjFactory* made = KcInfoObjFactory::CreateFactory(type);
  if (made == nullptr) AfxThrowUserException();
  try {
    made->Serialize(ar);
  } catch (...) {
    made->Release();
    throw;
  }
  factory = made;
  return ar;
}

// ---------------------------------------------------------------- built-in

KcInfoObj* KcBuiltInInfoObjFactory::CreateInfoObj(KcGraphicCanvas* canvas) {
  if (m_type != PieSliceInfo) return nullptr;
  return new KcPieSliceInfoObj(canvas);
}

void KcBuiltInInfoObjFactory::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kFactoryVersion << static_cast<LONG>(m_type);
    return;
  }
  ReadVersion(ar);
  LONG type = 0;
  ar >> type;
  m_type = static_cast<KeInfoObjType>(type);
}

bool KcBuiltInInfoObjFactory::GetPropertySet(KcPropertyInfoDLP* list) {
  if (m_type != PieSliceInfo) return false;
  KcPieSliceInfoObj::GetPropertySet(list);
  return true;
}

CString KcBuiltInInfoObjFactory::GetDefaultName() const {
  return m_type == PieSliceInfo ? LoadGpkString(IDS_PIE_SLICE_INFO_NAME) : CString("Info");
}

void KcBuiltInInfoObjFactory::StoreXML(KcXMLArchive& archive) const {
  archive.Store("InfoObjType", m_type == PieSliceInfo
                                   ? CString("PieSliceInfoObj")
                                   : CString("!!! error !!! invalid KeInfoObjType value"));
}

// ------------------------------------------------------------------ add-in

void KcAddInInfoObjFactory::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kFactoryVersion << m_className << static_cast<BYTE>(m_classId ? 1 : 0);
    if (m_classId) ar.Write(&*m_classId, sizeof(GUID));
    return;
  }
  ReadVersion(ar);
  korvane::ReadArchiveString(ar, m_className);
  BYTE present = 0;
  ar >> present;
  m_classId.reset();
  if (present == 0) return;
  GUID classId{};
  ar.EnsureRead(&classId, sizeof(GUID));
  m_classId = classId;
}

void KcAddInInfoObjFactory::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_className", m_className);
  if (!m_classId) return;
  OLECHAR wide[39] = {};
  const int written = StringFromGUID2(*m_classId, wide, 39);
  CString text;
  for (int i = 0; i + 1 < written; ++i) text += static_cast<char>(wide[i]);
  archive.Store("CLSID", text);
}
