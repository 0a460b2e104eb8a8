/*
 * Checks what a message box returns, reports and shows, without a person to press its buttons. A
 * box first asks the installed responder; if there is none, if it declines, or if it names a
 * button the box doesn't have, the box returns its default button. Responders are installed by
 * scope and the innermost one answers. A recorder, where one is present, collects boxes and beeps
 * independently of who answered. The last test looks at the real window from inside the responder,
 * the one moment when the box is open.
 */
#include "platform/user/message_box.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "platform/kernel/errors.h"
#include "platform/user/modal_responder.h"
#include "platform/user/tests/user_test_support.h"

namespace korvane {
namespace KORVANE_FILE_NAMESPACE {

// A responder that answers through a function, and remembers what it was asked.
class FunctionResponder : public ModalResponder {
 public:
  explicit FunctionResponder(std::function<std::optional<int>(const MessageBoxQuery&)> answer)
      : answer_(std::move(answer)) {}

  std::optional<int> AnswerMessageBox(const MessageBoxQuery& box) override {
    // Kept even if the answer turns out to be nullopt, so the list holds each box that was asked
    // about, not just those that were answered.
    asked.push_back(box);
    return answer_(box);
  }

  std::vector<MessageBoxQuery> asked;

 private:
  std::function<std::optional<int>(const MessageBoxQuery&)> answer_;
};

TEST(MessageBox, UnansweredBoxesReturnTheirDefaultButton) {
  // MB_DEFBUTTON2 and MB_DEFBUTTON3 count positions within the box's own set and don't name a
  // button: the third of Yes, No, Cancel is Cancel, while the third of Abort, Retry, Ignore is
  // Ignore. Icon and modality bits leave the result alone.
  const struct {
    UINT type;
    int expected;
  } cases[] = {
      {MB_OK, IDOK},
      {MB_OK | MB_ICONEXCLAMATION, IDOK},
      {MB_OKCANCEL, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3 | MB_SYSTEMMODAL, IDIGNORE},
      {MB_RETRYCANCEL | MB_DEFBUTTON3, IDRETRY},  // no third button: the first
  };
  for (const auto& c : cases) EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", c.type), c.expected) << c.type;
}

TEST(MessageBox, AnUnknownButtonSetIsRefused) {
  MessageBoxRecorder recorder;
  // Cleared first, so that the error read below can only come from this call.
  SetLastError(0);
  EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", 0x6), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // The refusal comes before the box is recorded, so a recorder never sees a call with an invalid
  // type.
  EXPECT_TRUE(recorder.Boxes().empty());
}

TEST(MessageBox, TheResponderSeesTheBoxAndChoosesTheButton) {
  FunctionResponder responder([](const MessageBoxQuery& box) -> std::optional<int> {
    // Returning nullopt declines the box, which then falls back to its default: "Declined" has its
    // second button as default and so returns Cancel.
    return box.text == "Save changes?" ? std::optional(IDNO) : std::nullopt;
  });
  ScopedModalResponder installed(responder);

  EXPECT_EQ(MessageBoxA(nullptr, "Save changes?", "Korvane", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(MessageBoxA(nullptr, "Declined", nullptr, MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
  ASSERT_EQ(responder.asked.size(), 2u);
  EXPECT_EQ(responder.asked[0].text, "Save changes?");
  EXPECT_EQ(responder.asked[0].caption, "Korvane");
  EXPECT_EQ(responder.asked[0].type, MB_YESNOCANCEL | MB_ICONQUESTION);
  EXPECT_EQ(responder.asked[1].caption, "Error");  // a null caption
}

TEST(MessageBox, AnAnswerThatIsNoButtonOfTheBoxIsNotTaken) {
  FunctionResponder responder([](const MessageBoxQuery&) { return std::optional(IDYES); });
  ScopedModalResponder installed(responder);
  // The second button is made the default so that the fallback, Cancel, can be told from both the
  // refused Yes and the first button, OK.
  EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
}

TEST(MessageBox, ResponderScopesNest) {
  // Both answers are buttons of the box and neither is its default, Yes, so each result shows
  // which responder gave it.
  FunctionResponder outer([](const MessageBoxQuery&) { return std::optional(IDNO); });
  FunctionResponder inner([](const MessageBoxQuery&) { return std::optional(IDCANCEL); });
  {
    ScopedModalResponder a(outer);
    {
      ScopedModalResponder b(inner);
      EXPECT_EQ(MessageBoxA(nullptr, "t", "c", MB_YESNOCANCEL), IDCANCEL);
    }
    EXPECT_EQ(MessageBoxA(nullptr, "t", "c", MB_YESNOCANCEL), IDNO);
  }
  // With both scopes closed no responder is left, and the box returns its default again.
  EXPECT_EQ(CurrentModalResponder(), nullptr);
  EXPECT_EQ(MessageBoxA(nullptr, "t", "c", MB_YESNOCANCEL), IDYES);
}

TEST(MessageBox, AnUnansweredBoxWritesOneLineToStandardError) {
  ::testing::internal::CaptureStderr();
  // The line break in the text is written out as the characters \r\n, which keeps the report on
  // one line, and the result appears as the button's label.
  MessageBoxA(nullptr, "Error: Unknown file format\r\nsecond line", "Korvane", MB_YESNO | MB_DEFBUTTON2);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "message box \"Korvane\": Error: Unknown file format\\r\\nsecond line -> No (default button)\n");
}

TEST(MessageBox, TheRecorderKeepsBoxesAndBeepsFromEveryThread) {
  MessageBoxA(nullptr, "before", "c", MB_OK);  // not recorded: no recorder yet
  MessageBoxRecorder recorder;
  FunctionResponder responder([](const MessageBoxQuery&) { return std::optional(IDRETRY); });
  ScopedModalResponder installed(responder);

  MessageBoxA(nullptr, "first", "one", MB_OK | MB_ICONWARNING);  // has no Retry: OK
  // The join makes sure that the second box is recorded before the list is read, and fixes the
  // order of the two. The responder was installed on the main thread, yet it answers here too:
  // Retry is a button of this box.
  std::thread([] { MessageBoxA(nullptr, "second", "two", MB_RETRYCANCEL); }).join();
  MessageBeep(MB_OK);
  MessageBeep(0xFFFFFFFFu);

  auto boxes = recorder.Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "first");
  EXPECT_EQ(boxes[0].caption, "one");
  EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONWARNING);
  EXPECT_EQ(boxes[0].result, IDOK);
  EXPECT_EQ(boxes[1].text, "second");
  EXPECT_EQ(boxes[1].result, IDRETRY);
  // Beeps are kept in order, with their argument unchanged.
  EXPECT_EQ(recorder.Beeps(), (std::vector<UINT>{MB_OK, 0xFFFFFFFFu}));
}

TEST(MessageBox, TheBoxIsAModalWindowWithItsTextIconAndButtons) {
  HWND owner = CreateWindowExA(0, "Static", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 500, 400, nullptr,
                               nullptr, nullptr, nullptr);
  // Filled in while the box is open, since its window is gone once MessageBoxA returns. The
  // starting values of visible, ownerEnabled and focused are the opposite of what is expected, so
  // the test fails if the responder never runs.
  struct Seen {
    std::string title;
    std::vector<std::string> buttons;
    std::string text;
    int focused = 0;
    bool ownerEnabled = true;
    bool visible = false;
  } seen;
  FunctionResponder responder([&](const MessageBoxQuery& box) -> std::optional<int> {
    char buffer[256];
    GetWindowTextA(box.window, buffer, sizeof(buffer));
    seen.title = buffer;
    seen.visible = IsWindowVisible(box.window);
    // The walk follows the z-order of the children, and the check for Yes, No, Cancel depends on
    // it.
    for (HWND child = GetWindow(box.window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      GetClassNameA(child, buffer, sizeof(buffer));
      std::string cls = buffer;
      GetWindowTextA(child, buffer, sizeof(buffer));
      if (cls == "Button") seen.buttons.push_back(buffer);
      // A static control without text is passed over, so it can't replace the message.
      if (cls == "Static" && buffer[0]) seen.text = buffer;
    }
    // GetFocus reports only the calling thread's focus, so this works because the responder runs
    // on the thread that owns the box. The default is the second button, hence No.
    seen.focused = GetDlgCtrlID(GetFocus());
    seen.ownerEnabled = IsWindowEnabled(GetWindow(box.window, GW_OWNER));
    SaveWindowAsPng(box.window, user::test::PicturePath("message_box.png").c_str());
    return IDNO;
  });
  ScopedModalResponder installed(responder);
  EXPECT_EQ(MessageBoxA(owner, "The world has changed.\nSave it before closing?", "Korvane Studio",
                        MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2),
            IDNO);
  EXPECT_TRUE(seen.visible);
  EXPECT_EQ(seen.title, "Korvane Studio");
  EXPECT_EQ(seen.buttons, (std::vector<std::string>{"Yes", "No", "Cancel"}));
  EXPECT_EQ(seen.text, "The world has changed.\nSave it before closing?");
  EXPECT_EQ(seen.focused, IDNO);
  EXPECT_FALSE(seen.ownerEnabled);
  // The owner is disabled only while the box is up and must take input again afterwards.
  EXPECT_TRUE(IsWindowEnabled(owner));
  DestroyWindow(owner);
}

}  // namespace
}  // namespace korvane
