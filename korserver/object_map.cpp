/*
 * Holds the one table that drives both object creation and registration. Creation looks a class id
 * up and calls the entry's maker, while registration runs each entry's script in table order and
 * then handles the type library. A null maker therefore still gets its class registered, but a
 * request to create it is refused.
 */
#include "korserver/object_map.h"

#include <climits>
#include <cstdlib>
#include <string>
#include <iterator>
#include <string_view>

#include "korserver/connection_pool.h"
#include "korserver/db_connection.h"
#include "korserver/execute_request.h"
#include "korserver/korserver_interfaces.h"
#include "korserver/request_file.h"
#include "korserver/select_request.h"
#include "korserver/type_library_tables.h"
#include "korserver/world_server.h"
#include "platform/kernel/module.h"
#include "platform/kernel/registry_batch.h"
#include "platform/kernel/resources.h"
#include "platform/ole/registrar.h"

namespace korserver {
namespace {

// A new row needs a matching REGISTRY resource under its id, since registration stops at the first
// entry whose script cannot be found. The count asserted below changes with it.
constexpr ObjectMapEntry kObjectMap[] = {
    {&CLSID_WorldManager, 102, "WorldManager", nullptr},
    {&CLSID_World, 103, "World", nullptr},
    {&CLSID_SessionManager, 104, "SessionManager", nullptr},
    {&CLSID_Session, 105, "Session", nullptr},
    {&CLSID_WorldServer, 106, "WorldServer", &KcWorldServer::CreateInstance},
    {&CLSID_Account, 107, "Account", nullptr},
    {&CLSID_RequestContext, 108, "RequestContext", nullptr},
    {&CLSID_SceneDirectory, 110, "SceneDirectory", nullptr},
    // The pool, request file, requests and database connection may be
    // made inside an outer object.
    {&CLSID_ConnectionPool, 111, "ConnectionPool", &KcConnectionPool::CreateInstance},
    {&CLSID_RequestFile, 112, "RequestFile", &KcRequestFile::CreateInstance},
    {&CLSID_SelectRequest, 113, "SelectRequest", &KcSelectRequest::CreateInstance},
    {&CLSID_ExecuteRequest, 114, "ExecuteRequest", &KcExecuteRequest::CreateInstance},
    {&CLSID_KorDbConnection, 115, "KorDbConnection", &KcDbConnection::CreateInstance},
    {&CLSID_Rowset, 116, "Rowset", nullptr},
    {&CLSID_StockData, 118, "StockData", nullptr},
    {&CLSID_Scene, 117, "Scene", nullptr},
    {&CLSID_Library, 119, "Library", nullptr},
    {&CLSID_Query, 120, "Query", nullptr},
    {&CLSID_DataSourceModel, 121, "DataSourceModel", nullptr},
};
static_assert(std::size(kObjectMap) == 19, "the nineteen registered classes");

// The module's path with links resolved, as registration writes it.
std::string RealModulePath(HINSTANCE hModule) {
  // An empty result stands for failure: the handle has no path, the path fills the buffer and may
  // be cut, or realpath cannot resolve it.
  char buffer[PATH_MAX + 1] = {};
  const DWORD length = GetModuleFileNameA(hModule, buffer, sizeof buffer);
  if (length == 0 || length >= sizeof buffer) return std::string();
  char resolved[PATH_MAX + 1] = {};
  return realpath(buffer, resolved) != nullptr ? std::string(resolved) : std::string();
}

}  // namespace

std::span<const ObjectMapEntry> ObjectMap() { return kObjectMap; }

HRESULT CreateServerObject(const CLSID& clsid, REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_INVALIDARG;
  *ppv = nullptr;
  // The first entry with the class id decides, so a listed class without a maker gets the same
  // answer as an unlisted one.
  for (const ObjectMapEntry& entry : kObjectMap)
    if (IsEqualGUID(*entry.clsid, clsid))
      return entry.create != nullptr ? entry.create(nullptr, riid, ppv) : CLASS_E_CLASSNOTAVAILABLE;
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT UpdateRegistration(HINSTANCE hModule, bool bRegister) {
  const std::string path = RealModulePath(hModule);
  // Checked before the write batch begins, so a module without a usable path touches no registry
  // entry.
  if (path.empty()) return SELFREG_E_CLASS;
  // The classes and the type library reach the registry in one write, which
  // another process registering the module at the same time waits for.
  const korvane::RegistryWriteBatch batch;
  // A failure returns at once: later entries and the type library are not reached, though the
  // scripts of earlier entries have already run.
  for (const ObjectMapEntry& entry : kObjectMap) {
    const HRSRC hResource = FindResourceA(hModule, MAKEINTRESOURCEA(entry.registrationResource), "REGISTRY");
    const HGLOBAL hData = hResource != nullptr ? LoadResource(hModule, hResource) : nullptr;
    if (hData == nullptr) return SELFREG_E_CLASS;
    // The view takes its length from the resource's size, because resource data need not end with
    // a zero byte.
    const std::string_view script(static_cast<const char*>(LockResource(hData)), SizeofResource(hModule, hResource));
    const HRESULT hr = korvane::ole::RunRegistrarScript(script, {{"MODULE", path}}, bRegister);
    if (FAILED(hr)) return hr;
  }
  return bRegister ? RegisterKorServerTypeLibrary(path) : UnregisterKorServerTypeLibrary();
}

}  // namespace korserver
