/*
 * Hands out session tokens and maps each back to the session and client address it was made for.
 * Log-in tokens exist only as entries in m_entries and are counted per address in m_perAddress;
 * anonymous tokens also carry a keyed tag, so they can be recognised after their entry is gone. An
 * anonymous request reserves a slot, then gives it back or turns it into an entry, and DropLocked
 * returns the slot with the entry. m_lock guards the entries and both counts; IsAlive is asked
 * with it released, so an entry is looked up again before it is dropped.
 */
#include "korweb/session_tokens.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "korweb/request_target.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/environment.h"

namespace korweb {
namespace {

// Loops because getrandom may fill only part of the request or be interrupted by a signal. It
// throws rather than return with bytes left unfilled, since the callers make keys and tokens of
// them.
void RandomBytes(unsigned char* bytes, size_t size) {
  size_t filled = 0;
  while (filled < size) {
    const ssize_t got = getrandom(bytes + filled, size - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("the kernel gives no random bytes");
    }
    filled += static_cast<size_t>(got);
  }
}

constexpr size_t kNonceBytes = 8;
constexpr size_t kTagBytes = 8;

// The anonymous token's tag: the first bytes of HMAC-SHA256 over the nonce
// and the client address.
void AnonymousTag(const unsigned char* key, size_t keySize, const unsigned char* nonce,
                  const std::string& clientAddress, unsigned char* tag) {
  std::string message(reinterpret_cast<const char*>(nonce), kNonceBytes);
  // The nonce has a fixed length, so nonce, zero byte and address can be split in one way only.
  message += '\0';
  message += clientAddress;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha256(), key, static_cast<int>(keySize), reinterpret_cast<const unsigned char*>(message.data()),
       message.size(), digest, &length);
  // SHA-256 gives 32 bytes, so the first 8 are there to copy.
  for (size_t i = 0; i < kTagBytes; ++i) tag[i] = digest[i];
}

// Valid only for characters that passed IsSessionTokenForm: '7' gives 7, and 'c' gives 99 - 97 +
// 10 = 12.
int LowerHexValue(char c) { return c >= '0' && c <= '9' ? c - '0' : c - 'a' + 10; }

// Ticks are compared with the idle limits, which are in milliseconds.
unsigned long long TokenClockNow() { return korvane::CurrentClock()->TickCount(); }

}  // namespace

std::string NewSessionToken() {
  // 16 bytes become the 32 digits that IsSessionTokenForm asks for.
  unsigned char bytes[16];
  RandomBytes(bytes, sizeof bytes);
  return ToLowerHex(bytes, sizeof bytes);
}

bool IsSessionTokenForm(const std::string& text) {
  if (text.size() != 32) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

namespace {

// Reads the key file's bytes, or makes the file (exclusively, mode 0600)
// with new ones; false with the reason when neither works.
bool LoadOrMakeKey(const std::string& file, unsigned char* key, size_t size, std::string& problem) {
  // The second attempt serves one case: the open failed, yet the exclusive creation found the name
  // taken. The file is then opened once more, and if that fails too, the loop ends in "cannot be
  // read".
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int existing = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (existing >= 0) {
      const ssize_t got = read(existing, key, size);
      close(existing);
      // A shorter file is reported and left as it is, not overwritten; of a longer one the first
      // bytes are the key.
      if (got == static_cast<ssize_t>(size)) return true;
      problem = "the key file " + file + " is damaged";
      return false;
    }
    const size_t slash = file.rfind('/');
    if (slash != std::string::npos) korvane::CreateFolders(file.substr(0, slash));
    // O_EXCL lets just one of several processes starting together create the key, so they end up
    // sharing it instead of overwriting each other's.
    const int made = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (made < 0) {
      if (errno == EEXIST) continue;  // another korweb made it meanwhile
      problem = "the key file " + file + " cannot be made: " + strerror(errno);
      return false;
    }
    RandomBytes(key, size);
    const bool written = write(made, key, size) == static_cast<ssize_t>(size);
    close(made);
    if (written) return true;
    // A partly written file left here would be taken for a damaged key at each later start.
    unlink(file.c_str());
    problem = "the key file " + file + " cannot be written";
    return false;
  }
  problem = "the key file " + file + " cannot be read";
  return false;
}

}  // namespace

std::string KcSessionTokens::DefaultKeyFile() { return korvane::SettingsFolder() + "/korweb/anonymous-token-key"; }

KcSessionTokens::KcSessionTokens(size_t perAddressLimit, unsigned long long idleMilliseconds, size_t anonymousLimit,
                                 unsigned long long anonymousIdleMilliseconds, const std::string& keyFile)
    : m_perAddressLimit(perAddressLimit),
      m_idleMilliseconds(idleMilliseconds),
      m_anonymousLimit(anonymousLimit),
      m_anonymousIdleMilliseconds(anonymousIdleMilliseconds) {
  // An empty name skips the file and leaves m_keyProblem empty. After a failed load the random key
  // replaces whatever was read, and anonymous tokens are then recognised only by this object.
  if (keyFile.empty() || !LoadOrMakeKey(keyFile, m_key, sizeof m_key, m_keyProblem)) RandomBytes(m_key, sizeof m_key);
}

