// The session manager: one per world server, contained in it (its
// references are the server's). It makes sessions with ids that cycle
// within the "Concurrent Users" maximum, finds and ends them for a matching
// client address, expires idle sessions and idle requests for the
// watchdog, and writes the session count to the snapshot log.
#pragma once

#include <map>
#include <mutex>

#include "korserver/korserver_interfaces.h"
#include "korserver/session.h"
#include "platform/afx/afx.h"

class KcLog;
class KcWorldServer;

class KcSessionManager final : public ISessionManager, public ILoginErrorInfo {
 public:
  explicit KcSessionManager(KcWorldServer* pServer) : m_pServer(pServer) {}
  ~KcSessionManager();

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;

  // E_FAIL for an unknown id, E_ACCESSDENIED for another client address
  // (compared exactly); the session found is touched.
  HRESULT GetSession(unsigned sessionId, LPCWSTR clientAddress, ISession** session) override;
  HRESULT CreateSession(LPCWSTR worldName, LPCWSTR clientAddress, LPCWSTR userName, LPCWSTR password,
                        ISession** session) override;
  HRESULT CreateAnonymousSession(LPCWSTR worldName, LPCWSTR clientAddress, ISession** session) override;
  HRESULT CreateAuthenticatedSession(LPCWSTR worldName, LPCWSTR clientAddress, LPCWSTR userName,
                                     LPCWSTR authenticationType, ISession** session) override;
  HRESULT EndSession(unsigned sessionId, LPCWSTR clientAddress) override;
  // The driver's text of the calling thread's last log-in whose world's
  // data source did not open.
  HRESULT GetLastLoginError(BSTR* text) override;

  // Reads the maximum number of sessions ("Concurrent Users") again.
  void ReadMaximum();
  // Ends each session idle for at least the session time-out (since its
  // last access) or the interaction time-out (since its last request); -1
  // or 0 leaves a time-out out. An ended session leaves its worlds as
  // EndSession does, so a world whose sessions all expired can be unloaded.
  void ExpireSessions(long nNow, long nSessionTimeout, long nInteractionTimeout);
  // Closes every request context not touched after the cut-off.
  void ExpireRequests(long nCutOff);
  // "Session count: %d" when the count changed since the last line.
  void WriteSnapshot(KcLog* pLog);
  // The server's shut-down: every session leaves the manager.
  void EndAllSessions();
  // The number of sessions.
  size_t GetSessionCount();

 private:
  HRESULT CreateLoggedInSession(KeLoginKind eKind, LPCWSTR worldName, LPCWSTR clientAddress, LPCWSTR userName,
                                LPCWSTR secondText, ISession** session);
  HRESULT CreateSessionOfLogin(KeLoginKind eKind, LPCWSTR worldName, LPCWSTR clientAddress, LPCWSTR userName,
                               LPCWSTR secondText, ISession** session);
  // Under the manager lock: a session under the next free id, entered in
  // the map; null when every id is taken or memory runs out.
  KcSession* MakeSession(const CString& strClientAddress);
  // Takes the session out of the map; its worlds' session counts are
  // lowered and the ending is logged. Under the manager lock.
  void RemoveSession(std::map<unsigned, KcSession*>::iterator it, bool bLeaveWorlds);
  void WriteDynamicLine(const CString& strLine);

  KcWorldServer* m_pServer;
  std::recursive_mutex m_lock;
  std::map<unsigned, KcSession*> m_sessions;
  unsigned m_nNextId = 1;
  int m_nMaxSessions = 1000;
};
