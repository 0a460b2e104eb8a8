// The component runtime: thread initialisation, class objects of the
// process, in-process servers loaded from the registry, class ids as text.
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/codepage.h"
#include "platform/kernel/module.h"
#include "platform/kernel/registry.h"
#include "platform/ole/com.h"

namespace {

// Each thread has its own count, so initialising one thread does nothing for another.
thread_local int t_initialised = 0;

// The table entry owns one reference to the object, taken in Register and given back by Revoke.
struct RegisteredClass {
  CLSID clsid;
  IUnknown* object;
};

// The in-process servers loaded so far, by their path.
struct LoadedServer {
  // Stands for one load reference, which FreeUnused gives back.
  HMODULE module;
  // Never null in a listed server; ServerFor refuses a library without it.
  LPFNGETCLASSOBJECT getClassObject;
  // Null when the library does not export it, and then FreeUnused keeps the server loaded.
  LPFNCANUNLOADNOW canUnloadNow;
};

// The process-wide tables behind the Co functions. One non-recursive mutex guards both maps and
// the cookie counter, so code that may call back into the runtime, such as a final Release or a
// library load, has to run after the lock is dropped.
class Runtime {
 public:
  static Runtime& Get() {
    // Never deleted, so code that runs while the process exits can still revoke its cookies.
    static Runtime* runtime = new Runtime;  // lives as long as the process
    return *runtime;
  }

  HRESULT Register(REFCLSID clsid, IUnknown* object, DWORD& cookie) {
    std::lock_guard<std::mutex> lock(m_mutex);
    object->AddRef();
    // Counting up before use makes the first cookie 1.
    cookie = ++m_lastCookie;
    m_classes[cookie] = RegisteredClass{clsid, object};
    return S_OK;
  }

  HRESULT Revoke(DWORD cookie) {
    IUnknown* object = nullptr;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      auto found = m_classes.find(cookie);
      if (found == m_classes.end()) return CO_E_OBJNOTREG;
      object = found->second.object;
      m_classes.erase(found);
    }
    // The entry is already gone and the lock released: this may be the last reference, and the
    // object's destructor may itself register or revoke classes, which would deadlock under the
    // lock.
    object->Release();
    return S_OK;
  }

  // A registered class object, with a reference for the caller.
  IUnknown* Registered(REFCLSID clsid) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The map runs in cookie order, so when a class id is registered twice the lower cookie
    // answers until it is revoked.
    for (auto& [cookie, entry] : m_classes) {
      if (IsEqualGUID(entry.clsid, clsid)) {
        // Taken under the lock, so that a Revoke on another thread cannot destroy the object
        // before the caller uses it.
        entry.object->AddRef();
        return entry.object;
      }
    }
    return nullptr;
  }

  // The server library at `path`, loaded on first use. The library is loaded
  // outside the lock: loading runs its entry functions, which may register
  // class objects of their own (CoRegisterClassObject) or make objects of
  // other servers. A thread that loads a server another thread has just
  // listed gives its own load reference back.
  HRESULT ServerFor(const std::string& path, LoadedServer& server) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      auto found = m_servers.find(path);
      if (found != m_servers.end()) {
        server = found->second;
        return S_OK;
      }
    }
    HMODULE module = LoadLibraryA(path.c_str());
    if (module == nullptr) return CO_E_DLLNOTFOUND;
    LoadedServer loaded{module,
                        reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(module, "DllGetClassObject")),
                        reinterpret_cast<LPFNCANUNLOADNOW>(GetProcAddress(module, "DllCanUnloadNow"))};
    if (loaded.getClassObject == nullptr) {
      FreeLibrary(module);
      return CO_E_ERRORINDLL;
    }
    bool listedMeanwhile = false;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      // emplace leaves an existing entry alone. If threads A and B both miss the path and both
      // load it, the first to get here lists its copy; the second gets inserted == false, takes
      // the listed entry and frees its own load below, so the table holds exactly one load
      // reference per path.
      auto [entry, inserted] = m_servers.emplace(path, loaded);
      listedMeanwhile = !inserted;
      server = entry->second;
    }
    if (listedMeanwhile) FreeLibrary(module);
    return S_OK;
  }

  // Unloads the servers that say they can go; outside the lock, since a
  // library's end may revoke the class objects it registered.
  void FreeUnused() {
    std::vector<HMODULE> unused;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      for (auto it = m_servers.begin(); it != m_servers.end();) {
        if (it->second.canUnloadNow != nullptr && it->second.canUnloadNow() == S_OK) {
          unused.push_back(it->second.module);
          // Erased before the library is freed, so a later request for this path loads it again
          // instead of finding a stale function pointer.
          it = m_servers.erase(it);
        } else {
          ++it;
        }
      }
    }
    for (HMODULE module : unused) FreeLibrary(module);
  }

 private:
  std::mutex m_mutex;
  DWORD m_lastCookie = 0;
  std::map<DWORD, RegisteredClass> m_classes;
  std::map<std::string, LoadedServer> m_servers;
};

