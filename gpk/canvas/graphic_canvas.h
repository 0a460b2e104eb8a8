// The graphic canvas: the drawing surface that holds a scene's glyphs in world
// coordinates (double precision, y growing upwards) and maps them to a host
// window or a printer in device units (whole numbers, y growing downwards).
//
// The mapping: a world point (wx, wy) is the device point
//   sx = trunc((wx - vx) * xT * iX),  sy = trunc((vy - wy) * yT * iY)
// where (vx, vy) is the viewpoint (the world point at the view's top-left
// corner), xT and yT the zoom factors (device units per world unit) and iX,
// iY the inch scale factors. Device results are cut towards zero and kept
// inside the 32-bit range, however far the zoom or the point.
//
// World units follow the logical resolution: a world length is inches times
// the resolution (x for every length), and when a conversion is asked to
// scale, also times the inch scale factor of its axis.
//
// The transform id changes whenever screen points computed earlier can no
// longer be brought up to date by a whole-pixel shift: when a zoom factor
// changes or the viewpoint jumps by more than 32767 device units. Objects
// keep their screen points in a Cache and shift them while the id stands.
//
// The canvas hands out cached brushes, pens and fonts (canvas_caches.h); each
// object returned carries one reference for the caller.
//
// The canvas holds what it shows in two ordered collections, the display
// list of graphic objects and the list of links; their order is the z-order
// (the first entry lies at the bottom, links lie above every object). On top
// of them it keeps a selection of glyphs, finds the glyph under a device
// point and draws the scene (graphic_canvas_display.cpp). Input reaches it
// from the window that shows it, through the virtual handlers, and goes on
// to glyphs, to the event sinks of its connection point and to its owner's
// callbacks (graphic_canvas_input.cpp). The window and printing sides build
// on this class.
#pragma once

#include <atomic>
#include <optional>
#include <vector>

#include "datapak/ptr_list.h"
#include "gpk/canvas/canvas_caches.h"
#include "gpk/canvas/canvas_connection_point.h"
#include "gpk/canvas/control_id_pool.h"
#include "gpk/canvas/mouse_events.h"
#include "gpk/canvas/point_arrays.h"
#include "gpk/canvas/screen_geometry.h"
#include "gpk/canvas/world_geometry.h"
#include "gpk/props/named_enum_fields.h"
#include "platform/afx/array.h"
#include "platform/afx/map.h"
#include "platform/afx/wnd.h"
#include "platform/kernel/win_types.h"

class CBitmap;
class CDC;
class CRgn;
class KcDisplayList;
class KcChildHitTestIndexes;
class KcHitTestIndex;
class KcDrawContext;
class KcGlyph;
class KcGraphicObj;
class KcGraphicObjDLP;
class KcLinkObj;
class KcLinkObjDLP;
class KcSPointDLP;
class KcDimension;
class KcFont;
class KcFontObj;
class KcBrushObj;
class KcPenObj;
class KcPageSetup;
struct CPrintInfo;

// Pagination's per-object records (GetOffsetsMap, GetTableBordersMap).
typedef CArray<KcWBox*, KcWBox*> KcWBoxPtrArray;
typedef CMap<KcGraphicObj*, KcGraphicObj*, KcWPoint*, KcWPoint*> KcOffsetsMap;
typedef CMap<KcGraphicObj*, KcGraphicObj*, KcWBoxPtrArray*, KcWBoxPtrArray*> KcTableBordersMap;

// The shared pattern brushes of selection frames.
enum KeHighlightBrushType : int {
  HighlightCheckerboard = 0,  // single pixels, alternating
  HighlightSparseDots = 1,
  HighlightDiagonal = 2,
};

class KcGraphicCanvas {
 public:
  // How a right click ends an interactive selection of points or objects.
  enum KeSelectMode : int {
    SelectCancelOnRightClick = 1,  // the right click discards what was collected
    SelectFinishOnRightClick = 2,  // the right click hands over what was collected
  };

