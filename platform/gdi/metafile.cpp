// Enhanced metafiles, held in memory as Cairo recording surfaces. A metafile
// context records in the device units of its reference context; playing the
// metafile maps its picture frame onto the rectangle it is played into. The
// byte form of a metafile is described in platform/gdi/metafile_bits.h.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/device_reach.h"
#include "platform/gdi/foreign_metafile.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile_bits.h"

using namespace korvane::gdi;

namespace {

class EnhMetafile : public GdiObject {
 public:
  // `bits` is the metafile's byte form when it was read from one.
  EnhMetafile(cairo_surface_t* recording, const ENHMETAHEADER& header, std::string description,
              std::vector<uint8_t> bits = {})
      : GdiObject(ObjectKind::EnhMetafile),
        m_recording(cairo_surface_reference(recording)),
        m_header(header),
        m_description(std::move(description)),
        m_bits(std::move(bits)) {}
  ~EnhMetafile() override { cairo_surface_destroy(m_recording); }

  cairo_surface_t* Recording() const { return m_recording; }
  const ENHMETAHEADER& Header() const { return m_header; }
  const std::string& Description() const { return m_description; }
  // The byte form, made on first use; a metafile read from bytes gives them
  // back unchanged.
  const std::vector<uint8_t>& Bits() {
    std::lock_guard<std::mutex> lock(m_bitsMutex);
    if (m_bits.empty()) m_bits = EncodeMetafileBits(Content());
    return m_bits;
  }

 private:
  MetafileContent Content() const;

  cairo_surface_t* m_recording;
  ENHMETAHEADER m_header;
  std::string m_description;  // with its inner and final zero bytes
  std::mutex m_bitsMutex;
  std::vector<uint8_t> m_bits;
};

// The picture frame in the recording's device units.
struct DeviceFrame {
  double left, top, width, height;
};

DeviceFrame FrameInDeviceUnits(const ENHMETAHEADER& header) {
  double unitsX = header.szlDevice.cx / (header.szlMillimeters.cx * 100.0);
  double unitsY = header.szlDevice.cy / (header.szlMillimeters.cy * 100.0);
  return {header.rclFrame.left * unitsX, header.rclFrame.top * unitsY,
          (header.rclFrame.right - header.rclFrame.left) * unitsX,
          (header.rclFrame.bottom - header.rclFrame.top) * unitsY};
}

// The recording rendered over its frame, at the device's resolution and at
// most kMaxMetafileRasterPixels pixels.
MetafileContent EnhMetafile::Content() const {
  MetafileContent content;
  content.header = m_header;
  content.description = m_description;
  const DeviceFrame frame = FrameInDeviceUnits(m_header);
  if (!(frame.width >= 0.5 && frame.height >= 0.5)) return content;
  // Whole pixels of the frame: the frame in hundredths of a millimetre is
  // rounded, so its width in pixels is only nearly whole.
  const double width = std::round(frame.width), height = std::round(frame.height);
  double scale = 1.0;
  if (width * height > kMaxMetafileRasterPixels)
    scale = std::sqrt(kMaxMetafileRasterPixels / (width * height));
  MetafileImage image;
  image.width = std::max(1, static_cast<int>(std::floor(width * scale)));
  image.height = std::max(1, static_cast<int>(std::floor(height * scale)));
  const LONG left = static_cast<LONG>(std::lround(frame.left));
  const LONG top = static_cast<LONG>(std::lround(frame.top));
  image.destination = {left, top, left + static_cast<LONG>(std::lround(frame.width)),
                       top + static_cast<LONG>(std::lround(frame.height))};
  cairo_surface_t* target =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
  cairo_t* cr = cairo_create(target);
  cairo_scale(cr, image.width / frame.width, image.height / frame.height);
  cairo_translate(cr, -frame.left, -frame.top);
  cairo_set_source_surface(cr, m_recording, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(target);
  const uint8_t* data = cairo_image_surface_get_data(target);
  const int stride = cairo_image_surface_get_stride(target);
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(image.pixels.data() + static_cast<size_t>(y) * image.width,
                data + static_cast<size_t>(y) * stride, static_cast<size_t>(image.width) * 4);
  }
  cairo_surface_destroy(target);
  content.images.push_back(std::move(image));
  return content;
}

// A recording that shows the pictures of a metafile's byte form.
cairo_surface_t* RecordingOf(const MetafileContent& content) {
  cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
  cairo_t* cr = cairo_create(recording);
  for (const MetafileImage& image : content.images) {
    cairo_surface_t* pixels =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    uint8_t* data = cairo_image_surface_get_data(pixels);
    const int stride = cairo_image_surface_get_stride(pixels);
    for (int y = 0; y < image.height; ++y) {
      std::memcpy(data + static_cast<size_t>(y) * stride,
                  image.pixels.data() + static_cast<size_t>(y) * image.width,
                  static_cast<size_t>(image.width) * 4);
    }
    cairo_surface_mark_dirty(pixels);
    const RECT& d = image.destination;
    cairo_save(cr);
    cairo_translate(cr, d.left, d.top);
    cairo_scale(cr, static_cast<double>(d.right - d.left) / image.width,
                static_cast<double>(d.bottom - d.top) / image.height);
    cairo_set_source_surface(cr, pixels, 0, 0);
    // Stretched as bitmaps are, pixel by pixel.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(pixels);
  }
  cairo_destroy(cr);
  return recording;
}

// A device's size in millimetres and in micrometres, each at most what a
// LONG holds: the reference device of another program's metafile is as
// large as its header says.
LONG Millimetres(int pixels, int dotsPerInch) {
  return static_cast<LONG>(std::min(std::round(pixels * 25.4 / dotsPerInch), 1.0 * INT32_MAX));
}
LONG Micrometres(LONG millimetres) {
  return static_cast<LONG>(std::min<int64_t>(int64_t{millimetres} * 1000, INT32_MAX));
}

class MetafileContext : public DeviceContext {
 public:
  MetafileContext(const DeviceInfo& reference, const RECT* frame, std::string description)
      : DeviceContext(DcKind::Metafile, reference), m_description(std::move(description)) {
    SetObjectKind(ObjectKind::MetafileDC);
    if (frame) {
      m_frame = *frame;
      m_hasFrame = true;
    }
    // Bounded by the metafile reach: nothing beyond it is kept, and Cairo
    // plays a recording whose shapes span more at a cost without bound.
    const cairo_rectangle_t reach{-kMetafileReach, -kMetafileReach, 2 * kMetafileReach,
                                  2 * kMetafileReach};
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &reach);
    BindSurface(recording, reference.width, reference.height);
    cairo_surface_destroy(recording);
  }

