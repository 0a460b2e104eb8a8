/*
 * Checks static helpers that quote, split, search and strip SQL text, comparing exact strings and
 * zero-based positions. Many tests run a table of cases through one loop; a helper that edits its
 * argument gets a new CString per case, and one with output arguments often gets a marker first,
 * so that a failed call can be seen to leave them alone. Quoting comes first, then parsing of
 * qualified names, then the searches that pass over quoted and bracketed parts, and last the
 * comment and character tests. Two tests use very long or deeply nested input, where recursion per
 * part or bracket would use up the stack.
 */
#include "datapak/query_utilities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KORVANE_FILE_NAMESPACE {

using Q = KcQueryUtilities;

// Copies by length, not up to the first zero byte, so a stray zero inside a result shows up as a
// mismatch instead of being cut off.
std::string S(const CString& text) { return std::string(text.GetString(), text.GetLength()); }

TEST(QueryUtilities, DelimitingLeavesNamesTheDbmsReadsAsTheyStand) {
  struct Case {
    const char* name;
    // Turns on quoting of reserved words. The two "select" rows differ in this flag alone: true
    // gives the quoted form, false leaves the word bare.
    bool checkKeywords;
    const char* delimited;
  };
  const Case cases[] = {
      {"select", true, "\"select\""},
      {"select", false, "select"},
      {"EMPNO", true, "EMPNO"},
      {"", true, ""},
      {"*", true, "*"},
      {"SCOTT.EMP", false, "SCOTT.EMP"},
      {"_tmp$1#", false, "_tmp$1#"},
      {"Größe", false, "Größe"},
      {"\"Order Details\"", false, "\"Order Details\""},
      {"ADDR.\"street no\"", false, "ADDR.\"street no\""},
      // Names that would otherwise change the statement are quoted whole.
      {"Order Details", false, "\"Order Details\""},
      {"2019sales", false, "\"2019sales\""},
      {"x\"; DROP TABLE t; --", false, "\"x\"\"; DROP TABLE t; --\""},
      {"a.", false, "\"a.\""},
      {"say \"hi\"", true, "\"say \"\"hi\"\"\""},
  };
  // A quote inside a name is doubled before the name is wrapped. In the DROP TABLE row the quote
  // after x becomes two, so the semicolon and what follows stay part of one identifier.
  for (const Case& c : cases) {
    CString text(c.name);
    Q::GetDelimitedDbmsIdentifier(text, c.checkKeywords);
    EXPECT_EQ(S(text), c.delimited) << c.name;
  }
  // The keyword form wraps a word that is no SQL keyword too: Or"der has its inner quote doubled
  // and gets the outer pair.
  CString keyword("Or\"der");
  Q::GetDelimitedKeyword(keyword);
  EXPECT_EQ(S(keyword), "\"Or\"\"der\"");
}

