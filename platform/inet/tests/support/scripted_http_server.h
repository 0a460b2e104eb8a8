// A loopback HTTP or HTTPS server for tests, over libmicrohttpd: it logs each
// request (method, the target exactly as on the request line, headers, body)
// and answers with the replies a test scripts, in order. An https server
// makes a self-signed certificate for "localhost" when it starts.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace korvane::testing {

struct ScriptedReply {
  ScriptedReply() = default;
  ScriptedReply(int status_, std::string body_,
                std::vector<std::pair<std::string, std::string>> headers_ = {})
      : status(status_), body(std::move(body_)), headers(std::move(headers_)) {}

  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  // Without it the body ends with the connection.
  bool announceLength = true;
  // Sends only this many body bytes, then sends nothing more until the
  // server stops (a stalled reply), or breaks the connection off.
  size_t stopAfter = static_cast<size_t>(-1);
  bool breakOff = false;
};

struct LoggedRequest {
  std::string method;
  std::string target;  // as on the request line, not decoded
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // The port the request came from: requests over one connection share it.
  int clientPort = 0;
  // The first header of that name (any case), or "" when none.
  std::string Header(const std::string& name) const;
  bool HasHeader(const std::string& name) const;
};

// A self-signed certificate for "localhost" (ECDSA P-256), valid from an hour
// ago for a day, as PEM texts, with its SHA-256 fingerprint as the prompt
// shows it.
void MakeCertificate(std::string* keyPem, std::string* certificatePem, std::string* fingerprint);

class ScriptedHttpServer {
 public:
  explicit ScriptedHttpServer(bool https = false);
  ~ScriptedHttpServer();
  ScriptedHttpServer(const ScriptedHttpServer&) = delete;
  ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

  // Queues the reply to the next request that has none; a request without a
  // scripted reply gets 404.
  void Reply(ScriptedReply reply);
  std::vector<LoggedRequest> Requests() const;
  void ClearLog();
  // "http://127.0.0.1:port" or "https://127.0.0.1:port", without a slash.
  std::string Origin() const;
  int Port() const { return m_port; }
  // The certificate's SHA-256 fingerprint as the prompt shows it (empty for http).
  const std::string& CertificateFingerprint() const { return m_fingerprint; }

  // Replaces the certificate by a new self-signed one (the server restarts on
  // the same port).
  void RenewCertificate();

  // The state the server's callbacks share.
  struct Impl;

 private:
  void Start();
  void Stop();

  std::unique_ptr<Impl> m_impl;
  bool m_https;
  int m_port = 0;
  std::string m_fingerprint;
};

}  // namespace korvane::testing
