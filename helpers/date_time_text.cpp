// Dates and times between database text and the regional forms.
#include <cstdlib>
#include <vector>

#include "helpers/dbms_client_environment.h"
#include "helpers/locale_settings.h"
#include "helpers/locale_text.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/crt_format.h"
#include "platform/kernel/locale_data.h"

namespace {

enum DateTimeField { YEAR = 1, MONTH = 2, DAY = 3, HOUR = 4, MINUTE = 5, SECOND = 6, FRACTION = 7 };

constexpr int kMaxDateText = 200;
constexpr LPCTSTR kUnreadableDate = "**/**/**";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsDigits(const CString& strText) {
  for (int i = 0; i < strText.GetLength(); ++i) {
    if (!IsDigit(strText[i])) return false;
  }
  return !strText.IsEmpty();
}

// "2005-05-03...": four digits, "-", two digits, "-", two digits.
bool StartsWithDatabaseDate(const CString& strText) {
  if (strText.GetLength() < 10) return false;
  for (int i = 0; i < 10; ++i) {
    const bool dash = i == 4 || i == 7;
    if (dash ? strText[i] != '-' : !IsDigit(strText[i])) return false;
  }
  return true;
}

// The separator written after a field in database form.
LPCTSTR DatabaseSeparatorAfter(int field) {
  switch (field) {
    case YEAR:
    case MONTH: return "-";
    case DAY: return " ";
    case HOUR:
    case MINUTE: return ":";
    case SECOND: return ".";
    default: return " ";
  }
}

// A strftime picture with the regional AM and PM designators in place of
// %p: the C locale's "AM" and "PM" are not the user's.
CString FormatRegional(const COleDateTime& dtValue, const CString& strPicture) {
  CString picture(strPicture);
  if (picture.Find("%p") >= 0) {
    CString timePicture, timeSeparator, am, pm;
    GetTimeInfo(timePicture, timeSeparator, am, pm);
    CString designator = dtValue.GetHour() < 12 ? am : pm;
    designator.Replace("%", "%%");
    picture.Replace("%p", designator);
  }
  return dtValue.Format(picture);
}

// The common front of the delocalising conversions: reads the text (again
// without a day name when it does not read); a time alone falls on today.
bool ReadUserDate(const CString& strText, COleDateTime& dtValue) {
  if (!ParseLocalDateTime(dtValue, strText)) {
    CString lower(strText);
    lower.MakeLower();
    StripDayName(lower);
    if (!ParseLocalDateTime(dtValue, lower)) return false;
  }
  if (dtValue.GetYear() == 1899 && dtValue.GetMonth() == 12 && dtValue.GetDay() == 30) {
    SYSTEMTIME today;
    GetLocalTime(&today);
    const int hour = dtValue.GetHour(), minute = dtValue.GetMinute(), second = dtValue.GetSecond();
    dtValue.SetDateTime(today.wYear, today.wMonth, today.wDay, hour, minute, second);
  }
  return true;
}

bool ContainsYearOfFourDigits(const CString& strText, const COleDateTime& dtValue) {
  return strText.Find(CString(korvane::CrtFormat("%04d", dtValue.GetYear()))) >= 0;
}

std::vector<CString> Split(const CString& strText, char separator) {
  std::vector<CString> pieces;
  int start = 0;
  for (int at; (at = strText.Find(separator, start)) >= 0; start = at + 1) pieces.push_back(strText.Mid(start, at - start));
  pieces.push_back(strText.Mid(start));
  return pieces;
}

CString Join(const std::vector<CString>& pieces, LPCTSTR lpszSeparator) {
  CString text;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) text += lpszSeparator;
    text += pieces[i];
  }
  return text;
}

