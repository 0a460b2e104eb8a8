// Data sources on the clipboard, read back as data objects in this process
// and in another.
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/afx/ole/data_source.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/user/clipboard.h"

// POSIX leaves it to the program to declare this variable. ReadInChild copies it to build the
// child's environment.
extern char** environ;

namespace KORVANE_FILE_NAMESPACE {

// A 2 x 2 packed DIB of 32-bit pixels.
std::vector<BYTE> PackedDib() {
  // Two rows of two 4-byte pixels make 16 bytes. At 32 bits there is no colour table and a row of
  // 8 bytes needs no padding, so the pixels follow the header directly.
  std::vector<BYTE> bytes(sizeof(BITMAPINFOHEADER) + 16);
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = 2;
  header.biHeight = 2;
  header.biPlanes = 1;
  header.biBitCount = 32;
  std::memcpy(bytes.data(), &header, sizeof header);
  const BYTE pixels[16] = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 10, 20, 30, 0};
  std::memcpy(bytes.data() + sizeof header, pixels, sizeof pixels);
  return bytes;
}

// The clipboard needs moveable memory, which has to be locked to get a pointer. The caller owns
// the block until it hands it on.
HGLOBAL Block(const std::vector<BYTE>& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

// Copies the bytes out and leaves the block to the caller to free. The size comes from GlobalSize,
// so the comparisons with PackedDib hold only if it reports exactly the bytes allocated.
std::vector<BYTE> BytesOf(HGLOBAL block) {
  std::vector<BYTE> bytes(GlobalSize(block));
  std::memcpy(bytes.data(), GlobalLock(block), bytes.size());
  GlobalUnlock(block);
  return bytes;
}

HENHMETAFILE Drawing() {
  // In hundredths of a millimetre, so the picture frame is 10 mm square.
  RECT frame = {0, 0, 1000, 1000};
  HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  Rectangle(dc, 1, 1, 30, 20);
  return CloseEnhMetaFile(dc);
}

std::vector<BYTE> MetafileBytes(HENHMETAFILE metafile) {
  // The first call has no buffer and only returns the size needed; the second fills the vector.
  std::vector<BYTE> bytes(GetEnhMetaFileBits(metafile, 0, nullptr));
  GetEnhMetaFileBits(metafile, static_cast<UINT>(bytes.size()), bytes.data());
  return bytes;
}

// Started again as a child of the test, the program reads the clipboard as
// a data object and writes what it found to KORVANE_OLE_DATA_OUT: the DIB's
// bytes equal to the expected ones (1/0), the metafile's byte count.
const int kChildAction = [] {
  // This runs while the program's statics are initialised, before main. The child therefore exits
  // here without running a test, and the parent, lacking the variable, goes on with 0.
  const char* out = std::getenv("KORVANE_OLE_DATA_OUT");
  if (out == nullptr) return 0;
  std::ofstream result(out);
  COleDataObject data;
  if (!data.AttachClipboard()) std::_Exit(2);
  result << data.IsDataAvailable(CF_DIB) << data.IsDataAvailable(CF_ENHMETAFILE) << data.IsDataAvailable(CF_TEXT)
         << "\n";
  HGLOBAL dib = data.GetGlobalData(CF_DIB);
  result << (dib != nullptr && BytesOf(dib) == PackedDib()) << "\n";
  GlobalFree(dib);
  FORMATETC format = {CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF};
  // Zeroed so that ReleaseStgMedium has an empty medium to deal with when GetData fails.
  STGMEDIUM medium{};
  if (data.GetData(CF_ENHMETAFILE, &medium, &format) && medium.tymed == TYMED_ENHMF)
    result << MetafileBytes(medium.hEnhMetaFile).size() << "\n";
  ReleaseStgMedium(&medium);
  // _Exit runs no destructors and flushes no streams, so the file has to be closed by hand.
  result.close();
  std::_Exit(0);
}();

int ReadInChild(const std::string& outPath, std::string& output) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  env.push_back("KORVANE_OLE_DATA_OUT=" + outPath);
  std::vector<char*> envp;
  // Pointers are taken only once env is complete, since a later push_back could move the strings
  // they point into.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  char program[] = "/proc/self/exe";
  char* argv[] = {program, nullptr};
  pid_t pid;
  if (posix_spawn(&pid, program, nullptr, nullptr, argv, envp.data()) != 0) return -1;
  int status = 0;
  // A child that did not end by itself, by a signal for instance, gives -1, which no exit code can
  // equal. Waiting first also means the output file is complete when read.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  std::ifstream in(outPath);
  output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return WEXITSTATUS(status);
}

