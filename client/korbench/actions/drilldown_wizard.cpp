/*
 * Runs the wizard that gathers a target scene, the query fields to pass and the parameters that
 * take them, and keeps these answers in its pages until they are read through the wizard. A page
 * finds the wizard as its parent window and uses it for shared data and for the Back and Next
 * buttons. CanNextStep stores what a page holds, and PrepareNextPage relies on the scene stored
 * that way to choose the page after the fields. PrepareFinish has to run before the new
 * parameters' settings are read, because it fills them. The wizard is also the site of its own
 * parser and resolves names against the lists its constructor collects.
 */
#include "client/korbench/actions/drilldown_wizard.h"

#include "client/korbench/actions/action_kinds.h"
#include "client/korbench/actions/drilldown_param_pages.h"
#include "client/korbench/formula/formula_name_resolver.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/publish_services.h"
#include "client/korbench/props/param_setting.h"
#include "client/korbench/props/property_interface.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/query/column.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/korbench_app.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/variable.h"
#include "platform/afx/dialogs/property_sheet.h"
#include "platform/afx/win_app.h"
#include "resources/korbenchres/resource.h"

namespace {
namespace drilldown_wizard {

// The text trimmed, with every tab and line feed removed.
CString RemoveWhiteSpace(const CString& text) {
  // Spaces inside the text survive, since Trim works on the two ends: " Sales\tBy Region " becomes
  // "SalesBy Region".
  CString stripped = text;
  stripped.Remove('\t');
  stripped.Remove('\n');
  stripped.Remove('\r');
  stripped.Trim();
  return stripped;
}

}  // namespace drilldown_wizard
}  // namespace

// ------------------------------------------------------------------ pages

KcDrilldownWizPpg::KcDrilldownWizPpg(UINT templateId) : KcDynWizardPpg(templateId) {
  SetCaption(LoadStudioString(IDS_DRILLDOWN_WIZARD));
}

// Null when the parent window is not a drill-down wizard, so callers test the result before use.
KcDrilldownWizard* KcDrilldownWizPpg::GetWizard() const { return dynamic_cast<KcDrilldownWizard*>(GetParent()); }

KcDrilldownWizStart::KcDrilldownWizStart() : KcDrilldownWizPpg(IDD_DRILLDOWN_START) {}

BOOL KcDrilldownWizStart::OnInitDialog() {
  KcDrilldownWizPpg::OnInitDialog();
  if (KcDrilldownWizard* wizard = GetWizard()) wizard->SetButtons(PSWIZB_NEXT);
  return TRUE;
}

// ------------------------------------------------------------- scene page

KcDrilldownWiz2::KcDrilldownWiz2() : KcDrilldownWizPpg(IDD_DRILLDOWN_SCENE) {}

BOOL KcDrilldownWiz2::OnInitDialog() {
  KcDrilldownWizPpg::OnInitDialog();
  CWnd* combo = GetDlgItem(drilldown_ids::kTargetScene);
  // FALSE tells the dialog manager not to set the default focus; it does not close the page.
  if (combo == nullptr) return FALSE;
  if (CFont* font = KcUtils::GetDefaultUIFont()) combo->SetFont(font);
  m_target = nullptr;
  m_newScene = false;
  KcDrilldownWizard* wizard = GetWizard();
  KcProjectDoc* document = wizard != nullptr ? wizard->GetDocument() : nullptr;
  if (document != nullptr)
    for (POSITION position = document->GetDrawings().GetHeadPosition(); position != nullptr;) {
      KcDrawing* scene = document->GetDrawings().GetNext(position);
      // The position is taken from the reply because a sorting combo may insert the name anywhere;
      // a negative reply is an error, and filling stops there.
      const LRESULT index = combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(scene->GetObjectName().GetString()));
      if (index < 0) return FALSE;
      combo->SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(scene));
    }
  if (wizard != nullptr) wizard->SetButtons(PSWIZB_BACK);
  return TRUE;
}

