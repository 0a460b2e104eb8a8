#include "korweb/server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <strings.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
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

#include "korweb/proxy_header.h"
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
  // The connection closes after this answer (a client over its share).
  bool closeAfter = false;
  std::string serverCookie;  // the request's KorvaneServer cookie
  std::string proxy;  // the trusted proxy that forwarded the request, if any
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
  // The trusted proxy the connection came from ("" for none), and whether
  // each request names its client (X-Forwarded-For); until the first does,
  // the connection counts against no address.
  std::string proxy;
  bool perRequest = false;
};

// How the connection being handed to libmicrohttpd came: the client's
// address, and the proxy that named it.
struct KcKorwebServer::Admission {
  std::string address;
  std::string proxy;
  bool perRequest = false;
};

// A connection from a trusted proxy whose PROXY header has not come yet.
struct KcKorwebServer::PendingProxy {
  int fd = -1;
  sockaddr_storage peer{};
  socklen_t peerLength = 0;
  std::string address;
  std::chrono::steady_clock::time_point deadline;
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
  return info ? CanonicalAddress(AddressText(info->client_addr)) : std::string();
}

// The values of every header of the name, joined in order with commas.
struct JoinedValues {
  const char* name;
  std::string joined;
};
MHD_Result JoinHeader(void* cls, MHD_ValueKind, const char* key, const char* value) {
  auto* values = static_cast<JoinedValues*>(cls);
  if (key && value && strcasecmp(key, values->name) == 0) {
    if (!values->joined.empty()) values->joined += ',';
    values->joined += value;
  }
  return MHD_YES;
}
std::string HeaderValues(MHD_Connection* connection, const char* name) {
  JoinedValues values{name, std::string()};
  MHD_get_connection_values(connection, MHD_HEADER_KIND, &JoinHeader, &values);
  return values.joined;
}

// The answer to a refused connection: short, complete, and closing.
const std::string& RefusalReply() {
  static const std::string body = "Server busy: too many connections, ask again later\r\n";
  static const std::string reply =
      "HTTP/1.1 503 Service Unavailable\r\nRetry-After: 1\r\nContent-Type: text/plain; charset=utf-8\r\n"
      "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  return reply;
}

