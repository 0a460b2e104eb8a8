// The repository operations on projects and workbooks: each takes the SQL
// of one command kind and table from the schema, binds its values in the
// operation's order, and runs it (or hands it back in SQL-text mode).
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "common/dblink/dblink.h"
#include "common/dblink/lo_temp_file.h"
#include "common/dblink/schema_mgr.h"
#include "datapak/blob.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "resources/sharedres/repository.h"

namespace {

// MakeLower changes its string in place, so a copy is folded and the caller's text stays as it
// was. Inserts and lookups both build their key here, so "Sales" and "SALES" meet in "sales"; a
// folding used on one side alone would make stored items unfindable.
CString Lower(const CString& strText) {
  CString strLower = strText;
  strLower.MakeLower();
  return strLower;
}

// Values in order: n, l(n), q(t) and file(b) are the forms the operations use.
void AddName(KcSqlParams& params, const CString& strName) { params.AddText(strName); }
void AddKey(KcSqlParams& params, const CString& strName) { params.AddText(Lower(strName)); }
// Absent and empty are different values: a null pointer binds NULL, while an empty string binds an
// empty text. One value is bound in both cases, so the values after it keep their positions.
void AddOptional(KcSqlParams& params, const CString* pText) {
  if (pText != nullptr)
    params.AddText(*pText);
  else
    params.AddNull();
}
// The file's name is bound, not its content. A null blob still takes its place in the order, as an
// empty name.
void AddFile(KcSqlParams& params, KcBlob* pFile) { params.AddFile(pFile != nullptr ? pFile->GetFileName() : CString()); }

// Whether a stored item has a name: blanks alone name nothing.
bool HasName(const CString& strName, CString* pError) {
  // The trimming is for the test alone. Callers go on to store the name as they got it, so " Sales
  // " passes and keeps its blanks.
  CString strTrimmed = strName;
  strTrimmed.Trim();
  if (!strTrimmed.IsEmpty()) return true;
  if (pError != nullptr) KcDblink::LoadStringW(IDS_REPOSITORY_NAME_EMPTY, *pError);
  return false;
}

// The leading decimal digits of a text, 0 when there are none.
long LeadingNumber(const CString& strText) { return std::strtol(strText, nullptr, 10); }

}  // namespace

// True when the first column of the first row starts with a number above zero: "3" gives true, "0"
// or a text without digits gives false. A failed select, an empty result and SQL-text mode also
// answer false and no message is kept, so false does not prove that the item is absent.
bool KcSchemaMgr::Exists(Step step) {
  KcRowDLP rows;
  // Select comes first on purpose: it has to run in SQL-text mode too, and rows means nothing
  // until it has succeeded.
  if (!Select(step, rows, 1, nullptr) || m_eMode == CONN_SQLTEXT || rows.IsEmpty()) return false;
  CString strCount;
  return rows.GetHead()->GetColumnValue(0, strCount) && LeadingNumber(strCount) > 0;
}

// Fetches one large value by whichever of two ways Select reports in eRead: streamed into a
// temporary file, or taken from a row read whole. On success with a non-null ppOut the caller
// receives a reference that it must release. In SQL-text mode the answer is true but *ppOut is not
// set.
bool KcSchemaMgr::ReadBlob(Step step, int nColumn, KcBlob** ppOut, const CString& strItem, CString* pError) {
  KcRowDLP rows;
  KcLOTempFile* pStreamed = nullptr;
  KeLargeValueRead eRead = KeLargeValueRead::Unsupported;
  if (!Select(step, rows, 1, pError, nColumn, &pStreamed, &eRead)) return false;
  if (m_eMode == CONN_SQLTEXT) return true;
  // The value read a piece at a time, else the value of the row read whole.
  KcBlob* pBlob = pStreamed;
  // No matching row is a plain false and puts no text into pError; the message below is kept for a
  // row whose value cannot be had. For a streamed read, rows is not consulted, as eRead alone
  // tells whether there was a row.
  if (eRead == KeLargeValueRead::NoRow || (eRead == KeLargeValueRead::Unsupported && rows.IsEmpty())) return false;
  if (eRead == KeLargeValueRead::Unsupported) {
    pBlob = rows.GetHead()->GetBlobValue(nColumn);
    // The row's blob is borrowed from rows, which ends with this call, so it needs a reference of
    // its own. The streamed blob gets none here, because the reference it came with is the one
    // passed on.
    if (pBlob != nullptr) pBlob->AddRef();
  }
  if (pBlob == nullptr) {
    if (pError != nullptr) {
      CString strFormat;
      KcDblink::LoadStringW(IDS_REPOSITORY_ITEM_UNREADABLE, strFormat);
      pError->Format(strFormat, LPCTSTR(strItem));
    }
    return false;
  }
  // With no ppOut the call serves as a test that the value can be read. The reference is then
  // given back here, since nobody else would release it.
  if (ppOut != nullptr)
    *ppOut = pBlob;
  else
    pBlob->Release();
  return true;
}

