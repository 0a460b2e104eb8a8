// Random packets read both ways: from the file through the packet reader's
// large buffer and from an archive record by record must give the same rows,
// value for value, and the texts that were written. Rows read from a file,
// their values and texts are carved out of blocks shared by many rows; rows
// read from an archive share one block with their values. The rows and values
// read are then released in random order, some values outliving every row,
// which the sanitizers watch. Damaged packets (cut, bytes changed) must give
// the same rows both ways up to the damage.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "datapak/blob.h"
#include "datapak/data_packet.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "datapak/temp_file.h"
#include "datapak/tests/result_data_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

using datapak_test::AsString;

class RandomPacket {
 public:
  // `rowCount` rows of at most 16 columns, or when 0 a random count of rows
  // that are now and then wide.
  explicit RandomPacket(unsigned seed, int rowCount = 0) : m_random(seed), m_layout(new KcRowInfo()) {
    const int columns = rowCount == 0 && Uniform(0, 9) == 0 ? Uniform(200, 400) : Uniform(1, 16);
    m_layout->SetColumnCount(columns);
    for (int index = 0; index < columns; ++index) {
      m_layout->GetColumnInfo(index)->SetColumnName(("C" + std::to_string(index)).c_str());
      // Any type, so that every column reader meets every kind of value.
      constexpr KcColumnInfo::KeType kTypes[] = {-7, -4, -1, 1, 2, 4, 8, 9, 11, 12, 93, 99};
      m_layout->GetColumnInfo(index)->SetColumnType(kTypes[Uniform(0, static_cast<int>(std::size(kTypes)) - 1)]);
    }
    for (int r = rowCount > 0 ? rowCount : Uniform(1, columns > 100 ? 40 : 400); r > 0; --r) {
      KcRow* row = MakeRow(m_layout, 0);
      m_rows.AddTail(row);
      row->Release();
    }
  }
  ~RandomPacket() { m_layout->Release(); }

  KcRowDLP& Rows() { return m_rows; }
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

 private:
  std::string Bytes(int length, bool zeros) {
    std::string bytes;
    for (int i = 0; i < length; ++i)
      bytes += static_cast<char>(zeros ? Uniform(0, 255) : Uniform('a', 'z'));
    return bytes;
  }

  KcRow* MakeRow(KcRowInfo* layout, int depth) {
    KcRow* row = new KcRow();
    row->SetRowInfo(layout);
    for (int c = 0; c < row->GetColumnCount(); ++c) {
      KcColumnValue* value = row->GetColumnValue(c);
      const int kind = Uniform(0, 99);
      if (kind < 20) continue;  // null
      if (kind < 85) {
        const int length = Uniform(0, 9) == 0 ? Uniform(16, 600) : Uniform(0, 15);
        value->SetStringValue(Bytes(length, false).c_str());
      } else if (kind < 92) {
        const std::string raw = Bytes(Uniform(0, 40), true);
        value->SetRawData(raw.data(), static_cast<LONG>(raw.size()));
      } else if (kind < 96) {
        KcBlob* blob = KcBlob::CreateTempBlob(CString(Bytes(Uniform(0, 300), true)), false);
        value->SetBlob(("blob" + std::to_string(c)).c_str(), blob);
        blob->Release();
      } else if (depth < 2) {
        KcRowInfo* nested = new KcRowInfo();
        nested->SetColumnCount(Uniform(1, 4));
        KcRow* inner = MakeRow(nested, depth + 1);
        value->SetRow(inner);
        inner->Release();
        nested->Release();
      }
    }
    return row;
  }

  std::mt19937 m_random;
  KcRowInfo* m_layout;
  KcRowDLP m_rows;
};

// A description of a value that both reads must share: kind and bytes (the
// file's bytes for a blob, the values of a nested row).
std::string Describe(const KcRow* row);

