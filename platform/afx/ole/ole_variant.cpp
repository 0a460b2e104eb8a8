#include "platform/afx/ole/ole_variant.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

BSTR TextOf(const CString& text) { return korvane::ole::BstrFromUtf8(std::string_view(text.GetString(), text.GetLength())); }

void CopyInto(VARIANT* dest, const VARIANT* src) { AfxCheckError(VariantCopy(dest, src)); }

bool SameArray(const VARIANT& a, const VARIANT& b) { return a.parray == b.parray; }

}  // namespace

COleVariant::COleVariant(const VARIANT& varSrc) {
  VariantInit(this);
  CopyInto(this, &varSrc);
}

COleVariant::COleVariant(LPCVARIANT pSrc) {
  VariantInit(this);
  if (pSrc != nullptr) CopyInto(this, pSrc);
}

COleVariant::COleVariant(const COleVariant& varSrc) : VARIANT() {
  VariantInit(this);
  CopyInto(this, &varSrc);
}

COleVariant::COleVariant(LPCTSTR lpszSrc) {
  VariantInit(this);
  SetString(lpszSrc, VT_BSTR);
}

COleVariant::COleVariant(LPCTSTR lpszSrc, VARTYPE vtSrc) {
  VariantInit(this);
  SetString(lpszSrc, vtSrc);
}

COleVariant::COleVariant(const CString& strSrc) {
  VariantInit(this);
  vt = VT_BSTR;
  bstrVal = TextOf(strSrc);
}

COleVariant::COleVariant(BYTE nSrc) {
  VariantInit(this);
  vt = VT_UI1;
  bVal = nSrc;
}

COleVariant::COleVariant(short nSrc, VARTYPE vtSrc) {
  VariantInit(this);
  if (vtSrc == VT_BOOL) {
    vt = VT_BOOL;
    boolVal = nSrc != 0 ? VARIANT_TRUE : VARIANT_FALSE;
  } else {
    vt = VT_I2;
    iVal = nSrc;
  }
}

COleVariant::COleVariant(LONG lSrc, VARTYPE vtSrc) {
  VariantInit(this);
  if (vtSrc == VT_BOOL) {
    vt = VT_BOOL;
    boolVal = lSrc != 0 ? VARIANT_TRUE : VARIANT_FALSE;
  } else if (vtSrc == VT_ERROR) {
    vt = VT_ERROR;
    scode = lSrc;
  } else {
    vt = VT_I4;
    lVal = lSrc;
  }
}

COleVariant::COleVariant(float fltSrc) {
  VariantInit(this);
  vt = VT_R4;
  fltVal = fltSrc;
}

COleVariant::COleVariant(double dblSrc) {
  VariantInit(this);
  vt = VT_R8;
  dblVal = dblSrc;
}

COleVariant::COleVariant(const COleDateTime& dateSrc) {
  VariantInit(this);
  vt = VT_DATE;
  date = dateSrc.m_dt;
}

COleVariant::COleVariant(CY cySrc) {
  VariantInit(this);
  vt = VT_CY;
  cyVal = cySrc;
}

void COleVariant::SetString(LPCTSTR lpszSrc, VARTYPE vtSrc) {
  Clear();
  vt = VT_BSTR;
  if (lpszSrc == nullptr) return;
  if (vtSrc == VT_BSTRT)
    bstrVal = SysAllocStringByteLen(lpszSrc, static_cast<UINT>(std::strlen(lpszSrc)));
  else
    bstrVal = korvane::ole::BstrFromUtf8(lpszSrc);
  if (bstrVal == nullptr) AfxThrowMemoryException();
}

void COleVariant::ChangeType(VARTYPE vartype, LPVARIANT pSrc) {
  if (pSrc == nullptr) pSrc = this;
  if (pSrc != this || vartype != vt) AfxCheckError(VariantChangeType(this, pSrc, 0, vartype));
}

void COleVariant::Attach(VARIANT& varSrc) {
  Clear();
  std::memcpy(static_cast<VARIANT*>(this), &varSrc, sizeof(VARIANT));
  VariantInit(&varSrc);
}

VARIANT COleVariant::Detach() {
  VARIANT value = *this;
  VariantInit(this);
  return value;
}

const COleVariant& COleVariant::operator=(const VARIANT& varSrc) {
  CopyInto(this, &varSrc);
  return *this;
}

