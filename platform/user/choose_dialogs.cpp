// ChooseColorA and ChooseFontA: the colour dialog (named basic colours, the
// red, green and blue parts, custom colours) and the font dialog (face,
// style, size, effects and colour).
#include "platform/user/choose_dialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/crt.h"
#include "platform/user/common_dialog_layouts.h"
#include "platform/user/common_dialog_session.h"
#include "platform/user/common_dialogs.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/painting.h"
#include "platform/user/user.h"

namespace korvane::user {
namespace {

struct NamedColour {
  const char* name;
  COLORREF colour;
};
// The order matters: FillColourList adds the names in this order, and a selected list index is
// used directly as an index into this table. A list that sorts its entries would pair names with
// the wrong colours.
constexpr NamedColour kColours[] = {
    {"Black", RGB(0, 0, 0)},       {"Maroon", RGB(128, 0, 0)},   {"Green", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)},   {"Navy", RGB(0, 0, 128)},     {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},    {"Gray", RGB(128, 128, 128)}, {"Silver", RGB(192, 192, 192)},
    {"Red", RGB(255, 0, 0)},       {"Lime", RGB(0, 255, 0)},     {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},      {"Fuchsia", RGB(255, 0, 255)}, {"Aqua", RGB(0, 255, 255)},
    {"White", RGB(255, 255, 255)},
};
constexpr int kCustomColours = 16;
constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// The index holds the style as two bits, 1 for italic and 2 for bold, so 3 is Bold Italic. Fill
// builds the index this way and Accept takes it apart again.
const char* const kStyles[] = {"Regular", "Italic", "Bold", "Bold Italic"};

// The caller passes LB_ADDSTRING or CB_ADDSTRING to suit its control; both take the string in
// lParam.
void FillColourList(HWND list, UINT addMessage) {
  for (const NamedColour& c : kColours) SendMessageA(list, addMessage, 0, reinterpret_cast<LPARAM>(c.name));
}

// Only an exact match counts: RGB(255, 0, 0) gives 9, RGB(254, 0, 0) gives -1. The colour dialog
// passes -1 on to clear the list selection, while the font dialog turns it into entry 0.
int ColourIndex(COLORREF colour) {
  for (size_t i = 0; i < std::size(kColours); ++i) {
    if (kColours[i].colour == colour) return static_cast<int>(i);
  }
  return -1;
}

// ------------------------------------------------------------- colour dialog

class ColourDialogSession : public CommonDialogSession {
 public:
  // A hook pointer without CC_ENABLEHOOK is ignored. The session holds a reference to the caller's
  // structure and writes results straight into it.
  explicit ColourDialogSession(CHOOSECOLORA& cc)
      : CommonDialogSession((cc.Flags & CC_ENABLEHOOK) ? cc.lpfnHook : nullptr, reinterpret_cast<LPARAM>(&cc)),
        cc_(cc) {}
  ~ColourDialogSession() override {
    if (brush_) DeleteObject(brush_);
  }

 private:
  void Fill(HWND dialog) override {
    FillColourList(GetDlgItem(dialog, IDC_COLOR_BASIC), LB_ADDSTRING);
    Show(dialog, (cc_.Flags & CC_RGBINIT) ? cc_.rgbResult : RGB(0, 0, 0));
  }

  // Setting an edit field sends EN_CHANGE back to Command before the call returns. showing_ makes
  // Command ignore those, or going from black to white would first paint RGB(255, 0, 0), a mix of
  // new and old parts. The sample is painted once, when the three parts are in place.
  void Show(HWND dialog, COLORREF colour) {
    showing_ = true;
    SetDlgItemInt(dialog, IDC_COLOR_RED, GetRValue(colour), FALSE);
    SetDlgItemInt(dialog, IDC_COLOR_GREEN, GetGValue(colour), FALSE);
    SetDlgItemInt(dialog, IDC_COLOR_BLUE, GetBValue(colour), FALSE);
    SendDlgItemMessageA(dialog, IDC_COLOR_BASIC, LB_SETCURSEL, static_cast<WPARAM>(ColourIndex(colour)), 0);
    showing_ = false;
    Paint(dialog, colour);
  }