  // The owner's callbacks. A non-zero answer of the mouse callback means
  // handled; the filters answer 1 to accept. The selection callbacks take
  // over the list they receive, with how the selection ended (0 complete,
  // 1 finished by a right click). The child-message filter answers true to
  // consume the message.
  typedef int (*MouseEventCB)(KeMouseEvent event, KeMouseButton button, const KcSPoint& point,
                              KcGraphicCanvas* canvas);
  typedef void (*AreaSelectedCB)(const TRefPtrList<KcGlyph>* glyphs, const KcSPoint& start,
                                 const KcSPoint& end, KcGraphicCanvas* canvas);
  typedef int (*ObjectFilterCB)(KcGraphicObj* object, KcGraphicCanvas* canvas);
  typedef void (*PointSelectionCB)(int how, KcSPointDLP* points, KcGraphicCanvas* canvas);
  typedef int (*PointFilterCB)(const KcSPoint& point, KcGraphicCanvas* canvas);
  typedef void (*ObjectSelectionCB)(int how, KcGraphicObjDLP* objects, KcGraphicCanvas* canvas);
  typedef bool (*ChildMessageFilterCB)(HWND child, UINT message, WPARAM wParam, LPARAM lParam,
                                       void* data);

  // The screen form of one object's points, shifted by whole pixels while
  // the canvas's transform id stands. The object that asks for it owns it.
  class Cache {
   public:
    virtual ~Cache() = default;

    KcWPoint m_viewpoint;     // the canvas's viewpoint at the last update
    KcWPoint m_anchor;        // the object's anchor in world units
    KcSPoint m_anchorScreen;  // the anchor on the screen
    LONG m_transformId = 0;   // the canvas's transform id at the last reset
    KcCPointArray m_points;   // the object's points on the screen
  };

  // How the ends of a link are drawn, as the link records it for its
  // callers (0 plain); the links of Gpk draw plain ends.
  enum KeLineEndStyle : int {};

  // Reads the display's resolution (72 when it gives none).
  explicit KcGraphicCanvas(CWnd* host);
  KcGraphicCanvas(const KcGraphicCanvas&) = delete;
  KcGraphicCanvas& operator=(const KcGraphicCanvas&) = delete;

  ULONG AddRef();
  // Deletes the canvas when the count reaches 0.
  ULONG Release();

  CWnd* GetHostWindow() const { return m_host; }
  // Forgets the host window without touching it.
  void DetachWindow() { m_host = nullptr; }

  // ------------------------------------------------ view size and viewpoint
  void SetViewWidth(LONG width) { m_viewWidth = width; }
  void SetViewHeight(LONG height) { m_viewHeight = height; }
  LONG GetViewWidth() const { return m_viewWidth; }
  LONG GetViewHeight() const { return m_viewHeight; }
  // Stores the width and height as the view size.
  virtual void OnSize(UINT type, LONG width, LONG height);

  KcWPoint GetKorscopepoint() const { return m_viewpoint; }
  // Moves the viewpoint; a jump of more than 32767 device units along either
  // axis changes the transform id. A null point changes nothing.
  virtual void SetKorscopepoint(const KcWPoint* viewpoint);
  // The world box the view shows.
  void GetKorscopeArea(KcWBox& area) const;
  KcWBox GetKorscopeArea() const;

  // ------------------------------------------------------------------ zoom
  double get_x_transform() const { return m_xTransform; }
  double get_y_transform() const { return m_yTransform; }
  // The mean of the two.
  double get_xy_transform() const { return m_meanTransform; }
  // A factor that is not a positive finite number is refused; a change
  // moves the transform id on.
  void set_x_transform(double transform);
  void set_y_transform(double transform);
  // Both or neither: refused unless both are positive finite numbers.
  void set_transforms(double x, double y);
  LONG GetTransformId() const { return m_transformId; }

