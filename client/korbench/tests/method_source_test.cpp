// Event method sources: the list record and its older form, the built-in
// record and the conversion of older ones, the sources a design object
// keeps, and their compile into named event methods.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "axl/stmts/event_method.h"
#include "axl/stmts/navigation_stmts.h"
#include "axl/stmts/property_stmts.h"
#include "client/korbench/actions/display_tool_tip_action.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/tests/studio_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

using namespace korbench_test;

// Checks event method sources at two levels: their stored bytes, and the event methods they
// compile to. The record tests store sources through an archive, patch or hand-write the bytes to
// get other versions, load them and compare fields or a second store. The later tests give sources
// to a design object, or compile one directly, and look at the statements and warnings that
// result. This helper supplies a built-in source with one number setting, "Level", whose value
// each caller picks to be a lookup, a constant or an invalid formula. Tests that fill a list
// themselves empty it with DeleteAll.
KcBuiltInMethod* MethodWithSetting(const char* name, KcPropertyValue* value) {
  auto* method = new KcBuiltInMethod(name);
  method->GetSettings().AddTail(new KcParamSetting("Level", PropertyNumber, value));
  return method;
}

TEST(MethodSourceRecord, OlderListsDropTheViewerEventsByExactName) {
  KcMethodSourceDLP written;
  for (const char* name : {"ViewerMove", "viewerMove", "ViewerZoom"}) written.AddTail(new KcBuiltInMethod(name));
  // These bytes hold the three built-in sources; the store below adds a user-defined one that
  // shares a viewer event's name.
  Bytes bytes = Store([&](CArchive& ar) { written.Serialize(ar); });
  written.AddTail(new KcUserDefinedMethod("ViewerZoom"));
  Bytes withUserDefined = Store([&](CArchive& ar) { written.Serialize(ar); });
  written.DeleteAll();

  KcMethodSourceDLP current;
  Load(bytes, [&](CArchive& ar) { current.Serialize(ar); });
  EXPECT_EQ(current.GetCount(), 3);
  current.DeleteAll();

  // The version word is stored low byte first, so 01 01 (0x0101) becomes 00 01 (0x0100), the older
  // list form. The sources after it are unchanged, which leaves the version alone to decide
  // whether names are dropped.
  bytes[0] = 0x00;
  KcMethodSourceDLP older;
  Load(bytes, [&](CArchive& ar) { older.Serialize(ar); });
  // ViewerMove and ViewerZoom go; viewerMove stays because its first letter differs in case.
  ASSERT_EQ(older.GetCount(), 1);
  // A list read in the older form is stored in the current one: version 0x0101, a four-byte count
  // of 1, kind 0, then the built-in record with version 0x0102 and the name behind its length,
  // 0x0A for ten letters.
  EXPECT_EQ(Store([&](CArchive& ar) { older.Serialize(ar); }),
            (Bytes{0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x01, 0x0A, 'v', 'i', 'e', 'w', 'e', 'r',
                   'M', 'o', 'v', 'e', 0x00, 0x01, 0x00, 0x00, 0xFF, 0xFF}));
  older.DeleteAll();

  // Only built-in sources of those names go.
  withUserDefined[0] = 0x00;
  Load(withUserDefined, [&](CArchive& ar) { older.Serialize(ar); });
  // Of four stored sources, viewerMove and the user-defined ViewerZoom remain.
  ASSERT_EQ(older.GetCount(), 2);
  EXPECT_FALSE(older.GetTail()->IsBuiltIn());
  older.DeleteAll();
}

