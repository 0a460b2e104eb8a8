/*
 * Plays a GIF89a animation in a button window and keeps its frames. SetImages gets the bytes from
 * stock data, a local file or a web address; scanFile notes where the frames begin, and
 * BuildFrameStream turns each into a one-frame GIF for KcPicture to decode. The window has no
 * frame data of its own: it reaches the object through its parent host, draws frame 0 at a paint
 * and lays later frames over it as its timer ticks. Details, places, pictures and streams share
 * the frame index, and a new load replaces them together. The canvas side, PerformDraw, shows
 * frame 0 or a placeholder.
 */
#include "axl/controls/animated_gif_obj.h"

#include <algorithm>
#include <iterator>
#include <climits>
#include <cmath>
#include <cstring>

#include "axl/controls/form_control.h"
#include "axl/world/axl_context.h"
#include "axl/world/axl_module.h"
#include "axl/world/display_mgr.h"
#include "axl/world/world_path_gate.h"
#include "common/dblink/log_writer.h"
#include "datapak/ui_utilities.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/global_buffer_mgr.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/canvas/picture.h"
#include "gpk/objects/stock_data_store.h"
#include "gpk/props/class_info.h"
#include "gpk/props/event.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "gpk/props/string_field.h"
#include "gpk/props/variable.h"
#include "platform/afx/dc.h"
#include "platform/afx/mem_file.h"
#include "platform/afx/module_state.h"
#include "platform/afx/window_dcs.h"
#include "platform/kernel/crt.h"
#include "platform/user/window.h"
#include "resources/sharedres/axl_data.h"
#include "resources/sharedres/axl_media.h"
#include "resources/sharedres/axl_world.h"
#include "resources/sharedres/resource.h"

namespace {

// The log's texts of the scan (no resource library holds them).
constexpr char kLogNotGif89a[] = "237: the stream does not begin with GIF89a but with \"%s\"";
constexpr char kLogBackgroundIndex[] = "238: the background index is beyond the colour table of %d entries";
constexpr char kLogExtensionLabel[] = "240: unknown GIF extension label 0x%02X";
constexpr char kLogImageTooWide[] = "241: a GIF image is wider than the logical screen";
constexpr char kLogImageTooTall[] = "242: a GIF image is taller than the logical screen";
constexpr char kLogIntroducer[] = "244: unknown GIF block introducer 0x%02X";

constexpr COLORREF kWhite = RGB(255, 255, 255);

// The events: the picture window's input through the host's machinery (no
// double click).
constexpr LONG kGifEvents[] = {-600, -602, -603, -604, -605, -606, -607};

// Guards both the name and the parameter lookup, so a standard event that is not in the table is
// refused even where KcFormControl knows it.
bool IsGifEvent(LONG id) { return std::find(std::begin(kGifEvents), std::end(kGifEvents), id) != std::end(kGifEvents); }

// A context of another kind, a null one or one without a display manager gives the fallback.
// Callers pass the origin they already hold, so one learned earlier is kept.
KeWorldOrigin OriginOfContext(KcPropertyContext* context, KeWorldOrigin fallback) {
  auto* axl = dynamic_cast<KcAxlContext*>(context);
  KcDisplayMgr* display = axl != nullptr ? axl->GetDisplayMgr() : nullptr;
  return display != nullptr ? display->GetWorldOrigin() : fallback;
}

// Ticks a frame of the delay stays at the period.
int TicksOf(int delay, int period) { return period > 0 ? delay * 10 / period : 0; }

}  // namespace

// ----------------------------------------------------------- KcAnimatedGIF

KcAnimatedGIFHost* KcAnimatedGIF::GetHost() const {
  // Looks only among the permanent window objects, so the result is null when the parent is not a
  // KcAnimatedGIFHost. The callers test for that before they ask for the object.
  return dynamic_cast<KcAnimatedGIFHost*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

// Fills the background, draws frame 0 and starts the animation over. Frames are drawn on top of
// one another and no composed picture is kept, so a repaint can only begin again at the first
// frame. Printing comes through here too and restarts the animation as well.
void KcAnimatedGIF::Repaint(CDC* dc, const CRect& area) {
  KcAnimatedGIFHost* host = GetHost();
  KcAnimatedGIFObj* object = host != nullptr ? host->GetGIFObj() : nullptr;
  if (m_defaultPainting) return;
  if (object == nullptr || object->GetFrameCount() == 0) {
    // The window paints as a plain button would.
    m_defaultPainting = true;
    // The context travels in wParam so that the button paints into the caller's one. While the
    // flag is set, WindowProc passes a nested WM_PAINT to the button and answers WM_DRAWITEM
    // without drawing, which keeps this call from coming back here.
    CWnd::DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(dc->GetSafeHdc()), 0);
    m_defaultPainting = false;
    return;
  }
  const int period = object->GetTimerPeriod();
  CRect rect = area;
  rect.DeflateRect(1, 1);
  dc->FillSolidRect(&rect, object->GetBackgroundColor());
  m_frame = 0;
  m_frameCount = object->GetFrameCount();
  // Delays count hundredths of a second and the period milliseconds: a delay of 25 at a period of
  // 100 gives 250 / 100 = 2 ticks. A delay of 5 gives 0, which OnTick treats like 1, so the frame
  // changes at the next tick.
  m_ticksLeft = TicksOf(object->GetFrameDetail(0)->delay, period);
  DrawFrame(dc, 0, CPoint(0, 0));
  // Starting the timer afresh gives frame 0 a whole first period and takes up a period changed by
  // a newer load or by SetDelay.
  if (m_timer != 0) KillTimer(m_timer);
  m_timer = SetTimer(kTimerId, static_cast<UINT>(period), nullptr);
}