BOOL KcDrilldownWiz2::OnSetActive() {
  const BOOL active = CPropertyPage::OnSetActive();
  // False sends the flags even if they equal the remembered ones, because the buttons on show may
  // still belong to the page that was just left.
  UpdateButtons(false);
  return active;
}

void KcDrilldownWiz2::ReadName() {
  CString text;
  if (CWnd* combo = GetDlgItem(drilldown_ids::kTargetScene)) {
    const int selected = static_cast<int>(combo->SendMessage(CB_GETCURSEL));
    combo->GetWindowText(text);
    // The edit text wins over the list selection. The selected entry is read only when the edit
    // part is empty, so a name typed over an old selection is kept.
    if (text.IsEmpty() && selected >= 0) {
      const int length = static_cast<int>(combo->SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(selected)));
      if (length > 0) {
        // The buffer has one character more than the reported length for the closing null, and
        // ReleaseBuffer then sets the string's length from that null.
        combo->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(selected),
                           reinterpret_cast<LPARAM>(text.GetBuffer(length + 1)));
        text.ReleaseBuffer();
      }
    }
  }
  text.Trim();
  m_name = text;
}

// Reads the name again before deciding, so m_name follows the typing and GetSceneName is current
// even before Next is pressed.
void KcDrilldownWiz2::UpdateButtons(bool onlyChanges) {
  KcDrilldownWizard* wizard = GetWizard();
  if (wizard == nullptr) return;
  ReadName();
  const bool ok = !m_name.IsEmpty() && !drilldown_wizard::RemoveWhiteSpace(m_name).IsEmpty();
  const DWORD flags = ok ? PSWIZB_BACK | PSWIZB_NEXT : PSWIZB_BACK;
  // Typing a further letter leaves the flags as they were, so this spares the sheet a message for
  // each keystroke.
  if (onlyChanges && wizard->GetButtons() == flags) return;
  wizard->SetButtons(flags);
}

