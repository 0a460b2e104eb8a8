// Bounded objects: choosing by elevation, the named glyphs, and the
// connection points they hold.
#include "gpk/objects/bounded_obj.h"

#include <gtest/gtest.h>

#include "gpk/links/connection_point_obj.h"
#include "gpk/tests/test_glyphs.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::MakeTestCanvas;
using gpk_test::Ref;
using gpk_test::TestBox;

// Release returns the count that is left, so a matching AddRef and Release reads the count without
// changing it.
ULONG Count(KcGlyph* glyph) {
  glyph->AddRef();
  return glyph->Release();
}

TEST(BoundedObj, ElevationPicksTheFirstRangeThatHoldsIt) {
  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(100, 100);
  Ref<TestBox> near(new TestBox(canvas, KcWBox(0, 0, 1, 1)));
  Ref<TestBox> far(new TestBox(canvas, KcWBox(0, 0, 1, 1)));
  KcBoundedObjDLP list;
  EXPECT_EQ(list.GetBoundedObj(50), nullptr);
  auto* first = new KcBoundedObj(near, 0, 100, 1);
  auto* second = new KcBoundedObj(far, 100, 1e300, 2);
  list.AddTail(first);
  list.AddTail(second);
  // The list holds its own references, so the raw pointers stay usable below after the test gives
  // up its own.
  first->Release();
  second->Release();
  // A range leaves out its lower bound and includes its upper one: 100 belongs to the first
  // object, 100.5 to the second, and 0 to neither.
  const struct {
    double elevation;
    KcBoundedObj* bounded;
  } cases[] = {{100, first}, {100.5, second}, {0, nullptr}, {-5, nullptr}, {50, first}};
  for (const auto& c : cases) EXPECT_EQ(list.GetBoundedObj(c.elevation), c.bounded) << c.elevation;
  EXPECT_EQ(list.GetGraphicObj(100.5), far.get());
  EXPECT_EQ(list.GetGraphicObj(0), nullptr);

  // The object already held keeps its count.
  const ULONG held = Count(near);
  first->SetObject(near);
  EXPECT_EQ(Count(near), held);
  auto* defaults = new KcBoundedObj;
  EXPECT_EQ(defaults->GetLowerBound(), 0.0);
  EXPECT_EQ(defaults->GetUpperBound(), 1e300);
  EXPECT_EQ(defaults->GetObject(), nullptr);
  // A result of 0 shows that the test held the sole reference.
  EXPECT_EQ(defaults->Release(), 0u);
}

TEST(BoundedObj, NamedGlyphsAreFoundInUpperCase) {
  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(100, 100);
  Ref<TestBox> box(new TestBox(canvas, KcWBox(0, 0, 1, 1)));
  auto* bounded = new KcBoundedObj(nullptr, 0, 1e300, 0);
  auto* table = new KcGlyphHDP;
  // The lookup raises the requested name to upper case, so the table has to be keyed in upper case
  // for "box" to be found.
  table->SetAt("BOX", box);
  bounded->SetLookupTable(table);
  bounded->SetLookupTable(table);  // the same table stays
  EXPECT_EQ(bounded->GetChildObj("box"), box.get());
  EXPECT_EQ(bounded->GetChildObj("other"), nullptr);
  CString name;
  EXPECT_TRUE(bounded->GetTokenName(box, name));
  EXPECT_EQ(name, CString("BOX"));
  // Releasing hands the table back to the caller, who must then delete it. The bounded object
  // finds no names from here on.
  KcGlyphHDP* released = bounded->ReleaseLookupTable();
  EXPECT_EQ(released, table);
  EXPECT_EQ(bounded->GetChildObj("box"), nullptr);
  EXPECT_FALSE(bounded->GetTokenName(box, name));
  delete released;
  bounded->Release();
}

TEST(BoundedObj, ConnectionPointsAreHeldOnce) {
  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(100, 100);
  Ref<KcConnectionPointObj> a(new KcSimpleConnPtObj(canvas));
  Ref<KcConnectionPointObj> b(new KcStraightCPObj(canvas));
  Ref<KcConnectionPointObj> c(new KcSplineCPObj(canvas));
  auto* bounded = new KcBoundedObj;
  EXPECT_EQ(bounded->GetConnectionPointList(), nullptr);
  bounded->AddConnectionPoint(a);
  bounded->AddConnectionPoint(a);
  EXPECT_EQ(bounded->GetConnectionPointList()->GetCount(), 1);
  // One count is the test's and one the bounded object's; the second add took no further
  // reference.
  EXPECT_EQ(Count(a), 2u);

  KcConnectionPointObjDLP more;
  more.AddTail(a);
  more.AddTail(b);
  // Merging skips points that are already held, so a is not added again and b alone is new.
  bounded->AddConnectionPoints(&more);
  EXPECT_EQ(bounded->GetConnectionPointList()->GetCount(), 2);
  EXPECT_EQ(Count(a), 3u);  // ours, the bounded object's and the list's

  // Unlike adding, an update replaces the whole list, with a single point here and with another
  // list below.
  bounded->UpdateConnectionPointList(c.get());
  ASSERT_EQ(bounded->GetConnectionPointList()->GetCount(), 1);
  EXPECT_EQ(bounded->GetConnectionPointList()->GetHead(), c.get());
  bounded->UpdateConnectionPointList(&more);
  EXPECT_EQ(bounded->GetConnectionPointList()->GetCount(), 2);
  // Replacing the list gave back the reference to c, which leaves the test's own.
  EXPECT_EQ(Count(c), 1u);

  bounded->RemoveConnectionPoint(a);
  EXPECT_EQ(bounded->GetConnectionPointList()->GetCount(), 1);
  bounded->RemoveAllConnectionPoints();
  // Removing all points leaves an empty list in place, whereas a new object has no list at all.
  ASSERT_NE(bounded->GetConnectionPointList(), nullptr);
  EXPECT_TRUE(bounded->GetConnectionPointList()->IsEmpty());
  bounded->AddConnectionPoint(b);
  // Ending the bounded object must also give up its reference to b.
  bounded->Release();
  EXPECT_EQ(Count(b), 2u);  // ours and the list's
}

}  // namespace
