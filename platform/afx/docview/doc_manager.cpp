#include "platform/afx/docview/doc_manager.h"

#include <unistd.h>

#include <string>

#include "platform/afx/dialogs/file_dialog.h"
#include "platform/afx/docview/doc_template.h"
#include "platform/afx/docview/document.h"
#include "platform/afx/docview/library_strings.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/win_app.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/registry.h"

IMPLEMENT_DYNAMIC(CDocManager, CObject)

namespace {

// Writes a default value (null name) or a named string value under
// HKEY_CLASSES_ROOT\lpszKey.
bool SetClassesValue(const CString& key, LPCTSTR lpszName, const CString& value) {
  HKEY hKey = nullptr;
  if (::RegCreateKeyExA(HKEY_CLASSES_ROOT, key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                        nullptr, &hKey, nullptr) != ERROR_SUCCESS)
    return false;
  const bool ok = ::RegSetValueExA(hKey, lpszName, 0, REG_SZ,
                                   reinterpret_cast<const BYTE*>(value.GetString()),
                                   static_cast<DWORD>(value.GetLength() + 1)) == ERROR_SUCCESS;
  ::RegCloseKey(hKey);
  return ok;
}

// Deletes HKEY_CLASSES_ROOT\key with everything below it.
bool DeleteClassesTree(const CString& key) {
  HKEY hKey = nullptr;
  if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, key, 0, KEY_READ | KEY_WRITE, &hKey) != ERROR_SUCCESS) return false;
  for (;;) {
    char name[256] = {};
    DWORD length = sizeof name;
    if (::RegEnumKeyExA(hKey, 0, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    const CString child = key + "\\" + name;
    if (!DeleteClassesTree(child)) break;
  }
  ::RegCloseKey(hKey);
  return ::RegDeleteKeyA(HKEY_CLASSES_ROOT, key) == ERROR_SUCCESS;
}

// The running program's full path.
CString ProgramPath() {
  char path[4096] = {};
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? CString(path, static_cast<int>(length)) : CString();
}

// The extensions of a template's filter field: ".kpx;.kpy" gives both.
std::vector<CString> Extensions(const CString& field) {
  std::vector<CString> extensions;
  CString rest = field;
  while (!rest.IsEmpty()) {
    const int semicolon = rest.Find(';');
    CString ext = semicolon >= 0 ? rest.Left(semicolon) : rest;
    rest = semicolon >= 0 ? rest.Mid(semicolon + 1) : CString();
    ext.Trim();
    if (ext.Left(1) == "*") ext = ext.Mid(1);
    if (ext.GetLength() > 1 && ext[0] == '.') extensions.push_back(ext);
  }
  return extensions;
}

}  // namespace

CDocManager::~CDocManager() {
  while (!m_templateList.IsEmpty()) {
    auto* pTemplate = static_cast<CDocTemplate*>(m_templateList.RemoveHead());
    if (pTemplate->m_bAutoDelete) delete pTemplate;
  }
}

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate) {
  if (pTemplate == nullptr) return;
  pTemplate->LoadTemplate();
  m_templateList.AddTail(pTemplate);
}

CDocTemplate* CDocManager::GetNextDocTemplate(POSITION& pos) const {
  return static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
}

int CDocManager::GetDocumentCount() const {
  int nCount = 0;
  for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;) {
    CDocTemplate* pTemplate = GetNextDocTemplate(pos);
    for (POSITION docPos = pTemplate->GetFirstDocPosition(); docPos != nullptr;) {
      pTemplate->GetNextDoc(docPos);
      ++nCount;
    }
  }
  return nCount;
}

void CDocManager::OnFileNew() {
  if (m_templateList.IsEmpty()) {
    korvane::afx::LibraryPrompt(AFX_IDP_FAILED_TO_CREATE_DOC, nullptr, MB_OK);
    return;
  }
  static_cast<CDocTemplate*>(m_templateList.GetHead())->OpenDocumentFile(nullptr);
}

void CDocManager::OnFileOpen() {
  CString newName;
  if (!DoPromptFileName(newName, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE,
                        nullptr))
    return;
  if (CWinApp* pApp = AfxGetApp()) pApp->OpenDocumentFile(newName);
}

CDocument* CDocManager::OpenDocumentFile(LPCTSTR lpszFileName) {
  if (lpszFileName == nullptr || *lpszFileName == '\0') return nullptr;
  CDocTemplate* pBestTemplate = nullptr;
  CDocument* pOpenDocument = nullptr;
  CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
  for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;) {
    CDocTemplate* pTemplate = GetNextDocTemplate(pos);
    CDocument* pMatch = nullptr;
    const CDocTemplate::Confidence match = pTemplate->MatchDocType(lpszFileName, pMatch);
    if (match > bestMatch) {
      bestMatch = match;
      pBestTemplate = pTemplate;
      if (match == CDocTemplate::yesAlreadyOpen) pOpenDocument = pMatch;
    }
    if (match == CDocTemplate::yesAlreadyOpen) break;
  }
  if (pOpenDocument != nullptr) {
    // The open document's frame comes to the front.
    POSITION pos = pOpenDocument->GetFirstViewPosition();
    if (pos != nullptr) {
      CFrameWnd* pFrame = pOpenDocument->GetNextView(pos)->GetParentFrame();
      if (pFrame != nullptr) pFrame->ActivateFrame();
    }
    return pOpenDocument;
  }
  if (pBestTemplate == nullptr) {
    korvane::afx::LibraryPrompt(AFX_IDP_FAILED_TO_OPEN_DOC, nullptr, MB_OK);
    return nullptr;
  }
  return pBestTemplate->OpenDocumentFile(lpszFileName);
}

