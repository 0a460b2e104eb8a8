// The reals of a column of rows after a result packet file carried them,
// written and read back as the world data server and the viewer pass them.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "datapak/column_value.h"
#include "datapak/data_packet.h"
#include "datapak/row.h"

namespace korvane::test {

// One value a row; none for a value that reads as no number.
inline std::vector<std::optional<double>> RealsThroughAPacket(KcRowDLP& rows, int column, const std::string& path) {
  std::vector<std::optional<double>> reals;
  KcDataPacket writer(&rows);
  CString error;
  EXPECT_TRUE(writer.WriteFile(path.c_str(), true, 0, -1, KcDataPacket::eBinaryFormat, &error)) << error;
  KcRowDLP read;
  KcDataPacket reader(&read);
  EXPECT_TRUE(reader.ReadFile(path.c_str(), nullptr, &error)) << error;
  for (POSITION position = read.GetHeadPosition(); position != nullptr;) {
    double number = 0;
    if (read.GetNext(position)->GetColumnValue(column)->GetFloatValue(number, nullptr))
      reals.emplace_back(number);
    else
      reals.emplace_back();
  }
  return reals;
}

}  // namespace korvane::test