// The Calvera text rebuilt as it stands: the date pieces between "-", the
// time pieces between ":", the year expanded when the rule asks for it.
CString RebuildCalveraText(const CString& strText, int nFirst, int nLast, BOOL bPlain) {
  CString rest(strText);
  rest.Trim();
  CString datePart, timePart;
  if (nFirst <= DAY) {
    const int space = nLast > DAY ? rest.Find(' ') : -1;
    datePart = space >= 0 ? rest.Left(space) : rest;
    timePart = space >= 0 ? rest.Mid(space + 1) : CString();
  } else {
    timePart = rest;
  }
  timePart.Trim();
  CString text;
  if (!datePart.IsEmpty()) {
    std::vector<CString> pieces = Split(datePart, '-');
    if (nFirst == YEAR && !bPlain && (IsEraCalendar() || pieces[0].GetLength() > 2)) ExpandTwoDigitYear(pieces[0]);
    text = Join(pieces, "-");
  }
  if (!timePart.IsEmpty()) {
    if (!text.IsEmpty()) text += ' ';
    text += Join(Split(timePart, ':'), ":");
  }
  return text;
}

}  // namespace

bool ParseLocalDateTime(COleDateTime& dtValue, const CString& strText) {
  // The parser reads many items of the locale: the user's settings are
  // looked at once for them all.
  const korvane::LocaleSettingsScope scope;
  const CString shortDate = GetShortDatePicture();
  if (!dtValue.ParseDateTime(strText, 0, GetLocaleLCID())) return false;
  SHORT year = static_cast<SHORT>(dtValue.GetYear());
  if (shortDate.Find("gg") < 0) ConvertEraYear(year, 0);
  return dtValue.SetDateTime(year, dtValue.GetMonth(), dtValue.GetDay(), dtValue.GetHour(), dtValue.GetMinute(),
                             dtValue.GetSecond()) == 0;
}

bool FormatLocalDateTime(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond, BOOL bHasDate,
                         BOOL bHasTime, CString& strResult) {
  if (!bHasDate && !bHasTime) return false;
  const korvane::LocaleSettingsScope scope;
  InitLocaleSettings(false);
  const LCID lcid = GetLocaleLCID();
  char buffer[kMaxDateText];
  CString text;
  if (bHasDate) {
    // The date formatter starts at 1601: an earlier year is formatted as
    // 1650, whose digits are then replaced by the real year.
    const bool standIn = nYear >= 0 && nYear < 1601;
    SYSTEMTIME date{};
    date.wYear = static_cast<WORD>(nYear < 0 ? 1899 : standIn ? 1650 : nYear);
    date.wMonth = static_cast<WORD>(nMonth < 0 ? 12 : nMonth);
    date.wDay = static_cast<WORD>(nDay < 0 ? 30 : nDay);
    if (GetDateFormatA(lcid, 0, &date, nullptr, buffer, kMaxDateText) == 0) return false;
    text = buffer;
    if (standIn) {
      const CString year = CString(korvane::CrtFormat(nYear < 10 ? "%02d" : "%d", nYear));
      if (text.Find("1650") >= 0) {
        text.Replace("1650", year);
      } else {
        text.Replace("50", CString(korvane::CrtFormat("%02d", nYear % 100)));
      }
    }
  }
  if (bHasTime) {
    SYSTEMTIME time{};
    time.wHour = static_cast<WORD>(nHour < 0 ? 0 : nHour);
    time.wMinute = static_cast<WORD>(nMinute < 0 ? 0 : nMinute);
    time.wSecond = static_cast<WORD>(nSecond < 0 ? 0 : nSecond);
    if (GetTimeFormatA(lcid, 0, &time, nullptr, buffer, kMaxDateText) == 0) return false;
    if (bHasDate) text += ' ';
    text += CString(buffer);
  }
  strResult = text;
  return true;
}

