// The drawing locator's sink, current item and scrolling; items and their
// named glyphs and connection points; the list locator's chain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gpk/axes/geometric_locators.h"
#include "gpk/canvas/transforms.h"
#include "gpk/links/connection_point_obj.h"
#include "gpk/objects/bounded_obj.h"
#include "gpk/tests/locator_pass_driver.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "gpk/tests/test_glyphs.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Ref;

// Items carry their number as host data.
int Id(const KcLLItem* item) { return static_cast<int>(reinterpret_cast<intptr_t>(item->GetData())); }

// Follows the chain forwards and joins the items' numbers without separators, so the result is
// unambiguous only while the numbers have one digit: items 0, 1 and 5 give "015".
std::string Walk(const KcListLocator& list) {
  std::string order;
  for (KcLLItem* item = list.FindFirst(); item != nullptr; item = list.FindNext(item))
    order += std::to_string(Id(item));
  return order;
}

// Walks from the last item by FindPrev instead of reversing Walk's result, so a backward link left
// wrong by an insertion or an unlink shows up even when the forward order is right.
std::string WalkBack(const KcListLocator& list) {
  std::string order;
  for (KcLLItem* item = list.FindLast(); item != nullptr; item = list.FindPrev(item))
    order += std::to_string(Id(item));
  return order;
}

// A horizon locator with `count` standard items 0, 1, 2 ... appended.
struct Chain {
  explicit Chain(int count) {
    for (int i = 0; i < count; ++i) Add(false);
  }
  // A new item of the list, not yet linked.
  KcStdListItem* Make() {
    auto* item = static_cast<KcStdListItem*>(list->CreateItem());
    // The size is read before the push, so an item's number is also its index in items; after
    // Chain(5) the next item made is number 5.
    item->SetData(reinterpret_cast<void*>(static_cast<intptr_t>(items.size())));
    items.push_back(item);
    return item;
  }
  void Add(bool atFront) { list->AddItem(Make(), atFront); }
  ~Chain() {
    for (KcStdListItem* item : items) item->Release();
  }
  Ref<KcHorizonLocator> list{new KcHorizonLocator(nullptr)};
  std::vector<KcStdListItem*> items;
};

TEST(ListLocatorTest, ChainOperations) {
  struct Case {
    const char* what;
    void (*act)(Chain&);
    const char* forward;
    const char* backward;
  };
  const Case cases[] = {
      {"appended", [](Chain&) {}, "01234", "43210"},
      {"hidden middle and tail",
       [](Chain& c) {
         // Both walks pass over hidden items. Hiding 4 as well makes FindLast step back from the
         // end of the chain, to 3.
         c.items[1]->SetHiddenState(true);
         c.items[2]->SetHiddenState(true);
         c.items[4]->SetHiddenState(true);
       },
       "03", "30"},
      {"unlink middle", [](Chain& c) { c.items[2]->Unlink(); }, "0134", "4310"},
      {"unlink first", [](Chain& c) { c.items[0]->Unlink(); }, "1234", "4321"},
      {"unlink last", [](Chain& c) { c.items[4]->Unlink(); }, "0123", "3210"},
      {"added at the front", [](Chain& c) { c.Add(true); }, "501234", "432105"},
      {"linked after the last", [](Chain& c) { c.Make()->LinkAfter(c.items[4]); }, "012345",
       "543210"},
      {"linked in the middle", [](Chain& c) { c.Make()->LinkBefore(c.items[2]); }, "015234",
       "432510"},
      {"linked in front", [](Chain& c) { c.Make()->LinkBefore(c.items[0]); }, "501234", "432105"},
  };
  for (const Case& c : cases) {
    Chain chain(5);
    c.act(chain);
    EXPECT_EQ(Walk(*chain.list), c.forward) << c.what;
    EXPECT_EQ(WalkBack(*chain.list), c.backward) << c.what;
  }
}

TEST(ListLocatorTest, EndsAndClearing) {
  Chain one(1);
  EXPECT_EQ(one.list->GetFirstItem(), one.items[0]);
  EXPECT_EQ(one.list->GetLastItem(), one.items[0]);
  // Unlinking the only item has to clear both ends of the list and the item's own way back to it.
  // The item outlives this through the reference in items, so it can still be asked.
  one.items[0]->Unlink();
  EXPECT_EQ(one.list->GetFirstItem(), nullptr);
  EXPECT_EQ(one.list->GetLastItem(), nullptr);
  EXPECT_EQ(one.items[0]->GetLocator(), nullptr);
  EXPECT_FALSE(one.items[0]->IsLinked());

  Chain three(3);
  three.items[1]->AddRef();
  three.list->OnClearChildItems();
  EXPECT_EQ(three.list->FindFirst(), nullptr);
  EXPECT_FALSE(three.items[1]->IsLinked());
  // The chain let go: only the test's references remain.
  EXPECT_EQ(three.items[1]->Release(), 1u);
}

