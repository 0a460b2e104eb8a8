/*
 * Two grids keep a list of owned parameter settings beside their visible rows, and two wizard
 * pages host them. Committed cells pass through ValidateCellValue to OnCellValueChanged, which
 * parses the text through the wizard and replaces the setting of that name. The first page turns
 * its settings into a jump action and then asks the wizard to refresh the new parameters; the
 * second proposes the chosen fields that nothing passes yet. Each grid must be initialized before
 * it is filled, because the fill methods do nothing while there are no columns.
 */
#include "client/korbench/actions/drilldown_param_pages.h"

#include "client/korbench/actions/action_kinds.h"
#include "client/korbench/props/param_setting.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/query/column.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/shell/korbench_app.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/field.h"
#include "gpk/props/multi_string.h"
#include "gpk/props/property_type.h"
#include "gpk/props/variable.h"
#include "platform/afx/win_app.h"
#include "resources/korbenchres/resource.h"

namespace {
namespace drilldown_param_pages {

// The field type of string values.
constexpr auto kStringField = static_cast<KeFieldType>(8);

// The grid prepared once, with the two column titles of a settings list,
// half the width each.
bool InitializeGrid(KcGridCtrl& grid) {
  // Existing columns mark a grid that is already prepared.
  if (grid.GetColumnCount() > 0) return true;
  if (!grid.Initialize()) return false;
  const KcMultiString titles(IDS_SETTINGS_COLUMNS);
  CRect client;
  grid.GetClientRect(&client);
  const int half = client.Width() / 2;
  grid.InsertColumn(0, titles.GetSize() > 0 ? titles[0] : CString(), LVCFMT_LEFT, half);
  // The second column takes the remainder, so an odd width is used up: 301 gives 150 and 151.
  grid.InsertColumn(1, titles.GetSize() > 1 ? titles[1] : CString(), LVCFMT_LEFT, client.Width() - half);
  return true;
}

// A message with the application's title and no icon, the text formatted
// with one name when the string has an insert.
void Tell(UINT id, const CString& name = CString()) {
  CString text;
  text.Format(LoadStudioString(id), static_cast<LPCTSTR>(name));
  KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK);
}

// The field type a new parameter's value is read as, from the row's
// property type.
KeFieldType FieldTypeOfRow(DWORD_PTR rowType) {
  switch (rowType) {
    case 1: return static_cast<KeFieldType>(6);
    case 3: return static_cast<KeFieldType>(1);
    case 4: return static_cast<KeFieldType>(10);
    case 5: return static_cast<KeFieldType>(79);
    case 8: return static_cast<KeFieldType>(0);
    case 9: return static_cast<KeFieldType>(81);
    case 11: return static_cast<KeFieldType>(77);
    // Row data 2, which FillFromFields stores for a string setting, has no case of its own and
    // ends here as the string field type.
    default: return kStringField;
  }
}

}  // namespace drilldown_param_pages
}  // namespace

// ------------------------------------------------- target-parameter grid

KcDrilldownGridCtrl::KcDrilldownGridCtrl() : m_settings(std::make_unique<KcParamSettingDLP>()) {}

KcDrilldownGridCtrl::~KcDrilldownGridCtrl() { m_settings->DeleteAll(); }

bool KcDrilldownGridCtrl::Initialize(KcDrawing* sourceScene, KcDrilldownWizard* wizard) {
  // A second call returns before the scene and wizard are stored, so the first pair stays.
  if (GetColumnCount() > 0) return true;
  m_sourceScene = sourceScene;
  m_wizard = wizard;
  return drilldown_param_pages::InitializeGrid(*this);
}

KcPropertyValue* KcDrilldownGridCtrl::ParseValue(const CString& text, KeFieldType fieldType) {
  return m_wizard != nullptr ? m_wizard->ParseValue(text, fieldType) : nullptr;
}

