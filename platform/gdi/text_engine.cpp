/*
 * Turns a logical font and a mapping into a measured Pango font, and text into a line that can be
 * measured and drawn. A request is looked up among the calling thread's last fonts, then in a
 * cache for the whole process, and a font is made only when both miss. TextLine builds a Pango
 * layout from such a font and maps its extents back to the caller's bytes. Fonts are shared
 * between threads while Pango contexts are not, and a font's width stretch is applied outside
 * Pango, to the extents and again at drawing.
 */
#include "platform/gdi/text_engine.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace korvane::gdi {

namespace {

// The cell height of a logical font whose height is 0.
constexpr double kDefaultCellHeight = 16;
// Bounds each map of FontCache. A full map is emptied at once; fonts still in use live on through
// their shared pointers.
constexpr size_t kMaxRealizedFonts = 512;

// Pango contexts belong to the thread that uses them, as Pango's font maps do:
// one for antialiased text and one for text without.
struct ThreadContexts {
  PangoContext* smooth = nullptr;
  PangoContext* sharp = nullptr;
  ~ThreadContexts() {
    if (smooth) g_object_unref(smooth);
    if (sharp) g_object_unref(sharp);
  }
};

PangoContext* MakeContext(bool antialias) {
  PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
  cairo_font_options_t* options = cairo_font_options_create();
  // Smooth text takes slight hinting and sharp text full hinting, so the two can measure
  // differently at the same size.
  cairo_font_options_set_antialias(options, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  cairo_font_options_set_hint_style(options,
                                    antialias ? CAIRO_HINT_STYLE_SLIGHT : CAIRO_HINT_STYLE_FULL);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_context_set_language(context, pango_language_from_string("en"));
  return context;
}

PangoContext* ContextFor(bool antialias) {
  thread_local ThreadContexts contexts;
  // A reference to the slot itself, so the context made on first use is there for the thread's
  // later calls.
  PangoContext*& context = antialias ? contexts.smooth : contexts.sharp;
  if (!context) context = MakeContext(antialias);
  return context;
}

// Pango counts 1024 units to the pixel: 1536 units are 1.5 pixels and round to 2.
int PangoPixels(int units) { return static_cast<int>(std::lround(static_cast<double>(units) / PANGO_SCALE)); }

// The em size per pixel of cell height of a face, measured once.
double EmPerCell(const std::string& family, PangoWeight weight, PangoStyle style) {
  static std::mutex mutex;
  static std::map<std::string, double> cache;
  char key[128];
  std::snprintf(key, sizeof key, "%s|%d|%d", family.c_str(), weight, style);
  // Held during the measuring too, so two threads asking for the same face measure it once.
  std::lock_guard<std::mutex> lock(mutex);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, family.c_str());
  pango_font_description_set_weight(d, weight);
  pango_font_description_set_style(d, style);
  // A large size keeps rounding out of the ratio. A cell of 1250 pixels for this em of 1000 gives
  // 0.8, so a cell height of 20 later becomes an em of 16.
  pango_font_description_set_absolute_size(d, 1000.0 * PANGO_SCALE);
  PangoFontMetrics* m = pango_context_get_metrics(ContextFor(true), d, nullptr);
  double cell = (pango_font_metrics_get_ascent(m) + pango_font_metrics_get_descent(m)) /
                static_cast<double>(PANGO_SCALE);
  pango_font_metrics_unref(m);
  pango_font_description_free(d);
  double ratio = cell > 0 ? 1000.0 / cell : 1.0;
  cache[key] = ratio;
  return ratio;
}

}  // namespace

// Goes by the lead byte alone: 0xC3 gives 2 and 0xE2 gives 3. A continuation byte or an impossible
// lead gives 1, so a caller stepping through raw bytes still advances.
int Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

