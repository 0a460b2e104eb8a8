// The world tree's commands and context menus: the edit commands (on the
// label being edited, else on the selected item), rename, properties,
// opening editors, new parameters, viewpoints and subclasses; commands the
// tree does not handle go to the selected item's project document, its
// component document and the application.
#include <memory>
#include <vector>

#include "axl/functions/exec_res.h"
#include "axl/world/viewer_class.h"
#include "axl/world/viewpoint.h"
#include "client/korbench/design/design_view.h"
#include "client/korbench/design/insert_child_cmds.h"
#include "client/korbench/design/property_cmds.h"
#include "client/korbench/design/runtime_view.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/groups/wormhole_node.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/choice_dialogs.h"
#include "client/korbench/shell/graphics_frame.h"
#include "client/korbench/shell/korbench_app.h"
#include "gpk/canvas/std_canvas.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_clipboard.h"
#include "client/korbench/shell/component_doc.h"
#include "client/korbench/shell/custom_palette.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/shell/studio_bars.h"
#include "client/korbench/shell/tree_context_menu.h"
#include "client/korbench/worldtree/query_items.h"
#include "sqlmodel/query_param.h"
#include "client/korbench/worldtree/resource_items.h"
#include "client/korbench/worldtree/scene_items.h"
#include "client/korbench/worldtree/world_tree.h"
#include "client/korbench/worldtree/world_tree_item.h"
#include "gpk/objects/shape_outline.h"
#include "gpk/objects/stock_data.h"
#include "platform/afx/ole/data_source.h"
#include "gpk/props/variable.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/mem_file.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/errors.h"
#include "platform/user/clipboard.h"
#include "platform/afx/frames/frame_menus.h"
#include "platform/afx/frames/menu.h"
#include "platform/afx/win_app.h"
#include "resources/korbenchres/resource.h"
#include "resources/korbenchres/shell.h"

namespace {

// The callback holds the list by reference, so the list has to stay alive until
// MakeDrawingClipboardBlock has returned.
template <class List>
HGLOBAL MakeListBlock(WORD kind, List& items) {
  return MakeDrawingClipboardBlock(kind, [&items](CArchive& ar) { items.Serialize(ar); });
}

// Wraps one element in a temporary list, so a single copied item gets the same list layout in the
// block as a longer list would. List must be named by the caller, while Element is deduced from
// the pointer.
template <class List, class Element>
HGLOBAL MakeOneBlock(WORD kind, Element* element) {
  List items;
  items.AddTail(element);
  return MakeListBlock(kind, items);
}

// A null data object stands for the clipboard itself, as in CanPaste; a drag passes its own data
// object instead.
bool ClipboardHoldsProjectKind() { return IsProjectClipboardKind(KcDrawingClipboardData(nullptr).GetKind()); }

// The data node a tree item shows, or the node of a shape item.
KcDrawingNode* AnchorNode(const KcWorldTree* tree, HTREEITEM anchor) {
  const KcWorldTreeItem* item = tree != nullptr ? tree->GetWorldTreeItem(anchor) : nullptr;
  // Null covers a missing tree, an anchor without an item and an item without a node. As an
  // anchor, callers pass it on as "no node to insert at"; as the item to move, MoveChild refuses
  // it.
  return item != nullptr ? item->GetNode() : nullptr;
}

}  // namespace

// ------------------------------------------------------- clipboard records

HGLOBAL KcWorldTreeItem::MakeClipboardBlock() const {
  // The first test that matches decides the record kind, so the order counts. Most tests ask for
  // the item's type, but the resource and viewer class tests ask only whether the item has such an
  // object, and would catch items of any type that has one. Whoever receives the returned block
  // must hand it on: WriteClipboardRecord to the clipboard, CopyRecordToDataSource to the data
  // source.
  if (dynamic_cast<const KcRootSceneItem*>(this) != nullptr)
    return MakeOneBlock<KcDrawingDLP>(ClipboardScenes, GetDrawing());
  if (dynamic_cast<const KcQueryRootItem*>(this) != nullptr)
    return MakeOneBlock<KcQueryDLP>(ClipboardQueries, GetQuery());
  if (dynamic_cast<const KcGlobalParameterItem*>(this) != nullptr || dynamic_cast<const KcSceneVarItem*>(this) != nullptr)
    return MakeOneBlock<KcVariableDLP>(ClipboardParameters, GetVariable());
  if (dynamic_cast<const KcLevelOfDetailItem*>(this) != nullptr)
    return MakeOneBlock<KcDrawingLevelDLP>(ClipboardLevels, GetLevel());
  if (dynamic_cast<const KcViewpointItem*>(this) != nullptr)
    return MakeOneBlock<KcViewpointDLP>(ClipboardViewpoints, GetViewpoint());
  // The parameter is fetched only when the item type fits; otherwise the pointer is null and the
  // later tests go on. Its record is the bare parameter, not a list as in the branches above, so a
  // reader must not expect a list here.
  if (KcQueryParam* parameter = dynamic_cast<const KcQueryParameterItem*>(this) != nullptr ? GetQueryParam() : nullptr)
    return MakeDrawingClipboardBlock(ClipboardQueryParameter, [parameter](CArchive& ar) { parameter->Serialize(ar); });
  // Two kinds share this branch: a SequenceRes goes out as a color sequence, and a resource of any
  // other type as a color map.
  if (KcExecRes* resource = GetExecRes())
    return MakeOneBlock<KcExecResDLP>(
        resource->GetResType() == KcExecRes::SequenceRes ? ClipboardColorSequences : ClipboardColorMaps, resource);
  if (dynamic_cast<const KcStockImageItem*>(this) != nullptr)
    return MakeOneBlock<KcStockDataDLP>(ClipboardStockData, GetStockData());
  if (const KcViewerClass* viewerClass = GetViewerClass()) {
    // The class travels as a clone inside a class list of its own, so the document's class is not
    // put into a second list. The clone is added before the local reference is released; the other
    // way round it could be gone before the list takes it.
    KcViewerClassHDP classes;
    KcViewerClass* copy = viewerClass->Clone(&classes);
    classes.AddClass(copy);
    copy->Release();
    return MakeListBlock(ClipboardViewerClasses, classes);
  }
  // Only a shape item that still has its node gives a record; without one it falls through to the
  // null result.
  if (const auto* shape = dynamic_cast<const KcShapeItem*>(this); shape != nullptr && shape->GetShapeNode() != nullptr) {
    // The shape record: outlines (none from the tree), then the nodes.
    KcDrawingNodeDLP nodes;
    nodes.AddTail(shape->GetShapeNode());
    return MakeDrawingClipboardBlock(ClipboardShapes, [&nodes](CArchive& ar) {
      KcShapeOutlineDLP outlines;
      outlines.Serialize(ar);
      nodes.Serialize(ar);
    });
  }
  // Null means that this item has no clipboard form. Both callers turn it into false without
  // showing a message.
  return nullptr;
}

