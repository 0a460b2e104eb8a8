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
// Connections are admitted by our own policy, which knows the client's
// address: an address holds at most its share; once the connections of
// addresses that hold some reach the limit less a reserve, only addresses
// with none yet get in; and when the limit itself is reached, the
// connection that has waited longest for a request's head is closed to
// make room for theirs. So idle sockets from a few addresses never lock a
// newcomer out. Refused connections are counted, one log line a minute per
// address.
//
// The log (standard error, or the caller's sink) has a level on each line;
// libmicrohttpd's own messages pass through it, and lines that repeat are
// counted and summed up once a minute. A request's line (with logRequests)
// names the client, the method, the path, the request type, the status and
// the time taken: never a query value, a token, a credential or a body.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "korweb/dispatcher.h"
#include "korweb/korweb_log.h"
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
  bool OnAccept(const std::string& clientAddress);
  void OnLibraryMessage(const std::string& text);

 private:
  void EventLoop();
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
