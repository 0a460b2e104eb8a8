// Dialogs of the class library: modal and modeless dialogs from templates of
// the resource chain, data exchange, pre-translation in the modal loop, the
// print and page setup dialogs, the file dialog's change notices, and the
// application's printer settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/afx/dialog.h"
#include "platform/afx/dialogs/file_dialog.h"
#include "platform/afx/dialogs/folder_browser.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/print_dialogs.h"
#include "platform/afx/window_library.h"
#include "platform/gdi/printer_output.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/module.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/ole/oleauto.h"
#include "platform/user/common_dialog_ids.h"
#include "platform/user/user.h"
#include "resources/sharedres/resource.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::DialogAnswer;
using korvane::DialogControlValue;
using korvane::DialogQuery;

// Answers dialogs through a function, message boxes with OK, and keeps what
// it was asked.
class Responder : public korvane::ModalResponder {
 public:
  // While this is empty, dialogs are recorded but get no answer.
  std::function<std::optional<DialogAnswer>(const DialogQuery&)> answer;
  // Holds one entry for each time a dialog asks. A dialog that stays open asks again with a higher
  // round, so the size tells how often it asked.
  std::vector<DialogQuery> dialogs;
  std::vector<std::string> boxes;

  std::optional<DialogAnswer> AnswerDialog(const DialogQuery& query) override {
    dialogs.push_back(query);
    return answer ? answer(query) : std::nullopt;
  }
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    boxes.push_back(box.text);
    return IDOK;
  }
};

// The shared resource library in the resource chain, for the templates.
class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order matters: the module structure has to be filled in before the CDynLinkLibrary built
    // from it joins the chain. An ASSERT here ends SetUp before the link is made.
    ASSERT_TRUE(AfxInitExtensionModule(m_resources, LoadLibraryA("sharedres.dll")));
    m_pLink = new CDynLinkLibrary(m_resources);
  }
  void TearDown() override {
    // The module handle is read before AfxTermExtensionModule, so FreeLibrary does not depend on
    // what that call leaves in the structure. The library is freed last, after its module has been
    // terminated.
    HMODULE hModule = m_resources.hModule;
    AfxTermExtensionModule(m_resources);
    FreeLibrary(hModule);
  }

  AFX_EXTENSION_MODULE m_resources;
  CDynLinkLibrary* m_pLink = nullptr;
};

// A dialog over the print template that exchanges the copies text and the
// "All" radio button with its members, and refuses an empty copies text.
class CopiesDialog : public CDialog {
 public:
  CopiesDialog() : CDialog(IDD_PRINT) {}

  CString m_copies = "2";
  int m_all = BST_CHECKED;
  // Keeps the calls in the order they came, so a test can compare the whole sequence and notice a
  // missing or repeated one.
  std::vector<std::string> m_log;

  BOOL OnInitDialog() override {
    m_log.push_back("OnInitDialog");
    return CDialog::OnInitDialog();
  }
  // Runs in both directions: from the members to the controls when the dialog starts, and back on
  // OK, when m_bSaveAndValidate is set.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, IDC_PRINT_COPIES, m_copies);
    // Fail throws, so m_all keeps its value when the text is refused. The test has to follow
    // DDX_Text directly, because Fail puts the focus on the control exchanged last.
    if (pDX->m_bSaveAndValidate && m_copies.IsEmpty()) pDX->Fail();
    DDX_Check(pDX, IDC_PRINT_ALL, m_all);
  }
  // Only key presses are logged, since the modal loop passes other messages through here too.
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message == WM_KEYDOWN) m_log.push_back("key " + std::to_string(pMsg->wParam));
    return CDialog::PreTranslateMessage(pMsg);
  }
};

TEST_F(Dialogs, TheResourceChainHoldsTheDialogTemplates) {
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(IDD_PRINT), RT_DIALOG), m_resources.hModule);
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(IDD_PAGE_SETUP), RT_DIALOG), m_resources.hModule);
  // No module has a dialog template 9, so the lookup falls back to the current resource module.
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(9), RT_DIALOG), AfxGetResourceHandle());
}

