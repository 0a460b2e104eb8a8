// The connection manager's SQL text operations: literal values by type and
// dialect, query parameters, the filter clause of a select and the spatial
// criteria that narrow it.
#include <cctype>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "common/dblink/db_mgr.h"
#include "common/dblink/dblink.h"
#include "common/dblink/odbc_database.h"
#include "datapak/crt_number.h"
#include "datapak/data_locale.h"
#include "resources/sharedres/connections.h"

namespace {

bool InList(const CString& strType, std::initializer_list<LPCTSTR> names) {
  for (LPCTSTR name : names)
    if (strType.CompareNoCase(name) == 0) return true;
  return false;
}

// ASCII blanks are listed by hand, so the result does not depend on the C locale and a char above
// 0x7F, negative where char is signed, needs no cast.
bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\f' || ch == '\v'; }

// Whether the whole text is one number as the English data locale reads it.
bool IsWholeNumber(const CString& strValue) {
  // The first character is checked before parsing, so leading blanks and words such as "inf" or
  // "nan" are refused whatever the parser would accept. The parse must then end exactly at the end
  // of the text: "12" and "-1.5" pass, "12 or 1=1" does not.
  if (strValue.IsEmpty()) return false;
  const char chFirst = strValue[0];
  if (!(std::isdigit(static_cast<unsigned char>(chFirst)) || chFirst == '-' || chFirst == '+' || chFirst == '.'))
    return false;
  const char* pText = strValue;
  const char* pEnd = pText;
  double dValue = 0;
  if (!KcDataLocale::GetEnglishDataLocale()->ParseDouble(pText, &pEnd, &dValue)) return false;
  return pEnd == pText + strValue.GetLength();
}

// The value without enclosing quotes, its single quotes doubled, in single quotes.
CString QuotedText(const CString& strValue) {
  CString strText = strValue;
  const int nLength = strText.GetLength();
  // The length test keeps a lone quote from being taken as its own pair. "abc" in double quotes
  // becomes 'abc', and O'Brien becomes 'O''Brien'.
  if (nLength > 1 && (strText[0] == '\'' || strText[0] == '"') && strText[nLength - 1] == strText[0])
    strText = strText.Mid(1, nLength - 2);
  strText.Replace("'", "''");
  return "'" + strText + "'";
}

// One identifier, optionally qualified ("a.b"), or one delimited name.
bool IsIdentifier(const CString& strName) {
  const int nLength = strName.GetLength();
  if (nLength == 0) return false;
  if (strName[0] == '"') {
    if (nLength < 2 || strName[nLength - 1] != '"') return false;
    for (int i = 1; i < nLength - 1; ++i) {
      if (strName[i] != '"') continue;
      // A quote inside a delimited name must be doubled, and its second half must come before the
      // closing quote. The extra step of i then passes over the pair.
      if (i + 1 >= nLength - 1 || strName[i + 1] != '"') return false;
      ++i;
    }
    return true;
  }
  bool bPartStart = true;
  for (int i = 0; i < nLength; ++i) {
    const auto ch = static_cast<unsigned char>(strName[i]);
    if (bPartStart) {
      if (!(std::isalpha(ch) || ch == '_' || ch >= 0x80)) return false;
      bPartStart = false;
    } else if (ch == '.') {
      bPartStart = true;
    } else if (!(std::isalnum(ch) || ch == '_' || ch == '$' || ch >= 0x80)) {
      return false;
    }
  }
  // Still waiting for a part to start means the text ended in a dot.
  return !bPartStart;
}

// Expects upper-case text and an upper-case word. The word must be followed by a blank or the end
// of the text, so ORDER does not match the start of ORDER_ID.
bool StartsWithWord(const CString& strUpper, int nAt, LPCTSTR lpszWord) {
  const int nWord = static_cast<int>(strlen(lpszWord));
  if (strUpper.Mid(nAt, nWord) != lpszWord) return false;
  return nAt + nWord >= strUpper.GetLength() || IsBlank(strUpper[nAt + nWord]);
}

}  // namespace