  // Either pointer may be null.
  void GetInchScaleFactors(double* x, double* y) const;
  // Stored only when both are non-zero finite numbers.
  void SetInchScaleFactors(double x, double y);
  // Sets both inch scale factors so that an area of the given size fits the
  // view (a dimension of 0 does not constrain). False, and no change, when
  // the view has no size (or a height or width of exactly 32767), a zoom
  // factor is not positive or both dimensions are 0.
  bool SetVisibleCanvasDimensions(const KcDimension& width, const KcDimension& height);
  // The zoom factors when transformed, else 1 and 1. Either pointer may be null.
  void GetPixelSize(bool transformed, double* x, double* y) const;

  // ----------------------------------------------------------- conversions
  // Each answers 1 for success. `reference` replaces the viewpoint when given.
  int Convert(const KcWPoint& world, KcSPoint& screen, const KcWPoint* reference = nullptr) const;
  // World coordinates of a zoom factor of 0 are 0.
  int Convert(const KcSPoint& screen, KcWPoint& world, const KcWPoint* reference = nullptr) const;
  int Convert(const KcWBox& world, KcSBox& screen, const KcWPoint* reference = nullptr) const;
  int Convert(const KcSBox& screen, KcWBox& world, const KcWPoint* reference = nullptr) const;
  // The destination is sized to the source, then filled point by point; 0
  // when it cannot be sized.
  int Convert(const KcWPointArray& world, KcCPointArray& screen,
              const KcWPoint* reference = nullptr) const;
  int Convert(const KcWPointDLP& world, KcCPointArray& screen,
              const KcWPoint* reference = nullptr) const;
  // Every array of the list, one after the other; the destination grows to
  // the total but never shrinks. 0 for a null list.
  int Convert(const KcWPointArrayDLP* world, KcCPointArray& screen,
              const KcWPoint* reference = nullptr) const;

  void InchesToWorldDim(double inches, double* world, bool scaled) const;
  // 0 when the resolution is 0.
  void WorldDimToInches(double world, double* inches, bool scaled) const;
  // In and out may be the same object.
  void InchesToWorldPoint(const KcWPoint* inches, KcWPoint* world, bool scaled) const;
  void WorldPointToInches(const KcWPoint* world, KcWPoint* inches, bool scaled) const;
  // Each corner converted, the box normalised.
  void InchesToWorldBox(const KcWBox* inches, KcWBox* world, bool scaled) const;
  void WorldBoxToInches(const KcWBox* world, KcWBox* inches, bool scaled) const;
  // Inches to world units without scaling, then to the screen; and back.
  void InchesToSPoint(const KcWPoint& inches, KcSPoint& screen);
  void SPointToInches(const KcSPoint& screen, KcWPoint& inches);

  // Typographic points (72 to the inch) and logical units of the logical
  // resolution, cut towards zero.
  int PointsToLP(double points) const;
  double LPtoPoints(int logical) const;
  // Points and pixels of the device last drawn on, not cut.
  double PointsToDP(double points) const;
  double DPtoPoints(double device) const;

  // ------------------------------------------------------ per-object cache
  // A cache holding the anchor's screen point; null when memory is short.
  Cache* CreateCache(const KcWPoint& anchor) const;
  // Brings the cache up to date: a changed transform id resets it to the
  // anchor alone (1); a moved viewpoint or anchor shifts every stored point
  // by whole pixels (1). 0 when nothing changed, or for a null cache.
  int UpdateCache(Cache* cache, const KcWPoint& anchor) const;

