// Ids of the new-query dialog and of the query wizard: its pages, their
// controls, pictures and texts.
#ifndef KORBENCHRES_QUERYWIZ_H
#define KORBENCHRES_QUERYWIZ_H

// The new-query dialog.
#define IDC_QW_SIDE_BITMAP              2043
// The new-query dialog is a template of its own, apart from the wizard's step pages at 21001 to
// 21009.
#define IDD_NEW_QUERY                   17067
#define IDC_NQ_WORKBOOK                 8252
#define IDC_NQ_METHOD                   7350
#define IDC_NQ_DESCRIPTION              7351
#define IDS_NQ_SIMPLE_WIZARD            17981
#define IDS_NQ_ADVANCED_WIZARD          17982
#define IDS_NQ_DIAGRAM                  17983
#define IDS_NQ_SQL                      17984
// The first four method texts are 17981 to 17984, but this one isn't 17985, so a method index
// can't simply be added to the first text.
#define IDS_NQ_JOV_QUERY                51963
#define IDS_NQ_NO_WORKBOOK              51808
#define IDS_NQ_NO_WORKBOOK_NO_OPTION    51809
#define IDS_NQ_RUN_QUERY                17865
#define IDB_NQ_DIAGRAM                  21221
#define IDB_NQ_SQL                      21222

// The query wizard.
#define IDS_QW_TITLE                    20001
#define IDS_QW_STEP_CAPTIONS            51902
#define IDS_QW_EXPRESSION               20004
#define IDS_QW_NO_SELECTION             51802
#define IDS_QW_EXPRESSION_ADDED         51921
#define IDS_QW_ALIAS_REPEATED           20208
#define IDS_QW_AGGREGATE_EXISTS         51807
#define IDS_QW_PARAM_IS_TABLE           17634
#define IDS_QW_PARAM_IS_FIELD           17641
#define IDS_QW_ALIAS_IS_PARAM           17643
#define IDB_QW_SIMPLE                   19051
#define IDB_QW_ADVANCED                 19052
#define IDB_QW_AGGREGATE_MARK           21101

// A step's dialog is 21000 plus its step number, so step 7 is 21007.
#define IDD_QW_STEP1                    21001
#define IDD_QW_STEP2                    21002
#define IDD_QW_STEP3                    21003
#define IDD_QW_STEP4                    21004
// Listed ahead of step 5, but the numbers still follow the steps: 21006 here and 21005 below.
#define IDD_QW_STEP6                    21006
#define IDD_QW_STEP5                    21005
#define IDD_QW_STEP7                    21007
#define IDD_QW_STEP8                    21008
#define IDD_QW_STEP9                    21009