// A thread asks the modules once per resource; a library that joins the
// chain, or another current resource module, makes it ask again.
TEST_F(Dialogs, AResourceFoundOnceIsFoundAgainWithoutASearchUntilTheChainChanges) {
  const auto searches = [] { return korvane::afx::ResourceChainSearches(); };
  // This lookup comes before the count is read, so the print template is already known when the
  // loop starts.
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(IDD_PRINT), RT_DIALOG), m_resources.hModule);
  const unsigned long before = searches();
  // Six lookups cost one search. The print template was found before, and the fallback for the
  // missing template 9 is remembered after the first pass.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(IDD_PRINT), RT_DIALOG), m_resources.hModule);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(9), RT_DIALOG), AfxGetResourceHandle());
  }
  EXPECT_EQ(searches(), before + 1) << "only the missing template was searched for";

  // The same library once more at the front of the chain: found there.
  AFX_EXTENSION_MODULE again;
  ASSERT_TRUE(AfxInitExtensionModule(again, m_resources.hModule));
  // The new link refers to `again`, a local structure, so it is deleted within the test and leaves
  // the chain as the fixture made it.
  auto* link = new CDynLinkLibrary(again);
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(IDD_PRINT), RT_DIALOG), m_resources.hModule);
  EXPECT_EQ(searches(), before + 2);
  delete link;
  // Another current resource module: the library's templates are found
  // again, each with a search.
  const HINSTANCE current = AfxGetResourceHandle();
  // Each of the two ids is searched once more, which takes the count from before + 2 to before +
  // 4. Template 9 now falls back to the library, because that is the current module.
  AfxSetResourceHandle(m_resources.hModule);
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(IDD_PRINT), RT_DIALOG), m_resources.hModule);
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(9), RT_DIALOG), m_resources.hModule) << "the current one";
  EXPECT_EQ(searches(), before + 4);
  // The current resource module outlives this test, so the earlier one is put back.
  AfxSetResourceHandle(current);
}

TEST_F(Dialogs, AModalDialogExchangesItsDataAndEndsWithOk) {
  CopiesDialog dialog;
  Responder responder;
  responder.answer = [&](const DialogQuery& query) -> std::optional<DialogAnswer> {
    // The window is already attached to the C++ object while the dialog is asking.
    EXPECT_EQ(CWnd::FromHandlePermanent(query.window), &dialog);
    if (query.round == 0) {
      char text[16] = {};
      GetDlgItemTextA(query.window, IDC_PRINT_COPIES, text, sizeof text);
      EXPECT_STREQ(text, "2") << "the member reached the control";
      // Empties the copies text and presses OK. DoDataExchange refuses it, the dialog stays open,
      // and the responder is asked again as round 1.
      return DialogAnswer{{DialogControlValue::Text(IDC_PRINT_COPIES, "")}, IDOK};
    }
    EXPECT_EQ(GetFocus(), GetDlgItem(query.window, IDC_PRINT_COPIES)) << "the failed control has the focus";
    // Besides the new text, the answer checks the "Pages" radio button. "All" loses its check,
    // which is why m_all comes back as BST_UNCHECKED.
    return DialogAnswer{{DialogControlValue::Text(IDC_PRINT_COPIES, "7"),
                         DialogControlValue::Check(IDC_PRINT_PAGES, BST_CHECKED)},
                        IDOK};
  };
  // The responder is declared before the object that installs it, so it outlives its installation.
  korvane::ScopedModalResponder installed(responder);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_copies, "7");
  EXPECT_EQ(dialog.m_all, BST_UNCHECKED);
  EXPECT_EQ(dialog.m_hWnd, nullptr) << "the window is gone and the object detached";
  ASSERT_EQ(responder.dialogs.size(), 2u) << "the first OK failed";
  EXPECT_EQ(responder.dialogs[0].templateId, IDD_PRINT);
  EXPECT_EQ(responder.dialogs[0].title, "Print");
  // The refused OK did not start the dialog again: OnInitDialog ran once for both rounds.
  EXPECT_EQ(dialog.m_log, std::vector<std::string>{"OnInitDialog"});
}

