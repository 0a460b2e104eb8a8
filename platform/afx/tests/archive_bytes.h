// Byte vectors for archive records: what a record stores through the class
// library's archive over a memory file, loading a record from bytes, and the
// little helpers that spell expected bytes. Shared by the tests of every
// library that writes archive records.
#pragma once

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/afx/archive.h"
#include "platform/afx/mem_file.h"

namespace korvane::test {

using Bytes = std::vector<BYTE>;

// The bytes that `write` stores through an archive.
inline Bytes Store(const std::function<void(CArchive&)>& write) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
  }
  Bytes bytes(static_cast<size_t>(file.GetLength()));
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

// Loads `bytes` through an archive with `read`.
inline void Load(Bytes bytes, const std::function<void(CArchive&)>& read) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  read(ar);
}

// The little-endian bytes of a value.
template <class T>
Bytes LE(T value) {
  Bytes bytes(sizeof value);
  std::memcpy(bytes.data(), &value, sizeof value);
  return bytes;
}

inline Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace korvane::test
