/*
 * Saves and loads locator factories as typed records and answers questions about the built-in
 * locator types from one table. Writing passes the factory's type number along with the record;
 * reading hands that number to CreateFactory for an empty factory, whose Serialize takes in the
 * fields. The operators for drawing-locator factories go through the base ones and then check the
 * kind they got. Default names, type strings and property lists are looked up by the stored type,
 * while making a locator passes that type on to KcLocator.
 */
#include "gpk/axes/locator_factory.h"

#include "gpk/axes/cluster_locator.h"
#include "gpk/axes/geometric_locators.h"
#include "gpk/axes/inheritance_locator.h"
#include "gpk/axes/org_locator.h"
#include "gpk/canvas/format_error.h"
#include "gpk/canvas/gpk_module.h"
#include "gpk/props/typed_record.h"
#include "gpk/links/pie_slice_locator.h"
#include "gpk/links/table_locator.h"
#include "resources/sharedres/resource.h"

namespace {

constexpr WORD kFactoryVersion = 0x0100;

struct BuiltInType {
  KeLocatorType type;
  const char* typeString;
  UINT defaultName;  // 0: none
  void (*propertySet)(KcPropertyInfoDLP*);
};

// A null propertySet or a zero name marks what a type does not offer; the Cartesian axis has
// neither. A type without a row here cannot be loaded, because Serialize accepts a number only if
// FindType finds it.
const BuiltInType kBuiltInTypes[] = {
    {CARTESIAN_AXIS_LOCATOR, "CartesianAxisLocator", 0, nullptr},
    {CLUSTER_LOCATOR, "ClusterLocator", IDS_LOCATOR_NAME_CLUSTER, &KcClusterLocator::GetPropertySet},
    {ORG_LOCATOR, "OrgLocator", IDS_LOCATOR_NAME_ORG, &KcOrgLocator::GetPropertySet},
    {INHERITANCE_LOCATOR, "InheritanceLocator", IDS_LOCATOR_NAME_INHERITANCE,
     &KcInheritanceLocator::GetPropertySet},
    {PIE_SLICE_LOCATOR, "PieSliceLocator", IDS_LOCATOR_NAME_PIE_SLICE, &KcPieSliceLocator::GetPropertySet},
    {TABLE_LOCATOR, "TableLocator", IDS_LOCATOR_NAME_TABLE, &KcTableLocator::GetPropertySet},
    {MATRIX_LOCATOR, "MatrixLocator", IDS_LOCATOR_NAME_MATRIX, &KcMatrixLocator::GetPropertySet},
    {HORIZON_LOCATOR, "HorizonLocator", IDS_LOCATOR_NAME_HORIZON, &KcHorizonLocator::GetPropertySet},
    {SPIRAL_LOCATOR, "SpiralLocator", IDS_LOCATOR_NAME_SPIRAL, &KcSpiralLocator::GetPropertySet},
};

// Takes a plain LONG so that a number read from an archive can be looked up before it is turned
// into the enumeration.
const BuiltInType* FindType(LONG type) {
  for (const BuiltInType& entry : kBuiltInTypes)
    if (static_cast<LONG>(entry.type) == type) return &entry;
  return nullptr;
}

}  // namespace

// ------------------------------------------------------------------- the base

ULONG KcLocatorFactory::Release() {
  // The count is kept in a local because OnFinalRelease deletes the object, after which m_refCount
  // may not be read.
  const ULONG count = --m_refCount;
  if (count == 0) OnFinalRelease();
  return count;
}

KcLocatorFactory* KcLocatorFactory::CreateFactory(int type) {
  switch (type) {
    case BuiltIn: return new KcBuiltInDLFactory;
    case AddIn: return new KcAddInDLFactory;
    default: return nullptr;
  }
}

CArchive& operator<<(CArchive& ar, KcLocatorFactory* factory) {
  korvane::WriteTypedRecord(ar, factory,
                            factory != nullptr ? static_cast<short>(factory->GetFactoryType()) : 0);
  return ar;
}

CArchive& operator>>(CArchive& ar, KcLocatorFactory*& factory) {
  // If the read raises an exception, the caller is left with null and not with an old pointer.
  factory = nullptr;
  factory = korvane::ReadTypedRecord<KcLocatorFactory>(ar, &KcLocatorFactory::CreateFactory);
  return ar;
}

CArchive& operator<<(CArchive& ar, KcDrawingLocatorFactory* factory) {
  // The cast picks the base overload; without it this operator would call itself without end.
  return ar << static_cast<KcLocatorFactory*>(factory);
}

CArchive& operator>>(CArchive& ar, KcDrawingLocatorFactory*& factory) {
  KcLocatorFactory* read = nullptr;
  ar >> read;
  factory = dynamic_cast<KcDrawingLocatorFactory*>(read);
  if (read != nullptr && factory == nullptr) {
    // Nobody else holds the creation reference of the factory just read, so it is given up before
    // the exception leaves.
    read->Release();
    AfxThrowUserException();
  }
  return ar;
}

// ------------------------------------------------------------------- built-in

KcLocator* KcBuiltInDLFactory::CreateLocator(KcGraphicCanvas* canvas) {
  return KcLocator::CreateDrawingLocator(m_type, canvas);
}

void KcBuiltInDLFactory::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kFactoryVersion << static_cast<LONG>(m_type);
    return;
  }
  korvane::ReadFactoryVersion(ar, kFactoryVersion);
  LONG type = 0;
  ar >> type;
  // Only a built-in type is a locator type; any other number is a damaged
  // record (and no value of the enumeration).
  const BuiltInType* entry = FindType(type);
  if (entry == nullptr) ReportUnknownFileFormat();
  m_type = entry->type;
}

bool KcBuiltInDLFactory::GetPropertySet(KcPropertyInfoDLP* list) {
  const BuiltInType* entry = FindType(m_type);
  // A type without properties leaves the list untouched.
  if (entry == nullptr || entry->propertySet == nullptr) return false;
  entry->propertySet(list);
  return true;
}

CString KcBuiltInDLFactory::GetDefaultName() const {
  const BuiltInType* entry = FindType(m_type);
  return entry != nullptr && entry->defaultName != 0 ? LoadGpkString(entry->defaultName) : CString();
}

const char* KcBuiltInDLFactory::szGetLocatorType() const {
  const BuiltInType* entry = FindType(m_type);
  return entry != nullptr ? entry->typeString : "!!! error !!! invalid KeLocatorType value";
}

void KcBuiltInDLFactory::StoreXML(KcXMLArchive& archive) const {
  archive.Store("locatorType", CString(szGetLocatorType()));
}

// --------------------------------------------------------------------- add-in

void KcAddInDLFactory::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << kFactoryVersion;
  else
    korvane::ReadFactoryVersion(ar, kFactoryVersion);
  m_class.Serialize(ar);
}
