// BSTR, task memory, and clearing and copying variants.
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/kernel/codepage.h"
#include "platform/ole/oleauto.h"

namespace {

// The byte count before the characters; the block starts there.
constexpr size_t kPrefix = sizeof(uint32_t);

// Every BSTR here comes from this layout: a four-byte count, the characters, then zeros. The
// caller gets a pointer to the characters, so the count sits just before it. Three characters take
// 4 + 6 + 4 = 14 bytes. Null bytes ask for a zero-filled string of that length.
BSTR AllocateBytes(const void* bytes, size_t byteLength) {
  // The count is stored in 32 bits, so the whole block must stay within that range; the test
  // subtracts from the maximum so that it cannot wrap itself.
  if (byteLength > std::numeric_limits<uint32_t>::max() - 2 * sizeof(OLECHAR) - kPrefix) return nullptr;
  // Room for a whole last character and the terminating zero after it.
  const size_t size = kPrefix + byteLength + 2 * sizeof(OLECHAR);
  auto* block = static_cast<unsigned char*>(std::malloc(size));
  if (block == nullptr) return nullptr;
  const uint32_t count = static_cast<uint32_t>(byteLength);
  std::memcpy(block, &count, kPrefix);
  if (bytes != nullptr)
    std::memcpy(block + kPrefix, bytes, byteLength);
  else
    std::memset(block + kPrefix, 0, byteLength);
  // With an odd count such as 3, the first zero byte completes the second character and the next
  // two form the terminator.
  std::memset(block + kPrefix + byteLength, 0, 2 * sizeof(OLECHAR));
  return reinterpret_cast<BSTR>(block + kPrefix);
}

// Counts characters up to the first zero, so text must be non-null and terminated; the callers
// test for null first.
size_t TerminatedLength(const OLECHAR* text) {
  size_t length = 0;
  while (text[length] != 0) ++length;
  return length;
}

bool IsKnownType(VARTYPE vt) {
  switch (vt & VT_TYPEMASK) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_BOOL:
    case VT_VARIANT:
    case VT_UNKNOWN:
    case VT_DECIMAL:
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_I8:
      break;
    default:
      return false;
  }
  // What is left after removing the base type may only be the by-reference and array bits, alone
  // or together.
  const VARTYPE modifiers = vt & ~VT_TYPEMASK;
  if ((modifiers & ~(VT_BYREF | VT_ARRAY)) != 0) return false;
  // A variant holds another variant only by reference or in an array.
  if ((vt & VT_TYPEMASK) == VT_VARIANT && modifiers == 0) return false;
  return true;
}

}  // namespace

BSTR SysAllocString(const OLECHAR* psz) {
  if (psz == nullptr) return nullptr;
  return AllocateBytes(psz, TerminatedLength(psz) * sizeof(OLECHAR));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  // Checked before the multiplication to bytes, which could otherwise wrap where size_t has 32
  // bits.
  if (length > std::numeric_limits<uint32_t>::max() / sizeof(OLECHAR)) return nullptr;
  return AllocateBytes(text, static_cast<size_t>(length) * sizeof(OLECHAR));
}

BSTR SysAllocStringByteLen(const char* bytes, UINT length) { return AllocateBytes(bytes, length); }

INT SysReAllocString(BSTR* pbstr, const OLECHAR* psz) {
  if (pbstr == nullptr) return FALSE;
  // Null text is a valid request: it leaves a null BSTR and reports success, not failure.
  if (psz == nullptr) {
    SysFreeString(*pbstr);
    *pbstr = nullptr;
    return TRUE;
  }
  return SysReAllocStringLen(pbstr, psz, static_cast<UINT>(TerminatedLength(psz)));
}

INT SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, UINT length) {
  if (pbstr == nullptr) return FALSE;
  // The new string is made before the old one is freed: psz may lie inside it.
  BSTR fresh = SysAllocStringLen(psz, length);
  // On failure the caller still owns the old string, untouched.
  if (fresh == nullptr) return FALSE;
  SysFreeString(*pbstr);
  *pbstr = fresh;
  return TRUE;
}

void SysFreeString(BSTR bstr) {
  // The allocation begins at the count, so the pointer must step back over it before it is freed.
  // Only a pointer made by AllocateBytes may come here.
  if (bstr != nullptr) std::free(reinterpret_cast<unsigned char*>(bstr) - kPrefix);
}

