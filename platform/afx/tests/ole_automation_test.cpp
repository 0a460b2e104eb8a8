/*
 * Drives automation objects from both ends: a driver or a raw IDispatch calls in, and dispatch,
 * interface, connection and event sink maps route the call to a C++ member. The OleAutomation
 * fixture initializes COM, writes the registry entries and registers the class factories, which
 * creation by ProgID depends on; the plain tests make their objects directly and need none of
 * that. Failures inside a server come back to the caller as exceptions that the catching test must
 * delete. The last tests cover the variant and array wrappers that carry the arguments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/ole/dispatch_driver.h"
#include "platform/afx/ole/dispatch_map.h"
#include "platform/afx/ole/interface_maps.h"
#include "platform/afx/app/app_services.h"
#include "platform/afx/ole/ole_object_factory.h"
#include "platform/afx/ole/ole_variant.h"
#include "platform/kernel/registry.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/ole/control.h"
#include "platform/ole/type_info.h"

namespace KORVANE_FILE_NAMESPACE {

// An automation class of the class library, created by its ProgID.
class CTestAutomation : public CCmdTarget {
  DECLARE_DYNCREATE(CTestAutomation)
  DECLARE_DISPATCH_MAP()
  DECLARE_OLECREATE(CTestAutomation)

 public:
  // Automation must be enabled before anyone asks for the IDispatch. The application lock,
  // released in the destructor, keeps AfxOleCanExitApp false for as long as an object lives.
  CTestAutomation() {
    EnableAutomation();
    AfxOleLockApp();
    ++s_alive;
  }
  ~CTestAutomation() override {
    AfxOleUnlockApp();
    --s_alive;
  }

  long Multiply(long a, long b) { return a * b; }
  CString GetGreeting() { return m_greeting; }
  void SetGreeting(LPCTSTR text) { m_greeting = text; }
  BOOL IsPositive(double value) { return value > 0; }
  // The argument arrives by reference, so the doubled value lands in the caller's own variable: 21
  // becomes 42 there.
  void Double(short* value) { *value = static_cast<short>(*value * 2); }
  // Converts the extra value to text whatever its type, so "x" and the double 3.5 give "x=3.5".
  // The local variant owns the converted string and frees it on return. The cast is there because
  // ChangeType takes a non-const source.
  CString Describe(const CString& name, const VARIANT* extra) {
    COleVariant text;
    text.ChangeType(VT_BSTR, const_cast<VARIANT*>(extra));
    return name + "=" + CString(korvane::ole::Utf8FromBstr(text.bstrVal));
  }
  void Refuse() { AfxThrowOleDispatchException(1234, "Refused by the test"); }

  // Number of living objects, which lets a test see that releasing the last reference really
  // destroyed the object.
  static int s_alive;
  long m_count = 5;

 private:
  CString m_greeting = "hello";
};

int CTestAutomation::s_alive = 0;

// The rows of the dispatch map below name no ids, so a member's id is its place counted from 1:
// Multiply 1, Greeting 2, IsPositive 3, Double 4, Describe 5, Refuse 6, Count 7. The tests call by
// these numbers, so a new row belongs at the end.
IMPLEMENT_DYNCREATE(CTestAutomation, CCmdTarget)
IMPLEMENT_OLECREATE(CTestAutomation, "Korvane.AfxTest.1", 0x3F2E9A40, 0x11D2, 0x4B6C, 0x8E, 0x01, 0x5A, 0x23, 0x7D,
                    0x44, 0x90, 0xC1)

BEGIN_DISPATCH_MAP(CTestAutomation, CCmdTarget)
  DISP_FUNCTION(CTestAutomation, "Multiply", Multiply, VT_I4, VTS_I4 VTS_I4)
  DISP_PROPERTY_EX(CTestAutomation, "Greeting", GetGreeting, SetGreeting, VT_BSTR)
  DISP_FUNCTION(CTestAutomation, "IsPositive", IsPositive, VT_BOOL, VTS_R8)
  DISP_FUNCTION(CTestAutomation, "Double", Double, VT_EMPTY, VTS_PI2)
  DISP_FUNCTION(CTestAutomation, "Describe", Describe, VT_BSTR, VTS_BSTR VTS_VARIANT)
  DISP_FUNCTION(CTestAutomation, "Refuse", Refuse, VT_EMPTY, VTS_NONE)
  DISP_PROPERTY(CTestAutomation, "Count", m_count, VT_I4)
END_DISPATCH_MAP()

class OleAutomation : public ::testing::Test {
 protected:
  // COM has to be up before the factories can be registered with it; TearDown undoes the two in
  // the opposite order.
  void SetUp() override {
    ASSERT_TRUE(AfxOleInit());
    ASSERT_TRUE(CTestAutomation::factory.UpdateRegistry(TRUE));
    ASSERT_TRUE(COleObjectFactory::RegisterAll());
  }
  void TearDown() override {
    COleObjectFactory::RevokeAll();
    CoUninitialize();
  }
  korvane::test::ScopedTestFolder m_folder;
};

// The inner block ends the driver's life, which releases the object; the checks after it then find
// no object and no application lock.
TEST_F(OleAutomation, DriverCallsADispatchMapByProgId) {
  {
    COleDispatchDriver driver;
    COleException error;
    // The name lacks the ".1" of the declared ProgID, so this goes through the version-independent
    // entry.
    ASSERT_TRUE(driver.CreateDispatch("Korvane.AfxTest", &error)) << std::hex << error.m_sc;
    EXPECT_EQ(CTestAutomation::s_alive, 1);
    EXPECT_FALSE(AfxOleCanExitApp());

    long product = 0;
    // Adjacent VTS literals join into one string that describes the parameters in order, here two
    // longs. It must match the variable arguments that follow, as the compiler cannot check them.
    static const BYTE multiplyParams[] = VTS_I4 VTS_I4;
    driver.InvokeHelper(1, DISPATCH_METHOD, VT_I4, &product, multiplyParams, 6, 7);
    EXPECT_EQ(product, 42);

    CString greeting;
    driver.GetProperty(2, VT_BSTR, &greeting);
    EXPECT_EQ(greeting, CString("hello"));
    // The non-ASCII letters show that text survives the way into a BSTR and back.
    driver.SetProperty(2, VT_BSTR, "grüß dich");
    driver.GetProperty(2, VT_BSTR, &greeting);
    EXPECT_EQ(greeting, CString("grüß dich"));

    BOOL positive = FALSE;
    // The literals are char strings while the helper takes BYTE pointers, hence the cast.
    driver.InvokeHelper(3, DISPATCH_METHOD, VT_BOOL, &positive, reinterpret_cast<const BYTE*>(VTS_R8), 2.5);
    EXPECT_TRUE(positive);

    short value = 21;
    driver.InvokeHelper(4, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_PI2), &value);
    EXPECT_EQ(value, 42);

    COleVariant extra(3.5);
    CString described;
    driver.InvokeHelper(5, DISPATCH_METHOD, VT_BSTR, &described, reinterpret_cast<const BYTE*>(VTS_BSTR VTS_VARIANT),
                        "x", static_cast<const VARIANT*>(&extra));
    EXPECT_EQ(described, CString("x=3.5"));

    long count = 0;
    driver.GetProperty(7, VT_I4, &count);
    EXPECT_EQ(count, 5);
    driver.SetProperty(7, VT_I4, 9);
    // Asking for VT_VARIANT takes the value as the server returned it, without conversion to a
    // type of the caller's choice.
    COleVariant read;
    driver.GetProperty(7, VT_VARIANT, &read);
    EXPECT_TRUE(read == COleVariant(9L));

    // Names in any letter case.
    std::u16string name = u"MULTIPLY";
    LPOLESTR names[] = {name.data()};
    DISPID id = 0;
    // Goes to the interface itself, since the driver's helpers take ids and not names.
    ASSERT_EQ(driver.m_lpDispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_EQ(id, 1);
  }
  EXPECT_EQ(CTestAutomation::s_alive, 0);
  EXPECT_TRUE(AfxOleCanExitApp());
}

// An exception thrown inside a server method arrives as a COleDispatchException with its code and
// text. A call that fails before it reaches the method arrives as a COleException with the bare
// result code.
TEST_F(OleAutomation, ServerErrorsReachTheDriverAsExceptions) {
  COleDispatchDriver driver;
  ASSERT_TRUE(driver.CreateDispatch("Korvane.AfxTest.1"));
  try {
    driver.InvokeHelper(6, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_NONE));
    FAIL() << "no exception";
  } catch (COleDispatchException* e) {
    EXPECT_EQ(e->m_wCode, 1234);
    EXPECT_EQ(e->m_strDescription, CString("Refused by the test"));
    char text[64];
    EXPECT_TRUE(e->GetErrorMessage(text, sizeof text));
    EXPECT_STREQ(text, "Refused by the test");
    e->Delete();
  }
  // No row has id 99. Id 1 is Multiply, which takes two arguments, but the loop passes one.
  struct Case {
    DISPID id;
    HRESULT expected;
  } cases[] = {{99, DISP_E_MEMBERNOTFOUND}, {1, DISP_E_BADPARAMCOUNT}};
  for (const Case& c : cases) {
    try {
      long result = 0;
      driver.InvokeHelper(c.id, DISPATCH_METHOD, VT_I4, &result, reinterpret_cast<const BYTE*>(VTS_I4), 1);
      ADD_FAILURE() << "no exception for " << c.id;
    } catch (COleException* e) {
      EXPECT_EQ(e->m_sc, c.expected);
      e->Delete();
    }
  }
  try {
    long result = 0;
    // The count is right this time, but "six" cannot be converted to a number.
    driver.InvokeHelper(1, DISPATCH_METHOD, VT_I4, &result, reinterpret_cast<const BYTE*>(VTS_BSTR VTS_I4), "six", 1);
    ADD_FAILURE() << "no exception";
  } catch (COleException* e) {
    EXPECT_EQ(e->m_sc, DISP_E_TYPEMISMATCH);
    e->Delete();
  }
}

// Without registry entries the ProgID cannot be turned into a class id. Creation by class id skips
// that lookup and could still find a running factory, so the factories are revoked before the
// second attempt.
TEST_F(OleAutomation, UnregisteredClassesAreNotCreated) {
  ASSERT_TRUE(CTestAutomation::factory.UpdateRegistry(FALSE));
  COleDispatchDriver driver;
  COleException error;
  EXPECT_FALSE(driver.CreateDispatch("Korvane.AfxTest", &error));
  EXPECT_EQ(error.m_sc, CO_E_CLASSSTRING);
  COleObjectFactory::RevokeAll();
  EXPECT_FALSE(driver.CreateDispatch(CTestAutomation::guid, &error));
  EXPECT_EQ(error.m_sc, REGDB_E_CLASSNOTREG);
}

TEST(OleAutomationTypes, TheDispatchMapGivesTheTypeInformation) {
  CTestAutomation* object = new CTestAutomation;
  // FALSE means that no reference is added, so the pointer is not released; the ExternalRelease at
  // the end gives up the one reference that came with new.
  IDispatch* dispatch = object->GetIDispatch(FALSE);
  UINT count = 0;
  ASSERT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  ITypeInfo* info = nullptr;
  // There is a single description, at index 0, so index 1 is refused.
  EXPECT_EQ(dispatch->GetTypeInfo(1, 0, &info), DISP_E_BADINDEX);
  ASSERT_EQ(dispatch->GetTypeInfo(0, 0, &info), S_OK);
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(attr->typekind, TKIND_DISPATCH);
  // Five functions count once and two properties twice: 5 + 2 * 2 = 9.
  EXPECT_EQ(attr->cFuncs, 9);  // Greeting and Count each have a get and a put
  info->ReleaseTypeAttr(attr);
  BSTR name = nullptr;
  // MEMBERID_NIL asks about the type itself and not about one of its members.
  ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(korvane::ole::Utf8FromBstr(name), "CTestAutomation");
  SysFreeString(name);
  // The ids are the map's: Describe is the fifth row.
  std::u16string describe = u"describe";
  LPOLESTR names[] = {describe.data()};
  MEMBERID id = 0;
  ASSERT_EQ(info->GetIDsOfNames(names, 1, &id), S_OK);
  EXPECT_EQ(id, 5);
  FUNCDESC* desc = nullptr;
  // This 5 is a position counted from 0, not an id: Multiply 0, Greeting get 1 and put 2,
  // IsPositive 3, Double 4, Describe 5. That it equals the id is chance.
  ASSERT_EQ(info->GetFuncDesc(5, &desc), S_OK);
  EXPECT_EQ(desc->memid, 5);
  ASSERT_EQ(desc->cParams, 2);
  EXPECT_EQ(desc->lprgelemdescParam[0].tdesc.vt, VT_BSTR);
  EXPECT_EQ(desc->lprgelemdescParam[1].tdesc.vt, VT_VARIANT);
  EXPECT_EQ(desc->elemdescFunc.tdesc.vt, VT_BSTR);
  info->ReleaseFuncDesc(desc);
  info->Release();
  object->ExternalRelease();
}

// A command target with an interface of its own in its interface map and an
// event interface in its connection map.
constexpr IID IID_ITestGauge = {0x7A3C0E10, 0x1F2B, 0x4C5D, {0x8E, 0x9F, 0xA0, 0xB1, 0xC2, 0xD3, 0xE4, 0xF5}};
constexpr IID DIID_TestGaugeEvents = {0x7A3C0E11, 0x1F2B, 0x4C5D, {0x8E, 0x9F, 0xA0, 0xB1, 0xC2, 0xD3, 0xE4, 0xF5}};

// The destructor is protected and not virtual, so nobody can delete through the interface; Release
// ends the object's life.
struct ITestGauge : IUnknown {
  virtual HRESULT SetLevel(LONG level) = 0;

 protected:
  ~ITestGauge() = default;
};

class CTestGauge : public CCmdTarget {
  DECLARE_INTERFACE_MAP()
  DECLARE_CONNECTION_MAP()
 public:
  // The interface map answers the connection point queries only once connections are enabled, so
  // both calls belong in the constructor.
  CTestGauge() {
    EnableAutomation();
    EnableConnections();
  }
  LONG m_level = 0;

  BEGIN_INTERFACE_PART(Gauge, ITestGauge)
    HRESULT SetLevel(LONG level) override;
  END_INTERFACE_PART(Gauge)

  BEGIN_CONNECTION_PART(CTestGauge, GaugeEvents)
    CONNECTION_IID(DIID_TestGaugeEvents)
  END_CONNECTION_PART(GaugeEvents)
};

BEGIN_INTERFACE_MAP(CTestGauge, CCmdTarget)
  INTERFACE_PART(CTestGauge, IID_ITestGauge, Gauge)
END_INTERFACE_MAP()

BEGIN_CONNECTION_MAP(CTestGauge, CCmdTarget)
  CONNECTION_PART(CTestGauge, DIID_TestGaugeEvents, GaugeEvents)
END_CONNECTION_MAP()

IMPLEMENT_INTERFACE_PART_UNKNOWN(CTestGauge, Gauge)

HRESULT CTestGauge::XGauge::SetLevel(LONG level) {
  // The part is a nested object with its own this pointer; the prologue works out pThis, the gauge
  // that contains it.
  METHOD_PROLOGUE(CTestGauge, Gauge)
  pThis->m_level = level;
  // Each new level is told to the sinks as event 1 with the level.
  VARIANT arg;
  // A VT_I4 variant owns no memory, so it needs no clearing afterwards. The level is stored before
  // the event is fired, so a sink that looks at the gauge finds the new value.
  VariantInit(&arg);
  arg.vt = VT_I4;
  arg.lVal = level;
  pThis->m_xGaugeEvents.FireEvent(1, &arg, 1);
  return S_OK;
}

// The sinks' side: an event sink map over the gauge's events.
class CGaugeWatcher : public CCmdTarget {
  DECLARE_DISPATCH_MAP()
 public:
  // The sink is called through its IDispatch, so it needs automation as well. Its map gives the id
  // 1 explicitly, to match the event id that the gauge fires.
  CGaugeWatcher() { EnableAutomation(); }
  void OnLevel(long level) { levels.push_back(level); }
  std::vector<long> levels;
};

BEGIN_DISPATCH_MAP(CGaugeWatcher, CCmdTarget)
  DISP_FUNCTION_ID(CGaugeWatcher, "Level", 1, OnLevel, VT_EMPTY, VTS_I4)
END_DISPATCH_MAP()

TEST(InterfaceMaps, PartsAnswerTheirInterfacesAndConnectionPointsTellTheirSinks) {
  CTestGauge* gauge = new CTestGauge;
  // Borrowed without a reference. The pointers obtained through QueryInterface below do carry one
  // and are released.
  IUnknown* unknown = gauge->GetIDispatch(FALSE);
  ITestGauge* part = nullptr;
  ASSERT_EQ(unknown->QueryInterface(IID_ITestGauge, reinterpret_cast<void**>(&part)), S_OK);
  // The part counts with its object and leads back to its other interfaces.
  IDispatch* dispatch = nullptr;
  ASSERT_EQ(part->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
  EXPECT_EQ(dispatch, unknown);
  dispatch->Release();
  void* none = nullptr;
  EXPECT_EQ(part->QueryInterface(IID_IPersistStreamInit, &none), E_NOINTERFACE);

  CGaugeWatcher watcher;
  DWORD cookie = 0;
  // The FALSE before the cookie makes the connection without counting a reference on the sink. The
  // watcher lives on the stack, so it must be disconnected before it goes out of scope; the cookie
  // identifies the connection for that.
  ASSERT_TRUE(AfxConnectionAdvise(unknown, DIID_TestGaugeEvents, watcher.GetIDispatch(FALSE), FALSE, &cookie));
  DWORD other = 0;  // no connection point of that interface
  EXPECT_FALSE(AfxConnectionAdvise(unknown, IID_ITestGauge, watcher.GetIDispatch(FALSE), FALSE, &other));
  ASSERT_EQ(part->SetLevel(7), S_OK);
  EXPECT_EQ(gauge->m_level, 7);
  EXPECT_EQ(watcher.levels, std::vector<long>{7});
  ASSERT_TRUE(AfxConnectionUnadvise(unknown, DIID_TestGaugeEvents, watcher.GetIDispatch(FALSE), FALSE, cookie));
  // The level still changes, but with the sink gone the recorded list stays as it was.
  part->SetLevel(9);
  EXPECT_EQ(watcher.levels, std::vector<long>{7});

  part->Release();
  gauge->ExternalRelease();
}

TEST(OleVariant, OwnsItsValueAndThrowsOnFailedConversions) {
  COleVariant text("1,5");
  COleVariant copy(text);
  EXPECT_TRUE(copy == text);
  // Equal text in separate strings: each variant frees its own.
  EXPECT_NE(copy.bstrVal, text.bstrVal);
  COleVariant number;
  number.ChangeType(VT_R8, &copy);
  EXPECT_EQ(number.vt, VT_R8);
  EXPECT_DOUBLE_EQ(number.dblVal, 15.0);  // "," groups thousands in the default locale
  COleVariant word("abc");
  try {
    word.ChangeType(VT_I4);
    FAIL() << "no exception";
  } catch (COleException* e) {
    EXPECT_EQ(e->m_sc, DISP_E_TYPEMISMATCH);
    e->Delete();
  }
  EXPECT_EQ(word.vt, VT_BSTR);  // unchanged
  COleVariant flag(static_cast<short>(1), VT_BOOL);
  // The 1 passed in is normalized to VARIANT_TRUE, which is -1.
  EXPECT_EQ(flag.boolVal, VARIANT_TRUE);
  // Detach hands the value to the caller and leaves the wrapper empty. A boolean needs no
  // VariantClear; a detached string would.
  VARIANT detached = flag.Detach();
  EXPECT_EQ(flag.vt, VT_EMPTY);
  EXPECT_EQ(detached.vt, VT_BOOL);
}

TEST(OleSafeArray, ChecksIndicesAndCopiesElementsIn) {
  const double values[] = {1.5, 2.5, 3.5};
  COleSafeArray array;
  // The last argument is the lower bound, so the valid indices are 1 to 3 and index 2 holds 2.5.
  array.CreateOneDim(VT_R8, 3, values, 1);
  EXPECT_EQ(array.GetOneDimSize(), 3u);
  long upper = 0;
  array.GetUBound(1, &upper);
  EXPECT_EQ(upper, 3);
  long at = 2;
  double value = 0;
  array.GetElement(&at, &value);
  EXPECT_DOUBLE_EQ(value, 2.5);
  // 0 and 4 lie just outside the bounds, and 1L << 40 does not fit in 32 bits.
  for (long outside : {0L, 4L, 1L << 40}) {
    try {
      array.GetElement(&outside, &value);
      ADD_FAILURE() << "no exception for " << outside;
    } catch (COleException* e) {
      EXPECT_EQ(e->m_sc, DISP_E_BADINDEX);
      e->Delete();
    }
  }
  array.ResizeOneDim(5);
  EXPECT_EQ(array.GetOneDimSize(), 5u);
  COleSafeArray copy(array);
  // The copy has an array of its own, so destroying one wrapper leaves the other intact.
  EXPECT_NE(copy.parray, array.parray);
}

// A container of controls routes their events through its sink map.
class CTestContainer : public CCmdTarget {
  DECLARE_EVENTSINK_MAP()
 public:
  void OnChanged(long value, LPDISPATCH source) {
    values.push_back(value);
    sources.push_back(source);
  }
  void OnOtherClicked() { ++clicks; }

  std::vector<long> values;
  std::vector<LPDISPATCH> sources;
  int clicks = 0;
};

BEGIN_EVENTSINK_MAP(CTestContainer, CCmdTarget)
  ON_EVENT(CTestContainer, 7, 1, OnChanged, VTS_I4 VTS_DISPATCH)
  ON_EVENT(CTestContainer, 8, -600, OnOtherClicked, VTS_NONE)
END_EVENTSINK_MAP()

TEST(EventSinkMap, CallsTheHandlerOfTheControlsEvent) {
  CTestContainer container;
  // Dispatch arguments stand in reverse order: args[1] is the handler's first parameter, the
  // value, and args[0] its second, the source.
  VARIANT args[2];
  VariantInit(&args[0]);
  VariantInit(&args[1]);
  args[1].vt = VT_I2;  // converted to the handler's VT_I4
  args[1].iVal = 12;
  args[0].vt = VT_DISPATCH;
  args[0].pdispVal = nullptr;
  DISPPARAMS params = {args, nullptr, 2, 0};
  EXPECT_TRUE(container.OnEvent(7, 1, &params));
  EXPECT_EQ(container.values, std::vector<long>{12});
  EXPECT_FALSE(container.OnEvent(8, 1, &params));   // another control's event
  EXPECT_FALSE(container.OnEvent(7, 2, &params));   // another event
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  EXPECT_FALSE(container.OnEvent(7, 1, &none));     // the wrong count does not reach the handler
  EXPECT_EQ(container.values.size(), 1u);
  // The same empty argument list that was refused above fits this handler, which takes none.
  EXPECT_TRUE(container.OnEvent(8, -600, &none));
  EXPECT_EQ(container.clicks, 1);
}

}  // namespace
