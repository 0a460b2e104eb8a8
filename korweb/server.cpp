#include "korweb/server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <strings.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/kernel/clock.h"

namespace korweb {

struct KcKorwebServer::Exchange {
  KcKorwebRequest request;
  std::string path;   // the path as it came, undecoded
  std::string query;  // the query as it came, without its "?"
  bool begun = false;
  std::string requestType;
  // A reply decided before the body was read, or made by a worker.
  std::unique_ptr<KcKorwebReply> reply;
  enum class Body { None, Form, Upload } body = Body::None;
  std::string form;
  int uploadFd = -1;
  bool uploadNameDone = false;
  unsigned long long bodyBytes = 0;
  bool suspended = false;
  int status = 0;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

  ~Exchange() {
    if (uploadFd >= 0) close(uploadFd);
    if (!request.uploadFile.empty()) unlink(request.uploadFile.c_str());
  }
};

// One open connection: its socket, its client's address, the time by which
// its request's head (or form body) must have come (none while a request
// is handled), and since when it waits for a head (a new connection, or a
// kept-alive one between requests).
struct KcKorwebServer::Connection {
  MHD_Connection* connection = nullptr;
  int fd = -1;
  std::string address;
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
  bool waitingHead = true;
  std::chrono::steady_clock::time_point waitingSince = std::chrono::steady_clock::now();
  bool closing = false;  // shut down by us; no longer counted
};

// The NextPacket requests whose packets are not ready yet. One thread asks
// again for each, soon at first and then less often (from 1 to 50 ms), until
// a packet or the end comes or the wait (on the replaceable clock) runs out;
// none of them holds a worker meanwhile.
class KcKorwebServer::PacketWaits {
 public:
  PacketWaits(KcKorwebServer& server, unsigned waitMilliseconds) : m_server(server), m_wait(waitMilliseconds) {
    m_thread = std::thread([this] { Run(); });
  }
  ~PacketWaits() { Stop(); }

  void Park(void* connection, Exchange& exchange) {
    {
      std::lock_guard<std::mutex> guard(m_lock);
      if (m_stopping) {
        // Parked after the waits ended: answered at once ("ask again").
        m_server.Finish(connection, exchange, m_server.m_dispatcher.PacketWaitEnded(exchange.request));
        return;
      }
      const auto now = std::chrono::steady_clock::now();
      m_parked.push_back(Parked{connection, &exchange, m_clock->TickCount() + m_wait, now + kFirstRetry, kFirstRetry});
    }
    m_changed.notify_all();
  }

  // Answers every parked request ("202": ask again) and ends the thread.
  void Stop() {
    {
      std::lock_guard<std::mutex> guard(m_lock);
      m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) m_thread.join();
  }

 private:
  static constexpr std::chrono::milliseconds kFirstRetry{1};
  static constexpr std::chrono::milliseconds kLastRetry{50};
  struct Parked {
    void* connection;
    Exchange* exchange;
    ULONGLONG deadline;  // ticks of the clock
    std::chrono::steady_clock::time_point retry;
    std::chrono::milliseconds spacing;
  };

  void Run() {
    std::unique_lock<std::mutex> guard(m_lock);
    while (true) {
      if (m_stopping) break;
      if (m_parked.empty()) {
        m_changed.wait(guard);
        continue;
      }
      ULONGLONG deadline = korvane::kNoDeadline;
      auto retry = std::chrono::steady_clock::time_point::max();
      for (const Parked& parked : m_parked) {
        deadline = std::min(deadline, parked.deadline);
        retry = std::min(retry, parked.retry);
      }
      if (m_clock->TickCount() < deadline && std::chrono::steady_clock::now() < retry)
        m_clock->WaitUntil(guard, m_changed, deadline, retry);
      if (m_stopping) break;
      // Those due are taken out and asked again without the lock.
      const ULONGLONG ticks = m_clock->TickCount();
      const auto now = std::chrono::steady_clock::now();
      std::vector<Parked> due;
      for (auto it = m_parked.begin(); it != m_parked.end();) {
        if (it->deadline <= ticks || it->retry <= now) {
          due.push_back(*it);
          it = m_parked.erase(it);
        } else {
          ++it;
        }
      }
      guard.unlock();
      std::vector<Parked> again;
      for (Parked& parked : due) {
        if (parked.deadline <= ticks) {
          m_server.Finish(parked.connection, *parked.exchange,
                          m_server.m_dispatcher.PacketWaitEnded(parked.exchange->request));
          continue;
        }
        KcKorwebReply reply = m_server.m_dispatcher.Handle(parked.exchange->request);
        if (!reply.pending) {
          m_server.Finish(parked.connection, *parked.exchange, std::move(reply));
          continue;
        }
        parked.spacing = std::min(parked.spacing * 2, kLastRetry);
        parked.retry = std::chrono::steady_clock::now() + parked.spacing;
        again.push_back(parked);
      }
      guard.lock();
      m_parked.insert(m_parked.end(), again.begin(), again.end());
    }
    std::vector<Parked> left;
    left.swap(m_parked);
    guard.unlock();
    for (Parked& parked : left)
      m_server.Finish(parked.connection, *parked.exchange, m_server.m_dispatcher.PacketWaitEnded(parked.exchange->request));
  }

