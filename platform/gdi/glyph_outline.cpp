// GetGlyphOutline: a character's outline in the selected font, from the
// glyph path Cairo gives for it. Curves are flattened, so the native format
// holds straight-line records only. GetShapedGlyphOutlines (shaped_glyphs.h)
// gives the same outlines for the glyphs of a whole line as Pango shapes it.
#include <pango/pangocairo.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/shaped_glyphs.h"
#include "platform/gdi/text_engine.h"

using namespace korvane::gdi;

namespace {

FIXED ToFixed(double value) {
  long scaled = std::lround(value * 65536.0);
  FIXED f;
  f.value = static_cast<SHORT>(scaled >> 16);
  f.fract = static_cast<WORD>(scaled & 0xFFFF);
  return f;
}

struct Contour {
  std::vector<POINTFX> points;  // the first is the start
};

// The outline of one glyph of the scaled font about its origin, in device
// pixels, y up; bounds are left, top, right, bottom with y down.
void GlyphPath(cairo_scaled_font_t* scaled, double widthScale, unsigned long glyph, std::vector<Contour>* contours,
               double bounds[4]) {
  cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr);
  cairo_t* cr = cairo_create(surface);
  cairo_set_scaled_font(cr, scaled);
  cairo_set_tolerance(cr, 0.05);
  cairo_scale(cr, widthScale, 1.0);
  cairo_glyph_t cairoGlyph{glyph, 0, 0};
  cairo_glyph_path(cr, &cairoGlyph, 1);
  cairo_identity_matrix(cr);
  cairo_path_extents(cr, &bounds[0], &bounds[1], &bounds[2], &bounds[3]);
  cairo_path_t* path = cairo_copy_path_flat(cr);
  for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
    const cairo_path_data_t& data = path->data[i];
    auto point = [&](int k) {
      return POINTFX{ToFixed(path->data[i + k].point.x), ToFixed(-path->data[i + k].point.y)};
    };
    if (data.header.type == CAIRO_PATH_MOVE_TO) {
      contours->push_back({{point(1)}});
    } else if (data.header.type == CAIRO_PATH_LINE_TO && !contours->empty()) {
      contours->back().points.push_back(point(1));
    }
  }
  cairo_path_destroy(path);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  // A closed contour ends where it starts: the record leaves the return out.
  for (Contour& c : *contours) {
    if (c.points.size() > 1 && std::memcmp(&c.points.front(), &c.points.back(), sizeof(POINTFX)) == 0) {
      c.points.pop_back();
    }
  }
  std::erase_if(*contours, [](const Contour& c) { return c.points.size() < 2; });
}

// The outline of the character in device pixels, y up, and its advance.
bool GlyphContours(const RealizedFont& font, char32_t character, std::vector<Contour>* contours,
                   double* advance, double bounds[4]) {
  PangoLayout* layout =
      font.NewLayout(TranslateSymbols(font.Face().symbols, EncodeUtf8(character)));
  PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
  if (!line || !line->runs) {
    g_object_unref(layout);
    return false;
  }
  PangoGlyphItem* run = static_cast<PangoGlyphItem*>(line->runs->data);
  if (run->glyphs->num_glyphs < 1) {
    g_object_unref(layout);
    return false;
  }
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  *advance = logical.width / static_cast<double>(PANGO_SCALE) * font.WidthScale();
  GlyphPath(pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font)), font.WidthScale(),
            run->glyphs->glyphs[0].glyph, contours, bounds);
  g_object_unref(layout);
  return true;
}

size_t NativeSize(const std::vector<Contour>& contours) {
  size_t size = 0;
  for (const Contour& c : contours) {
    size += sizeof(TTPOLYGONHEADER) + 2 * sizeof(WORD) + (c.points.size() - 1) * sizeof(POINTFX);
  }
  return size;
}

// The contours as TrueType polygon records of straight lines.
void WriteNative(const std::vector<Contour>& contours, uint8_t* out) {
  for (const Contour& c : contours) {
    size_t curveBytes = 2 * sizeof(WORD) + (c.points.size() - 1) * sizeof(POINTFX);
    TTPOLYGONHEADER header{static_cast<DWORD>(sizeof(TTPOLYGONHEADER) + curveBytes),
                           TT_POLYGON_TYPE, c.points.front()};
    std::memcpy(out, &header, sizeof header);
    out += sizeof header;
    WORD record[2] = {TT_PRIM_LINE, static_cast<WORD>(c.points.size() - 1)};
    std::memcpy(out, record, sizeof record);
    out += sizeof record;
    std::memcpy(out, c.points.data() + 1, (c.points.size() - 1) * sizeof(POINTFX));
    out += (c.points.size() - 1) * sizeof(POINTFX);
  }
}

}  // namespace

