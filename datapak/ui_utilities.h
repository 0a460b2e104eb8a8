// The static helpers that the user interfaces of every deliverable share, and
// the text conversions that travel with data between them: the message box
// behind every user-visible message, the face name of the user-interface font,
// the right-to-left switch, conversions to and from UTF-8, the canonical form
// of texts inside web request parameters, and the quoting of identifiers.
#pragma once

#include <memory>

#include "platform/afx/cstring.h"
#include "platform/afx/gdi_objects.h"
#include "platform/afx/image_list.h"
#include "platform/afx/wnd.h"
#include "platform/kernel/win_types.h"

class CReBarCtrl;
class CToolBarCtrl;

class KcUtils {
 public:
  KcUtils() = default;
  virtual ~KcUtils();

  // Shows a message box owned by the window (the thread's main window when
  // null; no window when there is none), which is disabled while the box is
  // up, and returns the id of the button pressed. Right-to-left flags are
  // added only when IsAppBiDiEnabled.
  static int KorMessageBox(CWnd* owner, const CString& text, const CString& caption, int style);
  // The same, owned by the thread's main window.
  static int KorMessageBox(const CString& text, const CString& caption, int style);

  // Whether the user interface runs right to left: it never does.
  static bool IsAppBiDiEnabled();
  // The character that marks left-to-right text: none in this build.
  static TCHAR GetLeftToRightMarker();

  // The face name of the user-interface font: the machine's "UserInterfaceFont"
  // setting, or "Tahoma" (written back) when it is missing, empty or no font
  // can be made from it.
  static CString GetDefaultUIFontFace();
  static void SetDefaultUIFontFace(const CString& face);
  // While one lives on a thread, GetDefaultUIFontFace answers that thread
  // with the face it read first, without looking at the settings again: a
  // chart that makes thousands of text objects in one go reads it once.
  // Nested holds keep the outermost one's face.
  class KcUIFontFaceHold {
   public:
    KcUIFontFaceHold();
    ~KcUIFontFaceHold();
    KcUIFontFaceHold(const KcUIFontFaceHold&) = delete;
    KcUIFontFaceHold& operator=(const KcUIFontFaceHold&) = delete;
  };
  // The shared user-interface font: 8 points in GetDefaultUIFontFace's face,
  // made anew when the face changes (the old font is then gone). It lives
  // until the process ends.
  static CFont* GetDefaultUIFont();

  // Mirroring, which the right-to-left layout uses; each works when called.
  // A new icon mirrored left to right (drawn through right-to-left memory
  // contexts); null on failure. The window only lends its context.
  static HICON CreateMirroredIcon(HICON icon);
  static HICON CreateMirroredIcon(HICON icon, CWnd* window);
  // A new bitmap copied through a left-to-right context from the window's
  // (the main window's when null): flipped when that window is mirrored.
  static HBITMAP CreateMirroredBitmap(HBITMAP bitmap, CWnd* window);
  // Mirrors every image of the list in place.
  static void CreateMirroredImageList(CImageList* list);
  static void CreateMirroredImageList(CImageList* list, CWnd* window);
  // Mirrors the tool bar's image list, hot image list and disabled image
  // list, each it has, in place with the bar's own window, and gives each
  // back to the bar; the rebar's one image list likewise.
  static void CreateMirroredToolBarCtrl(CToolBarCtrl& bar);
  static void CreateMirroredReBarCtrl(CReBarCtrl& bar);

  // The text as UTF-8, up to its first zero byte. Bytes that are not UTF-8
  // become U+FFFD.
  static CString T2UTFEIGHT(const CString& text);
  // The whole text as UTF-8 in a new buffer ending with a zero byte; `length`
  // receives the number of bytes without that zero.
  static std::unique_ptr<char[]> T2UTFEIGHT(const CString& text, int& length);
  // UTF-8 bytes, up to the first zero byte, as text; bytes that are not UTF-8
  // become U+FFFD.
  static CString UTFEIGHT2T(const CString& bytes);
  // The same for `length` bytes, or up to the terminating zero when -1.
  static CString UTFEIGHT2T(const char* bytes, int length);

  // The canonical form: letters, digits and !()*,-./:;@[]_` stay; every other
  // byte becomes "$" and two upper-case hexadecimal digits. Always true.
  static bool CanonicalizeString(const CString& in, CString& out);
  // Decodes "$hh" escapes (either case); false on a "$" without two
  // hexadecimal digits after it.
  static bool DecodeCanonicalString(const CString& in, CString& out);
  // Decodes into a new buffer from malloc (freed by the caller with free),
  // ending with two zero bytes; `count` receives the number of decoded bytes.
  // E_INVALIDARG without input or output, E_OUTOFMEMORY, E_FAIL on a bad
  // escape (`out` untouched), else S_OK.
  static HRESULT DecodeCanonicalString(const char* in, char** out, int* count);

  // Wraps the name in double quotes when it holds a lower-case letter or a
  // decimal digit, unless it already holds a double quote.
  static void quoteLowerCaseLetters(CString& name);

 private:
  // GetDefaultUIFontFace without the thread's hold.
  static CString ReadDefaultUIFontFace();
};
