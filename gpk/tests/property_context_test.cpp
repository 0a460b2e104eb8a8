/*
 * Drives a KcPropertyContext through its error reports, keyed data, transform stack, label mapping
 * and attribute device context, and compares the results with exact values. Message tests use a
 * CollectingContext and read its errors vector, since a plain context reports nothing. Transforms
 * and data handed to a context are reference counted: a test creates them with one reference of
 * its own, the context adds another, and the test gives its own back. The small classes at the top
 * supply a readable reference count, a property list and a locator for the stack.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gpk/axes/axis_locator.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_context.h"
#include "gpk/props/property_info.h"
#include "gpk/props/property_target.h"
#include "gpk/tests/collecting_context.h"
#include "platform/gdi/gdi.h"
#include "resources/sharedres/resource.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::CollectingContext;
using Texts = std::vector<std::string>;

// Context data that counts how often it is destroyed.
class CountedData : public KcPropertyContextData {
 public:
  explicit CountedData(int* destroyed) : m_destroyed(destroyed) {}
  ~CountedData() override { ++*m_destroyed; }
  ULONG AddRef() override { return ++m_refCount; }
  ULONG Release() override {
    const ULONG count = --m_refCount;
    if (count == 0) delete this;
    return count;
  }
  // Starts at one, the creator's reference. It is public so that a test can read the count without
  // changing it, as AddRef and Release would.
  ULONG m_refCount = 1;

 private:
  int* m_destroyed;
};

// A Cartesian locator whose projection is the identity.
class IdentityLocator : public KcCartesianAxisLocator {
 public:
  bool ProjectPoint(KcPropertyContext*, const KcWPoint* in, KcWPoint* out, bool) override {
    *out = *in;
    return true;
  }
  bool UnProjectPoint(const KcWPoint* in, KcWPoint* out) override {
    *out = *in;
    return true;
  }
};

class LabelScale : public KcLinearScale {};

// Publishes a single property, number 2 named Width, so that a report about number 2 can show a
// name while one about number 3 finds none.
class NamedTarget : public KcPropertyTarget {
 public:
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override {
    KcPropertyInfo* info = new KcPropertyInfo("Width", 2, SFFloat, VT_R8);
    list->AddTail(info);
    info->Release();
    return true;
  }
  bool GetProperty(LONG, KcFieldVariant&) override { return false; }
};

TEST(PropertyContext, ReportsUnknownPropertiesAndBadTypes) {
  CollectingContext context;
  NamedTarget target;
  KcFieldVariant value;
  value.SetString("abc");
  context.ReportUnknownProperty("Box", 42);
  context.ReportCannotSetValueBadType(&target, "Box", 2, value, SFFloat);
  // Number 3 is not in the target's list, so the text names only 'Box', where number 2 gave
  // 'Box.Width'. The call without a target falls back to 'Box' as well.
  context.ReportCannotSetValueBadType(&target, "Box", 3, value, SFBool);
  context.ReportCannotSetValueBadType(nullptr, "Box", 2, value, SFColor);
  context.ReportCannotCastIdentifierValue("count", "x", SFInt);
  // This message has a placeholder but gets no argument, so %s is expected to stay in the text.
  context.ReportError(IDS_ERR_VALUE_ZERO);
  EXPECT_EQ(context.errors,
            (Texts{
                "Error: Cannot set property 42 for identifer 'Box': unknown property",
                "Error: Cannot set the value of identifier 'Box.Width' (abc) to Number: "
                "incompatible data type",
                "Error: Cannot set the value of identifier 'Box' (abc) to Boolean: incompatible "
                "data type",
                "Error: Cannot set the value of identifier 'Box' (abc) to Color: incompatible "
                "data type",
                "Error: Cannot cast the value of identifier \"count\" (x) to a Integer: "
                "incompatible data type",
                "Error: Cannot set %s to 0",
            }));
}

// Pins the limit at 64 characters: 64 are shown whole, while 65 become 61 and three dots, which is
// 64 again.
TEST(PropertyContext, LongValueTextsAreCutToSixtyOneCharactersAndDots) {
  const std::string sixtyOne(61, 'v');
  const struct {
    std::string value;
    std::string shown;
  } cases[] = {
      {std::string(64, 'v'), std::string(64, 'v')},
      {std::string(65, 'v'), sixtyOne + "..."},
      {std::string(300, 'v'), sixtyOne + "..."},
      // Characters are counted whole: 65 two-byte letters keep 61 of them.
      {[] {
         // These letters take 130 bytes. A cut after 61 bytes would keep 30 letters and half of
         // the next one.
         std::string text;
         for (int i = 0; i < 65; ++i) text += "\xC3\xA9";
         return text;
       }(),
       [] {
         std::string text;
         for (int i = 0; i < 61; ++i) text += "\xC3\xA9";
         return text + "...";
       }()},
  };
  for (const auto& c : cases) {
    CollectingContext context;
    context.ReportCannotSetValueBadType("T", c.value.c_str(), SFInt);
    ASSERT_EQ(context.errors.size(), 1u);
    EXPECT_EQ(context.errors[0], "Error: Cannot set the value of identifier 'T' (" + c.shown +
                                     ") to Integer: incompatible data type");
  }
}

TEST(PropertyContext, BaseContextReportsNothing) {
  KcPropertyContext context;
  context.ReportError(IDS_ERR_UNKNOWN_PROPERTY);
  context.ReportUnknownProperty("Box", 1);
  context.ReportOutOfMemory();
  context.ReportWarning("ignored");
}

TEST(PropertyContext, ContextDataIsHeldWithOneReferencePerKey) {
  int destroyed = 0;
  // Both keys hold 0, so only their addresses differ. The lookups below thus show that the address
  // is the key, not the value behind it.
  const int keyA = 0;
  const int keyB = 0;
  {
    KcPropertyContext context;
    auto* first = new CountedData(&destroyed);
    auto* second = new CountedData(&destroyed);
    EXPECT_TRUE(context.SetContextData(&keyA, first));
    // The key is taken, so the second object is refused and stays at one reference, while first
    // has two: the test's and the context's.
    EXPECT_FALSE(context.SetContextData(&keyA, second));
    EXPECT_EQ(first->m_refCount, 2u);
    EXPECT_EQ(second->m_refCount, 1u);

    // With a null result pointer the call only tells whether the key is present. It adds no
    // reference, or the count below would be 4 instead of 3.
    EXPECT_TRUE(context.GetContextData(&keyA, nullptr));
    EXPECT_FALSE(context.GetContextData(&keyB, nullptr));
    KcPropertyContextData* found = nullptr;
    EXPECT_TRUE(context.GetContextData(&keyA, &found));
    EXPECT_EQ(found, first);
    EXPECT_EQ(first->m_refCount, 3u);
    // A successful lookup hands out a reference that the caller must release.
    found->Release();

    EXPECT_TRUE(context.SetContextData(&keyB, second));
    EXPECT_TRUE(context.RemoveContextData(&keyB));
    EXPECT_FALSE(context.RemoveContextData(&keyB));
    EXPECT_EQ(second->m_refCount, 1u);
    second->Release();
    // The context still holds first, so this release leaves it alive; it is destroyed with the
    // context at the end of the scope.
    first->Release();
    EXPECT_EQ(destroyed, 1);
  }
  EXPECT_EQ(destroyed, 2);
}

TEST(PropertyContext, TransformStackPushesAndPops) {
  KcPropertyContext context;
  context.PopTransform();
  EXPECT_TRUE(context.GetTransformStack()->IsEmpty());

  auto* scaling = new KcScaling(2.0, 2.0);
  auto* translation = new KcTranslation(1.0, 1.0);
  context.PushTransform(translation);
  // The transform pushed last is applied first: (1, 2) is doubled to (2, 4) and then moved to (3,
  // 5). The other order would give (4, 6).
  context.PushTransform(scaling);
  EXPECT_EQ(context.GetTransformStack()->GetTail(), scaling);

  double length = 0.0;
  EXPECT_TRUE(context.Transform(1.5, &length));
  EXPECT_DOUBLE_EQ(length, 3.0);
  KcWPoint point(1.0, 2.0);
  // Input and output are the same object, so the transform has to work in place, as does its
  // inverse below.
  EXPECT_TRUE(context.Transform(&point, &point, false));
  EXPECT_DOUBLE_EQ(point.x, 3.0);
  EXPECT_DOUBLE_EQ(point.y, 5.0);
  EXPECT_TRUE(context.UnTransform(&point, &point));
  EXPECT_DOUBLE_EQ(point.x, 1.0);
  EXPECT_DOUBLE_EQ(point.y, 2.0);

  // Popping drops the stack's reference only; the test's own keeps scaling valid until it is
  // released below.
  context.PopTransform();
  EXPECT_EQ(context.GetTransformStack()->GetTail(), translation);
  scaling->Release();
  translation->Release();
}

TEST(PropertyContext, TransformsToWorldUnitsOfTheCanvas) {
  KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
  canvas->SetInchScaleFactors(3.0, 3.0);  // not applied to world coordinates
  KcPropertyContext context;
  auto* scaling = new KcScaling(2.0, 2.0);
  context.PushTransform(scaling);
  scaling->Release();

  double length = 0.0;
  // The stack comes first, then the unit: 0.5 * 2 = 1 inch, which is 96 world units. With the
  // canvas's factor 3 it would be 288.
  EXPECT_TRUE(context.TransformToWorld(canvas, 0.5, &length));
  EXPECT_DOUBLE_EQ(length, 96.0);
  KcWPoint point;
  const KcWPoint inches(1.0, -0.5);
  EXPECT_TRUE(context.TransformToWorld(canvas, &inches, &point, false));
  EXPECT_DOUBLE_EQ(point.x, 192.0);
  EXPECT_DOUBLE_EQ(point.y, -96.0);
  KcWPoint back;
  // Undoes the stack as well as the unit: 192 / 96 = 2, which the scaling halves to 1.
  EXPECT_TRUE(context.WorldToInches(canvas, &point, &back));
  EXPECT_DOUBLE_EQ(back.x, 1.0);
  EXPECT_DOUBLE_EQ(back.y, -0.5);

  const KcWBox box(0.0, 0.0, 1.0, 0.5);
  KcWBox world;
  EXPECT_TRUE(context.TransformToWorld(canvas, &box, &world, false));
  EXPECT_DOUBLE_EQ(world.right(), 192.0);
  EXPECT_DOUBLE_EQ(world.upper(), 96.0);
  KcWBox boxBack;
  EXPECT_TRUE(context.WorldToInches(canvas, &world, &boxBack));
  EXPECT_DOUBLE_EQ(boxBack.right(), 1.0);
  EXPECT_DOUBLE_EQ(boxBack.upper(), 0.5);

  // Without a canvas nothing is written.
  length = 7.0;
  EXPECT_FALSE(context.TransformToWorld(nullptr, 0.5, &length));
  EXPECT_DOUBLE_EQ(length, 7.0);
  canvas->Release();
}

TEST(PropertyContext, MapsTextsThroughTheLabelScalesOfAnAxisLocator) {
  CollectingContext context;
  double value = 5.0;
  EXPECT_FALSE(context.MapStringToValue("North", 0, &value));

  auto* translation = new KcTranslation(1.0, 1.0);
  context.PushTransform(translation);
  translation->Release();
  EXPECT_FALSE(context.MapStringToValue("North", 0, &value));

  auto* locator = new IdentityLocator;
  auto* xScale = new LabelScale;
  locator->SetXScale(xScale, KcDimension(0.0), 1.0);
  context.PushTransform(locator);
  locator->Release();

  EXPECT_FALSE(context.MapStringToValue("North", 1, &value));  // no vertical scale
  // Axis 2 is neither horizontal (0) nor vertical (1). The failed calls must not leave a label
  // behind, hence the count of 0.
  EXPECT_FALSE(context.MapStringToValue("North", 2, &value));
  EXPECT_EQ(xScale->GetLabelCount(), 0);

  const char* texts[] = {"B", "A", "B"};
  // The first text becomes label 0, the next new one label 1, and the repeated B finds label 0
  // again.
  const int positions[] = {0, 1, 0};
  for (int i = 0; i < 3; ++i) {
    value = 5.0;
    EXPECT_TRUE(context.MapStringToValue(texts[i], 0, &value));
    // The value is 0 for all three texts. Which label was meant is told by the KcAxisScaleContext
    // that the mapping leaves in the context, with the scale's address as its key.
    EXPECT_DOUBLE_EQ(value, 0.0);
    KcPropertyContextData* data = nullptr;
    ASSERT_TRUE(context.GetContextData(xScale, &data));
    const auto* active = dynamic_cast<KcAxisScaleContext*>(data);
    ASSERT_NE(active, nullptr);
    EXPECT_TRUE(active->IsActive());
    EXPECT_EQ(active->GetLabelIndex(), positions[i]);
    data->Release();
  }
  EXPECT_EQ(xScale->GetLabelCount(), 2);
  CString label;
  EXPECT_TRUE(xScale->GetLabel(1, label));
  EXPECT_EQ(std::string(label), "A");
  EXPECT_FALSE(xScale->GetLabel(2, label));
  xScale->Release();
}

TEST(PropertyContext, AttributeContextIsMadeOnceOrTakenFromTheCaller) {
  KcPropertyContext context;
  const HDC made = context.GetAttribDC();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(context.GetAttribDC(), made);
  EXPECT_EQ(GetDeviceCaps(made, LOGPIXELSY), 96);

  const HDC own = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  KcPropertyContext borrowing;
  borrowing.SetAttribDC(own);
  EXPECT_EQ(borrowing.GetAttribDC(), own);
  // A device context handed in stays the caller's, so the test deletes it itself.
  DeleteDC(own);
}

}  // namespace
