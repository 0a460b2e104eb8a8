#include "platform/afx/ole/dispatch_driver.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/codepage.h"

namespace {

using korvane::ole::VarTypeOfParam;

// The argument variants of one call, right to left, cleared however the call
// ends (by-reference arguments own nothing).
class Arguments {
 public:
  explicit Arguments(size_t count) : m_values(count) {
    for (VARIANT& value : m_values) VariantInit(&value);
  }
  ~Arguments() {
    for (VARIANT& value : m_values) VariantClear(&value);
  }
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;
  VARIANT& operator[](size_t i) { return m_values[i]; }
  VARIANT* data() { return m_values.data(); }

 private:
  std::vector<VARIANT> m_values;
};

// Reads one argument of the parameter's type from the list.
void ReadArgument(VARTYPE type, va_list& args, VARIANT& out) {
  if ((type & VT_BYREF) != 0) {
    out.vt = type;
    out.byref = va_arg(args, void*);
    return;
  }
  out.vt = type;
  switch (type) {
    case VT_I2: out.iVal = static_cast<SHORT>(va_arg(args, int)); break;
    case VT_I4: out.lVal = static_cast<LONG>(va_arg(args, int)); break;
    case VT_UI1: out.bVal = static_cast<BYTE>(va_arg(args, int)); break;
    case VT_ERROR: out.scode = static_cast<SCODE>(va_arg(args, int)); break;
    case VT_BOOL: out.boolVal = va_arg(args, int) != 0 ? VARIANT_TRUE : VARIANT_FALSE; break;
    case VT_R4: out.fltVal = static_cast<FLOAT>(va_arg(args, double)); break;
    case VT_R8: out.dblVal = va_arg(args, double); break;
    case VT_DATE: out.date = va_arg(args, double); break;
    case VT_CY: out.cyVal = va_arg(args, CY); break;
    case VT_BSTR: {
      const char* text = va_arg(args, const char*);
      out.bstrVal = korvane::ole::BstrFromUtf8(text != nullptr ? text : "");
      if (out.bstrVal == nullptr) AfxThrowMemoryException();
      break;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN:
      // The caller keeps its reference; the variant takes one of its own.
      out.punkVal = va_arg(args, IUnknown*);
      if (out.punkVal != nullptr) out.punkVal->AddRef();
      break;
    case VT_VARIANT: {
      const VARIANT* given = va_arg(args, const VARIANT*);
      out.vt = VT_EMPTY;
      if (given != nullptr) AfxCheckError(VariantCopy(&out, given));
      break;
    }
    default:
      out.vt = VT_EMPTY;
      AfxThrowOleException(DISP_E_BADVARTYPE);
  }
}

// Stores the result, converted to vtRet, through pvRet.
void StoreResult(VARIANT& result, VARTYPE vtRet, void* pvRet) {
  if (vtRet == VT_VARIANT) {
    VARIANT* target = static_cast<VARIANT*>(pvRet);
    VariantClear(target);
    *target = result;  // moved: the caller owns it now
    VariantInit(&result);
    return;
  }
  if (result.vt != vtRet) AfxCheckError(VariantChangeType(&result, &result, 0, vtRet));
  switch (vtRet) {
    case VT_I2: *static_cast<SHORT*>(pvRet) = result.iVal; break;
    case VT_I4: *static_cast<LONG*>(pvRet) = result.lVal; break;
    case VT_UI1: *static_cast<BYTE*>(pvRet) = result.bVal; break;
    case VT_ERROR: *static_cast<SCODE*>(pvRet) = result.scode; break;
    case VT_BOOL: *static_cast<BOOL*>(pvRet) = result.boolVal != 0 ? TRUE : FALSE; break;
    case VT_R4: *static_cast<FLOAT*>(pvRet) = result.fltVal; break;
    case VT_R8: *static_cast<DOUBLE*>(pvRet) = result.dblVal; break;
    case VT_DATE: *static_cast<DATE*>(pvRet) = result.date; break;
    case VT_CY: *static_cast<CY*>(pvRet) = result.cyVal; break;
    case VT_BSTR: *static_cast<CString*>(pvRet) = CString(korvane::ole::Utf8FromBstr(result.bstrVal)); break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
      *static_cast<IUnknown**>(pvRet) = result.punkVal;  // the reference passes to the caller
      result.vt = VT_EMPTY;
      break;
    default: AfxThrowOleException(DISP_E_BADVARTYPE);
  }
}

}  // namespace

COleDispatchDriver::COleDispatchDriver(const COleDispatchDriver& dispatchSrc)
    : m_lpDispatch(dispatchSrc.m_lpDispatch), m_bAutoRelease(TRUE) {
  if (m_lpDispatch != nullptr) m_lpDispatch->AddRef();
}

const COleDispatchDriver& COleDispatchDriver::operator=(const COleDispatchDriver& dispatchSrc) {
  if (this != &dispatchSrc) {
    if (dispatchSrc.m_lpDispatch != nullptr) dispatchSrc.m_lpDispatch->AddRef();
    ReleaseDispatch();
    m_lpDispatch = dispatchSrc.m_lpDispatch;
    m_bAutoRelease = TRUE;
  }
  return *this;
}

BOOL COleDispatchDriver::CreateDispatch(REFCLSID clsid, COleException* pError) {
  LPDISPATCH dispatch = nullptr;
  const HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&dispatch));
  if (FAILED(hr)) {
    if (pError != nullptr) pError->m_sc = hr;
    return FALSE;
  }
  AttachDispatch(dispatch, TRUE);
  return TRUE;
}

