/*
 * Turns web requests into calls on the world data server's gateway or into files from the worlds
 * folder. Handle branches on the kind of target, and extension requests then split by ReqType into
 * log-in, session requests and publishing. A session request resolves its token, or gets a
 * short-lived anonymous session, before WorldRequest does the work. State between requests lives
 * in m_tokens, which ties tokens to sessions, in m_queries, which tracks open queries and their
 * limits, and in m_uploads, which stages worlds being published. SweepSessions has to be called
 * regularly, as it collects what clients left behind.
 */
#include "korweb/dispatcher.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>

#include "datapak/ui_utilities.h"
#include "helpers/password_scrambler.h"
#include "korweb/index_page.h"
#include "platform/kernel/files.h"

namespace korweb {
namespace {

// Compares without regard to case. The length test comes first because strncasecmp alone would
// accept a mere prefix: "login" equals "Login", but "Log" does not.
bool Equal(const std::string& a, const char* b) {
  return a.size() == strlen(b) && strncasecmp(a.data(), b, a.size()) == 0;
}

// A type added here also needs a branch in SessionRequest or WorldRequest, because WorldRequest
// treats whatever is left at its end as ExecuteSQL.
constexpr const char* kSessionTypes[] = {"Scene",     "Image",          "Library",   "Query",
                                         "SpatialQuery", "NextPacket", "StopQuery", "ExecuteSQL",
                                         "KeepAlive", "ClientActivity", "Logoff"};

// This list decides which requests must pass CheckPublisher. HandlePublishing handles whatever it
// has not matched as TestRemoteDSN, so a new entry needs a branch of its own there.
constexpr const char* kPublishingTypes[] = {"SupportsRemotePublishing", "CheckExistence", "CreateReplaceFile",
                                            "UnloadWorld",          "UnloadAllWorlds", "GetRemoteDSNs",
                                            "TestRemoteDSN"};

// Decodes the clients' "$hh" form (statements, for the allowance check).
bool DecodeDollarForm(const std::string& in, std::string& out) {
  char* decoded = nullptr;
  int count = 0;
  if (KcUtils::DecodeCanonicalString(in.c_str(), &decoded, &count) != S_OK) return false;
  // Built from the decoder's count, not from a terminator, so a zero byte inside the decoded text
  // is kept.
  out.assign(decoded, static_cast<size_t>(count));
  free(decoded);
  return true;
}

// Clients send passwords through the stored-password scrambler; the world
// data server hands them to the database as they are, so the clear text
// goes on. A text not in the scrambled form is taken as it stands.
std::string ClearPassword(const std::string& password) {
  CString text(password.data(), static_cast<int>(password.size()));
  CString data, version, charSet;
  // UnscramblePassword changes its argument in place. If either step fails, the untouched
  // parameter is returned, not the working copy.
  if (!ParseScrambledPassword(text, data, version, charSet) || !UnscramblePassword(text)) return password;
  return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
}

// Takes decimal digits only, with no sign or blanks. Ten digits always fit the 64-bit sum, and the
// range test after the loop decides: 4294967295 passes and 4294967296 is refused. On failure the
// caller's value is left unchanged.
bool ParseUnsigned(const std::string& text, unsigned& value) {
  if (text.empty() || text.size() > 10) return false;
  unsigned long long number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + static_cast<unsigned>(c - '0');
  }
  if (number > 0xFFFFFFFFull) return false;
  value = static_cast<unsigned>(number);
  return true;
}

bool ParseNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  // The viewers write a number's exponent sign unescaped ("1.23457e+06"),
  // which the query's decoding made a blank; a blank has no other place
  // in a number.
  std::string number = text;
  // "1.23457e 06" becomes "1.23457e+06" again and reads as 1234570.
  for (char& c : number)
    if (c == ' ') c = '+';
  char* end = nullptr;
  value = strtod(number.c_str(), &end);
  // The whole text must have been consumed, so "12abc" fails. The finite test is needed because
  // strtod also accepts "inf" and "nan". The output is written even when the result is false, so
  // callers must not use it then.
  return *end == '\0' && std::isfinite(value);
}

// The item types an Image request may name: the world's stock images and
// files of the image types, never its access file, queries or other files.
bool IsImageType(const std::string& type) {
  for (const char* known : {"img", "bmp", "gif", "jpg", "jpeg", "png", "ico", "wmf", "emf"})
    if (type.size() == strlen(known) && strncasecmp(type.data(), known, type.size()) == 0) return true;
  return false;
}

// Runs its function when the scope ends.
struct KcAtScopeEnd {
  // May stay empty, in which case nothing runs. A caller can thus declare the guard first and fill
  // it only when there is something to undo.
  std::function<void()> run;
  ~KcAtScopeEnd() {
    if (run) run();
  }
};

// Gives the six-bit value of a standard base64 character: 'A' is 0, 'a' is 26, '0' is 52. Anything
// else, '=' included, gives -1.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

KcKorwebReply::KcKorwebReply(KcKorwebReply&& other) noexcept
    : status(other.status),
      headers(std::move(other.headers)),
      contentType(std::move(other.contentType)),
      body(std::move(other.body)),
      file(other.file),
      pending(other.pending) {
  // The reply owns its open descriptor. Without this reset both objects would close the same
  // number, perhaps after it had been reused for another file.
  other.file.fd = -1;
}