std::string EncodeUtf8(char32_t c) {
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;  // not a character
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // Each byte after the first carries six bits: U+20AC splits into 0x2, 0x02 and 0x2C and
    // becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::shared_ptr<const RealizedFont> RealizedFont::Realize(const LOGFONTA& logFont,
                                                          const CoordinateMapping& mapping) {
  // Text is drawn line after line in a few fonts (a title and its rows):
  // the last few answers of this thread are kept for the same font at the
  // same scale, the oldest replaced first.
  struct Last {
    LOGFONTA logFont;
    double scaleX;
    double scaleY;
    std::shared_ptr<const RealizedFont> font;
  };
  constexpr size_t kKept = 4;
  thread_local std::array<Last, kKept> kept{};
  thread_local size_t next = 0;
  for (const Last& last : kept) {
    // Slots not yet filled hold a null font and are passed over. The comparison is bytewise, so
    // requests that differ in bytes without meaning miss here and merely cost a lookup in the
    // process cache.
    if (last.font && last.scaleX == mapping.ScaleX() && last.scaleY == mapping.ScaleY() &&
        std::memcmp(&last.logFont, &logFont, sizeof logFont) == 0) {
      return last.font;
    }
  }
  std::shared_ptr<const RealizedFont> font = RealizeThroughProcessCache(logFont, mapping);
  // next runs 0, 1, 2, 3, 0, so the slot written longest ago is replaced; a hit does not renew a
  // slot.
  kept[next] = {logFont, mapping.ScaleX(), mapping.ScaleY(), font};
  next = (next + 1) % kKept;
  return font;
}

namespace {

// What a logical font realises as at a mapping, before anything is measured.
struct Description {
  ResolvedFace face;
  PangoWeight weight = PANGO_WEIGHT_NORMAL;
  PangoStyle style = PANGO_STYLE_NORMAL;
  double em = 0;
  double width = 0;  // the stretched average character width, 0 for none
  bool antialias = true;
};

Description Describe(const LOGFONTA& logFont, const CoordinateMapping& mapping) {
  Description d;
  d.face = ResolveFace(logFont.lfFaceName, logFont.lfPitchAndFamily);
  // A weight of 0 or less means no preference and becomes normal; others are held to the range
  // Pango knows.
  d.weight = static_cast<PangoWeight>(logFont.lfWeight <= 0 ? FW_NORMAL : std::clamp<LONG>(logFont.lfWeight, 100, 1000));
  d.style = logFont.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL;
  const double scaleY = std::fabs(mapping.ScaleY());
  // A negative height gives the em itself, a positive one the whole cell, which EmPerCell
  // converts. At a scale of 2, a height of -20 gives an em of 40, while 20 with a ratio of 0.8
  // gives 32.
  if (logFont.lfHeight < 0) {
    d.em = -logFont.lfHeight * scaleY;
  } else if (logFont.lfHeight > 0) {
    d.em = logFont.lfHeight * scaleY * EmPerCell(d.face.family, d.weight, d.style);
  } else {
    d.em = kDefaultCellHeight * EmPerCell(d.face.family, d.weight, d.style);
  }
  d.em = std::max(1.0, d.em);
  d.width = std::fabs(logFont.lfWidth * mapping.ScaleX());
  d.antialias = logFont.lfQuality != NONANTIALIASED_QUALITY;
  return d;
}

// The fonts that measure alike: underlining, striking out, the escapement
// and a stretch change no metric that Pango gives.
std::string MeasuredKey(const Description& d) {
  // Antialiasing belongs in the key because the hinting chosen with it affects the metrics.
  char key[192];
  std::snprintf(key, sizeof key, "%s|%d|%.3f|%d|%d|%d", d.face.family.c_str(), static_cast<int>(d.face.symbols), d.em,
                d.weight, d.style, d.antialias ? 1 : 0);
  return key;
}

// Fields outside the key, such as the character set, do not tell fonts apart: a cached font keeps
// the LOGFONTA of the request that first made it. Callers that report such fields must take them
// from their own request, as TextMetrics does.
std::string RealizedKey(const Description& d, const LOGFONTA& logFont) {
  char key[64];
  std::snprintf(key, sizeof key, "|%d|%d|%.3f|%ld", logFont.lfUnderline ? 1 : 0, logFont.lfStrikeOut ? 1 : 0, d.width,
                static_cast<long>(logFont.lfEscapement));
  return MeasuredKey(d) + key;
}

// The process's fonts: the metrics measured once per font that measures
// alike, and the fonts realised once per description, for every thread.
struct FontCache {
  // Guards the three maps; fonts are loaded and measured without holding it.
  std::mutex mutex;
  std::map<std::string, FontMetrics> measured;
  std::map<std::string, FontMetrics> listed;  // as RealizeForListing reads them
  std::map<std::string, std::shared_ptr<const RealizedFont>> realized;
};

FontCache& TheFontCache() {
  static FontCache* cache = new FontCache();  // never destroyed: threads may realise while the process ends
  return *cache;
}

// Counts the runs of Measure. Relaxed order is enough, since no other data depends on it.
std::atomic<long> g_measurements{0};

}  // namespace

