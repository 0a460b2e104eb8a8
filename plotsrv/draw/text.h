// KcText, the chart server's rich text block: paragraphs (KcParagraph) of
// UTF-8 text, each cut into runs of one font (KcTextRun) at format entries
// and tab characters, measured on a device context, wrapped into lines at
// a width, placed with their alignment and line spacing and drawn through
// the drawing path. Positions and sizes are device units.
//
// Character positions are byte offsets into the paragraph's UTF-8 text and
// always fall on a character boundary: breaks come from the device's fit
// counts, which count whole characters, and a forced break advances by one
// whole character, so no character is ever split.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/afx/dc.h"

class KcCanvasFont;
class KcNodeElem;
class KcPath;
class KcParagraph;

// The paragraph format that chart elements keep beside their font.
struct tagPARALAYOUT {
  // Bit 0 automatic line height; bits 1 to 3 the alignment.
  enum : unsigned short { AutoLineHeight = 1 };
  enum KeAlign : int { AlignLeft = 0, AlignRight = 1, AlignJustify = 2, AlignCenter = 3 };

  unsigned short lineHeight = 240;
  unsigned short spaceBefore = 0;
  unsigned short spaceAfter = 0;
  unsigned short flags = AutoLineHeight;
  int reserved1 = 0;
  int reserved2 = 0;

  int GetAlignment() const { return (flags >> 1) & 7; }
  void SetAlignment(int align) {
    flags = static_cast<unsigned short>((flags & ~0xE) | ((align & 7) << 1));
  }
};

// A format entry: from the position on, the vertical offset (when it has
// one) applies.
struct tagFMTDATA {
  int position = 0;
  int reserved = 0;
  // Low byte: carries an offset; high 16 bits: the offset.
  unsigned int offsetWord = 0;
  bool HasOffset() const { return (offsetWord & 0xFF) != 0; }
  int Offset() const { return static_cast<short>(offsetWord >> 16); }
};

struct tagLINEDATA {
  int y = 0;
  int height = 0;
  int lineNumber = 0;
  int firstRun = 0;
  unsigned short valid = 0;
};

class KcTextRun {
 public:
  KcTextRun(KcParagraph* paragraph, int start, KcCanvasFont* font, COLORREF color);
  KcTextRun(const KcTextRun& other);
  KcTextRun& operator=(const KcTextRun&) = delete;
  virtual ~KcTextRun();

  KcParagraph* paragraph;
  int start;
  int x = 0;
  int y = 0;
  int trimmedWidth = 0;
  int trimmedHeight = 0;
  int width = 0;
  int height = 0;
  bool measured = false;
  bool formatBreak = false;
  bool tabBreak = false;
  bool lineStart = false;
  int lineNumber = 0;
  int breakCount = 0;
  int breakExtra = 0;
  int ascent = 0;
  int descent = 0;
  KcCanvasFont* font;
  COLORREF color;
};

class CRunArray : public std::vector<std::unique_ptr<KcTextRun>> {
 public:
  // Runs are deleted last first.
  ~CRunArray() {
    while (!empty()) pop_back();
  }
};

class KcText;

class KcParagraph {
 public:
  KcParagraph(KcText* text, const tagPARALAYOUT& format, KcCanvasFont* font);
  KcParagraph(const KcParagraph&) = delete;
  KcParagraph& operator=(const KcParagraph&) = delete;
  virtual ~KcParagraph();

  // Inserts count bytes (whole characters) at the position (clamped to the
  // length); the format entries after it move along. False when memory runs
  // out.
  bool InsertText(int at, const char* text, int count);
  void AddFormat(const tagFMTDATA& entry);

  const std::string& GetText() const { return m_text; }
  int GetLength() const { return static_cast<int>(m_text.size()); }
  const CRunArray& GetRuns() const { return m_runs; }
  const std::vector<tagLINEDATA>& GetLines() const { return m_lines; }
  const tagPARALAYOUT& GetFormat() const { return m_format; }
  KcCanvasFont* GetFont() const { return m_font; }
  // Replaces the font of new runs (one reference taken).
  void SetFont(KcCanvasFont* font);
  void SetColor(COLORREF color) { m_color = color; }

  // Runs at format entries and tabs; false when memory runs out.
  bool BuildRuns();
  void MeasureRun(CDC* dc, KcTextRun* run) const;
  // Wraps at the width (0: no wrapping); runs are measured first.
  void Wrap(CDC* dc, int wrapWidth);
  void LayoutLines(int width);
  // The end of the run (the next run's start or the text's end).
  int RunEnd(size_t index) const;
  // The run's text without a leading tab and trailing LF and CR.
  std::string RunDrawText(size_t index) const;

  KcText* text;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int lineCount = 0;
  bool runsBuilt = false;
  bool laidOut = false;

 private:
  friend class KcText;
  friend class KcLabel;

  int VerticalOffsetAt(int position) const;
  int BreakPosition(CDC* dc, size_t first, size_t last, int room);
  void SplitAt(int position);

  KcCanvasFont* m_font = nullptr;
  COLORREF m_color = 0;
  int m_baseOffset = 0;
  tagPARALAYOUT m_format;
  std::vector<tagFMTDATA> m_formats;
  CRunArray m_runs;
  std::vector<tagLINEDATA> m_lines;
  std::string m_text;
};

using KcParagraphDLP = std::vector<std::unique_ptr<KcParagraph>>;

class KcText {
 public:
  // The text shadow's offset in device units (180 in both directions).
  static constexpr int kShadowOffset = 180;

  explicit KcText(KcNodeElem* element) : m_element(element) {}
  KcText(const KcText&) = delete;
  KcText& operator=(const KcText&) = delete;
  virtual ~KcText();

  // A new empty paragraph inserted before the given one (or appended); null
  // when memory runs out.
  KcParagraph* AddParagraph(KcParagraph* before, const tagPARALAYOUT& format,
                            KcCanvasFont* font);
  void DeleteParagraphs() { m_paragraphs.clear(); }
  // Builds, wraps and lays out the paragraphs: (width, height).
  SIZE Layout(CDC* dc);
  // Every run through KcPath::TextOut.
  bool Draw(KcPath* path);

  const KcParagraphDLP& GetParagraphs() const { return m_paragraphs; }
  KcNodeElem* GetElement() const { return m_element; }
  void SetOrigin(int x, int y) {
    m_x = x;
    m_y = y;
  }
  void SetWrapWidth(int width) { m_wrapWidth = width; }
  void SetShadow(bool shadow, COLORREF color) {
    m_shadow = shadow;
    m_shadowColor = color;
  }
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  int GetVisualHeight() const { return m_visualHeight; }
  int GetX() const { return m_x; }
  int GetY() const { return m_y; }

 protected:
  KcNodeElem* m_element;
  KcParagraphDLP m_paragraphs;
  bool m_shadow = false;
  int m_x = 0;
  int m_y = 0;
  int m_width = 0;
  int m_height = 0;
  int m_layoutWidth = 0;
  int m_visualHeight = 0;
  int m_wrapWidth = 0;
  int m_paragraphsHeight = 0;
  COLORREF m_shadowColor = RGB(0xC0, 0xC0, 0xC0);
};