KcKorwebReply& KcKorwebReply::operator=(KcKorwebReply&& other) noexcept {
  if (this != &other) {
    // The descriptor held so far is closed before it is overwritten, or it would leak. The
    // self-assignment test above keeps an object from closing the file it is about to keep.
    if (file.fd >= 0) close(file.fd);
    status = other.status;
    headers = std::move(other.headers);
    contentType = std::move(other.contentType);
    body = std::move(other.body);
    file = other.file;
    pending = other.pending;
    other.file.fd = -1;
  }
  return *this;
}

KcKorwebReply::~KcKorwebReply() {
  if (file.fd >= 0) close(file.fd);
}

// Hands the descriptor to the caller, who must close it from then on; the reply's destructor will
// not.
int KcKorwebReply::ReleaseFile() {
  const int fd = file.fd;
  file.fd = -1;
  return fd;
}

// Returns the first match without regard to case. A missing header and an empty one look the same
// to the caller.
std::string KcKorwebReply::Header(const std::string& name) const {
  for (const auto& [key, value] : headers)
    if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  return std::string();
}

// Meant for failures only: a success code would fall to the default and become 500.
int HttpStatusForResult(HRESULT result) {
  switch (result) {
    case E_INVALIDARG:
      return 400;
    case E_ACCESSDENIED:
      return 403;
    case KORWEB_RPC_E_OUT_OF_RESOURCES:
    case E_OUTOFMEMORY:
      return 503;
    case E_NOTIMPL:
      return 501;
    case KORWEB_E_NOT_FOUND:
      return 404;
    default:
      return 500;
  }
}

