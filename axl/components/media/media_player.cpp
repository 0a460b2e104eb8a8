/*
 * Implements an in-place ActiveMovie control that turns dispatch calls and window messages into
 * pipeline commands, and pipeline notices into events and repaints. Putting a FileName closes the
 * old movie and opens a local path at once, or starts a detached thread that reads a web address
 * whole. That thread and the pipeline's own threads never touch the component: they reach it
 * through a shared Mailbox, which posts messages to the window while there is one. OnMessage then
 * takes the notices or the stream on the window's thread, where the state changes and the sinks
 * are called. Playing waits for the Opened notice, so a Run made earlier is remembered until then.
 */
#include "axl/components/media/media_player.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "axl/components/media/media_pipeline.h"
#include "axl/world/world_path_gate.h"
#include "platform/afx/ole/dispatch_map.h"
#include "platform/gdi/gdi.h"
#include "platform/ole/dispatch_table.h"
#include "platform/ole/in_place_control.h"
#include "platform/ole/static_class_factory.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/painting.h"
#include "platform/user/rect.h"
#include "platform/user/timers.h"
#include "platform/user/window.h"
#include "platform/user/window_geometry.h"

namespace korvane::media {

namespace {

using korvane::ole::DispatchMember;
using korvane::ole::DispatchTable;

// The pipeline has notices (posted from GStreamer's threads).
constexpr UINT kNoticeMessage = WM_APP + 0x61;
// A stream read on a worker thread is ready (wParam: the load's number).
constexpr UINT kStreamReadMessage = WM_APP + 0x62;
constexpr UINT_PTR kTimerId = 1;
constexpr UINT kTimerPeriod = 1000;

constexpr int kButtonWidth = 40;
constexpr COLORREF kBarColour = RGB(224, 224, 224);

// Where the pipeline's threads and the stream readers leave word: the
// component's window while it lives.
struct Mailbox {
  // Guards all the fields below. It is not recursive, so it must not be held while an event is
  // fired: a sink may put a new FileName, which locks it again.
  std::mutex mutex;
  // Null before the window is created and after it starts to close; posts are dropped then.
  HWND window = nullptr;
  // Number of the web read whose result is wanted. A reader that finds another number here throws
  // its result away.
  LONG load = 0;
  bool readOk = false;
  // Null until a read ends and again once TakeStream has taken the bytes.
  std::shared_ptr<const std::string> bytes;
  std::string reason;

