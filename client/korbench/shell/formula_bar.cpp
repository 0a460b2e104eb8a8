/*
 * Runs a tool bar that edits either one property of an object on a drawing level or the field of a
 * query. SetLevel and SetQueryContext switch between the two modes, and each ends the other. After
 * SetLevel the object list is only marked as pending; EnsurePicker fills it at the first need, for
 * instance from OnUpdateCmdUI. A choice in the picker goes through OnCommand to
 * OnPropertySelected, which points the value editor at it and tells the document's views. Changes
 * made elsewhere arrive as hints in OnUpdate, which may store a pending selection, select again or
 * refill the list.
 */
#include "client/korbench/shell/formula_bar.h"

#include <algorithm>

#include "client/korbench/design/update_hints.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/shape_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/property_bag.h"
#include "client/korbench/query/diagram/query_grid_view.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/property_info.h"
#include "resources/korbenchres/resource.h"

IMPLEMENT_DYNAMIC(KcFormulaBar, CToolBar)

namespace {
namespace formula_bar {

// The text of the pseudo-object of a multiple selection.
constexpr LPCTSTR kSelectionName = "(Selection)";

// Counts the focus as inside when it is on the window itself or on any descendant, since a control
// may hold the focus in a window of its own. GetFocus gives null when another thread's window has
// the focus, and that is never inside.
bool Contains(const CWnd& window, HWND focus) {
  return window.GetSafeHwnd() != nullptr && focus != nullptr &&
         (focus == window.GetSafeHwnd() || ::IsChild(window.GetSafeHwnd(), focus));
}

// The buttons of tool bar 21129 between the picker's and the editors'
// separators.
constexpr UINT kButtons[] = {IDC_FORMULA_PICKER, ID_FORMULA_CANCEL,         ID_FORMULA_ENTER,
                             ID_INSERT_NUMBER_FORMAT, ID_INSERT_FORMULA_VARIABLE, ID_INSERT_FORMULA_FUNCTION,
                             IDC_FORMULA_VALUE_EDIT};
// The two indexes must follow the order of kButtons: the seven entries run from 0 to 6, the
// separators come first and last, and the real buttons are 1 to 5.
constexpr int kPickerIndex = 0;
constexpr int kEditorIndex = 6;

}  // namespace formula_bar
}  // namespace

// Cancel and enter share one update handler and the three insert buttons another, so each group is
// greyed by a single condition.
BEGIN_MESSAGE_MAP(KcFormulaBar, CToolBar)
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_ERASEBKGND()
ON_COMMAND(ID_FORMULA_CANCEL, OnCancelEdit)
ON_UPDATE_COMMAND_UI(ID_FORMULA_CANCEL, OnUpdateEditCommands)
ON_UPDATE_COMMAND_UI(ID_FORMULA_ENTER, OnUpdateEditCommands)
ON_COMMAND(ID_FORMULA_ENTER, OnApplyEdit)
ON_COMMAND(ID_INSERT_FORMULA_VARIABLE, OnInsertVariable)
ON_UPDATE_COMMAND_UI(ID_INSERT_FORMULA_VARIABLE, OnUpdateInsertCommands)
ON_COMMAND(ID_INSERT_FORMULA_FUNCTION, OnInsertFunction)
ON_UPDATE_COMMAND_UI(ID_INSERT_FORMULA_FUNCTION, OnUpdateInsertCommands)
ON_UPDATE_COMMAND_UI(ID_INSERT_NUMBER_FORMAT, OnUpdateInsertCommands)
ON_COMMAND(ID_INSERT_NUMBER_FORMAT, OnInsertNumberFormat)
ON_COMMAND(ID_EDIT_FORMULA, OnFocusEditor)
END_MESSAGE_MAP()

KcFormulaBar::KcFormulaBar() : m_editor(this) {}

// The picker and the editor are emptied while m_level still holds its reference, so neither is
// left listing objects of a released level. A pending object is still held here only when the list
// was never filled after it was set.
KcFormulaBar::~KcFormulaBar() {
  StopObservingQueries();
  ClearObjects();
  if (m_pendingObject != nullptr) m_pendingObject->Release();
  if (m_level != nullptr) m_level->Release();
  if (m_query != nullptr) m_query->Release();
}

