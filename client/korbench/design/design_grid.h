// KcDesignGrid: the scene editor's background grid. A major line every ten
// grid steps, with subdivisions that adapt to the zoom so that a major cell
// stays between half an inch and two inches of screen; every line is a one
// pixel column or row filled with a dotted pattern brush whose origin sits
// on the line, so that the dots stay attached to it while the view scrolls.
//
// Erasing with the grid writes the background and the dots together, row by
// row, straight into the pixels of the part of the view the context may draw
// on (through the drawing layer's DcPixels). Every client row is one of a
// few rows made for the current lines (a row of the background alone, a row
// crossed by a horizontal line, or a row of the vertical lines' dots at one
// of the eight phases of their patterns), and each is written the cheapest
// way that gives its pixels: a fill of the background, a fill of the eight
// pixels a horizontal line's dots repeat, or a copy of a row kept whole
// (only the rows with a dot every few pixels are kept, one or two at the
// usual steps), then the few pixels where it differs set over that. So each
// pixel is written about once, from registers or from a row that stays in
// the processor's cache, and a scroll only makes those few rows again. A context whose pixels cannot be written so (a
// printer, a metafile, a scaled or mirrored context) gets the fill and the
// lines through the context instead, which draws the same picture.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "gpk/canvas/world_geometry.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_objects.h"
#include "platform/gdi/dc_pixels.h"

class CDC;
class KcDesignView;

class KcDesignGrid {
 public:
  // Line kinds: the brush of each and the dash run along the line.
  enum KeLineKind : int { MajorLine = 0, HalfLine = 1, EvenMinorLine = 2, OddMinorLine = 3 };

  // How one major cell is laid out on the screen.
  struct KsCells {
    double major = 0;        // the major spacing, in inches of the scene
    double screenInches = 0; // a major cell's width on the screen, in inches
    int parts = 0;           // the subdivisions of a major cell
    // The kind of line i (0 < i < parts) inside a major cell.
    int KindOf(int index) const;
  };

  explicit KcDesignGrid(KcDesignView* view) : m_view(view) {}
  KcDesignGrid(const KcDesignGrid&) = delete;
  KcDesignGrid& operator=(const KcDesignGrid&) = delete;
  virtual ~KcDesignGrid();

  // Draws the grid lines when there is a view; nothing otherwise.
  void Draw(CDC* dc);
  virtual void OnDraw(CDC* dc);
  // Erases the part of the view's client area that the context may draw on
  // with the background colour and the grid's dots, writing its pixels
  // straight from the kept rows; false, having drawn nothing, when there is
  // no view or the context's pixels cannot be written so (the caller then
  // fills and draws the lines through the context).
  bool EraseWithGrid(CDC* dc);
  // How often the rows have been made, how many pixels the last erase
  // wrote, how many of those it copied from the rows kept whole, and how
  // many copies of those rows, each at one address alignment, the copying
  // has made since the rows were made.
  int GetRowBuilds() const { return m_rowBuilds; }
  long GetPixelsWritten() const { return m_pixelsWritten; }
  long GetPixelsCopied() const { return m_pixelsCopied; }
  int GetKeptRowCopies() const { return m_kept.CopiesMade(); }
  // The pattern brush of a kind for the background, cached per kind and
  // direction while the background stays the same; null when it cannot be
  // made.
  virtual CBrush* GetBrush(int kind, COLORREF background, bool vertical);

  // The layout of a major cell: `major` inches of the scene span
  // `screenInches` of screen (0 for a zero grid step, when the major
  // spacing comes from the visible area `visible`, in inches).
  static KsCells ComputeCells(double major, double screenInches, const KcWBox& visible);
  // The dash mask of a kind, leftmost (or topmost) pixel in the high bit.
  static BYTE PatternMask(int kind);
  // The grid dots' colour on the background.
  static COLORREF LineColor(COLORREF background);

 private:
  // A line: its pixel column (vertical) or row, the other coordinate of
  // its brush origin (where the dots start along it) and its kind.
  struct KsLine {
    int at;
    int along;
    int kind;
    bool vertical;
    bool operator==(const KsLine& other) const = default;
  };
  // The lines of the visible area at the current zoom; false when there is
  // nothing to draw.
  bool ComputeLines(int resolution, std::vector<KsLine>& lines) const;
  // Fills each line with its brush over the client area.
  void FillLines(CDC* dc, const std::vector<KsLine>& lines, COLORREF background, const CRect& client);
  // Makes the rows for the lines over a client area of the size and how
  // each is written; false when the vertical lines' patterns do not share
  // one phase.
  bool BuildRows(const std::vector<KsLine>& lines, COLORREF background, const CSize& size);

  // What the lines follow from: the visible area in world units and in
  // inches (so the viewpoint, the scale and the resolution of the canvas),
  // the grid step, the context's resolution and the client size.
  using KsLinesKey = std::array<double, 13>;
  KsLinesKey LinesKey(int resolution, const CSize& size) const;

  KcDesignView* m_view;
  // The lines of the last erase and what they were computed from.
  std::vector<KsLine> m_lines;
  KsLinesKey m_linesKey{};
  bool m_linesKnown = false;
  // How a row is written: its base (the background's fill, the eight-pixel
  // pattern of a row crossed by a horizontal line, or a copy of a row kept
  // whole), then its patches, the pixels where it differs from that, left
  // to right.
  enum KeRowBase : int { FillBase, PatternBase, CopyBase };
  struct KsPatch {
    int x;
    uint32_t pixel;
  };
  struct KsRowRecipe {
    KeRowBase base = FillBase;
    uint32_t pattern[8] = {};  // the pixel of each column x at x % 8
    int kept = 0;              // the row kept whole that is copied
    size_t firstPatch = 0;
    size_t endPatch = 0;
  };
  // A row is written from another with its differing pixels set one by
  // one when they are at most one in this many; a row with more is kept
  // whole and copied, as few rows as can be, so that they stay in the
  // processor's cache while the erase writes the view.
  static constexpr int kPatchSpacing = 32;
  korvane::gdi::AlignedPixelRows m_kept;
  std::vector<KsRowRecipe> m_recipes;
  std::vector<KsPatch> m_patches;
  // The recipe of each client row, and what they were made for.
  std::vector<int> m_rowOf;
  std::vector<KsLine> m_rowsLines;
  COLORREF m_rowsBackground = 0;
  CSize m_rowsSize;
  bool m_rowsValid = false;
  int m_rowBuilds = 0;
  long m_pixelsWritten = 0;
  long m_pixelsCopied = 0;
};
