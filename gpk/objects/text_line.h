// One laid-out line of text: its text and, in device units, the position of
// its top-left corner and its measured size. Both text objects break their
// text into such lines at carriage returns and line feeds.
#pragma once

#include <vector>

#include "platform/afx/cstring.h"
#include "platform/afx/geometry.h"

class KcTextLine {
 public:
  KcTextLine() = default;
  explicit KcTextLine(const CString& text) : m_text(text) {}

  CString m_text;
  int x = 0;
  int y = 0;
  CSize m_size;
};

typedef std::vector<KcTextLine> KcTextLineList;
