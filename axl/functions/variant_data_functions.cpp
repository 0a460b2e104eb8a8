/*
 * Implements the functions that read one value out of a query's result, either a field of a row or
 * a fact about its cellset. The table behind InfoOf gives the call name, operand count and XML
 * names of each kind, and the shared methods for storing, writing and walking operands run off it.
 * Evaluate computes the operands first, then looks up the data binding by query name and lets
 * FindValue take the row path or hand over to FindCellsetValue. The value found is converted to
 * the wanted type last, and each object owns its operands.
 */
#include "axl/functions/variant_data_functions.h"

#include <cmath>
#include <memory>

#include "axl/functions/function_visitor.h"
#include "axl/functions/number_functions.h"
#include "axl/functions/string_functions.h"
#include "axl/world/axl_context.h"
#include "axl/world/axl_module.h"
#include "axl/world/data_bind_obj.h"
#include "datapak/cellset.h"
#include "resources/sharedres/axl_actions.h"

namespace {


// members[0] names the query operand and members[i + 1] number i. The fieldvalue entry has none,
// because StoreXML names its elements after the operands themselves.
struct KindInfo {
  const char* text;  // the call name of the text form
  int numbers;       // number operands after the name
  const char* members[KcXftnData::kMaxNumbers + 1];  // XML element names
};

const KindInfo& InfoOf(int kind) {
  // The entries must stand in the order of the KcXftn kinds, starting at FieldValue, because the
  // lookup is a plain subtraction without a range check. A new kind needs its entry at the
  // matching place.
  static const KindInfo kinds[] = {
      {"fieldvalue", 1, {}},
      {"cellsetrowcount", 0, {"m_queryName"}},
      {"cellsetcolumncount", 0, {"m_queryName"}},
      {"cellsetpositioncount", 1, {"m_queryName", "m_axis"}},
      {"cellsetaxiscount", 0, {"m_queryName"}},
      {"cellsetmembercount", 1, {"m_queryName", "m_axis"}},
      {"cellsetaxisdataat", 3, {"m_queryName", "m_axis", "m_position", "m_member"}},
      {"cellsetdataAt", 2, {"m_queryName", "m_col", "m_row"}},
      {"cellsetdataatext", 6, {"m_queryName", "m_a1", "m_a2", "m_a3", "m_a4", "m_a5", "m_a6"}},
      {"cellsettext", 0, {"m_queryName"}},
  };
  return kinds[kind - KcXftn::FieldValue];
}

// The element of a list of `count` that the index selects: the index must
// be below the count (compared before any rounding) and is truncated toward
// zero; an index that names no element gives -1.
int SelectIndex(double index, INT_PTR count) {
  // Written as a negated comparison so that NaN is turned away too. With a count of 3, 2.9 selects
  // 2, 3.0 gives -1, and -0.5 truncates to zero and selects 0.
  if (!(index < static_cast<double>(count))) return -1;
  const double truncated = std::trunc(index);
  return truncated >= 0 ? static_cast<int>(truncated) : -1;
}

template <class List>
auto* ElementAtNumber(const List* list, double index) {
  using Element = decltype(list->GetAt(POSITION{}));
  // A null list and an index without an element both give null.
  if (list == nullptr) return static_cast<Element>(nullptr);
  const int at = SelectIndex(index, list->GetCount());
  return at < 0 ? static_cast<Element>(nullptr) : list->GetAt(list->FindIndex(at));
}

// A cell coordinate: -1 ends the list; any other must lie inside the axis.
bool Coordinate(double value, int* out) {
  const double truncated = std::trunc(value);
  // The range test comes before the cast, since converting a double outside the int range is
  // undefined; the negated form also refuses NaN. -1.9 truncates to -1 and ends the list, -0.5
  // counts as 0, and -2 is refused.
  if (!(truncated >= -1 && truncated <= 2147483647.0)) return false;
  *out = static_cast<int>(truncated);
  return true;
}

// The row number fieldvalue uses: halves round up; beyond the int range a
// positive number names no row and a negative one the last row.
int RowNumber(double x) {
  // 2.5 becomes 3, -0.5 becomes 0 and -1.5 becomes -1. The limits are tested before the cast
  // because an out-of-range conversion is undefined.
  const double rounded = std::floor(x + 0.5);
  if (rounded >= 2147483647.0) return 2147483647;
  if (rounded < -2147483648.0) return -1;
  return static_cast<int>(rounded);
}

void Report(KcAxlContext* ctx, UINT id, const CString& first, const CString* second = nullptr) {
  CString message;
  // The two calls read different placeholders: Format takes printf style such as %s, FormatMessage
  // takes numbered ones such as %1 and %2. The resource text has to suit the number of names
  // passed.
  if (second == nullptr)
    message.Format(LoadAxlString(id), static_cast<LPCTSTR>(first));
  else
    message.FormatMessage(LoadAxlString(id), static_cast<LPCTSTR>(first), static_cast<LPCTSTR>(*second));
  ctx->ReportError(message);
}

}  // namespace

