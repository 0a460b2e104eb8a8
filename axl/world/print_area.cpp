/*
 * Fits a canvas onto printer pages and prints them. Initialize measures the print area and lays a
 * grid of pages over it; Paginate then moves graphics and splits tables that a page edge would
 * cut; PrintPages draws the canvas once per page, clipped to that page. Moves are recorded in two
 * maps that belong to the canvas, and ClearCanvasMaps frees their contents. A move past the edge
 * of the area enlarges it and computes the grid again in the middle of pagination, so page numbers
 * must not be kept across a move. World y grows upwards, screen y downwards.
 */
#include "axl/world/print_area.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "axl/world/scene_obj.h"
#include "axl/world/table_obj.h"
#include "axl/world/wormhole_obj.h"
#include "axl/world/wormhole_wnd.h"
#include "gpk/canvas/display_list.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/canvas/page_setup.h"
#include "gpk/links/connection_point_obj.h"
#include "gpk/objects/composite_obj.h"
#include "platform/afx/app/app_services.h"
#include "platform/afx/dc.h"
#include "platform/afx/print_dialogs.h"
#include "platform/kernel/memory.h"

namespace {

// The box a graphic has for pagination: its bounding box.
KcWBox BoxOf(KcGraphicObj* graphic) { return graphic->get_bbox(); }

// A prime bucket count about a fifth above the number of entries a hash map
// will hold, so that its chains stay short.
UINT HashTableSizeFor(size_t entries) {
  // Trial division up to the square root is enough; the caller below never passes less than 17.
  auto isPrime = [](size_t n) {
    for (size_t d = 2; d * d <= n; ++d)
      if (n % d == 0) return false;
    return true;
  };
  // Setting the lowest bit makes the number odd, so steps of 2 pass over even numbers only. For
  // 100 entries: 120 becomes 121, which is 11 * 11; 123 and 125 fail too, and 127 is returned.
  size_t size = std::max<size_t>(17, entries + entries / 5) | 1;
  while (!isPrime(size)) size += 2;
  return static_cast<UINT>(size);
}

// Whether the box holds the point, edges included.
bool Holds(const KcWBox& box, double x, double y) {
  return x >= box.left() && x <= box.right() && y >= box.bottom() && y <= box.top();
}

}  // namespace

KcPrintArea::KcPrintArea(KcGraphicCanvas* canvas, KcPageSetup* pageSetup)
    : m_canvas(canvas), m_pageSetup(pageSetup) {}

KcPrintArea::KcPrintArea(const KcPrintArea& other) : m_canvas(other.m_canvas), m_pageSetup(other.m_pageSetup) {
  CopyFrom(other);
}

