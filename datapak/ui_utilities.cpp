/*
 * Shows message boxes, supplies the shared user-interface font and makes mirrored copies of
 * images. A request for the font goes from GetDefaultUIFont to GetDefaultUIFontFace, which answers
 * from the thread's hold if it can, and otherwise to ReadDefaultUIFontFace, which answers from a
 * copy kept for the whole process or reads the registry. Mirroring a tool bar or rebar goes down
 * to its image lists and from there to CreateMirroredIcon, image by image; bitmaps have a path of
 * their own.
 */
#include "datapak/ui_utilities.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/afx/controls/calendar_rebar.h"
#include "platform/afx/controls/tool_bar_ctrl.h"
#include "platform/afx/win_thread.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/crt.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/registry.h"
#include "platform/kernel/registry_stamp.h"
#include "platform/user/message_box.h"

namespace {

constexpr char kSettingsKey[] = "SOFTWARE\\Tessaro\\Korvane\\4.0";
constexpr char kFontFaceValue[] = "UserInterfaceFont";
constexpr char kFallbackFace[] = "Tahoma";

// Returns an empty text for every failure, such as a missing key, a missing value or a type other
// than REG_SZ; the caller takes empty to mean that there is no usable setting. The first query
// asks for the size, the second fills the buffer.
CString ReadFontFaceSetting() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSettingsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return CString();
  CString face;
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExA(key, kFontFaceValue, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      type == REG_SZ && size > 0) {
    char* buffer = face.GetBufferSetLength(static_cast<int>(size));
    if (RegQueryValueExA(key, kFontFaceValue, nullptr, &type, reinterpret_cast<BYTE*>(buffer),
                         &size) == ERROR_SUCCESS) {
      // The size in the registry normally counts the terminating zero, so the length is taken anew
      // from the first zero byte: "Tahoma" stored in 7 bytes becomes a text of 6.
      face.ReleaseBuffer(-1);
    } else {
      face.ReleaseBuffer(0);
    }
  }
  RegCloseKey(key);
  return face;
}

// Whether a font can be made from the stock user-interface font with this face.
// A face longer than the font record holds is not usable.
bool CanCreateFont(const CString& face) {
  // The record's 32 characters include the terminating zero, so 31 is the longest face accepted.
  if (face.GetLength() >= LF_FACESIZE) return false;
  LOGFONTA logFont{};
  if (GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof logFont, &logFont) == 0) return false;
  std::memset(logFont.lfFaceName, 0, sizeof logFont.lfFaceName);
  std::memcpy(logFont.lfFaceName, face.GetString(), static_cast<size_t>(face.GetLength()));
  logFont.lfCharSet = DEFAULT_CHARSET;
  // The font is only a probe and is deleted at once; GetDefaultUIFont makes the one that is used.
  const HFONT font = CreateFontIndirectA(&logFont);
  if (font == nullptr) return false;
  DeleteObject(font);
  return true;
}

}  // namespace

KcUtils::~KcUtils() = default;

int KcUtils::KorMessageBox(CWnd* owner, const CString& text, const CString& caption, int style) {
  UINT type = static_cast<UINT>(style);
  if (IsAppBiDiEnabled()) type |= MB_RIGHT | MB_RTLREADING;
  if (owner == nullptr) owner = AfxGetMainWnd();
  // The box disables its owner while it is up.
  return MessageBoxA(owner != nullptr ? owner->GetSafeHwnd() : nullptr, text, caption, type);
}

int KcUtils::KorMessageBox(const CString& text, const CString& caption, int style) {
  return KorMessageBox(nullptr, text, caption, style);
}

bool KcUtils::IsAppBiDiEnabled() { return false; }

TCHAR KcUtils::GetLeftToRightMarker() { return '\0'; }

namespace {
namespace ui_utilities {

// The holds of this thread and the face they answer with.
struct FaceHold {
  // The face stays unset until the first request under a hold, so making a hold reads nothing.
  int depth = 0;
  std::optional<CString> face;
};
// One per thread, so it needs no lock, and a hold must end on the thread that made it.
thread_local FaceHold t_faceHold;

}  // namespace ui_utilities
}  // namespace

KcUtils::KcUIFontFaceHold::KcUIFontFaceHold() { ++ui_utilities::t_faceHold.depth; }

KcUtils::KcUIFontFaceHold::~KcUIFontFaceHold() {
  // Only the end of the outermost hold forgets the face; ending an inner one just lowers the
  // count.
  if (--ui_utilities::t_faceHold.depth == 0) ui_utilities::t_faceHold.face.reset();
}

// Without a hold each call goes on to ReadDefaultUIFontFace. Under one, the first call stores its
// answer and later calls return it, so a face set meanwhile is not seen on this thread until the
// last hold ends.
CString KcUtils::GetDefaultUIFontFace() {
  ui_utilities::FaceHold& hold = ui_utilities::t_faceHold;
  if (hold.depth > 0 && hold.face.has_value()) return *hold.face;
  CString face = ReadDefaultUIFontFace();
  if (hold.depth > 0) hold.face = face;
  return face;
}