BOOL KcFormulaBar::Create(CWnd* pParentWnd, UINT nID) {
  if (!CreateEx(pParentWnd, TBSTYLE_FLAT,
                WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_FIXED, CRect(2, 0, 0, 0),
                nID) ||
      !LoadToolBar(IDR_FORMULA_TOOLBAR))
    return FALSE;
  CString title;
  title.LoadString(IDS_FORMULA_BAR_TITLE);
  SetWindowText(title);
  // The picker's separator before the five buttons, the editors' after.
  if (!SetButtons(formula_bar::kButtons, static_cast<int>(std::size(formula_bar::kButtons)))) return FALSE;
  // A separator's last argument is its width in pixels, not a picture index. This reserves room on
  // the bar for the child windows that are laid over it further down.
  SetButtonInfo(formula_bar::kPickerIndex, IDC_FORMULA_PICKER, TBBS_SEPARATOR, kControlWidth);
  SetButtonInfo(formula_bar::kEditorIndex, IDC_FORMULA_VALUE_EDIT, TBBS_SEPARATOR, kControlWidth);
  // The five buttons show the bitmap's five pictures in order (the picker
  // took no picture).
  for (int index = formula_bar::kPickerIndex + 1; index < formula_bar::kEditorIndex; ++index)
    SetButtonInfo(index, formula_bar::kButtons[index], TBBS_BUTTON, index - formula_bar::kPickerIndex - 1);
  // The rectangles are read only after the separators got their widths, because GetItemRect
  // reports the layout as it stands.
  CRect picker;
  GetItemRect(formula_bar::kPickerIndex, &picker);
  picker.DeflateRect(0, 1);
  CRect editor;
  GetItemRect(formula_bar::kEditorIndex, &editor);
  editor.DeflateRect(0, 1);
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP;
  // The value editor and the query field share the place of the last separator; OnUpdateCmdUI
  // shows one and hides the other according to the mode.
  if (!m_picker.Create(this, IDC_FORMULA_PICKER, style, WS_EX_CLIENTEDGE) ||
      !m_editor.Create(this, IDC_FORMULA_VALUE_EDIT, style | KcPropertyValueEditor::kApplyOnEnd, WS_EX_CLIENTEDGE) ||
      !m_queryEdit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, editor, this, IDC_QUERY_FORMULA_EDIT))
    return FALSE;
  m_picker.MoveWindow(&picker);
  m_editor.MoveWindow(&editor);
  if (CFont* font = KcUtils::GetDefaultUIFont()) {
    m_picker.SetFont(font);
    m_editor.SetFont(font);
    m_queryEdit.SetFont(font);
  }
  // The bar starts with nothing to edit and its controls disabled. OnUpdateCmdUI enables them once
  // a level or a query is set.
  m_editor.Edit(nullptr, nullptr);
  m_picker.EnableWindow(FALSE);
  m_editor.EnableWindow(FALSE);
  m_queryEdit.EnableWindow(FALSE);
  m_queryEdit.ShowWindow(SW_HIDE);
  // Set last: until then LayoutControls and OnUpdateCmdUI leave the child windows alone, as some
  // may not exist yet when the bar gets its first WM_SIZE.
  m_created = true;
  return TRUE;
}

CSize KcFormulaBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  CSize size = CToolBar::CalcFixedLayout(bStretch, bHorz);
  if (CWnd* parent = GetParent()) {
    CRect client;
    parent->GetClientRect(&client);
    // The bar is at least as wide as its parent's client area: with buttons taking 500 pixels it
    // becomes 1024 wide in a parent of 1024, but stays at 500 in a parent of 400.
    size.cx = std::max(static_cast<int>(size.cx), client.Width());
  }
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
  // Keeps a margin on the right. With a frame width of 4 and a client width of 800, the controls
  // end at 800 - 2 * (4 + 2) = 788.
  const int right = client.right - 2 * (::GetSystemMetrics(SM_CXFRAME) + 2);
  for (CWnd* control : {static_cast<CWnd*>(&m_editor), static_cast<CWnd*>(&m_queryEdit)}) {
    CRect place;
    control->GetWindowRect(&place);
    ScreenToClient(&place);
    // Only the right edge moves; left, top and height stay as Create set them. On a bar too narrow
    // to leave any width the control keeps its old size.
    if (right > place.left) control->MoveWindow(place.left, place.top, right - place.left, place.Height());
  }
}

