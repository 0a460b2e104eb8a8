/*
 * Imports a database's catalogue workbook on a worker thread and reports the end to that database;
 * DoWork stores the import's answer before SetEndThread, and DoTerm passes it on unless the thread
 * was stopped.
 */
#include "client/korbench/query/load_catalog_thread.h"

#include "client/korbench/query/dbms.h"
#include "client/korbench/workbook/workbook_tree.h"
#include "resources/korbenchres/resource.h"

void KcLoadCatalogThread::DoWork(DWORD) {
  // Without a manager m_bImported stays false, and DoTerm reports that.
  if (m_pDbms->GetDbMgr() != nullptr)
    m_bImported = KcWorkbookTree::BackgroundImport(m_pDbms, m_pDbms->GetCatalogWorkbookDirect());
  SetEndThread();
}

void KcLoadCatalogThread::DoTerm(DWORD) {
  if (m_bStopped)
    m_pDbms->OnCatalogStopped();
  else
    m_pDbms->OnCatalogLoaded(m_bImported);
}

KcCatalogIsLoadingDlg::KcCatalogIsLoadingDlg(CWnd* pParent) : CDialog(IDD_CATALOG_IS_LOADING, pParent) {}
