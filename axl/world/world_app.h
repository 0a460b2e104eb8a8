// The loaded world: its globals, the scene definitions loaded so far, its
// stock images and the lookups by name that running scenes, the viewer and
// the studio need. The viewer builds an empty one, installs the globals read
// from the globals file and adds each scene and stock image as its fetch
// threads bring them; the studio builds one from its compiled parts. Every
// holder keeps a reference.
//
// Every reader and writer of the scene lists, the scene infos, the stock
// images, the identifiers, the resources and the whole-world archive takes
// the world's lock, so fetch threads may add while the user-interface thread
// reads.
//
// Whole-world archive (little-endian): the 32-bit magic 0x27182818, version
// 263 (257 to 262 raise the old-version format exception, any other the
// silent user exception), world name, the cached scenes, the scene infos,
// initial scene name, variables, viewer classes, stock images, execution
// resources, a byte: prompt login. No identifiers, no page setup.
#pragma once

#include <atomic>
#include <string>
#include <unordered_map>

#include "axl/world/world_origin.h"
#include "axl/world/world_res.h"
#include "gpk/objects/stock_data.h"
#include "gpk/objects/stock_data_store.h"
#include "platform/afx/sync_objects.h"

class KcExecRes;
class KcPicture;
class KcStockImage;
class KcVariable;

class KcWorldApp {
 public:
  // Where the world came from: it decides which paths its controls may open.
  using KeWorldOrigin = ::KeWorldOrigin;
  static constexpr KeWorldOrigin LocalFile = LocalFileWorld;
  static constexpr KeWorldOrigin Web = WebWorld;
  static constexpr KeWorldOrigin StudioProject = StudioWorld;

  KcWorldApp();
  // The stock-data list becomes the world's; the globals hold the variables,
  // viewer classes, resources and page setup.
  KcWorldApp(const KcVariableDLP* variables, const KcViewerClassHDP* viewerClasses, KcStockDataDLP* stockData,
             const KcExecResDLP* resources, KcPageSetup* pageSetup);
  KcWorldApp(const KcWorldApp&) = delete;
  KcWorldApp& operator=(const KcWorldApp&) = delete;
  virtual ~KcWorldApp();

  ULONG AddRef() { return ++m_refCount; }
  ULONG Release();

  KeWorldOrigin GetOrigin() const { return m_origin; }
  void SetOrigin(KeWorldOrigin origin) { m_origin = origin; }

  // ---------------------------------------------------------- globals
  KcGlobalRes* GetGlobalRes() const { return m_globals; }
  // Takes over the new globals and frees the old; null or the same is
  // ignored.
  void SetGlobalRes(KcGlobalRes* globals);
  CString GetName() const;
  void SetName(const CString& name);
  bool PrompConnInfo() const;
  CString GetInitialSceneToken() const;
  void SetInitialScene(const CString& name);
  KcVariableDLP* GetVariableList() const;
  KcVariable* GetVariable(const CString& name) const;
  KcViewerClass* GetViewerClass(const CString& name) const;
  void GetViewerClassList(TRefPtrList<KcViewerClass>& classes) const;
  KcExecRes* GetResource(const CString& name) const;
  bool GetIdentifier(const CString& name, KcGlobalRes::KeGidType type, CString* found = nullptr) const;

  // ----------------------------------------------------------- scenes
  KcSceneInfoDLP* GetSceneInfoList() const;
  KcSceneInfo* GetSceneInfo(const CString& name) const;
  // False when a scene info of that token name exists.
  bool AddSceneInfo(KcSceneInfo* info);
  KcScene* GetScene(const CString& name) const;
  // The position in the list of all scenes, or -2.
  int GetSceneIndex(const CString& name) const;
  // False for null or a cached scene of the same token name.
  bool AddScene(KcScene* scene);
  // Out of the cache; its index stays.
  void RemoveScene(KcScene* scene);
  const KcSceneDLP& GetCachedSceneList() const { return m_cachedScenes; }
  const KcSceneDLP& GetAllSceneList() const { return m_allScenes; }

  // ----------------------------------------------------- stock images
  // Only an image whose name is an image identifier of the globals, under
  // the published spelling, once per name.
  bool AddStockImage(KcStockImage* image);
  KcPicture* GetStockImage(const CString& name) const;
  // The cookie of the image's registration in the process's stock-data
  // store, made on first use.
  bool GetStockImageCookie(const CString& name, DWORD* cookie);
  const KcStockDataDLP& GetStockDataList() const { return *m_stockData; }

  // ------------------------------------------------------- the whole
  void DeleteContents();
  void Serialize(CArchive& ar);

 private:
  void FreeStockItems();
  // The key of a scene token: its lower-case form, so keys are equal when
  // the tokens compare equal without regard to case.
  static std::string SceneKey(const CString& token);
  // Both indexes from the lists, the first scene of a key winning.
  void IndexScenes();

  std::atomic<ULONG> m_refCount{1};
  KeWorldOrigin m_origin = Web;
  KcGlobalRes* m_globals;
  mutable CCriticalSection m_lock;
  KcSceneDLP m_cachedScenes;
  KcSceneDLP m_allScenes;
  // The lists by scene key: the cached scene, the position among all. A
  // scene keeps its name while the world holds it.
  std::unordered_map<std::string, KcScene*> m_cachedByKey;
  std::unordered_map<std::string, int> m_allByKey;
  KcStockDataDLP* m_stockData;
  KcStockItemDLP m_stockItems;
};
