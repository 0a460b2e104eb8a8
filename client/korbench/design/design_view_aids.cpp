// The scene editor's placing aids: the design grid, the two guide lines,
// the page breaks, the snapping of points and dragged boxes, and the
// inverting figures drawn over the canvas (guides, page breaks, selection
// highlights and grips).
#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include <memory>

#include "axl/world/print_area.h"
#include "axl/world/scene_obj.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing.h"
#include "gpk/canvas/page_setup.h"
#include "platform/afx/app/app_services.h"
#include "platform/afx/print_dialogs.h"
#include "platform/afx/app/app_services.h"
#include "platform/kernel/memory.h"
#include "client/korbench/design/design_grid.h"
#include "client/korbench/design/design_view.h"
#include "client/korbench/factories/drawing_model.h"
#include "gpk/canvas/glyph.h"
#include "gpk/canvas/screen_geometry.h"
#include "gpk/canvas/std_canvas.h"
#include "platform/afx/window_dcs.h"
#include "helpers/registry.h"
#include "platform/afx/window_dcs.h"
#include "platform/afx/dc.h"

namespace {

// The nearest multiple of the step (halves round up); a step of 0 or less
// leaves the value.
double SnapValue(double value, double step) {
  // Written as a negated test so that a NaN step also leaves the value alone. With step 0.25, 0.37
  // becomes floor(1.98) * 0.25 = 0.25, and the halfway value -0.125 goes up to 0.
  if (!(step > 0)) return value;
  return std::floor((value + step / 2) / step) * step;
}

}  // namespace

// ----------------------------------------------------------- the switches

void KcDesignView::WritePreference(LPCTSTR name, bool on) {
  KcRegistry(HKEY_CURRENT_USER).SetIntValue(kPreferencesKey, name, on ? 1 : 0);
}

// The grid is part of the erased background, not an inverting figure, so switching it needs a full
// refresh. Turning it off also drops the grid object; EraseBkgnd builds a new one when next
// needed.
void KcDesignView::ShowGrid(bool on) {
  if (on == m_showGrid) return;
  m_showGrid = on;
  if (!on) m_grid.reset();
  if (GetSafeHwnd() != nullptr && IsWindowVisible()) RefreshCanvas();
}

void KcDesignView::ShowGuides(bool on) {
  // This early return matters beyond saving work: the lines are drawn by XOR, so drawing them
  // again for an unchanged state would wipe them out.
  if (on == m_showGuides) return;
  m_showGuides = on;
  // With no visible window only the flag changes, and PostCanvasDraw adds the lines at the next
  // paint.
  if (GetSafeHwnd() == nullptr || !IsWindowVisible()) return;
  // Switching on in a visible window puts both guides back at the origin. Switching off must leave
  // the positions alone, because the draw below erases the lines by inverting the same pixels
  // again.
  if (on) {
    m_guideX = 0.0;
    m_guideY = 0.0;
  }
  CClientDC dc(this);
  DrawGuides(&dc, true, true);
}

// One call to DrawPageBreaks serves both directions, as its XOR lines appear on the first pass and
// vanish on the second. That call can itself clear the flag when no layout is available, so
// callers should read m_showPageBreaks afterwards instead of assuming the requested state.
void KcDesignView::ShowPageBreaks(bool on) {
  if (on == m_showPageBreaks) return;
  m_showPageBreaks = on;
  if (GetSafeHwnd() == nullptr || !IsWindowVisible()) return;
  CClientDC dc(this);
  DrawPageBreaks(&dc);
}

// Copies the three switches only. Guide positions stay as they are and nothing is redrawn.
void KcDesignView::CopyDisplaySettings(const KcDesignView& other) {
  m_showGuides = other.m_showGuides;
  m_showGrid = other.m_showGrid;
  m_showPageBreaks = other.m_showPageBreaks;
}

void KcDesignView::OnShowGrid() {
  ShowGrid(!m_showGrid);
  WritePreference("ShowGrid", m_showGrid);
}

void KcDesignView::OnUpdateShowGrid(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  pCmdUI->SetCheck(m_showGrid ? 1 : 0);
}