  // Replaces the brush, then invalidates the sample; its next WM_CTLCOLORSTATIC fetches the new
  // brush through Message. The sample may be absent, so its handle is tested first.
  void Paint(HWND dialog, COLORREF colour) {
    if (brush_) DeleteObject(brush_);
    brush_ = CreateSolidBrush(colour);
    if (HWND sample = GetDlgItem(dialog, IDC_COLOR_SAMPLE)) InvalidateRect(sample, nullptr, TRUE);
  }

  // The parts as entered: false, with a warning, when one is not 0 to 255.
  bool Read(HWND dialog, COLORREF* colour, bool warn) {
    int parts[3] = {};
    const int ids[3] = {IDC_COLOR_RED, IDC_COLOR_GREEN, IDC_COLOR_BLUE};
    for (int i = 0; i < 3; ++i) {
      BOOL ok = FALSE;
      // Read as unsigned, so an empty field or "-1" fails through ok and "256" through the range
      // test. The output colour stays untouched unless all three parts pass.
      const UINT value = GetDlgItemInt(dialog, ids[i], &ok, FALSE);
      if (!ok || value > 255) {
        if (warn) Warn(dialog, "Enter a number from 0 to 255.", ids[i]);
        return false;
      }
      parts[i] = static_cast<int>(value);
    }
    *colour = RGB(parts[0], parts[1], parts[2]);
    return true;
  }

  bool Command(HWND dialog, int id, int code) override {
    COLORREF colour = 0;
    switch (id) {
      case IDOK:
        // A refused entry still counts as handled: the dialog stays open after the warning.
        if (!Read(dialog, &colour, true)) return true;
        cc_.rgbResult = colour;
        EndDialog(dialog, IDOK);
        return true;
      case IDCANCEL: EndDialog(dialog, IDCANCEL); return true;
      case IDC_COLOR_BASIC:
        if (code == LBN_SELCHANGE) {
          const auto index = SendDlgItemMessageA(dialog, IDC_COLOR_BASIC, LB_GETCURSEL, 0, 0);
          // The list choice is copied into the three fields, and OK reads the fields, not the
          // list. With nothing selected the index is -1 and is skipped.
          if (index >= 0 && index < static_cast<LRESULT>(std::size(kColours))) Show(dialog, kColours[index].colour);
        }
        return true;
      case IDC_COLOR_RED:
      case IDC_COLOR_GREEN:
      case IDC_COLOR_BLUE:
        // No warning here, because a field is often empty or incomplete while the user types; the
        // sample keeps its last colour until the parts are valid again.
        if (code == EN_CHANGE && !showing_ && Read(dialog, &colour, false)) Paint(dialog, colour);
        return true;
      case IDC_COLOR_ADDCUSTOM:
        if (Read(dialog, &colour, true)) {
          // Goes straight into the caller's array, so Cancel does not take it back. Slots fill
          // from 0 in each new session, and after slot 15 the index wraps: (15 + 1) % 16 = 0.
          cc_.lpCustColors[nextCustom_] = colour;
          nextCustom_ = (nextCustom_ + 1) % kCustomColours;
        }
        return true;
      default: return false;
    }
  }

  // The sample shows the colour as its background.
  bool Message(HWND dialog, UINT message, WPARAM, LPARAM lParam, INT_PTR* result) override {
    // For this message lParam is the control's handle. Other static controls get false and so are
    // not given the sample's brush.
    if (message != WM_CTLCOLORSTATIC || reinterpret_cast<HWND>(lParam) != GetDlgItem(dialog, IDC_COLOR_SAMPLE)) return false;
    *result = reinterpret_cast<INT_PTR>(brush_);
    return true;
  }