  // Posts under the lock, so that OnWindowClosing cannot clear the window between the test and the
  // post. Posting only queues the message, so no component code runs while the lock is held.
  void Post(UINT message, WPARAM wParam) {
    std::lock_guard lock(mutex);
    if (window != nullptr) ::PostMessageA(window, message, wParam, 0);
  }
};

// Copies by length rather than up to the first zero byte, because a movie's bytes pass through
// here as well as names.
std::string Text(const CString& text) { return std::string(text.GetString(), static_cast<size_t>(text.GetLength())); }

void FillArea(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = ::CreateSolidBrush(colour);
  ::FillRect(dc, &rect, brush);
  ::DeleteObject(brush);
}

// Reads the little-endian 32-bit word at a word index, not a byte offset: index 4 starts at byte
// 16. Bytes 01 02 00 00 give 0x201, which is 513. Each byte is widened to unsigned first, so the
// shift by 24 cannot run into a sign bit.
uint32_t Read32(const uint8_t* bytes, size_t index) {
  const uint8_t* p = bytes + index * 4;
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

class MediaPlayer final : public korvane::ole::InPlaceControl {
 public:
  // The extent is in hundredths of a millimetre: at 96 pixels to the inch, 186 pixels are 186 *
  // 2540 / 96, about 4921. The wake-up callback holds its own reference to the mailbox and not to
  // the component.
  MediaPlayer()
      : InPlaceControl(CLSID_ActiveMovie, DIID_DActiveMovieEvents2, SIZE{4921, 2514}),  // 186 by 95 pixels
        m_mailbox(std::make_shared<Mailbox>()),
        m_pipeline([mailbox = m_mailbox] { mailbox->Post(kNoticeMessage, 0); }) {}

  // ----------------------------------------------------------------- calls

  void Run() {
    // Nothing can play before the Opened notice; OnOpened makes the call again when it finds this
    // flag.
    if (!m_open) {
      m_runPending = true;
      return;
    }
    // Counts the rounds still to play, the one about to start included; TakeNotices takes one off
    // at each end of stream.
    m_playsLeft = std::max<long>(m_playCount, 1);
    StartPlay();
  }

  CString GetFileName() { return m_fileName; }

  // Opens a new document, or just closes the present one when the name is empty. Failures are
  // reported through the Error event and not as a return value.
  void SetFileName(const CString& name) {
    std::string path, problem;
    const bool web = KcWorldPathGate::IsWebAddress(name);
    // The path is worked out before the present movie is touched, so an exception thrown here
    // would leave that movie open. lstat does not follow links, so a symbolic link counts as not a
    // file.
    if (!name.IsEmpty() && !web) {
      path = Text(KcWorldPathGate::LocalPathOf(name));
      struct stat info {};
      if (path.empty() || ::lstat(path.c_str(), &info) != 0)
        problem = "is missing";
      else if (!S_ISREG(info.st_mode))
        problem = "is not a file";
    }
    // From here on the old movie is gone, even if the new one turns out to be missing. The timer
    // goes too, so no Timer event comes for a closed movie.
    m_pipeline.Close();
    KillTimer();
    m_fileName = name;
    m_open = false;
    // A Run made before this put belonged to the previous name and is forgotten; one made after it
    // waits for the new movie.
    m_runPending = false;
    m_failure.clear();
    // Every put takes a new number, also for an empty name or a local file. That is how TakeStream
    // knows a web read begun for an earlier name and drops it.
    const LONG load = ++m_load;
    if (name.IsEmpty()) {
      Repaint();
      return;
    }
    if (!problem.empty()) {
      FireError(problem);
      return;
    }
    FireReadyState(1);
    if (!web) {
      std::string reason;
      if (!m_pipeline.OpenFile(path, &reason)) FireError(reason);
      return;
    }
    {
      std::lock_guard lock(m_mailbox->mutex);
      // Set before the thread starts, since the reader compares its own number with this one when
      // it is done.
      m_mailbox->load = load;
      m_mailbox->bytes.reset();
    }
    // The thread gets copies of the mailbox pointer, the name and the number, never the component
    // itself, which may be destroyed while the read is still going on.
    std::shared_ptr<Mailbox> mailbox = m_mailbox;
    std::thread([mailbox, name, load] {
      CString body, reason;
      // Read without the lock, so a slow server does not hold up the window's thread or the
      // pipeline's posts.
      const bool ok = KcWorldPathGate::FetchWebAddress(name, body, &reason);
      std::lock_guard lock(mailbox->mutex);
      if (mailbox->load != load) return;
      mailbox->readOk = ok;
      // Filled in even when the read failed, because TakeStream takes null to mean that there is
      // nothing to fetch; readOk tells the two apart.
      mailbox->bytes = std::make_shared<const std::string>(Text(body));
      mailbox->reason = Text(reason);
      if (mailbox->window != nullptr) ::PostMessageA(mailbox->window, kStreamReadMessage, static_cast<WPARAM>(load), 0);
    }).detach();
  }

  double GetDuration() { return m_pipeline.GetDuration(); }
  long GetPlayCount() { return m_playCount; }
  // A count below 1 becomes 1, so 0 and -3 both play the selection once. A run already under way
  // keeps its own count in m_playsLeft.
  void SetPlayCount(long count) { m_playCount = std::max<long>(count, 1); }
  double GetSelectionStart() { return m_selectionStart; }
  // Takes effect the next time StartPlay runs, which includes the next round of a repeated
  // selection.
  void SetSelectionStart(double start) { m_selectionStart = start; }
  double GetSelectionEnd() { return m_selectionEnd; }
  void SetSelectionEnd(double end) { m_selectionEnd = end; }
  BOOL GetAutoStart() { return m_autoStart; }
  // Looked at only when a movie has opened; setting it later does not start the movie that is
  // already open.
  void SetAutoStart(BOOL start) { m_autoStart = start != FALSE; }
  BOOL GetShowControls() { return m_showControls; }
  void SetShowControls(BOOL show) {
    m_showControls = show != FALSE;
    Repaint();
  }
  BOOL GetShowPositionControls() { return m_showPositionControls; }
  void SetShowPositionControls(BOOL show) {
    m_showPositionControls = show != FALSE;
    Repaint();
  }

 protected:
  ~MediaPlayer() override {
    // Closed here, while this class is still whole, so that a virtual call to OnWindowClosing
    // reaches the override above the base class.
    CloseWindow();
    m_pipeline.Close();
  }

  const DispatchTable& Table() const override {
    using korvane::ole::DispatchCall;
    // A property that can be put has two rows under one id, one for get and one for put. Duration
    // has only the get row and is therefore read-only. The types in a row must match the signature
    // of the method it names.
    static const DispatchMember kMembers[] = {
        {kDispRun, "Run", DISPATCH_METHOD, VT_EMPTY, VTS_NONE, &DispatchCall<&MediaPlayer::Run>::Call},
        {kDispFileName, "FileName", DISPATCH_PROPERTYGET, VT_BSTR, VTS_NONE,
         &DispatchCall<&MediaPlayer::GetFileName>::Call},
        {kDispFileName, "FileName", DISPATCH_PROPERTYPUT, VT_EMPTY, VTS_BSTR,
         &DispatchCall<&MediaPlayer::SetFileName>::Call},
        {kDispDuration, "Duration", DISPATCH_PROPERTYGET, VT_R8, VTS_NONE,
         &DispatchCall<&MediaPlayer::GetDuration>::Call},
        {kDispPlayCount, "PlayCount", DISPATCH_PROPERTYGET, VT_I4, VTS_NONE,
         &DispatchCall<&MediaPlayer::GetPlayCount>::Call},
        {kDispPlayCount, "PlayCount", DISPATCH_PROPERTYPUT, VT_EMPTY, VTS_I4,
         &DispatchCall<&MediaPlayer::SetPlayCount>::Call},
        {kDispSelectionStart, "SelectionStart", DISPATCH_PROPERTYGET, VT_R8, VTS_NONE,
         &DispatchCall<&MediaPlayer::GetSelectionStart>::Call},
        {kDispSelectionStart, "SelectionStart", DISPATCH_PROPERTYPUT, VT_EMPTY, VTS_R8,
         &DispatchCall<&MediaPlayer::SetSelectionStart>::Call},
        {kDispSelectionEnd, "SelectionEnd", DISPATCH_PROPERTYGET, VT_R8, VTS_NONE,
         &DispatchCall<&MediaPlayer::GetSelectionEnd>::Call},
        {kDispSelectionEnd, "SelectionEnd", DISPATCH_PROPERTYPUT, VT_EMPTY, VTS_R8,
         &DispatchCall<&MediaPlayer::SetSelectionEnd>::Call},
        {kDispAutoStart, "AutoStart", DISPATCH_PROPERTYGET, VT_BOOL, VTS_NONE,
         &DispatchCall<&MediaPlayer::GetAutoStart>::Call},
        {kDispAutoStart, "AutoStart", DISPATCH_PROPERTYPUT, VT_EMPTY, VTS_BOOL,
         &DispatchCall<&MediaPlayer::SetAutoStart>::Call},
        {kDispShowControls, "ShowControls", DISPATCH_PROPERTYGET, VT_BOOL, VTS_NONE,
         &DispatchCall<&MediaPlayer::GetShowControls>::Call},
        {kDispShowControls, "ShowControls", DISPATCH_PROPERTYPUT, VT_EMPTY, VTS_BOOL,
         &DispatchCall<&MediaPlayer::SetShowControls>::Call},
        {kDispShowPositionControls, "ShowPositionControls", DISPATCH_PROPERTYGET, VT_BOOL, VTS_NONE,
         &DispatchCall<&MediaPlayer::GetShowPositionControls>::Call},
        {kDispShowPositionControls, "ShowPositionControls", DISPATCH_PROPERTYPUT, VT_EMPTY, VTS_BOOL,
         &DispatchCall<&MediaPlayer::SetShowPositionControls>::Call},
    };
    static const DispatchTable table(kMembers, sizeof kMembers / sizeof kMembers[0]);
    return table;
  }

  size_t StateSize() const override { return kStateBytes; }

  // Expects kStateBytes readable bytes. Every check comes before the first assignment, so a
  // refused state leaves the component as it was.
  bool LoadState(const uint8_t* bytes) override {
    if (Read32(bytes, 0) != 1) return false;
    for (size_t i = 1; i <= 3; ++i)
      if (Read32(bytes, i) > 1) return false;
    // The seven words end at byte 28; anything but zero after them is refused.
    for (size_t i = 28; i < kStateBytes; ++i)
      if (bytes[i] != 0) return false;
    // Read as signed, so 0xFFFFFFFF is -1 and is refused as a play count or as an extent. This
    // keeps m_playCount at 1 or more.
    if (static_cast<int32_t>(Read32(bytes, 4)) < 1 || static_cast<int32_t>(Read32(bytes, 5)) < 0 ||
        static_cast<int32_t>(Read32(bytes, 6)) < 0)
      return false;
    m_autoStart = Read32(bytes, 1) != 0;
    m_showControls = Read32(bytes, 2) != 0;
    m_showPositionControls = Read32(bytes, 3) != 0;
    m_playCount = static_cast<long>(Read32(bytes, 4));
    SIZE extent{static_cast<LONG>(Read32(bytes, 5)), static_cast<LONG>(Read32(bytes, 6))};
    SetExtent(DVASPECT_CONTENT, &extent);
    return true;
  }

  // Writes the seven words that LoadState reads, lowest byte first: a width of 4921 (0x1339)
  // becomes 39 13 00 00. Only the first 28 bytes are written, and LoadState wants the remaining
  // 100 to be zero, so the buffer has to come in zeroed.
  void SaveState(uint8_t* bytes) const override {
    SIZE extent{};
    const_cast<MediaPlayer*>(this)->GetExtent(DVASPECT_CONTENT, &extent);
    const uint32_t values[7] = {1,
                                m_autoStart,
                                m_showControls,
                                m_showPositionControls,
                                static_cast<uint32_t>(m_playCount),
                                static_cast<uint32_t>(extent.cx),
                                static_cast<uint32_t>(extent.cy)};
    for (size_t i = 0; i < 7; ++i)
      for (size_t b = 0; b < 4; ++b) bytes[i * 4 + b] = static_cast<uint8_t>(values[i] >> (8 * b));
  }

  void OnWindowCreated() override {
    std::lock_guard lock(m_mailbox->mutex);
    // Published under the lock. The notice posted next makes TakeNotices run once, as wake-ups
    // that found no window were dropped while their notices stayed in the pipeline's queue.
    m_mailbox->window = Window();
    // Word that came while there was no window.
    ::PostMessageA(Window(), kNoticeMessage, 0, 0);
  }

  void OnWindowClosing() override {
    // Done first, while there is still a window that owns the timer.
    KillTimer();
    std::lock_guard lock(m_mailbox->mutex);
    m_mailbox->window = nullptr;
  }

  LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case kNoticeMessage: TakeNotices(); return 0;
      case kStreamReadMessage: TakeStream(static_cast<LONG>(wParam)); return 0;
      case WM_TIMER:
        // The repaint moves the knob on the play bar along, once per period.
        if (wParam == kTimerId) {
          Fire(kEventTimer);
          Repaint();
        }
        return 0;
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_RBUTTONUP:
      case WM_MBUTTONUP:
      case WM_MOUSEMOVE:
      case WM_LBUTTONDBLCLK: OnMouse(message, wParam, lParam); return 0;
      case WM_KEYDOWN:
      case WM_KEYUP: {
        short key = static_cast<short>(wParam);
        FireKey(message == WM_KEYDOWN ? kEventKeyDown : kEventKeyUp, &key, ShiftState());
        return 0;
      }
      case WM_CHAR: {
        // The event carries the character by reference, so this local must stay alive until Fire
        // returns.
        short character = static_cast<short>(wParam);
        VARIANT arg;
        arg.vt = VT_BYREF | VT_I2;
        arg.piVal = &character;
        Fire(kEventKeyPress, &arg, 1);
        return 0;
      }
      default: return ::DefWindowProcA(window, message, wParam, lParam);
    }
  }