  // ------------------------------------------------------ drawing objects
  // Null for a fill type that has no brush (Gradient, unknown types).
  KcCanvasBrush* GetBrush(const KcBrushObj& brush);
  KcCanvasBrush* GetBrush(KeFillPattern pattern, COLORREF color);
  KcCanvasBrush* GetSolidBrush(COLORREF color) { return GetBrush(FillSolid, color); }
  KcCanvasBrush* GetBrush(CBitmap* bitmap);
  KcCanvasPen* GetPen(const KcPenObj& pen);
  // An unknown line type draws as Solid; the width is taken at the y zoom
  // and capped at 32767 logical units.
  KcCanvasPen* GetPen(KeLineType type, double points, COLORREF color);
  KcCanvasPen* GetSolidPen(double points, COLORREF color) {
    return GetPen(LineSolid, points, color);
  }
  // The font's record (the default sans-serif font's for null) at the size
  // in points; null when there is no font.
  KcCanvasFont* GetCreateFont(const KcFont* font, bool bold, bool italic, bool underline,
                              bool strikeOut, short points, LONG escapement, LONG orientation);
  KcCanvasFont* GetCreateFont(const KcFontObj& font, int points);
  KcCanvasBrushDLP* GetBrushCache() { return &m_brushCache; }
  KcCanvasPenDLP* GetPenCache() { return &m_penCache; }
  KcCanvasFontDLP* GetFontCache() { return &m_fontCache; }
  // The end of a drawing pass: the next request trims a cache of 8 or more
  // (canvas_caches.h).
  void RearmCacheTrims();

  // One of three 8 x 8 pattern brushes shared by every canvas of the
  // process, made on first use; null for another type.
  static CBrush* GetHighlightBrush(KeHighlightBrushType type);

  // --------------------------------------------------------- other state
  void SetData(void* data) { m_data = data; }
  void* GetData() const { return m_data; }
  // Whether the owner draws through an off-screen buffer; drawing contexts
  // then count as printing.
  void SetBufferedDraw(bool buffered) { m_bufferedDraw = buffered; }
  bool GetBufferedDraw() const { return m_bufferedDraw; }
  // Per-object results of paginating a print job: how far pagination moved
  // each graphic (world offsets) and, per table, its border box on each page
  // in page order. Pagination fills them and the printing host empties them;
  // the canvas owns neither the maps' values nor frees them.
  KcOffsetsMap* GetOffsetsMap() { return &m_offsetsMap; }
  KcTableBordersMap* GetTableBordersMap() { return &m_tableBordersMap; }
  // Not owned; set by the printing host.
  void SetPageSetupInfo(KcPageSetup* pageSetup) { m_pageSetup = pageSetup; }
  KcPageSetup* GetPageSetupInfo() const { return m_pageSetup; }

  // Child-window ids of controls placed on the canvas (control_id_pool.h).
  bool GetUnusedControlId(UINT* id) { return m_controlIds.Take(id); }
  void ReleaseControlId(UINT id) { m_controlIds.Give(id); }

  // ---------------------------------------------------- the hit-test index
  // What the canvas's glyphs tell its index (hit_test_index.h): a glyph's
  // hit-test box set (null: reset), a change the index does not follow box
  // by box (an object gained a link), a world box about to change.
  void NoteHitTestBox(const KcGlyph* glyph, const KcSBox* box);
  void NoteHitTestChange();
  void NoteWorldBoxChange();
  const KcHitTestIndex* GetHitTestIndex() const { return m_hitTestIndex; }
  // The children of a long list of the canvas's glyphs (a composite's) that
  // may be hit at the point, topmost first, through an index the canvas
  // keeps of that list; false when the caller is to walk the list (a short
  // one, or one that changed since the last question).
  bool ChildHitCandidates(const KcGraphicObjDLP& objects, const KcSPoint& point,
                          std::vector<KcGraphicObj*>& candidates) const;
  // The indexes of long child lists, or null before the first question.
  const KcChildHitTestIndexes* GetChildHitTestIndexes() const { return m_childHitTestIndexes; }

