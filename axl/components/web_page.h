// What the web browser component shows of a page: its title, its text and
// its links, read from the page's bytes. HTML is read leniently: the title
// element, the text outside tags (scripts and styles left out, blanks
// collapsed, the common character references decoded) and the anchors with
// an href, made absolute against the page's address. Other bytes are shown
// as text when they are text. Nothing is run.
#pragma once

#include <string>
#include <vector>

namespace korvane::browser {

struct WebLink {
  std::string text;
  std::string address;
  // The link asks for a window of its own (target="_blank").
  bool newWindow = false;
};

struct WebPage {
  std::string title;
  std::string text;
  std::vector<WebLink> links;
};

// At most this much text and this many links are kept.
inline constexpr size_t kMaxPageText = 4000;
inline constexpr size_t kMaxPageLinks = 24;

WebPage ReadWebPage(const std::string& bytes, const std::string& address);
// The reference made absolute against the address (http, https or file);
// empty for a reference of another scheme.
std::string ResolveReference(const std::string& reference, const std::string& address);

}  // namespace korvane::browser
