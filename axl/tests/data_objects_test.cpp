// The data object base, the data binding and the cellset context, against the
// test host: queries run on SQLite files on the host's worker threads.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "axl/tests/test_host.h"
#include "axl/world/cellset_context.h"
#include "axl/world/data_bind_obj.h"
#include "axl/world/query_obj.h"
#include "axl/world/viewer_state.h"
#include "datapak/cellset.h"
#include "gpk/axes/item.h"
#include "gpk/tests/test_glyphs.h"
#include "platform/kernel/tests/scoped_test_folder.h"

namespace KORVANE_FILE_NAMESPACE {

using axl_test::HostDisplayMgr;
using axl_test::MakeRows;
using axl_test::SqliteFile;
using axl_test::SqliteRequestMgr;

// The caller owns the returned reference and releases it once a binding has taken the query.
KcQueryObj* NewQuery(const char* select, const char* name = "Q") {
  return new KcQueryObj(name, "conn", nullptr, select, nullptr, nullptr, nullptr, "", "");
}

// The rows may be changed by a host thread, so they are counted under the lock and only the number
// leaves it.
int RowCount(KcDataBindObj* binding) {
  binding->LockRows();
  const int count = static_cast<int>(binding->GetRows()->GetCount());
  binding->UnlockRows();
  return count;
}

// A SQLite file of 50 products, a host over it and a viewer state.
class DataHost : public ::testing::Test {
 protected:
  // Ids run from 1 to 50 with names p1 to p50, so ordering by id puts p50 last and `id <= 3`
  // selects exactly three rows. One transaction holds all the inserts.
  void SetUp() override {
    std::vector<std::string> statements = {"begin", "create table products(id integer, name text, price real)"};
    for (int i = 1; i <= 50; ++i)
      statements.push_back("insert into products values(" + std::to_string(i) + ", 'p" + std::to_string(i) +
                           "', " + std::to_string(i * 1.5) + ")");
    statements.push_back("commit");
    file = std::make_unique<SqliteFile>(folder.Path() + "/data.db", statements);
    requests = std::make_unique<SqliteRequestMgr>(file->GetPath());
    host = std::make_unique<HostDisplayMgr>(requests.get());
    viewerState = std::make_unique<KcViewerState>();
    host->viewerState = viewerState.get();
  }
  void TearDown() override {
    // Worker threads deliver into the bindings and the host, so every fetch must end before any of
    // these is taken down.
    requests->WaitForFetches();
    // The viewer state holds its observers: the data objects go with it,
    // before the host that made their caches.
    viewerState.reset();
    host.reset();
    requests.reset();
  }

  // The context has no canvas: these tests follow the data and draw nothing.
  std::unique_ptr<axl_test::TestContext> NewContext() {
    return std::unique_ptr<axl_test::TestContext>(host->NewContext(nullptr));
  }

