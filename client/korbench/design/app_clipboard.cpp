/*
 * Moves text, pictures and drawing data between the clipboard, or a dragged data object, and
 * handles that the caller owns. A read copies the data while the clipboard is open and closes it
 * before reporting that data is missing; a write builds its block first and gives it up only when
 * the clipboard accepts it. Both readers of KcDrawingClipboard ask for drawing data first and then
 * walk the same list of standard formats, where the first one on offer decides. Passing them a
 * null handle pointer asks only for the kind, without a copy.
 */
#include "client/korbench/design/app_clipboard.h"

#include <cstring>
#include <vector>

#include "client/korbench/shell/main_frame.h"
#include "gpk/canvas/picture.h"
#include "platform/gdi/gdi.h"
#include "platform/user/painting.h"
#include "client/korbench/shell/output_bar.h"
#include "platform/afx/ole/data_source.h"
#include "platform/kernel/memory.h"
#include "platform/user/clipboard.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/winext_services.h"
#include "winext/app/application.h"

namespace {

// The standard formats a scene view takes, in order of preference.
constexpr UINT kPictureFormats[] = {CF_ENHMETAFILE, CF_METAFILEPICT, CF_DIB, CF_BITMAP, CF_UNICODETEXT};

void WriteWarning(UINT id) {
  CString text;
  text.LoadString(id);
  KcMainFrame* main = GetStudioMainFrame();
  // Without a main frame or an output bar the warning is dropped silently, so callers need no
  // check of their own.
  if (main != nullptr && main->GetOutputBar() != nullptr) main->GetOutputBar()->AddMessage(text, 2);
}

}  // namespace

// The close is made here, so a caller whose open failed returns right after this call without
// closing anything itself.
void ReportClipboardOpenFailure() {
  KcApplication::CloseClipboard();
  WriteWarning(IDS_CLIPBOARD_OPEN_FAILED);
}

void ReportClipboardDataMissing() { WriteWarning(IDS_CLIPBOARD_DATA_MISSING); }

namespace {

// A copy of a global block (null for none).
HGLOBAL CopyGlobalBlock(HGLOBAL block) {
  const SIZE_T size = block != nullptr ? ::GlobalSize(block) : 0;
  if (block == nullptr) return nullptr;
  // An empty block is copied as a block of one byte, so that the result is a real allocation and
  // is not mistaken for missing data.
  HGLOBAL copy = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, size > 0 ? size : 1);
  if (copy == nullptr) return nullptr;
  const void* from = ::GlobalLock(block);
  void* to = ::GlobalLock(copy);
  if (from != nullptr && to != nullptr && size > 0) std::memcpy(to, from, size);
  if (from != nullptr) ::GlobalUnlock(block);
  if (to != nullptr) ::GlobalUnlock(copy);
  return copy;
}

// A copy of the open clipboard's data in the format; bitmaps and enhanced
// metafiles are no global blocks: their copies travel as the handle.
HANDLE CopyOpenClipboardData(UINT format) {
  if (format == CF_BITMAP) {
    // The copy must start as null, because CopyBitmapHandle deletes whatever bitmap its target
    // holds.
    HBITMAP copy = nullptr;
    return CopyBitmapHandle(reinterpret_cast<HBITMAP>(::GetClipboardData(format)), &copy) ? copy : nullptr;
  }
  if (format == CF_ENHMETAFILE) {
    HENHMETAFILE copy = nullptr;
    return CopyEnhMetafileHandle(reinterpret_cast<HENHMETAFILE>(::GetClipboardData(format)), &copy) ? copy
                                                                                                     : nullptr;
  }
  return CopyGlobalBlock(::GetClipboardData(format));
}

}  // namespace

bool SetClipboardHandle(UINT format, HANDLE handle) { return ::SetClipboardData(format, handle) != nullptr; }

