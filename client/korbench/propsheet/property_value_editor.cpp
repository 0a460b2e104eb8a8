/*
 * Edits one property of a scene object as text inside a property sheet. The editor window owns a
 * set of child controls, picks one by the property's type, and loads it with the object and
 * description to edit. On Return, or on focus loss if the style asks for it, the shown text is
 * parsed by one shared formula parser and stored through the document as an edit command, then
 * hints tell the views. The level must be set first, because the document and the names a formula
 * can use are reached through it. Notifications are switched off around programmatic changes so
 * these do not look like user edits.
 */
#include "client/korbench/propsheet/property_value_editor.h"

#include <algorithm>
#include <map>

#include "axl/controls/animated_gif_obj.h"
#include "client/korbench/design/design_view.h"
#include "client/korbench/factories/chart_factories.h"
#include "client/korbench/design/number_format_dlg.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/formula/formula_name_resolver.h"
#include "client/korbench/nodes/node_visitors.h"
#include "client/korbench/nodes/selection_node.h"
#include "client/korbench/nodes/shapes/control_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/propsheet/insert_formula_dlgs.h"
#include "client/korbench/propsheet/number_format_drop_list.h"
#include "client/korbench/propsheet/property_controls.h"
#include "client/korbench/props/property_bag.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/props/property_value_text.h"
#include "client/korbench/query/column.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/property_info.h"
#include "gpk/props/variable.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/axl_world.h"

// ============================================================ the control

KcPropertyValueEditorCtrl::~KcPropertyValueEditorCtrl() {
  // The control holds its own reference on both pointers from Load on; either may still be null if
  // nothing was ever loaded.
  if (m_object != nullptr) m_object->Release();
  if (m_info != nullptr) m_info->Release();
}

// Resolves the path first, because the property may live on a nested object: the leaf description
// and its holder are then used instead of the ones passed in. An unresolved path gives empty text.
CString KcPropertyValueEditorCtrl::GetPropertyText(KcPropertyBag* object, KcPropertyInfo* info, bool errorMark) {
  if (object == nullptr || info == nullptr) return CString();
  KcPropertyInfo* leaf = nullptr;
  KcPropertyBag* holder = object->ResolvePath(info, &leaf);
  KcPropertyInfo* described = leaf != nullptr ? leaf : info;
  CString text;
  if (holder != nullptr) {
    const KcPropertyValue* value = holder->GetPropertyValue(described);
    // Only callers that pass errorMark see the error wording. Load passes false, so the edit field
    // gets the formatted value and not a message that could be parsed back as input.
    if (errorMark && value != nullptr && value->GetType() == PropertyInvalid)
      text.LoadString(IDS_PROPERTY_VALUE_ERROR);
    else
      text = FormatPropertyText(value, described);
  }
  // ResolvePath hands out the leaf with a reference, so each caller here has to release it, also
  // when no holder was found.
  if (leaf != nullptr) leaf->Release();
  return text;
}

CString KcPropertyValueEditorCtrl::GetText() {
  CString text;
  if (CWnd* window = GetControlWnd(); window != nullptr && window->GetSafeHwnd() != nullptr)
    window->GetWindowText(text);
  return text;
}

bool KcPropertyValueEditorCtrl::Load(KcPropertyBag* object, KcPropertyInfo* info) {
  // The new pair is referenced before the old one is released. Loading the same object again would
  // otherwise drop what may be its last reference while it is still needed.
  if (object != nullptr) object->AddRef();
  if (info != nullptr) info->AddRef();
  if (m_object != nullptr) m_object->Release();
  if (m_info != nullptr) m_info->Release();
  m_object = object;
  m_info = info;
  const CString text = GetPropertyText(object, info, false);
  // SetNotify returns the previous state, and that state is put back afterwards rather than true,
  // so nested silent sections keep working.
  const bool notify = SetNotify(false);
  if (CWnd* window = GetControlWnd(); window != nullptr && window->GetSafeHwnd() != nullptr)
    window->SetWindowText(text);
  SetNotify(notify);
  m_selectionStart = 0;
  m_selectionEnd = 0;
  RestoreSelection();
  // Without this, undo could bring back text that belonged to the property loaded before.
  if (CEdit* edit = GetEditWindow()) edit->EmptyUndoBuffer();
  // This is the baseline that IsModified compares with and Revert returns to.
  m_loadedText = text;
  return true;
}

// Compares text, not values: typing a change and then typing it back counts as unmodified, while
// "1.0" in place of "1" counts as modified.
bool KcPropertyValueEditorCtrl::IsModified() { return GetText() != m_loadedText; }

bool KcPropertyValueEditorCtrl::SetNotify(bool notify) {
  const bool before = m_notify;
  m_notify = notify;
  return before;
}

// The saved range outlives a loss of focus or a modal dialog; RestoreSelection puts it back. On
// failure the earlier range stays as it was.
bool KcPropertyValueEditorCtrl::SaveSelection() {
  CEdit* edit = GetEditWindow();
  if (edit == nullptr || edit->GetSafeHwnd() == nullptr) return false;
  edit->GetSel(m_selectionStart, m_selectionEnd);
  return true;
}

bool KcPropertyValueEditorCtrl::RestoreSelection() {
  CEdit* edit = GetEditWindow();
  if (edit == nullptr || edit->GetSafeHwnd() == nullptr) return false;
  edit->SetSel(m_selectionStart, m_selectionEnd);
  return true;
}

