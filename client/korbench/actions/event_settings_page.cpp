/*
 * Edits a list of named values in a two-column grid and hands it to the dialog when it applies.
 * ValidateCellValue is the gate: it has the dialog resolve the name and parse the value, then
 * updates m_settings to match the row. A row's item data holds its property type, with 0 for a new
 * row whose name has not been accepted yet. The page keeps the settings in m_pending until the
 * grid window exists and passes calls on to the grid after that. It also refuses to add or delete
 * rows while the grid holds an error text.
 */
#include "client/korbench/actions/event_settings_page.h"

#include <cctype>

#include "client/korbench/actions/event_methods_dlg.h"
#include "client/korbench/formula/formula_parser.h"
#include "client/korbench/props/param_setting.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/query/column.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/multi_string.h"
#include "gpk/props/property_info.h"
#include "gpk/props/variable.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/module_state.h"
#include "platform/user/dialog.h"
#include "platform/user/list_controls.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/axl.h"

#ifndef WM_POSTACTION
#define WM_POSTACTION 0x1400
#endif

namespace {
namespace event_settings_page {

CString Formatted(UINT id, const CString& name) {
  CString format;
  format.LoadString(id);
  CString text;
  text.Format(format, static_cast<LPCTSTR>(name));
  return text;
}

// A name a formula can spell: letters, digits and '_', parts joined by
// dots, each part beginning with a letter or '_'.
bool IsFormulaName(const CString& name) {
  // True while a part still needs its first character. "a.b1" passes; "1a", ".a" and "a..b" fail
  // inside the loop, and "" and "a." fail at the end because a part is still open.
  bool partStart = true;
  for (int i = 0; i < name.GetLength(); ++i) {
    // The unsigned type keeps bytes from 0x80 up from turning negative, which isalpha and isalnum
    // do not allow. Such bytes are accepted as letters whatever the locale.
    const auto c = static_cast<unsigned char>(name[i]);
    if (c == '.') {
      if (partStart) return false;
      partStart = true;
      continue;
    }
    if (partStart ? !(std::isalpha(c) || c == '_' || c >= 0x80) : !(std::isalnum(c) || c == '_' || c >= 0x80))
      return false;
    partStart = false;
  }
  return !partStart;
}

}  // namespace event_settings_page
}  // namespace

// ------------------------------------------------------------------ grid

BEGIN_MESSAGE_MAP(KcEventSettingsGridCtrl, KcGridCtrl)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

KcEventSettingsGridCtrl::KcEventSettingsGridCtrl() : m_settings(new KcParamSettingDLP) {}

KcEventSettingsGridCtrl::~KcEventSettingsGridCtrl() {
  m_settings->DeleteAll();
  delete m_settings;
}

bool KcEventSettingsGridCtrl::Initialize(KcEventMethodsDlg* dialog, KcEventSettingsPpg* page) {
  // Existing columns show that the grid is already set up, so a second call changes nothing.
  if (GetColumnCount() > 0) return true;
  m_dialog = dialog;
  m_page = page;
  if (!KcGridCtrl::Initialize()) return false;
  const KcMultiString titles(IDS_SETTINGS_COLUMNS);
  CRect client;
  GetClientRect(&client);
  // The second column takes the remainder, so an odd width leaves no gap: 301 splits into 150 and
  // 151.
  const int half = client.Width() / 2;
  InsertColumn(0, titles.GetSize() > 0 ? titles[0] : CString(), LVCFMT_LEFT, half);
  InsertColumn(1, titles.GetSize() > 1 ? titles[1] : CString(), LVCFMT_LEFT, client.Width() - half);
  return true;
}

