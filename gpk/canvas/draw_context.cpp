#include "gpk/canvas/draw_context.h"

#include "gpk/canvas/dc_scopes.h"
#include "gpk/canvas/gradient_painter.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/canvas/world_tolerance.h"
#include "gpk/objects/brush_obj.h"
#include "gpk/objects/pen_obj.h"
#include "platform/afx/window_dcs.h"
#include "platform/kernel/clock.h"

// ---------------------------------------------------------- construction

KcDrawContext::KcDrawContext() = default;

KcDrawContext::KcDrawContext(KcGraphicCanvas* canvas, CDC* dc) { Init(canvas, dc); }

bool KcDrawContext::IsCut() {
  if (m_deadline != 0 && !m_cut && ::GetTickCount64() >= m_deadline) m_cut = true;
  return m_cut;
}

void KcDrawContext::Init(KcGraphicCanvas* canvas, CDC* dc) {
  // The handles are borrowed, not attached: the device context's owner
  // keeps them, and its own wrapper stays the one the handle maps to.
  if (dc != nullptr) {
    m_hDC = dc->m_hDC;
    m_hAttribDC = dc->m_hAttribDC;
  }
  if (canvas != nullptr && canvas->GetBufferedDraw()) {
    m_dcType = PrinterDC;
    m_bPrinting = TRUE;
  } else {
    m_dcType = Classify(dc);
    m_bPrinting = dc != nullptr ? dc->m_bPrinting : FALSE;
  }
  m_canvas = canvas;
  if (m_canvas != nullptr) {
    m_canvas->AddRef();
    m_canvas->GetKorscopeArea(m_invalidArea);
    InvalidAreaChanged();
    m_passObjects = std::make_unique<KcDrawPassObjects>(m_canvas);
  }
  m_transforms = std::make_unique<KcTransformDLP>();
  m_postPrint = 0;
}

KcDrawContext::~KcDrawContext() {
  m_transforms.reset();
  m_passObjects.reset();
  if (m_canvas != nullptr) {
    m_canvas->RearmCacheTrims();
    m_canvas->Release();
  }
  // The handles go back to their owner untouched.
  m_hDC = nullptr;
  m_hAttribDC = nullptr;
}

KcDrawContext::KeDCTypeEnums KcDrawContext::Classify(const CDC* dc) {
  if (dc == nullptr) return NoDC;
  if (dc->IsKindOf(RUNTIME_CLASS(CClientDC))) return ClientDC;
  if (dc->IsKindOf(RUNTIME_CLASS(CMetaFileDC))) return MetafileDC;
  if (dc->IsKindOf(RUNTIME_CLASS(CPaintDC))) return PaintDC;
  if (dc->IsPrinting()) return PrinterDC;
  return OtherDC;
}

// ----------------------------------------------------------------- state

void KcDrawContext::SetInvalidRect(const KcWBox* area) {
  if (area == nullptr) return;
  m_invalidArea = *area;
  InvalidAreaChanged();
}

void KcDrawContext::InvalidAreaChanged() {
  m_rightSlack = std::fabs(m_invalidArea.right()) * kWorldTolerance;
  m_upperSlack = std::fabs(m_invalidArea.upper()) * kWorldTolerance;
}

void KcDrawContext::GetInvalidRect(KcWBox* area) const {
  if (area != nullptr) *area = m_invalidArea;
}

BOOL KcDrawContext::PointInInvalidArea(const KcWPoint* point) const {
  return point != nullptr && m_invalidArea.Contains(point);
}

KcPageSetup* KcDrawContext::GetPageSetupInfo() const {
  return m_canvas != nullptr ? m_canvas->GetPageSetupInfo() : nullptr;
}

// ------------------------------------------------------------ transforms

void KcDrawContext::PushTransform(KcTransform* transform) {
  if (m_transforms != nullptr) m_transforms->AddTail(transform);
}

