#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/kernel/codepage.h"
#include "platform/ole/connection_point.h"
#include "platform/ole/dispatch_table.h"
#include "platform/ole/tests/test_server_fixture.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::ole::BstrFromUtf8;
using korvane::ole::Utf8FromBstr;

VARIANT I4(LONG v) { VARIANT x; VariantInit(&x); x.vt = VT_I4; x.lVal = v; return x; }
VARIANT Text(const char* text) { VARIANT x; VariantInit(&x); x.vt = VT_BSTR; x.bstrVal = BstrFromUtf8(text); return x; }

class Dispatch : public korvane::test::TestServerFixture {
 protected:
  void SetUp() override {
    TestServerFixture::SetUp();
    m_counter = NewCounter();
    ASSERT_NE(m_counter, nullptr);
  }
  void TearDown() override {
    if (m_counter != nullptr) m_counter->Release();
    TestServerFixture::TearDown();
  }

  // Invokes with the arguments given left to right.
  HRESULT Call(DISPID id, WORD flags, std::vector<VARIANT> args, VARIANT* result, UINT* argErr = nullptr,
               EXCEPINFO* excep = nullptr) {
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params = {reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    const HRESULT hr = m_counter->Invoke(id, IID_NULL, 0x0409, flags, &params, result, excep, argErr);
    for (VARIANT& v : reversed) VariantClear(&v);
    return hr;
  }

  IDispatch* m_counter = nullptr;
};

TEST_F(Dispatch, InvokesByIdAndByNameInAnyLetterCase) {
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(Call(1, DISPATCH_METHOD, {I4(2), I4(3)}, &result), S_OK);
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, 5);

  // Arguments are converted to the member's types.
  ASSERT_EQ(Call(1, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {Text("40"), I4(2)}, &result), S_OK);
  EXPECT_EQ(result.lVal, 42);

