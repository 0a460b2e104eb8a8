/*
 * Turns a scene into XML in two passes. Accept first drives the visitor through the scene: the
 * push and pop methods keep the path in m_path, and the visit methods insert facades into the tree
 * under m_root. The tree is then written recursively, and properties, axes and events are read
 * from the objects at that point, not during the walk. So the objects must stay alive and
 * unchanged until writing ends, and a parent has to be inserted before its children. The path
 * helpers at the top are shared by both passes.
 */
#include "client/korbench/project/scene_xml.h"

#include <cfloat>
#include <cstdlib>

#include "axl/stmts/axl_stmt.h"
#include "axl/world/viewpoint.h"
#include "client/korbench/actions/action.h"
#include "client/korbench/nodes/drawing_node.h"
#include "client/korbench/nodes/drawing_node_class.h"
#include "client/korbench/nodes/shape_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/method_source.h"
#include "client/korbench/props/param_setting.h"
#include "client/korbench/props/property_bag.h"
#include "client/korbench/props/property_interface.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "gpk/props/field.h"
#include "gpk/props/field_types.h"
#include "gpk/props/property_info.h"
#include "gpk/props/variable.h"
#include "axl/functions/number_functions.h"

namespace {

// The class numbers of the objects whose properties are a call's arguments.
constexpr DWORD kWormholeSettingsClass = 48;
constexpr DWORD kQueryLinkClass = 49;

}  // namespace

// ---------------------------------------------------------------- paths

CString GetPathSegment(int index, const CString& path) {
  // For index 1 of "Main.Level1.Box", one pass of the loop moves start to 5, the next dot is at
  // 11, and Mid(5, 6) gives "Level1".
  int start = 0;
  for (int i = 0; i < index; ++i) {
    const int dot = path.Find('.', start);
    // Running out of dots gives an empty string, the same result as an empty segment in "a..b", so
    // callers that need the difference compare with CountPathSegments first.
    if (dot < 0) return CString();
    start = dot + 1;
  }
  const int end = path.Find('.', start);
  return end < 0 ? path.Mid(start) : path.Mid(start, end - start);
}

int CountPathSegments(const CString& path) {
  // Without this test an empty path would count as one segment, and Insert would add a nameless
  // node for it.
  if (path.IsEmpty()) return 0;
  int count = 1;
  for (int i = 0; i < path.GetLength(); ++i)
    if (path.GetAt(i) == '.') ++count;
  return count;
}

CString LastPathSegment(const CString& path) {
  const int dot = path.ReverseFind('.');
  return dot < 0 ? path : path.Mid(dot + 1);
}

// -------------------------------------------------------------- facades

void KcSceneLevelFacade::StoreXML(KcXMLArchive& archive) const { archive.Store("zoom", m_zoom); }

// The entry must not be null: every method that uses m_entry dereferences it unchecked.
KcSceneObjectFacade::KcSceneObjectFacade(std::unique_ptr<KcPropertyInterface> entry) : m_entry(std::move(entry)) {}

// Defined here because the header only forward-declares KcPropertyInterface, and unique_ptr needs
// the complete type to delete it.
KcSceneObjectFacade::~KcSceneObjectFacade() = default;

CString KcSceneObjectFacade::GetPath() const { return m_entry->GetName(); }

CString KcSceneObjectFacade::GetTagName() const {
  KcPropertyBag* object = m_entry->GetObject();
  if (auto* node = dynamic_cast<KcDrawingNode*>(object)) return node->GetClassName();
  if (dynamic_cast<KcDrawing*>(object) != nullptr) return "scene";
  return "!!!UNKNOWN!!!";
}