  void Paint(HDC dc, const RECT& bounds) override {
    // The matching RestoreDC undoes the clipping as well as the text colour and background mode
    // set further down.
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
    RECT picture = bounds;
    // In bounds lower than the play bar the picture shrinks to nothing instead of turning upside
    // down.
    if (m_showControls) picture.bottom = std::max(bounds.top, bounds.bottom - kPlayBarHeight);
    FillArea(dc, picture, RGB(0, 0, 0));
    MediaFrame frame;
    // The frame is stretched over the whole picture area, whatever its proportions. The failure
    // text is drawn only when there is no frame to show or no room for one.
    if (m_pipeline.GetFrame(frame) && picture.right > picture.left && picture.bottom > picture.top) {
      BITMAPINFO info{};
      info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
      info.bmiHeader.biWidth = frame.width;
      // A negative height tells GDI that the rows run top down, as MediaFrame stores them. Rows of
      // 32-bit pixels need no padding, so the vector can be handed over as it is.
      info.bmiHeader.biHeight = -frame.height;
      info.bmiHeader.biPlanes = 1;
      info.bmiHeader.biBitCount = 32;
      info.bmiHeader.biCompression = BI_RGB;
      ::StretchDIBits(dc, picture.left, picture.top, picture.right - picture.left, picture.bottom - picture.top, 0, 0,
                      frame.width, frame.height, frame.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    } else if (!m_failure.empty()) {
      ::SetBkMode(dc, TRANSPARENT);
      ::SetTextColor(dc, RGB(255, 255, 255));
      RECT text = picture;
      ::DrawTextA(dc, m_failure.c_str(), static_cast<int>(m_failure.size()), &text,
                  DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_NOPREFIX);
    }
    if (m_showControls) PaintPlayBar(dc, RECT{bounds.left, picture.bottom, bounds.right, bounds.bottom});
    ::RestoreDC(dc, saved);
  }

 private:
  // The play bar: play or pause, stop, and (with position controls) the
  // position within the movie.
  struct BarLayout {
    RECT play{}, stop{}, track{};
  };

  // Used for painting and for clicks, so both agree on where the buttons are. A bar from (0, 69)
  // to (186, 95) gives play (3, 72)-(43, 92), stop (46, 72)-(86, 92) and a track (94, 80)-(178,
  // 84). Without position controls the track stays an empty rectangle.
  BarLayout Layout(const RECT& bar) const {
    BarLayout layout;
    layout.play = RECT{bar.left + 3, bar.top + 3, bar.left + 3 + kButtonWidth, bar.bottom - 3};
    layout.stop = RECT{layout.play.right + 3, bar.top + 3, layout.play.right + 3 + kButtonWidth, bar.bottom - 3};
    if (m_showPositionControls)
      layout.track = RECT{layout.stop.right + 8, bar.top + (bar.bottom - bar.top) / 2 - 2, bar.right - 8,
                          bar.top + (bar.bottom - bar.top) / 2 + 2};
    return layout;
  }

  // Works out from the client area the same strip that Paint leaves below the picture, for use
  // when no paint is going on.
  RECT BarRect() const {
    RECT client{};
    ::GetClientRect(Window(), &client);
    return RECT{client.left, std::max(client.top, client.bottom - kPlayBarHeight), client.right, client.bottom};
  }

  void PaintPlayBar(HDC dc, const RECT& bar) {
    FillArea(dc, bar, kBarColour);
    const BarLayout layout = Layout(bar);
    HBRUSH frame = ::CreateSolidBrush(RGB(96, 96, 96));
    HBRUSH ink = ::CreateSolidBrush(RGB(32, 32, 32));
    for (const RECT& button : {layout.play, layout.stop}) {
      FillArea(dc, button, RGB(248, 248, 248));
      ::FrameRect(dc, &button, frame);
    }
    // Play: a triangle; pause: two bars; stop: a square.
    const int cx = (layout.play.left + layout.play.right) / 2, cy = (layout.play.top + layout.play.bottom) / 2;
    if (m_running) {
      const RECT left{cx - 5, cy - 6, cx - 2, cy + 6}, right{cx + 2, cy - 6, cx + 5, cy + 6};
      ::FillRect(dc, &left, ink);
      ::FillRect(dc, &right, ink);
    } else {
      // Filled without an outline, hence the null pen. The old brush is selected back afterwards,
      // because a brush must not be deleted while it is selected into a device context.
      const POINT triangle[3] = {{cx - 4, cy - 6}, {cx - 4, cy + 6}, {cx + 5, cy}};
      HGDIOBJ oldBrush = ::SelectObject(dc, ink);
      HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(NULL_PEN));
      ::Polygon(dc, triangle, 3);
      ::SelectObject(dc, oldPen);
      ::SelectObject(dc, oldBrush);
    }
    const int sx = (layout.stop.left + layout.stop.right) / 2, sy = (layout.stop.top + layout.stop.bottom) / 2;
    const RECT square{sx - 5, sy - 5, sx + 5, sy + 5};
    ::FillRect(dc, &square, ink);
    // False both when position controls are off and when the bar is too narrow to leave room for a
    // track.
    if (layout.track.right > layout.track.left) {
      FillArea(dc, layout.track, RGB(160, 160, 160));
      const double duration = m_pipeline.GetDuration();
      // Without a known duration there is no knob, which also avoids dividing by zero.
      if (duration > 0) {
        // At 15 of 60 seconds the share is 0.25; on a track from 94 to 178 that puts x at 94 + 21
        // = 115. The clamp keeps the knob on the track if the position runs past the duration.
        const double share = std::clamp(m_pipeline.GetPosition() / duration, 0.0, 1.0);
        const int x = layout.track.left + static_cast<int>(share * (layout.track.right - layout.track.left));
        const RECT knob{x - 3, layout.track.top - 5, x + 3, layout.track.bottom + 5};
        ::FillRect(dc, &knob, ink);
      }
    }
    ::DeleteObject(frame);
    ::DeleteObject(ink);
  }