BOOL CDocManager::SaveAllModified() {
  for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;) {
    if (!GetNextDocTemplate(pos)->SaveAllModified()) return FALSE;
  }
  return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL bEndSession) {
  for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;)
    GetNextDocTemplate(pos)->CloseAllDocuments(bEndSession);
}

CString CDocManager::BuildFilter(CDocTemplate* pTemplate, CString* pDefaultExt) const {
  CString filter;
  const auto addTemplate = [&](CDocTemplate* pEach) {
    CString name;
    CString extField;
    if (!pEach->GetDocString(name, CDocTemplate::filterName) ||
        !pEach->GetDocString(extField, CDocTemplate::filterExt))
      return;
    CString patterns;
    for (const CString& ext : Extensions(extField)) {
      if (!patterns.IsEmpty()) patterns += ";";
      patterns += CString("*") + ext;
      if (pDefaultExt != nullptr && pDefaultExt->IsEmpty()) *pDefaultExt = ext.Mid(1);
    }
    if (!patterns.IsEmpty()) filter += name + "|" + patterns + "|";
  };
  if (pTemplate != nullptr) {
    addTemplate(pTemplate);
  } else {
    for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;)
      addTemplate(GetNextDocTemplate(pos));
  }
  filter += korvane::afx::LibraryString(AFX_IDS_ALLFILTER) + "|*.*||";
  return filter;
}

BOOL CDocManager::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags,
                                   BOOL bOpenFileDialog, CDocTemplate* pTemplate) {
  CString defaultExt;
  const CString filter = BuildFilter(pTemplate, &defaultExt);
  CFileDialog dialog(bOpenFileDialog, defaultExt.IsEmpty() ? nullptr : defaultExt.GetString(),
                     fileName.IsEmpty() ? nullptr : fileName.GetString(),
                     lFlags | (bOpenFileDialog ? 0 : OFN_OVERWRITEPROMPT), filter);
  const CString title = korvane::afx::LibraryString(nIDSTitle);
  dialog.m_ofn.lpstrTitle = title;
  if (dialog.DoModal() != IDOK) return FALSE;
  fileName = dialog.GetPathName();
  return TRUE;
}

void CDocManager::RegisterShellFileTypes(BOOL bCompat) {
  const CString program = ProgramPath();
  const CString quoted = CString("\"") + program + "\"";
  int nIcon = 0;
  for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr; ++nIcon) {
    CDocTemplate* pTemplate = GetNextDocTemplate(pos);
    CString typeId;
    CString typeName;
    if (!pTemplate->GetDocString(typeId, CDocTemplate::regFileTypeId) || typeId.IsEmpty()) continue;
    if (!pTemplate->GetDocString(typeName, CDocTemplate::regFileTypeName)) typeName = typeId;
    SetClassesValue(typeId, nullptr, typeName);
    SetClassesValue(typeId + "\\DefaultIcon", nullptr,
                    program + CString(std::string("," + std::to_string(nIcon)).c_str()));
    SetClassesValue(typeId + "\\shell\\open\\command", nullptr, quoted + " \"%1\"");
    if (bCompat) {
      SetClassesValue(typeId + "\\shell\\print\\command", nullptr, quoted + " /p \"%1\"");
      SetClassesValue(typeId + "\\shell\\printto\\command", nullptr,
                      quoted + " /pt \"%1\" \"%2\" \"%3\" \"%4\"");
    }
    CString extField;
    if (pTemplate->GetDocString(extField, CDocTemplate::filterExt)) {
      for (const CString& ext : Extensions(extField)) {
        // An extension that another program owns stays with it.
        char owner[256] = {};
        LONG size = sizeof owner;
        const bool owned = ::RegQueryValueA(HKEY_CLASSES_ROOT, ext, owner, &size) == ERROR_SUCCESS &&
                           owner[0] != '\0' && typeId != owner;
        if (!owned) SetClassesValue(ext, nullptr, typeId);
      }
    }
  }
}

void CDocManager::UnregisterShellFileTypes() {
  for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;) {
    CDocTemplate* pTemplate = GetNextDocTemplate(pos);
    CString typeId;
    if (!pTemplate->GetDocString(typeId, CDocTemplate::regFileTypeId) || typeId.IsEmpty()) continue;
    DeleteClassesTree(typeId);
    CString extField;
    if (!pTemplate->GetDocString(extField, CDocTemplate::filterExt)) continue;
    for (const CString& ext : Extensions(extField)) {
      char owner[256] = {};
      LONG size = sizeof owner;
      if (::RegQueryValueA(HKEY_CLASSES_ROOT, ext, owner, &size) == ERROR_SUCCESS && typeId == owner)
        DeleteClassesTree(ext);
    }
  }
}

void CDocManager::OnIdle() {}
