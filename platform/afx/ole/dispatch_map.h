// Dispatch maps and event sink maps of command targets.
//
// A class declares DECLARE_DISPATCH_MAP() and lists its automation members
// between BEGIN_DISPATCH_MAP(theClass, baseClass) and END_DISPATCH_MAP():
//
//   DISP_FUNCTION(theClass, "Name", Member, VT_I4, VTS_I4 VTS_BSTR)
//   DISP_PROPERTY_EX(theClass, "Name", GetMember, SetMember, VT_BSTR)
//   DISP_PROPERTY(theClass, "Name", m_member, VT_I4)
//   ..._ID forms with an explicit dispatch id
//
// Without an explicit id, entries are numbered 1, 2, 3 ... in the order they
// are written (a property's get and put share one number). Lookups walk
// this class's map, then its base classes' maps. Members take and return
// the class library's types (LPCTSTR, const CString&, CString, BOOL, short,
// long, double, VARIANT*, LPDISPATCH, pointers for VTS_P... parameters); the
// map converts the automation arguments to them. A member reports an error
// to its caller with AfxThrowOleDispatchException.
//
// Event sink maps route a hosted control's events to its container:
// DECLARE_EVENTSINK_MAP(), BEGIN_EVENTSINK_MAP(theClass, baseClass),
// ON_EVENT(theClass, idCtrl, dispid, Handler, VTS_...), END_EVENTSINK_MAP().
// CCmdTarget::OnEvent(idCtrl, dispid, params) calls the handler.
// AfxConnectionAdvise hooks a sink to a source's connection point.
#pragma once

#include <cstddef>

#include "platform/afx/cmd_target.h"
#include "platform/afx/cstring.h"
#include "platform/ole/connection_point.h"
#include "platform/ole/dispatch_table.h"

struct AFX_DISPMAP {
  const AFX_DISPMAP* (*pfnGetBaseMap)();  // null for the root map
  const korvane::ole::DispatchMember* lpEntries;
  size_t nEntries;
};

struct AFX_EVENTSINKMAP_ENTRY {
  UINT nCtlID;
  korvane::ole::DispatchMember member;  // the event's dispatch id and the handler
};

struct AFX_EVENTSINKMAP {
  const AFX_EVENTSINKMAP* (*pfnGetBaseMap)();
  const AFX_EVENTSINKMAP_ENTRY* lpEntries;
  size_t nEntries;
};

namespace korvane::ole {

// Texts of the class library as automation arguments and results.
template <>
struct DispatchValue<CString> {
  explicit DispatchValue(VARIANT& v) : m_text(Utf8FromBstr(v.vt == VT_BSTR ? v.bstrVal : nullptr)) {}
  const CString& Get() const { return m_text; }
  static void Put(const CString& value, VARTYPE, VARIANT& out) {
    out.vt = VT_BSTR;
    out.bstrVal = BstrFromUtf8(std::string_view(value.GetString(), static_cast<size_t>(value.GetLength())));
  }
  CString m_text;
};

// The one-byte parameter string of a property's type.
constexpr const char* PropertyParams(VARTYPE vt) {
  switch (vt) {
    case VT_I2: return VTS_I2;
    case VT_I4: return VTS_I4;
    case VT_R4: return VTS_R4;
    case VT_R8: return VTS_R8;
    case VT_CY: return VTS_CY;
    case VT_DATE: return VTS_DATE;
    case VT_BSTR: return VTS_BSTR;
    case VT_DISPATCH: return VTS_DISPATCH;
    case VT_ERROR: return VTS_SCODE;
    case VT_BOOL: return VTS_BOOL;
    case VT_VARIANT: return VTS_VARIANT;
    case VT_UNKNOWN: return VTS_UNKNOWN;
    case VT_UI1: return VTS_UI1;
    default: return "\x7f";  // no such type: every put is refused
  }
}

// A data member as a property: read and written through the map.
template <auto Field, class Base>
struct DispatchField;

template <class C, class T, T C::*Field, class Base>
struct DispatchField<Field, Base> {
  static HRESULT Get(void* object, VARIANT*, VARTYPE resultType, VARIANT* result) {
    C* target = static_cast<C*>(static_cast<Base*>(object));
    DispatchValue<T>::Put(target->*Field, resultType, *result);
    return S_OK;
  }
  static HRESULT Put(void* object, VARIANT* args, VARTYPE, VARIANT*) {
    C* target = static_cast<C*>(static_cast<Base*>(object));
    target->*Field = DispatchValue<T>(args[0]).Get();
    return S_OK;
  }
};

}  // namespace korvane::ole

#define DECLARE_DISPATCH_MAP()                   \
 public:                                         \
  static const AFX_DISPMAP* GetThisDispatchMap(); \
  const AFX_DISPMAP* GetDispatchMap() const override;

