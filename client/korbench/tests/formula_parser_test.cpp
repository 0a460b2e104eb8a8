// The formula language: tokens, grammar, calls, constants and the typed
// values, mostly as kvformula reports them.
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "axl/functions/boolean_functions.h"
#include "axl/functions/number_functions.h"
#include "axl/functions/string_functions.h"
#include "client/korbench/formula/formula_parser.h"
#include "client/korbench/formula/formula_report.h"
#include "client/korbench/props/property_value.h"
#include "gpk/props/enum_field.h"
#include "gpk/props/enum_value.h"
#include "gpk/props/property_info.h"
#include "platform/kernel/tests/program_output.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::studio::KsFormulaReportOptions;

// Runs one text through ReportFormula and hands back the whole report as a string, from which the
// tests below pick lines with Lines. The flags are looked for as substrings, so they can be
// combined in one string, and a word not listed here is ignored without a failure.
std::string Report(const std::string& text, const char* type = "number", const std::string& flags = "") {
  KsFormulaReportOptions options;
  // EXPECT is used because the ASSERT macros of GoogleTest return without a value and so do not
  // compile in a function that returns a string. A wrong type name is recorded as a failure, and
  // the report is still made.
  EXPECT_TRUE(korvane::studio::FormulaFieldTypeByName(type, options.fieldType)) << type;
  if (flags.find("cm") != std::string::npos) options.units = KcDimension::centimeters;
  if (flags.find("no-formulas") != std::string::npos) options.allowFormulas = false;
  if (flags.find("query") != std::string::npos) options.allowQuery = true;
  std::ostringstream out;
  korvane::studio::ReportFormula(options, text, out);
  return out.str();
}

// The lines of the report that begin with the word.
std::string Lines(const std::string& report, const std::string& word) {
  // The word and the space after it are cut off and each match ends in a semicolon. So "4;" means
  // exactly one such line, "" means none, and ";" would be a line with an empty rest. Comparing
  // the space too keeps a longer word with the same beginning from matching.
  std::istringstream in(report);
  std::string line;
  std::string found;
  // getline splits at the line feed only. A carriage return stays in the line, and what a value
  // holds after a line break is a new line that does not begin with the word. That is why the row
  // joining "a", newline and "b" expects "a\r;".
  while (std::getline(in, line))
    if (line.compare(0, word.size() + 1, word + " ") == 0) found += line.substr(word.size() + 1) + ";";
  return found;
}

// Answers names from a table; records what it is told.
class TableSite : public KcUnresolvedNamesSite {
 public:
  // The answer has two parts. True with NameUnresolved means the name is unknown but allowed,
  // while false means the name itself is refused.
  bool ResolveName(const CString& name, KcResolvedObject& object, KeNameKind& kind) override {
    kind = NameUnresolved;
    if (name.CompareNoCase("Width") == 0) {
      kind = NameProperty;
      // The site keeps no pointer to the new description, so its reference goes out with the
      // answer and is the receiver's to release.
      object.property = new KcPropertyInfo("Width", 1, SFFloat, VT_R8);
    } else if (name.CompareNoCase("Rect1") == 0) {
      // The object stays unset for an item. The kind alone is enough for the parser to refuse the
      // name.
      kind = NameItem;
    }
    // "a..b" gives false and "x" gives true, though both leave the kind unresolved.
    return name.Find("..") < 0;
  }
  void ReportError(const CString& text) override { errors.emplace_back(text.GetString()); }
  // Begin and end are counted apart, so a parse that fails halfway and never ends would show up as
  // unequal counts.
  void BeginParse() override { ++begun; }
  void EndParse() override { ++ended; }

  std::vector<std::string> errors;
  int begun = 0;
  int ended = 0;
};

