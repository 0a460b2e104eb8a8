#include "datapak/data_locale.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "datapak/crt_number.h"
#include "datapak/ref_lock.h"
#include "datapak/result_record.h"
#include "platform/kernel/ascii.h"
#include "platform/kernel/crt_format.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/nls.h"
#include "platform/kernel/profile.h"

namespace {

constexpr LONG kNotRead = static_cast<LONG>(E_FAIL);

// The one-byte symbol of a setting: its first character. A record holds one
// byte per symbol, so a character outside ASCII cannot be kept: the no-break
// spaces that some locales group digits with become a plain space, anything
// else the default.
char SymbolOf(const CString& setting, char fallback) {
  if (setting.IsEmpty()) return fallback;
  const auto first = static_cast<unsigned char>(setting.GetAt(0));
  if (first < 0x80) return static_cast<char>(first);
  const std::string text(setting.GetString());
  for (const char* space : {"\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x89"})
    if (text.rfind(space, 0) == 0) return ' ';
  return fallback;
}

// The leading delimiters that a number may follow.
bool IsLeadingDelimiter(char c) { return c == ' ' || c == ',' || c == ')' || c == '\t' || c == '\n'; }

}  // namespace

KcDataLocale::KcDataLocale() {
  InitLocale();
  SetToLocal();
}

void KcDataLocale::InitLocale() {
  struct Setting {
    const char* valueName;
    const char* fallback;
    LCTYPE item;
    char* symbol;
  };
  const Setting settings[] = {
      {"sDecimal", ".", LOCALE_SDECIMAL, &m_localDecimalSymbol},
      {"sList", ",", LOCALE_SLIST, &m_localListSeparator},
      {"sThousand", ",", LOCALE_STHOUSAND, &m_localDigitGrouping},
  };
  const HKEY key = GetInternationalRegistryKey();
  for (const Setting& setting : settings) {
    LONG result = kNotRead;
    CString text;
    if (key != nullptr)
      text = GetInternationalProfileString(key, setting.valueName, setting.fallback, &result);
    if (result != ERROR_SUCCESS) {
      char buffer[32] = {};
      if (GetLocaleInfoA(LOCALE_USER_DEFAULT, setting.item, buffer, sizeof buffer) > 1)
        text = buffer;
      else
        text.Empty();
    }
    *setting.symbol = SymbolOf(text, setting.fallback[0]);
  }
  if (key != nullptr) RegCloseKey(key);
  if (m_localDecimalSymbol == m_localListSeparator)
    m_localListSeparator = m_localDecimalSymbol == ',' ? ';' : ',';
}

void KcDataLocale::SetToEnglish() {
  m_decimalSymbol = '.';
  m_listSeparator = ',';
  m_digitGrouping = ',';
}

void KcDataLocale::SetToLocal() {
  m_decimalSymbol = m_localDecimalSymbol;
  m_listSeparator = m_localListSeparator;
  m_digitGrouping = m_localDigitGrouping;
}

bool KcDataLocale::ParseDouble(const char* text, const char** end, double* value) const {
  if (value != nullptr) *value = 0.0;
  if (end != nullptr) *end = text;
  if (text == nullptr) return false;

  // With different decimal symbols each data symbol reads as the local one.
  const bool mapped = m_decimalSymbol != m_localDecimalSymbol;
  const auto at = [&](size_t index) {
    const char c = text[index];
    if (!mapped) return c;
    return c == m_decimalSymbol   ? m_localDecimalSymbol
           : c == m_listSeparator ? m_localListSeparator
           : c == m_digitGrouping ? m_localDigitGrouping
                                  : c;
  };

  // A number may follow a list separator, as the second coordinate of
  // "(1.5, 2.5)" does. Delimiters are the data's own characters: the data's
  // decimal symbol starts a number (".5") even where the local one is a comma.
  const char decimal = m_localDecimalSymbol;
  size_t start = 0;
  while (text[start] != '\0' &&
         (IsLeadingDelimiter(text[start]) ||
          (text[start] == m_listSeparator && m_listSeparator != m_decimalSymbol)))
    ++start;
  // Only the characters a number can take are looked at (blanks, a sign,
  // digits and decimal symbols, an exponent), so a number costs its own
  // length, never the rest of a long text such as a map's point list. A
  // comma that is the local decimal symbol belongs to the number, so "1.5"
  // in English data still reads as 1.5 on a machine that writes "1,5".
  size_t stop = start;
  while (korvane::IsAsciiSpace(at(stop))) ++stop;
  if (at(stop) == '+' || at(stop) == '-') ++stop;
  while (korvane::IsAsciiDigit(at(stop)) || at(stop) == decimal) ++stop;
  if (at(stop) != '\0' && std::strchr("eEdD", at(stop)) != nullptr) {
    ++stop;
    if (at(stop) == '+' || at(stop) == '-') ++stop;
    while (korvane::IsAsciiDigit(at(stop))) ++stop;
  }
  std::string number;
  if (mapped)
    for (size_t index = start; index < stop; ++index) number += at(index);
  const std::string_view digits =
      mapped ? std::string_view(number) : std::string_view(text + start, stop - start);
  double read = 0.0;
  const size_t count = korvane::ReadCrtNumber(digits, decimal, &read);
  if (count == 0) return false;
  if (value != nullptr) *value = read;
  if (end != nullptr) *end = text + start + count;
  return true;
}