  korvane::test::ScopedTestFolder folder;
  std::unique_ptr<KcViewerState> viewerState;
  std::unique_ptr<SqliteFile> file;
  std::unique_ptr<SqliteRequestMgr> requests;
  std::unique_ptr<HostDisplayMgr> host;
};

TEST_F(DataHost, ABindingKeepsTheRowsAHostThreadDelivers) {
  KcQueryObj* query = NewQuery("select id, name from products order by id");
  auto* binding = new KcDataBindObj("Binding", nullptr, query);
  query->Release();
  auto ctx = NewContext();
  // InitBinding both makes the cache and starts the load; the test never asks for data before it
  // counts one load below.
  ASSERT_TRUE(binding->InitBinding(ctx.get()));
  ASSERT_NE(binding->GetCache(), nullptr);
  requests->WaitForFetches();

  EXPECT_EQ(RowCount(binding), 50);
  EXPECT_TRUE(binding->FetchComplete());
  EXPECT_EQ(requests->loads, 1);
  // The lock covers the column read as well as the lookup of the last row, because the row belongs
  // to the binding's list. The name is copied out and compared after unlocking.
  binding->LockRows();
  CString name;
  EXPECT_TRUE(binding->GetRows()->GetTail()->GetColumnValue("name", name));
  binding->UnlockRows();
  EXPECT_EQ(name, "p50");
  EXPECT_EQ(host->returned, std::vector<int>{50});
  EXPECT_EQ(host->issued, std::vector<std::string>{"select id, name from products order by id"});

  // A second request makes no second load: one request per cache.
  EXPECT_TRUE(binding->RequestData());
  EXPECT_EQ(requests->loads, 1);
  binding->Release();
}

TEST_F(DataHost, AFailedQueryReachesTheViewOnlyWhenReported) {
  KcQueryObj* query = NewQuery("select missing from nowhere");
  auto* binding = new KcDataBindObj("Binding", nullptr, query);
  query->Release();
  auto ctx = NewContext();
  ASSERT_TRUE(binding->InitBinding(ctx.get()));
  requests->WaitForFetches();
  ASSERT_EQ(host->queryErrors.size(), 1u);
  // Only the common part of SQLite's messages about unknown tables and columns is matched, so the
  // test does not depend on which of the two it reports first.
  EXPECT_NE(host->queryErrors[0].find("no such"), std::string::npos) << host->queryErrors[0];
  EXPECT_FALSE(binding->FetchComplete());

  // With false as the last argument, the three notifications stay inside the binding. The host's
  // counts remain those of the real query: one error, no cancellation and one issued statement.
  binding->OnQueryError("quiet", false);
  binding->OnQueryCanceled(false);
  binding->OnIssueQuery("select 1", false);
  EXPECT_EQ(host->queryErrors.size(), 1u);
  EXPECT_EQ(host->canceled, 0);
  EXPECT_EQ(host->issued.size(), 1u);
  binding->Release();
}

// A binding without a query initialises successfully and simply has no cache, whereas a host that
// refuses the cache makes initialisation fail.
TEST_F(DataHost, CachesComeOnlyWithAQueryAndAWillingHost) {
  struct Case {
    const char* what;
    bool query;
    bool refuse;
    bool initialised;
    bool cache;
  };
  const Case cases[] = {
      {"no query", false, false, true, false},
      {"a query", true, false, true, true},
      {"the host refuses a cache", true, true, false, false},
  };
  for (const Case& c : cases) {
    // The flag is set for every case, so a refusal cannot carry over to another one.
    requests->refuseCaches = c.refuse;
    KcQueryObj* query = c.query ? NewQuery("select id from products") : nullptr;
    auto* binding = new KcDataBindObj("Binding", nullptr, query);
    if (query != nullptr) query->Release();
    auto ctx = NewContext();
    EXPECT_EQ(binding->InitBinding(ctx.get()), c.initialised) << c.what;
    EXPECT_EQ(binding->GetCache() != nullptr, c.cache) << c.what;
    // The case that gets a cache has a load under way, which must finish before its binding is
    // released.
    requests->WaitForFetches();
    binding->Release();
  }
}

TEST_F(DataHost, AReplacedQueryDropsTheCacheUntilTheNextInitialisation) {
  KcQueryObj* query = NewQuery("select id from products where id <= 3");
  auto* binding = new KcDataBindObj("Binding", nullptr, query);
  query->Release();
  auto ctx = NewContext();
  ASSERT_TRUE(binding->InitBinding(ctx.get()));
  requests->WaitForFetches();
  ASSERT_EQ(RowCount(binding), 3);

  KcQueryObj* other = NewQuery("select id from products where id <= 7");
  // Replacing the query takes the binding back to its state before initialisation: the three old
  // rows, the cache and the request mark all go, and row processing is switched off. Nothing loads
  // until InitBinding is called again.
  binding->ReplaceQueryObj(other);
  other->Release();
  EXPECT_EQ(binding->GetCache(), nullptr);
  EXPECT_FALSE(binding->IsRowProcessingEnabled());
  EXPECT_FALSE(binding->IsDataRequested());
  EXPECT_EQ(RowCount(binding), 0);
  EXPECT_FALSE(binding->FetchComplete());

  ASSERT_TRUE(binding->InitBinding(ctx.get()));
  EXPECT_NE(binding->GetCache(), nullptr);
  EXPECT_TRUE(binding->IsRowProcessingEnabled());
  requests->WaitForFetches();
  // Seven rows, not ten: those of the first query are not kept beside the new ones.
  EXPECT_EQ(RowCount(binding), 7);
  binding->Release();
}

// The last argument marks the final delivery, which holds the full set of rows. It takes the place
// of what came before: after "a" and then "a", "b", "c" the binding has three rows, not four.
TEST(DataBinding, AFinalDeliveryRepeatsTheIncrementalRows) {
  HostDisplayMgr host;
  auto* binding = new KcDataBindObj("Binding");
  std::unique_ptr<KcRowDLP> first(MakeRows({"v"}, {{"a"}}));
  std::unique_ptr<KcRowDLP> all(MakeRows({"v"}, {{"a"}, {"b"}, {"c"}}));
  binding->OnDataReceived(first.get(), true, false);
  EXPECT_FALSE(binding->FetchComplete());
  // The test keeps ownership of the delivered list and can hand the same one over again further
  // down.
  binding->OnDataReceived(all.get(), true, true);
  EXPECT_EQ(RowCount(binding), 3);
  EXPECT_TRUE(binding->FetchComplete());

  // Clearing also takes back the completed state, so an emptied binding does not pass for a query
  // that returned no rows.
  binding->ClearPendingRows();
  EXPECT_EQ(RowCount(binding), 0);
  EXPECT_FALSE(binding->FetchComplete());

  // Deliveries are dropped while row processing is off.
  binding->EnableRowProcessing(false);
  binding->OnDataReceived(all.get(), true, true);
  EXPECT_EQ(RowCount(binding), 0);
  binding->Release();
}

TEST(DataBinding, AHandedOutCellsetOutlivesItsReplacement) {
  auto* binding = new KcDataBindObj("Binding");
  auto* first = new KcCellset;
  first->SetText("first");
  binding->OnDataReceived(first, true, true);
  EXPECT_TRUE(binding->FetchComplete());

  binding->LockCellsets();
  // GetCells hands out a reference of its own, which the reader must release. It is what keeps the
  // first cellset alive when the binding drops it for the second.
  KcCellset* held = binding->GetCells();
  binding->UnlockCellsets();
  ASSERT_EQ(held, first);
  first->Release();

  // A host thread replaces the cellset while the reader still holds it.
  auto* second = new KcCellset;
  // Joining at once makes the order certain: the replacement is finished before the held cellset
  // is read.
  std::thread host([&] { binding->OnDataReceived(second, true, true); });
  host.join();
  second->Release();
  EXPECT_EQ(held->GetText(), "first");
  held->Release();

  KcCellset* now = binding->GetCells();
  EXPECT_EQ(now, second);
  now->Release();
  binding->ClearPendingCellsets();
  EXPECT_EQ(binding->GetCells(), nullptr);
  EXPECT_FALSE(binding->FetchComplete());
  binding->Release();
}

// ------------------------------------------------------- cellset contexts

TEST(CellsetContexts, SettingABoundedObjectKeepsOneReferencePerElevation) {
  auto* cellset = new KcCellset;
  auto* context = new KcCellsetContext(cellset, nullptr);
  // From here the context alone keeps the cellset alive, and likewise the item after its release
  // below.
  cellset->Release();
  auto* item = new KcItem;
  context->SetItem(item);
  item->Release();
  auto* box = new gpk_test::TestBox(nullptr, KcWBox(0, 0, 1, 1));
  auto* bounded = new KcBoundedObj(box, 0, 100, 0);

  context->SetBoundedObj(50, bounded, true);
  // Setting the same object again at elevation 50 replaces the entry, so the list stays at one and
  // the reference count does not grow.
  context->SetBoundedObj(50, bounded, true);
  EXPECT_EQ(context->GetBoundedObjs().GetCount(), 1);
  EXPECT_EQ(context->GetBoundedObj(50), bounded);
  EXPECT_EQ(item->GetBoundedObj(), bounded);
  EXPECT_EQ(bounded->AddRef(), 4u);  // the creator, the list, the item and this call
  bounded->Release();

  // Null removes the entry at that elevation and clears the item too, leaving the creator's
  // reference as the last one on the bounded object.
  context->SetBoundedObj(50, nullptr, true);
  EXPECT_EQ(context->GetBoundedObjs().GetCount(), 0);
  EXPECT_EQ(item->GetBoundedObj(), nullptr);

  // The last release lets go of the cellset.
  cellset->AddRef();
  context->Release();
  EXPECT_EQ(cellset->Release(), 0u);
  bounded->Release();
  box->Release();
}

// The search goes from a glyph up through its parents: the leaf is in no context itself, but its
// parent is the glyph of the bounded object in the second context. The first context has no
// objects and is passed over.
TEST(CellsetContexts, AGlyphInsideACreatedObjectFindsItsContext) {
  auto* outer = new gpk_test::TestBox(nullptr, KcWBox(0, 0, 4, 4));
  auto* leaf = new gpk_test::TestBox(nullptr, KcWBox(0, 0, 1, 1));
  leaf->SetParent(outer);
  auto* stranger = new gpk_test::TestBox(nullptr, KcWBox(0, 0, 1, 1));
  KcCellsetContextDLP contexts;
  auto* empty = new KcCellsetContext(nullptr, nullptr);
  auto* holder = new KcCellsetContext(nullptr, nullptr);
  auto* bounded = new KcBoundedObj(outer, 0, 100, 0);
  holder->SetBoundedObj(100, bounded, false);
  contexts.AddTail(empty);
  contexts.AddTail(holder);

  KcBoundedObj* found = nullptr;
  EXPECT_EQ(contexts.FindCellsetContext(leaf, &found), holder);
  EXPECT_EQ(found, bounded);
  // The second argument may be left out when only the context is wanted. A glyph outside every
  // created object and a null glyph both give null.
  EXPECT_EQ(contexts.FindCellsetContext(stranger), nullptr);
  EXPECT_EQ(contexts.FindCellsetContext(nullptr), nullptr);

  contexts.RemoveAll();
  empty->Release();
  holder->Release();
  bounded->Release();
  leaf->Release();
  outer->Release();
  stranger->Release();
}

}  // namespace
