/*
 * Puts a font name box and a font size box on a toolbar, beside a colour button whose picker lives
 * in a pop-up window. Sizes are held in twips, twentieths of a point, and converted to and from
 * the text shown. When a box loses the focus the bar first completes or corrects its text, then
 * tells its owner through WM_NOTIFY. Create makes the controls and PositionControls then lays the
 * boxes over separators of their width. The picker calls the bar back as its observer; the bar
 * sends the colour command and hides the pop-up.
 */
#include "client/korbench/shell/format_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "client/korbench/shell/korbench_app.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/controls/tool_bar_ctrl.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/window_dcs.h"
#include "platform/gdi/gdi.h"
#include "platform/user/bitmap_resources.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/winext_controls.h"
#include "winext/controls/control_resources.h"

IMPLEMENT_DYNAMIC(KcFormatBar, CToolBar)

BEGIN_MESSAGE_MAP(KcFormatBar, CToolBar)
ON_NOTIFY_REFLECT(TBN_DROPDOWN, OnDropDown)
END_MESSAGE_MAP()

namespace {
namespace format_bar {

// The sizes offered for a scalable font, in points.
constexpr int kStandardSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// Returning 1 keeps the enumeration going, for skipped fonts too; 0 would end it.
int CALLBACK AddFontFamily(const LOGFONTA* font, const TEXTMETRICA*, DWORD type, LPARAM box) {
  // Never the vertical (at-sign) forms nor the Macintosh ones.
  if (font->lfFaceName[0] == '@' || font->lfCharSet == MAC_CHARSET) return 1;
  reinterpret_cast<KcFontComboBoxEx*>(box)->AddFamily(*font, type);
  return 1;
}

int CALLBACK AddFontSize(const LOGFONTA*, const TEXTMETRICA* metrics, DWORD type, LPARAM box) {
  auto* sizes = reinterpret_cast<KcSizeComboBoxEx*>(box);
  // A bitmap font exists only at certain heights and is reported once for each, so every one is
  // added. At 96 pixels per inch, a height of 16 with 3 of leading gives 13 * 1440 / 96 = 195
  // twips.
  if ((type & RASTER_FONTTYPE) != 0) {
    // The character height without internal leading, in twips.
    sizes->AddSize(::MulDiv(metrics->tmHeight - metrics->tmInternalLeading, 1440, sizes->GetPixelsPerInch()));
    return 1;
  }
  // A scalable font takes any size, so the fixed list replaces whatever was added before, and the
  // 0 returned below ends the enumeration after this one call.
  sizes->ResetContent();
  for (int size : kStandardSizes) {
    CString text;
    text.Format("%d", size);
    const int index = sizes->AddString(text);
    // The item data holds twips, like that of the bitmap sizes: 12 points are stored as 240.
    if (index >= 0) sizes->SetItemData(index, static_cast<DWORD_PTR>(size * 20));
  }
  return 0;
}

// The boxes' character height, measured when a bar is made.
int listItemHeight = 0;

// Null when the box's parent is not a format bar; the key handling tests for that.
KcFormatBar* OwningBar(CWnd* box) { return dynamic_cast<KcFormatBar*>(box->GetParent()); }

// The pop-up's window class, shared with the combo boxes' drop-downs.
constexpr char kDropDownClass[] = "KORCBDROPDOWN";

// The button indexes whose places the boxes take.
constexpr int kNameButton = 0;
constexpr int kSizeButton = 2;

// IsChild is false for the window itself, hence the separate comparison.
bool IsWithin(HWND window, HWND outer) { return window != nullptr && (window == outer || ::IsChild(outer, window)); }

}  // namespace format_bar
}  // namespace

// ------------------------------------------------------------ the boxes

BOOL KcLocalComboBoxEx::PreTranslateMessage(MSG* pMsg) {
  // The key is usually meant for the edit field inside the box. Messages are offered to the parent
  // windows before they are dispatched, so the box can take the key before the field acts on it.
  if (pMsg->message == WM_KEYDOWN) {
    KcFormatBar* bar = format_bar::OwningBar(this);
    const bool alt = (::GetKeyState(VK_MENU) & 0x8000) != 0;
    const bool ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    switch (pMsg->wParam) {
      case VK_TAB:
        if (bar != nullptr) bar->FocusNextBox(this);
        return TRUE;
      case VK_RETURN:
      case VK_ESCAPE:
        // Return and Escape send the same code, so the owner cannot tell one from the other.
        if (bar != nullptr) bar->NotifyOwner(NM_RETURN);
        return TRUE;
      case VK_UP:
      case VK_DOWN:
        // A plain arrow key opens the closed list instead of changing the choice. With Alt or
        // Ctrl, or with the list open, the combo box handles the key itself.
        if (!alt && !ctrl && !GetDroppedState()) {
          ShowDropDown(TRUE);
          return TRUE;
        }
        break;
      default:
        break;
    }
  }
  return CComboBox::PreTranslateMessage(pMsg);
}

