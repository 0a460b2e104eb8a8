#include "odbcscan/calvera_codes.h"

namespace korvane::odbcscan::calvera {

bool ComputeCalveraNoNull(long lTypeCode) { return (lTypeCode & 0x100) != 0; }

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

}  // namespace korvane::odbcscan::calvera
