// Ids of the studio resource library (korbenchres.rc).
#ifndef KORBENCHRES_RESOURCE_H
#define KORBENCHRES_RESOURCE_H

#define IDS_WB_LIST_FONT_FACE           2275
#define IDS_WB_UNKNOWN_DATATYPE         2305
#define IDS_QP_LITERAL_TYPE             10515
#define IDS_WARN_PROPERTY_NOT_VALID     18990
#define IDS_WARN_EVENT_COMPILES_TO_NOTHING 18991
#define IDS_WB_INFER_LIMIT              51907
#define IDS_WB_INFER_START              51908
#define IDS_WB_INFER_DONE               51909

#endif
