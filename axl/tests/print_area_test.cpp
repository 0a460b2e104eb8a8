// Printing a scene: the grid of pages over the print area (numbered row by
// row, edges inclusive), horizontal breaks that move a cut object and those
// right of it onto the next page, tables split between their rows with no
// allowance, and a whole job written to a PDF read back with pdftoppm.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "axl/tests/print_job.h"
#include "axl/world/print_area.h"
#include "axl/world/scene_obj.h"
#include "axl/world/table_obj.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/canvas/page_setup.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/props/field_variant.h"
#include "gpk/tests/collecting_context.h"
#include "gpk/tests/rendered_pdf_page.h"
#include "gpk/tests/test_glyphs.h"
#include "platform/gdi/tests/test_colors.h"

// The pictures of printed pages go beside the build's other pictures.
std::string gpk_test::PicturePath(const std::string& name) { return std::string(KORVANE_BINARY_DIR) + "/" + name; }

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Ref;
using gpk_test::TestBox;

// A scene on a canvas whose top-level graphics are boxes (and tables) in
// one composite, placed in inches from the canvas origin (y up); letter
// paper with half-inch margins gives pages of 7.5 by 10 inches.
class PrintScene : public ::testing::Test {
 protected:
  void SetUp() override {
    m_canvas = gpk_test::MakeTestCanvas(800, 600);
    m_scene = new KcSceneObj("Scene", m_canvas);
    m_canvas->AddObj(m_scene);
    m_composite = new KcCompositeObj(m_canvas, nullptr);
    m_scene->AddDisplayObject(m_composite);
    m_composite->Release();
    m_canvas->InchesToWorldDim(1, &m_inch, false);
    ASSERT_TRUE(m_printer.ready);
  }
  void TearDown() override {
    KcPrintArea::ClearCanvasMaps(m_canvas);
    m_scene->ClearDisplayObjects();
    m_canvas->RemoveObj(m_scene);
    m_scene->Release();
    m_pageSetup->Release();
  }

  // A box from (x1, y1) to (x2, y2) inches.
  TestBox* Box(double x1, double y1, double x2, double y2, COLORREF fill = RGB(30, 60, 200)) {
    auto* box = new TestBox(m_canvas, Inches(x1, y1, x2, y2), fill);
    m_children.AddTail(box);
    box->Release();
    return box;
  }
  KcWBox Inches(double x1, double y1, double x2, double y2) const {
    return KcWBox(x1 * m_inch, y1 * m_inch, x2 * m_inch, y2 * m_inch);
  }
  // The children go into the composite, the boxes up to the scene.
  void Place() {
    m_composite->SetChildObjects(&m_children);
    m_composite->UpdateCompositeBox();
    m_scene->UpdateCompositeBox();
  }

  Ref<KcGraphicCanvas> m_canvas;
  KcSceneObj* m_scene = nullptr;
  KcCompositeObj* m_composite = nullptr;
  KcGraphicObjDLP m_children;
  KcPageSetup* m_pageSetup = new KcPageSetup;
  axl_test::DefaultPrinter m_printer;
  CPrintDialog& m_dialog = m_printer.dialog;
  double m_inch = 0;
};

TEST_F(PrintScene, PagesAreNumberedRowByRowWithInclusiveEdges) {
  Box(0, 0, 1, 1);
  Box(21, -14, 22, -13);  // 22 by 15 inches: 3 pages wide, 2 high
  Place();
  KcPrintArea area(m_canvas, m_pageSetup);
  ASSERT_TRUE(area.Initialize(&m_dialog, false));
  EXPECT_NEAR(area.GetPageWidthInches(), 7.5, 1e-6);
  EXPECT_NEAR(area.GetPageHeightInches(), 10, 1e-6);
  EXPECT_EQ(area.GetNumPagesWide(), 3);
  EXPECT_EQ(area.GetNumPagesHigh(), 2);
  EXPECT_EQ(area.GetNumPages(), 6);
  EXPECT_EQ(area.GetPageWorldDimensions(5), Inches(7.5, -19, 15, -9)) << "the middle of the second row";
  EXPECT_EQ(area.GetPageWorldDimensions(7), KcWBox());
  const KcSBox one = area.GetPageDimensions(1), five = area.GetPageDimensions(5);
  EXPECT_EQ(five.left() - one.left(), area.GetPageWidthScreen());
  EXPECT_EQ(five.top() - one.top(), area.GetPageHeightScreen());

  struct Case {
    KcWBox box;
    bool fits;
    int page;
  };
  const Case cases[] = {
      {Inches(8, -12, 9, -11), true, 5},
      {Inches(6.5, 0, 7.5, 1), true, 1},   // on the right edge of page 1
      {Inches(6, -9, 7, -8), true, 1},     // on the bottom edge of page 1
      {Inches(7, -10, 8, -9), false, 1},   // its top-left corner alone on page 1
      {Inches(7, 0, 8, 1), false, 1},      // across pages 1 and 2
      {Inches(30, 0, 31, 1), false, -1},   // on no page
  };
  for (const Case& c : cases) {
    int page = -1;
    EXPECT_EQ(area.GetPrintPage(c.box, page), c.fits) << c.page;
    EXPECT_EQ(page, c.page);
  }
}

