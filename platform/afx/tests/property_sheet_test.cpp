// Property sheets and wizards answered page by page by the scripted responder.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/afx/dialogs/property_sheet.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/tests/data/afx_tests_resource.h"
#include "platform/afx/window_library.h"
#include "platform/kernel/crt_format.h"
#include "platform/kernel/module.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/user/controls.h"
#include "platform/user/message_queue.h"
#include "platform/user/painting.h"
#include "platform/user/synthetic_input.h"
#include "platform/user/modal_responder.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::DialogAnswer;
using korvane::DialogControlValue;
using korvane::DialogQuery;

// Answers each page from a list of answers, in turn.
class PageResponder : public korvane::ModalResponder {
 public:
  std::vector<DialogAnswer> answers;
  std::vector<int> pagesSeen;

  std::optional<DialogAnswer> AnswerDialog(const DialogQuery& query) override {
    pagesSeen.push_back(query.templateId);
    if (pagesSeen.size() > answers.size()) return std::nullopt;
    return answers[pagesSeen.size() - 1];
  }
};

std::vector<std::string>* g_events = nullptr;

// A wizard page that sets the buttons from its place, as the dynamic
// wizards do, and that keeps the sheet on it while its name is empty.
class WizardPage : public CPropertyPage {
 public:
  explicit WizardPage(UINT nIDTemplate) : CPropertyPage(nIDTemplate) {}
  CString m_name;
  int m_nActivations = 0;

  void DoDataExchange(CDataExchange* pDX) override {
    if (GetTemplateId() == IDD_WIZARD_NAME) DDX_Text(pDX, IDC_NAME_EDIT, m_name);
  }
  BOOL OnSetActive() override {
    CPropertySheet* pSheet = GetSheet();
    const int nIndex = pSheet->GetPageIndex(this);
    DWORD dwFlags = nIndex > 0 ? PSWIZB_BACK : 0;
    // The last page offers Finish only from its second showing on.
    const DWORD dwFinish = m_nActivations++ == 0 ? PSWIZB_DISABLEDFINISH : PSWIZB_FINISH;
    dwFlags |= nIndex + 1 < pSheet->GetPageCount() ? PSWIZB_NEXT : dwFinish;
    pSheet->SetWizardButtons(dwFlags);
    g_events->push_back(korvane::CrtFormat("active %u", GetTemplateId()));
    return CPropertyPage::OnSetActive();
  }
  LRESULT OnWizardNext() override {
    UpdateData(TRUE);
    if (GetTemplateId() == IDD_WIZARD_NAME && m_name.IsEmpty()) {
      g_events->push_back("stay");
      return -1;
    }
    return CPropertyPage::OnWizardNext();
  }
  BOOL OnWizardFinish() override {
    g_events->push_back("finish");
    return TRUE;
  }
};

// A sheet that records the wizard buttons it is given.
class RecordingSheet : public CPropertySheet {
 public:
  explicit RecordingSheet(UINT nIDCaption) : CPropertySheet(nIDCaption) {}
  std::vector<DWORD> flags;

