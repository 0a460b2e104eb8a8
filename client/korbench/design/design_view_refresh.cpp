// The design view's refresh after an edit of some nodes: when each edited
// node is a plain shape directly in the shown level, only its graphic
// object is made again (its own statements compiled and run against the
// shown scene object) and put in the place of the old one in the level's
// composite; anything else compiles the whole level again. Nodes inserted
// into or deleted from the level (a graph with its frame, axes and data
// sets among them) make or drop only their own objects in the same way.
//
// A plain shape compiles to one creation statement and settings of its own
// object alone, and in design mode a formula that reads other objects gives
// way to its default value, so its object depends on the node alone. The
// shortcut is refused, and the level compiled whole, when the level holds a
// node whose object is made from other nodes (links, layout nodes, nodes
// that name others), when an edited node is inside a group or holds
// children, when its statements touch anything but its own object, and
// when the shown scene has no object of the node's name in the composite
// (a renamed node, or one of another pair of axes). A data link, the
// logic node a data set owns, names no other node and makes no object in
// the design view, so it does not count as a node made from others. An
// inserted subtree is refused when its objects would take names the scene
// already has, or when it holds connection points. The result is the
// scene a full compile would give: the same objects in the same order,
// with the same boxes.
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "axl/stmts/creation_stmts.h"
#include "axl/stmts/data_stmts.h"
#include "axl/stmts/property_stmts.h"
#include "axl/world/axl_context.h"
#include "axl/world/identifier_set.h"
#include "axl/world/scene_obj.h"
#include "client/korbench/design/design_view.h"
#include "client/korbench/nodes/data/query_link_node.h"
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

// Room around an object's screen box for its pens, its selection box and
// the grips around it.
constexpr int kSelectionMargin = 14;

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
    if (node->IsLink() || (node->IsLogic() && dynamic_cast<const KcDataLinkNode*>(node) == nullptr)) return true;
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

// The upper-cased object names of the node and everything under it.
std::unordered_set<std::string> SubtreeObjectNames(KcDrawingNode* node) {
  KcDrawingNodeDLP top;
  top.AddTail(node);
  KcDrawingNodeDLP all;
  CollectAllNodes(top, all);
  std::unordered_set<std::string> names;
  for (POSITION position = all.GetHeadPosition(); position != nullptr;) {
    CString name = all.GetNext(position)->GetObjectName();
    name.MakeUpper();
    names.insert(std::string(name));
  }
  return names;
}

bool IsAmong(const std::unordered_set<std::string>& names, const CString& name) {
  CString key = name;
  key.MakeUpper();
  return names.count(std::string(key)) != 0;
}

// The statements of a graph's own parts (axes, the graph, its data sets):
// they make and start objects under the graph and nothing else.
bool IsGraphPartStatement(const KcAxlStmt* statement) {
  return dynamic_cast<const KcStmtCreateAxis*>(statement) != nullptr ||
         dynamic_cast<const KcStmtCreateRectGraph*>(statement) != nullptr ||
         dynamic_cast<const KcStmtInitGraph*>(statement) != nullptr ||
         dynamic_cast<const KcStmtCompleteGraph*>(statement) != nullptr ||
         dynamic_cast<const KcStmtCreateDataSet*>(statement) != nullptr ||
         dynamic_cast<const KcStmtInitDataSet*>(statement) != nullptr;
}

// Creations and settings of the named objects alone: one creation for a
// plain shape (a single name); for a subtree, graph parts too.
bool MakesOnlyItsOwnObjects(const KcAxlStmtDLP& statements, const std::unordered_set<std::string>& names) {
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
    } else if (names.size() > 1 && IsGraphPartStatement(statement)) {
      continue;
    }
    if (target == nullptr || !IsAmong(names, *target)) return false;
  }
  return names.size() > 1 || creations == 1;
}

}  // namespace design_view_refresh
}  // namespace

