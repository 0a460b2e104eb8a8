// The decoding of Calvera catalogue column types and lengths: the not-null
// bit, precision and scale from a length code, interval qualifiers, type
// names, generic codes and groups, and the column numbers of index keys.
#pragma once

#include <vector>

#include "workbook/workbook_datatype.h"
#include "workbook/workbook_table.h"

namespace korvane::odbcscan::calvera {

// Bit 0x100 of the column type.
bool ComputeCalveraNoNull(long lTypeCode);
// By the low byte of the type: 1 smallint 2; 2 integer, 6 serial, 7 date 4;
// 3 float 64; 4 smallfloat and 10 datetime 8; 5 decimal and 8 money
// length / 256; 13 varchar length % 2048 above 2048, else the length; any
// other the length.
unsigned long ComputeCalveraPrecision(long lTypeCode, long lLength);
// length % 256 for decimal and money, else 0.
unsigned short ComputeCalveraScale(long lTypeCode, long lLength);
// 0 year, 2 month, 4 day, 6 hour, 8 minute, 10 second, 11 to 15 fractions
// of one to five digits; anything else none.
enumIntervalPart ComputeCalveraIntervalPart(int nQualifier);

}  // namespace korvane::odbcscan::calvera

namespace korvane::odbcscan::calvera {

// The name of a Calvera type code (its low byte); false and "UNKNOWN" for a
// code that names no type.
bool ConvertCUSTypeCodeToTypeName(int nCode, CString& strName);
// The generic code and group of a Calvera type code (its low byte); an
// opaque type named "BLOB" or "CLOB" is a large object.
enumDataType ConvertCUSPhyCodeToGenericCode(int nCode, const char* pszTypeName);
enumDataTypeGroup ConvertCUSPhyCodeToTypeGroup(int nCode, const char* pszTypeName);
// A physical code of a plain (not extended) type.
inline bool IsRegularDataType(int nPhysicalCode) { return nPhysicalCode < 19; }

// The 1-based column numbers of a universal server's index-key text, in
// order: column parts ("-3 [1]") give their column, functional parts
// ("<12>(2, 5) [1]") the columns of their arguments.
void ParseTarnlineIndexKeys(const CString& strKeys, std::vector<short>& numbers);
void ParseTarnlineColKey(const CString& strPart, std::vector<short>& numbers);
void ParseTarnlineFuncKey(const CString& strPart, std::vector<short>& numbers);

}  // namespace korvane::odbcscan::calvera
