// Drags to and from other programs: their windows as drop targets of the
// drag loop, and their drags handed to the targets registered here.
#include "platform/ole/drag_drop_foreign.h"

#include <cstring>
#include <mutex>

#include "platform/kernel/memory.h"
#include "platform/ole/com_object.h"
#include "platform/user/clipboard.h"
#include "platform/user/display/display_backend.h"
#include "platform/user/display/foreign_drags.h"
#include "platform/user/window.h"

namespace {

using korvane::user::ForeignDrags;

// The effect a drag asks for by the keys held: Ctrl copies, Shift moves,
// both link; no key moves where the source allows it, else copies.
DWORD AskedEffect(DWORD keys, DWORD allowed) {
  DWORD asked;
  if ((keys & MK_CONTROL) && (keys & MK_SHIFT))
    asked = DROPEFFECT_LINK;
  else if (keys & MK_CONTROL)
    asked = DROPEFFECT_COPY;
  else if (keys & MK_SHIFT)
    asked = DROPEFFECT_MOVE;
  else
    asked = (allowed & DROPEFFECT_MOVE) ? DROPEFFECT_MOVE : (allowed & DROPEFFECT_COPY) ? DROPEFFECT_COPY : DROPEFFECT_LINK;
  return asked & allowed;
}

// The keys a target here sees for the effect another program's drag asks.
DWORD KeysOfEffect(DWORD effect) {
  DWORD keys = MK_LBUTTON;
  if (effect & DROPEFFECT_COPY) keys |= MK_CONTROL;
  if (effect & DROPEFFECT_LINK) keys |= MK_CONTROL | MK_SHIFT;
  return keys;
}

// The object's formats that come in global memory, as bytes.
korvane::ClipboardContents RenderFormats(IDataObject* data) {
  korvane::ClipboardContents contents;
  IEnumFORMATETC* formats = nullptr;
  if (FAILED(data->EnumFormatEtc(DATADIR_GET, &formats))) return contents;
  FORMATETC format;
  while (formats->Next(1, &format, nullptr) == S_OK) {
    if ((format.tymed & TYMED_HGLOBAL) == 0) continue;
    format.tymed = TYMED_HGLOBAL;
    STGMEDIUM medium{};
    if (FAILED(data->GetData(&format, &medium))) continue;
    if (medium.tymed == TYMED_HGLOBAL) {
      const auto* bytes = static_cast<const BYTE*>(GlobalLock(medium.hGlobal));
      if (bytes != nullptr) contents.formats.emplace_back(format.cfFormat, std::vector<BYTE>(bytes, bytes + GlobalSize(medium.hGlobal)));
      GlobalUnlock(medium.hGlobal);
    }
    ReleaseStgMedium(&medium);
  }
  formats->Release();
  return contents;
}

// Another program's window that takes drops. Each call is a message of the
// display's protocol whose answer is waited for a bounded time; the drag's
// formats are rendered when the drag enters, since this thread stays in the
// drag loop while the other program reads them.
class ForeignTarget final : public korvane::ole::SingleInterfaceObject<IDropTarget, IID_IDropTarget> {
 public:
  ForeignTarget(ForeignDrags& drags, uint32_t window) : m_drags(drags), m_window(window) {}
  uint32_t window() const { return m_window; }

  HRESULT DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override {
    if (pDataObj == nullptr || pdwEffect == nullptr) return E_INVALIDARG;
    m_drags.Offer(RenderFormats(pDataObj));
    m_drags.Enter(m_window);
    return DragOver(grfKeyState, pt, pdwEffect);
  }
  HRESULT DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override {
    if (pdwEffect == nullptr) return E_INVALIDARG;
    const DWORD asked = AskedEffect(grfKeyState, *pdwEffect);
    m_at = pt;
    m_allowed = *pdwEffect;
    *pdwEffect = asked != DROPEFFECT_NONE ? m_drags.Position(m_window, POINT{pt.x, pt.y}, asked) : DROPEFFECT_NONE;
    return S_OK;
  }
  HRESULT DragLeave() override {
    m_drags.Leave(m_window);
    m_drags.Withdraw();
    return S_OK;
  }
  HRESULT Drop(IDataObject*, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override {
    if (pdwEffect == nullptr) return E_INVALIDARG;
    // The other program drops where it was told the drag is last: a release
    // away from there moves it first.
    DWORD effect = m_allowed;
    if (pt.x != m_at.x || pt.y != m_at.y) DragOver(grfKeyState, pt, &effect);
    if (effect == DROPEFFECT_NONE) {
      m_drags.Leave(m_window);
      *pdwEffect = DROPEFFECT_NONE;
    } else {
      *pdwEffect = m_drags.Drop(m_window);
    }
    m_drags.Withdraw();
    return S_OK;
  }

 private:
  ForeignDrags& m_drags;
  uint32_t m_window;
  POINTL m_at{};                          // where the other program was told the drag is
  DWORD m_allowed = DROPEFFECT_NONE;      // what the source allows
};

// The route the drag loop asks where no window of the process takes the
// drop; the same target object while the pointer stays over one window.
class ForeignRoute final : public korvane::ole::DropTargetRoute {
 public:
  explicit ForeignRoute(ForeignDrags& drags) : m_drags(drags) {}

  IDropTarget* TargetAt(POINT screen) override {
    const uint32_t window = m_drags.TargetAt(screen);
    if (window == 0) return nullptr;
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_last == nullptr || m_last->window() != window) {
      if (m_last != nullptr) m_last->Release();
      m_last = new ForeignTarget(m_drags, window);
    }
    m_last->AddRef();
    return m_last;
  }

