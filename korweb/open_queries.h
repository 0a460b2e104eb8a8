// The queries that clients opened and have not finished, so that no client
// can hold the world data server's connections by leaving queries open: a
// session keeps at most `perSession` (opening one more closes its oldest
// first), an address at most `perAddress` (one more is refused), and a
// query that nobody asked a packet of for `idleMilliseconds` (of the
// replaceable clock) is handed back to be closed. A query whose packet is
// being waited for is never idle.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "korweb/world_gateway.h"
#include "platform/kernel/win_types.h"

namespace korweb {

class KcOpenQueries {
 public:
  using Held = std::pair<std::shared_ptr<KcGatewaySession>, unsigned>;  // a session and a request id

  KcOpenQueries(size_t perSession, size_t perAddress, ULONGLONG idleMilliseconds)
      : m_perSession(perSession), m_perAddress(perAddress), m_idleMilliseconds(idleMilliseconds) {}

  // Before a query of the session opens: false when the address holds its
  // maximum (nothing changes); otherwise the session's oldest queries that
  // must close to make room leave the list and are handed back.
  bool Admit(const std::shared_ptr<KcGatewaySession>& session, const std::string& address,
             std::vector<Held>& closeFirst);
  void Opened(const std::shared_ptr<KcGatewaySession>& session, const std::string& address, unsigned requestId);
  // A packet is asked for, and the ask is answered (a packet, a wait that
  // ran out); Finished when the query ended or was stopped.
  void Asked(const KcGatewaySession* session, unsigned requestId);
  void Answered(const KcGatewaySession* session, unsigned requestId);
  void Finished(const KcGatewaySession* session, unsigned requestId);
  // Forgets the queries of an ended session (the server closed them).
  void ForgetSession(const KcGatewaySession* session);
  // The queries idle past the idle time, taken out of the list.
  std::vector<Held> TakeIdle();
  // True while the session has a query open.
  bool Holds(const KcGatewaySession* session);
  size_t Count();

 private:
  struct Entry {
    std::weak_ptr<KcGatewaySession> session;
    const KcGatewaySession* key;
    std::string address;
    unsigned requestId;
    ULONGLONG opened;
    ULONGLONG lastAsked;
    int waiting = 0;
  };
  Entry* FindLocked(const KcGatewaySession* session, unsigned requestId);

  std::mutex m_lock;
  std::vector<Entry> m_entries;  // in the order the queries opened
  size_t m_perSession;
  size_t m_perAddress;
  ULONGLONG m_idleMilliseconds;
};

}  // namespace korweb
