#include "platform/ole/launcher_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/ole/shell_link.h"

namespace korvane::ole {

namespace {

constexpr size_t kMaxLauncherBytes = 1u << 20;

std::string Unescape(std::string_view value) {
  std::string text;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      text += value[i];
      continue;
    }
    const char next = value[++i];
    switch (next) {
      case 's': text += ' '; break;
      case 'n': text += '\n'; break;
      case 't': text += '\t'; break;
      case 'r': text += '\r'; break;
      case '\\': text += '\\'; break;
      default: text += '\\'; text += next; break;
    }
  }
  return text;
}

std::string Escape(std::string_view text) {
  std::string value;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Blanks at the edges would be trimmed away when read.
    if (c == ' ' && (i == 0 || i + 1 == text.size())) {
      value += "\\s";
      continue;
    }
    switch (c) {
      case '\\': value += "\\\\"; break;
      case '\n': value += "\\n"; break;
      case '\t': value += "\\t"; break;
      case '\r': value += "\\r"; break;
      default: value += c; break;
    }
  }
  return value;
}

std::string_view TrimmedView(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// Splits Exec into its first word and the rest.
void SplitCommand(std::string_view command, std::string& target, std::string& arguments) {
  command = TrimmedView(command);
  size_t pos = 0;
  target.clear();
  if (!command.empty() && command[0] == '"') {
    for (pos = 1; pos < command.size() && command[pos] != '"'; ++pos) {
      if (command[pos] == '\\' && pos + 1 < command.size()) ++pos;
      target += command[pos];
    }
    if (pos < command.size()) ++pos;  // the closing quote
  } else {
    while (pos < command.size() && command[pos] != ' ' && command[pos] != '\t') target += command[pos++];
  }
  arguments = std::string(TrimmedView(command.substr(pos)));
}

std::string QuoteIfNeeded(const std::string& word) {
  if (!word.empty() && word.find_first_of(" \t\"`$\\'<>~|&;*?#()") == std::string::npos) return word;
  std::string quoted = "\"";
  for (char c : word) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string BaseName(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

}  // namespace

bool ParseLauncherFile(std::string_view text, LauncherFile& link) {
  LauncherFile read;
  bool inEntry = false;
  bool seenEntry = false;
  bool haveCommand = false;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = TrimmedView(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      inEntry = line == "[Desktop Entry]";
      seenEntry = seenEntry || inEntry;
      continue;
    }
    if (!inEntry) continue;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = TrimmedView(line.substr(0, equals));
    const std::string value = Unescape(TrimmedView(line.substr(equals + 1)));
    if (key == "Exec") {
      SplitCommand(value, read.target, read.arguments);
      haveCommand = true;
    } else if (key == "URL") {
      read.target = value;
      haveCommand = true;
    } else if (key == "Path") {
      read.folder = value;
    } else if (key == "Comment") {
      read.description = value;
    } else if (key == "Icon") {
      read.icon = value;
    }
  }
  if (!seenEntry || !haveCommand) return false;
  link = read;
  return true;
}

std::string WriteLauncherFile(const LauncherFile& link, const std::string& path) {
  std::string text = "[Desktop Entry]\nType=Application\n";
  text += "Name=" + Escape(BaseName(path)) + "\n";
  if (!link.description.empty()) text += "Comment=" + Escape(link.description) + "\n";
  std::string command = QuoteIfNeeded(link.target);
  if (!link.arguments.empty()) command += " " + link.arguments;
  text += "Exec=" + Escape(command) + "\n";
  if (!link.folder.empty()) text += "Path=" + Escape(link.folder) + "\n";
  if (!link.icon.empty()) text += "Icon=" + Escape(link.icon) + "\n";
  return text;
}

HRESULT ReadShortcut(const std::string& path, LauncherFile& link) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return STG_E_FILENOTFOUND;
  if (S_ISLNK(info.st_mode)) {
    std::vector<char> buffer(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    const ssize_t length = readlink(path.c_str(), buffer.data(), buffer.size());
    if (length < 0 || static_cast<size_t>(length) >= buffer.size()) return STG_E_INVALIDHEADER;
    std::string target(buffer.data(), static_cast<size_t>(length));
    // A relative link is relative to the link's own folder.
    if (!target.empty() && target[0] != '/') {
      const size_t slash = path.find_last_of('/');
      std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
      if (folder.empty()) folder = "/";
      target = folder + "/" + target;
    }
    link = LauncherFile{};
    link.target = target;
    return S_OK;
  }
  if (!S_ISREG(info.st_mode) || static_cast<size_t>(info.st_size) > kMaxLauncherBytes) return STG_E_INVALIDHEADER;
  std::ifstream in(path, std::ios::binary);
  if (!in) return STG_E_ACCESSDENIED;
  std::string text;
  text.resize(kMaxLauncherBytes + 1);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > kMaxLauncherBytes) return STG_E_INVALIDHEADER;
  return ParseLauncherFile(text, link) ? S_OK : STG_E_INVALIDHEADER;
}

}  // namespace korvane::ole
