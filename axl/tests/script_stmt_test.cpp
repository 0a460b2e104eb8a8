// The script action in a hidden script host: the event's control reached
// from JScript, failures shown once (syntax errors, time-outs, VBScript),
// refreshing after a failure, and the record.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "axl/controls/script_obj.h"
#include "axl/functions/boolean_functions.h"
#include "axl/functions/number_functions.h"
#include "axl/functions/string_functions.h"
#include "axl/stmts/script_stmt.h"
#include "axl/tests/test_context.h"
#include "gpk/props/event_data.h"
#include "gpk/props/event_info.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/class_info.h"
#include "gpk/tests/archive_bytes.h"
#include "platform/afx/app/app_services.h"
#include "platform/afx/ole/control_site.h"
#include "platform/afx/ole/ole_exceptions.h"
#include "platform/kernel/clock.h"
#include "platform/ole/com.h"
#include "platform/script/tests/test_object.h"
#include "platform/user/modal_responder.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Bytes;
using gpk_test::Load;
using gpk_test::Store;

// Answers every message box with OK at once, so that no modal box blocks a test, and keeps the
// texts in the order shown. The tests count the entries to prove that a failure is reported
// exactly once.
class Boxes : public korvane::ModalResponder {
 public:
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    texts.push_back(box.text);
    return IDOK;
  }
  std::vector<std::string> texts;
};

class RefreshCounter : public axl_test::RecordingDisplayMgr {
 public:
  bool RefreshScene() override {
    ++refreshes;
    return true;
  }
  int refreshes = 0;
};

class ScriptAction : public ::testing::Test {
 protected:
  // COM is initialised on the test's thread before control containment is enabled, since the
  // script host is a window that contains an ActiveX control.
  ScriptAction() : scope(boxes) {
    CoInitialize(nullptr);
    AfxEnableControlContainer();
    ctx.SetDisplayMgr(&display);
  }
  ~ScriptAction() override { CoUninitialize(); }

  // The type picks the language: 1 asks for VBScript, while the other values used here run as
  // JScript. Without a control name the statement gets a null function, which differs from an
  // empty name.
  void Run(const char* script, double type, bool refresh = false, const char* controlName = nullptr) {
    KcStmtExecScript statement(new KcSftnConstant(CString(script)), new KcBftnConstant(refresh),
                               new KcNftnConstant(type),
                               controlName != nullptr ? new KcSftnConstant(CString(controlName)) : nullptr);
    statement.Perform(&ctx);
  }

  // The order of the members matters: scope refers to boxes and ctx points to display, so each is
  // declared after what it uses and destroyed before it.
  Boxes boxes;
  korvane::ScopedModalResponder scope;
  RefreshCounter display;
  axl_test::TestContext ctx;
};

TEST_F(ScriptAction, JScriptReachesTheEventsControl) {
  script_test::TestObject button;
  KcScriptEventData data(&button, nullptr);
  KcEventInfo info;
  info.m_eventData = &data;
  ctx.SetEventInfo(&info);
  // 1.5 shows that the number is not cut down to 1, which would ask for VBScript. The caption is
  // reset on each pass, so an earlier pass cannot satisfy the check.
  for (double type : {0.0, 2.0, 1.5}) {
    button.caption = "start";
    Run("Button.Caption = 'clicked ' + Button.count;", type, false, "Button");
    EXPECT_EQ(button.caption, "clicked 0") << type;
  }
  // Without a control name no object is added: the script fails to find it.
  Run("Button.Caption = 'x';", 0);
  EXPECT_EQ(button.caption, "clicked 0");
  // ctx belongs to the fixture and outlives info and data, which are locals, so the pointer has to
  // be cleared before the test returns.
  ctx.SetEventInfo(nullptr);
  // Only the test's own reference is left, so the script runs gave back every one they took on the
  // button.
  EXPECT_EQ(button.refs, 1u);
  // The single box comes from the run without a control name; the three runs before it showed
  // none.
  EXPECT_EQ(boxes.texts.size(), 1u);
}

