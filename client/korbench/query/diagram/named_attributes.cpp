/*
 * Gives each kind of attribute its value text and its archive record, and gives the list its
 * lookups by name. On reading, the list takes a type code, creates the matching class and lets it
 * read itself, the base's part before its own. A function attribute holds a list of its own, so
 * this read recurses, and a count per thread bounds the depth. Typed lookups find the name first
 * and test the class after.
 */
#include "client/korbench/query/diagram/named_attributes.h"

#include "axl/functions/owned_list.h"
#include "client/korbench/scene/scene_format_error.h"
#include "datapak/archive_bounds.h"

// KcAttribute and KcSetAttr leave pure virtuals open, so they have runtime class information only;
// the others can also be created by CreateObject, which the list read relies on.
IMPLEMENT_DYNAMIC(KcAttribute, CObject)
IMPLEMENT_DYNCREATE(KcBasicAttr, KcAttribute)
IMPLEMENT_DYNCREATE(KcBoolAttr, KcAttribute)
IMPLEMENT_DYNCREATE(KcFtnAttr, KcAttribute)
IMPLEMENT_DYNAMIC(KcSetAttr, KcAttribute)
IMPLEMENT_DYNCREATE(KcBasicSetAttr, KcSetAttr)
IMPLEMENT_DYNCREATE(KcExprAttr, KcAttribute)

namespace {

// A text of more than one character that begins and ends with a double
// quote, without them.
CString Unquoted(const CString& text) {
  // The length test keeps a lone quote from counting as both the first and the last one. A four
  // character text "ab" in its quotes gives Mid(1, 2), which is ab.
  if (text.GetLength() > 1 && text[0] == '"' && text[text.GetLength() - 1] == '"')
    return text.Mid(1, text.GetLength() - 2);
  return text;
}

// The smallest attribute entry: type code, version word, an empty name.
constexpr ULONGLONG kMinAttributeBytes = 5;
// Function attributes nest argument lists; a record nested deeper than any
// designer wrote is damaged (and would otherwise exhaust the stack).
constexpr int kMaxAttributeListNesting = 64;
thread_local int t_listNesting = 0;

// Counts one level of list reading for as long as it lives, also when an exception unwinds the
// read.
class KsNestingGuard {
 public:
  KsNestingGuard() {
    if (++t_listNesting > kMaxAttributeListNesting) {
      // A constructor that throws gets no destructor call, so the level is taken back here. The
      // 64th nested list still passes and the 65th raises the exception.
      --t_listNesting;
      ThrowSceneFormatError();
    }
  }
  ~KsNestingGuard() { --t_listNesting; }
  KsNestingGuard(const KsNestingGuard&) = delete;
  KsNestingGuard& operator=(const KsNestingGuard&) = delete;
};

}  // namespace

// --------------------------------------------------------------- the base

bool KcAttribute::GetAssignmentText(CString& text) const {
  // Goes through the virtual NewAssignmentText, so a class that overrides that one changes this
  // text too. On false the caller's text is left as it was.
  CString* assignment = NewAssignmentText();
  if (assignment == nullptr) return false;
  text = *assignment;
  delete assignment;
  return true;
}

// Wraps the single value text in a list of one string; null when there is no value text.
// KcBasicSetAttr overrides it to give one string per value.
KcStringDLP* KcAttribute::GetValueList() const {
  CString text;
  if (!GetValueText(text)) return nullptr;
  auto* list = new KcStringDLP;
  list->Append(new CString(text));
  return list;
}

CString* KcAttribute::NewAssignmentText() const {
  CString value;
  if (!GetValueText(value)) return nullptr;
  // An attribute rows with the value 5 gives "rows = 5".
  return new CString(m_name + " = " + value);
}

void KcAttribute::Serialize(CArchive& ar) {
  SerializeSceneVersion(ar, kRecordVersion);
  if (ar.IsStoring())
    ar << m_name;
  else
    korvane::ReadArchiveString(ar, m_name);
}

