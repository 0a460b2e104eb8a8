/*
 * Gives formulas named tables to look values up in, together with their archive, XML and copying
 * code. A call enters Evaluate, which gets one number from the argument list, turns it into an
 * item position through the index type and has the concrete class put that item into a variant. In
 * an archive a type pair comes before each non-null record, so the reader can make the right class
 * before filling it. Serialize methods of derived classes run their base first, and reading must
 * follow exactly the order of writing. While cloning, the vector and sequence copies turn a
 * CMemoryException into false or null.
 */
#include "axl/functions/exec_res.h"

#include <cmath>
#include <memory>
#include <new>

#include "axl/functions/number_functions.h"
#include "axl/functions/value_map_res.h"
#include "axl/world/axl_context.h"
#include "axl/world/axl_module.h"
#include "datapak/archive_bounds.h"
#include "gpk/props/field_variant.h"
#include "platform/kernel/crt_format.h"
#include "resources/sharedres/axl.h"

namespace {


// Reads a 32-bit count whose entries take at least `entryBytes` each.
int ReadVectorCount(CArchive& ar, ULONGLONG entryBytes) {
  // The count is checked before the callers clear or resize anything, so a bad count leaves their
  // old items in place.
  korvane::ExpectArchiveVersion(ar, kAxlStoredVersion);
  DWORD count = 0;
  ar >> count;
  // Callers keep the count as an int, so anything above 2147483647 would turn negative in the cast
  // below.
  if (count > 0x7FFFFFFF) AfxThrowUserException();
  // The product is formed in 64 bits. With 8-byte entries a count of 0x20000000 needs 0x100000000
  // bytes, which 32-bit arithmetic would wrap to 0 and let through.
  korvane::RequireArchiveBytes(ar, static_cast<ULONGLONG>(count) * entryBytes);
  return static_cast<int>(count);
}

// A null `out` makes this a pure range test. On false, `out` is left as it was.
template <class Vector, class Item>
bool GetVectorItem(const Vector& vector, int index, Item* out) {
  if (index < 0 || index >= vector.GetSize()) return false;
  if (out != nullptr) *out = vector[index];
  return true;
}

// Returns the first match, so duplicates after it are not found. Numbers are compared exactly: a
// stored 0.3 is not found by 0.1 + 0.2, and a NaN matches nothing.
template <class Vector, class Item>
int FindVectorItem(const Vector& vector, const Item& value) {
  for (INT_PTR i = 0; i < vector.GetSize(); ++i)
    if (vector[i] == value) return static_cast<int>(i);
  return -1;
}

// Copies a vector of plain values; false when memory runs out.
template <class Vector>
bool CopyPlainVector(Vector& target, const Vector& source) {
  // Both failure forms are caught: the MFC exception arrives as a pointer that must be given back
  // with Delete, the standard one as an object that needs no cleanup.
  try {
    target.SetSize(source.GetSize());
  } catch (CMemoryException* e) {
    e->Delete();
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (INT_PTR i = 0; i < source.GetSize(); ++i) target[i] = source[i];
  return true;
}

// Needs a Vector whose Copy returns false on failure; the half-made copy is then deleted by the
// unique_ptr. The caller owns the result and must delete it.
template <class Vector>
Vector* CloneVectorOf(const Vector& source) {
  auto copy = std::unique_ptr<Vector>(new (std::nothrow) Vector);
  if (copy == nullptr || !copy->Copy(source)) return nullptr;
  return copy.release();
}

}  // namespace

// ------------------------------------------------------------- vectors

bool KcFloatVectorRes::GetItem(int index, double* out) const { return GetVectorItem(*this, index, out); }
int KcFloatVectorRes::FindItem(double value) const { return FindVectorItem(*this, value); }
bool KcFloatVectorRes::Copy(const KcFloatVectorRes& other) { return CopyPlainVector(*this, other); }
KcFloatVectorRes* KcFloatVectorRes::Clone() const { return CloneVectorOf(*this); }

void KcFloatVectorRes::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kAxlStoredVersion);
    ar << static_cast<DWORD>(GetSize());
    for (INT_PTR i = 0; i < GetSize(); ++i) ar << GetAt(i);
    return;
  }
  const int count = ReadVectorCount(ar, sizeof(double));
  // Old items go first, then the vector gets its full size at once, so the loop can read straight
  // into the slots.
  RemoveAll();
  SetSize(count);
  for (int i = 0; i < count; ++i) ar >> ElementAt(i);
}

