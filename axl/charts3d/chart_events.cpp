/*
 * Carries a control's mouse state into the parameters of an event call. ReadMouseEventArgs fills a
 * plain array from the mouse-state object, and CreateMouseEventParams turns such an array into
 * variables on a list; GetMouseEventParams builds the same list without values. One index serves
 * as dispatch id, array slot and place in the name table, so the three orders must change
 * together.
 */
#include "axl/charts3d/chart_events.h"

#include "gpk/props/bool_field.h"
#include "gpk/props/int_field.h"
#include "gpk/props/variable.h"
#include "platform/ole/dispatch.h"
#include "platform/ole/oleauto.h"

namespace korvane::charts3d {

const char* const kMouseParamNames[kMouseValueCount] = {
    "MouseAction", "MouseX",       "MouseY", "Hwnd",  "LeftAlt", "RightAlt", "LeftShift",
    "RightShift",  "LeftControl", "RightControl", "Alt", "Shift", "Control"};

namespace {

// Indexes below this are read, typed and stored as integers, the others as booleans; reading and
// building both test against it.
constexpr int kIntegerParams = 4;

KeFieldType TypeOf(int index) { return index < kIntegerParams ? SFInt : SFBool; }

// Appends the parameter; with a value when `value` is given.
void AppendParam(KcVariableDLP* list, int index, const LONG* value) {
  auto* variable = new KcVariable(kMouseParamNames[index], true, TypeOf(index));
  if (value != nullptr) {
    if (index < kIntegerParams) variable->SetValue(new KcSFInt(static_cast<int>(*value)));
    else variable->SetValue(new KcSFBool(*value != 0));
  }
  // The creation reference is dropped only once the list has the variable, since an earlier
  // Release could destroy it.
  list->AddTail(variable);
  variable->Release();
}

}  // namespace

HRESULT ReadMouseEventArgs(IDispatch* mouseState, MouseEventValues* values) {
  if (values == nullptr) return E_POINTER;
  // Cleared before the object is checked, so a null object still leaves the caller thirteen zeros.
  values->fill(0);
  if (mouseState == nullptr) return E_POINTER;
  for (int id = 0; id < kMouseValueCount; ++id) {
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    HRESULT hr = mouseState->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr);
    // Converted in place, so the union member read below matches the type: a flag delivered as the
    // integer 1 becomes VARIANT_TRUE and is stored as -1.
    if (SUCCEEDED(hr)) hr = VariantChangeType(&result, &result, 0, id < kIntegerParams ? VT_I4 : VT_BOOL);
    if (FAILED(hr)) {
      VariantClear(&result);
      return hr;
    }
    (*values)[static_cast<size_t>(id)] = id < kIntegerParams ? result.lVal : (result.boolVal != 0 ? -1 : 0);
    VariantClear(&result);
  }
  return S_OK;
}

void CreateMouseEventParams(KcVariableDLP* list, const MouseEventValues& values) {
  for (int i = 0; i < kMouseValueCount; ++i) AppendParam(list, i, &values[static_cast<size_t>(i)]);
}

void GetMouseEventParams(KcVariableDLP* list) {
  for (int i = 0; i < kMouseValueCount; ++i) AppendParam(list, i, nullptr);
}

}  // namespace korvane::charts3d
