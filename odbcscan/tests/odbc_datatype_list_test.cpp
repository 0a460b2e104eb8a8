/*
 * Checks the built-in datatype tables and the functions that translate type codes and names
 * between a DBMS, ODBC and the workbook. No database is connected: a list is built from a DBMS
 * type and a version, or numbers and names go straight to a mapping function. Most tests walk an
 * array of inputs with their expected results and print the input on failure. Two helpers walk a
 * list by POSITION, so the tests can compare its names in order or pick one row by name.
 */
#include "odbcscan/odbc_datatype_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "odbcscan/calvera_codes.h"

namespace KORVANE_FILE_NAMESPACE {

namespace scan = korvane::odbcscan;

// GetNext returns the entry at the position and moves the position on, which is why the loop has
// no step of its own. List order is kept, so comparing two results also compares the order of the
// rows.
std::vector<std::string> Names(const KcWorkbookDatatypeList& list) {
  std::vector<std::string> names;
  for (POSITION position = list.GetHeadPosition(); position != nullptr;)
    names.push_back(list.GetNext(position)->GetTypeName());
  return names;
}

// Takes the first exact match, case included, or null when there is none. The result is the list's
// own entry, so the list has to outlive its use.
const KcWorkbookDatatype* Named(const KcWorkbookDatatypeList& list, const char* name) {
  for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
    const KcWorkbookDatatype* pType = list.GetNext(position);
    if (std::string(pType->GetTypeName()) == name) return pType;
  }
  return nullptr;
}

TEST(OdbcDatatypeListTest, TheTableFollowsTheDbmsAndVersion) {
  struct Case {
    KeDBMSType type;
    int version;
    size_t count;
    const char* first;
  } cases[] = {
      {GENERIC, 0, 20, "CHAR"},      {CALVERA, 8, 20, "CHAR"},     {CALVERA, 9, 30, "char"},
      {MS_SQL, 0, 22, "bit"},        {SYBASE_SQL, 0, 22, "bit"},   {ORACLE, 7, 9, "CHAR"},
      {ORACLE, 8, 15, "CHAR"},       {AMBRA, 0, 15, "SMALLINT"},   {ROOKWELL, 0, 12, "CHARACTER"},
      {MISTRAL, 0, 20, "CHAR"},      {SQLITE, 0, 20, "CHAR"},      {POSTGRESQL, 0, 20, "CHAR"},
  };
  // The version matters as well as the DBMS: CALVERA 8 has 20 rows starting with "CHAR", while
  // CALVERA 9 has 30 starting with "char".
  for (const Case& c : cases) {
    KcODBCDatatypeList list(c.type, c.version);
    // A wrong count ends the test here, before GetHead could be asked for the head of an empty
    // list.
    ASSERT_EQ(list.GetCount(), static_cast<INT_PTR>(c.count)) << c.type << " " << c.version;
    EXPECT_STREQ(list.GetHead()->GetTypeName(), c.first);
  }
  EXPECT_EQ(Names(KcODBCDatatypeList(SYBASE_SQL, 0)), Names(KcODBCDatatypeList(MS_SQL, 0)));
  EXPECT_TRUE(KcODBCDatatypeList(CALVERA, 9).ForCUS());
  EXPECT_FALSE(KcODBCDatatypeList(CALVERA, 8).ForCUS());
}

TEST(OdbcDatatypeListTest, RowsCarryEveryField) {
  KcODBCDatatypeList oracle7(ORACLE, 7);
  // The same type name carries other limits in each version: CHAR grows from 255 to 2000 and
  // VARCHAR2 from 2000 to 4000, so a row can't be shared between the two Oracle tables.
  EXPECT_EQ(Named(oracle7, "CHAR")->GetLength(), 255u);
  EXPECT_EQ(Named(oracle7, "VARCHAR2")->GetLength(), 2000u);
  EXPECT_EQ(Named(oracle7, "BLOB"), nullptr);
  KcODBCDatatypeList oracle8(ORACLE, 8);
  EXPECT_EQ(Named(oracle8, "CHAR")->GetLength(), 2000u);
  EXPECT_EQ(Named(oracle8, "VARCHAR2")->GetLength(), 4000u);
  // ASSERT rather than EXPECT, because the next line dereferences the row.
  ASSERT_NE(Named(oracle8, "BFILE"), nullptr);
  EXPECT_TRUE(Named(oracle8, "BFILE")->IsLong());

  KcODBCDatatypeList generic(GENERIC, 0);
  const KcWorkbookDatatype* pDatetime = Named(generic, "DATETIME");
  EXPECT_STREQ(pDatetime->GetOtherTypeName(), "TIMESTAMP");
  // Physical and generic codes are two separate numberings. MapInternalCodeToType, tested below,
  // leads from the first to the second and turns 17 into 8.
  EXPECT_EQ(pDatetime->GetPhysicalCode(), 17);
  EXPECT_EQ(pDatetime->GetGenericCode(), DT_DATETIME);
  EXPECT_EQ(pDatetime->GetTypeGroup(), DTG_DATETIME);
  EXPECT_EQ(pDatetime->GetPrecision(), 23u);
  const KcWorkbookDatatype* pNumeric = Named(generic, "NUMERIC");
  EXPECT_EQ(pNumeric->GetScale(), 15);
  EXPECT_TRUE(pNumeric->IsSizeModifiable());

  KcODBCDatatypeList calvera(CALVERA, 9);
  EXPECT_TRUE(Named(calvera, "namedrowtype")->IsVirtual());
  EXPECT_EQ(Named(calvera, "money")->GetScale(), 2);
  KcODBCDatatypeList mssql(MS_SQL, 0);
  // The largest signed 32-bit value, held in an unsigned length.
  EXPECT_EQ(Named(mssql, "text")->GetLength(), 2147483647u);
}

