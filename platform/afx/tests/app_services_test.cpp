// Start-up services, the wait cursor, process-local storage and the command
// update of a dialog's controls.
#include <gtest/gtest.h>

#include "platform/afx/app/app_services.h"
#include "platform/afx/window_library.h"
#include "platform/user/controls.h"

namespace KORVANE_FILE_NAMESPACE {

TEST(AppServices, StartUpSwitchesSucceedAndKeepTheirManagers) {
  EXPECT_TRUE(AfxOleInit());
  EXPECT_TRUE(AfxSocketInit());
  AfxEnableControlContainer();
  COccManager* pDefault = AfxGetOccManager();
  EXPECT_NE(pDefault, nullptr);
  COccManager own;
  AfxEnableControlContainer(&own);
  EXPECT_EQ(AfxGetOccManager(), &own);
  AfxEnableControlContainer();
  EXPECT_EQ(AfxGetOccManager(), pDefault);

  // A template server with no template serves nothing and registers nothing.
  COleTemplateServer server;
  EXPECT_FALSE(server.UpdateRegistry());
  EXPECT_TRUE(server.Register());
  EXPECT_FALSE(server.IsRegistered());
}

struct Counter : CNoTrackObject {
  int value = 0;
};

TEST(AppServices, ProcessLocalStorageIsMadeOnce) {
  CProcessLocal<Counter> local;
  local->value = 7;
  EXPECT_EQ(local.GetData()->value, 7);
  EXPECT_EQ(local.GetData(), local.GetData());
}

TEST(AppServices, WaitCursorsNestAndGiveTheCursorBack) {
  CWinApp app("Waiting");
  const HCURSOR hArrow = ::LoadCursorA(nullptr, IDC_ARROW);
  ::SetCursor(hArrow);
  {
    CWaitCursor outer;
    EXPECT_EQ(::GetCursor(), ::LoadCursorA(nullptr, IDC_WAIT));
    {
      CWaitCursor inner;
      EXPECT_EQ(app.m_nWaitCursorCount, 2);
    }
    EXPECT_EQ(::GetCursor(), ::LoadCursorA(nullptr, IDC_WAIT));
    ::SetCursor(hArrow);
    outer.Restore();
    EXPECT_EQ(::GetCursor(), ::LoadCursorA(nullptr, IDC_WAIT));
  }
  EXPECT_EQ(app.m_nWaitCursorCount, 0);
  EXPECT_EQ(::GetCursor(), hArrow);
}

constexpr UINT kHandled = 100;
constexpr UINT kUnhandled = 101;
constexpr UINT kCheck = 102;
constexpr UINT kUpdated = 103;

class Target : public CCmdTarget {
 protected:
  afx_msg void OnHandled() {}
  afx_msg void OnUpdateUpdated(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Target, CCmdTarget)
ON_COMMAND(kHandled, OnHandled)
ON_UPDATE_COMMAND_UI(kUpdated, OnUpdateUpdated)
END_MESSAGE_MAP()

TEST(AppServices, IdleUpdateDisablesPushButtonsWithoutHandlers) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "dialog", WS_OVERLAPPED, 0, 0, 200, 100, nullptr, nullptr));
  struct Control {
    UINT id;
    DWORD style;
    BOOL enabledAfter;
  };
  const Control controls[] = {
      {kHandled, BS_PUSHBUTTON, TRUE},
      {kUnhandled, BS_PUSHBUTTON, FALSE},
      {kCheck, BS_AUTOCHECKBOX, TRUE},
      {kUpdated, BS_PUSHBUTTON, FALSE},
  };
  for (const Control& control : controls) {
    ASSERT_NE(::CreateWindowExA(0, "Button", "b", WS_CHILD | WS_VISIBLE | control.style, 0, 0, 40, 20,
                                parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(control.id)),
                                nullptr, nullptr),
              nullptr);
  }
  Target target;
  parent.UpdateDialogControls(&target, TRUE);
  for (const Control& control : controls) {
    SCOPED_TRACE(control.id);
    EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(parent.m_hWnd, static_cast<int>(control.id))) != FALSE,
              control.enabledAfter != FALSE);
  }
  // Without bDisableIfNoHndler only the update handler acts.
  ::EnableWindow(::GetDlgItem(parent.m_hWnd, kUnhandled), TRUE);
  parent.UpdateDialogControls(&target, FALSE);
  EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(parent.m_hWnd, kUnhandled)));
  parent.DestroyWindow();
}

}  // namespace