  // ---------------------------------------------------------------- playing

  void StartPlay() {
    // Read before Play moves the position, since the event reports both the old and the new one. A
    // negative selection start counts as 0.
    const double old = m_pipeline.GetPosition();
    const double start = std::max(m_selectionStart, 0.0);
    if (old != start) {
      // Event arguments are stored last first, as IDispatch::Invoke wants them: args[1] is the old
      // position, the first parameter, and args[0] the new one. The other events here are filled
      // in the same way.
      VARIANT args[2];
      args[0].vt = VT_R8;
      args[0].dblVal = start;
      args[1].vt = VT_R8;
      args[1].dblVal = old;
      Fire(kEventPositionChange, args, 2);
    }
    m_pipeline.Play(start, m_selectionEnd);
  }

  void TakeNotices() {
    // A sink may let go of its last reference to the component during one of these events; this
    // one keeps it alive until the loop is done.
    AddRef();
    for (const MediaNotice& notice : m_pipeline.TakeNotices()) {
      switch (notice.kind) {
        case MediaNotice::Opened: OnOpened(); break;
        case MediaNotice::EndOfStream:
          // With a PlayCount of 3, the first two ends leave 2 and 1 and start the selection again;
          // the third leaves 0 and pauses.
          if (--m_playsLeft > 0)
            StartPlay();
          else
            m_pipeline.Pause();
          break;
        case MediaNotice::Error: FireError(notice.text); break;
        case MediaNotice::StateChanged: OnStateChanged(notice.oldState, notice.newState); break;
        case MediaNotice::NewFrame: Repaint(); break;
      }
    }
    Release();
  }

