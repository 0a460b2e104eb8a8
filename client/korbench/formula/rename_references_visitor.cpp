/*
 * Keeps the value reported last and edits the lookup identifiers of the tree under it, so a value
 * must be visited before its nodes. Names are compared by whole parts, so old name "Box" matches
 * "Box.Width" but not "Box2.Width".
 */
#include "client/korbench/formula/rename_references_visitor.h"

#include "axl/functions/function.h"
#include "client/korbench/props/property_value.h"

namespace {

// Text without a dot gives one part, and empty text gives one empty part.
void SplitAtDots(const CString& text, CStringArray& parts) {
  parts.RemoveAll();
  int start = 0;
  for (int dot = text.Find('.'); dot >= 0; dot = text.Find('.', start)) {
    parts.Add(text.Mid(start, dot - start));
    start = dot + 1;
  }
  parts.Add(text.Mid(start));
}

}  // namespace

KcRenameObjectReferencesVisitor::KcRenameObjectReferencesVisitor(const CStringArray& oldNames,
                                                                 const CStringArray& newNames) {
  m_oldNames.Copy(oldNames);
  m_newNames.Copy(newNames);
}

bool KcRenameObjectReferencesVisitor::VisitPropertyValue(KcPropertyValue* value) {
  m_currentValue = value;
  return true;
}

bool KcRenameObjectReferencesVisitor::VisitFunction(const KcFunction* node) {
  CString identifier;
  if (m_currentValue == nullptr || !node->GetLookupIdentifier(&identifier) || identifier.Find('.') < 0)
    return true;
  CStringArray parts;
  SplitAtDots(identifier, parts);
  CStringArray oldParts;
  // The parts stay those of the identifier as first read, so a swap of A and B turns "A.x" into
  // "B.x" and not back again. If several pairs match, the last one decides.
  for (INT_PTR pair = 0; pair < m_oldNames.GetSize() && pair < m_newNames.GetSize(); ++pair) {
    SplitAtDots(m_oldNames[pair], oldParts);
    if (oldParts.GetSize() >= parts.GetSize()) continue;
    bool matches = true;
    for (INT_PTR index = 0; matches && index < oldParts.GetSize(); ++index)
      matches = oldParts[index].CompareNoCase(parts[index]) == 0;
    if (!matches) continue;
    CString renamed = m_newNames[pair];
    // With "S.Box" renamed to "S.Lid", "S.Box.Width" keeps its third part and becomes
    // "S.Lid.Width".
    for (INT_PTR index = oldParts.GetSize(); index < parts.GetSize(); ++index) renamed += "." + parts[index];
    // The tree belongs to the value being visited, which the walk reached
    // through its owner; only the identifier changes.
    if (const_cast<KcFunction*>(node)->SetLookupIdentifier(renamed)) m_currentValue->RefreshText();
  }
  return true;
}
