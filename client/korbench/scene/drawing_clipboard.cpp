#include "client/korbench/scene/drawing_clipboard.h"

#include <cstdlib>
#include <cstring>

#include "platform/afx/arrays.h"
#include "platform/afx/mem_file.h"
#include "platform/afx/ole/data_source.h"
#include "platform/user/clipboard.h"

namespace {

// Copies the block's bytes; false for a block too small for the kind word.
bool CopyBlock(HGLOBAL block, WORD* kind, CByteArray& bytes) {
  const SIZE_T size = block != nullptr ? GlobalSize(block) : 0;
  if (size < sizeof(WORD)) return false;
  const auto* data = static_cast<const BYTE*>(GlobalLock(block));
  if (data == nullptr) return false;
  std::memcpy(kind, data, sizeof(WORD));
  bytes.SetSize(static_cast<INT_PTR>(size - sizeof(WORD)));
  if (size > sizeof(WORD)) std::memcpy(bytes.GetData(), data + sizeof(WORD), size - sizeof(WORD));
  GlobalUnlock(block);
  return true;
}

}  // namespace

UINT GetDrawingClipboardFormat() {
  static const UINT format = RegisterClipboardFormatA("CalveraKorvane20");
  return format;
}

KcDrawingClipboardData::KcDrawingClipboardData(COleDataObject* dataObject) {
  const auto format = static_cast<CLIPFORMAT>(GetDrawingClipboardFormat());
  if (dataObject != nullptr) {
    // A block of a data object is the reader's own and freed here.
    HGLOBAL block = dataObject->GetGlobalData(format);
    if (!CopyBlock(block, &m_kind, m_bytes)) m_kind = 0;
    if (block != nullptr) GlobalFree(block);
    return;
  }
  // A block of the clipboard stays the clipboard's.
  if (!OpenClipboard(nullptr)) return;
  if (!CopyBlock(GetClipboardData(format), &m_kind, m_bytes)) m_kind = 0;
  CloseClipboard();
}

void KcDrawingClipboardData::ReadWith(void (*read)(CArchive&, void*), void* context) const {
  CMemFile file(const_cast<BYTE*>(m_bytes.GetData()), static_cast<UINT>(m_bytes.GetSize()));
  CArchive ar(&file, CArchive::load, 4096);
  read(ar, context);
  ar.Close();
}

HGLOBAL MakeDrawingClipboardBlockWith(WORD kind, void (*write)(CArchive&, void*), void* context) {
  CSharedFile file(GMEM_MOVEABLE, 4096);
  {
    CArchive ar(&file, CArchive::store, 4096);
    ar << kind;
    write(ar, context);
    ar.Close();
  }
  return file.Detach();
}

bool PutDrawingClipboardBlock(HGLOBAL block) {
  if (!OpenClipboard(nullptr)) return false;
  EmptyClipboard();
  const bool put = SetClipboardData(GetDrawingClipboardFormat(), block) != nullptr;
  CloseClipboard();
  return put;
}