  std::u16string name = u"aDD";
  LPOLESTR names[] = {name.data()};
  DISPID id = 0;
  ASSERT_EQ(m_counter->GetIDsOfNames(IID_NULL, names, 1, 0x0409, &id), S_OK);
  EXPECT_EQ(id, 1);
  std::u16string unknown = u"Subtract";
  names[0] = unknown.data();
  EXPECT_EQ(m_counter->GetIDsOfNames(IID_NULL, names, 1, 0x0409, &id), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(id, DISPID_UNKNOWN);

  // The default member, read through VariantChangeType of the object.
  VARIANT object;
  VariantInit(&object);
  object.vt = VT_DISPATCH;
  object.pdispVal = m_counter;
  VARIANT count;
  VariantInit(&count);
  ASSERT_EQ(VariantChangeType(&count, &object, 0, VT_I4), S_OK);
  EXPECT_EQ(count.lVal, 2);
  EXPECT_EQ(VariantChangeType(&count, &object, VARIANT_NOVALUEPROP, VT_I4), DISP_E_TYPEMISMATCH);
}

TEST_F(Dispatch, PutsAPropertyByItsNamedArgument) {
  VARIANT value = Text("renamed");
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS put = {&value, &named, 1, 1};
  ASSERT_EQ(m_counter->Invoke(2, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr), S_OK);
  DISPPARAMS unnamed = {&value, nullptr, 1, 0};
  EXPECT_EQ(m_counter->Invoke(2, IID_NULL, 0, DISPATCH_PROPERTYPUT, &unnamed, nullptr, nullptr, nullptr),
            DISP_E_PARAMNOTFOUND);
  VariantClear(&value);

  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(Call(2, DISPATCH_PROPERTYGET, {}, &result), S_OK);
  ASSERT_EQ(result.vt, VT_BSTR);
  EXPECT_EQ(Utf8FromBstr(result.bstrVal), "renamed");
  VariantClear(&result);
}

TEST_F(Dispatch, WritesThroughByReferenceArguments) {
  VARIANT held = I4(7);
  SHORT number = 21;
  VARIANT args[2];
  VariantInit(&args[0]);
  VariantInit(&args[1]);
  args[1].vt = VT_BYREF | VT_VARIANT;  // first argument
  args[1].pvarVal = &held;
  args[0].vt = VT_BYREF | VT_I2;
  args[0].piVal = &number;
  DISPPARAMS params = {args, nullptr, 2, 0};
  ASSERT_EQ(m_counter->Invoke(3, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(number, 42);
  ASSERT_EQ(held.vt, VT_BSTR);
  EXPECT_EQ(Utf8FromBstr(held.bstrVal), "swapped");
  VariantClear(&held);

  // A by-reference parameter takes only a reference of its own type.
  LONG wide = 1;
  args[0].vt = VT_BYREF | VT_I4;
  args[0].plVal = &wide;
  UINT argErr = 99;
  EXPECT_EQ(m_counter->Invoke(3, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, &argErr),
            DISP_E_TYPEMISMATCH);
  EXPECT_EQ(argErr, 0u);
}

TEST_F(Dispatch, RefusesWrongCallsBeforeTheMemberRuns) {
  struct Case {
    DISPID id;
    WORD flags;
    std::vector<VARIANT> args;
    HRESULT expected;
    UINT argErr;  // checked when not 99
  };
  std::vector<Case> cases;
  cases.push_back({1, DISPATCH_METHOD, {I4(1)}, DISP_E_BADPARAMCOUNT, 99});
  cases.push_back({1, DISPATCH_METHOD, {I4(1), I4(2), I4(3)}, DISP_E_BADPARAMCOUNT, 99});
  cases.push_back({1, DISPATCH_METHOD, {I4(1), Text("abc")}, DISP_E_TYPEMISMATCH, 0});
  cases.push_back({1, DISPATCH_METHOD, {Text("x"), I4(1)}, DISP_E_TYPEMISMATCH, 1});
  cases.push_back({1, DISPATCH_METHOD, {Text("1e12"), I4(1)}, DISP_E_OVERFLOW, 1});
  cases.push_back({77, DISPATCH_METHOD, {}, DISP_E_MEMBERNOTFOUND, 99});
  cases.push_back({0, DISPATCH_METHOD, {}, DISP_E_MEMBERNOTFOUND, 99});  // Value is a property
  cases.push_back({4, DISPATCH_PROPERTYGET, {}, DISP_E_MEMBERNOTFOUND, 99});
  for (size_t i = 0; i < cases.size(); ++i) {
    VARIANT result;
    VariantInit(&result);
    UINT argErr = 99;
    EXPECT_EQ(Call(cases[i].id, cases[i].flags, cases[i].args, &result, &argErr), cases[i].expected) << "case " << i;
    if (cases[i].argErr != 99) {
      EXPECT_EQ(argErr, cases[i].argErr) << "case " << i;
    }
    EXPECT_EQ(result.vt, VT_EMPTY);
  }
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(Call(0, DISPATCH_PROPERTYGET, {}, &result), S_OK);
  EXPECT_EQ(result.lVal, 0);  // no Add ran

  // Another interface than IID_NULL, and more named arguments than arguments.
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  EXPECT_EQ(m_counter->Invoke(0, IID_IUnknown, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr),
            DISP_E_UNKNOWNINTERFACE);
  DISPID named = 0;
  DISPPARAMS wrong = {nullptr, &named, 0, 1};
  EXPECT_EQ(m_counter->Invoke(0, IID_NULL, 0, DISPATCH_PROPERTYGET, &wrong, &result, nullptr, nullptr), E_INVALIDARG);
}

TEST_F(Dispatch, ReportsTheMembersOwnErrorInTheExceptionInfo) {
  EXCEPINFO excep = {};
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(Call(4, DISPATCH_METHOD, {}, &result, nullptr, &excep), DISP_E_EXCEPTION);
  EXPECT_EQ(excep.wCode, 1001);
  EXPECT_EQ(Utf8FromBstr(excep.bstrSource), "TestCounter");
  EXPECT_EQ(Utf8FromBstr(excep.bstrDescription), "The counter refused");
  korvane::ole::ClearExcepInfo(&excep);
}

// A sink that records each event and may unadvise a cookie when told.
class RecordingSink final : public IDispatch {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
        IsEqualIID(riid, DIID_TestCounterEvents)) {
      *ppv = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override { return --m_refs; }  // lives on the test's stack
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    EXPECT_EQ(id, 1);
    EXPECT_EQ(params->cArgs, 2u);
    EXPECT_EQ(params->rgvarg[1].vt, VT_I4);
    EXPECT_EQ(params->rgvarg[0].vt, VT_DISPATCH);
    values.push_back(params->rgvarg[1].lVal);
    source = params->rgvarg[0].pdispVal;
    if (unadviseOnEvent != 0) {
      EXPECT_EQ(point->Unadvise(unadviseOnEvent), S_OK);
      unadviseOnEvent = 0;
    }
    return S_OK;
  }

  std::atomic<ULONG> m_refs{1};
  std::vector<LONG> values;
  IDispatch* source = nullptr;
  IConnectionPoint* point = nullptr;
  DWORD unadviseOnEvent = 0;
};

TEST_F(Dispatch, FiresEventsToEverySinkStillAdvised) {
  IConnectionPointContainer* container = nullptr;
  ASSERT_EQ(m_counter->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
  IConnectionPoint* point = nullptr;
  EXPECT_EQ(container->FindConnectionPoint(IID_IDispatch, &point), CONNECT_E_NOCONNECTION);
  ASSERT_EQ(container->FindConnectionPoint(DIID_TestCounterEvents, &point), S_OK);

  RecordingSink first, second, third;
  DWORD cookies[3] = {};
  RecordingSink* sinks[3] = {&first, &second, &third};
  for (int i = 0; i < 3; ++i) ASSERT_EQ(point->Advise(sinks[i], &cookies[i]), S_OK);
  EXPECT_EQ(first.m_refs, 2u);

  IEnumConnections* connections = nullptr;
  ASSERT_EQ(point->EnumConnections(&connections), S_OK);
  CONNECTDATA data[4];
  ULONG fetched = 0;
  EXPECT_EQ(connections->Next(4, data, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 3u);
  for (ULONG i = 0; i < fetched; ++i) {
    EXPECT_EQ(data[i].dwCookie, cookies[i]);
    data[i].pUnk->Release();
  }
  connections->Release();

  // The first sink, told first, unadvises the third, which is then not told.
  first.point = point;
  first.unadviseOnEvent = cookies[2];
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(Call(5, DISPATCH_METHOD, {I4(17)}, &result), S_OK);
  EXPECT_EQ(first.values, std::vector<LONG>{17});
  EXPECT_EQ(second.values, std::vector<LONG>{17});
  EXPECT_TRUE(third.values.empty());
  EXPECT_EQ(third.m_refs, 1u);  // released by its unadvise
  EXPECT_EQ(second.source, m_counter);

  EXPECT_EQ(point->Unadvise(cookies[2]), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(point->Unadvise(12345), CONNECT_E_NOCONNECTION);
  ASSERT_EQ(point->Unadvise(cookies[0]), S_OK);
  ASSERT_EQ(Call(5, DISPATCH_METHOD, {I4(18)}, &result), S_OK);
  EXPECT_EQ(first.values.size(), 1u);
  EXPECT_EQ(second.values, (std::vector<LONG>{17, 18}));

  IProvideClassInfo2* info = nullptr;
  ASSERT_EQ(m_counter->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&info)), S_OK);
  GUID events{};
  ASSERT_EQ(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events), S_OK);
  EXPECT_TRUE(IsEqualGUID(events, DIID_TestCounterEvents));
  info->Release();

  point->Release();
  container->Release();
  m_counter->Release();  // the last reference: the remaining sink is let go
  m_counter = nullptr;
  EXPECT_EQ(second.m_refs, 1u);
}

}  // namespace