// The caller owns the new object; a number that is no data kind gives null.
KcXftn* CreateDataKind(int kind) {
  switch (kind) {
    case KcXftn::FieldValue: return new KcXftnFieldValue;
    case KcXftn::CellsetRowCount: return new KcXftnCellsetRowCount;
    case KcXftn::CellsetColumnCount: return new KcXftnCellsetColumnCount;
    case KcXftn::CellsetPositionCount: return new KcXftnCellsetPositionCount;
    case KcXftn::CellsetAxisCount: return new KcXftnCellsetAxisCount;
    case KcXftn::CellsetMemberCount: return new KcXftnCellsetMemberCount;
    case KcXftn::CellsetAxisDataAt: return new KcXftnCellsetAxisDataAt;
    case KcXftn::CellsetDataAt: return new KcXftnCellsetDataAt;
    case KcXftn::CellsetDataAtExt: return new KcXftnCellsetDataAtExt;
    case KcXftn::CellsetText: return new KcXftnCellsetText;
    default: return nullptr;
  }
}

// The object takes over the operands and its destructor deletes them, so they must come from new
// and belong to no other object.
KcXftnData::KcXftnData(KcSftn* queryName, KcSftn* fieldName, std::initializer_list<KcNftn*> numbers)
    : m_queryName(queryName), m_fieldName(fieldName) {
  int i = 0;
  for (KcNftn* number : numbers)
    if (i < kMaxNumbers) m_numbers[i++] = number;
}

KcXftnData::~KcXftnData() {
  delete m_queryName;
  delete m_fieldName;
  for (KcNftn* number : m_numbers) delete number;
}

// Makes deep copies, so that both objects can delete their own operands. The old pointers are
// overwritten without a delete, so the object must not own operands yet.
void KcXftnData::CopyOperands(const KcXftnData& other) {
  m_queryName = other.m_queryName != nullptr ? other.m_queryName->Clone() : nullptr;
  m_fieldName = other.m_fieldName != nullptr ? other.m_fieldName->Clone() : nullptr;
  for (int i = 0; i < kMaxNumbers; ++i)
    m_numbers[i] = other.m_numbers[i] != nullptr ? other.m_numbers[i]->Clone() : nullptr;
}

int KcXftnData::GetNumberCount() const { return InfoOf(GetType()).numbers; }

void KcXftnData::StoreXML(KcXMLArchive& archive) const {
  const KindInfo& info = InfoOf(GetType());
  if (GetType() == FieldValue) {
    // Each operand goes under its own function name, and one that is missing is left out. The
    // other kinds use the fixed names from the table: cellsetdataAt writes m_queryName, then m_col
    // and m_row.
    for (const KcFunction* operand : {static_cast<const KcFunction*>(m_queryName),
                                      static_cast<const KcFunction*>(m_fieldName),
                                      static_cast<const KcFunction*>(m_numbers[0])})
      if (operand != nullptr) archive.Store(operand->szGetFunctionName(), static_cast<const KcXMLizer*>(operand));
    return;
  }
  archive.Store(info.members[0], static_cast<const KcXMLizer*>(m_queryName));
  for (int i = 0; i < info.numbers; ++i) archive.Store(info.members[i + 1], static_cast<const KcXMLizer*>(m_numbers[i]));
}

bool KcXftnData::Traverse(KcFunctionVisitor* visitor) const {
  // The function itself is visited before its operands, in the order query, field, numbers. The
  // first false ends the whole walk and is passed up.
  if (!visitor->VisitVariantFunction(this)) return false;
  if (m_queryName != nullptr && !m_queryName->Traverse(visitor)) return false;
  if (m_fieldName != nullptr && !m_fieldName->Traverse(visitor)) return false;
  for (int i = 0; i < GetNumberCount(); ++i)
    if (m_numbers[i] != nullptr && !m_numbers[i]->Traverse(visitor)) return false;
  return true;
}

