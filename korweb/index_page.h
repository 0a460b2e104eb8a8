// The page a person meets at "/" (or any folder's "/.../"): the worlds of
// that folder and of the folders right below it, each with a link to its
// world file and, for a world kept as a folder, its stored queries with an
// example of a log-in, a query, its packets and the log-off. Every address
// on it is absolute (the origin the client reached), so its example lines
// can be pasted into a shell as they stand.
#pragma once

#include <string>
#include <vector>

#include "korweb/worlds_folder.h"

namespace korweb {

// Text with "&", "<", ">", '"' and "'" written as character references.
std::string HtmlEscape(const std::string& text);

// The HTML page of a folder's worlds (a folder inside the root); origin is
// "http://host:port" without a slash at its end.
std::string IndexPage(const KcWorldsFolder& worlds, const std::vector<std::string>& folder,
                      const std::string& origin);

}  // namespace korweb
