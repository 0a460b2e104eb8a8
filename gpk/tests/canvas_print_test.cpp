// Printing a canvas: the view fitted onto the page inside the margins, the
// page background and preview frame, the printer settings of the print
// dialog's printer, and whole print jobs down to the PDF they write (read
// back with poppler's pdfinfo and pdftoppm).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gpk/canvas/graphic_canvas.h"
#include "gpk/canvas/page_setup.h"
#include "gpk/canvas/page_setup_dialogs.h"
#include "gpk/tests/drawing_surface.h"
#include "gpk/tests/rendered_pdf_page.h"
#include "gpk/tests/test_glyphs.h"
#include "platform/afx/print_info.h"
#include "platform/afx/win_app.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/memory.h"
#include "platform/user/user.h"
#include "resources/sharedres/resource.h"
#include "platform/gdi/tests/test_colors.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::NearColor;
using gpk_test::PdfPageCount;
using gpk_test::Ref;
using gpk_test::RenderedPage;
using gpk_test::RenderPdfPage;
using gpk_test::TestBox;

using korvane::test::kWhite;
// The background differs from white mainly in its blue part, which is enough to tell the painted
// view from bare paper in a rendered page.
constexpr COLORREF kBackground = RGB(255, 250, 200);
constexpr COLORREF kBoxColor = RGB(30, 60, 200);
constexpr COLORREF kAboveColor = RGB(200, 40, 40);

// A canvas without host window whose view is width x height device units.
Ref<KcGraphicCanvas> ViewOf(LONG width, LONG height) {
  // Without a window there is no client area to take a size from, so the view's size is set by
  // hand.
  Ref<KcGraphicCanvas> canvas(new KcGraphicCanvas(nullptr));
  canvas->SetViewWidth(width);
  canvas->SetViewHeight(height);
  return canvas;
}

// A printer context on paper of the size in tenths of a millimetre (600
// device units per inch), marked as printing.
class Printer {
 public:
  // dmFields names the members that count, so only the paper size is overridden. 2032 tenths of a
  // millimetre are 8 inches, or 4800 units at 600 per inch. The printing framework would normally
  // set m_bPrinting; no framework runs here, so it is set directly.
  Printer(short widthTenthsMm, short heightTenthsMm) {
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_PAPERWIDTH | DM_PAPERLENGTH;
    mode.dmPaperWidth = widthTenthsMm;
    mode.dmPaperLength = heightTenthsMm;
    m_dc.CreateDC("WINSPOOL", "Any printer", nullptr, &mode);
    m_dc.m_bPrinting = TRUE;
  }
  CDC& dc() { return m_dc; }

 private:
  CDC m_dc;
};

// 8 by 10 inches: 4800 by 6000 device units with no unprintable edge.
Printer EightByTenInches() { return Printer(2032, 2540); }

