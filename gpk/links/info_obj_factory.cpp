#include "gpk/links/info_obj_factory.h"

#include "gpk/canvas/gpk_module.h"
#include "resources/sharedres/resource.h"

namespace {

constexpr WORD kFactoryVersion = 0x0100;

void ReadVersion(CArchive& ar) { korvane::ReadFactoryVersion(ar, kFactoryVersion); }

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
  if (ar.IsStoring())
    ar << kFactoryVersion;
  else
    ReadVersion(ar);
  m_class.Serialize(ar);
}

void KcAddInInfoObjFactory::StoreXML(KcXMLArchive& archive) const { m_class.StoreXML(archive); }
