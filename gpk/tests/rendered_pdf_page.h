// A page of a printed PDF rendered back to pixels by pdftoppm, so that tests can
// check what the printer drew, the page count pdfinfo reads and the text
// pdftotext finds on a page. A PNG of the page is kept beside the test
// pictures for people to look at.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "gpk/tests/drawing_surface.h"
#include "platform/gdi/gdi.h"

namespace gpk_test {

struct RenderedPage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  COLORREF At(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return RGB(p[0], p[1], p[2]);
  }
};

// Renders page `page` (from 1) of the PDF at `dpi` dots per inch.
inline RenderedPage RenderPdfPage(const std::string& pdf, int page, int dpi,
                                  const std::string& pictureName) {
  const std::string prefix = pdf.substr(0, pdf.size() - 4) + "-" + std::to_string(page);
  const std::string options = "pdftoppm -r " + std::to_string(dpi) + " -f " + std::to_string(page) +
                              " -l " + std::to_string(page) + " -singlefile ";
  const std::string picture = PicturePath(pictureName);
  EXPECT_EQ(std::system((options + "'" + pdf + "' '" + prefix + "'").c_str()), 0);
  EXPECT_EQ(std::system((options + "-png '" + pdf + "' '" + picture.substr(0, picture.size() - 4) + "'").c_str()),
            0);
  RenderedPage rendered;
  std::ifstream file(prefix + ".ppm", std::ios::binary);
  std::string magic;
  int maxValue = 0;
  file >> magic >> rendered.width >> rendered.height >> maxValue;
  file.get();
  EXPECT_EQ(magic, "P6");
  rendered.rgb.resize(static_cast<size_t>(rendered.width) * rendered.height * 3);
  file.read(reinterpret_cast<char*>(rendered.rgb.data()), static_cast<std::streamsize>(rendered.rgb.size()));
  return rendered;
}

// What pdfinfo says of the document: its page count (0 when unreadable).
inline int PdfPageCount(const std::string& pdf) {
  std::FILE* out = popen(("pdfinfo '" + pdf + "'").c_str(), "r");
  if (out == nullptr) return 0;
  int pages = 0;
  char line[256];
  while (std::fgets(line, sizeof line, out)) std::sscanf(line, "Pages: %d", &pages);
  pclose(out);
  return pages;
}

// The text pdftotext reads from page `page` (from 1): what a reader could
// search or copy; empty when the page holds only pictures.
inline std::string PdfPageText(const std::string& pdf, int page) {
  const std::string command =
      "pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf + "' -";
  std::FILE* out = popen(command.c_str(), "r");
  if (out == nullptr) return {};
  std::string text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
  pclose(out);
  return text;
}

// Whether two colours differ by at most 8 in each channel (anti-aliased
// rendering moves edges' colours a little).
inline bool NearColor(COLORREF a, COLORREF b) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= 8 && std::abs(GetGValue(a) - GetGValue(b)) <= 8 &&
         std::abs(GetBValue(a) - GetBValue(b)) <= 8;
}

}  // namespace gpk_test