bool KcDrilldownGridCtrl::LoadParameters(KcDrawing* scene) {
  if (scene == nullptr || GetColumnCount() == 0) return true;
  SetRedraw(FALSE);
  // The editor is closed before the rows go, so that it cannot commit into a row that no longer
  // exists.
  OnEditCancel();
  DeleteAllItems();
  m_settings->DeleteAll();
  bool listed = true;
  for (POSITION position = scene->GetParameters()->GetHeadPosition(); position != nullptr && listed;) {
    KcVariable* parameter = scene->GetParameters()->GetNext(position);
    const int row = InsertItem(GetItemCount(), parameter->GetName());
    if (row < 0) {
      // Failures leave the loop rather than the method, so that redrawing is switched on again
      // below.
      listed = false;
      break;
    }
    // The field type is kept in the row because OnCellValueChanged has only the row number to tell
    // how to parse the text. The other grid keeps a property type here instead.
    SetItemData(row, static_cast<DWORD_PTR>(parameter->GetDataType()));
    CString text;
    if (parameter->GetDefaultValue() != nullptr && parameter->GetDefaultValue()->GetExpression(text)) {
      // A parameter without a default value is not set by the jump unless
      // a value is entered.
      const int type = FieldTypeToPropertyType(parameter->GetDataType());
      // A default text that cannot be made into the parameter's type is still shown in the row,
      // but no setting comes of it.
      if (KcPropertyValue* value = CreatePropertyValueFromText(text, type))
        m_settings->AddTail(new KcParamSetting(parameter->GetName(), type, value));
    }
    if (!SetItemText(row, 1, text)) listed = false;
  }
  SetRedraw(TRUE);
  Invalidate();
  return listed;
}

void KcDrilldownGridCtrl::RemoveSetting(const CString& name) {
  if (KcParamSetting* setting = m_settings->Find(name)) {
    // Remove only unlinks the setting, so it is deleted separately.
    m_settings->Remove(setting);
    delete setting;
  }
}

bool KcDrilldownGridCtrl::OnCellValueChanged(int nRow, int nCol, const CString& strNewText) {
  if (nCol != 1) return true;
  const auto fieldType = static_cast<KeFieldType>(GetItemData(nRow));
  const CString name = GetItemText(nRow, 0);
  KcPropertyValue* value = ParseValue(strNewText, fieldType);
  // A text that does not parse leaves the previous setting as it was.
  if (value == nullptr) return false;
  const int type = FieldTypeToPropertyType(fieldType);
  RemoveSetting(name);
  // The new setting goes to the end, so after an edit the list may no longer follow the order of
  // the rows. With rows A, B and C, editing A leaves the settings as B, C, A.
  m_settings->AddTail(new KcParamSetting(name, type, value));
  if (value->GetType() == type) return true;
  // The invalid setting stays, so that Next finds it.
  drilldown_param_pages::Tell(IDS_FORMULA_NOT_VALID);
  return false;
}

bool KcDrilldownGridCtrl::ValidateCellValue(int nRow, int nCol, CString& strNewText) {
  return OnCellValueChanged(nRow, nCol, strNewText);
}

KcGridCellCtrl* KcDrilldownGridCtrl::GetCellCtrl(int, int nCol) { return nCol == 1 ? &m_gridCombo : nullptr; }

void KcDrilldownGridCtrl::OnActivateCellControl(int nRow, int nCol, const CRect& rcCell, const CString& strText,
                                                KcGridCellCtrl* pCellCtrl) {
  // The base class activates the cell first; the list is then rebuilt on every activation, so it
  // follows the fields chosen in the wizard at that moment. A parameter, column or field named
  // Country is offered as "=Country".
  KcGridCtrl::OnActivateCellControl(nRow, nCol, rcCell, strText, pCellCtrl);
  if (nCol != 1 || pCellCtrl != &m_gridCombo) return;
  m_gridCombo.SetRedraw(FALSE);
  m_gridCombo.ResetContent();
  if (m_sourceScene != nullptr) {
    KcVariableDLP parameters;
    KcColumnDLP columns;
    m_sourceScene->GetVisibleParameters(&parameters, &columns);
    for (POSITION position = parameters.GetHeadPosition(); position != nullptr;)
      m_gridCombo.AddString("=" + parameters.GetNext(position)->GetName());
    for (POSITION position = columns.GetHeadPosition(); position != nullptr;)
      m_gridCombo.AddString("=" + columns.GetNext(position)->GetEffectiveName());
  }
  if (m_wizard != nullptr) {
    const CStringArray& fields = m_wizard->GetSelectedFields();
    for (int i = 0; i < fields.GetSize(); ++i) m_gridCombo.AddString("=" + fields[i]);
  }
  m_gridCombo.SetRedraw(TRUE);
  // The cell's own text is set last, after the list has been emptied and refilled.
  m_gridCombo.SetText(strText);
}

