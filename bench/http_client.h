// A libcurl client on one kept-alive connection, for the benchmarks that
// drive the world web server: GET or POST, the body and headers of the last
// answer, the session id the server handed out, and a log-in.
#pragma once

#include <curl/curl.h>

#include <string>

namespace korvane::bench {

inline size_t Collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

class Client {
 public:
  Client() : m_curl(curl_easy_init()) {
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &m_body);
    curl_easy_setopt(m_curl, CURLOPT_HEADERFUNCTION, &Collect);
    curl_easy_setopt(m_curl, CURLOPT_HEADERDATA, &m_headers);
  }
  ~Client() { curl_easy_cleanup(m_curl); }

  long Get(const std::string& url, const std::string* post = nullptr) {
    m_body.clear();
    m_headers.clear();
    curl_easy_setopt(m_curl, CURLOPT_URL, url.c_str());
    if (post) {
      curl_easy_setopt(m_curl, CURLOPT_POSTFIELDS, post->c_str());
    } else {
      curl_easy_setopt(m_curl, CURLOPT_HTTPGET, 1L);
    }
    long status = 0;
    if (curl_easy_perform(m_curl) == CURLE_OK) curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &status);
    return status;
  }
  // A log-in (a POST form) to a world of the folder at `folder` (its
  // address with its "/" at the end): the session's token, "" when refused.
  std::string LogIn(const std::string& folder, const std::string& world, const std::string& form) {
    if (Get(folder + "kserver?ReqType=Login&WorldName=" + world, &form) != 200) return std::string();
    return SessionId();
  }
  std::string SessionId() const {
    const std::string name = "Korvane-SessionId: ";
    const size_t at = m_headers.find(name);
    return at == std::string::npos ? std::string() : m_headers.substr(at + name.size(), 32);
  }
  std::string Header(const std::string& name) const {
    const std::string wanted = name + ": ";
    const size_t at = m_headers.find(wanted);
    if (at == std::string::npos) return std::string();
    const size_t end = m_headers.find('\r', at);
    return m_headers.substr(at + wanted.size(), end - at - wanted.size());
  }
  size_t BodySize() const { return m_body.size(); }
  const std::string& Body() const { return m_body; }

 private:
  CURL* m_curl;
  std::string m_body, m_headers;
};

}  // namespace korvane::bench
