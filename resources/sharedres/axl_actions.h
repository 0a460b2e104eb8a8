// Symbols of the texts of the action language's event actions and of the
// script host in the shared resource library (axl_actions.rc).
#ifndef KORVANE_SHAREDRES_AXL_ACTIONS_H
#define KORVANE_SHAREDRES_AXL_ACTIONS_H

#define IDS_ERR_STRING_NOT_LOADED           1016
#define IDS_SCRIPT_EVENT_TIMEOUT            3001
#define IDS_ERR_UNKNOWN_WORMHOLE            12006
#define IDS_ERR_FIELD_NOT_PRESENT           12007
#define IDS_ERR_INVALID_MAP_ARGUMENT        12022
#define IDS_ERR_UNKNOWN_QUERY               12066
#define IDS_SCRIPT_EVENT_ERROR              12234
#define IDS_EXECUTION_SUCCESSFUL            12313
#define IDS_CONFIRM_LAUNCH_APP              12320
#define IDS_CONFIRM_OPEN_DOCUMENT           12321
#define IDS_ERR_VERB_REFUSED                12322
#define IDS_ERR_SQL_VALUE_IN_NAME           12323
#define IDS_ERR_SQL_WITHOUT_TEXT            12324
#define IDS_ERR_SQL_VALUE_IN_COMMENT        12325
#define IDS_ERR_SQL_QUESTION_MARK           12326
#define IDS_GLOBAL_PARAMETERS               30352
#define IDS_SCRIPT_ERROR                    30362
#define IDS_SCRIPT_TIMEOUT                  30363
#define IDS_SCRIPT_DISPATCH_ERROR           30364
#define IDS_SCRIPT_UNKNOWN_ERROR            30365
#define IDS_SCRIPT_HOST_NOT_LOADED          30371

// The script host's template: the script control, by class id.
#define IDD_SCRIPT_HOST                     15383
#define IDC_SCRIPT_CONTROL                  2049

#endif