  // ---------------------------------- objects, links and the selection
  KcDisplayList* GetDisplayList() const { return m_displayList; }
  // Forward to the display list.
  void AddObj(KcGraphicObj* object);
  void RemoveObj(KcGraphicObj* object);
  bool ContainsObj(const KcGraphicObj* object) const;
  // Appends the link on top, with a reference (no duplicate check).
  void AddLink(KcLinkObj* link);
  // Drops the link's first occurrence; an absent link is ignored.
  void RemoveLink(KcLinkObj* link);
  // Appends the objects and the links of whichever list is given.
  void AddGlyphs(const KcGraphicObjDLP* objects, const KcLinkObjDLP* links);
  // Empties the display list and the links; the selection stays.
  void RemoveAll();
  // Brings every composite's box up to date; the union of the boxes of the
  // objects that count (visible, not ignored) goes to `box` when given.
  void UpdateAllCompositeBoxes(KcWBox* box);

  // The selected glyphs, each with a reference; never null.
  TRefPtrList<KcGlyph>* GetSelectionList() const { return m_selection; }
  void ClearSelectionList();
  // Appends the glyph unless it is selected already.
  void AddSelection(KcGlyph* glyph);
  // Appends the glyphs of the list that were not selected before the call.
  void AddSelection(const TRefPtrList<KcGlyph>* glyphs);
  // Deselects the glyph or its nearest selected ancestor; when neither is
  // selected, deselects the glyph's selected descendants and selects it.
  void ToggleSelection(KcGlyph* glyph);
  // Keeps only the selected glyphs that are still on the canvas and visible
  // with all their ancestors, in traversal order.
  void UpdateSelectionList();

  // ------------------------------------------------------ hit testing
  // The topmost glyph under the point, or null; links lie above objects.
  // `chain`, when given, receives the glyphs from the outermost to the one
  // hit, each with a reference.
  // Objects come through the hit-test index (hit_test_index.h).
  KcGlyph* GetGlyph(const KcSPoint& point, TRefPtrList<KcGlyph>* chain = nullptr) const;
  // The same answer by walking every object of the display list and every
  // child of each (no index of long child lists either): the reference
  // that the indexes are tested against.
  KcGlyph* GetGlyphByWalk(const KcSPoint& point, TRefPtrList<KcGlyph>* chain = nullptr) const;
  // Appends, with a reference, every visible glyph that lies wholly inside
  // the area the two points span; a glyph that only overlaps it has its
  // sub-glyphs examined instead.
  void GetGlyphsWithinBoundary(const KcSPoint& start, const KcSPoint& end,
                               TRefPtrList<KcGlyph>* glyphs) const;
  // The same glyphs by walking every object of the display list: the
  // reference that the index is tested against.
  void GetGlyphsWithinBoundaryByWalk(const KcSPoint& start, const KcSPoint& end,
                                     TRefPtrList<KcGlyph>* glyphs) const;
  // A new list, owned by the caller, of the links meeting the box the two
  // points span (or whose selectable label meets it); null without memory.
  KcLinkObjDLP* get_links(const KcSPoint& start, const KcSPoint& end) const;
  // The first point inside the region on the way from start to end, whole
  // device unit by unit; the end point without a region or when start is
  // end; where the walk stops when the region is never met.
  virtual void FindEdgeOfRegion(KcSPoint& edge, const KcSPoint& start, const KcSPoint& end,
                                const CRgn* region) const;
  // The same over the object's region; (0, 0) when it has none.
  KcSPoint FindEdgeOfRegion(const KcSPoint& start, const KcSPoint& end,
                            KcGraphicObj* object) const;
  // A band of `halfWidth` (at least 2) device units to each side of the
  // polyline, owned by the caller; null for fewer than two points or when a
  // region cannot be made.
  static CRgn* CreatePolylineRgn(const KcCPointArray& points, int halfWidth);

