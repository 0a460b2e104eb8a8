// The base of every drawable object on a canvas: shapes, text, pictures,
// composites and panels, connection points, bars, axes and locators.
//
// On top of the glyph it keeps a line and a fill attribute object by value,
// a word of behaviour flags, the links attached to it (which it draws after
// itself and disconnects when it dies), a reference point, the drawing entry
// (DrawAll, which calls the subclass's PerformDraw), hit testing down to the
// innermost selectable glyph under a device point, attach points for links
// and the alignment of one object against another.
//
// A new object is movable, visible and selectable.
#pragma once

#include "gpk/canvas/glyph.h"
#include "gpk/objects/brush_obj.h"
#include "gpk/objects/pen_obj.h"

class CDC;
class CRgn;
class KcCanvasBrush;
class KcCanvasPen;
class KcDispIDArray;
class KcDrawContext;
class KcFontObj;
class KcPropertyInfoDLP;
class KcGlyphVisitor;
class KcLinkObj;
class KcLinkObjDLP;

// The nine attach locations on a bounding box, a three-by-three grid read
// left to right, top to bottom. Any other value stands for the centre.
enum KeAttachLoc : int {
  AttachTopLeft = 0,
  AttachTopCenter = 1,
  AttachTopRight = 2,
  AttachLeftCenter = 3,
  AttachCenter = 4,
  AttachRightCenter = 5,
  AttachBottomLeft = 6,
  AttachBottomCenter = 7,
  AttachBottomRight = 8,
};

// What a deep hit test may find: a bit set.
enum KeHitTestFilter : int {
  HitTestGraphicObjs = 1,
  HitTestLinks = 2,
  HitTestAll = 3,
};

class KcGraphicObj : public KcGlyph {
 public:
  // Behaviour bits of the flag word.
  enum : ULONG {
    FlagMovable = 0x01,
    FlagScaleable = 0x02,
    FlagVisible = 0x04,
    FlagFilled = 0x08,
    FlagSelectable = 0x10,
    FlagIgnore = 0x20,  // neither drawn, nor measured, nor counted in composite boxes
    FlagShadowed = 0x40,
  };

  // How AlignEdges moves the object against the reference.
  enum KeEdgeType : int {
    AlignTopToTop = 0,
    AlignBottomToBottom = 1,
    AlignTopToBottom = 2,  // placed below
    AlignBottomToTop = 3,  // placed above
    AlignLeftToRight = 4,  // placed to the right
    AlignRightToLeft = 5,  // placed to the left
    AlignLeftToLeft = 6,
    AlignRightToRight = 7,
    AlignBaselines = 8,
    AlignVerticalCenters = 9,
    AlignHorizontalCenters = 10,
  };

  typedef bool (*GraphicObjCB)(KcGraphicObj* object, void* data);

  // ------------------------------------------------ property-target overrides
  // Forward to the line and then the fill attribute object.
  void OnPropertiesBegin(KcPropertyContext* context) override;
  void OnPropertiesComplete(KcPropertyContext* context) override;

  // --------------------------------------------------------- glyph overrides
  using KcGlyph::Traverse;
  // Visits the object and, after it, its links in list order.
  bool Traverse(KcGlyphVisitor* visitor) override;
  KcGraphicObj* AsGraphicObj() override { return this; }
  void SetLineColor(COLORREF color) override;
  void SetLineType(KeLineType type) override;
  void SetLineWidth(double width) override;
  // Sets the filled bit and the fill type Solid (filled) or Unfilled.
  void SetFilled(bool filled) override;
  // False, and no change, for a fill type outside 0..8.
  bool SetFillType(int type) override;
  // -1 when the object was not drawn (no hit-test area), 0 outside the
  // hit-test area, else decided by the object's region (1 without one).
  int HitTest(const KcSPoint& point, int tolerance) override;
  bool Visible() const override { return (m_flags & FlagVisible) != 0; }

  // ---------------------------------------------------- own virtual members
  virtual void SetFillForegroundColor(COLORREF color);
  virtual void SetFillBackgroundColor(COLORREF color);
  virtual void SetFillTransparency(bool transparent);
  // With recurse, the setting reaches every graphic object of the tree.
  virtual void SetMovable(bool value, bool recurse);
  virtual void SetScaleable(bool value, bool recurse);
  // Without recurse, a change of visibility is told to the descendants.
  virtual void SetVisible(bool value, bool recurse);
  virtual void SetSelectable(bool value, bool recurse);
  virtual void SetIgnore(bool value, bool recurse);
  virtual void SetShadowed(bool value);
  virtual bool Filled() const { return (m_flags & FlagFilled) != 0; }
  // True for objects that are child windows on the canvas.
  virtual bool IsControlObj() const { return false; }
  // Moves the object by the world vector; nothing here.
  virtual void Move(const KcWPoint* offset);
  // Places the object again on the context's transforms from the values it
  // holds, as the end of a property batch that set the same values again
  // would (the values of a row whose statements read nothing but the row,
  // when its graph's axes rescale). False, with nothing changed, for an
  // object whose placement is more than that (the default): its statements
  // run again then.
  virtual bool FollowTransforms(KcPropertyContext* context);
  virtual KcWPoint GetCorner() { return m_corner; }
  // Brings the bounding box up to date and copies it out, widened by the
  // boxes of the attached links when asked.
  virtual void GetFullBoundingBox(KcWBox* box, bool withLinks);
  // The lower edge of the bounding box.
  virtual double GetBaseline(CDC* dc) const;
  // Whether the bounding box holds the world point (edges included).
  virtual bool Contains(const KcWPoint* point) const;
  // True for a null box, else whether the bounding box overlaps it.
  virtual bool Overlaps(const KcWBox* box) const;
  // The attach location on the bounding box, moved to the edge of the
  // region (the given one or the object's own) towards the box's centre.
  virtual void GetAttachPoint(KeAttachLoc location, KcWPoint& point, const CRgn* region);
  virtual void GetAttachPoint(KeAttachLoc location, KcSPoint& point, const CRgn* region);
  // 1 when the object counts towards a composite's box (visible, not
  // ignored), else 0.
  virtual int UpdateCompositeBox();
  // Recomputes the bounding box for the canvas; nothing here.
  virtual void UpdateBoundingBox(KcGraphicCanvas* canvas, int full);
  // Draws the object and then its links.
  virtual void DrawAll(KcDrawContext* context, int flags);
  virtual void PerformDraw(KcDrawContext* context) = 0;
  // The innermost glyph under the device point that the filter admits, or
  // null (always for an ignored object). With a list, the list receives the glyphs from the outermost to
  // the one hit, each with a reference.
  virtual KcGlyph* HitTestDeep(const KcSPoint* point, KeHitTestFilter filter,
                               TRefPtrList<KcGlyph>* path);
  // The attached links, one reference each.
  virtual void AddLink(KcLinkObj* link);
  // A link not attached is ignored.
  virtual void RemoveLink(KcLinkObj* link);
  virtual void RemoveAllLinks();
  virtual KcSPoint GetShadowOffsetPt(double length) const;

