// The project's level, shape and object operations: each builds one
// undoable command and runs it under the wait cursor.
#include "client/korbench/design/lod_cmds.h"
#include "client/korbench/design/property_cmds.h"
#include "client/korbench/design/shape_cmds.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/scene/drawing.h"
#include "gpk/props/property_info.h"
#include "platform/afx/exceptions.h"
#include "resources/korbenchres/resource.h"
#include "winext/app/wait_cursor.h"

namespace {

// Runs the command, keeping a reference long enough to read what it made.
template <class Command, class Object>
Object* RunAndRead(KcProjectDoc* document, Command* command, Object* (Command::*made)() const) {
  KcWaitCursor wait;
  // ExecuteCommand drops the reference the command was created with, whether or not it succeeds.
  // This extra one keeps the command alive for the getter, and the Release below gives it back on
  // both paths.
  command->AddRef();
  // A failed command is not asked for its object; the caller gets null. No reference is added to
  // the object here.
  Object* object = document->ExecuteCommand(command) ? (command->*made)() : nullptr;
  command->Release();
  return object;
}

// Hands the command's creation reference to ExecuteCommand, which releases it, so neither this
// function nor its callers may touch the command afterwards.
bool Run(KcProjectDoc* document, KcProjectDocCmd* command) {
  KcWaitCursor wait;
  return document->ExecuteCommand(command);
}

}  // namespace

// ---------------------------------------------------------- levels of detail

bool KcProjectDoc::EditLODTransitions(KcDrawing* drawing, bool showEditor) {
  return Run(this, new KcEditLODTransitionsCmd(this, drawing, showEditor));
}

KcDrawingLevel* KcProjectDoc::InsertLOD(KcDrawing* drawing, bool ask) {
  // The base class is named explicitly because the command pointer and the getter would otherwise
  // deduce two different Command types. With no level passed in, the level comes back through
  // GetLevel.
  return RunAndRead<KcLODCmd, KcDrawingLevel>(this, new KcInsertLODCmd(this, drawing, nullptr, nullptr, ask),
                                              &KcLODCmd::GetLevel);
}

bool KcProjectDoc::InsertLOD(KcDrawing* drawing, KcDrawingLevel* level, KcDrawingLevel* before) {
  return Run(this, new KcInsertLODCmd(this, drawing, level, before, false));
}

bool KcProjectDoc::DeleteLOD(KcDrawing* drawing, KcDrawingLevel* level) {
  return Run(this, new KcDeleteLODCmd(this, drawing, level));
}

// Builds no command and records nothing for undo, unlike its neighbours. Failure can come as a
// null level or as a thrown CMemoryException; both end in the same message and a null result.
KcDrawingLevel* KcProjectDoc::NewLevel(KcDrawing* drawing, bool copy) {
  try {
    KcDrawingLevel* level = drawing->AddNewLevel(copy);
    if (level == nullptr) ShowOutOfMemoryMessage();
    return level;
  } catch (CMemoryException* e) {
    // An MFC exception caught by pointer must be given back with Delete.
    e->Delete();
    ShowOutOfMemoryMessage();
    return nullptr;
  }
}

// -------------------------------------------------------------------- shapes

KcDrawingNode* KcProjectDoc::InsertShapeFromFactory(KcDrawingLevel* level, KcShapeNodeFactory* factory,
                                                    KcGroupNode* parent, KcDrawingNode* before, KcDrawingNode* xAxis,
                                                    KcDrawingNode* yAxis) {
  // The command takes the axes, then before, then parent, while this method takes parent and
  // before first. Before and the axes share one pointer type, so swapped arguments would still
  // compile.
  return RunAndRead<KcShapeCmd, KcDrawingNode>(
      this, new KcInsertShapeCmd(this, level, factory, xAxis, yAxis, before, parent), &KcShapeCmd::GetFirstShape);
}

bool KcProjectDoc::InsertShape(KcDrawingLevel* level, KcDrawingNode* node, KcGroupNode* parent,
                               KcDrawingNode* before, KcDrawingNode* xAxis, KcDrawingNode* yAxis) {
  return Run(this, new KcInsertShapeCmd(this, level, node, xAxis, yAxis, before, parent));
}

