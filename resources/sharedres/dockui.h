// Resources of the docking library: the empty child dialog of a docking bar,
// the two dialogs of a tabbed docking bar (one tab control each), the flat
// button bar's glyphs and the colour list's entry that opens the colour
// dialog.
#ifndef KORVANE_SHAREDRES_DOCKUI_H
#define KORVANE_SHAREDRES_DOCKUI_H

#define IDD_SIZING_BAR_EMPTY            11001
// The menu of a right-button drop: Move Here, Copy Here, Cancel.
#define IDR_DROP_MENU                   11021
#define ID_DROP_COPY_HERE               30000
#define ID_DROP_MOVE_HERE               30001
#define ID_DROP_CANCEL                  30002
#define IDD_TABBED_BAR_TALL             15370
#define IDD_TABBED_BAR_WIDE             15371
#define IDC_TABBED_BAR_TABS             1004
#define IDB_FLAT_BAR_CLOSE              16001
#define IDB_FLAT_BAR_ARROW              16002
#define IDS_DOCKUI_MORE_COLORS                 17167
// The studio's output bar: its empty dialog and its context menu.
#define IDD_OUTPUT_BAR                  11000
#define IDR_OUTPUT_BAR_MENU             21126

#endif