// Under a database's name rule, names it would fold or misread are
// delimited; names already delimited and "*" stay.
TEST(QueryUtilities, TheNameRuleDelimitsWhatTheDatabaseWouldMisread) {
  struct Case {
    const char* name;
    // Holds one of the name rules as an int, so a failure message can print it.
    int rule;
    const char* delimited;
  };
  const Case cases[] = {
      {"orders", Q::LowerCaseNames, "orders"},
      {"cust_id2", Q::LowerCaseNames, "cust_id2"},
      {"Orders", Q::LowerCaseNames, "\"Orders\""},
      {"Straßen", Q::LowerCaseNames, "\"Straßen\""},
      {"länge", Q::LowerCaseNames, "\"länge\""},
      {"2nd", Q::LowerCaseNames, "\"2nd\""},
      {"\"Straßen\"", Q::LowerCaseNames, "\"Straßen\""},
      {"*", Q::LowerCaseNames, "*"},
      {"Orders", Q::PlainAsciiNames, "Orders"},
      {"Straßen", Q::PlainAsciiNames, "\"Straßen\""},
      {"a$b", Q::PlainAsciiNames, "\"a$b\""},
      {"Straßen", Q::RegularNames, "Straßen"},
      {"select", Q::LowerCaseNames, "\"select\""},
      {"ORDERS", Q::UpperCaseNames, "ORDERS"},
      {"Orders", Q::UpperCaseNames, "\"Orders\""},
  };
  for (const Case& c : cases) {
    CString text(c.name);
    // Keyword checking stays on for each rule. That is why "select" is quoted under LowerCaseNames
    // although its letters satisfy the rule.
    Q::GetDelimitedDbmsIdentifier(text, true, c.rule);
    EXPECT_EQ(S(text), c.delimited) << c.name << " under rule " << c.rule;
  }
  // Each part is judged by the rule separately and quoted separately; the period stays outside
  // both pairs of quotes.
  EXPECT_EQ(S(Q::ConcatenateColumnAndTableAlias("Straßen", "Länge", false, true, Q::LowerCaseNames)),
            "\"Straßen\".\"Länge\"");
  // Here the rule has to quote one part and spare the other: "public" is plain ASCII, while the ß
  // in the table name is not.
  EXPECT_EQ(S(Q::ConcatenateTableAliasAndOwner("public", "Straßen", false, Q::PlainAsciiNames)),
            "public.\"Straßen\"");
  // A driver that folds names (ODBC's identifier case 1 upper, 2 lower)
  // decides; one that keeps them as written leaves the fallback.
  EXPECT_EQ(Q::NameRuleOfIdentifierCase(1, Q::RegularNames), Q::UpperCaseNames);
  // The fallback differs from the expected rule, so the result can only have come from the
  // driver's value.
  EXPECT_EQ(Q::NameRuleOfIdentifierCase(2, Q::PlainAsciiNames), Q::LowerCaseNames);
  // Value 4 is ODBC's mixed case, stored as written, so the fallback comes back. The 0 below is
  // none of ODBC's codes and is handled alike, here with another fallback to show that it is
  // passed through.
  EXPECT_EQ(Q::NameRuleOfIdentifierCase(4, Q::PlainAsciiNames), Q::PlainAsciiNames);
  EXPECT_EQ(Q::NameRuleOfIdentifierCase(0, Q::RegularNames), Q::RegularNames);
}

TEST(QueryUtilities, ConcatenationDelimitsEachPart) {
  EXPECT_EQ(S(Q::ConcatenateColumnAndTableAlias("order", "from", false, true)), "\"order\".\"from\"");
  // A part that is itself qualified is not wrapped as a whole: ROW."from" keeps its period and its
  // own quotes, while the plain keyword beside it is delimited.
  EXPECT_EQ(S(Q::ConcatenateColumnAndTableAlias("order", "ROW.\"from\"", true, true)),
            "\"order\".ROW.\"from\"");
  EXPECT_EQ(S(Q::ConcatenateColumnAndTableAlias("t", "a b", false, false)), "t.\"a b\"");
  EXPECT_EQ(S(Q::ConcatenateTableAliasAndOwner("user", "EMP", true)), "\"user\".EMP");
}

TEST(QueryUtilities, KeywordsAreWholeWordsInAnyCase) {
  // A hyphen or underscore belongs to the keyword, so End-Exec is found but END_EXEC below is not.
  // A trailing space also makes the lookup fail, so callers must pass the bare word.
  for (const char* word : {"FROM", "from", "End-Exec", "TOP", "ABSOLUTE", "zone", "Current_Timestamp"})
    EXPECT_TRUE(Q::LookupSqlKeyword(word)) << word;
  for (const char* word : {"FROMS", "EMP", "", "SELECT ", "END_EXEC"})
    EXPECT_FALSE(Q::LookupSqlKeyword(word)) << word;
}

TEST(QueryUtilities, IdentifierAndNumberTests) {
  EXPECT_TRUE(Q::IsValidIdentifier("x"));
  EXPECT_FALSE(Q::IsValidIdentifier(""));
  // A number here is a run of digits and nothing else. Leading zeros pass; a sign, a decimal
  // point, a space or an exponent does not.
  EXPECT_TRUE(Q::IsValidNumber("0123"));
  for (const char* text : {"", "-1", "1.5", " 1", "1e3"}) EXPECT_FALSE(Q::IsValidNumber(text)) << text;
}

