// Value maps: stepped and continuous mapping, blending, editing the break
// points and their values, evaluation from formulas with its reports, and
// the byte forms of maps and of a sequence as a resource member.
#include <gtest/gtest.h>

#include <memory>

#include "axl/functions/number_functions.h"
#include "axl/functions/string_functions.h"
#include "axl/functions/value_map_res.h"
#include "axl/tests/refused_read.h"
#include "axl/tests/test_context.h"
#include "gpk/props/field_variant.h"
#include "gpk/tests/archive_bytes.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Bytes;
using gpk_test::Load;
using gpk_test::Store;

constexpr COLORREF kBottom = RGB(1, 2, 3);
constexpr COLORREF kAt10 = RGB(0, 0, 0);
constexpr COLORREF kAt20 = RGB(200, 100, 50);
constexpr COLORREF kTop = RGB(9, 9, 9);

// Break points 10 and 20 with their colours over a bottom default.
std::unique_ptr<KcResColorValueMap, void (*)(KcResColorValueMap*)> ColorMap() {
  auto* map = new KcResColorValueMap("heat");
  map->SetBottomDefaultColor(kBottom);
  EXPECT_EQ(map->InsertBreakPoint(20, kAt20), 0);
  EXPECT_EQ(map->InsertBreakPoint(10, kAt10), 0);
  return {map, [](KcResColorValueMap* m) { m->Release(); }};
}

TEST(ValueMaps, StepAndBlendBetweenBreakPoints) {
  auto map = ColorMap();
  struct Case {
    double x;
    COLORREF stepped;
  };
  for (const Case& c : {Case{9.99, kBottom}, Case{10, kAt10}, Case{19.99, kAt10}, Case{20, kAt20},
                        Case{1000, kAt20}}) {
    COLORREF color = 0;
    ASSERT_TRUE(map->MapValue(c.x, &color)) << c.x;
    EXPECT_EQ(color, c.stepped) << c.x;
  }

  // Switching to continuous makes the top default the bottom one; then the
  // values blend up to the last break point and the top default lies above.
  map->SetContinuous(true);
  COLORREF color = 0;
  ASSERT_TRUE(map->GetTopDefaultColor(&color));
  EXPECT_EQ(color, kBottom);
  map->SetTopDefaultColor(kTop);
  struct Blend {
    double x;
    COLORREF expected;
  };
  for (const Blend& c : {Blend{9.99, kBottom}, Blend{10, kAt10}, Blend{15, RGB(100, 50, 25)},
                         Blend{20, kAt20}, Blend{20.01, kTop}}) {
    ASSERT_TRUE(map->MapValue(c.x, &color)) << c.x;
    EXPECT_EQ(color, c.expected) << c.x;
  }
  // Channels are truncated, not rounded.
  EXPECT_EQ(KcResColorValueMap::BlendColors(RGB(0, 0, 0), RGB(255, 255, 255), 0.5), RGB(127, 127, 127));
  EXPECT_EQ(KcResColorValueMap::BlendColors(kAt10, kAt20, -1), kAt10);
  EXPECT_EQ(KcResColorValueMap::BlendColors(kAt10, kAt20, 2), kAt20);

  KcResValueValueMap numbers("n");
  numbers.InsertBreakPoint(0, 100);
  numbers.InsertBreakPoint(10, 200);
  numbers.SetContinuous(true);
  double value = 0;
  ASSERT_TRUE(numbers.MapValue(5, &value));
  EXPECT_EQ(value, 150);
  ASSERT_TRUE(numbers.MapValue(0, &value));
  EXPECT_EQ(value, 100);
}

TEST(ValueMaps, EditingKeepsValuesBesideTheirBreakPoints) {
  KcResValueValueMap map("m");
  for (double x : {10.0, 20.0, 25.0}) EXPECT_GE(map.InsertBreakPoint(x, x * 10), 0);
  EXPECT_EQ(map.InsertBreakPoint(20, 1), -1);  // an equal break point
  EXPECT_EQ(map.GetBreakPointCount(), 3);
  EXPECT_EQ(map.GetValueCount(), 4);

  EXPECT_FALSE(map.SetBreakPointValue(1, 30, false));
  EXPECT_TRUE(map.SetBreakPointValue(1, 30, true));
  double points[3] = {};
  for (int i = 0; i < 3; ++i) map.GetBreakPoint(i, &points[i]);
  EXPECT_EQ(points[0], 10);
  EXPECT_EQ(points[1], 30);
  EXPECT_EQ(points[2], 30);
  EXPECT_FALSE(map.SetBreakPointValue(3, 1, true));

  map.DistributeBreakPoints(100, 0);
  for (int i = 0; i < 3; ++i) map.GetBreakPoint(i, &points[i]);
  EXPECT_EQ(points[0], 0);
  EXPECT_EQ(points[1], 50);
  EXPECT_EQ(points[2], 100);

  double value = 0;
  EXPECT_TRUE(map.RemoveBreakPoint(0));
  EXPECT_FALSE(map.RemoveBreakPoint(2));
  ASSERT_TRUE(map.GetMapValue(0, &value));
  EXPECT_EQ(value, 200);  // the value of the old second break point
  EXPECT_TRUE(map.SetMapValue(-1, 7));  // i = -1 is the bottom default
  ASSERT_TRUE(map.GetBottomDefaultValue(&value));
  EXPECT_EQ(value, 7);
  EXPECT_FALSE(map.SetMapValue(-2, 7));

  // A text map owns copies and never blends.
  KcResStringValueMap texts("t");
  const CString low("low");
  const CString high("high");
  texts.InsertBreakPoint(0, &low);
  texts.InsertBreakPoint(10, &high);
  const CString* text = nullptr;
  ASSERT_TRUE(texts.MapValue(5, &text));
  EXPECT_EQ(*text, "low");
  ASSERT_TRUE(texts.MapValue(-1, &text));
  EXPECT_EQ(text, nullptr);
}