void KcFormulaBar::OnSetFocus(CWnd* pOldWnd) {
  CToolBar::OnSetFocus(pOldWnd);
  // The bar hands the focus on to the picker. With the picker disabled the focus stays on the bar
  // itself.
  if (m_picker.GetSafeHwnd() != nullptr && m_picker.IsWindowEnabled()) m_picker.SetFocus();
}

BOOL KcFormulaBar::OnEraseBkgnd(CDC* pDC) {
  // The editors paint their own areas.
  for (CWnd* control : {static_cast<CWnd*>(&m_editor), static_cast<CWnd*>(&m_queryEdit)})
    if (control->GetSafeHwnd() != nullptr && control->IsWindowVisible()) {
      CRect place;
      control->GetWindowRect(&place);
      ScreenToClient(&place);
      // Cutting the visible editors out of the clip region keeps the background from being painted
      // over them first, which would flicker.
      pDC->ExcludeClipRect(&place);
    }
  return CToolBar::OnEraseBkgnd(pDC);
}

// ---------------------------------------------------------------- levels

void KcFormulaBar::ClearObjects() {
  // The picker is emptied before m_selection is destroyed, because it lists that entry by pointer
  // without owning it. The same order is needed wherever m_selection is replaced.
  StopObservingQueries();
  m_picker.Empty();
  m_selection.reset();
  m_editor.SetLevel(nullptr, true);
  if (m_editor.GetSafeHwnd() != nullptr) m_editor.Edit(nullptr, nullptr);
}

bool KcFormulaBar::FillPicker() {
  // Cleared before the work starts, so that a call of EnsurePicker made during the fill returns at
  // once instead of filling again.
  m_pickerPending = false;
  StopObservingQueries();
  m_picker.Empty();
  m_selection.reset();
  // The editor builds the interfaces (the scene's, then each object's) that
  // formulas may name; the picker lists the same ones.
  m_editor.SetLevel(m_level, true);
  // No level is not a failure: the list is simply empty.
  if (m_level == nullptr) return true;
  const bool filled = m_picker.Fill(m_editor.GetPropertyInterfaces());
  ObserveLinkedQueries();
  return filled;
}

void KcFormulaBar::ObserveLinkedQueries() {
  const KcPropertyInterfaceDLP& interfaces = m_editor.GetPropertyInterfaces();
  for (POSITION position = interfaces.GetHeadPosition(); position != nullptr;) {
    KcPropertyInterface* entry = interfaces.GetNext(position);
    KcPropertyBag* object = entry != nullptr ? entry->GetObject() : nullptr;
    // A data set names its query through its link.
    KcQuery* query = nullptr;
    if (auto* link = dynamic_cast<KcQueryLinkNode*>(object))
      query = link->GetQuery();
    else if (auto* data = dynamic_cast<KcDataNode*>(object))
      query = data->GetQuery();
    // A query used by several objects is observed once: three data nodes on one query give one
    // reference and one registration, which StopObservingQueries undoes once.
    if (query == nullptr || std::find(m_observedQueries.begin(), m_observedQueries.end(), query) != m_observedQueries.end())
      continue;
    // The reference keeps the query alive as long as the bar is registered with it.
    query->AddRef();
    query->AddObserver(this);
    m_observedQueries.push_back(query);
  }
}

void KcFormulaBar::StopObservingQueries() {
  std::vector<KcQuery*> queries;
  // The list is taken over first, so the member is already empty while the queries are being let
  // go. Each is unregistered before its reference is dropped, as the release may destroy it.
  queries.swap(m_observedQueries);
  for (KcQuery* query : queries) {
    query->RemoveObserver(this);
    query->Release();
  }
}