const COleVariant& COleVariant::operator=(const COleVariant& varSrc) {
  CopyInto(this, &varSrc);
  return *this;
}

const COleVariant& COleVariant::operator=(LPCTSTR lpszSrc) {
  SetString(lpszSrc, VT_BSTR);
  return *this;
}

const COleVariant& COleVariant::operator=(const CString& strSrc) {
  Clear();
  vt = VT_BSTR;
  bstrVal = TextOf(strSrc);
  return *this;
}

const COleVariant& COleVariant::operator=(LONG lSrc) {
  Clear();
  vt = VT_I4;
  lVal = lSrc;
  return *this;
}

const COleVariant& COleVariant::operator=(double dblSrc) {
  Clear();
  vt = VT_R8;
  dblVal = dblSrc;
  return *this;
}

BOOL COleVariant::operator==(const VARIANT& other) const {
  if (vt != other.vt) return FALSE;
  if ((vt & (VT_BYREF | VT_ARRAY)) != 0) return SameArray(*this, other) ? TRUE : FALSE;
  switch (vt) {
    case VT_EMPTY:
    case VT_NULL: return TRUE;
    case VT_I2: return iVal == other.iVal;
    case VT_I4: return lVal == other.lVal;
    case VT_ERROR: return scode == other.scode;
    case VT_UI1: return bVal == other.bVal;
    case VT_BOOL: return boolVal == other.boolVal;
    case VT_R4: return fltVal == other.fltVal;
    case VT_R8: return dblVal == other.dblVal;
    case VT_DATE: return date == other.date;
    case VT_CY: return cyVal.int64 == other.cyVal.int64;
    case VT_BSTR:
      return SysStringByteLen(bstrVal) == SysStringByteLen(other.bstrVal) &&
             (SysStringByteLen(bstrVal) == 0 ||
              std::memcmp(bstrVal, other.bstrVal, SysStringByteLen(bstrVal)) == 0);
    case VT_DISPATCH:
    case VT_UNKNOWN: return punkVal == other.punkVal;
    default: return FALSE;
  }
}

COleSafeArray::COleSafeArray(const SAFEARRAY& saSrc, VARTYPE vtSrc) {
  VariantInit(this);
  SAFEARRAY* copy = nullptr;
  AfxCheckError(SafeArrayCopy(const_cast<SAFEARRAY*>(&saSrc), &copy));
  vt = static_cast<VARTYPE>(VT_ARRAY | vtSrc);
  parray = copy;
}

COleSafeArray::COleSafeArray(const VARIANT& varSrc) {
  VariantInit(this);
  if ((varSrc.vt & VT_ARRAY) == 0) AfxThrowOleException(E_INVALIDARG);
  CopyInto(this, &varSrc);
}

COleSafeArray::COleSafeArray(const COleSafeArray& saSrc) : VARIANT() {
  VariantInit(this);
  CopyInto(this, &saSrc);
}

const COleSafeArray& COleSafeArray::operator=(const COleSafeArray& saSrc) {
  CopyInto(this, &saSrc);
  return *this;
}

void COleSafeArray::Attach(VARIANT& varSrc) {
  if ((varSrc.vt & VT_ARRAY) == 0) AfxThrowOleException(E_INVALIDARG);
  Clear();
  std::memcpy(static_cast<VARIANT*>(this), &varSrc, sizeof(VARIANT));
  VariantInit(&varSrc);
}

VARIANT COleSafeArray::Detach() {
  VARIANT value = *this;
  VariantInit(this);
  return value;
}

SAFEARRAY* COleSafeArray::Array() const {
  if ((vt & VT_ARRAY) == 0 || parray == nullptr) AfxThrowOleException(E_INVALIDARG);
  return (vt & VT_BYREF) != 0 ? *pparray : parray;
}

void COleSafeArray::Indices(DWORD dims, const long* rgIndices, LONG* out) {
  for (DWORD d = 0; d < dims; ++d) {
    if (rgIndices[d] < -2147483647L - 1 || rgIndices[d] > 2147483647L) AfxThrowOleException(DISP_E_BADINDEX);
    out[d] = static_cast<LONG>(rgIndices[d]);
  }
}

