/*
 * Builds the chart of a project's scenes, wormholes and data sets and keeps it in step with the
 * document. Build makes the root and one item per scene, and CreateChildren fills an item by
 * sending a visitor through the element it shows. The visitors keep a stack of items beside their
 * path through the project, and a new item goes under the top one. Build and the handlers for
 * inserted or deleted elements change items with redraw off and then lay the chart out, which ends
 * in UpdateConnections, where parameter links are made anew and the boxes cached for ItemAt are
 * dropped.
 */
#include "client/korbench/worldtree/nav_tree.h"

#include <new>

#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/drawing_node.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/groups/wormhole_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/param_dependency.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "gpk/canvas/std_canvas.h"
#include "client/korbench/worldtree/nav_item_kinds.h"
#include "client/korbench/worldtree/nav_tree_cmds.h"
#include "client/korbench/worldtree/nav_tree_info.h"
#include "gpk/canvas/canvas_connection_point.h"
#include "gpk/objects/graphic_obj_list.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/canvas/hit_test_index.h"
#include "gpk/links/link_obj.h"
#include "gpk/links/link_obj_list.h"
#include "gpk/links/spline_link_obj.h"
#include "gpk/objects/bounded_text_obj.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_context.h"
#include "datapak/ui_utilities.h"

namespace {
namespace nav_tree {

// Clears the tree's redraw switch for a batch of changes; restores it.
class RedrawOff {
 public:
  // The former setting is read before redraw is switched off. Guards may nest: when
  // OnSceneInserted calls CreateChildren, the inner guard restores "off" and only the outer one
  // turns redraw on again.
  explicit RedrawOff(KcNavTree* tree) : m_tree(tree), m_was(tree->GetRedraw()) { tree->SetRedraw(false); }
  ~RedrawOff() { m_tree->SetRedraw(m_was); }
  RedrawOff(const RedrawOff&) = delete;
  RedrawOff& operator=(const RedrawOff&) = delete;
  bool Was() const { return m_was; }

 private:
  KcNavTree* m_tree;
  bool m_was;
};

// The first child of the item that shows the element as its node (or, for
// scenes, as a scene item's scene).
// The one kind of item that stands for a scene and no node (a wormhole's
// and a data set's items stand for their nodes, the general level for
// neither): told without a cast, as every step of a walk asks.
bool IsSceneItem(const KcNavItem* item) { return item->GetNode() == nullptr && item->GetDrawing() != nullptr; }

// Looks at direct children only and returns the first match. With scene set, a child that has a
// node is passed over even if its drawing is the element, as with a wormhole leading to that
// scene.
KcNavItem* FindChildShowing(KcNavItem* parent, const KcPropertyBag* element, bool scene) {
  if (parent == nullptr) return nullptr;
  for (KcNavItem* child = parent->GetFirstChild(); child != nullptr; child = child->GetNextSib()) {
    if (scene && IsSceneItem(child) && child->GetDrawing() == element) return child;
    if (!scene && child->GetNode() != nullptr && child->GetNode() == element) return child;
  }
  return nullptr;
}

}  // namespace nav_tree
}  // namespace

// --------------------------------------------------------------------- tree

KcNavTree::KcNavTree(KcGraphicCanvas* canvas, KcProjectDoc* document) : KcOrgTree(canvas), m_document(document) {
  SetSelectable(false, false);
  SetMovable(false, false);
}

KcNavTree::~KcNavTree() {
  DropShownBoxes();
  // The sink is part of the tree, so the canvases must stop calling it before the tree is gone.
  UnadviseAll();
}

void KcNavTree::DropShownBoxes() {
  // The list is moved out and the member emptied before any item is released, so that code run by
  // an item's destruction finds no half-released cache.
  const std::vector<KcShownBox> boxes = std::move(m_shownBoxes);
  m_shownBoxes.clear();
  m_shownBoxesMade = false;
  for (const KcShownBox& shown : boxes) shown.item->Release();
}