  // ---------------------------------------------------------- drawing
  // The objects, then the links, that overlap the visible area (the print
  // rectangle while printing); nothing for an empty canvas.
  void Draw(CDC* dc);
  // How many times this process has drawn a canvas that held something with
  // Draw: a count that benchmarks and tests read to see how often a picture
  // was drawn.
  static long GetDrawCount();
  // The objects, then the links, with a context the caller made.
  void DrawAll(KcDrawContext* context);
  // The listed glyphs, in list order or, when asked, in drawing order
  // (listed glyphs no longer on the canvas are then left out).
  void DrawSelection(CDC* dc, const TRefPtrList<KcGlyph>* glyphs, bool inDrawingOrder);
  // The whole view drawn on white into a new bitmap compatible with the
  // host window; false when the bitmap or its context cannot be made.
  bool CaptureScreen(CBitmap& bitmap);

  // ------------------------------------------ input and the owner's callbacks
  // While off, glyphs and sinks get no input and the messages of child
  // windows go to the host window instead.
  void SetEnableGlyphEvents(bool enable) { m_enableGlyphEvents = enable; }
  bool GetEnableGlyphEvents() const { return m_enableGlyphEvents; }
  KcCanvasConnectionPoint* GetCanvasConnectionPoint() { return &m_connectionPoint; }

  void SetMouseEventCB(MouseEventCB callback) { m_mouseEventCB = callback; }
  // The filter is kept for the owner; the canvas does not consult it.
  void SetAreaSelectedCB(AreaSelectedCB callback, ObjectFilterCB filter) {
    m_areaSelectedCB = callback;
    m_areaObjectFilter = filter;
  }
  void SetFilterChildMessageCB(ChildMessageFilterCB filter, void* data) {
    m_childMessageFilter = filter;
    m_childMessageFilterData = data;
  }
  // Stores the callback and filter and starts the interactive selection of
  // `count` points or objects (PerformSelectPoints, PerformSelectObjects).
  void SelectPoints(LONG count, KeSelectMode mode, PointSelectionCB callback,
                    PointFilterCB filter);
  void SelectObjects(LONG count, KeSelectMode mode, ObjectSelectionCB callback,
                     ObjectFilterCB filter);

  // Every message of a child window on the canvas passes through here
  // first; true when the canvas consumed it.
  bool FilterChildMessage(HWND child, UINT message, WPARAM wParam, LPARAM lParam);
  bool FilterChildMessage(const MSG* message);

  // The pressed buttons and keys as mouse-key flags, and the button that
  // counts (middle over right over left).
  void GetButtonState(KeMouseButton& button, UINT& flags) const;
  // The cursor in the host's client coordinates (the screen's without host).
  void GetMousePos(KcSPoint& point) const;

  // Input from the host window, in its client coordinates; non-zero when
  // handled. Nothing is handled here.
  virtual int OnMouseDown(KeMouseButton button, UINT flags, const KcSPoint& point);
  virtual int OnMouseUp(KeMouseButton button, UINT flags, const KcSPoint& point);
  virtual int OnMouseDrag(KeMouseButton button, UINT flags, const KcSPoint& point);
  virtual int OnKeyDown(UINT key, UINT repeat, UINT flags);
  virtual int OnKeyUp(UINT key, UINT repeat, UINT flags);
  virtual void OnChar(UINT character, UINT repeat, UINT flags);
  virtual int OnMouseMove(UINT flags, const KcSPoint& point);
  virtual void OnKillFocus(CWnd* newFocus);

  // ------------------------------------------------ tool window and tips
  // A transparent child over the host's client area that carries rubber
  // bands, so they vanish without a repaint of the scene; null without a
  // host window.
  virtual CWnd* CreateToolWindow();
  virtual CWnd* GetToolWindow();
  virtual void DestroyToolWindow();
  CWnd* GetCreateToolWindow();
  // Inverting outlines: drawing one twice restores the picture. A null DC
  // draws on the host window.
  void XorRubberBox(CDC* dc, const CRect& rect);
  void XorRubberLine(CDC* dc, const CPoint& from, const CPoint& to);
  void XorRubberEllipse(CDC* dc, const CRect& rect);
  void XorRubberRoundRect(CDC* dc, const CRect& rect, int corner);
  void XorRubberPolyline(CDC* dc, const POINT* points, int count);
  void XorRubberPolygon(CDC* dc, const POINT* points, int count);
  void XorRubberMultiPolygon(CDC* dc, const POINT* points, const INT* counts, int polygons,
                             int fillMode);
  void XorRubberMultiPolyline(CDC* dc, const POINT* points, const DWORD* counts, int polylines);