TEST_F(Dialogs, TheModalLoopPreTranslatesKeysThroughTheDialog) {
  CopiesDialog dialog;
  Responder responder;
  responder.answer = [](const DialogQuery& query) -> std::optional<DialogAnswer> {
    // The key is posted, not sent. Only a posted message is fetched by the modal loop and shown to
    // PreTranslateMessage; a sent one would go straight to the edit control.
    PostMessageA(GetDlgItem(query.window, IDC_PRINT_COPIES), WM_KEYDOWN, VK_ESCAPE, 0);
    // The command 0 presses no button, so the dialog stays open until the loop takes the posted
    // key. Escape then ends it as Cancel.
    return DialogAnswer{{}, 0};
  };
  korvane::ScopedModalResponder installed(responder);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // VK_ESCAPE has the value 27.
  EXPECT_EQ(dialog.m_log, (std::vector<std::string>{"OnInitDialog", "key 27"}));
  EXPECT_EQ(dialog.m_copies, "2") << "Cancel exchanges nothing";
}

TEST_F(Dialogs, AMissingTemplateFailsAndAModelessDialogLivesBesideItsParent) {
  CDialog missing(9u);
  // With no template to be found there is no window, and DoModal reports -1 instead of a button.
  EXPECT_EQ(missing.DoModal(), -1);

  CopiesDialog modeless;
  ASSERT_TRUE(modeless.Create(IDD_PRINT));
  EXPECT_EQ(modeless.m_log, std::vector<std::string>{"OnInitDialog"});
  EXPECT_FALSE(modeless.IsWindowVisible()) << "the template has no WS_VISIBLE";
  modeless.ShowWindow(SW_SHOW);
  // SendMessage returns after the command has been handled, so the state can be checked on the
  // next line.
  modeless.SendMessage(WM_COMMAND, IDCANCEL);
  EXPECT_FALSE(modeless.IsWindowVisible()) << "EndDialog hides a modeless dialog";
  EXPECT_TRUE(::IsWindow(modeless.m_hWnd));
  // Ending a modeless dialog leaves its window alive, so it has to be destroyed explicitly. That
  // also detaches the object.
  modeless.DestroyWindow();
  EXPECT_EQ(modeless.m_hWnd, nullptr);
}

// A print dialog on the shared template, whose extra button the map handles.
class PrintDialogWithSetup : public CPrintDialog {
 public:
  // FALSE asks for the print dialog rather than the printer setup. The template flag needs both
  // the module and the template name. The module is looked up in the resource chain, so the object
  // has to be built while the fixture's library is linked.
  PrintDialogWithSetup() : CPrintDialog(FALSE, PD_ALLPAGES | PD_ENABLEPRINTTEMPLATE) {
    m_pd.hInstance = AfxFindResourceHandle(MAKEINTRESOURCE(IDD_PRINT), RT_DIALOG);
    m_pd.lpPrintTemplateName = MAKEINTRESOURCE(IDD_PRINT);
    // The highest page number the dialog accepts. The test enters 2 to 4, inside that limit.
    m_pd.nMaxPage = 9;
  }

  int m_setupPresses = 0;
  bool m_initialised = false;

  BOOL OnInitDialog() override {
    // The button is read before the base class runs, which proves that the common dialog filled
    // its controls before it called OnInitDialog.
    m_initialised = IsDlgButtonChecked(m_hWnd, IDC_PRINT_ALL) == BST_CHECKED;  // filled by then
    return CPrintDialog::OnInitDialog();
  }

 protected:
  afx_msg void OnPageSetup() { ++m_setupPresses; }
  DECLARE_MESSAGE_MAP()
};

// Commands not listed here go on to the map of CPrintDialog, so the extra button is handled
// without replacing the standard ones.
BEGIN_MESSAGE_MAP(PrintDialogWithSetup, CPrintDialog)
ON_COMMAND(IDC_PRINT_PAGE_SETUP, OnPageSetup)
END_MESSAGE_MAP()