 private:
  ForeignDrags& m_drags;
  std::mutex m_lock;
  ForeignTarget* m_last = nullptr;  // one reference
};

// Another program's drag as a data object: formats read from it on demand.
class ForeignDataObject final : public korvane::ole::SingleInterfaceObject<IDataObject, IID_IDataObject> {
 public:
  explicit ForeignDataObject(ForeignDrags& drags) : m_drags(drags) {}

  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (format == nullptr || medium == nullptr) return E_INVALIDARG;
    std::memset(medium, 0, sizeof *medium);
    if ((format->tymed & TYMED_HGLOBAL) == 0) return DV_E_TYMED;
    std::optional<std::vector<BYTE>> bytes = m_drags.ReadIncoming(format->cfFormat);
    if (!bytes) return DV_E_FORMATETC;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes->size());
    if (block == nullptr) return E_OUTOFMEMORY;
    if (!bytes->empty()) std::memcpy(GlobalLock(block), bytes->data(), bytes->size());
    GlobalUnlock(block);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    return S_OK;
  }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC* format) override {
    if (format == nullptr) return E_INVALIDARG;
    if ((format->tymed & TYMED_HGLOBAL) == 0) return DV_E_TYMED;
    return m_drags.IncomingOffers(format->cfFormat) ? S_OK : DV_E_FORMATETC;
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
    std::vector<FORMATETC> formats;
    for (UINT format : m_drags.IncomingFormats())
      formats.push_back(FORMATETC{static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
    *ppenum = korvane::ole::NewFormatEnumerator(formats.data(), formats.size());
    return S_OK;
  }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  ForeignDrags& m_drags;
};

// Drags of other programs over this process's windows, handed to the
// registered target under the point as the drag loop would.
class IncomingDrops final : public korvane::user::IncomingDragHandler {
 public:
  explicit IncomingDrops(ForeignDrags& drags) : m_drags(drags) {}

  DWORD Over(HWND top, POINT screen, DWORD effect) override {
    std::lock_guard<std::mutex> lock(m_lock);
    return OverLocked(top, screen, effect);
  }
  void Leave(HWND) override {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_target != nullptr) m_target->DragLeave();
    Forget();
  }
  DWORD Drop(HWND top, POINT screen, DWORD effect) override {
    std::lock_guard<std::mutex> lock(m_lock);
    DWORD done = OverLocked(top, screen, effect);
    if (m_target != nullptr && done != DROPEFFECT_NONE) {
      if (FAILED(m_target->Drop(m_data, KeysOfEffect(effect), POINTL{screen.x, screen.y}, &done))) done = DROPEFFECT_NONE;
      done &= Allowed(effect);
    } else {
      if (m_target != nullptr) m_target->DragLeave();
      done = DROPEFFECT_NONE;
    }
    Forget();
    return done;
  }

 private:
  // The target here may take the effect the other program asks for or a
  // copy, which every drag of the protocol allows; the keys it sees are
  // those of the asked effect.
  static DWORD Allowed(DWORD asked) { return asked != DROPEFFECT_NONE ? asked | DROPEFFECT_COPY : DROPEFFECT_NONE; }

  DWORD OverLocked(HWND top, POINT screen, DWORD effect) {
    const DWORD allowed = Allowed(effect);
    HWND window = nullptr;
    IDropTarget* target = korvane::ole::RegisteredDropTargetAt(screen, window);
    if (target != nullptr && GetAncestor(window, GA_ROOT) != top) {
      target->Release();
      target = nullptr;
    }
    const DWORD keys = KeysOfEffect(effect);
    const POINTL at{screen.x, screen.y};
    DWORD answer = allowed;
    if (target != m_target) {
      if (m_target != nullptr) {
        m_target->DragLeave();
        m_target->Release();
      }
      m_target = target;
      if (m_data == nullptr) m_data = new ForeignDataObject(m_drags);
      if (m_target != nullptr && FAILED(m_target->DragEnter(m_data, keys, at, &answer))) answer = DROPEFFECT_NONE;
    } else {
      if (target != nullptr) target->Release();  // the one held already
      if (m_target != nullptr && FAILED(m_target->DragOver(keys, at, &answer))) answer = DROPEFFECT_NONE;
    }
    return m_target != nullptr ? answer & allowed : DROPEFFECT_NONE;
  }

  void Forget() {
    if (m_target != nullptr) m_target->Release();
    if (m_data != nullptr) m_data->Release();
    m_target = nullptr;
    m_data = nullptr;
  }

  ForeignDrags& m_drags;
  std::mutex m_lock;                  // guards what follows
  IDropTarget* m_target = nullptr;    // one reference
  IDataObject* m_data = nullptr;      // one reference
};

}  // namespace

namespace korvane::ole {

void MeetOtherProgramsDrags() {
  static std::once_flag once;
  std::call_once(once, [] {
    ForeignDrags* drags = korvane::user::Display().Drags();
    if (drags == nullptr) return;
    static auto* incoming = new IncomingDrops(*drags);  // lives for the process
    drags->SetIncomingHandler(incoming);
    static auto* route = new ForeignRoute(*drags);
    // A route installed before (a test's) stays.
    if (DropTargetRoute* before = SetDropTargetRoute(route)) SetDropTargetRoute(before);
  });
}

}  // namespace korvane::ole
