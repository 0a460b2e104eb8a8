// One HTTP request over libcurl, driven step by step: opening sends the
// request and waits for the response's headers, reading pulls body bytes as
// they are asked for. Only http and https are spoken, also after redirects;
// the body is cut off at the size cap and the whole transfer at the time
// limit. A connection that stays silent past the session's send or receive
// time-out ends the transfer with a time-out.
//
// Server certificates of https requests are checked against the system's
// authorities, unless the request pins one public key: then exactly the
// certificate with that key is trusted, whatever its name, dates or issuer
// (the user accepted it when it was shown).
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/inet/download_limits.h"
#include "platform/kernel/handle_table.h"

namespace korvane {

// The canonical form of an http or https URL; false with the Internet error
// for anything else.
bool CanonicalWebUrl(const std::string& text, std::string* canonical, DWORD* error);

// The time-outs of a session, in milliseconds (0: none but the time limit).
struct InternetTimeouts {
  static constexpr DWORD kDefaultConnect = 60000;
  static constexpr DWORD kDefaultSend = 30000;
  static constexpr DWORD kDefaultReceive = 30000;
  DWORD connect = kDefaultConnect;
  DWORD send = kDefaultSend;
  DWORD receive = kDefaultReceive;
};

// What a session hands to each of its requests.
struct SessionSettings {
  std::string agent;
  // Empty: the environment's proxy, if any. "" with `direct`: none.
  std::string proxy;
  bool direct = false;
  DownloadLimits limits;
  InternetTimeouts timeouts;
};

// A server's certificate as the user is shown it.
struct ServerCertificate {
  std::string subject;
  std::string issuer;
  std::string validFrom;
  std::string validTo;
  std::string fingerprint;  // SHA-256 of the certificate, hexadecimal pairs
  std::string publicKeyPin;  // "sha256//" and the base64 SHA-256 of its public key
};

class InternetSession final : public KernelObject {
 public:
  explicit InternetSession(SessionSettings settings) : m_settings(std::move(settings)) {}
  bool ClosesWithCloseHandle() const override { return false; }
  SessionSettings Settings() const;
  void SetTimeouts(const InternetTimeouts& timeouts);

  // The public key the user trusts for a server ("host:port") while the
  // session lives; empty when none.
  std::string PinnedKey(const std::string& server) const;
  void PinKey(const std::string& server, const std::string& pin);

 private:
  mutable std::mutex m_mutex;
  SessionSettings m_settings;
  std::map<std::string, std::string> m_pins;
};

// What one request sends.
struct RequestOrder {
  std::string url;  // canonical
  std::string method = "GET";
  std::vector<std::string> headers;  // whole lines, without line ends
  std::string body;
  bool hasBody = false;
  std::string user;
  std::string password;
  std::string pinnedKey;
  // Set from another thread, ends the transfer at its next step (within a
  // poll of a tenth of a second): a blocked send or read then fails with
  // ERROR_INTERNET_OPERATION_CANCELLED.
  std::shared_ptr<std::atomic<bool>> abort;
};

class UrlRequest final : public KernelObject {
 public:
  // Null, with the Internet error, when the request cannot be started or no
  // response's headers arrive. A certificate that failed its check is probed
  // and handed back in `certificate` (when given).
  static std::shared_ptr<UrlRequest> Open(const std::string& url, const SessionSettings& settings,
                                          DWORD* error);
  static std::shared_ptr<UrlRequest> Send(const RequestOrder& order, const SessionSettings& settings,
                                          DWORD* error, ServerCertificate* certificate);
  ~UrlRequest() override;
  bool ClosesWithCloseHandle() const override { return false; }

  // Fills the buffer unless the body ends first; false with the Internet
  // error when the transfer failed or met a limit.
  bool Read(void* buffer, DWORD size, DWORD* read, DWORD* error);
  long StatusCode();
  // -1 when the response does not say.
  long long ContentLength();
  std::string ContentType();
  // The final response's status line and header lines, each ended by CR LF,
  // and an empty line.
  std::string RawHeaders();

 private:
  UrlRequest(const DownloadLimits& limits, const InternetTimeouts& timeouts)
      : m_limits(limits), m_timeouts(timeouts) {}
  bool Start(const RequestOrder& order, const SessionSettings& settings, DWORD* error);
  // Runs the transfer until `ready` holds or it ends.
  template <class Ready>
  void Pump(Ready ready);
  // True when the connection has been silent for longer than the time-out
  // of what it is doing.
  bool Stalled() const;
  DWORD TransferError() const;

  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

  bool Aborted() const { return m_abort != nullptr && m_abort->load(); }

  DownloadLimits m_limits;
  InternetTimeouts m_timeouts;
  std::shared_ptr<std::atomic<bool>> m_abort;
  std::mutex m_mutex;
  CURL* m_easy = nullptr;
  CURLM* m_multi = nullptr;
  curl_slist* m_headerList = nullptr;
  std::string m_body;  // the request body, which curl reads in place
  std::string m_pending;  // body bytes received and not yet read
  ULONGLONG m_received = 0;
  bool m_tooLarge = false;
  bool m_done = false;
  bool m_timedOut = false;
  CURLcode m_result = CURLE_OK;
  curl_off_t m_uploaded = 0;
  curl_off_t m_downloaded = 0;
  std::chrono::steady_clock::time_point m_lastActivity;
  // The header block being received: its status, its lines, whether it
  // names a new location, and whether the final block (not one that is
  // followed or a provisional 1xx) has ended.
  long m_blockStatus = 0;
  std::string m_blockLines;
  std::string m_rawHeaders;
  bool m_blockHasLocation = false;
  bool m_headersComplete = false;
};

// Connects to the server of an https URL without checking its certificate
// and reads the certificate; sends nothing. False when no certificate came.
bool ProbeServerCertificate(const std::string& url, const SessionSettings& settings,
                            ServerCertificate* certificate);

}  // namespace korvane
