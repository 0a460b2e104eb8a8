/*
 * Appends the two rows to a property list, each a string with an empty default, and does nothing
 * for a null list.
 */
#include "axl/charts3d/control_state_infos.h"

#include "axl/world/axl_module.h"
#include "gpk/props/field_types.h"
#include "gpk/props/property_info.h"
#include "resources/sharedres/charts3d.h"

void AddControlStateInfos(KcPropertyInfoDLP* list) {
  if (list == nullptr) return;
  constexpr LONG kAboutDataDispId = 99;
  constexpr LONG kDispatchDataDispId = 100;
  const KcSFString empty;
  auto* state = new KcPropertyInfo(LoadAxlString(IDS_PROP_CONTROL_DATA), kDispatchDataDispId, empty, VT_LPSTR);
  state->SetIsDispatchData(true);
  list->AddTail(state);
  // The creator's reference is dropped once the row is in the list, which then keeps it alive.
  state->Release();
  auto* about = new KcPropertyInfo(LoadAxlString(IDS_PROP_CONTROL_ABOUT), kAboutDataDispId, empty, VT_LPSTR);
  about->SetIsAboutData(true);
  list->AddTail(about);
  about->Release();
}
