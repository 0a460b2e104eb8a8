// Viewer classes: the kinds of viewer a world tells apart. The class starts
// with what the execution context hands out and the isviewer formula asks:
// the count, the name (compared without regard to case) and the classes it
// derives from.
#pragma once

#include "axl/world/ref_count.h"
#include "datapak/ptr_list.h"
#include "platform/afx/afx.h"

class KcViewerClass : public TAxlRefCounted<KcViewerClass> {
 public:
  explicit KcViewerClass(const CString& name) : m_name(name) {}
  KcViewerClass(const KcViewerClass&) = delete;
  KcViewerClass& operator=(const KcViewerClass&) = delete;
  virtual ~KcViewerClass() = default;

  const CString& GetName() const { return m_name; }
  // Holds a reference to a class this one derives from.
  void AddParent(KcViewerClass* parent) { m_parents.AddTail(parent); }
  // The name equals the given one without regard to case or, with
  // `inherited`, a class it derives from is of that type.
  bool IsOfType(const CString& name, bool inherited = false) const {
    return IsOfType(name, inherited, 0);
  }

 private:
  // Derivation deeper than this is taken for a cycle.
  static constexpr int kMaxDepth = 64;
  bool IsOfType(const CString& name, bool inherited, int depth) const {
    if (m_name.CompareNoCase(name) == 0) return true;
    if (!inherited || depth >= kMaxDepth) return false;
    for (POSITION position = m_parents.GetHeadPosition(); position != nullptr;) {
      const KcViewerClass* parent = m_parents.GetNext(position);
      if (parent != nullptr && parent->IsOfType(name, true, depth + 1)) return true;
    }
    return false;
  }

  CString m_name;
  TRefPtrList<KcViewerClass> m_parents;
};
