// Ids of the menus and keys of the window system's tests.
#define IDR_FRAME_MENU 201
#define IDR_FRAME_KEYS 202
#define IDR_EX_MENU 203
#define ID_FILE_NEW 40101
#define ID_FILE_OPEN 40102
#define ID_FILE_EXIT 40103
#define ID_EDIT_COPY 40201
#define ID_EDIT_PASTE 40202
#define ID_VIEW_SMALL 40301
#define ID_VIEW_LARGE 40302
#define ID_HELP_ABOUT 40401