// Draws nothing when the object is gone, the index is out of range or the frame's picture did not
// decode; the animation then simply runs on past that frame.
void KcAnimatedGIF::DrawFrame(CDC* dc, int frame, CPoint offset) {
  KcAnimatedGIFHost* host = GetHost();
  KcAnimatedGIFObj* object = host != nullptr ? host->GetGIFObj() : nullptr;
  const CRect* place = object != nullptr ? object->GetFramePlace(frame) : nullptr;
  KcPicture* picture = object != nullptr ? object->GetFramePicture(frame) : nullptr;
  if (place == nullptr || picture == nullptr || !picture->HasValidPicture()) return;
  // The picture is the frame's image, clear at its transparent index: it
  // goes over the frames before it at its place, within the logical screen.
  CRect rect = *place;
  rect.OffsetRect(offset);
  // The clip to the logical screen must not outlast this frame, since the caller goes on using the
  // context; RestoreDC takes it off again.
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(offset.x, offset.y, offset.x + object->GetNaturalWidth(),
                        offset.y + object->GetNaturalHeight());
  picture->Draw(dc, &rect);
  dc->RestoreDC(saved);
}

// Counts down the current frame's ticks and moves on when they run out. With 2 ticks left the
// first call only counts and the second draws the next frame.
void KcAnimatedGIF::OnTick() {
  if (--m_ticksLeft > 0) return;
  KcAnimatedGIFHost* host = GetHost();
  KcAnimatedGIFObj* object = host != nullptr ? host->GetGIFObj() : nullptr;
  // Neither count may be zero, as the smaller of them is the divisor below. If a load leaves 3
  // frames while the window still counts 5 and shows frame 4, the next index is 5 % 3 = 2.
  if (object == nullptr || object->GetFrameCount() == 0 || m_frameCount <= 0) return;
  // The copy of the count wraps the index; the object's own count keeps it
  // within the frames a later load left.
  m_frame = (m_frame + 1) % std::min(m_frameCount, object->GetFrameCount());
  // There is no background fill here: a frame may cover just part of the screen and rely on what
  // the earlier ones left around it.
  CClientDC dc(this);
  DrawFrame(&dc, m_frame, CPoint(0, 0));
  m_ticksLeft = TicksOf(object->GetFrameDetail(m_frame)->delay, object->GetTimerPeriod());
}

// Prints through Repaint after moving the context to where the picture belongs: the corner of the
// object's client rectangle on a printer, otherwise the window's position within the canvas
// window.
LRESULT KcAnimatedGIF::OnPrint(CDC* dc) {
  if (dc == nullptr) return 1;
  KcAnimatedGIFHost* host = GetHost();
  KcAnimatedGIFObj* object = host != nullptr ? host->GetGIFObj() : nullptr;
  CPoint offset(0, 0);
  if (object != nullptr && object->GetDCType(dc) == KcDrawContext::PrinterDC) {
    CRect client;
    object->GetClientRect(client);
    offset = client.TopLeft();
  } else if (object != nullptr && object->GetCanvas() != nullptr) {
    // The canvas window is two levels up, with the host between it and the picture.
    if (CWnd* canvasWindow = GetParent() != nullptr ? GetParent()->GetParent() : nullptr) {
      ::MapWindowPoints(m_hWnd, canvasWindow->GetSafeHwnd(), &offset, 1);
    }
  }
  // Moving the window origin by the negative offset shifts the drawing by the positive one: with
  // an offset of (30, 20), a point drawn at (0, 0) lands at (30, 20). The old origin is put back
  // afterwards, because the context belongs to the caller.
  const CPoint origin = dc->OffsetWindowOrg(-offset.x, -offset.y);
  CRect client;
  GetClientRect(&client);
  Repaint(dc, client);
  dc->SetWindowOrg(origin);
  return 1;
}

// The canvas sees each message first, then the host's keyboard navigation; one that either of them
// takes goes no further. Both are skipped while the window has no host or object.
LRESULT KcAnimatedGIF::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  KcAnimatedGIFHost* host = GetHost();
  KcAnimatedGIFObj* object = host != nullptr ? host->GetGIFObj() : nullptr;
  KcGraphicCanvas* canvas = object != nullptr ? object->GetCanvas() : nullptr;
  if (canvas != nullptr && canvas->FilterChildMessage(m_hWnd, message, wParam, lParam)) return 0;
  if (host != nullptr && host->FilterNavigationMessage(message, wParam, lParam)) return 0;
  switch (message) {
    case WM_PAINT: {
      if (m_defaultPainting) break;
      PAINTSTRUCT paint;
      // BeginPaint validates the update region even if Repaint then draws nothing; without it
      // Windows would go on sending WM_PAINT.
      HDC hdc = ::BeginPaint(m_hWnd, &paint);
      CRect client;
      GetClientRect(&client);
      Repaint(CDC::FromHandle(hdc), client);
      ::EndPaint(m_hWnd, &paint);
      return 0;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (!m_defaultPainting && item != nullptr) Repaint(CDC::FromHandle(item->hDC), CRect(item->rcItem));
      return TRUE;
    }
    case WM_PRINT: return OnPrint(PrintDCFromMessage(wParam, lParam));
    case WM_TIMER:
      // A timer with another id is left to the button.
      if (wParam == kTimerId) {
        OnTick();
        return 0;
      }
      break;
    case WM_DESTROY:
      // The timer is stopped while the window handle is still valid, and the id is cleared so that
      // it is not killed twice. The message then goes on to the button.
      if (m_timer != 0) KillTimer(m_timer);
      m_timer = 0;
      break;
    default: break;
  }
  return CButton::WindowProc(message, wParam, lParam);
}

