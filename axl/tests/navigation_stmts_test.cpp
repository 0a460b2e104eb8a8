// Navigation and host actions over a recording display manager: jumps with
// their pre-jump values, wormholes found row first, old launch records,
// tooltips, text forms; and the gate hosts run launch and open actions
// through.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "axl/functions/boolean_functions.h"
#include "axl/functions/number_functions.h"
#include "axl/functions/string_functions.h"
#include "axl/stmts/event_method.h"
#include "axl/stmts/navigation_stmts.h"
#include "axl/stmts/property_stmts.h"
#include "axl/tests/refused_read.h"
#include "axl/tests/test_context.h"
#include "axl/world/host_action_gate.h"
#include "gpk/props/field.h"
#include "gpk/props/variable.h"
#include "gpk/tests/archive_bytes.h"
#include "gpk/tests/test_glyphs.h"
#include "platform/user/modal_responder.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Bytes;
using gpk_test::Load;
using gpk_test::Store;

// Performs statements against a display manager that only writes down what it is asked to do, so a
// test can compare a list of short texts with the calls it expects. ActionContext connects this
// recorder to a context, and the Text and PreJump helpers build the arguments that statements take
// over. Several tests also store a statement, read it back, clone it or write it as text, and
// check that nothing is lost. The gate test at the end uses no statements: it passes its own
// callbacks and answers the message boxes itself.
class HostRecorder : public axl_test::RecordingDisplayMgr {
 public:
  // Names and type numbers are recorded, but not the values: a text Region and a numeric Year give
  // "Region:8 Year:4".
  bool Jump(const CString& scene, const CString& viewpoint, KcVariableDLP* variables, KcEventMethod*) override {
    std::string call = "Jump " + std::string(scene) + " " + std::string(viewpoint);
    // GetNext moves the position forward itself, which is why the loop has no step of its own.
    for (POSITION position = variables->GetHeadPosition(); position != nullptr;) {
      KcVariable* variable = variables->GetNext(position);
      call += " " + std::string(variable->GetName()) + ":" + std::to_string(variable->GetDataType());
    }
    calls.push_back(call);
    return true;
  }
  bool LaunchApp(const CString& command, bool wait) override {
    calls.push_back("Launch " + std::string(command) + (wait ? " wait" : ""));
    return true;
  }
  bool ShellExecute(const CString& command, const CString& verb) override {
    calls.push_back("Shell " + std::string(command) + " " + std::string(verb));
    return true;
  }
  bool EnterWormhole(KcAxlContext*, KcWormholeObj* wormhole, const CString& viewpoint) override {
    // The pointer is kept beside the text, so a test can tell which object was entered and not
    // just its name.
    entered.push_back(wormhole);
    calls.push_back("Enter " + std::string(wormhole->GetName()) + " " + std::string(viewpoint));
    return true;
  }
  bool ExitWormhole(KcAxlContext*) override {
    calls.push_back("Exit");
    return true;
  }
  bool PrintScene(KcAxlContext*) override {
    calls.push_back("Print");
    return true;
  }

  std::vector<std::string> calls;
  std::vector<KcWormholeObj*> entered;
};

class ActionContext : public axl_test::TestContext {
 public:
  // The member is constructed before this body runs, so its address may be handed to the base
  // class here.
  ActionContext() { SetDisplayMgr(&host); }
  HostRecorder host;
};

// Callers pass the result straight into a statement and keep no pointer to it, so freeing it is
// left to the statement.
KcSftn* Text(const char* text) { return new KcSftnConstant(CString(text)); }

// The statements are kept in the order given. An empty list is valid and makes a jump without
// values.
KcEventMethod* PreJump(std::initializer_list<KcAxlStmt*> statements) {
  auto* list = new KcAxlStmtDLP;
  for (KcAxlStmt* statement : statements) list->AddTail(statement);
  return new KcEventMethod("PreJump", list);
}

TEST(NavigationActions, JumpsPassThePreJumpValuesInOrder) {
  ActionContext ctx;
  KcStmtJump jump(Text("Sales"), Text("Top"),
                  PreJump({new KcStmtSetVariable("Region", Text("North")),
                           new KcStmtSetVariable("Year", new KcNftnConstant(2024.0))}));
  jump.Perform(&ctx);
  // With an empty viewpoint the recorded text ends in a blank, "Jump Sales ".
  KcStmtJump plain(Text("Sales"), Text(""), PreJump({}));
  plain.Perform(&ctx);
  // Anything but a value assignment cancels the jump.
  KcStmtJump cancelled(Text("Sales"), Text("Top"),
                       PreJump({new KcStmtSetVariable("Region", Text("North")), new KcStmtPrintScene}));
  // The list holds a value assignment followed by a print statement. Neither the jump nor the
  // print reaches the host, so only two calls are on record below.
  cancelled.Perform(&ctx);
  EXPECT_EQ(ctx.host.calls, (std::vector<std::string>{"Jump Sales Top Region:8 Year:4", "Jump Sales "}));

  // The method travels with the record and shows in the text form.
  const Bytes bytes = Store([&](CArchive& ar) { ar << static_cast<const KcAxlStmt*>(&jump); });
  KcAxlStmt* read = nullptr;
  Load(bytes, [&](CArchive& ar) { ar >> read; });
  std::unique_ptr<KcAxlStmt> back(read);
  ASSERT_NE(back, nullptr);
  // Storing the statement that was read must give the same bytes, which shows that no part of it
  // was lost on the way.
  EXPECT_EQ(Store([&](CArchive& ar) { ar << back.get(); }), bytes);
  CString text;
  ASSERT_TRUE(back->Write("", text));
  // Each assignment takes an indented line of its own, and the number 2024.0 is written without a
  // decimal part.
  EXPECT_EQ(std::string(text), "Jump(\"Sales\", \"Top\")\r\n\tRegion = \"North\"\r\n\tYear = 2024");
}