// Writes one property and calls itself for the public children of an interface property. The
// element is named after the last path segment, except for an argument, which carries that segment
// in a "name" entry.
void KcSceneObjectFacade::StoreProperty(KcXMLArchive& archive, const KcPropertyInfo* info, bool asArgument) const {
  KcPropertyBag* object = m_entry->GetObject();
  const CString name = LastPathSegment(info->GetPathName());
  const CString dataType = szGetKeFieldTypeName(info->GetFieldType());
  const KcPropertyInfoDLP* children = info->GetChildren();
  // An interface property without children falls through and is written like a plain one. One with
  // children keeps its own tag even when asArgument is true.
  if (info->GetFieldType() == CFInterface && children != nullptr && !children->IsEmpty()) {
    archive.startTag(name);
    archive.Store("dataType", dataType);
    for (POSITION position = children->GetHeadPosition(); position != nullptr;) {
      const KcPropertyInfo* child = children->GetNext(position);
      if (child->IsPublic()) StoreProperty(archive, child, false);
    }
    archive.endTag();
    return;
  }
  if (asArgument) {
    archive.startTag("argument");
    archive.Store("name", name);
  } else {
    archive.startTag(name);
  }
  archive.Store("dataType", dataType);
  // The first source that exists wins: the object's own value, then the inherited one, then the
  // property's default. The first two are stored as "expression" and the last as "defaultValue",
  // so a reader can tell them apart. With none of them, the element holds just its data type.
  if (const KcPropertyValue* own = object->GetPropertyValue(info)) {
    archive.Store("expression", *own);
  } else if (const KcPropertyValue* inherited = object->GetDefaultValue(info)) {
    archive.Store("expression", *inherited);
  } else if (const KcField* defaultValue = info->GetDefaultValue()) {
    archive.Store("defaultValue", *defaultValue);
  }
  archive.endTag();
}

void KcSceneObjectFacade::StoreEvents(KcXMLArchive& archive) const {
  const KcMethodSourceDLP& methods = m_entry->GetObject()->GetMethodSources();
  if (methods.IsEmpty()) return;
  archive.startTag("events");
  for (POSITION position = methods.GetHeadPosition(); position != nullptr;) {
    // Method sources of other kinds are skipped. If no built-in one is present, an empty "events"
    // element still results.
    const auto* method = dynamic_cast<const KcBuiltInMethod*>(methods.GetNext(position));
    if (method == nullptr) continue;
    archive.startTag(method->GetName());
    archive.startTag("setStatements");
    const KcParamSettingDLP& settings = method->GetSettings();
    for (POSITION at = settings.GetHeadPosition(); at != nullptr;) {
      // The caller owns the new statement, so the unique_ptr frees it after writing. A setting
      // that yields no statement is left out.
      std::unique_ptr<KcAxlStmt> statement(settings.GetNext(at)->CreateSetVariableStmt());
      if (statement != nullptr) archive.Store("statement", *statement);
    }
    archive.endTag();
    // Written even when the method has no action or the action compiles to nothing, so each
    // handler has the same two parts.
    archive.startTag("action");
    if (const KcAction* action = method->GetAction()) {
      std::unique_ptr<KcAxlStmt> statement(action->Compile());
      if (statement != nullptr) archive.Store(statement->sGetType(), *statement);
    }
    archive.endTag();
    archive.endTag();
  }
  archive.endTag();
}

void KcSceneObjectFacade::StoreXML(KcXMLArchive& archive) const {
  KcPropertyBag* object = m_entry->GetObject();
  KcDrawingNodeClass nodeClass;
  if (auto* node = dynamic_cast<KcDrawingNode*>(object)) node->GetClass(nodeClass);
  // For these two classes the top-level properties become "argument" elements inside "arguments".
  // That element closes before the axes and events, which are written alike for every object.
  const bool arguments = nodeClass.m_number == kWormholeSettingsClass || nodeClass.m_number == kQueryLinkClass;
  if (arguments) archive.startTag("arguments");
  const KcPropertyInfoDLP& infos = m_entry->GetPropertyInfos();
  for (POSITION position = infos.GetHeadPosition(); position != nullptr;) {
    const KcPropertyInfo* info = infos.GetNext(position);
    if (info->IsPublic()) StoreProperty(archive, info, arguments);
  }
  if (arguments) archive.endTag();
  archive.Store("XAxisAssigned", object->GetXAxisName());
  archive.Store("YAxisAssigned", object->GetYAxisName());
  StoreEvents(archive);
}

