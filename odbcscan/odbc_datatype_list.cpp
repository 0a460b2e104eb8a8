/*
 * Fills lists of workbook data types from fixed tables and translates between the numeric type
 * codes used around them. A KcODBCDatatypeList picks its table from DBMS type and version when it
 * is constructed, and Append turns the chosen rows into heap objects handed to the target list.
 * The free functions below keep no state: they take an ODBC SQL type or a catalogue type name to a
 * physical code, and from there to generic codes and groups. Code 0 is both the character type and
 * the answer for unmatched input in several of these mappings, so callers need another sign, such
 * as bKnown, to tell them apart.
 */
#include "odbcscan/odbc_datatype_list.h"

#include <cstdlib>
#include <span>

namespace {

// One table row. The tables fill it by position, so a field added or moved here has to be added or
// moved in each table too.
struct TypeRow {
  const char* name;
  const char* alias;
  // The code the mapping functions below return or switch on; a number changed in a table must be
  // changed there as well.
  int physical;
  // This and group are cast to their enums without a check in Append, so they must be real values
  // of enumDataType and enumDataTypeGroup.
  int generic;
  int group;
  // Zero here, and in scale and length, means that the setter is not called and the new object
  // keeps its own default. Precision and scale are narrowed to WORD and must stay within 65535.
  unsigned long precision;
  unsigned scale;
  // Passed on without narrowing, which the 2147483647 of the image row depends on.
  unsigned long length;
  bool isLong;
  bool sizeModifiable;
  bool isVirtual;
};

// One-letter flags keep the table columns aligned. The three at the end of a row are isLong,
// sizeModifiable and isVirtual, in that order.
constexpr bool Y = true;
constexpr bool N = false;

// clang-format off
constexpr TypeRow kGeneric[] = {
    {"CHAR", "", 0, 1, 0, 0, 0, 254, N, Y, N},
    {"NUMERIC", "", 1, 2, 1, 15, 15, 0, N, Y, N},
    {"DECIMAL", "", 2, 2, 1, 15, 15, 0, N, Y, N},
    {"INTEGER", "INT", 3, 3, 1, 10, 0, 0, N, N, N},
    {"SMALLINT", "", 4, 3, 1, 5, 0, 0, N, N, N},
    {"FLOAT", "", 5, 4, 1, 15, 0, 0, N, N, N},
    {"REAL", "", 6, 4, 1, 15, 0, 0, N, N, N},
    {"DOUBLE", "", 7, 4, 1, 53, 0, 0, N, N, N},
    {"VARCHAR", "", 8, 1, 0, 0, 0, 254, N, Y, N},
    {"LONGVARCHAR", "", 9, 9, 5, 0, 0, 254, Y, N, N},
    {"BIT", "", 10, 3, 1, 1, 0, 0, N, N, N},
    {"TINYINT", "", 11, 3, 1, 5, 0, 0, N, N, N},
    {"BIGINT", "", 12, 3, 1, 20, 0, 0, N, N, N},
    {"VARBINARY", "", 13, 5, 3, 0, 0, 0, N, N, N},
    {"LONGVARBINARY", "", 14, 10, 5, 0, 0, 0, Y, N, N},
    {"DATE", "", 15, 6, 4, 10, 0, 0, N, N, N},
    {"TIME", "", 16, 7, 4, 8, 0, 0, N, N, N},
    {"DATETIME", "TIMESTAMP", 17, 8, 4, 23, 0, 0, N, N, N},
    {"BINARY", "", 18, 5, 3, 0, 0, 0, N, N, N},
    {"INTERVAL", "TIMESTAMP", 20, 18, 4, 0, 0, 0, N, N, N},
};

// Reached through GetHardcodedDataTypes when ForCUS holds, that is for version 9 and up. Calvera
// of version 8 or lower gets kGeneric instead. The rows flagged virtual are the collection, row
// and opaque types.
constexpr TypeRow kCalvera[] = {
    {"char", "", 0, 1, 0, 255, 0, 0, N, Y, N},
    {"smallint", "", 4, 3, 1, 2, 0, 0, N, N, N},
    {"integer", "", 3, 3, 1, 4, 0, 0, N, N, N},
    {"float", "", 5, 4, 1, 8, 0, 0, N, N, N},
    {"smallfloat", "", 49, 4, 1, 4, 0, 0, N, N, N},
    {"real", "", 6, 4, 1, 4, 0, 0, N, N, N},
    {"double", "", 7, 4, 1, 8, 0, 0, N, N, N},
    {"decimal", "", 2, 2, 1, 16, 15, 0, N, Y, N},
    {"serial", "", 19, 17, 1, 4, 0, 0, N, N, N},
    {"date", "", 15, 6, 4, 4, 0, 0, N, N, N},
    {"datetime", "", 17, 8, 4, 8, 0, 0, N, N, N},
    {"money", "", 51, 20, 1, 16, 2, 0, N, N, N},
    {"byte", "", 52, 5, 3, 0, 0, 0, N, N, N},
    {"long binary", "", 14, 5, 3, 0, 0, 0, N, N, N},
    {"text", "", 53, 9, 5, 0, 0, 0, Y, N, N},
    {"long text", "", 9, 9, 5, 0, 0, 0, Y, N, N},
    {"varchar", "", 8, 1, 0, 0, 0, 0, N, Y, N},
    {"interval", "", 20, 18, 4, 4, 0, 0, N, N, N},
    {"nchar", "", 56, 1, 0, 0, 0, 0, N, Y, N},
    {"nvarchar", "", 57, 1, 0, 0, 0, 0, N, Y, N},
    {"int8", "", 12, 3, 1, 8, 0, 0, N, N, N},
    {"serial8", "", 21, 17, 1, 8, 0, 0, N, N, N},
    {"collection", "", 46, 12, 7, 0, 0, 0, N, N, Y},
    {"set", "", 42, 15, 7, 0, 0, 0, N, N, Y},
    {"multiset", "", 43, 16, 7, 0, 0, 0, N, N, Y},
    {"list", "", 44, 14, 7, 0, 0, 0, N, N, Y},
    {"row", "", 45, 11, 6, 0, 0, 0, N, N, Y},
    {"varopaque", "", 40, 21, 8, 0, 0, 0, N, N, Y},
    {"fixedopaque", "", 41, 13, 8, 0, 0, 0, N, N, Y},
    {"namedrowtype", "", 48, 11, 6, 0, 0, 0, N, N, Y},
};

// Used for Oracle versions below 8. Compared with kOracle8 it has shorter character limits (CHAR
// 255 against 2000, VARCHAR2 2000 against 4000) and no national character or LOB rows.
constexpr TypeRow kOracle7[] = {
    {"CHAR", "", 0, 1, 0, 0, 0, 255, N, Y, N},
    {"VARCHAR2", "", 8, 1, 0, 0, 0, 2000, N, Y, N},
    {"NUMBER", "", 1, 4, 1, 22, 0, 22, N, N, N},
    {"DATE", "", 15, 6, 4, 10, 0, 0, N, N, N},
    {"LONG", "", 9, 9, 5, 0, 0, 0, Y, N, N},
    {"RAW", "", 18, 5, 3, 0, 0, 0, N, N, N},
    {"LONG RAW", "", 14, 10, 5, 0, 0, 0, Y, N, N},
    {"ROWID", "", 64, 1, 0, 0, 0, 0, N, N, N},
    {"MLSLABEL", "", 65, 5, 3, 0, 0, 0, N, N, N},
};

// Used for Oracle version 8 and up. The rows it shares with kOracle7 keep the same physical codes,
// so a code means the same type for both versions.
constexpr TypeRow kOracle8[] = {
    {"CHAR", "", 0, 1, 0, 0, 0, 2000, N, Y, N},
    {"VARCHAR2", "", 8, 1, 0, 0, 0, 4000, N, Y, N},
    {"NUMBER", "", 1, 4, 1, 22, 0, 22, N, N, N},
    {"DATE", "", 15, 6, 4, 10, 0, 0, N, N, N},
    {"LONG", "", 9, 9, 5, 0, 0, 0, Y, N, N},
    {"RAW", "", 18, 5, 3, 0, 0, 0, N, N, N},
    {"LONG RAW", "", 14, 10, 5, 0, 0, 0, Y, N, N},
    {"NCHAR", "", 56, 1, 0, 0, 0, 2000, N, Y, N},
    {"NVARCHAR", "", 57, 1, 0, 0, 0, 4000, N, Y, N},
    {"ROWID", "", 64, 1, 0, 0, 0, 0, N, N, N},
    {"MLSLABEL", "", 65, 5, 3, 0, 0, 0, N, N, N},
    {"BLOB", "", 54, 10, 5, 0, 0, 0, Y, N, N},
    {"CLOB", "", 55, 10, 5, 0, 0, 0, Y, N, N},
    {"NCLOB", "", 66, 10, 5, 0, 0, 0, Y, N, N},
    {"BFILE", "", 67, 10, 5, 0, 0, 0, Y, N, N},
};

// The alias of INTEGER gives the type a second name, INT. An empty alias still goes through
// SetOtherTypeName in Append.
constexpr TypeRow kAmbra[] = {
    {"SMALLINT", "", 4, 3, 1, 2, 0, 0, N, N, N},
    {"INTEGER", "INT", 3, 3, 1, 4, 0, 0, N, N, N},
    {"DECIMAL", "", 2, 2, 1, 0, 0, 0, N, Y, N},
    {"DOUBLE", "", 7, 4, 1, 8, 0, 0, N, N, N},
    {"CHARACTER", "", 0, 1, 0, 0, 0, 254, N, Y, N},
    {"VARCHAR", "", 8, 1, 0, 0, 0, 4000, N, Y, N},
    {"LONG VARCHAR", "", 9, 9, 5, 0, 0, 32700, Y, N, N},
    {"CLOB", "", 55, 10, 5, 0, 0, 0, Y, N, N},
    {"DATE", "", 15, 6, 4, 4, 0, 0, N, N, N},
    {"TIME", "", 16, 7, 4, 3, 0, 0, N, N, N},
    {"TIMESTAMP", "", 17, 8, 4, 10, 0, 0, N, N, N},
    {"BOOLEAN", "", 10, 3, 1, 1, 0, 0, N, N, N},
    {"BLOB", "", 54, 10, 5, 0, 0, 0, Y, N, N},
    {"REAL", "", 6, 4, 1, 4, 0, 0, N, N, N},
    {"BIGINT", "", 12, 3, 1, 8, 0, 0, N, N, N},
};

// TIMESTAMP has physical code 59 here, not the 17 of kAmbra. kRookwellNames returns the same 59,
// and the two must stay in step for a scanned column to find its row.
constexpr TypeRow kRookwell[] = {
    {"CHARACTER", "", 0, 1, 0, 0, 0, 1024, N, Y, N},
    {"VARCHAR", "", 8, 1, 0, 0, 0, 1024, N, Y, N},
    {"DATE", "", 15, 6, 4, 3, 0, 0, N, N, N},
    {"TIME", "", 16, 7, 4, 5, 0, 0, N, N, N},
    {"TIMESTAMP", "", 59, 7, 4, 8, 0, 0, N, N, N},
    {"INTEGER", "INT", 3, 3, 1, 4, 0, 0, N, N, N},
    {"SMALLINT", "", 4, 3, 1, 2, 0, 0, N, N, N},
    {"TINYINT", "", 11, 3, 1, 1, 0, 0, N, N, N},
    {"FLOAT", "", 5, 4, 1, 8, 0, 0, N, N, N},
    {"REAL", "", 6, 4, 1, 4, 0, 0, N, N, N},
    {"DECIMAL", "NUMERIC", 2, 2, 1, 16, 16, 0, N, Y, N},
    {"DOUBLE", "", 7, 4, 1, 8, 0, 0, N, N, N},
};

// Also serves Sybase, so a change to a row here reaches both DBMS types. It has no nvarchar row:
// kMSSQLNames gives that name code 8, which is the varchar row.
constexpr TypeRow kMSSQLServer[] = {
    {"bit", "", 10, 3, 1, 1, 0, 0, N, N, N},
    {"int", "integer", 3, 3, 1, 4, 0, 0, N, N, N},
    {"smallint", "", 4, 3, 1, 2, 0, 0, N, N, N},
    {"tinyint", "", 11, 3, 1, 1, 0, 0, N, N, N},
    {"decimal", "", 2, 2, 1, 38, 0, 0, N, Y, N},
    {"numeric", "", 1, 2, 1, 38, 0, 0, N, Y, N},
    {"money", "", 51, 20, 1, 8, 0, 0, N, N, N},
    {"smallmoney", "", 60, 20, 1, 4, 0, 0, N, N, N},
    {"float", "", 5, 4, 1, 8, 0, 0, N, N, N},
    {"REAL", "", 6, 4, 1, 4, 0, 0, N, N, N},
    {"datetime", "", 17, 8, 4, 8, 0, 0, N, N, N},
    {"smalldatetime", "", 61, 8, 4, 4, 0, 0, N, N, N},
    {"timestamp", "", 59, 7, 4, 8, 0, 0, N, N, N},
    {"uniqueidentifier", "", 62, 1, 0, 0, 0, 36, N, Y, N},
    {"char", "", 0, 1, 0, 0, 0, 8000, N, Y, N},
    {"varchar", "", 8, 1, 0, 0, 0, 8000, N, Y, N},
    {"text", "", 53, 9, 5, 0, 0, 2147483647, Y, N, N},
    {"nchar", "", 56, 1, 0, 0, 0, 4000, N, Y, N},
    {"ntext", "", 63, 9, 5, 0, 0, 1073741823, Y, N, N},
    {"binary", "", 18, 5, 3, 0, 0, 8000, N, N, N},
    {"varbinary", "", 13, 5, 3, 0, 0, 8000, N, N, N},
    {"image", "", 54, 10, 5, 0, 0, 2147483647, Y, N, N},
};
// clang-format on

void Append(std::span<const TypeRow> rows, KcWorkbookDatatypeList* pTarget) {
  // The target is used without a null check, so the static functions that call this need a real
  // list. Nothing is cleared first: a second call hands the same rows over again.
  for (const TypeRow& row : rows) {
    // No pointer is kept here after AddDataType, so releasing the object is up to the target list.
    auto* pType = new KcWorkbookDatatype();
    pType->SetTypeName(row.name);
    pType->SetOtherTypeName(row.alias);
    pType->SetPhysicalCode(row.physical);
    pType->SetGenericCode(static_cast<enumDataType>(row.generic));
    pType->SetTypeGroup(static_cast<enumDataTypeGroup>(row.group));
    // Zero values are skipped rather than written. Oracle's NUMBER row, with 22, 0 and 22, sets
    // precision and length and leaves the scale at the object's default.
    if (row.precision != 0) pType->SetPrecision(static_cast<WORD>(row.precision));
    if (row.scale != 0) pType->SetScale(static_cast<WORD>(row.scale));
    if (row.length != 0) pType->SetLength(row.length);
    pType->SetLong(row.isLong);
    pType->SetSizeModifiable(row.sizeModifiable);
    pType->SetVirtual(row.isVirtual);
    pTarget->AddDataType(pType);
  }
}

}  // namespace

