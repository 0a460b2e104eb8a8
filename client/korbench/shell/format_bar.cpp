#include "client/korbench/shell/format_bar.h"

#include <cmath>
#include <cstdlib>

#include "client/korbench/shell/korbench_app.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/window_dcs.h"
#include "resources/korbenchres/resource.h"

IMPLEMENT_DYNAMIC(KcFormatBar, CToolBar)

namespace {
namespace format_bar {

// The sizes offered for a scalable font, in points.
constexpr int kStandardSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

int CALLBACK AddFontFamily(const LOGFONTA* font, const TEXTMETRICA*, DWORD type, LPARAM box) {
  auto* names = reinterpret_cast<CComboBox*>(box);
  // Scalable families only, never the vertical (at-sign) forms.
  if ((type & TRUETYPE_FONTTYPE) == 0 || font->lfFaceName[0] == '@' || font->lfCharSet == MAC_CHARSET) return 1;
  if (names->FindStringExact(-1, font->lfFaceName) < 0) {
    const int index = names->AddString(font->lfFaceName);
    if (index >= 0) names->SetItemData(index, KcFontComboBoxEx::kTrueTypeFlag);
  }
  return 1;
}

KcFormatBar* OwningBar(CWnd* box) { return dynamic_cast<KcFormatBar*>(box->GetParent()); }

}  // namespace format_bar
}  // namespace

// ------------------------------------------------------------ the boxes

BOOL KcLocalComboBoxEx::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN) {
    KcFormatBar* bar = format_bar::OwningBar(this);
    const bool alt = (::GetKeyState(VK_MENU) & 0x8000) != 0;
    const bool ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    switch (pMsg->wParam) {
      case VK_TAB:
        if (bar != nullptr) bar->FocusNextBox(this);
        return TRUE;
      case VK_RETURN:
      case VK_ESCAPE:
        if (bar != nullptr) bar->NotifyOwner(NM_RETURN);
        return TRUE;
      case VK_UP:
      case VK_DOWN:
        if (!alt && !ctrl && !GetDroppedState()) {
          ShowDropDown(TRUE);
          return TRUE;
        }
        break;
      default:
        break;
    }
  }
  return CComboBox::PreTranslateMessage(pMsg);
}

CString KcLocalComboBoxEx::GetTheText() const {
  CString text;
  if (GetSafeHwnd() == nullptr) return text;
  // The edit field shows the chosen item's text, and what was typed after
  // the choice.
  GetWindowText(text);
  return text;
}

void KcLocalComboBoxEx::SetTheText(const CString& text, bool prefix) {
  if (GetSafeHwnd() == nullptr) return;
  int found = text.IsEmpty() ? -1 : FindStringExact(-1, text);
  if (found < 0 && prefix && !text.IsEmpty()) found = FindString(-1, text);
  SetCurSel(found);
  if (found < 0) SetWindowText(text);
}

void KcLocalComboBoxEx::LimitTheText(int limit) {
  m_limit = limit;
  LimitText(limit);
}

void KcFontComboBoxEx::FillFontList() {
  const CString shown = GetTheText();
  ResetContent();
  CClientDC screen(nullptr);
  LOGFONTA all{};
  all.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExA(screen.GetSafeHdc(), &all, format_bar::AddFontFamily, reinterpret_cast<LPARAM>(this), 0);
  SetTheText(shown, true);
}

int KcSizeComboBoxEx::ParseTwips(const CString& given) {
  const char* text = given.GetString();
  while (*text == ' ' || *text == '\t') ++text;
  if (*text == '\0') return -1;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text) return -2;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end != '\0' && *end != '+') return -2;
  if (value < 0) return 0;
  // Beyond any size the box takes; kept in range for the conversion.
  if (value > 1.0e6) return 20000000;
  return static_cast<int>(value * 20.0);
}

