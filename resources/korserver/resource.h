// Ids of KorServer's own resources.
#ifndef KORVANE_KORSERVER_RESOURCE_H
#define KORVANE_KORSERVER_RESOURCE_H

// Numbers the server's general texts and brings in the data path's through data_resource.h. Both
// sets interleave, so check both before adding: 202 and 206 look free here but are taken there.
#define IDS_KORSERVER                   100
#define IDS_OUT_OF_MEMORY               200
#define IDS_ACCOUNT_INVALID             203
#define IDS_OPEN_FILE_FAILED            204
#define IDS_DATA_SOURCE_UNAVAILABLE     205
#define IDS_MODEL_NOT_FOUND             207
#define IDS_CONNECTION_UNAVAILABLE      209
#define IDS_LOGIN_REFUSED               212
#define IDS_SESSION_EXPIRED             221
#define IDS_INTERACTION_TIMEOUT_UNREAD  229
#define IDS_SNAPSHOT_INTERVAL_UNREAD    230
#define IDS_CLIENT_STATEMENT_REFUSED    231

#include "data_resource.h"

#endif
