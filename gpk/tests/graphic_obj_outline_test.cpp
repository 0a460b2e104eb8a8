// Shape outlines of graphic objects: the rectangle and group outlines, their
// boxes, stretching, inverting feedback and archive records, including
// damaged records.
#include <gtest/gtest.h>

#include "gpk/objects/outline_rect.h"
#include "gpk/objects/shape_outline_composite.h"
#include "gpk/objects/shape_outline_line.h"
#include "gpk/objects/shape_outline_polyline.h"
#include "gpk/tests/archive_bytes.h"
#include "gpk/tests/drawing_surface.h"
#include "gpk/tests/test_glyphs.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Bytes;
using gpk_test::Cat;
using gpk_test::LE;
using gpk_test::Load;
using gpk_test::MakeTestCanvas;
using gpk_test::Ref;
using gpk_test::Store;

// A world point's own record: its version word, then x and y.
Bytes PointRecord(double x, double y) { return Cat({LE(WORD(0x0100)), LE(x), LE(y)}); }

// Unlike a point's record, a box's carries no version word: just four doubles in the order left,
// lower, right, upper. A group or rectangle that contains a box has to supply the version itself.
Bytes BoxRecord(double left, double lower, double right, double upper) {
  return Cat({LE(left), LE(lower), LE(right), LE(upper)});
}

// A rectangle outline pointer: kind 1, version 0x0100, the box.
Bytes RectPointer(double left, double lower, double right, double upper) {
  return Cat({LE(short(1)), LE(WORD(0x0100)), BoxRecord(left, lower, right, upper)});
}

// Returns null for a record of kind -1 and otherwise a new outline whose reference the caller
// takes over, which is why the tests put the result straight into a Ref. Exceptions from the read
// pass through to the caller.
KcShapeOutline* Read(const Bytes& bytes) {
  KcShapeOutline* outline = nullptr;
  Load(bytes, [&](CArchive& ar) { ar >> outline; });
  return outline;
}

// The exception class a read ends in: "user", "archive <cause>" or "none".
std::string ReadFailure(const Bytes& bytes) {
  try {
    // The Ref releases an outline that was read successfully, so "none" means the whole record was
    // accepted.
    Ref<KcShapeOutline> outline(Read(bytes));
  } catch (CUserException* e) {
    e->Delete();
    return "user";
  } catch (CArchiveException* e) {
    // The cause is copied out first because Delete may free the exception object. MFC throws these
    // by pointer, so each handler has to dispose of its own.
    const int cause = e->m_cause;
    e->Delete();
    return "archive " + std::to_string(cause);
  }
  return "none";
}

// Two separate boxes whose union is (0,-1)-(4,2): left and upper come from the first, lower and
// right from the second. A box taken from one member alone would therefore not pass.
Ref<KcShapeOutline> TwoRects() {
  KcShapeOutlineDLP parts;
  for (const KcWBox& box : {KcWBox(0, 0, 1, 2), KcWBox(3, -1, 4, 0.5)}) {
    auto* rect = new KcOutlineRect(box);
    parts.AddTail(rect);
    // A new outline starts with one reference and the list takes its own, so the creator's is
    // dropped here.
    rect->Release();
  }
  return Ref<KcShapeOutline>(new KcOutlineComposite(&parts));
}

TEST(ShapeOutline, WritesPointersAsKindAndRecord) {
  // A null pointer is the kind word -1 alone, with neither version nor body after it.
  EXPECT_EQ(Store([](CArchive& ar) { ar << static_cast<KcShapeOutline*>(nullptr); }),
            LE(short(-1)));
  EXPECT_EQ(Read(LE(short(-1))), nullptr);

  Ref<KcShapeOutline> rect(new KcOutlineRect(KcWBox(0.5, 1, 2, 3)));
  const Bytes rectBytes = Store([&](CArchive& ar) { ar << rect.get(); });
  EXPECT_EQ(rectBytes, RectPointer(0.5, 1, 2, 3));

  Ref<KcShapeOutline> group = TwoRects();
  const Bytes groupBytes = Store([&](CArchive& ar) { ar << group.get(); });
  // The first 0x0100 is the group's version and the second the list's. Then come the count and
  // each member as a complete pointer record, kind word included, so groups can hold groups.
  EXPECT_EQ(groupBytes, Cat({LE(short(10)), LE(WORD(0x0100)), LE(WORD(0x0100)), LE(int(2)),
                             RectPointer(0, 0, 1, 2), RectPointer(3, -1, 4, 0.5)}));

  Ref<KcShapeOutline> back(Read(groupBytes));
  ASSERT_NE(back.get(), nullptr);
  // Checked with ASSERT because the static_cast below is valid only for a composite.
  ASSERT_EQ(back->GetType(), KcShapeOutline::CompositeOutline);
  KcWBox box;
  back->GetBoundingBox(box);
  EXPECT_EQ(box, KcWBox(0, -1, 4, 2));
  EXPECT_EQ(static_cast<KcOutlineComposite*>(back.get())->GetOutlines().GetCount(), 2);
}

