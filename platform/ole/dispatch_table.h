// Dispatch from one table per interface.
//
// Each row names a member: its dispatch id, its name, its kind (a method, a
// property's get or a property's put; a property has a get row and a put row
// under one id), its result type and its parameter types. Parameter types
// are written as a string of type bytes (the VTS_ strings below: one byte per
// parameter, a by-reference parameter marked with VT_MFCBYREF). The row's
// call is a thunk made from a member function by DispatchCall<&C::Member>;
// it is given the arguments left to right, already converted to the row's
// types, and converts the member's own argument and result types from and
// to variants (DispatchValue).
//
// DispatchTable::Invoke checks the call before any member runs: the kind,
// the count of arguments (never reading past cArgs), named arguments, each
// argument's type (converted with VariantChangeTypeEx; by-reference
// arguments must be of the row's type exactly), and reports the argument at
// fault in puArgErr (its index in rgvarg). A member reports an error of its
// own by throwing DispatchError, which Invoke answers with
// DISP_E_EXCEPTION and the error in the EXCEPINFO.
#pragma once

#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/ole/dispatch.h"

// Parameter type strings: one byte per parameter.
#define VT_MFCBYREF 0x40
#define VTS_NONE ""
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R4 "\x04"
#define VTS_R8 "\x05"
#define VTS_CY "\x06"
#define VTS_DATE "\x07"
#define VTS_BSTR "\x08"
#define VTS_WBSTR VTS_BSTR
#define VTS_DISPATCH "\x09"
#define VTS_SCODE "\x0A"
#define VTS_BOOL "\x0B"
#define VTS_VARIANT "\x0C"
#define VTS_UNKNOWN "\x0D"
#define VTS_UI1 "\x11"
#define VTS_PI2 "\x42"
#define VTS_PI4 "\x43"
#define VTS_PR4 "\x44"
#define VTS_PR8 "\x45"
#define VTS_PCY "\x46"
#define VTS_PDATE "\x47"
#define VTS_PBSTR "\x48"
#define VTS_PDISPATCH "\x49"
#define VTS_PSCODE "\x4A"
#define VTS_PBOOL "\x4B"
#define VTS_PVARIANT "\x4C"
#define VTS_PUNKNOWN "\x4D"
#define VTS_PUI1 "\x51"

namespace korvane::ole {

// The variant type of one byte of a parameter type string.
inline VARTYPE VarTypeOfParam(BYTE param) {
  return (param & VT_MFCBYREF) != 0 ? static_cast<VARTYPE>(VT_BYREF | (param & ~VT_MFCBYREF)) : param;
}

// An error a member reports to its automation client.
struct DispatchError {
  SCODE scode = DISP_E_EXCEPTION;
  WORD wCode = 0;
  std::string source;
  std::string description;
};

// Fills an EXCEPINFO from the error (the texts as new strings).
void FillExcepInfo(const DispatchError& error, EXCEPINFO* info);

// A row's call: the object, the arguments left to right, the row's result
// type and the variant to put the result in.
typedef HRESULT (*DispatchThunk)(void* object, VARIANT* args, VARTYPE resultType, VARIANT* result);

struct DispatchMember {
  DISPID id;
  const char* name;
  WORD kind;           // DISPATCH_METHOD, DISPATCH_PROPERTYGET or DISPATCH_PROPERTYPUT
  VARTYPE result;      // VT_EMPTY: none
  const char* params;  // VTS_ bytes; a put row's last parameter is the value
  DispatchThunk call;
  BYTE optional = 0;  // trailing VTS_VARIANT parameters that may be left out
};

class DispatchTable {
 public:
  // The rows stay the caller's (a static array).
  constexpr DispatchTable(const DispatchMember* members, size_t count) : m_members(members), m_count(count) {}

  // The row of the id for a call of the kinds in wFlags, or null.
  const DispatchMember* Find(DISPID id, WORD wFlags) const;
  // The id of a member's name in any letter case (ASCII letters), or
  // DISPID_UNKNOWN.
  DISPID IdOfName(const std::string& name) const;

  HRESULT GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, DISPID* rgDispId) const;
  HRESULT Invoke(void* object, DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                 DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) const;

  const DispatchMember* begin() const { return m_members; }
  const DispatchMember* end() const { return m_members + m_count; }

 private:
  const DispatchMember* m_members;
  size_t m_count;
};

