/*
 * Keeps publishers as text lines with a salted hash and checks passwords against them. Load fills
 * m_entries through ParseLine; Check derives a hash with the entry's own salt and rounds and
 * compares it. AddPublisher works on the file alone, so an object that is already loaded knows a
 * new publisher only after another Load.
 */
#include "korweb/publishers.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "korweb/request_target.h"

namespace korweb {
namespace {

// ParseLine and AddPublisher both keep to this range, so the rounds that AddPublisher writes are
// accepted on loading. The upper bound also limits how long one Check can take.
constexpr unsigned kMinimumIterations = 1000;
constexpr unsigned kMaximumIterations = 10000000;
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;
constexpr char kScheme[] = "pbkdf2-sha256";

std::string ToHex(const std::string& bytes) {
  return ToLowerHex(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

bool FromHex(const std::string& text, std::string& bytes) {
  // Empty text is refused too, so a line without a salt or a hash counts as damaged.
  if (text.size() % 2 != 0 || text.empty()) return false;
  bytes.clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    unsigned value = 0;
    for (size_t j = 0; j < 2; ++j) {
      const char c = text[i + j];
      value *= 16;
      if (c >= '0' && c <= '9') value += c - '0';
      else if (c >= 'a' && c <= 'f') value += c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') value += c - 'A' + 10;
      else return false;
    }
    bytes += static_cast<char>(value);
  }
  return true;
}

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream stream(line);
  while (std::getline(stream, part, separator)) parts.push_back(part);
  // getline yields no part after a closing separator: "a:b:" would give two. The empty one added
  // here makes three, so a complete line with one more colon at its end fails ParseLine's count of
  // five.
  if (!line.empty() && line.back() == separator) parts.emplace_back();
  return parts;
}

bool ValidName(const std::string& name) {
  if (name.empty()) return false;
  // The unsigned type matters: as negative values, the bytes of UTF-8 names from 0x80 up would
  // fail the test against 0x20. A colon is refused because it separates the fields of a line.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == ':') return false;
  return true;
}

}  // namespace

// An empty result means failure. Check refuses it by its size, since ParseLine admits only hashes
// of 32 bytes.
std::string KcPublishers::Derive(const std::string& password, const std::string& salt, unsigned iterations) {
  unsigned char hash[kHashBytes];
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                        static_cast<int>(iterations), EVP_sha256(), sizeof hash, hash) != 1)
    return std::string();
  return std::string(reinterpret_cast<char*>(hash), sizeof hash);
}

bool KcPublishers::ParseLine(const std::string& line, std::string& name, Entry& entry) {
  const std::vector<std::string> parts = Split(line, ':');
  if (parts.size() != 5 || !ValidName(parts[0]) || parts[1] != kScheme) return false;
  char* end = nullptr;
  // strtoul reports overflow through errno and leaves it alone on success, so an older error would
  // otherwise refuse a good number.
  errno = 0;
  const unsigned long iterations = strtoul(parts[2].c_str(), &end, 10);
  if (parts[2].empty() || *end != '\0' || errno != 0 || iterations < kMinimumIterations || iterations > kMaximumIterations) return false;
  if (!FromHex(parts[3], entry.salt) || !FromHex(parts[4], entry.hash) || entry.hash.size() != kHashBytes)
    return false;
  name = parts[0];
  entry.iterations = static_cast<unsigned>(iterations);
  return true;
}

bool KcPublishers::Load(const std::string& path, std::string& reason) {
  m_entries.clear();
  std::ifstream file(path);
  if (!file) {
    reason = "cannot read the publishers file " + path;
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(file, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::string name;
    Entry entry;
    // One damaged line empties the whole list, so a file never takes effect in part.
    if (!ParseLine(line, name, entry)) {
      reason = "line " + std::to_string(number) + " of the publishers file is damaged";
      m_entries.clear();
      return false;
    }
    // A name that occurs twice keeps its last line.
    m_entries[name] = entry;
  }
  return true;
}

bool KcPublishers::Check(const std::string& userName, const std::string& password) const {
  auto it = m_entries.find(userName);
  if (it == m_entries.end()) return false;
  const std::string hash = Derive(password, it->second.salt, it->second.iterations);
  // CRYPTO_memcmp takes equally long wherever the bytes differ, so its timing does not tell how
  // much of a hash matched. It reads the same number of bytes from both sides, hence the test of
  // the sizes first.
  return hash.size() == it->second.hash.size() &&
         CRYPTO_memcmp(hash.data(), it->second.hash.data(), hash.size()) == 0;
}

bool KcPublishers::AddPublisher(const std::string& path, const std::string& userName, const std::string& password,
                                std::string& reason, unsigned iterations) {
  if (iterations < kMinimumIterations || iterations > kMaximumIterations) {
    reason = "the number of rounds is out of range";
    return false;
  }
  if (!ValidName(userName)) {
    reason = "a publisher's name may not be empty or hold \":\" or a control character";
    return false;
  }
  if (password.empty()) {
    reason = "a publisher needs a password";
    return false;
  }
  std::vector<std::string> kept;
  {
    std::ifstream file(path);
    std::string line;
    while (file && std::getline(file, line)) {
      std::string name;
      Entry entry;
      // Only a line that parses under this name is left out; comments and lines that do not parse
      // are kept. A file that does not exist yet leaves the list empty.
      if (ParseLine(line, name, entry) && name == userName) continue;
      kept.push_back(line);
    }
  }
  unsigned char saltBytes[kSaltBytes];
  if (RAND_bytes(saltBytes, sizeof saltBytes) != 1) {
    reason = "no random bytes for the salt";
    return false;
  }
  const std::string salt(reinterpret_cast<char*>(saltBytes), sizeof saltBytes);
  const std::string hash = Derive(password, salt, iterations);
  if (hash.empty()) {
    reason = "the password's hash cannot be made";
    return false;
  }
  kept.push_back(userName + ":" + kScheme + ":" + std::to_string(iterations) + ":" + ToHex(salt) + ":" + ToHex(hash));

  std::string text;
  for (const std::string& line : kept) text += line + "\n";
  // The text goes to a file beside the old one and replaces it by rename, so a reader meets either
  // the old list or the new one and a failed write leaves the old file alone. The fsync below
  // comes before the rename, so that the name does not move to data that is not yet on disk.
  const std::string temporary = path + ".new";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    reason = "cannot write " + temporary + ": " + strerror(errno);
    return false;
  }
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  const bool ok = written == text.size() && fsync(fd) == 0;
  close(fd);
  if (!ok || rename(temporary.c_str(), path.c_str()) != 0) {
    reason = "cannot write the publishers file " + path;
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace korweb
