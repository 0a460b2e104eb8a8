/*
 * Turns one scene into report text: the base class supplies the walk, and the overrides here pass
 * pieces of text to m_writer. The push and pop overrides keep m_names as a path of names, which
 * VisitLevel uses both as its heading and as the prefix for the entries of its children. Both
 * visit methods collect property interfaces, write each through WriteObject and then delete them.
 * WriteObject lists properties first, through the recursive WritePropertyGroup, and then the event
 * handlers. The visitor only points at the writer, so the writer must outlive it.
 */
#include "client/korbench/worldtree/pseudocode_visitor.h"

#include <cstdlib>
#include <memory>

#include "axl/functions/function.h"
#include "axl/stmts/axl_stmt.h"
#include "client/korbench/actions/action.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/groups/wormhole_node.h"
#include "client/korbench/nodes/shape_node.h"
#include "client/korbench/props/method_source.h"
#include "client/korbench/props/param_setting.h"
#include "client/korbench/props/property.h"
#include "client/korbench/props/property_bag.h"
#include "client/korbench/props/property_interface.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/worldtree/pseudocode_writer.h"
#include "gpk/props/event.h"
#include "gpk/props/field.h"
#include "gpk/props/property_info.h"
#include "resources/korbenchres/resource.h"

namespace {

CString CodeText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// The value of the property (whose dotted path name is given) as text: the
// object's own, else the object the description resolves to, else the
// description's default expression.
CString ValueText(KcPropertyBag* object, KcPropertyInfo* info, const CString& path) {
  const KcProperty* own = object->FindProperty(path);
  // A property that exists but has no value object falls through to the resolved object, just as a
  // missing property does.
  if (const KcPropertyValue* value = own != nullptr ? own->GetValue() : nullptr) return value->GetText();
  // The resolved description comes with a reference of its own.
  KcPropertyInfo* resolvedInfo = nullptr;
  KcPropertyBag* resolved = object->ResolvePath(info, &resolvedInfo);
  const KcPropertyValue* value =
      resolved != nullptr && resolvedInfo != nullptr ? resolved->GetPropertyValue(resolvedInfo) : nullptr;
  // The text is copied while the description is still held; after the release, value is only
  // compared with null.
  const CString resolvedText = value != nullptr ? value->GetText() : CString();
  if (resolvedInfo != nullptr) resolvedInfo->Release();
  // The test is on the value and not on its text, so a resolved value with empty text is kept and
  // the default is not consulted.
  if (value != nullptr) return resolvedText;
  CString text;
  if (const KcField* defaultValue = info->GetDefaultValue())
    if (!defaultValue->GetExpression(text)) text.Empty();
  return text;
}

}  // namespace

KcPseudocodeVisitor::KcPseudocodeVisitor(KcPseudocodeWriter* writer)
    : KcDrawingVisitor(0),
      m_writer(writer),
      m_propertiesLabel(CodeText(IDS_CODE_PROPERTIES)),
      m_eventsLabel(CodeText(IDS_CODE_EVENTS)),
      m_transitionLabel(CodeText(IDS_CODE_TRANSITION)),
      m_none(CodeText(IDS_CODE_NONE)) {}

CString KcPseudocodeVisitor::GetQualifiedName() const {
  CString name;
  // Names "A", "B" and "C" give "A.B.C"; an empty stack gives an empty name.
  for (size_t index = 0; index < m_names.size(); ++index) name += (index == 0 ? "" : ".") + m_names[index];
  return name;
}

CString KcPseudocodeVisitor::TransitionZoomText(const CString& formulaText, const CString& maxZoom) {
  const char* text = formulaText.GetString();
  while (*text == ' ' || *text == '=') ++text;
  // Only the leading number counts: "=20" gives 10000 / 20, so "500%", and "= 3" gives "3333.33%"
  // because %lg keeps six significant digits. Text without a leading number reads as 0 and yields
  // maxZoom, which also avoids the division by zero.
  const double divisor = std::strtod(text, nullptr);
  if (divisor == 0) return maxZoom;
  CString zoom;
  zoom.Format("%lg%%", 10000.0 / divisor);
  return zoom;
}

void KcPseudocodeVisitor::PushDrawing(KcDrawing* drawing) {
  // Only the outermost drawing adds a name. The test must come before the base call, which puts
  // this drawing on the stack; PopDrawing tests after its base call, so both see the same depth
  // and the names stay paired.
  if (GetDrawingStack().IsEmpty()) m_names.push_back(drawing->GetName());
  KcDrawingVisitor::PushDrawing(drawing);
}

void KcPseudocodeVisitor::PushLevel(KcDrawingLevel* level) {
  // Levels are numbered from 1 in the label: the level at index 0 gets position 1. Position 0
  // remains when there is no current drawing or the level is not found in it.
  int position = 0;
  if (const KcDrawing* scene = GetCurrentDrawing())
    for (int index = 0; index < scene->GetLevelCount(); ++index)
      if (scene->GetLevelAt(index) == level) position = index + 1;
  CString label;
  label.Format(CodeText(IDS_LEVEL_NAME_FORMAT), position);
  m_names.push_back(label);
  KcDrawingVisitor::PushLevel(level);
}

