// Strings of the graphics library's axes and locators: the messages of the
// axis scales' limit checks and of the date-time axis.
#ifndef KORVANE_SHAREDRES_GPK_AXES_H
#define KORVANE_SHAREDRES_GPK_AXES_H

#define IDS_ERR_DATE_OUT_OF_RANGE       15224
// The next number, 15226, is already a file-format message in resource.h, which includes this
// header, so a further axis message needs a number from elsewhere.
#define IDS_ERR_UPPER_LIMIT_NOT_ABOVE   15225

// Value names: months, quarters, scale kinds, date-time increments and
// interval settings, as multi-strings.
#define IDS_AXIS_MONTH_NAMES            15100
// The two axis lists have numbers of their own, apart from the date templates' lists at 12301 to
// 12304, so editing one set leaves the other unchanged.
#define IDS_AXIS_QUARTER_NAMES          15101
#define IDS_NUMERIC_SCALE_NAMES         15146
#define IDS_DATE_INCREMENT_NAMES        15154
#define IDS_INTERVAL_SETTING_NAMES      15155

// Messages of the axes' settings.
#define IDS_ERR_AXIS_LIMITS_REVERSED    12040
// Both neighbours are taken: 12055 is the row-limit warning and 12057 the non-finite one.
#define IDS_WARN_MINOR_ABOVE_MAJOR      12056

// Property names (members of the one property-name table).
#define IDS_PROP_LABELS_LEFT            31640
#define IDS_PROP_LABELS_RIGHT           31641
#define IDS_PROP_LABELS_FRONT           31642
#define IDS_PROP_LABELS_BACK            31643
#define IDS_PROP_LABELS_SERIES          31644
// Ends this run, since 31646 is the shapes' text property.
#define IDS_PROP_LABELS_CATEGORIES      31645
// 31686 to 31690 exactly fill the space between the table cells' names, ending at 31685, and the
// colour name at 31691.
#define IDS_PROP_SLOT_WIDTH             31686
#define IDS_PROP_REFERENCE_VALUE        31687
#define IDS_PROP_LABEL                  31688
#define IDS_PROP_BAND_BEGIN             31689
#define IDS_PROP_BAND_END               31690
#define IDS_PROP_PERIOD                 31736
#define IDS_PROP_OPEN                   31737
#define IDS_PROP_HIGH                   31738
#define IDS_PROP_LOW                    31739
#define IDS_PROP_CLOSE                  31740
#define IDS_PROP_UPPER_WICK             31741
#define IDS_PROP_LOWER_WICK             31742
// This run goes on without a gap to 31793; 31794 belongs to the list layouts.
#define IDS_PROP_LOWER_LIMIT            31775
#define IDS_PROP_UPPER_LIMIT            31776
#define IDS_PROP_AUTOSCALE_LOWER        31777
#define IDS_PROP_AUTOSCALE_UPPER        31778
#define IDS_PROP_INTERVAL_SETTING       31779
#define IDS_PROP_SHOW_LABELS            31780
#define IDS_PROP_MAJOR_INTERVAL         31781
#define IDS_PROP_MINOR_TICK_COUNT       31782
#define IDS_PROP_REVERSE_SCALE          31783
#define IDS_PROP_MINOR_INTERVAL         31784
#define IDS_PROP_LABEL_SPACING          31785
#define IDS_PROP_MAJOR_TICK_LENGTH      31786
#define IDS_PROP_MINOR_TICK_LENGTH      31787
#define IDS_PROP_TICKS_INSIDE           31788
#define IDS_PROP_TICKS_OUTSIDE          31789
#define IDS_PROP_LENGTH_FRACTION        31790
#define IDS_PROP_OPPOSITE_SIDE          31791
#define IDS_PROP_SCALE_TYPE             31792
#define IDS_PROP_NUMBER_FORMAT          31793
// Numbered apart from Open and Close (31737 and 31740), so the two pairs can carry different
// texts.
#define IDS_PROP_OPEN_TICK              31811
#define IDS_PROP_CLOSE_TICK             31812
#define IDS_PROP_HIGH_LOW_LINE          31813

#endif
