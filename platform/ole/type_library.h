// Type libraries: a description of dispatch interfaces and classes, kept in
// a file of our own format, loaded as an ITypeLib and registered by id and
// version.
//
// The file ("KTLB", little-endian) holds the library's id, version, locale,
// flags, name and text, then its types. A text is a 32-bit byte count and
// UTF-8 bytes; a GUID its 16 bytes as stored in memory order of its fields
// (32-bit, two 16-bit, eight bytes).
//
//   "KTLB" u16 format (1) GUID u16 major u16 minor u32 lcid u16 flags
//   text name, text doc, u32 type count, the types:
//     u8 kind (TKIND_DISPATCH, TKIND_INTERFACE, TKIND_COCLASS, TKIND_RECORD
//     or TKIND_ENUM) GUID text name text doc u16 type flags u16 major u16 minor,
//     then
//     a dispatch interface: u32 function count, each function:
//       i32 dispatch id, u16 invoke kind, u16 result type, text name, text doc,
//       u16 parameter count, u16 optional count, each parameter: u16 type, text name
//     an interface: its functions as a dispatch interface's (the id is the
//       slot), then its base as a class's interfaces (none for IUnknown)
//     a class: u32 interface count, each: u32 type index, u16 IMPLTYPEFLAG_s
//     a record: u32 size in bytes, then its fields as an enumeration's
//       constants (the value is the field's offset)
//     an enumeration: u32 constant count, each: text name, u16 type, i32 value
//
// Libraries come from files a user can hand over, so the reader checks
// every count and length against the bytes present and refuses the whole
// file (TYPE_E_INVDATAREAD) when one does not fit, a kind is unknown, a
// class names a type that is not in the library, or bytes are left over.
//
// Registration (HKEY_CLASSES_ROOT):
//   TypeLib\{guid}\<major>.<minor>     (default) the library's text or name;
//                                      FLAGS; HELPDIR
//     <lcid>\win64                     (default) the file's absolute path
// with the version and locale in hexadecimal, as type libraries are
// registered everywhere.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/ole/dispatch_table.h"
#include "platform/ole/type_info.h"

namespace korvane::ole {

struct TypeParameter {
  VARTYPE vt = VT_VARIANT;
  std::string name;
};

struct TypeFunction {
  DISPID id = DISPID_UNKNOWN;
  WORD invokeKind = INVOKE_FUNC;
  VARTYPE result = VT_EMPTY;
  std::string name;
  std::string doc;
  std::vector<TypeParameter> params;
  WORD optional = 0;  // the last parameters that may be left out
};

// A constant of an enumeration, or a field of a record (the value is its
// offset).
struct TypeVariable {
  std::string name;
  VARTYPE vt = VT_I4;
  int32_t value = 0;
};

struct ImplementedType {
  uint32_t typeIndex = 0;  // a type of the same library
  WORD flags = 0;          // IMPLTYPEFLAG_
};

struct TypeDescription {
  TYPEKIND kind = TKIND_DISPATCH;
  GUID guid{};
  std::string name;
  std::string doc;
  WORD flags = 0;  // TYPEFLAG_
  WORD major = 0, minor = 0;
  std::vector<TypeFunction> functions;         // a dispatch interface's or an interface's
  std::vector<ImplementedType> implemented;    // a class's; an interface's base
  std::vector<TypeVariable> variables;         // an enumeration's or a record's
  DWORD size = 0;                              // a record's bytes
};

struct TypeLibraryDescription {
  GUID guid{};
  WORD major = 1, minor = 0;
  LCID lcid = 0;
  WORD flags = 0;
  std::string name;
  std::string doc;
  std::vector<TypeDescription> types;
};

// The functions of a dispatch table: one per row, in the table's order.
std::vector<TypeFunction> DescribeDispatchTable(const DispatchTable& table);

// The file bytes of a library, and a library read from them (false, with
// the reason, for bytes that are not a whole valid library).
std::vector<BYTE> WriteTypeLibrary(const TypeLibraryDescription& library);
bool ReadTypeLibrary(std::span<const BYTE> bytes, TypeLibraryDescription& library, std::string* error);

// An ITypeLib over the description (a reference for the caller).
HRESULT CreateTypeLibrary(const TypeLibraryDescription& library, ITypeLib** ppTLib);
// The ITypeInfo of one dispatch interface made from its table.
HRESULT CreateDispatchTypeInfo(REFIID iid, const std::string& name, const DispatchTable& table,
                               ITypeInfo** ppTInfo);
HRESULT CreateDispatchTypeInfo(REFIID iid, const std::string& name, std::vector<TypeFunction> functions,
                               ITypeInfo** ppTInfo);

}  // namespace korvane::ole

// Loads the type library file of the path (our format; at most 16 MiB), or
// the resource TYPELIB 1 of the shared library of the path. A path ending in
// a backslash and a number ("/opt/lib/libctl.so\2") that names no file
// names the library's TYPELIB resource of that number.
HRESULT LoadTypeLib(LPCOLESTR szFile, ITypeLib** pptlib);
// Loads the registered library of the id: the version's major number must
// match and its minor be at least the one asked for (the highest such);
// the locale asked for, else its primary language, else neutral.
HRESULT LoadRegTypeLib(REFGUID rguid, WORD wVerMajor, WORD wVerMinor, LCID lcid, ITypeLib** pptlib);
// Registers the library (loaded from szFullPath, an absolute path) under
// its id, version and locale; its help folder when given.
HRESULT RegisterTypeLib(ITypeLib* ptlib, LPCOLESTR szFullPath, LPCOLESTR szHelpDir);
// Removes the registration of that version and locale; a version left with
// no locale goes, and the library's key with its last version.
HRESULT UnRegisterTypeLib(REFGUID libID, WORD wVerMajor, WORD wVerMinor, LCID lcid, SYSKIND syskind);