std::shared_ptr<const RealizedFont> RealizedFont::RealizeThroughProcessCache(const LOGFONTA& logFont,
                                                                  const CoordinateMapping& mapping) {
  const Description d = Describe(logFont, mapping);
  const std::string measuredKey = MeasuredKey(d);
  const std::string key = RealizedKey(d, logFont);
  FontCache& cache = TheFontCache();
  // A copy, because another thread may clear the map once the lock is released.
  std::optional<FontMetrics> measured;
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    auto it = cache.realized.find(key);
    if (it != cache.realized.end()) return it->second;
    auto metrics = cache.measured.find(measuredKey);
    if (metrics != cache.measured.end()) measured = metrics->second;
  }
  // Measured outside the lock: Pango takes its time, and two threads that
  // meet here measure alike and keep the first font made.
  std::shared_ptr<RealizedFont> font = Make(logFont, d.face, d.weight, d.style, d.em, d.antialias);
  // Known metrics spare the measuring when only underline, strikeout, width or escapement is new.
  if (measured) {
    font->m_metrics = *measured;
  } else {
    font->Measure();
  }
  // Has to come after the metrics are set and before the font is shared: it also saves the
  // unstretched metrics that go into the measured map below.
  font->Stretch(d.width);
  std::lock_guard<std::mutex> lock(cache.mutex);
  if (cache.measured.size() >= kMaxRealizedFonts) cache.measured.clear();
  cache.measured.emplace(measuredKey, font->m_unstretched);
  if (cache.realized.size() >= kMaxRealizedFonts) cache.realized.clear();
  // emplace keeps an entry that is already there, so a thread that comes second returns the first
  // one's font and drops its own.
  return cache.realized.emplace(key, font).first->second;
}

std::shared_ptr<const RealizedFont> RealizedFont::RealizeAnew(const LOGFONTA& logFont,
                                                              const CoordinateMapping& mapping) {
  const Description d = Describe(logFont, mapping);
  std::shared_ptr<RealizedFont> font = Make(logFont, d.face, d.weight, d.style, d.em, d.antialias);
  // Neither reads nor fills the maps of FontCache, so each call measures.
  font->Measure();
  font->Stretch(d.width);
  return font;
}

