// Identifier sets: the named scopes that the execution context searches when
// an expression names a value. Parameter sets hold variables (the world's
// global variables, a scene's parameters, an event's parameters); column sets
// expose the columns of the current row of a row context and are read-only.
#pragma once

#include "axl/world/ref_count.h"
#include "datapak/ptr_list.h"
#include "gpk/props/variable.h"

class KcCellsetContext;
class KcColumnSet;
class KcColumnValue;
class KcParameterSet;
class KcRowContext;

class KcIdentifierSet {
 public:
  enum KeType : int { GlobalParameters = 0, SceneParameters = 1, EventParameters = 2, RowColumns = 3 };

  KcIdentifierSet(const KcIdentifierSet&) = delete;
  KcIdentifierSet& operator=(const KcIdentifierSet&) = delete;

  virtual KeType GetType() const = 0;
  virtual bool IsReadOnly() const = 0;
  // A copy, or null when memory runs out.
  virtual KcIdentifierSet* CloneSet() const = 0;
  virtual bool CopyValues(const KcIdentifierSet* other) = 0;
  // The set as its kind, or null: what a look-up asks of every set it
  // passes, without a run-time type search.
  virtual KcParameterSet* AsParameterSet() { return nullptr; }
  virtual KcColumnSet* AsColumnSet() { return nullptr; }

  ULONG AddRef() { return ++m_refCount; }
  // At 0 OnFinalRelease, then the set is deleted.
  ULONG Release();
  const CString& GetScopeName() const { return m_scopeName; }

 protected:
  explicit KcIdentifierSet(const CString& scopeName) : m_scopeName(scopeName) {}
  virtual ~KcIdentifierSet() = default;
  virtual void OnFinalRelease() {}

 private:
  std::atomic<ULONG> m_refCount{1};
  CString m_scopeName;
};

class KcParameterSet : public KcIdentifierSet {
 public:
  // A set of kind 0 is named "global" whatever the name. The set holds its
  // own list with a reference to each given variable.
  KcParameterSet(const CString& name, KeType kind, const KcVariableDLP* variables);

  KeType GetType() const override { return m_kind; }
  bool IsReadOnly() const override { return false; }
  KcIdentifierSet* CloneSet() const override;
  // Needs a parameter set of the same kind with as many variables; gives each
  // variable the value of the other's namesake, false at the first without one.
  bool CopyValues(const KcIdentifierSet* other) override;
  KcParameterSet* AsParameterSet() override { return this; }

  // The variable of that name without regard to case, or null.
  KcVariable* GetParameter(const CString& name) const { return m_variables->GetVariable(name); }
  const KcVariableDLP* GetParameters() const { return m_variables; }

 protected:
  ~KcParameterSet() override;

 private:
  KeType m_kind;
  KcVariableDLP* m_variables;
};

class KcColumnSet : public KcIdentifierSet {
 public:
  // Hold a reference to the row or cellset context.
  KcColumnSet(const CString& name, KcRowContext* rowContext);
  KcColumnSet(const CString& name, KcCellsetContext* cellsetContext);

  KeType GetType() const override { return RowColumns; }
  bool IsReadOnly() const override { return true; }
  KcIdentifierSet* CloneSet() const override;
  bool CopyValues(const KcIdentifierSet*) override { return false; }
  KcColumnSet* AsColumnSet() override { return this; }

  KcRowContext* GetRowContext() const { return m_rowContext; }
  // The value named by [scope.]column[.nested column ...] in the current
  // row, or null (also for a cellset position).
  KcColumnValue* GetColumnValue(const CString& name) const;

 protected:
  ~KcColumnSet() override;

 private:
  KcRowContext* m_rowContext = nullptr;
  KcCellsetContext* m_cellsetContext = nullptr;
};

// Identifier sets holding one reference each.
class KcIdentifierSetDLP : public TRefPtrList<KcIdentifierSet> {};
typedef TRefPtrListIterator<KcIdentifierSet> KcIdentifierSetDLPiter;

namespace korvane {
// Splits a dotted name into its parts; an empty name has none.
CStringArray* SplitDottedName(const CString& name, CStringArray& parts);
}  // namespace korvane