bool KcEventSettingsGridCtrl::LoadSettings(const KcParamSettingDLP* settings) {
  // Redrawing switched back on would show a hidden grid.
  const bool visible = (GetStyle() & WS_VISIBLE) != 0;
  if (visible) SetRedraw(FALSE);
  // The base version closes the open cell without the override's extra step of deleting a new row;
  // the rows are all removed next anyway.
  KcGridCtrl::OnEditCancel();
  DeleteAllItems();
  m_settings->DeleteAll();
  m_lastError.Empty();
  int row = 0;
  // Null settings skip the loop and leave an empty grid. The row count advances in the loop
  // header, so it also moves on when the body continues early.
  for (POSITION position = settings != nullptr ? settings->GetHeadPosition() : nullptr; position != nullptr; ++row) {
    const KcParamSetting* setting = settings->GetNext(position);
    if (InsertItem(row, setting->GetName()) < 0) {
      if (visible) SetRedraw(TRUE);
      return false;
    }
    SetItemData(row, static_cast<DWORD_PTR>(setting->GetType()));
    // A setting without a value gets a row but no entry in m_settings, so GetSettings leaves it
    // out until a value is typed.
    if (setting->GetValue() == nullptr) continue;
    SetItemText(row, 1, setting->GetValue()->GetText());
    // The grid edits copies, so the caller's settings stay unchanged while the user types.
    if (KcParamSetting* copy = setting->Clone()) m_settings->AddTail(copy);
  }
  if (visible) SetRedraw(TRUE);
  if (IsWindowVisible()) Invalidate();
  return true;
}

bool KcEventSettingsGridCtrl::GetSettings(KcParamSettingDLP* target) {
  // Commits the cell still being edited, so that its text takes part in the check and the result.
  SaveCurrentCellValue();
  for (POSITION position = m_settings->GetHeadPosition(); position != nullptr;) {
    const KcParamSetting* setting = m_settings->GetNext(position);
    if (setting->IsValid()) continue;
    for (int row = 0; row < GetItemCount(); ++row) {
      if (GetItemText(row, 0) != setting->GetName()) continue;
      // Takes the user to the value at fault. The method then returns false with target untouched,
      // since target is not cleared until every setting has passed.
      SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      ActivateCell(row, 1, true);
      break;
    }
    return false;
  }
  target->DeleteAll();
  return target->Append(m_settings);
}

bool KcEventSettingsGridCtrl::HasSetting(const CString& name) const { return m_settings->Find(name) != nullptr; }

void KcEventSettingsGridCtrl::RemoveSetting(const CString& name) {
  if (KcParamSetting* setting = m_settings->Find(name)) {
    m_settings->Remove(setting);
    delete setting;
  }
}

void KcEventSettingsGridCtrl::SetPageModified() {
  if (m_page != nullptr) m_page->SetModified(true);
}

// Decides whether a name can be set and what type it takes. Properties and variables can; items,
// columns and user functions are known but read-only. False with an empty error means that
// ResolveName failed, and the caller then turns to the dialog's last error. The field type is
// written just when the answer is true.
bool KcEventSettingsGridCtrl::ClassifyName(const CString& name, KeFieldType& fieldType, CString& error) {
  error.Empty();
  // A name with blanks or signs resolves as a column or parameter but no
  // formula or set statement can name it again.
  if (!event_settings_page::IsFormulaName(name)) {
    error = event_settings_page::Formatted(IDS_INVALID_IDENTIFIER, name);
    return false;
  }
  KcResolvedObject object;
  KeNameKind kind = NameUnresolved;
  if (m_dialog == nullptr || !m_dialog->ResolveName(name, object, kind)) return false;
  bool settable = false;
  if (kind == NameProperty && object.property != nullptr) {
    fieldType = object.property->GetFieldType();
    settable = true;
  } else if (kind == NameVariable && object.variable != nullptr) {
    fieldType = object.variable->GetDataType();
    settable = true;
  } else if (kind == NameItem || kind == NameColumn || kind == NameUserFunction) {
    error = event_settings_page::Formatted(IDS_READ_ONLY_IDENTIFIER, name);
  } else {
    error = event_settings_page::Formatted(IDS_ERR_UNKNOWN_RESOURCE, name);
  }
  // Needed for each outcome once ResolveName has succeeded; the field type was copied out before
  // this.
  KcFunctionParser::ReleaseResolvedObject(kind, object);
  return settable;
}

