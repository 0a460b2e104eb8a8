// Class factories of the class library and the start of automation.
//
// A class that automation clients create declares DECLARE_OLECREATE(cls)
// and defines IMPLEMENT_OLECREATE(cls, "ProgID", l, w1, w2, b1 ... b8); the
// class is a dynamically creatable CCmdTarget that calls EnableAutomation
// (and AfxOleLockApp / AfxOleUnlockApp in its constructor and destructor,
// so that the server stays loaded while it lives). Each factory is listed
// in the module that defines it:
//   - a program registers its factories as class objects of the process
//     with COleObjectFactory::RegisterAll, so CoCreateInstance finds them;
//   - a server library exports DllGetClassObject, DllCanUnloadNow,
//     DllRegisterServer and DllUnregisterServer over AfxDllGetClassObject,
//     AfxDllCanUnloadNow and COleObjectFactory::UpdateRegistryAll.
#pragma once

#include <vector>

#include "platform/afx/cmd_target.h"
#include "platform/ole/com.h"

class COleObjectFactory : public CCmdTarget {
  DECLARE_DYNAMIC(COleObjectFactory)
 public:
  COleObjectFactory(REFCLSID clsid, CRuntimeClass* pRuntimeClass, BOOL bMultiInstance, LPCTSTR lpszProgID);
  ~COleObjectFactory() override;

  BOOL IsRegistered() const { return m_dwRegister != 0; }
  REFCLSID GetClassID() const { return m_clsid; }
  LPCTSTR GetProgID() const { return m_lpszProgID; }

  // Registers (revokes) the factory as a class object of this process.
  virtual BOOL Register();
  void Revoke();
  static BOOL RegisterAll();
  static void RevokeAll();

  // Writes (or removes) the registry keys of the class: its ProgID, the
  // version-independent ProgID (the ProgID up to its last dot) with CurVer,
  // and InprocServer32 naming the module that holds the class.
  virtual BOOL UpdateRegistry(BOOL bRegister = TRUE);
  static BOOL UpdateRegistryAll(BOOL bRegister = TRUE);

  // A new object of the class, with its creator's reference.
  virtual CCmdTarget* OnCreateObject();

  // The factory's class factory interface (the factory's own reference count).
  IClassFactory* GetClassFactory() { return m_pClassFactory; }
  // The factory of the class id among all listed, or null.
  static COleObjectFactory* FindFactory(REFCLSID clsid);

 protected:
  LPUNKNOWN GetInterfaceHook(const void* iid) override;

  CLSID m_clsid;
  CRuntimeClass* m_pRuntimeClass;
  BOOL m_bMultiInstance;
  LPCTSTR m_lpszProgID;
  DWORD m_dwRegister = 0;

 private:
  IClassFactory* m_pClassFactory;
};

#define DECLARE_OLECREATE(class_name) \
 public:                              \
  static COleObjectFactory factory;   \
  static const GUID guid;

#define IMPLEMENT_OLECREATE(class_name, external_name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8) \
  const GUID class_name::guid = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}};                     \
  COleObjectFactory class_name::factory(class_name::guid, RUNTIME_CLASS(class_name), FALSE, external_name);

// Objects and locks that keep the process's servers loaded.
void AfxOleLockApp();
void AfxOleUnlockApp();
BOOL AfxOleCanExitApp();

// For a server library's exports.
HRESULT AfxDllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv);
HRESULT AfxDllCanUnloadNow();
