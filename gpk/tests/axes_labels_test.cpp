// The axis-labels group of three-dimensional charts.
#include <gtest/gtest.h>

#include "gpk/axes/axes_labels_obj.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_info.h"
#include "gpk/tests/collecting_context.h"

namespace KORVANE_FILE_NAMESPACE {

// The default of the property with the dispatch id in a fresh list.
bool DefaultOf(KcAxesLabelsObj& labels, LONG dispId) {
  // Every call asks the object for a new list, so the defaults read here follow whatever flags the
  // object holds at that moment.
  KcPropertyInfoDLP list;
  EXPECT_TRUE(labels.GetPropertyInfo(&list));
  EXPECT_EQ(list.GetCount(), 6);
  for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
    KcPropertyInfo* info = list.GetNext(position);
    if (info->GetDispId() == dispId)
      return static_cast<const KcSFBool*>(info->GetDefaultValue())->GetValue();
  }
  // ADD_FAILURE marks the test as failed but lets it run on, so an unknown id cannot pass as a
  // property whose default is false.
  ADD_FAILURE() << "no property " << dispId;
  return false;
}

TEST(AxesLabelsTest, FlagsAndTheirDefaults) {
  KcAxesLabelsObj labels;
  for (LONG id = 10; id <= 15; ++id) EXPECT_TRUE(DefaultOf(labels, id));
  gpk_test::CollectingContext context;
  KcFieldVariant value;
  value.SetBoolean(false);
  ASSERT_TRUE(labels.SetPropertyEx(&context, "Labels", KcAxesLabelsObj::BackDispId, value));
  EXPECT_FALSE(labels.GetBack());
  // The reported default is the flag's present value: once Back is set to false its default reads
  // false, while Front keeps true.
  EXPECT_FALSE(DefaultOf(labels, KcAxesLabelsObj::BackDispId));
  EXPECT_TRUE(DefaultOf(labels, KcAxesLabelsObj::FrontDispId));

  // The ids run from 10 to 15, so 16 is the first one past the end; the value itself is a proper
  // boolean.
  EXPECT_FALSE(labels.SetPropertyEx(&context, "Labels", 16, value));
  value.SetString("no");
  EXPECT_FALSE(labels.SetPropertyEx(&context, "Labels", KcAxesLabelsObj::BackDispId, value));
  // The two refusals above leave one error each, in call order. The assertion stops the test
  // before it indexes a shorter list.
  ASSERT_EQ(context.errors.size(), 2u);
  EXPECT_NE(context.errors[0].find("unknown property"), std::string::npos);
  EXPECT_NE(context.errors[1].find("incompatible data type"), std::string::npos);
  CString name;
  ASSERT_TRUE(labels.GetPropertyName(KcAxesLabelsObj::BackDispId, name));
  EXPECT_EQ(name, "BackLabels");
}

}  // namespace
