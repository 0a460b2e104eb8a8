// Wormhole objects: windows in a scene through which another scene of the
// same world is shown, live. A wormhole is a control object whose real window
// is a wormhole window (KcWormholeWnd) owning a canvas of its own, on which
// the inner scene runs its create method. The outer scene makes one when a
// CreateWormhole statement runs: the object's name, the name of the scene to
// show and the create event, which runs in the outer scene's context before
// the inner scene is built.
//
// The inner scene is drawn at the composite elevation: with the independent
// viewing plane on, the outer elevation plus (1 / zoom - 1) x 100; off, the
// outer elevation scaled by the zoom factors of this and every enclosing
// wormhole. A wormhole nested as deep as its depth limit gets no window.
//
// The host hands the requested scene over with OnSceneAvailable, giving the
// inner scene object made on the wormhole's inner canvas, or tells with
// OnSceneUnAvailable that there is none; only the answer to the latest
// request counts.
#pragma once

#include "axl/controls/control_obj.h"
#include "axl/world/row_context.h"
#include "datapak/ptr_list.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/enum_field.h"
#include "gpk/props/float_field.h"
#include "gpk/props/int_field.h"
#include "gpk/props/percentage_field.h"
#include "gpk/props/point_field.h"
#include "gpk/props/string_field.h"

class KcEventMethod;
class KcIdentifierSetDLP;
class KcSceneObj;
class KcWormholeWnd;
class KcWormholeObj;

// Wormhole objects holding one reference each.
class KcWormholeObjDLP : public TRefPtrList<KcWormholeObj> {
 public:
  KcWormholeObjDLP() : TRefPtrList<KcWormholeObj>(10) {}
  KcWormholeObjDLP(const KcWormholeObjDLP& other) = default;
};

typedef TRefPtrListIterator<KcWormholeObj> KcWormholeObjDLPiter;

// The base of control objects that show another scene; tabbed by default.
class KcPortalObj : public KcControlObj {
 public:
  KcPortalObj(const CString& name, KcGraphicCanvas* canvas);

  // The host's answer to the request with the id: the inner scene object,
  // made on the inner canvas (the portal takes its own reference).
  virtual void OnSceneAvailable(KcSceneObj* scene, int requestId) = 0;
  virtual void OnSceneUnAvailable(int requestId, const CString& message) = 0;

 protected:
  ~KcPortalObj() override = default;
};

class KcWormholeObj : public KcPortalObj {
 public:
  enum : LONG {
    LocationDispId = 1,
    WidthDispId = 2,
    HeightDispId = 3,
    ControlBoolDispId = 4,  // a boolean of the control object, not published
    TitleDispId = 5,
    BorderTypeDispId = 6,
    DrawingCenterDispId = 7,
    VisibleDispId = 9,
    DepthLimitDispId = 10,
    ZoomFactorDispId = 18,
    IndepViewingPlaneDispId = 19,
    FontDispId = 20,
    PassThroughEventsDispId = 21,
    ToolTipTextDispId = 22,
    ScrollbarTypeDispId = 23,
  };
  // What the user-notify message of the window asks for (its first
  // parameter).
  enum : WPARAM { NotifyUpdatePosition = 100, NotifyRedraw = 101, NotifyRefresh = 102 };
  static constexpr int kMaxDepthLimit = 64;

  // Takes a reference to the create event (which may be null).
  KcWormholeObj(const CString& name, KcGraphicCanvas* canvas, const CString& sceneName,
                KcEventMethod* createEvent);

  // ------------------------------------------------------------ accessors
  const CString& GetSceneName() const { return m_sceneName; }
  KcSceneObj* GetWormholeScene() const { return m_scene; }
  KcEventMethod* GetCreateEvent() const { return m_createEvent; }
  void GetDrawingCenter(KcWPoint& point) const { point = *m_drawingCenter.GetValue(); }
  double GetZoomFactor() const { return m_zoomFactor.GetValue(); }
  int GetDepthLimit() const { return m_depthLimit.GetValue(); }
  bool GetPassThroughEvents() const { return m_passThroughEvents.GetValue(); }
  bool GetIndepViewingPlane() const { return m_indepViewingPlane.GetValue(); }
  // The number of enclosing wormholes.
  int GetCurrentDepth() const;
  // The elevation at which the inner scene is drawn.
  double GetCompositeElev() const;
  // The outer elevation the composite elevation starts from.
  double GetOuterElevation() const { return m_outerElevation; }
  void SetOuterElevation(double elevation) { m_outerElevation = elevation; }
  int GetSceneRequestId() const { return m_requestId; }
  bool IsSceneRequestPending() const { return m_requestPending; }
  const KcWormholeObjDLP* GetEnclosingWormholes() const { return m_enclosing; }
  // The window, while the object has one.
  KcWormholeWnd* GetWormholeWnd() const;