// Each row is parsed once, and its root, value, error ids and tag are read from the same report.
TEST(FormulaValues, KvformulaValuesRootsAndErrors) {
  struct Case {
    const char* text;
    const char* type;
    const char* flags;
    // Empty when the formula is refused. The check of the tag below relies on this too, so a
    // refused row must leave it empty.
    const char* root;
    // Empty does not mean refused: a formula that uses a name, such as "=-x^2", has a root but no
    // value line.
    const char* value;
    // The ids alone, each followed by a semicolon. The wording is checked in the next test.
    const char* errors;
  };
  // Some rows fix choices that are easy to upset. A sign before a number belongs to the number, so
  // -2^2 is (-2)^2 = 4. Powers group from the left, so 2^3^2 is 8^2 = 64 and not 2^9 = 512.
  // Lengths are turned into the report's unit: 2cm gives 2 / 2.54 = 0.787402 by default, and 2in
  // gives 2 * 2.54 = 5.08 with the cm flag. A hex number too large for 31 bits stops at
  // 2.14748e+009.
  const Case cases[] = {
      {"=-2^2", "number", "", "NumericFunctionBinaryOp;", "4;", ""},
      {"=1+2*3", "number", "", "NumericFunctionBinaryOp;", "7;", ""},
      {"=2^3^2", "number", "", "NumericFunctionBinaryOp;", "64;", ""},
      {"=2*3^2", "number", "", "NumericFunctionBinaryOp;", "18;", ""},
      {"=-x^2", "number", "", "NumericFunctionBinaryOp;", "", ""},
      {"=b101", "number", "", "NumericFunctionConstant;", "5;", ""},
      {"=hFF", "number", "", "NumericFunctionConstant;", "255;", ""},
      {"=o17", "number", "", "NumericFunctionConstant;", "15;", ""},
      {"=h7FFFFFFFFF", "number", "", "NumericFunctionConstant;", "2.14748e+009;", ""},
      {"10 %", "number", "", "NumericFunctionConstant;", "0.1;", ""},
      {"=50%", "number", "", "NumericFunctionConstant;", "0.5;", ""},
      {"=(4)%", "number", "", "NumericFunctionConstant;", "0.04;", ""},
      {"=x%", "number", "", "NumericFunctionBinaryOp;", "", ""},
      {"=- 5", "number", "", "NumericFunctionConstant;", "-5;", ""},
      {"=3 - -5", "number", "", "NumericFunctionBinaryOp;", "8;", ""},
      {"=+ +2", "number", "", "NumericFunctionConstant;", "2;", ""},
      {"=.5", "number", "", "NumericFunctionConstant;", "0.5;", ""},
      {"=min(3)", "number", "", "NumericFunctionMin;", "3;", ""},
      {"=max(1, 2, 7, 3)", "number", "", "NumericFunctionMax;", "7;", ""},
      {"=1 + true", "number", "", "NumericFunctionBinaryOp;", "2;", ""},
      {"= \xC2\xA0" "1\xE2\x80\x83+\xE3\x80\x80" "2", "number", "", "NumericFunctionBinaryOp;", "3;", ""},
      {"50", "percent", "", "NumericFunctionConstant;", "0.5;", ""},
      {"=3 > 2", "boolean", "", "BooleanFunctionRelational;", "True;", ""},
      {"=!x", "boolean", "", "BooleanFunctionNegate;", "", ""},
      {"=~x", "boolean", "", "BooleanFunctionNegate;", "", ""},
      {"2cm", "number", "", "NumericFunctionBinaryOp;", "0.787402;", ""},
      {"2in", "number", "", "NumericFunctionConstant;", "2;", ""},
      {"2in", "number", "cm", "NumericFunctionBinaryOp;", "5.08;", ""},
      {"2cm", "number", "cm", "NumericFunctionBinaryOp;", "2;", ""},
      {"=b12", "number", "", "NumericFunctionVariantToNumber;", "", ""},
      {"='Total: ' + 3", "string", "", "StringFunctionConcatenate;", "Total: 3;", ""},
      {"=\"a\" + \"b\"", "string", "", "StringFunctionConstant;", "ab;", ""},
      {"=\"a\" + newline + \"b\"", "string", "", "StringFunctionConstant;", "a\r;", ""},
      {"newline", "string", "", "StringFunctionConstant;", "newline;", ""},
      {"=(\"a\")", "string", "", "StringFunctionNumberToString;", "", ""},
      {"=if(1 > 0, \"a\", \"b\")", "string", "", "StringFunctionConditional;", "a;", ""},
      {"=if(1 > 0, \"a\", \"b\")", "number", "", "NumericFunctionConditional;", "", ""},
      {"=isnull(Sales)", "boolean", "", "BooleanFunctionIsNull;", "", ""},
      {"=fieldvalue(\"Q\", \"C\", 0)", "number", "query", "NumericFunctionVariantToNumber;", "", ""},
      {"=pt(1, 2)", "point", "", "PointFunctionPoint;", "(1,2);", ""},
      {"(1cm, 2in)", "point", "", "PointFunctionPoint;", "(0.39370078740157477,2);", ""},
      {"=strtotextset(\"a\", \"b\")", "stringlist", "", "StringsFunctionStringListToStrings;", "", ""},
      {"=poly(pt(0, 0), pt(1, 1))", "vertices", "", "PointsFunctionPoints;", "(0,0),(1,1);", ""},
      {"=polyset(spoly(\"(0,0),(1,1)\"))", "multipoly", "", "PointsSetFunctionPointsSet;", "((0 0, 1 1));", ""},
      {"=max(1,2", "number", "", "", "", "17706;"},
      {"=pt(1,2,3)", "point", "", "", "", "17549;"},
      {"=pt(1)", "point", "", "", "", "17544;"},
      {"=* 3", "number", "", "", "", "17546;"},
      {"=min()", "number", "", "", "", "17546;"},
      {"=Foo(1)", "number", "", "", "", "17546;"},
      {"=1, 2", "number", "", "", "", "17546;"},
      {"=max(1,2))+5", "number", "", "", "", "17546;"},
      {"=1 2", "number", "", "", "", "17546;"},
      {"=max(1 2, * 3)", "number", "", "", "", "17546;"},
      {"=!!x", "boolean", "", "", "", "17546;"},
      {"=--x", "number", "", "", "", "17546;"},
      {"=true + 1", "number", "", "", "", "17546;"},
      {"=a < b = c", "boolean", "", "", "", "17546;"},
      {"=[1]", "number", "", "", "", "17546;"},
      {"=\"open", "string", "", "", "", "17546;"},
      {"=x.", "number", "", "NumericFunctionVariantToNumber;", "", ""},
      {"=pt(1, 2)", "number", "", "", "", "17709;"},
      {"=field(q, \"Name\")", "stringlist", "", "", "", "17751;"},
      {"=fieldvalue(\"Q\", \"C\", 0)", "number", "", "", "", "17588;"},
      {"=1+1", "number", "no-formulas", "", "", "17731;"},
      {"2cm", "number", "no-formulas", "", "", "17731;"},
      {"abc", "number", "", "", "", "17546;"},
  };
  for (const Case& c : cases) {
    const std::string report = Report(c.text, c.type, c.flags);
    // The report goes into the trace, so a failing row shows its type, its text and everything the
    // parser said.
    SCOPED_TRACE(std::string(c.type) + " " + c.text + "\n" + report);
    EXPECT_EQ(Lines(report, "root"), c.root);
    EXPECT_EQ(Lines(report, "value"), c.value);
    std::string ids;
    std::istringstream lines(report);
    // Keeps what stands between "error " (six characters) and the next space: "error 17706 Error:
    // ..." adds "17706;".
    for (std::string line; std::getline(lines, line);)
      if (line.compare(0, 6, "error ") == 0) ids += line.substr(6, line.find(' ', 6) - 6) + ";";
    EXPECT_EQ(ids, c.errors);
    // Both sides are truth values: the tag must be 0 exactly when no root is expected. A refused
    // formula with a tag, or an accepted one without, fails here.
    EXPECT_EQ(Lines(report, "tag") == "0;", c.root[0] == '\0');
  }
}

