#include "gpk/links/attach_point_field.h"

#include "gpk/props/multi_string.h"
#include "resources/sharedres/resource.h"

void PopulateAttachPointNames(KcSFEnum& field, bool sidesOnly) {
  if (!sidesOnly) {
    field.Populate(IDS_ATTACH_LOCATION_NAMES);
    return;
  }
  const KcMultiString names(IDS_ATTACH_SIDE_NAMES);
  const int sides[] = {1, 3, 5, 7};
  for (int index = 0; index < 4 && index < names.GetSize(); ++index)
    field.AddLegalValue(new KcEnumValue(names[index], sides[index]));
}
