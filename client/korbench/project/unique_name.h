// The unique names of a project's elements. MakeUniqueName serves global
// parameters, viewer classes, execution resources, connections, global
// images and the parameters and viewpoints of a scene:
// - a base containing "%d" is formatted with 1, 2, 3 ...;
// - any other base is tried as it is, then without its trailing digits
//   followed by 1, 2, 3 ... (a taken Param7 continues with Param1).
// A candidate is taken when the list of taken names holds it (case
// ignored) or the test refuses it.
#pragma once

#include <functional>

#include "platform/afx/lists.h"

void MakeUniqueName(CString& result, const CString& base, const CStringList* takenNames,
                    const std::function<bool(const CString&)>& isFree);

// The pattern with its first "%d" replaced by the number (appended when it
// has none). Names typed by a designer may hold any "%" form, so no printf
// formatting is used.
CString FormatNumberedName(const CString& pattern, int number);

// Whether the list holds the name, case ignored.
bool ContainsNameNoCase(const CStringList* names, const CString& name);