void KcFormulaBar::OnRemoveQueryFromDocument(KcQuery* query, KcProjectDoc*) {
  // Gives up just this query, with the same steps as StopObservingQueries; the others stay
  // observed. A query the bar does not observe is ignored.
  auto found = std::find(m_observedQueries.begin(), m_observedQueries.end(), query);
  if (found == m_observedQueries.end()) return;
  m_observedQueries.erase(found);
  query->RemoveObserver(this);
  query->Release();
}

void KcFormulaBar::OnQueryModified(KcQuery*, bool) {
  // A query's columns are properties of the objects that use it.
  if (m_level != nullptr) Refresh(m_level);
}

void KcFormulaBar::EnsurePicker() {
  if (!m_pickerPending || m_level == nullptr) return;
  FillPicker();
  // The reference taken by SetPending passes to this local, and the members are cleared before
  // anything is selected. It is released below, once the selection is done.
  KcPropertyBag* object = m_pendingObject;
  m_pendingObject = nullptr;
  const CString path = m_pendingPath;
  m_pendingPath.Empty();
  // With a path the pending property is selected, without one the object. If there is no pending
  // object, or it cannot be selected, the first property is taken instead.
  if (object == nullptr || !(path.IsEmpty() ? m_picker.SelectObject(object, true) : m_picker.SelectProperty(object, path)))
    m_picker.SelectFirstProperty(nullptr);
  if (object != nullptr) object->Release();
  // False keeps this selection from being broadcast, as the user did not make it.
  OnPropertySelected(false);
}

void KcFormulaBar::SetPending(KcPropertyBag* object, const CString& pathName) {
  // The new reference is taken before the old one is dropped, so setting the same object again
  // cannot destroy it in between.
  if (object != nullptr) object->AddRef();
  if (m_pendingObject != nullptr) m_pendingObject->Release();
  m_pendingObject = object;
  m_pendingPath = pathName;
}

void KcFormulaBar::SetLevel(KcProjectDoc* document, KcDrawingLevel* level) {
  // The query is let go even when the level turns out to be unchanged, since setting a level
  // always ends query mode.
  if (m_query != nullptr) {
    m_query->Release();
    m_query = nullptr;
  }
  // With both levels null the call still goes on in query mode: the query was just released, so
  // the mode must fall back to InactiveMode.
  if (level == m_level && (level != nullptr || m_mode != QueryMode)) return;
  // The unsaved text is reverted while the old level is still held and the old mode still tells
  // which editor has it.
  CancelEdit();
  if (level != nullptr) level->AddRef();
  if (m_level != nullptr) m_level->Release();
  m_level = level;
  m_document = document;
  // A selection remembered for the previous level must not be applied to the new one's list.
  SetPending(nullptr, CString());
  ClearObjects();
  if (m_level != nullptr) {
    // Filled when it is needed: a restore of many frames activates each
    // in turn, and only the last one's objects are ever shown.
    m_editor.SetLevel(m_level, false);
    m_pickerPending = true;
    m_mode = PropertyMode;
  } else {
    m_pickerPending = false;
    m_mode = InactiveMode;
  }
}

void KcFormulaBar::SetQueryContext(KcProjectDoc* document, KcQuery* query) {
  // Leaving the level first sets InactiveMode, so a null query may then return at the next line
  // with everything already reset.
  if (m_level != nullptr) SetLevel(nullptr, nullptr);
  if (query == m_query) return;
  // Runs before m_mode changes, because CancelEdit picks the editor to reset by the mode.
  CancelEdit();
  if (query != nullptr) query->AddRef();
  if (m_query != nullptr) m_query->Release();
  m_query = query;
  m_document = query != nullptr ? document : nullptr;
  m_mode = query != nullptr ? QueryMode : InactiveMode;
}

void KcFormulaBar::SetQueryGridView(KcQueryGridView* view) {
  // A view without a query counts as no view: the context is cleared and the query field loses its
  // grid view.
  KcQuery* query = view != nullptr ? view->GetQuery() : nullptr;
  SetQueryContext(query != nullptr ? query->GetDocument() : nullptr, query);
  m_queryEdit.SetGridView(query != nullptr ? view : nullptr);
}