// One list takes all the refused loads, so a source left behind by any of them would show in the
// final emptiness check.
TEST(MethodSourceRecord, UnknownVersionsAndKindsAreRefused) {
  KcMethodSourceDLP list;
  gpk_test::ExpectUnknownFormat({0x02, 0x01, 0, 0, 0, 0}, [&](CArchive& ar) { list.Serialize(ar); });
  // The list header is valid with a count of 1; the source kind 2 is what gets refused.
  EXPECT_TRUE(IsRefused({0x01, 0x01, 0x01, 0, 0, 0, 0x02, 0x00}, [&](CArchive& ar) { list.Serialize(ar); }));
  // Kind 0 is known, but its record version 0x0103 is one above the 0x0102 that built-in sources
  // are stored with.
  EXPECT_TRUE(IsRefused({0x01, 0x01, 0x01, 0, 0, 0, 0x00, 0x00, 0x03, 0x01},
                      [&](CArchive& ar) { list.Serialize(ar); }));
  // Each kind has its own version range: a built-in record may be 0x0101, while the same version
  // is refused for kind 1.
  EXPECT_TRUE(IsRefused({0x01, 0x01, 0x01, 0, 0, 0, 0x01, 0x00, 0x01, 0x01},
                      [&](CArchive& ar) { list.Serialize(ar); }));
  // A count beyond the bytes left claims nothing.
  EXPECT_TRUE(IsRefused({0x01, 0x01, 0xFF, 0xFF, 0xFF, 0x7F}, [&](CArchive& ar) { list.Serialize(ar); }));
  EXPECT_TRUE(list.IsEmpty());

  KcNameReference reference("Sales", "Orders");
  const Bytes bytes = Store([&](CArchive& ar) { reference.Serialize(ar); });
  // Version 0x0100, then both names, each behind a length byte: 5 for Sales, 6 for Orders.
  EXPECT_EQ(bytes, (Bytes{0x00, 0x01, 0x05, 'S', 'a', 'l', 'e', 's', 0x06, 'O', 'r', 'd', 'e', 'r', 's'}));
  KcNameReference read;
  Load(bytes, [&](CArchive& ar) { read.Serialize(ar); });
  EXPECT_EQ(std::string(read.GetMemberName()), "Orders");
  gpk_test::ExpectUnknownFormat({0x01, 0x01}, [&](CArchive& ar) { read.Serialize(ar); });
}

TEST(MethodSourceRecord, SourcesRoundTripWithTheirSettingsActionAndTexts) {
  KcMethodSourceDLP written;
  // A lookup is given without an equals sign, but the value's text shows it as a formula,
  // "=Query1.Level".
  auto* click = MethodWithSetting("Click", new KcNumericPropValue(new KcNftnLookup("Query1.Level")));
  auto* tip = new KcActionDisplayToolTip;
  tip->SetObjectId("Rect1");
  tip->SetTipText(new KcStringPropValue("Hello"));
  click->SetAction(tip);
  written.AddTail(click);
  auto* script = new KcUserDefinedMethod("DblClick");
  script->SetFirstText("first");
  script->SetSecondText("second");
  written.AddTail(script);
  const Bytes bytes = Store([&](CArchive& ar) { written.Serialize(ar); });
  written.DeleteAll();

  KcMethodSourceDLP read;
  Load(bytes, [&](CArchive& ar) { read.Serialize(ar); });
  ASSERT_EQ(read.GetCount(), 2);
  // The casts prove that loading rebuilds the concrete class from the stored kind, not just a
  // common base.
  const auto* readClick = dynamic_cast<KcBuiltInMethod*>(read.GetHead());
  ASSERT_NE(readClick, nullptr);
  ASSERT_EQ(readClick->GetSettings().GetCount(), 1);
  EXPECT_EQ(std::string(readClick->GetSettings().GetHead()->GetValue()->GetText()), "=Query1.Level");
  const auto* readTip = dynamic_cast<KcActionDisplayToolTip*>(readClick->GetAction());
  ASSERT_NE(readTip, nullptr);
  EXPECT_EQ(std::string(readTip->GetObjectId()), "Rect1");
  EXPECT_EQ(std::string(readTip->GetTipText()->GetText()), "Hello");
  const auto* readScript = dynamic_cast<KcUserDefinedMethod*>(read.GetTail());
  ASSERT_NE(readScript, nullptr);
  EXPECT_EQ(std::string(readScript->GetSecondText()), "second");
  // Comparing the whole store also covers what is not checked singly, such as the script's first
  // text.
  EXPECT_EQ(Store([&](CArchive& ar) { read.Serialize(ar); }), bytes);

  // The clone belongs to the caller. Comparing stored records shows that it carries the settings
  // and the action as well as the name.
  std::unique_ptr<KcMethodSource> copy(readClick->Clone());
  EXPECT_EQ(Store([&](CArchive& ar) { WriteMethodSourceRecord(ar, copy.get()); }),
            Store([&](CArchive& ar) { WriteMethodSourceRecord(ar, readClick); }));
  read.DeleteAll();
}

