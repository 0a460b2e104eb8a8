/*
 * Holds one user's credentials and opens connection pools with them, one per data source.
 * CreateConnectionPool gets an empty pool from g_poolMaker, initializes it with the stored name
 * and password and files it in m_pools; GetConnectionPool only looks there and creates nothing.
 * m_lock guards the credentials and the pools, while the anonymous flag and world name are set in
 * Create and then only read. Passwords rest in KcSecretText, and the temporary copies made for a
 * call are overwritten after use.
 */
#include "korserver/session_account.h"

#include <string.h>

#include <cstring>

#include "common/dblink/data_source_info.h"
#include "korserver/object_map.h"
#include "korserver/text_conversions.h"

namespace korserver {

void KcSecretText::Set(const CString& strText) {
  // Must come before reset, which frees the old buffer and would leave the old text in freed
  // memory.
  Wipe();
  // One byte more than the text, for the terminator that lets Data() serve as a C string: "abc"
  // takes 4 bytes with m_nLength 3.
  m_pBytes.reset(new char[static_cast<size_t>(strText.GetLength()) + 1]);
  std::memcpy(m_pBytes.get(), LPCTSTR(strText), static_cast<size_t>(strText.GetLength()));
  m_nLength = static_cast<size_t>(strText.GetLength());
  m_pBytes[m_nLength] = 0;
}

CString KcSecretText::Get() const {
  return m_pBytes != nullptr ? CString(m_pBytes.get(), static_cast<int>(m_nLength)) : CString();
}

void KcSecretText::Wipe() {
  // A compiler may drop a memset on memory about to be freed; explicit_bzero is made to stay.
  if (m_pBytes != nullptr) explicit_bzero(m_pBytes.get(), m_nLength + 1);
  m_nLength = 0;
}

void WipeString(CString& strText) {
  // Zeros go in first, because Empty lets go of the buffer and its length.
  if (strText.GetLength() > 0) explicit_bzero(strText.LockBuffer(), static_cast<size_t>(strText.GetLength()));
  strText.Empty();
}

}  // namespace korserver

namespace {

HRESULT MakePoolObject(IConnectionPool** ppPool) {
  return korserver::CreateServerObject(CLSID_ConnectionPool, IID_IConnectionPool, reinterpret_cast<void**>(ppPool));
}

std::atomic<KcConnectionPoolMaker> g_poolMaker{&MakePoolObject};

}  // namespace

KcConnectionPoolMaker KcAccount::SetConnectionPoolMaker(KcConnectionPoolMaker maker) {
  // Null is replaced here, so g_poolMaker always holds a function and CreateConnectionPool can
  // call it without a test.
  return g_poolMaker.exchange(maker != nullptr ? maker : &MakePoolObject);
}

KcAccount* KcAccount::Create(bool bAnonymous, const CString& strUserName, const CString& strPassword,
                             const CString& strWorldName) {
  auto* pAccount = new (std::nothrow) KcAccount();
  if (pAccount == nullptr) return nullptr;
  if (FAILED(pAccount->CreateMarshaler())) {
    pAccount->Release();
    return nullptr;
  }
  pAccount->m_bAnonymous = bAnonymous;
  pAccount->m_strUserName = strUserName;
  pAccount->m_password.Set(strPassword);
  pAccount->m_strWorldName = strWorldName;
  return pAccount;
}

KcAccount::~KcAccount() {
  // Gives up only the account's own references; a pool that a caller still holds lives on.
  for (auto& entry : m_pools) entry.second->Release();
  m_pools.clear();
  // m_password wipes itself.
}

// Creation and lookup must both build their key here. Upper case makes hash names "Db1" and "DB1"
// share one pool.
CString KcAccount::PoolKey(KcDataSourceInfo* dataSource) {
  CString strKey = dataSource->BuildHashName();
  strKey.MakeUpper();
  return strKey;
}

HRESULT KcAccount::get_UserName(BSTR* userName) {
  if (userName == nullptr) return E_INVALIDARG;
  *userName = nullptr;
  // The name of an anonymous account is refused, with the output already set to null.
  if (m_bAnonymous) return E_ACCESSDENIED;
  std::lock_guard<std::mutex> guard(m_lock);
  return korserver::ToBstr(m_strUserName, userName);
}

HRESULT KcAccount::get_Password(BSTR* password) {
  if (password == nullptr) return E_INVALIDARG;
  *password = nullptr;
  return E_ACCESSDENIED;
}

// Pools already open were initialized with the old name; the new one counts for pools created
// later. The same holds for put_Password.
HRESULT KcAccount::put_UserName(LPCWSTR userName) {
  const CString strUserName = korserver::FromWide(userName);
  std::lock_guard<std::mutex> guard(m_lock);
  m_strUserName = strUserName;
  return S_OK;
}

HRESULT KcAccount::put_Password(LPCWSTR password) {
  CString strPassword = korserver::FromWide(password);
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_password.Set(strPassword);
  }
  korserver::WipeString(strPassword);
  return S_OK;
}

HRESULT KcAccount::get_Anonymous(long* pVal) {
  if (pVal == nullptr) return E_INVALIDARG;
  *pVal = m_bAnonymous ? 1 : 0;
  return S_OK;
}

// The pool argument may be null: the pool is still made and kept for GetConnectionPool.
HRESULT KcAccount::CreateConnectionPool(KcDataSourceInfo* dataSource, long maxConnections, IConnectionPool** pool) {
  if (pool != nullptr) *pool = nullptr;
  if (dataSource == nullptr || maxConnections < 1) return E_INVALIDARG;
  const CString strKey = PoolKey(dataSource);
  std::lock_guard<std::mutex> guard(m_lock);
  // An existing pool is not handed back here, whatever its connection limit; the caller gets it
  // from GetConnectionPool. The lock stays held through InitPool, so two threads cannot both make
  // one for the same source.
  if (m_pools.count(strKey) != 0) return E_FAIL;
  IConnectionPool* pPool = nullptr;
  HRESULT hr = g_poolMaker.load()(&pPool);
  if (FAILED(hr)) return hr == E_OUTOFMEMORY ? E_OUTOFMEMORY : hr;
  const std::u16string userName = korserver::ToWide(m_strUserName);
  CString strPassword = m_password.Get();
  std::u16string password = korserver::ToWide(strPassword);
  korserver::WipeString(strPassword);
  hr = pPool->InitPool(dataSource, userName.c_str(), password.c_str(), maxConnections);
  explicit_bzero(password.data(), password.size() * sizeof(char16_t));
  if (FAILED(hr)) {
    pPool->Release();
    return hr;
  }
  try {
    // The map takes over the reference from creation; a caller who wants the pool gets a second
    // one below.
    m_pools.emplace(strKey, pPool);
  } catch (const std::bad_alloc&) {
    pPool->Release();
    return E_OUTOFMEMORY;
  }
  if (pool != nullptr) {
    pPool->AddRef();
    *pool = pPool;
  }
  return S_OK;
}

HRESULT KcAccount::GetConnectionPool(KcDataSourceInfo* dataSource, IConnectionPool** pool) {
  if (dataSource == nullptr || pool == nullptr) return E_INVALIDARG;
  *pool = nullptr;
  const CString strKey = PoolKey(dataSource);
  std::lock_guard<std::mutex> guard(m_lock);
  const auto found = m_pools.find(strKey);
  // S_FALSE passes SUCCEEDED, so a caller must compare with S_OK or test the pointer, which is
  // null here.
  if (found == m_pools.end()) return S_FALSE;
  found->second->AddRef();
  *pool = found->second;
  return S_OK;
}
