/*
 * Edits a world's parameters on clones. The constructor clones the variables that are not private,
 * OnInitDialog makes one grid row per clone, and the grid puts each accepted edit into the clone
 * behind its row. OnOK compares the clones with the world's variables of the same names and copies
 * those that differ. A row holds its clone as a bare pointer in the item data, so the clone list
 * must outlive the rows.
 */
#include "axl/world/runtime_settings_dlg.h"

#include <memory>

#include "axl/world/axl_module.h"
#include "axl/world/viewer_class.h"
#include "axl/world/world_app.h"
#include "datapak/data_locale.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/field.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/module_state.h"
#include "platform/user/list_controls.h"
#include "platform/user/window.h"
#include "resources/sharedres/axl_runtime_dialogs.h"
#include "resources/sharedres/resource.h"

namespace {

constexpr char kViewerClassName[] = "ViewerClass";

// The value's text, or the default value's when it has none.
CString ValueText(const KcVariable* variable) {
  CString text;
  // A row can show the default while the clone's own value is still null. Accepting an edit there,
  // even of the same text, gives the clone a value, and SameValue then reports a change against a
  // null original.
  const KcField* value = variable->GetValue() != nullptr ? variable->GetValue() : variable->GetDefaultValue();
  if (value != nullptr) value->GetValue(text);
  return text;
}

// Whether two variables hold the same value: both none, or both values with
// the same text (and the same answer).
bool SameValue(const KcVariable* first, const KcVariable* second) {
  const KcField* a = first->GetValue();
  const KcField* b = second->GetValue();
  if (a == nullptr || b == nullptr) return a == nullptr && b == nullptr;
  CString textA, textB;
  const bool gotA = a->GetValue(textA), gotB = b->GetValue(textB);
  return gotA == gotB && textA == textB;
}

}  // namespace

// --------------------------------------------------- KcRuntimeSettingsGrid

KcVariable* KcRuntimeSettingsGrid::RowVariable(int nRow) const {
  // A row outside the list, such as -1, gives null, so callers must allow for it. The item data is
  // the clone that OnInitDialog stored.
  if (nRow < 0 || nRow >= GetItemCount()) return nullptr;
  return reinterpret_cast<KcVariable*>(GetItemData(nRow));
}

bool KcRuntimeSettingsGrid::IsViewerClass(const KcVariable* variable) {
  return variable != nullptr && variable->GetName().CompareNoCase(kViewerClassName) == 0;
}

void KcRuntimeSettingsGrid::OnSelRowChange(int nRow) {
  KcGridCtrl::OnSelRowChange(nRow);
  // For a row without a variable the description line keeps its last text.
  if (KcVariable* variable = RowVariable(nRow)) m_dialog->UpdateDescription(variable);
}

bool KcRuntimeSettingsGrid::IsEditableProperty(int nRow, int nCol) {
  return IsEditCell(nRow, nCol) && !IsViewerClass(RowVariable(nRow));
}

KcGridCellCtrl* KcRuntimeSettingsGrid::GetCellCtrl(int nRow, int nCol) {
  if (!IsEditCell(nRow, nCol)) return nullptr;
  // OnActivateCellControl compares its control with this same address to know that the list needs
  // filling.
  if (IsViewerClass(RowVariable(nRow))) return &m_gridComboList;
  return &m_gridEdit;
}

void KcRuntimeSettingsGrid::OnActivateCellControl(int nRow, int nCol, const CRect& rcCell, const CString& strText,
                                                  KcGridCellCtrl* pCellCtrl) {
  if (pCellCtrl == &m_gridComboList && m_dialog->GetSceneDoc() != nullptr) {
    // The list is emptied and filled again at each activation, so it follows the world's present
    // classes and gathers no duplicates; drawing is off meanwhile.
    m_gridComboList.SetRedraw(FALSE);
    m_gridComboList.ResetContent();
    TRefPtrList<KcViewerClass> classes;
    m_dialog->GetSceneDoc()->GetViewerClassList(classes);
    for (POSITION position = classes.GetHeadPosition(); position != nullptr;)
      m_gridComboList.AddString(classes.GetNext(position)->GetName());
    m_gridComboList.SetRedraw(TRUE);
    m_gridComboList.SelectString(-1, strText);
  }
  KcGridCtrl::OnActivateCellControl(nRow, nCol, rcCell, strText, pCellCtrl);
}

bool KcRuntimeSettingsGrid::ValidateCellValue(int nRow, int nCol, CString& strNewText) {
  KcVariable* variable = RowVariable(nRow);
  if (variable == nullptr || nCol != 1) return false;
  // The text is parsed into a fresh field, so a text that fails to parse leaves the clone's
  // present value as it was.
  std::unique_ptr<KcField> field(KcField::CreateField(variable->GetDataType()));
  if (!field) {
    KcUtils::KorMessageBox(m_dialog, LoadAxlString(IDS_ERR_INSUFFICIENT_MEMORY), AfxGetAppName(),
                           MB_OK | MB_ICONWARNING);
    return false;
  }
  if (!field->SetValue(strNewText, KcDataLocale::GetLocalDataLocale())) {
    // The range 0 to -1 selects the whole text, ready to be typed over.
    if (KcGridCellCtrl* editor = GetCurrentCellCtrl()) editor->SetEditSel(0, -1);
    KcUtils::KorMessageBox(m_dialog, LoadAxlString(IDS_INVALID_PARAMETER_VALUE), AfxGetAppName(),
                           MB_OK | MB_ICONERROR);
    return false;
  }
  // release() gives up the field, so the unique_ptr does not delete what the variable now holds.
  variable->SetValue(field.release());
  return true;
}

