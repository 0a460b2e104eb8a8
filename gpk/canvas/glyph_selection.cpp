// Selection frames and grips of glyphs. A frame is a band one grip wide
// inverted with one of the canvas's highlight patterns just outside the
// box; grips are 7-unit squares at the corners and edge middles, inverted
// or in solid colours, filled or outlined. Inverting draws make a second
// identical draw remove the selection again.
#include <optional>

#include "gpk/canvas/glyph.h"
#include "platform/afx/dc.h"
#include "platform/afx/wnd.h"

namespace {

constexpr int kGrip = KcGlyph::kGripSize;
// How far a grip centred on a point reaches on either side of it.
constexpr int kGripHalf = kGrip / 2;
// The least width and height of a box that gets middle grips.
constexpr LONG kMiddleGripMinWidth = 15;
constexpr LONG kMiddleGripMinHeight = 14;

// The device context to draw on: the given one, or the canvas window's own
// for the duration. The context's state is saved and restored.
class KcSelectionDC {
 public:
  KcSelectionDC(CDC* dc, const KcGraphicCanvas* canvas) : m_dc(dc) {
    if (m_dc == nullptr && canvas->GetHostWindow() != nullptr) {
      m_window = canvas->GetHostWindow();
      m_dc = m_window->GetDC();
    }
    if (m_dc != nullptr) m_saved = m_dc->SaveDC();
  }
  KcSelectionDC(const KcSelectionDC&) = delete;
  KcSelectionDC& operator=(const KcSelectionDC&) = delete;
  ~KcSelectionDC() {
    if (m_dc == nullptr) return;
    m_dc->RestoreDC(m_saved);
    if (m_window != nullptr) m_window->ReleaseDC(m_dc);
  }

  CDC* Get() const { return m_dc; }

 private:
  CDC* m_dc;
  CWnd* m_window = nullptr;
  int m_saved = 0;
};

// Draws grips in the style that the selection flags ask for.
class KcGripPainter {
 public:
  KcGripPainter(CDC* dc, unsigned flags)
      : m_dc(dc),
        m_outlined((flags & KcGlyph::SelectionOutlinedGrips) != 0),
        m_solid((flags & KcGlyph::SelectionSolidGrips) != 0) {}

  // A grip with its top-left corner at (x, y).
  void DrawGrip(LONG x, LONG y) const {
    if (m_outlined)
      DrawOutlined(x, y, x + kGrip, y + kGrip);
    else
      DrawFilled(x, y);
  }

  // A grip centred on the point.
  void DrawGripAround(const KcSPoint& point) const {
    if (m_outlined)
      DrawOutlined(point.x - kGripHalf, point.y - kGripHalf, point.x + kGripHalf,
                   point.y + kGripHalf);
    else
      DrawFilled(point.x - kGripHalf, point.y - kGripHalf);
  }

 private:
  void DrawOutlined(LONG left, LONG top, LONG right, LONG bottom) const {
    if (m_solid) {
      m_dc->SelectStockObject(WHITE_BRUSH);
      m_dc->SelectStockObject(BLACK_PEN);
      m_dc->Rectangle(left, top, right, bottom);
      return;
    }
    m_dc->SelectStockObject(NULL_BRUSH);
    m_dc->SelectStockObject(WHITE_PEN);
    const int oldMode = m_dc->SetROP2(R2_NOT);
    m_dc->Rectangle(left, top, right, bottom);
    m_dc->SetROP2(oldMode);
  }

  void DrawFilled(LONG x, LONG y) const {
    m_dc->SelectStockObject(m_solid ? BLACK_BRUSH : WHITE_BRUSH);
    m_dc->PatBlt(x, y, kGrip, kGrip, m_solid ? PATCOPY : PATINVERT);
  }

  CDC* m_dc;
  bool m_outlined;
  bool m_solid;
};

// Inverts the band [from, to) along one axis with a gap of one grip at
// `gap` (when given), through the brush selected into the context.
void InvertBand(CDC* dc, bool vertical, LONG across, LONG from, LONG to,
                const std::optional<LONG>& gap) {
  auto invert = [&](LONG start, LONG end) {
    if (end <= start) return;
    if (vertical)
      dc->PatBlt(across, start, kGrip, end - start, PATINVERT);
    else
      dc->PatBlt(start, across, end - start, kGrip, PATINVERT);
  };
  if (!gap) {
    invert(from, to);
    return;
  }
  invert(from, *gap);
  invert(*gap + kGrip, to);
}

}  // namespace

