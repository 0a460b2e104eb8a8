// The registration of the window system's own classes, one per control.
#pragma once

#include <cstdint>

namespace korvane::user {

void RegisterDialogClass();
void RegisterButtonClass();
void RegisterStaticClass();
void RegisterEditClass();
void RegisterListBoxClass();
void RegisterComboBoxClasses();
void RegisterScrollBarClass();
void RegisterToolTipClass();
void RegisterStatusBarClass();
void RegisterProgressClass();
void RegisterToolBarClass();
void RegisterHeaderClass();
void RegisterListViewClass();
void RegisterTreeViewClass();
void RegisterTabClass();
void RegisterUpDownClass();
void RegisterTrackbarClass();
void RegisterRichEditClasses();
// How many times this thread's rich edits have laid out their lines, for
// tests that check a path answers without a layout.
uint64_t RichEditLayouts();
// How many times this thread's rich edits have walked a whole text (or a
// line of it) for its paragraph breaks or a line's height, for tests that
// check the answers are kept between edits.
uint64_t RichEditTextWalks();
// How many characters this thread's rich edits have measured for the window
// (a character already measured in its format is not measured again).
uint64_t RichEditMeasuredCharacters();
void RegisterMonthCalendarClass();
void RegisterReBarClass();
void RegisterAnimateClass();

}  // namespace korvane::user