namespace {
namespace design_view_refresh {

// The shown scene's composite of the level when objects can be made apart
// for it: the level compiled and shown whole, no node making its object
// from others, no connector. The level's own nodes go into the set.
KcCompositeObj* LevelCompositeForPartialRefresh(KcGraphicObj* root, KcDrawingLevel* level, KcSceneObj* scene,
                                                std::unordered_set<const KcDrawingNode*>& topLevel) {
  auto* composite = dynamic_cast<KcCompositeObj*>(root);
  if (composite == nullptr || composite->GetGlyphName().CompareNoCase(level->GetLastCompositeName()) != 0)
    return nullptr;
  if (LevelHasDependentNodes(level->GetChildren(), topLevel) || SceneHasConnections(scene)) return nullptr;
  return composite;
}

// Whether the node is a shape of the level, shown in its composite.
bool IsTopLevelShape(const KcDrawingNode* node) {
  return node != nullptr && node->GetParent() == nullptr && node->IsShape() && node->StandsInComposite();
}

// Whether the node is a plain shape of the level, shown in its composite.
bool IsPlainTopLevelShape(const KcDrawingNode* node) {
  return IsTopLevelShape(node) && dynamic_cast<const KcGroupNode*>(node) == nullptr;
}

// Whether a drawing's look-up table already has the (upper-cased) name.
bool SceneHasName(KcSceneObj* scene, const CString& key) {
  for (POSITION drawing = scene->GetObjectList().GetHeadPosition(); drawing != nullptr;) {
    const KcGlyphHDP* table = scene->GetObjectList().GetNext(drawing)->GetLookupTable();
    KcGlyph* listed = nullptr;
    if (table != nullptr && table->Lookup(key, listed)) return true;
  }
  return false;
}

// The names the statements made, for the scene's tables: false when one is
// not an inserted node's, or the scene has it already, or a connection
// point was made.
bool TakeMadeNames(KcAxlContext* context, KcSceneObj* scene, const std::unordered_set<std::string>& names,
                   KcGlyphHDP& made) {
  if (context->GetConnectionPointList() != nullptr && !context->GetConnectionPointList()->IsEmpty()) return false;
  const KcGlyphHDP* table = context->GetLookupTable();
  for (POSITION position = table->GetStartPosition(); position != nullptr;) {
    CString key;
    KcGlyph* glyph = nullptr;
    table->GetNextAssoc(position, key, glyph);
    if (!IsAmong(names, key) || SceneHasName(scene, key)) return false;
    made.SetAt(key, glyph);
  }
  return true;
}

// The node's statements, compiled alone against the level; null when they
// make anything but its own objects (its own alone unless `subtree`).
KcAxlStmtDLP* CompileAlone(KcDrawingLevel* level, KcDrawingNode* node, bool subtree) {
  KcQuietCompileContext context;
  bool compiled = false;
  {
    const KcCompiledLevelScope scope(&context, level);
    context.PushNodeList(const_cast<KcDrawingNodeDLP*>(&level->GetChildren()));
    compiled = node->Compile(&context) && context.GetReports() == 0 && context.GetErrorCount() == 0;
    context.PopNodeList();
  }
  KcAxlStmtDLP* statements = context.TakeStatements();
  std::unordered_set<std::string> names;
  if (subtree) {
    names = SubtreeObjectNames(node);
  } else {
    CString name = node->GetObjectName();
    name.MakeUpper();
    names.insert(std::string(name));
  }
  if (compiled && statements != nullptr && MakesOnlyItsOwnObjects(*statements, names)) return statements;
  if (statements != nullptr) {
    statements->DeleteAll();
    delete statements;
  }
  return nullptr;
}

// Runs each node's statements in a context on the shown scene, as the full
// compile runs them, and keeps the objects made (one reference each in
// `made`); false when one is missing or (with an old object) of another
// kind.
bool PerformStatements(KcAxlContext* context, KcSceneObj* scene, std::vector<KcNodeStatements>& compiled,
                       std::vector<KcGraphicObj*>& objects, KcGraphicObjDLP& made) {
  auto* parameters =
      new KcParameterSet(scene->GetName(), KcIdentifierSet::SceneParameters, scene->GetLocalVariables());
  context->PushIdentifierSet(parameters);
  parameters->Release();
  context->SetSceneObj(scene);
  context->SetLevelOfDetail(0);
  try {
    for (KcNodeStatements& each : compiled) {
      for (POSITION position = each.statements->GetHeadPosition(); position != nullptr;)
        each.statements->GetNext(position)->Perform(context);
      auto* object = dynamic_cast<KcGraphicObj*>(context->GetGlyph(each.node->GetObjectName()));
      if (object == nullptr || dynamic_cast<KcConnectionPointObj*>(object) != nullptr ||
          (each.old != nullptr && typeid(*object) != typeid(*each.old)))
        return false;
      // The scene's composite makes everything under it fixed in place.
      object->SetMovable(false, true);
      made.AddTail(object);
      objects.push_back(object);
    }
  } catch (CException* error) {
    error->Delete();
    return false;
  }
  return true;
}

// The drawings' look-up tables: the name goes to the object (null: the
// name leaves the tables where they named `old`).
void UpdateLookupTables(KcSceneObj* scene, const KcGlyph* old, KcGlyph* object, const CString& name) {
  CString key = name;
  key.MakeUpper();
  for (POSITION drawing = scene->GetObjectList().GetHeadPosition(); drawing != nullptr;) {
    KcGlyphHDP* table = scene->GetObjectList().GetNext(drawing)->GetLookupTable();
    if (table == nullptr) continue;
    KcGlyph* listed = nullptr;
    const bool present = table->Lookup(key, listed);
    if (old != nullptr && (!present || listed != old)) continue;
    if (object != nullptr)
      table->SetAt(key, object);
    else
      table->RemoveKey(key);
  }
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

bool KcDesignView::CanRefreshInPlace() const {
  return m_level != nullptr && m_sceneObject != nullptr && m_pCanvas != nullptr && HasValidContent() &&
         !IsEditingInPlace();
}

bool KcDesignView::EndPartialRefresh(KcCompositeObj* composite) {
  composite->UpdateCompositeBox();
  m_sceneObject->UpdateCompositeBox();
  const bool grown = m_pCanvas->AccommodateObj(m_sceneObject);
  m_gripsValid = false;
  ++m_partialRefreshCount;
  return grown;
}

CRect KcDesignView::SelectionScreenArea() const {
  CRect area;
  if (m_pCanvas == nullptr) return area;
  for (POSITION position = m_selection.GetHeadPosition(); position != nullptr;) {
    const KcGlyph* glyph = FindNodeGlyph(m_selection.GetNext(position));
    if (glyph == nullptr) continue;
    KcSBox screen;
    m_pCanvas->Convert(glyph->get_bbox(), screen);
    CRect box = screen;
    box.NormalizeRect();
    box.InflateRect(design_view_refresh::kSelectionMargin, design_view_refresh::kSelectionMargin);
    area.UnionRect(&area, &box);
  }
  for (POSITION position = m_grips.GetHeadPosition(); position != nullptr;) {
    CRect square;
    if (m_grips.GetNext(position)->GetScreenRect(&square)) area.UnionRect(&area, &square);
  }
  return area;
}

bool KcDesignView::RebuildNodeObjects(const KcDrawingNodeDLP& nodes) {
  using namespace design_view_refresh;
  if (nodes.IsEmpty() || !CanRefreshInPlace()) return false;
  std::unordered_set<const KcDrawingNode*> topLevel;
  KcCompositeObj* composite = LevelCompositeForPartialRefresh(GetRootGlyph(), m_level, m_sceneObject, topLevel);
  if (composite == nullptr || composite->GetObjects() == nullptr) return false;

  // Each edited node's object now, and its statements, before anything is
  // changed.
  std::vector<KcNodeStatements> compiled;
  std::unordered_set<const KcGlyph*> olds;
  bool refused = false;
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr && !refused;) {
    KcDrawingNode* node = nodes.GetNext(position);
    refused = topLevel.count(node) == 0 || !IsPlainTopLevelShape(node);
    if (refused) break;
    const CString name = node->GetObjectName();
    auto* old = dynamic_cast<KcGraphicObj*>(FindNodeGlyph(node));
    refused = old == nullptr || old->GetParent() != composite || old->GetGlyphName().CompareNoCase(name) != 0 ||
              (old->get_links() != nullptr && !old->get_links()->IsEmpty()) || !olds.insert(old).second;
    if (refused) break;
    KcAxlStmtDLP* statements = CompileAlone(m_level, node, false);
    refused = statements == nullptr;
    if (!refused) compiled.push_back({node, old, statements});
  }
  // The new objects, made in a context on the shown scene as the full
  // compile makes them.
  std::unique_ptr<KcAxlContext> context(refused ? nullptr : CreateAxlContext(m_pCanvas));
  std::vector<KcGraphicObj*> objects;
  KcGraphicObjDLP made;
  refused = context == nullptr || !PerformStatements(context.get(), m_sceneObject, compiled, objects, made);
  DeleteStatements(compiled);
  context.reset();
  if (refused) return false;
  std::unordered_map<const KcGraphicObj*, KcGraphicObj*> replacements;
  for (size_t i = 0; i < compiled.size(); ++i) replacements.emplace(compiled[i].old, objects[i]);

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
    UpdateLookupTables(m_sceneObject, old, object, object->GetGlyphName());
    old->Release();
    m_sceneObject->SetCallbackData(object);
  }
  EndPartialRefresh(composite);
  return true;
}

bool KcDesignView::AddOrRemoveNodeObjects(const KcDrawingNodeDLP& inserted, const KcDrawingNodeDLP& deleted,
                                          CRect* madeArea) {
  using namespace design_view_refresh;
  if (inserted.IsEmpty() == deleted.IsEmpty() || !CanRefreshInPlace()) return false;
  std::unordered_set<const KcDrawingNode*> topLevel;
  KcCompositeObj* composite = LevelCompositeForPartialRefresh(GetRootGlyph(), m_level, m_sceneObject, topLevel);
  if (composite == nullptr) return false;
  // The composite of a level without shapes has no list yet: an insertion
  // gives it one.
  const KcGraphicObjDLP none;
  if (composite->GetObjects() == nullptr && (!deleted.IsEmpty() || !composite->SetChildObjects(&none))) return false;
  KcGraphicObjDLP& parts = *composite->GetObjects();

  if (!deleted.IsEmpty()) {
    // Each deleted node's object leaves the composite and the tables.
    // (A deleted group compiles the level whole: its data sets watch the
    // scene's viewer state until the scene goes.)
    std::unordered_map<const KcGlyph*, CString> olds;
    for (POSITION position = deleted.GetHeadPosition(); position != nullptr;) {
      KcDrawingNode* node = deleted.GetNext(position);
      if (topLevel.count(node) != 0 || !IsPlainTopLevelShape(node) || node->IsLink() || node->IsLogic())
        return false;
      const CString name = node->GetObjectName();
      auto* old = dynamic_cast<KcGraphicObj*>(FindNodeGlyph(node));
      if (old == nullptr || old->GetParent() != composite || old->GetGlyphName().CompareNoCase(name) != 0 ||
          !olds.emplace(old, name).second)
        return false;
    }
    for (POSITION position = parts.GetHeadPosition(); position != nullptr;) {
      const POSITION at = position;
      KcGraphicObj* old = parts.GetNext(position);
      const auto found = olds.find(old);
      if (found == olds.end()) continue;
      parts.RemoveAt(at);
      old->SetParent(nullptr);
      UpdateLookupTables(m_sceneObject, old, nullptr, found->second);
      old->Release();
    }
    m_glyphIndex.Clear();
    EndPartialRefresh(composite);
    if (madeArea != nullptr) madeArea->SetRectEmpty();
    return true;
  }

  // The inserted nodes' objects (with the objects under them), made apart.
  std::unordered_map<const KcDrawingNode*, size_t> made;
  std::unordered_set<std::string> names;
  std::vector<KcNodeStatements> compiled;
  bool refused = false;
  for (POSITION position = inserted.GetHeadPosition(); position != nullptr && !refused;) {
    KcDrawingNode* node = inserted.GetNext(position);
    refused = topLevel.count(node) == 0 || !IsTopLevelShape(node) || FindNodeGlyph(node) != nullptr ||
              !made.emplace(node, compiled.size()).second;
    KcAxlStmtDLP* statements = refused ? nullptr : CompileAlone(m_level, node, true);
    refused = refused || statements == nullptr;
    if (!refused) {
      compiled.push_back({node, nullptr, statements});
      names.merge(SubtreeObjectNames(node));
    }
  }
  std::unique_ptr<KcAxlContext> context(refused ? nullptr : CreateAxlContext(m_pCanvas));
  std::vector<KcGraphicObj*> objects;
  KcGraphicObjDLP held;
  KcGlyphHDP madeNames;
  refused = context == nullptr || !PerformStatements(context.get(), m_sceneObject, compiled, objects, held) ||
            !TakeMadeNames(context.get(), m_sceneObject, names, madeNames);
  DeleteStatements(compiled);
  context.reset();
  if (refused) return false;

  // Each new object goes before the object of the next node of the level
  // shown in the composite, so that the drawing order stays the level's;
  // found from the last node back, before anything changes.
  std::unordered_map<const KcGraphicObj*, POSITION> places;
  places.reserve(static_cast<size_t>(parts.GetCount()));
  for (POSITION position = parts.GetHeadPosition(); position != nullptr;) {
    const POSITION at = position;
    places.emplace(parts.GetNext(position), at);
  }
  std::vector<std::pair<KcGraphicObj*, KcGraphicObj*>> placed;  // object, the one it goes before
  KcGraphicObj* next = nullptr;
  const KcDrawingNodeDLP& children = m_level->GetChildren();
  for (POSITION position = children.GetTailPosition(); position != nullptr;) {
    KcDrawingNode* child = children.GetPrev(position);
    const auto found = made.find(child);
    if (found != made.end()) {
      placed.emplace_back(objects[found->second], next);
      next = objects[found->second];
    } else if (child->StandsInComposite()) {
      auto* object = dynamic_cast<KcGraphicObj*>(FindNodeGlyph(child));
      if (object == nullptr || places.count(object) == 0) return false;
      next = object;
    }
  }
  if (placed.size() != objects.size()) return false;
  for (const auto& [object, before] : placed) {
    const POSITION at = before != nullptr ? places.at(before) : nullptr;
    places[object] = at != nullptr ? parts.InsertBefore(at, object) : parts.AddTail(object);
    object->SetParent(composite);
    m_sceneObject->SetCallbackData(object);
  }
  // The tables name every object made, as the full compile's do.
  for (POSITION position = madeNames.GetStartPosition(); position != nullptr;) {
    CString key;
    KcGlyph* glyph = nullptr;
    madeNames.GetNextAssoc(position, key, glyph);
    UpdateLookupTables(m_sceneObject, nullptr, glyph, key);
  }
  m_glyphIndex.Clear();
  const bool grown = EndPartialRefresh(composite);
  if (madeArea != nullptr) {
    // What the new objects cover on the screen, with room for their pens,
    // their selection and its grips.
    madeArea->SetRectEmpty();
    for (KcGraphicObj* object : grown ? std::vector<KcGraphicObj*>{} : objects) {
      KcWBox full;
      object->GetFullBoundingBox(&full, false);
      for (const KcWBox& box : {full, object->get_bbox()}) {
        KcSBox screen;
        m_pCanvas->Convert(box, screen);
        CRect rect = screen;
        rect.NormalizeRect();
        rect.InflateRect(kSelectionMargin, kSelectionMargin);
        madeArea->UnionRect(madeArea, &rect);
      }
    }
  }
  return true;
}
