// CSyntaxLanguage: how the syntax-colouring editor colours one language,
// read from a language file, and the colouring of a text by it.
//
// A language file is an ini file. Each section names one language; its keys:
//   Keywords=WORD WORD ...      (several Keywords lines add up; blanks or
//                                commas between words)
//   CaseSensitive=0|1           (keywords; default 0)
//   KeywordColor=R,G,B          StringColor=R,G,B     CommentColor=R,G,B
//   StringDelimiters='          (characters that open and close a literal;
//                                a doubled delimiter stays inside it)
//   IdentifierDelimiters="[]    (pairs: opening then closing character; a
//                                quoted name is plain text, never a keyword)
//   LineComment=--              BlockCommentStart=/*   BlockCommentEnd=*/
// A colour that is missing or not three numbers from 0 to 255 leaves that
// kind in the window text colour. Lines without "=", unknown keys and
// anything before the first section are skipped, so a damaged file gives
// what it still holds; a file that cannot be read gives no language.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/afx/cstring.h"
#include "platform/kernel/win_types.h"

// The kinds of text the editor colours.
enum class KeSyntaxKind : int { Text = 0, Keyword = 1, String = 2, Comment = 3 };

// A run of bytes [start, end) of one kind.
struct CSyntaxSpan {
  int start = 0;
  int end = 0;
  KeSyntaxKind kind = KeSyntaxKind::Text;
  bool operator==(const CSyntaxSpan&) const = default;
};

class CSyntaxLanguage {
 public:
  // CLR_INVALID: the window text colour.
  static constexpr COLORREF kDefaultColor = 0xFFFFFFFF;

  explicit CSyntaxLanguage(const CString& name) : m_name(name) {}

  const CString& GetName() const { return m_name; }
  // The colour of a kind, or kDefaultColor.
  COLORREF GetColor(KeSyntaxKind kind) const { return m_colors[static_cast<int>(kind)]; }
  bool IsKeyword(const char* word, int length) const;
  size_t GetKeywordCount() const { return m_keywords.size(); }

  // The spans of a whole text that are not plain text, in order, by the
  // language's comments, literals, quoted names and keywords. A comment or
  // literal left open runs to the end of the text.
  std::vector<CSyntaxSpan> Colour(const char* text, int length) const;

  // Reads the language file's sections into the process's languages (a
  // language read again replaces the one before). False, with nothing
  // changed, when the file cannot be read.
  static bool LoadFile(const char* path);
  // The same from the file's text.
  static void LoadText(const std::string& text);
  // The process's language of that name (case ignored), or null.
  static const CSyntaxLanguage* Find(const CString& name);
  // Forgets every language (tests).
  static void RemoveAll();

 private:
  void SetValue(const std::string& key, const std::string& value);
  bool StartsWith(const char* text, int length, int at, const std::string& what) const;

  CString m_name;
  bool m_caseSensitive = false;
  std::set<std::string> m_keywords;
  COLORREF m_colors[4] = {kDefaultColor, kDefaultColor, kDefaultColor, kDefaultColor};
  std::string m_stringDelimiters;
  std::string m_identifierDelimiters;
  std::string m_lineComment;
  std::string m_blockStart;
  std::string m_blockEnd;
};
