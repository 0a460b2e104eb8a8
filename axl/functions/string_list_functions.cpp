/*
 * Gives the string-list expression nodes their family rules, their archive and XML forms, and the
 * evaluation of the kinds that split texts or read a data binding object. Loading runs from the
 * archive operator through CreateObject to the node's own Serialize, so the kind numbers are part
 * of the stored format. Evaluation computes the operand nodes first, then resolves the object name
 * with FindBinding, and finally appends copies of the texts to the caller's list. That list is not
 * cleared beforehand, and a failure partway leaves the entries already added. The evaluators keep
 * their work in locals; locks and counted cellsets are held by scope objects, so each early return
 * gives them back.
 */
#include "axl/functions/string_list_functions.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "axl/functions/number_functions.h"
#include "axl/functions/operand_kinds_impl.h"
#include "axl/world/axl_module.h"
#include "axl/world/data_bind_obj.h"
#include "datapak/cellset.h"
#include "platform/kernel/codepage.h"
#include "resources/sharedres/resource.h"
#include "axl/functions/shared_kinds_impl.h"
#include "axl/world/axl_context.h"
#include "datapak/archive_bounds.h"
#include "gpk/props/text_list_field.h"

// The texts for Variant and TextSet differ from their enumerator names, so a text cannot be
// derived from the enumerator.
CString KcLftn::szGetType(int kind) {
  switch (kind) {
    case Constant: return "Constant";
    case Lookup: return "Lookup";
    case Conditional: return "Conditional";
    case Variant: return "VariantToStrings";
    case AddIn: return "AddIn";
    case Field: return "Field";
    case CellsetAxisDataList: return "CellsetAxisDataList";
    case CellsetDataList: return "CellsetDataList";
    case TextSet: return "StringListToStrings";
    default: return "!!! error !!! Invalid KeLftnType value";
  }
}

// The caller owns the node. A new kind needs a case here as well as in the enumeration: operator>>
// raises the user exception on null, so a stored node of that kind could not be loaded again.
KcLftn* KcLftn::CreateObject(int kind) {
  switch (kind) {
    case Constant: return new KcLftnConstant;
    case Lookup: return new KcLftnLookup;
    case Conditional: return new KcLftnConditional;
    case AddIn: return new KcLftnAddIn;
    case Variant: return new KcLftnVariant;
    case TextSet: return new KcLftnTextSet;
    case Field: return new KcLftnField;
    case CellsetAxisDataList: return new KcLftnCellsetAxisDataList;
    case CellsetDataList: return new KcLftnCellsetDataList;
    default: return nullptr;
  }
}

template <>
void TFtnFamily<KcLftn, KcStringDLP>::FreeValue([[maybe_unused]] Value& value) {
  korvane::DeleteStrings(value);
}

// Operands are asked for a string list whatever type the caller wants, since a node of this family
// has no other value to build on.
template <>
KeFieldType TFtnFamily<KcLftn, KcStringDLP>::OperandWanted([[maybe_unused]] KeFieldType wanted) { return MFString; }

// The old strings go before the variant is read, so they are lost even when the variant yields no
// list and the result is false.
template <>
bool TFtnFamily<KcLftn, KcStringDLP>::ReadVariant(const KcFieldVariant& variant, Value& value) {
  FreeValue(value);
  return variant.GetStringList(value);
}

template <>
void TFtnFamily<KcLftn, KcStringDLP>::CopyValue(Value& to, const Value& from) {
  to = from;
}

template <>
bool TFtnFamily<KcLftn, KcStringDLP>::VisitFamily(KcFunctionVisitor* visitor, const KcLftn* node) {
  return visitor->VisitStringListFunction(node);
}

template <>
bool TFtnFamily<KcLftn, KcStringDLP>::VisitConstantValue(KcFunctionVisitor* visitor, const Value& value) {
  return visitor->VisitStringListConstant(value);
}

template <>
bool TFtnFamily<KcLftn, KcStringDLP>::VisitLookupName(KcFunctionVisitor* visitor, const CString& identifier) {
  return visitor->VisitStringListLookup(identifier);
}

// Serialize handles both directions and so is not const; the cast relies on the archive being a
// storing one. The version word must stay first, because ReadConstant checks it before the list.
template <>
void TFtnFamily<KcLftn, KcStringDLP>::WriteConstant(CArchive& ar, const Value& value) {
  korvane::WriteArchiveWord(ar, 0x0100);
  const_cast<Value&>(value).Serialize(ar);
}