// Answers from a list of boxes in world units, made at the first question and again when the index
// reports another count of world changes. Scrolling alone does not make it stale, since the point
// is converted on each call.
KcNavItem* KcNavTree::ItemAt(const CPoint& point) {
  KcGraphicCanvas* canvas = GetCanvas();
  const KcHitTestIndex* index = canvas != nullptr ? canvas->GetHitTestIndex() : nullptr;
  // Without a canvas or its index there is no change count to check a cache against, so the tree
  // is searched directly.
  if (index == nullptr) return static_cast<KcNavItem*>(PointToItem(point, nullptr));
  if (!m_shownBoxesMade || m_shownBoxesWorldChanges != index->WorldChanges()) {
    DropShownBoxes();
    for (KcTLItem* item = FindFirst(); item != nullptr; item = FindNext(item)) {
      KcGraphicObj* object = item->GetItemObj();
      if (object == nullptr) continue;
      // Each cached entry holds a reference, which DropShownBoxes gives back.
      item->AddRef();
      m_shownBoxes.push_back({object->get_bbox(), static_cast<KcNavItem*>(item)});
    }
    m_shownBoxesMade = true;
    m_shownBoxesWorldChanges = index->WorldChanges();
  }
  KcWPoint world;
  canvas->Convert(KcSPoint(point.x, point.y), world);
  // Where boxes overlap, the first in the tree's order wins.
  for (const KcShownBox& shown : m_shownBoxes)
    if (shown.box.Contains(&world)) return shown.item;
  return nullptr;
}

void KcNavTree::AdviseCanvas(KcGraphicCanvas* canvas) {
  ULONG_PTR cookie = 0;
  // A canvas is advised once: a cookie already stored for it ends a further call. A failed Advise
  // stores none, so the call can be tried again.
  if (canvas == nullptr || m_sink.m_cookies.Lookup(canvas, cookie)) return;
  if (canvas->GetCanvasConnectionPoint()->Advise(&m_sink, &cookie)) m_sink.m_cookies.SetAt(canvas, cookie);
}

void KcNavTree::UnadviseAll() {
  // The cookies are copied out and the map is emptied before the first Unadvise call.
  const auto entries = m_sink.m_cookies.Entries();
  m_sink.m_cookies.RemoveAll();
  for (const auto& [canvas, cookie] : entries) canvas->GetCanvasConnectionPoint()->Unadvise(cookie);
}

// Returns only the topmost items among the objects. With C inside B inside A, and the objects of A
// and C in the list, only A is returned: the climb from C goes on past B, although B is not
// listed.
std::vector<KcNavItem*> KcNavTree::ItemsOfObjects(const KcGraphicObjDLP* objects) const {
  std::vector<KcNavItem*> items;
  if (objects == nullptr || GetRoot() == nullptr) return items;
  for (TTreeItemIter<KcNavItem> it(static_cast<KcNavItem*>(GetRoot())); !it.IsDone(); it.Next()) {
    KcNavItem* item = it.CurrentItem();
    if (item->GetItemObj() == nullptr || objects->Find(item->GetItemObj()) == nullptr) continue;
    bool below = false;
    for (KcNavItem* up = item->GetParent(); up != nullptr && !below; up = up->GetParent())
      below = up->GetItemObj() != nullptr && objects->Find(up->GetItemObj()) != nullptr;
    if (!below) items.push_back(item);
  }
  return items;
}

bool KcNavTree::KcCanvasEventSink::OnBeginMoveObj(KcGraphicCanvas*, KcGraphicObjDLP* objects, KeMouseButton, UINT,
                                                  LONG x, LONG y) {
  KcNavTree* tree = owner();
  std::vector<KcNavItem*> items = tree->ItemsOfObjects(objects);
  // A press on a part of a box (its title, a row) moves the whole box.
  if (items.empty()) {
    // No listed object is an item's own, so the item is looked up by the press point. If that
    // finds none, the list stays as it is and the move goes on.
    KcNavItem* item = tree->ItemAt(CPoint(x, y));
    if (item == nullptr || item->GetItemObj() == nullptr) return true;
    // The pressed part is replaced by the item's whole object, or the part would leave its box.
    objects->RemoveAll();
    objects->AddTail(item->GetItemObj());
    items.push_back(item);
  }
  // The subtrees go along.
  TRefPtrList<KcGraphicObj> below;
  // Closed items are included, so that boxes hidden now keep their place relative to the parent.
  // The result also holds the moved items' own objects, which are listed already, hence the test
  // before each one is added.
  tree->CollectItemObjs(items, below, true);
  for (POSITION position = below.GetHeadPosition(); position != nullptr;) {
    KcGraphicObj* object = below.GetNext(position);
    if (objects->Find(object) == nullptr) objects->AddTail(object);
  }
  return true;
}