// Tables and columns.
#define IDC_QW_CHOSEN_FIELDS            8009
// The graph wizard's available-fields list is 7149 as well, but its chosen-fields list is 7151,
// not the 8009 used here.
#define IDC_QW_AVAILABLE_FIELDS         7149
#define IDC_QW_TABLE                    8022
#define IDC_QW_EDIT_FIELD               8021
#define IDC_QW_ALIAS                    8201
#define IDC_QW_ALIAS_LABEL              8200
#define IDC_QW_ADD                      7186
#define IDC_QW_ADD_ALL                  7187
#define IDC_QW_REMOVE                   7303
#define IDC_QW_REMOVE_ALL               7183
// The next-table page.
#define IDC_QW_RELATED_ONLY             8205
// 15 is the last string of the first block of sixteen; it is a normal string number, not an error
// code.
#define IDS_QW_NO_TABLE                 15
#define IDS_QW_ALIAS_EXISTS             21201
// The relationship page.
#define IDC_QW_JOIN_HEADING             8040
#define IDC_QW_JOIN_GRID                7264
#define IDC_QW_NEW_JOIN                 7009
// Equal to IDC_QW_REMOVE. The two must stay on different pages, since a lookup or click message
// for 7303 within one dialog couldn't tell them apart.
#define IDC_QW_REMOVE_JOIN              7303
#define IDS_QW_JOIN_HEADING             20402
#define IDS_QW_JOIN_INCOMPLETE          20200
#define IDS_QW_NO_JOIN                  20403
#define IDS_QW_JOIN_COLUMNS             20600
// The filter page and the parameters dialog.
#define IDC_QW_DEFINE_PARAMETER         8025
#define IDD_QW_PARAMETERS               21024
#define IDC_QW_SET_PARAMETER            7313
// Shares 7314 with IDC_QW_DELETE_CALCULATION, so a handler for it has to belong to the dialog
// concerned, not to code common to both.
#define IDC_QW_CLEAR_PARAMETER          7314
// The question pages.
#define IDC_QW_ANSWER_NO                8023
// As in the publish wizard, no is 8023 and yes is 8024.
#define IDC_QW_ANSWER_YES               8024
#define IDC_QW_INDIVIDUAL               8030
#define IDC_QW_SUMMARISE                8031
// The summary page.
#define IDC_QW_SUMMARY_FIELDS           8033
// The summary controls are numbered out of list order: fields 8033, aggregates 8032, calculations
// 8034.
#define IDC_QW_AGGREGATES               8032
#define IDC_QW_ADD_CALCULATION          7334
#define IDC_QW_DELETE_CALCULATION       7314
#define IDC_QW_COUNT_RECORDS            8044
#define IDC_QW_CALCULATIONS             8034
// The output page.
#define IDC_QW_QUERY_NAME               7192
// Here 7151 is the output grid, although the graph wizard uses that number for a chosen-fields
// list; shared code mustn't infer a control's kind from its number.
#define IDC_QW_OUTPUT_GRID              7151
#define IDC_QW_MOVE_LEFT                8035
#define IDC_QW_MOVE_RIGHT               8036
// The four row labels are consecutive, 8045 to 8048, in the order name, field, sort, key.
#define IDC_QW_LABEL_NAME               8045
#define IDC_QW_LABEL_FIELD              8046
#define IDC_QW_LABEL_SORT               8047
#define IDC_QW_LABEL_KEY                8048

// The expression editor, its choosers and the expression dialog.
#define IDD_QW_EXPRESSION               21020
#define IDD_QW_CHOOSE_COLUMN            21021
#define IDD_QW_CHOOSE_FUNCTION          21022
#define IDD_QW_CHOOSE_OPERATOR          21023
#define IDC_QW_EXPRESSION_EDITOR        8038
#define IDC_QW_DATA_TYPE                8039
#define IDC_QW_FUNCTION_NAME            7070
#define IDC_QW_SIGNATURES               7042
// General is 8043 and filter 8042, so the numbers fall as the list goes on.
#define IDC_QW_GENERAL_FUNCTIONS        8043
#define IDC_QW_FILTER_FUNCTIONS         8042
#define IDC_QW_OPERATOR                 8041
#define IDS_QW_UNKNOWN_COLUMN           20401
// For cancel, accept and function, the down picture is the up picture plus 1, as in 21102 and
// 21103.
#define IDB_QW_CANCEL_UP                21102
#define IDB_QW_CANCEL_DOWN              21103
#define IDB_QW_ACCEPT_UP                21104
#define IDB_QW_ACCEPT_DOWN              21105
#define IDB_QW_FUNCTION_UP              21106
#define IDB_QW_FUNCTION_DOWN            21107
// The column button reverses that: down is 21108 and up is 21109. Computing down as up + 1 would
// show the disabled accept picture, 21110.
#define IDB_QW_COLUMN_DOWN              21108
#define IDB_QW_COLUMN_UP                21109
// The disabled pictures use another order, accept, cancel, column, function, so they can't be
// derived from the up pictures by one offset.
#define IDB_QW_ACCEPT_DISABLED          21110
#define IDB_QW_CANCEL_DISABLED          21111
#define IDB_QW_COLUMN_DISABLED          21112
#define IDB_QW_FUNCTION_DISABLED        21113

// The data-source mapping dialog.
#define IDD_MAP_DSN                     21302
// Connection, data source and server data source run from 8256 to 8258. They belong to this
// dialog, not to the publish wizard's mapping page, whose template is 30047.
#define IDC_MAP_CONNECTION              8256
#define IDC_MAP_DATA_SOURCE             8257
#define IDC_MAP_SERVER_DATA_SOURCE      8258

#endif