  CHOOSECOLORA& cc_;
  // Owned by the session: Paint deletes the old one before making the next, and the destructor
  // deletes the last.
  HBRUSH brush_ = nullptr;
  bool showing_ = false;
  int nextCustom_ = 0;
};

// ------------------------------------------------------------- font dialog

int CALLBACK CollectFace(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM lParam) {
  // Enumeration can report a face several times, for example once per character set; the set drops
  // the repeats and sorts the names. Returning 1 keeps the enumeration going.
  reinterpret_cast<std::set<std::string>*>(lParam)->insert(font->lfFaceName);
  return 1;
}

// An empty face name with DEFAULT_CHARSET asks for all faces in all character sets. The callback
// runs before EnumFontFamiliesExA returns, so passing the address of a local set works.
std::vector<std::string> InstalledFaces() {
  std::set<std::string> faces;
  HDC screen = GetDC(nullptr);
  LOGFONTA any{};
  any.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExA(screen, &any, CollectFace, reinterpret_cast<LPARAM>(&faces), 0);
  ReleaseDC(nullptr, screen);
  return {faces.begin(), faces.end()};
}

class FontDialogSession : public CommonDialogSession {
 public:
  explicit FontDialogSession(CHOOSEFONTA& cf, std::vector<std::string> faces)
      : CommonDialogSession((cf.Flags & CF_ENABLEHOOK) ? cf.lpfnHook : nullptr, reinterpret_cast<LPARAM>(&cf)),
        cf_(cf),
        faces_(std::move(faces)) {}

 private:
  // Vertical resolution of the caller's device, or of the screen when hDC is null. Only a DC
  // obtained here is released. A useless answer of 0 or less becomes 96, as the result is used as
  // a divisor in Fill.
  int Dpi() const {
    HDC hdc = cf_.hDC ? cf_.hDC : GetDC(nullptr);
    const int dpi = GetDeviceCaps(hdc, LOGPIXELSY);
    if (!cf_.hDC) ReleaseDC(nullptr, hdc);
    return dpi > 0 ? dpi : 96;
  }

