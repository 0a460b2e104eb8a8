/*
 * Turns the raw bytes of a page into a title, plain text and a list of absolute links, without
 * building a document tree. ReadWebPage first judges from the opening bytes whether it has HTML;
 * if so, one forward pass alternates between runs of text and tags, and the gathered text is
 * cleaned only at the end. Searches that ignore case run on a lower-cased copy, and offsets found
 * there are used on the original bytes, so lowering must keep the length. No state is kept between
 * calls.
 */
#include "axl/components/web_page.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace korvane::browser {

namespace {

// Works byte by byte, so the result is as long as the input. The cast to unsigned char is needed
// because std::tolower is undefined for negative values other than EOF.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Only text is lowered, so prefix must be given in lower case.
bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && Lower(text.substr(0, prefix.size())) == prefix;
}

// A lead byte marks the length and each following byte carries six bits: 0xE9 gives 0xC3 0xA9.
// Codes from 0x110000 up append nothing.
void AppendUtf8(std::string& out, unsigned long code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x110000) {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Character references decoded, runs of blanks made one space, trimmed.
std::string CleanText(const std::string& raw) {
  std::string decoded;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '&') {
      decoded += raw[i];
      continue;
    }
    const size_t end = raw.find(';', i);
    // With no semicolon within ten bytes the ampersand is plain text, not the start of a
    // reference.
    if (end == std::string::npos || end - i > 10) {
      decoded += '&';
      continue;
    }
    const std::string name = raw.substr(i + 1, end - i - 1);
    static const std::pair<const char*, const char*> kNamed[] = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};
    bool known = false;
    for (const auto& [entity, text] : kNamed) {
      if (name == entity) {
        decoded += text;
        known = true;
      }
    }
    if (!known && name.size() > 1 && name[0] == '#') {
      const bool hex = name[1] == 'x' || name[1] == 'X';
      const unsigned long code = std::strtoul(name.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10);
      if (code > 0) {
        AppendUtf8(decoded, code);
        known = true;
      }
    }
    // For an unknown reference i stays on the ampersand, so the characters after it are copied as
    // ordinary text.
    if (!known) {
      decoded += '&';
      continue;
    }
    i = end;
  }
  std::string out;
  // A blank is only noted, then written before the next visible character; blanks at either end
  // therefore vanish.
  bool blank = false;
  for (char c : decoded) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

// The value of an attribute in a tag's text, quoted or not.
std::string Attribute(const std::string& tag, const std::string& name) {
  // name must be lower case. A match counts only after a blank and before an equals sign, so href
  // is not found inside data-href.
  const std::string lower = Lower(tag);
  size_t at = 0;
  while ((at = lower.find(name, at)) != std::string::npos) {
    const bool starts = at > 0 && std::isspace(static_cast<unsigned char>(lower[at - 1]));
    size_t next = at + name.size();
    while (next < lower.size() && std::isspace(static_cast<unsigned char>(lower[next]))) ++next;
    if (!starts || next >= lower.size() || lower[next] != '=') {
      at += name.size();
      continue;
    }
    ++next;
    while (next < tag.size() && std::isspace(static_cast<unsigned char>(tag[next]))) ++next;
    if (next >= tag.size()) return std::string();
    if (tag[next] == '"' || tag[next] == '\'') {
      const size_t close = tag.find(tag[next], next + 1);
      return tag.substr(next + 1, close == std::string::npos ? std::string::npos : close - next - 1);
    }
    size_t end = next;
    while (end < tag.size() && !std::isspace(static_cast<unsigned char>(tag[end])) && tag[end] != '>') ++end;
    return tag.substr(next, end - next);
  }
  return std::string();
}

bool LooksLikeText(const std::string& bytes) {
  // Bytes from 0x80 up pass, so UTF-8 counts as text; a single other control byte in the first
  // 4096 rejects the input.
  size_t control = 0;
  for (unsigned char c : bytes.substr(0, 4096))
    if (c < 0x20 && c != '\n' && c != '\r' && c != '\t') ++control;
  return control == 0;
}

}  // namespace

