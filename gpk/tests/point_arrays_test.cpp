/*
 * Checks the containers of device, screen and world points, and the lists of world point arrays:
 * their bounds, copies, conversions, archive records and XML. Expected records are put together
 * byte by byte with Cat, LE and PointRecord, then compared with what is stored and loaded back.
 * Damaged records are made by changing a version or a count or by cutting a good record at every
 * length. The lists hold pointers and do not free them on destruction, so the tests call DeleteAll
 * wherever the elements were allocated.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gpk/canvas/point_arrays.h"
#include "gpk/tests/archive_bytes.h"
#include "gpk/tests/xml_body.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Bytes;
using gpk_test::Cat;
using gpk_test::LE;

// A world point as stored: the version 0x100 with its low byte first, then two doubles, 18 bytes
// in all.
Bytes PointRecord(double x, double y) { return Cat({{0x00, 0x01}, LE(x), LE(y)}); }

// The caller owns the new array, through a unique_ptr or an ArrayList.
KcWPointArray* NewArray(std::initializer_list<KcWPoint> points) {
  auto* array = new KcWPointArray;
  for (const KcWPoint& point : points) array->Add(point);
  return array;
}

std::vector<KcWPoint> Points(const KcWPointArray& array) {
  return std::vector<KcWPoint>(array.GetData(), array.GetData() + array.GetCount());
}

TEST(DevicePointArray, OffsetBoundsAndRecord) {
  KcCPointArray array;
  array.Add(CPoint(3, -1));
  array.Add(CPoint(-2, 7));
  array.Offset(CPoint(1, 1));
  KcSBox box;
  // The return value is the number of points. The shifted points are (4, 0) and (-1, 8), which
  // gives the box below; with no points the result is 0 and the box keeps its old content.
  EXPECT_EQ(array.GetBoundingBox(box), 2);
  EXPECT_EQ(box, KcSBox(-1, 0, 4, 8));

  // Unlike the world arrays, this record has no version: a two-byte count is followed directly by
  // the 32-bit coordinates.
  const Bytes record = Cat({{0x02, 0x00}, LE<int32_t>(4), LE<int32_t>(0), LE<int32_t>(-1),
                            LE<int32_t>(8)});
  EXPECT_EQ(gpk_test::Store([&](CArchive& ar) { array.Serialize(ar); }), record);
  KcCPointArray loaded;
  gpk_test::Load(record, [&](CArchive& ar) { loaded.Serialize(ar); });
  ASSERT_EQ(loaded.GetCount(), 2);
  EXPECT_EQ(loaded[1].y, 8);

  KcCPointArray copy;
  copy = array;
  EXPECT_EQ(copy.GetCount(), 2);
  KcCPointArray empty;
  KcSBox untouched(1, 2, 3, 4);
  EXPECT_EQ(empty.GetBoundingBox(untouched), 0);
  EXPECT_EQ(untouched, KcSBox(1, 2, 3, 4));
}

TEST(PointLists, ScreenBoundsWidenForTheLineWidth) {
  KcSPoint a(0, 0), b(10, 5);
  KcSPointDLP list;
  // The list only points at these local variables, so DeleteAll must not be called on it.
  list.AddTail(&a);
  list.AddTail(&b);
  KcSBox box;
  EXPECT_EQ(list.GetBoundingBox(box, 3), 2);
  // A line width of 3 widens the box by 1 on the low sides and by 2 on the high ones: 0 becomes
  // -1, 10 becomes 12 and 5 becomes 7. Width 0 adds nothing.
  EXPECT_EQ(box, KcSBox(-1, -1, 12, 7));
  EXPECT_EQ(list.GetBoundingBox(box, 0), 2);
  EXPECT_EQ(box, KcSBox(0, 0, 10, 5));
  KcSPointDLP empty;
  EXPECT_EQ(empty.GetBoundingBox(box, 3), 0);
  EXPECT_EQ(box, KcSBox(0, 0, 10, 5));
}

TEST(PointLists, WorldCopyAppendsAssignmentReplaces) {
  KcWPointDLP source;
  source.AddTail(new KcWPoint(1, 1));
  source.AddTail(new KcWPoint(2, 3));
  KcWPointDLP target;
  target.AddTail(new KcWPoint(9, 9));
  // Copy appends newly allocated points, so 1 and 2 make 3, and copying the list into itself makes
  // 6. Assignment drops the old content first, and assigning a list to itself keeps its 2 points.
  EXPECT_TRUE(target.Copy(&source));
  EXPECT_EQ(target.GetCount(), 3);
  EXPECT_NE(target.GetTail(), source.GetTail());  // new points
  EXPECT_TRUE(target.Copy(&target));               // into itself: doubled, not endless
  EXPECT_EQ(target.GetCount(), 6);
  target = source;
  EXPECT_EQ(target.GetCount(), 2);
  EXPECT_EQ(*target.GetHead(), KcWPoint(1, 1));
  target = target;
  EXPECT_EQ(target.GetCount(), 2);

  KcWBox box;
  EXPECT_EQ(target.GetBoundingBox(box), 2);
  EXPECT_EQ(box, KcWBox(1, 1, 2, 3));
  KcWPointDLP* clone = source.Clone();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetCount(), 2);
  // Deleting the list would not free its points, so they go first.
  clone->DeleteAll();
  delete clone;
  target.DeleteAll();
  source.DeleteAll();
  KcWBox untouched(1, 2, 3, 4);
  EXPECT_EQ(source.GetBoundingBox(untouched), 0);
  EXPECT_EQ(untouched, KcWBox(1, 2, 3, 4));
}

TEST(WorldPointArray, CopiesConversionsAndAccess) {
  KcWPointArray array;
  array.SetElements(3, KcWPoint(1, 2), KcWPoint(-1, 0), KcWPoint(4, 4));
  EXPECT_EQ(array.Entries(), 3);
  EXPECT_EQ(*array.GetHead(), KcWPoint(1, 2));
  EXPECT_EQ(*array.Last(), KcWPoint(4, 4));
  KcWBox box;
  EXPECT_EQ(array.GetBoundingBox(box), 3);
  EXPECT_EQ(box, KcWBox(-1, 0, 4, 4));

  KcWPointArray copy(&array);
  EXPECT_TRUE(copy.Equals(&array));
  copy[1].x += 1e-3;
  EXPECT_FALSE(copy.Equals(&array));
  // Copying an array onto itself is refused with false and changes nothing.
  EXPECT_FALSE(array.Copy(&array));
  EXPECT_FALSE(array.Equals(nullptr));
  std::unique_ptr<KcWPointArray> clone(array.Clone());
  EXPECT_TRUE(clone->Equals(&array));

  KcWPointDLP* list = nullptr;
  // Given a null pointer, Convert allocates both the list and its points, and the caller must free
  // both.
  EXPECT_TRUE(array.Convert(list));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCount(), 3);
  KcWPointArray fromList(list);
  EXPECT_TRUE(fromList.Equals(&array));
  list->DeleteAll();
  delete list;

  KcWPointDLP scoped;
  // Here the list borrows the array's own points. They must not be deleted through it, and the
  // pointers hold only while the array keeps its storage.
  EXPECT_TRUE(array.ScopedConversion(scoped));
  EXPECT_EQ(scoped.GetHead(), array.GetHead());  // the array's own points

  KcWPointArray empty;
  EXPECT_EQ(empty.GetHead(), nullptr);
  EXPECT_EQ(empty.GetTail(), nullptr);
  // The iterator returns null at the end, so on an empty array the first call already does.
  KcWPointArrayIter none(&empty);
  EXPECT_EQ(none(), nullptr);
  KcWPointArrayIter iter(&array);
  std::vector<KcWPoint> walked;
  while (KcWPoint* point = iter()) walked.push_back(*point);
  EXPECT_EQ(walked, Points(array));
  // The unsigned argument is a size: the array starts with that many points.
  EXPECT_EQ(KcWPointArray(2u).Entries(), 2);
}

TEST(WorldPointArray, RecordBytes) {
  std::unique_ptr<KcWPointArray> array(NewArray({{1, 2}, {3, 4}}));
  // Version, a 32-bit count, then each point with a version of its own: 2 + 4 + 2 * 18 = 42 bytes.
  const Bytes record =
      Cat({{0x00, 0x01}, LE<int32_t>(2), PointRecord(1, 2), PointRecord(3, 4)});
  EXPECT_EQ(gpk_test::Store([&](CArchive& ar) { array->Serialize(ar); }), record);
  // The array starts with five points to show that loading replaces the content. A count of 0
  // empties it.
  KcWPointArray loaded(5u);
  gpk_test::Load(record, [&](CArchive& ar) { loaded.Serialize(ar); });
  EXPECT_TRUE(loaded.Equals(array.get()));
  gpk_test::Load(Cat({{0x00, 0x01}, LE<int32_t>(0)}), [&](CArchive& ar) { loaded.Serialize(ar); });
  EXPECT_EQ(loaded.GetCount(), 0);
}

TEST(WorldPointArray, DamagedRecords) {
  KcWPointArray array;
  gpk_test::ExpectUnknownFormat(Cat({{0x01, 0x01}, LE<int32_t>(0)}),
                                [&](CArchive& ar) { array.Serialize(ar); });
  const Bytes whole = Cat({{0x00, 0x01}, LE<int32_t>(1), PointRecord(5, 6)});
  // The whole record has 24 bytes, so every length from 0 to 23 is tried. Each must raise the
  // end-of-file exception, whether the cut falls in the version, the count or a point.
  for (size_t cut = 0; cut < whole.size(); ++cut)
    gpk_test::ExpectArchiveException(Bytes(whole.begin(), whole.begin() + cut),
                                     CArchiveException::endOfFile,
                                     [&](CArchive& ar) { array.Serialize(ar); });
  // A count far beyond the data ends at the end of the data, claiming no
  // memory for points that are not there; a negative count is refused.
  gpk_test::ExpectArchiveException(Cat({{0x00, 0x01}, LE<int32_t>(0x7FFFFFFF), PointRecord(1, 1)}),
                                   CArchiveException::endOfFile,
                                   [&](CArchive& ar) { array.Serialize(ar); });
  gpk_test::ExpectArchiveException(Cat({{0x00, 0x01}, LE<int32_t>(-1), PointRecord(1, 1)}),
                                   CArchiveException::genericException,
                                   [&](CArchive& ar) { array.Serialize(ar); });
  // A point of an unknown version inside the array.
  gpk_test::ExpectUnknownFormat(Cat({{0x00, 0x01}, LE<int32_t>(1), {0x00, 0x02}, LE(1.0), LE(1.0)}),
                                [&](CArchive& ar) { array.Serialize(ar); });
}

TEST(WorldPointArray, Xml) {
  std::unique_ptr<KcWPointArray> array(NewArray({{1, 2}, {3, 4}}));
  // The element takes the member's name without its "m_" prefix. Numbers have nine decimals and a
  // three-digit exponent.
  EXPECT_EQ(gpk_test::XmlBody([&](KcXMLArchive& archive) { archive.Store("m_vertices", *array); }),
            "<TSK:vertices>"
            "<TSK:point><TSK:x>  1.000000000e+000</TSK:x><TSK:y>  2.000000000e+000</TSK:y></TSK:point>"
            "<TSK:point><TSK:x>  3.000000000e+000</TSK:x><TSK:y>  4.000000000e+000</TSK:y></TSK:point>"
            "</TSK:vertices>");
}

// A list of arrays whose arrays belong to it.
struct ArrayList {
  // Takes over the arrays passed in; the destructor deletes them, as the list itself would not.
  ArrayList(std::initializer_list<KcWPointArray*> arrays) {
    for (KcWPointArray* array : arrays) list.AddTail(array);
  }
  ~ArrayList() { list.DeleteAll(); }
  KcWPointArrayDLP list;
};

TEST(WorldPointArrayList, CopiesCountsAndBounds) {
  ArrayList lines({NewArray({{0, 0}, {2, 1}}), NewArray({{-3, 5}})});
  // Points are counted over all arrays, 2 + 1 here, including the single point that the box leaves
  // out.
  EXPECT_EQ(lines.list.GetTotalNumberOfPts(), 3);
  KcWBox box;
  EXPECT_TRUE(lines.list.GetBoundingBox(box));
  EXPECT_EQ(box, KcWBox(0, 0, 2, 1));  // the single point has no extent

  ArrayList singles({NewArray({{4, 4}}), NewArray({{-1, 7}})});
  KcWBox nothing;
  // True means that the list has arrays, not that the box has an extent: with only single points
  // the box stays at its default.
  EXPECT_TRUE(singles.list.GetBoundingBox(nothing));
  EXPECT_EQ(nothing, KcWBox());
  KcWPointArrayDLP empty;
  EXPECT_FALSE(empty.GetBoundingBox(nothing));

  ArrayList copy({NewArray({{9, 9}})});
  // Unlike Copy of a point list, this one replaces the content: the array with (9, 9) is gone
  // afterwards. The arrays are duplicated, not shared, and copying the list into itself leaves it
  // as it is.
  EXPECT_TRUE(copy.list.Copy(&lines.list));
  EXPECT_TRUE(copy.list.Equals(&lines.list));
  EXPECT_NE(copy.list.GetHead(), lines.list.GetHead());
  EXPECT_TRUE(copy.list.Copy(&copy.list));
  EXPECT_EQ(copy.list.GetCount(), 2);
  std::unique_ptr<KcWPointArrayDLP> clone(lines.list.Clone());
  EXPECT_TRUE(clone->Equals(&lines.list));
  clone->DeleteAll();
  EXPECT_FALSE(lines.list.Equals(nullptr));
}

TEST(WorldPointArrayList, RecordBytesAndDamage) {
  ArrayList lines({NewArray({{1, 2}}), NewArray({})});
  // Each array inside the list is a complete record with its own version and count, and an empty
  // array is stored as well: 2 + 4 + 24 + 6 = 36 bytes.
  const Bytes record = Cat({{0x00, 0x01}, LE<int32_t>(2), {0x00, 0x01}, LE<int32_t>(1),
                            PointRecord(1, 2), {0x00, 0x01}, LE<int32_t>(0)});
  EXPECT_EQ(gpk_test::Store([&](CArchive& ar) { lines.list.Serialize(ar); }), record);
  ArrayList loaded({NewArray({{7, 7}})});
  gpk_test::Load(record, [&](CArchive& ar) { loaded.list.Serialize(ar); });
  EXPECT_TRUE(loaded.list.Equals(&lines.list));

  gpk_test::ExpectUnknownFormat(Cat({{0x01, 0x01}, LE<int32_t>(0)}),
                                [&](CArchive& ar) { loaded.list.Serialize(ar); });
  // The same list is loaded again after every failure, so a failed load must leave it in a state
  // that can be loaded into and deleted.
  for (size_t cut = 0; cut < record.size(); ++cut)
    gpk_test::ExpectArchiveException(Bytes(record.begin(), record.begin() + cut),
                                     CArchiveException::endOfFile,
                                     [&](CArchive& ar) { loaded.list.Serialize(ar); });
  gpk_test::ExpectArchiveException(Cat({{0x00, 0x01}, LE<int32_t>(0x7FFFFFFF)}),
                                   CArchiveException::endOfFile,
                                   [&](CArchive& ar) { loaded.list.Serialize(ar); });
}

TEST(WorldPointArrayList, Xml) {
  ArrayList lines({NewArray({{1, 2}})});
  // Arrays in the list have no member name, so each is written as "points" inside the element of
  // the list.
  EXPECT_EQ(gpk_test::XmlBody([&](KcXMLArchive& archive) { archive.Store("m_parts", lines.list); }),
            "<TSK:parts><TSK:points>"
            "<TSK:point><TSK:x>  1.000000000e+000</TSK:x><TSK:y>  2.000000000e+000</TSK:y></TSK:point>"
            "</TSK:points></TSK:parts>");
}

}  // namespace