void KcDrawContext::PopTransform() {
  if (m_transforms == nullptr || m_transforms->IsEmpty()) return;
  KcTransform* top = m_transforms->RemoveTail();
  if (top != nullptr) top->Release();
}

BOOL KcDrawContext::Transform(double length, double* result) const {
  if (m_transforms == nullptr || result == nullptr) return FALSE;
  *result = length * m_transforms->GetOmniScaleFactor();
  return TRUE;
}

BOOL KcDrawContext::Transform(const KcWPoint* in, KcWPoint* out) const {
  if (m_transforms == nullptr || in == nullptr || out == nullptr) return FALSE;
  return m_transforms->MapPoint(nullptr, in, out, false);
}

BOOL KcDrawContext::Transform(const KcWBox* in, KcWBox* out) const {
  if (m_transforms == nullptr || in == nullptr || out == nullptr) return FALSE;
  return m_transforms->MapBox(nullptr, in, out, false);
}

BOOL KcDrawContext::TransformToWorld(double length, double* result) const {
  if (m_canvas == nullptr || !Transform(length, result)) return FALSE;
  m_canvas->InchesToWorldDim(*result, result, false);
  return TRUE;
}

BOOL KcDrawContext::TransformToWorld(const KcWPoint* in, KcWPoint* out) const {
  if (m_canvas == nullptr) return FALSE;
  const BOOL result = Transform(in, out);
  if (out != nullptr) m_canvas->InchesToWorldPoint(out, out, false);
  return result;
}

BOOL KcDrawContext::TransformToWorld(const KcWBox* in, KcWBox* out) const {
  if (m_canvas == nullptr) return FALSE;
  const BOOL result = Transform(in, out);
  if (out != nullptr) m_canvas->InchesToWorldBox(out, out, false);
  return result;
}

// ------------------------------------------- shapes with cached objects

BOOL KcDrawContext::Rectangle(const KcSBox& box, KcCanvasBrush* brush, KcCanvasPen* pen) {
  KcSelectedObjects selected(*this, brush, pen);
  return CDC::Rectangle(box.left(), box.top(), box.right(), box.bottom());
}

BOOL KcDrawContext::Rectangle(const KcSBox& box, KcCanvasBrush* brush, KcCanvasPen* pen,
                              BOOL transparent, COLORREF background) {
  KcBackgroundScope set(*this, transparent, background);
  return Rectangle(box, brush, pen);
}

BOOL KcDrawContext::Ellipse(const KcSBox& box, KcCanvasBrush* brush, KcCanvasPen* pen) {
  KcSelectedObjects selected(*this, brush, pen);
  return CDC::Ellipse(box.left(), box.top(), box.right(), box.bottom());
}

BOOL KcDrawContext::Ellipse(const KcSBox& box, KcCanvasBrush* brush, KcCanvasPen* pen,
                            BOOL transparent, COLORREF background) {
  KcBackgroundScope set(*this, transparent, background);
  return Ellipse(box, brush, pen);
}

BOOL KcDrawContext::RoundRect(const KcSBox& box, int width, int height, KcCanvasBrush* brush,
                              KcCanvasPen* pen) {
  KcSelectedObjects selected(*this, brush, pen);
  return CDC::RoundRect(box.left(), box.top(), box.right(), box.bottom(), width, height);
}

BOOL KcDrawContext::RoundRect(const KcSBox& box, int width, int height, KcCanvasBrush* brush,
                              KcCanvasPen* pen, BOOL transparent, COLORREF background) {
  KcBackgroundScope set(*this, transparent, background);
  return RoundRect(box, width, height, brush, pen);
}

BOOL KcDrawContext::Polygon(const KcCPointArray* points, KcCanvasBrush* brush, KcCanvasPen* pen) {
  if (points == nullptr) return FALSE;
  KcSelectedObjects selected(*this, brush, pen);
  return CDC::Polygon(points->GetData(), static_cast<int>(points->GetSize()));
}

