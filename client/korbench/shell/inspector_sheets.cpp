#include "client/korbench/shell/inspector_sheets.h"

#include "client/korbench/factories/factory_parser.h"
#include "client/korbench/props/property_bag.h"
#include "client/korbench/shell/object_inspector_bar.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/property_info.h"

IMPLEMENT_DYNAMIC(KcPropertySheet, CListCtrl)

// ------------------------------------------------------------ properties

KcPropertySheet::~KcPropertySheet() { ReleaseRows(); }

bool KcPropertySheet::CreateSheet(CWnd* parent, UINT id, UINT editId, DWORD style) {
  if (!Create(style | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, CRect(0, 0, 10, 10), parent, id)) return false;
  InsertColumn(0, "Property", LVCFMT_LEFT, 110);
  InsertColumn(1, "Value", LVCFMT_LEFT, 140);
  if (!m_edit.Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL | (style & WS_VISIBLE), CRect(0, 0, 10, 10), parent,
                     editId))
    return false;
  if (CFont* font = KcUtils::GetDefaultUIFont()) {
    SetFont(font);
    m_edit.SetFont(font);
  }
  return true;
}

void KcPropertySheet::ReleaseRows() {
  for (KcPropertyInfo* info : m_rows) info->Release();
  m_rows.clear();
  if (m_object != nullptr) m_object->Release();
  m_object = nullptr;
}

void KcPropertySheet::Clear() {
  if (GetSafeHwnd() != nullptr) DeleteAllItems();
  ReleaseRows();
  if (m_edit.GetSafeHwnd() != nullptr) m_edit.SetWindowText("");
}

void KcPropertySheet::AddRows(const KcPropertyInfoDLP& infos) {
  for (POSITION position = infos.GetHeadPosition(); position != nullptr;) {
    KcPropertyInfo* info = infos.GetNext(position);
    if (info == nullptr || !info->IsPublic()) continue;
    CString text;
    GetPropertyTextByInfo(m_object, info, text);
    const int row = InsertItem(GetItemCount(), info->GetPathName());
    if (row < 0) continue;
    SetItemText(row, 1, text);
    info->AddRef();
    m_rows.push_back(info);
    if (info->GetChildren() != nullptr) AddRows(*info->GetChildren());
  }
}

bool KcPropertySheet::ShowObject(KcPropertyBag* object, const KcPropertyInfoDLP* infos) {
  Clear();
  if (object == nullptr) return true;
  object->AddRef();
  m_object = object;
  if (GetSafeHwnd() == nullptr) return false;
  SetRedraw(FALSE);
  if (infos != nullptr) AddRows(*infos);
  SetRedraw(TRUE);
  Invalidate();
  return true;
}

void KcPropertySheet::Place(const CRect& area, bool show) {
  const int editTop = std::max(area.top, area.bottom - kEditHeight);
  MoveWindow(area.left, area.top, area.Width(), editTop - area.top);
  m_edit.MoveWindow(area.left, editTop, area.Width(), area.bottom - editTop);
  ShowWindow(show ? SW_SHOW : SW_HIDE);
  m_edit.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

KcPropertyInfo* KcPropertySheet::GetRowInfo(int row) const {
  return row >= 0 && row < GetRowCount() ? m_rows[static_cast<size_t>(row)] : nullptr;
}

int KcPropertySheet::GetSelectedRow() const { return GetNextItem(-1, LVNI_SELECTED); }

void KcPropertySheet::SelectRowsOfPath(const CString& pathName) {
  for (int row = 0; row < GetRowCount(); ++row) {
    const bool match = GetRowName(row).CompareNoCase(pathName) == 0;
    SetItemState(row, match ? LVIS_SELECTED : 0, LVIS_SELECTED);
  }
}

void KcPropertySheet::LoadEdit() {
  const int row = GetSelectedRow();
  if (m_edit.GetSafeHwnd() != nullptr) m_edit.SetWindowText(row >= 0 ? GetRowText(row) : CString());
}

bool KcPropertySheet::CommitEdit() {
  KcPropertyInfo* info = GetRowInfo(GetSelectedRow());
  if (info == nullptr || m_bar == nullptr) return false;
  CString text;
  m_edit.GetWindowText(text);
  // The row's description stays alive through the edit's hints, which
  // rebuild the rows.
  info->AddRef();
  const bool edited = m_bar->EditValue(info, text);
  info->Release();
  return edited;
}

BOOL KcPropertySheet::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->code == static_cast<UINT>(LVN_ITEMCHANGED)) LoadEdit();
  }
  return CListCtrl::OnChildNotify(message, wParam, lParam, pResult);
}