TEST(NavigationActions, WormholesOfTheCurrentRowComeFirst) {
  ActionContext ctx;
  auto* rowWormhole = new KcWormholeObj("Door", nullptr, "", nullptr);
  auto* bounded = new KcBoundedObj(nullptr, 0, 1e300, 0);
  auto* table = new KcGlyphHDP;
  // The key is in capitals, the object is called "Door" and the statement asks for "door", so the
  // search must not depend on the case of the request.
  table->SetAt("DOOR", static_cast<KcGlyph*>(rowWormhole));
  bounded->SetLookupTable(table);
  auto* row = new KcRowContext(nullptr, nullptr);
  row->GetBoundedObjs().AddTail(bounded);
  // The row's list has the object now, so the test gives up its own reference.
  bounded->Release();
  ctx.PushRowContext(row, false);

  KcStmtEnterWormhole enter(Text("door"), Text("Inside"));
  enter.Perform(&ctx);
  // A name found nowhere yields an error text and no call to the host.
  KcStmtEnterWormhole unknown(Text("Window"), Text(""));
  unknown.Perform(&ctx);
  ASSERT_EQ(ctx.host.entered.size(), 1u);
  EXPECT_EQ(ctx.host.entered[0], static_cast<KcWormholeObj*>(rowWormhole));
  EXPECT_EQ(ctx.host.calls, (std::vector<std::string>{"Enter Door Inside"}));
  EXPECT_EQ(ctx.errors, (std::vector<std::string>{"Error: Cannot enter unknown wormhole 'Window'"}));

  // The row leaves the context before it is released, and the wormhole goes last because the row's
  // table refers to it.
  ctx.PopRowContext(false);
  row->Release();
  static_cast<KcGlyph*>(rowWormhole)->Release();
}

