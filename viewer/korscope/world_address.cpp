/*
 * Turns the address of a page or world into the address of its world file by string work alone,
 * with no transfer. IsWebAddress is the gate that WorldFileAddress and WorldAddressInPage pass
 * first, and a refusal comes back as an empty string. SplitWorldAddress builds on
 * WorldFileAddress, while WorldAddressInPage takes the world from a meta element in the page's
 * text and resolves it against the page's address. Suffixes and schemes are compared without
 * regard to case, but the result keeps the case it was given.
 */
#include "viewer/korscope/world_address.h"

#include <strings.h>

#include <cctype>
#include <map>

namespace korscope {

namespace {

bool StartsWith(const std::string& text, const char* prefix) {
  const size_t length = std::char_traits<char>::length(prefix);
  return text.size() >= length && strncasecmp(text.c_str(), prefix, length) == 0;
}

// The length test comes first, so that the pointer into the text never lands before its start.
bool EndsWith(const std::string& text, const char* suffix) {
  const size_t length = std::char_traits<char>::length(suffix);
  return text.size() >= length && strcasecmp(text.c_str() + text.size() - length, suffix) == 0;
}

// Where the server part of the address begins.
size_t ServerStart(const std::string& address) {
  const size_t scheme = address.find("://");
  return scheme == std::string::npos ? 0 : scheme + 3;
}

// A server as an address names it: a host name (letters, digits, "-", "."
// and "_") or an IPv6 address in brackets, then at most a port of digits.
bool IsServer(const std::string& server) {
  size_t at = 0;
  if (!server.empty() && server[0] == '[') {
    const size_t close = server.find(']');
    // Brackets with nothing between them are refused as well as an unclosed one.
    if (close == std::string::npos || close == 1) return false;
    for (size_t i = 1; i < close; ++i)
      if (!std::isxdigit(static_cast<unsigned char>(server[i])) && server[i] != ':' && server[i] != '.') return false;
    at = close + 1;
  } else {
    while (at < server.size() && (std::isalnum(static_cast<unsigned char>(server[at])) || server[at] == '-' ||
                                  server[at] == '.' || server[at] == '_'))
      ++at;
    if (at == 0) return false;
  }
  if (at == server.size()) return true;
  // What follows the host must be a colon and one to five digits. In "[::1]:8642" `at` is 5 and
  // four digits remain; "user@host" stops at the "@" and fails here.
  if (server[at] != ':' || at + 1 == server.size() || server.size() - at - 1 > 5) return false;
  for (size_t i = at + 1; i < server.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(server[i]))) return false;
  return true;
}

// Works byte for byte, so the result has the length of the input and positions in one hold in the
// other; WorldAddressInPage relies on this. The cast keeps bytes above 127 from reaching tolower
// as negative values.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The attributes of the tag that begins at `at` ("<meta"), names lower-cased;
// values in double or single quotes, or bare up to a blank or ">".
std::map<std::string, std::string> TagAttributes(const std::string& page, size_t at) {
  std::map<std::string, std::string> attributes;
  // When the tag has no blank, slash or ">" after its name, this is npos, the loop is not entered
  // and the map stays empty.
  size_t i = page.find_first_of(" \t\r\n/>", at + 1);
  while (i < page.size() && page[i] != '>') {
    while (i < page.size() && (std::isspace(static_cast<unsigned char>(page[i])) || page[i] == '/')) ++i;
    const size_t nameStart = i;
    while (i < page.size() && page[i] != '=' && page[i] != '>' && !std::isspace(static_cast<unsigned char>(page[i])))
      ++i;
    const std::string name = Lower(page.substr(nameStart, i - nameStart));
    while (i < page.size() && std::isspace(static_cast<unsigned char>(page[i]))) ++i;
    std::string value;
    if (i < page.size() && page[i] == '=') {
      ++i;
      while (i < page.size() && std::isspace(static_cast<unsigned char>(page[i]))) ++i;
      if (i < page.size() && (page[i] == '"' || page[i] == '\'')) {
        const size_t close = page.find(page[i], i + 1);
        // A quote that is never closed drops its attribute and ends the scan; attributes read
        // before it are kept.
        if (close == std::string::npos) break;
        value = page.substr(i + 1, close - i - 1);
        i = close + 1;
      } else {
        const size_t start = i;
        while (i < page.size() && page[i] != '>' && !std::isspace(static_cast<unsigned char>(page[i]))) ++i;
        value = page.substr(start, i - start);
      }
    }
    // The name is empty at a blank or slash before ">", or at a stray "="; nothing is stored for
    // it.
    if (name.empty()) {
      if (i < page.size() && page[i] != '>') ++i;
      continue;
    }
    // emplace leaves an existing entry alone, so the first of two attributes with the same name
    // wins.
    attributes.emplace(name, value);
  }
  return attributes;
}

// The character references a page writes for the characters of a name.
std::string DecodeReferences(const std::string& text) {
  static const std::pair<const char*, char> kReferences[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}, {"&apos;", '\''}};
  std::string decoded;
  // A single pass that does not look again at what it wrote: "&amp;lt;" becomes "&lt;", not "<".
  // An "&" that starts no listed reference is copied as it is.
  for (size_t i = 0; i < text.size();) {
    bool replaced = false;
    if (text[i] == '&')
      for (const auto& [reference, character] : kReferences)
        if (text.compare(i, std::char_traits<char>::length(reference), reference) == 0) {
          decoded += character;
          i += std::char_traits<char>::length(reference);
          replaced = true;
          break;
        }
    if (!replaced) decoded += text[i++];
  }
  return decoded;
}

}  // namespace

