// Result records read and written through the buffers of result data:
// packets larger than the packet reader's buffer (texts, raw bytes and blobs
// longer than it, records across each refill), the same packets cut anywhere,
// records read from an archive that end exactly where they end, the scan for
// plain text at every length, and temporary files made open for their maker.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "datapak/blob.h"
#include "datapak/column_value.h"
#include "datapak/data_locale.h"
#include "datapak/data_packet.h"
#include "datapak/record_reader.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "datapak/temp_file.h"
#include "datapak/tests/result_data_test_support.h"
#include "datapak/ui_utilities.h"

namespace KORVANE_FILE_NAMESPACE {

using datapak_test::FileBytes;
using datapak_test::WriteFileBytes;

using datapak_test::AsString;
using datapak_test::Bytes;
using datapak_test::Cat;
using datapak_test::LE;

// The packet reader reads a buffer of 256 KB at a time.
constexpr size_t kReaderBuffer = 256 * 1024;

template <class T>
Bytes Record(T* object) {
  // Gives the bytes an object stores. The tests compare rows and values through these bytes rather
  // than field by field.
  return datapak_test::Store([&](CArchive& ar) { object->Serialize(ar); });
}

// The order matters: ReadInSteps turns step % 4 into one of these, so a new kind needs the modulus
// changed too.
enum class Step { Take, Read, Text, Some };

// Reads the bytes in steps of every kind and many sizes; each step's bytes
// must be the next ones of the input.
void ReadInSteps(korvane::RecordReader& in, const std::string& input, size_t largestTake) {
  // There are 16 sizes and 4 kinds, so each size always meets the same kind: Take gets 1, 13, 300
  // and 65, Read gets 2, 64, 5 and 2000. Adding or moving an entry changes these pairs.
  const size_t sizes[] = {1, 2, 3, 8, 13, 64, 100, 7, 300, 5, 1, 63, 65, 2000, 4, 129};
  size_t at = 0;
  for (size_t step = 0; at < input.size(); ++step) {
    const Step kind = static_cast<Step>(step % 4);
    // Clipped to what is left, so the last step ends exactly at the end of the input.
    size_t size = std::min(sizes[step % std::size(sizes)], input.size() - at);
    // Take hands out its bytes as one block, so its size is held to what the caller says the
    // buffer can give at once.
    if (kind == Step::Take) size = std::min(size, largestTake);
    // Asks whether the input still has this many bytes, not whether the buffer holds them: 2000
    // must pass with a buffer of 64.
    in.Require(size);
    std::string got;
    switch (kind) {
      case Step::Take:
        got.assign(reinterpret_cast<const char*>(in.Take(size)), size);
        break;
      case Step::Read:
        got.resize(size);
        in.Read(got.data(), size);
        break;
      case Step::Text: {
        CString text;
        in.ReadText(size, text);
        got = AsString(text);
        break;
      }
      case Step::Some: {
        // TakeSome may give fewer bytes than asked but never none, or the loop would not advance.
        // The size is then set to the count received, so that the comparison and the next position
        // follow it.
        size_t taken = 0;
        const BYTE* bytes = in.TakeSome(size, taken);
        ASSERT_GE(taken, 1u);
        ASSERT_LE(taken, size);
        got.assign(reinterpret_cast<const char*>(bytes), taken);
        size = taken;
        break;
      }
    }
    // A failed ASSERT leaves this helper only; the calling test goes on with its next capacity.
    ASSERT_EQ(got, input.substr(at, size)) << "step " << step << " at " << at;
    at += size;
  }
  EXPECT_NO_THROW(in.Require(0));
  try {
    // Nothing is left, so asking for one byte must throw, while asking for none, just above, must
    // not.
    in.Require(1);
    ADD_FAILURE() << "a byte past the end";
  } catch (CArchiveException* e) {
    EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
    // Class library exceptions are thrown by pointer, and the handler that ends them has to delete
    // them.
    e->Delete();
  }
}

TEST(RecordBuffers, ReadersGiveTheBytesInOrderWhateverTheirBuffer) {
  std::string input(9000, '\0');
  // Since 251 is prime, the bytes (0, 131, 11, ...) repeat every 251 positions, which fits none of
  // the buffer sizes. A block read twice or skipped at a refill therefore shows. Zero bytes and
  // bytes above 127 occur as well.
  for (size_t at = 0; at < input.size(); ++at) input[at] = static_cast<char>(at * 131 % 251);
  // Runs from 64 bytes, with many refills, to 20000, which holds the whole input of 9000 at once.
  for (const size_t capacity : {64, 65, 67, 100, 128, 1000, 4096, 20000}) {
    // The file works directly on the memory of input, which must stay alive and keep its size
    // while the reader is in use.
    CMemFile file(reinterpret_cast<BYTE*>(input.data()), static_cast<UINT>(input.size()));
    std::vector<BYTE> buffer(capacity);
    korvane::FileRecordReader in(file, buffer.data(), capacity);
    ReadInSteps(in, input, std::min<size_t>(capacity, korvane::RecordReader::kLargestTake));
  }
  // From an archive, exactly the bytes read: the archive goes on right after.
  const Bytes bytes = Cat({Bytes(input.begin(), input.end()), {0x5A}});
  datapak_test::Load(bytes, [&](CArchive& ar) {
    {
      // The reader lives in a block of its own, so it is gone before the archive is used directly
      // again.
      korvane::ArchiveRecordReader in(ar);
      // These add up to 3575 bytes, which leaves 5425 for the single ReadText that follows.
      const size_t sizes[] = {3, 1500, 1, 64, 2000, 7};
      size_t at = 0;
      for (size_t step = 0; step < std::size(sizes); ++step) {
        std::string got(sizes[step], '\0');
        in.Read(got.data(), got.size());
        EXPECT_EQ(got, input.substr(at, got.size()));
        at += got.size();
      }
      CString text;
      in.ReadText(input.size() - at, text);
      EXPECT_EQ(AsString(text), input.substr(at));
    }
    BYTE after = 0;
    ar >> after;
    EXPECT_EQ(after, 0x5A);
  });
}

// Temporary files go to a folder of their own, apart from the packets.
class BlobFolder : public datapak_test::ScopedTestFolder {
 public:
  // Path() can be used here because the base class is built before the members. The check is an
  // EXPECT since ASSERT cannot return from a constructor. The folder is set on the shared service,
  // so it applies to temporary files made anywhere in the process.
  BlobFolder() : m_blobs(Path() + "/blobs") {
    EXPECT_TRUE(KcTempFile::GetInstance()->SetTempFilePath(m_blobs.c_str()));
  }
  const std::string& Blobs() const { return m_blobs; }
  // is_empty throws for a folder that does not exist, so a true result also means the folder is
  // there.
  bool NoBlobFilesLeft() const { return std::filesystem::is_empty(m_blobs); }

