// Ids of compiling and publishing a world: the compile's and the
// publisher's texts, the publish wizard's pages, the upload status dialog
// with its animation, and the catalogue import's status dialog
// (publishing.rc).
#ifndef KORBENCHRES_PUBLISHING_H
#define KORBENCHRES_PUBLISHING_H

// ------------------------------------------------------------- commands
#define ID_COMPILE_WORLD                47107
// The three compile commands are consecutive, 47107 to 47109; keep them distinct from other
// commands routed to the same window, or one handler would answer for another.
#define ID_COMPILE_AUTOMATICALLY        47108
#define ID_COMPILE_AND_PUBLISH          47109

// ------------------------------------------------------- compiling texts
#define IDS_COMPILING_WORLD             17243
#define IDS_WORLD_COMPILED              17244
// The compile outcome texts are split between this run and 17601 to 17602, so choose them by name
// rather than by an offset.
#define IDS_WORLD_NOT_COMPILED          17245
#define IDS_SCENE_NOT_COMPILED          17601
#define IDS_WORLD_COMPILED_LEFT_OUT     17602
#define IDS_QUERY_WITHOUT_DATA_SOURCE   17764

// ------------------------------------------------------ publishing texts
#define IDS_PUBLISHING_WORLD            17248
#define IDS_WORLD_PUBLISHED             17249
#define IDS_PUBLISH_SEPARATOR           17333
#define IDS_PUBLISH_FAILED              17603
#define IDS_PASSWORD_IN_WORLD_FILE      17604
#define IDS_NAME_LEAVES_WORLD_FOLDER    17607
#define IDS_CREATING_COMPONENTS         17331
#define IDS_CREATING_WORLD_FILE         17334
// Scene, query, image, access and globals texts take 17460 to 17464 in this order.
#define IDS_COMPILING_SCENE             17460
#define IDS_COMPILING_QUERY             17461
#define IDS_COMPILING_IMAGE             17462
#define IDS_COMPILING_ACCESS            17463
#define IDS_GLOBALS_WRITTEN             17464
#define IDS_CREATE_FILE_FAILED          17550
#define IDS_QUERY_LEFT_OUT              17810
#define IDS_COMPONENTS_FAILED           51878
#define IDS_ONLY_KOR_EXTENSION          51816
#define IDS_CANNOT_OPEN_FOR_WRITING     51879

// ------------------------------------------------------------ web pages
#define IDS_TEMPLATE_NOT_FOUND          17563
#define IDS_TEST_PAGE_NAME_INVALID      17735
#define IDS_SAVE_PUBLISHED_FAILED       17722

// ----------------------------------------------------------- the upload
#define IDS_JAVA_COMPILE_FAILED         31
// Low string numbers are valid. Windows stores strings in blocks of sixteen, block = number / 16 +
// 1, so 31 is the last entry of block 2.
#define IDS_NO_INTERNET_SESSION         30394
#define IDS_NO_REPOSITORY_DATABASE      30395
#define IDD_UPLOAD_STATUS               30055
#define IDC_UPLOAD_PROGRESS             8171
#define IDC_UPLOAD_ITEM                 8174
#define IDC_UPLOAD_ANIMATION            8175
#define IDC_UPLOAD_DETAIL               8176
// This is the number of the animation resource, while 8175 is the control that sits in the dialog.
// Passing one where the other is expected makes the lookup fail.
#define IDR_UPLOAD_ANIMATION            8177

