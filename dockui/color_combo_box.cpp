#include "dockui/color_combo_box.h"

#include <algorithm>

#include "dockui/dockui_module.h"
#include "gpk/objects/color.h"
#include "platform/afx/dc.h"
#include "platform/afx/dialogs/choose_dialogs.h"
#include "platform/afx/window_dcs.h"
#include "resources/sharedres/dockui.h"

BEGIN_MESSAGE_MAP(KcColorComboBox, CComboBox)
ON_CONTROL_REFLECT_EX(CBN_DROPDOWN, OnDropDown)
ON_CONTROL_REFLECT_EX(CBN_CLOSEUP, OnCloseUp)
END_MESSAGE_MAP()

COLORREF* KcColorComboBox::GetCustomColors() {
  static COLORREF s_customColors[16] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                        0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                        0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
  return s_customColors;
}

CString KcColorComboBox::FormatCustomColor(COLORREF color) {
  CString text;
  text.Format("h%.6x", static_cast<unsigned>(color));
  return text;
}

KcColorComboBox::KcColorComboBox() = default;

KcColorComboBox::~KcColorComboBox() = default;

bool KcColorComboBox::LoadColors(COLORREF color, bool allowCustom) {
  m_allowCustom = allowCustom;
  SetRedraw(FALSE);
  ResetContent();
  const KcColorDLP* colors = KcColor::GetColorList();
  for (POSITION pos = colors != nullptr ? colors->GetHeadPosition() : nullptr; pos != nullptr;) {
    const KcColor* each = colors->GetNext(pos);
    const int index = AddString(each->GetColorName());
    if (index < 0 || SetItemData(index, each->GetColorValue()) < 0) {
      SetRedraw(TRUE);
      return false;
    }
  }
  if (m_allowCustom) {
    const CString more = LoadDockuiString(IDS_DOCKUI_MORE_COLORS);
    const int index = more.IsEmpty() ? -1 : AddString(more);
    if (index < 0 || SetItemData(index, kMoreColorsData) < 0) {
      SetRedraw(TRUE);
      return false;
    }
  }
  SetColor(color);
  SetRedraw(TRUE);
  return true;
}

bool KcColorComboBox::GetColor(COLORREF& color) const {
  const int selection = GetCurSel();
  if (selection < 0) {
    if (!m_allowCustom) return false;
    color = m_customColor;
    return true;
  }
  const DWORD_PTR data = GetItemData(selection);
  if (data == kMoreColorsData) return false;
  color = static_cast<COLORREF>(data);
  return true;
}

bool KcColorComboBox::SetColor(COLORREF color) {
  const int count = GetCount();
  for (int i = 0; i < count; ++i) {
    if (GetItemData(i) == color) {
      SetCurSel(i);
      return true;
    }
  }
  m_customColor = color;
  SetCurSel(-1);
  return false;
}

void KcColorComboBox::OnCustomColor() {
  CColorDialog dialog(0, 0, this);
  dialog.m_cc.lpCustColors = GetCustomColors();
  if (dialog.DoModal() == IDOK) {
    SetColor(dialog.GetColor());
  } else {
    SetColor(m_colorAtDropDown);
  }
}

BOOL KcColorComboBox::OnDropDown() {
  COLORREF color = 0;
  if (GetColor(color)) m_colorAtDropDown = color;
  return FALSE;
}

BOOL KcColorComboBox::OnCloseUp() {
  const int selection = GetCurSel();
  if (selection >= 0 && GetItemData(selection) == kMoreColorsData) OnCustomColor();
  return FALSE;
}

void KcColorComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  CClientDC dc(nullptr);
  CGdiObject* old = dc.SelectStockObject(DEFAULT_GUI_FONT);
  TEXTMETRIC metrics{};
  dc.GetTextMetrics(&metrics);
  if (old != nullptr) dc.SelectObject(old);
  lpMeasureItemStruct->itemHeight = static_cast<UINT>(metrics.tmInternalLeading + metrics.tmAscent + 2);
}

void KcColorComboBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
  const CRect item(lpDrawItemStruct->rcItem);
  const bool listItem = static_cast<int>(lpDrawItemStruct->itemID) >= 0;
  const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0 &&
                        (lpDrawItemStruct->itemState & ODS_FOCUS) != 0;
  const COLORREF oldBack = dc->SetBkColor(selected ? RGB(0, 0, 0) : ::GetSysColor(COLOR_WINDOW));
  const COLORREF oldText = dc->SetTextColor(selected ? RGB(255, 255, 255) : ::GetSysColor(COLOR_WINDOWTEXT));
  const int oldMode = dc->SetBkMode(OPAQUE);

  dc->FillSolidRect(&item, dc->GetBkColor());
  CString text;
  int textLeft = item.left;
  if (listItem && lpDrawItemStruct->itemData == kMoreColorsData) {
    GetLBText(static_cast<int>(lpDrawItemStruct->itemID), text);
  } else if (m_allowCustom || listItem) {
    const COLORREF color = listItem ? static_cast<COLORREF>(lpDrawItemStruct->itemData) : m_customColor;
    const int height = item.Height();
    CBrush brush;
    CGdiObject* previousPen = dc->SelectStockObject(BLACK_PEN);
    if (brush.CreateSolidBrush(color)) {
      CBrush* previousBrush = dc->SelectObject(&brush);
      dc->Rectangle(item.left + 2, item.top + 1, item.left + height - 1, item.bottom - 2);
      dc->SelectObject(previousBrush);
    } else {
      CGdiObject* previousBrush = dc->SelectStockObject(NULL_BRUSH);
      dc->Rectangle(item.left + 2, item.top + 1, item.left + height - 1, item.bottom - 2);
      dc->SelectObject(previousBrush);
    }
    dc->SelectObject(previousPen);
    textLeft = item.left + height + 1;
    if (listItem) {
      GetLBText(static_cast<int>(lpDrawItemStruct->itemID), text);
    } else {
      text = FormatCustomColor(m_customColor);
    }
  }
  CRect textRect(textLeft, item.top, item.right, item.bottom - 1);
  dc->ExtTextOut(textLeft, item.top + 1, ETO_OPAQUE | ETO_CLIPPED, &textRect, text, text.GetLength(), nullptr);
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldText);
  dc->SetBkColor(oldBack);
}
