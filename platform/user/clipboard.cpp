/*
 * Keeps the clipboard in a store file in the runtime folder, so that processes using the same
 * folder share it. OpenClipboard takes a file lock and loads the contents into one state per
 * process; setting, emptying, getting and enumerating then work on that copy, from the opening
 * thread. A set or empty rewrites the store at once, and CloseClipboard tells the display about
 * changes and drops the lock. Handles passed in or out are freed at this process's next open or
 * empty. Registered format names live in a separate file with its own lock, independent of an open
 * clipboard.
 */
#include "platform/user/clipboard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/gdi/gdi.h"
#include "platform/gdi/packed_dib.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/environment.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/sync.h"
#include "platform/user/display/display_backend.h"
#include "platform/user/user_errors.h"

namespace korvane {
namespace {

constexpr BYTE kStoreMagic[4] = {'K', 'C', 'L', 'P'};
constexpr uint32_t kStoreVersion = 1;
constexpr size_t kStoreHeaderSize = 16;
constexpr size_t kFormatHeaderSize = 8;
constexpr uint32_t kMostFormats = 4096;
// 256 MiB. ReadWholeFile refuses a larger file before allocating memory for it.
constexpr size_t kMostStoreBytes = size_t{256} << 20;
constexpr UINT kFirstRegisteredFormat = 0xC000;
constexpr UINT kLastRegisteredFormat = 0xFFFF;

// Low byte first, whatever the machine's byte order: 0x0000C001 becomes 01 C0 00 00. GetU32 reads
// the same order.
void PutU32(std::vector<BYTE>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

// The caller must make sure that four bytes exist at this position. The top byte is cast before
// the shift, because as a promoted int a value of 0x80 or more would be shifted into the sign bit.
uint32_t GetU32(std::span<const BYTE> bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// Returns false only so that it fits in an expression; the callers use the comma operator to
// return nullopt after it. A null error pointer is allowed.
bool Fail(std::string* error, const char* reason) {
  if (error) *error = reason;
  return false;
}

}  // namespace

// Layout: magic at 0, version at 4, sequence at 8, format count at 12, then for each format its
// number, its size and its bytes, without padding. A single CF_TEXT of "Hi" with its zero takes 16
// + 8 + 3 = 27 bytes.
std::vector<BYTE> WriteClipboardStore(const ClipboardContents& contents) {
  std::vector<BYTE> out(std::begin(kStoreMagic), std::end(kStoreMagic));
  PutU32(out, kStoreVersion);
  PutU32(out, contents.sequence);
  PutU32(out, static_cast<uint32_t>(contents.formats.size()));
  for (const auto& [format, bytes] : contents.formats) {
    PutU32(out, format);
    PutU32(out, static_cast<uint32_t>(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

// Accepts exactly what WriteClipboardStore lays out and nothing partial: a first failed check ends
// the read with nullopt and a reason. A format of size 0 is valid.
std::optional<ClipboardContents> ReadClipboardStore(std::span<const BYTE> bytes, std::string* error) {
  if (bytes.size() < kStoreHeaderSize) return Fail(error, "the store is cut short"), std::nullopt;
  if (!std::equal(std::begin(kStoreMagic), std::end(kStoreMagic), bytes.begin()))
    return Fail(error, "the store is no clipboard store"), std::nullopt;
  if (GetU32(bytes, 4) != kStoreVersion) return Fail(error, "the store has an unknown version"), std::nullopt;
  ClipboardContents contents;
  contents.sequence = GetU32(bytes, 8);
  uint32_t count = GetU32(bytes, 12);
  // Each format needs at least its 8-byte header, so a 40-byte store can hold at most (40 - 16) /
  // 8 = 3. This bounds the loop before any entry is read.
  if (count > kMostFormats || count > (bytes.size() - kStoreHeaderSize) / kFormatHeaderSize)
    return Fail(error, "the store's format count exceeds its size"), std::nullopt;
  size_t at = kStoreHeaderSize;
  for (uint32_t i = 0; i < count; ++i) {
    if (bytes.size() - at < kFormatHeaderSize) return Fail(error, "a format is cut short"), std::nullopt;
    UINT format = GetU32(bytes, at);
    uint32_t size = GetU32(bytes, at + 4);
    at += kFormatHeaderSize;
    // The position never passes the end, so the subtraction cannot wrap. Comparing with the
    // remainder also avoids adding an untrusted size to the position.
    if (size > bytes.size() - at) return Fail(error, "a format's data exceeds the store"), std::nullopt;
    if (format == 0) return Fail(error, "a format has the number 0"), std::nullopt;
    // Held returns the first match and SetClipboardData replaces an old entry, so a format number
    // must be unique.
    for (const auto& held : contents.formats)
      if (held.first == format) return Fail(error, "a format is held twice"), std::nullopt;
    contents.formats.emplace_back(format, std::vector<BYTE>(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                                            bytes.begin() + static_cast<std::ptrdiff_t>(at + size)));
    at += size;
  }
  if (at != bytes.size()) return Fail(error, "the store has bytes after its last format"), std::nullopt;
  return contents;
}

namespace {

struct GivenHandle {
  UINT format;
  HANDLE handle;
};

// One per process, guarded by the mutex. A lockFile of 0 or more means that the clipboard is open
// here; openThread and openWindow have meaning only then. The owner, by contrast, is set by
// EmptyClipboard and survives the close.
struct ClipboardState {
  std::recursive_mutex mutex;
  int lockFile = -1;  // held while this process has the clipboard open
  DWORD openThread = 0;
  HWND openWindow = nullptr;
  HWND owner = nullptr;
  ClipboardContents contents;   // while open: what the store holds
  DWORD openedSequence = 0;     // the contents' sequence when opened
  std::vector<GivenHandle> given;  // handles the clipboard owns, freed at the next open
};

// Never deleted, so clipboard calls made while static objects are being destroyed at exit still
// find a live mutex.
ClipboardState& State() {
  static auto* state = new ClipboardState;  // lives for the process
  return *state;
}

std::optional<std::string> ClipboardFile(const char* name) {
  std::optional<std::string> folder = RuntimeFolder();
  if (!folder) return std::nullopt;
  return *folder + "/" + name;
}

int OpenPrivateFile(const std::string& path) {
  // Close-on-exec matters for the lock files: a started program that inherited the descriptor
  // would keep the lock held after this process closes its own. O_NOFOLLOW refuses a symbolic link
  // as the file itself.
  return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

// Locks the whole file, since a zero start and length mean from the beginning to the end. An
// open-file-description lock belongs to this open of the file, not to the process, so it also
// excludes a second open in the same process and goes away when the descriptor is closed.
// OpenClipboard does not wait; format registration does.
bool LockFile(int fd, bool wait) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0;
}

// A missing file gives an empty vector, as nothing has been stored yet; nullopt means that the
// file exists but cannot be opened, examined or accepted for its size. A read that stops early
// returns the bytes obtained so far.
std::optional<std::vector<BYTE>> ReadWholeFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return errno == ENOENT ? std::optional<std::vector<BYTE>>(std::vector<BYTE>{}) : std::nullopt;
  struct stat info {};
  std::optional<std::vector<BYTE>> bytes;
  if (::fstat(fd, &info) == 0 && static_cast<size_t>(info.st_size) <= kMostStoreBytes) {
    bytes.emplace(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < bytes->size()) {
      ssize_t got = ::read(fd, bytes->data() + done, bytes->size() - done);
      if (got <= 0) break;
      done += static_cast<size_t>(got);
    }
    bytes->resize(done);
  }
  ::close(fd);
  return bytes;
}

// Writes a temporary file beside the target and renames it over the old one, so a reader sees
// either the old contents or the new, never half of each. The replacement is a new file, which is
// why the locks are taken on separate files that are not renamed.
bool WriteWholeFile(const std::string& path, const std::vector<BYTE>& bytes) {
  std::string temporary = path + ".XXXXXX";
  int fd = ::mkostemp(temporary.data(), O_CLOEXEC);  // mode 0600
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put <= 0) break;
    done += static_cast<size_t>(put);
  }
  // The data is flushed before the rename, so that the new name does not come to stand for bytes
  // that have not reached the disk.
  bool written = done == bytes.size() && ::fsync(fd) == 0;
  ::close(fd);
  if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

// The store's contents; a damaged store is reported and read as empty.
ClipboardContents ReadStore() {
  std::optional<std::string> path = ClipboardFile("clipboard.store");
  if (!path) return {};
  std::optional<std::vector<BYTE>> bytes = ReadWholeFile(*path);
  if (!bytes) {
    std::fprintf(stderr, "clipboard: the store %s cannot be read\n", path->c_str());
    SetLastError(ERROR_INVALID_DATA);
    return {};
  }
  // No store yet, or an empty one, is a normal empty clipboard and sets no error.
  if (bytes->empty()) return {};
  std::string error;
  std::optional<ClipboardContents> contents = ReadClipboardStore(*bytes, &error);
  if (!contents) {
    std::fprintf(stderr, "clipboard: the store %s is damaged (%s); it is read as empty\n", path->c_str(),
                 error.c_str());
    SetLastError(ERROR_INVALID_DATA);
    return {};
  }
  return *contents;
}

// What the clipboard holds now: the store, or what another program put on
// the display's clipboard since.
ClipboardContents CurrentContents() {
  ClipboardContents contents = ReadStore();
  // Contents from the display stay in memory; they reach the store only if a later set writes them
  // along with its own format.
  if (std::optional<ClipboardContents> foreign = user::Display().ForeignClipboard(contents.sequence)) return *foreign;
  return contents;
}

bool WriteStore(const ClipboardContents& contents) {
  std::optional<std::string> path = ClipboardFile("clipboard.store");
  return path && WriteWholeFile(*path, WriteClipboardStore(contents));
}

// True only on the thread that opened the clipboard; other threads of the process count as not
// having it open. The caller holds the state's mutex.
bool OpenedHere() {
  ClipboardState& state = State();
  return state.lockFile >= 0 && state.openThread == GetCurrentThreadId();
}

bool RequireOpen() {
  if (OpenedHere()) return true;
  SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
  return false;
}

// The format decides how a handle is released: bitmaps and metafiles are GDI objects, the rest is
// global memory.
void FreeHandle(const GivenHandle& given) {
  if (given.format == CF_BITMAP) {
    DeleteObject(given.handle);
  } else if (given.format == CF_ENHMETAFILE) {
    DeleteEnhMetaFile(static_cast<HENHMETAFILE>(given.handle));
  } else {
    GlobalFree(given.handle);
  }
}

void FreeGiven() {
  for (const GivenHandle& given : State().given) FreeHandle(given);
  State().given.clear();
}

// Copies the whole allocation, including what follows a text's terminating zero. The text
// conversions below therefore stop at the first zero.
std::vector<BYTE> MemoryBytes(HANDLE memory) {
  SIZE_T size = GlobalSize(memory);
  const auto* data = static_cast<const BYTE*>(GlobalLock(memory));
  std::vector<BYTE> bytes;
  if (data != nullptr) bytes.assign(data, data + size);
  GlobalUnlock(memory);
  return bytes;
}

HANDLE NewMemory(const std::vector<BYTE>& bytes) {
  // At least one byte, because a movable allocation of size 0 has no memory to lock. Such a
  // request arises when the store holds a format without bytes.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, std::max<size_t>(bytes.size(), 1));
  if (memory == nullptr) return nullptr;
  auto* data = static_cast<BYTE*>(GlobalLock(memory));
  std::copy(bytes.begin(), bytes.end(), data);
  GlobalUnlock(memory);
  return memory;
}

// A bitmap as a packed DIB: a 32-bit bottom-up BITMAPINFOHEADER and its bits.
std::vector<BYTE> PackedDibOf(HBITMAP bitmap) {
  BITMAP info{};
  if (GetObjectA(bitmap, sizeof info, &info) == 0) return {};
  BITMAPINFO header{};
  header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  header.bmiHeader.biWidth = info.bmWidth;
  header.bmiHeader.biHeight = info.bmHeight;
  header.bmiHeader.biPlanes = 1;
  header.bmiHeader.biBitCount = 32;
  header.bmiHeader.biCompression = BI_RGB;
  // At 32 bits a pixel, rows are already multiples of four bytes and need no padding. A 10 by 5
  // bitmap takes 200 bytes of bits after the 40-byte header.
  size_t bitsSize = static_cast<size_t>(info.bmWidth) * static_cast<size_t>(info.bmHeight) * 4;
  header.bmiHeader.biSizeImage = static_cast<DWORD>(bitsSize);
  std::vector<BYTE> out(sizeof(BITMAPINFOHEADER) + bitsSize);
  HDC dc = CreateCompatibleDC(nullptr);
  int lines = GetDIBits(dc, bitmap, 0, static_cast<UINT>(info.bmHeight), out.data() + sizeof(BITMAPINFOHEADER),
                        &header, DIB_RGB_COLORS);
  DeleteDC(dc);
  // Fewer lines than asked for means an incomplete picture; the empty result makes
  // SetClipboardData report an invalid handle.
  if (lines != info.bmHeight) return {};
  std::memcpy(out.data(), &header.bmiHeader, sizeof(BITMAPINFOHEADER));
  return out;
}

// Units are stored low byte first: 41 00 is U+0041. Reading ends at the first zero unit or at the
// end, and an odd last byte is ignored.
std::string Utf16BytesToUtf8(const std::vector<BYTE>& bytes) {
  std::u16string units;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    auto unit = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
    if (unit == 0) break;
    units.push_back(unit);
  }
  return Utf16ToUtf8(units);
}

// Takes the text up to the first zero byte, or all of it if there is none, and ends the result
// with a two-byte zero.
std::vector<BYTE> Utf8ToUtf16Bytes(const std::vector<BYTE>& bytes) {
  std::string text(bytes.begin(), std::find(bytes.begin(), bytes.end(), BYTE{0}));
  std::vector<BYTE> out;
  for (char16_t unit : Utf8ToUtf16(text)) {
    out.push_back(static_cast<BYTE>(unit));
    out.push_back(static_cast<BYTE>(unit >> 8));
  }
  out.push_back(0);
  out.push_back(0);
  return out;
}

// The pointer leads into the contents and holds only until their formats change.
const std::vector<BYTE>* Held(const ClipboardContents& contents, UINT format) {
  for (const auto& [held, bytes] : contents.formats)
    if (held == format) return &bytes;
  return nullptr;
}

// The bytes of a format, given for its twin when only the twin is held.
std::optional<std::vector<BYTE>> BytesFor(const ClipboardContents& contents, UINT format) {
  // A format that is held wins over a conversion.
  if (const std::vector<BYTE>* bytes = Held(contents, format)) return *bytes;
  if (format == CF_TEXT || format == CF_OEMTEXT) {
    if (const std::vector<BYTE>* wide = Held(contents, CF_UNICODETEXT)) {
      // Narrow text is UTF-8 here, for CF_TEXT and CF_OEMTEXT alike. The conversion drops the
      // terminator, so one is added back.
      std::string text = Utf16BytesToUtf8(*wide);
      std::vector<BYTE> out(text.begin(), text.end());
      out.push_back(0);
      return out;
    }
    // Reached when no wide text is held, so the nested call can only find CF_TEXT itself or
    // nothing; it goes no deeper.
    if (format == CF_OEMTEXT) return BytesFor(contents, CF_TEXT);
  }
  if (format == CF_UNICODETEXT) {
    if (const std::vector<BYTE>* narrow = Held(contents, CF_TEXT)) return Utf8ToUtf16Bytes(*narrow);
  }
  if (format == CF_DIB) {
    // No conversion is needed: SetClipboardData stores a bitmap as a packed DIB already, so the
    // bytes serve for both formats.
    if (const std::vector<BYTE>* bitmap = Held(contents, CF_BITMAP)) return *bitmap;
  }
  if (format == CF_BITMAP) {
    if (const std::vector<BYTE>* dib = Held(contents, CF_DIB)) return *dib;
  }
  return std::nullopt;
}

// Held formats come first, in the order they were set, followed by those that can be derived. Wide
// text alone lists as CF_UNICODETEXT, CF_TEXT. The tests look at the contents rather than the
// growing list, so a derived format does not bring in another.
std::vector<UINT> FormatsOf(const ClipboardContents& contents) {
  std::vector<UINT> formats;
  for (const auto& held : contents.formats) formats.push_back(held.first);
  auto add = [&](UINT twin, UINT format) {
    if (Held(contents, twin) && !Held(contents, format)) formats.push_back(format);
  };
  add(CF_UNICODETEXT, CF_TEXT);
  add(CF_TEXT, CF_UNICODETEXT);
  add(CF_BITMAP, CF_DIB);
  add(CF_DIB, CF_BITMAP);
  return formats;
}

// ------------------------------------------------------- registered formats

// "number name" lines; read and written under the file's own lock.
std::vector<std::pair<UINT, std::string>> ParseFormatNames(const std::vector<BYTE>& bytes) {
  std::vector<std::pair<UINT, std::string>> names;
  std::string text(bytes.begin(), bytes.end());
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    size_t space = line.find(' ');
    // The registered range, 49152 to 65535, has five digits, so a longer number is refused before
    // conversion. Lines that do not fit are skipped and the rest still count.
    if (space == std::string::npos || space == 0 || space > 5) continue;
    unsigned long number = std::strtoul(line.substr(0, space).c_str(), nullptr, 10);
    if (number < kFirstRegisteredFormat || number > kLastRegisteredFormat) continue;
    names.emplace_back(static_cast<UINT>(number), line.substr(space + 1));
  }
  return names;
}

// Format names compare without regard to case. The cast to unsigned char is needed because tolower
// is undefined for negative values other than EOF.
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::vector<std::pair<UINT, std::string>> ReadFormatNames() {
  std::optional<std::string> path = ClipboardFile("clipboard.formats");
  if (!path) return {};
  std::optional<std::vector<BYTE>> bytes = ReadWholeFile(*path);
  return bytes ? ParseFormatNames(*bytes) : std::vector<std::pair<UINT, std::string>>{};
}

}  // namespace
}  // namespace korvane

using namespace korvane;

BOOL OpenClipboard(HWND hWndNewOwner) {
  ClipboardState& state = State();
  std::lock_guard guard(state.mutex);
  if (state.lockFile >= 0) {
    if (state.openThread != GetCurrentThreadId()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    // Opening again on the same thread only changes the window. Opens are not counted, so a single
    // CloseClipboard ends the session.
    state.openWindow = hWndNewOwner;
    return TRUE;
  }
  std::optional<std::string> path = ClipboardFile("clipboard.lock");
  int fd = path ? OpenPrivateFile(*path) : -1;
  // Fails at once when another process holds the lock; the caller may try again later.
  if (fd < 0 || !LockFile(fd, false)) {
    if (fd >= 0) ::close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  state.lockFile = fd;
  state.openThread = GetCurrentThreadId();
  state.openWindow = hWndNewOwner;
  // Handles from the previous session stay usable after its close, up to this point. Freeing waits
  // until the lock is held, so a failed open leaves them alone.
  FreeGiven();
  state.contents = CurrentContents();
  // CloseClipboard compares against this to see whether anything was changed.
  state.openedSequence = state.contents.sequence;
  return TRUE;
}

BOOL CloseClipboard() {
  ClipboardState& state = State();
  std::lock_guard guard(state.mutex);
  if (!RequireOpen()) return FALSE;
  // Other programs on the display may now ask for what was put on it.
  if (state.contents.sequence != state.openedSequence) user::Display().ClipboardChanged(state.contents);
  ::close(state.lockFile);
  state.lockFile = -1;
  state.openThread = 0;
  state.openWindow = nullptr;
  state.contents = {};
  return TRUE;
}

BOOL EmptyClipboard() {
  ClipboardState& state = State();
  std::lock_guard guard(state.mutex);
  if (!RequireOpen()) return FALSE;
  FreeGiven();
  state.contents.formats.clear();
  // The sequence number grows even if nothing was held, so an empty followed by a close still
  // counts as a change.
  ++state.contents.sequence;
  // Ownership passes to the window given at open, which may be null; setting data alone does not
  // change the owner.
  state.owner = state.openWindow;
  return WriteStore(state.contents);
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem) {
  ClipboardState& state = State();
  std::lock_guard guard(state.mutex);
  if (!RequireOpen()) return nullptr;
  if (hMem == nullptr || uFormat == 0) {
    // Rendering on request is not offered: the data must be given now.
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::vector<BYTE> bytes;
  if (uFormat == CF_BITMAP) {
    bytes = PackedDibOf(static_cast<HBITMAP>(hMem));
  } else if (uFormat == CF_ENHMETAFILE) {
    auto metafile = static_cast<HENHMETAFILE>(hMem);
    // The first call, without a buffer, returns the size needed; the second fills it. A size of 0
    // ends in the invalid handle error below.
    bytes.resize(GetEnhMetaFileBits(metafile, 0, nullptr));
    GetEnhMetaFileBits(metafile, static_cast<UINT>(bytes.size()), bytes.data());
  } else {
    bytes = MemoryBytes(hMem);
  }
  if (bytes.empty()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  auto& formats = state.contents.formats;
  // A repeated format replaces its old bytes and moves to the end of the list, which also changes
  // its place in the enumeration.
  formats.erase(std::remove_if(formats.begin(), formats.end(), [&](const auto& held) { return held.first == uFormat; }),
                formats.end());
  formats.emplace_back(uFormat, std::move(bytes));
  ++state.contents.sequence;
  state.given.push_back({uFormat, hMem});  // the clipboard owns it now
  if (!WriteStore(state.contents)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return hMem;
}

HANDLE GetClipboardData(UINT uFormat) {
  ClipboardState& state = State();
  std::lock_guard guard(state.mutex);
  if (!RequireOpen()) return nullptr;
  std::optional<std::vector<BYTE>> bytes = BytesFor(state.contents, uFormat);
  // A format that is neither held nor derivable returns null without setting an error here.
  if (!bytes) return nullptr;
  HANDLE handle = nullptr;
  if (uFormat == CF_BITMAP) {
    handle = DecodePackedDibBitmap(bytes->data(), bytes->size(), nullptr);
  } else if (uFormat == CF_ENHMETAFILE) {
    handle = SetEnhMetaFileBits(static_cast<UINT>(bytes->size()), bytes->data());
  } else {
    handle = NewMemory(*bytes);
  }
  if (handle == nullptr) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  // The clipboard keeps ownership: the caller must not free the handle and should copy what it
  // needs before the next open or empty. Two calls for one format make two separate handles.
  state.given.push_back({uFormat, handle});
  return handle;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  ClipboardState& state = State();
  std::lock_guard guard(state.mutex);
  // Works without opening the clipboard. The opening thread sees its own copy; others read the
  // store afresh, including changes made by a session that is still open elsewhere.
  ClipboardContents contents = OpenedHere() ? state.contents : CurrentContents();
  std::vector<UINT> formats = FormatsOf(contents);
  return std::find(formats.begin(), formats.end(), format) != formats.end();
}

int CountClipboardFormats() {
  ClipboardState& state = State();
  std::lock_guard guard(state.mutex);
  return static_cast<int>(FormatsOf(OpenedHere() ? state.contents : CurrentContents()).size());
}

UINT EnumClipboardFormats(UINT format) {
  ClipboardState& state = State();
  std::lock_guard guard(state.mutex);
  if (!RequireOpen()) return 0;
  std::vector<UINT> formats = FormatsOf(state.contents);
  // Cleared so that the caller can tell the end of the list, 0 with no error, from a clipboard
  // that is not open.
  SetLastError(ERROR_SUCCESS);
  if (format == 0) return formats.empty() ? 0 : formats.front();
  // The previous format is looked up by value, since no position is kept between calls. The last
  // format, or one not in the list, gives 0.
  auto it = std::find(formats.begin(), formats.end(), format);
  return it == formats.end() || it + 1 == formats.end() ? 0 : *(it + 1);
}

UINT RegisterClipboardFormatA(LPCSTR lpszFormat) {
  // A line break would split the entry in two, as the names are stored one to a line.
  if (lpszFormat == nullptr || *lpszFormat == '\0' || std::strchr(lpszFormat, '\n') != nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::optional<std::string> path = ClipboardFile("clipboard.formats");
  std::optional<std::string> lockPath = ClipboardFile("clipboard.formats.lock");
  if (!path || !lockPath) return 0;
  int lock = OpenPrivateFile(*lockPath);
  // Waits for the lock and holds it from the read to the write; otherwise two processes could give
  // the same number to different names.
  if (lock < 0 || !LockFile(lock, true)) {
    if (lock >= 0) ::close(lock);
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  std::vector<std::pair<UINT, std::string>> names = ReadFormatNames();
  UINT number = 0;
  UINT next = kFirstRegisteredFormat;
  for (const auto& [held, name] : names) {
    if (SameName(name, lpszFormat)) number = held;
    // New numbers follow the highest one in use, so gaps are not filled: with 49152 and 49155
    // held, the next is 49156. An empty list starts at 49152.
    next = std::max(next, held + 1);
  }
  // A name already registered keeps its number and the file is not rewritten. A number counts only
  // once it has been written, so a failed write gives 0.
  if (number == 0 && next <= kLastRegisteredFormat) {
    number = next;
    names.emplace_back(number, lpszFormat);
    std::string text;
    for (const auto& [held, name] : names) text += std::to_string(held) + " " + name + "\n";
    if (!WriteWholeFile(*path, std::vector<BYTE>(text.begin(), text.end()))) number = 0;
  }
  ::close(lock);
  if (number == 0) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return number;
}

int GetClipboardFormatNameA(UINT format, LPSTR lpszFormatName, int cchMaxCount) {
  if (lpszFormatName == nullptr || cchMaxCount <= 0) return 0;
  // Takes no lock, since the names file is replaced by a rename and is read whole. Only registered
  // names are found; a predefined format such as CF_TEXT gives 0 and an empty string.
  for (const auto& [held, name] : ReadFormatNames()) {
    if (held != format) continue;
    // One place is kept for the zero: with room for 5, "Rich Text" becomes "Rich" and the result
    // is 4.
    size_t count = std::min(name.size(), static_cast<size_t>(cchMaxCount - 1));
    std::memcpy(lpszFormatName, name.data(), count);
    lpszFormatName[count] = '\0';
    return static_cast<int>(count);
  }
  lpszFormatName[0] = '\0';
  return 0;
}

HWND GetClipboardOwner() {
  std::lock_guard guard(State().mutex);
  return State().owner;
}

HWND GetOpenClipboardWindow() {
  std::lock_guard guard(State().mutex);
  return State().lockFile >= 0 ? State().openWindow : nullptr;
}

DWORD GetClipboardSequenceNumber() {
  ClipboardState& state = State();
  std::lock_guard guard(state.mutex);
  return (OpenedHere() ? state.contents : ReadStore()).sequence;
}
