// Object factories: the glyph types they make, their records, children for
// composites and connection-point labels.
#include <gtest/gtest.h>

#include "axl/world/glyph_factory.h"
#include "axl/tests/refused_read.h"
#include "axl/world/table_obj.h"
#include "gpk/links/connection_point_obj.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/objects/rectangle_obj.h"
#include "gpk/tests/archive_bytes.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Bytes;
using gpk_test::Load;
using gpk_test::Store;

// Exercises a factory that is given a type number and makes the matching glyph. The first test
// walks through type numbers, some of which have a name but make nothing, and one that is no valid
// type and yields an error text as its name. The second stores factories in an archive and reads
// them back, including a null pointer and damaged records. The third hands a list of parts to a
// factory, which turns them into members of a composite or into the label of a connection point.
// Glyphs are reference counted, so each one made here is released.
TEST(ObjectFactories, TypesMakeTheirObjects) {
  struct Case {
    int type;
    const char* name;
    bool makes;
  };
  const Case cases[] = {{6, "RectangleObj", true},  {11, "CompositeObj", true}, {25, "RightAngleCPObj", true},
                        {39, "CandleBarObj", true}, {0, "ArcObj", false},       {19, "NumericAxisObj", false},
                        {98, "TableObj", true},     {97, "TableRowObj", true},  {96, "TableCellObj", true},
                        {41, "PieSliceObj", true},  {112, "CrosstabObj", true}, {111, "CrosstabRowObj", true},
                        {15, "!!! error !!! invalid KeGlyphType value", false}};
  for (const Case& c : cases) {
    KcObjectFactory factory(static_cast<KeGlyphType>(c.type));
    EXPECT_EQ(factory.szGetType(), c.name);
    KcGlyph* glyph = factory.CreateGlyph(nullptr);
    EXPECT_EQ(glyph != nullptr, c.makes) << c.name;
    if (glyph != nullptr) glyph->Release();
  }
  CString name;
  EXPECT_FALSE(KcObjectFactory(ArcObj).GetEventName(1, name));
  auto* rectangle = KcObjectFactory(RectangleObj).CreateGlyph(nullptr);
  EXPECT_NE(dynamic_cast<KcRectangleObj*>(rectangle), nullptr);
  rectangle->Release();
}

TEST(ObjectFactoryRecords, BytesAndDamage) {
  const Bytes rectangle{0x00, 0x00, 0x00, 0x01, 0x06, 0x00, 0x00, 0x00};
  // This factory is made on the heap and released, while the other tests use factories as plain
  // local objects.
  auto* factory = new KcObjectFactory(RectangleObj);
  // The cast picks the archive operator for the base class, which is also the type that reading
  // returns.
  EXPECT_EQ(Store([&](CArchive& ar) { ar << static_cast<const KcGlyphFactory*>(factory); }), rectangle);
  factory->Release();
  EXPECT_EQ(Store([&](CArchive& ar) { ar << static_cast<const KcGlyphFactory*>(nullptr); }), (Bytes{0xFF, 0xFF}));

  KcGlyphFactory* read = nullptr;
  Load(rectangle, [&](CArchive& ar) { ar >> read; });
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(static_cast<KcObjectFactory*>(read)->GetGlyphType(), RectangleObj);
  // The same pointer receives the next record, so the first factory is released before it is
  // overwritten.
  read->Release();
  // A stored table factory makes a table again.
  Load({0x00, 0x00, 0x00, 0x01, 0x62, 0x00, 0x00, 0x00}, [&](CArchive& ar) { ar >> read; });
  ASSERT_NE(read, nullptr);
  KcGlyph* table = read->CreateGlyph(nullptr);
  EXPECT_NE(dynamic_cast<KcTableObj*>(table), nullptr);
  if (table != nullptr) table->Release();
  read->Release();

  // Factory type 1 and a record of version 257 are refused.
  for (const Bytes& damaged : {Bytes{0x01, 0x00, 0x00, 0x01, 0x06, 0, 0, 0}, Bytes{0x00, 0x00, 0x01, 0x01, 0x06, 0, 0, 0},
                               Bytes{0x00, 0x00, 0x00, 0x01, 0x06}}) {
    // The third record is the valid rectangle one cut off after five bytes, so a record that ends
    // early is refused as well.
    EXPECT_TRUE(axl_test::IsRefused(damaged, [&](CArchive& ar) { ar >> read; }));
  }
}

// The label is not public in the base class. This subclass only opens it to the test.
class OpenRightAngleCP : public KcRightAngleCPObj {
 public:
  OpenRightAngleCP() : KcRightAngleCPObj(nullptr) {}
  KcGraphicObj* Label() const { return m_label; }
};

TEST(ObjectFactories, ChildrenBecomeMembersOrLabels) {
  KcGraphicObjDLP parts;
  for (int i = 0; i < 3; ++i) {
    auto* part = new KcRectangleObj(nullptr);
    parts.AddTail(part);
    // The list holds the part from here on, so the local reference can go.
    part->Release();
  }
  KcObjectFactory composites(CompositeObj);
  KcGlyph* group = composites.CreateGlyph(nullptr);
  ASSERT_TRUE(composites.SetChildObjects(static_cast<KcGraphicObj*>(group), &parts));
  EXPECT_EQ(static_cast<KcCompositeObj*>(group)->GetObjects()->GetCount(), 3);
  group->Release();

  KcObjectFactory points(RightAngleCPObj);
  // The point is made directly because one from the factory would not have the Label accessor.
  auto* point = new OpenRightAngleCP;
  // The list still has its three parts after the composite took them. Since a label is a single
  // object, they are wrapped in a composite of their own.
  ASSERT_TRUE(points.SetChildObjects(point, &parts));
  auto* label = dynamic_cast<KcCompositeObj*>(point->Label());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetObjects()->GetCount(), 3);
  KcGraphicObjDLP one;
  one.AddTail(parts.GetHead());
  // A list of one needs no wrapping: the part itself becomes the label and replaces the earlier
  // one.
  ASSERT_TRUE(points.SetChildObjects(point, &one));
  EXPECT_EQ(point->Label(), parts.GetHead());
  point->Release();

  // Both calls pass no target object and have to answer false without touching it.
  EXPECT_FALSE(KcObjectFactory(SplineCPObj).SetChildObjects(nullptr, &parts));
  EXPECT_FALSE(KcObjectFactory(RectangleObj).SetChildObjects(nullptr, &parts));
}

}  // namespace
