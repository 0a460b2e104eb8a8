// Resources of the window extension library's services: the web session's
// and web server requests' messages, the world login dialog, the wait text
// and the rich-text clipboard's messages.
#ifndef KORVANE_SHAREDRES_WINEXT_SERVICES_H
#define KORVANE_SHAREDRES_WINEXT_SERVICES_H

#define IDS_INSUFFICIENT_MEMORY_CLOSE          12001
#define IDS_CLIPBOARD_OPEN_FAILED       12047
#define IDS_RTF_NOT_RECOGNIZED          12400
#define IDS_TEXT_NOT_VALID              12401
#define IDS_INVALID_URL                 12500
#define IDS_UNSUPPORTED_SERVICE         12501
#define IDS_COPY_ACCESS_DENIED          12502
#define IDS_COPY_FAILED                 12503
#define IDS_LOGIN_FAILED                12505
#define IDS_VIEWER_UPGRADE              12506
#define IDS_CREDENTIALS_NEED_HTTPS      12507
#define IDS_VIEWER_UPGRADE_AT           12508
#define IDS_VIEWER_UPGRADE_NOT_WEB      12509
#define IDS_APP_BUSY                    30316

#define IDD_WORLD_LOGIN                 11004
#define IDC_WORLD_LOGIN_USER            2040
#define IDC_WORLD_LOGIN_PASSWORD        2041
#define IDC_WORLD_LOGIN_RESOURCE        2042

#endif