CString LocalizeDateTimeText(const CString& strText, int nFirstField, int nLastField, BOOL bKeepForm) {
  if (!StartsWithDatabaseDate(strText)) return strText;
  int first = nFirstField, last = nLastField;
  if (first == 0 || last == 0) {
    first = YEAR;
    last = SECOND;
  }
  CString separators = "- :.";
  CString text(strText);
  if (!bKeepForm) {
    int dashes = 0;
    for (int i = 0; i < text.GetLength(); ++i) dashes += text[i] == '-' ? 1 : 0;
    bool cut = true;
    if (first == MONTH && dashes >= 2) {
      text = text.Mid(5);
    } else if (first == DAY && dashes >= 1) {
      text = text.Mid(8);
    } else if (first == HOUR && last != SECOND && dashes > 0) {
      text = text.Mid(10);
    } else if (first == MINUTE && dashes > 0) {
      text = text.Mid(14);
    } else if (first == SECOND && dashes > 0) {
      text = text.Mid(17);
    } else if (first >= FRACTION && dashes > 0) {
      text = text.Mid(20);
    } else {
      cut = false;
    }
    if ((first == HOUR && cut) || first >= MINUTE) separators = ":.";
  }

  // The fields from the first to the last wanted.
  int values[FRACTION] = {-1, -1, -1, -1, -1, -1, -1};  // by field, 1 to 6
  CString fraction;
  int fractionValue = -1;
  CString databaseForm;
  // The fields of the qualifier in turn; the fraction, when wanted, follows
  // the second.
  for (int field = first; field <= last && !text.IsEmpty();
       field = field == SECOND && last >= FRACTION ? last : field + 1) {
    const CString run = text.SpanExcluding(separators);
    CString piece = run;
    const bool lastWanted = field == last;
    text = text.Mid(run.GetLength() + (lastWanted ? 0 : 1));
    if (field >= FRACTION) {
      if (piece.IsEmpty()) piece = text;
      piece = piece.Left(field - SECOND);
      fraction = piece;
      fractionValue = std::atoi(piece);
    } else {
      values[field] = std::atoi(piece);
      if (field == YEAR) {
        SHORT year = static_cast<SHORT>(values[YEAR]);
        ConvertEraYear(year, 1);
        values[YEAR] = year;
        piece.Format("%d", static_cast<int>(year));
      }
    }
    databaseForm += piece;
    databaseForm += DatabaseSeparatorAfter(field);
    if (field >= FRACTION) break;
  }
  if (!databaseForm.IsEmpty()) databaseForm = databaseForm.Left(databaseForm.GetLength() - 1);

  if (bKeepForm || (first != YEAR && first != HOUR) || (last < SECOND && last != DAY)) return databaseForm;

  const bool hasDate = values[YEAR] >= 0 && values[MONTH] >= 0 && values[DAY] >= 0;
  const bool hasTime = (values[HOUR] >= 0 && !(values[HOUR] == 0 && values[MINUTE] <= 0 && values[SECOND] <= 0)) ||
                       (values[HOUR] < 0 && values[MINUTE] >= 0);
  if (!hasDate && !hasTime) return databaseForm;
  CString result;
  if (!FormatLocalDateTime(values[YEAR], values[MONTH], values[DAY], values[HOUR], values[MINUTE], values[SECOND],
                           hasDate, hasTime, result)) {
    return strText;
  }
  if (fractionValue >= 1) result += "." + fraction;
  return result;
}

CString DelocalizeDateTimeText(const CString& strText) {
  COleDateTime value;
  if (!ReadUserDate(strText, value)) return kUnreadableDate;
  return value.Format("%Y/%m/%d %#H:%M:%S");
}

CString DelocalizeOracleDateTimeText(const CString& strText) {
  COleDateTime value;
  if (!ReadUserDate(strText, value)) return kUnreadableDate;
  CString text = FormatRegional(value, BuildLocalePicture(6));
  CString timePicture, timeSeparator, am, pm;
  GetTimeInfo(timePicture, timeSeparator, am, pm);
  if (am.IsEmpty()) text += value.GetHour() < 12 ? "AM" : "PM";
  return text;
}