void KcFormulaBar::Refresh(KcDrawingLevel* level) {
  // Hints for other levels end here, so callers may pass whatever level a hint names, null
  // included.
  if (level == nullptr || level != m_level) return;
  // A list not yet filled needs no refresh, as the later fill reads the current state anyway.
  if (m_pickerPending) return;
  // The object is found again by itself (a rename changes its name).
  KcPropertyInterface* entry = m_picker.GetSelectedInterface();
  KcPropertyBag* object = entry != nullptr ? entry->GetObject() : nullptr;
  // Emptying the picker in FillPicker drops its entries, so the object is held and the path copied
  // beforehand.
  if (object != nullptr) object->AddRef();
  CString pathName;
  if (KcPropertyInfo* info = m_picker.GetSelectedItemInfo()) pathName = info->GetPathName();
  CancelEdit();
  FillPicker();
  // Tries the same property again. If it is gone, say after a query lost that column, or only the
  // object was selected before, the object alone is selected.
  if (object != nullptr && (pathName.IsEmpty() || !m_picker.SelectProperty(object, pathName)))
    m_picker.SelectObject(object, false);
  if (object != nullptr) object->Release();
  OnPropertySelected(false);
}

void KcFormulaBar::OnNodesRenamed(KcDrawingLevel* level, const TRefPtrList<KcShapeNode>& nodes) {
  // Changes the names in place rather than refilling the list. It falls back to Refresh when a
  // node has no entry or the picker cannot rename it, and then stops, since the refill covers the
  // remaining nodes too.
  if (level == nullptr || level != m_level || m_pickerPending) return;
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) {
    KcShapeNode* node = nodes.GetNext(position);
    KcPropertyInterface* entry = m_editor.GetPropertyInterfaces().FindByOwner(node);
    if (entry == nullptr) {
      Refresh(level);
      return;
    }
    if (entry->GetName() == node->GetName()) continue;
    entry->SetName(node->GetName());
    if (!m_picker.RenameObject(node)) {
      Refresh(level);
      return;
    }
  }
  // Points the editor at the selection anew after the renames, without a broadcast.
  OnPropertySelected(false);
}

void KcFormulaBar::RefreshObject(KcPropertyBag* object) {
  if (object == nullptr) return;
  KcPropertyInterface* entry = m_editor.GetPropertyInterfaces().FindByOwner(object);
  // Objects that are not listed are skipped, which lets OnUpdate pass every node of a hint.
  if (entry == nullptr || m_picker.FindRootByObject(object) == nullptr) return;
  KcPropertyInfoDLP* infos = object->GetPropertyInfos();
  if (infos == nullptr) return;
  // The same descriptions in the same order: nothing to do.
  bool same = infos->GetCount() == entry->GetPropertyInfos().GetCount();
  // Walks both lists in step and stops at the first difference. With unequal counts, such as 5 and
  // 6, the loop does not run at all.
  for (POSITION mine = entry->GetPropertyInfos().GetHeadPosition(), theirs = infos->GetHeadPosition();
       same && mine != nullptr && theirs != nullptr;)
    same = entry->GetPropertyInfos().GetNext(mine) == infos->GetNext(theirs);
  if (same) return;
  // The entry gets its new descriptions before the picker rebuilds that object's part of the list.
  entry->SetPropertyInfos(*infos);
  m_picker.RefreshObject(object);
}

// -------------------------------------------------------------- editing

void KcFormulaBar::OnPropertySelected(bool notify) {
  if (m_editor.GetSafeHwnd() == nullptr) return;
  KcPropertyBag* object = nullptr;
  KcPropertyInfo* info = nullptr;
  // On success the picker hands out a reference to both the object and the description, so both
  // are released below. On failure there is nothing to release.
  if (m_picker.GetSelectedProperty(object, info)) {
    m_editor.Edit(object, info);
    if (notify && m_document != nullptr) {
      // The hint lives on the stack and is valid only during the broadcast; a receiver that needs
      // its contents later must copy them.
      KcHintPropertyValueSel hint(object, info->GetPathName());
      ++m_selectionBroadcasts;
      m_document->UpdateAllViewsAndFrames(reinterpret_cast<CView*>(this), HintPropertySelected, &hint);
    }
    object->Release();
    info->Release();
  } else if (KcPropertyInterface* entry = m_picker.GetSelectedInterface()) {
    // Only an object is selected, not one of its properties, so the editor is told the object with
    // no description.
    m_editor.Edit(entry->GetObject(), nullptr);
  } else {
    m_editor.Edit(nullptr, nullptr);
  }
}

