// Commands: WM_COMMAND and WM_NOTIFY through OnCommand, OnNotify and
// OnCmdMsg to the command entries, and the update of command user
// interfaces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/window_library.h"
#include "platform/kernel/crt_format.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::CrtFormat;

constexpr UINT kOpen = 100;
// Has both a command entry and an update entry, so it shows the update handler being asked before
// the command runs.
constexpr UINT kSave = 101;
constexpr UINT kPrint = 102;  // no handler at all
// The range entries include both ends: 209 still goes to OnZoom, while 210 is outside the range
// and belongs to kMaybe.
constexpr UINT kZoomFirst = 200;
constexpr UINT kZoomLast = 209;
constexpr UINT kMaybe = 210;
constexpr UINT kButton = 300;
constexpr UINT kEdit = 301;
constexpr UINT kList = 400;
// Notification codes are negative numbers held in the unsigned code field of NMHDR, so the cast is
// needed for the map entry to compare equal.
constexpr UINT kListClicked = static_cast<UINT>(-2);

// Its handlers append their name, and the id where they receive one, to calls, so a test can check
// which of them ran and in what order. The two flags steer the update handlers from outside.
class CommandWindow : public CWnd {
 public:
  std::vector<std::string> calls;
  BOOL m_bSaveEnabled = TRUE;
  BOOL m_bZoomRoutesOn = FALSE;

 protected:
  afx_msg void OnOpen() { calls.push_back("OnOpen"); }
  afx_msg void OnSave() { calls.push_back("OnSave"); }
  afx_msg void OnUpdateSave(CCmdUI* pCmdUI) {
    calls.push_back(CrtFormat("OnUpdateSave %u", pCmdUI->m_nID));
    pCmdUI->Enable(m_bSaveEnabled);
  }
  afx_msg void OnZoom(UINT nID) { calls.push_back(CrtFormat("OnZoom %u", nID)); }
  afx_msg void OnUpdateZoom(CCmdUI* pCmdUI) {
    calls.push_back(CrtFormat("OnUpdateZoom %u", pCmdUI->m_nID));
    // ContinueRouting takes back the "handled" answer of this update handler, so OnCmdMsg goes on
    // looking and finally reports FALSE.
    if (m_bZoomRoutesOn) pCmdUI->ContinueRouting();
  }
  // An ON_COMMAND_EX handler answers whether it took the command. FALSE lets routing go on, and
  // since no other entry takes 210, the sender of WM_COMMAND gets 0 although this handler ran.
  afx_msg BOOL OnMaybe(UINT nID) {
    calls.push_back(CrtFormat("OnMaybe %u", nID));
    return FALSE;
  }
  afx_msg void OnButtonClicked() { calls.push_back("OnButtonClicked"); }
  afx_msg void OnEditChange() { calls.push_back("OnEditChange"); }
  // The value stored through pResult becomes the result of WM_NOTIFY, which is how the test's
  // SendMessage comes to return 5.
  afx_msg void OnListClicked(NMHDR* pNMHDR, LRESULT* pResult) {
    calls.push_back(CrtFormat("OnListClicked %u", static_cast<UINT>(pNMHDR->idFrom)));
    *pResult = 5;
  }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CommandWindow, CWnd)
ON_COMMAND(kOpen, OnOpen)
ON_COMMAND(kSave, OnSave)
ON_UPDATE_COMMAND_UI(kSave, OnUpdateSave)
ON_COMMAND_RANGE(kZoomFirst, kZoomLast, OnZoom)
ON_UPDATE_COMMAND_UI_RANGE(kZoomFirst, kZoomLast, OnUpdateZoom)
ON_COMMAND_EX(kMaybe, OnMaybe)
ON_CONTROL(BN_CLICKED, kButton, OnButtonClicked)
ON_CONTROL(EN_CHANGE, kEdit, OnEditChange)
ON_NOTIFY(kListClicked, kList, OnListClicked)
END_MESSAGE_MAP()

// Records what an update handler made of a user-interface item.
class RecordingCmdUI : public CCmdUI {
 public:
  explicit RecordingCmdUI(UINT nID) { m_nID = nID; }
  // Records the state instead of changing a real item. m_bEnableChanged must be set as the base
  // class would set it: DoUpdate reads it to decide whether it still has to enable or disable the
  // item by itself, which would add a second entry to m_enabled.
  void Enable(BOOL bOn) override {
    m_enabled.push_back(bOn);
    m_bEnableChanged = TRUE;
  }
  std::vector<BOOL> m_enabled;
};

class CommandRouting : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(
        m_window.CreateEx(0, nullptr, "commands", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr));
    ASSERT_TRUE(
        m_button.Create(nullptr, "button", WS_CHILD, CRect(0, 0, 10, 10), &m_window, kButton));
    ASSERT_TRUE(m_list.Create(nullptr, "list", WS_CHILD, CRect(0, 0, 10, 10), &m_window, kList));
  }
  // Destroying the parent destroys both child windows with it, while the C++ objects of all three
  // are still alive.
  void TearDown() override { m_window.DestroyWindow(); }

  // A null pControl gives an lParam of 0, which marks a menu command. With a control the lParam is
  // its window handle, and nCode then counts as the notification code.
  LRESULT Command(UINT nID, UINT nCode = 0, CWnd* pControl = nullptr) {
    return m_window.SendMessage(
        WM_COMMAND, MAKEWPARAM(nID, nCode),
        reinterpret_cast<LPARAM>(pControl != nullptr ? pControl->m_hWnd : nullptr));
  }

  CommandWindow m_window;
  CWnd m_button;
  CWnd m_list;
};

struct CommandCase {
  UINT nID;
  const char* calls;  // the handler calls, joined by '|'
  LRESULT result;
};

