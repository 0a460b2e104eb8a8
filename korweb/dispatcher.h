// The world web server's answers: one request in, one reply out, with no
// HTTP library in sight (the server layer reads requests and writes replies;
// tests call the dispatcher directly).
//
// "<folder>/kserver?ReqType=..." requests drive the world data server through
// a KcWorldGateway in the order of its clients: a log-in makes a session and
// a token; each later request finds its session by that token and asks the
// world for files, query packets or statement results. Publishing requests
// need a publishers file, https and Basic credentials.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "korweb/publishers.h"
#include "korweb/request_target.h"
#include "korweb/session_tokens.h"
#include "korweb/world_gateway.h"
#include "korweb/worlds_folder.h"

namespace korweb {

struct KcKorwebRequest {
  std::string method = "GET";
  bool secure = false;  // received over https
  std::string clientAddress;
  KcRequestTarget target;
  // The parameters of a POST form body (application/x-www-form-urlencoded).
  std::vector<std::pair<std::string, std::string>> form;
  std::string authorization;  // the Authorization header as received
  // CreateReplaceFile: the name before the body's zero byte, and the
  // temporary file in the worlds folder that holds the bytes after it (the
  // dispatcher moves it into place or removes it).
  std::string uploadName;
  std::string uploadFile;
};

struct KcKorwebReply {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string contentType = "text/plain; charset=utf-8";
  std::string body;
  KcServedFile file;  // when file.fd >= 0 the body is that file (the reply owns it)

  KcKorwebReply() = default;
  KcKorwebReply(KcKorwebReply&& other) noexcept;
  KcKorwebReply& operator=(KcKorwebReply&& other) noexcept;
  ~KcKorwebReply();
  // Takes the descriptor away from the reply (the caller closes it).
  int ReleaseFile();
  std::string Header(const std::string& name) const;
};

struct KcKorwebOptions {
  size_t sessionsPerAddress = 64;
  // A token unused this long is dropped and its session ended.
  unsigned long long sessionIdleMilliseconds = 30ull * 60 * 1000;
  unsigned nextPacketWaitMilliseconds = 20000;
};

// The status of a failed call of the world data server.
int HttpStatusForResult(HRESULT result);
// "Basic <base64 of name:password>" into its two parts; false when damaged.
bool ParseBasicAuthorization(const std::string& header, std::string& userName, std::string& password);
// The request's ReqType ("" when none).
std::string RequestTypeOf(const KcKorwebRequest& request);
// The known request type of that name in its own spelling, "-" for none
// and "unknown" for another text (the log shows only these).
std::string CanonicalRequestType(const std::string& type);

class KcKorwebDispatcher {
 public:
  // publishers: null when no publishers file was given (publishing is then
  // refused with "403 Forbidden").
  KcKorwebDispatcher(KcWorldGateway& gateway, const KcWorldsFolder& worlds, const KcPublishers* publishers,
                     const KcKorwebOptions& options = KcKorwebOptions());

  KcKorwebReply Handle(KcKorwebRequest& request);

  // True for the requests that run on the worker pool (those that call the
  // world data server); the others are answered at once.
  static bool NeedsWorker(const KcKorwebRequest& request);
  // For a publishing request, the refusal to send before its body is read;
  // a reply with status 0 when it may go on.
  KcKorwebReply CheckPublisher(const KcKorwebRequest& request) const;
  static bool IsPublishing(const std::string& requestType);

  // Ends the sessions of tokens gone idle or dead; the server runs it now
  // and then. EndAllSessions at shut-down.
  void SweepSessions();
  void EndAllSessions();
  KcSessionTokens& Tokens() { return m_tokens; }

 private:
  KcKorwebReply HandleExtension(KcKorwebRequest& request);
  KcKorwebReply HandlePublishing(KcKorwebRequest& request, const std::string& type);
  KcKorwebReply Login(KcKorwebRequest& request);
  KcKorwebReply SessionRequest(KcKorwebRequest& request, const std::string& type);
  KcKorwebReply WorldRequest(KcKorwebRequest& request, const std::string& type, KcGatewaySession& session,
                             const std::string& world);
  KcKorwebReply Upload(KcKorwebRequest& request);
  KcKorwebReply ServeFile(const std::string& path, const std::string& contentType) const;
  // The served file of a successful call (the reply takes its descriptor),
  // else the failure (the descriptor is closed).
  KcKorwebReply FileReply(HRESULT result, KcServedFile& file, const std::string& error) const;
  KcKorwebReply Failure(HRESULT result, const std::string& text) const;
  KcKorwebReply Text(int status, const std::string& text) const;
  std::string ForClients(const std::string& text) const;
  bool StatementAllowed(const std::string& world, const std::string& statement) const;

  KcWorldGateway& m_gateway;
  const KcWorldsFolder& m_worlds;
  const KcPublishers* m_publishers;
  KcKorwebOptions m_options;
  KcSessionTokens m_tokens;
};

}  // namespace korweb
