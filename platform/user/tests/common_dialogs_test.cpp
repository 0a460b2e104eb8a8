/*
 * Runs the print, print setup and page setup dialogs from the caller's structure to the values and
 * blocks handed back. A test fills a PRINTDLGA or PAGESETUPDLGA, usually installs a responder that
 * answers for the user, calls the dialog, and then checks the structure, the extended error and
 * the global blocks. The responder is asked again whenever an answer leaves the dialog open, so
 * its function picks the next entry by the round, and what was entered earlier stays in the
 * controls. Blocks and device contexts that come back belong to the test, which must free them.
 */
#include "platform/user/common_dialogs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/printer_output.h"
#include "platform/gdi/tests/cups_server.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resources.h"
#include "platform/user/tests/user_test_support.h"
#include "resources/sharedres/resource.h"

namespace korvane::user::test {
namespace KORVANE_FILE_NAMESPACE {

class CommonDialogs : public UserTest {};

// Answers dialogs through a function, message boxes with OK, and keeps what
// it was asked.
class CommonDialogResponder : public ModalResponder {
 public:
  std::function<std::optional<DialogAnswer>(const DialogQuery&)> answer;
  // The queries are kept whole, so a test can check the number of rounds and the template each
  // dialog was made from.
  std::vector<DialogQuery> dialogs;
  std::vector<std::string> boxes;

