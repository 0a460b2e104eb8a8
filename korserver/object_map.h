// The module's classes in the order of their registration resources: each
// with its class id, its registrar script's resource id, and, for the
// classes that clients may create, how to make one.
#pragma once

#include <span>

#include "platform/ole/com.h"

namespace korserver {

using CreateFunction = HRESULT (*)(IUnknown* pUnkOuter, REFIID riid, void** ppv);

struct ObjectMapEntry {
  const CLSID* clsid;
  WORD registrationResource;
  const char* className;
  // Null for a class only the server itself makes.
  CreateFunction create;
};

std::span<const ObjectMapEntry> ObjectMap();

// Makes an object of a creatable class of the map, as its class factory
// would (no outer unknown); CLASS_E_CLASSNOTAVAILABLE for a class the
// server alone makes or that is not built.
HRESULT CreateServerObject(const CLSID& clsid, REFIID riid, void** ppv);

// Registers or unregisters every class of the map, in map order, and the
// type library; the module's absolute real path replaces %MODULE%. The
// first failure is answered.
HRESULT UpdateRegistration(HINSTANCE hModule, bool bRegister);

}  // namespace korserver
