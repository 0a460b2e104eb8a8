// The property tables of the chart kinds (pie and column charts, their
// series and points): one row per published property in the order of the
// class's property set, with its name string, dispatch id, field type,
// automation type, the clipping its numbers pass (GetClippedDouble flags)
// and, for enumerations, the legal range. Groups (fonts, fills, lines) are
// rows of type CFInterface: they publish their sub-object's properties in
// their place and cannot be assigned whole.
//
// An element kind answers FieldOf (the field behind a row) and
// GroupOf (the sub-object of a group row); KcKindProperties then sets, gets
// and describes its properties by the table.
#pragma once

#include <span>

#include "gpk/props/field_types.h"
#include "gpk/props/property_info.h"
#include "gpk/props/property_target.h"

class KcBrushObj;
class KcElement;
class KcFieldVariant;
class KcFontObj;
class KcPenObj;
class KcPropertyContext;
class KcSField;

struct tagKINDPROPROW {
  UINT nameStringId;
  LONG dispId;
  KeFieldType fieldType;
  VARTYPE varType;
  // GetClippedDouble flags (0: stored as given).
  UINT clip = 0;
  int enumLow = 0;
  int enumHigh = 0;
  // For groups: 1 font, 2 fill, 3 line; the group name follows from it.
  int group = 0;
  // A number published as SFFloat but read (and refused) as a percentage.
  bool readAsPercentage = false;
};

// What an element kind gives its table.
class KiKindFields {
 public:
  // The field behind the row's property; null for a group.
  virtual KcSField* FieldOf(LONG dispId) = 0;
  virtual KcPropertyTarget* GroupOf(LONG dispId) = 0;

 protected:
  ~KiKindFields() = default;
};

namespace KcKindProperties {

enum : int { GroupFont = 1, GroupFill = 2, GroupLine = 3 };

// The row of the id, or null.
const tagKINDPROPROW* Find(std::span<const tagKINDPROPROW> rows, LONG dispId);
// Sets the property by its row: unknown ids and groups are refused and
// reported, values of the wrong type or outside the enumeration reported
// as bad types, numbers clipped by the row's flags.
bool Set(KcElement* element, KiKindFields* fields, std::span<const tagKINDPROPROW> rows,
         KcPropertyContext* context, const CString& name, LONG dispId, KcFieldVariant& value);
bool Get(KiKindFields* fields, std::span<const tagKINDPROPROW> rows, LONG dispId,
         KcFieldVariant& value);
// The descriptions of the rows in table order, the defaults read from the
// fields (a default element's), groups with their sub-properties.
bool Fill(KiKindFields* fields, std::span<const tagKINDPROPROW> rows, KcPropertyInfoDLP* list);

}  // namespace KcKindProperties
