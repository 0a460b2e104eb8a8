// The execution object of a running scene: the root glyph that a host view
// places on its canvas. It runs the scene's init method to set its own
// properties (background, size, scaling to the window, click zoom, refresh
// interval), the create method to build the drawing for the viewer's
// elevation, and answers the scene-level events: Initialize, LoadComplete,
// ViewerMove, the keys that reach the canvas, and the clicks and mouse
// events no object inside handled. An event is offered to the glyph that was
// hit, then to each glyph on its path outwards, then to the scene itself
// with the last glyph as the source.
//
// A host shows a scene so: the world's scene index + 2 becomes the refresh
// timer id (SetRefreshTimerId), InitDrawing sets the properties, CreateDrawing
// builds the drawing and fires Initialize when the canvas has a window,
// LoadComplete fires once the data objects have placed their data.
#pragma once

#include "axl/world/canvas_sink.h"
#include "axl/world/execution_obj.h"
#include "gpk/objects/bounded_obj.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/color_field.h"
#include "gpk/props/float_field.h"
#include "gpk/props/int_field.h"
#include "gpk/props/percentage_field.h"

class KiClassInfo;
class KcPropertyInfoDLP;

class KcSceneObj : public KcExecutionObj {
 public:
  enum : LONG {
    BkColorDispId = 1,
    ScaleToWindowDispId = 2,
    SceneWidthDispId = 3,
    SceneHeightDispId = 4,
    ClickZoomFactorDispId = 5,
    AllowAdHocJumpsDispId = 6,
    ToolTipDispId = 7,
    BackgroundDispId = 8,
    DataRefreshIntervalDispId = 9,
  };
  enum : LONG { InitializeDispId = 1, ViewerMoveDispId = 2, LoadCompleteDispId = 3 };

  // Receives the canvas's key events for the scene.
  class KcCanvasEventSink : public TCanvasEventSink<KcSceneObj> {
   public:
    using TCanvasEventSink::TCanvasEventSink;
    bool OnKeyDown(KcGraphicCanvas* canvas, UINT key, UINT repeat, UINT flags) override;
    bool OnKeyUp(KcGraphicCanvas* canvas, UINT key, UINT repeat, UINT flags) override;
    bool OnChar(KcGraphicCanvas* canvas, UINT character, UINT repeat, UINT flags) override;
    void OnCanvasDestroyed(KcGraphicCanvas* canvas) override;
    TCookieLookup<KcGraphicCanvas*>& Cookies() { return m_cookies; }

   private:
    TCookieLookup<KcGraphicCanvas*> m_cookies;
  };

  // A scene object with no init method and no parameters.
  explicit KcSceneObj(const CString& name, KcGraphicCanvas* canvas = nullptr, KcCGMethod* createMethod = nullptr,
                      const KcEventMethodDLP* eventMethods = nullptr);
  // Counts the init method and clones the variables (null gives none).
  KcSceneObj(const CString& name, KcGraphicCanvas* canvas, KcCGMethod* initMethod, KcCGMethod* createMethod,
             const KcEventMethodDLP* eventMethods, const KcVariableDLP* variables, int refreshInterval);

  const CString& GetName() const { return GetGlyphName(); }

  // ------------------------------------------------------ running
  // Binds the context and runs the init method, which sets the properties;
  // false when the object cannot be bound.
  bool InitDrawing(KcAxlContext* ctx);
  // Runs the create method for the viewer's elevation and shows the drawing;
  // Initialize fires when the canvas has a window. The drawing, held by the
  // object list, or null.
  KcBoundedObj* CreateDrawing(KcAxlContext* ctx);
  // The init method again in a new context, then the objects' properties.
  void UpdateSceneProperties();
  void UpdateObjectProperties() override;

  void FireInitialize(KcAxlContext* ctx);
  void FireLoadComplete(KcAxlContext* ctx);
  void FireViewerMove();
  // Only the key code is used.
  void FireKeyDown(UINT key, UINT repeat, UINT flags);
  void FireKeyUp(UINT key, UINT repeat, UINT flags);
  void FireKeyPress(UINT character, UINT repeat, UINT flags);

  // --------------------------------------------------- the drawings
  KcBoundedObj* GetBoundedObj(double elevation) const { return m_objects.GetBoundedObj(elevation); }
  KcGraphicObj* GetGraphicObj(double elevation) const { return m_objects.GetGraphicObj(elevation); }
  // The first glyph of the name in the drawings, then among the displayed
  // objects and their children.
  KcGlyph* GetChildObj(const CString& name) const;
  // The glyph's name; false when it is empty.
  bool GetTokenName(const KcGlyph* glyph, CString& name) const;
  const KcBoundedObjDLP& GetObjectList() const { return m_objects; }