// A folder of its own for a test's PDF files.
std::filesystem::path PrintFolder(const std::string& name) {
  // The environment must define TMP. The folder is emptied first, so that a PDF left by an earlier
  // run cannot make a test pass.
  const std::filesystem::path folder = std::filesystem::path(std::getenv("TMP")) / ("canvas-print-" + name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// The printing host's sequence over the pages of the print information:
// each page prepared and drawn by the canvas; `beforePage` may move the view.
void PrintJob(KcGraphicCanvas& canvas, CPrintInfo& info, CDC& dc, const std::string& pdf,
              const RECT* margins, const std::function<void(UINT page)>& beforePage = {}) {
  // The third string is the output file, which sends the job to this PDF.
  DOCINFOA doc{sizeof(DOCINFOA), "Canvas", pdf.c_str(), nullptr, 0};
  // A failed ASSERT returns from this function only and the calling test carries on, which is why
  // the tests check the page count of the PDF afterwards.
  ASSERT_GT(::StartDocA(dc.m_hDC, &doc), 0);
  canvas.OnBeginPrinting(&dc, &info);
  // The range comes from the print information and is read again for each page; clearing
  // m_bContinuePrinting ends the job early.
  for (info.m_nCurPage = info.GetFromPage(); info.m_nCurPage <= info.GetToPage() && info.m_bContinuePrinting;
       ++info.m_nCurPage) {
    // The view must move before PrepareDC and Draw, or the page would still show the previous
    // view.
    if (beforePage) beforePage(info.m_nCurPage);
    ASSERT_GT(::StartPage(dc.m_hDC), 0);
    // PrepareDC changes the mapping, the origin and the clipping. Restoring the context after each
    // page lets the next one start from the same state, so that nothing builds up from page to
    // page.
    const int saved = dc.SaveDC();
    canvas.PrepareDC(&dc, &info, margins);
    canvas.Draw(&dc);
    dc.RestoreDC(saved);
    ASSERT_GT(::EndPage(dc.m_hDC), 0);
  }
  canvas.OnEndPrinting(&dc, &info);
  ASSERT_GT(::EndDoc(dc.m_hDC), 0);
}

// A position in pixels of the rendered page, with the colour expected there and a name for the
// failure message.
struct Pixel {
  int x, y;
  COLORREF color;
  const char* what;
};

// The bounds are asserted before the pixel is read, so a page of the wrong size fails cleanly.
// Colours are compared with a tolerance, since they have passed through a PDF and a renderer.
void ExpectPixels(const RenderedPage& page, std::initializer_list<Pixel> pixels) {
  for (const Pixel& p : pixels) {
    ASSERT_LT(p.x, page.width);
    ASSERT_LT(p.y, page.height);
    EXPECT_TRUE(NearColor(page.At(p.x, p.y), p.color)) << p.what << " at (" << p.x << ", " << p.y << ")";
  }
}

// ---------------------------------------------------------- fitting the view

TEST(CanvasPrint, FitsTheViewInsideTheMarginsAndCentresIt) {
  // The scale is the smaller of the two ratios: 4800/800 = 6 against 6000/600 = 10 gives 6. The
  // view is then 3600 units high, and half of the 2400 left over is the origin's 1200. The print
  // rectangle is the whole area inside the margins in view units: -1200/6 = -200 at the top and
  // 4800/6 = 800 at the bottom. In the last case the margins leave 4200 by 5400, so 1800 are left
  // over and the origin is 900 down.
  const struct {
    const char* what;
    LONG viewWidth, viewHeight;
    std::optional<RECT> margins;  // twips
    LONG windowExtent, viewportExtent;
    CPoint viewportOrigin;
    CRect printRect;
  } cases[] = {
      {"800x600 on 4800x6000: the width limits, scale 6, 1200 below the top", 800, 600, std::nullopt, 800, 4800,
       CPoint(0, 1200), CRect(0, -200, 800, 800)},
      {"a tall view: the height limits and it is centred across", 600, 800, std::nullopt, 800, 6000,
       CPoint(150, 0), CRect(-20, 0, 620, 800)},
      {"one inch at the left and bottom: the rest holds the view at scale 6", 700, 600, RECT{1440, 0, 0, 1440},
       700, 4200, CPoint(600, 900), CRect(0, -150, 700, 750)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Ref<KcGraphicCanvas> canvas = ViewOf(c.viewWidth, c.viewHeight);
    Printer printer = EightByTenInches();
    CDC& dc = printer.dc();
    ASSERT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), 4800);
    ASSERT_EQ(dc.GetDeviceCaps(PHYSICALHEIGHT), 6000);
    CPrintInfo info;
    // A null pointer stands for no margins at all.
    canvas->PrepareDC(&dc, &info, c.margins ? &*c.margins : nullptr);
    EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
    // Both axes get the same extents, taken from the side that limits the scale, so the picture is
    // never stretched.
    EXPECT_EQ(dc.GetWindowExt(), CSize(c.windowExtent, c.windowExtent));
    EXPECT_EQ(dc.GetViewportExt(), CSize(c.viewportExtent, c.viewportExtent));
    EXPECT_EQ(dc.GetViewportOrg(), c.viewportOrigin);
    EXPECT_EQ(canvas->GetPrintRect(), c.printRect);
    CRect clip;
    // GetClipBox answers in logical units, so once the mapping is set it can be compared with the
    // print rectangle directly.
    dc.GetClipBox(&clip);
    EXPECT_EQ(clip, c.printRect) << "drawing is clipped to the printable area";
  }
}

TEST(CanvasPrint, LeavesTheDcAsItWasWhenNothingFits) {
  // Four inches at the left and five at the right need nine, but the page is eight inches wide.
  const RECT overlapping{4 * 1440, 0, 5 * 1440, 0};
  const struct {
    const char* what;
    LONG viewWidth, viewHeight;
    const RECT* margins;
    bool withInfo;
  } cases[] = {
      {"margins wider than the page", 800, 600, &overlapping, true},
      {"a view without width", 0, 600, nullptr, true},
      {"a view without height", 800, 0, nullptr, true},
      {"no print information", 800, 600, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Ref<KcGraphicCanvas> canvas = ViewOf(c.viewWidth, c.viewHeight);
    Printer printer = EightByTenInches();
    CPrintInfo info;
    // Each case would give an empty area or no usable scale, so the call must return before it
    // touches the mapping, the origin or the print rectangle.
    canvas->PrepareDC(&printer.dc(), c.withInfo ? &info : nullptr, c.margins);
    EXPECT_EQ(printer.dc().GetMapMode(), MM_TEXT);
    EXPECT_EQ(printer.dc().GetViewportOrg(), CPoint(0, 0));
    EXPECT_TRUE(canvas->GetPrintRect().IsRectNull());
  }
}

// ------------------------------------------------ background and preview frame

TEST(CanvasPrint, PageBackgroundAndPreviewFrame) {
  Ref<KcGraphicCanvas> canvas = ViewOf(40, 40);
  gpk_test::DrawingSurface surface(40, 40);
  CBrush blue(RGB(0, 0, 255));
  CBrush* old = surface.dc().SelectObject(&blue);
  // The rectangle grows by 2 on each side to (8, 8)-(32, 32), so pixel 8 is painted and pixel 7 is
  // not. Output and measuring context are the same here, which means a real printer and therefore
  // no frame.
  canvas->ShowPrintPreviewBorder(&surface.dc(), CRect(10, 10, 30, 30));
  EXPECT_EQ(surface.At(20, 20), RGB(0, 0, 255)) << "without a background colour: the DC's brush";
  EXPECT_EQ(surface.At(8, 8), RGB(0, 0, 255)) << "grown by 2 units";
  EXPECT_EQ(surface.At(7, 7), kWhite);
  EXPECT_EQ(surface.Count(CRect(0, 0, 40, 40), RGB(0, 0, 0)), 0) << "no frame on the printer itself";

  surface.Fill(kWhite);
  canvas->SetPrinterBkColor(kBackground);
  canvas->ShowPrintPreviewBorder(&surface.dc(), CRect(10, 10, 30, 30));
  EXPECT_EQ(surface.At(20, 20), kBackground);
  EXPECT_EQ(surface.At(30, 30), kBackground);
  EXPECT_EQ(surface.At(33, 33), kWhite);
  // The old brush goes back before `blue` is destroyed, because a GDI object must not be deleted
  // while it is selected.
  surface.dc().SelectObject(old);

  // A preview measures on one context and draws on another: a dashed dark
  // red frame.
  surface.Fill(kWhite);
  gpk_test::DrawingSurface measuring(4, 4);
  CDC preview;
  // Different handles for output and attributes are what marks a context as a preview.
  preview.SetOutputDC(surface.dc().m_hDC);
  preview.SetAttribDC(measuring.dc().m_hDC);
  canvas->ShowPrintPreviewBorder(&preview, CRect(10, 10, 30, 30));
  // Both handles belong to the two surfaces. They are let go here so that the preview's destructor
  // does not delete them.
  preview.ReleaseOutputDC();
  preview.ReleaseAttribDC();
  // The strip is one pixel wide and 24 high. A solid line would fill all 24, so a count from 5 to
  // 23 means dashes.
  EXPECT_GT(surface.Count(CRect(8, 8, 9, 32), RGB(125, 0, 0)), 4) << "the left edge of the frame";
  EXPECT_LT(surface.Count(CRect(8, 8, 9, 32), RGB(125, 0, 0)), 24) << "dashed, not solid";
  EXPECT_EQ(surface.At(20, 20), kBackground);
}

// ------------------------------------------------------------ printer settings

TEST(CanvasPrint, PrinterSettingsFollowTheDialogsDeviceMode) {
  Ref<KcGraphicCanvas> canvas = ViewOf(800, 600);
  CPrintInfo info;
  // Until the dialog has a device mode, the setters fail and the getters fall back to portrait and
  // letter, even when there is no print information.
  EXPECT_FALSE(canvas->SetPrinterPageOrientation(&info, true)) << "no device mode yet";
  EXPECT_FALSE(canvas->SetPrinterPaperSize(&info, DMPAPER_A4));
  EXPECT_FALSE(canvas->GetPrinterPageOrientation(&info));
  EXPECT_EQ(canvas->GetPrinterPaperSize(&info), DMPAPER_LETTER);
  EXPECT_EQ(canvas->GetPrinterPaperSize(nullptr), DMPAPER_LETTER);

  // Fetches the default printer's device mode and names without showing a dialog.
  ASSERT_TRUE(info.m_pPD->GetDefaults());
  // Created before any setting changes, so the widths read below show that this existing context
  // is updated along with the device mode.
  HDC printer = info.m_pPD->CreatePrinterDC();
  ASSERT_NE(printer, nullptr);
  EXPECT_EQ(GetDeviceCaps(printer, PHYSICALWIDTH), 5100) << "letter in portrait";
  ASSERT_TRUE(canvas->SetPrinterPageOrientation(&info, true));
  EXPECT_TRUE(canvas->GetPrinterPageOrientation(&info));
  EXPECT_EQ(GetDeviceCaps(printer, PHYSICALWIDTH), 6600) << "the dialog's printer DC follows";
  ASSERT_TRUE(canvas->SetPrinterPaperSize(&info, DMPAPER_A4));
  EXPECT_EQ(canvas->GetPrinterPaperSize(&info), DMPAPER_A4);
  // At 600 per inch, A4's 297 mm are 7016 units and its 210 mm are 4961; landscape reports the
  // longer side as the width.
  EXPECT_EQ(GetDeviceCaps(printer, PHYSICALWIDTH), 7016) << "A4 in landscape";
  ASSERT_TRUE(canvas->SetPrinterPageOrientation(&info, false));
  EXPECT_FALSE(canvas->GetPrinterPageOrientation(&info));
  EXPECT_EQ(GetDeviceCaps(printer, PHYSICALWIDTH), 4961);

  DeleteDC(printer);
  // GetDefaults allocated these two blocks as global memory, and the test frees them itself.
  GlobalFree(info.m_pPD->m_pd.hDevMode);
  GlobalFree(info.m_pPD->m_pd.hDevNames);
}

// ------------------------------------------------------------ the print sequence

TEST(CanvasPrint, PrintingRunsFromBeginToEndAndRepaintsTheHost) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, "Canvas host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
  Ref<KcGraphicCanvas> canvas(new KcGraphicCanvas(&host));
  // Creating a visible window leaves it waiting to be painted. Clearing that first means that a
  // later update region can only come from the printing calls.
  host.ValidateRect(nullptr);
  Printer printer = EightByTenInches();
  CPrintInfo info;
  info.m_bPreview = TRUE;
  EXPECT_FALSE(canvas->IsPrinting());
  canvas->OnBeginPrinting(&printer.dc(), &info);
  EXPECT_TRUE(canvas->IsPrinting());
  EXPECT_TRUE(canvas->GetPrintPreview());
  EXPECT_EQ(canvas->GetPrintDC(), &printer.dc());
  CRect update;
  // Beginning to print must not ask for a repaint; only the end does.
  EXPECT_FALSE(host.GetUpdateRect(&update));
  canvas->OnEndPrinting(&printer.dc(), &info);
  EXPECT_FALSE(canvas->IsPrinting());
  EXPECT_FALSE(canvas->GetPrintPreview());
  EXPECT_TRUE(host.GetUpdateRect(&update)) << "the screen picture comes back";
  // The canvas lets go of its host before the window is destroyed.
  canvas->DetachWindow();
  host.DestroyWindow();
}

// A canvas of 800 by 600 with a blue box whose device rectangle is (100, 300)
// to (300, 500) at the viewpoint (0, 0), and a red one above the view, at
// (100, -150) to (300, -50).
struct BoxScene {
  // World y grows upwards and device y downwards, so the world box from -500 to -300 lies at 300
  // to 500 on the device, and a positive y lies above the view. The canvas is the first member
  // because both boxes are built with it.
  BoxScene()
      : canvas(ViewOf(800, 600)),
        box(new TestBox(canvas, KcWBox(100, -500, 300, -300), kBoxColor)),
        above(new TestBox(canvas, KcWBox(100, 50, 300, 150), kAboveColor)) {
    canvas->AddObj(box);
    canvas->AddObj(above);
    canvas->SetPrinterBkColor(kBackground);
  }
  Ref<KcGraphicCanvas> canvas;
  Ref<TestBox> box;
  Ref<TestBox> above;
};

TEST(CanvasPrint, AMultiPagePrintWritesOnePdfPagePerPage) {
  const std::filesystem::path folder = PrintFolder("pages");
  BoxScene scene;
  Printer printer = EightByTenInches();
  CPrintInfo info;
  info.SetMaxPage(3);
  // Page n shows the view n - 1 view widths to the right: the box is on the
  // first page only.
  const std::string pdf = (folder / "pages.pdf").string();
  PrintJob(*scene.canvas, info, printer.dc(), pdf, nullptr, [&](UINT page) {
    // Page 2 looks from x = 800, which puts the box at -700 to -500, outside the view.
    const KcWPoint viewpoint(800.0 * (page - 1), 0);
    scene.canvas->SetKorscopepoint(&viewpoint);
  });
  EXPECT_EQ(PdfPageCount(pdf), 3);
  EXPECT_FALSE(scene.canvas->IsPrinting());
  int logical = 0, device = 0;
  scene.canvas->GetPrintScaleFactor(logical, device);
  EXPECT_EQ(logical, 96) << "type sizes stay in the view's units";
  EXPECT_EQ(device, 600) << "the printer's pixels, taken when drawing";

  // At 50 per inch the page is 400 by 500 pixels; the view (scale 6) covers
  // (0, 100) to (400, 400) and the box (50, 250) to (150, 350). The page
  // shows more of the world than the view: the box above the view prints at
  // (50, 25) to (150, 75).
  RenderedPage first = RenderPdfPage(pdf, 1, 50, "canvas_print_page1.png");
  ASSERT_EQ(first.width, 400);
  ASSERT_EQ(first.height, 500);
  // 600 units per inch shown at 50 make 12 units a pixel, so a view unit covers 6/12 = half a
  // pixel: x = 100 lands on 50, and y = 300 on 100 + 150 = 250. The background fills only the
  // view, while objects are drawn over the whole print rectangle. That is why (300, 50) is white
  // although the red box shows at the same height.
  ExpectPixels(first, {{100, 300, kBoxColor, "the box"},
                       {200, 300, kBackground, "the view beside the box"},
                       {10, 110, kBackground, "the view's top-left corner"},
                       {300, 50, kWhite, "above the view"},
                       {100, 50, kAboveColor, "the box above the view, on the page"},
                       {200, 450, kWhite, "below the view"}});
  // The background is still painted although no object is in view.
  RenderedPage second = RenderPdfPage(pdf, 2, 50, "canvas_print_page2.png");
  ExpectPixels(second, {{100, 300, kBackground, "no box on the second page"}});
}

TEST(CanvasPrint, PrintsThroughThePrintDialogInTheSetupsOrientationAndMargins) {
  const std::filesystem::path folder = PrintFolder("dialog");
  CWinApp app("Canvas print test");
  BoxScene scene;
  KcPageSetup pageSetup(KcPageSetup::GRAPHICS);  // landscape, half-inch margins
  scene.canvas->SetPageSetupInfo(&pageSetup);

  // Answers the dialog in place of a user, so DoModal returns at once, and records the template of
  // each dialog so the test can check that just the print dialog was shown.
  struct Responder : korvane::ModalResponder {
    std::vector<UINT> dialogs;
    std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& query) override {
      dialogs.push_back(query.templateId);
      return korvane::DialogAnswer{{korvane::DialogControlValue::Text(IDC_PRINT_FROM, "1"),
                                    korvane::DialogControlValue::Text(IDC_PRINT_TO, "2")},
                                   IDOK};
    }
  } responder;
  // Declared after the responder, so it is uninstalled before the responder goes away.
  korvane::ScopedModalResponder installed(responder);

  CPrintInfo info;
  // CPrintInfo creates a print dialog of its own and deletes whatever m_pPD points to at its end,
  // so the first one is freed here and its replacement must come from new.
  delete info.m_pPD;
  info.m_pPD = new KcPrintDlg(&pageSetup, FALSE, PD_ALLPAGES | PD_NOSELECTION, nullptr);
  ASSERT_EQ(info.m_pPD->DoModal(), IDOK);
  ASSERT_EQ(responder.dialogs, std::vector<UINT>{IDD_PRINT});
  // The range typed into the dialog is what PrintJob loops over.
  EXPECT_EQ(info.GetFromPage(), 1u);
  EXPECT_EQ(info.GetToPage(), 2u);
  // Done before the context is attached and measured, so the page is already in landscape when the
  // view is fitted.
  ASSERT_TRUE(scene.canvas->SetPrinterPageOrientation(&info, pageSetup.IsLandscape()));

  CDC dc;
  ASSERT_TRUE(dc.Attach(info.m_pPD->GetPrinterDC()));
  dc.m_bPrinting = TRUE;
  EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), 6600) << "letter in landscape";
  // PrepareDC expects margins in twips; half an inch is 720, or 300 device units.
  const CRect margins = pageSetup.GetMarginRect(KcDimension::twips);
  const std::string pdf = (folder / "dialog.pdf").string();
  // Nothing moves the view between pages, so both show the same picture and only the first is
  // examined below.
  PrintJob(*scene.canvas, info, dc, pdf, &margins);
  dc.DeleteDC();
  EXPECT_EQ(PdfPageCount(pdf), 2);

  // At 50 per inch the page is 550 by 425 pixels; inside the half-inch
  // margins 6000 by 4500 device units hold the view at scale 7.5, from
  // (25, 25) to (525, 400); the box covers (87, 212) to (162, 337).
  RenderedPage page = RenderPdfPage(pdf, 1, 50, "canvas_print_dialog.png");
  ASSERT_EQ(page.width, 550);
  ASSERT_EQ(page.height, 425);
  // 6000/800 and 4500/600 are both 7.5, so the view fills the margins exactly with nothing left to
  // centre, and its opposite corners can both be checked. The margins are 25 pixels wide; the
  // points at 12 and 415 lie inside them.
  ExpectPixels(page, {{125, 275, kBoxColor, "the box"},
                      {300, 275, kBackground, "the view beside the box"},
                      {30, 30, kBackground, "the view's top-left corner"},
                      {520, 395, kBackground, "the view's bottom-right corner"},
                      {12, 200, kWhite, "the left margin"},
                      {300, 12, kWhite, "the top margin"},
                      {300, 415, kWhite, "the bottom margin"}});
}

}  // namespace
