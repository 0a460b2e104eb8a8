#include "datapak/local_text_rewriter.h"

#include "datapak/row.h"
#include "datapak/row_info.h"
#include "helpers/locale_settings.h"
#include "helpers/locale_text.h"
#include "platform/kernel/ascii.h"

namespace {

constexpr int kYear = 1;
constexpr int kDay = 3;
constexpr size_t kDateLength = 10;  // "2005-05-03"


// The date of a text that begins with a database date whose day ends the text
// or is followed by a separator ("2005-05-03", "2005-05-03 14:07:09"), as
// year * 10000 + month * 100 + day: the conversion reads nothing else of such
// a text. False for any other text.
bool DatabaseDateKey(std::string_view text, uint32_t& key) {
  if (text.size() < kDateLength) return false;
  if (text.size() > kDateLength && std::string_view(" -:.").find(text[kDateLength]) == std::string_view::npos)
    return false;
  key = 0;
  for (size_t at = 0; at < kDateLength; ++at) {
    const bool dash = at == 4 || at == 7;
    if (dash) {
      if (text[at] != '-') return false;
      continue;
    }
    if (!korvane::IsAsciiDigit(text[at])) return false;
    key = key * 10 + static_cast<uint32_t>(text[at] - '0');
  }
  return true;
}

}  // namespace

KcLocalTextRewriter::KcLocalTextRewriter(const KcRowInfo& layout) {
  for (int index = 0; index < layout.GetColumnCount(); ++index) {
    const KcColumnInfo* column = layout.GetColumnInfo(index);
    if (column == nullptr) continue;
    switch (column->GetType()) {
      case 2:
      case 3:
        m_columns.push_back({index, Kind::Number});
        break;
      case 9:
      case 10:
      case 11:
        m_columns.push_back({index, Kind::Date});
        break;
      default:
        break;
    }
  }
  for (const Column& column : m_columns) {
    if (column.kind != Kind::Number) continue;
    m_numbers = std::make_unique<korvane::LocalNumberFormat>(korvane::LocalNumberFormat::SettingsOf(
        GetLocaleNumberFormat(), GetLocaleCurrencyFormat().lpCurrencySymbol, GetLocaleLCID()));
    break;
  }
}

void KcLocalTextRewriter::Rewrite(KcRow& row) {
  for (const Column& column : m_columns) {
    KcColumnValue* value = row.GetColumnValue(column.index);
    const korvane::ValueText* whole = value != nullptr ? value->GetStringValue() : nullptr;
    if (whole == nullptr) continue;
    std::string_view text(whole->GetString(), static_cast<size_t>(whole->GetLength()));
    text = text.substr(0, text.find('\0'));
    const char* local = column.kind == Kind::Number ? LocalNumber(text) : LocalDateOf(text);
    if (local != nullptr) value->SetStringValue(local);
  }
}

const char* KcLocalTextRewriter::LocalNumber(std::string_view text) {
  if (m_numbers != nullptr && m_numbers->Format(text, m_number))
    return m_number == text ? nullptr : m_number.c_str();
  return Changed(text, Converted(Kind::Number, text));
}

const char* KcLocalTextRewriter::LocalDateOf(std::string_view text) {
  uint32_t key = 0;
  if (!DatabaseDateKey(text, key)) return Changed(text, Converted(Kind::Date, text));
  auto found = m_dates.find(key);
  if (found == m_dates.end()) {
    if (m_dates.size() >= kRememberedDates) return Changed(text, Converted(Kind::Date, text));
    // The conversion gives the same text for the date alone and for the date
    // followed by more when it writes the regional date, and gives back each
    // text itself when it cannot.
    const CString date(text.substr(0, kDateLength));
    LocalDate local;
    local.text = LocalizeDateTimeText(date, kYear, kDay, FALSE);
    local.keepsText = LocalizeDateTimeText(date + ' ', kYear, kDay, FALSE) != local.text;
    found = m_dates.emplace(key, local).first;
  }
  return found->second.keepsText ? nullptr : Changed(text, found->second.text);
}

const char* KcLocalTextRewriter::Changed(std::string_view text, const CString& local) const {
  const std::string_view view(local.GetString(), static_cast<size_t>(local.GetLength()));
  return view == text ? nullptr : local.GetString();
}

const CString& KcLocalTextRewriter::Converted(Kind kind, std::string_view text) {
  auto& remembered = m_converted[kind == Kind::Number ? 0 : 1];
  const std::string key(text);
  const auto found = remembered.find(key);
  if (found != remembered.end()) return found->second;
  const CString whole(text);
  CString local =
      kind == Kind::Number ? LocalizeNumberText(whole) : LocalizeDateTimeText(whole, kYear, kDay, FALSE);
  if (remembered.size() >= kRememberedTexts) {
    m_unremembered = local;
    return m_unremembered;
  }
  return remembered.emplace(key, local).first->second;
}
