/*
 * Owns the contents of one world (global resources, scenes, stock data and registered stock items)
 * and answers look-ups by name. A scene name becomes a token and then a lower-case key, which is
 * looked up in one of two maps: one gives the cached scene, the other a position in the full scene
 * list. The maps hold no references, so a change to the lists has to be matched in them. Serialize
 * moves the parts in one fixed sequence and rebuilds the maps once the scenes are read.
 * IndexScenes and FreeStockItems take no lock of their own.
 */
#include "axl/world/world_app.h"

#include "axl/functions/exec_res.h"
#include "axl/functions/owned_list.h"
#include "gpk/objects/stock_image.h"
#include "gpk/props/file_format_exception.h"
#include "gpk/props/variable.h"
#include "platform/afx/utf8_case.h"

namespace {

constexpr uint32_t kWorldMagic = 0x27182818;
constexpr WORD kWorldVersion = 263;
// Versions from here up to 262 are recognised as old worlds and refused with an exception of their
// own.
constexpr WORD kOldestOldWorldVersion = 257;

}  // namespace

KcWorldApp::KcWorldApp() : m_globals(new KcGlobalRes), m_stockData(new KcStockDataDLP) {}

KcWorldApp::KcWorldApp(const KcVariableDLP* variables, const KcViewerClassHDP* viewerClasses,
                       KcStockDataDLP* stockData, const KcExecResDLP* resources, KcPageSetup* pageSetup)
    : m_globals(new KcGlobalRes(nullptr, variables, viewerClasses, resources, pageSetup)),
      m_stockData(stockData != nullptr ? stockData : new KcStockDataDLP) {}

KcWorldApp::~KcWorldApp() {
  // The items registered from stock data go before the data itself.
  FreeStockItems();
  m_cachedScenes.RemoveAll();
  m_allScenes.RemoveAll();
  delete m_stockData;
  delete m_globals;
}

ULONG KcWorldApp::Release() {
  // The count is kept in a local because the member is gone after the delete.
  const ULONG count = --m_refCount;
  if (count == 0) delete this;
  return count;
}

void KcWorldApp::FreeStockItems() {
  // Unregistering needs the items alive, so it precedes the deletes. RemoveAll then drops the dead
  // pointers, because DeleteContents goes on using the list.
  m_stockItems.UnregisterAll();
  for (POSITION position = m_stockItems.GetHeadPosition(); position != nullptr;)
    delete m_stockItems.GetNext(position);
  m_stockItems.RemoveAll();
}

// ------------------------------------------------------------- globals

void KcWorldApp::SetGlobalRes(KcGlobalRes* globals) {
  CSingleLock lock(&m_lock, TRUE);
  // Ownership passes to this object. Passing the current globals again must do nothing, or the
  // delete below would destroy the object being kept.
  if (globals == nullptr || globals == m_globals) return;
  delete m_globals;
  m_globals = globals;
}

CString KcWorldApp::GetName() const {
  CSingleLock lock(&m_lock, TRUE);
  return m_globals->GetWorldName();
}

void KcWorldApp::SetName(const CString& name) {
  CSingleLock lock(&m_lock, TRUE);
  m_globals->SetWorldName(name);
}

bool KcWorldApp::PrompConnInfo() const {
  CSingleLock lock(&m_lock, TRUE);
  return m_globals->GetPromptLogin();
}

CString KcWorldApp::GetInitialSceneToken() const {
  CSingleLock lock(&m_lock, TRUE);
  return KcSceneInfo::CreateTokenName(m_globals->GetInitialSceneName());
}

void KcWorldApp::SetInitialScene(const CString& name) {
  CSingleLock lock(&m_lock, TRUE);
  m_globals->SetInitialSceneName(name);
}

KcVariableDLP* KcWorldApp::GetVariableList() const {
  // The lock covers fetching the pointer, not what the caller does with the list afterwards.
  CSingleLock lock(&m_lock, TRUE);
  return m_globals->GetParameters();
}

KcVariable* KcWorldApp::GetVariable(const CString& name) const {
  CSingleLock lock(&m_lock, TRUE);
  return m_globals->GetParameters()->GetVariable(name);
}

KcViewerClass* KcWorldApp::GetViewerClass(const CString& name) const {
  CSingleLock lock(&m_lock, TRUE);
  return m_globals->GetViewerClasses()->GetClass(name);
}

void KcWorldApp::GetViewerClassList(TRefPtrList<KcViewerClass>& classes) const {
  CSingleLock lock(&m_lock, TRUE);
  m_globals->GetViewerClasses()->GetClasses(classes);
}

