#include "client/korbench/shell/formula_bar.h"

#include <cctype>

#include "client/korbench/design/update_hints.h"
#include "client/korbench/factories/factory_parser.h"
#include "client/korbench/formula/formula_name_resolver.h"
#include "client/korbench/nodes/node_visitors.h"
#include "client/korbench/nodes/shape_node.h"
#include "client/korbench/nodes/shapes/control_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/query/column.h"
#include "client/korbench/query/diagram/query_grid_view.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/property_info.h"
#include "gpk/props/variable.h"
#include "resources/korbenchres/resource.h"

IMPLEMENT_DYNAMIC(KcFormulaBar, CToolBar)

namespace {
namespace formula_bar {

// The text of the pseudo-object of a multiple selection.
constexpr LPCTSTR kSelectionName = "(Selection)";

bool Contains(const CWnd& window, HWND focus) {
  return window.GetSafeHwnd() != nullptr && focus != nullptr &&
         (focus == window.GetSafeHwnd() || ::IsChild(window.GetSafeHwnd(), focus));
}

}  // namespace formula_bar
}  // namespace

// ------------------------------------------------------------- the picker

std::string KcFormulaBarPicker::Key(const CString& name) {
  std::string key(name.GetString(), static_cast<size_t>(name.GetLength()));
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

void KcFormulaBarPicker::Empty() {
  if (GetSafeHwnd() != nullptr) ResetContent();
  m_items.clear();
  m_objectItems.clear();
}

bool KcFormulaBarPicker::AddItems(KcPropertyInterface* object, const KcPropertyInfoDLP& infos) {
  for (POSITION position = infos.GetHeadPosition(); position != nullptr;) {
    KcPropertyInfo* info = infos.GetNext(position);
    if (info == nullptr || !info->IsPublic()) continue;
    // The object's name leads, so that the closed picker names both.
    if (AddString(object->GetName() + "." + info->GetPathName()) < 0) return false;
    m_items.push_back({object, info});
    if (info->GetChildren() != nullptr && !AddItems(object, *info->GetChildren())) return false;
  }
  return true;
}

bool KcFormulaBarPicker::AddObject(KcPropertyInterface* object) {
  if (object == nullptr || GetSafeHwnd() == nullptr) return false;
  const int index = AddString(object->GetName());
  if (index < 0) return false;
  m_items.push_back({object, nullptr});
  m_objectItems[Key(object->GetName())] = index;
  return AddItems(object, object->GetPropertyInfos());
}

bool KcFormulaBarPicker::Fill(const KcPropertyInterfaceDLP& interfaces) {
  Empty();
  if (GetSafeHwnd() == nullptr) return false;
  SetRedraw(FALSE);
  bool added = true;
  for (POSITION position = interfaces.GetHeadPosition(); position != nullptr && added;)
    added = AddObject(interfaces.GetNext(position));
  SetRedraw(TRUE);
  Invalidate();
  return added;
}

void KcFormulaBarPicker::Reindex(int from) {
  for (auto& [key, index] : m_objectItems)
    if (index >= from) index = -1;
  for (int index = from; index < static_cast<int>(m_items.size()); ++index)
    if (m_items[static_cast<size_t>(index)].property == nullptr)
      m_objectItems[Key(m_items[static_cast<size_t>(index)].object->GetName())] = index;
  for (auto it = m_objectItems.begin(); it != m_objectItems.end();)
    it = it->second < 0 ? m_objectItems.erase(it) : std::next(it);
}

void KcFormulaBarPicker::RemoveObject(const CString& name) {
  const int first = FindObject(name);
  if (first < 0) return;
  KcPropertyInterface* object = m_items[static_cast<size_t>(first)].object;
  int end = first + 1;
  while (end < static_cast<int>(m_items.size()) && m_items[static_cast<size_t>(end)].object == object &&
         m_items[static_cast<size_t>(end)].property != nullptr)
    ++end;
  for (int index = end - 1; index >= first; --index) DeleteString(static_cast<UINT>(index));
  m_items.erase(m_items.begin() + first, m_items.begin() + end);
  m_objectItems.erase(Key(name));
  Reindex(first);
}

bool KcFormulaBarPicker::RenameObject(KcPropertyInterface* object, const CString& oldName) {
  const int first = FindObject(oldName);
  if (first < 0 || m_items[static_cast<size_t>(first)].object != object) return false;
  const int selected = GetCurSel();
  const CString& name = object->GetName();
  for (int index = first; index < static_cast<int>(m_items.size()); ++index) {
    const Item& item = m_items[static_cast<size_t>(index)];
    if (item.object != object || (index > first && item.property == nullptr)) break;
    DeleteString(static_cast<UINT>(index));
    InsertString(index, item.property != nullptr ? name + "." + item.property->GetPathName() : name);
  }
  m_objectItems.erase(Key(oldName));
  m_objectItems[Key(name)] = first;
  SetCurSel(selected);
  return true;
}

int KcFormulaBarPicker::FindObject(const CString& name) const {
  const auto found = m_objectItems.find(Key(name));
  return found != m_objectItems.end() ? found->second : -1;
}

bool KcFormulaBarPicker::SelectObject(const CString& name) {
  const int index = FindObject(name);
  if (index < 0) return false;
  const bool hasProperty = index + 1 < static_cast<int>(m_items.size()) &&
                           m_items[static_cast<size_t>(index + 1)].property != nullptr &&
                           m_items[static_cast<size_t>(index + 1)].object == m_items[static_cast<size_t>(index)].object;
  SetCurSel(hasProperty ? index + 1 : index);
  return true;
}

bool KcFormulaBarPicker::SelectProperty(const CString& name, const CString& pathName) {
  const int first = FindObject(name);
  if (first < 0) return false;
  KcPropertyInterface* object = m_items[static_cast<size_t>(first)].object;
  for (int index = first + 1; index < static_cast<int>(m_items.size()); ++index) {
    const Item& item = m_items[static_cast<size_t>(index)];
    if (item.object != object || item.property == nullptr) break;
    if (item.property->GetPathName().CompareNoCase(pathName) == 0) {
      SetCurSel(index);
      return true;
    }
  }
  return false;
}

KcFormulaBarPicker::Item KcFormulaBarPicker::GetSelectedItem() const {
  const int index = GetSafeHwnd() != nullptr ? GetCurSel() : -1;
  if (index < 0 || index >= static_cast<int>(m_items.size())) return {};
  return m_items[static_cast<size_t>(index)];
}

// ----------------------------------------------------------- the value edit

BOOL KcFormulaValueEdit::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd) {
    if (pMsg->wParam == VK_RETURN) {
      m_bar->ApplyEdit();
      return TRUE;
    }
    if (pMsg->wParam == VK_ESCAPE) {
      m_bar->CancelEdit();
      return TRUE;
    }
  }
  return CEdit::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------- the bar

