// The straight link between two graphic objects, and the base of the
// right-angle and spline links.
//
// A link joins its start ("from") and end ("to") object by a line between
// an attach location on each. It registers itself in both objects' link
// lists, so the objects draw it after themselves and disconnect it when
// they die; it holds no reference on its ends. Every plot takes the current
// attach points of the two objects, so the link follows them when they move
// or the view changes. The route is kept in device units: the first point
// at the start object, the last at the end object, elbows between.
//
// A link may carry a label: a graphic object drawn with the link, placed at
// a fraction of its length measured from the start object. Its only child
// in a traversal is that label.
#pragma once

#include <optional>

#include "gpk/canvas/glyph.h"
#include "gpk/canvas/point_arrays.h"
#include "gpk/canvas/point_lists.h"
#include "gpk/objects/graphic_obj.h"
#include "gpk/objects/pen_obj.h"

class KcCanvasPen;
class KcDrawContext;
class KcLinkStub;

class KcLinkObj : public KcGlyph {
 public:
  // Where the label sits relative to the link; recorded for callers.
  enum KeRelPosition : int {};
  typedef bool (*LinkObjCB)(KcLinkObj* link, void* data);
  // The properties the routed links share, by their dispatch ids: the two
  // attach locations (one the link does not take is reported as a bad
  // enumeration value), the stub length (clipped to 0 .. 32767), the tool
  // tip and the "LineStyle" group, which cannot be set as a value.
  struct KcRoutedIds {
    LONG fromAttach, toAttach, minStubLength, toolTip, lineStyle;
  };

  // Either end may be null. The link takes the start object's canvas and
  // adds itself to both ends' link lists (once when they are one object).
  KcLinkObj(KcGraphicObj* from, KcGraphicObj* to);

  // ------------------------------------------------------- glyph overrides
  // A plain link publishes no properties.
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  using KcGlyph::Traverse;
  // Visits the link and its label.
  bool Traverse(KcGlyphVisitor* visitor) override;
  // The label, when its name matches ignoring case.
  bool GetChildGlyph(const CString& name, KcGlyph** child) const override;
  void SetLineColor(COLORREF color) override { m_pen.SetLineColor(color); }
  void SetLineType(KeLineType type) override { m_pen.SetLineType(type); }
  void SetLineWidth(double width) override { m_pen.SetLineWidth(width); }
  // -1 when the link has no route yet or is not drawn (an end missing or
  // ignored), 0 outside its hit-test area, else decided by its region. The
  // tolerance is not used.
  int HitTest(const KcSPoint& point, int tolerance) override;
  // The band around the route, as wide as the line; null without a canvas.
  CRgn* CreateRgn() override;
  // Its own flag, and both ends visible.
  bool Visible() const override;
  // The route in inches: a line outline for two points, a polyline outline
  // for more; null for fewer or without a canvas.
  KcShapeOutline* CreateShapeOutline() const override;
  // The glyph's highlight without grips, then grips on every route point.
  void DrawSelectionHighlight(unsigned flags, CDC* dc) const override;

  // -------------------------------------------------------- own virtuals
  // Locations 0 to 8; false, and no change, for others.
  virtual bool SetFromAttachPoint(int location);
  virtual bool SetToAttachPoint(int location);
  virtual KeAttachLoc GetFromAttachPoint() { return m_fromAttach; }
  virtual KeAttachLoc GetToAttachPoint() { return m_toAttach; }
  // Re-attach one end (may be null). A new start object brings its canvas.
  virtual void SetFromObj(KcGraphicObj* object);
  virtual void SetToObj(KcGraphicObj* object);
  // Detaches the link from both ends.
  virtual void Disconnect();
  virtual void Draw(KcDrawContext* context);
  virtual void SetVisible(bool value, bool recursive);
  // The box spanned by the two attach points and the label's box.
  virtual const KcWBox* get_bbox();
  // Recomputes the attach points; 1 when the device end points changed.
  virtual int UpdateCenters(KcGraphicCanvas* canvas);
  // Places the route's end points at the current attach points.
  virtual void PlotLine(KcGraphicCanvas* canvas);

