#include "client/korbench/design/design_grid.h"

#include <array>
#include <cmath>
#include <algorithm>
#include <memory>

#include "client/korbench/design/design_view.h"
#include "gpk/canvas/screen_geometry.h"
#include "gpk/canvas/std_canvas.h"
#include "platform/afx/dc.h"

namespace {

// One cached brush: the pattern of a kind and direction, made for one
// background colour.
struct KsGridBrush {
  std::unique_ptr<CBrush> brush;
  COLORREF background = 0;
};

std::array<KsGridBrush, 8>& GridBrushes() {
  static std::array<KsGridBrush, 8> brushes;
  return brushes;
}

}  // namespace

int KcDesignGrid::KsCells::KindOf(int index) const {
  if (parts <= 5) return EvenMinorLine;
  if (index * 2 == parts) return HalfLine;
  if (parts <= 10 || index % 2 == 0) return EvenMinorLine;
  return OddMinorLine;
}

KcDesignGrid::KsCells KcDesignGrid::ComputeCells(double major, double screenInches, const KcWBox& visible) {
  KsCells cells;
  double h = screenInches;
  double m = major;
  if (h == 0) {
    // A zero step: a round major spacing of about a tenth of the visible area.
    const double v = std::max(std::fabs(visible.right() - visible.left()), std::fabs(visible.top() - visible.bottom())) / 10;
    if (v != 0) {
      m = std::pow(10.0, std::floor(std::log10(v)));
      if (0.2 * v >= m)
        m *= 5;
      else if (0.5 * v >= m)
        m *= 2;
    }
  } else if (h > 2) {
    const double d = 2 * std::floor(h / 2);
    m /= d;
    h /= d;
  } else if (h < 0.5) {
    const double d = 0.5 / std::floor(0.5 / h);
    m /= d;
    h /= d;
  }
  cells.major = m;
  cells.screenInches = h;
  cells.parts = h < 0.75 ? 5 : h < 1.5 ? 10 : 20;
  return cells;
}

BYTE KcDesignGrid::PatternMask(int kind) {
  switch (kind) {
    case MajorLine:
      return 0xEE;  // 3 on, 1 off
    case HalfLine:
      return 0xCC;  // 2 on, 2 off
    case EvenMinorLine:
      return 0xAA;  // 1 on, 1 off
    case OddMinorLine:
      return 0x88;  // 1 on, 3 off
    default:
      return 0;
  }
}

COLORREF KcDesignGrid::LineColor(COLORREF background) {
  return background == RGB(192, 192, 192) ? RGB(255, 255, 255) : RGB(192, 192, 192);
}

CBrush* KcDesignGrid::GetBrush(int kind, COLORREF background, bool vertical) {
  if (kind < 0 || kind > 3) return nullptr;
  KsGridBrush& cached = GridBrushes()[kind * 2 + (vertical ? 1 : 0)];
  if (cached.brush != nullptr && cached.background == background) return cached.brush.get();
  cached.brush.reset();
  const COLORREF line = LineColor(background);
  // Device bits of a 32-bit bitmap: 0x00RRGGBB per pixel, rows from the top.
  const auto pixel = [](COLORREF color) -> DWORD {
    return (DWORD{GetRValue(color)} << 16) | (DWORD{GetGValue(color)} << 8) | GetBValue(color);
  };
  std::array<DWORD, 64> bits{};
  const BYTE mask = PatternMask(kind);
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 8; ++column) {
      const int along = vertical ? row : column;
      bits[row * 8 + column] = pixel((mask & (0x80 >> along)) != 0 ? line : background);
    }
  CBitmap bitmap;
  if (!bitmap.CreateBitmap(8, 8, 1, 32, bits.data())) return nullptr;
  auto brush = std::make_unique<CBrush>();
  if (!brush->CreatePatternBrush(&bitmap)) return nullptr;
  cached.brush = std::move(brush);
  cached.background = background;
  return cached.brush.get();
}

KcDesignGrid::~KcDesignGrid() { ReleasePicture(); }

void KcDesignGrid::ReleasePicture() {
  if (m_pictureDC.GetSafeHdc() != nullptr) {
    if (m_pictureOldBitmap != nullptr) ::SelectObject(m_pictureDC.GetSafeHdc(), m_pictureOldBitmap);
    m_pictureDC.DeleteDC();
  }
  m_pictureOldBitmap = nullptr;
  m_picture.DeleteObject();
  m_pictureSize = CSize(0, 0);
  m_pictureLines.clear();
}

void KcDesignGrid::Draw(CDC* dc) {
  if (m_view != nullptr) OnDraw(dc);
}

void KcDesignGrid::OnDraw(CDC* dc) {
  const int resolution = dc->GetDeviceCaps(LOGPIXELSX);
  std::vector<KsLine> lines;
  if (resolution == 0 || !ComputeLines(resolution, lines)) return;
  CRect client;
  m_view->GetClientRect(&client);
  FillLines(dc, lines, m_view->GetCanvasBkColor(), client);
}

