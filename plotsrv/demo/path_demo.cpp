// Draws what the chart server's drawing path can draw (the 22 point markers,
// bevelled and shadowed rectangles, solid boxes under three rotations, plain
// and outline text) once on a 96-dpi screen bitmap and once on a 600-dpi
// printer page, so that people can compare the two:
//
//   plotsrv_path_demo <folder>   writes <folder>/path_demo_screen.png and
//                                <folder>/path_demo_page.pdf
//
// Everything is placed in twips, so both show the same picture at their own
// resolution.
#include <cstdio>
#include <string>

#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
#include "platform/afx/dc.h"
#include "platform/gdi/surface_dc.h"
#include "platform/kernel/crt.h"
#include "plotsrv/draw/path.h"
#include "plotsrv/elements/node_elem.h"

namespace {

// Twips per inch. Positions are integer multiples and fractions of it, multiplied before dividing
// so that a factor such as 2/3 does not become 0.
constexpr int kInch = 1440;
constexpr COLORREF kNavy = RGB(40, 60, 150);
constexpr COLORREF kOrange = RGB(230, 130, 30);
constexpr COLORREF kTeal = RGB(30, 150, 140);
constexpr COLORREF kBlack = RGB(0, 0, 0);

KcBrushObj SolidFill(COLORREF color) {
  KcBrushObj brush;
  brush.SetFillType(FillSolid);
  brush.SetForegroundColor(color);
  return brush;
}

void DrawMarkers(KcPath& path) {
  const KcPenObj outline(kBlack, 0, LineSolid);
  path.SetPenObj(&outline, nullptr);
  for (int type = 1; type <= 22; ++type) {
    // Two rows of eleven, 960 twips apart. Marker 12 starts the second row: 11 % 11 is 0 and 11 /
    // 11 is 1, giving x 720 and y 1680.
    const int x = kInch / 2 + ((type - 1) % 11) * (kInch * 2 / 3);
    const int y = kInch / 2 + ((type - 1) / 11) * (kInch * 2 / 3);
    path.DrawMarker(type, type <= 18 ? kNavy : kOrange, kInch / 3, x, y);
  }
}

void DrawEffects(KcPath& path) {
  const KcPenObj outline(kBlack, 0, LineSolid);
  path.SetPenObj(&outline, nullptr);
  const KcBrushObj fill = SolidFill(kTeal);
  path.SetBrushObj(&fill, nullptr);
  path.SetFillColor(kTeal);
  path.SetFillType(0);
  const int top = 2 * kInch;
  const int width = kInch;
  const int height = kInch * 3 / 4;
  // Bevel cut from inside, bevel outside, a narrow inside bevel, a shadow,
  // an outline-only shadow.
  path.SetEffect(KcPath::EffectBevel);
  path.SetBevelOutside(0);
  path.SetLineType(0);
  path.Rectangle(kInch / 2, top, kInch / 2 + width, top + height);
  path.SetBevelOutside(1);
  path.SetLineType(0);
  path.Rectangle(2 * kInch, top, 2 * kInch + width, top + height);
  path.SetBevelOutside(0);
  path.SetLineType(0);
  // Only 80 twips wide, about 5 pixels at 96 dpi, so the bevels of the left and right sides have
  // hardly any room between them.
  path.Rectangle(3 * kInch + kInch / 2, top, 3 * kInch + kInch / 2 + 80, top + height);
  path.SetEffect(KcPath::EffectShadow);
  path.SetShadowColor(RGB(120, 120, 120));
  path.SetLineType(0);
  path.Rectangle(4 * kInch, top, 4 * kInch + width, top + height);
  path.SetFillType(KcPath::kOutlineOnly);
  path.SetLineType(0);
  path.Rectangle(5 * kInch + kInch / 2, top, 5 * kInch + kInch / 2 + width, top + height);
  path.SetFillType(0);
  // The path keeps its settings between calls, so the fill type and the effect go back to plain
  // before the next shapes are drawn.
  path.SetEffect(KcPath::EffectNone);
}

void DrawBoxes(KcPath& path) {
  const KcPenObj outline(kBlack, 0, LineSolid);
  path.SetPenObj(&outline, nullptr);
  path.SetEffect(KcPath::EffectNone);
  const short rotations[3][3] = {{-70, 0, 50}, {-30, 20, 30}, {-110, 0, -40}};
  for (int index = 0; index < 3; ++index) {
    tagOBJPOS position;
    position.alpha = rotations[index][0];
    position.beta = rotations[index][1];
    position.gamma = rotations[index][2];
    // The origins lie two inches apart, at x 2160, 5040 and 7920, and share y 5400, below the row
    // of rectangles that ends at 3960.
    position.originX = kInch + index * 2 * kInch + kInch / 2;
    position.originY = 3 * kInch + kInch * 3 / 4;
    position.perspective = 20160;
    position.sizeX = position.sizeY = position.sizeZ = kInch;
    position.flags = 1;
    // Must come before Box3d, whose corners are given in plot space and not in twips; each pass
    // replaces the transform of the box before.
    path.m_transform.Set(position);
    // The box is 0.8 long in x and z but 0.6 in y, so the turned boxes do not look like plain
    // cubes.
    const double lo[3] = {-0.4, -0.4, -0.4};
    const double hi[3] = {0.4, 0.2, 0.4};
    path.SetLineType(0);
    path.Box3d(&lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2], RGB(200, 80, 60),
               RGB(90, 160, 220), RGB(240, 200, 60));
  }
}