CString KcDataLocale::FormatDouble(double value) const {
  CString text(korvane::CrtFormat("%lg", value));
  if (m_decimalSymbol != '.') text.Replace('.', m_decimalSymbol);
  return text;
}

void KcDataLocale::Serialize(CArchive& ar) { korvane::SerializeRecord(ar, *this); }

void KcDataLocale::StoreRecord(korvane::RecordWriter& out) const {
  const BYTE record[4] = {1, static_cast<BYTE>(m_decimalSymbol), static_cast<BYTE>(m_listSeparator),
                          static_cast<BYTE>(m_digitGrouping)};
  out.Write(record, sizeof record);
}

void KcDataLocale::LoadRecord(korvane::RecordReader& in) {
  if (in.ReadByte() == 0) {
    SetToLocal();
    return;
  }
  const BYTE* symbols = in.Take(3);
  m_decimalSymbol = static_cast<char>(symbols[0]);
  m_listSeparator = static_cast<char>(symbols[1]);
  m_digitGrouping = static_cast<char>(symbols[2]);
}

KcDataLocale* KcDataLocale::GetEnglishDataLocale() {
  static TRefLock<KcDataLocale> holder;
  static KcDataLocale* const english = [] {
    KcDataLocale* created = new KcDataLocale();
    created->SetToEnglish();
    holder = created;
    created->Release();
    return created;
  }();
  return english;
}

KcDataLocale* KcDataLocale::GetLocalDataLocale() {
  static TRefLock<KcDataLocale> holder;
  static KcDataLocale* const local = [] {
    KcDataLocale* created = new KcDataLocale();
    holder = created;
    created->Release();
    return created;
  }();
  return local;
}

HKEY KcDataLocale::GetInternationalRegistryKey() {
  HKEY controlPanel = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel", 0, KEY_READ, &controlPanel) != ERROR_SUCCESS)
    return nullptr;
  HKEY international = nullptr;
  if (RegOpenKeyExA(controlPanel, "International", 0, KEY_READ, &international) != ERROR_SUCCESS)
    international = nullptr;
  RegCloseKey(controlPanel);
  return international;
}

CString KcDataLocale::GetInternationalProfileString(HKEY key, const char* valueName,
                                                    const char* defaultText, LONG* result) {
  const CString fallback(defaultText);
  if (key == nullptr) {
    char buffer[4096] = {};
    GetProfileStringA("intl", valueName, defaultText != nullptr ? defaultText : "", buffer,
                      sizeof buffer);
    return buffer;
  }
  DWORD type = 0;
  DWORD size = 0;
  const LONG first = RegQueryValueExA(key, valueName, nullptr, &type, nullptr, &size);
  if (result != nullptr) *result = first;
  if (first != ERROR_SUCCESS) return fallback;
  CString text;
  char* buffer = text.GetBufferSetLength(static_cast<int>(size));
  if (RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
      ERROR_SUCCESS) {
    text.ReleaseBuffer(0);
    return fallback;
  }
  text.ReleaseBuffer(-1);
  return text;
}

CString KcDataLocale::GetInternationalProfileString(const char* valueName, const char* defaultText,
                                                    LONG* result) {
  if (result != nullptr) *result = kNotRead;
  const HKEY key = GetInternationalRegistryKey();
  CString text = GetInternationalProfileString(key, valueName, defaultText, result);
  if (key != nullptr) RegCloseKey(key);
  return text;
}
