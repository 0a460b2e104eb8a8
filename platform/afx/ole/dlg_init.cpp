/*
 * Unpacks a dialog's initialisation bytes into records, then lets callers take single records
 * apart or play the string ones into a live dialog. ReadDlgInit comes first, and the other
 * functions work on the records it produced and share no further state. The readers check each
 * length against the bytes left before stepping over it, and a vector result is built locally and
 * handed over only once the whole input has passed.
 */
#include "platform/afx/ole/dlg_init.h"

#include <cstring>

#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/message_queue.h"

namespace korvane::afx {

namespace {

constexpr size_t kMaxRecords = 65536;

WORD Word(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
// Each byte is widened before its shift: a byte of 0x80 or more shifted left by 24 as a plain int
// would reach the sign bit.
DWORD Dword(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
         (static_cast<DWORD>(p[3]) << 24);
}

bool Fail(std::string* error, const char* reason) {
  if (error != nullptr) *error = reason;
  return false;
}

}  // namespace

bool ReadDlgInit(std::span<const BYTE> bytes, std::vector<DlgInitRecord>& records, std::string* error) {
  std::vector<DlgInitRecord> read;
  size_t pos = 0;
  while (true) {
    if (bytes.size() - pos < 2) return Fail(error, "the records end without their end mark");
    const WORD id = Word(bytes.data() + pos);
    if (id == 0) break;
    if (bytes.size() - pos < 8) return Fail(error, "a record's head is cut");
    if (read.size() == kMaxRecords) return Fail(error, "too many records");
    DlgInitRecord record;
    record.controlId = id;
    record.message = Word(bytes.data() + pos + 2);
    const DWORD length = Dword(bytes.data() + pos + 4);
    pos += 8;
    // pos never passes the size, so the subtraction cannot wrap. Adding length to pos instead
    // could, where size_t has 32 bits.
    if (length > bytes.size() - pos) return Fail(error, "a record's data reaches past the end");
    record.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                       bytes.begin() + static_cast<std::ptrdiff_t>(pos + length));
    pos += length;
    read.push_back(std::move(record));
  }
  records = std::move(read);
  return true;
}

bool PersistedStream(const DlgInitRecord& record, std::span<const BYTE>& stream) {
  const std::span<const BYTE> data(record.data);
  if (record.message == WM_OCC_LOADFROMSTREAM) {
    stream = data;
    return true;
  }
  if (record.message != WM_OCC_LOADFROMSTREAM_EX || data.size() < 4) return false;
  const DWORD header = Dword(data.data());
  if (header > data.size() - 4) return false;
  // The result is a view into record.data, so the record must outlive it. With 10 data bytes and a
  // header count of 3, the stream is the last 3 bytes, from offset 7.
  stream = data.subspan(4 + header);
  return true;
}

bool ReadDataBindings(const DlgInitRecord& record, std::vector<DlgDataBinding>& bindings) {
  bindings.clear();
  if (record.message != WM_OCC_LOADFROMSTREAM_EX && record.message != WM_OCC_LOADFROMSTORAGE_EX) return true;
  const std::span<const BYTE> data(record.data);
  if (data.size() < 4) return false;
  const DWORD header = Dword(data.data());
  if (header > data.size() - 4) return false;
  const std::span<const BYTE> info = data.subspan(4, header);
  if (info.empty()) return true;
  if (info.size() < 2) return false;
  const WORD count = Word(info.data());
  size_t pos = 2;
  std::vector<DlgDataBinding> read;
  for (WORD i = 0; i < count; ++i) {
    // A count too large for the bytes present ends here, since each binding needs 8 bytes before
    // its name.
    if (info.size() - pos < 8) return false;
    DlgDataBinding binding;
    binding.dispid = static_cast<LONG>(Dword(info.data() + pos));
    binding.dataSourceId = Word(info.data() + pos + 4);
    const WORD length = Word(info.data() + pos + 6);
    pos += 8;
    if (length > info.size() - pos) return false;
    binding.field.assign(reinterpret_cast<const char*>(info.data() + pos), length);
    pos += length;
    read.push_back(std::move(binding));
  }
  if (pos != info.size()) return false;  // bytes after the last binding
  bindings = std::move(read);
  return true;
}

BOOL ExecuteDlgInitStrings(HWND hDlg, const std::vector<DlgInitRecord>& records) {
  BOOL all = TRUE;
  for (const DlgInitRecord& record : records) {
    if (record.message != LB_ADDSTRING && record.message != CB_ADDSTRING) continue;
    HWND control = GetDlgItem(hDlg, record.controlId);
    // The message carries only a pointer, so the final zero is what ends the text. A bad record is
    // skipped and later ones are still sent.
    if (control == nullptr || record.data.empty() || record.data.back() != 0) {
      all = FALSE;
      continue;
    }
    SendMessageA(control, record.message, 0, reinterpret_cast<LPARAM>(record.data.data()));
  }
  return all;
}

}  // namespace korvane::afx
