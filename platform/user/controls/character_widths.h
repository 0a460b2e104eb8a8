// The width of each character of a rich edit's text, kept from one layout
// to the next. Typing asks for the layout after every character (the caret,
// a resize request, the parent's measuring), and measuring a character is
// a font look-up and a shaping; so only the characters that changed since
// the last call are measured again: those between the longest unchanged
// start and the longest unchanged end of the text and its formats.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/user/controls/unit_scan.h"

namespace korvane::user {

class CharacterWidths {
 public:
  // The widths of `text`'s characters, character i in format formats[i]
  // (as many as characters); measure(i) gives the width of a character
  // not known yet.
  template <class Measure>
  const std::vector<int>& Get(std::u16string_view text, const std::vector<uint16_t>& formats, Measure&& measure) {
    const size_t oldSize = m_text.size();
    const size_t newSize = text.size();
    const size_t shorter = std::min(oldSize, newSize);
    const size_t head = std::min(CommonStart(m_text.data(), text.data(), shorter),
                                 CommonStart(m_formats.data(), formats.data(), shorter));
    const size_t tail =
        std::min(CommonEnd(m_text.data() + oldSize, text.data() + newSize, shorter - head),
                 CommonEnd(m_formats.data() + oldSize, formats.data() + newSize, shorter - head));
    if (head == oldSize && head == newSize) return m_widths;
    // The changed middle: old [head, oldSize - tail) becomes new [head, newSize - tail).
    const size_t removed = oldSize - tail - head;
    const size_t added = newSize - tail - head;
    m_text.replace(head, removed, text.substr(head, added));
    m_formats.erase(m_formats.begin() + static_cast<std::ptrdiff_t>(head),
                    m_formats.begin() + static_cast<std::ptrdiff_t>(head + removed));
    m_formats.insert(m_formats.begin() + static_cast<std::ptrdiff_t>(head),
                     formats.begin() + static_cast<std::ptrdiff_t>(head),
                     formats.begin() + static_cast<std::ptrdiff_t>(head + added));
    m_widths.erase(m_widths.begin() + static_cast<std::ptrdiff_t>(head),
                   m_widths.begin() + static_cast<std::ptrdiff_t>(head + removed));
    m_widths.insert(m_widths.begin() + static_cast<std::ptrdiff_t>(head), added, 0);
    for (size_t i = head; i < head + added; ++i) m_widths[i] = measure(i);
    // The running sums change from the first changed character on.
    m_sums.resize(newSize + 1);
    for (size_t i = head; i < newSize; ++i) m_sums[i + 1] = m_sums[i] + m_widths[i];
    return m_widths;
  }

  // The widths as of the last Get.
  const std::vector<int>& Widths() const { return m_widths; }

  // The width of characters [from, to) as of the last Get.
  int Span(size_t from, size_t to) const { return m_sums[to] - m_sums[from]; }

  // Every width is measured again at the next call (the characters are
  // shown differently, as by a password character).
  void Forget() {
    m_text.clear();
    m_formats.clear();
    m_widths.clear();
    m_sums.assign(1, 0);
  }

 private:
  std::u16string m_text;
  std::vector<uint16_t> m_formats;
  std::vector<int> m_widths;
  std::vector<int> m_sums = {0};  // m_sums[i]: the width of the first i characters
};

}  // namespace korvane::user