std::string ResolveReference(const std::string& reference, const std::string& address) {
  if (StartsWith(reference, "http://") || StartsWith(reference, "https://") || StartsWith(reference, "file://"))
    return reference;
  // A colon ahead of any slash marks another scheme, such as mailto.
  if (reference.find(':') != std::string::npos && reference.find(':') < reference.find('/')) return std::string();
  const size_t scheme = address.find("://");
  if (scheme == std::string::npos) return std::string();
  const size_t pathStart = address.find('/', scheme + 3);
  const std::string origin = pathStart == std::string::npos ? address : address.substr(0, pathStart);
  if (!reference.empty() && reference[0] == '/') return origin + reference;
  std::string base = pathStart == std::string::npos ? "/" : address.substr(pathStart);
  // The query goes first, so that a slash inside it is not taken for a folder: "/a/b.html?x=/y"
  // becomes "/a/", and "c.html" then gives "/a/c.html".
  base = base.substr(0, base.find_first_of("?#"));
  base = base.substr(0, base.rfind('/') + 1);
  return origin + base + reference;
}

WebPage ReadWebPage(const std::string& bytes, const std::string& address) {
  WebPage page;
  const std::string lower = Lower(bytes.substr(0, std::min<size_t>(bytes.size(), 1024)));
  const bool html = lower.find("<html") != std::string::npos || lower.find("<!doctype") != std::string::npos ||
                    lower.find("<title") != std::string::npos || lower.find("<body") != std::string::npos;
  if (!html) {
    if (LooksLikeText(bytes)) page.text = CleanText(bytes.substr(0, kMaxPageText));
    return page;
  }
  const std::string lowerAll = Lower(bytes);
  std::string text;
  bool inLink = false;
  std::string linkText;
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t tagStart = bytes.find('<', at);
    const std::string run = bytes.substr(at, tagStart == std::string::npos ? std::string::npos : tagStart - at);
    text += run;
    if (inLink) linkText += run;
    if (tagStart == std::string::npos) break;
    const size_t tagEnd = bytes.find('>', tagStart);
    if (tagEnd == std::string::npos) break;
    const std::string tag = bytes.substr(tagStart + 1, tagEnd - tagStart - 1);
    // The search starts past a leading slash, so a closing tag keeps it in its name ("/a") while
    // "br/" still gives "br".
    std::string name = Lower(tag.substr(0, tag.find_first_of(" \t\r\n/>", tag[0] == '/' ? 1 : 0)));
    at = tagEnd + 1;
    if (name == "script" || name == "style" || name == "title") {
      const size_t close = lowerAll.find("</" + name, at);
      const std::string inside = bytes.substr(at, close == std::string::npos ? std::string::npos : close - at);
      if (name == "title" && page.title.empty()) page.title = CleanText(inside);
      // The contents are skipped whole, since a less-than sign in a script is not a tag. If no
      // closing bracket follows, npos + 1 wraps to 0, which the next line turns into the end of
      // the input.
      at = close == std::string::npos ? bytes.size() : bytes.find('>', close) + 1;
      if (at == 0) at = bytes.size();
      continue;
    }
    if (name == "a" && page.links.size() < kMaxPageLinks) {
      const std::string href = Attribute(tag, "href");
      const std::string absolute = href.empty() ? std::string() : ResolveReference(href, address);
      if (!absolute.empty()) {
        page.links.push_back(WebLink{std::string(), absolute, Lower(Attribute(tag, "target")) == "_blank"});
        inLink = true;
        linkText.clear();
      }
    } else if (name == "/a" && inLink) {
      // inLink is set only after a push, so back() exists and is the anchor being closed.
      page.links.back().text = CleanText(linkText);
      inLink = false;
    }
    // Block elements break the text, where they open and where they close.
    if (!name.empty() && name[0] == '/') name.erase(0, 1);
    if (name == "p" || name == "br" || name == "div" || name == "li" || name == "h1" || name == "h2" ||
        name == "tr")
      text += ' ';
    // Cleaning can shrink the text, so four times the limit is gathered before the pass stops
    // early.
    if (text.size() > kMaxPageText * 4) break;
  }
  // Anchors around an image, or never closed, have no text of their own.
  for (WebLink& link : page.links)
    if (link.text.empty()) link.text = link.address;
  page.text = CleanText(text);
  if (page.text.size() > kMaxPageText) {
    // Cut at the start of a character.
    size_t cut = kMaxPageText;
    while (cut > 0 && (static_cast<unsigned char>(page.text[cut]) & 0xC0) == 0x80) --cut;
    page.text.resize(cut);
  }
  return page;
}

}  // namespace korvane::browser