  void TakeStream(LONG load) {
    bool ok = false;
    std::shared_ptr<const std::string> bytes;
    std::string reason;
    {
      // The lock covers only the copying out. Opening the pipeline and firing errors come after
      // it, because a sink may call back into SetFileName.
      std::lock_guard lock(m_mailbox->mutex);
      // Drops a message left over from an earlier put: its number must match both the latest put
      // and the read in the mailbox, and the bytes must not have been taken yet.
      if (load != m_load || m_mailbox->load != load || !m_mailbox->bytes) return;
      ok = m_mailbox->readOk;
      // Moved out rather than copied, so the mailbox does not keep a whole movie in memory.
      bytes = std::exchange(m_mailbox->bytes, nullptr);
      reason = m_mailbox->reason;
    }
    if (!ok) {
      FireError("cannot be read: " + reason);
      return;
    }
    if (!m_pipeline.OpenBytes(std::move(bytes), &reason)) FireError(reason);
  }

  // The window takes the movie's natural size, then the sinks hear of it.
  void OnOpened() {
    // Set before any event is fired, so a sink that calls Run from OpenComplete starts the movie
    // at once.
    m_open = true;
    int width = 0, height = 0;
    m_pipeline.GetVideoSize(width, height);
    RECT client{};
    if (Window() != nullptr) ::GetClientRect(Window(), &client);
    // A movie without video keeps the window's width. With the play bar shown the window shrinks
    // to the bar alone, otherwise it keeps its height.
    if (width <= 0 || height <= 0) {
      width = client.right - client.left;
      height = m_showControls ? 0 : client.bottom - client.top;
    }
    // A 640 by 480 movie asks for 640 by 506 with the play bar shown.
    ResizeWindow(width, height + (m_showControls ? kPlayBarHeight : 0));
    Repaint();
    FireReadyState(4);
    Fire(kEventOpenComplete);
    // Last, so that the sinks have heard of the opened movie before it starts to play.
    if (m_autoStart || std::exchange(m_runPending, false)) Run();
  }

