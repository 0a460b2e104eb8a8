// The application base: start-up as the command line and the hooks decide,
// the registry key and profile from the program's version, the saved window
// placement, the last version run, and the about box.
#include "winext/app/application.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/afx/docview/command_ids.h"
#include "platform/afx/module_state.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/module.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/user/clipboard.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/modal_responder.h"
#include "platform/user/synthetic_input.h"
#include "winext/app/about_box.h"
#include "winext/app/splash_screen.h"
#include "winext/tests/winext_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

// A program of the suite: the test program's version block (product
// 2.5.32.0, file version "2.50.FP3") unless another module is given.
class StudioApp : public KcApplication {
 public:
  // The module passed in becomes the program's instance, so a test can run start-up against a
  // module with a different version block, or with none.
  explicit StudioApp(HINSTANCE module = ::GetModuleHandle(nullptr)) { m_hInstance = module; }
  ~StudioApp() override {
    // Not as the main window, so that no WM_QUIT is left behind.
    CWnd* pMainWnd = m_pMainWnd;
    m_pMainWnd = nullptr;
    if (pMainWnd != nullptr) pMainWnd->DestroyWindow();
  }

  bool m_bTemplates = true;
  bool m_bOleServer = false;
  int m_nSplashBitmap = 0;
  LPCTSTR m_pszResourceDLL = nullptr;
  // Paths handed to OpenDocumentFile, in order and exactly as received, so that a change of case
  // would show.
  std::vector<CString> m_opened;
  bool m_bPreCommandLine = false;

  // Records the path and reports that no document was opened. That is why start-up with a file
  // name is expected to return FALSE below, although the frame and the splash screen are there.
  CDocument* OpenDocumentFile(LPCTSTR lpszFileName) override {
    m_opened.push_back(lpszFileName);
    return nullptr;
  }

 protected:
  bool CreateDocTemplates() override { return m_bTemplates; }
  bool RegisterOleTemplateServer(OLE_APPTYPE) override { return m_bOleServer; }
  int GetSplashScreenBitmapID() override { return m_nSplashBitmap; }
  LPCTSTR GetRegistryProfileName() override { return "Studio"; }
  LPCTSTR GetResourceDLLName() override { return m_pszResourceDLL; }
  // The frame is made with new and not deleted here: a frame window deletes itself once its window
  // is destroyed, which the destructor above brings about.
  bool CreateMainFrame() override {
    auto* pFrame = new CFrameWnd;
    if (!pFrame->Create(nullptr, "Studio")) return false;
    m_pMainWnd = pFrame;
    return true;
  }
  bool preCommandLineOperations() override {
    m_bPreCommandLine = true;
    return true;
  }
};