// Reads the metrics from cairo's extents of the loaded font instead of calling Measure, so the
// measure count does not rise. They go into the listed map, which Realize does not consult, so a
// font used for drawing does not inherit them.
std::shared_ptr<const RealizedFont> RealizedFont::RealizeForListing(const LOGFONTA& logFont) {
  const Description d = Describe(logFont, CoordinateMapping());
  std::shared_ptr<RealizedFont> font = Make(logFont, d.face, d.weight, d.style, d.em, d.antialias);
  const std::string key = MeasuredKey(d);
  FontCache& cache = TheFontCache();
  {
    // A face measured already lists with its measured metrics; the faces
    // that many names resolve to are read once.
    std::lock_guard<std::mutex> lock(cache.mutex);
    const FontMetrics* known = nullptr;
    if (auto measured = cache.measured.find(key); measured != cache.measured.end())
      known = &measured->second;
    else if (auto listed = cache.listed.find(key); listed != cache.listed.end())
      known = &listed->second;
    if (known != nullptr) {
      // Copied while the lock is held, since known points into a map that another thread may
      // clear.
      font->m_metrics = *known;
      font->Stretch(d.width);
      return font;
    }
  }
  PangoFont* loaded = pango_context_load_font(ContextFor(d.antialias), font->m_description);
  // The scaled font belongs to the loaded font, so only the latter is released, after the last use
  // of both.
  cairo_scaled_font_t* scaled = loaded != nullptr ? pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(loaded)) : nullptr;
  if (scaled != nullptr && cairo_scaled_font_status(scaled) == CAIRO_STATUS_SUCCESS) {
    cairo_font_extents_t extents{};
    cairo_scaled_font_extents(scaled, &extents);
    cairo_text_extents_t x{};
    cairo_scaled_font_text_extents(scaled, "x", &x);
    FontMetrics& m = font->m_metrics;
    m.ascent = static_cast<int>(std::lround(extents.ascent));
    m.descent = static_cast<int>(std::lround(extents.descent));
    m.height = m.ascent + m.descent;
    m.internalLeading = std::max(0, m.height - static_cast<int>(std::lround(d.em)));
    m.externalLeading = std::max(0, static_cast<int>(std::lround(extents.height)) - m.height);
    m.aveCharWidth = static_cast<int>(std::lround(x.x_advance));
    m.maxCharWidth = std::max(static_cast<int>(std::lround(extents.max_x_advance)), m.aveCharWidth);
  }
  if (loaded != nullptr) g_object_unref(loaded);
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    if (cache.listed.size() >= kMaxRealizedFonts) cache.listed.clear();
    cache.listed.emplace(key, font->m_metrics);
  }
  font->Stretch(d.width);
  return font;
}

long RealizedFont::GetMeasureCount() { return g_measurements.load(std::memory_order_relaxed); }

// Sets everything but the metrics. The caller supplies those, by Measure or from a cache, and then
// calls Stretch.
std::shared_ptr<RealizedFont> RealizedFont::Make(const LOGFONTA& logFont, const ResolvedFace& face, PangoWeight weight,
                                                 PangoStyle style, double em, bool antialias) {
  std::shared_ptr<RealizedFont> font(new RealizedFont);
  font->m_logFont = logFont;
  font->m_face = face;
  font->m_em = em;
  font->m_antialias = antialias;
  // lfEscapement is in tenths of a degree: 900 becomes pi / 2.
  font->m_escapement = logFont.lfEscapement * M_PI / 1800.0;
  font->m_description = pango_font_description_new();
  pango_font_description_set_family(font->m_description, face.family.c_str());
  pango_font_description_set_weight(font->m_description, weight);
  pango_font_description_set_style(font->m_description, style);
  pango_font_description_set_absolute_size(font->m_description, em * PANGO_SCALE);
  return font;
}

// To be called once per font, after its metrics are set; a second call would save stretched
// metrics as unstretched ones. A width of 16 over an average of 8 gives a scale of 2, and a
// maximum of 14 becomes 28. Heights do not change, and a width of 0 means no stretch.
void RealizedFont::Stretch(double width) {
  m_unstretched = m_metrics;
  if (width > 0 && m_metrics.aveCharWidth > 0) {
    m_widthScale = width / m_metrics.aveCharWidth;
    m_metrics.aveCharWidth = static_cast<int>(std::lround(width));
    m_metrics.maxCharWidth = static_cast<int>(std::lround(m_metrics.maxCharWidth * m_widthScale));
  }
}

RealizedFont::~RealizedFont() {
  if (m_description) pango_font_description_free(m_description);
}