void KcNavTree::KcCanvasEventSink::OnEndMoveObj(KcGraphicCanvas*, KcGraphicObjDLP* objects, KeMouseButton, UINT, LONG,
                                                LONG, bool cancelled) {
  KcNavTree* tree = owner();
  // A cancelled move records nothing, so no undo step appears for it.
  if (cancelled || tree->GetDocument() == nullptr) return;
  // The list now holds whole subtrees as well; reducing it to the topmost items names each moved
  // subtree once in the command.
  const std::vector<KcNavItem*> items = tree->ItemsOfObjects(objects);
  if (items.empty()) return;
  // The document takes the command.
  tree->GetDocument()->ExecuteCommand(new KcMoveNavItemCmd(tree, items));
}

KcNavItem* KcNavTree::GetRootItem() const { return static_cast<KcNavItem*>(GetRoot()); }

KcNavTreeInfo* KcNavTree::GetLayoutRecords() const {
  return m_document != nullptr ? m_document->GetNavTreeInfo() : nullptr;
}

// A data node always counts, and a shape node only when it says it is a wormhole. Groups and other
// nodes get no item of their own.
bool KcNavTree::IsNavNode(const KcPropertyBag* node) {
  if (node == nullptr) return false;
  if (dynamic_cast<const KcDataNode*>(node) != nullptr) return true;
  const auto* shape = dynamic_cast<const KcShapeNode*>(node);
  return shape != nullptr && shape->IsWormhole();
}

bool KcNavTree::HasNavChildren(KcPropertyBag* element) {
  if (element == nullptr) return false;
  // A scene without nodes (most often a data set's empty template) holds
  // none: no walk, whose stacks cost more than the answer.
  if (const auto* scene = dynamic_cast<const KcDrawing*>(element)) {
    // A scene counts as empty only if its own node list and the children of every level are empty.
    // The loop stops at the first level that has any.
    bool empty = scene->GetSceneNodes().IsEmpty();
    for (int index = 0; empty && index < scene->GetLevelCount(); ++index)
      empty = scene->GetLevelAt(index)->GetChildren().IsEmpty();
    if (empty) return false;
  }
  KcHasChildrenVisitor visitor;
  element->Accept(&visitor);
  return visitor.HasChildren();
}

// Asks the item's drawing and not its child items, so the answer is right for an item that has not
// been opened. An item without a drawing counts as childless.
bool KcNavTree::ItemHasChildren(const KcNavItem* item) {
  return item != nullptr && HasNavChildren(item->GetDrawing());
}

KcPropertyContext& KcNavTree::GetPlacingContext() {
  // Made on first use and then kept by the tree, so the text layouts stored in it serve later
  // items too.
  if (m_placing == nullptr) {
    m_placing = std::make_unique<KcPropertyContext>();
    // Most of the chart's texts repeat a few names (every data set of a
    // scene, every scene shown again under a wormhole).
    KcBoundedTextObj::KeepLayoutsIn(*m_placing);
  }
  return *m_placing;
}

void KcNavTree::Relayout() {
  // Every item's texts ask for the interface font's face.
  KcUtils::KcUIFontFaceHold face;
  KcPropertyContext context;
  // The order matters: the layout places the items, the composite box is then taken around them,
  // and the canvas makes room for that box last.
  UpdateLayout(&context);
  UpdateCompositeBox();
  OnExtentChange();
}

