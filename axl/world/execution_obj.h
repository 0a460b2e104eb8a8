// Execution objects: the graphic objects that own and run methods. One holds
// a create method that builds its glyphs and event methods that answer
// events on them. It captures the execution context it was created in (row
// contexts, transforms, identifier sets, wormholes) so that each later event
// runs in an equivalent context, and observes the viewer state to refresh or
// start afresh when the camera, the variables or the content change.
//
// Its glyph event sink, advised on every glyph it displays, turns mouse
// activity into events: MouseDown, MouseUp and Click (left button only),
// DblClick, and MouseOut, MouseOver and MouseMove as the mouse moves between
// glyphs. An event runs the method named "<glyph>_<event>" of the level of
// detail shown. The same method never runs again for the same event while
// it is running.
//
// Live objects are kept in a process-wide registry, so an object remembered
// across events (the hovered one) is asked for only while it still lives.
#pragma once

#include <unordered_map>
#include <vector>

#include "axl/stmts/event_method.h"
#include "axl/world/viewer_state.h"
#include "gpk/canvas/display_list.h"
#include "gpk/canvas/glyph_event_sink_template.h"
#include "gpk/canvas/glyph_visitor.h"
#include "gpk/canvas/transform_stack.h"
#include "gpk/links/link_obj_list.h"
#include "gpk/objects/graphic_obj.h"
#include "gpk/props/event_info.h"
#include "platform/afx/sync_objects.h"

class KcAxlContext;
class KcBoundedObj;
class KcCGMethod;
class KcDisplayMgr;
class KcIdentifierSetDLP;
class KcPropertyTarget;
class KcRowContext;
class KcRowContextDLP;
class KcWormholeObjDLP;

class KcExecutionObj : public KcGraphicObj, public KcViewerStateObserver {
 public:
  struct KcPropertyId {
    const KcPropertyTarget* target;
    LONG dispId;
  };

  // Turns mouse activity on the owner's glyphs into events.
  class KcGlyphEventSink : public TGlyphEventSink<KcExecutionObj> {
   public:
    explicit KcGlyphEventSink(KcExecutionObj* owner) : TGlyphEventSink(owner) {}
    bool HandleMouseEvent(KcGlyph* glyph, TRefPtrList<KcGlyph>* glyphs, KeMouseEvent event,
                          KeMouseButton button, UINT flags, const KcSPoint& point) override;
    // Advised on the glyph: its cookie, kept per glyph.
    bool IsAdvised(KcGlyph* glyph) const;
    void Advise(KcGlyph* glyph);
    void UnadviseAll();
    void Forget(KcGlyph* glyph);

   private:
    // Sends one event through the owner's OnEvent.
    bool Send(KcGlyph* glyph, TRefPtrList<KcGlyph>* glyphs, KeEventType type, KcEventData* data);
    // By glyph: a data object advises every row's glyph, and each glyph
    // destroyed is forgotten here.
    std::unordered_map<KcGlyph*, ULONG_PTR> m_cookies;
  };

  // Counts the create method, takes a reference on each event method and
  // starts at level of detail 0.
  KcExecutionObj(const CString& name, KcGraphicCanvas* canvas, KcCGMethod* createMethod,
                 const KcEventMethodDLP* eventMethods);

  // Whether the object lives: only pointers of objects not yet destroyed.
  static bool isValid(const KcExecutionObj* object);

  // ----------------------------------------------------- reference count
  ULONG AddRef() override { return KcGlyph::AddRef(); }
  ULONG Release() override { return KcGlyph::Release(); }
  void ForgetGlyph(KcGlyph* glyph) { m_sink.Forget(glyph); }

  // --------------------------------------------------------- the glyph
  bool Traverse(KcGlyphVisitor* visitor) override;
  void OnAncestorVisibilityChange(KcGlyph* ancestor, bool visible) override;
  int HitTest(const KcSPoint& point, int mode) override;
  int UpdateCompositeBox() override;
  void UpdateBoundingBox(KcGraphicCanvas* canvas, int full) override;
  void PerformDraw(KcDrawContext* context) override;
  bool GetProperty(LONG, KcFieldVariant&) override { return false; }
  bool ChildrenSelectable() const override { return true; }

  // ---------------------------------------------------------- methods
  // Runs the event method for the named object.
  virtual void ExecuteMethod(const CString& name, KcEventMethod* method, KcAxlContext* ctx) = 0;
  // Runs the event method of the named object for an event of one row's
  // object (the row already on the context); the base runs ExecuteMethod.
  virtual void ExecuteRowMethod(const CString& name, KcEventMethod* method, KcAxlContext* ctx, KcRowContext* row) {
    (void)row;
    ExecuteMethod(name, method, ctx);
  }
  // Routes an event; false in the base.
  virtual bool OnEvent(KcGlyph* glyph, TRefPtrList<KcGlyph>* glyphs, KcEventInfo* info);
  // Whether the glyph's Click has a method here.
  virtual bool HasClickableEventMethod(KcGlyph* glyph);
  // A new context equivalent to the creating one, or null.
  virtual KcAxlContext* CreateAxlContext();
  // A new context with the event's arguments as an identifier set, or null.
  virtual KcAxlContext* CreateEventContext(KcRowContext* row, KcEventInfo* info);
  // Re-evaluates the properties of what the object displays.
  virtual void UpdateObjectProperties() = 0;