bool ParseBasicAuthorization(const std::string& header, std::string& userName, std::string& password) {
  if (header.size() < 6 || strncasecmp(header.c_str(), "Basic ", 6) != 0) return false;
  size_t start = 6;
  while (start < header.size() && header[start] == ' ') ++start;
  std::string decoded;
  unsigned buffer = 0;
  int bits = 0;
  size_t i = start;
  for (; i < header.size() && header[i] != '='; ++i) {
    const int value = Base64Value(header[i]);
    if (value < 0) return false;
    // Six bits are added per character and a byte is taken off once eight are there. For "YTpi",
    // 'Y' leaves 6 bits, 'T' makes 12 and yields 'a', 'p' makes 10 and yields ':', 'i' makes 8 and
    // yields 'b', giving "a:b". Old bits run off the top of the unsigned buffer harmlessly.
    buffer = (buffer << 6) | static_cast<unsigned>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      decoded += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  // After the first '=' only more padding may follow. Bits left over at that point are dropped.
  for (; i < header.size(); ++i)
    if (header[i] != '=') return false;
  // The first colon divides the two, so a password may contain colons but a user name cannot:
  // "ann:x:y" gives "ann" and "x:y".
  const size_t colon = decoded.find(':');
  if (colon == std::string::npos) return false;
  userName = decoded.substr(0, colon);
  password = decoded.substr(colon + 1);
  return true;
}

std::string RequestTypeOf(const KcKorwebRequest& request) {
  if (request.target.kind != KcTargetKind::Extension) return std::string();
  return request.target.Get("ReqType");
}

// Maps a client's text to a fixed set of spellings, so arbitrary input never comes back out:
// "LOGIN" gives "Login", an empty type "-" and anything unlisted "unknown".
std::string CanonicalRequestType(const std::string& type) {
  if (type.empty()) return "-";
  for (const char* known : kSessionTypes)
    if (Equal(type, known)) return known;
  for (const char* known : kPublishingTypes)
    if (Equal(type, known)) return known;
  if (Equal(type, "Login")) return "Login";
  if (Equal(type, "CompileXML")) return "CompileXML";
  return "unknown";
}

// An empty file name in the options selects the default file for the anonymous key or for the
// statement allowances. The publishers may be null, and CheckPublisher then refuses every
// publishing request.
KcKorwebDispatcher::KcKorwebDispatcher(KcWorldGateway& gateway, const KcWorldsFolder& worlds,
                                       const KcPublishers* publishers, const KcKorwebOptions& options)
    : m_gateway(gateway),
      m_worlds(worlds),
      m_publishers(publishers),
      m_options(options),
      m_tokens(options.sessionsPerAddress, options.sessionIdleMilliseconds, options.anonymousSessions,
               options.anonymousIdleMilliseconds,
               options.anonymousKeyFile.empty() ? KcSessionTokens::DefaultKeyFile() : options.anonymousKeyFile),
      m_queries(options.queriesPerSession, options.queriesPerAddress, options.queryIdleMilliseconds),
      m_statements(options.statementsFile.empty() ? KcStatementAllowances::DefaultFile() : options.statementsFile) {}

bool KcKorwebDispatcher::IsPublishing(const std::string& requestType) {
  for (const char* type : kPublishingTypes)
    if (Equal(requestType, type)) return true;
  return false;
}

// CompileXML is exempt because it is answered with 501 at once, without a call to the gateway.
// Types that are not known still count as needing a worker.
bool KcKorwebDispatcher::NeedsWorker(const KcKorwebRequest& request) {
  const std::string type = RequestTypeOf(request);
  return !type.empty() && !Equal(type, "CompileXML");
}

KcKorwebReply KcKorwebDispatcher::Text(int status, const std::string& text) const {
  KcKorwebReply reply;
  reply.status = status;
  reply.body = text;
  return reply;
}

std::string KcKorwebDispatcher::ForClients(const std::string& text) const {
  // Paths reach clients relative to the worlds folder.
  std::string out = text;
  const std::string root = m_worlds.Root() + "/";
  // Each search resumes where the last piece was cut out, since the rest of the text has moved up
  // to that position. With a root of /srv/worlds, "/srv/worlds/a/b.kor" becomes "a/b.kor".
  for (size_t at = out.find(root); at != std::string::npos; at = out.find(root, at)) out.erase(at, root.size());
  return out;
}

// The gateway's own text wins and is stripped of the worlds path first; the fixed phrases serve
// only when it gave none.
KcKorwebReply KcKorwebDispatcher::Failure(HRESULT result, const std::string& text) const {
  const int status = HttpStatusForResult(result);
  static const char* const kDefaults[] = {"Bad request", "Forbidden", "Not implemented", "Server busy",
                                          "The world data server failed"};
  const char* fallback = status == 400   ? kDefaults[0]
                         : status == 404 ? "Not found"
                         : status == 403 ? kDefaults[1]
                         : status == 501 ? kDefaults[2]
                         : status == 503 ? kDefaults[3]
                                         : kDefaults[4];
  return Text(status, text.empty() ? std::string(fallback) : ForClients(text));
}

// Takes over the descriptor on both paths: a failure closes it, a success moves it into the reply.
// The caller's file holds -1 afterwards and must not be closed again.
KcKorwebReply KcKorwebDispatcher::FileReply(HRESULT result, KcServedFile& file, const std::string& error) const {
  if (FAILED(result)) {
    if (file.fd >= 0) close(file.fd);
    file.fd = -1;
    return Failure(result, error);
  }
  KcKorwebReply reply;
  reply.contentType = "application/octet-stream";
  reply.file = file;
  file.fd = -1;
  return reply;
}

KcKorwebReply KcKorwebDispatcher::ServeFile(const std::string& path, const std::string& contentType) const {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info;
  // The size comes from the open descriptor, not from the path, so it belongs to the file being
  // sent even if the path is replaced meanwhile.
  if (fd < 0 || fstat(fd, &info) != 0) {
    if (fd >= 0) close(fd);
    return Text(404, "Not found");
  }
  KcKorwebReply reply;
  reply.contentType = contentType;
  reply.file.fd = fd;
  reply.file.size = static_cast<unsigned long long>(info.st_size);
  return reply;
}

KcKorwebReply KcKorwebDispatcher::Handle(KcKorwebRequest& request) {
  const KcRequestTarget& target = request.target;
  switch (target.kind) {
    case KcTargetKind::VersionProbe: {
      KcKorwebReply reply = Text(200, "");
      reply.headers.emplace_back("KorvaneServerMajorVersion", "4");
      return reply;
    }
    case KcTargetKind::Extension:
      // An extension request without a ReqType is a probe of what the server supports and needs no
      // session.
      if (!target.Find("ReqType")) {
        KcKorwebReply reply = Text(200, "");
        reply.headers.emplace_back("SupportsJava", "false");
        return reply;
      }
      return HandleExtension(request);
    case KcTargetKind::Index:
      return Index(request);
    case KcTargetKind::File:
      break;
  }
  // Only targets of the File kind get this far; the other kinds have returned above.
  if (request.method != "GET" && request.method != "HEAD") return Text(405, "Method not allowed");
  const std::optional<std::string> path = m_worlds.ResolveServedFile(target.folder, target.leaf);
  if (!path) return Text(404, "Not found");
  // World files go out as binary data and everything else here as HTML. The length test means that
  // a path must have something in front of ".kor".
  const bool html = !(path->size() > 4 && strcasecmp(path->c_str() + path->size() - 4, ".kor") == 0);
  return ServeFile(*path, html ? "text/html; charset=utf-8" : "application/octet-stream");
}

KcKorwebReply KcKorwebDispatcher::Index(const KcKorwebRequest& request) const {
  if (request.method != "GET" && request.method != "HEAD") return Text(405, "Method not allowed");
  if (!m_worlds.HasFolder(request.target.folder)) return Text(404, "Not found");
  KcKorwebReply reply = Text(200, IndexPage(m_worlds, request.target.folder, request.origin));
  reply.contentType = "text/html; charset=utf-8";
  return reply;
}

KcKorwebReply KcKorwebDispatcher::HandleExtension(KcKorwebRequest& request) {
  const std::string type = RequestTypeOf(request);
  if (Equal(type, "CompileXML")) return Text(501, "Not implemented");
  if (IsPublishing(type)) return HandlePublishing(request, type);
  if (Equal(type, "Login")) return Login(request);
  // Passes on the table's spelling, not the client's. SessionRequest and the methods below it can
  // therefore compare types with plain ==.
  for (const char* known : kSessionTypes)
    if (Equal(type, known)) return SessionRequest(request, known);
  return Text(400, "Unknown request type");
}

KcKorwebReply KcKorwebDispatcher::Login(KcKorwebRequest& request) {
  const KcRequestTarget& target = request.target;
  // A password never travels in a plain http query, and over plain http
  // at all only to a loopback listener or where the server allows it: it
  // is refused before any log-in is tried.
  if (target.Find("Password") && !request.secure) {
    // Where a plain-http password is let in, the client is told how.
    if (request.plainLoginAllowed)
      return Text(403, "A password never travels in the address: send it in a POST form body, e.g. curl --data "
                       "'UserName=NAME&Password=PASSWORD' '.../kserver?ReqType=Login&WorldName=WORLD'");
    return Text(403, "A password needs https");
  }
  // Values from the address are taken first, and form fields of the same name replace them below.
  // If a form repeats a field, its last value counts.
  std::string world = target.Get("WorldName"), userName = target.Get("UserName"), password = target.Get("Password");
  bool formPassword = false;
  for (const auto& [name, value] : request.form) {
    if (Equal(name, "WorldName")) world = value;
    if (Equal(name, "UserName")) userName = value;
    if (Equal(name, "Password")) {
      password = value;
      // Records that the field was present, so even an empty password in a form needs https or the
      // server's permission.
      formPassword = true;
    }
  }
  if (formPassword && !request.secure && !request.plainLoginAllowed) return Text(403, "A password needs https");
  const std::optional<std::string> worldPath = m_worlds.ResolveWorld(target.folder, world);
  // A malformed name is answered with 400 before the result of the lookup is looked at, so 404 is
  // left for well-formed names that match no world.
  if (!IsPlainName(world)) return Text(400, "Bad world name");
  if (!worldPath) return Text(404, "No such world");
  std::shared_ptr<KcGatewaySession> session;
  std::string error;
  const HRESULT result =
      m_gateway.CreateSession(*worldPath, request.clientAddress, userName, ClearPassword(password), session, error);
  // A success code without a session is also a failure and is reported as E_FAIL, which becomes
  // status 500.
  if (FAILED(result) || !session) {
    // Only a refused authentication is 401; a world that does not load or
    // a database that does not answer is the server's failure.
    if (result == E_ACCESSDENIED) return Text(401, "Failed to log in");
    LogFailedSession("a log-in to", *worldPath, FAILED(result) ? result : E_FAIL, error);
    return Failure(FAILED(result) ? result : E_FAIL, error);
  }
  const std::optional<std::string> token = m_tokens.Add(session, request.clientAddress, *worldPath);
  if (!token) {
    // The gateway session already exists when the token table refuses it, and nothing else refers
    // to it, so it must be ended here. It has opened no queries yet, so m_queries has nothing to
    // forget.
    session->End();
    return Text(503, "Too many sessions from this address");
  }
  KcKorwebReply reply = Text(200, "");
  reply.headers.emplace_back("Korvane-SessionId", *token);
  return reply;
}

KcKorwebReply KcKorwebDispatcher::SessionRequest(KcKorwebRequest& request, const std::string& type) {
  const KcRequestTarget& target = request.target;
  const std::string token = target.Get("SessionId");
  // No token or "-1" asks as anonymous; any other must be a token that this
  // server handed to this address: an unknown one makes no session.
  KcTokenUse use;
  if (!token.empty() && token != "-1") {
    use = m_tokens.Acquire(token, request.clientAddress);
    if (use.kind == KcTokenUse::Kind::Unknown) return Text(401, "No such session");
  }
  KcAtScopeEnd release;
  // Pairs the Acquire above with a release on every way out of this method. The token can be
  // captured by reference because it is declared before the guard and so outlives it; the captured
  // session pointer keeps the session alive until then.
  if (use.kind == KcTokenUse::Kind::Live && use.anonymous)
    release.run = [this, &token, session = use.session] { ReleaseAnonymous(token, session); };
  if (type == "KeepAlive" || type == "ClientActivity" || type == "Logoff") {
    // An anonymous token whose session ended has nothing to keep or end.
    if (use.kind == KcTokenUse::Kind::Anonymous) return Text(200, "");
    if (!use.session) return Text(401, "No such session");
    if (type == "Logoff") {
      // Remove returns nothing if the token is already gone, and the client still gets 200.
      if (std::shared_ptr<KcGatewaySession> ended = m_tokens.Remove(token, request.clientAddress)) EndSession(ended);
      return Text(200, "");
    }
    HRESULT result = use.session->Touch();
    // KeepAlive only touches the session, while ClientActivity also moves its request time, and
    // does so only if the touch succeeded.
    if (SUCCEEDED(result) && type == "ClientActivity") result = use.session->UpdateRequestTime();
    return FAILED(result) ? Failure(result, "") : Text(200, "");
  }
  if (type == "NextPacket" || type == "StopQuery") {
    // A request id belongs to its session: no other session may read it.
    if (!use.session) return Text(401, "No such session");
    // The world comes from the token, so a WorldName in the address has no effect on these two
    // types.
    return WorldRequest(request, type, use.session, use.world);
  }
  // The requests that name their world.
  if (!target.Find("WorldName")) return Text(400, "No world name");
  const std::string worldName = target.Get("WorldName");
  if (!IsPlainName(worldName)) return Text(400, "Bad world name");
  const std::optional<std::string> worldPath = m_worlds.ResolveWorld(target.folder, worldName);
  if (!worldPath) return Text(404, "No such world");
  // Also reached with an anonymous token whose session has ended: the client simply gets a new
  // session.
  if (!use.session) return AnonymousRequest(request, type, *worldPath);
  // A token is good only for the world it was issued for, even when the address names another
  // valid world.
  if (use.world != *worldPath) return Text(403, "The session belongs to another world");
  return WorldRequest(request, type, use.session, use.world);
}

KcKorwebReply KcKorwebDispatcher::AnonymousRequest(KcKorwebRequest& request, const std::string& type,
                                                   const std::string& world) {
  // Only a query keeps its session past the answer: those are held to
  // their limit. The others last as long as their worker (the worker pool
  // bounds them).
  const bool opensQuery = type == "Query" || type == "SpatialQuery";
  // The slot is reserved before the session is made and must be settled on every way out. A failed
  // creation or an answer without an open query gives it back; otherwise the session that receives
  // a token below keeps it.
  if (opensQuery && !m_tokens.ReserveAnonymous())
    return Text(503, "Server busy: too many anonymous queries open, ask again later");
  std::shared_ptr<KcGatewaySession> session;
  std::string error;
  const HRESULT result = m_gateway.CreateAnonymousSession(world, request.clientAddress, session, error);
  if (FAILED(result) || !session) {
    if (opensQuery) m_tokens.ReleaseAnonymous();
    // A world closed to anonymous users is no failure of the server's.
    if (HttpStatusForResult(FAILED(result) ? result : E_FAIL) >= 500)
      LogFailedSession("an anonymous session on", world, FAILED(result) ? result : E_FAIL, error);
    return Failure(FAILED(result) ? result : E_FAIL, error);
  }
  // For a query this reaches OpenQuery, which enters the session in m_queries on success. The test
  // below relies on that entry rather than on the reply's status.
  KcKorwebReply reply = WorldRequest(request, type, session, world);
  // A query's packets need its session: it lives on, with a token, while
  // it holds open queries. Any other answer is complete (a file goes out
  // from its open descriptor) and the session ends now.
  if (opensQuery && m_queries.Holds(session.get())) {
    reply.headers.emplace_back("Korvane-SessionId", m_tokens.AddAnonymous(session, request.clientAddress, world));
  } else {
    EndSession(session);
    if (opensQuery) m_tokens.ReleaseAnonymous();
  }
  return reply;
}

void KcKorwebDispatcher::ReleaseAnonymous(const std::string& token, const std::shared_ptr<KcGatewaySession>& session) {
  // The token table is given the test instead of a finished answer, so it can check for open
  // queries as it releases. Once the last packet has been read no query is held, and the session
  // can end with that same request.
  std::shared_ptr<KcGatewaySession> ended =
      m_tokens.Release(token, session.get(), [this](const KcGatewaySession* held) { return !m_queries.Holds(held); });
  if (ended) EndSession(ended);
}

KcKorwebLog& KcKorwebDispatcher::Log() {
  // Used until a log has been set. It is created on first use and shared by all dispatchers.
  static KcKorwebLog standardError;
  return m_log ? *m_log : standardError;
}

void KcKorwebDispatcher::LogFailedSession(const char* what, const std::string& world, HRESULT result,
                                          const std::string& error) {
  char code[16];
  // Eight hex digits after "0x" plus the terminator take 11 bytes of the 16; E_FAIL prints as
  // 0x80004005.
  snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(result));
  std::string text = std::string(what) + " " + m_worlds.Relative(world) + " failed (" + code + ")";
  // The copy loses its trailing full stops, blanks and line ends, so that the diagnosis can follow
  // after "; " on the same line.
  std::string reason = error;
  while (!reason.empty() && (reason.back() == '.' || reason.back() == ' ' || reason.back() == '\n')) reason.pop_back();
  if (!reason.empty()) text += ": " + reason;
  const std::string diagnosis = m_gateway.Diagnose(result, error);
  if (!diagnosis.empty()) text += "; " + diagnosis;
  // One line a minute for the same failure, however many log-ins fail.
  Log().WriteThrottled(std::string(what) + " " + world + " " + code + " " + error, KeLogLevel::Error, text);
}

