// The dialog base and the dynamic wizard: button flags from a page's place in
// the wizard's list, pages inserted while the wizard runs, vetoes, the
// wizard's ownership of its pages and the side picture.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/message_queue.h"
#include "platform/user/modal_responder.h"
#include "winext/controls/dialog_base.h"
#include "winext/controls/dyn_wizard.h"
#include "winext/tests/controls_test_support.h"
#include "winext/tests/data/controls_tests.h"
#include "winext/tests/winext_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::DialogAnswer;
using korvane::DialogQuery;

// Raised by TestPage's constructor and lowered by its destructor. Tests compare it with its value
// at their start, so pages from elsewhere don't upset them.
int g_livePages = 0;

class TestPage : public KcDynWizardPpg {
 public:
  explicit TestPage(UINT nIDTemplate = IDD_TEST_PLAIN_PAGE) : KcDynWizardPpg(nIDTemplate) { ++g_livePages; }
  ~TestPage() override { --g_livePages; }
  // The two answers come from plain flags, both true at first, so a page holds the wizard back
  // only when a test clears one.
  bool CanNextStep() override { return m_bComplete; }
  bool CanBackStep() override { return m_bCanBack; }
  bool m_bComplete = true;
  bool m_bCanBack = true;
};

class TestWizard : public KcDynWizardDlg {
 public:
  explicit TestWizard(int nPages) : KcDynWizardDlg(IDS_TEST_WIZARD_TITLE) {
    // Wizard mode has to be set before the sheet's window is created.
    SetWizardMode();
    // The pages are made with new and not deleted here, because the wizard deletes the pages in
    // its list.
    for (int i = 0; i < nPages; ++i) Append(new TestPage);
  }
  // A page must enter both the sheet and m_pPages. The sheet shows pages in its own order while
  // steps are counted in the list, so a page in only one of them would make the two disagree.
  void Append(TestPage* pPage) {
    AddPage(pPage);
    m_pPages->AddTail(pPage);
  }
  // Puts the page after `pAfter` in the list and keeps the sheet's order the
  // same: the pages that follow leave the sheet and join it again in order.
  void InsertAfter(KcDynWizardPpg* pAfter, TestPage* pPage) {
    // The list changes first, because both loops below walk it by step number. With steps A, B, C
    // and X put after B, the list becomes A, B, X, C.
    m_pPages->InsertAfter(m_pPages->Find(pAfter), pPage);
    for (int i = GetStepNumber(pAfter) + 1; i < GetStepCount(); ++i) {
      // X isn't in the sheet yet, so its index is negative and it is skipped; C is taken out.
      // RemovePage doesn't delete the page object, so C can join again.
      if (CPropertySheet::GetPageIndex(GetPage(i)) >= 0) RemovePage(GetPage(i));
    }
    // X and then C are added at the end, which gives the sheet the list's order: A, B, X, C.
    for (int i = GetStepNumber(pAfter) + 1; i < GetStepCount(); ++i) AddPage(GetPage(i));
  }
  // The cast holds because Append and InsertAfter take nothing but TestPage pointers.
  TestPage* Step(int n) const { return static_cast<TestPage*>(GetPage(n)); }

  bool PrepareNextPage(KcDynWizardPpg* pPage) override {
    // Recorded before the answer is given, so a step whose move is refused is listed too. With no
    // onNext set, the move is allowed.
    prepared.push_back(GetStepNumber(pPage));
    return onNext ? onNext(pPage) : true;
  }
  bool PreparePreviousPage(KcDynWizardPpg* pPage) override {
    // Taking one more off keeps step 0 apart from a forward 0: leaving step 0 backwards records
    // -1, and step 2 records -3.
    prepared.push_back(-GetStepNumber(pPage) - 1);
    return bAllowBack;
  }
  std::function<bool(KcDynWizardPpg*)> onNext;
  bool bAllowBack = true;
  std::vector<int> prepared;  // steps left forwards; -(step + 1) for backwards
};

class Wizards : public winext_test::ControlsTest {
 protected:
  // Dispatches what is pending before reading, since a change of the flags is posted and
  // GetWizardButtons would otherwise still give the old ones.
  static DWORD Buttons(TestWizard& wizard) {
    korvane::DispatchPendingMessages();
    return wizard.GetWizardButtons();
  }