// -------------------------------------------------------- the wizard
#define IDS_PUBLISH_WIZARD_TITLE        17156
#define IDS_PUBLISH_PAGE_TITLE          18400
// Up to the finish page, a page's text and its dialog differ by 11632: 18401 goes with 30033, and
// 18414 with 30046. The test and data-source mapping pages break this, so pair text and dialog by
// name.
#define IDS_PAGE_TIER                   18401
#define IDS_PAGE_3TIER_NAME             18403
#define IDS_PAGE_2TIER_NAME             18404
#define IDS_PAGE_3TIER_ACCESS           18405
#define IDS_PAGE_3TIER_LOGIN            18407
#define IDS_PAGE_3TIER_POOLING          18408
#define IDS_PAGE_ROW_LIMIT              18409
#define IDS_PAGE_2TIER_CONN_LIMIT       18410
#define IDS_PAGE_2TIER_ACCESS           18411
#define IDS_PAGE_2TIER_LOGIN            18412
#define IDS_PAGE_FINISH                 18414
// The fixed distance ends here: 18416 + 11632 would be 30048, but the two-tier test dialog is
// 30054.
#define IDS_PAGE_2TIER_TEST             18416
#define IDS_PAGE_3TIER_MAP_DSN          18417
#define IDS_PAGE_3TIER_TEST             18418
#define IDS_WORLD_FILE_DIALOG_TITLE     17246
#define IDS_WORLD_FILE_FILTER           17247
#define IDS_FILE_NAME_CHARACTERS        17452
#define IDS_PAGE_NAME_CHARACTERS        17453
#define IDS_WORLD_NAME_CHARACTERS       17454
#define IDS_ROW_LIMIT_ABOVE_ZERO        17451
#define IDS_CONNECTION_SUCCEEDED        17363
#define IDS_UNKNOWN_INITIAL_SCENE       17566
#define IDS_CONNECTION_NOT_TESTED       17867
#define IDS_CONNECTION_FAILED_CONTINUE  17868
#define IDS_SERVER_REFUSES_PUBLISHING   17869
#define IDS_INVALID_FOLDER_NAME         17873
#define IDS_OVERWRITE_WORLD             18016
#define IDS_SERVER_TOO_OLD              18019
// Distinct from the row-limit text at 17451, which has its own number and wording.
#define IDS_NUMBER_BETWEEN              18023
#define IDS_COMPONENTS_QUESTION_ITEMS   18305
// The summary texts from here to 18329 skip 18319, so a loop over the range would ask for a string
// that has no name here.
#define IDS_SUMMARY_WORLD_NAME          18306
#define IDS_SUMMARY_START_SCENE         18307
#define IDS_SUMMARY_ON_THE_WEB          18308
#define IDS_SUMMARY_REMOTE_PUBLISHING   18309
#define IDS_SUMMARY_WEB_FOLDER          18310
#define IDS_SUMMARY_IN_DATABASE         18311
#define IDS_SUMMARY_BY_HAND             18312
#define IDS_SUMMARY_LOCAL_FOLDER        18313
#define IDS_SUMMARY_LOCAL_COMPONENTS    18314
#define IDS_SUMMARY_PUBLISHED_TO        18315
#define IDS_SUMMARY_LOGIN_REQUIRED      18316
#define IDS_SUMMARY_NOT_POOLED          18317
#define IDS_SUMMARY_MAX_CONNECTIONS     18318
#define IDS_SUMMARY_ANONYMOUS           18320
#define IDS_SUMMARY_SHARED              18321
#define IDS_SUMMARY_MAX_PER_POOL        18322
#define IDS_SUMMARY_ROW_LIMIT           18323
#define IDS_SUMMARY_NO_ROW_LIMIT        18324
#define IDS_SUMMARY_PAGE_NAME           18325
#define IDS_SUMMARY_PAGE_TITLE          18326
#define IDS_SUMMARY_TEST_IN_BROWSER     18327
#define IDS_SUMMARY_TEST_IN_VIEWER      18328
#define IDS_SUMMARY_WORLD_BY_HAND       18329
// A separate text from IDS_OVERWRITE_WORLD (18016); the database and file cases can be worded
// independently.
#define IDS_OVERWRITE_WORLD_IN_DATABASE 18335
#define IDS_MOVE_COMPONENTS             18336
#define IDS_MOVE_ACCESS_FILE            18337
#define IDS_FOLDER_DOES_NOT_EXIST       20404
#define IDS_FOLDER_NOT_CREATED          20209
#define IDS_BROWSE_FOLDER_TITLE         2321
// The longer name has the higher number: 51812 here, 51811 for the one below. Swapping them would
// exchange the two texts without a compile error.
#define IDS_REMOTE_LOGIN_FAILED_TEXT    51812
#define IDS_REMOTE_LOGIN_FAILED         51811
#define IDS_MAP_DSN_EXPLANATION         51885
#define IDS_NO_SERVER_DSN_CHOSEN        51886
// The highest number in this header, still inside the 16 bits that a string number may use.
#define IDS_NO_VIEWER_PAGE_CHOSEN       61446

