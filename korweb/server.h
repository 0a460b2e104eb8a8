// The world web server's HTTP side, over libmicrohttpd (with GnuTLS for
// https). One event thread of our own drives libmicrohttpd's epoll set and
// carries all input and output, so idle keep-alive connections hold no
// thread. (libmicrohttpd's own epoll thread takes events in batches of 128
// and, when a batch comes back full, waits again with the full time-out
// before it handles them: with exactly 128 busy connections every request
// waited for it. Our thread waits on the set itself and has libmicrohttpd
// handle whatever is ready without waiting.) A request that calls the world
// data server suspends its connection and runs on the bounded worker pool;
// a NextPacket whose packet is not ready yet waits, holding no worker, in
// the packet waits and is asked again until its packet comes or its wait
// ends. Files go out from their descriptors. A request's head must arrive
// within its deadline and a form body within its own, however slowly the
// bytes trickle in; connections per client address, connections, memory,
// idle time, sizes and sessions are limited by the options.
//
// The event thread accepts the connections itself and hands those it
// admits to libmicrohttpd. They are admitted by our own policy, which knows
// the client's address: an address holds at most its share; once the
// connections of addresses that hold some reach the limit less a reserve,
// only addresses with none yet get in; and when the limit itself is
// reached, the connection that has waited longest for a request's head is
// closed to make room for theirs. So idle sockets from a few addresses
// never lock a newcomer out. A refused connection costs little: it is held
// for a second, unread, and then gets a fixed "503" with Retry-After and is
// closed, without libmicrohttpd; a client that reconnects at once after
// each refusal would otherwise keep the machine busy with connections and
// the thread from those it admitted. Past the number held the refusals are
// answered at once, and once a burst of those passes its budget the
// listening socket rests for the rest of a tenth of a second. Refused
// connections are counted, one log line a minute per address.
//
// Behind a load balancer (trusted proxies, trusted_proxies.h) the client's
// address comes from the proxy: from its PROXY protocol header
// (proxy_header.h) before the connection is admitted, or from each
// request's X-Forwarded-For, in which case the connection counts against
// the client of the request it carries (a proxy may carry several clients'
// requests on one connection, one after another), and a client over its
// share is answered 503 and the connection closed. X-Forwarded-Proto
// "https" from a trusted proxy counts as https (TLS ended at the balancer).
// With a server id each answer names the server ("Korvane-Server" and a
// "KorvaneServer" cookie), for the balancer's stickiness.
//
// The log (standard error, or the caller's sink) has a level on each line;
// libmicrohttpd's own messages pass through it, and lines that repeat are
// counted and summed up once a minute. A request's line (with logRequests)
// names the client, the method, the path, the request type, the status and
// the time taken: never a query value, a token, a credential or a body.
#pragma once

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "korweb/dispatcher.h"
#include "korweb/korweb_log.h"
#include "korweb/trusted_proxies.h"
#include "korweb/worker_pool.h"

struct MHD_Daemon;

namespace korweb {

struct KcServerLimits {
  size_t maxRequestHeadBytes = 16 * 1024;  // the request line, and the headers
  size_t maxFormBytes = 64 * 1024;
  unsigned long long maxUploadBytes = 256ull * 1024 * 1024;
  size_t workers = 64;
  // Parameters of a query or a form (414 or 413 past it).
  size_t maxParameters = 256;
  size_t connections = 256;
  size_t connectionsPerAddress = 32;
  // The share of the connections kept for addresses that hold none yet.
  size_t connectionsReserved = 32;
  unsigned idleSeconds = 15;
  // A request's line and headers must have come this long after the
  // connection opened (or after its previous request was answered, plus
  // the idle time); a form body this long after its head.
  unsigned headSeconds = 10;
  unsigned formSeconds = 60;
  // How often idle sessions and queries are looked for, in milliseconds of
  // the clock.
  unsigned long long sweepMilliseconds = 1000;
  // Password log-ins over plain http to a listener that is not a loopback
  // address (refused unless this is set).
  bool allowPlainLogin = false;
  // One log line per request (start and stop lines are the program's).
  bool logRequests = true;
  // A refused connection is held this long before its 503 (so that a
  // client that reconnects at once after each refusal waits meanwhile),
  // at most this many at once (the rest are answered at once); and the
  // refusals answered at once in a tenth of a second before the listening
  // socket rests for the rest of it.
  unsigned refusalHoldMilliseconds = 1000;
  size_t refusalsHeld = 1024;
  size_t refusalsPerTenth = 1000;
};

// What the server takes from the load balancers in front of it.
struct KcProxySettings {
  KcTrustedProxies trusted;
  // Connections from trusted proxies begin with a PROXY protocol v2 header
  // (else their requests' X-Forwarded-For name the clients).
  bool proxyProtocol = false;
  // The name each answer gives the server ("" for none).
  std::string serverId;
};

struct KcServerEndpoint {
  std::string address = "127.0.0.1";
  int port = 0;  // 0: any free port
  std::string certificatePem;  // both empty: plain http
  std::string keyPem;
};

// "ADDR:PORT" (IPv4) into its parts; false when damaged.
bool ParseListenAddress(const std::string& text, std::string& address, int& port);

class KcKorwebServer {
 public:
  KcKorwebServer(KcKorwebDispatcher& dispatcher, const KcServerLimits& limits = KcServerLimits());
  ~KcKorwebServer();
  KcKorwebServer(const KcKorwebServer&) = delete;
  KcKorwebServer& operator=(const KcKorwebServer&) = delete;