TEST(OdbcDatatypeListTest, AppendsToATargetAndMistralHasNoTable) {
  KcWorkbookDatatypeList target;
  KcODBCDatatypeList rookwell(ROOKWELL, 0);
  // The rows go to the list passed in, and the object's own list stays as it was: both hold 12
  // afterwards.
  rookwell.GetHardcodedDataTypes(&target);
  EXPECT_EQ(target.GetCount(), 12);
  EXPECT_EQ(rookwell.GetCount(), 12);
  // Adds nothing and keeps what the target already holds. A list constructed for MISTRAL still has
  // 20 rows, as the first test shows, so having no table of its own doesn't leave that DBMS
  // without types.
  KcODBCDatatypeList::GetHardcodedDataTypesForMistral(&target);
  EXPECT_EQ(target.GetCount(), 12);
}

TEST(OdbcDatatypeListTest, FieldWidthsAndPhysicalCodes) {
  // Each row is a code, the width passed in and the width expected. Some codes return the width
  // unchanged, code 2 adds two (10 gives 12), codes 3 and 4 ignore it (99 gives 10 and 5), and
  // codes 5 and 17 give 0.
  const int widths[][3] = {{0, 10, 10}, {8, 40, 40}, {9, 7, 7}, {14, 3, 3}, {18, 4, 4},
                           {2, 10, 12}, {3, 99, 10}, {4, 99, 5}, {5, 10, 0}, {17, 10, 0}};
  for (const auto& w : widths) EXPECT_EQ(KcODBCDatatypeList::CalculateFieldWidth(w[0], w[1]), w[2]) << w[0];
  // Codes without a counterpart, such as 1, 11 and 21, give 0.
  const int physical[][2] = {{2, 1}, {3, 3}, {4, 5}, {5, 13}, {6, 15}, {7, 16},
                             {8, 17}, {9, 9}, {10, 14}, {1, 0}, {11, 0}, {21, 0}};
  for (const auto& p : physical) EXPECT_EQ(KcODBCDatatypeList::GetPhysicalCode(p[0]), p[1]) << p[0];
}

TEST(OdbcDatatypeListTest, OdbcSqlTypesToPhysicalCodes) {
  // The two results differ for three SQL types: with the flag set, 7 and 8 both become 5, and 10
  // becomes 17 instead of 16. ODBC 2 and ODBC 3 numbers meet in one code, so 9 and 91 both give
  // 15, and 11 and 93 both give 17. The interval numbers 101 and 113 give 20, and 114, just past
  // them, gives 0.
  struct Case {
    short sqlType;
    int plain;
    int cus;
  } cases[] = {
      {2, 1, 1},    {3, 2, 2},     {4, 3, 3},     {5, 4, 4},     {6, 5, 5},      {7, 6, 5},
      {8, 7, 5},    {9, 15, 15},   {10, 16, 17},  {11, 17, 17},  {12, 8, 8},     {-1, 9, 9},
      {-2, 18, 18}, {-3, 13, 13},  {-4, 14, 14},  {-5, 12, 12},  {-6, 11, 11},   {-7, 10, 10},
      {101, 20, 20}, {113, 20, 20}, {114, 0, 0},  {1, 0, 0},     {-9, 8, 8},     {-10, 9, 9},
      {-8, 0, 0},   {91, 15, 15},  {93, 17, 17},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scan::MapDataType(c.sqlType, false), c.plain) << c.sqlType;
    EXPECT_EQ(scan::MapDataType(c.sqlType, true), c.cus) << c.sqlType;
  }
  // The type-information form has no universal-server rows and knows the
  // Calvera driver's opaque types.
  EXPECT_EQ(scan::MapTypeInfoDataType(8), 7);
  EXPECT_EQ(scan::MapTypeInfoDataType(-100), 41);
  EXPECT_EQ(scan::MapTypeInfoDataType(-101), 40);
}