// ------------------------------------------------------------ the classes

bool KcBasicAttr::GetValueText(CString& text) const {
  // Only the text kind loses its quotes; a number, or the kind 0 of a new attribute, comes out as
  // stored.
  text = m_kind == TextKind ? Unquoted(m_value) : m_value;
  return true;
}

void KcBasicAttr::Serialize(CArchive& ar) {
  KcAttribute::Serialize(ar);
  SerializeSceneVersion(ar, kRecordVersion);
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(m_kind) << m_value;
    return;
  }
  int32_t kind = 0;
  ar >> kind;
  m_kind = kind;
  korvane::ReadArchiveString(ar, m_value);
}

bool KcBoolAttr::GetValueText(CString& text) const {
  text = m_value ? "True" : "False";
  return true;
}

void KcBoolAttr::Serialize(CArchive& ar) {
  KcAttribute::Serialize(ar);
  SerializeSceneVersion(ar, kRecordVersion);
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(m_value ? 1 : 0);
    return;
  }
  int32_t value = 0;
  ar >> value;
  m_value = value != 0;
}

KcFtnAttr::KcFtnAttr() : m_arguments(new KcAttributeDLP) {}

KcFtnAttr::~KcFtnAttr() {
  if (m_arguments != nullptr) m_arguments->DeleteAll();
  delete m_arguments;
}

bool KcFtnAttr::GetValueText(CString& text) const {
  text = GetName() + "( ";
  bool first = true;
  for (POSITION position = m_arguments->GetHeadPosition(); position != nullptr;) {
    CString assignment;
    // An argument without assignment text is left out, and its comma with it. A function f with a
    // and b set to 1 and 2 gives "f( a = 1, b = 2)"; without arguments it gives "f( )".
    if (!m_arguments->GetNext(position)->GetAssignmentText(assignment)) continue;
    if (!first) text += ", ";
    text += assignment;
    first = false;
  }
  text += ")";
  return true;
}

bool KcFtnAttr::GetShortText(CString& text) const {
  if (m_function.IsEmpty()) return false;
  text = m_function;
  return true;
}

void KcFtnAttr::Serialize(CArchive& ar) {
  KcAttribute::Serialize(ar);
  if (ar.IsStoring()) {
    ar << kFtnVersion << GetName() << m_function;
    m_arguments->Serialize(ar);
    return;
  }
  // Two versions are accepted here, so the word is read and compared by hand instead of through
  // SerializeSceneVersion.
  const WORD version = korvane::ReadArchiveWord(ar);
  if (version != 0x100 && version != kFtnVersion) ThrowSceneFormatError();
  CString name;
  korvane::ReadArchiveString(ar, name);
  // The record holds the name twice, and this second one replaces the name the base has just read.
  SetName(name);
  // The older version has no function text in the record; reading one there would take bytes of
  // the argument list. A newly created attribute then keeps an empty text, and GetShortText gives
  // false.
  if (version == kFtnVersion) korvane::ReadArchiveString(ar, m_function);
  if (m_arguments == nullptr) m_arguments = new KcAttributeDLP;
  // Enters KcAttributeDLP::Serialize again, one nesting level deeper.
  m_arguments->Serialize(ar);
}

// Adds just a version word between the base's part and the derived class's part; it must stay in
// both directions, or every later field shifts.
void KcSetAttr::Serialize(CArchive& ar) {
  KcAttribute::Serialize(ar);
  SerializeSceneVersion(ar, kRecordVersion);
}

KcBasicSetAttr::~KcBasicSetAttr() {
  // The list is made only when a record brings values, so null here means an empty set.
  if (m_values == nullptr) return;
  while (!m_values->IsEmpty()) delete m_values->RemoveHead();
  delete m_values;
}

