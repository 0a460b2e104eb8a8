// Viewer classes: the kinds of viewer a world tells apart. The class starts
// with what the execution context hands out: the count and the name, compared
// without regard to case.
#pragma once

#include "axl/world/ref_count.h"
#include "platform/afx/afx.h"

class KcViewerClass : public TAxlRefCounted<KcViewerClass> {
 public:
  explicit KcViewerClass(const CString& name) : m_name(name) {}
  KcViewerClass(const KcViewerClass&) = delete;
  KcViewerClass& operator=(const KcViewerClass&) = delete;
  virtual ~KcViewerClass() = default;

  const CString& GetName() const { return m_name; }
  // The name equals the given one without regard to case.
  bool IsOfType(const CString& name) const { return m_name.CompareNoCase(name) == 0; }

 private:
  CString m_name;
};