#define BEGIN_DISPATCH_MAP(theClass, baseClass)                                        \
  const AFX_DISPMAP* theClass::GetDispatchMap() const { return GetThisDispatchMap(); } \
  const AFX_DISPMAP* theClass::GetThisDispatchMap() {                                  \
    using TheBaseClass = baseClass;                                                    \
    static constexpr int kDispatchIdBase [[maybe_unused]] = __COUNTER__;               \
    static const korvane::ole::DispatchMember dispatchEntries[] = {
#define END_DISPATCH_MAP()                                                                       \
  {DISPID_UNKNOWN, "", 0, VT_EMPTY, "", nullptr, 0}                                              \
  }                                                                                              \
  ;                                                                                              \
  static const AFX_DISPMAP dispatchMap = {&TheBaseClass::GetThisDispatchMap, &dispatchEntries[0], \
                                          sizeof dispatchEntries / sizeof dispatchEntries[0] - 1}; \
  return &dispatchMap;                                                                           \
  }

#define KOR_DISPATCH_ID_NEXT (__COUNTER__ - kDispatchIdBase)

#define DISP_FUNCTION_ID(theClass, szExternalName, dispid, pfnMember, vtRetVal, vtsParams) \
  {dispid, szExternalName, DISPATCH_METHOD, vtRetVal, vtsParams,                           \
   &korvane::ole::DispatchCall<&theClass::pfnMember, CCmdTarget>::Call, 0},
#define DISP_FUNCTION(theClass, szExternalName, pfnMember, vtRetVal, vtsParams) \
  DISP_FUNCTION_ID(theClass, szExternalName, KOR_DISPATCH_ID_NEXT, pfnMember, vtRetVal, vtsParams)

#define DISP_PROPERTY_EX_ID(theClass, szExternalName, dispid, pfnGet, pfnSet, vtPropType)                  \
  {dispid, szExternalName, DISPATCH_PROPERTYGET, vtPropType, VTS_NONE,                                     \
   &korvane::ole::DispatchCall<&theClass::pfnGet, CCmdTarget>::Call, 0},                                   \
      {dispid, szExternalName, DISPATCH_PROPERTYPUT, VT_EMPTY, korvane::ole::PropertyParams(vtPropType), \
       &korvane::ole::DispatchCall<&theClass::pfnSet, CCmdTarget>::Call, 0},
#define DISP_PROPERTY_EX(theClass, szExternalName, pfnGet, pfnSet, vtPropType) \
  DISP_PROPERTY_EX_ID(theClass, szExternalName, KOR_DISPATCH_ID_NEXT, pfnGet, pfnSet, vtPropType)

#define DISP_PROPERTY_ID(theClass, szExternalName, dispid, memberName, vtPropType)                          \
  {dispid, szExternalName, DISPATCH_PROPERTYGET, vtPropType, VTS_NONE,                                      \
   &korvane::ole::DispatchField<&theClass::memberName, CCmdTarget>::Get, 0},                                \
      {dispid, szExternalName, DISPATCH_PROPERTYPUT, VT_EMPTY, korvane::ole::PropertyParams(vtPropType), \
       &korvane::ole::DispatchField<&theClass::memberName, CCmdTarget>::Put, 0},
#define DISP_PROPERTY(theClass, szExternalName, memberName, vtPropType) \
  DISP_PROPERTY_ID(theClass, szExternalName, KOR_DISPATCH_ID_NEXT, memberName, vtPropType)

#define DECLARE_EVENTSINK_MAP()                          \
 public:                                                 \
  static const AFX_EVENTSINKMAP* GetThisEventSinkMap(); \
  const AFX_EVENTSINKMAP* GetEventSinkMap() const override;

#define BEGIN_EVENTSINK_MAP(theClass, baseClass)                                                 \
  const AFX_EVENTSINKMAP* theClass::GetEventSinkMap() const { return GetThisEventSinkMap(); } \
  const AFX_EVENTSINKMAP* theClass::GetThisEventSinkMap() {                                    \
    using TheBaseClass = baseClass;                                                            \
    static const AFX_EVENTSINKMAP_ENTRY eventEntries[] = {
#define ON_EVENT(theClass, id, dispid, pfnHandler, vtsParams) \
  {id, {dispid, "", DISPATCH_METHOD, VT_EMPTY, vtsParams,    \
        &korvane::ole::DispatchCall<&theClass::pfnHandler, CCmdTarget>::Call, 0}},
#define END_EVENTSINK_MAP()                                                                                \
  {0, {DISPID_UNKNOWN, "", 0, VT_EMPTY, "", nullptr, 0}}                                                  \
  }                                                                                                        \
  ;                                                                                                        \
  static const AFX_EVENTSINKMAP eventSinkMap = {&TheBaseClass::GetThisEventSinkMap, &eventEntries[0],     \
                                                sizeof eventEntries / sizeof eventEntries[0] - 1};         \
  return &eventSinkMap;                                                                                    \
  }

// Advises the sink on the source's connection point for iid. With
// bRefCount FALSE the connection holds no reference of the sink (the sink
// belongs to the caller, which unadvises before it goes).
BOOL AfxConnectionAdvise(LPUNKNOWN pUnkSrc, REFIID iid, LPUNKNOWN pUnkSink, BOOL bRefCount, DWORD* pdwCookie);
BOOL AfxConnectionUnadvise(LPUNKNOWN pUnkSrc, REFIID iid, LPUNKNOWN pUnkSink, BOOL bRefCount, DWORD dwCookie);