UINT SysStringByteLen(BSTR bstr) {
  if (bstr == nullptr) return 0;
  uint32_t count;
  // The stored count is read back instead of scanning for a zero, so embedded zeros are part of
  // the string.
  std::memcpy(&count, reinterpret_cast<unsigned char*>(bstr) - kPrefix, kPrefix);
  return count;
}

// An odd last byte is not counted: 5 bytes give 2 characters. SysStringByteLen reports the full
// count.
UINT SysStringLen(BSTR bstr) { return SysStringByteLen(bstr) / sizeof(OLECHAR); }

namespace korvane::ole {

BSTR BstrFromUtf8(std::string_view text) {
  const std::u16string wide = korvane::Utf8ToUtf16(text);
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

std::string Utf8FromBstr(BSTR bstr) {
  // A null BSTR reads as empty text. The length comes from the count, so characters after an
  // embedded zero are converted too.
  return korvane::Utf16ToUtf8(std::u16string_view(bstr == nullptr ? u"" : bstr, SysStringLen(bstr)));
}

}  // namespace korvane::ole

// A zero size is raised to one byte because malloc(0) may return null, which callers would take
// for lack of memory.
LPVOID CoTaskMemAlloc(SIZE_T cb) { return std::malloc(cb == 0 ? 1 : cb); }
LPVOID CoTaskMemRealloc(LPVOID pv, SIZE_T cb) { return std::realloc(pv, cb == 0 ? 1 : cb); }
void CoTaskMemFree(LPVOID pv) { std::free(pv); }

void VariantInit(VARIANTARG* pvarg) {
  std::memset(pvarg, 0, sizeof(VARIANT));
  pvarg->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANTARG* pvarg) {
  if (pvarg == nullptr) return E_INVALIDARG;
  // The type is tested before any union member is read, since it decides which member holds the
  // value.
  if (!IsKnownType(pvarg->vt) && pvarg->vt != VT_EMPTY) return DISP_E_BADVARTYPE;
  // A by-reference variant does not own what it points at, so only its own fields are reset.
  if ((pvarg->vt & VT_BYREF) == 0) {
    if ((pvarg->vt & VT_ARRAY) != 0) {
      const HRESULT hr = SafeArrayDestroy(pvarg->parray);
      // When the array cannot be destroyed the variant keeps its type and pointer, so the caller
      // still holds the array.
      if (FAILED(hr)) return hr;
    } else {
      switch (pvarg->vt) {
        case VT_BSTR:
          SysFreeString(pvarg->bstrVal);
          break;
        case VT_DISPATCH:
        case VT_UNKNOWN:
          // Both interface kinds share the pointer's place in the union, so one release through
          // IUnknown serves either.
          if (pvarg->punkVal != nullptr) pvarg->punkVal->Release();
          break;
        default:
          break;
      }
    }
  }
  VariantInit(pvarg);
  return S_OK;
}

namespace {

// Copies a value the source holds (not by reference) into a cleared
// destination.
HRESULT CopyOwnedValue(VARIANT* dest, const VARIANT& src) {
  // Starts as a plain copy, then replaces or counts what is owned. The destination is written
  // last, so a failed copy leaves it unchanged.
  VARIANT copy = src;
  if ((src.vt & VT_ARRAY) != 0) {
    copy.parray = nullptr;
    if (src.parray != nullptr) {
      const HRESULT hr = SafeArrayCopy(src.parray, &copy.parray);
      if (FAILED(hr)) return hr;
    }
  } else if (src.vt == VT_BSTR) {
    if (src.bstrVal != nullptr) {
      // Copied by bytes, which keeps an odd length and embedded zeros intact.
      copy.bstrVal = SysAllocStringByteLen(reinterpret_cast<const char*>(src.bstrVal),
                                           SysStringByteLen(src.bstrVal));
      if (copy.bstrVal == nullptr) return E_OUTOFMEMORY;
    }
  } else if (src.vt == VT_DISPATCH || src.vt == VT_UNKNOWN) {
    if (src.punkVal != nullptr) src.punkVal->AddRef();
  }
  *dest = copy;
  return S_OK;
}

}  // namespace

HRESULT VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc) {
  if (pvargDest == nullptr || pvargSrc == nullptr) return E_INVALIDARG;
  // Must come before the clearing below, which would destroy the source's own value.
  if (pvargDest == pvargSrc) return S_OK;
  if (!IsKnownType(pvargSrc->vt) && pvargSrc->vt != VT_EMPTY) return DISP_E_BADVARTYPE;
  // From here the old value is gone: if the copy then fails, the destination is left VT_EMPTY.
  HRESULT hr = VariantClear(pvargDest);
  if (FAILED(hr)) return hr;
  if ((pvargSrc->vt & VT_BYREF) != 0) {
    *pvargDest = *pvargSrc;
    return S_OK;
  }
  return CopyOwnedValue(pvargDest, *pvargSrc);
}

