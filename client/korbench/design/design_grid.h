// KcDesignGrid: the scene editor's background grid. A major line every ten
// grid steps, with subdivisions that adapt to the zoom so that a major cell
// stays between half an inch and two inches of screen; every line is a one
// pixel column or row filled with a dotted pattern brush whose origin sits
// on the line, so that the dots stay attached to it while the view scrolls.
//
// Erasing with the grid paints the background and the lines together from a
// picture of the view's size, drawn again only when the lines, the size or
// the background change (a scroll, a zoom, a resize): an erase of an
// unchanged view is one copy, as cheap as a plain fill.
#pragma once

#include <vector>

#include "gpk/canvas/world_geometry.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_objects.h"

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
  // Erases the view's client area with the background colour and the grid
  // from the kept picture (drawn first when the lines have changed); false,
  // having drawn nothing, when there is no view or no picture can be made.
  bool EraseWithGrid(CDC* dc);
  // How often the kept picture has been drawn.
  int GetPictureDraws() const { return m_pictureDraws; }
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
  void ReleasePicture();

  KcDesignView* m_view;
  // The kept picture and what it shows.
  CDC m_pictureDC;
  CBitmap m_picture;
  // The picture DC's first bitmap, selected back before the DC goes.
  HGDIOBJ m_pictureOldBitmap = nullptr;
  CSize m_pictureSize;
  COLORREF m_pictureBackground = 0;
  std::vector<KsLine> m_pictureLines;
  int m_pictureDraws = 0;
};
