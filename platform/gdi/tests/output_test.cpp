// Metafiles played into memory contexts, and printers writing PDF files that
// poppler's pdftoppm turns back into pictures.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/printer_output.h"
#include "platform/gdi/tests/gdi_test_support.h"
#include "platform/gdi/tests/test_page.h"
#include "platform/gdi/tests/test_colors.h"

namespace korvane::gdi::test {
namespace KORVANE_FILE_NAMESPACE {

using korvane::test::kWhite;
using korvane::test::kRed;

// True when stat succeeds on the path, whatever kind of entry it names. The printing tests use it
// for both sides: that a document left its file, and that an aborted one left none.
bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Records one red rectangle and hands back the closed metafile, which the caller must give to
// DeleteEnhMetaFile. With a null frame the header's frame follows from what was drawn, which the
// tests below rely on.
HENHMETAFILE RecordRedBox(const RECT* frame) {
  HDC dc = CreateEnhMetaFileA(nullptr, nullptr, frame, "Picture");
  HBRUSH red = CreateSolidBrush(kRed);
  HGDIOBJ old = SelectObject(dc, red);
  SelectObject(dc, GetStockObject(NULL_PEN));
  Rectangle(dc, 10, 10, 30, 20);  // without a pen: pixels 10..28 x 10..18
  // The old brush goes back in first, because a brush must not be deleted while a context still
  // has it selected.
  SelectObject(dc, old);
  DeleteObject(red);
  return CloseEnhMetaFile(dc);
}

TEST(Metafiles, HeaderBoundsFrameAndDescription) {
  HENHMETAFILE metafile = RecordRedBox(nullptr);
  ASSERT_NE(metafile, nullptr);
  ENHMETAHEADER header;
  ASSERT_EQ(GetEnhMetaFileHeader(metafile, sizeof header, &header), sizeof header);
  EXPECT_EQ(header.iType, static_cast<DWORD>(EMR_HEADER));
  EXPECT_EQ(header.dSignature, ENHMETA_SIGNATURE);
  // These bounds name the last inked pixel itself, so they end at 28 and 18, not one past it as a
  // RECT for drawing would.
  EXPECT_EQ((std::vector<LONG>{header.rclBounds.left, header.rclBounds.top,
                               header.rclBounds.right, header.rclBounds.bottom}),
            (std::vector<LONG>{10, 10, 28, 18}));
  // Hundredths of a millimetre at 96 pixels per inch.
  EXPECT_EQ(header.rclFrame.left, 265);
  // The frame reaches to the far edge of the last pixel: 29 * 2540 / 96 = 767.3 gives 767. Its
  // left side is 10 * 2540 / 96 = 264.6, rounded to 265.
  EXPECT_EQ(header.rclFrame.right, 767);
  EXPECT_EQ(header.szlDevice.cx, 1280);
  char description[32];
  // The count covers the seven letters and two closing nulls. The comparison gives the length 9
  // explicitly, since a plain C string would stop at the first null.
  ASSERT_EQ(GetEnhMetaFileDescriptionA(metafile, sizeof description, description), 9u);
  EXPECT_EQ(std::string(description, 9), std::string("Picture\0\0", 9));
  // A size of zero with no buffer asks how many bytes the header needs.
  EXPECT_EQ(GetEnhMetaFileHeader(metafile, 0, nullptr), sizeof header);
  DeleteEnhMetaFile(metafile);
}

TEST(Metafiles, PlayIntoTheirFrameOrScaled) {
  HENHMETAFILE metafile = RecordRedBox(nullptr);
  Canvas canvas(60, 40);
  // The rectangle has the recording's own 19 x 9 pixels, so the picture lands unscaled: its first
  // pixel at (10, 10), its last at (28, 18).
  RECT frame{10, 10, 29, 19};
  ASSERT_TRUE(PlayEnhMetaFile(canvas.dc(), metafile, &frame));
  EXPECT_EQ(canvas.At(10, 10), kRed);
  EXPECT_EQ(canvas.At(28, 18), kRed);
  EXPECT_EQ(canvas.At(29, 18), kWhite);
  EXPECT_EQ(canvas.At(9, 10), kWhite);
  // A copy outlives the original and plays stretched.
  HENHMETAFILE copy = CopyEnhMetaFileA(metafile, nullptr);
  ASSERT_TRUE(DeleteEnhMetaFile(metafile));
  EXPECT_FALSE(PlayEnhMetaFile(canvas.dc(), metafile, &frame));
  canvas.Fill(kWhite);
  // This is twice the recorded width (38 for 19) and the same height of 9. The ink must fill it to
  // its edges, because the frame fits the drawing without a margin.
  RECT wide{0, 20, 38, 29};
  ASSERT_TRUE(PlayEnhMetaFile(canvas.dc(), copy, &wide));
  RECT ink = canvas.InkBounds(kWhite);
  EXPECT_EQ((std::vector<LONG>{ink.left, ink.top, ink.right, ink.bottom}),
            (std::vector<LONG>{0, 20, 38, 29}));
  DeleteEnhMetaFile(copy);

  // A given frame of one inch maps the inch onto the rectangle.
  RECT inch{0, 0, 2540, 2540};
  HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &inch, nullptr);
  RECT all{0, 0, 96, 96};
  // At 96 pixels per inch this fills the one-inch frame exactly.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  HENHMETAFILE square = CloseEnhMetaFile(dc);
  EXPECT_EQ(GetObjectType(dc), 0u) << "closing deletes the recording context";
  canvas.Fill(kWhite);
  // The 96 recorded pixels shrink to 24, so pixel 23 is the last black one.
  RECT quarter{0, 0, 24, 24};
  PlayEnhMetaFile(canvas.dc(), square, &quarter);
  EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(23, 23), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(24, 23), kWhite);
  DeleteEnhMetaFile(square);
}