BOOL COleDispatchDriver::CreateDispatch(LPCTSTR lpszProgID, COleException* pError) {
  CLSID clsid{};
  const std::u16string name = korvane::Utf8ToUtf16(lpszProgID != nullptr ? lpszProgID : "");
  const HRESULT hr = CLSIDFromString(name.c_str(), &clsid);
  if (FAILED(hr)) {
    if (pError != nullptr) pError->m_sc = hr;
    return FALSE;
  }
  return CreateDispatch(clsid, pError);
}

void COleDispatchDriver::AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease) {
  ReleaseDispatch();
  m_lpDispatch = lpDispatch;
  m_bAutoRelease = bAutoRelease;
}

LPDISPATCH COleDispatchDriver::DetachDispatch() {
  LPDISPATCH dispatch = m_lpDispatch;
  m_lpDispatch = nullptr;
  return dispatch;
}

void COleDispatchDriver::ReleaseDispatch() {
  if (m_lpDispatch != nullptr && m_bAutoRelease) m_lpDispatch->Release();
  m_lpDispatch = nullptr;
}

void COleDispatchDriver::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                      const BYTE* pbParamInfo, ...) {
  va_list args;
  va_start(args, pbParamInfo);
  try {
    InvokeHelperV(dwDispID, wFlags, vtRet, pvRet, pbParamInfo, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}

void COleDispatchDriver::InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                       const BYTE* pbParamInfo, va_list argList) {
  if (m_lpDispatch == nullptr) AfxThrowOleException(E_POINTER);
  const char* params = reinterpret_cast<const char*>(pbParamInfo != nullptr ? pbParamInfo : reinterpret_cast<const BYTE*>(""));
  const size_t count = std::strlen(params);
  Arguments arguments(count);
  va_list args;
  va_copy(args, argList);
  try {
    // The first parameter is the last variant.
    for (size_t i = 0; i < count; ++i)
      ReadArgument(VarTypeOfParam(static_cast<BYTE>(params[i])), args, arguments[count - 1 - i]);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);

  DISPID putId = DISPID_PROPERTYPUT;
  DISPPARAMS dispParams = {arguments.data(), nullptr, static_cast<UINT>(count), 0};
  if ((wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0) {
    dispParams.cNamedArgs = 1;
    dispParams.rgdispidNamedArgs = &putId;
  }
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO excep = {};
  UINT argErr = 0;
  const HRESULT hr = m_lpDispatch->Invoke(dwDispID, IID_NULL, 0, wFlags, &dispParams,
                                          vtRet == VT_EMPTY ? nullptr : &result, &excep, &argErr);
  if (FAILED(hr)) {
    VariantClear(&result);
    if (hr == DISP_E_EXCEPTION) throw korvane::afx::DispatchExceptionFrom(excep);
    korvane::ole::ClearExcepInfo(&excep);
    AfxThrowOleException(hr);
  }
  if (vtRet == VT_EMPTY) return;
  try {
    StoreResult(result, vtRet, pvRet);
  } catch (...) {
    VariantClear(&result);
    throw;
  }
  VariantClear(&result);
}

void COleDispatchDriver::GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const {
  const_cast<COleDispatchDriver*>(this)->InvokeHelper(dwDispID, DISPATCH_PROPERTYGET, vtProp, pvProp, nullptr);
}

void COleDispatchDriver::SetProperty(DISPID dwDispID, VARTYPE vtProp, ...) {
  const BYTE params[2] = {static_cast<BYTE>(vtProp), 0};
  va_list args;
  va_start(args, vtProp);
  try {
    InvokeHelperV(dwDispID, vtProp == VT_DISPATCH ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT, VT_EMPTY,
                  nullptr, params, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}
