// Execution resources: a world's named lookup resources (sequences, vectors,
// value maps). The class starts with what the execution context hands out
// and the user-function call reads: the count, the name, the argument
// delimiter and the evaluation, which the resource kinds supply.
#pragma once

#include "axl/world/ref_count.h"
#include "datapak/ptr_list.h"
#include "platform/afx/afx.h"

class KcAxlContext;
class KcFieldVariant;
class KcFunctionDLP;

class KcExecRes : public TAxlRefCounted<KcExecRes> {
 public:
  explicit KcExecRes(const CString& name) : m_name(name) {}
  KcExecRes(const KcExecRes&) = delete;
  KcExecRes& operator=(const KcExecRes&) = delete;
  virtual ~KcExecRes() = default;

  const CString& GetName() const { return m_name; }
  // How a call of the resource is written: 0 the name alone, 1 "(...)",
  // 2 "[...]", 3 "{...}".
  virtual int GetArgDelimiter() const { return 1; }
  // The resource's value for the arguments; false in the base, which has
  // none.
  virtual bool Evaluate(KcAxlContext* ctx, const KcFunctionDLP* args, KcFieldVariant* out);

 private:
  CString m_name;
};

// Resources holding one reference each.
class KcExecResDLP : public TRefPtrList<KcExecRes> {};

inline bool KcExecRes::Evaluate(KcAxlContext*, const KcFunctionDLP*, KcFieldVariant*) { return false; }