CString KcLocalComboBoxEx::GetTheText() const {
  CString text;
  if (GetSafeHwnd() == nullptr) return text;
  // The edit field shows the chosen item's text, and what was typed after
  // the choice.
  GetWindowText(text);
  return text;
}

void KcLocalComboBoxEx::SetTheText(const CString& text, bool prefix) {
  if (GetSafeHwnd() == nullptr) return;
  // An exact match, which ignores case, comes before a match on the first letters; so a full name
  // is not lost to a longer one that begins the same way.
  int found = text.IsEmpty() ? -1 : FindStringExact(-1, text);
  if (found < 0 && prefix && !text.IsEmpty()) found = FindString(-1, text);
  // Selecting -1 clears the edit field, so text that matches no entry has to be written after it.
  SetCurSel(found);
  if (found < 0) SetWindowText(text);
}

void KcLocalComboBoxEx::LimitTheText(int limit) {
  m_limit = limit;
  LimitText(limit);
}

KcFontComboBoxEx::KcFontComboBoxEx() = default;

KcFontComboBoxEx::~KcFontComboBoxEx() = default;

void KcFontComboBoxEx::FillFontList() {
  // ResetContent empties the edit field as well, so the text is saved here and put back once the
  // list is filled.
  const CString shown = GetTheText();
  // The items hold bare pointers to the descriptions, so they go before the descriptions are
  // freed.
  ResetContent();
  m_descriptions.clear();
  CClientDC screen(nullptr);
  LOGFONTA all{};
  all.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExA(screen.GetSafeHdc(), &all, format_bar::AddFontFamily, reinterpret_cast<LPARAM>(this), 0);
  SetTheText(shown, true);
}

void KcFontComboBoxEx::AddFamily(const LOGFONTA& font, DWORD type) {
  // With DEFAULT_CHARSET a family is reported once for each character set it supports; the first
  // report is kept and the others end here.
  if (FindStringExact(-1, font.lfFaceName) >= 0) return;
  auto description = std::make_unique<KcFontDescription>();
  description->faceName = font.lfFaceName;
  description->charSet = font.lfCharSet;
  description->pitchAndFamily = font.lfPitchAndFamily;
  description->typeFlags = (type & TRUETYPE_FONTTYPE) != 0 ? kTrueTypeFlag : 0;
  const int index = AddString(font.lfFaceName);
  // The description is still owned by the local pointer, which frees it on this return.
  if (index < 0) return;
  // The item points at the description itself, not at its place in the vector, so the pointer
  // stays good when the vector grows and moves its elements.
  SetItemData(index, reinterpret_cast<DWORD_PTR>(description.get()));
  m_descriptions.push_back(std::move(description));
}

// The result belongs to this box and lasts until the next FillFontList. Null for a name that is
// not in the list.
const KcFontDescription* KcFontComboBoxEx::FindDescription(const CString& name) const {
  if (GetSafeHwnd() == nullptr || name.IsEmpty()) return nullptr;
  const int index = FindStringExact(-1, name);
  if (index < 0) return nullptr;
  return reinterpret_cast<const KcFontDescription*>(GetItemData(index));
}

void KcFontComboBoxEx::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  // At least 15, the height of the type mark that DrawItem copies.
  lpMeasureItemStruct->itemHeight = static_cast<UINT>(std::max(15, KcFormatBar::GetListItemHeight()));
  CRect client;
  if (GetSafeHwnd() != nullptr) GetClientRect(&client);
  lpMeasureItemStruct->itemWidth = static_cast<UINT>(client.Width());
}