TEST(FormulaValues, MessagesReadInFullAndATextLeftOverIsInvalid) {
  // Lines removes only the word "error", so the id leads the expected text.
  EXPECT_EQ(Lines(Report("=max(1,2"), "error"), "17706 Error: Brackets do not match.;");
  EXPECT_EQ(Lines(Report("=field(q, \"Name\")", "stringlist"), "error"),
            "17751 Error: q is not a constant; the argument must be a constant.;");
  EXPECT_EQ(Lines(Report("=1+1", "number", "no-formulas"), "error"),
            "17731 Error: the value of property Value must be a constant.;");
  // Formatting never reads the typed text as a format.
  EXPECT_EQ(Lines(Report("=field(q + \"%s%n\", \"Name\")", "stringlist"), "error"),
            "17751 Error: q+\"%s%n\" is not a constant; the argument must be a constant.;");
}

// Drives the scanner by hand, without the grammar, and writes each token as its number and its
// text. The loop has to tell the scanner whether an operand may come next, because that decides
// what a minus is: "-5" is one number, but "3-5" is a number, an operator and a number.
TEST(FormulaTokens, NextTokenTable) {
  struct Case {
    const char* text;
    const char* tokens;  // kind:text per token
  };
  // The numbers are the values of KeFormulaToken, so renumbering that enum changes every row.
  // Minus has two of them: 19 between operands and 17 as a sign before a name. The kind can also
  // depend on what follows: b101 is a binary number before +, but a name before a space.
  const Case cases[] = {
      {"-5", "31:-5"},
      {"3-5", "31:3 19:- 31:5"},
      {"3 - -5", "31:3 19:- 31:-5"},
      {"+ +2", "31:2"},
      {"x-1", "27:x 19:- 31:1"},
      {"x.y-1", "27:x.y 19:- 31:1"},
      {"b101+hFF*o17", "28:101 18:+ 30:FF 20:* 29:17"},
      {"b101 hFF", "27:b101 30:FF"},
      {"b12 bad h(", "27:b12 27:bad 27:h 11:("},
      {"T f TRUE False tx", "25:T 26:f 25:TRUE 26:False 27:tx"},
      {".5 .x", "31:.5 23:. 27:x"},
      {"'It''s'", "32:'It' 32:'s'"},
      {"\"it's\" 'say \"hi\"'", "32:\"it's\" 32:'say \"hi\"'"},
      {"10% 10 %", "31:10% 31:10 %"},
      {"1,5", "31:1 10:, 31:5"},
      {"<> >= <= < > = & | ! ~", "2:<> 3:>= 4:<= 5:< 6:> 1:= 7:& 8:| 9:! 9:~"},
      {"( ) [ ] { } * / ^ %", "11:( 12:) 13:[ 14:] 15:{ 16:} 20:* 21:/ 22:^ 24:%"},
      {"-x \"open", "17:- 27:x 33:\"open"},
      {"a\xC2\xA0" "b", "27:a 27:b"},
  };
  for (const Case& c : cases) {
    CString text(c.text);
    std::string got;
    // The scanner moves start as well as end. It skips blanks and the letter of a based number,
    // which is why hFF is expected as "FF".
    int start = 0;
    int end = 0;
    bool operand = true;
    // The bound ends the loop if the scanner ever stops advancing. The row then fails on its text
    // instead of hanging the test.
    for (int guard = 0; guard < 50; ++guard) {
      const KeFormulaToken token = KcFunctionParser::NextToken(text, start, end, operand);
      if (token == TokenEnd) break;
      if (!got.empty()) got += " ";
      got += std::to_string(token) + ":" + std::string(text.Mid(start, end - start).GetString());
      // Operand position after an operator or at the start, as the grammar
      // asks.
      operand = token != TokenNumber && token != TokenIdentifier && token != TokenString &&
                token != TokenBinaryNumber && token != TokenHexNumber && token != TokenOctalNumber &&
                token != TokenTrue && token != TokenFalse && token != TokenCloseParen;
      // The next scan begins right behind this token.
      start = end;
    }
    EXPECT_EQ(got, c.tokens) << c.text;
  }
}

