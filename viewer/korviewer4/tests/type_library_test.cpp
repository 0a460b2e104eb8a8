// The viewer control's type library, as korviewer4_tlb writes it and a
// container loads it: its identity and version, the members of _DKorViewer
// and _DKorViewerEvents with their fixed dispatch ids and signatures, and the
// class KorViewer with its default and source interfaces.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/codepage.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/ole/type_library.h"
#include "platform/ole/variant_types.h"
#include "viewer/korviewer4/korviewer_ids.h"

namespace KORVANE_FILE_NAMESPACE {

// KORVANE_BINARY_DIR must be set before any test here runs, because a std::string cannot be built
// from a null pointer. The result goes into a shell command, so callers append arguments after a
// space.
std::string Tool() { return std::string(std::getenv("KORVANE_BINARY_DIR")) + "/bin/korviewer4_tlb"; }

// Names are UTF-16 so that they can go to GetIDsOfNames without conversion. The ids are literals
// rather than the constants of korviewer_ids.h, so renumbering a constant there does not silently
// move the expected value too.
struct Member {
  const char16_t* name;
  DISPID id;
};

// Every described member of _DKorViewer by name, with its id.
constexpr Member kMethods[] = {
    {u"SetParameter", 6},      {u"GetParameter", 7},        {u"Stop", 8},
    {u"Busy", 9},              {u"Navigate", 10},           {u"RuntimeSettingsBox", 11},
    {u"ViewpointsBox", 12},    {u"GetViewpoint", 13},       {u"AttachScrollBars", 14},
    {u"DetachScrollBars", 15}, {u"ScrollScene", 16},        {u"RestoreZoom", 17},
    {u"CanEnterWormhole", 18}, {u"CanGoBack", 19},          {u"CanGoForward", 20},
    {u"GoBack", 21},           {u"GoForward", 22},          {u"GetReportErrors", 23},
    {u"SetReportErrors", 24},  {u"GetShowToolBar", 25},     {u"SetShowToolBar", 26},
    {u"GetShowSceneTabs", 27}, {u"SetShowSceneTabs", 28},   {u"GetWorldName", 29},
    {u"SetWorldName", 30},     {u"GetNavigationMode", 31},  {u"SetNavigationMode", 32},
    {u"GetBorderStyle", 33},   {u"SetBorderStyle", 34},     {u"ActiveSelection", 35},
    {u"CopyScene", 36},        {u"PrintScene", 37},         {u"PrintPreview", 38},
    {u"GetWormholeStackEntry", 39}, {u"DisplayWorld", 40},  {u"AttachDataProvider", 41},
    {u"Refresh", -550},        {u"AboutBox", -552},
};

// Event ids are numbered apart from the method ids: 6 is IssueQuery here and SetParameter in
// kMethods.
constexpr Member kEvents[] = {
    {u"ExecError", 1},          {u"BeginNavigate", 2},     {u"NavigateComplete", 3},
    {u"ViewpointChange", 4},    {u"ParameterChange", 5},   {u"IssueQuery", 6},
    {u"QueryCanceled", 7},      {u"QueryProcessed", 8},    {u"QueryRowsReturned", 9},
    {u"DataItemsDisplayed", 10}, {u"ControlStatusChange", 11},
};

// The result and parameter types of the member of the id.
std::vector<VARTYPE> Signature(ITypeInfo* info, DISPID id) {
  // The attributes are needed only for the function count, so they go back to the type info before
  // the search starts.
  TYPEATTR* attributes = nullptr;
  info->GetTypeAttr(&attributes);
  const UINT count = attributes->cFuncs;
  info->ReleaseTypeAttr(attributes);
  for (UINT i = 0; i < count; ++i) {
    FUNCDESC* function = nullptr;
    if (FAILED(info->GetFuncDesc(i, &function))) continue;
    std::vector<VARTYPE> types;
    if (function->memid == id) {
      // The result type goes in first, even when it is VT_VOID, so a match always leaves the
      // vector non-empty. Stop, with no parameters, gives {VT_VOID}, and SetParameter gives
      // {VT_BOOL, VT_BSTR, VT_VARIANT}.
      types.push_back(function->elemdescFunc.tdesc.vt);
      for (SHORT p = 0; p < function->cParams; ++p) types.push_back(function->lprgelemdescParam[p].tdesc.vt);
    }
    // Released on a match as well as on a miss, and only after the types have been copied out of
    // the descriptor.
    info->ReleaseFuncDesc(function);
    if (!types.empty()) return types;
  }
  // An id that is not found gives an empty vector. No expected signature is empty, so a missing
  // member fails the comparison.
  return {};
}

// Each test writes and loads its own library in its own folder, so no test depends on what another
// has left behind.
class KorViewerTypeLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = m_folder.Path() + "/korviewer4.tlb";
    // The raw status is 0 only if the tool ran and exited with 0. A failed assertion here ends
    // SetUp and the test body is skipped, but TearDown still runs.
    ASSERT_EQ(std::system((Tool() + " " + path).c_str()), 0);
    const std::u16string widePath = korvane::Utf8ToUtf16(path);
    ASSERT_EQ(LoadTypeLib(widePath.c_str(), &m_library), S_OK);
  }
  void TearDown() override {
    // The pointer is still null when SetUp stopped before or at the load.
    if (m_library != nullptr) m_library->Release();
  }
  // The caller borrows the returned pointer and must not release it, since m_infos holds the
  // reference. A failed lookup is recorded without ending the test, so callers check for null
  // before using the result.
  ITypeInfo* Info(REFGUID guid) {
    ITypeInfo* info = nullptr;
    EXPECT_EQ(m_library->GetTypeInfoOfGuid(guid, &info), S_OK);
    m_infos.emplace_back(info);
    return info;
  }

  korvane::test::ScopedTestFolder m_folder;
  ITypeLib* m_library = nullptr;
  struct Releaser {
    void operator()(ITypeInfo* info) const {
      if (info != nullptr) info->Release();
    }
  };
  // Destroyed with the fixture, which is after TearDown has released m_library. The type infos
  // must therefore stay usable for that last Release without the fixture's own library reference.
  std::vector<std::unique_ptr<ITypeInfo, Releaser>> m_infos;
};