bool KcBasicSetAttr::GetValueText(CString& text) const {
  text = "{ ";
  bool first = true;
  if (m_values != nullptr)
    for (POSITION position = m_values->GetHeadPosition(); position != nullptr;) {
      if (!first) text += ", ";
      text += *m_values->GetNext(position);
      first = false;
    }
  // The values a and b give "{ a, b }"; an empty set gives both braces with two spaces between
  // them.
  text += " }";
  return true;
}

KcStringDLP* KcBasicSetAttr::GetValueList() const {
  auto* list = new KcStringDLP;
  // An empty set still gives a list, with nothing in it, where the base class can give null.
  if (m_values != nullptr)
    for (POSITION position = m_values->GetHeadPosition(); position != nullptr;)
      list->Append(new CString(Unquoted(*m_values->GetNext(position))));
  return list;
}

void KcBasicSetAttr::Serialize(CArchive& ar) {
  KcSetAttr::Serialize(ar);
  SerializeSceneVersion(ar, kRecordVersion);
  if (ar.IsStoring()) {
    const DWORD count = m_values != nullptr ? static_cast<DWORD>(m_values->GetCount()) : 0;
    ar << static_cast<int32_t>(m_kind) << count;
    if (m_values != nullptr)
      for (POSITION position = m_values->GetHeadPosition(); position != nullptr;) ar << *m_values->GetNext(position);
    return;
  }
  int32_t kind = 0;
  DWORD count = 0;
  ar >> kind >> count;
  m_kind = kind;
  // A set stored without values keeps m_values null when the attribute is new; the other methods
  // take that as empty.
  if (count < 1) return;
  // Even an empty string takes one byte, so count is the least the values need. The check stands
  // before the loop so that a damaged count fails before anything is allocated for it.
  korvane::RequireArchiveBytes(ar, count);
  if (m_values == nullptr) m_values = new KcStringDLP;
  for (DWORD i = 0; i < count; ++i) {
    CString value;
    korvane::ReadArchiveString(ar, value);
    m_values->Append(new CString(value));
  }
}

bool KcExprAttr::GetValueText(CString& text) const {
  // Nothing is put between the parts: "a", "+" and "b" give "a+b".
  text = m_texts[0] + m_texts[1] + m_texts[2];
  return true;
}

void KcExprAttr::Serialize(CArchive& ar) {
  KcAttribute::Serialize(ar);
  SerializeSceneVersion(ar, kRecordVersion);
  for (CString& text : m_texts) {
    if (ar.IsStoring())
      ar << text;
    else
      korvane::ReadArchiveString(ar, text);
  }
}

// ------------------------------------------------------------------ list

void KcAttributeDLP::DeleteAll() {
  while (!IsEmpty()) delete RemoveHead();
}

// The result still belongs to the list; a caller must not delete it or keep it past its removal.
KcAttribute* KcAttributeDLP::FindAttribute(const CString& name) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcAttribute* attribute = GetNext(position);
    if (attribute->GetName() == name) return attribute;
  }
  return nullptr;
}

bool KcAttributeDLP::GetString(const CString& name, CString& value) const {
  // The cast gives null both for a missing name and for an attribute of another class, so the two
  // cases end alike. A later attribute of the same name is not tried.
  const auto* attribute = dynamic_cast<const KcBasicAttr*>(FindAttribute(name));
  value = attribute != nullptr ? attribute->GetValue() : CString();
  return attribute != nullptr;
}

bool KcAttributeDLP::GetBoolean(const CString& name, bool& value) const {
  const auto* attribute = dynamic_cast<const KcBoolAttr*>(FindAttribute(name));
  value = attribute != nullptr && attribute->GetValue();
  return attribute != nullptr;
}

bool KcAttributeDLP::GetStringList(const CString& name, KcStringDLP& values) const {
  // Drops the pointers without deleting the strings, which suits a list filled by an earlier call,
  // since those strings belong to an attribute.
  values.RemoveAll();
  const auto* attribute = dynamic_cast<const KcBasicSetAttr*>(FindAttribute(name));
  if (attribute == nullptr) return false;
  if (attribute->GetValues() != nullptr)
    for (POSITION position = attribute->GetValues()->GetHeadPosition(); position != nullptr;)
      values.AddTail(attribute->GetValues()->GetNext(position));
  return true;
}