TEST_F(ScriptAction, FailuresAreShownOnceAndTheSceneStillRefreshes) {
  Run("var = ;", 0, true);
  ASSERT_EQ(boxes.texts.size(), 1u);
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(boxes.texts[0].rfind("An error has occurred executing the script.", 0), 0u);
  EXPECT_NE(boxes.texts[0].find("Error Number: 1002"), std::string::npos);
  EXPECT_EQ(display.refreshes, 1);

  // VBScript is not available: one box naming it.
  boxes.texts.clear();
  // Had the script run, the box would say "hi". The one box that appears reports the missing
  // language instead.
  Run("MsgBox \"hi\"", 1);
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0].rfind("An unknown error has occurred executing the script.", 0), 0u);
  EXPECT_NE(boxes.texts[0].find("VBScript is not available"), std::string::npos);
}

TEST_F(ScriptAction, EndlessScriptsStopAtTheTimeLimit) {
  // A manual clock moves only when told to, and Run keeps this thread inside the endless script,
  // so a second thread has to advance the time.
  auto clock = std::make_shared<korvane::ManualClock>();
  korvane::SetClock(clock);
  std::atomic<bool> done{false};
  std::thread mover([&] {
    while (!done) {
      clock->Advance(500);
      std::this_thread::yield();
    }
  });
  Run("for (;;) {}", 0);
  done = true;
  // The thread uses done and clock by reference, so it is joined before they go out of scope;
  // destroying a thread that is still joinable would end the program.
  mover.join();
  korvane::SetClock(nullptr);
  EXPECT_EQ(boxes.texts, (std::vector<std::string>{"Your script has timed out."}));
}

// The system's clock running ten times as fast: the default time limit of
// 10 s passes after one second of real time.
class FastClock : public korvane::Clock {
 public:
  static constexpr ULONGLONG kSpeed = 10;
  // Only the tick count is sped up; the time of day stays that of the system.
  ULONGLONG Now() const override { return m_system.Now(); }
  ULONGLONG TickCount() const override { return m_system.TickCount() * kSpeed; }
  // The deadline is in fast ticks, but the condition variable waits in real time, so the remainder
  // is divided by kSpeed. A deadline 10000 ticks ahead becomes 10000 / 10 + 1 = 1001 ms. There is
  // no predicate, so a caller must check its condition again after waking.
  void WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable_any& cv,
                 ULONGLONG deadline, std::chrono::steady_clock::time_point realLimit) override {
    const ULONGLONG now = TickCount();
    if (deadline != korvane::kNoDeadline) {
      // Besides skipping a useless wait, this keeps the unsigned subtraction below from wrapping
      // to a huge value.
      if (deadline <= now) return;
      // The added millisecond makes up for the division's rounding down: 25 ticks give 2 + 1 = 3
      // ms, not 2 ms, which would wake before the deadline. The earlier of the two limits wins.
      realLimit = std::min(realLimit, std::chrono::steady_clock::now() +
                                          std::chrono::milliseconds((deadline - now) / kSpeed + 1));
    }
    // The largest time point stands for no limit. It gets a plain wait, because converting it
    // between clocks inside wait_until can overflow.
    if (realLimit == std::chrono::steady_clock::time_point::max())
      cv.wait(lock);
    else
      cv.wait_until(lock, realLimit);
  }

 private:
  korvane::SystemClock m_system;
};

// Scripts that catch their own failures still stop at the limit, on real
// time: a catching loop under heap pressure, an endless catching push, and a
// loop whose finally swallows the stop. Each ends soon after its limit (the
// bound leaves room for a loaded machine under the sanitizers; a script that
// never stops never ends), with one box saying why.
TEST_F(ScriptAction, ScriptsThatCatchTheirFailuresStillStop) {
  // In the first script each entry is a join of 100000 empty slots, a string of 99999 letters, so
  // memory fills quickly. In the last, continue inside finally discards whatever was ending the
  // inner loop, so a stop delivered as an ordinary exception would be lost.
  const struct {
    const char* what;
    const char* script;
  } cases[] = {
      {"heap pressure", "var a = []; for (;;) { try { a.push(new Array(100000).join('y') + a.length); } catch (e) {} }"},
      {"catching push", "var s = []; for (;;) { try { s.push('x' + s.length); } catch (e) {} }"},
      {"finally", "for (;;) { try { for (;;) {} } finally { continue; } }"},
  };
  korvane::SetClock(std::make_shared<FastClock>());
  for (const auto& c : cases) {
    boxes.texts.clear();
    // Measured with the standard steady clock, which FastClock does not speed up. The limit should
    // pass after about 1 s, so 8 s leaves ample room.
    const auto start = std::chrono::steady_clock::now();
    Run(c.script, 0);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::milliseconds(8000)) << c.what;
    ASSERT_EQ(boxes.texts.size(), 1u) << c.what;
    const std::string& box = boxes.texts[0];
    // Either ending is accepted, because a script that keeps allocating may exhaust its memory
    // before the time limit is reached.
    EXPECT_TRUE(box == "Your script has timed out." ||
                (box.find("Error Number: 7\r\n") != std::string::npos &&
                 box.find("Description: Out of memory") != std::string::npos))
        << c.what << ": " << box;
  }
  korvane::SetClock(nullptr);
}

