// Printer contexts over Cairo PDF surfaces. Before StartDoc and between
// documents a printer context draws on a recording that is thrown away, so
// that measuring and drawing work; StartDoc opens the PDF file, EndPage ends a
// page and EndDoc finishes the file. A context whose device is a CUPS queue
// (printer_queues.h) hands the finished file to the queue at EndDoc, unless
// the document names its own output file.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "platform/gdi/device_context.h"

namespace korvane::gdi {

class PrinterContext : public DeviceContext {
 public:
  // Page size in device units (kPrinterDpi per inch); the device is the
  // printer's name.
  PrinterContext(const DeviceInfo& info, bool information, std::string device = {});
  ~PrinterContext() override;

  int StartDocument(const DOCINFOA& info);
  int StartPage();
  int EndPage();
  int EndDocument();
  int AbortDocument();
  // Takes the page size of the device settings: at once before a document,
  // for the next page inside one; false between StartPage and EndPage.
  bool Reset(const DEVMODEA& devMode);

 private:
  void BindScratch();
  // Draws on the document's PDF surface, in device units.
  void BindPdf();
  void CloseFile(bool keep);
  // Hands the finished document to the queue and removes it; SP_ERROR (the
  // document kept) when the server does not take it.
  int SubmitToQueue();

  bool m_information;
  std::string m_device;
  // The queue the open document goes to, empty for the PDF printer.
  std::string m_queue;
  std::string m_title;
  cairo_surface_t* m_pdf = nullptr;
  std::FILE* m_file = nullptr;
  std::string m_path;
  bool m_inPage = false;
  int m_jobs = 0;
};

// The page of the device settings (paper size and orientation; letter in
// portrait without settings).
DeviceInfo PrinterDeviceInfo(const DEVMODEA* devMode);

// A printer context for the device settings (paper size and orientation);
// an information context when asked.
std::shared_ptr<DeviceContext> CreatePrinterContext(LPCSTR device, const DEVMODEA* devMode,
                                                    bool information);

}  // namespace korvane::gdi
