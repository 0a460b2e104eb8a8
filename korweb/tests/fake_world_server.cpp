#include "korweb/tests/fake_world_server.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/kernel/clock.h"

namespace korweb_test {
namespace {

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

korweb::KcServedFile OpenAndRemove(const std::string& path) {
  korweb::KcServedFile file;
  file.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info;
  if (file.fd >= 0 && fstat(file.fd, &info) == 0) file.size = static_cast<unsigned long long>(info.st_size);
  unlink(path.c_str());
  return file;
}

}  // namespace

FakeWorldServer::~FakeWorldServer() {
  std::lock_guard<std::mutex> guard(m_lock);
  for (auto& [id, request] : m_requests)
    if (!request.nextFile.empty()) unlink(request.nextFile.c_str());
}

size_t FakeWorldServer::LiveSessions() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_sessions.size();
}

std::string FakeWorldServer::LastArguments() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_lastArguments;
}

std::string FakeWorldServer::LastStatement() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_lastStatement;
}

std::string FakeWorldServer::LastTestedDsn() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_lastDsn;
}

void FakeWorldServer::DropRequestLocked(unsigned id) {
  auto it = m_requests.find(id);
  if (it == m_requests.end()) return;
  if (!it->second.nextFile.empty()) unlink(it->second.nextFile.c_str());
  m_requests.erase(it);
  m_wake.notify_all();
}

void FakeWorldServer::ExpireSession(unsigned id) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_sessions.erase(id);
  for (auto it = m_requests.begin(); it != m_requests.end();) {
    auto next = std::next(it);
    if (it->second.session == id) DropRequestLocked(it->first);
    it = next;
  }
}

HRESULT FakeWorldServer::MakeSession(const std::string& world, const std::string& address,
                                     std::shared_ptr<korweb::KcGatewaySession>& session) {
  std::lock_guard<std::mutex> guard(m_lock);
  // Ids cycle within the maximum, skipping those in use.
  for (unsigned tried = 0; tried < m_maximumId; ++tried) {
    if (m_nextId > m_maximumId) m_nextId = 1;
    const unsigned id = m_nextId;
    m_nextId = m_nextId % m_maximumId + 1;
    if (m_sessions.count(id)) continue;
    auto made = std::make_shared<FakeSession>(*this, id, world, address);
    m_sessions[id] = made.get();
    session = made;
    ++m_sessionsCreated;
    return S_OK;
  }
  return korweb::KORWEB_RPC_E_OUT_OF_RESOURCES;
}

HRESULT FakeWorldServer::CreateSession(const std::string& world, const std::string& clientAddress,
                                       const std::string& userName, const std::string& password,
                                       std::shared_ptr<korweb::KcGatewaySession>& session, std::string& error) {
  ++m_logInAttempts;
  if (FAILED(m_logInFailure)) {
    error = m_logInFailureText;
    return m_logInFailure;
  }
  auto user = m_users.find(userName);
  if (user == m_users.end() || user->second != password) {
    error = "user authentication failed, the login is refused";
    return E_ACCESSDENIED;
  }
  return MakeSession(world, clientAddress, session);
}

HRESULT FakeWorldServer::CreateAnonymousSession(const std::string& world, const std::string& clientAddress,
                                                std::shared_ptr<korweb::KcGatewaySession>& session,
                                                std::string& error) {
  for (const std::string& suffix : m_anonymousWorlds)
    if (EndsWith(world, suffix)) return MakeSession(world, clientAddress, session);
  error = "the account for accessing world '" + world + "' is invalid or missing";
  return E_ACCESSDENIED;
}

HRESULT FakeWorldServer::GetRemoteDSNs(std::string& names) {
  names = m_dataSources;
  return S_OK;
}

HRESULT FakeWorldServer::TestRemoteDSN(const std::string& dsn, const std::string& userName,
                                       const std::string& password, std::string& error) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_lastDsn = dsn;
  auto user = m_users.find(userName);
  if (user == m_users.end() || user->second != password) {
    error = "Failed to log in";
    return E_ACCESSDENIED;
  }
  return S_OK;
}

HRESULT FakeWorldServer::UnloadWorld(const std::string&) {
  ++m_unloads;
  return S_OK;
}

HRESULT FakeWorldServer::UnloadAllWorlds() {
  ++m_unloads;
  return S_OK;
}

std::string FakeWorldServer::WritePacket(int first, int count, int total, bool last) {
  const std::string path = m_packetFolder + "/~kpkt" + std::to_string(++m_packetSerial) + ".tmp";
  FILE* file = fopen(path.c_str(), "wb");
  fprintf(file, "rows %d-%d of %d%s", first, first + count - 1, total, last ? " last" : "");
  fclose(file);
  return path;
}

bool FakeSession::IsAlive() {
  std::lock_guard<std::mutex> guard(m_server.m_lock);
  auto it = m_server.m_sessions.find(m_id);
  return it != m_server.m_sessions.end() && it->second == this;
}