std::string Describe(const KcColumnValue* value) {
  switch (value->GetType()) {
    case KcColumnValue::eStringType:
      return "s:" + AsString(*value->GetStringValue());
    case KcColumnValue::eRawType: {
      CString bytes;
      value->GetRawData(bytes);
      return "r:" + AsString(bytes);
    }
    case KcColumnValue::eBlobType: {
      CString bytes;
      if (value->GetBlob() != nullptr) value->GetBlob()->GetFileContents(bytes, nullptr);
      return "b:" + AsString(value->GetPrintableValue()) + ":" + AsString(bytes);
    }
    case KcColumnValue::eRowType:
      return "w:" + (value->GetRow() != nullptr ? Describe(value->GetRow()) : std::string());
    default:
      return "n";
  }
}

std::string Describe(const KcRow* row) {
  std::string text = "(";
  for (int c = 0; c < row->GetColumnCount(); ++c) text += Describe(row->GetColumnValue(c)) + "|";
  return text + ")";
}

std::vector<std::string> Describe(const KcRowDLP& rows) {
  std::vector<std::string> all;
  KcRowDLPiter iter(&rows);
  while (KcRow* row = iter()) all.push_back(Describe(row));
  return all;
}

std::vector<std::string> Printable(const KcRowDLP& rows) {
  std::vector<std::string> all;
  KcRowDLPiter iter(&rows);
  while (KcRow* row = iter()) {
    std::string text;
    for (int c = 0; c < row->GetColumnCount(); ++c) {
      const KcColumnValue* value = row->GetColumnValue(c);
      if (value->GetType() == KcColumnValue::eStringType) text += AsString(value->GetPrintableValue());
      text += "|";
    }
    all.push_back(text);
  }
  return all;
}

bool ReadThroughArchive(const std::string& path, KcRowDLP* rows) {
  CFile file;
  if (!file.Open(path.c_str(), CFile::modeRead)) return false;
  KcDataPacket packet(rows);
  try {
    CArchive ar(&file, CArchive::load);
    packet.Serialize(ar);
    ar.Close();
    return true;
  } catch (CException* e) {
    e->Delete();
    return false;
  }
}

// Writes the rows to `path` as a binary packet and reads it back through the
// reader's file path and through the archive.
void WriteAndReadBothWays(KcRowDLP& rows, const std::string& path, KcDataPacket& reader,
                          KcRowDLP* fromArchive) {
  KcDataPacket writer(&rows);
  ASSERT_TRUE(writer.WriteFile(path.c_str(), true, 0, -1, KcDataPacket::eBinaryFormat, nullptr));
  ASSERT_TRUE(reader.ReadFile(path.c_str(), nullptr, nullptr));
  ASSERT_TRUE(ReadThroughArchive(path, fromArchive));
}

TEST(PacketReadPaths, FileAndArchiveReadTheSameRowsFromRandomPackets) {
  datapak_test::ScopedTestFolder folder;
  ASSERT_TRUE(KcTempFile::GetInstance()->SetTempFilePath(folder.Path().c_str()));
  for (unsigned seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RandomPacket written(seed);
    const std::string path = folder.File("random" + std::to_string(seed) + ".pkt");
    KcRowDLP fromFile;
    KcDataPacket reader(&fromFile);
    KcRowDLP fromArchive;
    ASSERT_NO_FATAL_FAILURE(WriteAndReadBothWays(written.Rows(), path, reader, &fromArchive));
    ASSERT_EQ(fromFile.GetCount(), written.Rows().GetCount());
    EXPECT_EQ(Describe(fromFile), Describe(fromArchive));
    EXPECT_EQ(Printable(fromFile), Printable(written.Rows()));

    // Keep a few values, drop the rows in random order, then the values.
    std::vector<KcColumnValue*> kept;
    std::vector<KcRow*> rows;
    KcRowDLPiter iter(&fromFile);
    while (KcRow* row = iter()) {
      row->AddRef();
      rows.push_back(row);
      if (row->GetColumnCount() > 0 && written.Uniform(0, 20) == 0) {
        KcColumnValue* value = row->GetColumnValue(written.Uniform(0, row->GetColumnCount() - 1));
        value->AddRef();
        kept.push_back(value);
      }
    }
    fromFile.RemoveAll();
    std::shuffle(rows.begin(), rows.end(), std::mt19937(seed));
    for (KcRow* row : rows) row->Release();
    for (KcColumnValue* value : kept) {
      Describe(value);  // still readable after its row is gone
      value->Release();
    }
  }
}

