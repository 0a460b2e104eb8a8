// Fuzz entry point of the host exchange and the clipboard blocks the scene
// editor reads. The first byte chooses: 0 a layout package (unpacked into
// the exchange folder of a scratch temporary folder), 1 a host payload (its
// design block unpacked when it is a layout), 2 a Unicode text block of the
// clipboard.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "client/korbench/design/app_clipboard.h"
#include "client/korbench/shell/host_layout.h"
#include "datapak/kor_data.h"
#include "platform/kernel/memory.h"

namespace {

// The exchange folder lives under a scratch folder of this process.
void UseScratchTemp() {
  static const bool done = [] {
    const std::string folder = "/tmp/korbench_host_fuzz_" + std::to_string(getpid()) + "/";
    setenv("TMP", folder.c_str(), 1);
    return true;
  }();
  (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  UseScratchTemp();
  const BYTE* rest = data + 1;
  const DWORD length = static_cast<DWORD>(size - 1);
  switch (data[0] % 3) {
    case 0:
      UnpackHostLayout(rest, length);
      break;
    case 1: {
      CKorData payload;
      int kind = 0;
      void* design = nullptr;
      LONG designLength = 0;
      if (payload.SetData(rest, static_cast<LONG>(length)) && payload.GetDesignData(kind, design, designLength) &&
          kind == 2)
        UnpackHostLayout(static_cast<const BYTE*>(design), static_cast<DWORD>(designLength));
      break;
    }
    default: {
      HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, length);
      if (block == nullptr) break;
      if (void* bytes = ::GlobalLock(block)) {
        if (length > 0) std::memcpy(bytes, rest, length);
        ::GlobalUnlock(block);
      }
      CString text;
      GetTextFromGlobal(block, text);
      ::GlobalFree(block);
      break;
    }
  }
  return 0;
}
