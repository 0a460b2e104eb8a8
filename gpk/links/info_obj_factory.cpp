/*
 * Saves, loads and runs the factories that make info objects. Writing puts a type number ahead of
 * the factory's own record; reading uses that number to pick the class through CreateFactory, and
 * the record reader fills in the rest. Each Serialize handles both directions, so the two branches
 * must keep the same field order.
 */
#include "gpk/links/info_obj_factory.h"

#include "gpk/canvas/gpk_module.h"
#include "gpk/props/typed_record.h"
#include "resources/sharedres/resource.h"

namespace {

constexpr WORD kFactoryVersion = 0x0100;

void ReadVersion(CArchive& ar) { korvane::ReadFactoryVersion(ar, kFactoryVersion); }

}  // namespace

ULONG KcInfoObjFactory::Release() {
  const ULONG count = --m_refCount;
  // OnFinalRelease deletes the factory by default, so no member may be used after this call.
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
  korvane::WriteTypedRecord(ar, factory,
                            factory != nullptr ? static_cast<short>(factory->GetFactoryType()) : 0);
  return ar;
}

CArchive& operator>>(CArchive& ar, KcInfoObjFactory*& factory) {
  // Cleared first, so the caller holds null and not an old pointer if the read throws.
  factory = nullptr;
  // The friend takes the protected creator's address for the reader.
  KcInfoObjFactory* (*make)(int) = &KcInfoObjFactory::CreateFactory;
  factory = korvane::ReadTypedRecord<KcInfoObjFactory>(ar, make);
  return ar;
}

// ---------------------------------------------------------------- built-in

KcInfoObj* KcBuiltInInfoObjFactory::CreateInfoObj(KcGraphicCanvas* canvas) {
  // Serialize accepts whatever number the record holds, so the type is tested here and again in
  // GetPropertySet and GetDefaultName. A record with type 7 loads, but yields null, false and the
  // name "Info".
  if (m_type != PieSliceInfo) return nullptr;
  return new KcPieSliceInfoObj(canvas);
}

void KcBuiltInInfoObjFactory::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The type goes out as a LONG, the same width that the loading branch reads back.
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
  // The version comes before the class data in both directions; only then does m_class read or
  // write its own fields.
  if (ar.IsStoring())
    ar << kFactoryVersion;
  else
    ReadVersion(ar);
  m_class.Serialize(ar);
}

void KcAddInInfoObjFactory::StoreXML(KcXMLArchive& archive) const { m_class.StoreXML(archive); }