// Drops the rows in random order, a few of their values kept past them.
void ReleaseShuffled(KcRowDLP& read, std::mt19937& random) {
  std::vector<KcColumnValue*> kept;
  std::vector<KcRow*> rows;
  KcRowDLPiter iter(&read);
  while (KcRow* row = iter()) {
    row->AddRef();
    rows.push_back(row);
    if (row->GetColumnCount() > 0 && random() % 16 == 0) {
      KcColumnValue* value = row->GetColumnValue(static_cast<int>(random() % row->GetColumnCount()));
      value->AddRef();
      kept.push_back(value);
    }
  }
  read.RemoveAll();
  std::shuffle(rows.begin(), rows.end(), random);
  for (KcRow* row : rows) row->Release();
  for (KcColumnValue* value : kept) {
    Describe(value);
    value->Release();
  }
}

// Empties the list while some of its rows, and some values of the other
// rows, are held elsewhere too: what is held must stay whole after the list
// has given back everything else.
void RemoveAllWhileSomeAreHeld(KcRowDLP& read, std::mt19937& random) {
  std::vector<std::pair<KcRow*, std::string>> keptRows;
  std::vector<std::pair<KcColumnValue*, std::string>> keptValues;
  KcRowDLPiter iter(&read);
  while (KcRow* row = iter()) {
    if (random() % 4 == 0) {
      row->AddRef();
      keptRows.emplace_back(row, Describe(row));
    } else if (row->GetColumnCount() > 0 && random() % 3 == 0) {
      KcColumnValue* value = row->GetColumnValue(static_cast<int>(random() % row->GetColumnCount()));
      value->AddRef();
      keptValues.emplace_back(value, Describe(value));
    }
  }
  read.RemoveAll();
  EXPECT_TRUE(read.IsEmpty());
  for (const auto& [row, description] : keptRows) EXPECT_EQ(Describe(row), description);
  for (const auto& [value, description] : keptValues) EXPECT_EQ(Describe(value), description);
  std::shuffle(keptRows.begin(), keptRows.end(), random);
  for (const auto& entry : keptRows) entry.first->Release();
  for (const auto& entry : keptValues) entry.first->Release();
}

TEST(PacketReadPaths, EmptyingTheListKeepsTheRowsAndValuesHeldElsewhere) {
  datapak_test::ScopedTestFolder folder;
  ASSERT_TRUE(KcTempFile::GetInstance()->SetTempFilePath(folder.Path().c_str()));
  std::mt19937 random(7);
  for (unsigned seed = 41; seed <= 47; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RandomPacket written(seed, seed == 47 ? 15000 : 0);  // the last one large: pooled blocks
    const std::string path = folder.File("held.pkt");
    KcRowDLP fromFile;
    KcDataPacket reader(&fromFile);
    KcRowDLP fromArchive;
    ASSERT_NO_FATAL_FAILURE(WriteAndReadBothWays(written.Rows(), path, reader, &fromArchive));
    ASSERT_EQ(Describe(fromFile), Describe(fromArchive));
    RemoveAllWhileSomeAreHeld(fromFile, random);
    RemoveAllWhileSomeAreHeld(fromArchive, random);
    // A list read again after it was emptied reads the same rows.
    ASSERT_TRUE(reader.ReadFile(path.c_str(), nullptr, nullptr));
    EXPECT_EQ(Printable(fromFile), Printable(written.Rows()));
  }
}

