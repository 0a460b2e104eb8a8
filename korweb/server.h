// The world web server's HTTP side, over libmicrohttpd (with GnuTLS for
// https). Its epoll thread carries all input and output, so idle keep-alive
// connections hold no thread. A request that calls the world data server
// suspends its connection and runs on the bounded worker pool; files go
// out from their descriptors. Connection, memory, idle, size and session
// limits are the options'.
//
// The log (standard error) names the client, the method, the path, the
// request type, the status and the time taken: never a query value, a
// token, a credential or a body.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "korweb/dispatcher.h"
#include "korweb/worker_pool.h"

struct MHD_Daemon;

namespace korweb {

struct KcServerLimits {
  size_t maxRequestHeadBytes = 16 * 1024;  // the request line, and the headers
  size_t maxFormBytes = 64 * 1024;
  unsigned long long maxUploadBytes = 256ull * 1024 * 1024;
  size_t workers = 64;
  size_t connections = 256;
  unsigned idleSeconds = 15;
  // How often idle sessions are looked for, in milliseconds of the clock.
  unsigned long long sweepMilliseconds = 60 * 1000;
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
  void SetLog(std::function<void(const std::string&)> log) { m_log = std::move(log); }

  // The state of one connection's request; public for the callbacks.
  struct Exchange;
  // Called by libmicrohttpd.
  int OnRequest(void* connection, const char* url, const char* method, const char* uploadData,
                size_t* uploadDataSize, void** state);
  void OnCompleted(void* state);

 private:
  void SweepLoop();
  int Begin(void* connection, const char* url, const char* method, Exchange& exchange);
  bool Receive(Exchange& exchange, const char* data, size_t size);
  int Answer(void* connection, Exchange& exchange, KcKorwebReply reply);

  KcKorwebDispatcher& m_dispatcher;
  KcServerLimits m_limits;
  std::unique_ptr<KcWorkerPool> m_pool;
  MHD_Daemon* m_daemon = nullptr;
  std::string m_certificate, m_key;
  std::string m_uploadFolder;
  std::function<void(const std::string&)> m_log;
  int m_port = 0;
  bool m_secure = false;
  std::thread m_sweeper;
  std::mutex m_sweepLock;
  std::condition_variable_any m_sweepWake;
  bool m_stopping = false;
};

}  // namespace korweb
