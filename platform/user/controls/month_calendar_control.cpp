// The month calendar: one month as a grid of six weeks, a title with the
// month and year between buttons to the previous and next months, and a line
// with today's date. A click chooses a day (or, with MCS_MULTISELECT and
// Shift, a range up to the most days allowed); dates outside the allowed
// range cannot be chosen.
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/nls.h"
#include "platform/user/common_controls.h"
#include "platform/user/controls/control_classes.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/painting.h"
#include "platform/user/ui_fonts.h"
#include "platform/user/user.h"

namespace korvane::user {
namespace {
// Apart from the helpers of the sources compiled in the same unity batch,
// one of which has a Layout of its own.
namespace month_calendar {

// Days since 1 January 1970 of a civil date, and back.
long DaysFrom(int year, int month, int day) {
  // The year is counted from March, so that a leap day falls at the very end of it. January and
  // February therefore belong to the year before: 1 January 1970 is worked out as month 10 of
  // 1969.
  year -= month <= 2;
  // Negative years are shifted by 399 first because C++ division truncates towards zero; the era
  // has to round down so that the year within it stays in 0 to 399.
  const long era = (year >= 0 ? year : year - 399) / 400;
  const long yoe = year - era * 400;
  // Gives the day of the March-based year from 0. The fraction 153/5 reproduces the run of 31 and
  // 30 day months: March starts at 0, April at 31, May at 61.
  const long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days, and 719468 days lie between 1 March of year 0 and 1
  // January 1970. For 1 March 2024 this is 5 * 146097 + 8766 - 719468 = 19783.
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFrom: undoes the offset, then peels off the era, the year in it, the day of
// that year and the month. The time fields of the result stay zero.
SYSTEMTIME DateOf(long days) {
  days += 719468;
  const long era = (days >= 0 ? days : days - 146096) / 146097;
  const long doe = days - era * 146097;
  // Takes the leap days out of the day count before dividing by 365; otherwise the last days of a
  // long run of years would be counted into the next year.
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // The month counts from 0 for March to 11 for February, which is why January and February add
  // one to the year again below.
  const long mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int year = static_cast<int>(yoe + era * 400 + (month <= 2));
  SYSTEMTIME date{};
  date.wYear = static_cast<WORD>(year);
  date.wMonth = static_cast<WORD>(month);
  date.wDay = static_cast<WORD>(day);
  date.wDayOfWeek = static_cast<WORD>(((days - 719468) % 7 + 7 + 4) % 7);  // 1 January 1970 was a Thursday
  return date;
}

long DaysOf(const SYSTEMTIME& date) { return DaysFrom(date.wYear, date.wMonth, date.wDay); }

// The range checks come first, so a zeroed structure is turned away before any arithmetic. The day
// is then tested by a round trip: 31 April becomes 1 May, whose day 1 differs from 31. The time
// and weekday fields are not looked at.
bool IsValidDate(const SYSTEMTIME& date) {
  if (date.wYear < 1601 || date.wYear > 9999 || date.wMonth < 1 || date.wMonth > 12 || date.wDay < 1) return false;
  return DateOf(DaysOf(date)).wDay == date.wDay;
}

// Everything the control remembers between messages. The selection is an inclusive run of day
// numbers with selStart no later than selEnd; a single day has both equal. The month shown is kept
// apart from it, so paging leaves the selection alone.
class MonthCalendarState : public ControlState {
 public:
  int year = 0, month = 0;         // the month shown
  long selStart = 0, selEnd = 0;   // days since 1970
  long today = 0;
  bool todaySet = false;
  int maxSelection = 7;
  // This counts from Monday, while wDayOfWeek counts from Sunday, so FirstCell has to convert
  // before it compares the two.
  int firstDay = 6;                // 0 Monday .. 6 Sunday
  int monthDelta = 1;
  // Each bound has a meaning only while its GDTR flag is set in rangeFlags; otherwise the value is
  // stale or zero.
  long minDay = 0, maxDay = 0;
  DWORD rangeFlags = 0;
  // Indexed by the MCSC_ constants. CLR_DEFAULT marks an entry that follows the system colours.
  COLORREF colours[6] = {CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT};
};

// Without a day set by the program the clock is read on each call, so the marked day moves on
// after midnight at the next repaint.
long Today(const MonthCalendarState& state) {
  if (state.todaySet) return state.today;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return DaysOf(now);
}

// The areas of the control in client coordinates. They are worked out afresh for each use and not
// stored, and painting and hit testing share them, so a click lands on what was drawn.
struct Layout {
  RECT title, previous, next, dayNames, grid, todayLine;
  int cell = 0, row = 0;
};

Layout LayoutOf(HWND hwnd, const MonthCalendarState& state) {
  RECT client;
  GetClientRect(hwnd, &client);
  const int line = LineHeight(state.font);
  Layout l;
  l.row = line + 4;
  l.title = {0, 0, client.right, 2 * line};
  l.previous = {2, 2, 2 + 2 * line - 4, 2 * line - 2};
  l.next = {client.right - 2 - (2 * line - 4), 2, client.right - 2, 2 * line - 2};
  // At least one pixel, because HitTest divides by the cell width and a very narrow window would
  // otherwise give zero.
  l.cell = std::max(1, static_cast<int>(client.right) / 7);
  // The pixels that do not divide by seven are split between both sides: a width of 200 gives
  // cells of 28 and a left margin of 2.
  const int left = (client.right - 7 * l.cell) / 2;
  l.dayNames = {left, l.title.bottom + 2, left + 7 * l.cell, l.title.bottom + 2 + l.row};
  l.grid = {left, l.dayNames.bottom + 2, left + 7 * l.cell, l.dayNames.bottom + 2 + 6 * l.row};
  const bool showToday = !(StyleOf(hwnd) & MCS_NOTODAY);
  // With MCS_NOTODAY the rectangle has no height, so PtInRect finds no point in it and the line
  // cannot be clicked.
  l.todayLine = {0, l.grid.bottom + 2, client.right, showToday ? l.grid.bottom + 2 + l.row : l.grid.bottom + 2};
  return l;
}

// The day in the grid's first cell.
long FirstCell(const MonthCalendarState& state) {
  const long first = DaysFrom(state.year, state.month, 1);
  // For March 2024 with Sunday first, the 1st is a Friday (5), so the grid goes back 5 days and
  // starts on 25 February.
  const int weekday = DateOf(first).wDayOfWeek;               // 0 Sunday
  const int sundayBased = (state.firstDay + 1) % 7;           // the first column's weekday, 0 Sunday
  int back = (weekday - sundayBased + 7) % 7;
  // A month that begins on the first column gets a full leading week: September 2024 starts on a
  // Sunday, so the grid starts on 25 August. Even then 7 + 31 days fit in the 42 cells.
  if (back == 0) back = 7;  // a whole week of the month before
  return first - back;
}

// Names the part of the control under a point. The date in the result is filled in for grid cells
// and stays zero elsewhere.
MCHITTESTINFO HitTest(HWND hwnd, const MonthCalendarState& state, POINT point) {
  MCHITTESTINFO info{sizeof(MCHITTESTINFO), point, MCHT_NOWHERE, {}};
  const Layout l = LayoutOf(hwnd, state);
  // The buttons lie inside the title, so they have to be tested before it.
  if (PtInRect(&l.previous, point)) {
    info.uHit = MCHT_TITLEBTNPREV;
  } else if (PtInRect(&l.next, point)) {
    info.uHit = MCHT_TITLEBTNNEXT;
  } else if (PtInRect(&l.title, point)) {
    info.uHit = point.x < l.title.right / 2 ? MCHT_TITLEMONTH : MCHT_TITLEYEAR;
  } else if (PtInRect(&l.dayNames, point)) {
    info.uHit = MCHT_CALENDARDAY;
  } else if (PtInRect(&l.grid, point)) {
    const int column = (point.x - l.grid.left) / l.cell;
    const int row = (point.y - l.grid.top) / l.row;
    // Cells are numbered row by row from the first cell, the same order in which Paint draws them.
    const long day = FirstCell(state) + row * 7 + column;
    info.st = DateOf(day);
    info.uHit = MCHT_CALENDARDATE;
    // A day of a neighbouring month keeps the date code and gains a direction flag. Callers
    // therefore have to mask the code instead of comparing it for equality.
    if (info.st.wMonth != state.month) {
      info.uHit |= DaysOf(info.st) < DaysFrom(state.year, state.month, 1) ? MCHT_PREV : MCHT_NEXT;
    }
  } else if (PtInRect(&l.todayLine, point)) {
    info.uHit = MCHT_TODAYLINK;
  } else {
    RECT client;
    GetClientRect(hwnd, &client);
    info.uHit = PtInRect(&client, point) ? MCHT_CALENDARBK : MCHT_NOWHERE;
  }
  return info;
}

COLORREF Colour(const MonthCalendarState& state, int which, int fallback) {
  return state.colours[which] == CLR_DEFAULT ? GetSysColor(fallback) : state.colours[which];
}

std::string LocaleText(LCTYPE item) {
  // The buffer starts zeroed, so a query that writes nothing yields an empty string.
  char text[64] = {};
  GetLocaleInfoA(LOCALE_USER_DEFAULT, item, text, sizeof text);
  return text;
}

// Draws from back to front: background, title, day names, then the cells. The font that was
// selected on entry is put back at the end, and each brush created here is deleted after use.
void Paint(HWND hwnd, HDC hdc, const MonthCalendarState& state) {
  RECT client;
  GetClientRect(hwnd, &client);
  const Layout l = LayoutOf(hwnd, state);
  HBRUSH back = CreateSolidBrush(Colour(state, MCSC_MONTHBK, COLOR_WINDOW));
  FillRect(hdc, &client, back);
  DeleteObject(back);
  HGDIOBJ oldFont = SelectObject(hdc, ControlFont(state.font));
  SetBkMode(hdc, TRANSPARENT);
  HBRUSH titleBrush = CreateSolidBrush(Colour(state, MCSC_TITLEBK, COLOR_ACTIVECAPTION));
  RECT title = l.title;
  FillRect(hdc, &title, titleBrush);
  DeleteObject(titleBrush);
  SetTextColor(hdc, Colour(state, MCSC_TITLETEXT, COLOR_CAPTIONTEXT));
  const std::string heading = LocaleText(LOCALE_SMONTHNAME1 + static_cast<LCTYPE>(state.month - 1)) + " " +
                              std::to_string(state.year);
  DrawTextA(hdc, heading.c_str(), -1, &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  RECT previous = l.previous, next = l.next;
  DrawFrameControl(hdc, &previous, DFC_SCROLL, DFCS_SCROLLLEFT);
  DrawFrameControl(hdc, &next, DFC_SCROLL, DFCS_SCROLLRIGHT);
  SetTextColor(hdc, Colour(state, MCSC_TEXT, COLOR_WINDOWTEXT));
  for (int column = 0; column < 7; ++column) {
    // LOCALE_SABBREVDAYNAME1 is Monday, which matches the numbering of firstDay, so no conversion
    // is needed here.
    const int weekday = (state.firstDay + column) % 7;  // 0 Monday
    std::string name = LocaleText(LOCALE_SABBREVDAYNAME1 + static_cast<LCTYPE>(weekday));
    RECT cell{l.dayNames.left + column * l.cell, l.dayNames.top, l.dayNames.left + (column + 1) * l.cell, l.dayNames.bottom};
    DrawTextA(hdc, name.c_str(), -1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  const RECT rule{l.dayNames.left, l.dayNames.bottom, l.dayNames.right, l.dayNames.bottom + 1};
  FillRect(hdc, &rule, GetSysColorBrush(COLOR_GRAYTEXT));
  const long first = FirstCell(state);
  // Read once before the loop, so that all the cells and the line below them agree on the day even
  // if midnight passes meanwhile.
  const long today = Today(state);
  for (int i = 0; i < 42; ++i) {
    const long day = first + i;
    const SYSTEMTIME date = DateOf(day);
    // Cell 10, for example, is column 3 of row 1.
    RECT cell{l.grid.left + (i % 7) * l.cell, l.grid.top + (i / 7) * l.row, l.grid.left + (i % 7 + 1) * l.cell,
              l.grid.top + (i / 7 + 1) * l.row};
    const bool selected = day >= state.selStart && day <= state.selEnd;
    if (selected) FillRect(hdc, &cell, GetSysColorBrush(COLOR_HIGHLIGHT));
    // Selection wins over the month: a selected day of a neighbouring month is drawn in the
    // highlight colours, not in the trailing colour.
    SetTextColor(hdc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                               : date.wMonth == state.month ? Colour(state, MCSC_TEXT, COLOR_WINDOWTEXT)
                                                            : Colour(state, MCSC_TRAILINGTEXT, COLOR_GRAYTEXT));
    const std::string number = std::to_string(date.wDay);
    DrawTextA(hdc, number.c_str(), -1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // Drawn after the highlight and the number, so the frame stays visible on a selected day.
    if (day == today && !(StyleOf(hwnd) & MCS_NOTODAYCIRCLE)) {
      HBRUSH red = CreateSolidBrush(RGB(192, 0, 0));
      FrameRect(hdc, &cell, red);
      DeleteObject(red);
    }
  }
  if (!(StyleOf(hwnd) & MCS_NOTODAY)) {
    char text[64] = {};
    const SYSTEMTIME now = DateOf(today);
    GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, text, sizeof text);
    const std::string line = "Today: " + std::string(text);
    RECT todayLine = l.todayLine;
    SetTextColor(hdc, Colour(state, MCSC_TEXT, COLOR_WINDOWTEXT));
    DrawTextA(hdc, line.c_str(), -1, &todayLine, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  SelectObject(hdc, oldFont);
}

bool InRange(const MonthCalendarState& state, long day) {
  if ((state.rangeFlags & GDTR_MIN) && day < state.minDay) return false;
  if ((state.rangeFlags & GDTR_MAX) && day > state.maxDay) return false;
  return true;
}

// Reports the selection as it stands in the state, so callers have to store the new one first. A
// single day is sent as both start and end.
void Notify(HWND hwnd, const MonthCalendarState& state, UINT code) {
  NMSELCHANGE notice{};
  notice.stSelStart = DateOf(state.selStart);
  notice.stSelEnd = DateOf(state.selEnd);
  SendNotify(hwnd, &notice.nmhdr, code);
}

void ShowMonthOf(MonthCalendarState& state, long day) {
  const SYSTEMTIME date = DateOf(day);
  state.year = date.wYear;
  state.month = date.wMonth;
}

void Shift(HWND hwnd, MonthCalendarState& state, int months) {
  // Months are counted in one running number so that the year carries by itself. December 2024
  // plus one is 24300, which divides into year 2025 and month 1; January 2024 less one gives
  // December 2023.
  int index = state.year * 12 + (state.month - 1) + months;
  state.year = index / 12;
  state.month = index % 12 + 1;
  InvalidateRect(hwnd, nullptr, TRUE);
}

// The path for choices made by the user, from mouse and keyboard alike. A day outside the range
// changes nothing and sends nothing. The messages that set the selection do not come through here
// and so send no notification.
void Choose(HWND hwnd, MonthCalendarState& state, long day, bool extend) {
  if (!InRange(state, day)) return;
  if (extend && (StyleOf(hwnd) & MCS_MULTISELECT)) {
    const long anchor = state.selStart;
    long from = std::min(anchor, day), to = std::max(anchor, day);
    // Both ends count, hence the minus one: with a limit of 7, extending from the 10th to the 20th
    // selects the 10th to the 16th.
    to = std::min(to, from + state.maxSelection - 1);
    state.selStart = from;
    state.selEnd = to;
  } else {
    state.selStart = state.selEnd = day;
  }
  // Choosing a trailing day turns the calendar to that day's month.
  ShowMonthOf(state, day);
  InvalidateRect(hwnd, nullptr, TRUE);
  Notify(hwnd, state, MCN_SELCHANGE);
  Notify(hwnd, state, MCN_SELECT);
}

LRESULT CALLBACK MonthCalendarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlRef<MonthCalendarState> control = ControlOf<MonthCalendarState>(hwnd);
  if (!control) return DefWindowProcA(hwnd, message, wParam, lParam);
  MonthCalendarState& state = *control.state;
  LRESULT result = 0;
  if (HandleFontMessage(hwnd, state, message, wParam, lParam, &result)) return result;
  LRESULT painted = 0;
  const auto paint = [&](HDC hdc, const RECT&) { Paint(hwnd, hdc, state); };
  if (HandlePaintMessages(hwnd, message, wParam, paint, &painted)) return painted;
  switch (message) {
    case WM_CREATE: {
      // The control opens on the current day, selected and with its month shown.
      const long today = Today(state);
      state.selStart = state.selEnd = today;
      ShowMonthOf(state, today);
      return 0;
    }
    // Asks a dialog to leave the arrow keys to the calendar instead of using them to move the
    // focus.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN: {
      // Takes the focus so that the arrow keys reach the calendar after a click.
      SetFocus(hwnd);
      const MCHITTESTINFO hit = HitTest(hwnd, state, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if (hit.uHit == MCHT_TITLEBTNPREV) Shift(hwnd, state, -state.monthDelta);
      else if (hit.uHit == MCHT_TITLEBTNNEXT) Shift(hwnd, state, state.monthDelta);
      else if ((hit.uHit & MCHT_CALENDARDATE) == MCHT_CALENDARDATE) Choose(hwnd, state, DaysOf(hit.st), (wParam & MK_SHIFT) != 0);
      else if (hit.uHit == MCHT_TODAYLINK) Choose(hwnd, state, Today(state), false);
      return 0;
    }
    case WM_KEYDOWN: {
      // Steps start from the end of the selection, and Choose then reduces a range to the single
      // new day. It also brings that day's month back into view if the user had paged away.
      long day = state.selEnd;
      switch (wParam) {
        case VK_LEFT: --day; break;
        case VK_RIGHT: ++day; break;
        case VK_UP: day -= 7; break;
        case VK_DOWN: day += 7; break;
        // Paging changes the month shown and returns before Choose, so the selection stays and
        // nobody is notified.
        case VK_PRIOR: Shift(hwnd, state, -state.monthDelta); return 0;
        case VK_NEXT: Shift(hwnd, state, state.monthDelta); return 0;
        default: return 0;
      }
      Choose(hwnd, state, day, false);
      return 0;
    }
    case MCM_GETCURSEL:
      if (auto* out = reinterpret_cast<SYSTEMTIME*>(lParam)) *out = DateOf(state.selStart);
      return lParam != 0 && !(StyleOf(hwnd) & MCS_MULTISELECT);
    case MCM_SETCURSEL: {
      auto* in = reinterpret_cast<const SYSTEMTIME*>(lParam);
      // All checks come before any change, so a refused call leaves the state as it was. The date
      // has to be valid before DaysOf can be trusted with the range test.
      if (!in || (StyleOf(hwnd) & MCS_MULTISELECT) || !IsValidDate(*in) || !InRange(state, DaysOf(*in))) return FALSE;
      state.selStart = state.selEnd = DaysOf(*in);
      ShowMonthOf(state, state.selStart);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case MCM_GETMAXSELCOUNT: return state.maxSelection;
    case MCM_SETMAXSELCOUNT:
      if (!(StyleOf(hwnd) & MCS_MULTISELECT) || wParam < 1) return FALSE;
      state.maxSelection = static_cast<int>(wParam);
      return TRUE;
    case MCM_GETSELRANGE: {
      // The caller passes room for two dates, start first.
      auto* out = reinterpret_cast<SYSTEMTIME*>(lParam);
      if (!out || !(StyleOf(hwnd) & MCS_MULTISELECT)) return FALSE;
      out[0] = DateOf(state.selStart);
      out[1] = DateOf(state.selEnd);
      return TRUE;
    }
    case MCM_SETSELRANGE: {
      auto* in = reinterpret_cast<const SYSTEMTIME*>(lParam);
      if (!in || !(StyleOf(hwnd) & MCS_MULTISELECT) || !IsValidDate(in[0]) || !IsValidDate(in[1])) return FALSE;
      // The two dates may come in either order. Both ends count towards the limit, so the 1st to
      // the 7th is 7 days.
      const long from = std::min(DaysOf(in[0]), DaysOf(in[1])), to = std::max(DaysOf(in[0]), DaysOf(in[1]));
      if (to - from + 1 > state.maxSelection || !InRange(state, from) || !InRange(state, to)) return FALSE;
      state.selStart = from;
      state.selEnd = to;
      ShowMonthOf(state, from);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case MCM_GETMONTHRANGE: {
      // The month shown in full; with GMR_DAYSTATE, the trailing days too.
      auto* out = reinterpret_cast<SYSTEMTIME*>(lParam);
      const long first = DaysFrom(state.year, state.month, 1);
      // The last day is the one before the 1st of the next month; in December the month wraps to 1
      // and the year goes up.
      const long last = DaysFrom(state.month == 12 ? state.year + 1 : state.year, state.month % 12 + 1, 1) - 1;
      if (out) {
        out[0] = DateOf(wParam == GMR_DAYSTATE ? FirstCell(state) : first);
        out[1] = DateOf(wParam == GMR_DAYSTATE ? FirstCell(state) + 41 : last);
      }
      // The whole grid touches three months: FirstCell goes back at least one day, and the last
      // cell lies at least 34 days after the 1st.
      return wParam == GMR_DAYSTATE ? 3 : 1;
    }
    case MCM_GETMINREQRECT: {
      auto* out = reinterpret_cast<RECT*>(lParam);
      if (!out) return FALSE;
      HDC screen = GetDC(nullptr);
      HGDIOBJ old = SelectObject(screen, ControlFont(state.font));
      SIZE wide{};
      GetTextExtentPoint32A(screen, "Wed", 3, &wide);
      SelectObject(screen, old);
      ReleaseDC(nullptr, screen);
      const int line = LineHeight(state.font);
      // This sum has to match the heights and gaps in LayoutOf. With a line of 16 it is 32 + 2 +
      // 20 + 2 + 120 + 2 + 20 = 198, or 178 without the line for today.
      const int rows = 2 * line + 2 + (line + 4) + 2 + 6 * (line + 4) + 2 + ((StyleOf(hwnd) & MCS_NOTODAY) ? 0 : line + 4);
      *out = {0, 0, 7 * (wide.cx + 8), rows};
      return TRUE;
    }
    case MCM_SETCOLOR: {
      // Keeps the index inside the six colours; wParam is unsigned, so one comparison is enough.
      if (wParam > MCSC_TRAILINGTEXT) return static_cast<LRESULT>(CLR_INVALID);
      const COLORREF old = state.colours[wParam];
      state.colours[wParam] = static_cast<COLORREF>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return static_cast<LRESULT>(old);
    }
    case MCM_GETCOLOR: return wParam <= MCSC_TRAILINGTEXT ? static_cast<LRESULT>(state.colours[wParam]) : static_cast<LRESULT>(CLR_INVALID);
    case MCM_SETTODAY: {
      auto* in = reinterpret_cast<const SYSTEMTIME*>(lParam);
      // A null pointer or an invalid date drops the set day, and the clock is used again.
      state.todaySet = in != nullptr && IsValidDate(*in);
      if (state.todaySet) state.today = DaysOf(*in);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case MCM_GETTODAY:
      if (auto* out = reinterpret_cast<SYSTEMTIME*>(lParam)) *out = DateOf(Today(state));
      return lParam != 0;
    case MCM_HITTEST: {
      auto* info = reinterpret_cast<MCHITTESTINFO*>(lParam);
      // A caller may pass a shorter structure that ends after uHit. The date is written back only
      // when the structure is large enough to hold it.
      if (!info || info->cbSize < sizeof(UINT) + sizeof(POINT) + sizeof(UINT)) return static_cast<LRESULT>(-1);
      const MCHITTESTINFO hit = HitTest(hwnd, state, info->pt);
      info->uHit = hit.uHit;
      if (info->cbSize >= sizeof(MCHITTESTINFO)) info->st = hit.st;
      return static_cast<LRESULT>(hit.uHit);
    }
    case MCM_SETFIRSTDAYOFWEEK: {
      const LRESULT old = MAKELRESULT(state.firstDay, 0);
      state.firstDay = std::clamp(static_cast<int>(lParam), 0, 6);
      InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case MCM_GETFIRSTDAYOFWEEK: return MAKELRESULT(state.firstDay, 0);
    case MCM_SETRANGE: {
      auto* in = reinterpret_cast<const SYSTEMTIME*>(lParam);
      if (!in) return FALSE;
      // Only the dates whose flag is set are checked, and both checks precede the first store.
      if ((wParam & GDTR_MIN) && !IsValidDate(in[0])) return FALSE;
      if ((wParam & GDTR_MAX) && !IsValidDate(in[1])) return FALSE;
      // The flags are replaced, not added to, so a bound left out of this call is lifted.
      state.rangeFlags = static_cast<DWORD>(wParam) & (GDTR_MIN | GDTR_MAX);
      if (wParam & GDTR_MIN) state.minDay = DaysOf(in[0]);
      if (wParam & GDTR_MAX) state.maxDay = DaysOf(in[1]);
      // The selection moves inside the range.
      if ((state.rangeFlags & GDTR_MIN) && state.selStart < state.minDay) state.selStart = state.selEnd = state.minDay;
      // A selection that crosses a bound shrinks to one day on it: with a latest day of the 7th,
      // the 5th to the 10th becomes the 7th alone.
      if ((state.rangeFlags & GDTR_MAX) && state.selEnd > state.maxDay) state.selStart = state.selEnd = state.maxDay;
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case MCM_GETRANGE: {
      auto* out = reinterpret_cast<SYSTEMTIME*>(lParam);
      if (out) {
        // A bound that is not set is returned as a zeroed date.
        out[0] = (state.rangeFlags & GDTR_MIN) ? DateOf(state.minDay) : SYSTEMTIME{};
        out[1] = (state.rangeFlags & GDTR_MAX) ? DateOf(state.maxDay) : SYSTEMTIME{};
      }
      return state.rangeFlags;
    }
    case MCM_GETMONTHDELTA: return state.monthDelta;
    case MCM_SETMONTHDELTA: {
      const int old = state.monthDelta;
      // Zero restores the step of one month.
      state.monthDelta = wParam > 0 ? static_cast<int>(wParam) : 1;
      return old;
    }
    default: break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace month_calendar
}  // namespace

void RegisterMonthCalendarClass() {
  // The redraw styles repaint the whole window on a change of size, since each area depends on the
  // client width.
  RegisterControlClass(MONTHCAL_CLASSA, month_calendar::MonthCalendarProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
}

}  // namespace korvane::user