// A page rendered by pdftoppm: its size and RGB bytes.
struct Raster {
  int width = 0;
  int height = 0;
  // Rows follow each other without padding: pixel (x, y) starts at byte (y * width + x) * 3.
  std::vector<uint8_t> rgb;
  // Nothing checks the range, so x and y must lie inside the picture.
  COLORREF At(int x, int y) const {
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return RGB(p[0], p[1], p[2]);
  }
};

// Renders the PDF's first page with pdftoppm, and keeps a PNG of it for
// people to look at.
Raster Render(const std::string& pdf, const std::string& prefix, int dpi,
              const std::string& picture) {
  // With -singlefile the output is named prefix.ppm, without a page number, which is the name
  // opened below. The quotes hold paths with spaces together, such as "Test page.pdf".
  std::string command = "pdftoppm -r " + std::to_string(dpi) + " -singlefile '" + pdf + "' '" + prefix + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  Raster raster;
  std::ifstream file(prefix + ".ppm", std::ios::binary);
  std::string magic;
  int maxValue;
  file >> magic >> raster.width >> raster.height >> maxValue;
  // Exactly one whitespace byte parts the header from the pixels. Leaving it in the stream would
  // shift every colour by one byte.
  file.get();
  EXPECT_EQ(magic, "P6");
  raster.rgb.resize(static_cast<size_t>(raster.width) * raster.height * 3);
  file.read(reinterpret_cast<char*>(raster.rgb.data()), static_cast<std::streamsize>(raster.rgb.size()));
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, raster.width, raster.height);
  uint32_t* pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(image));
  // Cairo gives the row length in bytes, while the pointer steps over 32-bit pixels. A row may be
  // longer than the width, so the index below uses the stride.
  int stride = cairo_image_surface_get_stride(image) / 4;
  for (int y = 0; y < raster.height; ++y) {
    for (int x = 0; x < raster.width; ++x) {
      const uint8_t* p = &raster.rgb[(static_cast<size_t>(y) * raster.width + x) * 3];
      pixels[y * stride + x] = (p[0] << 16) | (p[1] << 8) | p[2];
    }
  }
  // Cairo has to be told that the pixels were written behind its back before it reads them again.
  cairo_surface_mark_dirty(image);
  EXPECT_EQ(cairo_surface_write_to_png(image, picture.c_str()), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(image);
  return raster;
}

// Compares channel by channel, with the tolerance itself still allowed: at 8, a red of 247 passes
// for 255 and 246 does not.
bool Near(COLORREF a, COLORREF b, int tolerance) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
         std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

