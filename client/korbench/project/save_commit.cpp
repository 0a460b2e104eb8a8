#include "client/korbench/project/save_commit.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "client/korbench/shell/component_info.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/files.h"

namespace {

constexpr std::string_view kTemporarySuffix = ".saving";
constexpr std::string_view kJournalSuffix = ".commit";
constexpr std::string_view kJournalHeader = "korvane save 1";

KcSaveCommit::KcStepHook g_stepHook = nullptr;

void Step(const char* step, const CString& path) {
  if (g_stepHook != nullptr) g_stepHook(step, path);
}

bool EndsWithNoCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && strncasecmp(text.data() + text.size() - end.size(), end.data(), end.size()) == 0;
}

// A name the journal may hold: one component of the folder.
bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

// The files a save writes: components, the workspace and the project file.
bool IsSavedFileName(std::string_view name, std::string_view projectName) {
  return EndsWithNoCase(name, ".kcx") || EndsWithNoCase(name, ".kwx") || name == projectName;
}

std::string Encode(std::string_view name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (const unsigned char ch : name) {
    if (ch <= ' ' || ch == '%' || ch == 0x7F) {
      text += '%';
      text += kHex[ch >> 4];
      text += kHex[ch & 15];
    } else {
      text += static_cast<char>(ch);
    }
  }
  return text;
}

bool Decode(std::string_view text, std::string& name) {
  name.clear();
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '%') {
      name += text[at];
      continue;
    }
    if (at + 2 >= text.size()) return false;
    int value = 0;
    for (int digit = 1; digit <= 2; ++digit) {
      const char ch = text[at + digit];
      const int part = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
      if (part < 0) return false;
      value = value * 16 + part;
    }
    name += static_cast<char>(value);
    at += 2;
  }
  return true;
}

// The system's reason for an errno, in its own words.
std::string ErrorText(int error) {
  const auto text = korvane::SystemMessageText(korvane::ErrorFromErrno(error));
  return text ? std::string(*text) : std::string(std::strerror(error));
}

// The whole file into the text; false with the errno.
bool ReadWhole(const std::string& path, std::string& text, int& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    error = errno;
    return false;
  }
  text.clear();
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = errno;
      ::close(fd);
      return false;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<size_t>(got));
    // A journal names a few hundred files at most.
    if (text.size() > (16u << 20)) {
      error = EFBIG;
      ::close(fd);
      return false;
    }
  }
  ::close(fd);
  return true;
}

// The text into a new file, flushed to the disk; the errno of a failure.
int WriteWhole(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return errno;
  size_t done = 0;
  int error = 0;
  while (done < text.size() && error == 0) {
    const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) error = errno;
    else done += static_cast<size_t>(put);
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

struct KsJournalStep {
  bool rename;
  std::string from;  // the temporary, or the file removed
  std::string to;
};

// The steps of a journal's text; false when it is damaged.
bool ParseJournal(const std::string& text, std::string_view projectName, std::vector<KsJournalStep>& steps) {
  steps.clear();
  size_t at = 0;
  bool header = false;
  bool ended = false;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    if (end == std::string::npos || ended) return false;
    const std::string_view line(text.data() + at, end - at);
    at = end + 1;
    if (!header) {
      if (line != kJournalHeader) return false;
      header = true;
      continue;
    }
    if (line == "end") {
      ended = true;
      continue;
    }
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return false;
    const std::string_view word = line.substr(0, blank);
    const std::string_view rest = line.substr(blank + 1);
    KsJournalStep step{word == "rename", std::string(), std::string()};
    if (word == "rename") {
      const size_t second = rest.find(' ');
      if (second == std::string_view::npos || !Decode(rest.substr(0, second), step.from) ||
          !Decode(rest.substr(second + 1), step.to))
        return false;
      if (!IsPlainFileName(step.to) || !IsSavedFileName(step.to, projectName) ||
          step.from != step.to + std::string(kTemporarySuffix))
        return false;
    } else if (word == "remove") {
      if (!Decode(rest, step.from) || !IsPlainFileName(step.from) || !EndsWithNoCase(step.from, ".kcx")) return false;
    } else {
      return false;
    }
    steps.push_back(std::move(step));
  }
  return header && ended;
}

// Carries out the journal's steps in the folder; each can be repeated: a
// temporary that is gone was renamed before, a file that is gone was
// removed before. The first failure's path and reason; empty when done.
std::string CarryOut(const std::string& folder, const std::vector<KsJournalStep>& steps) {
  for (const KsJournalStep& step : steps) {
    const std::string from = folder + step.from;
    if (step.rename) {
      struct stat info {};
      if (::lstat(from.c_str(), &info) != 0) continue;
      const std::string to = folder + step.to;
      Step("rename", from.c_str());
      if (!::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        const auto reason = korvane::SystemMessageText(::GetLastError());
        return to + ": " + (reason ? std::string(*reason) : std::string("the file cannot be replaced"));
      }
    } else {
      Step("remove", from.c_str());
      if (::unlink(from.c_str()) != 0 && errno != ENOENT) return from + ": " + ErrorText(errno);
    }
  }
  const int flushed = korvane::FlushFolder(folder);
  return flushed == 0 ? std::string() : folder + ": " + ErrorText(flushed);
}

// Whether the name is a temporary of a save: a saved file's name with
// ".saving", or with ".saving-" and a process number (a single document's
// save), or the journal's temporary.
bool IsTemporaryName(std::string_view name, std::string_view projectName) {
  if (EndsWithNoCase(name, kTemporarySuffix)) {
    const std::string_view stem = name.substr(0, name.size() - kTemporarySuffix.size());
    return IsSavedFileName(stem, projectName) || stem == std::string(projectName) + std::string(kJournalSuffix);
  }
  const size_t dash = name.rfind(".saving-");
  if (dash == std::string_view::npos || dash + 8 >= name.size()) return false;
  for (const char ch : name.substr(dash + 8))
    if (ch < '0' || ch > '9') return false;
  return IsSavedFileName(name.substr(0, dash), projectName);
}

