// The connector tool's two presses, anchors and auto-scroll.
//
// Anchors are listed 1, 5, 7, 3 (the middles of the top, right, bottom and
// left sides) and, except for right-angle connectors, 0, 2, 6, 8 (the
// corners) and 4 (the centre); each is the glyph's attach point of that
// code, moved onto its outline. The nearest one to a point is found by
// walking the list: a later entry wins when neither its |dx| nor its |dy|
// is larger than the best one's.
#include "client/korbench/design/connector_tool.h"

#include <cstdlib>

#include "axl/world/glyph_factory.h"
#include "client/korbench/factories/connection_point_factories.h"
#include "client/korbench/nodes/shapes/connection_point_node.h"
#include "datapak/ref_lock.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/links/connection_point_obj.h"
#include "gpk/links/link_obj.h"
#include "gpk/objects/graphic_obj.h"
#include "gpk/props/property_context.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/input.h"
#include "platform/user/window_messages.h"
#include "winext/views/canvas_view.h"

namespace {

// An index here is also the index of the same anchor in m_attachPoints, which is how
// NearestAttachPoint turns a position back into a code. The four side middles must stay in front,
// because a right-angle connector takes just the first four entries.
constexpr int kAnchorCodes[] = {1, 5, 7, 3, 0, 2, 6, 8, 4};
constexpr int kStraight = 24;
constexpr int kRightAngle = 25;

}  // namespace

KcCreateConnectorTool::KcCreateConnectorTool(KcCanvasView* view, KcShapeNodeFactory* factory, int glyphType)
    : KcCreateLineTool(view, factory), m_glyphType(glyphType) {
  CreatePreview(factory);
}

// The nodes are let go by their holders.
KcCreateConnectorTool::~KcCreateConnectorTool() {
  // The view owns the running timer, so it has to be stopped before the tool is gone.
  KillTimer();
  if (m_previewLink != nullptr) {
    m_previewLink->Disconnect();
    m_previewLink->Release();
  }
  if (m_previewPoint != nullptr) m_previewPoint->Release();
  if (m_movingEnd != nullptr) m_movingEnd->Release();
}

void KcCreateConnectorTool::CreatePreview(KcShapeNodeFactory* factory) {
  KcStdCanvas* canvas = GetCanvas();
  if (canvas == nullptr) return;
  m_movingEnd = new KcSimpleConnPtObj(canvas);
  if (dynamic_cast<KcConnectionPointFactory*>(factory) == nullptr) return;
  KcObjectFactory glyphs(static_cast<KeGlyphType>(m_glyphType));
  KcGlyph* glyph = glyphs.CreateGlyph(canvas);
  m_previewPoint = dynamic_cast<KcConnectionPointObj*>(glyph);
  // A glyph of another class has no other holder yet, so it is released here. m_previewLink then
  // stays null and DrawRubberBand falls back to the plain line.
  if (m_previewPoint == nullptr) {
    if (glyph != nullptr) glyph->Release();
    return;
  }
  KcPropertyContext context;
  m_previewLink = m_previewPoint->CreateLink(&context, m_movingEnd);
}

void KcCreateConnectorTool::PlacePreviewStart(const CPoint& point) {
  if (GetCanvas() == nullptr || m_movingEnd == nullptr) return;
  KcWPoint world;
  GetCanvas()->Convert(KcSPoint(point), world);
  m_movingEnd->SetWorldLocation(&world);
  if (m_previewPoint != nullptr) m_previewPoint->SetWorldLocation(&world);
}

