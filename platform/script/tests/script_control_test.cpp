// The script control through its dispatch ids: languages, code, objects,
// the error object and the error and time-out events.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/memory.h"
#include "platform/ole/connection_point.h"
#include "platform/ole/control.h"
#include "platform/ole/stream.h"
#include "platform/script/script_control.h"
#include "platform/script/tests/test_object.h"

namespace KORVANE_FILE_NAMESPACE {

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

// A stream over the bytes (at its start).
IStream* StreamOf(const std::vector<BYTE>& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!bytes.empty()) std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  IStream* stream = nullptr;
  CreateStreamOnHGlobal(block, TRUE, &stream);
  return stream;
}

std::vector<BYTE> Saved(IPersistStreamInit* persist) {
  IStream* stream = nullptr;
  CreateStreamOnHGlobal(nullptr, TRUE, &stream);
  EXPECT_EQ(persist->Save(stream, TRUE), S_OK);
  ULARGE_INTEGER size{};
  LARGE_INTEGER zero{};
  stream->Seek(zero, STREAM_SEEK_CUR, &size);
  stream->Seek(zero, STREAM_SEEK_SET, nullptr);
  std::vector<BYTE> saved(static_cast<size_t>(size.QuadPart));
  ULONG read = 0;
  stream->Read(saved.data(), static_cast<ULONG>(saved.size()), &read);
  stream->Release();
  return saved;
}

TEST(ScriptControl, KeepsItsSettingsInFortyBytes) {
  Control control;
  IPersistStreamInit* persist = nullptr;
  ASSERT_EQ(control.dispatch->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist)), S_OK);
  ASSERT_EQ(persist->InitNew(), S_OK);
  // Version 1, 10,000 ms, AllowUI on, UseSafeSubset off, no language.
  std::vector<BYTE> fresh(40, 0);
  fresh[0] = 1;
  fresh[4] = 0x10;
  fresh[5] = 0x27;
  fresh[8] = 1;
  EXPECT_EQ(Saved(persist), fresh);

  control.Call(kDispLanguage, DISPATCH_PROPERTYPUT, {Control::Text("jscript")});
  VARIANT limit;
  limit.vt = VT_I4;
  limit.lVal = 500;
  control.Call(kDispTimeout, DISPATCH_PROPERTYPUT, {limit});
  EXPECT_EQ(persist->IsDirty(), S_OK);
  std::vector<BYTE> set = fresh;
  set[4] = 0xF4;
  set[5] = 0x01;
  std::memcpy(&set[16], "JScript", 7);
  EXPECT_EQ(Saved(persist), set);
  EXPECT_EQ(persist->IsDirty(), S_FALSE);

  // Read back into a new control.
  Control other;
  IPersistStreamInit* otherPersist = nullptr;
  other.dispatch->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&otherPersist));
  IStream* stream = StreamOf(set);
  EXPECT_EQ(otherPersist->Load(stream), S_OK);
  stream->Release();
  VARIANT timeout;
  VariantInit(&timeout);
  other.Call(kDispTimeout, DISPATCH_PROPERTYGET, {}, &timeout);
  EXPECT_EQ(timeout.lVal, 500);
  EXPECT_EQ(other.Call(kDispAddCode, DISPATCH_METHOD, {Control::Text("var a = 1;")}), S_OK);

  // Cut, damaged and garbage states are refused and change nothing.
  std::vector<std::vector<BYTE>> refused = {std::vector<BYTE>(set.begin(), set.begin() + 39), {}};
  for (size_t at : {0u, 4u, 8u}) {
    std::vector<BYTE> damaged = set;
    damaged[at] = 7;
    damaged[at + 3] = 0x80;
    refused.push_back(damaged);
  }
  std::vector<BYTE> unterminated = set;
  std::fill(unterminated.begin() + 16, unterminated.end(), 'A');
  refused.push_back(unterminated);
  std::vector<BYTE> vbscript = fresh;
  std::memcpy(&vbscript[16], "VBScript", 8);
  refused.push_back(vbscript);
  for (const std::vector<BYTE>& bytes : refused) {
    IStream* bad = StreamOf(bytes);
    EXPECT_EQ(otherPersist->Load(bad), STG_E_READFAULT);
    bad->Release();
  }
  VariantInit(&timeout);
  other.Call(kDispTimeout, DISPATCH_PROPERTYGET, {}, &timeout);
  EXPECT_EQ(timeout.lVal, 500);
  otherPersist->Release();
  persist->Release();
}

