/*
 * Keeps values assigned to named parameters, compiles them into set-variable statements and stores
 * them as records. Every setter ends in SetValue, the one place that deletes a replaced value. For
 * a compile, the list asks each setting in order for its statement, which carries a clone of the
 * value's function tree. For an archive, the list writes a tag before each setting and expects the
 * same tags when reading.
 */
#include "client/korbench/props/param_setting.h"

#include <memory>

#include "axl/stmts/property_stmts.h"
#include "client/korbench/formula/world_function_visitor.h"
#include "client/korbench/props/property_value.h"
#include "datapak/archive_bounds.h"

namespace {
constexpr WORD kParamSettingVersion = 0x0100;
constexpr WORD kParamSettingListVersion = 0x0100;
constexpr SHORT kSettingFollows = 0;
constexpr SHORT kNoSetting = -1;
}  // namespace

KcParamSetting::KcParamSetting(const CString& name, int type, KcPropertyValue* value)
    : m_name(name), m_type(type), m_value(value) {}

KcParamSetting::~KcParamSetting() { delete m_value; }

void KcParamSetting::SetValue(KcPropertyValue* value) {
  // Passing the value already held must not delete it, or the setting would keep a dangling
  // pointer.
  if (value != m_value) delete m_value;
  m_value = value;
}

bool KcParamSetting::SetValueFromText(const CString& text) {
  // Parsed before anything is replaced, which is what keeps the old value when the text is
  // refused.
  KcPropertyValue* value = CreatePropertyValueFromText(text, m_type);
  if (value == nullptr) return false;
  SetValue(value);
  return true;
}

bool KcParamSetting::SetNumber(double number) {
  if (m_type != PropertyNumber) return false;
  SetValue(new KcNumericPropValue(number));
  return true;
}

bool KcParamSetting::SetBoolean(bool flag) {
  if (m_type != PropertyBoolean) return false;
  SetValue(new KcBooleanPropValue(flag));
  return true;
}

bool KcParamSetting::SetPoint(const KcWPoint& point) {
  if (m_type != PropertyPoint) return false;
  SetValue(new KcPointPropValue(point));
  return true;
}

bool KcParamSetting::SetVertices(const KcWPointArray& points) {
  if (m_type != PropertyPointList) return false;
  SetValue(new KcVerticesPropValue(&points));
  return true;
}

bool KcParamSetting::GetValueAsText(CString& text) const {
  if (m_value == nullptr) return false;
  text = m_value->GetText();
  return true;
}

// The constructor and SetValue accept a value of another type, so a mismatch shows up only here: a
// numeric setting holding a boolean value answers false.
bool KcParamSetting::IsValid() const { return m_value != nullptr && m_value->GetType() == m_type; }

KcParamSetting* KcParamSetting::Clone() const {
  KcPropertyValue* value = m_value != nullptr ? m_value->Clone() : nullptr;
  // A null clone means failure only if there was a value to clone; a setting without a value
  // copies normally.
  if (m_value != nullptr && value == nullptr) return nullptr;
  return new KcParamSetting(m_name, m_type, value);
}

KcAxlStmt* KcParamSetting::CreateSetVariableStmt() const {
  // Only the invalid type is refused. A value whose type merely differs from the setting's is not
  // stopped here.
  if (m_name.IsEmpty() || m_value == nullptr || m_value->GetType() == PropertyInvalid) return nullptr;
  const KcFunction* function = m_value->GetFunction();
  if (function == nullptr) return nullptr;
  // The statement gets a clone, so replacing or deleting the setting's value later does not reach
  // the compiled tree.
  KcFunction* copy = function->CloneFunction();
  return copy != nullptr ? new KcStmtSetVariable(m_name, copy) : nullptr;
}

bool KcParamSetting::Traverse(KcWorldFunctionVisitor* visitor) {
  // A refusal by the visitor skips the value, while a missing value counts as success.
  if (!visitor->VisitParamSetting(this)) return false;
  return m_value == nullptr || m_value->TraverseFunctions(visitor);
}

void KcParamSetting::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // Reading below takes the fields in this same order, so a change here needs the matching
    // change there and a new version.
    korvane::WriteArchiveWord(ar, kParamSettingVersion);
    ar << m_name;
    korvane::WriteArchiveWord(ar, static_cast<WORD>(m_type));
    WritePropertyValue(ar, m_value);
    return;
  }
  korvane::ExpectArchiveVersion(ar, kParamSettingVersion);
  korvane::ReadArchiveString(ar, m_name);
  m_type = korvane::ReadArchiveWord(ar);
  ReadPropertyValue(ar, m_value);
}

// ------------------------------------------------------------------- list

void KcParamSettingDLP::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kParamSettingListVersion);
    korvane::studio::WriteShortCount(ar, GetCount());
    for (POSITION position = GetHeadPosition(); position != nullptr;) {
      // Storing writes the tag 0 before each setting; the tag -1 is accepted when reading but not
      // produced here.
      korvane::WriteArchiveWord(ar, static_cast<WORD>(kSettingFollows));
      GetNext(position)->Serialize(ar);
    }
    return;
  }
  korvane::ExpectArchiveVersion(ar, kParamSettingListVersion);
  korvane::studio::AppendReadEntries(ar, korvane::ReadArchiveWord(ar), *this, [](CArchive& in) -> KcParamSetting* {
    const SHORT tag = static_cast<SHORT>(korvane::ReadArchiveWord(in));
    if (tag == kNoSetting) return nullptr;
    if (tag != kSettingFollows) AfxThrowUserException();
    // Owned by the smart pointer until complete, so a setting whose record breaks off halfway is
    // freed; the settings read before it are deleted by AppendReadEntries.
    auto setting = std::make_unique<KcParamSetting>();
    setting->Serialize(in);
    return setting.release();
  });
}

KcParamSettingDLP* KcParamSettingDLP::Copy() const { return CopyOf(*this); }

bool KcParamSettingDLP::Append(const KcParamSettingDLP* other) { return other == nullptr || AppendCopies(*other); }

KcParamSetting* KcParamSettingDLP::Find(const CString& name) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcParamSetting* setting = GetNext(position);
    if (setting->GetName().CompareNoCase(name) == 0) return setting;
  }
  return nullptr;
}

int KcParamSettingDLP::CreateSetVariableStmts(KcAxlStmtDLP* statements, bool strict) const {
  int made = 0;
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcAxlStmt* statement = GetNext(position)->CreateSetVariableStmt();
    if (statement == nullptr) {
      // With three settings of which the second makes no statement, strict returns -1 after
      // appending one, and otherwise the result is 2.
      if (strict) return -1;
      continue;
    }
    statements->AddTail(statement);
    ++made;
  }
  return made;
}

bool KcParamSettingDLP::Traverse(KcWorldFunctionVisitor* visitor) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;)
    if (!GetNext(position)->Traverse(visitor)) return false;
  return true;
}
