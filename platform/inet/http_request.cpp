#include "platform/inet/http_request.h"

#include "platform/inet/wininet.h"
#include "platform/kernel/errors.h"

namespace korvane {

namespace {

// Splits header text at its line ends; empty lines are dropped.
std::vector<std::string> HeaderLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::string HttpRequest::ServerKey() const {
  return m_connection->Server() + ":" + std::to_string(m_connection->Port());
}

std::string HttpRequest::Url() const {
  std::string url = (m_secure ? "https://" : "http://") + m_connection->Server();
  const WORD port = m_connection->Port();
  if (port != INTERNET_INVALID_PORT_NUMBER) url += ":" + std::to_string(port);
  if (m_object.empty() || m_object.front() != '/') url += '/';
  return url + m_object;
}

bool HttpRequest::Send(const std::string& headers, const std::string& body, bool hasBody,
                       DWORD* error) {
  RequestOrder order;
  order.url = Url();
  order.method = m_method;
  order.headers = HeaderLines(headers);
  order.body = body;
  order.hasBody = hasBody;
  order.user = m_connection->User();
  order.password = m_connection->Password();
  if (m_secure) order.pinnedKey = m_connection->Session()->PinnedKey(ServerKey());
  order.abort = m_abort;
  if (m_abort->load()) {
    *error = ERROR_INTERNET_OPERATION_CANCELLED;
    return false;
  }
  ServerCertificate certificate;
  auto transfer = UrlRequest::Send(order, m_connection->Session()->Settings(), error,
                                   m_secure ? &certificate : nullptr);
  std::lock_guard<std::mutex> lock(m_mutex);
  m_transfer = transfer;
  if (transfer == nullptr && !certificate.publicKeyPin.empty()) {
    m_certificate = certificate;
    m_hasCertificate = true;
    m_accepted = false;
  }
  return transfer != nullptr;
}

std::shared_ptr<UrlRequest> HttpRequest::Transfer() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_transfer;
}

bool HttpRequest::HasCertificate() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_hasCertificate;
}

ServerCertificate HttpRequest::Certificate() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_certificate;
}

void HttpRequest::AcceptCertificate() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_accepted = m_hasCertificate;
}

bool HttpRequest::TrustAcceptedCertificate() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_accepted) return false;
  m_connection->Session()->PinKey(ServerKey(), m_certificate.publicKeyPin);
  m_ignoreFlags = SECURITY_FLAG_IGNORE_REVOCATION | SECURITY_FLAG_IGNORE_UNKNOWN_CA |
                  SECURITY_FLAG_IGNORE_WRONG_USAGE | SECURITY_FLAG_IGNORE_CERT_CN_INVALID |
                  SECURITY_FLAG_IGNORE_CERT_DATE_INVALID;
  return true;
}

DWORD HttpRequest::SecurityFlags() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return (m_secure ? SECURITY_FLAG_SECURE : 0) | m_ignoreFlags;
}

std::shared_ptr<UrlRequest> TransferOfHandle(void* handle) {
  auto object = LookupHandle(handle);
  if (auto transfer = std::dynamic_pointer_cast<UrlRequest>(object)) return transfer;
  if (auto request = std::dynamic_pointer_cast<HttpRequest>(object)) {
    if (auto transfer = request->Transfer()) return transfer;
    SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    return nullptr;
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

}  // namespace korvane
