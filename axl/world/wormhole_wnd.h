// The window of a wormhole object: a control host window that owns a canvas
// of its own (KcStdWormholeCanvas) on which the inner scene is built and
// drawn. The canvas's scale follows the wormhole's composite elevation and
// the wormhole's drawing centre stays in the middle of the window. Painting
// is double-buffered. With pass-through events on, the mouse and the keys go
// to the inner canvas; off, to the outer canvas's window, so the wormhole
// behaves as a picture in the outer scene. The host learns of the canvas
// when the window is made and when it goes.
#pragma once

#include <memory>
#include <vector>

#include "axl/controls/control_hook.h"
#include "axl/controls/control_host_wnd.h"
#include "gpk/canvas/world_geometry.h"
#include "platform/afx/message_map.h"

class CDC;
class KcSceneObj;
class KcViewpoint;
class KcStdWormholeCanvas;
class KcWormholeObj;

class KcWormholeWnd : public KcControlHostWnd {
 public:
  // The wormhole's own messages: user notify (wParam 100 update the
  // position, 101 redraw, 102 re-centre, update and redraw), and the
  // canvas's immediate and delayed refreshes.
  static constexpr UINT kUserNotifyMessage = WM_USER + 0x1000;
  static constexpr UINT kRefreshImmediateMessage = WM_USER + 0x1001;
  static constexpr UINT kRefreshDelayedMessage = WM_USER + 0x1002;

  explicit KcWormholeWnd(KcWormholeObj* wormhole);
  ~KcWormholeWnd() override;

  KcWormholeObj* GetWormholeObj() const;
  KcStdWormholeCanvas* GetCanvas() const { return m_canvas; }
  KcSceneObj* GetSceneObj() const { return m_scene; }
  double GetElevation() const { return m_elevation; }
  bool IsPopulated() const { return m_populated; }
  // Not populated: the next paint loads the scene again.
  void SetPopulated(bool populated) { m_populated = populated; }
  bool GetPassThroughEvents() const;

  // The first initial update: the canvas's size and ranges with the world
  // origin in the middle, then the scene is asked for.
  void OnInitialUpdate() override;
  // The wormhole's scene has arrived: the window keeps it.
  void OnSceneCreate(KcSceneObj* scene);
  // Lays the inner scene out on the canvas once: the scene object is shown
  // on the canvas at the composite elevation, centred on the drawing centre.
  virtual bool PopulateCanvas();
  // Draws the canvas into the context, or into the window when none is
  // given, through an off-screen bitmap.
  void RefreshCanvas(CDC* pDC);
  void Draw(CDC* pDC);
  // Builds the drawing for printing when it was never shown, so that a
  // wormhole out of view still prints. The context is not used.
  void LoadSceneForPrinting(CDC* pDC);
  // Paints the client rectangle with the scene's background: its fill group
  // in the scene's background colour, else that colour; white without a
  // scene.
  void EraseBackground(CDC* pDC, const CRect& client);
  // A wormhole shows no real control.
  CWnd* GetControlWnd() const override { return nullptr; }

  // Sets the canvas's scale from the composite elevation; the world area
  // the window shows (all zero without a wormhole object).
  KcWBox GetKorscopeArea();
  // As GetKorscopeArea for an elevation above 0, then centres again.
  bool UpdatePosition();
  // Puts the world point in the middle of the window, widening the scroll
  // ranges to hold the view.
  void SetCenter(const KcWPoint& center);
  KcWPoint GetCenter() const;
  // Shows the viewpoint: its elevation becomes the window's (the scale is
  // 100 / elevation) and its location (inches) the centre.
  void SetViewpoint(const KcViewpoint& viewpoint);

 protected:
  // The outer canvas and the navigation filter see every message first; a
  // message either takes is answered with 0.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnParentNotify(UINT message, LPARAM lParam);
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg LRESULT OnInitialUpdateMessage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnUserNotify(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRefreshImmediate(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRefreshDelayed(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // Hands a mouse message to the outer canvas's window at the same place.
  void PassToParent(UINT message, UINT nFlags, CPoint point);
  void ApplyScale();
  void ReleaseScene();
  void DeleteHooks();
  bool IsHooked(HWND window) const;
  // A button going down at the point (client coordinates) on a web browser
  // inside: unless the click is the inner scene's, the browser may not start
  // a navigation from it and this window gets the click as its own.
  void TakeClickFromBrowser(UINT message, CPoint point);

  // The scene's fill group.
  static constexpr LONG kSceneFillDispId = 8;

  // Hooks on windows made inside this one, each sending their input here.
  std::vector<std::unique_ptr<KcControlHook2>> m_hooks;

  KcStdWormholeCanvas* m_canvas = nullptr;
  KcSceneObj* m_scene = nullptr;
  bool m_populated = false;
  double m_elevation = 100.0;
  bool m_initialised = false;
  KcWPoint m_center{0, 0};
};