TEST(MethodSourceRecord, OlderBuiltInRecordsRebuildSettingsAndTheAction) {
  const Bytes bytes = Store([](CArchive& ar) {
    // Layout of a 0x0101 record: name, action kind, number of settings, that many assignment
    // statements, the action's statement, and last the action's text as it was typed.
    korvane::WriteArchiveWord(ar, 0x0101);
    ar << CString("Click") << DWORD(KcAction::DisplayToolTip) << DWORD(2);
    KcStmtSetVariable level("Level", new KcNftnConstant(3.0));
    // An assignment without an expression makes no setting, so the two stored here load as one.
    KcStmtSetVariable none("Nothing", nullptr);
    ar << static_cast<const KcAxlStmt*>(&level) << static_cast<const KcAxlStmt*>(&none);
    KcStmtDisplayToolTip tip("Rect1", new KcSftnConstant("Hello"));
    ar << static_cast<const KcAxlStmt*>(&tip);
    // The typed text wins over the statement's constant "Hello", and the closing bars are not part
    // of it.
    ar << CString("Hello as typed||");
  });
  KcBuiltInMethod method("");
  Load(bytes, [&](CArchive& ar) { method.Serialize(ar); });
  EXPECT_EQ(std::string(method.GetName()), "Click");
  ASSERT_EQ(method.GetSettings().GetCount(), 1);
  const KcParamSetting* level = method.GetSettings().GetHead();
  EXPECT_EQ(std::string(level->GetName()), "Level");
  // The old record stores no type; it follows from the numeric constant 3.0.
  EXPECT_EQ(level->GetType(), PropertyNumber);
  EXPECT_TRUE(level->IsValid());
  const auto* tip = dynamic_cast<KcActionDisplayToolTip*>(method.GetAction());
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(std::string(tip->GetObjectId()), "Rect1");
  EXPECT_EQ(std::string(tip->GetTipText()->GetText()), "Hello as typed");

  // An action kind without a class keeps the settings and loses the action.
  const Bytes older = Store([](CArchive& ar) {
    // In this 0x0100 record nothing follows the action's statement: there is no typed text.
    korvane::WriteArchiveWord(ar, 0x0100);
    ar << CString("Click") << DWORD(42) << DWORD(0);
    KcStmtDisplayToolTip tip("Rect1", new KcSftnConstant("Hello"));
    ar << static_cast<const KcAxlStmt*>(&tip);
  });
  KcBuiltInMethod withoutAction("");
  Load(older, [&](CArchive& ar) { withoutAction.Serialize(ar); });
  EXPECT_EQ(withoutAction.GetAction(), nullptr);
  // With no settings stored and the action gone, the source counts as empty even though it has a
  // name.
  EXPECT_TRUE(withoutAction.IsEmpty());
}

TEST(MethodSources, NamesStayUniqueWithoutRegardToCase) {
  ObjectHolder bag;
  ASSERT_TRUE(bag->AddMethodSource(new KcBuiltInMethod("Click")));
  auto* other = new KcBuiltInMethod("click");
  // A refused source is not taken over, so the caller still has to delete it.
  EXPECT_FALSE(bag->AddMethodSource(other));
  delete other;
  EXPECT_EQ(bag->FindBuiltInMethod("CLICK"), bag->GetMethodSources().GetHead());
  bag->RemoveMethodSource("cLiCk");
  EXPECT_TRUE(bag->GetMethodSources().IsEmpty());
  // Removing a name that is no longer there must pass without effect.
  bag->RemoveMethodSource("Click");
}

