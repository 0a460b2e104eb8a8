#include "platform/kernel/registry_hive.h"

#include <cstdio>

#include "platform/kernel/codepage.h"
#include "platform/kernel/registry.h"
#include "platform/kernel/ascii.h"

namespace korvane {
namespace {

constexpr std::string_view kSignature = "KORVANE-REGISTRY 1";
constexpr char kHexDigits[] = "0123456789abcdef";


int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendHexByte(std::string& out, unsigned char byte, char prefix) {
  if (prefix != '\0') out += prefix;
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 0x0F];
}

// Appends bytes as a quoted text's inside.
void AppendEscaped(std::string& out, std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    const char* escape = nullptr;
    switch (c) {
      case '"': escape = "\\\""; break;
      case '\\': escape = "\\\\"; break;
      case '\0': escape = "\\0"; break;
      case '\r': escape = "\\r"; break;
      case '\n': escape = "\\n"; break;
      case '\t': escape = "\\t"; break;
      default: break;
    }
    if (escape != nullptr) {
      out += escape;
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      AppendHexByte(out, c, '\0');
      ++i;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
    } else if (const size_t length = Utf8SequenceLength(bytes, i); length > 0) {
      out.append(bytes.substr(i, length));
      i += length;
    } else {
      out += "\\x";
      AppendHexByte(out, c, '\0');
      ++i;
    }
  }
}

// Appends a key name as it appears in a key path.
void AppendKeyName(std::string& out, std::string_view name) {
  size_t i = 0;
  while (i < name.size()) {
    const auto c = static_cast<unsigned char>(name[i]);
    size_t length = c < 0x80 ? 1 : Utf8SequenceLength(name, i);
    if (c == '%' || c < 0x20 || c == 0x7F || length == 0) {
      AppendHexByte(out, c, '%');
      ++i;
    } else {
      out.append(name.substr(i, length));
      i += length;
    }
  }
}

void AppendHexList(std::string& out, std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    AppendHexByte(out, static_cast<unsigned char>(bytes[i]), i == 0 ? '\0' : ',');
  }
}

void AppendNumber(std::string& out, std::string_view bytes) {
  for (size_t i = bytes.size(); i > 0; --i) AppendHexByte(out, static_cast<unsigned char>(bytes[i - 1]), '\0');
}

void AppendValue(std::string& out, const RegistryValue& value) {
  if (value.name.empty()) {
    out += '@';
  } else {
    out += '"';
    AppendEscaped(out, value.name);
    out += '"';
  }
  out += '=';
  const std::string_view data = value.data;
  const bool endsWithZero = !data.empty() && data.back() == '\0';
  const char* textKind = value.type == REG_SZ          ? "sz"
                         : value.type == REG_EXPAND_SZ ? "expand_sz"
                         : value.type == REG_MULTI_SZ  ? "multi_sz"
                                                       : nullptr;
  if (textKind != nullptr && endsWithZero) {
    out += textKind;
    out += ":\"";
    AppendEscaped(out, data.substr(0, data.size() - 1));
    out += '"';
  } else if (value.type == REG_DWORD && data.size() == 4) {
    out += "dword:";
    AppendNumber(out, data);
  } else if (value.type == REG_QWORD && data.size() == 8) {
    out += "qword:";
    AppendNumber(out, data);
  } else if (value.type == REG_BINARY) {
    out += "binary:";
    AppendHexList(out, data);
  } else {
    out += "hex(" + std::to_string(value.type) + "):";
    AppendHexList(out, data);
  }
  out += '\n';
}

void AppendKey(std::string& out, const RegistryKey& key, const std::string& path) {
  out += "\n[";
  out += path;
  out += "]\n";
  for (const RegistryValue& value : key.values) AppendValue(out, value);
  for (const auto& [name, subkey] : key.subkeys) {
    std::string subpath = path;
    subpath += '\\';
    AppendKeyName(subpath, subkey->name);
    AppendKey(out, *subkey, subpath);
  }
}

// Reads one line of a hive's text.
class LineReader {
 public:
  explicit LineReader(std::string_view line) : m_line(line) {}

  bool AtEnd() const { return m_at >= m_line.size(); }
  bool Take(char c) {
    if (AtEnd() || m_line[m_at] != c) return false;
    ++m_at;
    return true;
  }
  bool TakeWord(std::string_view word) {
    if (m_line.substr(m_at, word.size()) != word) return false;
    m_at += word.size();
    return true;
  }