bool KcPropertyValueEditorCtrl::ReplaceSelection(const CString& text) {
  CEdit* edit = GetEditWindow();
  if (edit == nullptr || edit->GetSafeHwnd() == nullptr) return false;
  // TRUE makes the replacement undoable in the edit control.
  edit->ReplaceSel(text, TRUE);
  return true;
}

// Puts the loaded text back in the window and sends the editing hint, so views that followed the
// typing show the old text again. Nothing is stored in the document.
bool KcPropertyValueEditorCtrl::Revert() {
  KcProjectDoc* document = m_editor->GetDocument();
  if (document == nullptr) return false;
  const bool notify = SetNotify(false);
  if (CWnd* window = GetControlWnd(); window != nullptr && window->GetSafeHwnd() != nullptr)
    window->SetWindowText(m_loadedText);
  SetNotify(notify);
  if (m_object != nullptr && m_info != nullptr) {
    KcPropertyInfo* leaf = nullptr;
    KcPropertyBag* node = m_object->ResolvePath(m_info, &leaf);
    KcPropertyInfo* described = leaf != nullptr ? leaf : m_info;
    if (node != nullptr) {
      KcHintPropertyValueEdit hint(node, described->GetPathName(), m_loadedText, node->GetPropertyValue(described));
      document->UpdateAllViewsAndFrames(reinterpret_cast<CView*>(GetControlWnd()), HintPropertyEditing, &hint);
    }
    if (leaf != nullptr) leaf->Release();
  }
  return true;
}

// Stores one parsed value on one object through the document's edit command. It resolves the path
// itself, so callers pass the outer object and description, and it returns false if there is no
// document, no holder, or the command refuses.
bool KcPropertyValueEditorCtrl::StoreValue(KcPropertyBag* object, KcPropertyInfo* info, const KcPropertyValue* value,
                                           const CString& text) {
  KcProjectDoc* document = m_editor->GetDocument();
  if (document == nullptr || object == nullptr || info == nullptr) return false;
  KcPropertyInfo* leaf = nullptr;
  KcPropertyBag* node = object->ResolvePath(info, &leaf);
  KcPropertyInfo* described = leaf != nullptr ? leaf : info;
  bool stored = false;
  if (node != nullptr) {
    // The node stays alive through the hints the command sends.
    node->AddRef();
    // Copied before the command runs, so the hint below does not have to ask the description for
    // it afterwards.
    const CString pathName = described->GetPathName();
    // The command's hints can move focus or rewrite text; with notifications on, a focus loss here
    // could start another apply in the middle of this one.
    const bool notify = SetNotify(false);
    stored = document->EditProperty(m_editor->GetLevel(), node, described, value, 0);
    SetNotify(notify);
    // The hint carries the text as typed together with the value the node now holds, so it is sent
    // only after a successful store.
    if (stored) {
      KcHintPropertyValueEdit hint(node, pathName, text, node->GetPropertyValue(described));
      document->UpdateAllViewsAndFrames(reinterpret_cast<CView*>(GetControlWnd()), HintPropertyEditing, &hint);
    }
    node->Release();
  }
  if (leaf != nullptr) leaf->Release();
  return stored;
}

// Chooses what happens to refused text. With focus in the control, the text stays and is selected
// for correction; without it, the user has moved on and the loaded text comes back.
void KcPropertyValueEditorCtrl::OnStoreFailed() {
  CWnd* window = GetControlWnd();
  const HWND focus = ::GetFocus();
  // A combo or composite control has its focus in a child window, so comparing the handle alone
  // would miss it.
  const bool hadFocus = window != nullptr && window->GetSafeHwnd() != nullptr &&
                        (focus == window->GetSafeHwnd() || ::IsChild(window->GetSafeHwnd(), focus));
  if (hadFocus) {
    window->SetFocus();
    m_selectionStart = 0;
    m_selectionEnd = GetText().GetLength();
    RestoreSelection();
  } else {
    Revert();
  }
}

namespace {
namespace property_value_editor {

// The description of the node that matches the selection's: by name under
// the group of the same name, else by name among the node's own.
KcPropertyInfo* FindMatchingInfo(const KcPropertyInfoDLP& infos, const KcPropertyInfo* edited) {
  // Names match without regard to case, and the first match wins. The result is a borrowed pointer
  // with no added reference, so the list has to outlive its use.
  auto findByName = [](const KcPropertyInfoDLP& list, const CString& name) -> KcPropertyInfo* {
    for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
      KcPropertyInfo* info = list.GetNext(position);
      if (info != nullptr && info->GetName().CompareNoCase(name) == 0) return info;
    }
    return nullptr;
  };
  if (KcPropertyInfo* parent = edited->GetParent()) {
    KcPropertyInfo* group = findByName(infos, parent->GetName());
    // A property inside a group is looked up only in the group of that name. If the group is
    // absent or has no children, the node has no match, even if it has a top-level property with
    // the same name.
    return group != nullptr && group->GetChildren() != nullptr ? findByName(*group->GetChildren(), edited->GetName())
                                                               : nullptr;
  }
  return findByName(infos, edited->GetName());
}

}  // namespace property_value_editor
}  // namespace

