/*
 * Keeps one SQL query of a project together with its parameters, diagram, connection name and
 * observers. The SQL text lives in the edit model; while SQL mode is off, GetSql generates it from
 * the diagram and stores it through SetSql, which also analyses the parameters. Changes reach the
 * document and the observers through NotifyChanged, SetName and SetDocument, which hold a
 * reference while they tell. Parameter edits run as commands that the document records when they
 * succeed. Serialize writes the newest record and reads older ones, attaching the diagram only
 * once the whole record has been read.
 */
#include "client/korbench/query/query.h"

#include <memory>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/diagram/parameter_ing_dlg.h"
#include "client/korbench/query/diagram/early_query_diagram.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/query/query_cmds.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/query_edit.h"
#include "client/korbench/query/column.h"
#include "client/korbench/scene/scene_format_error.h"
#include "client/korbench/shell/korbench_app.h"
#include "common/dblink/conn_info.h"
#include "datapak/archive_bounds.h"
#include "datapak/ui_utilities.h"
#include "platform/kernel/debug_output.h"
#include "resources/korbenchres/resource.h"
#include "sqlmodel/query_model.h"
#include "workbook/workbook.h"

KcQuery::KcQuery() : m_pObservers(new KcQueryObserverDLP), m_pQueryEdit(new KcQueryEdit), m_pProcedureColumns(new KcColumnDLP) {
  m_pQueryEdit->SetLanguage("SQLEditor");
  m_pQueryEdit->SetFontFace(KcUtils::GetDefaultUIFontFace());
}

KcQuery::KcQuery(const CString& strName) : KcQuery() {
  m_strName = strName;
  m_pDiagram = new KcQueryDiagramObj(this);
}

// The diagram goes before the observer list, so a RemoveObserver call made while it is detached or
// deleted still finds a list.
KcQuery::~KcQuery() {
  if (m_pDiagram != nullptr) {
    m_pDiagram->DetachQuery();
    delete m_pDiagram;
  }
  delete m_pObservers;
  DeleteParameters();
  delete m_pQueryEdit;
  delete m_pProcedureColumns;
}

LONG KcQuery::Release() {
  // The count starts at 1 for the creator. It is copied to a local because the query may already
  // be deleted when the value is returned.
  const LONG nCount = --m_nRefCount;
  if (nCount == 0) OnFinalRelease();
  return nCount;
}

void KcQuery::OnFinalRelease() {
  // Observers are told before the delete, so the pointer they get is still usable. The count is
  // already zero here: an observer must not pair AddRef with Release, as going from 0 to 1 and
  // back would start the final release again.
  TellObservers(nullptr, [this](KcQueryObserver* pObserver) { pObserver->OnQueryDeleted(this); });
  delete this;
}

void KcQuery::AddObserver(KcQueryObserver* pObserver) { m_pObservers->AddTail(pObserver); }

void KcQuery::RemoveObserver(KcQueryObserver* pObserver) { m_pObservers->Remove(pObserver); }

template <class Tell>
void KcQuery::TellObservers(KcQueryObserver* pExcept, Tell tell) {
  // An observer may remove itself or others: a copy is walked, and only
  // observers still registered are told.
  const KcQueryObserverDLP copy(*m_pObservers);
  // An observer added during the walk is not in the copy and hears only later events; one removed
  // by an earlier observer is skipped by the Find test.
  for (POSITION position = copy.GetHeadPosition(); position != nullptr;) {
    KcQueryObserver* pObserver = copy.GetNext(position);
    if (pObserver == pExcept || m_pObservers->Find(pObserver) == nullptr) continue;
    tell(pObserver);
  }
}

void KcQuery::NotifyChanged(KcQueryObserver* pExcept, bool bChanged, bool bInvalidateDiagram) {
  if (m_pDocument != nullptr) m_pDocument->OnQueryModified(this);
  if (bInvalidateDiagram && m_pDiagram != nullptr) m_pDiagram->SetValid(false);
  // An observer told may drop the last reference it holds: the query lives
  // until every observer was told.
  AddRef();
  TellObservers(pExcept, [this, bChanged](KcQueryObserver* pObserver) { pObserver->OnQueryModified(this, bChanged); });
  Release();
}