BOOL KcDrawContext::Polygon(const KcCPointArray* points, KcCanvasBrush* brush, KcCanvasPen* pen,
                            BOOL transparent, COLORREF background) {
  if (points == nullptr) return FALSE;
  KcBackgroundScope set(*this, transparent, background);
  return Polygon(points, brush, pen);
}

BOOL KcDrawContext::PolyPolygon(const KcMultiPolygonData* data, KcCanvasBrush* brush,
                                KcCanvasPen* pen) {
  if (data == nullptr || data->GetPartCount() < 1 || data->GetPoints() == nullptr) return FALSE;
  KcSelectedObjects selected(*this, brush, pen);
  const int oldMode = SetPolyFillMode(data->GetPolyFillMode());
  const POINT* points = data->GetPoints();
  const BOOL result =
      data->GetPartCount() == 1
          ? CDC::Polygon(points, data->GetPartCounts()[0])
          : CDC::PolyPolygon(points, data->GetPartCounts(), data->GetPartCount());
  SetPolyFillMode(oldMode);
  return result;
}

BOOL KcDrawContext::PolyPolygon(const KcMultiPolygonData* data, KcCanvasBrush* brush,
                                KcCanvasPen* pen, BOOL transparent, COLORREF background) {
  if (data == nullptr) return FALSE;
  KcBackgroundScope set(*this, transparent, background);
  return PolyPolygon(data, brush, pen);
}

BOOL KcDrawContext::Polyline(const KcCPointArray* points, KcCanvasPen* pen) {
  if (points == nullptr || points->IsEmpty()) return FALSE;
  KcSelectedObjects selected(*this, nullptr, pen);
  return CDC::Polyline(points->GetData(), static_cast<int>(points->GetSize()));
}

BOOL KcDrawContext::PolyPolyline(const KcMultiPolylineData* data, KcCanvasPen* pen) {
  if (data == nullptr || data->GetPartCount() < 1 || data->GetPoints() == nullptr) return FALSE;
  KcSelectedObjects selected(*this, nullptr, pen);
  const POINT* points = data->GetPoints();
  if (data->GetPartCount() == 1) return CDC::Polyline(points, data->GetPartCounts()[0]);
  return CDC::PolyPolyline(points, data->GetPolylineCounts(), data->GetPartCount());
}

BOOL KcDrawContext::Line(const KcSPoint& from, const KcSPoint& to, KcCanvasPen* pen) {
  KcSelectedObjects selected(*this, nullptr, pen);
  const int oldMode = SetBkMode(TRANSPARENT);
  const CPoint position = MoveTo(from.x, from.y);
  const BOOL result = LineTo(to.x, to.y);
  MoveTo(position);
  SetBkMode(oldMode);
  return result;
}

// ---------------------------------------------------- attribute objects

KcCanvasBrush* KcDrawContext::GetBrush(const KcBrushObj& brush) {
  if (m_passObjects == nullptr) return nullptr;
  return m_passObjects->GetBrush(brush.GetFillType(), brush.GetForegroundColor());
}

KcCanvasPen* KcDrawContext::GetPen(const KcPenObj& pen) {
  if (m_passObjects == nullptr) return nullptr;
  return m_passObjects->GetPen(pen.GetLineType(), pen.GetLineWidth(), pen.GetLineColor());
}

KcCanvasBrush* KcDrawContext::GetNullBrush() {
  if (m_passObjects == nullptr) return nullptr;
  return m_passObjects->GetBrush(FillUnfilled, 0);
}

BOOL KcDrawContext::GradientFill(const KcSBox& box, const KcBrushObj& brush) {
  const COLORREF from = brush.GetForegroundColor();
  const COLORREF to = brush.GetBackgroundColor();
  if (from == to) {
    const CRect rect = box;
    CBrush fill(from);
    FillRect(&rect, &fill);
    return TRUE;
  }
  return KcGradientPainter(*this, from, to).Paint(box, brush.GetGradientType());
}
