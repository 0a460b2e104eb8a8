// The data creation and context statements: their records, and what they do
// to the context and its objects in the two passes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "axl/controls/control_obj.h"
#include "axl/stmts/context_stmts.h"
#include "axl/stmts/data_stmts.h"
#include "axl/tests/test_controls.h"
#include "axl/tests/test_host.h"
#include "axl/world/data_bind_obj.h"
#include "axl/world/data_set_obj.h"
#include "axl/world/graph_obj.h"
#include "axl/world/query_obj.h"
#include "axl/world/viewer_state.h"
#include "gpk/axes/drawing_locator.h"
#include "gpk/canvas/transforms.h"
#include "gpk/tests/archive_bytes.h"
#include "platform/kernel/tests/scoped_test_folder.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Bytes;
using gpk_test::Load;
using gpk_test::Store;

// Builds a text as a single length byte followed by the characters, without a terminator, so
// Str("conn") is 4, 'c', 'o', 'n', 'n'. The length is cast to a BYTE, so this suits short texts
// only.
Bytes Str(const char* text) {
  Bytes bytes{static_cast<BYTE>(std::strlen(text))};
  bytes.insert(bytes.end(), text, text + std::strlen(text));
  return bytes;
}

// Takes the bytes from a real list stored through an archive, so expected records follow whatever
// form the list writes. The strings are deleted by hand once the bytes are taken; GetNext moves
// the position on before each delete.
Bytes ListOf(std::initializer_list<const char*> texts) {
  KcStringDLP list;
  for (const char* text : texts) list.AddTail(new CString(text));
  Bytes bytes = Store([&](CArchive& ar) { ar << list; });
  for (POSITION position = list.GetHeadPosition(); position != nullptr;) delete list.GetNext(position);
  return bytes;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Returns a heap list of heap strings. The tests hand it straight to a statement constructor and
// do not delete it themselves.
KcStringDLP* Ids(std::initializer_list<const char*> texts) {
  auto* list = new KcStringDLP;
  for (const char* text : texts) list->AddTail(new CString(text));
  return list;
}

TEST(DataStatementRecords, OldQueryRecordsLoadAndAreWrittenAsTheNewest) {
  const Bytes setup = ListOf({"create temp table t(x)"});
  const Bytes cleanup = ListOf({"drop table t"});
  const Bytes columns = ListOf({"a", "b"});
  const Bytes params = ListOf({});
  struct Case {
    WORD version;
    Bytes tail;
    bool lists;
    const char* group;
  };
  // The three versions differ only in their tails. 256 goes straight to the columns, 257 puts the
  // setup and cleanup lists before them, and 258 also ends with the query group. A field read for
  // the wrong version would shift everything after it.
  const Case cases[] = {
      {256, Cat({columns, params, Str("a"), Str("")}), false, ""},
      {257, Cat({setup, cleanup, columns, params, Str("a"), Str("")}), true, ""},
      {258, Cat({setup, cleanup, columns, params, Str("a"), Str(""), Str("G")}), true, "G"},
  };
  for (const Case& c : cases) {
    const Bytes record = Cat({gpk_test::LE(c.version), Str("Q"), Str("conn"), Str("select a, b from t"), c.tail});
    KcStmtCreateQuery statement;
    Load(record, [&](CArchive& ar) { statement.Serialize(ar); });
    EXPECT_EQ(statement.GetQueryName(), "Q");
    // Each list was built with one statement, so a record that carries them gives 1, and version
    // 256 must leave both empty.
    EXPECT_EQ(statement.GetSetupStatements().GetCount(), c.lists ? 1 : 0) << c.version;
    EXPECT_EQ(statement.GetCleanupStatements().GetCount(), c.lists ? 1 : 0) << c.version;
    EXPECT_EQ(statement.GetQueryGroup(), c.group) << c.version;
    const Bytes written = Store([&](CArchive& ar) { statement.Serialize(ar); });
    // An assert, because the next lines index into the bytes.
    ASSERT_GE(written.size(), 2u);
    // The version is written low byte first: 02 01 is 0x0102, or 258. All three cases must give
    // it, whatever version was read.
    EXPECT_EQ(written[0], 0x02);
    EXPECT_EQ(written[1], 0x01);
  }
  // Another version, and a cut record.
  auto raised = [](const Bytes& bytes) {
    // A fresh statement for each call, so nothing from an earlier failed read carries over. The
    // exception is turned into a word that can be compared.
    KcStmtCreateQuery statement;
    try {
      Load(bytes, [&](CArchive& ar) { statement.Serialize(ar); });
    } catch (CUserException* e) {
      // MFC exceptions are caught by pointer and must be freed with Delete.
      e->Delete();
      return std::string("user");
    } catch (CArchiveException* e) {
      e->Delete();
      return std::string("archive");
    }
    return std::string("none");
  };
  // The version alone decides this one: 259 is refused with a user exception before the missing
  // fields matter.
  EXPECT_EQ(raised(Cat({gpk_test::LE(WORD{259}), Str("Q")})), "user");
  // 258 is a known version, so reading goes on past the name and runs out of bytes, which the
  // archive itself reports.
  EXPECT_EQ(raised(Cat({gpk_test::LE(WORD{258}), Str("Q")})), "archive");
}

TEST(DataStatementRecords, ContextStatementsRoundTrip) {
  KcStmtSetActiveLocator locator(Ids({"X", "Y"}));
  // Stored through the base class pointer, the statement gets a leading short for its type. Then
  // come its version and its own fields.
  const Bytes bytes = Store([&](CArchive& ar) { ar << static_cast<const KcAxlStmt*>(&locator); });
  EXPECT_EQ(bytes, Cat({gpk_test::LE(short{80}), gpk_test::LE(WORD{256}), ListOf({"X", "Y"})}));
  KcStmtBindControl bind("Grid", "Q");
  const Bytes bound = Store([&](CArchive& ar) { ar << static_cast<const KcAxlStmt*>(&bind); });
  EXPECT_EQ(bound, Cat({gpk_test::LE(short{85}), gpk_test::LE(WORD{256}), Str("Grid"), Str("Q")}));
  KcAxlStmt* read = nullptr;
  // Reading works from the leading short: 85 has to produce a bind statement. The object is
  // created by the read and belongs to the test, which deletes it below.
  Load(bound, [&](CArchive& ar) { ar >> read; });
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetType(), KcAxlStmt::BindControl);
  delete read;
}

