// Damaged and hostile input through the compound file and cellset readers:
// the committed fuzz corpora (files named "ok-..." must read, "bad-..." must
// fail) and variants made here from sound files (cut at every byte, counts
// and sizes set to huge and negative values). Every case must fail cleanly,
// and no reader may allocate a block larger than its input (plus the
// archive's buffer of 4 KB).
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "allocation_probe.h"
#include "datapak/cellset.h"
#include "datapak/compound_file.h"
#include "datapak/tests/damaged_input_support.h"

namespace KORVANE_FILE_NAMESPACE {

using datapak_test::AllocationProbe;
using datapak_test::Bytes;
using datapak_test::Corpus;
using datapak_test::CorpusFile;
using datapak_test::CutAndPatchedVariants;
using datapak_test::ScopedTestFolder;

constexpr size_t kArchiveBuffer = 4096;

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Reads the bytes as a compound file from disk: the result of ReadFile, with
// the largest block allocated meanwhile checked.
bool ReadCompoundFile(const ScopedTestFolder& folder, const Bytes& bytes) {
  const std::string path = folder.File("case.kor");
  WriteBytes(path, bytes);
  KcCompoundFile file(path.c_str());
  bool read;
  {
    AllocationProbe probe;
    read = file.ReadFile();
    EXPECT_LE(probe.Largest(), bytes.size() + kArchiveBuffer);
  }
  EXPECT_TRUE(file.GetLastError().IsEmpty());
  if (!read) {
    EXPECT_EQ(file.GetStreamCount(), 0) << "a damaged file gives no entries";
  }
  return read;
}

// Reads the bytes as a cellset record: whether it was read whole. A reader may
// fail only with the class library's exceptions.
bool ReadCellset(const Bytes& bytes) {
  KcCellset* cellset = new KcCellset;
  bool read = false;
  {
    AllocationProbe probe;
    try {
      datapak_test::Load(bytes, [&](CArchive& ar) { cellset->Serialize(ar); });
      read = true;
    } catch (CException* e) {
      e->Delete();
    }
    EXPECT_LE(probe.Largest(), bytes.size() + kArchiveBuffer);
  }
  cellset->Release();
  return read;
}

TEST(DamagedInput, CompoundFileCorpus) {
  ScopedTestFolder folder;
  const std::vector<CorpusFile> corpus = Corpus("compound_file");
  ASSERT_GT(corpus.size(), 20u);
  for (const CorpusFile& file : corpus) EXPECT_EQ(ReadCompoundFile(folder, file.bytes), file.sound) << file.name;
}

TEST(DamagedInput, CellsetCorpus) {
  const std::vector<CorpusFile> corpus = Corpus("cellset");
  ASSERT_GT(corpus.size(), 20u);
  for (const CorpusFile& file : corpus) EXPECT_EQ(ReadCellset(file.bytes), file.sound) << file.name;
}

TEST(DamagedInput, CompoundFileVariants) {
  ScopedTestFolder folder;
  const std::string path = folder.File("sound.kor");
  {
    KcCompoundFile file(path.c_str());
    ASSERT_TRUE(file.OpenForWrite());
    ASSERT_TRUE(file.WriteHeader("RIRIRAVI", 0x0200));
    ASSERT_TRUE(file.WriteStream("access.kwa", "RIRIRAVIACCESS"));
    ASSERT_TRUE(file.WriteStream("Scene1.scn", CString("KORSCENE\0\1", 10)));
    ASSERT_TRUE(file.Close());
  }
  const Bytes sound = datapak_test::ReadFileBytes(path);
  ASSERT_TRUE(ReadCompoundFile(folder, sound));
  for (const Bytes& variant : CutAndPatchedVariants(sound)) ReadCompoundFile(folder, variant);
  // A cut file never reads.
  for (size_t cut = 0; cut < sound.size(); ++cut)
    EXPECT_FALSE(ReadCompoundFile(folder, Bytes(sound.begin(), sound.begin() + static_cast<long>(cut))))
        << cut;
}

TEST(DamagedInput, CellsetVariants) {
  const std::vector<CorpusFile> corpus = Corpus("cellset");
  for (const CorpusFile& file : corpus) {
    if (file.name != "ok-example") continue;
    for (const Bytes& variant : CutAndPatchedVariants(file.bytes)) ReadCellset(variant);
    for (size_t cut = 0; cut < file.bytes.size(); ++cut)
      EXPECT_FALSE(ReadCellset(Bytes(file.bytes.begin(), file.bytes.begin() + static_cast<long>(cut))))
          << cut;
    return;
  }
  FAIL() << "no ok-example in the cellset corpus";
}

TEST(DamagedInput, DeeplyNestedMembersAreRefused) {
  // Each level: the version, three empty texts, a list of one child.
  const Bytes level = {0x00, 0x01, 0, 0, 0, 0x00, 0x01, 1, 0};
  Bytes member;
  for (int depth = 0; depth < 100000; ++depth) member.insert(member.end(), level.begin(), level.end());
  member.insert(member.end(), {0x00, 0x01, 0, 0, 0, 0x00, 0x01, 0, 0});
  KcMember read;
  bool refused = false;
  try {
    datapak_test::Load(member, [&](CArchive& ar) { read.Serialize(ar); });
  } catch (CException* e) {
    e->Delete();
    refused = true;
  }
  EXPECT_TRUE(refused);
}

TEST(DamagedInput, AllocationsAreMeasured) {
  if (!AllocationProbe::Available()) GTEST_SKIP() << "measured only under AddressSanitizer";
  AllocationProbe probe;
  std::vector<char> block(12345);
  EXPECT_GE(probe.Largest(), 12345u);
}

}  // namespace