// Settles the target in one of two forms: an existing scene, with m_newScene false, or a new name
// the user has confirmed, with m_target null. GetTargetScene depends on this pair, and so does the
// choice of the page after the fields. False keeps the user on this page.
bool KcDrilldownWiz2::CanNextStep() {
  if (GetSafeHwnd() == nullptr) return false;
  ReadName();
  KcDrilldownWizard* wizard = GetWizard();
  if (wizard == nullptr) return false;
  if (m_name.IsEmpty()) {
    KcUtils::KorMessageBox(wizard, LoadStudioString(IDS_DRILLDOWN_NO_SCENE), AfxGetAppName(),
                           MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (drilldown_wizard::RemoveWhiteSpace(m_name).IsEmpty()) {
    KcUtils::KorMessageBox(wizard, FormatStudioText(IDS_NAME_NOT_IDENTIFIER, m_name), AfxGetAppName(),
                           MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  KcProjectDoc* document = wizard->GetDocument();
  // The lookup uses the stripped name and decides by name, so typing the name of an existing scene
  // has the same effect as picking it from the list.
  KcDrawing* found = document != nullptr ? document->FindDrawing(drilldown_wizard::RemoveWhiteSpace(m_name), false)
                                         : nullptr;
  if (found != nullptr) {
    m_target = found;
    m_newScene = false;
    // The target page learns of the scene here, before it can be shown, since its contents depend
    // on that scene's parameters.
    wizard->SetTargetScene(found);
    return true;
  }
  // An unknown name may be a typing error, so a new scene needs a clear Yes; with No, the target
  // and the m_newScene flag stay as they were.
  if (KcUtils::KorMessageBox(wizard, LoadStudioString(IDS_DRILLDOWN_NEW_SCENE), AfxGetAppName(),
                             MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  m_target = nullptr;
  m_newScene = true;
  return true;
}

BOOL KcDrilldownWiz2::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == drilldown_ids::kTargetScene) {
    if (HIWORD(wParam) == CBN_SELCHANGE) {
      // The combo sends CBN_SELCHANGE before its edit text changes, so reading the name now could
      // give the old one. A selection is taken as a name, and Next is enabled directly.
      if (KcDrilldownWizard* wizard = GetWizard()) wizard->SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
    } else if (HIWORD(wParam) == CBN_EDITCHANGE) {
      UpdateButtons(true);
    }
    return TRUE;
  }
  return KcDrilldownWizPpg::OnCommand(wParam, lParam);
}

// ------------------------------------------------------------ fields page

KcDrilldownWiz1::KcDrilldownWiz1() : KcDrilldownWizPpg(IDD_DRILLDOWN_FIELDS) {}

BOOL KcDrilldownWiz1::OnInitDialog() {
  KcDrilldownWizPpg::OnInitDialog();
  // The list members have no window until they are attached here; filling the lists and
  // UpdateButtons both depend on it.
  if (!m_available.SubclassDlgItem(drilldown_ids::kAvailableFields, this) ||
      !m_chosen.SubclassDlgItem(drilldown_ids::kChosenFields, this))
    return FALSE;
  if (CFont* font = KcUtils::GetDefaultUIFont()) {
    m_available.SetFont(font);
    m_chosen.SetFont(font);
  }
  CStringArray names;
  if (KcDrilldownWizard* wizard = GetWizard()) {
    wizard->GetFieldNames(names);
    FillList(m_available, names);
    wizard->SetButtons(PSWIZB_BACK);
  }
  UpdateButtons(true);
  return TRUE;
}

BOOL KcDrilldownWiz1::OnSetActive() {
  const BOOL active = CPropertyPage::OnSetActive();
  UpdateButtons(false);
  return active;
}

void KcDrilldownWiz1::FillList(CListBox& list, const CStringArray& texts) {
  // Drawing is off while the list is refilled, so it repaints once at the end instead of after
  // each entry.
  list.SetRedraw(FALSE);
  list.ResetContent();
  for (int i = 0; i < texts.GetSize(); ++i)
    if (list.AddString(texts[i]) < 0) break;
  // Selects the first entry, so the single-move button can be used at once; on an empty list this
  // leaves no selection.
  list.SetCurSel(0);
  list.SetRedraw(TRUE);
  UpdateButtons(true);
}

// The single-move buttons follow the selection of their source list and the move-all buttons
// follow its count. Next needs at least one chosen field. It has to run after each change of
// either list or selection, or the buttons go stale.
void KcDrilldownWiz1::UpdateButtons(bool onlyChanges) {
  if (m_available.GetSafeHwnd() == nullptr) return;
  auto enable = [this](UINT id, bool on) {
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(on);
  };
  enable(drilldown_ids::kChooseField, m_available.GetCurSel() >= 0);
  enable(drilldown_ids::kRemoveField, m_chosen.GetCurSel() >= 0);
  enable(drilldown_ids::kRemoveAllFields, m_chosen.GetCount() > 0);
  enable(drilldown_ids::kChooseAllFields, m_available.GetCount() > 0);
  KcDrilldownWizard* wizard = GetWizard();
  if (wizard == nullptr) return;
  const DWORD flags = m_chosen.GetCount() > 0 ? PSWIZB_BACK | PSWIZB_NEXT : PSWIZB_BACK;
  if (onlyChanges && wizard->GetButtons() == flags) return;
  wizard->SetButtons(flags);
}

// Moves the selected entry and keeps a selection in both lists, so repeated clicks walk through
// the source list. Without a selection nothing happens.
void KcDrilldownWiz1::MoveOne(CListBox& from, CListBox& to) {
  const int index = from.GetCurSel();
  if (index < 0) return;
  // The text is copied out first, because DeleteString discards the entry it comes from.
  CString text;
  from.GetText(index, text);
  const int added = to.AddString(text);
  from.DeleteString(static_cast<UINT>(index));
  const int count = from.GetCount();
  // The entry that slid into the gap is selected, or the one before it at the end. With three
  // entries, removing index 0 keeps 0, removing index 2 leaves two entries and selects 1, and
  // removing the last remaining one gives -1, no selection.
  from.SetCurSel(count == 0 ? -1 : (index < count ? index : index - 1));
  from.Invalidate();
  to.SetCurSel(added);
  to.Invalidate();
}

void KcDrilldownWiz1::MoveEvery(CListBox& from, CListBox& to) {
  // The source keeps its entries until the loop is done, so the index and the count stay valid;
  // ResetContent then empties it in one step.
  for (int index = 0; index < from.GetCount(); ++index) {
    CString text;
    from.GetText(index, text);
    to.AddString(text);
  }
  from.ResetContent();
  to.Invalidate();
}

void KcDrilldownWiz1::MoveSelected() {
  MoveOne(m_available, m_chosen);
  UpdateButtons(true);
}

void KcDrilldownWiz1::MoveAll() {
  MoveEvery(m_available, m_chosen);
  UpdateButtons(true);
}

void KcDrilldownWiz1::RemoveSelected() {
  MoveOne(m_chosen, m_available);
  UpdateButtons(true);
}

void KcDrilldownWiz1::RemoveAll() {
  MoveEvery(m_chosen, m_available);
  UpdateButtons(true);
}

// Rebuilds the array from the chosen list, in the list's order. If the list has no window yet the
// array is left empty.
void KcDrilldownWiz1::CollectSelectedFields() {
  m_fields.RemoveAll();
  if (m_chosen.GetSafeHwnd() == nullptr) return;
  for (int index = 0; index < m_chosen.GetCount(); ++index) {
    CString text;
    m_chosen.GetText(index, text);
    m_fields.Add(text);
  }
}

const CStringArray& KcDrilldownWiz1::GetSelectedFields() {
  // Covers a call made before Next has been pressed on this page. Once the array has entries it is
  // returned as it stands, so later moves show after the next CollectSelectedFields.
  if (m_fields.GetSize() == 0) CollectSelectedFields();
  return m_fields;
}

// Collects again each time, so going back, changing the choice and pressing Next replaces the
// earlier fields. An empty choice is held off by the disabled Next button, not by this result.
bool KcDrilldownWiz1::CanNextStep() {
  CollectSelectedFields();
  return true;
}

BOOL KcDrilldownWiz1::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  switch (id) {
    case drilldown_ids::kChooseField:
      if (code == BN_CLICKED) MoveSelected();
      return TRUE;
    case drilldown_ids::kChooseAllFields:
      if (code == BN_CLICKED) MoveAll();
      return TRUE;
    case drilldown_ids::kRemoveField:
      if (code == BN_CLICKED) RemoveSelected();
      return TRUE;
    case drilldown_ids::kRemoveAllFields:
      if (code == BN_CLICKED) RemoveAll();
      return TRUE;
    case drilldown_ids::kAvailableFields:
    case drilldown_ids::kChosenFields:
      // A double click acts like the single-move button of the list it happened in.
      if (code == LBN_DBLCLK) {
        if (id == drilldown_ids::kAvailableFields)
          MoveSelected();
        else
          RemoveSelected();
      } else if (code == LBN_SELCHANGE) {
        UpdateButtons(true);
      }
      // Other notifications from these controls end here as handled and do not reach the base
      // class.
      return TRUE;
    default:
      return KcDrilldownWizPpg::OnCommand(wParam, lParam);
  }
}

// ----------------------------------------------------------------- wizard

KcDrilldownWizard::KcDrilldownWizard(CWnd* parent, KcQuery* query, KcDrawing* templateScene, KcProjectDoc* document,
                                     KcDrawingLevel* level, KcPropertyBag* element)
    : KcDynWizardDlg(IDS_DRILLDOWN_WIZARD, parent),
      m_query(query),
      m_templateScene(templateScene),
      m_document(document),
      m_level(level),
      m_element(element),
      m_parameters(std::make_unique<KcVariableDLP>()),
      m_columns(std::make_unique<KcColumnDLP>()),
      m_objects(std::make_unique<KcPropertyInterfaceDLP>()),
      m_parser(std::make_unique<KcFunctionParser>()),
      m_startPage(new KcDrilldownWizStart),
      m_scenePage(new KcDrilldownWiz2),
      m_fieldsPage(new KcDrilldownWiz1),
      m_targetPage(new KcDrilldownWiz3),
      m_newPage(new KcDrilldownWiz4),
      m_newSettings(std::make_unique<KcParamSettingDLP>()) {
  // The lists must be filled before the loop below gives the object names to the parser. Without a
  // level they stay empty and the parser knows just the constants.
  if (KcDrawing* scene = level != nullptr ? level->GetDrawing() : nullptr)
    scene->GetVisibleParameters(m_parameters.get(), m_columns.get());
  if (level != nullptr) level->CollectPropertyInterfaces(m_objects.get(), true);
  // The parser calls back into this object, through ResolveName, for names it meets in a text.
  m_parser->SetSite(this);
  m_parser->AddStandardConstants();
  m_parser->AddColorConstants();
  for (POSITION position = m_objects->GetHeadPosition(); position != nullptr;)
    m_parser->AddVariableName(m_objects->GetNext(position)->GetName());
  // The order of this list is the order of the pages in the sheet; PrepareNextPage and
  // PreparePreviousPage step in where the path departs from it.
  for (KcDynWizardPpg* page : std::initializer_list<KcDynWizardPpg*>{m_startPage, m_scenePage, m_fieldsPage,
                                                                     m_targetPage, m_newPage}) {
    m_pPages->AddTail(page);
    AddPage(page);
  }
  SetWizardMode();
}

KcDrilldownWizard::~KcDrilldownWizard() {
  m_objects->DeleteAll();
  m_newSettings->DeleteAll();
}

KcPropertyValue* KcDrilldownWizard::ParseValue(const CString& text, KeFieldType fieldType) {
  return m_parser->ParsePropertyValue(CString(), text, fieldType, true, false);
}

// The array is emptied first, so a false result leaves no names from an earlier call. Columns that
// share a name each get an entry.
bool KcDrilldownWizard::GetFieldNames(CStringArray& names) const {
  names.RemoveAll();
  if (m_query == nullptr) return false;
  KcColumnDLP columns;
  if (!m_query->GetColumnNames(&columns, false)) return false;
  for (POSITION position = columns.GetHeadPosition(); position != nullptr;) {
    // The output name: the alias, else the column without its table.
    CString name = columns.GetNext(position)->GetEffectiveName();
    // Cuts at the last dot: "Orders.City" has it at 6, and Mid(7) gives "City". Without a dot the
    // result is -1 and the name stays whole, while "Orders." yields nothing and is left out below.
    if (const int dot = name.ReverseFind('.'); dot >= 0) name = name.Mid(dot + 1);
    if (!name.IsEmpty()) names.Add(name);
  }
  return names.GetSize() > 0;
}

KcDrawing* KcDrilldownWizard::GetSourceScene() {
  if (m_sourceSceneFound) return m_sourceScene;
  // The flag means that the search was made, not that it succeeded, so a null result is also kept
  // and the scenes are searched once.
  m_sourceSceneFound = true;
  if (m_document == nullptr || m_templateScene == nullptr) return nullptr;
  for (POSITION position = m_document->GetDrawings().GetHeadPosition(); position != nullptr;) {
    KcDrawing* scene = m_document->GetDrawings().GetNext(position);
    // The template may be a project scene itself or lie inside one; the first match in the
    // project's order wins.
    if (scene == m_templateScene || scene->ContainsDrawing(m_templateScene, false)) {
      m_sourceScene = scene;
      break;
    }
  }
  return m_sourceScene;
}

// The calls from here to RefreshNewParameters pass through to the page that holds the data, so the
// wizard keeps no second copy that could differ from it.
CString KcDrilldownWizard::GetSceneName() const { return m_scenePage->GetSceneName(); }

KcDrawing* KcDrilldownWizard::GetTargetScene() const { return m_scenePage->GetTargetScene(); }

const CStringArray& KcDrilldownWizard::GetSelectedFields() { return m_fieldsPage->GetSelectedFields(); }

const KcParamSettingDLP* KcDrilldownWizard::GetTargetSettings() const { return m_targetPage->GetGridSettings(); }

void KcDrilldownWizard::SetTargetScene(KcDrawing* scene) { m_targetPage->SetTargetScene(scene); }

void KcDrilldownWizard::RefreshNewParameters() { m_newPage->Refresh(); }

void KcDrilldownWizard::SetButtons(DWORD flags) {
  m_buttons = flags;
  // Posted rather than sent, so that the sheet applies the flags after it has finished activating
  // a page and does not overwrite them. The flags are remembered even without a window, which is
  // what GetButtons reports.
  if (GetSafeHwnd() != nullptr) PostMessage(PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(flags));
}

namespace {
namespace drilldown_wizard {

// Null counts as having no parameters, which covers a target that is still to be created.
bool HasParameters(KcDrawing* scene) { return scene != nullptr && !scene->GetParameters()->IsEmpty(); }

}  // namespace drilldown_wizard
}  // namespace

// True leaves the step to the sheet's own order; false means the page has been chosen here. After
// the fields page, an existing target with parameters leads to the target page, while a new scene
// or one without parameters goes straight to the new-parameter page.
bool KcDrilldownWizard::PrepareNextPage(KcDynWizardPpg* page) {
  if (page != m_fieldsPage) return true;
  if (drilldown_wizard::HasParameters(GetTargetScene())) {
    SetActivePage(m_targetPage);
  } else {
    SetActivePage(m_newPage);
    // The page may have been shown before with other fields, so it is refreshed on each entry from
    // the fields page.
    m_newPage->Refresh();
  }
  return false;
}

// Mirrors PrepareNextPage with the same test, so Back from the new-parameter page returns to the
// page the user came from. The other pages follow the sheet's order.
bool KcDrilldownWizard::PreparePreviousPage(KcDynWizardPpg* page) {
  if (page != m_newPage) return true;
  SetActivePage(drilldown_wizard::HasParameters(GetTargetScene()) ? static_cast<CPropertyPage*>(m_targetPage)
                                                                   : m_fieldsPage);
  return false;
}

void KcDrilldownWizard::PrepareFinish() {
  if (m_targetPage->GetJumpAction() == nullptr) {
    // The target-parameter page was skipped: a jump to the named scene's
    // viewpoint "Default" without settings.
    std::unique_ptr<KcPropertyValue> scene(ParseValue(GetSceneName(), static_cast<KeFieldType>(8)));
    std::unique_ptr<KcPropertyValue> viewpoint(
        ParseValue(LoadStudioString(IDS_DEFAULT_VIEWPOINT_NAME), static_cast<KeFieldType>(8)));
    // If either text does not parse to a text value no jump is set, and GetJumpAction goes on
    // returning null; callers have to expect that.
    if (scene != nullptr && viewpoint != nullptr && scene->GetType() == PropertyText &&
        viewpoint->GetType() == PropertyText) {
      KcActionJump jump;
      // Released only once both values have passed the test; until then the unique pointers free
      // them on each path.
      jump.SetScene(scene.release());
      jump.SetViewpoint(viewpoint.release());
      m_targetPage->SetJumpAction(&jump);
    }
  }
  // Emptied first, so that a second call replaces the settings instead of adding to them.
  m_newSettings->DeleteAll();
  m_newPage->GetSettings(m_newSettings.get());
}

KcActionJump* KcDrilldownWizard::GetJumpAction() const { return m_targetPage->GetJumpAction(); }

const KcParamSettingDLP* KcDrilldownWizard::GetNewParameterSettings() const { return m_newSettings.get(); }

bool KcDrilldownWizard::GetParseOptions(DWORD& options) {
  options = 1024;
  return true;
}

bool KcDrilldownWizard::ResolveName(const CString& name, KcResolvedObject& object, KeNameKind& kind) {
  // Built anew for each name from the lists collected in the constructor, so no state passes from
  // one lookup to the next.
  KcFormulaNameResolver resolver(this, m_document, m_objects.get(), m_columns.get(), m_parameters.get());
  return resolver.Resolve(name, object, kind);
}
