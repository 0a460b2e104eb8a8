// Type libraries: the file's bytes, damaged files refused, type information
// as clients read it, registration by id and version, and the type
// libraries a control library holds as resources, loaded by path and index.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/kernel/codepage.h"
#include "platform/kernel/registry.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/ole/registration.h"
#include "platform/ole/tests/server/test_server_ids.h"
#include "platform/ole/type_library.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::ole::TypeDescription;
using korvane::ole::TypeFunction;
using korvane::ole::TypeLibraryDescription;
using Bytes = std::vector<BYTE>;

constexpr GUID kLibraryId = {0x11223344, 0x5566, 0x7788, {0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x00}};
// The three ids from here on differ only in the first field, so in the written bytes the first
// byte, 4, 5 or 6, tells them apart.
constexpr GUID kInterfaceId = {0x01020304, 0x0506, 0x0708, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr GUID kEventsId = {0x01020305, 0x0506, 0x0708, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr GUID kClassId = {0x01020306, 0x0506, 0x0708, {1, 2, 3, 4, 5, 6, 7, 8}};

// A counter with an Add method and a Total property, as a dispatch table.
class Counter final : public IDispatch {
 public:
  // Adds both numbers to the running total and returns the new total, not the sum of the two.
  LONG Add(LONG a, LONG b) { return total += a + b; }
  LONG GetTotal() { return total; }
  void SetTotal(LONG value) { total = value; }

  // Get and put of Total are two rows under one id, 2, told apart by the invoke kind. The row
  // order matters to the tests: the type's functions come out in this order and are read by index.
  static const korvane::ole::DispatchTable& Table() {
    static const korvane::ole::DispatchMember members[] = {
        {1, "Add", DISPATCH_METHOD, VT_I4, VTS_I4 VTS_I4, korvane::ole::DispatchCall<&Counter::Add>::Call},
        {2, "Total", DISPATCH_PROPERTYGET, VT_I4, VTS_NONE, korvane::ole::DispatchCall<&Counter::GetTotal>::Call},
        {2, "Total", DISPATCH_PROPERTYPUT, VT_EMPTY, VTS_I4, korvane::ole::DispatchCall<&Counter::SetTotal>::Call},
    };
    static const korvane::ole::DispatchTable table(members, 3);
    return table;
  }

  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  // The counter is a local variable of the test that uses it, so the counts mean nothing and
  // Release must not delete.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return Table().GetIDsOfNames(names, count, ids);
  }
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excep, UINT* argErr) override {
    return Table().Invoke(this, id, riid, lcid, flags, params, result, excep, argErr);
  }

  LONG total = 0;
};

// The types sit at index 0, 1 and 2, and the class names the first two by those indexes. The
// damage test counts on the lengths of name and doc and on the class being last, so a change here
// moves its offsets.
TypeLibraryDescription SampleLibrary() {
  TypeLibraryDescription library;
  library.guid = kLibraryId;
  library.major = 4;
  library.minor = 0;
  library.lcid = 0x0409;
  library.name = "COUNTERLib";
  library.doc = "Counter 4.0 Type Library";
  korvane::ole::TypeDescription counter;
  counter.kind = TKIND_DISPATCH;
  counter.guid = kInterfaceId;
  counter.name = "_DCounter";
  counter.flags = TYPEFLAG_FDISPATCHABLE;
  counter.functions = korvane::ole::DescribeDispatchTable(Counter::Table());
  // The table knows parameter types but no names, so the names and the help text are added by
  // hand.
  counter.functions[0].params[0].name = "first";
  counter.functions[0].params[1].name = "second";
  counter.functions[0].doc = "Adds two numbers to the total";
  korvane::ole::TypeDescription events;
  events.kind = TKIND_DISPATCH;
  events.guid = kEventsId;
  events.name = "_DCounterEvents";
  korvane::ole::TypeDescription coclass;
  coclass.kind = TKIND_COCLASS;
  coclass.guid = kClassId;
  coclass.name = "Counter";
  coclass.flags = TYPEFLAG_FCANCREATE;
  // Each entry is a type index and its flags: _DCounter is the default interface, _DCounterEvents
  // the default source of events.
  coclass.implemented = {{0, IMPLTYPEFLAG_FDEFAULT}, {1, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}};
  library.types = {counter, events, coclass};
  return library;
}

