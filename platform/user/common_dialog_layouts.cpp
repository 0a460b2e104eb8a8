/*
 * Builds the in-memory templates of the built-in print, print setup, page setup, colour, font,
 * folder and find dialogs. Each accessor holds a table of control rows, which goes through Layout
 * to BuiltInLayout and comes back as a DialogTemplate with one item per row. The result is a
 * function-local static, built on the first call and then shared by every caller through a const
 * reference. Row order is behaviour as well as appearance, since tab order, radio groups and label
 * shortcuts all follow it.
 */
#include "platform/user/common_dialog_layouts.h"

#include <initializer_list>

#include "platform/user/common_dialog_ids.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

namespace korvane::user {
namespace {

// The predefined class ordinals of the dialog template format. None is 0, which lets BuiltInLayout
// read 0 as "class given by name".
constexpr WORD kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kListBox = 0x83, kComboBox = 0x85;
constexpr DWORD kVisible = WS_CHILD | WS_VISIBLE;
// For controls that no code looks up. The cast in BuiltInLayout turns it into 0xFFFFFFFF, the
// customary id of static items, which may repeat within a dialog.
constexpr int kNoId = -1;

using ItemLayout = BuiltInItem;

// BuiltInLayout is defined further down, so this call relies on its declaration in the header.
DialogTemplate Layout(const char* title, short cx, short cy, std::initializer_list<ItemLayout> items) {
  return BuiltInLayout(title, cx, cy, items);
}

// WS_GROUP on a label also closes the group before it: in the print dialog "&from:" ends the run
// of radio buttons begun by "&All".
constexpr DWORD kLabel = SS_LEFT | WS_GROUP;
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_TABSTOP | WS_GROUP;
// Opens a radio group. The kRadio rows after it belong to it until the next row with WS_GROUP, so
// a kRadio row moved past such a row would no longer be cleared when another button is chosen.
constexpr DWORD kFirstRadio = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
constexpr DWORD kRadio = BS_AUTORADIOBUTTON;
// ES_NUMBER limits typing to digits but sets no upper bound, so 999 can be typed into a colour
// field; the range is for the reader of the field to check.
constexpr DWORD kNumber = WS_BORDER | WS_TABSTOP | WS_GROUP | ES_NUMBER | ES_AUTOHSCROLL;
// As kNumber but without ES_NUMBER, which would refuse the decimal separator in a margin such as
// 2.5.
constexpr DWORD kDecimal = WS_BORDER | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL;

}  // namespace

// Sizes and positions are in dialog units, a quarter of the font's average character width across
// and an eighth of its height down: 276 by 168 is about 69 characters by 21 lines.
DialogTemplate BuiltInLayout(const char* title, short cx, short cy, std::initializer_list<BuiltInItem> items) {
  DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  dialog.cx = cx;
  dialog.cy = cy;
  dialog.title = title;
  // Goes with DS_SETFONT above, which announces a font in the template. Changing the font rescales
  // the whole dialog, as the units derive from it.
  dialog.hasFont = true;
  dialog.pointSize = 8;
  dialog.faceName = "MS Shell Dlg";
  for (const BuiltInItem& layout : items) {
    DialogItem item;
    // Rows give only what is particular to them; a row cannot make its control hidden, because
    // WS_VISIBLE is always added.
    item.style = kVisible | layout.style;
    item.x = layout.x;
    item.y = layout.y;
    item.cx = layout.cx;
    item.cy = layout.cy;
    item.id = static_cast<DWORD>(layout.id);
    // An ordinal wins over a name: className is read only when classOrdinal is 0, and a null name
    // then becomes an empty one.
    if (layout.classOrdinal != 0) {
      item.className.isOrdinal = true;
      item.className.ordinal = layout.classOrdinal;
    } else {
      item.className.text = layout.className != nullptr ? layout.className : "";
    }
    item.title.text = layout.text;
    // Appending keeps the row order, which becomes the tab order.
    dialog.items.push_back(std::move(item));
  }
  return dialog;
}

// A label's shortcut moves to the next control that takes the focus, so each label must stay
// directly before its field. The printer list's height of 80 includes its dropped part, which is
// why it seems to overlap the rows below.
const DialogTemplate& PrintDialogLayout() {
  static const DialogTemplate layout = Layout(
      "Print", 276, 168,
      {
          {kButton, "Printer", BS_GROUPBOX, kNoId, 7, 4, 262, 46},
          {kStatic, "&Name:", kLabel, kNoId, 14, 18, 34, 8},
          {kComboBox, "", kList, IDC_PRINT_PRINTER_NAME, 50, 16, 212, 80},
          {kStatic, "Where:", kLabel, kNoId, 14, 34, 34, 8},
          {kStatic, "", SS_LEFTNOWORDWRAP | SS_NOPREFIX | WS_GROUP, IDC_PRINT_PRINTER_WHERE, 50, 34, 212, 8},
          {kButton, "Print range", BS_GROUPBOX, kNoId, 7, 56, 150, 78},
          {kButton, "&All", kFirstRadio, IDC_PRINT_ALL, 14, 70, 100, 10},
          {kButton, "Se&lection", kRadio, IDC_PRINT_SELECTION, 14, 86, 100, 10},
          {kButton, "Pa&ges", kRadio, IDC_PRINT_PAGES, 14, 102, 36, 10},
          {kStatic, "&from:", kLabel, kNoId, 52, 103, 20, 8},
          {kEdit, "", kNumber, IDC_PRINT_FROM, 72, 101, 26, 12},
          {kStatic, "&to:", kLabel, kNoId, 104, 103, 14, 8},
          {kEdit, "", kNumber, IDC_PRINT_TO, 120, 101, 26, 12},
          {kButton, "Copies", BS_GROUPBOX, kNoId, 163, 56, 106, 78},
          {kStatic, "Number of &copies:", kLabel, kNoId, 170, 72, 62, 8},
          {kEdit, "", kNumber, IDC_PRINT_COPIES, 234, 70, 28, 12},
          {kButton, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, IDOK, 159, 146, 50, 14},
          {kButton, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, 219, 146, 50, 14},
      });
  return layout;
}

// Uses the same control ids as the print and page setup layouts for the printer, paper and
// orientation, so code working by id fits them all.
const DialogTemplate& PrintSetupDialogLayout() {
  static const DialogTemplate layout = Layout(
      "Print Setup", 276, 138,
      {
          {kButton, "Printer", BS_GROUPBOX, kNoId, 7, 4, 262, 46},
          {kStatic, "&Name:", kLabel, kNoId, 14, 18, 34, 8},
          {kComboBox, "", kList, IDC_PRINT_PRINTER_NAME, 50, 16, 212, 80},
          {kStatic, "Where:", kLabel, kNoId, 14, 34, 34, 8},
          {kStatic, "", SS_LEFTNOWORDWRAP | SS_NOPREFIX | WS_GROUP, IDC_PRINT_PRINTER_WHERE, 50, 34, 212, 8},
          {kButton, "Paper", BS_GROUPBOX, kNoId, 7, 56, 170, 50},
          {kStatic, "Si&ze:", kLabel, kNoId, 14, 72, 30, 8},
          {kComboBox, "", kList, IDC_PAGE_PAPER_SIZE, 46, 70, 124, 100},
          {kButton, "Orientation", BS_GROUPBOX, kNoId, 183, 56, 86, 50},
          {kButton, "P&ortrait", kFirstRadio, IDC_PAGE_PORTRAIT, 190, 70, 72, 10},
          {kButton, "L&andscape", kRadio, IDC_PAGE_LANDSCAPE, 190, 86, 72, 10},
          {kButton, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, IDOK, 159, 116, 50, 14},
          {kButton, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, 219, 116, 50, 14},
      });
  return layout;
}

// The Margins box has a real id, unlike the other group boxes here, because its title is changed
// to name the unit.
const DialogTemplate& PageSetupDialogLayout() {
  static const DialogTemplate layout = Layout(
      "Page Setup", 240, 126,
      {
          {kButton, "Paper", BS_GROUPBOX, kNoId, 7, 4, 226, 34},
          {kStatic, "Si&ze:", kLabel, kNoId, 14, 20, 30, 8},
          {kComboBox, "", kList, IDC_PAGE_PAPER_SIZE, 46, 18, 180, 100},
          {kButton, "Orientation", BS_GROUPBOX, kNoId, 7, 44, 70, 50},
          {kButton, "P&ortrait", kFirstRadio, IDC_PAGE_PORTRAIT, 14, 58, 56, 10},
          {kButton, "L&andscape", kRadio, IDC_PAGE_LANDSCAPE, 14, 74, 56, 10},
          {kButton, "Margins", BS_GROUPBOX, IDC_PAGE_MARGINS, 83, 44, 150, 50},
          {kStatic, "&Left:", kLabel, kNoId, 90, 60, 26, 8},
          {kEdit, "", kDecimal, IDC_PAGE_LEFT, 118, 58, 36, 12},
          {kStatic, "&Right:", kLabel, kNoId, 160, 60, 28, 8},
          {kEdit, "", kDecimal, IDC_PAGE_RIGHT, 190, 58, 36, 12},
          {kStatic, "&Top:", kLabel, kNoId, 90, 76, 26, 8},
          {kEdit, "", kDecimal, IDC_PAGE_TOP, 118, 74, 36, 12},
          {kStatic, "&Bottom:", kLabel, kNoId, 160, 76, 28, 8},
          {kEdit, "", kDecimal, IDC_PAGE_BOTTOM, 190, 74, 36, 12},
          {kButton, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, IDOK, 123, 104, 50, 14},
          {kButton, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, 183, 104, 50, 14},
      });
  return layout;
}

// The colour list has no LBS_SORT, so entries stay in the order they are added.
const DialogTemplate& ColorDialogLayout() {
  static const DialogTemplate layout = Layout(
      "Color", 226, 150,
      {
          {kStatic, "&Basic colors:", kLabel, kNoId, 7, 6, 100, 8},
          {kListBox, "", LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_GROUP, IDC_COLOR_BASIC, 7, 16, 100, 104},
          {kStatic, "", SS_LEFT | SS_SUNKEN | WS_GROUP, IDC_COLOR_SAMPLE, 116, 16, 102, 40},
          {kStatic, "&Red:", kLabel, kNoId, 116, 66, 40, 8},
          {kEdit, "", kNumber, IDC_COLOR_RED, 160, 64, 30, 12},
          {kStatic, "&Green:", kLabel, kNoId, 116, 82, 40, 8},
          {kEdit, "", kNumber, IDC_COLOR_GREEN, 160, 80, 30, 12},
          {kStatic, "Bl&ue:", kLabel, kNoId, 116, 98, 40, 8},
          {kEdit, "", kNumber, IDC_COLOR_BLUE, 160, 96, 30, 12},
          {kButton, "&Add to Custom Colors", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, IDC_COLOR_ADDCUSTOM, 116, 112, 102, 14},
          {kButton, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, IDOK, 112, 130, 50, 14},
          {kButton, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, 168, 130, 50, 14},
      });
  return layout;
}

// The size box is CBS_DROPDOWN, so a size missing from the list can be typed; face, style and
// colour can only be picked.
const DialogTemplate& FontDialogLayout() {
  static const DialogTemplate layout = Layout(
      "Font", 270, 170,
      {
          {kStatic, "&Font:", kLabel, kNoId, 7, 6, 110, 8},
          {kComboBox, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, IDC_FONT_FACE, 7, 16, 110, 120},
          {kStatic, "F&ont style:", kLabel, kNoId, 124, 6, 70, 8},
          {kComboBox, "", kList, IDC_FONT_STYLE, 124, 16, 74, 80},
          {kStatic, "&Size:", kLabel, kNoId, 205, 6, 58, 8},
          {kComboBox, "", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP | WS_GROUP, IDC_FONT_SIZE, 205, 16, 58, 120},
          {kButton, "Effects", BS_GROUPBOX, kNoId, 7, 38, 110, 70},
          {kButton, "Stri&keout", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, IDC_FONT_STRIKEOUT, 14, 52, 90, 10},
          {kButton, "&Underline", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, IDC_FONT_UNDERLINE, 14, 66, 90, 10},
          {kStatic, "&Color:", kLabel, kNoId, 14, 80, 90, 8},
          {kComboBox, "", kList, IDC_FONT_COLOR, 14, 90, 96, 100},
          {kButton, "Sample", BS_GROUPBOX, kNoId, 124, 38, 139, 70},
          {kStatic, "AaBbYyZz", SS_CENTER | SS_NOPREFIX | WS_GROUP, IDC_FONT_SAMPLE, 130, 52, 127, 50},
          {kButton, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, IDOK, 156, 150, 50, 14},
          {kButton, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, 213, 150, 50, 14},
      });
  return layout;
}

// SS_NOPREFIX shows an ampersand in the caller's text or a folder name as it is, not as a shortcut
// underline. The text's height of 16 units holds two lines, the folder's 8 just one.
const DialogTemplate& FolderBrowserLayout() {
  static const DialogTemplate layout = Layout(
      "Browse for Folder", 227, 190,
      {
          {kStatic, "", SS_LEFT | SS_NOPREFIX, IDC_BROWSE_TEXT, 7, 7, 213, 16},
          {kStatic, "", SS_LEFT | SS_NOPREFIX, IDC_BROWSE_FOLDER, 7, 26, 213, 8},
          {kListBox, "", LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER | WS_TABSTOP, IDC_BROWSE_FOLDERS, 7, 37, 213,
           110},
          {kStatic, "F&older:", kLabel, kNoId, 7, 153, 30, 8},
          {kEdit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, IDC_BROWSE_EDIT, 40, 151, 180, 12},
          {kButton, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, IDOK, 114, 170, 50, 14},
          {kButton, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, 170, 170, 50, 14},
      });
  return layout;
}

// "Find Next" carries IDOK and is the default button, so Enter starts a search and arrives as
// IDOK. Its WS_GROUP also ends the Up and Down pair.
const DialogTemplate& FindDialogLayout() {
  static const DialogTemplate layout = Layout(
      "Find", 236, 62,
      {
          {kStatic, "Fi&nd what:", kLabel, kNoId, 6, 8, 42, 8},
          {kEdit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, IDC_FIND_WHAT, 50, 6, 126, 12},
          {kButton, "Match &whole word only", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, IDC_FIND_WHOLE_WORD, 6, 26, 100,
           10},
          {kButton, "Match &case", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, IDC_FIND_MATCH_CASE, 6, 42, 64, 10},
          {kButton, "Direction", BS_GROUPBOX, IDC_FIND_DIRECTION, 108, 22, 68, 34},
          {kButton, "&Up", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, IDC_FIND_UP, 114, 36, 26, 10},
          {kButton, "&Down", BS_AUTORADIOBUTTON, IDC_FIND_DOWN, 142, 36, 32, 10},
          {kButton, "&Find Next", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, IDOK, 182, 5, 50, 14},
          {kButton, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, 182, 23, 50, 14},
      });
  return layout;
}

}  // namespace korvane::user
