// The base of everything that lives on a canvas: graphic objects and links,
// and through them axes, locators, tables, charts, controls and run-time
// objects. A glyph carries what the canvas needs of every item: a name, the
// parent in the glyph tree (no reference), the canvas (no reference) and the
// canvas's cached device geometry for it, the bounding box in world units,
// an optional hit-test box in device units, a fixed tool-tip text, two host
// callbacks and an embedded connection point through which event sinks hear
// of mouse events, tool-tip requests, moves, ancestors' visibility changes
// and the glyph's end.
//
// Glyphs are reference counted (atomically): a new glyph holds 1 for its
// creator, the last Release runs OnFinalRelease and deletes it, and a glyph
// whose count has reached 0 is never revived by AddRef.
//
// Selection, visibility and the other object flags are not kept here: the
// canvas keeps its selection list, and the graphic object its flags.
#pragma once

#include <atomic>

#include "datapak/ptr_list.h"
#include "datapak/string_hash_dictionary.h"
#include "gpk/canvas/glyph_connection_point.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/canvas/mouse_events.h"
#include "gpk/canvas/point_lists.h"
#include "gpk/canvas/screen_geometry.h"
#include "gpk/canvas/world_geometry.h"
#include "gpk/props/named_enum_fields.h"
#include "gpk/props/property_target.h"
#include "gpk/props/string_field.h"

class CDC;
class CDWordArray;
class CRgn;
class KcGlyphVisitor;
class KcGraphicObj;
class KcShapeOutline;
class KcVariableDLP;

// The type numbers of glyphs; the run-time object factory makes graphic
// objects by them and getGlyphTypeName names them.
enum KeGlyphType : int {
  ArcObj = 0,
  BoundedTextObj = 1,
  EllipseObj = 2,
  ImageObj = 3,
  PolygonObj = 4,
  PolylineObj = 5,
  RectangleObj = 6,
  RoundRectObj = 7,
  TextObj = 8,
  LineObj = 9,
  StdPanelObj = 10,
  CompositeObj = 11,
  OptionGroupObj = 12,
  MultiPolygonObj = 13,
  MultiPolylineObj = 14,
  DateAxisObj = 17,
  LabelAxisObj = 18,
  NumericAxisObj = 19,
  SimpleConnPtObj = 23,
  StraightCPObj = 24,
  RightAngleCPObj = 25,
  SplineCPObj = 26,
  VertValueBarObj = 32,
  HorzValueBarObj = 33,
  VertLabelBarObj = 34,
  HorzLabelBarObj = 35,
  VertEventBandObj = 36,
  HorzEventBandObj = 37,
  StockBarObj = 38,
  CandleBarObj = 39,
  MarkerObj = 40,
  PieSliceObj = 41,
  StraightLink = 64,
  RightAngleLink = 65,
  SplineLink = 66,
  TableCellObj = 96,
  TableRowObj = 97,
  TableObj = 98,
  CrosstabCellObj = 110,
  CrosstabRowObj = 111,
  CrosstabObj = 112,
};

class KcGlyph : public KcPropertyTarget {
 public:
  // Asked first for a tool tip; non-zero: the text it wrote is the tip.
  typedef int (*ToolTipCB)(KcGlyph* glyph, const KcSPoint& point, CString& text);
  // Offered every mouse event first; non-zero: the event is handled.
  typedef int (*MouseEventCB)(KcGlyph* glyph, KeMouseButton button, bool shift,
                              const KcSPoint& point, KeMouseEvent event);
  typedef bool (*TraverseCB)(KcGlyph* glyph, void* data);

  // Selection flags of DrawSelectionRect, DrawSelectionGrips and
  // DrawSelectionHighlight.
  enum : unsigned {
    SelectionFrameMask = 0x03,  // 0 no frame; 1..3 highlight brush 0..2
    SelectionCornerGrips = 0x04,
    SelectionMiddleGrips = 0x08,
    SelectionOutlinedGrips = 0x10,  // outlined squares, not pattern fills
    SelectionSolidGrips = 0x20,     // solid colours, not inverting the screen
  };
  // Grips are squares of this many device units.
  static constexpr int kGripSize = 7;