// Parses the window text once and stores the value on the loaded object. If that object is a
// selection, the same value goes to each selected node that has a matching property first.
bool KcPropertyValueEditorCtrl::Apply() {
  KcProjectDoc* document = m_editor->GetDocument();
  if (document == nullptr || m_object == nullptr || m_info == nullptr) return false;
  // A counter rather than a flag, so nested applies balance. Every return path below has to
  // decrement it.
  ++m_applying;
  const CString text = GetText();
  KcFunctionParser* parser = m_editor->GetFunctionParser();
  // The parser is shared by all controls, so this property's enum names are added just for the
  // parse and removed straight after; left in, they would be accepted for other properties too.
  parser->AddEnumConstants(m_info);
  std::unique_ptr<KcPropertyValue> value(parser->ParsePropertyValue(m_info->GetName(), text, m_info->GetFieldType(),
                                                                    m_info->GetSupportDynamicValues(),
                                                                    dynamic_cast<KcControlNode*>(m_object) != nullptr));
  parser->RemoveEnumConstants();
  // Text that does not parse leaves the window and the baseline alone, so the user's input stays
  // in place and still counts as modified.
  if (value == nullptr) {
    --m_applying;
    return false;
  }
  // The object and the description stay alive through the stores' hints,
  // which rebuild the sheet.
  KcPropertyBag* object = m_object;
  KcPropertyInfo* info = m_info;
  object->AddRef();
  info->AddRef();
  bool stored = true;
  if (auto* selection = dynamic_cast<KcSelectionNode*>(object);
      selection != nullptr && selection->GetSelection() != nullptr) {
    // Every selected node first, each through its own command; a refusal
    // stops before the rest.
    const KcDrawingNodeDLP nodes(*selection->GetSelection());
    // Walks a copy of the selection list, since the stores' hints may change the live one during
    // the loop.
    for (POSITION position = nodes.GetHeadPosition(); position != nullptr && stored;) {
      KcDrawingNode* node = nodes.GetNext(position);
      KcPropertyInfoDLP infos;
      if (!node->BuildPropertyInfos(&infos)) continue;
      KcPropertyInfo* matching = property_value_editor::FindMatchingInfo(infos, info);
      // A node without a matching property is skipped and does not count as a failure.
      if (matching != nullptr) stored = StoreValue(node, matching, value.get(), text);
    }
  }
  // The loaded object comes last. For a selection this updates its own value once all its nodes
  // have accepted theirs.
  if (stored) stored = StoreValue(object, info, value.get(), text);
  // The applied text becomes the new baseline, so a later focus loss does not store it a second
  // time.
  if (stored)
    m_loadedText = text;
  else
    OnStoreFailed();
  info->Release();
  object->Release();
  --m_applying;
  return stored;
}

// Stores text on a given property of the loaded object without touching the window, the baseline
// or the loaded description. Unlike Apply, it does not visit selected nodes and does no reverting
// on failure.
bool KcPropertyValueEditorCtrl::SetValueFromText(KcPropertyInfo* info, const CString& text) {
  if (m_editor->GetDocument() == nullptr || m_object == nullptr || info == nullptr) return false;
  KcFunctionParser* parser = m_editor->GetFunctionParser();
  parser->AddEnumConstants(info);
  std::unique_ptr<KcPropertyValue> value(parser->ParsePropertyValue(info->GetName(), text, info->GetFieldType(),
                                                                    info->GetSupportDynamicValues(),
                                                                    dynamic_cast<KcControlNode*>(m_object) != nullptr));
  parser->RemoveEnumConstants();
  ++m_applying;
  // Text that fails to parse gives a null value and returns false without reaching the document.
  const bool stored = value != nullptr && StoreValue(m_object, info, value.get(), text);
  --m_applying;
  return stored;
}

