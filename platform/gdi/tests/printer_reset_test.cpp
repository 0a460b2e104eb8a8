// Printer contexts reset to other paper and orientation: at once before a
// document, from the next page on inside one (pdfinfo reads the page sizes).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/tests/gdi_test_support.h"

namespace korvane::gdi::test {
namespace KORVANE_FILE_NAMESPACE {

// Zeroes the structure and sets only paper and orientation; dmFields names those two as the
// members that count.
DEVMODEA Settings(short paper, short orientation) {
  DEVMODEA mode{};
  mode.dmSize = sizeof mode;
  mode.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
  mode.dmPaperSize = paper;
  mode.dmOrientation = orientation;
  return mode;
}

SIZE PageSize(HDC printer) {
  return {GetDeviceCaps(printer, PHYSICALWIDTH), GetDeviceCaps(printer, PHYSICALHEIGHT)};
}

// The size in points of each page, as pdfinfo reports it on lines such as
// "Page    1 size:  612 x 792 pts (letter)" (the value column is padded).
std::vector<std::pair<double, double>> PageSizes(const std::string& pdf) {
  std::vector<std::pair<double, double>> sizes;
  // The page range makes pdfinfo print one size line for each page instead of a single one for the
  // document. It stops after page 9. If the command can't be started the list stays empty, and the
  // test fails on its count.
  std::FILE* out = popen(("pdfinfo -f 1 -l 9 '" + pdf + "'").c_str(), "r");
  if (!out) return sizes;
  char line[256];
  while (std::fgets(line, sizeof line, out)) {
    const char* size = std::strstr(line, " size:");
    double width = 0, height = 0;
    // Both conditions are needed: "Pages:" also starts with "Page", and "File size:" also holds "
    // size:". Skipping those six characters puts sscanf at the padded numbers, whose leading
    // spaces %lf passes over.
    if (std::strncmp(line, "Page", 4) == 0 && size &&
        std::sscanf(size + 6, "%lf x %lf", &width, &height) == 2) {
      sizes.emplace_back(width, height);
    }
  }
  pclose(out);
  return sizes;
}

TEST(PrinterReset, TakesTheNewPageAtOnceOrFromTheNextPage) {
  HDC printer = CreateDCA("WINSPOOL", "Any printer", nullptr, nullptr);
  ASSERT_NE(printer, nullptr);
  EXPECT_EQ(PageSize(printer).cx, 5100) << "letter in portrait, 8.5 inches at 600 per inch";
  const DEVMODEA landscapeA4 = Settings(DMPAPER_A4, DMORIENT_LANDSCAPE);
  ASSERT_EQ(ResetDCA(printer, &landscapeA4), printer);
  // A4 is 297 x 210 mm; 297 / 25.4 * 600 = 7015.7 and 210 / 25.4 * 600 = 4960.6, rounded to 7016
  // and 4961, with the long side across.
  EXPECT_EQ(PageSize(printer).cx, 7016);
  EXPECT_EQ(PageSize(printer).cy, 4961);
  EXPECT_EQ(GetDeviceCaps(printer, HORZRES), 7016);

  const std::string pdf = ScratchFolder("printer-reset") + "/reset.pdf";
  std::remove(pdf.c_str());
  DOCINFOA doc{sizeof(DOCINFOA), "Reset", pdf.c_str(), nullptr, 0};
  ASSERT_GT(StartDocA(printer, &doc), 0);
  ASSERT_GT(StartPage(printer), 0);
  const DEVMODEA portraitLetter = Settings(DMPAPER_LETTER, DMORIENT_PORTRAIT);
  EXPECT_EQ(ResetDCA(printer, &portraitLetter), nullptr) << "not while a page is open";
  // The refused reset must leave the open page's size as it was.
  EXPECT_EQ(PageSize(printer).cx, 7016);
  Rectangle(printer, 100, 100, 7000, 4900);
  ASSERT_GT(EndPage(printer), 0);
  // Between two pages of the same document the reset is accepted.
  ASSERT_EQ(ResetDCA(printer, &portraitLetter), printer);
  ASSERT_GT(StartPage(printer), 0);
  Rectangle(printer, 100, 100, 5000, 6500);
  ASSERT_GT(EndPage(printer), 0);
  ASSERT_GT(EndDoc(printer), 0);
  const auto sizes = PageSizes(pdf);
  ASSERT_EQ(sizes.size(), 2u);
  // One unit is 72 / 600 = 0.12 points: 7016 * 0.12 = 841.92 and 4961 * 0.12 = 595.32.
  EXPECT_NEAR(sizes[0].first, 841.92, 0.01) << "A4 in landscape, 7016 units at 600 per inch";
  EXPECT_NEAR(sizes[0].second, 595.32, 0.01);
  EXPECT_NEAR(sizes[1].first, 612, 0.01) << "letter in portrait from the second page on";
  EXPECT_NEAR(sizes[1].second, 792, 0.01);

  EXPECT_EQ(ResetDCA(printer, nullptr), nullptr);
  DeleteDC(printer);
  Canvas memory(4, 4);
  EXPECT_EQ(ResetDCA(memory.dc(), &portraitLetter), nullptr) << "not a printer";
}

}  // namespace
}  // namespace korvane::gdi::test
