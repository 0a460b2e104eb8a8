// Ids of KorServer's messages of its data path: connections, rowsets,
// pools, queries and result packets.
#ifndef KORVANE_KORSERVER_DATA_RESOURCE_H
#define KORVANE_KORSERVER_DATA_RESOURCE_H

#define IDS_CLOSE_DATA_SOURCE_FAILED    202
#define IDS_QUERY_ARGUMENTS_UNREAD      206
#define IDS_QUERY_PARAMETER_MISSING     208
#define IDS_CONNECTION_LOST             211
#define IDS_DATA_SOURCE_UNDEFINED       213
#define IDS_DATA_SOURCE_IS_JOV          214
#define IDS_ROWSET_CREATE_FAILED        215
#define IDS_ROWSET_OPEN_FAILED          216
#define IDS_ROWSET_CLOSE_FAILED         217
#define IDS_ROWSET_MOVE_FAILED          218
#define IDS_ROW_GET_FAILED              219
#define IDS_PACKET_WAIT_TIMED_OUT       220
#define IDS_CONNECT_DSN_USER            222
#define IDS_CONNECT_DSN                 223
#define IDS_CONNECTION_OPEN_FAILED      224
#define IDS_CONNECTION_OPENED           225
#define IDS_CONNECTION_CLOSE_FAILED     226
#define IDS_CONNECTION_CLOSED           227
#define IDS_STATEMENT_FAILED            228

#endif
