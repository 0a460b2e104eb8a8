/*
 * Fills a tree control with one entry for each drawing, level, graph node and data node that a
 * visitor meets, and keeps it in step with the project's update hints. The visitor holds two
 * parallel stacks, the objects being walked and their tree entries, so each new entry lands under
 * the one on top. Texts are not stored in the control but asked of the items at paint time, so a
 * rename needs just a repaint. A change of the caret ends in OnSelChanged, which records the level
 * and calls the callback. Hints are ignored until Fill has run once.
 */
#include "client/korbench/shell/drawing_selector_tree.h"

#include <algorithm>
#include <cstring>

#include "client/korbench/design/update_hints.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "datapak/ui_utilities.h"
#include "resources/korbenchres/resource.h"

IMPLEMENT_DYNCREATE(KcDrawingSelectorTree, CTreeView)

namespace {

// The position of the level in its drawing's list, from 1; 0 when missing.
int LevelPosition(const KcDrawing* drawing, const KcDrawingLevel* level) {
  // The index counts from 0 but the result from 1, which leaves 0 free for a missing level: the
  // level at index 2 gives 3.
  if (drawing == nullptr) return 0;
  for (int index = 0; index < drawing->GetLevelCount(); ++index)
    if (drawing->GetLevelAt(index) == level) return index + 1;
  return 0;
}

// Takes a reference inside an initializer list or assignment. Null passes through, and whoever
// stores the result owes one Release.
template <class T>
T* Held(T* object) {
  if (object != nullptr) object->AddRef();
  return object;
}

// The entry of a drawing that is no template. It stands for the drawing's first level, so
// selecting it selects level 0 of the list.
class KcDSSceneItem : public KcDrawingSelectorItem {
 public:
  KcDSSceneItem(KcDrawingSelectorTree* tree, KcDrawing* scene) : KcDrawingSelectorItem(tree), m_scene(Held(scene)) {}
  ~KcDSSceneItem() override { m_scene->Release(); }
  int GetType() const override { return SceneItem; }
  KcDrawing* GetDrawing() const override { return m_scene; }
  KcDrawingLevel* GetLevel() const override { return m_scene->GetLevelAt(0); }
  KcPropertyBag* GetObject() const override { return m_scene; }
  CString GetText() const override { return m_scene->GetName(); }

 private:
  KcDrawing* m_scene;
};

// The entry of one level, in the scene or in a template drawing. The level must not be null, as
// the destructor releases it untested, while the drawing may be.
class KcDSLevelItem : public KcDrawingSelectorItem {
 public:
  KcDSLevelItem(KcDrawingSelectorTree* tree, KcDrawingLevel* level, KcDrawing* drawing)
      : KcDrawingSelectorItem(tree), m_level(Held(level)), m_drawing(Held(drawing)) {}
  ~KcDSLevelItem() override {
    m_level->Release();
    if (m_drawing != nullptr) m_drawing->Release();
  }
  int GetType() const override { return LevelItem; }
  KcDrawing* GetDrawing() const override { return m_drawing; }
  KcDrawingLevel* GetLevel() const override { return m_level; }
  KcPropertyBag* GetObject() const override { return m_level; }
  CString GetText() const override {
    // The number is worked out at each call, so after a reorder the same item names its new place:
    // a level moved from index 0 to index 1 changes from 1 to 2. A level its drawing no longer
    // lists has an empty text.
    const int position = LevelPosition(m_drawing, m_level);
    if (position == 0) return CString();
    CString format;
    format.LoadString(IDS_LEVEL_NAME_FORMAT);
    CString text;
    text.Format(format, position);
    return text;
  }

