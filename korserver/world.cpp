/*
 * Loads a world from a compound file or a separate access file, then hands out accounts, stored
 * queries and item paths from what was read. Load must come first: it settles the folder, fills
 * the access file object and the query map, and decides whether the shared anonymous account
 * exists, on which two of the Attach methods rely. A recursive mutex guards that state, while the
 * session state and last access time are atomics that the world manager reads when it looks for
 * worlds to unload. The world owns one reference to each object in its maps.
 */
#include "korserver/world.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "common/dblink/data_source_info.h"
#include "common/dblink/query_res.h"
#include "common/dblink/world_access_file.h"
#include "datapak/compound_file.h"
#include "korserver/client_statements.h"
#include "korserver/execute_request.h"
#include "korserver/module_state.h"
#include "korserver/request_context.h"
#include "korserver/server_time.h"
#include "korserver/text_conversions.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/registry.h"
#include "korserver/world_manager.h"
#include "platform/kernel/codepage.h"
#include "resources/korserver/resource.h"

namespace {

std::atomic<KcWorldQueryMaker> g_queryMaker{nullptr};

// The path with links and "." or ".." resolved; empty when it does not exist.
CString RealPath(const CString& strPath) {
  char resolved[PATH_MAX + 1] = {};
  return realpath(LPCTSTR(strPath), resolved) != nullptr ? CString(resolved) : CString();
}

// The map owns one reference per value, so each is given back before the entries are dropped.
template <class Map>
void ReleaseAll(Map& map) {
  for (auto& entry : map) entry.second->Release();
  map.clear();
}

}  // namespace

// Hands back the maker set before, so a caller can restore it. A change affects only query streams
// read afterwards, since ReadWorldFile fetches the pointer anew for each one.
KcWorldQueryMaker KcWorld::SetQueryMaker(KcWorldQueryMaker maker) { return g_queryMaker.exchange(maker); }

KcWorld* KcWorld::Create() {
  auto* pWorld = new (std::nothrow) KcWorld();
  if (pWorld == nullptr) return nullptr;
  pWorld->m_pSceneDirectory = korserver::KcSceneDirectory::Create();
  if (pWorld->m_pSceneDirectory == nullptr || FAILED(pWorld->CreateMarshaler())) {
    // Dropping the only reference destroys the half-made world; the destructor copes because it
    // tests both pointers for null.
    pWorld->Release();
    return nullptr;
  }
  // A world made and never touched can still expire.
  pWorld->m_nLastAccessTime = korserver::CurrentTime32();
  return pWorld;
}

// Made with the world: before a load its storage type is the repository's.
KcWorld::KcWorld() : m_pAccessFile(std::make_unique<KcWorldAccessFile>()) {}

KcWorld::~KcWorld() {
  ReleaseAll(m_scenes);
  ReleaseAll(m_queries);
  ReleaseAll(m_libraries);
  ReleaseAll(m_stockData);
  if (m_pAnonymousAccount != nullptr) m_pAnonymousAccount->Release();
  if (m_pSceneDirectory != nullptr) m_pSceneDirectory->Release();
}

void* KcWorld::FindInterface(REFIID riid) {
  if (IsEqualIID(riid, IID_IPacketClient)) return static_cast<IPacketClient*>(this);
  // The container is a member rather than a base, so callers get that member's address.
  if (IsEqualIID(riid, IID_IConnectionPointContainer))
    return static_cast<IConnectionPointContainer*>(&m_connectionPoints);
  return nullptr;
}

HRESULT KcWorld::Load(const CString& strWorldName) {
  if (strWorldName.IsEmpty()) return E_INVALIDARG;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (m_bLoaded) return m_hrLoad;
  // Set before the attempt, so a failure is kept too: later calls get the same error without
  // reading the file again. Callers on other threads wait on the mutex during the load, then read
  // its result.
  m_bLoaded = true;
  m_hrLoad = LoadLocked(strWorldName);
  return m_hrLoad;
}