void KcDesignView::OnShowGuides() {
  ShowGuides(!m_showGuides);
  WritePreference("ShowGuide", m_showGuides);
}

void KcDesignView::OnUpdateShowGuides(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  pCmdUI->SetCheck(m_showGuides ? 1 : 0);
}

// Unlike the grid and guide commands, this one writes no preference.
void KcDesignView::OnShowPageBreaks() { ShowPageBreaks(!m_showPageBreaks); }

void KcDesignView::OnUpdateShowPageBreaks(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  pCmdUI->SetCheck(m_showPageBreaks ? 1 : 0);
}

// ---------------------------------------------------------------- guides

void KcDesignView::GetGuides(KcDimension* x, KcDimension* y) const {
  if (x != nullptr) *x = m_guideX;
  if (y != nullptr) *y = m_guideY;
}

// Either pointer may be null to leave that guide where it is. Without a redraw, or with the guides
// hidden, the positions are simply stored.
void KcDesignView::SetGuides(const KcDimension* x, const KcDimension* y, bool redraw) {
  if (!redraw || !m_showGuides || GetSafeHwnd() == nullptr) {
    if (x != nullptr) m_guideX = *x;
    if (y != nullptr) m_guideY = *y;
    return;
  }
  // Only a guide that really moves is redrawn, so the other line is not inverted and lost.
  const bool moveX = x != nullptr && x->Inches() != m_guideX.Inches();
  const bool moveY = y != nullptr && y->Inches() != m_guideY.Inches();
  if (!moveX && !moveY) return;
  CClientDC dc(this);
  // The order is fixed: the first draw erases the lines at the old position, then the members
  // change, then the second draw shows them at the new one. Storing the positions first would
  // leave the old lines on screen.
  DrawGuides(&dc, moveX, moveY);
  if (moveX) m_guideX = *x;
  if (moveY) m_guideY = *y;
  DrawGuides(&dc, moveX, moveY);
}

// Converts the guide crossing from inches to screen coordinates. The result is true even without a
// canvas, when the point is (0, 0).
bool KcDesignView::GetGuidePoint(CPoint& point) const {
  point = CPoint(0, 0);
  if (m_pCanvas == nullptr) return true;
  KcSPoint screen;
  m_pCanvas->InchesToSPoint(KcWPoint(m_guideX.Inches(), m_guideY.Inches()), screen);
  point = CPoint(screen.x, screen.y);
  return true;
}

void KcDesignView::DrawGuides(CDC* dc, bool vertical, bool horizontal) {
  if (m_pCanvas == nullptr) return;
  CPoint point;
  GetGuidePoint(point);
  CRect client;
  GetClientRect(&client);
  CPen pen(PS_DOT, 0, RGB(192, 192, 192));
  CPen* oldPen = dc->SelectObject(&pen);
  // XOR makes a second identical draw restore the pixels. On a white background the channel value
  // 192 gives 255 ^ 192 = 63, on black it gives 192, so the line shows on both.
  const int oldRop = dc->SetROP2(R2_XORPEN);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  if (vertical && point.x > client.left && point.x < client.right) {
    dc->MoveTo(point.x, client.top);
    dc->LineTo(point.x, client.bottom + 1);
  }
  if (horizontal && point.y > client.top && point.y < client.bottom) {
    dc->MoveTo(client.left, point.y);
    dc->LineTo(client.right + 1, point.y);
  }
  dc->SetBkMode(oldMode);
  dc->SetROP2(oldRop);
  // The pen must be out of the device context before its destructor deletes the GDI object at the
  // end of the function.
  dc->SelectObject(oldPen);
}

