/*
 * Carries out HTTP and HTTPS requests with libcurl and offers the answer as a blocking read. Send
 * builds a UrlRequest, whose Start sets up the transfer and pumps it until the response headers
 * are in; Read then pumps on as its caller asks for bytes. The transfer advances only inside Pump,
 * where curl calls OnHeader, OnBody and OnProgress on the same thread with m_mutex held. When a
 * certificate is refused, Send can connect again through ProbeServerCertificate to collect its
 * details. InternetSession keeps settings and pinned keys behind its own lock.
 */
#include "platform/inet/url_request.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include "platform/inet/wininet.h"
#include "platform/kernel/errors.h"

namespace korvane {

namespace {

constexpr char kWebProtocols[] = "http,https";
constexpr long kMaxRedirects = 10;
// How long one wait for the network lasts before curl's own timers are
// looked at again.
constexpr int kPollMilliseconds = 100;

void InitialiseCurlOnce() {
  static const bool initialised = [] {
    return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  }();
  (void)initialised;
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  return strncasecmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

bool IsWebScheme(const char* scheme) {
  return scheme != nullptr && (strcasecmp(scheme, "http") == 0 || strcasecmp(scheme, "https") == 0);
}

DWORD ErrorOf(CURLcode code) {
  switch (code) {
    case CURLE_OK:
      return ERROR_SUCCESS;
    case CURLE_OPERATION_TIMEDOUT:
      return ERROR_INTERNET_TIMEOUT;
    case CURLE_FILESIZE_EXCEEDED:
      return ERROR_FILE_TOO_LARGE;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    case CURLE_URL_MALFORMAT:
      return ERROR_INTERNET_INVALID_URL;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT:
      return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_TOO_MANY_REDIRECTS:
      return ERROR_HTTP_REDIRECT_FAILED;
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
      // Another certificate than the one trusted: its issuer is unknown.
      return ERROR_INTERNET_INVALID_CA;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
      return ERROR_INTERNET_SEC_CERT_ERRORS;
    case CURLE_OUT_OF_MEMORY:
      return ERROR_NOT_ENOUGH_MEMORY;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    // OnBody provokes this error for an oversized body, but TransferError answers that case before
    // it gets here.
    case CURLE_WRITE_ERROR:
      return ERROR_INTERNET_CONNECTION_ABORTED;
    default:
      return ERROR_INTERNET_INTERNAL_ERROR;
  }
}

// The certificate check's own verdict, told apart as the user is told it:
// dates, name, or an issuer no authority vouches for.
DWORD CertificateError(CURL* easy, CURLcode code) {
  if (code == CURLE_SSL_PINNEDPUBKEYNOTMATCH) return ERROR_INTERNET_INVALID_CA;
  if (code != CURLE_PEER_FAILED_VERIFICATION) return ErrorOf(code);
  // An expired certificate arrives with X509_V_ERR_CERT_HAS_EXPIRED and becomes the date error; a
  // self-signed one has a verdict not listed here and becomes ERROR_INTERNET_INVALID_CA.
  long verdict = 0;
  curl_easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &verdict);
  switch (verdict) {
    case X509_V_ERR_CERT_NOT_YET_VALID:
    case X509_V_ERR_CERT_HAS_EXPIRED:
      return ERROR_INTERNET_SEC_CERT_DATE_INVALID;
    case X509_V_OK:  // the chain held: the name did not match
    case X509_V_ERR_HOSTNAME_MISMATCH:
      return ERROR_INTERNET_SEC_CERT_CN_INVALID;
    default:
      return ERROR_INTERNET_INVALID_CA;
  }
}

std::string Hex(const unsigned char* bytes, unsigned size) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (unsigned i = 0; i < size; ++i) {
    if (i > 0) text += ':';
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

// The fingerprint and public-key pin of a certificate in PEM form.
bool DigestCertificate(const std::string& pem, ServerCertificate* certificate) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  if (bio == nullptr) return false;
  X509* x509 = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  if (x509 == nullptr) return false;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned size = 0;
  bool ok = X509_digest(x509, EVP_sha256(), digest, &size) == 1;
  if (ok) certificate->fingerprint = Hex(digest, size);
  unsigned char* key = nullptr;
  const int keySize = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(x509), &key);
  ok = ok && keySize > 0 &&
       EVP_Digest(key, static_cast<size_t>(keySize), digest, &size, EVP_sha256(), nullptr) == 1;
  if (ok) {
    // Base64 turns 3 bytes into 4 characters: a SHA-256 digest of 32 bytes takes 44, and the extra
    // byte holds the terminating zero that EVP_EncodeBlock writes. With the prefix this is the
    // form CURLOPT_PINNEDPUBLICKEY takes.
    unsigned char encoded[4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1];
    EVP_EncodeBlock(encoded, digest, static_cast<int>(size));
    certificate->publicKeyPin = std::string("sha256//") + reinterpret_cast<char*>(encoded);
  }
  OPENSSL_free(key);
  X509_free(x509);
  return ok;
}

}  // namespace

