// The data sources of the Jov host query product, as its automation server
// reports them.
#pragma once

#include "platform/afx/arrays.h"

// Appends the host's data-source names to the array. The servers are tried
// in the order the "APIInterfaceName" setting gives ("Jov": JovWin first,
// else TessaroTransvo first). True when a server was created and its
// method succeeded; false when neither could be created, the method
// answered a failure, or the server raised an error.
bool GetHostDataSourceNames(CStringArray& names);