void KcDesignView::DrawPageBreaks(CDC* dc) {
  // The layout is the default printer's pages for the scene's page setup;
  // whatever keeps it from being computed switches the breaks off.
  KcDrawing* drawing = GetDrawing();
  KcProjectDoc* document = GetProjectDoc();
  KcPageSetup* setup = document != nullptr ? document->GetPageSetup(KcPageSetup::GRAPHICS) : nullptr;
  if (drawing == nullptr || drawing->IsInDataTemplate() || setup == nullptr || m_pCanvas == nullptr) {
    m_showPageBreaks = false;
    return;
  }
  CPrintDialog defaults(FALSE);
  if (!defaults.GetDefaults()) {
    m_showPageBreaks = false;
    return;
  }
  // The caller owns the DC and the two global handles that GetDefaults returns. This guard frees
  // them on every later return, and being declared before the print area it runs after that object
  // is destroyed.
  struct Release {
    CPrintDialog& dialog;
    ~Release() {
      if (dialog.m_pd.hDC != nullptr) ::DeleteDC(dialog.m_pd.hDC);
      ::GlobalFree(dialog.m_pd.hDevMode);
      ::GlobalFree(dialog.m_pd.hDevNames);
    }
  } release{defaults};
  CWaitCursor wait;
  KcPrintArea area(m_pCanvas, setup);
  if (!area.Initialize(&defaults, false) || !area.Paginate()) {
    m_showPageBreaks = false;
    return;
  }
  std::unique_ptr<CClientDC> own;
  // A null context means draw straight to the window's client area.
  if (dc == nullptr) {
    own = std::make_unique<CClientDC>(this);
    dc = own.get();
  }
  CPen pen(PS_DASH, 0, RGB(192, 192, 0));
  CPen* oldPen = dc->SelectObject(&pen);
  const int oldMode = dc->SetROP2(R2_XORPEN);
  const int oldBackground = dc->SetBkMode(TRANSPARENT);
  const int wide = area.GetNumPagesWide();
  const int high = area.GetNumPagesHigh();
  // Pages are numbered from 1, row by row: with two columns, the second row starts at page 3.
  int page = 1;
  for (int row = 0; row < high; ++row)
    for (int column = 0; column < wide; ++column, ++page) {
      const KcSBox box = area.GetPageDimensions(page);
      // Each page draws its left and top edges; the right edge is left to the last column and the
      // bottom edge to the last row. Were neighbours both to draw their common edge, XOR would
      // cancel it.
      dc->MoveTo(box.left(), box.bottom());
      dc->LineTo(box.left(), box.top());
      dc->LineTo(box.right(), box.top());
      if (column == wide - 1) dc->LineTo(box.right(), box.bottom());
      if (row == high - 1) {
        dc->MoveTo(box.left(), box.bottom());
        dc->LineTo(box.right(), box.bottom());
      }
    }
  dc->SetBkMode(oldBackground);
  dc->SetROP2(oldMode);
  dc->SelectObject(oldPen);
  // Every printed page can be scrolled to.
  const KcWBox printed = area.GetPrintAreaWorldDim();
  const KcWBox visible = m_pCanvas->GetKorscopeArea();
  if (visible.right() <= printed.right()) {
    // The range is symmetric about zero and takes the larger extent: a print area from -3 to 11
    // gives -11 to 11.
    const double half = std::max(std::fabs(printed.left()), std::fabs(printed.right()));
    m_pCanvas->SetHScrollRange(KcWRange(-half, half));
  }
  // World y grows upwards, so this comparison runs the opposite way to the horizontal one.
  if (visible.bottom() >= printed.bottom()) {
    const double half = std::max(std::fabs(printed.top()), std::fabs(printed.bottom()));
    m_pCanvas->SetVScrollRange(KcWRange(-half, half));
  }
}

// ------------------------------------------------------------- snapping

bool KcDesignView::GetGridSpacing(KcWPoint& spacing) const {
  const double elevation = GetCurrentElevation();
  // Elevation 50 gives zoom 2 and 200 gives 0.5; an elevation of zero counts as zoom 1 to avoid
  // the division.
  const double zoom = elevation != 0 ? 100.0 / elevation : 1.0;
  GetDrawingModel()->GetGridSpacing(spacing.x, spacing.y, zoom);
  return true;
}

