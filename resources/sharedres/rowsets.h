// Symbols of the texts of the ODBC database object, its rowsets and large
// objects (rowsets.rc).
#ifndef KORVANE_SHAREDRES_ROWSETS_H
#define KORVANE_SHAREDRES_ROWSETS_H

#define IDS_LO_COPY_DB_ERROR            229
#define IDS_ROWTYPE_DESCRIBE_ERROR      230
#define IDS_ROWTYPE_COLUMN_REFUSED      231
#define IDS_CALVERA_ROW_DB_ERROR        232
#define IDS_TRUSTED_LOGIN_UNAVAILABLE   233

#define IDS_LO_READ_FAILED              11051
#define IDS_LO_FILE_WRITE_FAILED        11052
#define IDS_CALVERA_BLOB_TOO_LARGE      30384

#endif
