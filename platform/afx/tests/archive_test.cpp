#include "platform/afx/archive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/afx/exceptions.h"
#include "platform/afx/mem_file.h"
#include "platform/afx/tests/archive_test_support.h"

using afx_test::Bytes;
using afx_test::Concat;
using afx_test::Load;
using afx_test::Store;

namespace KORVANE_FILE_NAMESPACE {

// Records may only hold fixed-width integers.
template <class T>
concept Storable = requires(CArchive& ar, T value) {
  ar << value;
};
template <class T>
concept Loadable = requires(CArchive& ar, T& value) {
  ar >> value;
};
static_assert(!Storable<long> && !Storable<unsigned long> && !Loadable<long> &&
              !Loadable<unsigned long>);
static_assert(!Storable<size_t> && !Storable<int*>);
static_assert(Storable<int> && Storable<LONG> && Storable<DWORD> && Storable<long long> &&
              Storable<const char*> && Storable<CString>);

Bytes TextBytes(size_t n, char c = 'x') { return Bytes(n, static_cast<BYTE>(c)); }

CString Text(size_t n, char c = 'x') {
  return CString(std::string(n, c).c_str(), static_cast<int>(n));
}

int CauseOfLoading(const Bytes& bytes, const std::function<void(CArchive&)>& read) {
  try {
    Load(bytes, read);
  } catch (CArchiveException* e) {
    const int cause = e->m_cause;
    e->Delete();
    return cause;
  }
  return CArchiveException::none;
}

struct StringFormCase {
  size_t length;
  Bytes prefix;
};
void PrintTo(const StringFormCase& c, std::ostream* os) { *os << c.length << " bytes"; }


class StringForm : public ::testing::TestWithParam<StringFormCase> {};

TEST_P(StringForm, WritesTheUnmarkedPrefixAndReadsItBack) {
  const StringFormCase& c = GetParam();
  const CString text = Text(c.length);
  const Bytes expected = Concat(c.prefix, TextBytes(c.length));
  EXPECT_EQ(Store([&](CArchive& ar) { ar << text; }), expected);

  CString loaded("stale");
  Load(expected, [&](CArchive& ar) { ar >> loaded; });
  EXPECT_EQ(loaded.GetLength(), static_cast<int>(c.length));
  EXPECT_TRUE(loaded == text);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, StringForm,
    ::testing::Values(StringFormCase{0, {0x00}}, StringFormCase{1, {0x01}},
                      StringFormCase{254, {0xFE}}, StringFormCase{255, {0xFF, 0xFF, 0x00}},
                      StringFormCase{65533, {0xFF, 0xFD, 0xFF}},
                      StringFormCase{65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
                      StringFormCase{70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}}));

// Short texts, which go inline when they fit, of every length up to past
// the pieces they are copied by, placed so that they end just before, at
// and just past the end of the archive's buffer: the prefix and every byte
// come out in order, and what follows them too.
TEST(StringForm, ShortTextsAroundTheEndOfTheBufferKeepEveryByte) {
  constexpr size_t kBuffer = 4096;  // the archive's default buffer
  for (size_t length = 0; length <= 40; ++length) {
    Bytes bytes(length);
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<BYTE>('A' + (length + 3 * i) % 26);
    const CString text(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(length));
    for (size_t room = 0; room <= length + 2; ++room) {
      const Bytes lead(kBuffer - room, 0x5A);
      const Bytes stored = Store([&](CArchive& ar) {
        ar.Write(lead.data(), static_cast<UINT>(lead.size()));
        ar << text << WORD(0xBEEF);
      });
      const Bytes expected = Concat(Concat(lead, Concat({static_cast<BYTE>(length)}, bytes)), {0xEF, 0xBE});
      ASSERT_EQ(stored, expected) << length << " bytes with room for " << room;
    }
  }
}

TEST(StringForm, KeepsUtf8BytesAndZeroBytes) {
  const char raw[] = {'a', '\0', 'b', '\xC3', '\xA9'};
  const CString text(raw, 5);
  const Bytes stored = Store([&](CArchive& ar) { ar << text; });
  EXPECT_EQ(stored, (Bytes{0x05, 'a', 0x00, 'b', 0xC3, 0xA9}));
  CString loaded;
  Load(stored, [&](CArchive& ar) { ar >> loaded; });
  EXPECT_EQ(loaded.GetLength(), 5);
  EXPECT_EQ(std::memcmp(loaded.GetString(), raw, 5), 0);
}

struct MarkedCase {
  const char* name;
  Bytes bytes;
  std::string expected;
};
void PrintTo(const MarkedCase& c, std::ostream* os) { *os << c.name; }


class MarkedUnicodeForm : public ::testing::TestWithParam<MarkedCase> {};

TEST_P(MarkedUnicodeForm, ReadsAsUtf8) {
  CString loaded("stale");
  Bytes bytes = GetParam().bytes;
  bytes.push_back(0x42);  // the next record must start right after the text
  BYTE next = 0;
  Load(bytes, [&](CArchive& ar) { ar >> loaded >> next; });
  EXPECT_EQ(std::string(loaded.GetString(), loaded.GetLength()), GetParam().expected);
  EXPECT_EQ(next, 0x42);
}

Bytes MarkedLong(size_t units) {
  Bytes b{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF};
  const DWORD n = static_cast<DWORD>(units);
  b.insert(b.end(), {BYTE(n), BYTE(n >> 8), BYTE(n >> 16), BYTE(n >> 24)});
  for (size_t i = 0; i < units; ++i) b.insert(b.end(), {'z', 0x00});
  return b;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MarkedUnicodeForm,
    ::testing::Values(
        MarkedCase{"Empty", {0xFF, 0xFE, 0xFF, 0x00}, ""},
        MarkedCase{"Ab", {0xFF, 0xFE, 0xFF, 0x02, 0x61, 0x00, 0x62, 0x00}, "ab"},
        MarkedCase{"Accent", {0xFF, 0xFE, 0xFF, 0x01, 0xE9, 0x00}, "\xC3\xA9"},
        MarkedCase{
            "SurrogatePair", {0xFF, 0xFE, 0xFF, 0x02, 0x3D, 0xD8, 0x00, 0xDE}, "\xF0\x9F\x98\x80"},
        MarkedCase{"LoneSurrogate", {0xFF, 0xFE, 0xFF, 0x01, 0x3D, 0xD8}, "\xEF\xBF\xBD"},
        MarkedCase{"WordPrefix", Concat({0xFF, 0xFE, 0xFF, 0xFF, 0x00, 0x01}, Bytes(512, 0x00)),
                   std::string(256, '\0')},
        MarkedCase{"ThirtyTwoBitPrefix", MarkedLong(70000), std::string(70000, 'z')}),
    [](const auto& info) { return std::string(info.param.name); });

struct CutCase {
  const char* name;
  Bytes bytes;
};
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }


class CutText : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutText, RaisesEndOfFile) {
  CString loaded;
  EXPECT_EQ(CauseOfLoading(GetParam().bytes, [&](CArchive& ar) { ar >> loaded; }),
            CArchiveException::endOfFile);
}

INSTANTIATE_TEST_SUITE_P(
    Damaged, CutText,
    ::testing::Values(CutCase{"Nothing", {}}, CutCase{"ShortBody", {0x03, 'a', 'b'}},
                      CutCase{"CutWordPrefix", {0xFF, 0x01}},
                      CutCase{"CutLongPrefix", {0xFF, 0xFF, 0xFF, 0x00, 0x00}},
                      CutCase{"HugeLengthLittleData",
                              {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}},
                      CutCase{"CutMarker", {0xFF, 0xFE}},
                      CutCase{"OddUnicodeBody", {0xFF, 0xFE, 0xFF, 0x02, 0x61, 0x00, 0x62}}),
    [](const auto& info) { return std::string(info.param.name); });

struct CountCase {
  DWORD count;
  Bytes bytes;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.count; }


class CountForm : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountForm, WritesAndReads) {
  const CountCase& c = GetParam();
  EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteCount(c.count); }), c.bytes);
  DWORD_PTR loaded = 0;
  Load(c.bytes, [&](CArchive& ar) { loaded = ar.ReadCount(); });
  EXPECT_EQ(loaded, c.count);
}