bool KcProjectDoc::InsertShapes(KcDrawingLevel* level, const KcDrawingNodeDLP& nodes, KcGroupNode* parent,
                                KcDrawingNode* before, KcDrawingNode* xAxis, KcDrawingNode* yAxis) {
  return Run(this, new KcInsertShapeCmd(this, level, nodes, xAxis, yAxis, before, parent));
}

// Wraps the node in a one-item list so that single and multiple deletion share the axis lookup in
// DeleteShapes.
bool KcProjectDoc::DeleteShape(KcDrawingLevel* level, KcDrawingNode* node) {
  KcDrawingNodeDLP nodes;
  nodes.AddTail(node);
  return DeleteShapes(level, nodes);
}

bool KcProjectDoc::DeleteShapes(KcDrawingLevel* level, const KcDrawingNodeDLP& nodes) {
  KcDrawingNode* xAxis = nullptr;
  KcDrawingNode* yAxis = nullptr;
  // The emptiness test must come first, since the head is read next. Both refusals happen before a
  // command exists, so nothing needs releasing. The axes of the first node serve the whole list.
  if (nodes.IsEmpty() || !KcShapeCmd::FindNodeAxes(level, nodes.GetHead(), &xAxis, &yAxis)) return false;
  return Run(this, new KcDeleteShapeCmd(this, level, nodes, xAxis, yAxis));
}

bool KcProjectDoc::ReorderShape(KcDrawingLevel* level, KcDrawingNode* node, KcDrawingNode* before) {
  return Run(this, new KcReorderShapeCmd(this, level, node, before));
}

bool KcProjectDoc::ReorderShapes(KcDrawingLevel* level, const KcDrawingNodeDLP& nodes, KcDrawingNode* before) {
  return Run(this, new KcReorderShapeCmd(this, level, nodes, before));
}

bool KcProjectDoc::RenameShape(KcDrawingLevel* level, KcDrawingNode* node, const CString& name) {
  return Run(this, new KcRenameShapeCmd(this, level, node, name));
}

// ------------------------------------------------------------------- objects

bool KcProjectDoc::EditProperty(KcDrawingLevel* level, KcPropertyBag* object, const KcPropertyInfo* info,
                                const KcPropertyValue* value, UINT nameId) {
  // The comparison ignores case, so NAME renames too. A null value skips the renames and goes to
  // the property command, as does the Name of an object that is neither a scene nor a shape.
  if (info != nullptr && info->GetName().CompareNoCase("Name") == 0 && value != nullptr) {
    if (auto* drawing = dynamic_cast<KcDrawing*>(object)) return RenameDrawing(drawing, value->GetText());
    auto* node = dynamic_cast<KcDrawingNode*>(object);
    if (node != nullptr && node->IsShape()) return RenameShape(level, node, value->GetText());
  }
  return Run(this, new KcEditPropertyCmd(this, level, object, info, value, nameId, true));
}

bool KcProjectDoc::EditBinding(KcDrawingLevel* level, KcPropertyBag* object, const KcPropertyInfo* info,
                               const KcPropertyValue* value) {
  // Unlike in EditProperty, a binding on Name is not turned into a rename, and the command's name
  // is fixed.
  return Run(this, new KcEditPropertyCmd(this, level, object, info, value, IDS_CMD_EDIT_BINDING, true));
}

bool KcProjectDoc::InsertMethodSource(KcPropertyBag* object, KcDrawingLevel* owner, const KcMethodSource* method) {
  // Object and owner change places between this method and the command.
  return Run(this, new KcInsertMethodSourceCmd(this, owner, object, method, true));
}

bool KcProjectDoc::DeleteMethodSource(KcPropertyBag* object, KcDrawingLevel* owner, const KcMethodSource* method) {
  return Run(this, new KcDeleteMethodSourceCmd(this, owner, object, method, true));
}

bool KcProjectDoc::EditMethodSourceProperties(KcPropertyBag* object, KcDrawingLevel* owner,
                                              const KcMethodSource* method, const KcParamSettingDLP* settings,
                                              const KcAction* action) {
  return Run(this, new KcEditMethodSourcePropertiesCmd(this, owner, object, method, settings, action, true));
}

bool KcProjectDoc::InsertDrilldown(KiDrilldownAnswers* answers, KcPropertyBag* object, KcDrawingLevel* owner) {
  return Run(this, new KcInsertDrilldownCmd(this, answers, owner, object));
}
