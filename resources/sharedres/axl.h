// Symbols of the action language's texts in the shared resource library
// (axl.rc).
#ifndef KORVANE_SHAREDRES_AXL_H
#define KORVANE_SHAREDRES_AXL_H

#define IDS_ERR_UNKNOWN_RESOURCE            1102
#define IDS_ERR_INVALID_ARGUMENT            12003
#define IDS_ERR_PARAMETER_NOT_INITIALIZED   12012
#define IDS_ERR_COLUMN_READ_ONLY            12014
#define IDS_ERR_DIVIDE_BY_ZERO              12024
#define IDS_ERR_UNKNOWN_IDENTIFIER          12032
#define IDS_ERR_UNKNOWN_STOCK_IMAGE         12038
#define IDS_ERR_CANNOT_CAST                 12046
#define IDS_ERR_SUBFIELD_OF_UNINITIALIZED   12049
#define IDS_WARN_NULL_COLUMN_VALUE          12065
#define IDS_NULL_VALUE                      15210

#endif