// Returning false refuses the new text. A name cell is checked by its own new text, a value cell
// by the name already in its row. An accepted name is written back trimmed through strNewText.
bool KcEventSettingsGridCtrl::ValidateCellValue(int nRow, int nCol, CString& strNewText) {
  SetPageModified();
  CString name = nCol == 0 ? strNewText : GetItemText(nRow, 0);
  name.Trim();
  // Clearing the name is a way to delete the row. The result is false because the cell being
  // validated no longer exists.
  if (name.IsEmpty()) {
    DeleteCurrentRow();
    SetPageModified();
    return false;
  }
  KeFieldType fieldType = SFString;
  CString error;
  if (!ClassifyName(name, fieldType, error)) {
    // Falls back from the grid's own error to the dialog's and then to the name, so m_lastError is
    // not empty after a refused name. OnNew and OnDelete rely on that to stay blocked. The box
    // below is for the grid's own error, as the dialog's ReportError shows its text itself.
    m_lastError = !error.IsEmpty() ? error : m_dialog != nullptr ? m_dialog->GetLastError() : CString();
    if (m_lastError.IsEmpty()) m_lastError = name;
    if (!error.IsEmpty()) KcUtils::KorMessageBox(error, AfxGetAppName(), MB_OK);
    return false;
  }
  m_lastError.Empty();
  const auto rowType = static_cast<int>(GetItemData(nRow));
  if (nCol == 1) {
    // A value has no type to be parsed for until the row's name has been accepted.
    if (rowType == 0) return false;
    // The dialog cannot be null from here on, because ClassifyName fails without one.
    KcPropertyValue* value = m_dialog->ParseValue(strNewText, fieldType);
    if (value == nullptr) return false;
    // The new entry replaces the old one at the tail, so the order of m_settings can differ from
    // the order of the rows.
    RemoveSetting(name);
    m_settings->AddTail(new KcParamSetting(name, value->GetType(), value));
    if (value->GetType() == PropertyInvalid) return false;
    if (value->GetType() != rowType) SetItemData(nRow, static_cast<DWORD_PTR>(value->GetType()));
    return true;
  }
  if (nCol != 0) return true;
  const int propertyType = FieldTypeToPropertyType(fieldType);
  if (rowType != 0) {
    CString old = GetItemText(nRow, 0);
    if (strNewText == old) return true;
    old.Trim();
    // A change of letter case alone, such as "total" to "Total", skips the duplicate test, which
    // could otherwise find the row's own entry.
    if (name.CompareNoCase(old) != 0 && HasSetting(name)) {
      KcUtils::KorMessageBox(event_settings_page::Formatted(IDS_IDENTIFIER_ALREADY_DEFINED, name), AfxGetAppName(),
                             MB_OK);
      return false;
    }
    RemoveSetting(old);
    SetItemData(nRow, static_cast<DWORD_PTR>(propertyType));
    // The new name may have another type, so the value is parsed again from its text; an empty
    // text gives a setting without a value.
    const CString valueText = GetItemText(nRow, 1);
    KcPropertyValue* value = valueText.IsEmpty() ? nullptr : m_dialog->ParseValue(valueText, fieldType);
    m_settings->AddTail(new KcParamSetting(name, propertyType, value));
    strNewText = name;
    return true;
  }
  if (HasSetting(name)) {
    KcUtils::KorMessageBox(event_settings_page::Formatted(IDS_IDENTIFIER_ALREADY_DEFINED, name), AfxGetAppName(),
                           MB_OK);
    return false;
  }
  SetItemData(nRow, static_cast<DWORD_PTR>(propertyType));
  m_settings->AddTail(new KcParamSetting(name, propertyType, nullptr));
  strNewText = name;
  return true;
}

