// Resources of the window extension library: the legal texts and captions of
// the splash screen and the about box, the start-up messages, and the about
// box's dialog.
#ifndef KORVANE_SHAREDRES_WINEXT_H
#define KORVANE_SHAREDRES_WINEXT_H

#define IDS_LEGAL_NOTICE                215
#define IDS_COMPANY_YEARS               217
#define IDS_COMPANY_NAME                218
#define IDS_VERSION_LABEL               12352
#define IDS_SPLASH_NOTICE               15314
#define IDS_ABOUT_TITLE                 15360
#define IDS_SOCKETS_INIT_FAILED         15365
#define IDS_SHELL_PRINT_UNSUPPORTED     15366

#define IDD_ABOUT_BOX                   11003
#define IDC_ABOUT_COPYRIGHT             2044

#endif