void KcFloatVectorRes::StoreXML(KcXMLArchive& archive) const {
  for (INT_PTR i = 0; i < GetSize(); ++i) archive.Store("value", GetAt(i));
}

bool KcColorVectorRes::GetItem(int index, COLORREF* out) const { return GetVectorItem(*this, index, out); }
int KcColorVectorRes::FindItem(COLORREF value) const { return FindVectorItem(*this, value); }
bool KcColorVectorRes::Copy(const KcColorVectorRes& other) { return CopyPlainVector(*this, other); }
KcColorVectorRes* KcColorVectorRes::Clone() const { return CloneVectorOf(*this); }

void KcColorVectorRes::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kAxlStoredVersion);
    ar << static_cast<DWORD>(GetSize());
    for (INT_PTR i = 0; i < GetSize(); ++i) ar << static_cast<DWORD>(GetAt(i));
    return;
  }
  const int count = ReadVectorCount(ar, sizeof(DWORD));
  RemoveAll();
  SetSize(count);
  for (int i = 0; i < count; ++i) {
    DWORD color = 0;
    // Read through a DWORD so that the width taken from the archive is the one used in the count
    // check above.
    ar >> color;
    ElementAt(i) = color;
  }
}

void KcColorVectorRes::StoreXML(KcXMLArchive& archive) const {
  for (INT_PTR i = 0; i < GetSize(); ++i) archive.Store("color", static_cast<DWORD>(GetAt(i)));
}

// Hands out the vector's own pointer, not a copy. It is valid only until DeleteAll, Copy or
// Serialize replaces the texts, and it can be null even when the result is true.
bool KcStringVectorRes::GetItem(int index, const CString** out) const {
  if (index < 0 || index >= GetSize()) return false;
  if (out != nullptr) *out = GetAt(index);
  return true;
}

int KcStringVectorRes::FindItem(const CString& value) const {
  for (INT_PTR i = 0; i < GetSize(); ++i)
    if (GetAt(i) != nullptr && GetAt(i)->CompareNoCase(value) == 0) return static_cast<int>(i);
  return -1;
}

// RemoveAll alone would drop the pointers without freeing the texts.
void KcStringVectorRes::DeleteAll() {
  for (INT_PTR i = 0; i < GetSize(); ++i) delete GetAt(i);
  RemoveAll();
}

// Builds the whole copy in a local vector before touching this one. If memory runs out while the
// texts are being copied, the old texts stay and the local's destructor frees what was made.
// Copying a vector onto itself also works, as the source is read completely before DeleteAll.
bool KcStringVectorRes::Copy(const KcStringVectorRes& other) {
  KcStringVectorRes copy;
  try {
    // Size 0 with a grow-by of the full count: the vector stays empty, but the first Add makes
    // room for all entries.
    copy.SetSize(0, other.GetSize());
    for (INT_PTR i = 0; i < other.GetSize(); ++i)
      copy.Add(other[i] != nullptr ? new CString(*other[i]) : nullptr);
  } catch (CMemoryException* e) {
    e->Delete();
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  DeleteAll();
  // Takes the copied pointers over; the copy forgets them.
  SetSize(copy.GetSize());
  for (INT_PTR i = 0; i < copy.GetSize(); ++i) ElementAt(i) = copy[i];
  // Without this the destructor of `copy` would delete the texts that this vector now owns.
  copy.RemoveAll();
  return true;
}

KcStringVectorRes* KcStringVectorRes::Clone() const { return CloneVectorOf(*this); }

void KcStringVectorRes::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kAxlStoredVersion);
    ar << static_cast<DWORD>(GetSize());
    for (INT_PTR i = 0; i < GetSize(); ++i) {
      const CString* text = GetAt(i);
      // The flag keeps a missing text apart from an empty one. The entries "A" and null are stored
      // as count 2, byte 1, the text "A", byte 0.
      ar << static_cast<BYTE>(text != nullptr ? 1 : 0);
      if (text != nullptr) ar << *text;
    }
    return;
  }
  // The smallest entry is the single flag byte of a missing text, so one byte per entry is all
  // that can be demanded here.
  const int count = ReadVectorCount(ar, 1);
  DeleteAll();
  // The size grows only as entries are completed, so a read that breaks off halfway leaves a
  // vector whose pointers can all be deleted.
  SetSize(0, count);
  for (int i = 0; i < count; ++i) {
    BYTE present = 0;
    ar >> present;
    // Any byte other than 0 means that a text follows.
    if (present == 0) {
      Add(nullptr);
      continue;
    }
    // The unique_ptr owns the text while the read can still throw; release hands it to the vector
    // afterwards.
    auto text = std::make_unique<CString>();
    korvane::ReadArchiveString(ar, *text);
    Add(text.release());
  }
}