bool KcEventSettingsGridCtrl::DeleteCurrentRow() {
  // Noted before the cancel below closes the cell, so that the value cell of the next row can be
  // opened in its place.
  const bool valueOpen = GetCurrentCellCtrl() != nullptr && m_nActiveCol == 1;
  // The base version is called on purpose: the override would delete a new row itself, and
  // DeleteItem below would then remove another one.
  KcGridCtrl::OnEditCancel();
  int row = m_nActiveRow;
  if (row < 0 || row >= GetItemCount()) return false;
  CString name = GetItemText(row, 0);
  name.Trim();
  RemoveSetting(name);
  DeleteItem(row);
  // Deleting the last of three rows gives row 2 and count 2, so the selection moves to row 1.
  // Deleting a sole row gives -1, and nothing is selected.
  if (row == GetItemCount()) --row;
  m_nActiveRow = row;
  if (row >= 0) {
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    if (valueOpen) ActivateCell(row, 1, true);
  }
  // Clearing the error lets OnNew and OnDelete work again after a refused name.
  m_lastError.Empty();
  if (m_page != nullptr) m_page->UpdateButtons();
  return true;
}

void KcEventSettingsGridCtrl::OnEditCancel() {
  if (GetCurrentCellCtrl() != nullptr && m_nActiveCol == 0) {
    KcGridCtrl::OnEditCancel();
    // Item data 0 marks a row whose name was not accepted, so cancelling removes it altogether. A
    // row that already has a type keeps its old name.
    if (m_nActiveRow >= 0 && m_nActiveRow < GetItemCount() && GetItemData(m_nActiveRow) == 0) {
      DeleteItem(m_nActiveRow);
      if (m_page != nullptr) m_page->UpdateButtons();
    }
    m_lastError.Empty();
    return;
  }
  KcGridCtrl::OnEditCancel();
}

bool KcEventSettingsGridCtrl::IsEditCell(int, int nCol) { return nCol == 0 || nCol == 1; }

bool KcEventSettingsGridCtrl::IsEditableProperty(int, int nCol) { return nCol == 1; }

KcGridCellCtrl* KcEventSettingsGridCtrl::GetCellCtrl(int, int nCol) {
  return nCol == 0 || nCol == 1 ? &m_gridCombo : nullptr;
}

void KcEventSettingsGridCtrl::OnActivateCellControl(int nRow, int nCol, const CRect& rcCell, const CString& strText,
                                                    KcGridCellCtrl* pCellCtrl) {
  KcGridCtrl::OnActivateCellControl(nRow, nCol, rcCell, strText, pCellCtrl);
  if (pCellCtrl != &m_gridCombo || m_dialog == nullptr) return;
  CString editorText = strText;
  m_gridCombo.SetRedraw(FALSE);
  m_gridCombo.ResetContent();
  if (nCol == 0) {
    // The asterisk that AddNewRow puts before a proposed name marks a new row and must not end up
    // in the edited name.
    if (editorText.Left(1) == "*") editorText = editorText.Mid(1);
    for (POSITION position = m_dialog->GetParameters()->GetHeadPosition(); position != nullptr;) {
      const CString& name = m_dialog->GetParameters()->GetNext(position)->GetName();
      // Leaves out names that already have a setting, except the one in this cell. A new row's
      // "*B" does not match "B", but "B" has no setting yet and so is still offered.
      if (name.CompareNoCase(strText) == 0 || !HasSetting(name)) m_gridCombo.AddString(name);
    }
  } else {
    // The value column offers formulas, so a parameter Total appears as "=Total"; arguments and
    // columns follow in the same form.
    for (POSITION position = m_dialog->GetParameters()->GetHeadPosition(); position != nullptr;)
      m_gridCombo.AddString("=" + m_dialog->GetParameters()->GetNext(position)->GetName());
    for (POSITION position = m_dialog->GetArguments()->GetHeadPosition(); position != nullptr;)
      m_gridCombo.AddString("=" + m_dialog->GetArguments()->GetNext(position)->GetName());
    for (POSITION position = m_dialog->GetColumns()->GetHeadPosition(); position != nullptr;)
      m_gridCombo.AddString("=" + m_dialog->GetColumns()->GetNext(position)->GetEffectiveName());
  }
  m_gridCombo.SetRedraw(TRUE);
  // Set last, because emptying a combo box also clears its edit field.
  m_gridCombo.SetText(editorText);
}

