// Type library files of our format, and their registration.
#include "platform/ole/type_library.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/kernel/codepage.h"
#include "platform/kernel/crt_format.h"
#include "platform/kernel/module.h"
#include "platform/kernel/registry_batch.h"
#include "platform/kernel/resources.h"
#include "platform/ole/registration.h"

namespace korvane::ole {

namespace {

// ReadTypeLibrary compares these four bytes before it builds a Reader, so input of any other kind
// is turned away without parsing a field.
constexpr char kMagic[4] = {'K', 'T', 'L', 'B'};
constexpr WORD kFormat = 1;
constexpr size_t kMaxFileBytes = 16u << 20;
// The fewest bytes a type, a function, a parameter and an implemented
// interface take: what a count can claim is bounded by the bytes left.
constexpr size_t kMinTypeBytes = 1 + 16 + 4 + 4 + 2 + 2 + 2 + 4;
// The sum follows the fields WriteTypeLibrary emits for a function with empty texts: id 4, invoke
// kind 2, result 2, two text lengths of 4, two parameter counts of 2, so 20 bytes. A field added
// to the format must be added here as well. A minimum set too high would refuse valid files.
constexpr size_t kMinFunctionBytes = 4 + 2 + 2 + 4 + 4 + 2 + 2;
constexpr size_t kMinParameterBytes = 2 + 4;
constexpr size_t kMinImplementedBytes = 4 + 2;
constexpr size_t kMinVariableBytes = 4 + 2 + 4;

// Appends fields in the byte order Reader expects. Wider integers are built from narrower ones,
// low half first, so the output does not depend on the host's byte order: U16(0x1234) appends
// 0x34, then 0x12.
class Writer {
 public:
  void U8(BYTE value) { m_bytes.push_back(value); }
  void U16(WORD value) {
    U8(static_cast<BYTE>(value));
    U8(static_cast<BYTE>(value >> 8));
  }
  void U32(DWORD value) {
    U16(static_cast<WORD>(value));
    U16(static_cast<WORD>(value >> 16));
  }
  void Guid(const GUID& guid) {
    U32(guid.Data1);
    U16(guid.Data2);
    U16(guid.Data3);
    for (BYTE b : guid.Data4) U8(b);
  }
  // The length counts UTF-8 bytes, not characters, and no terminator is written. An empty text is
  // just four zero bytes, which is why the minimum sizes above count 4 for each text.
  void Text(const std::string& text) {
    U32(static_cast<DWORD>(text.size()));
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
  }
  // Moves the buffer out, so this is the last call on a Writer.
  std::vector<BYTE> Take() { return std::move(m_bytes); }

 private:
  std::vector<BYTE> m_bytes;
};

// Reads little-endian fields; the first read past the end fails the reader
// for good.
class Reader {
 public:
  explicit Reader(std::span<const BYTE> bytes) : m_bytes(bytes) {}

  bool ok() const { return m_ok; }
  // Gives 0 once the reader has failed, so a result of 0 means the end was reached only if ok() is
  // also true.
  size_t Left() const { return m_ok ? m_bytes.size() - m_pos : 0; }
  BYTE U8() {
    if (!Need(1)) return 0;
    return m_bytes[m_pos++];
  }
  WORD U16() {
    // The low byte is read in its own statement because the operands of | have no fixed order of
    // evaluation. With both reads in one expression the bytes could be swapped. U32 does the same
    // with its halves.
    const WORD low = U8();
    return static_cast<WORD>(low | (U8() << 8));
  }
  DWORD U32() {
    const DWORD low = U16();
    return low | (static_cast<DWORD>(U16()) << 16);
  }
  GUID Guid() {
    GUID guid{};
    guid.Data1 = U32();
    guid.Data2 = U16();
    guid.Data3 = U16();
    for (BYTE& b : guid.Data4) b = U8();
    return guid;
  }
  std::string Text() {
    const DWORD length = U32();
    // Tested before the string is built, so a false length cannot cause a large allocation. If
    // reading the length itself failed, Need refuses here too, although the length is then 0.
    if (!Need(length)) return std::string();
    std::string text(reinterpret_cast<const char*>(m_bytes.data() + m_pos), length);
    m_pos += length;
    return text;
  }
  // A count of records of at least `minBytes` each: refused when they
  // cannot all be present.
  DWORD Count(size_t minBytes) {
    const DWORD count = U32();
    // Dividing the bytes left avoids the overflow that multiplying the count could bring. With 100
    // bytes left and types of at least 35 bytes, a count of 2 passes and 3 fails the reader. A
    // failed count is returned as 0, so the caller's loop does not run.
    if (m_ok && count > Left() / minBytes) m_ok = false;
    return m_ok ? count : 0;
  }
  void Fail() { m_ok = false; }

