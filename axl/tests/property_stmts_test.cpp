// Property statements: targets through property paths and groups, values
// an event set, the string statement's rules, brackets, query parameters,
// variables and the records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "axl/stmts/property_stmts.h"
#include "axl/tests/refused_read.h"
#include "axl/tests/test_context.h"
#include "axl/world/scene_obj.h"
#include "gpk/objects/box_shape_obj.h"
#include "gpk/objects/brush_obj.h"
#include "gpk/objects/rectangle_obj.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/file_format_exception.h"
#include "gpk/tests/archive_bytes.h"

namespace KORVANE_FILE_NAMESPACE {

using axl_test::TestContext;
using gpk_test::Bytes;
using gpk_test::Load;
using gpk_test::Store;

// A rectangle that records what it is told.
class RecordingRect : public KcRectangleObj {
 public:
  RecordingRect() : KcRectangleObj(nullptr) {}
  // Records the call before the rectangle handles it, so a setting the base refuses is noted too.
  // The text joins name and id: "Box1" with dispatch id 2 gives "Box1#2". The base still does the
  // real work, which FillColor depends on.
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override {
    calls.push_back(std::string(identifier) + "#" + std::to_string(dispId));
    return KcRectangleObj::SetPropertyEx(context, identifier, dispId, value);
  }
  void OnPropertiesBegin(KcPropertyContext* context) override {
    calls.push_back("begin");
    KcRectangleObj::OnPropertiesBegin(context);
  }
  void OnPropertiesComplete(KcPropertyContext* context) override {
    calls.push_back("complete");
    KcRectangleObj::OnPropertiesComplete(context);
  }
  // Reads the colour from the brush itself, so a test sees where the value ended up and not merely
  // that a call was made.
  COLORREF FillColor() { return GetBrushObj()->GetForegroundColor(); }
  std::vector<std::string> calls;
};

// Builds the chain of ids from the outside in: Path({77, 1}) is a head node 77 with node 1
// appended, meaning property 1 inside group 77. An empty list gives null. The nodes come from new
// and the tests never delete them; each path goes straight into a statement.
KcPropertyPath* Path(std::initializer_list<LONG> ids) {
  KcPropertyPath* head = nullptr;
  for (LONG id : ids) {
    auto* node = new KcPropertyPath(id);
    if (head == nullptr)
      head = node;
    else
      head->Append(node);
  }
  return head;
}

// Both members are initialised before the constructor's body runs, so the context is given a
// finished rectangle. The destructor's body releases the reference made by new while the context
// still exists, because members are destroyed after it.
struct PropertyFixture : ::testing::Test {
  PropertyFixture() { ctx.PutGlyph("Box1", rect); }
  ~PropertyFixture() override { rect->Release(); }
  TestContext ctx;
  RecordingRect* rect = new RecordingRect;
};

TEST_F(PropertyFixture, PathsReachPropertyGroupsOrReportTheObjectMissing) {
  // Two steps lead to the fill colour: the rectangle's fill style group, then the brush's
  // foreground colour. The colour travels as a number, so blue, RGB(0, 0, 255), is passed as
  // 16711680.0 and has to come back as the same COLORREF.
  KcStmtSetNumericProperty fill(
      "Box1", Path({KcBoxShapeObj::FillStyleDispId, KcBrushObj::ForegroundColorDispId}),
      kAnyFieldType, new KcNftnConstant(static_cast<double>(RGB(0, 0, 255))));
  fill.Perform(&ctx);
  EXPECT_TRUE(ctx.errors.empty());
  EXPECT_EQ(rect->FillColor(), RGB(0, 0, 255));

  // A group the object lacks, and an object nobody made.
  KcStmtSetNumericProperty noGroup("Box1", Path({77, 1}), kAnyFieldType, new KcNftnConstant(1.0));
  KcStmtSetNumericProperty noObject("Box9", Path({KcBoxShapeObj::WidthDispId}), kAnyFieldType,
                                    new KcNftnConstant(1.0));
  KcStmtBeginProperties begin("Box9");
  // The list is cleared before each statement, so every one of the three must report exactly one
  // error of its own: a missing group, a missing object for a setting, and a missing object for an
  // opening bracket.
  for (KcAxlStmt* statement : std::initializer_list<KcAxlStmt*>{&noGroup, &noObject, &begin}) {
    ctx.errors.clear();
    statement->Perform(&ctx);
    ASSERT_EQ(ctx.errors.size(), 1u);
    EXPECT_NE(ctx.errors[0].find("unknown identifier"), std::string::npos) << ctx.errors[0];
  }
}

// A context that counts its object lookups by name.
class CountingContext : public TestContext {
 public:
  // Counts the request before passing it on, so lookups that find nothing are counted as well.
  KcGlyph* GetGlyph(const CString& name) override {
    ++lookups;
    return TestContext::GetGlyph(name);
  }
  int lookups = 0;
};

// A setting finds its target once, for the recorded name and the value.
TEST(PropertyStatements, ASettingLooksItsTargetUpOnce) {
  CountingContext ctx;
  auto* rect = new RecordingRect;
  ctx.PutGlyph("Box1", rect);
  // The action's name "Width" and the recorded call with id 2 both need the rectangle. The count
  // of one shows that a single lookup serves both.
  KcStmtSetNumericProperty width("Box1", Path({KcBoxShapeObj::WidthDispId}), kAnyFieldType,
                                 new KcNftnConstant(3.0));
  width.Perform(&ctx);
  EXPECT_EQ(ctx.lookups, 1);
  EXPECT_EQ(ctx.getMostRecentPropertyAction(), "Width");
  EXPECT_EQ(rect->calls, (std::vector<std::string>{"Box1#2"}));
  rect->Release();
}

TEST_F(PropertyFixture, AValueAnEventSetOutlivesTheCreatePass) {
  auto* executionObject = new KcSceneObj("Scene");
  ctx.SetExecutionObj(executionObject);
  // Marks the rectangle's width as set by an action before either statement runs. The mark belongs
  // to one object and one property, so the height stays open to its statement.
  executionObject->OnPropertySetByAction(rect, KcBoxShapeObj::WidthDispId);
  KcStmtSetNumericProperty width("Box1", Path({KcBoxShapeObj::WidthDispId}), kAnyFieldType,
                                 new KcNftnConstant(3.0));
  KcStmtSetNumericProperty height("Box1", Path({KcBoxShapeObj::HeightDispId}), kAnyFieldType,
                                  new KcNftnConstant(2.0));
  // The width statement must leave the rectangle alone, and the height statement, run through
  // Layout instead of Perform, must still reach it. That is why the one recorded call is "Box1#3".
  width.Perform(&ctx);
  height.Layout(&ctx);
  EXPECT_EQ(rect->calls, (std::vector<std::string>{"Box1#3"}));
  // The context is told to forget the scene before the test gives up its reference, so it is not
  // left holding an object the test has let go.
  ctx.SetExecutionObj(nullptr);
  executionObject->Release();
}

TEST_F(PropertyFixture, StringStatementsNeedADispIdAndBracketsTellTheObject) {
  // Ids -5 and -1 are no settable properties here. Both statements are passed over silently: the
  // rectangle hears nothing and no error is recorded.
  KcStmtSetStringProperty negative("Box1", Path({-5}), kAnyFieldType, new KcSftnConstant(CString("x")));
  KcStmtSetDispatchDataProperty data("Box1", Path({-1}), kAnyFieldType, new KcSftnConstant(CString("x")));
  KcStmtSetStringProperty tip("Box1", Path({KcBoxShapeObj::ToolTipDispId}), SFString,
                              new KcSftnConstant(CString("Hello")));
  // The lower-case "box1" still finds "Box1", as object names match without regard to case.
  KcStmtBeginProperties begin("box1");
  KcStmtEndProperties end("Box1");
  for (KcAxlStmt* statement : std::initializer_list<KcAxlStmt*>{&begin, &negative, &data, &tip, &end})
    statement->Perform(&ctx);
  // Five statements ran but three calls arrive: the two brackets and the tool tip, whose id is 15.
  // The order also shows that the brackets enclose the setting.
  EXPECT_EQ(rect->calls, (std::vector<std::string>{"begin", "Box1#15", "complete"}));
  EXPECT_TRUE(ctx.errors.empty());
  // The closing bracket ran last, yet the most recent action is still the tool tip's.
  EXPECT_EQ(ctx.getMostRecentPropertyAction(), "ToolTipText");
}

TEST(PropertyStatements, QueryParametersReplaceTheirEarlierValue) {
  TestContext ctx;
  auto* query = new KcQueryObj("Q", "", nullptr, "select", nullptr, nullptr, nullptr, "", "");
  ctx.AddQuery(query);
  // Query and parameter names both ignore case: "q" and "Q" reach the same query, and "City" and
  // "city" are one parameter. The second statement therefore replaces value and type together,
  // "Oslo" as varchar becoming "Bergen" as text.
  KcStmtSetQueryParam first("q", "City", "varchar", new KcSftnConstant(CString("Oslo")));
  KcStmtSetQueryParam second("Q", "city", "text", new KcSftnConstant(CString("Bergen")));
  // No query has this name. The statement is skipped without an error, unlike a property setting
  // for a missing object.
  KcStmtSetQueryParam missing("Other", "City", "text", new KcSftnConstant(CString("x")));
  first.Perform(&ctx);
  second.Perform(&ctx);
  missing.Perform(&ctx);
  ASSERT_EQ(query->GetParamValues().GetCount(), 1);
  const KcQueryParamValue* value = query->GetParamValue("CITY");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->GetValue(), "Bergen");
  EXPECT_EQ(value->GetType(), "text");
  EXPECT_TRUE(ctx.errors.empty());
  query->Release();
}

