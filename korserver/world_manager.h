// The world manager: one per world server, contained in it (its references
// are the server's). It loads each world once and shares it among all
// sessions. Worlds are keyed by their real path with its letter case: two
// names of one file share a world, while a name in other case is another
// file.
#pragma once

#include <map>
#include <mutex>

#include "korserver/session_world_interfaces.h"
#include "korserver/world.h"
#include "platform/afx/afx.h"

class KcWorldServer;

class KcWorldManager final : public IWorldManager {
 public:
  explicit KcWorldManager(KcWorldServer* pServer) : m_pServer(pServer) {}
  ~KcWorldManager();

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;

  // Finds or loads the world; a world that failed to load leaves the
  // manager, so the next call tries afresh.
  HRESULT GetWorld(LPCWSTR worldName, IWorld** world) override;
  // STG_E_PATHNOTFOUND for a world not loaded.
  HRESULT UnloadWorld(LPCWSTR worldName) override;
  HRESULT UnloadAllWorlds(unsigned* count) override;

  // Unloads each world that no session uses and that was not touched for
  // the world time-out (0 or -1: never).
  void ExpireWorlds(long nNow, long nWorldTimeout);

  // The key of a world name: its real path, else the name as given.
  static CString WorldKey(const CString& strWorldName);

 private:
  HRESULT Unload(const CString& strKey, KcWorld* pOnly);

  KcWorldServer* m_pServer;
  std::mutex m_lock;
  std::map<CString, KcWorld*> m_worlds;
};
