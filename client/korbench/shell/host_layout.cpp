/*
 * Converts between a set of world files and one byte package: an int32 count, then for each file
 * its name, an int32 size and its bytes. Unpacking checks the package in memory through Reader,
 * then empties the exchange folder and writes the files there; packing reads named files from a
 * folder into the same form.
 */
#include "client/korbench/shell/host_layout.h"

#include <fnmatch.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "datapak/temp_file.h"
#include "platform/afx/archive.h"
#include "platform/afx/mem_file.h"

namespace {

// A plain file name matching "*.k*" (letter case ignored).
bool IsExchangeFileName(const std::string& name) {
  // The name is later joined to the folder's path: a separator or ".." could lead out of the
  // folder, and a zero byte would cut the path short.
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos ||
      name.find("..") != std::string::npos || name.find('\0') != std::string::npos)
    return false;
  return fnmatch("*.k*", name.c_str(), FNM_CASEFOLD) == 0;
}

// Little-endian int32 at the reader's place; false past the end.
struct Reader {
  const BYTE* data;
  DWORD length;
  // Stays at or below length, since each read checks Left() before moving it; otherwise the
  // unsigned subtraction in Left() would wrap.
  DWORD at = 0;

  DWORD Left() const { return length - at; }
  bool ReadInt(int32_t& value) {
    if (Left() < 4) return false;
    std::memcpy(&value, data + at, 4);
    at += 4;
    return true;
  }
  // A name in the archive's string form (the unmarked one-byte form, or the
  // marked UTF-16 form): its size is worked out from its prefix within the
  // bytes left, then the archive reads exactly that slice.
  bool ReadName(CString& name) {
    // Counts the prefix bytes apart from `at`, so a name that fails leaves the reader where it
    // was.
    DWORD pos = 0;
    auto take = [&](DWORD bytes, DWORD& value) {
      if (Left() - pos < bytes) return false;
      value = 0;
      std::memcpy(&value, data + at + pos, bytes);
      pos += bytes;
      return true;
    };
    DWORD first = 0;
    if (!take(1, first)) return false;
    DWORD count = first;
    bool wide = false;
    // Prefix FF 2C 01 means 300 one-byte characters: pos 3, size 303. Prefix FF FE FF 03 means
    // three UTF-16 units: pos 4, size 10.
    if (first == 0xFF) {
      DWORD word = 0;
      if (!take(2, word)) return false;
      count = word;
      if (word == 0xFFFE) {
        wide = true;
        if (!take(1, count)) return false;
        if (count == 0xFF) {
          if (!take(2, count)) return false;
          if (count == 0xFFFF && !take(4, count)) return false;
        }
      } else if (word == 0xFFFF && !take(4, count)) {
        return false;
      }
    }
    // Worked out in 64 bits, because doubling a count of 0x80000000 in 32 bits would give 0 and
    // pass the check.
    const unsigned long long bytes = wide ? 2ULL * count : count;
    if (bytes > Left() - pos) return false;
    const DWORD size = pos + static_cast<DWORD>(bytes);
    try {
      CMemFile file(const_cast<BYTE*>(data + at), size);
      CArchive ar(&file, CArchive::load, 4096);
      ar >> name;
      ar.Close();
    } catch (CException* e) {
      e->Delete();
      return false;
    }
    // Moves by the computed size, not by what the archive buffered.
    at += size;
    return true;
  }
};

}  // namespace

CString GetExchangeFolder() { return KcTempFile::GetSystemTempFilePath() + "KorTempDir"; }

void DeleteExchangeFiles(const CString& folder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(folder.GetString()), error)) {
    const std::string name = entry.path().filename().string();
    // The pattern is the one IsExchangeFileName demands, so files unpacked earlier are found;
    // folders and other files stay.
    if (entry.is_directory(error) || fnmatch("*.k*", name.c_str(), FNM_CASEFOLD) != 0) continue;
    if (!std::filesystem::remove(entry.path(), error)) return;
  }
}

bool UnpackHostLayout(const BYTE* package, DWORD length) {
  if (package == nullptr && length != 0) return false;
  Reader reader{package, length};
  int32_t count = 0;
  if (!reader.ReadInt(count) || count < 0) return false;
  // Each file takes at least a name byte and its length.
  if (static_cast<DWORD>(count) > reader.Left() / 5) return false;
  // Files are held here until the whole package has been read, so a damaged one leaves the
  // folder's present contents alone.
  std::vector<std::pair<std::string, std::vector<BYTE>>> files;
  for (int32_t index = 0; index < count; ++index) {
    CString name;
    int32_t size = 0;
    // The negative test comes before the cast, which would turn -1 into a huge size.
    if (!reader.ReadName(name) || !reader.ReadInt(size) || size < 0 || static_cast<DWORD>(size) > reader.Left())
      return false;
    std::string plain(name.GetString(), static_cast<size_t>(name.GetLength()));
    if (!IsExchangeFileName(plain)) return false;
    files.emplace_back(std::move(plain),
                       std::vector<BYTE>(reader.data + reader.at, reader.data + reader.at + size));
    reader.at += static_cast<DWORD>(size);
  }
  const CString folder = GetExchangeFolder();
  std::error_code error;
  std::filesystem::create_directories(std::string(folder.GetString()), error);
  DeleteExchangeFiles(folder);
  for (const auto& [name, bytes] : files) {
    std::ofstream out(std::string(folder.GetString()) + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that could not be opened fails here too, which also covers a folder that could not be
    // created.
    if (!out) return false;
  }
  return true;
}

// The caller owns the returned array and frees it with delete[]. A file that cannot be opened
// gives null and length 0. One file "temp.kpx" of 10 bytes packs into 4 + 9 + 4 + 10 = 27 bytes.
BYTE* PackHostLayout(const CString& folder, const CStringList& names, DWORD& length) {
  length = 0;
  CMemFile file(1024);
  {
    CArchive ar(&file, CArchive::store, 4096);
    ar << static_cast<int32_t>(names.GetCount());
    for (POSITION position = names.GetHeadPosition(); position != nullptr;) {
      const CString& name = names.GetNext(position);
      std::ifstream in(std::string(folder.GetString()) + "/" + std::string(name.GetString()), std::ios::binary);
      if (!in) {
        ar.Abort();
        return nullptr;
      }
      const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      ar << name;
      ar << static_cast<int32_t>(bytes.size());
      if (!bytes.empty()) ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    }
    // Flushes the archive's buffer into the memory file; the length taken below would otherwise
    // miss the tail.
    ar.Close();
  }
  length = static_cast<DWORD>(file.GetLength());
  auto* package = new BYTE[length > 0 ? length : 1];
  file.SeekToBegin();
  file.Read(package, length);
  return package;
}
