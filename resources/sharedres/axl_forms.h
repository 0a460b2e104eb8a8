// Symbols of the form controls' texts and bitmaps in the shared resource
// library (axl_forms.rc): push button, check box, option button and group,
// text box, rich text, combo box, list box and sliders.
#ifndef KORVANE_SHAREDRES_AXL_FORMS_H
#define KORVANE_SHAREDRES_AXL_FORMS_H

// Property names (members of the one property-name table). "Value" and
// "Font" are the names the table already holds (31855 and 31721).
#define IDS_PROP_ENABLED                    31859
#define IDS_PROP_CAPTION                    31875
#define IDS_PROP_DEFAULT_BUTTON             31876
#define IDS_PROP_BUTTON_IMAGE               31877
#define IDS_PROP_IMAGE_FOCUS                31878
#define IDS_PROP_IMAGE_DOWN                 31879
#define IDS_PROP_IMAGE_DISABLED             31880

// The sliders' properties.
#define IDS_PROP_RANGE_MIN                  31881
#define IDS_PROP_RANGE_MAX                  31882
#define IDS_PROP_LINE_SIZE                  31883
#define IDS_PROP_PAGE_SIZE                  31884
#define IDS_PROP_DISPLAY_TOOL_TIP           31885
#define IDS_PROP_SHOW_TICKS                 31886
#define IDS_PROP_TICK_SIDE                  31887
#define IDS_PROP_TICK_FREQUENCY             31888

// The text box's properties ("Text" and "BorderType" are the table's
// 31646 and 31682).
#define IDS_PROP_ALIGNMENT                  31889
#define IDS_PROP_MULTI_LINE                 31890
#define IDS_PROP_SHOW_SCROLLBARS            31891
#define IDS_PROP_ALLOW_TABS                 31892
#define IDS_PROP_PASSWORD                   31918
#define IDS_ALIGNMENT_NAMES                 12211
#define IDS_SHOW_SCROLLBARS_NAMES           12212
#define IDS_WARN_TABS_WITHOUT_LINES         12067

// The combo box's and list box's properties ("Style" is the table's
// 31635).
#define IDS_PROP_OPTION_LIST                31860
#define IDS_PROP_VALUE_LIST                 31861
#define IDS_PROP_VALUE_LIST1                31862
#define IDS_PROP_VALUE_LIST2                31863
#define IDS_PROP_VALUE_LIST3                31864
#define IDS_PROP_VALUE_LIST4                31865
#define IDS_PROP_VALUE_LIST5                31866
#define IDS_PROP_VALUE1                     31867
#define IDS_PROP_VALUE2                     31868
#define IDS_PROP_VALUE3                     31869
#define IDS_PROP_VALUE4                     31870
#define IDS_PROP_VALUE5                     31871
#define IDS_PROP_SORT                       31872
#define IDS_PROP_MULTIPLE_SEL               31873
#define IDS_COMBO_STYLE_NAMES               12216

// The rich text's document ("Title" is the table's 31720).
#define IDS_PROP_DOCUMENT                   31911

// Events of the form controls.
#define IDS_EVENT_GOT_FOCUS                 12235
#define IDS_EVENT_LOST_FOCUS                12236
#define IDS_EVENT_CHANGE                    12237
#define IDS_EVENT_END_CHANGE                12238
#define IDS_EVENT_TEXT_SET                  12108
#define IDS_EVENT_SEL_CHANGE                12239
#define IDS_EVENT_SCROLL                    12240

// The sides of a slider's ticks, vertical and horizontal.
#define IDS_TICK_SIDE_NAMES_VERT            12214
#define IDS_TICK_SIDE_NAMES_HORZ            12215

// Repairs of a batch of settings.
#define IDS_ERR_ILLEGAL_VALUE               12043
#define IDS_ERR_NOT_ABOVE_ZERO              12045

// The names of a check box's values.
#define IDS_CHECK_VALUE_NAMES               12213

// The check box's glyphs: nine 12 by 12 images, value (i mod 3) in the
// kind (i div 3): normal, pressed, disabled.
#define IDB_CHECK_BOX_GLYPHS                15326
// The option button's glyphs: six 12 by 12 images on magenta, not selected
// and selected in the kinds normal, pressed, disabled.
#define IDB_OPTION_BUTTON_GLYPHS            15327

#endif