TEST(FormulaGrammar, NestingIsBoundedAndNothingLeaks) {
  // Builds the text from the outside in: depth 2 with "(", ")" and "1" gives "=((1))". An empty
  // close leaves all the brackets open.
  const auto nested = [](int depth, const char* open, const char* close, const char* inner) {
    std::string text = "=";
    for (int i = 0; i < depth; ++i) text += open;
    text += inner;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
  };
  // 256 levels are the deepest that pass, and 257, just below, the first that fail. Both are
  // needed to hold the limit in place.
  EXPECT_EQ(Lines(Report(nested(256, "(", ")", "1")), "value"), "1;");
  const std::string tooDeep =
      "17545 Error: The formula is too deep: brackets, calls and signs may nest no more than 256 levels.;";
  EXPECT_EQ(Lines(Report(nested(257, "(", ")", "1")), "error"), tooDeep);
  // A depth far beyond the limit shows that the parser gives up at the limit and does not first
  // recurse through the whole text.
  EXPECT_EQ(Lines(Report(nested(100000, "(", ")", "1")), "error"), tooDeep);
  EXPECT_EQ(Lines(Report(nested(300, "-(", ")", "1")), "error"), tooDeep);
  // From here on only the tag is compared, so these rows ask for a refusal and leave open which
  // error is reported.
  EXPECT_EQ(Lines(Report(nested(300, "max(", ")", "1")), "tag"), "0;");
  EXPECT_EQ(Lines(Report(nested(300, "!(", ")", "x"), "boolean"), "tag"), "0;");
  // This text is wrong in more than one way: too deep, never closed and without an operand.
  EXPECT_EQ(Lines(Report(nested(100000, "(", "", "")), "tag"), "0;");
  // A long run of signs is one number token, scanned without recursion.
  EXPECT_EQ(Lines(Report("=" + std::string(100001, '-') + "5"), "value"), "-5;");
}

