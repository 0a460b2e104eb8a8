// Axis factories: the axes they make, scales cloned or shared, copies, and
// the records with their older numeric form and refused scale types.
#include <gtest/gtest.h>

#include "axl/world/axis_factory.h"
#include "axl/tests/refused_read.h"
#include "gpk/axes/date_time_axis_obj.h"
#include "gpk/axes/numeric_axis_obj.h"
#include "gpk/tests/archive_bytes.h"
#include "platform/user/message_box.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Bytes;
using gpk_test::Load;
using gpk_test::Store;

TEST(AxisFactories, AxesGetTheirOrientationAndScale) {
  auto* numeric = new KcNumericAxisFactory;
  EXPECT_EQ(numeric->SetAlignment(Z_AXIS), 0);
  EXPECT_EQ(numeric->GetAlignment(), Z_AXIS);
  KcAxisObj* z = numeric->CreateAxis(nullptr);
  EXPECT_EQ(static_cast<BYTE>(z->GetAlignment()), 255);
  EXPECT_EQ(numeric->SetAlignment(Y_AXIS), 1);
  numeric->SetLocation(CROSSOVER_AT);
  KcAxisObj* first = numeric->CreateAxis(nullptr);
  KcAxisObj* second = numeric->CreateAxis(nullptr);
  EXPECT_NE(dynamic_cast<KcNumericAxisObj*>(first), nullptr);
  EXPECT_EQ(first->GetAlignment(), Y_AXIS);
  // Numeric axes each get their own clone of the scale.
  EXPECT_NE(first->GetScale(), second->GetScale());
  EXPECT_NE(first->GetScale(), numeric->GetScale());
  for (KcAxisObj* axis : {z, first, second}) axis->Release();

  auto* dates = new KcDateTimeAxisFactory;
  KcAxisObj* a = dates->CreateAxis(nullptr);
  KcAxisObj* b = dates->CreateAxis(nullptr);
  EXPECT_NE(dynamic_cast<KcDateTimeAxisObj*>(a), nullptr);
  EXPECT_EQ(a->GetScale(), dates->GetScale());
  EXPECT_EQ(b->GetScale(), dates->GetScale());
  a->Release();
  b->Release();

  // A copy has a scale of its own.
  KcAxisFactory* copy = numeric->CloneAxisFactory();
  EXPECT_NE(copy->GetScale(), numeric->GetScale());
  EXPECT_EQ(copy->GetAlignment(), Y_AXIS);
  EXPECT_EQ(copy->GetLocation(), CROSSOVER_AT);
  copy->Release();
  numeric->Release();
  dates->Release();
}

TEST(AxisFactoryRecords, TheOlderNumericFormLoadsAndOtherScalesAreRefused) {
  auto* numeric = new KcNumericAxisFactory;
  numeric->SetName("Price");
  numeric->SetCrossover(2.5);
  const Bytes stored = Store([&](CArchive& ar) { ar << static_cast<const KcAxisFactory*>(numeric); });
  numeric->Release();
  ASSERT_GE(stored.size(), 6u);
  EXPECT_EQ(stored[0], 0x00);  // LINEAR
  EXPECT_EQ(stored[2], 0x03);  // base version 259
  EXPECT_EQ(stored[3], 0x01);
  EXPECT_EQ(stored[stored.size() - 2], 0x02);  // numeric version 258
  EXPECT_EQ(stored[stored.size() - 1], 0x01);

  // Version 257 carries 12 more bytes, read and dropped; written back as 258.
  Bytes old(stored.begin(), stored.end() - 2);
  old.insert(old.end(), {0x01, 0x01, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  KcAxisFactory* read = nullptr;
  Load(old, [&](CArchive& ar) { ar >> read; });
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetName(), "Price");
  EXPECT_EQ(read->GetCrossover(), 2.5);
  EXPECT_EQ(Store([&](CArchive& ar) { ar << static_cast<const KcAxisFactory*>(read); }), stored);
  read->Release();

  auto* dates = new KcDateTimeAxisFactory;
  const Bytes dateBytes = Store([&](CArchive& ar) { ar << static_cast<const KcAxisFactory*>(dates); });
  dates->Release();
  Load(dateBytes, [&](CArchive& ar) { ar >> read; });
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetScaleType(), DATETIME);
  read->Release();

  // Scale types 1 and 3 show the message once and end the load.
  for (BYTE type : {1, 3}) {
    korvane::MessageBoxRecorder boxes;
    Bytes other = stored;
    other[0] = type;
    EXPECT_TRUE(axl_test::IsRefused(other, [&](CArchive& ar) { ar >> read; }));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Error: Unknown file format");
  }
}

}  // namespace
