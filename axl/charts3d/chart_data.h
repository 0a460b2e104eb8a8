// Preparing a query's data for the 3D charts: the rows of a query turned
// into the two-axis cellset that the cellset chart types read, the number
// reading every chart type applies to cell and column texts, and the
// default colours of a fill.
//
// The 3D chart object base (KcChart3DObj) reaches these through its
// members of the same names; they are free of the object here so that
// they can be run and measured alone.
#pragma once

#include <vector>

#include "platform/afx/cstring.h"
#include "platform/kernel/win_types.h"

class KcCellset;
class KcRowDLP;

namespace korvane::charts3d {

// The chart's data fields: the column whose texts make the positions of
// axis 0, the column whose texts make those of axis 1, and the column that
// gives the values.
struct ChartFields {
  CString rowField;
  CString columnField;
  CString valueField;
  // The cells' formatted values are left empty.
  bool hideLabels = false;
};

// No cellset is made with more cells than this.
inline constexpr long long kMaxCellsetCells = 1000000;

// A new two-axis cellset (the caller owns it, one reference) from the rows:
// a position on axis 0 for each distinct text of the row field and on axis
// 1 for each distinct text of the column field, in the order they first
// occur (texts compare exactly); a member per position whose name, unique
// name and caption are the text; a cell for every pair. A cell's value is
// the value text of its one row; the values of several rows add up,
// written "%.4f" (a first value that reads 0 gives way to the next row's
// text as it stands), or "Inf", "-Inf" or "NaN" for a sum that overflows or
// is no number, so that it reaches the chart as it is. Null for an empty field name, no rows or a field
// missing from the rows; null with `refusal` set when the keys would make
// more than kMaxCellsetCells cells.
KcCellset* ConvertRowsetToCellset(const KcRowDLP* rows, const ChartFields& fields, CString* refusal = nullptr);

// The number at the start of the text, read in the C locale: blanks
// skipped, an optional sign, digits with "." as the decimal point and an
// optional exponent; 0 when no number starts the text. "12abc" gives 12,
// "1,5" gives 1. "Inf", "Infinity" and "NaN" (any case) and the C run
// time's "1.#INF", "1.#IND", "1.#QNAN" and "1.#SNAN" give the infinity or
// the NaN they stand for.
double TextToNumber(const CString& text);

// The entry of a colour sequence of `count` colours that item `item`
// takes: item modulo (count - 1), and entry 0 for a sequence of one colour.
int ColorSeqEntry(int item, int count);

// The default colours of a fill's first `count` items: red, green and blue
// each a draw of the C run time's sequence seeded with 1, modulo 255, so
// that the same data always gets the same colours.
std::vector<COLORREF> DefaultColors(int count);

}  // namespace korvane::charts3d