KcKorwebReply KcKorwebDispatcher::OpenQuery(KcKorwebRequest& request, const std::string& type,
                                            const std::shared_ptr<KcGatewaySession>& session,
                                            const std::string& world) {
  const KcRequestTarget& target = request.target;
  const std::string query = target.Get("QueryName");
  // All checks on the request come before Admit, so a malformed request never costs a client one
  // of its older queries.
  if (query.empty()) return Text(400, "No query name");
  if (!IsPlainName(query)) return Text(400, "Bad query name");
  KcSpatialBox box;
  if (type == "SpatialQuery") {
    // All four edges are required: ParseNumber refuses an empty text, so a missing one ends in
    // "Bad box".
    if (!ParseNumber(target.Get("Left"), box.left) || !ParseNumber(target.Get("Top"), box.top) ||
        !ParseNumber(target.Get("Right"), box.right) || !ParseNumber(target.Get("Bottom"), box.bottom))
      return Text(400, "Bad box");
    box.indexColumn = target.Get("IndexColumn");
    if (box.indexColumn.empty()) return Text(400, "No index column");
  }
  // No client holds the server's connections with queries it left open.
  std::vector<KcOpenQueries::Held> closeFirst;
  if (!m_queries.Admit(session, request.clientAddress, closeFirst))
    return Text(503, "Too many open queries from this address: finish or stop one first");
  // Admit only names the older queries that must make room. Closing them at the gateway is done
  // here, before the new one is opened.
  for (const KcOpenQueries::Held& oldest : closeFirst) oldest.first->CloseRequest(oldest.second);
  unsigned requestId = 0;
  std::string error;
  const HRESULT result = session->OpenQuery(world, query, target.Get("Arguments"),
                                            type == "SpatialQuery" ? &box : nullptr, requestId, error);
  if (FAILED(result)) return Failure(result, error);
  // Entered only after the gateway has given out an id, so a failed open leaves no entry to clean
  // up.
  m_queries.Opened(session, request.clientAddress, requestId);
  KcKorwebReply reply = Text(200, "");
  reply.headers.emplace_back("Korvane-RequestId", std::to_string(requestId));
  return reply;
}