// The text of a key's default value, if the key and the value exist.
std::optional<std::string> DefaultValue(const std::string& path) {
  // An absent key or value gives nullopt, while a value that exists but is empty gives an empty
  // string; callers treat the two differently.
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != 0) return std::nullopt;
  DWORD type = 0;
  DWORD size = 0;
  std::optional<std::string> text;
  // The first query asks only for type and size. Any type other than REG_SZ counts as no value, so
  // an expandable string is not read.
  if (RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &size) == 0 && type == REG_SZ) {
    std::string buffer(size, '\0');
    if (RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &size) == 0) {
      // The size may count the terminating zero, so the text is cut at the first zero: "abc"
      // stored as four bytes becomes a string of length 3.
      buffer.resize(std::strlen(buffer.c_str()));
      text = buffer;
    }
  }
  RegCloseKey(key);
  return text;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads exactly `digits` digits from `at`, without a bounds check: the caller must know the text
// is long enough. "01F3" builds up as 0, 1, 31, 499.
bool ReadHex(std::string_view text, size_t at, size_t digits, uint64_t& value) {
  value = 0;
  for (size_t i = 0; i < digits; ++i) {
    const int d = HexDigit(text[at + i]);
    if (d < 0) return false;
    value = value * 16 + static_cast<uint64_t>(d);
  }
  return true;
}

// Sets *out only on success; the caller then owns the memory and frees it with CoTaskMemFree. The
// extra character is the terminating zero, which c_str() supplies to the copy.
HRESULT ToTaskString(const std::string& text, LPOLESTR* out) {
  const std::u16string wide = korvane::Utf8ToUtf16(text);
  auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((wide.size() + 1) * sizeof(OLECHAR)));
  if (copy == nullptr) return E_OUTOFMEMORY;
  std::memcpy(copy, wide.c_str(), (wide.size() + 1) * sizeof(OLECHAR));
  *out = copy;
  return S_OK;
}

// Needs a zero-terminated, non-null text; the callers test for null first.
std::string Narrow(LPCOLESTR text) { return korvane::Utf16ToUtf8(std::u16string_view(text)); }

}  // namespace

namespace korvane::ole {

bool IsThreadInitialised() { return t_initialised > 0; }

std::string StringFromGuid(const GUID& g) {
  char text[40];
  // The first two bytes of Data4 form the fourth group and the other six the last, so
  // IID_IClassFactory reads {00000001-0000-0000-C000-000000000046}. That is 38 characters and a
  // zero, which fits the 40 here.
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return text;
}

bool GuidFromString(std::string_view text, GUID& guid) {
  // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
  if (text.size() != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' || text[14] != '-' ||
      text[19] != '-' || text[24] != '-')
    return false;
  uint64_t value = 0;
  // Parsed into a local, so the caller's guid keeps its old value when any digit is bad.
  GUID g{};
  if (!ReadHex(text, 1, 8, value)) return false;
  g.Data1 = static_cast<uint32_t>(value);
  if (!ReadHex(text, 10, 4, value)) return false;
  g.Data2 = static_cast<uint16_t>(value);
  if (!ReadHex(text, 15, 4, value)) return false;
  g.Data3 = static_cast<uint16_t>(value);
  // Where each byte of Data4 starts: 20 and 22 in the fourth group, then from 25 on, stepping over
  // the hyphen at 24.
  static const size_t kBytes[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    if (!ReadHex(text, kBytes[i], 2, value)) return false;
    g.Data4[i] = static_cast<uint8_t>(value);
  }
  guid = g;
  return true;
}

HRESULT ClassIdFromProgId(std::string_view progId, CLSID& clsid) {
  // A backslash would turn the name into a path to some other key below HKEY_CLASSES_ROOT.
  if (progId.empty() || progId.find('\\') != std::string_view::npos) return CO_E_CLASSSTRING;
  std::string name(progId);
  // A version-independent ProgID names its current version; a few steps at
  // most, so that a loop of CurVer keys ends.
  for (int step = 0; step < 4; ++step) {
    // With CurVer of "App.Doc" set to "App.Doc.2", the next step looks at "App.Doc.2", finds no
    // CurVer there and stops. After four steps the name reached is used as it is.
    std::optional<std::string> current = DefaultValue(name + "\\CurVer");
    if (!current || current->empty() || current->find('\\') != std::string::npos || *current == name) break;
    name = *current;
  }
  std::optional<std::string> text = DefaultValue(name + "\\CLSID");
  if (!text) return CO_E_CLASSSTRING;
  // A CLSID value that exists but does not parse is reported as bad registry data, not as an
  // unknown ProgID.
  return GuidFromString(*text, clsid) ? S_OK : REGDB_E_READREGDB;
}

}  // namespace korvane::ole

HRESULT CoInitialize(LPVOID pvReserved) { return CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED); }

