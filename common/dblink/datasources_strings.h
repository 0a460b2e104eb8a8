// The data-source messages of the shared resource library, with their
// inserts filled in the order given: the texts mark them as "%s" or as
// "%1", "%2" ... and both kinds take the same order.
#pragma once

#include <initializer_list>

#include "platform/afx/afx.h"
#include "resources/sharedres/datasources.h"

void FormatDataSourceMessage(CString& strOut, UINT nID, std::initializer_list<CString> inserts);