// Spreads the first row over the outputs in column order. A null output skips its column but still
// counts, so {p1, nullptr, p3} takes columns 0 and 2 of a three-column row. In SQL-text mode it
// returns true with the outputs untouched.
bool KcSchemaMgr::ReadInfo(Step step, std::initializer_list<CString*> outputs, CString* pError) {
  KcRowDLP rows;
  if (!Select(step, rows, 1, pError)) return false;
  if (m_eMode == CONN_SQLTEXT) return true;
  if (rows.IsEmpty()) return false;
  const KcRow* pRow = rows.GetHead();
  // The select and the caller's list must agree on the number of columns. This is checked before
  // the first output is written, so a mismatch leaves them all as they were.
  if (pRow->GetColumnCount() != static_cast<int>(outputs.size())) return false;
  int nColumn = 0;
  for (CString* pOut : outputs) {
    if (pOut != nullptr) pRow->GetColumnValue(nColumn, *pOut);
    ++nColumn;
  }
  return true;
}

bool KcSchemaMgr::ProjectExistsInRirIravis(const CString& strName) {
  // The old table lives in the databases that keep a repository, and mostly
  // is not there: a select on a missing table is not even tried.
  if (!SupportsComponentStorage(m_eDBMSType) || !IsTableInstalled(RIRIRAVIS)) return false;
  // This table is searched by the name as given, not by the lower-case key that the newer tables
  // use.
  Step step{RIRIRAVIS, EXISTS_IN, {}};
  AddName(step.params, strName);
  return Exists(step);
}

bool KcSchemaMgr::ProjectExistsInKorProjects2(const CString& strName) {
  Step step{KORPROJECTS2, EXISTS_IN, {}};
  AddKey(step.params, strName);
  return Exists(step);
}

// The newer table is asked first; the old one is queried just when the name was not found there.
bool KcSchemaMgr::ProjectExists(const CString& strName) {
  return ProjectExistsInKorProjects2(strName) || ProjectExistsInRirIravis(strName);
}

// Binds the name unfolded, as the existence test on this table does. The project is the select's
// first column, and ReadBlob's rule on releasing the result applies.
bool KcSchemaMgr::GetProjectFromRirIravis(const CString& strName, KcBlob** ppOut, CString* pError) {
  Step step{RIRIRAVIS, GET_FROM, {}};
  AddName(step.params, strName);
  return ReadBlob(step, 0, ppOut, strName, pError);
}

bool KcSchemaMgr::GetProjectInfoFromRirIravis(const CString& strName, CString* p1, CString* p2, CString* pError) {
  Step step{RIRIRAVIS, GET_INFO_FROM, {}};
  AddName(step.params, strName);
  return ReadInfo(step, {p1, p2}, pError);
}

bool KcSchemaMgr::GetProject(const CString& strName, KcBlob** ppOut, CString* pError) {
  Step step{KORPROJECTS2, GET_FROM, {}};
  AddKey(step.params, strName);
  return ReadBlob(step, 0, ppOut, strName, pError);
}

// The outputs follow the select's column order, and each may be null when the caller has no use
// for it. All seven must stay in the list even so, because ReadInfo compares their number with the
// row's columns.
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

// Works as GetProject does, on the workbook table: the key finds the row and the caller releases
// the blob.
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

// Shared by projects and workbooks; the order of the values depends on the statement. An insert of
// "Sales" binds "Sales", "sales", description, file. An update binds description, file, "sales",
// with the key last and no display name. A change to the SQL of either kind has to be matched
// here.
bool KcSchemaMgr::StoreItem(KeKorTable eTable, KeSchemaInfoType eKind, const CString& strName,
                            const CString* pDescription, KcBlob* pFile, CString* pError) {
  // An update binds no new name, just the key to look for, so the check for a blank name is for
  // inserts.
  if (eKind == INSERT_INTO && !HasName(strName, pError)) return false;
  KcSqlParams params;
  if (eKind == INSERT_INTO) {
    AddName(params, strName);
    AddKey(params, strName);
  }
  AddOptional(params, pDescription);
  AddFile(params, pFile);
  if (eKind != INSERT_INTO) AddKey(params, strName);
  return ChangeOne(eTable, eKind, std::move(params), pError);
}

