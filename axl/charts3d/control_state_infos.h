// The two rows through which the studio reaches a 3D control's own state:
// "ControlData" (dispatch id 100), the control's whole state as a binary
// string, kept in its description's default value (a string field) while
// the property sheet shows it, and "About" (99), whose button shows the
// control's About box. Every 3D chart, text, clock and legend object
// publishes them last.
#pragma once

class KcPropertyInfoDLP;

void AddControlStateInfos(KcPropertyInfoDLP* list);