bool KcWorldTreeItem::WriteClipboardRecord() const {
  HGLOBAL block = MakeClipboardBlock();
  // The null test comes first, so nothing is put on the clipboard for an item without a record.
  return block != nullptr && PutDrawingClipboardBlock(block);
}

bool KcWorldTreeItem::CopyRecordToDataSource(COleDataSource* dataSource) const {
  // A format of 0 means there is no registered clipboard format to file the block under, so
  // nothing is built.
  if (dataSource == nullptr || m_tree == nullptr || GetDrawingClipboardFormat() == 0) return false;
  HGLOBAL block = nullptr;
  try {
    // Only the building of the block is guarded: serialising can throw, and a failure there ends
    // in a message box and false, with the data source untouched.
    block = MakeClipboardBlock();
  } catch (CException* exception) {
    // Out of memory, or a record that cannot be written.
    const DWORD error = exception->IsKindOf(RUNTIME_CLASS(CMemoryException)) ? ERROR_NOT_ENOUGH_MEMORY
                                                                             : static_cast<DWORD>(0x8004006A);
    // The exception is caught by pointer and must be freed with Delete. Its kind is read before
    // this, because the object is gone afterwards.
    exception->Delete();
    // Zeroed, so that the message box gets a terminated, empty text when the system has no message
    // for the error.
    char text[81] = {};
    ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                     sizeof text, nullptr);
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
    return false;
  }
  if (block == nullptr) return false;
  // From here on the data source owns the block; it must not be freed or used again in this
  // method.
  dataSource->CacheGlobalData(static_cast<CLIPFORMAT>(GetDrawingClipboardFormat()), block);
  return true;
}

// Offers the label as plain Unicode text, next to the record that CopyRecordToDataSource offers
// under the drawing format. The label is read as UTF-8 and converted to UTF-16.
bool KcWorldTreeItem::CopyTextToDataSource(COleDataSource* dataSource) const {
  const CString label = GetLabel();
  if (dataSource == nullptr || label.IsEmpty()) return false;
  // The first call has no buffer and only measures. Since the length is passed explicitly, the
  // count leaves out a terminator: "Café" is 5 bytes in UTF-8 and gives 4.
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, label, label.GetLength(), nullptr, 0);
  if (length <= 0) return false;
  // One element more than measured, set to zero, supplies the terminator that CF_UNICODETEXT
  // needs. For "Café" that is 5 WCHARs, so 10 bytes are written below.
  std::vector<WCHAR> text(static_cast<size_t>(length) + 1, 0);
  ::MultiByteToWideChar(CP_UTF8, 0, label, label.GetLength(), text.data(), length);
  CSharedFile file(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, 4096);
  file.Write(text.data(), static_cast<UINT>(text.size() * sizeof(WCHAR)));
  // Detach takes the memory out of the file object, which would otherwise free it at the end of
  // the method.
  HGLOBAL block = file.Detach();
  if (block == nullptr) return false;
  dataSource->CacheGlobalData(CF_UNICODETEXT, block);
  return true;
}

// A drop and a paste differ only in where the kind is read from; both end in CanAccept. A subclass
// that overrides CanAccept therefore changes both, unless it overrides CanPaste too, as the world
// and the categories do.
bool KcWorldTreeItem::CanDrop(COleDataObject* dataObject) const {
  return CanAccept(KcDrawingClipboardData(dataObject).GetKind());
}

bool KcWorldTreeItem::CanPaste() const { return CanAccept(KcDrawingClipboardData(nullptr).GetKind()); }

bool KcWorldTreeItem::IsWorldKind(WORD kind) { return IsProjectClipboardKind(kind); }

// Writes the kind first and the parameter after it, so a reader can tell what follows. Deleting
// comes last, because the parameter has to be serialised while it still exists; the result is that
// of Delete.
bool KcQueryParameterItem::CutToArchive(CArchive& ar) {
  if (m_parameter == nullptr) return false;
  ar << static_cast<WORD>(ClipboardQueryParameter);
  m_parameter->Serialize(ar);
  return Delete();
}