void KcStringVectorRes::StoreXML(KcXMLArchive& archive) const {
  // A missing text still gets its element, so positions in the XML match the vector, but there it
  // looks the same as an empty text.
  for (INT_PTR i = 0; i < GetSize(); ++i)
    archive.Store("string", GetAt(i) != nullptr ? *GetAt(i) : CString());
}

// ------------------------------------------------------------ resource

CString KcExecRes::szGetKeResType(int type) {
  // Takes a plain int, so a number outside the enum yields the error text as an ordinary string
  // instead of raising anything.
  switch (type) {
    case SequenceRes: return "SequenceRes";
    case ValueMapRes: return "ValueMapRes";
    case StringMapRes: return "StringMapRes";
    default: return "!!! error !!! Invalid KcExecRes::KeResType value";
  }
}

void KcExecRes::StoreXML(KcXMLArchive& archive) const {
  archive.Store("containerType", szGetKeResType());
  archive.Store("m_name", m_name);
}

bool KcExecRes::GetArgTypes(CArray<KeFieldType, KeFieldType>* types, bool* flag) const {
  // Value maps take a fractional number, the other resource types an integer. The type is
  // appended, so entries already in the array remain.
  if (types != nullptr) types->Add(GetResType() == ValueMapRes ? SFFloat : SFInt);
  if (flag != nullptr) *flag = false;
  return true;
}

void KcExecRes::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kAxlStoredVersion);
    ar << m_name;
    return;
  }
  korvane::ExpectArchiveVersion(ar, kAxlStoredVersion);
  // The name is replaced by the stored one, including a name given to the constructor.
  korvane::ReadArchiveString(ar, m_name);
}

// ------------------------------------------------------------ sequences

CString KcSequenceRes::sGetKeIndexType(int type) {
  switch (type) {
    case OutOfBounds_FAIL: return "OutOfBounds_FAIL";
    case OutOfBounds_WRAP: return "OutOfBounds_WRAP";
    case OutOfBounds_CLIP: return "OutOfBounds_CLIP";
    default: return "!!! error !!! Invalid KeIndexType value";
  }
}

CString KcSequenceRes::sGetKeSequenceType(int type) {
  switch (type) {
    case ColorSequence: return "ColorSequence";
    case ValueSequence: return "ValueSequence";
    case StringSequence: return "StringSequence";
    default: return "!!! error !!! Invalid KeSequenceType value";
  }
}

// The numbers are those that the archive stores as the subtype, so changing an enum value changes
// which class old archives produce. The caller owns the new object's one reference.
KcSequenceRes* KcSequenceRes::CreateSequence(int type) {
  switch (type) {
    case ColorSequence: return new KcResColorSequence;
    case ValueSequence: return new KcResValueSequence;
    case StringSequence: return new KcResStringSequence;
    default: return nullptr;
  }
}

void KcSequenceRes::StoreXML(KcXMLArchive& archive) const {
  KcExecRes::StoreXML(archive);
  archive.Store("sequenceType", sGetKeSequenceType(GetSequenceType()));
  archive.Store("indexType", sGetKeIndexType(m_indexType));
}

