// The layer check: every `#include "folder/..."` of the repository's own code
// stays inside its layer or goes to a layer that its layer uses, as the table
// in layers.txt says; shipped code includes no header of a tests/ folder.
// Files in tests/ and fuzz/ folders and under bench/ are not checked.
//
//   layer_check <source root> <layers.txt> <docs/ARCHITECTURE.md>
//
// The file list comes from `git ls-files` in the source root. Each problem is
// printed as "file:line: ..." naming the include; the exit status is 1 when
// there is one, 2 when the table cannot be read.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(Trim(part));
  return parts;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// A path belongs to a folder ("a/b/") it lies under, or is the one file named.
bool PathMatches(const std::string& path, const std::string& entry) {
  return entry.back() == '/' ? StartsWith(path, entry) : path == entry;
}

struct Allowance {
  std::string from;
  std::string to;
  bool used = false;
};

class LayerTable {
 public:
  // Reads the table; on a fault prints it and returns false.
  bool Read(const std::string& file_name) {
    std::ifstream in(file_name);
    if (!in) return Fail(file_name + ": cannot be read");
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      const std::string where = file_name + ":" + std::to_string(number) + ": ";
      line = Trim(line);
      if (line.empty() || line[0] == '#') continue;
      std::vector<std::string> cells = Split(line, '|');
      if (cells.size() == 2) cells.emplace_back();
      if (cells.size() != 3) return Fail(where + "expected three cells split by '|'");
      if (StartsWith(cells[0], "allow ")) {
        const std::string from = Trim(cells[0].substr(6));
        if (from.empty() || cells[1].empty() || cells[2].empty())
          return Fail(where + "an allowance names a folder, a folder and why");
        allowances_.push_back({from, cells[1]});
        continue;
      }
      if (!AddLayer(cells, where)) return false;
    }
    return true;
  }

  // The layer of the longest entry the path lies under.
  std::optional<std::string> LayerOf(const std::string& path) const {
    std::optional<std::string> layer;
    std::size_t longest = 0;
    for (const auto& [entry, name] : entries_) {
      if (entry.size() > longest && PathMatches(path, entry)) {
        layer = name;
        longest = entry.size();
      }
    }
    return layer;
  }

  bool MayUse(const std::string& from, const std::string& to) const {
    return from == to || reach_.at(from).count(to) != 0;
  }

  bool Allowed(const std::string& from_path, const std::string& to_path) {
    bool allowed = false;
    for (Allowance& a : allowances_) {
      if (PathMatches(from_path, a.from) && PathMatches(to_path, a.to)) allowed = a.used = true;
    }
    return allowed;
  }

  // An allowance that no include needs any more is a fault of the table.
  int ReportUnused(const std::string& file_name) const {
    int unused = 0;
    for (const Allowance& a : allowances_) {
      if (a.used) continue;
      std::cout << file_name << ": no include needs \"allow " << a.from << " | " << a.to << "\"\n";
      ++unused;
    }
    return unused;
  }

  bool HasLayer(const std::string& name) const { return reach_.count(name) != 0; }

 private:
  bool AddLayer(const std::vector<std::string>& cells, const std::string& where) {
    const std::string& name = cells[0];
    if (name.empty() || HasLayer(name)) return Fail(where + "a layer needs a name of its own");
    std::set<std::string> reach;
    for (const std::string& used : Split(cells[2], ',')) {
      if (used.empty()) continue;
      // Only a layer written above may be used, so the layers never form a
      // cycle and "uses" always points down.
      if (!HasLayer(used)) return Fail(where + "'" + used + "' is no layer above this row");
      reach.insert(used);
      reach.insert(reach_[used].begin(), reach_[used].end());
    }
    reach_[name] = reach;
    std::istringstream folders(cells[1]);
    std::string entry;
    while (folders >> entry) {
      if (entries_.count(entry)) return Fail(where + "'" + entry + "' has a layer already");
      entries_[entry] = name;
    }
    return true;
  }

  static bool Fail(const std::string& message) {
    std::cerr << message << "\n";
    return false;
  }

  std::map<std::string, std::string> entries_;             // folder or file -> layer
  std::map<std::string, std::set<std::string>> reach_;     // layer -> layers below it uses
  std::vector<Allowance> allowances_;
};

bool IsSource(const std::string& path) {
  static const char* const kEndings[] = {".h", ".hpp", ".c", ".cc", ".cpp", ".inc", ".inl", ".ipp"};
  return std::any_of(std::begin(kEndings), std::end(kEndings), [&](const char* ending) {
    const std::string e = ending;
    return path.size() > e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0;
  });
}

bool InFolderNamed(const std::string& path, const std::string& folder) {
  return StartsWith(path, folder + "/") || path.find("/" + folder + "/") != std::string::npos;
}

