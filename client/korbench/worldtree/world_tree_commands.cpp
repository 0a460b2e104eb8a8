// The world tree's commands and context menus: the edit commands (on the
// label being edited, else on the selected item), rename, properties,
// opening editors, new parameters, viewpoints and subclasses; commands the
// tree does not handle go to the selected item's project document, its
// component document and the application.
#include <memory>

#include "axl/functions/exec_res.h"
#include "axl/world/viewer_class.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_clipboard.h"
#include "client/korbench/shell/component_doc.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/worldtree/query_items.h"
#include "client/korbench/worldtree/resource_items.h"
#include "client/korbench/worldtree/scene_items.h"
#include "client/korbench/worldtree/world_tree.h"
#include "client/korbench/worldtree/world_tree_item.h"
#include "gpk/objects/stock_data.h"
#include "gpk/props/variable.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/frames/frame_menus.h"
#include "platform/afx/frames/menu.h"
#include "platform/afx/win_app.h"
#include "resources/korbenchres/resource.h"

namespace {

template <class List>
bool PutOnClipboard(WORD kind, List& items) {
  return PutDrawingClipboardBlock(MakeDrawingClipboardBlock(kind, [&items](CArchive& ar) { items.Serialize(ar); }));
}

template <class List, class Element>
bool PutOneOnClipboard(WORD kind, Element* element) {
  List items;
  items.AddTail(element);
  return PutOnClipboard(kind, items);
}

bool ClipboardHoldsProjectKind() { return IsProjectClipboardKind(KcDrawingClipboardData(nullptr).GetKind()); }

}  // namespace

// ------------------------------------------------------- clipboard records

bool KcWorldTreeItem::WriteClipboardRecord() const {
  if (dynamic_cast<const KcRootSceneItem*>(this) != nullptr)
    return PutOneOnClipboard<KcDrawingDLP>(ClipboardScenes, GetDrawing());
  if (dynamic_cast<const KcQueryRootItem*>(this) != nullptr)
    return PutOneOnClipboard<KcQueryDLP>(ClipboardQueries, GetQuery());
  if (dynamic_cast<const KcGlobalParameterItem*>(this) != nullptr)
    return PutOneOnClipboard<KcVariableDLP>(ClipboardParameters, GetVariable());
  if (KcExecRes* resource = GetExecRes())
    return PutOneOnClipboard<KcExecResDLP>(
        resource->GetResType() == KcExecRes::SequenceRes ? ClipboardColorSequences : ClipboardColorMaps, resource);
  if (dynamic_cast<const KcStockImageItem*>(this) != nullptr)
    return PutOneOnClipboard<KcStockDataDLP>(ClipboardStockData, GetStockData());
  if (const KcViewerClass* viewerClass = GetViewerClass()) {
    KcViewerClassHDP classes;
    KcViewerClass* copy = viewerClass->Clone(&classes);
    classes.AddClass(copy);
    copy->Release();
    return PutOnClipboard(ClipboardViewerClasses, classes);
  }
  return false;
}

bool KcWorldItem::CanPaste() const { return GetDocument() != nullptr && ClipboardHoldsProjectKind(); }

bool KcWorldItem::Paste(COleDataObject* dataObject) {
  return GetDocument() != nullptr && GetDocument()->PasteClipboardData(dataObject);
}

bool KcNodeCategoryItem::CanPaste() const {
  switch (m_categoryId) {
    case CategoryWorkbooks:
    case CategoryQueryParameters:
    case CategoryOutputColumns:
    case CategoryConnections:
      return false;
    default:
      return GetDocument() != nullptr && ClipboardHoldsProjectKind();
  }
}

bool KcNodeCategoryItem::Paste(COleDataObject* dataObject) {
  return CanPaste() && GetDocument()->PasteClipboardData(dataObject);
}

// ------------------------------------------------------------- routing

