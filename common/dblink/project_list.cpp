/*
 * Answers calls by name against a repository database and keeps a cached list in step with the
 * inserts and deletes made here. The field m_nForWorkbooks picks, call by call, the workbook or
 * the project method of a schema manager. That manager is built anew for each call, while the list
 * lives from the first load until destruction.
 */
#include "common/dblink/project_list.h"

#include "common/dblink/db_mgr.h"
#include "common/dblink/dblink.h"
#include "datapak/blob.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/win_app.h"
#include "resources/sharedres/connections.h"

namespace {

// Validity is tested only here, when the manager is taken; later null tests of m_pDatabase do not
// look at the connection again.
KcDbMgr* ValidOrNone(KcDbMgr* pDatabase) {
  return pDatabase != nullptr && pDatabase->ValidConnection() ? pDatabase : nullptr;
}

}  // namespace

KcProjectList::KcProjectList(KcDbMgr* pDatabase, int nForWorkbooks)
    : m_pDatabase(ValidOrNone(pDatabase)), m_nForWorkbooks(nForWorkbooks) {}

KcProjectList::~KcProjectList() {
  DeleteEntries();
  delete m_pList;
}

// Empties the list but keeps the list object, so m_pList stays non-null and can be filled again.
void KcProjectList::DeleteEntries() {
  if (m_pList == nullptr) return;
  while (!m_pList->IsEmpty()) delete m_pList->RemoveHead();
}

int KcProjectList::SetDatabase(KcDbMgr* pDatabase, int nReload) {
  m_pDatabase = ValidOrNone(pDatabase);
  DeleteEntries();
  return nReload != 0 ? LoadProjectList() : 1;
}

int KcProjectList::LoadProjectList() {
  if (m_pDatabase == nullptr) return 0;
  if (m_pList == nullptr)
    m_pList = new KcDBProjectDLP;
  else
    DeleteEntries();
  KcSchemaMgr schema(m_pDatabase);
  const bool bLoaded =
      m_nForWorkbooks != 0 ? schema.GetWorkbookList(m_pList, nullptr) : schema.GetProjectList(m_pList, nullptr);
  return bLoaded ? 1 : 0;
}

int KcProjectList::GetProjectCount() const { return m_pList != nullptr ? static_cast<int>(m_pList->GetCount()) : 0; }

void KcProjectList::GetItemAt(int nIndex, CString& strName, CString& strOwner, CString& strDate) const {
  strName.Empty();
  strOwner.Empty();
  strDate.Empty();
  // The texts are already empty here, so a bad index leaves no old values behind; with three
  // entries, index 3 returns here.
  if (m_pList == nullptr || nIndex < 0 || nIndex >= GetProjectCount()) return;
  const KcDBProject* pEntry = m_pList->GetAt(m_pList->FindIndex(nIndex));
  strName = pEntry->GetName();
  strOwner = pEntry->GetOwner();
  strDate = pEntry->GetDate();
}

// The entry still belongs to the list: a reload, a change of database or DeleteProject frees it,
// so callers must not keep it.
KcDBProject* KcProjectList::FindProject(const CString& strName) const {
  return m_pList != nullptr ? m_pList->GetProject(strName) : nullptr;
}

int KcProjectList::IsExistingProject(const CString& strName) {
  if (m_pDatabase == nullptr) return 0;
  // Only a missing list is loaded on demand; one that exists, even empty, is searched as it
  // stands.
  if (m_pList == nullptr && !LoadProjectList()) return 0;
  return FindProject(strName) != nullptr ? 1 : 0;
}

int KcProjectList::InsertProject(const CString& strName, const CString& strFileName) {
  // Without a loaded list FindProject gives null, and then the repository alone decides about a
  // duplicate name.
  if (m_pDatabase == nullptr || FindProject(strName) != nullptr) return 0;
  KcSchemaMgr schema(m_pDatabase);
  auto* pBlob = new KcBlob(strFileName, false);
  const bool bStored = m_nForWorkbooks != 0 ? schema.InsertWorkbook(strName, nullptr, pBlob, nullptr)
                                            : schema.InsertProject(strName, nullptr, pBlob, nullptr);
  pBlob->Release();
  if (!bStored) return 0;
  CString strDescription, strOwner, strCreated;
  // Reads the stored entry back, because its owner and creation date come from the repository and
  // not from the caller.
  const bool bRead =
      m_nForWorkbooks != 0
          ? schema.GetWorkbookInfo(strName, nullptr, &strDescription, &strOwner, nullptr, nullptr, &strCreated, nullptr,
                                   nullptr)
          : schema.GetProjectInfo(strName, nullptr, &strDescription, &strOwner, nullptr, nullptr, &strCreated, nullptr,
                                  nullptr);
  if (!bRead) return 0;
  if (m_pList == nullptr) return 1;
  try {
    m_pList->AddTail(new KcDBProject(strName, strDescription, strOwner, strCreated, strOwner, strCreated));
  } catch (CMemoryException* pException) {
    pException->Delete();
    ReportOutOfMemory();
    return 0;
  }
  return 1;
}