// For an animated GIF control, one edit can imply changes to further properties. Returns true when
// there is nothing to do, that is for empty text or any other kind of object, and false if the
// file is refused or a store fails.
bool KcPropertyValueEditorCtrl::ApplyDependentEdits(const CString& text) {
  auto* control = dynamic_cast<KcControlNode*>(m_object);
  KeControlType type;
  if (text.IsEmpty() || control == nullptr || m_info == nullptr || !control->GetBuiltInType(&type) ||
      type != AnimatedGIFObj)
    return true;
  const LONG dispId = m_info->GetDispId();
  std::map<int, CString> edits;
  if (!KcAnimatedGIFObj::objectEditActions(dispId, edits, text)) {
    // The control's own refusal of a file it cannot show.
    CString message;
    message.Format(LoadStudioString(IDS_ERR_FAILED_TO_LOAD), static_cast<LPCTSTR>(text));
    KcUtils::KorMessageBox(m_editor, message, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // The hook answers the file's frame period under the file's own id; what
  // the file property takes is the file itself, as one undoable store.
  if (dispId == KcAnimatedGIFObj::DocumentDispId) edits = {{KcAnimatedGIFObj::DocumentDispId, text}};
  // The call stands before "&& stored" on purpose: every edit is attempted even after one has
  // failed, and the result is true only if all succeeded.
  bool stored = true;
  for (const auto& [id, value] : edits)
    stored = KcAxisNodeFactory::SetNodeProperty(this, m_object, id, value) && stored;
  return stored;
}

// This and the next two handlers pass control events to the editor, and m_notify is the single
// gate for them.
void KcPropertyValueEditorCtrl::OnControlSetFocus() {
  if (m_notify) m_editor->NotifySetFocus(0);
}

void KcPropertyValueEditorCtrl::OnControlKillFocus() {
  if (m_notify) m_editor->NotifyKillFocus(0);
}

void KcPropertyValueEditorCtrl::OnControlChange() {
  if (m_notify) m_editor->NotifyChange();
}

// ============================================================= the editor

IMPLEMENT_DYNAMIC(KcPropertyValueEditor, CWnd)

BEGIN_MESSAGE_MAP(KcPropertyValueEditor, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_SETFOCUS()
ON_MESSAGE(WM_SETTEXT, OnSetText)
ON_MESSAGE(WM_GETTEXT, OnGetText)
ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
ON_MESSAGE(WM_SETFONT, OnSetFont)
END_MESSAGE_MAP()

KcPropertyValueEditor::KcPropertyValueEditor(CWnd* owner)
    : m_owner(owner),
      m_parser(std::make_unique<KcFunctionParser>()),
      m_variables(std::make_unique<KcVariableDLP>()),
      m_columns(std::make_unique<KcColumnDLP>()) {
  // The constants added here stay for the parser's lifetime. Object names and enum constants are
  // swapped in later for each use.
  m_parser->SetSite(this);
  m_parser->AddStandardConstants();
  m_parser->AddColorConstants();
}

KcPropertyValueEditor::~KcPropertyValueEditor() {
  // The windows are destroyed while their control objects still exist; clearing the list
  // afterwards frees the objects and the references they hold.
  for (auto& control : m_controls)
    if (CWnd* window = control->GetControlWnd(); window != nullptr && window->GetSafeHwnd() != nullptr)
      window->DestroyWindow();
  m_controls.clear();
  m_interfaces.DeleteAll();
  if (m_level != nullptr) m_level->Release();
}

bool KcPropertyValueEditor::Create(CWnd* parent, UINT id, DWORD style, DWORD exStyle) {
  // Created with an empty rectangle; OnSize lays out the children once the parent gives it a size.
  // OnCreate runs inside this call, so the controls exist when it returns true.
  return CWnd::CreateEx(exStyle, nullptr, "", style | WS_CHILD, CRect(0, 0, 0, 0), parent, id) != FALSE;
}

int KcPropertyValueEditor::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  constexpr DWORD kCombo = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP | CBS_DROPDOWN;
  constexpr DWORD kPlain = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP;
  auto date = std::make_unique<KcPropertyDateCtrl>(this);
  auto color = std::make_unique<KcPropertyColorCtrl>(this);
  auto path = std::make_unique<KcPropertyPathCtrl>(this);
  auto strings = std::make_unique<KcPropertyMultiStringCtrl>(this);
  auto custom = std::make_unique<KcPropertyCustomCtrl>(this, m_owner);
  auto edit = std::make_unique<KcPropertyEditCtrl>(this);
  auto list = std::make_unique<KcPropertyEnumCtrl>(this);
  // Nothing is put in the map or the members until all windows exist. If one fails, the local
  // owners free the controls and no stale pointer remains behind.
  if (!date->Create(this, kDateId, kCombo) || !color->Create(this, kColorId, kCombo) ||
      !path->CreateCtrl(this, kPathId, kPlain) || !strings->CreateCtrl(this, kMultiStringId, kPlain) ||
      !custom->CreateCtrl(this, kCustomId, kPlain) ||
      !edit->CreateEditWnd(this, kEditId, WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0) ||
      !list->Create(this, kEnumId, kCombo))
    return -1;
  // The map and the two members below are non-owning. They are taken before the owners move into
  // m_controls, which does not change the addresses.
  m_controlMap[SFTime] = date.get();
  m_controlMap[SFColor] = color.get();
  m_controlMap[SFPath] = path.get();
  m_controlMap[MFString] = strings.get();
  m_controlMap[SFDispatchData] = custom.get();
  m_edit = edit.get();
  m_enum = list.get();
  m_controls.push_back(std::move(date));
  m_controls.push_back(std::move(color));
  m_controls.push_back(std::move(path));
  m_controls.push_back(std::move(strings));
  m_controls.push_back(std::move(custom));
  m_controls.push_back(std::move(edit));
  m_controls.push_back(std::move(list));
  // All controls start hidden; SetCurrentControl shows one at a time.
  for (auto& control : m_controls) control->GetControlWnd()->ShowWindow(SW_HIDE);
  return 0;
}

void KcPropertyValueEditor::SetLevel(KcDrawingLevel* level, bool refresh) {
  // Referenced before the old level is released, so setting the same level again is harmless.
  if (level != nullptr) level->AddRef();
  if (m_level != nullptr) m_level->Release();
  m_level = level;
  // Without refresh, the collected interface list stays as it is. With it, the list is rebuilt
  // from the drawing and the level's direct children, or left empty for a null level.
  if (!refresh) return;
  m_interfaces.DeleteAll();
  if (m_level == nullptr) return;
  if (KcDrawing* scene = m_level->GetDrawing()) scene->GetPropertyInterfaces(CString(), &m_interfaces);
  for (POSITION position = m_level->GetChildren().GetHeadPosition(); position != nullptr;)
    m_level->GetChildren().GetNext(position)->GetPropertyInterfaces(CString(), &m_interfaces);
}

KcProjectDoc* KcPropertyValueEditor::GetDocument() const {
  return m_level != nullptr ? m_level->GetDocument() : nullptr;
}

// Replaces the parser's variable names with those of the collected interfaces, so names from a
// previous level do not stay known.
void KcPropertyValueEditor::AddObjectNames() {
  m_parser->RemoveAllVariableNames();
  for (POSITION position = m_interfaces.GetHeadPosition(); position != nullptr;)
    m_parser->AddVariableName(m_interfaces.GetNext(position)->GetName());
}

// Refreshes names, variables and columns on every call, so a parse sees the current state of the
// document. This also empties a column list set through SetColumns.
KcFunctionParser* KcPropertyValueEditor::GetFunctionParser() {
  AddObjectNames();
  RefreshVariables();
  return m_parser.get();
}

// For formulas over a given set of columns: the drawing's variables are dropped and only the
// passed columns are offered, until the next RefreshVariables.
KcFunctionParser* KcPropertyValueEditor::GetFunctionParserForColumns(KcColumnDLP* columns) {
  AddObjectNames();
  SetColumns(columns);
  return m_parser.get();
}

void KcPropertyValueEditor::SetColumns(KcColumnDLP* columns) {
  m_variables->RemoveAll();
  // Takes ownership of the list, so the caller must pass one created with new and must not delete
  // it. Null becomes an empty list, which keeps m_columns valid for the other methods.
  m_columns.reset(columns != nullptr ? columns : new KcColumnDLP);
}

void KcPropertyValueEditor::RefreshVariables() {
  m_variables->RemoveAll();
  // The lists are emptied before the checks, so without a document or drawing they end up empty
  // rather than outdated.
  m_columns->RemoveAll();
  KcProjectDoc* document = GetDocument();
  KcDrawing* scene = m_level != nullptr ? m_level->GetDrawing() : nullptr;
  if (document == nullptr || scene == nullptr) return;
  KcGetVisibleDrawingInfo visible(scene, m_variables.get(), m_columns.get(), nullptr);
  document->ForEachDrawing(&visible);
}

void KcPropertyValueEditor::AddObserver(KiPropertyValueEditorObserver* observer) {
  // Registering twice has no effect, so an observer is called once per event and one removal is
  // enough.
  if (observer != nullptr && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
    m_observers.push_back(observer);
}

void KcPropertyValueEditor::RemoveObserver(KiPropertyValueEditorObserver* observer) {
  m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

// The order of the checks decides. A colour property that also has legal values gets the colour
// control, because the map is asked first; a number with legal values gets the list, and one
// without gets the plain edit.
KcPropertyValueEditorCtrl* KcPropertyValueEditor::GetControlForInfo(KcPropertyInfo* info) {
  if (info == nullptr) return nullptr;
  const int key = info->IsDispatchData() || info->IsAboutData() ? SFDispatchData : info->GetFieldType();
  if (auto found = m_controlMap.find(key); found != m_controlMap.end()) return found->second;
  if (auto* field = dynamic_cast<KcSFEnum*>(info->GetDefaultValue());
      field != nullptr && field->GetLegalValues() != nullptr && !field->GetLegalValues()->IsEmpty())
    return m_enum;
  switch (key) {
    case SFBool:
    case SFFontName:
      return m_enum;
    // Null means not editable as text; Edit then shows the plain edit field disabled.
    case CFInterface:
      return nullptr;
    default:
      return m_edit;
  }
}

bool KcPropertyValueEditor::Edit(KcPropertyBag* object, KcPropertyInfo* info) {
  // A null object or description also ends up in the plain edit field, disabled, and Load then
  // shows empty text.
  KcPropertyValueEditorCtrl* control = object != nullptr ? GetControlForInfo(info) : nullptr;
  const bool enable = control != nullptr;
  if (control == nullptr) control = m_edit;
  ShowWindow(SW_SHOW);
  SetCurrentControl(control);
  if (control != nullptr) {
    const bool notify = control->SetNotify(false);
    control->Load(object, info);
    control->SetNotify(notify);
    // Set on each edit, because the plain edit field may still be disabled from an earlier
    // property.
    control->GetControlWnd()->EnableWindow(enable ? TRUE : FALSE);
  }
  return true;
}

void KcPropertyValueEditor::SetCurrentControl(KcPropertyValueEditorCtrl* control) {
  // Shown again even if it has not changed, since the window may have been hidden in between.
  if (control == m_current) {
    if (control != nullptr) control->GetControlWnd()->ShowWindow(SW_SHOW);
    return;
  }
  if (m_current != nullptr) m_current->GetControlWnd()->ShowWindow(SW_HIDE);
  m_current = control;
  if (m_current != nullptr)
    m_current->GetControlWnd()->ShowWindow(SW_SHOW);
  else
    UpdateWindow();
}

bool KcPropertyValueEditor::Apply() {
  if (m_current == nullptr || m_current->GetControlWnd()->GetSafeHwnd() == nullptr) return false;
  // Unchanged text counts as applied without a store, so there is no empty undo step and observers
  // are not called, yet Return can still move the focus on.
  if (!m_current->IsModified()) return true;
  const bool applied = m_current->Apply();
  // Observers are called over a copy of the list, so one may add or remove itself during the call.
  // One removed meanwhile is still called in this round.
  if (applied)
    for (KiPropertyValueEditorObserver* observer : KcPropertyValueEditorObserverDLP(m_observers))
      observer->OnEditorApply(this);
  return applied;
}

bool KcPropertyValueEditor::RevertIfModified() {
  if (m_current == nullptr || !m_current->IsModified()) return false;
  return m_current->Revert();
}

// Gives the edit window that would serve this property, whether or not it is the current one.
CEdit* KcPropertyValueEditor::GetControlWindow(KcPropertyInfo* info) {
  KcPropertyValueEditorCtrl* control = GetControlForInfo(info);
  return control != nullptr ? control->GetEditWindow() : nullptr;
}

CEdit* KcPropertyValueEditor::GetEditWindow() { return m_current != nullptr ? m_current->GetEditWindow() : nullptr; }

bool KcPropertyValueEditor::GetSel(int& start, int& end) {
  CEdit* edit = GetEditWindow();
  if (edit == nullptr || edit->GetSafeHwnd() == nullptr) {
    start = end = -1;
    return false;
  }
  edit->GetSel(start, end);
  return true;
}

bool KcPropertyValueEditor::SetSel(int start, int end) {
  CEdit* edit = GetEditWindow();
  if (edit == nullptr || edit->GetSafeHwnd() == nullptr) return false;
  edit->SetSel(start, end);
  // Saved at once, so a later RestoreSelection returns to this range and not to an older one.
  m_current->SaveSelection();
  return true;
}

// A failed GetSel gives -1 for both ends, which compare equal, so a missing edit window means no
// selection.
bool KcPropertyValueEditor::HasSelection() {
  int start = -1;
  int end = -1;
  GetSel(start, end);
  return start != end;
}

void KcPropertyValueEditor::NotifySetFocus(UINT) {
  for (KiPropertyValueEditorObserver* observer : KcPropertyValueEditorObserverDLP(m_observers))
    observer->OnEditorSetFocus(this);
}

void KcPropertyValueEditor::NotifyKillFocus(UINT) {
  // Applying comes before hiding and before the observers, so they see the edit already stored or
  // refused.
  if ((GetStyle() & kApplyOnEnd) != 0) Apply();
  if ((GetStyle() & kHideOnEnd) != 0) ShowWindow(SW_HIDE);
  for (KiPropertyValueEditorObserver* observer : KcPropertyValueEditorObserverDLP(m_observers))
    observer->OnEditorKillFocus(this);
}

void KcPropertyValueEditor::NotifyChange() {
  for (KiPropertyValueEditorObserver* observer : KcPropertyValueEditorObserverDLP(m_observers))
    observer->OnEditorChange(this);
}

bool KcPropertyValueEditor::GetParseOptions(DWORD& options) {
  options = 1024;
  return true;
}

bool KcPropertyValueEditor::ResolveName(const CString& name, KcResolvedObject& object, KeNameKind& kind) {
  KcFormulaNameResolver resolver(this, GetDocument(), &m_interfaces, m_columns.get(), m_variables.get());
  return resolver.Resolve(name, object, kind);
}

void KcPropertyValueEditor::ReportError(const CString& text) {
  if (text.IsEmpty()) return;
  if (KcMainFrame* main = GetStudioMainFrame()) main->AddOutputMessage(text, 1);
}

void KcPropertyValueEditor::FocusActiveView() {
  KcMainFrame* main = GetStudioMainFrame();
  if (main == nullptr) return;
  CMDIChildWnd* child = main->MDIGetActive();
  CView* view = child != nullptr ? child->GetActiveView() : nullptr;
  if (view != nullptr)
    view->SetFocus();
  else
    main->SetFocus();
}

BOOL KcPropertyValueEditor::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && m_current != nullptr) {
    const HWND control = m_current->GetControlWnd()->GetSafeHwnd();
    // The focused window is often the edit field inside a combo, hence the check for children.
    const bool own = control != nullptr && (pMsg->hwnd == control || ::IsChild(control, pMsg->hwnd));
    if (own && pMsg->wParam == VK_RETURN) {
      // After a refused apply the focus stays, so the user can correct the text. The key is
      // consumed in both cases.
      if (Apply()) FocusActiveView();
      return TRUE;
    }
    if (own && pMsg->wParam == VK_ESCAPE) {
      // Reverts before the focus moves. In the other order, a focus loss with kApplyOnEnd would
      // store the text that Escape is meant to discard.
      RevertIfModified();
      FocusActiveView();
      return TRUE;
    }
  }
  return CWnd::PreTranslateMessage(pMsg);
}

BOOL KcPropertyValueEditor::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // While the editor is visible with an edit window, the standard edit commands act on its text. A
  // non-null pHandlerInfo means MFC is only asking who would handle the command, so nothing may be
  // executed then.
  CEdit* edit = IsWindowVisible() ? GetEditWindow() : nullptr;
  if (edit != nullptr && edit->GetSafeHwnd() != nullptr && pHandlerInfo == nullptr) {
    const bool undo = nID == ID_EDIT_UNDO || nID == ID_EDIT_REDO;
    const bool clipboard =
        nID == ID_EDIT_CLEAR || nID == ID_EDIT_COPY || nID == ID_EDIT_CUT || nID == ID_EDIT_PASTE;
    if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && pExtra != nullptr && (undo || clipboard)) {
      auto* state = static_cast<CCmdUI*>(pExtra);
      if (undo) {
        // With nothing to undo in the field, the command goes on to the base class, so it is not
        // claimed here.
        if (!edit->CanUndo()) return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
        CString text;
        text.Format(LoadStudioString(nID == ID_EDIT_UNDO ? IDS_EDIT_UNDO_TEXT : IDS_EDIT_REDO_TEXT), "");
        state->SetText(text);
        state->Enable(TRUE);
        return TRUE;
      }
      // Paste is offered without looking at the clipboard; clear, copy and cut need a selected
      // range.
      state->Enable(nID == ID_EDIT_PASTE || HasSelection() ? TRUE : FALSE);
      return TRUE;
    }
    if (nCode == static_cast<int>(CN_COMMAND) && (undo || clipboard)) {
      if (undo) {
        if (!edit->CanUndo()) return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
        // Serves redo as well: an edit control keeps one undo level, and undoing a second time
        // brings the undone change back.
        edit->Undo();
        return TRUE;
      }
      if (nID == ID_EDIT_CLEAR) edit->Clear();
      if (nID == ID_EDIT_COPY) edit->Copy();
      if (nID == ID_EDIT_CUT) edit->Cut();
      if (nID == ID_EDIT_PASTE) edit->Paste();
      return TRUE;
    }
  }
  return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

KcPropertyValueEditorCtrl* KcPropertyValueEditor::ControlOfWindow(HWND window) const {
  for (const auto& control : m_controls)
    if (control->GetControlWnd()->GetSafeHwnd() == window) return control.get();
  return nullptr;
}

BOOL KcPropertyValueEditor::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A non-zero lParam is the handle of the control that sent the notification; menu and
  // accelerator commands have zero here and go to the base class.
  if (lParam != 0)
    if (KcPropertyValueEditorCtrl* control = ControlOfWindow(reinterpret_cast<HWND>(lParam));
        control != nullptr && RouteControlNotify(control, HIWORD(wParam)))
      return TRUE;
  return CWnd::OnCommand(wParam, lParam);
}