CString KcSizeComboBoxEx::TwipsToPointString(int twips) {
  CString text;
  if (twips < 0) return text;
  const long halfPoints = (static_cast<long>(twips) + 5) / 10;
  if (halfPoints % 2 == 0)
    text.Format("%ld", halfPoints / 2);
  else
    text.Format("%.1f", static_cast<double>(halfPoints) * 0.5);
  return text;
}

int KcSizeComboBoxEx::GetPointSize() const {
  const int twips = GetTwipSize();
  return twips < 0 ? twips : twips / 20;
}

void KcSizeComboBoxEx::SetTwipSize(int twips) {
  // A size shows as whole or half points: 10.4 reads 208 twips and shows
  // as 10.5.
  const CString text = TwipsToPointString(twips);
  if (GetSafeHwnd() != nullptr && text != GetTheText()) SetTheText(text, false);
  m_lastValidTwips = twips;
}

void KcSizeComboBoxEx::FillSizes() {
  const CString shown = GetTheText();
  ResetContent();
  for (int size : format_bar::kStandardSizes) {
    CString text;
    text.Format("%d", size);
    const int index = AddString(text);
    if (index >= 0) SetItemData(index, static_cast<DWORD_PTR>(size * 20));
  }
  SetTheText(shown, false);
}

// -------------------------------------------------------------- the bar

BOOL KcFormatBar::Create(CWnd* pParentWnd, UINT nID) {
  if (!CreateEx(pParentWnd, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY,
                CRect(0, 0, 0, 0), nID))
    return FALSE;
  CString title;
  title.LoadString(IDS_FORMAT_BAR_TITLE);
  SetWindowText(title);
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL;
  if (!m_nameBox.Create(style | CBS_SORT | CBS_HASSTRINGS, CRect(2, 1, 162, 201), this, ID_FONT_NAME_BOX) ||
      !m_sizeBox.Create(style, CRect(166, 1, 216, 201), this, ID_FONT_SIZE_BOX))
    return FALSE;
  m_nameBox.LimitTheText(32);
  m_sizeBox.LimitTheText(4);
  m_nameBox.FillFontList();
  return TRUE;
}

CString KcFormatBar::GetFontNameText() const {
  CString text;
  if (m_nameBox.GetSafeHwnd() == nullptr) return text;
  // The edit field shows a chosen item's text too, and what was typed
  // after the choice.
  m_nameBox.GetWindowText(text);
  text.Trim();
  for (int index = 0; index < m_nameBox.GetCount(); ++index) {
    CString item;
    m_nameBox.GetLBText(index, item);
    if (item.CompareNoCase(text) == 0) return item;
  }
  return text;
}

void KcFormatBar::SetFontNameText(const CString& name) { m_nameBox.SetTheText(name, false); }

int KcFormatBar::ParsePointSize(const CString& text) {
  const int twips = KcSizeComboBoxEx::ParseTwips(text);
  if (twips < 0) return twips;
  return std::min(twips / 20, 32767);
}

int KcFormatBar::GetPointSize() const {
  if (m_sizeBox.GetSafeHwnd() == nullptr) return -1;
  CString text;
  m_sizeBox.GetWindowText(text);
  return ParsePointSize(text);
}

void KcFormatBar::SetSizeText(const CString& text) {
  if (m_sizeBox.GetSafeHwnd() == nullptr) return;
  m_sizeBox.SetTheText(text, false);
  const int twips = KcSizeComboBoxEx::ParseTwips(text);
  if (twips >= kMinTwips && twips <= kMaxTwips) m_sizeBox.SetLastValidTwips(twips);
}

bool KcFormatBar::HasBoxFocus() const {
  HWND focus = ::GetFocus();
  for (const CComboBox* box : {static_cast<const CComboBox*>(&m_nameBox), static_cast<const CComboBox*>(&m_sizeBox)})
    if (box->GetSafeHwnd() != nullptr && (focus == box->GetSafeHwnd() || ::IsChild(box->GetSafeHwnd(), focus)))
      return true;
  return false;
}

