// Symbols of the texts that the hosts' data-request managers show in the
// shared resource library (data_requests.rc): the row-limit warning and the
// direct SQL statement's name and failure.
#ifndef KORVANE_SHAREDRES_DATA_REQUESTS_H
#define KORVANE_SHAREDRES_DATA_REQUESTS_H

#define IDS_DIRECT_SQL                      213
#define IDS_ERR_EXECUTE_FAILED              12034
#define IDS_WARN_ROW_LIMIT_EXCEEDED         12055

#endif
