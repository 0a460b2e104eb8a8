// Data binding objects: what ties a control to a column of a data set. The
// class starts with what a control keeps of it: the count and the name.
#pragma once

#include "axl/world/ref_count.h"
#include "platform/afx/afx.h"

class KcDataBindObj : public TAxlRefCounted<KcDataBindObj> {
 public:
  explicit KcDataBindObj(const CString& name) : m_name(name) {}
  KcDataBindObj(const KcDataBindObj&) = delete;
  KcDataBindObj& operator=(const KcDataBindObj&) = delete;
  virtual ~KcDataBindObj() = default;

  const CString& GetName() const { return m_name; }

 private:
  CString m_name;
};