// ------------------------------------------------------------------ passes

// A graph whose locators are asked for by key.
class KeyedGraph : public KcGraphObj {
 public:
  KeyedGraph() : KcGraphObj(nullptr, new KcGraphicObjDLP, nullptr, nullptr) {}
  // Logs each key before answering, so a test can check both what was asked and how often. The log
  // is mutable because the method is const.
  KcLocator* GetLocator(const CString& key) const override {
    keys.emplace_back(key);
    return locator;
  }
  mutable std::vector<std::string> keys;
  // Not owned: the test points it at a locator on its own stack.
  KcLocator* locator = nullptr;

 protected:
  // Protected, so a KeyedGraph cannot live on the stack or be deleted directly; the test creates
  // it with new and ends it with Release.
  ~KeyedGraph() override = default;
};

// A locator with a transform or without one.
class TestLocator : public KcLocator {
 public:
  // The locator holds one reference to the transform it creates and drops it in the destructor.
  explicit TestLocator(bool withTransform) {
    if (withTransform) m_transform = new KcTranslation(1, 2);
  }
  ~TestLocator() override {
    if (m_transform != nullptr) m_transform->Release();
  }
  // The count is kept but reaching zero deletes nothing, which lets the test keep the locator on
  // the stack.
  ULONG AddRef() override { return ++m_count; }
  ULONG Release() override { return --m_count; }
  bool SetAxisScales(const TRefPtrList<KcAxisObj>*) override { return true; }
  void OnRenameAxisScale(const CString&, const CString&) override {}
  CString GetTokenName() override { return "AB"; }
  KcPropertyTarget* GetPropertyTarget() override { return nullptr; }
  KcTransform* GetTransform() override { return m_transform; }
  KcLocator* CloneLocator() const override { return nullptr; }
  KeLocatorType GetType() override { return CARTESIAN_AXIS_LOCATOR; }