KcKorwebReply KcKorwebDispatcher::NextPacket(KcKorwebRequest& request,
                                             const std::shared_ptr<KcGatewaySession>& session,
                                             const std::string& world) {
  unsigned requestId = 0;
  if (!ParseUnsigned(request.target.Get("RequestId"), requestId)) return Text(400, "Bad request id");
  // A polled request waits a moment when it first comes (the packet is
  // usually being written), and not at all when it is asked again.
  const unsigned wait = !request.pollPacket   ? m_options.nextPacketWaitMilliseconds
                        : request.packetAsked ? 0
                                              : m_options.firstPacketPollMilliseconds;
  // A polled request passes through here several times. The flag on the request makes Asked run
  // once for all of those passes, to be matched by one Answered or Finished.
  if (!request.packetAsked) m_queries.Asked(session.get(), requestId);
  request.packetAsked = true;
  KcServedFile packet;
  std::string error;
  const HRESULT result = session->GetNextDataPacket(world, requestId, wait, packet, error);
  if (result == KORWEB_S_WAIT_TIMEOUT) {
    if (packet.fd >= 0) close(packet.fd);
    if (request.pollPacket) {
      KcKorwebReply reply = Text(202, "");
      // Marks the 202 as provisional: the same request is to be handed in again. Answered is left
      // out on purpose, since the client is still waiting; PacketWaitEnded supplies it if the
      // polling is given up.
      reply.pending = true;
      return reply;
    }
    m_queries.Answered(session.get(), requestId);
    return Text(202, "");
  }
  // Both S_FALSE and a success without a file mean that no packets are left. The query leaves the
  // table and the client sees "EOF" in place of the request id.
  if (result == S_FALSE || (SUCCEEDED(result) && packet.fd < 0)) {
    if (packet.fd >= 0) close(packet.fd);
    m_queries.Finished(session.get(), requestId);
    KcKorwebReply reply = Text(200, "");
    reply.headers.emplace_back("Korvane-RequestId", "EOF");
    return reply;
  }
  // A failed packet ends the query's entry as well, so a broken query does not go on counting
  // against the limits.
  if (FAILED(result))
    m_queries.Finished(session.get(), requestId);
  else
    m_queries.Answered(session.get(), requestId);
  KcKorwebReply reply = FileReply(result, packet, error);
  // FileReply turns a failure into another status, so the id goes out only with an actual packet.
  if (reply.status == 200) reply.headers.emplace_back("Korvane-RequestId", std::to_string(requestId));
  return reply;
}