// The five sources cover each outcome: Click compiles, MouseOver and MouseDown are empty and
// skipped silently, MouseOut has an invalid formula and DblClick a script that yields no
// statement.
TEST(MethodSources, CompileNamesMethodsAndReportsWhatMakesNothing) {
  ObjectHolder bag;
  auto* click = MethodWithSetting("Click", new KcNumericPropValue(2.0));
  auto* tip = new KcActionDisplayToolTip;
  tip->SetTipText(new KcStringPropValue("tip"));
  click->SetAction(tip);
  bag->AddMethodSource(click);
  bag->AddMethodSource(new KcBuiltInMethod("MouseOver"));
  bag->AddMethodSource(MethodWithSetting("MouseOut", new KcInvalidPropValue("=1+")));
  auto* script = new KcUserDefinedMethod("DblClick");
  script->SetSecondText("MsgBox 1");
  bag->AddMethodSource(script);
  bag->AddMethodSource(new KcUserDefinedMethod("MouseDown"));

  OutputRecorder output;
  KcCompileSceneContext context(1, 1);
  KcEventMethodDLP methods;
  // Sources that make nothing do not fail the collection; it still returns true.
  ASSERT_TRUE(bag->CollectEventMethods("Rect1", 2, &methods, &context));
  ASSERT_EQ(methods.GetCount(), 1);
  const KcEventMethod* method = methods.GetHead();
  // The method's name joins the object's name and the event's with an underscore; the level of
  // detail is passed through unchanged.
  EXPECT_EQ(std::string(method->GetName()), "Rect1_Click");
  EXPECT_EQ(method->GetLevelOfDetail(), 2);
  // The tool tip compiles to nothing; the setting to one assignment.
  ASSERT_EQ(method->GetAxlStmts()->GetCount(), 1);
  EXPECT_EQ(method->GetAxlStmts()->GetHead()->GetType(), KcAxlStmt::SetVariable);

  // Empty sources stay; the two that compile to nothing are told.
  EXPECT_EQ(bag->GetMethodSources().GetCount(), 5);
  // Only sources with content that yields nothing are counted, so MouseOver and MouseDown add no
  // warning.
  EXPECT_EQ(context.GetWarningCount(), 2);
  ASSERT_EQ(output.lines.size(), 2u);
  EXPECT_EQ(output.lines[0].first, "Rect1: the handler of the MouseOut event makes no statement and is left out.");
  EXPECT_EQ(output.lines[0].second, OutputWarning);
  EXPECT_EQ(output.lines[1].first, "Rect1: the handler of the DblClick event makes no statement and is left out.");

  // Without a context nothing is told.
  KcEventMethodDLP again;
  EXPECT_TRUE(bag->CollectEventMethods("Rect1", -1, &again, nullptr));
  EXPECT_EQ(again.GetCount(), 1);
  EXPECT_EQ(output.lines.size(), 2u);
}

TEST(MethodSources, BuiltInMethodsCompileActionThenSettings) {
  KcBuiltInMethod settingsOnly("Click");
  settingsOnly.GetSettings().AddTail(new KcParamSetting("A", PropertyNumber, new KcNumericPropValue(1.0)));
  settingsOnly.GetSettings().AddTail(new KcParamSetting("B", PropertyText, new KcStringPropValue("b")));
  // The caller owns the returned method and gives it up through Release, hence the custom deleter
  // instead of a plain delete.
  std::unique_ptr<KcEventMethod, void (*)(KcEventMethod*)> method(settingsOnly.CreateEventMethod(-1),
                                                                  [](KcEventMethod* m) { m->Release(); });
  ASSERT_NE(method, nullptr);
  ASSERT_EQ(method->GetAxlStmts()->GetCount(), 2);
  // Statements keep the order of the settings: A first, B last.
  EXPECT_EQ(std::string(static_cast<KcStmtSetVariable*>(method->GetAxlStmts()->GetTail())->GetName()), "B");

  // One setting without a value makes the whole method fail, although A and B alone compiled. The
  // source is still not empty, which is the difference between a source that is told and one that
  // is skipped.
  settingsOnly.GetSettings().AddTail(new KcParamSetting("C", PropertyNumber, nullptr));
  EXPECT_EQ(settingsOnly.CreateEventMethod(-1), nullptr);
  EXPECT_FALSE(settingsOnly.IsEmpty());
  EXPECT_TRUE(KcBuiltInMethod("Click").IsEmpty());
  EXPECT_TRUE(KcUserDefinedMethod("Click").IsEmpty());
  // Kinds 0 and 1 are the ones in use; an unknown kind gives null, not a default source.
  EXPECT_EQ(CreateMethodSource(2), nullptr);
}

}  // namespace KORVANE_FILE_NAMESPACE
