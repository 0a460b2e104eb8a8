// The SQLite driver's step mode (StepAPI) in connect strings.
#pragma once

#include "platform/afx/cstring.h"

// The SQLite driver's step mode (StepAPI): rows come as SQLite steps to
// them, so a select never waits for its whole result, but an open select
// holds its read transaction until its last row. Whether a completed connect
// string turns it on.
bool StepsThroughRows(const CString& strConnect);
// For a SQLite connect string that leaves StepAPI unset (no part, or one
// without a value, as the driver completes it): the same string with the
// step mode on, for a connection of its own to the same database. False
// when the string sets it either way, or names an in-memory database, which
// another connection would not share.
bool MakeSteppingConnectString(const CString& strConnect, CString& strStepping);
