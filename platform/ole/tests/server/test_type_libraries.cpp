// Writes the tests' server library's two type libraries, which its resource
// script holds as TYPELIB 1 (the counter) and TYPELIB 2 (the control):
//
//   ole_test_type_libraries <folder>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/ole/tests/server/test_server_ids.h"
#include "platform/ole/type_library.h"

namespace {

using korvane::ole::TypeDescription;
using korvane::ole::TypeFunction;
using korvane::ole::TypeLibraryDescription;

// Describes two type libraries in memory, turns each into bytes with WriteTypeLibrary and saves
// them as test_counter.ktlb and test_control.ktlb in the folder given. Property describes one
// readable property, Library assembles the types around a class, and Write stores the result. The
// exit code is 0 when both files were written, 1 when one failed and 2 for a wrong argument count.
constexpr GUID kCounterLibrary = {0x6D1F2A20, 0x4C3B, 0x4E55, {0x9A, 0x21, 0x3B, 0x7C, 0x52, 0x10, 0xAE, 0x01}};
constexpr GUID kControlLibrary = {0x6D1F2A21, 0x4C3B, 0x4E55, {0x9A, 0x21, 0x3B, 0x7C, 0x52, 0x10, 0xAE, 0x01}};

TypeFunction Property(DISPID id, const char* name, VARTYPE type) {
  TypeFunction function;
  function.id = id;
  function.invokeKind = INVOKE_PROPERTYGET;
  function.result = type;
  function.name = name;
  return function;
}

TypeLibraryDescription Library(const GUID& guid, const char* name, const char* doc, const CLSID& clsid,
                               const IID& events, const char* className, std::vector<TypeFunction> functions) {
  TypeLibraryDescription library;
  library.guid = guid;
  library.name = name;
  library.doc = doc;
  TypeDescription face;
  face.kind = TKIND_DISPATCH;
  // The interface id is derived from the class id by adding 0x100 to its first field: 0x20 would
  // become 0x120. The last eight bytes start as zeros and are copied in the loop.
  face.guid = GUID{clsid.Data1 + 0x100, clsid.Data2, clsid.Data3, {}};
  for (int i = 0; i < 8; ++i) face.guid.Data4[i] = clsid.Data4[i];
  face.name = std::string("_D") + className;
  face.flags = TYPEFLAG_FDISPATCHABLE;
  face.functions = std::move(functions);
  TypeDescription source;
  source.kind = TKIND_DISPATCH;
  source.guid = events;
  source.name = std::string("_D") + className + "Events";
  TypeDescription coclass;
  coclass.kind = TKIND_COCLASS;
  coclass.guid = clsid;
  coclass.name = className;
  coclass.flags = TYPEFLAG_FCANCREATE;
  // The numbers are positions in library.types below: 0 is the dispatch interface and 1 the event
  // source. Reordering that list without these would point the class at the wrong types.
  coclass.implemented = {{0, IMPLTYPEFLAG_FDEFAULT}, {1, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}};
  library.types = {face, source, coclass};
  return library;
}

bool Write(const std::string& path, const TypeLibraryDescription& library) {
  const std::vector<BYTE> bytes = korvane::ole::WriteTypeLibrary(library);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // False if the file could not be opened, as the stream then refuses the write as well.
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ole_test_type_libraries <folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  // The && stops at the first failure, so the control's library is not attempted if the counter's
  // fails.
  const bool written =
      Write(folder + "/test_counter.ktlb",
            Library(kCounterLibrary, "TESTCOUNTERLib", "Test Counter 1.0 Type Library", CLSID_TestCounter,
                    DIID_TestCounterEvents, "TestCounter", {Property(1, "Total", VT_I4)})) &&
      Write(folder + "/test_control.ktlb",
            Library(kControlLibrary, "TESTCONTROLLib", "Test Control 1.0 Type Library", CLSID_TestControl,
                    DIID_TestControlEvents, "TestControl",
                    {Property(1, "Caption", VT_BSTR), Property(2, "UserMode", VT_BOOL)}));
  return written ? 0 : 1;
}
