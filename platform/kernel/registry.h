// The registry, kept in files: one readable text file per hive
// (HKEY_LOCAL_MACHINE.reg, HKEY_CURRENT_USER.reg, HKEY_CLASSES_ROOT.reg,
// HKEY_USERS.reg) in the user's settings folder (korvane::SettingsFolder()).
//
// Every change is written at once, as a read-modify-write under a lock and by
// replacing the file atomically, so that processes sharing a hive lose none
// of each other's changes; a process reads the file again when another has
// changed it. A hive file that cannot be read as a hive is reported with
// ERROR_BADDB by every call that needs the hive, and is never overwritten.
//
// Key and value names are compared without regard to ASCII letter case and
// keep the case they were created with. Subkeys are listed in name order,
// values in the order they were first set. Each value's bytes come back
// exactly as they were stored, whatever its type.
#pragma once

#include <optional>
#include <string>

#include "platform/kernel/access_rights.h"
#include "platform/kernel/win_types.h"

typedef ACCESS_MASK REGSAM;
typedef LONG LSTATUS;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000000u))))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000001u))))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000002u))))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000003u))))

#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u
#define REG_DWORD_LITTLE_ENDIAN 4u
#define REG_DWORD_BIG_ENDIAN 5u
#define REG_LINK 6u
#define REG_MULTI_SZ 7u
#define REG_QWORD 11u
#define REG_QWORD_LITTLE_ENDIAN 11u

#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_CREATE_LINK 0x0020u
#define KEY_WOW64_64KEY 0x0100u
#define KEY_WOW64_32KEY 0x0200u
#define KEY_READ 0x20019u
#define KEY_WRITE 0x20006u
#define KEY_EXECUTE 0x20019u
#define KEY_ALL_ACCESS 0xF003Fu
#define MAXIMUM_ALLOWED 0x02000000u

#define REG_OPTION_NON_VOLATILE 0x00000000u
#define REG_OPTION_VOLATILE 0x00000001u
#define REG_CREATED_NEW_KEY 0x00000001u
#define REG_OPENED_EXISTING_KEY 0x00000002u

// Opens a key below `key` (a null or empty sub-key opens `key` again). The
// access asked for limits what the handle may do (ERROR_ACCESS_DENIED).
// ERROR_FILE_NOT_FOUND when the key does not exist; ERROR_KEY_DELETED when
// `key` itself was deleted meanwhile.
LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired, PHKEY result);
// Opens the key, creating it and the keys above it when missing; the
// disposition says which (REG_CREATED_NEW_KEY, REG_OPENED_EXISTING_KEY).
LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options,
                        REGSAM desired, LPSECURITY_ATTRIBUTES securityAttributes, PHKEY result,
                        LPDWORD disposition);
LSTATUS RegCloseKey(HKEY key);
// A null or empty name is the key's default value. With `data` null, only
// the size is given. A buffer too small gives ERROR_MORE_DATA and the size
// needed in *dataSize.
LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD dataSize);
LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                       DWORD dataSize);
LSTATUS RegDeleteValueA(HKEY key, LPCSTR valueName);
// Deletes a key that has no subkeys (ERROR_ACCESS_DENIED when it has); an
// empty sub-key deletes `key` itself.
LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey);
// The name of subkey `index` in name order; ERROR_NO_MORE_ITEMS after the
// last; ERROR_MORE_DATA when the name does not fit *nameLength characters
// (with its terminating zero). On success *nameLength is the name's length.
LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD reserved,
                      LPSTR keyClass, LPDWORD classLength, LPFILETIME lastWriteTime);
LSTATUS RegEnumKeyA(HKEY key, DWORD index, LPSTR name, DWORD nameLength);
// Value `index` in the order values were first set: its name as
// RegEnumKeyExA gives names, its type and data as RegQueryValueExA gives them.
LSTATUS RegEnumValueA(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameLength,
                      LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);
// Counts and longest lengths of the key's subkeys and values; keys have no
// class and no security descriptor here. The last write time is the hive
// file's.
LSTATUS RegQueryInfoKeyA(HKEY key, LPSTR keyClass, LPDWORD classLength, LPDWORD reserved,
                         LPDWORD subKeys, LPDWORD maxSubKeyLength, LPDWORD maxClassLength,
                         LPDWORD values, LPDWORD maxValueNameLength, LPDWORD maxValueLength,
                         LPDWORD securityDescriptorSize, LPFILETIME lastWriteTime);