  // The inside of a quoted text, after its opening quote, through the closing one.
  bool QuotedText(std::string& bytes, std::string& problem) {
    bytes.clear();
    while (!AtEnd()) {
      const char c = m_line[m_at++];
      if (c == '"') return true;
      if (c != '\\') {
        bytes += c;
        continue;
      }
      if (AtEnd()) break;
      const char escape = m_line[m_at++];
      switch (escape) {
        case '"': bytes += '"'; break;
        case '\\': bytes += '\\'; break;
        case '0': bytes += '\0'; break;
        case 'r': bytes += '\r'; break;
        case 'n': bytes += '\n'; break;
        case 't': bytes += '\t'; break;
        case 'x': {
          const int high = m_at < m_line.size() ? HexValue(m_line[m_at]) : -1;
          const int low = m_at + 1 < m_line.size() ? HexValue(m_line[m_at + 1]) : -1;
          if (high < 0 || low < 0) {
            problem = "a \\x escape without two hexadecimal digits";
            return false;
          }
          bytes += static_cast<char>(high * 16 + low);
          m_at += 2;
          break;
        }
        default:
          problem = std::string("an unknown escape \\") + escape;
          return false;
      }
    }
    problem = "a text without its closing quote";
    return false;
  }

  // Hexadecimal bytes separated by commas, to the end of the line.
  bool HexList(std::string& bytes, std::string& problem) {
    bytes.clear();
    SkipSpaces();
    if (AtEnd()) return true;
    for (;;) {
      SkipSpaces();
      const int high = m_at < m_line.size() ? HexValue(m_line[m_at]) : -1;
      const int low = m_at + 1 < m_line.size() ? HexValue(m_line[m_at + 1]) : -1;
      if (high < 0 || low < 0) break;
      bytes += static_cast<char>(high * 16 + low);
      m_at += 2;
      SkipSpaces();
      if (AtEnd()) return true;
      if (!Take(',')) break;
    }
    problem = "bytes that are not two hexadecimal digits each, separated by commas";
    return false;
  }

  // A number of up to `width` bytes written in hexadecimal, to the end of the
  // line, stored little-endian.
  bool HexNumber(size_t width, std::string& bytes, std::string& problem) {
    const std::string_view digits = m_line.substr(m_at);
    uint64_t number = 0;
    bool valid = !digits.empty() && digits.size() <= width * 2;
    for (char c : digits) {
      const int digit = HexValue(c);
      valid = valid && digit >= 0;
      number = number << 4 | static_cast<uint64_t>(digit < 0 ? 0 : digit);
    }
    if (!valid) {
      problem = "a number that is not " + std::to_string(width * 2) + " hexadecimal digits at most";
      return false;
    }
    m_at = m_line.size();
    bytes.clear();
    for (size_t i = 0; i < width; ++i) bytes += static_cast<char>(number >> (8 * i) & 0xFF);
    return true;
  }

  bool Decimal(DWORD& number) {
    size_t digits = 0;
    uint64_t value = 0;
    while (!AtEnd() && m_line[m_at] >= '0' && m_line[m_at] <= '9' && digits < 10) {
      value = value * 10 + static_cast<uint64_t>(m_line[m_at++] - '0');
      ++digits;
    }
    number = static_cast<DWORD>(value);
    return digits > 0 && value <= 0xFFFFFFFFu;
  }

 private:
  void SkipSpaces() {
    while (!AtEnd() && m_line[m_at] == ' ') ++m_at;
  }

  std::string_view m_line;
  size_t m_at = 0;
};

