#include "client/korbench/project/project_doc_template.h"

#include <filesystem>
#include <system_error>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/dbms.h"
#include "common/dblink/conn_info.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/docview/library_strings.h"
#include "resources/korbenchres/resource.h"
#include "winext/app/wait_cursor.h"

IMPLEMENT_DYNAMIC(KcProjectDocTemplate, CMultiDocTemplate)

namespace {

// The path made absolute, with its links resolved as far as they exist.
CString ResolvedPath(const CString& path) {
  std::error_code error;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(std::string(LPCTSTR(path)), error);
  return error ? path : CString(resolved.string().c_str());
}

// The same ODBC descriptor: same kind and the same settings.
bool SameRepository(const KcDbms* first, const KcDbms* second) {
  if (first == second) return true;
  const KcDbConnInfo* a = first != nullptr ? first->GetConnInfo() : nullptr;
  const KcDbConnInfo* b = second != nullptr ? second->GetConnInfo() : nullptr;
  if (a == nullptr || b == nullptr || a->GetType() != DBCONNINFO_ODBC || b->GetType() != DBCONNINFO_ODBC) return false;
  return *static_cast<const KcDbConnInfoODBC*>(a) == *static_cast<const KcDbConnInfoODBC*>(b);
}

}  // namespace

KcProjectDocTemplate::KcProjectDocTemplate()
    : CMultiDocTemplate(IDR_PROJECT_DOC_TEMPLATE, RUNTIME_CLASS(KcProjectDoc), nullptr, nullptr) {}

KcProjectDoc* KcProjectDocTemplate::NewDocument() {
  auto* document = static_cast<KcProjectDoc*>(CreateNewDocument());
  if (document == nullptr) korvane::afx::LibraryPrompt(AFX_IDP_FAILED_TO_CREATE_DOC, nullptr, MB_OK);
  return document;
}

KcProjectDoc* KcProjectDocTemplate::NewUntitledDocument(BOOL bMakeVisible) {
  KcProjectDoc* document = NewDocument();
  if (document == nullptr) return nullptr;
  SetDefaultTitle(document);
  if (!bMakeVisible) document->m_bEmbedded = TRUE;
  if (!document->OnNewDocument()) {
    document->OnCloseDocument();
    return nullptr;
  }
  ++m_nUntitledCount;
  return document;
}

CDocument* KcProjectDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
  if (lpszPathName == nullptr) return NewUntitledDocument(bMakeVisible);
  const CString path = lpszPathName;
  const int dot = path.ReverseFind('.');
  const CString extension = dot >= 0 ? path.Mid(dot + 1) : CString();
  if (extension.CompareNoCase("jkx") == 0) return NewUntitledDocument(bMakeVisible);
  if (extension.CompareNoCase("kpx") != 0 && extension.CompareNoCase("kwp") != 0) return nullptr;
  KcWaitCursor wait;
  KcProjectDoc* document = NewDocument();
  if (document == nullptr) return nullptr;
  if (!document->OnOpenDocument(path)) {
    document->OnCloseDocument();
    return nullptr;
  }
  return document;
}

KcProjectDoc* KcProjectDocTemplate::OpenRepositoryDocument(const CString& name, KcDbms* repository,
                                                           BOOL bMakeVisible) {
  if (name.IsEmpty()) {
    KcProjectDoc* document = NewUntitledDocument(bMakeVisible);
    if (document != nullptr) document->SetRepositoryDatabase(repository);
    return document;
  }
  KcWaitCursor wait;
  KcProjectDoc* document = NewDocument();
  if (document == nullptr) return nullptr;
  document->SetRepositoryDatabase(repository);
  if (!document->OpenFromRepository(name)) {
    document->OnCloseDocument();
    return nullptr;
  }
  return document;
}

void KcProjectDocTemplate::SetDefaultTitle(CDocument* pDoc) {
  CString name;
  if (!GetDocString(name, docName) || name.IsEmpty()) {
    pDoc->SetTitle(korvane::afx::LibraryString(AFX_IDS_UNTITLED));
    return;
  }
  for (int number = 1;; ++number) {
    CString candidate;
    candidate.Format("%s%d", LPCTSTR(name), number);
    bool taken = false;
    for (POSITION position = GetFirstDocPosition(); position != nullptr && !taken;) {
      CDocument* other = GetNextDoc(position);
      if (other == pDoc) continue;
      const CString title = other->GetTitle();
      const int dot = title.ReverseFind('.');
      taken = title.CompareNoCase(candidate) == 0 || (dot >= 0 && title.Left(dot).CompareNoCase(candidate) == 0);
    }
    if (!taken) {
      pDoc->SetTitle(candidate);
      return;
    }
  }
}

void KcProjectDocTemplate::AddDocument(CDocument* pDoc) {
  CMultiDocTemplate::AddDocument(pDoc);
  m_lastDocument = static_cast<KcProjectDoc*>(pDoc);
}

void KcProjectDocTemplate::RemoveDocument(CDocument* pDoc) {
  CMultiDocTemplate::RemoveDocument(pDoc);
  if (pDoc == m_lastDocument) m_lastDocument = nullptr;
}

KcProjectDoc* KcProjectDocTemplate::FindOpenDocument(const CString& pathOrName, KcDbms* repository) const {
  CString wanted = pathOrName;
  wanted.Trim();
  if (repository == nullptr) {
    wanted.Trim('"');
    wanted = ResolvedPath(wanted);
  }
  for (POSITION position = GetFirstDocPosition(); position != nullptr;) {
    auto* document = static_cast<KcProjectDoc*>(GetNextDoc(position));
    if (repository != nullptr) {
      if (document->IsFromRepository() && SameRepository(document->GetRepositoryDatabase(), repository) &&
          document->GetProjectName() == wanted)
        return document;
    } else if (!document->GetPathName().IsEmpty() && ResolvedPath(document->GetPathName()) == wanted) {
      return document;
    }
  }
  return nullptr;
}
