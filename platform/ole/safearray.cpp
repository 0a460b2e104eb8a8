// Safe arrays: the descriptor with its bounds, and elements laid out with the
// leftmost index running fastest. Every access goes through ElementOffset,
// which checks each index against its dimension's bounds.
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/ole/oleauto.h"

namespace {

// Each descriptor we make is preceded by this header, which keeps the element
// type (FADF_HAVEVARTYPE says it is there).
struct alignas(16) ArrayHeader {
  VARTYPE vt;
};

constexpr size_t kMaxDataBytes = 0x7FFFFFFFu;

ULONG ElementSize(VARTYPE vt) {
  switch (vt) {
    case VT_UI1:
    case VT_I1: return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL: return 2;
    case VT_I4:
    case VT_UI4:
    case VT_R4:
    case VT_ERROR: return 4;
    case VT_R8:
    case VT_CY:
    case VT_I8:
    case VT_DATE: return 8;
    case VT_DECIMAL: return sizeof(DECIMAL);
    case VT_BSTR: return sizeof(BSTR);
    case VT_DISPATCH:
    case VT_UNKNOWN: return sizeof(IUnknown*);
    case VT_VARIANT: return sizeof(VARIANT);
    default: return 0;
  }
}

USHORT FeaturesOf(VARTYPE vt) {
  switch (vt) {
    case VT_BSTR: return FADF_BSTR;
    case VT_DISPATCH: return FADF_DISPATCH;
    case VT_UNKNOWN: return FADF_UNKNOWN;
    case VT_VARIANT: return FADF_VARIANT;
    default: return 0;
  }
}

ArrayHeader* HeaderOf(SAFEARRAY* psa) {
  return reinterpret_cast<ArrayHeader*>(reinterpret_cast<unsigned char*>(psa) - sizeof(ArrayHeader));
}

// The count of elements of all dimensions; false when it overflows the size
// an array may have.
bool TotalElements(const SAFEARRAY* psa, size_t& total) {
  total = 1;
  for (USHORT d = 0; d < psa->cDims; ++d) {
    const size_t count = psa->rgsabound[d].cElements;
    if (count != 0 && total > kMaxDataBytes / count) return false;
    total *= count;
  }
  return psa->cbElements == 0 || total <= kMaxDataBytes / psa->cbElements;
}

// The position of the element; DISP_E_BADINDEX when an index lies outside
// its dimension.
HRESULT ElementOffset(const SAFEARRAY* psa, const LONG* indices, size_t& offset) {
  if (indices == nullptr) return E_INVALIDARG;
  size_t position = 0;
  size_t stride = 1;
  for (USHORT d = 0; d < psa->cDims; ++d) {
    // Bounds are kept rightmost first; indices come leftmost first.
    const SAFEARRAYBOUND& bound = psa->rgsabound[psa->cDims - 1 - d];
    const LONGLONG relative = static_cast<LONGLONG>(indices[d]) - bound.lLbound;
    if (relative < 0 || relative >= static_cast<LONGLONG>(bound.cElements)) return DISP_E_BADINDEX;
    position += static_cast<size_t>(relative) * stride;
    stride *= bound.cElements;
  }
  offset = position * psa->cbElements;
  return S_OK;
}

void FreeElements(SAFEARRAY* psa, size_t first, size_t count) {
  auto* data = static_cast<unsigned char*>(psa->pvData);
  if (data == nullptr) return;
  for (size_t i = first; i < first + count; ++i) {
    void* element = data + i * psa->cbElements;
    if ((psa->fFeatures & FADF_BSTR) != 0) {
      BSTR* text = static_cast<BSTR*>(element);
      SysFreeString(*text);
      *text = nullptr;
    } else if ((psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) != 0) {
      IUnknown** object = static_cast<IUnknown**>(element);
      if (*object != nullptr) (*object)->Release();
      *object = nullptr;
    } else if ((psa->fFeatures & FADF_VARIANT) != 0) {
      VariantClear(static_cast<VARIANT*>(element));
    }
  }
}

// Copies one element into a destination that holds nothing of its own.
HRESULT CopyElement(const SAFEARRAY* psa, const void* from, void* to) {
  if ((psa->fFeatures & FADF_BSTR) != 0) {
    BSTR text = *static_cast<const BSTR*>(from);
    BSTR copy = nullptr;
    if (text != nullptr) {
      copy = SysAllocStringByteLen(reinterpret_cast<const char*>(text), SysStringByteLen(text));
      if (copy == nullptr) return E_OUTOFMEMORY;
    }
    *static_cast<BSTR*>(to) = copy;
  } else if ((psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) != 0) {
    IUnknown* object = *static_cast<IUnknown* const*>(from);
    if (object != nullptr) object->AddRef();
    *static_cast<IUnknown**>(to) = object;
  } else if ((psa->fFeatures & FADF_VARIANT) != 0) {
    VARIANT* target = static_cast<VARIANT*>(to);
    VariantInit(target);
    return VariantCopy(target, static_cast<const VARIANT*>(from));
  } else {
    std::memcpy(to, from, psa->cbElements);
  }
  return S_OK;
}

SAFEARRAY* AllocateDescriptor(UINT cDims) {
  const size_t size = sizeof(ArrayHeader) + sizeof(SAFEARRAY) + (cDims - 1) * sizeof(SAFEARRAYBOUND);
  auto* block = static_cast<unsigned char*>(std::calloc(1, size));
  if (block == nullptr) return nullptr;
  return reinterpret_cast<SAFEARRAY*>(block + sizeof(ArrayHeader));
}

}  // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound) {
  const ULONG size = ElementSize(vt);
  if (size == 0 || cDims == 0 || cDims > 0xFFFF || rgsabound == nullptr) return nullptr;
  SAFEARRAY* psa = AllocateDescriptor(cDims);
  if (psa == nullptr) return nullptr;
  HeaderOf(psa)->vt = vt;
  psa->cDims = static_cast<USHORT>(cDims);
  psa->fFeatures = static_cast<USHORT>(FeaturesOf(vt) | FADF_HAVEVARTYPE);
  psa->cbElements = size;
  // The caller's bounds are leftmost first; they are kept rightmost first.
  for (UINT d = 0; d < cDims; ++d) psa->rgsabound[cDims - 1 - d] = rgsabound[d];
  size_t total = 0;
  if (!TotalElements(psa, total)) {
    std::free(HeaderOf(psa));
    return nullptr;
  }
  psa->pvData = std::calloc(total == 0 ? 1 : total, size);
  if (psa->pvData == nullptr) {
    std::free(HeaderOf(psa));
    return nullptr;
  }
  return psa;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements) {
  SAFEARRAYBOUND bound = {cElements, lLbound};
  return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroyData(SAFEARRAY* psa) {
  if (psa == nullptr) return E_INVALIDARG;
  if (psa->cLocks > 0) return DISP_E_ARRAYISLOCKED;
  size_t total = 0;
  if (TotalElements(psa, total)) FreeElements(psa, 0, total);
  std::free(psa->pvData);
  psa->pvData = nullptr;
  return S_OK;
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa) {
  if (psa == nullptr) return S_OK;
  const HRESULT hr = SafeArrayDestroyData(psa);
  if (FAILED(hr)) return hr;
  std::free(HeaderOf(psa));
  return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* psa) { return psa == nullptr ? 0 : psa->cDims; }
UINT SafeArrayGetElemsize(SAFEARRAY* psa) { return psa == nullptr ? 0 : psa->cbElements; }

HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt) {
  if (psa == nullptr || pvt == nullptr) return E_INVALIDARG;
  if ((psa->fFeatures & FADF_HAVEVARTYPE) != 0) *pvt = HeaderOf(psa)->vt;
  else if ((psa->fFeatures & FADF_BSTR) != 0) *pvt = VT_BSTR;
  else if ((psa->fFeatures & FADF_DISPATCH) != 0) *pvt = VT_DISPATCH;
  else if ((psa->fFeatures & FADF_UNKNOWN) != 0) *pvt = VT_UNKNOWN;
  else if ((psa->fFeatures & FADF_VARIANT) != 0) *pvt = VT_VARIANT;
  else return E_INVALIDARG;
  return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound) {
  if (psa == nullptr || plLbound == nullptr) return E_INVALIDARG;
  if (nDim == 0 || nDim > psa->cDims) return DISP_E_BADINDEX;
  *plLbound = psa->rgsabound[psa->cDims - nDim].lLbound;
  return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound) {
  if (psa == nullptr || plUbound == nullptr) return E_INVALIDARG;
  if (nDim == 0 || nDim > psa->cDims) return DISP_E_BADINDEX;
  const SAFEARRAYBOUND& bound = psa->rgsabound[psa->cDims - nDim];
  *plUbound = static_cast<LONG>(static_cast<LONGLONG>(bound.lLbound) + bound.cElements - 1);
  return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* psa) {
  if (psa == nullptr) return E_INVALIDARG;
  if (psa->cLocks == 0xFFFF) return E_UNEXPECTED;
  ++psa->cLocks;
  return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* psa) {
  if (psa == nullptr) return E_INVALIDARG;
  if (psa->cLocks == 0) return E_UNEXPECTED;
  --psa->cLocks;
  return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData) {
  if (psa == nullptr || ppvData == nullptr) return E_INVALIDARG;
  const HRESULT hr = SafeArrayLock(psa);
  if (FAILED(hr)) return hr;
  *ppvData = psa->pvData;
  return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa) { return SafeArrayUnlock(psa); }