  KcKorwebServer& m_server;
  unsigned m_wait;
  std::shared_ptr<korvane::Clock> m_clock = korvane::CurrentClock();
  std::mutex m_lock;
  std::condition_variable_any m_changed;
  std::vector<Parked> m_parked;
  bool m_stopping = false;
  std::thread m_thread;
};

namespace {

MHD_Result AccessHandler(void* cls, MHD_Connection* connection, const char* /*url*/, const char* method,
                         const char* /*version*/, const char* uploadData, size_t* uploadDataSize, void** state) {
  return static_cast<MHD_Result>(
      static_cast<KcKorwebServer*>(cls)->OnRequest(connection, method, uploadData, uploadDataSize, state));
}

void CompletedHandler(void* cls, MHD_Connection* connection, void** state, MHD_RequestTerminationCode) {
  static_cast<KcKorwebServer*>(cls)->OnCompleted(connection, *state);
  *state = nullptr;
}

void* UriHandler(void* cls, const char* uri, MHD_Connection*) { return static_cast<KcKorwebServer*>(cls)->OnUri(uri); }

std::string AddressText(const sockaddr* address) {
  char text[INET6_ADDRSTRLEN] = "";
  if (!address) return std::string();
  if (address->sa_family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
  else if (address->sa_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
  return text;
}

MHD_Result AcceptHandler(void* cls, const sockaddr* address, socklen_t) {
  return static_cast<KcKorwebServer*>(cls)->OnAccept(AddressText(address)) ? MHD_YES : MHD_NO;
}

void LibraryLogHandler(void* cls, const char* format, va_list arguments) {
  char text[1024];
  vsnprintf(text, sizeof text, format, arguments);
  static_cast<KcKorwebServer*>(cls)->OnLibraryMessage(text);
}

void ConnectionHandler(void* cls, MHD_Connection* connection, void** socketState,
                       MHD_ConnectionNotificationCode code) {
  static_cast<KcKorwebServer*>(cls)->OnConnection(connection, socketState, code == MHD_CONNECTION_NOTIFY_STARTED);
}

// libmicrohttpd's own decoding of the path is left out: the request's raw
// target (OnUri) is decoded once by ParseRequestTarget.
size_t KeepEscapes(void*, MHD_Connection*, char* text) { return strlen(text); }

MHD_Result CountHeader(void* cls, MHD_ValueKind, const char* key, const char* value) {
  *static_cast<size_t*>(cls) += (key ? strlen(key) : 0) + (value ? strlen(value) : 0) + 4;
  return MHD_YES;
}

std::string ClientAddress(MHD_Connection* connection) {
  const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  return info ? AddressText(info->client_addr) : std::string();
}

// A Host header that may stand in an address as it is: a name or an IPv4
// or bracketed IPv6 address, with an optional port.
bool IsPlainHost(const char* host) {
  if (!host || !*host || strlen(host) > 255) return false;
  for (const char* c = host; *c; ++c)
    if (!isalnum(static_cast<unsigned char>(*c)) && !strchr(".-:[]", *c)) return false;
  return true;
}

// A message of libmicrohttpd for the log: one line, without the query of
// a request it may quote (a query can hold a token).
std::string LibraryLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  for (size_t question = text.find('?'); question != std::string::npos; question = text.find('?', question + 1)) {
    const size_t end = text.find_first_of("'` ", question);
    text.replace(question + 1, (end == std::string::npos ? text.size() : end) - question - 1, "...");
  }
  return text;
}

// The key under which a message of libmicrohttpd repeats: its text with the
// numbers left out.
std::string RepeatKey(const std::string& text) {
  std::string key = "libmicrohttpd ";
  for (char c : text)
    if (!isdigit(static_cast<unsigned char>(c))) key += c;
  return key;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

KcKorwebServer::Connection* ConnectionOf(MHD_Connection* connection) {
  const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
  return info ? static_cast<KcKorwebServer::Connection*>(info->socket_context) : nullptr;
}

}  // namespace

bool ParseListenAddress(const std::string& text, std::string& address, int& port) {
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  address = text.substr(0, colon);
  in_addr probe;
  if (inet_pton(AF_INET, address.c_str(), &probe) != 1) return false;
  const std::string digits = text.substr(colon + 1);
  if (digits.empty() || digits.size() > 5) return false;
  port = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    port = port * 10 + (c - '0');
  }
  return port <= 65535;
}

KcKorwebServer::KcKorwebServer(KcKorwebDispatcher& dispatcher, const KcServerLimits& limits)
    : m_dispatcher(dispatcher), m_limits(limits) {}

KcKorwebServer::~KcKorwebServer() { Stop(); }

bool KcKorwebServer::Start(const KcServerEndpoint& endpoint, std::string& reason) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(endpoint.port));
  if (inet_pton(AF_INET, endpoint.address.c_str(), &address.sin_addr) != 1) {
    reason = "not an IPv4 address: " + endpoint.address;
    return false;
  }
  m_loopback = (ntohl(address.sin_addr.s_addr) >> 24) == 127;
  m_listenAddress = endpoint.address;
  m_dispatcher.SetLog(&m_log);
  if (!m_dispatcher.Tokens().KeyProblem().empty())
    m_log.Write(KeLogLevel::Warning, "anonymous tokens will not outlive a restart: " +
                                         m_dispatcher.Tokens().KeyProblem());
  m_secure = !endpoint.certificatePem.empty();
  m_certificate = endpoint.certificatePem;
  m_key = endpoint.keyPem;
  // No internal thread: EventLoop drives the epoll set (see server.h).
  unsigned flags = MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG;
  if (m_secure) flags |= MHD_USE_TLS;
  // The memory of a connection holds its request line and headers; the
  // server itself refuses what is longer than the limits with 414 or 431.
  // (libmicrohttpd parses no query here: see OnUri.)
  const size_t memory = m_limits.maxRequestHeadBytes * 3;
  // Our own policy admits connections (OnAccept); libmicrohttpd's limit
  // leaves room for the connections it closes to make room for others.
  const size_t hardLimit = m_limits.connections + m_limits.connections / 4 + 16;
  MHD_OptionItem tls[] = {
      {MHD_OPTION_HTTPS_MEM_KEY, 0, m_key.data()},
      {MHD_OPTION_HTTPS_MEM_CERT, 0, m_certificate.data()},
      {MHD_OPTION_END, 0, nullptr},
  };
  MHD_OptionItem none[] = {{MHD_OPTION_END, 0, nullptr}};
  m_daemon = MHD_start_daemon(
      flags, 0, &AcceptHandler, this, &AccessHandler, this, MHD_OPTION_EXTERNAL_LOGGER, &LibraryLogHandler, this,
      MHD_OPTION_SOCK_ADDR, &address, MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(hardLimit),
      MHD_OPTION_CONNECTION_TIMEOUT, m_limits.idleSeconds,
      MHD_OPTION_CONNECTION_MEMORY_LIMIT, memory, MHD_OPTION_NOTIFY_COMPLETED, &CompletedHandler, this,
      MHD_OPTION_NOTIFY_CONNECTION, &ConnectionHandler, this, MHD_OPTION_URI_LOG_CALLBACK, &UriHandler, this,
      MHD_OPTION_UNESCAPE_CALLBACK, &KeepEscapes, nullptr, MHD_OPTION_SIGPIPE_HANDLED_BY_APP, 1, MHD_OPTION_ARRAY,
      m_secure ? tls : none, MHD_OPTION_END);
  const MHD_DaemonInfo* epoll = m_daemon ? MHD_get_daemon_info(m_daemon, MHD_DAEMON_INFO_EPOLL_FD) : nullptr;
  m_wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (!m_daemon || !epoll || m_wake < 0) {
    reason = "cannot listen on " + endpoint.address + ":" + std::to_string(endpoint.port) +
             (m_secure ? " (or the certificate or key is damaged)" : "");
    if (m_daemon) MHD_stop_daemon(m_daemon);
    m_daemon = nullptr;
    if (m_wake >= 0) close(m_wake);
    m_wake = -1;
    return false;
  }
  const MHD_DaemonInfo* info = MHD_get_daemon_info(m_daemon, MHD_DAEMON_INFO_BIND_PORT);
  m_port = info ? info->port : endpoint.port;
  m_pool = std::make_unique<KcWorkerPool>(m_limits.workers, m_limits.workers * 4);
  m_packetWaits = std::make_unique<PacketWaits>(*this, m_dispatcher.PacketWaitMilliseconds());
  m_quiesce = false;
  m_quiesced = false;
  m_eventsStop = false;
  m_events = std::thread([this] { EventLoop(); });
  {
    std::lock_guard<std::mutex> guard(m_sweepLock);
    m_stopping = false;
  }
  m_sweeper = std::thread([this] { SweepLoop(); });
  return true;
}