 private:
  std::string m_blobs;
};

// Seven and 26 share no factor, so all 26 letters appear before the text repeats; seed 0 gives a,
// h, o, v, c. The seed shifts the start, which tells neighbouring rows apart. No zero byte occurs,
// so c_str() passes the whole text.
std::string Pattern(size_t length, int seed) {
  std::string text(length, ' ');
  for (size_t at = 0; at < length; ++at)
    text[at] = static_cast<char>('a' + (at * 7 + static_cast<size_t>(seed)) % 26);
  return text;
}

// Rows of texts, raw bytes, blobs, nested rows and nulls whose lengths step
// across every length form of the records and the reader's buffer.
class BigResult {
 public:
  explicit BigResult(const BlobFolder& folder) : m_layout(new KcRowInfo()) {
    // Column 4 is never set, and column 2 only in rows with an even seed; these are the nulls.
    m_layout->SetColumnCount(5);
    // The last length, 300000, is more than the reader's 262,144 bytes, so one value alone spans a
    // refill.
    const size_t lengths[] = {0, 1, 7, 8, 9, 15, 16, 254, 255, 256, 65533, 65534, 65535, 70000, 300000};
    const size_t blobSizes[] = {0, 1, 4096, 70000, 300000};
    int seed = 0;
    for (size_t length : lengths) {
      // The seed runs on across the lengths, giving 45 rows numbered 0 to 44.
      for (int copy = 0; copy < 3; ++copy, ++seed) {
        KcRow* row = new KcRow();
        row->SetRowInfo(m_layout);
        row->GetColumnValue(0)->SetStringValue(Pattern(length, seed).c_str());
        const std::string raw =
            Pattern(lengths[(static_cast<size_t>(seed) * 5) % std::size(lengths)], seed + 1);
        row->GetColumnValue(1)->SetRawData(raw.data(), static_cast<LONG>(raw.size()));
        // Halving the even seeds walks through the blob sizes in turn: 0, 2, 4, 6 and 8 give 0, 1,
        // 4096, 70000 and 300000. The seed in the file name gives each blob its own source file.
        if (seed % 2 == 0) {
          const std::string bytes =
              Pattern(blobSizes[static_cast<size_t>(seed / 2) % std::size(blobSizes)], seed);
          KcBlob* blob =
              KcBlob::CreateBlob(folder.File("source" + std::to_string(seed)).c_str(),
                                 CString(bytes.data(), static_cast<int>(bytes.size())), false, false);
          row->GetColumnValue(2)->SetBlob("source", blob);
          // Drops the maker's reference; the column value keeps the blob for as long as the row
          // needs it. The nested row and the row itself are handed over in the same way.
          blob->Release();
        }
        KcRow* nested = new KcRow();
        nested->SetRowInfo(m_layout);
        nested->GetColumnValue(0)->SetStringValue(Pattern(static_cast<size_t>(seed), seed).c_str());
        row->GetColumnValue(3)->SetRow(nested);
        nested->Release();
        m_rows.AddTail(row);
        row->Release();
      }
    }
  }
  // Runs before m_rows is destroyed, so the rows must hold the layout by references of their own.
  ~BigResult() { m_layout->Release(); }
  KcRowDLP& Rows() { return m_rows; }