void KcPropertyValueEditor::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  for (const auto& control : m_controls) {
    CWnd* window = control->GetControlWnd();
    if (window->GetSafeHwnd() == nullptr) continue;
    // The plain edit field sits one pixel lower and is one pixel shorter: for a height of 20 it
    // covers 1 to 20. The max keeps the height from going negative when cy is 0.
    if (control.get() == m_edit)
      window->MoveWindow(0, 1, cx, std::max(0, cy - 1));
    else
      window->MoveWindow(0, 0, cx, cy);
  }
}

BOOL KcPropertyValueEditor::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  // The visible control's area is left out of the fill, which avoids flicker because the control
  // paints itself.
  if (m_current != nullptr && m_current->GetControlWnd()->IsWindowVisible()) {
    CRect control;
    m_current->GetControlWnd()->GetWindowRect(&control);
    ScreenToClient(&control);
    pDC->ExcludeClipRect(&control);
  }
  pDC->FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
  return TRUE;
}

void KcPropertyValueEditor::FocusControl() {
  if (m_current == nullptr || m_current->GetControlWnd()->GetSafeHwnd() == nullptr) {
    SetFocus();
    return;
  }
  // Focusing the editor itself would take the focus from the control first,
  // which ends (and applies) its edit.
  const HWND control = m_current->GetControlWnd()->GetSafeHwnd();
  const HWND focus = ::GetFocus();
  if (focus != control && !::IsChild(control, focus)) m_current->GetControlWnd()->SetFocus();
}