// The old count decides: 0 gives S_OK, anything higher S_FALSE. Both count, so each needs its own
// CoUninitialize.
HRESULT CoInitializeEx(LPVOID, DWORD) { return t_initialised++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize() {
  // A surplus call stops at zero, so it cannot cancel a later initialisation. Reaching zero
  // unloads no server and revokes no class object.
  if (t_initialised > 0) --t_initialised;
}

// Context and flags are not looked at: the registration serves every in-process request until its
// cookie is revoked.
HRESULT CoRegisterClassObject(REFCLSID rclsid, LPUNKNOWN pUnk, DWORD, DWORD, LPDWORD lpdwRegister) {
  if (pUnk == nullptr || lpdwRegister == nullptr) return E_INVALIDARG;
  return Runtime::Get().Register(rclsid, pUnk, *lpdwRegister);
}

HRESULT CoRevokeClassObject(DWORD dwRegister) { return Runtime::Get().Revoke(dwRegister); }

HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID, REFIID riid, LPVOID* ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (!korvane::ole::IsThreadInitialised()) return CO_E_NOTINITIALIZED;
  // CLSCTX_LOCAL_SERVER alone (0x4 & 0x3 = 0) is refused, while CLSCTX_ALL (0x17 & 0x3 = 3) goes
  // on.
  if ((dwClsContext & CLSCTX_INPROC) == 0) return REGDB_E_CLASSNOTREG;
  if (IUnknown* registered = Runtime::Get().Registered(rclsid)) {
    // The registered object's answer is final: when it lacks the interface, the registry is not
    // tried.
    const HRESULT hr = registered->QueryInterface(riid, ppv);
    registered->Release();
    return hr;
  }
  const std::optional<std::string> path =
      DefaultValue("CLSID\\" + korvane::ole::StringFromGuid(rclsid) + "\\InprocServer32");
  if (!path) return REGDB_E_CLASSNOTREG;
  // Only the absolute path written at registration is loaded.
  if (path->empty() || (*path)[0] != '/') return CO_E_DLLNOTFOUND;
  LoadedServer server;
  const HRESULT hr = Runtime::Get().ServerFor(*path, server);
  if (FAILED(hr)) return hr;
  return server.getClassObject(rclsid, riid, ppv);
}

HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  IClassFactory* factory = nullptr;
  // Also makes the check that the thread is initialised, so none is needed here.
  HRESULT hr = CoGetClassObject(rclsid, dwClsContext, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(hr)) return hr;
  hr = factory->CreateInstance(pUnkOuter, riid, ppv);
  // Released whether or not creation succeeded; a created object has its own reference.
  factory->Release();
  return hr;
}

void CoFreeUnusedLibraries() { Runtime::Get().FreeUnused(); }

int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax) {
  const std::string text = korvane::ole::StringFromGuid(rguid);
  // A GUID needs room for 39 characters; with 38 nothing is written.
  if (lpsz == nullptr || cchMax < static_cast<int>(text.size()) + 1) return 0;
  for (size_t i = 0; i < text.size(); ++i) lpsz[i] = static_cast<OLECHAR>(text[i]);
  lpsz[text.size()] = 0;
  return static_cast<int>(text.size()) + 1;
}

HRESULT StringFromCLSID(REFCLSID rclsid, LPOLESTR* lplpsz) {
  if (lplpsz == nullptr) return E_INVALIDARG;
  return ToTaskString(korvane::ole::StringFromGuid(rclsid), lplpsz);
}

HRESULT StringFromIID(REFIID rclsid, LPOLESTR* lplpsz) { return StringFromCLSID(rclsid, lplpsz); }

// Takes only the form in braces and, unlike CLSIDFromString, never looks up a ProgID.
HRESULT IIDFromString(LPCOLESTR lpsz, LPCLSID lpiid) {
  if (lpsz == nullptr || lpiid == nullptr) return E_INVALIDARG;
  return korvane::ole::GuidFromString(Narrow(lpsz), *lpiid) ? S_OK : CO_E_CLASSSTRING;
}

HRESULT CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid) {
  if (lpsz == nullptr || pclsid == nullptr) return E_INVALIDARG;
  const std::string text = Narrow(lpsz);
  // The opening brace settles the reading: a malformed "{123" fails here without a registry
  // lookup, and empty text goes on to be refused as a ProgID.
  if (!text.empty() && text[0] == '{')
    return korvane::ole::GuidFromString(text, *pclsid) ? S_OK : CO_E_CLASSSTRING;
  return korvane::ole::ClassIdFromProgId(text, *pclsid);
}

HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid) {
  if (lpszProgID == nullptr || lpclsid == nullptr) return E_INVALIDARG;
  return korvane::ole::ClassIdFromProgId(Narrow(lpszProgID), *lpclsid);
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* lplpszProgID) {
  if (lplpszProgID == nullptr) return E_INVALIDARG;
  *lplpszProgID = nullptr;
  const std::optional<std::string> progId = DefaultValue("CLSID\\" + korvane::ole::StringFromGuid(clsid) + "\\ProgID");
  // An empty ProgID value counts as none, and the output stays null.
  if (!progId || progId->empty()) return REGDB_E_CLASSNOTREG;
  return ToTaskString(*progId, lplpszProgID);
}