// A chain of number operators (a sum, a product) parses at any length and
// computes; a chain of other operators makes a tree as deep as the chain is
// long, and one the tree reader could not read back is refused as too deep
// while it is parsed, however long. Constants run together fold into one
// node in time that grows with their length.
TEST(FormulaGrammar, NumberChainsParseAtAnyLengthAndOtherChainsAreBounded) {
  // The terms are counted after the first one: two terms of "+" and "x" after "x" give "=x+x+x".
  const auto chain = [](int terms, const char* first, const char* op, const char* term) {
    std::string text = std::string("=") + first;
    for (int i = 0; i < terms; ++i) text += std::string(op) + term;
    return text;
  };
  const std::string tooDeep =
      "17545 Error: The formula is too deep: brackets, calls and signs may nest no more than 256 levels.;";
  // 600 operators are well over the 256 levels, so this passes only if a sum does not use up a
  // level for each term.
  EXPECT_EQ(Lines(Report(chain(600, "x", "+", "x")), "error"), "");
  EXPECT_EQ(Lines(Report(chain(20000, "x", "-", "x")), "error"), "");
  // 1 + 2 + ... + 5000, and a product of as many factors.
  std::string sum = "=1";
  // The sum is 5000 * 5001 / 2 = 12502500, which the report prints with six digits as
  // 1.25025e+007.
  for (int term = 2; term <= 5000; ++term) sum += "+" + std::to_string(term);
  EXPECT_EQ(Lines(Report(sum), "value"), "1.25025e+007;");
  EXPECT_EQ(Lines(Report(chain(5000, "x", "*", "2")), "error"), "");
  EXPECT_EQ(Lines(Report(chain(300, "x", "+", "x*x")), "error"), "");
  // Chains of text and of conditions still nest.
  EXPECT_EQ(Lines(Report(chain(100, "a", "+", "\"b\" + a"), "string"), "error"), "");
  // Each term brings two operators, and the name between the literals keeps them from folding. So
  // 200 operators pass above and 2200 are refused here. The exact bound between them is not fixed
  // by this test.
  EXPECT_EQ(Lines(Report(chain(1100, "a", "+", "\"b\" + a"), "string"), "error"), tooDeep);
  EXPECT_EQ(Lines(Report(chain(20000, "a", "&", "a"), "boolean"), "error"), tooDeep);
  std::string folded = "=\"ab\"";
  for (int i = 0; i < 200000; ++i) folded += "+\"ab\"";
  const std::string report = Report(folded, "string");
  EXPECT_EQ(Lines(report, "error"), "");
  std::string all;
  // Runs once more than the loop above because the first literal was put in before that loop. Both
  // therefore stand for 200001 pieces.
  for (int i = 0; i <= 200000; ++i) all += "ab";
  // The message shows only the start of the report, as the value alone is 400002 characters long.
  EXPECT_NE(Lines(report, "value").find(all), std::string::npos) << report.substr(0, 80);
  // The line before shows that no piece is lost, and this one that none is added.
  EXPECT_EQ(Lines(report, "value").find(all + "ab"), std::string::npos);
}

// kvformula, run as a program: --help, and "-" for text read from standard
// input.
TEST(Kvformula, HelpAndTheTextFromStandardInput) {
  // The program has to be in the output directory already, since the test only runs it.
  const std::string program = std::string(KORVANE_OUTPUT_DIR) + "/kvformula";
  const auto help = korvane::test::RunProgram(program + " --help");
  EXPECT_EQ(help.status, 0);
  // Searching backwards from position 0 can match only at the start, so this asks whether the text
  // begins with the usage line.
  EXPECT_EQ(help.text.rfind("usage: kvformula", 0), 0u) << help.text;
  // The doubled backslash reaches the shell as \n, and printf makes a line break of it. The
  // formula is thus spread over two lines and ends in a third break, and the breaks must count as
  // blanks. The status is that of the last program in the pipe, kvformula.
  const auto piped = korvane::test::RunProgram("printf '=1 +\\n 2\\n' | " + program + " -");
  EXPECT_EQ(piped.status, 0) << piped.text;
  EXPECT_EQ(Lines(piped.text, "value"), "3;");
  // After "--" the dash is the text itself and no longer stands for standard input. Without an
  // equals sign it is a string constant.
  const auto dash = korvane::test::RunProgram(program + " --type string -- -");
  EXPECT_EQ(Lines(dash.text, "value"), "-;") << dash.text;
  // Help accepts no further argument. The extra word makes it a wrong call, with status 2.
  EXPECT_EQ(korvane::test::RunProgram(program + " --help extra").status, 2);
}