CString DelocalizeCalveraDateText(const CString& strText) {
  COleDateTime value;
  if (!ReadUserDate(strText, value)) {
    CString digits(strText);
    const CString separator = GetDateSeparator();
    if (!separator.IsEmpty()) digits.Replace(separator, "");
    return IsDigits(digits) ? strText : CString(kUnreadableDate);
  }
  const bool fourDigits = IsEraCalendar() || ContainsYearOfFourDigits(strText, value);
  return value.Format(KcClientDateForm(GetDbDate()).Picture(fourDigits ? "%Y" : "%y"));
}

CString DelocalizeCalveraDateTimeText(const CString& strText, int nFirstField, int nLastField, BOOL bPlain) {
  int first = nFirstField, last = nLastField;
  if (first == 0 || last == 0) {
    first = YEAR;
    last = DAY;
  }
  CString text(strText);
  CString fraction;
  if (last >= FRACTION) {
    const int digits = last - SECOND;
    // The fraction's point is the last "." with digits alone after it (the
    // date separator may be a "." too).
    const int point = text.ReverseFind('.');
    if (point >= 0 && IsDigits(text.Mid(point + 1))) {
      fraction = "." + text.Mid(point + 1, digits);
      text = text.Left(point);
    } else {
      fraction = first < FRACTION ? "." + CString('0', digits) : "." + text;
    }
    last = SECOND;
  }
  if (bPlain || (first != YEAR && first != HOUR) || (last < SECOND && last != DAY)) {
    return (first < FRACTION ? RebuildCalveraText(text, first, last, bPlain) : CString()) + fraction;
  }
  COleDateTime value;
  if (!ReadUserDate(text, value)) return kUnreadableDate;
  if (first == HOUR) return value.Format("%H:%M:%S") + fraction;
  const CString yearCode = IsEraCalendar() || ContainsYearOfFourDigits(text, value) ? "%Y" : "%y";
  if (last == SECOND) return value.Format(yearCode + "-%m-%d %H:%M:%S") + fraction;
  return value.Format(yearCode + "-%m-%d");
}

CString FormatCurrentDateTime(int nKind) {
  if (nKind < 1 || nKind > 3) return "--";
  SYSTEMTIME now;
  GetLocalTime(&now);
  CString text;
  if (!FormatLocalDateTime(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond,
                           (nKind & 1) != 0, (nKind & 2) != 0, text)) {
    return "--";
  }
  return text;
}

CString TrimDateFragment(const CString& strText) {
  CString text(strText);
  text.Trim();
  const int last = text.GetLength() - 1;
  for (char bracket : {'(', ')'}) {
    if (text.Find(bracket) == 0 || (last >= 0 && text[last] == bracket)) {
      text.Delete(text.Find(bracket) == 0 ? 0 : last);
      return text;
    }
  }
  if (text.Left(1) == "," || text.Right(1) == ",") {
    text.Delete(text.Left(1) == "," ? 0 : text.GetLength() - 1);
    text.Trim();
  }
  const CString separator = GetDateSeparator();
  if (!separator.IsEmpty()) {
    if (text.Left(separator.GetLength()) == separator) {
      text = text.Mid(separator.GetLength());
    } else if (text.Right(separator.GetLength()) == separator) {
      text = text.Left(text.GetLength() - separator.GetLength());
    }
  }
  return text;
}

bool StripDayName(CString& strText) {
  CString lower(strText);
  lower.MakeLower();
  // Positions found in the lower-case text hold in the text itself when both
  // have the same bytes count; otherwise the lower-case text is cut.
  CString& cut = lower.GetLength() == strText.GetLength() ? strText : lower;
  CStringArray names, abbreviations;
  GetDayNamesFromFirstDay(names);
  GetAbbrevDayNamesFromFirstDay(abbreviations);
  for (const CStringArray* list : {&names, &abbreviations}) {
    for (INT_PTR i = 0; i < list->GetSize(); ++i) {
      CString name = (*list)[i];
      name.MakeLower();
      const int at = name.IsEmpty() ? -1 : lower.Find(name);
      if (at < 0) continue;
      strText = TrimDateFragment(cut.Left(at)) + TrimDateFragment(cut.Mid(at + name.GetLength()));
      return true;
    }
  }
  return false;
}