// Both members must be set before the body runs, because the choice of table reads them. Later
// calls of SetDBMSType or SetDBMSVersion change the members but do not refill the list.
KcODBCDatatypeList::KcODBCDatatypeList(KeDBMSType eType, int nVersion) : m_eDBMSType(eType), m_nVersion(nVersion) {
  GetHardcodedDataTypes(nullptr);
}

void KcODBCDatatypeList::GetHardcodedDataTypes(KcWorkbookDatatypeList* pTarget) {
  // The constructor relies on this to fill its own list. A caller that passes another list leaves
  // this one untouched.
  if (pTarget == nullptr) pTarget = this;
  // Has to come before the switch, which has no case for CALVERA; without it a universal server
  // would get the generic table.
  if (ForCUS()) return GetHardcodedDataTypesForCalvera(pTarget);
  switch (m_eDBMSType) {
    case MS_SQL:
      return GetHardcodedDataTypesForMSSQLServer(pTarget);
    case SYBASE_SQL:
      return GetHardcodedDataTypesForSybaseSQLServer(pTarget);
    case ORACLE:
      // A version of 0 or a negative one also counts as older than 8.
      return m_nVersion < 8 ? GetHardcodedDataTypesForOracle(pTarget) : GetHardcodedDataTypesForOracle8(pTarget);
    case AMBRA:
      return GetHardcodedDataTypesForAMBRA(pTarget);
    case ROOKWELL:
      return GetHardcodedDataTypesForRookwell(pTarget);
    // Takes in each DBMS type without a case above, among them Calvera up to version 8, so a list
    // starts with usable types even for a server not listed here.
    default:
      return GetHardcodedDataTypesForGeneric(pTarget);
  }
}