void KcFontComboBoxEx::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (lpDrawItemStruct->itemID == static_cast<UINT>(-1)) return;
  CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
  const CRect rect(lpDrawItemStruct->rcItem);
  const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
  dc->FillSolidRect(&rect, selected ? ::GetSysColor(COLOR_HIGHLIGHT) : dc->GetBkColor());
  const auto* description = reinterpret_cast<const KcFontDescription*>(lpDrawItemStruct->itemData);
  if (description != nullptr && (description->typeFlags & kTrueTypeFlag) != 0) {
    // Loaded when the first TrueType entry is drawn, then kept for later ones.
    if (m_typeMarks.GetSafeHandle() == nullptr) {
      const LPCTSTR resource = MAKEINTRESOURCE(IDB_FONT_TYPES);
      m_typeMarks.Attach(::LoadBitmap(AfxFindResourceHandle(resource, RT_BITMAP), resource));
    }
    CDC marks;
    if (m_typeMarks.GetSafeHandle() != nullptr && marks.CreateCompatibleDC(dc)) {
      // SRCAND leaves the background showing wherever the mark is white, so the mark also works
      // over the highlight.
      CBitmap* old = marks.SelectObject(&m_typeMarks);
      // The second mark, over what the entry shows.
      dc->BitBlt(rect.left, rect.top, 16, 15, &marks, 16, 0, SRCAND);
      // The bitmap must leave the memory DC before that is destroyed, as the next entry selects it
      // again.
      marks.SelectObject(old);
    }
  }
  CString text;
  GetLBText(static_cast<int>(lpDrawItemStruct->itemID), text);
  const COLORREF oldColour = dc->SetTextColor(::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  CRect textRect = rect;
  // The indent applies with or without a mark, so the names line up.
  textRect.left += kTextIndent;
  dc->DrawText(text, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldColour);
}

// Gives twips, or -1 for blank text and -2 for text that is not a number. "10.5" gives 210, and
// "12+" gives 240 because a plus sign may follow the number, while "12pt" gives -2. A negative
// number gives 0, which keeps it apart from the two codes.
int KcSizeComboBoxEx::ParseTwips(const CString& given) {
  const char* text = given.GetString();
  while (*text == ' ' || *text == '\t') ++text;
  if (*text == '\0') return -1;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text) return -2;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end != '\0' && *end != '+') return -2;
  if (value < 0) return 0;
  // Beyond any size the box takes; kept in range for the conversion.
  if (value > 1.0e6) return 20000000;
  // The fraction of a twip is cut off, not rounded.
  return static_cast<int>(value * 20.0);
}

CString KcSizeComboBoxEx::TwipsToPointString(int twips) {
  CString text;
  if (twips < 0) return text;
  // Rounds to the nearest half point: 195 twips give 200 / 10 = 20 halves, shown as "10", and 210
  // give 21, shown as "10.5".
  const long halfPoints = (static_cast<long>(twips) + 5) / 10;
  if (halfPoints % 2 == 0)
    text.Format("%ld", halfPoints / 2);
  else
    text.Format("%.1f", static_cast<double>(halfPoints) * 0.5);
  return text;
}

int KcSizeComboBoxEx::GetPointSize() const {
  const int twips = GetTwipSize();
  // The negative codes pass through undivided, as -2 / 20 would turn into a size of 0. Half points
  // are lost: 210 twips give 10.
  return twips < 0 ? twips : twips / 20;
}

void KcSizeComboBoxEx::SetTwipSize(int twips) {
  // A size shows as whole or half points: 10.4 reads 208 twips and shows
  // as 10.5.
  const CString text = TwipsToPointString(twips);
  // The field is rewritten only when its text differs, so the caret and selection survive a
  // repeated call.
  if (GetSafeHwnd() != nullptr && text != GetTheText()) SetTheText(text, false);
  // The exact twips are remembered, not the rounded ones shown. A negative value, as from a blank
  // box, shows as empty text and is remembered too.
  m_lastValidTwips = twips;
}

// Without a face name the list is left empty and only the text is put back.
void KcSizeComboBoxEx::FillSizes(const CString& faceName) {
  const CString shown = GetTheText();
  ResetContent();
  if (!faceName.IsEmpty()) {
    CClientDC screen(nullptr);
    // AddFontSize divides by this value while the enumeration below runs, so it is set first and
    // kept above zero.
    m_pixelsPerInch = std::max(1, screen.GetDeviceCaps(LOGPIXELSY));
    LOGFONTA family{};
    family.lfCharSet = DEFAULT_CHARSET;
    // Copying one character less than the array holds leaves its last zero in place as the
    // terminator.
    std::strncpy(family.lfFaceName, faceName.GetString(), LF_FACESIZE - 1);
    EnumFontFamiliesExA(screen.GetSafeHdc(), &family, format_bar::AddFontSize, reinterpret_cast<LPARAM>(this), 0);
  }
  SetTheText(shown, false);
}

// Keeps the list in numeric order by the item data, since as text "10" would come before "8". With
// 160 and 240 listed, 200 goes in at index 1. A size already there is not added twice, though
// different styles of a font may report it again.
void KcSizeComboBoxEx::AddSize(int twips) {
  int index = 0;
  const int count = GetCount();
  while (index < count && static_cast<int>(GetItemData(index)) < twips) ++index;
  if (index < count && static_cast<int>(GetItemData(index)) == twips) return;
  index = InsertString(index, TwipsToPointString(twips));
  if (index >= 0) SetItemData(index, static_cast<DWORD_PTR>(twips));
}