  void Fill(HWND dialog) override {
    HWND face = GetDlgItem(dialog, IDC_FONT_FACE);
    for (const std::string& name : faces_) SendMessageA(face, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    HWND style = GetDlgItem(dialog, IDC_FONT_STYLE);
    for (const char* name : kStyles) SendMessageA(style, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    HWND size = GetDlgItem(dialog, IDC_FONT_SIZE);
    for (int points : kSizes) {
      // With limits of 10 to 14 the list holds 10, 11, 12 and 14.
      if ((cf_.Flags & CF_LIMITSIZE) && (points < cf_.nSizeMin || points > cf_.nSizeMax)) continue;
      SendMessageA(size, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(points).c_str()));
    }
    FillColourList(GetDlgItem(dialog, IDC_FONT_COLOR), CB_ADDSTRING);
    const bool effects = (cf_.Flags & CF_EFFECTS) != 0;
    for (int id : {IDC_FONT_STRIKEOUT, IDC_FONT_UNDERLINE, IDC_FONT_COLOR}) {
      if (HWND control = GetDlgItem(dialog, id)) ShowWindow(control, effects ? SW_SHOW : SW_HIDE);
    }
    // The starting font: the caller's, or the dialog's own default.
    LOGFONTA start{};
    std::strcpy(start.lfFaceName, faces_.empty() ? "" : faces_.front().c_str());
    // A negative lfHeight means character height rather than cell height. 10 points at 96 dpi: 10
    // * 96 / 72 = 13.3, so -13.
    start.lfHeight = -MulDiv(10, Dpi(), 72);
    start.lfWeight = FW_NORMAL;
    if ((cf_.Flags & CF_INITTOLOGFONTSTRUCT) && cf_.lpLogFont) start = *cf_.lpLogFont;
    // CB_SELECTSTRING matches on the beginning of an entry, searching from the top for -1. A face
    // that is not installed falls back to the first entry.
    if (SendMessageA(face, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(start.lfFaceName)) < 0) {
      SendMessageA(face, CB_SETCURSEL, 0, 0);
    }
    // Weights from FW_BOLD (700) up show as bold, so 600 shows as Regular. Weight 700 with italic
    // gives 2 + 1 = 3.
    const int styleIndex = (start.lfWeight >= FW_BOLD ? 2 : 0) + (start.lfItalic ? 1 : 0);
    SendMessageA(style, CB_SETCURSEL, static_cast<WPARAM>(styleIndex), 0);
    // The reverse of the height formula: -13 at 96 dpi is 13 * 72 / 96 = 9.75, rounded to 10.
    // Height 0 means a default size and is shown as 10.
    const int points = start.lfHeight == 0 ? 10 : MulDiv(std::abs(start.lfHeight), 72, Dpi());
    // Set as text, not by list index, because the size may not be in kSizes.
    SetDlgItemInt(dialog, IDC_FONT_SIZE, static_cast<UINT>(points), FALSE);
    CheckDlgButton(dialog, IDC_FONT_STRIKEOUT, start.lfStrikeOut ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_FONT_UNDERLINE, start.lfUnderline ? BST_CHECKED : BST_UNCHECKED);
    const int colour = ColourIndex(cf_.rgbColors);
    SendDlgItemMessageA(dialog, IDC_FONT_COLOR, CB_SETCURSEL, static_cast<WPARAM>(colour < 0 ? 0 : colour), 0);
    // Kept for Accept, which starts from it so that fields without a control, such as the
    // character set, carry through.
    start_ = start;
  }

  // The caller's structures are written only after both size checks pass. False leaves the dialog
  // open for another try.
  bool Accept(HWND dialog) {
    BOOL ok = FALSE;
    const int points = static_cast<int>(GetDlgItemInt(dialog, IDC_FONT_SIZE, &ok, FALSE));
    if (!ok || points <= 0 || points > 1638) {
      Warn(dialog, "Size must be a number.", IDC_FONT_SIZE);
      return false;
    }
    // Checked again although Fill filtered the list, since a size can be typed.
    if ((cf_.Flags & CF_LIMITSIZE) && (points < cf_.nSizeMin || points > cf_.nSizeMax)) {
      char text[96];
      std::snprintf(text, sizeof text, "Size must be between %d and %d points.", cf_.nSizeMin, cf_.nSizeMax);
      Warn(dialog, text, IDC_FONT_SIZE);
      return false;
    }
    char face[LF_FACESIZE] = {};
    GetDlgItemTextA(dialog, IDC_FONT_FACE, face, sizeof face);
    // Without a selection this is -1: neither bold nor italic, hence regular.
    const auto styleIndex = SendDlgItemMessageA(dialog, IDC_FONT_STYLE, CB_GETCURSEL, 0, 0);
    const bool bold = styleIndex == 2 || styleIndex == 3;
    const bool italic = styleIndex == 1 || styleIndex == 3;
    LOGFONTA font = start_;
    // The whole field is cleared, so the face name ends with a zero and no
    // bytes of the starting face stay behind it.
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    std::memcpy(font.lfFaceName, face, strnlen(face, LF_FACESIZE - 1));
    font.lfHeight = -MulDiv(points, Dpi(), 72);
    // Width 0 lets the font mapper choose one to suit the new height; the starting width belonged
    // to the old size.
    font.lfWidth = 0;
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = italic;
    // Without CF_EFFECTS the controls are hidden, so strike-out and underline stay as in the
    // starting font and rgbColors is not touched.
    if (cf_.Flags & CF_EFFECTS) {
      font.lfStrikeOut = IsDlgButtonChecked(dialog, IDC_FONT_STRIKEOUT) == BST_CHECKED;
      font.lfUnderline = IsDlgButtonChecked(dialog, IDC_FONT_UNDERLINE) == BST_CHECKED;
      const auto colour = SendDlgItemMessageA(dialog, IDC_FONT_COLOR, CB_GETCURSEL, 0, 0);
      if (colour >= 0 && colour < static_cast<LRESULT>(std::size(kColours))) cf_.rgbColors = kColours[colour].colour;
    }
    *cf_.lpLogFont = font;
    cf_.iPointSize = points * 10;
    // Bold italic gives 0x2000 | 0x0100 | 0x0200 = 0x2300; plain gives 0x2400.
    cf_.nFontType = static_cast<WORD>(SCREEN_FONTTYPE | (bold ? BOLD_FONTTYPE : 0) | (italic ? ITALIC_FONTTYPE : 0) |
                                      (!bold && !italic ? REGULAR_FONTTYPE : 0));
    // The clamp turns a missing selection (-1) into "Regular". The longest name needs 12 bytes in
    // the caller's buffer.
    if ((cf_.Flags & CF_USESTYLE) && cf_.lpszStyle) std::strcpy(cf_.lpszStyle, kStyles[std::clamp<LRESULT>(styleIndex, 0, 3)]);
    return true;
  }

  bool Command(HWND dialog, int id, int) override {
    if (id == IDOK) {
      if (Accept(dialog)) EndDialog(dialog, IDOK);
      return true;
    }
    if (id == IDCANCEL) {
      EndDialog(dialog, IDCANCEL);
      return true;
    }
    return false;
  }

  CHOOSEFONTA& cf_;
  std::vector<std::string> faces_;
  LOGFONTA start_{};
};

}  // namespace
}  // namespace korvane::user