template <>
void TFtnFamily<KcLftn, KcStringDLP>::ReadConstant(CArchive& ar, Value& value) {
  korvane::ExpectArchiveVersion(ar, 0x0100);
  value.Serialize(ar);
}

template <>
bool TFtnFamily<KcLftn, KcStringDLP>::ConstantText(const Value& value, CString& text) {
  return KcMFString::ListToString(&value, text);
}

template <>
void TFtnFamily<KcLftn, KcStringDLP>::StoreConstantXML(KcXMLArchive& archive, const Value& value) {
  archive.Store("arg", value);
}

template <>
void TFtnFamily<KcLftn, KcStringDLP>::WriteLookupVersion(CArchive& ar) { korvane::WriteArchiveWord(ar, 0x0100); }

// Accepts just the version that WriteLookupVersion writes, so the two change together. Nothing
// further is read for it and the identifier stays as it was passed in.
template <>
void TFtnFamily<KcLftn, KcStringDLP>::ReadLookupVersion(CArchive& ar, WORD version, CString& identifier) {
  (void)ar;
  (void)identifier;
  if (version != 0x0100) AfxThrowUserException();
}

template <>
void TFtnFamily<KcLftn, KcStringDLP>::StoreVariant(KcFieldVariant& out, const Value& value) { out.SetStringList(value); }

// The kind goes out as a signed 16-bit number, which the family's range of 7000 to 7008 fits, and
// -1 cannot collide with a kind.
CArchive& operator<<(CArchive& ar, const KcLftn* node) {
  if (node == nullptr) {
    ar << static_cast<short>(-1);
    return ar;
  }
  ar << static_cast<short>(node->GetType());
  const_cast<KcLftn*>(node)->Serialize(ar);
  return ar;
}

// A null element ends the walk, so nodes behind it are not stored.
void KcLftnDLP::StoreXML(KcXMLArchive& archive) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    const KcLftn* node = GetNext(position);
    if (node == nullptr) break;
    archive.Store(node->szGetFunctionName(), node);
  }
}

CArchive& operator>>(CArchive& ar, KcLftn*& node) {
  node = nullptr;
  short kind = 0;
  ar >> kind;
  if (kind == -1) return ar;
  // Lives until the return, so it spans Serialize and whatever nodes the record nests. An absent
  // node returns earlier and does not count.
  KcTreeDepthGuard depth;
  // Owned here until the record is read in full: if Serialize throws, the node is deleted and the
  // caller's pointer is still null.
  std::unique_ptr<KcLftn> read(KcLftn::CreateObject(kind));
  if (read == nullptr) AfxThrowUserException();
  read->Serialize(ar);
  node = read.release();
  return ar;
}

// These come after the specialisations above, so the shared kinds are built on this family's rules
// and not on the general ones.
template class TFtnFamily<KcLftn, KcStringDLP>;
template class TFtnConstant<KcLftn, KcLftn::Constant>;
template class TFtnLookup<KcLftn, KcLftn::Lookup>;
template class TFtnConditional<KcLftn, KcLftn::Conditional>;
template class TFtnAddIn<KcLftn, KcLftn::AddIn, true>;
template class TFtnFromVariant<KcLftn, KcLftn::Variant>;
template class TFtnNodeList<KcLftn, KcLftn::TextSet, KcSftnDLP>;

namespace {

// With a null list the evaluators still run to their end, so a caller can ask whether a node
// computes without collecting texts. Otherwise the list takes a heap copy, which FreeValue later
// deletes.
void AppendEntry(KcStringDLP* out, const CString& text) {
  if (out != nullptr) out->AddTail(new CString(text));
}

}  // namespace

bool KcLftnTextSet::ComputeValue(KcAxlContext* ctx, KcStringDLP* out) const {
  for (POSITION position = m_list->GetHeadPosition(); position != nullptr;) {
    const KcSftn* item = m_list->GetNext(position);
    if (item == nullptr) break;
    CString text;
    if (!item->ComputeValue(ctx, &text, SFString)) return false;
    text.Replace("\\n", "\n");
    int start = 0;
    // An item of a, two line feeds, b and a final line feed has length 5: the feeds at 1, 2 and 4
    // give "a", "" and "b", then start is 5 and no entry follows. An empty item adds nothing.
    for (int end = text.Find('\n'); end >= 0; end = text.Find('\n', start)) {
      AppendEntry(out, text.Mid(start, end - start));
      start = end + 1;
    }
    if (start < text.GetLength()) AppendEntry(out, text.Mid(start));
  }
  return true;
}