  // ----------------------------------------------------- accessors
  KcCGMethod* GetInitMethod() const { return m_initMethod; }
  COLORREF GetBkColor() const { return m_bkColor.GetValue(); }
  void SetBkColor(COLORREF color) { m_bkColor.SetValue(color); }
  bool GetScaleToWindow() const { return m_scaleToWindow.GetValue(); }
  double GetSceneWidth() const { return m_sceneWidth.GetValue(); }
  double GetSceneHeight() const { return m_sceneHeight.GetValue(); }
  double GetClickZoomFactor() const { return m_clickZoomFactor.GetValue(); }
  bool AllowAdHocJumps() const { return m_allowAdHocJumps.GetValue(); }
  int GetDataRefreshInterval() const { return m_dataRefreshInterval.GetValue(); }
  int GetRefreshTimerId() const { return m_refreshTimerId; }
  // Keeps the number plus 2: a scene's index in the world's list of all
  // scenes becomes a timer id, and a missing scene (-2) gets 0, no timer.
  void SetRefreshTimerId(int index) { m_refreshTimerId = index + 2; }
  // The scene's parameters for this run: clones of the definition's
  // variables, empty at first. Never null.
  KcVariableDLP* GetLocalVariables() const { return m_localVariables; }
  // Replaces them with clones of the variables; false when memory runs out.
  bool SetLocalVariables(const KcVariableDLP* variables);

  // ---------------------------------------------------- properties
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  void OnPropertiesComplete(KcPropertyContext* context) override;
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;
  KiClassInfo* GetClassInfo() override;
  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

  bool GetEventDispIds(CDWordArray& dispIds) const override;
  bool GetEventName(LONG dispId, CString& name) const override;
  bool GetEventParams(LONG dispId, KcVariableDLP* params) const override;
  static bool ClassObjectGetEventDispIds(CDWordArray& dispIds);
  static bool ClassObjectGetEventName(LONG dispId, CString& name);
  static bool ClassObjectGetEventParams(LONG dispId, KcVariableDLP* params);

  // ------------------------------------------------------ the glyph
  // The canvas's whole visible area, in screen units.
  int GetHitTestBox(KcSBox& box) override;
  // Mode 0 always hits.
  int HitTest(const KcSPoint& point, int mode) override;
  // The children's box extended by the visible area; 1.
  int UpdateCompositeBox() override;
  void Move(const KcWPoint* offset) override;

  // ------------------------------------------ execution and observer
  void ExecuteMethod(const CString& name, KcEventMethod* method, KcAxlContext* ctx) override;
  bool OnEvent(KcGlyph* glyph, TRefPtrList<KcGlyph>* glyphs, KcEventInfo* info) override;
  KcAxlContext* CreateEventContext(KcRowContext* row, KcEventInfo* info) override;
  // A resize runs the init method again (with scale to window); a move of
  // the viewer fires ViewerMove.
  void OnCameraChange(KcViewerState* state) override;
  // A change of a variable the init method reads runs it again.
  void OnVariableChange(KcViewerState* state, KcVariableDLP* variables) override;

 protected:
  ~KcSceneObj() override;
  void OnFinalRelease() override;
  void AdviseCanvasEvents();
  void UnadviseCanvasEvents();

 private:
  // Runs the scene's method for the event, holding the object meanwhile.
  void FireEvent(LONG dispId, KcVariableDLP* parameters);
  // The client size of the canvas's window; false without one.
  bool GetClientSize(int& width, int& height) const;

  KcCanvasEventSink m_canvasSink{this};
  KcSFColor m_bkColor{RGB(255, 255, 255)};
  int m_lastWindowWidth = 0;
  int m_lastWindowHeight = 0;
  bool m_drawingCreated = false;
  KcSFBool m_scaleToWindow{false};
  KcSFFloat m_sceneWidth{0.0};
  KcSFFloat m_sceneHeight{0.0};
  KcSFPercentage m_clickZoomFactor{2.0};
  KcSFBool m_allowAdHocJumps{true};
  KcSFInt m_dataRefreshInterval{0};
  int m_refreshTimerId = 0;
  bool m_initializing = false;
  KcCGMethod* m_initMethod = nullptr;
  KcBoundedObjDLP m_objects;
  KcVariableDLP* m_localVariables = nullptr;
  KcWPoint m_lastViewerLocation{0, 0};
  double m_lastViewerElevation = 0.0;
};
