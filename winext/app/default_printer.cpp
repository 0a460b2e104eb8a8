#include "winext/app/default_printer.h"

#include "platform/afx/dc.h"
#include "platform/afx/print_dialogs.h"
#include "platform/kernel/memory.h"

KcDefaultPrinter::KcDefaultPrinter() { ReadDefaults(); }

KcDefaultPrinter::~KcDefaultPrinter() { DeletePrintDialog(); }

bool KcDefaultPrinter::ReadDefaults() {
  if (m_dialog != nullptr) return true;
  m_dialog = std::make_unique<CPrintDialog>(TRUE);
  if (!m_dialog->GetDefaults()) {
    DeletePrintDialog();
    return false;
  }
  m_valid = true;
  return true;
}

void KcDefaultPrinter::Refresh() {
  DeletePrintDialog();
  ReadDefaults();
}

void KcDefaultPrinter::DeletePrintDialog() {
  if (m_dialog == nullptr) return;
  if (m_dialog->m_pd.hDC != nullptr) ::DeleteDC(m_dialog->m_pd.hDC);
  if (m_dialog->m_pd.hDevMode != nullptr) ::GlobalFree(m_dialog->m_pd.hDevMode);
  if (m_dialog->m_pd.hDevNames != nullptr) ::GlobalFree(m_dialog->m_pd.hDevNames);
  m_dialog.reset();
}