INSTANTIATE_TEST_SUITE_P(Counts, CountForm,
                         ::testing::Values(CountCase{0, {0x00, 0x00}},
                                           CountCase{0xFFFE, {0xFE, 0xFF}},
                                           CountCase{0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
                                           CountCase{70000, {0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}}));

TEST(ArchiveNumbers, AreLittleEndianAtFixedWidths) {
  const Bytes stored = Store([](CArchive& ar) {
    ar << BYTE(0x12) << WORD(0x3456) << DWORD(0x789ABCDEu) << int(-2) << LONG(0x01020304)
       << short(-3) << 'A' << true << false << 1.5f << -2.25 << -5LL << 0x0102030405060708ULL
       << unsigned(7);
  });
  const Bytes expected = {
      0x12,                                            // BYTE
      0x56, 0x34,                                      // WORD
      0xDE, 0xBC, 0x9A, 0x78,                          // DWORD
      0xFE, 0xFF, 0xFF, 0xFF,                          // int
      0x04, 0x03, 0x02, 0x01,                          // LONG
      0xFD, 0xFF,                                      // short
      0x41,                                            // char
      0x01, 0x00,                                      // bool
      0x00, 0x00, 0xC0, 0x3F,                          // float 1.5
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0xC0,  // double -2.25
      0xFB, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // long long -5
      0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,  // unsigned long long
      0x07, 0x00, 0x00, 0x00,                          // unsigned
  };
  EXPECT_EQ(stored, expected);

  BYTE by;
  WORD w;
  DWORD dw;
  int i;
  LONG l;
  short s;
  char ch;
  bool b1, b2;
  float f;
  double d;
  long long ll;
  unsigned long long ull;
  unsigned u;
  Load(expected, [&](CArchive& ar) {
    ar >> by >> w >> dw >> i >> l >> s >> ch >> b1 >> b2 >> f >> d >> ll >> ull >> u;
    EXPECT_TRUE(ar.IsBufferEmpty());
  });
  EXPECT_EQ(by, 0x12);
  EXPECT_EQ(w, 0x3456);
  EXPECT_EQ(dw, 0x789ABCDEu);
  EXPECT_EQ(i, -2);
  EXPECT_EQ(l, 0x01020304);
  EXPECT_EQ(s, -3);
  EXPECT_EQ(ch, 'A');
  EXPECT_TRUE(b1);
  EXPECT_FALSE(b2);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(d, -2.25);
  EXPECT_EQ(ll, -5);
  EXPECT_EQ(ull, 0x0102030405060708ULL);
  EXPECT_EQ(u, 7u);
}

TEST(ArchiveNumbers, CutValueRaisesEndOfFile) {
  DWORD dw;
  EXPECT_EQ(CauseOfLoading({0x01, 0x02, 0x03}, [&](CArchive& ar) { ar >> dw; }),
            CArchiveException::endOfFile);
}

TEST(ArchiveDirection, WritingWhileLoadingOrReadingWhileStoringRaises) {
  EXPECT_EQ(CauseOfLoading({0x00}, [](CArchive& ar) { ar << BYTE(1); }),
            CArchiveException::readOnly);
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  BYTE by;
  try {
    ar >> by;
    ADD_FAILURE() << "reading a storing archive must raise";
  } catch (CArchiveException* e) {
    EXPECT_EQ(e->m_cause, CArchiveException::writeOnly);
    e->Delete();
  }
}

TEST(ArchiveLines, WriteStringAddsNothingAndReadStringDropsLineEnds) {
  const Bytes stored = Store([](CArchive& ar) {
    ar.WriteString("one\r\ntwo\n");
    ar.WriteString("three");
  });
  EXPECT_EQ(stored,
            Bytes({'o', 'n', 'e', '\r', '\n', 't', 'w', 'o', '\n', 't', 'h', 'r', 'e', 'e'}));
  std::vector<std::string> lines;
  Load(stored, [&](CArchive& ar) {
    CString line;
    while (ar.ReadString(line)) lines.emplace_back(line.GetString(), line.GetLength());
  });
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));
}

// Mixed records past several buffer fills come back in order, and a loading
// archive that is closed leaves the file just after what it read.
TEST(ArchiveBuffer, RoundTripsMoreThanTheBufferAndRestoresThePosition) {
  CMemFile file;
  std::vector<CString> texts;
  for (int i = 0; i < 300; ++i)
    texts.push_back(Text(static_cast<size_t>(i * 7 % 1000), 'a' + i % 26));
  {
    CArchive ar(&file, CArchive::store);
    for (int i = 0; i < 300; ++i) ar << texts[i] << DWORD(i) << double(i) / 3;
    Bytes big(10000, 0x5A);
    ar.Write(big.data(), static_cast<UINT>(big.size()));
    ar << WORD(0xBEEF);
  }
  const ULONGLONG length = file.GetLength();
  EXPECT_GT(length, 3u * 4096);
  file.Write("tail", 4);
  file.SeekToBegin();
  {
    CArchive ar(&file, CArchive::load);
    for (int i = 0; i < 300; ++i) {
      CString text;
      DWORD dw;
      double d;
      ar >> text >> dw >> d;
      ASSERT_TRUE(text == texts[i]) << i;
      ASSERT_EQ(dw, static_cast<DWORD>(i));
      ASSERT_EQ(d, double(i) / 3);
    }
    Bytes big(10000);
    ar.EnsureRead(big.data(), static_cast<UINT>(big.size()));
    EXPECT_EQ(big, Bytes(10000, 0x5A));
    WORD w;
    ar >> w;
    EXPECT_EQ(w, 0xBEEF);
    ar.Close();
  }
  EXPECT_EQ(file.GetPosition(), length);
  char tail[4];
  EXPECT_EQ(file.Read(tail, 4), 4u);
  EXPECT_EQ(std::memcmp(tail, "tail", 4), 0);
}

TEST(ArchiveBuffer, CallersBufferIsUsed) {
  BYTE buffer[256];
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store, sizeof buffer, buffer);
    ar << DWORD(0x11223344);
    EXPECT_EQ(file.GetLength(), 0u);  // still in the caller's buffer
    EXPECT_EQ(buffer[0], 0x44);
  }
  EXPECT_EQ(file.GetLength(), 4u);
}

TEST(ArchiveBuffer, NoFlushOnDeleteDropsTheBuffer) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
    ar << DWORD(1);
  }
  EXPECT_EQ(file.GetLength(), 0u);
}

}  // namespace
