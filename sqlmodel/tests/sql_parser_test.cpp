/*
 * Pins down how SQL text is cut into tokens and how single pieces of it are classed. A helper
 * walks a KcSqlIterator over a text and collects the tokens, and a parameterized suite compares
 * them for one text per case. Two further tests cover the iterator's positions, copies and jumps,
 * and the parser's checks for numbers, literals and partition characters.
 */
#include "sqlmodel/sql_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KORVANE_FILE_NAMESPACE {

// First must come before the other calls. The parser is declared ahead of the iterator built on it
// and so outlives it.
std::vector<std::string> Tokens(const char* text) {
  KcSqlParser parser;
  KcSqlIterator iter(parser, text);
  std::vector<std::string> tokens;
  for (iter.First(); !iter.IsDone(); iter.Next()) {
    CString token;
    EXPECT_TRUE(iter.CurrentToken(&token));
    tokens.emplace_back(static_cast<LPCTSTR>(token));
  }
  return tokens;
}

using TokenCase = std::pair<const char*, std::vector<std::string>>;

class SqlTokenizerTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(SqlTokenizerTest, CutsTextIntoTokens) { EXPECT_EQ(Tokens(GetParam().first), GetParam().second); }

// A dot stays with the name after it (a.b gives a and .b), while 1.5e3 is one number. The ! of
// x!=y is swallowed by the name, so != is found only after a blank. Quotes keep their doubled
// form, and an unclosed literal runs to the end of the text.
INSTANTIATE_TEST_SUITE_P(
    Texts, SqlTokenizerTest,
    ::testing::Values(TokenCase{"a.b>=1.5e3", {"a", ".b", ">=", "1.5e3"}},
                      TokenCase{"x != y", {"x", "!=", "y"}},
                      TokenCase{"x!=y", {"x!", "=", "y"}},
                      TokenCase{"'it''s'", {"'it''s'"}},
                      TokenCase{"t.col::int", {"t", ".col", "::", "int"}},
                      TokenCase{"12abc", {"12", "abc"}},
                      TokenCase{"", {}},
                      TokenCase{"  \t ", {}},
                      TokenCase{"'open to the end", {"'open to the end"}},
                      TokenCase{"#tmp_1", {"#tmp_1"}},
                      TokenCase{"@p", {"@", "p"}},
                      TokenCase{".5", {".5"}},
                      TokenCase{".x", {".x"}},
                      TokenCase{"a<>b<=c<d", {"a", "<>", "b", "<=", "c", "<", "d"}},
                      TokenCase{"a||b|c", {"a", "||", "b", "|c"}},
                      TokenCase{"f(x, \"q \"\"r\"\"\")", {"f", "(", "x", ",", "\"q \"\"r\"\"\"", ")"}},
                      TokenCase{"SELECT * FROM t WHERE a = :p", {"SELECT", "*", "FROM", "t", "WHERE", "a", "=", ":", "p"}}));

TEST(SqlIteratorTest, PositionsAndScanning) {
  KcSqlParser parser;
  KcSqlIterator iter(parser, "ab  cd");
  iter.First();
  int nStart = -1;
  int nEnd = -1;
  CString token;
  // The end is exclusive: ab covers 0 to 2, and cd, after two blanks, 4 to 6.
  ASSERT_TRUE(iter.CurrentToken(&token, &nStart, &nEnd));
  EXPECT_STREQ(token, "ab");
  EXPECT_EQ(nStart, 0);
  EXPECT_EQ(nEnd, 2);
  iter.Next();
  ASSERT_TRUE(iter.CurrentToken(&token, &nStart, &nEnd));
  EXPECT_EQ(iter.GetScanPos(), 4);
  EXPECT_EQ(nEnd, 6);
  // The copy has its own position and stays on cd while the original moves past the end.
  KcSqlIterator copy(iter);
  iter.Next();
  EXPECT_TRUE(iter.IsDone());
  EXPECT_FALSE(iter.CurrentToken(&token));
  EXPECT_FALSE(copy.IsDone());
  iter.SetScanPos(-1);  // changes nothing
  EXPECT_TRUE(iter.IsDone());
  // Position 1 lies inside ab. Scanning starts right there and gives b, and the finished iterator
  // is usable again.
  iter.SetScanPos(1);
  ASSERT_TRUE(iter.CurrentToken(&token));
  EXPECT_STREQ(token, "b");
  iter.SetExpr("z");
  iter.SetScanPos(0);
  ASSERT_TRUE(iter.CurrentToken(&token));
  EXPECT_STREQ(token, "z");
}

TEST(SqlParserTest, NumbersLiteralsAndPartitionCharacters) {
  const KcSqlParser parser;
  double value = 0.0;
  EXPECT_TRUE(parser.IsNumber(" 42 ", &value));
  EXPECT_EQ(value, 42.0);
  // Leading digits are enough, and the value may be left out with a null pointer.
  EXPECT_TRUE(parser.IsNumber("12abc", nullptr));
  EXPECT_FALSE(parser.IsNumber("", &value));
  EXPECT_FALSE(parser.IsNumber("abc", &value));

  CString inside = "x";
  EXPECT_TRUE(parser.IsLiteral("''", &inside));
  EXPECT_STREQ(inside, "");
  // Blanks around the quotes are ignored, but the doubled quote inside is returned as it is.
  EXPECT_TRUE(parser.IsLiteral(" 'it''s' ", &inside));
  EXPECT_STREQ(inside, "it''s");
  EXPECT_TRUE(parser.IsLiteral("\"Name\"", nullptr));
  // Both ends need the same quote, and a lone quote cannot serve as both.
  EXPECT_FALSE(parser.IsLiteral("'mixed\"", &inside));
  EXPECT_FALSE(parser.IsLiteral("'", &inside));

  for (const char c : std::string(" \t\n\"'()*+,-./:;<=>@[]{|}")) EXPECT_TRUE(parser.IsPartitionChar(c)) << c;
  EXPECT_TRUE(parser.IsPartitionChar('\0'));
  // None of these ends a token, which is why ! can stick to a name and #tmp_1 stays whole.
  for (const char c : std::string("!#$%&?_aZ09")) EXPECT_FALSE(parser.IsPartitionChar(c)) << c;

  int nStart = 0;
  int nEnd = 0;
  CString token = "kept";
  // Blanks alone give no token: the caller's string is untouched, but the end has moved to 3, past
  // them all.
  EXPECT_FALSE(parser.GetNextToken(CString("   "), nStart, nEnd, token));
  EXPECT_STREQ(token, "kept");
  EXPECT_EQ(nEnd, 3);
}

}  // namespace