// One site serves four parses and its errors add up, so the order of the checks matters: the list
// must be seen empty before the first refused formula.
TEST(FormulaParser, NamesGoToTheSiteAndItemsAreRefused) {
  TableSite site;
  KcFunctionParser parser;
  // The parser is given only the address. The site is declared first and so is destroyed after the
  // parser.
  parser.SetSite(&site);
  std::unique_ptr<KcPropertyValue> width(parser.ParsePropertyValue("Text", "=Width", SFString, true, false));
  ASSERT_EQ(width->GetType(), PropertyText);
  // A number property read as text: a variant lookup of the name, converted.
  EXPECT_EQ(std::string(width->GetFunction()->szGetFunctionName()), "StringFunctionVariantToString");
  std::unique_ptr<KcPropertyValue> number(parser.ParsePropertyValue("X", "=Width * 2", SFFloat, true, false));
  // In a number formula the same property is read directly: the left side is a lookup, with no
  // conversion around it as in the text case above.
  const auto* product = dynamic_cast<const KcNftnBinaryOp*>(number->GetFunction());
  ASSERT_NE(product, nullptr);
  EXPECT_NE(dynamic_cast<const KcNftnLookup*>(product->GetLeft()), nullptr);
  EXPECT_TRUE(site.errors.empty());

  std::unique_ptr<KcPropertyValue> item(parser.ParsePropertyValue("X", "=Rect1 + 1", SFFloat, true, false));
  // A refused formula still gives a value object. It is marked invalid and keeps the text as
  // typed, with the equals sign.
  EXPECT_EQ(item->GetType(), PropertyInvalid);
  EXPECT_EQ(std::string(item->GetText()), "=Rect1 + 1");
  // One failure makes two reports, with the particular reason first.
  ASSERT_EQ(site.errors.size(), 2u);
  EXPECT_EQ(site.errors[0], "Error: Item names cannot be used in property expressions.");
  std::unique_ptr<KcPropertyValue> bad(parser.ParsePropertyValue("X", "=a..b", SFFloat, true, false));
  EXPECT_EQ(bad->GetType(), PropertyInvalid);
  // Four parses so far, two of them refused. Each must have been both begun and ended.
  EXPECT_EQ(site.begun, 4);
  EXPECT_EQ(site.ended, 4);

  // Without a site nothing is reported and names cannot be resolved.
  KcFunctionParser lonely;
  std::unique_ptr<KcPropertyValue> unnamed(lonely.ParsePropertyValue("X", "=x", SFFloat, true, false));
  EXPECT_EQ(unnamed->GetType(), PropertyInvalid);
}

