#include "axl/functions/function.h"

#include <memory>

#include "axl/functions/blob_functions.h"
#include "axl/functions/boolean_functions.h"
#include "axl/functions/number_functions.h"
#include "axl/functions/point_functions.h"
#include "axl/functions/point_set_functions.h"
#include "axl/functions/string_functions.h"
#include "axl/functions/string_list_functions.h"
#include "axl/functions/vertex_functions.h"
#include "gpk/props/file_format_exception.h"

namespace korvane {

WORD ReadArchiveWord(CArchive& ar) {
  WORD value = 0;
  ar >> value;
  return value;
}

void ExpectArchiveVersion(CArchive& ar, WORD accepted) {
  if (ReadArchiveWord(ar) != accepted) AfxThrowUserException();
}

}  // namespace korvane

namespace {

thread_local int t_treeDepth = 0;

}  // namespace

KcTreeDepthGuard::KcTreeDepthGuard() {
  if (t_treeDepth >= KcFunction::kMaxTreeDepth) AfxThrowUserException();
  ++t_treeDepth;
}

KcTreeDepthGuard::~KcTreeDepthGuard() { --t_treeDepth; }

KcElevException* KcElevException::Instance() {
  static KcElevException instance;
  return &instance;
}

void KcFunction::StoreXML(KcXMLArchive&) const {}

bool KcFunction::GetLookupIdentifier(CString*) const { return false; }

bool KcFunction::SetLookupIdentifier(const CString&) { return false; }

CString KcFunction::szGetType() const { return CString(); }

CString KcFunction::szGetFunctionName() const {
  return szGetKeDataType(GetDataType()) + szGetType();
}

CString KcFunction::szGetKeDataType(int dataType) {
  switch (dataType) {
    case NumericFunction: return "NumericFunction";
    case StringFunction: return "StringFunction";
    case BooleanFunction: return "BooleanFunction";
    case PointFunction: return "PointFunction";
    case PointsFunction: return "PointsFunction";
    case VariantFunction: return "VariantFunction";
    case BlobFunction: return "BlobFunction";
    case PointsSetFunction: return "PointsSetFunction";
    case StringsFunction: return "StringsFunction";
    default: return "!!! error !!! invalid KeDataType value";
  }
}

KePropertyType KcFunction::PropertyTypeOf(KeDataType dataType) {
  switch (dataType) {
    case VariantFunction: return static_cast<KePropertyType>(-1);
    case StringsFunction: return PropertyStringList;
    default: return static_cast<KePropertyType>(dataType);
  }
}

CArchive& operator<<(CArchive& ar, const KcFunction* node) {
  if (node == nullptr) {
    ar << static_cast<short>(-1);
    return ar;
  }
  const int dataType = node->GetDataType();
  if (dataType == 6) KcFileFormatException::Throw(KcFileFormatException::oldVersion);
  ar << static_cast<short>(dataType);
  switch (dataType) {
    case KcFunction::NumericFunction: return ar << static_cast<const KcNftn*>(node);
    case KcFunction::StringFunction: return ar << static_cast<const KcSftn*>(node);
    case KcFunction::BooleanFunction: return ar << static_cast<const KcBftn*>(node);
    case KcFunction::PointFunction: return ar << static_cast<const KcPftn*>(node);
    case KcFunction::PointsFunction: return ar << static_cast<const KcVftn*>(node);
    case KcFunction::BlobFunction: return ar << static_cast<const KcBlobFtn*>(node);
    case KcFunction::PointsSetFunction: return ar << static_cast<const KcMftn*>(node);
    case KcFunction::StringsFunction: return ar << static_cast<const KcLftn*>(node);
    default: AfxThrowUserException();
  }
}

namespace {

template <class Family>
KcFunction* ReadFamilyMember(CArchive& ar) {
  Family* node = nullptr;
  ar >> node;
  return node;
}

}  // namespace

CArchive& operator>>(CArchive& ar, KcFunction*& node) {
  node = nullptr;
  short dataType = 0;
  ar >> dataType;
  switch (dataType) {
    case -1: return ar;
    case KcFunction::NumericFunction: node = ReadFamilyMember<KcNftn>(ar); return ar;
    case KcFunction::StringFunction: node = ReadFamilyMember<KcSftn>(ar); return ar;
    case KcFunction::BooleanFunction: node = ReadFamilyMember<KcBftn>(ar); return ar;
    case KcFunction::PointFunction: node = ReadFamilyMember<KcPftn>(ar); return ar;
    case KcFunction::PointsFunction: node = ReadFamilyMember<KcVftn>(ar); return ar;
    case KcFunction::BlobFunction: node = ReadFamilyMember<KcBlobFtn>(ar); return ar;
    case KcFunction::PointsSetFunction: node = ReadFamilyMember<KcMftn>(ar); return ar;
    case KcFunction::StringsFunction: node = ReadFamilyMember<KcLftn>(ar); return ar;
    default: AfxThrowUserException();
  }
}

void KcFunctionDLP::StoreXML(KcXMLArchive& archive) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    const KcFunction* node = GetNext(position);
    if (node == nullptr) break;
    archive.Store(node->szGetFunctionName(), node);
  }
}
