// Ids of the studio resource library (korbenchres.rc).
#ifndef KORBENCHRES_RESOURCE_H
#define KORBENCHRES_RESOURCE_H

#define IDS_WB_UNKNOWN_DATATYPE         2305
#define IDS_QP_LITERAL_TYPE             10515

#endif
