#include "platform/kernel/resource_table_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "platform/kernel/resources.h"

namespace korvane {
namespace KORVANE_FILE_NAMESPACE {

// A table of four resources, written out byte for byte.
const std::vector<BYTE> kTable = {
    'K', 'R', 'E', 'S', 1, 0, 0, 0, 4, 0, 0, 0,
    // string table 1 (strings 0..15), neutral, at 117, 34 bytes
    6, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 117, 0, 0, 0, 34, 0, 0, 0,
    // type "REGISTRY" (text at 92), name 101, language 0x0409, at 110, 2 bytes
    92, 0, 0, 0x80, 101, 0, 0, 0, 0x09, 0x04, 0, 0, 110, 0, 0, 0, 2, 0, 0, 0,
    // type "REGISTRY", name 101, language 0x0407, at 112, 2 bytes
    92, 0, 0, 0x80, 101, 0, 0, 0, 0x07, 0x04, 0, 0, 112, 0, 0, 0, 2, 0, 0, 0,
    // type 10, name "CONFIG" (text at 102), neutral, at 114, 3 bytes
    10, 0, 0, 0, 102, 0, 0, 0x80, 0, 0, 0, 0, 114, 0, 0, 0, 3, 0, 0, 0,
    // 92: the texts of the names
    8, 0, 'R', 'E', 'G', 'I', 'S', 'T', 'R', 'Y',
    6, 0, 'C', 'O', 'N', 'F', 'I', 'G',
    // 110: the data
    'e', 'n',
    'd', 'e',
    'x', 'y', 'z',
    // 117: string 1 is "hi", the other fifteen are absent
    0, 0, 2, 0, 'h', 'i', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};

std::string Text(std::span<const BYTE> data) { return std::string(data.begin(), data.end()); }

TEST(ResourceTableReader, FindsResourcesByIdNameAndLanguage) {
  auto table = ResourceTableReader::Open(kTable);
  ASSERT_TRUE(table);
  auto registry = ResourceName::FromPointer("registry");  // names ignore letter case
  struct Case {
    ResourceName type;
    ResourceName name;
    LANGID language;
    std::optional<std::string> expected;
  } cases[] = {
      {registry, ResourceName::Id(101), 0x0407, "de"},
      {registry, ResourceName::Id(101), 0x0409, "en"},
      {registry, ResourceName::Id(101), 0x040C, "en"},  // no neutral form: the first language
      {ResourceName::FromPointer(RT_RCDATA), ResourceName::FromPointer("Config"), 0x0409, "xyz"},
      {ResourceName::FromPointer(RT_RCDATA), ResourceName::Id(102), 0, std::nullopt},
      {registry, ResourceName::Text("101"), 0, std::nullopt},
      {ResourceName::Id(92), ResourceName::Id(101), 0, std::nullopt},
      {ResourceName::FromPointer("REGISTR"), ResourceName::Id(101), 0, std::nullopt},
  };
  for (const Case& c : cases) {
    auto data = table->Find(c.type, c.name, c.language);
    EXPECT_EQ(data ? std::optional(Text(*data)) : std::nullopt, c.expected)
        << "name " << (c.name.IsId() ? std::to_string(c.name.id()) : std::string(c.name.text())) << ", language "
        << c.language;
  }
}

TEST(ResourceTableReader, ReadsStringsFromStringTables) {
  auto table = ResourceTableReader::Open(kTable);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->FindString(1), "hi");
  for (UINT missing : {0u, 2u, 15u, 17u, 0x10001u}) EXPECT_FALSE(table->FindString(missing)) << missing;
}

// A table of integer-keyed resources, each entry (type, name, language)
// holding one byte of data, in the order given.
std::vector<BYTE> IntegerTable(const std::vector<std::array<DWORD, 3>>& entries) {
  std::vector<BYTE> bytes = {'K', 'R', 'E', 'S', 1, 0, 0, 0};
  const auto put = [&bytes](DWORD value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<BYTE>(value >> shift));
  };
  put(static_cast<DWORD>(entries.size()));
  const DWORD data = static_cast<DWORD>(12 + 20 * entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    for (DWORD field : entries[i]) put(field);
    put(data + static_cast<DWORD>(i));
    put(1);
  }
  for (size_t i = 0; i < entries.size(); ++i) bytes.push_back(static_cast<BYTE>(i));
  return bytes;
}

