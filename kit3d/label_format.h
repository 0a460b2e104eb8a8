// The kit's label formats: texts with placeholders that the control fills
// when it draws a label.
//
//   %V          an axis value (value axes)
//   %1 .. %5    a data point's Value, SecondValue ... FifthValue; a number
//               beyond the values of the point's series type gives Value
//   %L          the data point's label
//   %D, %D1     the point's Value (an axis value on an axis) as a date
//   %D2         the point's SecondValue as a date
//   %%          a percent sign
//
// A number placeholder may be followed by "(d, g, s)": d decimals (0 to
// 15), g grouping of thousands ("TRUE", "FALSE" or a number), s a divisor
// (0 counts as 1), and from 10^15 up it takes an exponent ("1.00e+308",
// d decimals in the mantissa, no grouping); without it the number takes
// its shortest general form.
// A date placeholder may be followed by "(f)", a format of the codes %d
// %m %Y %y %H %M %S %b %B %x (M/d/yyyy) %X (H:MM:SS) and %%; without it, %x.
// Dates count days from 30 December 1899. Anything else is copied as it
// stands.
#pragma once

#include <string>

#include "kit3d/chart_model.h"

namespace korvane::kit3d {

std::string FormatAxisValue(const std::string& format, double value);
// `valueCount`: how many values the point's series type has (1 to 5).
std::string FormatPointLabel(const std::string& format, const DataPoint& point, int valueCount);

}  // namespace korvane::kit3d
