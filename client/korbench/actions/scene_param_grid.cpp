/*
 * Edits parameter settings in a two-column grid of names and values, keeping a list of settings
 * beside the rows and matching the two by name. With a scene, the rows are its parameters and only
 * values can change; without one, names are free and rows can be added, renamed and deleted.
 * Initialize has to create the columns before LoadSettings fills rows and list. After that, edits
 * reach the list through ValidateCellValue and DeleteRow, and GetSettings answers from the list,
 * not from the cells.
 */
#include "client/korbench/actions/scene_param_grid.h"

#include "client/korbench/actions/embedded_page.h"
#include "client/korbench/actions/event_methods_dlg.h"
#include "client/korbench/props/param_setting.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/query/column.h"
#include "client/korbench/scene/drawing.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/field.h"
#include "gpk/props/multi_string.h"
#include "gpk/props/variable.h"
#include "platform/afx/module_state.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"

namespace {
namespace scene_param_grid {

void Warn(UINT id, const CString& name) {
  CString format;
  format.LoadString(id);
  CString text;
  text.Format(format, static_cast<LPCTSTR>(name));
  KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace scene_param_grid
}  // namespace

BEGIN_MESSAGE_MAP(KcSceneParamGridCtrl, KcGridCtrl)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

KcSceneParamGridCtrl::KcSceneParamGridCtrl() : m_settings(new KcParamSettingDLP) {}

// The grid owns both the list and the settings in it, so both go here.
KcSceneParamGridCtrl::~KcSceneParamGridCtrl() {
  m_settings->DeleteAll();
  delete m_settings;
}

bool KcSceneParamGridCtrl::Initialize(KcEventMethodsDlg* owner) {
  m_owner = owner;
  // A repeated call only changes the owner; the columns are inserted once.
  if (GetColumnCount() > 0) return true;
  if (!KcGridCtrl::Initialize()) return false;
  const KcMultiString titles(IDS_SETTINGS_COLUMNS);
  CRect client;
  GetClientRect(&client);
  // The second column takes the odd pixel: a width of 301 gives 150 and 151.
  const int half = client.Width() / 2;
  InsertColumn(0, titles.GetSize() > 0 ? titles[0] : CString(), LVCFMT_LEFT, half);
  InsertColumn(1, titles.GetSize() > 1 ? titles[1] : CString(), LVCFMT_LEFT, client.Width() - half);
  return true;
}

void KcSceneParamGridCtrl::ClearRows() {
  if (GetSafeHwnd() != nullptr) {
    // The base version is called directly, because this class's own OnEditCancel would also delete
    // a row still being added and move the selection, while all rows are about to go.
    KcGridCtrl::OnEditCancel();
    DeleteAllItems();
  }
  m_settings->DeleteAll();
  m_addingRow = false;
}

void KcSceneParamGridCtrl::SetFreeNames(bool free) {
  if (free == m_freeNames) return;
  m_freeNames = free;
  if (GetSafeHwnd() != nullptr && IsWindowVisible()) Invalidate();
}

bool KcSceneParamGridCtrl::LoadSettings(KcDrawing* scene, const KcParamSettingDLP* settings) {
  // Loading the scene already shown changes nothing, so edits made since survive and the settings
  // passed in are not read. A null scene is reloaded on every call.
  if (scene != nullptr && scene == m_scene) return true;
  // Redrawing switched back on would show a hidden grid.
  const bool visible = (GetStyle() & WS_VISIBLE) != 0;
  if (visible) SetRedraw(FALSE);
  ClearRows();
  m_scene = scene;
  bool loaded = true;
  if (scene != nullptr) {
    SetFreeNames(false);
    const KcVariableDLP* parameters = scene->GetParameters();
    int row = 0;
    for (POSITION position = parameters->GetHeadPosition(); position != nullptr && loaded; ++row) {
      const KcVariable* parameter = parameters->GetNext(position);
      if (InsertItem(row, parameter->GetName()) < 0) {
        loaded = false;
        break;
      }
      // The row carries its field type as item data; ValidateCellValue reads it back to choose how
      // the value is parsed.
      SetItemData(row, static_cast<DWORD_PTR>(parameter->GetDataType()));
      CString text;
      const KcParamSetting* given = settings != nullptr ? settings->Find(parameter->GetName()) : nullptr;
      // A given value comes first, then the parameter's default; with neither, the cell is empty
      // and the list gets no setting. Given settings that match no parameter of the scene are
      // dropped.
      if (given != nullptr && given->GetValue() != nullptr) {
        text = given->GetValue()->GetText();
        if (KcParamSetting* copy = given->Clone()) m_settings->AddTail(copy);
      } else if (parameter->GetDefaultValue() != nullptr && parameter->GetDefaultValue()->GetValue(text)) {
        // A default becomes a setting of its own, so GetSettings hands it out even when the user
        // has touched nothing.
        const int type = FieldTypeToPropertyType(parameter->GetDataType());
        if (KcPropertyValue* value = CreatePropertyValueFromText(text, type))
          m_settings->AddTail(new KcParamSetting(parameter->GetName(), type, value));
      }
      loaded = SetItemText(row, 1, text) != FALSE;
    }
  } else {
    SetFreeNames(true);
    int row = 0;
    for (POSITION position = settings != nullptr ? settings->GetHeadPosition() : nullptr; position != nullptr; ++row) {
      const KcParamSetting* setting = settings->GetNext(position);
      if (InsertItem(row, setting->GetName()) < 0) {
        loaded = false;
        break;
      }
      // Without a scene there is no declared type to go by, so each value is parsed as a string.
      // Unlike in the scene branch, a setting without a value stays in the list here.
      SetItemData(row, SFString);
      if (setting->GetValue() != nullptr) SetItemText(row, 1, setting->GetValue()->GetText());
      if (KcParamSetting* copy = setting->Clone()) m_settings->AddTail(copy);
    }
  }
  if (visible) SetRedraw(TRUE);
  if (IsWindowVisible()) Invalidate();
  return loaded;
}

// Replaces what the target held. An editor still open is not committed here, so its text is not
// included.
bool KcSceneParamGridCtrl::GetSettings(KcParamSettingDLP* target) const {
  target->DeleteAll();
  return target->Append(m_settings);
}

void KcSceneParamGridCtrl::RemoveSetting(const CString& name) {
  if (KcParamSetting* setting = m_settings->Find(name)) {
    m_settings->Remove(setting);
    delete setting;
  }
}

void KcSceneParamGridCtrl::SetPageModified() {
  if (auto* page = dynamic_cast<KcActionPpg*>(GetParent())) page->SetModified();
}

// Takes the text of an edited cell and brings the list in line with it; false refuses the text.
// The page counts as modified even when the text is refused.
bool KcSceneParamGridCtrl::ValidateCellValue(int nRow, int nCol, CString& strNewText) {
  SetPageModified();
  if (nCol == 1) {
    const auto fieldType = static_cast<KeFieldType>(GetItemData(nRow));
    const CString name = GetItemText(nRow, 0);
    RemoveSetting(name);
    if (m_owner == nullptr) return false;
    KcPropertyValue* value = m_owner->ParseValue(strNewText, fieldType);
    if (value == nullptr) return false;
    const int type = FieldTypeToPropertyType(fieldType);
    m_settings->AddTail(new KcParamSetting(name, type, value));
    return value->GetType() == type;
  }
  if (nCol != 0 || !m_freeNames) return true;
  // Trim works in place, so the caller's text loses its outer blanks too: " Rate " becomes "Rate".
  const CString name = strNewText.Trim();
  if (m_addingRow) {
    if (m_settings->Find(name) != nullptr) {
      scene_param_grid::Warn(IDS_PARAMETER_ALREADY_SET, name);
      return false;
    }
    if (name.IsEmpty()) {
      scene_param_grid::Warn(IDS_INVALID_IDENTIFIER, name);
      return false;
    }
    m_addingRow = false;
    // The valueless setting reserves the name at once, so a second new row with the same name is
    // refused before this one has a value.
    m_settings->AddTail(new KcParamSetting(name, PropertyText, nullptr));
    return true;
  }
  const CString old = GetItemText(nRow, 0);
  if (KcParamSetting* existing = m_settings->Find(name)) {
    if (name.CompareNoCase(old) != 0) {
      scene_param_grid::Warn(IDS_PARAMETER_ALREADY_SET, name);
      return false;
    }
    // The same name in other letters: only the spelling changes.
    auto* respelled = new KcParamSetting(name, existing->GetType(),
                                         existing->GetValue() != nullptr ? existing->GetValue()->Clone() : nullptr);
    POSITION at = m_settings->GetHeadPosition();
    while (at != nullptr && m_settings->GetAt(at) != existing) m_settings->GetNext(at);
    // The replacement goes in before the old setting is removed, since the position found would
    // not outlive its element. This keeps the setting's place in the list.
    m_settings->InsertAfter(at, respelled);
    m_settings->Remove(existing);
    delete existing;
    return true;
  }
  if (name.IsEmpty()) {
    scene_param_grid::Warn(IDS_INVALID_IDENTIFIER, name);
    return false;
  }
  // The row may have no setting, because a refused value removes it; the new name then starts as
  // text without a value.
  KcParamSetting* renamed = m_settings->Find(old);
  KcPropertyValue* value =
      renamed != nullptr && renamed->GetValue() != nullptr ? renamed->GetValue()->Clone() : nullptr;
  const int type = renamed != nullptr ? renamed->GetType() : PropertyText;
  // The value was cloned above because this deletes the old setting. The renamed one goes to the
  // tail, so the order of the list can differ from that of the rows.
  RemoveSetting(old);
  m_settings->AddTail(new KcParamSetting(name, type, value));
  return true;
}

bool KcSceneParamGridCtrl::IsEditCell(int, int nCol) { return nCol == 1 || (nCol == 0 && m_freeNames); }

// A value can be edited in any row, a name only in a row that is already selected.
bool KcSceneParamGridCtrl::IsEditableProperty(int nRow, int nCol) {
  if (nCol == 1) return true;
  return nCol == 0 && m_freeNames && (GetItemState(nRow, LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

KcGridCellCtrl* KcSceneParamGridCtrl::GetCellCtrl(int, int nCol) {
  if (nCol == 1) return &m_gridCombo;
  if (nCol == 0 && m_freeNames) return &m_gridEdit;
  return nullptr;
}

void KcSceneParamGridCtrl::OnActivateCellControl(int nRow, int nCol, const CRect& rcCell, const CString& strText,
                                                 KcGridCellCtrl* pCellCtrl) {
  KcGridCtrl::OnActivateCellControl(nRow, nCol, rcCell, strText, pCellCtrl);
  // Only the value combo needs the list below, and the names it offers come from the owner dialog.
  if (nCol != 1 || pCellCtrl != &m_gridCombo || m_owner == nullptr) return;
  m_gridCombo.SetRedraw(FALSE);
  m_gridCombo.ResetContent();
  // Each entry is a name behind an equals sign, such as "=Rate" for a parameter Rate. Parameters
  // come first, then arguments, then columns by their effective names.
  for (POSITION position = m_owner->GetParameters()->GetHeadPosition(); position != nullptr;)
    m_gridCombo.AddString("=" + m_owner->GetParameters()->GetNext(position)->GetName());
  for (POSITION position = m_owner->GetArguments()->GetHeadPosition(); position != nullptr;)
    m_gridCombo.AddString("=" + m_owner->GetArguments()->GetNext(position)->GetName());
  for (POSITION position = m_owner->GetColumns()->GetHeadPosition(); position != nullptr;)
    m_gridCombo.AddString("=" + m_owner->GetColumns()->GetNext(position)->GetEffectiveName());
  m_gridCombo.SetRedraw(TRUE);
  // Set last, so that refilling the list cannot leave the editor without the cell's text.
  m_gridCombo.SetText(strText);
}

void KcSceneParamGridCtrl::GetNewRowRects(CRect& nameRect, CRect& valueRect) const {
  CRect client;
  GetClientRect(&client);
  int top = RowsTop();
  const int count = GetItemCount();
  if (count > 0) {
    CRect last;
    if (GetItemRect(count - 1, &last, LVIR_BOUNDS)) top = last.top + GetRowHeight();
  }
  // The border between the cells moves with horizontal scrolling: a name column 150 wide, scrolled
  // by 20, ends at 129. The name cell still starts at the client edge, so it shrinks and finally
  // becomes empty.
  const int split = GetColumnWidth(0) - GetScrollPos(SB_HORZ) - 1;
  nameRect = CRect(client.left, top, split, top + GetRowHeight() - 1);
  valueRect = CRect(split, top, split + GetColumnWidth(1), top + GetRowHeight() - 1);
}

void KcSceneParamGridCtrl::DrawGrid(CDC* pDC, bool bErase) {
  KcGridCtrl::DrawGrid(pDC, bErase);
  if (!m_freeNames || pDC == nullptr) return;
  CRect rects[2];
  GetNewRowRects(rects[0], rects[1]);
  for (CRect& rect : rects) {
    rect.DeflateRect(2, 2);
    if (rect.IsRectEmpty()) continue;
    pDC->FrameRect(&rect, &m_halfToneBrush);
  }
}

void KcSceneParamGridCtrl::StartNewRow(int row) {
  // An editor already open must commit first; if its text is refused, no row is added.
  if (!SaveCurrentCellValue()) return;
  const int at = InsertItem(row, CString());
  if (at < 0) return;
  SetItemData(at, SFString);
  // Set before the editor opens, so that ValidateCellValue and OnEditCancel treat the row as new.
  m_addingRow = true;
  SetItemState(at, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  OnClickItem(at, 0, CPoint(0, 0));
  // The row shows "***" under its open name editor.
  SetItemText(at, 0, "***");
}

// The setting goes first, because its name is read from the row about to be deleted.
void KcSceneParamGridCtrl::DeleteRow(int row) {
  RemoveSetting(GetItemText(row, 0));
  DeleteItem(row);
  const int count = GetItemCount();
  // The selection stays at the same index or moves to the new last row: deleting row 2 of three
  // selects row 1. Deleting the only row gives -1, meaning no active row.
  const int next = row < count ? row : count - 1;
  if (next >= 0) {
    SetItemState(next, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    OnSelRowChange(next);
  }
  m_nActiveRow = next;
}

void KcSceneParamGridCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  int row = -1, column = -1;
  if (m_freeNames && GetCellFromPoint(point, &row, &column) && column == 0 &&
      (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) == 0) {
    // The first click on a name only selects its row.
    m_freeNames = false;
    // While the flag is off, IsEditCell and GetCellCtrl offer no editor for names, so the base
    // handler cannot open one. It must be switched on again right after.
    KcGridCtrl::OnLButtonDown(nFlags, point);
    m_freeNames = true;
    return;
  }
  if (m_freeNames) {
    CRect nameRect, valueRect;
    GetNewRowRects(nameRect, valueRect);
    if (nameRect.PtInRect(point) || valueRect.PtInRect(point)) {
      StartNewRow(GetItemCount());
      return;
    }
  }
  KcGridCtrl::OnLButtonDown(nFlags, point);
}

// Cancelling the name of a new row removes the whole row; in other rows only the editor closes.
void KcSceneParamGridCtrl::OnEditCancel() {
  KcGridCtrl::OnEditCancel();
  if (!m_addingRow) return;
  m_addingRow = false;
  if (m_nActiveRow >= 0 && m_nActiveRow < GetItemCount()) DeleteRow(m_nActiveRow);
}

void KcSceneParamGridCtrl::OnSelRowChange(int nRow) { KcGridCtrl::OnSelRowChange(nRow); }

BOOL KcSceneParamGridCtrl::PreTranslateMessage(MSG* pMsg) {
  // Only keys sent to the grid window itself count, so Insert and Delete pressed in a cell
  // editor's own window still edit its text.
  if (m_freeNames && pMsg->message == WM_KEYDOWN && pMsg->hwnd == GetSafeHwnd()) {
    if (pMsg->wParam == VK_INSERT) {
      // The new row takes the active row's index and pushes that row down; with no active row it
      // goes to the end.
      StartNewRow(m_nActiveRow >= 0 ? m_nActiveRow : GetItemCount());
      return TRUE;
    }
    if (pMsg->wParam == VK_DELETE) {
      if (m_nActiveRow >= 0 && m_nActiveRow < GetItemCount()) {
        // The base version again: this class's OnEditCancel would already delete a row being
        // added, and DeleteRow below would then take its neighbour as well.
        KcGridCtrl::OnEditCancel();
        m_addingRow = false;
        DeleteRow(m_nActiveRow);
        SetPageModified();
      }
      return TRUE;
    }
  }
  return KcGridCtrl::PreTranslateMessage(pMsg);
}
