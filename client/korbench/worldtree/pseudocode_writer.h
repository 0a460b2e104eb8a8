// The text writer of a world's pseudo-code report, and the name sorts the
// report lists its objects by.
//
// The writer collects the report's UTF-8 text and switches between three
// colour runs (plain text, keywords, comments), writing a run's prefix only
// when the run changes. A style record says what the prefixes, the line
// break and the tab are: the code view passes RTF control words; without a
// style record the text is plain, with CR LF line breaks and tab
// characters.
//
// Text handed to the writer is content: with a style record (RTF) every
// code point beyond ASCII becomes "\uc2\uN'^" (N signed, as RTF reads 16-bit
// values; code points beyond the basic plane as two surrogates) and "\",
// "{" and "}" are escaped; plain text keeps its characters as they are.
// Markup (the style's line break, tab, prefixes and the indent texts) is a
// KcPseudocodeMarkup and is written unchanged.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "gpk/props/field_types.h"
#include "platform/afx/afx.h"

class KcDrawingDLP;
class KcQueryDLP;

// The six texts of a style, in this order.
class KcPseudocodeStyle {
 public:
  KcPseudocodeStyle() = default;
  KcPseudocodeStyle(const CString& newline, const CString& tab, const CString& plain, const CString& keyword,
                    const CString& comment, const CString& extra = CString());

  CString m_newline;
  CString m_tab;
  CString m_plainPrefix;
  CString m_keywordPrefix;
  CString m_commentPrefix;
  // Carried with the record; the writer does not read it.
  CString m_extra;
};

// A piece of the report's layout (a line break, a tab, an indent, a
// prefix): written as it stands. It refers to text that outlives the write
// it is passed to (the writer's style, a literal).
struct KcPseudocodeMarkup {
  KcPseudocodeMarkup(const char* markup) : text(markup) {}  // NOLINT: markup reads as text
  KcPseudocodeMarkup(const CString& markup)                 // NOLINT
      : text(markup.GetString(), static_cast<size_t>(markup.GetLength())) {}
  std::string_view text;
};

// A piece the writer joins: content (escaped in RTF) or markup. A piece
// refers to its text, which lives at least as long as the write's call (a
// temporary lives to the end of the call's statement), so no piece copies
// what it writes.
class KcPseudocodePiece {
 public:
  KcPseudocodePiece(const CString& text)  // NOLINT: pieces read as text
      : m_text(text.GetString(), static_cast<size_t>(text.GetLength())) {}
  KcPseudocodePiece(const char* text) : m_text(text) {}  // NOLINT
  KcPseudocodePiece(const KcPseudocodeMarkup& markup) : m_text(markup.text), m_markup(true) {}  // NOLINT
  std::string_view GetText() const { return m_text; }
  bool IsMarkup() const { return m_markup; }

 private:
  std::string_view m_text;
  bool m_markup = false;
};

using KcPseudocodePieces = std::initializer_list<KcPseudocodePiece>;

// The code view's rich text: the style record (a new paragraph per line,
// RTF tabs, font 2 at 10 points in black, blue keywords and green
// comments), the document's header for the font's face (right to left when
// asked) and its end.
KcPseudocodeStyle GetRtfPseudocodeStyle();
CString MakeRtfPseudocodeHeader(const CString& faceName, bool rightToLeft);
extern const char kRtfPseudocodeEnd[];
// The report's end marker; the code view shows the text before it.
extern const char kPseudocodeEndMarker[];

// "s" escaped for RTF into target (emptied first).
void EscapeRtfText(const CString& source, CString& target);

// The source's elements appended to the target sorted by name without
// regard to case, each with a reference.
void SortByName(const KcDrawingDLP& source, KcDrawingDLP& target);
void SortQueriesByName(const KcQueryDLP& source, KcQueryDLP& target);

class KcPseudocodeWriter {
 public:
  enum KeRun : int { NoRun = -1, PlainRun = 0, KeywordRun = 1, CommentRun = 2 };
  static constexpr int kIndentCount = 6;

  // The style's copy, or (null) plain text.
  explicit KcPseudocodeWriter(const KcPseudocodeStyle* style);

  // Joined, without changing the run.
  void Write(KcPseudocodePieces pieces);
  // In the plain run (its prefix first when the run changes).
  void WritePlain(KcPseudocodePieces pieces);
  // In the comment run (its prefix first when the run changes).
  void WriteComment(KcPseudocodePieces pieces);
  // The keyword prefix, the keyword, the plain prefix, a blank and the rest;
  // the run is plain afterwards.
  void WriteKeyword(const CString& keyword, KcPseudocodePieces rest);
  // WriteKeyword with the field type's name.
  void WriteTyped(KeFieldType type, KcPseudocodePieces rest);

  KcPseudocodeMarkup GetNewline() const { return {m_style.m_newline}; }
  KcPseudocodeMarkup GetTab() const { return {m_style.m_tab}; }
  // Indent 0 is empty, indent k is k tabs (0..5).
  KcPseudocodeMarkup GetIndent(int k) const { return {m_indent[k < 0 ? 0 : k >= kIndentCount ? kIndentCount - 1 : k]}; }
  const KcPseudocodeStyle& GetStyle() const { return m_style; }
  bool IsRich() const { return m_rich; }

  // The bytes of text written so far.
  size_t GetBytesWritten() const { return m_length; }
  int GetRun() const { return m_run; }
  // Moves the text written into target (no copy is made); false when
  // nothing was written.
  bool GetText(CString& target);

 private:
  void Append(const KcPseudocodePiece& piece);
  void AppendRaw(const CString& text) {
    AppendRaw(std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())));
  }
  void AppendRaw(std::string_view text);

  KcPseudocodeStyle m_style;
  bool m_rich;
  CString m_indent[kIndentCount];
  // The text is the first m_length bytes of m_text; the rest is room that
  // doubles when it runs out, so that an append only copies its bytes and
  // a long report costs memory linear in its length. Handed out cut to the
  // text.
  CString m_text;
  size_t m_length = 0;
  // Escaped content on its way into the text.
  std::string m_escaped;
  int m_run = NoRun;
  // The type names written so far: each type's name is made once.
  std::unordered_map<int, CString> m_typeNames;
};