 private:
  bool Need(size_t count) {
    // m_pos never exceeds the size, so the subtraction cannot wrap, whereas m_pos + count could
    // for a huge count. After a failure each read yields zero, which lets callers read several
    // fields in a row and test ok() later.
    if (!m_ok || count > m_bytes.size() - m_pos) {
      m_ok = false;
      return false;
    }
    return true;
  }

  std::span<const BYTE> m_bytes;
  size_t m_pos = 0;
  bool m_ok = true;
};

// Returns false so that a check can report and leave in one statement. A caller that does not want
// the reason passes null, as LoadTypeLib does.
bool Fail(std::string* error, const char* reason) {
  if (error != nullptr) *error = reason;
  return false;
}

// Both numbers are hexadecimal without padding, so version 10.1 gives the key "a.1". Registering
// and unregistering both build the key here and so agree on its spelling.
std::string VersionKey(const GUID& guid, WORD major, WORD minor) {
  return "TypeLib\\" + StringFromGuid(guid) + "\\" + CrtFormat("%x.%x", major, minor);
}

}  // namespace

// The order of the writes is the file format. ReadTypeLibrary must read the same fields under the
// same conditions on the kind, so a change to one needs the matching change in the other.
std::vector<BYTE> WriteTypeLibrary(const TypeLibraryDescription& library) {
  Writer out;
  for (char c : kMagic) out.U8(static_cast<BYTE>(c));
  out.U16(kFormat);
  out.Guid(library.guid);
  out.U16(library.major);
  out.U16(library.minor);
  out.U32(library.lcid);
  out.U16(library.flags);
  out.Text(library.name);
  out.Text(library.doc);
  out.U32(static_cast<DWORD>(library.types.size()));
  for (const TypeDescription& type : library.types) {
    out.U8(static_cast<BYTE>(type.kind));
    out.Guid(type.guid);
    out.Text(type.name);
    out.Text(type.doc);
    out.U16(type.flags);
    out.U16(type.major);
    out.U16(type.minor);
    if (type.kind == TKIND_DISPATCH || type.kind == TKIND_INTERFACE) {
      out.U32(static_cast<DWORD>(type.functions.size()));
      for (const TypeFunction& function : type.functions) {
        // Negative dispatch ids survive the cast: -4 is stored as 0xFFFFFFFC and the reader casts
        // it back to -4.
        out.U32(static_cast<DWORD>(function.id));
        out.U16(function.invokeKind);
        out.U16(function.result);
        out.Text(function.name);
        out.Text(function.doc);
        out.U16(static_cast<WORD>(function.params.size()));
        out.U16(function.optional);
        for (const TypeParameter& param : function.params) {
          out.U16(param.vt);
          out.Text(param.name);
        }
      }
    }
    // An interface takes this branch as well as the one above: its functions come first, then its
    // base in the same list a class uses for its interfaces.
    if (type.kind == TKIND_COCLASS || type.kind == TKIND_INTERFACE) {
      out.U32(static_cast<DWORD>(type.implemented.size()));
      for (const ImplementedType& implemented : type.implemented) {
        out.U32(implemented.typeIndex);
        out.U16(implemented.flags);
      }
    }
    if (type.kind == TKIND_RECORD) out.U32(type.size);
    if (type.kind == TKIND_RECORD || type.kind == TKIND_ENUM) {
      out.U32(static_cast<DWORD>(type.variables.size()));
      for (const TypeVariable& variable : type.variables) {
        out.Text(variable.name);
        out.U16(variable.vt);
        out.U32(static_cast<DWORD>(variable.value));
      }
    }
  }
  return out.Take();
}

// Parses into a local description and moves it to the caller only after the last check, so on
// failure `library` keeps what it held.
bool ReadTypeLibrary(std::span<const BYTE> bytes, TypeLibraryDescription& library, std::string* error) {
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return Fail(error, "not a type library");
  Reader in(bytes.subspan(sizeof kMagic));
  if (in.U16() != kFormat) return Fail(error, "a format this reader does not know");
  TypeLibraryDescription read;
  read.guid = in.Guid();
  read.major = in.U16();
  read.minor = in.U16();
  read.lcid = in.U32();
  read.flags = in.U16();
  read.name = in.Text();
  read.doc = in.Text();
  const DWORD typeCount = in.Count(kMinTypeBytes);
  for (DWORD t = 0; t < typeCount && in.ok(); ++t) {
    TypeDescription type;
    const BYTE kind = in.U8();
    // Checked on the raw byte before the cast to TYPEKIND, because the kind decides which sections
    // follow. An unknown one would leave no way to find where the next type starts.
    if (kind != TKIND_DISPATCH && kind != TKIND_INTERFACE && kind != TKIND_COCLASS && kind != TKIND_RECORD &&
        kind != TKIND_ENUM)
      return Fail(error, "a type of an unknown kind");
    type.kind = static_cast<TYPEKIND>(kind);
    type.guid = in.Guid();
    type.name = in.Text();
    type.doc = in.Text();
    type.flags = in.U16();
    type.major = in.U16();
    type.minor = in.U16();
    if (type.kind == TKIND_DISPATCH || type.kind == TKIND_INTERFACE) {
      const DWORD functionCount = in.Count(kMinFunctionBytes);
      for (DWORD f = 0; f < functionCount && in.ok(); ++f) {
        TypeFunction function;
        function.id = static_cast<DISPID>(in.U32());
        function.invokeKind = in.U16();
        // Exactly one kind is accepted, so a combination such as 3 (INVOKE_FUNC with
        // INVOKE_PROPERTYGET) is refused. A read past the end gives 0 here, which matches none of
        // them and is refused as well.
        if (function.invokeKind != INVOKE_FUNC && function.invokeKind != INVOKE_PROPERTYGET &&
            function.invokeKind != INVOKE_PROPERTYPUT && function.invokeKind != INVOKE_PROPERTYPUTREF)
          return Fail(error, "a function of an unknown kind");
        function.result = in.U16();
        function.name = in.Text();
        function.doc = in.Text();
        const WORD paramCount = in.U16();
        function.optional = in.U16();
        if (function.optional > paramCount) return Fail(error, "more optional parameters than parameters");
        // The parameter count is 16 bits wide and has the optional count after it, so Count()
        // cannot be used. This applies the same bound by hand.
        if (paramCount > in.Left() / kMinParameterBytes) in.Fail();
        for (WORD p = 0; p < paramCount && in.ok(); ++p) {
          TypeParameter param;
          param.vt = in.U16();
          param.name = in.Text();
          function.params.push_back(std::move(param));
        }
        type.functions.push_back(std::move(function));
      }
    }
    if (type.kind == TKIND_COCLASS || type.kind == TKIND_INTERFACE) {
      const DWORD implementedCount = in.Count(kMinImplementedBytes);
      for (DWORD i = 0; i < implementedCount && in.ok(); ++i) {
        ImplementedType implemented;
        implemented.typeIndex = in.U32();
        implemented.flags = in.U16();
        // Compared with the announced count, not with the types read so far, so a type may refer
        // to one that comes later in the file. The base walk at the end relies on this check when
        // it indexes read.types.
        if (in.ok() && implemented.typeIndex >= typeCount) return Fail(error, "a class names a type not in the library");
        type.implemented.push_back(implemented);
      }
    }
    if (type.kind == TKIND_INTERFACE && type.implemented.size() > 1) return Fail(error, "an interface with two bases");
    if (type.kind == TKIND_RECORD) type.size = in.U32();
    if (type.kind == TKIND_RECORD || type.kind == TKIND_ENUM) {
      const DWORD variableCount = in.Count(kMinVariableBytes);
      for (DWORD v = 0; v < variableCount && in.ok(); ++v) {
        TypeVariable variable;
        variable.name = in.Text();
        variable.vt = in.U16();
        variable.value = static_cast<int32_t>(in.U32());
        type.variables.push_back(std::move(variable));
      }
    }
    read.types.push_back(std::move(type));
  }
  // Must come before the test for leftover bytes, since Left() is also 0 after a failure and a
  // truncated file would pass that test.
  if (!in.ok()) return Fail(error, "a count or a length reaches past the end");
  if (in.Left() != 0) return Fail(error, "bytes follow the last type");
  // An interface's bases are interfaces and never lead back to it.
  for (const TypeDescription& type : read.types) {
    if (type.kind != TKIND_INTERFACE) continue;
    const TypeDescription* base = &type;
    // Follows the single base until an interface without one. A chain without a loop has fewer
    // steps than there are types, so a higher count means a cycle. With two interfaces that name
    // each other, steps reaches 3, exceeds 2 and the file is refused. Code that walks bases later
    // can count on the chain ending.
    for (size_t steps = 0; !base->implemented.empty(); ++steps) {
      base = &read.types[base->implemented[0].typeIndex];
      if (base->kind != TKIND_INTERFACE || steps > read.types.size())
        return Fail(error, "an interface's base is no interface or leads back to it");
    }
  }
  library = std::move(read);
  return true;
}

}  // namespace korvane::ole