bool KcDesignGrid::EraseWithGrid(CDC* dc) {
  if (m_view == nullptr || m_view->GetCanvas() == nullptr) return false;
  CRect client;
  m_view->GetClientRect(&client);
  if (client.IsRectEmpty()) return true;
  const COLORREF background = m_view->GetCanvasBkColor();
  const int resolution = dc->GetDeviceCaps(LOGPIXELSX);
  std::vector<KsLine> lines;
  if (resolution != 0) ComputeLines(resolution, lines);
  const bool same = m_pictureDC.GetSafeHdc() != nullptr && m_pictureSize == client.Size() &&
                    m_pictureBackground == background && m_pictureLines == lines;
  if (!same) {
    if (m_pictureDC.GetSafeHdc() == nullptr || m_pictureSize != client.Size()) {
      ReleasePicture();
      if (!m_pictureDC.CreateCompatibleDC(dc) || !m_picture.CreateCompatibleBitmap(dc, client.Width(), client.Height())) {
        ReleasePicture();
        return false;
      }
      m_pictureOldBitmap = ::SelectObject(m_pictureDC.GetSafeHdc(), m_picture.GetSafeHandle());
      m_pictureSize = client.Size();
    }
    const CRect picture(0, 0, client.Width(), client.Height());
    m_pictureDC.FillSolidRect(&picture, background);
    FillLines(&m_pictureDC, lines, background, picture);
    m_pictureBackground = background;
    m_pictureLines = std::move(lines);
    ++m_pictureDraws;
  }
  dc->BitBlt(0, 0, client.Width(), client.Height(), &m_pictureDC, 0, 0, SRCCOPY);
  return true;
}

bool KcDesignGrid::ComputeLines(int resolution, std::vector<KsLine>& lines) const {
  KcStdCanvas* canvas = m_view->GetCanvas();
  if (canvas == nullptr) return false;
  KcWPoint spacing;
  m_view->GetGridSpacing(spacing);
  const KcWBox area = canvas->GetKorscopeArea();
  KcWBox visible;
  canvas->WorldBoxToInches(&area, &visible, false);
  const double left = std::min(visible.left(), visible.right());
  const double right = std::max(visible.left(), visible.right());
  const double bottom = std::min(visible.top(), visible.bottom());
  const double top = std::max(visible.top(), visible.bottom());
  double major = spacing.x * 10;
  KcSPoint start;
  KcSPoint end;
  canvas->InchesToSPoint(KcWPoint(left, bottom), start);
  canvas->InchesToSPoint(KcWPoint(left + major, bottom), end);
  const double screenInches = std::fabs(static_cast<double>(end.x - start.x)) / resolution;
  const KsCells cells = ComputeCells(major, screenInches, KcWBox(left, top, right, bottom));
  major = cells.major;
  // A zero or unusable spacing draws nothing rather than looping for ever.
  if (!(major > 0) || !std::isfinite(major)) return false;
  const double step = major / cells.parts;
  for (int directionIndex = 0; directionIndex < 2; ++directionIndex) {
    const bool isVertical = directionIndex == 0;
    const double low = isVertical ? left : bottom;
    const double high = isVertical ? right : top;
    const double first = std::floor(low / major) - 1;
    const double last = std::ceil(high / major) + 1;
    for (double index = first; index <= last; ++index) {
      for (int part = 0; part < cells.parts; ++part) {
        const double position = index * major + part * step;
        KcSPoint at;
        canvas->InchesToSPoint(isVertical ? KcWPoint(position, bottom) : KcWPoint(left, position), at);
        lines.push_back({isVertical ? at.x : at.y, isVertical ? at.y : at.x, part == 0 ? MajorLine : cells.KindOf(part), isVertical});
      }
    }
  }
  return true;
}

void KcDesignGrid::FillLines(CDC* dc, const std::vector<KsLine>& lines, COLORREF background, const CRect& client) {
  CBrush* brushes[2][4];
  bool complete[2] = {true, true};
  for (int direction = 0; direction < 2; ++direction)
    for (int kind = 0; kind < 4; ++kind) {
      brushes[direction][kind] = GetBrush(kind, background, direction == 0);
      complete[direction] = complete[direction] && brushes[direction][kind] != nullptr;
    }
  for (const KsLine& line : lines) {
    const int direction = line.vertical ? 0 : 1;
    if (!complete[direction]) continue;
    if (line.vertical)
      dc->SetBrushOrg(line.at, line.along);
    else
      dc->SetBrushOrg(line.along, line.at);
    CBrush* old = dc->SelectObject(brushes[direction][line.kind]);
    if (line.vertical)
      dc->PatBlt(line.at, 0, 1, client.Height(), PATCOPY);
    else
      dc->PatBlt(0, line.at, client.Width(), 1, PATCOPY);
    dc->SelectObject(old);
  }
  dc->SetBrushOrg(0, 0);
}