bool KcWorldItem::CanPaste() const { return GetDocument() != nullptr && ClipboardHoldsProjectKind(); }

// The anchor is ignored: the document is given only the data, not a position in the tree.
bool KcWorldItem::Paste(COleDataObject* dataObject, HTREEITEM) {
  return GetDocument() != nullptr && GetDocument()->PasteClipboardData(dataObject);
}

bool KcWorldItem::CanAccept(WORD kind) const { return GetDocument() != nullptr && IsWorldKind(kind); }

// Wider than CanAccept on purpose of Paste, which hands the data to the owner. With queries on the
// clipboard, a CategoryScenes item refuses them in CanAccept but still answers true here. The four
// categories listed first take no paste at all.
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

bool KcNodeCategoryItem::Paste(COleDataObject* dataObject, HTREEITEM anchor) {
  // What a category takes, its owner pastes (the world, or the scene of a
  // Local category).
  KcWorldTree* tree = GetTree();
  // A category that is not in a tree yet has no handle, and so no parent to ask.
  KcWorldTreeItem* parent =
      tree != nullptr && GetTreeItem() != nullptr ? tree->GetWorldTreeItem(tree->GetParentItem(GetTreeItem())) : nullptr;
  if (parent != nullptr) return parent->Paste(dataObject, anchor);
  // Reached only when no parent item was found; the document then takes the data directly.
  return CanPaste() && GetDocument()->PasteClipboardData(dataObject);
}

// Matches each category to the one kind it holds. This is the strict test for drops; the one for
// the paste command is CanPaste.
bool KcNodeCategoryItem::CanAccept(WORD kind) const {
  if (GetDocument() == nullptr) return false;
  switch (m_categoryId) {
    case CategoryScenes: return kind == ClipboardScenes;
    case CategoryQueries: return kind == ClipboardQueries;
    case CategoryViewpoints: return kind == ClipboardViewpoints;
    case CategoryParameters: return kind == ClipboardParameters;
    case CategoryImages: return kind == ClipboardStockData;
    case CategoryColorMaps: return kind == ClipboardColorMaps;
    case CategoryColorSequences: return kind == ClipboardColorSequences;
    case CategoryViewerClasses: return kind == ClipboardViewerClasses;
    // These two only group other categories, so they accept what one of their direct child
    // categories accepts. With a Parameters category below it, a Local category takes
    // ClipboardParameters. Children that are not categories are passed over, and a nested group is
    // asked in turn through the same method.
    case CategoryGeneral:
    case CategoryLocal: {
      KcWorldTree* tree = GetTree();
      if (tree == nullptr || GetTreeItem() == nullptr) return false;
      for (HTREEITEM child = tree->GetChildItem(GetTreeItem()); child != nullptr; child = tree->GetNextSiblingItem(child)) {
        const auto* category = dynamic_cast<const KcNodeCategoryItem*>(tree->GetWorldTreeItem(child));
        if (category != nullptr && category->CanAccept(kind)) return true;
      }
      return false;
    }
    default:
      return false;
  }
}

// ------------------------------------------------------ scene and level drops

bool KcRootSceneItem::CanAccept(WORD kind) const { return GetDrawing() != nullptr && GetDrawing()->CanPaste(kind); }

// Only for shapes does the position within the scene matter; for other kinds this returns false.
bool KcRootSceneItem::IsOrderedTarget(WORD kind) const { return kind == ClipboardShapes; }

// CanAccept judges by the kind alone, while this hands the data itself to the drawing to judge.
// The level and shape items below split the two questions in the same way.
bool KcRootSceneItem::CanAcceptData(COleDataObject* dataObject, HTREEITEM) const {
  return GetDrawing() != nullptr && GetDrawing()->CanPasteData(dataObject);
}

bool KcRootSceneItem::Paste(COleDataObject* dataObject, HTREEITEM anchor) {
  if (GetDrawing() == nullptr) return false;
  // Only the level of the anchor item is used. Without an anchor item, or with one that has no
  // level, the drawing gets null and no position.
  const KcWorldTreeItem* before = GetTree() != nullptr ? GetTree()->GetWorldTreeItem(anchor) : nullptr;
  return GetDrawing()->Paste(dataObject, before != nullptr ? before->GetLevel() : nullptr, nullptr);
}

bool KcLevelOfDetailItem::CanAccept(WORD kind) const { return GetLevel() != nullptr && kind == ClipboardShapes; }

// A level marks a position for other levels as well as for shapes, although it takes only shapes
// into itself: CanAccept refuses ClipboardLevels.
bool KcLevelOfDetailItem::IsInsertPoint(WORD kind) const { return kind == ClipboardLevels || kind == ClipboardShapes; }

bool KcLevelOfDetailItem::CanAcceptData(COleDataObject* dataObject, HTREEITEM) const {
  return GetLevel() != nullptr && GetLevel()->CanPasteFromClipboard(dataObject);
}

bool KcLevelOfDetailItem::Paste(COleDataObject* dataObject, HTREEITEM anchor) {
  return GetLevel() != nullptr && GetLevel()->PasteFromClipboard(dataObject, AnchorNode(GetTree(), anchor));
}

