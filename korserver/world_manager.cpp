/*
 * Keeps one shared world per resolved path and hands it out with a reference, loading it on first
 * request. The map owns one reference to each world, so unloading only takes the world out of the
 * map; other holders keep it alive until they release it. The mutex guards the map alone, and
 * loads run outside it.
 */
#include "korserver/world_manager.h"

#include <climits>
#include <cstdlib>
#include <vector>

#include "korserver/text_conversions.h"
#include "korserver/world_server.h"

KcWorldManager::~KcWorldManager() { UnloadAllWorlds(nullptr); }

HRESULT KcWorldManager::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  if (IsEqualIID(riid, IID_IWorldManager)) {
    *ppv = static_cast<IWorldManager*>(this);
    AddRef();
    return S_OK;
  }
  return m_pServer->QueryInterface(riid, ppv);
}

// The manager has no count of its own: a reference to it keeps the server alive.
ULONG KcWorldManager::AddRef() { return m_pServer->AddRef(); }

ULONG KcWorldManager::Release() { return m_pServer->Release(); }

// Links and relative spellings of one file give the same key, hence one world. A path that cannot
// be resolved serves as its own key.
CString KcWorldManager::WorldKey(const CString& strWorldName) {
  char resolved[PATH_MAX + 1] = {};
  return realpath(LPCTSTR(strWorldName), resolved) != nullptr ? CString(resolved) : strWorldName;
}

HRESULT KcWorldManager::GetWorld(LPCWSTR worldName, IWorld** world) {
  if (worldName == nullptr || worldName[0] == 0 || world == nullptr) return E_INVALIDARG;
  *world = nullptr;
  const CString strName = korserver::FromWide(worldName);
  const CString strKey = WorldKey(strName);
  KcWorld* pWorld = nullptr;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = m_worlds.find(strKey);
    if (found != m_worlds.end()) {
      pWorld = found->second;
      pWorld->AddRef();
    } else {
      pWorld = KcWorld::Create();
      if (pWorld == nullptr) return E_OUTOFMEMORY;
      try {
        m_worlds.emplace(strKey, pWorld);
      } catch (const std::bad_alloc&) {
        pWorld->Release();
        return E_OUTOFMEMORY;
      }
      // The reference from Create now belongs to the map; this one is the caller's.
      pWorld->AddRef();
    }
  }
  // Loaded outside the manager lock: one world's load blocks only the
  // callers that ask for that world.
  const HRESULT hr = pWorld->Load(strName);
  if (FAILED(hr)) {
    // Lets a later request try afresh, since Load would repeat its first result. Passing pWorld
    // spares a newer world stored under the same key.
    Unload(strKey, pWorld);
    pWorld->Release();
    return hr;
  }
  *world = pWorld;
  return S_OK;
}

HRESULT KcWorldManager::Unload(const CString& strKey, KcWorld* pOnly) {
  KcWorld* pWorld = nullptr;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = m_worlds.find(strKey);
    if (found == m_worlds.end() || (pOnly != nullptr && found->second != pOnly)) return STG_E_PATHNOTFOUND;
    pWorld = found->second;
    m_worlds.erase(found);
  }
  pWorld->Release();
  return S_OK;
}

HRESULT KcWorldManager::UnloadWorld(LPCWSTR worldName) {
  if (worldName == nullptr) return E_INVALIDARG;
  return Unload(WorldKey(korserver::FromWide(worldName)), nullptr);
}

HRESULT KcWorldManager::UnloadAllWorlds(unsigned* count) {
  std::map<CString, KcWorld*> worlds;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    worlds.swap(m_worlds);
  }
  if (count != nullptr) *count = static_cast<unsigned>(worlds.size());
  for (auto& entry : worlds) entry.second->Release();
  return S_OK;
}

void KcWorldManager::ExpireWorlds(long nNow, long nWorldTimeout) {
  if (nWorldTimeout <= 0) return;
  std::vector<std::pair<CString, KcWorld*>> worlds;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto& entry : m_worlds) {
      // Keeps the world alive after the lock is released, even if another thread unloads it
      // meanwhile.
      entry.second->AddRef();
      worlds.emplace_back(entry.first, entry.second);
    }
  }
  for (auto& [strKey, pWorld] : worlds) {
    long nLastAccess = 0;
    pWorld->get_LastAccessTime(&nLastAccess);
    // With nNow 10000 and a timeout of 600, a last access at 9400 expires and one at 9401 does
    // not.
    if (nNow - nWorldTimeout >= nLastAccess && pWorld->HasNoSessions()) Unload(strKey, pWorld);
    pWorld->Release();
  }
}