void KcKorwebServer::Stop() {
  if (!m_daemon) return;
  // The event thread stops accepting; the open connections go on.
  m_quiesce = true;
  eventfd_write(m_wake, 1);
  while (!m_quiesced) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  {
    std::lock_guard<std::mutex> guard(m_sweepLock);
    m_stopping = true;
  }
  m_sweepWake.notify_all();
  if (m_sweeper.joinable()) m_sweeper.join();
  // Ending the sessions ends the waits of running requests; the workers and
  // then the packet waits (which take what the workers parked) answer every
  // suspended connection before the daemon goes.
  m_dispatcher.EndAllSessions();
  m_pool->Stop();
  m_packetWaits->Stop();
  m_dispatcher.EndAllSessions();
  m_eventsStop = true;
  eventfd_write(m_wake, 1);
  if (m_events.joinable()) m_events.join();
  MHD_stop_daemon(m_daemon);
  m_daemon = nullptr;
  if (m_listenSocket >= 0) close(m_listenSocket);
  m_listenSocket = -1;
  close(m_wake);
  m_wake = -1;
  m_packetWaits.reset();
  m_pool.reset();
  m_connections.clear();
  m_perAddress.clear();
  m_counted = 0;
  m_log.Flush(true);
}

void KcKorwebServer::EventLoop() {
  // SIGPIPE stays blocked on this thread, so files go out with sendfile and
  // a client that went away never kills the process.
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
  const MHD_DaemonInfo* info = MHD_get_daemon_info(m_daemon, MHD_DAEMON_INFO_EPOLL_FD);
  pollfd waits[2] = {{info->epoll_fd, POLLIN, 0}, {m_wake, POLLIN, 0}};
  // Deadlines are looked at this often at least.
  constexpr int kDeadlineSliceMs = 100;
  while (!m_eventsStop) {
    if (m_quiesce && !m_quiesced) {
      const MHD_socket listening = MHD_quiesce_daemon(m_daemon);
      if (listening != MHD_INVALID_SOCKET) m_listenSocket = listening;
      m_quiesced = true;
    }
    MHD_UNSIGNED_LONG_LONG timeout = 0;
    int wait = kDeadlineSliceMs;
    if (MHD_get_timeout(m_daemon, &timeout) == MHD_YES && timeout < static_cast<MHD_UNSIGNED_LONG_LONG>(wait))
      wait = static_cast<int>(timeout);
    if (poll(waits, 2, wait) > 0 && (waits[1].revents & POLLIN)) {
      eventfd_t ignored;
      eventfd_read(m_wake, &ignored);
    }
    // libmicrohttpd takes what is ready without waiting (MHD_run never
    // blocks), however many connections are busy.
    MHD_run(m_daemon);
    EnforceDeadlines();
    const auto now = std::chrono::steady_clock::now();
    if (now >= m_nextLogFlush) {
      m_nextLogFlush = now + std::chrono::seconds(1);
      m_log.Flush();
    }
  }
}

