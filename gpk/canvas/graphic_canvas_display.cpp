// KcGraphicCanvas: the display list, the links and the selection; hit
// testing, area selection, regions of polylines, and drawing the scene, the
// selection or a snapshot of the view.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "gpk/canvas/display_list.h"
#include "gpk/canvas/display_list_visitors.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/glyph.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/canvas/hit_test_index.h"
#include "gpk/links/link_obj_list.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/window_dcs.h"

namespace {

// The smallest half-width of a polyline's hit band, in device units.
constexpr int kMinHalfWidth = 2;

// Whether a top-level object can be hit at the point at all. An ignored
// object is not drawn, so it is not there to be hit. An object without
// attached links is hit only inside its own box: the device box of its last
// drawing when it has one (a composite's covers its children), else its
// world geometry. Testing the box first keeps the deep hit test, which
// builds regions, to the few objects under the point.
bool MayBeHit(KcGraphicObj* object, const KcSPoint& point, const KcWPoint& world) {
  // World geometry is tested only for an object with neither attached links nor a device box; the
  // device box is compared with the device point and the geometry with the world point, so the two
  // coordinate systems never mix.
  if (object->Ignore()) return false;
  const KcLinkObjDLP* links = object->get_links();
  if (links != nullptr && !links->IsEmpty()) return true;
  KcSBox area;
  if (object->GetHitTestBox(area)) return area.Contains(&point) != FALSE;
  return object->Contains(&world);
}

int Sign(long long value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

// A corner of a hit band: far-out points (extreme zoom) are kept inside the
// device range instead of overflowing.
POINT Corner(LONG x, LONG y, long long dx, long long dy) {
  // The sum is formed in long long before it is cut back to LONG. With x at 2147483647 and dx at
  // 2, the corner stays at 2147483647 instead of wrapping round to a negative value.
  auto clamp = [](long long value) {
    return static_cast<LONG>(std::clamp<long long>(value, std::numeric_limits<LONG>::min(),
                                                   std::numeric_limits<LONG>::max()));
  };
  return {clamp(x + dx), clamp(y + dy)};
}

// The five corners of the hit band around one segment of a polyline.
void SegmentBand(const CPoint& a, const CPoint& b, int w, POINT band[5]) {
  // One operand is widened before the subtraction, because the difference of two far-apart LONG
  // values may not fit in a LONG.
  const long long dx = static_cast<long long>(b.x) - a.x;
  const long long dy = static_cast<long long>(b.y) - a.y;
  if (std::llabs(dx) > w && std::llabs(dy) > w) {
    // Slanted: a parallelogram whose short sides lie across the segment.
    const long long ox = (dx > 0) != (dy > 0) ? w : -w;
    // ox takes the sign that puts the offset across the segment. From (0,0) to (10,10) with w = 2,
    // ox is -2 and the corners are (-2,2), (2,-2), (12,8) and (8,12). When dx and dy have opposite
    // signs, ox is +2 and the offset runs along the other diagonal.
    band[0] = Corner(a.x, a.y, ox, w);
    band[1] = Corner(a.x, a.y, -ox, -w);
    band[2] = Corner(b.x, b.y, -ox, -w);
    band[3] = Corner(b.x, b.y, ox, w);
  } else if (std::llabs(dx) > w) {
    // Mostly horizontal.
    const CPoint& l = a.x < b.x ? a : b;
    const CPoint& r = a.x < b.x ? b : a;
    // The points are sorted left to right so that the -w and +w offsets push both ends outward.
    // From (10,0) to (0,1) with w = 2, the band is (-2,3), (-2,-1), (12,-2), (12,2).
    band[0] = Corner(l.x, l.y, -w, w);
    band[1] = Corner(l.x, l.y, -w, -w);
    band[2] = Corner(r.x, r.y, w, -w);
    band[3] = Corner(r.x, r.y, w, w);
  } else {
    // Mostly vertical: from the lower point on the screen up to the other.
    const CPoint& p = b.y < a.y ? a : b;
    const CPoint& q = b.y < a.y ? b : a;
    // A segment no longer than w in either direction also lands here, even one whose two points
    // are equal: (5,5) twice with w = 2 gives the square from (3,3) to (7,7), so the band still
    // has an area.
    band[0] = Corner(p.x, p.y, -w, w);
    band[1] = Corner(p.x, p.y, w, w);
    band[2] = Corner(q.x, q.y, w, -w);
    band[3] = Corner(q.x, q.y, -w, -w);
  }
  // The first corner is repeated to close the outline, which is why callers pass five points.
  band[4] = band[0];
}

KcWBox UnionOfBoxes(const TRefPtrList<KcGlyph>& glyphs) {
  // The first non-null glyph sets the box and later ones extend it, so the default-constructed box
  // is never merged into the union. It is returned as it stands when the list has no glyph to
  // offer.
  KcWBox area;
  bool first = true;
  for (POSITION position = glyphs.GetHeadPosition(); position != nullptr;) {
    KcGlyph* glyph = glyphs.GetNext(position);
    if (glyph == nullptr) continue;
    const KcWBox box = GlyphWorldBox(glyph);
    if (first)
      area = box;
    else
      area.include(&box);
    first = false;
  }
  return area;
}

// The search starts at the parent, so a glyph does not count as its own ancestor.
bool HasAncestor(const KcGlyph* glyph, const KcGlyph* ancestor) {
  for (const KcGlyph* parent = glyph->GetParent(); parent != nullptr;
       parent = parent->GetParent()) {
    if (parent == ancestor) return true;
  }
  return false;
}

}  // namespace

KcDisplayList* KcGraphicCanvas::NewDisplayList() { return new KcDisplayList(true, true); }

KcLinkObjDLP* KcGraphicCanvas::NewLinkList() { return new KcLinkObjDLP; }

TRefPtrList<KcGlyph>* KcGraphicCanvas::NewSelectionList() { return new TRefPtrList<KcGlyph>; }

KcHitTestIndex* KcGraphicCanvas::NewHitTestIndex() const { return new KcHitTestIndex(this); }

void KcGraphicCanvas::NoteHitTestBox(const KcGlyph* glyph, const KcSBox* box) {
  // The index for top-level objects exists from the start as far as these three methods are
  // concerned, while the child indexes stay null until ChildHitCandidates first needs them. Both
  // must hear of each change, or a later hit test would work from old boxes.
  m_hitTestIndex->NoteBox(glyph, box);
  if (m_childHitTestIndexes != nullptr) m_childHitTestIndexes->NoteBox(glyph, box);
}

void KcGraphicCanvas::NoteHitTestChange() {
  m_hitTestIndex->NoteChange();
  if (m_childHitTestIndexes != nullptr) m_childHitTestIndexes->NoteChange();
}

void KcGraphicCanvas::NoteWorldBoxChange() {
  m_hitTestIndex->NoteWorldChange();
  if (m_childHitTestIndexes != nullptr) m_childHitTestIndexes->NoteWorldChange();
}

// False means that no candidates are offered and the caller has to go through the children itself.
// That happens for lists below the minimum count and while GetGlyphByWalk has m_walkingChildren
// set.
bool KcGraphicCanvas::ChildHitCandidates(const KcGraphicObjDLP& objects, const KcSPoint& point,
                                         std::vector<KcGraphicObj*>& candidates) const {
  if (m_walkingChildren || objects.GetCount() < KcChildHitTestIndexes::kMinimumCount) return false;
  // The indexes are built on first use, from within a const method, and kept for later hit tests.
  // Canvases without a long enough child list never create them.
  if (m_childHitTestIndexes == nullptr) m_childHitTestIndexes = new KcChildHitTestIndexes(this);
  KcWPoint world;
  Convert(point, world);
  return m_childHitTestIndexes->Candidates(objects, point, world, candidates);
}

KcGraphicCanvas::~KcGraphicCanvas() {
  // The canvas owns all five objects. The indexes were built on this canvas and go before the
  // lists; the child indexes may still be null, which delete accepts.
  delete m_childHitTestIndexes;
  delete m_hitTestIndex;
  delete m_selection;
  delete m_displayList;
  delete m_links;
}

// ------------------------------------------------------- objects and links

void KcGraphicCanvas::AddObj(KcGraphicObj* object) { m_displayList->AddObj(object); }

void KcGraphicCanvas::RemoveObj(KcGraphicObj* object) { m_displayList->RemoveObj(object); }

bool KcGraphicCanvas::ContainsObj(const KcGraphicObj* object) const {
  return m_displayList->ContainsObj(object);
}

void KcGraphicCanvas::AddLink(KcLinkObj* link) { m_links->AddTail(link); }

void KcGraphicCanvas::RemoveLink(KcLinkObj* link) { m_links->Remove(link); }

void KcGraphicCanvas::AddGlyphs(const KcGraphicObjDLP* objects, const KcLinkObjDLP* links) {
  m_displayList->Load(objects);
  if (links == nullptr) return;
  for (POSITION position = links->GetHeadPosition(); position != nullptr;)
    m_links->AddTail(links->GetNext(position));
}

// Objects and links go, but the selection is not touched here; ClearSelectionList empties that
// separately.
void KcGraphicCanvas::RemoveAll() {
  m_displayList->Clear();
  m_links->RemoveAll();
}

void KcGraphicCanvas::UpdateAllCompositeBoxes(KcWBox* box) {
  KcWBox all;
  bool first = true;
  const KcGraphicObjDLP& objects = m_displayList->get_objects();
  for (POSITION position = objects.GetHeadPosition(); position != nullptr;) {
    KcGraphicObj* object = objects.GetNext(position);
    // An object whose update returns 0 adds nothing to the union. If none adds a box, the caller
    // receives the default-constructed one.
    if (object == nullptr || object->UpdateCompositeBox() == 0) continue;
    if (first)
      all = object->get_bbox();
    else
      all.include(&object->get_bbox());
    first = false;
  }
  if (box != nullptr) *box = all;
}

// -------------------------------------------------------------- selection

void KcGraphicCanvas::ClearSelectionList() { m_selection->RemoveAll(); }

void KcGraphicCanvas::AddSelection(KcGlyph* glyph) {
  if (glyph != nullptr && m_selection->Find(glyph) == nullptr) m_selection->AddTail(glyph);
}

void KcGraphicCanvas::AddSelection(const TRefPtrList<KcGlyph>* glyphs) {
  if (glyphs == nullptr) return;
  // A glyph listed twice is still selected once.
  for (POSITION position = glyphs->GetHeadPosition(); position != nullptr;)
    AddSelection(glyphs->GetNext(position));
}

// After a toggle that adds the glyph, neither an ancestor nor a descendant of it is selected
// beside it, so a composite and its parts are not both handled through this call.
void KcGraphicCanvas::ToggleSelection(KcGlyph* glyph) {
  if (glyph == nullptr) return;
  // The walk goes from the glyph up to its outermost parent and deselects the first one found
  // selected. Toggling a child of a selected composite therefore deselects the composite and does
  // not add the child.
  for (KcGlyph* candidate = glyph; candidate != nullptr; candidate = candidate->GetParent()) {
    if (m_selection->Find(candidate) != nullptr) {
      m_selection->Remove(candidate);
      return;
    }
  }
  for (POSITION position = m_selection->GetHeadPosition(); position != nullptr;) {
    // GetNext moves position on before the removal, so the loop does not continue from a list node
    // that has just been removed.
    const POSITION current = position;
    KcGlyph* selected = m_selection->GetNext(position);
    if (selected != nullptr && HasAncestor(selected, glyph)) {
      m_selection->RemoveAt(current);
      selected->Release();
    }
  }
  m_selection->AddTail(glyph);
}

void KcGraphicCanvas::UpdateSelectionList() {
  // Nothing selected, nothing to keep: the walk (every glyph of a large
  // scene, after each redraw) is not needed.
  if (m_selection->IsEmpty()) return;
  // The old selection is copied before the list is emptied, because the visitor needs it as a
  // separate list beside m_selection, which is passed in empty.
  TRefPtrList<KcGlyph> previous(*m_selection);
  m_selection->RemoveAll();
  KcGlyphSelectUpdateVisitor visitor(&previous, m_selection);
  m_links->Traverse(&visitor);
  m_displayList->get_objects().Traverse(&visitor);
}

// ------------------------------------------------------------ hit testing

KcGlyph* KcGraphicCanvas::GetLinkGlyph(const KcSPoint& point, TRefPtrList<KcGlyph>* chain) const {
  // The list is searched from its tail, so of two links under the point the later one in the list
  // wins.
  for (POSITION position = m_links->GetTailPosition(); position != nullptr;) {
    KcLinkObj* link = m_links->GetPrev(position);
    // A hidden link, and one that is not drawn for want of an end or because
    // an end is ignored, is not on the screen; nor is its label.
    if (link == nullptr || !link->Visible() || !link->IsDrawable()) continue;
    if (link->HitTest(point, 1) > 0) {
      if (chain != nullptr) chain->AddTail(link);
      return link;
    }
    KcGraphicObj* label = link->GetLabelObj();
    if (label == nullptr) continue;
    // The label is tested without the chain, because the link has to be entered ahead of the glyph
    // that was hit. The chain then reads link first, hit glyph second.
    if (KcGlyph* hit = label->HitTestDeep(&point, HitTestAll, nullptr)) {
      if (chain != nullptr) {
        chain->AddTail(link);
        chain->AddTail(hit);
      }
      return hit;
    }
  }
  return nullptr;
}

KcGlyph* KcGraphicCanvas::GetGlyph(const KcSPoint& point, TRefPtrList<KcGlyph>* chain) const {
  // DrawAll draws the links after the objects, so a link lies on top and is asked first; an object
  // is looked for only when no link or label is hit.
  if (KcGlyph* hit = GetLinkGlyph(point, chain)) return hit;
  KcWPoint world;
  Convert(point, world);
  // The index leaves out only objects whose box rules them out; the others
  // come from the top down and are tested as the walk tests them.
  std::vector<KcGraphicObj*> candidates;
  // False from the index means it cannot answer, and the whole display list is walked instead. An
  // empty candidate list with true is a real answer: nothing is hit.
  if (!m_hitTestIndex->Candidates(*m_displayList, point, world, candidates))
    return WalkDisplayList(point, world, chain);
  for (KcGraphicObj* object : candidates) {
    // Candidates still pass the same test as in the walk, so an index that offers too many objects
    // costs time but does not change the result.
    if (!MayBeHit(object, point, world)) continue;
    if (KcGlyph* hit = object->HitTestDeep(&point, HitTestAll, chain)) return hit;
  }
  return nullptr;
}

KcGlyph* KcGraphicCanvas::WalkDisplayList(const KcSPoint& point, const KcWPoint& world,
                                          TRefPtrList<KcGlyph>* chain) const {
  const KcGraphicObjDLP& objects = m_displayList->get_objects();
  for (POSITION position = objects.GetTailPosition(); position != nullptr;) {
    KcGraphicObj* object = objects.GetPrev(position);
    if (object == nullptr || !MayBeHit(object, point, world)) continue;
    if (KcGlyph* hit = object->HitTestDeep(&point, HitTestAll, chain)) return hit;
  }
  return nullptr;
}

KcGlyph* KcGraphicCanvas::GetGlyphByWalk(const KcSPoint& point,
                                         TRefPtrList<KcGlyph>* chain) const {
  if (KcGlyph* hit = GetLinkGlyph(point, chain)) return hit;
  KcWPoint world;
  Convert(point, world);
  // While this is set, ChildHitCandidates declines, so the deep tests below the top level go
  // without an index as well.
  m_walkingChildren = true;
  KcGlyph* hit = WalkDisplayList(point, world, chain);
  m_walkingChildren = false;
  return hit;
}

// The corners are converted to world coordinates one by one. Both area selections build their box
// here, so the indexed one and the walk compare against the same area.
KcWBox KcGraphicCanvas::BandArea(const KcSPoint& start, const KcSPoint& end) const {
  KcWPoint corner1;
  KcWPoint corner2;
  Convert(start, corner1);
  Convert(end, corner2);
  return KcWBox(&corner1, &corner2);
}

void KcGraphicCanvas::GetGlyphsWithinBoundary(const KcSPoint& start, const KcSPoint& end,
                                              TRefPtrList<KcGlyph>* glyphs) const {
  if (glyphs == nullptr) return;
  const KcWBox area = BandArea(start, end);
  KcGlyphGroupSelectVisitor visitor(area, glyphs);
  // Links are visited before objects in both area selections, which keeps the order of the
  // collected glyphs the same in the two.
  m_links->Traverse(&visitor);
  // The index leaves out only objects the selection would neither take nor
  // look into; the others are traversed in list order as the walk does.
  std::vector<KcGraphicObj*> candidates;
  m_hitTestIndex->AreaCandidates(*m_displayList, area, candidates);
  for (KcGraphicObj* object : candidates) object->Traverse(&visitor);
}

void KcGraphicCanvas::GetGlyphsWithinBoundaryByWalk(const KcSPoint& start, const KcSPoint& end,
                                                    TRefPtrList<KcGlyph>* glyphs) const {
  if (glyphs == nullptr) return;
  KcGlyphGroupSelectVisitor visitor(BandArea(start, end), glyphs);
  m_links->Traverse(&visitor);
  m_displayList->get_objects().Traverse(&visitor);
}

KcLinkObjDLP* KcGraphicCanvas::get_links(const KcSPoint& start, const KcSPoint& end) const {
  // The caller receives a new list and has to delete it. Null means the allocation failed; no link
  // in the box gives an empty list, not null.
  auto* links = new (std::nothrow) KcLinkObjDLP;
  if (links == nullptr) return nullptr;
  const KcSBox box(&start, &end);
  for (POSITION position = m_links->GetHeadPosition(); position != nullptr;) {
    KcLinkObj* link = m_links->GetNext(position);
    if (link == nullptr) continue;
    KcGraphicObj* label = link->GetLabelObj();
    // A link also counts when only its label meets the box, provided the label is selectable.
    if (link->Intersects(box) != 0 ||
        (label != nullptr && label->Selectable() && label->Intersects(box) != 0))
      links->AddTail(link);
  }
  return links;
}

void KcGraphicCanvas::FindEdgeOfRegion(KcSPoint& edge, const KcSPoint& start,
                                       const KcSPoint& end, const CRgn* region) const {
  // Without a region, or with no distance to cover, the edge is simply the end point.
  if (region == nullptr || start == end) {
    edge = end;
    return;
  }
  const long long dx = static_cast<long long>(start.x) - end.x;
  const long long dy = static_cast<long long>(start.y) - end.y;
  // The longer axis moves one whole unit per step and the other a fraction, so no pixel along the
  // longer axis is skipped. From (0,0) to (10,4) there are 10 steps of 1 and 0.4; after three of
  // them the point (3,1) is tested.
  long long steps;
  double stepX;
  double stepY;
  if (dx == 0) {
    steps = std::llabs(dy);
    stepX = 0.0;
    stepY = Sign(dy);
  } else if (dy == 0) {
    steps = std::llabs(dx);
    stepX = Sign(dx);
    stepY = 0.0;
  } else if (std::llabs(dy) >= std::llabs(dx)) {
    steps = std::llabs(dy);
    stepX = static_cast<double>(dx) / static_cast<double>(steps);
    stepY = Sign(dy);
  } else {
    steps = std::llabs(dx);
    stepX = Sign(dx);
    stepY = static_cast<double>(dy) / static_cast<double>(steps);
  }
  double x = start.x;
  double y = start.y;
  // The steps were taken from start minus end, so subtracting them moves towards the end. The
  // count bounds the loop: if no tested point lies in the region, the walk stops at the end point,
  // give or take rounding.
  while (!region->PtInRegion(static_cast<int>(x), static_cast<int>(y)) && steps > 0) {
    x -= stepX;
    y -= stepY;
    --steps;
  }
  edge.Set(static_cast<LONG>(x), static_cast<LONG>(y));
}

KcSPoint KcGraphicCanvas::FindEdgeOfRegion(const KcSPoint& start, const KcSPoint& end,
                                           KcGraphicObj* object) const {
  // A null object, or one that yields no region, leaves this point as its constructor made it; the
  // end point is not substituted.
  KcSPoint edge;
  if (object == nullptr) return edge;
  std::unique_ptr<CRgn> region(object->CreateRgn());
  if (region != nullptr) FindEdgeOfRegion(edge, start, end, region.get());
  return edge;
}

// The caller owns the returned region. Null stands for fewer than two points or for a GDI failure;
// a partly built union is freed, not returned.
CRgn* KcGraphicCanvas::CreatePolylineRgn(const KcCPointArray& points, int halfWidth) {
  const INT_PTR count = points.GetSize();
  if (count < 2) return nullptr;
  const int w = halfWidth < kMinHalfWidth ? kMinHalfWidth : halfWidth;
  std::unique_ptr<CRgn> all;
  for (INT_PTR i = 0; i + 1 < count; ++i) {
    POINT band[5];
    SegmentBand(points[i], points[i + 1], w, band);
    auto segment = std::make_unique<CRgn>();
    if (!segment->CreatePolygonRgn(band, 5, WINDING)) return nullptr;
    if (all == nullptr) {
      // The first band becomes the union itself, and each later one is merged into it. GDI allows
      // the destination to be one of the sources.
      all = std::move(segment);
    } else if (all->CombineRgn(all.get(), segment.get(), RGN_OR) == ERROR) {
      return nullptr;
    }
  }
  return all.release();
}

// ---------------------------------------------------------------- drawing

KcWBox KcGraphicCanvas::DrawingArea() const {
  if (!IsPrinting()) return GetKorscopeArea();
  KcWBox area;
  Convert(KcSBox(GetPrintRect()), area);
  return area;
}

void KcGraphicCanvas::TakeDeviceResolution(CDC* dc) {
  const int x = dc->GetDeviceCaps(LOGPIXELSX);
  const int y = dc->GetDeviceCaps(LOGPIXELSY);
  // Both values are taken together or not at all, so a device that reports nothing usable leaves
  // the previous pair in place.
  if (x > 0 && y > 0) {
    m_devicePixelsX = x;
    m_devicePixelsY = y;
  }
}

namespace {

// One counter serves all canvases and may be raised from several threads. Relaxed order is enough
// because no other data is published through it.
std::atomic<long> g_canvasDraws{0};

}  // namespace

long KcGraphicCanvas::GetDrawCount() { return g_canvasDraws.load(std::memory_order_relaxed); }

void KcGraphicCanvas::Draw(CDC* dc) {
  if (dc == nullptr) return;
  // The resolution is taken before the test for an empty canvas, so it is updated even when
  // nothing is drawn. Such a call does not raise the draw count.
  TakeDeviceResolution(dc);
  // A canvas with nothing on it has nothing to draw.
  if (m_displayList->get_objects().IsEmpty() && m_links->IsEmpty()) return;
  g_canvasDraws.fetch_add(1, std::memory_order_relaxed);
  const KcWBox area = DrawingArea();
  KcDrawContext context(this, dc);
  context.SetInvalidRect(&area);
  DrawAll(&context);
}

void KcGraphicCanvas::DrawAll(KcDrawContext* context) {
  if (context == nullptr) return;
  m_displayList->Draw(context);
  m_links->Draw(context);
}

void KcGraphicCanvas::DrawSelection(CDC* dc, const TRefPtrList<KcGlyph>* glyphs,
                                    bool inDrawingOrder) {
  if (dc == nullptr || glyphs == nullptr) return;
  TakeDeviceResolution(dc);
  KcDrawContext context(this, dc);
  KcWBox area;
  // Outside this printing case the area is the union of the selected glyphs' own boxes, so a glyph
  // is not dropped for lying outside the current view.
  if (IsPrinting() && context.GetDCType() != KcDrawContext::MetafileDC)
    area = DrawingArea();
  else
    area = glyphs->IsEmpty() ? GetKorscopeArea() : UnionOfBoxes(*glyphs);
  context.SetInvalidRect(&area);

  TRefPtrList<KcGlyph> ordered;
  const TRefPtrList<KcGlyph>* toDraw = glyphs;
  if (inDrawingOrder) {
    // The visitor works on a copy, so the caller's list stays as it was. Objects are traversed
    // before links, the same order in which DrawAll paints them.
    TRefPtrList<KcGlyph> unordered(*glyphs);
    KcDrawGlyphSelectionVisitor visitor(&unordered, &ordered);
    m_displayList->get_objects().Traverse(&visitor);
    m_links->Traverse(&visitor);
    toDraw = &ordered;
  }
  for (POSITION position = toDraw->GetHeadPosition(); position != nullptr;) {
    KcGlyph* glyph = toDraw->GetNext(position);
    if (glyph == nullptr) continue;
    // The reset comes before the visibility and overlap tests, so it also reaches glyphs that are
    // then skipped.
    glyph->ResetHitTestArea();
    const KcWBox box = GlyphWorldBox(glyph);
    if (!glyph->Visible() || !context.OverlapsInvalidArea(&box)) continue;
    // Objects and links are drawn through different calls, and only objects are asked whether they
    // are ignored. A glyph that is neither is not drawn.
    if (auto* object = dynamic_cast<KcGraphicObj*>(glyph)) {
      if (!object->Ignore()) object->PerformDraw(&context);
    } else if (auto* link = dynamic_cast<KcLinkObj*>(glyph)) {
      link->Draw(&context);
    }
  }
}

bool KcGraphicCanvas::CaptureScreen(CBitmap& bitmap) {
  // Any bitmap the caller's object already holds is released first, because an MFC object must be
  // empty before a new handle is attached to it.
  bitmap.DeleteObject();
  try {
    // With no host window the null argument gives a DC for the whole screen. The constructor
    // throws CResourceException when it gets no DC, which the handler below turns into false.
    CClientDC screen(m_host != nullptr && m_host->GetSafeHwnd() != nullptr ? m_host : nullptr);
    CDC memory;
    if (!memory.CreateCompatibleDC(&screen)) return false;
    // The bitmap is made compatible with the screen DC, not the memory DC: a new memory DC holds a
    // one-pixel monochrome bitmap, and the result would be monochrome too.
    if (!bitmap.CreateCompatibleBitmap(&screen, m_viewWidth, m_viewHeight)) return false;
    CBitmap* previous = memory.SelectObject(&bitmap);
    // A new bitmap has undefined contents, and Draw returns at once on an empty canvas, so the
    // background has to be painted here.
    memory.FillSolidRect(0, 0, m_viewWidth, m_viewHeight, RGB(255, 255, 255));
    Draw(&memory);
    // The old bitmap goes back in before the memory DC is destroyed, which leaves the caller's
    // bitmap free to be selected elsewhere or deleted.
    memory.SelectObject(previous);
  } catch (CResourceException* error) {
    error->Delete();
    return false;
  }
  return true;
}