void KcGlyph::DrawSelectionRect(const KcSBox& box, unsigned flags, CDC* dc) const {
  if (m_canvas == nullptr) return;
  KcSelectionDC target(dc, m_canvas);
  if (target.Get() == nullptr) return;
  CDC* const out = target.Get();

  const bool cornerGrips = (flags & SelectionCornerGrips) != 0;
  const bool middleGrips = (flags & SelectionMiddleGrips) != 0;
  const unsigned frameStyle = flags & SelectionFrameMask;
  LONG left = box.left(), top = box.top(), right = box.right(), bottom = box.bottom();

  std::optional<LONG> middleX, middleY;
  if (middleGrips && box.width() >= kMiddleGripMinWidth) middleX = left + (box.width() - kGrip) / 2;
  if (middleGrips && box.height() >= kMiddleGripMinHeight)
    middleY = top + (box.height() - kGrip) / 2;

  if (frameStyle != 0) {
    CBrush* pattern =
        KcGraphicCanvas::GetHighlightBrush(static_cast<KeHighlightBrushType>(frameStyle - 1));
    if (pattern != nullptr) {
      // An even width puts the right band one unit further out, so that the
      // pattern meets both sides alike.
      if (box.width() % 2 == 0) ++right;
      const LONG bandTop = cornerGrips ? top : top - kGrip;
      const LONG bandBottom = cornerGrips ? bottom : bottom + kGrip;
      out->SelectObject(pattern);
      out->SetBrushOrg(left - kGrip, bandTop);
      InvertBand(out, true, left - kGrip, bandTop, bandBottom, middleY);
      InvertBand(out, true, right, bandTop, bandBottom, middleY);
      InvertBand(out, false, top - kGrip, left, right, middleX);
      InvertBand(out, false, bottom, left, right, middleX);
    }
  }

  if (!cornerGrips && !middleGrips) return;
  if (frameStyle == 0) {
    KcSBox gripBox;
    gripBox.Set(left - 3, top + 3, right + 3, bottom - 3);
    left = gripBox.left();
    top = gripBox.top();
    right = gripBox.right();
    bottom = gripBox.bottom();
    // Without a frame, outlined grips are drawn only in solid colours.
    if ((flags & SelectionSolidGrips) == 0) flags &= ~SelectionOutlinedGrips;
  }
  const KcGripPainter painter(out, flags);
  if (cornerGrips) {
    painter.DrawGrip(left - kGrip, top - kGrip);
    painter.DrawGrip(right, top - kGrip);
    painter.DrawGrip(left - kGrip, bottom);
    painter.DrawGrip(right, bottom);
  }
  if (middleX) {
    painter.DrawGrip(*middleX, top - kGrip);
    painter.DrawGrip(*middleX, bottom);
  }
  if (middleY) {
    painter.DrawGrip(left - kGrip, *middleY);
    painter.DrawGrip(right, *middleY);
  }
}

void KcGlyph::DrawSelectionGrips(const KcSPointDLP& points, unsigned flags, CDC* dc) const {
  if (m_canvas == nullptr) return;
  KcSelectionDC target(dc, m_canvas);
  if (target.Get() == nullptr) return;
  // Outlined grips are drawn only in solid colours.
  if ((flags & SelectionSolidGrips) == 0) flags &= ~SelectionOutlinedGrips;
  const KcGripPainter painter(target.Get(), flags);
  bool corner = true;
  for (POSITION position = points.GetHeadPosition(); position != nullptr; corner = !corner) {
    const KcSPoint* point = points.GetNext(position);
    if (point == nullptr) break;
    const unsigned wanted = corner ? SelectionCornerGrips : SelectionMiddleGrips;
    if ((flags & wanted) != 0) painter.DrawGripAround(*point);
  }
}