bool KcDrilldownGridCtrl::GetSettings(KcParamSettingDLP* list) {
  // An editor still open may hold a value that is not in the settings yet.
  if (!SaveCurrentCellValue()) return false;
  for (POSITION position = m_settings->GetHeadPosition(); position != nullptr;) {
    const KcParamSetting* setting = m_settings->GetNext(position);
    if (setting->IsValid() && !setting->GetValue()->GetText().IsEmpty()) continue;
    // The value to correct is opened.
    for (int row = 0; row < GetItemCount(); ++row)
      if (GetItemText(row, 0) == setting->GetName()) {
        ActivateCell(row, 1, true);
        break;
      }
    return false;
  }
  // The caller's list is emptied only after every setting has passed, so a refused call leaves it
  // unchanged.
  list->DeleteAll();
  return list->Append(m_settings.get());
}

const KcParamSettingDLP* KcDrilldownGridCtrl::GetSettingList() const {
  return m_settings->IsEmpty() ? nullptr : m_settings.get();
}

// ---------------------------------------------------- new-parameter grid

KcDrilldownNewParamGridCtrl::KcDrilldownNewParamGridCtrl() : m_settings(std::make_unique<KcParamSettingDLP>()) {}

KcDrilldownNewParamGridCtrl::~KcDrilldownNewParamGridCtrl() { m_settings->DeleteAll(); }

bool KcDrilldownNewParamGridCtrl::Initialize(KcDrawing* targetScene, KcDrilldownWizard* wizard) {
  if (GetColumnCount() > 0) return true;
  // This scene is only a starting value: FillFromFields takes the wizard's current target each
  // time.
  m_targetScene = targetScene;
  m_wizard = wizard;
  return drilldown_param_pages::InitializeGrid(*this);
}

KcPropertyValue* KcDrilldownNewParamGridCtrl::ParseValue(const CString& text, KeFieldType fieldType) {
  return m_wizard != nullptr ? m_wizard->ParseValue(text, fieldType) : nullptr;
}

void KcDrilldownNewParamGridCtrl::Clear() {
  OnEditCancel();
  DeleteAllItems();
  m_settings->DeleteAll();
}

bool KcDrilldownNewParamGridCtrl::FillFromFields() {
  if (GetColumnCount() == 0 || m_wizard == nullptr) return true;
  // The target may have changed since the page was first shown.
  m_targetScene = m_wizard->GetTargetScene();
  CStringArray passed;
  // Without a target scene nothing counts as passed, so every chosen field is proposed.
  if (m_targetScene != nullptr) {
    for (POSITION position = m_targetScene->GetParameters()->GetHeadPosition(); position != nullptr;) {
      KcVariable* parameter = m_targetScene->GetParameters()->GetNext(position);
      // The parameter's current value is preferred; the default counts only when there is none.
      KcField* value = parameter->GetValue() != nullptr ? parameter->GetValue() : parameter->GetDefaultValue();
      CString text;
      if (value != nullptr && value->GetExpression(text) && !text.IsEmpty()) passed.Add(text);
    }
    if (const KcParamSettingDLP* settings = m_wizard->GetTargetSettings())
      for (POSITION position = settings->GetHeadPosition(); position != nullptr;) {
        const KcParamSetting* setting = settings->GetNext(position);
        CString text = setting->GetValue() != nullptr ? setting->GetValue()->GetText() : CString();
        // Passed texts are compared with bare field names, so "=Country" has to become "Country".
        text.Remove('=');
        if (!text.IsEmpty()) passed.Add(text);
      }
  }
  CStringArray fields;
  fields.Copy(m_wizard->GetSelectedFields());
  return FillFromFields(fields, passed);
}

bool KcDrilldownNewParamGridCtrl::FillFromFields(const CStringArray& fields, const CStringArray& passed) {
  if (GetColumnCount() == 0) return true;
  SetRedraw(FALSE);
  Clear();
  // Names proposed in this run are not in the target scene yet, so they are collected here and
  // given to MakeUniqueParameterName to be avoided as well.
  CStringList proposed;
  bool filled = true;
  for (int i = 0; i < fields.GetSize() && filled; ++i) {
    const CString& field = fields[i];
    bool isPassed = false;
    // With the fields Country and City and "country" passed, Country is skipped and City gets a
    // row whose value is "=City".
    for (int j = 0; j < passed.GetSize() && !isPassed; ++j) isPassed = passed[j].CompareNoCase(field) == 0;
    if (isPassed) continue;
    CString name = field;
    // With no target scene the proposed name is the field's own.
    if (m_targetScene != nullptr) m_targetScene->MakeUniqueParameterName(name, field, &proposed);
    proposed.AddTail(name);
    const CString text = "=" + field;
    const int row = InsertItem(GetItemCount(), name);
    if (row < 0 || !SetItemText(row, 1, text)) {
      filled = false;
      break;
    }
    KcPropertyValue* value = ParseValue(text, drilldown_param_pages::kStringField);
    const int type = FieldTypeToPropertyType(drilldown_param_pages::kStringField);
    // A row whose value is no string keeps row data 0 and no setting, so
    // that no parameter comes of it; no field after it is proposed.
    if (value != nullptr && value->GetType() == type) {
      m_settings->AddTail(new KcParamSetting(name, type, value));
      // This nonzero row data marks a row that has a setting; OnCellValueChanged tests it before
      // replacing one.
      SetItemData(row, static_cast<DWORD_PTR>(type));
    } else {
      delete value;
      filled = false;
    }
  }
  SetRedraw(TRUE);
  Invalidate();
  return filled;
}

