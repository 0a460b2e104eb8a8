/*
 * Builds and tears down the hint objects that carry changed objects to the views, and answers
 * whether a hint removes a given level. A constructor takes what the hint must keep: list members
 * go into lists the hint allocates itself, single objects get AddRef through a helper, and the
 * destructor undoes exactly that. Document and window pointers are only borrowed, so the sender
 * keeps those objects alive until the broadcast returns. The bodies stand here because the header
 * only forward-declares the list and object types, and deleting a list or counting a reference
 * needs the complete type.
 */
#include "client/korbench/design/update_hints.h"

#include "axl/functions/exec_res.h"
#include "client/korbench/nodes/shape_node.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "gpk/objects/stock_data.h"

// Each line defines the run-time class data that DECLARE_DYNAMIC declares in the header. A new
// hint class needs its line here too, or the program does not link.
IMPLEMENT_DYNAMIC(KcHintCodeChange, CObject)
IMPLEMENT_DYNAMIC(KcHintInsAxlShape, CObject)
IMPLEMENT_DYNAMIC(KcHintRenameShape, CObject)
IMPLEMENT_DYNAMIC(KcHintReorderNodes, CObject)
IMPLEMENT_DYNAMIC(KcHintInsAxlDrawing, CObject)
IMPLEMENT_DYNAMIC(KcHintInsAxlLayout, CObject)
IMPLEMENT_DYNAMIC(KcHintReorderLayouts, CObject)
IMPLEMENT_DYNAMIC(KcHintPreDeleteLayout, CObject)
IMPLEMENT_DYNAMIC(KcHintInsAxlParameter, CObject)
IMPLEMENT_DYNAMIC(KcHintEditParameter, CObject)
IMPLEMENT_DYNAMIC(KcHintOpenDatabase, CObject)
IMPLEMENT_DYNAMIC(KcHintCloseDatabase, CObject)
IMPLEMENT_DYNAMIC(KcHintRemoveConnection, CObject)
IMPLEMENT_DYNAMIC(KcHintUpdateConnections, CObject)
IMPLEMENT_DYNAMIC(KcHintAddConnection, CObject)
IMPLEMENT_DYNAMIC(KcHintViewerClass, CObject)
IMPLEMENT_DYNAMIC(KcHintInsAxlViewpoint, CObject)
IMPLEMENT_DYNAMIC(KcHintEditViewpoint, CObject)
IMPLEMENT_DYNAMIC(KcHintRenameDrawing, CObject)
IMPLEMENT_DYNAMIC(KcHintInsAxlResource, CObject)
IMPLEMENT_DYNAMIC(KcHintEditResource, CObject)
IMPLEMENT_DYNAMIC(KcHintInsAxlQuery, CObject)
IMPLEMENT_DYNAMIC(KcHintInsAxlStockData, CObject)
IMPLEMENT_DYNAMIC(KcHintEditStockData, CObject)
IMPLEMENT_DYNAMIC(KcHintLayoutExtentChange, CObject)
IMPLEMENT_DYNAMIC(KcHintObjectSelChange, CObject)
IMPLEMENT_DYNAMIC(KcHintPropertyValueSel, CObject)
IMPLEMENT_DYNAMIC(KcHintPropertyValueEdit, CObject)
IMPLEMENT_DYNAMIC(KcHintLodChange, CObject)
IMPLEMENT_DYNAMIC(KcHintSceneDoc, CObject)
IMPLEMENT_DYNAMIC(KcHintDatabaseOpened, CObject)
IMPLEMENT_DYNAMIC(KcHintDatabaseClosed, CObject)

