/*
 * Carries drawing content as one global memory block that starts with a kind word. Writers fill a
 * block through MakeDrawingClipboardBlockWith and hand it on; readers fetch one from a data object
 * or the clipboard, peek at its kind, and later replay it from the first byte. The shared files
 * here only wrap a block for a while, so Detach hands it back and ownership stays with the caller
 * or the KcDrawingClipboardData that holds it.
 */
#include "client/korbench/scene/drawing_clipboard.h"

#include "client/korbench/design/app_clipboard.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/mem_file.h"
#include "platform/afx/ole/data_source.h"
#include "platform/user/clipboard.h"

UINT GetDrawingClipboardFormat() {
  // Registered on the first call and kept; Windows gives the same id to every process that
  // registers the same name.
  static const UINT format = RegisterClipboardFormatA("CalveraKorvane20");
  return format;
}

bool SetDrawingClipboardData(HGLOBAL memory) { return SetClipboardHandle(GetDrawingClipboardFormat(), memory); }

WORD ReadDrawingClipboardData(HGLOBAL* handle, HGLOBAL memory, bool freeWhenDone) {
  if (handle != nullptr) *handle = nullptr;
  if (memory == nullptr) {
    ReportClipboardDataMissing();
    return 0;
  }
  WORD kind = 0;
  bool read = false;
  {
    // The file reads the block and never frees it.
    CSharedFile file;
    file.SetHandle(memory, FALSE);
    try {
      CArchive ar(&file, CArchive::load, 4096);
      ar >> kind;
      ar.Close();
      read = true;
    } catch (CException* e) {
      // The exception ends here: read stays false, so the block counts as missing below and 0 is
      // returned.
      e->Delete();
    }
    // Taken back after success and failure alike, before the block is given out or freed.
    file.Detach();
  }
  if (read && handle != nullptr) {
    *handle = memory;
    return kind;
  }
  if (freeWhenDone) ::GlobalFree(memory);
  if (!read) {
    ReportClipboardDataMissing();
    return 0;
  }
  return kind;
}

WORD GetDrawingFromClipboard(HGLOBAL* handle) {
  if (handle != nullptr) *handle = nullptr;
  const UINT format = GetDrawingClipboardFormat();
  if (!::IsClipboardFormatAvailable(format)) return 0;
  HGLOBAL memory = GetClipboardHandle(format);
  if (memory == nullptr) return 0;
  return ReadDrawingClipboardData(handle, memory, true);
}

WORD GetDrawingFromDataObject(COleDataObject* dataObject, HGLOBAL* handle) {
  if (dataObject == nullptr) return GetDrawingFromClipboard(handle);
  if (handle != nullptr) *handle = nullptr;
  const auto format = static_cast<CLIPFORMAT>(GetDrawingClipboardFormat());
  if (!dataObject->IsDataAvailable(format)) return 0;
  // The data object's block is a copy of the reader's own.
  return ReadDrawingClipboardData(handle, dataObject->GetGlobalData(format), true);
}

KcDrawingClipboardData::KcDrawingClipboardData(COleDataObject* dataObject) {
  m_kind = GetDrawingFromDataObject(dataObject, &m_block);
}

KcDrawingClipboardData::~KcDrawingClipboardData() {
  if (m_block != nullptr) ::GlobalFree(m_block);
}

void KcDrawingClipboardData::ReadWith(void (*read)(CArchive&, void*), void* context) const {
  if (m_block == nullptr) AfxThrowArchiveException(CArchiveException::endOfFile);
  CSharedFile file;
  file.SetHandle(m_block, FALSE);
  try {
    CArchive ar(&file, CArchive::load, 4096);
    WORD kind = 0;
    // Read again only to step over it, so the callback starts at the first record.
    ar >> kind;
    read(ar, context);
    ar.Close();
  } catch (...) {
    file.Detach();
    throw;
  }
  file.Detach();
}

HGLOBAL MakeDrawingClipboardBlockWith(WORD kind, void (*write)(CArchive&, void*), void* context) {
  CSharedFile file(GMEM_MOVEABLE | GMEM_DDESHARE, 4096);
  {
    CArchive ar(&file, CArchive::store, 4096);
    ar << kind;
    write(ar, context);
    // Close flushes the archive's buffer into the file, which must happen before Detach takes the
    // block.
    ar.Close();
  }
  return file.Detach();
}

bool PutDrawingClipboardBlock(HGLOBAL block) { return PutBlockOnClipboard(GetDrawingClipboardFormat(), block); }