using korvane::ole::ClassesRootSubkeys;
using korvane::ole::ClassesRootText;

namespace {

// The library a module carries as its resource TYPELIB 1.
bool ReadModuleTypeLibrary(const std::string& path, WORD index, std::vector<BYTE>& bytes) {
  const HMODULE hModule = LoadLibraryA(path.c_str());
  if (hModule == nullptr) return false;
  const HRSRC hResource = FindResourceA(hModule, MAKEINTRESOURCEA(index), "TYPELIB");
  const HGLOBAL hData = hResource != nullptr ? LoadResource(hModule, hResource) : nullptr;
  if (hData != nullptr) {
    const auto* data = static_cast<const BYTE*>(LockResource(hData));
    // Copied because the resource data belongs to the module and must not be used after
    // FreeLibrary below.
    bytes.assign(data, data + SizeofResource(hModule, hResource));
  }
  FreeLibrary(hModule);
  return hData != nullptr;
}

}  // namespace

HRESULT LoadTypeLib(LPCOLESTR szFile, ITypeLib** pptlib) {
  if (szFile == nullptr || pptlib == nullptr) return E_INVALIDARG;
  *pptlib = nullptr;
  std::string path = korvane::Utf16ToUtf8(std::u16string_view(szFile));
  // "library\2": the library's TYPELIB resource 2, when no file has that name.
  WORD index = 1;
  const size_t separator = path.rfind('\\');
  // Accepts one to four digits after the last backslash. For "/opt/lib/libctl.so\2" the backslash
  // is at 18 and the size is 20, so index becomes 2 and the path is cut back to its first 18
  // characters. An existing file with the full name wins and is opened as it stands.
  if (separator != std::string::npos && separator + 1 < path.size() && separator + 6 > path.size() &&
      path.find_first_not_of("0123456789", separator + 1) == std::string::npos &&
      !std::filesystem::exists(path)) {
    const unsigned long number = std::stoul(path.substr(separator + 1));
    if (number == 0 || number > 0xFFFF) return TYPE_E_CANTLOADLIBRARY;
    index = static_cast<WORD>(number);
    path.resize(separator);
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) return TYPE_E_CANTLOADLIBRARY;
  // A shared library (ELF) holds its type library as a resource.
  constexpr char kElf[] = {0x7F, 'E', 'L', 'F'};
  char start[sizeof kElf] = {};
  file.read(start, sizeof start);
  std::vector<BYTE> bytes;
  // gcount is tested too, because a file shorter than four bytes fills only part of `start`.
  if (file.gcount() == sizeof start && std::memcmp(start, kElf, sizeof kElf) == 0) {
    if (!ReadModuleTypeLibrary(path, index, bytes)) return TYPE_E_CANTLOADLIBRARY;
  } else if (index != 1) {
    return TYPE_E_CANTLOADLIBRARY;  // only a library holds numbered type libraries
  } else {
    // Reading the four bytes of a very short file sets the fail state, in which seekg does
    // nothing. Clearing it lets such a file be sized and then refused by the parser as invalid
    // data.
    file.clear();
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    // The size is checked before the buffer is allocated; tellg gives -1 when the position cannot
    // be told.
    if (size < 0 || static_cast<unsigned long long>(size) > korvane::ole::kMaxFileBytes) return TYPE_E_INVDATAREAD;
    file.seekg(0);
    bytes.resize(static_cast<size_t>(size));
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) return TYPE_E_CANTLOADLIBRARY;
  }
  korvane::ole::TypeLibraryDescription library;
  if (!korvane::ole::ReadTypeLibrary(bytes, library, nullptr)) return TYPE_E_INVDATAREAD;
  return korvane::ole::CreateTypeLibrary(library, pptlib);
}