HRESULT SafeArrayPtrOfIndex(SAFEARRAY* psa, LONG* rgIndices, void** ppvData) {
  if (psa == nullptr || ppvData == nullptr || psa->pvData == nullptr) return E_INVALIDARG;
  size_t offset = 0;
  const HRESULT hr = ElementOffset(psa, rgIndices, offset);
  if (FAILED(hr)) return hr;
  *ppvData = static_cast<unsigned char*>(psa->pvData) + offset;
  return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv) {
  if (pv == nullptr) return E_INVALIDARG;
  void* element = nullptr;
  const HRESULT hr = SafeArrayPtrOfIndex(psa, rgIndices, &element);
  if (FAILED(hr)) return hr;
  return CopyElement(psa, element, pv);
}

HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv) {
  void* element = nullptr;
  HRESULT hr = SafeArrayPtrOfIndex(psa, rgIndices, &element);
  if (FAILED(hr)) return hr;
  // A string element is given as the string itself, not a pointer to it.
  const void* from = pv;
  BSTR text = static_cast<BSTR>(pv);
  if ((psa->fFeatures & FADF_BSTR) != 0) from = &text;
  else if ((psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) != 0) from = &pv;
  else if (pv == nullptr) return E_INVALIDARG;
  // Copy first, then free the old element, so that putting an element's own
  // value back keeps it.
  alignas(VARIANT) unsigned char fresh[sizeof(VARIANT)];
  hr = CopyElement(psa, from, fresh);
  if (FAILED(hr)) return hr;
  const size_t index = (static_cast<unsigned char*>(element) - static_cast<unsigned char*>(psa->pvData)) /
                       psa->cbElements;
  FreeElements(psa, index, 1);
  std::memcpy(element, fresh, psa->cbElements);
  return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut) {
  if (ppsaOut == nullptr) return E_INVALIDARG;
  *ppsaOut = nullptr;
  if (psa == nullptr) return S_OK;
  size_t total = 0;
  if (psa->cDims == 0 || !TotalElements(psa, total)) return E_INVALIDARG;
  SAFEARRAY* copy = AllocateDescriptor(psa->cDims);
  if (copy == nullptr) return E_OUTOFMEMORY;
  VARTYPE vt = VT_EMPTY;
  SafeArrayGetVartype(psa, &vt);
  HeaderOf(copy)->vt = vt;
  copy->cDims = psa->cDims;
  copy->fFeatures = static_cast<USHORT>(psa->fFeatures & (FADF_BSTR | FADF_UNKNOWN | FADF_DISPATCH |
                                                          FADF_VARIANT | FADF_HAVEVARTYPE));
  copy->fFeatures |= FADF_HAVEVARTYPE;
  copy->cbElements = psa->cbElements;
  std::memcpy(copy->rgsabound, psa->rgsabound, psa->cDims * sizeof(SAFEARRAYBOUND));
  copy->pvData = std::calloc(total == 0 ? 1 : total, psa->cbElements);
  if (copy->pvData == nullptr) {
    std::free(HeaderOf(copy));
    return E_OUTOFMEMORY;
  }
  const auto* from = static_cast<const unsigned char*>(psa->pvData);
  auto* to = static_cast<unsigned char*>(copy->pvData);
  for (size_t i = 0; i < total && from != nullptr; ++i) {
    const HRESULT hr = CopyElement(psa, from + i * psa->cbElements, to + i * psa->cbElements);
    if (FAILED(hr)) {
      SafeArrayDestroy(copy);
      return hr;
    }
  }
  *ppsaOut = copy;
  return S_OK;
}