bool IsExempt(const std::string& path) {
  return StartsWith(path, "bench/") || InFolderNamed(path, "tests") || InFolderNamed(path, "fuzz");
}

std::vector<std::string> TrackedFiles(const std::string& root) {
  std::vector<std::string> files;
  const std::string command = "git -C '" + root + "' ls-files";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return files;
  std::string line;
  int c;
  while ((c = std::fgetc(pipe)) != EOF) {
    if (c == '\n') {
      files.push_back(line);
      line.clear();
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  pclose(pipe);
  return files;
}

// The quoted path of an `#include "..."` line, if the line is one.
std::optional<std::string> IncludedPath(const std::string& line) {
  std::size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line[at] != '#') return std::nullopt;
  at = line.find_first_not_of(" \t", at + 1);
  if (at == std::string::npos || line.compare(at, 7, "include") != 0) return std::nullopt;
  const auto open = line.find('"', at + 7);
  if (open == std::string::npos) return std::nullopt;
  const auto close = line.find('"', open + 1);
  if (close == std::string::npos) return std::nullopt;
  return line.substr(open + 1, close - open - 1);
}

// Every layer named in the first column of the layer table of
// docs/ARCHITECTURE.md is a layer of layers.txt, and the first folder of its
// row lies in that layer, so that the two say the same.
int CheckGuide(const LayerTable& table, const std::string& guide) {
  std::ifstream in(guide);
  if (!in) {
    std::cerr << guide << ": cannot be read\n";
    return 1;
  }
  int problems = 0;
  int rows = 0;
  bool in_layers = false;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (StartsWith(line, "## ")) in_layers = line == "## Layers";
    if (!in_layers || !StartsWith(line, "| ") || StartsWith(line, "| layer ")) continue;
    const std::vector<std::string> cells = Split(line.substr(1), '|');
    if (cells.size() < 2) continue;
    ++rows;
    const std::string where = guide + ":" + std::to_string(number) + ": ";
    if (!table.HasLayer(cells[0])) {
      std::cout << where << "the layer '" << cells[0] << "' is not in layers.txt\n";
      ++problems;
      continue;
    }
    const auto tick = cells[1].find('`');
    const auto end = cells[1].find_first_of("`{", tick + 1);
    if (tick == std::string::npos || end == std::string::npos) continue;
    const std::string folder = cells[1].substr(tick + 1, end - tick - 1);
    if (table.LayerOf(folder) != cells[0]) {
      std::cout << where << "'" << folder << "' is in the layer '" << cells[0]
                << "' here and not in layers.txt\n";
      ++problems;
    }
  }
  if (rows == 0) {
    std::cout << guide << ": no layer table under \"## Layers\"\n";
    ++problems;
  }
  return problems;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: layer_check <source root> <layers.txt> <ARCHITECTURE.md>\n";
    return 2;
  }
  const std::string root = argv[1];
  LayerTable table;
  if (!table.Read(argv[2])) return 2;

  const std::vector<std::string> files = TrackedFiles(root);
  std::set<std::string> top_folders;
  for (const std::string& file : files) {
    const auto slash = file.find('/');
    if (slash != std::string::npos) top_folders.insert(file.substr(0, slash));
  }
  if (top_folders.empty()) {
    std::cerr << root << ": git ls-files lists no folder\n";
    return 2;
  }

  int problems = CheckGuide(table, argv[3]);
  int checked = 0;
  for (const std::string& file : files) {
    if (!IsSource(file) || IsExempt(file)) continue;
    const std::optional<std::string> layer = table.LayerOf(file);
    if (!layer) {
      std::cout << file << ": in no layer of layers.txt\n";
      ++problems;
      continue;
    }
    ++checked;
    std::ifstream in(root + "/" + file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      const std::optional<std::string> included = IncludedPath(line);
      if (!included) continue;
      const auto slash = included->find('/');
      // A path that does not start with one of the repository's folders is
      // beside the file or a library's own header.
      if (slash == std::string::npos || !top_folders.count(included->substr(0, slash))) continue;
      const std::string where = file + ":" + std::to_string(number) + ": " + Trim(line);
      if (InFolderNamed(*included, "tests")) {
        std::cout << where << ": shipped code includes a header of a tests/ folder\n";
        ++problems;
        continue;
      }
      const std::optional<std::string> target = table.LayerOf(*included);
      if (!target) {
        std::cout << where << ": '" << *included << "' is in no layer of layers.txt\n";
        ++problems;
      } else if (!table.MayUse(*layer, *target) && !table.Allowed(file, *included)) {
        std::cout << where << ": the layer '" << *layer << "' does not use the layer '"
                  << *target << "'\n";
        ++problems;
      }
    }
  }
  problems += table.ReportUnused(argv[2]);
  std::cout << checked << " files checked, " << problems << " problems\n";
  return problems == 0 ? 0 : 1;
}