// ------------------------------------------------------------ data kinds

template class TFtnOperands<KcLftn, KcLftn::Field, KcSftn, KcSftn>;
// The operand order is query name, axis, member index, separator, unique switch. GetOperand
// indexes, the XML names and the written call all depend on it.
template class TFtnOperands<KcLftn, KcLftn::CellsetAxisDataList, KcSftn, KcNftn, KcNftn, KcSftn,
                            KcBftn>;
template class TFtnOperands<KcLftn, KcLftn::CellsetDataList, KcSftn, KcNftn, KcNftn>;

template <class Frame>
KcDataBindObj* TLftnDataKind<Frame>::FindBinding(KcAxlContext* ctx, const CString& name) {
  if (ctx == nullptr) return nullptr;
  // A glyph of another type casts to null and is reported like an unknown name. Without a context
  // there is nowhere to report, so null comes back silently.
  auto* binding = dynamic_cast<KcDataBindObj*>(ctx->GetGlyph(name));
  if (binding == nullptr) {
    CString message;
    message.Format(LoadAxlString(IDS_ERR_UNKNOWN_QUERY), name.GetString());
    ctx->ReportError(message);
  }
  return binding;
}

namespace {

// A missing operand counts as a failed one, so callers need a single test.
bool TextOperand(const KcSftn* node, KcAxlContext* ctx, CString& text) {
  return node != nullptr && node->ComputeValue(ctx, &text, SFString);
}

bool NumberOperand(const KcNftn* node, KcAxlContext* ctx, double& value) {
  return node != nullptr && node->ComputeValue(ctx, &value);
}

// A position along a list of `count`, when the number truncates into it.
bool IndexInto(double number, INT_PTR count, INT_PTR& index) {
  // The negated tests also refuse NaN, and they come before the cast because converting an
  // out-of-range double is undefined. With a count of 3, 2.9 gives 2, -0.5 gives 0, and 3.0 and
  // -1.0 are refused; callers that want no negative number test for it themselves.
  if (!(number > -1.0) || !(number < static_cast<double>(count))) return false;
  index = static_cast<INT_PTR>(std::trunc(number));
  return true;
}

// Null means either no such position or a null element.
template <class T>
T* ElementAt(const TPtrList<T>* list, INT_PTR index) {
  POSITION position = list->FindIndex(index);
  return position != nullptr ? list->GetAt(position) : nullptr;
}

// The binding's cellset, counted while it is read.
class HeldCellset {
 public:
  // The binding may have no cellset, so get() can be null. Axes, members and cells reached through
  // it are used only while this holder lives; a copy would release the same count twice, hence the
  // deleted copying.
  explicit HeldCellset(KcDataBindObj* binding) : m_cellset(binding->GetCells()) {}
  HeldCellset(const HeldCellset&) = delete;
  HeldCellset& operator=(const HeldCellset&) = delete;
  ~HeldCellset() {
    if (m_cellset != nullptr) m_cellset->Release();
  }
  KcCellset* get() const { return m_cellset; }

 private:
  KcCellset* m_cellset;
};

// Holds the binding's row lock for a scope, so the error return inside the row loop unlocks too.
// The binding must be non-null and outlive the lock.
class RowsLock {
 public:
  explicit RowsLock(KcDataBindObj* binding) : m_binding(binding) { m_binding->LockRows(); }
  RowsLock(const RowsLock&) = delete;
  RowsLock& operator=(const RowsLock&) = delete;
  ~RowsLock() { m_binding->UnlockRows(); }

 private:
  KcDataBindObj* m_binding;
};

}  // namespace