bool KcDrilldownNewParamGridCtrl::OnCellValueChanged(int nRow, int nCol, const CString& strNewText) {
  if (nCol != 0) return true;
  CString name = strNewText;
  name.Trim();
  const DWORD_PTR rowType = GetItemData(nRow);
  const KeFieldType fieldType = drilldown_param_pages::FieldTypeOfRow(rowType);
  const int type = FieldTypeToPropertyType(fieldType);
  // The old name is read from the cell and is the key to the setting, so this must run before the
  // cell takes the new text.
  CString old = GetItemText(nRow, 0);
  // Leaving the cell without a change skips the checks and keeps the setting.
  if (strNewText == old) return true;
  old.Trim();
  if (name.IsEmpty()) {
    drilldown_param_pages::Tell(IDS_INVALID_IDENTIFIER, name);
    return false;
  }
  // A change of case alone, such as Country to country, would find the row's own setting, so it is
  // let through before the search.
  if (name.CompareNoCase(old) != 0 && m_settings->Find(name) != nullptr) {
    drilldown_param_pages::Tell(IDS_IDENTIFIER_ALREADY_DEFINED, name);
    return false;
  }
  KcParamSetting* previous = m_settings->Find(old);
  if (rowType == 0 || previous == nullptr) {
    // A row whose value never parsed stays without a setting: no parameter
    // comes of it, least of all in a target scene that does not exist yet.
    return true;
  }
  SetItemData(nRow, static_cast<DWORD_PTR>(type));
  const CString text = GetItemText(nRow, 1);
  // The replacement setting needs a value of its own, since the previous one is deleted with its
  // setting; it is parsed again from the value column. An empty text gives a setting without a
  // value.
  KcPropertyValue* value = text.IsEmpty() ? nullptr : ParseValue(text, fieldType);
  // In the old one's place, so that the settings keep the rows' order.
  POSITION at = m_settings->GetHeadPosition();
  while (at != nullptr && m_settings->GetAt(at) != previous) m_settings->GetNext(at);
  // The insertion comes before the removal, because the position belongs to the setting being
  // replaced.
  m_settings->InsertAfter(at, new KcParamSetting(name, type, value));
  m_settings->Remove(previous);
  delete previous;
  return true;
}

bool KcDrilldownNewParamGridCtrl::ValidateCellValue(int nRow, int nCol, CString& strNewText) {
  if (!OnCellValueChanged(nRow, nCol, strNewText)) return false;
  // The cell shows the name as taken.
  if (nCol == 0) strNewText.Trim();
  return true;
}

KcGridCellCtrl* KcDrilldownNewParamGridCtrl::GetCellCtrl(int, int nCol) { return nCol == 0 ? &m_gridEdit : nullptr; }

bool KcDrilldownNewParamGridCtrl::GetSettings(KcParamSettingDLP* list) {
  if (list == nullptr) return false;
  // The settings outlive the window: the wizard reads them after Finish.
  if (GetSafeHwnd() != nullptr) SaveCurrentCellValue();
  list->DeleteAll();
  return list->Append(m_settings.get());
}

// ------------------------------------------------ target-parameter page

KcDrilldownWiz3::KcDrilldownWiz3() : KcDrilldownWizPpg(IDD_DRILLDOWN_TARGET_PARAMS) {}

KcDrilldownWiz3::~KcDrilldownWiz3() = default;

BOOL KcDrilldownWiz3::OnInitDialog() {
  KcDrilldownWizPpg::OnInitDialog();
  if (!m_grid.SubclassDlgItem(drilldown_ids::kTargetParameters, this)) return FALSE;
  if (CFont* font = KcUtils::GetDefaultUIFont()) m_grid.SetFont(font);
  KcDrilldownWizard* wizard = GetWizard();
  if (wizard == nullptr) return TRUE;
  // Initialize has to come before LoadParameters, which reports success and lists nothing while
  // the grid has no columns.
  m_grid.Initialize(wizard->GetSourceScene(), wizard);
  if (!m_grid.LoadParameters(wizard->GetTargetScene()))
    KcUtils::KorMessageBox(wizard, LoadStudioString(IDS_DRILLDOWN_PARAMETERS_PROBLEM), AfxGetAppName(), MB_OK);
  return TRUE;
}

