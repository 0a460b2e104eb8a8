// Reference counting, the element base and the class objects' property
// lookups.
#include <gtest/gtest.h>

#include <string>

#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/tests/collecting_context.h"
#include "gpk/tests/drawing_surface.h"
#include "plotsrv/draw/path.h"
#include "plotsrv/tests/test_elements.h"

namespace KORVANE_FILE_NAMESPACE {

using plotsrv_test::EventLog;
using plotsrv_test::TestElement;
using plotsrv_test::TestElementCls;

// Keeps the class object's first reference for the length of a test. Elements add their own, so a
// test releases them before checking that the count is back at 1.
struct ClassHolder {
  TestElementCls* cls = new TestElementCls;
  ~ClassHolder() { cls->Release(); }
};

// An element holds a reference to its class from creation until it is destroyed, which takes the
// class count from 1 to 2 and back. AddRef and Release return the new count.
TEST(Element, CountsReferencesAndRunsOnFinalReleaseBeforeItGoes) {
  ClassHolder holder;
  // The log is shared between tests, so entries left by earlier ones have to go first.
  EventLog().clear();
  KcElement* element = holder.cls->CreateElement("e", nullptr);
  EXPECT_EQ(holder.cls->GetRefCount(), 2u);
  EXPECT_EQ(element->AddRef(), 2u);
  EXPECT_EQ(element->Release(), 1u);
  EXPECT_TRUE(EventLog().empty());
  EXPECT_EQ(element->Release(), 0u);
  // The final-release hook runs while the element is still whole; the destructor follows.
  EXPECT_EQ(EventLog(), (std::vector<std::string>{"final release e", "destroy e"}));
  EXPECT_EQ(holder.cls->GetRefCount(), 1u);
}

// GetClassInfo lends the class pointer, while GetClassObject adds a reference that the caller must
// release.
TEST(Element, AnswersItsTypeThroughItsClass) {
  ClassHolder holder;
  KcElement* element = holder.cls->CreateElement("e", nullptr);
  EXPECT_EQ(element->GetType(), 512);
  EXPECT_EQ(element->GetClassInfo(), holder.cls);
  KcElementCls* cls = element->GetClassObject();
  EXPECT_EQ(cls, holder.cls);
  cls->Release();
  element->Release();

  // Without a class the lookups answer -1, null or false instead of failing.
  TestElement* bare = new TestElement;
  EXPECT_EQ(bare->GetType(), -1);
  EXPECT_EQ(bare->GetClassInfo(), nullptr);
  EXPECT_FALSE(bare->GetPropertyInfo(nullptr));
  bare->Release();
}

TEST(ElementCls, FindsPropertiesByNameInAnyCaseAndById) {
  ClassHolder holder;
  TestElementCls& cls = *holder.cls;
  for (const char* name : {"Width", "WIDTH", "width", "wIdTh"}) {
    LONG id = 0;
    EXPECT_TRUE(cls.GetPropertyDispId(name, &id)) << name;
    EXPECT_EQ(id, 3);
  }
  // The id pointer may be null when only the answer matters.
  EXPECT_FALSE(cls.GetPropertyDispId("Depth", nullptr));
  CString name = "unchanged";
  EXPECT_TRUE(cls.GetPropertyName(11, name));
  EXPECT_EQ(std::string(name), "ToolTipText");
  // A failed lookup must leave the caller's string as it was, so it is reset to a known text
  // first.
  name = "unchanged";
  EXPECT_FALSE(cls.GetPropertyName(99, name));
  EXPECT_EQ(std::string(name), "unchanged");
  KcPropertyInfo* info = cls.GetProperyInfo(2);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(std::string(info->GetName()), "Height");
  // The returned property info carries a reference for the caller to release.
  info->Release();
  EXPECT_EQ(cls.GetProperyInfo(99), nullptr);
  EXPECT_EQ(cls.fills, 1);  // built once for every lookup
}

TEST(ElementCls, ListsPropertiesInTableOrder) {
  ClassHolder holder;
  // A null list is accepted: the call only makes sure that the table is built.
  EXPECT_TRUE(holder.cls->GetPropertySet(nullptr));
  EXPECT_EQ(holder.cls->fills, 1);
  KcPropertyInfoDLP list;
  EXPECT_TRUE(holder.cls->GetPropertySet(&list));
  std::vector<LONG> ids;
  for (POSITION position = list.GetHeadPosition(); position != nullptr;)
    ids.push_back(list.GetNext(position)->GetDispId());
  // The order is that of the table, not of the ids, which would put 2 first.
  EXPECT_EQ(ids, (std::vector<LONG>{10, 11, 3, 2}));
  EXPECT_EQ(holder.cls->fills, 1);
}

TEST(Element, SetsVisibleAndCaptionAndReportsWhatItRefuses) {
  ClassHolder holder;
  KcElement* element = holder.cls->CreateElement("e", nullptr);
  gpk_test::CollectingContext context;
  KcFieldVariant value;
  value.SetBoolean(false);
  EXPECT_TRUE(element->SetPropertyEx(&context, "e", 10, value));
  EXPECT_FALSE(element->IsVisible());
  value.SetString("title");
  EXPECT_TRUE(element->SetPropertyEx(&context, "e", 11, value));
  EXPECT_EQ(std::string(element->GetText()), "title");
  EXPECT_TRUE(context.errors.empty());

  // A refused value returns false, leaves the property alone and adds one error to the context.
  // The unknown id 42 does the same, hence two errors in the end.
  value.SetString("not a bool");
  EXPECT_FALSE(element->SetPropertyEx(&context, "e", 10, value));
  EXPECT_FALSE(element->IsVisible());
  EXPECT_FALSE(element->SetPropertyEx(&context, "e", 42, value));
  EXPECT_EQ(context.errors.size(), 2u);
  element->Release();
}

// At 96 pixels per inch a pixel is 1440 / 96 = 15 twips. Dividing by the canvas scale undoes the
// mapping, so the length handed in is exactly 1.9 pixels.
TEST(Element, ConvertsWorldLengthsToTwipsTruncating) {
  KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
  gpk_test::DrawingSurface surface(10, 10);
  KcDrawContext context(canvas, &surface.dc());
  KcPath path(canvas, &context);
  // The expected twips hold only at this resolution, so any other ends the test here.
  ASSERT_EQ(path.GetPixelsPerInchX(), 96);
  ClassHolder holder;
  KcElement* element = holder.cls->CreateElement("e", canvas);
  double inchScale = 1.0;
  canvas->GetInchScaleFactors(&inchScale, nullptr);
  // A length that maps to 1.9 device units: 1.9 * 1440 / 96 = 28.5.
  EXPECT_EQ(element->WorldDimToTwips(&path, 1.9 / (canvas->get_x_transform() * inchScale)), 28);
  // Truncation goes toward zero: -28.5 gives -28, where rounding down would give -29.
  EXPECT_EQ(element->WorldDimToTwips(&path, -1.9 / (canvas->get_x_transform() * inchScale)), -28);
  element->Release();
  canvas->Release();
}

}  // namespace
