// PrintDlgA: the print dialog (printer, page range, copies) and the print
// setup dialog (printer, paper, orientation).
#include <string>

#include "platform/user/common_dialog_layouts.h"
#include "platform/user/common_dialog_session.h"
#include "platform/user/common_dialogs.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/message_box.h"
#include "platform/user/printer_controls.h"

namespace korvane::user {
namespace {

// The count is checked against this bound as a UINT, so it fits the WORD nCopies. The warning in
// Accept spells the number out, so the two must change together.
constexpr UINT kMostCopies = 9999;

// One class runs both dialogs, and setup_ decides which controls are filled and read. It keeps a
// reference to the caller's PRINTDLGA, which must outlive the session, but a copy of the settings.
// Accept writes to either only after its checks have passed, so a refused OK changes nothing.
class PrintDialogSession : public CommonDialogSession {
 public:
  PrintDialogSession(PRINTDLGA& pd, const PrinterSettings& settings, bool setup)
      : CommonDialogSession(HookOf(pd, setup), reinterpret_cast<LPARAM>(&pd)),
        pd_(pd),
        settings_(settings),
        setup_(setup) {}

  const PrinterSettings& Settings() const { return settings_; }

  // Static because the constructor calls it for the base class, before the members exist.
  // PrintDlgA also calls it to find a hook flag set without a function. A hook pointer whose flag
  // is not set is ignored.
  static CommonDialogHook HookOf(const PRINTDLGA& pd, bool setup) {
    if (setup) return (pd.Flags & PD_ENABLESETUPHOOK) ? pd.lpfnSetupHook : nullptr;
    return (pd.Flags & PD_ENABLEPRINTHOOK) ? pd.lpfnPrintHook : nullptr;
  }

 private:
  void Fill(HWND dialog) override {
    FillPrinterControls(dialog, settings_);
    FillPaperControls(dialog, settings_);
    if (setup_) return;
    if (!(pd_.Flags & PD_NOPAGENUMS)) {
      SetDlgItemInt(dialog, IDC_PRINT_FROM, pd_.nFromPage, FALSE);
      SetDlgItemInt(dialog, IDC_PRINT_TO, pd_.nToPage, FALSE);
    }
    // A caller that left nCopies at zero is shown one copy. Accept applies the same rule.
    SetDlgItemInt(dialog, IDC_PRINT_COPIES, pd_.nCopies ? pd_.nCopies : 1, FALSE);
    int range = IDC_PRINT_ALL;
    if ((pd_.Flags & PD_SELECTION) && !(pd_.Flags & PD_NOSELECTION)) range = IDC_PRINT_SELECTION;
    // Tested after the selection, so when the caller sets both flags the page range wins. A flag
    // whose choice is disabled by its PD_NO flag falls back to all pages.
    if ((pd_.Flags & PD_PAGENUMS) && !(pd_.Flags & PD_NOPAGENUMS)) range = IDC_PRINT_PAGES;
    CheckRadioButton(dialog, IDC_PRINT_ALL, IDC_PRINT_PAGES, range);
    Enable(dialog, IDC_PRINT_SELECTION, !(pd_.Flags & PD_NOSELECTION));
    for (int id : {IDC_PRINT_PAGES, IDC_PRINT_FROM, IDC_PRINT_TO}) Enable(dialog, id, !(pd_.Flags & PD_NOPAGENUMS));
    // Set last, because SetDlgItemInt makes an edit control send EN_CHANGE. Command would take the
    // numbers written above for typing and switch the choice to the page range.
    filled_ = true;
  }

  bool Command(HWND dialog, int id, int code) override {
    if (id == IDOK) {
      // The dialog stays open when Accept refuses, so the user can correct the number.
      if (Accept(dialog)) EndDialog(dialog, IDOK);
      return true;
    }
    if (id == IDCANCEL) {
      EndDialog(dialog, IDCANCEL);
      return true;
    }
    if (id == IDC_PRINT_PRINTER_NAME && code == CBN_SELCHANGE) {
      ShowChosenPrinterLocation(dialog);
      return true;
    }
    // Typing a page number chooses the page range.
    if ((id == IDC_PRINT_FROM || id == IDC_PRINT_TO) && code == EN_CHANGE && filled_) {
      CheckRadioButton(dialog, IDC_PRINT_ALL, IDC_PRINT_PAGES, IDC_PRINT_PAGES);
      return true;
    }
    return false;
  }

  static void Enable(HWND dialog, int id, bool enable) {
    if (HWND control = GetDlgItem(dialog, id)) EnableWindow(control, enable);
  }

  // Takes what the dialog shows; false (after a warning) when a number is
  // out of its range.
  bool Accept(HWND dialog) {
    // The controls are read into a copy, so that a number refused further down leaves settings_ as
    // it was.
    PrinterSettings chosen = settings_;
    ReadPrinterControls(dialog, &chosen);
    ReadPaperControls(dialog, &chosen);
    DWORD range = PD_ALLPAGES;
    // These start from the caller's values, so page numbers are handed back unchanged when another
    // range is chosen.
    WORD from = pd_.nFromPage, to = pd_.nToPage, copies = pd_.nCopies ? pd_.nCopies : 1;
    if (!setup_) {
      if (IsDlgButtonChecked(dialog, IDC_PRINT_SELECTION) == BST_CHECKED) range = PD_SELECTION;
      if (IsDlgButtonChecked(dialog, IDC_PRINT_PAGES) == BST_CHECKED) range = PD_PAGENUMS;
      if (range == PD_PAGENUMS && !ReadPageRange(dialog, &from, &to)) return false;
      // A template may lack the copies field; the count from above then stands.
      if (GetDlgItem(dialog, IDC_PRINT_COPIES)) {
        BOOL number = FALSE;
        UINT value = GetDlgItemInt(dialog, IDC_PRINT_COPIES, &number, FALSE);
        if (!number || value < 1 || value > kMostCopies) {
          Warn(dialog, "Enter a number of copies from 1 to 9999.", IDC_PRINT_COPIES);
          return false;
        }
        copies = static_cast<WORD>(value);
      }
      // Both range bits are cleared first, so that the choice made last time does not survive.
      // PD_ALLPAGES is zero and stands for neither bit.
      pd_.Flags = (pd_.Flags & ~(PD_SELECTION | PD_PAGENUMS)) | range;
      pd_.nFromPage = from;
      pd_.nToPage = to;
      pd_.nCopies = copies;
    }
    settings_ = chosen;
    return true;
  }