  KcGlyph(const KcGlyph&) = delete;
  KcGlyph& operator=(const KcGlyph&) = delete;

  // ------------------------------------------------------ reference count
  // 0, without reviving, once the count has reached 0.
  ULONG AddRef();
  // At 0 runs OnFinalRelease and deletes the glyph.
  ULONG Release();
  bool operator==(const KcGlyph& other) const { return this == &other; }

  // ------------------------------------------------------------- fields
  const CString& GetGlyphName() const { return m_name; }
  void SetGlyphName(const CString& name) { m_name = name; }
  KcGlyph* GetParent() const { return m_parent; }
  void SetParent(KcGlyph* parent) { m_parent = parent; }
  KcGraphicCanvas* GetCanvas() const { return m_canvas; }
  // The canvas's screen points for this glyph; null until the canvas made it.
  KcGraphicCanvas::Cache* GetCache() const { return m_cache; }
  void* GetData() const { return m_data; }
  void SetData(void* data) { m_data = data; }
  ToolTipCB GetToolTipCB() const { return m_toolTipCB; }
  void SetToolTipCB(ToolTipCB callback) { m_toolTipCB = callback; }
  MouseEventCB GetMouseEventCB() const { return m_mouseEventCB; }
  void SetMouseEventCB(MouseEventCB callback) { m_mouseEventCB = callback; }
  KcGlyphConnectionPoint* GetGlyphConnectionPoint() { return &m_connectionPoint; }
  const KcWBox& get_bbox() const { return m_bbox; }
  const CString& GetToolTipText() const { return m_toolTipText.GetValue(); }
  void SetToolTipText(const CString& text);
  // Whether the tool tip belongs to the glyph's background only, so that the
  // canvas's tip search passes over it when an inner glyph has none.
  bool IsBackgroundOnlyTip() const { return m_backgroundOnlyTip; }

  // ------------------------------------------------------------ traversal
  // Walks the tree under and including this glyph with `Traverse`, parents
  // before children, calling the callback on every glyph; false for a null
  // callback, else the walk's answer (false once the callback says stop).
  bool Traverse(TraverseCB callback, void* data);
  // The traversal protocol of the glyph's class (glyph_visitor.h).
  virtual bool Traverse(KcGlyphVisitor* visitor) = 0;
  // The child with the name; false in the base.
  virtual bool GetChildGlyph(const CString& name, KcGlyph** child) const;
  // The glyph as a graphic object, null for the other kinds (links): told
  // without a cast, as tables of named glyphs are read at every layout.
  virtual KcGraphicObj* AsGraphicObj() { return nullptr; }

  // ------------------------------------------------------------- styling
  virtual void SetLineColor(COLORREF color) = 0;
  virtual void SetLineType(KeLineType type) = 0;
  virtual void SetLineWidth(double width) = 0;
  // Nothing in the base.
  virtual void SetFilled(bool filled);
  // False in the base.
  virtual bool SetFillType(int type);

  // --------------------------------------------------------------- events
  // The mouse-event callback, then the sinks in connection order; true when
  // one of them took the event. The glyphs are the chain under the mouse.
  virtual bool HandleMouseEvent(KeMouseEvent event, TRefPtrList<KcGlyph>* glyphs,
                                KeMouseButton button, unsigned flags, const KcSPoint& point);
  // The callback's text, a sink's text or the fixed text, and the device
  // area within which the tip stays valid; false, with the area untouched,
  // when none has a tip.
  virtual bool GetToolTip(const KcSPoint& point, CString& text, KcSBox& area);
  // Tells the sinks.
  virtual void OnGlyphMoved();
  virtual void OnAncestorVisibilityChange(KcGlyph* ancestor, bool visible);