  // -------------------------------------------------------------- setters
  // False for no point; an equal point changes nothing.
  bool SetDrawingCenter(const KcWPoint* point);
  // False for 0 or less.
  bool SetZoomFactor(double factor);
  // Stores only 0 to 64; true in every case.
  bool SetDepthLimit(int limit);
  bool OnSetVisible(bool visible);
  bool OnSetIndepViewingPlane(bool on);

  // ------------------------------------------------------- the inner scene
  // Asks the host for the scene under a new id, cancelling a pending one.
  bool RequestWormholeScene();
  void OnSceneAvailable(KcSceneObj* scene, int requestId) override;
  void OnSceneUnAvailable(int requestId, const CString& message) override;
  // A context for the canvas (the outer one for the create event, the inner
  // one for the inner scene) carrying the saved row contexts, the enclosing
  // wormholes and this one, and the saved identifier sets, at the composite
  // elevation; null when that elevation is 0 or less or the host gives none.
  virtual KcAxlContext* CreateAxlContext(KcGraphicCanvas* canvas);
  // Whether the window should show: not when nested as deep as the limit,
  // else as any control.
  bool IsClientInView() const override;

  // ------------------------------------------------------ control object
  // Saves the context's row contexts, wormholes and identifier sets once.
  bool InitContext(KcAxlContext* ctx) override;
  void DestroyControlSite() override;
  bool CreateControl() override;
  void OnCameraChange(KcViewerState* state) override;
  void OnVariableChange(KcViewerState* state, KcVariableDLP* variables) override;
  // The window has gone: the next window asks for the scene again.
  virtual void OnWindowDestroyed();

  // ------------------------------------------------------------ properties
  void OnPropertiesBegin(KcPropertyContext* context) override;
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  void OnPropertiesComplete(KcPropertyContext* context) override;
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  // The font group (dispatch id 20); null for any other id.
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;
  KiClassInfo* GetClassInfo() override;
  static KiClassInfo* GetClassInfoStatic();
  // The published properties with the defaults of a new object.
  static void GetPropertySet(KcPropertyInfoDLP* list);

  // ------------------------------------------------------------- printing
  // Draws the inner scene into the context where the window lies on the
  // outer canvas, loading the scene first when the window never showed it.
  void Print(KcDrawContext* dc) override;

  // ------------------------------------------------------------ tool tips
  // The tip of the inner glyph under the point (outer canvas client
  // coordinates), or this wormhole's own tip, with the box in outer
  // coordinates. A tip moving to another glyph answers false once, so that
  // the tip closes and reopens on the next query.
  bool GetToolTip(const KcSPoint& point, CString& text, KcSBox& area) override;
  // As GetToolTip, but only the inner glyphs' own tips and no closing step.
  bool GetToolTip2(const KcSPoint& point, CString& text, KcSBox& area);

 protected:
  ~KcWormholeObj() override;
  KcControlHostWnd* CreateHostWnd() override;

 private:
  // Sends the window the user-notify message with the code.
  void NotifyWindow(WPARAM code, LPARAM parameter = 0);
  // Runs the create event in a new context on the outer canvas.
  void RunCreateEvent();
  void ReleaseSavedLists();
  // The point in the window's client coordinates and the chain of inner
  // glyphs under it, the outermost first; false without a visible window.
  bool GetInnerChain(const KcSPoint& point, KcSPoint& inner, TRefPtrList<KcGlyph>& chain) const;
  void SetChanged() { m_changed = true; }

  CString m_sceneName;
  KcSFString m_toolTipText;
  KcSFVec2 m_drawingCenter;
  KcSFPercentage m_zoomFactor{1.0};
  KcSFInt m_depthLimit{4};
  KcSFBool m_indepViewingPlane{true};
  KcSFBool m_passThroughEvents{false};
  KcSceneObj* m_scene = nullptr;
  KcEventMethod* m_createEvent = nullptr;
  int m_requestId = -1;
  bool m_requestPending = false;
  KcRowContextDLP* m_savedRows;
  KcWormholeObjDLP* m_enclosing;
  KcIdentifierSetDLP* m_savedSets;
  bool m_changed = false;
  double m_outerElevation = 100.0;
};
