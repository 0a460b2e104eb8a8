#include "client/korbench/actions/drilldown_param_pages.h"

#include "client/korbench/actions/action_kinds.h"
#include "client/korbench/props/param_setting.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/shell/korbench_app.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/field.h"
#include "gpk/props/property_type.h"
#include "gpk/props/variable.h"
#include "platform/afx/win_app.h"
#include "resources/korbenchres/resource.h"

namespace {
namespace drilldown_param_pages {

// The field type of string values.
constexpr auto kStringField = static_cast<KeFieldType>(8);

// The two column titles of a settings list.
void InsertColumns(CListCtrl& list) {
  const CString titles = LoadStudioString(IDS_SETTINGS_COLUMNS);
  const int bar = titles.Find('|');
  const CString name = bar >= 0 ? titles.Left(bar) : titles;
  CString value = bar >= 0 ? titles.Mid(bar + 1) : CString();
  if (const int end = value.Find('|'); end >= 0) value = value.Left(end);
  CRect client;
  list.GetClientRect(&client);
  const int half = client.Width() / 2;
  list.InsertColumn(0, name, LVCFMT_LEFT, half);
  list.InsertColumn(1, value, LVCFMT_LEFT, client.Width() - half);
}

}  // namespace drilldown_param_pages
}  // namespace

// -------------------------------------------------------------- proposals

KcDrilldownProposals::KcDrilldownProposals(Parser parser)
    : m_parser(std::move(parser)), m_settings(std::make_unique<KcParamSettingDLP>()) {}

KcDrilldownProposals::~KcDrilldownProposals() { Clear(); }

void KcDrilldownProposals::Clear() {
  m_rows.clear();
  m_settings->DeleteAll();
}

bool KcDrilldownProposals::Fill(const CStringArray& fields, KcDrawing* target, const CStringArray& excluded) {
  Clear();
  CStringList proposed;
  for (int i = 0; i < fields.GetSize(); ++i) {
    const CString& field = fields[i];
    bool passed = false;
    for (int j = 0; j < excluded.GetSize() && !passed; ++j) passed = excluded[j].CompareNoCase(field) == 0;
    if (passed) continue;
    CString name = field;
    if (target != nullptr) target->MakeUniqueParameterName(name, field, &proposed);
    proposed.AddTail(name);
    Row row;
    row.name = name;
    row.text = "=" + field;
    KcPropertyValue* value = m_parser(row.text);
    const int type = FieldTypeToPropertyType(drilldown_param_pages::kStringField);
    const bool valid = value != nullptr && value->GetType() == type;
    // A value that is not a string makes no setting, so that no parameter
    // comes of the row.
    if (valid)
      m_settings->AddTail(new KcParamSetting(name, type, value));
    else
      delete value;
    row.type = valid ? type : 0;
    m_rows.push_back(row);
    if (!valid) return false;
  }
  return true;
}

bool KcDrilldownProposals::Rename(int row, const CString& newName, CString* clash) {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return false;
  Row& entry = m_rows[static_cast<size_t>(row)];
  CString name = newName;
  name.Trim();
  if (name.IsEmpty()) return false;
  if (name == entry.name) return true;
  if (name.CompareNoCase(entry.name) != 0 && m_settings->Find(name) != nullptr) {
    if (clash != nullptr) *clash = name;
    return false;
  }
  // A row left without a setting stays without one: its value never
  // parsed, so no parameter comes of it.
  if (KcParamSetting* old = m_settings->Find(entry.name)) {
    const int type = old->GetType();
    KcPropertyValue* value = old->GetValue() != nullptr ? old->GetValue()->Clone() : nullptr;
    m_settings->Remove(old);
    delete old;
    m_settings->AddTail(new KcParamSetting(name, type, value));
  }
  entry.name = name;
  return true;
}

bool KcDrilldownProposals::GetSettings(KcParamSettingDLP* list) const {
  if (list == nullptr) return false;
  list->DeleteAll();
  // Row order.
  for (const Row& row : m_rows)
    if (KcParamSetting* setting = m_settings->Find(row.name)) {
      KcParamSetting* copy = setting->Clone();
      if (copy == nullptr) return false;
      list->AddTail(copy);
    }
  return true;
}