void KcCreateConnectorTool::DrawRubberBand(CDC* dc) {
  // CreatePreview sets the link only after the preview point exists, so a link that is not null
  // also vouches for m_previewPoint below.
  if (m_previewLink == nullptr || GetCanvas() == nullptr) {
    KcCreateLineTool::DrawRubberBand(dc);
    return;
  }
  // The rubber rectangle is not normalized: right and bottom are the end point even when the line
  // runs left or up. From (200,100) to (50,40) they are 50 and 40.
  const CRect& line = GetRubberRect();
  KcWPoint end;
  GetCanvas()->Convert(KcSPoint(line.right, line.bottom), end);
  m_previewPoint->SetWorldLocation(&end);
  // The route is computed anew from the rubber rectangle on each call. An erasing call therefore
  // retraces the drawn link exactly, provided the link's attach points have not changed in
  // between.
  m_previewLink->PlotLine(GetCanvas());
  const int mode = dc->SetROP2(R2_NOT);
  {
    KcDrawContext context(GetCanvas(), dc);
    m_previewLink->Draw(&context);
  }
  dc->SetROP2(mode);
}

void KcCreateConnectorTool::KillTimer() {
  if (m_timer == 0) return;
  if (GetView() != nullptr && GetView()->GetSafeHwnd() != nullptr) GetView()->KillTimer(m_timer);
  m_timer = 0;
}

// ----------------------------------------------------------- shapes, anchors

KcDrawingNode* KcCreateConnectorTool::ShapeNodeAt(const CPoint& point, KcGlyph** glyph) {
  // Cleared first, so the caller gets a null glyph on each path that finds no shape.
  if (glyph != nullptr) *glyph = nullptr;
  if (GetSite() == nullptr) return nullptr;
  KcGlyph* hit = GetGlyph(KcSPoint(point), nullptr);
  if (hit == nullptr) return nullptr;
  KcDrawingNode* node = GetSite()->FindGlyphNode(hit);
  if (node == nullptr || dynamic_cast<KcConnectionPointNode*>(node) != nullptr) return nullptr;
  if (glyph != nullptr) *glyph = hit;
  return node;
}

int KcCreateConnectorTool::NearestAttachPoint(int glyphType, CPoint& point) const {
  if (glyphType == kStraight || m_attachPoints.empty()) return 4;
  size_t best = 0;
  for (size_t i = 1; i < m_attachPoints.size(); ++i) {
    const KcSPoint& entry = m_attachPoints[i];
    const KcSPoint& held = m_attachPoints[best];
    // Both distances must be no larger for an entry to take over. Take a shape from (0,0) to
    // (100,60) and a press at (90,50): the search starts at (50,0), moves to (100,30) with
    // distances 10 and 20, then to the corner (100,60) with 10 and 10. With only the side middles
    // listed it stays at (100,30).
    if (std::abs(entry.x - point.x) <= std::abs(held.x - point.x) &&
        std::abs(entry.y - point.y) <= std::abs(held.y - point.y))
      best = i;
  }
  point = CPoint(m_attachPoints[best].x, m_attachPoints[best].y);
  return kAnchorCodes[best];
}

void KcCreateConnectorTool::DrawAttachPoints(CDC* dc) {
  if (m_attachPoints.empty()) return;
  if (dc == nullptr) {
    if (GetView() == nullptr || GetView()->GetSafeHwnd() == nullptr) return;
    CClientDC client(GetView());
    DrawAttachPoints(&client);
    return;
  }
  // Inverting makes the same call draw and erase, so calls must come in pairs with the list
  // unchanged between them.
  const int mode = dc->SetROP2(R2_NOT);
  CGdiObject* pen = dc->SelectStockObject(BLACK_PEN);
  CGdiObject* brush = dc->SelectStockObject(BLACK_BRUSH);
  // Rectangle leaves out its right and bottom edges, so -2 and +3 give a square of 5 pixels
  // centred on the point: x = 10 covers 8 to 12.
  for (const KcSPoint& point : m_attachPoints) dc->Rectangle(point.x - 2, point.y - 2, point.x + 3, point.y + 3);
  dc->SelectObject(pen);
  dc->SelectObject(brush);
  dc->SetROP2(mode);
}

void KcCreateConnectorTool::ClearAttachPoints() {
  // The squares are erased from the stored points, so this must come before the list is emptied.
  DrawAttachPoints(nullptr);
  m_attachPoints.clear();
}

