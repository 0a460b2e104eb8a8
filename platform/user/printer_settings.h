// The printer settings that the print and page setup dialogs work on: the
// printer's names (DEVNAMES) and its device mode (DEVMODEA), read from and
// written to the caller's global memory blocks, and the papers the printer
// offers.
#pragma once

#include <span>
#include <string>

#include "platform/gdi/gdi_types.h"
#include "platform/kernel/win_types.h"

namespace korvane::user {

// A paper the printer offers: its DMPAPER_ code and the name the dialogs show.
struct PaperKind {
  short code;
  const char* name;
};

// Every paper of the PDF printer, the default (letter) first.
std::span<const PaperKind> PrinterPapers();

class PrinterSettings {
 public:
  // The default printer: letter paper, portrait, one copy.
  static PrinterSettings Default();
  // The settings in the caller's blocks, either of which may be null (then the
  // default printer's part is taken). False, with a CDERR_ code in *error, when
  // a block cannot be locked, is smaller than its structure, or names its
  // strings outside itself.
  static bool FromHandles(HGLOBAL devMode, HGLOBAL devNames, PrinterSettings* settings, DWORD* error);
  // Writes the settings into the blocks, allocating a null one and growing one
  // that is too small. False, with a CDERR_ code, when that fails.
  bool ToHandles(HGLOBAL* devMode, HGLOBAL* devNames, DWORD* error) const;

  const std::string& Device() const { return device_; }
  // Another printer: its name goes into the device mode too.
  void SetDevice(const std::string& device);
  // Where the printer's output goes: the PDF printer's output folder, or the
  // CUPS server of a queue (platform/gdi/printer_queues.h).
  std::string Where() const;

  bool Landscape() const { return devMode_.dmOrientation == DMORIENT_LANDSCAPE; }
  void SetLandscape(bool landscape);
  short PaperSize() const { return devMode_.dmPaperSize; }
  void SetPaperSize(short code);
  const DEVMODEA& DevMode() const { return devMode_; }

  // The paper as it lies (orientation applied), in thousandths of an inch, as
  // the printer measures it. Zero when the printer cannot be asked.
  SIZE PaperThousandthsOfInch() const;
  // A device context (or information context) for these settings; null when
  // it cannot be made.
  HDC CreateContext(bool information) const;

 private:
  std::string driver_;
  std::string device_;
  std::string output_;
  DEVMODEA devMode_{};
};

}  // namespace korvane::user