// The split is at the first period outside quotes, so A.B.C gives A and B.C. The owner loses its
// delimiters and doubled quotes, but the name stays as written: "a""b"."c" gives a"b and "c" with
// its quotes.
TEST(QueryUtilities, ParseTextSplitsAtTheQualifyingPeriod) {
  struct Case {
    const char* text;
    bool parsed;
    const char* owner;
    const char* name;
  };
  const Case cases[] = {
      {"SCOTT.EMP", true, "SCOTT", "EMP"},
      {"A.B.C", true, "A", "B.C"},
      {"\"Sales Dept\".EMP", true, "Sales Dept", "EMP"},
      {"\"a\"\"b\".\"c\"", true, "a\"\"b", "\"c\""},
      {".EMP", false, "-", "-"},
      {"SCOTT.", false, "-", "-"},
      {"\"A.B\"", false, "-", "-"},
      {"E", false, "-", "-"},
  };
  for (const Case& c : cases) {
    // The dashes mark untouched outputs. Text with no qualifying period, or with nothing on one
    // side of it, must leave both as they were.
    CString owner("-"), name("-");
    EXPECT_EQ(Q::ParseText(c.text, owner, name), c.parsed) << c.text;
    EXPECT_EQ(S(owner), c.owner) << c.text;
    EXPECT_EQ(S(name), c.name) << c.text;
  }
  CString owner("o"), table("t");
  // Unlike ParseText, this accepts a name without an owner: it clears the owner and puts the whole
  // text in the table.
  Q::ExtractOwnerAndTable("EMP", owner, table);
  EXPECT_EQ(S(owner), "");
  EXPECT_EQ(S(table), "EMP");
}

// Both functions must agree on what a field is. The last part keeps its quotes, a period inside
// quotes does not split, and after a closing quote only a period or the end may follow, so "a"x is
// refused.
TEST(QueryUtilities, FieldNamesAndTheirLastPart) {
  struct Case {
    const char* text;
    bool field;
    const char* last;
  };
  const Case cases[] = {
      {"EMP", true, "EMP"},
      {"T.EMP.NAME", true, "NAME"},
      {"\"a\"\"b\".c", true, "c"},
      {"T.\"x.y\"", true, "\"x.y\""},
      {"\"a\"\"b\"", true, "\"a\"\"b\""},
      {"T.", false, "-"},
      {"\"open", false, "-"},
      {"\"a\"x", false, "-"},
      {"\"a\".", false, "-"},
      {"", false, "-"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Q::CanParseField(c.text), c.field) << c.text;
    CString last("-");
    EXPECT_EQ(Q::GetLastPartOfText(c.text, last), c.field) << c.text;
    EXPECT_EQ(S(last), c.last) << c.text;
  }
  // These two differ in how the text begins, quoted or plain; either may be followed by parts of
  // the other kind.
  EXPECT_TRUE(Q::CanParseDelimitedIdentifier("\"a\"\"b\".NAME"));
  EXPECT_TRUE(Q::CanParseIdentifier("A.\"b c\""));
}

TEST(QueryUtilities, LongQualifiedNamesDoNotExhaustTheStack) {
  CString name;
  // Builds 200,001 parts, so a parser that called itself once per part would need as many stack
  // frames.
  for (int i = 0; i < 200000; ++i) name += "a.";
  name += "z";
  CString last;
  EXPECT_TRUE(Q::GetLastPartOfText(name, last));
  EXPECT_EQ(S(last), "z");
}

// Succeeds only if the whole text is one delimited identifier. Six quotes lose the outer pair and
// the four inside become two. "A"."B" starts and ends with a quote but holds two identifiers, and
// a lone quote cannot be both ends; both stay unchanged.
TEST(QueryUtilities, RemoveDelimitersUndoesOneDelimitedIdentifier) {
  struct Case {
    const char* text;
    bool removed;
    const char* result;
  };
  const Case cases[] = {
      {"\"say \"\"hi\"\"\"", true, "say \"hi\""},
      {"\"\"\"\"\"\"", true, "\"\""},
      {"\"A\".\"B\"", false, "\"A\".\"B\""},
      {"EMP", false, "EMP"},
      {"\"", false, "\""},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    CString text(c.text);
    EXPECT_EQ(Q::RemoveDelimiters(text), c.removed) << c.text;
    EXPECT_EQ(S(text), c.result) << c.text;
  }
}

// The first letter is made upper case and the rest lower, also after an underscore. É takes two
// bytes in UTF-8, so the first letter must be handled as a character, not as one byte.
TEST(QueryUtilities, FormatName) {
  const std::pair<const char*, const char*> cases[] = {
      {"EMP_NAME", "Emp_name"}, {"", ""}, {"ÉTAT", "État"}, {"x", "X"}};
  for (const auto& [text, formatted] : cases) {
    CString name(text);
    Q::FormatName(name);
    EXPECT_EQ(S(name), formatted);
  }
}