TEST_F(Dialogs, ThePrintDialogRunsAttachedToItsObject) {
  PrintDialogWithSetup dialog;
  // GetDefaults fills the structure for the default printer without showing a dialog, so no
  // responder is needed yet.
  ASSERT_TRUE(dialog.GetDefaults());
  EXPECT_EQ(dialog.GetDeviceName(), korvane::kDefaultPrinterName);
  EXPECT_EQ(dialog.GetDriverName(), "korvane-pdf");
  EXPECT_EQ(dialog.GetPortName(), "PDF:");
  ASSERT_NE(dialog.m_pd.hDC, nullptr) << "the defaults come with a device context, which the caller deletes";
  // Deleted now because DoModal below puts another device context into the same structure.
  DeleteDC(dialog.m_pd.hDC);
  Responder responder;
  responder.answer = [](const DialogQuery& query) -> std::optional<DialogAnswer> {
    // The first answer presses the extra button, which must not close the dialog. The second round
    // enters the pages and ends it.
    if (query.round == 0) return DialogAnswer{{}, IDC_PRINT_PAGE_SETUP};
    return DialogAnswer{{DialogControlValue::Text(IDC_PRINT_FROM, "2"), DialogControlValue::Text(IDC_PRINT_TO, "4"),
                         DialogControlValue::Text(IDC_PRINT_COPIES, "2")},
                        IDOK};
  };
  korvane::ScopedModalResponder installed(responder);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(dialog.m_initialised);
  EXPECT_EQ(dialog.m_setupPresses, 1);
  // The answer sets no radio button and the dialog began with all pages, so entering page numbers
  // is enough to select the range.
  EXPECT_TRUE(dialog.PrintRange());
  EXPECT_EQ(dialog.GetFromPage(), 2);
  EXPECT_EQ(dialog.GetToPage(), 4);
  EXPECT_EQ(dialog.GetCopies(), 2);
  ASSERT_NE(dialog.GetPrinterDC(), nullptr) << "the print dialog returns a printer device context";
  EXPECT_EQ(GetDeviceCaps(dialog.GetPrinterDC(), PHYSICALWIDTH), 5100);
  DeleteDC(dialog.GetPrinterDC());
  // The dialog leaves both global blocks to its caller, who frees them.
  GlobalFree(dialog.m_pd.hDevMode);
  GlobalFree(dialog.m_pd.hDevNames);
}

// A file dialog that writes down its change notices, with the folder shown
// at each, and refuses the first name it is offered.
class NoticedFileDialog : public CFileDialog {
 public:
  // FALSE makes this a save dialog. The filter string holds pairs of a label and a pattern and
  // ends with a double bar.
  NoticedFileDialog() : CFileDialog(FALSE, "kpx", nullptr, OFN_HIDEREADONLY, "Worlds|*.kpx|Workbooks|*.kwb||") {}

  std::vector<std::string> m_notices;

 protected:
  BOOL OnFileNameOK() override {
    // The name is logged first and then counted. The first offer of a name counts 1 and returns
    // TRUE, which refuses it and keeps the dialog open; the second counts 2 and returns FALSE,
    // which accepts it.
    m_notices.push_back("ok " + std::string(GetFileName()));
    return std::count(m_notices.begin(), m_notices.end(), m_notices.back()) == 1;
  }
  void OnFileNameChange() override { m_notices.push_back("name"); }
  void OnFolderChange() override { m_notices.push_back("folder " + std::string(GetFolderPath())); }
  // nFilterIndex counts from 1, so the second filter is logged as "type 2".
  void OnTypeChange() override { m_notices.push_back("type " + std::to_string(m_ofn.nFilterIndex)); }
};

