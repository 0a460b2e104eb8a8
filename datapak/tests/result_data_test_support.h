// Helpers for the tests of result data: a folder of each test's own (its
// settings and temporary files), and records stored into and loaded from byte
// vectors through the class library's archive.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/afx/afx.h"
#include "platform/afx/tests/archive_bytes.h"
#include "platform/kernel/tests/scoped_test_folder.h"

namespace datapak_test {

using korvane::test::Bytes;
using korvane::test::Cat;
using korvane::test::LE;
using korvane::test::Load;
using korvane::test::ScopedTestFolder;
using korvane::test::Store;
using korvane::test::Text;

inline std::string AsString(const CString& text) {
  return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
}

}  // namespace datapak_test