BEGIN_MESSAGE_MAP(KcFormulaBar, CToolBar)
ON_WM_SIZE()
ON_COMMAND(ID_FORMULA_CANCEL, OnCancelEdit)
ON_COMMAND(ID_FORMULA_ENTER, OnApplyEdit)
ON_UPDATE_COMMAND_UI(ID_FORMULA_CANCEL, OnUpdateEditCommands)
ON_UPDATE_COMMAND_UI(ID_FORMULA_ENTER, OnUpdateEditCommands)
ON_COMMAND(ID_EDIT_FORMULA, OnFocusEditor)
END_MESSAGE_MAP()

KcFormulaBar::KcFormulaBar()
    : m_variables(std::make_unique<KcVariableDLP>()), m_columns(std::make_unique<KcColumnDLP>()), m_valueEdit(this) {}

KcFormulaBar::~KcFormulaBar() {
  ClearObjects();
  if (m_level != nullptr) m_level->Release();
  if (m_query != nullptr) m_query->Release();
}

BOOL KcFormulaBar::Create(CWnd* pParentWnd, UINT nID) {
  if (!CreateEx(pParentWnd, TBSTYLE_FLAT,
                WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_FIXED, CRect(0, 0, 0, 0),
                nID))
    return FALSE;
  CString title;
  title.LoadString(IDS_FORMULA_BAR_TITLE);
  SetWindowText(title);
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP;
  if (!m_picker.Create(style | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(2, 1, 2 + kPickerWidth, 301), this,
                       IDC_FORMULA_PICKER) ||
      !m_valueEdit.Create(style | WS_BORDER | ES_AUTOHSCROLL, CRect(6 + kPickerWidth, 1, kFixedWidth - 4, 22), this,
                          IDC_FORMULA_VALUE_EDIT) ||
      !m_queryEdit.Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, CRect(6 + kPickerWidth, 1, kFixedWidth - 4, 22),
                          this, IDC_QUERY_FORMULA_EDIT))
    return FALSE;
  if (CFont* font = KcUtils::GetDefaultUIFont()) {
    m_picker.SetFont(font);
    m_valueEdit.SetFont(font);
    m_queryEdit.SetFont(font);
  }
  m_picker.EnableWindow(FALSE);
  m_valueEdit.EnableWindow(FALSE);
  m_queryEdit.EnableWindow(FALSE);
  m_created = true;
  return TRUE;
}