 private:
  KcDrawingLevel* m_level;
  KcDrawing* m_drawing;
};

// The entry of a graph node. It stores no drawing or level and takes both from the parent entry,
// so they are null until InsertItem has given the item its handle.
class KcDSGraphItem : public KcDrawingSelectorItem {
 public:
  KcDSGraphItem(KcDrawingSelectorTree* tree, KcShapeNode* graph) : KcDrawingSelectorItem(tree), m_graph(Held(graph)) {}
  ~KcDSGraphItem() override { m_graph->Release(); }
  int GetType() const override { return GraphItem; }
  KcDrawing* GetDrawing() const override {
    const KcDrawingSelectorItem* parent = GetParentItem();
    return parent != nullptr ? parent->GetDrawing() : nullptr;
  }
  KcDrawingLevel* GetLevel() const override {
    const KcDrawingSelectorItem* parent = GetParentItem();
    return parent != nullptr ? parent->GetLevel() : nullptr;
  }
  KcPropertyBag* GetObject() const override { return m_graph; }
  CString GetText() const override { return m_graph->GetName(); }

 private:
  KcShapeNode* m_graph;
};

// The entry of a data node, which also stands in for the node's template drawing: that drawing
// gets no entry of its own, and its levels hang directly below this one.
class KcDSDataItem : public KcDrawingSelectorItem {
 public:
  KcDSDataItem(KcDrawingSelectorTree* tree, KcDataNode* node) : KcDrawingSelectorItem(tree), m_node(Held(node)) {}
  ~KcDSDataItem() override { m_node->Release(); }
  int GetType() const override { return DataItem; }
  KcDrawing* GetDrawing() const override { return m_node->GetTemplate(); }
  // GetDrawing leads down into the template, while this leads up to the drawing that the data node
  // itself lies in.
  KcDrawing* GetTopDrawing() const override {
    const KcDrawingSelectorItem* parent = GetParentItem();
    return parent != nullptr ? parent->GetDrawing() : nullptr;
  }
  KcDrawingLevel* GetLevel() const override {
    // Null for a node without a template; OnSelChanged then leaves the selected level as it was.
    return m_node->GetTemplate() != nullptr ? m_node->GetTemplate()->GetLevelAt(0) : nullptr;
  }
  KcPropertyBag* GetObject() const override { return m_node; }
  CString GetText() const override { return m_node->GetName(); }
  // Matching the template as well lets FindItem turn a hint about a template drawing into the data
  // node's entry.
  bool IsItemFor(const KcPropertyBag* object) const override {
    return object != nullptr && (object == m_node || object == m_node->GetTemplate());
  }

 private:
  KcDataNode* m_node;
};

}  // namespace

// ------------------------------------------------------------------ items

KcDrawingSelectorItem* KcDrawingSelectorItem::GetParentItem() const { return m_tree->GetParentItem(this); }

KcPropertyBag* KcDrawingSelectorItem::GetParent() const {
  const KcDrawingSelectorItem* parent = GetParentItem();
  return parent != nullptr ? parent->GetObject() : nullptr;
}

// ------------------------------------------------------------------- tree

BEGIN_MESSAGE_MAP(KcDrawingSelectorTree, CTreeView)
ON_NOTIFY_REFLECT(TVN_GETDISPINFO, OnGetDispInfo)
ON_NOTIFY_REFLECT(TVN_DELETEITEM, OnDeleteItem)
ON_NOTIFY_REFLECT(TVN_SELCHANGED, OnSelChanged)
ON_NOTIFY_REFLECT(NM_CLICK, OnHandled)
ON_NOTIFY_REFLECT(NM_RETURN, OnHandled)
END_MESSAGE_MAP()

KcDrawingSelectorTree::~KcDrawingSelectorTree() {
  // The entries have to go while this class's message map still applies, since OnDeleteItem is
  // what frees their items. In the base destructors the handler would no longer be reached.
  if (GetSafeHwnd() != nullptr) GetTreeCtrl().DeleteAllItems();
  SetRoot(nullptr);
  SetSelectedLevel(nullptr);
}