bool KcSequenceRes::GetArgTypes(CArray<KeFieldType, KeFieldType>* types, bool* flag) const {
  return KcExecRes::GetArgTypes(types, flag);
}

// An index inside the range comes back unchanged under each index type; the type matters only
// outside it. With 5 items, CLIP turns 9 into 4 and -3 into 0, while FAIL gives -1 for both.
int KcSequenceRes::ResolveIndex(int index) const {
  const int count = GetItemCount();
  // An empty sequence has no valid item under any type, and WRAP would divide by zero below.
  if (count <= 0) return -1;
  if (index >= 0 && index < count) return index;
  switch (m_indexType) {
    case OutOfBounds_WRAP: {
      // 64 bits are needed because the negation of -2147483648 does not fit an int.
      long long wrapped = index;
      // Adds enough whole rounds to make the index non-negative, since % keeps the sign of a
      // negative operand. With 3 items, -7 gains 3 * (7 / 3 + 1) = 9 and becomes 2; -3 gains 6,
      // becomes 3 and ends as 0 after the modulo.
      if (wrapped < 0) wrapped += static_cast<long long>(count) * (-wrapped / count + 1);
      return static_cast<int>(wrapped % count);
    }
    case OutOfBounds_CLIP: return index < 0 ? 0 : count - 1;
    default: return -1;
  }
}

// On false, `x` may not have been set. A wrong list is reported here when there is a context; when
// the node itself fails, its result is passed on and nothing is added.
bool KcExecRes::ComputeArgument(KcAxlContext* ctx, const KcFunctionDLP* args, double* x) const {
  const KcFunction* argument = args != nullptr && args->GetCount() == 1 ? args->GetHead() : nullptr;
  // This test must come before the static_cast below, which relies on a numeric node being a
  // KcNftn.
  if (argument == nullptr || argument->GetDataType() != KcFunction::NumericFunction) {
    if (ctx != nullptr) {
      CString message;
      message.Format(LoadAxlString(IDS_ERR_INVALID_ARGUMENT_LIST), static_cast<LPCTSTR>(GetName()));
      ctx->ReportError(message);
    }
    return false;
  }
  return static_cast<const KcNftn*>(argument)->ComputeValue(ctx, x);
}

void KcExecRes::ReportArgument(KcAxlContext* ctx, UINT messageId, double x) const {
  if (ctx == nullptr) return;
  CString message;
  // The number is turned into text first because FormatMessage has no floating-point inserts. It
  // fills the first insert of the message, the name the second.
  message.FormatMessage(LoadAxlString(messageId), korvane::CrtFormat("%lg", x).c_str(),
                        static_cast<LPCTSTR>(GetName()));
  ctx->ReportError(message);
}

bool KcSequenceRes::Evaluate(KcAxlContext* ctx, const KcFunctionDLP* args, KcFieldVariant* out) {
  double x = 0;
  // No second report here: ComputeArgument has already dealt with its own failures.
  if (!ComputeArgument(ctx, args, &x)) return false;
  // Whole numbers inside the 32-bit range only: anything else names no item.
  int item = -1;
  // The range test must precede the cast, as converting a double outside the int range is
  // undefined. 2.5 and NaN fail the floor comparison and an infinity fails the range, so `item`
  // stays -1 and the argument is reported as an invalid index.
  if (std::floor(x) == x && x >= -2147483648.0 && x <= 2147483647.0)
    item = ResolveIndex(static_cast<int>(x));
  if (item >= 0 && GetItem(item, out)) return true;
  ReportArgument(ctx, IDS_ERR_INVALID_SEQUENCE_INDEX, x);
  return false;
}

