// The screen metrics of fonts, measured once per font description. Controls
// ask for a font's line height on every insertion and scroll-bar update (a
// tree of ten thousand items asked ten thousand times), and each measurement
// makes a display context and loads the font. Keyed by the description, not
// the handle: a deleted font's handle can come back naming another font.
#pragma once

#include <cstring>
#include <utility>
#include <vector>

#include "platform/gdi/gdi.h"

namespace korvane::user {

class FontMetricsCache {
 public:
  static constexpr size_t kCapacity = 32;

  // The metrics of `description`: remembered ones, else `measure()`'s,
  // remembered from now on (the oldest goes when kCapacity are held).
  template <class Measure>
  TEXTMETRICA Get(const LOGFONTA& description, Measure&& measure) {
    for (const auto& [known, metrics] : m_measured)
      if (std::memcmp(&known, &description, sizeof description) == 0) return metrics;
    const TEXTMETRICA metrics = measure();
    if (m_measured.size() == kCapacity) m_measured.erase(m_measured.begin());
    m_measured.emplace_back(description, metrics);
    return metrics;
  }

 private:
  std::vector<std::pair<LOGFONTA, TEXTMETRICA>> m_measured;
};

}  // namespace korvane::user