// Closes the account that NextPacket opened with Asked when a polled wait runs out. If the session
// has gone meanwhile there is nothing to settle, and the client gets the same 202.
KcKorwebReply KcKorwebDispatcher::PacketWaitEnded(const KcKorwebRequest& request) {
  std::string world;
  unsigned requestId = 0;
  if (std::shared_ptr<KcGatewaySession> session = SessionOf(request, world);
      session && ParseUnsigned(request.target.Get("RequestId"), requestId))
    m_queries.Answered(session.get(), requestId);
  return Text(202, "");
}

std::shared_ptr<KcGatewaySession> KcKorwebDispatcher::SessionOf(const KcKorwebRequest& request, std::string& world) {
  const std::string token = request.target.Get("SessionId");
  // Text that does not have the form of a token is turned away without a lookup. The lookup itself
  // also takes the client's address.
  if (!IsSessionTokenForm(token)) return nullptr;
  return m_tokens.Find(token, request.clientAddress, &world);
}

void KcKorwebDispatcher::EndSession(const std::shared_ptr<KcGatewaySession>& session) {
  // The queries are forgotten first, so that the table counts none for a session that has ended.
  m_queries.ForgetSession(session.get());
  session->End();
}

KcKorwebReply KcKorwebDispatcher::WorldRequest(KcKorwebRequest& request, const std::string& type,
                                               const std::shared_ptr<KcGatewaySession>& session,
                                               const std::string& world) {
  const KcRequestTarget& target = request.target;
  std::string error;
  if (type == "Scene" || type == "Image" || type == "Library") {
    KcResourceKind kind = KcResourceKind::Scene;
    std::string name, itemType;
    if (type == "Scene") {
      name = target.Get("SceneName");
    } else if (type == "Image") {
      kind = KcResourceKind::Image;
      const std::string full = target.Get("ImageName");
      // Splits at the last dot, so "map.v2.png" gives the name "map.v2" and the type "png".
      const size_t dot = full.rfind('.');
      if (dot == std::string::npos) return Text(400, "The image name has no type");
      name = full.substr(0, dot);
      itemType = full.substr(dot + 1);
      if (!IsImageType(itemType)) return Text(400, "Not an image");
    } else {
      kind = KcResourceKind::Library;
      name = target.Get("LibraryName");
      itemType = "xfl";
    }
    // One check serves all three kinds. For an image it covers the name in front of the type,
    // since the type has already been matched against the fixed list.
    if (!IsPlainName(name)) return Text(400, "Bad item name");
    KcServedFile file;
    const HRESULT result = session->GetResourceFile(world, kind, name, itemType, file, error);
    return FileReply(result, file, error);
  }
  if (type == "Query" || type == "SpatialQuery") return OpenQuery(request, type, session, world);
  if (type == "NextPacket") return NextPacket(request, session, world);
  if (type == "StopQuery") {
    unsigned requestId = 0;
    if (!ParseUnsigned(target.Get("RequestId"), requestId)) return Text(400, "Bad request id");
    // The entry goes before the gateway is asked, so the client's slot is free again even if
    // closing fails there.
    m_queries.Finished(session.get(), requestId);
    const HRESULT result = session->CloseRequest(requestId);
    return FAILED(result) ? Failure(result, "") : Text(200, "");
  }
  // ExecuteSQL: only the statements the world's publisher allowed run here,
  // so no client can send the database a statement of its own.
  const std::string connection = target.Get("ConnName");
  std::string statement;
  if (connection.empty() || !DecodeDollarForm(target.Get("Statement"), statement) || statement.empty())
    return Text(400, "Bad statement");
  // The check is made on the decoded text, and that same string is executed below. Checking the
  // encoded form instead would let two spellings of one statement be judged differently.
  if (!m_statements.Allowed(world, statement)) return Text(403, "This statement is not allowed on this server");
  std::string result;
  const HRESULT hr = session->ExecuteStatement(world, connection, statement, result);
  // On failure the result string carries the error text, not rows.
  if (FAILED(hr)) return Failure(hr, result);
  return Text(200, result);
}