  std::optional<DialogAnswer> AnswerDialog(const DialogQuery& query) override {
    dialogs.push_back(query);
    // An empty std::function must not be called; without one the responder returns no answer.
    return answer ? answer(query) : std::nullopt;
  }
  std::optional<int> AnswerMessageBox(const MessageBoxQuery& box) override {
    boxes.push_back(box.text);
    return IDOK;
  }
};

// A document of 20 pages with page 1 chosen and one copy. Tests change single fields from this
// valid state, so a failure can be put down to what they changed.
PRINTDLGA NewPrintDlg(DWORD flags) {
  PRINTDLGA pd{};
  pd.lStructSize = sizeof pd;
  pd.Flags = flags;
  pd.nMinPage = 1;
  pd.nMaxPage = 20;
  pd.nFromPage = 1;
  pd.nToPage = 1;
  pd.nCopies = 1;
  return pd;
}

PAGESETUPDLGA NewPageSetupDlg(DWORD flags) {
  PAGESETUPDLGA psd{};
  psd.lStructSize = sizeof psd;
  psd.Flags = flags;
  return psd;
}

// The bytes of a global block.
std::vector<BYTE> BlockBytes(HGLOBAL block) {
  // The length comes from the block itself, so comparing the bytes also checks the block's size.
  std::vector<BYTE> bytes(GlobalSize(block));
  std::memcpy(bytes.data(), GlobalLock(block), bytes.size());
  GlobalUnlock(block);
  return bytes;
}

// Returns a copy that stays usable after the block is freed. The block has to hold at least a
// whole DEVMODEA.
DEVMODEA DevModeOf(HGLOBAL block) {
  DEVMODEA mode{};
  std::memcpy(&mode, GlobalLock(block), sizeof mode);
  GlobalUnlock(block);
  return mode;
}

HGLOBAL BlockWith(const std::vector<BYTE>& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

// Null handles are skipped, since a call may have given back just one of the blocks or none.
void FreeBlocks(HGLOBAL devMode, HGLOBAL devNames) {
  if (devMode) GlobalFree(devMode);
  if (devNames) GlobalFree(devNames);
}

TEST_F(CommonDialogs, TheDefaultPrinterComesWithoutADialog) {
  // PD_RETURNDEFAULT wants both block handles to be null on entry, as they are in a new structure.
  // No responder is installed because no dialog is to appear.
  PRINTDLGA pd = NewPrintDlg(PD_RETURNDEFAULT | PD_RETURNDC);
  ASSERT_TRUE(PrintDlgA(&pd));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  // DEVNAMES: the offsets, then the driver, device and port names.
  const std::vector<BYTE> names = {8, 0, 20, 0, 32, 0, 1, 0, 'k', 'o', 'r', 'v', 'a', 'n', 'e', '-', 'p', 'd', 'f', 0,
                                   'K', 'o', 'r', 'v', 'a', 'n', 'e', ' ', 'P', 'D', 'F', 0, 'P', 'D', 'F', ':', 0};
  // The header is four 16-bit words, 8 bytes. The driver name takes 11 characters and a zero, so
  // the device name starts at 8 + 12 = 20, and the port name at 20 + 12 = 32. The last word, 1,
  // marks the default printer.
  EXPECT_EQ(BlockBytes(pd.hDevNames), names);
  DEVMODEA mode = DevModeOf(pd.hDevMode);
  EXPECT_STREQ(reinterpret_cast<const char*>(mode.dmDeviceName), kDefaultPrinterName);
  EXPECT_EQ(mode.dmSize, sizeof(DEVMODEA));
  EXPECT_EQ(mode.dmFields, DM_ORIENTATION | DM_PAPERSIZE);
  EXPECT_EQ(mode.dmOrientation, DMORIENT_PORTRAIT);
  EXPECT_EQ(mode.dmPaperSize, DMPAPER_LETTER);
  ASSERT_NE(pd.hDC, nullptr);
  EXPECT_EQ(GetDeviceCaps(pd.hDC, PHYSICALWIDTH), 5100);  // 8.5 inches at 600 per inch
  DeleteDC(pd.hDC);

  PAGESETUPDLGA psd = NewPageSetupDlg(PSD_RETURNDEFAULT | PSD_INHUNDREDTHSOFMILLIMETERS);
  ASSERT_TRUE(PageSetupDlgA(&psd));
  // Letter paper is 8.5 by 11 inches, which is 215.9 by 279.4 mm, or 21590 by 27940 hundredths.
  EXPECT_EQ(psd.ptPaperSize.x, 21590);
  EXPECT_EQ(psd.ptPaperSize.y, 27940);
  EXPECT_EQ(BlockBytes(psd.hDevNames), names);
  FreeBlocks(pd.hDevMode, pd.hDevNames);
  FreeBlocks(psd.hDevMode, psd.hDevNames);
}

TEST_F(CommonDialogs, MisusesFailWithTheirReason) {
  // Four bytes are far too few for a device mode. Two cases borrow this block, so it is freed only
  // after the loop.
  HGLOBAL someBlock = GlobalAlloc(GMEM_MOVEABLE, 4);
  const struct {
    const char* what;
    // Changes a fresh, valid structure, so that each case has a single mistake and the error can
    // be traced to it.
    std::function<void(PRINTDLGA&)> prepare;
    DWORD error;
  } cases[] = {
      {"wrong structure size", [](PRINTDLGA& pd) { pd.lStructSize = 12; }, CDERR_STRUCTSIZE},
      {"defaults into given blocks",
       [&](PRINTDLGA& pd) {
         // Defaults are returned in new blocks, so a handle that is already set contradicts the
         // flag.
         pd.Flags = PD_RETURNDEFAULT;
         pd.hDevNames = someBlock;
       },
       PDERR_RETDEFFAILURE},
      {"hook flag without a hook", [](PRINTDLGA& pd) { pd.Flags = PD_ENABLEPRINTHOOK; }, CDERR_NOHOOK},
      {"template flag without a name", [](PRINTDLGA& pd) { pd.Flags = PD_ENABLEPRINTTEMPLATE; }, CDERR_NOTEMPLATE},
      {"template without a module",
       [](PRINTDLGA& pd) {
         // The template's name is given but not the module to look in, and that is reported before
         // any search.
         pd.Flags = PD_ENABLEPRINTTEMPLATE;
         pd.lpPrintTemplateName = MAKEINTRESOURCE(7);
       },
       CDERR_NOHINSTANCE},
      {"setup template the module lacks",
       [](PRINTDLGA& pd) {
         pd.Flags = PD_PRINTSETUP | PD_ENABLESETUPTEMPLATE;
         // A null name stands for the program itself: a valid module, so the call gets as far as
         // looking for the template and fails there.
         pd.hInstance = GetModuleHandleA(nullptr);
         pd.lpSetupTemplateName = MAKEINTRESOURCE(7);
       },
       CDERR_FINDRESFAILURE},
      {"a device mode block too small", [&](PRINTDLGA& pd) { pd.hDevMode = someBlock; }, CDERR_MEMLOCKFAILURE},
  };
  for (const auto& c : cases) {
    PRINTDLGA pd = NewPrintDlg(0);
    c.prepare(pd);
    EXPECT_FALSE(PrintDlgA(&pd)) << c.what;
    EXPECT_EQ(CommDlgExtendedError(), c.error) << c.what;
  }
  PAGESETUPDLGA psd = NewPageSetupDlg(PSD_ENABLEPAGESETUPHOOK);
  EXPECT_FALSE(PageSetupDlgA(&psd));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_NOHOOK);
  // The hook flag is still set without a hook, so the error reported here also shows that the size
  // is checked before the flags.
  psd.lStructSize = 0;
  EXPECT_FALSE(PageSetupDlgA(&psd));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
  GlobalFree(someBlock);
}

TEST_F(CommonDialogs, DamagedPrinterNamesAreRefused) {
  // Each block begins with the driver, device and port offsets and a flag word, 16 bits each with
  // the low byte first. In the second block, for example, the port offset is 200 while the block
  // has only 12 bytes.
  const std::vector<std::vector<BYTE>> damaged = {
      {8, 0, 9, 0, 10, 0},                                   // cut inside the header
      {8, 0, 10, 0, 200, 0, 0, 0, 'a', 0, 'b', 0},           // an offset beyond the block
      {8, 0, 10, 0, 12, 0, 0, 0, 'a', 0, 'b', 0, 'c', 'd'},  // the last name not terminated
      {8, 0, 2, 0, 10, 0, 0, 0, 'a', 0, 'b', 0},             // an offset inside the header
      {8, 0, 9, 0, 10, 0, 0, 0, 'a', 0, 0, 0},               // no device name
  };
  for (const auto& bytes : damaged) {
    PRINTDLGA pd = NewPrintDlg(0);
    pd.hDevNames = BlockWith(bytes);
    EXPECT_FALSE(PrintDlgA(&pd));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_MEMLOCKFAILURE);
    // A refused block still belongs to the caller.
    GlobalFree(pd.hDevNames);
  }
}

TEST_F(CommonDialogs, ThePrintDialogTakesThePagesAndCopiesTheUserEnters) {
  HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 500, 400});
  PRINTDLGA pd = NewPrintDlg(PD_RETURNDC | PD_NOSELECTION);
  pd.hwndOwner = owner;
  CommonDialogResponder responder;
  responder.answer = [](const DialogQuery& query) -> std::optional<DialogAnswer> {
    EXPECT_EQ(query.title, "Print");
    // PD_NOSELECTION leaves the choice visible but disabled.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(query.window, IDC_PRINT_SELECTION)));
    char where[512] = {};
    GetDlgItemTextA(query.window, IDC_PRINT_PRINTER_WHERE, where, sizeof where);
    EXPECT_EQ(std::string(where), korvane::PrinterOutputFolder());
    if (query.round == 0) {
      SaveWindowAsPng(query.window, PicturePath("print_dialog.png").c_str());
      // Page 30 is beyond the document's 20 pages: refused with a warning.
      return DialogAnswer{{DialogControlValue::Text(IDC_PRINT_FROM, "3"), DialogControlValue::Text(IDC_PRINT_TO, "30")},
                          IDOK};
    }
    // The script never touches this button: entering page numbers in the first round has selected
    // it, and the refused answer did not undo that.
    EXPECT_EQ(IsDlgButtonChecked(query.window, IDC_PRINT_PAGES), static_cast<UINT>(BST_CHECKED));
    return DialogAnswer{{DialogControlValue::Text(IDC_PRINT_TO, "5"), DialogControlValue::Text(IDC_PRINT_COPIES, "3")},
                        IDOK};
  };
  ScopedModalResponder installed(responder);
  ASSERT_TRUE(PrintDlgA(&pd));
  EXPECT_EQ(pd.Flags & (PD_PAGENUMS | PD_SELECTION), PD_PAGENUMS);
  // Entered in the first round and not again, so the value has outlasted the warning.
  EXPECT_EQ(pd.nFromPage, 3);
  EXPECT_EQ(pd.nToPage, 5);
  EXPECT_EQ(pd.nCopies, 3);
  ASSERT_EQ(responder.dialogs.size(), 2u);
  // 0 stands for the dialog's built-in template; a caller's template shows its own number here.
  EXPECT_EQ(responder.dialogs[0].templateId, 0);
  EXPECT_EQ(responder.boxes,
            std::vector<std::string>{"Enter page numbers from 1 to 20, the first no larger than the last."});
  ASSERT_NE(pd.hDC, nullptr);
  // 11 inches at 600 dots per inch.
  EXPECT_EQ(GetDeviceCaps(pd.hDC, PHYSICALHEIGHT), 6600);
  DeleteDC(pd.hDC);
  // A modal dialog disables its owner while it is open and must enable it again before returning.
  EXPECT_TRUE(IsWindowEnabled(owner));
  FreeBlocks(pd.hDevMode, pd.hDevNames);
}

