// COleDateTime in the regional forms of a locale: Format with flags and a
// locale, and ParseDateTime.
#include "platform/afx/datetime.h"
#include "platform/kernel/nls.h"
#include "platform/ole/oleauto.h"

BOOL COleDateTime::ParseDateTime(LPCTSTR lpszDate, DWORD dwFlags, LCID lcid) {
  m_dt = 0;
  m_status = invalid;
  DATE date = 0;
  if (lpszDate == nullptr || !korvane::ole::ParseDateText(lpszDate, lcid, dwFlags, date)) return FALSE;
  m_dt = date;
  m_status = valid;
  return TRUE;
}

CString COleDateTime::Format(DWORD dwFlags, LCID lcid) const {
  if (m_status == null) return CString();
  SYSTEMTIME st;
  if (!GetAsSystemTime(st)) return CString("Invalid DateTime");
  const bool onDayZero = st.wYear == 1899 && st.wMonth == 12 && st.wDay == 30;
  const bool atMidnight = st.wHour == 0 && st.wMinute == 0 && st.wSecond == 0;
  bool showDate = (dwFlags & VAR_TIMEVALUEONLY) == 0 && ((dwFlags & VAR_DATEVALUEONLY) != 0 || !onDayZero);
  bool showTime = (dwFlags & VAR_DATEVALUEONLY) == 0 && ((dwFlags & VAR_TIMEVALUEONLY) != 0 || !atMidnight);
  if (!showDate && !showTime) showTime = true;  // day 0 at midnight: "12:00:00 AM"

  const DWORD localeFlags = dwFlags & LOCALE_NOUSEROVERRIDE;
  char buffer[256];
  CString text;
  if (showDate) {
    if (GetDateFormatA(lcid, localeFlags, &st, nullptr, buffer, sizeof buffer) == 0) return CString();
    text = buffer;
  }
  if (showTime) {
    if (GetTimeFormatA(lcid, localeFlags, &st, nullptr, buffer, sizeof buffer) == 0) return CString();
    if (showDate) text += ' ';
    text += CString(buffer);
  }
  return text;
}
