/*
 * Builds the HTML page that lists a folder's worlds, with links and ready-made curl lines for
 * each. IndexPage asks the worlds folder for its list and appends one section per world to a
 * single string. Text goes through two layers: UrlSegment makes a name fit a URL, then HtmlEscape
 * makes the result fit the markup. Pieces held in variables are already escaped, so they are
 * joined as they stand and must not be escaped again.
 */
#include "korweb/index_page.h"

namespace korweb {
namespace {

// A path segment in a link: bytes other than unreserved ones as "%hh".
std::string UrlSegment(const std::string& text) {
  // A space (0x20) gives c >> 4 = 2 and c & 15 = 0, so "%20"; a slash becomes "%2F" and cannot
  // start a new segment. The loop variable is unsigned because a negative char would index before
  // the table.
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kDigits[c >> 4];
      out += kDigits[c & 15];
    }
  }
  return out;
}

// An empty folder gives "/"; {"a", "b c"} gives "/a/b%20c/". The result always ends in a slash, so
// callers append a file name directly.
std::string FolderUrl(const std::vector<std::string>& folder) {
  std::string url = "/";
  for (const std::string& segment : folder) url += UrlSegment(segment) + "/";
  return url;
}

}  // namespace

std::string HtmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // One pass over the input, so the "&" of a reference just written is never escaped a second
  // time.
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string IndexPage(const KcWorldsFolder& worlds, const std::vector<std::string>& folder,
                      const std::string& origin) {
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Korvane worlds</title>\n"
      "</head>\n<body>\n<h1>Korvane worlds in " + HtmlEscape(FolderUrl(folder)) + "</h1>\n";
  const std::vector<KcWorldsFolder::KsWorld> found = worlds.ListWorlds(folder);
  if (found.empty()) page += "<p>No worlds are published here.</p>\n";
  for (const KcWorldsFolder::KsWorld& world : found) {
    // The address uses the world's own folder, not the folder argument, since the list may hold
    // worlds of folders below it.
    const std::string base = origin + FolderUrl(world.folder);
    const std::string name = HtmlEscape(world.name);
    const std::string extension = HtmlEscape(base + "kserver?");
    const std::string worldParameter = "WorldName=" + HtmlEscape(UrlSegment(world.name));
    page += "<h2>" + name + "</h2>\n<ul>\n";
    if (world.published) {
      const std::string file = HtmlEscape(base + UrlSegment(world.name + ".kor"));
      page += "<li>World file: <a href=\"" + file + "\">" + file + "</a></li>\n";
    }
    page += "<li>Log-in (a POST form): <code>curl -s -D - --data 'UserName=NAME&amp;Password=PASSWORD' '" + extension +
            "ReqType=Login&amp;" + worldParameter + "'</code></li>\n";
    page += "<li>Log-off (ends the log-in's session): <code>curl -s -D - '" + extension +
            "ReqType=Logoff&amp;SessionId=SESSION_ID'</code></li>\n";
    page += "</ul>\n";
    // The first list is already closed here, so skipping the queries leaves the markup balanced.
    if (world.queries.empty()) continue;
    page += "<h3>Queries</h3>\n<ul>\n";
    for (const std::string& query : world.queries) {
      const std::string url = extension + "ReqType=Query&amp;" + worldParameter + "&amp;QueryName=" +
                              HtmlEscape(UrlSegment(query)) + "&amp;SessionId=-1";
      page += "<li>" + HtmlEscape(query) + ": <a href=\"" + url + "\">" + url + "</a></li>\n";
    }
    page += "</ul>\n<p>A query answers with the headers Korvane-SessionId and Korvane-RequestId; its rows then "
            "come a packet at a time, and its anonymous session ends after the last (or when nobody asks for a "
            "while):</p>\n<pre>curl -s -D - -o packet.kpkt '" + extension +
            "ReqType=NextPacket&amp;RequestId=REQUEST_ID&amp;SessionId=SESSION_ID'</pre>\n";
  }
  page += "</body>\n</html>\n";
  return page;
}

}  // namespace korweb