bool KcNavTree::Build(KcProjectDoc* document) {
  KcUtils::KcUIFontFaceHold face;
  m_document = document;
  // Redraw stays off until Build returns, the layout at the end included.
  nav_tree::RedrawOff off(this);
  bool complete = true;
  try {
    KcNavTreeInitVisitor visitor(this, document);
    auto* general = new KcNavGlobalsItem(this, document, visitor.GetItemInfo());
    SetRoot(general);
    visitor.PushItem(general);
    // The tree and the visitor's stack hold the root by now, so the reference from its creation is
    // given back.
    general->Release();
    if (document != nullptr) {
      const KcDrawingDLP& scenes = document->GetDrawings();
      for (POSITION position = scenes.GetHeadPosition(); position != nullptr;) {
        KcDrawing* scene = scenes.GetNext(position);
        // CreateSceneItem finds the item's layout record by the visitor's path, so the scene must
        // be on the path during the call and off it before the next scene.
        visitor.GetPath()->AddTail(scene);
        visitor.CreateSceneItem(scene);
        visitor.GetPath()->RemoveTail()->Release();
      }
    }
  } catch (const std::bad_alloc&) {
    // Running out of memory keeps the items made so far; the caller learns of it through the false
    // result.
    ShowOutOfMemoryMessage();
    complete = false;
  } catch (CMemoryException* e) {
    // MFC throws this exception as a pointer, and whoever catches it has to delete it.
    e->Delete();
    ShowOutOfMemoryMessage();
    complete = false;
  }
  // The chart is laid out after a failure as well, so that a partial one can be shown.
  Relayout();
  return complete;
}

bool KcNavTree::CreateChildren(KcTLItem* base) {
  auto* item = dynamic_cast<KcNavItem*>(base);
  if (item == nullptr) return false;
  nav_tree::RedrawOff off(this);
  // The drawing comes before the node, so an item that has both is filled from the drawing it
  // opens onto.
  KcPropertyBag* own = item->GetDrawing();
  if (own == nullptr) own = item->GetNode();
  // The general level has neither; its children come from Build and OnSceneInserted, so only their
  // presence is reported.
  if (own == nullptr) return item->GetFirstChild() != nullptr;
  KcNavTreeGetChildrenVisitor visitor(this, m_document, item, own);
  visitor.PushItem(item);
  // The path starts from the item's own record, so the children get their full path from the
  // project down and find the layout records stored under it.
  if (item->GetItemInfo() != nullptr) item->GetItemInfo()->GetPathObjects(visitor.GetPath());
  KcPropertyBagDLP* path = visitor.GetPath();
  // Accept puts the element on the path again; left in place it would stand there twice and the
  // children's records would not be found.
  if (!path->IsEmpty() && path->GetTail() == own) path->RemoveTail()->Release();
  try {
    own->Accept(&visitor);
  } catch (const std::bad_alloc&) {
    ShowOutOfMemoryMessage();
  }
  // True means that the item has a child now, not that this call added one.
  return item->GetFirstChild() != nullptr;
}

// Does no layout of its own, so the caller has to run Relayout once its changes are done.
void KcNavTree::RecreateChildren(KcNavItem* item) {
  item->DeleteChildren();
  CreateChildren(item);
}

void KcNavTree::OnSceneInserted(KcDrawing* scene) {
  KcNavItem* root = GetRootItem();
  if (root == nullptr || scene == nullptr) return;
  {
    nav_tree::RedrawOff off(this);
    // No element is given as the visitor's own, because VisitDrawing skips that one and the new
    // scene would then get no item.
    KcNavTreeGetChildrenVisitor visitor(this, m_document, root, nullptr);
    visitor.PushItem(root);
    scene->Accept(&visitor);
    // The wormholes are gathered before any is refilled, since RecreateChildren changes the very
    // tree the iterator walks.
    std::vector<KcNavItem*> stale;
    for (TTreeItemIter<KcNavItem> it(root); !it.IsDone(); it.Next()) {
      auto* wormhole = dynamic_cast<KcNavWormholeItem*>(it.CurrentItem());
      auto* node = wormhole != nullptr ? dynamic_cast<KcWormholeNode*>(wormhole->GetNode()) : nullptr;
      // A wormhole names its target, so one that pointed at a scene not yet there can be filled
      // now that a scene of that name exists.
      if (node != nullptr && node->GetTargetName() == scene->GetName()) stale.push_back(wormhole);
    }
    for (KcNavItem* item : stale) RecreateChildren(item);
  }
  // Runs after the guard's block has ended, because OnLayoutChange does nothing while redraw is
  // off.
  Relayout();
  OnExtentChange();
  OnLayoutChange();
}

