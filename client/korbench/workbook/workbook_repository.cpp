// Workbooks kept in the repository of a database: the bytes of the
// workbook record in the repository's workbook table, one row per name.
#include <memory>

#include "client/korbench/query/dbms.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/studio_recent_files.h"
#include "client/korbench/workbook/workbook_document.h"
#include "client/korbench/workbook/workbook_tree.h"
#include "common/dblink/conn_info.h"
#include "common/dblink/dbms_type.h"
#include "common/dblink/schema_mgr.h"
#include "datapak/blob.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/mem_file.h"
#include "winext/app/wait_cursor.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook.h"

namespace {
namespace workbook_repository {

void ShowExclamation(const CString& strText) {
  KcUtils::KorMessageBox(strText, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
}

// The studio string with the name for its placeholder.
CString NamedText(UINT nId, const CString& strName) {
  CString strText;
  strText.FormatMessage(LoadStudioString(nId), LPCTSTR(strName));
  return strText;
}

// The repository's DBMS keeps workbooks (Calvera, SQLite, PostgreSQL).
bool KeepsWorkbooks(KcSchemaMgr& schema) {
  KeDBMSType eType = GENERIC;
  return schema.GetDbmsType(eType) && SupportsComponentStorage(eType);
}

}  // namespace workbook_repository
}  // namespace

using namespace workbook_repository;

// Writes the workbook record into a growing memory file and hands the bytes back in a string. An
// exception while writing is swallowed and answered with false, with strBytes untouched.
bool KcWorkbookDocument::SerializeToBytes(CString& strBytes) {
  if (m_workbook == nullptr) return false;
  CMemFile file(1024);
  try {
    KcWorkbookTree::WriteWorkbookRecord(m_workbook, file);
  } catch (CException* e) {
    e->Delete();
    return false;
  }
  const UINT nLength = static_cast<UINT>(file.GetLength());
  // Detach passes the buffer to this function, which must free it. The length is taken before,
  // since the file holds nothing afterwards.
  BYTE* pBytes = file.Detach();
  // Built with an explicit length: the record is binary, and a zero byte in it would otherwise end
  // the string.
  strBytes = CString(reinterpret_cast<const char*>(pBytes), static_cast<int>(nLength));
  free(pBytes);
  return true;
}

bool KcWorkbookDocument::SaveWorkbookToDatabase(const CString& strName, KcDbms* pDatabase) {
  KcKorbenchApp* app = GetStudioApp();
  if (m_workbook == nullptr || app == nullptr || app->GetWorkbookTree() == nullptr) return false;
  // A name that could never be read back is refused before anything is
  // written.
  if (!IsValidWorkbookName(strName)) {
    ShowExclamation(NamedText(IDS_WB_INVALID_NAME, strName));
    return false;
  }
  if (pDatabase == nullptr || pDatabase->GetDbMgr() == nullptr || !pDatabase->IsOpen()) {
    ShowExclamation(LoadStudioString(IDS_WB_SAVE_FAILED));
    return false;
  }
  if (!pDatabase->EnsureWorkbookTable()) return false;
  const CString previousName = m_workbook->GetDisplayName();
  // The new name is set before the bytes are made, so the serializer works on the workbook as it
  // will be stored. Each failure from here on has to put previousName back.
  m_workbook->SetDisplayName(strName);
  KcWaitCursor wait;
  SetStatusTextF(IDS_WB_SAVING_WORKBOOK, strName);
  CString strBytes;
  if (!SerializeToBytes(strBytes)) {
    m_workbook->SetDisplayName(previousName);
    SetStudioStatusText(CString());
    return false;
  }
  KcSchemaMgr schema(pDatabase->GetDbMgr());
  CString strError;
  bool bSaved = false;
  // A DBMS that keeps no workbooks leaves bSaved false and strError empty, which ends in the
  // general failure message below.
  if (KeepsWorkbooks(schema)) {
    KcBlob* pBlob = KcBlob::CreateTempBlob(strBytes, false);
    if (pBlob == nullptr) {
      m_workbook->SetDisplayName(previousName);
      SetStudioStatusText(CString());
      return false;
    }
    // An existing name is overwritten in its row, a new one gets a row, so a repeated save does
    // not add a second.
    bSaved = schema.WorkbookExists(strName) ? schema.UpdateWorkbook(strName, nullptr, pBlob, &strError)
                                            : schema.InsertWorkbook(strName, nullptr, pBlob, &strError);
    pBlob->Release();
  }
  if (!bSaved) {
    m_workbook->SetDisplayName(previousName);
    SetStudioStatusText(CString());
    ShowExclamation(strError.IsEmpty() ? LoadStudioString(IDS_WB_SAVE_FAILED) : strError);
    return false;
  }
  // The document takes on its new storage after the row is written; a failure before this leaves
  // its earlier database, name and flags in force.
  m_pStorageDatabase = pDatabase;
  m_strWorkbookName = strName;
  m_bStoredInDatabase = true;
  m_workbook->SetSavedInDatabase(true);
  m_workbook->SetFileName(strName);
  m_workbook->SetStorageDataSource(pDatabase->GetDataSourceName());
  // FALSE keeps the bare name out of the ordinary recent file list. It is added below together
  // with its connection, without which the name could not be opened again.
  SetPathName(strName, FALSE);
  UpdateTitle();
  if (KcRecentFileList* recent = app->GetWorkbookRecentFileList()) recent->AddWithConnection(strName, pDatabase);
  app->WriteProfileString("Settings", "PathToStorage", "Database");
  AfterSave();
  SetStatusTextF(IDS_PROJECT_SAVED_AS, strName);
  return true;
}

// Reads from the database already set on the document, so SetStorageDatabase has to come first, as
// in OpenWorkbookFromDatabase. Without an open database it returns false with no message.
bool KcWorkbookDocument::LoadWorkbookFromDatabase(const CString& strName) {
  if (!IsValidWorkbookName(strName)) {
    ShowExclamation(NamedText(IDS_WB_INVALID_NAME, strName));
    return false;
  }
  if (m_pStorageDatabase == nullptr || !m_pStorageDatabase->IsOpen() || m_pStorageDatabase->GetDbMgr() == nullptr)
    return false;
  SetStatusTextF(IDS_WB_OPENING_WORKBOOK, strName);
  KcSchemaMgr schema(m_pStorageDatabase->GetDbMgr());
  CString strError;
  CString strBytes;
  bool bRead = false;
  if (KeepsWorkbooks(schema)) {
    KcBlob* pBlob = nullptr;
    bRead = schema.GetWorkbook(strName, &pBlob, &strError);
    if (bRead) {
      // The answer goes back into bRead, so a row that was found but whose contents cannot be read
      // takes the same failure path. The blob is released either way.
      bRead = pBlob->GetFileContents(strBytes, &strError);
      pBlob->Release();
    }
  }
  if (!bRead) {
    SetStudioStatusText(CString());
    ShowExclamation(strError.IsEmpty() ? NamedText(IDS_WB_LOAD_FAILED, strName) : strError);
    return false;
  }
  // A damaged record is reported inside this call, so a second message here would be one too many;
  // the status text is all that is left to clear.
  if (!LoadWorkbookFromBytes(strName, strBytes)) {
    SetStudioStatusText(CString());
    return false;
  }
  m_bStoredInDatabase = true;
  m_workbook->SetSavedInDatabase(true);
  m_workbook->SetFileName(strName);
  m_workbook->SetStorageDataSource(m_pStorageDatabase->GetDataSourceName());
  UpdateTitle();
  SetModifiedFlag(FALSE);
  SetStatusTextF(IDS_WB_WORKBOOK_LOADED, strName);
  UpdateAllViewsAndTree(nullptr, kHintNewOrLoaded, this);
  return true;
}

// Reads the whole record before it touches the document, so a damaged record leaves the earlier
// workbook open and in place.
bool KcWorkbookDocument::LoadWorkbookFromBytes(const CString& strName, const CString& strBytes) {
  KcKorbenchApp* app = GetStudioApp();
  if (app == nullptr || app->GetWorkbookTree() == nullptr) return false;
  if (!IsValidWorkbookName(strName)) {
    ShowExclamation(NamedText(IDS_WB_INVALID_NAME, strName));
    return false;
  }
  KcWorkbookBase* pWorkbook = nullptr;
  try {
    // The file works straight on the string's buffer without a copy, so strBytes must stay alive
    // and unchanged until the record is read.
    CMemFile file(reinterpret_cast<BYTE*>(const_cast<char*>(LPCTSTR(strBytes))),
                  static_cast<UINT>(strBytes.GetLength()));
    pWorkbook = KcWorkbookTree::ReadWorkbookRecord(file);
  } catch (CException* e) {
    e->Delete();
    KcWorkbookTree::ReportDamagedWorkbook(strName);
    return false;
  }
  // The document's earlier workbook leaves the studio first.
  if (m_workbook != nullptr) {
    app->CloseWorkbook(m_workbook);
    m_workbook = nullptr;
  }
  pWorkbook->SetDisplayName(strName);
  m_workbook = pWorkbook;
  app->GetWorkbookTree()->AddWorkbook(pWorkbook, true, true);
  m_strWorkbookName = strName;
  UpdateTitle();
  return true;
}

KcWorkbookDocument* KcWorkbookDocTemplate::OpenWorkbookFromDatabase(const CString& strName, KcDbms* pDatabase) {
  // A workbook already open from this database is handed back as it is, with its unsaved changes,
  // and is not read again.
  if (KcWorkbookDocument* open = FindOpenDocument(strName, pDatabase)) return open;
  auto* document = dynamic_cast<KcWorkbookDocument*>(CreateNewDocument());
  if (document == nullptr) {
    AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
    return nullptr;
  }
  document->SetStorageDatabase(pDatabase);
  KcWaitCursor wait;
  SetStudioStatusText(LoadStudioString(IDS_WB_BUSY));
  if (!document->LoadWorkbookFromDatabase(strName)) {
    // A document that holds nothing is not kept.
    document->OnCloseDocument();
    return nullptr;
  }
  document->SetPathName(strName, FALSE);
  InitialUpdateFrame(nullptr, document, TRUE);
  return document;
}

// With a database, strNameOrPath is a workbook name and must match both the name and the same
// KcDbms object. Without one it is a path, compared with documents that are not stored in a
// database. Both comparisons are case sensitive.
KcWorkbookDocument* KcWorkbookDocTemplate::FindOpenDocument(const CString& strNameOrPath,
                                                            const KcDbms* pDatabase) const {
  CString strPath = strNameOrPath;
  if (pDatabase == nullptr) {
    // The path without the quotes around it.
    if (strPath.Left(1) == "\"") strPath = strPath.Mid(1);
    // The cut is at the last quote left after the opening one has gone, so "/w/a.wb" in quotes
    // becomes /w/a.wb, and anything behind the closing quote goes too.
    const int nQuote = strPath.ReverseFind('"');
    if (nQuote >= 0) strPath = strPath.Left(nQuote);
    strPath = strPath.Left(260);
  }
  for (POSITION position = GetFirstDocPosition(); position != nullptr;) {
    auto* document = dynamic_cast<KcWorkbookDocument*>(GetNextDoc(position));
    if (document == nullptr || document->GetWorkbook() == nullptr) continue;
    if (pDatabase != nullptr) {
      if (document->IsStoredInDatabase() && document->GetStorageDatabase() == pDatabase &&
          document->GetWorkbook()->GetDisplayName() == strNameOrPath)
        return document;
    } else if (!document->IsStoredInDatabase() && document->GetWorkbookFileName() == strPath) {
      return document;
    }
  }
  return nullptr;
}