void KcSequenceRes::Serialize(CArchive& ar) {
  KcExecRes::Serialize(ar);
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kAxlStoredVersion);
    ar << static_cast<BYTE>(m_indexType);
    return;
  }
  korvane::ExpectArchiveVersion(ar, kAxlStoredVersion);
  BYTE indexType = 0;
  ar >> indexType;
  // The byte is checked before it becomes an enum value, so m_indexType changes only to one of the
  // three known types.
  if (!korvane::InEnumRange(indexType, OutOfBounds_FAIL, OutOfBounds_CLIP)) AfxThrowUserException();
  m_indexType = static_cast<KeIndexType>(indexType);
}

// Writes a version word of its own before the items, and the vector then writes another, so two
// version words stand in a row in the archive. Both must be read back.
void KcSequenceRes::SerializeItems(CArchive& ar, KcVectorRes& items) {
  if (ar.IsStoring())
    korvane::WriteArchiveWord(ar, kAxlStoredVersion);
  else
    korvane::ExpectArchiveVersion(ar, kAxlStoredVersion);
  items.Serialize(ar);
}

KcResColorSequence::KcResColorSequence(const KcResColorSequence& other) : KcSequenceRes(other) {
  // The base constructor has copied the name and index type; the items need this explicit copy. A
  // constructor cannot return false, so the failure is thrown and CloneSequence turns it into
  // null.
  if (!m_items.Copy(other.m_items)) AfxThrowMemoryException();
}

void KcResColorSequence::StoreXML(KcXMLArchive& archive) const {
  // The colour sequence writes everything inside an element of its own.
  struct Inner : KcXMLizer {
    explicit Inner(const KcResColorSequence* sequence) : sequence(sequence) {}
    void StoreXML(KcXMLArchive& xml) const override {
      // The qualified name is needed: a virtual call would land in KcResColorSequence::StoreXML
      // again and recurse without end.
      sequence->KcSequenceRes::StoreXML(xml);
      xml.Store("colors", sequence->m_items);
    }
    const KcResColorSequence* sequence;
  } inner(this);
  archive.Store("colorSequence", inner);
}

void KcResColorSequence::Serialize(CArchive& ar) {
  KcSequenceRes::Serialize(ar);
  SerializeItems(ar, m_items);
}

KcSequenceRes* KcResColorSequence::CloneSequence() const {
  try {
    return new KcResColorSequence(*this);
  } catch (CMemoryException* e) {
    e->Delete();
    return nullptr;
  }
}

bool KcResColorSequence::GetItem(int index, KcFieldVariant* out) const {
  COLORREF color = 0;
  // The position must already be resolved: this checks the bounds but applies no wrapping or
  // clipping, which is Evaluate's part.
  if (!m_items.GetItem(index, &color)) return false;
  if (out != nullptr) out->SetColor(color);
  return true;
}

int KcResColorSequence::FindItem(const KcFieldVariant& value) const {
  COLORREF color = 0;
  // A variant that cannot be read as a colour gives the same -1 as a colour that is not in the
  // list.
  return value.GetColor(color) ? m_items.FindItem(color) : -1;
}

bool KcResColorSequence::InitDefault() {
  static constexpr COLORREF kDefaults[] = {
      RGB(255, 0, 0),   RGB(50, 205, 50),  RGB(0, 0, 255),     RGB(255, 255, 0), RGB(255, 0, 255),
      RGB(0, 255, 255), RGB(255, 104, 32), RGB(191, 255, 0),   RGB(0, 127, 255), RGB(255, 0, 127),
      RGB(0, 255, 191), RGB(255, 178, 101), RGB(178, 101, 255)};
  KcColorVectorRes defaults;
  for (COLORREF color : kDefaults) defaults.Add(color);
  // The index type is set only after the items have been copied, so a failed copy leaves it
  // unchanged. Under WRAP, index 13 gives the first colour again and -1 the thirteenth.
  if (!m_items.Copy(defaults)) return false;
  SetIndexType(OutOfBounds_WRAP);
  return true;
}

KcResValueSequence::KcResValueSequence(const KcResValueSequence& other) : KcSequenceRes(other) {
  if (!m_items.Copy(other.m_items)) AfxThrowMemoryException();
}

void KcResValueSequence::StoreXML(KcXMLArchive& archive) const {
  KcSequenceRes::StoreXML(archive);
  archive.Store("values", m_items);
}

