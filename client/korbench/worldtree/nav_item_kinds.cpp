/*
 * Binds the chart's four kinds of box to the project objects they show. Each constructor takes its
 * references and fills the rows, the refresh methods later compare rows and title with the source,
 * and changed rows end in one new layout through OnRowsChanged. Scene, wormhole and data items
 * hold counted references that their destructors give back. Wormhole and data items also keep the
 * scene they were last bound to, so that a rebind can tell whether it has changed; data items in
 * addition observe their query and follow its changes.
 */
#include "client/korbench/worldtree/nav_item_kinds.h"

#include <new>
#include <vector>

#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/groups/wormhole_node.h"
#include "client/korbench/design/design_view.h"
#include "client/korbench/shell/data_frame.h"
#include "client/korbench/shell/graphics_frame.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/shell/studio_bars.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/param_dependency.h"
#include "client/korbench/query/column.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/worldtree/nav_tree.h"
#include "gpk/props/variable.h"
#include "resources/korbenchres/resource.h"
#include "sqlmodel/query_param.h"

namespace {
namespace nav_item_kinds {

CString LoadText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// Takes the name when it differs (exactly) from the item's.
bool TakeName(KcNavItem* item, const CString& name) {
  if (name == item->GetName()) return false;
  item->SetName(name);
  // SetName puts the full name in the title; this call then fits it to the title bar again,
  // shrinking or shortening it as needed.
  item->UpdateItemObj();
  return true;
}

}  // namespace nav_item_kinds
}  // namespace

// ------------------------------------------------------------ general level

KcNavGlobalsItem::KcNavGlobalsItem(KcNavTree* tree, KcProjectDoc* document, KcNavItemInfo* info)
    : KcNavItem(tree, info, nav_item_kinds::LoadText(IDS_WT_GENERAL)), m_document(document) {
  // A root without a document stays valid: it has no rows and an empty tool tip.
  if (m_document == nullptr) return;
  // Rows are added in the derived constructors because AddParameterBox asks the virtual
  // HasInputDots and HasOutputDots. During the base constructor those calls would not reach this
  // class's answers.
  KcVariableDLP* globals = m_document->GetGlobalParameters();
  for (POSITION position = globals->GetHeadPosition(); position != nullptr;)
    AddParameterBox(globals->GetNext(position)->GetName());
}

// Without a document the null list makes SyncParameterBoxes remove every row.
bool KcNavGlobalsItem::RefreshParameters() {
  return SyncParameterBoxes(m_document != nullptr ? m_document->GetGlobalParameters() : nullptr);
}

CString KcNavGlobalsItem::GetToolTipText() const {
  return m_document != nullptr ? m_document->GetProjectName() : CString();
}

// -------------------------------------------------------------------- scene

KcNavSceneItem::KcNavSceneItem(KcNavTree* tree, KcDrawing* scene, KcNavItemInfo* info)
    : KcNavItem(tree, info, scene->GetName()), m_scene(scene) {
  // This reference keeps the scene alive for as long as the item points to it; the destructor
  // gives it back.
  m_scene->AddRef();
  KcVariableDLP* parameters = m_scene->GetParameters();
  for (POSITION position = parameters->GetHeadPosition(); position != nullptr;)
    AddParameterBox(parameters->GetNext(position)->GetName());
}

KcNavSceneItem::~KcNavSceneItem() { m_scene->Release(); }

bool KcNavSceneItem::RefreshParameters() { return SyncParameterBoxes(m_scene->GetParameters()); }

bool KcNavSceneItem::RefreshName() { return nav_item_kinds::TakeName(this, m_scene->GetName()); }

// The count rises only after a dependency has been appended, so when memory runs out the result
// still equals the number added by this call.
int KcNavSceneItem::GetParamDependencies(KcParamDependencyDLP* dependencies) {
  int count = 0;
  KcVariableDLP* parameters = m_scene->GetParameters();
  for (POSITION position = parameters->GetHeadPosition(); position != nullptr; ++count) {
    auto* dependency = new (std::nothrow) KcParamDependency(parameters->GetNext(position));
    if (dependency == nullptr) {
      ShowOutOfMemoryMessage();
      return count;
    }
    dependencies->AddTail(dependency);
  }
  return count;
}

CString KcNavSceneItem::GetToolTipText() const { return m_scene->GetName(); }