// -------------------------------------------------------------- the bar

int KcFormatBar::GetListItemHeight() { return format_bar::listItemHeight; }

KcFormatBar::~KcFormatBar() {
  // The picker is deleted with m_dropDown, after this body has run. Unregistering first keeps it
  // from calling a bar that is already half destroyed.
  if (KcColorPickerDropDown* picker = GetColorPicker()) picker->RemoveObserver(this);
}

BOOL KcFormatBar::Create(CWnd* pParentWnd, UINT nID) {
  if (!CreateEx(pParentWnd, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY,
                CRect(0, 0, 0, 0), nID) ||
      !LoadToolBar(IDR_FORMAT_BAR))
    return FALSE;
  CString title;
  title.LoadString(IDS_FORMAT_BAR_TITLE);
  SetWindowText(title);
  // The boxes' sizes come from their font's characters.
  CFont* font = CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
  {
    CClientDC screen(nullptr);
    CFont* old = screen.SelectObject(font);
    TEXTMETRIC metrics{};
    // Measured before the boxes are made, because the name box asks for its item height through
    // MeasureItem while it is being created, and the box widths are multiples of the character
    // width.
    if (screen.GetTextMetrics(&metrics)) {
      m_charWidth = std::max<int>(1, metrics.tmAveCharWidth);
      m_charHeight = std::max<int>(1, metrics.tmHeight);
      format_bar::listItemHeight = m_charHeight;
    }
    screen.SelectObject(old);
  }
  // The 200 in the rectangles below is the height with the list dropped down, not that of the
  // closed box. The size box has no CBS_SORT, as AddSize keeps its order.
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL;
  if (!m_nameBox.Create(style | CBS_SORT | CBS_HASSTRINGS | CBS_OWNERDRAWFIXED, CRect(0, 0, 32 * m_charWidth, 200), this,
                        ID_FONT_NAME_BOX) ||
      !m_sizeBox.Create(style, CRect(0, 0, 10 * m_charWidth, 200), this, ID_FONT_SIZE_BOX))
    return FALSE;
  m_nameBox.SetFont(font);
  m_sizeBox.SetFont(font);
  m_nameBox.LimitTheText(32);
  m_sizeBox.LimitTheText(4);
  m_nameBox.FillFontList();
  if (!m_dropDown.Create(this)) return FALSE;
  return TRUE;
}