// A look-up by integer type and name compares only the entries of that
// resource, however large the table (a resource library holds thousands),
// and chooses among its languages as the whole-table walk does: the
// language asked for, else the neutral one, else the first in the table.
TEST(ResourceTableReader, ALookUpByIdsComparesOnlyTheEntriesOfItsResource) {
  std::vector<std::array<DWORD, 3>> entries;
  for (DWORD name = 1; name <= 3000; ++name) entries.push_back({6, name, 0});
  const size_t german = entries.size();
  entries.push_back({10, 7, 0x0407});
  const size_t neutral = entries.size();
  entries.push_back({10, 7, 0});
  const size_t english = entries.size();
  entries.push_back({10, 7, 0x0409});
  const size_t onlyFrench = entries.size();
  entries.push_back({10, 8, 0x040C});
  const std::vector<BYTE> bytes = IntegerTable(entries);
  auto table = ResourceTableReader::Open(bytes);
  ASSERT_TRUE(table);
  const auto at = [&bytes](std::optional<std::span<const BYTE>> data) {
    return data ? static_cast<int>(data->data() - bytes.data()) : -1;
  };
  const int data = static_cast<int>(12 + 20 * entries.size());
  const unsigned long before = ResourceTableReader::EntriesCompared();
  struct Case {
    WORD type, name;
    LANGID language;
    int expected;  // the entry whose data is found, -1 none
  } cases[] = {
      {10, 7, 0x0407, static_cast<int>(german)}, {10, 7, 0x0409, static_cast<int>(english)},
      {10, 7, 0x0410, static_cast<int>(neutral)}, {10, 8, 0x0407, static_cast<int>(onlyFrench)},
      {10, 9, 0, -1},  {6, 2999, 0, 2998}, {7, 1, 0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(at(table->Find(ResourceName::Id(c.type), ResourceName::Id(c.name), c.language)),
              c.expected < 0 ? -1 : data + c.expected)
        << c.type << "/" << c.name << " in " << c.language;
  }
  EXPECT_LE(ResourceTableReader::EntriesCompared() - before, 10u);
  // A text name still finds nothing among integer names, by a walk.
  EXPECT_FALSE(table->Find(ResourceName::Id(6), ResourceName::Text("1"), 0));
}

// Damages to the table: at `offset`, the bytes are replaced.
struct Damage {
  const char* what;
  size_t offset;
  std::vector<BYTE> bytes;
};

TEST(ResourceTableReader, RefusesDamagedTables) {
  const Damage damages[] = {
      {"wrong magic", 0, {'K', 'R', 'E', 'Z'}},
      {"unknown version", 4, {2}},
      {"more entries than bytes", 8, {5, 0, 0, 0x10}},
      {"entry count that overflows 32 bits when multiplied", 8, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"data beyond the end", 12 + 12, {118}},
      {"offset and size that overflow 32 bits", 12 + 12, {0xF0, 0xFF, 0xFF, 0xFF, 0x20, 0, 0, 0}},
      {"size beyond the end", 12 + 60 + 16, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"name text beyond the end", 12 + 20, {150}},
      {"name length beyond the end", 92, {0xFF}},
      {"integer key above 0xFFFF", 12 + 4, {0, 0, 1, 0}},
      {"language above 0xFFFF", 12 + 8, {0, 0, 1, 0}},
  };
  for (const Damage& damage : damages) {
    std::vector<BYTE> bytes = kTable;
    std::copy(damage.bytes.begin(), damage.bytes.end(), bytes.begin() + damage.offset);
    EXPECT_FALSE(ResourceTableReader::Open(bytes)) << damage.what;
  }
}

TEST(ResourceTableReader, RefusesEveryCutOfATable) {
  for (size_t size = 0; size < kTable.size(); ++size)
    EXPECT_FALSE(ResourceTableReader::Open(std::span(kTable).first(size))) << "cut to " << size << " bytes";
}

TEST(ResourceTableReader, SurvivesGarbage) {
  // Valid headers over random bytes: whatever Open and the lookups decide, they
  // stay within the bytes (the sanitizers watch).
  std::mt19937 random(2024);
  for (int round = 0; round < 2000; ++round) {
    std::vector<BYTE> bytes(12 + random() % 200);
    for (BYTE& b : bytes) b = static_cast<BYTE>(random() % 4 == 0 ? random() : random() % 24);
    std::copy(kTable.begin(), kTable.begin() + 8, bytes.begin());
    bytes[8] = static_cast<BYTE>(random() % 8);
    bytes[9] = bytes[10] = bytes[11] = 0;
    if (auto table = ResourceTableReader::Open(bytes)) {
      for (UINT id = 0; id < 64; ++id) table->FindString(id);
      table->Find(ResourceName::FromPointer("REGISTRY"), ResourceName::Id(101), 0);
    }
  }
}

TEST(StringFromTable, RefusesDamagedStringTables) {
  std::vector<BYTE> sound(kTable.begin() + 117, kTable.end());
  EXPECT_EQ(StringFromTable(sound, 1), "hi");
  EXPECT_FALSE(StringFromTable(sound, 16));

  std::vector<BYTE> cut(sound.begin(), sound.end() - 1);
  std::vector<BYTE> overlong = sound;
  overlong[2] = 40;  // string 1 said to reach beyond the table
  std::vector<BYTE> trailing = sound;
  trailing.push_back(0);
  for (const auto* bytes : {&cut, &overlong, &trailing})
    for (unsigned index : {0u, 1u, 15u}) EXPECT_FALSE(StringFromTable(*bytes, index)) << index;
}

}  // namespace
}  // namespace korvane
