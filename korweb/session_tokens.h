// The session tokens that the web server hands to its clients in place of
// KorServer's session ids: 32 lower-case hexadecimal digits. A token is
// bound to the session object it was made for and to the client address
// that asked for it, so a guessed or reused KorServer id never reaches
// another user's session.
//
// A log-in's token is 128 random bits from the kernel (getrandom); an
// address holds at most `perAddressLimit` of them.
//
// Anonymous requests (SessionId -1 or none) cost no lasting session: each
// runs in a short-lived anonymous session that ends with its answer, unless
// it opened a query, whose packets need the session. Such a session gets a
// token too, lives while it holds open queries or serves a request, and
// ends when it holds neither (or after a minute unused). An anonymous token
// is 8 random bytes and 8 bytes of an HMAC over them and the client
// address, under a key kept in a file of korweb's settings (made with mode
// 0600 the first time; so a token outlives a restart of the server, as a
// viewer holding it expects): once its session has ended, the token
// still proves that it was handed to that address for anonymous use, and a
// request with it is served as anonymous, with no state kept for it. Any
// other token that names no live session is unknown. Anonymous sessions
// kept for queries, of all addresses together, are held to
// `anonymousLimit`, so anonymous traffic never takes the room that log-ins
// need.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "korweb/world_gateway.h"

namespace korweb {

// 32 lower-case hexadecimal digits of getrandom's bytes.
std::string NewSessionToken();
// True for a text of that form.
bool IsSessionTokenForm(const std::string& text);

// What a token names for a request from an address.
struct KcTokenUse {
  enum class Kind {
    Unknown,    // no token of ours for this address (or ended log-in)
    Anonymous,  // an anonymous token whose session has ended: served as anonymous
    Live,       // a live session (logged in, or anonymous with its token)
  } kind = Kind::Unknown;
  std::shared_ptr<KcGatewaySession> session;  // Live only
  std::string world;                          // Live only
  bool anonymous = false;                     // Live: an anonymous session
};

class KcSessionTokens {
 public:
  // idleMilliseconds: a log-in's token unused that long is dropped by
  // TakeExpired (0: never); anonymousIdleMilliseconds the same for an
  // anonymous session.
  // keyFile: the anonymous tokens' key, read, or made when missing; ""
  // (or a file that cannot be read nor made) a key of this process only.
  KcSessionTokens(size_t perAddressLimit, unsigned long long idleMilliseconds, size_t anonymousLimit = 256,
                  unsigned long long anonymousIdleMilliseconds = 60000, const std::string& keyFile = std::string());
  // The default key file: "<settings folder>/korweb/anonymous-token-key".
  static std::string DefaultKeyFile();
  // Why the key file could not serve ("" when it did, or none was named).
  const std::string& KeyProblem() const { return m_keyProblem; }

  // A new token for a logged-in session, or none when the address already
  // holds its limit of them (anonymous sessions do not count).
  std::optional<std::string> Add(std::shared_ptr<KcGatewaySession> session, const std::string& clientAddress,
                                 const std::string& world);

  // Room for one more anonymous session that may be kept for its query:
  // false when all addresses together hold the limit. A reservation ends either
  // with AddAnonymous (the session holds queries and gets a token) or with
  // ReleaseAnonymous (the session was ended).
  bool ReserveAnonymous();
  void ReleaseAnonymous();
  // A token for a reserved anonymous session whose request is done and
  // left queries open.
  std::string AddAnonymous(std::shared_ptr<KcGatewaySession> session, const std::string& clientAddress,
                           const std::string& world);

  // What the token names for the address. A live session is marked used
  // (and, when anonymous, in use by one more request until Release); a
  // session that died loses its token.
  KcTokenUse Acquire(const std::string& token, const std::string& clientAddress);
  // A request on an anonymous session acquired with that token is done:
  // when no other request uses the session and `holdsNothing` says it has
  // no open query, its token is dropped and the session handed back for
  // the caller to end (outside the lock).
  std::shared_ptr<KcGatewaySession> Release(const std::string& token, const KcGatewaySession* session,
                                            const std::function<bool(const KcGatewaySession*)>& holdsNothing);

  // The live session of a token given from the address it was made for
  // (and its world), marked used; null otherwise.
  std::shared_ptr<KcGatewaySession> Find(const std::string& token, const std::string& clientAddress,
                                         std::string* world = nullptr);
  // Drops a live token given from its own address; its session, or null.
  std::shared_ptr<KcGatewaySession> Remove(const std::string& token, const std::string& clientAddress);
  // Drops every token unused past its idle time, whose session died, or
  // whose anonymous session is unused and holds nothing, and answers their
  // sessions (for the caller to end outside the lock).
  std::vector<std::shared_ptr<KcGatewaySession>> TakeExpired(
      const std::function<bool(const KcGatewaySession*)>& holdsNothing);
  // Drops every token; answers their sessions.
  std::vector<std::shared_ptr<KcGatewaySession>> TakeAll();
  // Live tokens, and anonymous sessions (reserved ones included).
  size_t Count() const;
  size_t AnonymousCount() const;

 private:
  struct Entry {
    std::shared_ptr<KcGatewaySession> session;
    std::string clientAddress;
    std::string world;
    unsigned long long lastUsed = 0;
    bool anonymous = false;
    unsigned busy = 0;  // requests running on an anonymous session
  };

  std::string NewAnonymousToken(const std::string& clientAddress) const;
  bool IsAnonymousToken(const std::string& token, const std::string& clientAddress) const;
  void DropLocked(std::map<std::string, Entry>::iterator it);

  mutable std::mutex m_lock;
  std::map<std::string, Entry> m_entries;
  std::map<std::string, size_t> m_perAddress;  // logged-in sessions
  size_t m_perAddressLimit;
  unsigned long long m_idleMilliseconds;
  size_t m_anonymousLimit;
  unsigned long long m_anonymousIdleMilliseconds;
  size_t m_anonymous = 0;  // anonymous sessions, reserved or with a token
  unsigned char m_key[32];
  std::string m_keyProblem;
};

}  // namespace korweb