// The fields of the format, little-endian, for writing expected bytes.
struct ByteWriter {
  // The expected bytes are built without the library's own writer, so that an error there cannot
  // hide on both sides of the comparison.
  Bytes bytes;
  ByteWriter& U8(BYTE v) { bytes.push_back(v); return *this; }
  // Low byte first: 0x0407 becomes 07 04.
  ByteWriter& U16(WORD v) { return U8(static_cast<BYTE>(v)).U8(static_cast<BYTE>(v >> 8)); }
  ByteWriter& U32(DWORD v) { return U16(static_cast<WORD>(v)).U16(static_cast<WORD>(v >> 16)); }
  // A text is its byte count in four bytes and then the bytes, with no terminator, so "L" takes
  // five bytes.
  ByteWriter& Text(const std::string& t) {
    U32(static_cast<DWORD>(t.size()));
    bytes.insert(bytes.end(), t.begin(), t.end());
    return *this;
  }
  ByteWriter& Raw(std::initializer_list<BYTE> raw) {
    bytes.insert(bytes.end(), raw);
    return *this;
  }
};

TEST(TypeLibraryFile, IsWrittenByteForByteAndReadBack) {
  TypeLibraryDescription library;
  library.guid = kLibraryId;
  library.major = 1;
  library.minor = 2;
  library.lcid = 0x0407;
  library.name = "L";
  // The kind and the function's result are left at their defaults, which the expected bytes show
  // to be TKIND_DISPATCH and VT_EMPTY.
  korvane::ole::TypeDescription type;
  type.guid = kInterfaceId;
  type.name = "I";
  korvane::ole::TypeFunction function;
  // A negative id is stored in two's complement, -5 as 0xFFFFFFFB, so the sign has to survive the
  // way back.
  function.id = -5;
  function.invokeKind = INVOKE_PROPERTYPUT;
  function.name = "P";
  function.params = {{VT_BYREF | VT_I2, "v"}};
  type.functions = {function};
  korvane::ole::TypeDescription coclass;
  coclass.kind = TKIND_COCLASS;
  coclass.guid = kClassId;
  coclass.implemented = {{0, IMPLTYPEFLAG_FSOURCE}};
  library.types = {type, coclass};

  ByteWriter expected;
  // Signature and format number come first, then the library's id with its first three fields low
  // byte first, the version 1.2 and the locale; the two texts and the type count close the
  // library's part.
  expected.Raw({'K', 'T', 'L', 'B', 1, 0})
      .Raw({0x44, 0x33, 0x22, 0x11, 0x66, 0x55, 0x88, 0x77, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x00})
      .U16(1).U16(2).U32(0x0407).U16(0).Text("L").Text("").U32(2)
      // the interface: kind, id, name, text, flags, version, one function
      .U8(TKIND_DISPATCH).Raw({4, 3, 2, 1, 6, 5, 8, 7, 1, 2, 3, 4, 5, 6, 7, 8}).Text("I").Text("")
      .U16(0).U16(0).U16(0).U32(1)
      .U32(0xFFFFFFFBu).U16(INVOKE_PROPERTYPUT).U16(VT_EMPTY).Text("P").Text("").U16(1).U16(0)
      .U16(VT_BYREF | VT_I2).Text("v")
      // the class: one interface, its index and flags
      .U8(TKIND_COCLASS).Raw({6, 3, 2, 1, 6, 5, 8, 7, 1, 2, 3, 4, 5, 6, 7, 8}).Text("").Text("")
      .U16(0).U16(0).U16(0).U32(1).U32(0).U16(IMPLTYPEFLAG_FSOURCE);
  const Bytes written = korvane::ole::WriteTypeLibrary(library);
  EXPECT_EQ(written, expected.bytes);

  TypeLibraryDescription back;
  std::string error;
  ASSERT_TRUE(korvane::ole::ReadTypeLibrary(written, back, &error)) << error;
  // Writing the result again and comparing the bytes covers each stored field without comparing
  // the structures one by one.
  EXPECT_EQ(korvane::ole::WriteTypeLibrary(back), written);
  EXPECT_EQ(back.types[0].functions[0].params[0].name, "v");
}

