/*
 * Breaks paragraphs of UTF-8 text into runs, wraps them into lines, aligns them and draws them
 * through a path. Runs start at format changes, tabs and wrap points, and each ends where the next
 * starts, so moving one boundary changes two runs. Layout drives the work: BuildRuns when the runs
 * are stale, Wrap to measure and split them and give line-relative x positions, then LayoutLines
 * to set y and alignment. The flags runsBuilt and laidOut decide which steps are repeated. Draw
 * only reads the positions left by the last Layout.
 */
#include "plotsrv/draw/text.h"

#include <algorithm>
#include <new>

#include "gpk/canvas/canvas_objects.h"
#include "plotsrv/draw/path.h"

namespace {

// In UTF-8 the bytes after a lead byte have the form 10xxxxxx. For the pair C3 A9, A9 masks to 80
// and is a continuation, while C3 masks to C0 and starts the character.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte position of the character after the one at position.
int NextCharacter(const std::string& text, int position) {
  int next = position + 1;
  while (next < static_cast<int>(text.size()) && IsContinuationByte(text[next])) ++next;
  // A position already at or past the end gives the text length, so callers can compare the result
  // with it directly.
  return std::min(next, static_cast<int>(text.size()));
}

// The start of the character that ends just before position.
int PreviousCharacter(const std::string& text, int position) {
  int previous = position - 1;
  while (previous > 0 && IsContinuationByte(text[previous])) --previous;
  // Position 0 would otherwise give -1, which callers use as an index.
  return std::max(previous, 0);
}

bool IsSpaceOrReturn(char c) { return c == ' ' || c == '\r'; }

// The run's measurable text: one leading tab, one trailing LF and then one
// trailing CR stripped.
std::string StripRunText(std::string text) {
  if (!text.empty() && text.front() == '\t') text.erase(0, 1);
  // LF goes before CR, so a run ending in CR LF loses both.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return text;
}

void AddRefFont(KcCanvasFont* font) {
  if (font != nullptr) font->AddRef();
}

void ReleaseFont(KcCanvasFont* font) {
  if (font != nullptr) font->Release();
}

}  // namespace

// ------------------------------------------------------------------ runs

KcTextRun::KcTextRun(KcParagraph* owner, int first, KcCanvasFont* runFont, COLORREF runColor)
    : paragraph(owner), start(first), font(runFont), color(runColor) {
  // Each run holds its own reference to its font, released in the destructor; a null font is
  // allowed.
  AddRefFont(font);
}

KcTextRun::KcTextRun(const KcTextRun& other)
    : paragraph(other.paragraph),
      start(other.start),
      x(other.x),
      y(other.y),
      trimmedWidth(other.trimmedWidth),
      trimmedHeight(other.trimmedHeight),
      width(other.width),
      height(other.height),
      measured(other.measured),
      formatBreak(other.formatBreak),
      tabBreak(other.tabBreak),
      lineStart(other.lineStart),
      lineNumber(other.lineNumber),
      breakCount(other.breakCount),
      breakExtra(other.breakExtra),
      ascent(other.ascent),
      descent(other.descent),
      font(other.font),
      color(other.color) {
  // The copy needs a reference of its own, since both runs release the font when destroyed.
  // SplitAt relies on this when it clones a run.
  AddRefFont(font);
}

KcTextRun::~KcTextRun() { ReleaseFont(font); }

// ------------------------------------------------------------ paragraphs

KcParagraph::KcParagraph(KcText* owner, const tagPARALAYOUT& format, KcCanvasFont* font)
    : text(owner), m_font(font), m_format(format) {
  AddRefFont(m_font);
  // A line height of 0 means automatic: LayoutLines then takes the height of each line from its
  // runs.
  if (m_format.lineHeight == 0) m_format.flags |= tagPARALAYOUT::AutoLineHeight;
}

KcParagraph::~KcParagraph() {
  m_runs.clear();
  ReleaseFont(m_font);
}