void KcFormulaBar::CancelEdit() {
  // A store under way keeps its text.
  if (IsEditorStoring()) return;
  if (m_mode == QueryMode) {
    // Clearing the modified flag is all that is done here; the text itself comes from the current
    // cell through UpdateFromCurrentCell.
    if (m_queryEdit.GetSafeHwnd() != nullptr) m_queryEdit.SetModify(FALSE);
    return;
  }
  if (m_editor.GetSafeHwnd() != nullptr) m_editor.RevertIfModified();
}

bool KcFormulaBar::ApplyEdit() {
  if (m_mode != PropertyMode || m_editor.GetSafeHwnd() == nullptr) return false;
  // The list may still be pending; filling it first gives the editor its object and property
  // before the store.
  EnsurePicker();
  return m_editor.Apply();
}

bool KcFormulaBar::IsEditorStoring() const {
  const KcPropertyValueEditorCtrl* control = m_editor.GetCurrentControl();
  return control != nullptr && control->IsApplying();
}

bool KcFormulaBar::MoveFocus() {
  if (m_mode != PropertyMode) return false;
  const HWND focus = ::GetFocus();
  // The focus in the picker counts as handled even when the editor is disabled; it then just stays
  // where it is.
  if (formula_bar::Contains(m_picker, focus)) {
    EnsurePicker();
    if (m_editor.IsWindowEnabled()) m_editor.SetFocus();
    return true;
  }
  if (formula_bar::Contains(m_editor, focus)) {
    m_picker.SetFocus();
    return true;
  }
  return false;
}

BOOL KcFormulaBar::PreTranslateMessage(MSG* pMsg) {
  // Tab never leaves the bar.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB) {
    // The result is ignored on purpose of the rule above: Tab is swallowed in query mode too,
    // where MoveFocus does nothing.
    MoveFocus();
    return TRUE;
  }
  return CToolBar::PreTranslateMessage(pMsg);
}

BOOL KcFormulaBar::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // In query mode the insert commands are the query designer's: its views
  // insert into the query field.
  if (m_mode == QueryMode && (nID == ID_INSERT_FORMULA_VARIABLE || nID == ID_INSERT_FORMULA_FUNCTION)) return FALSE;
  // The edit commands of the main menu act on the text being edited.
  const HWND focus = ::GetFocus();
  // The field with the focus gets the command before the bar's own message map; only what it does
  // not handle goes on.
  if (formula_bar::Contains(m_queryEdit, focus) && m_queryEdit.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
    return TRUE;
  if (formula_bar::Contains(m_editor, focus) && m_editor.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return CToolBar::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL KcFormulaBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_FORMULA_PICKER) {
    if (HIWORD(wParam) == CBN_SELCHANGE) {
      // Unsaved text is reverted before the editor changes to the new property; otherwise it would
      // still be pending for the old one.
      CancelEdit();
      OnPropertySelected(true);
    }
    // The picker's other notifications are swallowed as well.
    return TRUE;
  }
  if (LOWORD(wParam) == IDC_QUERY_FORMULA_EDIT && HIWORD(wParam) == EN_CHANGE) m_queryEdit.OnFieldChanged();
  if (LOWORD(wParam) == IDC_QUERY_FORMULA_EDIT) return TRUE;
  return CToolBar::OnCommand(wParam, lParam);
}

void KcFormulaBar::OnCancelEdit() { CancelEdit(); }

void KcFormulaBar::OnApplyEdit() {
  if (m_mode == QueryMode) {
    // With the flag cleared, OnUpdateEditCommands greys both cancel and enter until the text is
    // changed again.
    if (m_queryEdit.GetSafeHwnd() != nullptr) m_queryEdit.SetModify(FALSE);
    return;
  }
  ApplyEdit();
}