TEST(FormulaParser, ConstantsAndVariableNames) {
  TableSite site;
  KcFunctionParser parser;
  parser.SetSite(&site);
  // Constants and variable names share one set of names, compared without regard to case. The
  // first to take a name keeps it, so "PI" and "pi" are turned down after "Pi", and "SPEED" after
  // "Speed".
  EXPECT_TRUE(parser.AddConstant("Pi", "3.14159"));
  EXPECT_FALSE(parser.AddConstant("PI", "3"));
  EXPECT_FALSE(parser.AddVariableName("pi"));
  EXPECT_TRUE(parser.AddVariableName("Speed"));
  EXPECT_FALSE(parser.AddConstant("SPEED", "1"));
  EXPECT_TRUE(parser.IsVariableName("speed"));
  CString text = "2*pi + pie";
  // The text is changed in place even though the result is false. Only whole names are replaced,
  // so "pie" stays, and a name is left over. In the length below nothing is left over and the
  // result is true.
  EXPECT_FALSE(parser.ExpandConstants(text, SFFloat));
  EXPECT_EQ(std::string(text), "2*3.14159 + pie");
  // With inches as the unit, "cm" after a number becomes a division by 2.54 and "in" disappears.
  parser.AddStandardConstants(KcDimension::inches);
  CString length = "1cm + 2in";
  EXPECT_TRUE(parser.ExpandConstants(length, SFFloat));
  EXPECT_EQ(std::string(length), "1/2.54 + 2");

  // A colour name typed alone becomes its number; inside a formula it stays.
  parser.AddColorConstants();
  // Blanks around the name and its case make no difference.
  std::unique_ptr<KcPropertyValue> red(parser.ParsePropertyValue("Color", " red ", SFColor, true, false));
  ASSERT_EQ(red->GetType(), PropertyNumber);
  // The cast checks nothing and relies on the type asserted just above.
  EXPECT_EQ(static_cast<const KcNftnConstant*>(red->GetFunction())->GetValue(), 255.0);
  std::unique_ptr<KcPropertyValue> formula(parser.ParsePropertyValue("Color", "=Red", SFColor, true, false));
  EXPECT_EQ(std::string(formula->GetFunction()->szGetFunctionName()), "NumericFunctionVariantToNumber");
}

TEST(FormulaParser, EnumConstantsRemoveOnlyTheNamesTheyAdded) {
  // The colours have to be added before the enum, so that "Red" is already taken when the enum
  // offers it with the value 2.
  KcFunctionParser parser;
  parser.AddColorConstants();
  KcSFEnum field;
  field.AddLegalValue(new KcEnumValue(CString("Solid"), 1));
  field.AddLegalValue(new KcEnumValue(CString("Red"), 2));
  auto* info = new KcPropertyInfo("Style", 1, field, VT_I4);
  parser.AddEnumConstants(info);
  // Gives up the test's own reference, so info must not be used after this line.
  info->Release();
  CString solid = "solid";
  parser.ExpandConstants(solid, SFEnum);
  EXPECT_EQ(std::string(solid), "1");
  // Takes no argument: the parser itself has to remember which names came from the enum and which
  // were refused.
  parser.RemoveEnumConstants();
  EXPECT_FALSE(parser.IsKnownName("Solid"));
  // The colour of the same name was there first and stays.
  EXPECT_TRUE(parser.IsKnownName("Red"));
}

TEST(FormulaParser, MultilineTextBecomesNewLineConstants) {
  struct Case {
    const char* formula;
    // The selection that the inserted text will replace. Equal numbers mark a plain insertion
    // point.
    int start;
    int end;
    const char* inserted;
    // In these rows -1 goes with a single line, which needs no change, 0 with a text that was
    // rewritten, and 3 with quotes that do not pair.
    int result;
    const char* rewritten;
  };
  // The rewritten text must fit the formula around it. For ="xy" split at 3 the result is ="xa" +
  // NewLine + "by". For the selection from 2 to 8 it is ="" + NewLine + "ay", since the selection
  // starts in one literal and ends in another. Outside a literal an empty line adds only a further
  // NewLine, with no empty string between.
  const Case cases[] = {
      {"=", 1, 1, "one", -1, "one"},
      {"=", 1, 1, "a\r\nb", 0, "\"a\" + NewLine + \"b\""},
      {"=", 1, 1, "a\n\nb\n", 0, "\"a\" + NewLine + NewLine + \"b\" + NewLine"},
      // Inside a string literal the text closes it and opens another.
      {"=\"xy\"", 3, 3, "a\nb", 0, "a\" + NewLine + \"b"},
      {"=\"\"", 2, 2, "a\n", 0, "a\" + NewLine + \""},
      {"=\"x\" + \"y\"", 2, 8, "\na", 0, "\" + NewLine + \"a"},
      // Quotes that do not pair around the selection leave the text alone.
      {"=\"x", 1, 1, "a\nb", 3, "a\nb"},
  };
  for (const Case& c : cases) {
    // The function writes its result into this variable, so each row needs its own copy.
    CString inserted = c.inserted;
    EXPECT_EQ(KcFunctionParser::MakeMultilineFormulaText(c.formula, c.start, c.end, inserted), c.result)
        << c.formula << " " << c.inserted;
    EXPECT_EQ(std::string(inserted), c.rewritten) << c.formula << " " << c.inserted;
  }
}

}  // namespace KORVANE_FILE_NAMESPACE