// The items of a combo box, in order.
std::vector<std::string> ComboItems(HWND combo) {
  std::vector<std::string> items;
  const auto count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
  for (WPARAM i = 0; i < static_cast<WPARAM>(count); ++i) {
    // The string is made as long as the text. CB_GETLBTEXT also writes a terminating zero, which
    // falls on the one every std::string keeps after its last character.
    std::string text(static_cast<size_t>(SendMessageA(combo, CB_GETLBTEXTLEN, i, 0)), '\0');
    SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    items.push_back(text);
  }
  return items;
}

std::string WhereText(HWND dialog) {
  char where[512] = {};
  GetDlgItemTextA(dialog, IDC_PRINT_PRINTER_WHERE, where, sizeof where);
  return where;
}

TEST_F(CommonDialogs, TheQueuesOfACupsServerAreOfferedBesideThePdfPrinterAndPrintedTo) {
  using korvane::test::CupsServer;
  // The server has to exist on the machine; where it doesn't, the test is skipped with the reason
  // instead of failing.
  if (std::string reason = CupsServer::Unavailable(); !reason.empty()) GTEST_SKIP() << reason;
  CupsServer server;
  ASSERT_TRUE(server.Start()) << server.Error();
  PRINTDLGA pd = NewPrintDlg(PD_RETURNDC);
  CommonDialogResponder responder;
  responder.answer = [&](const DialogQuery& query) -> std::optional<DialogAnswer> {
    if (query.round == 0) {
      // The order matters: the PDF printer comes first and is the one selected when the dialog
      // opens, as its output folder shows.
      EXPECT_EQ(ComboItems(GetDlgItem(query.window, IDC_PRINT_PRINTER_NAME)),
                (std::vector<std::string>{kDefaultPrinterName, CupsServer::kQueue}));
      EXPECT_EQ(WhereText(query.window), korvane::PrinterOutputFolder());
      // Choosing the queue shows its server; the dialog stays open.
      return DialogAnswer{{DialogControlValue::Text(IDC_PRINT_PRINTER_NAME, CupsServer::kQueue)}, 0};
    }
    EXPECT_EQ(WhereText(query.window), "CUPS server " + server.Socket());
    return DialogAnswer{{}, IDOK};
  };
  ScopedModalResponder installed(responder);
  ASSERT_TRUE(PrintDlgA(&pd));
  EXPECT_EQ(responder.dialogs.size(), 2u);
  // The choice made in the dialog has to reach the device mode as well as the device context,
  // which is then used to print.
  EXPECT_STREQ(reinterpret_cast<const char*>(DevModeOf(pd.hDevMode).dmDeviceName), CupsServer::kQueue);
  ASSERT_NE(pd.hDC, nullptr);
  DOCINFOA doc{sizeof(DOCINFOA), "From the dialog", nullptr, nullptr, 0};
  // StartDoc returns a job number above 0, or 0 or less when it fails.
  ASSERT_GT(StartDocA(pd.hDC, &doc), 0);
  StartPage(pd.hDC);
  Rectangle(pd.hDC, 600, 600, 1200, 1200);
  EndPage(pd.hDC);
  EXPECT_GT(EndDoc(pd.hDC), 0);
  // The first five bytes of any PDF file. The capture is awaited after EndDoc, because only then
  // is the job complete.
  EXPECT_EQ(server.WaitForCapture().substr(0, 5), "%PDF-");
  DeleteDC(pd.hDC);
  FreeBlocks(pd.hDevMode, pd.hDevNames);
}

