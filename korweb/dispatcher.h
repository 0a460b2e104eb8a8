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

#include "korweb/korweb_log.h"
#include "korweb/open_queries.h"
#include "korweb/publishers.h"
#include "korweb/request_target.h"
#include "korweb/session_tokens.h"
#include "korweb/statement_allowances.h"
#include "korweb/upload_staging.h"
#include "korweb/world_gateway.h"
#include "korweb/worlds_folder.h"

namespace korweb {

struct KcKorwebRequest {
  std::string method = "GET";
  bool secure = false;  // received over https
  // A password may come over plain http: the listener is a loopback
  // address, or the server was told to allow it.
  bool plainLoginAllowed = false;
  // NextPacket: answer at once; when no packet is ready yet the reply is
  // pending and the server asks again (PacketWaitEnded when it gives up).
  bool pollPacket = false;
  bool packetAsked = false;  // the dispatcher counted the ask already
  std::string clientAddress;
  // "http://host:port" as the client reached the server (the index page's
  // addresses start with it); "" when unknown.
  std::string origin;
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
  bool pending = false;  // no packet yet (see KcKorwebRequest::pollPacket)

  KcKorwebReply() = default;
  KcKorwebReply(KcKorwebReply&& other) noexcept;
  KcKorwebReply& operator=(KcKorwebReply&& other) noexcept;
  ~KcKorwebReply();
  // Takes the descriptor away from the reply (the caller closes it).
  int ReleaseFile();
  std::string Header(const std::string& name) const;
};

struct KcKorwebOptions {
  // Logged-in sessions of one client address.
  size_t sessionsPerAddress = 64;
  // A token unused this long is dropped and its session ended.
  unsigned long long sessionIdleMilliseconds = 30ull * 60 * 1000;
  // Anonymous sessions kept for open queries, of all addresses together
  // (an anonymous request that opens no query ends its session with its
  // answer), and how long one may go unused. Keep the first (plus the
  // workers) well below the world data server's "Concurrent Users", so
  // that anonymous traffic never refuses a log-in.
  size_t anonymousSessions = 256;
  unsigned long long anonymousIdleMilliseconds = 60000;
  unsigned nextPacketWaitMilliseconds = 20000;
  // A NextPacket asked for by the server (KcKorwebRequest::pollPacket)
  // first waits this long on its worker; a packet not ready by then waits
  // in the server's packet waits, holding no worker.
  unsigned firstPacketPollMilliseconds = 25;
  // Open queries: per session (one more closes the session's oldest), per
  // client address (one more is refused with 503), and how long a query
  // may go without a packet asked for before it is closed.
  size_t queriesPerSession = 4;
  size_t queriesPerAddress = 16;
  unsigned long long queryIdleMilliseconds = 15000;
  // Where the statement allowances are kept (empty: the default file).
  std::string statementsFile;
  // Where the anonymous tokens' key is kept (empty: the default file).
  std::string anonymousKeyFile;
};

// Where a server of a group hands each upload once it is in place, so that
// the other servers serve it too (shared_worlds.h).
class KcUploadSink {
 public:
  virtual ~KcUploadSink() = default;
  // The file at `path` (relative to the worlds folder: `relativePath`) was
  // published; false with the reason when it could not be shared.
  virtual bool Stored(const std::string& relativePath, const std::string& path, std::string& reason) = 0;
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
  // Where the dispatcher's lines go (failed log-ins with their reason); the
  // server sets its own log. Without one, standard error.
  void SetLog(KcKorwebLog* log) { m_log = log; }
  // The group's store of uploads (null: the uploads stay on this server).
  void SetUploadSink(KcUploadSink* sink) { m_uploadSink = sink; }
  // The answer to a polled NextPacket whose wait ran out (202).
  KcKorwebReply PacketWaitEnded(const KcKorwebRequest& request);

  // True for the requests that run on the worker pool (those that call the
  // world data server); the others are answered at once.
  static bool NeedsWorker(const KcKorwebRequest& request);
  // For a publishing request, the refusal to send before its body is read;
  // a reply with status 0 when it may go on.
  KcKorwebReply CheckPublisher(const KcKorwebRequest& request) const;
  static bool IsPublishing(const std::string& requestType);

  // Ends the sessions of tokens gone idle or dead and closes the queries
  // gone idle; the server runs it every second or so. EndAllSessions at
  // shut-down.
  void SweepSessions();
  void EndAllSessions();
  // An upload whose file could not be written: the world it belongs to
  // (its part "world\item" or its world file "world.kor") drops its
  // staging folder.
  void AbandonUpload(const KcKorwebRequest& request);
  KcSessionTokens& Tokens() { return m_tokens; }
  KcOpenQueries& OpenQueries() { return m_queries; }
  unsigned PacketWaitMilliseconds() const { return m_options.nextPacketWaitMilliseconds; }

 private:
  KcKorwebReply HandleExtension(KcKorwebRequest& request);
  KcKorwebReply HandlePublishing(KcKorwebRequest& request, const std::string& type);
  KcKorwebReply Login(KcKorwebRequest& request);
  KcKorwebReply Index(const KcKorwebRequest& request) const;
  KcKorwebReply OpenQuery(KcKorwebRequest& request, const std::string& type,
                          const std::shared_ptr<KcGatewaySession>& session, const std::string& world);
  KcKorwebReply NextPacket(KcKorwebRequest& request, const std::shared_ptr<KcGatewaySession>& session,
                           const std::string& world);
  // The session of the request's token, for the requests that need one.
  std::shared_ptr<KcGatewaySession> SessionOf(const KcKorwebRequest& request, std::string& world);
  void EndSession(const std::shared_ptr<KcGatewaySession>& session);
  KcKorwebReply SessionRequest(KcKorwebRequest& request, const std::string& type);
  // A request without a session: run in a short-lived anonymous session,
  // which lives on with a token only when the request left a query open.
  KcKorwebReply AnonymousRequest(KcKorwebRequest& request, const std::string& type, const std::string& world);
  // A request on a live anonymous session is done: the session ends when
  // no request uses it and it holds no query.
  void ReleaseAnonymous(const std::string& token, const std::shared_ptr<KcGatewaySession>& session);
  // A session that could not be made (not a refused log-in), with the
  // reason and what mends it, for the log.
  void LogFailedSession(const char* what, const std::string& world, HRESULT result, const std::string& error);
  KcKorwebLog& Log();
  KcKorwebReply WorldRequest(KcKorwebRequest& request, const std::string& type,
                             const std::shared_ptr<KcGatewaySession>& session, const std::string& world);
  KcKorwebReply Upload(KcKorwebRequest& request);
  KcKorwebReply ServeFile(const std::string& path, const std::string& contentType) const;
  // The served file of a successful call (the reply takes its descriptor),
  // else the failure (the descriptor is closed).
  KcKorwebReply FileReply(HRESULT result, KcServedFile& file, const std::string& error) const;
  KcKorwebReply Failure(HRESULT result, const std::string& text) const;
  KcKorwebReply Text(int status, const std::string& text) const;
  std::string ForClients(const std::string& text) const;

  KcWorldGateway& m_gateway;
  const KcWorldsFolder& m_worlds;
  const KcPublishers* m_publishers;
  KcKorwebOptions m_options;
  KcSessionTokens m_tokens;
  KcOpenQueries m_queries;
  KcStatementAllowances m_statements;
  KcUploadStaging m_uploads;
  KcKorwebLog* m_log = nullptr;
  KcUploadSink* m_uploadSink = nullptr;
};

}  // namespace korweb
