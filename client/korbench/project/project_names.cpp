// The rules for the names of a project's elements: the checks every name
// typed for an element passes, and the unique names of new scenes and queries.
#include "axl/world/viewer_class.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/unique_name.h"
#include "datapak/ui_utilities.h"
#include "gpk/canvas/platform_utils.h"
#include "platform/afx/module_state.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"

namespace {

// A studio text with its %1, %2 ... inserts filled.
CString FormatInserts(UINT formatId, const CString& first, const CString& second, const CString& third = CString()) {
  CString format;
  format.LoadString(formatId);
  CString text;
  text.FormatMessage(format, LPCTSTR(first), LPCTSTR(second), LPCTSTR(third));
  return text;
}

bool Refuse(const CString& message, bool show) {
  if (show) KcUtils::KorMessageBox(message, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
  return false;
}

// The owner name of a check: the element's current name when an element of
// that name is in the list, else empty.
CString OwnerName(const CString& currentName, bool currentNameListed) {
  return currentNameListed ? currentName : CString();
}

// The base, then the base followed by 2, 3 ... (every attempt counts);
// without a base the pattern of the string with 1, 2, 3 ...; the first
// name not taken.
template <class Taken>
CString MakeCountedUniqueName(const CString& base, UINT patternId, const Taken& taken) {
  CString pattern = base;
  if (pattern.IsEmpty()) pattern.LoadString(patternId);
  const bool numbered = pattern.Find("%d") >= 0;
  const CString stripped = KcPropertyBag::StripTrailingDigits(pattern);
  for (int attempt = 1;; ++attempt) {
    CString candidate;
    if (numbered)
      candidate = FormatNumberedName(pattern, attempt);
    else
      candidate = attempt == 1 ? pattern : FormatNumberedName(stripped, attempt);
    if (!taken(candidate)) return candidate;
  }
}

}  // namespace

bool KcProjectDoc::ValidateName(const CString& ownerName, const CString& name, UINT kindId, bool exists, bool show) {
  if (name.IsEmpty()) {
    MessageBeep(0xFFFFFFFFu);
    return false;
  }
  if ((kindId == IDS_SCENE_KIND || kindId == IDS_OBJECT_KIND) && RemoveWhiteSpace(name).IsEmpty()) {
    CString format;
    format.LoadString(IDS_NAME_NOT_IDENTIFIER);
    CString text;
    text.Format(format, LPCTSTR(name));
    return Refuse(text, show);
  }
  if (!exists) return true;
  CString kind;
  kind.LoadString(kindId);
  if (!ownerName.IsEmpty()) return Refuse(FormatInserts(IDS_ELEMENT_CANNOT_TAKE_NAME, kind, ownerName, name), show);
  return Refuse(FormatInserts(IDS_ELEMENT_NAME_EXISTS, kind, name), show);
}

bool KcProjectDoc::CheckDrawingName(KcDrawing* drawing, const CString& name, bool show) {
  KcDrawing* other = FindDrawing(name, true);
  const bool exists = other != nullptr && other != drawing;
  const CString owner = OwnerName(drawing->GetName(), FindDrawing(drawing->GetName(), true) != nullptr);
  return ValidateName(owner, name, IDS_SCENE_KIND, exists, show);
}

bool KcProjectDoc::CheckParameterName(KcDrawing* drawing, KcVariable* parameter, const CString& name, bool show) {
  KcVariableDLP* parameters = drawing != nullptr ? drawing->GetParameters() : &m_globalParameters;
  bool exists = false;
  bool listed = false;
  {
    CSingleLock lock(&parameters->GetCriticalSection(), TRUE);
    const KcVariable* other = parameters->GetVariable(name);
    exists = other != nullptr && other != parameter;
    listed = parameters->GetVariable(parameter->GetName()) != nullptr;
  }
  return ValidateName(OwnerName(parameter->GetName(), listed), name, IDS_PARAMETER_KIND, exists, show);
}

bool KcProjectDoc::CheckViewerClassName(KcViewerClass* viewerClass, const CString& name, KcViewerClass* parent,
                                        bool show) {
  KcViewerClass* other = m_viewerClasses->GetClass(name);
  const bool listed = m_viewerClasses->GetClass(viewerClass->GetName()) != nullptr;
  const CString owner = OwnerName(viewerClass->GetName(), listed);
  if (parent == nullptr)
    return ValidateName(owner, name, IDS_VIEWER_CLASS_KIND, other != nullptr && other != viewerClass, show);
  if (!ValidateName(owner, name, IDS_VIEWER_CLASS_KIND, false, show)) return false;
  if (parent->IsOfType(name, true)) {
    CString text;
    text.LoadString(IDS_VIEWER_CLASS_OWN_SUBCLASS);
    return Refuse(text, show);
  }
  if (other != nullptr && other != viewerClass && other->IsOfType(parent->GetName(), false))
    return Refuse(FormatInserts(IDS_VIEWER_CLASS_ALREADY_SUBCLASS, name, parent->GetName()), show);
  return true;
}

CString KcProjectDoc::MakeUniqueDrawingName(const CString& base) {
  return MakeCountedUniqueName(base, IDS_SCENE_NAME_BASE,
                               [this](const CString& name) { return FindDrawing(name, true) != nullptr; });
}

CString KcProjectDoc::MakeUniqueQueryName(const CString& base) const {
  return MakeCountedUniqueName(base, IDS_QUERY_NAME_BASE,
                               [this](const CString& name) { return FindQuery(name) != nullptr; });
}