// ----------------------------------------------------------------- tree

void KcSceneXMLizer::Insert(std::unique_ptr<KcSceneItemFacade> facade) {
  // The path is copied out before the facade is moved. An empty path gives a count of 0, so the
  // loop is skipped and the facade is destroyed.
  const CString path = facade->GetPath();
  const int count = CountPathSegments(path);
  KcSceneXMLizer* node = this;
  for (int index = 0; index < count; ++index) {
    const CString segment = GetPathSegment(index, path);
    KcSceneXMLizer* child = nullptr;
    // Names are unique among siblings, because a child is added only when this search finds none.
    for (const auto& candidate : node->m_children)
      if (candidate->m_name == segment) child = candidate.get();
    if (child != nullptr) {
      node = child;
      continue;
    }
    // The first missing segment takes the item; items come parents first,
    // so in a whole tree this is the last segment.
    node->m_children.push_back(std::make_unique<KcSceneXMLizer>(segment, std::move(facade)));
    // The facade now belongs to the new node, so a further pass would have nothing to place. With
    // "Main" present, "Main.Level1" descends once and adds "Level1" here.
    return;
  }
}

void KcSceneXMLizer::StoreXML(KcXMLArchive& archive) const {
  if (m_children.empty()) return;
  // The first child decides the tag for all of them; a later child of another kind does not open a
  // second collection element.
  const KcSceneItemFacade* first = m_children.front()->m_facade.get();
  archive.startTag(first != nullptr ? first->GetCollectionTag() : CString("objects"));
  for (const auto& child : m_children) {
    archive.startTag(child->m_facade != nullptr ? child->m_facade->GetTagName() : CString("item"));
    archive.Store("name", child->m_name);
    if (child->m_facade != nullptr) child->m_facade->StoreXML(archive);
    child->StoreXML(archive);
    archive.endTag();
  }
  archive.endTag();
}

// ---------------------------------------------------------------- walk

KcSceneXML::KcSceneXML() : KcDrawingVisitor(0), m_root(CString(), nullptr) {}

CString KcSceneXML::CurrentPath() const {
  CString path;
  for (INT_PTR i = 0; i < m_path.GetSize(); ++i) path += (i == 0 ? "" : ".") + m_path[i];
  return path;
}

// Each pointer taken off the list passes to a facade, which deletes it together with the tree.
void KcSceneXML::InsertInterfaces(KcPropertyBag* object, const CString& prefix) {
  KcPropertyInterfaceDLP interfaces;
  object->GetPropertyInterfaces(prefix, &interfaces);
  while (!interfaces.IsEmpty())
    m_root.Insert(std::make_unique<KcSceneObjectFacade>(std::unique_ptr<KcPropertyInterface>(interfaces.RemoveHead())));
}

void KcSceneXML::PushDrawing(KcDrawing* drawing) {
  // Only the outermost scene names its part of the path.
  const bool outermost = GetDrawingStack().IsEmpty();
  KcDrawingVisitor::PushDrawing(drawing);
  // The stack had to be tested before the base class call, since the base adds this drawing to it.
  // An embedded scene adds no name, so its first level gets a path such as
  // "Main.Level1.Box.Level1".
  if (outermost) m_path.Add(drawing->GetObjectName());
  m_scenePushed.push_back(outermost);
}

void KcSceneXML::PopDrawing() {
  if (!m_scenePushed.empty()) {
    // The flag repeats the decision made at the matching push; removing a name for an embedded
    // scene would drop the name of the object holding it.
    if (m_scenePushed.back() && m_path.GetSize() > 0) m_path.RemoveAt(m_path.GetSize() - 1);
    m_scenePushed.pop_back();
  }
  KcDrawingVisitor::PopDrawing();
}