// Name and key change together, or lookups would go on finding the item under its old name.
// Renaming "Sales" to "Costs" binds "Costs", "costs", "sales". A change of case alone works too:
// "SALES", "sales", "sales".
bool KcSchemaMgr::RenameItem(KeKorTable eTable, const CString& strOldName, const CString& strNewName,
                             CString* pError) {
  if (!HasName(strNewName, pError)) return false;
  KcSqlParams params;
  AddName(params, strNewName);
  AddKey(params, strNewName);
  AddKey(params, strOldName);
  return ChangeOne(eTable, RENAME, std::move(params), pError);
}

// bKey tells how the table is searched: true binds the lower-case key, false the name as given,
// which the old project table needs.
bool KcSchemaMgr::DeleteByName(KeKorTable eTable, KeSchemaInfoType eKind, const CString& strName, bool bKey,
                               CString* pError) {
  KcSqlParams params;
  if (bKey)
    AddKey(params, strName);
  else
    AddName(params, strName);
  return ChangeOne(eTable, eKind, std::move(params), pError);
}

bool KcSchemaMgr::InsertProject(const CString& strName, const CString* pDescription, KcBlob* pFile,
                                CString* pError) {
  return StoreItem(KORPROJECTS2, INSERT_INTO, strName, pDescription, pFile, pError);
}

bool KcSchemaMgr::UpdateProject(const CString& strName, const CString* pDescription, KcBlob* pFile,
                                CString* pError) {
  return StoreItem(KORPROJECTS2, UPDATE, strName, pDescription, pFile, pError);
}

bool KcSchemaMgr::RenameProject(const CString& strOldName, const CString& strNewName, CString* pError) {
  return RenameItem(KORPROJECTS2, strOldName, strNewName, pError);
}

bool KcSchemaMgr::DeleteProject(const CString& strName, CString* pError) {
  return DeleteByName(KORPROJECTS2, DELETE_FROM, strName, true, pError);
}

bool KcSchemaMgr::DeleteProjectFromRirIravis(const CString& strName, CString* pError) {
  return DeleteByName(RIRIRAVIS, DELETE_FROM, strName, false, pError);
}

bool KcSchemaMgr::InsertWorkbook(const CString& strName, const CString* pDescription, KcBlob* pFile,
                                 CString* pError) {
  return StoreItem(KORWORKBOOKS2, INSERT_INTO, strName, pDescription, pFile, pError);
}

bool KcSchemaMgr::UpdateWorkbook(const CString& strName, const CString* pDescription, KcBlob* pFile,
                                 CString* pError) {
  return StoreItem(KORWORKBOOKS2, UPDATE, strName, pDescription, pFile, pError);
}

bool KcSchemaMgr::RenameWorkbook(const CString& strOldName, const CString& strNewName, CString* pError) {
  return RenameItem(KORWORKBOOKS2, strOldName, strNewName, pError);
}

bool KcSchemaMgr::DeleteWorkbook(const CString& strName, CString* pError) {
  return DeleteByName(KORWORKBOOKS2, DELETE_FROM, strName, true, pError);
}

