/*
 * Converts between the caller's DEVNAMES and DEVMODEA memory blocks and one PrinterSettings value,
 * and makes device contexts from it. FromHandles starts from the defaults, lays the blocks over
 * them and brings the two copies of the printer's name into agreement; ToHandles builds the names
 * block anew and writes both back. The full name lives in device_, while the device mode holds a
 * copy cut to its field, so changes go through SetDevice. Blocks are locked only while they are
 * read or written.
 */
#include "platform/user/printer_settings.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/printer_output.h"
#include "platform/gdi/printer_queues.h"
#include "platform/kernel/memory.h"
#include "platform/user/common_dialogs.h"

namespace korvane::user {
namespace {

// The driver and port names of the PDF printer in DEVNAMES.
constexpr char kDriverName[] = "korvane-pdf";
constexpr char kPortName[] = "PDF:";

constexpr PaperKind kPapers[] = {
    {DMPAPER_LETTER, "Letter"}, {DMPAPER_LEGAL, "Legal"},   {DMPAPER_EXECUTIVE, "Executive"},
    {DMPAPER_TABLOID, "Tabloid"}, {DMPAPER_LEDGER, "Ledger"}, {DMPAPER_A3, "A3"},
    {DMPAPER_A4, "A4"},         {DMPAPER_A5, "A5"},         {DMPAPER_B4, "B4 (JIS)"},
    {DMPAPER_B5, "B5 (JIS)"},
};

// Taking the array by reference keeps its size known to sizeof. A longer name is cut to leave room
// for a zero, and clearing the field first removes the rest of an older, longer name.
void CopyName(BYTE (&field)[CCHDEVICENAME], const std::string& name) {
  std::memset(field, 0, sizeof field);
  std::memcpy(field, name.data(), std::min(name.size(), sizeof field - 1));
}

// A locked block, unlocked when it goes.
class LockedBlock {
 public:
  // When GlobalLock fails data_ is null, size() gives 0 and the destructor unlocks nothing.
  // Callers must test data() before use.
  explicit LockedBlock(HGLOBAL block) : block_(block), data_(static_cast<BYTE*>(GlobalLock(block))) {}
  ~LockedBlock() {
    if (data_) GlobalUnlock(block_);
  }
  // A copy would unlock the same block a second time.
  LockedBlock(const LockedBlock&) = delete;
  LockedBlock& operator=(const LockedBlock&) = delete;

  BYTE* data() const { return data_; }
  size_t size() const { return data_ ? GlobalSize(block_) : 0; }

