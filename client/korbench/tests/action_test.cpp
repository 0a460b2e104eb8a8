// Event actions: records, copies, compiled statements, conversions of older
// statements and the world visitor's walk.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "axl/functions/boolean_functions.h"
#include "axl/functions/number_functions.h"
#include "axl/functions/string_functions.h"
#include "axl/stmts/event_method.h"
#include "axl/stmts/navigation_stmts.h"
#include "axl/stmts/property_stmts.h"
#include "axl/stmts/script_stmt.h"
#include "axl/stmts/sql_stmt.h"
#include "client/korbench/actions/action_kinds.h"
#include "client/korbench/formula/calculation_context.h"
#include "client/korbench/formula/formula_parser.h"
#include "client/korbench/formula/formula_report.h"
#include "client/korbench/props/method_source.h"
#include "client/korbench/nodes/shape_node.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/props/param_setting.h"
#include "client/korbench/tests/studio_test_support.h"
#include "client/korbench/formula/world_function_visitor.h"

namespace KORVANE_FILE_NAMESPACE {

using korbench_test::Bytes;
using korbench_test::IsRefused;
using korbench_test::Load;
using korbench_test::Store;

// These helpers return raw new objects; each caller hands the result to a setter or wraps it in a
// unique_ptr.
KcPropertyValue* Text(const char* text) { return new KcStringPropValue(CString(text)); }
KcPropertyValue* Flag(bool flag) { return new KcBooleanPropValue(flag); }
KcPropertyValue* Number(double number) { return new KcNumericPropValue(number); }

// A formula value parsed as the studio parses it (names unresolved).
KcPropertyValue* Formula(const char* text, KeFieldType type) {
  // The site leaves names unresolved, so a formula may use a name that nothing defines: the n in
  // "View" + n survives as a name into the compiled statement.
  KcUnresolvedNamesSite site;
  KcFunctionParser parser;
  parser.SetSite(&site);
  return parser.ParsePropertyValue("Value", text, type, true, false);
}

std::string Written(const KcAxlStmt* statement) {
  // A missing statement gets its own word, which keeps it distinct from a script statement, whose
  // written text is empty.
  if (statement == nullptr) return "null";
  CString text;
  statement->Write("", text);
  return std::string(text);
}

std::unique_ptr<KcAction> ReadBack(const Bytes& bytes) {
  // Stays null for a record that stores no action, so the returned pointer can be empty and
  // callers test it before use.
  KcAction* read = nullptr;
  Load(bytes, [&](CArchive& ar) { read = ReadAction(ar); });
  return std::unique_ptr<KcAction>(read);
}

// Every kind with all its values set.
std::unique_ptr<KcAction> FullAction(int kind) {
  // The casts below rely on CreateAction returning the class that belongs to the kind. Kinds
  // without a case, such as PrintScene and ExitWormhole, are returned just as they were created.
  std::unique_ptr<KcAction> action(CreateAction(kind));
  switch (kind) {
    case KcAction::Jump: {
      auto* jump = static_cast<KcActionJump*>(action.get());
      jump->SetScene(Text("Scene2"));
      jump->SetViewpoint(Formula("=\"View\" + n", SFString));
      // The order of the settings matters: Year before Who comes back in the compiled assignments
      // and in the visitor's walk.
      jump->GetSettings()->AddTail(new KcParamSetting("Year", PropertyNumber, Formula("=2000 + 1", SFFloat)));
      jump->GetSettings()->AddTail(new KcParamSetting("Who", PropertyText, Text("me")));
      break;
    }
    case KcAction::LaunchApp: {
      auto* launch = static_cast<KcActionLaunchApp*>(action.get());
      launch->SetCommandLine(Text("notepad"));
      launch->SetWaitForExit(Flag(true));
      break;
    }
    case KcAction::EnterWormhole: {
      auto* enter = static_cast<KcActionEnterWormhole*>(action.get());
      enter->SetWormholeName(Text("Hole"));
      enter->SetViewpoint(Text("Default"));
      break;
    }
    case KcAction::ExecSql: {
      auto* sql = static_cast<KcActionExecSql*>(action.get());
      sql->SetConnectionName("Sales");
      sql->SetSql(Text("delete from t"));
      sql->SetRefreshOnCompletion(Flag(true));
      sql->SetShowMessage(Flag(false));
      sql->SetResultParameter(Text("Result"));
      sql->SetResultScope(Text("Global Parameters"));
      sql->SetStoreResult(Flag(true));
      sql->SetMessageText(Text("$(1)$*$SQL Error: $(1)"));
      break;
    }
    case KcAction::ExecScript: {
      auto* script = static_cast<KcActionExecScript*>(action.get());
      script->SetScript(Text("x = 1"));
      // Number, name and flag are plain constants here, which the compile test relies on when it
      // casts the compiled arguments to constant classes.
      script->SetScriptType(Number(2));
      script->SetObjectName(Text("Ctl"));
      script->SetRefreshOnCompletion(Flag(false));
      break;
    }
    case KcAction::ShellExc: {
      auto* shell = static_cast<KcActionShellExc*>(action.get());
      shell->SetCommandLine(Text("a.txt"));
      shell->SetVerb(Text("Open"));
      break;
    }
    default:
      break;
  }
  return action;
}

TEST(ActionRecords, BytesOfTheSmallKinds) {
  // An absent action is written as the single word 0xFFFF in the place of the kind, and reads back
  // as null.
  EXPECT_EQ(Store([](CArchive& ar) { WriteAction(ar, nullptr); }), (Bytes{0xFF, 0xFF}));
  EXPECT_EQ(ReadBack(Bytes{0xFF, 0xFF}), nullptr);
  const std::unique_ptr<KcAction> print(CreateAction(KcAction::PrintScene));
  // A record opens with two little-endian words, the kind and then the version. PrintScene is kind
  // 8 in version 0x0100, giving 08 00 00 01, and having no values it writes nothing more.
  EXPECT_EQ(Store([&](CArchive& ar) { WriteAction(ar, print.get()); }), (Bytes{0x08, 0x00, 0x00, 0x01}));
  const std::unique_ptr<KcAction> exit(CreateAction(KcAction::ExitWormhole));
  EXPECT_EQ(Store([&](CArchive& ar) { WriteAction(ar, exit.get()); }), (Bytes{0x04, 0x00, 0x00, 0x01}));
  const std::unique_ptr<KcAction> jump(CreateAction(KcAction::Jump));
  const Bytes jumpBytes = Store([&](CArchive& ar) { WriteAction(ar, jump.get()); });
  // A jump with nothing set still writes eight bytes after its four-byte head, so empty values
  // take up room in the record.
  EXPECT_EQ(jumpBytes, (Bytes{0x01, 0x00, 0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x01, 0x00, 0x00}));
  EXPECT_EQ(ReadBack(jumpBytes)->GetType(), KcAction::Jump);
  // Kinds run from 1 to 9, and the numbers on either side give null.
  EXPECT_EQ(CreateAction(0), nullptr);
  EXPECT_EQ(CreateAction(10), nullptr);

  // An unknown version or kind fails the load.
  for (const Bytes& record : {Bytes{0x08, 0x00, 0x02, 0x01}, Bytes{0x05, 0x00, 0x02, 0x01, 0x00},
                              Bytes{0x0A, 0x00, 0x00, 0x01}, Bytes{0x00, 0x00}})
    EXPECT_TRUE(IsRefused(record, [](CArchive& ar) { delete ReadAction(ar); }));
}

TEST(ActionRecords, OlderSqlRecordsGainTheirDefaults) {
  // Version 0x0100: connection "C", SQL "S", refresh missing.
  const std::unique_ptr<KcPropertyValue> sqlText(Text("S"));
  // Composed by hand because WriteAction would write the current version of an SQL record. The
  // order must be that of the old layout: kind, version, connection name, SQL value, refresh
  // value.
  const Bytes older = Store([&](CArchive& ar) {
    korvane::WriteArchiveWord(ar, KcAction::ExecSql);
    korvane::WriteArchiveWord(ar, 0x0100);
    ar << CString("C");
    WritePropertyValue(ar, sqlText.get());
    WritePropertyValue(ar, nullptr);
  });
  std::unique_ptr<KcAction> read;
  ASSERT_FALSE(IsRefused(older, [&](CArchive& ar) { read.reset(ReadAction(ar)); }));
  ASSERT_NE(read, nullptr);
  auto* sql = static_cast<KcActionExecSql*>(read.get());
  EXPECT_EQ(std::string(sql->GetConnectionName()), "C");
  ASSERT_NE(sql->GetSql(), nullptr);
  EXPECT_EQ(std::string(sql->GetSql()->GetText()), "S");
  // The refresh value was part of the old layout and was stored as null, so it stays null.
  // Defaults are given only to values that the old record did not contain.
  EXPECT_EQ(sql->GetRefreshOnCompletion(), nullptr);
  CString text;
  ASSERT_TRUE(sql->GetShowMessage()->GetValueText(nullptr, text));
  EXPECT_EQ(std::string(text), "False");
  ASSERT_TRUE(sql->GetStoreResult()->GetValueText(nullptr, text));
  EXPECT_EQ(std::string(text), "False");
  for (const KcPropertyValue* empty : {sql->GetResultParameter(), sql->GetResultScope(), sql->GetMessageText()}) {
    // Present but empty is the point here: an SQL action whose message text is null compiles to
    // nothing, as a later test shows.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetType(), PropertyText);
    EXPECT_EQ(std::string(empty->GetText()), "");
  }
  const Bytes again = Store([&](CArchive& ar) { WriteAction(ar, sql); });
  // Saving upgrades the record: kind 5 is unchanged, but the version word is now 0x0101.
  EXPECT_EQ(Bytes(again.begin(), again.begin() + 4), (Bytes{0x05, 0x00, 0x01, 0x01}));
  const std::unique_ptr<KcAction> reread = ReadBack(again);
  // Reading and writing once more must reproduce the same bytes, which shows that the defaults
  // were really stored and not just filled in on load.
  EXPECT_EQ(Store([&](CArchive& ar) { WriteAction(ar, reread.get()); }), again);
  // The lambda deletes whatever ReadAction returns, so a shortened record that was accepted by
  // mistake would fail the test without leaking.
  korbench_test::ExpectEveryCutRefused(again, [](CArchive& ar) { delete ReadAction(ar); });
}

TEST(ActionRecords, EveryKindSurvivesItsRecordAndItsCopy) {
  // Covers all the kinds that CreateAction knows, including those for which FullAction sets no
  // values.
  for (int kind = 1; kind <= 9; ++kind) {
    SCOPED_TRACE(kind);
    const std::unique_ptr<KcAction> action = FullAction(kind);
    const Bytes bytes = Store([&](CArchive& ar) { WriteAction(ar, action.get()); });
    const std::unique_ptr<KcAction> read = ReadBack(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetType(), kind);
    // Comparing stored bytes stands in for comparing field by field: a value lost or changed on
    // the way alters the record.
    EXPECT_EQ(Store([&](CArchive& ar) { WriteAction(ar, read.get()); }), bytes);
    const std::unique_ptr<KcAction> copy(action->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Store([&](CArchive& ar) { WriteAction(ar, copy.get()); }), bytes);
    // The text adds little for a script, whose statement writes nothing, or for kind 6, which has
    // no statement. For those the byte comparison above is the real check of the copy.
    EXPECT_EQ(Written(std::unique_ptr<KcAxlStmt>(copy->Compile()).get()),
              Written(std::unique_ptr<KcAxlStmt>(action->Compile()).get()));
  }
}

TEST(ActionCompile, EachKindGivesItsStatement) {
  struct Case {
    int kind;
    const char* statement;
  };
  // The expected texts are exact, uneven spacing included. String joining is written without
  // spaces, so "View" + n becomes "View"+n, while 2000 + 1 keeps its spaces and is not reduced to
  // 2001. The connection name is a plain string and not a value, so Sales appears without quotes.
  // The message text of the SQL action does not appear in its statement's text.
  const Case cases[] = {
      {KcAction::Jump, "Jump(\"Scene2\", \"View\"+n)\r\n\tYear = 2000 + 1\r\n\tWho = \"me\""},
      {KcAction::LaunchApp, "ExecCommand(\"notepad\", True)"},
      {KcAction::EnterWormhole, "EnterWormhole(\"Hole\", \"Default\")"},
      {KcAction::ExitWormhole, "ExitWormhole()"},
      {KcAction::ExecSql,
       "ExecSql(Sales, \"delete from t\", True,False ,\"Result\" ,\"Global Parameters\" ,True)"},
      {KcAction::DisplayToolTip, "null"},
      // The script statement has no text form; its arguments are checked
      // below.
      {KcAction::ExecScript, ""},
      {KcAction::PrintScene, "PrintScene()"},
      {KcAction::ShellExc, "ExecCommand(\"a.txt\", \"Open\")"},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<KcAction> action = FullAction(c.kind);
    const std::unique_ptr<KcAxlStmt> statement(action->Compile());
    EXPECT_EQ(Written(statement.get()), c.statement) << c.kind;
  }

  // The script's values are stored as script, type, object name, refresh;
  // the statement takes script, refresh, type, object name.
  const std::unique_ptr<KcAction> script = FullAction(KcAction::ExecScript);
  const std::unique_ptr<KcAxlStmt> statement(script->Compile());
  // The checked cast proves the statement's class first; the casts on its arguments below are
  // unchecked and depend on the constants that FullAction stored.
  const auto* run = dynamic_cast<const KcStmtExecScript*>(statement.get());
  ASSERT_NE(run, nullptr);
  CString text;
  run->GetExecSql()->Write(text);
  EXPECT_EQ(std::string(text), "\"x = 1\"");
  EXPECT_EQ(static_cast<const KcNftnConstant*>(run->GetScriptType())->GetValue(), 2.0);
  // The same string is reused, so the expectation below also requires Write to replace the earlier
  // text and not append to it.
  run->GetControlName()->Write(text);
  EXPECT_EQ(std::string(text), "\"Ctl\"");
  EXPECT_FALSE(static_cast<const KcBftnConstant*>(run->GetRefreshOnCompletion())->GetValue());

  // The jump's pre-jump method: named by 17152, one assignment per setting.
  const std::unique_ptr<KcAction> jump = FullAction(KcAction::Jump);
  const std::unique_ptr<KcAxlStmt> jumpStatement(jump->Compile());
  // The method is reached through the statement, so jumpStatement has to outlive every use of
  // preJump.
  const KcEventMethod* preJump = static_cast<const KcStmtJump*>(jumpStatement.get())->GetCreateEvent();
  ASSERT_NE(preJump, nullptr);
  EXPECT_EQ(std::string(preJump->GetName()), "Configuration");
  EXPECT_EQ(preJump->GetLevelOfDetail(), -1);
  EXPECT_EQ(preJump->GetAxlStmts()->GetCount(), 2);
  // Compiling changes nothing: a second statement is its own.
  const std::unique_ptr<KcAxlStmt> second(jump->Compile());
  // Both statements are still alive here, so different addresses really mean different methods and
  // not memory used again.
  EXPECT_NE(static_cast<const KcStmtJump*>(second.get())->GetCreateEvent(), preJump);
}

TEST(ActionCompile, ValuesMissingOrOfAnotherKindGiveNothing) {
  auto jump = FullAction(KcAction::Jump);
  auto* settings = static_cast<KcActionJump*>(jump.get())->GetSettings();
  // The formula is unfinished. One bad setting makes the whole jump compile to nothing; it is not
  // left out while the rest goes ahead.
  settings->GetHead()->SetValue(Formula("=1 +", SFFloat));
  EXPECT_EQ(Written(std::unique_ptr<KcAxlStmt>(jump->Compile()).get()), "null");
  // With the settings gone the same action compiles again, which shows that the bad setting alone
  // caused the null.
  settings->DeleteAll();
  EXPECT_EQ(Written(std::unique_ptr<KcAxlStmt>(jump->Compile()).get()), "Jump(\"Scene2\", \"View\"+n)");

  auto launch = FullAction(KcAction::LaunchApp);
  // A formula that is valid but yields text, where a Boolean is needed, is refused and not
  // converted.
  static_cast<KcActionLaunchApp*>(launch.get())->SetWaitForExit(Formula("=\"yes\"", SFString));
  EXPECT_EQ(launch->Compile(), nullptr);
  // Kinds 4 and 8 are left out because they compile without any values, and kind 6 because it
  // gives no statement even from FullAction.
  for (int kind : {1, 2, 3, 5, 7, 9}) {
    const std::unique_ptr<KcAction> empty(CreateAction(kind));
    EXPECT_EQ(empty->Compile(), nullptr) << kind;
  }
  auto sql = FullAction(KcAction::ExecSql);
  // The message text is required although the statement's written form does not show it.
  static_cast<KcActionExecSql*>(sql.get())->SetMessageText(nullptr);
  EXPECT_EQ(sql->Compile(), nullptr);
}

}  // namespace KORVANE_FILE_NAMESPACE