void KcPseudocodeVisitor::PushNode(KcShapeNode* node) {
  m_names.push_back(node->GetName());
  KcDrawingVisitor::PushNode(node);
}

void KcPseudocodeVisitor::PopDrawing() {
  KcDrawingVisitor::PopDrawing();
  if (GetDrawingStack().IsEmpty() && !m_names.empty()) m_names.pop_back();
}

void KcPseudocodeVisitor::PopLevel() {
  if (!m_names.empty()) m_names.pop_back();
  KcDrawingVisitor::PopLevel();
}

void KcPseudocodeVisitor::PopNode() {
  if (!m_names.empty()) m_names.pop_back();
  KcDrawingVisitor::PopNode();
}

// The scene's own entries get an empty name prefix and are written before the walk goes on. It
// continues through the base's VisitPropertyBag, not the base's VisitDrawing.
bool KcPseudocodeVisitor::VisitDrawing(KcDrawing* drawing) {
  KcPropertyInterfaceDLP interfaces;
  drawing->GetPropertyInterfaces(CString(), &interfaces);
  for (POSITION position = interfaces.GetHeadPosition(); position != nullptr;)
    WriteObject(*interfaces.GetNext(position));
  interfaces.DeleteAll();
  return KcDrawingVisitor::VisitPropertyBag(drawing);
}

bool KcPseudocodeVisitor::VisitLevel(KcDrawingLevel* level) {
  KcPseudocodeWriter& w = *m_writer;
  // The name ends with this level's label only while PushLevel's entry is on top of m_names, so
  // the level must be pushed before it is visited.
  const CString name = GetQualifiedName();
  w.WritePlain({w.GetIndent(2), name, w.GetNewline()});
  if (KcDrawing* scene = level->GetDrawing()) {
    w.WritePlain({w.GetIndent(3), m_transitionLabel, " "});
    // "0%" stays when the level has no transition or when its formula cannot be written as text.
    CString zoom = "0%";
    CString formula;
    if (const KcNftn* transition = scene->GetTransitionOfLevel(level); transition != nullptr && transition->Write(formula))
      zoom = TransitionZoomText(formula, CodeText(IDS_CODE_MAX_ZOOM));
    w.WritePlain({zoom});
    w.Write({w.GetNewline()});
  }
  w.Write({w.GetNewline()});
  KcPropertyInterfaceDLP interfaces;
  // The entries of all direct children go into one list first and are then written in that order,
  // each prefixed with the level's qualified name.
  for (POSITION position = level->GetChildren().GetHeadPosition(); position != nullptr;)
    level->GetChildren().GetNext(position)->GetPropertyInterfaces(name, &interfaces);
  for (POSITION position = interfaces.GetHeadPosition(); position != nullptr;)
    WriteObject(*interfaces.GetNext(position));
  interfaces.DeleteAll();
  return true;
}

void KcPseudocodeVisitor::WriteProperty(KcPropertyBag* object, KcPropertyInfo* info, const CString& path) {
  KcPseudocodeWriter& w = *m_writer;
  w.WritePlain({w.GetIndent(3)});
  // The type name comes first as a keyword, then the assignment: path "A.B" with value text "5"
  // gives the type name followed by "A.B = 5".
  w.WriteTyped(info->GetFieldType(), {path, " = ", ValueText(object, info, path), w.GetNewline()});
}

int KcPseudocodeVisitor::WritePropertyGroup(KcPropertyBag* object, const KcPropertyInfoDLP* infos) {
  if (infos == nullptr || infos->IsEmpty()) return 0;
  // The group's path is made once; each description's path is the group's,
  // a dot and its name (what GetPathName makes, walking the parents anew).
  const KcPropertyInfo* group = infos->GetHead()->GetParent();
  return WritePropertyGroup(object, infos, group != nullptr ? group->GetPathName() : CString());
}

int KcPseudocodeVisitor::WritePropertyGroup(KcPropertyBag* object, const KcPropertyInfoDLP* infos,
                                            const CString& groupPath) {
  int written = 0;
  if (infos == nullptr) return written;
  CString path;
  for (POSITION position = infos->GetHeadPosition(); position != nullptr;) {
    KcPropertyInfo* info = infos->GetNext(position);
    // Skipping a description that is not public also skips everything below it, since the
    // recursion starts further down.
    if (!info->IsPublic()) continue;
    // The path is rebuilt from groupPath on each pass; otherwise names of earlier siblings would
    // pile up. Group "A" with members "B" and "C" gives "A.B" and "A.C".
    path = groupPath;
    if (!path.IsEmpty()) path += '.';
    path += info->GetName();
    // A nested group has no line of its own: only its members are written and counted, so a group
    // without public members adds 0.
    if (info->GetFieldType() == CFInterface) {
      written += WritePropertyGroup(object, info->GetChildren(), path);
    } else {
      WriteProperty(object, info, path);
      ++written;
    }
  }
  return written;
}