void KcCreateConnectorTool::SetHoveredNode(KcDrawingNode* node, KcGlyph* glyph) {
  m_hovered = node;
  // The old shape's squares go before the new list is built. A glyph that is not a graphic object
  // stays hovered but shows no anchors.
  ClearAttachPoints();
  auto* object = dynamic_cast<KcGraphicObj*>(glyph);
  if (node == nullptr || object == nullptr) return;
  const int count = m_glyphType == kRightAngle ? 4 : 9;
  for (int i = 0; i < count; ++i) {
    KcSPoint point;
    object->GetAttachPoint(static_cast<KeAttachLoc>(kAnchorCodes[i]), point, nullptr);
    m_attachPoints.push_back(point);
  }
  DrawAttachPoints(nullptr);
}

// ------------------------------------------------------------------ gesture

bool KcCreateConnectorTool::OnLButtonDown(UINT, CPoint point) {
  if (GetSite() == nullptr) return false;
  TRefLock<KcCanvasTool> hold(this);  // while the default tool replaces it
  if (GetState() == Ready) {
    KcGlyph* glyph = nullptr;
    KcDrawingNode* node = ShapeNodeAt(point, &glyph);
    m_hovered = node;
    m_startNode = node;
    // A shape not drawn by a graphic object is remembered, but the press
    // only starts the gesture.
    if (node == nullptr || dynamic_cast<KcGraphicObj*>(glyph) != nullptr) {
      if (node != nullptr) {
        // This moves the point onto the anchor, so the preview and the gesture below start there
        // and not at the raw press position.
        m_startAnchor = NearestAttachPoint(m_glyphType, point);
        if (m_previewLink != nullptr) m_previewLink->SetFromAttachPoint(m_startAnchor);
      }
      PlacePreviewStart(point);
      if (m_timer == 0 && GetView()->GetSafeHwnd() != nullptr)
        m_timer = GetView()->SetTimer(kAutoScrollTimer, 100, nullptr);
    } else {
      PlacePreviewStart(point);
    }
    // This also takes the mouse capture, so moves outside the view still reach the tool while it
    // scrolls.
    BeginGesture(point);
    return true;
  }
  if (GetState() != ButtonDown) return true;

  KillTimer();
  ReleaseViewCapture();
  // Erased while the preview is still routed as it was drawn.
  UpdateRubberBand(false);
  // Set before the insertion, so that a press or move arriving meanwhile is ignored.
  SetState(Finished);
  m_endNode = nullptr;
  KcGlyph* glyph = nullptr;
  KcDrawingNode* node = ShapeNodeAt(point, &glyph);
  if (node != nullptr && dynamic_cast<KcGraphicObj*>(glyph) != nullptr) {
    m_endNode = node;
    m_endAnchor = NearestAttachPoint(m_glyphType, point);
    if (m_previewLink != nullptr) m_previewLink->SetToAttachPoint(m_endAnchor);
  }
  // The squares are inverted back before the new node can change the picture beneath them.
  ClearAttachPoints();
  // Both end nodes and anchors must be settled by now, since AttachEnds reads them when the
  // factory's hook runs during the insertion.
  InsertLine(point);
  GetSite()->CreateDefaultTool();
  return true;
}

bool KcCreateConnectorTool::OnLButtonUp(UINT, CPoint) { return true; }

bool KcCreateConnectorTool::OnMouseMove(UINT flags, CPoint point) {
  if (GetSite() == nullptr) return false;
  if (GetState() != Ready && GetState() != ButtonDown) return true;
  KcGlyph* glyph = nullptr;
  KcDrawingNode* node = ShapeNodeAt(point, &glyph);
  if (GetState() == ButtonDown && node != nullptr && node == m_hovered) {
    // The band is erased before the attach point changes; otherwise the link would be routed
    // differently and the old one would stay on screen.
    UpdateRubberBand(false);
    m_endAnchor = NearestAttachPoint(m_glyphType, point);
    if (m_previewLink != nullptr) m_previewLink->SetToAttachPoint(m_endAnchor);
    SetEndPoint(point);
    UpdateRubberBand(true);
    return true;
  }
  if (node != m_hovered) SetHoveredNode(node, glyph);
  return KcCreateLineTool::OnMouseMove(flags, point);
}

