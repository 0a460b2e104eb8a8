#include "platform/gdi/text_output.h"

#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/gdi/device_reach.h"

namespace korvane::gdi {

namespace {

std::atomic<unsigned long long> g_textsShaped{0};

struct Glyph {
  size_t start;
  size_t length;
  double x;
  double y;
};

void SetColor(cairo_t* cr, COLORREF color) {
  cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0,
                       GetBValue(color) / 255.0);
}

void FillBox(cairo_t* cr, const RECT& box, COLORREF color) {
  cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
  SetColor(cr, color);
  cairo_fill(cr);
}

// Extra device pixels after each character: the character extra, and the
// justification's share for each space.
std::vector<int> ExtraAdvances(const DeviceContext& dc, std::string_view text) {
  const DcState& s = dc.State();
  int extra = static_cast<int>(std::lround(s.charExtra * dc.State().mapping.ScaleX()));
  int justify = static_cast<int>(std::lround(s.justifyExtra * std::fabs(dc.State().mapping.ScaleX())));
  std::vector<int> extras;
  int breaksSeen = 0;
  for (size_t i = 0; i < text.size();) {
    size_t length = std::min<size_t>(Utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
    int add = extra;
    if (s.justifyCount > 0 && text[i] == ' ') {
      // The extra is shared out over the breaks; the first ones take the remainder.
      int share = justify / s.justifyCount;
      if (breaksSeen < justify % s.justifyCount) ++share;
      if (breaksSeen < s.justifyCount) add += share;
      ++breaksSeen;
    }
    extras.push_back(add);
    i += length;
  }
  return extras;
}

// The text's extents in a font at a scale, as the font alone gives them.
struct ShapedText {
  std::shared_ptr<const RealizedFont> font;
  std::vector<int> byteExtents;
  int width = 0;
};

// The key of a text in a font at a scale: the logical font's bytes, the
// two scales and the text.
std::string TextKey(const LOGFONTA& logFont, const CoordinateMapping& mapping, std::string_view text) {
  std::string key;
  const double scales[2] = {mapping.ScaleX(), mapping.ScaleY()};
  key.reserve(sizeof logFont + sizeof scales + text.size());
  key.append(reinterpret_cast<const char*>(&logFont), sizeof logFont);
  key.append(reinterpret_cast<const char*>(scales), sizeof scales);
  key.append(text);
  return key;
}

// The texts this thread measured last, by font, scale and text: canvases
// measure the same labels over and over (every box of a chart its title,
// every word of a wrapped text at each layout), and shaping a line through
// Pango costs thousands of times a look-up. The installed fonts and the face
// map do not change while the process runs, so an answer stays true; the
// cache is emptied when it grows past its bound.
class ShapedTextCache {
 public:
  const ShapedText& Measure(const LOGFONTA& logFont, const CoordinateMapping& mapping, std::string_view text) {
    std::string key = TextKey(logFont, mapping, text);
    if (auto found = m_texts.find(key); found != m_texts.end()) return found->second;
    if (m_texts.size() >= kBound) m_texts.clear();
    ShapedText shaped;
    shaped.font = RealizedFont::Realize(logFont, mapping);
    TextLine line(*shaped.font, text);
    shaped.byteExtents = line.ByteExtents();
    shaped.width = line.Width();
    ++g_textsShaped;
    return m_texts.emplace(std::move(key), std::move(shaped)).first->second;
  }

 private:
  static constexpr size_t kBound = 4096;
  std::unordered_map<std::string, ShapedText> m_texts;
};

// The lines this thread drew last, by font, scale and text: dialogs,
// buttons, labels and axes draw the same few texts at every paint, and
// laying a line out through Pango costs far more than a look-up. An entry
// holds the font its line was laid out in; the cache is emptied when it
// grows past its bound.
class LaidOutLineCache {
 public:
  const TextLine& Line(const LOGFONTA& logFont, const CoordinateMapping& mapping,
                       const std::shared_ptr<const RealizedFont>& font, std::string_view text) {
    std::string key = TextKey(logFont, mapping, text);
    if (auto found = m_lines.find(key); found != m_lines.end()) return *found->second.line;
    if (m_lines.size() >= kBound) m_lines.clear();
    Entry entry{font, std::make_unique<TextLine>(*font, text)};
    return *m_lines.emplace(std::move(key), std::move(entry)).first->second.line;
  }

 private:
  struct Entry {
    std::shared_ptr<const RealizedFont> font;
    std::unique_ptr<TextLine> line;  // goes before its font
  };
  static constexpr size_t kBound = 512;
  std::unordered_map<std::string, Entry> m_lines;
};

}  // namespace

unsigned long long TextsShaped() { return g_textsShaped.load(std::memory_order_relaxed); }

TextMeasure MeasureText(const DeviceContext& dc, std::string_view text) {
  thread_local ShapedTextCache cache;
  const ShapedText& shaped = cache.Measure(dc.State().font->LogFont(), dc.State().mapping, text);
  TextMeasure measure;
  measure.font = shaped.font;
  measure.byteExtents = shaped.byteExtents;
  measure.width = shaped.width;
  // Without a character extra or a justification the font's extents stand.
  const DcState& s = dc.State();
  if (s.charExtra == 0 && (s.justifyCount <= 0 || s.justifyExtra == 0)) return measure;
  std::vector<int> extras = ExtraAdvances(dc, text);
  int added = 0;
  size_t character = 0;
  for (size_t i = 0; i < text.size();) {
    size_t length = std::min<size_t>(Utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
    added += extras[character++];
    for (size_t k = 0; k < length; ++k) measure.byteExtents[i + k] += added;
    i += length;
  }
  measure.width += added;
  return measure;
}

bool OutputText(DeviceContext& dc, POINT reference, UINT options, const RECT* rect,
                std::string_view text, const INT* advances) {
  cairo_t* cr = dc.Cairo();
  if (!cr) return false;
  DcState& s = dc.State();
  if (text.empty()) {
    // No characters: only the opaque rectangle, the way FillSolidRect fills
    // with the background colour, without a font laid out for nothing.
    if (rect && (options & ETO_OPAQUE)) {
      cairo_save(cr);
      cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
      FillBox(cr, RectWithinReach(dc.ToDeviceRect(*rect)), s.bkColor);
      cairo_restore(cr);
    }
    return true;
  }
  const CoordinateMapping& mapping = s.mapping;
  auto font = RealizedFont::Realize(s.font->LogFont(), mapping);
  const FontMetrics& metrics = font->Metrics();

  // Place the characters, one by one when their advances are given or spaced
  // (a justification of no extra spaces nothing: the line is shaped whole,
  // so a right-to-left text keeps its order and its joins).
  bool perCharacter = advances || s.charExtra != 0 || (s.justifyCount > 0 && s.justifyExtra != 0);
  std::vector<Glyph> glyphs;
  double width = 0, rise = 0;
  const TextLine* whole = nullptr;
  if (perCharacter) {
    TextMeasure measure;
    if (!advances) measure = MeasureText(dc, text);
    int previous = 0;
    for (size_t i = 0; i < text.size();) {
      size_t length = std::min<size_t>(Utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
      glyphs.push_back({i, length, width, rise});
      if (advances) {
        for (size_t k = i; k < i + length; ++k) {
          bool pairs = (options & ETO_PDY) != 0;
          width += (pairs ? advances[2 * k] : advances[k]) * std::fabs(mapping.ScaleX());
          if (pairs) rise += advances[2 * k + 1] * mapping.ScaleY();
        }
      } else {
        int end = measure.byteExtents[i + length - 1];
        width += end - previous;
        previous = end;
      }
      i += length;
    }
  } else {
    thread_local LaidOutLineCache lines;
    whole = &lines.Line(s.font->LogFont(), mapping, font, text);
    width = whole->Width();
  }

  POINT logical = (s.textAlign & TA_UPDATECP) ? s.position : reference;
  POINT origin = dc.ToDevice(logical);
  UINT horizontal = s.textAlign & TA_CENTER;
  if (dc.IsMirrored() && horizontal != TA_CENTER) {
    horizontal = horizontal == TA_RIGHT ? TA_LEFT : TA_RIGHT;
  }
  double ox = horizontal == TA_CENTER ? -width / 2 : horizontal == TA_RIGHT ? -width : 0;
  double oy = (s.textAlign & TA_BASELINE) == TA_BASELINE ? -metrics.ascent
              : (s.textAlign & TA_BOTTOM)                ? -metrics.height
                                                         : 0;

  cairo_save(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  if (rect) {
    const RECT box = RectWithinReach(dc.ToDeviceRect(*rect));
    if (options & ETO_OPAQUE) FillBox(cr, box, s.bkColor);
    if (options & ETO_CLIPPED) {
      cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
      cairo_clip(cr);
    }
  }
  // Text set beyond the reach shows nowhere.
  if (WithinReach(origin.x, origin.y, origin.x, origin.y)) {
    cairo_translate(cr, origin.x, origin.y);
    cairo_rotate(cr, -font->Escapement());
    cairo_translate(cr, std::round(ox), oy);
    if (s.bkMode == OPAQUE && width > 0) {
      cairo_rectangle(cr, 0, 0, width, metrics.height);
      SetColor(cr, s.bkColor);
      cairo_fill(cr);
    }
    SetColor(cr, s.textColor);
    if (whole) {
      whole->Draw(cr);
    } else {
      for (const Glyph& glyph : glyphs) {
        cairo_save(cr);
        cairo_translate(cr, glyph.x, glyph.y);
        TextLine(*font, text.substr(glyph.start, glyph.length)).Draw(cr);
        cairo_restore(cr);
      }
    }
  }
  cairo_restore(cr);

  if (s.textAlign & TA_UPDATECP) {
    double direction = horizontal == TA_RIGHT ? -1 : horizontal == TA_CENTER ? 0 : 1;
    double dx = direction * width * std::cos(font->Escapement());
    double dy = -direction * width * std::sin(font->Escapement());
    if (dc.IsMirrored()) dx = -dx;
    s.position.x += static_cast<LONG>(std::lround(dx / mapping.ScaleX()));
    s.position.y += static_cast<LONG>(std::lround(dy / mapping.ScaleY()));
  }
  return true;
}

}  // namespace korvane::gdi
