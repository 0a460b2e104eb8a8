#include "client/korbench/project/unique_name.h"

#include <climits>
#include <vector>

#include "platform/afx/utf8_case.h"

namespace {

CString StemOf(const CString& name) {
  int length = name.GetLength();
  while (length > 0 && name[length - 1] >= '0' && name[length - 1] <= '9') --length;
  return name.Left(length);
}

CString NumberText(int number) {
  CString digits;
  digits.Format("%d", number);
  return digits;
}

// A test that cannot be walked.
class KcTestedNames : public KcTakenNames {
 public:
  explicit KcTestedNames(const KcNameTest& isTaken) : m_isTaken(isTaken) {}
  bool IsTaken(const CString& name) const override { return m_isTaken(name); }

 private:
  const KcNameTest& m_isTaken;
};

// The number a key holds between the prefix and the suffix, written as
// Format("%d") writes it; 0 when it holds none.
int NumberIn(const std::string& key, const std::string& prefix, const std::string& suffix) {
  if (key.size() <= prefix.size() + suffix.size() || key.compare(0, prefix.size(), prefix) != 0 ||
      key.compare(key.size() - suffix.size(), suffix.size(), suffix) != 0)
    return 0;
  const size_t first = prefix.size();
  const size_t last = key.size() - suffix.size();
  if (key[first] < '1' || key[first] > '9' || last - first > 9) return 0;
  int number = 0;
  for (size_t at = first; at < last; ++at) {
    if (key[at] < '0' || key[at] > '9') return 0;
    number = number * 10 + (key[at] - '0');
  }
  return number;
}

// The first of prefix + n + suffix (n = first, first + 1 ...) not taken:
// one pass over the taken keys marks the numbers in use.
CString FirstFreeNumber(const CString& prefix, const CString& suffix, int first, const KcTakenNames& taken) {
  const std::string prefixKey = taken.KeyOf(prefix);
  const std::string suffixKey = taken.KeyOf(suffix);
  std::vector<int> numbers;
  const bool walked = taken.ForEachKey([&](const std::string& key) {
    const int number = NumberIn(key, prefixKey, suffixKey);
    if (number >= first) numbers.push_back(number);
  });
  int number = first;
  if (walked) {
    // Of n numbers in use the first free one is at most first + n.
    std::vector<bool> used(numbers.size() + 1, false);
    for (const int inUse : numbers)
      if (static_cast<size_t>(inUse - first) < used.size()) used[static_cast<size_t>(inUse - first)] = true;
    while (used[static_cast<size_t>(number - first)]) ++number;
  }
  for (;; ++number) {
    CString candidate = prefix + NumberText(number) + suffix;
    if (!taken.IsTaken(candidate)) return candidate;
  }
}

}  // namespace

std::string KcTakenNames::KeyOf(const CString& name) const { return KcNameSet::Key(name); }

bool KcTakenNames::ForEachKey(const std::function<void(const std::string&)>&) const { return false; }

std::string KcNameSet::Key(const CString& name) {
  return korvane::Utf8ToLower(std::string_view(name.GetString(), static_cast<size_t>(name.GetLength())));
}

void KcNameSet::Add(const CString& name) { m_keys.insert(Key(name)); }

void KcNameSet::AddAll(const CStringList& names) {
  for (POSITION position = names.GetHeadPosition(); position != nullptr;) Add(names.GetNext(position));
}

void KcNameSet::AddAll(const KcNameSet& names) { m_keys.insert(names.m_keys.begin(), names.m_keys.end()); }

bool KcNameSet::Contains(const CString& name) const { return m_keys.count(Key(name)) != 0; }

bool KcNameSet::ForEachKey(const std::function<void(const std::string&)>& visit) const {
  for (const std::string& key : m_keys) visit(key);
  return true;
}

CString FormatNumberedName(const CString& pattern, int number) {
  const int at = pattern.Find("%d");
  if (at < 0) return pattern + NumberText(number);
  return pattern.Left(at) + NumberText(number) + pattern.Mid(at + 2);
}

CString MakeUniquePatternName(const CString& pattern, const KcTakenNames& taken) {
  const int at = pattern.Find("%d");
  if (at < 0) return FirstFreeNumber(pattern, CString(), 1, taken);
  return FirstFreeNumber(pattern.Left(at), pattern.Mid(at + 2), 1, taken);
}

CString MakeUniqueName(const CString& name, KeNumbering numbering, const KcTakenNames& taken) {
  const CString stem = StemOf(name);
  const bool tryName = numbering != KeNumbering::Node || stem.GetLength() < name.GetLength();
  if (tryName && !taken.IsTaken(name)) return name;
  switch (numbering) {
    case KeNumbering::Counted:
      return FirstFreeNumber(stem, CString(), 2, taken);
    case KeNumbering::Suffixed:
      return FirstFreeNumber(name, CString(), 1, taken);
    case KeNumbering::Restart:
    case KeNumbering::Node:
      break;
  }
  return FirstFreeNumber(stem, CString(), 1, taken);
}

CString MakeUniqueName(const CString& name, UINT patternId, KeNumbering numbering, const KcTakenNames& taken) {
  if (!name.IsEmpty()) return MakeUniqueName(name, numbering, taken);
  CString pattern;
  pattern.LoadString(patternId);
  return MakeUniquePatternName(pattern, taken);
}

CString MakeUniquePatternName(const CString& pattern, const KcNameTest& isTaken) {
  return MakeUniquePatternName(pattern, KcTestedNames(isTaken));
}

CString MakeUniqueName(const CString& name, KeNumbering numbering, const KcNameTest& isTaken) {
  return MakeUniqueName(name, numbering, KcTestedNames(isTaken));
}