// Unlink comes last, and no member is used after it.
bool KcNavSceneItem::OnObjectRemoved(KcPropertyBag* object) {
  if (object != m_scene) return false;
  Unlink();
  return true;
}

// ----------------------------------------------------------------- wormhole

KcNavWormholeItem::KcNavWormholeItem(KcNavTree* tree, KcWormholeNode* wormhole, KcNavItemInfo* info)
    : KcNavItem(tree, info, wormhole->GetTargetName()), m_wormhole(wormhole) {
  m_wormhole->AddRef();
  // m_target is still null here, so a wormhole without a destination returns from RebindTarget at
  // once, with neither rows nor a button.
  RebindTarget();
}

KcNavWormholeItem::~KcNavWormholeItem() {
  if (m_target != nullptr) m_target->Release();
  m_wormhole->Release();
}

// Asks the node each time, so until RebindTarget runs the answer can differ from m_target, which
// the rows and the Open command go by.
KcDrawing* KcNavWormholeItem::GetDrawing() const { return m_wormhole->GetTargetDrawing(); }

KcDrawingNode* KcNavWormholeItem::GetNode() const { return m_wormhole; }

CString KcNavWormholeItem::GetPathName() const { return m_wormhole->GetName(); }

// Moves the item from its bound scene to the one the node now leads to. The old scene's rows all
// go before the new ones are added, so a parameter name found in both scenes gets a fresh row.
void KcNavWormholeItem::RebindTarget() {
  KcDrawing* target = m_wormhole->GetTargetDrawing();
  // An unchanged destination leaves the rows alone, even if its parameters have changed;
  // RefreshParameters covers that case.
  if (target == m_target) return;
  if (m_target != nullptr) {
    m_target->Release();
    m_target = nullptr;
    RemoveAllParameterBoxes();
  }
  if (target != nullptr) {
    target->AddRef();
    m_target = target;
    KcVariableDLP* parameters = target->GetParameters();
    for (POSITION position = parameters->GetHeadPosition(); position != nullptr;)
      AddParameterBox(parameters->GetNext(position)->GetName());
  }
  if (KcNavTree::HasNavChildren(m_target))
    AddChildButton();
  else
    RemoveChildButton();
  // Needed even when no row has changed, because the button takes part in the item's height.
  OnRowsChanged();
}

bool KcNavWormholeItem::RefreshParameters() {
  return SyncParameterBoxes(m_target != nullptr ? m_target->GetParameters() : nullptr);
}

bool KcNavWormholeItem::RefreshName() { return nav_item_kinds::TakeName(this, m_wormhole->GetTargetName()); }

// A wormhole without settings passes no parameters on, which counts as zero dependencies.
int KcNavWormholeItem::GetParamDependencies(KcParamDependencyDLP* dependencies) {
  KcWormholeSettingsNode* settings = m_wormhole->GetSettings();
  return settings != nullptr ? settings->CollectParameterDependencies(dependencies) : 0;
}

KcPropertyBag* KcNavWormholeItem::GetParameterOwner() const { return m_wormhole->GetSettings(); }

CString KcNavWormholeItem::GetToolTipText() const {
  CString text;
  text.Format("%s (%s)", LPCTSTR(m_wormhole->GetName()), LPCTSTR(m_wormhole->GetTargetName()));
  return text;
}

// The null test matters because m_target is null for an unbound wormhole, and a null object would
// then match it. The rebind runs before Unlink, while the item is still in place.
bool KcNavWormholeItem::OnObjectRemoved(KcPropertyBag* object) {
  if (object == nullptr || object != m_target) return false;
  RebindTarget();
  Unlink();
  return true;
}

// --------------------------------------------------------------------- data

KcNavDataItem::KcNavDataItem(KcNavTree* tree, KcDataNode* node, KcNavItemInfo* info)
    : KcNavItem(tree, info, node->GetName()), m_node(node) {
  m_node->AddRef();
  m_template = m_node->GetTemplate();
  if (m_template != nullptr) m_template->AddRef();
  // Only a query link gives a query. With any other link, or none, the item keeps its title and
  // template but has no rows and observes nothing.
  if (auto* link = dynamic_cast<KcQueryLinkNode*>(m_node->GetDataLink())) m_query = link->GetQuery();
  if (m_query == nullptr) return;
  m_query->AddRef();
  m_query->AddObserver(this);
  // Runs last because it reads m_query without a test.
  SyncWithQuery();
}

