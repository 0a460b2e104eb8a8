#include "gpk/props/int_field.h"

#include <cctype>
#include <cstdint>
#include <limits>

#include "gpk/canvas/gpk_module.h"
#include "resources/sharedres/resource.h"
#include "platform/kernel/ascii.h"

namespace {


int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

// Reads the digits of the base at `at`; false when there is none or the
// magnitude passes `limit`.
bool ReadDigits(const char*& at, int base, int64_t limit, int64_t& magnitude) {
  const char* start = at;
  magnitude = 0;
  for (; DigitValue(*at) < base; ++at) {
    magnitude = magnitude * base + DigitValue(*at);
    if (magnitude > limit) return false;
  }
  return at != start;
}

bool OnlyBlanksLeft(const char* at) {
  while (korvane::IsAsciiSpace(*at)) ++at;
  return *at == '\0';
}

}  // namespace

bool KcSFInt::Equals(const KcField* other) const {
  return other != nullptr && other->GetFieldType() == GetFieldType() &&
         static_cast<const KcSFInt*>(other)->m_value == m_value;
}

void KcSFInt::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_value;
  else
    ar >> m_value;
}

CString KcSFInt::GetTypeName() const { return LoadGpkString(IDS_TYPE_INTEGER); }

bool KcSFInt::SetValue(const CString& text, const KcDataLocale*) {
  return StringToInt(text, &m_value);
}

bool KcSFInt::GetValue(CString& text) const {
  text.Format("%d", m_value);
  return true;
}

void KcSFInt::StoreXML(KcXMLArchive& archive) const {
  KcField::StoreXML(archive);
  archive.Store("m_value", static_cast<LONG>(m_value));
}

bool KcSFInt::StringToInt(const CString& text, int* value) {
  constexpr int64_t kMaximum = std::numeric_limits<int>::max();
  const char* at = text.GetString();
  while (korvane::IsAsciiSpace(*at)) ++at;

  int base = 0;
  switch (*at) {
    case 'h': case 'H': base = 16; break;
    case 'o': case 'O': base = 8; break;
    case 'b': case 'B': base = 2; break;
  }
  int64_t magnitude = 0;
  if (base != 0) {
    ++at;
    if (!ReadDigits(at, base, kMaximum, magnitude) || !OnlyBlanksLeft(at)) return false;
    if (value != nullptr) *value = static_cast<int>(magnitude);
    return true;
  }

  // A sign and a number in the C library's base-0 form.
  const char* const start = at;
  const bool negative = *at == '-';
  if (*at == '+' || *at == '-') ++at;
  const int64_t limit = negative ? kMaximum + 1 : kMaximum;
  if (at[0] == '0' && (at[1] == 'x' || at[1] == 'X') && DigitValue(at[2]) < 16) {
    at += 2;
    if (!ReadDigits(at, 16, limit, magnitude)) return false;
  } else if (at[0] == '0') {
    if (!ReadDigits(at, 8, limit, magnitude)) return false;
  } else if (!ReadDigits(at, 10, limit, magnitude)) {
    // No number: the blank text reads as 0, anything else is refused.
    if (!OnlyBlanksLeft(start)) return false;
    if (value != nullptr) *value = 0;
    return true;
  }
  if (!OnlyBlanksLeft(at)) return false;
  if (value != nullptr) *value = static_cast<int>(negative ? -magnitude : magnitude);
  return true;
}