TEST(NavigationActions, OldLaunchRecordsBecomeConstantArguments) {
  struct Case {
    const char* what;
    Bytes bytes;
    const char* call;
  };
  const Case cases[] = {
      {"256: waits for nothing", {0x61, 0x00, 0x00, 0x01, 0x02, 'e', 'd'}, "Launch ed"},
      {"257: waits by its byte", {0x61, 0x00, 0x01, 0x01, 0x02, 'e', 'd', 0x01}, "Launch ed wait"},
      {"257: a zero byte", {0x61, 0x00, 0x01, 0x01, 0x02, 'e', 'd', 0x00}, "Launch ed"},
      {"ShellExc 257", {0x6A, 0x00, 0x01, 0x01, 0x01, 'f', 0x04, 'o', 'p', 'e', 'n'}, "Shell f open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh context for each record keeps the list of calls down to that record's own.
    ActionContext ctx;
    KcAxlStmt* read = nullptr;
    Load(c.bytes, [&](CArchive& ar) { ar >> read; });
    std::unique_ptr<KcAxlStmt> statement(read);
    ASSERT_NE(statement, nullptr);
    statement->Perform(&ctx);
    EXPECT_EQ(ctx.host.calls, (std::vector<std::string>{c.call}));
    // Written back in the newest form, which reads again.
    const Bytes stored = Store([&](CArchive& ar) { ar << statement.get(); });
    // The third byte is 0 or 1 in the records read above and 2 in what is written, so storing a
    // statement brings its record up to date.
    EXPECT_EQ(stored[2], 0x02);
    KcAxlStmt* again = nullptr;
    Load(stored, [&](CArchive& ar) { ar >> again; });
    delete again;
  }
  for (const Bytes& damaged : {Bytes{0x61, 0x00, 0x03, 0x01}, Bytes{0x62, 0x00, 0x01, 0x01},
                               Bytes{0x63, 0x00, 0x01, 0x01}, Bytes{0x61, 0x00, 0x01, 0x01, 0x09, 'e'}}) {
    // Reading must fail for each of these. The pointer starts as null, so the delete does no harm
    // if nothing was made.
    EXPECT_TRUE(axl_test::IsRefused(damaged, [](CArchive& ar) {
      KcAxlStmt* statement = nullptr;
      ar >> statement;
      delete statement;
    }));
  }
}

// Launching and opening share the name ExecCommand in text. The second argument tells them apart:
// a truth value for a launch, a verb for opening a document.
TEST(NavigationActions, TextFormsAndHostCalls) {
  ActionContext ctx;
  KcStmtLaunchApp launch(Text("notes"), new KcBftnConstant(false));
  KcStmtShellExc shell(Text("a.pdf"), Text("open"));
  KcStmtExitWormhole exitWormhole;
  KcStmtPrintScene print;
  struct Case {
    KcAxlStmt* statement;
    const char* text;
  };
  for (const Case& c : {Case{&launch, "ExecCommand(\"notes\", False)"},
                        Case{&shell, "ExecCommand(\"a.pdf\", \"open\")"}, Case{&exitWormhole, "ExitWormhole()"},
                        Case{&print, "PrintScene()"}}) {
    CString text;
    ASSERT_TRUE(c.statement->Write("\t", text));
    EXPECT_EQ(std::string(text), "\t" + std::string(c.text));
    // The copy is performed and not the original, so the calls recorded at the end also prove that
    // cloning carries the arguments along.
    std::unique_ptr<KcAxlStmt> copy(c.statement->Clone());
    ASSERT_NE(copy, nullptr);
    copy->Perform(&ctx);
    copy->Layout(&ctx);  // actions act only when performed
  }
  EXPECT_EQ(ctx.host.calls, (std::vector<std::string>{"Launch notes", "Shell a.pdf open", "Exit", "Print"}));

  // Without a display manager nothing is asked of anyone.
  axl_test::TestContext bare;
  // There is no result to check. The statement only has to return quietly when the context has no
  // display manager.
  launch.Perform(&bare);
}

TEST(NavigationActions, ToolTipsGoToTheNamedGlyph) {
  ActionContext ctx;
  auto* box = new gpk_test::TestBox(nullptr, KcWBox(0, 0, 1, 1));
  ctx.PutGlyph("Box", box);
  // The glyph was put in as "Box" and is found as "box". The text form further down keeps the
  // spelling given to the statement.
  KcStmtDisplayToolTip tip("box", Text("Hello"));
  tip.Perform(&ctx);
  EXPECT_EQ(std::string(box->GetToolTipText()), "Hello");
  KcStmtDisplayToolTip missing("Nothing", Text("Hello"));
  missing.Perform(&ctx);
  // An unknown glyph adds one error to the context's list.
  EXPECT_EQ(ctx.errors.size(), 1u);
  CString text;
  ASSERT_TRUE(tip.Write("", text));
  EXPECT_EQ(std::string(text), "DisplayToolTip(box, \"Hello\")");
  box->Release();
}

// Answers every message box with one button and keeps the texts.
class Answer : public korvane::ModalResponder {
 public:
  explicit Answer(int button) : button(button) {}
  // The text is kept before the answer is given, so a test can count the boxes and look for the
  // command in them.
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    texts.push_back(box.text);
    return button;
  }
  int button;
  std::vector<std::string> texts;
};

TEST(HostActionGate, CommandsRunOnlyOnceTheUserAgrees) {
  std::vector<std::string> ran;
  // These callbacks stand where the real launching would be. An entry in the list means that the
  // gate let the action through.
  auto run = [&](const CString& command, bool wait) {
    ran.push_back(std::string(command) + (wait ? " wait" : ""));
    return true;
  };
  auto open = [&](const CString& document) {
    ran.push_back("open " + std::string(document));
    return true;
  };
  {
    Answer no(IDNO);
    korvane::ScopedModalResponder scope(no);
    // The user says no, so the gate returns false and the callback is not reached. The third
    // argument is false, which is what makes the gate ask.
    EXPECT_FALSE(KcHostActionGate::LaunchApp("rm -rf ~", false, false, run));
    EXPECT_FALSE(KcHostActionGate::ShellExecute("a.pdf", "", false, open, nullptr));
    // Each refused action showed one box, and the indexing below depends on there being two.
    ASSERT_EQ(no.texts.size(), 2u);
    EXPECT_NE(no.texts[0].find("rm -rf ~"), std::string::npos);
    EXPECT_NE(no.texts[1].find("a.pdf"), std::string::npos);
  }
  EXPECT_TRUE(ran.empty());
  {
    Answer yes(IDYES);
    korvane::ScopedModalResponder scope(yes);
    EXPECT_TRUE(KcHostActionGate::LaunchApp("editor notes.txt", true, false, run));
    // "Open" with a capital passes just as the empty verb did above, where the box was still
    // shown.
    EXPECT_TRUE(KcHostActionGate::ShellExecute("a.pdf", "Open", false, open, nullptr));
    CString error;
    // This verb is turned down although the user would agree, and the reason, naming the verb,
    // goes into the error text.
    EXPECT_FALSE(KcHostActionGate::ShellExecute("a.pdf", "print", false, open, &error));
    EXPECT_NE(std::string(error).find("print"), std::string::npos);
    // A trusted world is not asked.
    EXPECT_TRUE(KcHostActionGate::LaunchApp("editor", false, true, run));
    // Four calls led to two boxes: the launch and the opening were asked about, "print" was
    // refused before any question, and the last launch ran without one.
    EXPECT_EQ(yes.texts.size(), 2u);
  }
  EXPECT_EQ(ran, (std::vector<std::string>{"editor notes.txt wait", "open a.pdf", "editor"}));
}

}  // namespace