KcKorwebReply KcKorwebDispatcher::CheckPublisher(const KcKorwebRequest& request) const {
  KcKorwebReply reply;
  // Status 0 is no HTTP status; it tells HandlePublishing that the publisher may go on.
  reply.status = 0;
  if (!m_publishers) return Text(403, "403 Forbidden");
  if (!request.secure) return Text(403, "Publishing to this server needs https");
  std::string userName, password;
  // A header that cannot be read and a wrong password get the same 401, so the answer does not
  // tell which it was. The challenge header lets a client ask its user for a name and password.
  if (!ParseBasicAuthorization(request.authorization, userName, password) ||
      !m_publishers->Check(userName, password)) {
    reply = Text(401, "Unauthorized");
    reply.headers.emplace_back("WWW-Authenticate", "Basic realm=\"Korvane publishing\", charset=\"UTF-8\"");
  }
  return reply;
}

KcKorwebReply KcKorwebDispatcher::HandlePublishing(KcKorwebRequest& request, const std::string& type) {
  KcKorwebReply refusal = CheckPublisher(request);
  if (refusal.status != 0) {
    // The body was already stored in a temporary file before the publisher was checked, so a
    // refusal has to remove it.
    if (!request.uploadFile.empty()) unlink(request.uploadFile.c_str());
    return refusal;
  }
  const KcRequestTarget& target = request.target;
  if (Equal(type, "SupportsRemotePublishing")) return Text(200, "");
  if (Equal(type, "CreateReplaceFile")) return Upload(request);
  if (Equal(type, "CheckExistence")) {
    const std::string name = target.Get("FileName");
    std::vector<std::string> segments = target.folder;
    // The name may hold several parts: "atlas\map.png" asked in the folder "maps" gives maps,
    // atlas, map.png. Only the parts added here are tested below, as the loop starts behind the
    // target's own folders.
    for (std::string& part : SplitAtBackslashes(name)) segments.push_back(std::move(part));
    for (size_t i = target.folder.size(); i < segments.size(); ++i)
      if (!IsPlainName(segments[i])) return Text(400, "Bad file name");
    return m_worlds.ResolveFile(segments) ? Text(200, "") : Text(404, "Not found");
  }
  if (Equal(type, "UnloadWorld")) {
    const std::string worldName = target.Get("WorldName");
    if (!IsPlainName(worldName)) return Text(400, "Bad world name");
    const std::optional<std::string> world = m_worlds.ResolveWorld(target.folder, worldName);
    if (!world) return Text(404, "No such world");
    const HRESULT result = m_gateway.UnloadWorld(*world);
    return FAILED(result) ? Failure(result, "") : Text(200, "");
  }
  if (Equal(type, "UnloadAllWorlds")) {
    const HRESULT result = m_gateway.UnloadAllWorlds();
    return FAILED(result) ? Failure(result, "") : Text(200, "");
  }
  if (Equal(type, "GetRemoteDSNs")) {
    std::string names;
    const HRESULT result = m_gateway.GetRemoteDSNs(names);
    return FAILED(result) ? Failure(result, "") : Text(200, names);
  }
  // TestRemoteDSN
  const std::string dsn = target.Get("DSN");
  if (dsn.empty()) return Text(400, "No data source name");
  std::string error;
  const HRESULT result =
      m_gateway.TestRemoteDSN(dsn, target.Get("UserName"), ClearPassword(target.Get("Password")), error);
  // This 401 means that the database refused the name and password being tested, not that the
  // publisher was refused.
  if (result == E_ACCESSDENIED) return Text(401, error.empty() ? std::string("Failed to log in") : error);
  return FAILED(result) ? Failure(result, error) : Text(200, "");
}

namespace {

// How long a world's staging folder waits for its next part.
constexpr std::chrono::minutes kStagingIdle{10};

// The world whose upload a target name belongs to: "world\item" or
// "world.kor"; empty for another file.
std::string UploadedWorld(const std::vector<std::string>& parts) {
  // "atlas\map.png" and "atlas.kor" both belong to the world atlas, while "readme.txt" gives an
  // empty name. A bare ".kor" gives an empty name too, because it has nothing in front of the
  // ending.
  if (parts.size() == 2) return parts[0];
  if (parts.size() == 1 && parts[0].size() > 4 && strcasecmp(parts[0].c_str() + parts[0].size() - 4, ".kor") == 0)
    return parts[0].substr(0, parts[0].size() - 4);
  return std::string();
}

}  // namespace