// Dialog numbers must match the templates in the resource script; a mismatch shows up when the
// page is created, not when the program is compiled.
#define IDD_PUBLISH_TIER                30033
#define IDD_PUBLISH_3TIER_NAME          30035
#define IDD_PUBLISH_2TIER_NAME          30036
#define IDD_PUBLISH_3TIER_ACCESS        30037
#define IDD_PUBLISH_3TIER_LOGIN         30039
#define IDD_PUBLISH_3TIER_POOLING       30040
#define IDD_PUBLISH_ROW_LIMIT           30041
#define IDD_PUBLISH_2TIER_CONN_LIMIT    30042
#define IDD_PUBLISH_2TIER_ACCESS        30043
#define IDD_PUBLISH_2TIER_LOGIN         30044
#define IDD_PUBLISH_FINISH              30046
// Numbered straight after the finish page, although its text, 18417, comes three after that page's
// 18414.
#define IDD_PUBLISH_3TIER_MAP_DSN       30047
#define IDD_PUBLISH_2TIER_TEST          30054
// Lies far from the other publish pages, so a range check from 30033 to 30054 would miss it.
#define IDD_PUBLISH_3TIER_TEST          21339

// No comes before yes, so number - 8023 gives 0 for no and 1 for yes. The query wizard's answer
// controls use the same two numbers in the same order.
#define IDC_PUBLISH_TEST_NO             8023
#define IDC_PUBLISH_TEST_YES            8024
#define IDC_PUBLISH_ANONYMOUS           8130
#define IDC_PUBLISH_LOCAL               8131
#define IDC_PUBLISH_WORLD_NAME          8134
#define IDC_PUBLISH_SERVER              8135
#define IDC_PUBLISH_WEB_SERVER          8136
#define IDC_PUBLISH_USERS_LOG_IN        8138
#define IDC_PUBLISH_MAX_CONNECTIONS     8142
#define IDC_PUBLISH_MAX_USER_CONNECTIONS 8143
#define IDC_PUBLISH_ROWS                8144
// Again the negative choice is the lower number: 8145 is no limit and 8146 is a limit, while 8144
// is a control of its own.
#define IDC_PUBLISH_NO_ROW_LIMIT        8145
#define IDC_PUBLISH_ROW_LIMIT           8146
#define IDC_PUBLISH_SUMMARY             8147
#define IDC_PUBLISH_INSTRUCTIONS        8148
#define IDC_PUBLISH_LOGIN_QUESTION      8150
#define IDC_PUBLISH_TEST_LOGIN          8151
// The ActiveX and Java controls don't form parallel runs: the names are 8153 and 8320, the
// templates 8162 and 8154. Code handling both page kinds needs to name its controls explicitly.
#define IDC_PUBLISH_ACTIVEX_NAME        8153
#define IDC_PUBLISH_JAVA_TEMPLATE       8154
#define IDC_PUBLISH_PAGE_TITLE          8156
#define IDC_PUBLISH_ACTIVEX_TEMPLATE    8162
#define IDC_PUBLISH_COMPONENTS_QUESTION 8179
#define IDC_PUBLISH_MAP_EXPLANATION     8264
#define IDC_PUBLISH_CREATE_PAGES        8316
#define IDC_PUBLISH_JAVA_PAGE           8318
#define IDC_PUBLISH_ACTIVEX_PAGE        8319
#define IDC_PUBLISH_JAVA_NAME           8320
// The order flips against the two page controls above. Java's page is 8318 and ActiveX's is 8319,
// yet 8318 + 3 = 8321 is the ActiveX browse button.
#define IDC_PUBLISH_BROWSE_ACTIVEX      8321
#define IDC_PUBLISH_BROWSE_JAVA         8322
#define IDC_PUBLISH_SERVER_DSN          2343
#define IDC_PUBLISH_WORLD_FILE          7239
#define IDC_PUBLISH_USER                7240
#define IDC_PUBLISH_PASSWORD            7241
// A different button from the two page browse buttons at 8321 and 8322, so their handlers must be
// bound separately.
#define IDC_PUBLISH_BROWSE              7242
#define IDC_PUBLISH_START_SCENE         7243
#define IDC_PUBLISH_TEST_IN_BROWSER     7244