HANDLE GetClipboardHandle(UINT format) {
  if (!KcApplication::OpenClipboard()) {
    ReportClipboardOpenFailure();
    return nullptr;
  }
  // The system's own handle may become invalid once the clipboard is closed, so the copy has to be
  // finished before the close below.
  HANDLE copy = CopyOpenClipboardData(format);
  KcApplication::CloseClipboard();
  // A null copy stands for an absent format as well as for a copy that failed; both are reported
  // as missing data.
  if (copy == nullptr) ReportClipboardDataMissing();
  return copy;
}

bool GetTextFromGlobal(HGLOBAL block, CString& text) {
  text.Empty();
  if (block == nullptr) return false;
  const SIZE_T size = ::GlobalSize(block);
  const auto* data = static_cast<const BYTE*>(::GlobalLock(block));
  // A block of size zero that gives no pointer counts as empty text; one with a size that cannot
  // be locked is a failure.
  if (data == nullptr) return size == 0;
  // Read to the first zero, but never past the block's end.
  std::vector<WCHAR> wide;
  // Only whole units are read: a 5-byte block gives those at 0 and 2, and the odd last byte is
  // ignored. The memcpy makes no demand on the alignment of the data.
  for (SIZE_T at = 0; at + sizeof(WCHAR) <= size; at += sizeof(WCHAR)) {
    WCHAR unit = 0;
    std::memcpy(&unit, data + at, sizeof unit);
    if (unit == 0) break;
    wide.push_back(unit);
  }
  ::GlobalUnlock(block);
  // Text that starts with a zero is valid and empty. It has to leave here, since the conversion
  // answers 0 for no input, which is taken as failure below.
  if (wide.empty()) return true;
  // The first call only measures. The length is passed explicitly, so no terminator is counted:
  // the single unit U+00E9 measures 2 bytes.
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                           nullptr, nullptr);
  if (length <= 0) return false;
  std::vector<char> narrow(static_cast<size_t>(length));
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), narrow.data(), length, nullptr,
                        nullptr);
  text = CString(narrow.data(), length);
  return true;
}

HGLOBAL MakeUnicodeTextBlock(const CString& text) {
  // Empty text skips the measuring call, which treats a source length of 0 as an error, and still
  // gets a block holding just the terminator.
  const int length =
      text.IsEmpty() ? 0 : ::MultiByteToWideChar(CP_UTF8, 0, text, text.GetLength(), nullptr, 0);
  if (length < 0) return nullptr;
  // The extra unit is the terminator, already zero through GMEM_ZEROINIT. For "abc" the block is
  // (3 + 1) * 2 = 8 bytes, of which the conversion fills 6.
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT,
                                (static_cast<SIZE_T>(length) + 1) * sizeof(WCHAR));
  if (block == nullptr) return nullptr;
  auto* data = static_cast<WCHAR*>(::GlobalLock(block));
  if (data != nullptr && length > 0) ::MultiByteToWideChar(CP_UTF8, 0, text, text.GetLength(), data, length);
  if (data != nullptr) ::GlobalUnlock(block);
  return block;
}

bool PutBlockOnClipboard(UINT format, HGLOBAL block) {
  // This lets a caller pass on the result of a failed allocation unchecked; the clipboard then
  // keeps its present contents, because it has not been emptied yet.
  if (block == nullptr) return false;
  if (!KcApplication::OpenClipboard()) {
    ::GlobalFree(block);
    ReportClipboardOpenFailure();
    return false;
  }
  ::EmptyClipboard();
  // Ownership passes to the clipboard only on success, so the block is freed exactly when it was
  // refused and must not be touched after it was taken.
  const bool put = SetClipboardHandle(format, block);
  if (!put) ::GlobalFree(block);
  KcApplication::CloseClipboard();
  return put;
}

bool PutUnicodeTextOnClipboard(const CString& text) {
  return PutBlockOnClipboard(CF_UNICODETEXT, MakeUnicodeTextBlock(text));
}

// ----------------------------------------------------------- pictures