TEST(ShapeOutline, LinesAndPolylinesKeepTheirPoints) {
  Ref<KcShapeOutline> line(new KcOutlineLine(KcWPoint(1, 2), KcWPoint(-3, 4)));
  const Bytes lineBytes = Store([&](CArchive& ar) { ar << line.get(); });
  EXPECT_EQ(lineBytes,
            Cat({LE(short(0)), LE(WORD(0x0100)), PointRecord(1, 2), PointRecord(-3, 4)}));
  Ref<KcShapeOutline> lineBack(Read(lineBytes));
  ASSERT_NE(lineBack.get(), nullptr);
  KcWBox box;
  lineBack->GetBoundingBox(box);
  // The line runs from (1,2) to (-3,4), so the box has to sort the coordinates: x from -3 to 1, y
  // from 2 to 4.
  EXPECT_EQ(box, KcWBox(-3, 2, 1, 4));

  KcWPointDLP points;
  for (const KcWPoint& point : {KcWPoint(0, 0), KcWPoint(2, 1), KcWPoint(1, 3)})
    points.AddTail(new KcWPoint(point));
  Ref<KcShapeOutline> polyline(new KcOutlinePolyline(&points));
  // Deleting the source points before the polyline is stored shows that it keeps points of its
  // own.
  points.DeleteAll();
  const Bytes polylineBytes = Store([&](CArchive& ar) { ar << polyline.get(); });
  EXPECT_EQ(polylineBytes, Cat({LE(short(4)), LE(WORD(0x0100)), LE(int(3)), PointRecord(0, 0),
                                PointRecord(2, 1), PointRecord(1, 3)}));
  Ref<KcShapeOutline> polylineBack(Read(polylineBytes));
  ASSERT_NE(polylineBack.get(), nullptr);
  polylineBack->GetBoundingBox(box);
  // The box still held the line's (-3,2)-(1,4). A left edge of 0 instead of -3 shows that
  // GetBoundingBox replaces the box and does not merge into it.
  EXPECT_EQ(box, KcWBox(0, 0, 2, 3));
  Ref<KcShapeOutline> copy(polylineBack->Clone());
  EXPECT_EQ(static_cast<KcOutlinePolyline*>(copy.get())->GetPoints().GetCount(), 3);

  // An empty polyline leaves a box as it was.
  Ref<KcShapeOutline> empty(new KcOutlinePolyline);
  empty->GetBoundingBox(box);
  EXPECT_EQ(box, KcWBox(0, 0, 2, 3));
}

// The count word says 3, but the middle entry is a null pointer. Reading consumes it and leaves it
// out, so the list ends up with 2 members and the rectangle after the gap is still read from the
// right place.
TEST(ShapeOutline, ReadingSkipsEmptyEntriesOfAList) {
  const Bytes bytes = Cat({LE(short(10)), LE(WORD(0x0100)), LE(WORD(0x0100)), LE(int(3)),
                           RectPointer(0, 0, 1, 1), LE(short(-1)), RectPointer(2, 2, 3, 3)});
  Ref<KcShapeOutline> back(Read(bytes));
  ASSERT_NE(back.get(), nullptr);
  EXPECT_EQ(static_cast<KcOutlineComposite*>(back.get())->GetOutlines().GetCount(), 2);
}

// The opposite of reading: a null entry inside a list is refused with an archive exception,
// although a single null pointer can be written.
TEST(ShapeOutline, WritingAListWithAGapFails) {
  KcShapeOutlineDLP parts;
  auto* rect = new KcOutlineRect(KcWBox(0, 0, 1, 1));
  parts.AddTail(rect);
  rect->Release();
  parts.AddTail(nullptr);
  // Stays -1 if nothing is thrown, which matches no cause and so fails the test.
  int cause = -1;
  try {
    Store([&](CArchive& ar) { parts.Serialize(ar); });
  } catch (CArchiveException* e) {
    cause = e->m_cause;
    e->Delete();
  }
  EXPECT_EQ(cause, CArchiveException::genericException);
}

