// The type library KORSERVERLib (version 3.0, locale 1033) as tables: the
// interfaces with their methods in slot order, the event dispatch
// interfaces (without members), the records and the enumerations, and the
// classes. korserver_interfaces.h declares the same names and values.
#pragma once

#include <span>
#include <string>

#include "platform/ole/com.h"
#include "platform/ole/type_library.h"

namespace korserver {

struct TypeLibraryInterface {
  const char* name;
  const char* base;  // "IUnknown" or another interface of the table
  std::span<const char* const> methods;
};

struct TypeLibraryEnumMember {
  const char* name;
  int value;
};

struct TypeLibraryEnum {
  const char* name;
  std::span<const TypeLibraryEnumMember> members;
};

struct TypeLibraryRecordField {
  const char* name;
  unsigned offset;
  unsigned size;
};

struct TypeLibraryRecord {
  const char* name;
  unsigned size;
  std::span<const TypeLibraryRecordField> fields;
};

struct TypeLibraryClass {
  const CLSID* clsid;
  const char* name;
  const char* defaultInterface;
  const char* sourceInterface;  // null for none
};

inline constexpr char kTypeLibraryName[] = "KORSERVERLib";
inline constexpr char kTypeLibraryHelp[] = "Korvane World Server 4.0 Type Library";
inline constexpr WORD kTypeLibraryMajor = 3;
inline constexpr WORD kTypeLibraryMinor = 0;
inline constexpr LCID kTypeLibraryLocale = 1033;

std::span<const TypeLibraryInterface> TypeLibraryInterfaces();
std::span<const char* const> TypeLibraryEventInterfaces();
std::span<const TypeLibraryRecord> TypeLibraryRecords();
std::span<const TypeLibraryEnum> TypeLibraryEnums();
std::span<const TypeLibraryClass> TypeLibraryClasses();

// The library made from the tables, as the module registers it.
korvane::ole::TypeLibraryDescription DescribeTypeLibrary();

// Registers the library that the module at the path carries (its resource
// TYPELIB 1, made from these tables when the module is built) under its id,
// version and locale; UnregisterKorServerTypeLibrary removes that
// registration.
HRESULT RegisterKorServerTypeLibrary(const std::string& modulePath);
HRESULT UnregisterKorServerTypeLibrary();

}  // namespace korserver