void KcResValueSequence::Serialize(CArchive& ar) {
  KcSequenceRes::Serialize(ar);
  SerializeItems(ar, m_items);
}

KcSequenceRes* KcResValueSequence::CloneSequence() const {
  try {
    return new KcResValueSequence(*this);
  } catch (CMemoryException* e) {
    e->Delete();
    return nullptr;
  }
}

bool KcResValueSequence::GetItem(int index, KcFieldVariant* out) const {
  double value = 0;
  if (!m_items.GetItem(index, &value)) return false;
  if (out != nullptr) out->SetFloat(value);
  return true;
}

int KcResValueSequence::FindItem(const KcFieldVariant& value) const {
  double number = 0;
  return value.GetFloat(number) ? m_items.FindItem(number) : -1;
}

KcResStringSequence::KcResStringSequence(const KcResStringSequence& other) : KcSequenceRes(other) {
  if (!m_items.Copy(other.m_items)) AfxThrowMemoryException();
}

void KcResStringSequence::StoreXML(KcXMLArchive& archive) const {
  KcSequenceRes::StoreXML(archive);
  archive.Store("strings", m_items);
}

void KcResStringSequence::Serialize(CArchive& ar) {
  KcSequenceRes::Serialize(ar);
  SerializeItems(ar, m_items);
}

KcSequenceRes* KcResStringSequence::CloneSequence() const {
  try {
    return new KcResStringSequence(*this);
  } catch (CMemoryException* e) {
    e->Delete();
    return nullptr;
  }
}

bool KcResStringSequence::GetItem(int index, KcFieldVariant* out) const {
  const CString* text = nullptr;
  if (!m_items.GetItem(index, &text)) return false;
  // The variant gets a new string and not the vector's pointer, whose text can be deleted while
  // the variant lives on. An entry without text passes on a null and still counts as found.
  if (out != nullptr) out->SetString(text != nullptr ? new CString(*text) : nullptr);
  return true;
}

int KcResStringSequence::FindItem(const KcFieldVariant& value) const {
  CString text;
  return value.GetString(text) ? m_items.FindItem(text) : -1;
}

// ----------------------------------------------------------- string map

CString KcStringMapRes::szGetKeMapType(int type) {
  switch (type) {
    case ColorMap: return "ColorMap";
    case ValueMap: return "ValueMap";
    case StringMap: return "StringMap";
    case BoolMap: return "BoolMap";
    case PointMap: return "PointMap";
    case PointSeriesMap: return "PointSeriesMap";
    default: return "!!! error !!! Invalid KeMapType value";
  }
}

KcStringMapRes* KcStringMapRes::CreateStringMap(int) { return nullptr; }

void KcStringMapRes::StoreXML(KcXMLArchive& archive) const {
  KcExecRes::StoreXML(archive);
  archive.Store("MapType", szGetKeMapType(GetMapType()));
  archive.Store("m_keyStrings", m_keyStrings);
}

// The same body serves both directions: only the version word needs the test, as the key strings
// check the direction themselves.
void KcStringMapRes::Serialize(CArchive& ar) {
  KcExecRes::Serialize(ar);
  if (ar.IsStoring())
    korvane::WriteArchiveWord(ar, kAxlStoredVersion);
  else
    korvane::ExpectArchiveVersion(ar, kAxlStoredVersion);
  m_keyStrings.Serialize(ar);
}

// ------------------------------------------------------------- members

CArchive& operator<<(CArchive& ar, const KcExecRes* resource) {
  if (resource == nullptr) {
    // A null resource is this one word alone, with no subtype after it; operator>> stops reading
    // at the same point.
    ar << static_cast<short>(-1);
    return ar;
  }
  short subtype = -1;
  switch (resource->GetResType()) {
    case KcExecRes::SequenceRes:
      subtype = static_cast<const KcSequenceRes*>(resource)->GetSequenceType();
      break;
    case KcExecRes::ValueMapRes:
      subtype = static_cast<const KcValueMapRes*>(resource)->GetMapType();
      break;
    case KcExecRes::StringMapRes:
      subtype = static_cast<const KcStringMapRes*>(resource)->GetMapType();
      break;
    default: AfxThrowUserException();
  }
  // The pair goes ahead of the record because the reader has to choose a class before it can call
  // Serialize. A value sequence starts with 10 and 1.
  ar << static_cast<short>(resource->GetResType()) << subtype;
  // Serialize is non-const because it also reads; when storing, the overrides here leave the
  // resource unchanged.
  const_cast<KcExecRes*>(resource)->Serialize(ar);
  return ar;
}