bool KcDrawingSelectorTree::Create(CWnd* parent, UINT id, CCreateContext* context) {
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL |
                      TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_TRACKSELECT;
  if (!CTreeView::Create(nullptr, nullptr, style, CRect(0, 0, 10, 10), parent, id, context)) return false;
  if (CFont* font = KcUtils::GetDefaultUIFont()) SetFont(font);
  return true;
}

// Exchanges the reference and nothing else: entries already in the tree stay until Fill runs.
void KcDrawingSelectorTree::SetRoot(KcDrawing* scene) {
  if (scene == m_root) return;
  if (scene != nullptr) scene->AddRef();
  if (m_root != nullptr) m_root->Release();
  m_root = scene;
}

// The member is set before the entry is selected. OnSelChanged then finds the level unchanged and
// returns, so a selection made from here does not call the callback. Before the first fill the
// level is just stored, and Fill selects it.
void KcDrawingSelectorTree::SetSelectedLevel(KcDrawingLevel* level) {
  if (level == m_selectedLevel) return;
  if (level != nullptr) level->AddRef();
  if (m_selectedLevel != nullptr) m_selectedLevel->Release();
  m_selectedLevel = level;
  if (m_filled && level != nullptr)
    if (HTREEITEM entry = FindItem(level)) SelectItem(entry);
}

void KcDrawingSelectorTree::SetSelectionCallback(SelectionCallback callback, void* userData) {
  m_callback = std::move(callback);
  m_userData = userData;
}

void KcDrawingSelectorTree::OnInitialUpdate() {
  CTreeView::OnInitialUpdate();
  Fill();
}

// Does nothing without a window or a root. Deleting the entries first frees their items through
// OnDeleteItem, and the visitor, not refreshing, then makes a new entry for everything it enters.
void KcDrawingSelectorTree::Fill() {
  if (GetSafeHwnd() == nullptr || m_root == nullptr) return;
  GetTreeCtrl().DeleteAllItems();
  KcDrawingSelectorTreeVisitor visitor(this, false);
  m_root->Accept(&visitor);
  m_filled = true;
  if (m_selectedLevel != nullptr)
    if (HTREEITEM entry = FindItem(m_selectedLevel)) SelectItem(entry);
}

KcDrawingSelectorItem* KcDrawingSelectorTree::GetItemObject(HTREEITEM entry) const {
  return entry != nullptr ? reinterpret_cast<KcDrawingSelectorItem*>(GetTreeCtrl().GetItemData(entry)) : nullptr;
}

KcDrawingSelectorItem* KcDrawingSelectorTree::GetSelectedItem() const {
  return GetItemObject(GetTreeCtrl().GetSelectedItem());
}

// An item not yet inserted has no handle and so no parent. A top entry has none either, as its
// parent handle is null.
KcDrawingSelectorItem* KcDrawingSelectorTree::GetParentItem(const KcDrawingSelectorItem* item) const {
  if (item == nullptr || item->GetHandle() == nullptr || GetSafeHwnd() == nullptr) return nullptr;
  return GetItemObject(GetTreeCtrl().GetParentItem(item->GetHandle()));
}

// Without a start the search tries each top entry in turn. With one it covers that entry and what
// lies below, not its siblings, which lets OnUpdate confine a search to one drawing or level. An
// entry is tested before its children, so the outermost match on a branch wins.
HTREEITEM KcDrawingSelectorTree::FindItem(const KcPropertyBag* object, HTREEITEM start) const {
  if (GetSafeHwnd() == nullptr || object == nullptr) return nullptr;
  CTreeCtrl& tree = GetTreeCtrl();
  if (start == nullptr) {
    for (HTREEITEM top = tree.GetRootItem(); top != nullptr; top = tree.GetNextSiblingItem(top))
      if (HTREEITEM found = FindItem(object, top)) return found;
    return nullptr;
  }
  if (const KcDrawingSelectorItem* item = GetItemObject(start); item != nullptr && item->IsItemFor(object)) return start;
  for (HTREEITEM child = tree.GetChildItem(start); child != nullptr; child = tree.GetNextSiblingItem(child))
    if (HTREEITEM found = FindItem(object, child)) return found;
  return nullptr;
}