void KcQuery::SetDocument(KcProjectDoc* pDocument) {
  if (pDocument != nullptr) {
    m_pDocument = pDocument;
    return;
  }
  KcProjectDoc* pOld = m_pDocument;
  if (pOld == nullptr) return;
  // Cleared before the observers are told, so GetDocument already answers null in their callbacks;
  // the old document travels as an argument instead.
  m_pDocument = nullptr;
  AddRef();
  TellObservers(nullptr, [this, pOld](KcQueryObserver* pObserver) {
    try {
      pObserver->OnRemoveQueryFromDocument(this, pOld);
    } catch (CException* pException) {
      ::OutputDebugStringA("OnRemoveQueryFromDocumentCB threw an exception.\r\n");
      pException->ReportError();
      // A CException caught by pointer has to be freed with Delete.
      pException->Delete();
    }
  });
  Release();
}

bool KcQuery::SetName(const CString& strName) {
  if (strName == m_strName) return false;
  // The old name is copied before it is overwritten, because observers receive both: the new one
  // through the query, the old one as an argument.
  const CString strOld = m_strName;
  m_strName = strName;
  AddRef();
  TellObservers(nullptr, [this, &strOld](KcQueryObserver* pObserver) { pObserver->OnQueryRenamed(this, strOld); });
  Release();
  return true;
}

KcDbConnInfo* KcQuery::GetConnInfo() const {
  return m_pDocument != nullptr ? m_pDocument->GetConnInfo(m_strConnectionName) : nullptr;
}

int KcQuery::GetConnectionType() const {
  const KcDbConnInfo* pInfo = GetConnInfo();
  return pInfo != nullptr ? pInfo->GetType() : DBCONNINFO_ODBC;
}

KeDBMSType KcQuery::GetDbmsType() const { return m_pDbms != nullptr ? m_pDbms->GetDBMSType() : GENERIC; }

bool KcQuery::IsKeywordSensitiveDbms() const {
  switch (GetDbmsType()) {
    case MS_SQL:
    case ORACLE:
    case MS_ACCESS:
    case ROOKWELL:
    case SQLITE:
    case POSTGRESQL: return true;
    default: return false;
  }
}

bool KcQuery::SupportsRowLimit() const {
  const KeDBMSType eType = GetDbmsType();
  return eType != ORACLE && eType != ROOKWELL;
}

// Copies the database's settings into the project's connection, which is looked up by name, so
// other queries using that connection name see them too. A null database only clears the
// connection string. In each case the observers are told, and the diagram keeps its valid state.
void KcQuery::SetDbms(KcDbms* pDbms) {
  m_pDbms = pDbms;
  KcDbConnInfo* pQueryInfo = GetConnInfo();
  const KcDbConnInfo* pDbmsInfo = pDbms != nullptr ? pDbms->GetConnInfo() : nullptr;
  if (pDbms != nullptr && pQueryInfo != nullptr && pDbmsInfo != nullptr) {
    // A connection of another type is replaced as a whole, since the field by field copy below
    // works only between data source connections.
    if (pQueryInfo->GetType() != pDbmsInfo->GetType()) {
      if (m_pDocument != nullptr) m_pDocument->ReplaceConnInfo(pQueryInfo, pDbmsInfo);
    } else {
      auto* pQuery = static_cast<KcDbConnInfoDataSource*>(pQueryInfo);
      const auto* pDatabase = static_cast<const KcDbConnInfoDataSource*>(pDbmsInfo);
      bool bChanged = false;
      // A new DSN also drops the stored connection string; a change of user name or password alone
      // keeps it.
      if (pQuery->GetDSN() != pDatabase->GetDSN()) {
        pQuery->SetDSN(pDatabase->GetDSN());
        pQuery->SetConnectionString(CString());
        bChanged = true;
      }
      if (pQuery->GetUserNameW() != pDatabase->GetUserNameW()) {
        pQuery->SetUserName(pDatabase->GetUserNameW());
        bChanged = true;
      }
      if (pQuery->GetPassword() != pDatabase->GetPassword()) {
        pQuery->SetPassword(pDatabase->GetPassword());
        bChanged = true;
      }
      // Binding to a database whose settings already match leaves the project unmodified.
      if (bChanged && m_pDocument != nullptr) m_pDocument->SetModifiedFlag();
    }
  } else if (pDbms == nullptr && pQueryInfo != nullptr) {
    pQueryInfo->SetConnectionString(CString());
  }
  NotifyChanged(nullptr, true, false);
}

