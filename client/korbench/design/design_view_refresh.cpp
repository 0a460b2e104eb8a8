// The design view's refresh after an edit of some nodes: when each edited
// node is a plain shape directly in the shown level, only its graphic
// object is made again (its own statements compiled and run against the
// shown scene object) and put in the place of the old one in the level's
// composite; anything else compiles the whole level again.
//
// A plain shape compiles to one creation statement and settings of its own
// object alone, and in design mode a formula that reads other objects gives
// way to its default value, so its object depends on the node alone. The
// shortcut is refused, and the level compiled whole, when the level holds a
// node whose object is made from other nodes (links, layout nodes, nodes
// that name others), when an edited node is inside a group or holds
// children, when its statements touch anything but its own object, and
// when the shown scene has no object of the node's name in the composite
// (a renamed node, or one of another pair of axes). The result is the
// scene a full compile would give: the same objects in the same order,
// with the same boxes.
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "axl/stmts/creation_stmts.h"
#include "axl/stmts/property_stmts.h"
#include "axl/world/axl_context.h"
#include "axl/world/identifier_set.h"
#include "axl/world/scene_obj.h"
#include "client/korbench/design/design_view.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/scene/drawing_level.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/links/connection_point_obj.h"
#include "gpk/objects/bounded_obj.h"
#include "gpk/links/link_obj.h"
#include "gpk/objects/composite_obj.h"

namespace {
namespace design_view_refresh {

// A compile context that counts its reports and shows none: a refused
// shortcut is followed by the full compile, which reports them once.
class KcQuietCompileContext : public KcCompileSceneContext {
 public:
  KcQuietCompileContext() : KcCompileSceneContext(0, 1) {}
  int ReportWarning(const CString&) override { return ++m_reports; }
  int ReportError(const CString&) override { return ++m_reports; }
  int GetReports() const { return m_reports; }

 private:
  int m_reports = 0;
};

// Whether some node of the level makes its object from other nodes; the
// level's own nodes (not those inside groups) go into the set.
bool LevelHasDependentNodes(const KcDrawingNodeDLP& children, std::unordered_set<const KcDrawingNode*>& topLevel) {
  topLevel.reserve(static_cast<size_t>(children.GetCount()));
  for (POSITION position = children.GetHeadPosition(); position != nullptr;) topLevel.insert(children.GetNext(position));
  KcDrawingNodeDLP all;
  CollectAllNodes(children, all);
  for (POSITION position = all.GetHeadPosition(); position != nullptr;) {
    const KcDrawingNode* node = all.GetNext(position);
    if (node->IsLink() || node->IsLogic()) return true;
    KcDrawingNodeDLP referenced;
    if (node->GetReferencedNodes(&referenced)) return true;
  }
  return false;
}

// Whether the scene joins objects by connectors: links name their ends'
// objects, which an object made again would leave behind.
bool SceneHasConnections(KcSceneObj* scene) {
  if (scene->GetLinks() != nullptr && !scene->GetLinks()->IsEmpty()) return true;
  for (POSITION position = scene->GetObjectList().GetHeadPosition(); position != nullptr;) {
    const KcBoundedObj* drawing = scene->GetObjectList().GetNext(position);
    const KcConnectionPointObjDLP* points = drawing != nullptr ? drawing->GetConnectionPointList() : nullptr;
    if (points != nullptr && !points->IsEmpty()) return true;
  }
  return false;
}

// The statements of one node, once they are known to make its object alone.
struct KcNodeStatements {
  KcDrawingNode* node = nullptr;
  KcGraphicObj* old = nullptr;
  KcAxlStmtDLP* statements = nullptr;
};

void DeleteStatements(std::vector<KcNodeStatements>& compiled) {
  for (KcNodeStatements& each : compiled) {
    if (each.statements == nullptr) continue;
    each.statements->DeleteAll();
    delete each.statements;
    each.statements = nullptr;
  }
}

// One creation statement for the object of the name and settings of that
// object alone.
bool MakesOnlyItsOwnObject(const KcAxlStmtDLP& statements, const CString& name) {
  int creations = 0;
  for (POSITION position = statements.GetHeadPosition(); position != nullptr;) {
    const KcAxlStmt* statement = statements.GetNext(position);
    if (statement == nullptr) return false;
    const CString* target = nullptr;
    if (const auto* create = dynamic_cast<const KcStmtCreateGraphic*>(statement)) {
      ++creations;
      target = &create->GetObjectId();
    } else if (const auto* set = dynamic_cast<const KcStmtSetProperty*>(statement)) {
      target = &set->GetObjectId();
    } else if (const auto* begin = dynamic_cast<const KcStmtBeginProperties*>(statement)) {
      target = &begin->GetObjectId();
    } else if (const auto* end = dynamic_cast<const KcStmtEndProperties*>(statement)) {
      target = &end->GetObjectId();
    }
    if (target == nullptr || target->CompareNoCase(name) != 0) return false;
  }
  return creations == 1;
}

}  // namespace design_view_refresh
}  // namespace

void KcDesignView::RefreshNodes(const KcDrawingNodeDLP& nodes) {
  if (!RebuildNodeObjects(nodes)) {
    RefreshContent();
    return;
  }
  if (GetSafeHwnd() != nullptr) PostMessage(WM_REFRESH_DELAYED, 0, 0);
}