HRESULT SafeArrayRedim(SAFEARRAY* psa, SAFEARRAYBOUND* psaboundNew) {
  if (psa == nullptr || psaboundNew == nullptr || psa->cDims == 0) return E_INVALIDARG;
  if (psa->cLocks > 0) return DISP_E_ARRAYISLOCKED;
  size_t oldTotal = 0;
  if (!TotalElements(psa, oldTotal)) return E_INVALIDARG;
  const SAFEARRAYBOUND oldBound = psa->rgsabound[0];
  psa->rgsabound[0] = *psaboundNew;
  size_t newTotal = 0;
  if (!TotalElements(psa, newTotal)) {
    psa->rgsabound[0] = oldBound;
    return E_OUTOFMEMORY;
  }
  // The rightmost dimension varies slowest, so the elements kept are the
  // leading ones.
  if (newTotal < oldTotal) FreeElements(psa, newTotal, oldTotal - newTotal);
  void* data = std::realloc(psa->pvData, (newTotal == 0 ? 1 : newTotal) * psa->cbElements);
  if (data == nullptr) {
    psa->rgsabound[0] = oldBound;
    return E_OUTOFMEMORY;
  }
  psa->pvData = data;
  if (newTotal > oldTotal)
    std::memset(static_cast<unsigned char*>(data) + oldTotal * psa->cbElements, 0,
                (newTotal - oldTotal) * psa->cbElements);
  return S_OK;
}