  // ----------------------------------------------------- flags and attributes
  bool Movable() const { return (m_flags & FlagMovable) != 0; }
  bool Scaleable() const { return (m_flags & FlagScaleable) != 0; }
  bool Selectable() const { return (m_flags & FlagSelectable) != 0; }
  bool Ignore() const { return (m_flags & FlagIgnore) != 0; }
  bool Shadowed() const { return (m_flags & FlagShadowed) != 0; }
  COLORREF GetFillForegroundColor() const { return m_brush.GetForegroundColor(); }
  COLORREF GetFillBackgroundColor() const { return m_brush.GetBackgroundColor(); }
  KeFillPattern GetFillType() const { return m_brush.GetFillType(); }
  bool GetFillTransparency() const { return m_brush.GetTransparency() != 0.0; }
  COLORREF GetLineColor() const { return m_pen.GetLineColor(); }
  KeLineType GetLineType() const { return m_pen.GetLineType(); }
  double GetLineWidth() const { return m_pen.GetLineWidth(); }
  KcWPoint GetCenterPoint() const { return WorldBox().center(); }
  // May be null: made by the first AddLink.
  KcLinkObjDLP* get_links() const { return m_links; }

  // Runs the callback on this object and on every graphic object its
  // traversal reaches, parents first; false for a null callback, else
  // false once the callback says stop.
  bool Traverse(GraphicObjCB callback, void* data);

  // ------------------------------------------------------------ static helpers
  // Moves the object so that the two boxes' centres coincide.
  static void AlignCenters(const KcGraphicObj* reference, KcGraphicObj* object);
  static void AlignEdges(KeEdgeType mode, const KcGraphicObj* reference, KcGraphicObj* object);
  // The device offset of a shadow of the world length: right and down for
  // a positive length.
  static KcSPoint GetShadowOffsetPt(KcGraphicCanvas* canvas, double length);

  // Publishes the target's properties as a group (field type CFInterface)
  // named `group` under the dispatch id: the group is made or emptied, and
  // gets every property of the target, with the target's current values as
  // defaults, except those whose dispatch id the exclusion array lists
  // before its terminating 0. Nothing for a null list or target.
  static void GetPropTargetPropertySet(KcPropertyInfoDLP* list, KcPropertyTarget* target,
                                       LONG dispId, const char* group,
                                       const KcDispIDArray* exclusions);
  static void GetBrushPropertySet(KcPropertyInfoDLP* list, KcBrushObj* brush, LONG dispId,
                                  const char* group);
  static void GetPenPropertySet(KcPropertyInfoDLP* list, KcPenObj* pen, LONG dispId,
                                const char* group);
  static void GetFontPropertySet(KcPropertyInfoDLP* list, KcFontObj* font, LONG dispId,
                                 const char* group);

 protected:
  explicit KcGraphicObj(KcGraphicCanvas* canvas);
  // Disconnects the attached links first.
  ~KcGraphicObj() override;
  // Copies the settings a copy of an object takes: flags, pen, brush,
  // bounding box, corner and tool tip. Links stay with their object.
  void CopyGraphicSettings(const KcGraphicObj& other);

  KcPenObj* GetPenObj() { return &m_pen; }
  KcBrushObj* GetBrushObj() { return &m_brush; }
  const KcPenObj* GetPenObj() const { return &m_pen; }
  const KcBrushObj* GetBrushObj() const { return &m_brush; }
  // The canvas's cached pen, brush and hollow brush for the attributes;
  // the caller releases them. Null without a canvas.
  KcCanvasPen* GetPen() const;
  KcCanvasBrush* GetBrush() const;
  KcCanvasBrush* GetNullBrush() const;

  void SetFlag(ULONG flag, bool value) {
    if (value)
      m_flags |= flag;
    else
      m_flags &= ~flag;
  }

  ULONG m_flags = FlagMovable | FlagVisible | FlagSelectable;
  KcLinkObjDLP* m_links = nullptr;
  KcWPoint m_corner;
  KcPenObj m_pen;
  KcBrushObj m_brush;
};