namespace korvane::ole {

// The value a by-reference variant points at, as a variant that owns
// nothing (for reading only); a variant of another kind as it stands.
bool ReadThroughReference(const VARIANT& src, VARIANT& view) {
  // The view borrows strings, arrays and objects from the source. It must not be cleared, and it
  // is valid only while the source is.
  if ((src.vt & VT_BYREF) == 0) {
    view = src;
    return true;
  }
  if (src.byref == nullptr) return false;
  VariantInit(&view);
  const VARTYPE vt = src.vt & ~VT_BYREF;
  if ((vt & VT_ARRAY) != 0) {
    view.vt = vt;
    view.parray = *src.pparray;
    return true;
  }
  switch (vt) {
    case VT_VARIANT:
      // One level only: a variant by reference to a variant by reference
      // is refused.
      if ((src.pvarVal->vt & VT_BYREF) != 0) return false;
      // The inner variant brings its own type, so this returns before the type is set at the end.
      view = *src.pvarVal;
      return true;
    case VT_I2: view.iVal = *src.piVal; break;
    case VT_I4: view.lVal = *src.plVal; break;
    case VT_R4: view.fltVal = *src.pfltVal; break;
    case VT_R8: view.dblVal = *src.pdblVal; break;
    case VT_CY: view.cyVal = *src.pcyVal; break;
    case VT_DATE: view.date = *src.pdate; break;
    case VT_BSTR: view.bstrVal = *src.pbstrVal; break;
    case VT_DISPATCH: view.pdispVal = *src.ppdispVal; break;
    case VT_UNKNOWN: view.punkVal = *src.ppunkVal; break;
    case VT_ERROR: view.scode = *src.pscode; break;
    case VT_BOOL: view.boolVal = *src.pboolVal; break;
    case VT_UI1: view.bVal = *src.pbVal; break;
    case VT_I1: view.cVal = *src.pcVal; break;
    case VT_UI2: view.uiVal = *src.puiVal; break;
    case VT_UI4: view.ulVal = *src.pulVal; break;
    case VT_I8: view.llVal = *src.pllVal; break;
    case VT_DECIMAL: view.decVal = *src.pdecVal; break;  // the type is set below
    default: return false;
  }
  // Set after the value because a DECIMAL overlays the whole VARIANT, including the type field.
  view.vt = vt;
  return true;
}

}  // namespace korvane::ole

HRESULT VariantCopyInd(VARIANT* pvarDest, const VARIANTARG* pvargSrc) {
  if (pvarDest == nullptr || pvargSrc == nullptr) return E_INVALIDARG;
  if (!IsKnownType(pvargSrc->vt) && pvargSrc->vt != VT_EMPTY) return DISP_E_BADVARTYPE;
  if (pvarDest == pvargSrc && (pvargSrc->vt & VT_BYREF) == 0) return S_OK;
  VARIANT view;
  if (!korvane::ole::ReadThroughReference(*pvargSrc, view)) return E_INVALIDARG;
  VARIANT copy;
  VariantInit(&copy);
  // Copied before the destination is cleared, as the reference may lead to the destination itself,
  // for instance when the source is VT_BYREF | VT_VARIANT pointing at it.
  const HRESULT hr = CopyOwnedValue(&copy, view);
  if (FAILED(hr)) return hr;
  // The destination may be the by-reference source, which owns nothing.
  if (pvarDest != pvargSrc) VariantClear(pvarDest);
  *pvarDest = copy;
  return S_OK;
}