TEST_F(Dialogs, TheFileDialogTellsOfItsChangesAndMayRefuseAName) {
  korvane::test::ScopedTestFolder folder;
  const std::string base = folder.Path();
  std::filesystem::create_directories(base + "/sub");
  std::ofstream(base + "/sub/b.kwb") << "b";
  NoticedFileDialog dialog;
  // The structure keeps only the pointer, so `base` has to live until DoModal returns.
  dialog.m_ofn.lpstrInitialDir = base.c_str();
  Responder responder;
  responder.answer = [](const DialogQuery& query) -> std::optional<DialogAnswer> {
    switch (query.round) {
      case 0:  // the workbooks' filter, then into the folder
        // The list position counts from 0, so 1 is the workbooks' filter. OK on the name of a
        // folder opens that folder instead of ending the dialog.
        return DialogAnswer{{DialogControlValue::Selection(cmb1, 1), DialogControlValue::Text(edt1, "sub")}, IDOK};
      case 1:  // a file of the list
        // Selecting the entry with no button pressed is enough to bring the "name" notice.
        return DialogAnswer{{DialogControlValue::Selection(lst1, 0)}, 0};
      default:  // refused once, then taken
        return DialogAnswer{{}, IDOK};
    }
  };
  korvane::ScopedModalResponder installed(responder);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  // The start folder brings a notice of its own before the first answer. The last two entries are
  // the same name, refused and then accepted.
  EXPECT_EQ(dialog.m_notices, (std::vector<std::string>{"folder " + base, "type 2", "folder " + base + "/sub", "name",
                                                        "ok b.kwb", "ok b.kwb"}));
  EXPECT_EQ(dialog.GetPathName(), CString((base + "/sub/b.kwb").c_str()));
  EXPECT_EQ(dialog.GetFolderPath(), CString((base + "/sub").c_str())) << "after the dialog: the chosen path's folder";
}

// A hook without an object refuses a name through DWLP_MSGRESULT.
UINT_PTR CALLBACK RefusingHook(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  // The hook sees the messages of the dialog and answers only the notice sent when a name is about
  // to be accepted. For the others it returns 0, so they are handled as usual.
  if (message != WM_NOTIFY || reinterpret_cast<const NMHDR*>(lParam)->code != CDN_FILEOK) return 0;
  // With no object to keep state, the test's counter travels in lCustData, which the notice
  // reaches through lpOFN.
  auto* refusals = reinterpret_cast<int*>(reinterpret_cast<const OFNOTIFYA*>(lParam)->lpOFN->lCustData);
  // The first call raises the counter to 1 and stores 1, which refuses the name. The second raises
  // it to 2 and stores 0, which accepts it.
  SetWindowLongPtrA(dialog, DWLP_MSGRESULT, ++*refusals < 2 ? 1 : 0);
  // A dialog procedure's return value says only that the message was handled. The real answer is
  // the one stored in DWLP_MSGRESULT.
  return TRUE;
}

TEST_F(Dialogs, AFileDialogHookRefusesANameThroughTheMessageResult) {
  korvane::test::ScopedTestFolder folder;
  // The buffer goes in with the proposed name and comes back with the full path, so it is much
  // larger than the name.
  char path[512] = "world.kpx";
  int refusals = 0;
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFile = path;
  ofn.nMaxFile = sizeof path;
  const std::string base = folder.Path();
  ofn.lpstrInitialDir = base.c_str();
  // The hook gets its notices through WM_NOTIFY only in the Explorer style, so both flags are
  // needed.
  ofn.Flags = OFN_ENABLEHOOK | OFN_EXPLORER;
  ofn.lpfnHook = RefusingHook;
  ofn.lCustData = reinterpret_cast<LPARAM>(&refusals);
  Responder responder;
  responder.answer = [](const DialogQuery&) -> std::optional<DialogAnswer> { return DialogAnswer{{}, IDOK}; };
  korvane::ScopedModalResponder installed(responder);
  ASSERT_TRUE(GetSaveFileNameA(&ofn));
  // The counter goes up on the accepted call too, so one refusal gives 2.
  EXPECT_EQ(refusals, 2);
  EXPECT_EQ(responder.dialogs.size(), 2u) << "the refused name left the dialog open";
  EXPECT_EQ(std::string(path), base + "/world.kpx");
}

