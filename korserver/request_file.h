// A file the server hands to a client: a result packet file, a large
// object's temporary file or a world resource fetched into a file cache. It
// carries the file's format record and deletes the file when it goes, when
// asked to; a file attached to a large object is the object's to delete.
#pragma once

#include <mutex>

#include "korserver/com_object.h"
#include "korserver/korserver_interfaces.h"
#include "platform/afx/afx.h"

class KcBlob;

class KcRequestFile final : public korserver::KcComObject<IRequestFile, IID_IRequestFile> {
 public:
  // The object map's creation function; an outer unknown may hold the
  // object (only IUnknown is then answered, the inner unknown).
  static HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv);
  // A new file object with one reference: format m_size 76 and zeros, no
  // file name; null when memory runs out.
  static KcRequestFile* Create();
  // The server's own object behind the interface, or null.
  static KcRequestFile* FromInterface(IRequestFile* pFile) { return dynamic_cast<KcRequestFile*>(pFile); }

  // E_FAIL when no file name was ever set.
  HRESULT get_FileName(BSTR* fileName) override;
  HRESULT GetFormat(tagFILEFORMAT* format) override;
  // Expired: deleted on release, and the time at or past the expiry time.
  HRESULT HasExpired(long* expired) override;
  HRESULT Touch() override;

  // Set by the file's maker.
  void SetFormat(const tagFILEFORMAT& format) { m_format = format; }
  void SetFileName(const CString& strFileName);
  void SetDeleteOnRelease(bool bDelete) { m_bDeleteOnRelease = bDelete; }
  // Names the large object's temporary file and holds a reference to the
  // object; the file is then the object's. A file attached before is let go
  // (a previous object released, else a file to delete is deleted).
  void AttachBlob(KcBlob* pBlob);

  CString GetFileNameText() const;
  bool DeletesOnRelease() const { return m_bDeleteOnRelease; }
  int32_t GetLastTouchTime() const;

 private:
  friend class korserver::KcComObject<IRequestFile, IID_IRequestFile>;
  KcRequestFile();
  ~KcRequestFile() override;
  void LetGoOfFile();

  mutable std::mutex m_lock;
  tagFILEFORMAT m_format{};
  CString m_strFileName;
  bool m_bFileNameSet = false;
  bool m_bDeleteOnRelease = false;
  int32_t m_nCreationTime;
  int32_t m_nLastTouchTime;
  int32_t m_nExpiryTime = 0x7FFFFFFF;
  KcBlob* m_pBlob = nullptr;
  mutable std::mutex m_touchLock;
};

// The format record of the files the server writes: m_size 76 and every
// other field 0 (binary rowset, no compression).
tagFILEFORMAT DefaultFileFormat();