  winext_test::FunctionResponder m_responder;
  korvane::ScopedModalResponder m_scope{m_responder};
};

TEST_F(Wizards, ButtonsFollowThePlaceInTheList) {
  struct Case {
    int pages, step;
    bool check;
    DWORD flags;
  };
  // Every page is made incomplete below. Unchecked, the flags follow from the place alone: no Back
  // on the first step, Finish on the last. Checked, Next disappears, which leaves 0 on the first
  // of two pages, and Finish becomes the disabled Finish.
  const Case cases[] = {
      {1, 0, false, PSWIZB_FINISH},           {1, 0, true, PSWIZB_DISABLEDFINISH},
      {2, 0, false, PSWIZB_NEXT},             {2, 0, true, 0},
      {2, 1, false, PSWIZB_BACK | PSWIZB_FINISH}, {2, 1, true, PSWIZB_BACK | PSWIZB_DISABLEDFINISH},
      {3, 1, false, PSWIZB_BACK | PSWIZB_NEXT}, {3, 1, true, PSWIZB_BACK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pages << " pages, step " << c.step << (c.check ? ", checked" : ""));
    TestWizard wizard(c.pages);
    for (int i = 0; i < c.pages; ++i) wizard.Step(i)->m_bComplete = false;
    ASSERT_TRUE(wizard.Create());
    ASSERT_TRUE(wizard.SetActivePage(c.step));
    // Activation never checks the page.
    const DWORD activated = Buttons(wizard);
    EXPECT_EQ(activated, c.check ? Buttons(wizard) : c.flags);
    if (c.check) {
      // True has the page's CanNextStep asked; it answers false here.
      wizard.Step(c.step)->UpdateStepButtons(true);
      // The flags are posted: they arrive once the current message is done.
      EXPECT_EQ(wizard.GetWizardButtons(), activated);
      EXPECT_EQ(Buttons(wizard), c.flags);
    }
  }
}

// A page made from a dialog's pop-up template is the sheet's child like any
// other: it finds its wizard, which moves on from it.
TEST_F(Wizards, APageFromAPopupTemplateFindsItsWizard) {
  // Starts empty because the constructor makes pages from the plain template only, and the pop-up
  // page has to be the first step.
  TestWizard wizard(0);
  TestPage* pPopup = new TestPage(IDD_TEST_DIALOG_BASE);
  wizard.Append(pPopup);
  wizard.Append(new TestPage);
  ASSERT_TRUE(wizard.Create());
  EXPECT_EQ(pPopup->GetWizardDlg(), &wizard);
  EXPECT_EQ(Buttons(wizard), DWORD{PSWIZB_NEXT});
  wizard.PressButton(PSBTN_NEXT);
  EXPECT_EQ(wizard.GetActivePage(), wizard.Step(1));
  EXPECT_EQ(wizard.prepared, (std::vector<int>{0}));
}

TEST_F(Wizards, InsertingAPageAfterTheLastTurnsFinishIntoNext) {
  TestWizard wizard(3);
  ASSERT_TRUE(wizard.Create());
  ASSERT_TRUE(wizard.SetActivePage(2));
  EXPECT_EQ(Buttons(wizard), DWORD{PSWIZB_BACK | PSWIZB_FINISH});

  TestPage* pAdded = new TestPage;
  wizard.InsertAfter(wizard.Step(2), pAdded);
  // InsertAfter itself doesn't ask for new buttons, so the page in view does. It is complete, so
  // the check leaves Next enabled.
  wizard.Step(2)->UpdateStepButtons(true);
  EXPECT_EQ(Buttons(wizard), DWORD{PSWIZB_BACK | PSWIZB_NEXT});

  wizard.PressButton(PSBTN_NEXT);
  EXPECT_EQ(wizard.GetActivePage(), pAdded);
  EXPECT_EQ(Buttons(wizard), DWORD{PSWIZB_BACK | PSWIZB_FINISH});
  EXPECT_EQ(wizard.prepared, (std::vector<int>{2}));
}

