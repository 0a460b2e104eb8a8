// KcQueryUtilities: static operations on SQL text, for every part of the
// system that reads, splits or writes SQL. Nothing here depends on the DBMS:
// callers that must delimit reserved words for their DBMS pass a flag.
//
// Positions are byte indexes into the text; -1 means "not found". "White"
// characters are exactly tab, line feed, carriage return and space.
//
// Quoted parts are scanned as a DBMS scans them: a literal ('...') or a
// delimited identifier ("...") ends at the next quote of its kind that is not
// doubled; a doubled quote stands for the quote itself, and a backslash is an
// ordinary character. An unclosed quote or bracket makes every scan that meets
// it answer "not found".
#pragma once

#include "platform/afx/afx.h"

class KcQueryUtilities {
 public:
  KcQueryUtilities() = delete;

  // ---- Identifiers and qualified names ----

  // True for a text that is not empty.
  static bool IsValidIdentifier(const CString& text);
  // True for a text that is not empty and only decimal digits.
  static bool IsValidNumber(const CString& text);
  // Leaves an empty text, "*", and a name that the DBMS reads as it stands
  // (a chain of regular or delimited identifiers joined by periods) as they
  // are. Any other name is enclosed in double quotes, with each double quote
  // inside doubled, so that it names one identifier and never runs into the
  // statement around it.
  static void GetDelimitedIdentifier(CString& text);
  // A non-empty text becomes a double quote, the text with each double quote
  // doubled, and a double quote.
  static void GetDelimitedKeyword(CString& text);
  // GetDelimitedKeyword when checkKeywords is set and the text is a reserved
  // keyword, otherwise GetDelimitedIdentifier.
  static void GetDelimitedDbmsIdentifier(CString& text, bool checkKeywords);
  // Which names a database reads as they stand, besides its keywords: any
  // regular identifier; only lower-case ASCII letters, digits and "_" (a
  // database that folds unquoted names to lower case); only a plain ASCII
  // identifier (letters, digits and "_", not starting with a digit); or
  // only upper-case ASCII letters, digits and "_" (a database that folds
  // unquoted names to upper case).
  enum KeNameRule : int { RegularNames = 0, LowerCaseNames = 1, PlainAsciiNames = 2, UpperCaseNames = 3 };
  // The rule of a driver that stores unquoted identifiers as it says
  // (ODBC's SQL_IDENTIFIER_CASE: 1 upper case, 2 lower case): a driver that
  // folds names gives the rule of its case; any other answer (names kept
  // as written, or none) gives the fallback.
  static int NameRuleOfIdentifierCase(int identifierCase, int fallback);
  // As above, and under the name rule a name it would misread (one not
  // already delimited) is delimited too.
  static void GetDelimitedDbmsIdentifier(CString& text, bool checkKeywords, int nameRule);
  // The delimited qualifier, ".", and the name (delimited unless keepName).
  static CString ConcatenateColumnAndTableAlias(const CString& qualifier, const CString& name,
                                                bool keepName, bool checkKeywords, int nameRule = RegularNames);
  // Both parts delimited, joined by ".".
  static CString ConcatenateTableAliasAndOwner(const CString& first, const CString& second,
                                               bool checkKeywords, int nameRule = RegularNames);
  // Splits an owner-qualified name ("SCOTT.EMP"; a double-quoted owner loses
  // its quotes); false, changing nothing, when it is not one.
  static bool ParseText(const CString& text, CString& owner, CString& name);
  // ParseText; failing that, no owner and the whole text as the table.
  static void ExtractOwnerAndTable(const CString& text, CString& owner, CString& table);
  // The part after the last qualifying period (or the whole text) of a field
  // name; false, changing nothing, for a text that is not one.
  static bool GetLastPartOfText(const CString& text, CString& last);
  // Removes the double quotes around one delimited identifier and undoubles
  // the quotes inside; false when the text is not one.
  static bool RemoveDelimiters(CString& text);
  // Turns each pair of double quotes into one.
  static void RemoveQualifierDoubleQuote(CString& text);
  // Whether the text is a chain of identifiers (plain or double-quoted)
  // joined by periods.
  static bool CanParseField(const CString& text);
  static bool CanParseIdentifier(const CString& text);
  static bool CanParseDelimitedIdentifier(const CString& text);
  // The closing quote of a quoted first part that a period follows.
  static int FindQualifiedDoubleQuotePeriod(const CString& text);
  // The first (last) period outside quotes, from position 1 on.
  static int FindQualifiedPeriod(const CString& text);
  static int FindReverseQualifiedPeriod(const CString& text);
  // Lower case, then the first character in upper case: "EMP_NAME" -> "Emp_name".
  static void FormatName(CString& text);