void KcEventSettingsGridCtrl::GetNewRowRects(CRect& nameRect, CRect& valueRect) const {
  CRect client;
  GetClientRect(&client);
  int top = RowsTop();
  const int count = GetItemCount();
  if (count > 0) {
    CRect last;
    if (GetItemRect(count - 1, &last, LVIR_BOUNDS)) top = last.top + GetRowHeight();
  }
  // With a first column of 150 scrolled by 20, the split lies at 150 - 20 - 1 = 129. With the last
  // row at 54 and a row height of 18, the rectangles run from 72 to 89.
  const int split = GetColumnWidth(0) - GetScrollPos(SB_HORZ) - 1;
  nameRect = CRect(client.left, top, split, top + GetRowHeight() - 1);
  valueRect = CRect(split, top, split + GetColumnWidth(1), top + GetRowHeight() - 1);
}

void KcEventSettingsGridCtrl::DrawGrid(CDC* pDC, bool bErase) {
  KcGridCtrl::DrawGrid(pDC, bErase);
  if (pDC == nullptr) return;
  CRect rects[2];
  GetNewRowRects(rects[0], rects[1]);
  for (CRect& rect : rects) {
    rect.DeflateRect(2, 2);
    if (!rect.IsRectEmpty()) pDC->FrameRect(&rect, &m_halfToneBrush);
  }
}

void KcEventSettingsGridCtrl::OnStateChange(NMLISTVIEW*) {
  if (m_page != nullptr) m_page->UpdateButtons();
}

void KcEventSettingsGridCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  KcGridCtrl::OnLButtonDown(nFlags, point);
  CRect nameRect, valueRect;
  // Measured after the base handler, so the rectangles fit the rows as that handler leaves them.
  // The new row itself is posted to the page and made once the mouse message is done.
  GetNewRowRects(nameRect, valueRect);
  if ((nameRect.PtInRect(point) || valueRect.PtInRect(point)) && m_page != nullptr)
    m_page->PostMessage(WM_POSTACTION, IDC_SETTING_NEW, 0);
}

// Proposes the first parameter without a setting: with A and B, and A already set, the row reads
// "*B". When none is left the text is just "*".
bool KcEventSettingsGridCtrl::AddNewRow() {
  CString proposal;
  if (m_dialog != nullptr) {
    for (POSITION position = m_dialog->GetParameters()->GetHeadPosition(); position != nullptr;) {
      const CString& name = m_dialog->GetParameters()->GetNext(position)->GetName();
      if (!HasSetting(name)) {
        proposal = name;
        break;
      }
    }
  }
  const int row = InsertItem(GetItemCount(), "*" + proposal);
  if (row < 0) return false;
  // Zero marks the name as not accepted yet: ValidateCellValue then refuses a value, and
  // OnEditCancel removes the row.
  SetItemData(row, 0);
  SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ActivateCell(row, 0, true);
  return true;
}

// ------------------------------------------------------------------ page

BEGIN_MESSAGE_MAP(KcEventSettingsPpg, KcEmbeddedDialogWnd)
ON_BN_CLICKED(IDC_SETTING_NEW, OnNew)
ON_BN_CLICKED(IDC_SETTING_DELETE, OnDelete)
ON_MESSAGE(WM_POSTACTION, OnPostAction)
END_MESSAGE_MAP()

