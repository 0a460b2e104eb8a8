// Helpers of the picture tests: picture files of every format, a folder of
// the test's own (with the temporary files and the download settings of the
// test), and a memory context to draw on.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "datapak/temp_file.h"
#include "gpk/canvas/picture.h"
#include "platform/gdi/tests/old_style_metafile_builder.h"
#include "platform/inet/download_limits.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/registry.h"

namespace gpk_test {

using PictureBytes = std::vector<BYTE>;

// 2 x 2, 24 bits, bottom-up: top row red, green; bottom row blue, white.
inline const PictureBytes kBmp = {
    'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
    40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
    16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0,
    0, 0, 0xFF, 0, 0xFF, 0, 0, 0};

// An icon of one 2 x 2 image at 24 bits whose AND mask makes the right
// column transparent: top row blue, bottom row red on the left.
inline const PictureBytes kIco = {
    0, 0, 1, 0, 1, 0,
    2, 2, 0, 0, 1, 0, 24, 0, 64, 0, 0, 0, 22, 0, 0, 0,
    40, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0xFF, 0, 0, 0, 0, 0,
    0xFF, 0, 0, 0, 0, 0, 0, 0,
    0x40, 0, 0, 0, 0x40, 0, 0, 0};

// A fixture of tests/data/pictures.
inline PictureBytes PictureFixture(const std::string& name) {
  std::ifstream file(std::string(KORVANE_SOURCE_DIR) + "/gpk/tests/data/pictures/" + name,
                     std::ios::binary);
  return PictureBytes(std::istreambuf_iterator<char>(file), {});
}

// A metafile of a red square filling its 8 x 8 pixel frame, in its byte form.
inline PictureBytes MetafileBytes() {
  const RECT frame{0, 0, 212, 212};  // 8 pixels at 96 per inch
  HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT all{0, 0, 8, 8};
  FillRect(dc, &all, red);
  DeleteObject(red);
  HENHMETAFILE metafile = CloseEnhMetaFile(dc);
  PictureBytes bits(GetEnhMetaFileBits(metafile, 0, nullptr));
  GetEnhMetaFileBits(metafile, static_cast<UINT>(bits.size()), bits.data());
  DeleteEnhMetaFile(metafile);
  return bits;
}

// The records of an old-style metafile (from its 18-byte header on) whose
// window is width x height units: the left half red, the right half blue.
inline PictureBytes TwoColourMetafileRecords(int width, int height) {
  return korvane::gdi::test::TwoColourMetafile(width, height).Records();
}

// The same as a placeable metafile file, 96 units to the inch.
inline PictureBytes TwoColourMetafileFile(int width, int height) {
  return korvane::gdi::test::TwoColourMetafile(width, height).PlaceableFile(0, 0, width, height, 96);
}

// A folder of the test's own, which also holds the temporary files and the
// settings (KORVANE_HOME) while the test runs.
class PictureFolder {
 public:
  PictureFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const char* tmp = std::getenv("TMP");
    m_path = std::filesystem::path(tmp != nullptr ? tmp : "/tmp") /
             (std::string(test->test_suite_name()) + "." + test->name() + "." +
              std::to_string(getpid()));
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path / "temp");
    std::filesystem::create_directories(m_path / "home");
    m_savedTemp = KcTempFile::GetInstance()->GetTempFilePath();
    KcTempFile::GetInstance()->SetTempFilePath((m_path / "temp").string().c_str());
    const char* home = std::getenv("KORVANE_HOME");
    m_savedHome = home != nullptr ? home : "";
    setenv("KORVANE_HOME", (m_path / "home").c_str(), 1);
  }
  ~PictureFolder() {
    KcTempFile::GetInstance()->SetTempFilePath(m_savedTemp);
    setenv("KORVANE_HOME", m_savedHome.c_str(), 1);
    std::filesystem::remove_all(m_path);
  }
  PictureFolder(const PictureFolder&) = delete;
  PictureFolder& operator=(const PictureFolder&) = delete;

  std::string Write(const std::string& name, const PictureBytes& bytes) const {
    const std::string path = (m_path / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  std::string Path(const std::string& name) const { return (m_path / name).string(); }
  // The files in the temporary folder.
  std::vector<std::string> TemporaryFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_path / "temp"))
      names.push_back(entry.path().filename().string());
    return names;
  }
  // A download limit of the user's settings.
  static void SetDownloadLimit(const char* name, DWORD value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, korvane::kInternetSettingsKey, 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
  }

 private:
  std::filesystem::path m_path;
  CString m_savedTemp;
  std::string m_savedHome;
};

// A memory context over a 32-bit bitmap filled with white.
class PictureCanvas {
 public:
  PictureCanvas(int width, int height) {
    m_dc.CreateCompatibleDC(nullptr);
    m_bitmap = CreateBitmap(width, height, 1, 32, nullptr);
    m_old = SelectObject(m_dc.GetSafeHdc(), m_bitmap);
    m_dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
  }
  ~PictureCanvas() {
    SelectObject(m_dc.GetSafeHdc(), m_old);
    DeleteObject(m_bitmap);
  }
  PictureCanvas(const PictureCanvas&) = delete;
  PictureCanvas& operator=(const PictureCanvas&) = delete;

  CDC* dc() { return &m_dc; }
  COLORREF At(int x, int y) const { return m_dc.GetPixel(x, y); }

 private:
  CDC m_dc;
  HBITMAP m_bitmap;
  HGDIOBJ m_old;
};

// Holds a picture's reference for one scope.
struct ReleasePicture {
  void operator()(KcPicture* picture) const {
    if (picture != nullptr) picture->Release();
  }
};
using HeldPicture = std::unique_ptr<KcPicture, ReleasePicture>;

// The picture's reference count (read by taking and dropping one).
inline ULONG CountOf(KcPicture* picture) {
  const ULONG count = picture->AddRef() - 1;
  picture->Release();
  return count;
}

}  // namespace gpk_test