// For CALVERA, a type outside the built-in names listed here is written as 'value'::type by
// CreateSQLParamValue, which asks this before it asks about quotes.
bool KcDbMgr::TypeRequiresCast(const CString& strType) const {
  if (strType == "(literal)") return false;
  if (GetDBMSType() != CALVERA) return false;
  return !InList(strType, {"varchar", "nvarchar", "lvarchar", "text", "char", "integer", "integer8", "float",
                           "decimal", "numeric", "money", "serial", "serial8", "smallint", "smallfloat", "date",
                           "datetime"});
}

// The lists name the types that go without quotes, so an unknown type is quoted. They differ by
// DBMS: INTEGER is bare for AMBRA but quoted for ORACLE, whose list holds just NUMBER. Names are
// compared without regard to case.
bool KcDbMgr::TypeRequiresQuotes(const CString& strType) const {
  CString strLiteral;
  KcDblink::LoadStringW(IDS_LITERAL_TYPE, strLiteral);
  if (strType == strLiteral) return false;
  switch (GetDBMSType()) {
    case CALVERA:
      return !InList(strType, {"integer", "integer8", "float", "decimal", "numeric", "money", "serial", "serial8",
                               "smallint", "smallfloat"});
    case MS_SQL:
      return !InList(strType, {"bit", "int", "integer", "smallint", "tinyint", "decimal", "numeric", "money",
                               "smallmoney", "float", "real"});
    case ORACLE: return !InList(strType, {"NUMBER"});
    case AMBRA: return !InList(strType, {"SMALLINT", "INTEGER", "DECIMAL", "DOUBLE", "REAL", "BIGINT"});
    case ROOKWELL: return !InList(strType, {"INTEGER", "SMALLINT", "TINYINT", "FLOAT", "REAL", "DECIMAL", "NUMERIC"});
    case SQLITE:
    case POSTGRESQL:
      // The generic names and the numeric names of these two databases.
      if (InList(strType, {"INT2", "INT4", "INT8", "FLOAT4", "FLOAT8", "DOUBLE PRECISION", "SERIAL", "BIGSERIAL",
                           "SMALLSERIAL", "SERIAL4", "SERIAL8"}))
        return false;
      [[fallthrough]];
    default:
      return !InList(strType, {"NUMERIC", "DECIMAL", "INTEGER", "INT", "SMALLINT", "FLOAT", "REAL", "DOUBLE", "BIT",
                               "TINYINT", "BIGINT"});
  }
}

// The order of the tests matters: a null pointer or the word NULL in any case becomes NULL before
// the type is looked at, then a missing type means quoted text, then cast, quotes and bare number
// are tried.
CString KcDbMgr::CreateSQLParamValue(LPCTSTR lpszValue, LPCTSTR lpszType) const {
  if (lpszValue == nullptr) return "NULL";
  const CString strValue = lpszValue;
  if (strValue.CompareNoCase("NULL") == 0) return "NULL";
  const CString strType = lpszType != nullptr ? lpszType : "";
  if (strType.IsEmpty()) return QuotedText(strValue);
  if (TypeRequiresCast(strType)) {
    CString strCast;
    strCast.Format("%s::%s", LPCTSTR(QuotedText(strValue)), LPCTSTR(strType));
    return strCast;
  }
  if (TypeRequiresQuotes(strType)) return QuotedText(strValue);
  // Written bare only when it is one number; anything else could change the
  // statement, so it goes in as text.
  return IsWholeNumber(strValue) ? strValue : QuotedText(strValue);
}

