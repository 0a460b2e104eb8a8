// The animation control: plays a silent clip (platform/gdi/avi_clip.h) from
// an "AVI" resource of a module or from a file, frame after frame on a timer
// of its own, centred (ACS_CENTER) or at its top left, with the clip's
// background colour (the first frame's first pixel) shown in the parent's
// colour when transparent (ACS_TRANSPARENT). ACN_START and ACN_STOP go to the
// parent when playing starts and stops.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/avi_clip.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/resources.h"
#include "platform/user/common_controls.h"
#include "platform/user/controls/control_classes.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/timers.h"

namespace korvane::user {
namespace {

constexpr UINT_PTR kFrameTimer = 1;
// A clip file is read whole; larger ones are refused.
constexpr off_t kMostClipFileBytes = 64 << 20;

// What one control keeps between messages. The frame numbers index clip.frames, and playing is
// true only while a clip is open and its timer is set.
class AnimateState : public ControlState {
 public:
  AviClip clip;
  bool open = false;
  bool playing = false;
  int frame = 0;
  int first = 0;
  int last = 0;
  int repeats = -1;  // -1: endless
};

// Tries the module's resource first. A string name not found in the module is then taken as a file
// path; without a module it is a path from the start.
bool ReadClipBytes(HINSTANCE module, LPARAM name, std::vector<uint8_t>& bytes) {
  const auto* text = reinterpret_cast<LPCSTR>(name);
  if (IS_INTRESOURCE(text) || module != nullptr) {
    HRSRC resource = FindResourceA(module, text, "AVI");
    HGLOBAL loaded = resource != nullptr ? LoadResource(module, resource) : nullptr;
    const auto* data = static_cast<const uint8_t*>(loaded != nullptr ? LockResource(loaded) : nullptr);
    if (data != nullptr) {
      bytes.assign(data, data + SizeofResource(module, resource));
      return true;
    }
    // An integer id is no pointer to text, so it must not reach open().
    if (IS_INTRESOURCE(text)) return false;
  }
  const int file = ::open(text, O_RDONLY | O_CLOEXEC);
  if (file < 0) return false;
  struct stat info {};
  // The size is checked before the buffer is allocated, and directories, pipes and devices are
  // refused.
  bool read = ::fstat(file, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMostClipFileBytes;
  if (read) {
    bytes.resize(static_cast<size_t>(info.st_size));
    // A short read counts as failure. An empty file passes with no bytes and is left to the
    // decoder.
    read = ::read(file, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }
  ::close(file);
  return read;
}

void Stop(HWND hwnd, AnimateState& state) {
  if (!state.playing) return;
  // Cleared before the parent is told, so a parent that answers ACN_STOP with ACM_PLAY starts
  // afresh.
  state.playing = false;
  KillTimer(hwnd, kFrameTimer);
  NotifyParent(hwnd, ACN_STOP);
}

bool Play(HWND hwnd, AnimateState& state, int repeats, int first, int last) {
  if (!state.open) return false;
  const int count = static_cast<int>(state.clip.frames.size());
  // A negative or too large end means the last frame: with 12 frames, -1 becomes 11. A clip
  // without frames gives -1 here, and the next check refuses it.
  if (last < 0 || last >= count) last = count - 1;
  if (first < 0 || first > last) return false;
  state.first = first;
  state.last = last;
  state.frame = first;
  state.repeats = repeats;
  InvalidateRect(hwnd, nullptr, FALSE);
  // A range of one frame is a seek: the frame is shown, and this call sets no timer and sends no
  // ACN_START.
  if (first == last) return true;
  // Whole milliseconds, at least 10: 66667 microseconds give 66, 5000 give 10.
  const UINT period = std::max<UINT>(10, state.clip.frameMicroseconds / 1000);
  if (!state.playing) {
    state.playing = true;
    NotifyParent(hwnd, ACN_START);
  }
  // Setting the same timer id again replaces the running timer, so playing anew while playing adds
  // no second one.
  SetTimer(hwnd, kFrameTimer, period, nullptr);
  return true;
}

void NextFrame(HWND hwnd, AnimateState& state) {
  if (!state.playing) return;
  // The repeat count is used up at the end of each pass: 3 drops to 2 and 1, restarting each time,
  // then to 0 and stops after three passes. A count of 0 plays once, and a negative one never runs
  // down.
  if (state.frame < state.last) {
    ++state.frame;
  } else if (state.repeats < 0 || --state.repeats > 0) {
    state.frame = state.first;
  } else {
    Stop(hwnd, state);
  }
  InvalidateRect(hwnd, nullptr, FALSE);
}

void Paint(HWND hwnd, HDC hdc, const AnimateState& state) {
  RECT client;
  GetClientRect(hwnd, &client);
  HBRUSH background = ControlBrush(hwnd, hdc, WM_CTLCOLORSTATIC);
  FillRect(hdc, &client, background);
  // The background is already filled, so a control without a clip shows as an empty area.
  if (!state.open || state.frame >= static_cast<int>(state.clip.frames.size())) return;
  const AviClip& clip = state.clip;
  // A copy, because the colour replacement below must not change the stored frame, whose first
  // pixel may be the key for later paints.
  std::vector<uint32_t> pixels = clip.frames[static_cast<size_t>(state.frame)];
  if (StyleOf(hwnd) & ACS_TRANSPARENT) {
    // The clip's background becomes the parent's colour.
    LOGBRUSH brush{};
    // Only a solid brush has a single colour to take; for others the button face colour stands in.
    const COLORREF face = GetObjectA(background, sizeof(brush), &brush) != 0 && brush.lbStyle == BS_SOLID
                              ? brush.lbColor
                              : GetSysColor(COLOR_BTNFACE);
    // COLORREF keeps red in the low byte, the pixels keep blue there: RGB(255, 128, 0) is
    // 0x000080FF as COLORREF and becomes 0x00FF8000.
    const uint32_t shown = GetRValue(face) << 16 | GetGValue(face) << 8 | GetBValue(face);
    const uint32_t key = clip.frames.front().front();
    std::replace(pixels.begin(), pixels.end(), key, shown);
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = clip.width;
  // A negative height marks the rows as stored top down.
  info.bmiHeader.biHeight = -clip.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  int x = 0, y = 0;
  if (StyleOf(hwnd) & ACS_CENTER) {
    // A clip larger than the control gets a negative offset and is cropped on both sides: 140 wide
    // in 100 gives -20.
    x = (client.right - clip.width) / 2;
    y = (client.bottom - clip.height) / 2;
  }
  SetDIBitsToDevice(hdc, x, y, static_cast<DWORD>(clip.width), static_cast<DWORD>(clip.height), 0, 0, 0,
                    static_cast<UINT>(clip.height), pixels.data(), &info, DIB_RGB_COLORS);
}

LRESULT CALLBACK AnimateProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlRef<AnimateState> control = ControlOf<AnimateState>(hwnd);
  if (!control) return DefWindowProcA(hwnd, message, wParam, lParam);
  AnimateState& state = *control.state;
  LRESULT result = 0;
  if (HandlePaintMessages(hwnd, message, wParam, [&](HDC hdc, const RECT&) { Paint(hwnd, hdc, state); }, &result))
    return result;
  switch (message) {
    case ACM_OPENA: {
      // Stopping first ends the timer and sends ACN_STOP before the old clip is dropped. If
      // loading then fails, the control stays closed.
      Stop(hwnd, state);
      state.open = false;
      state.clip = AviClip();
      InvalidateRect(hwnd, nullptr, TRUE);
      // A null name only closes the current clip, which counts as success.
      if (lParam == 0) return TRUE;
      std::vector<uint8_t> bytes;
      if (!ReadClipBytes(reinterpret_cast<HINSTANCE>(wParam), lParam, bytes) ||
          !DecodeAviClip(bytes.data(), bytes.size(), &state.clip, nullptr))
        return FALSE;
      state.open = true;
      state.frame = 0;
      if (StyleOf(hwnd) & ACS_AUTOPLAY) Play(hwnd, state, -1, 0, -1);
      return TRUE;
    }
    case ACM_PLAY:
      // The short casts keep the sign of the packed frame numbers, so a high word of 0xFFFF
      // arrives as -1, the last frame.
      return Play(hwnd, state, static_cast<int>(wParam), static_cast<short>(LOWORD(lParam)),
                  static_cast<short>(HIWORD(lParam)))
                 ? TRUE
                 : FALSE;
    case ACM_STOP:
      Stop(hwnd, state);
      return TRUE;
    case ACM_ISPLAYING:
      return state.playing ? TRUE : FALSE;
    case WM_TIMER:
      if (wParam == kFrameTimer) NextFrame(hwnd, state);
      return 0;
    case WM_DESTROY:
      // Destroying a playing control still sends the parent ACN_STOP.
      Stop(hwnd, state);
      break;
    default:
      break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterAnimateClass() { RegisterControlClass(ANIMATE_CLASSA, AnimateProc, CS_DBLCLKS); }

}  // namespace korvane::user