// The IDispatch members of an object served by one dispatch table without
// type information: Derived gives the table as a static Table() (a friend of
// this class may reach a private one), and calls are made on the Derived
// object itself.
template <class Derived>
class TableDispatch : public IDispatch {
 public:
  HRESULT GetTypeInfoCount(UINT* pctinfo) override {
    if (pctinfo == nullptr) return E_POINTER;
    *pctinfo = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override {
    if (ppTInfo != nullptr) *ppTInfo = nullptr;
    return DISP_E_BADINDEX;
  }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId) override {
    return Derived::Table().GetIDsOfNames(rgszNames, cNames, rgDispId);
  }
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excep, UINT* argErr) override {
    return Derived::Table().Invoke(static_cast<Derived*>(this), id, riid, lcid, flags, params, result, excep,
                                   argErr);
  }
};

// --- Converting a member's arguments and results ---------------------------
//
// DispatchValue<T>(variant).Get() gives a member's argument of type T from
// the argument converted to the row's type; DispatchValue<T>::Put(value,
// type, out) makes the result variant of the row's type. Layers above add
// their own types (texts of the class library) by specialising it.

template <class T, class Enable = void>
struct DispatchValue;

template <class T>
struct DispatchValue<T, std::enable_if_t<std::is_arithmetic_v<T>>> {
  explicit DispatchValue(VARIANT& v) : m_v(v) {}
  T Get() const {
    switch (m_v.vt) {
      case VT_I2: return static_cast<T>(m_v.iVal);
      case VT_I4: return static_cast<T>(m_v.lVal);
      case VT_UI1: return static_cast<T>(m_v.bVal);
      case VT_R4: return static_cast<T>(m_v.fltVal);
      case VT_R8: return static_cast<T>(m_v.dblVal);
      case VT_DATE: return static_cast<T>(m_v.date);
      case VT_ERROR: return static_cast<T>(m_v.scode);
      // A BOOL (int) is TRUE; a VARIANT_BOOL (short) keeps -1.
      case VT_BOOL: return m_v.boolVal == 0 ? T(0) : (std::is_same_v<T, short> ? T(-1) : T(1));
      default: return T();
    }
  }
  static void Put(T value, VARTYPE vt, VARIANT& out) {
    out.vt = vt;
    switch (vt) {
      case VT_I2: out.iVal = static_cast<SHORT>(value); break;
      case VT_I4: out.lVal = static_cast<LONG>(value); break;
      case VT_UI1: out.bVal = static_cast<BYTE>(value); break;
      case VT_R4: out.fltVal = static_cast<FLOAT>(value); break;
      case VT_R8: out.dblVal = static_cast<DOUBLE>(value); break;
      case VT_DATE: out.date = static_cast<DATE>(value); break;
      case VT_ERROR: out.scode = static_cast<SCODE>(value); break;
      case VT_BOOL: out.boolVal = value != 0 ? VARIANT_TRUE : VARIANT_FALSE; break;
      default: out.vt = VT_EMPTY; break;
    }
  }
  VARIANT& m_v;
};

// Pointers a by-reference argument gives: the caller's own value.
template <class T>
struct DispatchValue<T*, std::enable_if_t<!std::is_same_v<std::remove_cv_t<T>, char>>> {
  explicit DispatchValue(VARIANT& v) : m_v(v) {}
  T* Get() const {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, VARIANT>) {
      // VTS_PVARIANT gives the caller's variant; VTS_VARIANT this copy of it.
      return m_v.vt == (VT_BYREF | VT_VARIANT) ? m_v.pvarVal : &m_v;
    } else if constexpr (std::is_base_of_v<IUnknown, T>) {
      return static_cast<T*>(m_v.punkVal);  // VTS_DISPATCH, VTS_UNKNOWN
    } else if constexpr (std::is_same_v<std::remove_cv_t<T>, OLECHAR>) {
      return m_v.bstrVal;  // VTS_BSTR as a BSTR
    } else if constexpr (std::is_same_v<std::remove_cv_t<T>, SAFEARRAY>) {
      return m_v.parray;
    } else {
      return static_cast<T*>(m_v.byref);
    }
  }
  static void Put(T* value, VARTYPE vt, VARIANT& out) {
    // A BSTR or an interface result passes to the caller as it stands: the
    // member gives up its string or reference.
    out.vt = vt;
    if constexpr (std::is_same_v<std::remove_cv_t<T>, OLECHAR>) {
      out.bstrVal = const_cast<BSTR>(value);
    } else if constexpr (std::is_base_of_v<IUnknown, T>) {
      out.punkVal = value;
    } else if constexpr (std::is_same_v<std::remove_cv_t<T>, SAFEARRAY>) {
      out.parray = value;
    } else {
      out.vt = VT_EMPTY;
    }
  }
  VARIANT& m_v;
};