BOOL KcWorldTree::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // Undo and redo outside label editing are the studio's undo managers'.
  const bool editorsUndo = (nID != ID_EDIT_UNDO && nID != ID_EDIT_REDO) || GetLabelEdit() != nullptr;
  if (editorsUndo && CTreeCtrl::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  KcWorldTreeItem* item = GetSelectedTreeItem();
  KcProjectDoc* document = item != nullptr ? item->GetDocument() : nullptr;
  if (document != nullptr && document->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (KcComponentDoc* component = item != nullptr ? item->GetComponentDoc() : nullptr)
    if (component->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app != nullptr && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

UINT KcWorldTree::GetMenuIdAt(HTREEITEM item) const {
  const KcWorldTreeItem* object = GetWorldTreeItem(item);
  return object != nullptr ? object->GetMenuId() : IDR_WORLD_TREE_BACKGROUND;
}

void KcWorldTree::OnContextMenu(CWnd*, CPoint point) {
  HTREEITEM item = nullptr;
  if (point.x == -1 && point.y == -1) {
    // From the keyboard: the selected item, below its label.
    item = GetSelectedHandle();
    CRect rect;
    if (item != nullptr && GetItemRect(item, &rect, TRUE))
      point = CPoint(rect.left, rect.bottom);
    else
      point = CPoint(0, 0);
    ClientToScreen(&point);
  } else {
    CPoint client = point;
    ScreenToClient(&client);
    item = HitTest(client);
    // The item right-clicked becomes the subject of the menu's commands.
    if (item != nullptr && item != GetSelectedHandle()) SelectItem(item);
  }
  CMenu menu;
  const UINT menuId = GetMenuIdAt(item);
  const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(menuId), RT_MENU);
  if (!menu.Attach(::LoadMenuA(module, MAKEINTRESOURCE(menuId)))) return;
  if (CMenu* popup = menu.GetSubMenu(0)) {
    korvane::afx::UpdatePopupMenuCmdUI(this, popup, TRUE);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
  }
  menu.DestroyMenu();
}

// ------------------------------------------------------------------- keys

BOOL KcWorldTree::PreTranslateMessage(MSG* msg) {
  if (msg->message != WM_KEYDOWN) return CTreeCtrl::PreTranslateMessage(msg);
  if (CEdit* edit = GetLabelEdit()) {
    switch (msg->wParam) {
      case VK_RETURN:
      case VK_ESCAPE:
        edit->SendMessage(WM_KEYDOWN, msg->wParam, msg->lParam);
        return TRUE;
      case VK_DELETE:
        // The editor's character, never the item; nothing with Shift.
        if (::GetKeyState(VK_SHIFT) >= 0) {
          ::TranslateMessage(msg);
          ::DispatchMessage(msg);
        }
        return TRUE;
      default: {
        // Cut, copy, paste and undo reach the tree's handlers, which serve
        // the editor.
        KcMainFrame* main = GetStudioMainFrame();
        const HACCEL accelerators = main != nullptr ? main->GetDefaultAccelerator() : nullptr;
        if (accelerators != nullptr && korvane::afx::TranslateFrameAccelerator(m_hWnd, accelerators, msg))
          return TRUE;
        return CTreeCtrl::PreTranslateMessage(msg);
      }
    }
  }
  if (msg->wParam == VK_RETURN) {
    if (KcWorldTreeItem* item = GetSelectedTreeItem()) item->DoDefaultAction();
    return TRUE;
  }
  return CTreeCtrl::PreTranslateMessage(msg);
}

void KcWorldTree::OnEditUndo() {
  if (CEdit* edit = GetLabelEdit()) edit->Undo();
}

void KcWorldTree::OnUpdateEditUndo(CCmdUI* pCmdUI) {
  CEdit* edit = GetLabelEdit();
  pCmdUI->Enable(edit != nullptr && edit->CanUndo());
}

// ------------------------------------------------------------------- help

DWORD KcWorldTree::GetHelpIdAt(CPoint point) const {
  UINT flags = 0;
  HTREEITEM item = HitTest(point, &flags);
  const KcWorldTreeItem* object = GetWorldTreeItem(item);
  if (object != nullptr && (flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)) != 0)
    return kHelpBase + object->GetMenuId();
  return kHelpBase + kControlId;
}

LRESULT KcWorldTree::OnHelpHitTest(WPARAM, LPARAM lParam) {
  return static_cast<LRESULT>(GetHelpIdAt(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))));
}

LRESULT KcWorldTree::OnCommandHelp(WPARAM, LPARAM lParam) {
  // Without a context given, the tree's own topic.
  const DWORD context = lParam != 0 ? static_cast<DWORD>(lParam) : kHelpBase + GetWindowContextHelpId();
  if (CWinApp* app = AfxGetApp()) app->WinHelp(context, HELP_CONTEXT);
  return TRUE;
}

