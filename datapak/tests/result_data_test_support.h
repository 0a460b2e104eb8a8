// Helpers for the tests of result data: a folder of each test's own (its
// settings and temporary files), and records stored into and loaded from byte
// vectors through the class library's archive.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/afx/afx.h"
#include "platform/afx/tests/archive_bytes.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/registry.h"
#include "platform/kernel/tests/international_settings.h"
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

// The whole of a file, and a file written whole.
inline Bytes FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Runs `body` in a fresh process of this program, where nothing has read the
// regional settings yet: they are read once per process, and another test of
// this process may have read others.
inline void InFreshProcess(const std::function<void()>& body) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        body();
        std::fflush(nullptr);
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace datapak_test