void KcKorwebServer::EnforceDeadlines() {
  const auto now = std::chrono::steady_clock::now();
  if (now < m_nextDeadlineCheck) return;
  m_nextDeadlineCheck = now + std::chrono::milliseconds(100);
  for (Connection* connection : m_connections)
    if (connection->deadline <= now) CloseConnection(*connection);
}

void KcKorwebServer::CloseConnection(Connection& connection) {
  // The connection is libmicrohttpd's: shutting its socket down makes it
  // close the connection at its next read.
  connection.deadline = std::chrono::steady_clock::time_point::max();
  if (connection.closing) return;
  if (connection.fd >= 0) shutdown(connection.fd, SHUT_RDWR);
  Uncount(connection);
}

void KcKorwebServer::Uncount(Connection& connection) {
  if (connection.closing) return;
  connection.closing = true;
  --m_counted;
  auto count = m_perAddress.find(connection.address);
  if (count != m_perAddress.end() && --count->second == 0) m_perAddress.erase(count);
}

bool KcKorwebServer::CloseOldestIdle() {
  Connection* oldest = nullptr;
  for (Connection* connection : m_connections)
    if (connection->waitingHead && !connection->closing && connection->fd >= 0 &&
        (!oldest || connection->waitingSince < oldest->waitingSince))
      oldest = connection;
  if (!oldest) return false;
  CloseConnection(*oldest);
  return true;
}