int KcProjectList::UpdateProject(const CString& strName, const CString& strFileName) {
  if (m_pDatabase == nullptr) return 0;
  KcSchemaMgr schema(m_pDatabase);
  auto* pBlob = new KcBlob(strFileName, false);
  const bool bStored = m_nForWorkbooks != 0 ? schema.UpdateWorkbook(strName, nullptr, pBlob, nullptr)
                                            : schema.UpdateProject(strName, nullptr, pBlob, nullptr);
  pBlob->Release();
  return bStored ? 1 : 0;
}

int KcProjectList::RenameProject(const CString& strOldName, const CString& strNewName, CString* pError) {
  KcSchemaMgr schema(m_pDatabase);
  const bool bRenamed = m_nForWorkbooks != 0 ? schema.RenameWorkbook(strOldName, strNewName, pError)
                                             : schema.RenameProject(strOldName, strNewName, pError);
  return bRenamed ? 1 : 0;
}

int KcProjectList::DeleteProject(const CString& strName) {
  if (m_pDatabase == nullptr || !IsExistingProject(strName)) return 0;
  KcSchemaMgr schema(m_pDatabase);
  if (m_nForWorkbooks != 0) {
    if (!schema.DeleteWorkbook(strName, nullptr)) return 0;
  } else {
    bool bDeleted = false;
    if (schema.IsTableInstalled(KORPROJECTS2)) bDeleted = schema.DeleteProject(strName, nullptr);
    // Both tables are tried when installed. The call stands left of the || so that an earlier
    // success cannot short-circuit it: true from the first table and false from this one still
    // give true.
    if (schema.IsTableInstalled(RIRIRAVIS)) bDeleted = schema.DeleteProjectFromRirIravis(strName, nullptr) || bDeleted;
    if (!bDeleted) return 0;
  }
  if (KcDBProject* pEntry = FindProject(strName); pEntry != nullptr) {
    // The cast picks the search by pointer. The entry leaves the list before it is freed, so the
    // list keeps no dangling pointer.
    m_pList->RemoveAt(static_cast<CPtrList*>(m_pList)->Find(pEntry));
    delete pEntry;
  }
  return 1;
}

int KcProjectList::GetProjectCode(const CString& strName, CString& strText) {
  if (m_pDatabase == nullptr || strName.IsEmpty()) return 0;
  KcSchemaMgr schema(m_pDatabase);
  KeDBMSType eType = GENERIC;
  // The repository lives in the databases that can store components.
  if (!schema.GetDbmsType(eType) || !SupportsComponentStorage(eType)) return 0;
  KcBlob* pBlob = nullptr;
  // In project mode the second source is asked only when the first one fails.
  const bool bRead = m_nForWorkbooks != 0
                         ? schema.GetWorkbook(strName, &pBlob, nullptr)
                         : schema.GetProject(strName, &pBlob, nullptr) ||
                               schema.GetProjectFromRirIravis(strName, &pBlob, nullptr);
  if (!bRead || pBlob == nullptr) return 0;
  const bool bCopied = pBlob->GetFileContents(strText, nullptr);
  pBlob->Release();
  return bCopied ? 1 : 0;
}

// Shows the message only on the application object's own thread; on another thread, or without an
// application object, it returns silently.
void KcProjectList::ReportOutOfMemory() {
  const CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr || pApp->m_nThreadID != ::GetCurrentThreadId()) return;
  CString strText;
  KcDblink::LoadStringW(IDS_OUT_OF_MEMORY, strText);
  KcUtils::KorMessageBox(strText, pApp->m_pszAppName != nullptr ? pApp->m_pszAppName : "Korvane", 0x30);
}