// ------------------------------------------------ target-parameter page

KcDrilldownWiz3::KcDrilldownWiz3()
    : KcDrilldownWizPpg(IDD_DRILLDOWN_TARGET_PARAMS), m_settings(std::make_unique<KcParamSettingDLP>()) {}

KcDrilldownWiz3::~KcDrilldownWiz3() { m_settings->DeleteAll(); }

BOOL KcDrilldownWiz3::OnInitDialog() {
  KcDrilldownWizPpg::OnInitDialog();
  if (!m_list.SubclassDlgItem(drilldown_ids::kTargetParameters, this)) return FALSE;
  if (CFont* font = KcUtils::GetDefaultUIFont()) m_list.SetFont(font);
  drilldown_param_pages::InsertColumns(m_list);
  KcDrilldownWizard* wizard = GetWizard();
  if (wizard != nullptr && !LoadParameters(wizard->GetTargetScene()))
    KcUtils::KorMessageBox(wizard, LoadStudioString(IDS_DRILLDOWN_PARAMETERS_PROBLEM), AfxGetAppName(), MB_OK);
  return TRUE;
}

bool KcDrilldownWiz3::SetTargetScene(KcDrawing* scene) {
  if (m_list.GetSafeHwnd() != nullptr && !LoadParameters(scene))
    KcUtils::KorMessageBox(GetWizard(), LoadStudioString(IDS_DRILLDOWN_PARAMETERS_PROBLEM), AfxGetAppName(), MB_OK);
  return true;
}

bool KcDrilldownWiz3::LoadParameters(KcDrawing* scene) {
  if (scene == nullptr || m_list.GetSafeHwnd() == nullptr) return true;
  m_list.SetRedraw(FALSE);
  m_list.DeleteAllItems();
  m_settings->DeleteAll();
  bool listed = true;
  for (POSITION position = scene->GetParameters()->GetHeadPosition(); position != nullptr && listed;) {
    KcVariable* parameter = scene->GetParameters()->GetNext(position);
    const int row = m_list.InsertItem(m_list.GetItemCount(), parameter->GetName());
    if (row < 0) {
      listed = false;
      break;
    }
    m_list.SetItemData(row, static_cast<DWORD_PTR>(parameter->GetDataType()));
    CString text;
    if (parameter->GetDefaultValue() != nullptr && parameter->GetDefaultValue()->GetExpression(text)) {
      // A default value the parameter's type takes is the value the jump
      // gives; a parameter without one is not set by the jump.
      const int type = FieldTypeToPropertyType(parameter->GetDataType());
      if (KcPropertyValue* value = CreatePropertyValueFromText(text, type))
        m_settings->AddTail(new KcParamSetting(parameter->GetName(), type, value));
    }
    if (!m_list.SetItemText(row, 1, text)) listed = false;
  }
  m_list.SetRedraw(TRUE);
  m_list.Invalidate();
  return listed;
}

bool KcDrilldownWiz3::CanNextStep() {
  KcDrilldownWizard* wizard = GetWizard();
  KcDrawing* target = wizard != nullptr ? wizard->GetTargetScene() : nullptr;
  if (target == nullptr) return false;
  std::unique_ptr<KcPropertyValue> scene(wizard->ParseValue(target->GetName(), drilldown_param_pages::kStringField));
  if (scene == nullptr || scene->GetType() != PropertyText) return false;
  std::unique_ptr<KcPropertyValue> viewpoint(
      wizard->ParseValue(LoadStudioString(IDS_DEFAULT_VIEWPOINT_NAME), drilldown_param_pages::kStringField));
  if (viewpoint == nullptr || viewpoint->GetType() != PropertyText) return false;
  // Every setting needs a value of its parameter's type.
  for (POSITION position = m_settings->GetHeadPosition(); position != nullptr;) {
    const KcParamSetting* setting = m_settings->GetNext(position);
    if (!setting->IsValid() || setting->GetValue()->GetText().IsEmpty()) return false;
  }
  KcActionJump jump;
  jump.SetScene(scene.release());
  jump.SetViewpoint(viewpoint.release());
  if (!jump.GetSettings()->Append(m_settings.get())) return false;
  SetJumpAction(&jump);
  wizard->RefreshNewParameters();
  return true;
}