  // Tool tips of the host window.
  void DisplayToolTips(bool on);
  bool GetDisplayToolTips() const;
  // The tip of the innermost glyph under the point that has one; -1 for
  // none, else the tool id with `info` filled (when given).
  int OnToolHitTest(const CPoint& point, TOOLINFO* info) const;

  // --------------------------------------------------------------- printing
  // The canvas prints what its view shows, scaled as a whole onto one page
  // inside the margins (graphic_canvas_print.cpp). The printing host calls
  // OnBeginPrinting, then PrepareDC and Draw for the page, then
  // OnEndPrinting.
  //
  // The printer settings of the print dialog's printer: false (paper 1,
  // letter) without print information or a device mode. A change resets the
  // dialog's printer DC, when it has one, to the new settings.
  bool SetPrinterPageOrientation(CPrintInfo* info, bool landscape);
  bool GetPrinterPageOrientation(CPrintInfo* info);
  bool SetPrinterPaperSize(CPrintInfo* info, short paper);
  short GetPrinterPaperSize(CPrintInfo* info);
  // The DC becomes the print DC; the preview flag comes from the record.
  void OnBeginPrinting(CDC* dc, CPrintInfo* info);
  // Maps the view onto the page inside the margins (twentieths of a point;
  // null for none), centred along the axis with room to spare, keeps the
  // printable area in the view's units as the print rectangle and clips to
  // it. Nothing without print information, for a view without size, or
  // when the margins leave no room.
  void PrepareDC(CDC* dc, CPrintInfo* info, const RECT* margins);
  // Forgets the print DC and repaints the visible host window.
  void OnEndPrinting(CDC* dc, CPrintInfo* info);
  // Fills the rectangle, grown by 2 units, with the printer background
  // colour (or the DC's brush when none is set); framed by a dashed dark red
  // line in print preview.
  void ShowPrintPreviewBorder(CDC* dc, const CRect& rect);
  // The vertical logical and device resolutions.
  void GetPrintScaleFactor(int& logical, int& device) const;
  // CLR_INVALID for none.
  void SetPrinterBkColor(COLORREF color) { m_printerBkColor = color; }
  bool IsPrinting() const { return m_printDC != nullptr; }
  bool GetPrintPreview() const { return m_printPreview; }
  CDC* GetPrintDC() const { return m_printDC; }
  // The printable area in the print DC's logical units, after PrepareDC.
  const CRect& GetPrintRect() const { return m_printRect; }

 protected:
  virtual ~KcGraphicCanvas();

  // Interactive selections, run by the window canvas; nothing here.
  virtual void PerformSelectPoints(LONG count, KeSelectMode mode);
  virtual void PerformSelectObjects(LONG count, KeSelectMode mode);

  MouseEventCB m_mouseEventCB = nullptr;
  AreaSelectedCB m_areaSelectedCB = nullptr;
  ObjectFilterCB m_areaObjectFilter = nullptr;
  PointSelectionCB m_pointSelectionCB = nullptr;
  PointFilterCB m_pointFilter = nullptr;
  ObjectSelectionCB m_objectSelectionCB = nullptr;
  ObjectFilterCB m_objectFilter = nullptr;

 private:
  // Reads the view transform, to map the boxes it set.
  friend class KcHitTestIndex;