void KcNavTree::OnShapesDeleted(KcDrawing*, const KcDrawingNodeDLP* nodes) {
  if (nodes == nullptr || nodes->IsEmpty() || GetRootItem() == nullptr) return;
  {
    nav_tree::RedrawOff off(this);
    std::vector<KcDrawingNode*> pending;
    for (POSITION position = nodes->GetHeadPosition(); position != nullptr;) pending.push_back(nodes->GetNext(position));
    // A deleted group takes its contents along, so groups are unpacked to any depth to reach the
    // wormholes and data sets inside.
    while (!pending.empty()) {
      KcDrawingNode* node = pending.back();
      pending.pop_back();
      if (auto* group = dynamic_cast<KcGroupNode*>(node)) {
        const KcDrawingNodeDLP& children = group->GetChildren();
        for (POSITION position = children.GetHeadPosition(); position != nullptr;)
          pending.push_back(children.GetNext(position));
      }
      if (!IsNavNode(node)) continue;
      // Unlinking an item breaks the iterator standing on it, so the search starts again after
      // each hit. It ends with a full pass without one, because the same node may show in several
      // places, such as a scene and a wormhole leading to it.
      for (bool again = true; again;) {
        again = false;
        for (TTreeItemIter<KcNavItem> it(GetRootItem()); !it.IsDone(); it.Next()) {
          KcNavItem* item = it.CurrentItem();
          if (item->GetNode() == node) {
            // The parent is read first, as the item no longer knows it once unlinked.
            KcNavItem* parent = item->GetParent();
            item->Unlink();
            // The button goes only if no child item is left and the drawing holds nothing that
            // could still be opened.
            if (parent != nullptr && parent->GetFirstChild() == nullptr && !ItemHasChildren(parent))
              parent->RemoveChildButton();
            again = true;
            break;
          }
          // An item never opened has no child to unlink, yet its button may lead nowhere now that
          // the node is gone.
          if (item->GetFirstChild() == nullptr && !ItemHasChildren(item)) item->RemoveChildButton();
        }
      }
    }
  }
  Relayout();
  OnLayoutChange();
}

void KcNavTree::OnShapesInserted(KcDrawing*, const KcDrawingNodeDLP* nodes) {
  KcNavItem* root = GetRootItem();
  if (nodes == nullptr || nodes->IsEmpty() || root == nullptr) return;
  {
    nav_tree::RedrawOff off(this);
    // The inserted nodes are not matched to their scene; every scene item is walked and AddNode
    // skips what is already there.
    for (KcNavItem* child = root->GetFirstChild(); child != nullptr; child = child->GetNextSib()) {
      auto* sceneItem = dynamic_cast<KcNavSceneItem*>(child);
      if (sceneItem == nullptr) continue;
      KcNavTreeAddNewShapesVisitor visitor(this, m_document);
      visitor.PushItem(sceneItem);
      sceneItem->GetDrawing()->Accept(&visitor);
    }
  }
  Relayout();
  OnLayoutChange();
}

void KcNavTree::OnExtentChange() {
  if (auto* canvas = dynamic_cast<KcStdCanvas*>(GetCanvas())) canvas->AccommodateObj(this);
}

void KcNavTree::OnLayoutChange() {
  // Held back during a batch of changes; the handlers call it again when redraw is back on.
  if (GetRedraw()) KcOrgTree::OnLayoutChange();
}

// Only selecting goes on to the base class, with false as its last argument; a call for
// deselecting ends here.
void KcNavTree::UpdateHighlightState(KcTLItem* item, bool selected, bool) {
  if (!selected || item == nullptr) return;
  KcOrgTree::UpdateHighlightState(item, selected, false);
}

