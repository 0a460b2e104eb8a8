/*
 * Each fetch builds an address under the world's folder, sends it as one blocking GET and hands
 * the body over only when the status is 200. Any completed exchange may also bring a session id in
 * its reply headers; it is kept under a lock and put into later kserver requests, so the answer to
 * the world file can start the session the scene request uses. Get itself reports only transfer
 * failures, and its callers judge the status.
 */
#include "viewer/korscope/world_web_client.h"

#include <curl/curl.h>
#include <strings.h>

#include <cstdio>

struct KcWorldWebClient::Reply {
  long status = 0;
  std::string headers;
  std::string body;

  // Matches at the start of a line with the colon included, in any letter case:
  // "Korvane-SessionId" finds "korvane-sessionid: 42" and gives "42". The first match counts, and
  // no match gives an empty string.
  std::string Header(const char* name) const {
    const std::string wanted = std::string(name) + ":";
    for (size_t at = 0; at < headers.size();) {
      size_t end = headers.find('\n', at);
      if (end == std::string::npos) end = headers.size();
      if (strncasecmp(headers.c_str() + at, wanted.c_str(), wanted.size()) == 0) {
        std::string value = headers.substr(at + wanted.size(), end - at - wanted.size());
        while (!value.empty() && (value.front() == ' ')) value.erase(0, 1);
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
        return value;
      }
      at = end + 1;
    }
    return std::string();
  }
};

namespace {

// curl may deliver a reply in many pieces, so they are appended; returning less than was given
// would make curl abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

// The reply's status and the first line of its text, for messages.
std::string Described(long status, const std::string& body) {
  std::string text = "the server answered " + std::to_string(status);
  const std::string line = body.substr(0, body.find('\n'));
  if (!line.empty()) text += ": " + line.substr(0, 200);
  return text;
}

struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
  ~CurlGlobal() { curl_global_cleanup(); }
};

}  // namespace

KcWorldWebClient::KcWorldWebClient(std::string folder, std::string world)
    : m_folder(std::move(folder)), m_world(std::move(world)) {
  // The first client sets curl up, before it can make a handle; later clients share that, and it
  // is released at program exit.
  static CurlGlobal global;
}

KcWorldWebClient::~KcWorldWebClient() = default;

std::string KcWorldWebClient::GetSessionId() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_sessionId;
}

std::string KcWorldWebClient::Escape(const std::string& value) const {
  char* escaped = curl_easy_escape(nullptr, value.c_str(), static_cast<int>(value.size()));
  std::string text = escaped != nullptr ? escaped : "";
  curl_free(escaped);
  return text;
}

// The arguments are empty or start with "&", with their values already escaped: ("Logoff", "") in
// session 7 gives "<folder>kserver?ReqType=Logoff&SessionId=7".
std::string KcWorldWebClient::Request(const std::string& type, const std::string& arguments) const {
  return m_folder + "kserver?ReqType=" + type + arguments + "&SessionId=" + Escape(GetSessionId());
}

void KcWorldWebClient::KeepSession(const Reply& reply) {
  const std::string session = reply.Header("Korvane-SessionId");
  // An answer without the header leaves the current session in force.
  if (session.empty()) return;
  std::lock_guard<std::mutex> guard(m_lock);
  m_sessionId = session;
}

bool KcWorldWebClient::Get(const std::string& url, Reply& reply, std::string& error) {
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    error = "out of memory";
    return false;
  }
  curl_slist* headers = curl_slist_append(nullptr, "Encode: binary/WIN32");
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Collect);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply.headers);
  const CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  // curl does not copy the header list, so it must live until the transfer is over.
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  if (code != CURLE_OK) {
    error = curl_easy_strerror(code);
    return false;
  }
  KeepSession(reply);
  return true;
}

bool KcWorldWebClient::FetchWorldFile(std::string& bytes, std::string& error) {
  Reply reply;
  if (!Get(m_folder + Escape(m_world) + ".kor", reply, error)) return false;
  if (reply.status != 200) {
    error = Described(reply.status, reply.body);
    return false;
  }
  bytes = std::move(reply.body);
  return true;
}

bool KcWorldWebClient::FetchScene(const std::string& sceneName, std::string& bytes, std::string& error) {
  Reply reply;
  if (!Get(Request("Scene", "&WorldName=" + Escape(m_world) + "&SceneName=" + Escape(sceneName) + "&Version=4.0"),
           reply, error))
    return false;
  if (reply.status != 200) {
    error = Described(reply.status, reply.body);
    return false;
  }
  bytes = std::move(reply.body);
  return true;
}

void KcWorldWebClient::Logoff() {
  if (GetSessionId() == "-1") return;
  Reply reply;
  std::string ignored;
  Get(Request("Logoff", ""), reply, ignored);
  // Locked only after Get, because Request and KeepSession take the same non-recursive lock. The
  // reset comes last and even after a failed request, so an id in the logoff's own answer does not
  // stay.
  std::lock_guard<std::mutex> guard(m_lock);
  m_sessionId = "-1";
}