TEST_F(CommandRouting, MenuCommandsReachTheirEntriesUnlessDisabled) {
  // The result is 1 when a handler took the command and 0 when none did. Zoom ids are offsets into
  // the range, so kZoomFirst + 3 must arrive as 203 in both handlers.
  const CommandCase cases[] = {
      {kOpen, "OnOpen", 1},
      {kSave, "OnUpdateSave 101|OnSave", 1},
      {kZoomFirst + 3, "OnUpdateZoom 203|OnZoom 203", 1},
      {kZoomLast, "OnUpdateZoom 209|OnZoom 209", 1},
      {kZoomLast + 1, "OnMaybe 210", 0},  // the handler declined
      {kPrint, "", 0},                    // nobody handles it
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.nID);
    m_window.calls.clear();
    EXPECT_EQ(Command(c.nID), c.result);
    std::string joined;
    // The parentheses matter, because + binds tighter than ?:. Two calls "A" and "B" give "A|B",
    // with no separator in front of the first.
    for (const std::string& call : m_window.calls) joined += (joined.empty() ? "" : "|") + call;
    EXPECT_EQ(joined, c.calls);
  }

  // A command whose update handler disables it is swallowed.
  m_window.m_bSaveEnabled = FALSE;
  m_window.calls.clear();
  // The answer is still 1, as for a command that ran; only the missing OnSave in calls shows that
  // it was held back.
  EXPECT_EQ(Command(kSave), 1);
  EXPECT_EQ(m_window.calls, (std::vector<std::string>{"OnUpdateSave 101"}));
}

TEST_F(CommandRouting, ControlNotificationsGoByIdAndCode) {
  EXPECT_EQ(Command(kButton, BN_CLICKED, &m_button), 1);
  // The button's handle goes with the edit's id here: the entry is chosen by the id and code in
  // wParam, not by which window the handle names.
  EXPECT_EQ(Command(kEdit, EN_CHANGE, &m_button), 1);
  EXPECT_EQ(Command(kButton, EN_CHANGE, &m_button), 0);  // no entry for that pair
  EXPECT_EQ(m_window.calls, (std::vector<std::string>{"OnButtonClicked", "OnEditChange"}));

  m_window.calls.clear();
  NMHDR header{m_list.m_hWnd, kList, kListClicked};
  EXPECT_EQ(m_window.SendMessage(WM_NOTIFY, kList, reinterpret_cast<LPARAM>(&header)), 5);
  // Same control and id but another code, so no entry matches: the result is 0 and OnListClicked
  // is not called a second time.
  header.code = static_cast<UINT>(-3);
  EXPECT_EQ(m_window.SendMessage(WM_NOTIFY, kList, reinterpret_cast<LPARAM>(&header)), 0);
  EXPECT_EQ(m_window.calls, (std::vector<std::string>{"OnListClicked 400"}));
}

TEST_F(CommandRouting, UpdatesEnableDisableOrRouteOn) {
  struct UpdateCase {
    UINT nID;
    // Tells whether an update handler took the item, not whether the item ended up enabled. kOpen
    // answers FALSE and is enabled all the same, because a command handler exists for it.
    BOOL bHandled;              // DoUpdate's answer
    std::vector<BOOL> enabled;  // what was set on the item
  };
  const UpdateCase cases[] = {
      {kSave, TRUE, {TRUE}},     // the update handler enabled it
      {kOpen, FALSE, {TRUE}},    // a command handler and no update handler
      {kPrint, FALSE, {FALSE}},  // no handler at all: disabled
      {0, TRUE, {}},             // not a command
  };
  for (const UpdateCase& c : cases) {
    SCOPED_TRACE(c.nID);
    RecordingCmdUI item(c.nID);
    // TRUE asks DoUpdate to disable an item that has no command handler, which is what gives
    // kPrint its single FALSE. Id 0 is turned away before any routing, so nothing is recorded for
    // it.
    EXPECT_EQ(item.DoUpdate(&m_window, TRUE), c.bHandled);
    EXPECT_EQ(item.m_enabled, c.enabled);
  }

  // An update handler that routes on leaves the update unhandled.
  m_window.m_bZoomRoutesOn = TRUE;
  RecordingCmdUI zoom(kZoomFirst);
  EXPECT_FALSE(
      m_window.OnCmdMsg(kZoomFirst, static_cast<int>(CN_UPDATE_COMMAND_UI), &zoom, nullptr));

  // Asking for the handler finds it without calling it.
  m_window.calls.clear();
  // With a handler info passed, OnCmdMsg fills in the target and entry it found instead of calling
  // the handler, so calls must stay empty.
  AFX_CMDHANDLERINFO info{};
  EXPECT_TRUE(m_window.OnCmdMsg(kOpen, CN_COMMAND, nullptr, &info));
  EXPECT_EQ(info.pTarget, &m_window);
  EXPECT_NE(info.pEntry, nullptr);
  EXPECT_TRUE(m_window.calls.empty());
}

// A command target that is not a window.
class Document : public CCmdTarget {
 public:
  int m_nSaved = 0;

 protected:
  afx_msg void OnSave() { ++m_nSaved; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Document, CCmdTarget)
ON_COMMAND(kSave, OnSave)
END_MESSAGE_MAP()

TEST(CommandTargets, AnyTargetRoutesItsOwnCommands) {
  Document document;
  EXPECT_TRUE(document.OnCmdMsg(kSave, CN_COMMAND, nullptr, nullptr));
  // Neither this map nor the base class has an entry for kOpen, so routing ends with FALSE and
  // m_nSaved stays at 1.
  EXPECT_FALSE(document.OnCmdMsg(kOpen, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(document.m_nSaved, 1);
}

}  // namespace