// The editor window takes no typing itself, so focus arriving here goes on to the current control.
void KcPropertyValueEditor::OnSetFocus(CWnd*) {
  if (m_current != nullptr && m_current->GetControlWnd()->GetSafeHwnd() != nullptr)
    m_current->GetControlWnd()->SetFocus();
}

// This and the next two handlers make the editor behave like its current control, so GetWindowText
// and SetWindowText on it work on the edited text. With no current control the window's own text
// is used.
LRESULT KcPropertyValueEditor::OnSetText(WPARAM wParam, LPARAM lParam) {
  if (m_current == nullptr) return Default();
  return m_current->GetControlWnd()->SendMessage(WM_SETTEXT, wParam, lParam);
}

LRESULT KcPropertyValueEditor::OnGetText(WPARAM wParam, LPARAM lParam) {
  if (m_current == nullptr) return Default();
  return m_current->GetControlWnd()->SendMessage(WM_GETTEXT, wParam, lParam);
}

LRESULT KcPropertyValueEditor::OnGetTextLength(WPARAM wParam, LPARAM lParam) {
  if (m_current == nullptr) return Default();
  return m_current->GetControlWnd()->SendMessage(WM_GETTEXTLENGTH, wParam, lParam);
}

LRESULT KcPropertyValueEditor::OnSetFont(WPARAM wParam, LPARAM lParam) {
  // Goes to every control, hidden ones included, so the font is right whichever is shown later.
  for (const auto& control : m_controls)
    if (control->GetControlWnd()->GetSafeHwnd() != nullptr)
      control->GetControlWnd()->SendMessage(WM_SETFONT, wParam, lParam);
  return Default();
}

