/*
 * Creates the value edit with a font of its own and replaces the stock edit's double click, paste
 * and Delete handling. The font is made at creation and again on each settings change, and
 * creation fails if it cannot be made. A double click turns the mouse point into a character
 * index, lets FindWordAt choose the range and selects it. A paste turns the clipboard's UTF-16
 * text into UTF-8 and puts it in place of the selection.
 */
#include "client/korbench/propsheet/property_edit_wnd.h"

#include <cstring>

#include "datapak/ui_utilities.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/crt.h"
#include "platform/kernel/memory.h"
#include "platform/user/clipboard.h"
#include "winext/app/application.h"

IMPLEMENT_DYNAMIC(KcPropertyEditWnd, CEdit)

BEGIN_MESSAGE_MAP(KcPropertyEditWnd, CEdit)
ON_WM_LBUTTONDBLCLK()
ON_MESSAGE(WM_PASTE, OnPaste)
ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

KcPropertyEditWnd::~KcPropertyEditWnd() = default;

bool KcPropertyEditWnd::MakeFont() {
  LOGFONT font{};
  if (::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font) == 0) return false;
  HDC screen = ::GetDC(nullptr);
  const int pixelsPerInch = screen != nullptr ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen != nullptr) ::ReleaseDC(nullptr, screen);
  // A negative height asks for the character height without internal leading. At 96 pixels per
  // inch, 8 points give MulDiv(8, 96, 72) = 11, so lfHeight is -11.
  font.lfHeight = -::MulDiv(8, pixelsPerInch, 72);
  font.lfWidth = 0;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  const CString face = KcUtils::GetDefaultUIFontFace();
  // strncpy writes no terminator when the name fills the array, so the last byte is set by hand; a
  // longer face name is cut.
  std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
  font.lfFaceName[sizeof font.lfFaceName - 1] = '\0';
  if (m_font.GetSafeHandle() != nullptr) m_font.DeleteObject();
  if (!m_font.CreateFontIndirect(&font)) return false;
  if (GetSafeHwnd() != nullptr) SetFont(&m_font);
  return true;
}

bool KcPropertyEditWnd::CreateEditWnd(CWnd* parent, UINT id, DWORD style, DWORD exStyle) {
  if (!Create(style, CRect(0, 0, 0, 0), parent, id)) return false;
  if (exStyle != 0) ModifyStyleEx(0, exStyle);
  return MakeFont();
}

// The codes are ASCII. The dot (46) is among them, so a double click in Sheet.Width takes one part
// of the name, while letters, digits and the underscore stay inside a word. Codes above 127 are
// not listed either, which keeps the bytes of a UTF-8 character together.
bool KcPropertyEditWnd::IsFormulaDelimiter(int character) {
  switch (character) {
    case 0: case 9: case 32: case 33: case 34: case 37: case 38: case 39: case 40: case 41: case 42:
    case 43: case 44: case 45: case 46: case 47: case 60: case 61: case 62: case 91: case 93: case 94:
    case 123: case 124: case 125: case 126:
      return true;
    default:
      return false;
  }
}

bool KcPropertyEditWnd::IsDelimiter(int character) const { return IsFormulaDelimiter(character); }

namespace {
namespace property_edit_wnd {

bool IsBlank(char character) { return character == ' ' || character == '\t' || character == '\r' || character == '\n'; }

}  // namespace property_edit_wnd
}  // namespace

