#include "korweb/korserver_gateway.h"

#include "platform/kernel/codepage.h"
#include "platform/ole/com.h"

namespace korweb {
namespace {

std::string TakeText(BSTR text) {
  if (!text) return std::string();
  std::string out = korvane::Utf16ToUtf8(std::u16string_view(text, SysStringLen(text)));
  SysFreeString(text);
  return out;
}

}  // namespace

KcKorServerGateway::~KcKorServerGateway() { ShutDown(); }

HRESULT KcKorServerGateway::Create() {
  if (m_pServer) return S_OK;
  return CoCreateInstance(CLSID_WorldServer, nullptr, CLSCTX_INPROC_SERVER, IID_IWorldServer,
                          reinterpret_cast<void**>(&m_pServer));
}

void KcKorServerGateway::ShutDown() {
  if (!m_pServer) return;
  m_pServer->StopWatchdog();
  m_pServer->StopSnapshotLog();
  m_pServer->Release();
  m_pServer = nullptr;
}

HRESULT KcKorServerGateway::CreateSession(const std::string&, const std::string&, const std::string&,
                                          const std::string&, std::shared_ptr<KcGatewaySession>& session,
                                          std::string&) {
  session.reset();
  if (!m_pServer) return E_FAIL;
  ISessionManager* manager = nullptr;
  const HRESULT result = m_pServer->GetSessionManager(&manager);
  // The session objects are not in KorServer yet: GetSessionManager answers
  // E_NOTIMPL. A manager given back is released through its IUnknown.
  if (SUCCEEDED(result) && manager) reinterpret_cast<IUnknown*>(manager)->Release();
  return FAILED(result) ? result : E_NOTIMPL;
}

HRESULT KcKorServerGateway::CreateAnonymousSession(const std::string& world, const std::string& clientAddress,
                                                   std::shared_ptr<KcGatewaySession>& session,
                                                   std::string& error) {
  return CreateSession(world, clientAddress, std::string(), std::string(), session, error);
}

HRESULT KcKorServerGateway::GetRemoteDSNs(std::string& names) {
  names.clear();
  if (!m_pServer) return E_FAIL;
  BSTR list = nullptr;
  const HRESULT result = m_pServer->GetRemoteDSNs(&list);
  names = TakeText(list);
  return result;
}

HRESULT KcKorServerGateway::TestRemoteDSN(const std::string& dsn, const std::string& userName,
                                          const std::string& password, std::string& error) {
  error.clear();
  if (!m_pServer) return E_FAIL;
  const std::u16string wideDsn = korvane::Utf8ToUtf16(dsn);
  const std::u16string wideUser = korvane::Utf8ToUtf16(userName);
  const std::u16string widePassword = korvane::Utf8ToUtf16(password);
  BSTR text = nullptr;
  const HRESULT result = m_pServer->TestRemoteDSN(wideDsn.c_str(), wideUser.c_str(), widePassword.c_str(), &text);
  error = TakeText(text);
  return result;
}

HRESULT KcKorServerGateway::UnloadWorld(const std::string&) {
  if (!m_pServer) return E_FAIL;
  IWorldManager* manager = nullptr;
  const HRESULT result = m_pServer->GetWorldManager(&manager);
  if (SUCCEEDED(result) && manager) reinterpret_cast<IUnknown*>(manager)->Release();
  return FAILED(result) ? result : E_NOTIMPL;
}

HRESULT KcKorServerGateway::UnloadAllWorlds() { return UnloadWorld(std::string()); }

}  // namespace korweb
