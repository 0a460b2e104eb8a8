// An in-process stand-in for the world data server, answering the web
// server's gateway as KorServer's clients see it: session ids that cycle
// (so an id is reused once its session ended), worlds that let anonymous
// users in or not, named users with passwords, stored queries whose rows
// come in packets of 100 as "~kpkt" files, statements, data sources. Waits
// run on the current clock, so a manual clock drives them.
#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "korweb/world_gateway.h"

namespace korweb_test {

class FakeWorldServer;

class FakeSession final : public korweb::KcGatewaySession {
 public:
  FakeSession(FakeWorldServer& server, unsigned id, std::string world, std::string address)
      : m_server(server), m_id(id), m_world(std::move(world)), m_address(std::move(address)) {}

  bool IsAlive() override;
  HRESULT Touch() override;
  HRESULT UpdateRequestTime() override;
  HRESULT End() override;
  HRESULT GetResourceFile(const std::string& world, korweb::KcResourceKind kind, const std::string& name,
                          const std::string& type, korweb::KcServedFile& file, std::string& error) override;
  HRESULT OpenQuery(const std::string& world, const std::string& query, const std::string& arguments,
                    const korweb::KcSpatialBox* box, unsigned& requestId, std::string& error) override;
  HRESULT GetNextDataPacket(const std::string& world, unsigned requestId, unsigned waitMilliseconds,
                            korweb::KcServedFile& packet, std::string& error) override;
  HRESULT CloseRequest(unsigned requestId) override;
  HRESULT ExecuteStatement(const std::string& world, const std::string& connection, const std::string& statement,
                           std::string& result) override;

  unsigned Id() const { return m_id; }

 private:
  FakeWorldServer& m_server;
  unsigned m_id;
  std::string m_world;
  std::string m_address;
};

class FakeWorldServer final : public korweb::KcWorldGateway {
 public:
  // Packet files go into the folder.
  explicit FakeWorldServer(std::string packetFolder) : m_packetFolder(std::move(packetFolder)) {}
  ~FakeWorldServer() override;

  // Setup.
  void AllowAnonymous(const std::string& worldSuffix) { m_anonymousWorlds.insert(worldSuffix); }
  void AddUser(const std::string& userName, const std::string& password) { m_users[userName] = password; }
  void AddQuery(const std::string& name, int rows) { m_queries[name] = rows; }
  // A query whose packets never come (its waits run out).
  void AddStalledQuery(const std::string& name) { m_queries[name] = -1; }
  void SetMaximumSessionId(unsigned maximum) { m_maximumId = maximum; }
  void SetDataSources(std::string names) { m_dataSources = std::move(names); }
  // Every log-in fails with this result and text (a world that does not
  // load, a database that does not answer); S_OK ends it.
  void FailLogIns(HRESULT result, std::string text) {
    m_logInFailure = result;
    m_logInFailureText = std::move(text);
  }

  // What happened.
  int SessionsCreated() const { return m_sessionsCreated; }
  int LogInAttempts() const { return m_logInAttempts; }
  size_t LiveSessions();
  std::string LastArguments();
  std::string LastStatement();
  std::string LastTestedDsn();
  int UnloadCalls() const { return m_unloads; }
  // Ends a session as the server's watchdog would.
  void ExpireSession(unsigned id);

  HRESULT CreateSession(const std::string& world, const std::string& clientAddress, const std::string& userName,
                        const std::string& password, std::shared_ptr<korweb::KcGatewaySession>& session,
                        std::string& error) override;
  HRESULT CreateAnonymousSession(const std::string& world, const std::string& clientAddress,
                                 std::shared_ptr<korweb::KcGatewaySession>& session, std::string& error) override;
  HRESULT GetRemoteDSNs(std::string& names) override;
  HRESULT TestRemoteDSN(const std::string& dsn, const std::string& userName, const std::string& password,
                        std::string& error) override;
  HRESULT UnloadWorld(const std::string& world) override;
  HRESULT UnloadAllWorlds() override;

 private:
  friend class FakeSession;
  struct Request {
    unsigned session = 0;
    int rows = 0;  // -1: stalled
    int sent = 0;
    bool done = false;
    std::string nextFile;  // the packet prepared ahead, as the server's pool does
  };

  HRESULT MakeSession(const std::string& world, const std::string& address,
                      std::shared_ptr<korweb::KcGatewaySession>& session);
  std::string WritePacket(int first, int count, int total, bool last);
  void DropRequestLocked(unsigned id);

  std::mutex m_lock;
  std::condition_variable_any m_wake;
  std::string m_packetFolder;
  std::set<std::string> m_anonymousWorlds;
  std::map<std::string, std::string> m_users;
  std::map<std::string, int> m_queries;
  std::map<unsigned, FakeSession*> m_sessions;
  std::map<unsigned, Request> m_requests;
  unsigned m_maximumId = 1000;
  unsigned m_nextId = 1;
  unsigned m_nextRequest = 1;
  std::string m_dataSources;
  std::string m_lastArguments, m_lastStatement, m_lastDsn;
  std::atomic<int> m_sessionsCreated{0}, m_logInAttempts{0}, m_unloads{0};
  int m_packetSerial = 0;
  HRESULT m_logInFailure = S_OK;
  std::string m_logInFailureText;
};

}  // namespace korweb_test