std::string KcSessionTokens::NewAnonymousToken(const std::string& clientAddress) const {
  unsigned char bytes[kNonceBytes + kTagBytes];
  RandomBytes(bytes, kNonceBytes);
  // Bytes 0 to 7 are the nonce and 8 to 15 its tag, so the text has the same 32-digit form as a
  // log-in's token.
  AnonymousTag(m_key, sizeof m_key, bytes, clientAddress, bytes + kNonceBytes);
  return ToLowerHex(bytes, sizeof bytes);
}

bool KcSessionTokens::IsAnonymousToken(const std::string& token, const std::string& clientAddress) const {
  // Must come first: it guarantees the 32 digits that the loop below indexes, and that each is
  // valid for LowerHexValue.
  if (!IsSessionTokenForm(token)) return false;
  unsigned char bytes[kNonceBytes + kTagBytes];
  // Two digits make a byte: "3f" gives 3 * 16 + 15 = 63.
  for (size_t i = 0; i < sizeof bytes; ++i)
    bytes[i] = static_cast<unsigned char>(LowerHexValue(token[2 * i]) * 16 + LowerHexValue(token[2 * i + 1]));
  unsigned char tag[kTagBytes];
  AnonymousTag(m_key, sizeof m_key, bytes, clientAddress, tag);
  // The comparison takes the same time wherever the bytes differ, so timing does not tell how much
  // of a tag was right.
  return CRYPTO_memcmp(tag, bytes + kNonceBytes, kTagBytes) == 0;
}

std::optional<std::string> KcSessionTokens::Add(std::shared_ptr<KcGatewaySession> session,
                                                const std::string& clientAddress, const std::string& world) {
  std::lock_guard<std::mutex> guard(m_lock);
  // This creates a zero count for a new address. The reference stays valid to the end because the
  // lock is held and nothing here erases it after the limit check.
  size_t& count = m_perAddress[clientAddress];
  if (count >= m_perAddressLimit) {
    // Reached with a count of zero only when the limit itself is zero; the count just created must
    // not stay behind.
    if (count == 0) m_perAddress.erase(clientAddress);
    return std::nullopt;
  }
  std::string token;
  // A random token that happened to pass as anonymous would be taken for
  // one once its session ended: draw again.
  do token = NewSessionToken();
  while (m_entries.count(token) != 0 || IsAnonymousToken(token, clientAddress));
  Entry entry;
  entry.session = std::move(session);
  entry.clientAddress = clientAddress;
  entry.world = world;
  entry.lastUsed = TokenClockNow();
  m_entries.emplace(token, std::move(entry));
  ++count;
  return token;
}

bool KcSessionTokens::ReserveAnonymous() {
  std::lock_guard<std::mutex> guard(m_lock);
  // Checking and counting under one lock keeps two requests from taking the last slot: at 255 of
  // 256 the first gets it and the second is refused.
  if (m_anonymous >= m_anonymousLimit) return false;
  ++m_anonymous;
  return true;
}

void KcSessionTokens::ReleaseAnonymous() {
  std::lock_guard<std::mutex> guard(m_lock);
  // TakeAll sets the count to zero even while requests hold reservations, so a late release must
  // not wrap the unsigned count.
  if (m_anonymous > 0) --m_anonymous;
}

std::string KcSessionTokens::AddAnonymous(std::shared_ptr<KcGatewaySession> session, const std::string& clientAddress,
                                          const std::string& world) {
  // m_anonymous is not raised here: the caller's reservation already counts this session, and
  // DropLocked gives it back.
  std::lock_guard<std::mutex> guard(m_lock);
  std::string token;
  do token = NewAnonymousToken(clientAddress);
  while (m_entries.count(token) != 0);
  Entry entry;
  entry.session = std::move(session);
  entry.clientAddress = clientAddress;
  entry.world = world;
  entry.lastUsed = TokenClockNow();
  entry.anonymous = true;
  entry.busy = 0;  // its request is done: it lives on for its queries
  m_entries.emplace(token, std::move(entry));
  return token;
}

// The caller holds m_lock and passes a valid iterator, which is dead afterwards; a session still
// needed must be copied out first. An address's count is erased at zero, so the map keeps only
// addresses with log-ins.
void KcSessionTokens::DropLocked(std::map<std::string, Entry>::iterator it) {
  if (it->second.anonymous) {
    if (m_anonymous > 0) --m_anonymous;
  } else {
    auto count = m_perAddress.find(it->second.clientAddress);
    if (count != m_perAddress.end() && --count->second == 0) m_perAddress.erase(count);
  }
  m_entries.erase(it);
}

