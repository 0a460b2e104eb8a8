// The select that every kind of pool connection thread carries out, over
// the rowset class of its kind (KcOdbcRowset, KcJovRowset): the setup
// statements, the select with its row limit delivered to the query and the
// results client, the cleanup statements whatever happened, each statement
// with the values bound to its markers, the client told of a failure, and a
// statement block left open committed or rolled back.
// Included by the threads' sources only.
#pragma once

#include "common/dblink/db_conn_pool.h"
#include "common/dblink/odbc_database.h"
#include "datapak/row_info.h"
#include "platform/odbc/db_exception.h"

template <class Rowset>
KcRow* KcDbConnThread::AddRow(Rowset* pRowset) {
  KcRowInfo* pRowInfo = nullptr;
  {
    CSingleLock lock(&m_threadLock, TRUE);
    if (m_pRowList != nullptr && !m_pRowList->IsEmpty()) pRowInfo = m_pRowList->GetHead()->GetRowInfo();
  }
  CString strError;
  KcRow* pRow = nullptr;
  try {
    if (pRowInfo != nullptr) {
      pRow = KcRow::Create(pRowInfo);
    } else {
      auto* pNewInfo = new KcRowInfo;
      if (!pRowset->InitRowInfo(pNewInfo, &strError)) {
        pNewInfo->Release();
        SetQueryError(strError);
        return nullptr;
      }
      try {
        pRow = KcRow::Create(pNewInfo);
      } catch (...) {
        pNewInfo->Release();
        throw;
      }
      pNewInfo->Release();
    }
  } catch (CMemoryException* pException) {
    pException->Delete();
    SetMemoryError();
    return nullptr;
  }
  if (!pRowset->InitRow(pRow, &strError)) {
    pRow->Release();
    SetQueryError(strError);
    return nullptr;
  }
  // Only the first row stays with the thread, for its row description: the
  // rows themselves belong to the query, so a long select holds none here.
  // The caller gets the row with the reference made here.
  CSingleLock lock(&m_threadLock, TRUE);
  if (m_pRowList != nullptr && m_pRowList->IsEmpty()) m_pRowList->AddTail(pRow);
  return pRow;
}

template <class Rowset>
bool KcDbConnThread::FetchRows(KcDbQuery* pQuery, KcDbQueryResultsClient* pClient, Rowset* pRowset, int nLimit) {
  int nCount = 0;
  while (!pRowset->IsEOF()) {
    if (pQuery->Completed()) m_bTerminateRequest = true;
    if (m_bTerminateRequest) {
      SetLastError(CString());
      return false;
    }
    if (nCount == nLimit) {
      if (pClient != nullptr) pClient->OnMaxRowsExceeded(pQuery, nLimit);
      return true;
    }
    KcRow* pRow = AddRow(pRowset);
    if (pRow == nullptr) return false;
    pQuery->GotRow(pRow);
    if (pClient != nullptr) pClient->OnReturnRow(pQuery, pRow);
    pRow->Release();
    ++nCount;
    pRowset->MoveNext();
  }
  return true;
}

template <class Rowset, class NewRowset>
bool KcDbConnThread::RunSelect(KcDbQuery* pBase, bool bLive, NewRowset newRowset, UINT nOpenType, DWORD dwOptions) {
  auto* pQuery = static_cast<KcDbQueryStatements*>(pBase);
  SetLastError(CString());
  KcDbQueryResultsClient* pClient = nullptr;
  pQuery->GetResultsClient(&pClient);
  int nLimit = pQuery->GetMaxRows();
  if (int nClientLimit = 0; pClient != nullptr && pClient->LimitMaxRowCount(&nClientLimit)) nLimit = nClientLimit;
  bool bBlockOpen = false;
  bool bSuccess = bLive;
  CString strError;
  KcSelectParams* pParams = pQuery->GetParams();
  // The values of statement nIndex of a list bound; false (with the error
  // told) when they cannot be.
  auto bind = [&](std::vector<KcSqlParams>* pSets, KcSqlParams* pOne, int nIndex) {
    KcSqlParams* pValues = pParams == nullptr ? nullptr : pSets != nullptr ? KcSelectParams::At(*pSets, nIndex) : pOne;
    return BindValues(pValues);
  };
  int nStatement = 0;
  for (POSITION position = pQuery->GetSetupStatements()->GetHeadPosition(); bSuccess && position != nullptr;
       ++nStatement) {
    const CString* pStatement = pQuery->GetSetupStatements()->GetNext(position);
    if (pQuery->Completed()) m_bTerminateRequest = true;
    if (m_bTerminateRequest) {
      bSuccess = false;
      break;
    }
    if (!bind(pParams != nullptr ? &pParams->setup : nullptr, nullptr, nStatement)) {
      bSuccess = false;
    } else if (!RunListStatement(pQuery, pClient, *pStatement, bBlockOpen, strError)) {
      SetQueryError(strError);
      bSuccess = false;
    }
  }
  if (bSuccess && !bind(nullptr, pParams != nullptr ? &pParams->select : nullptr, 0)) bSuccess = false;
  if (bSuccess) {
    Rowset* pRowset = nullptr;
    try {
      pRowset = newRowset();
    } catch (CMemoryException* pException) {
      pException->Delete();
    }
    if (pRowset == nullptr) {
      SetMemoryError();
      bSuccess = false;
    } else {
      try {
        if (pClient != nullptr) pClient->OnIssueQuery(m_pConn, pQuery, pQuery->GetQueryString());
        bSuccess = pRowset->Open(nOpenType, pQuery->GetQueryString(), dwOptions) &&
                   FetchRows(pQuery, pClient, pRowset, nLimit);
      } catch (CException* pException) {
        TakeException(pException);
        bSuccess = false;
      } catch (...) {
        SetQueryError(UnexpectedErrorText());
        bSuccess = false;
      }
      if (pRowset->IsOpen()) pRowset->Close();
      delete pRowset;
    }
  }
  if (bLive) {
    nStatement = 0;
    for (POSITION position = pQuery->GetCleanupStatements()->GetHeadPosition(); position != nullptr; ++nStatement) {
      const CString* pStatement = pQuery->GetCleanupStatements()->GetNext(position);
      if (!bind(pParams != nullptr ? &pParams->cleanup : nullptr, nullptr, nStatement)) {
        bSuccess = false;
      } else if (!RunListStatement(pQuery, pClient, *pStatement, bBlockOpen, strError) && bSuccess) {
        SetQueryError(strError);
        bSuccess = false;
      }
    }
  }
  BindValues(nullptr);
  if (!bSuccess) TellQueryError(pQuery, pClient);
  if (bBlockOpen && bLive && m_bConnected) {
    const CString strClose = bSuccess ? "commit work;" : "rollback work;";
    if (pClient != nullptr) pClient->OnIssueQuery(m_pConn, pQuery, strClose);
    CString strCloseError;
    if (!m_pConn->ExecStatement(strClose, &strCloseError) && bSuccess) {
      SetQueryError(strCloseError);
      bSuccess = false;
      TellQueryError(pQuery, pClient);
    }
  }
  if (pClient != nullptr) pClient->Release();
  return bSuccess;
}
