// The repository operations on projects and workbooks: each takes the SQL
// of one command kind and table from the schema, binds its values in the
// operation's order, and runs it (or hands it back in SQL-text mode).
#include <cstdlib>

#include "common/dblink/dblink.h"
#include "common/dblink/schema_mgr.h"
#include "datapak/blob.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "resources/sharedres/repository.h"

namespace {

CString Lower(const CString& strText) {
  CString strLower = strText;
  strLower.MakeLower();
  return strLower;
}

// Values in order: n, l(n), q(t) and file(b) are the forms the operations use.
void AddName(KcSqlParams& params, const CString& strName) { params.AddText(strName); }
void AddKey(KcSqlParams& params, const CString& strName) { params.AddText(Lower(strName)); }
void AddOptional(KcSqlParams& params, const CString* pText) {
  if (pText != nullptr)
    params.AddText(*pText);
  else
    params.AddNull();
}
void AddFile(KcSqlParams& params, KcBlob* pFile) { params.AddFile(pFile != nullptr ? pFile->GetFileName() : CString()); }

// The leading decimal digits of a text, 0 when there are none.
long LeadingNumber(const CString& strText) { return std::strtol(strText, nullptr, 10); }

}  // namespace

bool KcSchemaMgr::Exists(Step step) {
  KcRowDLP rows;
  if (!Select(step, rows, 1, nullptr) || m_eMode == CONN_SQLTEXT || rows.IsEmpty()) return false;
  CString strCount;
  return rows.GetHead()->GetColumnValue(0, strCount) && LeadingNumber(strCount) > 0;
}

bool KcSchemaMgr::ReadBlob(Step step, int nColumn, KcBlob** ppOut, const CString& strItem, CString* pError) {
  KcRowDLP rows;
  if (!Select(step, rows, 1, pError)) return false;
  if (m_eMode == CONN_SQLTEXT) return true;
  if (rows.IsEmpty()) return false;
  KcBlob* pBlob = rows.GetHead()->GetBlobValue(nColumn);
  if (pBlob == nullptr) {
    if (pError != nullptr) {
      CString strFormat;
      KcDblink::LoadStringW(IDS_REPOSITORY_ITEM_UNREADABLE, strFormat);
      pError->Format(strFormat, LPCTSTR(strItem));
    }
    return false;
  }
  if (ppOut != nullptr) {
    pBlob->AddRef();
    *ppOut = pBlob;
  }
  return true;
}

bool KcSchemaMgr::ReadInfo(Step step, std::initializer_list<CString*> outputs, CString* pError) {
  KcRowDLP rows;
  if (!Select(step, rows, 1, pError)) return false;
  if (m_eMode == CONN_SQLTEXT) return true;
  if (rows.IsEmpty()) return false;
  const KcRow* pRow = rows.GetHead();
  if (pRow->GetColumnCount() != static_cast<int>(outputs.size())) return false;
  int nColumn = 0;
  for (CString* pOut : outputs) {
    if (pOut != nullptr) pRow->GetColumnValue(nColumn, *pOut);
    ++nColumn;
  }
  return true;
}

bool KcSchemaMgr::ProjectExistsInRirIravis(const CString& strName) {
  if (m_eDBMSType != CALVERA) return false;
  Step step{RIRIRAVIS, EXISTS_IN, {}};
  AddName(step.params, strName);
  return Exists(step);
}

bool KcSchemaMgr::ProjectExistsInKorProjects2(const CString& strName) {
  Step step{KORPROJECTS2, EXISTS_IN, {}};
  AddKey(step.params, strName);
  return Exists(step);
}

bool KcSchemaMgr::ProjectExists(const CString& strName) {
  return ProjectExistsInKorProjects2(strName) || ProjectExistsInRirIravis(strName);
}

bool KcSchemaMgr::GetProjectFromRirIravis(const CString& strName, KcBlob** ppOut, CString* pError) {
  Step step{RIRIRAVIS, GET_FROM, {}};
  AddName(step.params, strName);
  return ReadBlob(step, 0, ppOut, strName, pError);
}