void KcXftnData::Serialize(CArchive& ar) {
  KcXftn::Serialize(ar);
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kAxlStoredVersion);
    // No operand count is stored; the kind alone decides how many are read back. Changing
    // `numbers` in the table therefore changes the archive form as well.
    ar << m_queryName;
    if (GetType() == FieldValue) ar << m_fieldName;
    for (int i = 0; i < GetNumberCount(); ++i) ar << m_numbers[i];
    return;
  }
  korvane::ExpectArchiveVersion(ar, kAxlStoredVersion);
  ar >> m_queryName;
  if (GetType() == FieldValue) ar >> m_fieldName;
  for (int i = 0; i < GetNumberCount(); ++i) ar >> m_numbers[i];
  // Every operand must be there.
  if (m_queryName == nullptr || (GetType() == FieldValue && m_fieldName == nullptr)) AfxThrowUserException();
  for (int i = 0; i < GetNumberCount(); ++i)
    if (m_numbers[i] == nullptr) AfxThrowUserException();
}

bool KcXftnData::Write(CString& text) const {
  // The text is built in a local, so `text` stays untouched when an operand is missing or cannot
  // be written. The result looks like fieldvalue(query, field, row), with each operand in its own
  // written form.
  CString line = CString(InfoOf(GetType()).text) + "(";
  CString operand;
  if (m_queryName == nullptr || !m_queryName->Write(operand)) return false;
  line += operand;
  if (GetType() == FieldValue) {
    if (m_fieldName == nullptr || !m_fieldName->Write(operand)) return false;
    line += ", " + operand;
  }
  for (int i = 0; i < GetNumberCount(); ++i) {
    if (m_numbers[i] == nullptr || !m_numbers[i]->Write(operand)) return false;
    line += ", " + operand;
  }
  text = line + ")";
  return true;
}

bool KcXftnData::Evaluate(KcAxlContext* ctx, KcFieldVariant* out, KeFieldType wanted) const {
  if (ctx == nullptr || m_queryName == nullptr) return false;
  CString queryName;
  CString fieldName;
  double numbers[kMaxNumbers] = {};
  // Operands are computed before the query is looked up, so a failing operand ends the call before
  // an unknown query could be reported.
  if (!m_queryName->ComputeValue(ctx, &queryName, SFString)) return false;
  if (GetType() == FieldValue && (m_fieldName == nullptr || !m_fieldName->ComputeValue(ctx, &fieldName, SFString)))
    return false;
  for (int i = 0; i < GetNumberCount(); ++i)
    if (m_numbers[i] == nullptr || !m_numbers[i]->ComputeValue(ctx, &numbers[i])) return false;

  // A name without a glyph and a glyph of another class both end as null here, and both are
  // reported as an unknown query.
  auto* binding = dynamic_cast<KcDataBindObj*>(ctx->GetGlyph(queryName));
  if (binding == nullptr) {
    Report(ctx, IDS_ERR_UNKNOWN_QUERY, queryName);
    return false;
  }
  CString identifier = queryName;
  KcFieldVariant value;
  if (!FindValue(ctx, binding, queryName, fieldName, numbers, &value, &identifier)) return false;
  // `out` is converted in place while `value` keeps the original, which the error message below
  // needs. After a failed conversion `out` no longer holds what it had before the call.
  out->Copy(value);
  if (wanted == kAnyFieldType || out->ConvertTo(wanted)) return true;
  CString valueText;
  int count = 0;
  // The message shows the value as text; a value that gives no string is printed as a whole
  // number.
  if (!value.GetString(valueText) && value.GetInt(count)) valueText.Format("%d", count);
  ctx->ReportCannotCastIdentifierValue(identifier, valueText, wanted);
  return false;
}

bool KcXftnData::FindValue(KcAxlContext* ctx, KcDataBindObj* binding, const CString& queryName,
                           const CString& fieldName, const double* numbers, KcFieldVariant* out,
                           CString* identifier) const {
  if (GetType() != FieldValue) {
    KcCellset* cellset = binding->GetCells();
    if (cellset == nullptr) return false;
    // The result is kept in a local so that the reference from GetCells is given back on success
    // and failure alike, and only after the value has been read.
    const bool found = FindCellsetValue(*cellset, numbers, out);
    cellset->Release();
    return found;
  }
  const int row = RowNumber(numbers[0]);
  CString text;
  bool missingColumn = false;
  int shownRow = row;
  // Until the fetch is complete the rows are not touched; the function then succeeds with an empty
  // text. A row number past the end gives the same result.
  if (binding->FetchComplete()) {
    binding->LockRows();
    const KcRowDLP* rows = binding->GetRows();
    const int count = static_cast<int>(rows->GetCount());
    if (row < 0) shownRow = count;
    if (count > 0) {
      // The column is looked up through the first row, so with no rows at all an unknown field
      // goes unreported and the text is just empty.
      const int column = rows->GetHead()->GetColumnId(fieldName);
      if (column < 0) {
        // Only noted here, so that the report is made after UnlockRows and the early return cannot
        // skip the unlocking.
        missingColumn = true;
      } else if (row < count) {
        // A negative number means the last row: with 5 rows, -1 reads row 4, while row 5 fails the
        // test above and leaves the text empty.
        const KcRow* chosen = binding->RowAt(row < 0 ? count - 1 : row);
        if (chosen != nullptr) chosen->GetColumnValue(column, text);
      }
    }
    binding->UnlockRows();
  }
  if (missingColumn) {
    Report(ctx, IDS_ERR_FIELD_NOT_PRESENT, fieldName, &queryName);
    return false;
  }
  identifier->Format("%s.%s[%d]", static_cast<LPCTSTR>(queryName), static_cast<LPCTSTR>(fieldName), shownRow);
  out->SetString(text);
  return true;
}

