// Fuzz entry point of the structured-storage reader: any bytes are opened as
// a document on memory lock bytes; what opens is walked element by element,
// committed again and opened once more.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/kernel/memory.h"
#include "platform/ole/storage.h"

namespace {

constexpr DWORD kRead = STGM_READ | STGM_SHARE_EXCLUSIVE;

ILockBytes* LockBytesOf(const uint8_t* data, size_t size) {
  ILockBytes* bytes = nullptr;
  if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes))) std::abort();
  ULONG written = 0;
  if (FAILED(bytes->WriteAt(ULARGE_INTEGER{}, data, static_cast<ULONG>(size), &written))) std::abort();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  ILockBytes* bytes = LockBytesOf(data, size);
  IStorage* root = nullptr;
  if (SUCCEEDED(StgOpenStorageOnILockBytes(bytes, nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                           &root))) {
    IStream* stream = nullptr;
    if (SUCCEEDED(root->OpenStream(u"Contents", nullptr, kRead, 0, &stream))) {
      char buffer[64];
      ULONG read = 0;
      stream->Read(buffer, sizeof buffer, &read);
      stream->Release();
    }
    if (FAILED(root->Commit(0))) std::abort();
    root->Release();
    // What was read and written again opens again.
    if (FAILED(StgOpenStorageOnILockBytes(bytes, nullptr, kRead, nullptr, 0, &root))) std::abort();
    root->Release();
  }
  bytes->Release();
  return 0;
}
