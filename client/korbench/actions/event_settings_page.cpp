#include "client/korbench/actions/event_settings_page.h"

#include "client/korbench/props/param_setting.h"
#include "client/korbench/props/property_value.h"
#include "gpk/props/multi_string.h"
#include "platform/user/dialog.h"
#include "platform/user/list_controls.h"
#include "platform/user/window_geometry.h"
#include "resources/korbenchres/resource.h"

KcEventSettingsPpg::KcEventSettingsPpg(CWnd* owner)
    : KcEmbeddedDialogWnd(IDD_EVENT_SETTINGS_PAGE, owner), m_settings(new KcParamSettingDLP) {}

KcEventSettingsPpg::~KcEventSettingsPpg() {
  m_settings->DeleteAll();
  delete m_settings;
}

BOOL KcEventSettingsPpg::OnInitDialog() {
  if (m_initialized) return TRUE;
  m_initialized = true;
  if (!UpdateData(FALSE)) return FALSE;
  const HWND grid = ::GetDlgItem(GetSafeHwnd(), IDC_PARAMETER_GRID);
  RECT client{};
  ::GetClientRect(grid, &client);
  const KcMultiString titles(IDS_SETTINGS_COLUMNS);
  const int half = (client.right - client.left) / 2;
  for (int column = 0; column < titles.GetSize() && column < 2; ++column) {
    LVCOLUMNA description{};
    description.mask = LVCF_TEXT | LVCF_WIDTH;
    description.cx = column == 0 ? half : client.right - client.left - half;
    CString title = titles[column];
    description.pszText = title.GetBuffer();
    ::SendMessageA(grid, LVM_INSERTCOLUMNA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&description));
    title.ReleaseBuffer();
  }
  // Rows are edited in a later version of the page: New and Delete wait.
  ::EnableWindow(::GetDlgItem(GetSafeHwnd(), IDC_SETTING_NEW), FALSE);
  ::EnableWindow(::GetDlgItem(GetSafeHwnd(), IDC_SETTING_DELETE), FALSE);
  FillRows();
  return TRUE;
}

bool KcEventSettingsPpg::LoadSettings(const KcParamSettingDLP* settings) {
  m_settings->DeleteAll();
  const bool copied = settings == nullptr || m_settings->Append(settings);
  m_modified = false;
  if (GetSafeHwnd() != nullptr) FillRows();
  return copied;
}

bool KcEventSettingsPpg::GetSettings(KcParamSettingDLP* settings) const { return settings->Append(m_settings); }

void KcEventSettingsPpg::FillRows() {
  const HWND grid = ::GetDlgItem(GetSafeHwnd(), IDC_PARAMETER_GRID);
  ::SendMessageA(grid, LVM_DELETEALLITEMS, 0, 0);
  int row = 0;
  for (POSITION position = m_settings->GetHeadPosition(); position != nullptr; ++row) {
    const KcParamSetting* setting = m_settings->GetNext(position);
    CString name = setting->GetName();
    CString value = setting->GetValue() != nullptr ? setting->GetValue()->GetText() : CString();
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = name.GetBuffer();
    ::SendMessageA(grid, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    item.iSubItem = 1;
    item.pszText = value.GetBuffer();
    ::SendMessageA(grid, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    name.ReleaseBuffer();
    value.ReleaseBuffer();
  }
}