void KcODBCDatatypeList::GetHardcodedDataTypesForCalvera(KcWorkbookDatatypeList* p) { Append(kCalvera, p); }
void KcODBCDatatypeList::GetHardcodedDataTypesForMSSQLServer(KcWorkbookDatatypeList* p) { Append(kMSSQLServer, p); }
// Goes through the SQL Server function rather than naming the table, so the two stay equal.
void KcODBCDatatypeList::GetHardcodedDataTypesForSybaseSQLServer(KcWorkbookDatatypeList* p) {
  GetHardcodedDataTypesForMSSQLServer(p);
}
void KcODBCDatatypeList::GetHardcodedDataTypesForOracle(KcWorkbookDatatypeList* p) { Append(kOracle7, p); }
void KcODBCDatatypeList::GetHardcodedDataTypesForOracle8(KcWorkbookDatatypeList* p) { Append(kOracle8, p); }
void KcODBCDatatypeList::GetHardcodedDataTypesForAMBRA(KcWorkbookDatatypeList* p) { Append(kAmbra, p); }
void KcODBCDatatypeList::GetHardcodedDataTypesForRookwell(KcWorkbookDatatypeList* p) { Append(kRookwell, p); }
void KcODBCDatatypeList::GetHardcodedDataTypesForMistral(KcWorkbookDatatypeList*) {}
void KcODBCDatatypeList::GetHardcodedDataTypesForGeneric(KcWorkbookDatatypeList* p) { Append(kGeneric, p); }