CSize KcFormulaBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  CSize size = CToolBar::CalcFixedLayout(bStretch, bHorz);
  size.cx = kFixedWidth;
  return size;
}

void KcFormulaBar::OnSize(UINT nType, int cx, int cy) {
  CToolBar::OnSize(nType, cx, cy);
  if (cx > 0 && cy > 0) LayoutControls();
}

void KcFormulaBar::LayoutControls() {
  if (!m_created) return;
  CRect client;
  GetClientRect(&client);
  const int left = 6 + kPickerWidth;
  const int right = client.right - 4;
  if (right <= left) return;
  for (CEdit* edit : {static_cast<CEdit*>(&m_valueEdit), static_cast<CEdit*>(&m_queryEdit)}) {
    CRect place;
    edit->GetWindowRect(&place);
    ScreenToClient(&place);
    edit->MoveWindow(left, place.top, right - left, place.Height());
  }
}

// ---------------------------------------------------------------- levels

void KcFormulaBar::ClearObjects() {
  m_picker.Empty();
  m_interfaces.DeleteAll();
  m_selection.reset();
}

bool KcFormulaBar::FillPicker() {
  ClearObjects();
  if (m_level == nullptr) return true;
  KcDrawing* scene = m_level->GetDrawing();
  if (scene != nullptr && !scene->GetPropertyInterfaces(CString(), &m_interfaces)) return false;
  for (POSITION position = m_level->GetChildren().GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = m_level->GetChildren().GetNext(position);
    if (!node->GetPropertyInterfaces(CString(), &m_interfaces)) return false;
  }
  return m_picker.Fill(m_interfaces);
}

void KcFormulaBar::SetLevel(KcProjectDoc* document, KcDrawingLevel* level) {
  if (m_query != nullptr) {
    m_query->Release();
    m_query = nullptr;
  }
  if (level == m_level && (level != nullptr || m_mode != QueryMode)) return;
  CancelEdit();
  if (level != nullptr) level->AddRef();
  if (m_level != nullptr) m_level->Release();
  m_level = level;
  m_document = document;
  if (m_level != nullptr) {
    FillPicker();
    if (!m_interfaces.IsEmpty()) m_picker.SelectObject(m_interfaces.GetHead()->GetName());
    OnPropertySelected(false);
    m_mode = PropertyMode;
  } else {
    ClearObjects();
    OnPropertySelected(false);
    m_mode = InactiveMode;
  }
}

void KcFormulaBar::SetQueryContext(KcProjectDoc* document, KcQuery* query) {
  if (m_level != nullptr) SetLevel(nullptr, nullptr);
  if (query == m_query) return;
  CancelEdit();
  if (query != nullptr) query->AddRef();
  if (m_query != nullptr) m_query->Release();
  m_query = query;
  m_document = query != nullptr ? document : nullptr;
  m_mode = query != nullptr ? QueryMode : InactiveMode;
}

void KcFormulaBar::SetQueryGridView(KcQueryGridView* view) {
  KcQuery* query = view != nullptr ? view->GetQuery() : nullptr;
  SetQueryContext(query != nullptr ? query->GetDocument() : nullptr, query);
  m_queryEdit.SetGridView(query != nullptr ? view : nullptr);
}