 protected:
  afx_msg LRESULT OnSetWizButtons(WPARAM wParam, LPARAM lParam) {
    flags.push_back(static_cast<DWORD>(lParam));
    return CPropertySheet::OnSetWizButtons(wParam, lParam);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(RecordingSheet, CPropertySheet)
ON_MESSAGE(PSM_SETWIZBUTTONS, OnSetWizButtons)
END_MESSAGE_MAP()

// A wizard of three pages: a name, a kind and the last page.
struct NameKindDoneWizard {
  RecordingSheet sheet{IDS_WIZARD_TITLE};
  WizardPage name{IDD_WIZARD_NAME};
  WizardPage kind{IDD_WIZARD_KIND};
  WizardPage done{IDD_WIZARD_DONE};
  NameKindDoneWizard() {
    sheet.AddPage(&name);
    sheet.AddPage(&kind);
    sheet.AddPage(&done);
    sheet.SetWizardMode();
  }
};

class PropertySheets : public ::testing::Test {
 protected:
  void SetUp() override {
    g_events = &m_events;
    ASSERT_TRUE(AfxInitExtensionModule(m_resources, ::LoadLibraryA("afx_test_resources.dll")));
    new CDynLinkLibrary(m_resources);
  }
  void TearDown() override {
    HMODULE hModule = m_resources.hModule;
    AfxTermExtensionModule(m_resources);
    ::FreeLibrary(hModule);
    g_events = nullptr;
  }

  korvane::test::ScopedTestFolder m_folder;
  AFX_EXTENSION_MODULE m_resources;
  std::vector<std::string> m_events;
  PageResponder m_responder;
  korvane::ScopedModalResponder m_scope{m_responder};
};

TEST_F(PropertySheets, WizardButtonsStayAndFinish) {
  NameKindDoneWizard wizard;
  RecordingSheet& sheet = wizard.sheet;
  WizardPage& name = wizard.name;
  m_responder.answers = {
      DialogAnswer{{}, ID_WIZNEXT},  // the name is empty: the page keeps the sheet
      DialogAnswer{{DialogControlValue::Text(IDC_NAME_EDIT, "Sales")}, IDOK},  // Enter is Next
      DialogAnswer{{DialogControlValue::Check(IDC_KIND_CHART, BST_CHECKED)}, ID_WIZNEXT},
      DialogAnswer{{}, ID_WIZBACK},  // Finish is shown disabled: only Back goes
      DialogAnswer{{}, ID_WIZNEXT},
      DialogAnswer{{}, ID_WIZFINISH},
  };
  EXPECT_EQ(sheet.DoModal(), ID_WIZFINISH);
  EXPECT_EQ(ID_WIZFINISH, 12325);
  EXPECT_EQ(name.m_name, CString("Sales"));
  EXPECT_EQ(m_responder.pagesSeen,
            (std::vector<int>{IDD_WIZARD_NAME, IDD_WIZARD_NAME, IDD_WIZARD_KIND, IDD_WIZARD_DONE,
                              IDD_WIZARD_KIND, IDD_WIZARD_DONE}));
  EXPECT_EQ(m_events, (std::vector<std::string>{"active 2101", "stay", "active 2102", "active 2103",
                                                "active 2102", "active 2103", "finish"}));
  EXPECT_EQ(sheet.flags, (std::vector<DWORD>{PSWIZB_NEXT, PSWIZB_BACK | PSWIZB_NEXT,
                                             PSWIZB_BACK | PSWIZB_DISABLEDFINISH, PSWIZB_BACK | PSWIZB_NEXT,
                                             PSWIZB_BACK | PSWIZB_FINISH}));
}

TEST_F(PropertySheets, DisabledButtonsCannotBePressed) {
  RecordingSheet sheet(IDS_WIZARD_TITLE);
  WizardPage name(IDD_WIZARD_NAME);
  WizardPage kind(IDD_WIZARD_KIND);
  sheet.AddPage(&name);
  sheet.AddPage(&kind);
  sheet.SetWizardMode();
  // Back is off on the first page; the responder's press is refused, then Cancel.
  m_responder.answers = {DialogAnswer{{}, ID_WIZBACK}, DialogAnswer{{}, IDCANCEL}};
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(m_events, std::vector<std::string>{"active 2101"});
}

// The buttons are set by a posted message, so that a page setting them from
// OnSetActive sees them change once the sheet has shown it; a page made
// from a pop-up template is still a child of the sheet.
TEST_F(PropertySheets, WizardButtonsArePostedAndAPopupTemplateMakesAChildPage) {
  RecordingSheet sheet(IDS_WIZARD_TITLE);
  WizardPage popup(IDD_WIZARD_POPUP);
  WizardPage done(IDD_WIZARD_DONE);
  sheet.AddPage(&popup);
  sheet.AddPage(&done);
  sheet.SetWizardMode();
  ASSERT_TRUE(sheet.Create());
  EXPECT_EQ(::GetParent(popup.m_hWnd), sheet.m_hWnd);
  EXPECT_EQ(popup.GetStyle() & (WS_CHILD | WS_POPUP | WS_CAPTION), static_cast<DWORD>(WS_CHILD));
  CRect page, area;
  popup.GetWindowRect(&page);
  sheet.GetWindowRect(&area);
  EXPECT_TRUE(area.PtInRect(page.TopLeft())) << "inside the sheet";
  korvane::DispatchPendingMessages();
  ASSERT_EQ(sheet.flags, std::vector<DWORD>{PSWIZB_NEXT});

  sheet.SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
  MSG msg;
  EXPECT_TRUE(::PeekMessageA(&msg, sheet.m_hWnd, PSM_SETWIZBUTTONS, PSM_SETWIZBUTTONS, PM_NOREMOVE));
  EXPECT_EQ(sheet.flags.size(), 1u) << "not yet";
  korvane::DispatchPendingMessages();
  EXPECT_EQ(sheet.flags, (std::vector<DWORD>{PSWIZB_NEXT, PSWIZB_BACK | PSWIZB_FINISH}));
  sheet.DestroyWindow();
}

// Answers each round by acting on the sheet as a person at the keyboard
// does; the keys are taken by the sheet's own loop.
class KeyboardResponder : public korvane::ModalResponder {
 public:
  std::function<void(int round)> act;
  std::optional<DialogAnswer> AnswerDialog(const DialogQuery& query) override {
    if (query.round >= 8) return std::nullopt;
    act(query.round);
    return DialogAnswer{{}, 0};
  }
};

// Enter presses the wizard's Next (or Finish) wherever the focus is, on the
// sheet or on a page's control; Alt and a letter presses the button or
// clicks the radio button that the letter marks; Escape cancels.
TEST_F(PropertySheets, KeysOfAWizardPressItsButtonsFromEveryFocus) {
  NameKindDoneWizard wizard;
  RecordingSheet& sheet = wizard.sheet;
  WizardPage& name = wizard.name;
  WizardPage& kind = wizard.kind;
  KeyboardResponder keys;
  korvane::ScopedModalResponder scope{keys};
  std::vector<int> pages;
  UINT chart = BST_UNCHECKED;
  keys.act = [&](int round) {
    pages.push_back(sheet.GetActiveIndex());
    chart = ::IsDlgButtonChecked(kind.m_hWnd, IDC_KIND_CHART);
    using korvane::synthetic::TapKey;
    switch (round) {
      case 0:  // the sheet itself focused: Enter is Next, refused while the name is empty
        ::SetFocus(sheet.m_hWnd);
        TapKey(VK_RETURN);
        break;
      case 1:  // Enter in the page's edit
        ::SetDlgItemTextA(name.m_hWnd, IDC_NAME_EDIT, "Sales");
        ::SetFocus(::GetDlgItem(name.m_hWnd, IDC_NAME_EDIT));
        TapKey(VK_RETURN);
        break;
      case 2:  // Alt+C clicks "&Chart", Alt+N presses "&Next >"
        ::SetFocus(::GetDlgItem(kind.m_hWnd, IDC_KIND_TABLE));
        TapKey('C', {VK_MENU});
        TapKey('N', {VK_MENU});
        break;
      default:  // Finish is shown disabled: Enter does nothing, Escape cancels
        ::SetFocus(sheet.m_hWnd);
        TapKey(VK_RETURN);
        TapKey(VK_ESCAPE);
        break;
    }
  };
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(pages, (std::vector<int>{0, 0, 1, 2}));
  EXPECT_EQ(name.m_name, CString("Sales"));
  EXPECT_EQ(chart, static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(m_events, (std::vector<std::string>{"active 2101", "stay", "active 2102", "active 2103"}));
}

class OptionsPage : public CPropertyPage {
 public:
  OptionsPage() : CPropertyPage(IDD_OPTIONS_VIEW) {}
  int m_showGrid = BST_UNCHECKED;
  int m_applied = 0;
  void DoDataExchange(CDataExchange* pDX) override { DDX_Check(pDX, IDC_SHOW_GRID, m_showGrid); }
  void OnOK() override { ++m_applied; }
};

TEST_F(PropertySheets, TabbedSheetTakesThePagesOnOk) {
  CPropertySheet sheet("Options");
  OptionsPage view;
  WizardPage name(IDD_WIZARD_NAME);
  sheet.AddPage(&view);
  sheet.AddPage(&name);
  m_responder.answers = {DialogAnswer{{DialogControlValue::Check(IDC_SHOW_GRID, BST_CHECKED)}, IDOK}};
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(view.m_showGrid, BST_CHECKED);
  EXPECT_EQ(view.m_applied, 1);
  EXPECT_EQ(name.GetTitle(), CString("Name"));
}

// Enter on a page's check box presses the sheet's OK; Alt and the check
// box's letter clicks it first.
TEST_F(PropertySheets, EnterOnAPagesCheckBoxPressesTheSheetsOk) {
  CPropertySheet sheet("Options");
  OptionsPage view;
  sheet.AddPage(&view);
  KeyboardResponder keys;
  korvane::ScopedModalResponder scope{keys};
  keys.act = [&](int) {
    ::SetFocus(::GetDlgItem(view.m_hWnd, IDC_SHOW_GRID));
    korvane::synthetic::TapKey('G', {VK_MENU});
    korvane::synthetic::TapKey(VK_RETURN);
  };
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(view.m_showGrid, BST_CHECKED);
  EXPECT_EQ(view.m_applied, 1);
}

// A page that can refuse to be left.
class StickyPage : public OptionsPage {
 public:
  BOOL m_bLetGo = TRUE;
  BOOL OnKillActive() override { return m_bLetGo && OptionsPage::OnKillActive(); }
};

TEST_F(PropertySheets, TabbedSheetShowsItsPagesInATabControl) {
  CPropertySheet sheet("Options");
  StickyPage view;
  WizardPage name(IDD_WIZARD_NAME);
  sheet.AddPage(&view);
  sheet.AddPage(&name);
  ASSERT_TRUE(sheet.Create());
  CTabCtrl* pTabs = sheet.GetTabControl();
  ASSERT_NE(pTabs, nullptr);
  EXPECT_EQ(pTabs->GetItemCount(), 2);
  EXPECT_EQ(pTabs->GetCurSel(), 0);
  // The active page fills the tab control's display area.
  CRect display, page;
  pTabs->GetWindowRect(&display);
  pTabs->AdjustRect(FALSE, &display);
  view.GetWindowRect(&page);
  EXPECT_EQ(page, display);
  // A click on the second tab shows its page, unless the first refuses to go.
  CRect tab;
  pTabs->GetItemRect(1, &tab);
  pTabs->ClientToScreen(&tab);
  view.m_bLetGo = FALSE;
  korvane::synthetic::Click(CPoint(tab.left + 3, tab.CenterPoint().y));
  korvane::DispatchPendingMessages();
  EXPECT_EQ(sheet.GetActiveIndex(), 0);
  EXPECT_EQ(pTabs->GetCurSel(), 0);
  view.m_bLetGo = TRUE;
  // Far enough from the first click not to make a double click of it.
  korvane::synthetic::Click(CPoint(tab.right - 3, tab.CenterPoint().y));
  korvane::DispatchPendingMessages();
  EXPECT_EQ(sheet.GetActiveIndex(), 1);
  EXPECT_TRUE(name.IsWindowVisible());
  EXPECT_FALSE(view.IsWindowVisible());
  // Choosing a page by program moves the tab too.
  sheet.SetActivePage(0);
  EXPECT_EQ(pTabs->GetCurSel(), 0);
  sheet.UpdateWindow();
  korvane::SaveWindowAsPng(sheet.m_hWnd, (m_folder.Path() + "/property_sheet.png").c_str());
  sheet.DestroyWindow();
}

// A page's window is made when the page is first shown, as the system's
// sheets do; the sheet is as large as its largest page from the start, known
// from the templates, so showing a larger page later moves nothing.
TEST_F(PropertySheets, APageIsMadeWhenFirstShownInTheAreaOfTheLargest) {
  CPropertySheet sheet("Options");
  OptionsPage view;  // 60 units high
  WizardPage name(IDD_WIZARD_NAME);  // 80 units high
  sheet.AddPage(&view);
  sheet.AddPage(&name);
  ASSERT_TRUE(sheet.Create());
  EXPECT_NE(view.m_hWnd, nullptr);
  EXPECT_EQ(name.m_hWnd, nullptr) << "not shown yet";
  CRect before, shownFirst;
  sheet.GetWindowRect(&before);
  view.GetWindowRect(&shownFirst);
  ASSERT_TRUE(sheet.SetActivePage(1));
  ASSERT_NE(name.m_hWnd, nullptr);
  EXPECT_EQ(::GetParent(name.m_hWnd), sheet.m_hWnd);
  CRect after, shownLater;
  sheet.GetWindowRect(&after);
  name.GetWindowRect(&shownLater);
  EXPECT_EQ(after, before);
  EXPECT_EQ(shownLater, shownFirst);
  // The area holds the larger page's template whole.
  CRect units(0, 0, 200, 80);
  ::MapDialogRect(name.m_hWnd, &units);
  EXPECT_GE(shownLater.Height(), units.Height());
  // A page added to a running wizard waits for its first showing too.
  sheet.DestroyWindow();
  RecordingSheet wizard(IDS_WIZARD_TITLE);
  WizardPage first(IDD_WIZARD_NAME);
  WizardPage added(IDD_WIZARD_DONE);
  wizard.AddPage(&first);
  wizard.SetWizardMode();
  ASSERT_TRUE(wizard.Create());
  wizard.AddPage(&added);
  EXPECT_EQ(added.m_hWnd, nullptr);
  ASSERT_TRUE(wizard.SetActivePage(&added));
  EXPECT_NE(added.m_hWnd, nullptr);
  EXPECT_TRUE(added.IsWindowVisible());
  wizard.DestroyWindow();
}

}  // namespace
