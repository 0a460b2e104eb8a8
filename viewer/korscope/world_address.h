// What korscope makes of the world it is given: a path, or a web address
// (http, https or www) whose last segment names the world's file. A web
// address of a published page (its last segment ending ".htm" or ".html")
// or of a world without an extension names the world file ".kor" beside it;
// only the last segment changes, so a server name holding "htm" stays. A
// page the studio published names its world in a meta element
// (<meta name="korvane-world" content="demo.kor">), which comes first.
#pragma once

#include <string>

namespace korscope {

// Begins with "http:", "https:" or "www." (any case), as web addresses do.
bool LooksLikeWebAddress(const std::string& text);

// Begins with "http://", "https://" or "www." (any case) and names a server:
// a host name or a bracketed IPv6 address, with at most a port.
bool IsWebAddress(const std::string& text);

// The world file's address: "http://" in front of a "www." address, and the
// last segment (before any query or fragment) ending ".kor". Empty when the
// address names no file after its server.
std::string WorldFileAddress(const std::string& address);

// Splits a world file's address into its folder ("http://host:port/w/") and
// the world's name ("demo" for ".../demo.kor"); false when it names no file.
bool SplitWorldAddress(const std::string& address, std::string& folder, std::string& world);

// The address's last segment (before any query or fragment) ends ".htm" or
// ".html": it names a page.
bool IsPageAddress(const std::string& address);

// The world file the page names in its korvane-world meta element (any
// letter case, either quote, the content's character references decoded),
// resolved against the page's address; empty when the page names none, or
// when the world it names is not an http or https address.
std::string WorldAddressInPage(const std::string& pageAddress, const std::string& page);

}  // namespace korscope