TEST(ShapeOutline, RefusesDamagedRecords) {
  const std::string endOfFile = "archive " + std::to_string(CArchiveException::endOfFile);
  // Built from the inside out: each pass wraps the bytes so far in a group with one entry. The
  // result is 100 group headers in a row before the final null, more levels than the reader
  // accepts.
  Bytes nested = LE(short(-1));
  for (int level = 0; level < 100; ++level)
    nested = Cat({LE(short(10)), LE(WORD(0x0100)), LE(WORD(0x0100)), LE(int(1)), nested});
  // Bad contents (kind, version, depth) end in a user exception, while data that runs out ends in
  // an archive exception with the end-of-file cause. The huge counts belong to the second sort:
  // the reader has to reach the end of the data, whatever the count promises.
  const struct {
    const char* what;
    Bytes bytes;
    std::string failure;
  } cases[] = {
      {"unknown kind", Cat({LE(short(99)), LE(WORD(0x0100))}), "user"},
      {"kind below -1", LE(short(-2)), "user"},
      {"wrong version", Cat({LE(short(1)), LE(WORD(0x0200)), BoxRecord(0, 0, 1, 1)}), "user"},
      {"wrong list version", Cat({LE(short(10)), LE(WORD(0x0100)), LE(WORD(0x0101)), LE(int(0))}),
       "user"},
      {"cut box", Cat({LE(short(1)), LE(WORD(0x0100)), LE(1.0)}), endOfFile},
      {"cut kind", Bytes{0x01}, endOfFile},
      {"polyline count beyond the data",
       Cat({LE(short(4)), LE(WORD(0x0100)), LE(int(1000000)), PointRecord(1, 2)}), endOfFile},
      {"count beyond the data", Cat({LE(short(10)), LE(WORD(0x0100)), LE(WORD(0x0100)),
                                     LE(int(0x7FFFFFFF))}),
       endOfFile},
      {"groups nested without end", nested, "user"},
      {"empty group", Cat({LE(short(10)), LE(WORD(0x0100)), LE(WORD(0x0100)), LE(int(0))}),
       "none"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadFailure(c.bytes), c.failure) << c.what;
}

TEST(ShapeOutline, BoxesOfGroups) {
  KcWBox box(7, 7, 8, 8);
  Ref<KcShapeOutline> empty(new KcOutlineComposite);
  empty->GetBoundingBox(box);
  EXPECT_EQ(box, KcWBox(7, 7, 8, 8));
  // The list's own GetBoundingBox returns how many members it measured: 0 here, and 2 for the
  // cloned group below.
  EXPECT_EQ(KcShapeOutlineDLP().GetBoundingBox(box), 0);

  Ref<KcShapeOutline> group = TwoRects();
  Ref<KcShapeOutline> copy(group->Clone());
  ASSERT_NE(copy.get(), nullptr);
  copy->GetBoundingBox(box);
  EXPECT_EQ(box, KcWBox(0, -1, 4, 2));
  EXPECT_EQ(static_cast<KcOutlineComposite*>(copy.get())->GetOutlines().GetBoundingBox(box), 2);
}

TEST(ShapeOutline, StretchingAVerticalLineKeepsItsX) {
  auto canvas = MakeTestCanvas(100, 100);
  gpk_test::DrawingSurface surface(100, 100);
  KcWPoint top;
  KcWPoint bottom;
  canvas->SPointToInches(KcSPoint(50, 10), top);
  canvas->SPointToInches(KcSPoint(50, 40), bottom);
  Ref<KcShapeOutline> line(new KcOutlineLine(top, bottom));
  KcWPoint far;
  canvas->SPointToInches(KcSPoint(90, 80), far);
  // Old box of no width; the new box is twice as high and elsewhere.
  line->DrawStretch(canvas, &surface.dc(), top, bottom, KcWPoint(far.x, top.y),
                    KcWPoint(far.x + 1, top.y - 2 * (top.y - bottom.y)));
  // The dotted line runs down column 50 from row 10 to row 70 (its last
  // dot a little before), twice its old length.
  const RECT all{0, 0, 100, 100};
  // Right and bottom are exclusive, so this is column 50 alone, 100 pixels.
  const RECT column{50, 0, 51, 100};
  const int marked = 100 * 100 - surface.Count(all, RGB(255, 255, 255));
  // As many marks in the column as on the whole surface means that no dot lies anywhere else,
  // above all not near column 90, where the new box is.
  EXPECT_EQ(100 - surface.Count(column, RGB(255, 255, 255)), marked);
  int first = -1;
  int last = -1;
  for (int y = 0; y < 100; ++y) {
    if (surface.At(50, y) == RGB(255, 255, 255)) continue;
    if (first < 0) first = y;
    last = y;
  }
  EXPECT_EQ(first, 10);
  EXPECT_GE(last, 60);
  EXPECT_LT(last, 70);
}

// Each coordinate keeps its relative place between the first and second corner. In the first case
// (1,1) is halfway through (0,0)-(2,2), so it lands halfway through (0,0)-(4,6), at (2,3). An axis
// on which the old box has no extent gives no such fraction, so that coordinate stays unchanged.
TEST(ShapeOutline, StretchesFromTheOldBoxOntoTheNew) {
  const struct {
    KcWPoint oldFirst, oldSecond, newFirst, newSecond, point, mapped;
  } cases[] = {
      {{0, 0}, {2, 2}, {0, 0}, {4, 6}, {1, 1}, {2, 3}},
      {{0, 0}, {2, 2}, {1, 1}, {3, 3}, {2, 0}, {3, 1}},
      {{1, 0}, {1, 4}, {5, 0}, {9, 2}, {1, 2}, {1, 1}},  // no width: x kept
      {{0, 3}, {4, 3}, {0, 0}, {2, 9}, {4, 7}, {2, 7}},  // no height: y kept
      {{2, 2}, {0, 0}, {4, 4}, {0, 0}, {1, 1}, {2, 2}},  // corners given reversed
  };
  for (const auto& c : cases) {
    const KcOutlineStretch stretch(c.oldFirst, c.oldSecond, c.newFirst, c.newSecond);
    EXPECT_EQ(stretch.Map(c.point), c.mapped) << c.point.x << "," << c.point.y;
  }
  // Swapped new corners mirror both axes, x to 1 - x and y to 1 - y. The edges 0 and 0.25 become 1
  // and 0.75, so the mapped box has to be put in order again.
  const KcOutlineStretch flip(KcWPoint(0, 0), KcWPoint(1, 1), KcWPoint(1, 1), KcWPoint(0, 0));
  EXPECT_EQ(flip.Map(KcWBox(0, 0, 0.25, 0.5)), KcWBox(0.75, 0.5, 1, 1));
}

TEST(ShapeOutline, FeedbackDrawnTwiceLeavesNoTrace) {
  auto canvas = MakeTestCanvas(100, 100);
  gpk_test::DrawingSurface surface(100, 100);
  KcWBox inches;
  const KcWBox world(10, 10, 60, 40);
  canvas->WorldBoxToInches(&world, &inches, true);
  Ref<KcShapeOutline> outline(new KcOutlineRect(inches));
  const RECT all{0, 0, 100, 100};
  outline->Draw(canvas, &surface.dc(), CPoint(5, 0));
  EXPECT_LT(surface.Count(all, RGB(255, 255, 255)), 100 * 100);
  // World (10,10)-(60,40) covers columns 10 to 60 and rows 60 to 90. Shifted by 5 columns, its
  // middle is (40,75).
  EXPECT_EQ(surface.At(40, 75), RGB(255, 255, 255));  // inside stays
  // Drawing inverts pixels, so only a second call with the same offset restores them.
  outline->Draw(canvas, &surface.dc(), CPoint(5, 0));
  EXPECT_EQ(surface.Count(all, RGB(255, 255, 255)), 100 * 100);

  // Equal old and new boxes map each point onto itself; the pair of calls must cancel out here as
  // well.
  outline->DrawStretch(canvas, &surface.dc(), KcWPoint(0, 0), KcWPoint(1, 1), KcWPoint(0, 0),
                       KcWPoint(1, 1));
  EXPECT_LT(surface.Count(all, RGB(255, 255, 255)), 100 * 100);
  outline->DrawStretch(canvas, &surface.dc(), KcWPoint(0, 0), KcWPoint(1, 1), KcWPoint(0, 0),
                       KcWPoint(1, 1));
  EXPECT_EQ(surface.Count(all, RGB(255, 255, 255)), 100 * 100);
}

}  // namespace
