/*
 * Carries out the calls of the COM wrappers: the forwarding methods fetch the interface through
 * HandOut, give a failure value when there is none, and otherwise pass the call on. The reference
 * HandOut adds is not given back after the call; it stays in a count that the base destructor
 * works off. The derived destructors that thaw a view or undo container locks run before the base
 * one, so the interface is still alive for them. Failures reach the caller as false, null or an
 * HRESULT.
 */
#include "axl/components/interface_ptr.h"

#include "platform/afx/dc.h"
#include "platform/afx/object.h"
#include "platform/gdi/gdi.h"
#include "platform/user/clipboard.h"

// ---------------------------------------------------------------- base

KcInterfacePtr::KcInterfacePtr(IUnknown* object, REFIID iid) : m_object(object) {
  // With a null object both pointers stay null, so HandOut gives null and the destructor has
  // nothing to release.
  if (m_object == nullptr) return;
  m_object->AddRef();
  void* found = nullptr;
  if (SUCCEEDED(m_object->QueryInterface(iid, &found)) && found != nullptr) {
    // QueryInterface has already added a reference for its caller, so the count starts at 1
    // without another AddRef. Two forwarded calls then bring it to 3, and the destructor releases
    // three times.
    m_interface = static_cast<IUnknown*>(found);
    m_handOuts = 1;
  } else {
    TRACE("QueryInterface failed!!!\n");
  }
}

KcInterfacePtr::~KcInterfacePtr() {
  // Without an interface the count is 0 and the loop is not entered, so m_interface needs no null
  // check here.
  for (LONG count = m_handOuts.load(); count > 0; --count) m_interface->Release();
  if (m_object != nullptr) m_object->Release();
}

// ---------------------------------------------------------------- views

KcViewObject::~KcViewObject() {
  // UnFreeze takes one more counted reference, which the base destructor releases afterwards with
  // the rest.
  if (m_frozen) UnFreeze();
}

bool KcViewObject::ViewDraw(CDC* dc, const RECT& bounds, const RECT* metafileBounds, DWORD aspect, LONG index) {
  IViewObject* view = HandOut<IViewObject>();
  if (view == nullptr || dc == nullptr) return false;
  // The attribute context describes the target device while the safe handle is the one drawn on;
  // the two may differ.
  return SUCCEEDED(view->Draw(aspect, index, nullptr, nullptr, dc->m_hAttribDC, dc->GetSafeHdc(), &bounds,
                              metafileBounds));
}

bool KcViewObject::ViewPrint(CDC* dc, const RECT& bounds, const RECT* metafileBounds) {
  // Index -1 asks for the whole view, not a single piece of it.
  return ViewDraw(dc, bounds, metafileBounds != nullptr ? metafileBounds : &bounds, DVASPECT_DOCPRINT, -1);
}

bool KcViewObject::Freeze(DWORD aspect, LONG index) {
  IViewObject* view = HandOut<IViewObject>();
  if (view == nullptr || FAILED(view->Freeze(aspect, index, nullptr, &m_freezeCookie))) return false;
  // Set after success alone, so a true flag means that m_freezeCookie came from the view.
  m_frozen = true;
  return true;
}

bool KcViewObject::UnFreeze() {
  IViewObject* view = HandOut<IViewObject>();
  // A failed thaw leaves m_frozen set, so the destructor tries again.
  if (view == nullptr || FAILED(view->Unfreeze(m_freezeCookie))) return false;
  m_frozen = false;
  return true;
}

// -------------------------------------------------------- data objects

bool KcDataObject::GetData(FORMATETC* format, STGMEDIUM* medium) {
  IDataObject* data = HandOut<IDataObject>();
  return data != nullptr && SUCCEEDED(data->GetData(format, medium));
}

bool KcDataObject::GetDataHere(FORMATETC* format, STGMEDIUM* medium) {
  IDataObject* data = HandOut<IDataObject>();
  return data != nullptr && SUCCEEDED(data->GetDataHere(format, medium));
}

bool KcDataObject::QueryGetData(FORMATETC* format) {
  IDataObject* data = HandOut<IDataObject>();
  // Compared with S_OK because SUCCEEDED would also take S_FALSE for a yes.
  return data != nullptr && data->QueryGetData(format) == S_OK;
}

bool KcDataObject::Query(CLIPFORMAT format, DWORD medium) {
  FORMATETC query{format, nullptr, DVASPECT_CONTENT, -1, medium};
  return QueryGetData(&query);
}

bool KcDataObject::SupportsDIBData() { return Query(CF_DIB, TYMED_GDI); }
bool KcDataObject::SupportsBitmapData() { return Query(CF_BITMAP, TYMED_GDI); }
bool KcDataObject::SupportsEnhMetaFileData() { return Query(CF_ENHMETAFILE, TYMED_ENHMF); }

void KcDataObject::FormatEnhMetaFileData(FORMATETC* format, DWORD aspect) {
  if (format == nullptr) return;
  *format = FORMATETC{CF_ENHMETAFILE, nullptr, aspect, -1, TYMED_ENHMF};
}

HENHMETAFILE KcDataObject::GetEnhMetaFile() {
  FORMATETC format;
  FormatEnhMetaFileData(&format, DVASPECT_CONTENT);
  STGMEDIUM medium{};
  if (!GetData(&format, &medium)) return nullptr;
  // The medium is checked before its union is read as a metafile; anything else is released, since
  // GetData made the caller responsible for it.
  if (medium.tymed != TYMED_ENHMF) {
    ReleaseStgMedium(&medium);
    return nullptr;
  }
  // A metafile the object keeps is copied; one handed over is taken.
  if (medium.pUnkForRelease == nullptr) return medium.hEnhMetaFile;
  // The copy has to come before ReleaseStgMedium, which gives the original back to its owner.
  HENHMETAFILE copy = CopyEnhMetaFile(medium.hEnhMetaFile, nullptr);
  ReleaseStgMedium(&medium);
  return copy;
}

