// The controls that the print, print setup and page setup dialogs share: the
// printer's name and where its output goes, the paper size and the
// orientation. Each function acts on the controls the dialog's template has
// and skips those it lacks.
#pragma once

#include "platform/kernel/win_types.h"
#include "platform/user/printer_settings.h"

namespace korvane::user {

// The printers to choose from (the PDF printer, the CUPS server's queues, and
// the settings' own when it is none of them), the settings' one chosen, and
// where its output goes.
void FillPrinterControls(HWND dialog, const PrinterSettings& settings);
void ReadPrinterControls(HWND dialog, PrinterSettings* settings);
// Shows where the output of the printer the user has chosen goes.
void ShowChosenPrinterLocation(HWND dialog);

// The papers of the printer with the settings' one chosen, and the orientation.
void FillPaperControls(HWND dialog, const PrinterSettings& settings);
void ReadPaperControls(HWND dialog, PrinterSettings* settings);

}  // namespace korvane::user
