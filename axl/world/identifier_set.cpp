/*
 * Implements the reference-counted scopes that name look-ups go through: variables held in a list,
 * or the columns of a context's current row. A set starts with one reference and deletes itself
 * when the last one is released. Column sets keep no values of their own but read the current row
 * at each look-up.
 */
#include "axl/world/identifier_set.h"

#include <memory>

#include "axl/world/cellset_context.h"
#include "axl/world/row_context.h"
#include "datapak/column_value.h"
#include "datapak/row.h"
#include "gpk/props/multi_string.h"

namespace korvane {

CStringArray* SplitDottedName(const CString& name, CStringArray& parts) {
  // The answer is the caller's own array, so there is nothing to free.
  parts.RemoveAll();
  if (name.IsEmpty()) return &parts;
  // The multi-string form: the text ends with its separator twice.
  KcMultiString split(name + "..");
  for (INT_PTR i = 0; i < split.GetSize(); ++i) parts.Add(split[i]);
  return &parts;
}

}  // namespace korvane

ULONG KcIdentifierSet::Release() {
  // The result of the decrement is kept because the member cannot be read again once the set is
  // deleted.
  const ULONG count = --m_refCount;
  if (count == 0) {
    // Called before the delete, while the object is still whole, so that a derived class's
    // override is reached.
    OnFinalRelease();
    delete this;
  }
  return count;
}

KcParameterSet::KcParameterSet(const CString& name, KeType kind, const KcVariableDLP* variables)
    : KcIdentifierSet(kind == GlobalParameters ? CString("global") : name),
      m_kind(kind),
      m_variables(KcVariableDLP::Share(variables)) {}

KcParameterSet::~KcParameterSet() { delete m_variables; }

KcIdentifierSet* KcParameterSet::CloneSet() const {
  // The constructor shares the variables it is given, so they are cloned first; otherwise a change
  // in the copy would show in the original. The temporary list is deleted on return, and the copy
  // keeps its own.
  std::unique_ptr<KcVariableDLP> clones(m_variables->Clone());
  if (clones == nullptr) return nullptr;
  KcIdentifierSet* copy = new KcParameterSet(GetScopeName(), m_kind, clones.get());
  return copy;
}

bool KcParameterSet::CopyValues(const KcIdentifierSet* other) {
  const auto* source = dynamic_cast<const KcParameterSet*>(other);
  if (source == nullptr || source->m_kind != m_kind ||
      source->m_variables->GetCount() != m_variables->GetCount())
    return false;
  for (POSITION position = m_variables->GetHeadPosition(); position != nullptr;) {
    KcVariable* variable = m_variables->GetNext(position);
    const KcVariable* namesake = source->GetParameter(variable->GetName());
    // Variables earlier in the list have already taken their new values by this point.
    if (namesake == nullptr) return false;
    variable->CopyValue(*namesake);
  }
  return true;
}

KcColumnSet::KcColumnSet(const CString& name, KcRowContext* rowContext)
    : KcIdentifierSet(name), m_rowContext(rowContext) {
  if (m_rowContext != nullptr) m_rowContext->AddRef();
}

KcColumnSet::KcColumnSet(const CString& name, KcCellsetContext* cellsetContext)
    : KcIdentifierSet(name), m_cellsetContext(cellsetContext) {
  if (m_cellsetContext != nullptr) m_cellsetContext->AddRef();
}

KcColumnSet::~KcColumnSet() {
  if (m_rowContext != nullptr) m_rowContext->Release();
  if (m_cellsetContext != nullptr) m_cellsetContext->Release();
}

KcIdentifierSet* KcColumnSet::CloneSet() const {
  // The clone shares the context, so both sets follow the same current row.
  if (m_rowContext != nullptr) return new KcColumnSet(GetScopeName(), m_rowContext);
  return new KcColumnSet(GetScopeName(), m_cellsetContext);
}

KcColumnValue* KcColumnSet::GetColumnValue(const CString& name) const {
  if (m_rowContext == nullptr || m_rowContext->GetRow() == nullptr) return nullptr;
  // A name without a dot is one column of the row: what a statement reads
  // most, so it is looked up without splitting.
  if (name.Find('.') < 0) {
    if (name.IsEmpty()) return nullptr;
    const KcRow* row = m_rowContext->GetRow();
    const int column = row->GetColumnId(name);
    return column >= 0 ? row->GetColumnValue(column) : nullptr;
  }
  CStringArray parts;
  korvane::SplitDottedName(name, parts);
  INT_PTR first = 0;
  // In a scope named "Orders", "orders.Total" starts at part 1 and "Total.Year" at part 0. A first
  // part equal to the scope name is taken as the scope, even if a column has that name too.
  if (parts.GetSize() >= 2 && parts[0].CompareNoCase(GetScopeName()) == 0) first = 1;
  if (first >= parts.GetSize()) return nullptr;
  const KcRow* row = m_rowContext->GetRow();
  KcColumnValue* value = nullptr;
  for (INT_PTR i = first; i < parts.GetSize(); ++i) {
    // Each further part is looked up in the row nested in the value before it, so a value without
    // a row ends the search.
    if (i > first) {
      row = value->GetRow();
      if (row == nullptr) return nullptr;
    }
    const int column = row->GetColumnId(parts[i]);
    if (column < 0) return nullptr;
    value = row->GetColumnValue(column);
    if (value == nullptr) return nullptr;
  }
  return value;
}
