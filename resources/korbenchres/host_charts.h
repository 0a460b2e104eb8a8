// Ids of the host chart import and the world return.
#ifndef KORBENCHRES_HOST_CHARTS_H
#define KORBENCHRES_HOST_CHARTS_H

#define IDS_HOST_CHART_UNKNOWN_TYPE 28
#define IDS_HOST_WORLD_NOT_SENT 38
#define IDS_HOST_CHART_KIND_MISSING 39
#define IDS_HOST_WINDOW_GONE 40
#define IDS_SEND_TO_HOST 47112

#endif