TEST(ScriptControl, ModulesCodeObjectAndProcedures) {
  Control control;
  control.Call(kDispLanguage, DISPATCH_PROPERTYPUT, {Control::Text("JScript")});
  ASSERT_EQ(control.Call(kDispAddCode, DISPATCH_METHOD,
                         {Control::Text("var total = 5;\nfunction add(a, b) { return a + b; }\n"
                                        "function fail() { throw new Error('no'); }")}),
            S_OK);
  auto get = [](IDispatch* object, DISPID id, VARIANT* result, std::vector<VARIANT> args = {}) {
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    VariantInit(result);
    return object->Invoke(id, IID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &params, result, nullptr,
                          nullptr);
  };
  auto number = [](long value) {
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = value;
    return v;
  };

  // One module, "Global", with the control's code object and procedures.
  VARIANT modules;
  ASSERT_EQ(get(control.dispatch, kDispModules, &modules), S_OK);
  VARIANT count;
  get(modules.pdispVal, kDispCount, &count);
  EXPECT_EQ(count.lVal, 1);
  VARIANT module;
  ASSERT_EQ(get(modules.pdispVal, kDispItem, &module, {number(1)}), S_OK);
  VARIANT name;
  get(module.pdispVal, kDispName, &name);
  EXPECT_EQ(korvane::ole::Utf8FromBstr(name.bstrVal), "Global");
  VariantClear(&name);
  EXPECT_EQ(get(modules.pdispVal, kDispItem, &name, {number(2)}), DISP_E_EXCEPTION);

  // The procedures, by their names and argument counts.
  VARIANT procedures;
  ASSERT_EQ(get(module.pdispVal, kDispProcedures, &procedures), S_OK);
  get(procedures.pdispVal, kDispCount, &count);
  ASSERT_EQ(count.lVal, 2);
  std::vector<std::string> names;
  for (long i = 1; i <= 2; ++i) {
    VARIANT procedure;
    ASSERT_EQ(get(procedures.pdispVal, kDispItem, &procedure, {number(i)}), S_OK);
    get(procedure.pdispVal, kDispName, &name);
    VARIANT args;
    get(procedure.pdispVal, kDispNumArgs, &args);
    names.push_back(korvane::ole::Utf8FromBstr(name.bstrVal) + "/" + std::to_string(args.lVal));
    VariantClear(&name);
    VariantClear(&procedure);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"add/2", "fail/0"}));
  EXPECT_EQ(get(procedures.pdispVal, kDispItem, &name, {number(3)}), DISP_E_EXCEPTION);

  // The code object calls functions and reads and sets globals by name.
  VARIANT code;
  ASSERT_EQ(get(control.dispatch, kDispCodeObject, &code), S_OK);
  auto idOf = [&](const char* member) {
    std::u16string wide = korvane::Utf8ToUtf16(member);
    LPOLESTR names[] = {wide.data()};
    DISPID id = DISPID_UNKNOWN;
    code.pdispVal->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    return id;
  };
  VARIANT sum;
  ASSERT_EQ(get(code.pdispVal, idOf("add"), &sum, {number(2), number(3)}), S_OK);
  EXPECT_EQ(sum.lVal, 5);
  VARIANT total;
  ASSERT_EQ(get(code.pdispVal, idOf("total"), &total), S_OK);
  EXPECT_EQ(total.lVal, 5);
  VARIANT seven = number(7);
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS putParams{&seven, &put, 1, 1};
  ASSERT_EQ(code.pdispVal->Invoke(idOf("total"), IID_NULL, 0, DISPATCH_PROPERTYPUT, &putParams, nullptr, nullptr,
                                  nullptr),
            S_OK);
  VARIANT read;
  control.Call(kDispEval, DISPATCH_METHOD, {Control::Text("total")}, &read);
  EXPECT_EQ(read.lVal, 7);
  EXPECT_EQ(idOf("nothing"), DISPID_UNKNOWN);
  // A failing function raises the error event as any script error does.
  EXPECT_EQ(get(code.pdispVal, idOf("fail"), &read), DISP_E_EXCEPTION);
  EXPECT_EQ(control.sink.events, (std::vector<DISPID>{kEventError}));
  VariantClear(&code);
  VariantClear(&procedures);
  VariantClear(&module);
  VariantClear(&modules);
}

}  // namespace
