// The unique names of new elements: scenes, queries, parameters, viewpoints,
// viewer classes, execution resources, connections, images and nodes all
// take their names here.
//
// A name starts from a base, which is either
// - a pattern of the studio's own (a string such as "Param%d"): its first
//   "%d" takes the numbers 1, 2, 3 ...; or
// - a name (typed by a designer, pasted, or a node's default name): every
//   character is text, "%" included, and the numbering rule says which
//   candidates follow it.
// The names taken are gathered in one pass (a KcNameSet, or an index the
// caller keeps); the first free number is then found in one more pass over
// them, so a new name costs time in proportion to the names there are, not
// to their square.
#pragma once

#include <functional>
#include <string>
#include <unordered_set>

#include "platform/afx/cstring.h"
#include "platform/afx/lists.h"

// The names an element may not take.
class KcTakenNames {
 public:
  virtual ~KcTakenNames() = default;
  virtual bool IsTaken(const CString& name) const = 0;
  // The form in which the names are compared; the key of a name made of
  // parts is the keys of the parts run together.
  virtual std::string KeyOf(const CString& name) const;
  // Calls `visit` with the key of every taken name and answers true, or
  // answers false when the names cannot be walked (the candidates are then
  // tried one by one).
  virtual bool ForEachKey(const std::function<void(const std::string&)>& visit) const;
};

// Names compared without regard to case, as CString::CompareNoCase does.
class KcNameSet : public KcTakenNames {
 public:
  void Add(const CString& name);
  void AddAll(const CStringList& names);
  void AddAll(const KcNameSet& names);
  bool Contains(const CString& name) const;
  // The lower-case form, in which names are compared.
  static std::string Key(const CString& name);

  bool IsTaken(const CString& name) const override { return Contains(name); }
  bool ForEachKey(const std::function<void(const std::string&)>& visit) const override;

 private:
  std::unordered_set<std::string> m_keys;
};

// Whether a candidate is taken, for tests that cannot be walked.
using KcNameTest = std::function<bool(const CString&)>;

// The candidates that follow a name (its stem: the name without its
// trailing decimal digits).
enum class KeNumbering {
  // The name, then the stem followed by 1, 2, 3 ... (a taken Param7
  // continues with Param1): the project's elements, a scene's parameters
  // and viewpoints.
  Restart,
  // The name, then the stem followed by 2, 3 ... (every attempt counts, so
  // a taken Sales continues with Sales2): scenes and queries.
  Counted,
  // The name only when it ends in digits, then the stem followed by 1, 2,
  // 3 ... (a node named Box becomes Box1): nodes.
  Node,
  // The name, then the whole name followed by 1, 2, 3 ... (a taken Sales7
  // continues with Sales71): a query's parameters.
  Suffixed,
};

// The first free name made from the pattern: its first "%d" (none: its
// end) takes 1, 2, 3 ...
CString MakeUniquePatternName(const CString& pattern, const KcTakenNames& taken);
// The first free name made from the name by the numbering rule.
CString MakeUniqueName(const CString& name, KeNumbering numbering, const KcTakenNames& taken);
// From the name when there is one, else from the studio's pattern string.
CString MakeUniqueName(const CString& name, UINT patternId, KeNumbering numbering, const KcTakenNames& taken);
// The same over a test.
CString MakeUniquePatternName(const CString& pattern, const KcNameTest& isTaken);
CString MakeUniqueName(const CString& name, KeNumbering numbering, const KcNameTest& isTaken);

// The pattern with its first "%d" replaced by the number (appended when it
// has none). No printf formatting is involved.
CString FormatNumberedName(const CString& pattern, int number);
