// The base of the kit's sub-objects (chart_parts.h): a counted view of one
// place in its owner's model, found again at every call by its finder, its
// dispatch table a static Table() of the derived class; the conversions
// between the interfaces' types and the model's; the macros that declare a
// part's properties and table rows. For the kit's sources only.
#pragma once

#include <atomic>
#include <string>
#include <utility>

#include "kit3d/chart_parts.h"
#include "kit3d/test_hooks.h"
#include "platform/ole/dispatch_table.h"

namespace korvane::kit3d::parts {

using korvane::ole::DispatchMember;
using korvane::ole::DispatchTable;
using korvane::ole::DualCall;
using korvane::ole::DualOut;

// ----------------------------------------------------------- conversions
// Between the interfaces' types and the model's.

inline void Store(bool& m, VARIANT_BOOL v) { m = v != 0; }
inline void Store(int32_t& m, LONG v) { m = v; }
inline void Store(uint32_t& m, LONG v) { m = static_cast<uint32_t>(v); }
inline void Store(float& m, FLOAT v) { m = v; }
inline void Store(double& m, DOUBLE v) { m = v; }
inline void Store(std::string& m, BSTR v) { m = korvane::ole::Utf8FromBstr(v); }

inline HRESULT Give(VARIANT_BOOL* out, bool m) {
  *out = m ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}
inline HRESULT Give(LONG* out, int32_t m) {
  *out = m;
  return S_OK;
}
inline HRESULT Give(LONG* out, uint32_t m) {
  *out = static_cast<LONG>(m);
  return S_OK;
}
inline HRESULT Give(FLOAT* out, float m) {
  *out = m;
  return S_OK;
}
inline HRESULT Give(DOUBLE* out, double m) {
  *out = m;
  return S_OK;
}
inline HRESULT Give(BSTR* out, const std::string& m) {
  *out = korvane::ole::BstrFromUtf8(m);
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

inline std::string Describe(VARIANT_BOOL v) { return DescribeValue(v); }
inline std::string Describe(LONG v) { return DescribeValue(v); }
inline std::string Describe(FLOAT v) { return DescribeValue(v); }
inline std::string Describe(DOUBLE v) { return DescribeValue(v); }
inline std::string Describe(BSTR v) { return DescribeValue(korvane::ole::Utf8FromBstr(v)); }

inline std::string Indexed(const char* name, LONG index) { return std::string(name) + "(" + std::to_string(index) + ")"; }

// ------------------------------------------------------------------ Part

// The base of every part: the control (one reference), the part's path and
// its finder. Derived gives the dispatch table as a static Table() over its
// own members.
template <class Derived, class Interface, class Target>
class Part : public Interface {
 public:
  Part(PartOwner* control, std::string path, Finder<Target> find)
      : m_control(control), m_path(std::move(path)), m_find(std::move(find)) {
    m_control->AddRef();
  }
  Part(const Part&) = delete;
  Part& operator=(const Part&) = delete;

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (TestHooks::Refuses(riid)) return E_NOINTERFACE;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, Interface::kIid))
      *ppv = static_cast<Interface*>(this);
    else
      *ppv = OtherInterface(riid);
    if (*ppv == nullptr) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    const ULONG count = --m_refs;
    if (count == 0) delete this;
    return count;
  }
  HRESULT GetTypeInfoCount(UINT* pctinfo) override {
    if (pctinfo == nullptr) return E_POINTER;
    *pctinfo = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override {
    if (ppTInfo != nullptr) *ppTInfo = nullptr;
    return DISP_E_BADINDEX;
  }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return Derived::Table().GetIDsOfNames(names, count, ids);
  }
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excep, UINT* argErr) override {
    return Derived::Table().Invoke(static_cast<Derived*>(this), id, riid, lcid, flags, params, result, excep,
                                   argErr);
  }

 protected:
  virtual ~Part() { m_control->Release(); }
  // An interface beside the part's own, or null.
  virtual void* OtherInterface(REFIID) { return nullptr; }

  Target* Find(bool write) { return m_find(m_control->Model(), write); }

  // A read: the hooks, then f(target).
  template <class F>
  HRESULT Read(const char* member, F&& f) {
    const HRESULT hr = TestHooks::Enter(member);
    if (hr != S_OK) return hr;
    Target* target = Find(false);
    if (target == nullptr) return kPartGone;
    return f(*target);
  }
  // A put or a call: the hooks, f(target), then its transcript line (the
  // member and what describe() gives) and the control's repaint.
  template <class D, class F>
  HRESULT Change(const char* member, D&& describe, F&& f) {
    HRESULT hr = TestHooks::Enter(member);
    if (hr != S_OK) return hr;
    Target* target = Find(true);
    if (target == nullptr) return kPartGone;
    hr = f(*target);
    if (FAILED(hr)) return hr;
    if (TestHooks::Recording()) TestHooks::Record(ChildPath(member) + describe());
    m_control->Changed();
    return hr;
  }
  // A property over a place of the target that pick(target) gives.
  template <class V, class Pick>
  HRESULT ReadThrough(const char* member, V* out, Pick pick) {
    if (out == nullptr) return E_POINTER;
    return Read(member, [&](Target& target) { return Give(out, pick(target)); });
  }
  template <class V, class Pick>
  HRESULT WriteThrough(const char* member, V value, Pick pick) {
    return Change(
        member, [&] { return " = " + Describe(value); },
        [&](Target& target) {
          Store(pick(target), value);
          return S_OK;
        });
  }
  template <class V, class M>
  HRESULT ReadField(const char* member, M Target::*field, V* out) {
    return ReadThrough(member, out, [field](Target& target) -> M& { return target.*field; });
  }
  template <class V, class M>
  HRESULT WriteField(const char* member, M Target::*field, V value) {
    return WriteThrough(member, value, [field](Target& target) -> M& { return target.*field; });
  }
  // A method of one value: its transcript line is "Name(value)".
  template <class V, class F>
  HRESULT Call1(const char* member, V value, F&& f) {
    return Change(
        member, [&] { return "(" + Describe(value) + ")"; },
        [&](Target& target) {
          f(target);
          return S_OK;
        });
  }
  // A sub-object: the hooks and the part's own place, then make().
  template <class I, class Make>
  HRESULT Child(const char* member, I** out, Make&& make) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    const HRESULT hr = Read(member, [](Target&) { return S_OK; });
    if (FAILED(hr)) return hr;
    *out = make();
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  // A sub-object of part class P over the place of the target that
  // pick(target, write) gives, on the path of the member.
  template <class P, class T, class I, class Pick>
  HRESULT SubObject(const char* member, I** out, Pick pick) {
    return Child(member, out, [&] { return new P(m_control, ChildPath(member), Sub<T>(pick)); });
  }
  std::string ChildPath(const std::string& name) const { return m_path.empty() ? name : m_path + "." + name; }
  // The finder of a place inside the target: pick(target, write).
  template <class T, class Pick>
  Finder<T> Sub(Pick pick) const {
    Finder<Target> parent = m_find;
    return [parent, pick](ChartModel& model, bool write) -> T* {
      Target* target = parent(model, write);
      return target != nullptr ? pick(*target, write) : nullptr;
    };
  }

  PartOwner* m_control;
  std::string m_path;
  Finder<Target> m_find;

 private:
  std::atomic<ULONG> m_refs{1};
};