HRESULT FakeSession::Touch() { return IsAlive() ? S_OK : E_FAIL; }
HRESULT FakeSession::UpdateRequestTime() { return IsAlive() ? S_OK : E_FAIL; }

HRESULT FakeSession::End() {
  std::lock_guard<std::mutex> guard(m_server.m_lock);
  auto it = m_server.m_sessions.find(m_id);
  if (it == m_server.m_sessions.end() || it->second != this) return E_FAIL;
  m_server.m_sessions.erase(it);
  for (auto request = m_server.m_requests.begin(); request != m_server.m_requests.end();) {
    auto next = std::next(request);
    if (request->second.session == m_id) m_server.DropRequestLocked(request->first);
    request = next;
  }
  return S_OK;
}

HRESULT FakeSession::GetResourceFile(const std::string& world, korweb::KcResourceKind kind, const std::string& name,
                                     const std::string& type, korweb::KcServedFile& file, std::string& error) {
  if (!IsAlive() || world != m_world) return E_FAIL;
  // The world's items sit beside its world file.
  const std::string folder = world.substr(0, world.rfind('/') + 1);
  std::string path = folder + name;
  if (kind == korweb::KcResourceKind::Scene) path += ".scn";
  else path += "." + type;
  file.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info;
  if (file.fd < 0 || fstat(file.fd, &info) != 0) {
    error = "failed to open file '" + path + "': error code 2";
    return E_FAIL;
  }
  file.size = static_cast<unsigned long long>(info.st_size);
  return S_OK;
}

HRESULT FakeSession::OpenQuery(const std::string& world, const std::string& query, const std::string& arguments,
                               const korweb::KcSpatialBox*, unsigned& requestId, std::string& error) {
  if (!IsAlive() || world != m_world) return E_FAIL;
  std::lock_guard<std::mutex> guard(m_server.m_lock);
  auto found = m_server.m_queries.find(query);
  if (found == m_server.m_queries.end()) {
    error = "No such query";
    return korweb::KORWEB_E_NOT_FOUND;
  }
  m_server.m_lastArguments = arguments;
  FakeWorldServer::Request request;
  request.session = m_id;
  request.rows = found->second;
  // The first packet is written at once, as the pool's thread would.
  if (request.rows >= 0)
    request.nextFile = m_server.WritePacket(0, std::min(100, request.rows), request.rows, request.rows <= 100);
  else
    request.nextFile = m_server.WritePacket(0, 0, 0, false);
  requestId = m_server.m_nextRequest++;
  m_server.m_requests[requestId] = request;
  return S_OK;
}

HRESULT FakeSession::GetNextDataPacket(const std::string&, unsigned requestId, unsigned waitMilliseconds,
                                       korweb::KcServedFile& packet, std::string&) {
  std::unique_lock<std::mutex> guard(m_server.m_lock);
  auto it = m_server.m_requests.find(requestId);
  if (it == m_server.m_requests.end() || it->second.session != m_id) return E_INVALIDARG;
  if (it->second.rows < 0) {
    // Stalled: wait the whole time on the clock, or until the request goes.
    std::shared_ptr<korvane::Clock> clock = korvane::CurrentClock();
    const unsigned long long deadline = clock->TickCount() + waitMilliseconds;
    std::unique_lock<std::mutex>& lock = guard;
    while (clock->TickCount() < deadline && m_server.m_requests.count(requestId))
      clock->WaitUntil(lock, m_server.m_wake, deadline);
    return m_server.m_requests.count(requestId) ? korweb::KORWEB_S_WAIT_TIMEOUT : E_FAIL;
  }
  FakeWorldServer::Request& request = it->second;
  if (request.done) {
    m_server.DropRequestLocked(requestId);
    return S_FALSE;
  }
  const std::string file = request.nextFile;
  request.nextFile.clear();
  const int count = std::min(100, request.rows - request.sent);
  request.sent += count;
  if (request.sent >= request.rows) {
    request.done = true;
  } else {
    const int next = std::min(100, request.rows - request.sent);
    request.nextFile = m_server.WritePacket(request.sent, next, request.rows, request.sent + next >= request.rows);
  }
  packet = OpenAndRemove(file);
  return S_OK;
}

HRESULT FakeSession::CloseRequest(unsigned requestId) {
  std::lock_guard<std::mutex> guard(m_server.m_lock);
  auto it = m_server.m_requests.find(requestId);
  if (it == m_server.m_requests.end() || it->second.session != m_id) return E_INVALIDARG;
  m_server.DropRequestLocked(requestId);
  return S_OK;
}

HRESULT FakeSession::ExecuteStatement(const std::string& world, const std::string&, const std::string& statement,
                                      std::string& result) {
  if (!IsAlive() || world != m_world) return E_FAIL;
  std::lock_guard<std::mutex> guard(m_server.m_lock);
  m_server.m_lastStatement = statement;
  result = "1 row affected";
  return S_OK;
}

}  // namespace korweb_test