using namespace korvane::user;

BOOL ChooseColorA(LPCHOOSECOLORA lpcc) {
  // Cleared first, so that a later Cancel does not report an earlier call's error.
  SetCommonDialogError(0);
  if (!lpcc || lpcc->lStructSize != sizeof(CHOOSECOLORA)) {
    SetCommonDialogError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  if ((lpcc->Flags & CC_ENABLEHOOK) && !lpcc->lpfnHook) {
    SetCommonDialogError(CDERR_NOHOOK);
    return FALSE;
  }
  // Checked up front because the session writes through this pointer without a test of its own.
  if (!lpcc->lpCustColors) {
    SetCommonDialogError(CDERR_MEMLOCKFAILURE);  // the custom colours are required
    return FALSE;
  }
  std::optional<CommonDialogLayout> layout =
      ChooseCommonDialogLayout((lpcc->Flags & CC_ENABLETEMPLATE) != 0, reinterpret_cast<HINSTANCE>(lpcc->hInstance),
                               lpcc->lpTemplateName, ColorDialogLayout());
  if (!layout) return FALSE;
  ColourDialogSession session(*lpcc);
  return session.Run(*layout, lpcc->hwndOwner) == IDOK;
}

BOOL ChooseFontA(LPCHOOSEFONTA lpcf) {
  SetCommonDialogError(0);
  if (!lpcf || lpcf->lStructSize != sizeof(CHOOSEFONTA)) {
    SetCommonDialogError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  if ((lpcf->Flags & CF_ENABLEHOOK) && !lpcf->lpfnHook) {
    SetCommonDialogError(CDERR_NOHOOK);
    return FALSE;
  }
  if (!lpcf->lpLogFont) {
    SetCommonDialogError(CDERR_MEMLOCKFAILURE);
    return FALSE;
  }
  // Equal limits are allowed and leave one valid size.
  if ((lpcf->Flags & CF_LIMITSIZE) && lpcf->nSizeMax < lpcf->nSizeMin) {
    SetCommonDialogError(CFERR_MAXLESSTHANMIN);
    return FALSE;
  }
  std::vector<std::string> faces = InstalledFaces();
  if (faces.empty()) {
    SetCommonDialogError(CFERR_NOFONTS);
    return FALSE;
  }
  std::optional<CommonDialogLayout> layout = ChooseCommonDialogLayout(
      (lpcf->Flags & CF_ENABLETEMPLATE) != 0, lpcf->hInstance, lpcf->lpTemplateName, FontDialogLayout());
  if (!layout) return FALSE;
  FontDialogSession session(*lpcf, std::move(faces));
  return session.Run(*layout, lpcf->hwndOwner) == IDOK;
}
