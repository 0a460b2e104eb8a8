/*
 * Holds the constant rows that describe the library's functions and categories, and the lookups
 * over them. Small constexpr helpers build the rows at compile time, filling in the argument
 * count, the unused slots and the help number. Listing by index sees the main table alone, while
 * FindShape also searches the special functions, which have no name. The spans and pointers handed
 * out refer to static arrays, so callers may keep them and nothing needs to be freed.
 */
#include "basefuncs/function_table.h"

#include <algorithm>
#include <array>

namespace basefuncs {
namespace {

// One-letter codes keep each row on one line: {S, I, I} is a string followed by two integers.
constexpr uint8_t N = KOR_TYPE_NUMBER;
constexpr uint8_t I = KOR_TYPE_INTEGER;
constexpr uint8_t B = KOR_TYPE_BOOLEAN;
constexpr uint8_t C = KOR_TYPE_COLOR;
constexpr uint8_t S = KOR_TYPE_STRING;
constexpr uint8_t P = KOR_TYPE_POINT;
constexpr uint8_t L = KOR_TYPE_POINT_LIST;
// Marks an unused argument slot. It is the reason why argument types are stored signed, while
// result types are unsigned.
constexpr int8_t _ = -1;

// The values count up from 0 and serve both as category ids and as positions in kCategories. A new
// category belongs at the end, or the ids that hosts receive will shift.
enum Category : uint8_t { kMath, kStatistics, kText, kSpatial, kColors, kDateTime, kFormatting };

// Keep the rows in the order of the enum, since index and id must agree. The second number is the
// string id of the category's name and follows no such order: kStatistics has 113, kText 111.
constexpr std::array<KcCategoryRow, 7> kCategories{{
    {kMath, 110},
    {kStatistics, 113},
    {kText, 111},
    {kSpatial, 112},
    {kColors, 114},
    {kDateTime, 115},
    {kFormatting, 116},
}};

// A row whose help string has the function's own number.
constexpr KcFunctionRow Row(uint32_t id, const char* name, uint8_t category, uint8_t result,
                            std::initializer_list<int8_t> args, bool aggregate = false) {
  // Starts with all six slots unused, then overwrites the first ones. For mid, {S, I, I} gives
  // argCount 3, the types S, I, I, -1, -1, -1 and help number 3005. The rows are evaluated at
  // compile time, so a seventh argument type would be a write outside the array and stop the
  // build.
  KcFunctionRow row{id, name, category, aggregate, result, static_cast<uint8_t>(args.size()), {_, _, _, _, _, _}, id};
  int at = 0;
  for (int8_t type : args) row.argTypes[at++] = type;
  return row;
}
// Every aggregate yields a number, so the result type is no parameter. The argument types are
// those of one item. The flag set here keeps the row listed for hosts but out of the map that
// EvaluateFunction searches.
constexpr KcFunctionRow Aggregate(uint32_t id, const char* name, uint8_t category,
                                  std::initializer_list<int8_t> args) {
  return Row(id, name, category, N, args, true);
}
// Replaces the help number that Row sets equal to the id. The formatting functions 7000 to 7008
// use the help strings 3014 to 3022, which include the ids of encrypt (3014) and decrypt (3015);
// those two therefore use 3023 and 3024. The row is passed by value, so the change is made to a
// copy.
constexpr KcFunctionRow WithHelp(KcFunctionRow row, uint32_t helpId) {
  row.helpId = helpId;
  return row;
}

// The position of a row is the index by which hosts list the functions. The size must match the
// number of rows: one row too many does not compile, but one too few leaves a zeroed row with a
// null name, which the signature export would try to read. The gaps in the 2000s are the ids of
// the special functions.
constexpr std::array<KcFunctionRow, 104> kFunctions{{
    Row(1000, "abs", kMath, N, {N}),
    Row(1001, "acos", kMath, N, {N}),
    Row(1002, "acosh", kMath, N, {N}),
    Row(1003, "asin", kMath, N, {N}),
    Row(1004, "asinh", kMath, N, {N}),
    Row(1005, "atan", kMath, N, {N}),
    Row(1006, "atan2", kMath, N, {N, N}),
    Row(1007, "atanh", kMath, N, {N}),
    Row(1008, "ceiling", kMath, N, {N}),
    Row(1009, "cos", kMath, N, {N}),
    Row(1010, "cosh", kMath, N, {N}),
    Row(1011, "degrees", kMath, N, {N}),
    Row(1012, "exp", kMath, N, {N}),
    Row(1013, "fact", kMath, N, {I}),
    Row(1014, "floor", kMath, N, {N}),
    Row(1015, "int", kMath, N, {N}),
    Row(1016, "ln", kMath, N, {N}),
    Row(1017, "log", kMath, N, {N, N}),
    Row(1018, "log10", kMath, N, {N}),
    Row(1019, "mod", kMath, N, {N, N}),
    Row(1020, "pi", kMath, N, {}),
    Row(1021, "power", kMath, N, {N, N}),
    Row(1022, "radians", kMath, N, {N}),
    Row(1023, "rand", kMath, N, {N, N}),
    Row(1024, "randn", kMath, N, {N, N}),
    Row(1025, "sign", kMath, N, {N}),
    Row(1026, "sin", kMath, N, {N}),
    Row(1027, "sinc", kMath, N, {N}),
    Row(1028, "sinh", kMath, N, {N}),
    Row(1029, "sqrt", kMath, N, {N}),
    Row(1030, "tan", kMath, N, {N}),
    Row(1031, "tanh", kMath, N, {N}),
    Aggregate(1100, "sum", kMath, {N}),
    Aggregate(1101, "accum", kMath, {I, I, N}),
    Row(2004, "chi2", kStatistics, N, {N, I}),
    Row(2005, "comb", kStatistics, N, {I, I}),
    Row(2012, "perm", kStatistics, N, {I, I}),
    Aggregate(2100, "avedev", kStatistics, {N}),
    Aggregate(2101, "average", kStatistics, {N}),
    Aggregate(2102, "kurt", kStatistics, {N}),
    Aggregate(2103, "largest", kStatistics, {N}),
    Aggregate(2104, "skew", kStatistics, {N}),
    Aggregate(2105, "smallest", kStatistics, {N}),
    Aggregate(2106, "stddev", kStatistics, {N}),
    Aggregate(2107, "variance", kStatistics, {N}),
    Aggregate(2108, "linreg", kStatistics, {N, N, I, I, I}),
    Row(3000, "find", kText, I, {S, S, I}),
    Row(3001, "findnocase", kText, I, {S, S, I}),
    Row(3002, "left", kText, S, {S, I}),
    Row(3003, "length", kText, I, {S}),
    Row(3004, "lower", kText, S, {S}),
    Row(3005, "mid", kText, S, {S, I, I}),
    Row(3006, "substitute", kText, S, {S, S, S, I}),
    Row(3007, "right", kText, S, {S, I}),
    Row(3008, "trim", kText, S, {S}),
    Row(3009, "upper", kText, S, {S}),
    Row(3010, "reverse", kText, S, {S}),
    Row(3011, "concat", kText, S, {S, S}),
    Row(3012, "linetext", kText, S, {S, I}),
    Row(3013, "linecount", kText, I, {S}),
    WithHelp(Row(3014, "encrypt", kText, S, {S, I, S}), 3023),
    WithHelp(Row(3015, "decrypt", kText, S, {S, I, S}), 3024),
    Row(4000, "centerpoint", kSpatial, P, {L}),
    Row(4001, "translate", kSpatial, L, {L, N, N}),
    Row(4002, "scale", kSpatial, L, {L, N, N, P}),
    Row(4003, "scaleinplace", kSpatial, L, {L, N, N}),
    Row(4004, "rotate", kSpatial, L, {L, N, P}),
    Row(4005, "rotateinplace", kSpatial, L, {L, N}),
    Row(4006, "movecenter", kSpatial, L, {L, P}),
    Row(4007, "xspan", kSpatial, N, {L}),
    Row(4008, "yspan", kSpatial, N, {L}),
    Row(5000, "rgb", kColors, C, {I, I, I}),
    Row(5001, "redval", kColors, I, {C}),
    Row(5002, "greenval", kColors, I, {C}),
    Row(5003, "blueval", kColors, I, {C}),
    Row(5004, "blend", kColors, C, {C, C, N}),
    Row(5005, "darken", kColors, C, {C, N}),
    Row(5006, "brighten", kColors, C, {C, N}),
    Row(5007, "hsl", kColors, C, {I, I, I}),
    Row(5008, "hue", kColors, I, {C}),
    Row(5009, "saturation", kColors, I, {C}),
    Row(5010, "luminance", kColors, I, {C}),
    Row(6000, "date", kDateTime, N, {I, I, I}),
    Row(6001, "datetime", kDateTime, N, {I, I, I, I, I, N}),
    Row(6002, "time", kDateTime, N, {I, I, N}),
    Row(6003, "today", kDateTime, N, {}),
    Row(6004, "now", kDateTime, N, {}),
    Row(6005, "year", kDateTime, I, {N}),
    Row(6006, "month", kDateTime, I, {N}),
    Row(6007, "day", kDateTime, I, {N}),
    Row(6008, "hour", kDateTime, I, {N}),
    Row(6009, "minute", kDateTime, I, {N}),
    Row(6010, "second", kDateTime, N, {N}),
    Row(6011, "dayofweek", kDateTime, I, {N}),
    Row(6012, "dayofyear", kDateTime, I, {N}),
    WithHelp(Row(7000, "dbnumtowin", kFormatting, S, {S}), 3014),
    WithHelp(Row(7001, "winnumtodb", kFormatting, S, {S}), 3015),
    WithHelp(Row(7002, "dbdatetowin", kFormatting, S, {S}), 3016),
    WithHelp(Row(7003, "windatetodb", kFormatting, S, {S}), 3017),
    WithHelp(Row(7004, "dbmoneytowin", kFormatting, S, {S}), 3018),
    WithHelp(Row(7005, "winmoneytodb", kFormatting, S, {S}), 3019),
    WithHelp(Row(7006, "windatetodboracle", kFormatting, S, {S}), 3020),
    WithHelp(Row(7007, "windatetodbcalvera", kFormatting, S, {S}), 3021),
    WithHelp(Row(7008, "windatetodbcalveraint", kFormatting, S, {S, I, I, B}), 3022),
}};

// Evaluable by id only; their help strings have their numbers.
constexpr std::array<KcFunctionRow, 11> kSpecialFunctions{{
    Row(2000, nullptr, kStatistics, N, {I, N}),     // Bessel function of the first kind
    Row(2001, nullptr, kStatistics, N, {I, N}),     // Bessel function of the second kind
    Row(2002, nullptr, kStatistics, N, {N, N}),     // beta
    Row(2003, nullptr, kStatistics, N, {N, N, N}),  // incomplete beta
    Row(2006, nullptr, kStatistics, N, {N}),        // error function
    Row(2007, nullptr, kStatistics, N, {N}),        // complementary error function
    Row(2008, nullptr, kStatistics, N, {N, I, I}),  // F distribution
    Row(2009, nullptr, kStatistics, N, {N}),        // gamma
    Row(2010, nullptr, kStatistics, N, {N, N}),     // incomplete gamma
    Row(2011, nullptr, kStatistics, N, {N}),        // Gaussian q-function
    Row(2013, nullptr, kStatistics, N, {N, I}),     // Student's distribution
}};

// A linear search, which returns the first row with the id. The result points into the array
// behind the span, so rows must live in static storage, as both tables do.
const KcFunctionRow* FindIn(std::span<const KcFunctionRow> rows, uint32_t id) {
  auto it = std::find_if(rows.begin(), rows.end(), [id](const KcFunctionRow& row) { return row.id == id; });
  return it == rows.end() ? nullptr : &*it;
}

}  // namespace

std::span<const KcCategoryRow> Categories() { return kCategories; }
std::span<const KcFunctionRow> Functions() { return kFunctions; }

// Does not fall back to the special functions: 2009 gives null here but a row from FindShape. The
// help export relies on this, because it reads the row's name.
const KcFunctionRow* FindTableRow(uint32_t id) { return FindIn(kFunctions, id); }

const KcFunctionRow* FindShape(uint32_t id) {
  const KcFunctionRow* row = FindIn(kFunctions, id);
  // The two tables share no id, so the order of the searches affects speed and not the result. For
  // 2009 the first search fails and the second finds the row with one number argument.
  return row != nullptr ? row : FindIn(kSpecialFunctions, id);
}

}  // namespace basefuncs