std::vector<char> FileChars(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<char>& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The damaged bytes written to the path and read both ways: the reads fail
// alike and keep the same rows, which are then released in random order
// when a generator is given.
void ReadDamagedBothWays(const std::string& path, const std::vector<char>& damaged, std::mt19937* random) {
  WriteBytes(path, damaged);
  KcRowDLP fromFile;
  KcDataPacket reader(&fromFile);
  const bool fileRead = reader.ReadFile(path.c_str(), nullptr, nullptr);
  KcRowDLP fromArchive;
  const bool archiveRead = ReadThroughArchive(path, &fromArchive);
  ASSERT_EQ(fileRead, archiveRead);
  ASSERT_EQ(Describe(fromFile), Describe(fromArchive));
  if (random == nullptr) return;
  ReleaseShuffled(fromFile, *random);
  ReleaseShuffled(fromArchive, *random);
}

TEST(PacketReadPaths, DamagedRandomPacketsGiveTheSameRowsBothWays) {
  datapak_test::ScopedTestFolder folder;
  ASSERT_TRUE(KcTempFile::GetInstance()->SetTempFilePath(folder.Path().c_str()));
  std::mt19937 random(99);
  for (unsigned seed = 21; seed <= 28; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RandomPacket written(seed);
    const std::string sound = folder.File("sound.pkt");
    KcDataPacket writer(&written.Rows());
    ASSERT_TRUE(writer.WriteFile(sound.c_str(), true, 0, -1, KcDataPacket::eBinaryFormat, nullptr));
    const std::vector<char> bytes = FileChars(sound);
    for (int variant = 0; variant < 24; ++variant) {
      std::vector<char> damaged = bytes;
      if (variant % 2 == 0) {
        damaged.resize(random() % bytes.size());
      } else {
        for (int flips = 1 + static_cast<int>(random() % 3); flips > 0; --flips)
          damaged[random() % damaged.size()] = static_cast<char>(random());
      }
      SCOPED_TRACE("variant " + std::to_string(variant));
      ReadDamagedBothWays(folder.File("damaged.pkt"), damaged, &random);
    }
  }
}

// The column readers of a packet, chosen from each column's type, against
// every type and every form a value record takes: a packet of one value per
// form read from the file (through the readers) must give the rows that the
// archive's record-by-record reading gives, and the texts written. Rows with
// more values than the layout has columns and rows with fewer are read too.
struct ReaderCase {
  KcColumnInfo::KeType type;
  bool rowType;
};

const ReaderCase kReaderCases[] = {
    {-10, false}, {-9, false}, {-8, false}, {-7, false}, {-6, false}, {-5, false}, {-4, false},
    {-3, false},  {-2, false}, {-1, false}, {0, false},  {1, false},  {2, false},  {3, false},
    {4, false},   {5, false},  {6, false},  {7, false},  {8, false},  {9, false},  {10, false},
    {11, false},  {12, false}, {91, false}, {92, false}, {93, false}, {99, false}, {12, true}};

// A text that is marked here and made invalid UTF-8 in the file, for the
// reader to decode.
constexpr char kMarkedText[] = "Qu~rk";

void SetForm(KcColumnValue* value, int form) {
  switch (form) {
    case 0: return;  // null
    case 1: value->SetStringValue(""); return;
    case 2: value->SetStringValue("42"); return;
    case 3: value->SetStringValue(std::string(15, 'f').c_str()); return;  // the longest inside a value
    case 4: value->SetStringValue(std::string(16, 's').c_str()); return;
    case 5: value->SetStringValue(std::string(254, 'm').c_str()); return;  // the longest one-byte length
    case 6: value->SetStringValue(std::string(255, 'l').c_str()); return;
    case 7: value->SetStringValue(std::string(600, 'g').c_str()); return;
    case 8: value->SetStringValue("Z\xC3\xBCrich, Gen\xC3\xA8ve et \xC3\xA0 c\xC3\xB4t\xC3\xA9"); return;
    case 9: value->SetStringValue(kMarkedText); return;
    case 10: value->SetRawData("r\0w", 3); return;
    case 11: {
      KcBlob* blob = KcBlob::CreateTempBlob(CString("blob bytes"), false);
      value->SetBlob("b", blob);
      blob->Release();
      return;
    }
    default: {
      KcRowInfo* nested = new KcRowInfo();
      nested->SetColumnCount(2);
      KcRow* inner = new KcRow();
      inner->SetRowInfo(nested);
      inner->GetColumnValue(0)->SetStringValue("inner");
      value->SetRow(inner);
      inner->Release();
      nested->Release();
    }
  }
}
constexpr int kForms = 13;

// Rows of three columns of the case's type, one form in each column of a row
// in turn, then a row of five values and a row of one.
void AddReaderCaseRows(const ReaderCase& readerCase, KcRowDLP& rows) {
  KcRowInfo* layouts[3] = {new KcRowInfo(), new KcRowInfo(), new KcRowInfo()};
  const int widths[3] = {3, 5, 1};
  for (int l = 0; l < 3; ++l) {
    layouts[l]->SetColumnCount(widths[l]);
    for (int c = 0; c < widths[l]; ++c) {
      layouts[l]->GetColumnInfo(c)->SetColumnType(readerCase.type);
      if (readerCase.rowType) {
        KcRowInfo* nested = new KcRowInfo();
        layouts[l]->GetColumnInfo(c)->SetRowTypeInfo(nested);
        nested->Release();
      }
    }
  }
  auto add = [&](KcRowInfo* layout, int firstForm) {
    KcRow* row = new KcRow();
    row->SetRowInfo(layout);
    for (int c = 0; c < row->GetColumnCount(); ++c) SetForm(row->GetColumnValue(c), (firstForm + c) % kForms);
    rows.AddTail(row);
    row->Release();
  };
  for (int form = 0; form < kForms; ++form) add(layouts[0], form);
  add(layouts[1], 5);
  add(layouts[2], 7);
  for (KcRowInfo* layout : layouts) layout->Release();
}

// The packet's bytes with the marked text's "~" made a byte that is no UTF-8.
std::vector<char> WithInvalidUtf8(std::vector<char> bytes) {
  const std::string marked(kMarkedText);
  for (auto at = std::search(bytes.begin(), bytes.end(), marked.begin(), marked.end()); at != bytes.end();
       at = std::search(at + 1, bytes.end(), marked.begin(), marked.end()))
    at[2] = static_cast<char>(0xFF);
  return bytes;
}

TEST(PacketReadPaths, ColumnReadersOfEveryTypeReadEveryValueFormAsTheArchiveDoes) {
  datapak_test::ScopedTestFolder folder;
  ASSERT_TRUE(KcTempFile::GetInstance()->SetTempFilePath(folder.Path().c_str()));
  for (const ReaderCase& readerCase : kReaderCases) {
    SCOPED_TRACE("type " + std::to_string(readerCase.type) + (readerCase.rowType ? " of rows" : ""));
    KcRowDLP written;
    AddReaderCaseRows(readerCase, written);
    const std::string path = folder.File("readers.pkt");
    KcDataPacket writer(&written);
    ASSERT_TRUE(writer.WriteFile(path.c_str(), true, 0, -1, KcDataPacket::eBinaryFormat, nullptr));
    KcRowDLP fromFile;
    KcDataPacket reader(&fromFile);
    KcRowDLP fromArchive;
    ASSERT_TRUE(reader.ReadFile(path.c_str(), nullptr, nullptr));
    ASSERT_TRUE(ReadThroughArchive(path, &fromArchive));
    EXPECT_EQ(Describe(fromFile), Describe(fromArchive));
    EXPECT_EQ(Printable(fromFile), Printable(written));

    WriteBytes(path, WithInvalidUtf8(FileChars(path)));
    KcRowDLP decodedFromFile;
    KcDataPacket decodingReader(&decodedFromFile);
    KcRowDLP decodedFromArchive;
    ASSERT_TRUE(decodingReader.ReadFile(path.c_str(), nullptr, nullptr));
    ASSERT_TRUE(ReadThroughArchive(path, &decodedFromArchive));
    const std::vector<std::string> decoded = Describe(decodedFromFile);
    EXPECT_EQ(decoded, Describe(decodedFromArchive));
    EXPECT_NE(decoded, Describe(fromFile));  // the byte was decoded, not kept
  }
}

// The same packets cut short at every length and with bytes changed across
// their rows: both ways of reading fail alike and keep the same rows.
TEST(PacketReadPaths, ColumnReadersOfDamagedRecordsFailAsTheArchiveDoes) {
  datapak_test::ScopedTestFolder folder;
  ASSERT_TRUE(KcTempFile::GetInstance()->SetTempFilePath(folder.Path().c_str()));
  std::mt19937 random(5);
  for (const ReaderCase& readerCase : {ReaderCase{12, false}, ReaderCase{4, false}, ReaderCase{-4, false},
                                       ReaderCase{12, true}}) {
    SCOPED_TRACE("type " + std::to_string(readerCase.type) + (readerCase.rowType ? " of rows" : ""));
    KcRowDLP written;
    AddReaderCaseRows(readerCase, written);
    const std::string sound = folder.File("sound.pkt");
    KcDataPacket writer(&written);
    ASSERT_TRUE(writer.WriteFile(sound.c_str(), true, 0, -1, KcDataPacket::eBinaryFormat, nullptr));
    const std::vector<char> bytes = FileChars(sound);
    for (size_t variant = 0; variant < bytes.size(); variant += 1 + variant / 8) {
      std::vector<char> damaged = bytes;
      if (variant % 2 == 0) {
        damaged.resize(variant);
      } else {
        damaged[variant] = static_cast<char>(random() % 3 == 0 ? 0xFF : random());
      }
      SCOPED_TRACE("variant " + std::to_string(variant));
      ASSERT_NO_FATAL_FAILURE(ReadDamagedBothWays(folder.File("damaged.pkt"), damaged, nullptr));
    }
  }
}

// Packets of some megabytes are carved from the large blocks that go back to
// a pool and are carved again by the next read: values kept from one read
// must stay whole while the blocks around them are given back and reused.
TEST(PacketReadPaths, LargePacketsReadAgainIntoReusedBlocksKeepTheValuesHeld) {
  datapak_test::ScopedTestFolder folder;
  ASSERT_TRUE(KcTempFile::GetInstance()->SetTempFilePath(folder.Path().c_str()));
  {
    const unsigned seed = 1;
    RandomPacket written(seed, 15000);
    const std::string path = folder.File("large.pkt");
    KcDataPacket writer(&written.Rows());
    ASSERT_TRUE(writer.WriteFile(path.c_str(), true, 0, -1, KcDataPacket::eBinaryFormat, nullptr));
    ASSERT_GT(FileChars(path).size(), 1500000u);

    KcRowDLP fromArchive;
    ASSERT_TRUE(ReadThroughArchive(path, &fromArchive));
    const std::vector<std::string> expected = Describe(fromArchive);
    std::vector<std::pair<KcColumnValue*, std::string>> kept;
    for (int round = 0; round < 2; ++round) {
      KcRowDLP fromFile;
      KcDataPacket reader(&fromFile);
      ASSERT_TRUE(reader.ReadFile(path.c_str(), nullptr, nullptr));
      EXPECT_EQ(Describe(fromFile), expected);
      std::vector<KcRow*> rows;
      KcRowDLPiter iter(&fromFile);
      while (KcRow* row = iter()) {
        row->AddRef();
        rows.push_back(row);
        if (written.Uniform(0, 500) == 0) {
          KcColumnValue* value = row->GetColumnValue(written.Uniform(0, row->GetColumnCount() - 1));
          value->AddRef();
          kept.emplace_back(value, Describe(value));
        }
      }
      fromFile.RemoveAll();
      std::shuffle(rows.begin(), rows.end(), std::mt19937(seed + round));
      for (KcRow* row : rows) row->Release();
      for (const auto& [value, description] : kept) EXPECT_EQ(Describe(value), description);
    }
    for (const auto& entry : kept) entry.first->Release();
  }
}

}  // namespace