bool KcXftnData::FindCellsetValue(const KcCellset& cellset, const double* numbers, KcFieldVariant* out) const {
  const KcAxisList* axes = cellset.GetAxes();
  const INT_PTR axisCount = axes->GetCount();
  switch (GetType()) {
    case CellsetRowCount:
      // Columns are the first axis and rows the last, so a lone axis counts as columns and gives
      // no row count. With three axes the rows are those of the third.
      if (axisCount < 2) return false;
      out->SetInt(static_cast<int>(axes->GetTail()->GetPositions()->GetCount()));
      return true;
    case CellsetColumnCount:
      if (axisCount < 1) return false;
      out->SetInt(static_cast<int>(axes->GetHead()->GetPositions()->GetCount()));
      return true;
    case CellsetPositionCount: {
      const KcAxis* axis = ElementAtNumber(axes, numbers[0]);
      if (axis == nullptr) return false;
      out->SetInt(static_cast<int>(axis->GetPositions()->GetCount()));
      return true;
    }
    case CellsetAxisCount: out->SetInt(static_cast<int>(axisCount)); return true;
    case CellsetMemberCount: {
      const KcAxis* axis = ElementAtNumber(axes, numbers[0]);
      // The members are counted on the first position alone, so an axis without positions has no
      // answer.
      if (axis == nullptr || axis->GetPositions()->IsEmpty()) return false;
      out->SetInt(static_cast<int>(axis->GetPositions()->GetHead()->GetMembers()->GetCount()));
      return true;
    }
    case CellsetAxisDataAt: {
      const KcAxis* axis = ElementAtNumber(axes, numbers[0]);
      // Each step passes null on, so a bad axis, position or member index all end in the one test
      // below.
      const KcPosition* position = axis != nullptr ? ElementAtNumber(axis->GetPositions(), numbers[1]) : nullptr;
      const KcMember* member = position != nullptr ? ElementAtNumber(position->GetMembers(), numbers[2]) : nullptr;
      if (member == nullptr) return false;
      out->SetString(member->GetCaption());
      return true;
    }
    case CellsetDataAt:
    case CellsetDataAtExt: {
      // Coordinates not given stay -1, and that is how they are passed on to GetCell.
      int coordinates[kMaxNumbers] = {-1, -1, -1, -1, -1, -1};
      const int given = GetType() == CellsetDataAt ? 2 : 6;
      int used = 0;
      // The list ends at its first -1; each coordinate before it must lie
      // inside its axis.
      POSITION axisPosition = axes->GetHeadPosition();
      for (; used < given; ++used) {
        int coordinate = 0;
        if (!Coordinate(numbers[used], &coordinate)) return false;
        // Numbers after the first -1 are not looked at.
        if (coordinate == -1) break;
        // Coordinates and axes advance together, so running out of axes means too many coordinates
        // were given.
        if (axisPosition == nullptr) return false;
        const KcAxis* axis = axes->GetNext(axisPosition);
        if (coordinate >= axis->GetPositions()->GetCount()) return false;
        coordinates[used] = coordinate;
      }
      // There must be exactly one coordinate per axis, and at least two. On a cellset with three
      // axes cellsetdataAt fails, while cellsetdataatext with 1, 2, 0, -1 reads a cell if each
      // index lies inside its axis.
      if (used < 2 || used != axisCount) return false;
      const KcCell* cell = cellset.GetCell(coordinates[0], coordinates[1], coordinates[2], coordinates[3],
                                           coordinates[4], coordinates[5], -1);
      if (cell == nullptr) return false;
      out->SetString(cell->GetValue());
      return true;
    }
    case CellsetText: {
      // GenerateText rebuilds the text on the cellset the binding shares.
      auto& shared = const_cast<KcCellset&>(cellset);
      shared.GenerateText();
      out->SetString(shared.GetText());
      return true;
    }
    default: return false;
  }
}