KcEventSettingsPpg::KcEventSettingsPpg(CWnd* owner)
    : KcEmbeddedDialogWnd(IDD_EVENT_SETTINGS_PAGE, owner), m_pending(new KcParamSettingDLP) {}

KcEventSettingsPpg::~KcEventSettingsPpg() {
  m_pending->DeleteAll();
  delete m_pending;
}

void KcEventSettingsPpg::DoDataExchange(CDataExchange* pDX) {
  KcEmbeddedDialogWnd::DoDataExchange(pDX);
  // UpdateData can run more than once, so the grid is attached just while it has no window.
  if (m_grid.GetSafeHwnd() == nullptr) DDX_Control(pDX, IDC_PARAMETER_GRID, m_grid);
}

BOOL KcEventSettingsPpg::OnInitDialog() {
  if (m_initialized) return TRUE;
  m_initialized = true;
  if (!UpdateData(FALSE)) return FALSE;
  m_grid.SetFont(KcUtils::GetDefaultUIFont());
  // The columns must exist before the rows are loaded. If the owner is not the element-action
  // dialog the cast gives null, and the grid then accepts no name.
  if (!m_grid.Initialize(dynamic_cast<KcEventMethodsDlg*>(m_owner), this)) return FALSE;
  m_grid.LoadSettings(m_pending);
  UpdateButtons();
  return TRUE;
}

bool KcEventSettingsPpg::LoadSettings(const KcParamSettingDLP* settings) {
  m_pending->DeleteAll();
  bool loaded = settings == nullptr || m_pending->Append(settings);
  // The call stands before "&& loaded" so that the grid is loaded even when the copy into
  // m_pending failed.
  if (m_grid.GetSafeHwnd() != nullptr) loaded = m_grid.LoadSettings(settings) && loaded;
  m_modified = false;
  if (GetSafeHwnd() != nullptr) UpdateButtons();
  return loaded;
}

bool KcEventSettingsPpg::GetSettings(KcParamSettingDLP* settings) {
  // Before the grid exists, the settings last loaded are given back, so applying the other tab
  // does not lose them.
  if (m_grid.GetSafeHwnd() == nullptr) {
    settings->DeleteAll();
    return settings->Append(m_pending);
  }
  return m_grid.GetSettings(settings);
}

void KcEventSettingsPpg::UpdateButtons() {
  const bool selected = m_grid.GetSafeHwnd() != nullptr && m_grid.GetSelectedCount() > 0;
  ::EnableWindow(::GetDlgItem(GetSafeHwnd(), IDC_SETTING_DELETE), selected);
}

void KcEventSettingsPpg::OnNew() {
  if (!m_grid.GetLastErrorText().IsEmpty()) return;
  // The save can itself have a name refused and set an error, hence the second test before a row
  // is added.
  m_grid.SaveCurrentCellValue();
  if (!m_grid.GetLastErrorText().IsEmpty()) return;
  if (m_grid.AddNewRow()) m_modified = true;
  UpdateButtons();
}

void KcEventSettingsPpg::OnDelete() {
  if (!m_grid.GetLastErrorText().IsEmpty() || m_grid.GetSelectedCount() == 0) return;
  if (m_grid.DeleteCurrentRow()) m_modified = true;
  // Updated before the focus is set: Delete is enabled while a row is selected and can take the
  // focus; otherwise it goes to New.
  UpdateButtons();
  ::SetFocus(::GetDlgItem(GetSafeHwnd(), m_grid.GetSelectedCount() > 0 ? IDC_SETTING_DELETE : IDC_SETTING_NEW));
}

LRESULT KcEventSettingsPpg::OnPostAction(WPARAM wParam, LPARAM) {
  if (wParam == IDC_SETTING_NEW) OnNew();
  if (wParam == IDC_SETTING_DELETE) OnDelete();
  return 0;
}
