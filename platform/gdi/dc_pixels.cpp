#include "platform/gdi/dc_pixels.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>

#include "platform/gdi/device_context.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace korvane::gdi {

namespace {
namespace dc_pixels {

// Offsets past this are refused, so that logical = device - offset never
// overflows for any pixel of an image.
constexpr LONG kLargestOffset = 1 << 28;

#if defined(__x86_64__)
bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2") != 0;
  return has;
}

// The pattern turned to the first aligned pixel, in one 32-byte value.
__attribute__((target("avx2"))) void FillPatternAvx2(uint32_t* to, int count, const uint32_t (&pattern)[8],
                                                     int phase) {
  int i = 0;
  while (i < count && (reinterpret_cast<uintptr_t>(to + i) & 31) != 0) {
    to[i] = pattern[(phase + i) & 7];
    ++i;
  }
  alignas(32) uint32_t turned[8];
  for (int k = 0; k < 8; ++k) turned[k] = pattern[(phase + i + k) & 7];
  const __m256i value = _mm256_load_si256(reinterpret_cast<const __m256i*>(turned));
  for (; i + 32 <= count; i += 32) {
    _mm256_store_si256(reinterpret_cast<__m256i*>(to + i), value);
    _mm256_store_si256(reinterpret_cast<__m256i*>(to + i + 8), value);
    _mm256_store_si256(reinterpret_cast<__m256i*>(to + i + 16), value);
    _mm256_store_si256(reinterpret_cast<__m256i*>(to + i + 24), value);
  }
  for (; i + 8 <= count; i += 8) _mm256_store_si256(reinterpret_cast<__m256i*>(to + i), value);
  for (; i < count; ++i) to[i] = pattern[(phase + i) & 7];
}

__attribute__((target("avx2"))) void CopyAvx2(uint32_t* to, const uint32_t* from, int count) {
  int i = 0;
  while (i < count && (reinterpret_cast<uintptr_t>(to + i) & 31) != 0) {
    to[i] = from[i];
    ++i;
  }
  for (; i + 32 <= count; i += 32) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i + 8));
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i + 16));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i + 24));
    _mm256_store_si256(reinterpret_cast<__m256i*>(to + i), a);
    _mm256_store_si256(reinterpret_cast<__m256i*>(to + i + 8), b);
    _mm256_store_si256(reinterpret_cast<__m256i*>(to + i + 16), c);
    _mm256_store_si256(reinterpret_cast<__m256i*>(to + i + 24), d);
  }
  for (; i + 8 <= count; i += 8)
    _mm256_store_si256(reinterpret_cast<__m256i*>(to + i),
                       _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i)));
  for (; i < count; ++i) to[i] = from[i];
}

// Two 16-byte values, the pattern's first and last four pixels in turn.
void FillPatternSse2(uint32_t* to, int count, const uint32_t (&pattern)[8], int phase) {
  int i = 0;
  while (i < count && (reinterpret_cast<uintptr_t>(to + i) & 15) != 0) {
    to[i] = pattern[(phase + i) & 7];
    ++i;
  }
  alignas(16) uint32_t turned[8];
  for (int k = 0; k < 8; ++k) turned[k] = pattern[(phase + i + k) & 7];
  const __m128i first = _mm_load_si128(reinterpret_cast<const __m128i*>(turned));
  const __m128i second = _mm_load_si128(reinterpret_cast<const __m128i*>(turned + 4));
  for (; i + 16 <= count; i += 16) {
    _mm_store_si128(reinterpret_cast<__m128i*>(to + i), first);
    _mm_store_si128(reinterpret_cast<__m128i*>(to + i + 4), second);
    _mm_store_si128(reinterpret_cast<__m128i*>(to + i + 8), first);
    _mm_store_si128(reinterpret_cast<__m128i*>(to + i + 12), second);
  }
  for (; i < count; ++i) to[i] = pattern[(phase + i) & 7];
}
#endif

}  // namespace dc_pixels
}  // namespace

DcPixels::DcPixels(HDC hdc) {
  std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
  if (dc == nullptr || !dc->HasPixels()) return;
  if (dc->Type() != DcKind::Memory && dc->Type() != DcKind::Surface) return;
  const CoordinateMapping& mapping = dc->State().mapping;
  if (dc->IsMirrored() || mapping.WindowExt().cx != mapping.ViewportExt().cx ||
      mapping.WindowExt().cy != mapping.ViewportExt().cy)
    return;
  const POINT offset = dc->ToDevice(0, 0);
  if (std::labs(offset.x) > dc_pixels::kLargestOffset || std::labs(offset.y) > dc_pixels::kLargestOffset) return;
  // A selected DIB section's bits come into the image first (as before any
  // drawing call).
  dc->BeginDrawing();
  m_view = dc->Pixels();
  if (m_view.data == nullptr) {
    dc->EndDrawing();
    m_view = PixelView();
    return;
  }
  m_offset = offset;
  m_dc = std::move(dc);
}

DcPixels::~DcPixels() {
  if (m_dc == nullptr) return;
  m_dc->PixelsChanged();
  m_dc->EndDrawing();
}

std::vector<RECT> DcPixels::WritableRects(const RECT& logical) const {
  if (m_dc == nullptr) return {};
  const RECT device = m_dc->ToDeviceRect(logical);
  const RECT image{std::max<LONG>(device.left, 0), std::max<LONG>(device.top, 0),
                   std::min<LONG>(device.right, m_view.width), std::min<LONG>(device.bottom, m_view.height)};
  if (image.left >= image.right || image.top >= image.bottom) return {};
  return RegionData::Combine(m_dc->EffectiveClip(), RegionData::FromRect(image), RGN_AND).Rects();
}

void FillPixels(uint32_t* to, int count, uint32_t pixel) {
  // One colour is the pattern of eight equal pixels: the same aligned wide
  // stores.
  uint32_t pattern[8];
  std::fill_n(pattern, 8, pixel);
  FillPatternPixels(to, count, pattern, 0);
}

void FillPatternPixels(uint32_t* to, int count, const uint32_t (&pattern)[8], int phase) {
  if (count <= 0) return;
  phase &= 7;
#if defined(__x86_64__)
  if (dc_pixels::HasAvx2())
    dc_pixels::FillPatternAvx2(to, count, pattern, phase);
  else
    dc_pixels::FillPatternSse2(to, count, pattern, phase);
#else
  for (int i = 0; i < count; ++i) to[i] = pattern[(phase + i) & 7];
#endif
}

void CopyPixels(uint32_t* to, const uint32_t* from, int count) {
  if (count <= 0) return;
#if defined(__x86_64__)
  if (dc_pixels::HasAvx2()) {
    dc_pixels::CopyAvx2(to, from, count);
    return;
  }
#endif
  std::memcpy(to, from, static_cast<size_t>(count) * sizeof(uint32_t));
}

}  // namespace korvane::gdi
