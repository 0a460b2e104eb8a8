// Symbols of the action language's texts in the shared resource library
// (axl.rc).
#ifndef KORVANE_SHAREDRES_AXL_H
#define KORVANE_SHAREDRES_AXL_H

// Numbers the action language's errors, its warning, the IDS_XFL_ group and the text for a null
// value. Gaps here are not free numbers, because the other headers of the same library fill some
// of them: 12065 is here, 12066 in axl_actions.h, 12067 in axl_forms.h and 12068 in axl_data.h.
#define IDS_ERR_UNKNOWN_RESOURCE            1102
#define IDS_ERR_LIBRARY_NOT_FOUND           11062
#define IDS_ERR_INVALID_ARGUMENT            12003
#define IDS_ERR_UNKNOWN_VIEWER_CLASS        12011
#define IDS_ERR_PARAMETER_NOT_INITIALIZED   12012
#define IDS_ERR_COLUMN_READ_ONLY            12014
#define IDS_ERR_NO_TREE_RELATIONSHIP        12019
#define IDS_ERR_INVALID_ARGUMENT_LIST       12020
#define IDS_ERR_INVALID_SEQUENCE_INDEX      12021
#define IDS_ERR_NO_SERIES_ROWS              12023
#define IDS_ERR_DIVIDE_BY_ZERO              12024
#define IDS_ERR_UNKNOWN_IDENTIFIER          12032
#define IDS_ERR_UNKNOWN_STOCK_IMAGE         12038
#define IDS_ERR_CANNOT_CAST                 12046
#define IDS_ERR_SUBFIELD_OF_UNINITIALIZED   12049
#define IDS_WARN_NULL_COLUMN_VALUE          12065
#define IDS_ERR_LIBRARY_UNAVAILABLE         12075
#define IDS_ERR_NO_AGGREGATES               12076
#define IDS_XFL_OVERFLOW                    12077
#define IDS_XFL_UNDERFLOW                   12078
// Separate from IDS_ERR_DIVIDE_BY_ZERO (12024), so rewording one leaves the other as it was.
#define IDS_XFL_DIVIDE_BY_ZERO              12079
#define IDS_XFL_DOMAIN                      12080
#define IDS_XFL_SIGNIFICANCE                12081
#define IDS_XFL_ILLEGAL_ARGUMENT            12082
#define IDS_XFL_MISSING_ARGUMENT            12083
#define IDS_XFL_UNEXPECTED_ARGUMENT         12084
#define IDS_XFL_UNKNOWN_FUNCTION            12085
// Lies inside the IDS_XFL_ span of 12077 to 12088, so a range test for that group also catches
// this id.
#define IDS_ERR_FUNCTION_FAILED             12086
#define IDS_XFL_OUT_OF_MEMORY               12087
#define IDS_XFL_TOO_FEW_POINTS              12088
#define IDS_NULL_VALUE                      15210

#endif