// In (a(b)c) the bracket at 0 pairs with 6 and the one at 2 with 4. A closing bracket answers with
// its own position, the letter at 1 gives 0, and an opener without a partner gives -1. Inside
// [a)b] the other kind of bracket is ignored, and brackets within quotes do not count.
TEST(QueryUtilities, PartnersOfQuotesAndBrackets) {
  struct Case {
    const char* text;
    int pos;
    int partner;
  };
  const Case cases[] = {
      {"(a(b)c)", 0, 6},     {"(a(b)c)", 2, 4},        {"(a(b)c)", 4, 4},
      {"(a(b)c)", 1, 0},     {"[a)b]", 0, 4},          {"{'}'}", 0, 4},
      {"(a", 0, -1},         {"\"a\"\"b\" x", 0, 5},   {"'It''s' x", 0, 6},
      {"'C:\\' x", 0, 4},    {"'open", 0, -1},         {"(\"a)\")", 0, 5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Q::FindCharactersPair(c.text, c.pos), c.partner) << c.text << " at " << c.pos;
}

TEST(QueryUtilities, DeepBracketsDoNotExhaustTheStack) {
  const CString text = CString('(', 300000) + "a" + CString(')', 300000);
  // The text has 600,001 characters, so the first bracket's partner is at 600,000. The next check
  // appends a comma directly after it and expects 600,001.
  EXPECT_EQ(Q::FindCharactersPair(text, 0), text.GetLength() - 1);
  EXPECT_EQ(Q::FindCharacterPosition(text + ",b", ',', 0), text.GetLength());
}

TEST(QueryUtilities, SearchesSkipQuotedAndBracketedParts) {
  CString piece;
  EXPECT_EQ(Q::GetCammaSeparatedString("f(a(b),c), d", piece, 0), 9);
  EXPECT_EQ(S(piece), "f(a(b),c)");
  // Going on from one past the last comma, a result of -1 marks the final piece, which is still
  // filled in. A caller must use the piece before it stops.
  EXPECT_EQ(Q::GetCammaSeparatedString("f(a(b),c), d", piece, 10), -1);
  EXPECT_EQ(S(piece), " d");
  EXPECT_EQ(Q::GetCammaSeparatedString("x, y", piece, 0), 1);
  EXPECT_EQ(Q::GetCammaSeparatedString(",x, y", piece, 0), 0);
  EXPECT_EQ(S(piece), ",x, y");
  EXPECT_EQ(Q::FindCharacterPosition("'a,b', c", ',', 0), 5);
  EXPECT_EQ(Q::FindCharacterPosition("'It''s, here', c", ',', 0), 13);
  // A comma before an unclosed quote is still found; one after it, as in the next check, counts as
  // quoted and is not.
  EXPECT_EQ(Q::FindCharacterPosition("'a', \"b", ',', 0), 3);
  EXPECT_EQ(Q::FindCharacterPosition("x \"b, c", ',', 0), -1);

  // A keyword needs white space after it, and white space or the start of the text before it. So
  // FROM at the very end and FROM right after a comma both give -1.
  EXPECT_EQ(Q::FindKeywordPosition("SELECT a FROM t", "FROM", 0), 9);
  EXPECT_EQ(Q::FindKeywordPosition("select a from t", "FROM", 0), 9);
  EXPECT_EQ(Q::FindKeywordPosition("SELECT a FROM", "FROM", 0), -1);
  EXPECT_EQ(Q::FindKeywordPosition("SELECT 'a FROM b' x", "FROM", 0), -1);
  EXPECT_EQ(Q::FindKeywordPosition("SELECT a,FROM t", "FROM", 0), -1);
  EXPECT_EQ(Q::FindKeywordPosition("FROM t", "FROM", 0), 0);
  EXPECT_EQ(Q::GetKeywordSeparatedString("a = 1 AND (b = 2 AND c) AND d", "AND", piece, 0), 6);
  EXPECT_EQ(S(piece), "a = 1 ");
  // The search starts at 7, inside the AND found at 6. It passes over the AND at 17, which stands
  // in parentheses, and stops at 24.
  EXPECT_EQ(Q::GetKeywordSeparatedString("a = 1 AND (b = 2 AND c) AND d", "AND", piece, 7), 24);

  EXPECT_EQ(Q::FindOperatorPosition("a <= b", "<=", 0), 2);
  // An operator with nothing after it is not reported.
  EXPECT_EQ(Q::FindOperatorPosition("a <=", "<=", 0), -1);
  EXPECT_EQ(Q::FindOperatorPosition("'a=b' = c", "=", 0), 6);
  // The newline at 3 is the answer although a space stands at 1, so this is not simply the first
  // white character.
  EXPECT_EQ(Q::FindWhiteCharPosition("a b\nc"), 3);
  EXPECT_EQ(Q::FindWhiteCharPosition("a\tb c"), 1);
  EXPECT_EQ(Q::FindWhiteCharPosition("'a b'c"), -1);
}

TEST(QueryUtilities, OperatorSplits) {
  CString left, right;
  // Outer blanks and both pairs of parentheses go before the split, but blanks next to the
  // operator stay, hence the space after T.A and before 1.
  EXPECT_TRUE(Q::GetOperatorSeparatedStrings(" ((T.A = 1)) ", "=", left, right));
  EXPECT_EQ(S(left), "T.A ");
  EXPECT_EQ(S(right), " 1");
  // Only a pair of parentheses around the whole text is removed.
  EXPECT_TRUE(Q::GetOperatorSeparatedStrings("(a) + (b)", "+", left, right));
  EXPECT_EQ(S(left), "(a) ");
  EXPECT_EQ(S(right), " (b)");
  // The intact form strips nothing: the parentheses and outer blanks remain in the halves, and the
  // quoted = is passed over.
  EXPECT_TRUE(Q::GetOperatorSeparatedStringsIntact(" (a = 'x=y') ", "=", left, right));
  EXPECT_EQ(S(left), " (a ");
  EXPECT_EQ(S(right), " 'x=y') ");
  left = "unchanged";
  // An operator with nothing on its left is no split. Both failing calls must leave the outputs as
  // they were.
  EXPECT_FALSE(Q::GetOperatorSeparatedStrings("= a", "=", left, right));
  EXPECT_FALSE(Q::GetOperatorSeparatedStrings("'a = b'", "=", left, right));
  EXPECT_EQ(S(left), "unchanged");
}

TEST(QueryUtilities, RemoveDelimitingParentheses) {
  struct Case {
    const char* text;
    // Reports parentheses only: " a " is trimmed yet gives false. In (')') the quoted bracket does
    // not close the first one, so the outer pair can go.
    bool removed;
    const char* result;
  };
  const Case cases[] = {
      {"((a))", true, "a"},           {" ( (a = 1) ) ", true, "a = 1"},
      {"(a) + (b)", false, "(a) + (b)"}, {" a ", false, "a"},
      {"()", true, ""},               {"(')')", true, "')'"},
  };
  for (const Case& c : cases) {
    CString text(c.text);
    EXPECT_EQ(Q::RemoveDelimitingParentheses(text), c.removed) << c.text;
    EXPECT_EQ(S(text), c.result) << c.text;
  }
}

TEST(QueryUtilities, RemoveNewLineAndTabCharacters) {
  const std::pair<const char*, const char*> cases[] = {
      {"SELECT a,\n    b", "SELECT a, b"},
      {"a \r\n\t b\r\n", "a b "},
      {"a\tb", "a b"},
      {"a\n\n\nb", "a b"},
      {"a \n", "a  "},
  };
  // A line break and the indentation after it shrink to one space, as do three breaks in a row.
  // Spacing is compared exactly: "a \n" ends in two spaces.
  for (const auto& [text, joined] : cases) {
    CString line(text);
    Q::RemoveNewLineAndTabCharacters(line);
    EXPECT_EQ(S(line), joined) << text;
  }
}

TEST(QueryUtilities, StripCommentsKeepsLiteralsAsTheDbmsScansThem) {
  const std::pair<const char*, const char*> cases[] = {
      {"a/* x */b", "ab"},
      {"a -- note\nb", "a \nb"},
      {"a -- note", "a "},
      {"a /* open", "a "},
      {"a /*/ x */b", "a b"},
      {"'--' -- c\r\nx", "'--' \r\nx"},
      {"\"/*\" x", "\"/*\" x"},
      {"'It''s -- here' -- gone", "'It''s -- here' "},
      // A backslash does not escape a quote: the literal ends there.
      {"'C:\\' -- gone\nx", "'C:\\' \nx"},
      {"'open -- kept", "'open -- kept"},
  };
  for (const auto& [text, stripped] : cases) {
    CString statement(text);
    Q::StripComments(statement);
    EXPECT_EQ(S(statement), stripped) << text;
  }
}

TEST(QueryUtilities, RemoveLeadingComment) {
  const std::pair<const char*, const char*> cases[] = {
      {"  -- a\r\n/* b */ SELECT", "SELECT"},
      {" \t\r\n-- only\r\n/* comments */ ", ""},
      {"-- runs on\nSELECT", ""},
      {"/* open", ""},
      {"SELECT -- x", "SELECT -- x"},
      {"- 1", "- 1"},
  };
  // A line comment ends here at \r\n; with a bare \n it runs on and takes the statement with it,
  // unlike in StripComments. Comments after the first word are kept.
  for (const auto& [text, rest] : cases) {
    CString statement(text);
    Q::RemoveLeadingComment(statement);
    EXPECT_EQ(S(statement), rest) << text;
  }
}

TEST(QueryUtilities, PointerForms) {
  const char* literal = "'It''s' x";
  EXPECT_EQ(Q::FindClosingQuote(literal), literal + 6);
  const char* escaped = "'C:\\' x";
  EXPECT_EQ(Q::FindClosingQuote(escaped), escaped + 4);
  const char* open = "\"abc";
  // An unclosed quote yields a pointer to the terminating zero, not null, so callers test the
  // character it points to.
  EXPECT_EQ(*Q::FindClosingQuote(open), '\0');

  EXPECT_TRUE(Q::IsBeginQuote("'a"));
  EXPECT_TRUE(Q::IsBeginQuote("\"a"));
  EXPECT_FALSE(Q::IsBeginQuote("a"));
  EXPECT_TRUE(Q::IsBeginSingleLineComment("--"));
  EXPECT_FALSE(Q::IsBeginSingleLineComment("-"));
  EXPECT_TRUE(Q::IsBeginMultiLineComment("/*"));
  EXPECT_FALSE(Q::IsBeginMultiLineComment("/"));
  EXPECT_TRUE(Q::IsBeginParameter(":p1"));
  EXPECT_TRUE(Q::IsBeginParameter(":Ärger"));
  EXPECT_FALSE(Q::IsBeginParameter(":1"));
  EXPECT_FALSE(Q::IsBeginParameter("::"));
  EXPECT_FALSE(Q::IsBeginParameter(":"));

  const char* lines = "a\r\nb";
  // For \r\n the result is the \n, the last character of the line break, so one step further
  // starts the next line.
  EXPECT_EQ(Q::FindEndSingleLineComment(lines), lines + 2);
  const char* lone = "a\rb";
  EXPECT_EQ(Q::FindEndSingleLineComment(lone), lone + 1);
  const char* block = "/*/ x */y";
  // Points at the closing slash itself. The slash at 2 does not count, since its star belongs to
  // the opening.
  EXPECT_EQ(Q::FindEndMultiLineComment(block), block + 7);
  EXPECT_EQ(*Q::FindEndMultiLineComment("/* open"), '\0');
}

TEST(QueryUtilities, CharacterClasses) {
  for (char ch : {'\t', '\n', '\r', ' '}) EXPECT_TRUE(Q::IsWhiteChar(ch));
  for (char ch : {'\v', '\f', 'a'}) EXPECT_FALSE(Q::IsWhiteChar(ch));
  // Looping over a std::string leaves out the terminating zero, which a loop over the bare literal
  // would also test.
  for (char ch : std::string("*+-/<=>")) EXPECT_TRUE(Q::IsMathOperator(ch));
  for (char ch : std::string("%!^(")) EXPECT_FALSE(Q::IsMathOperator(ch));
  EXPECT_TRUE(Q::IsKeyword("a FROM b", "from", 2));
  // IsKeyword looks at the character before the position too, so FROM inside aFROM is refused.
  // IsOperator below needs no blanks around it, but something must follow.
  EXPECT_FALSE(Q::IsKeyword("aFROM b", "FROM", 1));
  EXPECT_TRUE(Q::IsOperator("a<>b", "<>", 1));
  EXPECT_FALSE(Q::IsOperator("a<>", "<>", 1));
}

}  // namespace