TEST_F(CommonDialogs, CancelChangesNothing) {
  PRINTDLGA pd = NewPrintDlg(PD_RETURNDC);
  CommonDialogResponder responder;
  responder.answer = [](const DialogQuery&) -> std::optional<DialogAnswer> {
    // A value is entered along with the cancel, so the test can show that it is dropped: the
    // copies stay at 1.
    return DialogAnswer{{DialogControlValue::Text(IDC_PRINT_COPIES, "7")}, IDCANCEL};
  };
  ScopedModalResponder installed(responder);
  EXPECT_FALSE(PrintDlgA(&pd));
  // No error together with FALSE means that the user cancelled.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(pd.nCopies, 1);
  EXPECT_EQ(pd.hDC, nullptr);
  EXPECT_EQ(pd.hDevMode, nullptr);
}

TEST_F(CommonDialogs, ThePrintSetupDialogChangesPaperAndOrientationInTheCallersBlocks) {
  // Fetches valid blocks without a dialog, to be passed in as the caller's own.
  PRINTDLGA defaults = NewPrintDlg(PD_RETURNDEFAULT);
  ASSERT_TRUE(PrintDlgA(&defaults));
  // PD_RETURNIC asks for an information context. It comes back in hDC, and DeleteDC releases it as
  // well.
  PRINTDLGA pd = NewPrintDlg(PD_PRINTSETUP | PD_RETURNIC);
  pd.hDevMode = defaults.hDevMode;
  pd.hDevNames = defaults.hDevNames;
  CommonDialogResponder responder;
  responder.answer = [](const DialogQuery& query) -> std::optional<DialogAnswer> {
    EXPECT_EQ(query.title, "Print Setup");
    SaveWindowAsPng(query.window, PicturePath("print_setup_dialog.png").c_str());
    return DialogAnswer{{DialogControlValue::Text(IDC_PAGE_PAPER_SIZE, "A4"),
                         DialogControlValue::Check(IDC_PAGE_LANDSCAPE, BST_CHECKED)},
                        IDOK};
  };
  ScopedModalResponder installed(responder);
  ASSERT_TRUE(PrintDlgA(&pd));
  EXPECT_EQ(pd.hDevMode, defaults.hDevMode) << "the caller's block is written in place";
  DEVMODEA mode = DevModeOf(pd.hDevMode);
  EXPECT_EQ(mode.dmPaperSize, DMPAPER_A4);
  EXPECT_EQ(mode.dmOrientation, DMORIENT_LANDSCAPE);
  ASSERT_NE(pd.hDC, nullptr);
  EXPECT_EQ(GetDeviceCaps(pd.hDC, PHYSICALWIDTH), 7016);  // 297 mm at 600 per inch
  // A4 on its side: 297 / 25.4 * 600 = 7015.7, rounded to 7016 wide, and 210 / 25.4 * 600 =
  // 4960.6, rounded to 4961 high.
  EXPECT_EQ(GetDeviceCaps(pd.hDC, PHYSICALHEIGHT), 4961);
  DeleteDC(pd.hDC);
  // Both structures hold the same two handles, so they are freed once, through pd only.
  FreeBlocks(pd.hDevMode, pd.hDevNames);
}

