// Ids of the object inspector (its object list, property and event sheets
// and their tabs), the data-template window's selector tree and the
// variables bar of a scene frame.
#ifndef KORBENCHRES_INSPECTOR_H
#define KORBENCHRES_INSPECTOR_H

#define IDC_OBJECT_LIST 7154
#define IDC_PROPERTY_SHEET 7155
#define IDC_PROPERTY_VALUE_EDIT 7157
#define IDC_EVENT_SHEET 7206
#define IDS_EVENTS_TAB 17258
#define IDS_PROPERTY_VALUE_ERROR 17159
#define IDS_OBJECT_INSPECTOR_HELP 17126
#define IDC_PROPERTY_VALUE_EDITOR 7401
// The property sheet's tree pictures: ten images 22 x 16, the row markers
// 0 to 8 and the vertical connector 9.
#define IDB_PROPERTY_TREE 21122

// The property editing controls' file dialog: its title and filters.
#define IDS_SELECT_A_FILE 21116
#define IDS_ALL_FILES_FILTER 21119
#define IDS_ANIMATED_GIF_FILTER 15393
#define IDS_DOCUMENT_FILE_FILTER 51699
#define IDS_MOVIE_FILE_FILTER 51700

// The formula bar's insert-function and insert-variable dialogs.
#define IDD_INSERT_FUNCTION 21125
#define IDC_FUNCTION_CATEGORIES 7204
#define IDC_FUNCTION_LIST 8100
#define IDC_FUNCTION_SIGNATURE 8101
#define IDC_FUNCTION_DESCRIPTION 8102
#define IDD_INSERT_VARIABLE 21126
#define IDC_VARIABLE_NAMES 7149
#define IDC_VARIABLE_TYPE_CAPTION 8103
#define IDC_VARIABLE_TYPE 8039
#define IDS_UNKNOWN_VARIABLE_NAME 17559

// The insert-table dialog of tables and crosstabs.
#define IDD_INSERT_TABLE 30062
#define IDC_TABLE_ROWS 8223
#define IDC_TABLE_ROWS_SPIN 8224
#define IDC_TABLE_COLUMNS 8225
#define IDC_TABLE_COLUMNS_SPIN 8226
#define IDC_TABLE_ALIGNMENT 8227
#define IDC_TABLE_MIN_WIDTH 7234
#define IDS_TABLE_SIZE_RANGE 21173

// The event sheet's context menu and its commands.
#define IDR_EVENT_SHEET_MENU 17222
#define ID_EDIT_METHOD 47120
#define ID_DELETE_METHOD 47121

#define IDS_VARIABLES_LABEL 2351
#define IDS_SCENE_PARAMETERS_SET 51861
// A 3D control's settings it refused in a copy to or from its node.
#define IDS_CONTROL_SETTINGS_REFUSED 51876
#define IDC_VARIABLE_SET_LIST 47050
#define IDC_VARIABLE_LIST 47051
#define IDC_LINK_VARIABLE 47030
#define IDB_LINK_VARIABLE 170

#endif
