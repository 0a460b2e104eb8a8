#include "client/korbench/shell/component_doc.h"

#include <iterator>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing.h"
#include "gpk/props/multi_string.h"
#include "resources/korbenchres/resource.h"

IMPLEMENT_DYNCREATE(KcComponentDoc, CDocument)
IMPLEMENT_DYNAMIC(KcComponentDocTemplate, CMultiDocTemplate)

KcComponentDoc::KcComponentDoc() { m_bAutoDelete = FALSE; }

KcComponentDoc::~KcComponentDoc() { DeleteContents(); }

ULONG KcComponentDoc::Release() {
  const ULONG count = --m_refCount;
  if (count == 0) {
    DeleteContents();
    delete this;
  }
  return count;
}

void KcComponentDoc::SetModifiedFlag(BOOL modified) {
  m_bModified = modified;
  if (m_project != nullptr) m_project->OnComponentModified(this);
}

void KcComponentDoc::DeleteContents() {
  CDocument::DeleteContents();
  if (m_drawing != nullptr) {
    m_drawing->SetComponentDoc(nullptr);
    m_drawing->Release();
    m_drawing = nullptr;
  }
  m_componentKind = KindNone;
}

void KcComponentDoc::SetProject(KcProjectDoc* project) {
  m_project = project;
  if (m_drawing != nullptr) m_drawing->SetDocument(project);
}

void KcComponentDoc::SetDrawing(KcDrawing* drawing) {
  DeleteContents();
  if (drawing != nullptr) {
    drawing->AddRef();
    m_drawing = drawing;
    m_componentKind = KindScene;
    drawing->SetComponentDoc(this);
  }
  SetModifiedFlag(TRUE);
}

bool KcComponentDoc::GetDrawing(KcDrawing** drawing) const {
  if (m_drawing == nullptr) return false;
  if (drawing != nullptr) {
    m_drawing->AddRef();
    *drawing = m_drawing;
  }
  return true;
}

CString KcComponentDoc::GetComponentName() const {
  return m_componentKind == KindScene && m_drawing != nullptr ? m_drawing->GetName() : CString();
}

CString KcComponentDoc::GetComponentTypeName() const {
  // Items of the multi-string in the order of the kinds' display names.
  static constexpr int kItems[] = {-1, 6, 3, 5, 4, 1, 2, -1, 7};
  if (m_componentKind < 0 || m_componentKind >= static_cast<int>(std::size(kItems)) || kItems[m_componentKind] < 0)
    return CString();
  static const KcMultiString names(IDS_COMPONENT_KIND_NAMES);
  const int item = kItems[m_componentKind];
  return item < names.GetSize() ? names.GetAt(item) : CString();
}

bool KcComponentDoc::IsInProject() const {
  if (m_project == nullptr || m_componentKind != KindScene || m_drawing == nullptr) return false;
  return m_project->GetDrawings().Find(m_drawing) != nullptr;
}

KcComponentDocTemplate::KcComponentDocTemplate()
    : CMultiDocTemplate(IDR_COMPONENT_DOC_TEMPLATE, RUNTIME_CLASS(KcComponentDoc), nullptr, nullptr) {}

void KcComponentDocTemplate::AddDocument(CDocument* document) {
  CMultiDocTemplate::AddDocument(document);
  m_lastDocument = static_cast<KcComponentDoc*>(document);
}

void KcComponentDocTemplate::RemoveDocument(CDocument* document) {
  CMultiDocTemplate::RemoveDocument(document);
  if (document == m_lastDocument) m_lastDocument = nullptr;
}

KcComponentDocTemplate* GetComponentDocTemplate() {
  // Lives as long as the process: documents still open at its end are not
  // closed behind their projects' backs.
  static auto* const processTemplate = new KcComponentDocTemplate;
  return processTemplate;
}