DWORD GetGlyphOutlineA(HDC hdc, UINT uChar, UINT fuFormat, GLYPHMETRICS* lpgm, DWORD cjBuffer,
                       LPVOID pvBuffer, const MAT2*) {
  auto dc = LookupDC(hdc);
  UINT format = fuFormat & ~GGO_UNHINTED;
  if (!dc || !lpgm || (format != GGO_METRICS && format != GGO_NATIVE)) return GDI_ERROR;
  auto font = RealizedFont::Realize(dc->State().font->LogFont(), dc->State().mapping);
  std::vector<Contour> contours;
  double advance = 0, bounds[4] = {0, 0, 0, 0};
  if (!GlyphContours(*font, uChar, &contours, &advance, bounds)) return GDI_ERROR;

  bool empty = contours.empty();
  lpgm->gmBlackBoxX = empty ? 1 : static_cast<UINT>(std::ceil(bounds[2]) - std::floor(bounds[0]));
  lpgm->gmBlackBoxY = empty ? 1 : static_cast<UINT>(std::ceil(bounds[3]) - std::floor(bounds[1]));
  lpgm->gmptGlyphOrigin = {empty ? 0 : static_cast<LONG>(std::floor(bounds[0])),
                           empty ? 0 : static_cast<LONG>(-std::floor(bounds[1]))};
  lpgm->gmCellIncX = static_cast<SHORT>(std::lround(advance));
  lpgm->gmCellIncY = 0;
  if (format == GGO_METRICS) return 1;

  const size_t size = NativeSize(contours);
  if (!pvBuffer || cjBuffer == 0) return static_cast<DWORD>(size);
  if (cjBuffer < size) return GDI_ERROR;
  WriteNative(contours, static_cast<uint8_t*>(pvBuffer));
  return static_cast<DWORD>(size);
}

namespace korvane {

bool GetShapedGlyphOutlines(HDC hdc, std::string_view text, std::vector<ShapedGlyph>* glyphs) {
  glyphs->clear();
  auto dc = LookupDC(hdc);
  if (!dc) return false;
  auto font = RealizedFont::Realize(dc->State().font->LogFont(), dc->State().mapping);
  // (Bytes that start no UTF-8 character show as U+FFFD, as TextOut's do.)
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  PangoLayout* layout = font->NewLayout(TranslateSymbols(font->Face().symbols, valid));
  g_free(valid);
  const int baseline = pango_layout_get_baseline(layout);
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  // Runs come left to right, each glyph of a run too, whatever the
  // direction; a run's logical extents give where it starts.
  do {
    PangoGlyphItem* run = pango_layout_iter_get_run_readonly(iter);
    if (run == nullptr) continue;
    PangoRectangle logical;
    pango_layout_iter_get_run_extents(iter, nullptr, &logical);
    cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font));
    if (scaled == nullptr) continue;
    int along = logical.x;
    for (int g = 0; g < run->glyphs->num_glyphs; ++g) {
      const PangoGlyphInfo& info = run->glyphs->glyphs[g];
      ShapedGlyph glyph;
      glyph.x = (along + info.geometry.x_offset) / static_cast<double>(PANGO_SCALE) * font->WidthScale();
      // (Pango's y grows downward; the glyph's origin sits on the
      // baseline.)
      glyph.y = -(info.geometry.y_offset + pango_layout_iter_get_baseline(iter) - baseline) /
                static_cast<double>(PANGO_SCALE);
      along += info.geometry.width;
      if (info.glyph & PANGO_GLYPH_UNKNOWN_FLAG || info.glyph == PANGO_GLYPH_EMPTY) continue;
      std::vector<Contour> contours;
      double bounds[4] = {0, 0, 0, 0};
      GlyphPath(scaled, font->WidthScale(), info.glyph, &contours, bounds);
      glyph.outline.resize(NativeSize(contours));
      WriteNative(contours, glyph.outline.data());
      glyphs->push_back(std::move(glyph));
    }
  } while (pango_layout_iter_next_run(iter));
  pango_layout_iter_free(iter);
  g_object_unref(layout);
  return true;
}

}  // namespace korvane