CString KcUtils::ReadDefaultUIFontFace() {
  // Every text object of a canvas asks, so the answer is kept with the
  // registry's stamp taken before the setting was read, and only a change of
  // the hive (by this process or another) or of the settings folder reads it
  // again.
  static auto* mutex = new std::mutex;
  // Allocated once and never deleted, so that calls made while the process ends still find it.
  static auto* kept = new std::optional<std::pair<korvane::RegistryStamp, CString>>;
  korvane::RegistryStamp stamp = korvane::GetRegistryStamp(HKEY_LOCAL_MACHINE);
  {
    // The lock is not held while the registry is read. Two threads may then both read the setting,
    // and the later one's pair is kept.
    std::lock_guard<std::mutex> guard(*mutex);
    if (kept->has_value() && (*kept)->first == stamp) return (*kept)->second;
  }
  CString face = ReadFontFaceSetting();
  // The caller gets the fallback even when writing it back fails, as SetDefaultUIFontFace reports
  // nothing.
  if (face.IsEmpty() || !CanCreateFont(face)) {
    // Writing the fallback back changes the stamp: the next call reads it.
    SetDefaultUIFontFace(kFallbackFace);
    face = kFallbackFace;
  }
  std::lock_guard<std::mutex> guard(*mutex);
  *kept = std::make_pair(std::move(stamp), face);
  return face;
}

CFont* KcUtils::GetDefaultUIFont() {
  static CFont* font = nullptr;
  static CString fontFace;
  const CString face = GetDefaultUIFontFace();
  // Only the face is compared. The screen's resolution is read when a font is made, so a change of
  // resolution alone does not make a new one.
  if (font != nullptr && face == fontFace) return font;
  delete font;
  font = new CFont;
  LOGFONTA logFont{};
  GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof logFont, &logFont);
  std::memset(logFont.lfFaceName, 0, sizeof logFont.lfFaceName);
  std::memcpy(logFont.lfFaceName, face.GetString(),
              std::min<size_t>(static_cast<size_t>(face.GetLength()), LF_FACESIZE - 1));
  const HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  // A negative height asks for the height of the characters rather than of the line cell. At 96
  // dots per inch, 8 points are 8 * 96 / 72 = 10.67, rounded to 11, so the height is -11.
  logFont.lfHeight = -MulDiv(8, GetDeviceCaps(display, LOGPIXELSY), 72);
  DeleteDC(display);
  logFont.lfCharSet = DEFAULT_CHARSET;
  font->CreateFontIndirect(&logFont);
  fontFace = face;
  return font;
}

HICON KcUtils::CreateMirroredIcon(HICON icon) { return CreateMirroredIcon(icon, nullptr); }

// GetIconInfo hands over copies of the icon's bitmaps, which are deleted at the end whether or not
// mirroring worked. An icon without a colour bitmap gives null.
HICON KcUtils::CreateMirroredIcon(HICON icon, CWnd* /*window*/) {
  ICONINFO info{};
  if (icon == nullptr || !GetIconInfo(icon, &info)) return nullptr;
  HICON mirrored = nullptr;
  BITMAP colour{};
  if (info.hbmColor != nullptr && GetObjectA(info.hbmColor, sizeof colour, &colour) != 0) {
    const HDC screen = GetDC(nullptr);
    const HDC imageDC = CreateCompatibleDC(screen);
    const HDC maskDC = CreateCompatibleDC(screen);
    // In this layout x = 0 is the right edge, so the first column of a 32 pixel wide icon lands in
    // column 31. Image and mask must both be turned, or the transparent parts would no longer fit
    // the picture.
    SetLayout(imageDC, LAYOUT_RTL);
    SetLayout(maskDC, LAYOUT_RTL);
    const HBITMAP image = CreateCompatibleBitmap(screen, colour.bmWidth, colour.bmHeight);
    const HBITMAP mask = CreateBitmap(colour.bmWidth, colour.bmHeight, 1, 1, nullptr);
    const HGDIOBJ oldImage = SelectObject(imageDC, image);
    const HGDIOBJ oldMask = SelectObject(maskDC, mask);
    DrawIconEx(imageDC, 0, 0, icon, colour.bmWidth, colour.bmHeight, 0, nullptr, DI_IMAGE);
    DrawIconEx(maskDC, 0, 0, icon, colour.bmWidth, colour.bmHeight, 0, nullptr, DI_MASK);
    // The new bitmaps must leave their contexts before the icon is made from them and before they
    // are deleted.
    SelectObject(imageDC, oldImage);
    SelectObject(maskDC, oldMask);
    ICONINFO made = info;
    made.hbmColor = image;
    made.hbmMask = mask;
    // The icon gets its own copies of both bitmaps, so these can be deleted right after.
    mirrored = CreateIconIndirect(&made);
    DeleteObject(image);
    DeleteObject(mask);
    DeleteDC(imageDC);
    DeleteDC(maskDC);
    ReleaseDC(nullptr, screen);
  }
  if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
  if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
  return mirrored;
}

