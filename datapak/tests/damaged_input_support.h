// What the damaged-input tests of Datapak's readers share: the committed fuzz
// corpora (files named "ok-..." must read whole, "bad-..." must fail) and
// variants made from a sound input.
#pragma once

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "datapak/tests/result_data_test_support.h"

namespace datapak_test {

inline Bytes ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct CorpusFile {
  std::string name;
  Bytes bytes;
  bool sound;
};

// The "ok-" and "bad-" files of one reader's corpus.
inline std::vector<CorpusFile> Corpus(const char* reader) {
  const char* source = std::getenv("KORVANE_SOURCE_DIR");
  const std::filesystem::path folder =
      std::filesystem::path(source != nullptr ? source : "..") / "datapak/fuzz/corpus" / reader;
  std::vector<CorpusFile> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    const bool sound = name.rfind("ok-", 0) == 0;
    if (sound || name.rfind("bad-", 0) == 0) files.push_back({name, ReadFileBytes(entry.path()), sound});
  }
  return files;
}

// Each 2- and 4-byte field position set to values that claim too much or less
// than nothing.
inline std::vector<Bytes> PatchedVariants(const Bytes& sound) {
  std::vector<Bytes> variants;
  auto patch = [&](size_t at, const void* value, size_t size) {
    Bytes variant = sound;
    if (at + size <= variant.size()) std::memcpy(variant.data() + at, value, size);
    variants.push_back(variant);
  };
  for (size_t at = 0; at < sound.size(); ++at) {
    for (int32_t value : {INT_MAX, INT_MIN, -1, 0x00FFFFFF}) patch(at, &value, sizeof value);
    const uint16_t word = 0xFFFF;
    patch(at, &word, sizeof word);
  }
  return variants;
}

// Cuts of every length short of the whole, then the patched variants.
inline std::vector<Bytes> CutAndPatchedVariants(const Bytes& sound) {
  std::vector<Bytes> variants;
  for (size_t cut = 0; cut < sound.size(); ++cut)
    variants.emplace_back(sound.begin(), sound.begin() + static_cast<long>(cut));
  for (Bytes& variant : PatchedVariants(sound)) variants.push_back(std::move(variant));
  return variants;
}

}  // namespace datapak_test