bool KcSchemaMgr::GetProject(const CString& strName, KcBlob** ppOut, CString* pError) {
  Step step{KORPROJECTS2, GET_FROM, {}};
  AddKey(step.params, strName);
  return ReadBlob(step, 0, ppOut, strName, pError);
}

bool KcSchemaMgr::GetProjectInfo(const CString& strName, CString* p1, CString* p2, CString* p3, CString* p4,
                                 CString* p5, CString* p6, CString* p7, CString* pError) {
  Step step{KORPROJECTS2, GET_INFO_FROM, {}};
  AddKey(step.params, strName);
  return ReadInfo(step, {p1, p2, p3, p4, p5, p6, p7}, pError);
}

bool KcSchemaMgr::WorkbookExists(const CString& strName) {
  Step step{KORWORKBOOKS2, EXISTS_IN, {}};
  AddKey(step.params, strName);
  return Exists(step);
}

bool KcSchemaMgr::GetWorkbook(const CString& strName, KcBlob** ppOut, CString* pError) {
  Step step{KORWORKBOOKS2, GET_FROM, {}};
  AddKey(step.params, strName);
  return ReadBlob(step, 0, ppOut, strName, pError);
}

bool KcSchemaMgr::GetWorkbookInfo(const CString& strName, CString* p1, CString* p2, CString* p3, CString* p4,
                                  CString* p5, CString* p6, CString* p7, CString* pError) {
  Step step{KORWORKBOOKS2, GET_INFO_FROM, {}};
  AddKey(step.params, strName);
  return ReadInfo(step, {p1, p2, p3, p4, p5, p6, p7}, pError);
}

namespace {

// The steps of the stored-file operations of projects and workbooks.
void StoreValues(KcSqlParams& params, KeSchemaInfoType eKind, const CString& strName, const CString* pDescription,
                 KcBlob* pFile) {
  if (eKind == INSERT_INTO) {
    AddName(params, strName);
    AddKey(params, strName);
    AddOptional(params, pDescription);
    AddFile(params, pFile);
  } else {
    AddOptional(params, pDescription);
    AddFile(params, pFile);
    AddKey(params, strName);
  }
}

}  // namespace

bool KcSchemaMgr::InsertProject(const CString& strName, const CString* pDescription, KcBlob* pFile,
                                CString* pError) {
  std::vector<Step> steps{Step{KORPROJECTS2, INSERT_INTO, {}}};
  StoreValues(steps[0].params, INSERT_INTO, strName, pDescription, pFile);
  return Change(steps, pError);
}

bool KcSchemaMgr::UpdateProject(const CString& strName, const CString* pDescription, KcBlob* pFile,
                                CString* pError) {
  std::vector<Step> steps{Step{KORPROJECTS2, UPDATE, {}}};
  StoreValues(steps[0].params, UPDATE, strName, pDescription, pFile);
  return Change(steps, pError);
}

bool KcSchemaMgr::RenameProject(const CString& strOldName, const CString& strNewName, CString* pError) {
  std::vector<Step> steps{Step{KORPROJECTS2, RENAME, {}}};
  AddName(steps[0].params, strNewName);
  AddKey(steps[0].params, strNewName);
  AddKey(steps[0].params, strOldName);
  return Change(steps, pError);
}

bool KcSchemaMgr::DeleteProject(const CString& strName, CString* pError) {
  std::vector<Step> steps{Step{KORPROJECTS2, DELETE_FROM, {}}};
  AddKey(steps[0].params, strName);
  return Change(steps, pError);
}

bool KcSchemaMgr::DeleteProjectFromRirIravis(const CString& strName, CString* pError) {
  std::vector<Step> steps{Step{RIRIRAVIS, DELETE_FROM, {}}};
  AddName(steps[0].params, strName);
  return Change(steps, pError);
}

bool KcSchemaMgr::InsertWorkbook(const CString& strName, const CString* pDescription, KcBlob* pFile,
                                 CString* pError) {
  std::vector<Step> steps{Step{KORWORKBOOKS2, INSERT_INTO, {}}};
  StoreValues(steps[0].params, INSERT_INTO, strName, pDescription, pFile);
  return Change(steps, pError);
}