  std::shared_ptr<EnhMetafile> Close() {
    cairo_surface_t* recording = Surface();
    cairo_surface_flush(recording);
    double x, y, w, h;
    cairo_recording_surface_ink_extents(recording, &x, &y, &w, &h);
    const DeviceInfo& info = Info();
    ENHMETAHEADER header{};
    header.iType = EMR_HEADER;
    header.nSize = sizeof(ENHMETAHEADER);
    if (w > 0 && h > 0) {
      header.rclBounds = {static_cast<LONG>(std::floor(x)), static_cast<LONG>(std::floor(y)),
                          static_cast<LONG>(std::ceil(x + w)) - 1,
                          static_cast<LONG>(std::ceil(y + h)) - 1};
    }
    if (m_hasFrame) {
      header.rclFrame = m_frame;
    } else {
      // Hundredths of a millimetre: 2540 per inch.
      const RECT& b = header.rclBounds;
      header.rclFrame = {static_cast<LONG>(std::lround(b.left * 2540.0 / info.dpiX)),
                         static_cast<LONG>(std::lround(b.top * 2540.0 / info.dpiY)),
                         static_cast<LONG>(std::lround((b.right + 1) * 2540.0 / info.dpiX)),
                         static_cast<LONG>(std::lround((b.bottom + 1) * 2540.0 / info.dpiY))};
    }
    header.dSignature = ENHMETA_SIGNATURE;
    header.nVersion = 0x10000;
    header.nBytes = static_cast<DWORD>(sizeof(ENHMETAHEADER) + m_description.size());
    header.nRecords = 1;
    header.nHandles = 1;
    header.nDescription = static_cast<DWORD>(m_description.size());
    header.offDescription = m_description.empty() ? 0 : sizeof(ENHMETAHEADER);
    header.szlDevice = {info.width, info.height};
    header.szlMillimeters = {Millimetres(info.width, info.dpiX), Millimetres(info.height, info.dpiY)};
    header.szlMicrometers = {Micrometres(header.szlMillimeters.cx),
                             Micrometres(header.szlMillimeters.cy)};
    return std::make_shared<EnhMetafile>(recording, header, m_description);
  }