// Removes every temporary of a save from the folder.
void RemoveTemporaries(const std::string& folder, std::string_view projectName) {
  std::vector<std::string> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, error)) {
    const std::string name = entry.path().filename().string();
    if (IsTemporaryName(name, projectName)) found.push_back(name);
  }
  for (const std::string& name : found) {
    const std::string path = folder + name;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    Step("remove", path.c_str());
    ::unlink(path.c_str());
  }
  if (!found.empty()) korvane::FlushFolder(folder);
}

std::string Text(const CString& text) { return std::string(text.GetString(), static_cast<size_t>(text.GetLength())); }

}  // namespace

KcSaveCommit::KcSaveCommit(const CString& projectPath)
    : m_projectPath(projectPath), m_folder(GetFolderOfPath(projectPath)), m_journal(GetJournalPath(projectPath)) {}

KcSaveCommit::~KcSaveCommit() {
  if (!m_committed) Abandon();
}

CString KcSaveCommit::GetTemporaryPath(const CString& target) {
  return target + CString(kTemporarySuffix.data(), static_cast<int>(kTemporarySuffix.size()));
}

CString KcSaveCommit::GetJournalPath(const CString& projectPath) {
  return projectPath + CString(kJournalSuffix.data(), static_cast<int>(kJournalSuffix.size()));
}

void KcSaveCommit::AddWritten(const CString& target) { m_renames.push_back({GetTemporaryPath(target), target}); }

void KcSaveCommit::AddRemoved(const CString& path) { m_removals.push_back(path); }

void KcSaveCommit::Abandon() {
  for (const KsRename& rename : m_renames) ::unlink(rename.temporary);
  m_renames.clear();
}

bool KcSaveCommit::Commit(CString& error) {
  const std::string folder = Text(m_folder);
  const std::string projectName = Text(GetPathFileName(m_projectPath, false));
  const auto nameOf = [&](const CString& path) { return Encode(Text(path.Mid(m_folder.GetLength()))); };
  std::string text = std::string(kJournalHeader) + "\n";
  for (const KsRename& rename : m_renames) text += "rename " + nameOf(rename.temporary) + " " + nameOf(rename.target) + "\n";
  for (const CString& removed : m_removals) {
    bool taken = false;
    for (const KsRename& rename : m_renames) taken = taken || rename.target == removed;
    // Only the folder's own component files go.
    if (!taken && GetFolderOfPath(removed) == m_folder && EndsWithNoCase(Text(removed), ".kcx"))
      text += "remove " + nameOf(removed) + "\n";
  }
  text += "end\n";
  std::vector<KsJournalStep> steps;
  if (!ParseJournal(text, projectName, steps)) {
    error = m_journal + ": " + CString(ErrorText(EINVAL).c_str());
    Abandon();
    return false;
  }

  // The temporaries' names are on the disk before the journal names them;
  // the journal is whole on the disk before it takes its name.
  const std::string journal = Text(m_journal);
  const std::string journalTemporary = journal + std::string(kTemporarySuffix);
  int failure = korvane::FlushFolder(folder);
  std::string failedPath = folder;
  if (failure == 0) {
    failedPath = journal;
    failure = WriteWhole(journalTemporary, text);
  }
  if (failure == 0) {
    Step("rename", journalTemporary.c_str());
    if (::rename(journalTemporary.c_str(), journal.c_str()) != 0) failure = errno;
  }
  if (failure == 0) failure = korvane::FlushFolder(folder);
  if (failure != 0) {
    ::unlink(journalTemporary.c_str());
    // A journal that took its name but is not known to be on the disk
    // still commits: the world is the new one when it is next opened.
    struct stat info {};
    if (::lstat(journal.c_str(), &info) != 0) {
      error = CString((failedPath + ": " + ErrorText(failure)).c_str());
      Abandon();
      return false;
    }
  }
  m_committed = true;
  // A step that fails now is carried out when the world is next opened.
  if (!CarryOut(folder, steps).empty()) return true;
  Step("remove", m_journal);
  ::unlink(journal.c_str());
  korvane::FlushFolder(folder);
  return true;
}

bool KcSaveCommit::FinishInterruptedSave(const CString& projectPath, CString& error) {
  const std::string folder = Text(GetFolderOfPath(projectPath));
  const std::string projectName = Text(GetPathFileName(projectPath, false));
  const CString journalText = GetJournalPath(projectPath);
  const std::string journal = Text(journalText);
  std::string text;
  int failure = 0;
  if (!ReadWhole(journal, text, failure)) {
    if (failure != ENOENT) {
      error = CString((journal + ": " + ErrorText(failure)).c_str());
      return false;
    }
    RemoveTemporaries(folder, projectName);
    return true;
  }
  std::vector<KsJournalStep> steps;
  if (!ParseJournal(text, projectName, steps)) {
    error = CString((journal + ": " + ErrorText(EBADMSG)).c_str());
    return false;
  }
  const std::string failed = CarryOut(folder, steps);
  if (!failed.empty()) {
    error = CString(failed.c_str());
    return false;
  }
  Step("remove", journalText);
  if (::unlink(journal.c_str()) != 0 && errno != ENOENT) {
    error = CString((journal + ": " + ErrorText(errno)).c_str());
    return false;
  }
  korvane::FlushFolder(folder);
  RemoveTemporaries(folder, projectName);
  return true;
}

void KcSaveCommit::SetStepHook(KcStepHook hook) { g_stepHook = hook; }