  void OnStateChanged(int oldState, int newState) {
    // Also decides whether the play button shows pause or play, and what a click on it does.
    m_running = newState == 2;
    if (m_running && Window() != nullptr)
      ::SetTimer(Window(), kTimerId, kTimerPeriod, nullptr);
    else
      KillTimer();
    VARIANT args[2];
    args[0].vt = VT_I4;
    args[0].lVal = newState;
    args[1].vt = VT_I4;
    args[1].lVal = oldState;
    Fire(kEventStateChange, args, 2);
    Repaint();
  }

  // Has the same name as the platform call, which is therefore written with a leading :: inside
  // this class.
  void KillTimer() {
    if (Window() != nullptr) ::KillTimer(Window(), kTimerId);
  }

  void OnMouse(UINT message, WPARAM wParam, LPARAM lParam) {
    // These macros keep the sign, so a point left of or above the window comes out negative and
    // not as a large number.
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (m_showControls) {
      const RECT bar = BarRect();
      // The bar keeps all mouse messages over it to itself, so the mouse events are raised for the
      // picture only. Of these messages only a left press does anything.
      if (::PtInRect(&bar, point)) {
        if (message == WM_LBUTTONDOWN) OnBarClick(bar, point);
        return;
      }
    }
    short button = 0;
    switch (message) {
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP: button = 1; break;
      case WM_RBUTTONDOWN:
      case WM_RBUTTONUP: button = 2; break;
      case WM_MBUTTONDOWN:
      case WM_MBUTTONUP: button = 4; break;
      default: break;
    }
    const short shift = ShiftState();
    // A double click raises DblClick in place of a MouseDown; the release after it comes as a
    // message of its own.
    if (message == WM_LBUTTONDBLCLK) {
      Fire(kEventDblClick);
      return;
    }
    const DISPID id = message == WM_MOUSEMOVE                                                     ? kEventMouseMove
                      : (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN) ? kEventMouseDown
                                                                                                  : kEventMouseUp;
    // A move has no button of its own, so this tells which are held down: left and right together
    // give 3.
    if (message == WM_MOUSEMOVE) button = static_cast<short>((wParam & MK_LBUTTON ? 1 : 0) | (wParam & MK_RBUTTON ? 2 : 0));
    VARIANT args[4];
    args[0].vt = VT_I4;
    args[0].lVal = point.y;
    args[1].vt = VT_I4;
    args[1].lVal = point.x;
    args[2].vt = VT_I2;
    args[2].iVal = shift;
    args[3].vt = VT_I2;
    args[3].iVal = button;
    Fire(id, args, 4);
    if (id == kEventMouseUp) Fire(kEventClick);
  }