// If releasing one item released the next from inside the same call, 100000 items would nest as
// many calls and could exhaust the stack. Both ways of letting a chain go are run, since they drop
// the references in a different order.
TEST(ListLocatorTest, LongChainsClearWithoutRecursion) {
  constexpr int kCount = 100000;
  for (bool rowsFirst : {true, false}) {
    auto* list = new KcHorizonLocator(nullptr);
    std::vector<KcItem*> rows;
    for (int i = 0; i < kCount; ++i) {
      auto* item = static_cast<KcLLItem*>(list->CreateItem());
      list->AddItem(item, false);
      rows.push_back(item);
    }
    // The rows let their items go first, or the list is dropped first.
    if (rowsFirst) {
      // The chain still holds the items here, so none goes away in this loop; OnClearChildItems
      // then drops the last references. The pointers in rows must not be used after that.
      for (KcItem* item : rows) item->Release();
      list->OnClearChildItems();
      EXPECT_EQ(list->GetFirstItem(), nullptr);
      list->Release();
    } else {
      // Here the rows hold the last references, so a count of 0 from each Release shows that the
      // end of the list left no reference of the chain behind.
      list->Release();
      for (KcItem* item : rows) EXPECT_EQ(item->Release(), 0u);
    }
  }
}

// Two references of the test and two of the locator make 4, so Release returns 3; a reference
// still held by the unlinked first item would make it 4.
TEST(ListLocatorTest, NextSiblingReferences) {
  Chain chain(2);
  KcStdListItem* second = chain.items[1];
  second->AddRef();
  chain.items[0]->Unlink();
  // The first item's reference went with it; the locator now holds the
  // second as its first and its last item, beside the test's two.
  EXPECT_EQ(second->Release(), 3u);
}

// The elevation is the view's divided by the item's x scale: 1000 at 0.5 gives 2000. A scale of 0
// leaves the elevation as it was instead of dividing, and a view elevation of 0 stays 0.
TEST(ListLocatorTest, StandardItemElevation) {
  Chain chain(1);
  KcStdListItem* item = chain.items[0];
  item->SetXScale(0.5);
  EXPECT_DOUBLE_EQ(item->GetItemElevation(1000), 2000);
  item->SetXScale(0);
  EXPECT_DOUBLE_EQ(item->GetItemElevation(1000), 1000);
  item->SetXScale(2);
  EXPECT_DOUBLE_EQ(item->GetItemElevation(0), 0);
}

class RecordingSink : public KiLocatorNotifySink {
 public:
  bool OnUpdateLayout(KcDrawingLocator*) override { return false; }
  void OnItemStateChange(KcDrawingLocator*) override {}
  void OnExtentChange(KcDrawingLocator*) override {}
  void OnLayoutChange(KcDrawingLocator*) override {}
  void OnLocatorReleased(KcDrawingLocator* locator) override { released = locator; }
  KcDrawingLocator* released = nullptr;
};

TEST(DrawingLocatorTest, OneSinkAndItsRelease) {
  RecordingSink first;
  RecordingSink second;
  auto* locator = static_cast<KcDrawingLocator*>(
      KcLocator::CreateDrawingLocator(SPIRAL_LOCATOR, nullptr));
  DWORD_PTR cookie = 0;
  EXPECT_TRUE(locator->Advise(&first, &cookie));
  DWORD_PTR other = 0;
  EXPECT_FALSE(locator->Advise(&second, &other));
  EXPECT_FALSE(locator->Unadvise(cookie + 1));
  EXPECT_TRUE(locator->Unadvise(cookie));
  EXPECT_FALSE(locator->Unadvise(cookie));
  EXPECT_TRUE(locator->Advise(&second, &cookie));
  // Gives back the creation reference, which ends the locator and notifies the sink advised at
  // that moment. From here on the pointer is only an address to compare.
  locator->Release();
  EXPECT_EQ(second.released, locator);
  EXPECT_EQ(first.released, nullptr);
}

TEST(DrawingLocatorTest, CurrentItemAndTokenName) {
  Ref<KcHorizonLocator> locator(new KcHorizonLocator(nullptr));
  auto* item = new KcItem;
  locator->SetCurrentItem(item);
  item->Release();
  // Setting the current item again keeps it alive.
  locator->SetCurrentItem(item);
  EXPECT_EQ(locator->GetCurrentItem(), item);
  EXPECT_EQ(item->AddRef(), 2u);
  item->Release();
  locator->OnClearChildItems();
  EXPECT_EQ(locator->GetCurrentItem(), nullptr);

  locator->SetName(" \tRow\nLocator  ");
  EXPECT_EQ(std::string(locator->GetTokenName()), "RowLocator");
  EXPECT_EQ(locator->GetPropertyTarget(), static_cast<KcPropertyTarget*>(locator.get()));
  EXPECT_TRUE(locator->SetAxisScales(nullptr));
}