 private:
  HGLOBAL block_;
  BYTE* data_;
};

// The zero-terminated text at `offset` characters into a DEVNAMES block, or
// false when it does not end inside the block.
bool ReadName(const BYTE* block, size_t size, WORD offset, std::string* name) {
  // An offset inside the header would read the structure itself as text. The second test also
  // keeps size - offset below from wrapping round.
  if (offset < sizeof(DEVNAMES) || offset >= size) return false;
  const auto* begin = reinterpret_cast<const char*>(block) + offset;
  const void* end = std::memchr(begin, 0, size - offset);
  if (!end) return false;
  name->assign(begin, static_cast<const char*>(end));
  return true;
}

// Makes sure the block holds at least `bytes`: allocates a null one, grows a
// small one. False when that fails.
bool EnsureBlock(HGLOBAL* block, size_t bytes) {
  // A block that is already large enough is kept, never shrunk.
  if (!*block) {
    *block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    return *block != nullptr;
  }
  if (GlobalSize(*block) >= bytes) return true;
  // Reallocation may give another handle, so the caller's is replaced, but only on success: after
  // a failure the old block is still valid and still the caller's.
  HGLOBAL grown = GlobalReAlloc(*block, bytes, GMEM_MOVEABLE | GMEM_ZEROINIT);
  if (!grown) return false;
  *block = grown;
  return true;
}

}  // namespace

std::span<const PaperKind> PrinterPapers() { return kPapers; }

PrinterSettings PrinterSettings::Default() {
  PrinterSettings settings;
  settings.driver_ = kDriverName;
  settings.output_ = kPortName;
  settings.devMode_.dmSize = sizeof(DEVMODEA);
  settings.devMode_.dmFields = DM_ORIENTATION | DM_PAPERSIZE;
  settings.devMode_.dmOrientation = DMORIENT_PORTRAIT;
  settings.devMode_.dmPaperSize = DMPAPER_LETTER;
  settings.devMode_.dmCopies = 1;
  settings.SetDevice(kDefaultPrinterName);
  return settings;
}

// The name in DEVNAMES takes precedence over the one in the device mode. After a failure *settings
// may be partly filled and should not be used.
bool PrinterSettings::FromHandles(HGLOBAL devMode, HGLOBAL devNames, PrinterSettings* settings, DWORD* error) {
  *settings = Default();
  if (devNames) {
    LockedBlock names(devNames);
    if (!names.data() || names.size() < sizeof(DEVNAMES)) {
      *error = CDERR_MEMLOCKFAILURE;
      return false;
    }
    DEVNAMES header;
    std::memcpy(&header, names.data(), sizeof header);
    if (!ReadName(names.data(), names.size(), header.wDriverOffset, &settings->driver_) ||
        !ReadName(names.data(), names.size(), header.wDeviceOffset, &settings->device_) ||
        !ReadName(names.data(), names.size(), header.wOutputOffset, &settings->output_) ||
        settings->device_.empty()) {
      *error = CDERR_MEMLOCKFAILURE;
      return false;
    }
  }
  if (devMode) {
    LockedBlock mode(devMode);
    if (!mode.data() || mode.size() < sizeof(DEVMODEA)) {
      *error = CDERR_MEMLOCKFAILURE;
      return false;
    }
    std::memcpy(&settings->devMode_, mode.data(), sizeof(DEVMODEA));
    // The caller's field may lack a terminator, and it is read as a C string below.
    settings->devMode_.dmDeviceName[CCHDEVICENAME - 1] = 0;
    settings->devMode_.dmSize = sizeof(DEVMODEA);
    // Only the public structure was copied, so the driver's private data that may follow it is not
    // announced either.
    settings->devMode_.dmDriverExtra = 0;
    if (!devNames) settings->device_ = reinterpret_cast<const char*>(settings->devMode_.dmDeviceName);
    if (settings->device_.empty()) settings->SetDevice(kDefaultPrinterName);
  }
  CopyName(settings->devMode_.dmDeviceName, settings->device_);
  // A field whose dmFields bit is not set carries no meaning, so portrait and letter replace
  // whatever it held.
  if (!(settings->devMode_.dmFields & DM_ORIENTATION)) settings->SetLandscape(false);
  if (!(settings->devMode_.dmFields & DM_PAPERSIZE)) settings->SetPaperSize(DMPAPER_LETTER);
  return true;
}

// The names follow the header one after another, each with its zero. With the 8-byte header and
// the driver "korvane-pdf" (12 bytes), the device starts at offset 20; a device "Office" puts the
// output at 27, and "PDF:" ends the block at 32 bytes.
bool PrinterSettings::ToHandles(HGLOBAL* devMode, HGLOBAL* devNames, DWORD* error) const {
  std::vector<BYTE> names(sizeof(DEVNAMES));
  auto append = [&](const std::string& text) {
    auto offset = static_cast<WORD>(names.size());
    names.insert(names.end(), text.begin(), text.end());
    names.push_back(0);
    return offset;
  };
  DEVNAMES header{};
  header.wDriverOffset = append(driver_);
  header.wDeviceOffset = append(device_);
  header.wOutputOffset = append(output_);
  header.wDefault = device_ == kDefaultPrinterName ? DN_DEFAULTPRN : 0;
  // The header goes in last, because its offsets are known only once the names have been appended.
  std::memcpy(names.data(), &header, sizeof header);

  // Both blocks get their size before either is locked, since reallocation may move them. If the
  // second fails, a handle already stored for the first stays with the caller.
  if (!EnsureBlock(devMode, sizeof(DEVMODEA)) || !EnsureBlock(devNames, names.size())) {
    *error = CDERR_MEMALLOCFAILURE;
    return false;
  }
  LockedBlock mode(*devMode);
  LockedBlock nameBlock(*devNames);
  if (!mode.data() || !nameBlock.data()) {
    *error = CDERR_MEMLOCKFAILURE;
    return false;
  }
  std::memcpy(mode.data(), &devMode_, sizeof(DEVMODEA));
  std::memcpy(nameBlock.data(), names.data(), names.size());
  return true;
}

void PrinterSettings::SetDevice(const std::string& device) {
  device_ = device;
  CopyName(devMode_.dmDeviceName, device);
}

std::string PrinterSettings::Where() const { return PrinterLocation(device_); }

void PrinterSettings::SetLandscape(bool landscape) {
  devMode_.dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  devMode_.dmFields |= DM_ORIENTATION;
}

void PrinterSettings::SetPaperSize(short code) {
  devMode_.dmPaperSize = code;
  devMode_.dmFields |= DM_PAPERSIZE;
  // In a device mode an explicit length or width overrides the paper code, so those bits must go
  // for the new code to count.
  devMode_.dmFields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH);
}

SIZE PrinterSettings::PaperThousandthsOfInch() const {
  HDC info = CreateContext(true);
  if (!info) return {0, 0};
  const int dpiX = GetDeviceCaps(info, LOGPIXELSX);
  const int dpiY = GetDeviceCaps(info, LOGPIXELSY);
  SIZE paper{0, 0};
  if (dpiX > 0 && dpiY > 0) {
    // Adding half the resolution rounds to the nearest unit: 4960 dots at 600 per inch are 8266.67
    // and give 8267. The LL constant makes the product 64 bits wide.
    paper.cx = static_cast<LONG>((GetDeviceCaps(info, PHYSICALWIDTH) * 1000LL + dpiX / 2) / dpiX);
    paper.cy = static_cast<LONG>((GetDeviceCaps(info, PHYSICALHEIGHT) * 1000LL + dpiY / 2) / dpiY);
  }
  DeleteDC(info);
  return paper;
}

// The context belongs to the caller, who must delete it with DeleteDC as PaperThousandthsOfInch
// does.
HDC PrinterSettings::CreateContext(bool information) const {
  return information ? CreateICA(driver_.c_str(), device_.c_str(), nullptr, &devMode_)
                     : CreateDCA(driver_.c_str(), device_.c_str(), nullptr, &devMode_);
}

}  // namespace korvane::user

// Either block may be null, and the default printer's part then stands in. The error code is
// dropped; a null result is the only sign of failure.
HDC korvane::CreatePrinterDCFromBlocks(HGLOBAL hDevNames, HGLOBAL hDevMode) {
  user::PrinterSettings settings;
  DWORD error = 0;
  if (!user::PrinterSettings::FromHandles(hDevMode, hDevNames, &settings, &error)) return nullptr;
  return settings.CreateContext(false);
}