void KcCreateConnectorTool::AttachEnds(KcCanvasView* view, KcDrawingNode* node) {
  auto* connector = dynamic_cast<KcConnectionPointNode*>(node);
  if (view != GetView() || connector == nullptr) return;
  // Each shape is let go once its name is handed over, so a second call changes nothing. A null
  // node leaves that end free.
  if (m_startNode != nullptr) {
    connector->SetFromName(m_startNode->GetObjectName());
    if (m_startAnchor >= 0) connector->SetFromAttachPoint(m_startAnchor);
    m_startNode = nullptr;
  }
  if (m_endNode != nullptr) {
    connector->SetToName(m_endNode->GetObjectName());
    if (m_endAnchor >= 0) connector->SetToAttachPoint(m_endAnchor);
    m_endNode = nullptr;
  }
}

// ------------------------------------------------------------- scrolling

void KcCreateConnectorTool::ReplayMouseMove() {
  // Scrolling moves the drawing under a resting pointer without a mouse message, so the move is
  // made up here.
  CPoint point;
  GetMousePos(point);
  OnMouseMove(HasCapture() ? MK_LBUTTON : 0, point);
}

void KcCreateConnectorTool::OnTimer(UINT_PTR timerId) {
  if (timerId != m_timer || m_timer == 0 || GetView() == nullptr || GetView()->GetSafeHwnd() == nullptr) return;
  CPoint point;
  GetMousePos(point);
  CRect client;
  GetView()->GetClientRect(&client);
  // PtInRect counts the right and bottom edges as outside, which matches the >= tests below: in a
  // client area 800 wide, x = 800 scrolls right.
  if (client.PtInRect(point)) return;
  TRefLock<KcCanvasTool> hold(this);  // while the default tool replaces it
  ReplayMouseMove();
  // The two directions are tested separately, so a pointer beyond a corner scrolls both ways.
  if (point.x < client.left) KeyScrollCanvas(VK_LEFT, false, false);
  else if (point.x >= client.right) KeyScrollCanvas(VK_RIGHT, false, false);
  if (point.y < client.top) KeyScrollCanvas(VK_UP, false, false);
  else if (point.y >= client.bottom) KeyScrollCanvas(VK_DOWN, false, false);
}

bool KcCreateConnectorTool::KeyScrollCanvas(UINT key, bool shift, bool control) {
  if (m_timer == 0) {
    const bool scrolled = KcCreateLineTool::KeyScrollCanvas(key, shift, control);
    if (scrolled && GetView() != nullptr) GetView()->OnCanvasScrolled();
    return scrolled;
  }
  const bool drawing = GetState() == ButtonDown;
  // Erased before the pixels move, as inverting at the old place afterwards would miss the drawn
  // line.
  UpdateRubberBand(false);
  const bool scrolled = KcCreateLineTool::KeyScrollCanvas(key, shift, control);
  // The uncovered strip is painted now, so that a later paint does not wipe out part of the
  // redrawn band.
  if (scrolled && GetView()->GetSafeHwnd() != nullptr) GetView()->UpdateWindow();
  if (drawing) UpdateRubberBand(true);
  if (!scrolled) return false;
  ReplayMouseMove();
  GetView()->OnCanvasScrolled();
  return true;
}

bool KcCreateConnectorTool::OnCancelMode() {
  TRefLock<KcCanvasTool> hold(this);  // while the default tool replaces it
  // Band, timer and squares are cleared while the tool is still in place, before the base class
  // ends the gesture. Its own erase then finds no band shown and draws nothing.
  UpdateRubberBand(false);
  KillTimer();
  ClearAttachPoints();
  return KcCreateLineTool::OnCancelMode();
}