// The axes are tested separately, so a point may catch one guide, both or neither. The reach is
// two grid steps, inclusive: with 0.25 inch spacing a guide catches points up to 0.5 inch away.
// Hidden guides catch nothing, and an uncaught coordinate comes back unchanged.
void KcDesignView::SnapToGuides(const KcWPoint& point, KcWPoint& snapped, bool& snappedX, bool& snappedY) const {
  snappedX = false;
  snappedY = false;
  snapped = point;
  if (!m_showGuides) return;
  KcWPoint spacing;
  GetGridSpacing(spacing);
  if (std::fabs(m_guideX.Inches() - point.x) <= 2 * spacing.x) {
    snapped.x = m_guideX.Inches();
    snappedX = true;
  }
  if (std::fabs(m_guideY.Inches() - point.y) <= 2 * spacing.y) {
    snapped.y = m_guideY.Inches();
    snappedY = true;
  }
}

// A guide takes precedence over the grid on each axis; only the axes it did not catch are rounded
// to a grid step. The rounding happens whether or not the grid is displayed.
void KcDesignView::SnapToGrid(const KcWPoint& point, KcWPoint& snapped, bool useGuides) const {
  snapped = point;
  KcWPoint spacing;
  GetGridSpacing(spacing);
  bool caughtX = false;
  bool caughtY = false;
  if (useGuides) SnapToGuides(point, snapped, caughtX, caughtY);
  if (!caughtX) snapped.x = SnapValue(point.x, spacing.x);
  if (!caughtY) snapped.y = SnapValue(point.y, spacing.y);
}

void KcDesignView::SnapScreenPointToGrid(const CPoint& point, KcWPoint& snapped, bool useGuides) const {
  KcWPoint inches;
  if (m_pCanvas != nullptr) m_pCanvas->SPointToInches(KcSPoint(point), inches);
  SnapToGrid(inches, snapped, useGuides);
}

// Goes through inches and back, since the grid is defined there. Without a canvas the screen point
// is returned as it came.
void KcDesignView::SnapScreenPoint(const CPoint& point, CPoint& snapped, bool useGuides) const {
  KcWPoint inches;
  SnapScreenPointToGrid(point, inches, useGuides);
  KcSPoint screen(point);
  if (m_pCanvas != nullptr) m_pCanvas->InchesToSPoint(inches, screen);
  snapped = CPoint(screen.x, screen.y);
}

// Returns the snapped centre of a dragged box, in inches. The unsnapped centre is the reference
// shifted by the pointer's travel from start, so start must be in inches too.
KcWPoint KcDesignView::SnapMovedBox(const KcWBox& box, const KcWPoint& reference, const KcWPoint& start,
                                    const CPoint& pointer) const {
  KcWPoint at;
  if (m_pCanvas != nullptr) m_pCanvas->SPointToInches(KcSPoint(pointer), at);
  double halfWidth = box.width() / 2;
  double halfHeight = box.height() / 2;
  if (m_pCanvas != nullptr) {
    m_pCanvas->WorldDimToInches(halfWidth, &halfWidth, false);
    m_pCanvas->WorldDimToInches(halfHeight, &halfHeight, false);
  }
  const KcWPoint centre(reference.x + at.x - start.x, reference.y + at.y - start.y);
  const KcWPoint topLeft(centre.x - halfWidth, centre.y + halfHeight);
  const KcWPoint bottomRight(centre.x + halfWidth, centre.y - halfHeight);
  KcWPoint snappedCorner;
  SnapToGrid(topLeft, snappedCorner, true);
  // By default the top left corner goes to the grid and the centre follows. For a box 2 wide
  // centred at x = 5.1 with step 0.25, the left edge 4.1 snaps to 4.0 and the centre becomes 5.0.
  const KcWPoint gridCentre(snappedCorner.x + halfWidth, snappedCorner.y - halfHeight);
  KcWPoint guideTopLeft, guideCentre, guideBottomRight;
  bool topLeftX, topLeftY, centreX, centreY, bottomRightX, bottomRightY;
  SnapToGuides(topLeft, guideTopLeft, topLeftX, topLeftY);
  SnapToGuides(centre, guideCentre, centreX, centreY);
  SnapToGuides(bottomRight, guideBottomRight, bottomRightX, bottomRightY);
  KcWPoint result = gridCentre;
  // Guides override the grid result, trying the left edge, then the centre, then the right edge;
  // the first catch wins. In the same example a guide at 6.3 misses the left edge and centre but
  // catches the right edge at 6.1, giving a centre of 5.3.
  if (topLeftX)
    result.x = guideTopLeft.x + halfWidth;
  else if (centreX)
    result.x = guideCentre.x;
  else if (bottomRightX)
    result.x = guideBottomRight.x - halfWidth;
  if (topLeftY)
    result.y = guideTopLeft.y - halfHeight;
  else if (centreY)
    result.y = guideCentre.y;
  else if (bottomRightY)
    result.y = guideBottomRight.y + halfHeight;
  return result;
}