// A hook that records what it sees, and keeps the dialog from closing on OK
// until it has seen OK twice.
struct HookLog {
  LPARAM initParam = 0;
  int okSeen = 0;
};
// A hook is a plain function without a context pointer, so what it sees has to go into a global.
// The test using it resets it first.
HookLog g_hookLog;

UINT_PTR CALLBACK RecordingHook(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) g_hookLog.initParam = lParam;
  // A nonzero result keeps the message from the dialog. The first OK makes the count 1, and 1 < 2
  // gives 1, so the dialog stays open; the second gives 2 < 2, which is 0, and the dialog handles
  // it.
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) return ++g_hookLog.okSeen < 2;
  return 0;
}

TEST_F(CommonDialogs, TheHookSeesTheCallersStructureAndMessagesFirst) {
  g_hookLog = {};
  PAGESETUPDLGA psd = NewPageSetupDlg(PSD_ENABLEPAGESETUPHOOK | PSD_INTHOUSANDTHSOFINCHES | PSD_MARGINS);
  psd.lpfnPageSetupHook = RecordingHook;
  psd.rtMargin = {500, 500, 500, 500};
  CommonDialogResponder responder;
  responder.answer = [](const DialogQuery&) -> std::optional<DialogAnswer> { return DialogAnswer{{}, IDOK}; };
  ScopedModalResponder installed(responder);
  ASSERT_TRUE(PageSetupDlgA(&psd));
  // The hook must be given the address of the caller's own structure, not that of a copy.
  EXPECT_EQ(g_hookLog.initParam, reinterpret_cast<LPARAM>(&psd));
  EXPECT_EQ(g_hookLog.okSeen, 2);
  EXPECT_EQ(responder.dialogs.size(), 2u) << "the first OK was the hook's";
}

