// The page a person meets at "/" (or any folder's "/.../"): the worlds of
// that folder and of the folders right below it, each with a link to its
// world file and, for a world kept as a folder, its stored queries with an
// example of a log-in, a query and its packets.
#pragma once

#include <string>
#include <vector>

#include "korweb/worlds_folder.h"

namespace korweb {

// Text with "&", "<", ">", '"' and "'" written as character references.
std::string HtmlEscape(const std::string& text);

// The HTML page of a folder's worlds (a folder inside the root).
std::string IndexPage(const KcWorldsFolder& worlds, const std::vector<std::string>& folder);

}  // namespace korweb