bool CopyBitmapHandle(HBITMAP source, HBITMAP* target) {
  // The target must hold null or a bitmap the caller owns. It must not hold the source itself,
  // which would be deleted before it is read.
  if (*target != nullptr) ::DeleteObject(*target);
  *target = nullptr;
  BITMAP facts = {};
  // GetObject answers 0 for a handle it cannot describe, so such a source ends here before any
  // device context is made.
  if (source == nullptr || ::GetObjectA(source, sizeof facts, &facts) == 0 || facts.bmWidth <= 0 ||
      facts.bmHeight <= 0)
    return false;
  HDC screen = ::GetDC(nullptr);
  // The bitmap is made for the screen and not for a new memory context, which starts with a
  // monochrome bitmap and would give a monochrome copy.
  HBITMAP copy = ::CreateCompatibleBitmap(screen, facts.bmWidth, facts.bmHeight);
  HDC from = ::CreateCompatibleDC(screen);
  HDC to = ::CreateCompatibleDC(screen);
  ::ReleaseDC(nullptr, screen);
  bool copied = false;
  if (copy != nullptr && from != nullptr && to != nullptr) {
    // The former objects are selected back afterwards, because a bitmap still selected into a
    // device context can neither be deleted nor be selected into another one.
    HGDIOBJ oldFrom = ::SelectObject(from, source);
    HGDIOBJ oldTo = ::SelectObject(to, copy);
    copied = ::BitBlt(to, 0, 0, facts.bmWidth, facts.bmHeight, from, 0, 0, SRCCOPY) != 0;
    ::SelectObject(from, oldFrom);
    ::SelectObject(to, oldTo);
  }
  if (from != nullptr) ::DeleteDC(from);
  if (to != nullptr) ::DeleteDC(to);
  // Every failure after the size check arrives here with the contexts already gone, so only the
  // unfinished bitmap is left to delete.
  if (!copied) {
    if (copy != nullptr) ::DeleteObject(copy);
    return false;
  }
  *target = copy;
  return true;
}

bool BitmapFromDibHandle(HGLOBAL dib, HBITMAP* target) {
  if (*target != nullptr) ::DeleteObject(*target);
  // The display has no palette.
  *target = dib != nullptr ? KcPicture::BitmapFromDib(dib, nullptr) : nullptr;
  return *target != nullptr;
}

bool CopyMetafilePictHandle(HGLOBAL picture, HGLOBAL* target) {
  *target = nullptr;
  // The size is checked first, so that the structure is not read past the end of a shorter block.
  if (picture == nullptr || ::GlobalSize(picture) < sizeof(METAFILEPICT)) return false;
  const auto* from = static_cast<const METAFILEPICT*>(::GlobalLock(picture));
  if (from == nullptr) return false;
  // The fields are taken by value, which lets the source be unlocked before the metafile is
  // copied.
  const METAFILEPICT facts = *from;
  ::GlobalUnlock(picture);
  // The block holds only a handle to its metafile. Copying the bytes alone would leave both blocks
  // sharing one metafile, so the metafile is duplicated too.
  HMETAFILE copy = ::CopyMetaFile(facts.hMF, nullptr);
  if (copy == nullptr) return false;
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(METAFILEPICT));
  auto* to = block != nullptr ? static_cast<METAFILEPICT*>(::GlobalLock(block)) : nullptr;
  // When the new block cannot be made or locked, the metafile copy has no owner yet and is deleted
  // along with the block.
  if (to == nullptr) {
    if (block != nullptr) ::GlobalFree(block);
    ::DeleteMetaFile(copy);
    return false;
  }
  *to = {facts.mm, facts.xExt, facts.yExt, copy};
  ::GlobalUnlock(block);
  *target = block;
  return true;
}

bool CopyEnhMetafileHandle(HENHMETAFILE source, HENHMETAFILE* target) {
  *target = source != nullptr ? ::CopyEnhMetaFileA(source, nullptr) : nullptr;
  return *target != nullptr;
}

void FreeClipboardCopy(UINT kind, HGLOBAL handle) {
  if (handle == nullptr) return;
  if (kind == CF_BITMAP)
    ::DeleteObject(reinterpret_cast<HBITMAP>(handle));
  else if (kind == CF_ENHMETAFILE)
    ::DeleteEnhMetaFile(reinterpret_cast<HENHMETAFILE>(handle));
  else
    ::GlobalFree(handle);
}

