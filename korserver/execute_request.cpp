/*
 * Carries one client statement through its life: SetExecuteStatement decodes and stores it,
 * ProcessRequest runs it on a connection inside a statement block, and SignalComplete publishes
 * the outcome that WaitUntilComplete, GetErrorMessage and GetResult read. ProcessRequest does not
 * signal completion; whoever runs it calls SignalComplete afterwards, or the waiters stay blocked.
 * The lock guards the texts and flags and is not held during connection calls.
 */
#include "korserver/execute_request.h"

#include <new>

#include "datapak/ui_utilities.h"
#include "korserver/client_statements.h"
#include "korserver/text_conversions.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/sync.h"

using korserver::FromWide;
using korserver::ToBstr;

HRESULT KcExecuteRequest::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) {
  return KcComObject::CreateInstance<KcExecuteRequest>(pUnkOuter, riid, ppv);
}

KcExecuteRequest* KcExecuteRequest::Create() { return CreateObject<KcExecuteRequest>(); }

// Manual reset and not signalled at first, so once set the event lets every wait through, early or
// late. When creation fails the handle stays null, and waiting or signalling returns E_FAIL.
KcExecuteRequest::KcExecuteRequest() : m_hComplete(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

KcExecuteRequest::~KcExecuteRequest() {
  if (m_hComplete != nullptr) CloseHandle(m_hComplete);
}

HRESULT KcExecuteRequest::WaitUntilComplete() {
  if (m_hComplete == nullptr) return E_FAIL;
  WaitForSingleObject(m_hComplete, INFINITE);
  std::lock_guard<std::mutex> guard(m_lock);
  return m_bSucceeded ? S_OK : E_FAIL;
}

void KcExecuteRequest::FailUnserved(const CString& strError) {
  {
    // The scope ends before SignalComplete, which takes the same non-recursive mutex and would
    // deadlock. The text is stored first, so a woken waiter finds it.
    std::lock_guard<std::mutex> guard(m_lock);
    m_strError = strError;
  }
  SignalComplete(0);
}

HRESULT KcExecuteRequest::SignalComplete(long success) {
  if (m_hComplete == nullptr) return E_FAIL;
  std::lock_guard<std::mutex> guard(m_lock);
  // Only the first outcome counts; a second call changes nothing.
  if (m_bCompleted) return E_UNEXPECTED;
  m_bCompleted = true;
  m_bSucceeded = success != 0;
  m_bCancelled = success == 0;
  // Set last and under the lock, so a woken waiter reads finished flags.
  SetEvent(m_hComplete);
  return S_OK;
}

void KcExecuteRequest::RecordError(IConnection* pConnection) {
  BSTR text = nullptr;
  if (SUCCEEDED(pConnection->GetLastError(&text))) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_strError = FromWide(text);
  }
  SysFreeString(text);
}

HRESULT KcExecuteRequest::ProcessRequest(IConnection* connection) {
  if (connection == nullptr) return E_INVALIDARG;
  std::u16string statement;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_bStarted) return E_UNEXPECTED;
    // Set before the checks below, so a request that fails one of them cannot run again or take a
    // new statement.
    m_bStarted = true;
    m_strError.Empty();
    m_strResult.Empty();
    // An empty statement fails without touching the connection.
    if (m_strStatement.IsEmpty()) return E_FAIL;
    if (m_bCancelled) return E_FAIL;
    statement = korvane::Utf8ToUtf16(std::string_view(m_strStatement, m_strStatement.GetLength()));
  }
  HRESULT hr = connection->BeginStatementBlock(0);
  if (FAILED(hr)) {
    RecordError(connection);
    return hr;
  }
  bool bCancelled;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    // SignalComplete(0) may have come while the block was opening; this last look keeps the
    // statement from running for a request already given up. After this point a cancellation is
    // not checked again.
    bCancelled = m_bCancelled;
  }
  if (bCancelled) {
    connection->EndStatementBlock(0);
    return E_FAIL;
  }
  hr = connection->ExecuteStatement(statement.c_str());
  if (FAILED(hr)) {
    // Read before the block ends, since a failing EndStatementBlock would replace the statement's
    // own error.
    RecordError(connection);
    connection->EndStatementBlock(0);
    return hr;
  }
  // The statement's result text is the connection's message now; the end
  // of the block replaces it only when it fails.
  BSTR result = nullptr;
  const HRESULT hrResult = connection->GetLastError(&result);
  const CString strResult = SUCCEEDED(hrResult) ? FromWide(result) : CString();
  SysFreeString(result);
  hr = connection->EndStatementBlock(1);
  if (FAILED(hr)) {
    RecordError(connection);
    return hr;
  }
  std::lock_guard<std::mutex> guard(m_lock);
  m_strResult = strResult;
  return S_OK;
}

HRESULT KcExecuteRequest::GetErrorMessage(BSTR* errMsg) {
  if (errMsg == nullptr) return E_INVALIDARG;
  *errMsg = nullptr;
  std::lock_guard<std::mutex> guard(m_lock);
  if (!m_bCompleted || m_bSucceeded) return E_UNEXPECTED;
  return ToBstr(m_strError, errMsg);
}

HRESULT KcExecuteRequest::SetQueryGroup(LPCWSTR group) {
  if (group == nullptr) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(m_lock);
  m_strQueryGroup = FromWide(group);
  return S_OK;
}

HRESULT KcExecuteRequest::GetQueryGroup(BSTR* group) {
  if (group == nullptr) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(m_lock);
  return ToBstr(m_strQueryGroup, group);
}

HRESULT KcExecuteRequest::GetExecuteStatement(BSTR* stmt) {
  if (stmt == nullptr) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(m_lock);
  return ToBstr(m_strStatement, stmt);
}

HRESULT KcExecuteRequest::SetExecuteStatement(LPCWSTR stmt) {
  if (stmt == nullptr) return E_INVALIDARG;
  CString strDecoded;
  if (!KcUtils::DecodeCanonicalString(FromWide(stmt), strDecoded)) return E_INVALIDARG;
  const CString strStatement = KcUtils::UTFEIGHT2T(strDecoded);
  // The check runs on the decoded text: an escape such as $3B has become a semicolon by now, which
  // the raw text would not show.
  if (!IsSingleStatement(strStatement)) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_bStarted) return E_UNEXPECTED;
  m_strStatement = strStatement;
  return S_OK;
}

HRESULT KcExecuteRequest::GetResult(BSTR* result) {
  if (result == nullptr) return E_INVALIDARG;
  *result = nullptr;
  std::lock_guard<std::mutex> guard(m_lock);
  if (!m_bCompleted || !m_bSucceeded) return E_UNEXPECTED;
  return ToBstr(m_strResult, result);
}
