// Storage media, the format enumerator and the component clipboard.
#include "platform/ole/data_object.h"

#include "platform/ole/com_object.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/painting.h"

namespace {

// Moves data between IDataObject callers and the system clipboard, copying handles so that each
// side frees its own. OleSetClipboard walks an object's formats, renders each into a medium and
// hands the handle to the clipboard, then ReplaceCurrent remembers the object. In the other
// direction ClipboardDataObject opens the clipboard for one call, duplicates what it finds through
// CopyStgMedium and closes it again. FormatEnumerator serves both directions from its own copy of
// a format list. The remembered object is the one piece of state shared between threads, and a
// mutex guards it.
HGLOBAL CopyGlobal(HGLOBAL source) {
  const SIZE_T size = GlobalSize(source);
  const void* from = GlobalLock(source);
  if (from == nullptr) return nullptr;
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
  if (copy != nullptr) {
    std::memcpy(GlobalLock(copy), from, size);
    GlobalUnlock(copy);
  }
  GlobalUnlock(source);
  return copy;
}

// Copies the pixels by drawing from one memory DC to another. The copy is made compatible with the
// screen, so it takes the screen's colour format whatever the source had.
HBITMAP CopyBitmap(HBITMAP source) {
  BITMAP info{};
  if (GetObjectA(source, sizeof info, &info) == 0) return nullptr;
  HDC screen = GetDC(nullptr);
  HDC from = CreateCompatibleDC(screen);
  HDC to = CreateCompatibleDC(screen);
  HBITMAP copy = CreateCompatibleBitmap(screen, info.bmWidth, info.bmHeight);
  ReleaseDC(nullptr, screen);
  if (copy != nullptr) {
    HGDIOBJ oldFrom = SelectObject(from, source);
    HGDIOBJ oldTo = SelectObject(to, copy);
    BitBlt(to, 0, 0, info.bmWidth, info.bmHeight, from, 0, 0, SRCCOPY);
    // A bitmap can be selected into only one DC at a time, so both are taken out again before the
    // DCs go and the handles are used elsewhere.
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
  }
  DeleteDC(from);
  DeleteDC(to);
  return copy;
}

class FormatEnumerator final : public korvane::ole::SingleInterfaceObject<IEnumFORMATETC, IID_IEnumFORMATETC> {
 public:
  FormatEnumerator(std::vector<FORMATETC> formats, size_t position)
      : m_formats(std::move(formats)), m_position(position) {}

  HRESULT Next(ULONG celt, FORMATETC* rgelt, ULONG* fetched) override {
    // The count may be left out only when one item is asked for, since the return code then tells
    // whether it was given.
    if (rgelt == nullptr || (celt > 1 && fetched == nullptr)) return E_POINTER;
    ULONG given = 0;
    while (given < celt && m_position < m_formats.size()) rgelt[given++] = m_formats[m_position++];
    if (fetched != nullptr) *fetched = given;
    // With two formats left, a call for three copies two, sets the count to 2 and answers S_FALSE.
    return given == celt ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG celt) override {
    const size_t left = m_formats.size() - m_position;
    // Comparing with what is left, instead of adding first, keeps the position from passing the
    // end or wrapping. With 2 left, skipping 5 stops at the end and gives S_FALSE, while skipping
    // 2 gives S_OK.
    m_position += celt < left ? celt : left;
    return celt <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    m_position = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumFORMATETC** ppenum) override {
    if (ppenum == nullptr) return E_POINTER;
    *ppenum = new FormatEnumerator(m_formats, m_position);
    return S_OK;
  }