void KcAttributeDLP::RemoveAttribute(const CString& name) {
  KcAttribute* attribute = FindAttribute(name);
  if (attribute == nullptr) return;
  // Unlinked before it is deleted, so the list does not keep a pointer to a dead attribute.
  Remove(attribute);
  delete attribute;
}

void KcAttributeDLP::SetString(const CString& name, const CString& text) {
  RemoveAttribute(name);
  AddTail(new KcBasicAttr(name, KcBasicAttr::TextKind, text));
}

bool KcAttributeDLP::SetNumber(const CString& name, double value) {
  CString text;
  // This format keeps six significant digits: 0.5 is stored as "0.5" and 1234567 as "1.23457e+06".
  text.Format("%lg", value);
  RemoveAttribute(name);
  AddTail(new KcBasicAttr(name, KcBasicAttr::NumberKind, text));
  return true;
}

bool KcAttributeDLP::SetBoolean(const CString& name, bool value) {
  RemoveAttribute(name);
  AddTail(new KcBoolAttr(name, value));
  return true;
}

void KcAttributeDLP::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    const DWORD count = static_cast<DWORD>(GetCount());
    ar << kListVersion << count;
    DWORD written = 0;
    for (POSITION position = GetHeadPosition(); position != nullptr; ++written) {
      KcAttribute* attribute = GetNext(position);
      ar << attribute->GetType();
      attribute->Serialize(ar);
    }
    // The count went out before the walk, so a different number of entries would make the record
    // unreadable.
    if (written != count) AfxThrowArchiveException(CArchiveException::genericException);
    return;
  }
  const KsNestingGuard nesting;
  SerializeSceneVersion(ar, kListVersion);
  // Only now that the version has matched are the old attributes given up; a wrong version leaves
  // the list as it was.
  DeleteAll();
  DWORD count = 0;
  ar >> count;
  // The constant is 64 bits wide, so the product cannot wrap: a count of 0xFFFFFFFF asks for
  // 21474836475 bytes.
  korvane::RequireArchiveBytes(ar, count * kMinAttributeBytes);
  for (DWORD i = 0; i < count; ++i) {
    int16_t type = 0;
    ar >> type;
    CRuntimeClass* runtimeClass = nullptr;
    switch (type) {
      case KcAttribute::BasicType: runtimeClass = RUNTIME_CLASS(KcBasicAttr); break;
      case KcAttribute::BoolType: runtimeClass = RUNTIME_CLASS(KcBoolAttr); break;
      case KcAttribute::FtnType: runtimeClass = RUNTIME_CLASS(KcFtnAttr); break;
      case KcAttribute::BasicSetType: runtimeClass = RUNTIME_CLASS(KcBasicSetAttr); break;
      case KcAttribute::ExprType: runtimeClass = RUNTIME_CLASS(KcExprAttr); break;
      default: ThrowSceneFormatError();
    }
    auto* attribute = static_cast<KcAttribute*>(runtimeClass->CreateObject());
    try {
      attribute->Serialize(ar);
    } catch (...) {
      // Until AddTail the list does not know this attribute, so a failed read must free it here.
      // Those read before it stay in the list for its owner to delete.
      delete attribute;
      throw;
    }
    AddTail(attribute);
  }
}

bool FindBoolAttribute(const KcAttributeDLP* attributes, const CString& key, bool& flag) {
  // Cleared first so that a null list also leaves a defined result.
  flag = false;
  return attributes != nullptr && attributes->GetBoolean(key, flag);
}

bool FindTextAttribute(const KcAttributeDLP* attributes, const CString& key, CString& text) {
  text.Empty();
  return attributes != nullptr && attributes->GetString(key, text);
}
