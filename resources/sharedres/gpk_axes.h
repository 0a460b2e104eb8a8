// Strings of the graphics library's axes and locators: the messages of the
// axis scales' limit checks and of the date-time axis.
#ifndef KORVANE_SHAREDRES_GPK_AXES_H
#define KORVANE_SHAREDRES_GPK_AXES_H

#define IDS_ERR_DATE_OUT_OF_RANGE       15224
#define IDS_ERR_UPPER_LIMIT_NOT_ABOVE   15225

#endif
