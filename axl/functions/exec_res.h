// Execution resources: a world's named lookup resources (sequences, vectors,
// value maps). The class starts with what the execution context hands out:
// the count and the name.
#pragma once

#include "axl/world/ref_count.h"
#include "datapak/ptr_list.h"
#include "platform/afx/afx.h"

class KcExecRes : public TAxlRefCounted<KcExecRes> {
 public:
  explicit KcExecRes(const CString& name) : m_name(name) {}
  KcExecRes(const KcExecRes&) = delete;
  KcExecRes& operator=(const KcExecRes&) = delete;
  virtual ~KcExecRes() = default;

  const CString& GetName() const { return m_name; }

 private:
  CString m_name;
};

// Resources holding one reference each.
class KcExecResDLP : public TRefPtrList<KcExecRes> {};