LRESULT KcWorldTree::OnMouseHover(WPARAM, LPARAM) { return 0; }

// ------------------------------------------------------------ edit commands

CEdit* KcWorldTree::GetLabelEdit() const {
  CEdit* edit = GetEditControl();
  return edit != nullptr && edit->GetSafeHwnd() != nullptr ? edit : nullptr;
}

namespace {

bool HasSelection(CEdit* edit) {
  int start = 0;
  int end = 0;
  edit->GetSel(start, end);
  return end > start;
}

}  // namespace

bool KcWorldTree::CopyItemToClipboard(HTREEITEM item) {
  const KcWorldTreeItem* object = GetWorldTreeItem(item);
  return object != nullptr && object->CanCopy() && object->WriteClipboardRecord();
}

void KcWorldTree::SelectNeighbourOf(HTREEITEM item) {
  HTREEITEM next = GetNextSiblingItem(item);
  if (next == nullptr) next = GetPrevSiblingItem(item);
  if (next == nullptr) {
    HTREEITEM parent = GetParentItem(item);
    if (parent == nullptr) return;
    next = GetNextSiblingItem(parent);
    if (next == nullptr) next = parent;
  }
  SelectItem(next);
}

void KcWorldTree::OnUpdateEditCut(CCmdUI* pCmdUI) {
  if (CEdit* edit = GetLabelEdit()) {
    pCmdUI->Enable(HasSelection(edit));
    return;
  }
  const KcWorldTreeItem* item = GetSelectedTreeItem();
  pCmdUI->Enable(item != nullptr && item->CanCopy() && item->CanDelete());
}

void KcWorldTree::OnUpdateEditCopy(CCmdUI* pCmdUI) {
  if (CEdit* edit = GetLabelEdit()) {
    pCmdUI->Enable(HasSelection(edit));
    return;
  }
  const KcWorldTreeItem* item = GetSelectedTreeItem();
  pCmdUI->Enable(item != nullptr && item->CanCopy());
}

void KcWorldTree::OnUpdateEditPaste(CCmdUI* pCmdUI) {
  const KcWorldTreeItem* item = GetSelectedTreeItem();
  pCmdUI->Enable(GetLabelEdit() != nullptr || (item != nullptr && item->CanPaste()));
}

void KcWorldTree::OnEditCut() {
  if (CEdit* edit = GetLabelEdit()) {
    edit->SendMessage(WM_CUT);
    return;
  }
  HTREEITEM selected = GetSelectedHandle();
  KcWorldTreeItem* item = GetWorldTreeItem(selected);
  if (item == nullptr || !item->CanCopy() || !item->CanDelete()) return;
  if (CopyItemToClipboard(selected)) item->Delete();
}

void KcWorldTree::OnEditCopy() {
  if (CEdit* edit = GetLabelEdit()) {
    edit->SendMessage(WM_COPY);
    return;
  }
  CopyItemToClipboard(GetSelectedHandle());
}

void KcWorldTree::OnEditClear() {
  if (CEdit* edit = GetLabelEdit()) {
    edit->SendMessage(WM_CLEAR);
    return;
  }
  HTREEITEM selected = GetSelectedHandle();
  KcWorldTreeItem* item = GetWorldTreeItem(selected);
  if (item == nullptr || !item->CanCopy() || !item->CanDelete()) return;
  // The item's object lives until its tree item goes with the hint.
  SelectNeighbourOf(selected);
  item->Delete();
}

void KcWorldTree::OnEditPaste() {
  if (CEdit* edit = GetLabelEdit()) {
    edit->SendMessage(WM_PASTE);
    return;
  }
  KcWorldTreeItem* item = GetSelectedTreeItem();
  if (item != nullptr && item->CanPaste()) item->Paste(nullptr);
}

// -------------------------------------------------------- element commands

void KcWorldTree::OnUpdateRename(CCmdUI* pCmdUI) {
  const KcWorldTreeItem* item = GetSelectedTreeItem();
  pCmdUI->Enable(item != nullptr && item->CanRename());
}

void KcWorldTree::OnRename() {
  const KcWorldTreeItem* item = GetSelectedTreeItem();
  if (item != nullptr && item->CanRename()) EditLabel(GetSelectedHandle());
}

