/*
 * Places, draws and hit-tests the square handles of selected nodes, and builds the eight handles
 * of a box. A grip keeps its place as a world point; GetScreenRect converts it through the view on
 * each use, and drawing, hit tests and the list's methods all go through that one square, so they
 * agree after a zoom or scroll. A point the view cannot convert yields no square and is passed
 * over.
 */
#include "client/korbench/nodes/grip.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gpk/canvas/graphic_canvas.h"
#include "gpk/objects/graphic_obj.h"
#include "gpk/canvas/screen_geometry.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_objects.h"

namespace {

// Half the grip's side, in pixels.
constexpr int kGripHalf = 3;

}  // namespace

bool KcCanvasGripView::WorldToDevice(const KcWPoint& world, CPoint* device) const {
  KcSPoint screen;
  if (m_canvas == nullptr || device == nullptr || m_canvas->Convert(world, screen) != 1) return false;
  device->x = screen.x;
  device->y = screen.y;
  return true;
}

bool KcCanvasGripView::DeviceToWorld(const CPoint& device, KcWPoint* world) const {
  return m_canvas != nullptr && world != nullptr && m_canvas->Convert(KcSPoint(device), *world) == 1;
}

// The view and the node are plain pointers without a reference, so the view has to outlive every
// use of the grip.
KcGrip::KcGrip(KcGripView* view, KcShapeNode* node, UINT kind, const KcWPoint& point)
    : m_view(view), m_node(node), m_kind(kind), m_point(point) {}

ULONG KcGrip::Release() {
  // The count is kept in a local because the member is gone after delete this.
  const ULONG count = --m_refCount;
  if (count == 0) delete this;
  return count;
}

bool KcGrip::GetScreenRect(CRect* rect) const {
  CPoint device;
  if (rect == nullptr || m_view == nullptr || !m_view->WorldToDevice(m_point, &device)) return false;
  // Right and bottom are exclusive, hence the + 1: the device point (10, 10) gives (7, 7, 14, 14),
  // seven pixels each way with the point in the middle.
  rect->SetRect(device.x - kGripHalf, device.y - kGripHalf, device.x + kGripHalf + 1, device.y + kGripHalf + 1);
  return true;
}

void KcGrip::Draw(CDC* dc) const {
  CRect rect;
  if (dc == nullptr || !GetScreenRect(&rect)) return;
  dc->Rectangle(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
}

bool KcGrip::HitTest(const CPoint& point) const {
  CRect rect;
  return GetScreenRect(&rect) && rect.PtInRect(point);
}

bool KcGripDLP::ContainsRect(const CRect& rect) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    CRect own;
    if (GetNext(position)->GetScreenRect(&own) && own.EqualRect(&rect)) return true;
  }
  return false;
}

void KcGripDLP::InvertSquares(CDC* dc) const {
  if (dc == nullptr) return;
  CRect clip;
  const int clipKind = dc->GetClipBox(&clip);
  // An empty clip region leaves nothing to invert. ERROR goes on: the clip box is then unknown,
  // and the test in the loop lets every square through.
  if (clipKind == NULLREGION) return;
  // Every square has the same size: its top left corner names it, packed
  // into one number that sorts by top, then left.
  std::vector<uint64_t> corners;
  corners.reserve(static_cast<size_t>(GetCount()));
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    CRect rect;
    if (!GetNext(position)->GetScreenRect(&rect)) continue;
    if (clipKind != ERROR && (rect.right <= clip.left || rect.left >= clip.right || rect.bottom <= clip.top ||
                              rect.top >= clip.bottom))
      continue;
    // Flipping the sign bit makes unsigned order follow signed order: -1 becomes 0x7FFFFFFF and 0
    // becomes 0x80000000.
    corners.push_back((static_cast<uint64_t>(static_cast<uint32_t>(rect.top) ^ 0x80000000u) << 32) |
                      (static_cast<uint32_t>(rect.left) ^ 0x80000000u));
  }
  std::sort(corners.begin(), corners.end());
  // unique drops only neighbours, so the sort must come first. Two grips on one spot would
  // otherwise count as two covers and leave it uninverted.
  corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
  if (corners.empty()) return;
  // The region of pixel centres inside an odd number of squares.
  constexpr LONG kSide = 2 * kGripHalf + 1;
  std::vector<POINT> points;
  points.reserve(corners.size() * 4);
  for (const uint64_t corner : corners) {
    const LONG top = static_cast<LONG>(static_cast<int32_t>(static_cast<uint32_t>(corner >> 32) ^ 0x80000000u));
    const LONG left = static_cast<LONG>(static_cast<int32_t>(static_cast<uint32_t>(corner) ^ 0x80000000u));
    points.push_back({left, top});
    points.push_back({left + kSide, top});
    points.push_back({left + kSide, top + kSide});
    points.push_back({left, top + kSide});
  }
  // Four points per square. With ALTERNATE, squares starting at x = 0 and x = 3 on the same row
  // invert columns 0 to 2 and 7 to 9; columns 3 to 6 are covered twice and stay.
  const std::vector<INT> counts(corners.size(), 4);
  CRgn region;
  if (region.CreatePolyPolygonRgn(points.data(), counts.data(), static_cast<int>(counts.size()), ALTERNATE))
    dc->InvertRgn(&region);
}

void AddBoxGrips(KcGripView* view, KcShapeNode* node, const KcWBox& box, KcGripDLP* grips) {
  if (grips == nullptr) return;
  const KcWPoint centre = box.center();
  const KcWPoint points[] = {{box.left(), box.top()},     {centre.x, box.top()},     {box.right(), box.top()},
                             {box.left(), centre.y},      {box.right(), centre.y},   {box.left(), box.bottom()},
                             {centre.x, box.bottom()},    {box.right(), box.bottom()}};
  for (UINT kind = 0; kind < 8; ++kind) {
    auto* grip = new KcGrip(view, node, kind, points[kind]);
    grips->AddTail(grip);
    // Gives back the creator's reference; the list's own then keeps the grip alive.
    grip->Release();
  }
}

void AddGrownBoxGrips(KcGripView* view, KcShapeNode* node, KcGlyph* glyph, KcGripDLP* grips, int margin) {
  auto* graphic = dynamic_cast<KcGraphicObj*>(glyph);
  if (graphic == nullptr || view == nullptr || grips == nullptr) return;
  KcWBox box;
  graphic->GetFullBoundingBox(&box, false);
  CPoint corner1;
  CPoint corner2;
  // The margin is added in device pixels and converted back, so the gap looks the same at any
  // zoom: corners (100, 50) and (200, 120) with margin 3 become (97, 47) and (203, 123). If any
  // conversion fails, no grip is added.
  if (!view->WorldToDevice(KcWPoint(box.left(), box.top()), &corner1) ||
      !view->WorldToDevice(KcWPoint(box.right(), box.bottom()), &corner2))
    return;
  KcWPoint grown1;
  KcWPoint grown2;
  if (!view->DeviceToWorld(CPoint(corner1.x - margin, corner1.y - margin), &grown1) ||
      !view->DeviceToWorld(CPoint(corner2.x + margin, corner2.y + margin), &grown2))
    return;
  AddBoxGrips(view, node, KcWBox(&grown1, &grown2), grips);
}
