#include "platform/gdi/dc_pixels.h"

#include <algorithm>
#include <atomic>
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
// The AVX2 rows write nothing but the run's own pixels, and all of them
// with 32-byte stores: the first eight and the last eight pixels with one
// unaligned store each (overlapping the aligned ones with the same values),
// the rest aligned. Every store waits in the processor's store queue for
// its cache line, so a pixel or a stack slot written on its own costs about
// what a 32-byte store does; a row of a few hundred stores loses a tenth to
// a dozen such writes at its ends.

// The pixels pattern[(start + k) % 8], k = 0..7.
__attribute__((target("avx2"))) __m256i TurnedPattern(__m256i pattern, int start) {
  const __m256i index = _mm256_and_si256(_mm256_add_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(start)),
                                         _mm256_set1_epi32(7));
  return _mm256_permutevar8x32_epi32(pattern, index);
}

// The pixels from `to`'s first 32-byte boundary on, at most 7.
inline int PixelsToBoundary(const uint32_t* to) {
  return static_cast<int>((32 - reinterpret_cast<uintptr_t>(to) % 32) % 32 / sizeof(uint32_t));
}

// Writes `value` over to[i..] with aligned 32-byte stores (`to + i` on a
// boundary) while eight pixels are left; answers where it stopped.
__attribute__((target("avx2"), always_inline)) inline int StoreAlignedVectors(uint32_t* to, int i, int count,
                                                                              __m256i value) {
  for (; i + 32 <= count; i += 32) {
    _mm256_store_si256(reinterpret_cast<__m256i*>(to + i), value);
    _mm256_store_si256(reinterpret_cast<__m256i*>(to + i + 8), value);
    _mm256_store_si256(reinterpret_cast<__m256i*>(to + i + 16), value);
    _mm256_store_si256(reinterpret_cast<__m256i*>(to + i + 24), value);
  }
  for (; i + 8 <= count; i += 8) _mm256_store_si256(reinterpret_cast<__m256i*>(to + i), value);
  return i;
}

__attribute__((target("avx2"))) void FillPatternAvx2(uint32_t* to, int count, const uint32_t (&pattern)[8],
                                                     int phase) {
  if (count < 8) {
    for (int i = 0; i < count; ++i) to[i] = pattern[(phase + i) & 7];
    return;
  }
  const __m256i whole = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pattern));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), TurnedPattern(whole, phase));
  int i = PixelsToBoundary(to);
  const __m256i value = TurnedPattern(whole, phase + i);
  i = StoreAlignedVectors(to, i, count, value);
  if (i < count)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + count - 8), TurnedPattern(whole, phase + count - 8));
}

__attribute__((target("avx2"))) void FillAvx2(uint32_t* to, int count, uint32_t pixel) {
  if (count < 8) {
    for (int i = 0; i < count; ++i) to[i] = pixel;
    return;
  }
  const __m256i value = _mm256_set1_epi32(static_cast<int>(pixel));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), value);
  int i = PixelsToBoundary(to);
  i = StoreAlignedVectors(to, i, count, value);
  if (i < count) _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + count - 8), value);
}

__attribute__((target("avx2"))) void CopyAvx2(uint32_t* to, const uint32_t* from, int count) {
  if (count < 8) {
    for (int i = 0; i < count; ++i) to[i] = from[i];
    return;
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)));
  int i = PixelsToBoundary(to);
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
  if (i < count)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + count - 8),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + count - 8)));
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

void FillPatternPlain(uint32_t* to, int count, const uint32_t (&pattern)[8], int phase) {
#if defined(__x86_64__)
  FillPatternSse2(to, count, pattern, phase);
#else
  for (int i = 0; i < count; ++i) to[i] = pattern[(phase + i) & 7];
#endif
}

// One colour is the pattern of eight equal pixels: the same aligned wide
// stores.
void FillPlain(uint32_t* to, int count, uint32_t pixel) {
  uint32_t pattern[8];
  std::fill_n(pattern, 8, pixel);
  FillPatternPlain(to, count, pattern, 0);
}

