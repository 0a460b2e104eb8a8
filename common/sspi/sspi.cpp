#include "common/sspi/sspi.h"

#include <cstring>
#include <iomanip>
#include <mutex>
#include <new>

#include "platform/kernel/errors.h"
#include "platform/kernel/module.h"
#include "platform/kernel/codepage.h"

#define SSPI_RAISE(kind, status) throw new SspiException(__FILE__, __LINE__, (kind), (status))

namespace sspi {
namespace {

SecurityFunctionTableW* g_table = nullptr;
std::mutex g_loadLock;

constexpr uint32_t kContextRequirements = 0x1D;

SecurityFunctionTableW* Table() {
  if (g_table == nullptr) SspiInitialize();
  return g_table;
}

char16_t* Duplicate(const char16_t* text) {
  if (text == nullptr) return nullptr;
  const size_t length = std::char_traits<char16_t>::length(text);
  auto* copy = new (std::nothrow) char16_t[length + 1];
  if (copy != nullptr) std::memcpy(copy, text, (length + 1) * sizeof(char16_t));
  return copy;
}

uint32_t Length(const char16_t* text) {
  return text == nullptr ? 0 : static_cast<uint32_t>(std::char_traits<char16_t>::length(text));
}

std::string Utf8(const char16_t* text) {
  return text == nullptr ? std::string() : korvane::Utf16ToUtf8(text);
}

// Credentials of the package for one direction, of an explicit account when
// one is given; ErrorNoCredentials with the status on failure.
void AcquireCredentialsOf(const SspiPackage& package, uint32_t use, SEC_WINNT_AUTH_IDENTITY_W* identity,
                          CredHandle& credentials) {
  SecurityFunctionTableW* table = Table();
  std::u16string name = package.GetInfo().Name != nullptr ? package.GetInfo().Name : u"";
  TimeStamp expiry{};
  const SECURITY_STATUS status =
      table->AcquireCredentialsHandleW == nullptr
          ? SEC_E_SECPKG_NOT_FOUND
          : table->AcquireCredentialsHandleW(nullptr, name.data(), use, nullptr, identity, nullptr, nullptr,
                                             &credentials, &expiry);
  if (status != SEC_E_OK) SSPI_RAISE(SspiException::ErrorNoCredentials, status);
}

uint8_t* NewTokenBlock(uint32_t maxToken) {
  auto* block = new (std::nothrow) uint8_t[sizeof(uint32_t) + maxToken];
  if (block == nullptr) SSPI_RAISE(SspiException::ErrorNoMemory, 0);
  std::memset(block, 0, sizeof(uint32_t) + maxToken);
  return block;
}

ExchangeState StateOf(SECURITY_STATUS status, bool* known) {
  *known = true;
  if (status == SEC_E_OK || status == SEC_I_COMPLETE_NEEDED) return Authenticated;
  if (status == SEC_I_CONTINUE_NEEDED || status == SEC_I_COMPLETE_AND_CONTINUE) return Continue;
  if (status == SEC_E_LOGON_DENIED) return Denied;
  *known = false;
  return Failed;
}

}  // namespace

SspiException::SspiException(const char* file, int line, uint32_t kind, SECURITY_STATUS status)
    : m_file(file != nullptr ? file : ""),
      m_line(line),
      m_kind(kind > ErrorUnknown ? ErrorUnknown : static_cast<Kind>(kind)),
      m_status(status) {}

const char* SspiException::GetText() const {
  static const char* const kTexts[] = {
      "ErrorSuccess: no errors",
      "ErrorNotInitialized: SspiInitialize() was not called",
      "ErrorNoLibrary: provider dll was not found",
      "ErrorNoPackage: no package was found",
      "ErrorPackageEnumerationFailed: EnumerateSecurityPackages() failed",
      "ErrorNoSecurityInterface: failed to setup security interface",
      "ErrorNoCredentials: no credentials could be obtained",
      "ErrorNoMemory: not enough memory to complete the operation",
      "ErrorNullPointer: an invalid null pointer was passed",
      "ErrorAuthFailed: authentication failed",
      "ErrorImpersonationFailed: impersonation failed",
      "ErrorRevertToSelfFailed: failed to revert to original security context",
      "ErrorInvalidArrayIndex: array index was out of bounds",
      "ErrorUnknown: unknown error",
  };
  return kTexts[m_kind];
}

std::ostream& operator<<(std::ostream& out, const SspiException& exception) {
  out << exception.GetFile() << "(" << exception.GetLine() << "):\n"
      << exception.GetText() << "\n"
      << "Sspi Error Code: " << std::hex << static_cast<uint32_t>(exception.GetStatus()) << std::dec << "\n";
  const auto text = korvane::SystemMessageText(static_cast<DWORD>(exception.GetStatus()));
  if (text.has_value()) out << "\t" << *text << "\n";
  return out;
}

void SspiInitialize() {
  std::lock_guard<std::mutex> lock(g_loadLock);
  if (g_table != nullptr) return;
  HMODULE library = LoadLibraryA("security.dll");
  if (library == nullptr) SSPI_RAISE(SspiException::ErrorNoLibrary, 0);
  auto init = reinterpret_cast<INIT_SECURITY_INTERFACE_W>(GetProcAddress(library, "InitSecurityInterfaceW"));
  SecurityFunctionTableW* table = init != nullptr ? init() : nullptr;
  if (table == nullptr) {
    FreeLibrary(library);
    SSPI_RAISE(SspiException::ErrorNoSecurityInterface, 0);
  }
  // The library stays loaded for the life of the process.
  g_table = table;
}

SspiPackage::SspiPackage(const char16_t* name) {
  if (name == nullptr) return;
  SecurityFunctionTableW* table = Table();
  if (table->QuerySecurityPackageInfoW == nullptr) SSPI_RAISE(SspiException::ErrorNoPackage, 0);
  SecPkgInfoW* info = nullptr;
  std::u16string copy(name);
  const SECURITY_STATUS status = table->QuerySecurityPackageInfoW(copy.data(), &info);
  if (status != SEC_E_OK || info == nullptr) SSPI_RAISE(SspiException::ErrorNoPackage, status);
  try {
    CopyFrom(*info);
  } catch (...) {
    if (table->FreeContextBuffer != nullptr) table->FreeContextBuffer(info);
    throw;
  }
  if (table->FreeContextBuffer != nullptr) table->FreeContextBuffer(info);
}

SspiPackage::SspiPackage(const SecPkgInfoW& info) { CopyFrom(info); }

SspiPackage::SspiPackage(const SspiPackage& other) {
  if (other.m_hasInfo) CopyFrom(other.m_info);
}

SspiPackage& SspiPackage::operator=(const SspiPackage& other) {
  if (this == &other) return *this;
  Free();
  if (other.m_hasInfo) CopyFrom(other.m_info);
  return *this;
}

SspiPackage::~SspiPackage() { Free(); }

void SspiPackage::CopyFrom(const SecPkgInfoW& info) {
  SecPkgInfoW copy = info;
  copy.Name = Duplicate(info.Name);
  copy.Comment = Duplicate(info.Comment);
  if ((info.Name != nullptr && copy.Name == nullptr) || (info.Comment != nullptr && copy.Comment == nullptr)) {
    delete[] copy.Name;
    delete[] copy.Comment;
    SSPI_RAISE(SspiException::ErrorNoPackage, 0);
  }
  m_info = copy;
  m_hasInfo = true;
}

void SspiPackage::Free() {
  if (!m_hasInfo) return;
  delete[] m_info.Name;
  delete[] m_info.Comment;
  m_info = SecPkgInfoW{};
  m_hasInfo = false;
}

const SecPkgInfoW& SspiPackage::GetInfo() const {
  if (!m_hasInfo) SSPI_RAISE(SspiException::ErrorNoPackage, 0);
  return m_info;
}

bool SspiPackage::HasCapability(uint32_t flags) const {
  return m_hasInfo && (m_info.fCapabilities & flags) == flags;
}

std::ostream& operator<<(std::ostream& out, const SspiPackage& package) {
  static const struct {
    uint32_t flag;
    const char* text;
  } kCapabilities[] = {
      {0x1, "SECPKG_FLAG_INTEGRITY: Supports message integrity."},
      {0x2, "SECPKG_FLAG_PRIVACY: Supports message encription."},
      {0x4, "SECPKG_FLAG_TOKEN_ONLY: Only supports SECBUFFER_TOKEN buffers."},
      {0x8, "SECPKG_FLAG_DATAGRAM: Supports datagram-style authentication."},
      {0x10, "SECPKG_FLAG_CONNECTION: Supports connection-oriented style authentication."},
      {0x20, "SECPKG_FLAG_MULTI_REQUIRED: Multiple legs are required for authentication."},
      {0x40, "SECPKG_FLAG_CLIENT_ONLY: Server authentication support is not provided."},
      {0x80, "SECPKG_FLAG_EXTENDED_ERROR:  Supports extended error handling."},
      {0x100, "SECPKG_FLAG_IMPERSONATION: Supports Win32 impersonation in server contexts."},
      {0x200, "SECPKG_FLAG_ACCEPT_WIN32_NAME: Understands Win32 principal and target names."},
      {0x400, "SECPKG_FLAG_STREAM: Supports stream semantics."},
  };
  const SecPkgInfoW& info = package.GetInfo();
  out << "Package: " << Utf8(info.Name) << "\n"
      << "Description: " << Utf8(info.Comment) << "\n"
      << "Capabilities: \n";
  for (const auto& capability : kCapabilities)
    if (package.HasCapability(capability.flag)) out << capability.text << "\n";
  return out;
}

SspiPackageList::SspiPackageList() {
  SecurityFunctionTableW* table = Table();
  if (table->EnumerateSecurityPackagesW == nullptr) SSPI_RAISE(SspiException::ErrorNoSecurityInterface, 0);
  uint32_t count = 0;
  SecPkgInfoW* infos = nullptr;
  const SECURITY_STATUS status = table->EnumerateSecurityPackagesW(&count, &infos);
  if (status != SEC_E_OK) SSPI_RAISE(SspiException::ErrorPackageEnumerationFailed, status);
  try {
    for (uint32_t i = 0; i < count; ++i) m_packages.emplace_back(infos[i]);
  } catch (...) {
    if (table->FreeContextBuffer != nullptr) table->FreeContextBuffer(infos);
    throw;
  }
  if (table->FreeContextBuffer != nullptr) table->FreeContextBuffer(infos);
}

const SspiPackage& SspiPackageList::GetAt(int index) const {
  if (index < 0 || index >= GetCount()) SSPI_RAISE(SspiException::ErrorInvalidArrayIndex, 0);
  return m_packages[static_cast<size_t>(index)];
}

void FreeToken(uint8_t* token) { delete[] token; }

// One exchange step for either side: `accept` calls the provider.
template <class Call>
static uint8_t* ExchangeStep(const SspiPackage& package, const uint8_t* input, bool& contextValid,
                             ExchangeState& state, ExchangeState failedState, CtxtHandle& context, Call call) {
  const uint32_t maxToken = package.GetInfo().cbMaxToken;
  uint8_t* block = NewTokenBlock(maxToken);
  SecBuffer inBuffer{0, SECBUFFER_TOKEN, nullptr};
  SecBufferDesc inDesc{SECBUFFER_VERSION, 1, &inBuffer};
  if (input != nullptr) {
    uint32_t count = 0;
    std::memcpy(&count, input, sizeof(count));
    inBuffer.cbBuffer = count;
    inBuffer.pvBuffer = const_cast<uint8_t*>(input + sizeof(uint32_t));
  }
  SecBuffer outBuffer{maxToken, SECBUFFER_TOKEN, block + sizeof(uint32_t)};
  SecBufferDesc outDesc{SECBUFFER_VERSION, 1, &outBuffer};
  const SECURITY_STATUS status = call(input != nullptr ? &inDesc : nullptr, &outDesc);
  SecurityFunctionTableW* table = Table();
  if ((status == SEC_I_COMPLETE_NEEDED || status == SEC_I_COMPLETE_AND_CONTINUE) &&
      table->CompleteAuthToken != nullptr)
    table->CompleteAuthToken(&context, &outDesc);
  bool known = false;
  const ExchangeState next = StateOf(status, &known);
  if (!known) {
    delete[] block;
    state = failedState;
    SSPI_RAISE(SspiException::ErrorAuthFailed, status);
  }
  state = next;
  contextValid = true;
  const uint32_t produced = outBuffer.cbBuffer <= maxToken ? outBuffer.cbBuffer : maxToken;
  std::memcpy(block, &produced, sizeof(produced));
  return block;
}

SspiServer::SspiServer(const SspiPackage& package) : m_package(package) {}

SspiServer::~SspiServer() {
  SecurityFunctionTableW* table = g_table;
  if (table == nullptr) return;
  if (m_contextValid && table->DeleteSecurityContext != nullptr) table->DeleteSecurityContext(&m_context);
  if (m_hasCredentials && table->FreeCredentialsHandle != nullptr) table->FreeCredentialsHandle(&m_credentials);
}

void SspiServer::AcquireCredentials() {
  AcquireCredentialsOf(m_package, SECPKG_CRED_INBOUND, nullptr, m_credentials);
  m_hasCredentials = true;
}

uint8_t* SspiServer::Accept(const uint8_t* clientToken) {
  if (clientToken == nullptr) SSPI_RAISE(SspiException::ErrorNullPointer, 0);
  SecurityFunctionTableW* table = Table();
  return ExchangeStep(m_package, clientToken, m_contextValid, m_state, Failed, m_context,
                      [&](SecBufferDesc* in, SecBufferDesc* out) -> SECURITY_STATUS {
                        if (table->AcceptSecurityContext == nullptr) return SEC_E_SECPKG_NOT_FOUND;
                        uint32_t attributes = 0;
                        TimeStamp expiry{};
                        return table->AcceptSecurityContext(&m_credentials, m_contextValid ? &m_context : nullptr,
                                                            in, kContextRequirements, SECURITY_NATIVE_DREP,
                                                            &m_context, out, &attributes, &expiry);
                      });
}

void SspiServer::Impersonate() {
  SecurityFunctionTableW* table = Table();
  const SECURITY_STATUS status = table->ImpersonateSecurityContext == nullptr || !m_contextValid
                                     ? SEC_E_INVALID_TOKEN
                                     : table->ImpersonateSecurityContext(&m_context);
  if (status != SEC_E_OK) SSPI_RAISE(SspiException::ErrorImpersonationFailed, status);
}

void SspiServer::Revert() {
  SecurityFunctionTableW* table = Table();
  const SECURITY_STATUS status = table->RevertSecurityContext == nullptr || !m_contextValid
                                     ? SEC_E_INVALID_TOKEN
                                     : table->RevertSecurityContext(&m_context);
  if (status != SEC_E_OK) SSPI_RAISE(SspiException::ErrorRevertToSelfFailed, status);
}

SspiClient::SspiClient(const SspiPackage& package, const char16_t* target) : m_package(package) {
  if (target != nullptr) {
    m_target = target;
    m_hasTarget = true;
  }
}

SspiClient::~SspiClient() {
  SecurityFunctionTableW* table = g_table;
  if (table != nullptr) {
    if (m_contextValid && table->DeleteSecurityContext != nullptr) table->DeleteSecurityContext(&m_context);
    if (m_hasCredentials && table->FreeCredentialsHandle != nullptr) table->FreeCredentialsHandle(&m_credentials);
  }
  FreeIdentity();
}

void SspiClient::FreeIdentity() {
  // The password is wiped before its memory goes back.
  if (m_identity.Password != nullptr) std::memset(m_identity.Password, 0, m_identity.PasswordLength * 2);
  delete[] m_identity.User;
  delete[] m_identity.Domain;
  delete[] m_identity.Password;
  m_identity = SEC_WINNT_AUTH_IDENTITY_W{};
}

void SspiClient::AcquireCredentials() {
  AcquireCredentialsOf(m_package, SECPKG_CRED_OUTBOUND, nullptr, m_credentials);
  m_hasCredentials = true;
}

void SspiClient::SetCredentials(const char16_t* domain, const char16_t* user, const char16_t* password) {
  if (user == nullptr || password == nullptr) SSPI_RAISE(SspiException::ErrorNullPointer, 0);
  FreeIdentity();
  m_identity.User = Duplicate(user);
  m_identity.UserLength = Length(user);
  m_identity.Domain = Duplicate(domain);
  m_identity.DomainLength = Length(domain);
  m_identity.Password = Duplicate(password);
  m_identity.PasswordLength = Length(password);
  m_identity.Flags = SEC_WINNT_AUTH_IDENTITY_UNICODE;
  if (m_identity.User == nullptr || m_identity.Password == nullptr || (domain != nullptr && !m_identity.Domain))
    SSPI_RAISE(SspiException::ErrorNoMemory, 0);
  AcquireCredentialsOf(m_package, SECPKG_CRED_OUTBOUND, &m_identity, m_credentials);
  m_hasCredentials = true;
}

uint8_t* SspiClient::Initialize(const uint8_t* serverToken) {
  SecurityFunctionTableW* table = Table();
  return ExchangeStep(m_package, serverToken, m_contextValid, m_state, Denied, m_context,
                      [&](SecBufferDesc* in, SecBufferDesc* out) -> SECURITY_STATUS {
                        if (table->InitializeSecurityContextW == nullptr) return SEC_E_SECPKG_NOT_FOUND;
                        uint32_t attributes = 0;
                        TimeStamp expiry{};
                        return table->InitializeSecurityContextW(
                            &m_credentials, m_contextValid ? &m_context : nullptr,
                            m_hasTarget ? m_target.data() : nullptr, kContextRequirements, 0, SECURITY_NATIVE_DREP,
                            in, 0, &m_context, out, &attributes, &expiry);
                      });
}

}  // namespace sspi
