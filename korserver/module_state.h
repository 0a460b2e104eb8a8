// The state of the KorServer module that its objects share: its own module
// handle (for its folder and its string table), the count of live objects
// and locks, and the process-wide operate-as-service flag.
#pragma once

#include <atomic>

#include "platform/afx/afx.h"

namespace korserver {

std::atomic<long>& ModuleLockCount();
std::atomic<bool>& OperateAsServiceFlag();

// The module that holds KorServer's string table, set when the module
// starts; null before.
HINSTANCE ModuleInstance();
void SetModuleInstance(HINSTANCE hInstance);

// The module's folder (no trailing "/"); empty when it cannot be told.
CString ModuleFolder();
// String nID of KorServer's own table; empty when there is none.
CString LoadModuleString(UINT nID);

}  // namespace korserver