void CopyPlain(uint32_t* to, const uint32_t* from, int count) {
  std::memcpy(to, from, static_cast<size_t>(count) * sizeof(uint32_t));
}

// The row writers for this processor. Each pointer starts at a writer that
// chooses them all and then writes, so the choice is made on the first row
// (whenever that is, even from another library's start-up) and every row
// after costs one jump through a pointer, with no register saved on the
// stack.
using FillWriter = void (*)(uint32_t* to, int count, uint32_t pixel);
using PatternWriter = void (*)(uint32_t* to, int count, const uint32_t (&pattern)[8], int phase);
using CopyWriter = void (*)(uint32_t* to, const uint32_t* from, int count);
void FillFirst(uint32_t* to, int count, uint32_t pixel);
void PatternFirst(uint32_t* to, int count, const uint32_t (&pattern)[8], int phase);
void CopyFirst(uint32_t* to, const uint32_t* from, int count);
std::atomic<FillWriter> g_fill{FillFirst};
std::atomic<PatternWriter> g_pattern{PatternFirst};
std::atomic<CopyWriter> g_copy{CopyFirst};

void ChooseWriters() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2") != 0) {
    g_fill.store(FillAvx2, std::memory_order_relaxed);
    g_pattern.store(FillPatternAvx2, std::memory_order_relaxed);
    g_copy.store(CopyAvx2, std::memory_order_relaxed);
    return;
  }
#endif
  g_fill.store(FillPlain, std::memory_order_relaxed);
  g_pattern.store(FillPatternPlain, std::memory_order_relaxed);
  g_copy.store(CopyPlain, std::memory_order_relaxed);
}

void FillFirst(uint32_t* to, int count, uint32_t pixel) {
  ChooseWriters();
  g_fill.load(std::memory_order_relaxed)(to, count, pixel);
}

void PatternFirst(uint32_t* to, int count, const uint32_t (&pattern)[8], int phase) {
  ChooseWriters();
  g_pattern.load(std::memory_order_relaxed)(to, count, pattern, phase);
}

void CopyFirst(uint32_t* to, const uint32_t* from, int count) {
  ChooseWriters();
  g_copy.load(std::memory_order_relaxed)(to, from, count);
}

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
  if (count > 0) dc_pixels::g_fill.load(std::memory_order_relaxed)(to, count, pixel);
}

void FillPatternPixels(uint32_t* to, int count, const uint32_t (&pattern)[8], int phase) {
  if (count > 0) dc_pixels::g_pattern.load(std::memory_order_relaxed)(to, count, pattern, phase & 7);
}

void CopyPixels(uint32_t* to, const uint32_t* from, int count) {
  if (count > 0) dc_pixels::g_copy.load(std::memory_order_relaxed)(to, from, count);
}

void AlignedPixelRows::Assign(const uint32_t* rows, int width, int count) {
  m_width = std::max(width, 0);
  m_count = m_width == 0 ? 0 : std::max(count, 0);
  m_pitch = (m_width + 7) / 8 * 8;
  m_rows.assign(rows, rows + static_cast<size_t>(m_width) * m_count);
  for (std::vector<uint32_t>& copy : m_copies) copy = std::vector<uint32_t>();
  m_first.fill(nullptr);
  m_copiesMade = 0;
}

const uint32_t* AlignedPixelRows::Lay(int shift) {
  std::vector<uint32_t>& copy = m_copies[shift];
  // Up to seven pixels to reach a 32-byte boundary, then up to seven for the shift.
  copy.assign(static_cast<size_t>(m_pitch) * m_count + 16, 0);
  const uintptr_t start = reinterpret_cast<uintptr_t>(copy.data());
  uint32_t* first = copy.data() + (32 - start % 32) % 32 / sizeof(uint32_t) + shift;
  for (int r = 0; r < m_count; ++r)
    std::copy_n(m_rows.data() + static_cast<size_t>(r) * m_width, m_width, first + static_cast<size_t>(r) * m_pitch);
  m_first[shift] = first;
  ++m_copiesMade;
  return first;
}

}  // namespace korvane::gdi
