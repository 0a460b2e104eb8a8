// The test security provider: a library that the tests install as
// "security.dll". It knows the package "NTLM" (and "Negotiate" in its list)
// and the accounts named by KORVANE_TEST_SSPI_ACCOUNTS
// ("DOMAIN\user=password;..."). Its exchange is three plain tokens: the
// client's "HELLO", the server's "CHALLENGE", the client's
// "AUTH <domain>\<user>=<password>", which the server accepts for a known
// account and denies otherwise. KorvaneTestSecurityLog tells what the server
// side did ("accept", "impersonate DOMAIN\user", "revert").
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "common/sspi/security_interface.h"

namespace {

struct Record {
  bool inbound = false;
  std::string account;  // "DOMAIN\user=password" of an outbound credential
  std::string user;     // the authenticated account of a server context
};

std::mutex g_lock;
std::vector<Record> g_records;
std::string g_log;

// The test accounts are ASCII.
std::string Utf8(const char16_t* text, size_t length) {
  std::string narrow;
  for (size_t i = 0; text != nullptr && i < length; ++i) narrow += text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
  return narrow;
}

uintptr_t NewRecord(Record record) {
  g_records.push_back(std::move(record));
  return g_records.size();
}

Record* Find(const SecHandle* handle) {
  if (handle == nullptr || handle->dwLower == 0 || handle->dwLower > g_records.size()) return nullptr;
  return &g_records[handle->dwLower - 1];
}

SecPkgInfoW* NewInfo(const char16_t* name, const char16_t* comment, size_t count = 1) {
  auto* infos = new SecPkgInfoW[count];
  for (size_t i = 0; i < count; ++i) {
    infos[i] = SecPkgInfoW{0x1 | 0x2 | 0x10 | 0x100, 1, 10, 256, const_cast<char16_t*>(name),
                           const_cast<char16_t*>(comment)};
  }
  return infos;
}

bool IsNtlm(const char16_t* name) { return name != nullptr && std::u16string_view(name) == u"NTLM"; }

std::string TokenOf(const SecBufferDesc* desc) {
  if (desc == nullptr || desc->cBuffers < 1 || desc->pBuffers[0].pvBuffer == nullptr) return std::string();
  return std::string(static_cast<const char*>(desc->pBuffers[0].pvBuffer), desc->pBuffers[0].cbBuffer);
}

SECURITY_STATUS Answer(SecBufferDesc* out, const std::string& token) {
  if (out == nullptr || out->cBuffers < 1 || out->pBuffers[0].cbBuffer < token.size())
    return SEC_E_INVALID_TOKEN;
  std::memcpy(out->pBuffers[0].pvBuffer, token.data(), token.size());
  out->pBuffers[0].cbBuffer = static_cast<uint32_t>(token.size());
  return SEC_E_OK;
}

bool KnownAccount(const std::string& account) {
  const char* accounts = std::getenv("KORVANE_TEST_SSPI_ACCOUNTS");
  if (accounts == nullptr) return false;
  const std::string list = std::string(";") + accounts + ";";
  return list.find(";" + account + ";") != std::string::npos;
}

SECURITY_STATUS EnumeratePackages(uint32_t* count, SecPkgInfoW** infos) {
  *infos = NewInfo(u"NTLM", u"Test NTLM package", 2);
  (*infos)[1].Name = const_cast<char16_t*>(u"Negotiate");
  (*infos)[1].Comment = const_cast<char16_t*>(u"Test negotiation package");
  (*infos)[1].fCapabilities = 0x400;
  *count = 2;
  return SEC_E_OK;
}

SECURITY_STATUS QueryPackage(SEC_WCHAR* name, SecPkgInfoW** info) {
  if (!IsNtlm(name)) return SEC_E_SECPKG_NOT_FOUND;
  *info = NewInfo(u"NTLM", u"Test NTLM package");
  return SEC_E_OK;
}

SECURITY_STATUS FreeBuffer(void* buffer) {
  delete[] static_cast<SecPkgInfoW*>(buffer);
  return SEC_E_OK;
}

SECURITY_STATUS AcquireCredentials(SEC_WCHAR*, SEC_WCHAR* package, uint32_t use, void*, void* identity, void*,
                                   void*, CredHandle* credentials, TimeStamp*) {
  if (!IsNtlm(package)) return SEC_E_SECPKG_NOT_FOUND;
  std::lock_guard<std::mutex> lock(g_lock);
  Record record;
  record.inbound = use == SECPKG_CRED_INBOUND;
  if (identity != nullptr) {
    const auto* id = static_cast<const SEC_WINNT_AUTH_IDENTITY_W*>(identity);
    record.account = Utf8(id->Domain, id->DomainLength) + "\\" + Utf8(id->User, id->UserLength) + "=" +
                     Utf8(id->Password, id->PasswordLength);
  }
  credentials->dwLower = NewRecord(record);
  credentials->dwUpper = 0;
  return SEC_E_OK;
}

SECURITY_STATUS FreeCredentials(CredHandle*) { return SEC_E_OK; }

SECURITY_STATUS InitializeContext(CredHandle* credentials, CtxtHandle*, SEC_WCHAR*, uint32_t, uint32_t, uint32_t,
                                  SecBufferDesc* in, uint32_t, CtxtHandle* context, SecBufferDesc* out, uint32_t*,
                                  TimeStamp*) {
  std::lock_guard<std::mutex> lock(g_lock);
  const Record* record = Find(credentials);
  if (record == nullptr || record->inbound) return SEC_E_INVALID_TOKEN;
  context->dwLower = credentials->dwLower;
  const std::string token = TokenOf(in);
  if (in == nullptr) return Answer(out, "HELLO") == SEC_E_OK ? SEC_I_CONTINUE_NEEDED : SEC_E_INVALID_TOKEN;
  if (token == "CHALLENGE") return Answer(out, "AUTH " + record->account);
  return SEC_E_INVALID_TOKEN;
}

SECURITY_STATUS AcceptContext(CredHandle* credentials, CtxtHandle* existing, SecBufferDesc* in, uint32_t,
                              uint32_t, CtxtHandle* context, SecBufferDesc* out, uint32_t*, TimeStamp*) {
  std::lock_guard<std::mutex> lock(g_lock);
  const Record* record = Find(credentials);
  if (record == nullptr || !record->inbound) return SEC_E_INVALID_TOKEN;
  const std::string token = TokenOf(in);
  g_log += "accept;";
  if (token == "HELLO") {
    context->dwLower = NewRecord(Record{true, std::string(), std::string()});
    return Answer(out, "CHALLENGE") == SEC_E_OK ? SEC_I_CONTINUE_NEEDED : SEC_E_INVALID_TOKEN;
  }
  Record* server = Find(existing);
  if (server == nullptr || token.rfind("AUTH ", 0) != 0) return SEC_E_INVALID_TOKEN;
  const std::string account = token.substr(5);
  out->pBuffers[0].cbBuffer = 0;
  if (!KnownAccount(account)) return SEC_E_LOGON_DENIED;
  server->user = account.substr(0, account.find('='));
  *context = *existing;
  return SEC_E_OK;
}

SECURITY_STATUS DeleteContext(CtxtHandle*) { return SEC_E_OK; }

SECURITY_STATUS ImpersonateContext(CtxtHandle* context) {
  std::lock_guard<std::mutex> lock(g_lock);
  const Record* record = Find(context);
  if (record == nullptr || record->user.empty()) return SEC_E_INVALID_TOKEN;
  g_log += "impersonate " + record->user + ";";
  return SEC_E_OK;
}

SECURITY_STATUS RevertContext(CtxtHandle*) {
  std::lock_guard<std::mutex> lock(g_lock);
  g_log += "revert;";
  return SEC_E_OK;
}

SecurityFunctionTableW g_table = {1,
                                  EnumeratePackages,
                                  AcquireCredentials,
                                  FreeCredentials,
                                  InitializeContext,
                                  AcceptContext,
                                  nullptr,
                                  DeleteContext,
                                  ImpersonateContext,
                                  RevertContext,
                                  FreeBuffer,
                                  QueryPackage};

}  // namespace

extern "C" __attribute__((visibility("default"))) SecurityFunctionTableW* InitSecurityInterfaceW() {
  return &g_table;
}

// What the server side did since the last call, and starts a new log.
extern "C" __attribute__((visibility("default"))) const char* KorvaneTestSecurityLog() {
  static std::string last;
  std::lock_guard<std::mutex> lock(g_lock);
  last = g_log;
  g_log.clear();
  return last.c_str();
}