// ------------------------------------------------------------ inserting

void KcPropertyValueEditor::InsertIntoFormula(const CString& text, int start, int end, const CString& name,
                                              CString& result, int& selectionStart, int& selectionEnd) {
  // Leading blanks are skipped only to find the "=". For "  =x" first becomes 2, and the blanks
  // are kept in the result.
  int first = 0;
  while (first < text.GetLength() && (text[first] == ' ' || text[first] == '\t')) ++first;
  // Text that is not a formula is replaced completely: "12" with the name "w" becomes "=w", all of
  // it selected.
  if (first >= text.GetLength() || text[first] != '=') {
    result = "=" + name;
    selectionStart = 0;
    selectionEnd = result.GetLength();
    return;
  }
  const int length = text.GetLength();
  // A position outside the text means its end, and a reversed range collapses to its start.
  if (start < 0 || start > length) start = length;
  if (end < 0 || end > length) end = length;
  if (end < start) end = start;
  // Never in front of the formula's "=".
  if (start <= first) {
    // A range that begins at or before "=" is moved behind it. In "=a+b" the range 0 to 2 becomes
    // 1 to 2, so only "a" is replaced.
    if (end <= first) end = first + 1;
    start = first + 1;
  }
  // For "=a+b", the range 1 to 2 and the name "width", this gives "=width+b" with 1 to 6 selected,
  // so typing on replaces the inserted name.
  result = text.Left(start) + name + text.Mid(end);
  selectionStart = start;
  selectionEnd = start + name.GetLength();
}