// Owns the temporary file named in uploadFile: each way out either renames it to its target or
// unlinks it, and the name is cleared after a successful rename. The parts of a world are only
// staged; sending the world file is what puts them in place.
KcKorwebReply KcKorwebDispatcher::Upload(KcKorwebRequest& request) {
  if (request.method != "POST" || request.uploadFile.empty()) {
    if (!request.uploadFile.empty()) unlink(request.uploadFile.c_str());
    return Text(400, "An upload is a POST of a name, a zero byte and the file");
  }
  const std::vector<std::string> parts = SplitAtBackslashes(request.uploadName);
  const std::optional<std::string> folder = m_worlds.ResolveFolder(request.target.folder);
  // One or two parts are accepted, a file in the folder or an item of a world, so an upload cannot
  // create deeper folders.
  bool valid = folder.has_value() && !parts.empty() && parts.size() <= 2;
  for (const std::string& part : parts) valid = valid && IsPlainName(part);
  if (!valid) {
    unlink(request.uploadFile.c_str());
    return Text(400, "Bad target name");
  }
  const std::string world = UploadedWorld(parts);
  const auto refuse = [&](const std::string& reason) {
    unlink(request.uploadFile.c_str());
    request.uploadFile.clear();
    // One failure throws away all staged parts of the world, so a world with a missing item is
    // never swapped in; the publisher has to send its parts again.
    if (!world.empty()) m_uploads.Drop(*folder, world);
    return Text(500, "The file " + request.uploadName + " cannot be written: " + reason);
  };
  std::string error;
  // A world's part waits in the world's staging folder.
  if (parts.size() == 2) {
    const std::optional<std::string> target = m_uploads.PartPath(*folder, world, parts[1], error);
    if (!target) return refuse(error);
    // A rename works only within one file system. If the temporary file lies on another, this
    // fails and the publisher gets the system's reason.
    if (rename(request.uploadFile.c_str(), target->c_str()) != 0) return refuse(strerror(errno));
    request.uploadFile.clear();
    return Text(200, "");
  }
  // The world file comes last: every part arrived, and the staged world
  // takes the old one's place before the world file does.
  const bool swapped = !world.empty() && m_uploads.SwapIn(*folder, world, error);
  // Judged by the error text because false has two meanings: the swap failed, or there was nothing
  // to swap, as with a file that belongs to no world.
  if (!error.empty()) return refuse(error);
  const std::optional<std::string> target = m_worlds.PrepareUploadTarget(request.target.folder, request.uploadName);
  if (!target) {
    unlink(request.uploadFile.c_str());
    return Text(400, "Bad target name");
  }
  // The rename replaces an existing file in one step, so a reader finds either the old file or the
  // new one, never half of one.
  if (rename(request.uploadFile.c_str(), target->c_str()) != 0) return refuse(strerror(errno));
  request.uploadFile.clear();
  korvane::FlushFolderOf(*target);
  // The world data server reads the new world from now on.
  if (swapped)
    if (const std::optional<std::string> resolved = m_worlds.ResolveWorld(request.target.folder, world))
      m_gateway.UnloadWorld(*resolved);
  // A server of a group shares what it was given: the swapped-in world's
  // parts, then its world file; until the store took them the publish has
  // not reached the group.
  if (m_uploadSink) {
    std::vector<std::string> stored;
    if (swapped) stored = KcWorldsFolder::FilesIn(*folder + "/" + world);
    // Appended last, so the world file reaches the group's store only after all the parts it
    // needs.
    stored.push_back(*target);
    std::string reason;
    // Stops at the first file the store refuses. What was put in place on this server stays, and
    // the 503 tells the publisher that the group does not have it.
    for (const std::string& path : stored)
      if (!m_uploadSink->Stored(m_worlds.Relative(path), path, reason))
        return Text(503, "The file is on this server but the group's store did not take it: " + reason);
  }
  return Text(200, "");
}

void KcKorwebDispatcher::AbandonUpload(const KcKorwebRequest& request) {
  const std::string world = UploadedWorld(SplitAtBackslashes(request.uploadName));
  // Files that belong to no world have no staging folder, so there is nothing to drop. The name is
  // tested because Upload's own check may not have run for this request.
  if (world.empty() || !IsPlainName(world)) return;
  if (const std::optional<std::string> folder = m_worlds.ResolveFolder(request.target.folder))
    m_uploads.Drop(*folder, world);
}

// The order matters: idle queries are taken out of their table first, so that a session they leave
// empty already counts as holding nothing when the expired ones are picked in the same pass.
void KcKorwebDispatcher::SweepSessions() {
  // Uploads a publisher gave up on leave nothing behind.
  m_uploads.DropIdle(kStagingIdle);
  // Queries nobody asks for any more give their connections back; an
  // anonymous session left without queries then ends.
  for (const KcOpenQueries::Held& idle : m_queries.TakeIdle()) idle.first->CloseRequest(idle.second);
  const auto holdsNothing = [this](const KcGatewaySession* session) { return !m_queries.Holds(session); };
  // Sessions are taken out of the token table before they end, so a new request can no longer
  // reach them by token.
  for (const std::shared_ptr<KcGatewaySession>& session : m_tokens.TakeExpired(holdsNothing)) EndSession(session);
}

void KcKorwebDispatcher::EndAllSessions() {
  // TakeAll hands over the sessions whether or not they still hold queries; EndSession drops those
  // queries from the table.
  for (const std::shared_ptr<KcGatewaySession>& session : m_tokens.TakeAll()) EndSession(session);
}

}  // namespace korweb
