// Both ends of an authentication inside the process, over a security
// support provider loaded from "security.dll": the packages, a client context
// with an explicit account and a server context that accepts its tokens and
// can impersonate the authenticated client. The trusted login of the ODBC
// database object runs it. Failures are SspiException, raised by pointer and
// deleted by the catcher.
//
// Tokens cross as one heap block (new[]): a 32-bit byte count, then the
// token's bytes; the side that receives one frees it with FreeToken.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "common/sspi/security_interface.h"

namespace sspi {

class SspiException {
 public:
  enum Kind : uint32_t {
    ErrorSuccess = 0,
    ErrorNotInitialized,
    ErrorNoLibrary,
    ErrorNoPackage,
    ErrorPackageEnumerationFailed,
    ErrorNoSecurityInterface,
    ErrorNoCredentials,
    ErrorNoMemory,
    ErrorNullPointer,
    ErrorAuthFailed,
    ErrorImpersonationFailed,
    ErrorRevertToSelfFailed,
    ErrorInvalidArrayIndex,
    ErrorUnknown,
  };

  // A kind above ErrorUnknown is kept as ErrorUnknown.
  SspiException(const char* file, int line, uint32_t kind, SECURITY_STATUS status = 0);
  virtual ~SspiException() = default;

  Kind GetKind() const { return m_kind; }
  SECURITY_STATUS GetStatus() const { return m_status; }
  const std::string& GetFile() const { return m_file; }
  int GetLine() const { return m_line; }
  // "ErrorNoLibrary: provider dll was not found" ...
  const char* GetText() const;

 private:
  std::string m_file;
  int m_line;
  Kind m_kind;
  SECURITY_STATUS m_status;
};

// "<file>(<line>):", the kind's text, "Sspi Error Code: <hex>", and a tab and
// the system's text for the status when it has one.
std::ostream& operator<<(std::ostream& out, const SspiException& exception);

// Loads the provider and its function table once per process.
void SspiInitialize();

class SspiPackage {
 public:
  // An empty package for no name; else the provider's information of the
  // named package (ErrorNoPackage with the status when it has none).
  explicit SspiPackage(const char16_t* name = nullptr);
  explicit SspiPackage(const SecPkgInfoW& info);
  SspiPackage(const SspiPackage& other);
  SspiPackage& operator=(const SspiPackage& other);
  virtual ~SspiPackage();

  // ErrorNoPackage when the package is empty.
  const SecPkgInfoW& GetInfo() const;
  bool HasCapability(uint32_t flags) const;

 private:
  void CopyFrom(const SecPkgInfoW& info);
  void Free();

  SecPkgInfoW m_info{};
  bool m_hasInfo = false;
};

// "Package: ", "Description: ", "Capabilities: " and a line per capability.
std::ostream& operator<<(std::ostream& out, const SspiPackage& package);

class SspiPackageList {
 public:
  SspiPackageList();
  int GetCount() const { return static_cast<int>(m_packages.size()); }
  // ErrorInvalidArrayIndex when the index is not below the count.
  const SspiPackage& GetAt(int index) const;

 private:
  std::vector<SspiPackage> m_packages;
};

// The states of an exchange.
enum ExchangeState : uint32_t { Authenticated = 0, Denied = 1, Continue = 2, Failed = 3 };

// Frees a token block an exchange step answered.
void FreeToken(uint8_t* token);

class SspiServer {
 public:
  explicit SspiServer(const SspiPackage& package);
  virtual ~SspiServer();
  SspiServer(const SspiServer&) = delete;
  SspiServer& operator=(const SspiServer&) = delete;

  void AcquireCredentials();
  // The server's answer to the client's token; ErrorNullPointer without one.
  uint8_t* Accept(const uint8_t* clientToken);
  ExchangeState GetState() const { return m_state; }
  void Impersonate();
  void Revert();

 private:
  SspiPackage m_package;
  CredHandle m_credentials{};
  CtxtHandle m_context{};
  bool m_hasCredentials = false;
  bool m_contextValid = false;
  ExchangeState m_state = Continue;
};

class SspiClient {
 public:
  explicit SspiClient(const SspiPackage& package, const char16_t* target = nullptr);
  virtual ~SspiClient();
  SspiClient(const SspiClient&) = delete;
  SspiClient& operator=(const SspiClient&) = delete;

  // Credentials of the process's own account.
  void AcquireCredentials();
  // Credentials of an explicit account (user name and password required).
  void SetCredentials(const char16_t* domain, const char16_t* user, const char16_t* password);
  // The client's next token; none for the first step.
  uint8_t* Initialize(const uint8_t* serverToken);
  ExchangeState GetState() const { return m_state; }

 private:
  void FreeIdentity();

  SspiPackage m_package;
  std::u16string m_target;
  bool m_hasTarget = false;
  SEC_WINNT_AUTH_IDENTITY_W m_identity{};
  CredHandle m_credentials{};
  CtxtHandle m_context{};
  bool m_hasCredentials = false;
  bool m_contextValid = false;
  ExchangeState m_state = Continue;
};

}  // namespace sspi
