// KcPath, the one drawing surface of the chart server. A chart's PerformDraw
// builds one over the canvas and the chart's drawing context for a draw pass
// and every element draws through it:
// - a buffer of at most 8 sub-paths and 1028 device points, fed in twips
//   (1/1440 inch, y downward) and flushed by stroke and fill operations, and
//   automatically when full, so long outlines draw in bounded memory;
// - the current pen and brush as Gpk attribute objects, realised as the
//   canvas's cached pens and brushes;
// - the view transform from an element's cube to twips (view_transform.h);
// - clipping through regions, text, glyph-outline text, 22 point markers,
//   three-dimensional boxes and the fill effects (drop shadow, bevel);
// - the running bounding box of what was drawn (device units), the chart's
//   current axes and the legend entries of the pass.
//
// Twips meet device units only through TwipsToDevice (MulDiv with the
// device's pixels per inch), also for ellipses, clip rectangles and
// ellipses, projected clips and bounds, so a chart looks the same on a
// 96-dpi screen and a 600-dpi printer page. The fill effects' widths (45),
// the text shadow's offset (180) and the bevel's narrow-rectangle rule are
// twips converted the same way. Clips intersect the clip already in force.
#pragma once

#include <map>
#include <memory>
#include <span>
#include <vector>

#include "gpk/canvas/point_arrays.h"
#include "gpk/canvas/world_geometry.h"
#include "gpk/objects/brush_obj.h"
#include "gpk/objects/pen_obj.h"
#include "plotsrv/draw/view_transform.h"
#include "plotsrv/elements/legend_data.h"
#include "plotsrv/elements/vec3d.h"

class CBrush;
class CDC;
class CFont;
class CPen;
class KcAxisElem;
class KcCanvasBrush;
class KcCanvasPen;
class KcDrawContext;
class KcGraphicCanvas;
class KcLabel;

class KcPath {
 public:
  static constexpr int kMaxPoints = 1028;
  static constexpr int kMaxSubpaths = 8;
  // The line type that draws nothing, and the fill type that only outlines.
  static constexpr int kNullLine = 5;
  static constexpr int kOutlineOnly = 1;
  enum KeEffect : int { EffectNone = 0, EffectShadow = 2, EffectBevel = 3 };

  // Keeps the canvas and the drawing context (either may be null), reads the
  // device's pixels per inch and sets copy mixing and alternate filling.
  KcPath(KcGraphicCanvas* canvas, KcDrawContext* drawContext);
  KcPath(const KcPath&) = delete;
  KcPath& operator=(const KcPath&) = delete;
  virtual ~KcPath();

