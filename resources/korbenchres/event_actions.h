// Ids of the element-action dialog: the dialog, its set-values and
// perform-action pages, the action pages laid over the perform-action
// page's placeholder (each page's template id is its control id) and
// their texts.
#ifndef KORBENCHRES_EVENT_ACTIONS_H
#define KORBENCHRES_EVENT_ACTIONS_H

#define IDD_EVENT_METHODS 17027
#define IDD_EVENT_ACTION_PAGE 17016
#define IDD_EVENT_SETTINGS_PAGE 17017
#define IDD_ACTION_JUMP_PAGE 17019

#define IDC_EVENT_OBJECT 7195
#define IDC_EVENT_NAME 7196
#define IDC_EVENT_TABS 7266
#define IDC_EVENT_APPLY 7267
#define IDC_ACTION_KIND 7136
#define IDC_ACTION_PLACEHOLDER 7137
#define IDC_PARAMETER_GRID 7207
#define IDC_SETTING_NEW 7199
#define IDC_SETTING_DELETE 7200
#define IDC_JUMP_SCENE 7027
#define IDC_JUMP_VIEWPOINT 7135

#define ID_OBJECT_EVENTS 47077

#define IDS_TAB_SET_VALUES 17212
#define IDS_TAB_PERFORM_ACTION 17275
#define IDS_ACTION_KIND_NAMES 17962
#define IDS_ASK_SAVE_ELEMENT_ACTION 17855
#define IDS_SETTINGS_COLUMNS 17971

#endif
