// The publish settings of older project bodies: every version read, the
// password of 0x103 unscrambled, damaged records refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "client/korbench/project/old_publish_info.h"
#include "client/korbench/tests/studio_test_support.h"
#include "helpers/password_scrambler.h"

namespace KORVANE_FILE_NAMESPACE {

using korbench_test::Bytes;
using korbench_test::ExpectEveryCutRefused;
using korbench_test::IsRefused;
using korbench_test::Load;
using korbench_test::Store;

// A record of the version with the texts as stored.
Bytes Record(WORD version, const char* second, const char* third = nullptr) {
  // Only a non-null third text is written, after the number; of the valid versions, 0x101 alone
  // carries one here.
  return Store([&](CArchive& ar) {
    // The casts fix the stored widths at one and two bytes. A plain int would take four and shift
    // everything after it.
    ar << version << CString("http://host/world") << CString(second) << BYTE(1) << short(7);
    if (third != nullptr) ar << CString(third);
  });
}

TEST(OldPublishInfo, EveryVersionIsReadAndThe0x103PasswordUnscrambled) {
  // Scrambled in place by the helper itself, so the 0x103 record does not depend on particular
  // scrambled bytes.
  CString scrambled = "secret";
  ASSERT_TRUE(ScramblePassword(scrambled));
  struct Case {
    WORD version;
    Bytes bytes;
    const char* second;
    const char* third;
  };
  const Case cases[] = {
      {0x100, Record(0x100, "secret"), "secret", ""},
      {0x101, Record(0x101, "secret", "extra"), "secret", "extra"},
      {0x102, Record(0x102, "secret"), "secret", ""},
      {0x103, Record(0x103, scrambled), "secret", ""},
  };
  for (const Case& c : cases) {
    // The trace prints the version in decimal: 0x103 appears as 259.
    SCOPED_TRACE(c.version);
    KcOldPublishInfo info;
    // The expectations below look at what this call leaves in info.
    ExpectEveryCutRefused(c.bytes, [&](CArchive& ar) { info.Serialize(ar); });
    EXPECT_EQ(std::string(info.m_first), "http://host/world");
    EXPECT_EQ(std::string(info.m_second), c.second);
    EXPECT_EQ(std::string(info.m_third), c.third);
    EXPECT_EQ(info.m_flag, 1);
    EXPECT_EQ(info.m_number, 7);
  }
  // The nearest versions outside 0x100 to 0x103, one on either side.
  for (WORD version : {WORD(0xFF), WORD(0x104)})
    EXPECT_TRUE(IsRefused(Record(version, "x"), [](CArchive& ar) { KcOldPublishInfo().Serialize(ar); }));

  // Written as 0x103, never in the clear, and read back.
  KcOldPublishInfoList list;
  // The first entry stays at its defaults, so the password must come back in its own place, the
  // second.
  list.m_entries.resize(2);
  list.m_entries[1].m_second = "secret";
  const Bytes written = Store([&](CArchive& ar) { list.Serialize(ar); });
  const std::string plain = "secret";
  // search returns the end of the bytes when the password occurs nowhere in them.
  EXPECT_EQ(std::search(written.begin(), written.end(), plain.begin(), plain.end()), written.end());
  KcOldPublishInfoList read;
  Load(written, [&](CArchive& ar) { read.Serialize(ar); });
  ASSERT_EQ(read.m_entries.size(), 2u);
  EXPECT_EQ(std::string(read.m_entries[1].m_second), "secret");
}

// A list begins with its own version and a count. The last case, valid and empty, shows that the
// refusals come from the one word changed in each of the others: version 0x101, or 65535 entries
// with no bytes behind them.
TEST(OldPublishInfo, AListOfAnotherVersionOrMoreEntriesThanBytesIsRefused) {
  auto list = [](WORD version, WORD count) {
    return Store([&](CArchive& ar) { ar << version << count; });
  };
  auto read = [](CArchive& ar) { KcOldPublishInfoList().Serialize(ar); };
  EXPECT_TRUE(IsRefused(list(0x101, 0), read));
  EXPECT_TRUE(IsRefused(list(0x100, 0xFFFF), read));
  EXPECT_FALSE(IsRefused(list(0x100, 0), read));
}

}  // namespace KORVANE_FILE_NAMESPACE