  // Starts listening; false with a reason.
  bool Start(const KcServerEndpoint& endpoint, std::string& reason);
  // Stops taking connections, answers the running requests, ends every
  // session and closes the connections.
  void Stop();
  int Port() const { return m_port; }
  bool Secure() const { return m_secure; }
  // Where uploads are written before they move into place (the worlds folder).
  void SetUploadFolder(const std::string& folder) { m_uploadFolder = folder; }
  // Where the log's lines go (standard error by default); set before Start.
  void SetLog(std::function<void(const std::string&)> log) { m_log.SetSink(std::move(log)); }
  // The load balancers in front of the server; set before Start.
  void SetProxySettings(KcProxySettings settings) { m_proxies = std::move(settings); }
  KcKorwebLog& Log() { return m_log; }

  // The state of one connection's request and of one connection; public
  // for the callbacks.
  struct Exchange;
  struct Connection;
  class PacketWaits;
  // Called by libmicrohttpd on the event thread.
  void* OnUri(const char* uri);
  int OnRequest(void* connection, const char* method, const char* uploadData, size_t* uploadDataSize,
                void** state);
  void OnCompleted(void* connection, void* state);
  void OnConnection(void* connection, void** socketState, bool started);
  void OnLibraryMessage(const std::string& text);

 private:
  struct Admission;
  struct PendingProxy;
  void EventLoop();
  // Takes the connections waiting on the listening socket (a batch at most)
  // and reads the PROXY headers that came.
  void AcceptConnections();
  void ReadProxyHeader(PendingProxy* pending);
  void DropPending(PendingProxy* pending);
  // Admits the connection to libmicrohttpd under the policy, or refuses it.
  void Admit(int fd, const sockaddr* address, socklen_t length, const Admission& admission);
  // Why the address may not have another connection now; null when it may.
  const char* Refusal(const std::string& clientAddress);
  // A refusal, counted and logged once a minute per address: the socket
  // held for its time, or answered at once when too many are held.
  void Refuse(int fd, const std::string& clientAddress, const char* reason);
  // The fixed 503 on the socket, which is then closed.
  void AnswerRefusal(int fd);
  // Answers the held refusals whose time came (all of them with `all`).
  void AnswerHeldRefusals(bool all);
  // The connection now counts against the client of its proxy's request;
  // false when that client holds more than its share.
  bool Attribute(Connection& connection, const std::string& client);
  void EnforceDeadlines();
  // Shuts a connection's socket down (libmicrohttpd closes it at its next
  // read); it no longer counts against the limits.
  void CloseConnection(Connection& connection);
  // The connection no longer counts against the limits.
  void Uncount(Connection& connection);
  // The connection that has waited longest for a request's head, closed to
  // make room; false when none waits.
  bool CloseOldestIdle();
  void SweepLoop();
  int Begin(void* connection, const char* method, Exchange& exchange);
  bool Receive(Exchange& exchange, const char* data, size_t size);
  // An upload whose file cannot be written (the errno): the file and its
  // world's upload go, and the reply names the file and the reason.
  void FailUpload(Exchange& exchange, int error);
  int Answer(void* connection, Exchange& exchange, KcKorwebReply reply);
  // Runs the request on a worker; the connection is suspended meanwhile.
  void RunOnWorker(void* connection, Exchange& exchange);
  // The worker's answer (or a parked NextPacket's), and the connection goes on.
  void Finish(void* connection, Exchange& exchange, KcKorwebReply reply);

  KcKorwebDispatcher& m_dispatcher;
  KcServerLimits m_limits;
  std::unique_ptr<KcWorkerPool> m_pool;
  std::unique_ptr<PacketWaits> m_packetWaits;
  MHD_Daemon* m_daemon = nullptr;
  int m_listenSocket = -1;
  KcProxySettings m_proxies;
  // The listening socket and the sockets whose PROXY header is awaited
  // (event thread only); the admission under way in MHD_add_connection.
  int m_acceptEpoll = -1;
  std::vector<PendingProxy*> m_pending;
  const Admission* m_admitting = nullptr;
  std::chrono::steady_clock::time_point m_refusalTenth, m_acceptRestsUntil;
  size_t m_refusalsThisTenth = 0;
  // Refused sockets held until their time (in the order they came), and
  // how many may be held, from the descriptors the process may open.
  std::deque<std::pair<int, std::chrono::steady_clock::time_point>> m_heldRefusals;
  size_t m_refusalsHeldCap = 0;
  bool m_loopback = false;
  // The event thread and what it is told: quiesce (stop accepting), stop.
  std::thread m_events;
  int m_wake = -1;  // an eventfd
  std::atomic<bool> m_quiesce{false}, m_eventsStop{false};
  std::atomic<bool> m_quiesced{false};
  // The open connections, with their deadlines, and how many of them count
  // against the limits, in all and by address (event thread only).
  std::vector<Connection*> m_connections;
  size_t m_counted = 0;
  std::map<std::string, size_t> m_perAddress;
  std::chrono::steady_clock::time_point m_nextLogFlush;
  std::chrono::steady_clock::time_point m_nextDeadlineCheck;
  std::string m_certificate, m_key;
  std::string m_uploadFolder;
  KcKorwebLog m_log;
  std::string m_listenAddress;
  int m_port = 0;
  bool m_secure = false;
  std::thread m_sweeper;
  std::mutex m_sweepLock;
  std::condition_variable_any m_sweepWake;
  bool m_stopping = false;
};

}  // namespace korweb