bool KcQuery::GetSql(CString& strSql) {
  if (m_bSqlMode) {
    m_pQueryEdit->GetText(strSql);
    return true;
  }
  KcQueryModel* pModel = m_pDiagram != nullptr ? m_pDiagram->BuildQueryModel() : nullptr;
  if (pModel == nullptr) return false;
  strSql = pModel->GetQueryText(GetDbmsType());
  // SetSql switches SQL mode on, so generating happens once: the next GetSql returns the stored
  // text unless SetSqlMode(false) is called in between. The analysis result is not passed on, so
  // true here only means that a text was obtained.
  SetSql(strSql);
  return true;
}

bool KcQuery::SetSql(const CString& strSql) {
  m_pQueryEdit->SetText(strSql);
  const bool bAnalysed = AnalyseParameters();
  // Set even when the analysis failed, because the new text is already in the edit model.
  m_bSqlMode = true;
  return bAnalysed;
}

void KcQuery::GetSqlText(CString& strSql) const { m_pQueryEdit->GetText(strSql); }

void KcQuery::SetFromQueryModel(KcQueryModel* pModel) {
  if (pModel == nullptr) return;
  const CString strSql = pModel->GetQueryText(GetDbmsType());
  // A diagram that cannot show the model is marked not valid, while the query still takes the
  // model's SQL and parameters.
  if (m_pDiagram != nullptr && !m_pDiagram->LoadFromModel(pModel)) m_pDiagram->SetValid(false);
  DeleteParameters();
  // The copies must be in place before SetSql, whose analysis rebuilds the list from the text and
  // the explicitly defined parameters.
  m_parameters.CopyParams(&pModel->GetParameterList());
  SetSql(strSql);
}

bool KcQuery::HasValidDiagram() const { return m_pDiagram != nullptr && m_pDiagram->IsValid(); }

// ------------------------------------------------------------- parameters

void KcQuery::DeleteParameters() {
  while (!m_parameters.IsEmpty()) delete m_parameters.RemoveHead();
}

void KcQuery::AddParameter(KcQueryParam* pParameter) {
  if (pParameter != nullptr) m_parameters.AddTail(pParameter);
}

void KcQuery::RemoveParameter(KcQueryParam* pParameter) {
  // A pointer that is not in the list is left alone; only a parameter the query owned is deleted.
  if (m_parameters.Remove(pParameter)) delete pParameter;
}

void KcQuery::SetParameters(const KcQueryParamDLP* pParameters) {
  // The query's own list is emptied first, so the argument must not be the list that GetParameters
  // returns.
  DeleteParameters();
  m_parameters.CopyParams(pParameters);
}

bool KcQuery::IsParameterNameFree(const CString& strName) const { return m_parameters.GetParameter(strName) == nullptr; }

bool KcQuery::IsNewParameterNameValid(const CString& strName) const {
  return !strName.IsEmpty() && m_parameters.GetParameter(strName) == nullptr;
}

CString KcQuery::MakeUniqueParameterName(const CString& strBase) const {
  CString strName = strBase;
  strName.Trim();
  KcNameSet names;
  for (POSITION position = m_parameters.GetHeadPosition(); position != nullptr;) {
    CString strTaken = m_parameters.GetNext(position)->GetName();
    // Taken names are trimmed like the base, so a stored " City " also blocks "City".
    names.Add(strTaken.Trim());
  }
  if (strName.IsEmpty()) return MakeUniquePatternName("Param%d", names);
  return MakeUniqueName(strName, KeNumbering::Suffixed, names);
}

// The clones belong to the caller. After a cancelled dialog the list still holds the clones
// appended before it, which the caller must free as well.
bool KcQuery::GetRunParameters(KcQueryParamDLP* pList, bool bPrompt) {
  bool bEdited = false;
  for (POSITION position = m_parameters.GetHeadPosition(); position != nullptr;) {
    KcQueryParam* pParameter = m_parameters.GetNext(position);
    if (bPrompt && pParameter->GetType().IsEmpty()) {
      // The dialog edits the query's own parameter, so the chosen type is kept and later runs do
      // not ask again; the clone is taken afterwards to include it.
      KcParameterIngDlg dialog(this, pParameter, nullptr);
      if (dialog.DoModal() != IDOK) {
        CString strMessage;
        strMessage.Format(LoadStudioString(IDS_QUERY_PARAMETER_TYPE_UNDEFINED), LPCTSTR(pParameter->GetName()));
        AddOutputMessage(strMessage, OutputError);
        return false;
      }
      bEdited = true;
    }
    pList->AddTail(pParameter->Clone());
  }
  if (bEdited && m_pDocument != nullptr) {
    m_pDocument->SetModifiedFlag();
    // These edits were made without a recorded command, so the older undo steps are dropped rather
    // than replayed over them.
    m_pDocument->ClearUndoHistory();
  }
  return true;
}