// The folder browser starts where its caller's callback says, opens a
// folder of its list with a double click, refuses a typed folder that does
// not exist and takes one that does; Cancel gives no folder.
int CALLBACK StartInFolder(HWND dialog, UINT message, LPARAM, LPARAM data) {
  // The selection can be set only once the window exists, which BFFM_INITIALIZED tells. TRUE says
  // that the data is a path string and not an item list; here it is the lParam of the BROWSEINFOA.
  if (message == BFFM_INITIALIZED) SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, data);
  return 0;
}

TEST_F(Dialogs, TheFolderBrowserGivesTheFolderChosen) {
  korvane::test::ScopedTestFolder folder;
  const std::string base = folder.Path();
  std::filesystem::create_directories(base + "/worlds/inner");
  std::ofstream(base + "/worlds/file.txt") << "x";
  // The browser is not told the size of this buffer; it has to hold MAX_PATH characters.
  char name[MAX_PATH] = {};
  BROWSEINFOA info{};
  info.lpszTitle = "Choose the folder";
  info.pszDisplayName = name;
  info.lpfn = StartInFolder;
  info.lParam = reinterpret_cast<LPARAM>(base.c_str());
  std::vector<std::string> shown;
  Responder responder;
  responder.answer = [&](const DialogQuery& query) -> std::optional<DialogAnswer> {
    char text[512] = {};
    GetDlgItemTextA(query.window, IDC_BROWSE_FOLDER, text, sizeof text);
    // Each round adds one string: the folder shown, then the entries of the list, separated by
    // spaces.
    shown.push_back(text);
    const LRESULT count = SendDlgItemMessageA(query.window, IDC_BROWSE_FOLDERS, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      SendDlgItemMessageA(query.window, IDC_BROWSE_FOLDERS, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
      shown.back() += std::string(" ") + text;
    }
    switch (query.round) {
      case 0:  // "worlds", the second entry after "..", opened
        // Setting the selection by message sends no notice to the dialog, so the double click is
        // sent by hand as the list box would report it.
        SendDlgItemMessageA(query.window, IDC_BROWSE_FOLDERS, LB_SETCURSEL, 1, 0);
        SendMessageA(query.window, WM_COMMAND, MAKEWPARAM(IDC_BROWSE_FOLDERS, LBN_DBLCLK),
                     reinterpret_cast<LPARAM>(GetDlgItem(query.window, IDC_BROWSE_FOLDERS)));
        return DialogAnswer{{}, 0};
      case 1:  // a folder that is not there is refused
        // The refusal shows a message box, which the responder answers with OK, and the dialog
        // then asks again in the same folder.
        return DialogAnswer{{DialogControlValue::Text(IDC_BROWSE_EDIT, "missing")}, IDOK};
      default:
        // The name is relative, so it is taken from the folder shown, "worlds".
        return DialogAnswer{{DialogControlValue::Text(IDC_BROWSE_EDIT, "inner")}, IDOK};
    }
  };
  korvane::ScopedModalResponder installed(responder);
  LPITEMIDLIST chosen = SHBrowseForFolderA(&info);
  ASSERT_NE(chosen, nullptr);
  char path[MAX_PATH] = {};
  ASSERT_TRUE(SHGetPathFromIDListA(chosen, path));
  // The caller owns the returned item list and frees it once the path has been read from it.
  CoTaskMemFree(chosen);
  EXPECT_EQ(std::string(path), base + "/worlds/inner");
  EXPECT_EQ(std::string(name), "inner");
  // Stops the test before shown[0] and shown[1] are read if fewer rounds took place.
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[0], base + " .. worlds");
  EXPECT_EQ(shown[1], base + "/worlds .. inner") << "files are not listed";
  ASSERT_EQ(responder.boxes.size(), 1u);
  EXPECT_NE(responder.boxes[0].find("missing"), std::string::npos);

  Responder cancelling;
  cancelling.answer = [](const DialogQuery&) -> std::optional<DialogAnswer> { return DialogAnswer{{}, IDCANCEL}; };
  // Installed while the first responder is still in place. The newer one answers the dialog below.
  korvane::ScopedModalResponder again(cancelling);
  EXPECT_EQ(SHBrowseForFolderA(&info), nullptr);
}

