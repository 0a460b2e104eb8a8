// The studio's drawing clipboard data: one block of the private format
// "CalveraKorvane20" whose first u16 is the content kind (1041 scenes, 1042
// levels of detail, 1043 design nodes, 1044 queries, 1046 parameters, 1048
// viewpoints, 1104 colour maps, 1105 colour sequences, 1106 global images,
// 1107 viewer classes), followed by that content's records. Scenes, levels
// and the project (the whole-world kinds) read it from an OLE data object
// (a drop) or, without one, from the clipboard.
#pragma once

#include <type_traits>

#include "platform/afx/archive.h"
#include "platform/afx/arrays.h"
#include "platform/kernel/memory.h"

class COleDataObject;

enum KeDrawingClipboardKind : WORD {
  ClipboardScenes = 1041,
  ClipboardLevels = 1042,
  ClipboardShapes = 1043,
  ClipboardQueries = 1044,
  ClipboardQueryParameter = 1045,
  ClipboardParameters = 1046,
  ClipboardViewpoints = 1048,
  ClipboardColorMaps = 1104,
  ClipboardColorSequences = 1105,
  ClipboardStockData = 1106,
  ClipboardViewerClasses = 1107,
};

// The registered format.
UINT GetDrawingClipboardFormat();

// Puts the block on the clipboard, which the caller has opened, in the
// private format; the clipboard owns it then. False (the block still the
// caller's) when it is refused.
bool SetDrawingClipboardData(HGLOBAL memory);
// The kind word of a block: 0 (after ReportClipboardDataMissing) without a
// block or for one that cannot be read. With `handle` the block is given
// out as it is (its reader starts again at the kind word); otherwise it is
// freed when `freeWhenDone` says so.
WORD ReadDrawingClipboardData(HGLOBAL* handle, HGLOBAL memory, bool freeWhenDone);
// The kind of the clipboard's block, 0 when the clipboard has none. The
// block is copied while the clipboard is open (its handles last only until
// the next opening); with `handle` the copy is the caller's to free.
WORD GetDrawingFromClipboard(HGLOBAL* handle);
// The kind of the data object's block, or without a data object the
// clipboard's; 0 when it offers none. With `handle` the block (a copy of
// its own) is the caller's to free.
WORD GetDrawingFromDataObject(COleDataObject* dataObject, HGLOBAL* handle);

// The block of a data object or, without one, of the clipboard, held
// (and freed) by the reader: its kind and its records.
class KcDrawingClipboardData {
 public:
  explicit KcDrawingClipboardData(COleDataObject* dataObject);
  ~KcDrawingClipboardData();
  KcDrawingClipboardData(const KcDrawingClipboardData&) = delete;
  KcDrawingClipboardData& operator=(const KcDrawingClipboardData&) = delete;

  WORD GetKind() const { return m_kind; }
  // Reads the records after the kind word with a loading archive.
  template <class Reader>
  void Read(Reader&& reader) const;

 private:
  void ReadWith(void (*read)(CArchive&, void*), void* context) const;

  WORD m_kind = 0;
  HGLOBAL m_block = nullptr;
};

template <class Reader>
void KcDrawingClipboardData::Read(Reader&& reader) const {
  ReadWith([](CArchive& ar, void* context) { (*static_cast<std::remove_reference_t<Reader>*>(context))(ar); }, &reader);
}

// A global block of the format holding the kind and what the writer stores
// (the caller hands it to the clipboard or a data source).
template <class Writer>
HGLOBAL MakeDrawingClipboardBlock(WORD kind, Writer&& writer);
HGLOBAL MakeDrawingClipboardBlockWith(WORD kind, void (*write)(CArchive&, void*), void* context);

template <class Writer>
HGLOBAL MakeDrawingClipboardBlock(WORD kind, Writer&& writer) {
  return MakeDrawingClipboardBlockWith(
      kind, [](CArchive& ar, void* context) { (*static_cast<std::remove_reference_t<Writer>*>(context))(ar); }, &writer);
}

// A writer's last step: opens the clipboard through the application,
// empties it and puts the block there in the private format. When the
// clipboard cannot be opened or refuses the block, the block is freed
// (the open failure reported) and the answer is false.
bool PutDrawingClipboardBlock(HGLOBAL block);