void KcFormatBar::PositionControls() {
  if (m_nameBox.GetSafeHwnd() == nullptr) return;
  // The name box's edit field as high as the size box's.
  m_nameBox.SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), m_sizeBox.GetItemHeight(-1));
  for (const auto& [index, box] : {std::pair<int, CComboBox*>{format_bar::kNameButton, &m_nameBox},
                                   std::pair<int, CComboBox*>{format_bar::kSizeButton, &m_sizeBox}}) {
    CRect boxRect;
    box->GetWindowRect(&boxRect);
    // For a separator the last argument is a width in pixels, so the toolbar leaves as much room
    // as the box needs. Widening it shifts the items behind it, so the place is read only
    // afterwards and the name box is handled before the size box.
    SetButtonInfo(index, static_cast<UINT>(box->GetDlgCtrlID()), TBBS_SEPARATOR, boxRect.Width());
    CRect place;
    GetItemRect(index, &place);
    // Centres the box: in an item 24 high, a box of 21 sits (24 - 21) / 2 = 1 pixel down. A box
    // higher than the item starts at its top.
    const int top = place.top + std::max(0, (place.Height() - boxRect.Height()) / 2);
    box->SetWindowPos(nullptr, place.left, top, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  // With this style the arrow is a part of its own: pressing it sends TBN_DROPDOWN, while pressing
  // the rest of the button sends the plain command.
  GetToolBarCtrl().SetExtendedStyle(GetToolBarCtrl().GetExtendedStyle() | TBSTYLE_EX_DRAWDDARROWS);
  if (const int colour = CommandToIndex(ID_TEXT_COLOUR); colour >= 0)
    SetButtonStyle(colour, GetButtonStyle(colour) | TBBS_DROPDOWN);
}

CString KcFormatBar::GetFontNameText() const {
  CString text;
  if (m_nameBox.GetSafeHwnd() == nullptr) return text;
  // The edit field shows a chosen item's text too, and what was typed
  // after the choice.
  m_nameBox.GetWindowText(text);
  text.Trim();
  // Gives the list's own spelling of the name: typed "arial" comes back as "Arial" when that is
  // listed. A name not in the list is returned as typed, without outer blanks.
  for (int index = 0; index < m_nameBox.GetCount(); ++index) {
    CString item;
    m_nameBox.GetLBText(index, item);
    if (item.CompareNoCase(text) == 0) return item;
  }
  return text;
}

void KcFormatBar::SetFontNameText(const CString& name) { m_nameBox.SetTheText(name, false); }

int KcFormatBar::ParsePointSize(const CString& text) {
  const int twips = KcSizeComboBoxEx::ParseTwips(text);
  if (twips < 0) return twips;
  // Whole points, capped at the largest 16-bit value: "10.5" gives 210 / 20 = 10. The codes -1 and
  // -2 have passed through above.
  return std::min(twips / 20, 32767);
}

int KcFormatBar::GetPointSize() const {
  if (m_sizeBox.GetSafeHwnd() == nullptr) return -1;
  CString text;
  m_sizeBox.GetWindowText(text);
  return ParsePointSize(text);
}

void KcFormatBar::SetSizeText(const CString& text) {
  if (m_sizeBox.GetSafeHwnd() == nullptr) return;
  m_sizeBox.SetTheText(text, false);
  const int twips = KcSizeComboBoxEx::ParseTwips(text);
  // The text is shown whatever it is, but only a size within the limits becomes the one to fall
  // back to after a bad entry.
  if (twips >= kMinTwips && twips <= kMaxTwips) m_sizeBox.SetLastValidTwips(twips);
}

// The focus is normally in a box's inner edit field, so the box's descendants count as the box.
// The result is the box's control id, or 0 when neither has the focus.
UINT KcFormatBar::GetFocusedBox() const {
  const HWND focus = ::GetFocus();
  for (const CComboBox* box : {static_cast<const CComboBox*>(&m_nameBox), static_cast<const CComboBox*>(&m_sizeBox)})
    if (box->GetSafeHwnd() != nullptr && (focus == box->GetSafeHwnd() || ::IsChild(box->GetSafeHwnd(), focus)))
      return static_cast<UINT>(box->GetDlgCtrlID());
  return 0;
}

// Without a picker, or with no cell selected, the answer is true with colour 0, which is black.
// The picker's two special values give false and leave *colour untouched.
bool KcFormatBar::GetPickedColour(COLORREF* colour) const {
  KcColorPickerDropDown* picker = GetColorPicker();
  COLORREF picked = 0;
  if (picker != nullptr) {
    int cell = KcColorPickerDropDown::kNone;
    picker->GetCurrentSelection(cell);
    if (cell != KcColorPickerDropDown::kNone) picker->GetCurrentSelection(picked);
    if (picked == KcColorPickerDropDown::kNoColor || picked == KcColorPickerDropDown::kDefaultColor) return false;
  }
  if (colour != nullptr) *colour = picked;
  return true;
}

void KcFormatBar::SetPickedColour(COLORREF colour) {
  if (KcColorPickerDropDown* picker = GetColorPicker()) picker->SetCurrentSelection(colour);
}

void KcFormatBar::SetColorButtonImage(COLORREF colour) {
  // Kept even when the image cannot be changed, since a picker made later starts with this colour.
  m_currentColour = colour;
  const auto images = reinterpret_cast<HIMAGELIST>(SendMessage(TB_GETIMAGELIST));
  const int count = images != nullptr ? ImageList_GetImageCount(images) : 0;
  IMAGEINFO info{};
  if (count == 0 || !ImageList_GetImageInfo(images, count - 1, &info) || info.hbmImage == nullptr) return;
  // The colour bar under the letter of the last image (the colour button's).
  CClientDC barDc(this);
  CDC memory;
  if (!memory.CreateCompatibleDC(&barDc)) return;
  CBitmap* old = memory.SelectObject(CBitmap::FromHandle(info.hbmImage));
  const CRect image(info.rcImage);
  // Paints into the image list's own bitmap: rows 10 to 15 of the image, cut off at its bottom
  // edge when it is lower than 16.
  memory.FillSolidRect(CRect(image.left, image.top + 10, image.left + 16, std::min<int>(image.top + 16, image.bottom)),
                       colour);
  memory.SelectObject(old);
  if (const int button = CommandToIndex(ID_TEXT_COLOUR); button >= 0) {
    CRect place;
    GetItemRect(button, &place);
    // Changing the bitmap repaints nothing by itself, so the button is marked for drawing.
    InvalidateRect(&place, FALSE);
  }
}

void KcFormatBar::NotifyOwner(int code) {
  CWnd* owner = GetOwner();
  if (owner == nullptr) return;
  NMHDR header{};
  header.hwndFrom = m_hWnd;
  header.idFrom = GetDlgCtrlID();
  header.code = static_cast<UINT>(code);
  // The header lives on the stack, so it has to be sent, not posted. The owner has finished with
  // it when this returns.
  owner->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

void KcFormatBar::FocusNextBox(CWnd* from) {
  // From the name box on to the size box, and from anything else to the name box. When that box is
  // disabled the focus leaves the bar for its owner.
  CWnd* next = from == &m_nameBox ? static_cast<CWnd*>(&m_sizeBox) : static_cast<CWnd*>(&m_nameBox);
  if (next->GetSafeHwnd() != nullptr && next->IsWindowEnabled())
    next->SetFocus();
  else if (CWnd* owner = GetOwner())
    owner->SetFocus();
}

void KcFormatBar::OnFontSizeDropDown() {
  // The family of the name shown, when it is one of the list's.
  const KcFontDescription* description = m_nameBox.FindDescription(m_nameBox.GetTheText());
  // A name that is not in the list passes an empty face, which empties the size list.
  m_sizeBox.FillSizes(description != nullptr ? description->faceName : CString());
  const int twips = m_sizeBox.GetTwipSize();
  // Text that is blank or no number is replaced by the last remembered size; a readable one is
  // rewritten in its standard form, so "12.0" becomes "12".
  m_sizeBox.SetTwipSize(twips >= 0 ? twips : m_sizeBox.GetLastValidTwips());
}

void KcFormatBar::OnFontNameKillFocus() {
  CString text = m_nameBox.GetTheText();
  // Completes a partly typed name to the first entry beginning with it. This comes before the
  // notification, so the owner finds the completed name.
  m_nameBox.SetTheText(text, true);
  NotifyOwner(NM_KILLFOCUS);
}

void KcFormatBar::OnFontSizeKillFocus() {
  // The message box below takes the focus and can cause another kill-focus notification while this
  // one is still at work; the flag ends the nested call.
  if (m_checkingSize) return;
  m_checkingSize = true;
  int twips = m_sizeBox.GetTwipSize();
  UINT problem = 0;
  // Blank text, code -1, counts as no problem and stays blank.
  if (twips == -2)
    problem = IDS_INVALID_NUMBER;
  else if (twips >= 0 && (twips < kMinTwips || twips > kMaxTwips))
    problem = IDS_INVALID_FONT_SIZE;
  if (problem != 0) {
    KcUtils::KorMessageBox(LoadStudioString(problem), AfxGetAppName(), MB_OK | MB_ICONINFORMATION);
    twips = m_sizeBox.GetLastValidTwips();
  }
  // The box is corrected before the owner is told, so a rejected entry is already replaced by
  // then.
  m_sizeBox.SetTwipSize(twips);
  m_checkingSize = false;
  NotifyOwner(NM_KILLFOCUS);
}

BOOL KcFormatBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  // CBN_DROPDOWN arrives before the list is shown, so the sizes are in place when it opens.
  if (id == ID_FONT_SIZE_BOX && code == CBN_DROPDOWN) {
    OnFontSizeDropDown();
    return TRUE;
  }
  if (code == CBN_KILLFOCUS && (id == ID_FONT_NAME_BOX || id == ID_FONT_SIZE_BOX)) {
    if (id == ID_FONT_NAME_BOX)
      OnFontNameKillFocus();
    else
      OnFontSizeKillFocus();
    return TRUE;
  }
  return CToolBar::OnCommand(wParam, lParam);
}

void KcFormatBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  CToolBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
  // Fills the sizes for a name set by the program, without a drop-down. It holds off while the
  // name box has the focus, as the name may be half typed, and while the list already has entries.
  HWND focus = ::GetFocus();
  if (m_nameBox.GetSafeHwnd() == nullptr ||
      (focus != nullptr && (focus == m_nameBox.GetSafeHwnd() || ::IsChild(m_nameBox.GetSafeHwnd(), focus))))
    return;
  CString name = m_nameBox.GetTheText();
  name.TrimLeft();
  if (!name.IsEmpty() && m_sizeBox.GetCount() == 0) OnFontSizeDropDown();
}