bool KcDesignView::RebuildNodeObjects(const KcDrawingNodeDLP& nodes) {
  using namespace design_view_refresh;
  if (nodes.IsEmpty() || m_level == nullptr || m_sceneObject == nullptr || m_pCanvas == nullptr ||
      !HasValidContent() || IsEditingInPlace())
    return false;
  auto* composite = dynamic_cast<KcCompositeObj*>(GetRootGlyph());
  if (composite == nullptr || composite->GetObjects() == nullptr ||
      composite->GetGlyphName().CompareNoCase(m_level->GetLastCompositeName()) != 0)
    return false;
  KcDrawingNodeDLP& children = const_cast<KcDrawingNodeDLP&>(m_level->GetChildren());
  std::unordered_set<const KcDrawingNode*> topLevel;
  if (LevelHasDependentNodes(children, topLevel) || SceneHasConnections(m_sceneObject)) return false;

  // Each edited node's object now, and its statements, before anything is
  // changed.
  std::vector<KcNodeStatements> compiled;
  std::unordered_set<const KcGlyph*> olds;
  bool refused = false;
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr && !refused;) {
    KcDrawingNode* node = nodes.GetNext(position);
    refused = node == nullptr || topLevel.count(node) == 0 || node->GetParent() != nullptr || !node->IsShape() ||
              !node->StandsInComposite() || dynamic_cast<KcGroupNode*>(node) != nullptr;
    if (refused) break;
    const CString name = node->GetObjectName();
    auto* old = dynamic_cast<KcGraphicObj*>(FindNodeGlyph(node));
    refused = old == nullptr || old->GetParent() != composite || old->GetGlyphName().CompareNoCase(name) != 0 ||
              (old->get_links() != nullptr && !old->get_links()->IsEmpty()) || !olds.insert(old).second;
    if (refused) break;
    KcQuietCompileContext context;
    {
      const KcCompiledLevelScope scope(&context, m_level);
      context.PushNodeList(&children);
      refused = !node->Compile(&context) || context.GetReports() > 0 || context.GetErrorCount() > 0;
      context.PopNodeList();
    }
    KcAxlStmtDLP* statements = context.TakeStatements();
    compiled.push_back({node, old, statements});
    refused = refused || statements == nullptr || !MakesOnlyItsOwnObject(*statements, name);
  }
  if (refused) {
    DeleteStatements(compiled);
    return false;
  }

  // The new objects, made in a context on the shown scene as the full
  // compile makes them.
  std::unique_ptr<KcAxlContext> context(CreateAxlContext(m_pCanvas));
  if (context == nullptr) {
    DeleteStatements(compiled);
    return false;
  }
  auto* parameters = new KcParameterSet(m_sceneObject->GetName(), KcIdentifierSet::SceneParameters,
                                        m_sceneObject->GetLocalVariables());
  context->PushIdentifierSet(parameters);
  parameters->Release();
  context->SetSceneObj(m_sceneObject);
  context->SetLevelOfDetail(0);
  std::unordered_map<const KcGraphicObj*, KcGraphicObj*> replacements;
  KcGraphicObjDLP made;
  try {
    for (KcNodeStatements& each : compiled) {
      for (POSITION position = each.statements->GetHeadPosition(); position != nullptr;)
        each.statements->GetNext(position)->Perform(context.get());
      auto* object = dynamic_cast<KcGraphicObj*>(context->GetGlyph(each.node->GetObjectName()));
      if (object == nullptr || dynamic_cast<KcConnectionPointObj*>(object) != nullptr ||
          typeid(*object) != typeid(*each.old)) {
        refused = true;
        break;
      }
      // The scene's composite makes everything under it fixed in place.
      object->SetMovable(false, true);
      made.AddTail(object);
      replacements.emplace(each.old, object);
    }
  } catch (CException* error) {
    error->Delete();
    refused = true;
  }
  DeleteStatements(compiled);
  context.reset();
  if (refused) return false;

  // Each new object takes its old one's place, so that the drawing order
  // stays the level's.
  KcGraphicObjDLP& parts = *composite->GetObjects();
  for (POSITION position = parts.GetHeadPosition(); position != nullptr;) {
    const POSITION at = position;
    KcGraphicObj* old = parts.GetNext(position);
    const auto found = replacements.find(old);
    if (found == replacements.end()) continue;
    KcGraphicObj* object = found->second;
    parts.InsertBefore(at, object);
    object->SetParent(composite);
    parts.RemoveAt(at);
    old->SetParent(nullptr);
    // The look-up tables name the new object.
    m_glyphIndex.Replace(old, object);
    for (POSITION drawing = m_sceneObject->GetObjectList().GetHeadPosition(); drawing != nullptr;)
      if (KcGlyphHDP* table = m_sceneObject->GetObjectList().GetNext(drawing)->GetLookupTable()) {
        CString key = object->GetGlyphName();
        key.MakeUpper();
        KcGlyph* listed = nullptr;
        if (table->Lookup(key, listed) && listed == old) table->SetAt(key, object);
      }
    old->Release();
    m_sceneObject->SetCallbackData(object);
  }
  composite->UpdateCompositeBox();
  m_sceneObject->UpdateCompositeBox();
  m_pCanvas->AccommodateObj(m_sceneObject);
  m_gripsValid = false;
  ++m_partialRefreshCount;
  return true;
}