void KcFormulaBar::Refresh(KcDrawingLevel* level) {
  if (level == nullptr || level != m_level) return;
  const KcFormulaBarPicker::Item item = m_picker.GetSelectedItem();
  // The object is found again by itself (a rename changes its name).
  KcPropertyBag* object = item.object != nullptr ? item.object->GetObject() : nullptr;
  if (object != nullptr) object->AddRef();
  CString pathName;
  if (item.property != nullptr) pathName = item.property->GetPathName();
  CancelEdit();
  FillPicker();
  const KcPropertyInterface* entry = object != nullptr ? m_interfaces.FindByOwner(object) : nullptr;
  if (entry != nullptr && (pathName.IsEmpty() || !m_picker.SelectProperty(entry->GetName(), pathName)))
    m_picker.SetCurSel(m_picker.FindObject(entry->GetName()));
  if (object != nullptr) object->Release();
  OnPropertySelected(false);
}

void KcFormulaBar::OnNodesRenamed(KcDrawingLevel* level, const TRefPtrList<KcShapeNode>& nodes) {
  if (level == nullptr || level != m_level) return;
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) {
    KcShapeNode* node = nodes.GetNext(position);
    KcPropertyInterface* entry = m_interfaces.FindByOwner(node);
    if (entry == nullptr) {
      Refresh(level);
      return;
    }
    const CString oldName = entry->GetName();
    if (oldName == node->GetName()) continue;
    entry->SetName(node->GetName());
    if (!m_picker.RenameObject(entry, oldName)) {
      Refresh(level);
      return;
    }
  }
  OnPropertySelected(false);
}

// -------------------------------------------------------------- editing

CString KcFormulaBar::GetStoredText() const {
  const KcFormulaBarPicker::Item item = m_picker.GetSelectedItem();
  CString text;
  if (item.object != nullptr && item.property != nullptr && item.object->GetObject() != nullptr)
    GetPropertyTextByInfo(item.object->GetObject(), item.property, text);
  return text;
}

void KcFormulaBar::OnPropertySelected(bool notify) {
  const KcFormulaBarPicker::Item item = m_picker.GetSelectedItem();
  if (m_valueEdit.GetSafeHwnd() != nullptr) {
    m_valueEdit.SetWindowText(GetStoredText());
    m_valueEdit.SetModify(FALSE);
    m_valueEdit.EnableWindow(item.property != nullptr);
  }
  if (!notify || m_document == nullptr || item.object == nullptr || item.property == nullptr ||
      item.object->GetObject() == nullptr)
    return;
  KcHintPropertyValueSel hint(item.object->GetObject(), item.property->GetPathName());
  ++m_selectionBroadcasts;
  m_document->UpdateAllViewsAndFrames(reinterpret_cast<CView*>(this), HintPropertySelected, &hint);
}

void KcFormulaBar::CancelEdit() {
  if (m_mode == QueryMode) {
    if (m_queryEdit.GetSafeHwnd() != nullptr) m_queryEdit.SetModify(FALSE);
    return;
  }
  if (m_valueEdit.GetSafeHwnd() == nullptr) return;
  m_valueEdit.SetWindowText(GetStoredText());
  m_valueEdit.SetModify(FALSE);
}

bool KcFormulaBar::ApplyEdit() {
  const KcFormulaBarPicker::Item item = m_picker.GetSelectedItem();
  if (m_mode != PropertyMode || m_document == nullptr || m_level == nullptr || item.property == nullptr ||
      item.object->GetObject() == nullptr)
    return false;
  CString text;
  m_valueEdit.GetWindowText(text);
  KcPropertyBag* owner = item.object->GetObject();
  KcPropertyInfo* info = item.property;
  // The names the parser knows: this level's objects and what the scene
  // sees.
  KcFunctionParser parser;
  parser.SetSite(this);
  parser.AddStandardConstants();
  parser.AddColorConstants();
  for (POSITION position = m_interfaces.GetHeadPosition(); position != nullptr;)
    parser.AddVariableName(m_interfaces.GetNext(position)->GetName());
  m_variables->RemoveAll();
  m_columns->RemoveAll();
  if (KcDrawing* scene = m_level->GetDrawing()) {
    KcGetVisibleDrawingInfo visible(scene, m_variables.get(), m_columns.get(), nullptr);
    m_document->ForEachDrawing(&visible);
  }
  parser.AddEnumConstants(info);
  std::unique_ptr<KcPropertyValue> value(parser.ParsePropertyValue(
      info->GetPathName(), text, info->GetFieldType(), true, dynamic_cast<KcControlNode*>(owner) != nullptr));
  parser.RemoveEnumConstants();
  if (value == nullptr) return false;
  // The object and its description stay alive through the edit's hints,
  // which rebuild the picker.
  owner->AddRef();
  info->AddRef();
  const CString pathName = info->GetPathName();
  const bool edited = m_document->EditProperty(m_level, owner, info, value.get(), 0);
  KcHintPropertyValueEdit hint(owner, pathName, text, owner->GetPropertyValue(info));
  m_document->UpdateAllViewsAndFrames(reinterpret_cast<CView*>(this), HintPropertyEditing, &hint);
  info->Release();
  owner->Release();
  m_valueEdit.SetModify(FALSE);
  return edited;
}