// Every change is on disk when its call returns; this only checks the key.
LSTATUS RegFlushKey(HKEY key);
// Remote registries are not reached (ERROR_BAD_NETPATH); a null or empty
// machine name, or this machine's name, gives the local hive.
LSTATUS RegConnectRegistryA(LPCSTR machineName, HKEY key, PHKEY result);

// The older forms: full access; RegQueryValueA and RegSetValueA read and
// write the default value of the sub-key as text.
LSTATUS RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result);
LSTATUS RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result);
LSTATUS RegQueryValueA(HKEY key, LPCSTR subKey, LPSTR data, LONG* dataSize);
LSTATUS RegSetValueA(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD dataSize);

inline LSTATUS RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired, PHKEY result) {
  return RegOpenKeyExA(key, subKey, options, desired, result);
}
inline LSTATUS RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass,
                              DWORD options, REGSAM desired,
                              LPSECURITY_ATTRIBUTES securityAttributes, PHKEY result,
                              LPDWORD disposition) {
  return RegCreateKeyExA(key, subKey, reserved, keyClass, options, desired, securityAttributes,
                         result, disposition);
}
inline LSTATUS RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type,
                               LPBYTE data, LPDWORD dataSize) {
  return RegQueryValueExA(key, valueName, reserved, type, data, dataSize);
}
inline LSTATUS RegSetValueEx(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type,
                             const BYTE* data, DWORD dataSize) {
  return RegSetValueExA(key, valueName, reserved, type, data, dataSize);
}
inline LSTATUS RegDeleteValue(HKEY key, LPCSTR valueName) { return RegDeleteValueA(key, valueName); }
inline LSTATUS RegDeleteKey(HKEY key, LPCSTR subKey) { return RegDeleteKeyA(key, subKey); }
inline LSTATUS RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength,
                            LPDWORD reserved, LPSTR keyClass, LPDWORD classLength,
                            LPFILETIME lastWriteTime) {
  return RegEnumKeyExA(key, index, name, nameLength, reserved, keyClass, classLength,
                       lastWriteTime);
}
inline LSTATUS RegEnumKey(HKEY key, DWORD index, LPSTR name, DWORD nameLength) {
  return RegEnumKeyA(key, index, name, nameLength);
}
inline LSTATUS RegEnumValue(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameLength,
                            LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  return RegEnumValueA(key, index, valueName, valueNameLength, reserved, type, data, dataSize);
}
inline LSTATUS RegQueryInfoKey(HKEY key, LPSTR keyClass, LPDWORD classLength, LPDWORD reserved,
                               LPDWORD subKeys, LPDWORD maxSubKeyLength, LPDWORD maxClassLength,
                               LPDWORD values, LPDWORD maxValueNameLength,
                               LPDWORD maxValueLength, LPDWORD securityDescriptorSize,
                               LPFILETIME lastWriteTime) {
  return RegQueryInfoKeyA(key, keyClass, classLength, reserved, subKeys, maxSubKeyLength,
                          maxClassLength, values, maxValueNameLength, maxValueLength,
                          securityDescriptorSize, lastWriteTime);
}
inline LSTATUS RegConnectRegistry(LPCSTR machineName, HKEY key, PHKEY result) {
  return RegConnectRegistryA(machineName, key, result);
}
inline LSTATUS RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result) {
  return RegOpenKeyA(key, subKey, result);
}
inline LSTATUS RegCreateKey(HKEY key, LPCSTR subKey, PHKEY result) {
  return RegCreateKeyA(key, subKey, result);
}
inline LSTATUS RegQueryValue(HKEY key, LPCSTR subKey, LPSTR data, LONG* dataSize) {
  return RegQueryValueA(key, subKey, data, dataSize);
}
inline LSTATUS RegSetValue(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD dataSize) {
  return RegSetValueA(key, subKey, type, data, dataSize);
}

namespace korvane {

// What is wrong with the hive of a root key (HKEY_CURRENT_USER ...) when its
// file cannot be read as a hive: the file, the line and the fault; nothing
// when the hive reads.
std::optional<std::string> RegistryDamage(HKEY root);

// How many times this process has written a hive file (each write replaces
// the file and waits for the disk twice).
unsigned long long RegistryFilesWritten();

}  // namespace korvane
