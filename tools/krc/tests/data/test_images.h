// Ids of the image, version, menu and accelerator resources of krc's tests.
#define IDB_RED_BLUE 101
#define IDI_GREEN_BLUE 102
#define IDC_BLACK 103
#define IDR_TEST_MENU 104
#define IDR_TEST_KEYS 105
#define IDR_TEST_BAR 106
#define ID_TEST_OPEN 40001
#define ID_TEST_SAVE 40002
