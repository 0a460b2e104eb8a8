/*
 * Checks how function libraries are found, loaded and called from formulas. A call is built on a
 * test module, evaluated in a context that keeps its errors, and judged by its result, by those
 * errors or by what the module says it was given. Argument records are checked by their raw bytes
 * and again after a round trip through the module. The aggregate tests put a series of rows and a
 * current row into the context and let the module walk them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "axl/functions/add_in_core.h"
#include "axl/functions/boolean_functions.h"
#include "axl/functions/function_library.h"
#include "axl/functions/number_functions.h"
#include "axl/functions/string_functions.h"
#include "axl/functions/variant_functions.h"
#include "axl/tests/test_context.h"
#include "axl/world/data_bind_obj.h"
#include "datapak/blob.h"
#include "datapak/column_value.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "gpk/props/field_variant.h"
#include "platform/afx/mem_file.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/user/message_box.h"

namespace KORVANE_FILE_NAMESPACE {

using axl_test::TestContext;

const std::string kFull = std::string(AXL_XFL_DIR) + "/full.xfl";
const std::string kPartial = std::string(AXL_XFL_DIR) + "/partial.xfl";

// Owns one reference to a library for the length of a test. A failed load does not end the test:
// loaded keeps the outcome, and the library object exists either way, so its module can still be
// asked for.
struct LibraryRef {
  explicit LibraryRef(const std::string& path, const char* name = "basefuncsu")
      : library(new KcFunctionLibrary) {
    loaded = library->LoadLibraryW(path.c_str());
    // The name is set by hand because the module is loaded by its path and not found through a
    // folder search.
    library->SetLibName(name);
  }
  ~LibraryRef() { library->Release(); }
  KcFunctionLibrary* library;
  bool loaded;
};

// A call of the function with the arguments and the argument types.
std::unique_ptr<KcAddInCore> Call(KcFunctionLibrary* library, const char* name, uint32_t id,
                                  std::vector<KcFunction*> args = {},
                                  std::vector<KeFieldType> types = {}, bool aggregate = false) {
  // The list, the arguments in it and the type array are handed to the call and not deleted by the
  // tests, so an argument has to be a fresh heap object and not a local.
  auto* list = new KcFunctionDLP;
  for (KcFunction* arg : args) list->AddTail(arg);
  // Without types the call gets a null array and a count of zero; its arguments then go out as
  // numbers.
  KeFieldType* typeArray = nullptr;
  if (!types.empty()) {
    typeArray = new KeFieldType[types.size()];
    std::copy(types.begin(), types.end(), typeArray);
  }
  return std::make_unique<KcAddInCore>(library, name, aggregate, id, typeArray,
                                       static_cast<uint32_t>(types.size()), list);
}

// What the test module noted of its last call. The tests compare args with null only, since the
// records need not outlive the call; the tags are copied out and have room for eight arguments.
struct LastCall {
  const KOR_FNC_VARIANT* args = nullptr;
  uint32_t count = 0;
  uint16_t tags[8] = {};
};

LastCall ReadLastCall(const KcFunctionLibrary* library) {
  using Reader = void (*)(const KOR_FNC_VARIANT**, uint32_t*, uint16_t*);
  // The export is looked up by name and called without a check, so the library must be loaded and
  // its module must have TestLastCall.
  auto read = reinterpret_cast<Reader>(GetProcAddress(library->GetModule(), "TestLastCall"));
  LastCall call;
  read(&call.args, &call.count, call.tags);
  return call;
}

TEST(FunctionLibraries, LoadingBindsTheExports) {
  LibraryRef full(kFull);
  ASSERT_TRUE(full.loaded);
  EXPECT_TRUE(full.library->SupportsAggregates());
  EXPECT_EQ(full.library->GetVersionText(), "3.05");
  EXPECT_EQ(full.library->GetFileName(), kFull.c_str());
  EXPECT_FALSE(full.library->LoadLibraryW(kFull.c_str()));  // already loaded

  LibraryRef partial(kPartial);
  ASSERT_TRUE(partial.loaded);
  // A module that lacks the aggregate part still loads; only aggregate calls on it fail later.
  EXPECT_FALSE(partial.library->SupportsAggregates());

  LibraryRef missing(std::string(AXL_XFL_DIR) + "/missing.xfl");
  EXPECT_FALSE(missing.loaded);
  EXPECT_EQ(missing.library->GetModule(), nullptr);
  // A module without the interface's exports is refused.
  LibraryRef other(std::string(KORVANE_OUTPUT_DIR) + "/libsharedres.so");
  EXPECT_FALSE(other.loaded);
}

TEST(FunctionLibraries, TheFolderIsSearchedForEverySpellingOfTheStandardName) {
  korvane::test::ScopedTestFolder folder;
  namespace fs = std::filesystem;
  // This file and the next differ only in case, so the test needs a file system that keeps such
  // names apart.
  fs::copy_file(kFull, folder.File("BaseFuncsU.XFL"));
  fs::copy_file(kPartial, folder.File("basefuncsu.xfl"));
  fs::create_directory(folder.File("BASEFUNCSU.xfl"));  // a folder is no library
  fs::copy_file(kFull, folder.File("basefuncs.xfl"));   // another name
  KcFunctionLibraryDLP list;
  EXPECT_EQ(list.LoadLibrariesIn(folder.Path().c_str()), 2);
  ASSERT_EQ(list.GetCount(), 2);
  // The name is in lower case whichever of the two files was found first.
  EXPECT_EQ(list.GetHead()->GetLibName(), "basefuncsu");
  KcFunctionLibraryDLP empty;
  // A folder that does not exist counts as one without libraries.
  EXPECT_EQ(empty.LoadLibrariesIn(folder.File("missing").c_str()), 0);
}

TEST(FunctionLibraries, TheStandardLibraryLoadsFromAxlsFolder) {
  KcFunctionLibraryDLP list;
  ASSERT_EQ(list.LoadLibraries(), 1);
  EXPECT_EQ(KcFunctionLibraryDLP::GetLibraryPath(), KORVANE_OUTPUT_DIR);
  // The search ignores case and accepts the name without the final "u"; below, "mybasefuncs2"
  // finds the library too, so the standard name may stand inside a longer one.
  KcFunctionLibrary* standard = list.GetLibrary("BaseFuncs", false);
  ASSERT_NE(standard, nullptr);
  EXPECT_EQ(standard->GetLibName(), "basefuncsu");
  EXPECT_EQ(standard->GetVersionText(), "8.10");
  EXPECT_EQ(list.GetLibrary("mybasefuncs2", false), standard);
  EXPECT_EQ(list.GetLibrary("other", true), nullptr);

  // Storing a call names the library "basefuncs" with the loaded version.
  KcFunctionLibraryBridge::m_pfunctionLibraries = &list;
  auto core = Call(nullptr, "abs", 7);
  core->SetFunctionLibrary(standard);
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    core->Serialize(ar);
    // Closing writes the archive's buffer to the file; before that the file may not hold all the
    // bytes.
    ar.Close();
  }
  // The pointer is static and the list is local, so it is cleared as soon as the call is stored;
  // left set, it would point to a dead list in later tests.
  KcFunctionLibraryBridge::m_pfunctionLibraries = nullptr;
  EXPECT_EQ(core->GetLibName(), "basefuncs");
  EXPECT_EQ(core->GetLibVersion(), "8.10");
  CString text;
  core->WriteExpr(text);
  EXPECT_EQ(text, "basefuncs.abs()");
  std::vector<BYTE> bytes(file.GetLength());
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  // The archive puts a length byte before a short string, hence 9 before "basefuncs" and 3 before
  // "abs". The id 7 given to the call takes four bytes, lowest first, and the version comes last.
  const std::vector<BYTE> expected = {0x01, 0x01, 9, 'b', 'a', 's', 'e', 'f', 'u', 'n', 'c', 's',
                                      3, 'a', 'b', 's', 0, 7, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x01, 0, 0,
                                      4, '8', '.', '1', '0'};
  EXPECT_EQ(bytes, expected);
}

// The standard library's length and the action language's own count the
// same characters: a surrogate pair is one, a combining mark one of its own.
TEST(FunctionLibraries, TheStandardLengthAgreesWithTheLanguagesOwn) {
  KcFunctionLibraryDLP list;
  ASSERT_EQ(list.LoadLibraries(), 1);
  KcFunctionLibrary* standard = list.GetLibrary("basefuncs", false);
  ASSERT_NE(standard, nullptr);
  TestContext ctx;
  // The texts count 1, 3 and 4 characters. The last literal is split because "b" is a hex digit
  // and would otherwise be read as part of the escape before it.
  for (const char* text : {"\xF0\x9F\x98\x80", "e\xCC\x81x", "a\xF0\x9F\x98\x80" "b\xC3\xA9"}) {
    KcFieldVariant out;
    ASSERT_TRUE(Call(standard, "length", 3003, {new KcSftnConstant(CString(text))}, {SFString})
                    ->Evaluate(&ctx, &out));
    double library = -1;
    // The two numbers start at -1 and -2, so a result that was never written cannot pass as equal.
    ASSERT_TRUE(out.GetFloat(library));
    KcNftnStringLength own(new KcSftnConstant(CString(text)));
    double language = -2;
    ASSERT_TRUE(own.ComputeValue(&ctx, &language));
    EXPECT_EQ(library, language) << text;
  }
  EXPECT_TRUE(ctx.errors.empty());
}

TEST(FunctionLibraries, AMissingLibraryIsReportedOncePerName) {
  korvane::MessageBoxRecorder boxes;
  KcFunctionLibraryDLP empty;
  EXPECT_EQ(empty.GetLibrary("basefuncs", true), nullptr);
  EXPECT_EQ(empty.GetLibrary("BASEFUNCS", true), nullptr);
  EXPECT_EQ(empty.GetLibrary("other", true), nullptr);
  // Three failed searches make one box: the second name differs from the first only in case, and
  // "other" gives null without a message.
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Error: Function library 'basefuncs' not found");
}

TEST(AddInCalls, ACallWithoutArgumentsPassesNoRecords) {
  LibraryRef full(kFull);
  auto core = Call(full.library, "args", 1);
  KcFieldVariant out;
  TestContext ctx;
  ASSERT_TRUE(core->Evaluate(&ctx, &out));
  const LastCall call = ReadLastCall(full.library);
  EXPECT_EQ(call.args, nullptr);
  EXPECT_EQ(call.count, 0u);
  // Starts at -1 so that the 0 has to come from the library.
  double count = -1;
  EXPECT_TRUE(out.GetFloat(count));
  EXPECT_EQ(count, 0);
}

TEST(AddInCalls, TheLastArgumentTypeAppliesToTheRest) {
  LibraryRef full(kFull);
  struct Case {
    std::vector<KeFieldType> types;
    std::vector<uint16_t> tags;
  };
  // In the third case two types meet three arguments: the first goes as a number, the second as a
  // boolean, and the third repeats the last type, boolean. With no types at all, numbers are the
  // rule.
  const Case cases[] = {{{SFString}, {KOR_TYPE_STRING, KOR_TYPE_STRING, KOR_TYPE_STRING}},
                        {{}, {KOR_TYPE_NUMBER, KOR_TYPE_NUMBER, KOR_TYPE_NUMBER}},
                        {{SFFloat, SFBool}, {KOR_TYPE_NUMBER, KOR_TYPE_BOOLEAN, KOR_TYPE_BOOLEAN}}};
  for (const Case& c : cases) {
    auto core = Call(full.library, "args", 1,
                     {new KcNftnConstant(1), new KcNftnConstant(0), new KcNftnConstant(3)}, c.types);
    TestContext ctx;
    // A null result pointer is allowed; the call still runs and its value is dropped.
    ASSERT_TRUE(core->Evaluate(&ctx, nullptr));
    const LastCall call = ReadLastCall(full.library);
    ASSERT_EQ(call.count, 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(call.tags[i], c.tags[i]) << i;
  }
}

// The record's bytes: the tag, zeros up to 8, then the value.
std::vector<BYTE> Bytes(const _KOR_FNC_VARIANT& record) {
  const auto* bytes = reinterpret_cast<const BYTE*>(&record);
  return std::vector<BYTE>(bytes, bytes + sizeof record);
}

template <class T>
T At(const _KOR_FNC_VARIANT& record, size_t offset) {
  // Copying the bytes reads a value at an offset without the alignment and aliasing trouble of a
  // cast pointer. T must be trivially copyable, and the offset plus its size must stay within the
  // record.
  T value;
  std::memcpy(&value, reinterpret_cast<const BYTE*>(&record) + offset, sizeof value);
  return value;
}

// Each case sets a variant, names the tag it must get and checks the value at fixed offsets. The
// same check runs on the record made directly and on the one made from the library's echo.
TEST(AddInCalls, ArgumentRecordsAreLaidOutByTag) {
  struct Case {
    const char* what;
    std::function<void(KcFieldVariant&)> set;
    uint16_t tag;
    std::function<void(const KcFunctionVariant&)> check;
  };
  // The length is given because the second byte is zero. The blob is shared with a case below, so
  // it is released only after the loop.
  KcBlob* blob = KcBlob::CreateTempBlob(CString("\x01\x00\x02", 3), false);
  ASSERT_NE(blob, nullptr);
  const Case cases[] = {
      {"number", [](KcFieldVariant& v) { v.SetFloat(2.5); }, KOR_TYPE_NUMBER,
       [](const KcFunctionVariant& r) { EXPECT_EQ(At<double>(r, 8), 2.5); }},
      {"percentage", [](KcFieldVariant& v) { v.SetPercentage(0.25); }, KOR_TYPE_NUMBER,
       [](const KcFunctionVariant& r) { EXPECT_EQ(At<double>(r, 8), 0.25); }},
      {"integer", [](KcFieldVariant& v) { v.SetInt(-3); }, KOR_TYPE_INTEGER,
       [](const KcFunctionVariant& r) { EXPECT_EQ(At<int32_t>(r, 8), -3); }},
      {"boolean", [](KcFieldVariant& v) { v.SetBoolean(true); }, KOR_TYPE_BOOLEAN,
       [](const KcFunctionVariant& r) { EXPECT_EQ(At<int32_t>(r, 8), 1); }},
      {"colour", [](KcFieldVariant& v) { v.SetColor(0x00102030); }, KOR_TYPE_COLOR,
       [](const KcFunctionVariant& r) { EXPECT_EQ(At<uint32_t>(r, 8), 0x00102030u); }},
      {"string", [](KcFieldVariant& v) { v.SetString("a\xC3\xA9"); }, KOR_TYPE_STRING,
       [](const KcFunctionVariant& r) {
         // Text goes over as UTF-16 with a closing zero: the three UTF-8 bytes set above become
         // two units.
         const char16_t* text = At<const char16_t*>(r, 8);
         EXPECT_EQ(std::u16string(text), u"a\u00e9");
       }},
      {"date", [](KcFieldVariant& v) { v.SetDateTime(COleDateTime(3.5)); }, KOR_TYPE_DATETIME,
       [](const KcFunctionVariant& r) { EXPECT_EQ(At<double>(r, 8), 3.5); }},
      {"point", [](KcFieldVariant& v) { v.SetPoint(KcWPoint(1, -2)); }, KOR_TYPE_POINT,
       [](const KcFunctionVariant& r) {
         EXPECT_EQ(At<double>(r, 8), 1);
         EXPECT_EQ(At<double>(r, 16), -2);
       }},
      {"points",
       [](KcFieldVariant& v) {
         KcWPointArray points(2u);
         points[1] = KcWPoint(3, 4);
         v.SetPointList(points);
       },
       KOR_TYPE_POINT_LIST,
       [](const KcFunctionVariant& r) {
         // A list is a pointer at 8 and its count at 16; an empty one, in the next case, has a
         // null pointer and a count of 0.
         EXPECT_EQ(At<uint32_t>(r, 16), 2u);
         EXPECT_EQ(At<const KOR_FNC_POINT*>(r, 8)[1].y, 4);
       }},
      {"no points", [](KcFieldVariant& v) { v.SetPointList(KcWPointArray()); }, KOR_TYPE_POINT_LIST,
       [](const KcFunctionVariant& r) {
         EXPECT_EQ(At<const void*>(r, 8), nullptr);
         EXPECT_EQ(At<uint32_t>(r, 16), 0u);
       }},
      {"point sets",
       [](KcFieldVariant& v) {
         KcWPointArrayDLP parts;
         parts.AddTail(new KcWPointArray(1u));
         parts.AddTail(new KcWPointArray(2u));
         parts.GetTail()->ElementAt(1) = KcWPoint(7, 8);
         v.SetMultiPoly(parts);
         parts.DeleteAll();
       },
       KOR_TYPE_MULTI_POLYGON,
       [](const KcFunctionVariant& r) {
         // The parts are laid end to end in one array of 1 + 2 = 3 points, so the second point of
         // the second part is at index 2. The array at 16 holds the size of each part, and the
         // number at 24 counts the parts.
         EXPECT_EQ(At<const KOR_FNC_POINT*>(r, 8)[2].x, 7);
         EXPECT_EQ(At<const uint32_t*>(r, 16)[0], 1u);
         EXPECT_EQ(At<const uint32_t*>(r, 16)[1], 2u);
         EXPECT_EQ(At<uint32_t>(r, 24), 2u);
       }},
      {"strings",
       [](KcFieldVariant& v) {
         KcStringDLP list;
         list.AddTail(new CString("ab"));
         list.AddTail(new CString("c"));
         v.SetStringList(list);
         korvane::DeleteStrings(list);
       },
       KOR_TYPE_STRING_LIST,
       [](const KcFunctionVariant& r) {
         EXPECT_EQ(At<uint32_t>(r, 8), 2u);
         // The strings follow each other, each with its closing zero: "ab" takes 3 units and "c"
         // takes 2, which makes the 5 compared here.
         EXPECT_EQ(std::u16string(At<const char16_t*>(r, 16), 5), std::u16string(u"ab\0c\0", 5));
       }},
      {"bytes", [blob](KcFieldVariant& v) { v.SetBlob(blob); }, KOR_TYPE_BINARY,
       [](const KcFunctionVariant& r) {
         EXPECT_EQ(At<uint32_t>(r, 8), 3u);
         EXPECT_EQ(At<const uint8_t*>(r, 16)[2], 2);
       }},
  };
  for (const Case& c : cases) {
    KcFieldVariant variant;
    c.set(variant);
    KcFunctionVariant record;
    ASSERT_TRUE(KcFunctionVariant::FromFieldVariant(variant, record)) << c.what;
    const std::vector<BYTE> bytes = Bytes(record);
    // The tag is wider than a byte but its low byte comes first, so the tag is read from byte 0
    // and the loop below expects byte 1 to be zero like the padding.
    EXPECT_EQ(bytes[0], c.tag) << c.what;
    for (int i = 1; i < 8; ++i) EXPECT_EQ(bytes[i], 0) << c.what << " byte " << i;
    c.check(record);

    // The library echoes the record; the result converts back to the value.
    LibraryRef full(kFull);
    auto core = Call(full.library, "echo", 2, {new KcXftnConstant(variant)});
    TestContext ctx;
    KcFieldVariant echoed;
    ASSERT_TRUE(core->Evaluate(&ctx, &echoed)) << c.what;
    KcFunctionVariant again;
    ASSERT_TRUE(KcFunctionVariant::FromFieldVariant(echoed, again)) << c.what;
    // The pointers may differ after the round trip, but what they lead to must be the same. A
    // percentage need only keep its number, as its record carries the number tag.
    c.check(again);
  }
  blob->Release();
  KcFieldVariant image;
  KcFunctionVariant none;
  // An enumeration value converts, yet leaves the record empty, while a property target is
  // refused. The record is used for both and must still be 32 zero bytes at the end.
  image.SetEnum(2);
  EXPECT_TRUE(KcFunctionVariant::FromFieldVariant(image, none));
  KcFieldVariant target;
  target.SetPropertyTarget(nullptr);
  EXPECT_FALSE(KcFunctionVariant::FromFieldVariant(target, none));
  EXPECT_EQ(Bytes(none), std::vector<BYTE>(32, 0));
}

TEST(AddInCalls, ResultsConvertByTag) {
  LibraryRef full(kFull);
  TestContext ctx;
  // The id 10 + tag picks the fixed result of that type. The call object is gone when the lambda
  // returns, so the value in out has to stand on its own.
  auto result = [&](uint32_t tag, KcFieldVariant& out) {
    return Call(full.library, "fixed", 10 + tag)->Evaluate(&ctx, &out);
  };
  KcFieldVariant out;
  ASSERT_TRUE(result(KOR_TYPE_STRING_LIST, out));
  KcStringDLP list;
  ASSERT_TRUE(out.GetStringList(list));
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_EQ(*list.GetTail(), "three");
  // GetStringList fills the list with strings that the caller has to delete.
  korvane::DeleteStrings(list);

  ASSERT_TRUE(result(KOR_TYPE_POINT_LIST, out));
  // The array starts with three points, so a size of 0 shows that the empty result replaced them
  // and was not merely skipped.
  KcWPointArray points(3u);
  ASSERT_TRUE(out.GetPointList(points));
  EXPECT_EQ(points.GetSize(), 0);

  ASSERT_TRUE(result(KOR_TYPE_MULTI_POLYGON, out));
  KcWPointArrayDLP parts;
  ASSERT_TRUE(out.GetMultiPoly(parts));
  ASSERT_EQ(parts.GetCount(), 2);
  EXPECT_EQ(parts.GetTail()->ElementAt(0).x, 5);
  parts.DeleteAll();

  ASSERT_TRUE(result(KOR_TYPE_STRING, out));
  CString text;
  ASSERT_TRUE(out.GetString(text));
  EXPECT_EQ(text, "h\xC3\xA9");

  std::string blobFile;
  {
    // The variant lives in this inner scope so that its reference to the blob is gone, along with
    // the one released by hand, before the file is looked for.
    KcFieldVariant bytes;
    ASSERT_TRUE(result(KOR_TYPE_BINARY, bytes));
    KcBlob* blob = nullptr;
    ASSERT_TRUE(bytes.GetBlob(blob));
    CString content;
    ASSERT_TRUE(blob->GetFileContents(content, nullptr));
    EXPECT_EQ(content, CString("\x00\x01\x02\xFF", 4));
    // The name is copied out because the blob it comes from does not outlive the scope.
    blobFile = blob->GetFileName().GetString();
    EXPECT_NE(std::filesystem::path(blobFile).filename().string().find("~kblob"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(blobFile));
    blob->Release();
  }
  // The blob's temporary file went with its last reference.
  EXPECT_FALSE(std::filesystem::exists(blobFile));

  KcFieldVariant boolean;
  ASSERT_TRUE(result(KOR_TYPE_BOOLEAN, boolean));
  bool flag = false;
  EXPECT_TRUE(boolean.GetBoolean(flag));
  EXPECT_TRUE(flag);
  _KOR_FNC_VARIANT unknown{};
  // A tag that the conversion does not know makes it fail.
  unknown.wType = 11;
  EXPECT_FALSE(KcFunctionVariant::ToFieldVariant(unknown, out));
}

TEST(AddInCalls, FailuresAreWordedAndMissingLibrariesReported) {
  korvane::MessageBoxRecorder boxes;
  LibraryRef full(kFull);
  KcFunctionLibraryDLP list;
  list.AddTail(full.library);
  TestContext ctx;
  ctx.libraries = &list;
  EXPECT_FALSE(Call(full.library, "divide", 3)->Evaluate(&ctx, nullptr));
  EXPECT_FALSE(Call(full.library, "custom", 4)->Evaluate(&ctx, nullptr));
  // The library's failure comes back as false and as one error naming the function, with either a
  // standard reason or the library's own text.
  ASSERT_EQ(ctx.errors.size(), 2u);
  EXPECT_EQ(ctx.errors[0], "Error: \"divide\" - divide by zero");
  EXPECT_EQ(ctx.errors[1], "Error: \"custom\" - custom trouble");

  // An unbound call finds its library by name through the context: a name
  // read from a record as "BaseFuncs" becomes "basefuncsu".
  auto stored = Call(nullptr, "args", 1);
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    // The record is written by hand, field by field. This form ends without a library version; the
    // one marked 0x0101 further down carries it as its last string.
    ar << WORD(0x0100) << CString("BaseFuncs") << CString("args") << BYTE(0) << DWORD(1) << DWORD(0)
       << WORD(0x0100) << WORD(0);
    ar.Close();
  }
  file.SeekToBegin();
  {
    CArchive ar(&file, CArchive::load);
    stored->Serialize(ar);
  }
  EXPECT_EQ(stored->GetLibName(), "basefuncsu");
  EXPECT_TRUE(stored->Evaluate(&ctx, nullptr));
  // Evaluating has bound the call to the library it found by name.
  EXPECT_EQ(stored->GetFunctionLibrary(), full.library);

  auto unknown = Call(nullptr, "f", 1);
  CMemFile named;
  {
    CArchive ar(&named, CArchive::store);
    ar << WORD(0x0101) << CString("Mine") << CString("f") << BYTE(0) << DWORD(1) << DWORD(0)
       << WORD(0x0100) << WORD(0) << CString("1.00");
    ar.Close();
  }
  named.SeekToBegin();
  {
    CArchive ar(&named, CArchive::load);
    unknown->Serialize(ar);
  }
  EXPECT_FALSE(unknown->Evaluate(&ctx, nullptr));
  ASSERT_EQ(ctx.errors.size(), 3u);
  // The stored name "Mine" appears in lower case, and the version read with it is kept although no
  // library was found.
  EXPECT_EQ(ctx.errors[2], "Error: Function library 'mine' unavailable.  Cannot compute function 'f()'");
  // The context takes the errors, so nothing may be shown in a message box.
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(unknown->GetLibVersion(), "1.00");
}

TEST(AddInCalls, AStoredCallOfMoreThanEightArgumentsIsRefused) {
  // Eight is the largest count accepted, nine the first refused; both records are otherwise alike.
  for (int count : {8, 9}) {
    CMemFile real;
    {
      CArchive ar(&real, CArchive::store);
      ar << WORD(0x0100) << CString("basefuncs") << CString("f") << BYTE(0) << DWORD(1) << DWORD(0)
         << WORD(0x0100) << WORD(count);
      KcNftnConstant one(1);
      for (int i = 0; i < count; ++i) ar << static_cast<const KcFunction*>(&one);
      ar.Close();
    }
    real.SeekToBegin();
    KcAddInCore core;
    bool refused = false;
    try {
      CArchive ar(&real, CArchive::load);
      core.Serialize(ar);
    } catch (CException* e) {
      // MFC throws exceptions as pointers, so the handler has to delete the one it caught.
      refused = e->IsKindOf(RUNTIME_CLASS(CUserException));
      e->Delete();
    }
    EXPECT_EQ(refused, count > 8) << count;
  }
}

// Rows of one column "v" in a series, with the current row pushed.
class SeriesRows : public ::testing::Test {
 protected:
  void SetUp() override {
    KcQueryObj* query = new KcQueryObj("Q", "", nullptr, "select", nullptr, nullptr, nullptr, "", "");
    m_dataSet = new KcDataBindObj("DataSet", nullptr, query);
    // The data set keeps its own reference to the query, so the one from creation is given up
    // here.
    query->Release();
  }
  void TearDown() override {
    // A test that never calls Series has no current row, and nothing to pop.
    if (m_current != nullptr) {
      ctx.PopRowContext(false);
      m_current->Release();
    }
    // The rows refer to the data set, so the context lets go of them before the set is released.
    ctx.ClearSeriesRowList();
    m_dataSet->Release();
  }
  // Gives a row context that the caller must release. The layout and the row are released here, as
  // the row and the context hold them from then on.
  KcRowContext* NewRow(const char* value) {
    KcRowInfo* layout = new KcRowInfo;
    layout->SetColumnCount(1);
    layout->GetColumnInfo(0)->SetColumnName("v");
    KcRow* row = new KcRow;
    row->SetRowInfo(layout);
    layout->Release();
    row->GetColumnValue(0)->SetStringValue(value);
    auto* context = new KcRowContext(row, m_dataSet);
    row->Release();
    return context;
  }
  // The context copies the series when it is asked for, so the list
  // outlives this call.
  void Series(std::vector<const char*> values) {
    m_series.RemoveAll();
    for (const char* value : values) {
      KcRowContext* row = NewRow(value);
      m_series.AddTail(row);
      row->Release();
    }
    ctx.SetSeriesRowList(&m_series, false);
    // The current row's "0" is not part of the series, so the walk must put other rows in its
    // place and bring it back afterwards.
    m_current = NewRow("0");
    ctx.PushRowContext(m_current, false);
  }
  // Evaluates the aggregate over the column "v"; the id chooses the order in which the module asks
  // for rows. A failed call and a result that is no text both give "failed".
  CString Walk(KcFunctionLibrary* library, uint32_t id) {
    auto core = Call(library, "walk", id, {new KcNftnLookup("v")}, {}, true);
    KcFieldVariant out;
    CString text;
    if (!core->Evaluate(&ctx, &out) || !out.GetString(text)) return "failed";
    return text;
  }

  TestContext ctx;
  KcDataObj* m_dataSet = nullptr;
  KcRowContext* m_current = nullptr;
  KcRowContextDLP m_series;
};

TEST_F(SeriesRows, FiveRowsArriveInListOrder) {
  LibraryRef full(kFull);
  Series({"1", "2", "3", "4", "5"});
  EXPECT_EQ(Walk(full.library, 20), "n0 n1 n2 n3 n4");
}

TEST_F(SeriesRows, AggregatesWalkTheRowsInTheLibrarysOrder) {
  LibraryRef full(kFull);
  Series({"1", "2", "x", "4", "5"});
  // Each entry ends with the row's index from zero, not its value. The row holding "x", which is
  // no number, comes as b2 where the others have an n.
  EXPECT_EQ(Walk(full.library, 20), "n0 n1 b2 n3 n4");
  // This id starts at the last row and goes back two at a time: 4, 2, 0.
  EXPECT_EQ(Walk(full.library, 21), "n4 b2 n0");
  // The current row is back on the stack.
  EXPECT_EQ(ctx.GetRowContextStack()->GetTail(), m_current);
  EXPECT_EQ(ctx.GetRowContextStack()->GetCount(), 1);

  LibraryRef partial(kPartial);
  // The rows are still in place, so the call fails only for the module's lack of aggregates.
  EXPECT_EQ(Walk(partial.library, 20), "failed");
  EXPECT_NE(ctx.errors.back().find("does not support aggregate calculations"), std::string::npos)
      << ctx.errors.back();
}

TEST_F(SeriesRows, AnAggregateWithoutRowsIsReported) {
  LibraryRef full(kFull);
  // Series is not called here, so the context has neither a series nor a current row; the error
  // names the call with its argument, v.
  EXPECT_EQ(Walk(full.library, 20), "failed");
  ASSERT_FALSE(ctx.errors.empty());
  EXPECT_EQ(ctx.errors.back(),
            "Error: Invalid scene context for evaluating function basefuncsu.walk(v) - no data "
            "element rows available");
}

}  // namespace