HRESULT LoadRegTypeLib(REFGUID rguid, WORD wVerMajor, WORD wVerMinor, LCID lcid, ITypeLib** pptlib) {
  if (pptlib == nullptr) return E_INVALIDARG;
  *pptlib = nullptr;
  const std::string libraryKey = "TypeLib\\" + korvane::ole::StringFromGuid(rguid);
  // The highest registered minor version of the major one, at least the one asked for.
  std::string version;
  long bestMinor = -1;
  for (const std::string& name : ClassesRootSubkeys(libraryKey)) {
    unsigned major = 0, minor = 0;
    char tail = 0;
    // The %c catches trailing text: "1.0" converts two items and is taken, "1.0x" converts three
    // and is skipped.
    if (std::sscanf(name.c_str(), "%x.%x%c", &major, &minor, &tail) != 2) continue;
    // Minors are compared as numbers, not as text. With 1.0, 1.2, 1.a and 2.0 registered, a
    // request for 1.1 ends with 1.a, whose minor is 10. bestMinor starts at -1 so that minor 0 can
    // win.
    if (major != wVerMajor || minor < wVerMinor || static_cast<long>(minor) <= bestMinor) continue;
    bestMinor = static_cast<long>(minor);
    // Keeps the key name as it is spelled in the registry, so the lookup below finds it even if it
    // was written with padding or capitals.
    version = name;
  }
  if (version.empty()) return TYPE_E_LIBNOTREGISTERED;
  const std::string versionKey = libraryKey + "\\" + version;
  // For 0x409 this tries 409, then 9 (the low ten bits hold the primary language), then 0. The
  // first locale with a path decides: if loading that file fails, its error is returned and no
  // further locale is tried.
  for (LCID candidate : {lcid, static_cast<LCID>(lcid & 0x3FF), static_cast<LCID>(0)}) {
    std::optional<std::string> path =
        ClassesRootText(versionKey + "\\" + korvane::CrtFormat("%x", candidate) + "\\win64");
    if (!path) continue;
    const std::u16string wide = korvane::Utf8ToUtf16(*path);
    return LoadTypeLib(wide.c_str(), pptlib);
  }
  return TYPE_E_LIBNOTREGISTERED;
}