// Reorders within this level. The moved item must have a node, but the anchor need not: its
// missing node is passed on as null. Dropping an item on itself is refused at the start.
bool KcLevelOfDetailItem::MoveChild(HTREEITEM item, HTREEITEM anchor) {
  if (item == anchor || GetLevel() == nullptr || GetDocument() == nullptr) return false;
  KcDrawingNode* node = AnchorNode(GetTree(), item);
  return node != nullptr && GetDocument()->ReorderShape(GetLevel(), node, AnchorNode(GetTree(), anchor));
}

bool KcShapeItem::IsInsertPoint(WORD kind) const { return kind == ClipboardShapes; }

// Null for a shape that is not a group. The accept, paste and move methods below all test it
// first, so an ordinary shape takes nothing in and serves only as an insert point.
KcGroupNode* KcShapeItem::GetGroupNode() const { return dynamic_cast<KcGroupNode*>(m_node.Get()); }

bool KcShapeItem::CanAccept(WORD kind) const {
  return GetGroupNode() != nullptr && m_level.Get() != nullptr && GetGroupNode()->AcceptsContent(kind);
}

bool KcShapeItem::CanAcceptData(COleDataObject* dataObject, HTREEITEM) const {
  return GetGroupNode() != nullptr && m_level.Get() != nullptr &&
         m_level.Get()->CanPasteFromClipboard(dataObject, GetGroupNode());
}

// Unlike a paste on the level item, the group goes along as the last argument, so the shapes are
// meant for the group and not just for its level.
bool KcShapeItem::Paste(COleDataObject* dataObject, HTREEITEM anchor) {
  return GetGroupNode() != nullptr && m_level.Get() != nullptr &&
         m_level.Get()->PasteFromClipboard(dataObject, AnchorNode(GetTree(), anchor), GetGroupNode());
}

bool KcShapeItem::MoveChild(HTREEITEM item, HTREEITEM anchor) {
  // A group without children has nothing to reorder, so the call ends here before any node is
  // looked up.
  if (item == anchor || GetGroupNode() == nullptr || GetGroupNode()->GetChildren().IsEmpty() ||
      GetDocument() == nullptr)
    return false;
  KcDrawingNode* node = AnchorNode(GetTree(), item);
  return node != nullptr && GetDocument()->ReorderShape(m_level.Get(), node, AnchorNode(GetTree(), anchor));
}

// ------------------------------------------------------------- routing

BOOL KcWorldTree::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // Undo and redo outside label editing are the studio's undo managers'.
  const bool editorsUndo = (nID != ID_EDIT_UNDO && nID != ID_EDIT_REDO) || GetLabelEdit() != nullptr;
  // The order decides who wins when several targets handle a command: the tree, then the project
  // document, then the component document, then the application. The first TRUE ends the search.
  // For undo and redo without a label being edited, the tree's own handlers are skipped
  // altogether.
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
  // Where there is no item, as on empty space, the tree's background menu is used.
  return object != nullptr ? object->GetMenuId() : IDR_WORLD_TREE_BACKGROUND;
}

void KcWorldTree::OnContextMenu(CWnd*, CPoint point) {
  const HTREEITEM item = ContextMenuItem(*this, point);
  TrackContextMenu(this, GetMenuIdAt(item), point);
}

// ------------------------------------------------------------------- keys

BOOL KcWorldTree::PreTranslateMessage(MSG* msg) {
  // Only key presses get special treatment; all other messages go straight to the base class.
  if (msg->message != WM_KEYDOWN) return CTreeCtrl::PreTranslateMessage(msg);
  if (CEdit* edit = GetLabelEdit()) {
    switch (msg->wParam) {
      case VK_RETURN:
      case VK_ESCAPE:
        // Sent straight to the editor, so that the key ends the label edit and no accelerator or
        // default handling sees it. TRUE then stops the message from being processed a second
        // time.
        edit->SendMessage(WM_KEYDOWN, msg->wParam, msg->lParam);
        return TRUE;
      // GetKeyState is negative while a key is down, so the test below passes only with Shift up.
      // The message is translated and dispatched by hand because TRUE ends its normal handling in
      // either case.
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
        // The main frame's accelerator table is used, but with the tree's window as the target,
        // which is how the resulting commands get to the tree first.
        if (accelerators != nullptr && korvane::afx::TranslateFrameAccelerator(m_hWnd, accelerators, msg))
          return TRUE;
        return CTreeCtrl::PreTranslateMessage(msg);
      }
    }
  }
  // Reached only when no label is being edited. The key is used up even when nothing is selected.
  if (msg->wParam == VK_RETURN) {
    if (KcWorldTreeItem* item = GetSelectedTreeItem()) item->DoDefaultAction();
    return TRUE;
  }
  return CTreeCtrl::PreTranslateMessage(msg);
}

// ------------------------------------------------------------------- help

DWORD KcWorldTree::GetHelpIdAt(CPoint point) const {
  UINT flags = 0;
  HTREEITEM item = HitTest(point, &flags);
  const KcWorldTreeItem* object = GetWorldTreeItem(item);
  // A hit test can name an item for a point beside its label too. Only the icon, label and state
  // icon count as the item: a point to the right of the label gives the tree's own topic, like
  // empty space.
  if (object != nullptr && (flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)) != 0)
    return kHelpBase + object->GetMenuId();
  return kHelpBase + kControlId;
}

LRESULT KcWorldTree::OnHelpHitTest(WPARAM, LPARAM lParam) {
  // The casts to short keep the sign of the coordinates. A value of -5 arrives as 65531 in its 16
  // bits and becomes -5 again; without the cast, a point on a monitor to the left would be
  // misplaced.
  return static_cast<LRESULT>(GetHelpIdAt(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))));
}

