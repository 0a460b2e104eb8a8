// COleDataSource: data offered to other programs in several formats, put
// on the clipboard or dragged; COleDataObject: data read from the clipboard,
// a drop or another data object.
//
// A data source is made on the heap. Cached data belongs to the source;
// delayed formats are rendered when asked for (OnRenderData, and from it
// OnRenderGlobalData for global memory). SetClipboard hands the source to
// the clipboard, which renders every format at once and keeps the source
// until the clipboard is set again or flushed: the caller lets go of it.
#pragma once

#include <vector>

#include "platform/afx/cmd_target.h"
#include "platform/ole/data_object.h"
#include "platform/ole/drag_drop.h"

class COleDropSource;

class COleDataSource : public CCmdTarget {
  DECLARE_DYNAMIC(COleDataSource)
 public:
  COleDataSource();
  ~COleDataSource() override;

  // The source takes over the block (the medium).
  void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc = nullptr);
  void CacheData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc = nullptr);
  void DelayRenderData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);
  void Empty();

  // Puts the source on the clipboard; the clipboard keeps it from now on.
  void SetClipboard();
  static void FlushClipboard();
  // The source this process last put on the clipboard, or null.
  static COleDataSource* GetClipboardOwner();

  LPDATAOBJECT GetIDataObject(BOOL bAddRef);

  // Drags the source's data (platform/afx/ole/drop_target.h): waits for the
  // drag to start (the mouse leaving the start rectangle, the drag distance
  // around the press by default), then runs the drag loop with the drop
  // source (a plain one when null). The effect of the drop, or
  // DROPEFFECT_NONE when it did not start or was cancelled.
  DWORD DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                   LPCRECT lpRectStartDrag = nullptr, COleDropSource* pDropSource = nullptr);

  // Fills the medium of a delayed format; FALSE when it cannot.
  virtual BOOL OnRenderData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium);
  virtual BOOL OnRenderGlobalData(LPFORMATETC lpFormatEtc, HGLOBAL* phGlobal);

  struct Entry {
    FORMATETC format;
    STGMEDIUM medium;  // tymed TYMED_NULL for a delayed format
  };

 protected:
  LPUNKNOWN GetInterfaceHook(const void* iid) override;

 private:
  friend class DataSourceObject;
  const Entry* Find(const FORMATETC& wanted) const;
  void Add(const FORMATETC& format, const STGMEDIUM& medium);

  std::vector<Entry> m_entries;
  IDataObject* m_pDataObject;
};

class COleDataObject {
 public:
  COleDataObject() = default;
  ~COleDataObject() { Release(); }
  COleDataObject(const COleDataObject&) = delete;
  COleDataObject& operator=(const COleDataObject&) = delete;

  void Attach(LPDATAOBJECT lpDataObject, BOOL bAutoRelease = TRUE);
  LPDATAOBJECT Detach();
  void Release();
  BOOL AttachClipboard();

  BOOL IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);
  // The caller frees the medium with ReleaseStgMedium.
  BOOL GetData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc = nullptr);
  // A block of the caller's own (GlobalFree), or null.
  HGLOBAL GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);

  void BeginEnumFormats();
  BOOL GetNextFormat(LPFORMATETC lpFormatEtc);

 private:
  LPDATAOBJECT m_lpDataObject = nullptr;
  BOOL m_bAutoRelease = TRUE;
  LPENUMFORMATETC m_lpEnumerator = nullptr;
};