// -------------------------------------------------------- the object

HRESULT KcOleObject::GetClientSite(IOleClientSite** site) {
  IOleObject* object = HandOut<IOleObject>();
  if (object == nullptr) {
    // Clears the result so the caller does not go on with a leftover pointer.
    if (site != nullptr) *site = nullptr;
    return E_NOINTERFACE;
  }
  return object->GetClientSite(site);
}

HRESULT KcOleObject::GetClipboardData(IDataObject** data) {
  IOleObject* object = HandOut<IOleObject>();
  if (object == nullptr) {
    if (data != nullptr) *data = nullptr;
    return E_NOINTERFACE;
  }
  return object->GetClipboardData(0, data);
}

bool KcOleObject::SupportsEnhMetaFileData() {
  IDataObject* data = nullptr;
  if (FAILED(GetClipboardData(&data)) || data == nullptr) return false;
  FORMATETC format;
  KcDataObject::FormatEnhMetaFileData(&format, DVASPECT_CONTENT);
  const bool supported = data->QueryGetData(&format) == S_OK;
  // This pointer came from the object itself and not from HandOut, so no wrapper counts it and it
  // is released here.
  data->Release();
  return supported;
}

// ------------------------------------------------------------ windows

namespace {

// A template because the three in-place interfaces share GetWindow but are handed out as different
// types.
template <class Interface>
HWND WindowOf(Interface* window) {
  HWND handle = nullptr;
  if (window == nullptr || FAILED(window->GetWindow(&handle))) return nullptr;
  return handle;
}

}  // namespace

HWND KcOleInPlaceObject::GetWindow() { return WindowOf(HandOut<IOleInPlaceObject>()); }
HWND KcOleInPlaceSite::GetWindow() { return WindowOf(HandOut<IOleInPlaceSite>()); }
HWND KcOleInPlaceUIWindow::GetWindow() { return WindowOf(HandOut<IOleInPlaceUIWindow>()); }

HRESULT KcOleInPlaceSite::OnUIDeactivate(bool undoable) {
  IOleInPlaceSite* site = HandOut<IOleInPlaceSite>();
  return site != nullptr ? site->OnUIDeactivate(undoable ? TRUE : FALSE) : E_NOINTERFACE;
}

// ---------------------------------------------------------- containers

KcOleContainer::~KcOleContainer() {
  while (m_locks > 0) {
    IOleContainer* container = HandOut<IOleContainer>();
    // Leaving on failure matters: m_locks would not go down and the loop would never end.
    if (container == nullptr || FAILED(container->LockContainer(FALSE))) break;
    --m_locks;
  }
}

HRESULT KcOleContainer::ParseDisplayName(IBindCtx* context, LPOLESTR name, ULONG* eaten, IMoniker** moniker) {
  IOleContainer* container = HandOut<IOleContainer>();
  return container != nullptr ? container->ParseDisplayName(context, name, eaten, moniker) : E_NOINTERFACE;
}

HRESULT KcOleContainer::EnumObjects(DWORD flags, IEnumUnknown** objects) {
  IOleContainer* container = HandOut<IOleContainer>();
  return container != nullptr ? container->EnumObjects(flags, objects) : E_NOINTERFACE;
}

// Counting successes alone keeps m_locks equal to the locks still to be undone. Two locks and one
// unlock leave 1, which the destructor undoes.
LONG KcOleContainer::LockContainer() {
  IOleContainer* container = HandOut<IOleContainer>();
  if (container != nullptr && SUCCEEDED(container->LockContainer(TRUE))) ++m_locks;
  return m_locks;
}

LONG KcOleContainer::UnLockContainer() {
  // Without this test the wrapper could take away a lock that someone else holds on the container.
  if (m_locks <= 0) return m_locks;
  IOleContainer* container = HandOut<IOleContainer>();
  if (container != nullptr && SUCCEEDED(container->LockContainer(FALSE))) --m_locks;
  return m_locks;
}

// -------------------------------------------------------- client sites

bool KcOleClientSite::SaveObject() {
  IOleClientSite* site = HandOut<IOleClientSite>();
  return site != nullptr && SUCCEEDED(site->SaveObject());
}

bool KcOleClientSite::GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) {
  IOleClientSite* site = HandOut<IOleClientSite>();
  return site != nullptr && SUCCEEDED(site->GetMoniker(assign, which, moniker));
}

// The container comes from the site with a reference of its own, which the caller releases; the
// overload without arguments hands out a pointer the wrapper keeps counted.
bool KcOleClientSite::GetContainer(IOleContainer** container) {
  IOleClientSite* site = HandOut<IOleClientSite>();
  return site != nullptr && SUCCEEDED(site->GetContainer(container));
}

bool KcOleClientSite::ShowObject() {
  IOleClientSite* site = HandOut<IOleClientSite>();
  return site != nullptr && SUCCEEDED(site->ShowObject());
}

bool KcOleClientSite::OnShowWindow(bool show) {
  IOleClientSite* site = HandOut<IOleClientSite>();
  return site != nullptr && SUCCEEDED(site->OnShowWindow(show ? TRUE : FALSE));
}

bool KcOleClientSite::RequestNewObjectLayout() {
  IOleClientSite* site = HandOut<IOleClientSite>();
  return site != nullptr && SUCCEEDED(site->RequestNewObjectLayout());
}