TEST(ItemTest, NamedGlyphsAndConnectionPoints) {
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(200, 200);
  auto* item = new KcItem;
  auto* box = new gpk_test::TestBox(canvas, KcWBox(0, 0, 10, 10));
  EXPECT_FALSE(item->AddObj("Label", box));
  KcBoundedObj* bounded = gpk_test::LocatorPassDriver::Bound(box);
  item->SetBoundedObj(bounded);
  // The item now keeps the bounded object alive, which is why the pointer can still be used for
  // the connection points below.
  bounded->Release();
  EXPECT_EQ(item->GetItemObj(), box);

  auto* first = new gpk_test::TestBox(canvas, KcWBox(0, 0, 1, 1));
  auto* second = new gpk_test::TestBox(canvas, KcWBox(0, 0, 2, 2));
  EXPECT_TRUE(item->AddObj("Label", first));
  // Names are matched without regard to case, so this replaces the first glyph instead of adding a
  // second entry.
  EXPECT_TRUE(item->AddObj("label", second));
  EXPECT_EQ(item->GetObj("LABEL"), second);
  // The first was let go when the second took its name.
  EXPECT_EQ(first->AddRef(), 2u);
  first->Release();
  first->Release();
  item->RemoveObj("Label");
  EXPECT_EQ(item->GetObj("Label"), nullptr);
  second->Release();

  // Connection points: the other item's plain target first, else the point
  // at the same position, clamped to the other's last.
  auto* other = new KcItem;
  auto* otherBox = new gpk_test::TestBox(canvas, KcWBox(20, 20, 30, 30));
  KcBoundedObj* otherBounded = gpk_test::LocatorPassDriver::Bound(otherBox);
  other->SetBoundedObj(otherBounded);
  otherBounded->Release();
  std::vector<KcConnectionPointObj*> mine;
  std::vector<KcConnectionPointObj*> theirs;
  for (int i = 0; i < 5; ++i) {
    mine.push_back(new KcStraightCPObj(canvas));
    bounded->AddConnectionPoint(mine.back());
  }
  for (int i = 0; i < 3; ++i) {
    theirs.push_back(new KcStraightCPObj(canvas));
    otherBounded->AddConnectionPoint(theirs.back());
  }
  // Point 4 of five has no partner among the other's three (0 to 2), so it gets the last, 2; point
  // 1 has one and gets it.
  EXPECT_EQ(item->GetConnectionObj(other, mine[4]), theirs[2]);
  EXPECT_EQ(item->GetConnectionObj(other, mine[1]), theirs[1]);
  auto* target = new KcSimpleConnPtObj(canvas);
  otherBounded->AddConnectionPoint(target);
  // The target was added last, at position 3, yet it wins for point 0: a plain target is preferred
  // before positions are compared.
  EXPECT_EQ(item->GetConnectionObj(other, mine[0]), target);
  EXPECT_EQ(other->GetConnectionObj(item, nullptr), nullptr);
  target->Release();
  for (auto* point : mine) point->Release();
  for (auto* point : theirs) point->Release();
  other->Release();
  item->Release();
}

TEST(DrawingLocatorTest, ScrollIntoView) {
  gpk_test::CanvasHostWindow host(200, 200);
  Ref<KcStdCanvas> canvas(new KcStdCanvas(host.wnd(), KcStdCanvas::HorzScrollBar | KcStdCanvas::VertScrollBar));
  canvas->SetViewWidth(200);
  canvas->SetViewHeight(200);
  // World y grows upwards, so a 200 by 200 view from this corner covers y from 0 to 200, and the
  // box at 50 to 100 lies inside it.
  const KcWPoint topLeft(0, 200);
  canvas->SetKorscopepoint(&topLeft);
  Ref<KcHorizonLocator> locator(new KcHorizonLocator(canvas));
  auto* item = static_cast<KcStdListItem*>(locator->CreateItem());
  auto* box = new gpk_test::TestBox(canvas, KcWBox(50, 50, 100, 100));
  KcBoundedObj* bounded = gpk_test::LocatorPassDriver::Bound(box);
  item->SetBoundedObj(bounded);
  bounded->Release();

  // Inside the view: nothing moves.
  EXPECT_TRUE(locator->ScrollIntoView(item, 0.1, 0.1));
  EXPECT_EQ(canvas->GetKorscopepoint(), topLeft);
  // A target taller than the view, below it: its top comes to the view's top.
  KcWPoint down(0, -100);
  box->Move(&down);
  auto* tall = new gpk_test::TestBox(canvas, KcWBox(50, -400, 100, -50));
  bounded = gpk_test::LocatorPassDriver::Bound(tall);
  item->SetBoundedObj(bounded);
  bounded->Release();
  EXPECT_TRUE(locator->ScrollIntoView(item, 0, 0));
  // The glyph is 350 high and the view 200, so it cannot fit; its top edge at -50 becomes the top
  // of the view.
  EXPECT_DOUBLE_EQ(canvas->GetKorscopepoint().y, -50);
  EXPECT_FALSE(locator->ScrollIntoView(nullptr, 0, 0));
  Ref<KcGraphicCanvas> plain = gpk_test::MakeTestCanvas(10, 10);
  Ref<KcHorizonLocator> off(new KcHorizonLocator(plain));
  EXPECT_FALSE(off->ScrollIntoView(item, 0, 0));
  item->Release();
}

}  // namespace