LRESULT KcWorldTree::OnCommandHelp(WPARAM, LPARAM lParam) {
  // Without a context given, the tree's own topic.
  const DWORD context = lParam != 0 ? static_cast<DWORD>(lParam) : kHelpBase + GetWindowContextHelpId();
  if (CWinApp* app = AfxGetApp()) app->WinHelp(context, HELP_CONTEXT);
  return TRUE;
}

// Ends the hover message here, without passing it to the base class.
LRESULT KcWorldTree::OnMouseHover(WPARAM, LPARAM) { return 0; }

// ------------------------------------------------------------ edit commands

CEdit* KcWorldTree::GetLabelEdit() const {
  // An edit object without a window counts as no editing. All the edit commands below branch on
  // this, so it decides whether they act on text or on the selected item.
  CEdit* edit = GetEditControl();
  return edit != nullptr && edit->GetSafeHwnd() != nullptr ? edit : nullptr;
}

namespace {

// A bare caret has equal ends and does not count: 3 to 3 gives false, 2 to 5 gives true.
bool HasSelection(CEdit* edit) {
  int start = 0;
  int end = 0;
  edit->GetSel(start, end);
  return end > start;
}

}  // namespace

// The result tells OnEditCut whether the record really got to the clipboard, and so whether the
// item may be deleted.
bool KcWorldTree::CopyItemToClipboard(HTREEITEM item) {
  const KcWorldTreeItem* object = GetWorldTreeItem(item);
  return object != nullptr && object->CanCopy() && object->WriteClipboardRecord();
}

// Picks the next sibling, else the previous one, else the parent's next sibling, else the parent.
// If B's only child is deleted, the selection goes to D when D follows B, and to B when B is the
// last. A sole item at the top level leaves the selection as it is.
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
  // A cut is a copy followed by a deletion, so the item has to allow both.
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
  // During label editing, paste is enabled whatever the clipboard holds; the editor itself decides
  // what to do with it.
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
  // The item is deleted only after a successful copy. If the clipboard could not be written, it
  // stays in the tree.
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
  // Asks for the same pair of conditions as a cut, so an item that cannot be copied is not deleted
  // by this command either.
  if (item == nullptr || !item->CanCopy() || !item->CanDelete()) return;
  // The item's object lives until its tree item goes with the hint.
  SelectNeighbourOf(selected);
  // Comes after the change of selection, because the neighbours can be found only while the item
  // still has its place in the tree.
  item->Delete();
}

void KcWorldTree::OnEditPaste() {
  if (CEdit* edit = GetLabelEdit()) {
    edit->SendMessage(WM_PASTE);
    return;
  }
  KcWorldTreeItem* item = GetSelectedTreeItem();
  // The null data object means the clipboard, and the null anchor means that no position is asked
  // for. A drop supplies both.
  if (item != nullptr && item->CanPaste()) item->Paste(nullptr, nullptr);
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

// False for a null item and for items that are not categories, so callers can pass the selection
// unchecked.
bool IsCategory(const KcWorldTreeItem* item, UINT category) {
  const auto* node = dynamic_cast<const KcNodeCategoryItem*>(item);
  return node != nullptr && node->GetCategoryId() == category;
}

}  // namespace

void KcWorldTree::OnUpdateNewViewpoint(CCmdUI* pCmdUI) {
  const KcWorldTreeItem* item = GetSelectedTreeItem();
  const KcWorldTreeItem* owner = GetWorldTreeItem(GetOwnerItem(GetSelectedHandle(), false));
  // Two things must hold: the owner found for the selection has a drawing to put the viewpoint in,
  // and the selected item is a Viewpoints or Local category or belongs to a drawing itself.
  pCmdUI->Enable(item != nullptr && owner != nullptr && owner->GetDrawing() != nullptr &&
                 (IsCategory(item, KcNodeCategoryItem::CategoryViewpoints) ||
                  IsCategory(item, KcNodeCategoryItem::CategoryLocal) || item->GetDrawing() != nullptr));
}

void KcWorldTree::OnNewViewpoint() {
  const KcWorldTreeItem* owner = GetWorldTreeItem(GetOwnerItem(GetSelectedHandle(), false));
  // Only the owner is used here, not the selected item: its drawing receives the viewpoint and its
  // document makes the change.
  if (owner != nullptr && owner->GetDrawing() != nullptr && owner->GetDocument() != nullptr)
    owner->GetDocument()->InsertViewpoint(owner->GetDrawing(), CString(), true);
}

