// The wait cursor's status text and the world login dialog.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "platform/afx/bars/bars.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/win_app.h"
#include "platform/kernel/shell_opener.h"
#include "platform/user/message_box.h"
#include "platform/user/modal_responder.h"
#include "platform/user/window.h"
#include "resources/sharedres/winext_services.h"
#include "winext/app/wait_cursor.h"
#include "winext/app/winext_module.h"
#include "winext/app/world_login_dialog.h"

namespace KORVANE_FILE_NAMESPACE {

// A main frame with a message bar.
class WaitCursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A CFrameWnd deletes itself once its window is destroyed, so it lives on the heap and
    // TearDown calls only DestroyWindow.
    m_pFrame = new CFrameWnd;
    ASSERT_TRUE(m_pFrame->Create(nullptr, "Studio"));
    static const UINT kIndicators[] = {ID_SEPARATOR};
    ASSERT_TRUE(m_bar.Create(m_pFrame));
    ASSERT_TRUE(m_bar.SetIndicators(kIndicators, 1));
    m_app.m_pMainWnd = m_pFrame;
    m_idle.LoadString(AFX_IDS_IDLEMESSAGE);
    // The tests below compare against the idle prompt, so set-up stops if the resource does not
    // give it.
    ASSERT_STREQ(m_idle, "Ready");
  }
  void TearDown() override {
    // Cleared first, so that the application does not point at a frame that has deleted itself.
    m_app.m_pMainWnd = nullptr;
    m_pFrame->DestroyWindow();
  }
  CString StatusText() {
    CString text;
    m_bar.GetWindowText(text);
    return text;
  }

  CWinApp m_app{"winext_tests"};
  CFrameWnd* m_pFrame = nullptr;
  CStatusBar m_bar;
  CString m_idle;
};

TEST_F(WaitCursorTest, ShowsItsTextOverTheIdlePromptAndPutsItBack) {
  m_pFrame->SetMessageText(m_idle);
  {
    KcWaitCursor wait;
    EXPECT_STREQ(StatusText(), LoadWinextString(IDS_APP_BUSY));
    {
      // The text showing now is the busy text, not the idle prompt, so the inner cursor needs
      // force to replace it. Each cursor puts back what it found: the inner one the busy text, the
      // outer one the prompt.
      KcWaitCursor inner(CString("Publishing..."), true);
      EXPECT_STREQ(StatusText(), "Publishing...");
    }
    EXPECT_STREQ(StatusText(), LoadWinextString(IDS_APP_BUSY));
  }
  EXPECT_STREQ(StatusText(), m_idle);
}

TEST_F(WaitCursorTest, LeavesOtherTextsAlone) {
  struct Case {
    const char* before;
    bool force;
    const char* during;
  } cases[] = {
      {"Opens an existing world", false, "Opens an existing world"},
      {"Opens an existing world", true, "Waiting"},
  };
  // Without force only the idle prompt is replaced. With force any text is, and the earlier one
  // returns when the cursor goes.
  for (const Case& c : cases) {
    m_pFrame->SetMessageText(c.before);
    {
      KcWaitCursor wait(CString("Waiting"), c.force);
      EXPECT_STREQ(StatusText(), c.during);
    }
    EXPECT_STREQ(StatusText(), c.before);
  }
  // A text that changed meanwhile stays.
  m_pFrame->SetMessageText(m_idle);
  {
    // The cursor restores the old text only while its own still shows, so a result set during the
    // wait survives its end.
    KcWaitCursor wait(CString("Waiting"));
    m_pFrame->SetMessageText("Done: 3 worlds");
  }
  EXPECT_STREQ(StatusText(), "Done: 3 worlds");
}

TEST_F(WaitCursorTest, AnotherThreadChangesNoStatusText) {
  m_pFrame->SetMessageText(m_idle);
  std::thread worker([] { KcWaitCursor wait(CString("Waiting"), true); });
  // Joining waits for the cursor's constructor and destructor, so the status text is read after
  // both have run.
  worker.join();
  EXPECT_STREQ(StatusText(), m_idle);
}

// Looks at the login dialog as it opens, then answers it.
class LoginUser : public korvane::ModalResponder {
 public:
  // Each round is one answer to the dialog. Round 0 notes what the dialog shows and submits the
  // prepared answer. A later round means that answer was refused, so it notes the focus and
  // cancels, without which DoModal would not return. Other dialogs are declined with nullopt.
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& dialog) override {
    if (dialog.templateId != IDD_WORLD_LOGIN) return std::nullopt;
    if (dialog.round == 0) {
      focus = ::GetDlgCtrlID(::GetFocus());
      char resource[64] = {};
      ::GetDlgItemTextA(dialog.window, IDC_WORLD_LOGIN_RESOURCE, resource, sizeof resource);
      resourceShown = resource;
    }
    if (dialog.round > 0) {
      focusAfterRefusal = ::GetDlgCtrlID(::GetFocus());
      return korvane::DialogAnswer{{}, IDCANCEL};
    }
    return answer;
  }
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    boxes.push_back(box.text);
    return boxAnswer;
  }
  korvane::DialogAnswer answer{{}, IDOK};
  int focus = 0;
  int focusAfterRefusal = 0;
  std::string resourceShown;
  std::vector<std::string> boxes;
  int boxAnswer = IDOK;
};

