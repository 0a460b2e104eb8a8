#include "client/korbench/design/app_clipboard.h"

#include <cstring>
#include <vector>

#include "client/korbench/shell/main_frame.h"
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
  if (main != nullptr && main->GetOutputBar() != nullptr) main->GetOutputBar()->AddMessage(text, 2);
}

}  // namespace

void ReportClipboardOpenFailure() {
  KcApplication::CloseClipboard();
  WriteWarning(IDS_CLIPBOARD_OPEN_FAILED);
}

void ReportClipboardDataMissing() { WriteWarning(IDS_CLIPBOARD_DATA_MISSING); }

WORD ReadDrawingClipboardKind(HGLOBAL block) {
  const SIZE_T size = block != nullptr ? ::GlobalSize(block) : 0;
  if (size < sizeof(WORD)) return 0;
  const auto* data = static_cast<const BYTE*>(::GlobalLock(block));
  if (data == nullptr) return 0;
  WORD kind = 0;
  std::memcpy(&kind, data, sizeof kind);
  ::GlobalUnlock(block);
  return kind;
}

HGLOBAL CopyGlobalBlock(HGLOBAL block) {
  const SIZE_T size = block != nullptr ? ::GlobalSize(block) : 0;
  if (block == nullptr) return nullptr;
  HGLOBAL copy = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, size > 0 ? size : 1);
  if (copy == nullptr) return nullptr;
  const void* from = ::GlobalLock(block);
  void* to = ::GlobalLock(copy);
  if (from != nullptr && to != nullptr && size > 0) std::memcpy(to, from, size);
  if (from != nullptr) ::GlobalUnlock(block);
  if (to != nullptr) ::GlobalUnlock(copy);
  return copy;
}

bool GetTextFromGlobal(HGLOBAL block, CString& text) {
  text.Empty();
  if (block == nullptr) return false;
  const SIZE_T size = ::GlobalSize(block);
  const auto* data = static_cast<const BYTE*>(::GlobalLock(block));
  if (data == nullptr) return size == 0;
  // Read to the first zero, but never past the block's end.
  std::vector<WCHAR> wide;
  for (SIZE_T at = 0; at + sizeof(WCHAR) <= size; at += sizeof(WCHAR)) {
    WCHAR unit = 0;
    std::memcpy(&unit, data + at, sizeof unit);
    if (unit == 0) break;
    wide.push_back(unit);
  }
  ::GlobalUnlock(block);
  if (wide.empty()) return true;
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
  const int length =
      text.IsEmpty() ? 0 : ::MultiByteToWideChar(CP_UTF8, 0, text, text.GetLength(), nullptr, 0);
  if (length < 0) return nullptr;
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT,
                                (static_cast<SIZE_T>(length) + 1) * sizeof(WCHAR));
  if (block == nullptr) return nullptr;
  auto* data = static_cast<WCHAR*>(::GlobalLock(block));
  if (data != nullptr && length > 0) ::MultiByteToWideChar(CP_UTF8, 0, text, text.GetLength(), data, length);
  if (data != nullptr) ::GlobalUnlock(block);
  return block;
}

bool PutUnicodeTextOnClipboard(const CString& text) {
  HGLOBAL block = MakeUnicodeTextBlock(text);
  if (block == nullptr) return false;
  if (!KcApplication::OpenClipboard()) {
    ::GlobalFree(block);
    ReportClipboardOpenFailure();
    return false;
  }
  ::EmptyClipboard();
  const bool put = ::SetClipboardData(CF_UNICODETEXT, block) != nullptr;
  if (!put) ::GlobalFree(block);
  KcApplication::CloseClipboard();
  return put;
}

// ------------------------------------------------------ KcDrawingClipboard

UINT KcDrawingClipboard::GetClipboardContents(HGLOBAL* handle) {
  if (handle != nullptr) *handle = nullptr;
  if (!KcApplication::OpenClipboard()) {
    ReportClipboardOpenFailure();
    return 0;
  }
  UINT answer = 0;
  HGLOBAL data = nullptr;
  const UINT drawing = GetDrawingClipboardFormat();
  // The clipboard's handles last only until it is opened again: the data
  // is copied while it is open.
  if (::IsClipboardFormatAvailable(drawing) && ReadDrawingClipboardKind(::GetClipboardData(drawing)) == ClipboardShapes) {
    answer = ClipboardShapes;
    if (handle != nullptr) data = CopyGlobalBlock(::GetClipboardData(drawing));
  } else {
    for (UINT format : kPictureFormats) {
      if (!::IsClipboardFormatAvailable(format)) continue;
      answer = format;
      // Bitmaps and enhanced metafiles are no global blocks.
      if (handle != nullptr && format != CF_BITMAP && format != CF_ENHMETAFILE)
        data = CopyGlobalBlock(::GetClipboardData(format));
      break;
    }
  }
  KcApplication::CloseClipboard();
  if (handle != nullptr && answer != 0) {
    // The data is taken while the clipboard is open; a missing one is
    // reported and gives nothing.
    if (data == nullptr) {
      ReportClipboardDataMissing();
      return 0;
    }
    *handle = data;
  }
  return answer;
}

UINT KcDrawingClipboard::GetDataObjectContents(COleDataObject* dataObject, HGLOBAL* handle) {
  if (dataObject == nullptr) return GetClipboardContents(handle);
  if (handle != nullptr) *handle = nullptr;
  const auto drawing = static_cast<CLIPFORMAT>(GetDrawingClipboardFormat());
  if (dataObject->IsDataAvailable(drawing)) {
    HGLOBAL block = dataObject->GetGlobalData(drawing);
    const WORD kind = ReadDrawingClipboardKind(block);
    if (kind == ClipboardShapes || kind == ClipboardStockData) {
      if (handle != nullptr)
        *handle = block;
      else
        ::GlobalFree(block);
      return kind;
    }
    if (block != nullptr) ::GlobalFree(block);
  }
  for (UINT format : kPictureFormats) {
    const auto clipFormat = static_cast<CLIPFORMAT>(format);
    if (!dataObject->IsDataAvailable(clipFormat)) continue;
    if (handle == nullptr) return format;
    HGLOBAL block = dataObject->GetGlobalData(clipFormat);
    if (block == nullptr) {
      ReportClipboardDataMissing();
      return 0;
    }
    *handle = block;
    return format;
  }
  return 0;
}