TEST_F(CommonDialogs, ThePageSetupDialogTakesMarginsPaperAndOrientation) {
  PAGESETUPDLGA psd = NewPageSetupDlg(PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES);
  // The order is left, top, right, bottom, in thousandths of an inch, so 1250 is the bottom margin
  // and is shown as "1.25".
  psd.rtMargin = {500, 250, 500, 1250};
  CommonDialogResponder responder;
  responder.answer = [](const DialogQuery& query) -> std::optional<DialogAnswer> {
    EXPECT_EQ(query.title, "Page Setup");
    char text[64] = {};
    GetDlgItemTextA(query.window, IDC_PAGE_BOTTOM, text, sizeof text);
    EXPECT_STREQ(text, "1.25");
    GetDlgItemTextA(query.window, IDC_PAGE_MARGINS, text, sizeof text);
    EXPECT_STREQ(text, "Margins (inches)");
    if (query.round == 0) {
      RECT margins;
      POINT paper;
      // Reads the open dialog before anything is entered, so the margins are still the caller's
      // and the paper is letter, 8.5 by 11 inches. Given a control instead of the dialog's window,
      // the function returns false.
      EXPECT_TRUE(ReadPageSetupDialog(query.window, &margins, &paper));
      EXPECT_EQ(margins.right, 500);
      EXPECT_EQ(margins.bottom, 1250);
      EXPECT_EQ(paper.x, 8500);
      EXPECT_EQ(paper.y, 11000);
      EXPECT_FALSE(ReadPageSetupDialog(GetDlgItem(query.window, IDC_PAGE_LEFT), &margins, &paper));
      SaveWindowAsPng(query.window, PicturePath("page_setup_dialog.png").c_str());
      // 5 + 4 inches are more than the letter paper's 8.5.
      return DialogAnswer{{DialogControlValue::Text(IDC_PAGE_LEFT, "5"), DialogControlValue::Text(IDC_PAGE_RIGHT, "4")},
                          IDOK};
    }
    // The second round corrects only the right margin, and to a negative number, which brings up
    // the other warning.
    if (query.round == 1) return DialogAnswer{{DialogControlValue::Text(IDC_PAGE_RIGHT, "-1")}, IDOK};
    // The spaces around 1.1 are deliberate and must be accepted. 0.75 and 1.1 inches come back as
    // 750 and 1100 thousandths.
    return DialogAnswer{{DialogControlValue::Text(IDC_PAGE_LEFT, "0.75"), DialogControlValue::Text(IDC_PAGE_RIGHT, " 1.1 "),
                         DialogControlValue::Text(IDC_PAGE_PAPER_SIZE, "Legal"),
                         DialogControlValue::Check(IDC_PAGE_LANDSCAPE, BST_CHECKED)},
                        IDOK};
  };
  ScopedModalResponder installed(responder);
  ASSERT_TRUE(PageSetupDlgA(&psd));
  EXPECT_EQ(responder.boxes, (std::vector<std::string>{"The margins overlap or they are off the paper.",
                                                       "Enter each margin as a number of 0 or more."}));
  EXPECT_EQ(psd.rtMargin.left, 750);
  EXPECT_EQ(psd.rtMargin.right, 1100);
  EXPECT_EQ(psd.rtMargin.top, 250);
  EXPECT_EQ(psd.rtMargin.bottom, 1250);
  EXPECT_EQ(psd.ptPaperSize.x, 14000);  // legal paper lying on its side
  EXPECT_EQ(psd.ptPaperSize.y, 8500);
  DEVMODEA mode = DevModeOf(psd.hDevMode);
  EXPECT_EQ(mode.dmPaperSize, DMPAPER_LEGAL);
  EXPECT_EQ(mode.dmOrientation, DMORIENT_LANDSCAPE);
  FreeBlocks(psd.hDevMode, psd.hDevNames);
}