void KcWorldTree::OnUpdateNewParameter(CCmdUI* pCmdUI) {
  const KcWorldTreeItem* item = GetSelectedTreeItem();
  // The selection may lead to either sort of parameter. The world, a General category or a global
  // parameter stands for a global one; an item with a drawing stands for one of that scene.
  // OnNewParameter settles which by looking at the owner's drawing.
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

// ------------------------------------------------ label edit undo and redo

void KcWorldTree::OnUpdateEditUndo(CCmdUI* pCmdUI) {
  CEdit* edit = GetLabelEdit();
  // Outside label editing the studio's undo managers serve the command.
  if (edit == nullptr) {
    // Passes the update request on to the next target, so the tree does not grey out a command
    // that another target can serve.
    pCmdUI->ContinueRouting();
    return;
  }
  pCmdUI->SetText(LoadStudioString(pCmdUI->m_nID == ID_EDIT_UNDO ? IDS_LABEL_EDIT_UNDO : IDS_LABEL_EDIT_REDO));
  // Both commands ask CanUndo, since the editor has one undo step that works in both directions.
  pCmdUI->Enable(edit->CanUndo());
}

bool KcWorldTree::UndoLabelEdit() {
  CEdit* edit = GetLabelEdit();
  if (edit == nullptr) return false;
  // One level of edit undo: a second undo redoes.
  edit->SendMessage(EM_UNDO);
  return true;
}

// One handler serves undo and redo, because sending the editor its undo message again reverses the
// last undo. FALSE, when no label is being edited, reports the command as not handled, so that
// routing goes on.
BOOL KcWorldTree::OnEditUndoRedo(UINT) { return UndoLabelEdit() ? TRUE : FALSE; }

// ------------------------------------------------------ scene commands

namespace {
namespace world_tree_commands {

// A non-null result also proves that the item is non-null. Callers rely on this when they test
// only the node and then use the item; the same holds for the two helpers below.
KcWormholeNode* WormholeOf(const KcWorldTreeItem* item) {
  return item != nullptr ? dynamic_cast<KcWormholeNode*>(item->GetNode()) : nullptr;
}

KcDataNode* DataNodeOf(const KcWorldTreeItem* item) {
  return item != nullptr ? dynamic_cast<KcDataNode*>(item->GetNode()) : nullptr;
}

KcGraphNode* GraphNodeOf(const KcWorldTreeItem* item) {
  return item != nullptr ? dynamic_cast<KcGraphNode*>(item->GetNode()) : nullptr;
}

// The scene frame that the active MDI child is, when it shows the drawing.
KcGraphicsFrame* ActiveFrameOf(const KcDrawing* drawing) {
  KcMainFrame* main = GetStudioMainFrame();
  auto* frame = main != nullptr ? dynamic_cast<KcGraphicsFrame*>(main->MDIGetActive()) : nullptr;
  // A null drawing never matches, not even a frame that shows no drawing.
  return frame != nullptr && drawing != nullptr && frame->GetDrawing() == drawing ? frame : nullptr;
}

// Returns the first viewpoint whose name matches exactly, including case. The drawing must not be
// null.
KcViewpoint* FindViewpointNamed(KcDrawing* drawing, const CString& name) {
  KcViewpointDLP* viewpoints = drawing->GetViewpoints();
  for (POSITION position = viewpoints->GetHeadPosition(); position != nullptr;) {
    KcViewpoint* viewpoint = viewpoints->GetNext(position);
    if (viewpoint->GetName() == name) return viewpoint;
  }
  return nullptr;
}

}  // namespace world_tree_commands
}  // namespace

using namespace world_tree_commands;

void KcWorldTree::OnUpdateInsertLevel(CCmdUI* pCmdUI) {
  const KcWorldTreeItem* item = GetSelectedTreeItem();
  pCmdUI->Enable(item != nullptr && item->GetEditDrawing() != nullptr && item->GetDocument() != nullptr);
}

void KcWorldTree::OnInsertLevel() {
  const KcWorldTreeItem* item = GetSelectedTreeItem();
  if (item == nullptr || item->GetEditDrawing() == nullptr || item->GetDocument() == nullptr) return;
  KcDrawing* drawing = item->GetEditDrawing();
  KcProjectDoc* document = item->GetDocument();
  KcDrawingLevel* level = document->InsertLOD(drawing, false);
  KcMainFrame* main = GetStudioMainFrame();
  // The scene is shown only when a level was really inserted; a null level leaves the view as it
  // was.
  if (level != nullptr && main != nullptr) main->ShowScene(document, drawing, level, 1);
}

void KcWorldTree::OnUpdateWormhole(CCmdUI* pCmdUI) { pCmdUI->Enable(WormholeOf(GetSelectedTreeItem()) != nullptr); }

void KcWorldTree::OnEditWormhole() {
  const KcWorldTreeItem* item = GetSelectedTreeItem();
  KcWormholeNode* wormhole = WormholeOf(item);
  if (wormhole != nullptr && item->GetDocument() != nullptr)
    item->GetDocument()->EditWormholeDestination(item->GetLevel(), wormhole, nullptr, true);
}

void KcWorldTree::OnOpenWormhole() {
  const KcWorldTreeItem* item = GetSelectedTreeItem();
  KcWormholeNode* wormhole = WormholeOf(item);
  KcMainFrame* main = GetStudioMainFrame();
  // A wormhole without a target drawing has nothing to open, so the command ends without a
  // message.
  if (wormhole == nullptr || main == nullptr || wormhole->GetTargetDrawing() == nullptr) return;
  main->ShowScene(item->GetDocument(), wormhole->GetTargetDrawing(), nullptr, 1);
}

void KcWorldTree::OnUpdateDataNode(CCmdUI* pCmdUI) { pCmdUI->Enable(DataNodeOf(GetSelectedTreeItem()) != nullptr); }

void KcWorldTree::OnOpenMasterElement() {
  const KcWorldTreeItem* item = GetSelectedTreeItem();
  KcDataNode* data = DataNodeOf(item);
  KcMainFrame* main = GetStudioMainFrame();
  if (data == nullptr || main == nullptr || item->GetDrawing() == nullptr) return;
  // The scene on the item's level, its data node's graph shown there.
  KcGraphNode* graph = data->GetParentGraph();
  // The cast to the common base gives both branches one type. Without a parent graph, the level
  // itself is what gets shown.
  KcPropertyBag* shown = graph != nullptr ? static_cast<KcPropertyBag*>(graph) : item->GetLevel();
  KcDesignView* view = ActivateEditingView(main->ShowScene(item->GetDocument(), item->GetDrawing(), shown, 1),
                                           item->GetDrawing());
  // The graph's axes become the current ones, and the inspector shows it.
  if (view != nullptr && graph != nullptr && view->SelectAxesOf(graph))
    if (KcObjectInspectorBar* inspector = main->GetObjectInspectorBar()) inspector->ShowObject(graph, 0);
}

// A shape item's node: a copy joins the custom palette, or becomes the
// template of its kind's palette factory.
void KcWorldTree::OnUpdateAddToCustomPalette(CCmdUI* pCmdUI) {
  KcCustomPalette* palette = GetStudioCustomPalette();
  pCmdUI->Enable(palette != nullptr && palette->CanAddNode(AnchorNode(this, GetSelectedItem())));
}

void KcWorldTree::OnAddToCustomPalette() {
  KcDrawingNode* node = AnchorNode(this, GetSelectedItem());
  if (KcCustomPalette* palette = GetStudioCustomPalette(); palette != nullptr && palette->CanAddNode(node))
    palette->AddNode(node, true);
}

void KcWorldTree::OnUpdateSetAsDefault(CCmdUI* pCmdUI) {
  pCmdUI->Enable(dynamic_cast<KcShapeNode*>(AnchorNode(this, GetSelectedItem())) != nullptr);
}

void KcWorldTree::OnSetAsDefault() { MakeNodeTheFactoryTemplate(dynamic_cast<KcShapeNode*>(AnchorNode(this, GetSelectedItem()))); }

void KcWorldTree::OnUpdateNewDataSet(CCmdUI* pCmdUI) {
  const KcGraphNode* graph = GraphNodeOf(GetSelectedTreeItem());
  pCmdUI->Enable(graph != nullptr && graph->CanAddDataSet(nullptr));
}

void KcWorldTree::OnUpdateNewAxis(CCmdUI* pCmdUI) {
  const KcGraphNode* graph = GraphNodeOf(GetSelectedTreeItem());
  pCmdUI->Enable(graph != nullptr && graph->CanAddAxis(nullptr));
}

// Runs the command and takes over the caller's reference to it: the Release at the end is made on
// success and failure alike, so callers must not touch the command afterwards. It goes into the
// undo history only if the insertion was done.
void KcWorldTree::RunInsertGraphChild(KcInsertGraphChildCmd* command) {
  auto* document = dynamic_cast<KcProjectDoc*>(command->GetCommandDocument());
  if (command->DoInsert(this) && document != nullptr) document->RecordCommand(command);
  command->Release();
}

void KcWorldTree::OnNewDataSet() {
  const KcWorldTreeItem* item = GetSelectedTreeItem();
  KcGraphNode* graph = GraphNodeOf(item);
  // The update handler asks only about the graph. The command also needs a document and a level,
  // so they are tested here before it is created.
  if (graph == nullptr || !graph->CanAddDataSet(nullptr) || item->GetDocument() == nullptr || item->GetLevel() == nullptr)
    return;
  RunInsertGraphChild(new KcInsertDatasetCmd(item->GetDocument(), item->GetDrawing(), item->GetLevel(), graph));
}

void KcWorldTree::OnNewAxis() {
  const KcWorldTreeItem* item = GetSelectedTreeItem();
  KcGraphNode* graph = GraphNodeOf(item);
  if (graph == nullptr || !graph->CanAddAxis(nullptr) || item->GetDocument() == nullptr || item->GetLevel() == nullptr)
    return;
  RunInsertGraphChild(new KcInsertAxisCmd(item->GetDocument(), item->GetDrawing(), item->GetLevel(), graph));
}

void KcWorldTree::OnChangeQuery() {
  const KcWorldTreeItem* item = GetSelectedTreeItem();
  KcDataNode* data = DataNodeOf(item);
  KcProjectDoc* document = item != nullptr ? item->GetDocument() : nullptr;
  if (data == nullptr || document == nullptr) return;
  KcDataLinkChooser chooser;
  auto* command = new KcChangeQueryCmd(document, item->GetLevel(), data, &chooser);
  // Only a completed change is recorded. The Release below gives up the reference from the
  // creation, whatever the outcome.
  if (command->DoWithParent(this)) document->RecordCommand(command);
  command->Release();
}

void KcWorldTree::OnUpdateGoToViewpoint(CCmdUI* pCmdUI) {
  const KcWorldTreeItem* item = GetSelectedTreeItem();
  pCmdUI->Enable(item != nullptr && item->GetViewpoint() != nullptr);
}

// Gives the item's own viewpoint, or else the scene's viewpoint that bears the default name. Null
// if the item has no drawing or the scene has no viewpoint of that name.
KcViewpoint* KcWorldTree::GetViewpointToShow(const KcWorldTreeItem* item) {
  if (item == nullptr || item->GetDrawing() == nullptr) return nullptr;
  if (KcViewpoint* own = item->GetViewpoint()) return own;
  // The name comes from the string resources and must match exactly, so a default viewpoint that
  // has been renamed is not found.
  return FindViewpointNamed(item->GetDrawing(), LoadStudioString(IDS_DEFAULT_VIEWPOINT_NAME));
}

void KcWorldTree::OnGoToViewpoint() {
  const KcWorldTreeItem* item = GetSelectedTreeItem();
  KcViewpoint* viewpoint = GetViewpointToShow(item);
  KcMainFrame* main = GetStudioMainFrame();
  if (viewpoint == nullptr || main == nullptr) return;
  KcGraphicsFrame* frame = main->ShowScene(item->GetDocument(), item->GetDrawing(), nullptr, 3);
  if (frame == nullptr) return;
  // The frame runs its scene, as its run-mode button does, and the
  // run-time view goes to the viewpoint.
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_RUN_MODE, 0), 0);
  // SendMessage returns only after the frame has handled the command, so the mode can be read at
  // once. If the frame did not enter run mode, no viewpoint is shown.
  KcRuntimeView* runtime = frame->GetMode() == KcGraphicsFrame::RunMode ? frame->GetRuntimeView() : nullptr;
  if (runtime != nullptr) runtime->ShowViewpoint(viewpoint);
}

