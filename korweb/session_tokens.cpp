#include "korweb/session_tokens.h"

#include <sys/random.h>

#include <cerrno>
#include <stdexcept>

#include "korweb/request_target.h"
#include "platform/kernel/clock.h"

namespace korweb {

std::string NewSessionToken() {
  unsigned char bytes[16];
  size_t filled = 0;
  while (filled < sizeof bytes) {
    const ssize_t got = getrandom(bytes + filled, sizeof bytes - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("the kernel gives no random bytes");
    }
    filled += static_cast<size_t>(got);
  }
  return ToLowerHex(bytes, sizeof bytes);
}

bool IsSessionTokenForm(const std::string& text) {
  if (text.size() != 32) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

KcSessionTokens::KcSessionTokens(size_t perAddressLimit, unsigned long long idleMilliseconds)
    : m_perAddressLimit(perAddressLimit), m_idleMilliseconds(idleMilliseconds) {}

std::optional<std::string> KcSessionTokens::Add(std::shared_ptr<KcGatewaySession> session,
                                                const std::string& clientAddress, const std::string& world) {
  std::lock_guard<std::mutex> guard(m_lock);
  size_t& count = m_perAddress[clientAddress];
  if (count >= m_perAddressLimit) {
    if (count == 0) m_perAddress.erase(clientAddress);
    return std::nullopt;
  }
  std::string token;
  do token = NewSessionToken();
  while (m_entries.count(token) != 0);
  Entry entry;
  entry.session = std::move(session);
  entry.clientAddress = clientAddress;
  entry.world = world;
  entry.lastUsed = korvane::CurrentClock()->TickCount();
  m_entries.emplace(token, std::move(entry));
  ++count;
  return token;
}

void KcSessionTokens::DropLocked(std::map<std::string, Entry>::iterator it) {
  auto count = m_perAddress.find(it->second.clientAddress);
  if (count != m_perAddress.end() && --count->second == 0) m_perAddress.erase(count);
  m_entries.erase(it);
}

std::shared_ptr<KcGatewaySession> KcSessionTokens::Find(const std::string& token,
                                                        const std::string& clientAddress) {
  std::shared_ptr<KcGatewaySession> session;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_entries.find(token);
    if (it == m_entries.end() || it->second.clientAddress != clientAddress) return nullptr;
    session = it->second.session;
    it->second.lastUsed = korvane::CurrentClock()->TickCount();
  }
  // The server is asked outside the lock; a dead session loses its token.
  if (session->IsAlive()) return session;
  std::lock_guard<std::mutex> guard(m_lock);
  auto it = m_entries.find(token);
  if (it != m_entries.end() && it->second.session == session) DropLocked(it);
  return nullptr;
}

std::string KcSessionTokens::WorldOf(const std::string& token) const {
  std::lock_guard<std::mutex> guard(m_lock);
  auto it = m_entries.find(token);
  return it == m_entries.end() ? std::string() : it->second.world;
}

std::shared_ptr<KcGatewaySession> KcSessionTokens::Remove(const std::string& token,
                                                          const std::string& clientAddress) {
  std::lock_guard<std::mutex> guard(m_lock);
  auto it = m_entries.find(token);
  if (it == m_entries.end() || it->second.clientAddress != clientAddress) return nullptr;
  std::shared_ptr<KcGatewaySession> session = it->second.session;
  DropLocked(it);
  return session;
}

std::vector<std::shared_ptr<KcGatewaySession>> KcSessionTokens::TakeExpired() {
  std::vector<std::pair<std::string, std::shared_ptr<KcGatewaySession>>> candidates;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    const unsigned long long now = korvane::CurrentClock()->TickCount();
    for (auto& [token, entry] : m_entries) {
      const bool idle = m_idleMilliseconds != 0 && now - entry.lastUsed >= m_idleMilliseconds;
      if (idle) candidates.emplace_back(token, entry.session);
    }
    for (auto& [token, entry] : m_entries)
      if (!(m_idleMilliseconds != 0 && now - entry.lastUsed >= m_idleMilliseconds))
        candidates.emplace_back(token, nullptr);
  }
  // Idle tokens go; the others go when their session died.
  std::vector<std::shared_ptr<KcGatewaySession>> taken;
  for (auto& [token, idleSession] : candidates) {
    std::shared_ptr<KcGatewaySession> session = idleSession;
    if (!session) {
      std::lock_guard<std::mutex> guard(m_lock);
      auto it = m_entries.find(token);
      if (it == m_entries.end()) continue;
      session = it->second.session;
    }
    if (!idleSession && session->IsAlive()) continue;
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_entries.find(token);
    if (it == m_entries.end() || it->second.session != session) continue;
    DropLocked(it);
    taken.push_back(std::move(session));
  }
  return taken;
}

std::vector<std::shared_ptr<KcGatewaySession>> KcSessionTokens::TakeAll() {
  std::lock_guard<std::mutex> guard(m_lock);
  std::vector<std::shared_ptr<KcGatewaySession>> taken;
  for (auto& [token, entry] : m_entries) taken.push_back(entry.session);
  m_entries.clear();
  m_perAddress.clear();
  return taken;
}

size_t KcSessionTokens::Count() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_entries.size();
}

}  // namespace korweb