 private:
  ULONG m_count = 1;
  KcTransform* m_transform = nullptr;
};

TEST(ContextStatements, TheActiveLocatorIsTheGraphsLocatorOfTheJoinedIds) {
  for (bool withTransform : {true, false}) {
    axl_test::TestContext ctx;
    auto* graph = new KeyedGraph;
    // Declared after the context and so destroyed before it; the context must have let go of the
    // locator by the end of each round.
    TestLocator locator(withTransform);
    graph->locator = &locator;
    ctx.PushGraph(graph);
    KcStmtSetActiveLocator set(Ids({"A", "B"}));
    set.Perform(&ctx);
    // The ids are joined without a separator into one key, "A" and "B" giving "AB", and the graph
    // is asked once.
    EXPECT_EQ(graph->keys, std::vector<std::string>{"AB"});
    EXPECT_EQ(ctx.GetActiveLocator(), &locator);
    // Only a locator with a transform adds to the stack. Without one the count stays 0, and ending
    // the locator must then not pop anything.
    EXPECT_EQ(ctx.GetTransformStack()->GetCount(), withTransform ? 1 : 0);
    KcStmtEndActiveLocator end;
    // The locator was set in the perform pass and is ended here by a layout call, so both passes
    // must work on the same context state.
    end.Layout(&ctx);
    EXPECT_EQ(ctx.GetActiveLocator(), nullptr);
    EXPECT_EQ(ctx.GetTransformStack()->GetCount(), 0);
    // No ids: no question, no locator.
    KcStmtSetActiveLocator none;
    none.Perform(&ctx);
    // Still the one key from the first statement, which shows that the graph was not asked again.
    EXPECT_EQ(graph->keys.size(), 1u);
    EXPECT_EQ(ctx.GetActiveLocator(), nullptr);
    ctx.PopGraph();
    graph->Release();
  }
}

TEST(ContextStatements, OnlyTheCurrentGlyphContextIsPopped) {
  axl_test::TestContext ctx;
  auto* a = new KcCompositeObj(nullptr, nullptr);
  auto* b = new KcCompositeObj(nullptr, nullptr);
  ctx.PutGlyph("A", a);
  ctx.PutGlyph("B", b);
  // The statement is a temporary that is gone after this line, so the pushed glyph has to be
  // remembered by the context.
  KcStmtPushGlyphContext("A").Perform(&ctx);
  KcStmtPushGlyphContext("B").Perform(&ctx);
  // B is current, so popping A must change nothing. Only the pop of B that follows uncovers A
  // again.
  KcStmtPopGlyphContext("A").Perform(&ctx);
  EXPECT_EQ(ctx.GetGlyphContext(), b);
  KcStmtPopGlyphContext("B").Perform(&ctx);
  EXPECT_EQ(ctx.GetGlyphContext(), a);
  KcStmtPushGlyphContext("Nobody").Perform(&ctx);
  // The count covers the whole test so far: one report in total, including the mismatched pop
  // above.
  EXPECT_EQ(ctx.errors.size(), 1u);
  KcStmtPopGlyphContext("A").Perform(&ctx);
  a->Release();
  b->Release();
}

// Only the select text varies, so two of these statements differ in nothing else. The caller owns
// the result.
KcStmtCreateQuery* QueryStatement(const char* select) {
  return new KcStmtCreateQuery("Q", "conn", nullptr, select, nullptr, nullptr, nullptr, "", "", "");
}

