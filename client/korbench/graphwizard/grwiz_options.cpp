/*
 * Implements the reference counting of option records, the lists that hold them and the column and
 * bar chart records. A record owns copies of its strings and frees them in its destructor, which
 * runs when the last reference is released. When the query changes, SetColumns first replaces the
 * stored names and then drops choices the new query lacks. ApplyBuildOptions fills the same fields
 * from a headless build's options.
 */
#include "client/korbench/graphwizard/grwiz_options.h"

namespace {
namespace grwiz_options {

void FreeStrings(KcStringDLP& list) {
  while (!list.IsEmpty()) delete list.RemoveHead();
}

}  // namespace grwiz_options
}  // namespace

KcGrWizOption::~KcGrWizOption() { grwiz_options::FreeStrings(m_columnNames); }

ULONG KcGrWizOption::Release() {
  // The count is kept in a local because m_refCount is gone once the record deletes itself.
  const ULONG count = --m_refCount;
  if (count == 0) delete this;
  return count;
}

// The old strings are freed before the copying, so the argument must not be the record's own list.
void KcGrWizOption::SetColumns(const KcStringDLP& columns) {
  grwiz_options::FreeStrings(m_columnNames);
  for (POSITION position = columns.GetHeadPosition(); position != nullptr;)
    if (const CString* name = columns.GetNext(position)) m_columnNames.AddTail(new CString(*name));
}

bool KcGrWizOption::IsColumnOf(const KcStringDLP& columns, const CString& name) {
  if (name.IsEmpty()) return false;
  for (POSITION position = columns.GetHeadPosition(); position != nullptr;) {
    const CString* column = columns.GetNext(position);
    if (column != nullptr && *column == name) return true;
  }
  return false;
}

// A new record arrives with count 1; AddTail raises it to 2 and Release brings it back to 1,
// leaving the list as sole holder.
void KcGrWizOptionDLP::AddNew(KcGrWizOption* option) {
  AddTail(option);
  option->Release();
}

void KcGrWizOptionDLP::AppendHeld(const KcGrWizOptionDLP& other) {
  for (POSITION position = other.GetHeadPosition(); position != nullptr;) AddTail(other.GetNext(position));
}

void KcGrWizOptionDLP::TakeAll(KcGrWizOptionDLP& other) {
  // Without this check, RemoveAll would release the very records that are to be moved.
  if (&other == this) return;
  RemoveAll();
  // The other list's references move over as they are.
  while (!other.IsEmpty()) TPtrList<KcGrWizOption>::AddTail(other.RemoveHead());
}

KcColumnChartOption1::~KcColumnChartOption1() { grwiz_options::FreeStrings(m_valueColumns); }

// The choice is kept whole or dropped whole: with A and B chosen and a new query offering A and C,
// the missing B empties both.
void KcColumnChartOption1::SetColumns(const KcStringDLP& columns) {
  KcGrWizOption::SetColumns(columns);
  for (POSITION position = m_valueColumns.GetHeadPosition(); position != nullptr;) {
    const CString* column = m_valueColumns.GetNext(position);
    if (column == nullptr || !IsColumnOf(columns, *column)) {
      grwiz_options::FreeStrings(m_valueColumns);
      // The walk has to end here, as position refers to a node that was just removed.
      return;
    }
  }
}

void KcColumnChartOption1::SetValueColumns(const KcStringDLP& columns) {
  grwiz_options::FreeStrings(m_valueColumns);
  for (POSITION position = columns.GetHeadPosition(); position != nullptr;)
    if (const CString* name = columns.GetNext(position)) m_valueColumns.AddTail(new CString(*name));
}

void KcColumnChartOption1::ApplyBuildOptions(const KsGrWizBuildOptions& options) {
  grwiz_options::FreeStrings(m_valueColumns);
  for (const CString& value : options.values) m_valueColumns.AddTail(new CString(value));
}

void KcColumnChartOption2::SetColumns(const KcStringDLP& columns) {
  KcGrWizOption::SetColumns(columns);
  if (!IsColumnOf(columns, m_categoryColumn)) m_categoryColumn.Empty();
}

void KcColumnChartOption2::ApplyBuildOptions(const KsGrWizBuildOptions& options) {
  m_categoryColumn = options.Named("category");
  m_valueLabels = !options.Flag("no-labels");
  // Only ever sets the flag, so a bar record, which starts stacked, stays so without the option.
  if (options.Flag("stacked")) m_stacked = true;
}
