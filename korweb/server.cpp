#include "korweb/server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/kernel/clock.h"

namespace korweb {

struct KcKorwebServer::Exchange {
  KcKorwebRequest request;
  std::string path;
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

namespace {

MHD_Result AccessHandler(void* cls, MHD_Connection* connection, const char* url, const char* method,
                         const char* /*version*/, const char* uploadData, size_t* uploadDataSize, void** state) {
  return static_cast<MHD_Result>(static_cast<KcKorwebServer*>(cls)->OnRequest(connection, url, method, uploadData,
                                                                               uploadDataSize, state));
}

void CompletedHandler(void* cls, MHD_Connection*, void** state, MHD_RequestTerminationCode) {
  static_cast<KcKorwebServer*>(cls)->OnCompleted(*state);
  *state = nullptr;
}

// The path and the query stay as they came: the dispatcher decodes them once.
size_t KeepEscapes(void*, MHD_Connection*, char* text) { return strlen(text); }

struct QueryCollector {
  std::string query;
  size_t headerBytes = 0;
};

MHD_Result CollectArgument(void* cls, MHD_ValueKind, const char* key, const char* value) {
  std::string& query = static_cast<QueryCollector*>(cls)->query;
  if (!query.empty()) query += '&';
  query += key ? key : "";
  if (value) {
    query += '=';
    query += value;
  }
  return MHD_YES;
}

MHD_Result CountHeader(void* cls, MHD_ValueKind, const char* key, const char* value) {
  static_cast<QueryCollector*>(cls)->headerBytes += (key ? strlen(key) : 0) + (value ? strlen(value) : 0) + 4;
  return MHD_YES;
}

std::string ClientAddress(MHD_Connection* connection) {
  const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  if (!info || !info->client_addr) return std::string();
  char text[INET6_ADDRSTRLEN] = "";
  const sockaddr* address = info->client_addr;
  if (address->sa_family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
  else if (address->sa_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
  return text;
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
  m_secure = !endpoint.certificatePem.empty();
  m_certificate = endpoint.certificatePem;
  m_key = endpoint.keyPem;
  m_pool = std::make_unique<KcWorkerPool>(m_limits.workers, m_limits.workers * 4);
  unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG;
  if (m_secure) flags |= MHD_USE_TLS;
  // The memory of a connection holds its request line and headers; the
  // server itself refuses what is longer than the limits with 414 or 431.
  const size_t memory = m_limits.maxRequestHeadBytes * 3;
  MHD_OptionItem tls[] = {
      {MHD_OPTION_HTTPS_MEM_KEY, 0, m_key.data()},
      {MHD_OPTION_HTTPS_MEM_CERT, 0, m_certificate.data()},
      {MHD_OPTION_END, 0, nullptr},
  };
  MHD_OptionItem none[] = {{MHD_OPTION_END, 0, nullptr}};
  m_daemon = MHD_start_daemon(
      flags, 0, nullptr, nullptr, &AccessHandler, this, MHD_OPTION_SOCK_ADDR, &address,
      MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(m_limits.connections), MHD_OPTION_CONNECTION_TIMEOUT,
      m_limits.idleSeconds, MHD_OPTION_CONNECTION_MEMORY_LIMIT, memory, MHD_OPTION_NOTIFY_COMPLETED,
      &CompletedHandler, this, MHD_OPTION_UNESCAPE_CALLBACK, &KeepEscapes, nullptr, MHD_OPTION_ARRAY,
      m_secure ? tls : none, MHD_OPTION_END);
  if (!m_daemon) {
    reason = "cannot listen on " + endpoint.address + ":" + std::to_string(endpoint.port) +
             (m_secure ? " (or the certificate or key is damaged)" : "");
    m_pool.reset();
    return false;
  }
  const MHD_DaemonInfo* info = MHD_get_daemon_info(m_daemon, MHD_DAEMON_INFO_BIND_PORT);
  m_port = info ? info->port : endpoint.port;
  {
    std::lock_guard<std::mutex> guard(m_sweepLock);
    m_stopping = false;
  }
  m_sweeper = std::thread([this] { SweepLoop(); });
  return true;
}

void KcKorwebServer::Stop() {
  if (!m_daemon) return;
  MHD_quiesce_daemon(m_daemon);
  {
    std::lock_guard<std::mutex> guard(m_sweepLock);
    m_stopping = true;
  }
  m_sweepWake.notify_all();
  if (m_sweeper.joinable()) m_sweeper.join();
  // Ending the sessions ends the waits of running requests; the workers then
  // answer every suspended connection before the daemon goes.
  m_dispatcher.EndAllSessions();
  m_pool->Stop();
  m_dispatcher.EndAllSessions();
  MHD_stop_daemon(m_daemon);
  m_daemon = nullptr;
  m_pool.reset();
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

int KcKorwebServer::Begin(void* connectionHandle, const char* url, const char* method, Exchange& exchange) {
  MHD_Connection* connection = static_cast<MHD_Connection*>(connectionHandle);
  KcKorwebRequest& request = exchange.request;
  request.method = method;
  request.secure = m_secure;
  request.clientAddress = ClientAddress(connection);
  exchange.path = url;
  QueryCollector collected;
  MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, &CollectArgument, &collected);
  MHD_get_connection_values(connection, MHD_HEADER_KIND, &CountHeader, &collected);
  auto refuse = [&exchange](int status, const char* text) {
    exchange.reply = std::make_unique<KcKorwebReply>();
    exchange.reply->status = status;
    exchange.reply->body = text;
    return MHD_YES;
  };
  if (strlen(url) + collected.query.size() + 1 > m_limits.maxRequestHeadBytes)
    return refuse(414, "The address is too long");
  if (collected.headerBytes > m_limits.maxRequestHeadBytes) return refuse(431, "The headers are too long");
  std::string reason;
  if (!ParseRequestTarget(url, collected.query, request.target, reason)) return refuse(400, "Bad request");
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
  if (exchange.body == Exchange::Body::Form) {
    if (exchange.bodyBytes > m_limits.maxFormBytes) return false;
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
  if (exchange.bodyBytes > m_limits.maxUploadBytes + exchange.request.uploadName.size() + 1) return false;
  return WriteAll(exchange.uploadFd, data, size);
}

int KcKorwebServer::OnRequest(void* connectionHandle, const char* url, const char* method, const char* uploadData,
                              size_t* uploadDataSize, void** state) {
  MHD_Connection* connection = static_cast<MHD_Connection*>(connectionHandle);
  if (*state == nullptr) {
    auto exchange = std::make_unique<Exchange>();
    const int result = Begin(connection, url, method, *exchange);
    *state = exchange.release();
    // A refusal decided from the head goes out before any body is read.
    Exchange& begun = *static_cast<Exchange*>(*state);
    if (begun.reply) return Answer(connection, begun, std::move(*begun.reply));
    return result;
  }
  Exchange& exchange = *static_cast<Exchange*>(*state);
  if (*uploadDataSize > 0) {
    const size_t size = *uploadDataSize;
    *uploadDataSize = 0;
    if (exchange.reply) return MHD_YES;  // a refusal is queued; the rest is dropped
    // A body past its limit (with no length announced) closes the connection.
    return Receive(exchange, uploadData, size) ? MHD_YES : MHD_NO;
  }
  if (exchange.reply) return Answer(connection, exchange, std::move(*exchange.reply));

  KcKorwebRequest& request = exchange.request;
  if (exchange.body == Exchange::Body::Form && !exchange.form.empty() &&
      !ParseParameters(exchange.form, request.form)) {
    KcKorwebReply bad;
    bad.status = 400;
    bad.body = "Bad form";
    return Answer(connection, exchange, std::move(bad));
  }
  if (exchange.body == Exchange::Body::Upload) {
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

  // The world data server's calls block: the request runs on a worker while
  // its connection waits, suspended, holding no thread.
  MHD_suspend_connection(connection);
  exchange.suspended = true;
  Exchange* pending = &exchange;
  const bool queued = m_pool->Submit([this, connection, pending] {
    KcKorwebReply reply = m_dispatcher.Handle(pending->request);
    pending->reply = std::make_unique<KcKorwebReply>(std::move(reply));
    MHD_resume_connection(connection);
  });
  if (!queued) {
    pending->reply = std::make_unique<KcKorwebReply>();
    pending->reply->status = 503;
    pending->reply->body = "Server busy";
    MHD_resume_connection(connection);
  }
  return MHD_YES;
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

void KcKorwebServer::OnCompleted(void* state) {
  std::unique_ptr<Exchange> exchange(static_cast<Exchange*>(state));
  if (!exchange) return;
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - exchange->start)
                           .count();
  // Names only: the path and the known request type, never a query value.
  std::string safePath;
  for (char c : exchange->path) safePath += (c >= 0x21 && c < 0x7F) ? c : '?';
  const std::string line = exchange->request.clientAddress + " " + exchange->request.method + " " + safePath + " " +
                           CanonicalRequestType(exchange->requestType) + " " + std::to_string(exchange->status) +
                           " " + std::to_string(elapsed) + " ms";
  if (m_log)
    m_log(line);
  else
    fprintf(stderr, "korweb: %s\n", line.c_str());
}

}  // namespace korweb
