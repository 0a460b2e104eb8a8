// The world's cache objects: the scene directory, scenes, stock data and
// libraries (and the stored queries, which keep their own class). Each
// holds at most one served file, set once, and hands it out for a request
// whose format matches the one it was made for.
#pragma once

#include <mutex>

#include "korserver/com_object.h"
#include "korserver/korserver_interfaces.h"
#include "platform/afx/afx.h"

// The cache classes live in KorServer's namespace: their names (KcScene,
// KcStockData) are also the run-time world's, and both meet in one process
// (the world web server, the viewer's local data server).
namespace korserver {

// The file-cache part every cache object carries: the cached request file
// (or none) under the owner's lock.
class KcFileCachePart {
 public:
  KcFileCachePart() = default;
  ~KcFileCachePart();
  KcFileCachePart(const KcFileCachePart&) = delete;
  KcFileCachePart& operator=(const KcFileCachePart&) = delete;

  // E_INVALIDARG for a null argument, a format whose m_size is not 76 or
  // whose m_reserved is not 0; STG_E_FILENOTFOUND before a file is set;
  // E_FAIL when the file was made for another format or platform, or
  // another compression (an empty compression matches any).
  HRESULT GetFile(tagFILEFORMAT* format, IRequestFile** file);
  // E_FAIL once a file is set.
  HRESULT SetFile(IRequestFile* file);
  HRESULT IsCached(long* cached);

 private:
  std::mutex m_lock;
  IRequestFile* m_pFile = nullptr;
};

// A cache object answering IFileCache through its file-cache part.
template <class Interface, const IID& kIid>
class KcFileCacheObject : public KcComObject<Interface, kIid> {
 public:
  HRESULT GetFile(tagFILEFORMAT* format, IRequestFile** file) override { return m_cache.GetFile(format, file); }
  HRESULT SetFile(IRequestFile* file) override { return m_cache.SetFile(file); }
  HRESULT IsCached(long* cached) override { return m_cache.IsCached(cached); }

 protected:
  void* FindInterface(REFIID riid) override {
    return IsEqualIID(riid, IID_IFileCache) ? static_cast<IFileCache*>(static_cast<Interface*>(this)) : nullptr;
  }

 private:
  KcFileCachePart m_cache;
};

class KcSceneDirectory final : public KcFileCacheObject<ISceneDirectory, IID_ISceneDirectory> {
 public:
  static KcSceneDirectory* Create();

 private:
  KcSceneDirectory() = default;
};

class KcScene final : public KcFileCacheObject<IScene, IID_IScene> {
 public:
  // Names shorter than 2 characters are not kept.
  static KcScene* Create(const CString& strSceneName);
  HRESULT GetSceneName(BSTR* name) override;

 private:
  KcScene() = default;
  CString m_strSceneName;
};

class KcStockData final : public KcFileCacheObject<IStockData, IID_IStockData> {
 public:
  static KcStockData* Create(const CString& strName, const CString& strType);
  HRESULT GetName(BSTR* name) override;
  HRESULT GetType(BSTR* type) override;

 private:
  KcStockData() = default;
  CString m_strName;
  CString m_strType;
};

class KcLibrary final : public KcFileCacheObject<ILibrary, IID_ILibrary> {
 public:
  static KcLibrary* Create(const CString& strLibraryName, const CString& strLibraryType);
  HRESULT GetLibraryName(BSTR* name) override;
  HRESULT GetLibraryType(BSTR* type) override;

 private:
  KcLibrary() = default;
  CString m_strLibraryName;
  CString m_strLibraryType;
};

}  // namespace korserver