// ------------------------------------------------------ KcDrawingClipboard

UINT KcDrawingClipboard::GetClipboardContents(HGLOBAL* handle) {
  if (handle != nullptr) *handle = nullptr;
  HGLOBAL block = nullptr;
  if (GetDrawingFromClipboard(handle != nullptr ? &block : nullptr) == ClipboardShapes) {
    if (handle != nullptr) *handle = block;
    return ClipboardShapes;
  }
  // A block that came with a kind other than shapes is of no use here and is freed before the
  // standard formats are tried.
  if (block != nullptr) ::GlobalFree(block);
  for (UINT format : kPictureFormats) {
    // This test needs no open clipboard, so a mere query neither opens it nor reports anything.
    if (!::IsClipboardFormatAvailable(format)) continue;
    if (handle == nullptr) return format;
    // A missing handle is reported and gives nothing.
    *handle = GetClipboardHandle(format);
    // When the preferred format cannot be read the answer is 0; the formats after it are not
    // tried.
    return *handle != nullptr ? format : 0;
  }
  return 0;
}

namespace {

// A copy of a dragged bitmap (TYMED_GDI) or enhanced metafile
// (TYMED_ENHMF) handle, as the block the picture paste takes; null when
// the data object gives none.
HGLOBAL CopyDataObjectPicture(COleDataObject* dataObject, UINT format) {
  const bool bitmap = format == CF_BITMAP;
  FORMATETC wanted{static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1,
                   static_cast<DWORD>(bitmap ? TYMED_GDI : TYMED_ENHMF)};
  STGMEDIUM medium{};
  if (dataObject == nullptr || !dataObject->GetData(static_cast<CLIPFORMAT>(format), &medium, &wanted)) return nullptr;
  HGLOBAL copy = nullptr;
  // The medium's type is checked against the one asked for before its handle is read, because the
  // handle members share one union.
  if (bitmap && medium.tymed == TYMED_GDI) {
    HBITMAP made = nullptr;
    if (CopyBitmapHandle(medium.hBitmap, &made)) copy = reinterpret_cast<HGLOBAL>(made);
  } else if (!bitmap && medium.tymed == TYMED_ENHMF) {
    HENHMETAFILE made = nullptr;
    if (CopyEnhMetafileHandle(medium.hEnhMetaFile, &made)) copy = reinterpret_cast<HGLOBAL>(made);
  }
  // The medium is released on both paths, whether or not it was copied; the copy is a separate
  // handle and outlives it.
  ReleaseStgMedium(&medium);
  return copy;
}

}  // namespace

UINT KcDrawingClipboard::GetDataObjectContents(COleDataObject* dataObject, HGLOBAL* handle) {
  // Without a data object the request is a paste, answered from the clipboard.
  if (dataObject == nullptr) return GetClipboardContents(handle);
  if (handle != nullptr) *handle = nullptr;
  HGLOBAL block = nullptr;
  const WORD kind = GetDrawingFromDataObject(dataObject, handle != nullptr ? &block : nullptr);
  if (kind == ClipboardShapes || kind == ClipboardStockData) {
    if (handle != nullptr) *handle = block;
    return kind;
  }
  if (block != nullptr) ::GlobalFree(block);
  for (UINT format : kPictureFormats) {
    const auto clipFormat = static_cast<CLIPFORMAT>(format);
    if (!dataObject->IsDataAvailable(clipFormat)) continue;
    if (handle == nullptr) return format;
    // A bitmap and an enhanced metafile come as handles of their own
    // kinds, not as blocks: the caller gets a copy of the handle.
    HGLOBAL block = format == CF_BITMAP || format == CF_ENHMETAFILE ? CopyDataObjectPicture(dataObject, format)
                                                                    : dataObject->GetGlobalData(clipFormat);
    // As with the clipboard, a format that is offered but not delivered ends the search with a
    // report.
    if (block == nullptr) {
      ReportClipboardDataMissing();
      return 0;
    }
    *handle = block;
    return format;
  }
  return 0;
}