// In "A1 + Width" index 7 gives 5 to 10, the word; index 3 gives 3 to 4, the plus sign alone; the
// blank at index 2 gives 0 to 2, the word before it. The end is exclusive, as SetSel expects.
void KcPropertyEditWnd::FindWordAt(const CString& text, int at, int& start, int& end) {
  using property_edit_wnd::IsBlank;
  const int length = text.GetLength();
  auto delimiter = [&](int index) { return IsFormulaDelimiter(static_cast<unsigned char>(text[index])); };
  // Empty text also ends here, with start and end both 0.
  if (at < 0 || at >= length) {
    start = 0;
    end = length;
    return;
  }
  if (!IsBlank(text[at])) {
    if (delimiter(at)) {
      start = at;
      end = at + 1;
      return;
    }
    start = at;
    while (start > 0 && !delimiter(start - 1) && !IsBlank(text[start - 1])) --start;
    end = at;
    while (end < length && !delimiter(end) && !IsBlank(text[end])) ++end;
    return;
  }
  // White space: the last token before it.
  int last = at - 1;
  while (last >= 0 && IsBlank(text[last])) --last;
  // Nothing but blanks up to this point: the caret goes to the start of the text.
  if (last < 0) {
    start = end = 0;
    return;
  }
  end = last + 1;
  if (delimiter(last)) {
    start = last;
    return;
  }
  start = last;
  while (start > 0 && !delimiter(start - 1) && !IsBlank(text[start - 1])) --start;
}

void KcPropertyEditWnd::OnLButtonDblClk(UINT, CPoint point) {
  CString text;
  GetWindowText(text);
  const int at = LOWORD(CharFromPos(point));
  // A point right of the last character's middle still answers the last
  // index: beyond the text's right edge the whole text is taken.
  const DWORD endPoint = static_cast<DWORD>(::SendMessageA(m_hWnd, EM_POSFROMCHAR, text.GetLength(), 0));
  const bool beyond = text.IsEmpty() || point.x >= static_cast<short>(LOWORD(endPoint));
  int start = 0;
  int end = 0;
  FindWordAt(text, beyond ? text.GetLength() : at, start, end);
  SetSel(start, end);
}

LRESULT KcPropertyEditWnd::OnPaste(WPARAM, LPARAM) {
  bool pasted = false;
  if (::IsClipboardFormatAvailable(CF_UNICODETEXT) && KcApplication::OpenClipboard()) {
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
      if (const auto* wide = static_cast<const WCHAR*>(::GlobalLock(data))) {
        // The block's size bounds the scan for the terminator, so data without one is not read
        // past its end.
        const size_t limit = ::GlobalSize(data) / sizeof(WCHAR);
        size_t count = 0;
        while (count < limit && wide[count] != 0) ++count;
        // The first call only measures. The length is passed explicitly, so no terminator is
        // counted or written, and ReleaseBuffer is told the size.
        const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(count), nullptr, 0, nullptr, nullptr);
        CString text;
        if (bytes > 0) {
          ::WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(count), text.GetBuffer(bytes), bytes, nullptr,
                                nullptr);
          text.ReleaseBuffer(bytes);
        }
        ::GlobalUnlock(data);
        // Empty clipboard text still counts as pasted: it deletes the selection and there is no
        // beep. TRUE lets the user undo the paste.
        ReplaceSel(text, TRUE);
        pasted = true;
      }
    }
    KcApplication::CloseClipboard();
  }
  if (!pasted) ::MessageBeep(MB_OK);
  return 0;
}

void KcPropertyEditWnd::OnSettingChange(UINT uFlags, LPCTSTR lpszSection) {
  CEdit::OnSettingChange(uFlags, lpszSection);
  // The interface face may have changed with the setting; MakeFont looks it up again and sets the
  // new font on the window.
  MakeFont();
}

BOOL KcPropertyEditWnd::PreTranslateMessage(MSG* pMsg) {
  // Delete goes to the edit at once: the frame's Delete accelerator would
  // delete the selected shapes.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_DELETE && (::GetKeyState(VK_SHIFT) & 0x8000) == 0) {
    ::TranslateMessage(pMsg);
    ::DispatchMessage(pMsg);
    // TRUE marks the message as handled, so it is not dispatched a second time. Shift+Delete fails
    // the test above and takes the normal route.
    return TRUE;
  }
  return CEdit::PreTranslateMessage(pMsg);
}