KcPrintArea& KcPrintArea::operator=(const KcPrintArea& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

KcPrintArea::~KcPrintArea() = default;

// Both the copy constructor and the assignment rely on this, so a member left out here would keep
// its default in a copy and its old value in an assignment. Canvas, page setup and dialog are
// shared pointers to the same objects, and so are the offsets and table borders, which live in the
// canvas.
void KcPrintArea::CopyFrom(const KcPrintArea& other) {
  m_printInches = other.m_printInches;
  m_printWorld = other.m_printWorld;
  m_printScreen = other.m_printScreen;
  m_pageInches = other.m_pageInches;
  m_pageWorld = other.m_pageWorld;
  m_pageScreen = other.m_pageScreen;
  m_pageWidthInches = other.m_pageWidthInches;
  m_pageHeightInches = other.m_pageHeightInches;
  m_pageWidthWorld = other.m_pageWidthWorld;
  m_pageHeightWorld = other.m_pageHeightWorld;
  m_pageWidthScreen = other.m_pageWidthScreen;
  m_pageHeightScreen = other.m_pageHeightScreen;
  m_pagesWide = other.m_pagesWide;
  m_pagesHigh = other.m_pagesHigh;
  m_pages = other.m_pages;
  m_selectionOnly = other.m_selectionOnly;
  m_breakHorizontal = other.m_breakHorizontal;
  m_breakVertical = other.m_breakVertical;
  m_splitTables = other.m_splitTables;
  m_topLevel = other.m_topLevel;
  m_canvas = other.m_canvas;
  m_pageSetup = other.m_pageSetup;
  m_areaGrown = other.m_areaGrown;
  m_growth = other.m_growth;
  m_dialog = other.m_dialog;
  m_dpiX = other.m_dpiX;
  m_dpiY = other.m_dpiY;
}

// The two break flags are only ever switched on here, so calls for different axes add up, while
// `splitTables` takes the value of the last call.
void KcPrintArea::SetInsertObjectBreaks(KeAxis axis, bool splitTables) {
  if (axis == AxisHorizontal || axis == AxisBoth) m_breakHorizontal = true;
  if (axis == AxisVertical || axis == AxisBoth) m_breakVertical = true;
  m_splitTables = splitTables;
}

// The dialog and the selection flag are remembered because Grow calls this again during
// pagination; the dialog must live until that is over. The area comes first, since the page counts
// are worked out from its size in inches.
bool KcPrintArea::Initialize(CPrintDialog* dialog, bool selectionOnly) {
  CWaitCursor wait;
  if (dialog == nullptr || m_canvas == nullptr) return false;
  m_dialog = dialog;
  m_selectionOnly = selectionOnly;
  return CalcPrintAreaDimensions() && CalcPrintPageDimensions();
}

bool KcPrintArea::CalcPrintAreaDimensions() {
  // After Grow the area is stretched, not measured. The top left corner stays put, so the page
  // grid keeps its origin: an area with right 200 and bottom -100 that grows by (50, 20) gets
  // right 250 and bottom -120. The flag is cleared, so the next plain Initialize measures again.
  if (m_areaGrown) {
    m_printWorld.Set(m_printWorld.left(), m_printWorld.bottom() - m_growth.y, m_printWorld.right() + m_growth.x,
                     m_printWorld.top());
    m_areaGrown = false;
    m_growth = KcWPoint();
  } else {
    KcWBox area;
    bool any = false;
    auto include = [&](const KcWBox& box) {
      // The first box replaces `area` instead of joining it, so the box's initial value has no
      // part in the union.
      if (any) {
        area.include(&box);
      } else {
        area = box;
        any = true;
      }
    };
    if (m_selectionOnly) {
      if (const TRefPtrList<KcGlyph>* selection = m_canvas->GetSelectionList()) {
        for (POSITION position = selection->GetHeadPosition(); position != nullptr;) {
          if (KcGlyph* glyph = selection->GetNext(position)) include(glyph->get_bbox());
        }
      }
    } else if (KcDisplayList* list = m_canvas->GetDisplayList()) {
      const KcGraphicObjDLP& objects = list->get_objects();
      for (POSITION position = objects.GetHeadPosition(); position != nullptr;) {
        KcGraphicObj* graphic = objects.GetNext(position);
        if (graphic == nullptr) continue;
        // The bounding box is brought up to date before the full box is read from the graphic.
        graphic->UpdateBoundingBox(m_canvas, 1);
        KcWBox box;
        graphic->GetFullBoundingBox(&box, true);
        include(box);
      }
    }
    // With an empty selection or no graphics to measure, the area the canvas itself reports is
    // used.
    m_printWorld = any ? area : m_canvas->GetKorscopeArea();
  }
  m_canvas->WorldBoxToInches(&m_printWorld, &m_printInches, false);
  m_canvas->Convert(m_printWorld, m_printScreen);
  return true;
}

bool KcPrintArea::CalcPrintPageDimensions() {
  // GetDevMode locks the dialog's global memory block. The GlobalUnlock further down ends that
  // lock, and `mode` must not be used after it.
  LPDEVMODEA mode = m_dialog->GetDevMode();
  if (mode == nullptr) return false;
  const bool landscape = m_pageSetup != nullptr && m_pageSetup->IsLandscape();
  // A copy is needed because the writes below go straight into the dialog's own settings, and the
  // comparison afterwards needs the old values.
  const DEVMODEA before = *mode;
  mode->dmFields |= DM_ORIENTATION;
  mode->dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  if (m_pageSetup != nullptr) {
    mode->dmFields |= DM_PAPERSIZE;
    mode->dmPaperSize = m_pageSetup->GetPaperSize();
  }
  // The printer context is made again only when the settings changed (a
  // growing print area computes the pages again with the same printer).
  const bool same = before.dmFields == mode->dmFields && before.dmOrientation == mode->dmOrientation &&
                    before.dmPaperSize == mode->dmPaperSize;
  ::GlobalUnlock(m_dialog->m_pd.hDevMode);
  if (!same || m_dialog->m_pd.hDC == nullptr) {
    // The old context is deleted before CreatePrinterDC stores a new handle in the same field;
    // otherwise the old one would leak.
    if (m_dialog->m_pd.hDC != nullptr) ::DeleteDC(m_dialog->m_pd.hDC);
    m_dialog->m_pd.hDC = nullptr;
    m_dialog->CreatePrinterDC();
  }
  HDC printer = m_dialog->m_pd.hDC;
  if (printer == nullptr) return false;
  m_dpiX = ::GetDeviceCaps(printer, LOGPIXELSX);
  m_dpiY = ::GetDeviceCaps(printer, LOGPIXELSY);
  if (m_dpiX <= 0 || m_dpiY <= 0) return false;
  // Device units over dots per inch give inches: 5100 units at 600 dpi are 8.5 inches, and margins
  // of 1 inch on both sides leave 6.5. This is the size of the sheet, not of its printable part;
  // PrintPages allows for the difference.
  double width = static_cast<double>(::GetDeviceCaps(printer, PHYSICALWIDTH)) / m_dpiX;
  double height = static_cast<double>(::GetDeviceCaps(printer, PHYSICALHEIGHT)) / m_dpiY;
  if (m_pageSetup != nullptr) {
    width -= m_pageSetup->LeftMargin().Inches() + m_pageSetup->RightMargin().Inches();
    height -= m_pageSetup->TopMargin().Inches() + m_pageSetup->BottomMargin().Inches();
  }
  if (width <= 0 || height <= 0) return false;
  m_pageWidthInches = width;
  m_pageHeightInches = height;
  // The small amount taken off keeps rounding noise from adding an empty page: 13 inches on 6.5
  // inch pages may come out a hair above 2 and must still give 2, while 16 inches give 2.46 and so
  // 3. An area without width still gets one page.
  m_pagesWide = std::max(1, static_cast<int>(std::ceil(m_printInches.width() / width - 1e-9)));
  m_pagesHigh = std::max(1, static_cast<int>(std::ceil(m_printInches.height() / height - 1e-9)));
  m_pages = m_pagesWide * m_pagesHigh;
  // The grid hangs from the top left corner of the print area, so whole pages may reach past it on
  // the right and at the bottom.
  m_pageInches.Set(m_printInches.left(), m_printInches.top() - m_pagesHigh * height,
                   m_printInches.left() + m_pagesWide * width, m_printInches.top());

  m_canvas->InchesToWorldDim(width, &m_pageWidthWorld, false);
  m_canvas->InchesToWorldDim(height, &m_pageHeightWorld, false);
  m_pageWorld.Set(m_printWorld.left(), m_printWorld.top() - m_pagesHigh * m_pageHeightWorld,
                  m_printWorld.left() + m_pagesWide * m_pageWidthWorld, m_printWorld.top());
  m_canvas->Convert(m_pageWorld, m_pageScreen);
  KcSBox one;
  // One page is converted on its own for its screen size, from which GetPageDimensions steps
  // through the grid.
  m_canvas->Convert(KcWBox(0, 0, m_pageWidthWorld, m_pageHeightWorld), one);
  m_pageWidthScreen = one.width();
  m_pageHeightScreen = one.height();
  return true;
}

KcSBox KcPrintArea::GetPageDimensions(int page) const {
  if (page < 1 || page > m_pages) return KcSBox();
  // Pages count from 1, left to right and then down. With 3 pages across, page 5 has index 4,
  // which is column 1 of row 1, both counted from 0.
  const int index = page - 1;
  const LONG x = m_pageScreen.left() + (index % m_pagesWide) * m_pageWidthScreen;
  const LONG y = m_pageScreen.top() + (index / m_pagesWide) * m_pageHeightScreen;
  return KcSBox(x, y, x + m_pageWidthScreen, y + m_pageHeightScreen);
}

KcWBox KcPrintArea::GetPageWorldDimensions(int page) const {
  if (page < 1 || page > m_pages) return KcWBox();
  const int index = page - 1;
  const double x = m_pageWorld.left() + (index % m_pagesWide) * m_pageWidthWorld;
  // Rows go down while world y goes up, hence the subtraction. With pages of 100 by 80, 3 across
  // and the grid's top left at (0, 0), page 5 has its top left corner at (100, -80).
  const double y = m_pageWorld.top() - (index / m_pagesWide) * m_pageHeightWorld;
  return KcWBox(x, y - m_pageHeightWorld, x + m_pageWidthWorld, y);
}

// The page is that of the box's top left corner; the result tells whether the bottom right corner
// lies on it too. A corner on an edge shared by two pages goes to the lower page number. `page` is
// left untouched when no page holds the corner, which is why GetPageNum sets it to 0 first.
bool KcPrintArea::GetPrintPage(const KcWBox& box, int& page) const {
  for (int n = 1; n <= m_pages; ++n) {
    const KcWBox world = GetPageWorldDimensions(n);
    if (Holds(world, box.left(), box.top())) {
      page = n;
      return Holds(world, box.right(), box.bottom());
    }
  }
  return false;
}

// Finds the graphic's page and, when it does not fit there, the direction in which a move would
// help: AxisHorizontal to the right, AxisVertical downwards. `shift` and `extra` move and lengthen
// the box for the question only, so that SplitTableObject can ask about rows it has not moved.
// False means that the top left corner is on no page.
bool KcPrintArea::GetPageNum(KcGraphicObj* graphic, int& page, KeAxis& axis, bool& fits, double shift,
                             double extra) const {
  page = 0;
  axis = AxisNone;
  const KcWBox original = BoxOf(graphic);
  const KcWBox box(original.left(), original.bottom() + shift - extra, original.right(), original.top() + shift);
  fits = GetPrintPage(box, page);
  if (page == 0) return false;
  if (fits) return true;
  const KcWBox world = GetPageWorldDimensions(page);
  // A graphic larger than the page in one direction would be cut there wherever it stood, so it is
  // not moved that way. Tables are the exception for height in two of the cases below, as they can
  // be split between rows.
  const bool wide = box.width() > world.width();
  const bool tall = box.height() > world.height();
  const bool pastRight = box.right() > world.right();
  const bool pastBottom = box.bottom() < world.bottom();
  const bool table = dynamic_cast<KcTableObj*>(graphic) != nullptr;
  // On a page spanning x from 0 to 100 and y from -80 to 0, a box with x from 70 to 130 and y from
  // -50 to -10 passes only the right edge and is 60 wide, so it gets AxisHorizontal. If it were
  // 120 wide, the axis would stay AxisNone and the box would be cut.
  if (pastRight && pastBottom) {
    if (!wide)
      axis = tall ? AxisHorizontal : AxisBoth;
    else if (!tall || table)
      axis = AxisVertical;
  } else if (pastBottom) {
    if (!tall || table) axis = AxisVertical;
  } else if (pastRight) {
    if (!wide) axis = AxisHorizontal;
  }
  return true;
}

// Walks the whole display list, letting the visitor choose the objects that pagination treats as
// one piece.
void KcPrintArea::CollectFromCanvas(const KcWBox& box, KcGraphicObjDLP& into) const {
  KcGetTopLevelGraphicVisitor visitor(box, &into);
  if (KcDisplayList* list = m_canvas->GetDisplayList()) {
    const KcGraphicObjDLP& objects = list->get_objects();
    for (POSITION position = objects.GetHeadPosition(); position != nullptr;) {
      if (KcGraphicObj* graphic = objects.GetNext(position)) graphic->Traverse(&visitor);
    }
  }
}

void KcPrintArea::Collect(const KcGraphicObjDLP& from, const KcWBox& box, KeAxis axis,
                          std::vector<KcGraphicObj*>& found) const {
  // The members of `from` are visited directly, without their children, because they are top-level
  // objects already. `inside` gives up its references on return, so the plain pointers in `found`
  // depend on `from` staying as it is.
  KcGraphicObjDLP inside;
  KcGetTopLevelGraphicVisitor visitor(box, &inside);
  for (POSITION position = from.GetHeadPosition(); position != nullptr;) {
    if (KcGraphicObj* graphic = from.GetNext(position)) visitor.VisitGraphicObj(graphic);
  }
  found.clear();
  for (POSITION position = inside.GetHeadPosition(); position != nullptr;) found.push_back(inside.GetNext(position));
  // Objects come out in the order in which page breaks meet them, left to right or top to bottom;
  // a stable sort keeps equal edges in list order.
  if (axis == AxisHorizontal)
    std::stable_sort(found.begin(), found.end(),
                     [](KcGraphicObj* a, KcGraphicObj* b) { return BoxOf(a).left() < BoxOf(b).left(); });
  else
    std::stable_sort(found.begin(), found.end(),
                     [](KcGraphicObj* a, KcGraphicObj* b) { return BoxOf(a).top() > BoxOf(b).top(); });
}

// Runs up to three passes: moves to the right, moves down, then table splitting, which works on
// the positions the moves have left. A failure in the middle returns false and leaves earlier
// moves and their recorded offsets in place.
bool KcPrintArea::Paginate() {
  CWaitCursor wait;
  if (m_canvas == nullptr) return false;
  m_topLevel.RemoveAll();
  // One unit of slack on each side keeps graphics that touch the edge of the area inside the
  // search box.
  const KcWBox search(m_printWorld.left() - 1, m_printWorld.bottom() - 1, m_printWorld.right() + 1,
                      m_printWorld.top() + 1);
  CollectFromCanvas(search, m_topLevel);
  // Every moved graphic and table row gets an offset: a map sized for them
  // finds each in a short chain.
  KcOffsetsMap* offsets = m_canvas->GetOffsetsMap();
  // The bucket count can be set only while the map is empty. Offsets still there from an earlier
  // run are kept and added to.
  if (offsets->IsEmpty()) {
    size_t entries = static_cast<size_t>(m_topLevel.GetCount());
    for (POSITION position = m_topLevel.GetHeadPosition(); position != nullptr;) {
      std::vector<KcGraphicObj*> rows;
      if (auto* table = dynamic_cast<KcTableObj*>(m_topLevel.GetNext(position)); table != nullptr && table->GetRowSet(rows) > 0)
        entries += rows.size();
    }
    offsets->InitHashTable(HashTableSizeFor(entries));
  }

  // The order is taken once; moves change the boxes but not the order.
  std::vector<KcGraphicObj*> order;
  // Each pass sorts afresh, because the pass before it may have moved boxes.
  auto sorted = [&](KeAxis axis) {
    order.clear();
    for (POSITION position = m_topLevel.GetHeadPosition(); position != nullptr;)
      order.push_back(m_topLevel.GetNext(position));
    if (axis == AxisHorizontal)
      std::stable_sort(order.begin(), order.end(),
                       [](KcGraphicObj* a, KcGraphicObj* b) { return BoxOf(a).left() < BoxOf(b).left(); });
    else
      std::stable_sort(order.begin(), order.end(),
                       [](KcGraphicObj* a, KcGraphicObj* b) { return BoxOf(a).top() > BoxOf(b).top(); });
  };
  int page = 0;
  KeAxis axis = AxisNone;
  bool fits = false;
  if (m_breakHorizontal) {
    sorted(AxisHorizontal);
    for (KcGraphicObj* graphic : order) {
      // The page is asked for when the graphic's turn comes: an earlier move may have shifted this
      // graphic as well, or enlarged the area and renumbered the pages.
      if (!GetPageNum(graphic, page, axis, fits)) return false;
      if (fits || (axis != AxisHorizontal && axis != AxisBoth)) continue;
      if (!MoveObjectsToNextPage(graphic, page, AxisHorizontal)) return false;
    }
  }
  if (m_breakVertical) {
    sorted(AxisVertical);
    for (KcGraphicObj* graphic : order) {
      // Tables do not start a move down; the next pass breaks them between rows if splitting is
      // on. They still move along when a graphic above them is moved.
      if (dynamic_cast<KcTableObj*>(graphic) != nullptr) continue;
      if (!GetPageNum(graphic, page, axis, fits)) return false;
      if (fits || (axis != AxisVertical && axis != AxisBoth)) continue;
      if (!MoveObjectsToNextPage(graphic, page, AxisVertical)) return false;
    }
  }
  if (m_splitTables) {
    sorted(AxisVertical);
    for (KcGraphicObj* graphic : order) {
      auto* table = dynamic_cast<KcTableObj*>(graphic);
      if (table == nullptr) continue;
      if (!GetPageNum(table, page, axis, fits)) return false;
      if (fits) continue;
      if (!SplitTableObject(table, page, axis)) return false;
    }
  }
  return true;
}

bool KcPrintArea::MoveObjectsToNextPage(KcGraphicObj* graphic, int page, KeAxis axis) {
  if (graphic == nullptr) return false;
  // With the graphic's left edge at 70 and the next page starting at 100, the offset is 31 and the
  // new left edge is 101. GetPrintPage would still count an edge at exactly 100 as the earlier
  // page.
  const KcWBox box = BoxOf(graphic);
  KcWPoint offset;
  if (axis == AxisHorizontal) {
    // One world unit past the next page's left edge, which belongs to both.
    offset = KcWPoint(GetPageWorldDimensions(page + 1).left() + 1 - box.left(), 0);
  } else {
    // The page below is one full row further on: with 3 pages across, page 5 lies below page 2.
    offset = KcWPoint(0, GetPageWorldDimensions(page + m_pagesWide).top() - box.top());
  }
  return MoveObjects(graphic, offset, axis);
}

// Moves the graphic together with the top-level objects beyond its leading edge, all by the same
// offset, so that the moved objects keep their distances and the graphic does not land on what
// followed it.
bool KcPrintArea::MoveObjects(KcGraphicObj* graphic, const KcWPoint& offset, KeAxis axis) {
  const KcWBox box = BoxOf(graphic);
  // The search box begins one unit before the graphic's own edge, so the graphic is found as well,
  // and it spans the full grid in the other direction.
  const KcWBox search = axis == AxisHorizontal
                            ? KcWBox(box.left() - 1, m_pageWorld.bottom(), m_pageWorld.right(), m_pageWorld.top())
                            : KcWBox(m_pageWorld.left() - 1, m_pageWorld.bottom(), m_pageWorld.right(), box.top() + 1);
  std::vector<KcGraphicObj*> found;
  Collect(m_topLevel, search, axis, found);
  double right = m_printWorld.right(), bottom = m_printWorld.bottom();
  for (KcGraphicObj* each : found) {
    if (dynamic_cast<KcConnectionPointObj*>(each) != nullptr) continue;
    KcWPoint* recorded = nullptr;
    // The map holds the sum of an object's moves: one of 31 followed by one of 40 leaves 71. The
    // graphic itself is moved too, so later page questions see its new box.
    if (!GetObjectMoveOffset(each, recorded)) return false;
    *recorded += offset;
    each->Move(&offset);
    const KcWBox now = BoxOf(each);
    right = std::max(right, now.right());
    bottom = std::min(bottom, now.bottom());
  }
  // Neither part can be negative, since both edges started at those of the print area. The area
  // grows once, after the loop, so the grid stays the same while the objects are being moved.
  const KcWPoint growth(right - m_printWorld.right(), m_printWorld.bottom() - bottom);
  if (growth.x > 0 || growth.y > 0) return Grow(growth);
  return true;
}

// The flag must be set before Initialize, which would otherwise measure the canvas again. More
// pages across change the numbering: below page 1 lies page 3 in a grid 2 wide, but page 4 in one
// 3 wide.
bool KcPrintArea::Grow(const KcWPoint& growth) {
  m_growth = growth;
  m_areaGrown = true;
  return Initialize(m_dialog, m_selectionOnly);
}

// Goes through the rows from the top and stores one border box for each piece of the table. The
// rows' boxes stay where they are; `shift` carries how far the rows from here on have been pushed
// down. Take pages 80 high and three rows of 30 starting at 0: the third, from -60 to -90, crosses
// -80, so the first piece runs from 0 to -60, `shift` becomes -20 and the last piece runs from -80
// to -110.
bool KcPrintArea::SplitTableObject(KcTableObj* table, int& page, KeAxis& axis) {
  if (table == nullptr) return false;
  std::vector<KcGraphicObj*> rows;
  // A table that yields no rows cannot be split; this fails, and Paginate fails with it.
  if (table->GetRowSet(rows) <= 0 || rows.empty()) return false;
  KcWPoint* tableOffset = nullptr;
  if (!GetObjectMoveOffset(table, tableOffset)) return false;
  const KcWBox box = BoxOf(table);
  const double left = box.left(), right = box.right();
  double top = box.top(), bottom = 0;
  double shift = 0;
  // The allowance a table keeps at a page break for its border: none.
  const double allowance = 0;
  bool fits = false;
  for (size_t i = 0; i < rows.size(); ++i) {
    KcGraphicObj* row = rows[i];
    if (!GetPageNum(row, page, axis, fits, shift, allowance)) return false;
    const KcWBox rowBox = BoxOf(row);
    if (!fits && (axis == AxisVertical || axis == AxisBoth)) {
      // The piece above ends where this row would have begun, so this must be read before
      // MoveTableRowsYAxis changes `shift`. The new top below needs the changed value.
      bottom = rowBox.top() + shift;
      if (!MoveTableRowsYAxis(i, rows, page, allowance, shift)) return false;
      if (!StoreTableBoundary(table, KcWBox(left, bottom, right, top))) return false;
      top = rowBox.top() + shift + allowance;
      // No further row follows to set the bottom of the last piece, so it is set here.
      if (i + 1 == rows.size()) bottom = rowBox.bottom() + shift - allowance;
    } else {
      bottom = rowBox.bottom() + shift - allowance;
    }
  }
  // The last piece is stored here; a table without a break between its rows gets a single box.
  return StoreTableBoundary(table, KcWBox(left, bottom, right, top));
}

bool KcPrintArea::MoveTableRowsYAxis(size_t row, const std::vector<KcGraphicObj*>& rows, int page, double allowance,
                                     double& shift) {
  if (rows.empty() || row >= rows.size()) return false;
  const double below = GetPageWorldDimensions(page + m_pagesWide).top();
  // The distance from the row's present place to the top of the page below. It is negative, as
  // down is negative: a page top of -80 and a row top of -60 give -20.
  const double delta = below - allowance - (BoxOf(rows[row]).top() + shift);
  shift += delta;
  // The following rows take the same step, so they stay joined to this one. Only the offsets map
  // is changed, not the rows' boxes.
  for (size_t i = row; i < rows.size(); ++i) {
    KcWPoint* offset = nullptr;
    if (!GetObjectMoveOffset(rows[i], offset)) return false;
    offset->y += delta;
    const double lowest = BoxOf(rows[i]).bottom() + shift - allowance;
    // Growth here is downwards only, so the number of pages across, and with it `page`, stays
    // valid. A row reaching -110 in an area that ends at -90 adds 20.
    if (lowest < m_printWorld.bottom()) {
      if (!Grow(KcWPoint(0, m_printWorld.bottom() - lowest))) return false;
    }
  }
  return true;
}

// The map holds one array per table, made for the first piece, with the pieces in the order they
// were stored. Boxes from an earlier pagination remain in front of the new ones unless
// ClearCanvasMaps has run.
bool KcPrintArea::StoreTableBoundary(KcTableObj* table, const KcWBox& box) {
  KcTableBordersMap* map = m_canvas->GetTableBordersMap();
  KcWBoxPtrArray* borders = nullptr;
  if (!map->Lookup(table, borders)) {
    borders = new (std::nothrow) KcWBoxPtrArray;
    if (borders == nullptr) return false;
    // The array enters the map before the box is made, so it has an owner even if that allocation
    // fails.
    map->SetAt(table, borders);
  }
  auto* copy = new (std::nothrow) KcWBox(box);
  if (copy == nullptr) return false;
  borders->Add(copy);
  return true;
}

// Gives back the graphic's record, making one at zero if it has none. The pointer stays good while
// other entries are added, because the map holds pointers and not the points themselves;
// ClearCanvasMaps ends its life.
bool KcPrintArea::GetObjectMoveOffset(KcGraphicObj* graphic, KcWPoint*& offset) {
  KcOffsetsMap* map = m_canvas->GetOffsetsMap();
  if (!map->Lookup(graphic, offset)) {
    offset = new (std::nothrow) KcWPoint(0, 0);
    if (offset == nullptr) return false;
    map->SetAt(graphic, offset);
  }
  return true;
}

// Both maps hold plain pointers, so their contents are deleted one by one before RemoveAll drops
// the entries. Graphics are not moved back; whoever needs the recorded offsets must read them
// first.
void KcPrintArea::ClearCanvasMaps(KcGraphicCanvas* canvas) {
  if (canvas == nullptr) return;
  KcOffsetsMap* offsets = canvas->GetOffsetsMap();
  for (POSITION position = offsets->GetStartPosition(); position != nullptr;) {
    KcGraphicObj* graphic = nullptr;
    KcWPoint* offset = nullptr;
    offsets->GetNextAssoc(position, graphic, offset);
    delete offset;
  }
  offsets->RemoveAll();
  KcTableBordersMap* borders = canvas->GetTableBordersMap();
  for (POSITION position = borders->GetStartPosition(); position != nullptr;) {
    KcGraphicObj* table = nullptr;
    KcWBoxPtrArray* boxes = nullptr;
    borders->GetNextAssoc(position, table, boxes);
    for (INT_PTR i = 0; i < boxes->GetSize(); ++i) delete boxes->GetAt(i);
    delete boxes;
  }
  borders->RemoveAll();
}

// The caller must have started the print job, since only pages are started and ended here. Once
// printing has begun, a page that fails ends the loop but not the method, so OnEndPrinting, the
// table layout and the return of the canvas's page setup still take place.
bool KcPrintArea::PrintPages(CDC* printer) {
  if (printer == nullptr || m_canvas == nullptr || m_pages <= 0) return false;
  const int dpiX = printer->GetDeviceCaps(LOGPIXELSX), dpiY = printer->GetDeviceCaps(LOGPIXELSY);
  if (dpiX <= 0 || dpiY <= 0) return false;
  // The device's origin is the corner of the printable part, not of the paper. A margin of 600
  // units on a printer that cannot print the first 100 therefore starts at 500.
  const CPoint unprintable(printer->GetDeviceCaps(PHYSICALOFFSETX), printer->GetDeviceCaps(PHYSICALOFFSETY));
  const CPoint origin(m_pageSetup != nullptr ? static_cast<int>(m_pageSetup->LeftMargin().Inches() * dpiX) : 0,
                      m_pageSetup != nullptr ? static_cast<int>(m_pageSetup->TopMargin().Inches() * dpiY) : 0);
  // Wormhole scenes are loaded for the printer before the first page is drawn.
  LoadWormholes(m_canvas, printer);
  // The page setup the pages were laid out for answers the objects'
  // questions while they print (a table asks whether it breaks).
  KcPageSetup* const canvasSetup = m_canvas->GetPageSetupInfo();
  if (m_pageSetup != nullptr) m_canvas->SetPageSetupInfo(m_pageSetup);
  m_canvas->OnBeginPrinting(printer, nullptr);
  bool done = true;
  for (int page = 1; page <= m_pages && done; ++page) {
    if (printer->StartPage() <= 0) {
      done = false;
      break;
    }
    const KcWBox world = GetPageWorldDimensions(page);
    KcSBox screen;
    m_canvas->Convert(world, screen);
    // The mapping and the clipping set for this page are undone by RestoreDC, so the next page
    // does not inherit them.
    const int saved = printer->SaveDC();
    // Window and viewport extents take effect only in a mapping mode that leaves them free. The
    // page's screen box is then stretched over its size on paper: 6.5 inches at 600 dpi make 3900
    // units.
    printer->SetMapMode(MM_ANISOTROPIC);
    printer->SetWindowOrg(screen.left(), screen.top());
    // An extent of 0 is not valid, so a page that rounds to nothing on screen still gets 1.
    printer->SetWindowExt(std::max<LONG>(1, screen.width()), std::max<LONG>(1, screen.height()));
    printer->SetViewportOrg(origin.x - unprintable.x, origin.y - unprintable.y);
    printer->SetViewportExt(static_cast<int>(m_pageWidthInches * dpiX), static_cast<int>(m_pageHeightInches * dpiY));
    // The clip box is in screen units, so it must follow the mapping. It keeps graphics that reach
    // over from neighbouring pages out of the margins.
    printer->IntersectClipRect(CRect(screen));
    KcDrawContext context(m_canvas, printer);
    // The context is given the address of `world`, which lives until this page is drawn.
    context.SetInvalidRect(&world);
    m_canvas->DrawAll(&context);
    printer->RestoreDC(saved);
    if (printer->EndPage() <= 0) done = false;
  }
  m_canvas->OnEndPrinting(printer, nullptr);
  // Back from the pages, split tables put their rows where the screen has
  // them.
  KcDrawContext after(m_canvas, printer);
  after.SetPostPrint(1);
  for (POSITION position = m_topLevel.GetHeadPosition(); position != nullptr;)
    if (auto* table = dynamic_cast<KcTableObj*>(m_topLevel.GetNext(position)))
      table->LayoutTable(false, nullptr, nullptr, &after);
  // The canvas gets its own page setup back only after the tables have been laid out again.
  m_canvas->SetPageSetupInfo(canvasSetup);
  return done;
}

// Wormholes are collected first and loaded afterwards, so no scene is loaded while the display
// list is being walked. A wormhole without a window is passed over.
void KcPrintArea::LoadWormholes(KcGraphicCanvas* canvas, CDC* printer) {
  KcDisplayList* list = canvas != nullptr ? canvas->GetDisplayList() : nullptr;
  if (list == nullptr) return;
  KcWormholeObjDLP wormholes;
  KcGetWormholeGraphicVisitor visitor(&wormholes);
  const KcGraphicObjDLP& objects = list->get_objects();
  for (POSITION position = objects.GetHeadPosition(); position != nullptr;) {
    if (KcGraphicObj* graphic = objects.GetNext(position)) graphic->Traverse(&visitor);
  }
  for (POSITION position = wormholes.GetHeadPosition(); position != nullptr;) {
    KcWormholeObj* wormhole = wormholes.GetNext(position);
    if (KcWormholeWnd* window = wormhole != nullptr ? wormhole->GetWormholeWnd() : nullptr)
      window->LoadSceneForPrinting(printer);
  }
}

// ------------------------------------------------------------------- visitors

KcGetTopLevelGraphicVisitor::KcGetTopLevelGraphicVisitor(const KcWBox& box, KcGraphicObjDLP* list)
    : KcGlyphVisitor(true), m_box(box), m_list(list) {}

// A graphic is top-level when its parent is a composite that stands directly in a scene. Parts
// nested deeper are left out and move with their ancestor. A table counts at any depth, provided
// it has a grandparent.
bool KcGetTopLevelGraphicVisitor::IsTopLevelObject(KcGraphicObj* graphic) {
  KcGlyph* parent = graphic != nullptr ? graphic->GetParent() : nullptr;
  KcGlyph* grandparent = parent != nullptr ? parent->GetParent() : nullptr;
  if (grandparent == nullptr) return false;
  if (dynamic_cast<KcTableObj*>(graphic) != nullptr) return true;
  return dynamic_cast<KcCompositeObj*>(parent) != nullptr && dynamic_cast<KcSceneObj*>(grandparent) != nullptr;
}

bool KcGetTopLevelGraphicVisitor::VisitGraphicObj(KcGraphicObj* graphic) {
  if (IsTopLevelObject(graphic)) {
    const KcWBox box = BoxOf(graphic);
    // The graphic must lie wholly inside the box; overlapping is not enough. The search in the
    // list keeps out one that is already there.
    if (m_box.Contains(&box) && m_list->Find(graphic) == nullptr) m_list->AddTail(graphic);
  }
  return true;
}

// Children are visited when their parent touches the box, even if the parent is not wholly inside,
// since a child may still be.
bool KcGetTopLevelGraphicVisitor::TraverseChildren(KcGraphicObj* graphic) {
  const KcWBox box = BoxOf(graphic);
  return m_box.Contains(&box) || m_box.Overlaps(&box);
}

KcGetWormholeGraphicVisitor::KcGetWormholeGraphicVisitor(KcWormholeObjDLP* list)
    : KcGlyphVisitor(true), m_list(list) {}

bool KcGetWormholeGraphicVisitor::VisitGraphicObj(KcGraphicObj* graphic) {
  if (auto* wormhole = dynamic_cast<KcWormholeObj*>(graphic)) m_list->AddTail(wormhole);
  return true;
}
