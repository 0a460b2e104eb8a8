// Menus, accelerators, tool bars, images and versions: compiled byte for byte,
// and their faults reported where they are.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "platform/kernel/resource_table_reader.h"
#include "tools/krc/compile_error.h"
#include "tools/krc/compiler.h"
#include "tools/krc/tests/script_folder.h"

namespace krc {
namespace KORVANE_FILE_NAMESPACE {

using testing::ScriptFolder;

// The data of one resource of a compiled script.
std::vector<uint8_t> Resource(const std::string& script, WORD type, WORD id,
                              const std::vector<std::pair<std::string, std::string>>& files = {}) {
  ScriptFolder folder;
  for (const auto& [name, bytes] : files) folder.Write(name, bytes);
  CompiledScript compiled = CompileScript(folder.Write("t.rc", script));
  auto reader = korvane::ResourceTableReader::Open(std::span<const BYTE>(compiled.table));
  EXPECT_TRUE(reader);
  if (!reader) return {};
  auto data = reader->Find(korvane::ResourceName::Id(type), korvane::ResourceName::Id(id), 0);
  EXPECT_TRUE(data) << "no resource " << id << " of type " << type;
  if (!data) return {};
  return std::vector<uint8_t>(data->begin(), data->end());
}

std::vector<uint8_t> Utf16(const std::string& ascii) {
  std::vector<uint8_t> out;
  for (char c : ascii) {
    out.push_back(static_cast<uint8_t>(c));
    out.push_back(0);
  }
  out.push_back(0);
  out.push_back(0);
  return out;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

TEST(KrcMenus, MenuTemplatesHoldFlagsIdsAndTexts) {
  auto data = Resource(
      "1 MENU\nBEGIN\n POPUP \"&F\"\n BEGIN\n  MENUITEM \"&O\", 7, CHECKED GRAYED\n  MENUITEM SEPARATOR\n END\n"
      " MENUITEM \"H\", 9, HELP\nEND\n",
      4, 1);
  EXPECT_EQ(data, Join({{0, 0, 0, 0},
                        {0x10, 0}, Utf16("&F"),                 // popup
                        {0x09, 0, 7, 0}, Utf16("&O"),           // checked and grayed
                        {0x80, 0, 0, 0}, Utf16(""),             // separator, last of its level
                        {0x80, 0x40, 9, 0}, Utf16("H")}));      // help, last
}

TEST(KrcMenus, ExtendedTemplatesAlignTheirItems) {
  auto data = Resource(
      "2 MENUEX\nBEGIN\n POPUP \"P\", 0, 0, 0, 55\n BEGIN\n  MENUITEM \"A\", 5, MFT_RADIOCHECK, MFS_CHECKED\n END\nEND\n",
      4, 2);
  EXPECT_EQ(data, Join({{1, 0, 4, 0, 0, 0, 0, 0},
                        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x81, 0}, Utf16("P"),  // popup, last
                        {0, 0, 55, 0, 0, 0},                                     // its help id, aligned
                        {0, 2, 0, 0, 8, 0, 0, 0, 5, 0, 0, 0, 0x80, 0}, Utf16("A")}));
}

TEST(KrcAccelerators, EntriesAreEightBytesWithTheLastMarked) {
  auto data = Resource(
      "3 ACCELERATORS\nBEGIN\n \"o\", 10, VIRTKEY, CONTROL, SHIFT\n \"^C\", 11\n VK_F1, 12, VIRTKEY, ALT\n"
      " \"a\", 13, ASCII, NOINVERT\nEND\n",
      9, 3);
  EXPECT_EQ(data, (std::vector<uint8_t>{0x0D, 0, 'O', 0, 10, 0, 0, 0,  //
                                        0x00, 0, 3, 0, 11, 0, 0, 0,    //
                                        0x11, 0, 0x70, 0, 12, 0, 0, 0,  //
                                        0x82, 0, 'a', 0, 13, 0, 0, 0}));
}

TEST(KrcToolBars, ButtonsAndSeparatorsInOrder) {
  auto data = Resource("4 TOOLBAR 16, 15\nBEGIN\n BUTTON 100\n SEPARATOR\n BUTTON 101\nEND\n", 241, 4);
  EXPECT_EQ(data, (std::vector<uint8_t>{1, 0, 16, 0, 15, 0, 3, 0, 100, 0, 0, 0, 101, 0}));
}

TEST(KrcImages, ABitmapLosesItsFileHeader) {
  std::string bmp = "BM" + std::string(12, '\x01') + std::string(40, '\x02') + "px";
  auto data = Resource("5 BITMAP \"img/a.bmp\"\n", 2, 5, {{"img/a.bmp", bmp}});
  EXPECT_EQ(std::string(data.begin(), data.end()), bmp.substr(14));
}

TEST(KrcImages, IconsBecomeAGroupAndNumberedImages) {
  // An .ico file with one 16x16 image of 40 bytes: directory, entry, image.
  std::string image(40, '\x07');
  std::string ico = std::string("\0\0\1\0\1\0", 6) + std::string("\x10\x10\0\0\1\0\x20\0", 8) +
                    std::string("\x28\0\0\0\x16\0\0\0", 8) + image;
  ScriptFolder folder;
  folder.Write("a.ico", ico);
  CompiledScript compiled = CompileScript(folder.Write("t.rc", "8 ICON \"a.ico\"\n9 ICON \"a.ico\"\n"));
  auto reader = korvane::ResourceTableReader::Open(std::span<const BYTE>(compiled.table));
  ASSERT_TRUE(reader);
  auto group = reader->Find(korvane::ResourceName::Id(14), korvane::ResourceName::Id(9), 0);
  ASSERT_TRUE(group);
  EXPECT_EQ(std::vector<uint8_t>(group->begin(), group->end()),
            (std::vector<uint8_t>{0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0, 40, 0, 0, 0, 2, 0}));
  auto second = reader->Find(korvane::ResourceName::Id(3), korvane::ResourceName::Id(2), 0);
  ASSERT_TRUE(second);
  EXPECT_EQ(std::string(second->begin(), second->end()), image);
  EXPECT_EQ(compiled.files.back().filename(), "a.ico");  // the build rebuilds when the file changes
}

TEST(KrcVersions, BlocksAreLengthPrefixedAndAligned) {
  auto data = Resource(
      "1 VERSIONINFO\n FILEVERSION 1,2,3,4\n FILETYPE VFT_APP\nBEGIN\n BLOCK \"S\"\n BEGIN\n"
      "  VALUE \"K\", \"ab\\0\"\n  VALUE \"N\", 0x409, 7L\n END\nEND\n",
      16, 1);
  std::vector<uint8_t> fixed = {0xBD, 0x04, 0xEF, 0xFE, 0, 0, 1, 0, 2, 0, 1, 0, 4, 0, 3, 0};
  fixed.resize(52, 0);
  fixed[36] = 1;  // dwFileType
  auto root = Join({{0, 0, 52, 0, 0, 0}, Utf16("VS_VERSION_INFO"), {0, 0}, fixed});
  auto text = Join({{18, 0, 3, 0, 1, 0}, Utf16("K"), {0, 0}, Utf16("ab"), {0, 0}});
  auto numbers = Join({{18, 0, 6, 0, 0, 0}, Utf16("N"), {0, 0}, {0x09, 0x04, 7, 0, 0, 0}});
  auto block = Join({{50, 0, 0, 0, 1, 0}, Utf16("S"), {0, 0}, text, numbers});
  auto expected = Join({root, block});
  expected[0] = static_cast<uint8_t>(expected.size());
  EXPECT_EQ(data, expected);
}

struct StatementError {
  const char* script;
  int line;
  std::string message;
};

void PrintTo(const StatementError& c, std::ostream* out) { *out << c.message; }

class KrcStatementErrors : public ::testing::TestWithParam<StatementError> {};

TEST_P(KrcStatementErrors, NameTheLine) {
  ScriptFolder folder;
  folder.Write("short.ico", std::string("\0\0\1\0\1\0", 6));
  folder.Write("bad.bmp", "not a bitmap");
  try {
    CompileScript(folder.Write("t.rc", GetParam().script));
    FAIL() << "no error for: " << GetParam().script;
  } catch (const CompileError& error) {
    EXPECT_EQ(error.where().line, GetParam().line) << error.what();
    EXPECT_EQ(error.message(), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KrcStatementErrors,
    ::testing::Values(
        StatementError{"1 MENU\nBEGIN\n MENUITEM \"a\", 1, BOLD\nEND\n", 3, "unknown menu option 'BOLD'"},
        StatementError{"1 MENU\nBEGIN\n ITEM \"a\"\nEND\n", 3, "expected MENUITEM or POPUP but found 'ITEM'"},
        StatementError{"1 MENU\nBEGIN\n POPUP \"a\"\n BEGIN\n", 4, "POPUP has no END"},
        StatementError{"1 ACCELERATORS\nBEGIN\n \"ab\", 1\nEND\n", 3,
                       "an accelerator key is one character or ^ and a letter, not \"ab\""},
        StatementError{"1 ACCELERATORS\nBEGIN\n \"a\", 1, CONTROL\nEND\n", 3, "SHIFT and CONTROL need VIRTKEY"},
        StatementError{"1 ACCELERATORS\nBEGIN\n \"^a\", 1, VIRTKEY\nEND\n", 3, "a ^ key cannot be VIRTKEY"},
        StatementError{"1 TOOLBAR 16, 15\nBEGIN\n BUTON 4\nEND\n", 3, "expected BUTTON or SEPARATOR but found 'BUTON'"},
        StatementError{"\n1 BITMAP \"none.bmp\"\n", 2, "cannot find file \"none.bmp\""},
        StatementError{"1 BITMAP \"bad.bmp\"\n", 1, "the bitmap file is no BMP file"},
        StatementError{"1 ICON \"short.ico\"\n", 1, "the icon file's directory is cut short"},
        StatementError{"1 CURSOR \"short.ico\"\n", 1, "the cursor file is no CUR file"},
        StatementError{"1 VERSIONINFO\n FILEVERSHUN 1\nBEGIN\nEND\n", 2, "unknown VERSIONINFO statement 'FILEVERSHUN'"},
        StatementError{"1 VERSIONINFO\nBEGIN\n VALUE \"a\" \"b\"\nEND\n", 3, "expected ',' but found a string"}));

TEST(KrcDlgInit, RecordsAreWordsLongsAndBytes) {
  // A combo box string (CB_ADDSTRING, 4 bytes) and a control's state
  // (0x0376, a 32-bit length written with L), then the end mark.
  auto data = Resource(
      "#define IDC_LIST 1000\n"
      "7 DLGINIT\nBEGIN\n"
      "  IDC_LIST, 0x403, 4, 0\n  \"one\\0\"\n"
      "  1001, 0x376, 6L, 0x0302, 0x0100, \"ab\",\n"
      "  0\nEND\n",
      240, 7);
  EXPECT_EQ(data, (std::vector<uint8_t>{0xE8, 0x03, 0x03, 0x04, 4, 0, 0, 0, 'o', 'n', 'e', 0,
                                        0xE9, 0x03, 0x76, 0x03, 6, 0, 0, 0, 0x02, 0x03, 0x00, 0x01, 'a', 'b',
                                        0, 0}));
}

TEST(KrcDlgInit, FaultsNameTheirLine) {
  struct Case {
    const char* script;
    int line;
    const char* message;
  } cases[] = {
      {"7 DLGINIT\n1, 2\n", 2, "expected BEGIN after DLGINIT"},
      {"7 DLGINIT\nBEGIN\n 1, 2\n", 3, "DLGINIT has no END"},
      {"7 DLGINIT\nBEGIN\n 70000\nEND\n", 3, "does not fit in 16 bits"},
  };
  for (const Case& c : cases) {
    ScriptFolder folder;
    try {
      CompileScript(folder.Write("t.rc", c.script));
      ADD_FAILURE() << c.script;
    } catch (const CompileError& e) {
      EXPECT_EQ(e.where().line, c.line) << c.script;
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// Registrar scripts, type libraries and animation clips are files taken as
// they stand, under types named by text; a resource defined twice of one
// named type is refused.
TEST(KrcFileResources, NamedTypesHoldTheFileAsItStands) {
  ScriptFolder folder;
  folder.Write("a.rgs", "HKCR\n{\n}\n");
  folder.Write("b.tlb", std::string("KTLB\0\x01", 6));
  folder.Write("c.avi", "RIFF....AVI ");
  CompiledScript compiled = CompileScript(
      folder.Write("t.rc", "102 REGISTRY \"a.rgs\"\n1 typelib \"b.tlb\"\n8177 AVI \"c.avi\"\n"));
  auto reader = korvane::ResourceTableReader::Open(std::span<const BYTE>(compiled.table));
  ASSERT_TRUE(reader);
  auto script = reader->Find(korvane::ResourceName::Text("registry"), korvane::ResourceName::Id(102), 0);
  ASSERT_TRUE(script);
  EXPECT_EQ(std::string(script->begin(), script->end()), "HKCR\n{\n}\n");
  auto library = reader->Find(korvane::ResourceName::Text("TYPELIB"), korvane::ResourceName::Id(1), 0);
  ASSERT_TRUE(library);
  EXPECT_EQ(library->size(), 6u);
  auto clip = reader->Find(korvane::ResourceName::Text("AVI"), korvane::ResourceName::Id(8177), 0);
  ASSERT_TRUE(clip);
  EXPECT_EQ(std::string(clip->begin(), clip->end()), "RIFF....AVI ");
  EXPECT_FALSE(reader->Find(korvane::ResourceName::Id(102), korvane::ResourceName::Id(102), 0));

  try {
    CompileScript(folder.Write("twice.rc", "5 REGISTRY \"a.rgs\"\n5 REGISTRY \"a.rgs\"\n"));
    FAIL() << "a second REGISTRY 5 was accepted";
  } catch (const CompileError& error) {
    EXPECT_NE(std::string(error.what()).find("of type REGISTRY is defined twice"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace krc