namespace {

// Records a command whose operation succeeded; the caller's reference goes.
template <class Command>
bool RecordIfDone(KcProjectDoc* pDocument, Command* pCommand, bool bDone) {
  if (bDone) pDocument->RecordCommand(pCommand);
  // For a command that was cancelled or failed, nothing was recorded and this gives up the
  // reference that came with new.
  pCommand->Release();
  return bDone;
}

}  // namespace

bool KcQuery::EditParameters(CWnd* pParent) {
  if (m_pDocument == nullptr) return false;
  auto* pCommand = new KcEditQueryParametersCmd(m_pDocument, this);
  // The dialog runs while the arguments are evaluated, so the command has finished before
  // RecordIfDone decides whether to record it.
  return RecordIfDone(m_pDocument, pCommand, pCommand->RunDialog(pParent));
}

bool KcQuery::EditParameter(const CString& strName, CWnd* pParent) {
  if (m_pDocument == nullptr) return false;
  auto* pCommand = new KcEditQueryParameterCmd(m_pDocument, this, strName);
  return RecordIfDone(m_pDocument, pCommand, pCommand->RunDialog(pParent));
}

bool KcQuery::InsertParameter() {
  if (m_pDocument == nullptr) return false;
  // The empty base asks for a "Param" name with a number, chosen against the present list before
  // the dialog opens.
  auto* pCommand = new KcInsertQueryParameterCmd(m_pDocument, this, MakeUniqueParameterName(CString()));
  return RecordIfDone(m_pDocument, pCommand, pCommand->RunDialog(nullptr));
}

bool KcQuery::PasteParameter(KcQueryParam* pParameter) {
  if (m_pDocument == nullptr) return false;
  auto* pCommand = new KcPasteQueryParameterCmd(m_pDocument, this, pParameter);
  return RecordIfDone(m_pDocument, pCommand, pCommand->Paste());
}

bool KcQuery::DeleteParameter(KcQueryParam* pParameter) {
  if (m_pDocument == nullptr || pParameter == nullptr) return false;
  auto* pCommand = new KcDeleteQueryParameterCmd(m_pDocument, this, pParameter->GetName());
  return RecordIfDone(m_pDocument, pCommand, pCommand->Delete());
}

// --------------------------------------------------------------- workbook

void KcQuery::SetWorkbook(KcWorkbookBase* pWorkbook) {
  // Only a workbook replacing another leaves the diagram out of date.
  if (m_pDiagram != nullptr && m_pWorkbook != nullptr && pWorkbook != nullptr && pWorkbook != m_pWorkbook) {
    m_pDiagram->ShowSqlPage();
    m_pDiagram->SetValid(false);
  }
  // A null workbook leaves the stored workbook information as it was. Going from A to null and
  // then to B does not invalidate the diagram, because the test above finds no current workbook
  // when B arrives; going from A straight to B does.
  m_pWorkbook = pWorkbook;
  if (pWorkbook != nullptr) {
    m_workbookInfo.SetWorkbook(pWorkbook);
    if (m_pDiagram != nullptr) m_pDiagram->RefreshCatalogueCopies();
  }
}

void KcQuery::RefreshWorkbookInfo() {
  if (m_pWorkbook != nullptr) m_workbookInfo.SetWorkbook(m_pWorkbook);
}

bool KcQuery::GetShowOwners() { return WorkbookShowsOwners(); }

void KcQuery::UpdateShowOwners() {
  if (m_pDiagram != nullptr) m_pDiagram->UpdateBoxCaptions(GetShowOwners());
}

// ----------------------------------------------------------------- record

void KcQuery::AttachLoadedDiagram(KcQueryDiagramObj* pDiagram, const CString& strSql) {
  if (pDiagram == nullptr) {
    pDiagram = new KcQueryDiagramObj;
    // A blank diagram does not represent existing SQL, so it counts as valid only when the text is
    // empty too.
    if (!strSql.IsEmpty()) pDiagram->SetValid(false);
  }
  if (m_pDiagram != nullptr) {
    m_pDiagram->DetachQuery();
    delete m_pDiagram;
  }
  m_pDiagram = pDiagram;
  m_pDiagram->AttachQuery(this);
}

