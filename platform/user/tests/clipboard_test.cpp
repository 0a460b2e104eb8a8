// The clipboard: formats set and read while open, twins given for each
// other, the store's byte form and damaged stores, and two processes sharing
// the contents and the registered format numbers.
#include "platform/user/clipboard.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/environment.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/user/tests/user_test_support.h"

// POSIX leaves it to the program to declare this variable; InChild copies the environment from it.
extern char** environ;

namespace korvane::user::test {
namespace KORVANE_FILE_NAMESPACE {

// Clipboard data has to be in moveable global memory, which has an address only while locked.
// After a successful SetClipboardData the block belongs to the clipboard, so the tests don't free
// it.
HANDLE Memory(const void* data, size_t size) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(memory), data, size);
  GlobalUnlock(memory);
  return memory;
}

// The extra byte is the terminating zero, which marks the end of CF_TEXT data and which TextOf
// relies on.
HANDLE TextMemory(const std::string& text) { return Memory(text.c_str(), text.size() + 1); }

// A null handle becomes a marker text, so a missing format shows up as a failed comparison. The
// text is copied out before the block is unlocked.
std::string TextOf(HANDLE memory) {
  if (memory == nullptr) return "<none>";
  std::string text(static_cast<const char*>(GlobalLock(memory)));
  GlobalUnlock(memory);
  return text;
}

// Started again as a child of a clipboard test, the program does one thing
// to the clipboard, writes what it found to KORVANE_CLIPBOARD_OUT and exits
// with 0, or 1 when OpenClipboard failed.
const int kChildAction = [] {
  // This runs while the program's static objects are initialised, so the child exits before any
  // test starts. In an ordinary run the two variables are not set and the initialiser just returns
  // 0.
  const char* action = std::getenv("KORVANE_CLIPBOARD_CHILD");
  const char* out = std::getenv("KORVANE_CLIPBOARD_OUT");
  if (action == nullptr || out == nullptr) return 0;
  std::ofstream result(out);
  if (!OpenClipboard(nullptr)) std::_Exit(1);
  std::string what = action;
  if (what == "read") {
    // Writes three lines: the text, the format's number and that format's data. The second
    // registration spells the name in another case and must still find the parent's data.
    result << TextOf(GetClipboardData(CF_TEXT)) << "\n" << RegisterClipboardFormatA("Korvane Shape");
    UINT shape = RegisterClipboardFormatA("korvane shape");
    result << "\n" << TextOf(GetClipboardData(shape));
  } else if (what == "write") {
    // Emptying first drops all that the parent had set, including its registered format.
    EmptyClipboard();
    const char16_t wide[] = u"from the child \u2713";
    // The size is in bytes and includes the terminating zero, because it is taken from the whole
    // array.
    SetClipboardData(CF_UNICODETEXT, Memory(wide, sizeof wide));
  }
  CloseClipboard();
  // Closed by hand because _Exit runs no destructors, and text still in the stream's buffer would
  // be lost.
  result.close();
  std::_Exit(0);
}();

class ClipboardTest : public UserTest {
 protected:
  // Runs the action in a new process of this program; its exit status, and
  // what it wrote in *output.
  int InChild(const char* action, std::string* output = nullptr) {
    // Returns -1 when the child could not be started or did not exit by itself, which keeps such
    // failures apart from the child's own 0 and 1.
    std::string outPath = folder.Path() + "/child.out";
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    env.push_back(std::string("KORVANE_CLIPBOARD_CHILD=") + action);
    env.push_back("KORVANE_CLIPBOARD_OUT=" + outPath);
    // The pointers are taken only after the last string has been added. A growing vector moves its
    // strings, and pointers taken earlier could be left dangling.
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // The link names the running program itself, so the child has the same tests and the same
    // kChildAction. It is an array because argv wants writable characters.
    char program[] = "/proc/self/exe";
    char* argv[] = {program, nullptr};
    pid_t pid;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    // Waiting for the child's end also makes sure that its output file is complete before it is
    // read.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    if (output != nullptr) {
      std::ifstream in(outPath);
      output->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return WEXITSTATUS(status);
  }

  std::string StorePath() { return *RuntimeFolder() + "/clipboard.store"; }

  korvane::test::ScopedTestFolder folder;
};