// Works on whole tokens, so :id is not replaced inside :id2 or inside a quoted string. For "a=:id"
// with the INTEGER value 12, the token spans 2 to 5, the text becomes "a=12" and the scan goes on
// at 4.
void KcDbMgr::SetQueryParam(CString& strSQL, const CString& strName, const CString& strType,
                            const CString& strValue) const {
  const CString strParam = ":" + strName;
  const CString strReplacement = CreateSQLParamValue(strValue, strType);
  int nStart = 0;
  int nEnd = 0;
  CString strToken;
  while (GetNextToken(strSQL, nStart, nEnd, strToken)) {
    if (strToken.CompareNoCase(strParam) == 0) {
      strSQL = strSQL.Left(nStart) + strReplacement + strSQL.Mid(nEnd);
      // Steps past the inserted value, so a value that itself holds the parameter's name is not
      // replaced again.
      nStart += strReplacement.GetLength();
    } else {
      nStart = nEnd;
    }
  }
}

// Puts "?" where SetQueryParam would write the value, and adds one value for each place found. It
// can be called once per parameter in any order, provided params already holds one value per "?"
// in the text. With "a=:x and b=:y and c=:x", binding y first gives [y]; binding x then inserts at
// 0 and at 2, giving [x, y, x].
void KcDbMgr::BindQueryParam(CString& strSQL, KcSqlParams& params, const CString& strName, const CString& strType,
                             const CString& strValue) const {
  const CString strMarker = ":" + strName;
  int nStart = 0;
  int nEnd = 0;
  CString strToken;
  // Markers already in the text count, so each value goes in the place of
  // its marker.
  int nMarker = 0;
  while (GetNextToken(strSQL, nStart, nEnd, strToken)) {
    if (strToken == "?") {
      ++nMarker;
      nStart = nEnd;
    } else if (strToken.CompareNoCase(strMarker) == 0) {
      strSQL = strSQL.Left(nStart) + "?" + strSQL.Mid(nEnd);
      double dValue = 0;
      // As in CreateSQLParamValue, the word NULL in any case means a null. A number is bound as a
      // number just when its type takes no quotes and the whole text parses: 12 goes in as an
      // integer, 2.5 as a real. A value without a type is bound as text.
      if (strValue.CompareNoCase("NULL") == 0) {
        params.AddNull();
      } else if (!strType.IsEmpty() && !TypeRequiresQuotes(strType) && IsWholeNumber(strValue)) {
        const char* pEnd = nullptr;
        KcDataLocale::GetEnglishDataLocale()->ParseDouble(strValue, &pEnd, &dValue);
        if (dValue == static_cast<double>(static_cast<int32_t>(dValue)) && std::abs(dValue) < 2147483648.0)
          params.AddInteger(static_cast<int32_t>(dValue));
        else
          params.AddReal(dValue);
      } else {
        params.AddText(strValue);
      }
      // The value was added at the end; its place is the number of markers before it in the
      // statement.
      params.MoveLastTo(nMarker);
      ++nMarker;
      // Steps over the new "?", which is already counted and must not be met again as an existing
      // marker.
      nStart += 1;
    } else {
      nStart = nEnd;
    }
  }
}

// Characters that end a word token. The colon and the question mark are not among them, which is
// what keeps ":name" together as one token.
bool KcDbMgr::IsPartitionChar(char ch) const {
  if (ch == '\0' || IsBlank(ch)) return true;
  return strchr("\"'@()*+,-./;<=>[]{|}", ch) != nullptr;
}