bool KcLftnField::ComputeValue(KcAxlContext* ctx, KcStringDLP* out) const {
  CString object;
  CString field;
  if (!TextOperand(GetQueryName(), ctx, object) || !TextOperand(GetFieldName(), ctx, field))
    return false;
  KcDataBindObj* binding = FindBinding(ctx, object);
  if (binding == nullptr) return false;
  // Tested after the binding is found, so even this name needs a valid object. The entry keeps the
  // spelling the operand gave.
  if (field.CompareNoCase("KORODBC") == 0) {
    AppendEntry(out, field);
    return true;
  }
  // An unfinished fetch is a success without entries, not an error.
  if (!binding->FetchComplete()) return true;
  RowsLock lock(binding);
  const KcRowDLP* rows = binding->GetRows();
  int column = -1;
  for (POSITION position = rows->GetHeadPosition(); position != nullptr;) {
    const KcRow* row = rows->GetNext(position);
    if (row == nullptr) break;
    // The column is resolved on the first row and its id reused for the others. With no rows the
    // field name is never checked, and the result is an empty success.
    if (column < 0) {
      column = row->GetColumnId(field);
      if (column < 0) {
        CString message;
        // FormatMessage takes numbered inserts where Format in FindBinding takes printf markers,
        // so the two resource texts are not interchangeable.
        message.FormatMessage(LoadAxlString(IDS_ERR_FIELD_NOT_PRESENT), field.GetString(),
                              object.GetString());
        ctx->ReportError(message);
        return false;
      }
    }
    CString text;
    // Rows that give no value are skipped, so an entry's place in the list need not be its row
    // number.
    if (row->GetColumnValue(column, text)) AppendEntry(out, text);
  }
  return true;
}

void KcLftnCellsetAxisDataList::StoreXML(KcXMLArchive& archive) const {
  // Paired with the operands by position. The index advances past null operands too, so with the
  // axis missing the third operand is still stored as "memoryIndex".
  const char* names[] = {"m_queryName", "m_axis", "memoryIndex", "dataSeparator", "m_uniqueOnly"};
  std::apply(
      [&](const auto*... operand) {
        int i = 0;
        ((operand != nullptr ? archive.Store(names[i], operand) : void(), ++i), ...);
      },
      m_operands);
}

CString* KcLftnCellsetAxisDataList::write() const {
  CString texts[5];
  const bool written = std::apply(
      [&texts](const auto*... operand) {
        int i = 0;
        // The fold stops at the first operand that is missing or cannot be written, and the whole
        // call then yields null instead of a partial text.
        return ((operand != nullptr && operand->Write(texts[i++])) && ...);
      },
      m_operands);
  if (!written) return nullptr;
  // No blank after the last comma.
  return new CString("cellsetaxisdatalist(" + texts[0] + ", " + texts[1] + ", " + texts[2] + ", " +
                     texts[3] + "," + texts[4] + ")");
}

bool KcLftnCellsetAxisDataList::ComputeValue(KcAxlContext* ctx, KcStringDLP* out) const {
  CString object;
  double axisNumber = 0;
  double memberIndex = 0;
  CString separator;
  bool uniqueOnly = false;
  const KcBftn* unique = GetOperand<4>();
  // All five operands are computed before the lookup, so a failing one ends the evaluation without
  // an unknown-query report.
  if (!TextOperand(GetQueryName(), ctx, object) || !NumberOperand(GetOperand<1>(), ctx, axisNumber) ||
      !NumberOperand(GetOperand<2>(), ctx, memberIndex) || !TextOperand(GetOperand<3>(), ctx, separator) ||
      unique == nullptr || !unique->ComputeValue(ctx, &uniqueOnly))
    return false;
  KcDataBindObj* binding = FindBinding(ctx, object);
  if (binding == nullptr) return false;
  HeldCellset cellset(binding);
  INT_PTR axisIndex = 0;
  // The sign test is needed because IndexInto would take -0.5 as axis 0.
  if (cellset.get() == nullptr || axisNumber < 0 ||
      !IndexInto(axisNumber, cellset.get()->GetAxes()->GetCount(), axisIndex))
    return false;
  const KcAxis* axis = ElementAt(cellset.get()->GetAxes(), axisIndex);
  if (axis == nullptr) return false;
  // Distinct texts by their UTF-16 code units.
  std::map<std::u16string, CString> distinct;
  const KcPositionList* positions = axis->GetPositions();
  for (POSITION at = positions->GetHeadPosition(); at != nullptr;) {
    const KcPosition* position = positions->GetNext(at);
    if (position == nullptr) break;
    const KcMemberList* members = position->GetMembers();
    CString entry;
    // Only exactly -1 joins: captions "A" and "B" with separator "/" give "A/B". Other numbers go
    // through IndexInto, so -0.5 picks the first member and -1.5 none.
    if (memberIndex == -1) {
      bool first = true;
      for (POSITION m = members->GetHeadPosition(); m != nullptr;) {
        const KcMember* member = members->GetNext(m);
        if (member == nullptr) break;
        if (!first) entry += separator;
        first = false;
        entry += member->GetCaption();
      }
    } else {
      INT_PTR index = 0;
      if (IndexInto(memberIndex, members->GetCount(), index)) {
        if (const KcMember* member = ElementAt(members, index)) entry = member->GetCaption();
      }
    }
    // Drops positions without the asked member as well as those with an empty caption. Two empty
    // captions joined by "/" give "/", which stays.
    if (entry.IsEmpty()) continue;
    if (uniqueOnly)
      distinct.emplace(korvane::Utf8ToUtf16(std::string_view(entry.GetString(), entry.GetLength())), entry);
    else
      AppendEntry(out, entry);
  }
  // Filled only under the unique switch, so otherwise this adds nothing. UTF-16 order differs from
  // byte order of UTF-8: U+1F600 starts with the unit D83D and sorts before U+FF01.
  for (const auto& [key, text] : distinct) AppendEntry(out, text);
  return true;
}