void RealizedFont::Measure() {
  g_measurements.fetch_add(1, std::memory_order_relaxed);
  PangoFontMetrics* m = pango_context_get_metrics(ContextFor(m_antialias), m_description, nullptr);
  m_metrics.ascent = PangoPixels(pango_font_metrics_get_ascent(m));
  m_metrics.descent = PangoPixels(pango_font_metrics_get_descent(m));
  m_metrics.height = m_metrics.ascent + m_metrics.descent;
  // What the cell has beyond the em: ascent 15 and descent 4 with an em of 16 leave 3.
  m_metrics.internalLeading = std::max(0, m_metrics.height - static_cast<int>(std::lround(m_em)));
  m_metrics.externalLeading =
      std::max(0, PangoPixels(pango_font_metrics_get_height(m)) - m_metrics.height);
  m_metrics.aveCharWidth = PangoPixels(pango_font_metrics_get_approximate_char_width(m));
  pango_font_metrics_unref(m);
  // The width of a W serves as the maximum, but never less than the average. NewLayout needs only
  // the description and flags that Make has set, not the metrics.
  PangoLayout* layout = NewLayout("W");
  int width = 0;
  pango_layout_get_pixel_size(layout, &width, nullptr);
  g_object_unref(layout);
  m_metrics.maxCharWidth = std::max(width, m_metrics.aveCharWidth);
}

TEXTMETRICA RealizedFont::TextMetrics(const LOGFONTA& requested) const {
  TEXTMETRICA tm{};
  tm.tmHeight = m_metrics.height;
  tm.tmAscent = m_metrics.ascent;
  tm.tmDescent = m_metrics.descent;
  tm.tmInternalLeading = m_metrics.internalLeading;
  tm.tmExternalLeading = m_metrics.externalLeading;
  tm.tmAveCharWidth = m_metrics.aveCharWidth;
  tm.tmMaxCharWidth = m_metrics.maxCharWidth;
  tm.tmWeight = requested.lfWeight <= 0 ? FW_NORMAL : requested.lfWeight;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  tm.tmItalic = requested.lfItalic ? 1 : 0;
  tm.tmUnderlined = requested.lfUnderline ? 1 : 0;
  tm.tmStruckOut = requested.lfStrikeOut ? 1 : 0;
  bool fixed = (m_face.pitchAndFamily & 0x03) == FIXED_PITCH;
  // The low bit says "variable pitch", against its name.
  tm.tmPitchAndFamily = static_cast<BYTE>((m_face.pitchAndFamily & 0xF0) | TMPF_VECTOR |
                                          TMPF_TRUETYPE | (fixed ? 0 : TMPF_FIXED_PITCH));
  // The default character set is a request rather than an answer, so ANSI is reported for it.
  tm.tmCharSet = requested.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : requested.lfCharSet;
  return tm;
}

// The caller owns the layout and must unref it. It is made in the calling thread's context, so
// threads may share the font, but each layout stays with the thread that made it.
PangoLayout* RealizedFont::NewLayout(std::string_view text) const {
  PangoLayout* layout = pango_layout_new(ContextFor(m_antialias));
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  pango_layout_set_font_description(layout, m_description);
  if (m_logFont.lfUnderline || m_logFont.lfStrikeOut) {
    PangoAttrList* attributes = pango_attr_list_new();
    // The list takes over each attribute inserted, and the layout holds its own reference to the
    // list, so one unref of the list is enough.
    if (m_logFont.lfUnderline) pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (m_logFont.lfStrikeOut) pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
  }
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  return layout;
}

