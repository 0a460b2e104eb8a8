/*
 * Numbers an element name until it is neither in the caller's list, compared without case, nor
 * refused by the caller's test. A base without "%d" is tried as it stands first; after that the
 * numbers run up from 1.
 */
#include "client/korbench/project/unique_name.h"

#include "client/korbench/props/property_bag.h"

bool ContainsNameNoCase(const CStringList* names, const CString& name) {
  if (names == nullptr) return false;
  for (POSITION position = names->GetHeadPosition(); position != nullptr;)
    if (names->GetNext(position).CompareNoCase(name) == 0) return true;
  return false;
}

CString FormatNumberedName(const CString& pattern, int number) {
  const int at = pattern.Find("%d");
  CString digits;
  digits.Format("%d", number);
  if (at < 0) return pattern + digits;
  return pattern.Left(at) + digits + pattern.Mid(at + 2);
}

void MakeUniqueName(CString& result, const CString& base, const CStringList* takenNames,
                    const std::function<bool(const CString&)>& isFree) {
  const auto taken = [&](const CString& candidate) {
    return ContainsNameNoCase(takenNames, candidate) || !isFree(candidate);
  };
  // A copy, so the loop never reads base after result is written, even when both are one string.
  // "Param%d" gives Param1, then Param2.
  CString pattern = base;
  if (base.Find("%d") < 0) {
    if (!taken(base)) {
      result = base;
      return;
    }
    pattern = KcPropertyBag::StripTrailingDigits(base) + "%d";
  }
  for (int number = 1;; ++number) {
    result = FormatNumberedName(pattern, number);
    if (!taken(result)) return;
  }
}
