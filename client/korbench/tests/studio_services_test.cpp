// What the property model asks of its neighbours: the compile context and
// its reports, parameter settings and their records, the action record and
// the design-time calculation context.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "axl/stmts/property_stmts.h"
#include "client/korbench/actions/display_tool_tip_action.h"
#include "client/korbench/formula/calculation_context.h"
#include "client/korbench/props/param_setting.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/tests/studio_test_support.h"
#include "gpk/props/field_variant.h"

namespace KORVANE_FILE_NAMESPACE {

using namespace korbench_test;

// Small scenes built in memory check what gets counted, written, stored and owned. Reports go
// through a context and land in an OutputRecorder, so a test can compare the error count with the
// lines shown. Settings and actions are stored to bytes, read back, and then read again from
// altered bytes that must be refused. Lists of pointers are emptied with DeleteAll() by whoever
// ends up holding them, so the order of taking, copying and deleting matters throughout.
TEST(CompileSceneContext, StatementsAndReports) {
  OutputRecorder output;
  KcCompileSceneContext context(0, 1);
  EXPECT_FALSE(context.IsRunMode());
  // A null statement is turned down, yet the context still has a list to show, an empty one.
  EXPECT_FALSE(context.AddStatement(nullptr));
  EXPECT_TRUE(context.GetStatements()->IsEmpty());
  ASSERT_TRUE(context.AddStatement(new KcStmtBeginProperties("Rect1")));

  // A nested context tells its parent, which writes; counts grow on both.
  KcCompileSceneContext nested(0, 1);
  nested.AttachParent(&context);
  EXPECT_EQ(nested.ReportError("broken"), 1);
  EXPECT_EQ(context.GetErrorCount(), 1);
  // An empty text still counts as an error but writes no line: three reports end in a count of 3
  // and only two recorded lines, "broken" and the out-of-memory text.
  EXPECT_EQ(context.ReportError(""), 2);
  context.ReportOutOfMemory();
  EXPECT_EQ(context.GetErrorCount(), 3);
  ASSERT_EQ(output.lines.size(), 2u);
  EXPECT_EQ(output.lines[0], std::make_pair(std::string("broken"), int(OutputError)));
  EXPECT_FALSE(output.lines[1].first.empty());

  // Taking the list leaves the context with none, and the next AddStatement() starts a new one, so
  // its count is 1 again, not 2.
  std::unique_ptr<KcAxlStmtDLP> taken(context.TakeStatements());
  EXPECT_EQ(taken->GetCount(), 1);
  EXPECT_EQ(context.GetStatements(), nullptr);
  EXPECT_TRUE(context.AddStatement(new KcStmtEndProperties("Rect1")));
  EXPECT_EQ(context.GetStatements()->GetCount(), 1);
  taken->DeleteAll();

  // A list given to the context stays the caller's.
  KcAxlStmtDLP given;
  {
    KcCompileSceneContext over(1, 1, &given);
    over.AddStatement(new KcStmtEndProperties("Rect1"));
  }
  // Counted after the inner context has ended, which shows that its end neither empties nor frees
  // a list it was handed.
  EXPECT_EQ(given.GetCount(), 1);
  given.DeleteAll();
}

TEST(ParamSettings, RecordsFindAndStatements) {
  KcParamSettingDLP settings;
  settings.AddTail(new KcParamSetting("REGION", PropertyText, new KcStringPropValue("North")));
  settings.AddTail(new KcParamSetting("Year", PropertyNumber, nullptr));
  settings.AddTail(new KcParamSetting("Shown", PropertyBoolean, new KcBooleanPropValue(true)));
  // Names match without regard to case: "region" finds "REGION".
  EXPECT_EQ(settings.Find("region"), settings.GetHead());
  EXPECT_EQ(settings.Find("month"), nullptr);
  EXPECT_TRUE(settings.GetHead()->IsValid());
  EXPECT_FALSE(settings.Find("Year")->IsValid());

  KcAxlStmtDLP statements;
  // With false, the setting without a value ("Year") is passed over, and the other two give
  // statements.
  EXPECT_EQ(settings.CreateSetVariableStmts(&statements, false), 2);
  EXPECT_EQ(statements.GetCount(), 2);
  statements.DeleteAll();
  // With true, "Year" stops the run with -1. The statement already made for "REGION" stays in the
  // list, so a caller must clean up after a failure too.
  EXPECT_EQ(settings.CreateSetVariableStmts(&statements, true), -1);
  EXPECT_EQ(statements.GetCount(), 1);
  statements.DeleteAll();
  EXPECT_EQ(KcParamSetting("", PropertyNumber, new KcNumericPropValue(1.0)).CreateSetVariableStmt(), nullptr);
  EXPECT_EQ(KcParamSetting("A", PropertyNumber, new KcInvalidPropValue("=(")).CreateSetVariableStmt(), nullptr);

  const Bytes bytes = Store([&](CArchive& ar) { settings.Serialize(ar); });
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 12),
            (Bytes{0x00, 0x01, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01, 0x06, 'R', 'E', 'G'}));
  KcParamSettingDLP read;
  Load(bytes, [&](CArchive& ar) { read.Serialize(ar); });
  ASSERT_EQ(read.GetCount(), 3);
  EXPECT_EQ(std::string(read.GetHead()->GetValue()->GetText()), "North");
  EXPECT_EQ(read.GetTail()->GetType(), PropertyBoolean);
  std::unique_ptr<KcParamSettingDLP> copy(read.Copy());
  ASSERT_EQ(copy->GetCount(), 3);
  EXPECT_NE(copy->GetHead(), read.GetHead());
  // The appended settings have to be copies, 3 + 3 = 6: both lists are later emptied with
  // DeleteAll(), and shared elements would be deleted twice.
  EXPECT_TRUE(copy->Append(&settings));
  EXPECT_EQ(copy->GetCount(), 6);
  copy->DeleteAll();
  read.DeleteAll();

  Bytes later = bytes;
  later[0] = 0x01;
  EXPECT_TRUE(IsRefused(later, [&](CArchive& ar) { read.Serialize(ar); }));
  settings.DeleteAll();
}