TEST(PropertyStatements, VariablesWriteTheirFormula) {
  CString text;
  // A variable without a formula can still be written; asterisks stand where the formula would be.
  KcStmtSetVariable noFormula("Total", nullptr);
  ASSERT_TRUE(noFormula.Write("  ", text));
  EXPECT_EQ(text, "  Total = ****");
  KcStmtSetVariable sum("Total", new KcNftnConstant(2.0));
  // The same string is used again on purpose: Write replaces what it held, or "Total = ****" would
  // still be in front.
  ASSERT_TRUE(sum.Write("", text));
  EXPECT_EQ(text, "Total = 2");
}

TEST(PropertyStatementRecords, SetPropertyVersionsAndDamage) {
  // Version 256: no data type, read as -1 and written back as 257.
  const Bytes old{0x00, 0x01, 0x04, 'B', 'o', 'x', '1',              // version 256, object id
                  0x01, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00,          // path: present, 256, 1 node
                  0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,    // dispId 2, reserved
                  0x00, 0x01,                                        // typed part version
                  0xFF, 0xFF};                                       // no formula
  KcStmtSetNumericProperty read;
  Load(old, [&](CArchive& ar) { read.Serialize(ar); });
  EXPECT_EQ(read.GetObjectId(), "Box1");
  EXPECT_EQ(read.GetDataType(), kAnyFieldType);
  ASSERT_NE(read.GetDispId(), nullptr);
  EXPECT_EQ(read.GetDispId()->GetDispId(), 2);
  Bytes current = old;
  // Versions are stored low byte first, so 00 01 is 256 and changing the first byte to 01 makes it
  // 257.
  current[0] = 0x01;
  // The data type sits between the path and the typed part: 7 bytes of version and object id, 7 of
  // path header and 8 of node put it at offset 22. Four FF bytes are the -1 that an old record is
  // read as.
  current.insert(current.begin() + 22, {0xFF, 0xFF, 0xFF, 0xFF});
  EXPECT_EQ(Store([&](CArchive& ar) { read.Serialize(ar); }), current);

  // Every statement of the family reads back through its reference.
  KcAxlStmtDLP list;
  list.AddTail(new KcStmtSetStringProperty("A", Path({21, 1001}), SFString, new KcSftnConstant(CString("red"))));
  list.AddTail(new KcStmtSetBooleanProperty("A", Path({14}), kAnyFieldType, new KcBftnConstant(true)));
  list.AddTail(new KcStmtBeginProperties("A"));
  list.AddTail(new KcStmtEndProperties("A"));
  list.AddTail(new KcStmtSetQueryParam("Q", "P", "int", new KcSftnConstant(CString("1"))));
  list.AddTail(new KcStmtSetVariable("v", new KcNftnConstant(1.0)));
  // Comparing the bytes of a second store covers every stored field of all six statements without
  // naming them; a field lost in reading would change the output.
  const Bytes bytes = Store([&](CArchive& ar) { list.Serialize(ar); });
  KcAxlStmtDLP back;
  Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
  ASSERT_EQ(back.GetCount(), list.GetCount());
  EXPECT_EQ(Store([&](CArchive& ar) { back.Serialize(ar); }), bytes);
  list.DeleteAll();
  back.DeleteAll();

  // A version outside 256 and 257, or a formula of another family.
  Bytes wrongVersion = old;
  // Bytes 00 02 make version 512.
  wrongVersion[1] = 0x02;
  Bytes wrongFamily = old;
  // The last two bytes said that there is no formula. They give way to a formula of the wrong
  // kind, so the rest of the record up to that point is valid and the refusal comes from the
  // formula.
  wrongFamily.erase(wrongFamily.end() - 2, wrongFamily.end());
  wrongFamily.insert(wrongFamily.end(), {0x03, 0x00, 0x00, 0x00});  // a boolean member
  // The third record stops after 10 bytes: the 7 of version and object id, then the path's
  // presence flag and version. The reader runs out of data where the node count should be.
  for (const Bytes& damaged : {wrongVersion, wrongFamily, Bytes(old.begin(), old.begin() + 10)}) {
    KcStmtSetNumericProperty statement;
    EXPECT_TRUE(axl_test::IsRefused(damaged, [&](CArchive& ar) { statement.Serialize(ar); }));
  }
}

}  // namespace