// Fetches the certificate a server presents, without sending a request. The checks are off because
// the certificate wanted here may be one that failed them; a true result says that it was read,
// not that it is valid.
bool ProbeServerCertificate(const std::string& url, const SessionSettings& settings,
                            ServerCertificate* certificate) {
  InitialiseCurlOnce();
  CURL* easy = curl_easy_init();
  if (easy == nullptr) return false;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(easy, CURLOPT_CONNECT_ONLY, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 0L);
  curl_easy_setopt(easy, CURLOPT_CERTINFO, 1L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  const DWORD limit = settings.timeouts.connect != 0 ? settings.timeouts.connect
                                                     : settings.limits.timeLimitSeconds * 1000;
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limit));
  if (settings.direct) curl_easy_setopt(easy, CURLOPT_PROXY, "");
  else if (!settings.proxy.empty()) curl_easy_setopt(easy, CURLOPT_PROXY, settings.proxy.c_str());
  bool found = false;
  curl_certinfo* chain = nullptr;
  if (curl_easy_perform(easy) == CURLE_OK &&
      curl_easy_getinfo(easy, CURLINFO_CERTINFO, &chain) == CURLE_OK && chain != nullptr &&
      chain->num_of_certs > 0) {
    std::string pem;
    // Entry 0 is the server's own certificate. A field reads "name:value" and is split at the
    // first colon, so a time such as 12:30:00 stays whole.
    for (curl_slist* field = chain->certinfo[0]; field != nullptr; field = field->next) {
      const std::string text = field->data;
      const size_t colon = text.find(':');
      if (colon == std::string::npos) continue;
      const std::string name = text.substr(0, colon), value = text.substr(colon + 1);
      if (name == "Subject") certificate->subject = value;
      else if (name == "Issuer") certificate->issuer = value;
      else if (name == "Start date") certificate->validFrom = value;
      else if (name == "Expire date") certificate->validTo = value;
      else if (name == "Cert") pem = value;
    }
    found = DigestCertificate(pem, certificate);
  }
  curl_easy_cleanup(easy);
  return found;
}

SessionSettings InternetSession::Settings() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_settings;
}

void InternetSession::SetTimeouts(const InternetTimeouts& timeouts) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_settings.timeouts = timeouts;
}

// A server without a pin gives an empty text, and Start keeps the usual certificate checks for an
// order whose pinnedKey is empty.
std::string InternetSession::PinnedKey(const std::string& server) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto found = m_pins.find(server);
  return found != m_pins.end() ? found->second : std::string();
}

void InternetSession::PinKey(const std::string& server, const std::string& pin) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_pins[server] = pin;
}