// ------------------------------------------- the import status dialog
#define IDD_IMPORT_STATUS               2045
// Labels and value fields are ordered differently: owner is 2031 with 2080, column 2032 with 2076,
// table 2033 with 2075. There is no common offset from a label to its field.
#define IDC_IMPORT_OWNER_LABEL          2031
#define IDC_IMPORT_COLUMN_LABEL         2032
#define IDC_IMPORT_TABLE_LABEL          2033
// Named by its position rather than by a catalogue item, unlike the three labels before it.
#define IDC_IMPORT_FOURTH_LABEL         2034
#define IDC_IMPORT_SKIP                 2072
#define IDC_IMPORT_STOP                 2074
#define IDC_IMPORT_TABLE                2075
#define IDC_IMPORT_COLUMN               2076
#define IDC_IMPORT_PROGRESS             2078
#define IDC_IMPORT_STEP                 2079
#define IDC_IMPORT_OWNER                2080
#define IDS_IMPORT_COMPLETE             2265
#define IDS_QUERYING_CATALOGUES         2266
// In this short run a querying text plus 3 is its importing text: tables 2267 and 2270, primary
// keys 2268 and 2271, foreign keys 2269 and 2272.
#define IDS_QUERYING_TABLES             2267
#define IDS_QUERYING_PRIMARY_KEYS       2268
#define IDS_QUERYING_FOREIGN_KEYS       2269
#define IDS_IMPORTING_TABLES            2270
#define IDS_IMPORTING_PRIMARY_KEYS      2271
#define IDS_IMPORTING_FOREIGN_KEYS      2272
// In this longer run the distance from querying to importing changes midway. Owners, data types
// and table names are 10 apart, 51502 to 51512 for owners.
#define IDS_QUERYING_OWNERS             51502
#define IDS_QUERYING_DATA_TYPES         51503
#define IDS_QUERYING_TABLE_NAMES        51504
#define IDS_QUERYING_COLUMN_NAMES       51505
#define IDS_QUERYING_OPERATORS          51506
#define IDS_QUERYING_BOOLEAN_FUNCTIONS  51507
#define IDS_QUERYING_FUNCTIONS          51508
#define IDS_QUERYING_AGGREGATES         51509
#define IDS_QUERYING_SYNONYMS           51510
#define IDS_QUERYING_PROCEDURES         51511
#define IDS_IMPORTING_OWNERS            51512
#define IDS_IMPORTING_DATA_TYPES        51513
#define IDS_IMPORTING_TABLE_NAMES       51514
// This extra entry shifts the rest of the importing texts by one: column names go from 51505 to
// 51516, a distance of 11, and procedures from 51511 to 51522.
#define IDS_IMPORTING_SYNONYM_NAMES     51515
#define IDS_IMPORTING_COLUMN_NAMES      51516
#define IDS_IMPORTING_OPERATORS         51517
#define IDS_IMPORTING_BOOLEAN_FUNCTIONS 51518
#define IDS_IMPORTING_FUNCTIONS         51519
#define IDS_IMPORTING_AGGREGATES        51520
#define IDS_IMPORTING_SYNONYMS          51521
#define IDS_IMPORTING_PROCEDURES        51522
// The querying partner of 51515 comes after it, so here the importing text has the lower number.
#define IDS_QUERYING_SYNONYM_NAMES      51523
#define IDS_QUERYING_REMOTE_SYNONYMS    51524
#define IDS_IMPORTING_REMOTE_SYNONYMS   51525
// The label texts run owner, table, column, whereas the label controls run owner, column, table;
// adding one index to both bases would mix up the last two.
#define IDS_IMPORT_OWNER_LABEL          51526
#define IDS_IMPORT_TABLE_LABEL          51527
#define IDS_IMPORT_COLUMN_LABEL         51528
#define IDS_IMPORT_FUNCTION_LABEL       51529
#define IDS_IMPORT_ATTRIBUTES_LABEL     51530
#define IDS_IMPORT_PROCEDURE_LABEL      51531
#define IDS_IMPORT_PROCEDURE_ATTRIBUTES 51532

#endif
