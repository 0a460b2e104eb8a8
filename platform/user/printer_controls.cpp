/*
 * Carries printer and paper choices between a PrinterSettings object and the controls of a dialog.
 * The Fill functions empty each list before building it, so they can run again on the same dialog.
 * The Read functions change only what a control can answer: a missing control or a list with
 * nothing chosen leaves the setting as it was. Nothing is written back until a Read function is
 * called; a new choice of printer only updates the location text through
 * ShowChosenPrinterLocation.
 */
#include "platform/user/printer_controls.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/printer_queues.h"
#include "platform/user/common_dialog_ids.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/message_queue.h"

namespace korvane::user {
namespace {

// Gives an empty string when nothing is chosen, as CB_GETCURSEL then answers a negative number.
// The reported length leaves out the terminating zero, which CB_GETLBTEXT writes into the string's
// own terminator.
std::string ChosenText(HWND combo) {
  auto index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  if (index < 0) return {};
  std::string text(static_cast<size_t>(SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0)), '\0');
  SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  return text;
}

}  // namespace

void FillPrinterControls(HWND dialog, const PrinterSettings& settings) {
  if (HWND combo = GetDlgItem(dialog, IDC_PRINT_PRINTER_NAME)) {
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    std::vector<std::string> names = PrinterNames();
    // A printer named by the caller's blocks may be absent from the list; adding it keeps it
    // selectable, so that OK does not change it.
    if (std::find(names.begin(), names.end(), settings.Device()) == names.end()) names.push_back(settings.Device());
    for (const std::string& name : names) {
      auto index = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
      if (name == settings.Device()) SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
  }
  SetDlgItemTextA(dialog, IDC_PRINT_PRINTER_WHERE, settings.Where().c_str());
}

void ShowChosenPrinterLocation(HWND dialog) {
  HWND combo = GetDlgItem(dialog, IDC_PRINT_PRINTER_NAME);
  std::string chosen = combo ? ChosenText(combo) : std::string();
  if (!chosen.empty()) SetDlgItemTextA(dialog, IDC_PRINT_PRINTER_WHERE, PrinterLocation(chosen).c_str());
}

void ReadPrinterControls(HWND dialog, PrinterSettings* settings) {
  HWND combo = GetDlgItem(dialog, IDC_PRINT_PRINTER_NAME);
  if (!combo) return;
  std::string chosen = ChosenText(combo);
  if (!chosen.empty()) settings->SetDevice(chosen);
}

void FillPaperControls(HWND dialog, const PrinterSettings& settings) {
  if (HWND combo = GetDlgItem(dialog, IDC_PAGE_PAPER_SIZE)) {
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (const PaperKind& paper : PrinterPapers()) {
      auto index = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(paper.name));
      // The paper code travels with the item, so ReadPaperControls needs neither the name nor the
      // position. A size not in the list leaves nothing chosen, and reading then keeps it.
      SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), paper.code);
      if (paper.code == settings.PaperSize()) SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
  }
  CheckRadioButton(dialog, IDC_PAGE_PORTRAIT, IDC_PAGE_LANDSCAPE,
                   settings.Landscape() ? IDC_PAGE_LANDSCAPE : IDC_PAGE_PORTRAIT);
}

void ReadPaperControls(HWND dialog, PrinterSettings* settings) {
  if (HWND combo = GetDlgItem(dialog, IDC_PAGE_PAPER_SIZE)) {
    auto index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (index >= 0)
      settings->SetPaperSize(static_cast<short>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0)));
  }
  // Only the landscape button is asked; when it exists but is not checked, the result is portrait.
  if (GetDlgItem(dialog, IDC_PAGE_LANDSCAPE)) settings->SetLandscape(IsDlgButtonChecked(dialog, IDC_PAGE_LANDSCAPE) == BST_CHECKED);
}

}  // namespace korvane::user