// ------------------------------------------------------- colour drop-down

BOOL KcFormatBar::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // The toolbar control sends its notifications to its parent. Reflection brings them back to the
  // bar, where the message map's TBN_DROPDOWN entry can handle them.
  return korvane::afx::ReflectNotification(this, message, wParam, lParam, pResult);
}

void KcFormatBar::OnDropDown(NMHDR* pNotify, LRESULT* pResult) {
  *pResult = TBDDRET_DEFAULT;
  if (reinterpret_cast<const NMTOOLBAR*>(pNotify)->iItem == static_cast<int>(ID_TEXT_COLOUR)) ShowDropDown();
}

void KcFormatBar::ShowDropDown() {
  KcColorPickerDropDown* picker = GetColorPicker();
  const int button = CommandToIndex(ID_TEXT_COLOUR);
  if (picker == nullptr || button < 0) return;
  // Under the colour button's lower left corner.
  CRect place;
  GetItemRect(button, &place);
  ClientToScreen(&place);
  m_dropDown.SetWindowPos(nullptr, place.left, place.bottom, 0, 0,
                          SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // The pop-up was shown without being activated, so the focus is given explicitly. The picker
  // reports when it loses the focus, which is how the pop-up closes after a click elsewhere.
  picker->SetFocus();
  NotifyParentOpenedDropDown();
}

bool KcFormatBar::IsDropDownVisible() const {
  return m_dropDown.GetSafeHwnd() != nullptr && m_dropDown.IsWindowVisible();
}

void KcFormatBar::HideDropDown(bool applied, bool restoreFocus) {
  // A repeated call for a pop-up already hidden ends here, so the parent does not hear of one
  // closing twice.
  if (!IsDropDownVisible()) return;
  // The pop-up took the activation with the focus: the bar's frame takes
  // it back, or its clicks would go to activating it first.
  const bool wasActive = ::GetActiveWindow() == m_dropDown.GetSafeHwnd();
  m_dropDown.ShowWindow(SW_HIDE);
  // wasActive is read before the hiding, which itself moves the activation.
  if (CWnd* top = GetTopLevelParent(); wasActive && top != nullptr) ::SetActiveWindow(top->GetSafeHwnd());
  if (restoreFocus) SetFocus();
  NotifyParentClosedDropDown(applied);
}

// The caller owns the picker and has to delete it. The bar becomes its observer only after a
// successful creation, so a failed one has no callback to undo.
KcColorPickerDropDown* KcFormatBar::DoCreateDropDownCtrl(CWnd* parent) {
  auto* picker = new KcColorPickerDropDown;
  CString moreColours;
  moreColours.LoadString(IDS_MORE_COLORS);
  if (!picker->Create(parent, m_currentColour, nullptr, moreColours)) {
    delete picker;
    return nullptr;
  }
  picker->AddObserver(this);
  return picker;
}

void KcFormatBar::OnColorPickerAccept(KcColorPickerDropDown*) {
  // The scene editor applies the picker's selection on 32778.
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TEXT_COLOUR, 0), 0);
  // The command above was sent, not posted, so its handler has run before the pop-up is hidden and
  // the closing reported as applied.
  HideDropDown(true, false);
}