  // Fetches the canvas brush and pen for the attribute objects. 1.
  virtual int RealizeObjects();
  virtual void ResetPath();
  // A point in twips starts a sub-path; a move right after a move replaces
  // it. A full buffer is stroked first.
  virtual void MoveTo(int x, int y, bool includeInBounds);
  // Points of the element's cube. The low 16 bits of boundsMode: 0 no
  // bounds, 1 always, other values only for points inside the cube.
  virtual void MoveTo3d(const KcVec3d& point, int boundsMode);
  virtual void MoveTo3d(const double* x, const double* y, const double* z, int boundsMode);
  // 0 without an open sub-path. When the buffer fills it is stroked and the
  // line goes on from the same point.
  virtual int LineTo(int x, int y, bool includeInBounds);
  virtual int LineTo3d(const KcVec3d& point, int boundsMode);
  virtual int LineTo3d(const double* x, const double* y, const double* z, int boundsMode);
  virtual void ClosePolygon();
  // Each sub-path of two points or more as a polyline; the buffer empties.
  // 0 when the line type draws nothing.
  virtual int StrokePath();
  // The buffer as polygons; 0 (the buffer kept) without a drawing context.
  virtual int FillPath();
  // One sub-path filled (when asked) and only the listed edges (from point
  // i to i+1) stroked.
  virtual int FillPolygonStrokeEdges(std::span<const int> edges, bool fill);
  virtual void SavePathState();
  virtual void RestorePathState();
  virtual int SaveDC();
  virtual BOOL RestoreDC(int saved);
  // Fills and strokes the buffer with the current effect.
  virtual int FillAndStroke();
  // A rectangle of the element's z = 0 plane; a turned one as a quad.
  virtual int Rectangle3d(double x1, double y1, double x2, double y2);
  // A rectangle in twips.
  virtual int Rectangle(int x1, int y1, int x2, int y2);
  virtual int Quad3d(const double* p1, const double* p2, const double* p3, const double* p4);
  // An ellipse in twips (corners in any order), drawn with the current pen
  // (unless the line type draws nothing) and brush (unless outline only).
  virtual int Ellipse(int left, int bottom, int right, int top);
  virtual int DrawMarker(int type, COLORREF color, int size, int x, int y);
  // Marker 1 to 22 of the size (twips) about the centre (twips).
  virtual int DrawMarker(int type, int size, int x, int y);
  // A box between two corners of the cube, visible faces only, each face
  // pair in its colour.
  virtual int Box3d(const double* x1, const double* y1, const double* z1, const double* x2,
                    const double* y2, const double* z2, COLORREF zFaces, COLORREF yFaces,
                    COLORREF xFaces);
  // Text at a device point, with an optional shadow 180 twips right and up.
  virtual int TextOut(CFont* font, int x, int y, LPCTSTR text, int length, int breakExtra,
                      int breakCount, COLORREF color, COLORREF shadowColor, bool shadow);
  // Text as filled glyph outlines from a device point (the text's top
  // left), hollow or with the brush, every outline point mapped into the
  // label's plane when a label is given; 0 when the font cannot be
  // magnified.
  virtual int OutlineText(KcLabel* label, CFont* font, int x, int y, LPCTSTR text, int length, bool hollow,
                          CBrush* brush, CPen* pen);
  virtual int SaveClip();
  virtual int RestoreClip();
  // A rectangle in twips.
  virtual int ClipRect(int left, int top, int right, int bottom);
  // The z = 0 rectangle through the transform; an upright one is widened by
  // a device pixel (at low x and high y with widenLowX, else the others).
  virtual int ClipRect3d(double x1, double y1, double x2, double y2, bool widenLowX);
  // Device points (logical units of the context).
  virtual int ClipPolygon(const POINT* points, int count);
  // An ellipse in twips.
  virtual int ClipEllipse(int left, int top, int right, int bottom);
  // A device point.
  virtual void IncludeInBounds(int x, int y);
  virtual void IncludeRect3d(const double* x1, const double* y1, const double* x2,
                             const double* y2);
  virtual void IncludeBox3d(const double* x1, const double* y1, const double* z1,
                            const double* x2, const double* y2, const double* z2);
  virtual bool AddLegendEntry(KcBrushObj* brush, KcPenObj* pen, int kind, LPCTSTR text);

  // Attributes.
  void SetPenObj(const KcPenObj* newPen, KcPenObj* oldPen);
  void SetBrushObj(const KcBrushObj* newBrush, KcBrushObj* oldBrush);
  void SelectCanvasPen(KcCanvasPen* pen, KcCanvasPen** oldPen);
  void SelectCanvasBrush(KcCanvasBrush* brush, KcCanvasBrush** oldBrush);
  // The canvas's object for the attributes, kept for the life of the path.
  KcCanvasBrush* GetCanvasBrush(const KcBrushObj& brush);
  KcCanvasPen* GetCanvasPen(const KcPenObj& pen);
  void SetPenColor(COLORREF color);
  int SetLineType(int lineType);
  void SetPenWidth(int width);
  void SetFillType(int fillType);
  COLORREF SetFillColor(COLORREF color);
  int SetEffect(int effect);
  int SetBevelOutside(int outside);
  bool SetTransparentBackground(bool transparent);
  int GetLineType() const { return m_lineType; }
  int GetFillType() const { return m_fillType; }
  COLORREF GetFillColor() const { return m_fillColor; }
  int GetEffect() const { return m_effect; }
  void SetShadowColor(COLORREF color) { m_shadowColor = color; }

  void TwipsToDevice(int x, int y, int* dx, int* dy) const;
  void DeviceToTwips(int x, int y, int* tx, int* ty) const;
  // A device length as a fraction of the element's Y size; 0 without one.
  double DeviceToUnitHeight(int length) const;
  KcDrawContext* GetDrawContext() const { return m_drawContext; }
  CDC* GetDC() const { return m_dc; }
  KcGraphicCanvas* GetCanvas() const { return m_canvas; }
  bool IsMetafile() const;
  bool IsClockwise(double x1, double y1, double z1, double x2, double y2, double z2, double x3,
                   double y3, double z3) const;

