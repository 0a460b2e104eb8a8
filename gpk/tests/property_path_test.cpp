/*
 * Checks chains of property ids in their archive, optional and XML forms, and the splitting of
 * dotted names into tokens. The helpers give two views of a chain: one builds it from ids and one
 * flattens it back, while a third builds the expected bytes by hand. The archive tests compare
 * both views, so an error in writing cannot be hidden by a matching error in reading.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gpk/props/property_path.h"
#include "gpk/props/tokenizer.h"
#include "gpk/tests/archive_bytes.h"
#include "gpk/tests/xml_body.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Bytes;
using gpk_test::Cat;
using gpk_test::LE;

// The first id makes the head and the others are appended to it. The list must hold at least one
// id, because begin() is dereferenced before any check. The returned pointer holds only the head,
// and the rest of the chain hangs from it.
std::unique_ptr<KcPropertyPath> Path(std::initializer_list<LONG> ids) {
  auto it = ids.begin();
  std::unique_ptr<KcPropertyPath> path(new KcPropertyPath(*it));
  for (++it; it != ids.end(); ++it) path->Append(new KcPropertyPath(*it));
  return path;
}

// Ids come out from head to tail, and a null path gives an empty vector.
std::vector<LONG> Ids(const KcPropertyPath* path) {
  std::vector<LONG> ids;
  for (; path != nullptr; path = path->GetNext()) ids.push_back(path->GetDispId());
  return ids;
}

// The record of a path whose nodes have the given ids and reserved values.
Bytes Record(WORD version, DWORD count, std::initializer_list<std::pair<int, int>> nodes) {
  // The version comes before the count. The count is a separate argument rather than the number of
  // nodes, so that a test can build a record whose count does not match its data.
  Bytes bytes = Cat({LE(version), LE(count)});
  for (const auto& [dispId, reserved] : nodes) bytes = Cat({bytes, LE(dispId), LE(reserved)});
  return bytes;
}

TEST(PropertyPath, ThreeNodesAreWrittenAsTheirRecordAndReadBack) {
  const auto path = Path({21, 1001, -7});
  // Nodes made from an id alone are written with a reserved value of 0.
  const Bytes expected = Record(0x0100, 3, {{21, 0}, {1001, 0}, {-7, 0}});
  const Bytes written = gpk_test::Store([&](CArchive& ar) { path->Serialize(ar); });
  EXPECT_EQ(written, expected);

  // The starting id 0 must not appear among the ids after loading, as reading replaces the node's
  // own id too.
  KcPropertyPath loaded(0);
  gpk_test::Load(written, [&](CArchive& ar) { loaded.Serialize(ar); });
  EXPECT_EQ(Ids(&loaded), (std::vector<LONG>{21, 1001, -7}));
  EXPECT_EQ(gpk_test::Store([&](CArchive& ar) { loaded.Serialize(ar); }), expected);
}

TEST(PropertyPath, ReservedValuesSurviveTheRoundTripByteForByte) {
  // Nonzero reserved values show that they are carried along, both through loading and through
  // Clone, and not just rewritten as 0.
  const Bytes record = Record(0x0100, 2, {{5, 17}, {6, -1}});
  KcPropertyPath loaded(99);
  loaded.Append(new KcPropertyPath(98));  // replaced by what is read
  gpk_test::Load(record, [&](CArchive& ar) { loaded.Serialize(ar); });
  EXPECT_EQ(Ids(&loaded), (std::vector<LONG>{5, 6}));
  EXPECT_EQ(gpk_test::Store([&](CArchive& ar) { loaded.Serialize(ar); }), record);
  const std::unique_ptr<KcPropertyPath> copy(loaded.Clone());
  EXPECT_EQ(gpk_test::Store([&](CArchive& ar) { copy->Serialize(ar); }), record);
}

// The optional form is a 0 byte for a null path, or a 1 byte followed by the ordinary record.
TEST(PropertyPath, OptionalFormMarksAPathWithOneByte) {
  const auto path = Path({3});
  EXPECT_EQ(
      gpk_test::Store([&](CArchive& ar) { ar << static_cast<const KcPropertyPath*>(nullptr); }),
      Bytes{0x00});
  EXPECT_EQ(
      gpk_test::Store([&](CArchive& ar) { ar << static_cast<const KcPropertyPath*>(path.get()); }),
      Cat({Bytes{0x01}, Record(0x0100, 1, {{3, 0}})}));

  // A 0 byte gives no path and leaves the next byte unread.
  KcPropertyPath* read = reinterpret_cast<KcPropertyPath*>(1);
  BYTE next = 0;
  gpk_test::Load(Bytes{0x00, 0xAB}, [&](CArchive& ar) { ar >> read >> next; });
  // The pointer started out non-null, so null here shows that the operator assigned it.
  EXPECT_EQ(read, nullptr);
  EXPECT_EQ(next, 0xAB);

  gpk_test::Load(Cat({Bytes{0x01}, Record(0x0100, 2, {{8, 0}, {9, 0}})}),
                 [&](CArchive& ar) { ar >> read; });
  // The operator created this path and the caller must free it.
  const std::unique_ptr<KcPropertyPath> owned(read);
  EXPECT_EQ(Ids(owned.get()), (std::vector<LONG>{8, 9}));
}

TEST(PropertyPath, DamagedRecordsAreRefused) {
  // Each call reads into a new path, so one refused record cannot affect the next.
  const auto readInto = [](CArchive& ar) {
    KcPropertyPath path(0);
    path.Serialize(ar);
  };
  gpk_test::ExpectUnknownFormat(Record(0x0101, 1, {{1, 0}}), readInto);
  // A path has at least one node, so a count of 0 is a format error and not an empty path.
  gpk_test::ExpectUnknownFormat(Record(0x0100, 0, {}), readInto);

  const Bytes whole = Record(0x0100, 2, {{1, 0}, {2, 0}});
  // Each proper prefix, from no bytes to one byte short, must end in endOfFile. The full length is
  // left out because it is a valid record.
  for (size_t cut = 0; cut < whole.size(); ++cut)
    gpk_test::ExpectArchiveException(Bytes(whole.begin(), whole.begin() + cut),
                                     CArchiveException::endOfFile, readInto);
  // A count far beyond the data ends at the end of the archive.
  gpk_test::ExpectArchiveException(Record(0x0100, 0xFFFFFFFF, {{1, 0}, {2, 0}}),
                                   CArchiveException::endOfFile, readInto);
  // The optional form owns nothing after a failed read.
  gpk_test::ExpectArchiveException(Cat({Bytes{0x01}, Record(0x0100, 3, {{1, 0}})}),
                                   CArchiveException::endOfFile, [](CArchive& ar) {
                                     KcPropertyPath* path = nullptr;
                                     ar >> path;
                                   });
}

// One nested call per node would need 200000 stack frames for a copy or a deletion. Both chains
// are freed when the test ends, so the destructor is exercised as well.
TEST(PropertyPath, LongChainsAreCopiedAndFreedWithoutDeepRecursion) {
  constexpr DWORD kNodes = 200000;
  Bytes record = Cat({LE(WORD{0x0100}), LE(kNodes)});
  // The bytes are appended in place, since Record copies everything gathered so far for each node.
  for (DWORD i = 0; i < kNodes; ++i) {
    const Bytes node = Cat({LE(static_cast<int>(i)), LE(0)});
    record.insert(record.end(), node.begin(), node.end());
  }
  KcPropertyPath loaded(0);
  gpk_test::Load(record, [&](CArchive& ar) { loaded.Serialize(ar); });
  const std::unique_ptr<KcPropertyPath> copy(loaded.Clone());
  DWORD count = 0;
  for (const KcPropertyPath* node = copy.get(); node != nullptr; node = node->GetNext()) ++count;
  EXPECT_EQ(count, kNodes);
}

// Nodes appear as sibling elements in path order, and the reserved values are not written.
TEST(PropertyPath, StoresOneDispIdElementPerNode) {
  const auto path = Path({21, 1001});
  EXPECT_EQ(gpk_test::XmlBody([&](KcXMLArchive& archive) { archive.Store("path", *path); }),
            "<TSK:path><TSK:dispId>21</TSK:dispId><TSK:dispId>1001</TSK:dispId></TSK:path>");
}

TEST(Tokenizer, SplitsAtAnyDelimiterAndStaysDone) {
  CTokenizer names("FillStyle.Color");
  EXPECT_STREQ(names.Next("."), "FillStyle");
  EXPECT_STREQ(names.Next("."), "Color");
  EXPECT_EQ(names.Next("."), nullptr);
  EXPECT_EQ(names.Next("."), nullptr);

  // Delimiters at the ends are skipped and a run such as ";;" counts as one break, so no empty
  // tokens appear.
  CTokenizer list("  a, b;;c ");
  EXPECT_STREQ(list.Next(" ,;"), "a");
  EXPECT_STREQ(list.Next(" ,;"), "b");
  EXPECT_STREQ(list.Next(" ,;"), "c");
  EXPECT_EQ(list.Next(" ,;"), nullptr);

  CTokenizer empty(nullptr);
  EXPECT_EQ(empty.Next("."), nullptr);
  CTokenizer onlyDelimiters("...");
  EXPECT_EQ(onlyDelimiters.Next("."), nullptr);

  // A delimiter is a whole character: the multibyte "é" does not split at
  // the bytes it shares with "è".
  CTokenizer accented("caf\xC3\xA9\xC3\xA8th\xC3\xA9");
  // Both letters begin with the byte C3. Splitting at single bytes would already stop after "caf",
  // whereas only the full pair C3 A8 may end this token.
  EXPECT_STREQ(accented.Next("\xC3\xA8"), "caf\xC3\xA9");
  EXPECT_STREQ(accented.Next("\xC3\xA8"), "th\xC3\xA9");
}

// Each tokenizer keeps its own position, unlike strtok with its single hidden one, so interleaved
// calls do not disturb each other.
TEST(Tokenizer, TwoTokenizersWalkSideBySide) {
  CTokenizer first("a.b.c");
  CTokenizer second("x.y");
  EXPECT_STREQ(first.Next("."), "a");
  EXPECT_STREQ(second.Next("."), "x");
  EXPECT_STREQ(first.Next("."), "b");
  EXPECT_STREQ(second.Next("."), "y");
  EXPECT_STREQ(first.Next("."), "c");
  EXPECT_EQ(second.Next("."), nullptr);
}

}  // namespace
