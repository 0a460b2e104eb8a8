// The publishers file: the user names and passwords that may publish worlds
// to this server, one "name:pbkdf2-sha256:iterations:salt:hash" line each
// (salt and hash in hexadecimal). Passwords are never stored: a check
// derives the hash again from the given password and the stored salt.
#pragma once

#include <map>
#include <string>

namespace korweb {

class KcPublishers {
 public:
  // Reads the file; false with a reason when it cannot be read or a line is
  // damaged.
  bool Load(const std::string& path, std::string& reason);
  // True when the name is listed and the password gives its hash.
  bool Check(const std::string& userName, const std::string& password) const;
  bool Empty() const { return m_entries.empty(); }

  // Adds the publisher to the file (replacing a line of the same name), made
  // when missing; the file is rewritten whole, readable by its owner only.
  // False with a reason for a name holding ":" or a control character, an
  // empty password, or a file that cannot be read or written.
  // The hash takes `iterations` rounds (1,000 to 10,000,000).
  static constexpr unsigned kDefaultIterations = 100000;
  static bool AddPublisher(const std::string& path, const std::string& userName, const std::string& password,
                           std::string& reason, unsigned iterations = kDefaultIterations);

 private:
  struct Entry {
    unsigned iterations = 0;
    std::string salt;  // bytes
    std::string hash;  // bytes
  };
  static bool ParseLine(const std::string& line, std::string& name, Entry& entry);
  static std::string Derive(const std::string& password, const std::string& salt, unsigned iterations);

  std::map<std::string, Entry> m_entries;
};

}  // namespace korweb