KcExecRes* KcWorldApp::GetResource(const CString& name) const {
  CSingleLock lock(&m_lock, TRUE);
  return m_globals->GetExecResources()->Find(name);
}

bool KcWorldApp::GetIdentifier(const CString& name, KcGlobalRes::KeGidType type, CString* found) const {
  CSingleLock lock(&m_lock, TRUE);
  return m_globals->GetIdentifier(name, type, found);
}

// -------------------------------------------------------------- scenes

KcSceneInfoDLP* KcWorldApp::GetSceneInfoList() const {
  CSingleLock lock(&m_lock, TRUE);
  return m_globals->GetDirectory();
}

KcSceneInfo* KcWorldApp::GetSceneInfo(const CString& name) const {
  CSingleLock lock(&m_lock, TRUE);
  return m_globals->GetDirectory()->GetScene(KcSceneInfo::CreateTokenName(name), true);
}

bool KcWorldApp::AddSceneInfo(KcSceneInfo* info) {
  if (info == nullptr) return false;
  CSingleLock lock(&m_lock, TRUE);
  KcSceneInfoDLP* directory = m_globals->GetDirectory();
  // The test and the append run under one lock, so two infos with the same token cannot both get
  // in through here.
  if (directory->GetScene(info->GetTokenName(), true) != nullptr) return false;
  directory->AddTail(info);
  return true;
}

// Tokens that differ only in letter case share one key.
std::string KcWorldApp::SceneKey(const CString& token) { return korvane::Utf8ToLower(token.GetString()); }

// Rebuilds both maps from the lists; the caller holds the lock where other threads may be active.
// Where scenes share a key, emplace keeps the first one.
void KcWorldApp::IndexScenes() {
  m_cachedByKey.clear();
  m_allByKey.clear();
  for (POSITION position = m_cachedScenes.GetHeadPosition(); position != nullptr;) {
    KcScene* scene = m_cachedScenes.GetNext(position);
    if (scene != nullptr) m_cachedByKey.emplace(SceneKey(scene->GetTokenName()), scene);
  }
  int index = 0;
  // The index advances over null entries too, so it stays the true position in m_allScenes.
  for (POSITION position = m_allScenes.GetHeadPosition(); position != nullptr; ++index) {
    const KcScene* scene = m_allScenes.GetNext(position);
    if (scene != nullptr) m_allByKey.emplace(SceneKey(scene->GetTokenName()), index);
  }
}

KcScene* KcWorldApp::GetScene(const CString& name) const {
  CSingleLock lock(&m_lock, TRUE);
  const auto found = m_cachedByKey.find(SceneKey(KcScene::CreateTokenName(name)));
  return found != m_cachedByKey.end() ? found->second : nullptr;
}

int KcWorldApp::GetSceneIndex(const CString& name) const {
  CSingleLock lock(&m_lock, TRUE);
  const auto found = m_allByKey.find(SceneKey(KcScene::CreateTokenName(name)));
  // A scene that is not found answers -2, not -1.
  return found != m_allByKey.end() ? found->second : -2;
}

bool KcWorldApp::AddScene(KcScene* scene) {
  if (scene == nullptr) return false;
  CSingleLock lock(&m_lock, TRUE);
  std::string key = SceneKey(scene->GetTokenName());
  // The emplace is both the duplicate test and the insertion; when it fails, neither list has been
  // touched.
  if (!m_cachedByKey.emplace(key, scene).second) return false;
  m_cachedScenes.AddTail(scene);
  // The count before the append is the new position: with three scenes present, the new one gets
  // 3. A key already in the full list keeps its old entry and position.
  if (m_allByKey.emplace(std::move(key), static_cast<int>(m_allScenes.GetCount())).second) m_allScenes.AddTail(scene);
  return true;
}

void KcWorldApp::RemoveScene(KcScene* scene) {
  CSingleLock lock(&m_lock, TRUE);
  if (scene == nullptr || m_cachedScenes.Find(scene) == nullptr) return;
  // Taken before the removal, which may release the last reference to the scene. m_allScenes is
  // left as it is, so the positions in m_allByKey stay right.
  const std::string key = SceneKey(scene->GetTokenName());
  m_cachedScenes.Remove(scene);
  const auto found = m_cachedByKey.find(key);
  if (found == m_cachedByKey.end() || found->second != scene) return;
  // A loaded list may hold a later scene of the same key: it comes forward.
  m_cachedByKey.erase(found);
  if (KcScene* next = m_cachedScenes.GetScene(CString(key.c_str()), true))
    m_cachedByKey.emplace(key, next);
}