bool KcDrawingSelectorTree::IsAncestorOrSelf(HTREEITEM ancestor, HTREEITEM entry) const {
  for (HTREEITEM at = entry; at != nullptr; at = GetTreeCtrl().GetParentItem(at))
    if (at == ancestor) return true;
  return false;
}

// Takes ownership of the item in either case: the entry's deletion frees it later, or it is
// deleted here when the control refuses the entry. After a null result the caller must not touch
// the item.
HTREEITEM KcDrawingSelectorTree::InsertItem(KcDrawingSelectorItem* item, HTREEITEM parent, HTREEITEM after) {
  TVINSERTSTRUCT insert{};
  insert.hParent = parent;
  insert.hInsertAfter = after;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM;
  // Makes the control ask for the text through TVN_GETDISPINFO whenever it needs it, so names and
  // level numbers are never stale copies.
  insert.item.pszText = LPSTR_TEXTCALLBACK;
  insert.item.lParam = reinterpret_cast<LPARAM>(item);
  HTREEITEM entry = GetTreeCtrl().InsertItem(&insert);
  if (entry == nullptr) {
    delete item;
    return nullptr;
  }
  // GetParentItem works from this handle, so a graph item can find its drawing and level from here
  // on.
  item->SetHandle(entry);
  return entry;
}

void KcDrawingSelectorTree::SelectItem(HTREEITEM entry) {
  GetTreeCtrl().SelectItem(entry);
  if (entry != nullptr) GetTreeCtrl().EnsureVisible(entry);
}

// Repainting is enough to show a new name, as the control asks OnGetDispInfo again. GetItemRect
// fails for an entry hidden under a collapsed parent, which needs no repaint.
void KcDrawingSelectorTree::RepaintItemRow(HTREEITEM entry) {
  CRect row;
  if (entry == nullptr || !GetTreeCtrl().GetItemRect(entry, &row, FALSE)) return;
  CRect client;
  GetClientRect(&client);
  row.left = client.left;
  row.right = client.right;
  InvalidateRect(&row);
}

void KcDrawingSelectorTree::DeleteItemKeepingSelection(HTREEITEM entry) {
  if (entry == nullptr) return;
  CTreeCtrl& tree = GetTreeCtrl();
  // The caret moves while the old entry still exists, so the tree and not the control picks the
  // next one. This goes through OnSelChanged and can therefore report another level to the
  // callback.
  if (IsAncestorOrSelf(entry, tree.GetSelectedItem())) {
    HTREEITEM next = tree.GetNextSiblingItem(entry);
    if (next == nullptr) next = tree.GetPrevSiblingItem(entry);
    if (next == nullptr) next = tree.GetParentItem(entry);
    tree.SelectItem(next);
  }
  tree.DeleteItem(entry);
}

void KcDrawingSelectorTree::OnGetDispInfo(NMHDR* header, LRESULT* result) {
  auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
  if ((info->item.mask & TVIF_TEXT) != 0 && info->item.pszText != nullptr && info->item.cchTextMax > 0) {
    const auto* item = reinterpret_cast<const KcDrawingSelectorItem*>(info->item.lParam);
    const CString text = item != nullptr ? item->GetText() : CString();
    // One place is kept for the terminator: with room for 260 characters, a text of 300 is cut to
    // 259.
    const int length = std::min(text.GetLength(), info->item.cchTextMax - 1);
    std::memcpy(info->item.pszText, static_cast<LPCTSTR>(text), static_cast<size_t>(length));
    info->item.pszText[length] = '\0';
  }
  *result = 0;
}

