// Damaged and hostile input through the readers of result data: result
// packets, row layouts with rows, and value records (blobs among them). The
// committed fuzz corpora (files named "ok-..." must read whole, "bad-..." must
// fail) are replayed, and variants are made here from a sound packet (cut at
// every byte, each 2- and 4-byte field set to huge and negative values). Every
// case must fail cleanly: no crash, no block allocated beyond a small multiple
// of the input (a count is checked against the bytes left before anything is
// made for it), and no temporary blob file left once the rows are released.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "datapak/column_value.h"
#include "datapak/data_packet.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "datapak/temp_file.h"
#include "datapak/tests/allocation_probe.h"
#include "datapak/tests/damaged_input_support.h"
#include "datapak/tests/result_data_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

using datapak_test::AllocationProbe;
using datapak_test::Bytes;
using datapak_test::Corpus;
using datapak_test::CorpusFile;
using datapak_test::PatchedVariants;

// A pointer per value of at most 3 bytes, and the archive's buffer.
size_t AllocationBound(const Bytes& input) { return 3 * input.size() + 4096; }

// Temporary blob files go to a folder of their own, which must be empty again
// once every row read is released.
class ReaderFolder : public datapak_test::ScopedTestFolder {
 public:
  ReaderFolder() : m_blobs(Path() + "/blobs") {
    EXPECT_TRUE(KcTempFile::GetInstance()->SetTempFilePath(m_blobs.c_str()));
  }
  bool NoBlobFilesLeft() const { return std::filesystem::is_empty(m_blobs); }

 private:
  std::string m_blobs;
};

bool ReadPacket(const ReaderFolder& folder, const Bytes& bytes) {
  const std::string path = folder.File("case.pkt");
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bool read = false;
  {
    KcRowDLP rows;
    KcDataPacket packet(&rows);
    AllocationProbe probe;
    CString error("stale");
    read = packet.ReadFile(path.c_str(), nullptr, &error);
    EXPECT_LE(probe.Largest(), AllocationBound(bytes));
    if (!read) {
      EXPECT_TRUE(error.IsEmpty()) << "a damaged packet has no error text";
    }
  }
  EXPECT_TRUE(folder.NoBlobFilesLeft());
  return read;
}

// Reads records of one kind up to the end of the bytes: whether every byte
// went into a whole record.
template <class Read>
bool ReadStream(const ReaderFolder& folder, const Bytes& bytes, Read read) {
  bool whole = false;
  {
    AllocationProbe probe;
    CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    try {
      CArchive ar(&file, CArchive::load);
      read(ar, file);
      whole = true;
    } catch (CException* e) {
      e->Delete();
    }
    EXPECT_LE(probe.Largest(), AllocationBound(bytes));
  }
  EXPECT_TRUE(folder.NoBlobFilesLeft());
  return whole;
}

bool MoreToRead(CArchive& ar, CMemFile& file) {
  return !ar.IsBufferEmpty() || file.GetPosition() < file.GetLength();
}

bool ReadRows(const ReaderFolder& folder, const Bytes& bytes) {
  return ReadStream(folder, bytes, [](CArchive& ar, CMemFile& file) {
    KcRowInfo* layout = new KcRowInfo();
    try {
      layout->Serialize(ar);
      while (MoreToRead(ar, file)) {
        KcRow* row = new KcRow();
        try {
          row->Serialize(ar);
        } catch (...) {
          row->Release();
          throw;
        }
        row->SetRowInfo(layout);
        row->Release();
      }
    } catch (...) {
      layout->Release();
      throw;
    }
    layout->Release();
  });
}

bool ReadValues(const ReaderFolder& folder, const Bytes& bytes) {
  return ReadStream(folder, bytes, [](CArchive& ar, CMemFile& file) {
    while (MoreToRead(ar, file)) {
      KcColumnValue* value = new KcColumnValue();
      try {
        value->Serialize(ar);
      } catch (...) {
        value->Release();
        throw;
      }
      value->Release();
    }
  });
}

TEST(ResultDataDamagedInput, PacketCorpus) {
  ReaderFolder folder;
  const std::vector<CorpusFile> corpus = Corpus("packet");
  ASSERT_GT(corpus.size(), 20u);
  for (const CorpusFile& file : corpus) EXPECT_EQ(ReadPacket(folder, file.bytes), file.sound) << file.name;
}

TEST(ResultDataDamagedInput, RowCorpus) {
  ReaderFolder folder;
  const std::vector<CorpusFile> corpus = Corpus("row");
  ASSERT_GT(corpus.size(), 20u);
  for (const CorpusFile& file : corpus) EXPECT_EQ(ReadRows(folder, file.bytes), file.sound) << file.name;
}

TEST(ResultDataDamagedInput, ValueCorpus) {
  ReaderFolder folder;
  const std::vector<CorpusFile> corpus = Corpus("value");
  ASSERT_GT(corpus.size(), 20u);
  for (const CorpusFile& file : corpus) EXPECT_EQ(ReadValues(folder, file.bytes), file.sound) << file.name;
}

TEST(ResultDataDamagedInput, PacketVariants) {
  ReaderFolder folder;
  Bytes sound;
  for (const CorpusFile& file : Corpus("packet"))
    if (file.name == "ok-mixed") sound = file.bytes;
  ASSERT_FALSE(sound.empty()) << "no ok-mixed in the packet corpus";
  ASSERT_TRUE(ReadPacket(folder, sound));
  // A packet cut anywhere never reads.
  for (size_t cut = 0; cut < sound.size(); ++cut)
    EXPECT_FALSE(ReadPacket(folder, Bytes(sound.begin(), sound.begin() + static_cast<long>(cut)))) << cut;
  for (const Bytes& variant : PatchedVariants(sound)) ReadPacket(folder, variant);
}

TEST(ResultDataDamagedInput, RowAndValueVariants) {
  ReaderFolder folder;
  for (const CorpusFile& file : Corpus("row"))
    if (file.name == "ok-example")
      for (const Bytes& variant : PatchedVariants(file.bytes)) ReadRows(folder, variant);
  for (const CorpusFile& file : Corpus("value"))
    if (file.name == "ok-example")
      for (const Bytes& variant : PatchedVariants(file.bytes)) ReadValues(folder, variant);
}

}  // namespace