bool KcFormulaBar::MoveFocus() {
  if (m_mode != PropertyMode) return false;
  const HWND focus = ::GetFocus();
  if (formula_bar::Contains(m_picker, focus)) {
    if (m_valueEdit.IsWindowEnabled()) m_valueEdit.SetFocus();
    return true;
  }
  if (formula_bar::Contains(m_valueEdit, focus)) {
    m_picker.SetFocus();
    return true;
  }
  return false;
}

BOOL KcFormulaBar::PreTranslateMessage(MSG* pMsg) {
  // Tab never leaves the bar.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB) {
    MoveFocus();
    return TRUE;
  }
  return CToolBar::PreTranslateMessage(pMsg);
}

BOOL KcFormulaBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_FORMULA_PICKER) {
    if (HIWORD(wParam) == CBN_SELCHANGE) {
      CancelEdit();
      OnPropertySelected(true);
    }
    return TRUE;
  }
  if (LOWORD(wParam) == IDC_QUERY_FORMULA_EDIT && HIWORD(wParam) == EN_CHANGE) m_queryEdit.OnFieldChanged();
  if (LOWORD(wParam) == IDC_FORMULA_VALUE_EDIT || LOWORD(wParam) == IDC_QUERY_FORMULA_EDIT) return TRUE;
  return CToolBar::OnCommand(wParam, lParam);
}

void KcFormulaBar::OnCancelEdit() { CancelEdit(); }

void KcFormulaBar::OnApplyEdit() { ApplyEdit(); }

void KcFormulaBar::OnUpdateEditCommands(CCmdUI* pCmdUI) {
  if (m_mode == PropertyMode)
    pCmdUI->Enable(m_valueEdit.GetSafeHwnd() != nullptr && m_valueEdit.GetModify());
  else if (m_mode == QueryMode)
    pCmdUI->Enable(m_queryEdit.GetSafeHwnd() != nullptr && m_queryEdit.GetModify());
  else
    pCmdUI->Enable(FALSE);
}

void KcFormulaBar::OnFocusEditor() {
  if (!IsWindowVisible() || !m_editable) return;
  if (m_mode == PropertyMode)
    m_valueEdit.SetFocus();
  else if (m_mode == QueryMode)
    m_queryEdit.SetFocus();
}

void KcFormulaBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  if (m_created) {
    const bool query = m_mode == QueryMode;
    m_valueEdit.ShowWindow(query ? SW_HIDE : SW_SHOWNA);
    m_queryEdit.ShowWindow(query ? SW_SHOWNA : SW_HIDE);
    if (m_mode == PropertyMode && m_level != nullptr) {
      m_editable = m_picker.GetSelectedItem().property != nullptr;
      if (!m_picker.IsWindowEnabled()) m_picker.EnableWindow(TRUE);
      if ((m_valueEdit.IsWindowEnabled() != FALSE) != m_editable) m_valueEdit.EnableWindow(m_editable);
    } else if (query) {
      m_editable = m_query != nullptr && (m_queryEdit.GetGridView() == nullptr || m_queryEdit.CanEditCurrentCell());
      m_picker.EnableWindow(FALSE);
      if ((m_queryEdit.IsWindowEnabled() != FALSE) != m_editable) m_queryEdit.EnableWindow(m_editable);
      m_queryEdit.UpdateFromCurrentCell(pTarget, bDisableIfNoHndler);
    } else {
      m_editable = false;
      m_picker.EnableWindow(FALSE);
      m_valueEdit.EnableWindow(FALSE);
      m_queryEdit.EnableWindow(FALSE);
    }
  }
  CToolBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
}