bool ReadKeyPath(std::string_view path, RegistryKey& root, RegistryKey*& key, std::string& problem) {
  key = &root;
  if (path.empty()) return true;
  size_t start = 0;
  for (;;) {
    const size_t end = path.find('\\', start);
    const std::string_view part = path.substr(start, end == std::string_view::npos ? end : end - start);
    std::string name;
    for (size_t i = 0; i < part.size(); ++i) {
      if (part[i] != '%') {
        name += part[i];
        continue;
      }
      const int high = i + 1 < part.size() ? HexValue(part[i + 1]) : -1;
      const int low = i + 2 < part.size() ? HexValue(part[i + 2]) : -1;
      if (high < 0 || low < 0) {
        problem = "a % in a key name without two hexadecimal digits";
        return false;
      }
      name += static_cast<char>(high * 16 + low);
      i += 2;
    }
    if (name.empty()) {
      problem = "a key path with an empty name";
      return false;
    }
    key = &key->SubkeyNamed(name);
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

bool ReadValue(std::string_view line, RegistryValue& value, std::string& problem) {
  LineReader reader(line);
  value = RegistryValue{};
  if (!reader.Take('@')) {
    if (!reader.Take('"')) {
      problem = "a line that is neither a key, a value nor a comment";
      return false;
    }
    if (!reader.QuotedText(value.name, problem)) return false;
    if (value.name.empty()) {
      problem = "a value named \"\" (the default value is written @)";
      return false;
    }
  }
  if (!reader.Take('=')) {
    problem = "a value without '=' after its name";
    return false;
  }
  struct TextKind {
    std::string_view word;
    DWORD type;
  };
  for (const TextKind kind : {TextKind{"sz:\"", REG_SZ}, TextKind{"expand_sz:\"", REG_EXPAND_SZ},
                              TextKind{"multi_sz:\"", REG_MULTI_SZ}}) {
    if (reader.TakeWord(kind.word)) {
      value.type = kind.type;
      if (!reader.QuotedText(value.data, problem)) return false;
      value.data += '\0';
      if (!reader.AtEnd()) {
        problem = "something after the closing quote";
        return false;
      }
      return true;
    }
  }
  if (reader.TakeWord("dword:")) {
    value.type = REG_DWORD;
    return reader.HexNumber(4, value.data, problem);
  }
  if (reader.TakeWord("qword:")) {
    value.type = REG_QWORD;
    return reader.HexNumber(8, value.data, problem);
  }
  if (reader.TakeWord("binary:")) {
    value.type = REG_BINARY;
    return reader.HexList(value.data, problem);
  }
  if (reader.TakeWord("hex(")) {
    if (!reader.Decimal(value.type) || !reader.TakeWord("):")) {
      problem = "a hex( type without its number and \"):\"";
      return false;
    }
    return reader.HexList(value.data, problem);
  }
  problem = "a value of an unknown kind";
  return false;
}

}  // namespace

bool RegistryNameLess::operator()(std::string_view a, std::string_view b) const {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(UpperAscii(a[i]));
    const auto y = static_cast<unsigned char>(UpperAscii(b[i]));
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

bool RegistryNamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

RegistryKey* RegistryKey::FindSubkey(std::string_view subkeyName) {
  auto it = subkeys.find(subkeyName);
  return it != subkeys.end() ? it->second.get() : nullptr;
}

RegistryKey& RegistryKey::SubkeyNamed(std::string_view subkeyName) {
  if (RegistryKey* existing = FindSubkey(subkeyName)) return *existing;
  auto key = std::make_unique<RegistryKey>(std::string(subkeyName));
  RegistryKey& made = *key;
  subkeys.emplace(std::string(subkeyName), std::move(key));
  return made;
}

RegistryValue* RegistryKey::FindValue(std::string_view valueName) {
  for (RegistryValue& value : values) {
    if (RegistryNamesEqual(value.name, valueName)) return &value;
  }
  return nullptr;
}

std::string WriteHiveText(const RegistryKey& root) {
  std::string text(kSignature);
  text += '\n';
  for (const RegistryValue& value : root.values) AppendValue(text, value);
  for (const auto& [name, subkey] : root.subkeys) {
    std::string path;
    AppendKeyName(path, subkey->name);
    AppendKey(text, *subkey, path);
  }
  return text;
}

bool ReadHiveText(std::string_view text, RegistryKey& root, std::string& problem) {
  RegistryKey* current = &root;
  size_t lineNumber = 0;
  size_t start = 0;
  while (start < text.size() || lineNumber == 0) {
    ++lineNumber;
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    std::string what;
    if (lineNumber == 1) {
      if (line != kSignature) what = "not a registry hive (the first line is not \"" + std::string(kSignature) + "\")";
    } else if (line.empty() || line.front() == ';') {
      continue;
    } else if (line.front() == '[') {
      if (line.back() != ']' || line.size() < 2) {
        what = "a key line without its closing ']'";
      } else {
        ReadKeyPath(line.substr(1, line.size() - 2), root, current, what);
      }
    } else {
      RegistryValue value;
      if (ReadValue(line, value, what)) {
        if (RegistryValue* existing = current->FindValue(value.name)) {
          existing->type = value.type;
          existing->data = std::move(value.data);
        } else {
          current->values.push_back(std::move(value));
        }
      }
    }
    if (!what.empty()) {
      problem = "line " + std::to_string(lineNumber) + ": " + what;
      return false;
    }
  }
  return true;
}

}  // namespace korvane
