/*
 * Writes rows to packet files with KcDataPacket, reads them back and compares bytes, texts, flags
 * and locale. A packet works on the row list given to its constructor: WriteFile takes rows from
 * it and ReadFile appends to it. Rows and Texts turn tables of text into such lists and back,
 * while PacketHead and Cat build older and damaged packets byte by byte. Tests of regional
 * rewriting first write the packet, then switch to German settings, then read, all inside one
 * fresh process.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "datapak/blob.h"
#include "datapak/data_locale.h"
#include "datapak/data_packet.h"
#include "datapak/global_info.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "datapak/temp_file.h"
#include "datapak/tests/result_data_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

using datapak_test::InFreshProcess;

using datapak_test::FileBytes;
using datapak_test::WriteFileBytes;
using korvane::test::WriteInternationalValues;

using datapak_test::AsString;
using datapak_test::Bytes;
using datapak_test::Cat;
using datapak_test::LE;
using datapak_test::Text;

// The regional settings under which packets are re-localised in these tests,
// each run in a fresh process (the settings are read once per process).
void UseGermanSettings() { WriteInternationalValues({{"Locale", "00000407"}}); }

// A test folder for settings and temporary files.
class PacketFolder : public datapak_test::ScopedTestFolder {
 public:
  // The base class has already made the folder when this body runs, so Path() can be used.
  // KcTempFile is a single shared instance, so each test points it at its own folder anew.
  PacketFolder() { EXPECT_TRUE(KcTempFile::GetInstance()->SetTempFilePath(Path().c_str())); }
};

struct Column {
  const char* name;
  KcColumnInfo::KeType type;
};

// Rows over one layout; each row gives a text per column (null for a null value).
class Rows {
 public:
  // All rows share this one layout. The column count has to be set before the columns can be
  // reached by index.
  explicit Rows(std::initializer_list<Column> columns) : m_layout(new KcRowInfo()) {
    m_layout->SetColumnCount(static_cast<int>(columns.size()));
    int index = 0;
    for (const Column& column : columns) {
      m_layout->GetColumnInfo(index)->SetColumnName(column.name);
      m_layout->GetColumnInfo(index++)->SetColumnType(column.type);
    }
  }
  ~Rows() { m_layout->Release(); }

  // Texts go to the columns in layout order. A null text still uses up its column, so the texts
  // after it stay in place. Returning the object lets calls be chained.
  Rows& Add(std::initializer_list<const char*> texts) {
    KcRow* row = new KcRow();
    row->SetRowInfo(m_layout);
    int index = 0;
    for (const char* text : texts) {
      if (text != nullptr) row->GetColumnValue(index)->SetStringValue(text);
      ++index;
    }
    m_list.AddTail(row);
    // The list keeps the row alive through its own reference, so the one from new is given back
    // here.
    row->Release();
    return *this;
  }
  KcRowDLP& List() { return m_list; }

 private:
  // One reference is held here; the destructor body gives it back before m_list and its rows are
  // destroyed.
  KcRowInfo* m_layout;
  KcRowDLP m_list;
};

// A null value comes out as an empty text, so {"2", nullptr} is compared as {"2", ""}; a Table
// cannot tell the two apart.
std::vector<std::vector<std::string>> Texts(const KcRowDLP& list) {
  std::vector<std::vector<std::string>> rows;
  KcRowDLPiter iter(&list);
  while (KcRow* row = iter()) {
    std::vector<std::string> texts;
    for (int index = 0; index < row->GetColumnCount(); ++index) {
      CString text;
      row->GetColumnValue(index, text);
      texts.push_back(AsString(text));
    }
    rows.push_back(texts);
  }
  return rows;
}

using Table = std::vector<std::vector<std::string>>;

// The locale's own record as it lies inside a packet: a leading 1, then decimal symbol, list
// separator and grouping symbol.
const Bytes kEnglishLocale{0x01, '.', ',', ','};

TEST(DataPacket, EmptyPacketIsThirtyBytes) {
  PacketFolder folder;
  KcRowDLP rows;
  KcDataPacket packet(&rows);
  const std::string path = folder.File("empty.pkt");
  ASSERT_TRUE(packet.WriteFile(path.c_str(), true, 0, 0, KcDataPacket::eBinaryFormat, nullptr));
  // In order: 9 bytes of magic, 2 of version, 4 of first row, 4 of row count, 1 for the
  // last-packet flag, 4 of locale, 1 that version 0x0201 does not have, and 5 zeros, which makes
  // 30.
  const Bytes expected = Cat({Text("VIRURIDAR"), {0x02, 0x02}, LE<int32_t>(0), LE<int32_t>(0), {1},
                              kEnglishLocale, {0}, {0, 0, 0, 0, 0}});
  EXPECT_EQ(FileBytes(path), expected);
  EXPECT_EQ(expected.size(), 30u);
  EXPECT_EQ(std::string(KcDataPacket::GetHeader()), "VIRURIDAR");
}

TEST(DataPacket, RowsTravelWithTheirLayoutAndFlags) {
  PacketFolder folder;
  Rows written({{"ID", 4}, {"Name", 12}});
  written.Add({"1", "one"}).Add({"2", nullptr}).Add({"3", "three"});
  KcDataPacket writer(&written.List());
  writer.AllowLocalFormatting(false);
  const std::string path = folder.File("rows.pkt");
  // A count of -1 writes the whole list; 200 is the number of the first row and false says that
  // more packets follow.
  ASSERT_TRUE(writer.WriteFile(path.c_str(), false, 200, -1, KcDataPacket::eBinaryFormat, nullptr));
  EXPECT_EQ(writer.GetRowCount(), 3);

  KcRowDLP read;
  KcDataPacket reader(&read);
  // A value other than eBinaryFormat, so that the check below proves ReadFile stored the format.
  KcDataPacket::KeFormat format = static_cast<KcDataPacket::KeFormat>(7);
  CString error("stale");
  ASSERT_TRUE(reader.ReadFile(path.c_str(), &format, &error));
  EXPECT_EQ(format, KcDataPacket::eBinaryFormat);
  EXPECT_EQ(reader.GetFirstRow(), 200);
  EXPECT_EQ(reader.GetRowCount(), 3);
  EXPECT_FALSE(reader.IsLastPacket());
  EXPECT_FALSE(reader.AllowLocalFormatting());
  EXPECT_EQ(AsString(reader.GetFileName()), path);
  EXPECT_EQ(Texts(read), (Table{{"1", "one"}, {"2", ""}, {"3", "three"}}));
  KcRow* first = read.GetHead();
  // Column names are matched without regard to case, and ids count from 0.
  EXPECT_EQ(first->GetColumnId("name"), 1);
  // The very same object, not an equal one: values that came from a packet read their numbers with
  // the packet's locale.
  EXPECT_EQ(first->GetColumnValue(0)->GetDataLocale(), reader.GetDataLocale());
  EXPECT_TRUE(first->GetRowInfo() == read.GetTail()->GetRowInfo());

  // Only the first rows asked for, and never more than the list holds.
  ASSERT_TRUE(writer.WriteFile(path.c_str(), true, 0, 2, KcDataPacket::eBinaryFormat, nullptr));
  KcRowDLP two;
  KcDataPacket twoReader(&two);
  ASSERT_TRUE(twoReader.ReadFile(path.c_str(), nullptr, nullptr));
  EXPECT_EQ(two.GetCount(), 2);
  EXPECT_TRUE(twoReader.IsLastPacket());
  ASSERT_TRUE(writer.WriteFile(path.c_str(), true, 0, 9, KcDataPacket::eBinaryFormat, nullptr));
  KcRowDLP all;
  KcDataPacket allReader(&all);
  ASSERT_TRUE(allReader.ReadFile(path.c_str(), nullptr, nullptr));
  EXPECT_EQ(allReader.GetRowCount(), 3);
  EXPECT_EQ(all.GetCount(), 3);
}

TEST(DataPacket, BlobsAndNumbersKeepTheirWritersLocale) {
  PacketFolder folder;
  // These settings play the writer's machine. The packet takes the comma from them as its data
  // symbol and carries it along.
  WriteInternationalValues({{"sDecimal", ","}, {"sList", ";"}, {"sThousand", "."}});
  Rows written({{"Amount", 12}, {"Picture", -4}});
  written.Add({"1,5", nullptr});
  // The explicit length of 6 keeps the zero byte and the byte after it, which a plain C string
  // would lose.
  KcBlob* blob = KcBlob::CreateTempBlob(CString("\x89PNG\0\1", 6), false);
  written.List().GetHead()->GetColumnValue(1)->SetBlob("picture", blob);
  blob->Release();
  KcDataPacket writer(&written.List());
  const std::string path = folder.File("german.pkt");
  ASSERT_TRUE(writer.WriteFile(path.c_str(), true, 0, -1, KcDataPacket::eBinaryFormat, nullptr));

  // Now the reader's machine: the local symbol becomes a point, yet "1,5" must still read as 1.5
  // through the packet's comma.
  WriteInternationalValues({{"sDecimal", "."}, {"sList", ","}, {"sThousand", ","}});
  KcRowDLP read;
  KcDataPacket reader(&read);
  ASSERT_TRUE(reader.ReadFile(path.c_str(), nullptr, nullptr));
  EXPECT_EQ(reader.GetDataLocale()->GetDecimalSymbol(), ',');
  EXPECT_EQ(reader.GetDataLocale()->GetLocalDecimalSymbol(), '.');
  double amount = 0;
  EXPECT_TRUE(read.GetHead()->GetColumnValue(0)->GetFloatValue(amount, nullptr));
  EXPECT_DOUBLE_EQ(amount, 1.5);
  // Borrowed from the row, so it is not released here.
  KcBlob* readBlob = read.GetHead()->GetBlobValue(1);
  ASSERT_NE(readBlob, nullptr);
  CString bytes;
  EXPECT_TRUE(readBlob->GetFileContents(bytes, nullptr));
  EXPECT_EQ(AsString(bytes), std::string("\x89PNG\0\1", 6));
}

// A packet of the rows below, each column typed as named, written here with
// local formatting allowed.
const std::initializer_list<Column> kMixedColumns = {
    {"Decimal", 3}, {"Numeric", 2}, {"Text", 12}, {"Double", 8}, {"Date", 9}, {"Stamp", 11}};

std::string WriteMixedPacket(const datapak_test::ScopedTestFolder& folder, const char* name) {
  Rows written(kMixedColumns);
  // The text column holds the same "1234.5" as the decimal one, and in the next row a text that
  // looks like a date. Both must survive unchanged, since the column's type decides and not its
  // content. The null and "not a date" cover values that cannot be converted.
  written.Add({"1234.5", "-7", "1234.5", "1234.5", "2005-05-03", "2005-05-03 14:07:09"});
  written.Add({nullptr, "0.25", "2005-05-03", "2", "not a date", "2005-05-03 00:00:00"});
  KcDataPacket writer(&written.List());
  writer.AllowLocalFormatting(true);
  const std::string path = folder.File(name);
  EXPECT_TRUE(writer.WriteFile(path.c_str(), true, 0, -1, KcDataPacket::eBinaryFormat, nullptr));
  return path;
}

const Table kAsWritten = {
    {"1234.5", "-7", "1234.5", "1234.5", "2005-05-03", "2005-05-03 14:07:09"},
    {"", "0.25", "2005-05-03", "2", "not a date", "2005-05-03 00:00:00"}};
// 1234.5 gains a grouping point and a decimal comma, but only in the decimal and numeric columns;
// the double column keeps its text. 2005-05-03 turns into 03.05.2005, and a stamp loses its time
// of day, whether 14:07:09 or midnight.
const Table kRelocalised = {
    {"1.234,5", "-7", "1234.5", "1234.5", "03.05.2005", "03.05.2005"},
    {"", "0,25", "2005-05-03", "2", "not a date", "03.05.2005"}};

TEST(DataPacket, ReaderRewritesOnlyNumberAndDateColumnsInItsRegionalFormat) {
  InFreshProcess([] {
    PacketFolder folder;
    const std::string path = WriteMixedPacket(folder, "mixed.pkt");
    UseGermanSettings();

    KcRowDLP read;
    KcDataPacket reader(&read);
    ASSERT_TRUE(reader.ReadFile(path.c_str(), nullptr, nullptr));
    EXPECT_TRUE(reader.AllowLocalFormatting());
    EXPECT_EQ(Texts(read), kRelocalised);

    // A viewer that shows a client/server world keeps the server's texts.
    KcGlobalInfo::SetClientServerMode(true);
    KcRowDLP kept;
    KcDataPacket keeper(&kept);
    // EXPECT and not ASSERT: a fatal failure would leave the function before the process-wide mode
    // is switched back.
    EXPECT_TRUE(keeper.ReadFile(path.c_str(), nullptr, nullptr));
    KcGlobalInfo::SetClientServerMode(false);
    EXPECT_EQ(Texts(kept), kAsWritten);
  });
}

TEST(DataPacket, OnlyTheNewRowsAreRewritten) {
  InFreshProcess([] {
    PacketFolder folder;
    const std::string path = WriteMixedPacket(folder, "mixed.pkt");
    UseGermanSettings();

    // This row is in the list before the read. If the rewriting ran over the whole list, its 99.5
    // and 2001-01-01 would change as well.
    Rows earlier(kMixedColumns);
    earlier.Add({"99.5", "1", "x", "1", "2001-01-01", "2001-01-01 10:00:00"});
    KcDataPacket reader(&earlier.List());
    ASSERT_TRUE(reader.ReadFile(path.c_str(), nullptr, nullptr));
    Table expected = {{"99.5", "1", "x", "1", "2001-01-01", "2001-01-01 10:00:00"}};
    expected.insert(expected.end(), kRelocalised.begin(), kRelocalised.end());
    EXPECT_EQ(Texts(earlier.List()), expected);

    // Read once more into the same list: the rows rewritten before stay as they are.
    ASSERT_TRUE(reader.ReadFile(path.c_str(), nullptr, nullptr));
    // The second read appends the two rows again, which makes five in all.
    expected.insert(expected.end(), kRelocalised.begin(), kRelocalised.end());
    EXPECT_EQ(Texts(earlier.List()), expected);
  });
}

TEST(DataPacket, NoRewritingUnlessTheWriterAllowedIt) {
  InFreshProcess([] {
    PacketFolder folder;
    Rows written(kMixedColumns);
    written.Add({"1234.5", "-7", "1234.5", "1234.5", "2005-05-03", "2005-05-03 14:07:09"});
    // AllowLocalFormatting is not called, so this packet goes out with the default, which forbids
    // rewriting.
    KcDataPacket writer(&written.List());
    const std::string path = folder.File("plain.pkt");
    ASSERT_TRUE(writer.WriteFile(path.c_str(), true, 0, -1, KcDataPacket::eBinaryFormat, nullptr));
    UseGermanSettings();
    KcRowDLP read;
    KcDataPacket reader(&read);
    ASSERT_TRUE(reader.ReadFile(path.c_str(), nullptr, nullptr));
    EXPECT_EQ(Texts(read), Table{kAsWritten[0]});
  });
}

// Magic, version, first row and row count, with numbers in little-endian order. The first row is
// fixed at 5, which the reading test checks.
Bytes PacketHead(WORD version, int32_t rowCount) {
  return Cat({Text("VIRURIDAR"), LE<uint16_t>(version), LE<int32_t>(5), LE<int32_t>(rowCount)});
}

TEST(DataPacket, OlderVersionsRead) {
  PacketFolder folder;
  WriteInternationalValues({{"sDecimal", ","}, {"sList", ";"}, {"sThousand", "."}});
  // A layout of one text column named A, followed below by one row that holds x. Each record
  // begins with its own version, 0x0200, stored as 00 02.
  const Bytes layout = Cat({{0x00, 0x02}, LE<int32_t>(1), {0x00, 0x02, 0x01, 'A'}, LE<int16_t>(12),
                            LE<int32_t>(0), {0}});
  const Bytes row = Cat({{0x00, 0x02}, LE<int32_t>(1), {0x00, 0x02, 0x01, 0x01, 'x'}});
  struct Case {
    Bytes bytes;
    bool last;
    char decimal;
  } cases[] = {
      {Cat({PacketHead(0x0200, 1), layout, row}), false, ','},  // no flags, no locale: the reader's own
      {Cat({PacketHead(0x0201, 1), {1}, kEnglishLocale, {0, 0, 0, 0, 0}, layout, row}), true, '.'},
  };
  // Version 0x0200 stores no last-packet flag, which then reads as false, and no locale, so the
  // comma of the settings applies. Version 0x0201 stores both, and the point of the stored English
  // locale wins over the settings.
  for (const Case& c : cases) {
    const std::string path = folder.File("old.pkt");
    WriteFileBytes(path, c.bytes);
    KcRowDLP read;
    KcDataPacket reader(&read);
    ASSERT_TRUE(reader.ReadFile(path.c_str(), nullptr, nullptr));
    EXPECT_EQ(reader.IsLastPacket(), c.last);
    EXPECT_EQ(reader.GetFirstRow(), 5);
    EXPECT_EQ(reader.GetDataLocale()->GetDecimalSymbol(), c.decimal);
    EXPECT_FALSE(reader.AllowLocalFormatting());
    EXPECT_EQ(Texts(read), (Table{{"x"}}));
  }
}

TEST(DataPacket, ForeignAndDamagedFilesFailWithAnEmptyErrorText) {
  PacketFolder folder;
  const Bytes sound = Cat({PacketHead(0x0202, 0), {1}, kEnglishLocale, {0}, {0, 0, 0, 0, 0}});
  // Magic alone, a version one above the newest, one just below the oldest, a packet short of its
  // last byte, and a row count of 1 with no layout or row behind it.
  std::vector<Bytes> damaged = {
      Text("VIRURIDAR"),
      Cat({PacketHead(0x0203, 0), {1}, kEnglishLocale, {0}, {0, 0, 0, 0, 0}}),
      Cat({PacketHead(0x01FF, 0)}),
      Bytes(sound.begin(), sound.end() - 1),
      Cat({PacketHead(0x0202, 1), {1}, kEnglishLocale, {0}, {0, 0, 0, 0, 0}}),  // a row promised
  };
  for (size_t at = 0; at < 9; ++at) {
    Bytes otherMagic = sound;
    // Flips the case of one letter, V to v for example, so each of the nine bytes must match
    // exactly.
    otherMagic[at] ^= 0x20;
    damaged.push_back(otherMagic);
  }
  const std::string path = folder.File("damaged.pkt");
  for (const Bytes& bytes : damaged) {
    WriteFileBytes(path, bytes);
    KcRowDLP read;
    KcDataPacket reader(&read);
    CString error("stale");
    // Damaged content clears the caller's text; a file that cannot be opened gets a message
    // instead.
    EXPECT_FALSE(reader.ReadFile(path.c_str(), nullptr, &error));
    EXPECT_TRUE(error.IsEmpty());
  }
  // The undamaged packet reads from the same path, which ties the failures above to the damage.
  WriteFileBytes(path, sound);
  KcRowDLP read;
  KcDataPacket reader(&read);
  EXPECT_TRUE(reader.ReadFile(path.c_str(), nullptr, nullptr));
}

TEST(DataPacket, FilesThatCannotBeOpenedNameThemselves) {
  PacketFolder folder;
  KcRowDLP rows;
  KcDataPacket packet(&rows);
  CString error;
  const std::string missing = folder.File("missing.pkt");
  EXPECT_FALSE(packet.ReadFile(missing.c_str(), nullptr, &error));
  EXPECT_NE(AsString(error).find("missing.pkt"), std::string::npos) << AsString(error);

  // The parent folder does not exist, so the file cannot be created.
  const std::string nowhere = folder.File("no/such/folder.pkt");
  EXPECT_FALSE(packet.WriteFile(nowhere.c_str(), true, 0, 0, KcDataPacket::eBinaryFormat, &error));
  EXPECT_NE(AsString(error).find("folder.pkt"), std::string::npos) << AsString(error);

  error = "stale";
  EXPECT_FALSE(packet.WriteFile("", true, 0, 0, KcDataPacket::eBinaryFormat, &error));
  EXPECT_TRUE(error.IsEmpty());
  EXPECT_FALSE(packet.WriteFile(nullptr, true, 0, 0, KcDataPacket::eBinaryFormat, nullptr));
  const std::string other = folder.File("other.pkt");
  // An unknown format is refused before the file is created, as the check on the next line shows.
  EXPECT_FALSE(packet.WriteFile(other.c_str(), true, 0, 0, static_cast<KcDataPacket::KeFormat>(1), nullptr));
  EXPECT_FALSE(std::filesystem::exists(other));
}

TEST(DataPacket, AFailedWriteLeavesNoFile) {
  PacketFolder folder;
  Rows written({{"Text", 12}});
  const std::string text(2000, 't');
  // 20 rows of 2000 characters make at least 40000 bytes, far beyond the limit of 10000 set below,
  // so the write breaks off part way.
  for (int i = 0; i < 20; ++i) written.Add({text.c_str()});
  KcDataPacket writer(&written.List());
  const std::string path = folder.File("big.pkt");
  CString error;
  // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. With the signal
  // ignored, the write fails with an error instead.
  const sighandler_t oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit limited = old;
  // Only the soft limit is lowered; it may be raised again up to the untouched hard limit without
  // privileges.
  limited.rlim_cur = 10000;
  setrlimit(RLIMIT_FSIZE, &limited);
  const bool wrote = writer.WriteFile(path.c_str(), true, 0, -1, KcDataPacket::eBinaryFormat, &error);
  // Limit and handler apply to the whole process, so they are restored before the first check.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(wrote);
  EXPECT_EQ(AsString(error), "Error: Failed to write to file '" + path + "': the disk may be full");
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