namespace KORVANE_FILE_NAMESPACE {

// Records what a walk meets; answers false from the given step on.
class StepVisitor : public KcWorldFunctionVisitor {
 public:
  // A value is recorded by its source text, so a formula appears as typed, with its equals sign
  // and spaces, and not in its compiled form.
  bool VisitPropertyValue(KcPropertyValue* value) override { return Note("value " + std::string(value->GetText())); }
  bool VisitParamSetting(KcParamSetting* setting) override { return Note("setting " + std::string(setting->GetName())); }
  bool VisitAction(KcAction* action) override { return Note("action " + std::to_string(action->GetType())); }

  std::vector<std::string> seen;
  // Larger than the number of steps in any walk here, so by default a walk runs to its end.
  size_t stopAt = 1000;

 private:
  // The step is recorded before the limit is tested, so the refused step is itself in the list:
  // with stopAt 2 the second call stores its entry and returns false, leaving two entries.
  bool Note(const std::string& what) {
    seen.push_back(what);
    return seen.size() < stopAt;
  }
};

TEST(ActionTraverse, ValuesInTheOrderOfTheirKind) {
  struct Case {
    int kind;
    std::vector<std::string> seen;
  };
  // The walk has an order of its own. For SQL the message text comes before the result parameter
  // and scope, so the sequence is SQL, refresh, show message, message text, parameter, scope,
  // store. The connection name is missing because it is not a property value.
  const Case cases[] = {
      {KcAction::Jump, {"action 1", "value Scene2", "value =\"View\" + n", "setting Year", "value =2000 + 1",
                        "setting Who", "value me"}},
      {KcAction::ExecSql, {"action 5", "value delete from t", "value True", "value False",
                           "value $(1)$*$SQL Error: $(1)", "value Result", "value Global Parameters", "value True"}},
      {KcAction::ExecScript, {"action 7", "value x = 1", "value 2", "value Ctl", "value False"}},
      {KcAction::PrintScene, {"action 8"}},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<KcAction> action = FullAction(c.kind);
    StepVisitor all;
    EXPECT_TRUE(action->Traverse(&all));
    EXPECT_EQ(all.seen, c.seen) << c.kind;
    StepVisitor stopping;
    stopping.stopAt = 2;
    // PrintScene offers a single step, never reaches the limit of 2 and returns true. The other
    // kinds are cut off at their second step and must pass the false on to the caller.
    EXPECT_EQ(action->Traverse(&stopping), c.seen.size() < 2) << c.kind;
    EXPECT_EQ(stopping.seen.size(), std::min<size_t>(2, c.seen.size()));
  }
}

TEST(ActionConversion, OlderStatementsBecomeActions) {
  // A jump whose pre-jump method assigns two parameters.
  auto* assignments = new KcAxlStmtDLP;
  // Statements of the older form hold finished expressions, so the test builds them from
  // constants. The assignments become the jump's pre-jump method, and the conversion has to turn
  // them back into settings.
  assignments->AddTail(new KcStmtSetVariable("Year", new KcNftnConstant(2001.0)));
  assignments->AddTail(new KcStmtSetVariable("Who", new KcSftnConstant("me")));
  KcStmtJump jump(new KcSftnConstant("Scene2"), new KcSftnConstant("Default"),
                  new KcEventMethod("Configuration", assignments, -1));
  std::unique_ptr<KcAction> action(CreateAction(KcAction::Jump));
  // No source text is given, so the values must be recovered from the statement's own expressions.
  ASSERT_TRUE(action->InitFromStatement(&jump, ""));
  const KcParamSettingDLP* settings = static_cast<KcActionJump*>(action.get())->GetSettings();
  ASSERT_EQ(settings->GetCount(), 2);
  EXPECT_EQ(std::string(settings->GetHead()->GetName()), "Year");
  // The setting's type comes from the assigned expression: a numeric constant gives
  // PropertyNumber.
  EXPECT_EQ(settings->GetHead()->GetType(), PropertyNumber);
  // Compiling the converted action leads back to an equal jump, with 2001.0 written as 2001.
  EXPECT_EQ(Written(std::unique_ptr<KcAxlStmt>(action->Compile()).get()),
            "Jump(\"Scene2\", \"Default\")\r\n\tYear = 2001\r\n\tWho = \"me\"");

  // A script statement.
  KcStmtExecScript script(new KcSftnConstant("x = 1"), new KcBftnConstant(true), new KcNftnConstant(1.0));
  // The statement above was built without an object name, and the converted action must still have
  // everything that Compile asks for.
  std::unique_ptr<KcAction> scripted(CreateAction(KcAction::ExecScript));
  ASSERT_TRUE(scripted->InitFromStatement(&script, ""));
  EXPECT_NE(std::unique_ptr<KcAxlStmt>(scripted->Compile()), nullptr);

  // SQL: the second source text is the SQL's; with one piece it has none.
  const auto sqlStatement = [] {
    return KcStmtExecSql("Sales", new KcSftnConstant("select 1"), new KcBftnConstant(true), new KcBftnConstant(false),
                         new KcSftnConstant("R"), new KcSftnConstant("S"), new KcBftnConstant(false),
                         new KcSftnConstant("M"));
  };
  const KcStmtExecSql sql = sqlStatement();
  std::unique_ptr<KcAction> withText(CreateAction(KcAction::ExecSql));
  // The source text holds pieces parted by a bar and closed by a double bar. The second piece,
  // "typed sql", wins over the constant "select 1" in the statement.
  ASSERT_TRUE(withText->InitFromStatement(&sql, "first|typed sql||"));
  auto* sqlAction = static_cast<KcActionExecSql*>(withText.get());
  EXPECT_EQ(std::string(sqlAction->GetConnectionName()), "Sales");
  EXPECT_EQ(std::string(sqlAction->GetSql()->GetText()), "typed sql");
  std::unique_ptr<KcAction> onePiece(CreateAction(KcAction::ExecSql));
  // Only "first" is present here, so there is no piece for the SQL and its text comes from the
  // statement's constant.
  ASSERT_TRUE(onePiece->InitFromStatement(&sql, "first||"));
  EXPECT_EQ(std::string(static_cast<KcActionExecSql*>(onePiece.get())->GetSql()->GetText()), "select 1");

  // Launch: the first piece is the command line's text.
  KcStmtLaunchApp launch(new KcSftnConstant("notepad"), new KcBftnConstant(false));
  std::unique_ptr<KcAction> launched(CreateAction(KcAction::LaunchApp));
  // The source text keeps the formula as it was typed, while the statement holds only the constant
  // "notepad"; the action must take the typed form.
  ASSERT_TRUE(launched->InitFromStatement(&launch, "=\"note\" + \"pad\"||"));
  EXPECT_EQ(std::string(static_cast<KcActionLaunchApp*>(launched.get())->GetCommandLine()->GetText()),
            "=\"note\" + \"pad\"");

  // A statement of another kind converts nothing.
  KcStmtPrintScene print;
  // The matching kind is checked first, so the refusals below come from the difference in kind and
  // not from the print statement itself.
  EXPECT_TRUE(std::unique_ptr<KcAction>(CreateAction(KcAction::PrintScene))->InitFromStatement(&print, ""));
  for (int kind : {1, 2, 3, 4, 5, 7, 9})
    EXPECT_FALSE(std::unique_ptr<KcAction>(CreateAction(kind))->InitFromStatement(&print, "")) << kind;
}

// A shape without properties.
class PlainShape : public KcShapeNode {
 public:
  // Reports success without adding any entry, so a walk over this node can meet only what its
  // method sources bring.
  bool FillPropertyInfos(KcPropertyInfoDLP*) override { return true; }
};

TEST(WorldFunctionVisitor, NodesLetTheirFormulasBeWalkedFirst) {
  // Held by a raw pointer and given up with Release at the end, not with delete.
  auto* node = new PlainShape;
  // Without formulas the node is passed on to the path visitor.
  StepVisitor plain;
  EXPECT_TRUE(plain.VisitNode(node));
  EXPECT_TRUE(plain.seen.empty());

  auto* click = new KcBuiltInMethod("Click");
  // Calling release() gives up the test's hold on the action, so from here on it is the method's
  // to keep.
  click->SetAction(FullAction(KcAction::ShellExc).release());
  node->AddMethodSource(click);
  StepVisitor all;
  EXPECT_TRUE(all.VisitNode(node));
  // Only the action and its values are recorded; the method source itself leaves no entry in this
  // visitor.
  EXPECT_EQ(all.seen, (std::vector<std::string>{"action 9", "value a.txt", "value Open"}));
  StepVisitor stopping;
  // Stops at the first step, so the action's refusal has to travel up through the method source
  // and the node to the caller of VisitNode.
  stopping.stopAt = 1;
  EXPECT_FALSE(stopping.VisitNode(node));
  node->Release();
}

}  // namespace KORVANE_FILE_NAMESPACE

