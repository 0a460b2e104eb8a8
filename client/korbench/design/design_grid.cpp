#include "client/korbench/design/design_grid.h"

#include <array>
#include <cmath>
#include <algorithm>
#include <memory>

#include "client/korbench/design/design_view.h"
#include "gpk/canvas/screen_geometry.h"
#include "gpk/canvas/std_canvas.h"
#include "platform/afx/dc.h"
#include "platform/gdi/dc_pixels.h"

namespace {

int Modulo(int value, int divisor) {
  const int rest = value % divisor;
  return rest < 0 ? rest + divisor : rest;
}

// A colour as an opaque pixel of an image (0xFFRRGGBB).
uint32_t PixelOf(COLORREF color) {
  return 0xFF000000u | (uint32_t{GetRValue(color)} << 16) | (uint32_t{GetGValue(color)} << 8) | GetBValue(color);
}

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

KcDesignGrid::~KcDesignGrid() = default;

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

bool KcDesignGrid::BuildRows(const std::vector<KsLine>& lines, COLORREF background, const CSize& size) {
  m_rowsValid = false;
  const int width = size.cx;
  const int height = size.cy;
  // Every vertical line's dots must repeat with the same phase down the
  // rows, so that eight rows hold every row they cross.
  int phase = 0;
  bool anyVertical = false;
  for (const KsLine& line : lines) {
    if (!line.vertical || line.at < 0 || line.at >= width) continue;
    const int linePhase = Modulo(line.along, 8);
    if (anyVertical && linePhase != phase) return false;
    phase = linePhase;
    anyVertical = true;
  }
  const uint32_t back = PixelOf(background);
  const uint32_t dot = PixelOf(LineColor(background));
  // Rows 0-7: the vertical lines' dots at (row - phase) mod 8 == index, each
  // line over those before it as the line brushes paint them.
  std::vector<uint32_t> rows(static_cast<size_t>(width) * 8, back);
  for (int index = 0; index < 8; ++index) {
    uint32_t* row = rows.data() + static_cast<size_t>(index) * width;
    for (const KsLine& line : lines) {
      if (!line.vertical || line.at < 0 || line.at >= width) continue;
      row[line.at] = (PatternMask(line.kind) & (0x80 >> index)) != 0 ? dot : back;
    }
  }
  m_rowOf.resize(height);
  for (int y = 0; y < height; ++y) m_rowOf[y] = Modulo(y - phase, 8);
  // A row crossed by horizontal lines shows the last one's dots alone; one
  // row for each kind and phase.
  std::vector<int> made;  // kind * 8 + phase of each row after the first eight
  for (const KsLine& line : lines) {
    if (line.vertical || line.at < 0 || line.at >= height) continue;
    const int key = line.kind * 8 + Modulo(line.along, 8);
    auto found = std::find(made.begin(), made.end(), key);
    if (found == made.end()) {
      made.push_back(key);
      found = made.end() - 1;
      rows.resize(rows.size() + width);
      uint32_t* row = rows.data() + rows.size() - width;
      const BYTE mask = PatternMask(line.kind);
      for (int x = 0; x < width; ++x) row[x] = (mask & (0x80 >> Modulo(x - line.along, 8))) != 0 ? dot : back;
    }
    m_rowOf[line.at] = 8 + static_cast<int>(found - made.begin());
  }
  const int count = static_cast<int>(rows.size() / width);
  const auto rowAt = [&rows, width](int index) { return rows.data() + static_cast<size_t>(index) * width; };
  // Rows alike are written by one recipe (the dash patterns repeat every
  // four pixels, so phases four apart match).
  std::vector<int> sameAs(count);
  for (int index = 0; index < count; ++index) {
    sameAs[index] = index;
    for (int earlier = 0; earlier < index && sameAs[index] == index; ++earlier)
      if (sameAs[earlier] == earlier && std::equal(rowAt(index), rowAt(index) + width, rowAt(earlier)))
        sameAs[index] = earlier;
  }
  // Which rows repeat every eight pixels (a fill, of one colour or of a
  // horizontal line's dots, writes them), and how many dots each has.
  std::vector<bool> repeats(count);
  std::vector<int> dots(count);
  std::vector<int> others;  // the rows that do not repeat, most dots first
  for (int index = 0; index < count; ++index) {
    if (sameAs[index] != index) continue;
    const uint32_t* row = rowAt(index);
    repeats[index] = std::equal(row + std::min(width, 8), row + width, row);
    dots[index] = static_cast<int>(std::count_if(row, row + width, [back](uint32_t pixel) { return pixel != back; }));
    if (!repeats[index]) others.push_back(index);
  }
  std::stable_sort(others.begin(), others.end(), [&dots](int a, int b) { return dots[a] > dots[b]; });
  std::vector<uint32_t> kept;  // the rows kept whole, one after the other
  m_recipes.clear();
  m_patches.clear();
  std::vector<int> recipeOf(count, -1);
  const auto add = [this, &recipeOf](int index, const KsRowRecipe& recipe) {
    recipeOf[index] = static_cast<int>(m_recipes.size());
    m_recipes.push_back(recipe);
    m_recipes.back().endPatch = m_patches.size();
  };
  for (int index = 0; index < count; ++index) {
    if (sameAs[index] != index || !repeats[index]) continue;
    KsRowRecipe recipe;
    recipe.base = dots[index] == 0 ? FillBase : PatternBase;
    for (int x = 0; x < 8; ++x) recipe.pattern[x] = x < width ? rowAt(index)[x] : back;
    recipe.firstPatch = m_patches.size();
    add(index, recipe);
  }
  // Each other row from the background or from a row kept whole, whichever
  // it differs from in fewer pixels, when those are sparse enough to set
  // one by one; otherwise it is kept whole itself.
  for (const int index : others) {
    const uint32_t* row = rowAt(index);
    KsRowRecipe recipe;
    int fewest = dots[index];
    for (int keptRow = 0; keptRow < static_cast<int>(kept.size() / width); ++keptRow) {
      const uint32_t* from = kept.data() + static_cast<size_t>(keptRow) * width;
      int differ = 0;
      for (int x = 0; x < width; ++x) differ += row[x] != from[x] ? 1 : 0;
      if (differ < fewest) {
        fewest = differ;
        recipe.base = CopyBase;
        recipe.kept = keptRow;
      }
    }
    if (fewest * kPatchSpacing > width) {
      recipe.base = CopyBase;
      recipe.kept = static_cast<int>(kept.size() / width);
      kept.insert(kept.end(), row, row + width);
    }
    recipe.firstPatch = m_patches.size();
    const uint32_t* from = recipe.base == CopyBase ? kept.data() + static_cast<size_t>(recipe.kept) * width : nullptr;
    for (int x = 0; x < width; ++x)
      if (row[x] != (from != nullptr ? from[x] : back)) m_patches.push_back({x, row[x]});
    add(index, recipe);
  }
  for (int& index : m_rowOf) index = recipeOf[sameAs[index]];
  m_kept.Assign(kept.data(), width, static_cast<int>(kept.size() / width));
  m_rowsLines = lines;
  m_rowsBackground = background;
  m_rowsSize = size;
  m_rowsValid = true;
  ++m_rowBuilds;
  return true;
}

bool KcDesignGrid::EraseWithGrid(CDC* dc) {
  m_pixelsWritten = 0;
  m_pixelsCopied = 0;
  if (m_view == nullptr || m_view->GetCanvas() == nullptr) return false;
  CRect client;
  m_view->GetClientRect(&client);
  if (client.IsRectEmpty()) return true;
  const int resolution = dc->GetDeviceCaps(LOGPIXELSX);
  const COLORREF background = m_view->GetCanvasBkColor();
  // The lines are computed again only when what they follow from changes.
  const KsLinesKey key = LinesKey(resolution, client.Size());
  if (!m_linesKnown || key != m_linesKey) {
    m_lines.clear();
    if (resolution != 0) ComputeLines(resolution, m_lines);
    m_linesKey = key;
    m_linesKnown = true;
  }
  const bool same = m_rowsValid && m_rowsSize == client.Size() && m_rowsBackground == background &&
                    m_rowsLines == m_lines;
  if (!same && !BuildRows(m_lines, background, client.Size())) return false;
  // The pixels of the part to repaint (the clip within the client area and
  // the image), each row by its recipe.
  const korvane::gdi::DcPixels target(dc->GetSafeHdc());
  if (!target.IsOpen()) return false;
  const korvane::gdi::PixelView& pixels = target.View();
  const POINT offset = target.Offset();
  const uint32_t back = PixelOf(background);
  // Counted in locals, so that the loop stores little but pixels.
  long written = 0;
  long copied = 0;
  for (const RECT& rect : target.WritableRects(client)) {
    const int count = rect.right - rect.left;
    const int column = rect.left - offset.x;
    const int end = column + count;
    for (int y = rect.top; y < rect.bottom; ++y) {
      uint32_t* to = pixels.Row(y) + rect.left;
      const KsRowRecipe& recipe = m_recipes[m_rowOf[y - offset.y]];
      switch (recipe.base) {
        case FillBase:
          korvane::gdi::FillPixels(to, count, back);
          break;
        case PatternBase:
          korvane::gdi::FillPatternPixels(to, count, recipe.pattern, column);
          break;
        case CopyBase: {
          // From the kept row's copy at this row's alignment.
          korvane::gdi::CopyPixels(to, m_kept.At(recipe.kept, column, to), count);
          copied += count;
          break;
        }
      }
      // The row's own pixels within the run, set while its lines are still
      // in the cache.
      const KsPatch* patch = m_patches.data() + recipe.firstPatch;
      const KsPatch* last = m_patches.data() + recipe.endPatch;
      if (column > 0) patch = std::lower_bound(patch, last, column, [](const KsPatch& p, int x) { return p.x < x; });
      for (; patch != last && patch->x < end; ++patch) to[patch->x - column] = patch->pixel;
    }
    written += static_cast<long>(count) * (rect.bottom - rect.top);
  }
  m_pixelsWritten = written;
  m_pixelsCopied = copied;
  return true;
}

KcDesignGrid::KsLinesKey KcDesignGrid::LinesKey(int resolution, const CSize& size) const {
  KcStdCanvas* canvas = m_view->GetCanvas();
  KcWPoint spacing;
  m_view->GetGridSpacing(spacing);
  const KcWBox area = canvas->GetKorscopeArea();
  KcWBox visible;
  canvas->WorldBoxToInches(&area, &visible, false);
  return {area.left(),    area.top(),    area.right(),    area.bottom(),    visible.left(),
          visible.top(),  visible.right(), visible.bottom(), spacing.x,      spacing.y,
          static_cast<double>(resolution), static_cast<double>(size.cx), static_cast<double>(size.cy)};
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
