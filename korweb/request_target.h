// The target of a request to the world web server: the path's segments and
// the query's parameters, each decoded once.
//
// Percent escapes ("%hh") are decoded once. In the query and in a POST
// form (application/x-www-form-urlencoded) "+" is a blank, as browsers and
// curl's --data-urlencode write it (the viewers write a plus as "%2B"); in
// the path it stays a plus. A parameter's name or value holding a zero
// byte is refused: names are compared and opened as C strings, so
// "logo.png%00" must never read as "logo.png". A segment of
// the path must be a plain name: not empty, not beginning with "." (so
// neither "." nor ".." nor a hidden file), and without a slash, a backslash,
// a zero byte or another control character, so that no segment can leave
// the folder it names. A path that ends with "/" names a folder's index.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korweb {

enum class KcTargetKind {
  Extension,     // ".../kserver": the requests with a ReqType
  VersionProbe,  // ".../kserver.dll": the server's version
  File,          // any other name: a file of the worlds folder
  Index,         // ".../": the worlds of a folder (the leaf is empty)
};

struct KcRequestTarget {
  std::vector<std::string> folder;  // the segments before the last
  std::string leaf;                 // the last segment
  KcTargetKind kind = KcTargetKind::File;
  std::vector<std::pair<std::string, std::string>> params;

  // The first parameter of that name (any case), or null.
  const std::string* Find(std::string_view name) const;
  std::string Get(std::string_view name) const;
};

// Decodes "%hh" escapes; false on a "%" without two hexadecimal digits.
bool PercentDecode(std::string_view in, std::string& out);

// True when the text is a plain name (see above).
bool IsPlainName(std::string_view name);

// The parts of a name written "world\\item" (one part without a backslash).
std::vector<std::string> SplitAtBackslashes(const std::string& name);

// Bytes as lower-case hexadecimal digits.
std::string ToLowerHex(const unsigned char* bytes, size_t size);

// Splits "name=value&name=value" into decoded pairs ("+" a blank; a part
// without "=" has an empty value; empty parts are skipped). False on a
// damaged escape or a zero byte.
bool ParseParameters(std::string_view query, std::vector<std::pair<std::string, std::string>>& out);

// The number of parameters a query or form holds (its non-empty parts).
size_t CountParameters(std::string_view query);

// Parses a path ("/folder/.../leaf") and its query (without the "?").
// False, with a short reason, when an escape is damaged or a segment is
// not a plain name.
bool ParseRequestTarget(std::string_view path, std::string_view query, KcRequestTarget& out,
                        std::string& reason);

}  // namespace korweb