// Returns nothing when the key or value is missing, is not a REG_DWORD or does not fit four bytes.
// A stored 0, such as "Maximized", thus stays distinct from a value that was not written.
std::optional<DWORD> ReadNumber(const std::string& key, const char* name) {
  HKEY hKey = nullptr;
  if (::RegOpenKeyEx(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS) return std::nullopt;
  DWORD type = 0, value = 0, size = sizeof value;
  const LSTATUS status = ::RegQueryValueEx(hKey, name, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
  ::RegCloseKey(hKey);
  if (status != ERROR_SUCCESS || type != REG_DWORD) return std::nullopt;
  return value;
}

// Any failure to open the key counts as absent, so a test that expects false should first have
// created the key.
bool ClassesKeyExists(const char* key) {
  HKEY hKey = nullptr;
  if (::RegOpenKeyEx(HKEY_CLASSES_ROOT, key, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return false;
  ::RegCloseKey(hKey);
  return true;
}

// Needs both the object and its thread handle: a splash screen object whose thread was not started
// does not count.
bool SplashStarted(StudioApp& app) {
  return app.GetSplashScreen() != nullptr && app.GetSplashScreen()->m_hThread != nullptr;
}

const std::string kStudioKey = "Software\\Tessaro\\Korvane\\2.5\\Studio";

// Three programs run one after another on the same registry: the first finds nothing and saves a
// normal placement, the second reads it back and saves a maximized one, the third starts
// maximized.
TEST(Application, StartsWithTheProfileOfItsVersionAndKeepsPlacementAndVersion) {
  korvane::test::ScopedTestFolder folder;
  HKEY hKey = nullptr;
  // Creates the key beforehand, so that its absence after InitInstance shows that start-up removed
  // it.
  ASSERT_EQ(::RegCreateKeyEx(HKEY_CLASSES_ROOT, "Korvane.WorldProject\\Shell\\open\\ddeexec", 0, nullptr, 0,
                             KEY_ALL_ACCESS, nullptr, &hKey, nullptr),
            ERROR_SUCCESS);
  ::RegCloseKey(hKey);
  {
    StudioApp app;
    app.m_nSplashBitmap = winext_test::kSplashBitmap;
    app.m_lpCmdLine = const_cast<LPTSTR>("");
    ASSERT_TRUE(app.InitInstance());
    EXPECT_STREQ(app.m_pszRegistryKey, "Tessaro\\Korvane\\2.5");
    EXPECT_STREQ(app.m_pszProfileName, "Studio");
    EXPECT_STREQ(app.m_pszHelpFilePath != nullptr ? app.m_pszHelpFilePath : "", ">Tessaro");
    EXPECT_FALSE(ClassesKeyExists("Korvane.WorldProject\\Shell\\open\\ddeexec"));
    EXPECT_NE(app.m_pMainWnd, nullptr);
    EXPECT_TRUE(SplashStarted(app));
    EXPECT_TRUE(app.m_bPreCommandLine);
    bool maximized = true;
    CRect rect;
    // With nothing saved the call reports false, which the program must be able to tell from a
    // saved placement.
    EXPECT_FALSE(app.GetPrevWindowPlacement(maximized, rect)) << "nothing saved yet";
    app.SaveWindowPlacement(false, CRect(10, 20, 810, 620));
    // This run started a splash screen, so it is stopped before the program ends.
    app.StopSplashing();
    app.ExitInstance();
  }
  const std::string settings = kStudioKey + "\\Settings";
  EXPECT_EQ(ReadNumber(settings, "XPos"), 10u);
  EXPECT_EQ(ReadNumber(settings, "YPos"), 20u);
  // The placement is stored as origin and size, not as corners: 810 - 10 = 800 wide and 620 - 20 =
  // 600 high.
  EXPECT_EQ(ReadNumber(settings, "Width"), 800u);
  EXPECT_EQ(ReadNumber(settings, "Height"), 600u);
  EXPECT_EQ(ReadNumber(settings, "Maximized"), 0u);
  {
    StudioApp app;
    app.m_lpCmdLine = const_cast<LPTSTR>("");
    ASSERT_TRUE(app.InitInstance());
    // Starts as true, the opposite of what was saved, so that the false checked below must come
    // from the registry.
    bool maximized = true;
    CRect rect;
    ASSERT_TRUE(app.GetPrevWindowPlacement(maximized, rect));
    EXPECT_FALSE(maximized);
    EXPECT_EQ(rect, CRect(10, 20, 810, 620));
    EXPECT_EQ(app.GetLastVersionRun(), CString("2.50.FP3"));
    EXPECT_EQ(app.m_nCmdShow, SW_SHOWNORMAL);
    app.SaveWindowPlacement(true, CRect(0, 0, 640, 480));
    app.ExitInstance();
  }
  StudioApp app;
  app.m_lpCmdLine = const_cast<LPTSTR>("");
  ASSERT_TRUE(app.InitInstance());
  // The placement saved by the second run alone decides this: InitInstance turns the stored
  // maximized flag into the show command for the main window.
  EXPECT_EQ(app.m_nCmdShow, SW_SHOWMAXIMIZED);
}

TEST(Application, WithoutAVersionBlockTheProfileIsUnderVersionFour) {
  korvane::test::ScopedTestFolder folder;
  StudioApp app(::GetModuleHandle("korkernel.dll"));
  app.m_lpCmdLine = const_cast<LPTSTR>("");
  ASSERT_TRUE(app.InitInstance());
  EXPECT_EQ(app.GetVersionExtended(), CString("4.00.TC1.XXXXX"));
  EXPECT_STREQ(app.m_pszRegistryKey, "Tessaro\\Korvane\\4.0");
  app.ExitInstance();
  EXPECT_EQ(app.GetLastVersionRun(), CString("4.00.TC1.XXXXX"));
}

// The second pass names a library that does not load. Start-up must still succeed, with the
// resource handle unchanged and string 9 empty.
TEST(Application, TheProgramsResourceLibraryServesUntilItEnds) {
  korvane::test::ScopedTestFolder folder;
  const HINSTANCE before = AfxGetResourceHandle();
  for (const char* library : {"winext_test_strings.dll", "missing_strings.dll"}) {
    SCOPED_TRACE(library);
    const bool present = std::string(library) != "missing_strings.dll";
    StudioApp app;
    app.m_pszResourceDLL = library;
    app.m_lpCmdLine = const_cast<LPTSTR>("");
    ASSERT_TRUE(app.InitInstance()) << "a library that does not load is no error";
    CString text;
    text.LoadString(9);
    EXPECT_EQ(text, CString(present ? "A string of the program's resource library" : ""));
    EXPECT_EQ(AfxGetResourceHandle() != before, present);
    app.ExitInstance();
    // The handle is global to the module state. If ExitInstance left it changed, the next pass
    // would begin with the wrong resources and its comparison with the starting handle would mean
    // nothing.
    EXPECT_EQ(AfxGetResourceHandle(), before);
  }
}

TEST(Application, StartUpFollowsTheCommandLineAndTheHooks) {
  // One start-up: the command line and the answers of the two hooks go in; the result, the frame,
  // the splash screen, the opened paths and the message box come out. A null box means that no
  // message may appear.
  struct Case {
    const char* what;
    const char* line;
    bool templates, oleServer;
    BOOL result;
    bool mainFrame, splash;
    std::vector<CString> opened;
    const char* box;
  };
  // The return value and the main frame are independent. A served "/Embedding" succeeds without a
  // frame, while "/Unregister" returns FALSE with one. Printing is refused before any document is
  // opened, and the layout file starts the program normally without going through
  // OpenDocumentFile.
  const Case cases[] = {
      {"no document templates", "", false, false, FALSE, false, false, {}, nullptr},
      {"a new document", "", true, false, TRUE, true, true, {}, nullptr},
      {"printing from the shell", "/p /data/sales.kpx", true, false, FALSE, false, false, {},
       "Printing from the Windows Shell is not supported"},
      {"embedded, served", "/Embedding", true, true, TRUE, false, false, {}, nullptr},
      {"embedded, not served", "/Embedding", true, false, TRUE, true, false, {}, nullptr},
      {"DDE", "/dde", true, false, TRUE, true, false, {}, nullptr},
      {"unregistering", "/Unregister", true, false, FALSE, true, false, {}, nullptr},
      {"a file name in mixed case", "/Data/Worlds/Sales.KPX", true, false, FALSE, true, true,
       {"/Data/Worlds/Sales.KPX"}, nullptr},
      {"the layout exchange", "/tmp/Q1.JovEditLayout", true, false, TRUE, true, true, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    korvane::test::ScopedTestFolder folder;
    // Must exist before InitInstance, which may show a message box during the call.
    korvane::MessageBoxRecorder boxes;
    StudioApp app;
    app.m_bTemplates = c.templates;
    app.m_bOleServer = c.oleServer;
    app.m_nSplashBitmap = winext_test::kSplashBitmap;
    app.m_lpCmdLine = const_cast<LPTSTR>(c.line);
    EXPECT_EQ(app.InitInstance(), c.result);
    // The profile is in place before the templates are asked for.
    EXPECT_STREQ(app.m_pszRegistryKey, "Tessaro\\Korvane\\2.5");
    EXPECT_STREQ(app.m_pszProfileName, "Studio");
    EXPECT_EQ(app.m_pMainWnd != nullptr, c.mainFrame);
    EXPECT_EQ(SplashStarted(app), c.splash);
    EXPECT_EQ(app.m_opened, c.opened);
    const std::vector<korvane::MessageBoxRecord> shown = boxes.Boxes();
    if (c.box == nullptr) {
      EXPECT_TRUE(shown.empty());
    } else {
      // An assertion and not an expectation, since the lines below index the first box and must
      // not run on an empty list.
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].text, c.box);
      EXPECT_EQ(shown[0].caption, "Korvane Studio");
    }
  }
}

// Answers the about box: records what it shows, copies its text with
// Ctrl+C, types into it, saves its picture and closes it.
class AboutResponder : public korvane::ModalResponder {
 public:
  // Called once per round while the box is open. Input sent in one round is examined in the next:
  // round 0 sends Ctrl+C and round 1 reads the clipboard, round 1 types and the last round reads
  // the text.
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& dialog) override {
    using namespace korvane::synthetic;
    CWnd* pBox = CWnd::FromHandle(dialog.window);
    auto* pEdit = static_cast<CEdit*>(pBox->GetDlgItem(2044));
    korvane::DialogAnswer act;
    // Button 0 leaves the box open, so that another round follows; the default answer in the last
    // round closes it.
    act.button = 0;
    switch (dialog.round) {
      case 0:
        title = dialog.title;
        templateId = dialog.templateId;
        pEdit->GetWindowText(text);
        pEdit->SetFocus();
        // The selection also sharpens the typing check of the next round: with all the text
        // selected, a single accepted key would replace the whole of it.
        pEdit->SetSel(0, -1);
        TapKey('C', {VK_CONTROL});
        return act;
      case 1:
        copied = ClipboardText();
        // Even an edit that could be written to takes no typing here.
        pEdit->SetReadOnly(FALSE);
        TypeText("typed");
        // Backspace is tried as well as letters, because it would delete text without adding any.
        TapKey(VK_BACK);
        return act;
      default: {
        pEdit->GetWindowText(textAfterTyping);
        CRect client, edit;
        pBox->GetClientRect(&client);
        pEdit->GetWindowRect(&edit);
        // GetWindowRect gives screen coordinates; converting them lets the test compare the edit
        // with the client area directly.
        pBox->ScreenToClient(&edit);
        editRect = edit;
        clientRect = client;
        picture = winext_test::SavePicture(dialog.window, "about_box");
        return korvane::DialogAnswer{};
      }
    }
  }

  // The marker text keeps a clipboard that could not be opened apart from one without text, which
  // gives an empty result.
  static CString ClipboardText() {
    CString result;
    if (!::OpenClipboard(nullptr)) return "<not open>";
    // The handle belongs to the clipboard, so it is locked and unlocked but not freed. The text is
    // copied into the result before the unlock, after which the pointer must not be used.
    if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
      result = static_cast<LPCTSTR>(::GlobalLock(data));
      ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    return result;
  }

  // Filled in while the box is open and checked after it has closed, when its windows can no
  // longer be asked.
  std::string title, picture;
  int templateId = 0;
  CString text, copied, textAfterTyping;
  CRect editRect, clientRect;
};

TEST(Application, TheAboutBoxShowsTheNoticeAndVersionAsTextThatCanOnlyBeCopied) {
  korvane::test::ScopedTestFolder folder;
  StudioApp app;
  app.m_nSplashBitmap = winext_test::kSplashBitmap;
  // Starting with "/dde" brings up the frame without a splash screen, so none is left over from
  // start-up when the about box opens.
  app.m_lpCmdLine = const_cast<LPTSTR>("/dde");
  ASSERT_TRUE(app.InitInstance());
  AboutResponder responder;
  {
    korvane::ScopedModalResponder scope(responder);
    // The command runs the box modally, so it returns only after the responder has closed it; the
    // responder's fields are complete from here on.
    EXPECT_TRUE(app.OnCmdMsg(ID_APP_ABOUT, CN_COMMAND, nullptr, nullptr));
  }
  EXPECT_EQ(responder.title, "About Korvane Studio");
  EXPECT_EQ(responder.templateId, 11003);
  const CString notice = "Copyright (c) 1997-2026 Tessaro. All rights reserved.";
  // A row holding only a tab separates the notice from the version, whose label and value are
  // parted by a tab as well.
  EXPECT_EQ(responder.text, notice + "\r\n\t\r\nProduct Version:\t2.50.FP3\r\n");
  EXPECT_EQ(responder.copied, responder.text);
  EXPECT_EQ(responder.textAfterTyping, responder.text);
  // The splash window above, the text below it across the box.
  EXPECT_EQ(responder.clientRect.Width(), winext_test::kSplashWidth);
  // The edit begins exactly where the splash picture ends and reaches the bottom of the client
  // area, so the two neither overlap nor leave a gap.
  EXPECT_EQ(responder.editRect.top, winext_test::kSplashHeight);
  EXPECT_EQ(responder.editRect.bottom, responder.clientRect.bottom);
  EXPECT_FALSE(responder.picture.empty());
}

TEST(AboutBox, TheTextListsLabelsAndValuesLineByLine) {
  struct Case {
    const char* notice;
    const char* version;
    const char* text;
  };
  // Without a notice the tab-only row disappears too and just a line break precedes the version.
  // Without a version its row is left out, while the tab-only row after the notice stays.
  const Case cases[] = {
      {"Notice", "2.50.FP3", "Notice\r\n\t\r\nProduct Version:\t2.50.FP3\r\n"},
      {"", "2.50.FP3", "\r\nProduct Version:\t2.50.FP3\r\n"},
      {"Notice", "", "Notice\r\n\t\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    KcAboutBox box;
    box.SetNotice(c.notice);
    box.SetVersion(c.version);
    CString text;
    box.GetInitialCopyrightDisplayText(text);
    EXPECT_EQ(text, CString(c.text));
  }
}

TEST(AboutBox, ACopyrightEditMadeOnItsOwnIsWritableYetTakesNoTyping) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "Parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  KcCopyrightEdit edit;
  // Asks for read-only and transparent on purpose: the edit must drop both styles during creation,
  // as the two checks below show.
  ASSERT_TRUE(edit.CreateEx(WS_EX_TRANSPARENT, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY,
                            CRect(0, 0, 200, 100), &parent, 2044));
  EXPECT_EQ(edit.GetStyle() & ES_READONLY, 0u);
  EXPECT_EQ(edit.GetExStyle() & WS_EX_TRANSPARENT, 0u);
  edit.SetWindowText("Notice");
  // Sent straight to the window procedure, so neither focus nor the message queue plays a part.
  // The edit is writable, so the character must be refused by the class itself.
  edit.SendMessage(WM_CHAR, 'x', 0);
  CString text;
  edit.GetWindowText(text);
  EXPECT_EQ(text, CString("Notice"));
  edit.DestroyWindow();
  parent.DestroyWindow();
}

// The first text replaced while nothing is remembered is kept: an empty one
// remembers nothing, so the next replaced text is.
TEST(AboutBox, ACopyrightEditRemembersTheFirstTextItReplaces) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "Parent", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
  KcCopyrightEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | ES_MULTILINE, CRect(0, 0, 200, 100), &parent, 2044));
  // The edit starts empty, so setting "First" replaces an empty text and remembers nothing.
  // "Second" replaces "First", which is kept; "Third" replaces "Second", but the place is already
  // taken and "First" remains.
  const struct {
    const char* set;
    const char* remembered;
  } steps[] = {{"First", ""}, {"Second", "First"}, {"Third", "First"}};
  for (const auto& step : steps) {
    edit.SetWindowText(step.set);
    EXPECT_EQ(edit.GetRememberedText(), CString(step.remembered)) << step.set;
  }
  CString text;
  edit.GetWindowText(text);
  // Remembering an earlier text must not hold back the current one: the window shows the last text
  // set.
  EXPECT_EQ(text, CString("Third"));
  edit.DestroyWindow();
  parent.DestroyWindow();
}

}  // namespace
