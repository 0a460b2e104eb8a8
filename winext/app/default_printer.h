// KcDefaultPrinter: the default printer's settings, read once without a
// dialog and kept in a print-setup dialog object for whoever prints or lays
// out pages (a world document holds one for its life). Refresh reads them
// again after the default printer changed. Without a default printer it
// holds no dialog and ReadDefaults answers false.
#pragma once

#include <memory>

class CPrintDialog;

class KcDefaultPrinter {
 public:
  // Reads the defaults at once.
  KcDefaultPrinter();
  ~KcDefaultPrinter();
  KcDefaultPrinter(const KcDefaultPrinter&) = delete;
  KcDefaultPrinter& operator=(const KcDefaultPrinter&) = delete;

  // True when the dialog holds the defaults (read now or before); false,
  // and no dialog, when there is no default printer.
  bool ReadDefaults();
  // Drops the dialog and reads the defaults again.
  void Refresh();
  // The dialog with the default printer's device mode and names, or null.
  CPrintDialog* GetPrintDialog() const { return m_dialog.get(); }
  // Whether the defaults were read at least once.
  bool IsValid() const { return m_valid; }

 private:
  // Frees the dialog with its device context and blocks.
  void DeletePrintDialog();

  std::unique_ptr<CPrintDialog> m_dialog;
  bool m_valid = false;
};
