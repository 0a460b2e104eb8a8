// Printing writes PDF files. Every printer name that is not a CUPS queue
// (printer_queues.h) reaches the one PDF printer: a document goes to the file
// its DOCINFO names, or into the output folder under the document's name
// (made unique with " (2)", " (3)" ...).
//
// The output folder is, in this order: the one set here, the environment
// variable KORVANE_PRINT_DIR, the temporary folder (TMP), "/tmp".
#pragma once

#include <string>

namespace korvane {

// The name the PDF printer goes by when a caller asks for the default printer.
inline constexpr const char kDefaultPrinterName[] = "Korvane PDF";
// Printing resolution, in pixels per inch.
inline constexpr int kPrinterDpi = 600;

void SetPrinterOutputFolder(const std::string& folder);
std::string PrinterOutputFolder();

}  // namespace korvane