// The listening socket, non-blocking; -1 with errno when it cannot be made.
int ListenOn(const sockaddr_in& address) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int yes = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(fd, 1024) != 0) {
    const int error = errno;
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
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
  // No internal thread and no listening socket of libmicrohttpd's:
  // EventLoop accepts and drives the epoll set (see server.h).
  m_listenSocket = ListenOn(address);
  if (m_listenSocket < 0) {
    reason = "cannot listen on " + endpoint.address + ":" + std::to_string(endpoint.port) + ": " + strerror(errno);
    return false;
  }
  unsigned flags = MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG | MHD_USE_NO_LISTEN_SOCKET;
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
      flags, 0, nullptr, nullptr, &AccessHandler, this, MHD_OPTION_EXTERNAL_LOGGER, &LibraryLogHandler, this,
      MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(hardLimit),
      MHD_OPTION_CONNECTION_TIMEOUT, m_limits.idleSeconds,
      MHD_OPTION_CONNECTION_MEMORY_LIMIT, memory, MHD_OPTION_NOTIFY_COMPLETED, &CompletedHandler, this,
      MHD_OPTION_NOTIFY_CONNECTION, &ConnectionHandler, this, MHD_OPTION_URI_LOG_CALLBACK, &UriHandler, this,
      MHD_OPTION_UNESCAPE_CALLBACK, &KeepEscapes, nullptr, MHD_OPTION_SIGPIPE_HANDLED_BY_APP, 1, MHD_OPTION_ARRAY,
      m_secure ? tls : none, MHD_OPTION_END);
  const MHD_DaemonInfo* epoll = m_daemon ? MHD_get_daemon_info(m_daemon, MHD_DAEMON_INFO_EPOLL_FD) : nullptr;
  m_wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  m_acceptEpoll = epoll_create1(EPOLL_CLOEXEC);
  epoll_event listening{};
  listening.events = EPOLLIN;
  listening.data.ptr = nullptr;
  if (!m_daemon || !epoll || m_wake < 0 || m_acceptEpoll < 0 ||
      epoll_ctl(m_acceptEpoll, EPOLL_CTL_ADD, m_listenSocket, &listening) != 0) {
    reason = "cannot serve on " + endpoint.address + ":" + std::to_string(endpoint.port) +
             (m_secure ? " (the certificate or key may be damaged)" : "");
    if (m_daemon) MHD_stop_daemon(m_daemon);
    m_daemon = nullptr;
    for (int* fd : {&m_wake, &m_acceptEpoll, &m_listenSocket}) {
      if (*fd >= 0) close(*fd);
      *fd = -1;
    }
    return false;
  }
  sockaddr_in bound{};
  socklen_t boundLength = sizeof bound;
  m_port = getsockname(m_listenSocket, reinterpret_cast<sockaddr*>(&bound), &boundLength) == 0
               ? ntohs(bound.sin_port)
               : endpoint.port;
  m_acceptRestsUntil = std::chrono::steady_clock::time_point();
  m_refusalsThisTenth = 0;
  // Held refusals may take what descriptors the connections leave.
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  const size_t spare = files.rlim_cur > hardLimit + 64 ? files.rlim_cur - hardLimit - 64 : 0;
  m_refusalsHeldCap = std::min(m_limits.refusalsHeld, spare);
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
  for (int* fd : {&m_wake, &m_acceptEpoll, &m_listenSocket}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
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
  pollfd waits[3] = {{info->epoll_fd, POLLIN, 0}, {m_wake, POLLIN, 0}, {m_acceptEpoll, POLLIN, 0}};
  // Deadlines are looked at this often at least.
  constexpr int kDeadlineSliceMs = 100;
  while (!m_eventsStop) {
    if (m_quiesce && !m_quiesced) {
      // No more connections: the listening socket and the connections
      // whose PROXY header was awaited go.
      epoll_ctl(m_acceptEpoll, EPOLL_CTL_DEL, m_listenSocket, nullptr);
      close(m_listenSocket);
      m_listenSocket = -1;
      while (!m_pending.empty()) DropPending(m_pending.back());
      AnswerHeldRefusals(true);
      m_quiesced = true;
    }
    MHD_UNSIGNED_LONG_LONG timeout = 0;
    int wait = kDeadlineSliceMs;
    if (MHD_get_timeout(m_daemon, &timeout) == MHD_YES && timeout < static_cast<MHD_UNSIGNED_LONG_LONG>(wait))
      wait = static_cast<int>(timeout);
    // While the listening socket rests, its readiness is not asked for.
    const auto now = std::chrono::steady_clock::now();
    const bool resting = now < m_acceptRestsUntil;
    waits[2].fd = resting || m_quiesced ? -1 : m_acceptEpoll;
    if (resting)
      wait = std::min(wait, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 m_acceptRestsUntil - now).count()) + 1);
    if (poll(waits, 3, wait) > 0) {
      if (waits[1].revents & POLLIN) {
        eventfd_t ignored;
        eventfd_read(m_wake, &ignored);
      }
      if (waits[2].revents & POLLIN) AcceptConnections();
    }
    // libmicrohttpd takes what is ready without waiting (MHD_run never
    // blocks), however many connections are busy.
    MHD_run(m_daemon);
    EnforceDeadlines();
    const auto after = std::chrono::steady_clock::now();
    if (after >= m_nextLogFlush) {
      m_nextLogFlush = after + std::chrono::seconds(1);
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
  for (size_t i = m_pending.size(); i-- > 0;)
    if (m_pending[i]->deadline <= now) DropPending(m_pending[i]);
  AnswerHeldRefusals(false);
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

const char* KcKorwebServer::Refusal(const std::string& clientAddress) {
  auto held = m_perAddress.find(clientAddress);
  const size_t ofAddress = held == m_perAddress.end() ? 0 : held->second;
  const size_t reserve = std::min(m_limits.connectionsReserved, m_limits.connections - 1);
  if (ofAddress >= m_limits.connectionsPerAddress) return "it holds its limit of connections";
  if (m_counted < m_limits.connections - reserve) return nullptr;
  if (ofAddress > 0) return "the server's connections are taken but for those kept for addresses with none yet";
  if (m_counted < m_limits.connections || CloseOldestIdle()) return nullptr;
  return "every connection of the server is busy with a request";
}

void KcKorwebServer::AnswerRefusal(int fd) {
  // The request that may have come with the connection is read first, so
  // that closing sends the answer and no reset.
  char drain[4096];
  while (recv(fd, drain, sizeof drain, MSG_DONTWAIT) > 0) {
  }
  const std::string& reply = RefusalReply();
  (void)!send(fd, reply.data(), reply.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  close(fd);
}

void KcKorwebServer::AnswerHeldRefusals(bool all) {
  const auto now = std::chrono::steady_clock::now();
  while (!m_heldRefusals.empty() && (all || m_heldRefusals.front().second <= now)) {
    AnswerRefusal(m_heldRefusals.front().first);
    m_heldRefusals.pop_front();
  }
}

void KcKorwebServer::Refuse(int fd, const std::string& clientAddress, const char* reason) {
  m_log.WriteThrottled("refused " + clientAddress, KeLogLevel::Warning,
                       "refused connections from " + clientAddress + ": " + reason);
  const auto now = std::chrono::steady_clock::now();
  if (m_limits.refusalHoldMilliseconds > 0 && m_heldRefusals.size() < m_refusalsHeldCap) {
    m_heldRefusals.emplace_back(fd, now + std::chrono::milliseconds(m_limits.refusalHoldMilliseconds));
    return;
  }
  AnswerRefusal(fd);
  // A burst of refusals past its budget rests the listening socket for
  // the rest of the tenth of a second.
  if (now - m_refusalTenth >= std::chrono::milliseconds(100)) {
    m_refusalTenth = now;
    m_refusalsThisTenth = 0;
  }
  if (++m_refusalsThisTenth >= m_limits.refusalsPerTenth) m_acceptRestsUntil = m_refusalTenth + std::chrono::milliseconds(100);
}

void KcKorwebServer::Admit(int fd, const sockaddr* address, socklen_t length, const Admission& admission) {
  // A connection whose proxy names its client per request counts against
  // no address until then: only the server's own limit holds it back.
  const char* refusal = nullptr;
  if (admission.perRequest) {
    if (m_counted >= m_limits.connections && !CloseOldestIdle())
      refusal = "every connection of the server is busy with a request";
  } else {
    refusal = Refusal(admission.address);
  }
  if (refusal) {
    Refuse(fd, admission.address, refusal);
    return;
  }
  // libmicrohttpd tells OnConnection about it before this returns; on
  // failure it has closed the socket.
  m_admitting = &admission;
  MHD_add_connection(m_daemon, fd, address, length);
  m_admitting = nullptr;
}

void KcKorwebServer::AcceptConnections() {
  epoll_event events[64];
  const int ready = epoll_wait(m_acceptEpoll, events, 64, 0);
  bool listening = false;
  for (int i = 0; i < ready; ++i) {
    if (events[i].data.ptr == nullptr)
      listening = true;
    else
      ReadProxyHeader(static_cast<PendingProxy*>(events[i].data.ptr));
  }
  // A batch at most, so that the admitted connections are served between
  // batches however many wait.
  for (int taken = 0; listening && taken < 64 && m_listenSocket >= 0 &&
                      std::chrono::steady_clock::now() >= m_acceptRestsUntil;
       ++taken) {
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    const int fd = accept4(m_listenSocket, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if ((errno == EMFILE || errno == ENFILE) && !m_heldRefusals.empty()) {
        // Out of descriptors: the held refusals give theirs back first.
        AnswerHeldRefusals(true);
        continue;
      }
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        // Out of descriptors: the waiting connections stay in the
        // kernel's queue for a while rather than spin this thread.
        m_acceptRestsUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        m_log.WriteThrottled("accept", KeLogLevel::Error,
                             std::string("cannot accept connections: ") + strerror(errno));
      }
      if (errno == EINTR || errno == ECONNABORTED) continue;
      break;
    }
    Admission admission;
    admission.address = CanonicalAddress(AddressText(reinterpret_cast<const sockaddr*>(&peer)));
    if (m_proxies.trusted.Trusts(admission.address)) {
      if (m_proxies.proxyProtocol) {
        auto* pending = new PendingProxy;
        pending->fd = fd;
        pending->peer = peer;
        pending->peerLength = length;
        pending->address = admission.address;
        pending->deadline = std::chrono::steady_clock::now() + std::chrono::seconds(m_limits.headSeconds);
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.ptr = pending;
        if (epoll_ctl(m_acceptEpoll, EPOLL_CTL_ADD, fd, &event) != 0) {
          close(fd);
          delete pending;
          continue;
        }
        m_pending.push_back(pending);
        continue;
      }
      admission.proxy = admission.address;
      admission.perRequest = true;
    }
    Admit(fd, reinterpret_cast<const sockaddr*>(&peer), length, admission);
  }
}

void KcKorwebServer::ReadProxyHeader(PendingProxy* pending) {
  // The header is looked at where it lies, and taken off the socket only
  // once it is whole: the bytes after it are the request's.
  unsigned char bytes[kMaxProxyHeaderBytes];
  const ssize_t got = recv(pending->fd, bytes, sizeof bytes, MSG_PEEK | MSG_DONTWAIT);
  if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  KcProxyHeader header;
  const KeProxyParse parsed =
      got > 0 ? ParseProxyHeader(bytes, static_cast<size_t>(got), header) : KeProxyParse::Damaged;
  if (parsed == KeProxyParse::NeedMore) return;
  if (parsed == KeProxyParse::Damaged) {
    if (got > 0)
      m_log.WriteThrottled("proxy header " + pending->address, KeLogLevel::Warning,
                           "closed connections from the proxy " + pending->address +
                               ": no PROXY protocol v2 header");
    DropPending(pending);
    return;
  }
  if (recv(pending->fd, bytes, header.length, MSG_DONTWAIT) != static_cast<ssize_t>(header.length)) {
    DropPending(pending);
    return;
  }
  epoll_ctl(m_acceptEpoll, EPOLL_CTL_DEL, pending->fd, nullptr);
  m_pending.erase(std::remove(m_pending.begin(), m_pending.end(), pending), m_pending.end());
  std::unique_ptr<PendingProxy> owned(pending);
  Admission admission;
  admission.proxy = pending->address;
  if (header.hasSource) {
    admission.address = CanonicalAddress(AddressText(reinterpret_cast<const sockaddr*>(&header.source)));
    Admit(pending->fd, reinterpret_cast<const sockaddr*>(&header.source), header.sourceLength, admission);
  } else {
    // The balancer's own connection (its health check) is its own client.
    admission.address = pending->address;
    Admit(pending->fd, reinterpret_cast<const sockaddr*>(&pending->peer), pending->peerLength, admission);
  }
}

void KcKorwebServer::DropPending(PendingProxy* pending) {
  epoll_ctl(m_acceptEpoll, EPOLL_CTL_DEL, pending->fd, nullptr);
  close(pending->fd);
  m_pending.erase(std::remove(m_pending.begin(), m_pending.end(), pending), m_pending.end());
  delete pending;
}

bool KcKorwebServer::Attribute(Connection& connection, const std::string& client) {
  if (connection.closing || connection.address == client) return true;
  if (!connection.address.empty()) {
    auto count = m_perAddress.find(connection.address);
    if (count != m_perAddress.end() && --count->second == 0) m_perAddress.erase(count);
  }
  connection.address = client;
  return ++m_perAddress[client] <= m_limits.connectionsPerAddress;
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
    if (m_admitting) {
      state->proxy = m_admitting->proxy;
      state->perRequest = m_admitting->perRequest;
      if (state->perRequest) state->address.clear();
    }
    state->deadline = std::chrono::steady_clock::now() + std::chrono::seconds(m_limits.headSeconds);
    if (state->fd < 0) state->deadline = std::chrono::steady_clock::time_point::max();
    m_connections.push_back(state);
    ++m_counted;
    if (!state->address.empty()) ++m_perAddress[state->address];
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
  auto refuse = [&exchange](int status, const char* text) {
    exchange.reply = std::make_unique<KcKorwebReply>();
    exchange.reply->status = status;
    exchange.reply->body = text;
    return MHD_YES;
  };
  bool overShare = false;
  if (Connection* tracked = ConnectionOf(connection); tracked && !tracked->proxy.empty()) {
    exchange.proxy = tracked->proxy;
    if (tracked->perRequest) {
      request.clientAddress = m_proxies.trusted.ClientOf(tracked->proxy, HeaderValues(connection, "X-Forwarded-For"));
      overShare = !Attribute(*tracked, request.clientAddress);
    }
    // TLS that ended at the balancer.
    if (strcasecmp(HeaderValues(connection, "X-Forwarded-Proto").c_str(), "https") == 0) request.secure = true;
  }
  const char* host = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Host");
  request.origin = std::string(request.secure ? "https://" : "http://") +
                   (IsPlainHost(host) ? std::string(host) : m_listenAddress + ":" + std::to_string(m_port));
  if (const char* cookie = MHD_lookup_connection_value(connection, MHD_COOKIE_KIND, "KorvaneServer"))
    exchange.serverCookie = cookie;
  if (overShare) {
    // A client over its share behind a proxy: its connection goes after
    // this answer; the proxy opens another for the next client.
    exchange.closeAfter = true;
    m_log.WriteThrottled("refused " + request.clientAddress, KeLogLevel::Warning,
                         "refused connections from " + request.clientAddress + " (via " + exchange.proxy +
                             "): it holds its limit of connections");
    return refuse(503, "Server busy: too many connections, ask again later");
  }
  size_t headerBytes = 0;
  MHD_get_connection_values(connection, MHD_HEADER_KIND, &CountHeader, &headerBytes);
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
  // A busy server says when to ask again.
  if (reply.status == 503 && reply.Header("Retry-After").empty()) MHD_add_response_header(response, "Retry-After", "1");
  if (exchange.closeAfter) MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
  // The server's name, for a balancer that keeps a client on one server.
  if (!m_proxies.serverId.empty()) {
    MHD_add_response_header(response, "Korvane-Server", m_proxies.serverId.c_str());
    if (exchange.serverCookie != m_proxies.serverId) {
      const std::string cookie = "KorvaneServer=" + m_proxies.serverId + "; Path=/; HttpOnly; SameSite=Lax" +
                                 (exchange.request.secure ? "; Secure" : "");
      MHD_add_response_header(response, MHD_HTTP_HEADER_SET_COOKIE, cookie.c_str());
    }
  }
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
  const std::string client =
      exchange->proxy.empty() ? exchange->request.clientAddress
                              : exchange->request.clientAddress + " (via " + exchange->proxy + ")";
  const std::string line = client + " " + exchange->request.method + " " + safePath + " " +
                           CanonicalRequestType(exchange->requestType) + " " + std::to_string(exchange->status) +
                           " " + std::to_string(elapsed) + " ms";
  m_log.Write(KeLogLevel::Info, line);
}

}  // namespace korweb
