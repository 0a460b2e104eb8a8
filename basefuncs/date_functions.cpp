// Date and time functions (category 5) over OLE automation dates: days since
// 30 December 1899, the fraction being the time of day. Dates split into
// parts as the class library's date-time class splits them (years 100 to
// 9999, rounded to the nearest second); outside that range every part is -1.
#include <cmath>

#include "basefuncs/function_values.h"
#include "platform/afx/afx.h"

namespace basefuncs {
namespace {

constexpr double kSecondsPerDay = 86400.0;

// The date of the parts with whole seconds, plus the fraction of the seconds.
int32_t FromParts(int year, int month, int day, int hour, int minute, double second, KcFunctionResult& result) {
  if (!std::isfinite(second) || second < 0.0 || second >= 60.0) return KOR_ERROR_DOMAIN;
  const double whole = std::floor(second);
  COleDateTime date;
  if (date.SetDateTime(year, month, day, hour, minute, static_cast<int>(whole)) != 0) return KOR_ERROR_DOMAIN;
  result.number = static_cast<DATE>(date) + (second - whole) / kSecondsPerDay;
  return KOR_ERROR_NONE;
}

int32_t Date(const KcArguments& args, KcFunctionResult& result) {
  return FromParts(args.Integer(0), args.Integer(1), args.Integer(2), 0, 0, 0.0, result);
}

int32_t DateTime(const KcArguments& args, KcFunctionResult& result) {
  return FromParts(args.Integer(0), args.Integer(1), args.Integer(2), args.Integer(3), args.Integer(4),
                   args.Number(5), result);
}

int32_t Time(const KcArguments& args, KcFunctionResult& result) {
  return FromParts(1899, 12, 30, args.Integer(0), args.Integer(1), args.Number(2), result);
}

int32_t Today(const KcArguments&, KcFunctionResult& result) {
  result.number = std::floor(static_cast<DATE>(COleDateTime::GetCurrentTime()));
  return KOR_ERROR_NONE;
}

int32_t Now(const KcArguments&, KcFunctionResult& result) {
  result.number = static_cast<DATE>(COleDateTime::GetCurrentTime());
  return KOR_ERROR_NONE;
}

template <int (COleDateTime::*Part)() const>
int32_t DatePart(const KcArguments& args, KcFunctionResult& result) {
  result.integer = (COleDateTime(args.Number(0)).*Part)();
  return KOR_ERROR_NONE;
}

// The rounded second plus what rounding took away.
int32_t Second(const KcArguments& args, KcFunctionResult& result) {
  const COleDateTime date(args.Number(0));
  const int year = date.GetYear();
  if (year < 0) {
    result.number = -1;
    return KOR_ERROR_NONE;
  }
  COleDateTime rebuilt;
  rebuilt.SetDateTime(year, date.GetMonth(), date.GetDay(), date.GetHour(), date.GetMinute(), date.GetSecond());
  result.number = date.GetSecond() + (args.Number(0) - static_cast<DATE>(rebuilt)) * kSecondsPerDay;
  return KOR_ERROR_NONE;
}

constexpr KcImplementation kDateTimeFunctions[] = {
    {6000, Date},
    {6001, DateTime},
    {6002, Time},
    {6003, Today},
    {6004, Now},
    {6005, DatePart<&COleDateTime::GetYear>},
    {6006, DatePart<&COleDateTime::GetMonth>},
    {6007, DatePart<&COleDateTime::GetDay>},
    {6008, DatePart<&COleDateTime::GetHour>},
    {6009, DatePart<&COleDateTime::GetMinute>},
    {6010, Second},
    {6011, DatePart<&COleDateTime::GetDayOfWeek>},
    {6012, DatePart<&COleDateTime::GetDayOfYear>},
};

}  // namespace

std::span<const KcImplementation> DateTimeImplementations() { return kDateTimeFunctions; }

}  // namespace basefuncs
