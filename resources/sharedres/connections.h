// Symbols of the connection layer's texts and dialogs (connections.rc): the
// log lines of opening and closing connections, the messages of the
// connection pool and its threads, the login, open-database and connect
// progress dialogs.
#ifndef KORVANE_SHAREDRES_CONNECTIONS_H
#define KORVANE_SHAREDRES_CONNECTIONS_H

// Log lines of the connections.
#define IDS_LOG_CONNECT_FAILED          220
#define IDS_LOG_DATA_SOURCE_CHOSEN      221
#define IDS_LOG_OPEN_GIVEN_UP           222
#define IDS_LOG_LOGIN_ATTEMPT           223
#define IDS_LOG_LOGIN_CONNECTED         224
#define IDS_LOG_LOGIN_OPEN_FAILED       225
#define IDS_LOG_DATABASE_CLOSED         226
#define IDS_TRANSACTIONS_UNREADABLE     227
#define IDS_LOG_JOV_CONNECTED           228

// Messages of the connection pool and its requests.
#define IDS_OUT_OF_MEMORY               11040
#define IDS_QUERY_FAILED                11042
#define IDS_NO_DATABASE_CONNECTION      11048
#define IDS_CONNECTION_NOT_OPENED       11056
#define IDS_CONNECTION_LOST             11066
#define IDS_REQUEST_NOT_SERVED          11067
#define IDS_VALUES_NOT_BINDABLE         11070

// The type name that asks for a value written as it stands.
#define IDS_LITERAL_TYPE                30380
// The connect progress texts.
#define IDS_CONNECTING_AS               30382
#define IDS_CONNECTING                  30383

// The login dialog.
#define IDD_KORVANE_LOGIN               11022
#define IDC_LOGIN_DSNAME                1013
#define IDC_LOGIN_NAME                  1014
#define IDC_LOGIN_PASSWORD              1015

// The connect progress dialog.
#define IDD_CONNECT_STATUS              11023
#define IDC_CONNECT_STATUS_TEXT         1016
#define IDC_CONNECT_STATUS_CANCEL       1017

// The open-database dialog (its check box is IDC_DATASOURCE_SHOW_AT_STARTUP).
#define IDD_OPEN_DATABASE               11128
#define IDC_OPENDB_USER                 8111
#define IDC_OPENDB_PASSWORD             8112
#define IDC_OPENDB_DSN                  8113

#endif
