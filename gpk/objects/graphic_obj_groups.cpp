// Publishing attribute objects (fill, line, font, arrowheads) as property
// groups of the objects that hold them.
#include "gpk/objects/font_obj.h"
#include "gpk/objects/graphic_obj.h"
#include "gpk/props/disp_id_array.h"
#include "gpk/props/property_info.h"

namespace {

// Whether the array, up to its terminating last element, lists the id.
bool IsExcluded(const KcDispIDArray* exclusions, LONG dispId) {
  // A null array excludes nothing, so the group takes in every property of the target.
  if (exclusions == nullptr) return false;
  // The last element is never compared: with the ids 5, 7 and a final 0 only 5 and 7 are tested.
  // An empty array gives 0 + 1 < 0 and runs no pass.
  for (INT_PTR index = 0; index + 1 < exclusions->GetSize(); ++index)
    if ((*exclusions)[index] == dispId) return true;
  return false;
}

}  // namespace

void KcGraphicObj::GetPropTargetPropertySet(KcPropertyInfoDLP* list, KcPropertyTarget* target,
                                            LONG dispId, const char* group,
                                            const KcDispIDArray* exclusions) {
  if (list == nullptr || target == nullptr) return;
  KcPropertyInfo* info = list->FindInfo(dispId);
  if (info != nullptr) {
    // The group found under the id is used again, so publishing twice neither adds a second entry
    // nor keeps the old children.
    info->RemoveAllChildren();
  } else {
    info = new KcPropertyInfo(group, dispId, CFInterface, VT_DISPATCH);
    list->AddTail(info);
    // The list's own reference must keep the group alive from here on, because info is still
    // filled below.
    info->Release();
  }
  KcPropertyInfoDLP members;
  target->GetPropertyInfo(&members);
  // The defaults go into the entries just collected, so this call has to follow GetPropertyInfo.
  target->InitDefaultValues(&members);
  for (POSITION position = members.GetHeadPosition(); position != nullptr;) {
    KcPropertyInfo* member = members.GetNext(position);
    if (member != nullptr && !IsExcluded(exclusions, member->GetDispId())) info->AddChild(member);
  }
}

void KcGraphicObj::GetBrushPropertySet(KcPropertyInfoDLP* list, KcBrushObj* brush, LONG dispId,
                                       const char* group) {
  // Without an exclusion array the whole attribute object is published.
  GetPropTargetPropertySet(list, brush, dispId, group, nullptr);
}

void KcGraphicObj::GetPenPropertySet(KcPropertyInfoDLP* list, KcPenObj* pen, LONG dispId,
                                     const char* group) {
  GetPropTargetPropertySet(list, pen, dispId, group, nullptr);
}

void KcGraphicObj::GetFontPropertySet(KcPropertyInfoDLP* list, KcFontObj* font, LONG dispId,
                                      const char* group) {
  GetPropTargetPropertySet(list, font, dispId, group, nullptr);
}
