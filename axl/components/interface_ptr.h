// Wrappers of one interface of a component each, offering its calls with
// simple results: the view of a control (drawing it into a context, also a
// printer's or a metafile's), its data object, its object, its in-place
// object, site and user-interface window, a container and a client site.
//
// A wrapper holds one reference on the object it was made for and asks it
// for its interface once. Every call that uses the interface, and every
// pointer it hands out, first adds a reference to the interface and counts
// it; the wrapper's destruction releases the interface as often as it
// counted. So a pointer a wrapper hands out stays valid while the wrapper
// lives, and callers never release it. Wrappers are not copied.
#pragma once

#include <atomic>

#include "platform/afx/cstring.h"
#include "platform/ole/container.h"
#include "platform/ole/dispatch.h"

class CDC;

class KcInterfacePtr {
 public:
  // The object may be null; an object without the interface leaves the
  // wrapper without one (a trace line says so).
  KcInterfacePtr(IUnknown* object, REFIID iid);
  KcInterfacePtr(const KcInterfacePtr&) = delete;
  KcInterfacePtr& operator=(const KcInterfacePtr&) = delete;
  virtual ~KcInterfacePtr();

  bool SupportsInterface() const { return m_interface != nullptr; }
  // The interface, handed out as a dispatch interface (null without one).
  operator IDispatch*() { return HandOut<IDispatch>(); }
  // How many references the wrapper holds on the interface.
  LONG GetHandOutCount() const { return m_handOuts.load(); }

 protected:
  // The interface with one more counted reference; null without one.
  template <class Interface>
  Interface* HandOut() {
    if (m_interface == nullptr) return nullptr;
    m_interface->AddRef();
    ++m_handOuts;
    return reinterpret_cast<Interface*>(m_interface);
  }
  IUnknown* GetObject() const { return m_object; }

 private:
  IUnknown* m_object;
  IUnknown* m_interface = nullptr;
  std::atomic<LONG> m_handOuts{0};
};

class KcViewObject : public KcInterfacePtr {
 public:
  explicit KcViewObject(IUnknown* object) : KcInterfacePtr(object, IID_IViewObject) {}
  // Thaws a frozen view first.
  ~KcViewObject() override;

  operator IViewObject*() { return HandOut<IViewObject>(); }
  // Draws the aspect into the bounds (logical units of the context).
  bool ViewDraw(CDC* dc, const RECT& bounds, DWORD aspect) { return ViewDraw(dc, bounds, nullptr, aspect, -1); }
  // With the extent of the metafile drawn into, when it is one.
  bool ViewDraw(CDC* dc, const RECT& bounds, const RECT* metafileBounds, DWORD aspect, LONG index);
  // As printed (DVASPECT_DOCPRINT); without metafile bounds the bounds serve.
  bool ViewPrint(CDC* dc, const RECT& bounds, const RECT* metafileBounds);
  bool Freeze(DWORD aspect, LONG index);
  bool UnFreeze();
  bool IsFrozen() const { return m_frozen; }

 private:
  DWORD m_freezeCookie = 0;
  bool m_frozen = false;
};

class KcDataObject : public KcInterfacePtr {
 public:
  explicit KcDataObject(IUnknown* object) : KcInterfacePtr(object, IID_IDataObject) {}

  operator IDataObject*() { return HandOut<IDataObject>(); }
  bool GetData(FORMATETC* format, STGMEDIUM* medium);
  bool GetDataHere(FORMATETC* format, STGMEDIUM* medium);
  bool QueryGetData(FORMATETC* format);
  // Content as a DIB or a bitmap (TYMED_GDI), or as an enhanced metafile.
  bool SupportsDIBData();
  bool SupportsBitmapData();
  bool SupportsEnhMetaFileData();
  // A format record for an enhanced metafile of the aspect; nothing for null.
  static void FormatEnhMetaFileData(FORMATETC* format, DWORD aspect);
  // The content as an enhanced metafile the caller owns; null when the
  // object gives none.
  HENHMETAFILE GetEnhMetaFile();

 private:
  bool Query(CLIPFORMAT format, DWORD medium);
};

class KcOleObject : public KcInterfacePtr {
 public:
  explicit KcOleObject(IUnknown* object) : KcInterfacePtr(object, IID_IOleObject) {}

  operator IOleObject*() { return HandOut<IOleObject>(); }
  // The object's answers; E_NOINTERFACE without the interface.
  HRESULT GetClientSite(IOleClientSite** site);
  HRESULT GetClipboardData(IDataObject** data);
  // The object's clipboard data holds an enhanced metafile.
  bool SupportsEnhMetaFileData();
};

class KcOleInPlaceObject : public KcInterfacePtr {
 public:
  explicit KcOleInPlaceObject(IUnknown* object) : KcInterfacePtr(object, IID_IOleInPlaceObject) {}
  operator IOleInPlaceObject*() { return HandOut<IOleInPlaceObject>(); }
  // Null on failure.
  HWND GetWindow();
};

class KcOleInPlaceSite : public KcInterfacePtr {
 public:
  explicit KcOleInPlaceSite(IUnknown* object) : KcInterfacePtr(object, IID_IOleInPlaceSite) {}
  operator IOleInPlaceSite*() { return HandOut<IOleInPlaceSite>(); }
  HWND GetWindow();
  HRESULT OnUIDeactivate(bool undoable);
};

class KcOleInPlaceUIWindow : public KcInterfacePtr {
 public:
  explicit KcOleInPlaceUIWindow(IUnknown* object) : KcInterfacePtr(object, IID_IOleInPlaceUIWindow) {}
  operator IOleInPlaceUIWindow*() { return HandOut<IOleInPlaceUIWindow>(); }
  HWND GetWindow();
};

class KcOleContainer : public KcInterfacePtr {
 public:
  explicit KcOleContainer(IUnknown* object) : KcInterfacePtr(object, IID_IOleContainer) {}
  // Undoes the locks it made (a failing unlock ends the undoing).
  ~KcOleContainer() override;

  operator IOleContainer*() { return HandOut<IOleContainer>(); }
  HRESULT ParseDisplayName(IBindCtx* context, LPOLESTR name, ULONG* eaten, IMoniker** moniker);
  HRESULT EnumObjects(DWORD flags, IEnumUnknown** objects);
  // Locks the container (counted on success); the lock count.
  LONG LockContainer();
  // Undoes one lock, only while any is counted; the lock count.
  LONG UnLockContainer();

 private:
  LONG m_locks = 0;
};

class KcOleClientSite : public KcInterfacePtr {
 public:
  explicit KcOleClientSite(IUnknown* object) : KcInterfacePtr(object, IID_IOleClientSite), m_container(object) {}

  operator IOleClientSite*() { return HandOut<IOleClientSite>(); }
  bool SaveObject();
  bool GetMoniker(DWORD assign, DWORD which, IMoniker** moniker);
  bool GetContainer(IOleContainer** container);
  bool ShowObject();
  bool OnShowWindow(bool show);
  bool RequestNewObjectLayout();
  // The container interface of the object, handed out by the container
  // wrapper.
  IOleContainer* GetContainer() { return m_container; }
  KcOleContainer* GetOleContainer() { return &m_container; }

 private:
  KcOleContainer m_container;
};
