/*
 * Keeps the list of open queries behind one mutex and decides which must go, but closes none
 * itself: Admit and TakeIdle take entries out and hand them back for the caller to close. A query
 * passes Admit, enters with Opened, is marked by pairs of Asked and Answered, and leaves by
 * Finished, ForgetSession, TakeIdle or a later Admit. Asked, Answered and Finished do nothing for
 * a query that is no longer listed.
 */
#include "korweb/open_queries.h"

#include <algorithm>

#include "platform/kernel/clock.h"

namespace korweb {
namespace {

ULONGLONG Now() { return korvane::CurrentClock()->TickCount(); }

}  // namespace

// The caller must hold m_lock for as long as it uses the pointer, since an insertion or erasure in
// the vector can invalidate it.
KcOpenQueries::Entry* KcOpenQueries::FindLocked(const KcGatewaySession* session, unsigned requestId) {
  for (Entry& entry : m_entries)
    if (entry.key == session && entry.requestId == requestId) return &entry;
  return nullptr;
}

bool KcOpenQueries::Admit(const std::shared_ptr<KcGatewaySession>& session, const std::string& address,
                          std::vector<Held>& closeFirst) {
  closeFirst.clear();
  std::lock_guard<std::mutex> guard(m_lock);
  size_t ofSession = 0, ofAddress = 0;
  for (const Entry& entry : m_entries) {
    if (entry.key == session.get()) ++ofSession;
    if (entry.address == address) ++ofAddress;
  }
  // The session's oldest go first; they count against the address too.
  const size_t closing = ofSession >= m_perSession ? ofSession - m_perSession + 1 : 0;
  // With 4 per session and 16 per address, a session holding 4 closes one (4 - 4 + 1), so an
  // address at 16 passes with 15. A session holding 3 closes none, and the same address is refused
  // before anything is erased.
  if (ofAddress - closing >= m_perAddress) return false;
  for (auto it = m_entries.begin(); it != m_entries.end() && closeFirst.size() < closing;) {
    if (it->key != session.get()) {
      ++it;
      continue;
    }
    closeFirst.emplace_back(session, it->requestId);
    it = m_entries.erase(it);
  }
  return true;
}

void KcOpenQueries::Opened(const std::shared_ptr<KcGatewaySession>& session, const std::string& address,
                           unsigned requestId) {
  std::lock_guard<std::mutex> guard(m_lock);
  const ULONGLONG now = Now();
  m_entries.push_back(Entry{session, session.get(), address, requestId, now, now});
}

void KcOpenQueries::Asked(const KcGatewaySession* session, unsigned requestId) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (Entry* entry = FindLocked(session, requestId)) {
    ++entry->waiting;
    entry->lastAsked = Now();
  }
}

void KcOpenQueries::Answered(const KcGatewaySession* session, unsigned requestId) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (Entry* entry = FindLocked(session, requestId)) {
    if (entry->waiting > 0) --entry->waiting;
    // Idle time restarts at the answer: with a limit of 15000 ms, an ask made at 0 and answered at
    // 14000 leaves the query idle at 29000.
    entry->lastAsked = Now();
  }
}

void KcOpenQueries::Finished(const KcGatewaySession* session, unsigned requestId) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                 [&](const Entry& entry) { return entry.key == session && entry.requestId == requestId; }),
                  m_entries.end());
}

void KcOpenQueries::ForgetSession(const KcGatewaySession* session) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                 [&](const Entry& entry) { return entry.key == session; }),
                  m_entries.end());
}

std::vector<KcOpenQueries::Held> KcOpenQueries::TakeIdle() {
  std::vector<Held> idle;
  std::lock_guard<std::mutex> guard(m_lock);
  const ULONGLONG now = Now();
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    std::shared_ptr<KcGatewaySession> session = it->session.lock();
    const bool gone = !session;
    // An entry whose session is gone is dropped without being handed back, as there is no session
    // left to name. Otherwise the locked pointer moves into the result and keeps the session alive
    // for the caller.
    if (gone || (it->waiting == 0 && now - it->lastAsked >= m_idleMilliseconds)) {
      if (!gone) idle.emplace_back(std::move(session), it->requestId);
      it = m_entries.erase(it);
    } else {
      ++it;
    }
  }
  return idle;
}

bool KcOpenQueries::Holds(const KcGatewaySession* session) {
  std::lock_guard<std::mutex> guard(m_lock);
  return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& entry) { return entry.key == session; });
}

size_t KcOpenQueries::Count() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_entries.size();
}

}  // namespace korweb