TEST_F(CommonDialogs, WithoutAUnitThePageSetupDialogFollowsTheLocaleAndSaysWhichItUsed) {
  // Neither unit flag is set, so the dialog has to choose.
  PAGESETUPDLGA psd = NewPageSetupDlg(0);
  CommonDialogResponder responder;
  std::string left;
  responder.answer = [&](const DialogQuery& query) -> std::optional<DialogAnswer> {
    char text[64] = {};
    GetDlgItemTextA(query.window, IDC_PAGE_LEFT, text, sizeof text);
    left = text;
    return DialogAnswer{{}, IDOK};
  };
  ScopedModalResponder installed(responder);
  ASSERT_TRUE(PageSetupDlgA(&psd));
  EXPECT_EQ(left, "1") << "one inch, the default margin";
  // The unit used is reported back in the flags, because without it the caller could not interpret
  // the margins: 1000 is one inch only in thousandths.
  EXPECT_EQ(psd.Flags & (PSD_INTHOUSANDTHSOFINCHES | PSD_INHUNDREDTHSOFMILLIMETERS), PSD_INTHOUSANDTHSOFINCHES);
  EXPECT_EQ(psd.rtMargin.left, 1000);
  FreeBlocks(psd.hDevMode, psd.hDevNames);
}

TEST_F(CommonDialogs, CallersTemplatesComeFromTheirModuleAndCarryTheirIds) {
  // The templates live in this library, so it has to stay loaded until both dialogs are done.
  HMODULE resources = LoadLibraryA("sharedres.dll");
  ASSERT_NE(resources, nullptr);
  PRINTDLGA pd = NewPrintDlg(PD_ENABLEPRINTTEMPLATE);
  pd.hInstance = resources;
  pd.lpPrintTemplateName = MAKEINTRESOURCE(IDD_PRINT);
  PAGESETUPDLGA psd = NewPageSetupDlg(PSD_ENABLEPAGESETUPTEMPLATE | PSD_INTHOUSANDTHSOFINCHES);
  psd.hInstance = resources;
  psd.lpPageSetupTemplateName = MAKEINTRESOURCE(IDD_PAGE_SETUP);
  CommonDialogResponder responder;
  std::vector<std::string> extras;
  responder.answer = [&](const DialogQuery& query) -> std::optional<DialogAnswer> {
    char text[64] = {};
    // Picks a control belonging to the caller's template. Reading its text proves that the dialog
    // was built from that template and not from the built-in one.
    int extra = query.templateId == IDD_PRINT ? IDC_PRINT_PAGE_SETUP : IDC_SMART_TABLE_BREAKS;
    GetDlgItemTextA(query.window, extra, text, sizeof text);
    extras.push_back(text);
    // The same answer serves both dialogs; its effect is checked on the page setup's top margin,
    // where 2 inches become 2000.
    return DialogAnswer{{DialogControlValue::Text(IDC_PAGE_TOP, "2")}, IDOK};
  };
  ScopedModalResponder installed(responder);
  ASSERT_TRUE(PrintDlgA(&pd));
  ASSERT_TRUE(PageSetupDlgA(&psd));
  EXPECT_EQ(psd.rtMargin.top, 2000);
  ASSERT_EQ(responder.dialogs.size(), 2u);
  EXPECT_EQ(responder.dialogs[0].templateId, IDD_PRINT);
  EXPECT_EQ(responder.dialogs[1].templateId, IDD_PAGE_SETUP);
  // Texts come back as the template holds them, with the & that marks the access key and the space
  // at the end.
  EXPECT_EQ(extras, (std::vector<std::string>{"Page &Setup", "Smart table breaks "}));
  FreeBlocks(pd.hDevMode, pd.hDevNames);
  FreeBlocks(psd.hDevMode, psd.hDevNames);
  FreeLibrary(resources);
}

}  // namespace
}  // namespace korvane::user::test