bool KcSchemaMgr::UpdateWorkbook(const CString& strName, const CString* pDescription, KcBlob* pFile,
                                 CString* pError) {
  std::vector<Step> steps{Step{KORWORKBOOKS2, UPDATE, {}}};
  StoreValues(steps[0].params, UPDATE, strName, pDescription, pFile);
  return Change(steps, pError);
}

bool KcSchemaMgr::RenameWorkbook(const CString& strOldName, const CString& strNewName, CString* pError) {
  std::vector<Step> steps{Step{KORWORKBOOKS2, RENAME, {}}};
  AddName(steps[0].params, strNewName);
  AddKey(steps[0].params, strNewName);
  AddKey(steps[0].params, strOldName);
  return Change(steps, pError);
}

bool KcSchemaMgr::DeleteWorkbook(const CString& strName, CString* pError) {
  std::vector<Step> steps{Step{KORWORKBOOKS2, DELETE_FROM, {}}};
  AddKey(steps[0].params, strName);
  return Change(steps, pError);
}

// Lists. The list select of a table gives name, description, owner, date
// created, last modified by and date (the old project table: name, owner,
// date).
bool KcSchemaMgr::ReadList(KeKorTable eTable, KcDBProjectDLP* pList, bool bReadOnly, CString* pError) {
  if (m_eMode == CONN_SQLTEXT) return false;
  Step step{eTable, GETLIST_FROM, {}};
  KcRowDLP rows;
  if (!Select(step, rows, 0, pError)) return false;
  for (POSITION position = rows.GetHeadPosition(); position != nullptr;) {
    const KcRow* pRow = rows.GetNext(position);
    CString strValues[6];
    for (int i = 0; i < pRow->GetColumnCount() && i < 6; ++i) pRow->GetColumnValue(i, strValues[i]);
    if (bReadOnly) {
      pList->AddTail(new KcDBProject(strValues[0], strValues[1], strValues[2]));
      continue;
    }
    // A new project replaces an old one of the same name.
    if (KcDBProject* pOld = pList->GetProject(strValues[0]); pOld != nullptr) {
      pList->RemoveAt(static_cast<CPtrList*>(pList)->Find(pOld));
      delete pOld;
    }
    pList->AddTail(
        new KcDBProject(strValues[0], strValues[1], strValues[2], strValues[3], strValues[4], strValues[5]));
  }
  return true;
}

bool KcSchemaMgr::GetProjectListFromRirIravis(KcDBProjectDLP* pList, CString* pError) {
  return ReadList(RIRIRAVIS, pList, true, pError);
}

bool KcSchemaMgr::GetProjectListFromKorProjects2(KcDBProjectDLP* pList, CString* pError) {
  return ReadList(KORPROJECTS2, pList, false, pError);
}

bool KcSchemaMgr::GetProjectList(KcDBProjectDLP* pList, CString* pError) {
  if (m_eMode == CONN_SQLTEXT || pList == nullptr) return false;
  while (!pList->IsEmpty()) delete pList->RemoveHead();
  if (IsTableInstalled(RIRIRAVIS) && !GetProjectListFromRirIravis(pList, pError)) return false;
  if (IsTableInstalled(KORPROJECTS2) && !GetProjectListFromKorProjects2(pList, pError)) return false;
  return true;
}

bool KcSchemaMgr::GetWorkbookList(KcDBProjectDLP* pList, CString* pError) {
  if (m_eMode == CONN_SQLTEXT || pList == nullptr) return false;
  while (!pList->IsEmpty()) delete pList->RemoveHead();
  if (Statement(KORWORKBOOKS2, GETLIST_FROM) == nullptr) {
    Initialize(nullptr);
    FormatDbmsErrorMsg(IDS_CANNOT_READ_FROM_DBMS, pError);
    return false;
  }
  return ReadList(KORWORKBOOKS2, pList, false, pError);
}
