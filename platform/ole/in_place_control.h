// The plumbing of a windowed control that a container makes by class id and
// activates in place: reference counting, dispatch through the kind's
// member table, one outgoing event interface (a connection point), the
// in-place window (a child of the container's window, made by DoVerb and
// closed by Close), drawing through IViewObject2 into any context, the
// control's state through IPersistStreamInit as a fixed number of bytes,
// and events held back while frozen (IOleControl).
//
// A kind derives from InPlaceControl, gives its dispatch table, its
// painting, its state bytes and the window messages it wants, and fires its
// events with Fire. Everything runs on the thread that made the control.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/ole/connection_point.h"
#include "platform/ole/control.h"
#include "platform/ole/dispatch_table.h"

namespace korvane::ole {

class InPlaceControl : public IDispatch,
                       public IOleObject,
                       public IOleInPlaceObject,
                       public IViewObject2,
                       public IPersistStreamInit,
                       public IOleControl,
                       public IProvideClassInfo2 {
 public:
  InPlaceControl(const CLSID& clsid, const IID& eventsIid, SIZE extentHimetric);
  InPlaceControl(const InPlaceControl&) = delete;
  InPlaceControl& operator=(const InPlaceControl&) = delete;

  // IUnknown.
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override;

  // IDispatch.
  HRESULT GetTypeInfoCount(UINT* pctinfo) override;
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override;
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId) override;
  HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                 VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

  // IOleObject.
  HRESULT SetClientSite(IOleClientSite* pClientSite) override;
  HRESULT GetClientSite(IOleClientSite** ppClientSite) override;
  HRESULT Close(DWORD) override;
  HRESULT DoVerb(LONG iVerb, IOleClientSite*, HWND hwndParent, LPCRECT lprcPosRect) override;
  HRESULT GetMiscStatus(DWORD, DWORD* pdwStatus) override;
  HRESULT SetExtent(DWORD, SIZE* psizel) override;
  HRESULT GetExtent(DWORD, SIZE* psizel) override;

  // IOleInPlaceObject.
  HRESULT GetWindow(HWND* phwnd) override;
  HRESULT InPlaceDeactivate() override { return S_OK; }
  HRESULT SetObjectRects(LPCRECT lprcPosRect, LPCRECT) override;

  // IViewObject2.
  HRESULT Draw(DWORD, LONG, void*, void*, HDC, HDC hdcDraw, LPCRECT lprcBounds, LPCRECT) override;
  HRESULT GetExtent(DWORD, LONG, void*, SIZE* lpsizel) override { return GetExtent(DVASPECT_CONTENT, lpsizel); }

  // IPersistStreamInit: exactly StateSize() bytes, checked by LoadState.
  HRESULT GetClassID(CLSID* pClassID) override;
  HRESULT IsDirty() override { return S_FALSE; }
  HRESULT Load(LPSTREAM pStm) override;
  HRESULT Save(LPSTREAM pStm, BOOL) override;
  HRESULT GetSizeMax(ULARGE_INTEGER* pCbSize) override;
  HRESULT InitNew() override { return S_OK; }

  // IOleControl.
  HRESULT GetControlInfo(CONTROLINFO* pCI) override;
  HRESULT OnAmbientPropertyChange(DISPID) override { return S_OK; }
  HRESULT FreezeEvents(BOOL bFreeze) override;

  // IProvideClassInfo2.
  HRESULT GetClassInfo(ITypeInfo** ppTI) override;
  HRESULT GetGUID(DWORD dwGuidKind, GUID* pGUID) override;

  // The window procedure's way in.
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 protected:
  virtual ~InPlaceControl();

  virtual const DispatchTable& Table() const = 0;
  // Draws the control into the bounds of the context.
  virtual void Paint(HDC dc, const RECT& bounds) = 0;
  virtual size_t StateSize() const = 0;
  // False refuses the bytes and keeps the state.
  virtual bool LoadState(const uint8_t* bytes) = 0;
  virtual void SaveState(uint8_t* bytes) const = 0;
  // The window's messages other than painting; DefWindowProc by default.
  virtual LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  virtual void OnWindowCreated() {}
  // Before the window goes (Close or destruction).
  virtual void OnWindowClosing() {}

  // Tells the sinks, unless frozen; the control stays while they are told.
  void Fire(DISPID id, VARIANT* argsRightToLeft = nullptr, UINT count = 0);
  HWND Window() const { return m_window; }
  void Repaint();
  // Resizes the window, keeping its top-left corner.
  void ResizeWindow(int width, int height);
  // Runs OnWindowClosing and destroys the window; a kind's destructor calls
  // it while the kind is whole.
  void CloseWindow();

 private:
  std::atomic<ULONG> m_refs{1};
  CLSID m_clsid;
  IID m_eventsIid;
  ConnectionPoint m_events;
  ConnectionPointContainer m_container;
  IOleClientSite* m_clientSite = nullptr;
  HWND m_window = nullptr;
  SIZE m_extent;
  int m_frozen = 0;
};

}  // namespace korvane::ole