TEST_F(PrintScene, AnEmptySceneOrASmallOneIsOnePage) {
  Place();
  KcPrintArea empty(m_canvas, m_pageSetup);
  ASSERT_TRUE(empty.Initialize(&m_dialog, false));
  EXPECT_GE(empty.GetNumPages(), 1);
  EXPECT_FALSE(KcPrintArea(m_canvas, m_pageSetup).Initialize(nullptr, false));
  m_pageSetup->LeftMargin() = 5;
  m_pageSetup->RightMargin() = 5;
  EXPECT_FALSE(KcPrintArea(m_canvas, m_pageSetup).Initialize(&m_dialog, false)) << "no room inside the margins";
}

TEST_F(PrintScene, HorizontalBreaksMoveTheCutObjectAndThoseRightOfIt) {
  Box(0, 0, 1, 1);
  TestBox* cut = Box(7, -2, 8, -1);
  TestBox* right = Box(9, -2, 10, -1);
  TestBox* wide = Box(1, -6, 9, -5);  // wider than a page: never moved sideways
  Box(0, -14, 1, -13);
  Place();
  KcPrintArea area(m_canvas, m_pageSetup);
  area.SetInsertObjectBreaks(KcPrintArea::AxisHorizontal, false);
  ASSERT_TRUE(area.Initialize(&m_dialog, false));
  ASSERT_TRUE(area.Paginate());
  const double page2 = area.GetPageWorldDimensions(2).left();
  EXPECT_DOUBLE_EQ(cut->get_bbox().left(), page2 + 1);
  EXPECT_DOUBLE_EQ(right->get_bbox().left() - cut->get_bbox().left(), 2 * m_inch) << "the arrangement is kept";
  EXPECT_EQ(wide->moves, 0);
  KcWPoint* offset = nullptr;
  ASSERT_TRUE(m_canvas->GetOffsetsMap()->Lookup(cut, offset));
  EXPECT_DOUBLE_EQ(offset->x, page2 + 1 - 7 * m_inch);
  int page = 0;
  EXPECT_TRUE(area.GetPrintPage(cut->get_bbox(), page));
  EXPECT_EQ(page, 2);
}

// A table of `rows` boxes an inch high, its top left at (0, 0).
Ref<KcTableObj> InchRowTable(KcGraphicCanvas* canvas, double inch, int rows) {
  Ref<KcTableObj> table(new KcTableObj(canvas));
  KcGraphicObjDLP children;
  for (int i = 0; i < rows; ++i) {
    auto* row = new TestBox(canvas, KcWBox(0, 0, 2 * inch, inch));
    children.AddTail(row);
    row->Release();
  }
  table->SetChildObjects(&children);
  gpk_test::CollectingContext context;
  table->OnPropertiesBegin(&context);
  KcFieldVariant value;
  value.SetPoint(KcWPoint(0, 0));
  table->SetPropertyEx(&context, "Table", KcTableObj::LocationDispId, value);
  value.SetFloat(0);
  table->SetPropertyEx(&context, "Table", KcTableObj::CellSpacingDispId, value);
  table->SetPropertyEx(&context, "Table", KcTableObj::CellPaddingDispId, value);
  table->OnPropertiesComplete(&context);
  return table;
}