CArchive& operator>>(CArchive& ar, KcExecRes*& resource) {
  // Cleared first, so the caller holds null, not a stale pointer, if anything below throws.
  resource = nullptr;
  short type = 0;
  ar >> type;
  if (type == -1) return ar;
  if (type != KcExecRes::SequenceRes && type != KcExecRes::ValueMapRes &&
      type != KcExecRes::StringMapRes)
    AfxThrowUserException();
  short subtype = 0;
  ar >> subtype;
  if (subtype == -1) return ar;
  KcExecRes* made = nullptr;
  if (type == KcExecRes::SequenceRes) made = KcSequenceRes::CreateSequence(subtype);
  if (type == KcExecRes::ValueMapRes) made = KcValueMapRes::CreateValueMap(subtype);
  if (type == KcExecRes::StringMapRes) made = KcStringMapRes::CreateStringMap(subtype);
  // Reached for an unknown subtype, and for each string map, since CreateStringMap makes none.
  if (made == nullptr) AfxThrowUserException();
  // The object is reference counted, so the guard calls Release instead of delete. If the record
  // is damaged, the throw drops the only reference and frees the object.
  std::unique_ptr<KcExecRes, void (*)(KcExecRes*)> read(made, [](KcExecRes* r) { r->Release(); });
  read->Serialize(ar);
  resource = read.release();
  return ar;
}

// ----------------------------------------------------------------- list

void KcExecResDLP::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kAxlStoredVersion);
    ar << static_cast<DWORD>(GetCount());
    // operator<< writes the type words and the record of each member.
    for (POSITION position = GetHeadPosition(); position != nullptr;) ar << GetNext(position);
    return;
  }
  korvane::ExpectArchiveVersion(ar, kAxlStoredVersion);
  DWORD count = 0;
  ar >> count;
  // Every member takes at least its two type words.
  korvane::RequireArchiveBytes(ar, static_cast<ULONGLONG>(count) * 4);
  for (DWORD i = 0; i < count; ++i) {
    KcExecRes* resource = nullptr;
    ar >> resource;
    // A type or subtype of -1 gives null, which a list does not accept.
    if (resource == nullptr) AfxThrowUserException();
    // Members are appended, so whatever the list held before the read stays in front of them.
    AddTail(resource);
    // The list holds its own reference from AddTail; this gives up the one received from
    // operator>>, so the list is the sole owner.
    resource->Release();
  }
}

void KcExecResDLP::StoreXML(KcXMLArchive& archive) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    const KcExecRes* resource = GetNext(position);
    if (resource != nullptr) resource->StoreXML(archive);
  }
}

KcExecResDLP* KcExecResDLP::Clone() const {
  auto copy = std::unique_ptr<KcExecResDLP>(new (std::nothrow) KcExecResDLP);
  if (copy == nullptr) return nullptr;
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    const KcExecRes* resource = GetNext(position);
    KcExecRes* clone = resource != nullptr ? resource->Clone() : nullptr;
    // All or nothing: one failed clone, or a null element, discards the copies made so far.
    if (clone == nullptr) return nullptr;
    copy->AddTail(clone);
    // Drops the reference that Clone returned, leaving the one held by the new list.
    clone->Release();
  }
  return copy.release();
}

// With duplicate names the earliest in the list wins. A caller that keeps the result beyond the
// list's life must add a reference of its own.
KcExecRes* KcExecResDLP::Find(const CString& name) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcExecRes* resource = GetNext(position);
    if (resource != nullptr && resource->GetName().CompareNoCase(name) == 0) return resource;
  }
  return nullptr;
}