void KcQuery::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    CString strSql;
    // GetSqlText is used rather than GetSql, so saving neither regenerates the text nor switches
    // the SQL mode.
    GetSqlText(strSql);
    ar << kRecordVersion << m_strName << strSql;
    m_parameters.Serialize(ar);
    ar << m_strConnectionName;
    m_workbookInfo.Serialize(ar);
    if (m_pDiagram != nullptr) {
      WriteQueryDiagramObj(ar, m_pDiagram);
    } else {
      // A blank diagram is written in place of a missing one, because the reader expects a diagram
      // in each record from version 0x106 on.
      KcQueryDiagramObj empty;
      if (!strSql.IsEmpty()) empty.SetValid(false);
      WriteQueryDiagramObj(ar, &empty);
    }
    ar << static_cast<BYTE>(m_bSqlMode ? 1 : 0) << m_strQueryGroup;
    m_wStoredVersion = kRecordVersion;
    return;
  }
  WORD wVersion = 0;
  ar >> wVersion;
  // Versions 0x100 to 0x108 and 0x300 pass; 0x109 or 0x200, for example, is refused before any
  // other field is read.
  if (!((wVersion >= 0x100 && wVersion <= 0x108) || wVersion == kRecordVersion)) ThrowSceneFormatError();
  CString strSql;
  korvane::ReadArchiveString(ar, m_strName);
  korvane::ReadArchiveString(ar, strSql);
  // The text goes straight into the model, without SetSql, since the parameters and the mode are
  // read from the record itself.
  m_pQueryEdit->SetText(strSql);
  bool bParameters = wVersion >= 0x103;
  bool bFromDiagram = false;
  // Parameters are collected here first, so a failure while reading them leaves the query's own
  // list untouched; the error paths delete what was collected.
  KcQueryParamDLP read;
  if (wVersion < 0x103) {
    // The earlier designer's diagram only gives its parameters, then goes.
    KcQueryDiagram* pEarly = nullptr;
    ReadEarlyQueryDiagram(ar, &pEarly);
    if (pEarly != nullptr) {
      bFromDiagram = true;
      const bool bMade = pEarly->GetParameters(&read);
      pEarly->Release();
      if (!bMade) {
        while (!read.IsEmpty()) delete read.RemoveHead();
        AfxThrowMemoryException();
      }
    }
    // Without an early diagram, 0x101 and 0x102 have a parameter list next and 0x100 has none.
    // With one, its parameters are used and no list is read.
    bParameters = !bFromDiagram && wVersion >= 0x101;
  }
  if (bParameters) {
    try {
      read.Serialize(ar);
    } catch (...) {
      while (!read.IsEmpty()) delete read.RemoveHead();
      throw;
    }
  }
  // The pointers move from the local list to the query, so nothing is cloned and the local list
  // ends up empty.
  if (bParameters || bFromDiagram) {
    DeleteParameters();
    while (!read.IsEmpty()) m_parameters.AddTail(read.RemoveHead());
  }
  if (wVersion >= 0x102) korvane::ReadArchiveString(ar, m_strConnectionName);
  if (wVersion >= 0x103) m_workbookInfo.Serialize(ar);
  KcQueryDiagramObj* pDiagram = nullptr;
  if (wVersion == 0x104 || wVersion == 0x105) {
    KcQueryDiagramObj early;
    early.SerializeEarlyForm(ar);
  } else if (wVersion >= 0x106) {
    pDiagram = ReadQueryDiagramObj(ar);
  }
  // Until AttachLoadedDiagram takes it, the diagram belongs to this function and must be deleted
  // if a later field cannot be read.
  try {
    if (wVersion >= 0x105) {
      BYTE bySqlMode = 1;
      ar >> bySqlMode;
      m_bSqlMode = bySqlMode != 0;
    }
    // The tail differs by version: 0x107 ends with the unused text, 0x108 has that text and then
    // the group, and 0x300 has the group alone.
    if (wVersion == 0x107 || wVersion == 0x108) {
      CString strUnused;
      korvane::ReadArchiveString(ar, strUnused);
    }
    if (wVersion >= 0x108) korvane::ReadArchiveString(ar, m_strQueryGroup);
  } catch (...) {
    delete pDiagram;
    throw;
  }
  AttachLoadedDiagram(pDiagram, strSql);
  // Set last, so IsOldRecord answers for a record that was read to its end.
  m_wStoredVersion = wVersion;
}