  void OnBarClick(const RECT& bar, POINT point) {
    const BarLayout layout = Layout(bar);
    if (::PtInRect(&layout.play, point)) {
      // Play goes through Run like the dispatch call, so the play count and the wait for an
      // opening movie apply here too. Clicks beside the two buttons, the track included, do
      // nothing.
      if (m_running)
        m_pipeline.Pause();
      else
        Run();
    } else if (::PtInRect(&layout.stop, point)) {
      m_pipeline.Stop();
    }
  }

  // Adds 1 for Shift, 2 for Ctrl and 4 for Alt, so Ctrl and Alt together give 6. The high bit of
  // GetKeyState means that the key is down.
  static short ShiftState() {
    return static_cast<short>(((::GetKeyState(VK_SHIFT) & 0x8000) != 0 ? 1 : 0) |
                              ((::GetKeyState(VK_CONTROL) & 0x8000) != 0 ? 2 : 0) |
                              ((::GetKeyState(VK_MENU) & 0x8000) != 0 ? 4 : 0));
  }

  void FireKey(DISPID id, short* key, short shift) {
    VARIANT args[2];
    args[0].vt = VT_I2;
    args[0].iVal = shift;
    args[1].vt = VT_BYREF | VT_I2;
    args[1].piVal = key;
    Fire(id, args, 2);
  }