TEST(Printing, TheDefaultPrinterWritesThePageAsPdf) {
  std::string folder = ScratchFolder("printing");
  // Files left by an earlier run would push this run's documents on to other names, as the second
  // document at the end shows.
  std::remove((folder + "/Test page.pdf").c_str());
  std::remove((folder + "/Test page (2).pdf").c_str());
  korvane::SetPrinterOutputFolder(folder);
  HDC printer = CreateDCA(nullptr, korvane::kDefaultPrinterName, nullptr, nullptr);
  ASSERT_NE(printer, nullptr);
  // No output path is given, so the file takes its name from the document and lands in the folder
  // set above.
  DOCINFOA doc{sizeof(DOCINFOA), "Test page", nullptr, nullptr, 0};
  ASSERT_GT(StartDocA(printer, &doc), 0);
  ASSERT_GT(StartPage(printer), 0);
  // The 800 x 600 page across the paper's width (8.5 inches).
  int width = GetDeviceCaps(printer, PHYSICALWIDTH);
  // The mode comes first, since the extents have no effect in a fixed mode such as MM_TEXT. In
  // MM_ISOTROPIC the window extent must also precede the viewport extent.
  SetMapMode(printer, MM_ISOTROPIC);
  SetWindowExtEx(printer, kTestPageWidth, kTestPageHeight, nullptr);
  SetViewportExtEx(printer, width, width * kTestPageHeight / kTestPageWidth, nullptr);
  DrawTestPage(printer);
  ASSERT_GT(EndPage(printer), 0);
  ASSERT_GT(EndDoc(printer), 0);
  std::string pdf = folder + "/Test page.pdf";
  ASSERT_TRUE(Exists(pdf));

  // At 60 pixels per inch a logical unit of the page is 60 * 8.5 / 800 pixels.
  Raster page = Render(pdf, folder + "/page", 60, PicturePath("test_page_printed.png"));
  // Letter paper at 60 pixels per inch: 8.5 * 60 = 510 and 11 * 60 = 660.
  EXPECT_EQ(page.width, 510);
  EXPECT_EQ(page.height, 660);
  double scale = 60 * 8.5 / kTestPageWidth;
  // Takes a point of the test page to its raster pixel, cutting off fractions: the scale is
  // 0.6375, so (240, 50) becomes (153, 31).
  auto at = [&](int x, int y) { return page.At(static_cast<int>(x * scale), static_cast<int>(y * scale)); };
  EXPECT_TRUE(Near(at(240, 50), RGB(255, 200, 120), 8)) << "the rectangle's fill";
  EXPECT_TRUE(Near(at(20, 200), RGB(255, 0, 0), 40)) << "the gradient's red end";
  EXPECT_TRUE(Near(at(700, 550), kWhite, 2)) << "empty paper";
  // Given in raster pixels, not page units: the drawing ends at about row 382 (600 * 0.6375).
  EXPECT_TRUE(Near(page.At(255, 650), kWhite, 2)) << "below the page's drawing";

  // The same document name again makes a second file, never replacing the first.
  ASSERT_GT(StartDocA(printer, &doc), 0);
  StartPage(printer);
  EndPage(printer);
  EndDoc(printer);
  EXPECT_TRUE(Exists(folder + "/Test page (2).pdf"));
  DeleteDC(printer);
}

TEST(Printing, ExplicitOutputAbortAndInformationContexts) {
  std::string folder = ScratchFolder("printing-output");
  std::string named = folder + "/named.pdf";
  std::remove(named.c_str());
  HDC printer = CreateDCA("WINSPOOL", "Any printer", nullptr, nullptr);
  DOCINFOA doc{sizeof(DOCINFOA), "Named", named.c_str(), nullptr, 0};
  ASSERT_GT(StartDocA(printer, &doc), 0);
  // The refused second start must leave the open document intact, as the page and EndDoc after it
  // still have to succeed.
  EXPECT_EQ(StartDocA(printer, &doc), SP_ERROR) << "one document at a time";
  StartPage(printer);
  EndPage(printer);
  ASSERT_GT(EndDoc(printer), 0);
  EXPECT_TRUE(Exists(named));
  // The finished file has to go first, or the check after AbortDoc would find this one.
  std::remove(named.c_str());
  ASSERT_GT(StartDocA(printer, &doc), 0);
  StartPage(printer);
  ASSERT_GT(AbortDoc(printer), 0);
  EXPECT_FALSE(Exists(named)) << "an aborted document leaves no file";
  EXPECT_EQ(EndPage(printer), SP_ERROR);
  DeleteDC(printer);

  // An information context can measure text but takes no document.
  HDC information = CreateICA(nullptr, korvane::kDefaultPrinterName, nullptr, nullptr);
  EXPECT_EQ(StartDocA(information, &doc), SP_ERROR);
  SIZE extent;
  EXPECT_TRUE(GetTextExtentPoint32A(information, "Measured", 8, &extent));
  EXPECT_GT(extent.cx, 0);
  DeleteDC(information);
  Canvas canvas(4, 4);
  EXPECT_EQ(StartDocA(canvas.dc(), &doc), SP_ERROR) << "not a printer";
}

}  // namespace
}  // namespace korvane::gdi::test