namespace {

// A new list of the hint's own holding the object, or nothing for null.
template <class List, class T>
List* ListOf(T* object) {
  // The list is allocated even for a null object, because the getters dereference the list pointer
  // without a test.
  auto* list = new List;
  if (object != nullptr) list->AddTail(object);
  return list;
}

// Copies a list for the hint, so the sender's list may change or go away afterwards. A null source
// gives an empty list, not a null pointer, for the getters' sake.
template <class T>
TRefPtrList<T>* CopyOf(const TRefPtrList<T>* source) {
  return source != nullptr ? new TRefPtrList<T>(*source) : new TRefPtrList<T>;
}

// Null is allowed because some hints have optional objects, such as the scene of a global
// parameter or the parent in a reorder.
template <class T>
void AddRefOf(T* object) {
  if (object != nullptr) object->AddRef();
}

// Makes the same null test as AddRefOf. The pointers are not reassigned after construction, so the
// two calls stay balanced.
template <class T>
void ReleaseOf(T* object) {
  if (object != nullptr) object->Release();
}

// Looks the scene up through the level at the time of the call; a null level gives a null scene.
KcDrawing* DrawingOf(const KcDrawingLevel* level) { return level != nullptr ? level->GetDrawing() : nullptr; }

}  // namespace

// The level is stored without a reference, unlike the nodes, so it must outlive the hint.
KcHintInsAxlShape::KcHintInsAxlShape(KcDrawingLevel* level, const TRefPtrList<KcShapeNode>* inserted,
                                     const TRefPtrList<KcShapeNode>* deleted)
    : m_level(level), m_inserted(CopyOf(inserted)), m_deleted(CopyOf(deleted)) {}

// For a single node per side. Passing a bare nullptr for both sides is ambiguous with the list
// overload; at least one argument needs a type.
KcHintInsAxlShape::KcHintInsAxlShape(KcDrawingLevel* level, KcShapeNode* inserted, KcShapeNode* deleted)
    : m_level(level),
      m_inserted(ListOf<TRefPtrList<KcShapeNode>>(inserted)),
      m_deleted(ListOf<TRefPtrList<KcShapeNode>>(deleted)) {}

// Releases nothing for the level, since the constructors took no reference to it.
KcHintInsAxlShape::~KcHintInsAxlShape() {
  delete m_inserted;
  delete m_deleted;
}

KcDrawing* KcHintInsAxlShape::GetDrawing() const { return DrawingOf(m_level); }

// Takes one node but hands it out as a list; the level is borrowed here as well.
KcHintRenameShape::KcHintRenameShape(KcDrawingLevel* level, KcShapeNode* node)
    : m_level(level), m_nodes(ListOf<TRefPtrList<KcShapeNode>>(node)) {}

KcHintRenameShape::~KcHintRenameShape() { delete m_nodes; }

KcDrawing* KcHintRenameShape::GetDrawing() const { return DrawingOf(m_level); }

// Unlike the insert and rename hints for shapes, this one holds the level and the parent itself,
// so the destructor must release both.
KcHintReorderNodes::KcHintReorderNodes(KcDrawingLevel* level, KcShapeNode* parent,
                                       const TRefPtrList<KcShapeNode>* nodes)
    : m_level(level), m_parent(parent), m_nodes(CopyOf(nodes)) {
  AddRefOf(m_level);
  AddRefOf(m_parent);
}

KcHintReorderNodes::~KcHintReorderNodes() {
  delete m_nodes;
  ReleaseOf(m_parent);
  ReleaseOf(m_level);
}

KcDrawing* KcHintReorderNodes::GetDrawing() const { return DrawingOf(m_level); }

// A replacement can pass both scenes in one hint, an insertion or deletion just one with null for
// the other side.
KcHintInsAxlDrawing::KcHintInsAxlDrawing(KcProjectDoc* document, KcDrawing* inserted, KcDrawing* deleted)
    : m_document(document), m_inserted(ListOf<KcDrawingDLP>(inserted)), m_deleted(ListOf<KcDrawingDLP>(deleted)) {}

KcHintInsAxlDrawing::~KcHintInsAxlDrawing() {
  delete m_inserted;
  delete m_deleted;
}

