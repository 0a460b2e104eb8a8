// Symbols of the texts and dialogs of control hosting in the shared resource
// library (axl_controls.rc): the component control host, the web browser
// object and its component, and the property pages of components.
#ifndef KORVANE_SHAREDRES_AXL_CONTROLS_H
#define KORVANE_SHAREDRES_AXL_CONTROLS_H

#define IDS_ERR_BROWSER_NOT_LOADED          12027
#define IDS_ERR_COMPONENT_NOT_LOADED        12029
#define IDS_WARN_EMPTY_BROWSER_FILE         30005
#define IDS_NO_PROPERTY_PAGES               30367
#define IDS_GET_PAGES_FAILED                30368
#define IDS_PROPERTY_FRAME_FAILED           30369

// The web browser object's events and its address property.
#define IDS_EVENT_DOWNLOAD_BEGIN            12258
#define IDS_EVENT_DOWNLOAD_COMPLETE         12259
#define IDS_EVENT_STATUS_TEXT_CHANGE        12260
#define IDS_EVENT_BEFORE_NAVIGATE2          12261
#define IDS_EVENT_COMMAND_STATE_CHANGE      12262
#define IDS_EVENT_DOCUMENT_COMPLETE         12263
#define IDS_EVENT_NAVIGATE_COMPLETE2        12264
#define IDS_EVENT_NEW_WINDOW2               12265
#define IDS_EVENT_ON_FULL_SCREEN            12266
#define IDS_EVENT_ON_MENU_BAR               12267
#define IDS_EVENT_ON_QUIT                   12268
#define IDS_EVENT_ON_STATUS_BAR             12269
#define IDS_EVENT_ON_THEATER_MODE           12270
#define IDS_EVENT_ON_TOOL_BAR               12271
#define IDS_EVENT_ON_VISIBLE                12272
#define IDS_EVENT_PROGRESS_CHANGE           12273
#define IDS_EVENT_PROPERTY_CHANGE           12274
#define IDS_EVENT_TITLE_CHANGE              12275
#define IDS_PROP_ADDRESS                    31919

// The browser component's own texts.
#define IDS_BROWSER_OPEN_IN_BROWSER         12276
// (12277 to 12279 are the 3D chart's event names.)
#define IDS_BROWSER_STATUS_OPENING          12280
#define IDS_BROWSER_STATUS_DONE             12281
#define IDS_BROWSER_STATUS_FAILED           12282

// The web browser host's template: the browser component, by class id,
// with its initial state.
#define IDD_WEB_BROWSER_HOST                12316
#define IDC_WEB_BROWSER                     2002

#endif
