// The connection and request objects behind InternetConnect and
// HttpOpenRequest: a connection names one server and its credentials; a
// request names a method and an object on it and sends them, as often as it
// is asked, each time as a new transfer (platform/inet/url_request.h).
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/inet/url_request.h"

namespace korvane {

class HttpConnection final : public KernelObject {
 public:
  HttpConnection(std::shared_ptr<InternetSession> session, std::string server, WORD port,
                 std::string user, std::string password)
      : m_session(std::move(session)),
        m_server(std::move(server)),
        m_port(port),
        m_user(std::move(user)),
        m_password(std::move(password)) {}
  bool ClosesWithCloseHandle() const override { return false; }

  const std::shared_ptr<InternetSession>& Session() const { return m_session; }
  const std::string& Server() const { return m_server; }
  WORD Port() const { return m_port; }
  const std::string& User() const { return m_user; }
  const std::string& Password() const { return m_password; }

 private:
  std::shared_ptr<InternetSession> m_session;
  std::string m_server;
  WORD m_port;
  std::string m_user;
  std::string m_password;
};

class HttpRequest final : public KernelObject {
 public:
  HttpRequest(std::shared_ptr<HttpConnection> connection, std::string method, std::string object,
              bool secure)
      : m_connection(std::move(connection)),
        m_method(std::move(method)),
        m_object(std::move(object)),
        m_secure(secure) {}
  bool ClosesWithCloseHandle() const override { return false; }

  // Sends the request; false with the Internet error.
  bool Send(const std::string& headers, const std::string& body, bool hasBody, DWORD* error);
  // The transfer of the last send that got a response, or null.
  std::shared_ptr<UrlRequest> Transfer() const;
  bool Secure() const { return m_secure; }
  // "host:port", the key of the session's pinned certificates.
  std::string ServerKey() const;

  // The certificate of the last certificate error, and whether the user
  // accepted it when it was shown.
  bool HasCertificate() const;
  ServerCertificate Certificate() const;
  void AcceptCertificate();
  // Trusts the certificate the user accepted for this server while the
  // session lives; false when none was accepted.
  bool TrustAcceptedCertificate();
  DWORD SecurityFlags() const;
  // Ends the transfer under way, from any thread; the send or read that
  // waits on it fails with ERROR_INTERNET_OPERATION_CANCELLED, and so does
  // every later send. Closing the request's handle does this.
  void Abort() { m_abort->store(true); }

 private:
  std::string Url() const;

  std::shared_ptr<HttpConnection> m_connection;
  std::string m_method;
  std::string m_object;
  bool m_secure;
  mutable std::mutex m_mutex;
  std::shared_ptr<UrlRequest> m_transfer;
  ServerCertificate m_certificate;
  bool m_hasCertificate = false;
  bool m_accepted = false;
  DWORD m_ignoreFlags = 0;
  std::shared_ptr<std::atomic<bool>> m_abort = std::make_shared<std::atomic<bool>>(false);
};

// The transfer behind a handle of InternetOpenUrl or HttpOpenRequest; null,
// with the last error, for any other handle or a request never answered.
std::shared_ptr<UrlRequest> TransferOfHandle(void* handle);

}  // namespace korvane