HRESULT RegisterTypeLib(ITypeLib* ptlib, LPCOLESTR szFullPath, LPCOLESTR szHelpDir) {
  if (ptlib == nullptr || szFullPath == nullptr) return E_INVALIDARG;
  const std::string path = korvane::Utf16ToUtf8(std::u16string_view(szFullPath));
  // LoadRegTypeLib later opens the stored path as it is, perhaps from a process with another
  // working directory, so a relative path is refused.
  if (path.empty() || path[0] != '/') return E_INVALIDARG;
  TLIBATTR* attr = nullptr;
  HRESULT hr = ptlib->GetLibAttr(&attr);
  if (FAILED(hr)) return hr;
  // The strings are made from the attributes before ReleaseTLibAttr, after which attr must not be
  // used.
  const std::string versionKey = korvane::ole::VersionKey(attr->guid, attr->wMajorVerNum, attr->wMinorVerNum);
  const std::string flags = korvane::CrtFormat("%x", attr->wLibFlags);
  const std::string locale = korvane::CrtFormat("%x", attr->lcid);
  ptlib->ReleaseTLibAttr(attr);
  BSTR name = nullptr;
  BSTR doc = nullptr;
  // The result is not checked. Both strings start as null, and SysFreeString accepts null.
  ptlib->GetDocumentation(-1, &name, &doc, nullptr, nullptr);
  const std::string title = korvane::ole::Utf8FromBstr(doc != nullptr ? doc : name);
  SysFreeString(name);
  SysFreeString(doc);
  const std::string helpDir =
      szHelpDir != nullptr ? korvane::Utf16ToUtf8(std::u16string_view(szHelpDir)) : std::string();
  using korvane::ole::SetClassesRootText;
  const korvane::RegistryWriteBatch batch;
  // The first write that fails stops the rest. The path comes last, and it is the value
  // LoadRegTypeLib and UnRegisterTypeLib look for, so a registration cut short adds no path for
  // them to find.
  const bool ok = SetClassesRootText(versionKey, nullptr, title) &&
                  SetClassesRootText(versionKey + "\\FLAGS", nullptr, flags) &&
                  (helpDir.empty() || SetClassesRootText(versionKey + "\\HELPDIR", nullptr, helpDir)) &&
                  SetClassesRootText(versionKey + "\\" + locale + "\\win64", nullptr, path);
  return ok ? S_OK : TYPE_E_REGISTRYACCESS;
}

