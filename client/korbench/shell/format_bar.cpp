#include "client/korbench/shell/format_bar.h"

#include <cstdlib>

#include "client/korbench/design/design_view.h"
#include "platform/afx/window_dcs.h"
#include "resources/korbenchres/resource.h"

IMPLEMENT_DYNAMIC(KcFormatBar, CToolBar)

namespace {

int CALLBACK AddFontFamily(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM box) {
  auto* names = reinterpret_cast<CComboBox*>(box);
  if (font->lfFaceName[0] != '@' && names->FindStringExact(-1, font->lfFaceName) < 0) names->AddString(font->lfFaceName);
  return 1;
}

}  // namespace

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
  m_nameBox.LimitText(32);
  m_sizeBox.LimitText(4);
  CClientDC screen(nullptr);
  LOGFONTA all{};
  all.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExA(screen.GetSafeHdc(), &all, AddFontFamily, reinterpret_cast<LPARAM>(&m_nameBox), 0);
  for (double size : KcDesignView::GetStandardFontSizes()) {
    CString text;
    text.Format("%d", static_cast<int>(size));
    m_sizeBox.AddString(text);
  }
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

void KcFormatBar::SetFontNameText(const CString& name) {
  if (m_nameBox.GetSafeHwnd() == nullptr) return;
  const int found = name.IsEmpty() ? -1 : m_nameBox.FindStringExact(-1, name);
  m_nameBox.SetCurSel(found);
  if (found < 0) m_nameBox.SetWindowText(name);
}

int KcFormatBar::ParsePointSize(const CString& given) {
  CString text = given;
  text.Trim(" \t");
  if (text.IsEmpty()) return -1;
  char* end = nullptr;
  const double value = std::strtod(text.GetString(), &end);
  if (end == text.GetString()) return -2;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end != '\0' && *end != '+') return -2;
  if (value < 0) return 0;
  return value > 32767.0 ? 32767 : static_cast<int>(value);
}

int KcFormatBar::GetPointSize() const {
  CString text;
  if (m_sizeBox.GetSafeHwnd() == nullptr) return -1;
  m_sizeBox.GetWindowText(text);
  return ParsePointSize(text);
}

void KcFormatBar::SetSizeText(const CString& text) {
  if (m_sizeBox.GetSafeHwnd() == nullptr) return;
  const int found = text.IsEmpty() ? -1 : m_sizeBox.FindStringExact(-1, text);
  m_sizeBox.SetCurSel(found);
  if (found < 0) m_sizeBox.SetWindowText(text);
}

bool KcFormatBar::HasBoxFocus() const {
  HWND focus = ::GetFocus();
  for (const CComboBox* box : {&m_nameBox, &m_sizeBox})
    if (box->GetSafeHwnd() != nullptr && (focus == box->GetSafeHwnd() || ::IsChild(box->GetSafeHwnd(), focus)))
      return true;
  return false;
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