// --------------------------------------------------------------- drawing

COLORREF KcDesignView::GetCanvasBkColor() const {
  return m_sceneObject != nullptr ? m_sceneObject->GetBkColor() : KcDrawingView::GetCanvasBkColor();
}

bool KcDesignView::GetCanvasFillBrushObj(KcBrushObj* brush) {
  if (!KcDrawingView::GetCanvasFillBrushObj(brush) || m_sceneObject == nullptr) return false;
  // Both colours are the same, so the fill comes out plain whatever pattern the brush carries.
  brush->SetForegroundColor(GetCanvasBkColor());
  brush->SetBackgroundColor(GetCanvasBkColor());
  return true;
}

int KcDesignView::EraseBkgnd(CDC* pDC) {
  // The grid is a screen aid and is kept off paper, whether the context or the canvas reports
  // printing.
  if (m_showGrid && !pDC->IsPrinting() && (m_pCanvas == nullptr || !m_pCanvas->IsPrinting())) {
    // The grid writes the background and its dots; a context it cannot
    // write straight gets the fill and the lines drawn through it.
    if (m_grid == nullptr) m_grid = std::make_unique<KcDesignGrid>(this);
    if (m_grid->EraseWithGrid(pDC)) return TRUE;
    KcDrawingView::EraseBkgnd(pDC);
    m_grid->Draw(pDC);
    return TRUE;
  }
  KcDrawingView::EraseBkgnd(pDC);
  return TRUE;
}

// With postDraw the aids of this class are drawn on top as well. Without it only the base class
// step runs, so guides, page breaks and grips are not inverted a second time.
void KcDesignView::DrawSelection(CDC* pDC, const TRefPtrList<KcGlyph>* glyphs, bool postDraw) {
  PreCanvasDraw(pDC);
  if (m_pCanvas != nullptr) m_pCanvas->DrawSelection(pDC, glyphs, true);
  if (postDraw)
    PostCanvasDraw(pDC);
  else
    KcDrawingView::PostCanvasDraw(pDC);
}

void KcDesignView::PostCanvasDraw(CDC* pDC) {
  KcDrawingView::PostCanvasDraw(pDC);
  if (pDC->IsPrinting() || (m_pCanvas != nullptr && m_pCanvas->IsPrinting())) return;
  if (m_showGuides) DrawGuides(pDC, true, true);
  if (m_showPageBreaks) DrawPageBreaks(pDC);
  // Grips are rebuilt when marked invalid or when the elevation has changed since they were built.
  if (!m_gripsValid || m_gripsElevation != GetCurrentElevation()) RebuildGrips();
  DrawSelectionAndGrips(pDC);
}

void KcDesignView::DrawSelectionAndGrips(CDC* dc) {
  if (m_sceneObject == nullptr || (m_grips.IsEmpty() && m_selection.IsEmpty())) return;
  // Each box and each grip square is drawn once: inverting it twice would
  // erase it. The squares go as one region.
  std::set<std::tuple<double, double, double, double>> highlighted;
  for (POSITION position = m_selection.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = m_selection.GetNext(position);
    if (!node->HasBoxSelection()) continue;
    KcGlyph* glyph = FindNodeGlyph(node);
    if (glyph == nullptr) continue;
    const KcWBox& box = glyph->get_bbox();
    // Boxes are compared by exact coordinates: two selected nodes with identical boxes get one
    // highlight, while boxes that differ at all are both drawn.
    if (!highlighted.emplace(box.left(), box.lower(), box.right(), box.upper()).second) continue;
    glyph->DrawSelectionHighlight(node->IsSelectable() ? 14u : 2u, dc);
  }
  // Runs even when no node is selected, as long as there are grips.
  m_grips.InvertSquares(dc);
}
