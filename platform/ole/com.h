// The component runtime: initialisation per thread, class objects and
// creating objects by class id, in-process servers loaded from the
// registry, class ids as text and ProgIDs.
//
// In-process only. There are no apartments and no marshalling: every call
// runs on the caller's thread, objects shared between threads lock
// themselves, and reference counts are atomic. CoInitialize(Ex) counts per
// thread; CoCreateInstance and CoGetClassObject need the calling thread
// initialised (CO_E_NOTINITIALIZED otherwise).
//
// A class is found first among the class objects registered in this
// process (CoRegisterClassObject), then under
// HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32, whose default value is the
// server library's absolute path as written at registration. A server is
// loaded from that path only, never looked for on a search path: a relative
// path is refused (CO_E_DLLNOTFOUND). The library gives its class objects
// through DllGetClassObject; CoFreeUnusedLibraries unloads those whose
// DllCanUnloadNow answers S_OK.
#pragma once

#include "platform/ole/dispatch.h"

inline constexpr IID IID_IClassFactory = {
    0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

#define CLASS_E_NOAGGREGATION (static_cast<HRESULT>(0x80040110u))
#define CLASS_E_CLASSNOTAVAILABLE (static_cast<HRESULT>(0x80040111u))
#define REGDB_E_CLASSNOTREG (static_cast<HRESULT>(0x80040154u))
#define REGDB_E_READREGDB (static_cast<HRESULT>(0x80040150u))
#define REGDB_E_WRITEREGDB (static_cast<HRESULT>(0x80040151u))
#define CO_E_NOTINITIALIZED (static_cast<HRESULT>(0x800401F0u))
#define CO_E_CLASSSTRING (static_cast<HRESULT>(0x800401F3u))
#define CO_E_DLLNOTFOUND (static_cast<HRESULT>(0x800401F8u))
#define CO_E_ERRORINDLL (static_cast<HRESULT>(0x800401F9u))
#define CO_E_OBJNOTREG (static_cast<HRESULT>(0x800401FBu))
#define SELFREG_E_CLASS (static_cast<HRESULT>(0x80040201u))

// Contexts of creation; only in-process servers exist here.
#define CLSCTX_INPROC_SERVER 0x1u
#define CLSCTX_INPROC_HANDLER 0x2u
#define CLSCTX_LOCAL_SERVER 0x4u
#define CLSCTX_REMOTE_SERVER 0x10u
#define CLSCTX_INPROC (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)
#define CLSCTX_SERVER (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)
#define CLSCTX_ALL (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)

// CoInitializeEx models; all run the same way here.
#define COINIT_MULTITHREADED 0x0u
#define COINIT_APARTMENTTHREADED 0x2u

// CoRegisterClassObject.
#define REGCLS_SINGLEUSE 0u
#define REGCLS_MULTIPLEUSE 1u

struct IClassFactory : IUnknown {
  // A new object of the class; CLASS_E_NOAGGREGATION when pUnkOuter is
  // given to a class that cannot be aggregated.
  virtual HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) = 0;
  // Keeps the server loaded while locked.
  virtual HRESULT LockServer(BOOL fLock) = 0;

 protected:
  ~IClassFactory() = default;
};
typedef IClassFactory* LPCLASSFACTORY;
typedef GUID* LPCLSID;
typedef const GUID& REFGUID;

// S_OK for the thread's first initialisation, S_FALSE for each further one.
HRESULT CoInitialize(LPVOID pvReserved);
HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit);
void CoUninitialize();

HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID pvReserved, REFIID riid, LPVOID* ppv);
HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv);
// Unloads the in-process servers that say they can be unloaded.
void CoFreeUnusedLibraries();

// Class objects of this process: found by CoGetClassObject before the
// registry. The cookie revokes the registration.
HRESULT CoRegisterClassObject(REFCLSID rclsid, LPUNKNOWN pUnk, DWORD dwClsContext, DWORD flags,
                              LPDWORD lpdwRegister);
HRESULT CoRevokeClassObject(DWORD dwRegister);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper-case hexadecimal.
// StringFromGUID2 returns the characters written with the terminating zero,
// or 0 when cchMax is too small.
int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax);
// A new task-memory string; the caller frees it with CoTaskMemFree.
HRESULT StringFromCLSID(REFCLSID rclsid, LPOLESTR* lplpsz);
HRESULT StringFromIID(REFIID rclsid, LPOLESTR* lplpsz);
// A class id in braces, or a ProgID; CO_E_CLASSSTRING for other text.
HRESULT CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid);
HRESULT IIDFromString(LPCOLESTR lpsz, LPCLSID lpiid);
// The class of a ProgID (HKCR\<ProgID>\CLSID), following CurVer to the
// current version's ProgID when the key names one; CO_E_CLASSSTRING for an
// unknown ProgID.
HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid);
// The ProgID of a class (HKCR\CLSID\{...}\ProgID) in task memory;
// REGDB_E_CLASSNOTREG when the class has none.
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* lplpszProgID);

// What an in-process server exports.
typedef HRESULT (*LPFNGETCLASSOBJECT)(REFCLSID, REFIID, LPVOID*);
typedef HRESULT (*LPFNCANUNLOADNOW)();

namespace korvane::ole {

// The same calls with UTF-8 texts.
std::string StringFromGuid(const GUID& guid);
bool GuidFromString(std::string_view text, GUID& guid);
HRESULT ClassIdFromProgId(std::string_view progId, CLSID& clsid);

// Whether the calling thread is initialised.
bool IsThreadInitialised();

}  // namespace korvane::ole
