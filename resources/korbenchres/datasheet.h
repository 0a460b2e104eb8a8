// The data sheet's strings.
#pragma once

#define IDS_DATASHEET_LOAD_FAILED      17219
#define IDS_DATASHEET_LOADING          17250
#define IDS_DATASHEET_LOADED_ROWS      17251
#define IDS_DATASHEET_ROW_LIMIT        17328
#define IDS_DATASHEET_DBMS_ERROR       17619
#define IDS_DATASHEET_NO_ROWS          17808
#define IDS_DATASHEET_CANCELLED        17863
#define IDS_DATASHEET_NO_RESULTS       51801
#define IDS_DATASHEET_VALUES_CUT       51943
#define IDS_DATASHEET_ASK_DEFAULT      19043
#define ID_DELETE_QUERY                47027
// The data sheet's right-button menu: its first submenu switches pages.
#define IDR_DATASHEET_POPUP            21305
