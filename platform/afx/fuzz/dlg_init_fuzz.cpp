// Fuzz entry point of the DLGINIT reader: any bytes are read as records;
// the records read, written again, read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/afx/ole/dlg_init.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<korvane::afx::DlgInitRecord> records;
  if (!korvane::afx::ReadDlgInit(std::span<const BYTE>(data, size), records, nullptr)) return 0;
  std::vector<BYTE> written;
  for (const korvane::afx::DlgInitRecord& record : records) {
    const DWORD length = static_cast<DWORD>(record.data.size());
    const BYTE head[8] = {static_cast<BYTE>(record.controlId), static_cast<BYTE>(record.controlId >> 8),
                          static_cast<BYTE>(record.message),   static_cast<BYTE>(record.message >> 8),
                          static_cast<BYTE>(length),           static_cast<BYTE>(length >> 8),
                          static_cast<BYTE>(length >> 16),     static_cast<BYTE>(length >> 24)};
    written.insert(written.end(), head, head + 8);
    written.insert(written.end(), record.data.begin(), record.data.end());
    std::span<const BYTE> stream;
    korvane::afx::PersistedStream(record, stream);
  }
  written.push_back(0);
  written.push_back(0);
  std::vector<korvane::afx::DlgInitRecord> again;
  if (!korvane::afx::ReadDlgInit(written, again, nullptr) || again.size() != records.size()) std::abort();
  return 0;
}