 private:
  std::vector<FORMATETC> m_formats;
  size_t m_position;
};

// The one medium each clipboard format is offered in. GetData, QueryGetData and EnumFormatEtc all
// ask here, so what is listed matches what is handed out.
DWORD MediumOfFormat(UINT format) {
  if (format == CF_BITMAP) return TYMED_GDI;
  if (format == CF_ENHMETAFILE) return TYMED_ENHMF;
  return TYMED_HGLOBAL;
}

// The data object over the clipboard's contents.
class ClipboardDataObject final : public korvane::ole::SingleInterfaceObject<IDataObject, IID_IDataObject> {
 public:
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (format == nullptr || medium == nullptr) return E_INVALIDARG;
    // Zeroed before the checks, so a failed call leaves an empty medium that ReleaseStgMedium can
    // take.
    std::memset(medium, 0, sizeof *medium);
    const DWORD tymed = MediumOfFormat(format->cfFormat);
    // The caller's tymed is a set of bits. For CF_BITMAP a request of 17 (1 + 16) passes, while 1
    // alone is refused before the clipboard is opened.
    if ((format->tymed & tymed) == 0) return DV_E_TYMED;
    if (!OpenClipboard(nullptr)) return CLIPBRD_E_CANT_OPEN;
    HANDLE held = GetClipboardData(format->cfFormat);
    HRESULT hr = DV_E_FORMATETC;
    if (held != nullptr) {
      STGMEDIUM clipboard{};
      clipboard.tymed = tymed;
      clipboard.pData = held;
      // The handle still belongs to the clipboard, so it must be duplicated before CloseClipboard,
      // after which another process may empty it.
      hr = korvane::ole::CopyStgMedium(clipboard, *medium);
    }
    CloseClipboard();
    return hr;
  }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC* format) override {
    if (format == nullptr) return E_INVALIDARG;
    if ((format->tymed & MediumOfFormat(format->cfFormat)) == 0) return DV_E_TYMED;
    return IsClipboardFormatAvailable(format->cfFormat) ? S_OK : DV_E_FORMATETC;
  }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    if (out != nullptr) out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
  }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** ppenum) override {
    if (ppenum == nullptr) return E_POINTER;
    *ppenum = nullptr;
    if (direction != DATADIR_GET) return E_NOTIMPL;
    if (!OpenClipboard(nullptr)) return CLIPBRD_E_CANT_OPEN;
    std::vector<FORMATETC> formats;
    // Zero starts the walk and each format leads to the next until zero comes back. The clipboard
    // has to stay open throughout, and the list is a snapshot of that moment.
    for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format))
      formats.push_back(FORMATETC{static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, MediumOfFormat(format)});
    CloseClipboard();
    *ppenum = new FormatEnumerator(std::move(formats), 0);
    return S_OK;
  }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }
};

// The data object this process last put on the clipboard.
struct CurrentClipboard {
  std::mutex mutex;
  IDataObject* object = nullptr;
};

// The first call creates the struct; C++ runs a static local's initialiser once even when threads
// arrive together.
CurrentClipboard& Current() {
  static auto* current = new CurrentClipboard;  // lives for the process
  return *current;
}

void ReplaceCurrent(IDataObject* object) {
  // The new reference is taken before the old one is dropped, so putting the same object again
  // cannot destroy it in between.
  if (object != nullptr) object->AddRef();
  IDataObject* old = nullptr;
  {
    std::lock_guard<std::mutex> lock(Current().mutex);
    old = Current().object;
    Current().object = object;
  }
  // Released outside the lock, because the last Release may run code of the object that calls back
  // into this clipboard, and the mutex is not recursive.
  if (old != nullptr) old->Release();
}

}  // namespace

void ReleaseStgMedium(STGMEDIUM* medium) {
  if (medium == nullptr) return;
  if (medium->pUnkForRelease != nullptr) {
    medium->pUnkForRelease->Release();
  } else {
    switch (medium->tymed) {
      case TYMED_HGLOBAL: GlobalFree(medium->hGlobal); break;
      case TYMED_GDI: DeleteObject(medium->hBitmap); break;
      case TYMED_ENHMF: DeleteEnhMetaFile(medium->hEnhMetaFile); break;
      case TYMED_ISTREAM:
        if (medium->pstm != nullptr) medium->pstm->Release();
        break;
      default: break;
    }
  }
  // With the tymed back at TYMED_NULL and the pointers null, a second call on the same medium does
  // nothing.
  std::memset(medium, 0, sizeof *medium);
}

