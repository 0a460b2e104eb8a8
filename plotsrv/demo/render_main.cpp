// Draws the chart server's demonstration charts (a 2-D pie matrix with
// moved labels and leader lines, a nested 3-D doughnut lit and outlined, a
// 3-D column chart with its X, Y and Z axes, and the edge cases of
// chart_scenes.h) on a 96-dpi screen bitmap and on a 600-dpi printer page:
//
//   plotsrv_render <folder>   writes <folder>/<chart>_screen.png for each
//                             chart and <folder>/charts_page.pdf (one page
//                             per chart)
#include <cstdio>
#include <string>

#include "gpk/canvas/graphic_canvas.h"
#include "platform/afx/dc.h"
#include "platform/gdi/surface_dc.h"
#include "plotsrv/demo/chart_scenes.h"

namespace {

using plotsrv_scenes::Scene;

constexpr Scene kScenes[] = {Scene::PieMatrix,   Scene::Doughnut,         Scene::Columns,
                             Scene::ZeroColumns, Scene::OneSeriesColumns, Scene::HugePie};

bool DrawScreen(Scene scene, const std::string& png) {
  KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
  CDC screen;
  screen.CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  CDC memory;
  memory.CreateCompatibleDC(&screen);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&screen, plotsrv_scenes::kWidth, plotsrv_scenes::kHeight);
  HGDIOBJ old = memory.SelectObject(bitmap.m_hObject);
  const CRect all(0, 0, plotsrv_scenes::kWidth, plotsrv_scenes::kHeight);
  CBrush white(RGB(255, 255, 255));
  memory.FillRect(&all, &white);
  plotsrv_scenes::DrawScene(scene, canvas, memory);
  const bool saved = korvane::SaveDCAsPng(memory.m_hDC, png.c_str());
  memory.SelectObject(old);
  canvas->Release();
  return saved;
}

bool DrawPages(const std::string& pdf) {
  DEVMODEA mode{};
  mode.dmSize = sizeof mode;
  mode.dmFields = DM_PAPERWIDTH | DM_PAPERLENGTH;
  mode.dmPaperWidth = 1693;  // 6.667 by 5 inches, in tenths of a millimetre
  mode.dmPaperLength = 1270;
  CDC printer;
  if (!printer.CreateDC("WINSPOOL", "Any printer", nullptr, &mode)) return false;
  printer.m_bPrinting = TRUE;
  DOCINFOA doc{sizeof(DOCINFOA), "Charts", pdf.c_str(), nullptr, 0};
  if (::StartDocA(printer.m_hDC, &doc) <= 0) return false;
  for (const Scene scene : kScenes) {
    if (::StartPage(printer.m_hDC) <= 0) return false;
    // The canvas maps inches to the page's 600 dots per inch.
    KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
    const double scale = printer.GetDeviceCaps(LOGPIXELSX) / 96.0;
    canvas->set_transforms(scale, scale);
    plotsrv_scenes::DrawScene(scene, canvas, printer);
    canvas->Release();
    if (::EndPage(printer.m_hDC) <= 0) return false;
  }
  return ::EndDoc(printer.m_hDC) > 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  bool written = true;
  for (const Scene scene : kScenes) {
    const std::string png = folder + "/" + plotsrv_scenes::SceneName(scene) + "_screen.png";
    written = DrawScreen(scene, png) && written;
    std::printf("%s\n", png.c_str());
  }
  const std::string pdf = folder + "/charts_page.pdf";
  written = DrawPages(pdf) && written;
  std::printf("%s\n", pdf.c_str());
  if (!written) {
    std::fprintf(stderr, "plotsrv_render: could not write the pictures into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