// Lists. The list select of a table gives name, description, owner, date
// created, last modified by and date (the old project table: name, owner,
// date).
bool KcSchemaMgr::ReadList(KeKorTable eTable, KcDBProjectDLP* pList, bool bReadOnly, CString* pError) {
  // A list is built from rows, and SQL-text mode has none to offer, so it is refused before the
  // select.
  if (m_eMode == CONN_SQLTEXT) return false;
  Step step{eTable, GETLIST_FROM, {}};
  KcRowDLP rows;
  // The list needs every row, so 0 stands here where the single-item reads pass a limit of 1.
  if (!Select(step, rows, 0, pError)) return false;
  // Only the entries the list held before (the old projects) give way to a
  // new one of the same name; entries of this call are not compared.
  std::unordered_map<std::string, KcDBProject*> earlier;
  if (!bReadOnly) {
    // Indexes the entries already in the list by lower-case name. The map borrows the pointers;
    // the list stays their owner. If two entries share a folded name, emplace keeps the first, so
    // one new row replaces one entry.
    for (POSITION position = pList->GetHeadPosition(); position != nullptr;) {
      KcDBProject* pEntry = pList->GetNext(position);
      earlier.emplace(std::string(Lower(pEntry->GetName())), pEntry);
    }
  }
  for (POSITION position = rows.GetHeadPosition(); position != nullptr;) {
    const KcRow* pRow = rows.GetNext(position);
    CString strValues[6];
    // Six is the size of strValues. A row with fewer columns leaves the remaining strings empty,
    // and columns beyond the sixth are ignored.
    for (int i = 0; i < pRow->GetColumnCount() && i < 6; ++i) pRow->GetColumnValue(i, strValues[i]);
    // The name is trimmed before it is compared or stored; padding blanks would otherwise keep
    // "Sales  " from matching "Sales".
    strValues[0].Trim();
    // Rows of the old table have the three-column form and are appended without any comparison.
    if (bReadOnly) {
      pList->AddTail(new KcDBProject(strValues[0], strValues[1], strValues[2]));
      continue;
    }
    if (const auto found = earlier.find(std::string(Lower(strValues[0]))); found != earlier.end()) {
      // The list node goes before the object is deleted, so the list never holds a dangling
      // pointer. Erasing the map entry afterwards matters as well: a second row of the same name
      // would otherwise find the deleted entry and free it again. The cast selects the base list's
      // search by pointer.
      pList->RemoveAt(static_cast<CPtrList*>(pList)->Find(found->second));
      delete found->second;
      earlier.erase(found);
    }
    // A replacement goes to the tail rather than to the place of the entry it replaces, so the
    // list follows the order of the rows read.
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

// The order of the two reads is what merges them. Old projects go in first, then each newer row
// pushes out an old one of the same name: old "Sales" and new "sales" leave just "sales". The
// other way round, both would be listed, because rows of the old table are not compared.
bool KcSchemaMgr::GetProjectList(KcDBProjectDLP* pList, CString* pError) {
  if (m_eMode == CONN_SQLTEXT || pList == nullptr) return false;
  while (!pList->IsEmpty()) delete pList->RemoveHead();
  // A table that is not installed is passed over without failing the call, so with neither present
  // the result is true and an empty list. If a read fails, entries added before it remain in
  // pList, still owned by the list.
  if (IsTableInstalled(RIRIRAVIS) && !GetProjectListFromRirIravis(pList, pError)) return false;
  if (IsTableInstalled(KORPROJECTS2) && !GetProjectListFromKorProjects2(pList, pError)) return false;
  return true;
}

bool KcSchemaMgr::GetWorkbookList(KcDBProjectDLP* pList, CString* pError) {
  if (m_eMode == CONN_SQLTEXT || pList == nullptr) return false;
  while (!pList->IsEmpty()) delete pList->RemoveHead();
  // Without a list statement there is nothing to run. The result of Initialize is ignored and it
  // gets no error pointer, so the text the caller sees is the one formatted on the next line.
  if (Statement(KORWORKBOOKS2, GETLIST_FROM) == nullptr) {
    Initialize(nullptr);
    FormatDbmsErrorMsg(IDS_CANNOT_READ_FROM_DBMS, pError);
    return false;
  }
  return ReadList(KORWORKBOOKS2, pList, false, pError);
}

// Published worlds, their parts and function libraries.

namespace {

// Ids are bound as 32-bit integers, which is the width of long on Windows.
void AddId(KcSqlParams& params, long nId) { params.AddInteger(static_cast<int32_t>(nId)); }
// q(t) with the text in lower case (NULL when absent).
void AddOptionalKey(KcSqlParams& params, const CString* pText) {
  // Goes with AddOptional on the same text: one binds the display form, the other the form to
  // search by. Both turn a null pointer into NULL, so the pair is either present or absent
  // together.
  if (pText != nullptr)
    params.AddText(Lower(*pText));
  else
    params.AddNull();
}
// What an image adds at the end of its values.
void AddContentType(KcSqlParams& params, KeKorTable eTable) {
  // The statements on this table take one value more than those on the scene and query tables. It
  // has to be added after all the others; for another table nothing is added, so the shared part
  // methods can call this without a test.
  if (eTable == KORCONTENT2) params.AddText("img");
}

}  // namespace

// A single change goes through Change as a list of one step, the same path that the multi-step
// deletions take. The values are handed over by move, so the caller's params must not be used
// afterwards.
bool KcSchemaMgr::ChangeOne(KeKorTable eTable, KeSchemaInfoType eKind, KcSqlParams params, CString* pError) {
  std::vector<Step> steps{Step{eTable, eKind, std::move(params)}};
  return Change(steps, pError);
}

// Expects one row of one column and reads the digits it starts with: "42" and "42.00" both give
// 42, a text without digits gives 0. In SQL-text mode it returns true without setting *pnId, so a
// caller must not use the id there.
bool KcSchemaMgr::ReadId(Step step, long* pnId, CString* pError) {
  KcRowDLP rows;
  if (!Select(step, rows, 1, pError)) return false;
  if (m_eMode == CONN_SQLTEXT) return true;
  if (rows.IsEmpty() || rows.GetHead()->GetColumnCount() != 1) return false;
  CString strId;
  if (!rows.GetHead()->GetColumnValue(0, strId)) return false;
  if (pnId != nullptr) *pnId = LeadingNumber(strId);
  return true;
}

bool KcSchemaMgr::PublishedWorldExists(const CString& strName) {
  Step step{RIRIRAVIS2, EXISTS_IN, {}};
  AddKey(step.params, strName);
  return Exists(step);
}

// Reads a world's two files from one row. ReadBlob hands out a single value, so the row is read
// whole here. The files come as a pair: if either is missing the call fails, even when the caller
// asked just for the other.
bool KcSchemaMgr::GetPublishedWorld(const CString& strName, KcBlob** ppOut1, KcBlob** ppOut2, CString* pError) {
  Step step{RIRIRAVIS2, GET_FROM, {}};
  AddKey(step.params, strName);
  KcRowDLP rows;
  if (!Select(step, rows, 1, pError)) return false;
  if (m_eMode == CONN_SQLTEXT) return true;
  if (rows.IsEmpty() || rows.GetHead()->GetColumnCount() != 2) return false;
  KcBlob* pBlobs[2] = {rows.GetHead()->GetBlobValue(0), rows.GetHead()->GetBlobValue(1)};
  // Both blobs are tested before an output is set, so a failure leaves no half-filled pair and no
  // reference to release.
  if (pBlobs[0] == nullptr || pBlobs[1] == nullptr) {
    if (pError != nullptr) {
      CString strFormat;
      KcDblink::LoadStringW(IDS_REPOSITORY_ITEM_UNREADABLE, strFormat);
      pError->Format(strFormat, LPCTSTR(strName));
    }
    return false;
  }
  KcBlob** ppOuts[2] = {ppOut1, ppOut2};
  for (int i = 0; i < 2; ++i) {
    if (ppOuts[i] == nullptr) continue;
    // The row keeps its own hold on the blob; each output that is filled gets a separate
    // reference, which the caller releases. A null output takes none.
    pBlobs[i]->AddRef();
    *ppOuts[i] = pBlobs[i];
  }
  return true;
}

// Fetches the project stored with the world by a statement of its own, so the world's two files
// are not read along with it.
bool KcSchemaMgr::GetPublishedWorldProject(const CString& strName, KcBlob** ppOut, CString* pError) {
  Step step{RIRIRAVIS2, GETPROJECT_FROM, {}};
  AddKey(step.params, strName);
  return ReadBlob(step, 0, ppOut, strName, pError);
}

bool KcSchemaMgr::GetPublishedWorldInfo(const CString& strName, CString* p1, CString* p2, CString* p3, CString* p4,
                                        CString* p5, CString* p6, CString* p7, CString* p8, CString* pError) {
  Step step{RIRIRAVIS2, GET_INFO_FROM, {}};
  AddKey(step.params, strName);
  return ReadInfo(step, {p1, p2, p3, p4, p5, p6, p7, p8}, pError);
}

// The id found here is what the overloads taking nWorldId expect in place of the world's name.
bool KcSchemaMgr::GetPublishedWorldId(const CString& strName, long* pnId, CString* pError) {
  Step step{RIRIRAVIS2, GETWORLDID_FROM, {}};
  AddKey(step.params, strName);
  return ReadId(step, pnId, pError);
}

// The project file decides both the statement and the number of values: eight with it
// (INSERTFULL_INTO), seven without (INSERT_INTO). A null pFile1 or pFile2 is different, as it
// keeps its place as an empty file name.
bool KcSchemaMgr::InsertPublishedWorld(const CString& strName, const CString* pProject, const CString* pDescription,
                                       KcBlob* pProjectFile, KcBlob* pFile1, KcBlob* pFile2, CString* pError) {
  if (!HasName(strName, pError)) return false;
  KcSqlParams params;
  AddName(params, strName);
  AddKey(params, strName);
  AddOptional(params, pProject);
  // The project's name is bound twice, as given and in lower case, just like the world's own name
  // above.
  AddOptionalKey(params, pProject);
  AddOptional(params, pDescription);
  if (pProjectFile != nullptr) AddFile(params, pProjectFile);
  AddFile(params, pFile1);
  AddFile(params, pFile2);
  return ChangeOne(RIRIRAVIS2, pProjectFile != nullptr ? INSERTFULL_INTO : INSERT_INTO, std::move(params), pError);
}

// Binds the insert's values in the same order, less the world's name and key at the front, and
// puts the key at the end: seven values with a project file, six without. The test that adds the
// file and the one that picks the statement must stay the same, or values and placeholders no
// longer match.
bool KcSchemaMgr::UpdatePublishedWorld(const CString& strName, const CString* pProject, const CString* pDescription,
                                       KcBlob* pProjectFile, KcBlob* pFile1, KcBlob* pFile2, CString* pError) {
  KcSqlParams params;
  AddOptional(params, pProject);
  AddOptionalKey(params, pProject);
  AddOptional(params, pDescription);
  if (pProjectFile != nullptr) AddFile(params, pProjectFile);
  AddFile(params, pFile1);
  AddFile(params, pFile2);
  AddKey(params, strName);
  return ChangeOne(RIRIRAVIS2, pProjectFile != nullptr ? UPDATEFULL : UPDATE, std::move(params), pError);
}

// Appends five steps to whatever steps already holds: the world's scenes, queries and content, its
// library references, then the libraries left without a reference. The last two must keep this
// order. A library used by "sales" alone still counts as referenced until the fourth step has run,
// and would survive if the fifth came first.
void KcSchemaMgr::WorldReferenceSteps(const CString& strWorld, std::vector<Step>& steps) {
  for (KeKorTable eTable : {KORSCENES2, KORQUERIES2, KORCONTENT2}) {
    steps.push_back(Step{eTable, DELETE_FROM, {}});
    AddKey(steps.back().params, strWorld);
  }
  steps.push_back(Step{KORLIBREFS2, DELETE_BYWORLD, {}});
  AddKey(steps.back().params, strWorld);
  // Binds no value: the step is not limited to libraries of this world, so libraries orphaned
  // earlier go too.
  steps.push_back(Step{KORLIBRARIES2, DELETE_UNREFERENCED_FROM, {}});
}

// Clears out what belongs to a world but keeps the world's own row. In SQL-text mode it is
// refused, as is DeletePublishedWorld, and no text is produced.
bool KcSchemaMgr::DeleteWorldReferences(const CString& strWorld, CString* pError) {
  if (m_eMode == CONN_SQLTEXT) return false;
  std::vector<Step> steps;
  WorldReferenceSteps(strWorld, steps);
  return Change(steps, pError);
}

bool KcSchemaMgr::DeletePublishedWorld(const CString& strName, CString* pError) {
  if (m_eMode == CONN_SQLTEXT) return false;
  std::vector<Step> steps;
  WorldReferenceSteps(strName, steps);
  // The world's row goes last, so its parts and references are removed while the world they belong
  // to still exists.
  steps.push_back(Step{RIRIRAVIS2, DELETE_FROM, {}});
  AddKey(steps.back().params, strName);
  return Change(steps, pError);
}

bool KcSchemaMgr::GetPublishedWorldList(KcDBProjectDLP* pList, CString* pError) {
  if (m_eMode == CONN_SQLTEXT || pList == nullptr) return false;
  while (!pList->IsEmpty()) delete pList->RemoveHead();
  // Initialize comes before the question whether the table is installed, so that a failure to
  // initialize is reported as an error and not taken for an empty list. A table that is simply not
  // there gives true with no entries.
  if (!Initialize(pError)) return false;
  if (!IsTableInstalled(RIRIRAVIS2)) return true;
  // The list was emptied above, so no entry can be replaced; false is passed for the six-column
  // form of the rows.
  return ReadList(RIRIRAVIS2, pList, false, pError);
}

// Common to scenes, queries and images. A part is found by two keys, the world's first and then
// its own, so parts of the same name can be told apart by world.
bool KcSchemaMgr::GetPart(KeKorTable eTable, const CString& strWorld, const CString& strName, KcBlob** ppOut,
                          CString* pError) {
  Step step{eTable, GET_FROM, {}};
  AddKey(step.params, strWorld);
  AddKey(step.params, strName);
  AddContentType(step.params, eTable);
  // The joined text serves the error message. World "Sales" and part "Main" give Sales'.'Main,
  // which reads 'Sales'.'Main' in a message that puts quotes around the item.
  return ReadBlob(step, 0, ppOut, strWorld + "'.'" + strName, pError);
}

bool KcSchemaMgr::GetPartInfo(KeKorTable eTable, const CString& strWorld, const CString& strName, CString* p1,
                              CString* pError) {
  Step step{eTable, GET_INFO_FROM, {}};
  AddKey(step.params, strWorld);
  AddKey(step.params, strName);
  AddContentType(step.params, eTable);
  return ReadInfo(step, {p1}, pError);
}

// The world is given by name when pWorld is set, else by nWorldId, and nWorldId is ignored in the
// first case. Image "Logo" in world 7 binds 7, "Logo", "logo", file, "img"; a scene binds the same
// without the last value.
bool KcSchemaMgr::InsertPart(KeKorTable eTable, const CString* pWorld, long nWorldId, const CString& strName,
                             KcBlob* pFile, CString* pError) {
  if (!HasName(strName, pError)) return false;
  KcSqlParams params;
  if (pWorld != nullptr)
    AddKey(params, *pWorld);
  else
    AddId(params, nWorldId);
  AddName(params, strName);
  AddKey(params, strName);
  AddFile(params, pFile);
  AddContentType(params, eTable);
  // Chosen by the same test as the first value, since one statement expects the world's key as
  // text and the other its id as a number.
  return ChangeOne(eTable, pWorld != nullptr ? INSERT_INTO : INSERTBYID_INFO, std::move(params), pError);
}

// Deletes all parts of one kind in a world, addressed by name or id as in InsertPart. The world is
// the sole value bound, for images too: no content type is added, which agrees with the steps of
// WorldReferenceSteps.
bool KcSchemaMgr::DeleteParts(KeKorTable eTable, const CString* pWorld, long nWorldId, CString* pError) {
  KcSqlParams params;
  if (pWorld != nullptr)
    AddKey(params, *pWorld);
  else
    AddId(params, nWorldId);
  return ChangeOne(eTable, pWorld != nullptr ? DELETE_FROM : DELETEBYID_FROM, std::move(params), pError);
}

bool KcSchemaMgr::GetScene(const CString& strWorld, const CString& strName, KcBlob** ppOut, CString* pError) {
  return GetPart(KORSCENES2, strWorld, strName, ppOut, pError);
}
bool KcSchemaMgr::GetQuery(const CString& strWorld, const CString& strName, KcBlob** ppOut, CString* pError) {
  return GetPart(KORQUERIES2, strWorld, strName, ppOut, pError);
}
bool KcSchemaMgr::GetImage(const CString& strWorld, const CString& strName, KcBlob** ppOut, CString* pError) {
  return GetPart(KORCONTENT2, strWorld, strName, ppOut, pError);
}
bool KcSchemaMgr::GetSceneInfo(const CString& strWorld, const CString& strName, CString* p1, CString* pError) {
  return GetPartInfo(KORSCENES2, strWorld, strName, p1, pError);
}
bool KcSchemaMgr::GetQueryInfo(const CString& strWorld, const CString& strName, CString* p1, CString* pError) {
  return GetPartInfo(KORQUERIES2, strWorld, strName, p1, pError);
}
bool KcSchemaMgr::GetImageInfo(const CString& strWorld, const CString& strName, CString* p1, CString* pError) {
  return GetPartInfo(KORCONTENT2, strWorld, strName, p1, pError);
}
bool KcSchemaMgr::InsertScene(const CString& strWorld, const CString& strName, KcBlob* pFile, CString* pError) {
  // The 0 is a filler; with a world name given, the id is not looked at.
  return InsertPart(KORSCENES2, &strWorld, 0, strName, pFile, pError);
}
bool KcSchemaMgr::InsertQuery(const CString& strWorld, const CString& strName, KcBlob* pFile, CString* pError) {
  return InsertPart(KORQUERIES2, &strWorld, 0, strName, pFile, pError);
}
bool KcSchemaMgr::InsertImage(const CString& strWorld, const CString& strName, KcBlob* pFile, CString* pError) {
  return InsertPart(KORCONTENT2, &strWorld, 0, strName, pFile, pError);
}
// The null world name is what selects the statement by id, so an id of 0 is bound like any other
// number.
bool KcSchemaMgr::InsertScene(long nWorldId, const CString& strName, KcBlob* pFile, CString* pError) {
  return InsertPart(KORSCENES2, nullptr, nWorldId, strName, pFile, pError);
}
bool KcSchemaMgr::InsertQuery(long nWorldId, const CString& strName, KcBlob* pFile, CString* pError) {
  return InsertPart(KORQUERIES2, nullptr, nWorldId, strName, pFile, pError);
}
bool KcSchemaMgr::InsertImage(long nWorldId, const CString& strName, KcBlob* pFile, CString* pError) {
  return InsertPart(KORCONTENT2, nullptr, nWorldId, strName, pFile, pError);
}
bool KcSchemaMgr::DeleteScenes(const CString& strWorld, CString* pError) {
  return DeleteParts(KORSCENES2, &strWorld, 0, pError);
}
bool KcSchemaMgr::DeleteQueries(const CString& strWorld, CString* pError) {
  return DeleteParts(KORQUERIES2, &strWorld, 0, pError);
}
bool KcSchemaMgr::DeleteContent(const CString& strWorld, CString* pError) {
  return DeleteParts(KORCONTENT2, &strWorld, 0, pError);
}
bool KcSchemaMgr::DeleteScenes(long nWorldId, CString* pError) { return DeleteParts(KORSCENES2, nullptr, nWorldId, pError); }
bool KcSchemaMgr::DeleteQueries(long nWorldId, CString* pError) {
  return DeleteParts(KORQUERIES2, nullptr, nWorldId, pError);
}
bool KcSchemaMgr::DeleteContent(long nWorldId, CString* pError) {
  return DeleteParts(KORCONTENT2, nullptr, nWorldId, pError);
}

bool KcSchemaMgr::LibraryExists(const CString& strName) {
  Step step{KORLIBRARIES2, EXISTS_IN, {}};
  AddKey(step.params, strName);
  return Exists(step);
}

// A null pWorld asks about any world and binds the library's key alone; otherwise the world's key
// follows it. False can also mean that the query failed, as with every answer from Exists, so it
// is weak ground for deleting a library.
bool KcSchemaMgr::IsLibraryReferenced(const CString& strName, const CString* pWorld) {
  Step step{KORLIBRARIES2, pWorld != nullptr ? ISREFERENCED_BYWORLD : ISREFERENCED_BYANYWORLD, {}};
  AddKey(step.params, strName);
  if (pWorld != nullptr) AddKey(step.params, *pWorld);
  return Exists(step);
}

bool KcSchemaMgr::GetLibrary(const CString& strName, KcBlob** ppOut, CString* pError) {
  Step step{KORLIBRARIES2, GET_FROM, {}};
  AddKey(step.params, strName);
  return ReadBlob(step, 0, ppOut, strName, pError);
}

bool KcSchemaMgr::GetLibraryInfo(const CString& strName, CString* p1, CString* p2, CString* p3, CString* pError) {
  Step step{KORLIBRARIES2, GET_INFO_FROM, {}};
  AddKey(step.params, strName);
  return ReadInfo(step, {p1, p2, p3}, pError);
}

bool KcSchemaMgr::GetLibraryId(const CString& strName, long* pnId, CString* pError) {
  Step step{KORLIBRARIES2, GETID_FROM, {}};
  AddKey(step.params, strName);
  return ReadId(step, pnId, pError);
}

// The file comes before the version here, unlike StoreItem, where the optional text precedes the
// file. A null version is bound as NULL.
bool KcSchemaMgr::InsertLibrary(const CString& strName, KcBlob* pFile, const CString* pVersion, CString* pError) {
  if (!HasName(strName, pError)) return false;
  KcSqlParams params;
  AddName(params, strName);
  AddKey(params, strName);
  AddFile(params, pFile);
  AddOptional(params, pVersion);
  return ChangeOne(KORLIBRARIES2, INSERT_INTO, std::move(params), pError);
}

// Replaces file and version of the library found by its key, which is bound last. The stored name
// is not among the values.
bool KcSchemaMgr::UpdateLibrary(const CString& strName, KcBlob* pFile, const CString* pVersion, CString* pError) {
  KcSqlParams params;
  AddFile(params, pFile);
  AddOptional(params, pVersion);
  AddKey(params, strName);
  return ChangeOne(KORLIBRARIES2, UPDATE, std::move(params), pError);
}

bool KcSchemaMgr::DeleteLibrary(const CString& strName, CString* pError) {
  return DeleteByName(KORLIBRARIES2, DELETE_FROM, strName, true, pError);
}

// Runs by itself the statement that ends WorldReferenceSteps. It is of use after references were
// removed by one of the two methods below, which leave the libraries in place.
bool KcSchemaMgr::DeleteUnreferencedLibraries(CString* pError) {
  return ChangeOne(KORLIBRARIES2, DELETE_UNREFERENCED_FROM, KcSqlParams(), pError);
}

// Ties a library to a world by their keys, library first. Swapping the two would still bind two
// texts, so the mistake would show up just as wrong references.
bool KcSchemaMgr::InsertLibraryReference(const CString& strName, const CString& strWorld, CString* pError) {
  KcSqlParams params;
  AddKey(params, strName);
  AddKey(params, strWorld);
  return ChangeOne(KORLIBREFS2, INSERT_INTO, std::move(params), pError);
}

bool KcSchemaMgr::DeleteLibraryReferencesByWorld(const CString& strWorld, CString* pError) {
  return DeleteByName(KORLIBREFS2, DELETE_BYWORLD, strWorld, true, pError);
}

// The counterpart by library: removes its references from whichever worlds use it, while the
// library's own row stays.
bool KcSchemaMgr::DeleteLibraryReferences(const CString& strName, CString* pError) {
  return DeleteByName(KORLIBREFS2, DELETE_BYLIBRARY, strName, true, pError);
}