namespace korvane::ole {

HRESULT CopyStgMedium(const STGMEDIUM& from, STGMEDIUM& to) {
  // The target is cleared first, so it must not be the source itself. Its pUnkForRelease stays
  // null, which makes ReleaseStgMedium free the new handle directly.
  std::memset(&to, 0, sizeof to);
  to.tymed = from.tymed;
  switch (from.tymed) {
    case TYMED_HGLOBAL: to.hGlobal = CopyGlobal(from.hGlobal); break;
    case TYMED_GDI: to.hBitmap = CopyBitmap(from.hBitmap); break;
    case TYMED_ENHMF: to.hEnhMetaFile = CopyEnhMetaFileA(from.hEnhMetaFile, nullptr); break;
    default: to.tymed = TYMED_NULL; return DV_E_TYMED;
  }
  // The handles share a union with pData, so one test covers all three kinds of copy.
  if (to.pData == nullptr) {
    to.tymed = TYMED_NULL;
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

IEnumFORMATETC* NewFormatEnumerator(const FORMATETC* formats, size_t count) {
  return new FormatEnumerator(std::vector<FORMATETC>(formats, formats + count), 0);
}

}  // namespace korvane::ole

HRESULT OleSetClipboard(LPDATAOBJECT pDataObj) {
  if (!OpenClipboard(nullptr)) return CLIPBRD_E_CANT_OPEN;
  if (!EmptyClipboard()) {
    CloseClipboard();
    return CLIPBRD_E_CANT_EMPTY;
  }
  HRESULT hr = S_OK;
  if (pDataObj != nullptr) {
    IEnumFORMATETC* formats = nullptr;
    hr = pDataObj->EnumFormatEtc(DATADIR_GET, &formats);
    if (SUCCEEDED(hr)) {
      FORMATETC format;
      while (formats->Next(1, &format, nullptr) == S_OK) {
        STGMEDIUM medium{};
        // A format the object lists but cannot render is skipped, and the result stays as it was.
        if (FAILED(pDataObj->GetData(&format, &medium))) continue;
        // The clipboard takes over a medium of the caller's own; a medium
        // the object keeps (pUnkForRelease) is copied first.
        STGMEDIUM owned{};
        if (medium.pUnkForRelease != nullptr) {
          const HRESULT copied = korvane::ole::CopyStgMedium(medium, owned);
          ReleaseStgMedium(&medium);
          // Nothing to release here, as a failed copy leaves the target empty.
          if (FAILED(copied)) continue;
        } else {
          owned = medium;
        }
        if (owned.tymed != TYMED_HGLOBAL && owned.tymed != TYMED_GDI && owned.tymed != TYMED_ENHMF) {
          ReleaseStgMedium(&owned);
          continue;
        }
        // On success the system owns the handle and it must not be freed here. On failure it is
        // still ours; the loop goes on with the other formats, but the error is kept for the
        // return value.
        if (SetClipboardData(format.cfFormat, owned.pData) == nullptr) {
          ReleaseStgMedium(&owned);
          hr = CLIPBRD_E_CANT_SET;
        }
      }
      formats->Release();
    }
  }
  CloseClipboard();
  // Runs after the clipboard is closed, so a final Release does not happen while it is held open.
  // After a failure no object is current, since the earlier contents were already emptied.
  ReplaceCurrent(SUCCEEDED(hr) ? pDataObj : nullptr);
  return hr;
}

HRESULT OleGetClipboard(LPDATAOBJECT* ppDataObj) {
  if (ppDataObj == nullptr) return E_INVALIDARG;
  *ppDataObj = new ClipboardDataObject;
  return S_OK;
}

HRESULT OleFlushClipboard() {
  // The data is on the clipboard already; only the object is let go.
  ReplaceCurrent(nullptr);
  return S_OK;
}

HRESULT OleIsCurrentClipboard(LPDATAOBJECT pDataObj) {
  std::lock_guard<std::mutex> lock(Current().mutex);
  // Compares pointers only. Null gives S_FALSE even when no object is current, where the two would
  // otherwise match.
  return pDataObj != nullptr && Current().object == pDataObj ? S_OK : S_FALSE;
}