// The item stops observing before it gives up its reference, so the query is still there when
// RemoveObserver is called and keeps no pointer to a destroyed item.
KcNavDataItem::~KcNavDataItem() {
  if (m_query != nullptr) {
    m_query->RemoveObserver(this);
    m_query->Release();
  }
  if (m_template != nullptr) m_template->Release();
  m_node->Release();
}

KcDrawing* KcNavDataItem::GetDrawing() const { return m_node->GetTemplate(); }

KcDrawingNode* KcNavDataItem::GetNode() const { return m_node; }

CString KcNavDataItem::GetPathName() const { return m_node->GetName(); }

bool KcNavDataItem::RefreshName() { return nav_item_kinds::TakeName(this, m_node->GetName()); }

// Goes through the node's present link and not through m_query, so it also answers after the query
// has been taken from the item.
int KcNavDataItem::GetParamDependencies(KcParamDependencyDLP* dependencies) {
  auto* link = dynamic_cast<KcQueryLinkNode*>(m_node->GetDataLink());
  return link != nullptr ? link->CollectParamDependencies(dependencies) : 0;
}

KcPropertyBag* KcNavDataItem::GetParameterOwner() const { return m_node->GetDataLink(); }

CString KcNavDataItem::GetToolTipText() const {
  KcDataLinkNode* link = m_node->GetDataLink();
  if (link == nullptr) return m_node->GetName();
  CString text;
  text.Format("%s (%s)", LPCTSTR(m_node->GetName()), LPCTSTR(link->GetName()));
  return text;
}

bool KcNavDataItem::Open() { return OpenSceneFrame(m_node->GetTemplate()); }

bool KcNavDataItem::OpenQuery() {
  KcProjectDoc* document = GetNavTree() != nullptr ? GetNavTree()->GetDocument() : nullptr;
  KcMainFrame* main = GetStudioMainFrame();
  if (m_query == nullptr || document == nullptr || main == nullptr) return false;
  // A frame already showing the query is reused and keeps its view; the view mode is chosen only
  // for a newly opened frame.
  if (KcDataFrame* frame = document->FindDataFrame(m_query, 0x10 | 0x20 | 0x40 | 0x80)) {
    if (frame->IsIconic()) frame->ShowWindow(SW_RESTORE);
    frame->MDIActivate();
    return true;
  }
  KcDataFrame* frame = main->OpenDataFrame(document, m_query, true);
  if (frame == nullptr) return false;
  frame->SetViewMode(m_query->HasValidDiagram() ? 1 : 2);
  return true;
}

namespace {
namespace nav_item_kinds {

// The group node among the nodes (at any depth) whose children hold the node.
KcDrawingNode* FindHolder(const KcDrawingNodeDLP& nodes, const KcDrawingNode* node) {
  // Searches depth first and tests a group's own children before going deeper, so the result is
  // the group directly holding the node. A node that stands in the list itself, outside any group,
  // gives null, and the caller then falls back on the node.
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) {
    auto* group = dynamic_cast<KcGroupNode*>(nodes.GetNext(position));
    if (group == nullptr) continue;
    if (group->GetChildren().Find(const_cast<KcDrawingNode*>(node)) != nullptr) return group;
    if (KcDrawingNode* deeper = FindHolder(group->GetChildren(), node)) return deeper;
  }
  return nullptr;
}

}  // namespace nav_item_kinds
}  // namespace

bool KcNavDataItem::OpenMainElement() {
  KcDrawing* scene = nullptr;
  KcDrawingLevel* level = m_node->GetLevel(&scene);
  KcMainFrame* main = GetStudioMainFrame();
  if (scene == nullptr || level == nullptr || main == nullptr) return false;
  KcDrawingNode* graph = nav_item_kinds::FindHolder(level->GetChildren(), m_node);
  KcGraphicsFrame* frame = main->ShowScene(scene->GetDocument(), scene, m_node, 1);
  if (frame == nullptr) return false;
  KcDesignView* view = frame->GetDesignView();
  // The scene's main design view may show another level than the one holding the node; the frame's
  // data template view is taken then.
  if (view == nullptr || view->GetLevel() != level) view = frame->GetDataTemplateView();
  if (view == nullptr) return false;
  frame->SetActiveView(view);
  // The scene is already on screen by now, so false from here means only that the axes could not
  // be selected.
  if (!view->SelectAxesOf(graph != nullptr ? graph : m_node)) return false;
  if (KcObjectInspectorBar* inspector = main->GetObjectInspectorBar())
    inspector->ShowObject(graph != nullptr ? graph : m_node, 0);
  return true;
}