// The names follow the operand order of the frame; an added operand needs a name here, as the
// index is not checked.
void KcLftnCellsetDataList::StoreXML(KcXMLArchive& archive) const {
  const char* names[] = {"m_queryName", "m_axis", "positionIndex"};
  std::apply(
      [&](const auto*... operand) {
        int i = 0;
        ((operand != nullptr ? archive.Store(names[i], operand) : void(), ++i), ...);
      },
      m_operands);
}

bool KcLftnCellsetDataList::ComputeValue(KcAxlContext* ctx, KcStringDLP* out) const {
  CString object;
  double axisNumber = 0;
  double positionNumber = 0;
  if (!TextOperand(GetQueryName(), ctx, object) || !NumberOperand(GetOperand<1>(), ctx, axisNumber))
    return false;
  // Refused before the position operand is computed. The test is on the untruncated number, so 1.5
  // fails while 0.5 passes and becomes axis 0.
  if (axisNumber > 1) return false;
  if (!NumberOperand(GetOperand<2>(), ctx, positionNumber)) return false;
  KcDataBindObj* binding = FindBinding(ctx, object);
  if (binding == nullptr) return false;
  HeldCellset cellset(binding);
  const KcAxisList* axes = cellset.get() != nullptr ? cellset.get()->GetAxes() : nullptr;
  INT_PTR axisIndex = 0;
  if (axes == nullptr || axisNumber < 0 || !IndexInto(axisNumber, axes->GetCount(), axisIndex)) return false;
  // The head is axis 0, counted across; the tail serves as axis 1, counted down.
  const KcAxis* firstAxis = axes->GetHead();
  const KcAxis* lastAxis = axes->GetTail();
  if (firstAxis == nullptr || lastAxis == nullptr) return false;
  const INT_PTR across = firstAxis->GetPositions()->GetCount();
  const INT_PTR down = lastAxis->GetPositions()->GetCount();
  INT_PTR index = 0;
  // The position is bounded by the chosen axis, while the loop below runs along the other one.
  if (positionNumber < 0 || !IndexInto(positionNumber, axisIndex == 0 ? across : down, index)) return false;
  const INT_PTR other = axisIndex == 0 ? down : across;
  // GetCell takes the across position first. Axis 0 at position 2 with 4 down reads (2,0) to
  // (2,3); axis 1 at position 2 with 3 across reads (0,2) to (2,2).
  for (INT_PTR i = 0; i < other; ++i) {
    const KcCell* cell = axisIndex == 0 ? cellset.get()->GetCell(static_cast<int>(index), static_cast<int>(i))
                                        : cellset.get()->GetCell(static_cast<int>(i), static_cast<int>(index));
    // A cellset of other bounds than its axes holds no such cell.
    if (cell == nullptr) return false;
    AppendEntry(out, cell->GetFormattedValue());
  }
  return true;
}