  // ---- Scanning outside quoted and bracketed parts ----

  // For a quote or an opening bracket at pos, the position of its partner (-1
  // when it has none); pos itself for a closing bracket; 0 for anything else.
  static int FindCharactersPair(const CString& text, int pos);
  static int FindMatchingDoubleQuote(const CString& text, int pos);
  static int FindMatchingSingleQuote(const CString& text, int pos);
  // The closing bracket that ends the part beginning before pos, nested quoted
  // and bracketed parts skipped whole.
  static int FindMatchingCharacter(const CString& text, int pos, char closing);
  static int FindCharacterPosition(const CString& text, char ch, int pos);
  // The first line feed; failing that the first carriage return, tab, space.
  static int FindWhiteCharPosition(const CString& text);
  static int FindKeywordPosition(const CString& text, const CString& keyword, int pos);
  static int FindOperatorPosition(const CString& text, const CString& op, int pos);
  // A keyword stands between white characters (or at the start), and some
  // character must follow it.
  static bool IsKeyword(const CString& text, const CString& keyword, int pos);
  static bool IsOperator(const CString& text, const CString& op, int pos);
  static bool IsWhiteChar(char ch);
  // "*", "+", "-", "/", "<", "=" or ">".
  static bool IsMathOperator(char ch);
  // The piece from pos to the next top-level comma (or keyword), or to the
  // end; returns the separator's position, 0 or less when there is none. A
  // separator at position 0 does not count.
  static int GetCammaSeparatedString(const CString& text, CString& piece, int pos);
  static int GetKeywordSeparatedString(const CString& text, const CString& keyword,
                                       CString& piece, int pos);
  // Splits at the first top-level operator after position 0, after removing
  // the parentheses that enclose the whole text; the Intact form cuts the
  // text as it was, parentheses kept.
  static bool GetOperatorSeparatedStrings(const CString& text, const CString& op, CString& left,
                                          CString& right);
  static bool GetOperatorSeparatedStringsIntact(const CString& text, const CString& op,
                                                CString& left, CString& right);
  // Trims the text and removes pairs of parentheses that enclose it whole
  // ("((a))" -> "a", "(a) + (b)" stays); true when it removed a pair.
  static bool RemoveDelimitingParentheses(CString& text);
  // Joins the text into one line: no carriage returns, tabs as spaces, and
  // each line break with the white space around it as one space.
  static void RemoveNewLineAndTabCharacters(CString& text);

  // ---- Comments, literals and parameters ----

  // Removes every comment outside quoted parts; a line comment leaves its line
  // break, and an unclosed comment runs to the end.
  static void StripComments(CString& text);
  // Removes the white space and comments at the start.
  static void RemoveLeadingComment(CString& text);
  // The pointer forms walk a zero-terminated text.
  // The quote that closes the part opened at p, or the terminating zero.
  static const char* FindClosingQuote(const char* p);
  static bool IsBeginQuote(const char* p);
  static bool IsBeginSingleLineComment(const char* p);
  static bool IsBeginMultiLineComment(const char* p);
  // ":" followed by a letter.
  static bool IsBeginParameter(const char* p);
  // The end of the line p is on (the line feed of a CR LF pair), or the zero.
  static const char* FindEndSingleLineComment(const char* p);
  // The "/" of the "*/" that closes the comment at p, or the zero.
  static const char* FindEndMultiLineComment(const char* p);

  // ---- Reserved keywords ----

  static void BuildSqlKeywordsHashTable();
  // Non-zero when the text, in upper case, is a reserved keyword.
  static BOOL LookupSqlKeyword(const CString& text);

 private:
  static CMapStringToPtr m_sqlKeywordHashTable;
};