// Renders its delayed text when asked.
class CDelayedSource : public COleDataSource {
 public:
  // Any format but text is declined. The new block passes to the caller through phGlobal.
  BOOL OnRenderGlobalData(LPFORMATETC lpFormatEtc, HGLOBAL* phGlobal) override {
    if (lpFormatEtc->cfFormat != CF_TEXT) return FALSE;
    ++renders;
    *phGlobal = Block(std::vector<BYTE>{'l', 'a', 't', 'e', 0});
    return TRUE;
  }
  int renders = 0;
};

TEST(OleClipboard, DataSourceFormatsReachAnotherProcess) {
  korvane::test::ScopedTestFolder folder;
  HENHMETAFILE drawing = Drawing();
  // Measured before CacheData, which hands the metafile over to the source.
  const size_t drawingBytes = MetafileBytes(drawing).size();
  ASSERT_GT(drawingBytes, 0u);

  // Allocated with new and not deleted here, because the source is reference counted and the
  // clipboard keeps it alive.
  auto* source = new COleDataSource;
  source->CacheGlobalData(CF_DIB, Block(PackedDib()));
  STGMEDIUM metafile{};
  metafile.tymed = TYMED_ENHMF;
  metafile.hEnhMetaFile = drawing;
  source->CacheData(CF_ENHMETAFILE, &metafile);
  source->SetClipboard();
  EXPECT_EQ(COleDataSource::GetClipboardOwner(), source);
  EXPECT_EQ(OleIsCurrentClipboard(source->GetIDataObject(FALSE)), S_OK);

  // In this process, through the clipboard's own data object.
  COleDataObject here;
  ASSERT_TRUE(here.AttachClipboard());
  here.BeginEnumFormats();
  std::vector<CLIPFORMAT> formats;
  FORMATETC format;
  while (here.GetNextFormat(&format)) formats.push_back(format.cfFormat);
  // The clipboard offers a bitmap for its DIB as well.
  EXPECT_EQ(formats, (std::vector<CLIPFORMAT>{CF_DIB, CF_ENHMETAFILE, CF_BITMAP}));
  HGLOBAL dib = here.GetGlobalData(CF_DIB);
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(BytesOf(dib), PackedDib());
  GlobalFree(dib);
  here.Release();

  std::string output;
  ASSERT_EQ(ReadInChild(folder.File("child.out"), output), 0);
  // DIB yes, metafile yes, text no, then 1 for equal DIB bytes, then the metafile's size.
  EXPECT_EQ(output, "110\n1\n" + std::to_string(drawingBytes) + "\n");

  // The source goes when the clipboard is set again.
  auto* delayed = new CDelayedSource;
  delayed->DelayRenderData(CF_TEXT);
  delayed->SetClipboard();
  EXPECT_EQ(COleDataSource::GetClipboardOwner(), delayed);
  // Already rendered once by the time SetClipboard returns, before anybody has asked for the text.
  EXPECT_EQ(delayed->renders, 1);
  ASSERT_TRUE(OpenClipboard(nullptr));
  // This handle stays the clipboard's: it is read before CloseClipboard, unlocked, and not freed.
  HANDLE text = GetClipboardData(CF_TEXT);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(text)), "late");
  GlobalUnlock(text);
  CloseClipboard();
  // Ends the source's time on the clipboard, so delayed is not used after this.
  COleDataSource::FlushClipboard();
  EXPECT_EQ(OleIsCurrentClipboard(nullptr), S_FALSE);
}

}  // namespace