bool KcPropertyValueEditor::InsertFromDialog(bool variable) {
  KcPropertyValueEditorCtrl* control = m_current;
  if (control == nullptr) return false;
  control->SaveSelection();
  if (variable) RefreshVariables();
  // The dialog takes the focus from the control; with notifications on, that would end the edit
  // and could apply or hide it.
  const bool notify = control->SetNotify(false);
  CString name;
  bool chosen = false;
  if (variable) {
    KcInsertFormulaVariableDlg dialog(this, m_variables.get(), m_columns.get());
    chosen = dialog.DoModal() == IDOK;
    name = dialog.m_name;
  } else {
    KcInsertFormulaFunctionDlg dialog(this);
    chosen = dialog.DoModal() == IDOK;
    name = dialog.m_signature;
  }
  control->SetNotify(notify);
  CEdit* edit = control->GetEditWindow();
  // Cancelling leaves the text alone and brings back the focus and the selection saved above.
  if (!chosen || edit == nullptr || edit->GetSafeHwnd() == nullptr) {
    FocusControl();
    control->RestoreSelection();
    return false;
  }
  int start = 0;
  int end = 0;
  edit->GetSel(start, end);
  CString text;
  edit->GetWindowText(text);
  CString result;
  int selectionStart = 0;
  int selectionEnd = 0;
  InsertIntoFormula(text, start, end, name, result, selectionStart, selectionEnd);
  edit->SetWindowText(result);
  FocusControl();
  // Selects only after focusing, because taking the focus can change a control's selection. Saving
  // it then keeps the range for the next dialog.
  edit->SetSel(selectionStart, selectionEnd);
  control->SaveSelection();
  control->OnControlChange();
  return true;
}

bool KcPropertyValueEditor::InsertVariable() { return InsertFromDialog(true); }

bool KcPropertyValueEditor::InsertFunction() { return InsertFromDialog(false); }

CString KcPropertyValueEditor::InsertFormatText(const CString& text, int start, int end, const CString& format,
                                                int& insertedEnd) {
  // Unlike InsertIntoFormula, this adds no "=" and keeps the surrounding text as it is, even where
  // that is not a formula.
  const int length = text.GetLength();
  if (start < 0 || start > length) start = length;
  if (end < 0 || end > length) end = length;
  if (end < start) end = start;
  CString inserted;
  inserted.Format("\"%s\"", format.GetString());
  // A return of 0 means the helper has rewritten its last argument to fit the position, and that
  // form replaces the simply quoted one.
  if (CString lines = format; KcFunctionParser::MakeMultilineFormulaText(text, start, end, lines) == 0)
    inserted = lines;
  // For "=x" with start and end 2 and the format 0.0, the quoted form has 5 characters, so the
  // text is "=x\"0.0\"" and insertedEnd is 7.
  insertedEnd = start + inserted.GetLength();
  return text.Left(start) + inserted + text.Mid(end);
}

bool KcPropertyValueEditor::InsertNumberFormat() {
  KcPropertyValueEditorCtrl* control = m_current;
  int start = 0;
  int end = -1;
  if (!GetSel(start, end)) {
    start = 0;
    end = -1;
  }
  if (control != nullptr) control->SaveSelection();
  // Kept off through both the list and the dialog, since each takes the focus away.
  const bool notify = control != nullptr ? control->SetNotify(false) : true;
  CString format;
  {
    CNumberFormatDropList list;
    format = list.DropDown(this);
  }
  // The list's last-resort entry is recognised by its text and opens the full dialog, whose
  // template then replaces the choice.
  if (format == LoadStudioString(IDS_NUMBER_FORMAT_MORE_FORMATS)) {
    KcNumberFormatDlg dialog(this);
    if (dialog.DoModal() != IDOK) {
      if (control != nullptr) control->SetNotify(notify);
      return false;
    }
    format = dialog.GetTemplate();
  }
  if (control != nullptr) control->SetNotify(notify);
  CEdit* edit = control != nullptr ? control->GetEditWindow() : nullptr;
  // An empty format means that nothing was picked; the text stays and the selection saved above
  // returns.
  if (format.IsEmpty() || edit == nullptr || edit->GetSafeHwnd() == nullptr) {
    FocusControl();
    if (control != nullptr) control->RestoreSelection();
    return false;
  }
  CString text;
  edit->GetWindowText(text);
  int insertedEnd = 0;
  const CString result = InsertFormatText(text, start, end, format, insertedEnd);
  // Repeats the clamp InsertFormatText applied to its own copy of start, so the range selected
  // below begins where the format was inserted.
  if (start < 0 || start > text.GetLength()) start = text.GetLength();
  edit->SetWindowText(result);
  FocusControl();
  SetSel(start, insertedEnd);
  // The text was set by code, so the observers are told of the change explicitly.
  control->OnControlChange();
  return true;
}