void KcFormulaBar::OnUpdateEditCommands(CCmdUI* pCmdUI) {
  if (m_mode == PropertyMode) {
    const KcPropertyValueEditorCtrl* control = m_editor.GetCurrentControl();
    pCmdUI->Enable(control != nullptr && const_cast<KcPropertyValueEditorCtrl*>(control)->IsModified());
  } else if (m_mode == QueryMode) {
    pCmdUI->Enable(m_queryEdit.GetSafeHwnd() != nullptr && m_queryEdit.GetModify());
  } else {
    pCmdUI->Enable(FALSE);
  }
}

void KcFormulaBar::OnInsertVariable() {
  if (m_mode != PropertyMode) return;
  EnsurePicker();
  m_editor.InsertVariable();
}

void KcFormulaBar::OnInsertFunction() {
  if (m_mode != PropertyMode) return;
  EnsurePicker();
  m_editor.InsertFunction();
}

void KcFormulaBar::OnInsertNumberFormat() {
  if (m_mode != PropertyMode) return;
  EnsurePicker();
  m_editor.InsertNumberFormat();
}

void KcFormulaBar::OnUpdateInsertCommands(CCmdUI* pCmdUI) {
  if (m_mode == PropertyMode) {
    // The answer depends on what is selected, so a pending list has to be filled before asking.
    EnsurePicker();
    pCmdUI->Enable(m_level != nullptr && m_picker.IsPropertySelected());
  } else {
    pCmdUI->Enable(FALSE);
  }
}

void KcFormulaBar::OnFocusEditor() {
  // A hidden bar does not take the focus.
  if (!IsWindowVisible()) return;
  EnsurePicker();
  if (m_mode == PropertyMode && m_picker.IsPropertySelected())
    m_editor.SetFocus();
  else if (m_mode == QueryMode && m_query != nullptr)
    m_queryEdit.SetFocus();
}

void KcFormulaBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  if (m_created) {
    const bool query = m_mode == QueryMode;
    // Shown without being activated: this runs at every update of the bar and must not pull the
    // focus away.
    m_editor.ShowWindow(query ? SW_HIDE : SW_SHOWNA);
    m_queryEdit.ShowWindow(query ? SW_SHOWNA : SW_HIDE);
    if (m_mode == PropertyMode && m_level != nullptr) {
      // The usual place of the delayed fill. When several levels are set one after the other
      // before an update, only the last one's objects are listed.
      EnsurePicker();
      m_editable = m_picker.IsPropertySelected();
      if (!m_picker.IsWindowEnabled()) m_picker.EnableWindow(TRUE);
      if ((m_editor.IsWindowEnabled() != FALSE) != m_editable) m_editor.EnableWindow(m_editable);
    } else if (query) {
      // With a grid view the current cell decides whether the field can be edited; without one,
      // having a query is enough.
      m_editable = m_query != nullptr && (m_queryEdit.GetGridView() == nullptr || m_queryEdit.CanEditCurrentCell());
      m_picker.EnableWindow(FALSE);
      if ((m_queryEdit.IsWindowEnabled() != FALSE) != m_editable) m_queryEdit.EnableWindow(m_editable);
      m_queryEdit.UpdateFromCurrentCell(pTarget, bDisableIfNoHndler);
    } else {
      m_editable = false;
      m_picker.EnableWindow(FALSE);
      m_editor.EnableWindow(FALSE);
      m_queryEdit.EnableWindow(FALSE);
    }
  }
  CToolBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
}

// ----------------------------------------------------------------- hints

void KcFormulaBar::SelectObjectOf(KcPropertyBag* object) {
  if (object->GetName() != formula_bar::kSelectionName) {
    // An ordinary object ends a multiple selection: its entry leaves the picker first and is
    // destroyed afterwards.
    if (m_selection != nullptr) {
      m_picker.RemoveObject(m_selection->GetObject());
      m_selection.reset();
    }
    m_picker.SelectObject(object, true);
    return;
  }
  // The same pseudo-object selected again keeps its entry; a different one replaces it.
  if (m_selection == nullptr || m_selection->GetObject() != object) {
    if (m_selection != nullptr) m_picker.RemoveObject(m_selection->GetObject());
    m_selection = std::make_unique<KcPropertyInterface>(object->GetName(), object);
    if (KcPropertyInfoDLP* infos = object->GetPropertyInfos()) m_selection->AddPropertyInfos(*infos);
    if (!m_picker.AddObject(m_selection.get())) return;
  }
  m_picker.SelectObject(object, true);
}