// Finds the token at or after nStart and returns it as the range from nStart up to, but not
// including, nEnd; nStart is moved over leading blanks. A found token has at least one character,
// so a caller that sets nStart to nEnd always advances. "a<=:n" gives "a", "<=" and ":n".
bool KcDbMgr::GetNextToken(const char* lpszText, int& nStart, int& nEnd) const {
  const int nLength = static_cast<int>(strlen(lpszText));
  while (nStart < nLength && IsBlank(lpszText[nStart])) ++nStart;
  if (nStart >= nLength) {
    nEnd = nStart;
    return false;
  }
  const char ch = lpszText[nStart];
  int i = nStart + 1;
  bool bWord = false;
  if (ch == '\'' || ch == '"') {
    // A quoted string is one token with its quotes, and a doubled quote stays inside it. Without a
    // closing quote the token runs to the end of the text.
    while (i < nLength) {
      if (lpszText[i] == ch) {
        if (i + 1 < nLength && lpszText[i + 1] == ch) {
          i += 2;
          continue;
        }
        ++i;
        break;
      }
      ++i;
    }
  } else if (strchr("()*+,-/;=[]{}@", ch) != nullptr) {
  } else if (ch == '<') {
    if (i < nLength && (lpszText[i] == '=' || lpszText[i] == '>')) ++i;
  } else if (ch == '>') {
    if (i < nLength && lpszText[i] == '=') ++i;
  } else if (ch == '|' && i < nLength && lpszText[i] == '|') {
    ++i;
  } else if (ch == '|') {
    bWord = true;
  } else if (ch == '.' || std::isdigit(static_cast<unsigned char>(ch))) {
    // Parsing the number keeps the dot of "1.5" inside the token, although a dot otherwise ends a
    // word. Where no number can be read, as in ".b", the text is taken as a word. A sign is a
    // token of its own.
    const char* pEnd = lpszText + nStart;
    double dValue = 0;
    if (KcDataLocale::GetEnglishDataLocale()->ParseDouble(lpszText + nStart, &pEnd, &dValue) &&
        pEnd > lpszText + nStart)
      i = static_cast<int>(pEnd - lpszText);
    else
      bWord = true;
  } else {
    bWord = true;
  }
  if (bWord)
    while (i < nLength && !IsPartitionChar(lpszText[i])) ++i;
  nEnd = i;
  return true;
}

bool KcDbMgr::GetNextToken(const CString& strSQL, int& nStart, int& nEnd, CString& strToken) const {
  if (!GetNextToken(LPCTSTR(strSQL), nStart, nEnd) || nEnd <= nStart) return false;
  strToken = strSQL.Mid(nStart, nEnd - nStart);
  return true;
}

// Finds the range a filter takes up, or the empty range where one can be inserted. "SELECT a FROM
// t WHERE a=1 ORDER BY a" gives 16 to 26; without its WHERE clause both ends are 16 and the filter
// is empty. Any output pointer may be null, and none is written when the text does not begin with
// SELECT.
bool KcDbMgr::FindPredicate(const CString& strSQL, int* pnStart, int* pnEnd, CString* pFilter, bool* pbHasFilter) {
  // Keywords are looked for in an upper-case copy; the positions are then used on the original, so
  // the filter keeps its own case.
  CString strUpper = strSQL;
  strUpper.MakeUpper();
  const int nLength = strUpper.GetLength();
  int i = 0;
  while (i < nLength && IsBlank(strUpper[i])) ++i;
  if (strUpper.Mid(i, 6) != "SELECT") return false;
  i += 6;
  if (pbHasFilter != nullptr) *pbHasFilter = false;
  int nFilterStart = -1;
  int nClauseEnd = -1;
  char chQuote = 0;
  bool bWordStart = true;
  for (; i < nLength && nClauseEnd < 0; ++i) {
    const char ch = strUpper[i];
    if (chQuote != 0) {
      // Keywords and semicolons inside quotes are passed over. A doubled double quote is skipped
      // as a pair; a doubled single quote closes the string and opens it again at once, with the
      // same effect.
      if (ch == chQuote) {
        if (chQuote == '"' && i + 1 < nLength && strUpper[i + 1] == '"')
          ++i;
        else
          chQuote = 0;
      }
      continue;
    }
    if (IsBlank(ch)) {
      bWordStart = true;
      continue;
    }
    if (ch == '\'' || ch == '"') {
      chQuote = ch;
    } else if (ch == ';') {
      // Setting the clause end also stops the loop, so whatever follows the semicolon or keyword
      // is not searched.
      nClauseEnd = i;
    } else if (bWordStart) {
      if (StartsWithWord(strUpper, i, "WHERE")) {
        nFilterStart = i;
        if (pbHasFilter != nullptr) *pbHasFilter = true;
      } else if (StartsWithWord(strUpper, i, "HAVING") || StartsWithWord(strUpper, i, "GROUP") ||
                 StartsWithWord(strUpper, i, "ORDER") || StartsWithWord(strUpper, i, "FOR") ||
                 StartsWithWord(strUpper, i, "INTO")) {
        nClauseEnd = i;
      }
    }
    bWordStart = false;
  }
  if (nClauseEnd < 0) nClauseEnd = nLength;
  // Without a filter the range is empty and lies at the end of the clause, before any ORDER or
  // GROUP.
  if (nFilterStart < 0) nFilterStart = nClauseEnd;
  if (pnStart != nullptr) *pnStart = nFilterStart;
  if (pnEnd != nullptr) *pnEnd = nClauseEnd;
  if (pFilter != nullptr) *pFilter = strSQL.Mid(nFilterStart, nClauseEnd - nFilterStart);
  return true;
}