// A page setup dialog that refuses margins below a quarter inch before the
// common dialog sees them.
class QuarterInchPageSetup : public CPageSetupDialog {
 public:
  // The flags make the margins start from rtMargin and count in thousandths of an inch, so 500 is
  // half an inch.
  QuarterInchPageSetup() : CPageSetupDialog(PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES) {
    m_psd.rtMargin = {500, 500, 500, 500};
  }

 protected:
  void OnOK() override {
    RECT margins;
    POINT paper;
    // Reads what is typed in the dialog at this moment, because m_psd is not updated yet. If the
    // entries cannot be read, the base class deals with them. Only the left margin is tested: 0.1
    // inch reads as 100, below 250.
    if (korvane::ReadPageSetupDialog(m_hWnd, &margins, &paper) && margins.left < 250) {
      AfxMessageBox("At least a quarter inch.");
      // Leaving without calling the base class keeps the dialog open.
      return;
    }
    CPageSetupDialog::OnOK();
  }
};

TEST_F(Dialogs, APageSetupDialogChecksTheEntriesBeforeTheCommonDialog) {
  QuarterInchPageSetup dialog;
  Responder responder;
  responder.answer = [](const DialogQuery& query) -> std::optional<DialogAnswer> {
    // The first round enters a margin that is refused and the second one that is taken. Both
    // choose A5.
    return DialogAnswer{{DialogControlValue::Text(IDC_PAGE_LEFT, query.round == 0 ? "0.1" : "0.3"),
                         DialogControlValue::Text(IDC_PAGE_PAPER_SIZE, "A5")},
                        IDOK};
  };
  korvane::ScopedModalResponder installed(responder);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(responder.boxes, std::vector<std::string>{"At least a quarter inch."});
  RECT margins, minimum;
  dialog.GetMargins(&margins, &minimum);
  // 0.3 inch in thousandths.
  EXPECT_EQ(margins.left, 300);
  EXPECT_EQ(minimum.left, 0);
  // 148 / 25.4 = 5.827 and 210 / 25.4 = 8.268 inches, given in thousandths.
  EXPECT_EQ(dialog.GetPaperSize(), CSize(5827, 8268));  // A5: 148 x 210 mm
  LPDEVMODEA pDevMode = dialog.GetDevMode();
  EXPECT_EQ(pDevMode->dmPaperSize, DMPAPER_A5);
  // GetDevMode locks the global block to return a pointer, so the block is unlocked here, and
  // pDevMode must not be used afterwards.
  GlobalUnlock(dialog.m_psd.hDevMode);
  HDC hDC = dialog.CreatePrinterDC();
  ASSERT_NE(hDC, nullptr);
  // 148 mm are 5.827 inches, so 3496 pixels correspond to 600 pixels per inch.
  EXPECT_EQ(GetDeviceCaps(hDC, PHYSICALWIDTH), 3496);
  DeleteDC(hDC);
  GlobalFree(dialog.m_psd.hDevMode);
  GlobalFree(dialog.m_psd.hDevNames);
}

TEST(ApplicationPrinter, TheDefaultsAreTakenOnceAndHandedOut) {
  CWinApp app("Printing");
  PRINTDLGA first{};
  ASSERT_TRUE(app.GetPrinterDeviceDefaults(&first));
  ASSERT_NE(first.hDevMode, nullptr);
  // The structure gets the application's own handles, not copies. A caller therefore must not free
  // them, and this test does not.
  EXPECT_EQ(first.hDevMode, app.m_hDevMode);
  EXPECT_EQ(first.hDevNames, app.m_hDevNames);
  PRINTDLGA second{};
  // A second request must not build new blocks, or settings changed through the first handles
  // would be lost to later callers.
  ASSERT_TRUE(app.GetPrinterDeviceDefaults(&second));
  EXPECT_EQ(second.hDevMode, first.hDevMode) << "the same blocks: the application's settings";
}

}  // namespace