 private:
  KcRowInfo* m_layout;
  KcRowDLP m_rows;
};

std::vector<Bytes> RecordsOf(const KcRowDLP& rows) {
  std::vector<Bytes> records;
  KcRowDLPiter iter(&rows);
  while (KcRow* row = iter()) records.push_back(Record(row));
  return records;
}

TEST(RecordBuffers, PacketsLargerThanTheReadersBufferReadWhole) {
  BlobFolder folder;
  std::vector<Bytes> written;
  const std::string path = folder.File("big.pkt");
  {
    BigResult result(folder);
    // Taken before writing, because the rows end with this block while their expected bytes are
    // needed afterwards.
    written = RecordsOf(result.Rows());
    KcDataPacket writer(&result.Rows());
    ASSERT_TRUE(writer.WriteFile(path.c_str(), true, 0, -1, KcDataPacket::eBinaryFormat, nullptr));
  }
  const Bytes file = FileBytes(path);
  // Makes sure the packet is over 1 MB, so that reading it takes several refills; with a smaller
  // result the test would pass without trying them.
  ASSERT_GT(file.size(), 4 * kReaderBuffer);

  {
    KcRowDLP read;
    KcDataPacket reader(&read);
    ASSERT_TRUE(reader.ReadFile(path.c_str(), nullptr, nullptr));
    EXPECT_EQ(RecordsOf(read), written);
  }
  // The same body through a class library archive, which is read exactly.
  {
    KcRowDLP read;
    KcDataPacket reader(&read);
    // The marker after the packet shows that Serialize takes no byte beyond its own, since the
    // archive must deliver it next.
    datapak_test::Load(Cat({file, LE<uint32_t>(0xC0FFEE)}), [&](CArchive& ar) {
      reader.Serialize(ar);
      DWORD after = 0;
      ar >> after;
      EXPECT_EQ(after, 0xC0FFEEu);
    });
    EXPECT_EQ(RecordsOf(read), written);
  }
  // Checked once both lists of read rows are gone, as the temporary blob files are removed with
  // the rows that own them.
  EXPECT_TRUE(folder.NoBlobFilesLeft());
}

TEST(RecordBuffers, LargePacketsCutAnywhereFailCleanly) {
  BlobFolder folder;
  const std::string path = folder.File("big.pkt");
  {
    BigResult result(folder);
    KcDataPacket writer(&result.Rows());
    ASSERT_TRUE(writer.WriteFile(path.c_str(), true, 0, -1, KcDataPacket::eBinaryFormat, nullptr));
  }
  const Bytes file = FileBytes(path);
  std::vector<size_t> cuts;
  // Cuts two bytes before to two bytes after each of four refill points, 20 in all. The packet
  // must stay longer than the largest, 1,048,578, since each cut becomes an iterator into it.
  for (size_t boundary = kReaderBuffer; boundary <= 4 * kReaderBuffer; boundary += kReaderBuffer)
    for (size_t at = boundary - 2; at <= boundary + 2; ++at) cuts.push_back(at);
  // Spreads further cuts evenly over the packet. The step is nonzero as long as the file has at
  // least 37 bytes.
  for (size_t at = 1; at < file.size(); at += file.size() / 37) cuts.push_back(at);
  cuts.push_back(file.size() - 1);
  for (const size_t cut : cuts) {
    WriteFileBytes(folder.File("cut.pkt"), Bytes(file.begin(), file.begin() + static_cast<long>(cut)));
    {
      // Rows read before the cut may already own blob files, so the list has to go before the
      // folder is checked.
      KcRowDLP read;
      KcDataPacket reader(&read);
      // The old text shows that a failed read clears the error string instead of leaving it alone.
      CString error("stale");
      EXPECT_FALSE(reader.ReadFile(folder.File("cut.pkt").c_str(), nullptr, &error)) << cut;
      EXPECT_TRUE(error.IsEmpty());
    }
    EXPECT_TRUE(folder.NoBlobFilesLeft()) << cut;
  }
}

TEST(RecordBuffers, RecordsReadFromAnArchiveEndWhereTheyEnd) {
  BlobFolder folder;
  KcColumnValue* text = new KcColumnValue();
  text->SetStringValue(Pattern(5000, 3).c_str());
  KcColumnValue* raw = new KcColumnValue();
  const std::string bytes = Pattern(3000, 4);
  raw->SetRawData(bytes.data(), static_cast<LONG>(bytes.size()));
  const Bytes records = Cat({Record(text), Record(raw), LE<uint32_t>(0xFEEDu)});
  datapak_test::Load(records, [&](CArchive& ar) {
    // Follows the order in which the two records were joined. If the first read took a byte too
    // many, the second value and the marker would both be wrong.
    for (KcColumnValue* expected : {text, raw}) {
      KcColumnValue* read = new KcColumnValue();
      read->Serialize(ar);
      EXPECT_EQ(Record(read), Record(expected));
      read->Release();
    }
    DWORD after = 0;
    ar >> after;
    EXPECT_EQ(after, 0xFEEDu);
  });
  text->Release();
  raw->Release();
}

// Texts of every short length with one byte of interest at each position
// read and write as the UTF-8 conversions have it: plain and well-formed
// text stays, bytes that are not UTF-8 become U+FFFD, a zero byte ends the
// text.
TEST(RecordBuffers, TextsAreScannedAtEveryLengthAndPosition) {
  // The zero byte is built by count, since a plain "\0" literal would make an empty string. Of the
  // others, 80 and FF cannot stand alone in UTF-8, C3 A9 is one well-formed letter, and 7F is the
  // highest ASCII value.
  const std::string marks[] = {std::string(1, '\0'), "\x80", "\xFF", "\xC3\xA9", "\x7F"};
  for (size_t length = 0; length <= 24; ++length) {
    // Includes at == length, which puts the mark after the last letter. No text exceeds 26 bytes,
    // so its length fits the record's single length byte.
    for (size_t at = 0; at <= length; ++at) {
      for (const std::string& mark : marks) {
        std::string bytes = Pattern(length, static_cast<int>(at));
        bytes.insert(at, mark);
        const CString text(bytes.data(), static_cast<int>(bytes.size()));
        const Bytes record =
            Cat({{0x00, 0x02, 0x01, static_cast<BYTE>(bytes.size())}, datapak_test::Text(bytes)});
        KcColumnValue* read = new KcColumnValue();
        datapak_test::Load(record, [&](CArchive& ar) { read->Serialize(ar); });
        EXPECT_EQ(AsString(*read->GetStringValue()), AsString(KcUtils::UTFEIGHT2T(text)))
            << length << " " << at;

        KcColumnValue* written = new KcColumnValue();
        written->SetStringValue(text);  // up to a zero byte
        // Going through GetString() without a length cuts the expected text at the first zero
        // byte, just as the stored value is cut.
        const CString stored = KcUtils::T2UTFEIGHT(CString(text.GetString()));
        EXPECT_EQ(Record(written), Cat({{0x00, 0x02, 0x01, static_cast<BYTE>(stored.GetLength())},
                                        datapak_test::Text(AsString(stored))}))
            << length << " " << at;
        read->Release();
        written->Release();
      }
    }
  }
}

TEST(RecordBuffers, ValuesOfRowsReadFromAPacketOutliveTheirRow) {
  BlobFolder folder;
  KcRowInfo* layout = new KcRowInfo();
  layout->SetColumnCount(3);
  KcRowDLP written;
  KcRow* row = new KcRow();
  row->SetRowInfo(layout);
  row->GetColumnValue(0)->SetStringValue("kept");
  row->GetColumnValue(2)->SetStringValue("dropped");
  written.AddTail(row);
  row->Release();
  layout->Release();
  KcDataPacket writer(&written);
  // An unusual symbol, so that finding it again at the end shows the locale came with the packet.
  writer.GetDataLocale()->SetDecimalSymbol('#');
  const std::string path = folder.File("one.pkt");
  ASSERT_TRUE(writer.WriteFile(path.c_str(), true, 0, -1, KcDataPacket::eBinaryFormat, nullptr));

  KcColumnValue* kept = nullptr;
  {
    KcRowDLP read;
    KcDataPacket reader(&read);
    ASSERT_TRUE(reader.ReadFile(path.c_str(), nullptr, nullptr));
    kept = read.GetHead()->GetColumnValue(0);
    // The list and its rows end with this block; without a reference of its own the value would go
    // with them.
    kept->AddRef();
  }
  CString text;
  EXPECT_TRUE(kept->GetValue(text));
  EXPECT_EQ(AsString(text), "kept");
  // The packet's locale lives on with the value.
  ASSERT_NE(kept->GetDataLocale(), nullptr);
  EXPECT_EQ(kept->GetDataLocale()->GetDecimalSymbol(), '#');
  kept->Release();
}

TEST(RecordBuffers, TemporaryFilesAreMadeOpenForTheirMakerAlone) {
  BlobFolder folder;
  KcTempFile* service = KcTempFile::GetInstance();
  CString name;
  // Returns an open descriptor, negative on failure, and fills in the name. The caller has to
  // close it.
  const int descriptor = service->CreateTempFile("~kblob", name);
  ASSERT_GE(descriptor, 0);
  // Numbers start at 1 in the new folder and are shared by all the calls below, so adding or
  // moving a call that makes a temporary file changes the names expected after it.
  EXPECT_EQ(AsString(name), folder.Blobs() + "/~kblob1");
  EXPECT_EQ(write(descriptor, "abc", 3), 3);
  close(descriptor);
  struct stat status {};
  ASSERT_EQ(stat(name, &status), 0);
  // The mask leaves out the file type bits; 0600 is read and write for the owner and nothing for
  // others.
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_EQ(status.st_size, 3);
  // One numbering with the names handed out without their file kept open.
  EXPECT_EQ(AsString(service->CreateTempFileName("~kblob")), folder.Blobs() + "/~kblob2");

  CString blobFile;
  ASSERT_TRUE(KcBlob::BinaryStrToFile("bytes", blobFile));
  EXPECT_EQ(AsString(blobFile), folder.Blobs() + "/~kblob3");
  ASSERT_EQ(stat(blobFile, &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  KcBlob* blob = KcBlob::CreateTempBlob("more bytes", false);
  ASSERT_NE(blob, nullptr);
  // Copied because the name is still needed after the blob has been released.
  const std::string owned = AsString(blob->GetFileName());
  EXPECT_EQ(owned, folder.Blobs() + "/~kblob4");
  ASSERT_EQ(stat(owned.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_EQ(status.st_size, 10);
  // Releasing the last reference deletes the blob's file, which the next line checks.
  blob->Release();
  EXPECT_FALSE(std::filesystem::exists(owned));
}

}  // namespace