bool KcKorwebServer::OnAccept(const std::string& clientAddress) {
  auto held = m_perAddress.find(clientAddress);
  const size_t ofAddress = held == m_perAddress.end() ? 0 : held->second;
  const size_t reserve = std::min(m_limits.connectionsReserved, m_limits.connections - 1);
  const char* refusal = nullptr;
  if (ofAddress >= m_limits.connectionsPerAddress)
    refusal = "it holds its limit of connections";
  else if (m_counted < m_limits.connections - reserve)
    return true;
  else if (ofAddress > 0)
    refusal = "the server's connections are taken but for those kept for addresses with none yet";
  else if (m_counted < m_limits.connections || CloseOldestIdle())
    return true;
  else
    refusal = "every connection of the server is busy with a request";
  m_log.WriteThrottled("refused " + clientAddress, KeLogLevel::Warning,
                       "refused connections from " + clientAddress + ": " + refusal);
  return false;
}

void KcKorwebServer::OnLibraryMessage(const std::string& message) {
  const std::string text = LibraryLine(message);
  if (text.empty()) return;
  // A failure of the server itself is an error; what one connection met
  // (a client gone, a request that did not fit) a warning.
  const bool serverWide = text.find("daemon") != std::string::npos || text.find("listen") != std::string::npos ||
                          text.find("epoll") != std::string::npos || text.find("thread") != std::string::npos;
  m_log.WriteThrottled(RepeatKey(text), serverWide ? KeLogLevel::Error : KeLogLevel::Warning,
                       "libmicrohttpd: " + text);
}

void KcKorwebServer::SweepLoop() {
  std::shared_ptr<korvane::Clock> clock = korvane::CurrentClock();
  std::unique_lock<std::mutex> guard(m_sweepLock);
  while (!m_stopping) {
    const unsigned long long deadline = clock->TickCount() + m_limits.sweepMilliseconds;
    while (!m_stopping && clock->TickCount() < deadline)
      clock->WaitUntil(guard, m_sweepWake, deadline);
    if (m_stopping) break;
    guard.unlock();
    m_dispatcher.SweepSessions();
    guard.lock();
  }
}

void* KcKorwebServer::OnUri(const char* uri) {
  auto exchange = std::make_unique<Exchange>();
  const char* question = strchr(uri, '?');
  exchange->path.assign(uri, question ? static_cast<size_t>(question - uri) : strlen(uri));
  if (question && question[1] != '\0') {
    exchange->query = question + 1;
    // libmicrohttpd would split the query into an argument list of its own
    // in the connection's memory right after this call; we read only the
    // raw target, and a 4 KB query of a thousand short parameters filled
    // that memory so that the connection closed with no answer at all. The
    // query's first byte, in libmicrohttpd's own writable line buffer, is
    // zeroed: it then parses an empty query.
    const_cast<char*>(question)[1] = '\0';
  }
  return exchange.release();
}