// The control sends this for every entry that goes, including those below a deleted one, so
// deleting a branch frees all of its items and their references.
void KcDrawingSelectorTree::OnDeleteItem(NMHDR* header, LRESULT* result) {
  auto* view = reinterpret_cast<NMTREEVIEW*>(header);
  delete reinterpret_cast<KcDrawingSelectorItem*>(view->itemOld.lParam);
  *result = 0;
}

void KcDrawingSelectorTree::OnSelChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  auto* view = reinterpret_cast<NMTREEVIEW*>(header);
  const KcDrawingSelectorItem* item = GetItemObject(view->itemNew.hItem);
  KcDrawingLevel* level = item != nullptr ? item->GetLevel() : nullptr;
  // Moving between a level's entry and the graphs on it gives the same level each time and is not
  // reported.
  if (level == nullptr || level == m_selectedLevel) return;
  // The new level is stored before the callback runs, so a callback that asks GetSelectedLevel
  // gets the new one.
  level->AddRef();
  if (m_selectedLevel != nullptr) m_selectedLevel->Release();
  m_selectedLevel = level;
  if (m_callback) m_callback(this, level->GetDrawing(), level, m_userData);
}

// A nonzero result tells the control that the click or the Return key has been handled, so it
// skips its default processing.
void KcDrawingSelectorTree::OnHandled(NMHDR*, LRESULT* result) { *result = 1; }

// Adds entries that are missing but removes none. Callers delete the entries of removed objects
// themselves before calling it.
void KcDrawingSelectorTree::Refresh(KcPropertyBag* object) {
  if (object == nullptr) return;
  KcDrawingSelectorTreeVisitor visitor(this, true);
  object->Accept(&visitor);
}

int CALLBACK KcDrawingSelectorTree::CompareLevels(LPARAM first, LPARAM second, LPARAM scene) {
  // An entry whose level the scene no longer lists (position 0) goes first.
  const auto* drawing = reinterpret_cast<const KcDrawing*>(scene);
  const auto position = [drawing](LPARAM item) {
    const auto* entry = reinterpret_cast<const KcDrawingSelectorItem*>(item);
    return LevelPosition(drawing, entry != nullptr ? entry->GetLevel() : nullptr);
  };
  // Negative puts the first entry ahead: levels at indexes 0 and 2 have positions 1 and 3 and give
  // -2.
  return position(first) - position(second);
}

// Sorts the direct children only. They move with their branches and are not made anew, so their
// items and handles stay valid. For a template drawing the entry passed is that of its data node.
void KcDrawingSelectorTree::SortLevels(HTREEITEM sceneEntry, KcDrawing* scene) {
  TVSORTCB sort{};
  sort.hParent = sceneEntry;
  sort.lParam = reinterpret_cast<LPARAM>(scene);
  sort.lpfnCompare = &KcDrawingSelectorTree::CompareLevels;
  GetTreeCtrl().SortChildrenCB(&sort);
}

