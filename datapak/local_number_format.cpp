#include "datapak/local_number_format.h"
#include "platform/kernel/ascii.h"

#include <algorithm>

namespace korvane {

namespace {

// The longest number text written here, and the room LocalizeNumberText
// gives its result (with the terminating zero).
constexpr size_t kLongestNumber = 64;
constexpr size_t kResultRoom = 128;
constexpr size_t kMostDecimals = 9;
constexpr UINT kMostNegativeOrder = 4;
constexpr UINT kGroupingLimit = 10000;

constexpr std::string_view kNegativePatterns[] = {"(N)", "-N", "- N", "N-", "N -"};


// Appends the digits in groups from the decimal separator leftwards: the
// digits of the grouping give the group sizes in turn, the last repeating,
// and a 0 leaves the rest in one group (30: 123456,789).
void AppendGrouped(std::string& out, std::string_view digits, UINT grouping, const std::string& separator) {
  const std::string sizes = std::to_string(grouping);
  size_t starts[kLongestNumber + 1];
  size_t groups = 0;
  for (size_t end = digits.size(), which = 0; end > 0; ++which) {
    const auto size = static_cast<size_t>(sizes[std::min(which, sizes.size() - 1)] - '0');
    end = size == 0 || end <= size ? 0 : end - size;
    starts[groups++] = end;
  }
  for (size_t group = groups; group-- > 0;) {
    const size_t end = group == 0 ? digits.size() : starts[group - 1];
    out.append(digits.substr(starts[group], end - starts[group]));
    if (group > 0) out += separator;
  }
}

}  // namespace

LocalNumberFormat::Settings LocalNumberFormat::SettingsOf(const NUMBERFMT& format, const char* currencySymbol,
                                                          LCID locale) {
  Settings settings;
  char negativeSign[100] = {};
  if (format.lpDecimalSep == nullptr || format.lpThousandSep == nullptr || format.LeadingZero > 1 ||
      format.Grouping >= kGroupingLimit || format.NegativeOrder > kMostNegativeOrder ||
      GetLocaleInfoA(locale, LOCALE_SNEGATIVESIGN, negativeSign, sizeof negativeSign) == 0)
    return settings;
  settings.decimalSeparator = format.lpDecimalSep;
  settings.thousandSeparator = format.lpThousandSep;
  settings.negativeSign = negativeSign;
  settings.currencySymbol = currencySymbol != nullptr ? currencySymbol : "";
  settings.grouping = format.Grouping;
  settings.leadingZero = format.LeadingZero;
  settings.negativeOrder = format.NegativeOrder;
  settings.usable = true;
  return settings;
}

bool LocalNumberFormat::Format(std::string_view text, std::string& local) const {
  if (!m_settings.usable || text.size() > kLongestNumber) return false;
  // An optional minus sign, digits, an optional point and digits, at least
  // one digit in all.
  size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++at;
  const size_t integerStart = at;
  while (at < text.size() && IsAsciiDigit(text[at])) ++at;
  const std::string_view integer = text.substr(integerStart, at - integerStart);
  std::string_view decimals;
  if (at < text.size() && text[at] == '.') {
    const size_t decimalsStart = ++at;
    while (at < text.size() && IsAsciiDigit(text[at])) ++at;
    decimals = text.substr(decimalsStart, at - decimalsStart);
  }
  if (at != text.size() || (integer.empty() && decimals.empty()) || decimals.size() > kMostDecimals)
    return false;
  // A text holding the currency symbol is money.
  if (!m_settings.currencySymbol.empty() && text.find(m_settings.currencySymbol) != std::string_view::npos)
    return false;

  // The number keeps exactly its own decimals, so nothing is rounded.
  const size_t firstNonZero = integer.find_first_not_of('0');
  std::string_view digits =
      firstNonZero == std::string_view::npos ? std::string_view() : integer.substr(firstNonZero);
  const bool isZero = digits.empty() && decimals.find_first_not_of('0') == std::string_view::npos;
  if (digits.empty() && (m_settings.leadingZero != 0 || decimals.empty())) digits = "0";

  // The pattern puts the number ('N') and the negative sign ('-') in place.
  const std::string_view pattern = negative && !isZero ? kNegativePatterns[m_settings.negativeOrder] : "N";
  local.clear();
  for (const char c : pattern) {
    if (c == 'N') {
      AppendGrouped(local, digits, m_settings.grouping, m_settings.thousandSeparator);
      if (!decimals.empty()) {
        local += m_settings.decimalSeparator;
        local.append(decimals);
      }
    } else if (c == '-') {
      local += m_settings.negativeSign;
    } else {
      local += c;
    }
  }
  // A result without room there is refused, which keeps the text as it is.
  return local.size() + 1 <= kResultRoom;
}

}  // namespace korvane