bool CanonicalWebUrl(const std::string& text, std::string* canonical, DWORD* error) {
  const DWORD refused = StartsWithNoCase(text, "http:") || StartsWithNoCase(text, "https:")
                            ? ERROR_INTERNET_INVALID_URL
                            : ERROR_INTERNET_UNRECOGNIZED_SCHEME;
  CURLU* url = curl_url();
  if (url == nullptr) {
    *error = ERROR_NOT_ENOUGH_MEMORY;
    return false;
  }
  char* scheme = nullptr;
  char* host = nullptr;
  char* whole = nullptr;
  bool parsed = curl_url_set(url, CURLUPART_URL, text.c_str(),
                             CURLU_URLENCODE | CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
                curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
                IsWebScheme(scheme) && curl_url_get(url, CURLUPART_HOST, &host, 0) == CURLUE_OK;
  if (parsed) {
    // Host names compare without case; the canonical form has them in lower case.
    std::string lower(host);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    parsed = curl_url_set(url, CURLUPART_HOST, lower.c_str(), 0) == CURLUE_OK &&
             curl_url_get(url, CURLUPART_URL, &whole, 0) == CURLUE_OK;
  }
  if (parsed) *canonical = whole;
  curl_free(scheme);
  curl_free(host);
  curl_free(whole);
  curl_url_cleanup(url);
  if (!parsed) *error = refused;
  return parsed;
}

// Brings the URL into canonical form first, which Send leaves to its caller. With no certificate
// to fill, a certificate error is not followed by a probe.
std::shared_ptr<UrlRequest> UrlRequest::Open(const std::string& url,
                                             const SessionSettings& settings, DWORD* error) {
  RequestOrder order;
  if (!CanonicalWebUrl(url, &order.url, error)) return nullptr;
  return Send(order, settings, error, nullptr);
}

// Returns a request ready for Read, or null with *error set. The probe opens a second connection
// and its result is not checked: *error keeps the first failure, and the certificate may stay
// partly empty.
std::shared_ptr<UrlRequest> UrlRequest::Send(const RequestOrder& order,
                                             const SessionSettings& settings, DWORD* error,
                                             ServerCertificate* certificate) {
  std::shared_ptr<UrlRequest> request(new UrlRequest(settings.limits, settings.timeouts));
  if (request->Start(order, settings, error)) return request;
  if (certificate != nullptr && IsCertificateError(*error)) {
    *certificate = ServerCertificate();
    ProbeServerCertificate(order.url, settings, certificate);
  }
  return nullptr;
}

bool UrlRequest::Start(const RequestOrder& order, const SessionSettings& settings, DWORD* error) {
  InitialiseCurlOnce();
  m_abort = order.abort;
  m_easy = curl_easy_init();
  m_multi = curl_multi_init();
  if (m_easy == nullptr || m_multi == nullptr) {
    *error = ERROR_NOT_ENOUGH_MEMORY;
    return false;
  }
  curl_easy_setopt(m_easy, CURLOPT_URL, order.url.c_str());
  curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, kWebProtocols);
  curl_easy_setopt(m_easy, CURLOPT_REDIR_PROTOCOLS_STR, kWebProtocols);
  curl_easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(m_easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(m_easy, CURLOPT_TIMEOUT_MS,
                   static_cast<long>(m_limits.timeLimitSeconds) * 1000L);
  if (m_timeouts.connect != 0)
    curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_timeouts.connect));
  // Lets curl turn down a body whose announced length is over the limit; OnBody counts the bytes
  // for one that announces none. Both end as ERROR_FILE_TOO_LARGE.
  curl_easy_setopt(m_easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_limits.maxBytes));
  curl_easy_setopt(m_easy, CURLOPT_USERAGENT, settings.agent.c_str());
  if (settings.direct) {
    curl_easy_setopt(m_easy, CURLOPT_PROXY, "");
  } else if (!settings.proxy.empty()) {
    curl_easy_setopt(m_easy, CURLOPT_PROXY, settings.proxy.c_str());
  }
  if (order.method == "HEAD") {
    curl_easy_setopt(m_easy, CURLOPT_NOBODY, 1L);  // a HEAD answer has no body to wait for
  } else if (order.method != "GET") {
    curl_easy_setopt(m_easy, CURLOPT_CUSTOMREQUEST, order.method.c_str());
  }
  if (order.hasBody) {
    // curl does not copy the POSTFIELDS data, so the member keeps it alive for the transfer. The
    // explicit size allows zero bytes inside the body.
    m_body = order.body;
    curl_easy_setopt(m_easy, CURLOPT_POSTFIELDS, m_body.data());
    curl_easy_setopt(m_easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_body.size()));
  }
  // curl adds headers of its own to a request with a body; an empty one
  // keeps them out, so that only what the caller gives is sent.
  m_headerList = curl_slist_append(m_headerList, "Expect:");
  if (order.hasBody && order.method == "POST")
    m_headerList = curl_slist_append(m_headerList, "Content-Type:");
  // The valueless entries hold back curl's own headers only; a Content-Type line from the caller
  // is still sent.
  for (const std::string& line : order.headers)
    m_headerList = curl_slist_append(m_headerList, line.c_str());
  curl_easy_setopt(m_easy, CURLOPT_HTTPHEADER, m_headerList);
  if (!order.user.empty() || !order.password.empty()) {
    curl_easy_setopt(m_easy, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(m_easy, CURLOPT_USERNAME, order.user.c_str());
    curl_easy_setopt(m_easy, CURLOPT_PASSWORD, order.password.c_str());
  }
  // A server with another key fails with CURLE_SSL_PINNEDPUBKEYNOTMATCH, reported as
  // ERROR_INTERNET_INVALID_CA.
  if (!order.pinnedKey.empty()) {
    // The user trusts exactly this key, whatever the certificate's name,
    // dates or issuer say.
    curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(m_easy, CURLOPT_PINNEDPUBLICKEY, order.pinnedKey.c_str());
  }
  curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &UrlRequest::OnBody);
  curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(m_easy, CURLOPT_HEADERFUNCTION, &UrlRequest::OnHeader);
  curl_easy_setopt(m_easy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(m_easy, CURLOPT_XFERINFOFUNCTION, &UrlRequest::OnProgress);
  curl_easy_setopt(m_easy, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(m_easy, CURLOPT_NOPROGRESS, 0L);
  if (curl_multi_add_handle(m_multi, m_easy) != CURLM_OK) {
    *error = ERROR_INTERNET_INTERNAL_ERROR;
    return false;
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  m_lastActivity = std::chrono::steady_clock::now();
  Pump([this] { return m_headersComplete; });
  // A transfer that fails after its headers still counts as started; Read reports the failure once
  // the bytes received are used up.
  if (!m_headersComplete && (m_result != CURLE_OK || m_timedOut)) {
    *error = TransferError();
    return false;
  }
  return true;
}

// The easy handle leaves the multi handle before either is cleaned up, and the header list is
// freed only when no transfer can use it any more.
UrlRequest::~UrlRequest() {
  if (m_multi != nullptr && m_easy != nullptr) curl_multi_remove_handle(m_multi, m_easy);
  curl_slist_free_all(m_headerList);
  if (m_easy != nullptr) curl_easy_cleanup(m_easy);
  if (m_multi != nullptr) curl_multi_cleanup(m_multi);
}

// Drives the transfer on the calling thread until ready() holds or the transfer ends, with m_mutex
// held by the caller. The callbacks run inside curl_multi_perform under that lock, so they use the
// members directly and must not lock it again. Once m_done is set, later calls return at once.
template <class Ready>
void UrlRequest::Pump(Ready ready) {
  while (!m_done && !ready()) {
    int running = 0;
    if (curl_multi_perform(m_multi, &running) != CURLM_OK) {
      m_done = true;
      m_result = CURLE_RECV_ERROR;
      break;
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      m_done = true;
      m_result = message->data.result;
    }
    // Comes before the abort and stall checks, so a transfer that has just finished keeps its own
    // result.
    if (m_done || ready()) break;
    if (Aborted()) {
      m_done = true;
      m_result = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    if (Stalled()) {
      m_done = true;
      m_timedOut = true;
      break;
    }
    // Returns early when a socket is ready; otherwise an abort or a stall is noticed after about
    // 100 milliseconds.
    curl_multi_poll(m_multi, nullptr, 0, kPollMilliseconds, nullptr);
  }
}

// Picks the limit by what is still to be sent: with a body of 1000 bytes and 400 uploaded the send
// limit holds; at 1000, or without a body, the receive limit does. A limit of 0 means none. The
// clock is m_lastActivity, which the three callbacks renew.
bool UrlRequest::Stalled() const {
  curl_off_t connected = 0;
  curl_easy_getinfo(m_easy, CURLINFO_CONNECT_TIME_T, &connected);
  if (connected == 0) return false;  // the connect time-out is curl's own
  const bool sending = m_uploaded < static_cast<curl_off_t>(m_body.size());
  const DWORD limit = sending ? m_timeouts.send : m_timeouts.receive;
  if (limit == 0) return false;
  return std::chrono::steady_clock::now() - m_lastActivity > std::chrono::milliseconds(limit);
}

// The order matters: a body over the limit ends with CURLE_WRITE_ERROR and would pass for a broken
// connection, and a stall found by Pump sets m_timedOut but leaves m_result as it was.
DWORD UrlRequest::TransferError() const {
  if (m_tooLarge) return ERROR_FILE_TOO_LARGE;
  if (m_result == CURLE_ABORTED_BY_CALLBACK) return ERROR_INTERNET_OPERATION_CANCELLED;
  if (m_timedOut) return ERROR_INTERNET_TIMEOUT;
  return CertificateError(m_easy, m_result);
}

// Waits until size bytes are there or the transfer ends, so a short count means the end. With 10
// bytes received before a break, a call for 16 returns true with 10, and the next returns false
// with the error. True with a count of 0, for a size above 0, is the normal end.
bool UrlRequest::Read(void* buffer, DWORD size, DWORD* read, DWORD* error) {
  std::lock_guard<std::mutex> lock(m_mutex);
  *read = 0;
  Pump([this, size] { return m_pending.size() >= size; });
  const size_t count = std::min<size_t>(size, m_pending.size());
  if (count == 0 && size > 0 && m_done && (m_result != CURLE_OK || m_timedOut)) {
    *error = TransferError();
    return false;
  }
  std::memcpy(buffer, m_pending.data(), count);
  m_pending.erase(0, count);
  *read = static_cast<DWORD>(count);
  return true;
}

long UrlRequest::StatusCode() {
  std::lock_guard<std::mutex> lock(m_mutex);
  long status = 0;
  curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

long long UrlRequest::ContentLength() {
  std::lock_guard<std::mutex> lock(m_mutex);
  curl_off_t length = -1;
  if (curl_easy_getinfo(m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK) return -1;
  return length;
}

std::string UrlRequest::ContentType() {
  std::lock_guard<std::mutex> lock(m_mutex);
  const char* type = nullptr;
  curl_easy_getinfo(m_easy, CURLINFO_CONTENT_TYPE, &type);
  return type != nullptr ? type : "";
}

// The limit applies to all bytes received, not to those pending. With a limit of 1000, 900 bytes
// pass; 200 more make 1100, so that block is dropped whole while the 900 can still be read.
size_t UrlRequest::OnBody(char* data, size_t size, size_t count, void* self) {
  auto* request = static_cast<UrlRequest*>(self);
  const size_t bytes = size * count;
  request->m_headersComplete = true;
  request->m_lastActivity = std::chrono::steady_clock::now();
  request->m_received += bytes;
  if (request->m_received > request->m_limits.maxBytes) {
    request->m_tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  request->m_pending.append(data, bytes);
  return bytes;
}

// curl passes one line a call, for each response in turn: a redirect to a page gives a 302 block,
// then a 200 block. Only a block that is neither provisional nor a followed redirect fills
// m_rawHeaders.
size_t UrlRequest::OnHeader(char* data, size_t size, size_t count, void* self) {
  auto* request = static_cast<UrlRequest*>(self);
  const size_t bytes = size * count;
  const std::string line(data, bytes);
  request->m_lastActivity = std::chrono::steady_clock::now();
  if (StartsWithNoCase(line, "HTTP/")) {
    const size_t space = line.find(' ');
    request->m_blockStatus = space != std::string::npos ? std::atol(line.c_str() + space + 1) : 0;
    request->m_blockHasLocation = false;
    request->m_blockLines.clear();
  } else if (StartsWithNoCase(line, "Location:")) {
    request->m_blockHasLocation = true;
  }
  if (line == "\r\n" || line == "\n") {
    const long status = request->m_blockStatus;
    const bool provisional = status >= 100 && status < 200;
    // A 3xx without Location, such as a 304, is not followed and so is the answer itself.
    const bool followed = status >= 300 && status < 400 && request->m_blockHasLocation;
    if (!provisional && !followed) {
      request->m_headersComplete = true;
      request->m_rawHeaders = request->m_blockLines + "\r\n";
    }
  } else {
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    request->m_blockLines += text + "\r\n";
  }
  return bytes;
}

// curl calls this also when nothing has moved, so only changed counts renew the stall clock. A
// return of 1 makes the result CURLE_ABORTED_BY_CALLBACK, which TransferError turns into
// ERROR_INTERNET_OPERATION_CANCELLED.
int UrlRequest::OnProgress(void* self, curl_off_t, curl_off_t downloaded, curl_off_t,
                           curl_off_t uploaded) {
  auto* request = static_cast<UrlRequest*>(self);
  if (request->Aborted()) return 1;  // curl ends the transfer as aborted
  if (downloaded != request->m_downloaded || uploaded != request->m_uploaded) {
    request->m_downloaded = downloaded;
    request->m_uploaded = uploaded;
    request->m_lastActivity = std::chrono::steady_clock::now();
  }
  return 0;
}

// Empty until OnHeader has seen the blank line that ends the answer's headers.
std::string UrlRequest::RawHeaders() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_rawHeaders;
}

}  // namespace korvane