// ---------------------------------------------------- KcRuntimeSettingsDlg

KcRuntimeSettingsDlg::KcRuntimeSettingsDlg(KcWorldApp* world, bool help, CWnd* parent)
    : CDialog(help ? IDD_RUNTIME_SETTINGS_HELP : IDD_RUNTIME_SETTINGS, parent), m_world(world) {
  KcVariableDLP* variables = world != nullptr ? world->GetVariableList() : nullptr;
  // Without a world or a variable list the dialog has no clones, hence no rows and nothing for
  // OnOK to copy.
  if (variables == nullptr) return;
  for (POSITION position = variables->GetHeadPosition(); position != nullptr;) {
    const KcVariable* variable = variables->GetNext(position);
    if (variable->IsPrivate()) continue;
    KcVariable* clone = variable->Clone();
    if (clone == nullptr) AfxThrowMemoryException();
    m_clones.AddTail(clone);
    // The list holds the clone by now, so the reference that came with it is dropped.
    clone->Release();
  }
}

KcRuntimeSettingsDlg::~KcRuntimeSettingsDlg() = default;

void KcRuntimeSettingsDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_RUNTIME_SETTINGS_DESCRIPTION, m_description);
  DDX_Control(pDX, IDC_RUNTIME_SETTINGS_GRID, m_grid);
}

BOOL KcRuntimeSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (KcUtils::IsAppBiDiEnabled()) ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  m_grid.SetFont(KcUtils::GetDefaultUIFont());
  if (!m_filled) {
    m_filled = true;
    m_grid.Initialize();
    CRect client;
    m_grid.GetClientRect(&client);
    const CString headings = LoadAxlString(IDS_RUNTIME_SETTINGS_COLUMNS);
    // One resource text holds both headings: "Name|Value|x" gives "Name" and "Value", and what
    // follows the second bar is dropped. Without a bar the whole text heads the first column and
    // the second heading is empty.
    const int split = headings.Find('|');
    const CString first = split >= 0 ? headings.Left(split) : headings;
    CString second = split >= 0 ? headings.Mid(split + 1) : CString();
    if (const int end = second.Find('|'); end >= 0) second = second.Left(end);
    m_grid.InsertColumn(0, first, LVCFMT_LEFT, client.Width() / 2);
    // The second column takes what integer halving leaves: a width of 301 gives 150 and 151.
    m_grid.InsertColumn(1, second, LVCFMT_LEFT, client.Width() - client.Width() / 2);
    m_grid.SetRedraw(FALSE);
    m_grid.DeleteAllItems();
    int row = 0;
    for (POSITION position = m_clones.GetHeadPosition(); position != nullptr; ++row) {
      KcVariable* clone = m_clones.GetNext(position);
      // RowVariable relies on each row standing at its own index with its clone attached, so a
      // failure in any of the three steps cancels the dialog instead of showing a partial grid.
      if (m_grid.InsertItem(row, clone->GetName()) != row || !m_grid.SetItemText(row, 1, ValueText(clone)) ||
          !m_grid.SetItemData(row, reinterpret_cast<DWORD_PTR>(clone))) {
        m_grid.SetRedraw(TRUE);
        EndDialog(IDCANCEL);
        return TRUE;
      }
    }
    m_grid.SetRedraw(TRUE);
  }
  // The control's initial text is the format. It must be read before UpdateDescription(nullptr)
  // blanks the control, or the format would be empty.
  m_description.GetWindowText(m_descriptionFormat);
  UpdateDescription(nullptr);
  return TRUE;
}

void KcRuntimeSettingsDlg::UpdateDescription(const KcVariable* variable) {
  CString line;
  if (variable != nullptr && !variable->GetDescription().IsEmpty()) {
    line = m_descriptionFormat;
    // Replace substitutes plain text, so a percent sign inside the description is copied as it
    // stands.
    line.Replace("%s", variable->GetDescription());
  }
  if (m_description.GetSafeHwnd() != nullptr) m_description.SetWindowText(line);
}

void KcRuntimeSettingsDlg::OnOK() {
  // The open cell's text is not in its clone yet, so it is saved first; if that is refused, the
  // dialog stays open with no variable of the world changed.
  if (!m_grid.SaveCurrentCellValue()) return;
  for (POSITION position = m_clones.GetHeadPosition(); position != nullptr;) {
    KcVariable* clone = m_clones.GetNext(position);
    KcVariable* original = m_world != nullptr ? m_world->GetVariable(clone->GetName()) : nullptr;
    if (original == nullptr || SameValue(clone, original)) continue;
    original->CopyValue(*clone);
    m_changed.AddTail(original);
  }
  EndDialog(IDOK);
}