// -------------------------------------------------------- stock images

bool KcWorldApp::AddStockImage(KcStockImage* image) {
  if (image == nullptr) return false;
  CSingleLock lock(&m_lock, TRUE);
  // The image is stored under the name GetIdentifier hands back, and the duplicate test uses that
  // name too.
  CString published;
  if (!m_globals->GetIdentifier(image->GetName(), KcGlobalRes::image, &published)) return false;
  image->SetName(published);
  if (m_stockData->GetStockData(published) != nullptr) return false;
  m_stockData->AddTail(image);
  return true;
}

KcPicture* KcWorldApp::GetStockImage(const CString& name) const {
  CSingleLock lock(&m_lock, TRUE);
  // Stock data of another kind under this name gives null, just as a missing name does.
  auto* image = dynamic_cast<KcStockImage*>(m_stockData->GetStockData(name));
  return image != nullptr ? image->GetImage() : nullptr;
}

bool KcWorldApp::GetStockImageCookie(const CString& name, DWORD* cookie) {
  CSingleLock lock(&m_lock, TRUE);
  if (KcStockItem* item = m_stockItems.GetStockItem(name)) {
    if (cookie != nullptr) *cookie = item->GetCookie();
    return true;
  }
  // Registration happens on demand: an item already registered has answered above, otherwise the
  // data is registered now. The result is false when there is no data or the registration fails.
  KcStockData* data = m_stockData->GetStockData(name);
  if (data == nullptr) return false;
  return m_stockItems.RegisterStockData(data, cookie) != nullptr;
}

// ----------------------------------------------------------- the whole

void KcWorldApp::DeleteContents() {
  CSingleLock lock(&m_lock, TRUE);
  FreeStockItems();
  m_cachedScenes.RemoveAll();
  m_allScenes.RemoveAll();
  // With the lists empty this clears the maps, which would otherwise still point at released
  // scenes.
  IndexScenes();
  m_stockData->RemoveAll();
  m_globals->DeleteContents();
}

void KcWorldApp::Serialize(CArchive& ar) {
  CSingleLock lock(&m_lock, TRUE);
  if (ar.IsStoring()) {
    ar << kWorldMagic;
    korvane::WriteArchiveWord(ar, kWorldVersion);
    ar << m_globals->GetWorldName();
    // Only the cached scenes are written, so a scene taken out with RemoveScene is not saved even
    // though the full list still has it.
    m_cachedScenes.Serialize(ar);
    m_globals->GetDirectory()->Serialize(ar);
    ar << m_globals->GetInitialSceneName();
    m_globals->GetParameters()->Serialize(ar);
    m_globals->GetViewerClasses()->Serialize(ar);
    m_stockData->Serialize(ar);
    m_globals->GetExecResources()->Serialize(ar);
    ar << static_cast<BYTE>(m_globals->GetPromptLogin() ? 1 : 0);
    return;
  }
  uint32_t magic = 0;
  ar >> magic;
  if (magic != kWorldMagic) AfxThrowUserException();
  const WORD version = korvane::ReadArchiveWord(ar);
  // Version 262 is reported as old, while 256 and 264 get the general exception. These checks come
  // before the first change, so a file refused here leaves the world as it was.
  if (version >= kOldestOldWorldVersion && version < kWorldVersion)
    KcFileFormatException::Throw(KcFileFormatException::oldVersion);
  if (version != kWorldVersion) AfxThrowUserException();
  CString text;
  korvane::ReadArchiveString(ar, text);
  m_globals->SetWorldName(text);
  try {
    m_cachedScenes.Serialize(ar);
  } catch (...) {
    // A damaged scene list leaves the scenes read so far; the lists and the
    // name indexes agree on them, so no look-up answers a scene let go.
    m_allScenes = m_cachedScenes;
    IndexScenes();
    throw;
  }
  // The file holds a single scene list, so after loading both lists hold the same scenes. The maps
  // are rebuilt at once, before a later part can throw and leave them out of step.
  m_allScenes = m_cachedScenes;
  IndexScenes();
  m_globals->GetDirectory()->Serialize(ar);
  korvane::ReadArchiveString(ar, text);
  m_globals->SetInitialSceneName(text);
  m_globals->GetParameters()->Serialize(ar);
  m_globals->GetViewerClasses()->Serialize(ar);
  m_stockData->Serialize(ar);
  m_globals->GetExecResources()->Serialize(ar);
  BYTE prompt = 0;
  ar >> prompt;
  // Written as 0 or 1, but any non-zero byte reads as true.
  m_globals->SetPromptLogin(prompt != 0);
}
