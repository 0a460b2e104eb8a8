// The session tokens that the web server hands to its clients in place of
// KorServer's session ids: 128 random bits from the kernel (getrandom), as
// 32 lower-case hexadecimal digits. A token is bound to the session object
// it was made for and to the client address that logged in, so a guessed or
// reused KorServer id never reaches another user's session.
#pragma once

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

class KcSessionTokens {
 public:
  // idleMilliseconds: a token unused that long is dropped by TakeExpired
  // (0: never).
  KcSessionTokens(size_t perAddressLimit, unsigned long long idleMilliseconds);

  // A new token for the session, or none when the address already holds
  // its limit of sessions.
  std::optional<std::string> Add(std::shared_ptr<KcGatewaySession> session, const std::string& clientAddress,
                                 const std::string& world);
  // The session of a live token given from the address it was made for,
  // marked used; null otherwise. A token whose session died is dropped.
  std::shared_ptr<KcGatewaySession> Find(const std::string& token, const std::string& clientAddress);
  // The world a token was made for ("" when unknown).
  std::string WorldOf(const std::string& token) const;
  // Drops a token given from its own address; its session, or null.
  std::shared_ptr<KcGatewaySession> Remove(const std::string& token, const std::string& clientAddress);
  // Drops every token unused past the idle time, or whose session died,
  // and answers their sessions (for the caller to end outside the lock).
  std::vector<std::shared_ptr<KcGatewaySession>> TakeExpired();
  // Drops every token; answers their sessions.
  std::vector<std::shared_ptr<KcGatewaySession>> TakeAll();
  size_t Count() const;

 private:
  struct Entry {
    std::shared_ptr<KcGatewaySession> session;
    std::string clientAddress;
    std::string world;
    unsigned long long lastUsed = 0;
  };

  void DropLocked(std::map<std::string, Entry>::iterator it);

  mutable std::mutex m_lock;
  std::map<std::string, Entry> m_entries;
  std::map<std::string, size_t> m_perAddress;
  size_t m_perAddressLimit;
  unsigned long long m_idleMilliseconds;
};

}  // namespace korweb