void KcWorldTree::OnUpdateUpdateViewpoint(CCmdUI* pCmdUI) {
  const KcWorldTreeItem* item = GetSelectedTreeItem();
  pCmdUI->Enable(item != nullptr && item->GetViewpoint() != nullptr && ActiveFrameOf(item->GetDrawing()) != nullptr);
}

void KcWorldTree::OnUpdateViewpoint() {
  const KcWorldTreeItem* item = GetSelectedTreeItem();
  if (item == nullptr || item->GetViewpoint() == nullptr || item->GetDocument() == nullptr) return;
  // The position is taken from what the user is looking at, so the active frame must show the
  // viewpoint's own drawing. With another scene in front, nothing is changed.
  KcGraphicsFrame* frame = ActiveFrameOf(item->GetDrawing());
  KcDesignView* view = frame != nullptr ? frame->GetDesignView() : nullptr;
  if (view == nullptr) return;
  KcViewpoint* viewpoint = item->GetViewpoint();
  if (view->GetCanvas() == nullptr) return;
  KcWPoint centre;
  view->GetCenter(centre);
  KcWPoint inches;
  // The view gives its centre in world units, while the viewpoint stores its location as
  // dimensions made from inches; the canvas converts between them, which is why a view without a
  // canvas ends the command earlier.
  view->GetCanvas()->WorldPointToInches(&centre, &inches, false);
  viewpoint->SetLocation(KcDimension(inches.x), KcDimension(inches.y));
  viewpoint->SetElevation(view->GetCurrentElevation());
  KcProjectDoc* document = item->GetDocument();
  document->SetModifiedFlag();
  // The viewpoint was changed directly and not through a recorded command, so the older undo steps
  // no longer fit the document's state and are dropped.
  document->ClearUndoHistory();
  // The hint lives on the stack and is valid only during the update call below; receivers must not
  // keep its address.
  KcHintEditViewpoint hint(viewpoint->GetName(), document, item->GetDrawing(), viewpoint);
  document->UpdateAllViewsAndFrames(nullptr, HintViewpointEdited, &hint);
}

