// Printing in tests: the default printer's dialog settings (the PDF
// printer), freed with the object, and a print area's pages written to a
// PDF file through the dialog's printer context.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "axl/world/print_area.h"
#include "platform/afx/dc.h"
#include "platform/afx/print_dialogs.h"
#include "platform/kernel/memory.h"

namespace axl_test {

class DefaultPrinter {
 public:
  DefaultPrinter() { ready = dialog.GetDefaults() != FALSE; }
  ~DefaultPrinter() {
    if (dialog.m_pd.hDC != nullptr) ::DeleteDC(dialog.m_pd.hDC);
    ::GlobalFree(dialog.m_pd.hDevMode);
    ::GlobalFree(dialog.m_pd.hDevNames);
  }
  DefaultPrinter(const DefaultPrinter&) = delete;
  DefaultPrinter& operator=(const DefaultPrinter&) = delete;

  CPrintDialog dialog{FALSE};
  bool ready = false;
};

// The pages of the area (initialised with the printer's dialog) in the PDF;
// with `printing` the printer context is marked printing, as a view's print
// job marks it.
inline void PrintToPdf(KcPrintArea& area, DefaultPrinter& printer, const std::string& pdf, bool printing = false) {
  CDC dc;
  ASSERT_TRUE(dc.Attach(printer.dialog.m_pd.hDC));
  dc.m_bPrinting = printing ? TRUE : FALSE;
  DOCINFOA doc{sizeof(DOCINFOA), "Scene", pdf.c_str(), nullptr, 0};
  EXPECT_GT(dc.StartDoc(&doc), 0);
  EXPECT_TRUE(area.PrintPages(&dc));
  EXPECT_GT(dc.EndDoc(), 0);
  dc.Detach();
}

}  // namespace axl_test
