// Registrar scripts: keys and values written with their replacements, taken
// away again as their flags say, and damaged scripts refused before the
// registry is touched.
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/errors.h"
#include "platform/kernel/registry.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/ole/marshal.h"
#include "platform/ole/registrar.h"
#include "platform/ole/registration.h"

namespace korvane::ole {
namespace KORVANE_FILE_NAMESPACE {

// Runs registrar scripts and reads the classes root back to see what was written, removed or left
// alone. The first test registers this sound script, registers it again over its own keys, and
// then runs it once more to unregister. The second test feeds in scripts with one defect each and
// expects an error text and no key. The last test leaves the registry alone and checks reference
// counts between an aggregating object and the free-threaded marshaler.
constexpr char kScript[] = R"(HKCR
{
  Korvane.Thing.1 = s 'Thing Class'
  {
    CLSID = s '{11111111-2222-3333-4444-555555555555}'
  }
  NoRemove CLSID
  {
    ForceRemove {11111111-2222-3333-4444-555555555555} = s 'Thing Class'
    {
      InprocServer32 = s '%MODULE%'
      {
        val ThreadingModel = s 'Free'
        val Order = d 7
      }
      'Quoted ''Name''' = s '100%%'
    }
  }
}
)";

// Returns a marker text in place of a failure, so an expectation that fails shows whether the key
// or the value was absent. A DWORD comes back as text too: the script's Order value reads as
// "dword 7".
std::string NamedText(const std::string& key, const char* name) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return "<no key>";
  char buffer[256] = {};
  DWORD size = sizeof buffer;
  DWORD type = 0;
  const LSTATUS status = RegQueryValueExA(opened, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
  // Closed before the status is looked at, so that no return below leaves the key open.
  RegCloseKey(opened);
  if (status != ERROR_SUCCESS) return "<no value>";
  if (type == REG_DWORD) return "dword " + std::to_string(*reinterpret_cast<DWORD*>(buffer));
  return buffer;
}

TEST(Registrar, WritesKeysAndValuesAndRemovesThemByTheirFlags) {
  korvane::test::ScopedTestFolder folder;
  const std::string clsidKey = "CLSID\\{11111111-2222-3333-4444-555555555555}";
  // Another class under CLSID has to exist before the script runs; without it the last expectation
  // could not tell a kept CLSID key from a removed one.
  SetClassesRootText("CLSID\\{99999999-0000-0000-0000-000000000000}", nullptr, "another class");

  std::string error;
  ASSERT_EQ(RunRegistrarScript(kScript, {{"MODULE", "/opt/lib/libthing.so"}}, true, &error), S_OK) << error;
  EXPECT_EQ(ClassesRootText("Korvane.Thing.1"), "Thing Class");
  EXPECT_EQ(ClassesRootText("Korvane.Thing.1\\CLSID"), "{11111111-2222-3333-4444-555555555555}");
  EXPECT_EQ(ClassesRootText(clsidKey + "\\InprocServer32"), "/opt/lib/libthing.so");
  EXPECT_EQ(NamedText(clsidKey + "\\InprocServer32", "ThreadingModel"), "Free");
  EXPECT_EQ(NamedText(clsidKey + "\\InprocServer32", "Order"), "dword 7");
  // Inside quotes a doubled '' stands for one quote and %% for one percent sign, so the value
  // '100%%' is read back as 100%.
  EXPECT_EQ(ClassesRootText(clsidKey + "\\Quoted 'Name'"), "100%");

  // A key left from before is removed with everything below it (ForceRemove).
  SetClassesRootText(clsidKey + "\\Stale", nullptr, "old");
  // The script does not mention Stale, so nothing but the removal of its whole parent key can make
  // it disappear.
  ASSERT_EQ(RunRegistrarScript(kScript, {{"MODULE", "/opt/lib/libthing.so"}}, true), S_OK);
  EXPECT_FALSE(ClassesRootText(clsidKey + "\\Stale"));

  // The false argument turns the same script from registering to unregistering.
  ASSERT_EQ(RunRegistrarScript(kScript, {{"MODULE", "/opt/lib/libthing.so"}}, false), S_OK);
  EXPECT_FALSE(ClassesRootText("Korvane.Thing.1"));
  EXPECT_FALSE(ClassesRootText(clsidKey));
  // NoRemove: the key CLSID and the other class stay.
  EXPECT_EQ(ClassesRootText("CLSID\\{99999999-0000-0000-0000-000000000000}"), "another class");
}

TEST(Registrar, ADamagedScriptChangesNothing) {
  korvane::test::ScopedTestFolder folder;
  struct Case {
    const char* script;
    const char* reason;
  } cases[] = {
      {"HKCR { A = s 'x' { B = s 'y' }", "no closing brace"},
      {"HKXX { A = s 'x' }", "unknown root key"},
      {"HKCR { A = s 'x }", "has no end"},
      {"HKCR { A = q 'x' }", "unknown value type"},
      {"HKCR { A = d 12z }", "does not read"},
      {"HKCR { A = s '%UNKNOWN%' }", "no replacement for %UNKNOWN%"},
      {"HKCR { 'A\\B' = s 'x' }", "no sound name"},
      {"HKCR { A = s 'written' } HKCR { B = s '%MOD' }", "no closing %"},
  };
  for (const Case& test : cases) {
    std::string error;
    EXPECT_EQ(RunRegistrarScript(test.script, {{"MODULE", "/m.so"}}, true, &error), E_INVALIDARG) << test.script;
    EXPECT_NE(error.find(test.reason), std::string::npos) << test.script << ": " << error;
    // The last case matters most here: its first block is sound and would write A, and the fault
    // comes only in the second block. A may be absent only if the whole script is checked before
    // the first write.
    EXPECT_FALSE(ClassesRootText("A")) << test.script;
  }
}

// An aggregating object answers IMarshal through the free-threaded
// marshaler, with one count for the whole object; marshalling is refused.
TEST(FreeThreadedMarshaler, AnswersIMarshalThroughItsOuterObject) {
  // Lives on the stack, so Release only counts and deletes nothing. IMarshal is passed on without
  // an AddRef here, because the marshaler counts on its outer object itself.
  struct Outer : IUnknown {
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
      if (IsEqualIID(riid, IID_IMarshal)) return marshaler->QueryInterface(riid, ppv);
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    ULONG refs = 1;
    IUnknown* marshaler = nullptr;
  } outer;
  IUnknown* none = nullptr;
  EXPECT_EQ(CoCreateFreeThreadedMarshaler(nullptr, &none), E_INVALIDARG);
  ASSERT_EQ(CoCreateFreeThreadedMarshaler(&outer, &outer.marshaler), S_OK);
  IMarshal* marshal = nullptr;
  ASSERT_EQ(outer.QueryInterface(IID_IMarshal, reinterpret_cast<void**>(&marshal)), S_OK);
  // The IMarshal pointer took its count on the outer object, 1 to 2, and its Release below brings
  // it back to 1.
  EXPECT_EQ(outer.refs, 2u);
  CLSID clsid{};
  EXPECT_EQ(marshal->GetUnmarshalClass(IID_IUnknown, nullptr, 0, nullptr, 0, &clsid), E_NOTIMPL);
  marshal->Release();
  EXPECT_EQ(outer.refs, 1u);
  // This is the marshaler's own unknown, separate from the outer count. It goes last, and by hand,
  // since Outer has no destructor to release it.
  outer.marshaler->Release();
}

}  // namespace
}  // namespace korvane::ole