// Follows the node to its present template. The rows stay as they are, since they come from the
// query; only the expand button, and with it the height, depends on the scene.
void KcNavDataItem::RebindTemplate() {
  KcDrawing* scene = m_node->GetTemplate();
  if (scene == m_template) return;
  // The new scene is referenced before the old one is released, so neither can vanish in between.
  if (scene != nullptr) scene->AddRef();
  if (m_template != nullptr) m_template->Release();
  m_template = scene;
  if (KcNavTree::HasNavChildren(m_template))
    AddChildButton();
  else
    RemoveChildButton();
  OnRowsChanged();
}

bool KcNavDataItem::OnObjectRemoved(KcPropertyBag* object) {
  if (object == nullptr || object != m_template) return false;
  RebindTemplate();
  Unlink();
  return true;
}

// Compares in two steps: names are matched without regard to case, then spelling is checked
// exactly. If "year" becomes "Year", the old row is removed and a new one added. Rows that still
// match keep their place and new ones go to the end.
bool KcNavDataItem::SyncWithQuery() {
  KcQueryParamDLP* parameters = m_query->GetParameters();
  auto findParameter = [&](const CString& name) -> KcQueryParam* {
    for (POSITION position = parameters->GetHeadPosition(); position != nullptr;) {
      KcQueryParam* parameter = parameters->GetNext(position);
      if (parameter->GetName().CompareNoCase(name) == 0) return parameter;
    }
    return nullptr;
  };
  // Names are copied and removed after the walk, because removing a row deletes the box that the
  // list position and the name reference depend on.
  std::vector<CString> stale;
  for (POSITION position = GetParameterBoxes().GetHeadPosition(); position != nullptr;) {
    const CString& name = GetParameterBoxes().GetNext(position)->GetName();
    KcQueryParam* parameter = findParameter(name);
    if (parameter == nullptr || parameter->GetName() != name) stale.push_back(name);
  }
  for (const CString& name : stale) RemoveParameterBox(name);
  bool changed = !stale.empty();
  for (POSITION position = parameters->GetHeadPosition(); position != nullptr;) {
    const CString& name = parameters->GetNext(position)->GetName();
    // Also skips a repeated name in the query's own list, so a name gets one row.
    if (FindParameterBox(name) != nullptr) continue;
    AddParameterBox(name);
    changed = true;
  }
  KcColumnDLP columns;
  // When the columns can't be determined the list is emptied, which removes all column rows
  // instead of leaving old ones.
  if (!m_query->GetColumnNames(&columns, true)) columns.RemoveAll();
  columns.RemoveUnnamed();
  stale.clear();
  for (POSITION position = GetColumnBoxes().GetHeadPosition(); position != nullptr;) {
    const CString& name = GetColumnBoxes().GetNext(position)->GetName();
    KcColumn* column = columns.Find(name);
    if (column == nullptr || column->GetEffectiveName() != name) stale.push_back(name);
  }
  for (const CString& name : stale) RemoveColumnBox(name);
  changed = changed || !stale.empty();
  for (POSITION position = columns.GetHeadPosition(); position != nullptr;) {
    const CString& name = columns.GetNext(position)->GetEffectiveName();
    if (FindColumnBox(name) != nullptr) continue;
    AddColumnBox(name);
    changed = true;
  }
  // One layout covers all the changes above, as adding or removing a row does not place anything.
  // During construction there are no glyphs yet and the call does nothing.
  if (changed) OnRowsChanged();
  return changed;
}

void KcNavDataItem::OnQueryModified(KcQuery* query, bool changed) {
  if (!changed || query != m_query || m_query == nullptr) return;
  SyncWithQuery();
}

// Detaches the item from the query but leaves it in the chart without rows. Once m_query is null,
// later notifications are ignored and the destructor skips the query, so the observer and the
// reference are given up only once.
void KcNavDataItem::OnRemoveQueryFromDocument(KcQuery* query, KcProjectDoc*) {
  if (query != m_query || m_query == nullptr) return;
  m_query->RemoveObserver(this);
  RemoveAllColumnBoxes();
  RemoveAllParameterBoxes();
  m_query->Release();
  m_query = nullptr;
  OnRowsChanged();
}