TEST_F(KorViewerTypeLibrary, IsKorViewerLib4WithItsThreeTypes) {
  TLIBATTR* attributes = nullptr;
  ASSERT_EQ(m_library->GetLibAttr(&attributes), S_OK);
  EXPECT_TRUE(IsEqualGUID(attributes->guid, LIBID_KORVIEWERLib));
  EXPECT_EQ(attributes->wMajorVerNum, 4);
  EXPECT_EQ(attributes->wMinorVerNum, 0);
  EXPECT_EQ(attributes->lcid, 0x0409u);
  m_library->ReleaseTLibAttr(attributes);
  EXPECT_EQ(m_library->GetTypeInfoCount(), 3u);
  BSTR name = nullptr;
  // Index -1 asks for the documentation of the library itself rather than of one of its types. The
  // returned BSTR belongs to the caller.
  ASSERT_EQ(m_library->GetDocumentation(-1, &name, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(korvane::ole::Utf8FromBstr(name), "KORVIEWERLib");
  SysFreeString(name);
}

TEST_F(KorViewerTypeLibrary, DescribesEveryMethodOfTheDispatchInterfaceByItsId) {
  ITypeInfo* info = Info(DIID__DKorViewer);
  ASSERT_NE(info, nullptr);
  TYPEATTR* attributes = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
  EXPECT_EQ(attributes->typekind, TKIND_DISPATCH);
  // Together with the lookups below, the equal count rules out extra members: every listed name
  // must be found, and there is no room for an unlisted one.
  EXPECT_EQ(attributes->cFuncs, std::size(kMethods));
  info->ReleaseTypeAttr(attributes);
  for (const Member& member : kMethods) {
    // GetIDsOfNames takes an array of non-const strings, though it only reads them; here the array
    // is the one local pointer.
    LPOLESTR name = const_cast<LPOLESTR>(member.name);
    MEMBERID id = 0;
    EXPECT_EQ(info->GetIDsOfNames(&name, 1, &id), S_OK) << korvane::Utf16ToUtf8(member.name);
    EXPECT_EQ(id, member.id) << korvane::Utf16ToUtf8(member.name);
  }
  // The five hidden properties are not described.
  for (const char16_t* hidden : {u"ShowToolBar", u"ShowSceneTabs", u"WorldName", u"ReportErrors", u"NavigationMode"}) {
    LPOLESTR name = const_cast<LPOLESTR>(hidden);
    MEMBERID id = 0;
    // Any code other than S_OK will do. The accessor methods, such as GetShowToolBar, are
    // described under their own names, so only the bare property name must be unknown.
    EXPECT_NE(info->GetIDsOfNames(&name, 1, &id), S_OK) << korvane::Utf16ToUtf8(hidden);
  }
}

TEST_F(KorViewerTypeLibrary, GivesTheMembersTheirSignatures) {
  ITypeInfo* info = Info(DIID__DKorViewer);
  ASSERT_NE(info, nullptr);
  // VT_BYREF marks a parameter passed by pointer, through which the method can hand back a value.
  // It is a flag combined with the base type, so VT_I2 and pI2 compare as different.
  const VARTYPE pBstr = VT_BSTR | VT_BYREF, pR8 = VT_R8 | VT_BYREF, pI2 = VT_I2 | VT_BYREF, pI4 = VT_I4 | VT_BYREF;
  struct Case {
    DISPID id;
    std::vector<VARTYPE> signature;  // the result (VT_VOID for none), then the parameters
  } cases[] = {
      {dispidSetParameter, {VT_BOOL, VT_BSTR, VT_VARIANT}},
      {dispidGetParameter, {VT_BOOL, VT_BSTR, VT_VARIANT | VT_BYREF}},
      {dispidStop, {VT_VOID}},
      {dispidNavigate, {VT_BOOL, VT_BSTR, VT_R8, VT_R8, VT_R8}},
      {dispidGetViewpoint, {VT_BOOL, pBstr, pR8, pR8, pR8}},
      {dispidAttachScrollBars, {VT_BOOL, VT_I4, VT_I4}},
      {dispidScrollScene, {VT_BOOL, VT_I2, VT_I2, VT_I4, VT_BOOL}},
      {dispidCanGoBack, {VT_BOOL, pI2}},
      {dispidGetWorldName, {VT_BSTR}},
      {dispidSetWorldName, {VT_VOID, VT_BSTR}},
      {dispidSetBorderStyle, {VT_I2, VT_I2}},
      {dispidGetWormholeStackEntry, {VT_BOOL, VT_I2, pBstr}},
      {dispidDisplayWorld, {VT_BOOL, pI4}},
      {dispidAttachDataProvider, {VT_BOOL, pI4, VT_I4, VT_BSTR}},
  };
  // The id is printed on failure because the vectors alone do not tell which member differs.
  for (const Case& c : cases) EXPECT_EQ(Signature(info, c.id), c.signature) << c.id;
}

TEST_F(KorViewerTypeLibrary, DescribesTheElevenEventsAndTheClass) {
  ITypeInfo* events = Info(DIID__DKorViewerEvents);
  ASSERT_NE(events, nullptr);
  TYPEATTR* attributes = nullptr;
  ASSERT_EQ(events->GetTypeAttr(&attributes), S_OK);
  EXPECT_EQ(attributes->cFuncs, std::size(kEvents));
  events->ReleaseTypeAttr(attributes);
  for (const Member& member : kEvents) {
    LPOLESTR name = const_cast<LPOLESTR>(member.name);
    MEMBERID id = 0;
    EXPECT_EQ(events->GetIDsOfNames(&name, 1, &id), S_OK) << korvane::Utf16ToUtf8(member.name);
    EXPECT_EQ(id, member.id) << korvane::Utf16ToUtf8(member.name);
  }
  // The last parameter is a by-reference boolean, so a handler can write an answer back to the
  // control.
  EXPECT_EQ(Signature(events, eventidBeginNavigate),
            (std::vector<VARTYPE>{VT_VOID, VT_BSTR, VT_R8, VT_R8, VT_R8, VT_BOOL | VT_BYREF}));
  EXPECT_EQ(Signature(events, eventidQueryRowsReturned), (std::vector<VARTYPE>{VT_VOID, VT_I4, VT_BSTR}));

  ITypeInfo* coclass = Info(CLSID_KorViewer);
  ASSERT_NE(coclass, nullptr);
  // The variable from the events check is reused; its earlier attributes have already been
  // released.
  ASSERT_EQ(coclass->GetTypeAttr(&attributes), S_OK);
  EXPECT_EQ(attributes->typekind, TKIND_COCLASS);
  EXPECT_EQ(attributes->cImplTypes, 2);
  coclass->ReleaseTypeAttr(attributes);
  // The order is part of the check: index 0 must be the default interface that the class
  // implements, index 1 the default one that it calls out on, marked as a source.
  struct Implemented {
    IID iid;
    INT flags;
  } implemented[] = {{DIID__DKorViewer, IMPLTYPEFLAG_FDEFAULT},
                     {DIID__DKorViewerEvents, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}};
  for (UINT i = 0; i < 2; ++i) {
    INT flags = 0;
    ASSERT_EQ(coclass->GetImplTypeFlags(i, &flags), S_OK);
    EXPECT_EQ(flags, implemented[i].flags) << i;
    // The reference is only a handle with meaning to this type info, so it has to be resolved
    // through coclass before the GUID can be read.
    HREFTYPE reference = 0;
    ASSERT_EQ(coclass->GetRefTypeOfImplType(i, &reference), S_OK);
    ITypeInfo* type = nullptr;
    ASSERT_EQ(coclass->GetRefTypeInfo(reference, &type), S_OK);
    ASSERT_EQ(type->GetTypeAttr(&attributes), S_OK);
    EXPECT_TRUE(IsEqualGUID(attributes->guid, implemented[i].iid)) << i;
    type->ReleaseTypeAttr(attributes);
    // This type info came straight from GetRefTypeInfo and not through Info, so m_infos does not
    // hold it and the loop releases it.
    type->Release();
  }
}

TEST(KorViewerTypeLibraryTool, WantsOneOutputPath) {
  // std::system returns a wait status, not the exit code: an exit with 2 arrives as 512 on Linux,
  // and WEXITSTATUS takes the 2 out of it. The shell drops the tool's error output to keep the
  // test log readable.
  EXPECT_EQ(WEXITSTATUS(std::system((Tool() + " 2>/dev/null").c_str())), 2);
  // The folder does not exist, so the output cannot be created. Only a nonzero code is required
  // here, not a particular one.
  EXPECT_NE(WEXITSTATUS(std::system((Tool() + " /nonexistent/folder/x.tlb").c_str())), 0);
}

}  // namespace KORVANE_FILE_NAMESPACE
