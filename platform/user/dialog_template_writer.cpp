/*
 * Builds the template by appending to one byte vector, so the order of calls is the layout: the
 * constructor writes the header, then each Item call adds its record behind the last. Fields are
 * appended through Word, low byte first. Finish patches the count into a copy, so it can be called
 * again after more items.
 */
#include "platform/user/dialog_template_writer.h"

#include <algorithm>

#include "platform/user/dialog.h"
#include "platform/user/window.h"

namespace korvane::user {

namespace {
// Where DLGTEMPLATE keeps its item count: after the style and the extended
// style.
constexpr size_t kItemCountOffset = 8;
}  // namespace

DialogTemplateWriter::DialogTemplateWriter(DWORD style, short cx, short cy, std::u16string_view caption,
                                           WORD fontPoints, std::u16string_view fontFace) {
  Dword(style);
  Dword(0);
  Word(0);  // the item count, filled in by Finish
  Word(0);
  Word(0);
  Word(static_cast<WORD>(cx));
  Word(static_cast<WORD>(cy));
  Word(0);  // no menu
  Word(0);  // the dialog class
  Text(caption);
  // A reader tells from this style bit whether font fields follow, so they are written only with
  // it.
  if ((style & DS_SETFONT) != 0) {
    Word(fontPoints);
    Text(fontFace);
  }
}

void DialogTemplateWriter::Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classOrdinal,
                                std::u16string_view title) {
  ItemStart(style, x, y, cx, cy, id);
  // 0xFFFF says that the next word is a class ordinal, not the start of a class name.
  Word(0xFFFF);
  Word(classOrdinal);
  Text(title);
  Word(0);  // no creation data
}

void DialogTemplateWriter::Item(DWORD style, short x, short y, short cx, short cy, WORD id,
                                std::u16string_view className, std::u16string_view title) {
  ItemStart(style, x, y, cx, cy, id);
  Text(className);
  Text(title);
  Word(0);  // no creation data
}

std::vector<DWORD> DialogTemplateWriter::Finish() const {
  // Rounds up to whole DWORDs: 46 bytes give (46 + 3) / 4 = 12, and the last 2 bytes stay zero.
  std::vector<DWORD> aligned((m_bytes.size() + 3) / 4);
  std::copy(m_bytes.begin(), m_bytes.end(), reinterpret_cast<BYTE*>(aligned.data()));
  auto* bytes = reinterpret_cast<BYTE*>(aligned.data());
  bytes[kItemCountOffset] = static_cast<BYTE>(m_items & 0xFF);
  bytes[kItemCountOffset + 1] = static_cast<BYTE>(m_items >> 8);
  return aligned;
}

void DialogTemplateWriter::Word(WORD value) {
  m_bytes.push_back(static_cast<BYTE>(value & 0xFF));
  m_bytes.push_back(static_cast<BYTE>(value >> 8));
}

void DialogTemplateWriter::Dword(DWORD value) {
  Word(static_cast<WORD>(value & 0xFFFF));
  Word(static_cast<WORD>(value >> 16));
}

void DialogTemplateWriter::Text(std::u16string_view text) {
  for (char16_t c : text) Word(static_cast<WORD>(c));
  Word(0);
}

// Pads before the item because the texts ahead of it can end off a DWORD boundary.
void DialogTemplateWriter::ItemStart(DWORD style, short x, short y, short cx, short cy, WORD id) {
  while (m_bytes.size() % 4 != 0) m_bytes.push_back(0);
  Dword(style | WS_CHILD | WS_VISIBLE);
  Dword(0);
  Word(static_cast<WORD>(x));
  Word(static_cast<WORD>(y));
  Word(static_cast<WORD>(cx));
  Word(static_cast<WORD>(cy));
  Word(id);
  ++m_items;
}

}  // namespace korvane::user
