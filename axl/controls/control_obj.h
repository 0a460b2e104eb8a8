// Control objects: scene objects shown by a real window, a host window on
// the canvas window, instead of being drawn. The class starts with what the
// statements and execution objects call: starting the control in an
// execution context (the host window object and a request to the display
// manager for its window), bringing it up to date in a later pass, raising
// it to the top of the canvas window's children, and one counted data
// binding. The control kinds derive from it.
#pragma once

#include <memory>

#include "axl/controls/control_host_wnd.h"
#include "axl/world/viewer_state.h"
#include "platform/afx/sync_objects.h"
#include "gpk/objects/font_obj.h"
#include "gpk/objects/graphic_obj.h"

class KcAxlContext;
class KcDataBindObj;
class KcDisplayMgr;

class KcControlObj : public KcGraphicObj, public KcViewerStateObserver {
 public:
  KcControlObj(const CString& name, KcGraphicCanvas* canvas);

  ULONG AddRef() override { return KcGlyph::AddRef(); }
  ULONG Release() override { return KcGlyph::Release(); }

  // Takes the display manager and viewer state of the context, makes the
  // host window object and asks for its window; false without a display
  // manager or when memory runs out.
  virtual bool InitContext(KcAxlContext* ctx);
  // A later pass: nothing while the window lives or is asked for, else
  // InitContext.
  virtual bool UpdateContext(KcAxlContext* ctx);
  // Withdraws the request or removes the window; the objects stay.
  virtual void DestroyControlSite();
  // Places the host window directly behind the topmost of the canvas
  // window's children (nothing when it is that child); false when the
  // canvas has no window or the placement fails.
  virtual bool BringToTop();
  // The display manager's answer to the request: makes the window as a
  // child of the canvas window. False when it cannot.
  virtual bool CreateControl();
  void OnCreateDenied() { m_requestPending = false; }
  // Whether the window may show: not without a live canvas window; on a
  // wormhole's canvas, as that wormhole answers (so the depth limits of all
  // enclosing wormholes apply).
  virtual bool IsClientInView() const;
  // Visible, and so is every ancestor.
  bool IsVisibleEx() const;

  // Keeps a reference to the new binding and releases the old one. True.
  bool BindToData(KcDataBindObj* binding);
  // The binding with a reference for the caller; false without one.
  bool GetDataBinding(KcDataBindObj** binding) const;

  KcControlHostWnd* GetHostWnd() const { return m_hostWnd.get(); }
  KcDisplayMgr* GetDisplayMgr() const { return m_displayMgr; }
  // The lock of the kinds; the base never takes it.
  CCriticalSection* GetCritSection() { return &m_lock; }
  bool IsRequestPending() const { return m_requestPending; }
  const CString& GetName() const { return GetGlyphName(); }
  // The font of the control and of its title: bold, 8 points, following
  // the zoom.
  KcFontObj* GetFontObj() { return &m_font; }
  const KcFontObj* GetFontObj() const { return &m_font; }

  // ---------------------------------------------------------- observer
  void OnDestroyViewerState(KcViewerState* state) override;
  // A control that has come into view asks for its window.
  void OnCameraChange(KcViewerState*) override { RequestCreateWindow(); }
  void OnVariableChange(KcViewerState*, KcVariableDLP*) override {}
  void OnAxlContentChange(KcViewerState*) override { DestroyControlSite(); }
  void OnWormholeWndDestroyed(KcViewerState* state, KcGraphicCanvas* canvas) override;

  bool GetProperty(LONG, KcFieldVariant&) override { return false; }
  void PerformDraw(KcDrawContext*) override {}

 protected:
  ~KcControlObj() override;
  void OnFinalRelease() override;
  // The kind's host window object; the base's plain one.
  virtual KcControlHostWnd* CreateHostWnd() { return new KcControlHostWnd(this); }
  bool RequestCreateWindow();

 private:
  void StopObserving();

  KcFontObj m_font;
  CCriticalSection m_lock;
  std::unique_ptr<KcControlHostWnd> m_hostWnd;
  KcDisplayMgr* m_displayMgr = nullptr;
  KcViewerState* m_viewerState = nullptr;
  KcDataBindObj* m_dataBinding = nullptr;
  bool m_requestPending = false;
};