// Works on the exact version and locale, without the fallbacks of LoadRegTypeLib. The system kind
// is ignored, as registrations are kept under win64 alone.
HRESULT UnRegisterTypeLib(REFGUID libID, WORD wVerMajor, WORD wVerMinor, LCID lcid, SYSKIND) {
  const std::string libraryKey = "TypeLib\\" + korvane::ole::StringFromGuid(libID);
  const std::string versionKey = korvane::ole::VersionKey(libID, wVerMajor, wVerMinor);
  const std::string localeKey = versionKey + "\\" + korvane::CrtFormat("%x", lcid);
  if (!ClassesRootText(localeKey + "\\win64")) return TYPE_E_LIBNOTREGISTERED;
  const korvane::RegistryWriteBatch batch;
  korvane::ole::DeleteClassesRootTree(localeKey);
  // A version without a locale goes, and the library with its last version.
  bool localeLeft = false;
  for (const std::string& name : ClassesRootSubkeys(versionKey))
    if (name != "FLAGS" && name != "HELPDIR") localeLeft = true;
  if (!localeLeft) korvane::ole::DeleteClassesRootTree(versionKey);
  // Has to follow the deletion of the version key, or the library would still list that version
  // and its own key would stay behind.
  if (ClassesRootSubkeys(libraryKey).empty()) korvane::ole::DeleteClassesRootTree(libraryKey);
  return S_OK;
}