  // --------------------------------------------------------------- access
  KcGraphicObj* GetFromObj() const { return m_from; }
  KcGraphicObj* GetToObj() const { return m_to; }
  // Both ends present and neither ignored: otherwise the link, with its
  // label, is not drawn.
  bool IsDrawable() const;
  static void break_link(KcLinkObj* link);
  // The location on the box: left for 0, 3, 6, right for 2, 5, 8, else the
  // middle; upper for 0, 1, 2, lower for 6, 7, 8, else the middle.
  static void GetAttachPoint(KeAttachLoc location, const KcWBox& box, KcWPoint& point);
  // False, and no change, for a label that is an end object, lies inside
  // one or holds one. A fraction outside 0..1 is taken as 0.5.
  bool SetLabelObj(KcGraphicObj* label, KeRelPosition position, double fraction);
  KcGraphicObj* GetLabelObj() const { return m_label; }
  KeRelPosition GetAssocLoc() const { return m_labelPosition; }
  double GetAssocPercent() const { return m_labelFraction; }
  COLORREF GetLineColor() const { return m_pen.GetLineColor(); }
  double GetLineWidth() const { return m_pen.GetLineWidth(); }
  KeLineType GetLineType() const { return m_pen.GetLineType(); }
  // Black, width 1 point, solid.
  static void SetLinkPenDefaults(KcPenObj& pen);
  // `which` other than 0 sets the start's style, 0 the end's.
  void set_end_style(KcGraphicCanvas::KeLineEndStyle style, int which);
  KcGraphicCanvas::KeLineEndStyle get_from_style() const { return m_fromStyle; }
  KcGraphicCanvas::KeLineEndStyle get_to_style() const { return m_toStyle; }
  // The route itself, not a copy.
  KcSPointDLP* get_elbows_and_endpoints() { return &m_route; }
  // The route copied into the array; 0 when memory runs out, else 1.
  int GetClientPoints(KcCPointArray& points) const;
  // The canvas's cached pen for the line attributes (the link's own canvas
  // when none is given); the caller releases it. Null without a canvas.
  KcCanvasPen* GetPen(KcGraphicCanvas* canvas = nullptr) const;
  // Runs the callback on this link (and links reached through it); false
  // for a null callback.
  bool Traverse(LinkObjCB callback, void* data);

 protected:
  ~KcLinkObj() override;

  const KcPenObj* GetPenObj() const { return &m_pen; }
  KcPenObj* GetPenObj() { return &m_pen; }
  // The device box around the route, widened by the line width; the world
  // bounding box follows it.
  void UpdateHitTestArea();
  static bool SetVisibleCB(KcLinkObj* link, void* visible);
  // Draws the route as one polyline with the canvas's pen (of the given
  // canvas, else the link's own) over a transparent background.
  void DrawRoute(KcGraphicCanvas* canvas, KcDrawContext* context);
  // Resets the label's hit-test area and draws it when it is visible and
  // not ignored; its own links are not drawn.
  void DrawLabel(KcDrawContext* context);
  // The steps of every draw around drawing the line: the hit-test area
  // reset, the route plotted, `drawLine` run, the area updated and the
  // label drawn; only the reset when the link cannot be drawn.
  template <class DrawLine>
  void DrawAround(KcDrawContext* context, DrawLine drawLine) {
    ResetHitTestArea();
    if (!IsDrawable()) return;
    PlotLine(m_canvas);
    drawLine();
    UpdateHitTestArea();
    DrawLabel(context);
  }

  // Sets one of the properties the routed links share (KcRoutedIds);
  // nothing for another id.
  std::optional<bool> SetRoutedProperty(const KcRoutedIds& ids, KcLinkStub& stub,
                                        KcPropertyContext* context, const CString& identifier,
                                        LONG dispId, KcFieldVariant& value);
  bool GetRoutedProperty(const KcRoutedIds& ids, const KcLinkStub& stub, LONG dispId,
                         KcFieldVariant& value);

 private:
  void DeleteRoute();
  bool LabelWouldCycle(const KcGraphicObj* label) const;

  KcGraphicObj* m_from;
  KcGraphicObj* m_to;
  KeAttachLoc m_fromAttach = AttachCenter;
  KeAttachLoc m_toAttach = AttachCenter;
  KcGraphicObj* m_label = nullptr;
  KeRelPosition m_labelPosition = KeRelPosition(2);
  double m_labelFraction = 0.5;
  KcPenObj m_pen;
  KcGraphicCanvas::KeLineEndStyle m_fromStyle = KcGraphicCanvas::KeLineEndStyle(0);
  KcGraphicCanvas::KeLineEndStyle m_toStyle = KcGraphicCanvas::KeLineEndStyle(1);
  KcSPointDLP m_route;
  int m_plotted = 0;
  KcWPoint m_fromWorld;
  KcSPoint m_fromDevice;
  KcWPoint m_toWorld;
  KcSPoint m_toDevice;
  int m_replot = 1;
  bool m_visible = true;
};
