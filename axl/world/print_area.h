// Printing a scene: the grid of pages laid over the part of the canvas that
// holds what is printed, and pagination, which moves whole objects cut by a
// page edge onto the next page and splits tables between their rows.
//
// The printing host empties the canvas's move-offset and table-border maps
// (ClearCanvasMaps), makes a print area for the canvas and the world's page
// setup, chooses the object breaks, initialises it with the print dialog,
// paginates, and prints pages 1 to GetNumPages with the page rectangles it
// returns (PrintPages does all of it onto a printer context). Before that it
// lets every wormhole of the scene load its scene (KcGetWormholeGraphicVisitor).
//
// World boxes have y growing upwards. Pages are numbered from 1, row by row
// from the top row, left to right within a row.
#pragma once

#include <vector>

#include "gpk/canvas/glyph_visitor.h"
#include "gpk/canvas/screen_geometry.h"
#include "gpk/canvas/world_geometry.h"
#include "gpk/objects/graphic_obj_list.h"

class CDC;
class CPrintDialog;
class KcGraphicCanvas;
class KcGraphicObj;
class KcPageSetup;
class KcTableObj;
class KcWormholeObjDLP;

class KcPrintArea {
 public:
  enum KeAxis : int { AxisNone = 0, AxisHorizontal = 1, AxisVertical = 2, AxisBoth = 3 };

  KcPrintArea(KcGraphicCanvas* canvas, KcPageSetup* pageSetup);
  KcPrintArea(const KcPrintArea& other);
  KcPrintArea& operator=(const KcPrintArea& other);
  virtual ~KcPrintArea();

  // 1 turns on horizontal breaks, 2 vertical, 3 both; other values change
  // nothing. Breaks once on stay on. The flag splits tables between rows.
  void SetInsertObjectBreaks(KeAxis axis, bool splitTables);
  // The print area (the selection's when asked) and the pages under the wait
  // cursor; false without a dialog or canvas, or when a step fails. The
  // dialog's device mode takes the page setup's orientation and paper, and
  // its printer context (m_pd.hDC) is made anew for them.
  bool Initialize(CPrintDialog* dialog, bool selectionOnly);
  bool Paginate();

  // The screen box of page n; a zero box above the page count.
  KcSBox GetPageDimensions(int page) const;
  // The world box of page n; a zero box above the page count.
  KcWBox GetPageWorldDimensions(int page) const;
  // The first page whose world box holds the box's top-left corner (edges
  // included) into `page`; true when it also holds the bottom-right one.
  // False with `page` unchanged when no page holds the corner.
  bool GetPrintPage(const KcWBox& box, int& page) const;

  const KcWBox& GetPrintAreaInchDim() const { return m_printInches; }
  const KcWBox& GetPrintAreaWorldDim() const { return m_printWorld; }
  const KcSBox& GetPrintAreaScreenDim() const { return m_printScreen; }
  const KcWBox& GetPageAreaInchDim() const { return m_pageInches; }
  const KcWBox& GetPageAreaWorldDim() const { return m_pageWorld; }
  const KcSBox& GetPageAreaScreenDim() const { return m_pageScreen; }
  double GetPageWidthInches() const { return m_pageWidthInches; }
  double GetPageWidthWorld() const { return m_pageWidthWorld; }
  int GetPageWidthScreen() const { return m_pageWidthScreen; }
  double GetPageHeightInches() const { return m_pageHeightInches; }
  double GetPageHeightWorld() const { return m_pageHeightWorld; }
  int GetPageHeightScreen() const { return m_pageHeightScreen; }
  int GetNumPages() const { return m_pages; }
  int GetNumPagesWide() const { return m_pagesWide; }
  int GetNumPagesHigh() const { return m_pagesHigh; }