TEST_F(Wizards, PrepareNextPageInsertsTheFollowingStepWhileTheWizardRuns) {
  TestWizard wizard(3);
  // The test owns this page until InsertAfter puts it into the wizard's list, from where the
  // wizard deletes it.
  TestPage* pInserted = new TestPage(IDD_TEST_WIZARD_PAGE);
  wizard.onNext = [&](KcDynWizardPpg* pPage) {
    // The page goes in before the answer is returned, so the move that follows already lands on
    // it, as step 2, and not on the former last page.
    if (wizard.GetStepNumber(pPage) == 1) wizard.InsertAfter(pPage, pInserted);
    return true;
  };
  std::vector<DWORD> seen;
  // Called on each turn of the modal loop: it notes the flags once posted changes are in, then
  // presses Next three times and Finish on the fourth turn. A fifth turn would add a value to the
  // list and fail the comparison.
  m_responder.answer = [&](const DialogQuery&) -> std::optional<DialogAnswer> {
    korvane::DispatchPendingMessages();
    seen.push_back(wizard.GetWizardButtons());
    if (seen.size() > 4) return std::nullopt;
    return DialogAnswer{{}, static_cast<int>(seen.size() == 4 ? ID_WIZFINISH : ID_WIZNEXT)};
  };
  EXPECT_EQ(wizard.DoModal(), ID_WIZFINISH);
  // The second value is read on step 1 before the insertion. The third belongs to the inserted
  // page, which has Next because the former last page now follows as step 3.
  EXPECT_EQ(seen, (std::vector<DWORD>{PSWIZB_NEXT, PSWIZB_BACK | PSWIZB_NEXT, PSWIZB_BACK | PSWIZB_NEXT,
                                      PSWIZB_BACK | PSWIZB_FINISH}));
  EXPECT_EQ(wizard.GetStepNumber(pInserted), 2);
  EXPECT_EQ(wizard.prepared, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(Wizards, AVetoKeepsThePage) {
  struct Case {
    const char* name;
    int button;
    std::function<void(TestWizard&)> veto;
  };
  // Each case refuses by one of the four means, two for each direction. Step 1 of three pages is
  // used because it can move both ways.
  const Case cases[] = {
      {"CanNextStep", PSBTN_NEXT, [](TestWizard& w) { w.Step(1)->m_bComplete = false; }},
      {"PrepareNextPage", PSBTN_NEXT, [](TestWizard& w) { w.onNext = [](KcDynWizardPpg*) { return false; }; }},
      {"CanBackStep", PSBTN_BACK, [](TestWizard& w) { w.Step(1)->m_bCanBack = false; }},
      {"PreparePreviousPage", PSBTN_BACK, [](TestWizard& w) { w.bAllowBack = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWizard wizard(3);
    ASSERT_TRUE(wizard.Create());
    ASSERT_TRUE(wizard.SetActivePage(1));
    Buttons(wizard);
    // The refusal is set only once the page is active, so it can't hinder the activation itself.
    c.veto(wizard);
    wizard.PressButton(c.button);
    EXPECT_EQ(wizard.GetActiveIndex(), 1);
  }
  // Finish asks the same questions; a no keeps the wizard open.
  TestWizard wizard(1);
  wizard.onNext = [](KcDynWizardPpg*) { return false; };
  int rounds = 0;
  m_responder.answer = [&](const DialogQuery&) -> std::optional<DialogAnswer> {
    // The first turn presses Finish, which is refused. The loop has to come back for a second
    // answer, and that one cancels; two rounds and IDCANCEL show that the refused Finish didn't
    // end the dialog.
    if (++rounds == 1) return DialogAnswer{{}, ID_WIZFINISH};
    return DialogAnswer{{}, IDCANCEL};
  };
  EXPECT_EQ(wizard.DoModal(), IDCANCEL);
  EXPECT_EQ(rounds, 2);
}

TEST_F(Wizards, StepsAreFoundByPageAndOutOfRangeGivesNull) {
  TestWizard wizard(3);
  // No page has a window yet: each is still found at its own step.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(wizard.GetStepNumber(wizard.GetPage(i)), i);
  EXPECT_EQ(wizard.GetStepNumber(nullptr), -1);
  // Lives on the stack and never joins the wizard, which would otherwise delete it.
  TestPage stranger;
  EXPECT_EQ(wizard.GetStepNumber(&stranger), -1);
  EXPECT_EQ(wizard.GetPage(-1), nullptr);
  EXPECT_EQ(wizard.GetPage(wizard.GetStepCount()), nullptr);
  EXPECT_NE(wizard.GetPage(2), nullptr);
}

TEST_F(Wizards, TheWizardDeletesItsPagesShownOrNot) {
  const int before = g_livePages;
  {
    // The inner block ends the wizard's life before the pages are counted again.
    TestWizard wizard(3);
    ASSERT_TRUE(wizard.Create());
    EXPECT_EQ(g_livePages, before + 3);
  }
  EXPECT_EQ(g_livePages, before);
  {
    // Never created, so none of its pages gets a window, yet both must be deleted.
    TestWizard never(2);
  }
  EXPECT_EQ(g_livePages, before);
}

TEST_F(Wizards, APageShowsItsCaptionAndSideBitmap) {
  TestWizard wizard(0);
  TestPage* pPage = new TestPage(IDD_TEST_WIZARD_PAGE);
  pPage->SetCaption("Choose a Source");
  // A 40 x 100 bitmap, dark blue with a yellow band.
  CClientDC screen(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&screen, 40, 100);
  {
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap* pOld = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 40, 100, RGB(0, 0, 128));
    dc.FillSolidRect(0, 40, 40, 20, RGB(255, 255, 0));
    // The bitmap must leave this device context before it is used elsewhere, as GDI lets a bitmap
    // be selected into only one at a time.
    dc.SelectObject(pOld);
  }
  // Detach gives up the handle, so CBitmap's destructor doesn't delete the bitmap while the page
  // is still showing it.
  pPage->SetBitmap(static_cast<HBITMAP>(bitmap.Detach()));
  wizard.Append(pPage);
  wizard.Append(new TestPage);
  ASSERT_TRUE(wizard.Create());
  korvane::DispatchPendingMessages();
  EXPECT_EQ(pPage->GetTitle(), CString("Choose a Source"));
  CWnd* pPicture = pPage->GetDlgItem(IDC_TEST_PICTURE);
  ASSERT_NE(pPicture, nullptr);
  winext_test::WindowPixels pixels(*pPicture);
  // The yellow band covers y 40 to 59, so y 10 lies above it and y 50 inside it.
  EXPECT_EQ(pixels.At(10, 10), RGB(0, 0, 128));
  EXPECT_EQ(pixels.At(10, 50), RGB(255, 255, 0));
  EXPECT_FALSE(winext_test::SavePicture(wizard.GetSafeHwnd(), "wizard_page").empty());
}

// A dialog whose one button has an update handler.
class ButtonsDialog : public KcDialog {
 public:
  ButtonsDialog() : KcDialog(IDD_TEST_DIALOG_BASE) {}
  bool bEnableHandled = true;

 protected:
  // Reads the flag each time the framework asks, so a change made while the dialog runs takes
  // effect at the next update.
  afx_msg void OnUpdateHandled(CCmdUI* pCmdUI) { pCmdUI->Enable(bEnableHandled); }
  DECLARE_MESSAGE_MAP()
};
// Only IDC_TEST_HANDLED has an entry. IDC_TEST_UNHANDLED has none, and the base class is expected
// to disable it for that reason.
BEGIN_MESSAGE_MAP(ButtonsDialog, KcDialog)
ON_UPDATE_COMMAND_UI(IDC_TEST_HANDLED, OnUpdateHandled)
END_MESSAGE_MAP()

TEST_F(Wizards, DialogBaseDisablesButtonsWithoutAHandlerOnEachTurn) {
  ButtonsDialog dialog;
  std::vector<std::pair<bool, bool>> states;
  m_responder.answer = [&](const DialogQuery& query) -> std::optional<DialogAnswer> {
    states.emplace_back(::IsWindowEnabled(::GetDlgItem(query.window, IDC_TEST_HANDLED)) != FALSE,
                        ::IsWindowEnabled(::GetDlgItem(query.window, IDC_TEST_UNHANDLED)) != FALSE);
    if (states.size() == 1) {
      // The next turn of the loop follows the handler again.
      dialog.bEnableHandled = false;
      ::PostMessageA(query.window, WM_NULL, 0, 0);
      // This answer has to leave the dialog open, because the state after the flag's change is
      // read on the following turn.
      return DialogAnswer{{}, 0};
    }
    return DialogAnswer{{}, IDCANCEL};
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // Both entries must exist before they are indexed. More turns than two are allowed.
  ASSERT_GE(states.size(), 2u);
  EXPECT_EQ(states[0], std::make_pair(true, false));
  EXPECT_EQ(states[1], std::make_pair(false, false));
}

}  // namespace