void KcFormulaBar::OnUpdate(CView*, LPARAM hint, CObject* hintObject) {
  switch (hint) {
    case HintCodeChanged:
      if (auto* change = dynamic_cast<KcHintCodeChange*>(hintObject);
          change != nullptr && change->GetContainer() == m_level && m_level != nullptr && !m_pickerPending) {
        // The descriptions are brought up to date even during a store of the bar's own; only the
        // reset of the editor below is left out then.
        RefreshObject(change->GetObject());
        if (const KcDrawingNodeDLP* nodes = change->GetNodes())
          for (POSITION position = nodes->GetHeadPosition(); position != nullptr;) {
            KcDrawingNode* node = nodes->GetNext(position);
            if (node != change->GetObject()) RefreshObject(node);
          }
        // A store of the bar's own editor goes on to take the new text.
        if (IsEditorStoring()) break;
        CancelEdit();
        OnPropertySelected(false);
      }
      break;
    case HintDrawingsInsertedDeleted:
    case HintLevelsInsertedDeleted:
      // When the bar's level is among those deleted, the bar lets go of it and of every object
      // listed from it.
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
    case HintParameterEdited:
      if (auto* parameter = dynamic_cast<KcHintEditParameter*>(hintObject);
          parameter != nullptr && parameter->GetDocument() == m_document && parameter->GetDrawing() != nullptr)
        Refresh(m_level);
      break;
    case HintProjectClosing:
      // Drops the bar's references to the level or query of the closing project; other projects
      // leave the bar as it is.
      if (m_document != nullptr && hintObject == static_cast<CObject*>(m_document)) SetLevel(nullptr, nullptr);
      break;
    case HintInspectorObjectChanged:
      if (auto* selected = dynamic_cast<KcHintObjectSelChange*>(hintObject);
          selected != nullptr && selected->GetObject() != nullptr && m_level != nullptr) {
        // An ordinary object is just remembered until the fill. The pseudo-object of a multiple
        // selection cannot wait: the fill does not list it, so SelectObjectOf has to add it to a
        // filled picker.
        if (m_pickerPending && selected->GetObject()->GetName() != formula_bar::kSelectionName) {
          SetPending(selected->GetObject(), CString());
          break;
        }
        EnsurePicker();
        CancelEdit();
        SelectObjectOf(selected->GetObject());
        OnPropertySelected(false);
      }
      break;
    case HintPropertySelected:
      if (auto* selected = dynamic_cast<KcHintPropertyValueSel*>(hintObject);
          selected != nullptr && selected->GetObject() != nullptr && m_level != nullptr) {
        if (m_pickerPending) {
          // The path is remembered along with the object, so EnsurePicker later selects the
          // property and not just the object.
          SetPending(selected->GetObject(), selected->GetPathName());
          break;
        }
        CancelEdit();
        m_picker.SelectProperty(selected->GetObject(), selected->GetPathName());
        OnPropertySelected(false);
      }
      break;
    case HintPropertyEditing:
      if (auto* edited = dynamic_cast<KcHintPropertyValueEdit*>(hintObject); edited != nullptr && !m_pickerPending) {
        // A change of a name, in whatever case the path is written, alters the list itself, so it
        // is refilled instead of copying the text.
        if (edited->GetPathName().CompareNoCase("Name") == 0) {
          Refresh(m_level);
          break;
        }
        KcPropertyBag* object = nullptr;
        KcPropertyInfo* info = nullptr;
        if (!m_picker.GetSelectedProperty(object, info)) break;
        // Follows text typed in another editor, but only for the very property shown here.
        if (object == edited->GetNode() && info->GetPathName() == edited->GetPathName() && !info->IsDispatchData()) {
          CString shown;
          m_editor.GetWindowText(shown);
          // Equal text is not set again, since setting it would reset the caret and the selection.
          if (shown != edited->GetText()) m_editor.SetWindowText(edited->GetText());
        }
        object->Release();
        info->Release();
      }
      break;
    default:
      break;
  }
}