  // Empties the canvas's move offsets and table borders, freeing them.
  static void ClearCanvasMaps(KcGraphicCanvas* canvas);
  // Lets every wormhole on the canvas build its drawing, so that those never
  // shown print too.
  static void LoadWormholes(KcGraphicCanvas* canvas, CDC* printer);
  // Prints every page onto the printer context, which the caller has begun
  // a document on, after LoadWormholes: each page maps its world box onto the printable area
  // inside the margins at the canvas's inch scale. False when a page fails.
  bool PrintPages(CDC* printer);

 protected:
  bool CalcPrintAreaDimensions();
  bool CalcPrintPageDimensions();
  bool GetPageNum(KcGraphicObj* graphic, int& page, KeAxis& axis, bool& fits, double shift = 0,
                  double extra = 0) const;
  bool MoveObjectsToNextPage(KcGraphicObj* graphic, int page, KeAxis axis);
  bool MoveObjects(KcGraphicObj* graphic, const KcWPoint& offset, KeAxis axis);
  bool SplitTableObject(KcTableObj* table, int& page, KeAxis& axis);
  bool MoveTableRowsYAxis(size_t row, const std::vector<KcGraphicObj*>& rows, int page, double allowance,
                          double& shift);
  bool StoreTableBoundary(KcTableObj* table, const KcWBox& box);
  bool GetObjectMoveOffset(KcGraphicObj* graphic, KcWPoint*& offset);

 private:
  void CopyFrom(const KcPrintArea& other);
  // The top-level graphics in the box, sorted for the axis (horizontal:
  // ascending left edge; otherwise descending top edge).
  void Collect(const KcGraphicObjDLP& from, const KcWBox& box, KeAxis axis, std::vector<KcGraphicObj*>& found) const;
  void CollectFromCanvas(const KcWBox& box, KcGraphicObjDLP& into) const;
  // Grows the print area by the overshoot and computes it again.
  bool Grow(const KcWPoint& growth);

  KcWBox m_printInches, m_printWorld;
  KcSBox m_printScreen;
  KcWBox m_pageInches, m_pageWorld;
  KcSBox m_pageScreen;
  double m_pageWidthInches = 0, m_pageHeightInches = 0;
  double m_pageWidthWorld = 0, m_pageHeightWorld = 0;
  int m_pageWidthScreen = 0, m_pageHeightScreen = 0;
  int m_pagesWide = 0, m_pagesHigh = 0, m_pages = 0;
  bool m_selectionOnly = false;
  bool m_breakHorizontal = false, m_breakVertical = false, m_splitTables = false;
  KcGraphicObjDLP m_topLevel;
  KcGraphicCanvas* m_canvas;
  KcPageSetup* m_pageSetup;
  bool m_areaGrown = false;
  KcWPoint m_growth;
  CPrintDialog* m_dialog = nullptr;
  // The printer's printable offset and resolution, for PrintPages.
  int m_dpiX = 0, m_dpiY = 0;
};

// Collects, with a reference, every top-level graphic whose box lies wholly
// inside the search box: a graphic with a parent and a grandparent that is a
// table, or whose parent is a composite under a scene object. It descends
// only into graphics whose box meets the search box.
class KcGetTopLevelGraphicVisitor : public KcGlyphVisitor {
 public:
  KcGetTopLevelGraphicVisitor(const KcWBox& box, KcGraphicObjDLP* list);
  static bool IsTopLevelObject(KcGraphicObj* graphic);
  bool VisitGraphicObj(KcGraphicObj* graphic) override;
  bool TraverseChildren(KcGraphicObj* graphic) override;

 private:
  KcWBox m_box;
  KcGraphicObjDLP* m_list;
};

// Collects every wormhole it meets; always descends.
class KcGetWormholeGraphicVisitor : public KcGlyphVisitor {
 public:
  explicit KcGetWormholeGraphicVisitor(KcWormholeObjDLP* list);
  bool VisitGraphicObj(KcGraphicObj* graphic) override;

 private:
  KcWormholeObjDLP* m_list;
};
