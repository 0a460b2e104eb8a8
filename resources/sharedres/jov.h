// Symbols of the texts of the Jov database object (jov.rc).
#ifndef KORVANE_SHAREDRES_JOV_H
#define KORVANE_SHAREDRES_JOV_H

// The description of a Jov server error that came without one.
#define IDS_JOV_SERVER_ERROR            237

#endif
