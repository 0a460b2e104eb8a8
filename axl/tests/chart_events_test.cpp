// The 3D charts' mouse-event parameters: the kit's mouse state read by
// dispatch id, and the thirteen parameters with and without values.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "axl/charts3d/chart_events.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/int_field.h"
#include "gpk/props/variable.h"
#include "kit3d/chart_parts.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::charts3d::MouseEventValues;

TEST(ChartEvents, TheKitsMouseStateReadsByDispatchId) {
  korvane::kit3d::MouseValues state;
  state.action = 2;
  state.x = 120;
  state.y = -7;
  state.window = 4242;
  state.keys[2] = true;  // LeftShift
  state.keys[7] = true;  // Shift
  IDualMouseState* object = korvane::kit3d::NewMouseState(state);
  MouseEventValues values{};
  EXPECT_EQ(korvane::charts3d::ReadMouseEventArgs(object, &values), S_OK);
  object->Release();
  EXPECT_EQ(values, (MouseEventValues{2, 120, -7, 4242, 0, 0, -1, 0, 0, 0, 0, -1, 0}));
  EXPECT_EQ(korvane::charts3d::ReadMouseEventArgs(nullptr, &values), E_POINTER);
  EXPECT_EQ(values, MouseEventValues{});
}

TEST(ChartEvents, ParametersCarryTheirNamesTypesAndValues) {
  const MouseEventValues values{0, 15, 25, 99, -1, 0, 0, 0, 0, -1, -1, 0, -1};
  KcVariableDLP withValues;
  korvane::charts3d::CreateMouseEventParams(&withValues, values);
  KcVariableDLP described;
  korvane::charts3d::GetMouseEventParams(&described);
  ASSERT_EQ(withValues.GetCount(), 13);
  ASSERT_EQ(described.GetCount(), 13);
  // The names and their order are the kit's mouse state's, as scripts
  // read them.
  const char* const names[] = {"MouseAction", "MouseX",      "MouseY",       "Hwnd",
                               "LeftAlt",     "RightAlt",    "LeftShift",    "RightShift",
                               "LeftControl", "RightControl", "Alt",         "Shift",
                               "Control"};
  TRefPtrListIterator<KcVariable> next(&withValues);
  TRefPtrListIterator<KcVariable> nextDescribed(&described);
  for (int i = 0; i < 13; ++i) {
    const KcVariable* variable = next();
    const KcVariable* description = nextDescribed();
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(variable->GetName(), names[i]);
    EXPECT_EQ(description->GetName(), variable->GetName());
    EXPECT_TRUE(variable->IsBuiltIn());
    EXPECT_FALSE(description->IsInitialized());
    const KeFieldType type = i < 4 ? SFInt : SFBool;
    EXPECT_EQ(variable->GetDataType(), type);
    EXPECT_EQ(description->GetDataType(), type);
    ASSERT_TRUE(variable->IsInitialized());
    if (i < 4)
      EXPECT_EQ(static_cast<const KcSFInt*>(variable->GetValue())->GetValue(), values[static_cast<size_t>(i)]);
    else
      EXPECT_EQ(static_cast<const KcSFBool*>(variable->GetValue())->GetValue(), values[static_cast<size_t>(i)] != 0);
  }
}

}  // namespace KORVANE_FILE_NAMESPACE