// Works on physical codes, not generic ones. Character and binary codes take the given length, and
// the integer codes ignore it. Codes without a case give 0, which callers must read as no width
// known; dates are among them.
int KcODBCDatatypeList::CalculateFieldWidth(int nPhysicalCode, int nLength) {
  switch (nPhysicalCode) {
    case 0:
    case 8:
    case 9:
    case 14:
    case 18:
      return nLength;
    case 2:
      // Two places more than the length, so a decimal of length 8 is 10 wide.
      return nLength + 2;
    case 3:
      // 10 is the number of digits in 2147483647, and the 5 for code 4 is the number in 32767.
      return 10;
    case 4:
      return 5;
    default:
      return 0;
  }
}

// Not an exact inverse of the tables, since several physical codes share a generic one. SMALLINT
// has physical 4 and generic 3, and 3 comes back here as physical 3, the INTEGER code. Generic 1
// has no case and gets its 0, the CHAR code, from the default, as does an unknown generic code.
int KcODBCDatatypeList::GetPhysicalCode(int nGenericCode) {
  switch (nGenericCode) {
    case 2: return 1;
    case 3: return 3;
    case 4: return 5;
    case 5: return 13;
    case 6: return 15;
    case 7: return 16;
    case 8: return 17;
    case 9: return 9;
    case 10: return 14;
    default: return 0;
  }
}