void KcFormatBar::OnColorPickerCancel(KcColorPickerDropDown*) { HideDropDown(false, false); }

void KcFormatBar::OnColorPickerKillFocus(KcColorPickerDropDown*, CWnd* newFocus) {
  const HWND focus = newFocus != nullptr ? newFocus->GetSafeHwnd() : nullptr;
  // A move of the focus within the bar or the pop-up keeps the picker open. Null, as when another
  // program takes the focus, counts as outside.
  if (format_bar::IsWithin(focus, m_hWnd) || format_bar::IsWithin(focus, m_dropDown.GetSafeHwnd())) return;
  HideDropDown(false, false);
}

BEGIN_MESSAGE_MAP(KcFormatBarDropDownWnd, CWnd)
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

KcFormatBarDropDownWnd::~KcFormatBarDropDownWnd() {
  // The picker is a child of this window, so it is destroyed before its parent and then deleted,
  // being owned here.
  if (m_picker != nullptr) {
    if (m_picker->GetSafeHwnd() != nullptr) m_picker->DestroyWindow();
    delete m_picker;
  }
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

bool KcFormatBarDropDownWnd::Create(KcFormatBar* owner) {
  m_owner = owner;
  if (!winext::RegisterPlainWindowClass(format_bar::kDropDownClass, IDC_ARROW)) return false;
  // Made without a size, since the picker that decides it needs this window as its parent first.
  // The bar's window as owner keeps the pop-up above it.
  if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_PALETTEWINDOW, format_bar::kDropDownClass, "",
                WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER, 0, 0, 0, 0, owner->GetSafeHwnd(), nullptr))
    return false;
  m_picker = owner->DoCreateDropDownCtrl(this);
  if (m_picker == nullptr) {
    DestroyWindow();
    return false;
  }
  CRect picker;
  m_picker->GetWindowRect(&picker);
  // The 2 extra pixels are the one-pixel border on each side: a picker of 120 by 90 gets a window
  // of 122 by 92, whose client area OnSize then fills with it exactly.
  SetWindowPos(nullptr, 0, 0, picker.Width() + 2, picker.Height() + 2, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

BOOL KcFormatBarDropDownWnd::PreTranslateMessage(MSG* pMsg) {
  // A key pressed with Alt comes as WM_SYSKEYDOWN, so both messages are let through for the Alt
  // and arrow case below.
  if ((pMsg->message != WM_KEYDOWN && pMsg->message != WM_SYSKEYDOWN) || !format_bar::IsWithin(pMsg->hwnd, m_hWnd))
    return CWnd::PreTranslateMessage(pMsg);
  switch (pMsg->wParam) {
    case VK_TAB:
      m_owner->HideDropDown(false, true);
      // The pop-up is hidden and the focus back on the bar by now, so the bar gets the Tab as if
      // it had been pressed there.
      if (!m_owner->PreTranslateMessage(pMsg)) m_owner->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
      return TRUE;
    case VK_RETURN:
      // Only closes: a colour is applied by choosing it.
      m_owner->HideDropDown(true, true);
      return TRUE;
    case VK_ESCAPE:
      m_owner->HideDropDown(false, true);
      return TRUE;
    case VK_UP:
    case VK_DOWN:
      // A plain arrow key goes on to the picker; only with Alt does it close the pop-up.
      if ((::GetKeyState(VK_MENU) & 0x8000) == 0) break;
      m_owner->HideDropDown(false, true);
      return TRUE;
    default:
      break;
  }
  return CWnd::PreTranslateMessage(pMsg);
}

void KcFormatBarDropDownWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // Sizes also arrive while the window is being created, before there is a picker.
  if (m_picker != nullptr && m_picker->GetSafeHwnd() != nullptr) m_picker->MoveWindow(0, 0, cx, cy);
}