  // ---------------------------------------------------------- hit testing
  // Both tell the canvas's hit-test index when the box changes
  // (hit_test_index.h); an override calls them, and the box is written
  // through them only.
  virtual void ResetHitTestArea();
  virtual void SetHitTestArea(const KcSBox& box);
  // Copies the box out when it is set; answers whether it is set.
  virtual int GetHitTestBox(KcSBox& box);
  // With a hit-test box: 1 when it holds the point (edges included), else
  // 0. Without one -1: the caller decides by the world geometry. The
  // tolerance is not used here.
  virtual int HitTest(const KcSPoint& point, int tolerance);
  // 1 when the glyph meets the device box, else 0: by the hit-test box and
  // the glyph's region when there is a box, else by the bounding box.
  virtual int Intersects(const KcSBox& box);
  // The glyph's device region, which the caller deletes; null in the base.
  virtual CRgn* CreateRgn();

  // ----------------------------------------------------------- visibility
  virtual bool Visible() const = 0;
  // True in the base.
  virtual bool ChildrenSelectable() const;
  // Tells every glyph under this one (not this one) that this glyph's
  // visibility changed.
  virtual void NotifyDescendantsOfVisibilityChange(bool visible);

  // -------------------------------------------------------------- drawing
  // A rectangle outline of the bounding box in inches, which the caller
  // owns; null without a canvas.
  virtual KcShapeOutline* CreateShapeOutline() const;
  // The bounding box on the screen, drawn with DrawSelectionRect.
  virtual void DrawSelectionHighlight(unsigned flags, CDC* dc) const;
  // A selection frame and grips around a device box, on the given context
  // or on the canvas window's own; nothing without a canvas.
  void DrawSelectionRect(const KcSBox& box, unsigned flags, CDC* dc) const;
  // Grips centred on the points, alternately corner and middle grips, up to
  // the first null entry.
  void DrawSelectionGrips(const KcSPointDLP& points, unsigned flags, CDC* dc) const;

  // --------------------------------------------------------------- events
  // The base has no events: false.
  virtual bool GetEventDispIds(CDWordArray& dispIds) const;
  virtual bool GetEventName(LONG dispId, CString& name) const;
  virtual bool GetEventParams(LONG dispId, KcVariableDLP* params) const;

  // "!!! UnknownGlyphType !!! " for a number without a name.
  static CString getGlyphTypeName(KeGlyphType type);

 protected:
  explicit KcGlyph(KcGraphicCanvas* canvas);
  // Deletes the cache, forgets the canvas; the connection point then tells
  // each sink that the glyph is going away. Parent and children are left.
  ~KcGlyph() override;

  // Called before the last Release deletes the glyph; nothing in the base.
  virtual void OnFinalRelease();

  // The callback of NotifyDescendantsOfVisibilityChange: tells every glyph
  // but the one whose visibility changed; always goes on.
  static bool AnscestorVisibilityChangeCB(KcGlyph* glyph, void* data);

  // Set by subclasses whose tip belongs to their background only.
  bool m_backgroundOnlyTip = false;
  CString m_name;
  KcGlyph* m_parent = nullptr;
  KcGraphicCanvas* m_canvas;
  // Made by the canvas on a subclass's request; deleted by the glyph.
  KcGraphicCanvas::Cache* m_cache = nullptr;
  void* m_data = nullptr;
  ToolTipCB m_toolTipCB = nullptr;
  MouseEventCB m_mouseEventCB = nullptr;
  KcGlyphConnectionPoint m_connectionPoint;
  // The world box, kept up to date by the subclasses: read through
  // WorldBox, changed only through ChangeWorldBox, which tells the hit-test
  // index that world boxes moved before the caller writes.
  const KcWBox& WorldBox() const { return m_bbox; }
  KcWBox& ChangeWorldBox();
  KcSBox m_hitTestBox;
  LONG m_hitTestBoxSet = 0;
  KcSFString m_toolTipText;

 private:
  std::atomic<ULONG> m_refCount{1};
  KcWBox m_bbox;
};

// Glyphs by name, holding one reference on each.
class KcGlyphHDP : public TRefStringHashDictionary<KcGlyph> {};