template <>
struct DispatchValue<VARIANT> {
  explicit DispatchValue(VARIANT& v) : m_v(v) {}
  VARIANT& Get() const { return m_v.vt == (VT_BYREF | VT_VARIANT) ? *m_v.pvarVal : m_v; }
  // A variant result is moved to the caller.
  static void Put(const VARIANT& value, VARTYPE, VARIANT& out) { out = value; }
  VARIANT& m_v;
};

template <>
struct DispatchValue<CY> {
  explicit DispatchValue(VARIANT& v) : m_v(v) {}
  CY Get() const { return m_v.cyVal; }
  static void Put(CY value, VARTYPE, VARIANT& out) {
    out.vt = VT_CY;
    out.cyVal = value;
  }
  VARIANT& m_v;
};

template <>
struct DispatchValue<const char*> {
  explicit DispatchValue(VARIANT& v) : m_text(Utf8FromBstr(v.vt == VT_BSTR ? v.bstrVal : nullptr)) {}
  const char* Get() const { return m_text.c_str(); }
  std::string m_text;
};

template <class T>
using DispatchKey = std::conditional_t<std::is_reference_v<T>, std::remove_cv_t<std::remove_reference_t<T>>, T>;

// The thunk of a member function: DispatchCall<&C::Member>::Call, or with
// Base, of an object given as a pointer to its base class Base.
template <auto Member, class Base = void>
struct DispatchCall;

template <class C, class R, class... A, R (C::*Member)(A...), class Base>
struct DispatchCall<Member, Base> {
  static HRESULT Call(void* object, VARIANT* args, VARTYPE resultType, VARIANT* result) {
    C* target;
    if constexpr (std::is_void_v<Base>)
      target = static_cast<C*>(object);
    else
      target = static_cast<C*>(static_cast<Base*>(object));
    return Run(target, args, resultType, result, std::index_sequence_for<A...>{});
  }

 private:
  template <size_t... I>
  static HRESULT Run(C* target, [[maybe_unused]] VARIANT* args, [[maybe_unused]] VARTYPE resultType,
                     [[maybe_unused]] VARIANT* result, std::index_sequence<I...>) {
    std::tuple<DispatchValue<DispatchKey<A>>...> values{DispatchValue<DispatchKey<A>>(args[I])...};
    if constexpr (std::is_void_v<R>) {
      (target->*Member)(std::get<I>(values).Get()...);
    } else {
      DispatchValue<DispatchKey<R>>::Put((target->*Member)(std::get<I>(values).Get()...), resultType,
                                         *result);
    }
    return S_OK;
  }
};

// The thunks of a dual interface's own members, so that its virtual table
// and its dispatch table run the same code: a member answers an HRESULT,
// which the call passes on. DualCall<&I::Member> gives every row argument to
// the member; DualOut<&I::Member> gives all but its last parameter, a
// pointer to the result, which the row's result is made from when the
// member succeeds.
template <auto Member>
struct DualCall;

template <class C, class... A, HRESULT (C::*Member)(A...)>
struct DualCall<Member> {
  static HRESULT Call(void* object, VARIANT* args, VARTYPE, VARIANT*) {
    return Run(static_cast<C*>(object), args, std::index_sequence_for<A...>{});
  }

 private:
  template <size_t... I>
  static HRESULT Run(C* target, [[maybe_unused]] VARIANT* args, std::index_sequence<I...>) {
    std::tuple<DispatchValue<DispatchKey<A>>...> values{DispatchValue<DispatchKey<A>>(args[I])...};
    return (target->*Member)(std::get<I>(values).Get()...);
  }
};

template <auto Member>
struct DualOut;

template <class C, class... A, HRESULT (C::*Member)(A...)>
struct DualOut<Member> {
  static HRESULT Call(void* object, VARIANT* args, VARTYPE resultType, VARIANT* result) {
    return Run(static_cast<C*>(object), args, resultType, result, std::make_index_sequence<sizeof...(A) - 1>{});
  }

 private:
  using Out = std::remove_pointer_t<std::tuple_element_t<sizeof...(A) - 1, std::tuple<A...>>>;

  template <size_t... I>
  static HRESULT Run(C* target, [[maybe_unused]] VARIANT* args, VARTYPE resultType, VARIANT* result,
                     std::index_sequence<I...>) {
    using Inputs = std::tuple<A...>;
    std::tuple<DispatchValue<DispatchKey<std::tuple_element_t<I, Inputs>>>...> values{
        DispatchValue<DispatchKey<std::tuple_element_t<I, Inputs>>>(args[I])...};
    Out out{};
    const HRESULT hr = (target->*Member)(std::get<I>(values).Get()..., &out);
    if (SUCCEEDED(hr)) DispatchValue<Out>::Put(out, resultType, *result);
    return hr;
  }
};

}  // namespace korvane::ole
