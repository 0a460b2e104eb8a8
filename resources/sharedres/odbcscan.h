// Symbols of the texts of the catalogue importer (odbcscan.rc).
#ifndef KORVANE_SHAREDRES_ODBCSCAN_H
#define KORVANE_SHAREDRES_ODBCSCAN_H

// A driver's diagnostic: native code, SQL state, message.
#define IDS_ODBCFETCH_SQL_ERROR         30003
// Any other failure of the fetch layer.
#define IDS_ODBCFETCH_OTHER_ERROR       30004

#endif