TEST(DataStatements, DataSetsTakeTheirQueryOverAndKeepItWhileItIsEqual) {
  axl_test::TestContext ctx;
  std::unique_ptr<KcStmtCreateQuery> query(QueryStatement("select 1"));
  KcStmtCreateDataSet first("First", "Q", nullptr, nullptr, nullptr);
  KcStmtCreateDataSet second("Second", "Q", nullptr, nullptr, nullptr);
  // Order matters here: the query must be registered before a data set looks for it. First takes
  // it out of the context, so Second, with the same query name, finds none.
  query->Perform(&ctx);
  first.Perform(&ctx);
  second.Perform(&ctx);
  auto* one = dynamic_cast<KcDataSetObj*>(ctx.GetGlyph("First"));
  auto* two = dynamic_cast<KcDataSetObj*>(ctx.GetGlyph("Second"));
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  ASSERT_NE(one->GetQueryObj(), nullptr);
  EXPECT_EQ(two->GetQueryObj(), nullptr);
  // Kept to compare identity later: an equal query must leave this very object in place.
  KcQueryObj* kept = one->GetQueryObj();
  EXPECT_EQ(ctx.GetDataSets()->GetCount(), 2);

  // The layout pass registers the query anew: an equal one is dropped.
  query->Layout(&ctx);
  first.Layout(&ctx);
  EXPECT_EQ(one->GetQueryObj(), kept);
  KcQueryObj* left = nullptr;
  // First kept its old query but still took the new one out of the context, so nothing is left
  // under the name.
  EXPECT_FALSE(ctx.GetQuery("Q", &left));

  // A changed query replaces the data set's.
  std::unique_ptr<KcStmtCreateQuery> changed(QueryStatement("select 2"));
  changed->Layout(&ctx);
  first.Layout(&ctx);
  ASSERT_NE(one->GetQueryObj(), kept);
  EXPECT_EQ(one->GetQueryObj()->GetSelectStatement(), "select 2");
  EXPECT_FALSE(one->IsRowProcessingEnabled());
  // Every run of a data set statement adds an entry, repeats included: two from the perform pass
  // and two from laying out First twice.
  EXPECT_EQ(ctx.GetDataSets()->GetCount(), 4);
}

class BindableControl : public axl_test::TestControl {
 public:
  explicit BindableControl(KcGraphicCanvas* canvas) : TestControl("Grid", canvas) {}
};

TEST(DataStatements, ABindingStartsAgainOnlyForAChangedQuery) {
  // Declared first and so destroyed last, after the request manager and the database file inside
  // the folder.
  korvane::test::ScopedTestFolder folder;
  axl_test::SqliteFile file(folder.Path() + "/bind.db", {"create table t(x)", "insert into t values(1)"});
  axl_test::SqliteRequestMgr requests(file.GetPath());
  auto viewerState = std::make_unique<KcViewerState>();
  {
    axl_test::HostDisplayMgr host(&requests);
    // The host gets a plain pointer; the state stays owned by the test, which ends it explicitly
    // below.
    host.viewerState = viewerState.get();
    std::unique_ptr<axl_test::TestContext> ctx(host.NewContext(nullptr));
    auto* control = new BindableControl(nullptr);
    ctx->PutGlyph("Grid", control);
    // The context's reference keeps the control alive from here on, and the test goes on using the
    // plain pointer.
    control->Release();
    KcStmtBindControl bind("Grid", "Q");

    std::unique_ptr<KcStmtCreateQuery> query(QueryStatement("select x from t"));
    query->Perform(ctx.get());
    bind.Perform(ctx.get());
    KcDataBindObj* binding = nullptr;
    // Hands out a reference along with the pointer, which the Release near the end gives back.
    ASSERT_TRUE(control->GetDataBinding(&binding));
    // The binding is also registered as a glyph, under the name of its query.
    EXPECT_EQ(ctx->GetGlyph("Q"), binding);
    EXPECT_EQ(requests.loads, 1);

    query->Layout(ctx.get());
    bind.Layout(ctx.get());
    // The layout pass registered an equal query, so the running binding stays and no second load
    // starts.
    EXPECT_EQ(requests.loads, 1);

    std::unique_ptr<KcStmtCreateQuery> changed(QueryStatement("select x + 1 from t"));
    changed->Layout(ctx.get());
    bind.Layout(ctx.get());
    // The select text differs now, so the same bind statement loads once more.
    EXPECT_EQ(requests.loads, 2);
    // Fetches have to finish before the teardown. Then the binding, the context and the viewer
    // state go in that order, while the host still exists.
    requests.WaitForFetches();
    binding->Release();
    ctx.reset();
    viewerState.reset();
  }
}

}  // namespace