void KcFormatBarDropDownWnd::OnSetFocus(CWnd* pOldWnd) {
  CWnd::OnSetFocus(pOldWnd);
  if (m_picker != nullptr && m_picker->GetSafeHwnd() != nullptr && m_picker->IsWindowVisible()) m_picker->SetFocus();
}

// Returns true when the press is dealt with, false when the default handling should follow. The
// point comes in this window's client coordinates and is turned into screen ones, so that it can
// be compared with other windows.
bool KcFormatBarDropDownWnd::OnPress(UINT message, UINT nFlags, CPoint point) {
  CPoint screen = point;
  ClientToScreen(&screen);
  CRect window;
  GetWindowRect(&window);
  if (!window.PtInRect(screen)) {
    // Outside: on to the window under the pointer, unless that is the bar.
    const HWND under = ::WindowFromPoint(screen);
    // A press over the bar is dropped, so it does not act on the buttons or boxes there.
    if (under != nullptr && !format_bar::IsWithin(under, m_owner->GetSafeHwnd())) {
      CPoint local = screen;
      ::ScreenToClient(under, &local);
      ::PostMessageA(under, message, nFlags, MAKELPARAM(local.x, local.y));
    }
    return true;
  }
  CRect pickerClient;
  m_picker->GetClientRect(&pickerClient);
  m_picker->ClientToScreen(&pickerClient);
  if (pickerClient.PtInRect(screen)) {
    // A right press on the picker is left to the default handling; a left one is passed on in the
    // picker's own coordinates.
    if (message != WM_LBUTTONDOWN) return false;
    CPoint local = screen;
    m_picker->ScreenToClient(&local);
    m_picker->SendMessage(message, nFlags, MAKELPARAM(local.x, local.y));
    return true;
  }
  // The picker's frame: only its scroll bars take a press.
  const LRESULT hit = m_picker->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
  // Non-client messages carry screen coordinates, so the point goes on unconverted, together with
  // the hit code that names the scroll bar.
  if (hit == HTVSCROLL || hit == HTHSCROLL)
    m_picker->SendMessage(message == WM_LBUTTONDOWN ? WM_NCLBUTTONDOWN : WM_NCRBUTTONDOWN, static_cast<WPARAM>(hit),
                          MAKELPARAM(screen.x, screen.y));
  return true;
}

void KcFormatBarDropDownWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  if (!OnPress(WM_LBUTTONDOWN, nFlags, point)) CWnd::OnLButtonDown(nFlags, point);
}

void KcFormatBarDropDownWnd::OnRButtonDown(UINT nFlags, CPoint point) {
  if (!OnPress(WM_RBUTTONDOWN, nFlags, point)) CWnd::OnRButtonDown(nFlags, point);
}
