// A small libcurl client of the web server's tests: one request, its status,
// headers and body; the certificate of a test server is not checked.
#pragma once

#include <curl/curl.h>
#include <strings.h>

#include <string>
#include <utility>
#include <vector>

namespace korweb_test {

struct Fetched {
  long status = 0;
  std::string headers;
  std::string body;
  CURLcode code = CURLE_OK;
  // The value of a reply header (first match, any case), "" when none.
  std::string Header(const std::string& name) const {
    const std::string wanted = name + ":";
    size_t at = 0;
    while (at < headers.size()) {
      const size_t end = headers.find("\r\n", at);
      const std::string line = headers.substr(at, end == std::string::npos ? std::string::npos : end - at);
      if (line.size() >= wanted.size() && strncasecmp(line.c_str(), wanted.c_str(), wanted.size()) == 0) {
        std::string value = line.substr(wanted.size());
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        return value;
      }
      if (end == std::string::npos) break;
      at = end + 2;
    }
    return std::string();
  }
};

inline size_t Append(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

struct FetchOptions {
  std::string post;
  bool hasPost = false;
  std::vector<std::string> headers;
  std::string credentials;  // "name:password" for Basic
  long timeoutMs = 20000;
  // The client goes away once this many body bytes came (0: never).
  size_t stopAfterBytes = 0;
  std::string fromAddress;  // the local address to connect from ("": any)
};

// The options of a POST of an application/x-www-form-urlencoded body.
inline FetchOptions FormPost(std::string body) {
  FetchOptions form;
  form.hasPost = true;
  form.post = std::move(body);
  form.headers = {"Content-Type: application/x-www-form-urlencoded"};
  return form;
}

struct BodySink {
  std::string* body;
  size_t limit;
};

inline size_t AppendBody(char* data, size_t size, size_t count, void* out) {
  auto* sink = static_cast<BodySink*>(out);
  sink->body->append(data, size * count);
  // Fewer bytes than given ends the transfer.
  if (sink->limit != 0 && sink->body->size() >= sink->limit) return 0;
  return size * count;
}

inline Fetched Fetch(const std::string& url, const FetchOptions& options = FetchOptions()) {
  Fetched fetched;
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.timeoutMs);
  if (!options.fromAddress.empty()) curl_easy_setopt(curl, CURLOPT_INTERFACE, options.fromAddress.c_str());
  BodySink sink{&fetched.body, options.stopAfterBytes};
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Append);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &fetched.headers);
  curl_slist* headers = nullptr;
  for (const std::string& header : options.headers) headers = curl_slist_append(headers, header.c_str());
  if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (options.hasPost) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, options.post.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(options.post.size()));
  }
  if (!options.credentials.empty()) {
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    curl_easy_setopt(curl, CURLOPT_USERPWD, options.credentials.c_str());
  }
  fetched.code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &fetched.status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return fetched;
}

}  // namespace korweb_test
