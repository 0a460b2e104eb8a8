/*
 * Checks the reading of well-known binary into lists of point arrays, and of single points out of
 * it. The Wkb builder writes each shape in either byte order, the small functions below it make
 * one fixture per geometry type, and Read runs the reader and frees the arrays. Good shapes are
 * read first. The same fixtures are then cut short, given false counts, nested too deeply or
 * replaced by random bytes, where a failed read must leave nothing of its own in the list.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <vector>

#include "gpk/canvas/wkb_reader.h"
#include "helpers/product_key.h"
#include "helpers/registry.h"
#include "helpers/tests/settings_folder.h"
#include "platform/kernel/crt.h"

namespace KORVANE_FILE_NAMESPACE {

using Bytes = std::vector<BYTE>;
using Part = std::vector<KcWPoint>;

// Writes well-known binary in one byte order.
class Wkb {
 public:
  explicit Wkb(bool bigEndian) : m_bigEndian(bigEndian) {}

  // Each geometry, nested ones included, starts with its own byte order mark (0 for big-endian, 1
  // for little-endian) and a 32-bit type, five bytes in all.
  Wkb& Header(DWORD type) {
    m_bytes.push_back(m_bigEndian ? 0 : 1);
    return UInt(type);
  }
  Wkb& UInt(DWORD value) { return Put(&value, 4); }
  Wkb& Point(double x, double y) { return Put(&x, 8).Put(&y, 8); }
  // A count followed by the coordinates is the body of a line string and also of each polygon
  // ring.
  Wkb& Points(const Part& points) {
    UInt(static_cast<DWORD>(points.size()));
    for (const KcWPoint& p : points) Point(p.x, p.y);
    return *this;
  }
  // The bytes go in unchanged, so a member built in the other byte order keeps it.
  Wkb& Append(const Bytes& bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
  }
  const Bytes& bytes() const { return m_bytes; }

 private:
  // Values are at most 8 bytes, the size of the buffer. The reversal for big-endian output takes
  // for granted that the machine itself is little-endian.
  Wkb& Put(const void* value, size_t size) {
    BYTE raw[8];
    std::memcpy(raw, value, size);
    if (m_bigEndian) std::reverse(raw, raw + size);
    m_bytes.insert(m_bytes.end(), raw, raw + size);
    return *this;
  }

  bool m_bigEndian;
  Bytes m_bytes;
};

const Part kLine = {{0, 0}, {10, 5}, {20, -5}};
// Rings are closed: the last point repeats the first.
const Part kOuter = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
const Part kHole = {{2, 2}, {4, 2}, {4, 4}, {2, 2}};

Bytes PointWkb(bool big) { return Wkb(big).Header(1).Point(1.5, -2.5).bytes(); }
Bytes LineWkb(bool big) { return Wkb(big).Header(2).Points(kLine).bytes(); }
Bytes PolygonWkb(bool big) {
  return Wkb(big).Header(3).UInt(2).Points(kOuter).Points(kHole).bytes();
}
// Five bytes of header, four of count and two whole points of 21 bytes each make 51.
Bytes MultiPointWkb(bool big) {
  return Wkb(big).Header(4).UInt(2).Header(1).Point(1, 2).Header(1).Point(3, 4).bytes();
}
Bytes MultiLineWkb(bool big) {
  return Wkb(big).Header(5).UInt(2).Header(2).Points(kLine).Header(2).Points(kHole).bytes();
}
// The members in the other byte order than the multipolygon itself.
Bytes MultiPolygonWkb(bool big) {
  return Wkb(big)
      .Header(6)
      .UInt(2)
      .Append(PolygonWkb(!big))
      .Append(Wkb(!big).Header(3).UInt(1).Points(kHole).bytes())
      .bytes();
}
Bytes CollectionWkb(bool big) {
  return Wkb(big).Header(7).UInt(2).Append(LineWkb(big)).Append(PointWkb(!big)).bytes();
}

// Copies the points out so that lists can be compared with plain vectors; the arrays stay with the
// list. GetNext moves the position on and makes it null after the last entry.
std::vector<Part> Parts(const KcWPointArrayDLP& list) {
  std::vector<Part> parts;
  for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
    const KcWPointArray* array = list.GetNext(position);
    parts.emplace_back(array->GetData(), array->GetData() + array->GetCount());
  }
  return parts;
}

// Reads with the default setting; the arrays are deleted afterwards.
struct Read {
  explicit Read(const Bytes& bytes)
      : ok(ReadWkbGeometry(bytes.data(), static_cast<UINT>(bytes.size()), list, 0)) {}
  ~Read() { list.DeleteAll(); }
  // Must stay declared before ok: members are initialized in the order of declaration, and the
  // initializer of ok already fills this list.
  KcWPointArrayDLP list;
  bool ok;
};

class WkbReader : public ::testing::Test {
 protected:
  void SetPolygonalOnly() {
    // With this value at 0 the reader accepts lines and polygons but refuses points, multipoints
    // and collections. The assertion only leaves this helper, not the test that calls it.
    ASSERT_TRUE(KcRegistry(HKEY_LOCAL_MACHINE).SetIntValue(kProductRegistryKey, "AllOgisToMultiPoly", 0));
  }
  helpers_test::SettingsFolder m_folder;
};

TEST_F(WkbReader, GeometriesReadIntoPartsInBothByteOrders) {
  struct {
    const char* name;
    Bytes (*make)(bool);
    // Each line and each ring becomes a part, in the order of the data, and a hole is a part like
    // any other. The points of a multipoint share a single part.
    std::vector<Part> parts;
  } cases[] = {
      {"point", PointWkb, {{{1.5, -2.5}}}},
      {"line string", LineWkb, {kLine}},
      {"polygon with a hole", PolygonWkb, {kOuter, kHole}},
      {"multipoint", MultiPointWkb, {{{1, 2}, {3, 4}}}},
      {"multilinestring", MultiLineWkb, {kLine, kHole}},
      {"multipolygon", MultiPolygonWkb, {kOuter, kHole, kHole}},
      {"collection of a line and a point", CollectionWkb, {kLine, {{1.5, -2.5}}}},
  };
  for (const auto& c : cases) {
    Read little(c.make(false)), big(c.make(true));
    ASSERT_TRUE(little.ok) << c.name;
    ASSERT_TRUE(big.ok) << c.name;
    // The little-endian result is compared with the expected parts and the big-endian one with the
    // little-endian one, so both are covered.
    EXPECT_EQ(Parts(little.list), c.parts) << c.name;
    EXPECT_TRUE(little.list.Equals(&big.list)) << c.name;
  }
  EXPECT_EQ(MultiPointWkb(false).size(), 51u);
}

TEST_F(WkbReader, PointsFromPointsAndMultipoints) {
  for (bool big : {false, true}) {
    KcWPoint point;
    const Bytes single = PointWkb(big);
    ASSERT_EQ(single.size(), 21u);
    EXPECT_TRUE(ReadWkbPoint(single.data(), 21, point));
    EXPECT_EQ(point, KcWPoint(1.5, -2.5));
    const Bytes multi = MultiPointWkb(big);
    // From a multipoint the first member is taken, here (1, 2).
    EXPECT_TRUE(ReadWkbPoint(multi.data(), static_cast<UINT>(multi.size()), point));
    EXPECT_EQ(point, KcWPoint(1, 2));
  }
  // The empty multipoint announces no members but has coordinates behind it. The reader must go by
  // the count and not pick those up.
  const Bytes line = LineWkb(false), empty = Wkb(false).Header(4).UInt(0).Point(0, 0).bytes();
  KcWPoint untouched(7, 7);
  EXPECT_FALSE(ReadWkbPoint(line.data(), static_cast<UINT>(line.size()), untouched));
  EXPECT_FALSE(ReadWkbPoint(empty.data(), static_cast<UINT>(empty.size()), untouched));
  EXPECT_FALSE(ReadWkbPoint(nullptr, 0, untouched));
  // The caller's point may be written only on success.
  EXPECT_EQ(untouched, KcWPoint(7, 7));
}

TEST_F(WkbReader, PolygonalSettingReadsOnlyLinesAndPolygons) {
  SetPolygonalOnly();
  Read polygon(PolygonWkb(true)), multi(MultiPolygonWkb(false)), line(LineWkb(false));
  EXPECT_TRUE(polygon.ok);
  EXPECT_EQ(Parts(polygon.list), (std::vector<Part>{kOuter, kHole}));
  EXPECT_TRUE(multi.ok);
  // The first polygon gives its outer ring and its hole, the second a single ring: three parts.
  EXPECT_EQ(multi.list.GetCount(), 3);
  EXPECT_TRUE(line.ok);
  for (const Bytes& refused : {PointWkb(false), MultiPointWkb(false), CollectionWkb(false)}) {
    Read read(refused);
    EXPECT_FALSE(read.ok);
    EXPECT_TRUE(read.list.IsEmpty());
  }
}

// Every fixture cut at every byte fails cleanly, and only what the call added
// is removed from the list.
TEST_F(WkbReader, CutDataFailsAndLeavesTheCallersArrays) {
  for (auto make : {PointWkb, LineWkb, PolygonWkb, MultiPointWkb, MultiLineWkb, MultiPolygonWkb,
                    CollectionWkb}) {
    const Bytes whole = make(false);
    for (size_t cut = 0; cut < whole.size(); ++cut) {
      KcWPointArrayDLP list;
      // This array is in the list before the call. After a failure it must be the only entry left
      // and the same object, which rules out clearing the whole list as a way to clean up.
      auto* callers = new KcWPointArray(2u);
      list.AddTail(callers);
      const Bytes part(whole.begin(), whole.begin() + cut);
      EXPECT_FALSE(ReadWkbGeometry(part.data(), static_cast<UINT>(cut), list, 0)) << cut;
      ASSERT_EQ(list.GetCount(), 1) << cut;
      EXPECT_EQ(list.GetHead(), callers);
      list.DeleteAll();
      // A cut multipoint still gives its first point once that is whole.
      KcWPoint point;
      // Header and count take 9 bytes and the first member 21, so the point is complete from 30
      // bytes on. The missing second member does not matter to ReadWkbPoint, while ReadWkbGeometry
      // still fails.
      const bool firstPointWhole = make == MultiPointWkb && cut >= 30;
      EXPECT_EQ(ReadWkbPoint(part.data(), static_cast<UINT>(cut), point), firstPointWhole) << cut;
    }
  }
}

TEST_F(WkbReader, CountsBeyondTheDataAreRefused) {
  // 4 is just more than the data holds. The others are aimed at the arithmetic: at 16 bytes a
  // point, 0x10000001 points come to 0x100000010 bytes, which wraps to 16 in 32 bits and would
  // look like one point that fits. From 0x80000000 on, a count turns negative when taken as
  // signed.
  const DWORD counts[] = {4, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x10000001};
  for (DWORD count : counts) {
    // The last shape has a valid ring count of 1 and puts the false number into the ring's point
    // count, which needs a check of its own.
    const Bytes shapes[] = {
        Wkb(false).Header(2).UInt(count).Point(1, 1).Point(2, 2).bytes(),
        Wkb(false).Header(3).UInt(count).Points(kHole).bytes(),
        Wkb(true).Header(4).UInt(count).Append(PointWkb(true)).bytes(),
        Wkb(false).Header(5).UInt(count).Append(LineWkb(false)).bytes(),
        Wkb(false).Header(6).UInt(count).Append(PolygonWkb(false)).bytes(),
        Wkb(true).Header(7).UInt(count).Append(LineWkb(true)).bytes(),
        Wkb(false).Header(3).UInt(1).UInt(count).Point(0, 0).bytes(),
    };
    for (const Bytes& bytes : shapes) {
      Read read(bytes);
      EXPECT_FALSE(read.ok) << count;
      EXPECT_TRUE(read.list.IsEmpty()) << count;
    }
  }
}

TEST_F(WkbReader, WrongMemberTypesDeepNestingAndGarbageFail) {
  // Members of the multi types must be of the matching single type, even when they are well formed
  // themselves.
  const Bytes lineInMultiPoint = Wkb(false).Header(4).UInt(1).Append(LineWkb(false)).bytes();
  const Bytes pointInMultiPolygon = Wkb(false).Header(6).UInt(1).Append(PointWkb(false)).bytes();
  const Bytes unknownType = Wkb(false).Header(99).Point(0, 0).bytes();
  for (const Bytes& bytes : {lineInMultiPoint, pointInMultiPolygon, unknownType}) {
    Read read(bytes);
    EXPECT_FALSE(read.ok);
  }

  // 100,000 nested collections take only 9 bytes each, but one recursive call per level could use
  // up the stack. The reader has to stop at a depth limit, and that limit must still allow the 8
  // levels tried below.
  Wkb nested(false);
  for (int i = 0; i < 100000; ++i) nested.Header(7).UInt(1);
  nested.Append(PointWkb(false));
  Read deep(nested.bytes());
  EXPECT_FALSE(deep.ok);
  Wkb shallow(false);
  for (int i = 0; i < 8; ++i) shallow.Header(7).UInt(1);
  shallow.Append(PointWkb(false));
  Read fine(shallow.bytes());
  EXPECT_TRUE(fine.ok);

  // The fixed seed gives the same bytes on each run, so a failing round can be repeated.
  korvane::CrtRandom random(3);
  for (int round = 0; round < 2000; ++round) {
    Bytes garbage(static_cast<size_t>(random.Next() % 80));
    for (BYTE& b : garbage) b = static_cast<BYTE>(random.Next());
    // A plausible header now and then, so that the bodies are reached too.
    if (garbage.size() > 5 && round % 2 == 0) {
      // Little-endian with a type from 1 to 7. Only even rounds come here, but as 7 is odd they
      // still reach all seven types.
      garbage[0] = 1;
      garbage[1] = static_cast<BYTE>(1 + round % 7);
      garbage[2] = garbage[3] = garbage[4] = 0;
    }
    Read read(garbage);
    // Random bytes may happen to form a valid geometry, so success is allowed; only a failure has
    // a required outcome, the empty list.
    if (!read.ok) {
      EXPECT_TRUE(read.list.IsEmpty());
    }
    KcWPoint point;
    // The result is not checked, since either answer can be right; the call only has to return.
    ReadWkbPoint(garbage.data(), static_cast<UINT>(garbage.size()), point);
  }
}

}  // namespace