void KcWorldTree::OnUpdateProperties(CCmdUI* pCmdUI) {
  const KcWorldTreeItem* item = GetSelectedTreeItem();
  pCmdUI->Enable(item != nullptr && item->HasProperties());
}

void KcWorldTree::OnProperties() {
  KcWorldTreeItem* item = GetSelectedTreeItem();
  if (item != nullptr && item->HasProperties()) item->EditProperties();
}

void KcWorldTree::OnUpdateOpen(CCmdUI* pCmdUI) {
  const KcWorldTreeItem* item = GetSelectedTreeItem();
  pCmdUI->Enable(item != nullptr && item->GetEditDrawing() != nullptr);
}

void KcWorldTree::OnOpen() {
  const KcWorldTreeItem* item = GetSelectedTreeItem();
  if (item != nullptr && item->GetEditDrawing() != nullptr) OpenEditorOfItem(GetSelectedHandle());
}

void KcWorldTree::OnUpdateOpenQuery(CCmdUI* pCmdUI) { pCmdUI->Enable(GetItemQuery(GetSelectedHandle()) != nullptr); }

void KcWorldTree::OnOpenQuery() {
  if (GetItemQuery(GetSelectedHandle()) != nullptr) OpenQueryOfItem(GetSelectedHandle());
}

void KcWorldTree::OnUpdateAddSubclass(CCmdUI* pCmdUI) {
  const KcWorldTreeItem* item = GetSelectedTreeItem();
  pCmdUI->Enable(item != nullptr && item->GetViewerClass() != nullptr && item->GetDocument() != nullptr);
}

void KcWorldTree::OnAddSubclass() {
  const KcWorldTreeItem* item = GetSelectedTreeItem();
  if (item == nullptr || item->GetViewerClass() == nullptr || item->GetDocument() == nullptr) return;
  item->GetDocument()->InsertViewerClass(CString(), item->GetViewerClass(), true);
}

namespace {

bool IsCategory(const KcWorldTreeItem* item, UINT category) {
  const auto* node = dynamic_cast<const KcNodeCategoryItem*>(item);
  return node != nullptr && node->GetCategoryId() == category;
}

}  // namespace

void KcWorldTree::OnUpdateNewViewpoint(CCmdUI* pCmdUI) {
  const KcWorldTreeItem* item = GetSelectedTreeItem();
  const KcWorldTreeItem* owner = GetWorldTreeItem(GetOwnerItem(GetSelectedHandle(), false));
  pCmdUI->Enable(item != nullptr && owner != nullptr && owner->GetDrawing() != nullptr &&
                 (IsCategory(item, KcNodeCategoryItem::CategoryViewpoints) ||
                  IsCategory(item, KcNodeCategoryItem::CategoryLocal) || item->GetDrawing() != nullptr));
}

void KcWorldTree::OnNewViewpoint() {
  const KcWorldTreeItem* owner = GetWorldTreeItem(GetOwnerItem(GetSelectedHandle(), false));
  if (owner != nullptr && owner->GetDrawing() != nullptr && owner->GetDocument() != nullptr)
    owner->GetDocument()->InsertViewpoint(owner->GetDrawing(), CString(), true);
}

void KcWorldTree::OnUpdateNewParameter(CCmdUI* pCmdUI) {
  const KcWorldTreeItem* item = GetSelectedTreeItem();
  pCmdUI->Enable(item != nullptr && item->GetDocument() != nullptr &&
                 (IsCategory(item, KcNodeCategoryItem::CategoryParameters) ||
                  IsCategory(item, KcNodeCategoryItem::CategoryGeneral) ||
                  IsCategory(item, KcNodeCategoryItem::CategoryLocal) ||
                  dynamic_cast<const KcGlobalParameterItem*>(item) != nullptr ||
                  dynamic_cast<const KcWorldItem*>(item) != nullptr || item->GetDrawing() != nullptr));
}

void KcWorldTree::OnNewParameter() {
  const KcWorldTreeItem* owner = GetWorldTreeItem(GetOwnerItem(GetSelectedHandle(), false));
  KcProjectDoc* document = GetSelectedDocument();
  if (document == nullptr) return;
  // A global parameter's owner is the world: no scene.
  KcDrawing* drawing = owner != nullptr ? owner->GetDrawing() : nullptr;
  document->InsertParameter(drawing, CString(), true);
}
