// The gateway over KorServer in this process: the world server is created
// by its class id (the registered module), and each call goes to the
// interfaces its clients use, in their order (session manager, sessions,
// worlds, request contexts). Where KorServer does not yet give an object
// (GetSessionManager and GetWorldManager answer E_NOTIMPL until its
// sessions and worlds exist), the call answers that result, which the web
// server reports as 501.
#pragma once

#include "korserver/korserver_interfaces.h"
#include "korweb/world_gateway.h"

namespace korweb {

class KcKorServerGateway final : public KcWorldGateway {
 public:
  KcKorServerGateway() = default;
  ~KcKorServerGateway() override;

  // Creates the world server (the calling thread must have initialised
  // the component runtime); the failure's result otherwise.
  HRESULT Create();
  // Releases the server after the shut-down calls.
  void ShutDown();

  HRESULT CreateSession(const std::string& world, const std::string& clientAddress, const std::string& userName,
                        const std::string& password, std::shared_ptr<KcGatewaySession>& session,
                        std::string& error) override;
  HRESULT CreateAnonymousSession(const std::string& world, const std::string& clientAddress,
                                 std::shared_ptr<KcGatewaySession>& session, std::string& error) override;
  HRESULT GetRemoteDSNs(std::string& names) override;
  HRESULT TestRemoteDSN(const std::string& dsn, const std::string& userName, const std::string& password,
                        std::string& error) override;
  HRESULT UnloadWorld(const std::string& world) override;
  HRESULT UnloadAllWorlds() override;

 private:
  IWorldServer* m_pServer = nullptr;
};

}  // namespace korweb
