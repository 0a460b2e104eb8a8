// Pictures of the regional date and time forms, found by formatting a sample
// moment and recognising its fields.
#include <cstdlib>
#include <vector>

#include "helpers/locale_settings.h"
#include "helpers/locale_text.h"

namespace {

// 30 December 1998, 23:33:43, a Wednesday: every number differs from the
// others, so each field of a formatted text can be told by its value.
constexpr SYSTEMTIME kSample{1998, 12, 3, 30, 23, 33, 43, 0};

enum PictureKind { DATE_TIME = 2, DATE_ONLY = 3, DATABASE_DATE = 4, DATABASE_DATE_TIME = 5, ORACLE = 6 };

constexpr int kMaxPictureDateText = 200;
constexpr LPCTSTR kTimeWhenUnknown = " %#H:%M:%S";

bool IsDecember(const CString& strPiece) {
  CStringArray names, abbreviations;
  GetMonthNames(names);
  GetAbbrevMonthNames(abbreviations);
  return strPiece.CompareNoCase(names[11]) == 0 || strPiece.CompareNoCase(abbreviations[11]) == 0;
}

std::vector<CString> Split(const CString& strText, const CString& strSeparator) {
  std::vector<CString> pieces;
  if (strSeparator.IsEmpty()) return {strText};
  int start = 0;
  for (int at; (at = strText.Find(strSeparator, start)) >= 0; start = at + strSeparator.GetLength()) {
    pieces.push_back(strText.Mid(start, at - start));
  }
  pieces.push_back(strText.Mid(start));
  return pieces;
}

CString DateCode(const CString& strPiece, int nKind) {
  const bool database = nKind == DATABASE_DATE || nKind == DATABASE_DATE_TIME;
  if (strPiece == "1998") return database ? "yyyy" : "Y";
  if (strPiece == "98") return database ? "yyyy" : (nKind == DATE_ONLY || nKind == 0 ? "y" : "Y");
  if (strPiece == "12" || IsDecember(strPiece)) return database ? "mm" : "m";
  if (strPiece == "30") return database ? "dd" : "d";
  return database ? "yyyy" : "Y";
}

// The first number in a piece of the time ("43 PM" is 43).
CString TimeCode(const CString& strPiece) {
  const int start = strPiece.FindOneOf("0123456789");
  switch (start < 0 ? -1 : std::atoi(strPiece.Mid(start))) {
    case 23: return "#H";
    case 11: return "#I";
    case 33: return "M";
    case 43: return "S";
    default: return "Y";
  }
}

// The pieces' codes joined with the separator, in strftime codes or not.
CString JoinCodes(const std::vector<CString>& codes, const CString& strSeparator, bool strftime) {
  CString picture;
  for (size_t i = 0; i < codes.size(); ++i) {
    if (i > 0) picture += strSeparator;
    if (strftime) picture += '%';
    picture += codes[i];
  }
  return picture;
}

// The time of kind 2 in strftime codes, or nothing when the time cannot be
// formatted.
bool TimePicture(CString& strPicture) {
  char buffer[kMaxPictureDateText];
  if (GetTimeFormatA(GetLocaleLCID(), 0, &kSample, nullptr, buffer, kMaxPictureDateText) == 0) return false;
  const CString separator = GetTimeSeparator();
  std::vector<CString> codes;
  for (CString piece : Split(CString(buffer), separator)) codes.push_back(TimeCode(piece.Trim()));
  strPicture = JoinCodes(codes, separator, true);
  return true;
}

}  // namespace

CString BuildLocalePicture(int nKind) {
  InitLocaleSettings(false);
  char buffer[kMaxPictureDateText];
  if (GetDateFormatA(GetLocaleLCID(), 0, &kSample, nullptr, buffer, kMaxPictureDateText) == 0) return "%Y/%m/%d";
  CString date(buffer);
  StripDayName(date);
  const CString separator = GetDateSeparator();
  std::vector<CString> codes;
  for (CString piece : Split(date, separator)) codes.push_back(DateCode(piece.Trim(), nKind));
  const bool database = nKind == DATABASE_DATE || nKind == DATABASE_DATE_TIME;
  CString picture = JoinCodes(codes, separator, !database) + " ";
  switch (nKind) {
    case DATE_TIME: {
      CString time;
      if (!TimePicture(time)) return kTimeWhenUnknown;
      return picture + time;
    }
    case ORACLE:
      return picture + " %#I:%M:%S %p";
    case DATABASE_DATE_TIME:
      return picture + " HH:MI:SS AM";
    default:
      return picture;
  }
}

CString GetLocaleDateTimePicture() { return BuildLocalePicture(DATE_TIME); }
CString GetLocaleDatePicture() { return BuildLocalePicture(DATE_ONLY); }
CString GetLocaleDbDateTimePicture() { return BuildLocalePicture(DATABASE_DATE_TIME); }

CString GetLocaleTimePicture() {
  InitLocaleSettings(false);
  CString time;
  return TimePicture(time) ? time : CString(kTimeWhenUnknown);
}
