/*
 * Turns a request's raw path and query into a KcRequestTarget, with text helpers that keep no
 * state. ParseRequestTarget cuts the path at its slashes, then passes each segment through
 * PercentDecode and IsPlainName, and leaves the query to ParseParameters. Cutting comes before
 * decoding throughout, so an escaped separator is data and never splits anything. The server calls
 * CountParameters on a query or form first, so an overlong one is refused before its pairs are
 * built.
 */
#include "korweb/request_target.h"

#include <strings.h>

namespace korweb {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

const std::string* KcRequestTarget::Find(std::string_view name) const {
  // The sizes are compared first, so a mere prefix never matches; of repeated names the earliest
  // wins.
  for (const auto& [key, value] : params)
    if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) return &value;
  return nullptr;
}

// A missing parameter and an empty one both give an empty string; Find tells them apart.
std::string KcRequestTarget::Get(std::string_view name) const {
  const std::string* value = Find(name);
  return value ? *value : std::string();
}

bool PercentDecode(std::string_view in, std::string& out) {
  out.clear();
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '%') {
      out += in[i];
      continue;
    }
    // Both digits must lie inside the text: "%4" has size 2, and 0 + 2 >= 2 refuses it.
    if (i + 2 >= in.size()) return false;
    const int high = HexValue(in[i + 1]);
    const int low = HexValue(in[i + 2]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
    // Skipping the digits keeps decoding to one pass: "%2541" gives "%41", not "A".
    i += 2;
  }
  return true;
}

bool IsPlainName(std::string_view name) {
  if (name.empty() || name[0] == '.') return false;
  // Unsigned, so that bytes from 0x80 up, as in UTF-8 names, do not compare as negative and fail
  // the control character test.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
  return true;
}

// Parts may be empty and are not checked here: "a\" gives "a" and "".
std::vector<std::string> SplitAtBackslashes(const std::string& name) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t end = name.find('\\', start);
    parts.push_back(name.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

std::string ToLowerHex(const unsigned char* bytes, size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

namespace {

// A name or value of a query or form: "+" is a blank, then "%hh" escapes
// are decoded; a zero byte is refused.
bool DecodeFormText(std::string_view in, std::string& out) {
  std::string blanks(in);
  // Done before the escapes are decoded, so that an escaped plus survives: "a+b%2Bc" becomes "a
  // b+c".
  for (char& c : blanks)
    if (c == '+') c = ' ';
  return PercentDecode(blanks, out) && out.find('\0') == std::string::npos;
}

}  // namespace

size_t CountParameters(std::string_view query) {
  size_t count = 0;
  size_t start = 0;
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string_view::npos) end = query.size();
    // Skips empty parts as ParseParameters does: "a=1&&b" counts 2.
    if (end > start) ++count;
    start = end + 1;
  }
  return count;
}

bool ParseParameters(std::string_view query, std::vector<std::pair<std::string, std::string>>& out) {
  out.clear();
  size_t start = 0;
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string_view::npos) end = query.size();
    const std::string_view part = query.substr(start, end - start);
    if (!part.empty()) {
      // Only the first "=" divides: "a=b=c" is the name "a" with the value "b=c".
      const size_t equals = part.find('=');
      std::string name, value;
      if (!DecodeFormText(part.substr(0, equals), name)) return false;
      if (equals != std::string_view::npos && !DecodeFormText(part.substr(equals + 1), value)) return false;
      out.emplace_back(std::move(name), std::move(value));
    }
    start = end + 1;
  }
  return true;
}

bool ParseRequestTarget(std::string_view path, std::string_view query, KcRequestTarget& out,
                        std::string& reason) {
  out = KcRequestTarget();
  if (path.empty() || path[0] != '/') {
    reason = "the path does not begin with a slash";
    return false;
  }
  // A trailing slash names the folder itself.
  const bool index = path.back() == '/';
  // Drops the leading slash and, for an index, the trailing one: "/a/b/" leaves "a/b". For "/" the
  // length wraps to npos, which still yields empty text.
  const std::string_view names = path.substr(1, path.size() - (index ? 2 : 1));
  std::vector<std::string> segments;
  size_t start = 0;
  // The size test lets "/" through with no segments; otherwise its one empty segment would be
  // refused.
  while (path.size() > 1 && start <= names.size()) {
    size_t end = names.find('/', start);
    if (end == std::string_view::npos) end = names.size();
    std::string segment;
    if (!PercentDecode(names.substr(start, end - start), segment)) {
      reason = "a damaged escape in the path";
      return false;
    }
    if (!IsPlainName(segment)) {
      reason = "a segment of the path is not a plain name";
      return false;
    }
    segments.push_back(std::move(segment));
    start = end + 1;
  }
  if (index) {
    out.folder = std::move(segments);
    out.kind = KcTargetKind::Index;
  } else {
    // There is a last segment here: a path not ending in "/" has text after its first slash, so
    // the loop stored at least one.
    out.leaf = std::move(segments.back());
    segments.pop_back();
    out.folder = std::move(segments);
    if (strcasecmp(out.leaf.c_str(), "kserver") == 0)
      out.kind = KcTargetKind::Extension;
    else if (strcasecmp(out.leaf.c_str(), "kserver.dll") == 0)
      out.kind = KcTargetKind::VersionProbe;
    else
      out.kind = KcTargetKind::File;
  }
  if (!ParseParameters(query, out.params)) {
    reason = "a damaged escape or a zero byte in the query";
    return false;
  }
  return true;
}

}  // namespace korweb
