// Writes a dialog template in memory (DLGTEMPLATE and its items, texts in
// UTF-16, each item DWORD-aligned), for a dialog a program builds without a
// resource: CreateDialogIndirect and DialogBoxIndirect take Finish()'s data.
#pragma once

#include <string_view>
#include <vector>

#include "platform/kernel/win_types.h"

namespace korvane::user {

class DialogTemplateWriter {
 public:
  // The header: style, size in dialog units and caption; a style with
  // DS_SETFONT also writes the font's points and face.
  DialogTemplateWriter(DWORD style, short cx, short cy, std::u16string_view caption, WORD fontPoints = 0,
                       std::u16string_view fontFace = {});

  // An item of a standard control class by ordinal (0x80 button, 0x81 edit,
  // 0x82 static, ...), made a visible child.
  void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classOrdinal, std::u16string_view title);
  // The same for a class named by its name.
  void Item(DWORD style, short x, short y, short cx, short cy, WORD id, std::u16string_view className,
            std::u16string_view title);

  // The template with its item count, DWORD-aligned.
  std::vector<DWORD> Finish() const;

 private:
  void Word(WORD value);
  void Dword(DWORD value);
  void Text(std::u16string_view text);
  void ItemStart(DWORD style, short x, short y, short cx, short cy, WORD id);

  std::vector<BYTE> m_bytes;
  WORD m_items = 0;
};

}  // namespace korvane::user