void KcDrilldownWiz3::SetJumpAction(const KcActionJump* jump) {
  m_jump.reset(jump != nullptr ? static_cast<KcActionJump*>(jump->Clone()) : nullptr);
}

KcActionJump* KcDrilldownWiz3::GetJumpActionCopy() const {
  return m_jump != nullptr ? static_cast<KcActionJump*>(m_jump->Clone()) : nullptr;
}

const KcParamSettingDLP* KcDrilldownWiz3::GetGridSettings() const {
  return m_settings->IsEmpty() ? nullptr : m_settings.get();
}

// ---------------------------------------------------- new-parameter page

KcDrilldownWiz4::KcDrilldownWiz4() : KcDrilldownWizPpg(IDD_DRILLDOWN_NEW_PARAMS) {
  m_proposals = std::make_unique<KcDrilldownProposals>([this](const CString& text) -> KcPropertyValue* {
    KcDrilldownWizard* wizard = GetWizard();
    return wizard != nullptr ? wizard->ParseValue(text, drilldown_param_pages::kStringField) : nullptr;
  });
}

KcDrilldownWiz4::~KcDrilldownWiz4() = default;

BOOL KcDrilldownWiz4::OnInitDialog() {
  KcDrilldownWizPpg::OnInitDialog();
  if (!m_list.SubclassDlgItem(drilldown_ids::kNewParameters, this)) return FALSE;
  if (CFont* font = KcUtils::GetDefaultUIFont()) m_list.SetFont(font);
  drilldown_param_pages::InsertColumns(m_list);
  Refresh();
  return TRUE;
}

bool KcDrilldownWiz4::Refresh() {
  KcDrilldownWizard* wizard = GetWizard();
  if (wizard == nullptr) return true;
  KcDrawing* target = wizard->GetTargetScene();
  // The fields already passed to the target's own parameters are not
  // proposed again.
  CStringArray passed;
  if (target != nullptr) {
    for (POSITION position = target->GetParameters()->GetHeadPosition(); position != nullptr;) {
      KcVariable* parameter = target->GetParameters()->GetNext(position);
      KcField* value = parameter->GetValue() != nullptr ? parameter->GetValue() : parameter->GetDefaultValue();
      CString text;
      if (value != nullptr && value->GetExpression(text) && !text.IsEmpty()) passed.Add(text);
    }
    if (const KcParamSettingDLP* settings = wizard->GetTargetSettings())
      for (POSITION position = settings->GetHeadPosition(); position != nullptr;) {
        const KcParamSetting* setting = settings->GetNext(position);
        CString text = setting->GetValue() != nullptr ? setting->GetValue()->GetText() : CString();
        text.Remove('=');
        if (!text.IsEmpty()) passed.Add(text);
      }
  }
  const bool filled = m_proposals->Fill(wizard->GetSelectedFields(), target, passed);
  ShowRows();
  return filled;
}

void KcDrilldownWiz4::ShowRows() {
  if (m_list.GetSafeHwnd() == nullptr) return;
  m_list.SetRedraw(FALSE);
  m_list.DeleteAllItems();
  for (const KcDrilldownProposals::Row& row : m_proposals->GetRows()) {
    const int index = m_list.InsertItem(m_list.GetItemCount(), row.name);
    if (index < 0) break;
    m_list.SetItemText(index, 1, row.text);
    m_list.SetItemData(index, static_cast<DWORD_PTR>(row.type));
  }
  m_list.SetRedraw(TRUE);
  m_list.Invalidate();
}

bool KcDrilldownWiz4::GetSettings(KcParamSettingDLP* list) const { return m_proposals->GetSettings(list); }

const KcParamSettingDLP* KcDrilldownWiz4::GetGridSettings() const { return &m_proposals->GetSettingList(); }