bool LooksLikeWebAddress(const std::string& text) {
  return StartsWith(text, "http:") || StartsWith(text, "https:") || StartsWith(text, "www.");
}

bool IsWebAddress(const std::string& text) {
  if (!StartsWith(text, "http://") && !StartsWith(text, "https://") && !StartsWith(text, "www.")) return false;
  const size_t server = ServerStart(text);
  if (StartsWith(text, "www.") ? server != 0 : server == 0) return false;
  const size_t end = text.find_first_of("/?#", server);
  return IsServer(text.substr(server, end == std::string::npos ? std::string::npos : end - server));
}

std::string WorldFileAddress(const std::string& address) {
  if (!IsWebAddress(address)) return std::string();
  std::string full = StartsWith(address, "www.") ? "http://" + address : address;
  const size_t pathStart = full.find('/', ServerStart(full));
  const size_t pathEnd = full.find_first_of("?#", ServerStart(full));
  // A "/" that comes only after "?" or "#" belongs to the query or fragment, so such an address
  // has no path and names no world.
  if (pathStart == std::string::npos || (pathEnd != std::string::npos && pathEnd < pathStart)) return std::string();
  std::string path = full.substr(pathStart, pathEnd == std::string::npos ? std::string::npos : pathEnd - pathStart);
  const size_t lastSlash = path.rfind('/');
  std::string segment = path.substr(lastSlash + 1);
  if (segment.empty()) return std::string();
  // Only the last segment changes: "page.htm" and "page" both become "page.kor", while "demo.htmx"
  // has another extension and stays. The query is put back untouched, so "/w/page.htm?from=a.htm"
  // gives "/w/page.kor?from=a.htm".
  if (EndsWith(segment, ".htm"))
    segment.replace(segment.size() - 4, 4, ".kor");
  else if (EndsWith(segment, ".html"))
    segment.replace(segment.size() - 5, 5, ".kor");
  else if (segment.find('.') == std::string::npos)
    segment += ".kor";
  return full.substr(0, pathStart) + path.substr(0, lastSlash + 1) + segment +
         (pathEnd == std::string::npos ? std::string() : full.substr(pathEnd));
}

bool SplitWorldAddress(const std::string& address, std::string& folder, std::string& world) {
  const std::string file = WorldFileAddress(address);
  if (file.empty()) return false;
  const size_t cut = file.find_first_of("?#", ServerStart(file));
  const std::string path = file.substr(0, cut);
  const size_t slash = path.rfind('/');
  folder = path.substr(0, slash + 1);
  world = path.substr(slash + 1);
  // Cuts at the last dot only, so "a.b.kor" gives "a.b".
  const size_t dot = world.rfind('.');
  if (dot != std::string::npos) world.erase(dot);
  return !world.empty();
}

bool IsPageAddress(const std::string& address) {
  const size_t server = ServerStart(address);
  // The query and fragment are cut off first, so "a.kor?p=b.htm" is not taken for a page.
  const std::string path = address.substr(0, address.find_first_of("?#", server));
  return EndsWith(path, ".htm") || EndsWith(path, ".html");
}

std::string WorldAddressInPage(const std::string& pageAddress, const std::string& page) {
  if (!IsWebAddress(pageAddress)) return std::string();
  const std::string lower = Lower(page);
  std::string world;
  // The search runs on the lowered copy, but the attributes are read from the page itself, so the
  // world's name keeps its case. The first element with a non-empty content wins.
  for (size_t at = lower.find("<meta"); at != std::string::npos && world.empty(); at = lower.find("<meta", at + 5)) {
    const std::map<std::string, std::string> attributes = TagAttributes(page, at);
    const auto name = attributes.find("name");
    const auto content = attributes.find("content");
    if (name != attributes.end() && Lower(name->second) == "korvane-world" && content != attributes.end())
      world = DecodeReferences(content->second);
  }
  if (world.empty()) return std::string();
  // An address of its own: http or https only.
  const size_t colon = world.find(':');
  if (colon != std::string::npos && colon < world.find_first_of("/?#"))
    return (StartsWith(world, "http://") || StartsWith(world, "https://")) && IsWebAddress(world) ? world
                                                                                                  : std::string();
  // Another server ("//host/...") is named with its scheme or not at all.
  if (StartsWith(world, "//")) return std::string();
  const std::string full = StartsWith(pageAddress, "www.") ? "http://" + pageAddress : pageAddress;
  const size_t pathStart = full.find('/', ServerStart(full));
  const std::string origin = full.substr(0, pathStart);
  if (world[0] == '/') return origin + world;
  if (pathStart == std::string::npos) return origin + "/" + world;
  const std::string path = full.substr(pathStart, full.find_first_of("?#", pathStart) - pathStart);
  return origin + path.substr(0, path.rfind('/') + 1) + world;
}

}  // namespace korscope
