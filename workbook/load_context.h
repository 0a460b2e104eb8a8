// What the foreign-key reader needs from the workbook being loaded: its
// table list, where a key finds its tables by owner and name, and its load
// report, which names every key that could not be resolved.
#pragma once

#include "platform/afx/afx.h"

class KcWorkbookTableList;

namespace korvane::workbook {

// The tables of KcWorkbook::workbookBeingSerialized, else of
// KcWorkbookJov::workbookBeingSerialized; null outside a load.
KcWorkbookTableList* TablesBeingLoaded();
// Adds a line to the load report of the workbook being loaded.
void ReportLoadProblem(const CString& strLine);

}  // namespace korvane::workbook