void KcNavTree::UpdateConnections(KcPropertyContext* context) {
  // Every layout ends here: the items shown or their order may have changed.
  DropShownBoxes();
  KcOrgTree::UpdateConnections(context);
  // The records are made anew on each pass, so links of items no longer shown drop out.
  m_paramLinks.clear();
  for (KcTLItem* base = FindFirst(); base != nullptr; base = FindNext(base)) {
    auto* item = static_cast<KcNavItem*>(base);
    KcParamDependencyDLP dependencies;
    item->GetParamDependencies(&dependencies);
    for (POSITION position = dependencies.GetHeadPosition(); position != nullptr;) {
      KcParamDependency* dependency = dependencies.GetNext(position);
      KcNavTextBox* row = item->FindParameterBox(dependency->GetName());
      if (row == nullptr) continue;
      bool linked = true;
      if (dependency->GetFunction() != nullptr) {
        // A row without an input dot cannot take a link and keeps its linked state as it was.
        if (!row->HasInputDot()) continue;
        const CStringArray& names = dependency->GetNames();
        for (INT_PTR index = 0; index < names.GetSize(); ++index) {
          CString first = names[index];
          // Only the part before the first dot is looked up: "Orders.Date" is searched for as
          // "Orders".
          if (const int dot = first.Find('.'); dot >= 0) first = first.Left(dot);
          // The search starts at the parent, so a row never feeds its own item, and the nearest
          // ancestor with the name wins. TargetState in the tool applies the same rule before it
          // offers a link.
          KcNavItem* ancestor = item->GetParent();
          KcNavTextBox* source = nullptr;
          for (; ancestor != nullptr; ancestor = ancestor->GetParent())
            if ((source = ancestor->FindRow(first)) != nullptr) break;
          // One name that is not found, or a row without the needed dot, marks the parameter as
          // unlinked, but the links for its other names are still made. A formula that uses no
          // names counts as linked.
          if (source == nullptr || !CreateParamLink(ancestor, item, source->GetOutputDot(), row->GetInputDot())) {
            linked = false;
            continue;
          }
          m_paramLinks.push_back({ancestor, source->GetName(), item, row->GetName()});
        }
      } else {
        // Without a formula the row is bound only by the parameter's own
        // value: a variable's default, or a query parameter's default flag.
        linked = dependency->HasDefault();
      }
      row->SetLinked(linked);
    }
  }
}

bool KcNavTree::CreateParamLink(KcNavItem*, KcNavItem*, KcGraphicObj* outputDot, KcGraphicObj* inputDot) {
  if (outputDot == nullptr || inputDot == nullptr) return false;
  // Allocated without throwing, so that a shortage ends in a message and an unlinked row and does
  // not break off the layout.
  auto* link = new (std::nothrow) KcSplineLinkObj(outputDot, inputDot);
  if (link == nullptr) {
    ShowOutOfMemoryMessage();
    return false;
  }
  KcPropertyContext context;
  link->OnPropertiesBegin(&context);
  KcFieldVariant value;
  const CString name = inputDot->GetGlyphName();
  value.SetInt(5);
  link->SetPropertyEx(&context, name, KcSplineLinkObj::FromAttachDispId, value);
  value.SetInt(3);
  link->SetPropertyEx(&context, name, KcSplineLinkObj::ToAttachDispId, value);
  value.SetFloat(0.75);
  link->SetPropertyEx(&context, name, KcSplineLinkObj::MinStubLengthDispId, value);
  if (KcPropertyTarget* line = link->GetPropertyInterface(KcSplineLinkObj::LineStyleDispId)) {
    value.SetColor(RGB(255, 0, 0));
    line->SetPropertyEx(&context, name, 100, value);
    value.SetFloat(0);
    line->SetPropertyEx(&context, name, 101, value);
  }
  link->OnPropertiesComplete(&context);
  // The list is made with the first link, so a chart without bindings has none.
  if (m_overlayLinks == nullptr) m_overlayLinks = new (std::nothrow) KcLinkObjDLP;
  if (m_overlayLinks == nullptr) {
    link->Release();
    return false;
  }
  m_overlayLinks->AddTail(link);
  // The list keeps the link alive from here on, so the reference from its creation is given back.
  link->Release();
  return true;
}

// Appends to the vector without clearing it. An item is left out if any ancestor is selected, not
// only its parent, so with A and its grandchild C selected only A is added and C moves once, as
// part of A's subtree.
void KcNavTree::GetTopSelectedItems(std::vector<KcNavItem*>& items) const {
  const TRefPtrList<KcTLItem>* selection = GetSelectionList();
  for (POSITION position = selection->GetHeadPosition(); position != nullptr;) {
    KcTLItem* item = selection->GetNext(position);
    bool covered = false;
    for (KcTLItem* up = item->GetParent(); up != nullptr && !covered; up = up->GetParent()) covered = up->IsSelected();
    if (!covered) items.push_back(static_cast<KcNavItem*>(item));
  }
}