void KcKorwebServer::OnConnection(void* connectionHandle, void** socketState, bool started) {
  MHD_Connection* connection = static_cast<MHD_Connection*>(connectionHandle);
  if (started) {
    auto* state = new Connection;
    state->connection = connection;
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
    state->fd = info ? info->connect_fd : -1;
    state->address = ClientAddress(connection);
    state->deadline = std::chrono::steady_clock::now() + std::chrono::seconds(m_limits.headSeconds);
    if (state->fd < 0) state->deadline = std::chrono::steady_clock::time_point::max();
    m_connections.push_back(state);
    ++m_counted;
    ++m_perAddress[state->address];
    *socketState = state;
    return;
  }
  auto* state = static_cast<Connection*>(*socketState);
  if (!state) return;
  Uncount(*state);
  m_connections.erase(std::remove(m_connections.begin(), m_connections.end(), state), m_connections.end());
  delete state;
  *socketState = nullptr;
}

int KcKorwebServer::Begin(void* connectionHandle, const char* method, Exchange& exchange) {
  MHD_Connection* connection = static_cast<MHD_Connection*>(connectionHandle);
  KcKorwebRequest& request = exchange.request;
  exchange.begun = true;
  request.method = method;
  request.secure = m_secure;
  request.plainLoginAllowed = m_loopback || m_limits.allowPlainLogin;
  request.clientAddress = ClientAddress(connection);
  const char* host = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Host");
  request.origin = std::string(m_secure ? "https://" : "http://") +
                   (IsPlainHost(host) ? std::string(host) : m_listenAddress + ":" + std::to_string(m_port));
  size_t headerBytes = 0;
  MHD_get_connection_values(connection, MHD_HEADER_KIND, &CountHeader, &headerBytes);
  auto refuse = [&exchange](int status, const char* text) {
    exchange.reply = std::make_unique<KcKorwebReply>();
    exchange.reply->status = status;
    exchange.reply->body = text;
    return MHD_YES;
  };
  if (exchange.path.size() + exchange.query.size() + 1 > m_limits.maxRequestHeadBytes)
    return refuse(414, "The address is too long");
  if (headerBytes > m_limits.maxRequestHeadBytes) return refuse(431, "The headers are too long");
  if (CountParameters(exchange.query) > m_limits.maxParameters) return refuse(414, "The address has too many parameters");
  std::string reason;
  if (!ParseRequestTarget(exchange.path, exchange.query, request.target, reason)) return refuse(400, "Bad request");
  exchange.requestType = RequestTypeOf(request);
  if (const char* authorization = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Authorization"))
    request.authorization = authorization;
  const bool post = strcmp(method, "POST") == 0;
  if (!post && strcmp(method, "GET") != 0 && strcmp(method, "HEAD") != 0) return refuse(405, "Method not allowed");
  if (!post) return MHD_YES;

  unsigned long long announced = 0;
  if (const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Content-Length"))
    announced = strtoull(length, nullptr, 10);
  if (strcasecmp(exchange.requestType.c_str(), "CreateReplaceFile") == 0) {
    KcKorwebReply refusal = m_dispatcher.CheckPublisher(request);
    if (refusal.status != 0) {
      exchange.reply = std::make_unique<KcKorwebReply>(std::move(refusal));
      return MHD_YES;
    }
    if (announced > m_limits.maxUploadBytes + 4096) return refuse(413, "The upload is too large");
    std::string pattern = m_uploadFolder + "/.korweb-upload-XXXXXX";
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return refuse(500, "No room for the upload");
    fchmod(fd, 0644);
    exchange.uploadFd = fd;
    request.uploadFile = pattern;
    exchange.body = Exchange::Body::Upload;
    return MHD_YES;
  }
  if (announced > m_limits.maxFormBytes) return refuse(413, "The form is too large");
  exchange.body = Exchange::Body::Form;
  return MHD_YES;
}
bool KcKorwebServer::Receive(Exchange& exchange, const char* data, size_t size) {
  exchange.bodyBytes += size;
  // A body past its limit that announced no length (chunked) is refused as
  // an announced one is; the rest of it is read and dropped, within the
  // form's deadline.
  const auto tooLarge = [&exchange](const char* text) {
    exchange.reply = std::make_unique<KcKorwebReply>();
    exchange.reply->status = 413;
    exchange.reply->body = text;
    exchange.form.clear();
    exchange.form.shrink_to_fit();
    return true;
  };
  if (exchange.body == Exchange::Body::Form) {
    if (exchange.bodyBytes > m_limits.maxFormBytes) return tooLarge("The form is too large");
    exchange.form.append(data, size);
    return true;
  }
  if (exchange.body != Exchange::Body::Upload) return true;
  if (!exchange.uploadNameDone) {
    const char* zero = static_cast<const char*>(memchr(data, 0, size));
    const size_t nameBytes = zero ? static_cast<size_t>(zero - data) : size;
    exchange.request.uploadName.append(data, nameBytes);
    if (exchange.request.uploadName.size() > 4096) return false;
    if (!zero) return true;
    exchange.uploadNameDone = true;
    data = zero + 1;
    size -= nameBytes + 1;
  }
  if (exchange.bodyBytes > m_limits.maxUploadBytes + exchange.request.uploadName.size() + 1) {
    close(exchange.uploadFd);
    exchange.uploadFd = -1;
    return tooLarge("The upload is too large");
  }
  errno = 0;
  if (WriteAll(exchange.uploadFd, data, size)) return true;
  FailUpload(exchange, errno != 0 ? errno : EIO);
  return true;
}

void KcKorwebServer::FailUpload(Exchange& exchange, int error) {
  // The file goes, and with it the upload of its world; the rest of the
  // body is read and dropped.
  close(exchange.uploadFd);
  exchange.uploadFd = -1;
  unlink(exchange.request.uploadFile.c_str());
  exchange.request.uploadFile.clear();
  m_dispatcher.AbandonUpload(exchange.request);
  exchange.reply = std::make_unique<KcKorwebReply>();
  exchange.reply->status = 500;
  exchange.reply->body = "The file " + exchange.request.uploadName + " cannot be written: " + strerror(error);
}

int KcKorwebServer::OnRequest(void* connectionHandle, const char* method, const char* uploadData,
                              size_t* uploadDataSize, void** state) {
  MHD_Connection* connection = static_cast<MHD_Connection*>(connectionHandle);
  if (*state == nullptr) *state = OnUri("");  // never without the target's callback; a bad request then
  Exchange& exchange = *static_cast<Exchange*>(*state);
  if (!exchange.begun) {
    // The head is in: a form body has its own deadline, anything else none
    // while it is handled.
    Connection* tracked = ConnectionOf(connection);
    if (tracked) tracked->waitingHead = false;
    const int result = Begin(connection, method, exchange);
    if (tracked)
      tracked->deadline = exchange.body == Exchange::Body::Form && !exchange.reply
                              ? std::chrono::steady_clock::now() + std::chrono::seconds(m_limits.formSeconds)
                              : std::chrono::steady_clock::time_point::max();
    // A refusal decided from the head goes out before any body is read.
    if (exchange.reply) return Answer(connection, exchange, std::move(*exchange.reply));
    return result;
  }
  if (*uploadDataSize > 0) {
    const size_t size = *uploadDataSize;
    *uploadDataSize = 0;
    if (exchange.reply) return MHD_YES;  // a refusal waits for the body's end; the rest is dropped
    // A file that cannot be written closes the connection.
    return Receive(exchange, uploadData, size) ? MHD_YES : MHD_NO;
  }
  if (Connection* tracked = ConnectionOf(connection)) tracked->deadline = std::chrono::steady_clock::time_point::max();
  if (exchange.reply) return Answer(connection, exchange, std::move(*exchange.reply));

  KcKorwebRequest& request = exchange.request;
  if (exchange.body == Exchange::Body::Form && CountParameters(exchange.form) > m_limits.maxParameters) {
    KcKorwebReply tooMany;
    tooMany.status = 413;
    tooMany.body = "The form has too many parameters";
    return Answer(connection, exchange, std::move(tooMany));
  }
  if (exchange.body == Exchange::Body::Form && !exchange.form.empty() &&
      !ParseParameters(exchange.form, request.form)) {
    KcKorwebReply bad;
    bad.status = 400;
    bad.body = "Bad form";
    return Answer(connection, exchange, std::move(bad));
  }
  if (exchange.body == Exchange::Body::Upload) {
    // The file is on the disk before it may take a part's place.
    if (fsync(exchange.uploadFd) != 0 && errno != EINVAL) {
      FailUpload(exchange, errno);
      return Answer(connection, exchange, std::move(*exchange.reply));
    }
    close(exchange.uploadFd);
    exchange.uploadFd = -1;
    if (!exchange.uploadNameDone) {
      KcKorwebReply bad;
      bad.status = 400;
      bad.body = "An upload begins with its name and a zero byte";
      return Answer(connection, exchange, std::move(bad));
    }
  }
  if (!KcKorwebDispatcher::NeedsWorker(request)) return Answer(connection, exchange, m_dispatcher.Handle(request));
  RunOnWorker(connection, exchange);
  return MHD_YES;
}

void KcKorwebServer::RunOnWorker(void* connectionHandle, Exchange& exchange) {
  MHD_Connection* connection = static_cast<MHD_Connection*>(connectionHandle);
  // The world data server's calls block: the request runs on a worker while
  // its connection waits, suspended, holding no thread. A NextPacket asks
  // once; while its packet is not ready it waits in the packet waits.
  MHD_suspend_connection(connection);
  exchange.suspended = true;
  exchange.request.pollPacket = true;
  Exchange* pending = &exchange;
  const bool queued = m_pool->Submit([this, connection, pending] {
    KcKorwebReply reply = m_dispatcher.Handle(pending->request);
    if (reply.pending)
      m_packetWaits->Park(connection, *pending);
    else
      Finish(connection, *pending, std::move(reply));
  });
  if (!queued) {
    KcKorwebReply busy;
    busy.status = 503;
    busy.body = "Server busy";
    Finish(connection, exchange, std::move(busy));
  }
}

void KcKorwebServer::Finish(void* connectionHandle, Exchange& exchange, KcKorwebReply reply) {
  exchange.reply = std::make_unique<KcKorwebReply>(std::move(reply));
  MHD_resume_connection(static_cast<MHD_Connection*>(connectionHandle));
  // libmicrohttpd wakes no external event loop for a resumed connection.
  eventfd_write(m_wake, 1);
}

int KcKorwebServer::Answer(void* connectionHandle, Exchange& exchange, KcKorwebReply reply) {
  MHD_Connection* connection = static_cast<MHD_Connection*>(connectionHandle);
  exchange.reply.reset();
  MHD_Response* response = nullptr;
  if (reply.file.fd >= 0) {
    const uint64_t size = reply.file.size;
    response = MHD_create_response_from_fd64(size, reply.ReleaseFile());
  } else {
    response = MHD_create_response_from_buffer(reply.body.size(), reply.body.data(), MHD_RESPMEM_MUST_COPY);
  }
  if (!response) return MHD_NO;
  MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, reply.contentType.c_str());
  for (const auto& [name, value] : reply.headers) MHD_add_response_header(response, name.c_str(), value.c_str());
  exchange.status = reply.status;
  const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(reply.status), response);
  MHD_destroy_response(response);
  return queued;
}

void KcKorwebServer::OnCompleted(void* connectionHandle, void* state) {
  // The connection may carry a next request: its head has a deadline again,
  // after the idle time that keeps the connection open.
  if (Connection* tracked = ConnectionOf(static_cast<MHD_Connection*>(connectionHandle))) {
    const auto now = std::chrono::steady_clock::now();
    tracked->deadline = now + std::chrono::seconds(m_limits.idleSeconds) + std::chrono::seconds(m_limits.headSeconds);
    tracked->waitingHead = true;
    tracked->waitingSince = now;
  }
  std::unique_ptr<Exchange> exchange(static_cast<Exchange*>(state));
  if (!exchange || !exchange->begun || !m_limits.logRequests) return;
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - exchange->start)
                           .count();
  // Names only: the path and the known request type, never a query value.
  std::string safePath;
  for (char c : exchange->path) safePath += (c >= 0x21 && c < 0x7F) ? c : '?';
  const std::string line = exchange->request.clientAddress + " " + exchange->request.method + " " + safePath + " " +
                           CanonicalRequestType(exchange->requestType) + " " + std::to_string(exchange->status) +
                           " " + std::to_string(elapsed) + " ms";
  m_log.Write(KeLogLevel::Info, line);
}

}  // namespace korweb
