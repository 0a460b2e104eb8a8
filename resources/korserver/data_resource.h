// Ids of KorServer's messages of its data path: connections, rowsets,
// pools, queries and result packets.
#ifndef KORVANE_KORSERVER_DATA_RESOURCE_H
#define KORVANE_KORSERVER_DATA_RESOURCE_H

#define IDS_CLOSE_DATA_SOURCE_FAILED    202
#define IDS_QUERY_ARGUMENTS_UNREAD      206
#define IDS_QUERY_PARAMETER_MISSING     208
#define IDS_CONNECTION_LOST             211
#define IDS_JOV_VALUES_UNBOUND          239

#endif