TEST(TypeLibraryFile, RefusesDamagedFiles) {
  const Bytes good = korvane::ole::WriteTypeLibrary(SampleLibrary());
  TypeLibraryDescription library;
  // Every cut is refused.
  for (size_t length = 0; length < good.size(); ++length)
    EXPECT_FALSE(korvane::ole::ReadTypeLibrary(std::span<const BYTE>(good.data(), length), library, nullptr))
        << length;

  struct Case {
    const char* what;
    size_t offset;
    std::vector<BYTE> bytes;
  };
  // The type count sits after the header and the two texts.
  const size_t typeCount = 4 + 2 + 16 + 2 + 2 + 4 + 2 + 4 + 10 + 4 + 24;
  // The type count is at 74, the sum above. The first type follows four bytes later, at 78, with
  // its kind; after one byte of kind and 16 of id its name length is at 95. Bytes are overwritten
  // in place, so the file keeps its length and only the named field is wrong.
  const Case cases[] = {
      {"magic", 0, {'K', 'T', 'L', 'X'}},
      {"format", 4, {2, 0}},
      {"a type count past every limit", typeCount, {0xFF, 0xFF, 0xFF, 0x7F}},
      {"a kind", typeCount + 4, {TKIND_MODULE}},
      {"a name longer than the file", typeCount + 4 + 17, {0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    Bytes damaged = good;
    std::copy(c.bytes.begin(), c.bytes.end(), damaged.begin() + static_cast<std::ptrdiff_t>(c.offset));
    std::string error;
    EXPECT_FALSE(korvane::ole::ReadTypeLibrary(damaged, library, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  // A class naming a type that is not there, and a byte after the end.
  Bytes wrongIndex = good;
  // The file ends with the class's second entry, a four-byte index and two bytes of flags, so the
  // sixth byte from the end is the low byte of the index. It goes from 1 to 3, one past the last
  // type's index, 2.
  wrongIndex[wrongIndex.size() - 6] = 3;
  EXPECT_FALSE(korvane::ole::ReadTypeLibrary(wrongIndex, library, nullptr));
  Bytes longer = good;
  longer.push_back(0);
  EXPECT_FALSE(korvane::ole::ReadTypeLibrary(longer, library, nullptr));
}

// Interfaces with a base, records and enumerations: written and read back,
// their slots told by ITypeInfo, and a base that leads back refused.
TEST(TypeLibraryFile, KeepsInterfacesRecordsAndEnumerations) {
  TypeLibraryDescription library;
  library.name = "Sample";
  TypeDescription base;
  base.kind = TKIND_INTERFACE;
  base.name = "IBase";
  base.functions = {TypeFunction{0, INVOKE_FUNC, VT_HRESULT, "First", "", {}, 0},
                    TypeFunction{1, INVOKE_FUNC, VT_HRESULT, "Second", "", {}, 0}};
  TypeDescription derived;
  derived.kind = TKIND_INTERFACE;
  derived.name = "IDerived";
  derived.functions = {TypeFunction{0, INVOKE_PROPERTYGET, VT_HRESULT, "Count", "", {{VT_I4 | VT_BYREF, "pVal"}}, 0}};
  // The base is named by its index in the library: 0 is IBase.
  derived.implemented = {{0, 0}};
  TypeDescription record;
  record.kind = TKIND_RECORD;
  record.name = "tagPAIR";
  record.size = 8;
  // The third value is the member's byte offset in the record, 0 and 4 in a size of 8; for the
  // enumeration below it is the constant itself, which may be negative.
  record.variables = {{"m_first", VT_UI4, 0}, {"m_second", VT_UI4, 4}};
  TypeDescription enumeration;
  enumeration.kind = TKIND_ENUM;
  enumeration.name = "COLOURS";
  enumeration.variables = {{"RED", VT_I4, 1}, {"BLUE", VT_I4, -2}};
  library.types = {base, derived, record, enumeration};

  const Bytes bytes = korvane::ole::WriteTypeLibrary(library);
  TypeLibraryDescription read;
  std::string error;
  ASSERT_TRUE(korvane::ole::ReadTypeLibrary(bytes, read, &error)) << error;
  ASSERT_EQ(read.types.size(), 4u);
  EXPECT_EQ(read.types[1].implemented.size(), 1u);
  EXPECT_EQ(read.types[2].size, 8u);
  EXPECT_EQ(read.types[2].variables[1].value, 4);
  EXPECT_EQ(read.types[3].variables[1].name, "BLUE");
  EXPECT_EQ(read.types[3].variables[1].value, -2);
  EXPECT_EQ(korvane::ole::WriteTypeLibrary(read), bytes);

  ITypeLib* typeLib = nullptr;
  ASSERT_EQ(korvane::ole::CreateTypeLibrary(read, &typeLib), S_OK);
  ITypeInfo* info = nullptr;
  ASSERT_EQ(typeLib->GetTypeInfo(1, &info), S_OK);
  FUNCDESC* desc = nullptr;
  ASSERT_EQ(info->GetFuncDesc(0, &desc), S_OK);
  // A function of a plain interface is reached by its slot, while those of a dispatch type are
  // told as FUNC_DISPATCH. The offset is in bytes: slot 5 is byte 40 where pointers take 8.
  EXPECT_EQ(desc->funckind, FUNC_PUREVIRTUAL);
  EXPECT_EQ(desc->oVft, static_cast<SHORT>(5 * sizeof(void*)));  // after IUnknown and the base's two
  info->ReleaseFuncDesc(desc);
  info->Release();
  ASSERT_EQ(typeLib->GetTypeInfo(2, &info), S_OK);
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(attr->typekind, TKIND_RECORD);
  EXPECT_EQ(attr->cVars, 2);
  EXPECT_EQ(attr->cbSizeInstance, 8u);
  info->ReleaseTypeAttr(attr);
  info->Release();
  typeLib->Release();

  // The base's base is the derived interface again.
  TypeLibraryDescription looping = library;
  // Type 1 has base 0 and type 0 now has base 1, so following the bases would never end. The
  // writer puts this out as given; the refusal is the reader's.
  looping.types[0].implemented = {{1, 0}};
  EXPECT_FALSE(korvane::ole::ReadTypeLibrary(korvane::ole::WriteTypeLibrary(looping), read, &error));
  TypeLibraryDescription notInterface = library;
  // Type 2 is the record, which cannot serve as a base.
  notInterface.types[1].implemented = {{2, 0}};
  EXPECT_FALSE(korvane::ole::ReadTypeLibrary(korvane::ole::WriteTypeLibrary(notInterface), read, &error));
}

TEST(TypeInfo, DescribesADispatchTableAsClientsReadIt) {
  ITypeLib* typeLib = nullptr;
  ASSERT_EQ(korvane::ole::CreateTypeLibrary(SampleLibrary(), &typeLib), S_OK);
  EXPECT_EQ(typeLib->GetTypeInfoCount(), 3u);
  ITypeInfo* info = nullptr;
  ASSERT_EQ(typeLib->GetTypeInfoOfGuid(kInterfaceId, &info), S_OK);
  typeLib->Release();  // the type keeps its library

  TYPEATTR* attr = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(attr->typekind, TKIND_DISPATCH);
  EXPECT_EQ(attr->cFuncs, 3);
  EXPECT_TRUE(IsEqualGUID(attr->guid, kInterfaceId));
  info->ReleaseTypeAttr(attr);

  struct Expected {
    MEMBERID id;
    INVOKEKIND kind;
    VARTYPE result;
    std::vector<VARTYPE> params;
  } expected[] = {
      {1, INVOKE_FUNC, VT_I4, {VT_I4, VT_I4}},
      {2, INVOKE_PROPERTYGET, VT_I4, {}},
      {2, INVOKE_PROPERTYPUT, VT_VOID, {VT_I4}},
  };
  for (UINT i = 0; i < 3; ++i) {
    FUNCDESC* desc = nullptr;
    ASSERT_EQ(info->GetFuncDesc(i, &desc), S_OK);
    EXPECT_EQ(desc->memid, expected[i].id) << i;
    EXPECT_EQ(desc->invkind, expected[i].kind) << i;
    EXPECT_EQ(desc->funckind, FUNC_DISPATCH) << i;
    // The put's row in the table says VT_EMPTY, but clients are told VT_VOID where there is no
    // result.
    EXPECT_EQ(desc->elemdescFunc.tdesc.vt, expected[i].result) << i;
    ASSERT_EQ(desc->cParams, static_cast<SHORT>(expected[i].params.size())) << i;
    for (size_t p = 0; p < expected[i].params.size(); ++p)
      EXPECT_EQ(desc->lprgelemdescParam[p].tdesc.vt, expected[i].params[p]) << i;
    info->ReleaseFuncDesc(desc);
  }
  FUNCDESC* none = nullptr;
  EXPECT_EQ(info->GetFuncDesc(3, &none), TYPE_E_ELEMENTNOTFOUND);

  // The member's own name comes first and the parameters follow, so Add gives three names; each
  // string is the caller's to free.
  BSTR names[4] = {};
  UINT count = 0;
  ASSERT_EQ(info->GetNames(1, names, 4, &count), S_OK);
  ASSERT_EQ(count, 3u);
  EXPECT_EQ(korvane::ole::Utf8FromBstr(names[0]), "Add");
  EXPECT_EQ(korvane::ole::Utf8FromBstr(names[2]), "second");
  for (UINT i = 0; i < count; ++i) SysFreeString(names[i]);

  // The queries differ in case from the stored names, since the lookup ignores it. The first name
  // picks the member and gives its id; the next gives a parameter's zero-based position, so
  // "SECOND" is 1.
  std::u16string method = u"aDD", param = u"SECOND", unknown = u"third";
  LPOLESTR query[] = {method.data(), param.data()};
  MEMBERID ids[2] = {};
  ASSERT_EQ(info->GetIDsOfNames(query, 2, ids), S_OK);
  EXPECT_EQ(ids[0], 1);
  EXPECT_EQ(ids[1], 1);  // the second parameter
  query[1] = unknown.data();
  // One unknown name fails the whole call, even though the method is found.
  EXPECT_EQ(info->GetIDsOfNames(query, 2, ids), DISP_E_UNKNOWNNAME);

  BSTR doc = nullptr;
  ASSERT_EQ(info->GetDocumentation(1, nullptr, &doc, nullptr, nullptr), S_OK);
  EXPECT_EQ(korvane::ole::Utf8FromBstr(doc), "Adds two numbers to the total");
  SysFreeString(doc);

  // Invoke through the type reaches the object's member.
  Counter counter;
  VARIANT args[2];
  VariantInit(&args[0]);
  VariantInit(&args[1]);
  // Arguments are stored last first: args[1] is a, 12, and args[0] is b, 30.
  args[0].vt = args[1].vt = VT_I4;
  args[0].lVal = 30;  // right to left
  args[1].lVal = 12;
  DISPPARAMS params = {args, nullptr, 2, 0};
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(info->Invoke(&counter, 1, DISPATCH_METHOD, &params, &result, nullptr, nullptr), S_OK);
  EXPECT_EQ(result.lVal, 42);

  // The library's class names its interfaces, the event source marked.
  ITypeLib* owner = nullptr;
  // Starts at a value that is no index in this library, so an output left untouched would show.
  UINT index = 9;
  ASSERT_EQ(info->GetContainingTypeLib(&owner, &index), S_OK);
  EXPECT_EQ(index, 0u);
  ITypeInfo* coclass = nullptr;
  ASSERT_EQ(owner->GetTypeInfo(2, &coclass), S_OK);
  owner->Release();
  INT flags = 0;
  HREFTYPE ref = 0;
  ASSERT_EQ(coclass->GetImplTypeFlags(1, &flags), S_OK);
  EXPECT_EQ(flags, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE);
  // The reference is only a handle that this type can turn into type information, so it goes back
  // to coclass and not to the library.
  ASSERT_EQ(coclass->GetRefTypeOfImplType(1, &ref), S_OK);
  ITypeInfo* events = nullptr;
  ASSERT_EQ(coclass->GetRefTypeInfo(ref, &events), S_OK);
  BSTR name = nullptr;
  // MEMBERID_NIL asks for the name of the type itself and not of a member.
  ASSERT_EQ(events->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(korvane::ole::Utf8FromBstr(name), "_DCounterEvents");
  SysFreeString(name);
  events->Release();
  coclass->Release();
  info->Release();
}

TEST(TypeLibraryRegistration, RegistersLoadsByVersionAndUnregisters) {
  korvane::test::ScopedTestFolder folder;
  TypeLibraryDescription description = SampleLibrary();
  // Locale 0 makes the registration neutral, which the load with 0x0407 below depends on.
  description.lcid = 0;
  const std::string path = folder.Path() + "/counter.ktlb";
  {
    const Bytes bytes = korvane::ole::WriteTypeLibrary(description);
    // The stream is a temporary and closes at the end of its statement, so the file is complete
    // before it is loaded.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
  }
  const std::u16string widePath = korvane::Utf8ToUtf16(path);
  ITypeLib* typeLib = nullptr;
  ASSERT_EQ(LoadTypeLib(widePath.c_str(), &typeLib), S_OK);
  EXPECT_EQ(RegisterTypeLib(typeLib, u"counter.ktlb", nullptr), E_INVALIDARG);  // relative
  ASSERT_EQ(RegisterTypeLib(typeLib, widePath.c_str(), nullptr), S_OK);
  typeLib->Release();
  // The registration's key is the id and the version, and its text is the library's doc.
  EXPECT_EQ(korvane::ole::ClassesRootText("TypeLib\\" + korvane::ole::StringFromGuid(kLibraryId) + "\\4.0"),
            std::optional<std::string>("Counter 4.0 Type Library"));

  // Any locale finds the neutral registration; a lower minor version too.
  ASSERT_EQ(LoadRegTypeLib(kLibraryId, 4, 0, 0x0407, &typeLib), S_OK);
  TLIBATTR* attr = nullptr;
  ASSERT_EQ(typeLib->GetLibAttr(&attr), S_OK);
  EXPECT_EQ(attr->wMajorVerNum, 4);
  typeLib->ReleaseTLibAttr(attr);
  typeLib->Release();
  // The major version has to match, and the registered minor has to be at least the one asked for:
  // 4.0 serves a request for 4.0 but not for 4.1.
  EXPECT_EQ(LoadRegTypeLib(kLibraryId, 3, 0, 0, &typeLib), TYPE_E_LIBNOTREGISTERED);
  EXPECT_EQ(LoadRegTypeLib(kLibraryId, 4, 1, 0, &typeLib), TYPE_E_LIBNOTREGISTERED);

  ASSERT_EQ(UnRegisterTypeLib(kLibraryId, 4, 0, 0, SYS_WIN64), S_OK);
  EXPECT_EQ(LoadRegTypeLib(kLibraryId, 4, 0, 0, &typeLib), TYPE_E_LIBNOTREGISTERED);
  // Removing the last version takes the emptied keys above it along, so nothing is left under
  // TypeLib.
  EXPECT_TRUE(korvane::ole::ClassesRootSubkeys("TypeLib").empty());
  EXPECT_EQ(UnRegisterTypeLib(kLibraryId, 4, 0, 0, SYS_WIN64), TYPE_E_LIBNOTREGISTERED);

  // A damaged or missing file does not load.
  std::ofstream(path, std::ios::binary) << "KTLB";
  // The signature alone is a readable file with bad content; a file that is not there gets a
  // different error.
  EXPECT_EQ(LoadTypeLib(widePath.c_str(), &typeLib), TYPE_E_INVDATAREAD);
  EXPECT_EQ(LoadTypeLib(u"/nonexistent/counter.ktlb", &typeLib), TYPE_E_CANTLOADLIBRARY);
}

// The tests' server library holds the counter's type library as TYPELIB 1
// and the control's as TYPELIB 2.
TEST(TypeLibraryResource, ALibrarysTypeLibrariesLoadByPathAndIndex) {
  const std::string library = std::string(std::getenv("KORVANE_BINARY_DIR")) + "/bin/libkortestserver.so";
  // No suffix gives the same library as \1. Numbers start at 1, the server holds two, and 70000
  // does not fit a 16-bit resource number, so the last three fail.
  const struct {
    std::string suffix;
    HRESULT result;
    const char* name;
  } cases[] = {
      {"", S_OK, "TESTCOUNTERLib"},
      {"\\1", S_OK, "TESTCOUNTERLib"},
      {"\\2", S_OK, "TESTCONTROLLib"},
      {"\\3", TYPE_E_CANTLOADLIBRARY, nullptr},
      {"\\0", TYPE_E_CANTLOADLIBRARY, nullptr},
      {"\\70000", TYPE_E_CANTLOADLIBRARY, nullptr},
  };
  for (const auto& c : cases) {
    const std::u16string path = korvane::Utf8ToUtf16(library + c.suffix);
    ITypeLib* typeLib = nullptr;
    ASSERT_EQ(LoadTypeLib(path.c_str(), &typeLib), c.result) << c.suffix;
    if (typeLib == nullptr) continue;
    BSTR name = nullptr;
    // Index -1 asks for the library's own name and not a type's.
    ASSERT_EQ(typeLib->GetDocumentation(-1, &name, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(korvane::ole::Utf8FromBstr(name), c.name) << c.suffix;
    SysFreeString(name);
    // The control's interface describes its members.
    if (c.suffix == "\\2") {
      ITypeInfo* info = nullptr;
      ASSERT_EQ(typeLib->GetTypeInfoOfGuid(DIID_TestControlEvents, &info), S_OK);
      info->Release();
    }
    typeLib->Release();
  }
  // A file of our format holds one library, without numbers.
  korvane::test::ScopedTestFolder folder;
  const std::string file = folder.Path() + "/counter.ktlb";
  const Bytes bytes = korvane::ole::WriteTypeLibrary(SampleLibrary());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ITypeLib* typeLib = nullptr;
  // For a plain file \1 names the one library it holds, so \2 finds nothing.
  EXPECT_EQ(LoadTypeLib(korvane::Utf8ToUtf16(file + "\\2").c_str(), &typeLib), TYPE_E_CANTLOADLIBRARY);
  ASSERT_EQ(LoadTypeLib(korvane::Utf8ToUtf16(file + "\\1").c_str(), &typeLib), S_OK);
  typeLib->Release();
}

}  // namespace