TEST(OdbcDatatypeListTest, SystemTableTypeNamesPerDbms) {
  // The flag is needed beside the code because 0 is also a valid answer: SYSNAME is known and
  // still maps to 0. CALVERA types arrive as decimal numbers in text, so "x1" and the empty string
  // are unknown.
  struct Case {
    const char* name;
    KeDBMSType type;
    bool known;
    int code;
  } cases[] = {
      {"258", CALVERA, true, 3},           {"296", CALVERA, true, 40},       {"4118", CALVERA, true, 48},
      {"9", CALVERA, false, 0},            {"13", CALVERA, true, 8},          {"x1", CALVERA, false, 0},
      {"", CALVERA, false, 0},             {"varchar2", ORACLE, true, 8},     {"LONG RAW", ORACLE, true, 14},
      {"VARCHAR2", AMBRA, false, 0},       {"DATALINK", AMBRA, true, 18},     {"int identity", MS_SQL, true, 3},
      {"SYSNAME", MS_SQL, true, 0},        {"timestamp", ROOKWELL, true, 59}, {"numeric", ROOKWELL, true, 2},
      {"int", SYBASE_SQL, false, 0},       {"INTEGER", GENERIC, false, 0},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected value, so a call that leaves the flag unwritten fails
    // the check.
    bool bKnown = !c.known;
    EXPECT_EQ(scan::ConvertDatabaseTypeToODBC(c.name, c.type, bKnown), c.code) << c.name;
    EXPECT_EQ(bKnown, c.known) << c.name;
  }
}

TEST(OdbcDatatypeListTest, GenericCodesAndGroups) {
  const int generic[][2] = {{0, 1},  {57, 1},  {10, 3},  {2, 2},   {49, 4},  {53, 9},  {58, 19}, {52, 5},
                            {55, 10}, {15, 6}, {16, 7},  {17, 8},  {21, 17}, {20, 18}, {40, 21}, {41, 13},
                            {42, 15}, {43, 16}, {44, 14}, {47, 11}, {46, 12}, {51, 20}, {59, 0},  {-1, 0}};
  for (const auto& g : generic) EXPECT_EQ(scan::MapInternalCodeToType(g[0]), g[1]) << g[0];
  const int groups[][2] = {{1, 0}, {20, 1}, {19, 2}, {5, 3}, {18, 4}, {10, 5}, {11, 6}, {16, 7}, {21, 8}, {0, 9}};
  for (const auto& g : groups) EXPECT_EQ(scan::MapTypeToGroup(g[0]), g[1]) << g[0];

  KcWorkbookDatatypeList list;
  // Just the physical code is set here. SetupGenericDataTypeCodes has to fill in the generic code,
  // the group and the size flag from it. Code 19 has no counterpart and ends with generic code 0
  // in group 9.
  for (int code : {8, 2, 14, 12, 19}) {
    auto* pType = new KcWorkbookDatatype();
    pType->SetPhysicalCode(code);
    list.AddDataType(pType);
  }
  scan::SetupGenericDataTypeCodes(&list);
  const int expected[][3] = {{1, 0, 1}, {2, 1, 1}, {10, 3, 0}, {3, 1, 0}, {0, 9, 0}};
  int index = 0;
  for (POSITION position = list.GetHeadPosition(); position != nullptr; ++index) {
    const KcWorkbookDatatype* pType = list.GetNext(position);
    EXPECT_EQ(pType->GetGenericCode(), expected[index][0]) << index;
    EXPECT_EQ(pType->GetTypeGroup(), expected[index][1]) << index;
    EXPECT_EQ(pType->IsSizeModifiable(), expected[index][2] != 0) << index;
  }
}

TEST(OdbcDatatypeListTest, CalveraLengthCodes) {
  namespace calvera = korvane::odbcscan::calvera;
  // Types 5 and 8 pack two numbers into the length: 2563 is 10 * 256 + 3, so precision 10 and
  // scale 3. Type 13 uses the low byte: 2100 is 8 * 256 + 52, which gives 52. Types 0 and 4118
  // return the length as it is.
  struct Case {
    long type;
    long length;
    unsigned long precision;
    unsigned short scale;
  } cases[] = {
      {5, 2563, 10, 3}, {8, 4098, 16, 2}, {13, 2100, 52, 0}, {13, 255, 255, 0}, {1, 2, 2, 0},
      {2, 4, 4, 0},     {6, 4, 4, 0},     {7, 4, 4, 0},      {3, 8, 64, 0},     {4, 4, 8, 0},
      {10, 3594, 8, 0}, {0, 30, 30, 0},   {4118, 30, 30, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(calvera::ComputeCalveraPrecision(c.type, c.length), c.precision) << c.type << " " << c.length;
    EXPECT_EQ(calvera::ComputeCalveraScale(c.type, c.length), c.scale) << c.type;
  }
  // 261 is 256 + 5: the 256 bit on top of type 5 marks a column that takes no nulls.
  EXPECT_TRUE(calvera::ComputeCalveraNoNull(261));
  EXPECT_FALSE(calvera::ComputeCalveraNoNull(5));
  // Even codes from 0 to 10 give parts 1 to 6, then 11 gives 7 and 15 gives 11. Odd codes below 10
  // and codes past 15 are no part and give 0.
  const int parts[][2] = {{0, 1}, {2, 2}, {4, 3}, {6, 4}, {8, 5}, {10, 6}, {11, 7}, {15, 11}, {1, 0}, {9, 0}, {16, 0}};
  for (const auto& p : parts) EXPECT_EQ(calvera::ComputeCalveraIntervalPart(p[0]), p[1]) << p[0];
}

}  // namespace