HBITMAP KcUtils::CreateMirroredBitmap(HBITMAP bitmap, CWnd* window) {
  BITMAP description{};
  if (bitmap == nullptr || GetObjectA(bitmap, sizeof description, &description) == 0) return nullptr;
  if (window == nullptr) window = AfxGetMainWnd();
  const HWND hWnd = window != nullptr ? window->GetSafeHwnd() : nullptr;
  const HDC windowDC = GetDC(hWnd);
  const HDC sourceDC = CreateCompatibleDC(windowDC);
  const HDC targetDC = CreateCompatibleDC(windowDC);
  // Made to fit the window's context, not a memory context: a fresh memory context holds a
  // monochrome bitmap, and the result would be monochrome too.
  const HBITMAP result = CreateCompatibleBitmap(windowDC, description.bmWidth, description.bmHeight);
  if (sourceDC != nullptr && targetDC != nullptr && result != nullptr) {
    const HGDIOBJ oldSource = SelectObject(sourceDC, bitmap);
    const HGDIOBJ oldTarget = SelectObject(targetDC, result);
    // The copy keeps the window context's layout: a mirrored window flips it.
    SetLayout(sourceDC, GetLayout(windowDC));
    // The flip comes from the two layouts differing. When the window runs left to right both are
    // the same and the result is a plain copy.
    SetLayout(targetDC, 0);
    BitBlt(targetDC, 0, 0, description.bmWidth, description.bmHeight, sourceDC, 0, 0, SRCCOPY);
    SelectObject(sourceDC, oldSource);
    SelectObject(targetDC, oldTarget);
  }
  if (sourceDC != nullptr) DeleteDC(sourceDC);
  if (targetDC != nullptr) DeleteDC(targetDC);
  ReleaseDC(hWnd, windowDC);
  // A bitmap made without both contexts was never drawn into, so it is deleted rather than
  // returned.
  if (sourceDC == nullptr || targetDC == nullptr) {
    if (result != nullptr) DeleteObject(result);
    return nullptr;
  }
  return result;
}

void KcUtils::CreateMirroredImageList(CImageList* list) { CreateMirroredImageList(list, nullptr); }

void KcUtils::CreateMirroredImageList(CImageList* list, CWnd* window) {
  if (list == nullptr || list->m_hImageList == nullptr) return;
  // Each image is replaced at its own index, so the count and the indices that buttons refer to
  // stay the same. An image that cannot be mirrored stays as it was. The list copies the icon it
  // is given, so both icons are destroyed in each round.
  for (int i = 0; i < list->GetImageCount(); ++i) {
    const HICON icon = ImageList_GetIcon(list->m_hImageList, i, ILD_NORMAL);
    const HICON mirrored = CreateMirroredIcon(icon, window);
    if (mirrored != nullptr) ImageList_ReplaceIcon(list->m_hImageList, i, mirrored);
    if (mirrored != nullptr) DestroyIcon(mirrored);
    if (icon != nullptr) DestroyIcon(icon);
  }
}

void KcUtils::CreateMirroredToolBarCtrl(CToolBarCtrl& bar) {
  using Getter = CImageList* (CToolBarCtrl::*)() const;
  using Setter = CImageList* (CToolBarCtrl::*)(CImageList*);
  // Pairs each getter with its setter, so that one loop serves the normal, hot and disabled lists.
  const std::pair<Getter, Setter> lists[] = {{&CToolBarCtrl::GetImageList, &CToolBarCtrl::SetImageList},
                                             {&CToolBarCtrl::GetHotImageList, &CToolBarCtrl::SetHotImageList},
                                             {&CToolBarCtrl::GetDisabledImageList,
                                              &CToolBarCtrl::SetDisabledImageList}};
  for (const auto& [get, set] : lists) {
    CImageList* list = (bar.*get)();
    if (list == nullptr) continue;
    CreateMirroredImageList(list, &bar);
    (bar.*set)(list);
  }
}

void KcUtils::CreateMirroredReBarCtrl(CReBarCtrl& bar) {
  REBARINFO info{};
  info.cbSize = sizeof info;
  // Limits both the query and the later SetBarInfo to the image list, leaving the bar's other
  // settings alone.
  info.fMask = RBIM_IMAGELIST;
  if (!bar.GetBarInfo(&info) || info.himl == nullptr) return;
  CreateMirroredImageList(CImageList::FromHandle(info.himl), &bar);
  bar.SetBarInfo(&info);
}

// Creates the key when it is missing and returns silently when it cannot be opened for writing. A
// hold on the thread keeps its old face.
void KcUtils::SetDefaultUIFontFace(const CString& face) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  // The extra byte is the terminating zero, which a REG_SZ value is meant to include.
  RegSetValueExA(key, kFontFaceValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(face.GetString()),
                 static_cast<DWORD>(face.GetLength() + 1));
  RegCloseKey(key);
}