// The items should not lie inside one another, or shared parts are added twice; ItemsOfObjects and
// GetTopSelectedItems see to that. With all unset, a closed item is added but its children are
// not.
void KcNavTree::CollectItemObjs(const std::vector<KcNavItem*>& items, TRefPtrList<KcGraphicObj>& objects,
                                bool all) const {
  for (KcNavItem* item : items) {
    std::vector<KcNavItem*> pending{item};
    while (!pending.empty()) {
      KcNavItem* next = pending.back();
      // Items are taken from the end, so a parent comes before its children and the last child's
      // subtree before the first's.
      pending.pop_back();
      if (KcGraphicObj* object = next->GetItemObj()) objects.AddTail(object);
      if (!all && !next->IsOpen()) continue;
      for (KcNavItem* child = next->GetFirstChild(); child != nullptr; child = child->GetNextSib())
        pending.push_back(child);
    }
  }
}

// ----------------------------------------------------------------- visitors

KcNavTreeVisitor::KcNavTreeVisitor(KcNavTree* tree, KcProjectDoc* document)
    : KcTraversePathVisitor(nullptr, nullptr),
      m_tree(tree),
      m_document(document),
      m_lookups(document != nullptr ? document->GetNavTreeInfo() : nullptr) {}

// The list takes a reference, which PopItem gives back.
void KcNavTreeVisitor::PushItem(KcNavItem* item) { m_items.AddTail(item); }

void KcNavTreeVisitor::PopItem() {
  if (!m_items.IsEmpty()) m_items.RemoveTail()->Release();
}

KcNavItem* KcNavTreeVisitor::GetTopItem() const { return m_items.IsEmpty() ? nullptr : m_items.GetTail(); }

void KcNavTreeVisitor::PushDrawing(KcDrawing* drawing) {
  KcTraversePathVisitor::PushDrawing(drawing);
  KcNavItem* top = GetTopItem();
  // A scene item on top is not searched for the drawing; its children are the scene's wormholes
  // and data sets.
  if (top == nullptr || nav_tree::IsSceneItem(top)) return;
  // If no item shows the drawing, the stack stays as it is, and PopDrawing finds a top that does
  // not match and leaves it alone.
  if (KcNavItem* item = nav_tree::FindChildShowing(top, drawing, true); item != nullptr && item != top) PushItem(item);
}

void KcNavTreeVisitor::PushNode(KcShapeNode* node) {
  KcTraversePathVisitor::PushNode(node);
  // Other nodes, groups among them, leave the stack alone, so what lies inside them is added to
  // the same item as its neighbours.
  if (!KcNavTree::IsNavNode(node)) return;
  KcNavItem* top = GetTopItem();
  if (KcNavItem* item = nav_tree::FindChildShowing(top, node, false); item != nullptr && item != top) PushItem(item);
}

void KcNavTreeVisitor::PopDrawing() {
  // Read before the base class pops the drawing, which changes the current one.
  KcNavItem* top = GetTopItem();
  KcDrawing* drawing = GetCurrentDrawing();
  // Only the item that shows this very drawing comes off, and the depth test keeps the last entry
  // in place.
  if (top != nullptr && nav_tree::IsSceneItem(top) && top->GetDrawing() == drawing &&
      GetStackDepth() > 1)
    PopItem();
  KcTraversePathVisitor::PopDrawing();
}

void KcNavTreeVisitor::PopNode() {
  KcNavItem* top = GetTopItem();
  KcShapeNode* node = GetCurrentNode();
  // The counterpart for nodes: the top item goes only if it stands for the node being left.
  if (top != nullptr && node != nullptr && top->GetNode() == node && GetStackDepth() > 1) PopItem();
  KcTraversePathVisitor::PopNode();
}

// The record is keyed by the visitor's current path, so the path must be complete before an item
// is made. An existing record is used again, and without a document there is none.
KcNavItemInfo* KcNavTreeVisitor::GetItemInfo() {
  KcNavTreeInfo* layout = m_document != nullptr ? m_document->GetNavTreeInfo() : nullptr;
  if (layout == nullptr) return nullptr;
  if (KcNavItemInfo* record = layout->FindItemInfo(*GetPath())) return record;
  return layout->CreateItemInfo(*GetPath());
}

