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

// The event sheet's context menu and its commands.
#define IDR_EVENT_SHEET_MENU 17222
#define ID_EDIT_METHOD 47120
#define ID_DELETE_METHOD 47121

#define IDS_VARIABLES_LABEL 2351
#define IDS_SCENE_PARAMETERS_SET 51861
#define IDC_VARIABLE_SET_LIST 47050
#define IDC_VARIABLE_LIST 47051
#define IDC_LINK_VARIABLE 47030
#define IDB_LINK_VARIABLE 170

#endif