bool KcDbMgr::CreateSpatialCriteria(const CString& strSignature, const CString& strColumn, double x1, double y1,
                                    double x2, double y2, CString& strCriteria) {
  // The corners in the text that reads back to each, with ".": six digits
  // would move a corner of a wide area.
  const auto number = [](double value) { return CString(korvane::ExactNumberText(value)); };
  // Each name carries its closing percent sign; the opening one is what the loop below searches
  // for. The corners may come in any order: with x1 = 5 and x2 = 2, %left% gets 2 and %right% gets
  // 5.
  struct Placeholder {
    LPCTSTR name;
    CString value;
  } placeholders[] = {
      {"left%", number(x1 < x2 ? x1 : x2)},  {"bottom%", number(y1 < y2 ? y1 : y2)},
      {"right%", number(x1 < x2 ? x2 : x1)}, {"top%", number(y1 < y2 ? y2 : y1)},
      {"col%", strColumn},
  };
  CString strText = strSignature;
  for (int nAt = strText.Find('%'); nAt >= 0; nAt = strText.Find('%', nAt)) {
    bool bReplaced = false;
    for (const Placeholder& placeholder : placeholders) {
      const CString strName = placeholder.name;
      if (strText.Mid(nAt + 1, strName.GetLength()) != strName) continue;
      strText = strText.Left(nAt) + placeholder.value + strText.Mid(nAt + 1 + strName.GetLength());
      // Continues after the inserted value, so a percent sign in a column name is not read as a
      // placeholder.
      nAt += placeholder.value.GetLength();
      bReplaced = true;
      break;
    }
    // A percent sign that starts no known placeholder stays in the text, and the search moves on
    // by one.
    if (!bReplaced) ++nAt;
  }
  strCriteria = strText;
  return true;
}

// Returns false and leaves strNewSQL alone when there is no spatial signature, the column is not a
// plain or delimited name, or the statement is not a SELECT.
bool KcDbMgr::GetSpatialQuery(const CString& strSQL, const CString& strColumn, double x1, double y1, double x2,
                              double y2, CString& strNewSQL) const {
  if (m_strSpatialSignature.IsEmpty() || strColumn.IsEmpty() || !IsIdentifier(strColumn)) return false;
  int nStart = 0;
  int nEnd = 0;
  CString strFilter;
  bool bHasFilter = false;
  if (!FindPredicate(strSQL, &nStart, &nEnd, &strFilter, &bHasFilter)) return false;
  CString strCriteria;
  if (!CreateSpatialCriteria(m_strSpatialSignature, strColumn, x1, y1, x2, y2, strCriteria)) return false;
  const CString strNewFilter = bHasFilter ? strFilter + " and " + strCriteria : " where " + strCriteria;
  // The added blank keeps the criteria apart from the rest: "SELECT a FROM t ORDER BY a" is split
  // at 16, and ORDER follows directly after the inserted text.
  strNewSQL = strSQL.Left(nStart) + strNewFilter + " " + strSQL.Mid(nEnd);
  return true;
}