void KcPseudocodeVisitor::WriteEvents(KcPropertyBag* object) {
  KcPseudocodeWriter& w = *m_writer;
  // Counts built-in methods only, so an object whose sources are all of another kind still gets
  // the "none" line at the end.
  int methods = 0;
  const KcMethodSourceDLP& sources = object->GetMethodSources();
  KcEventDLP events;
  // The events serve only to look up argument lists, so they are fetched only when there are
  // sources. This method owns them, and event below borrows from the list until the loop at the
  // end deletes them.
  if (!sources.IsEmpty()) object->GetEvents(&events);
  for (POSITION position = sources.GetHeadPosition(); position != nullptr;) {
    const auto* method = dynamic_cast<const KcBuiltInMethod*>(sources.GetNext(position));
    if (method == nullptr) continue;
    const CString name = method->GetName();
    KcEvent* event = nullptr;
    for (POSITION at = events.GetHeadPosition(); at != nullptr && event == nullptr;) {
      KcEvent* candidate = events.GetNext(at);
      if (candidate->GetName() == name) event = candidate;
    }
    w.WritePlain({w.GetIndent(3), name, "("});
    KcVariableDLP arguments;
    // Without a matching event, or when its arguments cannot be had, the handler is written with
    // empty parentheses.
    if (event != nullptr && event->GetArgumentVars(&arguments, nullptr)) {
      for (POSITION at = arguments.GetHeadPosition(); at != nullptr;) {
        const KcVariable* argument = arguments.GetNext(at);
        w.WriteTyped(argument->GetDataType(), {argument->GetName()});
        // GetNext has already moved the position on, so non-null means another argument follows:
        // two arguments get one comma, a single one gets none.
        if (at != nullptr) w.WritePlain({","});
      }
    }
    w.WritePlain({")", w.GetNewline()});
    const CString indent = w.GetIndent(4).text;
    const KcParamSettingDLP& settings = method->GetSettings();
    for (POSITION at = settings.GetHeadPosition(); at != nullptr;) {
      // The created statement is owned here and freed after each pass; a setting that yields no
      // statement, or one that cannot be written, leaves no line.
      std::unique_ptr<KcAxlStmt> statement(settings.GetNext(at)->CreateSetVariableStmt());
      CString text;
      if (statement != nullptr && statement->Write(indent, text)) w.WritePlain({text, w.GetNewline()});
    }
    if (const KcAction* action = method->GetAction()) {
      std::unique_ptr<KcAxlStmt> statement(action->Compile());
      CString text;
      if (statement != nullptr && statement->Write(indent, text)) w.WritePlain({text, w.GetNewline()});
    }
    ++methods;
  }
  for (POSITION position = events.GetHeadPosition(); position != nullptr;) delete events.GetNext(position);
  if (methods == 0) w.WritePlain({w.GetIndent(3), m_none, w.GetNewline()});
}

bool KcPseudocodeVisitor::WriteObject(const KcPropertyInterface& entry) {
  KcPseudocodeWriter& w = *m_writer;
  KcPropertyBag* object = entry.GetObject();
  w.WritePlain({w.GetIndent(2), entry.GetName(), w.GetNewline(), w.GetIndent(3)});
  w.WriteComment({m_propertiesLabel, w.GetNewline()});
  // The data source or destination line is not part of the count below, so an object that has one
  // but no public properties still shows the "none" line.
  if (const auto* data = dynamic_cast<const KcDataNode*>(object)) {
    w.WritePlain({w.GetIndent(3)});
    w.WriteTyped(SFString, {CodeText(IDS_CODE_DATA_SOURCE), " = \"", data->GetQueryName(), "\"", w.GetNewline()});
  } else if (const auto* wormhole = dynamic_cast<const KcWormholeNode*>(object)) {
    w.WritePlain({w.GetIndent(3)});
    w.WriteTyped(SFString,
                 {CodeText(IDS_CODE_DESTINATION), " = \"", wormhole->GetTargetName(), "\"", w.GetNewline()});
  }
  const int written = WritePropertyGroup(object, &entry.GetPropertyInfos());
  // Both branches leave one blank line and then the indent for the events label, which is written
  // in the comment run directly behind it.
  if (written == 0)
    w.WritePlain({w.GetIndent(3), m_none, w.GetNewline(), w.GetNewline(), w.GetIndent(3)});
  else
    w.WritePlain({w.GetNewline(), w.GetIndent(3)});
  w.WriteComment({m_eventsLabel, w.GetNewline()});
  WriteEvents(object);
  w.Write({w.GetNewline()});
  return true;
}
