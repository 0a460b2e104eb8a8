// Object safety: an object tells a container (a web page's host, above
// all) whether it is safe to script through an interface and safe to
// initialise from persisted data it did not write, and lets the container
// ask for those promises, one interface at a time.
#pragma once

#include "platform/ole/com_base.h"

inline constexpr IID IID_IObjectSafety = {
    0xCB5BDC81, 0x93C1, 0x11CF, {0x8F, 0x20, 0x00, 0x80, 0x5F, 0x2C, 0xD0, 0x64}};

// Safe for untrusted callers (scripting) and for untrusted data (state).
#define INTERFACESAFE_FOR_UNTRUSTED_CALLER 0x00000001
#define INTERFACESAFE_FOR_UNTRUSTED_DATA 0x00000002

struct IObjectSafety : IUnknown {
  // The options the object supports for the interface and those now
  // enabled; E_NOINTERFACE for an interface it does not expose.
  virtual HRESULT GetInterfaceSafetyOptions(REFIID riid, DWORD* pdwSupportedOptions,
                                            DWORD* pdwEnabledOptions) = 0;
  // Enables the options of dwEnabledOptions among those of dwOptionSetMask;
  // E_FAIL when the object cannot give that promise.
  virtual HRESULT SetInterfaceSafetyOptions(REFIID riid, DWORD dwOptionSetMask, DWORD dwEnabledOptions) = 0;

 protected:
  ~IObjectSafety() = default;
};
