// The class library's side of drag and drop (platform/ole/drag_drop.h):
// COleDropTarget takes drops for one window, COleDropSource answers the
// drag loop for the window a drag starts from, and
// COleDataSource::DoDragDrop runs a drag of the source's data.
//
// A drop target's handlers get the window, the dragged data and the point
// in the window's client coordinates. By default they pass everything to a
// CView (its OnDragEnter, OnDragOver, OnDragLeave, OnDrop, OnDropEx and
// OnDragScroll) and answer no effect for another window. A drop asks
// OnDropEx first; when that answers -1 (not handled), OnDrop decides and the
// effect is the one OnDragOver last answered.
//
// While the point lies in the window's scroll inset (11 pixels inside the
// client edge) of a view with scroll bars, OnDragScroll answers the scroll
// effect, and the target scrolls the view through its OnScroll: first after
// a delay of 50 ms on the window system's clock, then every 50 ms the drag
// moves or stands there.
//
// A drag starts (COleDropSource::OnBeginDrag) once the mouse leaves the
// start rectangle (by default the drag distance around the point where the
// button went down), the delay passes, or, in a headless run, the input
// runs out; a release or Escape before that starts none.
#pragma once

#include "platform/afx/cmd_target.h"
#include "platform/afx/geometry.h"
#include "platform/afx/ole/data_source.h"
#include "platform/ole/drag_drop.h"

class CWnd;

typedef DWORD DROPEFFECT;

class COleDropSource : public CCmdTarget {
  DECLARE_DYNAMIC(COleDropSource)
 public:
  COleDropSource();
  ~COleDropSource() override;

  // Drop on the release of the button that started the drag, cancel on
  // Escape or the other button.
  virtual SCODE QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState);
  // The drag loop's own cursors.
  virtual SCODE GiveFeedback(DROPEFFECT dropEffect);
  // Waits for the drag to start, as above; TRUE when it did.
  virtual BOOL OnBeginDrag(CWnd* pWnd);

  IDropSource* GetIDropSource() { return &m_xDropSource; }

  BOOL m_bDragStarted = FALSE;
  DWORD m_dwButtonCancel = 0;  // MK_ flags
  DWORD m_dwButtonDrop = 0;
  CRect m_rectStartDrag;

 private:
  class XDropSource final : public IDropSource {
   public:
    explicit XDropSource(COleDropSource* owner) : m_owner(owner) {}
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override { return m_owner->ExternalAddRef(); }
    ULONG Release() override { return m_owner->ExternalRelease(); }
    HRESULT QueryContinueDrag(BOOL fEscapePressed, DWORD grfKeyState) override {
      return m_owner->QueryContinueDrag(fEscapePressed, grfKeyState);
    }
    HRESULT GiveFeedback(DWORD dwEffect) override { return m_owner->GiveFeedback(dwEffect); }

   private:
    COleDropSource* m_owner;
  };
  XDropSource m_xDropSource{this};
};

class COleDropTarget : public CCmdTarget {
  DECLARE_DYNAMIC(COleDropTarget)
 public:
  COleDropTarget();
  ~COleDropTarget() override;

  // Takes drops for the window; FALSE when it cannot (or already does).
  BOOL Register(CWnd* pWnd);
  virtual void Revoke();

  virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
  // -1: not handled, OnDrop decides.
  virtual DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault,
                              DROPEFFECT dropList, CPoint point);
  virtual void OnDragLeave(CWnd* pWnd);
  virtual DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point);

  IDropTarget* GetIDropTarget() { return &m_xDropTarget; }

  HWND m_hWnd = nullptr;  // the registered window
  LPDATAOBJECT m_lpDataObject = nullptr;  // the data being dragged over it
  // The automatic scroll: its code (0 when none runs), when it last
  // scrolled (or began to wait) and how long it waits.
  UINT m_nScrollCode = 0;
  DWORD m_dwLastTick = 0;
  UINT m_nScrollDelay = 0;

 private:
  class XDropTarget final : public IDropTarget {
   public:
    explicit XDropTarget(COleDropTarget* owner) : m_owner(owner) {}
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override { return m_owner->ExternalAddRef(); }
    ULONG Release() override { return m_owner->ExternalRelease(); }
    HRESULT DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;
    HRESULT DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;
    HRESULT DragLeave() override;
    HRESULT Drop(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;

   private:
    // Scrolls or enters (or moves over): the effect within the allowed.
    DWORD Over(bool entering, DWORD keys, POINTL pt, DWORD allowed);
    COleDropTarget* m_owner;
  };
  friend class XDropTarget;
  XDropTarget m_xDropTarget{this};
  DROPEFFECT m_lastEffect = DROPEFFECT_NONE;
};

namespace korvane::afx {

// The scroll code (MAKEWORD of SB_LINE... for each bar, 0xFF for none) for
// a client point in the window's scroll inset, or 0 when the point is not
// in it or the window has no scroll bar to scroll with.
UINT DragScrollCode(CWnd* pWnd, CPoint point);

}  // namespace korvane::afx
