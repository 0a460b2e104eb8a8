// KcGrip: one selection handle of a selected node in the scene editor, a
// small square at a point of the node that the designer drags to resize it
// or to move one end of a line or connector. The node decides which grips
// it has (KcDrawingNode::CreateGrips); the editor keeps them in a
// KcGripDLP, which holds the only reference to each.
//
// A grip reaches the screen through its view (KcGripView): the scene
// editor's design view converts world points to device points over its
// canvas; anything else that shows nodes can stand in for it.
#pragma once

#include "datapak/ptr_list.h"
#include "gpk/canvas/world_geometry.h"
#include "platform/afx/geometry.h"

class CDC;
class KcGlyph;
class KcGraphicCanvas;
class KcShapeNode;

// What a grip needs of the view that shows its node.
class KcGripView {
 public:
  virtual ~KcGripView() = default;
  // The device point of a world point; false when it cannot be converted.
  virtual bool WorldToDevice(const KcWPoint& world, CPoint* device) const = 0;
  // The world point of a device point.
  virtual bool DeviceToWorld(const CPoint& device, KcWPoint* world) const = 0;
};

// A grip view over a graphic canvas.
class KcCanvasGripView : public KcGripView {
 public:
  explicit KcCanvasGripView(const KcGraphicCanvas* canvas) : m_canvas(canvas) {}
  bool WorldToDevice(const KcWPoint& world, CPoint* device) const override;
  bool DeviceToWorld(const CPoint& device, KcWPoint* world) const override;
  bool IsOver(const KcGraphicCanvas* canvas) const { return m_canvas == canvas; }

 private:
  const KcGraphicCanvas* m_canvas;
};

class KcGrip {
 public:
  // Kinds 0 to 7: the box grips (top left, top middle, top right, middle
  // left, middle right, bottom left, bottom middle, bottom right); 8 and 9
  // the start and end point of a line or connector.
  KcGrip(KcGripView* view, KcShapeNode* node, UINT kind, const KcWPoint& point);
  KcGrip(const KcGrip&) = delete;
  KcGrip& operator=(const KcGrip&) = delete;

  ULONG AddRef() { return ++m_refCount; }
  ULONG Release();

  // The screen square (x - 3, y - 3, x + 4, y + 4) around the device point;
  // false without a rectangle to fill or when the point cannot be converted.
  bool GetScreenRect(CRect* rect) const;
  // The square with the current pen and brush (8 x 8 pixels).
  void Draw(CDC* dc) const;
  // The device point lies within the 7 x 7 pixels around the grip.
  bool HitTest(const CPoint& point) const;

  KcShapeNode* GetNode() const { return m_node; }
  UINT GetKind() const { return m_kind; }
  const KcWPoint& GetPoint() const { return m_point; }

 private:
  ~KcGrip() = default;

  ULONG m_refCount = 1;
  KcGripView* m_view;
  KcShapeNode* m_node;
  UINT m_kind;
  KcWPoint m_point;
};

class KcGripDLP : public TRefPtrList<KcGrip> {
 public:
  // Some grip has exactly that screen rectangle.
  bool ContainsRect(const CRect& rect) const;
  // Inverts the grips' squares (7 x 7 pixels) on the device context as one
  // region, each distinct square once: a pixel that an odd number of them
  // cover is inverted, as filling them one by one with an inverting brush
  // would leave it, so drawing them again erases them. Squares outside the
  // clip box are left out.
  void InvertSquares(CDC* dc) const;
};

// Appends the eight box grips of the world box for the node, kinds 0 to 7.
void AddBoxGrips(KcGripView* view, KcShapeNode* node, const KcWBox& box, KcGripDLP* grips);
// The box grips around a graphic glyph's box grown by `margin` device pixels
// on every side; nothing for another glyph.
void AddGrownBoxGrips(KcGripView* view, KcShapeNode* node, KcGlyph* glyph, KcGripDLP* grips, int margin = 3);
