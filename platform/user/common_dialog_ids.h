// The control ids of the print and page setup dialogs (platform/user/
// common_dialogs.h). A template of either dialog, the built-in one or a
// caller's own, holds the controls it shows under these ids: the dialog fills
// and reads each one the template has and leaves the template's other
// controls to the caller's hook. Plain numbers, so that resource scripts use
// them too (tools/krc knows them).
#pragma once

// The print dialog.
#define IDC_PRINT_PRINTER_NAME 1100   // combo box (drop-down list): the printers
#define IDC_PRINT_PRINTER_WHERE 1101  // static: where the printer's output goes
#define IDC_PRINT_ALL 1102            // radio buttons: the page range
#define IDC_PRINT_SELECTION 1103
#define IDC_PRINT_PAGES 1104
#define IDC_PRINT_FROM 1105           // edits: the first and last page
#define IDC_PRINT_TO 1106
#define IDC_PRINT_COPIES 1107         // edit: the number of copies

// The page setup dialog.
#define IDC_PAGE_PAPER_SIZE 1120  // combo box (drop-down list): the paper sizes
#define IDC_PAGE_PORTRAIT 1121    // radio buttons: the orientation
#define IDC_PAGE_LANDSCAPE 1122
#define IDC_PAGE_MARGINS 1123     // group box of the margins; its title names their unit
#define IDC_PAGE_LEFT 1124        // edits: the margins
#define IDC_PAGE_RIGHT 1125
#define IDC_PAGE_TOP 1126
#define IDC_PAGE_BOTTOM 1127

// The colour dialog.
#define IDC_COLOR_BASIC 1140      // list box: the named basic colours
#define IDC_COLOR_RED 1141        // edits: the colour's parts, 0 to 255
#define IDC_COLOR_GREEN 1142
#define IDC_COLOR_BLUE 1143
#define IDC_COLOR_SAMPLE 1144     // static: shows the colour
#define IDC_COLOR_ADDCUSTOM 1145  // button: the colour into the next custom colour

// The font dialog.
#define IDC_FONT_FACE 1160       // combo box (drop-down list): the installed faces
#define IDC_FONT_STYLE 1161      // combo box (drop-down list): Regular, Italic, Bold, Bold Italic
#define IDC_FONT_SIZE 1162       // combo box (drop-down): the size in points
#define IDC_FONT_STRIKEOUT 1163  // check boxes: the effects (with CF_EFFECTS)
#define IDC_FONT_UNDERLINE 1164
#define IDC_FONT_COLOR 1165      // combo box (drop-down list): the named colours
#define IDC_FONT_SAMPLE 1166     // static: a sample in the font

// The folder browser.
#define IDC_BROWSE_TEXT 1180     // static: the caller's text
#define IDC_BROWSE_FOLDER 1181   // static: the folder shown
#define IDC_BROWSE_FOLDERS 1182  // list box: its folders, ".." first
#define IDC_BROWSE_EDIT 1183     // edit: a folder typed, taken in place of the one shown

// The find dialog.
#define IDC_FIND_WHAT 1200        // edit: the text to find
#define IDC_FIND_WHOLE_WORD 1201  // check boxes: whole words only, letter case counts
#define IDC_FIND_MATCH_CASE 1202
#define IDC_FIND_DIRECTION 1203   // group box of the direction
#define IDC_FIND_UP 1204          // radio buttons: the direction
#define IDC_FIND_DOWN 1205
