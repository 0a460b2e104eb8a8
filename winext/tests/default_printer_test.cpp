// The default printer's settings as the studio keeps them: read at once,
// kept until refreshed, read again by Refresh.
#include "winext/app/default_printer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/afx/print_dialogs.h"
#include "platform/gdi/printer_output.h"

namespace KORVANE_FILE_NAMESPACE {

TEST(DefaultPrinter, TheDefaultsAreReadOnceAndAgainOnRefresh) {
  KcDefaultPrinter printer;
  ASSERT_TRUE(printer.IsValid());
  CPrintDialog* dialog = printer.GetPrintDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(std::string(dialog->GetDeviceName()), korvane::kDefaultPrinterName);
  EXPECT_NE(dialog->m_pd.Flags & PD_PRINTSETUP, 0u);
  ASSERT_NE(dialog->m_pd.hDevMode, nullptr);
  ASSERT_NE(dialog->m_pd.hDevNames, nullptr);

  // A second read keeps what the first one read.
  const HGLOBAL mode = dialog->m_pd.hDevMode;
  EXPECT_TRUE(printer.ReadDefaults());
  EXPECT_EQ(printer.GetPrintDialog()->m_pd.hDevMode, mode);

  // Refresh reads the printer anew.
  printer.Refresh();
  ASSERT_NE(printer.GetPrintDialog(), nullptr);
  EXPECT_TRUE(printer.IsValid());
  EXPECT_EQ(std::string(printer.GetPrintDialog()->GetDeviceName()), korvane::kDefaultPrinterName);
  EXPECT_NE(printer.GetPrintDialog()->m_pd.hDevMode, nullptr);
}

}  // namespace KORVANE_FILE_NAMESPACE
