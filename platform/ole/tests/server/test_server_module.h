// What the test server's classes share: the count of live objects (for
// DllCanUnloadNow) and the makers of its classes.
#pragma once

#include "platform/ole/com_base.h"

namespace korvane::test {

void ServerObjectCreated();
void ServerObjectDestroyed();
HRESULT CreateTestControl(REFIID riid, void** ppv);

}  // namespace korvane::test