void KcSceneXML::PushLevel(KcDrawingLevel* level) {
  KcDrawingVisitor::PushLevel(level);
  // Stays 0, giving "Level0", when there is no current drawing or the level is not in it.
  int number = 0;
  if (KcDrawing* drawing = GetCurrentDrawing())
    for (int i = 0; i < drawing->GetLevelCount(); ++i)
      if (drawing->GetLevelAt(i) == level) number = i + 1;
  CString name;
  name.Format("Level%d", number);
  m_path.Add(name);
}

void KcSceneXML::PopLevel() {
  if (m_path.GetSize() > 0) m_path.RemoveAt(m_path.GetSize() - 1);
  KcDrawingVisitor::PopLevel();
}

// Nodes get their facades in VisitLevel; the name pushed here serves the paths of scenes embedded
// in the node.
void KcSceneXML::PushNode(KcShapeNode* node) {
  KcDrawingVisitor::PushNode(node);
  m_path.Add(node->GetObjectName());
}

void KcSceneXML::PopNode() {
  if (m_path.GetSize() > 0) m_path.RemoveAt(m_path.GetSize() - 1);
  KcDrawingVisitor::PopNode();
}

bool KcSceneXML::VisitDrawing(KcDrawing* drawing) {
  // The outermost scene's interfaces carry its own name; an embedded
  // scene's sit under the path of the object that holds it.
  InsertInterfaces(drawing, GetDrawingStack().GetCount() == 1 ? CString() : CurrentPath());
  return true;
}

bool KcSceneXML::VisitLevel(KcDrawingLevel* level) {
  CString zoom = "0.0";
  KcDrawing* drawing = GetCurrentDrawing();
  const KcNftn* transition = drawing != nullptr ? drawing->GetTransitionOfLevel(level) : nullptr;
  CString text;
  if (transition != nullptr && transition->Write(text) && !text.IsEmpty()) {
    // The zoom is 100 divided by the whole number that the text starts with: "400" gives "0.25"
    // and "50" gives "2". Text that parses to 0 gives DBL_MAX instead of a division by zero.
    const int bound = atoi(text);
    zoom.Format("%g", bound != 0 ? 100.0 / bound : DBL_MAX);
  }
  const CString path = CurrentPath();
  // The level goes in before its children; otherwise the first child would take the level's place
  // in the tree.
  m_root.Insert(std::make_unique<KcSceneLevelFacade>(path, zoom));
  level->SetChildAxisNames();
  for (POSITION position = level->GetChildren().GetHeadPosition(); position != nullptr;)
    InsertInterfaces(level->GetChildren().GetNext(position), path);
  return true;
}

// --------------------------------------------------------------- head

void KcProjectDoc::StoreSceneXML(KcDrawing* drawing, KcXMLArchive& archive) {
  archive.Store("name", drawing->GetName());
  archive.startTag("parameters");
  KcVariableDLP* parameters = drawing->GetParameters();
  {
    // The lock covers the pass over the parameter list and is released at the end of this block,
    // before the viewpoints and the tree are written.
    CSingleLock lock(&parameters->GetCriticalSection(), TRUE);
    for (POSITION position = parameters->GetHeadPosition(); position != nullptr;) {
      const KcVariable* parameter = parameters->GetNext(position);
      archive.startTag("parameter");
      archive.Store("name", parameter->GetName());
      archive.Store("dataType", szGetKeFieldTypeName(parameter->GetDataType()));
      archive.Store("description", parameter->GetDescription());
      if (const KcField* value = parameter->GetDefaultValue()) archive.Store("defaultValue", *value);
      archive.endTag();
    }
  }
  archive.endTag();
  archive.startTag("viewpoints");
  drawing->GetViewpoints()->StoreXML(archive);
  archive.endTag();
  // The walk owns the tree and its facades, so it has to live until StoreXML returns.
  KcSceneXML walk;
  drawing->Accept(&walk);
  walk.GetRoot().StoreXML(archive);
}