namespace korvane::odbcscan {

namespace {

// SQL_CHAR, which is 1, has no case and gets its 0 from the default, as unknown types do. The wide
// types share the codes of the narrow ones, so 56 and 57 never come from here.
int MapCommonSqlType(short nSqlType) {
  switch (nSqlType) {
    case 2: return 1;     // SQL_NUMERIC
    case 3: return 2;     // SQL_DECIMAL
    case 4: return 3;     // SQL_INTEGER
    case 5: return 4;     // SQL_SMALLINT
    case 6: return 5;     // SQL_FLOAT
    case 7: return 6;     // SQL_REAL
    case 8: return 7;     // SQL_DOUBLE
    case 9: return 15;    // SQL_DATE
    case 10: return 16;   // SQL_TIME
    case 11: return 17;   // SQL_TIMESTAMP
    case 12: return 8;    // SQL_VARCHAR
    case -1: return 9;    // SQL_LONGVARCHAR
    case -2: return 18;   // SQL_BINARY
    case -3: return 13;   // SQL_VARBINARY
    case -4: return 14;   // SQL_LONGVARBINARY
    case -5: return 12;   // SQL_BIGINT
    case -6: return 11;   // SQL_TINYINT
    case -7: return 10;   // SQL_BIT
    // The wide character types and the ODBC 3 date and time codes, which
    // drivers report under an ODBC 3 environment, are their narrow and
    // ODBC 2 counterparts.
    case -8: return 0;    // SQL_WCHAR
    case -9: return 8;    // SQL_WVARCHAR
    case -10: return 9;   // SQL_WLONGVARCHAR
    case 91: return 15;   // SQL_TYPE_DATE
    case 92: return 16;   // SQL_TYPE_TIME
    case 93: return 17;   // SQL_TYPE_TIMESTAMP
    default:
      // 101 to 113 are the ODBC interval types, from year to minute-to-second. They all become the
      // one INTERVAL code, so the kind of interval is lost.
      return nSqlType >= 101 && nSqlType <= 113 ? 20 : 0;
  }
}

// A catalogue type name and its physical code. Several names may share a code, and FindName takes
// the first match.
struct NamedCode {
  const char* name;
  int code;
};

// clang-format off
constexpr NamedCode kMSSQLNames[] = {
    {"int", 3}, {"int identity", 3}, {"intn", 3}, {"char", 0}, {"sysname", 0}, {"nchar", 56},
    {"varchar", 8}, {"nvarchar", 8}, {"numeric", 1}, {"numericn", 1}, {"decimal", 2}, {"decimaln", 2},
    {"datetime", 17}, {"datetimen", 17}, {"tinyint", 11}, {"bit", 10}, {"float", 5}, {"floatn", 5},
    {"image", 54}, {"money", 51}, {"moneyn", 51}, {"smalldatetime", 61}, {"real", 6}, {"smallint", 4},
    {"binary", 18}, {"varbinary", 13}, {"smallmoney", 60}, {"text", 53}, {"ntext", 63}, {"timestamp", 59},
    {"uniqueidentifier", 62},
};
// Letter case does not matter in the lookup, but spaces do, hence the separate entries LongRaw and
// LONG RAW.
constexpr NamedCode kOracleNames[] = {
    {"Char", 0}, {"Varchar2", 8}, {"Number", 1}, {"Date", 15}, {"Long", 9}, {"Raw", 18}, {"LongRaw", 14},
    {"LONG RAW", 14}, {"Float", 5}, {"Rowid", 64}, {"Mlslabel", 65}, {"Blob", 54}, {"Clob", 55},
};
constexpr NamedCode kAmbraNames[] = {
    {"SMALLINT", 4}, {"INTEGER", 3}, {"DECIMAL", 2}, {"DOUBLE", 7}, {"CHARACTER", 0}, {"VARCHAR", 8},
    {"LONG VARCHAR", 9}, {"VARGRAPHIC", 9}, {"CLOB", 9}, {"DATE", 15}, {"TIME", 16}, {"TIMESTAMP", 17},
    {"BOOLEAN", 10}, {"BLOB", 54}, {"REAL", 6}, {"REFERENCE", 18}, {"DATALINK", 18}, {"BIGINT", 12},
};
// The short and long spellings share codes. DECIMAL and NUMERIC both give 2, in line with the
// single kRookwell row that has NUMERIC as its alias.
constexpr NamedCode kRookwellNames[] = {
    {"CHARACTER", 0}, {"CHAR", 0}, {"VARCHARACTER", 8}, {"VARCHAR", 8}, {"DATE", 15}, {"TIME", 16},
    {"TIMESTAMP", 59}, {"INTEGER", 3}, {"INT", 3}, {"SMALLINT", 4}, {"TINYINT", 11}, {"FLOAT", 5},
    {"DOUBLE", 7}, {"REAL", 6}, {"DECIMAL", 2}, {"NUMERIC", 2},
};
// clang-format on

int FindName(std::span<const NamedCode> names, const CString& strType, bool& bKnown) {
  for (const NamedCode& entry : names)
    if (strType.CompareNoCase(entry.name) == 0) {
      // Needed because 0 is also a real result: char returns 0 with bKnown true, an unlisted name
      // 0 with bKnown false.
      bKnown = true;
      return entry.code;
    }
  return 0;
}

// The physical code of a Calvera catalogue column type (its number).
int ConvertCalveraTypeCode(const CString& strType, bool& bKnown) {
  const char* text = strType.GetString();
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  // The whole text must be one decimal number. Empty text, text without digits and a number with
  // something behind it, such as 17x, all return 0 and leave bKnown false.
  if (strType.IsEmpty() || end == text || *end != '\0') return 0;
  long code = value;
  // Has to be tested before the masking below: 4118 & 0xFF is 22, which would return 45 instead of
  // 48.
  if (code == 4118) {
    bKnown = true;
    return 48;
  }
  // Strips the part above the low byte, so that a type is recognised whatever is added to it. 269
  // - 256 is 13 and gives 8; 2061 & 0xFF is also 13 and gives the same.
  if (code > 273)
    code &= 0xFF;
  else if (code > 256)
    code -= 256;
  // Several numbers fall together: 0 and 15 both give 0, and 13 and 16 both give 8. Numbers
  // without a case, such as 9 or 30, stay unknown.
  switch (code) {
    case 0: bKnown = true; return 0;
    case 1: bKnown = true; return 4;
    case 2: bKnown = true; return 3;
    case 3: bKnown = true; return 5;
    case 4: bKnown = true; return 6;
    case 5: bKnown = true; return 2;
    case 6: bKnown = true; return 19;
    case 7: bKnown = true; return 15;
    case 8: bKnown = true; return 51;
    case 10: bKnown = true; return 17;
    case 11: bKnown = true; return 14;
    case 12: bKnown = true; return 9;
    case 13: bKnown = true; return 8;
    case 14: bKnown = true; return 20;
    case 15: bKnown = true; return 0;
    case 16: bKnown = true; return 8;
    case 17: bKnown = true; return 12;
    case 18: bKnown = true; return 21;
    case 19: bKnown = true; return 42;
    case 20: bKnown = true; return 43;
    case 21: bKnown = true; return 44;
    case 22: bKnown = true; return 45;
    case 23: bKnown = true; return 46;
    case 24: bKnown = true; return 47;
    case 40: bKnown = true; return 40;
    case 41: bKnown = true; return 41;
    default: return 0;
  }
}

}  // namespace

// The overrides must run before the common mapping, which has answers of its own for the same SQL
// types.
int MapDataType(short nSqlType, bool bCUS) {
  if (bCUS) {
    // SQL_REAL and SQL_DOUBLE both become FLOAT here, where the common mapping gives 6 and 7.
    if (nSqlType == 7 || nSqlType == 8) return 5;
    // Time columns, in the ODBC 2 code 10 as well as the ODBC 3 code 92, become DATETIME instead
    // of TIME.
    if (nSqlType == 10 || nSqlType == 92) return 17;
  }
  return MapCommonSqlType(nSqlType);
}

int MapTypeInfoDataType(short nSqlType) {
  // The common mapping has no case for -100 or -101 and would return 0 for them, the character
  // code.
  if (nSqlType == -100) return 41;
  if (nSqlType == -101) return 40;
  return MapCommonSqlType(nSqlType);
}

// For CALVERA the text is expected to hold a number, for the other types handled here a name. DBMS
// types without a case return 0 with bKnown false.
int ConvertDatabaseTypeToODBC(const CString& strType, KeDBMSType eType, bool& bKnown) {
  // The helpers set this flag to true on a match and otherwise leave it alone, so without the
  // reset a value from an earlier call would survive a failed lookup.
  bKnown = false;
  switch (eType) {
    case CALVERA: return ConvertCalveraTypeCode(strType, bKnown);
    case MS_SQL: return FindName(kMSSQLNames, strType, bKnown);
    case ORACLE: return FindName(kOracleNames, strType, bKnown);
    case AMBRA: return FindName(kAmbraNames, strType, bKnown);
    case ROOKWELL: return FindName(kRookwellNames, strType, bKnown);
    default: return 0;
  }
}

// Not interchangeable with SetupGenericDataTypeCodes: code 12 is DT_LARGEINT here and DT_INTEGER
// there. Codes without a case, such as 64 for ROWID, give DT_UNKNOWN.
enumDataType MapInternalCodeToType(int nPhysicalCode) {
  switch (nPhysicalCode) {
    case 0: case 8: case 56: case 57: return DT_CHARACTER;
    case 1: case 3: case 4: case 10: case 11: return DT_INTEGER;
    case 2: return DT_DECIMAL;
    case 5: case 6: case 7: case 49: return DT_FLOAT;
    case 9: case 53: return DT_LONGTEXT;
    case 12: case 58: return DT_LARGEINT;
    case 13: case 18: case 52: return DT_BINARY;
    case 14: case 54: case 55: return DT_LOB;
    case 15: return DT_DATE;
    case 16: return DT_TIME;
    case 17: return DT_DATETIME;
    case 19: case 21: return DT_SERIAL;
    case 20: return DT_INTERVAL;
    case 40: return DT_VAROPAQUE;
    case 41: return DT_FIXEDOPAQUE;
    case 42: return DT_SET;
    case 43: return DT_MULTISET;
    case 44: return DT_LIST;
    case 45: case 47: case 48: return DT_ROW;
    case 46: return DT_COLLECTION;
    case 51: return DT_MONEY;
    default: return DT_UNKNOWN;
  }
}

// Takes the number of a generic code, as in the fourth column of the tables, and not a physical
// code. The two overlap: 9 is DTG_LONG here because generic 9 is the long text type, and 15 is a
// collection although physical 15 is DATE.
enumDataTypeGroup MapTypeToGroup(int nGenericCode) {
  switch (nGenericCode) {
    case 1: return DTG_CHARACTER;
    case 2: case 4: case 17: case 20: return DTG_NUMERIC;
    case 3: case 19: return DTG_INTEGER;
    case 5: return DTG_BINARY;
    case 6: case 7: case 8: case 18: return DTG_DATETIME;
    case 9: case 10: return DTG_LONG;
    case 11: return DTG_ROW;
    case 12: case 14: case 15: case 16: return DTG_COLLECTION;
    case 13: case 21: return DTG_OPAQUE;
    default: return DTG_UNKNOWN;
  }
}

// Overwrites the generic code and group of the types in the list, whatever they held before. It
// reads just the physical code, so that has to be set first.
void SetupGenericDataTypeCodes(KcWorkbookDatatypeList* pList) {
  if (pList == nullptr) return;
  for (POSITION position = pList->GetHeadPosition(); position != nullptr;) {
    // GetNext also moves position forward, which is why the for statement has no step of its own.
    KcWorkbookDatatype* pType = pList->GetNext(position);
    enumDataType generic = DT_UNKNOWN;
    enumDataTypeGroup group = DTG_UNKNOWN;
    switch (pType->GetPhysicalCode()) {
      case 0: case 8:
        // The size flag is switched on for codes 0, 8, 1 and 2 and never switched off, so other
        // types keep the flag they came with.
        generic = DT_CHARACTER; group = DTG_CHARACTER; pType->SetSizeModifiable(true); break;
      case 1: case 2:
        generic = DT_DECIMAL; group = DTG_NUMERIC; pType->SetSizeModifiable(true); break;
      case 5: case 6: case 7: generic = DT_FLOAT; group = DTG_NUMERIC; break;
      case 9: generic = DT_LONGTEXT; group = DTG_LONG; break;
      case 13: case 18: generic = DT_BINARY; group = DTG_BINARY; break;
      case 14: generic = DT_LOB; group = DTG_BINARY; break;
      case 15: generic = DT_DATE; group = DTG_DATETIME; break;
      case 16: generic = DT_TIME; group = DTG_DATETIME; break;
      case 17: generic = DT_DATETIME; group = DTG_DATETIME; break;
      case 3: case 4: case 10: case 11: case 12: generic = DT_INTEGER; group = DTG_NUMERIC; break;
      // Types without a case are still written below, as DT_UNKNOWN and DTG_UNKNOWN. A row with
      // physical code 51 loses the generic code its table gave it.
      default: break;
    }
    pType->SetGenericCode(generic);
    pType->SetTypeGroup(group);
  }
}

}  // namespace korvane::odbcscan
