// A session: one end user logged in through a client of the server. It
// carries the id the client hands back on every later call, the client's
// address, how the user logged in, the worlds attached to it with the
// account used for each, and the request contexts it has open.
#pragma once

#include <map>
#include <mutex>
#include <vector>

#include "korserver/com_object.h"
#include "korserver/session_world_interfaces.h"
#include "korserver/session_account.h"
#include "platform/afx/afx.h"
#include "platform/ole/connection_point.h"

// How a user logged in.
enum KeLoginKind : int {
  LOGIN_ANONYMOUS = 0,
  LOGIN_AUTHENTICATED = 1,  // user name and authentication type; the client authenticated the user
  LOGIN_NAMED = 2,          // user name and password
};

class KcSession final : public korserver::KcComObject<ISession, IID_ISession> {
 public:
  // A new session with one reference for the caller; null when memory
  // runs out.
  static KcSession* Create(unsigned nSessionId, const CString& strClientAddress);

  HRESULT get_SessionId(unsigned* pVal) override;
  HRESULT get_Anonymous(long* pVal) override;
  HRESULT AttachWorld(IWorld* world, IAccount* account) override;
  HRESULT DetachWorld(IWorld* world) override;
  HRESULT GetAccount(IWorld* world, IAccount** account) override;
  HRESULT GetWorld(LPCWSTR worldName, IWorld** world) override;
  HRESULT OpenRequest(IRequestContext* context, long* requestId) override;
  HRESULT GetRequestContext(long requestId, IRequestContext** context) override;
  // -1 terminates every open request and keeps them open.
  HRESULT CloseRequest(long requestId) override;
  HRESULT Touch() override;
  HRESULT get_LastAccessTime(long* pVal) override;
  HRESULT UpdateRequestTime() override;
  HRESULT get_LastRequestTime(long* pVal) override;

  // The login; the texts a kind does not use stay empty.
  void SetLogin(KeLoginKind eKind, const CString& strUserName, const CString& strSecondText);
  unsigned GetSessionId() const { return m_nSessionId; }
  const CString& GetClientAddress() const { return m_strClientAddress; }
  // The attached worlds, in attachment order, each with a reference.
  std::vector<IWorld*> CopyWorlds();
  // Closes each open request whose last access time is not after the
  // cut-off; a request whose id cannot be read is skipped.
  void CloseRequestsIdleSince(long nCutOff);

 private:
  KcSession() = default;
  ~KcSession() override;
  void* FindInterface(REFIID riid) override;

  std::recursive_mutex m_lock;
  unsigned m_nSessionId = 0;
  CString m_strClientAddress;
  KeLoginKind m_eLoginKind = LOGIN_ANONYMOUS;
  CString m_strUserName;
  CString m_strAuthenticationType;
  korserver::KcSecretText m_password;
  std::vector<IWorld*> m_worlds;
  std::map<IWorld*, IAccount*> m_accounts;
  std::map<long, IRequestContext*> m_requests;
  long m_nLastAccessTime = 0;
  long m_nLastRequestTime = 0;
  long m_nNextRequestId = 1;
  // Sessions have no events: the container has no connection points.
  korvane::ole::ConnectionPointContainer m_connectionPoints{static_cast<ISession*>(this), {}};
};
