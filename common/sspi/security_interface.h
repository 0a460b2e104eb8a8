// The calls of a security support provider that the trusted login uses: the
// function table that its export "InitSecurityInterfaceW" answers and the
// structures the calls take. Texts are UTF-16 (char16_t). No provider of the
// operating system's kind exists here; a provider library of this shape can
// be installed as "security.dll" (libsecurity.so).
#pragma once

#include <cstdint>

extern "C" {

typedef int32_t SECURITY_STATUS;
typedef char16_t SEC_WCHAR;

struct SecHandle {
  uintptr_t dwLower;
  uintptr_t dwUpper;
};
typedef SecHandle CredHandle;
typedef SecHandle CtxtHandle;

struct TimeStamp {
  uint32_t LowPart;
  int32_t HighPart;
};

struct SecPkgInfoW {
  uint32_t fCapabilities;
  uint16_t wVersion;
  uint16_t wRPCID;
  uint32_t cbMaxToken;
  SEC_WCHAR* Name;
  SEC_WCHAR* Comment;
};

struct SecBuffer {
  uint32_t cbBuffer;
  uint32_t BufferType;
  void* pvBuffer;
};

struct SecBufferDesc {
  uint32_t ulVersion;
  uint32_t cBuffers;
  SecBuffer* pBuffers;
};

struct SEC_WINNT_AUTH_IDENTITY_W {
  char16_t* User;
  uint32_t UserLength;
  char16_t* Domain;
  uint32_t DomainLength;
  char16_t* Password;
  uint32_t PasswordLength;
  uint32_t Flags;
};

typedef SECURITY_STATUS (*ENUMERATE_SECURITY_PACKAGES_FN_W)(uint32_t*, SecPkgInfoW**);
typedef SECURITY_STATUS (*ACQUIRE_CREDENTIALS_HANDLE_FN_W)(SEC_WCHAR*, SEC_WCHAR*, uint32_t, void*, void*, void*,
                                                           void*, CredHandle*, TimeStamp*);
typedef SECURITY_STATUS (*FREE_CREDENTIALS_HANDLE_FN)(CredHandle*);
typedef SECURITY_STATUS (*INITIALIZE_SECURITY_CONTEXT_FN_W)(CredHandle*, CtxtHandle*, SEC_WCHAR*, uint32_t,
                                                            uint32_t, uint32_t, SecBufferDesc*, uint32_t,
                                                            CtxtHandle*, SecBufferDesc*, uint32_t*, TimeStamp*);
typedef SECURITY_STATUS (*ACCEPT_SECURITY_CONTEXT_FN)(CredHandle*, CtxtHandle*, SecBufferDesc*, uint32_t, uint32_t,
                                                      CtxtHandle*, SecBufferDesc*, uint32_t*, TimeStamp*);
typedef SECURITY_STATUS (*COMPLETE_AUTH_TOKEN_FN)(CtxtHandle*, SecBufferDesc*);
typedef SECURITY_STATUS (*DELETE_SECURITY_CONTEXT_FN)(CtxtHandle*);
typedef SECURITY_STATUS (*IMPERSONATE_SECURITY_CONTEXT_FN)(CtxtHandle*);
typedef SECURITY_STATUS (*REVERT_SECURITY_CONTEXT_FN)(CtxtHandle*);
typedef SECURITY_STATUS (*FREE_CONTEXT_BUFFER_FN)(void*);
typedef SECURITY_STATUS (*QUERY_SECURITY_PACKAGE_INFO_FN_W)(SEC_WCHAR*, SecPkgInfoW**);

// A call the provider lacks is null.
struct SecurityFunctionTableW {
  uint32_t dwVersion;
  ENUMERATE_SECURITY_PACKAGES_FN_W EnumerateSecurityPackagesW;
  ACQUIRE_CREDENTIALS_HANDLE_FN_W AcquireCredentialsHandleW;
  FREE_CREDENTIALS_HANDLE_FN FreeCredentialsHandle;
  INITIALIZE_SECURITY_CONTEXT_FN_W InitializeSecurityContextW;
  ACCEPT_SECURITY_CONTEXT_FN AcceptSecurityContext;
  COMPLETE_AUTH_TOKEN_FN CompleteAuthToken;
  DELETE_SECURITY_CONTEXT_FN DeleteSecurityContext;
  IMPERSONATE_SECURITY_CONTEXT_FN ImpersonateSecurityContext;
  REVERT_SECURITY_CONTEXT_FN RevertSecurityContext;
  FREE_CONTEXT_BUFFER_FN FreeContextBuffer;
  QUERY_SECURITY_PACKAGE_INFO_FN_W QuerySecurityPackageInfoW;
};

typedef SecurityFunctionTableW* (*INIT_SECURITY_INTERFACE_W)();

}  // extern "C"

constexpr uint32_t SECPKG_CRED_INBOUND = 1;
constexpr uint32_t SECPKG_CRED_OUTBOUND = 2;
constexpr uint32_t SECBUFFER_TOKEN = 2;
constexpr uint32_t SECBUFFER_VERSION = 0;
constexpr uint32_t SECURITY_NATIVE_DREP = 0x10;
constexpr uint32_t SEC_WINNT_AUTH_IDENTITY_UNICODE = 2;
constexpr SECURITY_STATUS SEC_E_OK = 0;
constexpr SECURITY_STATUS SEC_I_CONTINUE_NEEDED = 0x00090312;
constexpr SECURITY_STATUS SEC_I_COMPLETE_NEEDED = 0x00090313;
constexpr SECURITY_STATUS SEC_I_COMPLETE_AND_CONTINUE = 0x00090314;
constexpr SECURITY_STATUS SEC_E_LOGON_DENIED = static_cast<SECURITY_STATUS>(0x8009030C);
constexpr SECURITY_STATUS SEC_E_SECPKG_NOT_FOUND = static_cast<SECURITY_STATUS>(0x80090305);
constexpr SECURITY_STATUS SEC_E_INVALID_TOKEN = static_cast<SECURITY_STATUS>(0x80090308);
