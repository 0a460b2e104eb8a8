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

// The drawing data of a data object or, without one, of the clipboard: the
// block's bytes after the kind word. Empty with kind 0 when there is none.
class KcDrawingClipboardData {
 public:
  explicit KcDrawingClipboardData(COleDataObject* dataObject);
  KcDrawingClipboardData(const KcDrawingClipboardData&) = delete;
  KcDrawingClipboardData& operator=(const KcDrawingClipboardData&) = delete;

  WORD GetKind() const { return m_kind; }
  // Reads the content (after the kind word) with a loading archive.
  template <class Reader>
  void Read(Reader&& reader) const;

 private:
  void ReadWith(void (*read)(CArchive&, void*), void* context) const;

  WORD m_kind = 0;
  CByteArray m_bytes;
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

// Puts the block on the clipboard as the drawing format; false when the
// clipboard cannot be opened.
bool PutDrawingClipboardBlock(HGLOBAL block);