  double ToWorldX(double inches, bool scaled) const;
  double ToWorldY(double inches, bool scaled) const;
  double ToInchesX(double world, bool scaled) const;
  double ToInchesY(double world, bool scaled) const;
  // Device units per world unit along each axis.
  double ScaleX() const { return m_xTransform * m_inchScaleX; }
  double ScaleY() const { return m_yTransform * m_inchScaleY; }
  KcSPoint ToScreen(double x, double y, const KcWPoint& reference) const;
  void TransformsChanged();
  void ResetCache(Cache* cache, const KcWPoint& anchor) const;
  // Asks a cache to drop its unused entries once it holds 8 or more, or
  // twice what its last trim left.
  template <class Dictionary>
  static void TrimBeforeRequest(Dictionary& cache);

  CWnd* m_host;
  int m_logPixelsX;
  int m_logPixelsY;
  int m_devicePixelsX;
  int m_devicePixelsY;
  double m_inchScaleX = 1.0;
  double m_inchScaleY = 1.0;
  double m_xTransform = 1.0;
  double m_yTransform = 1.0;
  double m_meanTransform = 1.0;
  LONG m_transformId = 1;
  KcWPoint m_viewpoint;
  LONG m_viewWidth = 0;
  LONG m_viewHeight = 0;
  void* m_data = nullptr;
  KcCanvasBrushDLP m_brushCache;
  KcCanvasPenDLP m_penCache;
  KcCanvasFontDLP m_fontCache;
  // The default sans-serif font's record, fetched on the first request for
  // a font without one.
  std::optional<LOGFONT> m_defaultLogFont;
  CRect m_printRect;
  bool m_printPreview = false;
  CDC* m_printDC = nullptr;
  KcPageSetup* m_pageSetup = nullptr;
  KcOffsetsMap m_offsetsMap;
  KcTableBordersMap m_tableBordersMap;
  COLORREF m_printerBkColor = CLR_INVALID;
  bool m_bufferedDraw = false;
  KcControlIdPool m_controlIds;
  std::atomic<ULONG> m_refCount{1};
  // Set once the last reference is gone, so that references a sink takes and
  // drops while hearing of the end do not end the canvas a second time.
  bool m_ending = false;

  static KcDisplayList* NewDisplayList();
  static KcLinkObjDLP* NewLinkList();
  static TRefPtrList<KcGlyph>* NewSelectionList();
  KcHitTestIndex* NewHitTestIndex() const;
  // The world box that Draw covers: the print rectangle's while printing,
  // else the visible area.
  KcWBox DrawingArea() const;
  // The world area a rubber band's two device corners span.
  KcWBox BandArea(const KcSPoint& start, const KcSPoint& end) const;
  // The device resolution becomes the context's when it gives one.
  void TakeDeviceResolution(CDC* dc);

  // The links' part of GetGlyph: the topmost link, or label of one, under
  // the point.
  KcGlyph* GetLinkGlyph(const KcSPoint& point, TRefPtrList<KcGlyph>* chain) const;
  // The display list's part of the plain walk.
  KcGlyph* WalkDisplayList(const KcSPoint& point, const KcWPoint& world, TRefPtrList<KcGlyph>* chain) const;

  KcDisplayList* m_displayList = NewDisplayList();
  KcHitTestIndex* m_hitTestIndex = NewHitTestIndex();
  // Made at the first question about a long child list.
  mutable KcChildHitTestIndexes* m_childHitTestIndexes = nullptr;
  // While GetGlyphByWalk runs: child lists are walked too.
  mutable bool m_walkingChildren = false;
  KcLinkObjDLP* m_links = NewLinkList();
  TRefPtrList<KcGlyph>* m_selection = NewSelectionList();
  ChildMessageFilterCB m_childMessageFilter = nullptr;
  void* m_childMessageFilterData = nullptr;
  KcCanvasConnectionPoint m_connectionPoint{this};
  bool m_enableGlyphEvents = true;
  CWnd m_toolWindow;
};