TEST_F(ClipboardTest, DataIsReadOnlyWhileTheClipboardIsOpen) {
  EXPECT_EQ(SetClipboardData(CF_TEXT, TextMemory("x")), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_NE(SetClipboardData(CF_TEXT, TextMemory("Grüße")), nullptr);
  EXPECT_EQ(TextOf(GetClipboardData(CF_TEXT)), "Grüße");
  // Only CF_TEXT was set; the wide text is converted from it.
  HANDLE wide = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(GlobalLock(wide))), u"Grüße");
  GlobalUnlock(wide);
  // Enumeration starts with 0, then takes the last format returned, and ends when 0 comes back.
  // The format that was set comes before its twin.
  EXPECT_EQ(EnumClipboardFormats(0), static_cast<UINT>(CF_TEXT));
  EXPECT_EQ(EnumClipboardFormats(CF_TEXT), static_cast<UINT>(CF_UNICODETEXT));
  EXPECT_EQ(EnumClipboardFormats(CF_UNICODETEXT), 0u);
  EXPECT_EQ(GetClipboardData(CF_DIB), nullptr);
  ASSERT_TRUE(CloseClipboard());

  // After closing, the data is still there but no longer given out.
  SetLastError(0);
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
  EXPECT_EQ(EnumClipboardFormats(0), 0u);
  EXPECT_FALSE(CloseClipboard());
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
  // The text that was set and its Unicode twin are both counted.
  EXPECT_EQ(CountClipboardFormats(), 2);

  // The word struct is needed because the function stat hides the type of the same name.
  struct stat info {};
  ASSERT_EQ(stat(StorePath().c_str(), &info), 0);
  // The mask removes the file type bits. What remains must let the owner read and write and give
  // nobody else access.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ClipboardTest, BitmapsAndDibsAreGivenForEachOther) {
  HDC screen = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(3, 2, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(screen, bitmap);
  RECT all{0, 0, 3, 2};
  HBRUSH red = CreateSolidBrush(RGB(200, 10, 20));
  FillRect(screen, &all, red);
  // One odd pixel in the bottom right corner betrays a flipped picture: rows in a DIB usually run
  // from the bottom up, and a mistake there would move blue from (2, 1) to (2, 0).
  SetPixel(screen, 2, 1, RGB(0, 0, 255));
  // The bitmap is taken out of the device context before it is handed to the clipboard. It is not
  // deleted here, since the clipboard owns it once it is set.
  SelectObject(screen, old);
  DeleteObject(red);

  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  ASSERT_EQ(SetClipboardData(CF_BITMAP, bitmap), bitmap);
  HANDLE dib = GetClipboardData(CF_DIB);
  ASSERT_NE(dib, nullptr);
  auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  EXPECT_EQ(header->biWidth, 3);
  EXPECT_EQ(header->biHeight, 2);
  GlobalUnlock(dib);
  auto copy = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  ASSERT_NE(copy, nullptr);
  old = SelectObject(screen, copy);
  EXPECT_EQ(GetPixel(screen, 0, 0), RGB(200, 10, 20));
  EXPECT_EQ(GetPixel(screen, 2, 1), RGB(0, 0, 255));
  SelectObject(screen, old);
  CloseClipboard();
  DeleteDC(screen);
}

TEST_F(ClipboardTest, TwoProcessesShareTheContentsAndFormatNumbers) {
  UINT shape = RegisterClipboardFormatA("Korvane Shape");
  // Registered formats have numbers from 0xC000 up, apart from the predefined ones. Names are
  // compared without regard to case, as the next check shows.
  ASSERT_GE(shape, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormatA("KORVANE SHAPE"), shape);
  EXPECT_NE(RegisterClipboardFormatA("Another"), shape);
  char name[32];
  // The length leaves out the terminating zero: "Korvane Shape" has 13 characters.
  EXPECT_EQ(GetClipboardFormatNameA(shape, name, sizeof name), 13);
  EXPECT_STREQ(name, "Korvane Shape");

  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, TextMemory("from the parent"));
  SetClipboardData(shape, TextMemory("circle 3"));
  // While this process holds the clipboard open, the other cannot open it.
  EXPECT_EQ(InChild("read"), 1);
  CloseClipboard();

  std::string output;
  ASSERT_EQ(InChild("read", &output), 0);
  EXPECT_EQ(output, "from the parent\n" + std::to_string(shape) + "\ncircle 3");

  // The number must grow although the change is made by another process, so it cannot be a count
  // private to this one.
  DWORD before = GetClipboardSequenceNumber();
  ASSERT_EQ(InChild("write"), 0);
  EXPECT_GT(GetClipboardSequenceNumber(), before);
  ASSERT_TRUE(OpenClipboard(nullptr));
  // The child set only wide text, so this CF_TEXT is converted, and the check mark has to survive
  // as UTF-8.
  EXPECT_EQ(TextOf(GetClipboardData(CF_TEXT)), "from the child \u2713");
  EXPECT_FALSE(IsClipboardFormatAvailable(shape));
  CloseClipboard();
}

