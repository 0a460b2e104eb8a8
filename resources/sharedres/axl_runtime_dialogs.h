// Symbols of the running world's dialogs in the shared resource library
// (axl_runtime_dialogs.rc): Jump To and the run-time settings.
#ifndef KORVANE_SHAREDRES_AXL_RUNTIME_DIALOGS_H
#define KORVANE_SHAREDRES_AXL_RUNTIME_DIALOGS_H

// Jump To: with and without the context-help button.
#define IDD_JUMP_TO_VIEWPOINT_HELP          12318
#define IDD_JUMP_TO_VIEWPOINT               12319
#define IDC_JUMP_VIEWPOINT_LIST             2004
#define IDC_JUMP_EDIT_X                     2005
#define IDC_JUMP_EDIT_Y                     2006
#define IDC_JUMP_EDIT_ZOOM                  2007
#define IDC_JUMP_SCENE_COMBO                2008
#define IDC_JUMP_LABEL_X                    2035
#define IDC_JUMP_LABEL_Y                    2036
#define IDC_JUMP_LABEL_SCENE                2037
#define IDC_JUMP_LABEL_VIEWPOINTS           2038
#define IDC_JUMP_LABEL_ZOOM                 2039
#define IDC_JUMP_LOCATION_GROUP             2040

// The run-time settings: with and without the context-help button.
#define IDD_RUNTIME_SETTINGS_HELP           12320
#define IDD_RUNTIME_SETTINGS                12321
#define IDC_RUNTIME_SETTINGS_GRID           2010
#define IDC_RUNTIME_SETTINGS_DESCRIPTION    2011
#define IDC_RUNTIME_SETTINGS_LABEL          2012

// Texts.
#define IDS_SUPPLY_A_VALUE                  12048
#define IDS_INVALID_LOCATION_ENTRY          12058
#define IDS_INVALID_PARAMETER_VALUE         12035
#define IDS_RUNTIME_SETTINGS_COLUMNS        12210

#endif