  // ---------------------------------------------------------- observer
  void OnDestroyViewerState(KcViewerState* state) override;
  void OnCameraChange(KcViewerState* state) override;
  void OnVariableChange(KcViewerState* state, KcVariableDLP* variables) override;
  void OnAxlContentChange(KcViewerState* state) override;
  void OnWormholeWndDestroyed(KcViewerState* state, KcGraphicCanvas* canvas) override;

  // ------------------------------------------------------------- state
  int GetLevelOfDetail() const { return m_levelOfDetail; }
  // A change of level fills the event method table for the new level.
  virtual void SetLevelOfDetail(int level);
  KcDisplayMgr* GetDisplayMgr() const { return m_displayMgr; }
  KcViewerState* GetViewerState() const { return m_viewerState; }
  KcIdentifierSetDLP* GetIdentifierSetStack() const { return m_identifierSets; }
  KcDisplayList* GetDisplayList() { return &m_displayList; }
  KcLinkObjDLP* GetLinks() { return &m_links; }
  KcCGMethod* GetCreateMethod() const { return m_createMethod; }
  const KcEventMethodHDP* GetEventMethodTable() const { return &m_eventMethodTable; }
  bool IsInitialized() const { return m_initialized; }
  void GetViewerLocation(KcWPoint& location, double& elevation) const {
    location = m_viewerLocation;
    elevation = m_viewerElevation;
  }
  CCriticalSection& GetLock() { return m_lock; }

  // Captures the creating context once; false when memory runs out.
  bool InitExecutionObj(KcAxlContext* ctx);
  // Runs the method of "<glyph>_<event>" in an event context; whether one
  // was found.
  bool ProcessEvent(KcGlyph* glyph, KcRowContext* row, KcEventInfo* info, KcGlyph* source);
  // Tells the host whether the glyph under the mouse (or one on its path)
  // answers a click.
  void UpdateClickableState(KcGlyph* glyph, TRefPtrList<KcGlyph>* glyphs);

  void AddDisplayObject(KcGraphicObj* object);
  void RemoveDisplayObject(KcGraphicObj* object);
  void ClearDisplayObjects();
  // Destroys the sites of the controls hosted in the canvas window's child
  // windows whose chain of parents holds this object; only while the canvas
  // window is visible.
  void DestroyDescendentControls();
  // Links built between the bounded object's children from its connection
  // points; missing ends are reported. True.
  bool UpdateConnections(KcAxlContext* ctx, KcBoundedObj* object);
  // Advises the sink on the glyph and its subtree, nested execution objects'
  // glyphs excepted.
  void SetCallbackData(KcGlyph* glyph);

  virtual bool IsPropertySetByAction(const KcPropertyTarget* target, LONG dispId) const;
  virtual void OnPropertySetByAction(const KcPropertyTarget* target, LONG dispId);
  void ResetActionPropertySettings() { m_actionProperties.clear(); }

 protected:
  ~KcExecutionObj() override;
  void OnFinalRelease() override;
  // Forgets the captured context and the action records.
  void ResetCapture(KcViewerState* state);

 private:
  KcGlyphEventSink m_sink{this};
  KcCGMethod* m_createMethod = nullptr;
  KcEventMethodDLP m_eventMethods;
  KcEventMethodHDP m_eventMethodTable;
  std::vector<KcPropertyId> m_actionProperties;
  bool m_initialized = false;
  KcViewerState* m_viewerState = nullptr;
  KcDisplayMgr* m_displayMgr = nullptr;
  KcRowContextDLP* m_rowContexts;
  KcTransformDLP m_transforms;
  KcIdentifierSetDLP* m_identifierSets;
  KcWormholeObjDLP* m_wormholes;
  KcWPoint m_viewerLocation{0, 0};
  double m_viewerElevation = 100.0;
  int m_levelOfDetail = -1;
  KcDisplayList m_displayList{true, true};
  KcLinkObjDLP m_links;
  CCriticalSection m_lock;
  KcStringDLP m_runningMethods;
};

// Walks forward until it meets the target glyph.
class KcFindChildVisitor : public KcGlyphVisitor {
 public:
  explicit KcFindChildVisitor(const KcGlyph* target) : KcGlyphVisitor(true), m_target(target) {}
  bool VisitGlyphObj(KcGlyph* glyph) override {
    if (glyph != m_target) return true;
    m_found = true;
    return false;
  }
  bool Found() const { return m_found; }

 private:
  const KcGlyph* m_target;
  bool m_found = false;
};