// ------------------------------------------------------------ parser site

bool KcFormulaBar::GetParseOptions(DWORD& options) {
  options = 1024;
  return true;
}

bool KcFormulaBar::ResolveName(const CString& name, KcResolvedObject& object, KeNameKind& kind) {
  KcFormulaNameResolver resolver(this, m_document, &m_interfaces, m_columns.get(), m_variables.get());
  return resolver.Resolve(name, object, kind);
}

void KcFormulaBar::ReportError(const CString& text) {
  if (text.IsEmpty()) return;
  if (KcMainFrame* main = GetStudioMainFrame()) main->AddOutputMessage(text, 1);
}

// ----------------------------------------------------------------- hints

void KcFormulaBar::OnUpdate(CView*, LPARAM hint, CObject* hintObject) {
  switch (hint) {
    case HintCodeChanged:
      if (auto* change = dynamic_cast<KcHintCodeChange*>(hintObject);
          change != nullptr && change->GetContainer() == m_level && m_level != nullptr) {
        CancelEdit();
        OnPropertySelected(false);
      }
      break;
    case HintDrawingsInsertedDeleted:
    case HintLevelsInsertedDeleted:
      if (HintDeletesLevel(hint, hintObject, m_level)) SetLevel(nullptr, nullptr);
      break;
    case HintShapesInsertedDeleted:
      if (auto* shapes = dynamic_cast<KcHintInsAxlShape*>(hintObject)) Refresh(shapes->GetLevel());
      break;
    case HintShapesRenamed:
      if (auto* renamed = dynamic_cast<KcHintRenameShape*>(hintObject))
        OnNodesRenamed(renamed->GetLevel(), renamed->GetNodes());
      break;
    case HintDrawingRenamed:
      Refresh(m_level);
      break;
    case HintParametersInserted:
    case HintParametersDeleted:
      if (auto* parameters = dynamic_cast<KcHintInsAxlParameter*>(hintObject);
          parameters != nullptr && parameters->GetDocument() == m_document && parameters->GetDrawing() != nullptr)
        Refresh(m_level);
      break;
    case HintInspectorObjectChanged:
      if (auto* selected = dynamic_cast<KcHintObjectSelChange*>(hintObject);
          selected != nullptr && selected->GetObject() != nullptr && m_level != nullptr) {
        KcPropertyBag* object = selected->GetObject();
        CancelEdit();
        if (object->GetName() != formula_bar::kSelectionName) {
          if (m_picker.FindObject(formula_bar::kSelectionName) >= 0) {
            m_picker.RemoveObject(formula_bar::kSelectionName);
            m_selection.reset();
          }
          m_picker.SelectObject(object->GetName());
        } else {
          if (m_picker.FindObject(formula_bar::kSelectionName) < 0) {
            m_selection = std::make_unique<KcPropertyInterface>(object->GetName(), object);
            if (KcPropertyInfoDLP* infos = object->GetPropertyInfos()) m_selection->AddPropertyInfos(*infos);
            if (!m_picker.AddObject(m_selection.get())) break;
          }
          m_picker.SelectObject(formula_bar::kSelectionName);
        }
        OnPropertySelected(false);
      }
      break;
    case HintPropertySelected:
      if (auto* selected = dynamic_cast<KcHintPropertyValueSel*>(hintObject);
          selected != nullptr && selected->GetObject() != nullptr) {
        CancelEdit();
        m_picker.SelectProperty(selected->GetObject()->GetName(), selected->GetPathName());
        OnPropertySelected(false);
      }
      break;
    case HintPropertyEditing:
      if (auto* edited = dynamic_cast<KcHintPropertyValueEdit*>(hintObject); edited != nullptr) {
        if (edited->GetPathName().CompareNoCase("Name") == 0) {
          Refresh(m_level);
          break;
        }
        const KcFormulaBarPicker::Item item = m_picker.GetSelectedItem();
        if (item.object != nullptr && item.object->GetObject() == edited->GetNode() && item.property != nullptr &&
            item.property->GetPathName() == edited->GetPathName() && !item.property->IsDispatchData()) {
          m_valueEdit.SetWindowText(edited->GetText());
          m_valueEdit.SetModify(FALSE);
        }
      }
      break;
    default:
      break;
  }
}