namespace KORVANE_FILE_NAMESPACE {

TEST(CalculationContext, ConstantsNotesAndLibraries) {
  // Declared before the context, so it is already recording when the context first reports and is
  // destroyed after it.
  korbench_test::OutputRecorder output;
  KcCalculationContext context;
  const std::unique_ptr<KcPropertyValue> comparison(Formula("=3 > 2", SFBool));
  // Starts as false so that the true expected below can only come from the computation.
  bool flag = false;
  ASSERT_TRUE(static_cast<KcBooleanPropValue*>(comparison.get())->ComputeValue(&context, &flag));
  EXPECT_TRUE(flag);
  EXPECT_EQ(context.GetErrorCount(), 0);
  EXPECT_TRUE(output.lines.empty());

  context.ReportNote("first");
  // Silences the output but not the counting: two notes are reported, the count is 2, and only
  // "first" reaches the recorder.
  context.SetReportNotes(false);
  context.ReportNote("second");
  EXPECT_EQ(context.GetNoteCount(), 2);
  EXPECT_EQ(context.GetErrorCount(), 0);
  ASSERT_EQ(output.lines.size(), 1u);
  // A note goes out at the warning level, yet it leaves the error count at 0.
  EXPECT_EQ(output.lines[0], std::make_pair(std::string("first"), static_cast<int>(OutputWarning)));
  // Only the standard library is found by name, and the tests register none.
  EXPECT_EQ(context.GetFunctionLibrary("Lib"), nullptr);
}

}  // namespace KORVANE_FILE_NAMESPACE