// A context that serves one resource list by name.
class ResourceContext : public axl_test::TestContext {
 public:
  KcExecRes* GetResource(const CString& name) override { return resources.Find(name); }
  KcExecResDLP resources;
};

TEST(ValueMaps, FormulasCallThemAndFailuresAreReported) {
  ResourceContext ctx;
  auto map = ColorMap();
  ctx.resources.AddTail(map.get());
  auto* empty = new KcResValueValueMap;  // a stored map may hold no values at all
  empty->SetName("empty");
  ctx.resources.AddTail(empty);
  empty->Release();

  auto call = [&](const char* name, KcFunctionDLP* args, KcFieldVariant* out) {
    ctx.errors.clear();
    KcNftnUserFtn node(new KcSftnConstant(CString(name)), args);
    return ctx.GetResource(name)->Evaluate(&ctx, args, out);
  };
  auto one = [](double x) {
    auto* args = new KcFunctionDLP;
    args->AddTail(new KcNftnConstant(x));
    return args;
  };
  KcFieldVariant out;
  EXPECT_TRUE(call("heat", one(15), &out));
  COLORREF color = 0;
  ASSERT_TRUE(out.GetColor(color));
  EXPECT_EQ(color, kAt10);
  EXPECT_TRUE(ctx.errors.empty());

  EXPECT_FALSE(call("empty", one(2.5), &out));
  ASSERT_EQ(ctx.errors.size(), 1u);
  EXPECT_EQ(ctx.errors[0], "Error: Invalid argument 2.5 for empty");

  auto* two = one(1);
  two->AddTail(new KcNftnConstant(2.0));
  EXPECT_FALSE(call("heat", two, &out));
  ASSERT_EQ(ctx.errors.size(), 1u);
  EXPECT_EQ(ctx.errors[0], "Error: Function heat has invalid argument list");
}

TEST(ValueMapRecords, MapsAndSequencesHaveTheirByteForms) {
  // A value sequence as a resource member.
  auto* sequence = new KcResValueSequence("S");
  sequence->GetVector().Add(1.0);
  sequence->GetVector().Add(2.0);
  const Bytes sequenceBytes{0x0A, 0x00, 0x01, 0x00, 0x00, 0x01, 0x01, 0x53, 0x00, 0x01, 0x01, 0x00,
                            0x01, 0x00, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                            0x00, 0x00, 0xF0, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40};
  EXPECT_EQ(Store([&](CArchive& ar) { ar << static_cast<const KcExecRes*>(sequence); }), sequenceBytes);
  sequence->Release();

  KcResValueValueMap map("M");
  map.InsertBreakPoint(1.0, 2.0);
  map.SetContinuous(true);
  const Bytes mapBytes{
      0x0B, 0x00, 0x01, 0x00,                          // value map, number map
      0x00, 0x01, 0x01, 'M',                           // resource: version, name
      0x00, 0x01,                                      // map version
      0x00, 0x01, 0x01, 0x00, 0x00, 0x00,              // break points: version, count 1
      0, 0, 0, 0, 0, 0, 0xF0, 0x3F,                    // 1.0
      0x01,                                            // continuous
      0x00, 0x01,                                      // number map version
      0x00, 0x01, 0x03, 0x00, 0x00, 0x00,              // values: version, count 3
      0, 0, 0, 0, 0, 0, 0, 0,                          // bottom 0
      0, 0, 0, 0, 0, 0, 0, 0x40,                       // 2.0
      0, 0, 0, 0, 0, 0, 0, 0};                         // top default = bottom
  EXPECT_EQ(Store([&](CArchive& ar) { ar << static_cast<const KcExecRes*>(&map); }), mapBytes);

  KcExecRes* read = nullptr;
  Load(mapBytes, [&](CArchive& ar) { ar >> read; });
  ASSERT_NE(read, nullptr);
  auto* back = static_cast<KcResValueValueMap*>(read);
  EXPECT_TRUE(back->IsContinuous());
  EXPECT_EQ(back->GetValueCount(), 3);
  std::unique_ptr<KcExecRes, void (*)(KcExecRes*)> clone(read->Clone(), [](KcExecRes* r) { r->Release(); });
  read->Release();
  EXPECT_EQ(Store([&](CArchive& ar) { ar << clone.get(); }), mapBytes);

  auto with = [&](size_t at, BYTE byte) {
    Bytes bytes = mapBytes;
    bytes[at] = byte;
    return bytes;
  };
  for (const Bytes& bytes : {with(2, 0x03),  // no such map type
                             with(9, 0x02),  // map version
                             with(27, 0x02),  // number map version
                             with(30, 0xFF),  // value count past the bytes
                             Bytes(mapBytes.begin(), mapBytes.end() - 1)}) {
    EXPECT_TRUE(axl_test::IsRefused(bytes, [&](CArchive& ar) {
      KcExecRes* resource = nullptr;
      ar >> resource;
      if (resource != nullptr) resource->Release();
    }));
  }
}

}  // namespace
