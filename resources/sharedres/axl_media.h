// Symbols of the texts and dialogs of the media player and the animated
// picture in the shared resource library (axl_media.rc).
#ifndef KORVANE_SHAREDRES_AXL_MEDIA_H
#define KORVANE_SHAREDRES_AXL_MEDIA_H

// The media player object: its host's template, its texts, its properties
// (31889 to 31892 name the text box's rows, so the first four take ids of
// their own) and its events (12234 "Error" is the script event's text).
#define IDD_ACTIVE_MOVIE_HOST               12317
#define IDC_ACTIVE_MOVIE                    2003
#define IDS_ERR_MEDIA_NOT_LOADED            12031
#define IDS_ERR_MOVIE_POSITION              11064
#define IDS_MOVIE_LOADING                   12310
#define IDS_MOVIE_LOADED                    12311
#define IDS_PROP_MOVIE_DOCUMENT             31920
#define IDS_PROP_START_POSITION             31921
#define IDS_PROP_STOP_POSITION              31922
#define IDS_PROP_AUTO_PLAY                  31923
#define IDS_PROP_AUTO_SIZE_WND              31893
#define IDS_PROP_SHOW_VCR_CONTROLS          31894
#define IDS_PROP_CONTINUOUS_PLAY            31895
#define IDS_EVENT_READY_STATE_CHANGE        12227
#define IDS_EVENT_STATE_CHANGE              12228
#define IDS_EVENT_POSITION_CHANGE           12229
#define IDS_EVENT_TIMER                     12230
#define IDS_EVENT_OPEN_COMPLETE             12231
#define IDS_EVENT_DISPLAY_MODE_CHANGE       12232
#define IDS_EVENT_SCRIPT_COMMAND            12233

// The animated picture's document property and the reason a picture is
// refused.
#define IDS_PROP_GIF_DOCUMENT               31896
#define IDS_ERR_GIF_TOO_LARGE               12312

#endif