void KcParagraph::SetFont(KcCanvasFont* font) {
  // The new font is referenced before the old one is released, so setting the same font again
  // cannot destroy it when this is its last reference.
  AddRefFont(font);
  ReleaseFont(m_font);
  m_font = font;
}

// Inserts count bytes at a position clamped to the text. A count of zero or less changes nothing
// and succeeds; when memory runs out the text and formats stay as they were and the result is
// false.
bool KcParagraph::InsertText(int at, const char* chars, int count) {
  if (count <= 0) return true;
  at = std::clamp(at, 0, GetLength());
  try {
    m_text.insert(static_cast<size_t>(at), chars, static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    return false;
  }
  laidOut = false;
  // An entry exactly at the insertion point stays, so the new text falls under that format. With
  // entries at 0 and 5, inserting 3 bytes at 2 moves the second to 8, while inserting at 5 leaves
  // it at 5. The entries stay sorted either way.
  for (tagFMTDATA& entry : m_formats)
    if (entry.position > at) entry.position += count;
  return true;
}

void KcParagraph::AddFormat(const tagFMTDATA& entry) {
  // Keeps the entries sorted by position, a new one after those with an equal position. BuildRuns
  // needs the order because it compares only with the last run made, and VerticalOffsetAt lets the
  // later entry win.
  auto at = std::upper_bound(m_formats.begin(), m_formats.end(), entry.position,
                             [](int position, const tagFMTDATA& e) { return position < e.position; });
  m_formats.insert(at, entry);
  runsBuilt = false;
  laidOut = false;
}

int KcParagraph::RunEnd(size_t index) const {
  return index + 1 < m_runs.size() ? m_runs[index + 1]->start : GetLength();
}

std::string KcParagraph::RunDrawText(size_t index) const {
  const int start = m_runs[index]->start;
  // Keeps the length from going negative, which would turn into a huge size_t below.
  const int end = std::max(RunEnd(index), start);
  return StripRunText(m_text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
}

// Rebuilds the runs from scratch, dropping the splits of any earlier wrap. Formats cut the text
// first, then tabs cut the resulting runs: "ab\tcd" with a format at 1 gives runs starting at 0, 1
// and 2. Returns false when memory runs out, without setting runsBuilt.
bool KcParagraph::BuildRuns() {
  try {
    m_runs.clear();
    // There is a first run even for empty text, so SplitAt and Wrap can rely on at least one.
    m_runs.push_back(std::make_unique<KcTextRun>(this, 0, m_font, m_color));
    for (const tagFMTDATA& entry : m_formats) {
      // An entry at or past the end would make an empty run, so it is passed over.
      if (entry.position < 0 || entry.position >= GetLength()) continue;
      // Entries sharing a position share one run; a second run there would leave the first empty.
      if (m_runs.back()->start == entry.position) {
        m_runs.back()->formatBreak = true;
        continue;
      }
      auto run = std::make_unique<KcTextRun>(this, entry.position, m_font, m_color);
      run->formatBreak = true;
      m_runs.push_back(std::move(run));
    }
    for (int position = 0; position < GetLength(); ++position) {
      if (m_text[position] != '\t') continue;
      // Finds the last run starting at or before the tab. A tab must open its run, as Wrap groups
      // runs by tabBreak and StripRunText removes a tab only from the front.
      size_t containing = 0;
      while (containing + 1 < m_runs.size() && m_runs[containing + 1]->start <= position)
        ++containing;
      if (m_runs[containing]->start == position) {
        m_runs[containing]->tabBreak = true;
        continue;
      }
      auto run = std::make_unique<KcTextRun>(this, position, m_font, m_color);
      run->tabBreak = true;
      m_runs.insert(m_runs.begin() + static_cast<long>(containing) + 1, std::move(run));
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  runsBuilt = true;
  laidOut = false;
  return true;
}

void KcParagraph::MeasureRun(CDC* dc, KcTextRun* run) const {
  // Set before the early return, so a run without a usable font or device context counts as
  // measured with zero sizes.
  run->measured = true;
  run->width = run->height = run->trimmedWidth = run->trimmedHeight = 0;
  run->ascent = run->descent = run->breakCount = 0;
  if (run->font == nullptr || run->font->m_hObject == nullptr || dc == nullptr) return;
  // The origins, character spacing and font changed below are put back by RestoreDC at the end.
  const int saved = dc->SaveDC();
  dc->SetWindowOrg(0, 0);
  dc->SetViewportOrg(0, 0);
  dc->SetTextCharacterExtra(0);
  dc->SelectObject(run->font);
  TEXTMETRIC metrics{};
  dc->GetTextMetrics(&metrics);
  // The run's index is needed because its end is known only from the run that follows; the run
  // must therefore be in m_runs.
  size_t index = 0;
  while (index < m_runs.size() && m_runs[index].get() != run) ++index;
  const int end = std::max(RunEnd(index), run->start);
  const std::string raw = m_text.substr(static_cast<size_t>(run->start),
                                        static_cast<size_t>(end - run->start));
  // Counted on the unstripped text, trailing spaces included. LayoutLines leaves this count alone,
  // and Draw passes it on with breakExtra.
  run->breakCount =
      static_cast<int>(std::count(raw.begin(), raw.end(), static_cast<char>(metrics.tmBreakChar)));
  const std::string text = StripRunText(raw);
  const CSize full = dc->GetTextExtent(text.c_str(), static_cast<int>(text.size()));
  run->width = full.cx;
  run->height = full.cy;
  run->trimmedWidth = full.cx;
  run->trimmedHeight = full.cy;
  // The trimmed size leaves out trailing blanks, which may hang over the right edge: "ab  " has
  // the width of four characters but the trimmed width of two.
  if (!text.empty() && text.back() == ' ') {
    std::string trimmed = text;
    while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t' ||
                                trimmed.back() == '\r' || trimmed.back() == '\n'))
      trimmed.pop_back();
    const CSize size = dc->GetTextExtent(trimmed.c_str(), static_cast<int>(trimmed.size()));
    run->trimmedWidth = size.cx;
    run->trimmedHeight = size.cy;
  }
  run->ascent = metrics.tmAscent;
  run->descent = metrics.tmDescent;
  dc->RestoreDC(saved);
}

// Returns the text position where the next line should start, given room for runs first to last.
// Runs that fit use up the room; the first that does not is searched for a break, preferring a
// blank and cutting inside a word only when there is none. A result equal to the start of the
// first run means that nothing fits.
int KcParagraph::BreakPosition(CDC* dc, size_t first, size_t last, int room) {
  for (size_t index = first; index <= last; ++index) {
    KcTextRun* run = m_runs[index].get();
    // Only the trimmed width has to fit, but the full width is used up, so trailing spaces can
    // exhaust the room and end the line after this run.
    if (room >= run->trimmedWidth) {
      room -= run->width;
      if (room < 1) return RunEnd(index);
      continue;
    }
    const int start = run->start;
    const int end = std::max(RunEnd(index), start);
    int fit = end - start;
    if (run->font != nullptr && run->font->m_hObject != nullptr && dc != nullptr) {
      const int saved = dc->SaveDC();
      dc->SelectObject(run->font);
      int counted = 0;
      if (GetTextExtentExPoint(dc->m_hDC, m_text.c_str() + start, end - start, room, &counted,
                               nullptr, nullptr))
        fit = counted;
      dc->RestoreDC(saved);
    }
    if (fit <= 0) return start;
    const int n = PreviousCharacter(m_text, start + fit);  // the last fitting character
    const auto skipSpaces = [this](int position) {
      while (position < GetLength() && IsSpaceOrReturn(m_text[position])) ++position;
      return position;
    };
    // Blanks at the break stay on the old line, so the next one starts with a word.
    if (IsSpaceOrReturn(m_text[n])) return skipSpaces(n + 1);
    if (m_text[n] == '\t') return n + 1;
    const int next = NextCharacter(m_text, n);
    // The last fitting character ends a word exactly at the edge, so the whole word stays. In "aaa
    // bbb ccc" with 7 bytes fitting, n is 6, byte 7 is a space and the break is at 8.
    if (next < GetLength() && IsSpaceOrReturn(m_text[next])) return skipSpaces(next + 1);
    // The edge falls inside a word, so go back to the blank before it. With 9 bytes of "aaa bbb
    // ccc" fitting, n is 8, the space is at 7 and the break is again at 8. A blank at the very
    // start of the run does not count, as breaking there would leave almost nothing on the line.
    for (int position = n - 1; position >= start; --position) {
      if (m_text[position] != ' ' && m_text[position] != '\t') continue;
      if (position == start) break;
      return position + 1;
    }
    return start + fit;
  }
  return RunEnd(last);
}

// Makes a line start at position, splitting the run that contains it unless one already starts
// there. May throw bad_alloc, which Wrap catches.
void KcParagraph::SplitAt(int position) {
  size_t containing = 0;
  while (containing + 1 < m_runs.size() && m_runs[containing + 1]->start <= position)
    ++containing;
  // Continuation runs of earlier splits after the containing run go first.
  while (containing + 1 < m_runs.size()) {
    // Runs made only by wrapping carry neither formatBreak nor tabBreak. Erasing them folds their
    // text back into the containing run, whose end is taken from the next run left.
    const KcTextRun& next = *m_runs[containing + 1];
    if (!next.lineStart || next.formatBreak || next.tabBreak) break;
    m_runs.erase(m_runs.begin() + static_cast<long>(containing) + 1);
  }
  KcTextRun& run = *m_runs[containing];
  if (run.start == position) {
    run.lineStart = true;
    return;
  }
  auto copy = std::make_unique<KcTextRun>(run);
  // Both halves have new extents and must be measured again; the format or tab break belongs to
  // the first half alone.
  copy->measured = false;
  copy->formatBreak = false;
  copy->tabBreak = false;
  copy->lineStart = true;
  copy->start = position;
  copy->lineNumber = run.lineNumber + 1;
  run.measured = false;
  m_runs.insert(m_runs.begin() + static_cast<long>(containing) + 1, std::move(copy));
}

void KcParagraph::Wrap(CDC* dc, int wrapWidth) {
  const auto measure = [this, dc](size_t from, size_t to) {
    for (size_t index = from; index <= to && index < m_runs.size(); ++index)
      if (!m_runs[index]->measured) MeasureRun(dc, m_runs[index].get());
  };
  measure(0, m_runs.size());
  int x = 0;
  int line = 0;
  bool atLineStart = true;
  size_t i = 0;
  // The test for i == 0 lets the single run of an empty paragraph be placed.
  while (i < m_runs.size() && (m_runs[i]->start < GetLength() || i == 0)) {
    size_t j = i;
    while (j + 1 < m_runs.size() && !m_runs[j + 1]->tabBreak) ++j;
    measure(i, j);
    int fitWidth = 0;
    for (size_t index = i; index < j; ++index) fitWidth += m_runs[index]->width;
    fitWidth += m_runs[j]->trimmedWidth;
    bool emptyGroup = false;
    if (wrapWidth != 0 && x + fitWidth > wrapWidth) {
      int k = BreakPosition(dc, i, j, wrapWidth - x);
      // On a fresh line at least one character is taken even if it is too wide; otherwise the same
      // group would be retried without end.
      if (atLineStart && k == m_runs[i]->start) k = NextCharacter(m_text, k);
      if (k < GetLength()) {
        try {
          SplitAt(k);
        } catch (const std::bad_alloc&) {
          break;
        }
        measure(0, m_runs.size());
        size_t next = i;
        while (next < m_runs.size() && m_runs[next]->start != k) ++next;
        // The break is at the group's own start, so nothing is placed on this line and the same
        // group is tried again at x = 0 on the next.
        emptyGroup = next == i;
        j = emptyGroup ? i : next - 1;
        atLineStart = true;
      }
    } else {
      atLineStart = false;
    }
    if (!emptyGroup) {
      for (size_t index = i; index <= j; ++index) {
        m_runs[index]->x = x;
        x += m_runs[index]->width;
        m_runs[index]->lineNumber = line;
      }
    }
    if (atLineStart) {
      x = 0;
      ++line;
    }
    i = emptyGroup ? i : j + 1;
    if (m_runs.empty() || GetLength() == 0) break;
  }
  lineCount = line + 1;
  if (wrapWidth != 0) {
    width = wrapWidth;
  } else {
    width = 0;
    for (const auto& run : m_runs) width = std::max(width, run->x + run->trimmedWidth);
  }
  height = 0;
}

// The last entry at or before position that carries an offset wins; entries without one leave the
// earlier value in force.
int KcParagraph::VerticalOffsetAt(int position) const {
  int offset = m_baseOffset;
  for (const tagFMTDATA& entry : m_formats)
    if (entry.HasOffset() && entry.position <= position) offset = entry.Offset();
  return offset;
}

// Turns the wrapped runs into line records and final positions. It adds to the x values set by
// Wrap, so it must run once per Wrap; Layout ensures this through laidOut.
void KcParagraph::LayoutLines(int layoutWidth) {
  m_lines.clear();
  int y = m_format.spaceBefore;
  size_t first = 0;
  while (first < m_runs.size()) {
    size_t last = first;
    while (last + 1 < m_runs.size() && !m_runs[last + 1]->lineStart &&
           m_runs[last + 1]->lineNumber == m_runs[first]->lineNumber)
      ++last;
    int lineWidth = 0;
    int maxAscent = 0;
    int lineHeight = m_format.lineHeight;
    if (m_format.flags & tagPARALAYOUT::AutoLineHeight) lineHeight = 0;
    for (size_t index = first; index <= last; ++index) {
      const KcTextRun& run = *m_runs[index];
      // Trailing blanks of the last run are left out, so they do not push right-aligned or centred
      // text off its place.
      lineWidth += index == last ? run.trimmedWidth : run.width;
      maxAscent = std::max(maxAscent, run.ascent);
      // A shifted run needs room for its shift: an offset of 5 either way on a run 16 high asks
      // for 21.
      if (m_format.flags & tagPARALAYOUT::AutoLineHeight)
        lineHeight =
            std::max(lineHeight, std::abs(VerticalOffsetAt(run.start)) + run.trimmedHeight);
    }
    tagLINEDATA record;
    record.y = y;
    record.height = lineHeight;
    record.lineNumber = m_runs[first]->lineNumber;
    record.firstRun = static_cast<int>(first);
    record.valid = 1;
    m_lines.push_back(record);
    const bool lastLine = last + 1 == m_runs.size();
    const int free = layoutWidth - lineWidth;
    for (size_t index = first; index <= last; ++index) {
      KcTextRun& run = *m_runs[index];
      // Lines up the baselines: beside a run with ascent 12, one with ascent 8 starts 4 lower. A
      // positive offset raises the run.
      run.y = y + maxAscent - run.ascent - VerticalOffsetAt(run.start);
      run.breakExtra = 0;
      switch (m_format.GetAlignment()) {
        case tagPARALAYOUT::AlignRight:
          run.x += free;
          break;
        case tagPARALAYOUT::AlignCenter:
          run.x += free / 2;
          break;
        case tagPARALAYOUT::AlignJustify:
          // The last line is stretched only when the gap is at most a tenth of its width: at width
          // 200 a gap of 20 is filled, one of 30 is not. Tab runs keep their place.
          if (lineWidth != 0 && !run.tabBreak && (!lastLine || free * 10 <= lineWidth)) {
            const int w = index == last ? run.trimmedWidth : run.width;
            // Shares the gap in proportion to width. With a line of 200 and a gap of 20, a run at
            // 100 that is 100 wide moves by 10 and gets 10 extra to spread over its breaks.
            run.x += free * run.x / lineWidth;
            run.breakExtra = free * w / lineWidth;
          }
          break;
        default:
          break;
      }
    }
    y += lineHeight;
    first = last + 1;
  }
  width = layoutWidth;
  height = y + m_format.spaceAfter;
}

// ------------------------------------------------------------------ text

KcText::~KcText() = default;

// Inserts ahead of before, or at the end when before is null or not found. The text owns the
// paragraph and the returned pointer is only borrowed; null means memory ran out.
KcParagraph* KcText::AddParagraph(KcParagraph* before, const tagPARALAYOUT& format,
                                  KcCanvasFont* font) {
  try {
    auto paragraph = std::make_unique<KcParagraph>(this, format, font);
    KcParagraph* made = paragraph.get();
    auto at = std::find_if(m_paragraphs.begin(), m_paragraphs.end(),
                           [before](const auto& p) { return p.get() == before; });
    m_paragraphs.insert(before == nullptr ? m_paragraphs.end() : at, std::move(paragraph));
    return made;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// Works in two passes, because without a wrap width the common width for alignment is known only
// after every paragraph has been wrapped. Returns the size including the shadow.
SIZE KcText::Layout(CDC* dc) {
  int width = m_wrapWidth;
  // Taken off here and added back below, so a wrapped text with a shadow still reports m_wrapWidth
  // as its width.
  if (m_shadow && width != 0) width -= kShadowOffset;
  for (auto& paragraph : m_paragraphs) {
    if (!paragraph->runsBuilt && !paragraph->BuildRuns()) break;
    if (!paragraph->laidOut) paragraph->Wrap(dc, m_wrapWidth);
    if (m_wrapWidth == 0) width = std::max(width, paragraph->width);
  }
  m_paragraphsHeight = 0;
  int y = m_y;
  for (auto& paragraph : m_paragraphs) {
    paragraph->x = m_x;
    paragraph->y = y;
    if (!paragraph->laidOut) {
      paragraph->LayoutLines(width);
      paragraph->laidOut = true;
    }
    y += paragraph->height;
    m_paragraphsHeight += paragraph->height;
  }
  if (m_shadow) {
    m_paragraphsHeight += kShadowOffset;
    width += kShadowOffset;
    y += kShadowOffset;
  }
  m_width = m_layoutWidth = width;
  m_height = m_visualHeight = y - m_y;
  if (!m_paragraphs.empty() && dc != nullptr) {
    KcCanvasFont* font = m_paragraphs.front()->GetFont();
    if (font != nullptr && font->m_hObject != nullptr) {
      CFont* old = dc->SelectObject(font);
      TEXTMETRIC metrics{};
      // The visual height leaves out the blank space above the letters of the first paragraph's
      // font; m_height keeps it.
      if (dc->GetTextMetrics(&metrics)) m_visualHeight -= metrics.tmInternalLeading;
      if (old != nullptr) dc->SelectObject(old);
    }
  }
  return SIZE{m_width, m_height};
}

bool KcText::Draw(KcPath* path) {
  for (const auto& paragraph : m_paragraphs) {
    const CRunArray& runs = paragraph->GetRuns();
    for (size_t index = 0; index < runs.size(); ++index) {
      const KcTextRun& run = *runs[index];
      if (run.font == nullptr) continue;
      const std::string text = paragraph->RunDrawText(index);
      // A run holding only a tab or a line end is empty once stripped and has nothing to draw.
      if (text.empty()) continue;
      path->TextOut(run.font, paragraph->x + run.x, paragraph->y + run.y, text.c_str(),
                    static_cast<int>(text.size()), run.breakExtra, run.breakCount, run.color,
                    m_shadowColor, m_shadow);
    }
  }
  return true;
}