void KcDrawingSelectorTree::OnUpdate(CView*, LPARAM hint, CObject* hintObject) {
  if (GetSafeHwnd() == nullptr || !m_filled) return;
  switch (hint) {
    case HintCodeChanged:
      if (auto* change = dynamic_cast<KcHintCodeChange*>(hintObject))
        RepaintItemRow(FindItem(change->GetObject() != nullptr ? change->GetObject() : change->GetContainer()));
      break;
    case HintLevelsReordered:
      if (auto* reorder = dynamic_cast<KcHintReorderLayouts*>(hintObject))
        if (HTREEITEM entry = FindItem(reorder->GetDrawing())) SortLevels(entry, reorder->GetDrawing());
      break;
    case HintLevelsInsertedDeleted: {
      auto* levels = dynamic_cast<KcHintInsAxlLayout*>(hintObject);
      // For a template drawing this is the data node's entry, so the same steps serve the scene
      // and the templates nested in it.
      HTREEITEM sceneEntry = levels != nullptr ? FindItem(levels->GetDrawing()) : nullptr;
      if (sceneEntry == nullptr) break;
      // Deletions come first, and a level without an entry is passed over because a null entry is
      // ignored. GetNext moves the position on within the call.
      for (POSITION position = levels->GetDeleted().GetHeadPosition(); position != nullptr;)
        DeleteItemKeepingSelection(FindItem(levels->GetDeleted().GetNext(position), sceneEntry));
      if (!levels->GetInserted().IsEmpty()) {
        Refresh(levels->GetDrawing());
        KcDrawingLevel* first = levels->GetInserted().GetHead();
        // The caret goes to the first new level only when the selected level belongs to the same
        // drawing, so a change in another template does not pull the selection away.
        if (m_selectedLevel != nullptr && first->GetDrawing() == m_selectedLevel->GetDrawing())
          if (HTREEITEM entry = FindItem(first)) SelectItem(entry);
      }
      break;
    }
    case HintShapesInsertedDeleted: {
      auto* shapes = dynamic_cast<KcHintInsAxlShape*>(hintObject);
      KcPropertyBag* parent = shapes != nullptr ? shapes->GetLevel() : nullptr;
      HTREEITEM parentEntry = FindItem(parent);
      if (parentEntry == nullptr) break;
      // The search goes below the whole level entry, so data nodes inside a graph are found too.
      // Shapes that have no entry are passed over.
      for (POSITION position = shapes->GetDeleted().GetHeadPosition(); position != nullptr;)
        DeleteItemKeepingSelection(FindItem(shapes->GetDeleted().GetNext(position), parentEntry));
      if (!shapes->GetInserted().IsEmpty()) Refresh(parent);
      break;
    }
    case HintShapesRenamed:
      if (auto* renamed = dynamic_cast<KcHintRenameShape*>(hintObject))
        if (HTREEITEM parentEntry = FindItem(renamed->GetLevel()))
          for (POSITION position = renamed->GetNodes().GetHeadPosition(); position != nullptr;)
            RepaintItemRow(FindItem(renamed->GetNodes().GetNext(position), parentEntry));
      break;
    case HintNodesReordered:
      if (auto* reorder = dynamic_cast<KcHintReorderNodes*>(hintObject)) {
        KcPropertyBag* parent = reorder->GetLevel();
        HTREEITEM parentEntry = FindItem(parent);
        if (parentEntry == nullptr) break;
        CTreeCtrl& tree = GetTreeCtrl();
        KcPropertyBag* remembered = nullptr;
        // Only a caret strictly below the level is remembered, because the level's own entry
        // survives the rebuild.
        if (HTREEITEM caret = tree.GetSelectedItem(); caret != nullptr && caret != parentEntry &&
                                                      IsAncestorOrSelf(parentEntry, caret))
          remembered = Held(GetItemObject(caret)->GetObject());
        // The children have to go before the refresh: it reuses entries where they stand, so the
        // old order would remain. Each pass asks for the first child again, as a deleted handle
        // cannot lead to its sibling.
        for (HTREEITEM child = tree.GetChildItem(parentEntry); child != nullptr; child = tree.GetChildItem(parentEntry))
          tree.DeleteItem(child);
        Refresh(parent);
        if (remembered != nullptr) {
          if (HTREEITEM entry = FindItem(remembered)) SelectItem(entry);
          remembered->Release();
        }
      }
      break;
    case HintDrawingRenamed:
      if (auto* renamed = dynamic_cast<KcHintRenameDrawing*>(hintObject)) RepaintItemRow(FindItem(renamed->m_drawing));
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- visitor

KcDrawingSelectorTreeVisitor::KcDrawingSelectorTreeVisitor(KcDrawingSelectorTree* tree, bool refresh)
    : KcDrawingVisitor(0), m_tree(tree), m_refresh(refresh) {}

// Takes ownership of the item: it is either inserted or, when an entry for the object already
// exists, deleted at once. Only the direct children of the top entry are compared. Both stacks are
// pushed even when insertion failed, so they stay the same length.
void KcDrawingSelectorTreeVisitor::Enter(KcPropertyBag* object, KcDrawingSelectorItem* item) {
  HTREEITEM parent = TopEntry();
  HTREEITEM entry = nullptr;
  if (m_refresh) {
    CTreeCtrl& tree = m_tree->GetTreeCtrl();
    for (HTREEITEM child = parent == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(parent);
         child != nullptr && entry == nullptr; child = tree.GetNextSiblingItem(child))
      if (const KcDrawingSelectorItem* existing = m_tree->GetItemObject(child);
          existing != nullptr && existing->GetObject() == object)
        entry = child;
  }
  if (entry != nullptr)
    delete item;
  else
    entry = m_tree->InsertItem(item, parent);
  m_objects.push_back(object);
  m_entries.push_back(entry);
}

// Not every visited object is pushed, so the top is popped only when it belongs to the object
// being left. A plain group, for instance, leaves the stacks untouched.
void KcDrawingSelectorTreeVisitor::LeaveIfTop(const KcPropertyBag* object) {
  if (!m_objects.empty() && m_objects.back() == object) {
    m_objects.pop_back();
    m_entries.pop_back();
  }
}

bool KcDrawingSelectorTreeVisitor::VisitDrawing(KcDrawing* drawing) {
  // Only a drawing outside a data template gets an entry of its own.
  if (!drawing->IsInDataTemplate()) {
    Enter(drawing, new KcDSSceneItem(m_tree, drawing));
    return true;
  }
  // A template drawing hangs its levels under its data node's entry; a
  // walk that starts at one finds that entry first.
  if (m_objects.empty()) {
    // In a walk from further up, the data node is already on top and nothing is pushed here. When
    // a refresh starts at the template itself, its data node's entry is pushed under the drawing,
    // so that PopDrawing removes it again.
    if (HTREEITEM entry = m_tree->FindItem(drawing)) {
      m_objects.push_back(drawing);
      m_entries.push_back(entry);
    }
  }
  return true;
}

bool KcDrawingSelectorTreeVisitor::VisitLevel(KcDrawingLevel* level) {
  KcDrawing* drawing = level->GetDrawing();
  // A refresh that starts at a level has an empty stack, and Enter would look for the level among
  // the top entries and add it there. The level's existing entry is looked up in the whole tree
  // instead.
  if (!m_objects.empty() || !m_refresh) {
    Enter(level, new KcDSLevelItem(m_tree, level, drawing));
  } else if (HTREEITEM entry = m_tree->FindItem(level)) {
    m_objects.push_back(level);
    m_entries.push_back(entry);
  }
  return true;
}

bool KcDrawingSelectorTreeVisitor::VisitGroupNode(KcShapeNode* node) {
  // Groups that are not graph nodes push nothing, so a data node inside one hangs under the
  // nearest entry above it.
  if (dynamic_cast<KcGraphNode*>(node) != nullptr) Enter(node, new KcDSGraphItem(m_tree, node));
  return true;
}

bool KcDrawingSelectorTreeVisitor::VisitDataNode(KcShapeNode* node) {
  if (auto* data = dynamic_cast<KcDataNode*>(node)) Enter(node, new KcDSDataItem(m_tree, data));
  return true;
}

void KcDrawingSelectorTreeVisitor::PopDrawing() {
  // The comparison comes before the base class pops, while the current drawing is still the one
  // being left. PopLevel and PopNode keep the same order.
  LeaveIfTop(GetCurrentDrawing());
  KcDrawingVisitor::PopDrawing();
}

void KcDrawingSelectorTreeVisitor::PopLevel() {
  LeaveIfTop(GetCurrentLevel());
  KcDrawingVisitor::PopLevel();
}

void KcDrawingSelectorTreeVisitor::PopNode() {
  LeaveIfTop(GetCurrentNode());
  KcDrawingVisitor::PopNode();
}
