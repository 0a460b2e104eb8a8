/*
 * Turns a dotted formula name into the object it denotes by trying the sources in a fixed order:
 * project parameters and scene variables, query columns, design objects, then the context's
 * columns and variables, then world resources. The first source that matches decides the kind, so
 * the order of the blocks in Resolve is the precedence between equal names. A source that doesn't
 * know the name passes it on, but a known variable or design object with an unknown member ends
 * the search as invalid. Results leave with a reference for the caller, either added to an
 * existing object or held by a newly created description.
 */
#include "client/korbench/formula/formula_name_resolver.h"

#include "axl/functions/exec_res.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/property_interface.h"
#include "client/korbench/query/column.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "gpk/props/field.h"
#include "gpk/props/property_info.h"
#include "gpk/props/variable.h"
#include "platform/afx/sync_objects.h"
#include "resources/korbenchres/resource.h"

namespace formula_resolver_rules {

// The parts of a dotted name; false when a part is empty ("a..b", "a.").
bool SplitName(const CString& name, CStringArray& parts) {
  if (name.IsEmpty()) return false;
  int at = 0;
  for (;;) {
    const int dot = name.Find('.', at);
    const CString part = dot < 0 ? name.Mid(at) : name.Mid(at, dot - at);
    if (part.IsEmpty()) return false;
    parts.Add(part);
    if (dot < 0) return true;
    // A trailing dot is caught on the next pass: for "a." the search restarts at 2, Mid(2) is
    // empty and the name is refused.
    at = dot + 1;
  }
}

// Joins the half-open range from..to: with the parts Rect1, Position, x, the range 1 to 3 gives
// "Position.x".
CString JoinParts(const CStringArray& parts, int from, int to) {
  CString joined;
  for (int i = from; i < to; ++i) {
    if (i > from) joined += ".";
    joined += parts[i];
  }
  return joined;
}

// Takes a null list, so the children of a property can be passed unchecked. The result carries no
// added reference.
KcPropertyInfo* FindInfoNoCase(const KcPropertyInfoDLP* infos, const CString& name) {
  if (infos == nullptr) return nullptr;
  for (POSITION position = infos->GetHeadPosition(); position != nullptr;) {
    KcPropertyInfo* info = infos->GetNext(position);
    if (info != nullptr && info->GetName().CompareNoCase(name) == 0) return info;
  }
  return nullptr;
}

}  // namespace formula_resolver_rules

using namespace formula_resolver_rules;

// The pointers are kept without a reference, so what they point to must outlive the resolver.
KcFormulaNameResolver::KcFormulaNameResolver(KcFunctionParserSite* site, KcProjectDoc* project,
                                             const KcPropertyInterfaceDLP* items, const KcColumnDLP* columns,
                                             const KcVariableDLP* variables)
    : m_site(site), m_project(project), m_items(items), m_columns(columns), m_variables(variables) {}

void KcFormulaNameResolver::ReportPlain(UINT id, const CString& first, const CString& second) {
  if (m_site == nullptr) return;
  CString message;
  AfxFormatString2(message, id, first, second);
  m_site->ReportError(message);
}