KcNavItem* KcNavTreeVisitor::Insert(KcNavItem* item, bool sorted, KcDrawing* scene) {
  KcNavItem* top = GetTopItem();
  if (top != nullptr) {
    // Scenes are sorted in among their siblings; wormholes and data sets keep the order of the
    // walk.
    if (sorted)
      top->AddSortedChild(item, nullptr, nullptr);
    else
      top->AddChild(item, false);
    top->AddChildButton();
    // Once per parent, not once per child: an open item's button already
    // shows its open image.
    if (!top->IsOpen()) top->SetOpenState(true);
  }
  // The new item starts closed with a button; its children are not made here.
  if (KcNavTree::HasNavChildren(scene)) {
    item->AddChildButton();
    item->SetOpenState(false);
  }
  // The parent holds the item by now, and the pointer returned lives by that reference, so the
  // stack must not be empty when this is called.
  item->Release();
  return item;
}

KcNavItem* KcNavTreeVisitor::CreateSceneItem(KcDrawing* scene) {
  return Insert(new KcNavSceneItem(m_tree, scene, GetItemInfo()), true, scene);
}

KcNavItem* KcNavTreeVisitor::CreateWormholeItem(KcShapeNode* node) {
  // The cast is not checked, so the caller must pass a wormhole. HasNavChildren answers false for
  // a null target, so a wormhole leading nowhere gets no button.
  auto* wormhole = static_cast<KcWormholeNode*>(node);
  return Insert(new KcNavWormholeItem(m_tree, wormhole, GetItemInfo()), false, wormhole->GetTargetDrawing());
}

KcNavItem* KcNavTreeVisitor::CreateDataItem(KcShapeNode* node) {
  auto* data = static_cast<KcDataNode*>(node);
  return Insert(new KcNavDataItem(m_tree, data, GetItemInfo()), false, data->GetTemplate());
}

KcNavTreeGetChildrenVisitor::KcNavTreeGetChildrenVisitor(KcNavTree* tree, KcProjectDoc* document,
                                                         KcNavItem* expanded, KcPropertyBag* own)
    : KcNavTreeVisitor(tree, document), m_expanded(expanded), m_own(own) {}

// Limits the walk to one generation. Once a new child is pushed the depth is 2, and whatever lies
// inside that child makes no item.
bool KcNavTreeGetChildrenVisitor::OnlyExpandedOnStack() const {
  return GetStackDepth() == 1 && GetTopItem() == m_expanded;
}

bool KcNavTreeGetChildrenVisitor::VisitDrawing(KcDrawing* drawing) {
  // The element being filled must not become its own child, and a drawing met inside a node is
  // shown by that node's item.
  if (drawing == m_own || !OnlyExpandedOnStack() || GetCurrentNode() != nullptr) return true;
  // The new scene's own wormholes and data sets wait for its opening.
  PushItem(CreateSceneItem(drawing));
  return true;
}

bool KcNavTreeGetChildrenVisitor::VisitWormholeNode(KcShapeNode* node) {
  // Pushing the new item is what blocks its contents; PopNode takes it off when the walk leaves
  // the node.
  if (node != m_own && OnlyExpandedOnStack()) PushItem(CreateWormholeItem(node));
  return true;
}

bool KcNavTreeGetChildrenVisitor::VisitDataNode(KcShapeNode* node) {
  if (node != m_own && OnlyExpandedOnStack() && KcNavTree::IsNavNode(node)) PushItem(CreateDataItem(node));
  return true;
}

bool KcNavTreeAddNewShapesVisitor::AddNode(KcShapeNode* node, bool wormhole) {
  KcNavItem* top = GetTopItem();
  // True lets the walk go on; here it means only that this node needs no item.
  if (top == nullptr || node == top->GetNode() || !KcNavTree::IsNavNode(node)) return true;
  // The walk also enters the drawings behind wormholes and data sets, whose nodes must not be
  // added to an item showing another drawing.
  if (node->GetDrawing() != top->GetDrawing()) return true;
  for (KcNavItem* child = top->GetFirstChild(); child != nullptr; child = child->GetNextSib())
    if (child->GetNode() == node) return true;
  // An item whose children are already made gets the new one at once. One still closed and
  // unfilled gets only a button, because CreateChildren will make all its children together, and a
  // single one now would look like the full set.
  if (top->GetFirstChild() != nullptr || top->IsOpen())
    PushItem(wormhole ? CreateWormholeItem(node) : CreateDataItem(node));
  else
    top->AddChildButton();
  return true;
}