KcHintInsAxlLayout::KcHintInsAxlLayout(KcDrawing* drawing, KcDrawingLevel* inserted, KcDrawingLevel* deleted)
    : m_drawing(drawing),
      m_inserted(ListOf<KcDrawingLevelDLP>(inserted)),
      m_deleted(ListOf<KcDrawingLevelDLP>(deleted)) {
  AddRefOf(m_drawing);
}

// The levels in the lists are let go while the hint still holds their scene.
KcHintInsAxlLayout::~KcHintInsAxlLayout() {
  delete m_inserted;
  delete m_deleted;
  ReleaseOf(m_drawing);
}

// Only the scene is referenced; the window serves receivers as an identity to compare with.
KcHintReorderLayouts::KcHintReorderLayouts(CWnd* window, KcDrawing* drawing) : m_drawing(drawing), m_window(window) {
  AddRefOf(m_drawing);
}

KcHintReorderLayouts::~KcHintReorderLayouts() { ReleaseOf(m_drawing); }

// Holds all three objects, so a receiver can switch from the level to its replacement while both
// still exist.
KcHintPreDeleteLayout::KcHintPreDeleteLayout(KcDrawing* drawing, KcDrawingLevel* level, KcDrawingLevel* replacement)
    : m_drawing(drawing), m_level(level), m_replacement(replacement) {
  AddRefOf(m_drawing);
  AddRefOf(m_level);
  AddRefOf(m_replacement);
}

KcHintPreDeleteLayout::~KcHintPreDeleteLayout() {
  ReleaseOf(m_replacement);
  ReleaseOf(m_level);
  ReleaseOf(m_drawing);
}

// The scene is null for a global parameter, in which case no reference is taken or released.
KcHintInsAxlParameter::KcHintInsAxlParameter(KcProjectDoc* document, KcDrawing* drawing, KcVariable* parameter)
    : m_document(document), m_drawing(drawing), m_parameters(ListOf<KcVariableDLP>(parameter)) {
  AddRefOf(m_drawing);
}

KcHintInsAxlParameter::~KcHintInsAxlParameter() {
  delete m_parameters;
  ReleaseOf(m_drawing);
}

// The previous name is copied, so it stays readable after the parameter has taken its new one.
KcHintEditParameter::KcHintEditParameter(KcProjectDoc* document, KcDrawing* drawing, KcVariable* parameter,
                                         const CString& previousName)
    : m_document(document), m_drawing(drawing), m_parameter(parameter), m_previousName(previousName) {
  AddRefOf(m_drawing);
  AddRefOf(m_parameter);
}

KcHintEditParameter::~KcHintEditParameter() {
  ReleaseOf(m_parameter);
  ReleaseOf(m_drawing);
}

KcHintInsAxlViewpoint::KcHintInsAxlViewpoint(KcProjectDoc* document, KcDrawing* drawing, KcViewpoint* viewpoint)
    : m_document(document), m_drawing(drawing), m_viewpoints(ListOf<KcViewpointDLP>(viewpoint)) {
  AddRefOf(m_drawing);
}

KcHintInsAxlViewpoint::~KcHintInsAxlViewpoint() {
  delete m_viewpoints;
  ReleaseOf(m_drawing);
}

KcHintInsAxlResource::KcHintInsAxlResource(KcProjectDoc* document, KcExecRes* inserted, KcExecRes* deleted)
    : m_document(document), m_inserted(ListOf<KcExecResDLP>(inserted)), m_deleted(ListOf<KcExecResDLP>(deleted)) {}

KcHintInsAxlResource::~KcHintInsAxlResource() {
  delete m_inserted;
  delete m_deleted;
}

KcHintEditResource::KcHintEditResource(KcProjectDoc* document, KcExecRes* resource, const CString& previousName)
    : m_document(document), m_previousName(previousName), m_resource(resource) {
  AddRefOf(m_resource);
}

KcHintEditResource::~KcHintEditResource() { ReleaseOf(m_resource); }