bool KcFormulaNameResolver::Resolve(const CString& name, KcResolvedObject& object, KeNameKind& kind) {
  object = KcResolvedObject();
  kind = NameUnresolved;
  CStringArray parts;
  if (!SplitName(name, parts)) return false;
  const int count = static_cast<int>(parts.GetSize());

  // A name of one part skips this block. For longer names a scene or query is tried before a
  // design object of the same name.
  if (count >= 2 && m_project != nullptr) {
    KcVariable* parameter = nullptr;
    if (parts[0].CompareNoCase("global") == 0) {
      KcVariableDLP* globals = m_project->GetGlobalParameters();
      CSingleLock lock(&globals->GetCriticalSection(), TRUE);
      parameter = globals->GetVariable(parts[1]);
      // The reference must be taken while the lock is held: the lock ends with this block, and the
      // variable is still used below.
      if (parameter != nullptr) parameter->AddRef();
    } else if (KcDrawing* scene = m_project->FindDrawing(parts[0], true)) {
      KcVariableDLP* variables = scene->GetParameters();
      CSingleLock lock(&variables->GetCriticalSection(), TRUE);
      parameter = variables->GetVariable(parts[1]);
      if (parameter != nullptr) parameter->AddRef();
    }
    if (parameter != nullptr) {
      // Parts 0 and 1 are used up, so "Scene2.Speed" gives the variable itself and a third part
      // selects a sub-field. The result has its own reference, so the one taken under the lock is
      // dropped either way.
      const bool resolved = ResolveVariablePart(parameter, parts, 2, object.variable);
      parameter->Release();
      if (!resolved) return false;
      kind = NameVariable;
      return true;
    }
    // An output column of a query; further parts are ignored.
    if (KcQuery* query = m_project->FindQuery(parts[0])) {
      KcColumnDLP queryColumns;
      if (query->GetColumnNames(&queryColumns, false)) {
        queryColumns.RemoveUnnamed();
        if (KcColumn* column = queryColumns.Find(parts[1])) {
          // The column was reached through a list local to this block, so it needs its own
          // reference to outlast it.
          column->AddRef();
          object.column = column;
          kind = NameColumn;
          return true;
        }
      }
    }
  }

  if (m_items != nullptr) {
    int matched = 0;
    KcPropertyInterface* item = m_items->FindBestMatch(parts, matched);
    if (item != nullptr) {
      if (matched == count) {
        // GetObject may give null; the kind is then still NameItem, with no object set.
        object.item = item->GetObject();
        if (object.item != nullptr) object.item->AddRef();
        kind = NameItem;
        return true;
      }
      // matched counts the leading parts the item used up, so it is also the index of the property
      // name. If Rect1 matches in "Rect1.Position.x", matched is 1, Position is looked up here and
      // resolving goes on at part 2.
      KcPropertyInfo* info = FindInfoNoCase(&item->GetPropertyInfos(), parts[matched]);
      KcPropertyInfo* answer = nullptr;
      if (info != nullptr && info->IsPublic() && ResolvePropertyPart(parts, matched + 1, info, answer)) {
        object.property = answer;
        kind = NameProperty;
        return true;
      }
      ReportPlain(IDS_FORMULA_UNKNOWN_PROPERTY, JoinParts(parts, matched, count), item->GetName());
      return false;
    }
  }

  if (m_columns != nullptr) {
    if (KcColumn* column = m_columns->Find(parts[0])) {
      column->AddRef();
      object.column = column;
      kind = NameColumn;
      return true;
    }
  }

  if (m_variables != nullptr) {
    if (KcVariable* variable = m_variables->GetVariable(parts[0])) {
      if (!ResolveVariablePart(variable, parts, 1, object.variable)) return false;
      kind = NameVariable;
      return true;
    }
  }

  if (m_project != nullptr) {
    // Looked up by the whole name, dots included, not by its first part.
    if (KcExecRes* resource = m_project->FindExecRes(name)) {
      resource->AddRef();
      object.resource = resource;
      kind = NameUserFunction;
      return true;
    }
  }
  return true;
}

bool KcFormulaNameResolver::ResolveVariablePart(KcVariable* variable, const CStringArray& parts, int first,
                                                KcVariable*& result) {
  result = nullptr;
  const int count = static_cast<int>(parts.GetSize());
  if (first >= count) {
    variable->AddRef();
    result = variable;
    return true;
  }
  KeFieldType type = variable->GetDataType();
  for (int i = first; i < count; ++i) {
    KeFieldType subType = type;
    if (!KcField::GetSubFieldType(type, parts[i], subType)) {
      // Reports the bad part and the path before it: if q is unknown in "Scene2.Pos.q", the two
      // texts are "q" and "Scene2.Pos".
      ReportPlain(IDS_FORMULA_UNKNOWN_MEMBER, parts[i], JoinParts(parts, 0, i));
      return false;
    }
    type = subType;
  }
  // The new variable gets only the last part's name and the type reached; it does not refer back
  // to the original variable.
  result = new KcVariable(parts[count - 1], false, type);
  return true;
}

// Reports nothing itself; Resolve turns a false into its unknown property message.
bool KcFormulaNameResolver::ResolvePropertyPart(const CStringArray& parts, int first, KcPropertyInfo* info,
                                                KcPropertyInfo*& result) {
  result = nullptr;
  const int count = static_cast<int>(parts.GetSize());
  KcPropertyInfo* current = info;
  for (int i = first; i < count; ++i) {
    if (!current->IsPublic()) return false;
    if (current->GetFieldType() == CFInterface) {
      // Interface properties are descended one part per pass, and the public test at the top of
      // the loop is repeated for each level.
      current = FindInfoNoCase(current->GetChildren(), parts[i]);
      if (current == nullptr) return false;
      continue;
    }
    // The rest are sub-fields of the field reached.
    KeFieldType type = current->GetFieldType();
    for (int k = i; k < count; ++k) {
      KeFieldType subType = type;
      if (!KcField::GetSubFieldType(type, parts[k], subType)) return false;
      type = subType;
    }
    result = new KcPropertyInfo(parts[count - 1], current->GetDispId(), type, VT_EMPTY);
    return true;
  }
  // The loop tests a property only before going below it, so the last one reached is tested here.
  if (!current->IsPublic()) return false;
  current->AddRef();
  result = current;
  return true;
}