 private:
  RECT m_frame{};
  bool m_hasFrame = false;
  std::string m_description;
};

// Records into a new metafile context whatever `play` draws on it; null when
// `play` fails.
template <class Play>
std::shared_ptr<EnhMetafile> RecordMetafile(const DeviceInfo& reference, const RECT* frame,
                                            std::string description, Play play) {
  auto dc = std::make_shared<MetafileContext>(reference, frame, std::move(description));
  HDC hdc = reinterpret_cast<HDC>(HandleTable::Instance().Add(dc));
  const bool played = play(hdc);
  HandleTable::Instance().Remove(HandleValue(hdc));
  return played ? dc->Close() : nullptr;
}

// What a metafile recorded for the context measures against: the context's
// device, or the display for none; nothing for a handle that is no context.
std::optional<DeviceInfo> ReferenceOf(HDC hdc) {
  DeviceInfo reference = DeviceInfo::Display();
  if (hdc) {
    auto dc = LookupDC(hdc);
    if (!dc) return std::nullopt;
    reference = dc->Info();
  }
  reference.technology = DT_METAFILE;
  return reference;
}

// An enhanced metafile of another program: its records played into a
// recording made for the device its header names. The header, description
// and bytes stay the file's own.
HENHMETAFILE ForeignEnhMetafile(const BYTE* bytes, UINT size) {
  ENHMETAHEADER header{};
  std::string description;
  if (!ReadEnhancedMetafileHeader(bytes, size, &header, &description, nullptr)) return nullptr;
  DeviceInfo reference = DeviceInfo::Display();
  reference.technology = DT_METAFILE;
  reference.width = header.szlDevice.cx;
  reference.height = header.szlDevice.cy;
  reference.dpiX = std::max(1, static_cast<int>(std::lround(header.szlDevice.cx * 25.4 /
                                                            header.szlMillimeters.cx)));
  reference.dpiY = std::max(1, static_cast<int>(std::lround(header.szlDevice.cy * 25.4 /
                                                            header.szlMillimeters.cy)));
  const RECT frame = header.rclFrame;
  auto recorded = RecordMetafile(reference, &frame, description, [&](HDC hdc) {
    return PlayEnhancedMetafile(hdc, bytes, size, nullptr);
  });
  if (!recorded) return nullptr;
  return Register<HENHMETAFILE>(std::make_shared<EnhMetafile>(
      recorded->Recording(), header, std::move(description), std::vector<uint8_t>(bytes, bytes + size)));
}

// An old-style metafile: its bytes from the 18-byte header on, checked when
// made.
class OldStyleMetafile : public GdiObject {
 public:
  explicit OldStyleMetafile(std::vector<uint8_t> bits)
      : GdiObject(ObjectKind::Metafile), m_bits(std::move(bits)) {}
  const std::vector<uint8_t>& Bits() const { return m_bits; }

 private:
  std::vector<uint8_t> m_bits;
};

// A description is the application's name and the picture's title, each
// ending in a zero byte, and one more zero. Only the first text is read: a
// caller that gives a plain text gives nothing after its zero byte.
std::string DescriptionOf(LPCSTR description) {
  if (!description) return {};
  std::string text(description);
  text.append(2, '\0');
  return text;
}

}  // namespace

HDC CreateEnhMetaFileA(HDC hdc, LPCSTR, const RECT* lprc, LPCSTR lpDesc) {
  const std::optional<DeviceInfo> reference = ReferenceOf(hdc);
  if (!reference) return nullptr;
  auto dc = std::make_shared<MetafileContext>(*reference, lprc, DescriptionOf(lpDesc));
  return reinterpret_cast<HDC>(HandleTable::Instance().Add(dc));
}

HENHMETAFILE CloseEnhMetaFile(HDC hdc) {
  auto dc = Lookup<MetafileContext>(hdc);
  if (!dc) return nullptr;
  HandleTable::Instance().Remove(HandleValue(hdc));
  return Register<HENHMETAFILE>(dc->Close());
}