KcHintInsAxlQuery::KcHintInsAxlQuery(KcProjectDoc* document, KcQuery* query)
    : m_document(document), m_queries(ListOf<KcQueryDLP>(query)) {}

// GetNext returns the current entry and moves the position on, so the loop has no step of its own.
// Order is kept, and an empty source leaves an empty list.
KcHintInsAxlQuery::KcHintInsAxlQuery(KcProjectDoc* document, const KcQueryDLP& queries)
    : m_document(document), m_queries(new KcQueryDLP) {
  for (POSITION position = queries.GetHeadPosition(); position != nullptr;) m_queries->AddTail(queries.GetNext(position));
}

KcHintInsAxlQuery::~KcHintInsAxlQuery() { delete m_queries; }

KcHintInsAxlStockData::KcHintInsAxlStockData(KcProjectDoc* document, KcStockData* inserted, KcStockData* deleted)
    : m_document(document),
      m_inserted(ListOf<KcStockDataDLP>(inserted)),
      m_deleted(ListOf<KcStockDataDLP>(deleted)) {}

KcHintInsAxlStockData::~KcHintInsAxlStockData() {
  delete m_inserted;
  delete m_deleted;
}

KcHintEditStockData::KcHintEditStockData(KcProjectDoc* document, KcStockData* item, const CString& previousName)
    : m_document(document), m_previousName(previousName), m_item(item) {
  AddRefOf(m_item);
}

KcHintEditStockData::~KcHintEditStockData() { ReleaseOf(m_item); }

KcHintLayoutExtentChange::KcHintLayoutExtentChange(KcDrawingLevel* level) : m_level(level) { AddRefOf(m_level); }

KcHintLayoutExtentChange::~KcHintLayoutExtentChange() { ReleaseOf(m_level); }

KcHintObjectSelChange::KcHintObjectSelChange(KcPropertyBag* object) : m_object(object) { AddRefOf(m_object); }

KcHintObjectSelChange::~KcHintObjectSelChange() { ReleaseOf(m_object); }

KcHintPropertyValueSel::KcHintPropertyValueSel(KcPropertyBag* object, const CString& pathName)
    : m_object(object), m_pathName(pathName) {
  AddRefOf(m_object);
}

KcHintPropertyValueSel::~KcHintPropertyValueSel() { ReleaseOf(m_object); }

// The path and text are copied and the node is referenced, but the value is a bare pointer: the
// sender must keep it alive for the broadcast.
KcHintPropertyValueEdit::KcHintPropertyValueEdit(KcPropertyBag* node, const CString& pathName, const CString& text,
                                                 KcPropertyValue* value)
    : m_node(node), m_pathName(pathName), m_text(text), m_value(value) {
  AddRefOf(m_node);
}

KcHintPropertyValueEdit::~KcHintPropertyValueEdit() { ReleaseOf(m_node); }

// Only the numbers 8 and 9 can give true. Number 6, sent before a level is deleted, gives false,
// as do insertions.
bool HintDeletesLevel(LPARAM hint, CObject* hintObject, KcDrawingLevel* level) {
  if (level == nullptr) return false;
  if (hint == HintDrawingsInsertedDeleted) {
    // The number alone does not prove the object's class. A null or different object makes the
    // cast null, and the answer is false.
    auto* scenes = dynamic_cast<KcHintInsAxlDrawing*>(hintObject);
    // A deleted scene takes its levels with it, so the level's scene is looked up, not the level.
    // If the deleted list holds scene A, a level of A gives true and a level of scene B gives
    // false.
    return scenes != nullptr && scenes->GetDeleted().Find(level->GetDrawing()) != nullptr;
  }
  if (hint == HintLevelsInsertedDeleted) {
    auto* levels = dynamic_cast<KcHintInsAxlLayout*>(hintObject);
    // Here the level itself must be listed: with one level of a scene deleted, its sibling levels
    // give false.
    return levels != nullptr && levels->GetDeleted().Find(level) != nullptr;
  }
  return false;
}