TEST_F(ClipboardTest, ADamagedStoreIsReportedAndReadAsEmpty) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, TextMemory("kept?"));
  CloseClipboard();
  {
    std::fstream store(StorePath(), std::ios::in | std::ios::out | std::ios::binary);
    // The format count follows the magic, the version and the sequence number, four bytes each, so
    // it starts at byte 12.
    store.seekp(12);
    store.write("\xFF\xFF\x00\x00", 4);  // a format count beyond the store's size
  }
  SetLastError(0);
  // A count of 0 is also what an empty clipboard gives; the last error is what tells damage from
  // emptiness, hence its reset just before.
  EXPECT_EQ(CountClipboardFormats(), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  // Opening still works, and the next writer replaces the damaged store.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  EmptyClipboard();
  SetClipboardData(CF_TEXT, TextMemory("new"));
  CloseClipboard();
  EXPECT_EQ(CountClipboardFormats(), 2);
}

// Joins byte runs, so that a store can be written with one run for each of its parts.
std::vector<BYTE> Store(std::initializer_list<std::vector<BYTE>> parts) {
  std::vector<BYTE> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

TEST(ClipboardStore, WritesItsFormByteForByte) {
  ClipboardContents contents;
  contents.sequence = 7;
  contents.formats.push_back({CF_TEXT, {'h', 'i', 0}});
  contents.formats.push_back({0xC001, {}});
  // Numbers are four bytes, lowest byte first. The header holds magic, version 1, sequence 7 and 2
  // formats; then each format has its number, its data size and the data. 0xC001 is written as 01
  // C0 00 00, with size 0 and nothing after it.
  std::vector<BYTE> expected = Store({{'K', 'C', 'L', 'P', 1, 0, 0, 0, 7, 0, 0, 0, 2, 0, 0, 0},
                                      {1, 0, 0, 0, 3, 0, 0, 0, 'h', 'i', 0},
                                      {0x01, 0xC0, 0, 0, 0, 0, 0, 0}});
  EXPECT_EQ(WriteClipboardStore(contents), expected);
  std::string error;
  auto read = ReadClipboardStore(expected, &error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->sequence, 7u);
  EXPECT_EQ(read->formats, contents.formats);
}

TEST(ClipboardStore, RefusesDamagedStores) {
  // Stops short of the format count, so that each case built on it can add its own.
  std::vector<BYTE> header = {'K', 'C', 'L', 'P', 1, 0, 0, 0, 0, 0, 0, 0};
  // Each store has one defect, matched to its exact message. In "size beyond", for instance, the
  // format claims 0x7FFFFFFF bytes and a single one follows.
  const struct {
    const char* what;
    std::vector<BYTE> bytes;
    std::string error;
  } cases[] = {
      {"cut header", {'K', 'C', 'L'}, "the store is cut short"},
      {"wrong magic", Store({{'K', 'C', 'L', 'X', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}), "the store is no clipboard store"},
      {"version", Store({{'K', 'C', 'L', 'P', 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}), "the store has an unknown version"},
      {"huge count", Store({header, {0xFF, 0xFF, 0xFF, 0xFF}}), "the store's format count exceeds its size"},
      {"size beyond", Store({header, {1, 0, 0, 0}, {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}}),
       "a format's data exceeds the store"},
      {"format zero", Store({header, {1, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}}), "a format has the number 0"},
      {"twice", Store({header, {2, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0}}), "a format is held twice"},
      {"trailing", Store({header, {0, 0, 0, 0}, {9}}), "the store has bytes after its last format"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ReadClipboardStore(c.bytes, &error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

}  // namespace
}  // namespace korvane::user::test