// A scalar property over a field of the target.
#define KIT3D_FIELD(VType, Name, field)                                                     \
  HRESULT get_##Name(VType* value) override { return this->ReadField(#Name, &Target::field, value); } \
  HRESULT put_##Name(VType value) override { return this->WriteField(#Name, &Target::field, value); }

#define KIT3D_ROW_GET(id, Name, vt) {id, #Name, DISPATCH_PROPERTYGET, vt, VTS_NONE, &DualOut<&Self::get_##Name>::Call}
#define KIT3D_ROW_PUT(id, Name, vts) {id, #Name, DISPATCH_PROPERTYPUT, VT_EMPTY, vts, &DualCall<&Self::put_##Name>::Call}
#define KIT3D_ROW_PROP(id, Name, vt, vts) KIT3D_ROW_GET(id, Name, vt), KIT3D_ROW_PUT(id, Name, vts)
#define KIT3D_ROW_AT(id, Name)                                                                     \
  {id, #Name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, VT_DISPATCH, VTS_I4, &DualOut<&Self::get_##Name>::Call}
#define KIT3D_TABLE(...)                                                          \
  static const DispatchTable& Table() {                                           \
    static const DispatchMember kMembers[] = {__VA_ARGS__};                       \
    static const DispatchTable table(kMembers, sizeof kMembers / sizeof kMembers[0]); \
    return table;                                                                 \
  }


}  // namespace korvane::kit3d::parts