UINT KcFormatBar::GetFocusedBox() const {
  const HWND focus = ::GetFocus();
  for (const CComboBox* box : {static_cast<const CComboBox*>(&m_nameBox), static_cast<const CComboBox*>(&m_sizeBox)})
    if (box->GetSafeHwnd() != nullptr && (focus == box->GetSafeHwnd() || ::IsChild(box->GetSafeHwnd(), focus)))
      return static_cast<UINT>(box->GetDlgCtrlID());
  return 0;
}

bool KcFormatBar::GetPickedColour(COLORREF* colour) const {
  if (m_pickedNone) return false;
  if (colour != nullptr) *colour = m_pickedColour;
  return true;
}

void KcFormatBar::SetPickedColour(COLORREF colour, bool none) {
  m_pickedColour = colour;
  m_pickedNone = none;
}

void KcFormatBar::NotifyOwner(int code) {
  CWnd* owner = GetOwner();
  if (owner == nullptr) return;
  NMHDR header{};
  header.hwndFrom = m_hWnd;
  header.idFrom = GetDlgCtrlID();
  header.code = static_cast<UINT>(code);
  owner->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

void KcFormatBar::FocusNextBox(CWnd* from) {
  CWnd* next = from == &m_nameBox ? static_cast<CWnd*>(&m_sizeBox) : static_cast<CWnd*>(&m_nameBox);
  if (next->GetSafeHwnd() != nullptr && next->IsWindowEnabled())
    next->SetFocus();
  else if (CWnd* owner = GetOwner())
    owner->SetFocus();
}

void KcFormatBar::OnFontSizeDropDown() {
  // Every font listed is scalable, so every one gets the standard sizes.
  m_sizeBox.FillSizes();
  const int twips = m_sizeBox.GetTwipSize();
  m_sizeBox.SetTwipSize(twips >= 0 ? twips : m_sizeBox.GetLastValidTwips());
}

void KcFormatBar::OnFontNameKillFocus() {
  CString text = m_nameBox.GetTheText();
  m_nameBox.SetTheText(text, true);
  NotifyOwner(NM_KILLFOCUS);
}

void KcFormatBar::OnFontSizeKillFocus() {
  if (m_checkingSize) return;
  m_checkingSize = true;
  int twips = m_sizeBox.GetTwipSize();
  UINT problem = 0;
  if (twips == -2)
    problem = IDS_INVALID_NUMBER;
  else if (twips >= 0 && (twips < kMinTwips || twips > kMaxTwips))
    problem = IDS_INVALID_FONT_SIZE;
  if (problem != 0) {
    KcUtils::KorMessageBox(LoadStudioString(problem), AfxGetAppName(), MB_OK | MB_ICONINFORMATION);
    twips = m_sizeBox.GetLastValidTwips();
  }
  m_sizeBox.SetTwipSize(twips);
  m_checkingSize = false;
  NotifyOwner(NM_KILLFOCUS);
}

BOOL KcFormatBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == ID_FONT_SIZE_BOX && code == CBN_DROPDOWN) {
    OnFontSizeDropDown();
    return TRUE;
  }
  if (code == CBN_KILLFOCUS && (id == ID_FONT_NAME_BOX || id == ID_FONT_SIZE_BOX)) {
    if (id == ID_FONT_NAME_BOX)
      OnFontNameKillFocus();
    else
      OnFontSizeKillFocus();
    return TRUE;
  }
  return CToolBar::OnCommand(wParam, lParam);
}

void KcFormatBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  CToolBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
  HWND focus = ::GetFocus();
  if (m_nameBox.GetSafeHwnd() == nullptr ||
      (focus != nullptr && (focus == m_nameBox.GetSafeHwnd() || ::IsChild(m_nameBox.GetSafeHwnd(), focus))))
    return;
  CString name = m_nameBox.GetTheText();
  name.TrimLeft();
  if (!name.IsEmpty() && m_sizeBox.GetCount() == 0) OnFontSizeDropDown();
}
