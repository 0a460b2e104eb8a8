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
  const bool exists = FindDrawing(name, true, drawing) != nullptr;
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

// The scene names: the project's scene index, walked for the numbers in use.
// (and the names chosen, a paste's).
class KcProjectDoc::KcDrawingNames : public KcTakenNames {
 public:
  KcDrawingNames(KcProjectDoc& document, const KcNameSet* chosen) : m_document(document), m_chosen(chosen) {}
  bool IsTaken(const CString& name) const override {
    return (m_chosen != nullptr && m_chosen->Contains(name)) || m_document.FindDrawing(name, true) != nullptr;
  }
  std::string KeyOf(const CString& name) const override { return KcNameSet::Key(MakeObjectName(name)); }
  bool ForEachKey(const std::function<void(const std::string&)>& visit) const override {
    for (const auto& entry : m_document.m_drawingIndex) visit(entry.first);
    if (m_chosen != nullptr) m_chosen->ForEachKey(visit);
    return true;
  }

 private:
  KcProjectDoc& m_document;
  const KcNameSet* m_chosen;
};

CString KcProjectDoc::MakeUniqueDrawingName(const CString& base, const KcNameSet* chosen) {
  return MakeUniqueName(base, IDS_SCENE_NAME_BASE, KeNumbering::Counted, KcDrawingNames(*this, chosen));
}

CString KcProjectDoc::MakeUniqueQueryName(const CString& base, const KcNameSet* chosen) const {
  KcNameSet names;
  if (chosen != nullptr) names.AddAll(*chosen);
  for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;) names.Add(m_queries.GetNext(position)->GetName());
  return MakeUniqueName(base, IDS_QUERY_NAME_BASE, KeNumbering::Counted, names);
}