  void FireReadyState(long state) {
    VARIANT arg;
    arg.vt = VT_I4;
    arg.lVal = state;
    Fire(kEventReadyStateChange, &arg, 1);
  }

  // Error: code, description, source and the cancel-display flag. The
  // description is the movie's name in quotes and what is wrong with it.
  void FireError(const std::string& problem) {
    // For a file clip.avi that does not exist this reads "clip.avi" is missing, with the quotes
    // around the name.
    const std::string description = "\"" + Text(m_fileName) + "\" " + problem;
    m_failure = description;
    Repaint();
    VARIANT_BOOL cancelDisplay = VARIANT_FALSE;
    VARIANT args[4];
    args[0].vt = VT_BYREF | VT_BOOL;
    args[0].pboolVal = &cancelDisplay;
    args[1].vt = VT_BSTR;
    args[1].bstrVal = korvane::ole::BstrFromUtf8("ActiveMovie");
    args[2].vt = VT_BSTR;
    args[2].bstrVal = korvane::ole::BstrFromUtf8(description);
    args[3].vt = VT_I2;
    args[3].iVal = 1;
    Fire(kEventError, args, 4);
    // The strings made for the event belong to this method and are freed once the sinks have been
    // called. The other two arguments own nothing.
    VariantClear(&args[1]);
    VariantClear(&args[2]);
  }

  // Must stay declared before m_pipeline: members are initialised in this order, and the
  // pipeline's callback copies this pointer.
  std::shared_ptr<Mailbox> m_mailbox;
  MediaPipeline m_pipeline;
  CString m_fileName;
  // Number of the latest FileName put; used only on the component's own thread, while the mailbox
  // holds the copy that readers compare.
  LONG m_load = 0;
  bool m_open = false;
  bool m_running = false;
  // Run was called before the movie was open.
  bool m_runPending = false;
  bool m_autoStart = false;
  bool m_showControls = true;
  bool m_showPositionControls = true;
  long m_playCount = 1;
  long m_playsLeft = 0;
  double m_selectionStart = 0.0;
  // Below 0, so by default the selection runs to the movie's end.
  double m_selectionEnd = -1.0;
  // The last error's description, painted while there is no frame and cleared by the next FileName
  // put.
  std::string m_failure;
};

std::atomic<long> g_mediaLocks{0};

}  // namespace

HRESULT CreateMediaPlayer(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  auto* player = new MediaPlayer;
  const HRESULT hr = player->QueryInterface(riid, ppv);
  // Gives up the reference the object was created with. If QueryInterface succeeded, the caller's
  // reference remains; if it failed, this destroys the player.
  player->Release();
  return hr;
}

void RegisterMediaPlayerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Static because COM keeps using the factory after this function has returned. Aggregation is
    // refused before a player is made.
    static korvane::ole::StaticClassFactory factory(g_mediaLocks, [](IUnknown* outer, REFIID riid, void** ppv) {
      return outer != nullptr ? CLASS_E_NOAGGREGATION : CreateMediaPlayer(riid, ppv);
    });
    DWORD cookie = 0;
    CoRegisterClassObject(CLSID_ActiveMovie, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
  });
}

}  // namespace korvane::media