TEST(ScriptActionRecord, TheControlNameIsNotStored) {
  KcStmtExecScript statement(new KcSftnConstant(CString("x()")), new KcBftnConstant(true),
                             new KcNftnConstant(0.0), new KcSftnConstant(CString("Button")));
  // Stored through a base class pointer, as a statement list would hold it, so that the read below
  // can create the right class from the record.
  const Bytes bytes = Store([&](CArchive& ar) { ar << static_cast<const KcAxlStmt*>(&statement); });
  KcAxlStmt* read = nullptr;
  Load(bytes, [&](CArchive& ar) { ar >> read; });
  std::unique_ptr<KcAxlStmt> back(read);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(static_cast<KcStmtExecScript*>(back.get())->GetControlName(), nullptr);
  // The copy has no control name and the original has "Button", yet their bytes are equal, so the
  // name leaves no trace in the record.
  EXPECT_EQ(Store([&](CArchive& ar) { ar << back.get(); }), bytes);
  CString text;
  EXPECT_FALSE(back->Write("", text));

  // A script object has no properties.
  axl_test::TestContext ctx;
  auto* object = new KcScriptObj("Script", nullptr);
  KcFieldVariant value;
  value.SetInt(1);
  EXPECT_FALSE(object->SetPropertyEx(&ctx, "Script.Visible", 1, value));
  EXPECT_EQ(ctx.errors.size(), 1u);
  object->Release();
  // The flag selects VBScript. The script's text is kept as it is on lines of its own, after two
  // added lines for JScript and one for VBScript.
  EXPECT_EQ(std::string(KcStmtExecScript::WrapScript("a();", false)), "function KorvaneJFunc()\r\n{\r\na();\r\n}");
  EXPECT_EQ(std::string(KcStmtExecScript::WrapScript("a", true)), "Sub KorvaneVBSub()\r\na\r\nEnd Sub");
}

