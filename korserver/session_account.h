// An account: the credentials with which one user reaches the data sources
// of one world, and the connection pool opened for each data source with
// them. Worlds make accounts; sessions hold them.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "korserver/com_object.h"
#include "korserver/session_world_interfaces.h"
#include "platform/afx/afx.h"

namespace korserver {

// A secret text (a password) whose bytes are overwritten with zeros when it
// is replaced or goes, so that no copy of it stays in freed memory.
class KcSecretText {
 public:
  KcSecretText() = default;
  ~KcSecretText() { Wipe(); }
  KcSecretText(const KcSecretText&) = delete;
  KcSecretText& operator=(const KcSecretText&) = delete;

  void Set(const CString& strText);
  // The text as a new string (the caller wipes what it keeps).
  CString Get() const;
  // Overwrites the bytes with zeros; the storage is kept, empty.
  void Wipe();
  const char* Data() const { return m_pBytes.get(); }

 private:
  std::unique_ptr<char[]> m_pBytes;
  size_t m_nLength = 0;
};

// Overwrites a string's bytes with zeros and empties it.
void WipeString(CString& strText);

}  // namespace korserver

// Makes the connection pool an account opens: the pool class's own
// creation (through the object map) unless a test sets another.
using KcConnectionPoolMaker = HRESULT (*)(IConnectionPool** ppPool);

class KcAccount final : public korserver::KcComObject<IAccount, IID_IAccount> {
 public:
  // A new account with one reference for the caller, or null when memory
  // runs out.
  static KcAccount* Create(bool bAnonymous, const CString& strUserName, const CString& strPassword,
                           const CString& strWorldName);

  HRESULT get_UserName(BSTR* userName) override;
  // Never answered: a password does not leave the server (E_ACCESSDENIED).
  HRESULT get_Password(BSTR* password) override;
  HRESULT CreateConnectionPool(KcDataSourceInfo* dataSource, long maxConnections, IConnectionPool** pool) override;
  HRESULT GetConnectionPool(KcDataSourceInfo* dataSource, IConnectionPool** pool) override;
  HRESULT get_Anonymous(long* pVal) override;
  HRESULT put_UserName(LPCWSTR userName) override;
  HRESULT put_Password(LPCWSTR password) override;

  // The name of the world that made the account.
  const CString& GetWorldName() const { return m_strWorldName; }

  // The maker of connection pools for every account; returns the one it
  // replaces. Null restores the pool class's own creation.
  static KcConnectionPoolMaker SetConnectionPoolMaker(KcConnectionPoolMaker maker);

 private:
  KcAccount() = default;
  ~KcAccount() override;
  static CString PoolKey(KcDataSourceInfo* dataSource);

  std::mutex m_lock;
  bool m_bAnonymous = false;
  CString m_strUserName;
  korserver::KcSecretText m_password;
  CString m_strWorldName;
  std::map<CString, IConnectionPool*> m_pools;
};