void COleSafeArray::Create(VARTYPE vtSrc, DWORD dwDims, DWORD* rgElements) {
  std::vector<SAFEARRAYBOUND> bounds(dwDims);
  for (DWORD d = 0; d < dwDims; ++d) bounds[d] = SAFEARRAYBOUND{rgElements[d], 0};
  Create(vtSrc, dwDims, bounds.data());
}

void COleSafeArray::Create(VARTYPE vtSrc, DWORD dwDims, SAFEARRAYBOUND* rgsabounds) {
  Clear();
  SAFEARRAY* array = SafeArrayCreate(vtSrc, dwDims, rgsabounds);
  if (array == nullptr) AfxThrowOleException(E_INVALIDARG);
  vt = static_cast<VARTYPE>(VT_ARRAY | vtSrc);
  parray = array;
}

void COleSafeArray::CreateOneDim(VARTYPE vtSrc, DWORD dwElements, const void* pvSrcData, long nLBound) {
  SAFEARRAYBOUND bound = {dwElements, static_cast<LONG>(nLBound)};
  Create(vtSrc, 1, &bound);
  if (pvSrcData == nullptr) return;
  for (DWORD i = 0; i < dwElements; ++i) {
    long index = nLBound + static_cast<long>(i);
    const auto* element = static_cast<const unsigned char*>(pvSrcData) + i * static_cast<size_t>(GetElemSize());
    // Strings and interfaces are given as the values themselves.
    void* value = const_cast<unsigned char*>(element);
    if (vtSrc == VT_BSTR || vtSrc == VT_DISPATCH || vtSrc == VT_UNKNOWN) value = *static_cast<void* const*>(value);
    PutElement(&index, value);
  }
}

DWORD COleSafeArray::GetOneDimSize() {
  long lower = 0, upper = 0;
  GetLBound(1, &lower);
  GetUBound(1, &upper);
  return static_cast<DWORD>(upper - lower + 1);
}

void COleSafeArray::ResizeOneDim(DWORD dwElements) {
  SAFEARRAY* array = Array();
  if (array->cDims != 1) AfxThrowOleException(E_INVALIDARG);
  SAFEARRAYBOUND bound = {dwElements, array->rgsabound[0].lLbound};
  AfxCheckError(SafeArrayRedim(array, &bound));
}

void COleSafeArray::Destroy() { AfxCheckError(VariantClear(this)); }
DWORD COleSafeArray::GetDim() { return SafeArrayGetDim(Array()); }
long COleSafeArray::GetElemSize() { return static_cast<long>(SafeArrayGetElemsize(Array())); }

void COleSafeArray::GetLBound(DWORD dwDim, long* pLBound) {
  LONG bound = 0;
  AfxCheckError(SafeArrayGetLBound(Array(), dwDim, &bound));
  *pLBound = bound;
}

void COleSafeArray::GetUBound(DWORD dwDim, long* pUBound) {
  LONG bound = 0;
  AfxCheckError(SafeArrayGetUBound(Array(), dwDim, &bound));
  *pUBound = bound;
}

void COleSafeArray::GetElement(long* rgIndices, void* pvData) {
  SAFEARRAY* array = Array();
  std::vector<LONG> at(array->cDims);
  Indices(array->cDims, rgIndices, at.data());
  AfxCheckError(SafeArrayGetElement(array, at.data(), pvData));
}

void COleSafeArray::PutElement(long* rgIndices, void* pvData) {
  SAFEARRAY* array = Array();
  std::vector<LONG> at(array->cDims);
  Indices(array->cDims, rgIndices, at.data());
  AfxCheckError(SafeArrayPutElement(array, at.data(), pvData));
}

void COleSafeArray::PtrOfIndex(long* rgIndices, void** ppvData) {
  SAFEARRAY* array = Array();
  std::vector<LONG> at(array->cDims);
  Indices(array->cDims, rgIndices, at.data());
  AfxCheckError(SafeArrayPtrOfIndex(array, at.data(), ppvData));
}

void COleSafeArray::AccessData(void** ppvData) { AfxCheckError(SafeArrayAccessData(Array(), ppvData)); }
void COleSafeArray::UnaccessData() { AfxCheckError(SafeArrayUnaccessData(Array())); }
void COleSafeArray::Lock() { AfxCheckError(SafeArrayLock(Array())); }
void COleSafeArray::Unlock() { AfxCheckError(SafeArrayUnlock(Array())); }
