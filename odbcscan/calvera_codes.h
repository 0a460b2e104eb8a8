// The decoding of Calvera catalogue column types and lengths: the not-null
// bit, precision and scale from a length code, and interval qualifiers.
#pragma once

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