void KcWorldTree::OnUpdateEditTransitions(CCmdUI* pCmdUI) {
  const KcWorldTreeItem* item = GetSelectedTreeItem();
  // Transitions belong to levels, so a drawing without any level keeps the command disabled.
  pCmdUI->Enable(item != nullptr && item->GetEditDrawing() != nullptr && item->GetEditDrawing()->GetLevelCount() > 0);
}

void KcWorldTree::OnEditTransitions() {
  const KcWorldTreeItem* item = GetSelectedTreeItem();
  if (item == nullptr || item->GetEditDrawing() == nullptr || item->GetDocument() == nullptr ||
      item->GetEditDrawing()->GetLevelCount() == 0)
    return;
  item->GetDocument()->EditLODTransitions(item->GetEditDrawing(), true);
}

void KcWorldTree::OnInsertQueryParameter() {
  if (KcQuery* query = GetItemQuery(GetSelectedHandle())) query->InsertParameter();
}

void KcWorldTree::OnUpdateRemoveParentClass(CCmdUI* pCmdUI) {
  const KcWorldTreeItem* item = GetSelectedTreeItem();
  // The item's place in the tree tells which parent is meant: the class shown by the tree parent
  // is the one to be removed. A class directly below a category has no such parent, and the
  // command stays disabled.
  const KcWorldTreeItem* parent = GetWorldTreeItem(GetParentItem(GetSelectedHandle()));
  pCmdUI->Enable(item != nullptr && item->GetViewerClass() != nullptr && parent != nullptr &&
                 parent->GetViewerClass() != nullptr);
}

void KcWorldTree::OnRemoveParentClass() {
  const KcWorldTreeItem* item = GetSelectedTreeItem();
  const KcWorldTreeItem* parent = GetWorldTreeItem(GetParentItem(GetSelectedHandle()));
  if (item == nullptr || item->GetViewerClass() == nullptr || parent == nullptr ||
      parent->GetViewerClass() == nullptr || item->GetDocument() == nullptr)
    return;
  KcProjectDoc* document = item->GetDocument();
  // The parent is removed by name from the selected class alone; the parent class itself is not
  // deleted.
  item->GetViewerClass()->RemoveParentClass(parent->GetViewerClass()->GetName());
  document->SetModifiedFlag();
  // Outside the undo history: no later Undo replays over the change.
  document->ClearUndoHistory();
  KcHintViewerClass hint(document);
  // The null sender leaves no view out, so the trees and other views can all react to the changed
  // parents.
  document->UpdateAllViewsAndFrames(nullptr, HintViewerClassParentsChanged, &hint);
}
