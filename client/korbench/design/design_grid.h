// KcDesignGrid: the scene editor's background grid. A major line every ten
// grid steps, with subdivisions that adapt to the zoom so that a major cell
// stays between half an inch and two inches of screen; every line is a one
// pixel column or row filled with a dotted pattern brush whose origin sits
// on the line, so that the dots stay attached to it while the view scrolls.
#pragma once

#include "gpk/canvas/world_geometry.h"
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
  virtual ~KcDesignGrid() = default;

  // Draws the grid when there is a view; nothing otherwise.
  void Draw(CDC* dc);
  virtual void OnDraw(CDC* dc);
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
  KcDesignView* m_view;
};
