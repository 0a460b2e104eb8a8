// The script control through its dispatch ids: languages, code, objects,
// the error object and the error and time-out events.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/ole/connection_point.h"
#include "platform/script/script_control.h"
#include "platform/script/tests/test_object.h"

namespace {

using namespace korvane::script;

// Keeps the ids of the events it is told.
class EventSink : public IDispatch {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
        IsEqualIID(riid, DIID_DScriptControlSource)) {
      *ppv = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    events.push_back(id);
    return S_OK;
  }
  std::vector<DISPID> events;
};

class Control {
 public:
  Control() {
    CoInitialize(nullptr);
    RegisterScriptControlClass();
    EXPECT_EQ(CoCreateInstance(CLSID_ScriptControl, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&dispatch)),
              S_OK);
    IConnectionPointContainer* container = nullptr;
    dispatch->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
    container->FindConnectionPoint(DIID_DScriptControlSource, &point);
    container->Release();
    point->Advise(&sink, &cookie);
  }
  ~Control() {
    point->Unadvise(cookie);
    point->Release();
    dispatch->Release();
    CoUninitialize();
  }

  // Invokes with the arguments left to right; the exception's description
  // goes to `error`.
  HRESULT Call(DISPID id, WORD kind, std::vector<VARIANT> args, VARIANT* result = nullptr,
               std::string* error = nullptr) {
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    DISPID put = DISPID_PROPERTYPUT;
    if (kind == DISPATCH_PROPERTYPUT) {
      params.rgdispidNamedArgs = &put;
      params.cNamedArgs = 1;
    }
    EXCEPINFO info{};
    const HRESULT hr = dispatch->Invoke(id, IID_NULL, 0, kind, &params, result, &info, nullptr);
    if (error != nullptr && info.bstrDescription != nullptr) *error = korvane::ole::Utf8FromBstr(info.bstrDescription);
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
    for (VARIANT& arg : args) VariantClear(&arg);
    return hr;
  }
  static VARIANT Text(const char* text) {
    VARIANT v;
    v.vt = VT_BSTR;
    v.bstrVal = korvane::ole::BstrFromUtf8(text);
    return v;
  }
  long ErrorNumber() {
    VARIANT error;
    VariantInit(&error);
    Call(kDispError, DISPATCH_PROPERTYGET, {}, &error);
    DISPPARAMS none{};
    VARIANT number;
    VariantInit(&number);
    error.pdispVal->Invoke(kDispErrorNumber, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &number, nullptr, nullptr);
    VariantClear(&error);
    return number.lVal;
  }

  IDispatch* dispatch = nullptr;
  IConnectionPoint* point = nullptr;
  DWORD cookie = 0;
  EventSink sink;
};

TEST(ScriptControl, RunsJScriptAndRefusesVBScript) {
  Control control;
  std::string error;
  EXPECT_EQ(control.Call(kDispLanguage, DISPATCH_PROPERTYPUT, {Control::Text("VBScript")}, nullptr, &error),
            DISP_E_EXCEPTION);
  EXPECT_EQ(error, "VBScript is not available");
  ASSERT_EQ(control.Call(kDispLanguage, DISPATCH_PROPERTYPUT, {Control::Text("JScript")}), S_OK);

  script_test::TestObject object;
  VARIANT target;
  target.vt = VT_DISPATCH;
  target.pdispVal = &object;
  object.AddRef();
  VARIANT members;
  members.vt = VT_BOOL;
  members.boolVal = VARIANT_TRUE;
  ASSERT_EQ(control.Call(kDispAddObject, DISPATCH_METHOD, {Control::Text("Box"), target, members}), S_OK);
  ASSERT_EQ(control.Call(kDispAddCode, DISPATCH_METHOD, {Control::Text("function Go() { Box.Caption = 'set'; }")}),
            S_OK);
  ASSERT_EQ(control.Call(kDispRun, DISPATCH_METHOD, {Control::Text("Go")}), S_OK);
  EXPECT_EQ(object.caption, "set");
  EXPECT_TRUE(control.sink.events.empty());

  // A syntax error: the error event, then the exception; the error object
  // keeps the number until it is cleared.
  EXPECT_EQ(control.Call(kDispAddCode, DISPATCH_METHOD, {Control::Text("function (")}), DISP_E_EXCEPTION);
  EXPECT_EQ(control.sink.events, (std::vector<DISPID>{kEventError}));
  EXPECT_EQ(control.ErrorNumber(), 1002);
  control.Call(kDispReset, DISPATCH_METHOD, {});
}

TEST(ScriptControl, ScriptsPastTheTimeLimitFireTheTimeoutEvent) {
  auto clock = std::make_shared<korvane::ManualClock>();
  korvane::SetClock(clock);
  {
    Control control;
    control.Call(kDispLanguage, DISPATCH_PROPERTYPUT, {Control::Text("JScript")});
    VARIANT limit;
    limit.vt = VT_I4;
    limit.lVal = 500;
    control.Call(kDispTimeout, DISPATCH_PROPERTYPUT, {limit});
    control.Call(kDispAddCode, DISPATCH_METHOD, {Control::Text("function Spin() { while (true) {} }")});
    std::atomic<bool> done{false};
    std::thread mover([&] {
      while (!done) {
        clock->Advance(50);
        std::this_thread::yield();
      }
    });
    EXPECT_EQ(control.Call(kDispRun, DISPATCH_METHOD, {Control::Text("Spin")}), DISP_E_EXCEPTION);
    done = true;
    mover.join();
    EXPECT_EQ(control.sink.events, (std::vector<DISPID>{kEventTimeout}));
  }
  korvane::SetClock(nullptr);
}

}  // namespace
