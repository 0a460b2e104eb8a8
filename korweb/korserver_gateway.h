// The gateway over KorServer in this process: the world server is created
// by its class id (the registered module) with its watchdog running, and
// each call goes to the interfaces its clients use, in their order: the
// session manager makes and finds sessions, a session's world makes
// request contexts for files, queries and statements, the world hands out
// packets, the session closes requests, the manager ends sessions.
#pragma once

#include "korserver/korserver_interfaces.h"
// KorServer's session and world interfaces are moving to a header of their
// own; the gateway takes them from wherever this tree declares them.
#if __has_include("korserver/korserver_interfaces.h")
#include "korserver/korserver_interfaces.h"
#endif
#include <string>

#include "korweb/world_gateway.h"

namespace korweb {

class KcKorServerGateway final : public KcWorldGateway {
 public:
  KcKorServerGateway() = default;
  ~KcKorServerGateway() override;

  // Creates the world server and starts its watchdog (the calling thread
  // must have initialised the component runtime); the failure's result
  // otherwise.
  HRESULT Create();
  // Why Create failed and the line that mends it ("" when it did not).
  std::string CreateFailure() const;
  // The file of environment lines that defines the worlds' data sources
  // (the sample's korvane.env), named when a data source is unknown.
  void SetEnvironmentFile(const std::string& file) { m_environmentFile = file; }
  // Stops the watchdog and the snapshot log, unloads the worlds and
  // releases the server.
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
  std::string Diagnose(HRESULT result, const std::string& error) const override;

 private:
  // A named log-in with a user name and password, else an anonymous one.
  HRESULT MakeSession(const std::string& world, const std::string& clientAddress, const std::string* userName,
                      const std::string* password, std::shared_ptr<KcGatewaySession>& session, std::string& error);

  IWorldServer* m_pServer = nullptr;
  HRESULT m_createResult = S_OK;
  std::string m_environmentFile;
};

}  // namespace korweb
