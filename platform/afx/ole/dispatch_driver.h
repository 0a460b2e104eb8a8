// COleDispatchDriver: calls an automation object's members by dispatch id
// with C++ arguments described by a parameter type string (VTS_ ...).
//
// Arguments are passed as the class library passes them: VTS_I2, VTS_I4,
// VTS_BOOL, VTS_SCODE and VTS_UI1 as int, VTS_R4, VTS_R8 and VTS_DATE as
// double, VTS_CY as CY, VTS_BSTR as LPCTSTR (UTF-8), VTS_DISPATCH and
// VTS_UNKNOWN as interface pointers, VTS_VARIANT as const VARIANT*, and every
// by-reference type (VTS_PI2, VTS_PVARIANT ...) as a pointer to the caller's
// value, which the member may change. Results are converted to vtRet and
// stored through pvRet: a CString for VT_BSTR, BOOL for VT_BOOL, a
// VARIANT (COleVariant) for VT_VARIANT, an interface with its reference for
// VT_DISPATCH and VT_UNKNOWN, the plain type otherwise.
//
// A member's own error is thrown as COleDispatchException (its code,
// source and description); any other failure as COleException.
#pragma once

#include <cstdarg>

#include "platform/afx/cstring.h"
#include "platform/afx/ole/ole_exceptions.h"
#include "platform/ole/com.h"
#include "platform/ole/dispatch_table.h"

class COleDispatchDriver {
 public:
  COleDispatchDriver() = default;
  explicit COleDispatchDriver(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE)
      : m_lpDispatch(lpDispatch), m_bAutoRelease(bAutoRelease) {}
  // Shares the other driver's object, with a reference of its own.
  COleDispatchDriver(const COleDispatchDriver& dispatchSrc);
  ~COleDispatchDriver() { ReleaseDispatch(); }
  const COleDispatchDriver& operator=(const COleDispatchDriver& dispatchSrc);

  // Creates the object by class id, or by ProgID ("Korvane.Thing") or class
  // id text ("{...}"); FALSE with the failure in pError when it cannot.
  BOOL CreateDispatch(REFCLSID clsid, COleException* pError = nullptr);
  BOOL CreateDispatch(LPCTSTR lpszProgID, COleException* pError = nullptr);

  void AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE);
  LPDISPATCH DetachDispatch();
  void ReleaseDispatch();

  void InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo, ...);
  void InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo,
                     va_list argList);
  void GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const;
  // The value follows as InvokeHelper takes an argument of type vtProp.
  void SetProperty(DISPID dwDispID, VARTYPE vtProp, ...);

  operator LPDISPATCH() { return m_lpDispatch; }

  LPDISPATCH m_lpDispatch = nullptr;
  BOOL m_bAutoRelease = TRUE;
};