TEST_F(PrintScene, TablesSplitBetweenRowsWithNoAllowance) {
  Ref<KcTableObj> table = InchRowTable(m_canvas, m_inch, 14);
  ASSERT_TRUE(table->IsLaidOut());
  Box(0, 0.5, 1, 1.5);  // page 1 ends at -8.5 inches, inside row 9
  m_children.AddTail(table);
  Place();
  std::vector<KcGraphicObj*> rows;
  ASSERT_EQ(table->GetRowSet(rows), 14);
  KcPrintArea area(m_canvas, m_pageSetup);
  area.SetInsertObjectBreaks(KcPrintArea::AxisVertical, true);
  ASSERT_TRUE(area.Initialize(&m_dialog, false));
  const KcWBox page1 = area.GetPageWorldDimensions(1);
  // The first row that does not fit on page 1.
  size_t cut = 0;
  while (cut < rows.size() && rows[cut]->get_bbox().bottom() >= page1.bottom()) ++cut;
  ASSERT_EQ(cut, 8u);
  const KcWBox box = table->get_bbox();
  const double cutTop = rows[cut]->get_bbox().top();
  const double page2Top = area.GetPageWorldDimensions(1 + area.GetNumPagesWide()).top();
  ASSERT_TRUE(area.Paginate());

  KcWBoxPtrArray* borders = nullptr;
  ASSERT_TRUE(m_canvas->GetTableBordersMap()->Lookup(table, borders));
  ASSERT_EQ(borders->GetSize(), 2);
  EXPECT_EQ(*borders->GetAt(0), KcWBox(box.left(), cutTop, box.right(), box.top()));
  const double shift = page2Top - cutTop;
  EXPECT_EQ(*borders->GetAt(1), KcWBox(box.left(), rows.back()->get_bbox().bottom() + shift, box.right(), page2Top))
      << "the next page starts at the row, with nothing kept for a border";
  for (size_t i = 0; i < rows.size(); ++i) {
    KcWPoint* offset = nullptr;
    const bool moved = m_canvas->GetOffsetsMap()->Lookup(rows[i], offset);
    EXPECT_EQ(moved, i >= cut) << i;
    if (moved) {
      EXPECT_DOUBLE_EQ(offset->y, shift) << i;
    }
  }
}

TEST_F(PrintScene, AJobPrintsEachPageToThePdf) {
  const COLORREF blue = RGB(30, 60, 200), red = RGB(200, 40, 40);
  Box(1, -1, 3, 1, blue);
  Box(9, -12, 11, -11, red);  // the middle of page 4 of 2 by 2
  Place();
  KcPrintArea area(m_canvas, m_pageSetup);
  ASSERT_TRUE(area.Initialize(&m_dialog, false));
  ASSERT_EQ(area.GetNumPages(), 4);
  const std::filesystem::path folder = std::filesystem::path(std::getenv("TMP")) / "axl-print-area";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string pdf = (folder / "scene.pdf").string();
  axl_test::PrintToPdf(area, m_printer, pdf);
  ASSERT_EQ(gpk_test::PdfPageCount(pdf), 4);

  // At 20 dots per inch the printable area starts half an inch in: (10, 10).
  const gpk_test::RenderedPage first = gpk_test::RenderPdfPage(pdf, 1, 20, "axl_print_area_page1.png");
  const gpk_test::RenderedPage fourth = gpk_test::RenderPdfPage(pdf, 4, 20, "axl_print_area_page4.png");
  // The print area starts at the blue box's top left, (1, 1) inches.
  EXPECT_TRUE(gpk_test::NearColor(first.At(10 + 20, 10 + 20), blue));
  EXPECT_TRUE(gpk_test::NearColor(first.At(10 + 140, 10 + 180), korvane::test::kWhite));
  // Red at (9, -11.5) inches: page 4 starts at (8.5, -9), so 0.5 in and 2.5 down.
  EXPECT_TRUE(gpk_test::NearColor(fourth.At(10 + 20, 10 + 50), red));
  EXPECT_FALSE(gpk_test::NearColor(fourth.At(10 + 20, 10 + 10), red));
}

}  // namespace KORVANE_FILE_NAMESPACE