void DrawText(KcPath& path) {
  LOGFONT logFont{};
  // A negative height asks for the character height instead of the cell height. Scaling 28 points
  // by the resolution gives 37 pixels at 96 dpi and 233 at 600 dpi, so the text keeps its size on
  // both devices.
  logFont.lfHeight = -MulDiv(28, path.GetPixelsPerInchY(), 72);
  std::snprintf(logFont.lfFaceName, sizeof logFont.lfFaceName, "%s", "Arial");
  CFont font;
  font.CreateFontIndirect(&logFont);
  int x = 0;
  int y = 0;
  // The text calls take device coordinates, unlike the twips of the shapes above, so the position
  // is converted first.
  path.TwipsToDevice(kInch / 2, 5 * kInch, &x, &y);
  path.TextOut(&font, x, y, "Plain text", -1, 0, 0, kNavy, RGB(180, 180, 180), true);
  CBrush brush(kOrange);
  CPen pen(PS_SOLID, 1, kBlack);
  path.TwipsToDevice(4 * kInch, 5 * kInch, &x, &y);
  path.OutlineText(nullptr, &font, x, y, "Outline Ag", -1, false, &brush, &pen);
}

void DrawScene(KcGraphicCanvas* canvas, CDC& dc) {
  KcDrawContext context(canvas, &dc);
  // One path serves all four steps, so pen, brush and effect settings carry over from one step to
  // the next unless it sets them again.
  KcPath path(canvas, &context);
  DrawMarkers(path);
  DrawEffects(path);
  DrawBoxes(path);
  DrawText(path);
}

bool DrawScreen(KcGraphicCanvas* canvas, const std::string& png) {
  CDC screen;
  screen.CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  CDC memory;
  memory.CreateCompatibleDC(&screen);
  CBitmap bitmap;
  // Made compatible with the screen and not with the memory context, which starts out with a
  // monochrome bitmap and would yield another one.
  bitmap.CreateCompatibleBitmap(&screen, 8 * 96, 6 * 96);
  HGDIOBJ old = memory.SelectObject(bitmap.m_hObject);
  const CRect all(0, 0, 8 * 96, 6 * 96);
  CBrush white(RGB(255, 255, 255));
  // The contents of a new bitmap are undefined, and the drawing does not cover all of it.
  memory.FillRect(&all, &white);
  DrawScene(canvas, memory);
  const bool saved = korvane::SaveDCAsPng(memory.m_hDC, png.c_str());
  // Takes the bitmap out of the context only after saving, and before the destructors run: the
  // bitmap is destroyed first, and GDI does not delete one that is still selected.
  memory.SelectObject(old);
  return saved;
}

bool DrawPage(KcGraphicCanvas* canvas, const std::string& pdf) {
  DEVMODEA mode{};
  mode.dmSize = sizeof mode;
  // Tells the driver which members of the structure are filled in; without these flags the paper
  // size would not count.
  mode.dmFields = DM_PAPERWIDTH | DM_PAPERLENGTH;
  mode.dmPaperWidth = 2032;  // 8 by 6 inches, in tenths of a millimetre
  mode.dmPaperLength = 1524;
  CDC printer;
  if (!printer.CreateDC("WINSPOOL", "Any printer", nullptr, &mode)) return false;
  printer.m_bPrinting = TRUE;
  DOCINFOA doc{sizeof(DOCINFOA), "Path demo", pdf.c_str(), nullptr, 0};
  // Both calls report failure with zero or less, and the page is started only when the document
  // has been.
  if (::StartDocA(printer.m_hDC, &doc) <= 0 || ::StartPage(printer.m_hDC) <= 0) return false;
  DrawScene(canvas, printer);
  return ::EndPage(printer.m_hDC) > 0 && ::EndDoc(printer.m_hDC) > 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
  const bool screen = DrawScreen(canvas, folder + "/path_demo_screen.png");
  // Both pictures are attempted before either result is checked, so a failed bitmap does not keep
  // the page from being written.
  const bool page = DrawPage(canvas, folder + "/path_demo_page.pdf");
  canvas->Release();
  if (!screen || !page) {
    std::fprintf(stderr, "plotsrv_path_demo: could not write the pictures into %s\n", folder.c_str());
    return 1;
  }
  std::printf("%s/path_demo_screen.png\n%s/path_demo_page.pdf\n", folder.c_str(), folder.c_str());
  return 0;
}