KcTokenUse KcSessionTokens::Acquire(const std::string& token, const std::string& clientAddress) {
  KcTokenUse use;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_entries.find(token);
    if (it == m_entries.end() || it->second.clientAddress != clientAddress) {
      // A token used from another address fails this check too, because the address is part of the
      // tag. IsAnonymousToken takes no lock, so it may be called with m_lock held.
      if (IsAnonymousToken(token, clientAddress)) use.kind = KcTokenUse::Kind::Anonymous;
      return use;
    }
    Entry& entry = it->second;
    entry.lastUsed = TokenClockNow();
    // A nonzero count keeps TakeExpired and Release from ending the session for idleness or lack
    // of queries while the request runs.
    if (entry.anonymous) ++entry.busy;
    use.kind = KcTokenUse::Kind::Live;
    use.session = entry.session;
    use.world = entry.world;
    use.anonymous = entry.anonymous;
  }
  // The server is asked outside the lock; a dead session loses its token.
  if (use.session->IsAlive()) return use;
  std::lock_guard<std::mutex> guard(m_lock);
  auto it = m_entries.find(token);
  // Another thread may have dropped the token while the lock was free, so only an entry that still
  // has this same session is removed.
  if (it != m_entries.end() && it->second.session == use.session) DropLocked(it);
  use.kind = use.anonymous ? KcTokenUse::Kind::Anonymous : KcTokenUse::Kind::Unknown;
  use.session.reset();
  use.world.clear();
  return use;
}

std::shared_ptr<KcGatewaySession> KcSessionTokens::Release(
    const std::string& token, const KcGatewaySession* session,
    const std::function<bool(const KcGatewaySession*)>& holdsNothing) {
  std::lock_guard<std::mutex> guard(m_lock);
  auto it = m_entries.find(token);
  if (it == m_entries.end() || it->second.session.get() != session || !it->second.anonymous) return nullptr;
  Entry& entry = it->second;
  if (entry.busy > 0) --entry.busy;
  // Other running requests are checked before the session is asked. holdsNothing runs under
  // m_lock, so it must not call back into this object.
  if (entry.busy > 0 || !holdsNothing(session)) return nullptr;
  std::shared_ptr<KcGatewaySession> ended = entry.session;
  DropLocked(it);
  return ended;
}

std::shared_ptr<KcGatewaySession> KcSessionTokens::Find(const std::string& token, const std::string& clientAddress,
                                                        std::string* world) {
  std::shared_ptr<KcGatewaySession> session;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_entries.find(token);
    if (it == m_entries.end() || it->second.clientAddress != clientAddress) return nullptr;
    session = it->second.session;
    it->second.lastUsed = TokenClockNow();
    // The world is filled in before the session is known to be alive, so only the returned pointer
    // tells success.
    if (world) *world = it->second.world;
  }
  if (session->IsAlive()) return session;
  std::lock_guard<std::mutex> guard(m_lock);
  auto it = m_entries.find(token);
  if (it != m_entries.end() && it->second.session == session) DropLocked(it);
  return nullptr;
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

std::vector<std::shared_ptr<KcGatewaySession>> KcSessionTokens::TakeExpired(
    const std::function<bool(const KcGatewaySession*)>& holdsNothing) {
  // Tokens to drop now, and those whose sessions the server is asked about
  // (outside the lock).
  std::vector<std::shared_ptr<KcGatewaySession>> taken;
  std::vector<std::pair<std::string, std::shared_ptr<KcGatewaySession>>> alive;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    const unsigned long long now = TokenClockNow();
    for (auto it = m_entries.begin(); it != m_entries.end();) {
      const Entry& entry = it->second;
      bool expired = false;
      if (entry.anonymous)
        expired = entry.busy == 0 && ((m_anonymousIdleMilliseconds != 0 &&
                                       now - entry.lastUsed >= m_anonymousIdleMilliseconds) ||
                                      holdsNothing(entry.session.get()));
      else
        expired = m_idleMilliseconds != 0 && now - entry.lastUsed >= m_idleMilliseconds;
      if (!expired) {
        // The copied pointer keeps the session object in existence once the lock is released.
        alive.emplace_back(it->first, entry.session);
        ++it;
        continue;
      }
      taken.push_back(entry.session);
      // Taken before the drop, since erasing invalidates this iterator but not its neighbour.
      auto next = std::next(it);
      DropLocked(it);
      it = next;
    }
  }
  // The others go when their session died.
  for (auto& [token, session] : alive) {
    if (session->IsAlive()) continue;
    // Locked anew for each dead session, so other requests are not held up by the IsAlive calls.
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
  // Reservations still held are forgotten as well; ReleaseAnonymous allows for that.
  m_anonymous = 0;
  return taken;
}

size_t KcSessionTokens::Count() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_entries.size();
}

size_t KcSessionTokens::AnonymousCount() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_anonymous;
}

}  // namespace korweb