HENHMETAFILE CopyEnhMetaFileA(HENHMETAFILE hEnh, LPCSTR) {
  auto metafile = Lookup<EnhMetafile>(hEnh);
  if (!metafile) return nullptr;
  return Register<HENHMETAFILE>(std::make_shared<EnhMetafile>(
      metafile->Recording(), metafile->Header(), metafile->Description(), metafile->Bits()));
}

UINT GetEnhMetaFileBits(HENHMETAFILE hEMF, UINT nSize, LPBYTE lpData) {
  auto metafile = Lookup<EnhMetafile>(hEMF);
  if (!metafile) return 0;
  const std::vector<uint8_t>& bits = metafile->Bits();
  if (!lpData) return static_cast<UINT>(bits.size());
  if (nSize < bits.size()) return 0;
  std::memcpy(lpData, bits.data(), bits.size());
  return static_cast<UINT>(bits.size());
}

HENHMETAFILE SetEnhMetaFileBits(UINT nSize, const BYTE* pb) {
  if (!pb) return nullptr;
  MetafileContent content;
  if (!DecodeMetafileBits(pb, nSize, &content, nullptr)) return ForeignEnhMetafile(pb, nSize);
  cairo_surface_t* recording = RecordingOf(content);
  ENHMETAHEADER header = content.header;
  header.nBytes = static_cast<DWORD>(sizeof(ENHMETAHEADER) + content.description.size());
  header.nRecords = 1;
  header.nDescription = static_cast<DWORD>(content.description.size());
  header.offDescription = content.description.empty() ? 0 : sizeof(ENHMETAHEADER);
  auto metafile = std::make_shared<EnhMetafile>(recording, header, std::move(content.description),
                                                std::vector<uint8_t>(pb, pb + nSize));
  cairo_surface_destroy(recording);
  return Register<HENHMETAFILE>(metafile);
}

BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE hmf, const RECT* lprect) {
  auto dc = LookupDC(hdc);
  auto metafile = Lookup<EnhMetafile>(hmf);
  if (!dc || !metafile || !lprect) return FALSE;
  DrawScope scope(*dc);
  cairo_t* cr = dc->Cairo();
  if (!cr) return FALSE;
  const DeviceFrame frame = FrameInDeviceUnits(metafile->Header());
  const double frameLeft = frame.left, frameTop = frame.top;
  const double frameWidth = frame.width, frameHeight = frame.height;
  if (frameWidth <= 0 || frameHeight <= 0) return TRUE;
  POINT a = dc->ToDevice(lprect->left, lprect->top);
  POINT b = dc->ToDevice(lprect->right, lprect->bottom);
  cairo_save(cr);
  cairo_translate(cr, a.x, a.y);
  cairo_scale(cr, (static_cast<double>(b.x) - a.x) / frameWidth,
              (static_cast<double>(b.y) - a.y) / frameHeight);
  cairo_translate(cr, -frameLeft, -frameTop);
  cairo_set_source_surface(cr, metafile->Recording(), 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  return TRUE;
}

BOOL DeleteEnhMetaFile(HENHMETAFILE hmf) {
  if (!Lookup<EnhMetafile>(hmf)) return FALSE;
  HandleTable::Instance().Remove(HandleValue(hmf));
  return TRUE;
}

UINT GetEnhMetaFileHeader(HENHMETAFILE hemf, UINT nSize, LPENHMETAHEADER lpEnhMetaHeader) {
  auto metafile = Lookup<EnhMetafile>(hemf);
  if (!metafile) return 0;
  if (!lpEnhMetaHeader) return sizeof(ENHMETAHEADER);
  UINT n = std::min<UINT>(nSize, sizeof(ENHMETAHEADER));
  std::memcpy(lpEnhMetaHeader, &metafile->Header(), n);
  return n;
}

UINT GetEnhMetaFileDescriptionA(HENHMETAFILE hemf, UINT cchBuffer, LPSTR lpDescription) {
  auto metafile = Lookup<EnhMetafile>(hemf);
  if (!metafile) return GDI_ERROR;
  const std::string& text = metafile->Description();
  if (!lpDescription) return static_cast<UINT>(text.size());
  UINT n = std::min<UINT>(cchBuffer, static_cast<UINT>(text.size()));
  std::memcpy(lpDescription, text.data(), n);
  return n;
}

HMETAFILE SetMetaFileBitsEx(UINT cbBuffer, const BYTE* lpData) {
  if (!lpData || !PlayOldStyleMetafile(nullptr, lpData, cbBuffer, nullptr)) return nullptr;
  return Register<HMETAFILE>(
      std::make_shared<OldStyleMetafile>(std::vector<uint8_t>(lpData, lpData + cbBuffer)));
}

UINT GetMetaFileBitsEx(HMETAFILE hMF, UINT cbBuffer, LPVOID lpData) {
  auto metafile = Lookup<OldStyleMetafile>(hMF);
  if (!metafile) return 0;
  const std::vector<uint8_t>& bits = metafile->Bits();
  if (!lpData) return static_cast<UINT>(bits.size());
  if (cbBuffer < bits.size()) return 0;
  std::memcpy(lpData, bits.data(), bits.size());
  return static_cast<UINT>(bits.size());
}

HMETAFILE CopyMetaFileA(HMETAFILE hmfSrc, LPCSTR lpszFile) {
  auto metafile = Lookup<OldStyleMetafile>(hmfSrc);
  if (!metafile) return nullptr;
  const std::vector<uint8_t>& bits = metafile->Bits();
  if (lpszFile) {
    std::FILE* file = std::fopen(lpszFile, "wb");
    if (!file) return nullptr;
    const bool written = std::fwrite(bits.data(), 1, bits.size(), file) == bits.size();
    if (std::fclose(file) != 0 || !written) return nullptr;
  }
  return Register<HMETAFILE>(std::make_shared<OldStyleMetafile>(bits));
}

BOOL DeleteMetaFile(HMETAFILE hmf) {
  if (!Lookup<OldStyleMetafile>(hmf)) return FALSE;
  HandleTable::Instance().Remove(HandleValue(hmf));
  return TRUE;
}

BOOL PlayMetaFile(HDC hdc, HMETAFILE hmf) {
  auto metafile = Lookup<OldStyleMetafile>(hmf);
  if (!metafile || !LookupDC(hdc)) return FALSE;
  const std::vector<uint8_t>& bits = metafile->Bits();
  return PlayOldStyleMetafile(hdc, bits.data(), bits.size(), nullptr) ? TRUE : FALSE;
}

// A positive length in hundredths of a millimetre as device units: at least
// one, at most what a coordinate holds.
static LONG HimetricToDevice(LONG himetric, int dotsPerInch) {
  const double units = std::round(himetric * static_cast<double>(dotsPerInch) / 2540.0);
  return static_cast<LONG>(std::clamp(units, 1.0, 1.0 * INT32_MAX));
}

HENHMETAFILE SetWinMetaFileBits(UINT nSize, const BYTE* lpMeta16Data, HDC hdcRef,
                                const METAFILEPICT* lpMFP) {
  if (!lpMeta16Data || !PlayOldStyleMetafile(nullptr, lpMeta16Data, nSize, nullptr)) return nullptr;
  const std::optional<DeviceInfo> found = ReferenceOf(hdcRef);
  if (!found) return nullptr;
  const DeviceInfo& reference = *found;
  // Scaled pictures fill their size, or without a picture record the whole
  // reference device; a fixed mapping mode draws at its own scale.
  const int mode = lpMFP ? lpMFP->mm : MM_ANISOTROPIC;
  const bool scaled = mode == MM_ANISOTROPIC || mode == MM_ISOTROPIC;
  RECT frame{};
  SIZE viewport{reference.width, reference.height};
  if (scaled && lpMFP && lpMFP->xExt > 0 && lpMFP->yExt > 0) {
    frame = {0, 0, lpMFP->xExt, lpMFP->yExt};
    viewport = {HimetricToDevice(lpMFP->xExt, reference.dpiX),
                HimetricToDevice(lpMFP->yExt, reference.dpiY)};
  } else if (scaled) {
    frame = {0, 0, static_cast<LONG>(std::lround(reference.width * 2540.0 / reference.dpiX)),
             static_cast<LONG>(std::lround(reference.height * 2540.0 / reference.dpiY))};
  }
  auto recorded = RecordMetafile(reference, scaled ? &frame : nullptr, {}, [&](HDC hdc) {
    SetMapMode(hdc, mode);
    if (scaled) SetViewportExtEx(hdc, viewport.cx, viewport.cy, nullptr);
    return PlayOldStyleMetafile(hdc, lpMeta16Data, nSize, nullptr);
  });
  return recorded ? Register<HENHMETAFILE>(recorded) : nullptr;
}