  int GetPixelsPerInchX() const { return m_pixelsPerInchX; }
  int GetPixelsPerInchY() const { return m_pixelsPerInchY; }
  int GetPointCount() const { return m_pointCount; }
  int GetSubpathCount() const { return m_subpathCount; }
  // A buffered point (device units).
  POINT GetPoint(int index) const { return m_points[index]; }
  const KcLegendData& GetLegendData() const { return m_legend; }

  // The half-width of a bevel band on a rectangle side of the extent: the
  // full width, or on an inside bevel of a side at most twice as long, half
  // the side less one (never below 0).
  static int BevelWidth(int extent, int width, bool outside);
  // The colour halfway between two, channel by channel, truncated.
  static COLORREF MeanColor(COLORREF a, COLORREF b);
  // The ball marker's ring colour: a when d < 2, else (a(d-1-c) + b c)/(d-1)
  // per channel, truncated.
  static COLORREF BlendColor(COLORREF a, COLORREF b, int c, int d);

  // Set by the chart for the data set being drawn.
  KcAxisElem* m_xAxis = nullptr;
  KcAxisElem* m_yAxis = nullptr;
  KcAxisElem* m_zAxis = nullptr;
  KcViewTransform m_transform;
  // -1 start anew, 1 collecting, 0 not collecting.
  int m_boundsState = 0;
  KcWBox m_boundsBox;
  // Labels add their text rectangles to the bounds.
  bool m_growBoundsByText = true;

 protected:
  // Puts a device point into the buffer.
  void AppendPoint(POINT point) { m_points[m_pointCount++] = point; }
  void StartSubpath(POINT point);

 private:
  class SelectedObjects;

  int FillAndStrokeBevel();
  // Whether the buffer is one axis-aligned rectangle, and its bounds.
  bool BufferedRectangle(RECT* bounds) const;
  // Replaces the buffer with one sub-path of device points.
  void LoadDevicePolygon(const POINT* points, int count);
  void MoveBuffer(int dx, int dy);
  int FillPolygonWith(const POINT* points, int count, COLORREF color);
  void DrawMarkerPolygon(const POINT* points, int count, bool solid);
  void DrawStar(int x, int y, int h, bool solid);
  void DrawBall(int x, int y, int h);
  void DrawRaised(int type, int x, int y, int h, int t);
  int BoxFace(const double (*corners)[3], COLORREF color);
  void ProjectToDevice(double x, double y, double z, POINT* point) const;

  KcGraphicCanvas* m_canvas;
  CDC* m_dc;
  KcDrawContext* m_drawContext;
  int m_pixelsPerInchX = 96;
  int m_pixelsPerInchY = 96;
  bool m_transparentBackground = false;

  int m_pointCount = 0;
  int m_subpathCount = 0;
  KcCPointArray m_pointArray;
  CPoint* m_points = nullptr;
  int m_subpathStart[kMaxSubpaths] = {};
  int m_savedPointCount = 0;
  int m_savedSubpathCount = 0;

  KcPenObj m_pen;
  KcCanvasPen* m_canvasPen = nullptr;
  COLORREF m_penColor = 0;
  int m_lineType = 0;
  int m_penWidth = 0;
  bool m_penFromObject = true;
  KcBrushObj m_brush;
  KcCanvasBrush* m_canvasBrush = nullptr;
  int m_fillType = 0;
  COLORREF m_fillColor = 0;
  bool m_brushFromObject = true;
  COLORREF m_backgroundColor = RGB(0xC0, 0xC0, 0xC0);
  COLORREF m_shadowColor = RGB(0xC0, 0xC0, 0xC0);
  int m_effect = EffectNone;
  int m_bevelOutside = 0;

  // Canvas objects handed out by GetCanvasBrush and GetCanvasPen, one
  // reference each, with copies of the attributes they were made from.
  std::map<KcCanvasBrush*, std::unique_ptr<KcBrushObj>> m_brushObjectOf;
  std::map<KcCanvasPen*, std::unique_ptr<KcPenObj>> m_penObjectOf;

  KcLegendData m_legend;
};

// The measuring path of KcChartElem::ComputeSize: a whole draw pass runs
// through it to collect the chart's bounding box.
class KcSizePath : public KcPath {
 public:
  using KcPath::KcPath;
};
