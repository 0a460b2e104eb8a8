// Text through Pango: a logical font realised at a device size, with GDI's
// metrics, and one line of text laid out in it. Advances are hinted to whole
// device pixels, so extents are whole numbers as GDI's are and drawing lands
// where measuring said.
#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/coordinate_mapping.h"
#include "platform/gdi/face_map.h"

namespace korvane::gdi {

// Metrics in device pixels.
struct FontMetrics {
  int ascent = 0;
  int descent = 0;
  int height = 0;  // ascent + descent: the cell height
  int internalLeading = 0;
  int externalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
};

// A logical font realised at a device size. Realising is cached for the
// process, for every thread: a font is measured through Pango once per face,
// size, weight, style and antialiasing (its underline, strike-out,
// escapement and stretch change no metric), and realised once per logical
// font at a size; the fonts and their metrics never change while they live.
class RealizedFont {
 public:
  // The logical font at the size the mapping gives it on the device.
  static std::shared_ptr<const RealizedFont> Realize(const LOGFONTA& logFont,
                                                     const CoordinateMapping& mapping);
  // The same, measured anew, past the process's cache and left out of it.
  static std::shared_ptr<const RealizedFont> RealizeAnew(const LOGFONTA& logFont, const CoordinateMapping& mapping);
  // How many times this process has measured a font through Pango.
  static long GetMeasureCount();
  // The logical font at its own size (an identity mapping) as a list of the
  // installed faces tells it: the metrics are the face's extents at that
  // size, read from the font without laying text out (the average character
  // width is the advance of "x"), so that listing every face stays cheap.
  // Its metrics may differ from Realize's by a pixel; it is never cached.
  static std::shared_ptr<const RealizedFont> RealizeForListing(const LOGFONTA& logFont);
  ~RealizedFont();
  RealizedFont(const RealizedFont&) = delete;
  RealizedFont& operator=(const RealizedFont&) = delete;

  const FontMetrics& Metrics() const { return m_metrics; }
  const ResolvedFace& Face() const { return m_face; }
  // The angle of the baseline, counter-clockwise, in radians.
  double Escapement() const { return m_escapement; }
  // Horizontal stretch asked for by the logical font's width.
  double WidthScale() const { return m_widthScale; }
  bool Antialias() const { return m_antialias; }
  // GetTextMetrics' answer for a logical font that realises as this one.
  TEXTMETRICA TextMetrics(const LOGFONTA& requested) const;

  // A new layout of the (already translated) text; the caller releases it.
  PangoLayout* NewLayout(std::string_view text) const;

 private:
  RealizedFont() = default;
  // Realize past the thread's last answers.
  static std::shared_ptr<const RealizedFont> RealizeThroughProcessCache(const LOGFONTA& logFont,
                                                                        const CoordinateMapping& mapping);
  // A font of that face at that size, not measured yet.
  static std::shared_ptr<RealizedFont> Make(const LOGFONTA& logFont, const ResolvedFace& face, PangoWeight weight,
                                            PangoStyle style, double em, bool antialias);
  // The metrics through Pango.
  void Measure();
  // The stretch that the average character width asks for (0: none), the
  // metrics measured kept as they were.
  void Stretch(double width);

  LOGFONTA m_logFont{};
  ResolvedFace m_face;
  PangoFontDescription* m_description = nullptr;
  double m_em = 0;
  double m_escapement = 0;
  double m_widthScale = 1;
  bool m_antialias = true;
  FontMetrics m_metrics;
  FontMetrics m_unstretched;  // as measured, before Stretch
};

// One line of text in a realised font.
class TextLine {
 public:
  TextLine(const RealizedFont& font, std::string_view text);
  ~TextLine();
  TextLine(const TextLine&) = delete;
  TextLine& operator=(const TextLine&) = delete;

  // The advance width in device pixels.
  int Width() const { return m_width; }
  // For each byte of the text, the width of the text up to the end of the
  // character the byte belongs to (worked out on the first call).
  const std::vector<int>& ByteExtents() const;
  // Draws the line with its cell's top-left corner at the current origin of
  // the Cairo context, in its current source.
  void Draw(cairo_t* cr) const;

 private:
  const RealizedFont& m_font;
  std::string m_text;
  std::string m_shown;                // the text as the font shows it
  std::vector<size_t> m_shownEnd;     // per byte: the end of its character in m_shown
  PangoLayout* m_layout = nullptr;
  int m_width = 0;
  mutable std::vector<int> m_byteExtents;
  mutable bool m_extentsKnown = false;
};

// Length in bytes of the UTF-8 character that starts with the byte; 1 for a
// byte that cannot start one.
int Utf8Length(unsigned char lead);
std::string EncodeUtf8(char32_t c);

}  // namespace korvane::gdi