// ------------------------------------------------------- KcAnimatedGIFHost

BEGIN_MESSAGE_MAP(KcAnimatedGIFHost, KcControlHostWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

KcAnimatedGIFHost::KcAnimatedGIFHost(KcAnimatedGIFObj* owner) : KcControlHostWnd(owner, 0) {}

KcAnimatedGIFObj* KcAnimatedGIFHost::GetGIFObj() const { return dynamic_cast<KcAnimatedGIFObj*>(GetSiteObj()); }

// The base has to succeed before the picture is made as a child over the host's client area. A
// failure of either returns -1, which makes the creation of the host window fail.
int KcAnimatedGIFHost::OnCreate(LPCREATESTRUCT lpcs) {
  if (KcControlHostWnd::OnCreate(lpcs) == -1) return -1;
  CRect client;
  CWnd::GetClientRect(&client);
  return m_picture.Create("", 0x5600008B, client, this, kPictureId) ? 0 : -1;
}

// OnPropertiesComplete sets the enabled state too if the window exists by then, so the two may
// come in either order.
void KcAnimatedGIFHost::OnInitialUpdate() {
  KcAnimatedGIFObj* object = GetGIFObj();
  if (object != nullptr && m_picture.GetSafeHwnd() != nullptr) m_picture.EnableWindow(object->IsEnabled());
}

// -------------------------------------------------------- KcAnimatedGIFObj

KcAnimatedGIFObj::KcAnimatedGIFObj(const CString& name, KcGraphicCanvas* canvas)
    : KcControlObj(name, canvas, NoBorder) {
  SetBorderScalable(false);
  SetFixedSize(true);
  // Both are in inches, the unit SetImages stores: half an inch square until an image brings its
  // own size.
  m_width.SetValue(0.5);
  m_height.SetValue(0.5);
  // The studio's scratch objects have no canvas: the studio's own project.
  m_origin = canvas == nullptr ? StudioWorld : WebWorld;
}

KcAnimatedGIFObj::~KcAnimatedGIFObj() { ClearFrames(); }

KcControlHostWnd* KcAnimatedGIFObj::CreateHostWnd() { return new KcAnimatedGIFHost(this); }

// Gives up what the frames own: pictures are counted references and are released, while streams
// and details are deleted. The count must fall to zero together with the lists, because painting
// tests the count before it uses a detail. The natural size, timer period and background colour
// stay as they were.
void KcAnimatedGIFObj::ClearFrames() {
  for (KcPicture* picture : m_framePictures)
    if (picture != nullptr) picture->Release();
  for (CMemFile* stream : m_frameStreams) delete stream;
  for (frameDetail* detail : m_frameDetails) delete detail;
  m_framePictures.clear();
  m_frameStreams.clear();
  m_frameDetails.clear();
  m_frameImages.clear();
  m_frameBoundaries.clear();
  m_frameCount = 0;
}

// Null outside the frames. The detail stays the object's property and is gone after the next load,
// so callers must not keep the pointer.
const frameDetail* KcAnimatedGIFObj::GetFrameDetail(int frame) const {
  return frame >= 0 && frame < static_cast<int>(m_frameDetails.size()) ? m_frameDetails[static_cast<size_t>(frame)]
                                                                        : nullptr;
}

KcPicture* KcAnimatedGIFObj::GetFramePicture(int frame) const {
  return frame >= 0 && frame < static_cast<int>(m_framePictures.size())
             ? m_framePictures[static_cast<size_t>(frame)]
             : nullptr;
}

// Points into the vector itself, so the pointer is good only until the list next changes.
const CRect* KcAnimatedGIFObj::GetFramePlace(int frame) const {
  return frame >= 0 && frame < static_cast<int>(m_frameImages.size()) ? &m_frameImages[static_cast<size_t>(frame)].place
                                                                      : nullptr;
}

// The stream remains the object's. It was rewound after decoding, so its first reader starts at
// the signature.
CMemFile* KcAnimatedGIFObj::GetFrameStream(int frame) const {
  return frame >= 0 && frame < static_cast<int>(m_frameStreams.size()) ? m_frameStreams[static_cast<size_t>(frame)]
                                                                       : nullptr;
}

// SetImages must run before the path is stored, since it compares the new path with the old one to
// avoid a second read. Its result is not passed on: the property keeps the path even when the load
// was refused. An empty path changes the property alone and leaves the frames.
bool KcAnimatedGIFObj::SetDocument(const CString& path) {
  if (!path.IsEmpty()) SetImages(path);
  return m_document.SetValue(path);
}

// Only marks the layout as due; the box is worked out by the next UpdateBoundingBox that has a
// context.
bool KcAnimatedGIFObj::SetLocation(const KcWPoint& point) {
  KcControlObj::SetLocation(point);
  m_layoutPending = true;
  return true;
}

bool KcAnimatedGIFObj::SetWorldLocation(const KcWPoint& point) {
  m_corner.x = point.x;
  m_corner.y = point.y;
  return true;
}

bool KcAnimatedGIFObj::SetWidth(double width) {
  m_width.SetValue(width);
  return true;
}

bool KcAnimatedGIFObj::SetHeight(double height) {
  m_height.SetValue(height);
  return true;
}

// Read from the world box rather than from m_width, which is in inches, so a value given to
// SetWidth does not show here until the box is computed again.
double KcAnimatedGIFObj::GetWidth() const { return WorldBox().width(); }
double KcAnimatedGIFObj::GetHeight() const { return WorldBox().height(); }

bool KcAnimatedGIFObj::ScaleWidth(double scale) {
  // Written as a negated comparison so that NaN is refused along with negative values; zero is
  // accepted.
  if (!(scale >= 0)) return false;
  m_widthScale.SetValue(scale);
  m_layoutPending = true;
  return true;
}

bool KcAnimatedGIFObj::ScaleHeight(double scale) {
  if (!(scale >= 0)) return false;
  m_heightScale.SetValue(scale);
  m_layoutPending = true;
  return true;
}

// The period is in milliseconds and loses its fraction. A timer already running keeps its old
// period until the next paint, and loading another GIF sets the period again from its delays.
bool KcAnimatedGIFObj::SetDelay(double period) {
  m_timerPeriod = static_cast<int>(period);
  return true;
}

// False means that the path was refused or could not be read, and the current frames then stay.
// True does not promise frames: it is also the answer when the image is already loaded or when the
// bytes hold no usable GIF, so a caller that needs frames checks the count.
bool KcAnimatedGIFObj::SetImages(const CString& path) {
  DWORD cookie = 0;
  if (KcStockDataStore::IsStockData(path, &cookie)) {
    if (static_cast<int>(cookie) == m_loadedStockId) return true;
    KcPicture* picture = KcStockDataStore::GetStockImagePicture(cookie);
    if (picture == nullptr) return true;
    KcGlobalBufferMgr* buffer = picture->GetGlobalBufferMgr();
    const void* bytes = picture->GetDataBuffer();
    if (bytes != nullptr && buffer != nullptr && buffer->GetSize() > 0) {
      m_loadedStockId = static_cast<int>(cookie);
      loadFromBuffer(static_cast<const BYTE*>(bytes), static_cast<UINT>(buffer->GetSize()));
    }
    // The bytes belong to the picture, so it is released only after the load. Nothing points into
    // them by then, because BuildFrameStream copies what each frame needs.
    picture->Release();
  } else {
    // The document property still holds the previous path here, and the same path in other letter
    // case counts as the same image.
    if (path.CompareNoCase(m_document.GetValue()) == 0) return true;
    CString bytes;
    // The gate judges the path by the world's origin, so m_origin has to be up to date before this
    // call; SetPropertyEx and OnPropertiesComplete see to that first.
    switch (KcWorldPathGate::Check(path, m_origin)) {
      case KcWorldPathGate::LocalFile:
        if (!KcWorldPathGate::ReadLocalFile(KcWorldPathGate::LocalPathOf(path), kMaxStreamBytes, bytes, nullptr))
          return false;
        break;
      case KcWorldPathGate::WebAddress:
        // The size of a web answer is known only once it is fetched, so its limit is checked here,
        // while a local read is given the limit beforehand.
        if (!KcWorldPathGate::FetchWebAddress(path, bytes, nullptr) ||
            static_cast<ULONGLONG>(bytes.GetLength()) > kMaxStreamBytes)
          return false;
        break;
      default: return false;
    }
    loadFromBuffer(reinterpret_cast<const BYTE*>(bytes.GetString()), static_cast<UINT>(bytes.GetLength()));
  }
  // A stream that gave no logical screen, or a refused one, keeps the size
  // the object has, so that its placeholder shows.
  KcGraphicCanvas* canvas = GetCanvas();
  // The natural size goes from pixels to world units and then to inches. The absolute values are
  // taken because an axis may run the other way and give a negative length.
  if (canvas != nullptr && !m_tooLarge && m_naturalWidth > 0 && m_naturalHeight > 0) {
    KcWPoint world, inches;
    canvas->Convert(KcSPoint(m_naturalWidth, m_naturalHeight), world);
    canvas->WorldPointToInches(&world, &inches, false);
    m_width.SetValue(std::abs(inches.x));
    m_height.SetValue(std::abs(inches.y));
    UpdateLayout(true);
  }
  return true;
}

// The memory file is laid over the caller's bytes without copying them. Casting away const relies
// on the load only reading from it, and the buffer has to last just until this call returns.
void KcAnimatedGIFObj::loadFromBuffer(const BYTE* data, UINT length) {
  CMemFile file(const_cast<BYTE*>(data), length, 0);
  loadFromFile(&file);
}

// Works in two passes: scanFile records offsets and sizes, then each frame is cut out and decoded.
// The old frames go first, so a stream without usable frames leaves the object empty.
void KcAnimatedGIFObj::loadFromFile(CFile* file) {
  ClearFrames();
  m_tooLarge = false;
  if (file->GetLength() <= kMaxStreamBytes) {
    scanFile(file);
  }
  // The memory the frames would take is known before any is decoded.
  if (m_frameCount > 0 && DecodedBytes() > kMaxDecodedBytes) {
    // ClearFrames does not touch this flag, which is how ReportRefusedLoad learns of the refusal
    // later.
    m_tooLarge = true;
    ClearFrames();
  }
  if (m_frameCount > 0) {
    m_framePictures.assign(static_cast<size_t>(m_frameCount), nullptr);
    m_frameStreams.assign(static_cast<size_t>(m_frameCount), nullptr);
    file->SeekToBegin();
    // The shared header is all that precedes the first frame: signature, logical screen, global
    // colour table and any earlier extension blocks. It is cut to what was really read.
    std::vector<BYTE> header(static_cast<size_t>(m_frameBoundaries[0]));
    header.resize(file->Read(header.data(), static_cast<UINT>(header.size())));
    for (int i = 0; i < m_frameCount; ++i) {
      CMemFile* stream = BuildFrameStream(file, header, i);
      auto* picture = new KcPicture;
      picture->CreateFromFile(stream);
      stream->SeekToBegin();
      m_framePictures[static_cast<size_t>(i)] = picture;
      m_frameStreams[static_cast<size_t>(i)] = stream;
    }
  }
  // Done after a failed load too, so that the window stops showing the old animation.
  RepaintPicture();
}

// Counts four bytes a pixel: ten frames of 100 by 100 make 400,000 bytes. The sum is 64 bits wide
// because a single image of 65535 by 65535 would already overflow 32.
ULONGLONG KcAnimatedGIFObj::DecodedBytes() const {
  ULONGLONG bytes = 0;
  for (const FrameImage& image : m_frameImages)
    bytes += 4ull * static_cast<ULONGLONG>(image.place.Width()) * static_cast<ULONGLONG>(image.place.Height());
  return bytes;
}

// Puts together a complete GIF of one image: the shared header, the frame's own bytes and a
// trailer. The caller owns the stream returned.
CMemFile* KcAnimatedGIFObj::BuildFrameStream(CFile* file, const std::vector<BYTE>& header, int frame) {
  const FrameImage& image = m_frameImages[static_cast<size_t>(frame)];
  auto putWord = [](std::vector<BYTE>& bytes, size_t at, int value) {
    // A short read can leave the buffer smaller than planned; a word that would not fit is then
    // left out rather than written past the end.
    if (at + 1 >= bytes.size()) return;
    // Low byte first, as GIF stores its words: 300 is 0x012C and becomes 0x2C, 0x01.
    bytes[at] = static_cast<BYTE>(value & 0xFF);
    bytes[at + 1] = static_cast<BYTE>((value >> 8) & 0xFF);
  };
  auto* stream = new CMemFile(1024);
  std::vector<BYTE> head = header;
  // The logical screen is the image.
  putWord(head, 6, image.place.Width());
  putWord(head, 8, image.place.Height());
  stream->Write(head.data(), static_cast<UINT>(head.size()));
  const int start = m_frameBoundaries[static_cast<size_t>(frame)];
  // A frame ends where the next one starts; the extra last boundary serves the final frame.
  const int end = m_frameBoundaries[static_cast<size_t>(frame) + 1];
  if (end > start) {
    std::vector<BYTE> bytes(static_cast<size_t>(end - start));
    file->Seek(start, CFile::begin);
    bytes.resize(file->Read(bytes.data(), static_cast<UINT>(bytes.size())));
    // The image's left and top become 0.
    const size_t descriptor = static_cast<size_t>(image.descriptor - start);
    // The left and top words follow the descriptor's introducer byte. If the frame starts at 800
    // and its descriptor is at 808, the index is 8, left is in bytes 9 and 10 and top in 11 and
    // 12.
    putWord(bytes, descriptor + 1, 0);
    putWord(bytes, descriptor + 3, 0);
    stream->Write(bytes.data(), static_cast<UINT>(bytes.size()));
  }
  const BYTE trailer = 0x3B;
  stream->Write(&trailer, 1);
  stream->SeekToBegin();
  return stream;
}

// Speaks only of a load refused for its decoded size, and only once, as the flag is cleared at the
// start. Without a context the object's own error path takes the text.
void KcAnimatedGIFObj::ReportRefusedLoad(KcPropertyContext* context, const CString& path) {
  if (!m_tooLarge) return;
  m_tooLarge = false;
  CString text, reason;
  text.Format(LoadAxlString(IDS_ERR_FAILED_TO_LOAD), static_cast<LPCTSTR>(path));
  // The shift turns bytes into whole megabytes: 67,108,864 would be shown as 64.
  reason.Format(LoadAxlString(IDS_ERR_GIF_TOO_LARGE), static_cast<int>(kMaxDecodedBytes >> 20));
  text += " - " + reason;
  if (context != nullptr)
    context->ReportError(text);
  else
    OnControlError(text);
}

// Without a host or picture window there is nothing to do; the first paint will take the frames
// from the object.
void KcAnimatedGIFObj::RepaintPicture() {
  auto* host = dynamic_cast<KcAnimatedGIFHost*>(GetControlHostWnd());
  if (host != nullptr && host->GetPicture()->GetSafeHwnd() != nullptr) host->GetPicture()->Invalidate(TRUE);
}

// The end of the stream is remembered: once a read fails, further calls give 0 until scanFile
// resets the flag. As 0 may also be real data, callers that must tell the two apart look at
// m_endOfStream.
BYTE KcAnimatedGIFObj::getByte(CFile* file) {
  BYTE byte = 0;
  if (m_endOfStream || file->Read(&byte, 1) != 1) {
    m_endOfStream = true;
    return 0;
  }
  return byte;
}

WORD KcAnimatedGIFObj::getWord(CFile* file) {
  // Read in two statements, since the order of two calls inside one expression is not fixed and
  // the low byte must come first.
  const BYTE low = getByte(file);
  const BYTE high = getByte(file);
  return static_cast<WORD>(low | high << 8);
}

// A count of zero or less does nothing, which lets callers pass differences such as size - 12
// unchecked. A count beyond the end, say 255 with 100 bytes left, moves to the end and marks the
// stream as finished.
void KcAnimatedGIFObj::Skip(CFile* file, int count, int& offset) {
  if (count <= 0 || m_endOfStream) return;
  const ULONGLONG left = file->GetLength() - file->GetPosition();
  if (static_cast<ULONGLONG>(count) > left) {
    file->SeekToEnd();
    m_endOfStream = true;
  } else {
    file->Seek(count, CFile::current);
  }
  offset = static_cast<int>(file->GetPosition());
}

// Sub-blocks are a size byte followed by that many bytes, and a size of zero closes the chain. A
// cut-off stream ends the loop as well.
void KcAnimatedGIFObj::SkipSubBlocks(CFile* file, int& offset) {
  while (!m_endOfStream) {
    const BYTE size = getByte(file);
    if (size == 0) break;
    Skip(file, size, offset);
  }
  offset = static_cast<int>(file->GetPosition());
}

// Walks the blocks without decoding pixels and fills the frame lists, background and timer period.
// The return value is 0 on each path, so the outcome has to be read from m_frameCount. The lists
// must be empty beforehand, as frames are appended.
int KcAnimatedGIFObj::scanFile(CFile* file) {
  m_endOfStream = false;
  int smallestDelay = INT_MAX;
  // The seventh character stays zero, so the signature can be logged as a string.
  char signature[7] = {};
  for (int i = 0; i < 6; ++i) signature[i] = static_cast<char>(getByte(file));
  if (std::memcmp(signature, "GIF89a", 6) != 0) {
    LOGINFO(kLogNotGif89a, signature);
    return 0;
  }
  const int screenWidth = getWord(file), screenHeight = getWord(file);
  m_naturalWidth = std::max(m_naturalWidth, screenWidth);
  m_naturalHeight = std::max(m_naturalHeight, screenHeight);
  const BYTE packed = getByte(file);
  // The low three bits give the table size as a power of two: 0 means 2 entries, 7 means 256.
  const int tableSize = 1 << ((packed & 7) + 1);
  std::vector<COLORREF> table(static_cast<size_t>(tableSize) + 1, 0);
  const int background = getByte(file);
  if (background > tableSize) LOGINFO(kLogBackgroundIndex, tableSize);
  m_backgroundIndex = background;
  // The pixel aspect ratio is read only to get past it.
  getByte(file);
  const bool globalTable = (packed & 0x80) != 0;
  if (globalTable)
    for (int i = 0; i < tableSize; ++i) {
      const BYTE red = getByte(file), green = getByte(file), blue = getByte(file);
      table[static_cast<size_t>(i)] = RGB(red, green, blue);
    }
  int offset = static_cast<int>(file->GetPosition());
  // Where the extension block before the next image starts. Zero can stand for none because the
  // signature occupies that offset; an image met while it is zero is not recorded.
  int pendingStart = 0;
  frameDetail* pendingDetail = nullptr;
  bool refused = false;
  while (!m_endOfStream) {
    const BYTE introducer = getByte(file);
    // The 0 that getByte returns at the end must not be taken for an unknown introducer.
    if (m_endOfStream) break;
    offset = static_cast<int>(file->GetPosition());
    if (introducer == 0x21) {
      pendingStart = offset - 1;
      const BYTE label = getByte(file);
      int size = getByte(file);
      if (label == 0x01) {
        Skip(file, 12, offset);
        Skip(file, size - 12, offset);
        SkipSubBlocks(file, offset);
      } else if (label == 0xF9) {
        const BYTE flags = getByte(file);
        auto* detail = new frameDetail;
        detail->transparent = flags & 1;
        detail->delay = getWord(file);
        smallestDelay = std::min(smallestDelay, detail->delay);
        const int transparentIndex = getByte(file);
        // An index beyond the global table gives no transparency.
        if (detail->transparent != 0 && globalTable && transparentIndex < tableSize)
          detail->transparentColor = table[static_cast<size_t>(transparentIndex)];
        else
          detail->transparent = 0;
        // If two graphic control extensions come before one image, the later one counts and the
        // earlier one is freed here.
        delete pendingDetail;
        pendingDetail = detail;
        // Four bytes of the block have been read: flags, two of delay and the index. With the
        // usual size of 4 nothing is skipped, and the next call reads the terminator.
        Skip(file, size - 4, offset);
        SkipSubBlocks(file, offset);
      } else if (label == 0xFE) {
        Skip(file, size, offset);
        SkipSubBlocks(file, offset);
      } else if (label == 0xFF) {
        Skip(file, 11, offset);
        Skip(file, size - 11, offset);
        SkipSubBlocks(file, offset);
      } else {
        LOGINFO(kLogExtensionLabel, static_cast<int>(label));
        Skip(file, size, offset);
        offset = static_cast<int>(file->GetPosition()) + 1;
        // Leaves the scan loop; the frames found before this block are kept.
        break;
      }
    } else if (introducer == 0x2C) {
      const int descriptorAt = offset - 1;
      const int left = getWord(file), top = getWord(file), width = getWord(file), height = getWord(file);
      // An image beyond the logical screen is only logged. It is still recorded, and DrawFrame
      // clips it.
      if (left + width > screenWidth) LOGINFO(kLogImageTooWide);
      if (top + height > screenHeight) LOGINFO(kLogImageTooTall);
      const BYTE imageFlags = getByte(file);
      // A local colour table takes three bytes an entry: with 7 in the low bits that is 3 * 256 =
      // 768 bytes to pass over.
      if ((imageFlags & 0x80) != 0) Skip(file, 3 * (1 << ((imageFlags & 7) + 1)), offset);
      // The minimum code size byte stands before the image data's sub-blocks.
      getByte(file);
      SkipSubBlocks(file, offset);
      // pendingStart is still set here, so the last complete frame will end where this unfinished
      // one began.
      if (m_endOfStream) break;
      if (pendingStart != 0) {
        // Too many frames refuse the whole stream rather than cut the animation short; the lists
        // are cleared after the loop.
        if (m_frameCount >= kMaxFrames) {
          refused = true;
          break;
        }
        // A frame without a graphic control extension of its own stays a
        // tenth of a second, opaque, over the whole logical screen.
        m_frameImages.push_back({descriptorAt, CRect(left, top, left + width, top + height)});
        frameDetail* detail = pendingDetail != nullptr ? pendingDetail : new frameDetail;
        if (pendingDetail != nullptr) {
          detail->left = left;
          detail->top = top;
          detail->width = width;
          detail->height = height;
        } else {
          detail->width = screenWidth;
          detail->height = screenHeight;
        }
        // The detail now belongs to the frame list. Without this the delete after the loop would
        // free it a second time.
        pendingDetail = nullptr;
        m_frameDetails.push_back(detail);
        m_frameBoundaries.push_back(pendingStart);
        ++m_frameCount;
        pendingStart = 0;
      }
    } else if (introducer == 0x3B) {
      break;
    } else {
      LOGINFO(kLogIntroducer, static_cast<int>(introducer));
      break;
    }
  }
  delete pendingDetail;
  if (refused) {
    ClearFrames();
    return 0;
  }
  if (m_endOfStream) {
    LOGINFO(kLogIntroducer, 0);
    // A frame the stream cut short is left out.
    m_frameBoundaries.push_back(pendingStart != 0 ? pendingStart : static_cast<int>(file->GetLength()));
  } else {
    // After the trailer has been read the position is one past it: with the trailer at 5000 the
    // position is 5001, and the last frame ends at 5000.
    m_frameBoundaries.push_back(static_cast<int>(file->GetPosition()) - 1);
  }
  // Keeps the boundaries either empty or one longer than the frames.
  if (m_frameCount == 0) m_frameBoundaries.clear();
  // A smallest delay of up to 100, one second, ticks every 100 ms; slower animations, and those
  // that give no delay, tick every 500 ms. A delay of 200 then lasts 2000 / 500 = 4 ticks.
  m_timerPeriod = smallestDelay <= 100 ? 100 : 500;
  // A background index beyond the table gives white.
  m_backgroundColor =
      globalTable && background < tableSize ? table[static_cast<size_t>(background)] : kWhite;
  return 0;
}

// Lays out only when the object is visible, a layout is due and a context is given. A hidden
// object keeps the pending mark and is laid out once shown; the base's update runs in any case.
void KcAnimatedGIFObj::UpdateBoundingBox(KcGraphicCanvas* canvas, KcPropertyContext* context, int full) {
  if (Visible() && m_layoutPending && context != nullptr) {
    double width = m_width.GetValue() * m_widthScale.GetValue();
    double height = m_height.GetValue() * m_heightScale.GetValue();
    const double larger = std::max(width, height);
    // The larger side is held to 32000 and the other shrinks by the same factor, keeping the
    // proportions: 64000 by 16000 becomes 32000 by 8000.
    if (larger > 32000) {
      width *= 32000 / larger;
      height *= 32000 / larger;
    }
    m_width.SetValue(width);
    m_height.SetValue(height);
    ComputeBox(context);
    m_layoutPending = false;
  }
  KcControlObj::UpdateBoundingBox(canvas, full);
}

void KcAnimatedGIFObj::OnPropertiesComplete(KcPropertyContext* context) {
  // The origin comes first because loading asks the gate with it. The layout is then marked as
  // due, so that the box is computed before the base finishes its own part.
  m_origin = OriginOfContext(context, m_origin);
  SetImages(m_document.GetValue());
  ReportRefusedLoad(context, m_document.GetValue());
  m_layoutPending = true;
  UpdateBoundingBox(GetCanvas(), context, 1);
  KcControlObj::OnPropertiesComplete(context);
  auto* host = dynamic_cast<KcAnimatedGIFHost*>(GetControlHostWnd());
  if (host != nullptr && host->GetPicture()->GetSafeHwnd() != nullptr) host->GetPicture()->EnableWindow(IsEnabled());
}

void KcAnimatedGIFObj::drawDefaultImage(KcDrawContext* dc, const CRect& rect) {
  CDC* cdc = dc->GetDC();
  if (cdc == nullptr) return;
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  CBrush brush(kWhite);
  CFont font;
  // A negative height asks for the character height: 9 points at 96 dots an inch is 9 * 96 / 72 =
  // 12, passed as -12.
  font.CreateFont(-::MulDiv(9, cdc->GetDeviceCaps(LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                  DEFAULT_CHARSET, 0, 0, 0, 0, "MS Shell Dlg");
  CPen* oldPen = cdc->SelectObject(&pen);
  CBrush* oldBrush = cdc->SelectObject(&brush);
  CFont* oldFont = cdc->SelectObject(&font);
  cdc->Rectangle(&rect);
  const int oldMode = cdc->SetBkMode(TRANSPARENT);
  CRect text = rect;
  cdc->DrawText("GIF 89a", &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  cdc->SetBkMode(oldMode);
  // The old objects go back in before the local font, brush and pen are destroyed, since GDI
  // objects must not be deleted while selected.
  cdc->SelectObject(oldFont);
  cdc->SelectObject(oldBrush);
  cdc->SelectObject(oldPen);
}

// Draws the still image on the canvas. A context without a canvas is left to the base, and a
// missing or undecodable first frame gives the placeholder.
void KcAnimatedGIFObj::PerformDraw(KcDrawContext* dc) {
  if (dc == nullptr) return;
  KcGraphicCanvas* canvas = dc->GetCanvas();
  if (canvas == nullptr) {
    KcControlObj::PerformDraw(dc);
    return;
  }
  KcSBox screen;
  canvas->Convert(WorldBox(), screen);
  const CRect rect = screen;
  KcPicture* first = GetFramePicture(0);
  CDC* cdc = dc->GetDC();
  if (first != nullptr && first->HasValidPicture() && cdc != nullptr) {
    // Frame 0's image at its place in the logical screen, the screen
    // filling the box.
    const CRect& place = m_frameImages.front().place;
    // The edges are scaled rather than the width: a 200 pixel screen in a 100 pixel box has a
    // factor of 0.5, so an image from 40 to 120 is drawn from 20 to 60.
    const double sx = m_naturalWidth > 0 ? static_cast<double>(rect.Width()) / m_naturalWidth : 1.0;
    const double sy = m_naturalHeight > 0 ? static_cast<double>(rect.Height()) / m_naturalHeight : 1.0;
    const CRect target(rect.left + static_cast<int>(std::lround(place.left * sx)),
                       rect.top + static_cast<int>(std::lround(place.top * sy)),
                       rect.left + static_cast<int>(std::lround(place.right * sx)),
                       rect.top + static_cast<int>(std::lround(place.bottom * sy)));
    const int saved = cdc->SaveDC();
    cdc->IntersectClipRect(&rect);
    if (canvas->IsPrinting())
      first->Print(cdc, &target);
    else
      first->Draw(cdc, &target);
    cdc->RestoreDC(saved);
  } else {
    drawDefaultImage(dc, rect);
  }
}

// Action 1 tries the document on a temporary object and, if it yields frames, returns the timer
// period as text under key 1. Other actions succeed and leave the results alone.
bool KcAnimatedGIFObj::objectEditActions(int action, std::map<int, CString>& results, const CString& document) {
  auto* scratch = new KcAnimatedGIFObj(CString(), nullptr);
  bool result = true;
  if (action == 1) {
    // A file that holds no frame of a GIF is refused as well.
    result = scratch->SetDocument(document) && scratch->GetFrameCount() > 0;
    if (result) {
      CString period;
      period.Format("%d", scratch->m_timerPeriod);
      results[1] = period;
    }
  }
  scratch->Release();
  return result;
}

KiClassInfo* KcAnimatedGIFObj::GetClassInfoStatic() { return TClassInfoCache<KcAnimatedGIFObj>::Instance(); }

void KcAnimatedGIFObj::GetPropertySet(KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_GIF_DOCUMENT, DocumentDispId, SFPath, VT_LPSTR},
      {IDS_PROP_LOCATION, LocationDispId, SFVec2, VT_VECTOR | VT_R8},
      {IDS_PROP_TOOLTIP_TEXT, ToolTipTextDispId, SFString, VT_LPSTR},
      {IDS_PROP_VISIBLE, VisibleDispId, SFBool, VT_BOOL},
  };
  // A temporary object supplies the default values. It and the two local fields must live until
  // LoadPropertyData returns, as the vector holds their addresses; the fields stand in the order
  // of the rows.
  auto* gif = new KcAnimatedGIFObj(CString(), nullptr);
  KcSFString tip(gif->GetToolTipText());
  KcSFBool visible(gif->Visible());
  KcFieldVector fields;
  fields.SetFields(4, &gif->m_document, &gif->m_location, &tip, &visible);
  LoadPropertyData(kRows, fields, list);
  gif->Release();
}

bool KcAnimatedGIFObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

bool KcAnimatedGIFObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                     KcFieldVariant& value) {
  m_origin = OriginOfContext(context, m_origin);
  KeFieldType expected = SFString;
  switch (dispId) {
    case DocumentDispId: {
      expected = SFPath;
      CString path;
      // Either a path or a plain string will do. A value that is neither breaks out of the switch
      // to the type error below.
      if (!value.GetPath(path) && !value.GetString(path)) break;
      SetDocument(path);
      ReportRefusedLoad(context, path);
      return true;
    }
    case LocationDispId: {
      expected = SFVec2;
      KcWPoint point;
      if (!value.GetPoint(point)) break;
      SetLocation(point);
      return true;
    }
    default: {
      static constexpr KcFormControl::CommonRows kRows{-1, ToolTipTextDispId, -1, -1, -1, VisibleDispId, -1, -1};
      return KcFormControl::SetCommonProperty(this, kRows, nullptr, nullptr, context, identifier, dispId, value);
    }
  }
  if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, expected);
  return false;
}

bool KcAnimatedGIFObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case DocumentDispId: value.SetString(m_document.GetValue()); return true;
    case LocationDispId: value.SetPoint(GetLocation()); return true;
    case ToolTipTextDispId: value.SetString(GetToolTipText()); return true;
    case VisibleDispId: value.SetBoolean(Visible()); return true;
    default: return false;
  }
}

bool KcAnimatedGIFObj::ClassObjectGetEventDispIds(CDWordArray& ids) {
  // The ids are negative and are stored as their unsigned bit pattern: -600 becomes 0xFFFFFDA8.
  for (const LONG id : kGifEvents) ids.Add(static_cast<DWORD>(id));
  return true;
}

bool KcAnimatedGIFObj::ClassObjectGetEventName(LONG id, CString& name) {
  return IsGifEvent(id) && KcFormControl::GetStandardEventName(id, name);
}

bool KcAnimatedGIFObj::ClassObjectGetEventParams(LONG id, KcVariableDLP* params) {
  if (!IsGifEvent(id)) return false;
  // With null parameters the call only answers whether the event exists.
  return params == nullptr || KcFormControl::GetStandardEventParams(id, params);
}
