/*
 * Decodes the numbers and texts with which the Calvera catalogue describes columns and keys. Apart
 * from the not-null test, the type functions look only at the low byte of a code, so 0x105 and 5
 * decode alike. Names, generic codes and groups share one table through FindTypeCode, and the
 * large-object names are tested before it. The index-key functions cut a key text at its brackets
 * and append column numbers to the caller's list. Nothing here keeps state between calls.
 */
#include "odbcscan/calvera_codes.h"

#include <cstdlib>
#include <iterator>

namespace korvane::odbcscan::calvera {

bool ComputeCalveraNoNull(long lTypeCode) { return (lTypeCode & 0x100) != 0; }

// Decimal and money pack two numbers into the length: decimal(10,2) arrives as 10 * 256 + 2 =
// 2562, which gives precision 10 here and scale 2 in ComputeCalveraScale.
unsigned long ComputeCalveraPrecision(long lTypeCode, long lLength) {
  switch (lTypeCode & 0xFF) {
    case 1:
      return 2;
    case 2:
    case 6:
    case 7:
      return 4;
    case 3:
      return 64;
    case 4:
    case 10:
      return 8;
    case 5:
    case 8:
      return static_cast<unsigned long>(lLength / 256);
    case 13:
      // A length of 2148 gives 100, while 2048 itself is not above the limit and stays 2048.
      return static_cast<unsigned long>(lLength > 2048 ? lLength % 2048 : lLength);
    default:
      return static_cast<unsigned long>(lLength);
  }
}

unsigned short ComputeCalveraScale(long lTypeCode, long lLength) {
  const long low = lTypeCode & 0xFF;
  return low == 5 || low == 8 ? static_cast<unsigned short>(lLength % 256) : 0;
}

enumIntervalPart ComputeCalveraIntervalPart(int nQualifier) {
  // Only the listed qualifiers match, so the odd numbers below 10 give IP_NONE too.
  switch (nQualifier) {
    case 0: return IP_YEAR;
    case 2: return IP_MONTH;
    case 4: return IP_DAY;
    case 6: return IP_HOUR;
    case 8: return IP_MINUTE;
    case 10: return IP_SECOND;
    case 11: return IP_FRACTION1;
    case 12: return IP_FRACTION2;
    case 13: return IP_FRACTION3;
    case 14: return IP_FRACTION4;
    case 15: return IP_FRACTION5;
    default: return IP_NONE;
  }
}

namespace {

// In kTypeCodes the position of a row is its code, so a row inserted in the middle would shift the
// meaning of all the codes after it.
struct TypeCode {
  const char* name;
  enumDataType generic;
  enumDataTypeGroup group;
};

// By the low byte of the code; codes 24 to 39 name no type.
constexpr TypeCode kTypeCodes[] = {
    {"char", DT_CHARACTER, DTG_CHARACTER},    {"smallint", DT_INTEGER, DTG_INTEGER},
    {"integer", DT_INTEGER, DTG_INTEGER},     {"float", DT_FLOAT, DTG_NUMERIC},
    {"smallfloat", DT_FLOAT, DTG_NUMERIC},    {"decimal", DT_DECIMAL, DTG_NUMERIC},
    {"serial", DT_INTEGER, DTG_INTEGER},      {"date", DT_DATE, DTG_DATETIME},
    {"money", DT_DECIMAL, DTG_NUMERIC},       {"null", DT_UNKNOWN, DTG_UNKNOWN},
    {"datetime", DT_DATETIME, DTG_DATETIME},  {"byte", DT_LOB, DTG_LONG},
    {"text", DT_LONGTEXT, DTG_LONG},          {"varchar", DT_CHARACTER, DTG_CHARACTER},
    {"interval", DT_DATETIME, DTG_INTEGER},   {"nchar", DT_CHARACTER, DTG_CHARACTER},
    {"nvarchar", DT_CHARACTER, DTG_CHARACTER}, {"int8", DT_INTEGER, DTG_INTEGER},
    {"serial8", DT_INTEGER, DTG_INTEGER},     {"set", DT_SET, DTG_COLLECTION},
    {"multiset", DT_MULTISET, DTG_COLLECTION}, {"list", DT_LIST, DTG_COLLECTION},
    {"row", DT_ROW, DTG_ROW},                 {"collection", DT_COLLECTION, DTG_COLLECTION},
};
constexpr TypeCode kVarOpaque = {"varopaque", DT_VAROPAQUE, DTG_OPAQUE};
constexpr TypeCode kFixedOpaque = {"fixedopaque", DT_FIXEDOPAQUE, DTG_OPAQUE};

const TypeCode* FindTypeCode(int nCode) {
  const int nLow = nCode & 0xFF;
  // The mask makes nLow 0 to 255 even for a negative nCode, so the upper bound is the only test
  // needed before indexing.
  if (nLow < static_cast<int>(std::size(kTypeCodes))) return &kTypeCodes[nLow];
  if (nLow == 40) return &kVarOpaque;
  if (nLow == 41) return &kFixedOpaque;
  return nullptr;
}

// An opaque type that holds a large object: 10 for "BLOB", 9 for "CLOB".
enumDataType LargeObjectOf(int nCode, const char* pszTypeName) {
  const int nLow = nCode & 0xFF;
  // DT_UNKNOWN means "no large object" here; the callers then go on to the table.
  if ((nLow != 40 && nLow != 41) || pszTypeName == nullptr) return DT_UNKNOWN;
  const CString strName = pszTypeName;
  if (strName.CompareNoCase("BLOB") == 0) return DT_LOB;
  if (strName.CompareNoCase("CLOB") == 0) return DT_LONGTEXT;
  return DT_UNKNOWN;
}

// The text before the first '[', trimmed on the right, without a leading
// minus sign.
CString KeyPartHead(const CString& strPart) {
  const int nBracket = strPart.Find('[');
  CString strHead = nBracket >= 0 ? strPart.Left(nBracket) : strPart;
  strHead.TrimRight();
  if (!strHead.IsEmpty() && strHead[0] == '-') strHead = strHead.Mid(1);
  return strHead;
}

short KeyNumber(const CString& strText) { return static_cast<short>(std::atoi(strText.GetString())); }

}  // namespace

bool ConvertCUSTypeCodeToTypeName(int nCode, CString& strName) {
  const TypeCode* pCode = FindTypeCode(nCode);
  strName = pCode != nullptr ? pCode->name : "UNKNOWN";
  return pCode != nullptr;
}

enumDataType ConvertCUSPhyCodeToGenericCode(int nCode, const char* pszTypeName) {
  // The name is tested first, since the table alone would answer DT_VAROPAQUE or DT_FIXEDOPAQUE
  // for codes 40 and 41.
  if (const enumDataType large = LargeObjectOf(nCode, pszTypeName); large != DT_UNKNOWN) return large;
  const TypeCode* pCode = FindTypeCode(nCode);
  return pCode != nullptr ? pCode->generic : DT_UNKNOWN;
}

enumDataTypeGroup ConvertCUSPhyCodeToTypeGroup(int nCode, const char* pszTypeName) {
  if (LargeObjectOf(nCode, pszTypeName) != DT_UNKNOWN) return DTG_LONG;
  const TypeCode* pCode = FindTypeCode(nCode);
  return pCode != nullptr ? pCode->group : DTG_UNKNOWN;
}

void ParseTarnlineColKey(const CString& strPart, std::vector<short>& numbers) {
  // "-3 [1]" is cut to "-3", loses its sign and adds the one number 3.
  numbers.push_back(KeyNumber(KeyPartHead(strPart)));
}

void ParseTarnlineFuncKey(const CString& strPart, std::vector<short>& numbers) {
  const CString strHead = KeyPartHead(strPart);
  // For "<12>(2, 5) [1]" the head is "<12>(2, 5)" and the arguments are "2, 5)". The closing
  // parenthesis may stay, as atoi stops at it, so 2 and 5 are added.
  CString strArguments = strHead.Mid(strHead.Find('(') + 1);
  strArguments.Trim();
  int nStart = 0;
  while (true) {
    const int nComma = strArguments.Find(',', nStart);
    CString strPiece = nComma >= 0 ? strArguments.Mid(nStart, nComma - nStart) : strArguments.Mid(nStart);
    strPiece.Trim();
    numbers.push_back(KeyNumber(strPiece));
    if (nComma < 0) break;
    nStart = nComma + 1;
  }
}

// Each part ends at its ']', so text after the last one is ignored and a text without any adds
// nothing. "-3 [1], <12>(2, 5) [1]" adds 3, 2 and 5: the comma left in front of the second part is
// cut off before the '<' test.
void ParseTarnlineIndexKeys(const CString& strKeys, std::vector<short>& numbers) {
  CString strText = strKeys;
  bool bFirst = true;
  for (int nBracket = strText.Find(']'); nBracket >= 0; nBracket = strText.Find(']')) {
    CString strPart = strText.Left(nBracket + 1);
    strPart.TrimLeft();
    if (!bFirst && !strPart.IsEmpty() && strPart[0] == ',') {
      strPart = strPart.Mid(1);
      strPart.TrimLeft();
    }
    bFirst = false;
    if (!strPart.IsEmpty() && strPart[0] == '<')
      ParseTarnlineFuncKey(strPart, numbers);
    else
      ParseTarnlineColKey(strPart, numbers);
    strText = strText.Mid(nBracket + 1);
  }
}

}  // namespace korvane::odbcscan::calvera