HRESULT KcWorld::LoadLocked(const CString& strWorldName) {
  m_strWorldName = strWorldName;
  m_strRealPath = KcWorldManager::WorldKey(strWorldName);
  // "/srv/worlds/Harbor.kor" gives nSlash 11, folder "/srv/worlds/", base name "Harbor" and
  // extension ".kor". Without a separator nSlash is -1, so the folder stays empty and Mid(0) takes
  // the whole name.
  const int nSlash = std::max(strWorldName.ReverseFind('/'), strWorldName.ReverseFind('\\'));
  m_strWorldFolder = strWorldName.Left(nSlash + 1);
  const CString strFileName = strWorldName.Mid(nSlash + 1);
  const int nDot = strFileName.ReverseFind('.');
  m_strBaseName = nDot >= 0 ? strFileName.Left(nDot) : strFileName;
  CString strExtension = nDot >= 0 ? strFileName.Mid(nDot) : CString();
  strExtension.MakeLower();

  if (strExtension == ".kor" || strExtension.IsEmpty()) {
    if (!ReadWorldFile(strWorldName)) return E_FAIL;
  } else if (strExtension == ".kwa") {
    CString strError;
    if (!m_pAccessFile->ReadFile(strWorldName, &strError)) return E_FAIL;
  } else {
    return E_FAIL;
  }

  KcDataSourceInfo* pInfo = m_pAccessFile->GetResourceDataSourceInfo();
  // Without resource settings the account is still made, with blank name and password. With
  // settings, either kind of access is enough, so the account may exist although anonymous access
  // is off.
  if (pInfo == nullptr || pInfo->GetAnonymousAccess() || pInfo->GetAuthenticatedWebAccess()) {
    m_pAnonymousAccount =
        KcAccount::Create(true, pInfo != nullptr ? CString(pInfo->GetAnonymousUserName()) : CString(),
                          pInfo != nullptr ? CString(pInfo->GetAnonymousPassword()) : CString(), m_strWorldName);
    if (m_pAnonymousAccount == nullptr) return E_OUTOFMEMORY;
  }
  // With database storage a pool that cannot be made fails the whole load, and the account is
  // dropped rather than kept without connections.
  if (m_pAnonymousAccount != nullptr && m_pAccessFile->GetStorageType() == STORAGE_DATABASE) {
    const HRESULT hr =
        pInfo != nullptr
            ? m_pAnonymousAccount->CreateConnectionPool(pInfo, m_pAccessFile->GetMaxAnonymousConnections(), nullptr)
            : E_FAIL;
    if (FAILED(hr)) {
      m_pAnonymousAccount->Release();
      m_pAnonymousAccount = nullptr;
      return hr;
    }
  }
  return S_OK;
}

