/*
 * Runs a libmicrohttpd daemon on the loopback interface that answers requests from a queue of
 * prepared replies and logs what came in. Each request gets an Exchange, created by OnUri, filled
 * by OnRequest, read by OnContent while the body goes out, and deleted by OnCompleted. Queue, log
 * and stop flag sit in Impl, shared by the connection threads and the test's thread under one
 * mutex. The log and the unused replies outlast a restart.
 */
#include "platform/inet/tests/support/scripted_http_server.h"

#include <arpa/inet.h>
#include <gnutls/crypto.h>
#include <gnutls/gnutls.h>
#include <gnutls/x509.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <strings.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <stdexcept>

namespace korvane::testing {

namespace {

// The exporter gets the capacity in size and overwrites it with the length written, to which the
// text is then cut. A PEM text that does not fit the 16384 bytes makes this throw.
std::string Export(int (*exporter)(void*, gnutls_x509_crt_fmt_t, void*, size_t*), void* object) {
  std::string text(16384, '\0');
  size_t size = text.size();
  if (exporter(object, GNUTLS_X509_FMT_PEM, text.data(), &size) != 0)
    throw std::runtime_error("cannot export the test certificate");
  text.resize(size);
  return text;
}

}  // namespace

// A self-signed certificate for "localhost", valid from an hour ago for a day.
void MakeCertificate(std::string* keyPem, std::string* certificatePem, std::string* fingerprint) {
  gnutls_x509_privkey_t key;
  gnutls_x509_crt_t certificate;
  gnutls_x509_privkey_init(&key);
  gnutls_x509_crt_init(&certificate);
  if (gnutls_x509_privkey_generate(key, GNUTLS_PK_ECDSA,
                                   GNUTLS_CURVE_TO_BITS(GNUTLS_ECC_CURVE_SECP256R1), 0) != 0)
    throw std::runtime_error("cannot make the test key");
  const time_t now = time(nullptr);
  unsigned char serial[8];
  gnutls_rnd(GNUTLS_RND_NONCE, serial, sizeof serial);
  // Clears the top bit, because a DER integer is signed and a serial number must be positive: 0x9C
  // becomes 0x1C.
  serial[0] &= 0x7F;
  gnutls_x509_crt_set_version(certificate, 3);
  gnutls_x509_crt_set_serial(certificate, serial, sizeof serial);
  gnutls_x509_crt_set_activation_time(certificate, now - 3600);
  gnutls_x509_crt_set_expiration_time(certificate, now + 86400);
  gnutls_x509_crt_set_dn_by_oid(certificate, GNUTLS_OID_X520_COMMON_NAME, 0, "localhost", 9);
  gnutls_x509_crt_set_subject_alt_name(certificate, GNUTLS_SAN_DNSNAME, "localhost", 9,
                                       GNUTLS_FSAN_SET);
  gnutls_x509_crt_set_key(certificate, key);
  // The certificate is passed as its own issuer, which makes it self-signed. The signature covers
  // the fields set above, so they have to be in place first.
  if (gnutls_x509_crt_sign2(certificate, certificate, key, GNUTLS_DIG_SHA256, 0) != 0)
    throw std::runtime_error("cannot sign the test certificate");
  *keyPem = Export(reinterpret_cast<int (*)(void*, gnutls_x509_crt_fmt_t, void*, size_t*)>(
                       &gnutls_x509_privkey_export),
                   key);
  *certificatePem = Export(reinterpret_cast<int (*)(void*, gnutls_x509_crt_fmt_t, void*, size_t*)>(
                               &gnutls_x509_crt_export),
                           certificate);
  unsigned char digest[32];
  size_t size = sizeof digest;
  gnutls_x509_crt_get_fingerprint(certificate, GNUTLS_DIG_SHA256, digest, &size);
  static const char kDigits[] = "0123456789ABCDEF";
  fingerprint->clear();
  // Two digits a byte with colons between: 0xA7 gives "A7", and the 32 bytes of a SHA-256 digest
  // give 95 characters.
  for (size_t i = 0; i < size; ++i) {
    if (i > 0) *fingerprint += ':';
    *fingerprint += kDigits[digest[i] >> 4];
    *fingerprint += kDigits[digest[i] & 15];
  }
  gnutls_x509_crt_deinit(certificate);
  gnutls_x509_privkey_deinit(key);
}


std::string LoggedRequest::Header(const std::string& name) const {
  for (const auto& [key, value] : headers)
    if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  return "";
}

bool LoggedRequest::HasHeader(const std::string& name) const {
  for (const auto& header : headers)
    if (strcasecmp(header.first.c_str(), name.c_str()) == 0) return true;
  return false;
}

// The mutex guards stopped, replies and log. The key and certificate texts are written only while
// no daemon runs, so they need no lock.
struct ScriptedHttpServer::Impl {
  std::string key;
  std::string certificate;
  MHD_Daemon* daemon = nullptr;
  std::mutex mutex;
  std::condition_variable stopping;
  bool stopped = false;
  std::deque<ScriptedReply> replies;
  std::vector<LoggedRequest> log;
};

namespace {

// One request being received and answered.
struct Exchange {
  ScriptedHttpServer::Impl* impl;
  LoggedRequest request;
  ScriptedReply reply;
};

// The pointer returned here becomes the state argument of OnRequest and OnCompleted. The target is
// taken now because libmicrohttpd has not yet split off the query or decoded escapes.
void* OnUri(void* cls, const char* uri, MHD_Connection*) {
  auto* exchange = new Exchange{static_cast<ScriptedHttpServer::Impl*>(cls), {}, {}};
  exchange->request.target = uri;
  return exchange;
}

MHD_Result CollectHeader(void* cls, MHD_ValueKind, const char* key, const char* value) {
  static_cast<LoggedRequest*>(cls)->headers.emplace_back(key, value != nullptr ? value : "");
  return MHD_YES;
}

// Delivers the body piece by piece. With a 10-byte body and stopAfter 4, end is 4: after 4 bytes
// the next call finds position 4 at the end and, as 4 is not 10, breaks off or waits. The default
// stopAfter is the largest size_t, so end is then the whole body.
ssize_t OnContent(void* cls, uint64_t position, char* buffer, size_t max) {
  auto* exchange = static_cast<Exchange*>(cls);
  const ScriptedReply& reply = exchange->reply;
  const size_t end = std::min(reply.body.size(), reply.stopAfter);
  if (position >= end) {
    if (end == reply.body.size()) return MHD_CONTENT_READER_END_OF_STREAM;
    if (reply.breakOff) return MHD_CONTENT_READER_END_WITH_ERROR;
    // A stalled reply: nothing more until the server stops.
    std::unique_lock<std::mutex> lock(exchange->impl->mutex);
    // Waiting releases the mutex, so other connections can still log and fetch replies. The
    // predicate also covers a stop that came before the wait began.
    exchange->impl->stopping.wait(lock, [&] { return exchange->impl->stopped; });
    return MHD_CONTENT_READER_END_WITH_ERROR;
  }
  const size_t count = std::min(max, end - static_cast<size_t>(position));
  std::memcpy(buffer, reply.body.data() + position, count);
  return static_cast<ssize_t>(count);
}

// libmicrohttpd calls this several times for one request: once when the headers are in, then with
// the pieces of the upload, and last with an upload size of 0, when the reply is chosen.
MHD_Result OnRequest(void*, MHD_Connection* connection, const char*, const char* method,
                     const char*, const char* uploadData, size_t* uploadSize, void** state) {
  auto* exchange = static_cast<Exchange*>(*state);
  // An empty method marks the first call, since only that call fills it in.
  if (exchange->request.method.empty()) {
    exchange->request.method = method;
    MHD_get_connection_values(connection, MHD_HEADER_KIND, &CollectHeader, &exchange->request);
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (info != nullptr && info->client_addr != nullptr && info->client_addr->sa_family == AF_INET)
      exchange->request.clientPort =
          ntohs(reinterpret_cast<const sockaddr_in*>(info->client_addr)->sin_port);
    return MHD_YES;
  }
  if (*uploadSize != 0) {
    exchange->request.body.append(uploadData, *uploadSize);
    *uploadSize = 0;
    return MHD_YES;
  }
  ScriptedHttpServer::Impl* impl = exchange->impl;
  {
    // The request is logged before its reply is queued, so a client that has its answer will find
    // the request in Requests(). The exchange gets its own copy of the reply, which OnContent
    // reads without the lock.
    std::lock_guard<std::mutex> lock(impl->mutex);
    impl->log.push_back(exchange->request);
    if (impl->replies.empty()) {
      exchange->reply.status = MHD_HTTP_NOT_FOUND;
      exchange->reply.body = "no reply scripted";
    } else {
      exchange->reply = impl->replies.front();
      impl->replies.pop_front();
    }
  }
  const ScriptedReply& reply = exchange->reply;
  // The announced length is that of the whole body even when stopAfter cuts it short, so the
  // client can tell that bytes are missing.
  const uint64_t size = reply.announceLength ? reply.body.size() : MHD_SIZE_UNKNOWN;
  MHD_Response* response =
      MHD_create_response_from_callback(size, 4096, &OnContent, exchange, nullptr);
  for (const auto& [name, value] : reply.headers)
    MHD_add_response_header(response, name.c_str(), value.c_str());
  if (!reply.announceLength) MHD_add_response_header(response, "Connection", "close");
  const MHD_Result queued =
      MHD_queue_response(connection, static_cast<unsigned>(reply.status), response);
  MHD_destroy_response(response);
  return queued;
}

void OnCompleted(void*, MHD_Connection*, void** state, MHD_RequestTerminationCode) {
  delete static_cast<Exchange*>(*state);
  *state = nullptr;
}

}  // namespace

ScriptedHttpServer::ScriptedHttpServer(bool https) : m_impl(new Impl), m_https(https) {
  if (m_https) MakeCertificate(&m_impl->key, &m_impl->certificate, &m_fingerprint);
  Start();
}

ScriptedHttpServer::~ScriptedHttpServer() { Stop(); }

// The first call binds port 0, so the system picks a free one. The number read back at the end
// makes later starts bind the same port, and Origin() stays valid.
void ScriptedHttpServer::Start() {
  {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->stopped = false;
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(m_port));
  // With a thread for each connection, a stalled reply blocks its own connection and no other.
  unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_THREAD_PER_CONNECTION;
  if (m_https) flags |= MHD_USE_TLS;
  auto* uri = reinterpret_cast<void* (*)(void*, const char*, MHD_Connection*)>(&OnUri);
  if (m_https) {
    m_impl->daemon = MHD_start_daemon(
        flags, 0, nullptr, nullptr, &OnRequest, m_impl.get(), MHD_OPTION_SOCK_ADDR, &address, MHD_OPTION_LISTENING_ADDRESS_REUSE, 1u,
        MHD_OPTION_URI_LOG_CALLBACK, uri, m_impl.get(), MHD_OPTION_NOTIFY_COMPLETED, &OnCompleted,
        nullptr, MHD_OPTION_HTTPS_MEM_KEY, m_impl->key.c_str(), MHD_OPTION_HTTPS_MEM_CERT,
        m_impl->certificate.c_str(), MHD_OPTION_END);
  } else {
    m_impl->daemon = MHD_start_daemon(
        flags, 0, nullptr, nullptr, &OnRequest, m_impl.get(), MHD_OPTION_SOCK_ADDR, &address, MHD_OPTION_LISTENING_ADDRESS_REUSE, 1u,
        MHD_OPTION_URI_LOG_CALLBACK, uri, m_impl.get(), MHD_OPTION_NOTIFY_COMPLETED, &OnCompleted,
        nullptr, MHD_OPTION_END);
  }
  if (m_impl->daemon == nullptr) throw std::runtime_error("cannot start the test server");
  m_port = MHD_get_daemon_info(m_impl->daemon, MHD_DAEMON_INFO_BIND_PORT)->port;
}

void ScriptedHttpServer::Stop() {
  {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    // The flag must be up before MHD_stop_daemon, which waits for the connection threads: one
    // asleep in OnContent would otherwise never return.
    m_impl->stopped = true;
  }
  m_impl->stopping.notify_all();
  if (m_impl->daemon != nullptr) MHD_stop_daemon(m_impl->daemon);
  m_impl->daemon = nullptr;
}

void ScriptedHttpServer::RenewCertificate() {
  // The daemon was given pointers into the key and certificate strings, so it has to be gone
  // before they are rewritten.
  Stop();
  MakeCertificate(&m_impl->key, &m_impl->certificate, &m_fingerprint);
  Start();
}

void ScriptedHttpServer::Reply(ScriptedReply reply) {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  m_impl->replies.push_back(std::move(reply));
}

// Returns a copy, since connection threads may add to the log meanwhile.
std::vector<LoggedRequest> ScriptedHttpServer::Requests() const {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  return m_impl->log;
}

void ScriptedHttpServer::ClearLog() {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  m_impl->log.clear();
}

std::string ScriptedHttpServer::Origin() const {
  return std::string(m_https ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port);
}

}  // namespace korvane::testing