bool KcDrilldownWiz3::SetTargetScene(KcDrawing* scene) {
  // Before the page has a window there is nothing to fill; OnInitDialog then loads the wizard's
  // target scene itself. A failed listing is reported to the user, but the result is still true.
  if (m_grid.GetSafeHwnd() != nullptr && !m_grid.LoadParameters(scene))
    KcUtils::KorMessageBox(GetWizard(), LoadStudioString(IDS_DRILLDOWN_PARAMETERS_PROBLEM), AfxGetAppName(), MB_OK);
  return true;
}

bool KcDrilldownWiz3::CanNextStep() {
  if (!m_grid.SaveCurrentCellValue()) return false;
  KcDrilldownWizard* wizard = GetWizard();
  KcDrawing* target = wizard != nullptr ? wizard->GetTargetScene() : nullptr;
  // Past this test the wizard is known to be there too, because the target is null without one.
  if (target == nullptr) return false;
  // The scene name and the viewpoint name must both parse to text values. Each stays in its own
  // pointer until both have passed, so an early return frees what was made.
  std::unique_ptr<KcPropertyValue> scene(wizard->ParseValue(target->GetName(), drilldown_param_pages::kStringField));
  if (scene == nullptr || scene->GetType() != PropertyText) return false;
  std::unique_ptr<KcPropertyValue> viewpoint(
      wizard->ParseValue(LoadStudioString(IDS_DEFAULT_VIEWPOINT_NAME), drilldown_param_pages::kStringField));
  if (viewpoint == nullptr || viewpoint->GetType() != PropertyText) return false;
  KcActionJump jump;
  jump.SetScene(scene.release());
  jump.SetViewpoint(viewpoint.release());
  // An invalid or empty setting keeps the page with its value cell open.
  if (!m_grid.GetSettings(jump.GetSettings())) return false;
  // The jump is local to this method, so the page keeps a clone. Every failure returns before this
  // line and leaves the jump kept earlier in place.
  SetJumpAction(&jump);
  // The next page leaves out fields whose values are passed here, so it is refreshed only once
  // these settings have been accepted.
  wizard->RefreshNewParameters();
  return true;
}

void KcDrilldownWiz3::SetJumpAction(const KcActionJump* jump) {
  m_jump.reset(jump != nullptr ? static_cast<KcActionJump*>(jump->Clone()) : nullptr);
}

KcActionJump* KcDrilldownWiz3::GetJumpActionCopy() const {
  // The caller owns the copy; GetJumpAction instead lends the page's own.
  return m_jump != nullptr ? static_cast<KcActionJump*>(m_jump->Clone()) : nullptr;
}

// ---------------------------------------------------- new-parameter page

KcDrilldownWiz4::KcDrilldownWiz4() : KcDrilldownWizPpg(IDD_DRILLDOWN_NEW_PARAMS) {}

KcDrilldownWiz4::~KcDrilldownWiz4() = default;

BOOL KcDrilldownWiz4::OnInitDialog() {
  KcDrilldownWizPpg::OnInitDialog();
  if (!m_grid.SubclassDlgItem(drilldown_ids::kNewParameters, this)) return FALSE;
  if (CFont* font = KcUtils::GetDefaultUIFont()) m_grid.SetFont(font);
  KcDrilldownWizard* wizard = GetWizard();
  if (wizard == nullptr) return TRUE;
  m_grid.Initialize(wizard->GetTargetScene(), wizard);
  m_grid.FillFromFields();
  return TRUE;
}

bool KcDrilldownWiz4::CanNextStep() {
  // A name being typed is taken before Finish, or the page stays.
  return m_grid.GetSafeHwnd() == nullptr || m_grid.SaveCurrentCellValue();
}

bool KcDrilldownWiz4::Refresh() {
  // This can be called before the page is first shown: the grid then has no columns and the call
  // changes nothing. Once shown, the rows are rebuilt from the fields, so names the user had
  // changed are proposed afresh.
  m_grid.FillFromFields();
  return true;
}

bool KcDrilldownWiz4::GetSettings(KcParamSettingDLP* list) { return m_grid.GetSettings(list); }