// Succeeds only when the file holds exactly one .kwa stream and every .qry stream becomes a query;
// their order is free and other streams are skipped. Queries cached before a failure stay in the
// map until the world is destroyed.
bool KcWorld::ReadWorldFile(const CString& strPath) {
  KcCompoundFile file(strPath);
  if (!file.ReadFile()) return false;
  bool bAccessRead = false;
  try {
    const TPtrList<KcCompoundFile::KsStream>& streams = file.GetStreamList();
    for (POSITION pos = streams.GetHeadPosition(); pos != nullptr;) {
      const KcCompoundFile::KsStream* pStream = streams.GetNext(pos);
      const int nDot = pStream->m_name.ReverseFind('.');
      if (nDot < 0) continue;
      CString strExtension = pStream->m_name.Mid(nDot);
      strExtension.MakeLower();
      if (strExtension != ".kwa" && strExtension != ".qry") continue;
      // The memory file works on the stream's own buffer, so the compound file must outlive the
      // archive. The const_cast only fits the constructor: the archive is opened for loading.
      CMemFile memory(reinterpret_cast<BYTE*>(const_cast<char*>(LPCTSTR(pStream->m_data))),
                      static_cast<UINT>(pStream->m_data.GetLength()));
      CArchive ar(&memory, CArchive::load, 4096);
      if (strExtension == ".kwa") {
        if (bAccessRead) return false;
        m_pAccessFile->Serialize(ar);
        bAccessRead = true;
        continue;
      }
      const CString strQueryName = pStream->m_name.Left(nDot);
      // Names are compared without case: "Trees.qry" is kept as "TREES", so a further "trees.qry"
      // fails the load, as does a stream called just ".qry".
      CString strKey = strQueryName;
      strKey.MakeUpper();
      if (strQueryName.IsEmpty() || m_queries.count(strKey) != 0) return false;
      KcQueryRes* pQueryRes = new KcQueryRes();
      try {
        pQueryRes->Serialize(ar);
      } catch (...) {
        // Serialize can throw halfway; the outer handlers do not know this object, so it is
        // released here.
        pQueryRes->Release();
        throw;
      }
      const KcWorldQueryMaker maker = g_queryMaker.load();
      IQuery* pQuery = nullptr;
      const HRESULT hr = maker != nullptr ? maker(strQueryName, pQueryRes, &pQuery) : E_FAIL;
      pQueryRes->Release();
      if (FAILED(hr) || pQuery == nullptr) return false;
      // The reference returned by the maker passes to the map.
      m_queries.emplace(strKey, pQuery);
    }
  } catch (CException* e) {
    // MFC exceptions are thrown by pointer and must be deleted by whoever catches them.
    e->Delete();
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return bAccessRead;
}

bool KcWorld::ResolveItemPath(const CString& strItemName, CString& strPath) const {
  strPath.Empty();
  const int nLength = strItemName.GetLength();
  // The strlen test finds an embedded zero byte: strlen stops there while GetLength counts past
  // it, and the file calls below would see only the shortened name.
  if (nLength == 0 || strItemName[0] == '.' || strItemName.Find('/') >= 0 || strItemName.Find('\\') >= 0 ||
      std::strlen(LPCTSTR(strItemName)) != static_cast<size_t>(nLength))
    return false;
  // An empty folder means the world was named without a path, so items are sought in the current
  // directory.
  const CString strFolder = RealPath(m_strWorldFolder.IsEmpty() ? CString(".") : m_strWorldFolder);
  if (strFolder.IsEmpty()) return false;
  const CString strJoined = strFolder + "/" + strItemName;
  const CString strReal = RealPath(strJoined);
  if (strReal.IsEmpty()) {
    // Not there (yet): the name holds no separator, so it stays in the folder
    // unless it is a dangling link.
    struct stat info {};
    if (lstat(LPCTSTR(strJoined), &info) == 0) return false;
    strPath = strJoined;
    return true;
  }
  // The separator belongs to the comparison: with folder "/srv/w", the path "/srv/w2/a" shares six
  // characters but does not begin with "/srv/w/".
  if (strReal.GetLength() <= strFolder.GetLength() + 1 || strReal.Left(strFolder.GetLength() + 1) != strFolder + "/")
    return false;
  strPath = strReal;
  return true;
}

IQuery* KcWorld::FindQuery(const CString& strQueryName) {
  CString strKey = strQueryName;
  strKey.MakeUpper();
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  const auto found = m_queries.find(strKey);
  if (found == m_queries.end()) return nullptr;
  found->second->AddRef();
  return found->second;
}

HRESULT KcWorld::AttachAnonymousUser(IAccount** account) {
  if (account == nullptr) return E_INVALIDARG;
  *account = nullptr;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  const KcDataSourceInfo* pInfo = m_pAccessFile->GetResourceDataSourceInfo();
  // Checked before the account, which may exist only for authenticated web access. Having no
  // settings counts as allowed.
  if (pInfo != nullptr && !pInfo->GetAnonymousAccess()) return E_ACCESSDENIED;
  if (m_pAnonymousAccount == nullptr) return E_FAIL;
  m_pAnonymousAccount->AddRef();
  *account = m_pAnonymousAccount;
  return S_OK;
}

// Neither name is read: authenticated users share the account that the load made.
HRESULT KcWorld::AttachAuthenticatedUser(LPCWSTR, LPCWSTR, IAccount** account) {
  if (account == nullptr) return E_INVALIDARG;
  *account = nullptr;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (m_pAnonymousAccount == nullptr) return E_ACCESSDENIED;
  m_pAnonymousAccount->AddRef();
  *account = m_pAnonymousAccount;
  return S_OK;
}

HRESULT KcWorld::AttachUser(LPCWSTR userName, LPCWSTR password, IAccount** account) {
  if (userName == nullptr || password == nullptr || account == nullptr) return E_INVALIDARG;
  *account = nullptr;
  CString strPassword = korserver::FromWide(password);
  KcAccount* pAccount = KcAccount::Create(false, korserver::FromWide(userName), strPassword, m_strWorldName);
  korserver::WipeString(strPassword);
  if (pAccount == nullptr) return E_OUTOFMEMORY;
  KcDataSourceInfo* pInfo = nullptr;
  LONG nMaximum = 0;
  {
    // The lock covers only the reading of the settings, so a slow login does not hold up other
    // callers of this world.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    pInfo = m_pAccessFile->GetResourceDataSourceInfo();
    nMaximum = m_pAccessFile->GetMaxNamedUserConnections();
  }
  if (pInfo == nullptr) {
    pAccount->Release();
    return E_FAIL;
  }
  // The pool logs in with the user's credentials: wrong ones refuse the login.
  const HRESULT hr = pAccount->CreateConnectionPool(pInfo, nMaximum, nullptr);
  if (FAILED(hr)) {
    pAccount->Release();
    return hr;
  }
  *account = pAccount;
  return S_OK;
}

void KcWorld::IncrementSessionCount() {
  ++m_nSessionCount;
  // A world in use again is no longer one to unload.
  m_bNoSessions = false;
}

// Going from 2 to 1 leaves the flag alone; going from 1 to 0 sets it, and ExpireWorlds may then
// unload the world once its last access is old enough.
void KcWorld::DecrementSessionCount() {
  if (--m_nSessionCount <= 0) m_bNoSessions = true;
}

HRESULT KcWorld::Touch() {
  m_nLastAccessTime = korserver::CurrentTime32();
  return S_OK;
}

HRESULT KcWorld::get_LastAccessTime(long* pVal) {
  if (pVal == nullptr) return E_INVALIDARG;
  *pVal = m_nLastAccessTime;
  return S_OK;
}

HRESULT KcWorld::OnPacketStreamBegin(ISelectRequest*) { return S_OK; }
HRESULT KcWorld::OnPacketAvailable(ISelectRequest*, IRequestFile*, long, long) { return S_OK; }
HRESULT KcWorld::OnPacketStreamComplete(ISelectRequest*, HRESULT) { return S_OK; }
