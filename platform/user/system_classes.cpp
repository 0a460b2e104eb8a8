#include "platform/user/system_classes.h"

#include <mutex>

#include "platform/user/controls/control_classes.h"
#include "platform/user/menus/menu_tracking.h"

namespace korvane::user {

void EnsureSystemClasses() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    RegisterDialogClass();
    RegisterButtonClass();
    RegisterStaticClass();
    RegisterEditClass();
    RegisterListBoxClass();
    RegisterComboBoxClasses();
    RegisterScrollBarClass();
    RegisterToolTipClass();
    RegisterMenuClass();
    RegisterStatusBarClass();
    RegisterProgressClass();
    RegisterToolBarClass();
    RegisterHeaderClass();
    RegisterListViewClass();
    RegisterTreeViewClass();
    RegisterTabClass();
    RegisterUpDownClass();
    RegisterTrackbarClass();
    RegisterRichEditClasses();
    RegisterMonthCalendarClass();
    RegisterReBarClass();
    RegisterAnimateClass();
  });
}

}  // namespace korvane::user