TextLine::TextLine(const RealizedFont& font, std::string_view text) : m_font(font), m_text(text) {
  bool valid = g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
  if (valid && font.Face().symbols == SymbolSet::None) {
    // Shown and given bytes match one to one here, so m_shownEnd stays empty, and ByteExtents
    // relies on that.
    m_shown = m_text;
  } else {
    // Character by character: symbols translated, and each byte that starts
    // no valid UTF-8 character (text here may hold raw bytes) shown as U+FFFD.
    m_shownEnd.resize(text.size());
    for (size_t i = 0; i < text.size();) {
      // A character cut off by the end of the text is clipped to the bytes left; it then fails
      // validation, and its bytes are replaced one at a time.
      size_t length = std::min<size_t>(Utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
      std::string_view character = text.substr(i, length);
      if (!g_utf8_validate(character.data(), static_cast<gssize>(length), nullptr)) {
        length = 1;
        m_shown += "\xEF\xBF\xBD";
      } else {
        m_shown += TranslateSymbols(font.Face().symbols, character);
      }
      // Maps each given byte to the end of its replacement: a stray byte shown as three bytes,
      // then a letter shown as one, gives 3 and 4.
      for (size_t k = 0; k < length; ++k) m_shownEnd[i + k] = m_shown.size();
      i += length;
    }
  }
  m_layout = font.NewLayout(m_shown);
  PangoRectangle logical;
  pango_layout_get_extents(m_layout, nullptr, &logical);
  m_width = static_cast<int>(std::lround(logical.width * font.WidthScale() / PANGO_SCALE));
}

// Computed on the first call and kept. A flag marks it done, since the result for empty text is
// itself empty. As this fills members of a const object without a lock, one TextLine must not be
// measured by two threads at once.
const std::vector<int>& TextLine::ByteExtents() const {
  if (m_extentsKnown) return m_byteExtents;
  m_extentsKnown = true;
  // The right edge of the cluster that holds each shown byte.
  std::vector<int> clusterEnd(m_shown.size() + 1, 0);
  struct Cluster {
    int index;
    int right;
  };
  std::vector<Cluster> clusters;
  PangoLayoutIter* iter = pango_layout_get_iter(m_layout);
  do {
    PangoRectangle extents;
    pango_layout_iter_get_cluster_extents(iter, nullptr, &extents);
    clusters.push_back({pango_layout_iter_get_index(iter), extents.x + extents.width});
  } while (pango_layout_iter_next_cluster(iter));
  pango_layout_iter_free(iter);
  // The iterator runs in visual order, which differs from byte order in right-to-left text. Sorted
  // by index, each cluster ends where the next begins.
  std::sort(clusters.begin(), clusters.end(),
            [](const Cluster& a, const Cluster& b) { return a.index < b.index; });
  int running = 0;
  for (size_t c = 0; c < clusters.size(); ++c) {
    size_t from = static_cast<size_t>(std::max(0, clusters[c].index));
    size_t to = c + 1 < clusters.size() ? static_cast<size_t>(clusters[c + 1].index) : m_shown.size();
    // The running maximum keeps extents from shrinking where a later cluster lies further left.
    running = std::max(running, clusters[c].right);
    for (size_t b = from; b < to && b < m_shown.size(); ++b) clusterEnd[b] = running;
  }
  double scale = m_font.WidthScale();
  m_byteExtents.resize(m_text.size());
  for (size_t i = 0; i < m_text.size(); ++i) {
    // For a two-byte character followed by a one-byte one, the ends are 2, 2 and 3, so both bytes
    // of the first character report the same extent.
    size_t end = m_shownEnd.empty() ? i + 1 : m_shownEnd[i];
    // The end of the character byte i belongs to.
    if (m_shownEnd.empty()) {
      while (end < m_text.size() && (static_cast<unsigned char>(m_text[end]) & 0xC0) == 0x80) ++end;
    }
    int right = end > 0 ? clusterEnd[end - 1] : 0;
    m_byteExtents[i] = static_cast<int>(std::lround(right * scale / PANGO_SCALE));
  }
  return m_byteExtents;
}

TextLine::~TextLine() {
  if (m_layout) g_object_unref(m_layout);
}

void TextLine::Draw(cairo_t* cr) const {
  cairo_save(cr);
  // The layout itself is unstretched, so the x axis is scaled by the factor already applied to
  // m_width and the byte extents.
  if (m_font.WidthScale() != 1.0) cairo_scale(cr, m_font.WidthScale(), 1.0);
  double baseline = pango_layout_get_baseline(m_layout) / static_cast<double>(PANGO_SCALE);
  // Puts the baseline at the font's ascent below the origin, whatever the layout's own baseline
  // is. With an ascent of 15 and a layout baseline of 18, as a taller fallback font can cause, the
  // layout moves up by 3.
  cairo_move_to(cr, 0, m_font.Metrics().ascent - baseline);
  pango_cairo_show_layout(cr, m_layout);
  cairo_restore(cr);
}

}  // namespace korvane::gdi