TEST_F(ScriptAction, TheHostMakesTheControlFromItsTemplate) {
  KcScriptHost* host = nullptr;
  // Each host made here is paired with ReleaseDynamicScript, which this test calls at its end.
  ASSERT_TRUE(CreateDynamicScript("Script", &host));
  // A hidden child of the desktop holding the control, control 2049, made
  // through the container with the template's state.
  EXPECT_EQ(::GetParent(host->GetSafeHwnd()), ::GetDesktopWindow());
  EXPECT_FALSE(::IsWindowVisible(host->GetSafeHwnd()));
  ASSERT_NE(host->m_pCtrlCont, nullptr);
  COleControlSite* site = host->m_pCtrlCont->FindItem(KcScriptHost::kControlId);
  ASSERT_NE(site, nullptr);
  CScriptControl* control = host->GetScriptControl();
  EXPECT_EQ(control->GetSafeHwnd(), ::GetDlgItem(host->GetSafeHwnd(), KcScriptHost::kControlId));
  // By COM's rules two interfaces belong to the same object exactly when their IUnknown pointers
  // are equal, so the wrapper and the site hold one control.
  EXPECT_EQ(control->GetControlUnknown(), site->GetControlUnknown());
  EXPECT_EQ(control->GetTimeout(), 10000);
  EXPECT_TRUE(control->GetAllowUI());
  EXPECT_FALSE(control->GetUseSafeSubset());
  // A new control has no language, so one must be set before any code is added.
  EXPECT_EQ(std::string(control->GetLanguage()), "");

  // The control's members through the wrapper.
  control->SetLanguage("JScript");
  control->AddCode("var seen = 0;\nfunction twice(n) { seen = n; return 2 * n; }");
  CScriptModuleCollection modules = control->GetModules();
  EXPECT_EQ(modules.GetCount(), 1);
  CScriptProcedureCollection procedures = control->GetProcedures();
  // Asserted because the next line fetches item 1; the collection counts from one.
  ASSERT_EQ(procedures.GetCount(), 1);
  COleDispatchDriver procedure(procedures.GetItem(1));
  long arguments = 0;
  // Read by its dispatch id as a long; twice(n) takes one argument.
  procedure.GetProperty(100, VT_I4, &arguments);
  EXPECT_EQ(arguments, 1);
  // The driver takes over the returned reference and releases it when it goes out of scope.
  COleDispatchDriver code(control->GetCodeObject());
  ASSERT_NE(code.m_lpDispatch, nullptr);
  VARIANT result = control->Eval("twice(4)");
  // 2 * 4 = 8, read directly from the long member of the variant. The caller owns the result and
  // clears it.
  EXPECT_EQ(result.lVal, 8);
  VariantClear(&result);

  // The error event of the control reaches the host through the container:
  // one box, and the flag.
  bool thrown = false;
  // One syntax error arrives by two ways: as an exception to the caller and as the control's event
  // to the host. Only the event shows a box, so exactly one is expected. MFC exceptions are caught
  // by pointer and freed with Delete.
  try {
    control->AddCode("function (");
  } catch (COleDispatchException* e) {
    thrown = true;
    e->Delete();
  }
  EXPECT_TRUE(thrown);
  EXPECT_TRUE(host->IsErrorReported());
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_NE(boxes.texts[0].find("Error Number: 1002"), std::string::npos);
  EXPECT_TRUE(ReleaseDynamicScript(host));
}

TEST(ScriptObject, ClassInformationEventsAndDrawing) {
  auto* object = new KcScriptObj("Script", nullptr);
  ASSERT_NE(object->GetClassInfo(), nullptr);
  EXPECT_EQ(object->GetClassInfo(), KcScriptObj::GetClassInfoStatic());
  KcPropertyInfoDLP properties;
  EXPECT_TRUE(object->GetClassInfo()->GetPropertySet(&properties));
  EXPECT_TRUE(properties.IsEmpty());
  EXPECT_TRUE(object->GetPropertyInfo(&properties));
  EXPECT_TRUE(properties.IsEmpty());
  EXPECT_EQ(object->GetPropertyInterface(1), nullptr);

  CDWordArray ids;
  EXPECT_TRUE(object->GetEventDispIds(ids));
  ASSERT_EQ(ids.GetSize(), 2);
  EXPECT_EQ(ids[0], 3000u);
  EXPECT_EQ(ids[1], 3001u);
  CString name;
  EXPECT_TRUE(object->GetEventName(3000, name));
  EXPECT_EQ(std::string(name), "Error");
  EXPECT_TRUE(object->GetEventName(3001, name));
  EXPECT_EQ(std::string(name), "Timeout");
  // An id that is not one of the two events is refused instead of being given an empty name.
  EXPECT_FALSE(object->GetEventName(1, name));
  EXPECT_TRUE(object->GetEventParams(3000, nullptr));
  EXPECT_TRUE(object->GetEventParams(3001, nullptr));
  EXPECT_FALSE(object->GetEventParams(-600, nullptr));
  // The client edge is removed from the extended style and the other bit passes through unchanged.
  EXPECT_EQ(KcScriptObj::GetExStyle(WS_EX_CLIENTEDGE | WS_EX_TOPMOST), static_cast<DWORD>(WS_EX_TOPMOST));

  // Drawing without a window or a context touches nothing.
  object->PerformDraw(nullptr);
  KcDrawContext printer(nullptr, nullptr);
  object->PerformDraw(&printer);

  KcScriptObjList list;
  list.AddTail(object);
  // Copying the list copies the pointers, not the objects, so the iterator over the copy yields
  // the very same object.
  KcScriptObjList copy(list);
  KcScriptObjListIter iter(&copy);
  EXPECT_EQ(iter.Current(), object);
  object->Release();
}

}  // namespace