// Reports success without launching anything, so the addresses can be compared afterwards.
class RecordingOpener : public korvane::ShellOpener {
 public:
  bool Open(const std::string& target, const std::string&) override {
    opened.push_back(target);
    return true;
  }
  std::vector<std::string> opened;
};

// The callbacks are plain functions and Refusal returns a reference, so the text sits in a global
// that outlives the calls.
CString g_refusal;
CString& Refusal() { return g_refusal; }
bool Refuse(const CString&, const CString&, void*) { return false; }

TEST(WorldLoginDialog, FocusFollowsWhatIsPreset) {
  struct Case {
    const char* user;
    const char* password;
    int focus;
  } cases[] = {
      {"", "", IDC_WORLD_LOGIN_USER},
      {"ann", "", IDC_WORLD_LOGIN_PASSWORD},
      {"ann", "pw", IDOK},
  };
  // The focus goes to the first thing still to be filled in: the user name, then the password, and
  // OK when both are given.
  for (const Case& c : cases) {
    LoginUser user;
    // Declared after the responder it installs, so it ends first and never refers to a destroyed
    // one.
    korvane::ScopedModalResponder scope(user);
    KcWorldLoginDlg dlg;
    dlg.m_strResourceName = "worlds.example";
    dlg.m_strUserName = c.user;
    dlg.m_strPassword = c.password;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(user.focus, c.focus) << c.user << "/" << c.password;
    EXPECT_EQ(user.resourceShown, "worlds.example");
  }
}

TEST(WorldLoginDialog, ReadsTheUserNameWithoutTrailingBlanks) {
  LoginUser user;
  // Only the end of the user name is trimmed. Its leading blanks stay, and the password keeps
  // every blank.
  user.answer.values = {korvane::DialogControlValue::Text(IDC_WORLD_LOGIN_USER, "  ann  "),
                        korvane::DialogControlValue::Text(IDC_WORLD_LOGIN_PASSWORD, "p w ")};
  korvane::ScopedModalResponder scope(user);
  KcWorldLoginDlg dlg;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_STREQ(dlg.m_strUserName, "  ann");
  EXPECT_STREQ(dlg.m_strPassword, "p w ");
}

TEST(WorldLoginDialog, ARefusalKeepsTheDialogOpen) {
  LoginUser user;
  user.answer.values = {korvane::DialogControlValue::Text(IDC_WORLD_LOGIN_USER, "ann"),
                        korvane::DialogControlValue::Text(IDC_WORLD_LOGIN_PASSWORD, "pw")};
  korvane::ScopedModalResponder scope(user);
  g_refusal = "Unknown user";
  KcWorldLoginDlg dlg;
  // The validator turns the login away, the box shows the text from Refusal, and the dialog stays
  // open with the focus on the password.
  dlg.SetValidateLogin(&Refuse, nullptr, &Refusal);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);  // the responder cancels the second round
  EXPECT_EQ(user.boxes, std::vector<std::string>{"Unknown user"});
  EXPECT_EQ(user.focusAfterRefusal, IDC_WORLD_LOGIN_PASSWORD);
}

TEST(WorldLoginDialog, AnUpgradeAddressIsOpenedOnlyWhenItIsAWebAddress) {
  struct Case {
    const char* refusal;
    int boxAnswer;
    std::vector<std::string> opened;
  } cases[] = {
      {"WORLDSERVER:https://worlds.example/upgrade", IDOK, {"https://worlds.example/upgrade"}},
      {"WORLDSERVER: http://w.example/u ", IDOK, {"http://w.example/u"}},
      {"WORLDSERVER:https://worlds.example/upgrade", IDCANCEL, {}},
      {"WORLDSERVER:file:///bin/sh", IDOK, {}},
      {"WORLDSERVER:/usr/bin/xterm", IDOK, {}},
  };
  // Only http and https addresses are opened, and only when the box is answered with OK. A file
  // address or a plain path is still named in the box but not opened, even after OK.
  for (const Case& c : cases) {
    LoginUser user;
    user.boxAnswer = c.boxAnswer;
    korvane::ScopedModalResponder scope(user);
    RecordingOpener opener;
    korvane::ShellOpener* previous = korvane::SetShellOpener(&opener);
    g_refusal = c.refusal;
    KcWorldLoginDlg dlg;
    dlg.SetValidateLogin(&Refuse, nullptr, &Refusal);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL) << c.refusal;
    // The opener is local to this pass of the loop, so the previous one goes back before it is
    // destroyed. The check above is an EXPECT, which does not leave the test early and skip this.
    korvane::SetShellOpener(previous);
    EXPECT_EQ(opener.opened, c.opened) << c.refusal;
    ASSERT_EQ(user.boxes.size(), 1u) << c.refusal;
    // The box names the address it would open.
    const std::string address = std::string(c.refusal).substr(12);
    EXPECT_NE(user.boxes[0].find(CString(address.c_str()).Trim().GetString()), std::string::npos)
        << user.boxes[0];
  }
}

}  // namespace
