// The analysis of a query's hand-written SQL: its parameter markers, its
// statements, the SELECT (or procedure call) to run and the names of the
// select list's output columns, read without a database round trip (only a
// procedure call's columns are described by the database).
//
// An alias written without AS follows a complete operand: in "price total"
// the second operand names the first, while in "a + b" the operand after the
// operator belongs to the expression, which names the column. A built-in
// data type is its longest name that the text starts with ("CHARACTER
// VARYING(10)" is one type).
#include <cctype>
#include <memory>

#include "client/korbench/query/column.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/query.h"
#include "client/korbench/query/query_edit.h"
#include "client/korbench/shell/korbench_app.h"
#include "common/dblink/db_mgr.h"
#include "datapak/query_utilities.h"
#include "resources/korbenchres/resource.h"
#include "sqlmodel/query_model.h"
#include "sqlmodel/sql_parser.h"

namespace {

// ClassifyToken gives each piece of the SQL one of these classes, and the parsers below branch on
// the class rather than on the text. Parameter is ":" joined with its name, Cast is "::", and End
// stands for both the end of the text and a read that found no token.
enum class KeSqlTokenClass {
  End,
  Equal,
  NotEqual,
  Less,
  Greater,
  LessEqual,
  GreaterEqual,
  Semicolon,
  Comma,
  Cast,
  At,
  Parameter,
  Colon,
  Concatenation,
  OpenParen,
  CloseParen,
  OpenSquare,
  CloseSquare,
  OpenBrace,
  CloseBrace,
  Plus,
  Minus,
  Times,
  Divide,
  Literal,
  UnterminatedLiteral,
  Number,
  Word,
};

// Decided by the text inside the quotes. Only a Plain literal can serve as a name in ParseName,
// while ParseConstant accepts all four kinds.
enum class KeSqlLiteralKind { Plain, Collection, Row, Boolean };

// Offsets count from the start of the scanned text and end is exclusive, so passing end back to
// ClassifyToken reads the token that follows. A default token is End with empty text.
struct KcSqlToken {
  KeSqlTokenClass cls = KeSqlTokenClass::End;
  CString text;
  int start = 0;
  int end = 0;
  KeSqlLiteralKind literal = KeSqlLiteralKind::Plain;
};

// One parser object serves the token helpers here. It is built on first use and is const, so
// nothing can be carried from one call to the next through it.
const KcSqlParser& AnalysisParser() {
  static const KcSqlParser parser;
  return parser;
}

// Yields '\0' for a position before or after the text, which lets the parsers look one or two
// characters ahead without a bounds check of their own.
char CharAt(const CString& strText, int nPos) {
  return nPos >= 0 && nPos < strText.GetLength() ? strText[nPos] : '\0';
}

// Decides where a word stops for markers, type names and numbers. MatchTypeName and ParseNumber
// also pass it the '\0' that CharAt gives at the end of the text, so a type or number in last
// place depends on the parser's answer for that character.
bool IsAnalysisDelimiter(char ch) { return AnalysisParser().IsPartitionChar(ch); }

bool IsBlankChar(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\f' || ch == '\v'; }

int SkipBlanks(const CString& strText, int nPos) {
  while (nPos < strText.GetLength() && IsBlankChar(strText[nPos])) ++nPos;
  return nPos;
}

// Bytes from 0x80 up count as letters, so names with national characters are accepted. The cast to
// unsigned char is needed because isalpha is undefined for the negative values a plain char can
// hold.
bool IsNameStart(char ch) {
  const auto uch = static_cast<unsigned char>(ch);
  return std::isalpha(uch) != 0 || ch == '_' || uch >= 0x80;
}

// A word of letters, digits and "_" that starts with a letter or "_".
bool IsPlainIdentifier(const CString& strText) {
  if (strText.IsEmpty() || !IsNameStart(strText[0])) return false;
  for (int i = 1; i < strText.GetLength(); ++i) {
    const auto uch = static_cast<unsigned char>(strText[i]);
    if (std::isalnum(uch) == 0 && strText[i] != '_' && uch < 0x80) return false;
  }
  return true;
}

bool InWordList(const CString& strWord, std::initializer_list<const char*> words) {
  for (const char* word : words)
    if (strWord.CompareNoCase(word) == 0) return true;
  return false;
}

// These words end an expression in ParseExpressionShape. AS and FROM matter most: without them in
// the list, "price AS total" would read AS as one more name, and the tests for AS that follow an
// expression would no longer find it.
bool IsReservedWord(const CString& strWord) {
  return InWordList(strWord, {"SELECT", "UPDATE", "INSERT", "DELETE", "WHERE", "DISTINCT", "UNIQUE", "ALL", "FROM",
                              "INTO", "JOIN", "INNER", "OUTER", "AS", "UNION"});
}

bool IsAggregateWord(const CString& strWord) {
  return InWordList(strWord, {"AVG", "MAX", "MIN", "SUM", "COUNT", "RANGE", "STDEV", "VARIANCE"});
}

// Such a word may stand after SELECT or after an aggregate's "(". It is stepped over there and
// belongs neither to a column nor to its name.
bool IsQuantifierWord(const CString& strWord) { return InWordList(strWord, {"DISTINCT", "UNIQUE", "ALL"}); }

// The units that may bound a DATETIME or INTERVAL range, and the ones that may follow UNITS.
bool IsQualifierWord(const CString& strWord) {
  return InWordList(strWord, {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND", "FRACTION"});
}

// Expects a token that still has both quotes, as ClassifyToken has checked. The inside decides:
// "SET{1,2}" in double quotes has the head SET and is a Collection, 'ROW(1)' is a Row in either
// quote, and a lone t or f is a Boolean.
KeSqlLiteralKind LiteralKind(const CString& strToken) {
  const CString strInside = strToken.Mid(1, strToken.GetLength() - 2);
  if (strToken[0] == '"' && strInside.Right(1) == "}") {
    CString strHead = strInside.Left(strInside.Find('{') < 0 ? 0 : strInside.Find('{'));
    strHead.Trim();
    strHead.MakeUpper();
    if (strHead == "SET" || strHead == "MULTISET" || strHead == "LIST") return KeSqlLiteralKind::Collection;
  }
  if (strInside.Right(1) == ")" && strInside.Find('(') >= 0) {
    CString strHead = strInside.Left(strInside.Find('('));
    strHead.Trim();
    if (strHead.CompareNoCase("ROW") == 0) return KeSqlLiteralKind::Row;
  }
  if (strInside == "t" || strInside == "T" || strInside == "f" || strInside == "F") return KeSqlLiteralKind::Boolean;
  return KeSqlLiteralKind::Plain;
}

// The next token at or after nPos and its class.
KcSqlToken ClassifyToken(const CString& strText, int nPos) {
  KcSqlToken token;
  // A position past the end is pulled back to it, so parsers may keep asking for tokens there and
  // keep getting End.
  int nStart = std::min(nPos, strText.GetLength());
  int nEnd = nStart;
  // An empty token counts as the end just like a failed read. The End token has start equal to
  // end, so it takes up no text.
  if (!AnalysisParser().GetNextToken(strText, nStart, nEnd, token.text) || nEnd <= nStart) {
    token.start = token.end = nStart;
    return token;
  }
  token.start = nStart;
  token.end = nEnd;
  const CString& t = token.text;
  using C = KeSqlTokenClass;
  struct Fixed {
    const char* text;
    C cls;
  };
  // The whole token is compared, so the order of the rows does not matter: "<=" cannot be taken
  // for "<".
  static const Fixed kFixed[] = {
      {"=", C::Equal},         {"<>", C::NotEqual},      {"!=", C::NotEqual},   {"<", C::Less},
      {">", C::Greater},       {"<=", C::LessEqual},     {">=", C::GreaterEqual}, {";", C::Semicolon},
      {",", C::Comma},         {"::", C::Cast},          {"@", C::At},          {"||", C::Concatenation},
      {"(", C::OpenParen},     {")", C::CloseParen},     {"[", C::OpenSquare},  {"]", C::CloseSquare},
      {"{", C::OpenBrace},     {"}", C::CloseBrace},     {"+", C::Plus},        {"-", C::Minus},
      {"*", C::Times},         {"/", C::Divide},
  };
  for (const Fixed& fixed : kFixed)
    if (t == fixed.text) {
      token.cls = fixed.cls;
      return token;
    }
  if (t == ":") {
    // A parameter is ":" directly followed by a word.
    const KcSqlToken next = ClassifyToken(strText, nEnd);
    // The word must begin exactly where the colon ends. In ":id" the colon ends at 1 and the word
    // starts at 1, which gives the Parameter ":id" ending at 3; in ": id" the word starts at 2 and
    // the colon stays a Colon.
    if (next.start == nEnd && next.cls == C::Word) {
      token.cls = C::Parameter;
      token.text = ":" + next.text;
      token.end = next.end;
    } else {
      token.cls = C::Colon;
    }
    return token;
  }
  if (t[0] == '\'' || t[0] == '"') {
    // The closing quote must be the same character as the opening one. Otherwise the token becomes
    // an UnterminatedLiteral, which ParseConstant and ParseName both refuse.
    if (t.GetLength() >= 2 && t[t.GetLength() - 1] == t[0] && AnalysisParser().IsLiteral(t, nullptr)) {
      token.cls = C::Literal;
      token.literal = LiteralKind(t);
    } else {
      token.cls = C::UnterminatedLiteral;
    }
    return token;
  }
  // A token that starts with "." needs a digit after it to be a number, so ".5" is a Number while
  // ".x" goes on to become a Word.
  if ((std::isdigit(static_cast<unsigned char>(t[0])) != 0 || t[0] == '.') && AnalysisParser().IsNumber(t, nullptr) &&
      (t.GetLength() == 1 || t[0] != '.' || std::isdigit(static_cast<unsigned char>(t[1])) != 0)) {
    token.cls = C::Number;
    return token;
  }
  // Whatever is left is a Word, including reserved words and tokens that start with a digit.
  // Callers that need a real name or keyword have to test the text as well as the class.
  token.cls = C::Word;
  return token;
}

bool IsTokenWord(const KcSqlToken& token, const char* lpszWord) {
  return token.cls == KeSqlTokenClass::Word && token.text.CompareNoCase(lpszWord) == 0;
}

// "(" number ["," number] ")" with between nMin and nMax numbers; the end,
// or -1.
int ParseSizeForm(const CString& strText, int nPos, int nMin, int nMax) {
  KcSqlToken token = ClassifyToken(strText, nPos);
  if (token.cls != KeSqlTokenClass::OpenParen) return -1;
  int nCount = 0;
  int nCursor = token.end;
  for (;;) {
    token = ClassifyToken(strText, nCursor);
    if (token.cls != KeSqlTokenClass::Number) return -1;
    ++nCount;
    token = ClassifyToken(strText, token.end);
    if (token.cls == KeSqlTokenClass::CloseParen) break;
    // The limit is checked before another number is read. For "(10,2)" with nMax 1, the comma
    // after 10 finds nCount at 1 and the form is refused; with nMax 2 the loop goes on and ends at
    // the ")".
    if (token.cls != KeSqlTokenClass::Comma || nCount >= nMax) return -1;
    nCursor = token.end;
  }
  return nCount >= nMin && nCount <= nMax ? token.end : -1;
}

// What follows a built-in type's name.
enum class KeSizeForm { None, OptionalN, RequiredNOrNM, RequiredPS, OptionalPOrPS, Name, DateTimeRange, Interval };

// A type name and the form that must or may follow it. ParseBuiltinType picks the row first and
// then lets its form read the rest.
struct KcBuiltinType {
  const char* name;
  KeSizeForm form;
};

// Names must be in upper case with single blanks, because MatchTypeName raises only the SQL text
// to upper case and lets one blank stand for any run of blanks. Row order is free, since the
// longest match wins.
const KcBuiltinType kBuiltinTypes[] = {
    {"CHAR", KeSizeForm::OptionalN},
    {"CHARACTER", KeSizeForm::OptionalN},
    {"NCHAR", KeSizeForm::OptionalN},
    {"VARCHAR", KeSizeForm::RequiredNOrNM},
    {"NVARCHAR", KeSizeForm::RequiredNOrNM},
    {"CHARACTER VARYING", KeSizeForm::RequiredNOrNM},
    {"DECIMAL", KeSizeForm::RequiredPS},
    {"DEC", KeSizeForm::RequiredPS},
    {"NUMERIC", KeSizeForm::RequiredPS},
    {"MONEY", KeSizeForm::OptionalPOrPS},
    {"INTEGER", KeSizeForm::None},
    {"INT", KeSizeForm::None},
    {"SMALLINT", KeSizeForm::None},
    {"INT8", KeSizeForm::None},
    {"SERIAL", KeSizeForm::OptionalN},
    {"SERIAL8", KeSizeForm::OptionalN},
    {"FLOAT", KeSizeForm::OptionalN},
    {"DOUBLE PRECISION", KeSizeForm::None},
    {"SMALLFLOAT", KeSizeForm::None},
    {"REAL", KeSizeForm::None},
    {"TEXT IN TABLE", KeSizeForm::None},
    {"TEXT IN", KeSizeForm::Name},
    {"TEXT", KeSizeForm::None},
    {"BYTE IN TABLE", KeSizeForm::None},
    {"BYTE IN", KeSizeForm::Name},
    {"BYTE", KeSizeForm::None},
    {"CLOB", KeSizeForm::None},
    {"BLOB", KeSizeForm::None},
    {"DATETIME", KeSizeForm::DateTimeRange},
    {"DATE", KeSizeForm::None},
    {"INTERVAL", KeSizeForm::Interval},
    {"BOOLEAN", KeSizeForm::None},
};

// The end of a (possibly several-word) type name at nPos, its words apart by
// blanks, followed by a delimiter; -1 when the text does not start with it.
int MatchTypeName(const CString& strText, int nPos, const char* lpszName) {
  int nCursor = nPos;
  for (const char* p = lpszName; *p != '\0';) {
    if (*p == ' ') {
      // At least one blank is required between the words of a type name; SkipBlanks then takes the
      // rest, so "CHARACTER   VARYING" matches too.
      if (!IsBlankChar(CharAt(strText, nCursor))) return -1;
      nCursor = SkipBlanks(strText, nCursor);
      ++p;
      continue;
    }
    if (std::toupper(static_cast<unsigned char>(CharAt(strText, nCursor))) != *p) return -1;
    ++nCursor;
    ++p;
  }
  // The delimiter test keeps a short name from matching the front of a longer one: DATE does not
  // match at "DATETIME", because a T follows it.
  return IsAnalysisDelimiter(CharAt(strText, nCursor)) ? nCursor : -1;
}

// The items of an expression that SplitAlias needs: whether it ends with a
// plain name that directly follows a complete operand (an alias).
struct KcExpressionShape {
  bool endsWithJuxtaposedName = false;
};

bool ParseExpressionShape(const CString& strText, int nPos, int& nEnd, CString& strOut, KcExpressionShape* pShape);

// One operand at nPos: its end, and whether it is a plain name.
bool ParseOperand(const CString& strText, int nPos, int& nEnd, bool& bPlainName) {
  bPlainName = false;
  const KcSqlToken token = ClassifyToken(strText, nPos);
  CString strOut;
  // A bracketed operand is taken whole up to its matching ")" without parsing what is inside, so a
  // subquery passes as one operand.
  if (token.cls == KeSqlTokenClass::OpenParen) return KcQuery::MatchBrackets(strText, ')', token.end, nEnd, strOut);
  if (token.cls == KeSqlTokenClass::Parameter) {
    nEnd = token.end;
    return true;
  }
  // The order matters. A column reference would also accept the name of a function and leave its
  // "(" behind, so the call forms come first. Aggregates precede general calls because
  // ParseFunctionCall cannot read "COUNT(DISTINCT x)". What a failed attempt wrote to nEnd or
  // strOut is overwritten by the one that succeeds.
  if (KcQuery::ParseConstant(strText, nPos, nEnd, strOut) || KcQuery::ParseCast(strText, nPos, nEnd, strOut) ||
      KcQuery::ParseAggregate(strText, nPos, nEnd, strOut) ||
      KcQuery::ParseRowConstructor(strText, nPos, nEnd, strOut) ||
      KcQuery::ParseFunctionCall(strText, nPos, nEnd, strOut))
    return true;
  if (KcQuery::ParseColumnRef(strText, nPos, nEnd, strOut) || KcQuery::ParseName(strText, nPos, nEnd, strOut)) {
    // Qualified names and names with a subscript hold "." or "[" and so are not plain. Quoted text
    // and words such as TODAY do not get here, as ParseConstant has taken them already. None of
    // these can therefore become an alias written without AS.
    bPlainName = token.cls == KeSqlTokenClass::Word && IsPlainIdentifier(strOut);
    return true;
  }
  return false;
}

// Reads operands and the operators between them until the text ends, or a ")", a reserved word or
// something that is no operand, such as a comma, turns up. Two operands side by side are accepted,
// which is how an alias without AS gets into strOut: "a + b total, c" yields "a + b total". At
// least one operand is required, and nEnd and strOut are set only on success.
bool ParseExpressionShape(const CString& strText, int nPos, int& nEnd, CString& strOut, KcExpressionShape* pShape) {
  using C = KeSqlTokenClass;
  int nCursor = nPos;
  int nFirst = -1;
  int nLast = nPos;
  int nOperands = 0;
  bool bAfterOperator = false;
  bool bJuxtaposedName = false;
  for (;;) {
    const KcSqlToken token = ClassifyToken(strText, nCursor);
    if (token.cls == C::End || token.cls == C::CloseParen) break;
    if (token.cls == C::Word && IsReservedWord(token.text)) break;
    int nOperandAt = nCursor;
    bool bSigned = false;
    // A sign at the start of an operand. Binary operators are normally consumed after the previous
    // operand, but after a "::" cast the next "+" or "-" arrives here too.
    if (token.cls == C::Plus || token.cls == C::Minus) {
      const KcSqlToken next = ClassifyToken(strText, token.end);
      // A sign with nothing but a reserved word behind it, as in "- FROM", rejects the whole
      // expression instead of ending it.
      if (next.cls == C::Word && IsReservedWord(next.text)) return false;
      nOperandAt = token.end;
      bSigned = true;
    }
    int nOperandEnd = 0;
    bool bPlainName = false;
    if (!ParseOperand(strText, nOperandAt, nOperandEnd, bPlainName)) break;
    // Taken from the token and not from the operand, so a leading sign stays in the expression:
    // "-price" keeps its minus.
    if (nFirst < 0) nFirst = token.start;
    // Recomputed for each operand, so the last one decides. In "price total", total follows one
    // operand with no operator between and sets the flag; in "a + b", bAfterOperator clears it for
    // b. The bSigned test covers "a::INT + b", where the plus was read as a sign.
    bJuxtaposedName = nOperands > 0 && !bAfterOperator && bPlainName && !bSigned;
    ++nOperands;
    nLast = nCursor = nOperandEnd;
    bAfterOperator = false;
    const KcSqlToken after = ClassifyToken(strText, nCursor);
    // The type belongs to the operand before it, so the flag is cleared and reading resumes after
    // the type. In "price::INT total" the next round reads total as a second operand and sets the
    // flag again.
    if (after.cls == C::Cast) {
      int nTypeEnd = 0;
      CString strType;
      if (!KcQuery::ParseDataType(strText, after.end, nTypeEnd, strType)) return false;
      nLast = nCursor = nTypeEnd;
      bJuxtaposedName = false;
    } else if (after.cls == C::Concatenation || after.cls == C::Plus || after.cls == C::Minus ||
               after.cls == C::Times || after.cls == C::Divide) {
      nLast = nCursor = after.end;
      bAfterOperator = true;
      bJuxtaposedName = false;
    }
  }
  if (nOperands == 0) return false;
  nEnd = nLast;
  strOut = strText.Mid(nFirst, nLast - nFirst);
  strOut.Trim();
  if (pShape != nullptr) pShape->endsWithJuxtaposedName = bJuxtaposedName;
  return true;
}

// The text with its comments stripped, cut into statements: each with its
// start in the stripped text.
struct KcStatementSpan {
  CString text;
  int start;
};

// The spans follow one another without gaps, and each keeps its ";" when it has one. The two CALL
// parsers need that semicolon to find where a call ends. NextStatement moves on by at least one
// character, so the loop ends.
std::vector<KcStatementSpan> SplitStatements(const CString& strText) {
  std::vector<KcStatementSpan> statements;
  int nStart = 0;
  int nNext = 0;
  CString strStatement;
  while (KcQuery::NextStatement(strText, strStatement, nStart, nNext)) {
    statements.push_back({strStatement, nStart});
    nStart = nNext;
  }
  return statements;
}

// A statement trimmed and without its leading comments.
CString CleanStatement(const CString& strStatement) {
  CString strClean = strStatement;
  strClean.Trim();
  KcQueryUtilities::RemoveLeadingComment(strClean);
  strClean.Trim();
  return strClean;
}

// The lists own their strings, so emptying one deletes them. A null list is allowed because
// GetStatements lets its caller leave out either list.
void EmptyStringList(KcStringDLP* pList) {
  if (pList == nullptr) return;
  while (!pList->IsEmpty()) delete pList->RemoveHead();
}

}  // namespace

// ---------------------------------------------------------------- markers

bool KcQuery::FindNextParameter(const CString& strText, int& nStart, int& nEnd, CString& strName) {
  // On entry nStart is where the search begins. On success it is the position of the colon, nEnd
  // is just past the name and strName has no colon: "WHERE id = :key" gives 11, 15 and "key". When
  // no marker is left, nStart, nEnd and strName keep their values.
  const int nLength = strText.GetLength();
  const char* pText = strText;
  // The start of the text counts as a delimiter before it.
  char chBefore = nStart > 0 ? CharAt(strText, nStart - 1) : ' ';
  int i = nStart;
  while (i < nLength) {
    const char* p = pText + i;
    if (KcQueryUtilities::IsBeginQuote(p)) {
      chBefore = *p;
      const char* pClose = KcQueryUtilities::FindClosingQuote(p);
      // Skipping the whole quoted text keeps a colon inside it from being read as a marker. If
      // pClose stands on the terminating zero nothing is added, so i cannot pass the end of the
      // text.
      i = static_cast<int>(pClose - pText) + (*pClose != '\0' ? 1 : 0);
    } else if (KcQueryUtilities::IsBeginSingleLineComment(p)) {
      chBefore = '-';
      const char* pEndLine = KcQueryUtilities::FindEndSingleLineComment(p);
      i = static_cast<int>(pEndLine - pText);
    } else if (KcQueryUtilities::IsBeginMultiLineComment(p)) {
      chBefore = '/';
      const char* pClose = KcQueryUtilities::FindEndMultiLineComment(p);
      i = static_cast<int>(pClose - pText) + (*pClose != '\0' ? 1 : 0);
    } else if (KcQueryUtilities::IsBeginParameter(p) && IsAnalysisDelimiter(chBefore) && chBefore != ':') {
      // The test above wants a delimiter before the colon, which keeps the colon of "stores:items"
      // from starting a marker, and that delimiter may not itself be a colon, which rules out the
      // second colon of a "::" cast.
      int nNameEnd = i + 1;
      while (nNameEnd < nLength && !IsAnalysisDelimiter(pText[nNameEnd])) ++nNameEnd;
      nStart = i;
      nEnd = nNameEnd;
      strName = strText.Mid(i + 1, nNameEnd - i - 1);
      return true;
    } else {
      chBefore = *p;
      ++i;
    }
  }
  return false;
}

// Brings m_parameters in line with the markers in the SQL. Parameters still in use are moved
// rather than copied, so their settings survive, and new names get a parameter of the literal
// type. Explicitly defined parameters without a marker stay at the head of the list, followed by
// the used ones in order of first appearance; the rest are deleted, so pointers to those do not
// outlive this call.
bool KcQuery::AnalyseParameters() {
  CString strText;
  GetSqlText(strText);
  KcQueryParamDLP found;
  const CString strLiteralType = LoadStudioString(IDS_QP_LITERAL_TYPE);
  int nStart = 0;
  int nEnd = 0;
  CString strName;
  while (FindNextParameter(strText, nStart, nEnd, strName)) {
    nStart = nEnd;
    // A repeated marker must stop here: its parameter has already left m_parameters, so the lookup
    // below would miss it and create a second one under the same name.
    if (found.GetParameter(strName) != nullptr) continue;
    KcQueryParam* pParameter = m_parameters.GetParameter(strName);
    if (pParameter != nullptr)
      m_parameters.Remove(pParameter);
    else
      pParameter = new KcQueryParam(strName, strLiteralType, false);
    found.AddTail(pParameter);
  }
  for (POSITION position = m_parameters.GetHeadPosition(); position != nullptr;) {
    // GetNext moves position on before the removal, so the saved position can be removed without
    // breaking the walk.
    const POSITION current = position;
    KcQueryParam* pParameter = m_parameters.GetNext(position);
    if (pParameter->IsExplicitlyDefined()) continue;
    m_parameters.RemoveAt(current);
    delete pParameter;
  }
  while (!found.IsEmpty()) m_parameters.AddTail(found.RemoveHead());
  return true;
}

void KcQuery::RenameParameterInSql(const CString& strOldName, const CString& strNewName) {
  if (!m_bSqlMode) return;
  CString strText;
  GetSqlText(strText);
  bool bReplaced = false;
  int nStart = 0;
  int nEnd = 0;
  CString strName;
  while (FindNextParameter(strText, nStart, nEnd, strName)) {
    if (strName.CompareNoCase(strOldName) != 0) {
      nStart = nEnd;
      continue;
    }
    const CString strMarker = ":" + strNewName;
    strText = strText.Left(nStart) + strMarker + strText.Mid(nEnd);
    // The search resumes behind the new marker. Renaming a to total in ":a + :a" gives ":total +
    // :a" with nStart at 6, and the next marker is found at 9. Restarting at the old position
    // would loop forever when the names differ only in case.
    nStart += strMarker.GetLength();
    bReplaced = true;
  }
  // The SQL is stored back only when a marker was replaced, so an unmatched name causes no SetSql
  // call.
  if (bReplaced) SetSql(strText);
}

// Replaces the markers with values written as SQL, in place. On false the text may already be
// partly replaced, so a caller should drop it. A marker with no run parameter is an error and is
// reported to the output.
bool KcQuery::SubstituteParameterValues(CString& strText) {
  KcDbMgr* pDbMgr = m_pDbms != nullptr ? m_pDbms->GetDbMgr() : nullptr;
  if (pDbMgr == nullptr) return false;
  KcQueryParamDLP run;
  GetRunParameters(&run, false);
  // The entries that GetRunParameters put in the list are deleted by this guard on every way out,
  // including the return inside the loop.
  struct Owned {
    KcQueryParamDLP& list;
    ~Owned() {
      while (!list.IsEmpty()) delete list.RemoveHead();
    }
  } owned{run};
  int nStart = 0;
  int nEnd = 0;
  CString strName;
  while (FindNextParameter(strText, nStart, nEnd, strName)) {
    const KcQueryParam* pParameter = run.GetParameter(strName);
    if (pParameter == nullptr) {
      CString strMessage;
      strMessage.Format(LoadStudioString(IDS_QUERY_PARAMETER_NO_DEFAULT), LPCTSTR(strName));
      AddOutputMessage(strMessage, OutputError);
      return false;
    }
    CString strValue;
    if (pParameter->HasDefault()) {
      const CString* pDefault = pParameter->GetDefaultValue();
      strValue = pDbMgr->CreateSQLParamValue(pDefault != nullptr ? LPCTSTR(*pDefault) : nullptr, pParameter->GetType());
    } else {
      // Without a default the value only has to fit the type: empty text for types that need
      // quotes, 0 for the others. GetColumnNames needs just a call that the database can describe.
      strValue = pDbMgr->CreateSQLParamValue(pDbMgr->TypeRequiresQuotes(pParameter->GetType()) ? "" : "0",
                                             pParameter->GetType());
    }
    strText = strText.Left(nStart) + strValue + strText.Mid(nEnd);
    // Continuing after the inserted value keeps a colon inside it, as in a time of day, from being
    // taken for another marker.
    nStart += strValue.GetLength();
  }
  strText.Trim();
  return true;
}

// ------------------------------------------------------------- statements

bool KcQuery::NextStatement(const CString& strText, CString& strStatement, int nStart, int& nNext) {
  const int nLength = strText.GetLength();
  // This is how a caller's loop ends: the previous call set nNext to the length. For "a;b" the
  // calls give "a;" with nNext 2, then "b" with nNext 3, then false. Semicolons in quotes or
  // comments do not cut, and text after the last semicolon is a statement of its own.
  if (nStart < 0 || nStart >= nLength) return false;
  const char* pText = strText;
  int i = nStart;
  while (i < nLength) {
    const char* p = pText + i;
    if (KcQueryUtilities::IsBeginQuote(p)) {
      const char* pClose = KcQueryUtilities::FindClosingQuote(p);
      i = static_cast<int>(pClose - pText) + (*pClose != '\0' ? 1 : 0);
    } else if (KcQueryUtilities::IsBeginSingleLineComment(p)) {
      while (i < nLength && pText[i] != '\r' && pText[i] != '\n') ++i;
    } else if (KcQueryUtilities::IsBeginMultiLineComment(p)) {
      const char* pClose = KcQueryUtilities::FindEndMultiLineComment(p);
      i = static_cast<int>(pClose - pText) + (*pClose != '\0' ? 1 : 0);
    } else if (*p == ';') {
      strStatement = strText.Mid(nStart, i + 1 - nStart);
      nNext = i + 1;
      return true;
    } else {
      ++i;
    }
  }
  strStatement = strText.Mid(nStart);
  nNext = nLength;
  return true;
}

// True for a statement that starts with SELECT and has no INTO before its end. The offset counts
// from the start of strStatement and points past SELECT and any quantifier: 6 for "SELECT a" and
// 15 for "SELECT DISTINCT a". It is meaningful only when the result is true.
bool KcQuery::IsSelectStatement(const CString& strStatement, int& nSelectListOffset) {
  KcSqlParser parser;
  KcSqlIterator iterator(parser, strStatement);
  CString strToken;
  int nStart = 0;
  int nEnd = 0;
  iterator.First();
  if (!iterator.CurrentToken(&strToken, &nStart, &nEnd) || strToken.CompareNoCase("SELECT") != 0) return false;
  nSelectListOffset = nEnd;
  iterator.Next();
  if (iterator.CurrentToken(&strToken, &nStart, &nEnd) && IsQuantifierWord(strToken)) nSelectListOffset = nEnd;
  // Remembers the token before the current one, so a parameter marker named into, which is read as
  // ":" and "into", does not pass for the INTO keyword.
  CString strPrevious;
  for (; !iterator.IsDone(); iterator.Next()) {
    if (!iterator.CurrentToken(&strToken)) break;
    if (strToken == ";") break;
    // SELECT ... INTO writes a table.
    if (strToken.CompareNoCase("INTO") == 0 && strPrevious != ":") return false;
    strPrevious = strToken;
  }
  return true;
}

// Builds a call from the last CALLDATA in the text up to the next ";", without which there is no
// match. "CALLDATA proc(1);" becomes "{CALL  proc(1) }". The search runs on an upper-case copy,
// but the call is cut from the original so that its arguments keep their case.
bool KcQuery::ParseCallDataStatement(const CString& strText, CString& strCall) {
  CString strUpper = strText;
  strUpper.MakeUpper();
  int nWord = -1;
  for (int nAt = strUpper.Find(CString("CALLDATA")); nAt >= 0; nAt = strUpper.Find(CString("CALLDATA"), nAt + 1))
    nWord = nAt;
  if (nWord < 0) return false;
  const int nSemicolon = strUpper.Find(';', nWord);
  if (nSemicolon < 0) return false;
  const int nAfter = nWord + 8;
  strCall.Format("{CALL %s }", LPCTSTR(strText.Mid(nAfter, nSemicolon - nAfter)));
  return true;
}

// CALL must be the first four characters, so the text has to be trimmed beforehand. CALLDATA
// starts with the same letters, which is why GetStatements tries ParseCallDataStatement first.
bool KcQuery::ParseCallStatement(const CString& strText, CString& strCall) {
  CString strUpper = strText;
  strUpper.MakeUpper();
  if (strUpper.Left(4) != "CALL") return false;
  const int nSemicolon = strUpper.Find(';');
  if (nSemicolon < 0) return false;
  strCall.Format("{CALL %s }", LPCTSTR(strText.Mid(4, nSemicolon - 4)));
  return true;
}

// The last SELECT or CALLDATA statement becomes strSelect; those before it go to pBefore and those
// after it to pAfter, in order. The strings are allocated here and belong to the lists, either of
// which may be null. For the query named kJovQueryName it returns before touching any argument;
// otherwise old list entries are deleted first.
bool KcQuery::GetStatements(KcStringDLP* pBefore, CString& strSelect, KcStringDLP* pAfter) {
  if (m_strName == kJovQueryName) return false;
  EmptyStringList(pBefore);
  EmptyStringList(pAfter);
  strSelect.Empty();
  // With the diagram in charge, the SQL is generated from its model, stored with SetSql and
  // returned as the one statement. Both lists stay empty.
  if (!m_bSqlMode) {
    KcQueryModel* pModel = m_pDiagram != nullptr ? m_pDiagram->BuildQueryModel() : nullptr;
    if (pModel == nullptr) return false;
    strSelect = pModel->GetQueryText(GetDbmsType());
    SetSql(strSelect);
    return true;
  }
  CString strText;
  GetSqlText(strText);
  // A valid diagram means the text is handed back as it stands, uncut and with its comments.
  if (HasValidDiagram()) {
    strSelect = strText;
    return true;
  }
  KcQueryUtilities::StripComments(strText);
  bool bKey = false;
  CString strKey;
  CString strLast;
  KcStringDLP pending;
  for (const KcStatementSpan& span : SplitStatements(strText)) {
    CString strStatement = CleanStatement(span.text);
    if (strStatement.IsEmpty()) continue;
    strLast = strStatement;
    int nOffset = 0;
    CString strCall;
    const bool bSelect = IsSelectStatement(strStatement, nOffset);
    if (bSelect || ParseCallDataStatement(strStatement, strCall)) {
      // A later key statement demotes the earlier one. For "SELECT a; DELETE b; SELECT c; UPDATE
      // d;" the second SELECT moves "SELECT a;" and the waiting "DELETE b;" to pBefore, in that
      // order, and the UPDATE ends up in pAfter.
      if (bKey) {
        if (pBefore != nullptr) pBefore->AddTail(new CString(strKey));
        while (!pending.IsEmpty()) {
          CString* pStatement = pending.RemoveHead();
          if (pBefore != nullptr)
            pBefore->AddTail(pStatement);
          else
            delete pStatement;
        }
      }
      bKey = true;
      strKey = bSelect ? strStatement : strCall;
      continue;
    }
    // A plain CALL does not become the statement whose columns are shown, but it is still put into
    // the brace form before it joins its list.
    CString strCallForm;
    if (ParseCallStatement(strStatement, strCallForm)) strStatement = strCallForm;
    if (bKey)
      pending.AddTail(new CString(strStatement));
    else if (pBefore != nullptr)
      pBefore->AddTail(new CString(strStatement));
  }
  // Nothing here returns rows. The result is false, yet strSelect holds the last statement that
  // was not empty, and pBefore is emptied because before and after have no meaning without a key
  // statement.
  if (!bKey) {
    EmptyStringList(pBefore);
    EmptyStringList(&pending);
    strSelect = strLast;
    return false;
  }
  strSelect = strKey;
  while (!pending.IsEmpty()) {
    CString* pStatement = pending.RemoveHead();
    if (pAfter != nullptr)
      pAfter->AddTail(pStatement);
    else
      delete pStatement;
  }
  return true;
}

// ----------------------------------------------------------- output columns

bool KcQuery::GetColumnNames(KcColumnDLP* pColumns, bool bAllowStar) {
  // Without a diagram only a DBCONNINFO_JOV connection gets its columns from the text. A valid
  // diagram answers for itself, and an invalid one falls through to the text analysis.
  if (m_pDiagram == nullptr) {
    if (GetConnectionType() != DBCONNINFO_JOV) return false;
  } else if (m_pDiagram->IsValid()) {
    return m_pDiagram->GetOutputColumns(pColumns, bAllowStar);
  }
  CString strText;
  GetSqlText(strText);
  KcQueryUtilities::StripComments(strText);
  const std::vector<KcStatementSpan> statements = SplitStatements(strText);
  int nSelectList = -1;
  for (const KcStatementSpan& span : statements) {
    int nOffset = 0;
    // The last SELECT wins, as in GetStatements. The span is used untrimmed so that its start plus
    // the offset is a position in strText.
    if (IsSelectStatement(span.text, nOffset)) nSelectList = span.start + nOffset;
  }
  m_bProcedureCall = false;
  CString strCall;
  // With a SELECT present, a CALLDATA counts only when it comes after the start of that select
  // list, in keeping with the rule that the last key statement is the one to run.
  if (nSelectList >= 0) {
    m_bProcedureCall = ParseCallDataStatement(strText.Mid(nSelectList), strCall);
  } else {
    for (const KcStatementSpan& span : statements) {
      const CString strStatement = CleanStatement(span.text);
      if (!strStatement.IsEmpty() && ParseCallDataStatement(strStatement, strCall)) {
        m_bProcedureCall = true;
        break;
      }
    }
  }
  if (m_bProcedureCall)
    return SubstituteParameterValues(strCall) && m_pDbms != nullptr && GetProcedureColumns(strCall, pColumns);
  if (nSelectList < 0) return false;
  int nPos = nSelectList;
  bool bStarSeen = false;
  for (;;) {
    int nEnd = 0;
    KcColumn* pColumn = nullptr;
    if (!ParseSelectItem(strText, nPos, nEnd, &pColumn)) return false;
    // A column text that ends in "*" stands for several columns. "COUNT(*)" ends in ")" and is an
    // ordinary single column.
    const bool bStar = pColumn->IsAllColumns() || pColumn->GetColumn().Right(1) == "*";
    // A star has to be allowed and has to come last, since it stands for an unknown number of
    // columns and those after it would have no known position. For "*, a" the second item finds
    // bStarSeen set, and the list is emptied.
    if (bStarSeen || (bStar && !bAllowStar)) {
      pColumn->Release();
      pColumns->RemoveAll();
      return false;
    }
    bStarSeen = bStar;
    if (!pColumn->GetName().IsEmpty() || !pColumn->GetColumn().IsEmpty()) pColumns->AddTail(pColumn);
    // Gives up the reference from ParseSelectItem. The column lives on through the list, so this
    // relies on AddTail taking a reference of its own; GetProcedureColumns follows the same
    // pattern.
    pColumn->Release();
    const KcSqlToken next = ClassifyToken(strText, nEnd);
    // Anything but a comma ends the select list successfully, usually FROM; the rest of the
    // statement is not examined here.
    if (next.cls != KeSqlTokenClass::Comma) return true;
    nPos = next.end;
  }
}

// m_pProcedureColumns keeps the columns of the last successful description. It is replaced only
// when the database answers; if it does not, the remembered columns are still added to pColumns,
// but the result is false.
bool KcQuery::GetProcedureColumns(const CString& strCall, KcColumnDLP* pColumns) {
  KcDbMgr* pDbMgr = m_pDbms != nullptr ? m_pDbms->GetDbMgr() : nullptr;
  CStringList names;
  const bool bDescribed = pDbMgr != nullptr && pDbMgr->GetSPResultsetColumns(strCall, &names);
  if (bDescribed) {
    m_pProcedureColumns->RemoveAll();
    for (POSITION position = names.GetHeadPosition(); position != nullptr;) {
      auto* pColumn = new KcColumn(names.GetNext(position));
      m_pProcedureColumns->AddTail(pColumn);
      pColumn->Release();
    }
  }
  for (POSITION position = m_pProcedureColumns->GetHeadPosition(); position != nullptr;)
    pColumns->AddTail(m_pProcedureColumns->GetNext(position));
  return bDescribed;
}

// -------------------------------------------------------- select-list forms

bool KcQuery::ParseSelectItem(const CString& strText, int nPos, int& nEnd, KcColumn** ppColumn) {
  // Four outcomes are tried in order: a star, an expression with AS, one with an alias that
  // directly follows it, and an expression that names its own column. The star comes first because
  // it is no operand. On success the caller owns the new column and has to release it; on false
  // *ppColumn is not set.
  const KcSqlToken first = ClassifyToken(strText, nPos);
  if (first.cls == KeSqlTokenClass::Times) {
    auto* pColumn = new KcColumn(CString("*"));
    pColumn->SetAllColumns(true);
    nEnd = first.end;
    *ppColumn = pColumn;
    return true;
  }
  CString strExpression;
  KcExpressionShape shape;
  if (!ParseExpressionShape(strText, nPos, nEnd, strExpression, &shape)) return false;
  const KcSqlToken next = ClassifyToken(strText, nEnd);
  if (IsTokenWord(next, "AS")) {
    CString strAlias;
    // ParseName also takes a quoted alias and removes its quotes. It moves nEnd past the alias,
    // where the caller looks for the comma.
    if (!ParseName(strText, next.end, nEnd, strAlias)) return false;
    *ppColumn = new KcColumn(strAlias, strExpression);
    return true;
  }
  CString strAlias;
  CString strRest;
  // The alias is already part of strExpression, so nEnd needs no change. "price total" becomes a
  // column named total with the expression price.
  if (shape.endsWithJuxtaposedName && SplitAlias(strExpression, strAlias, strRest)) {
    *ppColumn = new KcColumn(strAlias, strRest);
    return true;
  }
  // A bare parameter names no column.
  if (strExpression[0] == ':') return false;
  *ppColumn = new KcColumn(strExpression);
  return true;
}

// The position is passed by value, so a caller may use one variable for both nPos and nEnd, as
// ParseAggregate and ParseRowConstructor do. The other parsers with this signature allow the same.
bool KcQuery::ParseExpression(const CString& strText, int nPos, int& nEnd, CString& strOut) {
  return ParseExpressionShape(strText, nPos, nEnd, strOut, nullptr);
}

// Cuts at the last blank without looking at the grammar, so "a + b" would wrongly give b. Callers
// must know from endsWithJuxtaposedName that the last word is an alias; "a + b total" then splits
// into "a + b" and total. False means the text has no blank to cut at.
bool KcQuery::SplitAlias(const CString& strExpression, CString& strAlias, CString& strRest) {
  CString strTrimmed = strExpression;
  strTrimmed.Trim();
  int nSplit = -1;
  for (int i = strTrimmed.GetLength() - 1; i > 0; --i)
    if (IsBlankChar(strTrimmed[i])) {
      nSplit = i;
      break;
    }
  if (nSplit < 0) return false;
  strAlias = strTrimmed.Mid(nSplit + 1);
  strRest = strTrimmed.Left(nSplit);
  strRest.Trim();
  return true;
}

// Works on characters instead of tokens, because a sign and an exponent belong to the number.
// "-12.5E+3", ".5" and "7." are numbers; "." and "1E" are not, as digits must follow a leading
// point and an exponent.
bool KcQuery::ParseNumber(const CString& strText, int nPos, int& nEnd, CString& strOut) {
  const int nStart = SkipBlanks(strText, nPos);
  int i = nStart;
  auto digits = [&]() {
    const int nFrom = i;
    while (std::isdigit(static_cast<unsigned char>(CharAt(strText, i))) != 0) ++i;
    return i > nFrom;
  };
  if (CharAt(strText, i) == '+' || CharAt(strText, i) == '-') ++i;
  if (CharAt(strText, i) == '.') {
    ++i;
    if (!digits()) return false;
  } else {
    if (!digits()) return false;
    if (CharAt(strText, i) == '.') {
      ++i;
      digits();
    }
  }
  if (CharAt(strText, i) == 'E' || CharAt(strText, i) == 'e') {
    ++i;
    if (CharAt(strText, i) == '+' || CharAt(strText, i) == '-') ++i;
    if (!digits()) return false;
  }
  // A number must end at a delimiter, so "12ab" is refused as a whole instead of being read as 12
  // followed by a name.
  if (!IsAnalysisDelimiter(CharAt(strText, i))) return false;
  nEnd = i;
  strOut = strText.Mid(nStart, i - nStart);
  return true;
}

// "first TO last" of qualifier words, a size form allowed after the first
// (interval qualifiers only) and after a last FRACTION.
static bool ParseQualifierRange(const CString& strText, int nPos, bool bSizeAfterFirst, int& nEnd,
                                CString& strOut) {
  const KcSqlToken from = ClassifyToken(strText, nPos);
  if (from.cls != KeSqlTokenClass::Word || !IsQualifierWord(from.text)) return false;
  int nCursor = from.end;
  if (bSizeAfterFirst) {
    // The size is optional. A result of -1 leaves the cursor after the first word, and the test
    // for TO then decides.
    const int nSize = ParseSizeForm(strText, nCursor, 1, 1);
    if (nSize >= 0) nCursor = nSize;
  }
  const KcSqlToken to = ClassifyToken(strText, nCursor);
  if (!IsTokenWord(to, "TO")) return false;
  const KcSqlToken last = ClassifyToken(strText, to.end);
  if (last.cls != KeSqlTokenClass::Word || !IsQualifierWord(last.text)) return false;
  nEnd = last.end;
  // FRACTION may carry its own size, as in "HOUR TO FRACTION(3)"; without one the range ends at
  // the word.
  if (last.text.CompareNoCase("FRACTION") == 0) {
    const int nFraction = ParseSizeForm(strText, nEnd, 1, 1);
    if (nFraction >= 0) nEnd = nFraction;
  }
  strOut = strText.Mid(from.start, nEnd - from.start);
  return true;
}

bool KcQuery::ParseDateTimeQualifier(const CString& strText, int nPos, int& nEnd, CString& strOut) {
  return ParseQualifierRange(strText, nPos, false, nEnd, strOut);
}

bool KcQuery::ParseIntervalQualifier(const CString& strText, int nPos, int& nEnd, CString& strOut) {
  return ParseQualifierRange(strText, nPos, true, nEnd, strOut);
}

// Checks the shape of a value and not its ranges: up to two dashes, two colons, one blank and one
// point, with a digit before each dash and colon. "10:30:15.25" passes with two colons and one
// point. The first other character ends the value, as does the '\0' from CharAt at the end of the
// text.
bool KcQuery::ParseDateTimeValue(const CString& strText, int nPos, int& nEnd, CString& strOut) {
  const int nStart = SkipBlanks(strText, nPos);
  int nDashes = 0, nColons = 0, nSpaces = 0, nPoints = 0;
  int i = nStart;
  for (;; ++i) {
    const char ch = CharAt(strText, i);
    const bool bAfterDigit = i > nStart && std::isdigit(static_cast<unsigned char>(strText[i - 1])) != 0;
    if (std::isdigit(static_cast<unsigned char>(ch)) != 0) continue;
    if (ch == '-') {
      if (!bAfterDigit || ++nDashes > 2 || nSpaces > 0 || nPoints > 0) return false;
    } else if (ch == ':') {
      if (!bAfterDigit || ++nColons > 2 || nPoints > 0) return false;
    } else if (ch == ' ') {
      if (++nSpaces > 1) return false;
    } else if (ch == '.') {
      if (++nPoints > 1) return false;
    } else {
      break;
    }
  }
  // At least one dash or colon is required, so a plain number or an empty value is refused.
  if (nDashes + nColons == 0) return false;
  nEnd = i;
  strOut = strText.Mid(nStart, i - nStart);
  return true;
}

namespace {

// WORD "(" value ")" qualifier: the date-time and interval literals.
bool ParseTimeLiteral(const CString& strText, int nPos, int& nEnd, CString& strOut, const char* lpszWord,
                      bool (*qualifier)(const CString&, int, int&, CString&)) {
  const KcSqlToken word = ClassifyToken(strText, nPos);
  if (!IsTokenWord(word, lpszWord)) return false;
  const KcSqlToken open = ClassifyToken(strText, word.end);
  if (open.cls != KeSqlTokenClass::OpenParen) return false;
  int nValueEnd = 0;
  CString strValue;
  if (!KcQuery::ParseDateTimeValue(strText, open.end, nValueEnd, strValue)) return false;
  const KcSqlToken close = ClassifyToken(strText, nValueEnd);
  if (close.cls != KeSqlTokenClass::CloseParen) return false;
  CString strQualifier;
  // The function passed in sets the difference between the two literals: ParseIntervalQualifier
  // allows a size after the first word, ParseDateTimeQualifier does not.
  if (!qualifier(strText, close.end, nEnd, strQualifier)) return false;
  strOut = strText.Mid(word.start, nEnd - word.start);
  return true;
}

}  // namespace

bool KcQuery::ParseDateTimeLiteral(const CString& strText, int nPos, int& nEnd, CString& strOut) {
  return ParseTimeLiteral(strText, nPos, nEnd, strOut, "DATETIME", &KcQuery::ParseDateTimeQualifier);
}

bool KcQuery::ParseIntervalLiteral(const CString& strText, int nPos, int& nEnd, CString& strOut) {
  return ParseTimeLiteral(strText, nPos, nEnd, strOut, "INTERVAL", &KcQuery::ParseIntervalQualifier);
}

bool KcQuery::ParseConstant(const CString& strText, int nPos, int& nEnd, CString& strOut) {
  const KcSqlToken token = ClassifyToken(strText, nPos);
  CString strPart;
  if (token.cls == KeSqlTokenClass::Literal) {
    nEnd = token.end;
  } else if (token.cls == KeSqlTokenClass::Word && InWordList(token.text, {"USER", "SITENAME", "DBSERVERNAME", "TODAY"})) {
    nEnd = token.end;
  } else if (IsTokenWord(token, "CURRENT")) {
    nEnd = token.end;
    int nRangeEnd = 0;
    // The range goes to its own end variable, so CURRENT without a valid range still ends right
    // after the word.
    if (ParseDateTimeQualifier(strText, nEnd, nRangeEnd, strPart)) nEnd = nRangeEnd;
  } else if (ParseNumber(strText, nPos, nEnd, strPart)) {
    // "3 UNITS DAY" is a single constant. If UNITS and DAY were left over, they would look like
    // names that follow an operand, and DAY would become the column's alias. UNITS without a unit
    // after it fails the constant.
    const KcSqlToken units = ClassifyToken(strText, nEnd);
    if (IsTokenWord(units, "UNITS")) {
      const KcSqlToken qualifier = ClassifyToken(strText, units.end);
      if (qualifier.cls != KeSqlTokenClass::Word || !IsQualifierWord(qualifier.text)) return false;
      nEnd = qualifier.end;
    }
  } else if (!ParseDateTimeLiteral(strText, nPos, nEnd, strPart) && !ParseIntervalLiteral(strText, nPos, nEnd, strPart)) {
    return false;
  }
  const int nStart = SkipBlanks(strText, nPos);
  strOut = strText.Mid(nStart, nEnd - nStart);
  return true;
}

bool KcQuery::ParseCast(const CString& strText, int nPos, int& nEnd, CString& strOut) {
  const KcSqlToken word = ClassifyToken(strText, nPos);
  if (!IsTokenWord(word, "CAST")) return false;
  const KcSqlToken open = ClassifyToken(strText, word.end);
  if (open.cls != KeSqlTokenClass::OpenParen) return false;
  int nCursor = 0;
  CString strPart;
  // ParseExpression stops at AS because it is a reserved word. In "CAST(price AS INT)" it reads
  // price, ParseDataType reads INT and the ")" ends the operand.
  if (!ParseExpression(strText, open.end, nCursor, strPart)) return false;
  KcSqlToken token = ClassifyToken(strText, nCursor);
  if (token.cls == KeSqlTokenClass::Cast) {
    if (!ParseDataType(strText, token.end, nCursor, strPart)) return false;
    token = ClassifyToken(strText, nCursor);
  }
  if (!IsTokenWord(token, "AS") || !ParseDataType(strText, token.end, nCursor, strPart)) return false;
  const KcSqlToken close = ClassifyToken(strText, nCursor);
  if (close.cls != KeSqlTokenClass::CloseParen) return false;
  nEnd = close.end;
  strOut = strText.Mid(word.start, nEnd - word.start);
  return true;
}

bool KcQuery::ParseAggregate(const CString& strText, int nPos, int& nEnd, CString& strOut) {
  const int nStart = SkipBlanks(strText, nPos);
  // Compared as text before the general form, because "*" is no operand and ParseExpression would
  // refuse it.
  if (strText.Mid(nStart, 8).CompareNoCase("COUNT(*)") == 0) {
    nEnd = nStart + 8;
    strOut = strText.Mid(nStart, 8);
    return true;
  }
  const KcSqlToken word = ClassifyToken(strText, nStart);
  if (word.cls != KeSqlTokenClass::Word || !IsAggregateWord(word.text)) return false;
  const KcSqlToken open = ClassifyToken(strText, word.end);
  if (open.cls != KeSqlTokenClass::OpenParen) return false;
  int nCursor = open.end;
  const KcSqlToken quantifier = ClassifyToken(strText, nCursor);
  if (quantifier.cls == KeSqlTokenClass::Word && IsQuantifierWord(quantifier.text)) nCursor = quantifier.end;
  CString strPart;
  if (!ParseExpression(strText, nCursor, nCursor, strPart)) return false;
  const KcSqlToken close = ClassifyToken(strText, nCursor);
  if (close.cls != KeSqlTokenClass::CloseParen) return false;
  nEnd = close.end;
  strOut = strText.Mid(word.start, nEnd - word.start);
  return true;
}

bool KcQuery::ParseRowConstructor(const CString& strText, int nPos, int& nEnd, CString& strOut) {
  const KcSqlToken word = ClassifyToken(strText, nPos);
  if (!IsTokenWord(word, "ROW")) return false;
  const KcSqlToken open = ClassifyToken(strText, word.end);
  if (open.cls != KeSqlTokenClass::OpenParen) return false;
  int nCursor = open.end;
  for (;;) {
    CString strPart;
    // An expression needs at least one operand, so neither "ROW()" nor a comma directly before the
    // ")" is accepted.
    if (!ParseExpression(strText, nCursor, nCursor, strPart)) return false;
    const KcSqlToken next = ClassifyToken(strText, nCursor);
    if (next.cls == KeSqlTokenClass::CloseParen) {
      nEnd = next.end;
      break;
    }
    if (next.cls != KeSqlTokenClass::Comma) return false;
    nCursor = next.end;
  }
  strOut = strText.Mid(word.start, nEnd - word.start);
  return true;
}

bool KcQuery::ParseFunctionCall(const CString& strText, int nPos, int& nEnd, CString& strOut) {
  const int nStart = SkipBlanks(strText, nPos);
  int nCursor = 0;
  CString strPart;
  // The function's name is read like a table name, so a database part before it is allowed.
  if (!ParseTableName(strText, nStart, nCursor, strPart)) return false;
  const KcSqlToken open = ClassifyToken(strText, nCursor);
  if (open.cls != KeSqlTokenClass::OpenParen) return false;
  nCursor = open.end;
  // An empty argument list skips the loop. Otherwise each round must read an expression and then
  // find a comma or the ")", so the loop moves forward and cannot run past an unclosed call.
  KcSqlToken next = ClassifyToken(strText, nCursor);
  while (next.cls != KeSqlTokenClass::CloseParen) {
    // An argument may be named: "name =" before its expression.
    int nNameEnd = 0;
    if (ParseName(strText, nCursor, nNameEnd, strPart)) {
      const KcSqlToken equal = ClassifyToken(strText, nNameEnd);
      // The name is stepped over only when "=" follows it. In "f(a + 1)" the cursor stays put and
      // ParseExpression reads a again as the first operand.
      if (equal.cls == KeSqlTokenClass::Equal) nCursor = equal.end;
    }
    if (!ParseExpression(strText, nCursor, nCursor, strPart)) return false;
    next = ClassifyToken(strText, nCursor);
    if (next.cls == KeSqlTokenClass::Comma) {
      nCursor = next.end;
      next = ClassifyToken(strText, nCursor);
      // A comma promises another argument, so "f(a,)" is refused here; otherwise the loop
      // condition would see the ")" and accept it.
      if (next.cls == KeSqlTokenClass::CloseParen) return false;
    } else if (next.cls != KeSqlTokenClass::CloseParen) {
      return false;
    }
  }
  nEnd = next.end;
  strOut = strText.Mid(nStart, nEnd - nStart);
  return true;
}

bool KcQuery::ParseColumnRef(const CString& strText, int nPos, int& nEnd, CString& strOut) {
  const int nStart = SkipBlanks(strText, nPos);
  int nCursor = 0;
  CString strName;
  int nTableEnd = 0;
  CString strTable;
  // The empty branch is the success case: the condition has already set nCursor and strName from
  // the part after the table and its dot. If any of it fails, the same text is read again as a
  // single name.
  if (ParseTableName(strText, nStart, nTableEnd, strTable) && CharAt(strText, nTableEnd) == '.' &&
      IsNameStart(CharAt(strText, nTableEnd + 1)) && ParseName(strText, nTableEnd + 1, nCursor, strName)) {
  } else if (!ParseName(strText, nStart, nCursor, strName)) {
    return false;
  }
  nEnd = nCursor;
  if (strName.CompareNoCase("ROWID") != 0) {
    // An optional substring subscript "[" number "," number "]".
    KcSqlToken token = ClassifyToken(strText, nCursor);
    if (token.cls == KeSqlTokenClass::OpenSquare) {
      // The tokens are read ahead without checks, which works because reading at the end just
      // gives End again. Only the full form, such as "name[1,3]", moves nEnd; with anything else
      // the reference ends after the name.
      const KcSqlToken from = ClassifyToken(strText, token.end);
      const KcSqlToken comma = ClassifyToken(strText, from.end);
      const KcSqlToken to = ClassifyToken(strText, comma.end);
      const KcSqlToken close = ClassifyToken(strText, to.end);
      if (from.cls == KeSqlTokenClass::Number && comma.cls == KeSqlTokenClass::Comma &&
          to.cls == KeSqlTokenClass::Number && close.cls == KeSqlTokenClass::CloseSquare)
        nEnd = close.end;
    }
  }
  strOut = strText.Mid(nStart, nEnd - nStart);
  return true;
}

bool KcQuery::ParseTableName(const CString& strText, int nPos, int& nEnd, CString& strOut) {
  const int nStart = SkipBlanks(strText, nPos);
  // Set to the position after the colon once a database part is found. A name without such a part
  // returns from within the branches below.
  int nDatabaseEnd = -1;
  CString strPart;
  if (CharAt(strText, nStart) == '\'' &&
      (strText.Mid(nStart + 1, 2) == "//" || strText.Mid(nStart + 1, 2) == "\\\\")) {
    // A quoted remote database: '//server/database':
    int i = nStart + 1;
    for (;; ++i) {
      if (i >= strText.GetLength()) return false;
      if (strText[i] != '\'') continue;
      // A doubled quote stands for a quote inside the name, so both characters are skipped and the
      // scan goes on.
      if (CharAt(strText, i + 1) == '\'') {
        ++i;
        continue;
      }
      break;
    }
    if (CharAt(strText, i + 1) != ':') return false;
    // One past the closing quote is the colon, which must follow directly; two past it is where
    // the table name begins.
    nDatabaseEnd = i + 2;
  } else {
    int nNameEnd = 0;
    if (!ParseName(strText, nStart, nNameEnd, strPart)) return false;
    int nServerEnd = nNameEnd;
    // The server must be followed by one colon. A second one would make it a "::" cast, and the
    // text is then read as a plain name.
    if (CharAt(strText, nNameEnd) == '@' && ParseName(strText, nNameEnd + 1, nServerEnd, strPart) &&
        CharAt(strText, nServerEnd) == ':' && CharAt(strText, nServerEnd + 1) != ':') {
      nDatabaseEnd = nServerEnd + 1;
    } else if (CharAt(strText, nNameEnd) == ':' && IsNameStart(CharAt(strText, nNameEnd + 1))) {
      nDatabaseEnd = nNameEnd + 1;
    } else {
      nEnd = nNameEnd;
      strOut = strText.Mid(nStart, nEnd - nStart);
      return true;
    }
  }
  // After a database part: a name, and another directly after a ".".
  int nCursor = 0;
  if (!ParseName(strText, nDatabaseEnd, nCursor, strPart)) return false;
  // The result can be ignored because ParseName leaves nEnd alone when it fails, and nCursor then
  // still marks the end of the first name.
  if (CharAt(strText, nCursor) == '.' && IsNameStart(CharAt(strText, nCursor + 1)))
    ParseName(strText, nCursor + 1, nCursor, strPart);
  nEnd = nCursor;
  strOut = strText.Mid(nStart, nEnd - nStart);
  return true;
}

// A plain quoted literal counts as a name: strOut gets it without quotes while nEnd lies after the
// closing one. Words that start with a digit are refused, but reserved words are not, so callers
// for whom those matter must test first. nEnd and strOut are set only on success.
bool KcQuery::ParseName(const CString& strText, int nPos, int& nEnd, CString& strOut) {
  const KcSqlToken token = ClassifyToken(strText, nPos);
  if (token.cls == KeSqlTokenClass::Literal && token.literal == KeSqlLiteralKind::Plain) {
    strOut = token.text.Mid(1, token.text.GetLength() - 2);
    nEnd = token.end;
    return true;
  }
  if (token.cls == KeSqlTokenClass::Word && (IsNameStart(token.text[0]) || token.text[0] == '.')) {
    strOut = token.text;
    nEnd = token.end;
    return true;
  }
  return false;
}

// nPos is just after the opening bracket that chClosing closes. The stack holds the closers still
// due: in "(a[1] + b)" from 1, "[" adds "]", which is popped again, and the final ")" empties the
// stack with nEnd 10. strOut includes the closing bracket but not the opening one.
bool KcQuery::MatchBrackets(const CString& strText, char chClosing, int nPos, int& nEnd, CString& strOut) {
  std::vector<char> closers{chClosing};
  const int nLength = strText.GetLength();
  for (int i = nPos; i < nLength; ++i) {
    const char ch = strText[i];
    // Brackets inside quotes do not count. A doubled quote works without special care, since it
    // reads as one string ending and another starting. An unclosed quote fails the match.
    if (ch == '\'' || ch == '"') {
      const int nClose = strText.Find(ch, i + 1);
      if (nClose < 0) return false;
      i = nClose;
    } else if (ch == '(' || ch == '[' || ch == '{') {
      closers.push_back(ch == '(' ? ')' : ch == '[' ? ']' : '}');
    } else if (ch == closers.back()) {
      closers.pop_back();
      if (closers.empty()) {
        nEnd = i + 1;
        strOut = strText.Mid(nPos, nEnd - nPos);
        return true;
      }
    } else if (ch == ')' || ch == ']' || ch == '}' || ch == ';') {
      // A closer of the wrong kind or a semicolon means that the brackets cannot match within this
      // statement.
      return false;
    }
  }
  return false;
}

bool KcQuery::ParseBuiltinType(const CString& strText, int nPos, int& nEnd, CString& strOut) {
  const int nStart = SkipBlanks(strText, nPos);
  const KcBuiltinType* pBest = nullptr;
  int nBestEnd = -1;
  for (const KcBuiltinType& type : kBuiltinTypes) {
    const int nNameEnd = MatchTypeName(strText, nStart, type.name);
    // A failed match gives -1, which cannot exceed nBestEnd. For "TEXT IN TABLE" the rows TEXT,
    // TEXT IN and TEXT IN TABLE end at 4, 7 and 13, so the last is chosen and TABLE is not
    // mistaken for the name that TEXT IN expects.
    if (nNameEnd > nBestEnd) {
      nBestEnd = nNameEnd;
      pBest = &type;
    }
  }
  if (pBest == nullptr) return false;
  int nCursor = nBestEnd;
  CString strPart;
  switch (pBest->form) {
    case KeSizeForm::None: break;
    case KeSizeForm::OptionalN:
    case KeSizeForm::OptionalPOrPS:
      // The size may be left out, but once a "(" is there it has to be valid, or the type is
      // refused.
      if (ClassifyToken(strText, nCursor).cls == KeSqlTokenClass::OpenParen) {
        nCursor = ParseSizeForm(strText, nCursor, 1, pBest->form == KeSizeForm::OptionalN ? 1 : 2);
        if (nCursor < 0) return false;
      }
      break;
    case KeSizeForm::RequiredNOrNM:
      nCursor = ParseSizeForm(strText, nCursor, 1, 2);
      if (nCursor < 0) return false;
      break;
    case KeSizeForm::RequiredPS:
      // Exactly two numbers are needed. A bare DECIMAL therefore fails here, and ParseDataType
      // then accepts it as a plain name.
      nCursor = ParseSizeForm(strText, nCursor, 2, 2);
      if (nCursor < 0) return false;
      break;
    case KeSizeForm::Name:
      if (!ParseName(strText, nCursor, nCursor, strPart)) return false;
      break;
    case KeSizeForm::DateTimeRange:
      if (!ParseDateTimeQualifier(strText, nCursor, nCursor, strPart)) return false;
      break;
    case KeSizeForm::Interval:
      if (!ParseIntervalQualifier(strText, nCursor, nCursor, strPart)) return false;
      break;
  }
  nEnd = nCursor;
  strOut = strText.Mid(nStart, nEnd - nStart);
  return true;
}

bool KcQuery::ParseDataType(const CString& strText, int nPos, int& nEnd, CString& strOut) {
  const int nStart = SkipBlanks(strText, nPos);
  if (nStart >= strText.GetLength()) return false;
  int nCursor = 0;
  CString strPart;
  // Built-in types go first because they can span several words and carry sizes. Any other name
  // passes as a type, without a check that it exists.
  if (!ParseBuiltinType(strText, nStart, nCursor, strPart) && !ParseName(strText, nStart, nCursor, strPart))
    return false;
  const KcSqlToken next = ClassifyToken(strText, nCursor);
  int nNextEnd = 0;
  // Reads chained casts such as "INT::CHAR(5)" as one type by calling itself for the part after
  // "::". If that part is no type, the result ends before the "::".
  if (next.cls == KeSqlTokenClass::Cast && ParseDataType(strText, next.end, nNextEnd, strPart)) nCursor = nNextEnd;
  nEnd = nCursor;
  strOut = strText.Mid(nStart, nEnd - nStart);
  return true;
}