TEST(Actions, RecordOfNoActionAndOfATip) {
  EXPECT_EQ(Store([](CArchive& ar) { WriteAction(ar, nullptr); }), (Bytes{0xFF, 0xFF}));
  KcActionDisplayToolTip tip;
  tip.SetObjectId("R");
  const Bytes bytes = Store([&](CArchive& ar) { WriteAction(ar, &tip); });
  EXPECT_EQ(bytes, (Bytes{0x06, 0x00, 0x00, 0x01, 0x01, 'R', 0xFF, 0xFF}));
  KcAction* read = nullptr;
  // The action read is a new object that the caller must delete.
  Load(bytes, [&](CArchive& ar) { read = ReadAction(ar); });
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetType(), KcAction::DisplayToolTip);
  EXPECT_EQ(read->Compile(), nullptr);
  delete read;

  // Each record departs from the good one above in a leading byte: the third in one, the first in
  // the other.
  for (const Bytes& record : {Bytes{0x06, 0x00, 0x02, 0x01}, Bytes{0x0A, 0x00, 0x00, 0x01}})
    EXPECT_TRUE(IsRefused(record, [](CArchive& ar) { delete ReadAction(ar); }));
}

TEST(CalculationContext, CountsAndWritesErrors) {
  OutputRecorder output;
  KcCalculationContext context;
  KcFieldVariant result;
  KcNftnBinaryOp division(KcNftnBinaryOp::Divide, new KcNftnConstant(1.0), new KcNftnConstant(0.0));
  EXPECT_FALSE(division.Evaluate(&context, &result, kAnyFieldType));
  EXPECT_EQ(context.GetErrorCount(), 1);
  ASSERT_EQ(output.lines.size(), 1u);
  EXPECT_EQ(output.lines[0].second, OutputError);

  // Switching reports off silences the output only: the count goes from 1 to 2 while the recorded
  // lines stay at one.
  context.SetReportErrors(false);
  context.ReportError("quiet");
  EXPECT_EQ(context.GetErrorCount(), 2);
  EXPECT_EQ(output.lines.size(), 1u);
  EXPECT_EQ(context.GetResource("x"), nullptr);
}

}  // namespace KORVANE_FILE_NAMESPACE
