// Data formatting (category 6): conversions between database text and the
// user's regional forms through the common helper library. Each call first
// makes the user's default locale the helper library's locale, which reloads
// its settings only when the locale changed. They never fail: a text that
// cannot be read comes back in the form the conversion gives for it.
#include "basefuncs/function_values.h"
#include "helpers/locale_settings.h"
#include "helpers/locale_text.h"

namespace basefuncs {
namespace {

template <CString (*Convert)(const CString&)>
int32_t Converted(const KcArguments& args, KcFunctionResult& result) {
  SetLocaleLCID(GetUserDefaultLCID());
  result.text = Convert(CString(args.Text(0))).ToUtf16();
  return KOR_ERROR_NONE;
}

// A database timestamp, year to second, in the regional date and time forms.
CString LocalizeTimestamp(const CString& text) { return LocalizeDateTimeText(text, 1, 6, FALSE); }

int32_t CalveraInterval(const KcArguments& args, KcFunctionResult& result) {
  SetLocaleLCID(GetUserDefaultLCID());
  result.text =
      DelocalizeCalveraDateTimeText(CString(args.Text(0)), args.Integer(1), args.Integer(2), args.Boolean(3)).ToUtf16();
  return KOR_ERROR_NONE;
}

constexpr KcImplementation kFormattingFunctions[] = {
    {7000, Converted<LocalizeNumberText>},
    {7001, Converted<DelocalizeNumberText>},
    {7002, Converted<LocalizeTimestamp>},
    {7003, Converted<DelocalizeDateTimeText>},
    {7004, Converted<LocalizeMoneyText>},
    {7005, Converted<DelocalizeMoneyText>},
    {7006, Converted<DelocalizeOracleDateTimeText>},
    {7007, Converted<DelocalizeCalveraDateText>},
    {7008, CalveraInterval},
};

}  // namespace

std::span<const KcImplementation> FormattingImplementations() { return kFormattingFunctions; }

}  // namespace basefuncs