  bool ReadPageRange(HWND dialog, WORD* from, WORD* to) {
    BOOL fromNumber = FALSE, toNumber = FALSE;
    UINT first = GetDlgItemInt(dialog, IDC_PRINT_FROM, &fromNumber, FALSE);
    UINT last = GetDlgItemInt(dialog, IDC_PRINT_TO, &toNumber, FALSE);
    // Checking first against the minimum, last against the maximum and their order puts both
    // numbers within the limits. As nMaxPage is a WORD, the casts below lose nothing.
    if (!fromNumber || !toNumber || first < pd_.nMinPage || last > pd_.nMaxPage || first > last) {
      std::string text = "Enter page numbers from " + std::to_string(pd_.nMinPage) + " to " +
                         std::to_string(pd_.nMaxPage) + ", the first no larger than the last.";
      // Names the field at fault. With pages 1 to 10, entering 3 to 20 or 5 to 3 points to the
      // last page, since the first is in range; entering 12 to 15 points to the first.
      Warn(dialog, text.c_str(), fromNumber && first >= pd_.nMinPage && first <= pd_.nMaxPage ? IDC_PRINT_TO : IDC_PRINT_FROM);
      return false;
    }
    *from = static_cast<WORD>(first);
    *to = static_cast<WORD>(last);
    return true;
  }

  PRINTDLGA& pd_;
  PrinterSettings settings_;
  bool setup_;
  bool filled_ = false;
};

// The chosen settings into the caller's blocks, and the device context asked for.
BOOL Finish(PRINTDLGA* pd, const PrinterSettings& settings) {
  // Runs for the dialogs as well as for PD_RETURNDEFAULT. The blocks are written before the
  // context is made, so when the context fails the caller still holds the updated handles.
  DWORD error = 0;
  if (!settings.ToHandles(&pd->hDevMode, &pd->hDevNames, &error)) {
    SetCommonDialogError(error);
    return FALSE;
  }
  if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
    // With both flags set PD_RETURNDC wins: the argument asks for an information context only when
    // that flag is absent.
    pd->hDC = settings.CreateContext((pd->Flags & PD_RETURNDC) == 0);
    if (!pd->hDC) {
      SetCommonDialogError(PDERR_CREATEICFAILURE);
      return FALSE;
    }
  }
  return TRUE;
}

}  // namespace
}  // namespace korvane::user

using namespace korvane::user;

// Checks the structure, loads the settings, runs the dialog and lets Finish write the result. The
// stored error is cleared first, so that one left by an earlier call is not taken for the outcome
// of this one.
BOOL PrintDlgA(LPPRINTDLGA lppd) {
  SetCommonDialogError(0);
  if (!lppd || lppd->lStructSize != sizeof(PRINTDLGA)) {
    SetCommonDialogError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  if (lppd->Flags & PD_RETURNDEFAULT) {
    // The defaults are returned without a dialog in newly allocated blocks, so the caller must
    // pass both handles as null.
    if (lppd->hDevMode || lppd->hDevNames) {
      SetCommonDialogError(PDERR_RETDEFFAILURE);
      return FALSE;
    }
    return Finish(lppd, PrinterSettings::Default());
  }
  const bool setup = (lppd->Flags & PD_PRINTSETUP) != 0;
  const bool hooked = (lppd->Flags & (setup ? PD_ENABLESETUPHOOK : PD_ENABLEPRINTHOOK)) != 0;
  // A hook flag without a function is refused before any dialog is made.
  if (hooked && !PrintDialogSession::HookOf(*lppd, setup)) {
    SetCommonDialogError(CDERR_NOHOOK);
    return FALSE;
  }
  PrinterSettings settings;
  DWORD error = 0;
  if (!PrinterSettings::FromHandles(lppd->hDevMode, lppd->hDevNames, &settings, &error)) {
    SetCommonDialogError(error);
    return FALSE;
  }
  std::optional<CommonDialogLayout> layout =
      setup ? ChooseCommonDialogLayout(lppd->Flags & PD_ENABLESETUPTEMPLATE, lppd->hInstance,
                                       lppd->lpSetupTemplateName, PrintSetupDialogLayout())
            : ChooseCommonDialogLayout(lppd->Flags & PD_ENABLEPRINTTEMPLATE, lppd->hInstance,
                                       lppd->lpPrintTemplateName, PrintDialogLayout());
  if (!layout) return FALSE;
  PrintDialogSession session(*lppd, settings, setup);
  // Anything but OK returns before Finish, so the caller's blocks are not rewritten and no context
  // is made.
  if (session.Run(*layout, lppd->hwndOwner) != IDOK) return FALSE;
  return Finish(lppd, session.Settings());
}
