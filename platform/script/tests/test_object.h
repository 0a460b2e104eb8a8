// An automation object for script tests: a Caption text, a Count number, a
// Visible flag and an Add method that sums its two arguments.
#pragma once

#include <atomic>
#include <string>

#include "platform/ole/dispatch_table.h"

namespace script_test {

class TestObject : public korvane::ole::TableDispatch<TestObject> {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IDispatch)) {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    *ppv = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }

  BSTR GetCaption() { return korvane::ole::BstrFromUtf8(caption); }
  void SetCaption(const char* value) { caption = value; }
  double GetCount() { return count; }
  void SetCount(double value) { count = value; }
  bool GetVisible() { return visible; }
  void SetVisible(bool value) { visible = value; }
  double Add(double a, double b) { return a + b; }

  std::string caption = "start";
  double count = 0;
  bool visible = false;
  std::atomic<ULONG> refs{1};

 private:
  friend class korvane::ole::TableDispatch<TestObject>;
  static const korvane::ole::DispatchTable& Table() {
    using korvane::ole::DispatchCall;
    static const korvane::ole::DispatchMember kMembers[] = {
        {1, "Caption", DISPATCH_PROPERTYGET, VT_BSTR, VTS_NONE, &DispatchCall<&TestObject::GetCaption>::Call},
        {1, "Caption", DISPATCH_PROPERTYPUT, VT_EMPTY, VTS_BSTR, &DispatchCall<&TestObject::SetCaption>::Call},
        {2, "Count", DISPATCH_PROPERTYGET, VT_R8, VTS_NONE, &DispatchCall<&TestObject::GetCount>::Call},
        {2, "Count", DISPATCH_PROPERTYPUT, VT_EMPTY, VTS_R8, &DispatchCall<&TestObject::SetCount>::Call},
        {3, "Visible", DISPATCH_PROPERTYGET, VT_BOOL, VTS_NONE, &DispatchCall<&TestObject::GetVisible>::Call},
        {3, "Visible", DISPATCH_PROPERTYPUT, VT_EMPTY, VTS_BOOL, &DispatchCall<&TestObject::SetVisible>::Call},
        {4, "Add", DISPATCH_METHOD, VT_R8, VTS_R8 VTS_R8, &DispatchCall<&TestObject::Add>::Call},
    };
    static const korvane::ole::DispatchTable table(kMembers, sizeof kMembers / sizeof kMembers[0]);
    return table;
  }
};

}  // namespace script_test
