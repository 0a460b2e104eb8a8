// Symbols of the data-source texts and dialog of the shared resource library
// (datasources.rc).
#ifndef KORVANE_SHAREDRES_DATASOURCES_H
#define KORVANE_SHAREDRES_DATASOURCES_H

// The description given to a data source of the host query server.
#define IDS_JOV_DSN_DESCRIPTION         219

// A file that cannot be opened.
#define IDS_ERR_OPEN_FILE               11057

// Recreating a data source from its saved image.
#define IDS_DSN_DRIVER_NOT_FOUND        30385
#define IDS_DSN_DRIVER_FILE_NOT_FOUND   30386
#define IDS_DSN_CALVERA_CREATED         30387
#define IDS_DSN_CALVERA_DIFFERENT       30388
#define IDS_DSN_CALVERA_SAVED_SETTINGS  30389
#define IDS_DSN_NAME_INVALID            30390
#define IDS_DSN_TYPE_NOT_CREATABLE      30391
#define IDS_DSN_NOT_WRITTEN             30392

// The data-source selection dialog.
#define IDD_DATASOURCE_SELECTION        11129
#define IDC_DATASOURCE_SHOW_AT_STARTUP  8114
#define IDC_DATASOURCE_LIST             8115
// Opens the ODBC administrator, after which the list is read again.
#define IDC_DATASOURCE_ADMINISTER       8116

#endif
