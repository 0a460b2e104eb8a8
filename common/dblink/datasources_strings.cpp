#include "common/dblink/datasources_strings.h"

#include <vector>

#include "common/dblink/dblink.h"

void FormatDataSourceMessage(CString& strOut, UINT nID, std::initializer_list<CString> inserts) {
  const std::vector<CString> values(inserts);
  CString strFormat;
  KcDblink::LoadStringW(nID, strFormat);
  strOut.Empty();
  size_t nNext = 0;
  for (int nAt = 0; nAt < strFormat.GetLength(); ++nAt) {
    const char c = strFormat[nAt];
    if (c == '%' && nAt + 1 < strFormat.GetLength()) {
      const char next = strFormat[nAt + 1];
      if (next == 's') {
        if (nNext < values.size()) strOut += values[nNext];
        ++nNext;
        ++nAt;
        continue;
      }
      if (next >= '1' && next <= '9') {
        const size_t nIndex = static_cast<size_t>(next - '1');
        if (nIndex < values.size()) strOut += values[nIndex];
        ++nAt;
        continue;
      }
    }
    strOut += c;
  }
}
