// Statement storage: released statements' slots are handed out again (on
// their thread, and after the thread that released them ends), the
// creation statements of one glyph type share one factory and write the
// bytes a factory of their own would, and a list deletes its statements
// before it gives back its nodes, all at once.
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "axl/stmts/creation_stmts.h"
#include "axl/stmts/property_stmts.h"
#include "axl/stmts/statement_storage.h"
#include "axl/tests/heap_meter.h"
#include "axl/world/glyph_factory.h"
#include "gpk/tests/archive_bytes.h"

namespace KORVANE_FILE_NAMESPACE {

using axl_stmts::KcStatementStorage;
using gpk_test::Store;

std::vector<KcAxlStmt*> MakeStatements(int count) {
  std::vector<KcAxlStmt*> made;
  for (int i = 0; i < count; ++i) {
    made.push_back(new KcStmtBeginProperties("Box"));
    made.push_back(new KcStmtCreateGraphic("Box", RectangleObj));
  }
  return made;
}

void Release(const std::vector<KcAxlStmt*>& statements) {
  for (KcAxlStmt* statement : statements) delete statement;
}

// The heap blocks asked for while making the statements (none counted in a
// build without the sanitizer's hooks).
long long HeapBlocksToMake(int count, std::vector<KcAxlStmt*>& made) {
  made.clear();
  made.reserve(2 * static_cast<size_t>(count));
  axl_test::HeapMeter meter;
  for (int i = 0; i < count; ++i) {
    made.push_back(new KcStmtBeginProperties("Box"));
    made.push_back(new KcStmtCreateGraphic("Box", RectangleObj));
  }
  return meter.Allocations();
}

TEST(StatementStorage, ReleasedSlotsAreHandedOutAgainWithoutNewStorage) {
  Release(MakeStatements(500));
  const std::size_t carved = KcStatementStorage::CarvedSlots();
  std::vector<KcAxlStmt*> again;
  const long long blocks = HeapBlocksToMake(500, again);
  EXPECT_EQ(KcStatementStorage::CarvedSlots(), carved);
  if (axl_test::HeapMeter::Available()) {
    EXPECT_EQ(blocks, 0);
  }
  // Each is a statement of its own, whole.
  EXPECT_EQ(std::set<KcAxlStmt*>(again.begin(), again.end()).size(), again.size());
  for (size_t i = 0; i < again.size(); i += 2)
    EXPECT_EQ(static_cast<KcStmtBeginProperties*>(again[i])->GetObjectId(), "Box");
  Release(again);
}

TEST(StatementStorage, AThreadThatEndsHandsItsReleasedSlotsOn) {
  std::thread([] { Release(MakeStatements(700)); }).join();
  const std::size_t carved = KcStatementStorage::CarvedSlots();
  // More than this thread's own lists can hold after the test above: the
  // rest comes from the ended thread's slots, and a few new blocks at most.
  std::vector<KcAxlStmt*> made;
  const long long blocks = HeapBlocksToMake(1200, made);
  EXPECT_LE(KcStatementStorage::CarvedSlots(), carved + 2 * 500);
  if (axl_test::HeapMeter::Available()) {
    EXPECT_LT(blocks, 20);
  }
  Release(made);
}

// A thread whose list of a size is empty, with none left to take from the
// threads that ended, carves a run of slots onto it at once: the next
// allocations of the size carve nothing.
TEST(StatementStorage, AnEmptyListIsStockedWithARunOfSlotsAtOnce) {
  std::thread([] {
    constexpr std::size_t kSize = 256;
    std::vector<void*> taken;
    std::size_t carved = KcStatementStorage::CarvedSlots();
    while (KcStatementStorage::CarvedSlots() == carved) taken.push_back(KcStatementStorage::Allocate(kSize));
    const std::size_t run = KcStatementStorage::CarvedSlots() - carved;
    EXPECT_GT(run, 1u);
    carved = KcStatementStorage::CarvedSlots();
    for (std::size_t i = 1; i < run; ++i) taken.push_back(KcStatementStorage::Allocate(kSize));
    EXPECT_EQ(KcStatementStorage::CarvedSlots(), carved);
    EXPECT_EQ(std::set<void*>(taken.begin(), taken.end()).size(), taken.size());
    for (void* slot : taken) KcStatementStorage::Free(slot, kSize);
  }).join();
}

TEST(StatementStorage, CreationStatementsOfOneTypeShareOneFactoryAndWriteItsBytes) {
  KcStmtCreateGraphic first("A", RectangleObj);
  KcStmtCreateGraphic second("B", RectangleObj);
  KcStmtCreateGraphic ellipse("A", EllipseObj);
  EXPECT_EQ(first.GetFactory(), second.GetFactory());
  EXPECT_NE(first.GetFactory(), ellipse.GetFactory());
  KcStmtCreateGraphic own("A", new KcObjectFactory(RectangleObj));
  // The statement holds a reference of its own besides the one given.
  own.GetFactory()->Release();
  EXPECT_EQ(Store([&](CArchive& ar) { first.Serialize(ar); }), Store([&](CArchive& ar) { own.Serialize(ar); }));
}

// A statement that notes how many statements its list still holds when it
// is deleted.
class KsWatchedStmt : public KcStmtBeginProperties {
 public:
  KsWatchedStmt(const KcAxlStmtDLP& list, std::vector<INT_PTR>& seen)
      : KcStmtBeginProperties("Box"), m_list(list), m_seen(seen) {}
  ~KsWatchedStmt() override { m_seen.push_back(m_list.GetCount()); }

 private:
  const KcAxlStmtDLP& m_list;
  std::vector<INT_PTR>& m_seen;
};

TEST(StatementStorage, AListDeletesItsStatementsBeforeItGivesBackItsNodesAtOnce) {
  KcAxlStmtDLP list;
  std::vector<INT_PTR> seen;
  for (int i = 0; i < 3; ++i) list.AddTail(new KsWatchedStmt(list, seen));
  list.DeleteAll();
  // No node was unlinked on its own: each statement went with all three
  // nodes still there.
  EXPECT_EQ(seen, (std::vector<INT_PTR>{3, 3, 3}));
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  list.AddTail(new KcStmtBeginProperties("Again"));
  EXPECT_EQ(list.GetCount(), 1);
  list.DeleteAll();
}

}  // namespace KORVANE_FILE_NAMESPACE
