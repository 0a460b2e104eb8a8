// The printers a program can offer: the PDF printer (printer_output.h) and,
// beside it, the queues of a CUPS server.
//
// libcups finds the server as it always does (CUPS_SERVER, client.conf, the
// local server's socket, else localhost:631), read afresh for each question,
// so a server named while the program runs is found. A server that does not
// answer has no queues; nothing waits longer than a few seconds for one.
//
// A document printed to a queue is the PDF the PDF printer writes: it goes
// into the output folder as for the PDF printer, is handed to the queue as one
// application/pdf job when the document ends, and is then removed. A document
// the server does not take stays in the output folder.
#pragma once

#include <string>
#include <vector>

namespace korvane {

// Every printer to offer: the PDF printer (kDefaultPrinterName) first, then
// the server's queues in the server's order.
std::vector<std::string> PrinterNames();

// Whether the server has a queue of that name. The PDF printer's name never
// is one, even when a queue is called so.
bool IsPrinterQueue(const std::string& name);

// Where a printer's output goes, for people: the PDF printer's output folder
// for any name that is not a queue, else "CUPS server <address>".
std::string PrinterLocation(const std::string& name);

// Hands a PDF file to the queue as one job titled `title`. True with the
// job's number; false with the server's reason (the job, if made, cancelled).
bool SubmitPdfToQueue(const std::string& queue, const std::string& pdfPath, const std::string& title,
                      int* job, std::string* error);

}  // namespace korvane
